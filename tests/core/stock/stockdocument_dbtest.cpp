// Stock document flows: save and re-save with lines, the header and line checks, posting with
// its stock and price rules, the audit/cancel round trip over every table it touches, the
// refusals of closed days and invoiced documents, order quantities and completion, and failures
// that leave nothing behind.
#include "accounts/balances.h"
#include "stock/dbjl.h"
#include "platform/transaction.h"
#include "sales/xs_dd.h"
#include "stock/dbjlsub.h"
#include "sales/orderfulfilment.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Orders are written here by plain SQL, so a test starts from exactly the approval and completion
// flags it names. The stock documents under test are then the code that changes those flags, and
// the two readers below show the result.
class StockDocumentTest : public test::StockTest {
protected:
    // An approved sales order (djlx 1) of the customer with one line of qty of the goods;
    // returns the line key, the order key in *order.
    int orderLine(int customer, const char* qty, int* order, const QString& wcbz = "") {
        // The key is taken as the highest one plus 1, so the first order in an empty table gets 1
        // and a second order in the same test gets the next.
        const int id = value("SELECT coalesce(max(ID), 0) + 1 FROM XS_DD").toInt();
        db().exec("INSERT INTO XS_DD (ID, DWID, djlx, shzt, DJZT, wcbz, sjdjzt) VALUES (?, ?, 1, 1, 0, ?, 0)",
                  {id, customer, wcbz});
        db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL) VALUES (?, ?, ?)", {id, g, dec(qty).toSql()});
        *order = id;
        // Reading back the highest AUTOID gives the right line because the insert just above was
        // the last one into this table.
        return value("SELECT max(AUTOID) FROM XS_DDSUB").toInt();
    }
    QString orderState(int order) {
        // Three flags in one text: completion by saved lines, the completion mark, completion by
        // audited lines. "1/正常完成/0" is an order fully covered by saved slips of which too few are
        // audited. Without coalesce a NULL mark would make the whole joined text NULL.
        return value("SELECT CAST(DJZT AS VARCHAR(5)) || '/' || coalesce(wcbz, '') || '/' || CAST(sjdjzt AS VARCHAR(5)) "
                     "FROM XS_DD WHERE ID = ?", {order}).toString();
    }
    Decimal orderLineValue(int lineKey, const char* column) {
        // A column name cannot be bound as a parameter, so it goes into the SQL text. Callers pass
        // literals here; the line key stays bound.
        return Decimal::fromVariant(value(QString("SELECT %1 FROM XS_DDSUB WHERE AUTOID = ?").arg(column), {lineKey}));
    }
};

TEST_F(StockDocumentTest, SaveReSaveAndDeleteKeepExactlyTheLinesGiven) {
    const int g2 = goods("G2");
    // The middle line has goods 0 and is dropped at save, so two of the three lines are stored.
    // The first names no warehouse and the last names its own, which tells the header's default
    // apart from a given value.
    StockBuffer d = doc(13, QDate(2026, 3, 1), {line(g, "1", "2"), line(0, "9", "9"), line(g2, "3", "4", wh2)});
    const int id = save(d);
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ?", {id}).toInt(), 2); // no goods: not saved
    StockBuffer stored = LoadStockDocument(db(), id);
    ASSERT_EQ(stored.lines.size(), 2);
    EXPECT_EQ(stored.lines[0]->sub_ckid, wh);  // none given: the header's warehouse
    EXPECT_EQ(stored.lines[1]->sub_ckid, wh2);
    EXPECT_EQ(value("SELECT djmc FROM dbjl WHERE ID = ?", {id}).toString(), "其他入库单");
    EXPECT_EQ(value("SELECT zdr FROM dbjl WHERE ID = ?", {id}).toString(), session().operatorName());

    // The line of g goes, the line of G2 stays. Saving the loaded document again has to delete the
    // stored row that is no longer in the buffer and update the header in place, hence still one
    // row in dbjl.
    stored.lines.removeFirst();
    save(stored);
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ?", {id}).toInt(), 1);
    EXPECT_EQ(value("SELECT sub_wpid FROM dbjlsub WHERE sub_id = ?", {id}).toInt(), g2);
    EXPECT_EQ(count("dbjl"), 1);

    // Lines without goods are dropped silently as long as another line remains. When nothing
    // remains the save is refused, so no header without lines is stored; the zero counts after the
    // delete below confirm this too.
    EXPECT_EQ(refusal([&] { save(doc(13, QDate(2026, 3, 1), {line(0, "1", "1")})); }),
              err(stock_text::noLines));
    ASSERT_TRUE(DeleteStockDocument(session(), id));
    EXPECT_EQ(count("dbjl") + count("dbjlsub"), 0);
    // Deleting a key that no longer exists is reported by the return value, not by an error.
    EXPECT_FALSE(DeleteStockDocument(session(), id));
}

