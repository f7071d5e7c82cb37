// Sales and purchase reports on a small history, both sides from one table of cases: returns
// lower quantity, amount and cost, drafts count only when asked for, ordered against delivered
// quantities net of returns, force-completed orders out of the open lists, monthly sales with
// counter sales, goods narrowed to an operator's granted categories, and no report writes.
#include "../stock/stock_support.h"
#include "app/sys_jbxxsq.h"
#include "orderbuilder.h"
#include "sales/orders.h"
#include "sales/tradereports.h"

namespace qmx {
namespace {

using test::dec;

// Checks the sales and purchase reports on a few documents and orders whose totals can be worked
// out by hand. A Side holds the document types and the two units of one direction of trade, so the
// same moves and expected figures serve both; history() enters a fixed set of them, and order()
// adds audited orders that moves can refer to. In the grouped reports lx tells a detail row (0)
// from a total row (1), and find() with is() picks a row by that and its keys. The receipts in
// SetUp must come before the moves, which need the stock and its cost.
class TradeReportsTest : public test::StockTest {
protected:
    // Every history has a move on 2 April, just outside this period, so a report that ignored the
    // end date would show 7 more of g.
    const QDate from{2026, 3, 1}, to{2026, 3, 31};

    void SetUp() override {
        StockTest::SetUp();
        g2 = goods("G2");
        // Dated in February, so the receipts supply stock and a cost of 2 for g without counting
        // in the March figures.
        receive(g, "100", "2", wh, QDate(2026, 2, 1));
        receive(g2, "100", "1", wh, QDate(2026, 2, 1));
    }
    struct Side {
        TradeSide side;
        // The names follow the sales side. For purchases "out" is the receipt from the supplier
        // (11) and "back" the return to him (12).
        int out, back; // document types
        int a, b;      // units
    };
    Side side(TradeSide t) {
        if (t == TradeSide::Sales) return {t, 21, 22, unit("K1"), unit("K2")};
        return {t, 11, 12, unit("S1", "G"), unit("S2", "G")};
    }
    // Quantities are given as positive numbers for returns too; the document type alone makes them
    // count against the others. With post false the document stays a draft.
    int move(int type, const QDate& date, int unitKey, int goodsKey, const char* qty, bool post = true,
             int order = 0, int orderLine = 0) {
        // One price for all moves makes each amount five times its quantity.
        Owned<Tdbjlsub> l = line(goodsKey, qty, "5", wh);
        // A move needs both keys to count for an order, the order's and the line's; 0 in both
        // means that it has no order.
        l->sub_ddid = order;
        l->sub_ddsubid = orderLine;
        return save(doc(type, date, {l}, unitKey), post);
    }
    // In March unit a: out 10 of g, back 2 of g, a draft out 3 of g, out 4 of g2; unit b: out 1
    // of g; in April a: out 7 of g. Every line at 5.
    Side history(TradeSide t) {
        // The March figures that follow: unit a has 10 - 2 = 8 of g and 4 of g2, unit b has 1 of
        // g. The draft adds 3 of g where drafts are counted.
        const Side s = side(t);
        move(s.out, QDate(2026, 3, 5), s.a, g, "10");
        move(s.back, QDate(2026, 3, 8), s.a, g, "2");
        move(s.out, QDate(2026, 3, 9), s.a, g, "3", false);
        move(s.out, QDate(2026, 3, 10), s.a, g2, "4");
        move(s.out, QDate(2026, 3, 12), s.b, g, "1");
        move(s.out, QDate(2026, 4, 2), s.a, g, "7");
        return s;
    }
    QVariantMap find(const ListQuery& q, const std::function<bool(const QVariantMap&)>& match) {
        for (const QVariantMap& m : rows(q))
            if (match(m)) return m;
        // Does not stop the test. The empty map returned then reads as 0 or empty text in the
        // comparisons that follow, but the test has already failed.
        ADD_FAILURE() << "no such row";
        return {};
    }
    static std::function<bool(const QVariantMap&)> is(int lx, const char* keyField, int key, const char* otherField = nullptr,
                                                      int other = 0) {
        // The lambda is used after this call has returned, so it copies its values. The field
        // names are kept as pointers only, so callers should pass string literals. Without
        // otherField only lx and the first key decide, which suits total rows.
        return [=](const QVariantMap& m) {
            return m.value("lx").toInt() == lx && m.value(keyField).toInt() == key &&
                   (!otherField || m.value(otherField).toInt() == other);
        };
    }
    // An audited order of the side to the unit with one line per (goods, quantity).
    std::pair<int, QList<int>> order(TradeSide t, int unitKey, const QList<std::pair<int, const char*>>& lines) {
        QList<std::pair<int, Decimal>> l;
        for (const auto& [goodsKey, qty] : lines) l.append({goodsKey, dec(qty)});
        // The running number gives every order of a test its own number.
        const test::TestOrder o = test::saveTestOrder(session(), t == TradeSide::Sales ? TXS_DD::sales : TXS_DD::purchase,
                                                      unitKey, wh, QString("DD%1").arg(++m_orders), l);
        // The line keys come in the order of the lines passed in, so index 0 is the first pair of
        // goods and quantity.
        return {o.id, o.lines};
    }

