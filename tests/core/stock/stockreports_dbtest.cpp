// Stock reports on a small history: every figure agrees with stock on hand and stock value of the
// audited lines, drafts and a production plan's unaudited lines stay out, and no report writes.
#include "stock/stockreports.h"
#include "stock_support.h"

namespace qmx {
namespace {

using test::dec;

class StockReportsTest : public test::StockTest {
protected:
    // March has stock before it and a receipt after it. The date later lies past the April
    // receipt, so a report running up to it must end at the present stock.
    const QDate from{2026, 3, 1}, to{2026, 3, 31}, later{2026, 12, 31};

    void SetUp() override {
        StockTest::SetUp();
        supplier = unit("S1", "G");
        // Before the period: 6 at 2 (batch A). In March: 10 at 5 (batch B) and 1 at 7 in the other
        // warehouse in, 4 out. In April: 3 at 7 in.
        save(doc(13, QDate(2026, 2, 10), {batchLine(g, "6", "2", "A")}), true);
        save(doc(13, QDate(2026, 3, 5), {batchLine(g, "10", "5", "B")}, supplier), true);
        receive(g, "1", "7", wh2, QDate(2026, 3, 15));
        save(doc(23, QDate(2026, 3, 20), {batchLine(g, "4", "1", "A")}, supplier), true);
        receive(g, "3", "7", wh, QDate(2026, 4, 2));
        // Saved, not audited: a receipt of 100.
        save(doc(13, QDate(2026, 3, 10), {line(g, "100", "1", wh)}));
        // A production plan: its header is marked audited, its line is not.
        const int plan = value("SELECT coalesce(max(ID), 0) + 1 FROM dbjl").toInt();
        db().exec("INSERT INTO dbjl (ID, DJLX, DJRQ, sh, djbh, ckid) VALUES (?, 41, '2026-03-12', 1, 'JHD001', ?)", {plan, wh});
        db().exec("INSERT INTO dbjlsub (sub_id, sub_wpid, sub_wpsl, sub_wpdj, sub_wpje, sub_cbj, sub_fg, sub_ckid, sub_djrq, "
                  "sub_djlx, sub_sh) VALUES (?, ?, 50, 1, 50, 1, -1, ?, '2026-03-12', 41, 0)", {plan, g, wh});
    }
    Owned<Tdbjlsub> batchLine(int goodsKey, const char* qty, const char* price, const QString& batch) {
        Owned<Tdbjlsub> l = line(goodsKey, qty, price, wh);
        l->sub_ph = batch;
        return l;
    }
    QVariantMap rowOf(const ListQuery& q, const QString& keyField, const QVariant& key) {
        for (const QVariantMap& m : rows(q))
            if (m.value(keyField) == key || m.value(keyField).toString() == key.toString()) return m;
        ADD_FAILURE() << "no row with " << keyField.toStdString() << " = " << key.toString().toStdString();
        return {};
    }

