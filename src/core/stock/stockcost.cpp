// Stock and cost sums over the audited stock lines; the covering indexes of the stock migration
// answer each of them from the index alone.
#include "stock/stockcost.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "stock/doctype.h"

namespace qmx {

namespace {
Decimal dec(const QVariant& v) { return Decimal::fromVariant(v); }

// " AND sub_ckid = ?" with its value when the warehouse is given.
QString warehouseFilter(int warehouse, QVariantList& params) {
    if (warehouse <= 0) return {};
    params << warehouse;
    return QStringLiteral(" AND sub_ckid = ?");
}
} // namespace

Decimal StockOnHand(Tdm& db, int warehouse, int goods) {
    QVariantList p{goods};
    const QString w = warehouseFilter(warehouse, p);
    return dec(db.scalar(QStringLiteral("SELECT coalesce(sum(sub_fg * sub_wpsl), 0) FROM dbjlsub "
                                        "WHERE sub_wpid = ?%1 AND sub_sh = 1").arg(w), p));
}

QHash<int, Decimal> StockByGoods(Tdm& db, int warehouse) {
    QVariantList p;
    QString w = warehouseFilter(warehouse, p);
    QSqlQuery q = db.query(QStringLiteral("SELECT sub_wpid, sum(sub_fg * sub_wpsl) FROM dbjlsub WHERE sub_sh = 1%1 "
                                          "GROUP BY sub_wpid").arg(w), p);
    QHash<int, Decimal> out;
    while (q.next()) out.insert(q.value(0).toInt(), dec(q.value(1)));
    q.finish();
    return out;
}

Decimal StockValue(Tdm& db, int warehouse, int goods) {
    QVariantList p{goods};
    const QString w = warehouseFilter(warehouse, p);
    return dec(db.scalar(QStringLiteral("SELECT coalesce(sum(sub_fg * sub_wpsl * sub_cbj), 0) FROM dbjlsub "
                                        "WHERE sub_wpid = ?%1 AND sub_sh = 1").arg(w), p));
}

Decimal UnitCost(Tdm& db, const QString& method, int warehouse, int goods, qint64 before, const QDate& date) {
    if (method == cost_method::lastPurchase) return LastPurchasePrice(db, goods, date);
    if (method != cost_method::movingAverage) return 0;
    QVariantList p{goods};
    QString where = QStringLiteral("sub_wpid = ?") + warehouseFilter(warehouse, p) + QStringLiteral(" AND sub_sh = 1");
    if (before > 0) {
        where += QStringLiteral(" AND sub_blxh < ?");
        p << before;
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT sum(sub_wpsl * sub_fg), sum(sub_cbj * sub_wpsl * sub_fg) "
                                          "FROM dbjlsub WHERE ") + where, p);
    Decimal sl, je;
    if (q.next()) {
        sl = dec(q.value(0));
        je = dec(q.value(1));
    }
    q.finish();
    if (sl > Decimal(0)) return je / sl;
    // No stock (or negative stock) before the movement: the cost of the latest line before it.
    return dec(db.scalar(QStringLiteral("SELECT sub_cbj FROM dbjlsub WHERE ") + where +
                             QStringLiteral(" ORDER BY sub_blxh DESC, autoid DESC LIMIT 1"), p));
}

Decimal LastPurchasePrice(Tdm& db, int goods, const QDate& date) {
    return dec(db.scalar(QStringLiteral("SELECT sub_wpdj FROM dbjlsub WHERE sub_wpid = ? AND sub_djlx = ? "
                                        "AND sub_sh = 1 AND sub_shrq <= ? ORDER BY sub_shrq DESC, autoid DESC LIMIT 1"),
                         {goods, docTypeCode(DocType::PurchaseReceipt), DateParam(date)}));
}

Decimal SetCost(Tdm& db, int goods, const QDate& date) {
    return dec(db.scalar(QStringLiteral("SELECT CBJ FROM CB_CBINFO WHERE DJRQ <= ? AND ZT = 1 AND WPID = ? "
                                        "ORDER BY DJRQ DESC, AUTOID DESC LIMIT 1"),
                         {DateParam(date), goods}));
}

Decimal GoodsCostAt(Tdm& db, const QString& method, int goods, int warehouse, const QDate& date) {
    if (method == cost_method::setCost) return SetCost(db, goods, date);
    return UnitCost(db, method, warehouse, goods, 0, date);
}

Decimal AvailableStock(Tdm& db, int goods, const QString& batch) {
    const QVariantList p{goods, batch};
    QSqlQuery q = db.query(QStringLiteral("SELECT sum(xnrk), sum(xnck) FROM JC_XNKCS WHERE wpid = ? AND ph = ?"), p);
    Decimal rk, ck;
    if (q.next()) {
        rk = std::max(dec(q.value(0)), Decimal(0));
        ck = std::max(dec(q.value(1)), Decimal(0));
    }
    q.finish();
    const Decimal audited = dec(db.scalar(
        QStringLiteral("SELECT sum(sub_wpsl * sub_fg) FROM dbjlsub WHERE sub_sh = 1 AND sub_wpid = ? AND sub_ph = ?"), p));
    const Decimal pending = dec(db.scalar(
        QStringLiteral("SELECT sum(sub_wpsl * sub_fg) FROM dbjlsub WHERE sub_sh = 0 AND sub_wpid = ? AND sub_ph = ? "
                       "AND coalesce(sub_mrpf, 0) = 0 AND sub_ddid = 0"), p));
    return (rk - ck) + audited + pending;
}

} // namespace qmx
