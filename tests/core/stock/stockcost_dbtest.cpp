// Stock and costing: stock on hand per warehouse and overall, the moving average with its
// sequence limit and fallback, the posting sequence within a date, last purchase price, set
// cost, available stock with planned movements and the planned-stock clean-up.
#include "platform/transaction.h"
#include "stock/jc_xnkcs.h"
#include "stock/dbjlsub.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::dec;

class StockCostTest : public test::StockTest {};

TEST_F(StockCostTest, MovingAverageOverReceiptsAndAfterEverythingIsIssued) {
    param(5, true); // the last issue below goes negative
    receive(g, "10", "2", wh);
    receive(g, "10", "4", wh);
    const int first = issue(g, "5", wh);
    EXPECT_EQ(lineValue(first, "sub_cbj"), dec("3"));
    // An other issue is valued at its cost.
    EXPECT_EQ(lineValue(first, "sub_wpdj"), dec("3"));
    EXPECT_EQ(lineValue(first, "sub_wpje"), dec("15"));
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("15"));
    EXPECT_EQ(StockValue(db(), wh, g), dec("45"));

    // Another warehouse without any line: no cost at all.
    EXPECT_EQ(GoodsCostAt(db(), cost_method::movingAverage, g, wh2, QDate(2026, 3, 5)), Decimal(0));
    receive(g, "1", "7", wh2);
    EXPECT_EQ(StockOnHand(db(), 0, g), dec("16"));
    EXPECT_EQ(StockOnHand(db(), -1, g), dec("16"));
    const int idle = goods("G2");
    const QHash<int, Decimal> all = StockByGoods(db(), 0);
    EXPECT_EQ(all.value(g), dec("16"));
    EXPECT_FALSE(all.contains(idle));
    EXPECT_EQ(StockByGoods(db(), wh2).value(g), dec("1"));

    // Issuing everything, then once more: the cost of the latest line before it (the last
    // issue at 3), not 0.
    issue(g, "15", wh);
    EXPECT_EQ(StockOnHand(db(), wh, g), Decimal(0));
    const int after = issue(g, "2", wh);
    EXPECT_EQ(lineValue(after, "sub_cbj"), dec("3"));
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("-2"));
}

TEST_F(StockCostTest, MovingAverageDividesTheExactValue) {
    // Kept value 0.030009 over 0.03: rounding the value to four places first gave 1.
    receive(g, "0.03", "1.0003", wh);
    EXPECT_EQ(GoodsCostAt(db(), cost_method::movingAverage, g, wh, QDate(2026, 3, 2)), dec("1.0003"));
    const int first = issue(g, "0.01", wh);
    EXPECT_EQ(lineValue(first, "sub_cbj"), dec("1.0003"));
    const int second = issue(g, "0.01", wh);
    EXPECT_EQ(lineValue(second, "sub_cbj"), dec("1.0003"));
    // 0.00006671 / 0.0002 = 0.33355, rounded once, half away from zero (0.5 from a rounded value).
    const int other = goods("G2");
    receive(other, "0.0001", "0.667", wh);
    receive(other, "0.0001", "0.0001", wh);
    EXPECT_EQ(lineValue(issue(other, "0.0001", wh), "sub_cbj"), dec("0.3336"));
}

