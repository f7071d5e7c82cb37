// The one price routine of order lines: sales lines at the customer's discount on the list price
// (or on a source line's price, kept), purchase lines at the supplier's price (price list, else
// the last receipt), never the retail price; a history price keeps list price × discount.
#include "../stock/stock_support.h"
#include "sales/orders.h"
#include "sales/prices.h"

namespace qmx {
namespace {

using test::dec;

class OrderLinePriceTest : public test::StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        customer = unit("K1");
        plain = unit("K2");
        supplier = unit("S1", "G");
        db().exec("UPDATE JC_WPINFO SET WP_LSJG = 20 WHERE ID = ?", {g});
        priceRow(customer, "K", "0", "0", "0.9", QDate(2026, 1, 1));
    }
    void priceRow(int unitKey, const char* side, const char* price, const char* rate, const char* discount, const QDate& date) {
        test::addPriceRow(db(), unitKey, g, side, dec(price), dec(rate), dec(discount), date);
    }
    // list price, discount, price, amount, rate, price without tax of a line of 3 × g.
    std::string priced(int type, int unitKey, std::optional<Decimal> source = {}) {
        OrderBuffer b = NewOrder(db(), type);
        b.header->DWID = unitKey;
        b.header->DJRQ = QDate(2026, 3, 1);
        TXS_DDSUB& l = b.addLine();
        l.SUB_WPID = g;
        l.SUB_DDSL = dec("3");
        PriceOrderLine(db(), *b.header, l, source);
        return QStringList{l.sub_zqdj.get().toPlain(), l.sub_zkl.get().toPlain(), l.SUB_WPDJ.get().toPlain(),
                           l.SUB_DDJE.get().toPlain(), l.sub_wpsl.get().toPlain(), l.sub_wpbhsdj.get().toPlain()}
            .join(' ')
            .toStdString();
    }
    int customer = 0, plain = 0, supplier = 0;
};

TEST_F(OrderLinePriceTest, SalesLinesChargeTheDiscountOnTheListPrice) {
    const struct {
        const char* name;
        int unitKey;
        std::optional<Decimal> source;
        const char* expected;
    } cases[] = {
        {"customer with a discount", 0, {}, "20 0.9 18 54 0 0"},
        {"customer without a row: discount 1", 1, {}, "20 1 20 60 0 0"},
        {"a copied line keeps its price", 0, dec("7.335"), "7.335 1 7.335 22.01 0 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(priced(TXS_DD::sales, c.unitKey == 0 ? customer : plain, c.source), c.expected) << c.name;
}

TEST_F(OrderLinePriceTest, PurchaseLinesTakeTheSuppliersPriceNeverTheRetailPrice) {
    // No price-list row and no receipt: 0, not the retail price 20.
    EXPECT_EQ(priced(TXS_DD::purchase, supplier), "0 0 0 0 0 0");
    // The last receipt from the supplier.
    StockBuffer r = doc(11, QDate(2026, 2, 1), {line(g, "1", "8", wh)}, supplier);
    save(r, false);
    EXPECT_EQ(priced(TXS_DD::purchase, supplier), "0 0 8 24 0 8");
    // A price-list row dated on or before the order wins, with its rate.
    priceRow(supplier, "G", "11.3", "13", "1", QDate(2026, 2, 15));
    priceRow(supplier, "G", "99", "13", "1", QDate(2026, 4, 1)); // after the order: not used
    EXPECT_EQ(priced(TXS_DD::purchase, supplier), "0 0 11.3 33.9 13 10");
}

TEST_F(OrderLinePriceTest, AHistoryPriceKeepsListPriceTimesDiscount) {
    TXS_DDSUB l(db());
    l.CreateNew();
    l.SUB_DDSL = dec("3");
    l.sub_zkl = dec("0.8");
    SetSalesLinePrice(l, dec("16"));
    EXPECT_EQ(l.sub_zqdj.get().toPlain(), "20");
    EXPECT_EQ(l.SUB_DDJE.get().toPlain(), "48");
    // A line without a discount (older rows) counts as 1, so a later edit of 零售价 keeps the price.
    l.sub_zkl = Decimal();
    SetSalesLinePrice(l, dec("5"));
    EXPECT_EQ(l.sub_zkl.get().toPlain(), "1");
    EXPECT_EQ(l.sub_zqdj.get().toPlain(), "5");
}

} // namespace
} // namespace qmx
