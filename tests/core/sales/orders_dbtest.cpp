// Orders: the counters, states and planned stock every stock line keeps on its order line, the
// builder of stock lines from order lines, the order rules and flows, the checks stock lines
// make against their orders, money at the counter, price look-ups, and several workstations.
#include "../stock/workstation_support.h"
#include "accounts/balances.h"
#include "sales/orderbuilder.h"
#include "sales/orderfulfilment.h"
#include "sales/ordersummary.h"
#include "sales/orders.h"
#include "sales/prices.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Builds one-line orders and the stock documents made against them, and condenses what an order
// line keeps about its deliveries into one text. A test can then compare counters, state and
// planned stock in a single step.
class OrderTest : public test::TwoWorkstations {
protected:
    // The keys of an order (XS_DD.ID) and of one of its lines (XS_DDSUB.AUTOID); a stock line
    // needs both to refer to its order.
    struct Made {
        int order = 0;
        int line = 0;
    };
    void SetUp() override {
        TwoWorkstations::SetUp();
        customer = unit("K1");
        // "G" marks the supplier side, the same letter the price list uses for its supplier rows.
        supplier = unit("S1", "G");
    }
    // An order of the type with one line of g: qty at a price including 13% tax.
    Made order(int type, int unitKey, const char* qty, bool audit = true, const char* price = "11.3") {
        OrderBuffer b = NewOrder(db(), type);
        fillHead(b, unitKey);
        TXS_DDSUB& l = b.addLine();
        fillLine(l, g, qty, price);
        const int id = SaveOrder(session(), b, audit);
        // The order has a single line, so the highest AUTOID under it is the key of that line.
        return {id, value("SELECT max(AUTOID) FROM XS_DDSUB WHERE SUB_FID = ?", {id}).toInt()};
    }
    // The numbers are given here, not drawn from the series.
    void fillHead(OrderBuffer& b, int unitKey) {
        b.numberSeries.clear();
        TXS_DD& h = *b.header;
        h.DWID = unitKey;
        h.DJRQ = QDate(2026, 3, 1);
        // The due date lies after the order date because a sales order due earlier is refused;
        // tests of the date rules overwrite it.
        h.jhrq = QDate(2026, 3, 10);
        h.bbfh = "RMB";
        h.CKID = wh;
        // Numbers run DD1, DD2 and so on within a test. Two tests name DD1 directly, so their
        // first order has to stay the first one made.
        h.DJBH = QString("DD%1").arg(++m_orders);
    }
    // Fills price, amount and tax figures that agree with each other. The default price is 11.3 so
    // that 11.3 / 1.13 gives exactly 10 without tax, the cost that later checks expect.
    static void fillLine(TXS_DDSUB& l, int goods, const char* qty, const char* price = "11.3") {
        l.SUB_WPID = goods;
        l.SUB_DDSL = dec(qty);
        l.SUB_WPDJ = dec(price);
        l.SUB_DDJE = l.SUB_DDSL.get() * l.SUB_WPDJ.get();
        l.sub_wpsl = dec("13");
        l.sub_wpbhsdj = l.SUB_WPDJ.get() / dec("1.13");
        l.sub_zqdj = dec(price);
        l.sub_zkl = Decimal(1);
    }
    // Builds a stock document with one line tied to the order line, but does not save it. Type 21
    // is a delivery slip, 22 a customer's return and 11 a receipt; a test may pass a type of the
    // wrong side to provoke a refusal.
    StockBuffer against(int type, const Made& m, const char* qty, int unitKey) {
        Owned<Tdbjlsub> l = line(g, qty, "11.3", wh);
        l->sub_ddid = m.order;
        l->sub_ddsubid = m.line;
        return doc(type, QDate(2026, 3, 5), {l}, unitKey);
    }
    // SUB_FHSL/SUB_THSL/sub_sjfhsl/sub_sjthsl/sub_jssl/sub_ddsl1 DJZT:wcbz:sjdjzt planned
    std::string counters(const Made& m) {
        // A sales line of 10 with a saved slip of 4 reads "4/0/0/0/6/10 0::0 6-0": 4 delivered,
        // nothing returned or posted, 6 outstanding, 10 required, the order open, and 6 planned to
        // go out.
        QStringList out;
        QSqlQuery q = db().query("SELECT SUB_FHSL, SUB_THSL, sub_sjfhsl, sub_sjthsl, sub_jssl, sub_ddsl1 FROM XS_DDSUB WHERE AUTOID = ?",
                                 {m.line});
        q.next();
        // Rounding to 4 places gives the same text whether the backend returns an exact number or
        // a floating-point one.
        for (int i = 0; i < 6; ++i) out << Decimal::fromVariant(q.value(i)).rounded(4).toPlain();
        q.finish();
        // An open order has no completion text, so the null is turned into an empty string and the
        // state reads "0::0".
        QSqlQuery h = db().query("SELECT DJZT, coalesce(wcbz, ''), sjdjzt FROM XS_DD WHERE ID = ?", {m.order});
        h.next();
        const QString state = h.value(0).toString() + ":" + h.value(1).toString() + ":" + h.value(2).toString();
        h.finish();
        // More than one planned row for the line would be joined with commas, so a duplicate row
        // fails the comparison instead of going unnoticed. No row reads "none".
        QSqlQuery p = db().query("SELECT xnck, xnrk FROM JC_XNKCS WHERE djlx = 'XS_DDSUB' AND subid = ?", {m.line});
        QStringList planned;
        while (p.next())
            planned << Decimal::fromVariant(p.value(0)).rounded(4).toPlain() + "-" + Decimal::fromVariant(p.value(1)).rounded(4).toPlain();
        p.finish();
        return (out.join('/') + " " + state + " " + (planned.isEmpty() ? QString("none") : planned.join(','))).toStdString();
    }
    int customer = 0, supplier = 0;
    // Last number given out by fillHead; it grows with each order whose header is filled there.
    int m_orders = 0;
};

