// Stock report windows driven as a manager would: stock status after posted documents with
// drill-down and back, the ledger, the receipt-issue-balance report with its tree, the shortage
// list, other receipts and issues by unit with their detail, loss and overage, and the menu.
#include "app/actions.h"
#include "app/dblink.h"
#include "dbfixture.h"
#include "stockbuilder.h"
#include "framework/codetreewidget.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "refrows.h"
#include "stock/goods.h"
#include "stock/stockcost.h"
#include "stock/stockdocument.h"
#include "stockreports/frm_ckpyhzb.h"
#include "stockreports/frm_crhzb.h"
#include "stockreports/frm_kczk.h"
#include "stockreports/frm_kczkmx.h"
#include "stockreports/frm_kczkyn.h"
#include "sales/frm_cgdd.h"
#include "stockreports/frm_qlb.h"
#include "stockreports/frm_scfp.h"
#include "uitest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

using namespace qmx;

namespace {

using test::dec;

// Checks the figures that stock report windows display against documents posted into a test
// database. SetUp seeds one warehouse, one category, one goods item inside that category and one
// customer unit. A test then posts documents for the goods item, opens a window, searches and
// reads grid cells by field name. Windows opened from another window are reached by replacing
// screenHooks().runModal with a lambda that examines the dialog and returns its result, so no test
// waits for a user. The hooks outlive a single test, so TearDown puts them back.
class StockReportWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        wh = test::addWarehouse(db(), "01", "总仓");
        GoodsValues c;
        c.WP_NO = "C1";
        c.WP_MC = "五金";
        category = addGoods(db(), c);
        // Turns the plain goods row into a category: the '*' flag marks it and 00001 is its own
        // code. The goods added next name that code in WP_SJBM, so the two literals must stay
        // equal or drilling down finds nothing.
        db().exec("UPDATE JC_WPINFO SET WP_SFXJ = '*', WP_CCBM = '00001' WHERE ID = ?", {category});
        GoodsValues v;
        v.WP_NO = "G1";
        v.WP_MC = "螺栓";
        v.WP_JLDW = "个";
        v.WP_SJBM = "00001";
        g = addGoods(db(), v);
        UnitValues u;
        u.dw_no = "K1";
        u.dw_mc = "甲公司";
        u.dw_lx = "K";
        unit = addUnit(db(), u);
    }
    void TearDown() override {
        // The tests' hooks capture their local variables by reference; a hook left installed would
        // later write to variables that no longer exist.
        screenHooks() = defaultScreenHooks();
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // A posted document of one line.
    void post(int type, const QDate& date, const char* qty, const char* price, int unitKey = 0) {
        // The counter gives every document of a test its own number: D1, D2 and so on.
        StockBuffer d = test::stockDocument(db(), type, date, QString("D%1").arg(++number), wh, unitKey);
        test::addStockLine(d, g, dec(qty), dec(price));
        // The last argument makes the save a posting. Without it the document stays a draft, which
        // the projected stock test relies on.
        SaveStockDocument(session(), d, true);
    }
    static Decimal cell(DataGrid* grid, int row, const char* field) {
        // Rounding to four places keeps digits beyond them from failing an exact comparison.
        return Decimal::fromVariant(grid->value(row, field)).rounded(4);
    }
    // Compares as text, so the variant types need not match. Returns the first matching row, or
    // -1, which callers must rule out before using it as a row.
    static int rowOf(DataGrid* grid, const char* field, const QVariant& v) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->value(r, field).toString() == v.toString()) return r;
        return -1;
    }

    int wh = 0, category = 0, g = 0, unit = 0, number = 0;
    const QDate day{2026, 3, 5};
};

