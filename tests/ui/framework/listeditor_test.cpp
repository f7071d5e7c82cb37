// The list and editor bases driven through a warehouse list: add, duplicate refused, edit, delete.
#include "dbfixture.h"
#include "example_screens.h"
#include "framework/screenhooks.h"
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

using namespace qmx;
using qmx::test::ExampleCkEditor;
using qmx::test::ExampleCkList;

namespace {

// Drives a warehouse list and its editor against the test database, with no dialog waiting for a
// user. A test hands a script to onEditor, which installs it as the modal runner; the list's add
// and edit calls then run that script on the dialog they open, and the returned dialog code flows
// back to the list. Messages and questions go to a scripted prompter, so a test queues answers
// before the call and reads the texts afterwards. The checks then compare grid, prompts and table
// rows. The last two tests show the editor directly and send it key events.
QLineEdit* edit(EditorDialog* e, const char* column) { return qobject_cast<QLineEdit*>(e->fieldWidget(column)); }

class ListEditorTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        screenHooks().operatorName = [] { return QStringLiteral("张三"); };
    }
    void TearDown() override {
        // The hooks outlive the test, and a runner set by onEditor captures this fixture, so they
        // go back to the defaults before the fixture is destroyed.
        screenHooks() = defaultScreenHooks();
        DbTest::TearDown();
    }
    // Each editor the list opens is handed to `script`, which returns the dialog's result.
    void onEditor(std::function<int(ExampleCkEditor*)> script) {
        // A later call replaces the earlier script, so one test can play several editors in turn.
        // The script is captured by copy because it runs only when the list opens a dialog, after
        // onEditor has returned.
        screenHooks().runModal = [this, script](QDialog* d) {
            ++editorsOpened;
            auto* e = dynamic_cast<ExampleCkEditor*>(d);
            EXPECT_NE(e, nullptr);
            // An unexpected dialog fails the check above and is then rejected, so the test goes on
            // without dereferencing null.
            return e ? script(e) : int(QDialog::Rejected);
        };
    }
    // Returns the dialog's result rather than what save() returned: a refused save leaves the
    // result short of Accepted, which is also what the list would get from the runner.
    static int fillAndSave(ExampleCkEditor* e, const QString& no, const QString& name) {
        edit(e, "CK_NO")->setText(no);
        edit(e, "CK_MC")->setText(name);
        e->save();
        return e->result();
    }
    int editorsOpened = 0;
    test::ScriptedPrompter& shown = test::prompter();
};

TEST_F(ListEditorTest, AddedWarehouseIsSavedAndBecomesTheCurrentRow) {
    ExampleCkList list;
    list.refresh();
    EXPECT_EQ(list.grid()->rowCount(), 0);
    onEditor([](ExampleCkEditor* e) {
        EXPECT_TRUE(e->isNew());
        EXPECT_TRUE(edit(e, "ID")->text().isEmpty());
        // Ticked before fillAndSave, since that call already saves. The box is cast here because
        // edit() yields null for a widget that is not a line edit.
        qobject_cast<QCheckBox*>(e->fieldWidget("ck_jsf"))->setChecked(true);
        return fillAndSave(e, "01", "主仓库");
    });
    list.addRecord();
    EXPECT_EQ(shown.last(), "保存成功");
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->currentValue("CK_MC").toString(), "主仓库");
    // The ID field was empty in the new editor, so the expected key is read back from the stored
    // row.
    EXPECT_EQ(list.grid()->currentKey().toInt(), value("SELECT ID FROM JC_CKINFO WHERE CK_NO = '01'").toInt());
    EXPECT_EQ(value("SELECT ck_jsf FROM JC_CKINFO").toInt(), 1);
    EXPECT_EQ(list.statusLabel()->text(), "当前数据：【1/1】");
}