// Saving a stock line moves the delivered or returned count, and posting it moves the posted count
// beside it. Outstanding is ordered less delivered plus returned, and the planned row follows that
// figure.
TEST_F(OrderTest, CountersStatesAndPlannedStockFollowEveryStockLine) {
    receive(g, "50", "2", wh);
    const Made m = order(TXS_DD::sales, customer, "10");
    EXPECT_EQ(counters(m), "0/0/0/0/10/10 0::0 10-0");
    // Keys of the two slips and the return, filled by the steps that save them and used by the
    // later ones.
    int a = 0, b = 0, r = 0;
    // Each step starts from the state the step before it left, so they can't be reordered. The two
    // completion marks move apart: saving the return makes 10 - 1 = 9 and reopens the order at
    // once, while the posted mark stays 1 until the return is posted too.
    const struct Step {
        const char* what;
        std::function<void()> run;
        const char* expected;
    } steps[] = {
        {"slip of 4 saved", [&] { a = save(against(21, m, "4", customer)); }, "4/0/0/0/6/10 0::0 6-0"},
        {"slip of 6 saved", [&] { b = save(against(21, m, "6", customer)); }, "10/0/0/0/0/10 1:正常完成:0 none"},
        {"slip of 4 posted", [&] { AuditStockDocument(session(), a); }, "10/0/4/0/0/10 1:正常完成:0 none"},
        {"slip of 6 posted", [&] { AuditStockDocument(session(), b); }, "10/0/10/0/0/10 1:正常完成:1 none"},
        {"return of 1 saved", [&] { r = save(against(22, m, "1", customer)); }, "10/1/10/0/1/10 0::1 1-0"},
        {"return posted", [&] { AuditStockDocument(session(), r); }, "10/1/10/1/1/10 0::0 1-0"},
        {"slip of 6 cancelled", [&] { CancelAuditStockDocument(session(), b); }, "10/1/4/1/1/10 0::0 1-0"},
        {"slip of 6 deleted", [&] { ASSERT_TRUE(DeleteStockDocument(session(), b)); }, "4/1/4/1/7/10 0::0 7-0"},
        {"return cancelled and deleted",
         [&] {
             // Cancelling takes the posted return back to 0 and deleting takes back the saved one,
             // so outstanding falls from 7 to 6 again.
             CancelAuditStockDocument(session(), r);
             ASSERT_TRUE(DeleteStockDocument(session(), r));
         },
         "4/0/4/0/6/10 0::0 6-0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(counters(m), s.expected);
    }
    // The purchase twin: a receipt raises what was received and lowers the planned receipt.
    const Made p = order(TXS_DD::purchase, supplier, "10");
    // Purchase orders keep their plan in the second number, the quantity expected to come in.
    EXPECT_EQ(counters(p), "0/0/0/0/10/10 0::0 0-10");
    // Saved and posted in one call, so the received and the posted count both rise to 4.
    const int in = save(against(11, p, "4", supplier), true);
    EXPECT_EQ(counters(p), "4/0/4/0/6/10 0::0 0-6");
    CancelAuditStockDocument(session(), in);
    ASSERT_TRUE(DeleteStockDocument(session(), in));
    EXPECT_EQ(counters(p), "0/0/0/0/10/10 0::0 0-10");
}

// Completion belongs to the whole order. While one line is open the others keep their ordered
// quantity as the requirement; once the order completes, each line's requirement becomes its net
// received quantity, and reopening puts the ordered quantity back.
TEST_F(OrderTest, EveryLineFollowsWhenTheOrderCompletesOrReopens) {
    // With this parameter on, the receipt of 12 against 10 ordered below would be refused.
    param(12, false);
    const int g2 = goods("G2");
    OrderBuffer b = NewOrder(db(), TXS_DD::purchase);
    fillHead(b, supplier);
    fillLine(b.addLine(), g, "10");
    fillLine(b.addLine(), g2, "5");
    const int id = SaveOrder(session(), b, true);
    const int first = value("SELECT min(AUTOID) FROM XS_DDSUB WHERE SUB_FID = ?", {id}).toInt();
    // Both lines were written by the same save, in order, so the second one's key is taken to be
    // the first one's plus 1.
    const Made a{id, first}, other{id, first + 1};
    save(against(11, a, "12", supplier)); // more than ordered, while the other line is open
    // Outstanding stops at 0 for 12 received of 10 and does not become -2. The order stays open
    // because 5 of the second goods are still to come.
    EXPECT_EQ(counters(a), "12/0/0/0/0/10 0::0 none");
    Owned<Tdbjlsub> rest = line(g2, "5", "11.3", wh);
    rest->sub_ddid = id;
    rest->sub_ddsubid = other.line;
    const int last = save(doc(11, QDate(2026, 3, 6), {rest}, supplier));
    // Completed by the other line: the first line's requirement is what it received.
    EXPECT_EQ(counters(a), "12/0/0/0/0/12 1:正常完成:0 none");
    // Without the last receipt the second line is open again, which reopens the order and returns
    // the first line's requirement from 12 to 10.
    ASSERT_TRUE(DeleteStockDocument(session(), last));
    EXPECT_EQ(counters(other), "0/0/0/0/5/5 0::0 0-5");
    EXPECT_EQ(counters(a), "12/0/0/0/0/10 0::0 none");
}

// What can be delivered or received is ordered less delivered plus returned; what can be returned
// is delivered less returned. A line with nothing left is not offered, and if no line remains the
// builder refuses.
TEST_F(OrderTest, TheBuilderTakesWhatIsLeftFromTheOrderLine) {
    const Made sales = order(TXS_DD::sales, customer, "10");
    const Made purchase = order(TXS_DD::purchase, supplier, "10");
    // For 4 delivered and 1 returned of 10, 10 - 4 + 1 = 7 can still go out and 4 - 1 = 3 can come
    // back. With 12 delivered nothing is left to deliver, but all 12 can be returned.
    const struct Case {
        const char *delivered, *returned;
        const char *toDeliver, *toReturn; // "" : nothing left
    } cases[] = {
        {"0", "0", "10", ""}, {"4", "0", "6", "4"}, {"4", "1", "7", "3"}, {"10", "0", "", "10"}, {"12", "0", "", "12"},
    };
    // Returns the quantity the builder offers, or an empty text when it refuses because nothing is
    // left. A refusal with another message fails the comparison inside.
    auto quantity = [&](int orderKey, int type) -> std::string {
        std::string out;
        const std::string e = refusal([&] {
            // The inner lambda returns nothing, which ASSERT_EQ requires, so the quantity leaves
            // through the captured out.
            const QList<Owned<Tdbjlsub>> lines = OrderStockLines(db(), orderKey, type);
            ASSERT_EQ(lines.size(), 1);
            out = lines[0]->sub_wpsl.get().toPlain().toStdString();
        });
        if (!e.empty()) {
            EXPECT_EQ(e, err(order_text::nothingLeft));
            return "";
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.delivered) + "/" + c.returned);
        // Counters are written straight to the table, without stock lines behind them, because the
        // builder works from the order line's own figures.
        for (const Made& m : {sales, purchase})
            db().exec("UPDATE XS_DDSUB SET SUB_FHSL = ?, SUB_THSL = ? WHERE AUTOID = ?", {c.delivered, c.returned, m.line});
        EXPECT_EQ(quantity(sales.order, 21), c.toDeliver);
        EXPECT_EQ(quantity(purchase.order, 11), c.toDeliver);
        EXPECT_EQ(quantity(sales.order, 22), c.toReturn);
    }
    // There is no WHERE here, so the lines of both orders stand at 4 delivered and 1 returned,
    // with 7 left on each.
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 4, SUB_THSL = 1, sub_ph = 'P1', sub_xflh = 'X9'");
    db().exec("UPDATE XS_DDSUB SET SUB_WPDJ = 3.333 WHERE AUTOID = ?", {sales.line});
    // Holding the line in made keeps it alive while the reference s is used below; the list itself
    // is gone after this statement.
    const Owned<Tdbjlsub> made = OrderStockLines(db(), sales.order, 21).first();
    const Tdbjlsub& s = *made;
    EXPECT_EQ(s.sub_wpje.get(), dec("23.33")); // 7 × 3.333 to 2 places
    EXPECT_EQ(s.sub_sl.get(), dec("13"));
    EXPECT_EQ(s.sub_ph.get(), "P1");
    EXPECT_EQ(s.sub_xflh.get(), "X9");
    EXPECT_EQ(s.sub_ddsubid.get(), sales.line);
    EXPECT_EQ(s.sub_ddbh.get(), value("SELECT DJBH FROM XS_DD WHERE ID = ?", {sales.order}).toString());
    const Owned<Tdbjlsub> received = OrderStockLines(db(), purchase.order, 11).first();
    const Tdbjlsub& r = *received;
    EXPECT_EQ(r.sub_wpje.get(), dec("79.1")); // 7 × 11.3, not the order amount
    EXPECT_EQ(r.sub_cbj.get(), dec("10"));    // the price without tax
    // The other side, and an order not saved yet, are refused.
    EXPECT_EQ(refusal([&] { OrderStockLines(db(), purchase.order, 21); }), err(order_text::notSalesOrder));
    EXPECT_EQ(refusal([&] { OrderStockLines(db(), sales.order, 11); }), err(order_text::notPurchaseOrder));
    // Key 0 stands for an order that has not been saved, which is refused before any document is
    // made.
    EXPECT_EQ(refusal([&] { GenerateStockDocument(session(), 0, 21); }), err(order_text::saveFirst));

    // "生成进货单" saves a receipt of what is left, posted at the price without tax.
    const int id = GenerateStockDocument(session(), purchase.order, 11);
    EXPECT_EQ(lineValue(id, "sub_wpsl"), dec("7"));
    EXPECT_EQ(lineValue(id, "sub_cbj"), dec("10"));
    // The counter reads 7 and not 4 + 7 = 11, since saving recounts it from the stock lines and
    // the 4 written above had none behind it.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT SUB_FHSL FROM XS_DDSUB WHERE AUTOID = ?", {purchase.line})), dec("7"));
}

