// Operator management, entry, rights and authorisation windows, driven through their controls.
#include "app/frm_jbxxsq.h"
#include "app/frm_yhy.h"
#include "app/frm_yhydj.h"
#include "app/frm_yhyqx.h"
#include "app/kh_yhyinfo.h"
#include "app/login.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "app/sys_jbxxsq.h"
#include "dbfixture.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "refrows.h"
#include "uitest.h"
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace qmx;

namespace {

// Runs the operator screens without blocking on modal windows: the tests put their own functions
// into the global screen hooks, and the answers to questions come from the shared prompter.
class OperatorWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The prompter is shared between tests, so messages or answers left from an earlier one
        // would upset the counts here.
        shown.clear();
        shown.answers.clear();
        // Copies the whole set of hooks before the first change. TearDown can then undo whatever a
        // test replaced, including functions that refer to that test's local variables.
        m_hooks = screenHooks();
        screenHooks().operatorName = [] { return QStringLiteral("管理员"); };
    }
    void TearDown() override {
        screenHooks() = m_hooks;
        // Leaves no operator logged in for the next test.
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // Each modal window the screens open is handed to `script` (which returns its result).
    template <class W> void onModal(std::function<int(W*)> script) {
        // The script runs in place of the modal loop and its return value is handed back as the
        // dialog's result. It is captured by value because the hook outlives this call. A window
        // of another type is recorded as a failure and answered with Rejected, so the calling
        // screen can still finish.
        screenHooks().runModal = [this, script](QDialog* d) {
            ++modalsOpened;
            auto* w = dynamic_cast<W*>(d);
            EXPECT_NE(w, nullptr) << d->objectName().toStdString();
            return w ? script(w) : int(QDialog::Rejected);
        };
    }
    int addOperator(const QString& no, const QString& name) {
        return test::newOperator(db(), no, name);
    }
    // Yields null if the column is edited by some other kind of widget; box() does the same for
    // check boxes.
    static QLineEdit* field(EditorDialog* e, const char* column) { return qobject_cast<QLineEdit*>(e->fieldWidget(column)); }
    static QCheckBox* box(EditorDialog* e, const char* column) { return qobject_cast<QCheckBox*>(e->fieldWidget(column)); }
    // Collects the values in row order, so comparing the list checks the sorting as well as the
    // contents.
    static QStringList column(DataGrid* g, const QString& f) {
        QStringList l;
        for (int r = 0; r < g->rowCount(); ++r) l << g->value(r, f).toString();
        return l;
    }
    // Hidden actions are left out, so the list matches what the user sees on the bar.
    static QStringList toolTexts(QToolBar* bar) {
        QStringList l;
        for (QAction* a : bar->actions())
            if (a->isVisible()) l << a->text();
        return l;
    }
    // Unlike toolTexts(), this finds hidden actions too. A caption that is not there is recorded
    // as a failure, with the text searched for, before null is returned.
    QAction* tool(QToolBar* bar, const QString& text) {
        for (QAction* a : bar->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    test::ScriptedPrompter& shown = test::prompter();
    int modalsOpened = 0;
    ScreenHooks m_hooks;
};

// --- operator list and entry ---

TEST_F(OperatorWindowsTest, ListShowsOperatorsWithItsToolbar) {
    // The test database already holds 管理员, so this operator becomes the second row, index 1 in the
    // checks below.
    addOperator("01", "张三");
    Tfrm_yhy w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "业务员管理");
    EXPECT_EQ(toolTexts(w.toolBar()), (QStringList{"新增.&A", "编辑.&E", "删除.&D", "打印", "导出EXCEL", "权限",
                                                   "基本信息授权", "退出.&Q"}));
    DataGrid* g = w.grid();
    ASSERT_EQ(g->model()->columnCount(), 4);
    QStringList captions;
    for (const GridColumn& c : g->columns()) captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"编号", "业务员", "联系电话", "是否操作员"}));
    EXPECT_EQ(column(g, "kh_xm"), (QStringList{"管理员", "张三"}));
    EXPECT_EQ(g->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Looks in the query behind the grid: four visible columns alone would not show that a fifth
    // had been fetched.
    EXPECT_EQ(g->queryModel()->fieldIndex("kh_ps"), -1); // never the password column
    test::screenshot(&w, "frm_yhy");

    QString printedTitle;
    // Refers to the local printedTitle, so the hook must not outlast this test; TearDown puts the
    // former one back.
    screenHooks().printGrid = [&](QTableView*, const QString& title) { printedTitle = title; };
    w.printGrid();
    EXPECT_EQ(printedTitle, "业务员打印");
}