// Each case breaks one rule and names the full message, line prefix included, so a case fails when
// a different check answers first. Cases marked false are only saved, which shows the check
// already works on a draft; the others are saved and posted in one go.
TEST_F(StockDocumentTest, HeaderAndLineChecks) {
    // With parameter 6 off a zero price is refused. With it on, the zero price cases below would
    // be accepted and valued at cost instead.
    param(6, false);
    param(5, true); // the issues below meet their line checks, not the stock
    const int category = unit("C");
    UnitValues child;
    child.dw_no = "C1";
    child.dw_mc = "C1";
    child.dw_lx = "K";
    // The child hangs under the category by carrying the parent's dw_bcbm in its dw_sjbm. Having a
    // child is what makes "C" a category, which a slip may not name as its unit.
    child.dw_sjbm = value("SELECT dw_bcbm FROM JC_DWINFO WHERE ID = ?", {category}).toString();
    addUnit(db(), child);
    Owned<Tdbjlsub> taxed = line(g, "1", "1");
    taxed->sub_sl = dec("-1");
    Owned<Tdbjlsub> unknown = line(g, "1", "1");
    unknown->sub_wpid = 9999;
    StockBuffer nowhere = doc(13, QDate(2026, 3, 1), {line(g, "1", "1")});
    nowhere.header->ckid = 999;
    const QString second = "第2行: ";
    struct Case {
        const char* name;
        StockBuffer d;
        QString error;
        bool post = true;
    } cases[] = {
        {"zero quantity", doc(13, QDate(2026, 3, 1), {line(g, "0", "1")}), "第1行: " + Tdbjlsub::quantityText()},
        {"negative quantity at save", doc(13, QDate(2026, 3, 1), {line(g, "1", "1"), line(g, "-5", "1")}),
         second + Tdbjlsub::quantityText(), false},
        {"negative receipt posted", doc(13, QDate(2026, 3, 1), {line(g, "1", "1"), line(g, "-5", "1")}),
         second + Tdbjlsub::quantityText()},
        {"negative issue posted", doc(23, QDate(2026, 3, 1), {line(g, "1", "1"), line(g, "-5", "1")}),
         second + Tdbjlsub::quantityText()},
        {"negative price", doc(13, QDate(2026, 3, 1), {line(g, "1", "1"), line(g, "1", "-0.5")}),
         second + Tdbjlsub::negativePriceText(), false},
        {"unknown line warehouse", doc(13, QDate(2026, 3, 1), {line(g, "1", "1"), line(g, "1", "1", 999)}),
         second + Tdbjlsub::noWarehouseText(), false},
        {"unknown header warehouse", nowhere, Tdbjlsub::noWarehouseText(), false},
        // What SQLite's REAL would not keep exactly is refused on every backend.
        {"quantity of 12 whole digits", doc(13, QDate(2026, 3, 1), {line(g, "100000000000", "0.0001")}), "数量超出范围", false},
        {"price of 12 whole digits", doc(13, QDate(2026, 3, 1), {line(g, "0.0001", "100000000000")}), "单价超出范围", false},
        {"empty date", doc(13, QDate(), {line(g, "1", "1")}), "登记日期不能为空"},
        {"1905 is empty", doc(13, QDate(1905, 1, 1), {line(g, "1", "1")}), "登记日期不能为空"},
        {"slip without unit", doc(21, QDate(2026, 3, 1), {line(g, "1", "1")}), "单位编号不能为空"},
        {"unknown unit", doc(21, QDate(2026, 3, 1), {line(g, "1", "1")}, 999), "单位名称不能为空"},
        {"unit category", doc(21, QDate(2026, 3, 1), {line(g, "1", "1")}, category), "不是下个节点,故不能新增"},
        {"requisition without product", doc(188, QDate(2026, 3, 1), {line(g, "1", "1")}), "物品编号不能为空!!!"},
        {"negative tax rate", doc(13, QDate(2026, 3, 1), {taxed}), "税率不能为负数"},
        {"zero price", doc(13, QDate(2026, 3, 1), {line(g, "1", "0")}), Tdbjlsub::zeroPriceText()},
        {"zero price on an issue too", doc(23, QDate(2026, 3, 1), {line(g, "1", "0")}), Tdbjlsub::zeroPriceText()},
        {"unknown goods", doc(13, QDate(2026, 3, 1), {line(g, "1", "1"), unknown}), "此物料代号不存在"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal([&] { save(c.d, c.post); }), err(c.error));
        // The tables are still empty after each refusal, including those raised while posting.
        // This also keeps the cases independent: nothing a case wrote can influence the next one.
        EXPECT_EQ(count("dbjl") + count("dbjlsub") + count("CK_KCYE"), 0);
    }
}

// The limit is 11 whole digits and 4 decimals, for a line and for a balance alike. One more piece
// would make the balance 100000000000.9999, which has 12 whole digits. The tiny price keeps the
// amount, about 10 million, far from its own limit, so it is the quantity that is tested.
TEST_F(StockDocumentTest, LargestQuantityIsKeptExactlyAndItsBalanceCannotOverflow) {
    const int in = receive(g, "99999999999.9999", "0.0001", wh);
    EXPECT_EQ(lineValue(in, "sub_wpsl"), dec("99999999999.9999"));
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("99999999999.9999"));
    // The balance rows are copied before the refused receipt, so the comparison after it covers
    // quantity and amount, not just the number of rows.
    const QStringList kept = dump("CK_KCYE", "wpid, ckid, sl, je", "wpid, ckid");
    EXPECT_EQ(refusal([&] { receive(g, "1", "1", wh); }), err(balanceRangeText));
    EXPECT_EQ(count("dbjl"), 1);
    EXPECT_EQ(dump("CK_KCYE", "wpid, ckid, sl, je", "wpid, ckid"), kept);
    // Out again, the same stock takes new receipts.
    issue(g, "99999999999.9999", wh);
    receive(g, "1", "1", wh);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("1"));
}

// The entered price includes tax: 113 at 13 percent is 113 / 1.13 = 100 without tax, and the tax
// of two pieces is 2 * (113 - 100) = 26. A line with rate 0 keeps its price of 50 unchanged.
TEST_F(StockDocumentTest, TaxSplitFromThePriceIncludingTax) {
    Owned<Tdbjlsub> l = line(g, "2", "113");
    l->sub_sl = dec("13");
    const int id = save(doc(13, QDate(2026, 3, 1), {l, line(g, "1", "50")}));
    EXPECT_EQ(lineValue(id, "sub_bhsdj"), dec("100"));
    EXPECT_EQ(lineValue(id, "sub_se"), dec("26"));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_bhsdj FROM dbjlsub WHERE sub_id = ? AND sub_sl = 0", {id})), dec("50"));
}

