// Stocktake, opening stock and stock limits windows driven as a warehouse keeper would: a
// stocktake counted and adjusted down to audited reports, opening stock entered through its
// dialog, limits entered per warehouse.
#include "app/actions.h"
#include "app/actiontable.h"
#include "app/kh_yhyinfo.h"
#include "app/kortool.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "app/startup.h"
#include "dbfixture.h"
#include "stockbuilder.h"
#include "framework/codetreewidget.h"
#include "framework/screenhooks.h"
#include "refrows.h"
#include "stock/frm_kccs.h"
#include "stock/frm_kcsx.h"
#include "stock/frm_pd.h"
#include "stock/frm_wpcsdj.h"
#include "stock/goods.h"
#include "stock/openingstock.h"
#include "stock/stockcost.h"
#include "stock/stocklimits.h"
#include "stock/stockdocument.h"
#include "stock/stocktake.h"
#include "stockreports/frm_kczk.h"
#include "uitest.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using namespace qmx;

namespace {

using test::dec;

// Works the stocktake, opening stock and limit windows through their own widgets, then checks the
// grid, the messages shown and the database behind them. SetUp gives each test an administrator
// login, two warehouses and two goods with cost prices 2 and 3; a test that needs stock posts
// receipts or saves opening stock first. Messages and scripted answers go through one shared
// prompter, so a test clears it before comparing a whole list of texts. Tests that open a dialog
// or watch for one replace the modal hook, and TearDown puts the default back.
class StocktakeWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        wh = test::addWarehouse(db(), "01", "总仓");
        wh2 = test::addWarehouse(db(), "02", "门店");
        a = goods("A", "2");
        b = goods("B", "3");
    }
    // The runModal lambdas capture test locals by reference, so a hook left in place would refer
    // to dead variables in the next test.
    void TearDown() override {
        screenHooks() = defaultScreenHooks();
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // The number doubles as the name, and the new row's key is returned.
    int goods(const QString& no, const char* cost) { return test::addGoodsItem(db(), no, no, dec(cost)); }
    // Posts a receipt (type 13) at once, so stock rises immediately. The price is 1 for any goods,
    // whatever its cost price.
    void receive(int goodsKey, const char* qty, int warehouse) {
        StockBuffer d = test::stockDocument(db(), 13, QDate(2026, 3, 1), QString("R%1").arg(++m_number), warehouse);
        test::addStockLine(d, goodsKey, dec(qty), dec("1"));
        SaveStockDocument(currentSession(), d, true);
    }
    // ASSERT_GE in a void helper ends the helper, not the test: a missing text is reported, the
    // box keeps its selection and the caller runs on.
    static void choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    // Emits the grid's activation signal directly instead of simulating a double click. locate has
    // to succeed first, because currentRow supplies the signal's argument.
    static void activate(DataGrid* g, const QString& field, const QVariant& key) {
        ASSERT_TRUE(g->locate(field, key));
        emit g->rowActivated(g->currentRow());
    }

    // m_number rises with each receipt, so the numbers run R1, R2 and so on without repeating
    // inside a test.
    int wh = 0, wh2 = 0, a = 0, b = 0, m_number = 0;
    test::ScriptedPrompter& shown = test::prompter();
};

