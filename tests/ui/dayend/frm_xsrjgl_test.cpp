// Day-end closing window driven as a manager would: 日结 through the date dialog, the list of
// closed dates, 反日结, and the gross-profit table over a date range with category subtotals.
#include "app/actions.h"
#include "app/actiontable.h"
#include "app/kortool.h"
#include "dayend/frm_rzdj.h"
#include "dayend/frm_xsrjgl.h"
#include "dbfixture.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "refrows.h"
#include "stock/dayend.h"
#include "stockbuilder.h"
#include "stock/goods.h"
#include "stock/stockdocument.h"
#include "uitest.h"
#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace qmx;

namespace {

// Runs the day-end window on documents posted into a test database. Closing a date adds a row to
// JZ_RJZ and sets jzzt on the documents of that date; reopening removes the row and puts jzzt back
// to 0, and the tests check both sides. The profit test posts purchases and sales with simple
// prices so that the subtotals can be worked out by hand. The date dialog is answered through a
// global hook, which has to be installed before a closing is started and stays in force until
// replaced or reset at tear-down.
class DayEndWindowTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        warehouse = test::addWarehouse(db(), "01", "总仓");
    }
    void TearDown() override {
        // The hook is global and may refer to locals of the finished test, such as its dialog
        // counter, so it must not outlive the test.
        screenHooks() = defaultScreenHooks();
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // The number doubles as the name, so the grid's name columns can be compared with "A" or "C".
    // The parent is a category's WP_CCBM code, not its key.
    int goods(const QString& no, const QString& parent = "00000") {
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = no;
        v.WP_JLDW = "个";
        v.WP_SJBM = parent;
        return addGoods(db(), v);
    }
    // A posted document of one line per goods, qty 1 at the price.
    void post(int type, const QDate& date, const QList<int>& items, const char* price, int unit = 0) {
        // The counter gives each document its own number. The price has to be text that parses,
        // because the result is dereferenced directly.
        StockBuffer d = test::stockDocument(db(), type, date, QString("D%1").arg(++number), warehouse, unit);
        for (int g : items) test::addStockLine(d, g, Decimal(1), *Decimal::parse(price));
        SaveStockDocument(session(), d, true);
    }
    // The date dialog answers with this date through its 确定 (or 取消) button.
    void answerDate(const QDate& d, bool ok = true) {
        // Date and choice are captured by value, because the hook is called after this function
        // has returned.
        screenHooks().runModal = [d, ok](QDialog* dialog) {
            auto* ask = qobject_cast<Tfrm_rzdj*>(dialog);
            // Any other dialog is turned down, so it cannot pass for an answered date.
            if (!ask) return int(QDialog::Rejected);
            ask->dateEdit()->setDate(d);
            // The button's own handler sets the dialog result that is returned below, so the click
            // tests the wiring of 确定 and 取消 as well.
            QTest::mouseClick(ok ? ask->okButton() : ask->cancelButton(), Qt::LeftButton);
            return ask->result();
        };
    }
    static QStringList column(DataGrid* g, const char* field) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->value(r, field).toString();
        return out;
    }

    int warehouse = 0, number = 0;
    // A reference to the shared prompter. Earlier texts stay in it until cleared, hence the clear
    // before a check of the complete list.
    test::ScriptedPrompter& shown = test::prompter();
};

TEST_F(DayEndWindowTest, CloseThroughTheDialogListsTheDateAndReopenRemovesIt) {
    EXPECT_TRUE(Actions::available("act_xsrjcl"));
    const QDate d(2026, 3, 10);
    post(13, d, {goods("A")}, "2");
    Tfrm_xsrjgl w;
    EXPECT_EQ(w.windowTitle(), "日结报表");
    EXPECT_EQ(w.daysGrid()->rowCount(), 0);

    answerDate(d, false);
    EXPECT_FALSE(w.closeDay());
    // A date had been set in the dialog, but 取消 must leave nothing written.
    EXPECT_EQ(count("JZ_RJZ"), 0);

    answerDate(d);
    shown.clear();
    w.closeDayAction()->trigger();
    EXPECT_EQ(shown.last(), "日结成功");
    ASSERT_EQ(w.daysGrid()->rowCount(), 1);
    EXPECT_EQ(w.daysGrid()->value(0, "djrq").toDate(), d);
    EXPECT_EQ(w.daysGrid()->value(0, "djzt").toString(), "已审");
    test::screenshot(&w, "frm_xsrjgl_closed");

    // The same date a second time is refused and listed once.
    w.closeDayAction()->trigger();
    // The hook from the first closing is still installed and gives the same date again.
    EXPECT_EQ(shown.last(), "错误:此单已经审核，故不能最次审核");
    EXPECT_EQ(w.daysGrid()->rowCount(), 1);

    w.daysGrid()->setCurrentRow(0);
    shown.answers = {true};
    w.reopenAction()->trigger();
    EXPECT_EQ(shown.last(), "反结成功");
    EXPECT_EQ(w.daysGrid()->rowCount(), 0);
    // The test has posted a single document, so the query needs no condition.
    EXPECT_EQ(value("SELECT jzzt FROM dbjl").toInt(), 0);
    // With the list empty nothing happens.
    shown.clear();
    EXPECT_FALSE(w.reopenDay());
    EXPECT_TRUE(shown.shown.empty());
}