TEST_F(StockDocumentTest, NegativeStockIsRefusedAtPostingOnly) {
    receive(g, "5", "2", wh);
    const int before = count("dbjl");
    // Saved and posted in one call, the refusal also takes back the save: the header count is as
    // before and the one line left belongs to the receipt.
    EXPECT_EQ(refusal([&] { save(doc(23, QDate(2026, 3, 2), {line(g, "6", "1", wh)}), true); }),
              err(Tdbjlsub::negativeStockText()));
    EXPECT_EQ(count("dbjl"), before);
    EXPECT_EQ(count("dbjlsub"), 1);

    // The same issue of 6 against a stock of 5 is accepted as a draft, because a draft moves no
    // stock. The audit then refuses it and leaves both the header flag and the line flag at 0.
    const int draft = save(doc(23, QDate(2026, 3, 2), {line(g, "6", "1", wh)}));
    EXPECT_EQ(refusal([&] { AuditStockDocument(session(), draft); }), err(Tdbjlsub::negativeStockText()));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {draft}).toInt(), 0);
    EXPECT_EQ(value("SELECT sub_sh FROM dbjlsub WHERE sub_id = ?", {draft}).toInt(), 0);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("5"));
    // Stock in another warehouse does not help.
    receive(g, "5", "2", wh2);
    // Over both warehouses there are now 10 pieces, enough for the 6. The refusal shows that the
    // check looks at the line's own warehouse.
    EXPECT_NE(refusal([&] { AuditStockDocument(session(), draft); }), "");
    // Cancelling a receipt that was issued meanwhile would leave negative stock too.
    const int in = receive(g, "3", "2", wh);
    // The stock is 5 + 3 = 8 and this takes all of it. Cancelling the receipt of 3 would then
    // leave -3, so cancelling runs the same stock check as posting.
    issue(g, "8", wh);
    EXPECT_EQ(refusal([&] { CancelAuditStockDocument(session(), in); }), err(Tdbjlsub::negativeStockText()));
    // Parameter 5 allows negative stock. The draft refused twice above now posts unchanged, and 0
    // - 6 gives -6.
    param(5, true);
    AuditStockDocument(session(), draft);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("-6"));
}

// With zero prices allowed, an other receipt at price 0 takes the moving average as its price and
// cost: 5 pieces at 3 make 15, and the average does not move. A receipt with a price keeps that
// price as its cost.
TEST_F(StockDocumentTest, ZeroPricedOtherReceiptIsValuedAtTheAverageCost) {
    receive(g, "10", "3", wh);
    const int zero = save(doc(13, QDate(2026, 3, 2), {line(g, "5", "0", wh)}), true);
    EXPECT_EQ(lineValue(zero, "sub_cbj"), dec("3"));
    EXPECT_EQ(lineValue(zero, "sub_wpdj"), dec("3"));
    EXPECT_EQ(lineValue(zero, "sub_wpje"), dec("15"));
    const int priced = save(doc(13, QDate(2026, 3, 2), {line(g, "5", "6", wh)}), true);
    EXPECT_EQ(lineValue(priced, "sub_cbj"), dec("6"));
    param(6, false);
    // With parameter 6 off, the zero price is already refused when the draft is saved, not first
    // at posting.
    EXPECT_EQ(refusal([&] { save(doc(13, QDate(2026, 3, 2), {line(g, "5", "0", wh)})); }),
              err(Tdbjlsub::zeroPriceText()));
}

TEST_F(StockDocumentTest, LossIsValuedAtTheCostPriceAndOverageAtItsOwnPrice) {
    db().exec("UPDATE JC_WPINFO SET WP_CBJG = 2.5 WHERE ID = ?", {g});
    receive(g, "10", "3", wh);
    struct Case { int type; const char* price; const char* storedPrice; const char* amount; const char* stock; };
    // The entered price of a loss is ignored: 4 pieces at the goods' cost price 2.5 make 10
    // although 9 was entered. An overage keeps its own price, whether above or below the cost
    // price: 4 * 9 = 36 and 4 * 0.5 = 2. The stock goes from 10 to 6 or to 14.
    for (const Case& c : {Case{61, "9", "2.5", "10", "6"}, Case{62, "9", "9", "36", "14"}, Case{62, "0.5", "0.5", "2", "14"}}) {
        SCOPED_TRACE(c.type);
        const int id = save(doc(c.type, QDate(2026, 3, 2), {line(g, "4", c.price)}), true);
        EXPECT_EQ(lineValue(id, "sub_wpdj"), dec(c.storedPrice));
        EXPECT_EQ(lineValue(id, "sub_wpje"), dec(c.amount));
        EXPECT_EQ(lineValue(id, "sub_ckdj"), dec("2.5"));
        EXPECT_EQ(StockOnHand(db(), wh, g), dec(c.stock));
        // Cancelling brings the stock back to 10, which the expected stock of the next case starts
        // from.
        CancelAuditStockDocument(session(), id);
    }
    // A loss of goods without a cost price is refused as a whole when zero prices are not allowed.
    const int g2 = goods("G2");
    param(6, false);
    EXPECT_EQ(refusal([&] { save(doc(61, QDate(2026, 3, 2), {line(g, "1", "5"), line(g2, "1", "5")})); }),
              err(Tdbjlsub::zeroPriceText()));
    // The one document of type 61 left is the loss from the loop above, which was cancelled but
    // not deleted. The refused loss added none, although its first line was valid.
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 61").toInt(), 1);
}

