// Purchase summary of sales orders: the due lines are selected once under a lock, so a line
// audited meanwhile is neither marked without being counted nor counted by two workstations.
#include "sales/ordersummary.h"
#include "app/daysequence.h"
#include "app/kortool.h"
#include "platform/decimal.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/tbase.h"
#include "sales/cg_cgjlmxb.h"
#include "sales/xs_dd.h"
#include <QMap>
#include <memory>
#include <vector>
#include <QSqlQuery>

namespace qmx {

namespace {
// One series of summary numbers for all time: the counter row of a fixed day.
const QString kSeries = QStringLiteral("sccgxh");
const QDate kSeriesDay(2000, 1, 1);
constexpr int kChunk = 500; // keys bound per statement

// The sales lines (sub_flg -1) of audited, open orders due in a range (two bound dates) that
// have something outstanding: what a summary totals. Columns qualified by the line table `a`.
const QString kDueLines = QStringLiteral("a.sub_flg = -1 AND a.sub_djzt = 1 AND a.sub_jhrq >= ? AND a.sub_jhrq <= ? "
                                         "AND coalesce(a.sub_jssl, 0) > 0 "
                                         "AND a.SUB_FID IN (SELECT ID FROM XS_DD WHERE coalesce(DJZT, 0) = 0)");
} // namespace

ListQuery SummaryLinesQuery(const QDate& from, const QDate& to, bool pending) {
    const QString which = pending ? kDueLines + QStringLiteral(" AND coalesce(a.sub_sccgxh, 0) = 0")
                                  : QStringLiteral("a.sub_flg = -1 AND a.sub_jhrq >= ? AND a.sub_jhrq <= ? "
                                                   "AND coalesce(a.sub_sccgxh, 0) > 0");
    return {QStringLiteral("SELECT a.AUTOID AS autoid, a.SUB_DDSL AS sub_ddsl, a.sub_jssl, a.sub_sccgxh, b.WP_NO AS wp_no, "
                           "b.WP_MC AS wp_mc, b.WP_XH AS wp_xh, c.dw_no, c.dw_mc, a.sub_jhrq, a.sub_djrq FROM XS_DDSUB a "
                           "LEFT JOIN JC_WPINFO b ON b.ID = a.SUB_WPID LEFT JOIN JC_DWINFO c ON c.ID = a.sub_dwid WHERE ") +
                which + QStringLiteral(" ORDER BY a.sub_jhrq, a.AUTOID"),
            {DateParam(from), DateParam(to)}};
}

QList<int> SummaryNumbers(Tdm& db) {
    QList<int> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT hzxh FROM cg_cgjlmxb WHERE coalesce(hzxh, 0) > 0 ORDER BY hzxh DESC"));
    while (q.next()) out << q.value(0).toInt();
    q.finish();
    return out;
}

PurchaseSummary MakePurchaseSummary(const Session& s, const QDate& from, const QDate& to) {
    Tdm& db = s.db;
    Transaction tx(db);
    QList<int> keys;
    QMap<int, Decimal> perGoods;
    QSqlQuery q = db.query(QStringLiteral("SELECT a.AUTOID, a.SUB_WPID, a.sub_jssl FROM XS_DDSUB a WHERE ") + kDueLines +
                               QStringLiteral(" AND coalesce(a.sub_sccgxh, 0) = 0 ORDER BY a.AUTOID") + db.dialect().forUpdate(),
                           {DateParam(from), DateParam(to)});
    while (q.next()) {
        keys << q.value(0).toInt();
        perGoods[q.value(1).toInt()] += Decimal::fromVariant(q.value(2)).rounded(4);
    }
    q.finish();
    if (keys.isEmpty()) Tbase::Fail(summary_text::nothingDue);

    PurchaseSummary out;
    // Numbers given before the counter row existed are not given again.
    out.number = int(NextDaySequence(db, kSeries, kSeriesDay, 1,
                                     QStringLiteral("SELECT max(n) FROM (SELECT max(sub_sccgxh) AS n FROM XS_DDSUB "
                                                    "UNION ALL SELECT max(hzxh) AS n FROM cg_cgjlmxb) t"),
                                     {}));
    for (qsizetype i = 0; i < keys.size(); i += kChunk) {
        const QList<int> part = keys.mid(i, kChunk);
        QVariantList p{out.number};
        for (int k : part) p << k;
        db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_sccgxh = ? WHERE AUTOID IN (%1)")
                    .arg(QStringLiteral("?,").repeated(part.size()).chopped(1)),
                p);
    }
    out.lines = int(keys.size());

    // Stock of all warehouses and the default supplier of every goods summarised, read at once.
    QMap<int, Decimal> stock;
    QMap<int, int> supplier;
    const QList<int> goods = perGoods.keys();
    for (qsizetype i = 0; i < goods.size(); i += kChunk) {
        const QList<int> part = goods.mid(i, kChunk);
        QVariantList p;
        for (int g : part) p << g;
        const QString marks = QStringLiteral("?,").repeated(part.size()).chopped(1);
        QSqlQuery st = db.query(QStringLiteral("SELECT wpid, sum(sl) FROM CK_KCYE WHERE wpid IN (%1) GROUP BY wpid").arg(marks), p);
        while (st.next()) stock[st.value(0).toInt()] = Decimal::fromVariant(st.value(1)).rounded(4);
        QSqlQuery su = db.query(QStringLiteral("SELECT ID, coalesce(wp_dwid, 0) FROM JC_WPINFO WHERE ID IN (%1)").arg(marks), p);
        while (su.next()) supplier[su.value(0).toInt()] = su.value(1).toInt();
    }
    const QDate today = s.tool.ServerDate();
    std::vector<std::unique_ptr<Tcg_cgjlmxb>> rows;
    std::vector<Tbase*> written;
    for (auto it = perGoods.cbegin(); it != perGoods.cend(); ++it) {
        auto r = std::make_unique<Tcg_cgjlmxb>(db);
        r->hzxh.set(out.number);
        r->wpid.set(it.key());
        r->xssl.set(it.value());
        r->yjcgsl.set(it.value());
        r->kcsl.set(stock.value(it.key()));
        r->djrq.set(today);
        r->jhrq.set(to);
        r->dwid.set(supplier.value(it.key()));
        r->cgddid.set(0);
        r->cgdsubid.set(0);
        r->chk.set(false);
        written.push_back(r.get());
        rows.push_back(std::move(r));
    }
    Tbase::SaveNewRows(written);
    out.goods = int(rows.size());
    tx.commit();
    return out;
}

void CancelPurchaseSummary(const Session& s, int number) {
    if (number <= 0) Tbase::Fail(summary_text::noNumber);
    Tdm& db = s.db;
    Transaction tx(db);
    // Locked first, so that no purchase order takes a row between the check and the delete.
    QSqlQuery q = db.query(QStringLiteral("SELECT coalesce(cgddid, 0) FROM cg_cgjlmxb WHERE hzxh = ? ORDER BY id") +
                               db.dialect().forUpdate(),
                           {number});
    bool taken = false;
    while (q.next()) taken = taken || q.value(0).toInt() != 0;
    q.finish();
    if (taken) Tbase::Fail(summary_text::ordered);
    db.exec(QStringLiteral("DELETE FROM cg_cgjlmxb WHERE hzxh = ?"), {number});
    db.exec(QStringLiteral("UPDATE XS_DDSUB SET sub_sccgxh = 0 WHERE sub_sccgxh = ?"), {number});
    tx.commit();
}

} // namespace qmx