TEST_F(StockReportWindowsTest, StockStatusShowsPostedStockAndDrillsIntoCategories) {
    Tfrm_kczk w;
    w.show();
    // The top level shows the category; the goods are one level down.
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->value(0, "WP_MC").toString(), "五金");
    w.grid()->setCurrentRow(0);
    w.openRow(0);
    EXPECT_EQ(w.level(), "00001");
    ASSERT_EQ(w.grid()->rowCount(), 1);
    // Goods without any document are still listed, with a quantity of zero.
    EXPECT_EQ(cell(w.grid(), 0, "zsl"), Decimal(0));

    // Type 13 adds to stock and type 23 takes from it, so 10 - 3 leaves the 7 expected below.
    post(13, day, "10", "2.5");
    post(23, day.addDays(1), "3", "1");
    w.search();
    EXPECT_EQ(cell(w.grid(), 0, "zsl"), dec("7"));
    EXPECT_EQ(cell(w.grid(), 0, "zje"), StockValue(db(), 0, g));
    EXPECT_EQ(w.grid()->footerText(w.grid()->columnOf("zsl")), "7.00");
    test::screenshot(&w, "kczk");

    // Another warehouse has none of it; the flat list shows the goods without categories.
    test::addWarehouse(db(), "02", "门店");
    // A second window is used so that w stays inside the category for the "返回" steps further down.
    Tfrm_kczk fresh;
    fresh.warehouseBox()->setCurrentText("门店");
    fresh.flatAction()->trigger();
    ASSERT_EQ(fresh.grid()->rowCount(), 1);
    EXPECT_EQ(fresh.grid()->value(0, "WP_NO").toString(), "G1");
    EXPECT_EQ(cell(fresh.grid(), 0, "zsl"), Decimal(0));

    // "返回": level by level, then the window closes.
    w.backAction()->trigger();
    EXPECT_EQ(w.level(), "00000");
    EXPECT_TRUE(w.isVisible());
    w.backAction()->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(StockReportWindowsTest, LedgerFromTheStockStatusShowsTheRunningBalance) {
    post(13, day, "10", "2");
    post(23, day.addDays(1), "4", "1", unit);
    Tfrm_kczk status;
    status.flatAction()->trigger();
    status.grid()->setCurrentRow(0);
    Tfrm_kczkmx* opened = nullptr;
    int rows = -1;
    // The hook runs while ledgerAction() is being triggered. The ledger is examined in here;
    // afterwards the pointer is only tested for null.
    screenHooks().runModal = [&](QDialog* d) {
        opened = qobject_cast<Tfrm_kczkmx*>(d);
        if (opened) {
            // Fixed dates covering the whole year keep the result independent of the day the test
            // runs.
            opened->fromBox()->setDate(QDate(2026, 1, 1));
            opened->toBox()->setDate(QDate(2026, 12, 31));
            rows = opened->refresh();
            // The last row carries the closing balance, 10 - 4 = 6, and must agree with the stock
            // functions.
            EXPECT_EQ(cell(opened->grid(), rows - 1, "ysl"), StockOnHand(db(), 0, g));
            EXPECT_EQ(cell(opened->grid(), rows - 1, "yye"), StockValue(db(), 0, g));
            EXPECT_EQ(opened->grid()->value(rows - 1, "dw_mc").toString(), "甲公司");
            // Read through the model to get the displayed text, the document type's name.
            EXPECT_EQ(opened->grid()->queryModel()->data(opened->grid()->queryModel()->index(rows - 1, 1)).toString(),
                      "其他出库单");
            EXPECT_EQ(opened->goods(), g);
            // A print or export of the ledger says whose it is and for which dates.
            const QStringList scope = opened->filterTexts();
            EXPECT_EQ(scope.value(0), "物品：G1 螺栓");
            EXPECT_TRUE(scope.contains("开始日期：2026-01-01"));
            EXPECT_TRUE(scope.contains("至 2026-12-31"));
        }
        return int(QDialog::Rejected);
    };
    status.ledgerAction()->trigger();
    ASSERT_TRUE(opened);
    // One row for the receipt and one for the issue; the opening balance adds none.
    EXPECT_EQ(rows, 2);
}

