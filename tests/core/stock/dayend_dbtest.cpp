// Day-end closing: the refusals that leave nothing behind, what a closed date blocks until it
// is reopened, the re-pricing of the date's purchase receipts (by audit date, never to nothing)
// with the kept stock balance, and the gross-profit figures by goods and category.
#include "stock/dayend.h"
#include "stock/jz_rjz.h"
#include "platform/transaction.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

class DayEndTest : public test::StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        supplier = unit("S1", "G");
        today = TKORTOOL(db()).ServerDate();
    }
    int close(const QDate& d) { return CloseDay(session(), d); }
    void reopen(int id) { ReopenDay(session(), id); }
    // A posted purchase receipt of one line.
    int purchase(int goodsKey, const char* qty, const char* price, const QDate& date) {
        return save(doc(11, date, {line(goodsKey, qty, price, wh)}, supplier), true);
    }
    // Moves the audit date of a document's lines, as if it had been audited on that day.
    void auditedOn(int docKey, const QDate& d) {
        db().exec("UPDATE dbjlsub SET sub_shrq = ? WHERE sub_id = ?", {d.toString(Qt::ISODate), docKey});
    }
    int closedMark(int docKey) { return value("SELECT jzzt FROM dbjl WHERE ID = ?", {docKey}).toInt(); }
    void expectBalancesClean() {
        const auto diff = CheckStockBalances(db());
        EXPECT_TRUE(diff.isEmpty()) << "goods " << (diff.isEmpty() ? 0 : diff.first().goods) << " differs";
    }

    int supplier = 0;
    QDate today;
};

TEST_F(DayEndTest, RefusedClosingsLeaveNothingAndAnEmptyDateCloses) {
    const QDate d(2026, 3, 10);
    const int posted = receive(g, "5", "2", wh, d);
    const int draft = save(doc(13, d, {line(g, "1", "2", wh)}));
    const QStringList linesBefore = dump("dbjlsub", "autoid, sub_cbj", "autoid");

    EXPECT_EQ(refusal([&] { close(d); }), err(dayend_text::unaudited));
    EXPECT_EQ(count("JZ_RJZ"), 0);
    EXPECT_EQ(closedMark(posted), 0);
    EXPECT_EQ(dump("dbjlsub", "autoid, sub_cbj", "autoid"), linesBefore);

    AuditStockDocument(session(), draft);
    const int id = close(d);
    EXPECT_EQ(closedMark(posted) + closedMark(draft), 2);
    EXPECT_EQ(refusal([&] { close(d); }), err(TJZ_RJZ::alreadyClosedText()));
    EXPECT_EQ(count("JZ_RJZ"), 1);

    // The unique date holds even for a row written past the check.
    TJZ_RJZ twin(db());
    twin.CreateNew();
    twin.djrq = d;
    EXPECT_EQ(refusal([&] { Transaction tx(db()); twin.Save(); tx.commit(); }), err(TJZ_RJZ::alreadyClosedText()));

    // A date without documents closes; year and month follow the date.
    const int empty = close(QDate(2026, 4, 2));
    EXPECT_EQ(dump("JZ_RJZ", "ID, yf, mf, djzt", "ID"),
              (QStringList{QString("%1|2026|3|已审").arg(id), QString("%1|2026|4|已审").arg(empty)}));

    reopen(id);
    EXPECT_EQ(closedMark(posted) + closedMark(draft), 0);
    EXPECT_EQ(refusal([&] { reopen(id); }), err("此记录已经不存在"));
    db().exec("UPDATE JZ_RJZ SET djzt = '未审' WHERE ID = ?", {empty});
    EXPECT_EQ(refusal([&] { reopen(empty); }), err(dayend_text::alreadyOpen));
    EXPECT_EQ(count("JZ_RJZ"), 1);
    // Reopened, the date closes again.
    close(d);
    EXPECT_EQ(count("JZ_RJZ"), 2);
}

TEST_F(DayEndTest, ClosedDateBlocksAuditAndCancelAuditUntilReopened) {
    const QDate d(2026, 3, 10);
    const int posted = receive(g, "5", "2", wh, d);
    const int id = close(d);
    const int late = save(doc(23, d, {line(g, "1", "1", wh)})); // saved after the closing

    EXPECT_EQ(refusal([&] { CancelAuditStockDocument(session(), posted); }), err(stock_text::dayClosed));
    EXPECT_EQ(refusal([&] { AuditStockDocument(session(), late); }), err(stock_text::dayClosedAudit));
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {posted}).toInt(), 1);
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {late}).toInt(), 0);

    reopen(id);
    CancelAuditStockDocument(session(), posted);
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {posted}).toInt(), 0);
    AuditStockDocument(session(), posted);
    AuditStockDocument(session(), late);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("4"));
    expectBalancesClean();
}

