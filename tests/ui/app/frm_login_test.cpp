// Login window and password change window: driven through their fields and buttons.
#include "app/frm_czypsxg.h"
#include "app/frm_login.h"
#include "app/kh_yhyinfo.h"
#include "app/lunar.h"
#include "app/operators.h"
#include "dbfixture.h"
#include "framework/msgprompter.h"
#include "refrows.h"
#include "platform/transaction.h"
#include "framework/screenhooks.h"
#include "uitest.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qmx;

namespace {

// Fixture for both windows. The logged-in operator, the prompter and the screen hooks are shared
// by the whole program, so they are reset around each test; otherwise one test's login or messages
// would show up in the next.
class LoginWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        setGCzy(nullptr);
        test::prompter().clear();
    }
    void TearDown() override {
        // The operator record may have been made with db(), so it is let go before the base
        // fixture tears down.
        setGCzy(nullptr);
        // A test may install a hook that captures its own local variables by reference. Such a
        // hook must not outlive the test.
        screenHooks() = defaultScreenHooks();
        test::DbTest::TearDown();
    }
    // A new operator through the operator functions; the password is set on the record.
    int addOperator(const QString& no, const QString& name, const QString& password, bool mayLogIn = true) {
        const int id = test::newOperator(db(), no, name, [mayLogIn](Tkh_yhyinfo& r) { r.kh_isczy = mayLogIn; });
        // With an empty password the record stays as it was created, which gives an operator who
        // logs in with an empty password.
        if (!password.isEmpty()) {
            // The new row is read back by its key, gets the password and is saved, all in one
            // transaction that is committed last.
            Transaction tx(db());
            Tkh_yhyinfo r(db());
            r.Load(id);
            r.SetPassword(password);
            r.Save();
            tx.commit();
        }
        return id;
    }
    // Finds a control by its object name and type. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value; a missing control is reported by name and comes back as null,
    // so callers that go on to use it assert first where they check.
    template <class T> T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

// --- login ---

TEST_F(LoginWindowsTest, ListsOperatorsWhoMayLogInAndShowsTheDateLine) {
    // Entered as 02, 01, 03, so the expected order 张三, 李四 cannot come from the order of entry.
    addOperator("02", "李四", "");
    addOperator("01", "张三", "");
    addOperator("03", "王五", "", /*mayLogIn=*/false);
    Tfrm_login w(nullptr, QDate(2024, 2, 10));
    auto* name = child<QComboBox>(&w, "cbName");
    ASSERT_TRUE(name);
    QStringList items;
    for (int i = 0; i < name->count(); ++i) items << name->itemText(i);
    // Administrators last, the others by number; 王五 may not log in.
    EXPECT_EQ(items, (QStringList{"张三", "李四", "管理员"}));
    // Index 1 is the second of the three names, 李四.
    EXPECT_EQ(name->currentIndex(), 1);
    EXPECT_EQ(w.windowTitle(), "用户登陆窗口");
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(child<QLabel>(&w, "lblDate")->text(), LoginDateLine(QDate(2024, 2, 10)));
    // 10 February 2024 is the first day of the lunar year, so the fixed date must give this text.
    EXPECT_TRUE(child<QLabel>(&w, "lblDate")->text().contains("正月初一"));
    w.show();
    test::screenshot(&w, "frm_login");
}

// The second name is preselected; with one operator, that one, so Enter logs in at once.
TEST_F(LoginWindowsTest, OnlyOperatorIsPreselected) {
    Tfrm_login w(nullptr);
    auto* name = child<QComboBox>(&w, "cbName");
    // Nobody was added, so the list holds just the administrator the test database starts with.
    ASSERT_EQ(name->count(), 1);
    EXPECT_EQ(name->currentIndex(), 0);
    EXPECT_EQ(name->currentText(), "管理员");
    w.show();
    // The window's own focusWidget() is asked, not the application's, so the check does not depend
    // on the window being active.
    EXPECT_EQ(w.focusWidget(), child<QLineEdit>(&w, "edtPassword"));
}

