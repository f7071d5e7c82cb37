// The queries behind the order management windows: the summary window lists exactly the lines a
// summary takes, and the order-line query's number, customer-order and state filters and line
// state, on both backends.
#include "../stock/stock_support.h"
#include "orderbuilder.h"
#include "sales/orderquery.h"
#include "sales/ordersummary.h"

namespace qmx {
namespace {

using test::dec;

// Adds a customer and a supplier to the stock fixture and runs list queries down to one column, so
// a test can compare the rows found with the line keys it saved.
class OrderManagementQueryTest : public test::StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        customer = unit("K1");
        supplier = unit("S1", "G");
        // The name differs from the number K1, so a filter on the unit can be tested against the
        // name and the number separately.
        db().exec("UPDATE JC_DWINFO SET dw_mc = ? WHERE ID = ?", {QStringLiteral("上海甲"), customer});
    }
    // Collects one integer column in the order the query returns its rows; an empty list means
    // that no row matched.
    QList<int> keys(const ListQuery& q, const char* field) {
        QList<int> out;
        QSqlQuery r = db().query(q.sql, q.params);
        while (r.next()) out << r.value(QString::fromLatin1(field)).toInt();
        r.finish();
        return out;
    }
    int customer = 0, supplier = 0;
};

// The last argument of SummaryLinesQuery picks the side: true lists lines still to be summarised,
// false those already taken. Making the summary moves the sold line from one list to the other.
TEST_F(OrderManagementQueryTest, TheSummaryListShowsExactlyTheLinesASummaryTakes) {
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const test::TestOrder sold = test::saveTestOrder(session(), TXS_DD::sales, customer, wh, "XD1", {{g, dec("10")}});
    test::saveTestOrder(session(), TXS_DD::purchase, supplier, wh, "CD1", {{g, dec("30")}});
    const test::TestOrder delivered = test::saveTestOrder(session(), TXS_DD::sales, customer, wh, "XD2", {{g, dec("5")}});
    db().exec("UPDATE XS_DDSUB SET sub_jssl = 0 WHERE AUTOID = ?", {delivered.lines[0]}); // nothing outstanding

    EXPECT_EQ(keys(SummaryLinesQuery(from, to, true), "autoid"), sold.lines);
    EXPECT_TRUE(keys(SummaryLinesQuery(from, to, false), "autoid").isEmpty());
    // One line is taken: the purchase order is not sales demand, and XD2 has nothing outstanding.
    const PurchaseSummary made = MakePurchaseSummary(session(), from, to);
    EXPECT_EQ(made.lines, 1);
    EXPECT_TRUE(keys(SummaryLinesQuery(from, to, true), "autoid").isEmpty());
    EXPECT_EQ(keys(SummaryLinesQuery(from, to, false), "autoid"), sold.lines);
    EXPECT_TRUE(keys(SummaryLinesQuery(QDate(2026, 4, 1), QDate(2026, 4, 30), false), "autoid").isEmpty());
    EXPECT_EQ(SummaryNumbers(db()), QList<int>{made.number});
}

TEST_F(OrderManagementQueryTest, TheOrderLineQueryMatchesNumbersCustomerOrdersAndLineStates) {
    const int nut = goods("N2");
    db().exec("UPDATE JC_WPINFO SET WP_MC = ? WHERE ID = ?", {QStringLiteral("六角螺母"), nut});
    const test::TestOrder a = test::saveTestOrder(session(), TXS_DD::sales, customer, wh, "XD1", {{g, dec("10")}, {nut, dec("4")}});
    db().exec("UPDATE XS_DD SET khddh = 'PO-7_1' WHERE ID = ?", {a.id});
    test::saveTestOrder(session(), TXS_DD::purchase, supplier, wh, "CD1", {{g, dec("30")}});
    // Delivered less returned decides the state: 9 - 1 = 8 is below the 10 ordered, so this line
    // stays open.
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 9, SUB_THSL = 1 WHERE AUTOID = ?", {a.lines[0]});
    // Here 6 - 2 = 4 reaches the 4 ordered, so the line counts as done.
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 6, SUB_THSL = 2 WHERE AUTOID = ?", {a.lines[1]});

    // With no filter the two sales lines and the purchase line are found. "k1" matches the unit's
    // number only when numbersToo is set, "po" finds PO-7_1 whatever the case, and "7%1" finds
    // nothing because the percent sign is taken literally.
    const struct {
        const char* unit;
        const char* goods;
        const char* orderNo;
        bool numbersToo;
        int rows;
    } cases[] = {{"", "", "", false, 3},      {"k1", "", "", true, 2},   {"k1", "", "", false, 0},
                 {"上海", "螺母", "", false, 1}, {"", "n2", "", true, 1},   {"", "", "7_1", false, 2},
                 {"", "", "7%1", false, 0},   {"", "", "po", false, 2}};
    for (const auto& c : cases) {
        OrderQueryFilter f;
        f.from = QDate(2026, 3, 1);
        f.to = QDate(2026, 3, 31);
        f.unitName = QString::fromUtf8(c.unit);
        f.goodsName = QString::fromUtf8(c.goods);
        f.orderNo = QString::fromUtf8(c.orderNo);
        f.numbersToo = c.numbersToo;
        EXPECT_EQ(keys(OrderQuery(session(), f), "autoid").size(), c.rows) << c.unit << "/" << c.goods << "/" << c.orderNo;
    }

    OrderQueryFilter f;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 31);
    // The type leaves out the purchase line, which the period alone would include.
    f.type = TXS_DD::sales;
    EXPECT_EQ(keys(OrderQuery(session(), f), "autoid"), a.lines);
    EXPECT_EQ(keys(OrderQuery(session(), f), "hzt"), (QList<int>{0, 1}))
        << "10 ordered, 9 delivered and 1 back is open; 4 ordered, 6 delivered and 2 back is done";
}

} // namespace
} // namespace qmx