// Each case spoils one field of an otherwise valid order, so the message can come from that field
// alone.
TEST_F(OrderTest, AnOrderIsCheckedBeforeAnythingIsStored) {
    const struct Case {
        const char* what;
        int type;
        std::function<void(OrderBuffer&)> change;
        QString error;
    } cases[] = {
        {"no currency", TXS_DD::sales, [](OrderBuffer& b) { b.header->bbfh = ""; }, order_text::noCurrency},
        {"no due date", TXS_DD::purchase, [](OrderBuffer& b) { b.header->jhrq = QDate(); }, order_text::noDueDate},
        {"due before the date", TXS_DD::sales, [](OrderBuffer& b) { b.header->jhrq = QDate(2026, 2, 1); }, order_text::dueBeforeDate},
        {"a purchase may be due before its date", TXS_DD::purchase, [](OrderBuffer& b) { b.header->jhrq = QDate(2026, 2, 1); }, ""},
        {"no unit", TXS_DD::purchase, [](OrderBuffer& b) { b.header->DWID = 0; }, order_text::noUnit},
        {"quantity 0", TXS_DD::sales, [](OrderBuffer& b) { b.lines[0]->SUB_DDSL = Decimal(0); }, order_text::badQuantity},
        {"negative quantity", TXS_DD::purchase, [](OrderBuffer& b) { b.lines[0]->SUB_DDSL = dec("-1"); }, order_text::badQuantity},
        {"negative tax rate", TXS_DD::sales, [](OrderBuffer& b) { b.lines[0]->sub_wpsl = dec("-100"); }, order_text::negativeRate},
        {"a number taken", TXS_DD::sales, [](OrderBuffer& b) { b.header->DJBH = "DD1"; }, order_text::duplicateNumber},
    };
    // This has to be the first order of the test, since the last case expects the number DD1 to be
    // in use.
    order(TXS_DD::sales, customer, "1", false); // DD1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = count("XS_DD");
        // The price history is counted as well, because saving an order writes rows there too.
        const int history = count("JC_GKJGB");
        OrderBuffer b = NewOrder(db(), c.type);
        fillHead(b, c.type == TXS_DD::sales ? customer : supplier);
        fillLine(b.addLine(), g, "5");
        c.change(b);
        const std::string e = refusal([&] { SaveOrder(session(), b); });
        EXPECT_EQ(e, c.error.isEmpty() ? "" : err(c.error));
        // A refused save must leave neither a header nor a price history row behind.
        if (!c.error.isEmpty()) {
            EXPECT_EQ(count("XS_DD"), before);
            EXPECT_EQ(count("JC_GKJGB"), history);
        }
    }
    // Blank numbers are not numbers yet: two orders may have none.
    for (int i = 0; i < 2; ++i) {
        OrderBuffer b = NewOrder(db(), TXS_DD::sales);
        fillHead(b, customer);
        // fillHead has already cleared the number series, so no number is drawn and both orders
        // really are stored without one.
        b.header->DJBH = "";
        fillLine(b.addLine(), g, "1");
        EXPECT_EQ(refusal([&] { SaveOrder(session(), b); }), "");
    }
}