// Goods a has 10 and is counted as 7, goods b has 5 and is counted as 8. One difference is a loss
// of 3 and the other an overage of 3, so both kinds of report are produced.
TEST_F(StocktakeWindowsTest, StocktakeCountedAndAdjustedBringsStockToTheCount) {
    EXPECT_TRUE(Actions::available("act_pdd"));
    receive(a, "10", wh);
    receive(b, "5", wh);

    Tfrm_pd w;
    EXPECT_EQ(w.windowTitle(), "盘点档案");
    EXPECT_EQ(w.dateEdit()->date(), currentSession().tool.ServerDate());
    // A fixed date keeps the expected list entry independent of the day the test runs.
    w.dateEdit()->setDate(QDate(2026, 3, 5));
    w.tool(Tfrm_pd::Generate)->trigger();
    ASSERT_EQ(w.dateList()->count(), 1);
    EXPECT_EQ(w.shownDate(), QDate(2026, 3, 5));
    EXPECT_EQ(w.grid()->rowCount(), 4); // two warehouses x two goods
    // Generating again for the same date is refused with a message.
    w.tool(Tfrm_pd::Generate)->trigger();
    EXPECT_EQ(shown.last(), stocktake_text::exists);

    // The adjustment needs a warehouse.
    w.tool(Tfrm_pd::Adjust)->trigger();
    EXPECT_EQ(shown.last(), "请指定仓库名称");
    choose(w.warehouseBox(), "总仓");
    EXPECT_EQ(w.grid()->rowCount(), 2);

    // Moving to a row fills the count box with the stock on hand (10, then 5). Enter stores the
    // typed count for that row.
    for (auto [goodsKey, counted] : {std::pair{a, "7"}, std::pair{b, "8"}}) {
        ASSERT_TRUE(w.grid()->locate("wpid", goodsKey));
        EXPECT_EQ(w.countEdit()->text(), goodsKey == a ? "10" : "5");
        w.countEdit()->setText(counted);
        QTest::keyClick(w.countEdit(), Qt::Key_Return);
    }
    // The loop ends on b, so a is located again; its difference is count minus stock, 7 - 10 = -3.
    ASSERT_TRUE(w.grid()->locate("wpid", a));
    EXPECT_EQ(Decimal::fromVariant(w.grid()->currentValue("cl")), dec("-3"));
    test::screenshot(&w, "frm_pd");

    shown.clear();
    w.tool(Tfrm_pd::Adjust)->trigger();
    EXPECT_EQ(shown.texts(), QStringList{"生成成功!!!"});
    EXPECT_EQ(w.grid()->currentValue("bz").toString(), stocktake_text::adjustedNote);
    // A second adjustment of the same warehouse is refused, otherwise the differences would be
    // reported twice.
    w.tool(Tfrm_pd::Adjust)->trigger();
    EXPECT_EQ(shown.last(), "错误:" + stocktake_text::alreadyAdjusted);

    // The loss and overage reports hold the differences; audited, stock equals the count.
    QList<int> reports;
    // The order fixes which report is which: reports[0] is type 61, the loss, and reports[1] is
    // type 62, the overage.
    QSqlQuery q = db().query("SELECT ID, DJLX FROM dbjl WHERE DJLX IN (61, 62) ORDER BY DJLX");
    while (q.next()) reports << q.value(0).toInt();
    // Releases the result set before the audits below write through the same connection.
    q.finish();
    ASSERT_EQ(reports.size(), 2);
    // Goods key and quantity are joined into one text, such as 1/3 for key 1. The quantity is
    // positive in both reports; the document type carries the direction.
    EXPECT_EQ(value("SELECT sub_wpid || '/' || CAST(sub_wpsl AS INTEGER) FROM dbjlsub WHERE sub_id = ?", {reports[0]}).toString(),
              QString("%1/3").arg(a));
    EXPECT_EQ(value("SELECT sub_wpid || '/' || CAST(sub_wpsl AS INTEGER) FROM dbjlsub WHERE sub_id = ?", {reports[1]}).toString(),
              QString("%1/3").arg(b));
    // Auditing moves the stock: 10 - 3 = 7 for a and 5 + 3 = 8 for b.
    for (int id : reports) AuditStockDocument(currentSession(), id);
    EXPECT_EQ(StockOnHand(db(), wh, a), dec("7"));
    EXPECT_EQ(StockOnHand(db(), wh, b), dec("8"));
    // The stock status report of the warehouse shows the counted stock.
    Tfrm_kczk status;
    status.warehouseBox()->setCurrentText("总仓");
    status.flatAction()->trigger();
    for (auto [goodsKey, counted] : {std::pair{a, "7"}, std::pair{b, "8"}}) {
        ASSERT_TRUE(status.grid()->locateKey(goodsKey));
        EXPECT_EQ(Decimal::fromVariant(status.grid()->currentValue("zsl")), dec(counted));
    }

    // A counted row of an adjusted warehouse is kept; deleting the stocktake empties the list.
    w.countEdit()->setText("1");
    QTest::keyClick(w.countEdit(), Qt::Key_Return);
    EXPECT_EQ(shown.last(), "保存失败!!!");
    // Answers yes to the confirmation that the deletion asks for.
    shown.answers = {true};
    w.tool(Tfrm_pd::Delete)->trigger();
    EXPECT_EQ(w.dateList()->count(), 0);
    EXPECT_EQ(w.grid()->rowCount(), 0);
}

