// Loss and overage reports: prices taken from the goods' cost price or kept, the empty-report
// messages, and a zero cost price refusing the whole report.
#include "stock/dbjlsub.h"
#include "stock/lossoverage.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::dec;
using test::err;
using test::refusal;

// Saves reports through the document flow and reads the rows back by SQL, so the checks see what
// was stored and not the buffer passed in.
class LossOverageTest : public test::StockTest {
protected:
    // doc() gives each call a new document number and sets wh as the header's warehouse. Unless
    // post is set, the report is saved with sh = 0.
    int saveReport(int type, const QList<Owned<Tdbjlsub>>& lines, bool post = false) {
        return SaveLossOverageDocument(session(), doc(type, QDate(2026, 3, 5), lines), post);
    }
    // "sign|warehouse|quantity|price|amount|reference price" of the report's line of a goods item.
    QString lineOf(int id, int goodsKey) {
        // Only the first matching row is read, so a test should put a goods item on a report once.
        QSqlQuery q = db().query("SELECT sub_fg, sub_ckid, sub_wpsl, sub_wpdj, sub_wpje, sub_ckdj FROM dbjlsub "
                                 "WHERE sub_id = ? AND sub_wpid = ?", {id, goodsKey});
        if (!q.next()) return "none";
        return QStringList{q.value(0).toString(), q.value(1).toString(), Decimal::fromVariant(q.value(2)).toPlain(),
                           Decimal::fromVariant(q.value(3)).toPlain(), Decimal::fromVariant(q.value(4)).toPlain(),
                           Decimal::fromVariant(q.value(5)).toPlain()}
            .join('|');
    }
};

// The loss of 2 A given at 7 is stored at cost 2.5, amount 5; the overage keeps 7, amount 14. The
// last field is the cost price in both cases.
TEST_F(LossOverageTest, LossTakesTheCostPriceAndOverageKeepsTheGivenPrice) {
    const int a = goods("A", "2.5");
    const int b = goods("B", "4");
    struct Case {
        const char* name;
        int type;
        QString header, lineA, lineB;
    } cases[] = {
        {"loss", 61, "报损单", "-1|%1|2|2.5|5|2.5", "-1|%1|3|4|12|4"},
        {"overage", 62, "报溢单", "1|%1|2|7|14|2.5", "1|%1|3|1.5|4.5|4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The given warehouse and amount of a line are not kept: the header's and price x quantity.
        Owned<Tdbjlsub> la = line(a, "2", "7", wh2);
        // 99 matches neither 2 x 2.5 nor 2 x 7, so a kept amount would show in lineOf.
        la->sub_wpje = dec("99");
        // The line of b names no warehouse (0) and must get the header's as well.
        const int id = saveReport(c.type, {la, line(b, "3", "1.5")});
        EXPECT_EQ(value("SELECT djmc FROM dbjl WHERE ID = ?", {id}).toString(), c.header);
        EXPECT_EQ(lineOf(id, a), c.lineA.arg(wh));
        EXPECT_EQ(lineOf(id, b), c.lineB.arg(wh));
        EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 0);
    }
}

TEST_F(LossOverageTest, PostedReportsMoveStock) {
    const int a = goods("A", "3");
    receive(a, "10", "3", wh);
    // Price 0 does no harm on a loss, since the cost price 3 replaces it. Stock goes 10 - 4 = 6,
    // then the overage makes it 7.
    const int loss = saveReport(61, {line(a, "4", "0")}, true);
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {loss}).toInt(), 1);
    EXPECT_EQ(StockOnHand(db(), wh, a), dec("6"));
    saveReport(62, {line(a, "1", "3")}, true);
    EXPECT_EQ(StockOnHand(db(), wh, a), dec("7"));
}

TEST_F(LossOverageTest, EmptyReportsAndZeroCostAreRefusedAsAWhole) {
    // The zero price refusals below need parameter 6 off; with it on, the last save goes through.
    param(6, false);
    const int a = goods("A", "3");
    const int free = goods("F", "0");
    struct Case {
        const char* name;
        int type;
        // A line with goods key 0 counts as no line. In the zero price cases the line of a is
        // valid, so it shows that one bad line stops the whole report.
        QList<Owned<Tdbjlsub>> lines;
        QString error;
    } cases[] = {
        {"loss without lines", 61, {line(0, "1", "1")}, "没有明细记录不能保存 "},
        {"overage without lines", 62, {}, "明细记录为空不能保存 "},
        {"loss of a goods item without cost", 61, {line(a, "1", "1"), line(free, "1", "5")}, Tdbjlsub::zeroPriceText()},
        {"overage at price 0", 62, {line(a, "1", "1"), line(free, "1", "0")}, Tdbjlsub::zeroPriceText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal([&] { saveReport(c.type, c.lines); }), err(c.error));
        // Holds only while nothing is saved before the loop.
        EXPECT_EQ(count("dbjl") + count("dbjlsub"), 0);
    }
    param(6, true);
    const int id = saveReport(61, {line(free, "1", "5")});
    // The cost 0 still replaces the given 5, so price and amount are both 0.
    EXPECT_EQ(lineOf(id, free), QString("-1|%1|1|0|0|0").arg(wh));
}

} // namespace
} // namespace qmx