TEST_F(StockDocumentTest, AuditAndCancelRoundTripRestoresEveryTable) {
    const int customer = unit("K1");
    const int supplier = unit("S1", "G");
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, jhdj) VALUES (1, ?, ?, 0)", {customer, g});
    save(doc(11, QDate(2026, 3, 1), {line(g, "100", "2", wh)}, supplier), true);
    // The price row belongs to the customer, yet a purchase from the supplier sets it. The last
    // trade price follows the goods, not the unit traded with.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT jhdj FROM JC_KHWPZL WHERE id = 1")), dec("2"));
    int order = 0;
    const int ol = orderLine(customer, "10", &order);
    Owned<Tdbjlsub> sold = line(g, "10", "100", wh);
    sold->sub_ddid = order;
    sold->sub_ddsubid = ol;
    StockBuffer slip = doc(21, QDate(2026, 3, 5), {sold}, customer);
    slip.header->yhje = dec("50");
    slip.header->sfje = dec("200");
    slip.header->zkid = 1;
    slip.header->bz = "第一批";
    // Both documents are saved as drafts first, so the snapshot already holds what saving does,
    // such as the delivered quantity on the order. What differs after the audit comes from the
    // audit alone.
    const int id = save(slip);
    const int purchase = save(doc(11, QDate(2026, 3, 5), {line(g, "4", "3", wh)}, supplier));
    // A stale discount rate on the header is reset by the audit.
    db().exec("UPDATE dbjl SET xszkl = 0.5 WHERE ID = ?", {id});

    // Every table the audit writes, as rows of text (the posting stamps of the lines, sequence,
    // number and date, stay as the last posting left them).
    auto snapshot = [&] {
        // When the audit starts to write another table or column, add it here, or the round trip
        // no longer proves that cancelling restores it.
        return QStringList{dump("dbjl", "ID, sh, jsje, zhje", "ID").join(';'),
                           dump("dbjlsub", "autoid, sub_sh, sub_wpsl, sub_wpdj, sub_wpje, sub_cbj", "autoid").join(';'),
                           dump("ZW_ZWJL", "DWID, ZJJE, JSJE, DJLX, DJID", "AUTOID").join(';'),
                           dump("CW_JCJL", "wpid, fhsl, fhje, fid, djlx", "ID").join(';'),
                           dump("CW_JCJL1", "WPID, cgrksl, cgrkje, fid, djlx", "ID").join(';'),
                           dump("XS_DD", "ID, DJZT, wcbz, sjdjzt", "ID").join(';'),
                           dump("XS_DDSUB", "AUTOID, SUB_FHSL, SUB_THSL, sub_sjfhsl, sub_sjthsl", "AUTOID").join(';'),
                           dump("JC_KHWPZL", "id, jhdj", "id").join(';')};
    };
    const QStringList before = snapshot();

    // The slip is audited before the purchase, so its cost is the 2 of the first purchase. The
    // other way round the average would be (200 + 12) / 104 = 2.0385 and the cost checked below
    // would not hold.
    AuditStockDocument(session(), id);
    AuditStockDocument(session(), purchase);
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT jsje FROM dbjl WHERE ID = ?", {id})), dec("1000"));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT zhje FROM dbjl WHERE ID = ?", {id})), dec("1000"));
    // 1000 less the discount 50 and the 200 received at once.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT ZJJE FROM ZW_ZWJL WHERE DJID = ? AND DJLX = 21", {id})), dec("750"));
    // A purchase is booked in JSJE and a sale in ZJJE. The purchase comes to 4 * 3 = 12, and with
    // the 200 of the first one the supplier's balance is 212.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT JSJE FROM ZW_ZWJL WHERE DJID = ? AND DJLX = 11", {purchase})), dec("12"));
    EXPECT_EQ(UnitBalance(db(), customer), dec("750"));
    EXPECT_EQ(UnitBalance(db(), supplier), dec("212")); // with the first purchase of 200
    EXPECT_EQ(value("SELECT zysm FROM CW_JCJL WHERE fid = ?", {id}).toString(), "第一批");
    EXPECT_EQ(Decimal::fromVariant(value("SELECT fhje FROM CW_JCJL WHERE fid = ?", {id})), dec("1000"));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT cgrksl FROM CW_JCJL1 WHERE fid = ?", {purchase})), dec("4"));
    EXPECT_EQ(lineValue(id, "sub_cbj"), dec("2"));
    EXPECT_EQ(value("SELECT sub_djbh FROM dbjlsub WHERE sub_id = ?", {id}).toString(), slip.header->djbh);
    EXPECT_EQ(orderState(order), "1/正常完成/1");
    EXPECT_EQ(orderLineValue(ol, "sub_sjfhsl"), dec("10"));
    // The last trade price of the goods (the purchase, posted last).
    EXPECT_EQ(Decimal::fromVariant(value("SELECT jhdj FROM JC_KHWPZL WHERE id = 1")), dec("3"));
    // 100 bought, 10 sold and 4 bought again leave 94. Both documents have to be in the balance
    // before the refusals below are tried.
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("94"));
    // An audited document can be neither audited again, saved nor deleted. It has to be cancelled
    // first, and cancelling twice is refused as well.
    EXPECT_EQ(refusal([&] { AuditStockDocument(session(), id); }), err(stock_text::alreadyAudited));
    EXPECT_EQ(refusal([&] { save(LoadStockDocument(db(), id)); }), err(Tdbjl::auditedText()));
    EXPECT_EQ(refusal([&] { DeleteStockDocument(session(), id); }), err(Tdbjl::auditedText()));

    CancelAuditStockDocument(session(), purchase);
    CancelAuditStockDocument(session(), id);
    EXPECT_EQ(refusal([&] { CancelAuditStockDocument(session(), id); }), err(stock_text::notAudited));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT xszkl FROM dbjl WHERE ID = ?", {id})), Decimal(0));
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("100"));

    // Re-audit: exactly one ledger entry and one journal row per line again.
    AuditStockDocument(session(), id);
    EXPECT_EQ(value("SELECT count(*) FROM ZW_ZWJL WHERE DJID = ? AND DJLX = 21", {id}).toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM CW_JCJL WHERE fid = ?", {id}).toInt(), 1);
}