TEST_F(ListEditorTest, DuplicateNumberIsRolledBackAndTheEditorKeepsWhatWasTyped) {
    ExampleCkList list;
    list.refresh();
    onEditor([](ExampleCkEditor* e) { return fillAndSave(e, "01", "主仓库"); });
    list.addRecord();
    // Drops the messages of the first save, so that the exact comparison of texts() in the next
    // script sees only the refusal.
    shown.clear();

    onEditor([this](ExampleCkEditor* e) {
        edit(e, "CK_BZ")->setText("楼下");
        EXPECT_FALSE(fillAndSave(e, "01", "副仓库") == QDialog::Accepted);
        // The warehouse is checked after its row was written: the whole save was undone.
        EXPECT_EQ(count("JC_CKINFO"), 1);
        EXPECT_EQ(shown.texts(), QStringList{"错误:仓库编号有重复，故不能保存"});
        EXPECT_EQ(shown.shown.back().kind, "error");
        EXPECT_EQ(edit(e, "CK_NO")->text(), "01");
        EXPECT_EQ(edit(e, "CK_MC")->text(), "副仓库");
        EXPECT_EQ(edit(e, "CK_BZ")->text(), "楼下");
        EXPECT_TRUE(e->isNew());
        // Corrected in the same window, the save goes through.
        edit(e, "CK_NO")->setText("02");
        // Only the number was changed since the refusal. The note read back below therefore proves
        // that the second save wrote the values kept from the first attempt.
        EXPECT_TRUE(e->save());
        return e->result();
    });
    list.addRecord();
    EXPECT_EQ(count("JC_CKINFO"), 2);
    EXPECT_EQ(value("SELECT CK_BZ FROM JC_CKINFO WHERE CK_NO = '02'").toString(), "楼下");
    EXPECT_EQ(list.grid()->rowCount(), 2);
    EXPECT_EQ(list.grid()->currentValue("CK_NO").toString(), "02");
}

TEST_F(ListEditorTest, EnterOnARowEditsItAndTheListStaysOnIt) {
    db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (1, '01', '主仓库'), (2, '02', '副仓库')");
    ExampleCkList list;
    list.refresh();
    // Rows count from 0, so row 1 is the second warehouse, the one with ID 2.
    list.grid()->setCurrentRow(1);
    onEditor([](ExampleCkEditor* e) {
        EXPECT_FALSE(e->isNew());
        EXPECT_EQ(edit(e, "ID")->text(), "2");
        EXPECT_EQ(edit(e, "CK_MC")->text(), "副仓库");
        edit(e, "CK_MC")->setText("二号仓");
        e->save();
        return e->result();
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list.grid(), &enter);
    EXPECT_EQ(editorsOpened, 1);
    EXPECT_EQ(value("SELECT CK_MC FROM JC_CKINFO WHERE ID = 2").toString(), "二号仓");
    EXPECT_EQ(list.grid()->currentKey().toInt(), 2);
    EXPECT_EQ(list.grid()->currentValue("CK_MC").toString(), "二号仓");
}

TEST_F(ListEditorTest, DeleteAsksThenRemovesTheRowOrShowsTheRefusal) {
    db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (1, '01', '主仓库'), (2, '02', '副仓库')");
    // Ties warehouse 2 to a document through ckid and leaves warehouse 1 unused, so one delete can
    // succeed and the other must be refused.
    db().exec("INSERT INTO dbjl (ID, DJLX, ckid) VALUES (1, 13, 2)");
    ExampleCkList list;
    list.refresh();

    list.grid()->setCurrentRow(0);
    shown.answers = {false};
    list.deleteRecord();
    EXPECT_EQ(shown.texts(), QStringList{"确定删除当前记录吗"});
    EXPECT_EQ(count("JC_CKINFO"), 2);

    shown.clear();
    shown.answers = {true};
    list.deleteRecord();
    EXPECT_EQ(shown.last(), "删除成功");
    EXPECT_EQ(count("JC_CKINFO"), 1);
    ASSERT_EQ(list.grid()->rowCount(), 1);
    // The remaining row has become the current one, which is why the next deleteRecord aims at
    // warehouse 2 without selecting it first.
    EXPECT_EQ(list.grid()->currentKey().toInt(), 2);

    // Warehouse 2 is used by a document: the record refuses, nothing changes.
    shown.clear();
    shown.answers = {true};
    list.deleteRecord();
    EXPECT_EQ(shown.last(), "错误:已经在单子中发生，做不能删除");
    EXPECT_EQ(count("JC_CKINFO"), 1);
    EXPECT_EQ(list.grid()->rowCount(), 1);
}

TEST_F(ListEditorTest, WithoutTheRightToModifyOnlyViewing) {
    db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC) VALUES (1, '01', '主仓库')");
    ExampleCkList list;
    list.setModifyAllowed(false, "无权限");
    list.refresh();
    onEditor([](ExampleCkEditor* e) {
        EXPECT_FALSE(e->saveButton()->isEnabled());
        EXPECT_TRUE(edit(e, "CK_MC")->isReadOnly());
        EXPECT_FALSE(e->save());
        return int(QDialog::Rejected);
    });
    list.addRecord();
    EXPECT_EQ(editorsOpened, 0);
    EXPECT_EQ(shown.last(), "无权限");
    // With a yes queued, a confirmation question could not be what stops the delete; the row must
    // survive because of the missing right.
    shown.answers = {true};
    list.deleteRecord();
    EXPECT_EQ(shown.last(), "无权限");
    list.editRecord();
    // The count is still 1 after three calls: adding and deleting stopped at the message, and only
    // editing opened the window, for viewing.
    EXPECT_EQ(editorsOpened, 1);
    EXPECT_EQ(count("JC_CKINFO"), 1);
}