    int g2 = 0;
    int m_orders = 0;
};

TEST_F(TradeReportsTest, TradeSummariesAreNetOfReturnsAndCountDraftsOnlyWhenAsked) {
    // For unit a, 8 of g at 5 is 40, and with the 4 of g2 it is 12 and 60; the draft raises these
    // to 11, 55, 15 and 75. Goods g totals 8 + 1 = 9, or 12 with the draft. The line counts
    // include the return as a line of its own: 3 without the draft and 4 with it, for unit a and
    // for g alike.
    struct Case {
        TradeSide side;
        bool drafts;
        const char *ag, *agAmount, *aTotal, *aTotalAmount, *gTotal;
        int unitLines, goodsLines;
    } cases[] = {
        {TradeSide::Sales, false, "8", "40", "12", "60", "9", 3, 3},
        {TradeSide::Sales, true, "11", "55", "15", "75", "12", 4, 4},
        {TradeSide::Purchase, false, "8", "40", "12", "60", "9", 3, 3},
        {TradeSide::Purchase, true, "11", "55", "15", "75", "12", 4, 4},
    };
    // Sales cost: issued at 2, so the net 8 cost 16 (the return lowers it) and the margin is 24.
    const Side sales = history(TradeSide::Sales);
    // Read before the purchase history is entered, while the February receipt at 2 is the only one
    // of g: 8 × 2 = 16, and 40 - 16 = 24.
    const QVariantMap cost = find(tradeByUnitQuery(session(), TradeSide::Sales, from, to, "", false), is(0, "dwid", sales.a, "sub_wpid", g));
    EXPECT_EQ(d(cost, "cbje"), dec("16"));
    EXPECT_EQ(d(cost, "mje"), dec("24"));
    const Side sides[] = {sales, history(TradeSide::Purchase)};
    for (const Case& c : cases) {
        // Index 0 holds the sales side and 1 the purchase side, as in the array above.
        const Side& s = sides[c.side == TradeSide::Sales ? 0 : 1];
        SCOPED_TRACE(QString("%1 drafts %2").arg(s.out).arg(c.drafts).toStdString());
        const ListQuery byUnit = tradeByUnitQuery(session(), c.side, from, to, "", c.drafts);
        QVariantMap r = find(byUnit, is(0, "dwid", s.a, "sub_wpid", g));
        EXPECT_EQ(d(r, "sub_wpsl"), dec(c.ag));
        EXPECT_EQ(d(r, "sub_wpje"), dec(c.agAmount));
        r = find(byUnit, is(1, "dwid", s.a));
        EXPECT_EQ(d(r, "sub_wpsl"), dec(c.aTotal));
        EXPECT_EQ(d(r, "sub_wpje"), dec(c.aTotalAmount));
        EXPECT_EQ(r.value("wp_mc").toString(), "合计");
        EXPECT_EQ(r.value("wp_xh").toString(), value("SELECT dw_mc FROM JC_DWINFO WHERE ID = ?", {s.a}).toString());
        // Each unit's goods rows come before its total row.
        const QList<QVariantMap> all = rows(byUnit);
        // Unit a gives g, g2 and its total, unit b gives g and its total. Drafts only change
        // quantities, so there are five rows in both cases.
        ASSERT_EQ(all.size(), 5);
        EXPECT_EQ(all[2].value("lx").toInt(), 1);
        EXPECT_EQ(all[2].value("dwid").toInt(), s.a);
        // The unit filter: the other unit only.
        EXPECT_EQ(rows(tradeByUnitQuery(session(), c.side, from, to, value("SELECT dw_mc FROM JC_DWINFO WHERE ID = ?", {s.b}).toString(),
                                        c.drafts)).size(), 2);

        const ListQuery byGoods = tradeByGoodsQuery(session(), c.side, from, to, "", c.drafts);
        EXPECT_EQ(d(find(byGoods, is(0, "sub_wpid", g, "dwid", s.a)), "sub_wpsl"), dec(c.ag));
        r = find(byGoods, is(1, "sub_wpid", g));
        EXPECT_EQ(d(r, "sub_wpsl"), dec(c.gTotal));
        EXPECT_EQ(r.value("dw_mc").toString(), "合计");
        // The total row of a goods item carries the goods number in a column that belongs to the
        // unit in detail rows.
        EXPECT_EQ(r.value("dw_lxdh").toString(), "G1");
        // The filter is typed in lower case and still finds G2: unit a's row and the total.
        EXPECT_EQ(rows(tradeByGoodsQuery(session(), c.side, from, to, "g2", c.drafts)).size(), 2);

        EXPECT_EQ(rows(tradeLinesQuery(session(), c.side, TradeLinesOf::Unit, s.a, from, to, c.drafts)).size(), c.unitLines);
        const QList<QVariantMap> lines = rows(tradeLinesQuery(session(), c.side, TradeLinesOf::Goods, g, from, to, c.drafts));
        ASSERT_EQ(lines.size(), c.goodsLines);
        // Lines come by date, so the return of 8 March stands second, after the issue or receipt
        // of 5 March.
        EXPECT_EQ(lines[1].value("djlx").toInt(), s.back);
        // The id of a report line must be the key of its document, so that the document can be
        // opened from it.
        EXPECT_EQ(value("SELECT sub_djlx FROM dbjlsub WHERE sub_id = ?", {lines[1].value("id")}).toInt(), s.back);
    }
}

TEST_F(TradeReportsTest, ReceiptsAgainstReturnsPerSupplierWithTotals) {
    const Side s = history(TradeSide::Purchase);
    // Takes no choice about drafts: supplier a shows 10 received, not the 13 that the draft would
    // make.
    const ListQuery q = receiptsAgainstReturnsQuery(session(), from, to);
    struct Case {
        int lx, goods, supplier;
        const char *in, *back, *net;
    } cases[] = {
        {0, g, s.a, "10", "2", "8"},
        {0, g, s.b, "1", "0", "1"},
        {1, g, 0, "11", "2", "9"},
        {0, g2, s.a, "4", "0", "4"},
        {1, g2, 0, "4", "0", "4"},
    };
    const QList<QVariantMap> all = rows(q);
    // Three rows for g (two suppliers and the total) and two for g2.
    ASSERT_EQ(all.size(), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lx * 1000 + c.supplier);
        // A total row belongs to no supplier, so its dwid reads as 0 and the cases give 0 for it.
        const QVariantMap r = find(q, is(c.lx, "sub_wpid", c.goods, "dwid", c.supplier));
        EXPECT_EQ(d(r, "rksl"), dec(c.in));
        EXPECT_EQ(d(r, "tksl"), dec(c.back));
        EXPECT_EQ(d(r, "jy"), dec(c.net));
    }
    // Per goods: suppliers by key descending, then the total row.
    EXPECT_EQ(all[0].value("dwid").toInt(), s.b);
    EXPECT_EQ(all[2].value("dw_mc").toString(), "合计");
}

TEST_F(TradeReportsTest, OrderReportsCountAuditedMovesNetOfReturnsAndLeaveForcedOrdersOut) {
    // Both sides run on the same data. The sales orders are still there during the purchase round,
    // so the row counts also show that a report keeps to its own side.
    for (TradeSide t : {TradeSide::Sales, TradeSide::Purchase}) {
        const Side s = side(t);
        SCOPED_TRACE(s.out);
        // Unit a orders 10 of g and 5 of g2; 6 of g delivered on an audited document, 3 more on
        // a draft, 1 returned; g2 delivered in full. Unit b orders 4 of g; the order is forced.
        const auto [oa, la] = order(t, s.a, {{g, "10"}, {g2, "5"}});
        // Delivered on this line are 6 - 1 = 5. The draft's 3 do not count until it is audited, so
        // 5 of the 10 remain.
        move(s.out, QDate(2026, 3, 5), s.a, g, "6", true, oa, la[0]);
        const int draft = move(s.out, QDate(2026, 3, 6), s.a, g, "3", false, oa, la[0]);
        const int back = move(s.back, QDate(2026, 3, 7), s.a, g, "1", true, oa, la[0]);
        move(s.out, QDate(2026, 3, 5), s.a, g2, "5", true, oa, la[1]);
        const auto [ob, lb] = order(t, s.b, {{g, "4"}});
        // Forced with nothing delivered. The summary still shows its 4 as ordered and left, while
        // the lists of open quantities drop it.
        ForceCompleteOrder(session(), ob);

        OrderSummaryFilter f;
        f.side = t;
        f.from = from;
        f.to = to;
        // Totals add up the detail rows: unit a has 10 + 5 = 15 ordered and 5 + 5 = 10 moved.
        // Goods g has 10 + 4 = 14 ordered over both units and 9 left, the forced order included.
        struct Case {
            OrderGrouping grouping;
            int lx;
            const char* keyField;
            int key;
            const char* otherField;
            int other;
            const char *ordered, *moved, *left;
        } cases[] = {
            {OrderGrouping::UnitThenGoods, 0, "sub_dwid", s.a, "sub_wpid", g, "10", "5", "5"},
            {OrderGrouping::UnitThenGoods, 0, "sub_dwid", s.a, "sub_wpid", g2, "5", "5", "0"},
            {OrderGrouping::UnitThenGoods, 1, "sub_dwid", s.a, nullptr, 0, "15", "10", "5"},
            {OrderGrouping::UnitThenGoods, 0, "sub_dwid", s.b, "sub_wpid", g, "4", "0", "4"},
            {OrderGrouping::GoodsThenUnit, 0, "sub_wpid", g, "sub_dwid", s.b, "4", "0", "4"},
            {OrderGrouping::GoodsThenUnit, 1, "sub_wpid", g, nullptr, 0, "14", "5", "9"},
        };
        for (const Case& c : cases) {
            f.grouping = c.grouping;
            const QVariantMap r = find(orderSummaryQuery(session(), f), is(c.lx, c.keyField, c.key, c.otherField, c.other));
            EXPECT_EQ(d(r, "ddsl"), dec(c.ordered));
            EXPECT_EQ(d(r, "sjfs"), dec(c.moved));
            EXPECT_EQ(d(r, "jy"), dec(c.left));
        }
        // The total row of a unit shows the unit in the goods columns.
        f.grouping = OrderGrouping::UnitThenGoods;
        EXPECT_EQ(find(orderSummaryQuery(session(), f), is(1, "sub_dwid", s.a)).value("wp_xh").toString(), "合计");
        // A goods filter keeps that goods' rows and the totals follow it.
        f.match = OrderMatch::GoodsNo;
        f.matchText = "g2";
        const QList<QVariantMap> filtered = rows(orderSummaryQuery(session(), f));
        // One detail row and its total. The total is 5, not the 15 that unit a ordered altogether.
        ASSERT_EQ(filtered.size(), 2);
        EXPECT_EQ(d(filtered[1], "ddsl"), dec("5"));

        // Open quantities per goods: the forced order and the fully delivered line are left out.
        OrderSummaryFilter open;
        open.side = t;
        open.grouping = OrderGrouping::GoodsOnly;
        open.openOnly = true;
        const QList<QVariantMap> perGoods = rows(orderSummaryQuery(session(), open));
        // Of the three order lines only unit a's line of g qualifies: g2 has 0 left and unit b's
        // order was forced.
        ASSERT_EQ(perGoods.size(), 1);
        EXPECT_EQ(perGoods[0].value("sub_wpid").toInt(), g);
        EXPECT_EQ(d(perGoods[0], "jy"), dec("5"));

        // Overdue lines: due by the date, not fully delivered, not forced.
        const QList<QVariantMap> overdue = rows(openOrderLinesQuery(session(), t, QDate(2026, 3, 10)));
        ASSERT_EQ(overdue.size(), 1);
        EXPECT_EQ(overdue[0].value("autoid").toInt(), la[0]);
        EXPECT_EQ(overdue[0].value("id").toInt(), oa);
        EXPECT_EQ(d(overdue[0], "sub_sjfs"), dec("5"));
        EXPECT_EQ(d(overdue[0], "jy"), dec("5"));
        // The orders' lines fall due on 10 March: asked for that day the line is listed, asked for
        // the day before it is not.
        EXPECT_TRUE(rows(openOrderLinesQuery(session(), t, QDate(2026, 3, 9))).isEmpty());
        // The G2 line is due as well but fully delivered, so filtering for it finds nothing.
        EXPECT_TRUE(rows(openOrderLinesQuery(session(), t, QDate(2026, 3, 10), "", "", "G2")).isEmpty());
        // Delivering the rest on audited documents takes the line off.
        CancelAuditStockDocument(session(), back);
        ASSERT_TRUE(DeleteStockDocument(session(), back));
        // With the return gone 6 are delivered, and the draft brings that to 9. The line stays
        // listed with 1 left until the move on 20 March completes the 10.
        AuditStockDocument(session(), draft);
        EXPECT_EQ(rows(openOrderLinesQuery(session(), t, QDate(2026, 3, 10))).size(), 1);
        move(s.out, QDate(2026, 3, 20), s.a, g, "1", true, oa, la[0]);
        EXPECT_TRUE(rows(openOrderLinesQuery(session(), t, QDate(2026, 3, 10))).isEmpty());
    }
}

TEST_F(TradeReportsTest, MonthlySalesComeFromTheDocumentsWithCounterSalesAndReceivedApart) {
    const Side s = side(TradeSide::Sales);
    // Paid at once (no ledger entry), on account, a return, a draft, and April.
    StockBuffer paid = doc(21, QDate(2026, 3, 5), {line(g, "10", "5", wh)}, s.a);
    // The full amount, 10 × 5, is received with the document itself.
    paid.header->sfje = dec("50");
    paid.header->zkid = 1;
    const int counter = save(paid, true);
    move(21, QDate(2026, 3, 20), s.a, g, "4");
    move(22, QDate(2026, 3, 25), s.a, g, "2");
    move(21, QDate(2026, 3, 26), s.a, g, "100", false);
    move(21, QDate(2026, 4, 3), s.a, g, "1");
    move(21, QDate(2026, 3, 6), s.b, g2, "3");
    // Makes sure of the situation under test: this sale has no ledger entry, so a report drawn
    // from the ledger would miss its 50.
    ASSERT_EQ(value("SELECT count(*) FROM ZW_ZWJL WHERE DJID = ? AND DJLX = 21", {counter}).toInt(), 0);

    // In March unit a buys 10 + 4 = 14 at 5, which is 70, and returns 2, which is 10, leaving 60.
    // The draft of 100 counts nowhere. The month is written as year × 100 + month, so March 2026
    // is 202603.
    struct Case {
        int unit, yymm;
        const char *sales, *returns, *net, *received;
    } cases[] = {
        {s.a, 202603, "70", "10", "60", "50"},
        {s.a, 202604, "5", "0", "5", "0"},
        {s.b, 202603, "15", "0", "15", "0"},
    };
    const ListQuery q = monthlySalesQuery(session(), 2026, "", "");
    // One row per unit and month that has documents: two for unit a, one for unit b. Months
    // without sales give no row.
    ASSERT_EQ(rows(q).size(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yymm);
        const QVariantMap r = find(q, [&](const QVariantMap& m) { return m.value("dwid").toInt() == c.unit && m.value("yymm").toInt() == c.yymm; });
        EXPECT_EQ(d(r, "zjje"), dec(c.sales));
        EXPECT_EQ(d(r, "jsje"), dec(c.returns));
        EXPECT_EQ(d(r, "ye"), dec(c.net));
        EXPECT_EQ(d(r, "skje"), dec(c.received));
    }
    EXPECT_EQ(rows(monthlySalesQuery(session(), 2026, "K2", "")).size(), 1);
    EXPECT_TRUE(rows(monthlySalesQuery(session(), 2025, "", "")).isEmpty());

    const QList<QVariantMap> docs = rows(monthlySalesDocumentsQuery(session(), s.a, 202603));
    ASSERT_EQ(docs.size(), 3);
    EXPECT_EQ(docs[0].value("id").toInt(), counter);
    EXPECT_EQ(d(docs[0], "skje"), dec("50"));
    // The return is the latest of the three documents and counts as negative, 2 × 5 = 10 below
    // zero.
    EXPECT_EQ(d(docs[2], "ye"), dec("-10"));

    // Per material category, net of the return.
    db().exec("UPDATE JC_WPINFO SET wp_wllb = '五金' WHERE ID = ?", {g});
    // 10 + 4 - 2 = 12 of g for 60, which makes an average price of 5.
    const QList<QVariantMap> cat = rows(salesByCategoryQuery(session(), s.a, from, to));
    ASSERT_EQ(cat.size(), 1);
    EXPECT_EQ(cat[0].value("wp_wllb").toString(), "五金");
    EXPECT_EQ(d(cat[0], "sub_wpsl"), dec("12"));
    EXPECT_EQ(d(cat[0], "sub_wpje"), dec("60"));
    EXPECT_EQ(d(cat[0], "sub_dj"), dec("5"));
    // Unit 0 stands for all units; g2, sold to unit b, then adds a second category.
    EXPECT_EQ(rows(salesByCategoryQuery(session(), 0, from, to)).size(), 2);
}

// An operator restricted to granted categories sees g (its own top-level code is granted) and
// never g2, in every report that lists goods; totals follow the goods he sees.
TEST_F(TradeReportsTest, RestrictedOperatorsSeeOnlyGrantedGoods) {
    const Side sales = history(TradeSide::Sales);
    history(TradeSide::Purchase);
    // The two order reports need lines of both goods, or there would be nothing for the
    // restriction to hide.
    order(TradeSide::Sales, sales.a, {{g, "10"}, {g2, "5"}});
    db().exec("UPDATE JC_WPINFO SET wp_wllb = CASE WHEN ID = ? THEN 'A' ELSE 'B' END", {g});
    const int op = test::addOperator(db(), "01", "甲");
    GrantGoods(db(), op, g);
    db().exec("UPDATE kh_yhyinfo SET kh_jbxx = 1 WHERE autoid = ?", {op});
    // Copied before loginAs, because session() follows whoever is logged in. The two copies let
    // each report run for both operators.
    const Session everyone = session();
    loginAs(op);
    const Session limited = session();

    OrderSummaryFilter orders;
    orders.from = from;
    orders.to = to;
    // Each report is kept as a function of the session, so that the same arguments are used for
    // both operators and only the rights differ.
    const struct Case {
        const char* name;
        std::function<ListQuery(const Session&)> query;
        const char* goodsField; // or the category of g2 in wp_wllb
    } cases[] = {
        {"by unit", [&](const Session& s) { return tradeByUnitQuery(s, TradeSide::Sales, from, to, "", false); }, "sub_wpid"},
        {"by goods", [&](const Session& s) { return tradeByGoodsQuery(s, TradeSide::Purchase, from, to, "", false); }, "sub_wpid"},
        {"unit lines", [&](const Session& s) { return tradeLinesQuery(s, TradeSide::Sales, TradeLinesOf::Unit, sales.a, from, to, true); }, "sub_wpid"},
        {"orders", [&](const Session& s) { return orderSummaryQuery(s, orders); }, "sub_wpid"},
        {"overdue", [&](const Session& s) { return openOrderLinesQuery(s, TradeSide::Sales, QDate(2030, 1, 1)); }, "sub_wpid"},
        {"categories", [&](const Session& s) { return salesByCategoryQuery(s, 0, from, to); }, nullptr},
        {"receipts", [&](const Session& s) { return receiptsAgainstReturnsQuery(s, from, to); }, "sub_wpid"},
    };
    // The category report has no goods key in its rows, so g2 is recognised there by its category
    // B.
    const auto isG2 = [&](const Case& c, const QVariantMap& r) {
        return c.goodsField ? r.value(c.goodsField).toInt() == g2 : r.value("wp_wllb").toString() == "B";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QVariantMap> all = rows(c.query(everyone)), seen = rows(c.query(limited));
        // The unrestricted result must contain g2; otherwise its absence from the limited one
        // would prove nothing. For the same reason the limited result must not be empty.
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const QVariantMap& r) { return isG2(c, r); }));
        EXPECT_FALSE(seen.isEmpty());
        EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [&](const QVariantMap& r) { return isG2(c, r); }));
    }
    // Unit a's total: the net 8 of g without the 4 of g2.
    EXPECT_EQ(d(find(tradeByUnitQuery(limited, TradeSide::Sales, from, to, "", false), is(1, "dwid", sales.a)), "sub_wpsl"), dec("8"));
}