// The login window's boxes and name list open over the window, also while no window is active
// (the frameless window before the window manager activates it).
TEST_F(LoginWindowsTest, BoxesAndNameListOpenOverTheWindow) {
    addOperator("01", "张三", "s3cret");
    Tfrm_login w(nullptr);
    w.setWindowModality(Qt::ApplicationModal); // as exec() shows it
    w.show();
    auto* name = child<QComboBox>(&w, "cbName");
    auto* password = child<QLineEdit>(&w, "edtPassword");
    // With no active window, a box that took its parent from the active window would get none. The
    // parent must come from the login window itself.
    QApplication::setActiveWindow(nullptr);

    // The scripted prompter records messages; this one opens real message boxes, whose parent and
    // place can be measured.
    WidgetPrompter boxes;
    QWidget* parent = nullptr;
    QRect boxRect;
    // Stands in for the modal loop, which would wait for a user. The box is shown just long enough
    // to take its frame and is then answered with Ok.
    screenHooks().runModal = [&](QDialog* d) {
        QMessageBox& box = *qobject_cast<QMessageBox*>(d);
        parent = box.parentWidget();
        box.show();
        boxRect = box.frameGeometry();
        box.hide();
        return int(QMessageBox::Ok);
    };
    setPrompter(&boxes);
    name->setEditText("张三");
    password->setText("wrong");
    child<QPushButton>(&w, "btnLogin")->click();
    // `boxes` is a local variable, so the shared prompter is put back as soon as the click is
    // done.
    setPrompter(&test::prompter());
    EXPECT_EQ(parent, &w);
    // The centre is tested rather than the whole frame, so a box wider than the login window still
    // passes.
    EXPECT_TRUE(w.frameGeometry().contains(boxRect.center())) << boxRect.x() << "," << boxRect.y();

    name->showPopup();
    // The list view sits inside a popup of its own; its top-level window is what has a place on
    // the screen.
    QWidget* list = name->view()->window();
    ASSERT_TRUE(list->isVisible());
    const QRect listRect = list->frameGeometry();
    EXPECT_LE(std::abs(listRect.left() - name->mapToGlobal(QPoint(0, 0)).x()), 2) << listRect.x();
    // The list may drop below the lower edge of the window, so the allowed area is extended
    // downwards by the list's height and the list's top left corner must fall in it.
    EXPECT_TRUE(w.frameGeometry().adjusted(0, 0, 0, listRect.height()).contains(listRect.topLeft()))
        << listRect.x() << "," << listRect.y();
    name->hidePopup();
}

// All attempts use the same window, so this also shows that a refusal leaves it ready for the next
// try.
TEST_F(LoginWindowsTest, RefusesUnknownNameAndWrongPasswordThenAccepts) {
    addOperator("01", "张三", "s3cret");
    Tfrm_login w(nullptr);
    w.show();
    auto* name = child<QComboBox>(&w, "cbName");
    auto* password = child<QLineEdit>(&w, "edtPassword");
    auto* login = child<QPushButton>(&w, "btnLogin");
    ASSERT_TRUE(name && password && login);

    struct Attempt {
        QString name, password, text, caption;
    };
    // The cases are an unknown name, a wrong password, an empty password for an operator who has
    // one, and another operator's password. The unknown name has its own text and an empty
    // caption.
    const std::vector<Attempt> refused = {
        {"赵六", "", "输入的用户名不存在,请重新输入", ""},
        {"张三", "wrong", "密码不正确，请重新录入!!!", "提示"},
        {"张三", "", "密码不正确，请重新录入!!!", "提示"},
        {"管理员", "s3cret", "密码不正确，请重新录入!!!", "提示"},
    };
    for (const Attempt& a : refused) {
        test::prompter().clear();
        // Sets the text without choosing a list entry, so a name that is not in the list can be
        // tried.
        name->setEditText(a.name);
        password->setText(a.password);
        login->click();
        ASSERT_EQ(test::prompter().shown.size(), 1u) << a.name.toStdString();
        EXPECT_EQ(test::prompter().shown[0].text, a.text);
        EXPECT_EQ(test::prompter().shown[0].caption, a.caption);
        // A result of 0 means both "rejected" and "not finished yet", so the visibility check is
        // needed to show that the window is still open.
        EXPECT_EQ(w.result(), 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(hasGCzy());
    }
    test::screenshot(&w, "frm_login_refused");

    test::prompter().clear();
    name->setEditText("张三");
    password->setText("s3cret");
    login->click();
    EXPECT_TRUE(test::prompter().shown.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // A successful login leaves the operator in g_czy(), where the rest of the program finds him.
    ASSERT_TRUE(hasGCzy());
    EXPECT_EQ(g_czy().kh_no.get(), "01");
}

TEST_F(LoginWindowsTest, EnterMovesToPasswordThenLogsInAdministratorWithEmptyPassword) {
    Tfrm_login w(nullptr);
    w.show();
    auto* name = child<QComboBox>(&w, "cbName");
    auto* password = child<QLineEdit>(&w, "edtPassword");
    name->setEditText("管理员");
    // A real session delivers keys to the combo box, which forwards them to its line edit.
    for (QWidget* target : {static_cast<QWidget*>(name), static_cast<QWidget*>(name->lineEdit())}) {
        // The first round moves the focus to the password box, so it is put back before the second
        // target is tried.
        name->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), password) << target->metaObject()->className();
    }
    EXPECT_EQ(name->count(), 1); // Enter does not add the typed name to the list
    // Enter in the name box has only moved on; it has not logged in.
    EXPECT_EQ(w.result(), 0);

    // Nothing was typed as password, and the administrator's stored one is empty.
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(test::prompter().shown.empty()) << test::prompter().last().toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_TRUE(hasGCzy());
    EXPECT_TRUE(g_czy().isAdmin());
    EXPECT_EQ(g_czy().kh_xm.get(), "管理员");
}

