// Small reference-table windows driven as a user would: lists, editors, their messages and the
// rules of the records behind them; and the value picker.
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "dbfixture.h"
#include "framework/screenhooks.h"
#include "masterdata/frm_bminfo.h"
#include "masterdata/frm_ckinfo.h"
#include "masterdata/frm_crlx.h"
#include "masterdata/frm_jbxx.h"
#include "masterdata/frm_jbxxzl.h"
#include "masterdata/frm_jcbbzl.h"
#include "masterdata/refdata.h"
#include "refrows.h"
#include "uitest.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace qmx;

namespace {

using test::edit;
using test::pressKey;

// Characters a text field takes (its validator counts them as the database does); 0: no limit.
int charLimit(QLineEdit* w) {
    // The cast gives null both for a field without a validator and for one with another kind of
    // validator, so both report 0.
    auto* v = qobject_cast<const TextWidthValidator*>(w->validator());
    return v ? v->width() : 0;
}

// List windows open their editors modally, so a test first installs a script with onEditor, then
// triggers the list by key or method; the script fills the editor, saves or cancels, and its
// return value becomes the dialog's result. The prompter records each message in order and takes
// its replies to confirmations from `answers`. Checks then compare those messages, the list's grid
// and the tables themselves.
class RefWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
    }
    void TearDown() override {
        // The hook is global and may hold a lambda that captured this fixture or a test's locals.
        // Left in place, it would run with dangling references in a later test.
        screenHooks().runModal = nullptr;
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // An operator holding only the given rights.
    int addOperator(const QString& no, const QStringList& granted) {
        const int id = test::newOperator(db(), no, "操作员" + no);
        AddMissingRights(db(), id);
        // Rights are filled in for the new operator first, then the named ones are switched on. An
        // empty list gives an operator with nothing granted here.
        for (const QString& r : granted) SetRightGranted(db(), id, r, true);
        return id;
    }
    // Each editor a list opens is handed to `script` (as E), which returns the dialog's result.
    template <class E> void onEditor(std::function<int(E*)> script) { test::scriptDialogs(editorsOpened, script); }
    // Being static, it can be called from scripts that do not capture `this`.
    static int saveIt(EditorDialog* e) { return test::saveEditor(e); }
    // Handed to scriptDialogs, which counts here across scripts. It keeps adding up within a test,
    // so a loop that wants a count per round must reset it.
    int editorsOpened = 0;
    test::ScriptedPrompter& shown = test::prompter();
};