// The whole sequence takes place in one window: two refused saves, two good ones, then cancel. The
// script runs inside addRecord(), so the checks on the list and the table come after that call.
TEST_F(OperatorWindowsTest, NewOperatorsAreEnteredOneAfterAnotherAndLogInWithoutPassword) {
    Tfrm_yhy w;
    w.refresh();
    onModal<Tfrm_yhydj>([this](Tfrm_yhydj* e) {
        EXPECT_EQ(e->windowTitle(), "业务员登记");
        EXPECT_EQ(e->saveButton()->text(), "确定");
        EXPECT_TRUE(e->isNew());
        EXPECT_TRUE(box(e, "kh_isczy")->isChecked());
        EXPECT_FALSE(box(e, "kh_isgly")->isChecked());
        EXPECT_FALSE(box(e, "kh_jbxx")->isChecked());
        e->show();
        // Needed for the focusWidget() checks below, which give nothing useful while no window is
        // active.
        QApplication::setActiveWindow(e);
        EXPECT_EQ(QApplication::focusWidget(), field(e, "kh_no"));
        // Starts from the last field to show that Tab goes on to the save button and from there to
        // the cancel button.
        box(e, "kh_jbxx")->setFocus();
        QTest::keyClick(box(e, "kh_jbxx"), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), e->saveButton());
        QTest::keyClick(e->saveButton(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), e->cancelButton());
        test::screenshot(e, "frm_yhydj");

        // A number another operator has: refused, nothing stored, the typing stays.
        field(e, "kh_no")->setText("00");
        field(e, "kh_xm")->setText("张三");
        field(e, "kh_lxdw")->setText("12345");
        EXPECT_FALSE(e->save());
        EXPECT_EQ(shown.shown.back().kind, "error");
        EXPECT_EQ(shown.last(), "错误:编号重复故不能保存!!!");
        EXPECT_EQ(count("kh_yhyinfo"), 1);
        EXPECT_EQ(field(e, "kh_xm")->text(), "张三");

        // A name another operator has: refused after the write, nothing stored either.
        shown.clear();
        field(e, "kh_no")->setText("01");
        field(e, "kh_xm")->setText("管理员");
        EXPECT_FALSE(e->save());
        EXPECT_EQ(shown.texts(), QStringList{"错误:姓名重复故不能保存!!!"});
        EXPECT_EQ(count("kh_yhyinfo"), 1);

        shown.clear();
        field(e, "kh_xm")->setText("张三");
        box(e, "kh_jbxx")->setChecked(true);
        // Puts the focus far from the number field on purpose, so that finding it in kh_no after
        // the save proves that the window moved it there.
        box(e, "kh_jbxx")->setFocus();
        EXPECT_TRUE(e->save());
        EXPECT_EQ(shown.shown.size(), 1u);
        EXPECT_EQ(shown.shown[0].text, "保存成功!!!");
        EXPECT_EQ(shown.shown[0].caption, "提示");
        // The window stays for the next one, starting afresh.
        EXPECT_TRUE(e->isVisible());
        // Still 0 because saving a new operator neither accepts nor closes the dialog.
        EXPECT_EQ(e->result(), 0);
        EXPECT_TRUE(field(e, "kh_no")->text().isEmpty());
        EXPECT_TRUE(field(e, "kh_xm")->text().isEmpty());
        // The check boxes go back to their starting values rather than keeping the last entry's:
        // kh_jbxx was ticked for 张三 and is clear again.
        EXPECT_TRUE(box(e, "kh_isczy")->isChecked());
        EXPECT_FALSE(box(e, "kh_jbxx")->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), field(e, "kh_no"));

        field(e, "kh_no")->setText("02");
        field(e, "kh_xm")->setText("李四");
        box(e, "kh_isczy")->setChecked(false);
        EXPECT_TRUE(e->save());
        // One key for each successful save, 张三 and 李四; the two refused attempts add none.
        EXPECT_EQ(e->savedKeys().size(), 2);
        // Entry ends through the cancel button even though records were stored, so the list may
        // not depend on an accepted result to show them.
        e->cancelButton()->click();
        return e->result();
    });
    w.addRecord();
    EXPECT_EQ(modalsOpened, 1);
    EXPECT_EQ(column(w.grid(), "kh_xm"), (QStringList{"管理员", "张三", "李四"}));
    // The list stands on the operator entered last: 管理员 is row 0, 张三 row 1, 李四 row 2.
    EXPECT_EQ(w.grid()->currentRow(), 2);
    EXPECT_EQ(value("SELECT kh_lxdw FROM kh_yhyinfo WHERE kh_no = '01'").toString(), "12345");
    EXPECT_EQ(value("SELECT kh_jbxx FROM kh_yhyinfo WHERE kh_no = '01'").toInt(), 1);
    EXPECT_EQ(value("SELECT kh_isczy FROM kh_yhyinfo WHERE kh_no = '02'").toInt(), 0);
    EXPECT_EQ(value("SELECT kh_isgly FROM kh_yhyinfo WHERE kh_no = '01'").toInt(), 0);
    // No password was entered at any point, and an empty one is accepted at login.
    EXPECT_TRUE(Login(db(), "张三", "").ok());
}