// C1 is placed under CAT, which makes CAT a category. Its node lists C1 once per warehouse and
// leaves out A and B, which lie outside it.
TEST_F(StocktakeWindowsTest, CategoryTreeNarrowsTheRowsToItsGoods) {
    const int category = goods("CAT", "1");
    GoodsValues child;
    child.WP_NO = "C1";
    child.WP_MC = "C1";
    // The child's parent code is read back from the stored category row, not assumed.
    child.WP_SJBM = value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {category}).toString();
    const int c1 = addGoods(db(), child);
    ASSERT_TRUE(GenerateStocktake(currentSession(), QDate(2026, 3, 5)));
    // Built after the stocktake exists, the window shows its rows without Generate being
    // triggered.
    Tfrm_pd w;
    EXPECT_EQ(w.grid()->rowCount(), 6); // two warehouses x three goods, no category
    QTreeWidgetItem* node = FindTreeNode(w.tree(), child.WP_SJBM);
    ASSERT_NE(node, nullptr);
    w.showNode(node);
    EXPECT_EQ(w.pathLabel()->text(), "当前目录：CAT");
    ASSERT_EQ(w.grid()->rowCount(), 2);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(w.grid()->value(r, "wpid").toInt(), c1);
    choose(w.warehouseBox(), "门店");
    EXPECT_EQ(w.grid()->rowCount(), 1);
    // The top node lifts the category filter but the warehouse choice stays, so 3 rows appear and
    // not 6.
    w.showNode(w.tree()->topLevelItem(0));
    EXPECT_EQ(w.grid()->rowCount(), 3);
}

// The stocktake is generated as administrator before the login changes to an operator granted just
// pdck. Each of the four changing actions must then answer with exactly one refusal.
TEST_F(StocktakeWindowsTest, ViewOnlyOperatorSeesTheStocktakeButChangesNothing) {
    ASSERT_TRUE(GenerateStocktake(currentSession(), QDate(2026, 3, 5)));
    const int op = test::newOperator(db(), "01", "甲");
    AddMissingRights(db(), op);
    SetRightGranted(db(), op, "pdck", true);
    login(op);
    Tfrm_pd w;
    EXPECT_EQ(w.grid()->rowCount(), 4);
    // With a warehouse chosen, a missing one cannot be the reason the adjustment is refused.
    choose(w.warehouseBox(), "总仓");
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"generate", [&] { w.dateEdit()->setDate(QDate(2026, 3, 6)); w.tool(Tfrm_pd::Generate)->trigger(); }},
        {"count", [&] { w.countEdit()->setText("9"); QTest::keyClick(w.countEdit(), Qt::Key_Return); }},
        {"adjust", [&] { w.tool(Tfrm_pd::Adjust)->trigger(); }},
        {"delete", [&] { shown.answers = {true}; w.tool(Tfrm_pd::Delete)->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        c.act();
        EXPECT_EQ(shown.texts(), QStringList{"无此权限"});
    }
    // Still 2 x 2 rows: nothing was added for March 6 and nothing was deleted.
    EXPECT_EQ(value("SELECT count(*) FROM CK_PDDA").toInt(), 4);
    EXPECT_EQ(value("SELECT count(*) FROM CK_PDDA WHERE pdsl <> 0 OR bz IS NOT NULL").toInt(), 0);
}