TEST_F(StockDocumentTest, EachGoodsOfAPostedSlipTakesItsOwnLastTradePrice) {
    // No goods are received in this test, so posting the slip needs negative stock to be allowed.
    param(5, true);
    const int customer = unit("K1");
    const int g2 = goods("G2");
    // Both prices start at 9, a value none of the lines carries, so a price that posting did not
    // touch would show up.
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, jhdj) VALUES (1, ?, ?, 9), (2, ?, ?, 9)", {customer, g, customer, g2});
    auto price = [&](int id) { return Decimal::fromVariant(value("SELECT jhdj FROM JC_KHWPZL WHERE id = ?", {id})); };
    // Of two lines of one goods, the later one's price is the last.
    const int slip = save(doc(21, QDate(2026, 3, 5), {line(g, "1", "4", wh), line(g2, "1", "7", wh), line(g, "1", "5", wh)}, customer));
    AuditStockDocument(session(), slip);
    EXPECT_EQ(price(1), dec("5"));
    EXPECT_EQ(price(2), dec("7"));
    // Without any audited trade line left, the price is 0.
    CancelAuditStockDocument(session(), slip);
    // The 9 from before the slip does not come back: the price after a cancel comes from the
    // audited trade lines that are left, and there are none.
    EXPECT_EQ(price(1), Decimal(0));
    EXPECT_EQ(price(2), Decimal(0));
}

TEST_F(StockDocumentTest, NothingDueWritesNoLedgerEntryAndRemovesAnEarlierOne) {
    const int customer = unit("K1");
    receive(g, "10", "2", wh);
    StockBuffer slip = doc(21, QDate(2026, 3, 5), {line(g, "2", "50", wh)}, customer);
    const int id = save(slip, true);
    EXPECT_EQ(value("SELECT count(*) FROM ZW_ZWJL WHERE DJID = ?", {id}).toInt(), 1);
    CancelAuditStockDocument(session(), id);
    // The earlier entry comes back as a stray row; paid in full now, the audit leaves none.
    db().exec("INSERT INTO ZW_ZWJL (DWID, ZJJE, DJLX, DJID) VALUES (?, 100, 21, ?)", {customer, id});
    StockBuffer paid = LoadStockDocument(db(), id);
    paid.header->sfje = dec("80");
    paid.header->zkid = 1;
    paid.header->yhje = dec("20");
    save(paid, true);
    EXPECT_EQ(value("SELECT count(*) FROM ZW_ZWJL WHERE DJID = ?", {id}).toInt(), 0);
    EXPECT_EQ(UnitBalance(db(), customer), Decimal(0));
}

TEST_F(StockDocumentTest, ClosedDaysAndInvoicesRefuse) {
    const int customer = unit("K1");
    receive(g, "10", "2", wh);
    const QDate d(2026, 3, 7);
    const int id = save(doc(21, d, {line(g, "1", "5", wh)}, customer));
    // Two near misses: the slip's own day with a row that is not audited, and an audited row for
    // the following day. Neither may block the audit or its cancel.
    db().exec("INSERT INTO JZ_RJZ (ID, djrq, djzt) VALUES (1, ?, '未审'), (2, '2026-03-08', '已审')", {d.toString(Qt::ISODate)});
    AuditStockDocument(session(), id); // a day-end row in another state does not block
    CancelAuditStockDocument(session(), id);
    db().exec("UPDATE JZ_RJZ SET djzt = '已审' WHERE ID = 1");
    EXPECT_EQ(refusal([&] { AuditStockDocument(session(), id); }), err(stock_text::dayClosedAudit));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 0);
    // The day has to be open again here, because the cancel refusals below need an audited
    // document to start from.
    db().exec("DELETE FROM JZ_RJZ");

    AuditStockDocument(session(), id);
    db().exec("INSERT INTO KPSUB (FID, fdhid) VALUES (1, ?)", {id});
    EXPECT_EQ(refusal([&] { CancelAuditStockDocument(session(), id); }), err(stock_text::invoiced));
    db().exec("DELETE FROM KPSUB");
    // The flag on the header blocks the cancel by itself: JZ_RJZ is empty at this point and the
    // invoice row is gone.
    db().exec("UPDATE dbjl SET jzzt = 1 WHERE ID = ?", {id});
    EXPECT_EQ(refusal([&] { CancelAuditStockDocument(session(), id); }), err(stock_text::dayClosed));
    // Each refusal left the document audited with its ledger rows.
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 1);
    EXPECT_EQ(value("SELECT sub_sh FROM dbjlsub WHERE sub_id = ?", {id}).toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM CW_JCJL WHERE fid = ?", {id}).toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM ZW_ZWJL WHERE DJID = ?", {id}).toInt(), 1);
}