// A re-save matches lines by key: an edited line keeps its AUTOID and its counters, a removed line
// takes its side rows with it, and a new line gets a new key. The second half checks when a line
// may no longer be deleted.
TEST_F(OrderTest, ReSavingKeepsLineKeysAndOneSideRowPerLine) {
    const int g2 = goods("G2"), g3 = goods("G3");
    OrderBuffer b = NewOrder(db(), TXS_DD::sales);
    fillHead(b, customer);
    fillLine(b.addLine(), g, "5");
    fillLine(b.addLine(), g2, "3");
    const int id = SaveOrder(session(), b);
    const int first = value("SELECT min(AUTOID) FROM XS_DDSUB WHERE SUB_FID = ?", {id}).toInt();
    // One price history row for each of the two lines.
    EXPECT_EQ(count("JC_GKJGB"), 2);

    OrderBuffer e = LoadOrder(db(), id);
    ASSERT_EQ(e.lines.size(), 2);
    // A slip elsewhere raised the first line meanwhile: the stale buffer does not undo it.
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 2 WHERE AUTOID = ?", {first});
    e.lines[0]->SUB_DDSL = dec("6");
    // Removes the line of G2, the second one saved.
    e.removeLine(1);
    fillLine(e.addLine(), g3, "4");
    SaveOrder(session(), e);
    const int third = value("SELECT max(AUTOID) FROM XS_DDSUB WHERE SUB_FID = ?", {id}).toInt();
    // The edited line keeps its key and the 2 delivered meanwhile, so 6 - 2 = 4 is outstanding.
    // The new line has its own key, nothing delivered, and the position 1 that the removed line
    // had.
    EXPECT_EQ(test::StockTest::dump("XS_DDSUB", "AUTOID, SUB_WPID, SUB_DDSL, SUB_FHSL, sub_jssl, sub_xh", "sub_xh"),
              (QStringList{QString("%1|%2|6|2|4|0").arg(first).arg(g), QString("%1|%2|4|0|4|1").arg(third).arg(g3)}));
    EXPECT_EQ(value("SELECT count(*) FROM JC_GKJGB WHERE DJID = ?", {id}).toInt(), 2);
    EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE djid = ? AND djlx = 'XS_DDSUB'", {id}).toInt(), 2);
    // The requirement of the removed goods falls to 0, and the new goods enters with its full 4.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT MXQL FROM JC_MRPBB WHERE WPID = ?", {g2})), Decimal(0));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT MXQL FROM JC_MRPBB WHERE WPID = ?", {g3})), dec("4"));

    // A line stock was made from cannot go; nor can one of an audited or completed order.
    receive(g, "10", "1", wh);
    AuditOrder(session(), id);
    save(against(21, {id, first}, "1", customer));
    // The audit is checked before the use of the line: this line is both audited and delivered
    // from, and the message is about the audit.
    EXPECT_EQ(refusal([&] { DeleteOrderLine(session(), first); }), err(order_text::auditedSave));
    // The mark is cleared directly in the table because cancelling the audit would be refused once
    // a slip exists, and the check behind it could not be reached.
    db().exec("UPDATE XS_DD SET shzt = 0 WHERE ID = ?", {id});
    EXPECT_EQ(refusal([&] { DeleteOrderLine(session(), first); }), err(order_text::lineUsed));
    EXPECT_EQ(refusal([&] { DeleteOrder(session(), id); }), err(order_text::lineUsed));
    EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ?", {id}).toInt(), 2);
    ForceCompleteOrder(session(), id);
    // The third line has no stock lines, so this refusal can only come from the completed state.
    EXPECT_EQ(refusal([&] { DeleteOrderLine(session(), third); }), err(order_text::completedSave));
    UndoCompleteOrder(session(), id);
    // A direct line delete takes its price history with it.
    DeleteOrderLine(session(), third);
    EXPECT_EQ(value("SELECT count(*) FROM JC_GKJGB WHERE DJID = ? AND WPID = ?", {id, g3}).toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE subid = ?", {third}).toInt(), 0);
}

// Compares the stored rows before and after a re-save: an unchanged order costs few statements and
// alters nothing, while a header change reaches the lines and side rows that were not edited
// themselves.
TEST_F(OrderTest, AReSaveWritesWhatChangedAndEverySideRowFollows) {
    // Index i holds the goods of line i as first saved, from 0 to 29; the expectations below use
    // these indexes.
    QList<int> goodsKeys{g};
    for (int i = 2; i <= 30; ++i) goodsKeys << goods(QString("A%1").arg(i));
    OrderBuffer b = NewOrder(db(), TXS_DD::sales);
    fillHead(b, customer);
    for (int k : goodsKeys) fillLine(b.addLine(), k, "2");
    const int id = SaveOrder(session(), b);
    // Takes a sorted copy of the order lines, planned stock, requirements and price history, so
    // two moments can be compared as plain lists.
    const auto stored = [&] {
        return dump("XS_DDSUB", "AUTOID, SUB_WPID, SUB_DDSL, sub_ckid, sub_jssl, sub_xh, sub_xh1", "AUTOID") +
               dump("JC_XNKCS", "subid, wpid, ckid, djbh, xnck, xnrk", "subid") + dump("JC_MRPBB", "WPID, MXQL", "WPID") +
               dump("JC_GKJGB", "DJID, WPID, WPDJ", "WPID");
    };
    const QStringList first = stored();
    // Saved again as loaded: the same rows, and no statement per line.
    const qint64 before = db().traffic().statements;
    SaveOrder(session(), LoadOrder(db(), id));
    // The count includes loading the order, and the two together must still stay below 30
    // statements, one per line.
    EXPECT_LT(db().traffic().statements - before, goodsKeys.size());
    EXPECT_EQ(stored(), first);

    // The header's warehouse and number reach every line and planned row, the lines not edited
    // too; the last line moves first, one changes, one goes, a new one repeats a goods.
    OrderBuffer e = LoadOrder(db(), id);
    e.header->CKID = wh2;
    e.header->DJBH = "DD-NEW";
    // After this move each other line sits one place further down, which is why index 5 below is
    // goods 4 and index 10 is goods 9.
    e.lines.move(29, 0);
    e.lines[5]->SUB_DDSL = dec("7"); // goods 4
    e.removeLine(10);                // goods 9
    fillLine(e.addLine(), goodsKeys[3], "5");
    SaveOrder(session(), e);
    QStringList expected;
    // Goods 29 leads, 0 to 8 follow, 9 is gone, 10 to 28 close up, and the repeated goods 3 comes
    // last, which makes 30 lines again.
    for (int i : {29, 0, 1, 2, 3, 4, 5, 6, 7, 8}) expected << QString::number(goodsKeys[i]);
    for (int i = 10; i <= 28; ++i) expected << QString::number(goodsKeys[i]);
    expected << QString::number(goodsKeys[3]);
    // From here on the list hides the fixture's order() within this test.
    QStringList order, positions;
    QSqlQuery q = db().query("SELECT SUB_WPID, sub_xh, sub_xh1 FROM XS_DDSUB WHERE SUB_FID = ? ORDER BY sub_xh", {id});
    while (q.next()) {
        order << q.value(0).toString();
        positions << QString("%1=%2").arg(q.value(1).toInt()).arg(q.value(2).toInt());
    }
    q.finish();
    EXPECT_EQ(order, expected);
    // Both position columns must equal the line's place, counted from 0 without a gap where the
    // line was removed.
    for (int i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], QString("%1=%1").arg(i));
    EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ? AND sub_ckid = ?", {id, wh2}).toInt(), 30);
    EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE ddid = ? AND ckid = ? AND djbh = 'DD-NEW'", {id, wh2}).toInt(), 30);
    EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE ddid = ?", {id}).toInt(), 30);
    // Sums over the goods because goods 3 stands on two lines: 2 + 5 = 7. For a goods with no
    // planned row the sum is null, which reads as 0.
    const auto planned = [&](int goods) {
        return Decimal::fromVariant(value("SELECT sum(xnck) FROM JC_XNKCS WHERE wpid = ?", {goods})).rounded(4);
    };
    const auto required = [&](int goods) { return Decimal::fromVariant(value("SELECT MXQL FROM JC_MRPBB WHERE WPID = ?", {goods})); };
    EXPECT_EQ(planned(goodsKeys[4]), dec("7"));
    EXPECT_EQ(planned(goodsKeys[9]), Decimal(0));
    EXPECT_EQ(planned(goodsKeys[3]), dec("7"));
    EXPECT_EQ(required(goodsKeys[4]), dec("7"));
    EXPECT_EQ(required(goodsKeys[9]), Decimal(0));
    EXPECT_EQ(required(goodsKeys[3]), dec("7"));
    EXPECT_EQ(required(goodsKeys[29]), dec("2"));
    EXPECT_EQ(value("SELECT count(*) FROM JC_GKJGB WHERE DJID = ? AND DJBH = 'DD-NEW'", {id}).toInt(), 30);

    // A purchase line joining the requirements run leaves the planned stock for the planning
    // summary's ordered quantity, and comes back when it leaves it.
    OrderBuffer p = NewOrder(db(), TXS_DD::purchase);
    fillHead(p, supplier);
    fillLine(p.addLine(), goodsKeys[1], "4");
    fillLine(p.addLine(), goodsKeys[2], "6");
    const int po = SaveOrder(session(), p);
    const auto ordered = [&](int goods) { return Decimal::fromVariant(value("SELECT CGSL FROM JC_MRPBB WHERE WPID = ?", {goods})); };
    // With the mark on, the line's 4 count as ordered in JC_MRPBB and its planned row goes,
    // leaving one row for the order. Off again, the ordered quantity is 0 and both rows are back.
    for (bool mrp : {true, false}) {
        SCOPED_TRACE(mrp);
        // Loaded anew each time, so the second round starts from what the first one stored.
        OrderBuffer x = LoadOrder(db(), po);
        x.lines[0]->sub_mrp = mrp;
        SaveOrder(session(), x);
        EXPECT_EQ(ordered(goodsKeys[1]), mrp ? dec("4") : Decimal(0));
        EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE ddid = ?", {po}).toInt(), mrp ? 1 : 2);
    }

    // An order longer than one statement's share: lines written together take their keys and
    // positions in their order (line n of quantity n + 1).
    OrderBuffer big = NewOrder(db(), TXS_DD::sales);
    fillHead(big, customer);
    // The temporary byte array lives until the call ends, so its pointer is valid for the whole of
    // fillLine. Quantities run from 1 to 450 and identify each line's place.
    for (int i = 0; i < 450; ++i) fillLine(big.addLine(), g, QByteArray::number(i + 1).constData());
    const int bigId = SaveOrder(session(), big);
    // A line counts only if both positions, its quantity less 1 and the number of lines with a
    // lower key all agree. For the line of quantity 5 each of them must be 4, so a single line out
    // of order brings the result below 450.
    EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ? AND sub_xh = sub_xh1 "
                    "AND sub_xh = CAST(SUB_DDSL AS DOUBLE PRECISION) - 1 AND sub_xh = (SELECT count(*) FROM XS_DDSUB o "
                    "WHERE o.SUB_FID = XS_DDSUB.SUB_FID AND o.AUTOID < XS_DDSUB.AUTOID)",
                    {bigId})
                  .toInt(),
              450);
}