// Closing and reopening change the stock documents of a date: the window opens at level 1 to
// look, 日结 and 反日结 need level 2, and 反日结 asks first.
TEST_F(DayEndWindowTest, ClosingAndReopeningNeedTheModifyRightAndReopeningAsks) {
    const QDate d(2026, 3, 10);
    post(13, d, {goods("A")}, "2");
    // Closed directly as administrator, so a closed date exists before a clerk logs in and no
    // dialog is involved. The returned key finds the row again later.
    const int closing = CloseDay(session(), d);
    const auto operatorWith = [this](const char* no, const QStringList& granted) {
        login(test::addOperator(db(), no, no, granted));
    };
    int dialogs = 0;
    screenHooks().runModal = [&](QDialog*) { return ++dialogs, int(QDialog::Rejected); };

    operatorWith("01", {});
    shown.clear();
    EXPECT_FALSE(CheckRight(session(), findAction("act_xsrjcl")->right));
    EXPECT_EQ(shown.texts(), QStringList{"无此权限"});

    operatorWith("02", {"xsrjck"});
    EXPECT_TRUE(CheckRight(session(), findAction("act_xsrjcl")->right));
    // Opened by the operator who may only look, and used again after the next login, so the
    // commands must check the right when run and not when the window opens.
    Tfrm_xsrjgl w;
    ASSERT_EQ(w.daysGrid()->rowCount(), 1);
    // With a current row, a refused reopening can only be due to the right and not to an empty
    // selection.
    w.daysGrid()->setCurrentRow(0);
    for (QAction* a : {w.closeDayAction(), w.reopenAction()}) {
        SCOPED_TRACE(a->text().toStdString());
        shown.clear();
        shown.answers = {true};
        a->trigger();
        EXPECT_EQ(shown.texts(), QStringList{"无此权限"});
    }
    // The right is checked before the date dialog is opened.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(count("JZ_RJZ"), 1);
    EXPECT_EQ(value("SELECT jzzt FROM dbjl").toInt(), 1);

    operatorWith("03", {"xsrjxg"});
    shown.clear();
    shown.answers = {false};
    EXPECT_FALSE(w.reopenDay());
    EXPECT_EQ(shown.texts(), QStringList{Tfrm_xsrjgl::reopenQuestion(d)});
    EXPECT_EQ(shown.shown[0].kind, "confirm");
    // The literal fixes the wording and date format, which the comparison with reopenQuestion
    // alone would not.
    EXPECT_EQ(shown.last(), "确定反日结 2026-03-10 吗？");
    EXPECT_EQ(value("SELECT count(*) FROM JZ_RJZ WHERE ID = ?", {closing}).toInt(), 1);

    shown.answers = {true};
    EXPECT_TRUE(w.reopenDay());
    EXPECT_EQ(shown.last(), "反结成功");
    EXPECT_EQ(count("JZ_RJZ"), 0);
    EXPECT_EQ(value("SELECT jzzt FROM dbjl").toInt(), 0);
}

TEST_F(DayEndWindowTest, GrossProfitOverADateRangeShowsCategorySubtotals) {
    const int cat = goods("C");
    const QString code = value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {cat}).toString();
    // Both goods are placed under C by the code read back from the database, which makes C the
    // category of the subtotal.
    const int a = goods("A", code), b = goods("B", code);
    UnitValues customer;
    customer.dw_no = "K1";
    customer.dw_mc = "K1";
    customer.dw_lx = "K";
    const int k = addUnit(db(), customer);
    // Two pieces of A and one of B come in at 2, exactly what the three sale lines take: A and B
    // in March, A again in April.
    post(13, QDate(2026, 3, 1), {a, b}, "2");
    post(13, QDate(2026, 3, 1), {a}, "2");
    post(21, QDate(2026, 3, 10), {a, b}, "5", k);
    post(21, QDate(2026, 4, 2), {a}, "5", k);

    Tfrm_xsrjgl w;
    // Opens on the current month.
    const QDate today = TKORTOOL(db()).ServerDate();
    EXPECT_EQ(w.fromEdit()->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(w.tabs()->tabText(0), "销售毛利表(一)");

    w.fromEdit()->setDate(QDate(2026, 3, 1));
    w.toEdit()->setDate(QDate(2026, 3, 31));
    w.searchProfit();
    DataGrid* g = w.profitGrid();
    // The April sale lies outside the range. The subtotal follows its category's goods and carries
    // 合计 in the number column.
    ASSERT_EQ(column(g, "wp_no"), (QStringList{"A", "B", "合计"}));
    EXPECT_EQ(column(g, "wp_sjmc"), (QStringList{"C", "C", "C"}));
    EXPECT_FALSE(w.isSubtotalRow(0));
    EXPECT_TRUE(w.isSubtotalRow(2));
    // March sales are 5 + 5 = 10 and their cost is 2 + 2 = 4, which leaves a gross profit of 6.
    EXPECT_EQ(Decimal::fromVariant(g->value(2, "je")), Decimal(10));
    EXPECT_EQ(Decimal::fromVariant(g->value(2, "cbj")), Decimal(4));
    EXPECT_EQ(Decimal::fromVariant(g->value(2, "ml")), Decimal(6));
    test::screenshot(&w, "frm_xsrjgl_profit");

    // A listed date narrows the table to that day.
    answerDate(QDate(2026, 4, 2));
    ASSERT_TRUE(w.closeDay());
    // Row 0 is the only closed date, 2 April. Emitting the signal takes the place of a double
    // click or Enter.
    emit w.daysGrid()->rowActivated(0);
    EXPECT_EQ(w.fromEdit()->date(), QDate(2026, 4, 2));
    EXPECT_EQ(column(g, "wp_no"), (QStringList{"A", "合计"}));
    // Only the April sale of A at 5 is left, so the subtotal moves up to row 1 and equals that one
    // sale.
    EXPECT_EQ(Decimal::fromVariant(g->value(1, "je")), Decimal(5));
}

} // namespace