TEST_F(StocktakeWindowsTest, OpeningStockIsEnteredInTheDialog) {
    EXPECT_TRUE(Actions::available("act_cskcsl"));
    db().exec("UPDATE SYS_XTCS SET value1 = 0 WHERE ID = 6"); // zero prices not allowed
    // The parameter was changed by plain SQL, so it is reloaded before the window is used.
    reloadLinks();
    Tfrm_kccs w;
    w.show();
    int modals = 0;
    // Stands in for running the dialog: it fills in the entry and returns the dialog's result to
    // the window. It uses EXPECT with an explicit return because ASSERT cannot be used in a
    // function that returns a value.
    screenHooks().runModal = [&](QDialog* d) {
        ++modals;
        auto* entry = dynamic_cast<Tfrm_wpcsdj*>(d);
        EXPECT_NE(entry, nullptr);
        if (!entry) return int(QDialog::Rejected);
        EXPECT_EQ(entry->windowTitle(), "初始数量登记");
        entry->qtyEdit()->setText("10");
        entry->priceEdit()->setText("0");
        entry->okButton()->click(); // zero price refused: the dialog stays
        EXPECT_TRUE(shown.last().contains("零单价"));
        entry->priceEdit()->setText("2.5");
        // The amount follows the price even when set from code: 10 x 2.5 = 25.
        EXPECT_EQ(entry->amountEdit()->text(), "25");
        entry->okButton()->click();
        return entry->result();
    };
    // Without a warehouse a double click does nothing.
    activate(w.grid(), "ID", a);
    EXPECT_EQ(modals, 0);
    choose(w.warehouseBox(), "门店");
    activate(w.grid(), "ID", a);
    EXPECT_EQ(modals, 1);
    // The saved row is still current afterwards and already shows the new quantity.
    EXPECT_EQ(w.grid()->currentKey().toInt(), a);
    EXPECT_EQ(Decimal::fromVariant(w.grid()->currentValue("sub_wpsl")), dec("10"));
    EXPECT_EQ(w.grid()->footerText(w.grid()->columnOf("sub_wpje")), "25.00");
    EXPECT_EQ(StockOnHand(db(), wh2, a), dec("10"));
    test::screenshot(&w, "frm_kccs");

    // A category lists its goods; "返回" climbs back and closes the window at the top level.
    const int category = goods("CAT", "1");
    GoodsValues child;
    child.WP_NO = "C1";
    child.WP_MC = "C1";
    child.WP_SJBM = value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {category}).toString();
    const int c1 = addGoods(db(), child);
    // The category and its child were added behind the window's back, so the list is read again.
    w.refresh();
    // Activating a category goes down into it instead of opening the entry dialog, so the modal
    // count stays at 1.
    activate(w.grid(), "ID", category);
    EXPECT_EQ(modals, 1);
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->value(0, "ID").toInt(), c1);
    w.backAction()->trigger();
    EXPECT_EQ(w.shownCode(), "00000");
    EXPECT_TRUE(w.isVisible());
    w.backAction()->trigger();
    EXPECT_FALSE(w.isVisible());
}