// A blank number or name is refused in the entry window with its message; nothing is stored.
TEST_F(OperatorWindowsTest, EntryRefusesABlankNumberOrName) {
    // An empty key means a new record. The braces matter too: with round brackets this line would
    // declare a function instead of a window.
    Tfrm_yhydj e{QVariant()};
    const int rows = count("kh_yhyinfo");
    const struct {
        const char* no;
        const char* name;
        const char* message;
    } cases[] = {{"", "张三", "错误:员工编号不能为空"}, {"01", "", "错误:员工姓名不能为空"}, {"", "", "错误:员工编号不能为空"}};
    // With both fields blank the message is the one about the number, so the number is checked
    // before the name.
    for (const auto& c : cases) {
        // Adds the expected message to the output of any failure in this pass, which tells the
        // three cases apart.
        SCOPED_TRACE(c.message);
        shown.clear();
        field(&e, "kh_no")->setText(c.no);
        field(&e, "kh_xm")->setText(QString::fromUtf8(c.name));
        EXPECT_FALSE(e.save());
        ASSERT_EQ(shown.shown.size(), 1u);
        EXPECT_EQ(shown.shown[0].kind, "error");
        EXPECT_EQ(shown.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(count("kh_yhyinfo"), rows);
    }
}

// The name column holds ten characters; one outside the Basic Multilingual Plane (two UTF-16
// units) counts once, as the database counts it.
TEST_F(OperatorWindowsTest, NameTakesTenCharactersCountedAsTheDatabaseCounts) {
    Tfrm_yhydj e{QVariant()};
    QLineEdit* name = field(&e, "kh_xm");
    // One such character takes two QChars, so ten of them have a length of 20. A limit of ten on
    // the QString's length would already stop after the fifth.
    const QString ch = QString::fromUcs4(U"\U00020000");
    // Commits the text as an input method does, in one event. Sending a key event for each QChar
    // would split the character into two halves.
    const auto type = [name](const QString& text) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(name, &commit);
    };
    for (int i = 0; i < 10; ++i) type(ch);
    EXPECT_EQ(name->text(), ch.repeated(10));
    type(ch);
    // A character of a single unit is refused as well, so it is not just the second half of a pair
    // that finds no room.
    type("x");
    EXPECT_EQ(name->text(), ch.repeated(10)); // the eleventh is refused
    field(&e, "kh_no")->setText("01");
    ASSERT_TRUE(e.save());
    // Read back from the table to show that the write did not shorten the name either.
    EXPECT_EQ(value("SELECT kh_xm FROM kh_yhyinfo WHERE kh_no = '01'").toString(), ch.repeated(10));
}

// Renamed "确定", the save button still answers Ctrl+S from any field.
TEST_F(OperatorWindowsTest, CtrlSSavesTheEntry) {
    Tfrm_yhydj e{QVariant()};
    e.show();
    QApplication::setActiveWindow(&e);
    // Shortcuts are matched against the active window, so the key must not be sent before the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    field(&e, "kh_no")->setText("03");
    field(&e, "kh_xm")->setText("Wang");
    field(&e, "kh_xm")->setFocus();
    QTest::keyClick(field(&e, "kh_xm"), Qt::Key_S, Qt::ControlModifier);
    // A button's shortcut clicks it a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return value("SELECT count(*) FROM kh_yhyinfo WHERE kh_no = '03'").toInt() == 1; }, 2000));
}

