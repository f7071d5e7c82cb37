// Day-end closing and reopening, each one transaction; the gross-profit statement.
#include "stock/dayend.h"
#include "app/kortool.h"
#include "platform/dialect.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include "records/saverecord.h"
#include "stock/doctype.h"
#include "stock/jz_rjz.h"
#include "stock/stockcost.h"
#include "stock/stockdocument.h"
#include <QHash>

namespace qmx {

namespace {

struct ReceiptLine {
    int autoid = 0;
    int goods = 0;
    int warehouse = 0;
    int sign = 0;
    Decimal qty;
    Decimal cost;
};

// Moves the contribution of a line of `day` to the kept stock value from one unit cost to another.
void revalue(Tdm& db, const ReceiptLine& l, const QDate& day, const Decimal& from, const Decimal& to) {
    ApplyStockMovement(db, l.goods, l.warehouse, day, l.sign, l.qty, from, -1);
    ApplyStockMovement(db, l.goods, l.warehouse, day, l.sign, l.qty, to, +1);
}

void repriceReceipts(Tdm& db, const QDate& date) {
    QList<ReceiptLine> lines;
    QSqlQuery q = db.query(QStringLiteral("SELECT autoid, sub_wpid, coalesce(sub_ckid, 0), sub_fg, sub_wpsl, sub_cbj "
                                          "FROM dbjlsub WHERE sub_djlx = ? AND sub_sh = 1 AND sub_djrq = ? ORDER BY autoid"),
                           {docTypeCode(DocType::PurchaseReceipt), DateParam(date)});
    while (q.next()) {
        ReceiptLine l;
        l.autoid = q.value(0).toInt();
        l.goods = q.value(1).toInt();
        l.warehouse = q.value(2).toInt();
        l.sign = q.value(3).toInt();
        l.qty = Decimal::fromVariant(q.value(4)).rounded(4);
        l.cost = Decimal::fromVariant(q.value(5)).rounded(4);
        lines << l;
    }
    q.finish();
    if (lines.isEmpty()) return;
    QList<int> goods;
    for (const ReceiptLine& l : lines) goods << l.goods;
    // The kept balance rows are written under the goods locks, as posting writes them.
    LockGoods(db, goods);
    QHash<int, Decimal> price;
    for (const ReceiptLine& l : lines) {
        if (!price.contains(l.goods)) price.insert(l.goods, LastPurchasePrice(db, l.goods, date).rounded(4));
        const Decimal p = price.value(l.goods);
        // No purchase as of the date, or a free one: the stored cost stays.
        if (p <= Decimal(0) || p == l.cost) continue;
        db.exec(QStringLiteral("INSERT INTO JZ_RJZCB (autoid, djrq, sub_cbj) VALUES (?, ?, ?)"),
                {l.autoid, DateParam(date), l.cost.toSql()});
        db.exec(QStringLiteral("UPDATE dbjlsub SET sub_cbj = ? WHERE autoid = ?"), {p.toSql(), l.autoid});
        revalue(db, l, date, l.cost, p);
    }
}

void restoreReceipts(Tdm& db, const QDate& date) {
    struct Kept {
        ReceiptLine line;
        Decimal original;
        bool audited = false;
    };
    QList<Kept> kept;
    QSqlQuery q = db.query(QStringLiteral("SELECT l.autoid, l.sub_wpid, coalesce(l.sub_ckid, 0), l.sub_fg, l.sub_wpsl, "
                                          "l.sub_cbj, k.sub_cbj, l.sub_sh FROM JZ_RJZCB k JOIN dbjlsub l ON l.autoid = k.autoid "
                                          "WHERE k.djrq = ? ORDER BY l.autoid"),
                           {DateParam(date)});
    while (q.next()) {
        Kept k;
        k.line.autoid = q.value(0).toInt();
        k.line.goods = q.value(1).toInt();
        k.line.warehouse = q.value(2).toInt();
        k.line.sign = q.value(3).toInt();
        k.line.qty = Decimal::fromVariant(q.value(4)).rounded(4);
        k.line.cost = Decimal::fromVariant(q.value(5)).rounded(4);
        k.original = Decimal::fromVariant(q.value(6)).rounded(4);
        k.audited = q.value(7).toInt() == 1;
        kept << k;
    }
    q.finish();
    QList<int> goods;
    for (const Kept& k : kept) goods << k.line.goods;
    LockGoods(db, goods);
    for (const Kept& k : kept) {
        db.exec(QStringLiteral("UPDATE dbjlsub SET sub_cbj = ? WHERE autoid = ?"), {k.original.toSql(), k.line.autoid});
        // Only audited lines count in the kept balance.
        if (k.audited) revalue(db, k.line, date, k.line.cost, k.original);
    }
    db.exec(QStringLiteral("DELETE FROM JZ_RJZCB WHERE djrq = ?"), {DateParam(date)});
}

} // namespace

int CloseDay(const Session& s, const QDate& date) {
    Tdm& db = s.db;
    Transaction tx(db);
    // Closings of any date queue here (until commit), so the check below sees a closing that
    // committed meanwhile; the unique date index backs it.
    db.lockKeyAllocation(QStringLiteral("JZ_RJZ"));
    // No document of the date is audited or cancelled from here until the closing commits, and
    // one under way ends before the marking below sees it.
    TJZ_RJZ::LockDay(db, date);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM JZ_RJZ WHERE djrq = ?"), {DateParam(date)}).toInt() > 0)
        Tbase::Fail(TJZ_RJZ::alreadyClosedText());
    db.exec(QStringLiteral("UPDATE dbjl SET jzzt = 1 WHERE DJRQ = ?"), {DateParam(date)});
    if (db.scalar(QStringLiteral("SELECT count(*) FROM dbjl WHERE DJRQ = ? AND coalesce(sh, 0) = 0"), {DateParam(date)}).toInt() > 0)
        Tbase::Fail(dayend_text::unaudited);
    repriceReceipts(db, date);
    TJZ_RJZ r(db);
    r.CreateNew();
    r.djrq = date;
    r.djzt = TJZ_RJZ::closedState();
    r.Save();
    tx.commit();
    return r.ID.get();
}

void ReopenDay(const Session& s, int id) {
    Tdm& db = s.db;
    Transaction tx(db);
    // Locked until commit, so a second reopening waits and then finds it gone.
    if (!db.scalar(QStringLiteral("SELECT ID FROM JZ_RJZ WHERE ID = ?") + db.dialect().forUpdate(), {id}).isValid())
        Tbase::Fail(rowGoneText());
    TJZ_RJZ r(db);
    r.Load(id);
    if (r.djzt.get() == TJZ_RJZ::openState()) Tbase::Fail(dayend_text::alreadyOpen);
    const QDate date = r.djrq.get();
    TJZ_RJZ::LockDay(db, date);
    db.exec(QStringLiteral("UPDATE dbjl SET jzzt = 0 WHERE DJRQ = ?"), {DateParam(date)});
    restoreReceipts(db, date);
    r.Delete();
    tx.commit();
}

ListQuery DayEndListQuery() {
    return {QStringLiteral("SELECT ID, yf, mf, djrq, djzt, zdy FROM JZ_RJZ ORDER BY djrq"), {}};
}

ListQuery GrossProfitQuery(const QDate& from, const QDate& to) {
    const QString sums = QStringLiteral("sum(sub_wpje) AS je, sum(sub_se) AS se, sum(sub_cbj) AS cbj, sum(ml) AS ml "
                                        "FROM VIEW_XSML WHERE sub_djrq >= ? AND sub_djrq <= ?");
    return {QStringLiteral("SELECT 0 AS xh, sub_wpid, wp_sjmc, wp_no, wp_mc, wp_jldw, %1 "
                           "GROUP BY wp_sjmc, sub_wpid, wp_no, wp_mc, wp_jldw "
                           "UNION ALL SELECT 1 AS xh, 0, wp_sjmc, '合计', '', '', %1 GROUP BY wp_sjmc "
                           "ORDER BY wp_sjmc, xh, wp_no")
                .arg(sums),
            {DateParam(from), DateParam(to), DateParam(from), DateParam(to)}};
}

} // namespace qmx
