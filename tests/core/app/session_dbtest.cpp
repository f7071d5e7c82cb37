// System parameters of the session context, its look-ups, and the tool service on a database.
#include "app/dblink.h"
#include "app/kortool.h"
#include "dbfixture.h"
#include "platform/errors.h"

using namespace qmx;

namespace {
// Exercises the session context tdblink, the tool service behind g_tool() and reads on the shared
// connection. A tdblink takes its parameters from SYS_XTCS when it is constructed, so tests that
// change rows build a new one, while g_link() keeps its starting values. Price, cost and warehouse
// look-ups query at the time of the call and see rows inserted just before.
class SessionTest : public test::DbTest {};
} // namespace

TEST_F(SessionTest, ParametersFromTheTable) {
    EXPECT_EQ(g_link().CostMethod, "移动加权平均法");
    EXPECT_EQ(g_link().DefaultTaxRate, Decimal(13));
    EXPECT_EQ(g_link().DefaultWarehouseId, 0);

    db().exec("UPDATE SYS_XTCS SET value1 = 1 WHERE ID IN (2, 5)");
    db().exec("UPDATE SYS_XTCS SET value1 = 0 WHERE ID = 7");
    db().exec("UPDATE SYS_XTCS SET defvalue = '9.5' WHERE ID = 21");
    db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (4, 'A1', '总仓')");
    // The parameter holds a warehouse code, not a key: 'A1' is looked up in JC_CKINFO and gives 4.
    // An unknown code or a missing parameter row gives 0 instead of an error, as checked below.
    db().exec("UPDATE SYS_XTCS SET defvalue = 'A1' WHERE ID = 9");
    db().exec("INSERT INTO SYS_XTCS (ID, value1) VALUES (18, 1)"); // not a parameter: ignored
    tdblink link(db());
    EXPECT_TRUE(link.AutoSearch);
    EXPECT_TRUE(link.AllowNegativeStock);
    EXPECT_FALSE(link.SaveConfirm);
    EXPECT_EQ(link.DefaultTaxRate.toPlain(), "9.5");
    EXPECT_EQ(link.DefaultWarehouseId, 4);
    // The running session keeps what it loaded at start.
    EXPECT_EQ(g_link().DefaultTaxRate, Decimal(13));

    db().exec("UPDATE SYS_XTCS SET defvalue = 'ZZ' WHERE ID = 9");
    EXPECT_EQ(tdblink(db()).DefaultWarehouseId, 0);
    db().exec("DELETE FROM SYS_XTCS WHERE ID = 9");
    EXPECT_EQ(tdblink(db()).DefaultWarehouseId, 0);
}

TEST_F(SessionTest, TaxRateThatIsNotANumberStopsStartUp) {
    // Unlike an unknown warehouse code, a bad rate has no fallback: the constructor throws, and
    // the message quotes the stored text.
    db().exec("UPDATE SYS_XTCS SET defvalue = '十三' WHERE ID = 21");
    try {
        tdblink link(db());
        FAIL() << "session created";
    } catch (const ConfigError& e) {
        EXPECT_TRUE(e.message().contains("十三"));
    }
}

TEST_F(SessionTest, FirstSalePriceAndLatestCost) {
    // Sales-slip lines of goods 7 for customer 3 (audited and not), and a purchase receipt line.
    const int slip = docTypeCode(DocType::SalesSlip), receipt = docTypeCode(DocType::PurchaseReceipt);
    // Only the first two rows qualify for customer 3, and the earlier one wins with 11.25. The
    // others are unaudited, belong to customer 4 or are a purchase receipt; each is dated earlier,
    // so a missing filter would change the result.
    db().exec("INSERT INTO dbjlsub (sub_djlx, sub_sh, sub_djrq, sub_wpid, sub_dwid, sub_wpdj) VALUES "
              "(?, 1, '2024-03-01', 7, 3, 12.5), (?, 1, '2024-02-01', 7, 3, 11.25), "
              "(?, 0, '2024-01-01', 7, 3, 9), (?, 1, '2024-01-15', 7, 4, 8), (?, 1, '2024-01-10', 7, 3, 7)",
              {slip, slip, slip, slip, receipt});
    EXPECT_EQ(g_link().FirstSalePrice(7, 3, QDate(2024, 3, 31)).toPlain(), "11.25");
    EXPECT_EQ(g_link().FirstSalePrice(7, 3, QDate(2024, 1, 31)), Decimal(0));

    // Up to 2024-03-01 the latest row with ZT = 1 costs 6. The 99 is newer but has ZT = 0, and the
    // 7 is dated after the limit.
    db().exec("INSERT INTO CB_CBINFO (WPID, CBJ, DJRQ, ZT) VALUES "
              "(7, 5, '2024-01-01', 1), (7, 6, '2024-02-01', 1), (7, 99, '2024-02-15', 0), (7, 7, '2024-04-01', 1)");
    EXPECT_EQ(g_link().LatestCost(7, QDate(2024, 3, 1)), Decimal(6));
    EXPECT_EQ(g_link().LatestCost(7, QDate(2023, 12, 31)), Decimal(0));
}