TEST_F(StockCostTest, ReceiptsOfADateComeBeforeItsIssues) {
    const QDate d(2026, 4, 9);
    receive(g, "10", "2", wh, QDate(2026, 4, 1));
    // Saved first, the issue still gets the issue range of its date.
    const int out = save(doc(23, d, {line(g, "4", "1", wh)}));
    const int in1 = save(doc(13, d, {line(g, "10", "5", wh)}));
    const int in2 = save(doc(13, d, {line(g, "10", "8", wh)}));
    auto seq = [&](int key) { return value("SELECT sub_blxh FROM dbjlsub WHERE sub_id = ?", {key}).toLongLong(); };
    EXPECT_EQ(seq(out), 202604092000001LL);
    EXPECT_EQ(seq(in1), 202604091000001LL);
    EXPECT_EQ(seq(in2), 202604091000002LL);

    // Posted after the receipts, the issue's average takes in both: (20 + 50 + 80) / 30 = 5.
    AuditStockDocument(session(), in1);
    AuditStockDocument(session(), in2);
    AuditStockDocument(session(), out);
    EXPECT_EQ(lineValue(out, "sub_cbj"), dec("5"));
    // Posting took new numbers, each behind the lines of its date and direction.
    EXPECT_EQ(seq(in1), 202604091000003LL);
    EXPECT_EQ(seq(out), 202604092000002LL);

    // A receipt of an earlier date posted now still counts before the issue: the sequence
    // limit is by date first.
    receive(g, "30", "1", wh, QDate(2026, 4, 8));
    EXPECT_EQ(UnitCost(db(), cost_method::movingAverage, wh, g, seq(out), d), dec("3"));
}

TEST_F(StockCostTest, ADocumentsLinesTakeConsecutiveNumbersInLineOrder) {
    const QDate d(2026, 4, 9);
    const int in1 = save(doc(13, d, {line(g, "1", "5", wh), line(g, "2", "5", wh), line(g, "3", "5", wh)}));
    auto seqs = [&](int key) {
        QList<qint64> out;
        QSqlQuery q = db().query("SELECT sub_blxh FROM dbjlsub WHERE sub_id = ? ORDER BY autoid", {key});
        while (q.next()) out << q.value(0).toLongLong();
        return out;
    };
    EXPECT_EQ(seqs(in1), (QList<qint64>{202604091000001LL, 202604091000002LL, 202604091000003LL}));
    AuditStockDocument(session(), in1);
    EXPECT_EQ(seqs(in1), (QList<qint64>{202604091000004LL, 202604091000005LL, 202604091000006LL}));
    const int in2 = save(doc(13, d, {line(g, "1", "5", wh)}));
    EXPECT_EQ(seqs(in2), QList<qint64>{202604091000007LL});

    // Saved and posted at once, a line is written once with its posted values: it draws one
    // number, takes the cost of that moment, and its movement reaches the balance and the month.
    const int both = save(doc(23, d, {line(g, "1", "1", wh), line(g, "2", "1", wh)}), true);
    EXPECT_EQ(seqs(both), (QList<qint64>{202604092000001LL, 202604092000002LL}));
    EXPECT_EQ(lineValue(both, "sub_cbj"), dec("5"));
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub WHERE sub_id = ? AND sub_sh = 1 AND sub_shrq IS NOT NULL", {both}).toInt(), 2);
    EXPECT_EQ(StockOnHand(db(), wh, g), dec("3"));
    EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
    const int next = save(doc(23, d, {line(g, "1", "1", wh)}), true);
    EXPECT_EQ(seqs(next), QList<qint64>{202604092000003LL});
}