// The whole life of a warehouse through its two windows, keyboard where the window offers it.
TEST_F(RefWindowsTest, WarehouseAddedRefusedAsDuplicateEditedAndDeleted) {
    Tfrm_ckinfo list;
    EXPECT_EQ(list.windowTitle(), "仓库资料");
    EXPECT_EQ(list.action(ListScreen::Add)->text(), "新增.&A");
    EXPECT_EQ(list.action(ListScreen::Edit)->text(), "编辑.&E");
    EXPECT_EQ(list.action(ListScreen::Close)->text(), "返回");
    list.refresh();

    // The script runs inside the key press further down, so it has to be installed before it.
    // Checks inside are EXPECT, because ASSERT returns without a value and would not compile in a
    // lambda that returns int.
    onEditor<Tfrm_ckdj>([](Tfrm_ckdj* e) {
        EXPECT_EQ(e->windowTitle(), "仓库资料登记");
        EXPECT_TRUE(e->saveButton()->isEnabled());
        EXPECT_EQ(charLimit(edit(e, "CK_NO")), 5);
        EXPECT_EQ(charLimit(edit(e, "CK_MC")), 50);
        EXPECT_EQ(charLimit(edit(e, "CK_BZ")), 50);
        // A new record has no ID yet; when the same editor opens on a stored row, this field shows
        // the row's key.
        EXPECT_TRUE(edit(e, "ID")->text().isEmpty());
        edit(e, "CK_NO")->setText("01");
        edit(e, "CK_MC")->setText("主仓库");
        qobject_cast<QCheckBox*>(e->fieldWidget("ck_jsf"))->setChecked(true);
        test::screenshot(e, "frm_ckdj");
        return saveIt(e);
    });
    pressKey(list.grid(), Qt::Key_Insert);
    ASSERT_EQ(editorsOpened, 1);
    // The size is asserted before the elements are read, so a missing message ends the test
    // instead of indexing past the end.
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].text, "保存成功");
    EXPECT_EQ(shown.shown[0].caption, "提示");
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->currentValue("CK_MC").toString(), "主仓库");
    EXPECT_EQ(value("SELECT ck_jsf FROM JC_CKINFO WHERE CK_NO = '01'").toInt(), 1);
    // The key is kept because row positions change when rows are added, while the key still finds
    // this warehouse.
    const int firstId = list.grid()->currentKey().toInt();

    // The same number again: refused after the write, nothing kept, the editor keeps the values.
    shown.clear();
    onEditor<Tfrm_ckdj>([this](Tfrm_ckdj* e) {
        edit(e, "CK_NO")->setText("01");
        edit(e, "CK_MC")->setText("副仓库");
        edit(e, "CK_BZ")->setText("楼下");
        EXPECT_NE(saveIt(e), int(QDialog::Accepted));
        EXPECT_EQ(shown.texts(), QStringList{"错误:仓库编号有重复，故不能保存"});
        EXPECT_EQ(shown.shown.back().kind, "error");
        EXPECT_EQ(edit(e, "CK_NO")->text(), "01");
        EXPECT_EQ(edit(e, "CK_MC")->text(), "副仓库");
        EXPECT_EQ(edit(e, "CK_BZ")->text(), "楼下");
        // Counted while the editor is still open: the refused write must already have been undone
        // at this point, not just when the dialog closes.
        EXPECT_EQ(count("JC_CKINFO"), 1);
        return int(QDialog::Rejected);
    });
    list.addRecord();
    EXPECT_EQ(count("JC_CKINFO"), 1);
    EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO").toString(), "主仓库");
    EXPECT_EQ(list.grid()->rowCount(), 1);

    // A second warehouse, then edit the first: the list is read again and stays on it.
    test::addWarehouse(db(), "02", "副仓库");
    // The second row went straight into the table, so the list does not know it until it is read
    // again. The cursor is then put back on the first warehouse for the edit.
    list.refresh();
    list.grid()->locateKey(firstId);
    shown.clear();
    onEditor<Tfrm_ckdj>([firstId](Tfrm_ckdj* e) {
        EXPECT_EQ(edit(e, "ID")->text(), QString::number(firstId));
        EXPECT_EQ(edit(e, "CK_NO")->text(), "01");
        EXPECT_TRUE(qobject_cast<QCheckBox*>(e->fieldWidget("ck_jsf"))->isChecked());
        edit(e, "CK_MC")->setText("一号仓");
        return saveIt(e);
    });
    // Return on the grid opens the editor for the current row, as Insert above opened an empty
    // one.
    pressKey(list.grid(), Qt::Key_Return);
    EXPECT_EQ(shown.texts(), QStringList{"保存成功"});
    EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO WHERE ID = ?", {firstId}).toString(), "一号仓");
    EXPECT_EQ(list.grid()->rowCount(), 2);
    EXPECT_EQ(list.grid()->currentKey().toInt(), firstId);
    EXPECT_EQ(list.grid()->currentValue("CK_MC").toString(), "一号仓");
    test::screenshot(&list, "frm_ckinfo");

    // Delete: No keeps it; Yes removes it and says so.
    shown.clear();
    // The queued false answers the confirmation with No. The list must then stop without a second
    // message, which the size check proves.
    shown.answers = {false};
    list.deleteRecord();
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].kind, "confirm");
    EXPECT_EQ(shown.shown[0].text, "确定删除当前记录吗");
    EXPECT_EQ(count("JC_CKINFO"), 2);
    shown.clear();
    shown.answers = {true};
    pressKey(list.grid(), Qt::Key_Delete);
    EXPECT_EQ(shown.texts(), (QStringList{"确定删除当前记录吗", "删除成功"}));
    EXPECT_EQ(shown.shown.back().caption, "提示");
    EXPECT_EQ(value("SELECT count(*) FROM JC_CKINFO WHERE ID = ?", {firstId}).toInt(), 0);
    EXPECT_EQ(list.grid()->rowCount(), 1);
    // With the first row gone, the cursor has to land on the remaining one rather than on nothing.
    EXPECT_EQ(list.grid()->currentValue("CK_NO").toString(), "02");
}

