// Stocktake: the snapshot of audited stock per date, warehouse and goods; counted quantities;
// the adjustment reports made once from the stored rows, rolled back as a whole on a refusal.
#include "stock/dbjlsub.h"
#include "stock/stocktake.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Runs stocktakes through their whole course: GenerateStocktake stores a row in CK_PDDA for each
// warehouse and goods item of a date, SetStocktakeCount enters what was counted, AdjustStocktake
// turns the differences of one warehouse into a loss and an overage report, and auditing those
// moves the stock. The order matters, since adjusting needs stored rows and closes them to further
// counts. The helpers write stocktake rows and report lines as short texts, so that a test
// compares whole lists, and rowKey finds the row whose count is to be set.
class StocktakeTest : public test::StockTest {
protected:
    // "warehouse|goods|book|counted|difference|note" of every row of the date.
    QStringList rows(const QDate& date) {
        QStringList out;
        // The order by warehouse and goods key is part of what the tests compare. An empty note
        // reads as '' whether it is null or not, which matches the default of row.
        QSqlQuery q = db().query("SELECT ckid, wpid, kcsl, pdsl, cl, coalesce(bz, '') FROM CK_PDDA WHERE djrq = ? "
                                 "ORDER BY ckid, wpid", {DateParam(date)});
        while (q.next())
            out << QString("%1|%2|%3|%4|%5|%6").arg(q.value(0).toInt()).arg(q.value(1).toInt())
                       .arg(Decimal::fromVariant(q.value(2)).toPlain(), Decimal::fromVariant(q.value(3)).toPlain(),
                            Decimal::fromVariant(q.value(4)).toPlain(), q.value(5).toString());
        return out;
    }
    QString row(int warehouse, int goodsKey, const char* book, const char* counted, const char* diff, const QString& note = "") {
        // Must keep the same fields and separators as rows, because the two texts are compared
        // directly. The numbers are given as plain text, so "7" and "7.0" would differ.
        return QString("%1|%2|%3|%4|%5|%6").arg(warehouse).arg(goodsKey).arg(book, counted, diff, note);
    }
    int rowKey(const QDate& date, int warehouse, int goodsKey) {
        return value("SELECT autoid FROM CK_PDDA WHERE djrq = ? AND ckid = ? AND wpid = ?",
                     {DateParam(date), warehouse, goodsKey}).toInt();
    }
    // This overload would hide the fixture's count(table), which the tests use to count documents;
    // the using declaration after it keeps both callable.
    void count(const QDate& date, int warehouse, int goodsKey, const char* qty) {
        SetStocktakeCount(session(), rowKey(date, warehouse, goodsKey), dec(qty));
    }
    using test::StockTest::count;
    // "goods|quantity|price|amount" of each line of a report.
    QStringList reportLines(int id) {
        QStringList out;
        QSqlQuery q = db().query("SELECT sub_wpid, sub_wpsl, sub_wpdj, sub_wpje FROM dbjlsub WHERE sub_id = ? ORDER BY sub_wpid", {id});
        while (q.next())
            out << QString("%1|%2|%3|%4").arg(q.value(0).toInt()).arg(Decimal::fromVariant(q.value(1)).toPlain(),
                                                 Decimal::fromVariant(q.value(2)).toPlain(), Decimal::fromVariant(q.value(3)).toPlain());
        return out;
    }
    const QDate d1{2026, 3, 5};
    const QDate d2{2026, 3, 20};
};