TEST_F(SessionTest, ToolServiceStatements) {
    TKORTOOL& t = g_tool();
    // Blank text counts as nothing to run: the result is false, with no exception and no error
    // text.
    EXPECT_FALSE(t.ExecSql("   \n  "));
    EXPECT_TRUE(t.lastError().isEmpty());
    EXPECT_TRUE(t.ExecSql("UPDATE SYS_XTCS SET zt = ? WHERE ID = ?", {1, 8}));
    try {
        t.ExecSql("UPDATE no_such_table SET x = 1");
        FAIL() << "bad statement accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("错误:"));
        EXPECT_FALSE(t.lastError().isEmpty());
    }

    QDate today = t.ServerDate();
    EXPECT_TRUE(today.isValid());
    // The server and the test machine may be on different dates, for instance around midnight or
    // across time zones, so one day of difference is accepted.
    EXPECT_LE(std::abs(today.daysTo(QDate::currentDate())), 1);

    test::prompter().clear();
    // With 0 as the second argument the answer is false and no prompt appears.
    EXPECT_FALSE(t.Confirm("删除当前记录吗", 0));
    EXPECT_TRUE(test::prompter().shown.empty());
    test::prompter().answers = {true};
    EXPECT_TRUE(t.Confirm("删除当前记录吗"));
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].caption, "提示");

    EXPECT_EQ(t.ToggleSort("wp_no"), "wp_no DESC");
    EXPECT_EQ(t.ToggleSort("wp_no"), "wp_no ASC");
    // Another column starts at DESC again, so the direction belongs to the column sorted last.
    EXPECT_EQ(t.ToggleSort("wp_mc"), "wp_mc DESC");
}

TEST_F(SessionTest, LastWarehouseAndWarehouseByName) {
    const int slip = docTypeCode(DocType::SalesSlip), receipt = docTypeCode(DocType::PurchaseReceipt);
    const int salesOrder = docTypeCode(DocType::SalesOrder);
    EXPECT_EQ(g_tool().LastWarehouse(DocType::SalesSlip), 0);
    db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (1, '01', '总仓'), (2, '02', '门店')");
    // The receipt has the highest ID but warehouse 1, so the answer 2 for slips shows that the
    // type is filtered.
    db().exec("INSERT INTO dbjl (ID, DJLX, ckid) VALUES (1, ?, 1), (2, ?, 2), (3, ?, 1)", {slip, slip, receipt});
    db().exec("INSERT INTO XS_DD (ID, djlx, CKID, DJRQ) VALUES (1, ?, 2, '2024-01-01'), (2, ?, 1, '2024-02-01')",
              {salesOrder, salesOrder});
    EXPECT_EQ(g_tool().LastWarehouse(DocType::SalesSlip), 2);
    EXPECT_EQ(g_tool().LastWarehouse(DocType::PurchaseReceipt), 1);
    EXPECT_EQ(g_tool().LastWarehouse(DocType::SalesOrder), 1);
    EXPECT_EQ(g_tool().LastWarehouse(DocType::PurchaseOrder), 0);
    EXPECT_EQ(g_tool().WarehouseByName("门店"), 2);
    EXPECT_EQ(g_tool().WarehouseByName(""), 0);
    // The quotes must reach the database as part of the name. Spliced into the statement, they
    // would make the condition true for every warehouse and return a key.
    EXPECT_EQ(g_tool().WarehouseByName("x' OR '1'='1"), 0);
}

TEST_F(SessionTest, UndatedOrdersCountAsOldest) {
    const int salesOrder = docTypeCode(DocType::SalesOrder);
    // PostgreSQL puts NULL first in a descending sort and SQLite puts it last. Without special
    // care the undated order would win on PostgreSQL and give 9.
    db().exec("INSERT INTO XS_DD (ID, djlx, CKID, DJRQ) VALUES (1, ?, 7, '2024-01-01'), (2, ?, 9, NULL)",
              {salesOrder, salesOrder});
    EXPECT_EQ(g_tool().LastWarehouse(DocType::SalesOrder), 7);
}

TEST_F(SessionTest, StatementsMayRunWhileAResultIsRead) {
    db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (1, '01', 'a'), (2, '02', 'b'), (3, '03', 'c')");
    QSqlQuery q = db().query("SELECT ID FROM JC_CKINFO ORDER BY ID");
    int rows = 0;
    while (q.next()) {
        ++rows;
        // Runs on the connection that q is still reading from; the outer result must keep its
        // place and deliver all three rows.
        db().scalar("SELECT count(*) FROM JC_CKINFO WHERE ID = ?", {q.value(0)});
    }
    EXPECT_EQ(rows, 3);
}