    int supplier = 0;
};

TEST_F(StockReportsTest, StockStatusIsStockOnHandPerWarehouseAndBatch) {
    ASSERT_EQ(StockOnHand(db(), 0, g), dec("16")); // 6 + 10 + 1 - 4 + 3: no draft, no plan
    // Warehouse 0 stands for all warehouses together: 16 units, against 15 and 1 for the single
    // ones.
    for (int w : {0, wh, wh2}) {
        SCOPED_TRACE(w);
        StockStatusFilter f;
        f.warehouse = w;
        const QVariantMap r = rowOf(stockStatusQuery(session(), f), "id", g);
        EXPECT_EQ(d(r, "zsl"), StockOnHand(db(), w, g));
        EXPECT_EQ(d(r, "zje"), StockValue(db(), w, g));
    }
    // By batch: the batches add up to the stock; the issue came out of batch A.
    StockStatusFilter f;
    f.byBatch = true;
    f.warehouse = wh;
    QHash<QString, Decimal> batches;
    Decimal value;
    // In the first warehouse A keeps 6 - 4 = 2, B keeps 10, and the April receipt of 3, entered
    // without a batch, comes under the empty one. Together they make the 15 on hand.
    for (const QVariantMap& r : rows(stockStatusQuery(session(), f)))
        if (r.value("id").toInt() == g) {
            batches.insert(r.value("sub_ph").toString(), d(r, "zsl"));
            value += d(r, "zje");
        }
    EXPECT_EQ(batches.value("A"), dec("2"));
    EXPECT_EQ(batches.value("B"), dec("10"));
    EXPECT_EQ(batches.value(""), dec("3"));
    EXPECT_EQ(value, StockValue(db(), wh, g));

    // The flat list leaves categories out; the find text matches number or name.
    GoodsValues cat;
    cat.WP_NO = "C1";
    cat.WP_MC = "类";
    addGoods(db(), cat);
    // The '*' is what makes C1 a category; until then it is an ordinary goods row.
    db().exec("UPDATE JC_WPINFO SET WP_SFXJ = '*' WHERE WP_NO = 'C1'");
    // The reset matters: with byBatch still set, g would give one row for each of its batches and
    // the row counts below would be wrong.
    f = {};
    f.flat = true;
    EXPECT_EQ(rows(stockStatusQuery(session(), f)).size(), 1);
    f.flat = false;
    EXPECT_EQ(rows(stockStatusQuery(session(), f)).size(), 2);
    // The small letter has to find C1, so the search ignores case, and g must not match.
    f.find = "c";
    ASSERT_EQ(rows(stockStatusQuery(session(), f)).size(), 1);
    // A percent sign is searched for as a plain character. Taken as a wildcard it would return
    // both rows.
    f.find = "%";
    EXPECT_EQ(rows(stockStatusQuery(session(), f)).size(), 0);
}

TEST_F(StockReportsTest, ShortageCountsOpenOrdersLessWhatAuditedLinesMoved) {
    const int g2 = goods("G2");
    receive(g2, "5", "1", wh);
    auto order = [&](int id, int type, const char* qty) {
        db().exec("INSERT INTO XS_DD (ID, djlx, DJZT) VALUES (?, ?, 0)", {id, type});
        db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL) VALUES (?, ?, ?)", {id, g2, dec(qty).toSql()});
        return value("SELECT max(AUTOID) FROM XS_DDSUB").toInt();
    };
    const int sold = order(1, 1, "12");
    order(2, 2, "3");
    order(3, 1, "99"); // completed: not counted
    db().exec("UPDATE XS_DD SET DJZT = 1 WHERE ID = 3");
    // 2 of the 12 already issued against the order; a draft issue of 5 does not count.
    Owned<Tdbjlsub> shipped = line(g2, "2", "1", wh);
    shipped->sub_ddsubid = sold;
    save(doc(23, from, {shipped}), true);
    Owned<Tdbjlsub> draft = line(g2, "5", "1", wh);
    draft->sub_ddsubid = sold;
    save(doc(23, from, {draft}));