// View right only (ckzlck): the editors open but cannot save, delete is refused before asking.
TEST_F(RefWindowsTest, WarehouseViewRightOnlyCannotSaveOrDelete) {
    test::addWarehouse(db(), "01", "主仓库");
    // The operator is switched before the list is built, so the window is created under the
    // restricted rights.
    login(addOperator("01", {"ckzlck"}));
    Tfrm_ckinfo list;
    EXPECT_FALSE(list.canModify());
    list.refresh();

    onEditor<Tfrm_ckdj>([](Tfrm_ckdj* e) {
        EXPECT_FALSE(e->saveButton()->isEnabled());
        edit(e, "CK_MC")->setText("改名");
        // The disabled button is not the sole guard: save() called directly must refuse as well.
        // It does so silently, as the empty prompter after both editors shows.
        EXPECT_FALSE(e->save());
        return int(QDialog::Rejected);
    });
    list.editRecord();
    list.addRecord();
    // One editor for the edit and one for the add: this list lets a viewer open both, unlike the
    // lists in the next test.
    EXPECT_EQ(editorsOpened, 2);
    EXPECT_TRUE(shown.shown.empty());

    // A Yes is waiting, so if the list did ask, the row would be deleted. A single entry of kind
    // "message" shows the question was not reached.
    shown.answers = {true};
    list.deleteRecord();
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].kind, "message");
    EXPECT_EQ(shown.shown[0].text, "无权限");
    EXPECT_EQ(shown.shown[0].caption, "提示");
    EXPECT_EQ(count("JC_CKINFO"), 1);
    EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO").toString(), "主仓库");

    // The modify right (ckzlxg) saves and deletes.
    login(addOperator("02", {"ckzlxg"}));
    Tfrm_ckinfo full;
    EXPECT_TRUE(full.canModify());
}