// Follows one order through audit, delivery, forced completion, reopening and deletion. Each state
// closes some actions, and they have to be undone in the reverse order.
TEST_F(OrderTest, AuditCancelAuditCompletionAndDelete) {
    const Made m = order(TXS_DD::sales, customer, "10", false);
    AuditOrder(session(), m.order);
    // The audit is marked on the lines as well as on the header.
    EXPECT_EQ(value("SELECT sub_djzt FROM XS_DDSUB WHERE AUTOID = ?", {m.line}).toInt(), 1);
    EXPECT_EQ(refusal([&] { AuditOrder(session(), m.order); }), err(order_text::alreadyAudited));
    OrderBuffer stale = LoadOrder(db(), m.order);
    EXPECT_EQ(refusal([&] { SaveOrder(session(), stale); }), err(order_text::auditedSave));
    EXPECT_EQ(refusal([&] { DeleteOrder(session(), m.order); }), err(order_text::auditedDelete));

    receive(g, "10", "1", wh);
    const int slip = save(against(21, m, "6", customer));
    // Once a slip refers to the order its audit can't be cancelled; the slip has to be deleted
    // first, as happens further down.
    EXPECT_EQ(refusal([&] { CancelAuditOrder(session(), m.order); }), err(order_text::usedCancel));
    // Forced: the requirement is what was delivered, planned stock goes, no more deliveries;
    // a return and a re-save of the slip stay possible.
    ForceCompleteOrder(session(), m.order);
    // Outstanding still shows the 10 - 6 = 4 that were not delivered, but the requirement drops to
    // 6 and the planned row is gone.
    EXPECT_EQ(counters(m), "6/0/0/0/4/6 1:强制完成:0 none");
    EXPECT_EQ(refusal([&] { ForceCompleteOrder(session(), m.order); }), err(order_text::alreadyForced));
    EXPECT_EQ(refusal([&] { save(against(21, m, "1", customer)); }), err(order_text::forced));
    StockBuffer again = LoadStockDocument(db(), slip);
    // The slip's own 6 are already within the requirement of 6, so saving it again delivers
    // nothing new.
    EXPECT_EQ(refusal([&] { save(again); }), "");
    const int back = save(against(22, m, "1", customer));
    // The requirement follows the net delivery, 6 - 1 = 5, and the order stays forced although a
    // return came in.
    EXPECT_EQ(counters(m), "6/1/0/0/5/5 1:强制完成:0 none");
    EXPECT_EQ(refusal([&] { CancelAuditOrder(session(), m.order); }), err(order_text::completedCancel));
    UndoCompleteOrder(session(), m.order);
    // Reopened, the line requires the ordered 10 again and plans 10 - 6 + 1 = 5.
    EXPECT_EQ(counters(m), "6/1/0/0/5/10 0::0 5-0");
    EXPECT_EQ(refusal([&] { UndoCompleteOrder(session(), m.order); }), err(order_text::alreadyOpen));
    ASSERT_TRUE(DeleteStockDocument(session(), back));
    ASSERT_TRUE(DeleteStockDocument(session(), slip));
    // Possible now because both stock documents are gone and the order is no longer completed.
    CancelAuditOrder(session(), m.order);
    EXPECT_EQ(refusal([&] { CancelAuditOrder(session(), m.order); }), err(order_text::alreadyCancelled));
    // Cancelling the audit also clears SHR.
    EXPECT_EQ(value("SELECT coalesce(SHR, '') FROM XS_DD WHERE ID = ?", {m.order}).toString(), "");
    ASSERT_TRUE(DeleteOrder(session(), m.order));
    EXPECT_EQ(count("XS_DDSUB"), 0);
    EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE djlx = 'XS_DDSUB'").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM JC_GKJGB").toInt(), 0);
    // Deleting an order that is already gone returns false and does not throw.
    EXPECT_FALSE(DeleteOrder(session(), m.order));

    // A purchase order's audit counts its lines on the sales lines they were bought for.
    const Made s = order(TXS_DD::sales, customer, "8");
    OrderBuffer p = NewOrder(db(), TXS_DD::purchase);
    fillHead(p, supplier);
    fillLine(p.addLine(), g, "5");
    // This link to the sales line is what the purchase audit follows: auditing adds 5 to
    // sub_cgddsl there, and cancelling the audit takes it back to 0.
    p.lines[0]->sub_xsddsubid = s.line;
    const int po = SaveOrder(session(), p, true);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_cgddsl FROM XS_DDSUB WHERE AUTOID = ?", {s.line})), dec("5"));
    CancelAuditOrder(session(), po);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_cgddsl FROM XS_DDSUB WHERE AUTOID = ?", {s.line})), Decimal(0));
}

// A return saved by mistake on a forced order goes again, and the slip it was against stays
// editable; the order still takes no new delivery.
TEST_F(OrderTest, AReturnOnAForcedOrderCanBeDeletedAgain) {
    receive(g, "10", "1", wh);
    const Made m = order(TXS_DD::sales, customer, "10");
    const int slip = save(against(21, m, "6", customer));
    ForceCompleteOrder(session(), m.order);
    const int back = save(against(22, m, "1", customer));
    // With the return saved the requirement is 6 - 1 = 5, which is less than the slip's 6.
    // Deleting the return must lift it to 6 again, or the slip could not be saved any more.
    EXPECT_EQ(counters(m), "6/1/0/0/5/5 1:强制完成:0 none");
    EXPECT_EQ(refusal([&] { ASSERT_TRUE(DeleteStockDocument(session(), back)); }), "");
    EXPECT_EQ(counters(m), "6/0/0/0/4/6 1:强制完成:0 none");
    EXPECT_EQ(refusal([&] { save(LoadStockDocument(db(), slip)); }), "");
    EXPECT_EQ(refusal([&] { save(against(21, m, "1", customer)); }), err(order_text::forced));
}