    StockStatusFilter f;
    QVariantMap r = rowOf(stockStatusQuery(session(), f), "id", g2);
    EXPECT_EQ(d(r, "zsl"), dec("3"));
    EXPECT_EQ(d(r, "zdl"), dec("10"));
    EXPECT_EQ(d(r, "ztl"), dec("3"));
    EXPECT_EQ(d(r, "qlsl"), dec("4")); // 10 - 3 - 3
    // Enough stock: no shortage.
    receive(g2, "5", "1", wh);
    r = rowOf(stockStatusQuery(session(), f), "id", g2);
    EXPECT_EQ(d(r, "qlsl"), Decimal(0));
}

TEST_F(StockReportsTest, LedgerRunsTheBalanceInPostingOrderFromBeforeThePeriod) {
    struct Case {
        int warehouse;
        QStringList moves; // receipt (+) or issue (-) per row
        QStringList balances;
    } cases[] = {
        {0, {"+10", "+1", "-4"}, {"16", "17", "13"}},
        {-1, {"+10", "-4"}, {"16", "12"}}, // -1: the first warehouse
    };
    for (const Case& c : cases) {
        const int w = c.warehouse < 0 ? wh : c.warehouse;
        SCOPED_TRACE(w);
        const QList<QVariantMap> r = rows(stockLedgerQuery(g, w, false, {}, from, to));
        // The opening stock gives no row of its own; it shows only in the first balance, 6 + 10 =
        // 16.
        ASSERT_EQ(r.size(), c.moves.size());
        for (int i = 0; i < r.size(); ++i) {
            const QString move = c.moves[i];
            EXPECT_EQ(d(r[i], move.startsWith('+') ? "rksl" : "cksl"), dec(qPrintable(move.mid(1))));
            // The column of the other direction is null rather than 0.
            EXPECT_TRUE(r[i].value(move.startsWith('+') ? "cksl" : "rksl").isNull());
            EXPECT_EQ(d(r[i], "ysl"), dec(qPrintable(c.balances[i])));
        }
        EXPECT_EQ(r.first().value("dw_mc").toString(), "S1");
        // Up to today the last row is the stock on hand and its value.
        const QList<QVariantMap> all = rows(stockLedgerQuery(g, w, false, {}, from, later));
        // The April receipt of 3 comes last: 13 + 3 = 16 for all warehouses, 12 + 3 = 15 for the
        // first.
        EXPECT_EQ(d(all.last(), "ysl"), StockOnHand(db(), w, g));
        EXPECT_EQ(d(all.last(), "yye"), StockValue(db(), w, g));
    }
    // One batch: its own lines and balance only.
    const QList<QVariantMap> a = rows(stockLedgerQuery(g, wh, true, "A", QDate(2026, 1, 1), later));
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(d(a[1], "ysl"), dec("2"));
    // The history has a single line of type 23, so this finds the unit cost of the March issue.
    const Decimal issued = lineValue(value("SELECT sub_id FROM dbjlsub WHERE sub_djlx = 23").toInt(), "sub_cbj");
    // The value is 12 - 4 * 3.875 = -3.5 although 2 units are left: the issue is costed at the
    // warehouse's average, not at the batch's own price of 2.
    EXPECT_EQ(d(a[1], "yye"), dec("12") - dec("4") * issued);
}

TEST_F(StockReportsTest, ReceiptIssueBalanceOpeningPlusInLessOutIsClosing) {
    // The first warehouse in March: 6 before, 10 in, 4 out, 12 at the end.
    QVariantMap r = rowOf(receiptIssueBalanceQuery(session(), from, to, wh), "sub_wpid", g);
    EXPECT_EQ(d(r, "qcksl"), dec("6"));
    EXPECT_EQ(d(r, "bqrksl"), dec("10"));
    EXPECT_EQ(d(r, "bqcksl"), dec("4"));
    EXPECT_EQ(d(r, "qmwpsl"), dec("12"));
    EXPECT_EQ(d(r, "qckje"), dec("12"));
    EXPECT_EQ(d(r, "bqrkje"), dec("50"));
    // Issued at the moving average of 62 / 16.
    EXPECT_EQ(d(r, "bqckje"), dec("4") * lineValue(value("SELECT sub_id FROM dbjlsub WHERE sub_djlx = 23").toInt(), "sub_cbj"));

    // A period ending inside a month: the month's lines up to that day only.
    r = rowOf(receiptIssueBalanceQuery(session(), from, QDate(2026, 3, 12), wh), "sub_wpid", g);
    // The receipt of the 5th is in and the issue of the 20th is not, so closing is 6 + 10 = 16.
    // The plan's line is dated on the last day itself and still stays out.
    EXPECT_EQ(d(r, "qcksl"), dec("6"));
    EXPECT_EQ(d(r, "qmwpsl"), dec("16"));

    // The same two equations must hold with opening stock, with none (from 2025), and where
    // nothing moves: the second warehouse from April on has only its opening 1, yet its row must
    // be there.
    for (int w : {0, wh, wh2})
        for (const auto& [s, e] : {std::pair{from, to}, std::pair{QDate(2026, 4, 1), later}, std::pair{QDate(2025, 1, 1), later}}) {
            SCOPED_TRACE(QString("%1 %2").arg(w).arg(s.toString()).toStdString());
            r = rowOf(receiptIssueBalanceQuery(session(), s, e, w), "sub_wpid", g);
            EXPECT_EQ(d(r, "qcksl") + d(r, "bqrksl") - d(r, "bqcksl"), d(r, "qmwpsl"));
            EXPECT_EQ(d(r, "qckje") + d(r, "bqrkje") - d(r, "bqckje"), d(r, "qmwpje"));
            // Only a period ending after the last movement can be compared with the present stock.
            if (e == later) {
                EXPECT_EQ(d(r, "qmwpsl"), StockOnHand(db(), w, g));
                EXPECT_EQ(d(r, "qmwpje"), StockValue(db(), w, g));
            }
        }
    // A category keeps the goods directly under it.
    EXPECT_EQ(rows(receiptIssueBalanceQuery(session(), from, to, 0, "00001")).size(), 0);
    EXPECT_EQ(rows(receiptIssueBalanceQuery(session(), from, to, 0, "00000")).size(), 1);
}

TEST_F(StockReportsTest, ProjectedStockCountsDraftsButNotAPlansLines) {
    db().exec("INSERT INTO XS_DD (ID, djlx, DJZT) VALUES (1, 1, 0)");
    // sub_flg gives the direction, -1 for the sale and 1 for the purchase, and sub_ckid the
    // warehouse. The purchase goes to the second one, so it appears only in the case for all
    // warehouses.
    db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL, sub_jssl, sub_flg, sub_ckid) VALUES (1, ?, 8, 8, -1, ?)", {g, wh});
    db().exec("INSERT INTO XS_DD (ID, djlx, DJZT) VALUES (2, 2, 0)");
    db().exec("INSERT INTO XS_DDSUB (SUB_FID, SUB_WPID, SUB_DDSL, sub_jssl, sub_flg, sub_ckid) VALUES (2, ?, 5, 5, 1, ?)", {g, wh2});
    struct Case {
        int warehouse;
        const char *zsl, *sold, *bought, *projected;
    } cases[] = {
        {0, "116", "8", "5", "113"},   // 16 audited + the draft 100
        {-1, "115", "8", "0", "107"},  // -1: the first warehouse
    };
    for (const Case& c : cases) {
        StockStatusFilter f;
        f.warehouse = c.warehouse < 0 ? wh : c.warehouse;
        SCOPED_TRACE(f.warehouse);
        const QVariantMap r = rowOf(projectedStockQuery(session(), f), "id", g);
        EXPECT_EQ(d(r, "zsl"), dec(c.zsl));
        EXPECT_EQ(d(r, "xsddsl"), dec(c.sold));
        EXPECT_EQ(d(r, "cgddsl"), dec(c.bought));
        // Projected stock is stock plus bought less sold: 116 + 5 - 8 = 113 and 115 + 0 - 8 = 107.
        EXPECT_EQ(d(r, "ynsl"), dec(c.projected));
        // The stock status of the same goods does not count the draft.
        EXPECT_EQ(d(rowOf(stockStatusQuery(session(), f), "id", g), "zsl"), StockOnHand(db(), f.warehouse, g));
    }
}

