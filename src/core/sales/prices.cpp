// Unit price records and the price look-ups.
#include "sales/prices.h"
#include "stock/doctype.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "records/lineamounts.h"
#include "stock/doctype.h"

namespace qmx {

// Finds what a goods item costs for a unit and writes it into order lines. Price-list rows are
// checked at save and looked up by newest date, then highest key, with khlb telling customers'
// rows from suppliers'. PriceOrderLine joins the look-ups: a sales line goes through CustomerPrice
// and LatestDiscount, a purchase line through PriceListRowAt and then LastDocumentPrice. The
// look-ups read the tables, while the order line is changed in memory and left for the caller to
// save.
QMX_REGISTER_RECORD(TJC_KHWPZL)
QMX_REGISTER_RECORD(TJC_GKJGB)

void TJC_KHWPZL::CheckBeforeSave() {
    if (wpid.get() == 0) Fail(price_text::noGoods);
    if (dwid.get() == 0) Fail(price_text::noUnit);
    if (zkl.get() <= Decimal(0)) Fail(price_text::badDiscount);
    if (wpdj.get() < Decimal(0)) Fail(price_text::negativePrice);
    if (wpsl.get() < Decimal(0)) Fail(price_text::negativeRate);
    // Derived anew at each save, so a value a caller put into wpbhsdj is overwritten.
    wpbhsdj = PriceExTax(wpdj.get(), wpsl.get());
}

QString priceSideCode(PriceSide s) { return s == PriceSide::Customer ? QStringLiteral("K") : QStringLiteral("G"); }

namespace {
// The statements using this condition have its placeholder last, so the side code must stay the
// last bound value.
const QString kSide = QStringLiteral("khlb = ?");
} // namespace

ListQuery unitPriceListQuery(int unit, PriceSide side) {
    return {QStringLiteral("SELECT a.*, b.WP_NO AS wp_no, b.WP_MC AS wp_mc, b.WP_XH AS wp_xh, b.WP_GG AS wp_gg, "
                           "b.WP_JLDW AS wp_jldw, b.WP_LSJG AS wp_lsjg, b.WP_LSJG * a.zkl AS zhdj "
                           "FROM JC_KHWPZL a LEFT JOIN JC_WPINFO b ON a.wpid = b.ID "
                           "WHERE a.dwid = ? AND a.khlb = ? ORDER BY a.djrq, a.id"),
            {unit, priceSideCode(side)}};
}

Decimal LatestDiscount(Tdm& db, int unit, int goods, PriceSide side) {
    const Decimal zkl = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT zkl FROM JC_KHWPZL WHERE dwid = ? AND wpid = ? AND %1 "
                                 "ORDER BY djrq DESC, id DESC LIMIT 1").arg(kSide),
                  {unit, goods, priceSideCode(side)})).rounded(2);
    // Zero stands for no row as well as for a row without a factor; passed on, it would make the
    // price 0.
    return zkl.isZero() ? Decimal(1) : zkl;
}

std::unique_ptr<TJC_KHWPZL> PriceListRowAt(Tdm& db, int unit, int goods, const QDate& date, PriceSide side) {
    auto row = std::make_unique<TJC_KHWPZL>(db);
    // Rows dated later do not apply yet: with rows of 1 March and 1 May, 10 April gives the March
    // row.
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM JC_KHWPZL WHERE dwid = ? AND wpid = ? AND djrq <= ? AND %1 "
                                          "ORDER BY djrq DESC, id DESC LIMIT 1").arg(kSide),
                           {unit, goods, DateParam(date), priceSideCode(side)});
    // The caller gets a record in either case and must ask found() before using its prices.
    if (!row->LoadFromQuery(q)) row->CreateNew();
    return row;
}

CustomerPriceValue CustomerPrice(Tdm& db, int unit, int goods) {
    CustomerPriceValue v;
    v.listPrice = Decimal::fromVariant(db.scalar(QStringLiteral("SELECT WP_LSJG FROM JC_WPINFO WHERE ID = ?"), {goods})).rounded(4);
    v.discount = LatestDiscount(db, unit, goods, PriceSide::Customer);
    // List price 12.3456 at discount 0.85 is 10.49376, returned as 10.4938.
    v.price = (v.listPrice * v.discount).rounded(4);
    return v;
}