TEST_F(StockCostTest, LinesOfOneGoodsInOneDocumentPostAsOneLineDocumentsWould) {
    param(5, true); // the last line below goes negative
    // 11 / 7 rounded, then each issue's rounding moves the next average: 1.5714, 1.5714, 1.5715,
    // 1.5715; at 0 left, the cost of the line before.
    const QList<const char*> quantities{"2", "2", "1", "2", "1"};
    const QList<Decimal> costs{dec("1.5714"), dec("1.5714"), dec("1.5715"), dec("1.5715"), dec("1.5715")};
    const int single = goods("G2");
    auto history = [&](int goodsKey) {
        receive(goodsKey, "3", "1", wh);
        receive(goodsKey, "4", "2", wh);
    };
    auto linesOf = [&](int key, int goodsKey) {
        QList<Decimal> out;
        QSqlQuery q = db().query("SELECT sub_cbj FROM dbjlsub WHERE sub_id = ? AND sub_wpid = ? ORDER BY autoid", {key, goodsKey});
        while (q.next()) out << Decimal::fromVariant(q.value(0)).rounded(4);
        return out;
    };
    history(single);
    QList<Decimal> oneByOne;
    for (const char* qty : quantities) oneByOne << linesOf(issue(single, qty, wh), single);
    EXPECT_EQ(oneByOne, costs);

    for (const bool saveAndPost : {false, true}) {
        SCOPED_TRACE(saveAndPost ? "save and post" : "audit");
        const int shared = goods(saveAndPost ? "G4" : "G5"), other = goods(saveAndPost ? "G7" : "G8");
        history(shared);
        history(other);
        QList<Owned<Tdbjlsub>> lines;
        for (const char* qty : quantities) {
            lines << line(shared, qty, "1", wh);
            // Another goods between them moves its own balance only.
            if (lines.size() == 2) lines << line(other, "1", "1", wh);
        }
        StockBuffer d = doc(23, QDate(2026, 3, 2), lines);
        const int key = saveAndPost ? save(d, true) : save(d);
        if (!saveAndPost) AuditStockDocument(session(), key);
        EXPECT_EQ(linesOf(key, shared), costs);
        EXPECT_EQ(linesOf(key, other), QList<Decimal>{dec("1.5714")});
        EXPECT_EQ(StockOnHand(db(), wh, shared), StockOnHand(db(), wh, single));
        EXPECT_EQ(StockValue(db(), wh, shared), StockValue(db(), wh, single));
        EXPECT_EQ(StockOnHand(db(), wh, other), dec("6"));
        EXPECT_TRUE(CheckStockBalances(db()).isEmpty());

        CancelAuditStockDocument(session(), key);
        EXPECT_EQ(StockOnHand(db(), wh, shared), dec("7"));
        EXPECT_EQ(StockValue(db(), wh, shared), dec("11"));
        EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
    }

    // Two lines that each fit the stock but not together are refused, by either flow.
    param(5, false);
    const int scarce = goods("G6");
    history(scarce);
    for (const bool saveAndPost : {false, true}) {
        SCOPED_TRACE(saveAndPost ? "save and post" : "audit");
        StockBuffer d = doc(23, QDate(2026, 3, 2), {line(scarce, "5", "1", wh), line(scarce, "3", "1", wh)});
        const std::string error = test::refusal([&] {
            if (saveAndPost) save(d, true);
            else AuditStockDocument(session(), save(d));
        });
        EXPECT_EQ(error, test::err(Tdbjlsub::negativeStockText()));
        EXPECT_EQ(StockOnHand(db(), wh, scarce), dec("7"));
        EXPECT_TRUE(CheckStockBalances(db()).isEmpty());
    }
}

TEST_F(StockCostTest, OpeningStockIsSavedPosted) {
    StockBuffer opening = doc(0, QDate(2026, 1, 1), {line(g, "7", "3", wh)});
    const int id = save(opening, true);
    EXPECT_EQ(value("SELECT sh FROM dbjl WHERE ID = ?", {id}).toInt(), 1);
    EXPECT_EQ(value("SELECT sub_djbh FROM dbjlsub WHERE sub_id = ?", {id}).toString(), opening.header->djbh);
    EXPECT_FALSE(value("SELECT sub_shrq FROM dbjlsub WHERE sub_id = ?", {id}).isNull());
    EXPECT_EQ(StockValue(db(), wh, g), dec("21"));
    EXPECT_EQ(GoodsCostAt(db(), cost_method::movingAverage, g, wh, QDate(2026, 2, 1)), dec("3"));
}

TEST_F(StockCostTest, LastPurchasePriceIsTheNewestPostedPurchaseLine) {
    const int supplier = unit("S1", "G");
    auto purchase = [&](const char* price) {
        return save(doc(11, QDate(2026, 5, 1), {line(g, "1", price, wh)}, supplier), true);
    };
    EXPECT_EQ(LastPurchasePrice(db(), g, QDate(2026, 12, 31)), Decimal(0));
    purchase("6");
    purchase("9"); // same posting date: the newer line wins
    receive(g, "1", "50", wh); // other receipts are no purchase
    const QDate today = TKORTOOL(db()).ServerDate();
    EXPECT_EQ(LastPurchasePrice(db(), g, today), dec("9"));
    EXPECT_EQ(LastPurchasePrice(db(), g, today.addDays(-1)), Decimal(0));
    EXPECT_EQ(UnitCost(db(), cost_method::lastPurchase, wh, g, 0, today), dec("9"));
    EXPECT_EQ(UnitCost(db(), "不认识的方法", wh, g, 0, today), Decimal(0));
}