// What production and planning set on an order stops its save, delete and cancel audit.
TEST_F(OrderTest, PlanningAndCompletionStatesGuardTheOrder) {
    const struct Case {
        const char* what;
        bool audited;
        // Each statement takes the order's key as its single parameter, which allows one exec call
        // to serve the whole table.
        const char* set; // on the order (ID ?) and its lines
        std::function<void(int)> run;
        QString error;
    } cases[] = {
        {"a completed order deleted", false, "UPDATE XS_DD SET DJZT = 1, wcbz = '强制完成' WHERE ID = ?",
         [&](int id) { DeleteOrder(session(), id); }, order_text::completedDelete},
        {"an order the requirements run took deleted", false, "INSERT INTO XSDDBOM (ID, ddid) VALUES (1, ?)",
         [&](int id) { DeleteOrder(session(), id); }, order_text::planned},
        {"a line of an audited bill of materials saved", false, "UPDATE XS_DDSUB SET sub_bomsh = 1 WHERE SUB_FID = ?",
         [&](int id) { SaveOrder(session(), LoadOrder(db(), id)); }, order_text::bomAudited},
        {"an order of an audited bill of materials cancelled", true, "UPDATE XS_DD SET bomsh = 1 WHERE ID = ?",
         [&](int id) { CancelAuditOrder(session(), id); }, order_text::bomAuditedCancel},
        {"a summarised order cancelled", true, "UPDATE XS_DDSUB SET sub_sccgxh = 3 WHERE SUB_FID = ?",
         [&](int id) { CancelAuditOrder(session(), id); }, order_text::summarised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Made m = order(TXS_DD::sales, customer, "10", c.audited);
        db().exec(c.set, {m.order});
        EXPECT_EQ(refusal([&] { c.run(m.order); }), err(c.error));
        // After the refusal the line must still exist and the audit state must be the one the
        // order started with, so nothing was half done.
        EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ?", {m.order}).toInt(), 1);
        EXPECT_EQ(value("SELECT shzt FROM XS_DD WHERE ID = ?", {m.order}).toInt(), c.audited ? 1 : 0);
        db().exec("DELETE FROM XSDDBOM");
    }
}

// A stock line is held to the side of its order, to the order's unit and to the quantities on the
// order line. A refused save must leave the counters of both orders untouched.
TEST_F(OrderTest, StockLinesTakeOnlyTheirSideAndUnitWithinTheOrder) {
    receive(g, "50", "2", wh);
    const Made sales = order(TXS_DD::sales, customer, "10");
    const Made purchase = order(TXS_DD::purchase, supplier, "10");
    const int other = unit("K2");
    const struct Case {
        const char* what;
        int type;
        Made m;
        const char* qty;
        int unitKey;
        QString error;
    } cases[] = {
        {"a slip of a purchase line", 21, purchase, "1", supplier, order_text::notSalesOrder},
        {"a return of a purchase line", 22, purchase, "1", supplier, order_text::notSalesOrder},
        {"a receipt of a sales line", 11, sales, "1", customer, order_text::notPurchaseOrder},
        {"another customer's order", 21, sales, "1", other, order_text::otherUnit},
        {"more than ordered", 21, sales, "11", customer, order_text::overDelivery},
        {"a return of what was not delivered", 22, sales, "1", customer, order_text::overReturn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal([&] { save(against(c.type, c.m, c.qty, c.unitKey)); }), err(c.error));
    }
    EXPECT_EQ(counters(sales), "0/0/0/0/10/10 0::0 10-0");
    EXPECT_EQ(counters(purchase), "0/0/0/0/10/10 0::0 0-10");
    // Without parameter 12 a purchase line may be received beyond the order.
    param(12, false);
    // The same quantity of 11 against 10 ordered now goes through.
    EXPECT_EQ(refusal([&] { save(against(11, purchase, "11", supplier)); }), "");
}

// Money paid with a document needs an account. Auditing the document moves that account's balance
// and logs the movement under the document's number, and cancelling the audit reverses it.
TEST_F(OrderTest, MoneyAtTheCounterGoesThroughItsAccount) {
    receive(g, "50", "2", wh);
    const int account = 7;
    const struct Case {
        int type;
        int unitKey;
        const char* movement; // of the account at audit
        QString missing;
    } cases[] = {
        {21, customer, "30", stock_text::noReceiptAccount},
        {12, supplier, "30", stock_text::noReceiptAccount},
        {22, customer, "-30", stock_text::noPaymentAccount},
        {11, supplier, "-30", stock_text::noPaymentAccount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StockBuffer d = doc(c.type, QDate(2026, 3, 5), {line(g, "2", "50", wh)}, c.unitKey);
        // Part of the amount is paid at once: 30 of 2 × 50 = 100. The account must move by the 30
        // and not by the 100.
        d.header->sfje = dec("30");
        EXPECT_EQ(refusal([&] { save(d); }), err(c.missing));
        d.header->zkid = account;
        // Checking the difference keeps each case independent of what the earlier ones left on the
        // shared account.
        const Decimal before = AccountBalance(db(), account);
        const int id = save(d, true);
        EXPECT_EQ(AccountBalance(db(), account) - before, dec(c.movement));
        EXPECT_EQ(value("SELECT djbh FROM ZW_ZKJL WHERE djlx = ? AND djid = ?", {c.type, id}).toString(), d.header->djbh.get());
        CancelAuditStockDocument(session(), id);
        EXPECT_EQ(AccountBalance(db(), account), before);
    }
}

// Goods come in at 11.3 with tax and at a cost of 10. The return is priced at 11.3 too, yet its
// cost must be the average of 10, so the 8 pieces left are still worth 10 each.
TEST_F(OrderTest, APurchaseReturnTakesOutTheAverageCost) {
    Owned<Tdbjlsub> in = line(g, "10", "11.3", wh);
    in->sub_sl = dec("13");
    in->sub_cbj = dec("10");
    save(doc(11, QDate(2026, 3, 1), {in}, supplier), true);
    // No cost is set on the returned line; the 10 checked below is worked out when the document is
    // saved and posted.
    Owned<Tdbjlsub> out = line(g, "2", "11.3", wh);
    out->sub_sl = dec("13");
    const int ret = save(doc(12, QDate(2026, 3, 2), {out}, supplier), true);
    EXPECT_EQ(lineValue(ret, "sub_cbj"), dec("10"));
    EXPECT_EQ(UnitCost(db(), session().params.CostMethod, wh, g, 0, QDate(2026, 3, 3)), dec("10"));
}

// Rows are chosen by side and then by date, and among rows of the same date the later one wins.
TEST_F(OrderTest, PriceLookUpsTakeTheNewestRowOfTheSide) {
    db().exec("UPDATE JC_WPINFO SET WP_LSJG = 20 WHERE ID = ?", {g});
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, khlb, djrq, zkl, wpdj) VALUES "
              "(1, ?, ?, 'K', '2026-03-01', 0.9, 18), (2, ?, ?, 'K', '2026-03-01', 0.8, 16), "
              "(3, ?, ?, 'K', '2026-02-01', 0.5, 10), (4, ?, ?, 'G', '2026-03-05', 0.7, 12)",
              {customer, g, customer, g, customer, g, customer, g});
    // Rows 1 and 2 share the date 1 March, and row 2 with 0.8 is taken. Row 4 is newer but belongs
    // to the supplier side, so it answers only the next call.
    EXPECT_EQ(LatestDiscount(db(), customer, g), dec("0.8"));
    EXPECT_EQ(LatestDiscount(db(), customer, g, PriceSide::Supplier), dec("0.7"));
    // Without a price row the discount is 1, which leaves the list price as it is.
    EXPECT_EQ(LatestDiscount(db(), supplier, g), Decimal(1));
    const CustomerPriceValue p = CustomerPrice(db(), customer, g);
    EXPECT_EQ(p.listPrice, dec("20"));
    EXPECT_EQ(p.discount, dec("0.8"));
    // List price 20 × discount 0.8 = 16.
    EXPECT_EQ(p.price, dec("16"));
    // On 15 February only row 3 is dated early enough; by 9 March row 2 is the newest. Before the
    // first row an object is still returned, and found() tells that it holds no row.
    EXPECT_EQ(PriceListRowAt(db(), customer, g, QDate(2026, 2, 15), PriceSide::Customer)->id.get(), 3);
    EXPECT_EQ(PriceListRowAt(db(), customer, g, QDate(2026, 3, 9), PriceSide::Customer)->id.get(), 2);
    EXPECT_FALSE(PriceListRowAt(db(), customer, g, QDate(2026, 1, 1), PriceSide::Customer)->found());
    EXPECT_EQ(LastDocumentPrice(db(), supplier, g, 11), Decimal(0));
    save(doc(11, QDate(2026, 3, 1), {line(g, "1", "7", wh)}, supplier));
    save(doc(11, QDate(2026, 3, 1), {line(g, "1", "8", wh)}, supplier));
    // Both receipts carry the same date, so the one saved last decides. Type 12 has no document of
    // its own and gives 0, not the receipt's price.
    EXPECT_EQ(LastDocumentPrice(db(), supplier, g, 11), dec("8"));
    EXPECT_EQ(LastDocumentPrice(db(), supplier, g, 12), Decimal(0));
}

// A view that joined too much would show a line twice, so the test checks that no second row
// follows the first.
TEST_F(OrderTest, TheViewsShowOneRowPerOrderLine) {
    const Made m = order(TXS_DD::sales, customer, "10");
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_ddsl FROM VIEW_DDGL WHERE sub_flg = -1 AND sub_dwid = ? AND id = ?",
                                         {customer, m.order})),
              dec("10"));
    // The conditions pick audited sales lines that are still open: ordered is more than delivered
    // less returned.
    QSqlQuery q = db().query("SELECT AUTOID, dw_no, wp_no, DJBH, sub_wpsl FROM VIEW_xsdd WHERE dwid = ? AND djlx = 1 AND djzt = 0 "
                             "AND sub_ddsl > sub_fhsl - sub_thsl AND coalesce(shzt, 0) = 1",
                             {customer});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), m.line);
    EXPECT_EQ(q.value(1).toString(), "K1");
    EXPECT_EQ(q.value(2).toString(), "G1");
    EXPECT_EQ(q.value(3).toString(), "DD1");
    EXPECT_FALSE(q.next());
}

// Runs an order through the function table that serves the document windows, from a new buffer to
// its removal, with the caller passing the text to show when there are no lines.
TEST_F(OrderTest, TheOrderKindServesTheDocumentWindows) {
    const OrderKind& kind = orderKind();
    OrderBuffer b = kind.create(db(), TXS_DD::purchase);
    EXPECT_EQ(b.numberSeries, "cgdd");
    fillHead(b, supplier);
    b.addLine(); // empty: not saved
    // The one line in the buffer is empty and does not count, so the save is refused with the text
    // passed in.
    EXPECT_EQ(refusal([&] { kind.save(session(), b, false, "明细记录不能为空!!!"); }), err("明细记录不能为空!!!"));
    fillLine(b.addLine(), g, "2");
    const int id = kind.save(session(), b, true, "明细记录不能为空!!!");
    // The buffer holds two lines by now, the empty one and the filled one, and just the filled one
    // is stored.
    EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ?", {id}).toInt(), 1);
    OrderBuffer loaded(db());
    // Loading checks the type as well as the key: a purchase order asked for as a sales order is
    // not found.
    EXPECT_FALSE(kind.load(db(), id, TXS_DD::sales, loaded));
    ASSERT_TRUE(kind.load(db(), id, TXS_DD::purchase, loaded));
    EXPECT_EQ(kind.state(*loaded.header).label, "已审");
    EXPECT_FALSE(kind.state(*loaded.header).editable);
    EXPECT_EQ(kind.keys(db(), TXS_DD::purchase), QList<int>{id});
    kind.cancelAudit(session(), id);
    ASSERT_TRUE(kind.load(db(), id, TXS_DD::purchase, loaded));
    // The buffer has to be loaded again after the cancel, because the state is read from the
    // header it holds.
    EXPECT_TRUE(kind.state(*loaded.header).editable);
    EXPECT_TRUE(kind.remove(session(), id));
}

