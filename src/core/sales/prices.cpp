// Unit price records and the price look-ups.
#include "sales/prices.h"
#include "stock/doctype.h"
#include "app/kortool.h"
#include "platform/tdm.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_KHWPZL)
QMX_REGISTER_RECORD(TJC_GKJGB)

void TJC_KHWPZL::CheckBeforeSave() {
    if (wpid.get() == 0) Fail(QStringLiteral("请选择对应的物品编号"));
    if (wpsl.get() < Decimal(0)) Fail(QStringLiteral("税率不能为负数"));
    wpbhsdj = wpdj.get() / (wpsl.get() * Decimal::fromRaw(100) + Decimal(1)); // rate × 0.01
}

namespace {
QString sideCode(PriceSide s) { return s == PriceSide::Customer ? QStringLiteral("K") : QStringLiteral("G"); }
const QString kSide = QStringLiteral("khlb = ?");
} // namespace

Decimal LatestDiscount(Tdm& db, int unit, int goods, PriceSide side) {
    const Decimal zkl = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT zkl FROM JC_KHWPZL WHERE dwid = ? AND wpid = ? AND %1 "
                                 "ORDER BY djrq DESC, id DESC LIMIT 1").arg(kSide),
                  {unit, goods, sideCode(side)})).rounded(2);
    return zkl.isZero() ? Decimal(1) : zkl;
}

std::unique_ptr<TJC_KHWPZL> PriceListRowAt(Tdm& db, int unit, int goods, const QDate& date, PriceSide side) {
    auto row = std::make_unique<TJC_KHWPZL>(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM JC_KHWPZL WHERE dwid = ? AND wpid = ? AND djrq <= ? AND %1 "
                                          "ORDER BY djrq DESC, id DESC LIMIT 1").arg(kSide),
                           {unit, goods, DateParam(date), sideCode(side)});
    if (!row->LoadFromQuery(q)) row->CreateNew();
    return row;
}

CustomerPriceValue CustomerPrice(Tdm& db, int unit, int goods) {
    CustomerPriceValue v;
    v.listPrice = Decimal::fromVariant(db.scalar(QStringLiteral("SELECT WP_LSJG FROM JC_WPINFO WHERE ID = ?"), {goods})).rounded(4);
    v.discount = LatestDiscount(db, unit, goods, PriceSide::Customer);
    v.price = (v.listPrice * v.discount).rounded(4);
    return v;
}

Decimal LastDocumentPrice(Tdm& db, int unit, int goods, int type) {
    return Decimal::fromVariant(db.scalar(QStringLiteral("SELECT s.sub_wpdj FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id "
                                                         "WHERE h.DWID = ? AND h.DJLX = ? AND s.sub_wpid = ? "
                                                         "ORDER BY s.autoid DESC LIMIT 1"),
                                          {unit, type, goods}))
        .rounded(4);
}

ListQuery PriceHistoryQuery(int unit, int goods, const QList<int>& types) {
    ListQuery q;
    q.params << unit << goods;
    const QString codes = bindCodes(types, q.params);
    q.sql = QStringLiteral("SELECT s.autoid, h.DJRQ, h.djbh, h.DJLX, s.sub_wpsl, s.sub_wpdj FROM dbjlsub s "
                           "JOIN dbjl h ON h.ID = s.sub_id WHERE h.DWID = ? AND s.sub_wpid = ? AND h.DJLX IN (%1) "
                           "ORDER BY h.DJRQ DESC, s.autoid DESC LIMIT 100")
                .arg(codes);
    return q;
}

} // namespace qmx