TEST_F(StockCostTest, SetCostMethodValuesEveryLineAtTheSetCost) {
    db().exec("UPDATE SYS_XTCS SET defvalue = ? WHERE ID = 8", {cost_method::setCost});
    reloadLinks();
    db().exec("INSERT INTO CB_CBINFO (WPID, CBJ, DJRQ, ZT) VALUES (?, 4.5, '2026-01-01', 1), (?, 5.5, '2026-02-01', 1), "
              "(?, 9, '2026-02-02', 0), (?, 7, '2026-06-01', 1)", {g, g, g, g});
    EXPECT_EQ(SetCost(db(), g, QDate(2026, 3, 1)), dec("5.5"));
    EXPECT_EQ(SetCost(db(), g, QDate(2025, 3, 1)), Decimal(0));
    const int in = receive(g, "10", "2", wh, QDate(2026, 3, 1));
    EXPECT_EQ(lineValue(in, "sub_cbj"), dec("5.5"));
    EXPECT_EQ(GoodsCostAt(db(), cost_method::setCost, g, wh, QDate(2026, 7, 1)), dec("7"));
}

TEST_F(StockCostTest, AvailableStockCountsPlannedAndPendingMovements) {
    const int other = goods("G2");
    receive(g, "10", "2", wh);
    db().exec("UPDATE dbjlsub SET sub_ph = 'B1' WHERE sub_wpid = ?", {g});
    auto plan = [&](int goodsKey, const char* in, const char* out) {
        db().exec("INSERT INTO JC_XNKCS (wpid, ph, xnrk, xnck, djlx) VALUES (?, 'B1', ?, ?, 'XS_DDSUB')",
                  {goodsKey, dec(in).toSql(), dec(out).toSql()});
    };
    plan(g, "5", "3");
    // Saved but not audited: a plain issue counts, a reserved one does not.
    Owned<Tdbjlsub> pending = test::StockTest::line(g, "4", "1", wh);
    pending->sub_ph = "B1";
    save(doc(23, QDate(2026, 3, 3), {pending}));
    StockBuffer reserved = doc(23, QDate(2026, 3, 3), {pending});
    reserved.header->mrpf = true;
    save(reserved);
    EXPECT_EQ(AvailableStock(db(), g, "B1"), dec("8")); // (5 - 3) + 10 - 4
    // Negative planned sums count as 0.
    plan(other, "-5", "-2");
    EXPECT_EQ(AvailableStock(db(), other, "B1"), Decimal(0));
    EXPECT_EQ(AvailableStock(db(), g, "B2"), Decimal(0));
}

TEST_F(StockCostTest, PlannedRowsOfAnActuallyCompletedOrderAreCleared) {
    db().exec("INSERT INTO XS_DD (ID, djlx, sjdjzt) VALUES (1, 1, 1), (2, 1, 0)");
    auto add = [&](int order, int kind) {
        Transaction tx(db());
        TJC_XNKCS r(db());
        r.CreateNew();
        r.wpid = g;
        r.ddid = order;
        r.hxdlx = kind;
        r.xnck = dec("1");
        r.djlx = "XS_DDSUB";
        r.Save();
        tx.commit();
    };
    add(2, 1);
    add(2, 1);
    EXPECT_EQ(count("JC_XNKCS"), 2); // order 2 is still open
    add(1, 1);
    EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE ddid = 1").toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM JC_XNKCS WHERE ddid = 2").toInt(), 2);
}

} // namespace
} // namespace qmx