TEST_F(LoginWindowsTest, CloseEndsWithoutLogin) {
    Tfrm_login w(nullptr);
    w.show();
    child<QPushButton>(&w, "btnClose")->click();
    // Rejected is 0, the same as for an unfinished dialog, so the next check is the one that
    // proves the window closed.
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(hasGCzy());
}

// --- password change ---

class PasswordWindowTest : public LoginWindowsTest {
protected:
    // Makes an operator the current one without the login window. The record is read here once and
    // handed over to g_czy(), so later changes in the database do not reach it until something
    // reloads it.
    void logIn(int key) {
        auto czy = std::make_unique<Tkh_yhyinfo>(db());
        czy->Load(key);
        ASSERT_TRUE(czy->found());
        setGCzy(std::move(czy));
    }
    // Reads the stored name, for comparison with the record in memory that g_czy() returns.
    QString storedName(int key) { return value("SELECT kh_xm FROM kh_yhyinfo WHERE autoid = ?", {key}).toString(); }
    // Loads a new record for each check, so the answer comes from what is stored and not from the
    // window or g_czy().
    bool passwordIs(int key, const QString& plain) {
        Tkh_yhyinfo r(db());
        r.Load(key);
        return r.CheckPassword(plain);
    }
};

TEST_F(PasswordWindowTest, RefusesWrongOldOrUnequalConfirmationThenSaves) {
    const int key = addOperator("01", "张三", "old");
    logIn(key);
    // Changed elsewhere after the login: the window shows the stored name.
    db().exec("UPDATE kh_yhyinfo SET kh_xm = '张三丰' WHERE autoid = ?", {key});
    Tfrm_czypsxg w(nullptr);
    w.show();
    auto* name = child<QLineEdit>(&w, "edtName");
    auto* oldp = child<QLineEdit>(&w, "edtOld");
    auto* newp = child<QLineEdit>(&w, "edtNew");
    auto* confirm = child<QLineEdit>(&w, "edtConfirm");
    auto* save = child<QPushButton>(&w, "btnSave");
    ASSERT_TRUE(name && oldp && newp && confirm && save);
    EXPECT_EQ(w.windowTitle(), "操作员密码更改");
    EXPECT_EQ(name->text(), "张三丰");
    test::screenshot(&w, "frm_czypsxg");

    struct Case {
        QString oldp, newp, confirm, text;
    };
    // The third pair differs by a trailing blank, "new" and "new ", and the fourth in case, so the
    // new password is compared exactly. " old " gets as far as the confirmation message, which
    // shows that blanks around the old password are ignored and that it is checked first.
    const std::vector<Case> refused = {
        {"wrong", "new", "new", "原密码输入有误"},
        {"", "new", "new", "原密码输入有误"},
        {"old", "new", "new ", "现密码与确认密码不一致!!!"},
        {" old ", "new", "New", "现密码与确认密码不一致!!!"},
    };
    for (const Case& c : refused) {
        test::prompter().clear();
        oldp->setText(c.oldp);
        newp->setText(c.newp);
        confirm->setText(c.confirm);
        save->click();
        ASSERT_EQ(test::prompter().shown.size(), 1u);
        EXPECT_EQ(test::prompter().shown[0].text, c.text);
        EXPECT_EQ(test::prompter().shown[0].caption, "提示");
        // Each refusal must leave the stored password as it was.
        EXPECT_TRUE(passwordIs(key, "old"));
    }

    test::prompter().clear();
    name->setText("张三");
    // The leading blank is ignored here too, and this time the save goes through.
    oldp->setText(" old");
    newp->setText("new1");
    confirm->setText("new1");
    save->click();
    EXPECT_TRUE(test::prompter().shown.empty()) << test::prompter().last().toStdString();
    EXPECT_TRUE(passwordIs(key, "new1"));
    EXPECT_FALSE(passwordIs(key, "old"));
    EXPECT_EQ(storedName(key), "张三");
    // The save must reach the operator record in memory as well as the table, or the program would
    // go on showing the old name.
    EXPECT_EQ(g_czy().kh_xm.get(), "张三");
    // After a save the three password boxes are emptied and the window stays open.
    EXPECT_TRUE(oldp->text().isEmpty() && newp->text().isEmpty() && confirm->text().isEmpty());
    EXPECT_TRUE(w.isVisible());
}