// No slip is posted in this test, so the third part of the state stays 0 throughout. The first
// part and SUB_FHSL follow the saved lines, both when slips are saved and when they are deleted.
TEST_F(StockDocumentTest, OrderCompletionFollowsSavedLines) {
    const int customer = unit("K1");
    receive(g, "50", "2", wh);
    int order = 0;
    const int ol = orderLine(customer, "10", &order);
    auto slipFor = [&](int o, int l, const char* qty) {
        Owned<Tdbjlsub> sold = line(g, qty, "9", wh);
        sold->sub_ddid = o;
        sold->sub_ddsubid = l;
        return doc(21, QDate(2026, 3, 5), {sold}, customer);
    };
    // 4 of 10 delivered leaves the order open, and the further 6 complete it.
    const int part = save(slipFor(order, ol, "4"));
    EXPECT_EQ(orderState(order), "0//0");
    EXPECT_EQ(orderLineValue(ol, "SUB_FHSL"), dec("4"));
    const int rest = save(slipFor(order, ol, "6"));
    EXPECT_EQ(orderState(order), "1/正常完成/0");
    EXPECT_EQ(orderLineValue(ol, "SUB_FHSL"), dec("10"));
    // A return re-opens the order; deleting the return closes it again.
    StockBuffer ret = slipFor(order, ol, "2");
    // As type 22 the same line counts as returned, in SUB_THSL, and the delivered 10 stay as they
    // are. The order re-opens because 10 - 2 = 8 is less than the 10 ordered.
    ret.header->DJLX = 22;
    const int back = save(ret);
    EXPECT_EQ(orderState(order), "0//0");
    EXPECT_EQ(orderLineValue(ol, "SUB_THSL"), dec("2"));
    ASSERT_TRUE(DeleteStockDocument(session(), back));
    EXPECT_EQ(orderState(order), "1/正常完成/0");
    ASSERT_TRUE(DeleteStockDocument(session(), rest));
    EXPECT_EQ(orderState(order), "0//0");
    EXPECT_EQ(orderLineValue(ol, "SUB_FHSL"), dec("4"));
    ASSERT_TRUE(DeleteStockDocument(session(), part));
    EXPECT_EQ(orderLineValue(ol, "SUB_FHSL"), Decimal(0));

    int forced = 0;
    const int fl = orderLine(customer, "10", &forced, TXS_DD::forcedText());
    EXPECT_EQ(refusal([&] { save(slipFor(forced, fl, "1")); }), err(order_text::forced));
    // The query window's recompute sets the quantity but leaves a force-completed order alone.
    db().exec("UPDATE XS_DD SET wcbz = '' WHERE ID = ?", {forced});
    const int slip = save(slipFor(forced, fl, "10"));
    db().exec("UPDATE XS_DD SET wcbz = ?, DJZT = 0 WHERE ID = ?", {TXS_DD::forcedText(), forced});
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 0 WHERE AUTOID = ?", {fl});
    {
        Tdbjlsub l(db(), &session().params);
        l.Load(value("SELECT autoid FROM dbjlsub WHERE sub_id = ?", {slip}).toInt());
        Transaction tx(db());
        l.RecomputeOrderStatus();
        tx.commit();
    }
    EXPECT_EQ(orderLineValue(fl, "SUB_FHSL"), dec("10"));
    // With 10 of 10 delivered an ordinary order would turn to "1/正常完成". The forced mark keeps both
    // the flag and the text as they were.
    EXPECT_EQ(orderState(forced), "0/" + TXS_DD::forcedText() + "/0");
    int unapproved = 0;
    const int ul = orderLine(customer, "10", &unapproved);
    db().exec("UPDATE XS_DD SET shzt = 0 WHERE ID = ?", {unapproved});
    EXPECT_EQ(refusal([&] { save(slipFor(unapproved, ul, "1")); }), err("包括了没有审核的订单，不能保存"));
    const int g2 = goods("G2");
    StockBuffer changed = slipFor(order, ol, "1");
    // The order line was made for g. The order itself is open and approved and 1 is within its
    // quantity, so the changed goods is the only reason left to refuse.
    changed.lines[0]->sub_wpid = g2;
    EXPECT_EQ(refusal([&] { save(changed); }), err("商品代号有改动不一致,不能保存!!"));
}

// Parameter 12 decides whether a purchase receipt may exceed its order: 6 against 5 is refused at
// save while it is on and accepted once it is off. The audited quantity then follows the posting
// and returns to 0 on cancel.
TEST_F(StockDocumentTest, OverReceiptAgainstThePurchaseOrder) {
    const int supplier = unit("S1", "G");
    int order = 0;
    const int ol = orderLine(supplier, "5", &order);
    // The helper makes a sales order; type 2 turns it into a purchase order.
    db().exec("UPDATE XS_DD SET djlx = 2 WHERE ID = ?", {order});
    Owned<Tdbjlsub> in = line(g, "6", "3", wh);
    in->sub_ddid = order;
    in->sub_ddsubid = ol;
    EXPECT_EQ(refusal([&] { save(doc(11, QDate(2026, 3, 5), {in}, supplier)); }), err(order_text::overReceipt));
    EXPECT_EQ(orderLineValue(ol, "SUB_FHSL"), Decimal(0));
    param(12, false);
    const int id = save(doc(11, QDate(2026, 3, 5), {in}, supplier), true);
    EXPECT_EQ(orderLineValue(ol, "sub_sjfhsl"), dec("6"));
    CancelAuditStockDocument(session(), id);
    EXPECT_EQ(orderLineValue(ol, "sub_sjfhsl"), Decimal(0));
}