TEST_F(StockReportsTest, ShortageListComparesTheLowerLimitWithPlannedStock) {
    const int g2 = goods("G2");
    // XX1 is the limit the report measures against; XX2 does not enter the result. For g in the
    // first warehouse, measuring up to 30 would give 10 instead of 3.
    db().exec("INSERT INTO JC_KCSX (WPID, CKID, XX1, XX2) VALUES (?, ?, 23, 30), (?, ?, 1, 5), (?, ?, 2, 9)",
              {g, wh, g, wh2, g2, wh2});
    // A planned receipt of 5 into the first warehouse.
    db().exec("INSERT INTO JC_XNKCS (wpid, ckid, xnrk, xnck, djlx) VALUES (?, ?, 5, 0, 'XS_DDSUB')", {g, wh});
    QList<QVariantMap> r = rows(shortageQuery(session(), 0));
    ASSERT_EQ(r.size(), 2); // g in the second warehouse has 1, its lower limit
    EXPECT_EQ(r[0].value("wpid").toInt(), g);
    EXPECT_EQ(d(r[0], "sub_sjkc"), StockOnHand(db(), wh, g));
    EXPECT_EQ(d(r[0], "sub_xnkc"), StockOnHand(db(), wh, g) + Decimal(5));
    EXPECT_EQ(d(r[0], "qks"), dec("3")); // 23 - (15 + 5)
    EXPECT_EQ(d(r[1], "qks"), dec("2")); // nothing of G2 anywhere
    // With a warehouse given, the row of G2 drops out because its limit belongs to the second one.
    r = rows(shortageQuery(session(), wh));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("wpid").toInt(), g);
}