TEST_F(OperatorWindowsTest, EditSavesAndClosesAndTheListStaysOnTheRow) {
    const int zs = addOperator("01", "张三");
    addOperator("02", "李四");
    // Fills a column that the test does not touch in the window. If the save rewrote the record
    // with blanks for such columns, the check on kh_qy below would fail.
    db().exec("UPDATE kh_yhyinfo SET kh_qy = '华东' WHERE autoid = ?", {zs});
    Tfrm_yhy w;
    w.refresh();
    // Makes 张三 the current row, which is the one that Enter will edit.
    ASSERT_TRUE(w.grid()->locateKey(zs));
    onModal<Tfrm_yhydj>([](Tfrm_yhydj* e) {
        EXPECT_FALSE(e->isNew());
        EXPECT_EQ(field(e, "kh_no")->text(), "01");
        EXPECT_EQ(field(e, "kh_xm")->text(), "张三");
        field(e, "kh_xm")->setText("张三丰");
        field(e, "kh_lxdw")->setText("888");
        EXPECT_TRUE(e->save());
        // No button is clicked here: the result passed back to the list is the one save() has left
        // behind.
        return e->result();
    });
    // Enter on the row edits it.
    QTest::keyClick(w.grid(), Qt::Key_Return);
    EXPECT_EQ(modalsOpened, 1);
    EXPECT_EQ(shown.texts(), QStringList{"保存成功!!!"});
    // The name has changed and the list shows it, yet the current row is still found under the
    // same key.
    EXPECT_EQ(w.grid()->currentKey().toInt(), zs);
    EXPECT_EQ(w.grid()->currentValue("kh_xm").toString(), "张三丰");
    EXPECT_EQ(value("SELECT kh_lxdw FROM kh_yhyinfo WHERE autoid = ?", {zs}).toString(), "888");
    EXPECT_EQ(value("SELECT kh_qy FROM kh_yhyinfo WHERE autoid = ?", {zs}).toString(), "华东"); // kept
    // 管理员 and the two added operators: the edit changed a row instead of adding one.
    EXPECT_EQ(count("kh_yhyinfo"), 3);
}

TEST_F(OperatorWindowsTest, AdministratorIsNeitherEditedNorDeleted) {
    Tfrm_yhy w;
    w.refresh();
    ASSERT_EQ(w.grid()->currentValue("kh_no").toString(), "00");
    // Present to count: if either command opened a window, modalsOpened would no longer be 0.
    onModal<QDialog>([](QDialog*) { return int(QDialog::Rejected); });
    w.action(ListScreen::Edit)->trigger();
    EXPECT_EQ(shown.texts(), QStringList{"管理员不能编辑!!!"});
    EXPECT_EQ(shown.shown.back().caption, "提示");
    shown.clear();
    // Any question would now be answered with yes. If the refusal came too late, the deletion
    // would go through and the row count would show it.
    shown.defaultAnswer = true;
    w.action(ListScreen::Delete)->trigger();
    // Switched back because the prompter is shared with other tests.
    shown.defaultAnswer = false;
    EXPECT_EQ(shown.texts(), QStringList{"管理员不能删除"}); // refused before the question
    EXPECT_EQ(modalsOpened, 0);
    EXPECT_EQ(count("kh_yhyinfo"), 1);
}

