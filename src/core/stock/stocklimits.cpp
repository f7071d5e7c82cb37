// Stock limits: validated upsert per goods item and warehouse, and the list of a goods level.
#include "stock/stocklimits.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "stock/jc_kcsx.h"
#include "stock/jc_wpinfo.h"
#include "stock/openingstock.h"

namespace qmx {

void SaveStockLimit(const Session& s, int warehouse, int goods, const Decimal& lower, const Decimal& upper) {
    if (lower > upper) Tbase::Fail(TJC_KCSX::rangeText());
    // Testing the lower limit is enough, because the check above already ensures upper is not
    // below it: -1 and 5 fail here, 5 and -1 fail above.
    if (lower < Decimal(0)) Tbase::Fail(QStringLiteral("上下限不能为负数"));
    Tdm& db = s.db;
    Transaction tx(db);
    if (!db.scalar(QStringLiteral("SELECT ID FROM JC_CKINFO WHERE ID = ?"), {warehouse}).isValid())
        Tbase::Fail(opening_text::noWarehouse);
    const QVariant flag = db.scalar(QStringLiteral("SELECT WP_SFXJ FROM JC_WPINFO WHERE ID = ?"), {goods});
    if (!flag.isValid()) Tbase::Fail(QStringLiteral("此物料代号不存在"));
    if (flag.toString() == TJC_WPINFO::categoryFlag()) Tbase::Fail(QStringLiteral("物品分类不能设置上下限"));
    // One row per goods and warehouse: saving again overwrites both limits. The conflict clause
    // needs a unique key on exactly (WPID, CKID).
    db.exec(QStringLiteral("INSERT INTO JC_KCSX (WPID, CKID, XX1, XX2) VALUES (?, ?, ?, ?) "
                           "ON CONFLICT (WPID, CKID) DO UPDATE SET XX1 = excluded.XX1, XX2 = excluded.XX2"),
            {goods, warehouse, lower.toSql(), upper.toSql()});
    tx.commit();
}

ListQuery stockLimitsListQuery(const QString& parentCode, int warehouse) {
    ListQuery q;
    // Limits are summed per goods before the join, so each item stays one row: lower limits 10 and
    // 5 in two warehouses show as 15 when warehouse is 0. The left join keeps goods without
    // limits, with null xx1 and xx2.
    q.sql = QStringLiteral("SELECT a.ID, a.WP_SJBM, a.WP_CCBM, a.WP_SFXJ, a.WP_XH, a.WP_NO, a.WP_MC, a.WP_GG, a.WP_JLDW, "
                           "a.WP_ISCPF, a.WP_BZ, b.xx1, b.xx2 FROM JC_WPINFO a LEFT JOIN "
                           "(SELECT WPID, sum(XX1) AS xx1, sum(XX2) AS xx2 FROM JC_KCSX%1 GROUP BY WPID) b "
                           "ON a.ID = b.WPID WHERE a.WP_SJBM = ? ORDER BY a.WP_CCBM")
                .arg(warehouse > 0 ? QStringLiteral(" WHERE CKID = ?") : QString());
    // Values follow the order of the marks in the text: the subquery's CKID stands before WP_SJBM.
    if (warehouse > 0) q.params << warehouse;
    q.params << parentCode;
    return q;
}

} // namespace qmx