// Opening stock and limits are guarded like the other set-up windows: no right, no window; the
// view right shows them, and only the modify right enters anything.
TEST_F(StocktakeWindowsTest, ViewOnlyOperatorSeesOpeningStockAndLimitsButChangesNothing) {
    // Saved while the administrator is still logged in; the operators below could not enter these
    // values.
    SaveOpeningStock(currentSession(), wh, a, dec("10"), dec("2"));
    SaveStockLimit(currentSession(), wh, a, dec("1"), dec("5"));
    int modals = 0;
    // Counts any dialog that opens, so the check for 0 below proves that none did.
    screenHooks().runModal = [&](QDialog*) { return ++modals, int(QDialog::Rejected); };

    login(test::addOperator(db(), "01", "甲"));
    for (const char* action : {"act_cskcsl", "act_kcsx"}) {
        shown.clear();
        // A refused CheckRight both returns false and shows the message.
        EXPECT_FALSE(CheckRight(currentSession(), findAction(action)->right)) << action;
        EXPECT_EQ(shown.texts(), QStringList{"无此权限"}) << action;
    }

    login(test::addOperator(db(), "02", "乙", {"cskcscx", "kcsxck"}));
    for (const char* action : {"act_cskcsl", "act_kcsx"})
        EXPECT_TRUE(CheckRight(currentSession(), findAction(action)->right)) << action;
    Tfrm_kccs opening;
    choose(opening.warehouseBox(), "总仓");
    shown.clear();
    activate(opening.grid(), "ID", a);
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(shown.texts(), QStringList{"无此权限"});
    EXPECT_EQ(Decimal::fromVariant(opening.grid()->currentValue("sub_wpsl")), dec("10"));

    Tfrm_kcsx limits;
    limits.show();
    choose(limits.warehouseBox(), "总仓");
    ASSERT_TRUE(limits.grid()->locate("ID", a));
    EXPECT_EQ(limits.upperEdit()->text(), "5");
    // 2 and 9 are a valid pair, so the refusal can come from the missing right alone.
    limits.lowerEdit()->setText("2");
    limits.upperEdit()->setText("9");
    shown.clear();
    limits.saveButton()->click();
    // Enter in the upper limit saves just as the button does, hence two refusals.
    QTest::keyClick(limits.upperEdit(), Qt::Key_Return);
    EXPECT_EQ(shown.texts(), (QStringList{"无此权限", "无此权限"}));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT XX2 FROM JC_KCSX WHERE WPID = ? AND CKID = ?", {a, wh})), dec("5"));
    EXPECT_EQ(StockOnHand(db(), wh, a), dec("10"));
}

// Covers a save without a warehouse, a lower limit above the upper one, and the totals over all
// warehouses.
TEST_F(StocktakeWindowsTest, LimitsAreEnteredPerWarehouse) {
    EXPECT_TRUE(Actions::available("act_kcsx"));
    Tfrm_kcsx w;
    w.show();
    ASSERT_TRUE(w.grid()->locate("ID", a));
    w.lowerEdit()->setText("1");
    w.upperEdit()->setText("5");
    w.saveButton()->click();
    EXPECT_EQ(shown.last(), "请选择好仓库");

    choose(w.warehouseBox(), "总仓");
    // The row is located before typing, because moving to a row loads its stored limits into the
    // edits.
    ASSERT_TRUE(w.grid()->locate("ID", a));
    w.lowerEdit()->setText("5");
    w.upperEdit()->setText("0");
    w.saveButton()->click();
    // The list still holds the earlier warehouse message, so just the last two texts are compared.
    EXPECT_EQ(shown.texts().mid(shown.texts().size() - 2), (QStringList{"错误:下限不能大于上限!!!", "保存失败"}));
    w.lowerEdit()->setText("1");
    w.upperEdit()->setText("5");
    w.saveButton()->click();
    EXPECT_EQ(w.grid()->currentKey().toInt(), a);
    EXPECT_EQ(Decimal::fromVariant(w.grid()->currentValue("xx2")), dec("5"));

    choose(w.warehouseBox(), "门店");
    ASSERT_TRUE(w.grid()->locate("ID", a));
    w.lowerEdit()->setText("2");
    w.upperEdit()->setText("4");
    w.saveButton()->click();
    choose(w.warehouseBox(), "全部仓库");
    ASSERT_TRUE(w.grid()->locate("ID", a));
    // All warehouses together show the sums: lower 1 + 2 = 3, upper 5 + 4 = 9.
    EXPECT_EQ(Decimal::fromVariant(w.grid()->currentValue("xx1")), dec("3"));
    EXPECT_EQ(Decimal::fromVariant(w.grid()->currentValue("xx2")), dec("9"));
    test::screenshot(&w, "frm_kcsx");
}

} // namespace