Decimal LastDocumentPrice(Tdm& db, int unit, int goods, int type) {
    // Newest means the highest line key here, not the latest document date.
    return Decimal::fromVariant(db.scalar(QStringLiteral("SELECT s.sub_wpdj FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id "
                                                         "WHERE h.DWID = ? AND h.DJLX = ? AND s.sub_wpid = ? "
                                                         "ORDER BY s.autoid DESC LIMIT 1"),
                                          {unit, type, goods}))
        .rounded(4);
}

void PriceOrderLine(Tdm& db, const TXS_DD& order, TXS_DDSUB& line, const std::optional<Decimal>& sourcePrice,
                    const std::optional<Decimal>& sourceDiscount) {
    const int goods = line.SUB_WPID.get();
    if (order.isSales()) {
        if (sourcePrice) {
            line.sub_zqdj = *sourcePrice;
            line.sub_zkl = sourceDiscount.value_or(Decimal(1));
        } else {
            const CustomerPriceValue v = CustomerPrice(db, order.DWID.get(), goods);
            line.sub_zqdj = v.listPrice;
            line.sub_zkl = v.discount;
        }
        line.SUB_WPDJ = (line.sub_zqdj.get() * line.sub_zkl.get()).rounded(4);
        line.SUB_DDJE = (line.SUB_DDSL.get() * line.SUB_WPDJ.get()).rounded(2);
        return;
    }
    const auto row = PriceListRowAt(db, order.DWID.get(), goods, order.DJRQ.get(), PriceSide::Supplier);
    if (row->found()) {
        line.SUB_WPDJ = row->wpdj.get();
        line.sub_wpsl = row->wpsl.get();
        line.sub_wpbhsdj = row->wpbhsdj.get();
    } else {
        line.SUB_WPDJ = sourcePrice ? *sourcePrice
                                    : LastDocumentPrice(db, order.DWID.get(), goods, docTypeCode(DocType::PurchaseReceipt));
        // The tax rate is the one already on the line, since neither a source price nor an old
        // document price brings one.
        line.sub_wpbhsdj = PriceExTax(line.SUB_WPDJ.get(), line.sub_wpsl.get());
    }
    line.SUB_DDJE = line.SUB_DDSL.get() * line.SUB_WPDJ.get();
}

ListQuery OrderPriceHistoryQuery(int unit, int goods, bool sales) {
    // sub_flg is -1 for sales and 1 for purchases; the values are bound as goods, side, unit,
    // which differs from the parameter order.
    return {QStringLiteral("SELECT autoid, sub_fid, djbh, djrq, sub_wpdj FROM VIEW_DDGL "
                           "WHERE sub_wpid = ? AND sub_flg = ? AND sub_dwid = ? ORDER BY djrq DESC, autoid DESC"),
            {goods, sales ? -1 : 1, unit}};
}

void SetSalesLinePrice(TXS_DDSUB& line, const Decimal& price) {
    // A zero factor becomes 1 before the division: price 90 at 0.9 gives list price 100, and
    // without a factor 90.
    if (line.sub_zkl.get().isZero()) line.sub_zkl = Decimal(1);
    line.sub_zqdj = price / line.sub_zkl.get();
    line.SUB_WPDJ = price;
    line.SUB_DDJE = (line.SUB_DDSL.get() * price).rounded(2);
}

ListQuery PriceHistoryQuery(int unit, int goods, const QList<int>& types) {
    ListQuery q;
    q.params << unit << goods;
    // bindCodes gets the list after unit and goods are in it, as the IN condition stands behind
    // both in the statement.
    const QString codes = bindCodes(types, q.params);
    q.sql = QStringLiteral("SELECT s.autoid, h.DJRQ, h.djbh, h.DJLX, s.sub_wpsl, s.sub_wpdj FROM dbjlsub s "
                           "JOIN dbjl h ON h.ID = s.sub_id WHERE h.DWID = ? AND s.sub_wpid = ? AND h.DJLX IN (%1) "
                           "ORDER BY h.DJRQ DESC, s.autoid DESC LIMIT 100")
                .arg(codes);
    return q;
}

} // namespace qmx