TEST_F(ListEditorTest, EnterInTheEditorMovesToTheNextFieldInsteadOfSaving) {
    ExampleCkEditor e(QVariant(), nullptr);
    e.show();
    // QApplication::focusWidget() reports focus only within the active window, so the checks below
    // depend on this activation.
    QApplication::setActiveWindow(&e);
    QWidget* no = e.fieldWidget("CK_NO");
    no->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), no);
    for (const char* next : {"CK_MC", "CK_BZ", "ck_jsf"}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to whichever widget holds the focus now, so each pass starts where the last
        // one ended: CK_NO to CK_MC, then CK_BZ, then ck_jsf.
        QApplication::sendEvent(QApplication::focusWidget(), &enter);
        EXPECT_EQ(QApplication::focusWidget(), e.fieldWidget(next)) << next;
    }
    EXPECT_TRUE(shown.shown.empty());
    EXPECT_EQ(count("JC_CKINFO"), 0);
}

} // namespace

namespace {

// Enter on a focused button presses it: "保存" saves, "取消" closes without saving.
TEST_F(ListEditorTest, EnterOnAFocusedButtonPressesIt) {
    struct Case {
        int key;
        QString no;
        bool onSave;
        int result;
        int rows;
    };
    // Both cases share one database. The first stores 01, giving 1 row; the second cancels 02, so
    // the count stays at 1 rather than reaching 2.
    const Case cases[] = {
        {Qt::Key_Return, "01", true, QDialog::Accepted, 1},
        {Qt::Key_Enter, "02", false, QDialog::Rejected, 1},
    };
    for (const Case& c : cases) {
        shown.clear();
        ExampleCkEditor e(QVariant(), nullptr);
        e.show();
        QApplication::setActiveWindow(&e);
        edit(&e, "CK_NO")->setText(c.no);
        edit(&e, "CK_MC")->setText("主仓库");
        QPushButton* button = c.onSave ? e.saveButton() : e.cancelButton();
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button);
        // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, and the main key as
        // Key_Return; the two cases cover both.
        QKeyEvent enter(QEvent::KeyPress, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(e.result(), c.result) << c.key;
        // Rejected is also the result of a dialog that was never closed, so for the cancel case
        // this check is what shows that the window really went away.
        EXPECT_FALSE(e.isVisible()) << c.key;
        // 取消 on a typed entry asks first (the scripted answer 否 drops it).
        EXPECT_EQ(shown.texts(), c.onSave ? QStringList{"保存成功"} : QStringList{"单据已修改，保存吗？"}) << c.key;
        EXPECT_EQ(count("JC_CKINFO"), c.rows) << c.key;
    }
}

} // namespace