// The view right alone opens the department, in/out type, currency and value lists read-only:
// 新增 and 删除 say "无此权限" before anything else, 编辑 shows the row but cannot save. The
// modify right gives them back.
TEST_F(RefWindowsTest, ReferenceListsAreReadOnlyWithTheViewRightOnly) {
    // Each table needs exactly one row for the checks in the loop. No currency is added, because
    // the test database already holds one.
    test::addDepartment(db(), "01", "销售部");
    test::addReason(db(), "领用", ReasonDirection::Issue);
    test::addValue(db(), defaultValueKind(), "箱");
    struct Case {
        const char* view;
        const char* modify;
        std::function<ListScreen*()> open;
        const char* table;
    };
    // Each opener returns a new window that the loop takes over in a unique_ptr, so a case can
    // open its window twice, once for each operator.
    const Case cases[] = {
        {"bmzlcx", "bmzlxg", [] { return new Tfrm_bminfo; }, "JC_BMINFO"},
        {"crlxck", "crlxxg", [] { return new Tfrm_crlx; }, "JC_QTCRLX"},
        {"bbzlck", "bbzlxg", [] { return new Tfrm_jcbbzl; }, "JC_BB"},
        {"jbzlck", "jbzlxg", [] { return new Tfrm_jbxxzl; }, "JC_QTLX"},
    };
    int no = 0;
    // Pads to two digits, so 1 becomes "01". Two logins for each of four cases use "01" to "08",
    // which keeps the operator numbers distinct.
    const auto nextNo = [&no] { return QString("%1").arg(++no, 2, 10, QChar('0')); };
    // Written against the base class, one script serves the editors of all four lists and stays
    // installed for the whole loop.
    onEditor<EditorDialog>([](EditorDialog* e) {
        EXPECT_FALSE(e->saveButton()->isEnabled());
        EXPECT_FALSE(e->save());
        return int(QDialog::Rejected);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        login(addOperator(nextNo(), {c.view}));
        std::unique_ptr<ListScreen> list(c.open());
        list->refresh();
        ASSERT_EQ(list->grid()->rowCount(), 1);
        shown.clear();
        shown.answers = {true};
        // Reset for each case, since the counter would otherwise carry over the editor opened in
        // the round before.
        editorsOpened = 0;
        list->addRecord();
        list->deleteRecord();
        EXPECT_EQ(editorsOpened, 0);
        // One message for the add and one for the delete. The Yes queued above stays unused,
        // because neither gets as far as a question or an editor.
        ASSERT_EQ(shown.shown.size(), 2u);
        for (const auto& s : shown.shown) {
            EXPECT_EQ(s.kind, "message");
            EXPECT_EQ(s.text, "无此权限");
            EXPECT_EQ(s.caption, "提示");
        }
        list->editRecord();
        EXPECT_EQ(editorsOpened, 1);
        // Add, delete and edit have all been tried by now, and the table still holds its one row.
        EXPECT_EQ(count(c.table), 1);

        login(addOperator(nextNo(), {c.modify}));
        std::unique_ptr<ListScreen> full(c.open());
        EXPECT_TRUE(full->modifyAllowed());
    }
}

// The list as the basic-information authorisation window uses it: "选择" closes with OK on the
// current row, and not on an empty list.
TEST_F(RefWindowsTest, WarehouseChooseNeedsRows) {
    Tfrm_ckinfo empty;
    empty.enableChoose();
    empty.refresh();
    empty.choose();
    EXPECT_NE(empty.result(), int(QDialog::Accepted));

    test::addWarehouse(db(), "01", "主仓库");
    const int second = test::addWarehouse(db(), "02", "副仓库");
    Tfrm_ckinfo list;
    list.enableChoose();
    list.refresh();
    // Rows count from 0, so this is warehouse "02". Choosing a row other than the first shows that
    // the ID comes from the cursor.
    list.grid()->setCurrentRow(1);
    list.choose();
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
    EXPECT_EQ(list.chosenId(), second);
}

// One department goes through add, a refused delete and an accepted delete. The difference between
// the two deletes is a single stock document row that carries its ID.
TEST_F(RefWindowsTest, DepartmentAddedAndRefusedOnDeleteWhileAStockDocumentNamesIt) {
    Tfrm_bminfo list;
    EXPECT_EQ(list.windowTitle(), "部门资料");
    list.refresh();
    onEditor<Tfrm_bmzldj>([](Tfrm_bmzldj* e) {
        EXPECT_EQ(e->windowTitle(), "部门资料登记");
        edit(e, "bh")->setText("001");
        edit(e, "mc")->setText("销售部");
        test::screenshot(e, "frm_bmzldj");
        return saveIt(e);
    });
    list.addRecord();
    EXPECT_EQ(shown.texts(), QStringList{"保存成功"});
    ASSERT_EQ(list.grid()->rowCount(), 1);
    const int id = list.grid()->currentKey().toInt();
    EXPECT_EQ(value("SELECT mc FROM JC_BMINFO WHERE ID = ?", {id}).toString(), "销售部");
    test::screenshot(&list, "frm_bminfo");

    // The link that blocks the delete is bmid, so the ID read from the grid goes in here.
    db().exec("INSERT INTO dbjl (ID, DJLX, bmid) VALUES (1, 13, ?)", {id});
    shown.clear();
    shown.answers = {true};
    list.deleteRecord();
    // The question comes before the check for use, so the refusal follows a Yes and the row stays
    // both in the table and in the list.
    EXPECT_EQ(shown.texts(), (QStringList{"删除当前记录吗", "错误:在出入库单中已经有发生了，故不能删除"}));
    EXPECT_EQ(count("JC_BMINFO"), 1);
    EXPECT_EQ(list.grid()->rowCount(), 1);

    // With the document gone, the same delete on the same row must succeed.
    db().exec("DELETE FROM dbjl");
    shown.clear();
    shown.answers = {true};
    list.deleteRecord();
    EXPECT_EQ(shown.texts(), (QStringList{"删除当前记录吗", "删除成功"}));
    EXPECT_EQ(count("JC_BMINFO"), 0);
    EXPECT_EQ(list.grid()->rowCount(), 0);
}

// A row another workstation deleted meanwhile: the delete says so as an error, never "删除成功",
// and the list is read again.
TEST_F(RefWindowsTest, DeletingARowAlreadyGoneSaysSoAndReloadsTheList) {
    const int gone = test::addDepartment(db(), "001", "销售部");
    test::addDepartment(db(), "002", "采购部");
    Tfrm_bminfo list;
    list.refresh();
    ASSERT_TRUE(list.grid()->locateKey(gone));
    // A second connection plays the other workstation. The list still shows the deleted row, which
    // is what lets the test try to delete it.
    auto other = openSecond();
    other->exec("DELETE FROM JC_BMINFO WHERE ID = ?", {gone});
    // This row is there to prove the reload: a list that just dropped the missing row would show
    // 采购部 alone, while one read again shows 财务部 too.
    test::addDepartment(*other, "003", "财务部");

    shown.answers = {true};
    list.deleteRecord();
    EXPECT_EQ(shown.texts(), (QStringList{"删除当前记录吗", "错误:此记录已经不存在"}));
    EXPECT_EQ(shown.shown.back().kind, "error");
    QStringList names;
    for (int r = 0; r < list.grid()->rowCount(); ++r) names << list.grid()->value(r, "mc").toString();
    EXPECT_EQ(names, (QStringList{"采购部", "财务部"}));
    EXPECT_EQ(count("JC_BMINFO"), 2);
}

// The row being edited was deleted by another workstation: the save says so as an error, writes
// nothing and the editor stays open; a list still showing the row cannot open its editor.
TEST_F(RefWindowsTest, EditingARowAlreadyGoneIsRefused) {
    const int gone = test::addDepartment(db(), "001", "销售部");
    Tfrm_bminfo list;
    list.refresh();
    ASSERT_TRUE(list.grid()->locateKey(gone));
    onEditor<Tfrm_bmzldj>([this, gone](Tfrm_bmzldj* e) {
        EXPECT_EQ(edit(e, "mc")->text(), "销售部");
        // The row goes after the editor has loaded it, so the loss can come to light only at save
        // time.
        openSecond()->exec("DELETE FROM JC_BMINFO WHERE ID = ?", {gone});
        edit(e, "mc")->setText("市场部");
        EXPECT_FALSE(e->save());
        EXPECT_EQ(shown.texts(), QStringList{"错误:此记录已经不存在"});
        EXPECT_EQ(shown.shown.back().kind, "error");
        // The typed name survives the refusal.
        EXPECT_EQ(edit(e, "mc")->text(), "市场部");
        return int(QDialog::Rejected);
    });
    list.editRecord();
    EXPECT_EQ(editorsOpened, 1);
    EXPECT_EQ(count("JC_BMINFO"), 0);

    shown.clear();
    list.editRecord();
    // Still 1: this time the missing row is noticed before an editor is made, so the script does
    // not run again.
    EXPECT_EQ(editorsOpened, 1);
    EXPECT_EQ(shown.texts(), QStringList{"错误:此记录已经不存在"});
}

// One editor session covers both attempts: a reason of blanks is refused, then the same open
// dialog is corrected and saved. The stored direction is checked in the table, in the grid and in
// a second editor.
TEST_F(RefWindowsTest, BlankReasonIsRefusedAndTheEditorStaysOpen) {
    Tfrm_crlx list;
    EXPECT_EQ(list.windowTitle(), "出入类型");
    list.refresh();
    onEditor<Tfrm_crlxdj>([this](Tfrm_crlxdj* e) {
        EXPECT_EQ(e->windowTitle(), "出入类型登记");
        auto* direction = qobject_cast<QComboBox*>(e->fieldWidget("djlb"));
        EXPECT_EQ(direction->count(), 2);
        EXPECT_EQ(direction->itemText(0), "入库");
        EXPECT_EQ(direction->itemText(1), "出库");
        // Three spaces, not an empty text, so the check has to ignore blanks to refuse this.
        edit(e, "crlx")->setText("   ");
        EXPECT_NE(saveIt(e), int(QDialog::Accepted));
        EXPECT_EQ(shown.texts(), QStringList{"错误:出入类型不能为空!!!"});
        EXPECT_EQ(count("JC_QTCRLX"), 0);
        edit(e, "crlx")->setText("领用");
        // Index 1 is "出库", which the table stores as "C".
        direction->setCurrentIndex(1);
        test::screenshot(e, "frm_crlxdj");
        return saveIt(e);
    });
    list.addRecord();
    EXPECT_EQ(shown.last(), "保存成功");
    EXPECT_EQ(value("SELECT djlb FROM JC_QTCRLX WHERE crlx = '领用'").toString(), "C");
    ASSERT_EQ(list.grid()->rowCount(), 1);
    // The grid shows the direction's wording from its own column, djlbmc, while the table keeps
    // the letter in djlb.
    const QModelIndex cell = list.grid()->model()->index(0, list.grid()->columnOf("djlbmc"));
    EXPECT_EQ(cell.data().toString(), "出库");
    test::screenshot(&list, "frm_crlx");

    // Editing shows the stored direction.
    onEditor<Tfrm_crlxdj>([](Tfrm_crlxdj* e) {
        EXPECT_EQ(qobject_cast<QComboBox*>(e->fieldWidget("djlb"))->currentText(), "出库");
        EXPECT_EQ(edit(e, "crlx")->text(), "领用");
        return int(QDialog::Rejected);
    });
    list.editRecord();
    EXPECT_EQ(editorsOpened, 2);
}

TEST_F(RefWindowsTest, CurrencySymbolInUseCannotChangeButNameAndRateCan) {
    const int rmb = value("SELECT ID FROM JC_BB WHERE BBFH = 'RMB'").toInt();
    // An order naming RMB puts the symbol in use. That blocks changing the symbol and deleting the
    // currency, but not changing its name or rate.
    db().exec("INSERT INTO XS_DD (ID, djlx, bbfh) VALUES (1, 1, 'RMB')");
    Tfrm_jcbbzl list;
    EXPECT_EQ(list.windowTitle(), "币别资料");
    list.refresh();
    ASSERT_TRUE(list.grid()->locateKey(rmb));

    onEditor<Tfrm_jcbbzldj>([this](Tfrm_jcbbzldj* e) {
        EXPECT_EQ(e->windowTitle(), "基础币别资料");
        EXPECT_EQ(edit(e, "BBFH")->text(), "RMB");
        EXPECT_EQ(edit(e, "hl")->text(), "1");
        edit(e, "BBFH")->setText("CNY");
        EXPECT_NE(saveIt(e), int(QDialog::Accepted));
        EXPECT_EQ(shown.last(), "错误:币别代号已经发生了，故不能更改");
        // The symbol is put back first, so the next refusal can come from the rate alone.
        edit(e, "BBFH")->setText("RMB");
        // setText does not stop at the validator, so this text reaches the check made on saving,
        // which typing might not allow.
        edit(e, "hl")->setText("1.5x");
        EXPECT_NE(saveIt(e), int(QDialog::Accepted));
        EXPECT_EQ(shown.last(), "错误:汇率不是有效的数字");
        edit(e, "BBMC")->setText("人民币元");
        // The rate takes the column's four places, no fifth.
        edit(e, "hl")->setText("1.000");
        // Typed key by key so that the validator takes part: the 1 completes four places, 1.0001,
        // and the 9 would be a fifth and is dropped.
        QTest::keyClicks(edit(e, "hl"), "19");
        EXPECT_EQ(edit(e, "hl")->text(), "1.0001");
        test::screenshot(e, "frm_jcbbzldj");
        return saveIt(e);
    });
    list.editRecord();
    EXPECT_EQ(shown.last(), "保存成功");
    EXPECT_EQ(value("SELECT BBFH FROM JC_BB WHERE ID = ?", {rmb}).toString(), "RMB");
    EXPECT_EQ(value("SELECT BBMC FROM JC_BB WHERE ID = ?", {rmb}).toString(), "人民币元");
    // Compared as decimals, so the way the database writes the number, such as trailing zeros,
    // does not matter.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT hl FROM JC_BB WHERE ID = ?", {rmb})), *Decimal::parse("1.0001"));
    const QModelIndex rate = list.grid()->model()->index(list.grid()->currentRow(), list.grid()->columnOf("hl"));
    EXPECT_EQ(rate.data().toString(), "1.0001");
    test::screenshot(&list, "frm_jcbbzl");

    shown.clear();
    shown.answers = {true};
    list.deleteRecord();
    EXPECT_EQ(shown.texts(), (QStringList{"删除当前记录吗", "错误:此币别已经发生了，故不能删除"}));
    EXPECT_EQ(count("JC_BB"), 1);
}

// Each editor opens with the focus in its first field, so typing fills it and Space does not
// save; Tab walks the fields in order, then "保存" and "取消".
TEST_F(RefWindowsTest, EditorsOpenOnTheFirstFieldAndTabEndsWithSaveThenCancel) {
    struct Case {
        std::function<EditorDialog*()> open;
        QStringList fields;
    };
    // The order of the names is the expected Tab order, and the first name is the field that must
    // have the focus on opening. Adding or moving a field in an editor means changing its list
    // here.
    const Case cases[] = {
        {[] { return new Tfrm_ckdj(QVariant()); }, {"CK_NO", "CK_MC", "CK_BZ", "ck_jsf"}},
        {[] { return new Tfrm_bmzldj(QVariant()); }, {"bh", "mc"}},
        {[] { return new Tfrm_crlxdj(QVariant()); }, {"crlx", "djlb"}},
        {[] { return new Tfrm_jcbbzldj(QVariant()); }, {"BBFH", "BBMC", "hl"}},
        {[] { return new Tfrm_jbxxdj(QVariant(), "区域"); }, {"SVALUE"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EditorDialog> e(c.open());
        SCOPED_TRACE(e->windowTitle().toStdString());
        e->show();
        // focusWidget() gives a widget just when the application has an active window, so the
        // dialog is made active before the focus is read.
        QApplication::setActiveWindow(e.get());
        QWidget* first = e->fieldWidget(c.fields[0]);
        EXPECT_EQ(QApplication::focusWidget(), first);

        // What is typed first lands in the first field and nothing is saved.
        shown.clear();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The space is the point of this text: on a focused button it would press it, while in a
        // field it is an ordinary character.
        QTest::keyClicks(QApplication::focusWidget(), "7 ");
        EXPECT_TRUE(shown.shown.empty()) << shown.last().toStdString();
        EXPECT_TRUE(e->isVisible());
        if (auto* line = qobject_cast<QLineEdit*>(first)) {
            EXPECT_EQ(line->text(), "7 ");
        }

        // The walk starts from a known place, whatever the typing did to the focus.
        first->setFocus();
        QList<QWidget*> expected;
        for (const QString& f : c.fields.mid(1)) expected << e->fieldWidget(f);
        // The first field comes last, so the walk must close the circle. For bh and mc that is
        // four Tabs: mc, save, cancel, bh.
        expected << e->saveButton() << e->cancelButton() << first;
        QList<QWidget*> walked;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        EXPECT_EQ(walked, expected);
    }
    // The counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
    EXPECT_EQ(count("JC_CKINFO") + count("JC_BMINFO") + count("JC_QTCRLX"), 0);
}

// The value list opens on units with no kind chosen: a value added then is a unit. A value of
// "收付账户" keeps an account of its name.
TEST_F(RefWindowsTest, ValueListAddsToTheChosenKindAndMirrorsAccounts) {
    test::addValue(db(), "区域", "华东");
    test::addValue(db(), "收付账户", "现金");
    Tfrm_jbxxzl w;
    EXPECT_EQ(w.windowTitle(), "基本资料");
    QStringList kinds;
    for (int i = 0; i < w.kindTree()->topLevelItemCount(); ++i) kinds << w.kindTree()->topLevelItem(i)->text(0);
    EXPECT_EQ(kinds, (QStringList{"计量单位", "区域", "采购员", "物料类别", "收付账户"}));
    w.refresh();
    EXPECT_EQ(w.shownKind(), "计量单位");
    // Shown and selected kind differ at this point: the list falls back to units although the tree
    // has no selection. The add below relies on that fallback.
    EXPECT_TRUE(w.selectedKind().isEmpty());
    // Both values seeded above belong to other kinds, so the unit list starts empty.
    EXPECT_EQ(w.grid()->rowCount(), 0);

    onEditor<Tfrm_jbxxdj>([](Tfrm_jbxxdj* e) {
        EXPECT_EQ(e->windowTitle(), "基本资料");
        edit(e, "SVALUE")->setText("箱");
        test::screenshot(e, "frm_jbxxdj");
        return saveIt(e);
    });
    w.addRecord();
    EXPECT_EQ(shown.last(), "保存成功");
    EXPECT_EQ(value("SELECT ZDLX FROM JC_QTLX WHERE SVALUE = '箱'").toString(), "计量单位");
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->currentValue("SVALUE").toString(), "箱");

    ASSERT_TRUE(w.selectKind("区域"));
    // Choosing a kind reads its rows at once; no refresh() is called in between.
    EXPECT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->currentValue("SVALUE").toString(), "华东");
    test::screenshot(&w, "frm_jbxxzl");

    ASSERT_TRUE(w.selectKind("收付账户"));
    onEditor<Tfrm_jbxxdj>([](Tfrm_jbxxdj* e) {
        edit(e, "SVALUE")->setText("工商银行");
        return saveIt(e);
    });
    w.addRecord();
    EXPECT_EQ(value("SELECT ZDLX FROM JC_QTLX WHERE SVALUE = '工商银行'").toString(), "收付账户");
    EXPECT_EQ(value("SELECT zk_lx FROM JC_ZKINFO WHERE zk_mc = '工商银行'").toString(), "Y");
    // The seeded 现金 and the new 工商银行.
    EXPECT_EQ(w.grid()->rowCount(), 2);

    // Renaming the value renames its account; deleting it deletes the account.
    ASSERT_TRUE(w.grid()->locate("SVALUE", "工商银行"));
    onEditor<Tfrm_jbxxdj>([](Tfrm_jbxxdj* e) {
        // The editor takes its kind from the row, which tells the save that an account has to
        // follow the new name.
        EXPECT_EQ(e->kind(), "收付账户");
        edit(e, "SVALUE")->setText("建设银行");
        return saveIt(e);
    });
    w.editRecord();
    EXPECT_EQ(value("SELECT count(*) FROM JC_ZKINFO WHERE zk_mc = '工商银行'").toInt(), 0);
    EXPECT_EQ(value("SELECT zk_lx FROM JC_ZKINFO WHERE zk_mc = '建设银行'").toString(), "Y");
    shown.clear();
    shown.answers = {true};
    w.deleteRecord();
    EXPECT_EQ(shown.texts(), (QStringList{"删除当前记录吗", "删除成功"}));
    EXPECT_EQ(value("SELECT count(*) FROM JC_ZKINFO WHERE zk_mc = '建设银行'").toInt(), 0);
    // 现金 is left, so the delete removed one value and not the whole kind.
    EXPECT_EQ(value("SELECT count(*) FROM JC_QTLX WHERE ZDLX = '收付账户'").toInt(), 1);
}

TEST_F(RefWindowsTest, PickerFindsValuesOfItsKindByPartOfTheText) {
    // The values come in pairs that differ just when wildcards are at work: as a pattern, "0%"
    // would also find "100装" and "a_b" would also find "axb".
    for (const char* v : {"10%装", "100装", "a_b", "axb", "Box"}) test::addValue(db(), "计量单位", v);
    // Contains "0%" as well but is of another kind, so a search that forgot the kind would return
    // it.
    test::addValue(db(), "区域", "10%区");
    Tfrm_jbxx w("计量单位");
    const auto found = [&w](const QString& text) {
        w.textEdit()->setText(text);
        // Finding nothing is a valid outcome, so 0 passes; a negative result does not.
        EXPECT_GE(w.search(), 0);
        QStringList values;
        for (int r = 0; r < w.grid()->rowCount(); ++r) values << w.grid()->value(r, "SVALUE").toString();
        return values;
    };
    struct Case { QString text; QStringList values; };
    const Case cases[] = {
        {"0%", {"10%装"}},          // % is a plain character
        {"a_b", {"a_b"}},           // so is _
        {"装", {"10%装", "100装"}},
        {"box", {"Box"}},           // without regard to case
        {"", {"10%装", "100装", "a_b", "axb", "Box"}},
        {"区", {}},                 // other kinds are not searched
    };
    // The case without a match has to stay last: it leaves the grid empty, and the choose() that
    // follows depends on that.
    for (const Case& c : cases) EXPECT_EQ(found(c.text), c.values) << c.text.toStdString();

    // Nothing found: "选中" does nothing. Enter in the text searches and goes to the rows;
    // Enter on a row chooses it.
    w.choose();
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    w.textEdit()->setText("100");
    pressKey(w.textEdit(), Qt::Key_Return);
    // "100" is part of "100装" but not of "10%装", so one row is left for the Enter below to choose.
    ASSERT_EQ(w.grid()->rowCount(), 1);
    test::screenshot(&w, "frm_jbxx");
    pressKey(w.grid(), Qt::Key_Return);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.chosenValue(), "100装");
    EXPECT_EQ(w.chosenId(), value("SELECT ID FROM JC_QTLX WHERE SVALUE = '100装'").toInt());

    // The opener's way: the kind is the title, the typed text the first search.
    screenHooks().runModal = [](QDialog* d) {
        auto* p = dynamic_cast<Tfrm_jbxx*>(d);
        EXPECT_NE(p, nullptr);
        // EXPECT_NE records the failure but goes on, so this return keeps a null pointer from
        // being used.
        if (!p) return int(QDialog::Rejected);
        EXPECT_EQ(p->windowTitle(), "区域");
        EXPECT_EQ(p->grid()->rowCount(), 1);
        p->choose();
        return p->result();
    };
    // The "%" is searched as plain text here too, and 10%区 contains it.
    EXPECT_EQ(Tfrm_jbxx::pick("区域", "%"), std::optional<QString>("10%区"));
    screenHooks().runModal = [](QDialog*) { return int(QDialog::Rejected); };
    // Cancelling gives no value at all, which a caller can tell apart from a chosen text.
    EXPECT_EQ(Tfrm_jbxx::pick("区域"), std::nullopt);
}

} // namespace