TEST_F(TradeReportsTest, ReportsWriteNothing) {
    const Side s = history(TradeSide::Sales);
    const auto [o, l] = order(TradeSide::Sales, s.a, {{g, "10"}});
    // Gives the order line a delivered quantity, so the counters compared before and after hold
    // more than zeros.
    move(21, QDate(2026, 3, 5), s.a, g, "6", true, o, l[0]);
    // These are the columns where a report that stored its computed deliveries in the order lines
    // would leave a trace.
    const QStringList before = dump("XS_DDSUB", "AUTOID, sub_sjfs, SUB_FHSL, sub_sjfhsl", "AUTOID");
    OrderSummaryFilter f;
    // The list only holds SQL and parameters; the reports run further down, where writes are
    // watched.
    const QList<ListQuery> all = {
        tradeByUnitQuery(session(), TradeSide::Sales, from, to, "", true),
        tradeLinesQuery(session(), TradeSide::Purchase, TradeLinesOf::Unit, s.a, from, to, true),
        tradeByGoodsQuery(session(), TradeSide::Sales, from, to, "G", false),
        tradeLinesQuery(session(), TradeSide::Sales, TradeLinesOf::Goods, g, from, to, false),
        orderSummaryQuery(session(), f),
        openOrderLinesQuery(session(), TradeSide::Sales, to, "K", "G", "G"),
        monthlySalesQuery(session(), 2026, "", ""),
        monthlySalesDocumentsQuery(session(), s.a, 202603),
        salesByCategoryQuery(session(), 0, from, to),
        receiptsAgainstReturnsQuery(session(), from, to),
    };
    // PostgreSQL refuses any write in a read-only transaction; SQLite counts every change.
    const int changes = isPostgres() ? 0 : value("SELECT total_changes()").toInt();
    // The read-only mode lasts for this one transaction, so the COMMIT after the loop gives the
    // connection back for ordinary writing.
    if (isPostgres()) {
        db().exec("BEGIN");
        db().exec("SET TRANSACTION READ ONLY");
    }
    // A write attempted by a report would make PostgreSQL raise an error here, and the query
    // concerned would fail the test.
    for (const ListQuery& q : all) EXPECT_NO_THROW(rows(q));
    // total_changes() adds up the rows changed on this connection since it was opened, so an equal
    // value means that no report changed a row.
    if (isPostgres()) db().exec("COMMIT");
    else EXPECT_EQ(value("SELECT total_changes()").toInt(), changes);
    // Checked on both backends, besides the check particular to each.
    EXPECT_EQ(dump("XS_DDSUB", "AUTOID, sub_sjfs, SUB_FHSL, sub_sjfhsl", "AUTOID"), before);
}

} // namespace
} // namespace qmx