// Goods g: a purchase audited two days back at 7, one audited three days back at 3 (the newer
// line), and the receipt of yesterday at 5 audited only today. Goods g2: its only purchase is
// yesterday's, audited today. An other receipt of yesterday is no purchase.
TEST_F(DayEndTest, ClosingRepricesByAuditDateKeepsCostsItCannotPriceAndReopeningRestores) {
    const QDate yesterday = today.addDays(-1);
    const int g2 = goods("G2");
    const int older = purchase(g, "1", "7", today.addDays(-5));
    auditedOn(older, today.addDays(-2));
    const int newerLine = purchase(g, "1", "3", today.addDays(-5));
    auditedOn(newerLine, today.addDays(-3));
    const int receipt = purchase(g, "10", "5", yesterday);
    const int only = purchase(g2, "4", "4", yesterday);
    const int other = receive(g, "2", "50", wh, yesterday);
    issue(g, "3", wh, yesterday);
    const Decimal valueBefore = StockValue(db(), wh, g);

    const int id = close(yesterday);
    EXPECT_EQ(lineValue(receipt, "sub_cbj"), dec("7"));
    EXPECT_EQ(lineValue(only, "sub_cbj"), dec("4"));   // nothing audited by then: not 0
    EXPECT_EQ(lineValue(other, "sub_cbj"), dec("50"));
    EXPECT_EQ(lineValue(newerLine, "sub_cbj"), dec("3")); // other dates stay as they are
    EXPECT_EQ(StockValue(db(), wh, g), valueBefore + dec("20")); // 10 × (7 − 5)
    expectBalancesClean();

    reopen(id);
    EXPECT_EQ(lineValue(receipt, "sub_cbj"), dec("5"));
    EXPECT_EQ(lineValue(only, "sub_cbj"), dec("4"));
    EXPECT_EQ(StockValue(db(), wh, g), valueBefore);
    EXPECT_EQ(count("JZ_RJZCB"), 0);
    expectBalancesClean();

}

TEST_F(DayEndTest, TodaysReceiptsTakeTheNewestLineOfTheDay) {
    const int first = purchase(g, "2", "6", today);
    const int second = purchase(g, "2", "9", today);
    const int id = close(today);
    EXPECT_EQ(lineValue(first, "sub_cbj"), dec("9"));
    EXPECT_EQ(lineValue(second, "sub_cbj"), dec("9"));
    expectBalancesClean();
    reopen(id);
    EXPECT_EQ(lineValue(first, "sub_cbj"), dec("6"));
    expectBalancesClean();
}

// Category 甲 holds A (cost 2) and B (cost 3), category 乙 holds X. Within 3/5..3/6: A sold 2 and
// 3 at 10 and 1 returned, B sold 1 at 20 with 25% tax; X sold only in April.
TEST_F(DayEndTest, GrossProfitSumsCostAmountsByGoodsWithCategorySubtotals) {
    auto category = [&](const QString& name) {
        GoodsValues v;
        v.WP_NO = name;
        v.WP_MC = name;
        v.WP_JLDW = "类";
        const int id = addGoods(db(), v);
        return value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {id}).toString();
    };
    auto item = [&](const QString& no, const QString& parent) {
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = no;
        v.WP_JLDW = "个";
        v.WP_SJBM = parent;
        return addGoods(db(), v);
    };
    const QString c1 = category("甲"), c2 = category("乙");
    const int a = item("A", c1), b = item("B", c1), x = item("X", c2);
    receive(a, "10", "2", wh);
    receive(b, "10", "3", wh);
    receive(x, "10", "1", wh);
    const int customer = unit("K1");
    Owned<Tdbjlsub> taxed = line(b, "1", "20", wh);
    taxed->sub_sl = dec("25");
    save(doc(21, QDate(2026, 3, 5), {line(a, "2", "10", wh), taxed}, customer), true);
    save(doc(21, QDate(2026, 3, 6), {line(a, "3", "10", wh)}, customer), true);
    save(doc(22, QDate(2026, 3, 5), {line(a, "1", "10", wh)}, customer), true);
    save(doc(21, QDate(2026, 4, 1), {line(x, "1", "5", wh)}, customer), true);
    save(doc(21, QDate(2026, 3, 5), {line(a, "1", "10", wh)}, customer)); // not audited

    auto rows = [&](const QDate& from, const QDate& to) {
        const ListQuery q = GrossProfitQuery(from, to);
        QStringList out;
        QSqlQuery r = db().query(q.sql, q.params);
        while (r.next()) {
            QStringList cells{r.value("xh").toString(), r.value("wp_sjmc").toString(), r.value("wp_no").toString()};
            for (const char* f : {"je", "se", "cbj", "ml"}) cells << Decimal::fromVariant(r.value(f)).rounded(2).toPlain();
            out << cells.join('|');
        }
        return out;
    };
    EXPECT_EQ(rows(QDate(2026, 3, 5), QDate(2026, 3, 6)), (QStringList{
        "0|甲|A|40|0|8|32",   // 20 + 30 − 10; cost 2 × (2 + 3 − 1)
        "0|甲|B|20|4|3|13",
        "1|甲|合计|60|4|11|45",
    }));
    EXPECT_EQ(rows(QDate(2026, 3, 6), QDate(2026, 4, 30)), (QStringList{
        "0|乙|X|5|0|1|4",
        "1|乙|合计|5|0|1|4",
        "0|甲|A|30|0|6|24",
        "1|甲|合计|30|0|6|24",
    }));
    EXPECT_TRUE(rows(QDate(2026, 5, 1), QDate(2026, 5, 31)).isEmpty());
}

} // namespace
} // namespace qmx