TEST_F(StockReportsTest, OtherInOutByUnitAndLossOverageCountAuditedLinesOfThePeriod) {
    const int other = unit("K2");
    save(doc(23, QDate(2026, 3, 25), {line(g, "2", "1", wh)}, other), true);
    save(doc(23, QDate(2026, 3, 26), {line(g, "9", "1", wh)}, other)); // draft
    save(doc(61, QDate(2026, 3, 27), {line(g, "1", "1", wh)}), true);
    save(doc(62, QDate(2026, 3, 28), {line(g, "3", "1", wh)}), true);
    save(doc(62, QDate(2026, 4, 28), {line(g, "5", "1", wh)}), true); // outside the period

    QVariantMap r = rowOf(otherInOutByUnitQuery(session(), from, to, ""), "dwid", supplier);
    // Only the two March documents saved with this unit count: 10 in, 4 out, net 6.
    EXPECT_EQ(d(r, "rk"), dec("10"));
    EXPECT_EQ(d(r, "ck"), dec("4"));
    EXPECT_EQ(d(r, "zsl"), dec("6"));
    EXPECT_EQ(rows(otherInOutByUnitQuery(session(), from, to, "K")).size(), 1);
    r = rowOf(otherInOutDetailQuery(session(), other, from, to), "sub_wpid", g);
    EXPECT_EQ(d(r, "rksl"), Decimal(0));
    EXPECT_EQ(d(r, "cksl"), dec("2"));
    // The net figure is receipts less issues, so a unit that only took goods has a negative one.
    // The draft of 9 is left out.
    EXPECT_EQ(d(r, "zsl"), dec("-2"));

    r = rowOf(lossOverageQuery(session(), from, to, "G"), "sub_wpid", g);
    EXPECT_EQ(d(r, "bssl"), dec("1"));
    // The April overage of 5 would make this 8.
    EXPECT_EQ(d(r, "bysl"), dec("3"));
    EXPECT_TRUE(rows(lossOverageQuery(session(), from, to, "X")).isEmpty());
}

TEST_F(StockReportsTest, ReportsWriteNothing) {
    const QStringList before = dump("dbjlsub", "autoid, sub_xh, sub_ckid, sub_djrq, sub_blxh", "autoid");
    // SQLite's total_changes() counts the rows changed through this connection since it was
    // opened, so it also catches writes to tables the dump does not cover. On PostgreSQL both
    // readings are 0 and the dump alone decides.
    const int changes = value(isPostgres() ? "SELECT 0" : "SELECT total_changes()").toInt();
    StockStatusFilter f;
    // The queries are built here, after both readings were taken, so a write made while building
    // one would show as well as a write made while running it.
    for (const ListQuery& q : {stockStatusQuery(session(), f), projectedStockQuery(session(), f),
                               stockLedgerQuery(g, 0, false, {}, from, to), receiptIssueBalanceQuery(session(), from, to, 0),
                               shortageQuery(session(), 0), otherInOutByUnitQuery(session(), from, to, ""),
                               otherInOutDetailQuery(session(), supplier, from, to), lossOverageQuery(session(), from, to, "")})
        rows(q);
    EXPECT_EQ(dump("dbjlsub", "autoid, sub_xh, sub_ckid, sub_djrq, sub_blxh", "autoid"), before);
    EXPECT_EQ(value(isPostgres() ? "SELECT 0" : "SELECT total_changes()").toInt(), changes);
}

} // namespace
} // namespace qmx