TEST_F(StockReportWindowsTest, ReceiptIssueBalanceFollowsTheTreeAndThePeriod) {
    post(13, QDate(2026, 2, 1), "6", "2");
    post(13, day, "10", "2");
    post(23, day.addDays(1), "4", "1");
    Tfrm_scfp w;
    w.fromBox()->setDate(QDate(2026, 3, 1));
    w.toBox()->setDate(QDate(2026, 3, 31));
    w.search();
    ASSERT_EQ(w.grid()->rowCount(), 1);
    // The February receipt falls before the period, so it is the opening 6. Then 6 + 10 - 4 = 12
    // remain. Their value is 12 * 2 = 24 because the issue leaves at the cost of 2; at its own
    // price of 1 the result would be 32 - 4 = 28.
    const struct {
        const char* field;
        const char* value;
    } expected[] = {{"qcksl", "6"}, {"bqrksl", "10"}, {"bqcksl", "4"}, {"qmwpsl", "12"}, {"qmwpje", "24"}};
    for (const auto& e : expected) EXPECT_EQ(cell(w.grid(), 0, e.field), dec(e.value)) << e.field;
    test::screenshot(&w, "scfp");

    // The category node keeps the goods directly under it; an empty category shows none.
    QTreeWidgetItem* node = FindTreeNode(w.tree(), "00001");
    ASSERT_TRUE(node);
    EXPECT_EQ(w.filterTexts(), (QStringList{"开始日期：2026-03-01", "结束日期：2026-03-31", "仓库名称：全部仓库"}));
    w.showNode(node);
    EXPECT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.filterTexts().value(3), "物品类别：" + node->text(0));
    GoodsValues c2;
    c2.WP_NO = "C2";
    c2.WP_MC = "电器";
    const int empty = addGoods(db(), c2);
    db().exec("UPDATE JC_WPINFO SET WP_SFXJ = '*', WP_CCBM = '00002' WHERE ID = ?", {empty});
    // Built after the second category was added, so that its tree contains the new node.
    Tfrm_scfp fresh;
    fresh.fromBox()->setDate(QDate(2026, 3, 1));
    fresh.showNode(FindTreeNode(fresh.tree(), "00002"));
    EXPECT_EQ(fresh.grid()->rowCount(), 0);
    // The root node lifts the category limit, and the goods appear again.
    fresh.showNode(fresh.tree()->topLevelItem(0));
    EXPECT_EQ(fresh.grid()->rowCount(), 1);
}