TEST_F(StockDocumentTest, FailuresLeaveNothingBehind) {
    const int customer = unit("K1");
    receive(g, "10", "2", wh);
    int order = 0;
    const int ol = orderLine(customer, "5", &order);
    const QStringList tables{"dbjl", "dbjlsub", "ZW_ZWJL", "CW_JCJL", "XS_DDSUB", "XT_XHJS"};
    auto counts = [&] {
        QStringList out;
        for (const QString& t : tables) out << t + "=" + QString::number(count(t));
        // Row counts miss updates in place, so the delivered quantities and the last numbers drawn
        // are compared by value. A refused document must give back its number along with its rows.
        out << dump("XS_DDSUB", "SUB_FHSL", "AUTOID") << dump("XT_XHJS", "xh_lb, xh_rq, xh_last", "xh_lb, xh_rq");
        return out;
    };
    const QStringList before = counts();
    // A duplicate number: refused after the write, header and lines rolled back.
    StockBuffer first = doc(13, QDate(2026, 3, 5), {line(g, "1", "1", wh)});
    StockBuffer dup = doc(13, QDate(2026, 3, 5), {line(g, "1", "1", wh)});
    dup.header->djbh = value("SELECT djbh FROM dbjl ORDER BY ID LIMIT 1").toString();
    EXPECT_EQ(refusal([&] { save(dup); }), err(Tdbjl::duplicateNumberText()));
    // The order line was raised by the first line before the second failed.
    Owned<Tdbjlsub> sold = line(g, "5", "9", wh);
    sold->sub_ddid = order;
    sold->sub_ddsubid = ol;
    Owned<Tdbjlsub> bad = line(g, "1", "1", wh);
    bad->sub_wpid = 9999;
    // The first line alone would raise the order line to 5 of 5. The unknown goods in the second
    // line must undo that too.
    EXPECT_NE(refusal([&] { save(doc(21, QDate(2026, 3, 5), {sold, bad}, customer)); }), "");
    // Posting fails on the second line's stock after the first line and the journal row.
    EXPECT_EQ(refusal([&] { save(doc(21, QDate(2026, 3, 5), {sold, line(g, "6", "9", wh)}, customer), true); }),
              err(Tdbjlsub::negativeStockText()));
    EXPECT_EQ(counts(), before);
    (void)first;
}

// The sign depends on the kind of unit. For a customer ZJJE adds and JSJE subtracts: 100 + 750 -
// 320 = 530. For a supplier it is the reverse: 40 - 15 = 25.
TEST_F(StockDocumentTest, CustomerAndSupplierBalances) {
    const int customer = unit("K1");
    const int supplier = unit("S1", "G");
    auto entry = [&](int unitKey, int type, int docKey, const char* zj, const char* js) {
        db().exec("INSERT INTO ZW_ZWJL (DWID, DJLX, DJID, ZJJE, JSJE) VALUES (?, ?, ?, ?, ?)",
                  {unitKey, type, docKey, dec(zj).toSql(), dec(js).toSql()});
    };
    entry(customer, 0, 0, "100", "0");
    receive(g, "10", "2", wh);
    StockBuffer slip = doc(21, QDate(2026, 3, 5), {line(g, "1", "750", wh)}, customer);
    const int id = save(slip, true);
    entry(customer, 31, 77, "0", "320"); // a receipt of 300 with a discount of 20
    EXPECT_EQ(UnitBalance(db(), customer), dec("530"));
    // The balance before the slip leaves out the slip's own 750 and also the receipt entered after
    // it, so just the first 100 remains.
    EXPECT_EQ(BalanceBeforeDocument(db(), customer, id), dec("100"));
    entry(supplier, 11, 78, "0", "40");
    entry(supplier, 32, 79, "15", "0");
    EXPECT_EQ(UnitBalance(db(), supplier), dec("25"));
}

// Cases where the plain reading of the rules loses data or gives wrong figures.
TEST_F(StockDocumentTest, PostingKeepsUnrelatedRowsAndUsesTheLinesOwnFigures) {
    const int customer = unit("K1");
    receive(g, "10", "2", wh);
    receive(g, "10", "8", wh2);
    // An invoice line tied to no stock line stays untied when a slip without a source line posts.
    db().exec("INSERT INTO KPSUB (FID, fdhid, fdhsubid) VALUES (1, 0, 0)");
    save(doc(21, QDate(2026, 3, 5), {line(g, "1", "9", wh)}, customer), true);
    EXPECT_EQ(value("SELECT fdhsubid FROM KPSUB").toInt(), 0);

    // A line written without a warehouse is costed in the header's warehouse, not over all.
    StockBuffer fromStore = doc(23, QDate(2026, 3, 6), {line(g, "2", "1")});
    fromStore.header->ckid = wh2;
    const int out = save(fromStore);
    {
        Transaction tx(db());
        // This line is saved directly, not through a document buffer, so it has to bring its
        // document key, direction and type itself. The warehouse is left open on purpose and is
        // filled in from the header.
        Tdbjlsub bare(db(), &session().params);
        bare.CreateNew();
        bare.sub_id = out;
        bare.sub_wpid = g;
        bare.sub_wpsl = dec("1");
        bare.sub_wpdj = dec("1");
        bare.sub_fg = -1;
        bare.sub_djlx = 23;
        bare.Save();
        tx.commit();
        EXPECT_EQ(bare.sub_ckid.get(), wh2);
        // Warehouse wh2 holds 10 at 8, so the cost is 8. An average over both warehouses would mix
        // in the stock at 2 and come out well below.
        EXPECT_EQ(bare.sub_cbj.get(), dec("8"));
    }
    // The total of an other issue is its amount at the cost it is posted at.
    receive(g, "10", "10", wh2, QDate(2026, 3, 5));
    AuditStockDocument(session(), out);
    EXPECT_EQ(lineValue(out, "sub_cbj"), dec("9"));
    // After the second receipt the average in wh2 is (80 + 100) / 20 = 9. The document now has 2 +
    // 1 = 3 pieces, so its total is 27, where the entered prices of 1 would have given 3.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT jsje FROM dbjl WHERE ID = ?", {out})), dec("27"));

    // The last trade price is a purchase or sale price, never an other receipt valued at cost.
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, jhdj) VALUES (1, ?, ?, 0)", {customer, g});
    save(doc(21, QDate(2026, 3, 7), {line(g, "1", "12", wh)}, customer), true);
    receive(g, "1", "99", wh);
    const int sale = save(doc(21, QDate(2026, 3, 8), {line(g, "1", "11", wh)}, customer), true);
    // The receipt at 99 lies between the two sales and leaves no trace in the price. Cancelling
    // the sale at 11 goes back to the sale at 12, not to the receipt.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT jhdj FROM JC_KHWPZL WHERE id = 1")), dec("11"));
    CancelAuditStockDocument(session(), sale);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT jhdj FROM JC_KHWPZL WHERE id = 1")), dec("12"));

    // The prepayment flag survives a re-save.
    StockBuffer prepaid = doc(21, QDate(2026, 3, 9), {line(g, "1", "5", wh)}, customer);
    prepaid.header->yfkxf = true;
    const int p = save(prepaid);
    save(LoadStockDocument(db(), p));
    EXPECT_EQ(value("SELECT yfkxf FROM dbjl WHERE ID = ?", {p}).toInt(), 1);
}