TEST_F(OperatorWindowsTest, DeleteAsksThenRemovesTheOperatorWithHisRights) {
    const int zs = addOperator("01", "张三");
    addOperator("02", "李四");
    // Gives the operator rows in SYS_CZYQXB, without which the count of 0 after the deletion would
    // prove nothing.
    AddMissingRights(db(), zs);
    GrantAllRights(db(), zs);
    Tfrm_yhy w;
    w.refresh();
    ASSERT_TRUE(w.grid()->locateKey(zs));

    // The first attempt is declined: the question appears, and all three operators stay.
    shown.answers = {false};
    w.deleteRecord();
    EXPECT_EQ(shown.texts(), QStringList{"是否删除当前记录"});
    EXPECT_EQ(count("kh_yhyinfo"), 3);

    shown.clear();
    shown.answers = {true};
    // The Delete key takes the same path as deleteRecord(), question included, and this time the
    // answer is yes.
    QTest::keyClick(w.grid(), Qt::Key_Delete);
    EXPECT_EQ(shown.texts(), (QStringList{"是否删除当前记录", "删除成功!!!"}));
    EXPECT_EQ(column(w.grid(), "kh_xm"), (QStringList{"管理员", "李四"}));
    EXPECT_EQ(value("SELECT count(*) FROM kh_yhyinfo WHERE autoid = ?", {zs}).toInt(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ?", {zs}).toInt(), 0);

    // Nothing left to delete.
    db().exec("DELETE FROM kh_yhyinfo");
    w.refresh();
    shown.clear();
    // With an empty list the command reports that and does not ask.
    w.deleteRecord();
    EXPECT_EQ(shown.texts(), QStringList{"没有要删除的记录"});
}

// --- rights ---

TEST_F(OperatorWindowsTest, RightsWindowAddsTheCatalogueAndStoresEachTick) {
    const int zs = addOperator("01", "张三");
    Tfrm_yhy list;
    list.refresh();
    ASSERT_TRUE(list.grid()->locateKey(zs));
    // The script may refer to local variables because it runs while rightsAction() is being
    // triggered, before this test ends.
    onModal<Tfrm_yhyqx>([&](Tfrm_yhyqx* w) {
        w->show();
        EXPECT_EQ(w->windowTitle(), "用户权限");
        EXPECT_EQ(w->findChild<QLabel*>("lblNo")->text(), "01");
        EXPECT_EQ(w->findChild<QLabel*>("lblName")->text(), "张三");
        DataGrid* g = w->grid();
        EXPECT_EQ(g->rowCount(), count("sys_qxb"));
        // Opening the window has already stored a row for every right in sys_qxb, with none of
        // them granted.
        EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ? AND qxzt = 0", {zs}).toInt(), count("sys_qxb"));
        // Finds the column by its field name, so the checks do not depend on where it stands in
        // the grid.
        const int state = g->columnOf("qxzt");
        // The reference tables' pairs are there to be ticked.
        for (const char* r : {"bmzlcx", "bmzlxg", "crlxck", "crlxxg", "bbzlck", "bbzlxg", "jbzlck", "jbzlxg"}) {
            EXPECT_TRUE(g->locate("qxmc", r)) << r;
            EXPECT_EQ(g->currentValue("mk").toString(), "基本资料") << r;
        }
        EXPECT_TRUE(g->locate("qxmc", "bbzlxg"));
        EXPECT_EQ(g->currentValue("zymc").toString(), "币别资料修改");

        // Space on the row of 物品资料查看 ticks it at once.
        EXPECT_TRUE(g->locate("qxmc", "spzlck"));
        const int row = g->currentRow();
        QTest::keyClick(g, Qt::Key_Space);
        // The table is read directly after the key press: the window has no separate save step,
        // and a tick is stored as it is made.
        EXPECT_EQ(value("SELECT qxzt FROM SYS_CZYQXB WHERE ryid = ? AND qxmc = 'spzlck'", {zs}).toInt(), 1);
        EXPECT_EQ(g->model()->index(row, state).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        // Storing the tick must not move the current row, or the next key press would change a
        // different right.
        EXPECT_EQ(g->currentRow(), row);
        test::screenshot(w, "frm_yhyqx");

        // A click in 状态 of another row ticks that one.
        EXPECT_TRUE(g->locate("qxmc", "xshzb"));
        // visualRect() gives viewport coordinates, which is why the click goes to the viewport and
        // not to the grid itself.
        const QRect cell = g->visualRect(g->model()->index(g->currentRow(), state));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(value("SELECT qxzt FROM SYS_CZYQXB WHERE ryid = ? AND qxmc = 'xshzb'", {zs}).toInt(), 1);
        // Exactly the two rights ticked here, spzlck by key and xshzb by mouse; the click did not
        // take the first one back.
        EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ? AND qxzt = 1", {zs}).toInt(), 2);
        // Takes the closing action by position, so it has to remain the last one on the toolbar.
        w->findChild<QToolBar*>()->actions().last()->trigger(); // 关闭
        return w->result();
    });
    list.rightsAction()->trigger();
    EXPECT_EQ(modalsOpened, 1);

    // At his next login the operator has what was ticked.
    auto r = Login(db(), "张三", "");
    ASSERT_TRUE(r.ok());
    // Of the goods rights only spzlck was ticked, which gives level 1. xshzb was ticked and is
    // held; xsmxb was not and is refused.
    EXPECT_EQ(r.czy->level(Level::Goods), 1);
    EXPECT_TRUE(r.czy->has(SingleRight::xshzb));
    EXPECT_FALSE(r.czy->has(SingleRight::xsmxb));
}

TEST_F(OperatorWindowsTest, RightsWindowSelectAllAndReset) {
    const int zs = addOperator("01", "张三");
    Tfrm_yhyqx w(zs);
    w.refresh();
    EXPECT_EQ(toolTexts(w.toolBar()), (QStringList{"全选", "重新设置", "关闭"}));
    tool(w.toolBar(), "全选")->trigger();
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ? AND qxzt = 1", {zs}).toInt(), count("sys_qxb"));
    // The grid must show the change too, not just the table.
    EXPECT_EQ(w.grid()->model()->index(0, w.grid()->columnOf("qxzt")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Shown first so that isVisible() being false after the reset means the window closed itself.
    w.show();
    tool(w.toolBar(), "重新设置")->trigger();
    // The reset removes the operator's rows altogether instead of setting qxzt to 0; the next
    // opening creates them again.
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ?", {zs}).toInt(), 0);
    EXPECT_FALSE(w.isVisible());
    // Opened again: every right back, none granted.
    Tfrm_yhyqx again(zs);
    again.refresh();
    EXPECT_EQ(again.grid()->rowCount(), count("sys_qxb"));
    EXPECT_EQ(value("SELECT count(*) FROM SYS_CZYQXB WHERE ryid = ? AND qxzt = 1", {zs}).toInt(), 0);
}

// --- basic-information authorisation ---

TEST_F(OperatorWindowsTest, WarehouseIsGrantedThroughTheChoiceAndRevoked) {
    const int zs = addOperator("01", "张三");
    test::addWarehouse(db(), "01", "主仓库");
    // Keeps the ID of the second warehouse, the one chosen later, to compare with the stored kzid.
    const int second = test::addWarehouse(db(), "02", "门市仓");
    Tfrm_yhy list;
    list.refresh();
    ASSERT_TRUE(list.grid()->locateKey(zs));

    int pickers = 0;
    bool choose = true;
    // One hook serves two kinds of window and is entered again from within itself: clicking the
    // add button in the authorisation window opens the choice window, which arrives here as a
    // nested call and leaves through the lower part.
    screenHooks().runModal = [&](QDialog* d) -> int {
        if (auto* w = dynamic_cast<Tfrm_jbxxsq*>(d)) {
            w->show();
            EXPECT_EQ(w->windowTitle(), "基本信息授权表");
            EXPECT_EQ(w->findChild<QLabel*>("lblName")->text(), "张三");
            QTabWidget* tabs = w->tabs();
            EXPECT_EQ(tabs->count(), 3);
            EXPECT_EQ(tabs->tabText(0), "仓库授权");
            EXPECT_EQ(tabs->tabText(1), "物料授权");
            EXPECT_EQ(tabs->tabText(2), "客户授权");
            auto* add = w->findChild<QPushButton*>("btnAdd");
            auto* del = w->findChild<QPushButton*>("btnDelete");
            EXPECT_TRUE(add->isEnabled());

            // A cancelled choice grants nothing.
            choose = false;
            add->click();
            EXPECT_EQ(count("SYS_JBXXSQ"), 0);
            choose = true;
            add->click();
            DataGrid* g = w->grid(0);
            EXPECT_EQ(g->rowCount(), 1);
            // The grid shows the number and name of the warehouse, while the grant row refers to
            // it by ID, as the kzid check below shows.
            EXPECT_EQ(g->currentValue("KZBH").toString(), "02");
            EXPECT_EQ(g->currentValue("KZMC").toString(), "门市仓");
            EXPECT_EQ(value("SELECT kzid FROM SYS_JBXXSQ WHERE RYID = ? AND LX = '仓库'", {zs}).toInt(), second);
            test::screenshot(w, "frm_jbxxsq");

            // Goods are chosen in the goods screen, units in the unit list.
            tabs->setCurrentIndex(1);
            EXPECT_TRUE(add->isEnabled());
            QStringList captions;
            for (const GridColumn& c : w->grid(1)->columns()) captions << c.caption;
            EXPECT_EQ(captions, (QStringList{"物料代号", "物料名称"}));
            tabs->setCurrentIndex(2);
            EXPECT_TRUE(add->isEnabled());
            // Returns to the first tab, because the deletion that follows is checked in that tab's
            // grid.
            tabs->setCurrentIndex(0);
            EXPECT_TRUE(add->isEnabled());
            EXPECT_TRUE(add->toolTip().isEmpty());

            shown.clear();
            // Removes the grant just made; after the one addition both the grid and the table are
            // empty again.
            del->click();
            EXPECT_TRUE(shown.shown.empty()); // no question
            EXPECT_EQ(g->rowCount(), 0);
            EXPECT_EQ(count("SYS_JBXXSQ"), 0);
            w->findChild<QPushButton*>("btnClose")->click();
            return w->result();
        }
        auto* p = dynamic_cast<Tfrm_jbxxsq_ck*>(d);
        EXPECT_NE(p, nullptr);
        if (!p) return int(QDialog::Rejected);
        ++pickers;
        EXPECT_EQ(column(p->grid(), "CK_MC"), (QStringList{"主仓库", "门市仓"}));
        // Stands for the user cancelling the choice window, so the click that led here must add
        // nothing.
        if (!choose) return int(QDialog::Rejected);
        p->show();
        test::screenshot(p, "frm_jbxxsq_ck");
        // Moves to the second row on purpose: choosing the first row by default would give 主仓库 and
        // fail the checks on 门市仓.
        EXPECT_TRUE(p->grid()->locate("CK_NO", "02"));
        QTest::keyClick(p->grid(), Qt::Key_Return); // Enter chooses the row
        EXPECT_EQ(p->result(), QDialog::Accepted);
        return p->result();
    };
    list.grantsAction()->trigger();
    // The choice window came up twice, once cancelled and once used.
    EXPECT_EQ(pickers, 2);
}

TEST_F(OperatorWindowsTest, GrantingTheSameWarehouseTwiceKeepsOneRow) {
    const int zs = addOperator("01", "张三");
    const int wh = test::addWarehouse(db(), "01", "主仓库");
    Tfrm_jbxxsq w(zs);
    // Accepts whichever row the choice window starts on. There is only one warehouse, so both
    // calls choose the same one.
    screenHooks().runModal = [](QDialog* d) {
        auto* p = dynamic_cast<Tfrm_jbxxsq_ck*>(d);
        return p && p->chosenId() > 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    w.addGrant();
    // The second grant is dropped without a message: one row remains and nothing is shown.
    w.addGrant();
    EXPECT_EQ(w.grid(0)->rowCount(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM SYS_JBXXSQ WHERE RYID = ? AND kzid = ?", {zs, wh}).toInt(), 1);
    EXPECT_TRUE(shown.shown.empty());
}

// The goods catalogue joins the goods tab by registering its choice window.
TEST_F(OperatorWindowsTest, RegisteredGoodsChoiceEnablesTheGoodsTab) {
    const int zs = addOperator("01", "张三");
    // The ID 7 is what the replacement choice below returns, and 00001 in WP_CCBM is the value
    // expected in the grant's kzmm.
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_CCBM) VALUES (7, 'A01', '五金', '00001')");
    // The program's own choice window comes back after the test.
    struct Restore {
        // The copy is taken when `restore` is created, before setPicker() below replaces the
        // choice. The destructor then puts it back even if an ASSERT leaves the test early.
        Tfrm_jbxxsq::Picker own = Tfrm_jbxxsq::picker(GrantKindGoods());
        ~Restore() { Tfrm_jbxxsq::setPicker(GrantKindGoods(), own); }
    } restore;
    // Answers with the ID straight away, so no window opens and runModal needs no script.
    Tfrm_jbxxsq::setPicker(GrantKindGoods(), [](QWidget*) { return 7; });
    Tfrm_jbxxsq w(zs);
    auto* add = w.findChild<QPushButton*>("btnAdd");
    w.tabs()->setCurrentIndex(1);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(add->toolTip().isEmpty());
    add->click();
    ASSERT_EQ(w.grid(1)->rowCount(), 1);
    EXPECT_EQ(w.grid(1)->currentValue("KZMC").toString(), "五金");
    // A goods grant also carries the item's WP_CCBM, copied into kzmm.
    EXPECT_EQ(value("SELECT kzmm FROM SYS_JBXXSQ WHERE RYID = ? AND LX = '物料'", {zs}).toString(), "00001");
    // The grant belongs to the goods tab alone; the warehouse tab stays empty.
    EXPECT_EQ(w.grid(0)->rowCount(), 0);
}

} // namespace