TEST_F(StockReportWindowsTest, ShortageOtherInOutAndLossOverageWindowsShowTheirFigures) {
    // 5 received, 1 issued and 1 lost (type 61) leave 3 in stock.
    post(13, day, "5", "2", unit);
    post(23, day, "1", "1", unit);
    post(61, day, "1", "1");
    // The shortage is measured against XX1: 10 - 3 = 7, whereas XX2 would give 17.
    db().exec("INSERT INTO JC_KCSX (WPID, CKID, XX1, XX2) VALUES (?, ?, 10, 20)", {g, wh});

    Tfrm_qlb qlb;
    qlb.search();
    ASSERT_EQ(qlb.grid()->rowCount(), 1);
    EXPECT_EQ(cell(qlb.grid(), 0, "qks"), dec("7")); // 10 - 3
    // "生成采购订单": a new purchase order in the list's warehouse ordering what the ticked goods lack.
    db().exec("UPDATE JC_WPINFO SET wp_chk = 1 WHERE ID = ?", {g});
    qlb.warehouseBox()->setCurrentIndex(qlb.warehouseBox()->findData(wh));
    ASSERT_EQ(qlb.grid()->rowCount(), 1);
    std::string ordered;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* o = dynamic_cast<Tfrm_cgdd*>(d))
            ordered = QStringLiteral("%1 %2 %3 %4")
                          .arg(o->header().CKID.get())
                          .arg(o->lines()->rows().value(0).goods())
                          .arg(o->lines()->decimal(0, "SUB_DDSL").toPlain())
                          .arg(o->isStored())
                          .toStdString();
        return int(QDialog::Rejected);
    };
    qlb.purchaseOrderAction()->trigger();
    // Warehouse, goods, quantity 7 and a final 0, meaning the order is opened but not yet stored.
    // If another dialog had opened, the text would be empty and fail here.
    EXPECT_EQ(ordered, QStringLiteral("%1 %2 7 0").arg(wh).arg(g).toStdString());

    Tfrm_crhzb crhzb;
    crhzb.fromBox()->setDate(QDate(2026, 3, 1));
    crhzb.toBox()->setDate(QDate(2026, 3, 31));
    crhzb.search();
    const int row = rowOf(crhzb.grid(), "dw_mc", "甲公司");
    ASSERT_GE(row, 0);
    // 5 - 1 = 4 for this unit; the loss was posted without a unit and does not reduce it.
    EXPECT_EQ(cell(crhzb.grid(), row, "zsl"), dec("4"));
    crhzb.grid()->setCurrentRow(row);
    // Starting at -1 separates a detail window that never opened from one that opened empty.
    int detailRows = -1;
    Decimal detailIssued;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* detail = qobject_cast<Tfrm_qthzb*>(d)) {
            detailRows = detail->grid()->rowCount();
            if (detailRows > 0) detailIssued = cell(detail->grid(), 0, "cksl");
        }
        return int(QDialog::Rejected);
    };
    crhzb.detailAction()->trigger();
    EXPECT_EQ(detailRows, 1);
    EXPECT_EQ(detailIssued, dec("1"));

    Tfrm_ckpyhzb loss;
    loss.fromBox()->setDate(QDate(2026, 3, 1));
    loss.toBox()->setDate(QDate(2026, 3, 31));
    loss.search();
    ASSERT_EQ(loss.grid()->rowCount(), 1);
    EXPECT_EQ(cell(loss.grid(), 0, "bssl"), dec("1"));
    // A name that matches nothing must empty the list, which shows that the filter is applied.
    loss.nameBox()->setText("不存在");
    loss.search();
    EXPECT_EQ(loss.grid()->rowCount(), 0);
}

TEST_F(StockReportWindowsTest, ProjectedStockCountsADraftThatStockStatusLeavesOut) {
    post(13, day, "5", "2");
    // Saved without posting, so the projection counts 5 + 2 = 7 while the stock status stays at 5.
    StockBuffer draft = test::stockDocument(db(), 13, day, "DRAFT", wh);
    test::addStockLine(draft, g, dec("2"), dec("1"));
    SaveStockDocument(session(), draft);
    Tfrm_kczkyn yn;
    yn.findBox()->setText("G1");
    yn.search();
    EXPECT_EQ(yn.grid()->rowCount(), 0); // G1 is one level down
    Tfrm_kczk status;
    status.flatAction()->trigger();
    EXPECT_EQ(cell(status.grid(), 0, "zsl"), dec("5"));
    // The search text must go first: with it the top level has no row for openRow(0) to open.
    yn.findBox()->clear();
    yn.search();
    yn.openRow(0);
    ASSERT_EQ(yn.grid()->rowCount(), 1);
    EXPECT_EQ(cell(yn.grid(), 0, "zsl"), dec("7"));
    EXPECT_EQ(cell(yn.grid(), 0, "ynsl"), dec("7"));
}

TEST_F(StockReportWindowsTest, EveryStockReportIsReachableThroughItsAction) {
    // Actions are named by strings, so a renamed one shows up only when this test runs.
    test::expectActionWindows({"act_kczkb", "act_xnkczkb", "act_xnkczk", "act_sfcbb", "act_qnjxcbb", "act_qlb", "act_crkwphzb",
                               "act_bsbyhzb"});
}

} // namespace