// Several workstations: each flow waits for the other's order rows and counts what it wrote.
TEST_F(OrderTest, TwoSlipsOnOneOrderLineCountBoth) {
    receive(g, "50", "2", wh);
    const Made m = order(TXS_DD::sales, customer, "10");
    // The two slips together make up the ordered 10. If one save overwrote the other's count, the
    // line would show 4 or 6 and the order would stay open.
    const auto [e1, e2] = overlap([&](const Session& s) { SaveStockDocument(s, against(21, m, "4", customer)); },
                                  [&](const Session& s) { SaveStockDocument(s, against(21, m, "6", customer)); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, "");
    EXPECT_EQ(counters(m), "10/0/0/0/0/10 1:正常完成:0 none");
}

TEST_F(OrderTest, AForcedCompletionIsNotUndoneByASlipSave) {
    receive(g, "50", "2", wh);
    const Made m = order(TXS_DD::sales, customer, "10");
    // The slip has to see the completion made by the other workstation and be refused. Nothing was
    // delivered before it, so the forced requirement is 0.
    const auto [e1, e2] = overlap([&](const Session& s) { ForceCompleteOrder(s, m.order); },
                                  [&](const Session& s) { SaveStockDocument(s, against(21, m, "4", customer)); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(order_text::forced));
    EXPECT_EQ(counters(m), "0/0/0/0/10/0 1:强制完成:0 none");
}

TEST_F(OrderTest, ASlipOfTwoLinesOnOneLineOfAForcedOrderSavesAgain) {
    receive(g, "50", "2", wh);
    const Made m = order(TXS_DD::sales, customer, "10");
    QList<Owned<Tdbjlsub>> lines;
    // Two lines of 3 point to the same order line, so together they use up the forced requirement
    // of 6. Checking each line on its own against a wrong base would refuse the slip.
    for (const char* qty : {"3", "3"}) {
        lines << line(g, qty, "11.3", wh);
        lines.last()->sub_ddid = m.order;
        lines.last()->sub_ddsubid = m.line;
    }
    const int slip = save(doc(21, QDate(2026, 3, 5), lines, customer));
    ForceCompleteOrder(session(), m.order);
    EXPECT_EQ(counters(m), "6/0/0/0/4/6 1:强制完成:0 none");
    // The requirement is the order line's, not what the first line of the slip had delivered.
    EXPECT_EQ(refusal([&] { save(LoadStockDocument(db(), slip)); }), "");
    EXPECT_EQ(refusal([&] { AuditStockDocument(session(), slip); }), "");
    // Posting moves just the posted count to 6; the requirement and the forced state stay as they
    // were.
    EXPECT_EQ(counters(m), "6/0/6/0/4/6 1:强制完成:0 none");
}

TEST_F(OrderTest, AnAuditIsNotUndoneByASave) {
    const Made m = order(TXS_DD::sales, customer, "10", false);
    // Loaded before the audit, this buffer still says the order is open. The save must therefore
    // look at the stored state, or it would undo the audit and write 12.
    OrderBuffer stale = LoadOrder(db(), m.order);
    stale.lines[0]->SUB_DDSL = dec("12");
    const auto [e1, e2] = overlap([&](const Session& s) { AuditOrder(s, m.order); },
                                  [&](const Session& s) { SaveOrder(s, stale); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(order_text::auditedSave));
    EXPECT_EQ(value("SELECT shzt FROM XS_DD WHERE ID = ?", {m.order}).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT SUB_DDSL FROM XS_DDSUB WHERE AUTOID = ?", {m.line})), dec("10"));
    // Two audits at once: one of them.
    const Made n = order(TXS_DD::sales, customer, "10", false);
    // Both find the order unaudited when they are started, but the second must notice that the
    // first has audited it.
    const auto [a1, a2] = overlap([&](const Session& s) { AuditOrder(s, n.order); },
                                  [&](const Session& s) { AuditOrder(s, n.order); });
    EXPECT_EQ(a1, "");
    EXPECT_EQ(a2, err(order_text::alreadyAudited));
}

TEST_F(OrderTest, TwoReceiptsOfOnePurchaseLineStayWithinTheOrder) {
    param(12, true);
    const Made p = order(TXS_DD::purchase, supplier, "10");
    // Each receipt fits the order by itself, but 5 + 6 = 11 exceeds 10. The second has to count
    // the first one's 5 before it checks.
    const auto [e1, e2] = overlap([&](const Session& s) { SaveStockDocument(s, against(11, p, "5", supplier)); },
                                  [&](const Session& s) { SaveStockDocument(s, against(11, p, "6", supplier)); });
    EXPECT_EQ(e1, "");
    EXPECT_EQ(e2, err(order_text::overReceipt));
    EXPECT_EQ(counters(p), "5/0/0/0/5/10 0::0 0-5");
}

// Compares three lines: one that lost a slip, one whose counters never had stock lines, and one on
// a forced order. The repair recounts them from the stock lines that exist and reports what it
// changed.
TEST_F(OrderTest, RepairRecountsEveryOrderLineFromItsStockLines) {
    receive(g, "50", "2", wh);
    const Made m = order(TXS_DD::sales, customer, "10");
    const int a = save(against(21, m, "4", customer));
    const int b = save(against(21, m, "6", customer));
    AuditStockDocument(session(), a);
    const Made bare = order(TXS_DD::sales, customer, "5");
    const Made forced = order(TXS_DD::sales, customer, "10");
    const int f = save(against(21, forced, "3", customer));
    ForceCompleteOrder(session(), forced.order);
    const std::string forcedBefore = counters(forced);
    EXPECT_EQ(forcedBefore, "3/0/0/0/7/3 1:强制完成:0 none");
    // A repair on consistent data changes nothing and reports no line, the forced order included.
    EXPECT_TRUE(RepairOrders(session()).lines.isEmpty()) << "nothing is stale yet";

    // Stock lines removed and counters written outside the program.
    db().exec("DELETE FROM dbjlsub WHERE sub_id IN (?, ?)", {b, f});
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 3, sub_sjfhsl = 2, sub_jssl = 1 WHERE AUTOID = ?", {bare.line});
    EXPECT_EQ(counters(m), "10/0/4/0/0/10 1:正常完成:0 none");

    const OrderRepair r = RepairOrders(session());
    // Only the slip of 4 is left, so the completed order is open again and plans the remaining 6.
    EXPECT_EQ(counters(m), "4/0/4/0/6/10 0::0 6-0") << "the remaining slip line alone counts";
    EXPECT_EQ(counters(bare), "0/0/0/0/5/5 0::0 5-0") << "no stock line left: 0";
    // Outstanding is recounted to 10, while the requirement stays at the 3 fixed when the order
    // was forced and no planned row comes back.
    EXPECT_EQ(counters(forced), "0/0/0/0/10/3 1:强制完成:0 none") << "the forced state and requirement are kept";
    QList<int> lines = r.lines;
    // Sorted so that the comparison does not depend on the order in which the repair reports the
    // lines.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QList<int>{m.line, bare.line, forced.line}));
    // Only the first order changed its state: the bare one was open before and after, and the
    // forced one is left completed.
    EXPECT_EQ(r.orders, QList<int>{m.order});

    // A second run finds nothing to do, which shows that the first left the figures consistent.
    const OrderRepair again = RepairOrders(session());
    EXPECT_TRUE(again.lines.isEmpty());
    EXPECT_TRUE(again.orders.isEmpty());
}

// Adds orders with a due date of their own choice, the summary number marked on a line, and a
// summary's rows as text.
class SummaryTest : public OrderTest {
protected:
    // An audited order of the type with one line of qty of g due on the day.
    Made due(int type, int unitKey, const char* qty, const QDate& day, bool audit = true) {
        OrderBuffer b = NewOrder(db(), type);
        fillHead(b, unitKey);
        // Replaces the date set by fillHead; the summaries choose their lines by this date.
        b.header->jhrq = day;
        fillLine(b.addLine(), g, qty);
        const int id = SaveOrder(session(), b, audit);
        return {id, value("SELECT max(AUTOID) FROM XS_DDSUB WHERE SUB_FID = ?", {id}).toInt()};
    }
    // The number of the summary that took the line, or 0 while none has.
    int mark(const Made& m) { return value("SELECT coalesce(sub_sccgxh, 0) FROM XS_DDSUB WHERE AUTOID = ?", {m.line}).toInt(); }
    // wpid:xssl:yjcgsl:kcsl:jhrq of the summary's rows
    std::string rows(int number) {
        // Goods g is written as "g" in place of its key, so the expected text does not depend on
        // key values. A summary without rows gives an empty text.
        QStringList out;
        QSqlQuery q = db().query("SELECT wpid, xssl, yjcgsl, kcsl, jhrq FROM cg_cgjlmxb WHERE hzxh = ? ORDER BY wpid", {number});
        while (q.next())
            out << QString("%1:%2:%3:%4:%5")
                       .arg(q.value(0).toInt() == g ? "g" : q.value(0).toString(), Decimal::fromVariant(q.value(1)).rounded(4).toPlain(),
                            Decimal::fromVariant(q.value(2)).rounded(4).toPlain(), Decimal::fromVariant(q.value(3)).rounded(4).toPlain(),
                            q.value(4).toDate().toString(Qt::ISODate));
        q.finish();
        return out.join(' ').toStdString();
    }
    const QDate from{2026, 3, 1}, to{2026, 3, 31};
};

// Of five orders one qualifies. The others are a purchase, an order not audited, one due after the
// period and one forced to completion, and each must stay unmarked.
TEST_F(SummaryTest, OnlyTheOutstandingSalesDemandIsSummarisedOnce) {
    receive(g, "50", "2", wh);
    const Made sold = due(TXS_DD::sales, customer, "10", QDate(2026, 3, 10));
    save(against(21, sold, "4", customer)); // 6 outstanding
    const Made bought = due(TXS_DD::purchase, supplier, "30", QDate(2026, 3, 12));
    const Made draft = due(TXS_DD::sales, customer, "7", QDate(2026, 3, 12), false);
    const Made later = due(TXS_DD::sales, customer, "9", QDate(2026, 4, 2));
    const Made done = due(TXS_DD::sales, customer, "2", QDate(2026, 3, 11));
    ForceCompleteOrder(session(), done.order);

    const PurchaseSummary made = MakePurchaseSummary(session(), from, to);
    EXPECT_GT(made.number, 0);
    EXPECT_EQ(made.lines, 1);
    // 10 ordered less 4 on the slip leaves 6. The suggested purchase is also 6: the 50 in stock
    // are shown beside it but not deducted. The date is the end of the period, not the order's due
    // date of 10 March.
    EXPECT_EQ(rows(made.number), "g:6:6:50:2026-03-31");
    EXPECT_EQ(mark(sold), made.number);
    for (const Made& m : {bought, draft, later, done}) EXPECT_EQ(mark(m), 0) << m.order;

    // The line taken before is marked, so a second run over the same period finds nothing and is
    // refused.
    EXPECT_EQ(refusal([&] { MakePurchaseSummary(session(), from, to); }), err(summary_text::nothingDue));
    const Made next = due(TXS_DD::sales, customer, "3", QDate(2026, 3, 20));
    const PurchaseSummary again = MakePurchaseSummary(session(), from, to);
    EXPECT_GT(again.number, made.number);
    // The new order's 3 appear alone; the 6 summarised earlier are not counted again.
    EXPECT_EQ(rows(again.number), "g:3:3:50:2026-03-31");
    EXPECT_EQ(mark(next), again.number);
}

// The periods overlap from 5 to 10 March, and the order due on 8 March falls into both. It must go
// to one summary only, or its demand would be bought twice.
TEST_F(SummaryTest, TwoWorkstationsSummariseDistinctLinesUnderDistinctNumbers) {
    const Made early = due(TXS_DD::sales, customer, "1", QDate(2026, 3, 3));
    const Made both = due(TXS_DD::sales, customer, "10", QDate(2026, 3, 8));
    const Made late = due(TXS_DD::sales, customer, "100", QDate(2026, 3, 15));
    PurchaseSummary first, second;
    const auto [e1, e2] =
        overlap([&](const Session& s) { first = MakePurchaseSummary(s, QDate(2026, 3, 1), QDate(2026, 3, 10)); },
                [&](const Session& s) { second = MakePurchaseSummary(s, QDate(2026, 3, 5), QDate(2026, 3, 20)); });
    // The checks below need both results, so the test stops here if either summary was refused.
    ASSERT_EQ(e1, "");
    ASSERT_EQ(e2, "");
    EXPECT_NE(first.number, second.number);
    EXPECT_EQ(mark(early), first.number);
    EXPECT_EQ(mark(both), first.number) << "the first one's line is not taken again";
    EXPECT_EQ(mark(late), second.number);
    // Lines of the same goods are added up into one row: 1 + 10 = 11. The second summary is left
    // with the 100 alone.
    EXPECT_EQ(rows(first.number), "g:11:11:0:2026-03-10");
    EXPECT_EQ(rows(second.number), "g:100:100:0:2026-03-20");
}

TEST_F(SummaryTest, CancellingASummaryFreesItsLinesUnlessAPurchaseWasOrderedFromIt) {
    const Made m = due(TXS_DD::sales, customer, "10", QDate(2026, 3, 8));
    const Made other = due(TXS_DD::sales, customer, "4", QDate(2026, 3, 9));
    // Ends on 8 March and so takes the first order but not the one due on the 9th.
    const PurchaseSummary a = MakePurchaseSummary(session(), from, QDate(2026, 3, 8));
    // The whole month is open here, yet just the second order is taken because the first is
    // already marked.
    const PurchaseSummary b = MakePurchaseSummary(session(), from, to);
    EXPECT_EQ(refusal([&] { CancelPurchaseSummary(session(), 0); }), err(summary_text::noNumber));
    // Sets the purchase order key as if one had been made from the summary, which blocks its
    // cancellation.
    db().exec("UPDATE cg_cgjlmxb SET cgddid = 1 WHERE hzxh = ?", {b.number});
    EXPECT_EQ(refusal([&] { CancelPurchaseSummary(session(), b.number); }), err(summary_text::ordered));
    // The refused cancellation must leave the line's mark in place.
    EXPECT_EQ(mark(other), b.number);
    CancelPurchaseSummary(session(), a.number);
    // Cancelling clears the mark and removes the summary's rows, so the line can be taken up
    // again.
    EXPECT_EQ(mark(m), 0);
    EXPECT_EQ(mark(other), b.number) << "the other summary is kept";
    EXPECT_EQ(rows(a.number), "");
    const PurchaseSummary again = MakePurchaseSummary(session(), from, to);
    // The freed 10 come back, while the 4 still held by the other summary do not.
    EXPECT_EQ(rows(again.number), "g:10:10:0:2026-03-31");
    EXPECT_NE(again.number, a.number) << "a number once given is not given again";
}

} // namespace
} // namespace qmx