// A save the database refuses: the error is shown, nothing is stored, the operator record holds
// what is stored, and the window keeps the name as typed.
TEST_F(PasswordWindowTest, RefusedSaveKeepsTheTypedName) {
    if (isPostgres()) GTEST_SKIP() << "the refusing trigger is written for SQLite";
    const int key = addOperator("01", "张三", "old");
    logIn(key);
    // Created after addOperator() and logIn(): from here on every update of a kh_yhyinfo row is
    // aborted, and addOperator() itself updates the row to set the password.
    db().exec("CREATE TRIGGER refuse_rename BEFORE UPDATE ON kh_yhyinfo "
              "BEGIN SELECT RAISE(ABORT, 'row locked'); END");
    Tfrm_czypsxg w(nullptr);
    w.show();
    auto* name = child<QLineEdit>(&w, "edtName");
    ASSERT_TRUE(name);
    name->setText("李四");
    child<QLineEdit>(&w, "edtOld")->setText("old");
    child<QLineEdit>(&w, "edtNew")->setText("new");
    child<QLineEdit>(&w, "edtConfirm")->setText("new");
    child<QPushButton>(&w, "btnSave")->click();
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "error");
    EXPECT_TRUE(test::prompter().last().contains("row locked")) << test::prompter().last().toStdString();
    EXPECT_EQ(name->text(), "李四");
    EXPECT_EQ(storedName(key), "张三");
    // The new name must not remain in the record in memory when the database has refused it.
    EXPECT_EQ(g_czy().kh_xm.get(), "张三");
    EXPECT_TRUE(passwordIs(key, "old"));
}

// Renaming oneself to another operator's name is refused after the write: the error is shown,
// nothing is stored, and the window keeps what was typed.
TEST_F(PasswordWindowTest, NameOfAnotherOperatorIsRefused) {
    const int key = addOperator("01", "张三", "old");
    // 李四 may not log in, yet his name counts as taken.
    addOperator("02", "李四", "", false);
    logIn(key);
    Tfrm_czypsxg w(nullptr);
    w.show();
    auto* name = child<QLineEdit>(&w, "edtName");
    ASSERT_TRUE(name);
    // Tries the name of an ordinary operator and that of the administrator; both must give the
    // same error.
    for (const QString& other : {QString("李四"), QString("管理员")}) {
        test::prompter().clear();
        name->setText(other);
        child<QLineEdit>(&w, "edtOld")->setText("old");
        child<QLineEdit>(&w, "edtNew")->setText("new");
        child<QLineEdit>(&w, "edtConfirm")->setText("new");
        child<QPushButton>(&w, "btnSave")->click();
        ASSERT_EQ(test::prompter().shown.size(), 1u);
        EXPECT_EQ(test::prompter().shown[0].kind, "error");
        EXPECT_EQ(test::prompter().last(), "错误:姓名重复故不能保存!!!");
        EXPECT_EQ(name->text(), other);
        EXPECT_EQ(storedName(key), "张三");
        EXPECT_EQ(g_czy().kh_xm.get(), "张三");
        EXPECT_TRUE(passwordIs(key, "old"));
    }
}

TEST_F(PasswordWindowTest, EnterMovesOnAndCloseReloadsTheOperator) {
    const int key = addOperator("01", "张三", "");
    logIn(key);
    Tfrm_czypsxg w(nullptr);
    w.show();
    auto* name = child<QLineEdit>(&w, "edtName");
    auto* oldp = child<QLineEdit>(&w, "edtOld");
    auto* newp = child<QLineEdit>(&w, "edtNew");
    auto* confirm = child<QLineEdit>(&w, "edtConfirm");
    auto* save = child<QPushButton>(&w, "btnSave");
    // Each pair is the box where Enter is pressed and the control that must have the focus
    // afterwards. The last one reaches the save button without pressing it, as the empty prompter
    // shows below.
    const std::vector<std::pair<QWidget*, QWidget*>> moves = {{name, oldp}, {oldp, newp}, {newp, confirm}, {confirm, save}};
    for (auto [from, to] : moves) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), to) << from->objectName().toStdString();
    }
    EXPECT_TRUE(test::prompter().shown.empty());

    // An empty old password matches an operator without one.
    newp->setText("pw");
    confirm->setText("pw");
    save->click();
    EXPECT_TRUE(test::prompter().shown.empty()) << test::prompter().last().toStdString();
    EXPECT_TRUE(passwordIs(key, "pw"));

    // Changed behind the open window, so "555" can appear in g_czy() only if closing reads the
    // record again.
    db().exec("UPDATE kh_yhyinfo SET kh_lxdw = '555' WHERE autoid = ?", {key});
    child<QPushButton>(&w, "btnClose")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(g_czy().kh_lxdw.get(), "555");
}

} // namespace