TEST_F(StocktakeTest, SnapshotOfAuditedStockWithZeroRowsOnEveryDate) {
    const int idle = goods("IDLE");
    receive(g, "10", "2", wh, QDate(2026, 3, 1));
    issue(g, "3", wh, QDate(2026, 3, 2));
    save(doc(13, QDate(2026, 3, 1), {line(g, "5", "2", wh2)}));   // not audited: no stock
    receive(g, "10", "2", wh, QDate(2026, 3, 10));                // after the first date

    ASSERT_TRUE(GenerateStocktake(session(), d1));
    // Book stock is 10 - 3 = 7, and the counted quantity starts out equal to it, so an uncounted
    // row has no difference. Goods without stock get a row in both warehouses too.
    const QStringList first{row(wh, g, "7", "7", "0"), row(wh, idle, "0", "0", "0"),
                            row(wh2, g, "0", "0", "0"), row(wh2, idle, "0", "0", "0")};
    EXPECT_EQ(rows(d1), first);
    // A second run of the date adds nothing.
    EXPECT_FALSE(GenerateStocktake(session(), d1));
    EXPECT_EQ(rows(d1), first);
    // A later date gets its own full set of rows, goods without movements included.
    ASSERT_TRUE(GenerateStocktake(session(), d2));
    // The receipt of 10 March now counts: 7 + 10 = 17. The draft of 5 in the second warehouse
    // still does not.
    EXPECT_EQ(rows(d2), (QStringList{row(wh, g, "17", "17", "0"), row(wh, idle, "0", "0", "0"),
                                     row(wh2, g, "0", "0", "0"), row(wh2, idle, "0", "0", "0")}));
    EXPECT_EQ(rows(d1), first);

    // Returns the number of rows removed, two warehouses times two goods, and leaves the other
    // date alone.
    EXPECT_EQ(DeleteStocktake(session(), d1), 4);
    EXPECT_TRUE(rows(d1).isEmpty());
    EXPECT_EQ(rows(d2).size(), 4);
}

TEST_F(StocktakeTest, AdjustmentReportsComeOnceFromTheStoredRowsOfTheWarehouse) {
    const int a = goods("A", "2");
    const int b = goods("B", "3");
    receive(a, "10", "2", wh);
    receive(b, "5", "3", wh);
    receive(a, "4", "2", wh2);
    ASSERT_TRUE(GenerateStocktake(session(), d1));
    count(d1, wh, a, "7");
    count(d1, wh, b, "8");
    count(d1, wh2, a, "6");
    EXPECT_EQ(refusal([&] { count(d1, wh, a, "-1"); }), err("盘点数量不能为负数"));
    // The refused -1 left the earlier count in place: 7 counted against 10 gives -3.
    EXPECT_EQ(rows(d1).filter(QString("%1|%2|").arg(wh).arg(a)), QStringList{row(wh, a, "10", "7", "-3")});

    const StocktakeAdjustment r = AdjustStocktake(session(), d1, wh);
    ASSERT_GT(r.lossId, 0);
    ASSERT_GT(r.overageId, 0);
    // Both reports carry positive quantities; the kind of report says which way the stock goes.
    // Here 3 missing at cost 2 make 6, and below 3 too many at cost 3 make 9.
    EXPECT_EQ(reportLines(r.lossId), QStringList{QString("%1|3|2|6").arg(a)});
    EXPECT_EQ(reportLines(r.overageId), QStringList{QString("%1|3|3|9").arg(b)});
    for (int id : {r.lossId, r.overageId}) {
        // The reports are left unaudited, so the stock does not change until they are audited at
        // the end of the test.
        EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 0);
        EXPECT_EQ(value("SELECT ckid FROM dbjl WHERE ID = ?", {id}).toInt(), wh);
    }
    EXPECT_TRUE(value("SELECT djbh FROM dbjl WHERE ID = ?", {r.lossId}).toString().startsWith("PSD"));
    EXPECT_TRUE(value("SELECT djbh FROM dbjl WHERE ID = ?", {r.overageId}).toString().startsWith("PYD"));
    // Only the warehouse's rows are marked; marked rows keep their count.
    const QString note = stocktake_text::adjustedNote;
    EXPECT_EQ(rows(d1).filter("|" + note).size(), 3); // a, b and the goods G1 of the fixture
    EXPECT_EQ(rows(d1).filter(QString("%1|%2|").arg(wh2).arg(a)), QStringList{row(wh2, a, "4", "6", "2")});
    // A count changed after the adjustment would no longer agree with the report made from it.
    EXPECT_EQ(refusal([&] { count(d1, wh, a, "9"); }), err(stocktake_text::rowAdjusted));

    // A second run adds nothing; the other warehouse is still open.
    const int documents = count("dbjl");
    // The two refusals differ: this warehouse has been adjusted already, while the date d2 below
    // has no stocktake at all.
    EXPECT_EQ(refusal([&] { AdjustStocktake(session(), d1, wh); }), err(stocktake_text::alreadyAdjusted));
    EXPECT_EQ(count("dbjl"), documents);
    EXPECT_EQ(refusal([&] { AdjustStocktake(session(), d2, wh); }), err(stocktake_text::none));
    const StocktakeAdjustment other = AdjustStocktake(session(), d1, wh2);
    // An id of 0 means that no report of that kind was needed. The only difference here is 6 - 4 =
    // 2 too many.
    EXPECT_EQ(other.lossId, 0);
    EXPECT_EQ(reportLines(other.overageId), QStringList{QString("%1|2|2|4").arg(a)});

    // Audited, the reports bring the stock to the counted quantities.
    for (int id : {r.lossId, r.overageId, other.overageId}) AuditStockDocument(session(), id);
    // 10 - 3 = 7, 5 + 3 = 8 and 4 + 2 = 6, the quantities counted above.
    EXPECT_EQ(StockOnHand(db(), wh, a), dec("7"));
    EXPECT_EQ(StockOnHand(db(), wh, b), dec("8"));
    EXPECT_EQ(StockOnHand(db(), wh2, a), dec("6"));
}