TEST_F(StockDocumentTest, ExistingNegativeStockBlocksNoDraftAndNoReceipt) {
    // Negative stock is allowed just long enough to bring the balance to -3, then forbidden again
    // for the steps under test.
    param(5, true);
    issue(g, "3", wh);
    param(5, false);
    // Drafts and their deletion do not move stock; a receipt only raises it.
    const int draft = save(doc(23, QDate(2026, 3, 2), {line(g, "1", "1", wh)}));
    ASSERT_TRUE(DeleteStockDocument(session(), draft));
    // The balance is still negative after this receipt, -3 + 1 = -2, and the receipt is accepted
    // all the same. A check that looked only at the sign of the result would block the very
    // receipts that repair the stock.
    receive(g, "1", "2", wh);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("-2"));
}

TEST_F(StockDocumentTest, AnOrderLineWithoutReturnedQuantityCountsAsOpenUntilDelivered) {
    const int customer = unit("K1");
    receive(g, "10", "2", wh);
    int order = 0;
    const int a = orderLine(customer, "3", &order);
    db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL) VALUES (?, ?, 1)", {order, g});
    const int b = value("SELECT max(AUTOID) FROM XS_DDSUB").toInt();
    // In SQL, arithmetic with NULL gives NULL, and a comparison with NULL is not true. A search
    // for open lines that took the returned quantity as it stands would miss line b and close the
    // order too early.
    db().exec("UPDATE XS_DDSUB SET SUB_THSL = NULL WHERE SUB_FID = ?", {order});
    auto deliver = [&](int lineKey, const char* qty) {
        Owned<Tdbjlsub> sold = line(g, qty, "9", wh);
        sold->sub_ddid = order;
        sold->sub_ddsubid = lineKey;
        save(doc(21, QDate(2026, 3, 5), {sold}, customer));
    };
    deliver(a, "3");
    EXPECT_EQ(orderState(order), "0//0"); // line b is still open
    deliver(b, "1");
    EXPECT_EQ(orderState(order), "1/正常完成/0");
}

TEST_F(StockDocumentTest, PostedOrderQuantitiesFollowAuditedLinesOnly) {
    const int customer = unit("K1");
    const int supplier = unit("S1", "G");
    receive(g, "50", "2", wh);
    int order = 0;
    const int ol = orderLine(customer, "5", &order);
    Owned<Tdbjlsub> sold = line(g, "5", "9", wh);
    sold->sub_ddid = order;
    sold->sub_ddsubid = ol;
    const int slip = save(doc(21, QDate(2026, 3, 5), {sold}, customer), true);
    EXPECT_EQ(orderState(order), "1/正常完成/1");
    // The return is tied to the same order line as the sale. Saved lines then give 5 - 2 = 3 of 5,
    // while audited lines still give 5 until the return is posted as well.
    StockBuffer ret = doc(22, QDate(2026, 3, 6), {sold}, customer);
    ret.lines[0]->sub_wpsl = dec("2");
    const int back = save(ret);
    // Saved only: the order re-opens by saved lines, stays actually complete by audited ones.
    EXPECT_EQ(orderState(order), "0//1");
    EXPECT_EQ(orderLineValue(ol, "sub_sjthsl"), Decimal(0));
    AuditStockDocument(session(), back);
    EXPECT_EQ(orderLineValue(ol, "sub_sjthsl"), dec("2"));
    EXPECT_EQ(orderState(order), "0//0");
    CancelAuditStockDocument(session(), back);
    EXPECT_EQ(orderState(order), "0//1");
    CancelAuditStockDocument(session(), slip);
    EXPECT_EQ(orderLineValue(ol, "sub_sjfhsl"), Decimal(0));

    // A purchase receipt bought for a sales order line raises its purchased quantity when posted.
    Owned<Tdbjlsub> bought = line(g, "3", "4", wh);
    // This link is separate from sub_ddid and sub_ddsubid: the receipt is bought for the sales
    // order line and does not deliver it. It feeds sub_cgrksl, which moves with the audit and its
    // cancel and not with the save.
    bought->sub_xsddsubid = ol;
    const int in = save(doc(11, QDate(2026, 3, 7), {bought}, supplier));
    EXPECT_EQ(orderLineValue(ol, "sub_cgrksl"), Decimal(0));
    AuditStockDocument(session(), in);
    EXPECT_EQ(orderLineValue(ol, "sub_cgrksl"), dec("3"));
    CancelAuditStockDocument(session(), in);
    EXPECT_EQ(orderLineValue(ol, "sub_cgrksl"), Decimal(0));
}

} // namespace
} // namespace qmx