TEST_F(StocktakeTest, CountsEqualToBookStockMakeNoReportButMarkTheRows) {
    receive(g, "2", "1", wh);
    ASSERT_TRUE(GenerateStocktake(session(), d1));
    const int documents = count("dbjl");
    const StocktakeAdjustment r = AdjustStocktake(session(), d1, wh);
    // Both ids are 0, as there is nothing to correct, but the rows are still marked as done.
    EXPECT_EQ(r.lossId + r.overageId, 0);
    EXPECT_EQ(count("dbjl"), documents);
    EXPECT_EQ(rows(d1).filter("|" + stocktake_text::adjustedNote), QStringList{row(wh, g, "2", "2", "0", stocktake_text::adjustedNote)});
}

TEST_F(StocktakeTest, AGoodsItemWithoutCostRollsBackBothReports) {
    param(6, false);
    const int a = goods("A", "2");
    // The cost on the goods record is 0 although the goods are received at 1 below. The adjustment
    // takes its price from the record, so that receipt does not help.
    const int free = goods("F", "0");
    receive(a, "5", "2", wh);
    receive(free, "5", "1", wh);
    ASSERT_TRUE(GenerateStocktake(session(), d1));
    count(d1, wh, a, "4");
    count(d1, wh, free, "6");
    const QStringList before = rows(d1);
    const int documents = count("dbjl");
    // The loss of a could be written on its own, but the overage of the item without cost refuses
    // the whole run. No document may remain and no row may be marked.
    EXPECT_EQ(refusal([&] { AdjustStocktake(session(), d1, wh); }), err(Tdbjlsub::zeroPriceText()));
    EXPECT_EQ(count("dbjl"), documents);
    EXPECT_EQ(rows(d1), before);

    db().exec("UPDATE JC_WPINFO SET WP_CBJG = 1 WHERE ID = ?", {free});
    // Works on the same stocktake because the refused run left its rows open. The new cost of 1 is
    // the price of the overage line.
    const StocktakeAdjustment r = AdjustStocktake(session(), d1, wh);
    EXPECT_EQ(reportLines(r.lossId), QStringList{QString("%1|1|2|2").arg(a)});
    EXPECT_EQ(reportLines(r.overageId), QStringList{QString("%1|1|1|1").arg(free)});
}

} // namespace
} // namespace qmx
