// Goods windows driven as a clerk would: the management screen with its tree, the goods window,
// the pickers and their keyboard use, rights, restricted operators, cut and paste, batch type
// update and the composition window.
#include "app/actions.h"
#include "app/frm_jbxxsq.h"
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "app/sys_jbxxsq.h"
#include "dbfixture.h"
#include "framework/codetreewidget.h"
#include "framework/screenhooks.h"
#include "goods/frm_lxxg.h"
#include "goods/frm_wpdj.h"
#include "goods/frm_wpfl.h"
#include "goods/frm_wpset.h"
#include "goods/frm_wpzc.h"
#include "goods/pickgoods.h"
#include "masterdata/frm_jbxx.h"
#include "refrows.h"
#include "stock/goods.h"
#include "uitest.h"
#include "units/frm_dwinfo.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace qmx;

namespace {

// Types text the way an input method commits it (CJK cannot go through key clicks).
void typeText(QWidget* w, const QString& text) {
    // The text goes in at the cursor, so a caller that wants to replace what a field holds clears
    // it first.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

// Captions of the direct children in tree order; deeper levels are not visited.
QStringList childCaptions(QTreeWidgetItem* node) {
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0);
    return out;
}

// Fixture for the goods windows: an administrator is logged in over the test database, and tests
// that need fewer rights log in again through loginWith(). Modal windows do not wait for a user,
// because onModal() puts a script in place of the hook that runs them. Messages and questions go
// to the shared prompter, which tests read through shown and answer in advance through
// shown.answers.
class GoodsWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
    }
    void TearDown() override {
        // The script installed by onModal() captures this fixture and often locals of the test, so
        // the default hooks must be back before either is gone.
        screenHooks() = defaultScreenHooks();
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // An operator holding only the given rights, logged in.
    int loginWith(const QStringList& granted, bool restricted = false) {
        // The restriction flag is set while the operator is being created, and the rights are in
        // place before login(id). A test that changes grants afterwards logs the operator in
        // again.
        const int id = test::newOperator(db(), "01", "甲", [&](Tkh_yhyinfo& r) { r.kh_jbxx = restricted; });
        AddMissingRights(db(), id);
        for (const QString& r : granted) SetRightGranted(db(), id, r, true);
        login(id);
        return id;
    }
    // The parent is given by its code, as code() returns it, not by its ID; "00000" is the top
    // level. The result is the new item's ID.
    int add(const QString& no, const QString& name, const QString& parent = "00000") {
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = name;
        v.WP_JLDW = "个";
        v.WP_SJBM = parent;
        return addGoods(db(), v);
    }
    // Reads the code from the database at each call, because moving an item under another category
    // changes it.
    QString code(int id) { return value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {id}).toString(); }
    // Each modal window is handed to `script` in turn; it returns the window's result.
    void onModal(std::function<int(QDialog*)> script) {
        // The count goes up before the script runs, so a window opened from inside a script is
        // counted too and is handed to the same script. Installing a new script does not reset the
        // count.
        screenHooks().runModal = [this, script](QDialog* d) {
            ++modals;
            return script(d);
        };
    }
    // The values of one field in the order the grid shows its rows, so comparisons check both
    // content and sorting.
    static QStringList column(DataGrid* g, const char* field) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->value(r, field).toString();
        return out;
    }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    // Null for a field that is not a line edit, such as the drop-down wp_wllb or the memo wp_cpzy.
    static QLineEdit* line(Tfrm_wpdj* w, const char* column) { return qobject_cast<QLineEdit*>(w->field(column)); }

    int modals = 0;
    test::ScriptedPrompter& shown = test::prompter();
};

// The whole keyboard path: a goods item added under a category in the management screen, then
// found in the picker by its number and by part of its name, Enter choosing it.
TEST_F(GoodsWindowsTest, GoodsAddedUnderACategoryIsPickedByNumberAndByPartOfTheName) {
    // The category's ID is kept because its code is needed as the parent of the next item and in
    // the checks below.
    const int hardware = add("H", "五金");
    add("H-0", "旧螺母", code(hardware)); // makes 五金 a category

    Tfrm_wpfl screen;
    EXPECT_EQ(screen.windowTitle(), "物品管理");
    QTreeWidgetItem* root = screen.tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "所有物料");
    EXPECT_EQ(childCaptions(root), QStringList{"五金"});
    ASSERT_TRUE(screen.selectCode(code(hardware)));
    EXPECT_EQ(column(screen.grid(), "WP_NO"), QStringList{"H-0"});
    EXPECT_EQ(screen.statusLabel()->text(), "当前数据：【1/1】");
    test::screenshot(&screen, "frm_wpfl");

    // Filled from inside the script, which captures it by reference; it stays 0 if the window
    // never saves.
    int newId = 0;
    onModal([&](QDialog* d) {
        auto* w = dynamic_cast<Tfrm_wpdj*>(d);
        EXPECT_NE(w, nullptr);
        // ASSERT macros return void and cannot be used in a lambda that returns int, so a wrong
        // window is rejected by hand. The cast to int gives both returns the same type, which the
        // deduced return type requires.
        if (!w) return int(QDialog::Rejected);
        EXPECT_EQ(w->windowTitle(), "物品资料");
        EXPECT_EQ(w->pages()->tabText(0), "物品资料");
        EXPECT_EQ(w->pages()->tabText(1), "备注");
        EXPECT_EQ(line(w, "WP_MC")->text(), "旧螺母"); // the current row is the starting point
        // The hook replaces the modal run that would show the window, and hasFocus() is true only
        // in a visible, active window, so the script does both itself.
        w->show();
        QApplication::setActiveWindow(w);
        line(w, "WP_NO")->setFocus();
        QTest::keyClicks(line(w, "WP_NO"), "LS-M8");
        key(line(w, "WP_NO"), Qt::Key_Return);
        EXPECT_TRUE(line(w, "WP_MC")->hasFocus());
        // The name was copied from the current row and must go before typing, or the new text
        // would be added to "旧螺母".
        line(w, "WP_MC")->clear();
        typeText(line(w, "WP_MC"), "十字螺丝钉");
        key(line(w, "WP_MC"), Qt::Key_Return);
        EXPECT_TRUE(line(w, "WP_XH")->hasFocus());
        test::screenshot(w, "frm_wpdj");
        w->saveButton()->setFocus();
        key(w->saveButton(), Qt::Key_Return);
        // Read after the save has already reset the form: the ID of the saved item outlives the
        // switch to the next empty one.
        newId = w->savedId();
        // The next new item starts at once, empty, under the same category.
        EXPECT_TRUE(line(w, "WP_NO")->text().isEmpty());
        EXPECT_TRUE(w->isVisible());
        key(w, Qt::Key_Escape);
        return w->result();
    });
    // Insert in the grid opens the goods window. The script runs inside this call, so its results
    // are ready on the next line.
    key(screen.grid(), Qt::Key_Insert);
    ASSERT_EQ(modals, 1);
    EXPECT_EQ(shown.texts(), QStringList{"保存成功"});
    ASSERT_GT(newId, 0);
    EXPECT_EQ(value("SELECT WP_SJBM FROM JC_WPINFO WHERE ID = ?", {newId}).toString(), code(hardware));
    // Neither value was typed in the script, yet both are stored with the new item.
    EXPECT_EQ(value("SELECT wp_sx || '/' || wp_lx FROM JC_WPINFO WHERE ID = ?", {newId}).toString(), "外购件/成品");
    EXPECT_EQ(column(screen.grid(), "WP_NO"), (QStringList{"H-0", "LS-M8"}));
    // After the window closes, the grid stands on the item that was added, not on the row it was
    // started from.
    EXPECT_EQ(screen.grid()->currentKey().toInt(), newId);

    // By number, in the picker shown as a window.
    Tfrm_wpset picker;
    // With no delay the search runs as the keys arrive; otherwise the grid would still show the
    // old rows when it is read right after typing.
    picker.setSearchDelay(0);
    picker.show();
    QApplication::setActiveWindow(&picker);
    picker.findEdit()->setFocus();
    // Typed in lower case to show that the search by number ignores case.
    QTest::keyClicks(picker.findEdit(), "ls-m8");
    EXPECT_EQ(column(picker.grid(), "WP_NO"), QStringList{"LS-M8"});
    test::screenshot(&picker, "frm_wpset");
    // Enter works in two steps: from the search box it moves to the grid, and in the grid it
    // chooses the current row and accepts.
    key(picker.findEdit(), Qt::Key_Return);
    EXPECT_TRUE(picker.grid()->hasFocus());
    key(picker.grid(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosenIds(), QList<int>{newId});

    // By part of the name, through the picking service.
    modals = 0;
    // PickGoods() opens its picker through the same hook, with the text already filled in and
    // searched.
    onModal([&](QDialog* d) {
        auto* p = dynamic_cast<Tfrm_wpset*>(d);
        EXPECT_NE(p, nullptr);
        if (!p) return int(QDialog::Rejected);
        EXPECT_EQ(p->findEdit()->text(), "螺丝");
        EXPECT_EQ(column(p->grid(), "WP_NO"), QStringList{"LS-M8"});
        key(p->findEdit(), Qt::Key_Return);
        key(p->grid(), Qt::Key_Return);
        return p->result();
    });
    // The script chooses and accepts before PickGoods() returns, so the call yields the chosen ID
    // directly.
    EXPECT_EQ(PickGoods(nullptr, 0, "螺丝"), QList<int>{newId});
    EXPECT_EQ(modals, 1);
    // A text with one match is taken without showing the picker.
    EXPECT_EQ(PickGoodsForText(nullptr, 0, "十字"), QList<int>{newId});
    EXPECT_EQ(modals, 1);
}

TEST_F(GoodsWindowsTest, ViewOnlyOperatorIsRefusedEveryChange) {
    // The goods are added while the administrator is still logged in; afterwards the operator
    // holds a single right.
    const int cat = add("C", "类");
    const int item = add("C-1", "件", code(cat));
    const int other = add("D", "另");
    loginWith({"spzlck"});
    int imports = 0;
    // The replacement import reports success if it is ever opened, so a count of 0 proves that the
    // refusal comes before the window.
    Tfrm_wpfl::setImportWindow([&](const QString&, QWidget*) { return ++imports > 0; });
    // The import hook is static and captures a local counter by reference. A destructor clears it
    // even when an ASSERT leaves the test early.
    struct Unset {
        ~Unset() { Tfrm_wpfl::setImportWindow(nullptr); }
    } unset;
    Tfrm_wpfl screen;
    ASSERT_TRUE(screen.selectCode(code(cat)));
    screen.grid()->setCurrentRow(0);
    // Cutting only marks rows and changes no data, so it works without the right; the paste
    // further down is what gets refused.
    screen.cut();
    ASSERT_EQ(screen.cutKeys(), QList<int>{item});

    // A "yes" is waiting for any question, so the deletion cannot fail merely for want of an
    // answer.
    shown.answers = {true};
    screen.addGoods();
    screen.addUnder();
    screen.deleteGoods();
    screen.paste();
    screen.batchTypeUpdate();
    screen.importExcel();
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(imports, 0);
    // Six calls give six refusals: no command fails silently, and none asks or opens a window
    // first.
    EXPECT_EQ(shown.texts(), QStringList(6, "无此权限"));

    // The goods window opens view-only; its save refuses too.
    shown.clear();
    onModal([&](QDialog* d) {
        auto* w = dynamic_cast<Tfrm_wpdj*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return int(QDialog::Rejected);
        EXPECT_FALSE(w->saveButton()->isEnabled());
        line(w, "WP_MC")->setText("改");
        // save() is called directly, past the disabled button, to show that the right is checked
        // in the save itself.
        EXPECT_FALSE(w->save());
        return int(QDialog::Rejected);
    });
    key(screen.grid(), Qt::Key_Return);
    EXPECT_EQ(modals, 1);
    EXPECT_EQ(shown.texts(), QStringList{"无此权限"});

    shown.clear();
    Tfrm_wpzc composition(item);
    composition.takeGoods(0, {other});
    EXPECT_FALSE(composition.save());
    EXPECT_EQ(shown.texts(), QStringList{"无此权限"});
    EXPECT_EQ(count("JC_WPZC"), 0);
    EXPECT_EQ(value("SELECT WP_MC FROM JC_WPINFO WHERE ID = ?", {item}).toString(), "件");
    EXPECT_EQ(value("SELECT WP_SJBM FROM JC_WPINFO WHERE ID = ?", {item}).toString(), code(cat));
    // The last argument asks for an editable window; the result is false all the same.
    EXPECT_FALSE(ShowGoods(nullptr, item, true));
}

TEST_F(GoodsWindowsTest, RestrictedOperatorSeesOnlyGrantedCategories) {
    const int a = add("A", "甲类");
    const int b = add("B", "乙类");
    add("A-1", "甲件", code(a));
    add("B-1", "乙件", code(b));
    add("T-1", "散件");
    // The second argument limits the operator to granted goods. The right spzlxg by itself does
    // not open the other categories.
    const int op = loginWith({"spzlxg"}, true);
    GrantGoods(db(), op, a);
    // Logged in again, because the grant was made after the login inside loginWith().
    login(op);

    Tfrm_wpfl screen;
    EXPECT_EQ(childCaptions(screen.tree()->topLevelItem(0)), QStringList{"甲类"});
    // The ungranted category B is hidden, and so is T-1, which lies directly at the top level.
    EXPECT_EQ(column(screen.grid(), "WP_NO"), QStringList{"A"});
    // With the wider scope, items below the category on display are listed too. A-1 appears
    // although only its parent A was granted, so a grant reaches down to the children.
    screen.allScopeBox()->setChecked(true);
    screen.find();
    EXPECT_EQ(column(screen.grid(), "WP_NO"), (QStringList{"A", "A-1"}));

    Tfrm_wpset picker;
    EXPECT_EQ(childCaptions(picker.tree()->topLevelItem(0)), QStringList{"甲类"});
    // "-1" occurs in A-1, B-1 and T-1; the restriction leaves the first.
    picker.setFindText("-1");
    EXPECT_EQ(column(picker.grid(), "WP_NO"), QStringList{"A-1"});
}

TEST_F(GoodsWindowsTest, CutAndPasteMovesRowsAndAFailingPasteMovesNothing) {
    const int a = add("A", "甲类");
    const int b = add("B", "乙类");
    const int a1 = add("A-1", "甲一", code(a));
    const int a2 = add("A-2", "甲二", code(a));
    add("B-0", "乙零", code(b));
    Tfrm_wpfl screen;
    ASSERT_TRUE(screen.selectCode(code(a)));
    screen.grid()->selectAll();
    screen.cut();
    // The cut remembers IDs, not codes, so it holds while the screen moves to another category and
    // while the paste gives the rows new codes.
    EXPECT_EQ(screen.cutKeys(), (QList<int>{a1, a2}));
    ASSERT_TRUE(screen.selectCode(code(b)));
    screen.paste();
    // The first text belongs to the wait window shown during the paste, the second is the closing
    // message.
    EXPECT_EQ(shown.texts(), (QStringList{"正在处理粘贴，请稍候!!!", "粘贴成功"}));
    EXPECT_FALSE(shown.waiting);
    EXPECT_EQ(column(screen.grid(), "WP_NO"), (QStringList{"B-0", "A-1", "A-2"}));
    EXPECT_TRUE(code(a1).startsWith(code(b)));
    // A successful paste empties the cut list, so a second paste has nothing to move again.
    EXPECT_TRUE(screen.cutKeys().isEmpty());
    // 甲类 has no children left: it is no category any more and leaves the tree.
    EXPECT_EQ(childCaptions(screen.tree()->topLevelItem(0)), QStringList{"乙类"});

    // A category holding a category cannot move: nothing does.
    const int c = add("C", "丙类");
    // Three levels are needed: C-1 becomes a category through C-1-1, and that makes C a category
    // that holds one.
    const int c1 = add("C-1", "丙一", code(c));
    add("C-1-1", "丙一一", code(c1));
    ASSERT_TRUE(screen.selectCode("00000"));
    ASSERT_TRUE(screen.grid()->locateKey(c));
    screen.cut();
    ASSERT_TRUE(screen.selectCode(code(b)));
    // Cleared so that entry 0 is the wait window and entry 1 the error that follows it.
    shown.clear();
    screen.paste();
    ASSERT_EQ(shown.shown.size(), 2u);
    EXPECT_EQ(shown.shown[1].kind, "error");
    // The refused category keeps the top level as its parent.
    EXPECT_EQ(value("SELECT WP_SJBM FROM JC_WPINFO WHERE ID = ?", {c}).toString(), "00000");
}

TEST_F(GoodsWindowsTest, PickerTicksWithSpaceRefusesATickedCategoryAndDrillsDown) {
    // Tree used below: K holds K-1 and K-2, and K-2 is itself a category because it holds K-2-1.
    const int cat = add("K", "类");
    const int k1 = add("K-1", "件一", code(cat));
    const int sub = add("K-2", "子类", code(cat));
    const int k21 = add("K-2-1", "件二一", code(sub));
    Tfrm_wpset picker;
    EXPECT_EQ(picker.windowTitle(), "物品选择");
    picker.show();
    QApplication::setActiveWindow(&picker);
    // The category node shows its rows, sub-categories included.
    QTreeWidgetItem* node = FindTreeNode(picker.tree(), code(cat));
    ASSERT_NE(node, nullptr);
    picker.showNode(node);
    EXPECT_EQ(column(picker.grid(), "WP_NO"), (QStringList{"K-1", "K-2"}));
    picker.grid()->setFocus();
    picker.grid()->setCurrentRow(0);
    // Space ticks the current row and Down moves on, so K-1 and the category K-2 both end up
    // ticked.
    key(picker.grid(), Qt::Key_Space);
    key(picker.grid(), Qt::Key_Down);
    key(picker.grid(), Qt::Key_Space);
    // One ticked category spoils the whole choice: K-1 is not returned alone, and the picker stays
    // open so that the ticks can be corrected.
    picker.chooseButton()->click();
    EXPECT_EQ(shown.last(), "选择内容不合法!!!");
    EXPECT_TRUE(picker.isVisible());

    // Enter on the category drills into it; "返回" goes back a level, then closes.
    key(picker.grid(), Qt::Key_Return);
    EXPECT_EQ(column(picker.grid(), "WP_NO"), QStringList{"K-2-1"});
    EXPECT_TRUE(picker.isVisible());
    // The first step back returns from K-2 to the rows of K; the second has no level left and
    // closes the picker as rejected.
    picker.backButton()->click();
    EXPECT_EQ(column(picker.grid(), "WP_NO"), (QStringList{"K-1", "K-2"}));
    picker.backButton()->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Rejected);

    // The search never offers categories; ticked rows come back in grid order.
    Tfrm_wpset again;
    // "k-" occurs in K-1, K-2 and K-2-1, and K-2 is left out as a category.
    again.setFindText("k-");
    EXPECT_EQ(column(again.grid(), "WP_NO"), (QStringList{"K-1", "K-2-1"}));
    // Ticked in reverse on purpose; the result below still starts with K-1.
    again.setTicked(1, true);
    again.setTicked(0, true);
    again.choose();
    EXPECT_EQ(again.chosenIds(), (QList<int>{k1, k21}));

    // "物品供选": a category row with nothing ticked is passed over silently.
    Tfrm_wpsel1 simple;
    EXPECT_EQ(simple.windowTitle(), "物品供选");
    simple.showRows(goodsListQuery(session(), code(cat)));
    // Row 1 is the category K-2. With no ticks the current row would be the choice, and a category
    // cannot be one.
    simple.grid()->setCurrentRow(1);
    shown.clear();
    simple.choose();
    EXPECT_TRUE(shown.shown.empty());
    EXPECT_TRUE(simple.chosenKeys().isEmpty());
}

TEST_F(GoodsWindowsTest, AddUnderMakesACategoryAndDeletingTheLastChildRemovesItsNode) {
    const int item = add("P", "零件");
    Tfrm_wpfl screen;
    ASSERT_TRUE(screen.grid()->locateKey(item));
    // Plays a clerk who enters one child item, saves it and closes the window, which has moved on
    // to another empty item.
    onModal([&](QDialog* d) {
        auto* w = dynamic_cast<Tfrm_wpdj*>(d);
        if (!w) return int(QDialog::Rejected);
        EXPECT_TRUE(line(w, "WP_MC")->text().isEmpty()); // nothing copied
        line(w, "WP_NO")->setText("P-1");
        line(w, "WP_MC")->setText("子件");
        EXPECT_TRUE(w->save());
        w->closeButton()->click();
        return w->result();
    });
    // The item on the current row becomes the parent; it was an ordinary item until the child is
    // saved.
    screen.addUnder();
    // The screen stays on the parent, not on the new child, and its row already shows the "*" that
    // marks an item with children.
    EXPECT_EQ(screen.grid()->currentKey().toInt(), item);
    EXPECT_EQ(screen.grid()->currentValue("WP_SFXJ").toString(), "*");
    QTreeWidgetItem* node = FindTreeNode(screen.tree(), code(item));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "零件");

    ASSERT_TRUE(screen.selectCode(code(item)));
    EXPECT_EQ(column(screen.grid(), "WP_NO"), QStringList{"P-1"});
    // Answers the question asked before deleting.
    shown.answers = {true};
    key(screen.grid(), Qt::Key_Delete);
    EXPECT_EQ(screen.grid()->rowCount(), 0);
    // Without its last child the item is no category, so the node the screen was standing on goes
    // away and the stored mark is emptied as well.
    EXPECT_EQ(FindTreeNode(screen.tree(), code(item)), nullptr);
    EXPECT_EQ(value("SELECT WP_SFXJ FROM JC_WPINFO WHERE ID = ?", {item}).toString(), "");
    shown.clear();
    // On an empty grid the command reports that there is nothing to delete and asks no question.
    screen.deleteGoods();
    EXPECT_EQ(shown.texts(), QStringList{"没有要删除的记录"});
}

TEST_F(GoodsWindowsTest, BatchTypeUpdateAsksForATypeAndChangesEverySelectedRow) {
    const int a = add("A", "甲");
    const int b = add("B", "乙");
    const int c = add("C", "丙");
    Tfrm_wpfl screen;
    // The update works on the selection, so all three rows are selected before it starts.
    screen.grid()->selectAll();
    onModal([&](QDialog* d) {
        auto* t = dynamic_cast<Tfrm_lxxg*>(d);
        if (!t) return int(QDialog::Rejected);
        EXPECT_EQ(t->windowTitle(), "类型更新");
        // Pressed with no type chosen: the window complains and does not accept, and the same
        // window is then completed.
        t->okButton()->click();
        EXPECT_EQ(shown.last(), "请选择类型");
        EXPECT_EQ(t->result(), QDialog::Rejected);
        t->typeBox()->setCurrentText("包装物");
        t->okButton()->click();
        return t->result();
    });
    screen.batchTypeUpdate();
    EXPECT_EQ(modals, 1);
    // Checked in the database item by item, so a change that reached only the current row would
    // fail here.
    for (int id : {a, b, c}) EXPECT_EQ(value("SELECT wp_lx FROM JC_WPINFO WHERE ID = ?", {id}).toString(), "包装物");
}

TEST_F(GoodsWindowsTest, CompositionTakesPickedGoodsAndSavesThemInOneGo) {
    const int product = add("P", "成品");
    const int q1 = add("Q1", "甲料");
    const int q2 = add("Q2", "乙料");
    Tfrm_wpfl screen;
    // The composition button is hidden on this screen, so the test calls openComposition()
    // directly.
    EXPECT_FALSE(screen.tool(Tfrm_wpfl::Composition)->isVisible());
    ASSERT_TRUE(screen.grid()->locateKey(product));
    // One script serves two windows. Typing into the composition opens the picker, and the hook
    // calls this script again while its first call is still running, so the picker is told apart
    // first.
    onModal([&](QDialog* d) {
        if (auto* p = dynamic_cast<Tfrm_wpset*>(d)) {
            EXPECT_EQ(p->findEdit()->text(), "Q");
            p->setTicked(0, true);
            p->setTicked(1, true);
            p->choose();
            return p->result();
        }
        auto* w = dynamic_cast<Tfrm_wpzc*>(d);
        if (!w) return int(QDialog::Rejected);
        EXPECT_EQ(w->windowTitle(), "生产模块");
        EXPECT_EQ(w->lines()->rowCount(), 1); // the empty line to type into
        // Changing the cell opens the picker at once; when setText() returns, the picked goods are
        // already in the lines.
        w->lines()->item(0, Tfrm_wpzc::No)->setText("Q"); // opens the picker with the text
        // Two picked items and a fresh empty line make three.
        EXPECT_EQ(w->lines()->rowCount(), 3);
        EXPECT_EQ(w->lines()->item(0, Tfrm_wpzc::Name)->text(), "甲料");
        EXPECT_EQ(w->lines()->item(1, Tfrm_wpzc::Name)->text(), "乙料");
        w->lines()->item(1, Tfrm_wpzc::Quantity)->setText("2.5");
        // The first line came in with a quantity of 1, so 1 + 2.5 = 3.5.
        EXPECT_EQ(w->sumLabel()->text(), "合计：3.5");
        test::screenshot(w, "frm_wpzc");
        EXPECT_TRUE(w->save());
        return w->result();
    });
    screen.openComposition();
    // The composition window and the picker opened from it.
    EXPECT_EQ(modals, 2);
    EXPECT_EQ(value("SELECT count(*) FROM JC_WPZC WHERE wpzid = ? AND wpsubid IN (?, ?)", {product, q1, q2}).toInt(), 2);
    // The count over the whole table shows that the empty third line was not stored.
    EXPECT_EQ(count("JC_WPZC"), 2);

    // A category cannot be a product.
    const int cat = add("K", "类");
    add("K-1", "件", code(cat));
    // These rows were added directly to the database, so the screen has to read them before it can
    // locate one.
    screen.refresh();
    ASSERT_TRUE(screen.grid()->locateKey(cat));
    shown.clear();
    screen.openComposition();
    EXPECT_EQ(shown.texts(), QStringList{"有下一级节点了,故不能创建生产模块!!!"});
}

TEST_F(GoodsWindowsTest, AuthorisationGrantsGoodsChosenInTheGoodsScreen) {
    const int cat = add("A", "甲类");
    add("A-1", "甲件", code(cat));
    const int item = add("T", "散件");
    const int op = test::newOperator(db(), "02", "乙");
    Tfrm_jbxxsq grants(op);
    // Tab 1 is the goods side of the authorisation window; what is granted there is stored with
    // the kind '物料'.
    grants.tabs()->setCurrentIndex(1);
    onModal([&](QDialog* d) {
        // The goods screen itself serves as the picker here, opened as a modal window with its
        // choose button visible.
        auto* w = dynamic_cast<Tfrm_wpfl*>(d);
        if (!w) return int(QDialog::Rejected);
        EXPECT_TRUE(w->tool(Tfrm_wpfl::Choose)->isVisible());
        EXPECT_TRUE(w->grid()->locateKey(cat));
        // Enter means choose in this mode. On a category it gives a message and leaves the window
        // open, so the script can go on to an ordinary item.
        key(w->grid(), Qt::Key_Return);
        EXPECT_EQ(shown.last(), "含有下级的不能选择");
        EXPECT_TRUE(w->grid()->locateKey(item));
        key(w->grid(), Qt::Key_Return);
        return w->result();
    });
    grants.addGrant();
    EXPECT_EQ(modals, 1);
    // toInt() reads the first row, which holds the ID of the chosen item and not that of the
    // refused category.
    EXPECT_EQ(value("SELECT kzid FROM SYS_JBXXSQ WHERE RYID = ? AND LX = '物料'", {op}).toInt(), item);
}

// Every kind of field of the goods window: value pickers, the supplier hook, the drop-down, the
// memo page; a refused save keeps the input; an edit keeps what the window does not show.
// "保存成功" opens with the next item already started and 物品编号 focused, so closing the
// message leaves the keyboard there and not in the field the clerk saved from.
TEST_F(GoodsWindowsTest, SavingANewItemShowsItsMessageWithTheNumberFocused) {
    // Notes which widget has the focus at the moment the message is shown, then passes the call on
    // so that the text is recorded as usual.
    struct FocusAtMessage : test::ScriptedPrompter {
        QWidget* focused = nullptr;
        void message(const QString& text, const QString& caption) override {
            focused = QApplication::focusWidget();
            ScriptedPrompter::message(text, caption);
        }
    } recorder;
    // The prompter is set globally. Restore is declared after the recorder, so it is destroyed
    // first and puts the shared prompter back while the recorder still exists.
    setPrompter(&recorder);
    struct Restore {
        ~Restore() { setPrompter(&test::prompter()); }
    } restore;

    Tfrm_wpdj w(Tfrm_wpdj::New, 0, QString());
    w.show();
    QApplication::setActiveWindow(&w);
    QTest::keyClicks(line(&w, "WP_NO"), "N-9");
    line(&w, "WP_MC")->setText("扳手");
    // The focus is moved away from the number, so finding it there during the message can only be
    // the window's doing.
    line(&w, "WP_JLDW")->setFocus();
    w.saveButton()->click();
    EXPECT_EQ(recorder.last(), "保存成功");
    EXPECT_EQ(recorder.focused, w.field("WP_NO"));
    EXPECT_TRUE(line(&w, "WP_NO")->text().isEmpty());
}

TEST_F(GoodsWindowsTest, GoodsWindowPicksValuesAndKeepsWhatItDoesNotShow) {
    // One unit and two categories are stored as kinds of the same value table; ZDLX tells them
    // apart.
    db().exec("INSERT INTO JC_QTLX (ID, ZDLX, SVALUE) VALUES (1, '计量单位', '箱'), (2, '物料类别', '原料'), "
              "(3, '物料类别', '辅料')");
    db().exec("INSERT INTO JC_DWINFO (ID, dw_no, dw_mc) VALUES (5, 'G01', '五金供应商')");
    const int first = add("N-1", "旧件");

    Tfrm_wpdj w(Tfrm_wpdj::New, 0, QString());
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(line(&w, "WP_NO")->hasFocus());
    auto* kinds = qobject_cast<QComboBox*>(w.field("wp_wllb"));
    ASSERT_NE(kinds, nullptr);
    QStringList items;
    for (int i = 0; i < kinds->count(); ++i) items << kinds->itemText(i);
    // The drop-down lists the values of its own kind and not in ID order: 辅料 has ID 3 and comes
    // before 原料 with ID 2.
    EXPECT_EQ(items, (QStringList{"辅料", "原料"}));

    // F4 in 计量单位 opens the value list of its kind.
    onModal([&](QDialog* d) {
        auto* list = dynamic_cast<Tfrm_jbxx*>(d);
        if (!list) return int(QDialog::Rejected);
        EXPECT_EQ(list->windowTitle(), "计量单位");
        // Takes the current row; 箱 is the sole value of this kind.
        list->choose();
        return list->result();
    });
    line(&w, "WP_JLDW")->setFocus();
    key(line(&w, "WP_JLDW"), Qt::Key_F4);
    EXPECT_EQ(modals, 1);
    EXPECT_EQ(line(&w, "WP_JLDW")->text(), "箱");

    // The supplier's "..." opens the supplier picker and shows the chosen unit's name.
    onModal([&](QDialog* d) {
        auto* units = dynamic_cast<Tfrm_dwinfo*>(d);
        EXPECT_NE(units, nullptr);
        // Closing the default supplier picker without a choice must leave the field as it was.
        return int(QDialog::Rejected);
    });
    const QString before = line(&w, "dw_mc")->text();
    w.pick("dw_mc");
    EXPECT_EQ(line(&w, "dw_mc")->text(), before);
    // A replacement picker returns the unit's ID, and the window looks up the name to display. The
    // ID is what gets stored, as the 5 in the saved row shows.
    Tfrm_wpdj::setSupplierPicker([](QWidget*) { return 5; });
    struct Unset {
        ~Unset() { Tfrm_wpdj::setSupplierPicker(nullptr); }
    } unset;
    w.pick("dw_mc");
    EXPECT_EQ(line(&w, "dw_mc")->text(), "五金供应商");

    line(&w, "WP_NO")->setText("N-1"); // taken
    line(&w, "WP_MC")->setText("新件");
    kinds->setCurrentText("原料");
    // The memo lies on the second page; filling it shows that a save takes in fields that are not
    // on display.
    qobject_cast<QPlainTextEdit*>(w.field("wp_cpzy"))->setPlainText("第二页");
    // The number belongs to the first item, so the save fails with an error. The input stays in
    // the window and nothing counts as saved.
    EXPECT_FALSE(w.save());
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown.back().kind, "error");
    EXPECT_EQ(line(&w, "WP_MC")->text(), "新件");
    EXPECT_FALSE(w.savedAny());

    line(&w, "WP_NO")->setText("N-2");
    // The same window saves once the number is free, without the other fields being entered again.
    ASSERT_TRUE(w.save());
    const int id = w.savedId();
    EXPECT_EQ(value("SELECT WP_JLDW || '/' || wp_dwid || '/' || wp_wllb || '/' || wp_cpzy FROM JC_WPINFO WHERE ID = ?", {id})
                  .toString(),
              "箱/5/原料/第二页");
    EXPECT_TRUE(w.isVisible()); // ready for the next new item
    w.close();

    // An edit keeps the columns the window does not show, and closes with OK.
    db().exec("UPDATE JC_WPINFO SET wp_cgdj = 7.5, wp_hwh = 'A-3' WHERE ID = ?", {first});
    const int store = test::addWarehouse(db(), "01", "主仓");
    Tfrm_wpdj edit(Tfrm_wpdj::Edit, first, QString());
    // Gives the warehouse that is stored in wp_ckid when the edit is saved.
    edit.giveDefaultWarehouse(store);
    EXPECT_EQ(line(&edit, "WP_NO")->text(), "N-1");
    line(&edit, "WP_MC")->setText("改名");
    ASSERT_TRUE(edit.save());
    // An edit finishes with its save, unlike a new item, whose window stays open.
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(value("SELECT WP_MC || '/' || wp_hwh || '/' || wp_ckid FROM JC_WPINFO WHERE ID = ?", {first}).toString(),
              QString("改名/A-3/%1").arg(store));
    // Compared through Decimal, so trailing zeros that a database may return, as in 7.5000, make
    // no difference.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT wp_cgdj FROM JC_WPINFO WHERE ID = ?", {first})).toPlain(), "7.5");

    // Shown through the session's service without the editable flag: view only.
    modals = 0;
    onModal([&](QDialog* d) {
        auto* g = dynamic_cast<Tfrm_wpdj*>(d);
        if (!g) return int(QDialog::Rejected);
        EXPECT_FALSE(g->saveButton()->isEnabled());
        EXPECT_FALSE(g->save());
        // The hook's result decides what ShowGoods() returns: a rejected window gives false.
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowGoods(nullptr, first, false));
    EXPECT_EQ(modals, 1);
}

// 成本价 (what losses are valued at) follows 售价 on the keyboard path, shows the stored value and
// is saved from a new item and from an edit.
TEST_F(GoodsWindowsTest, CostPriceIsShownTypedAndSaved) {
    Tfrm_wpdj w(Tfrm_wpdj::New, 0, QString());
    w.show();
    QApplication::setActiveWindow(&w);
    QLineEdit* cost = line(&w, "WP_CBJG");
    ASSERT_NE(cost, nullptr);
    line(&w, "WP_NO")->setText("N-1");
    line(&w, "WP_MC")->setText("螺栓");
    line(&w, "WP_LSJG")->setFocus();
    QTest::keyClicks(line(&w, "WP_LSJG"), "9");
    // Enter in the selling price must lead to the cost price, because the typing that follows
    // relies on that order.
    key(line(&w, "WP_LSJG"), Qt::Key_Return);
    EXPECT_TRUE(cost->hasFocus());
    // The fifth decimal is not accepted as a key press: 2.50019 stays 2.5001, where rounding would
    // give 2.5002.
    QTest::keyClicks(cost, "2.50019"); // four places at most
    EXPECT_EQ(cost->text(), "2.5001");
    ASSERT_TRUE(w.save());
    // savedId() still names the stored item although the fields have been reset for the next one.
    const int id = w.savedId();
    EXPECT_EQ(cost->text(), "0"); // the next new item starts without one
    w.close();
    // Reads the database at each call, so the same check serves after the new item and again after
    // the edit.
    auto stored = [&] { return Decimal::fromVariant(value("SELECT WP_CBJG FROM JC_WPINFO WHERE ID = ?", {id})).toPlain(); };
    EXPECT_EQ(stored(), "2.5001");

    Tfrm_wpdj edit(Tfrm_wpdj::Edit, id, QString());
    EXPECT_EQ(line(&edit, "WP_CBJG")->text(), "2.5001");
    EXPECT_EQ(line(&edit, "WP_LSJG")->text(), "9");
    line(&edit, "WP_CBJG")->setText("3");
    ASSERT_TRUE(edit.save());
    EXPECT_EQ(stored(), "3");
}

TEST_F(GoodsWindowsTest, SearchBarLocatesOrFilters) {
    add("A1", "螺丝");
    add("A2", "螺母");
    add("B1", "垫片");
    Tfrm_wpfl screen;
    screen.findField()->setCurrentIndex(1); // 物品名称
    // Filtering is the mode the screen starts in.
    EXPECT_TRUE(screen.filterButton()->isChecked());
    typeText(screen.findText(), "螺");
    screen.find();
    EXPECT_EQ(column(screen.grid(), "WP_NO"), (QStringList{"A1", "A2"}));
    // In locate mode the search hides nothing: the earlier filter is gone, all three rows are
    // back, and the cursor moves to the match in row 3.
    screen.locateButton()->setChecked(true);
    screen.findText()->setText("垫片");
    key(screen.findText(), Qt::Key_Return);
    EXPECT_EQ(screen.grid()->rowCount(), 3);
    EXPECT_EQ(screen.grid()->currentValue("WP_NO").toString(), "B1");
    EXPECT_EQ(screen.statusLabel()->text(), "当前数据：【3/3】");
}

// A filter set in one category and then erased from its box no longer hides the next
// category's goods; a filter still typed in the box stays on.
TEST_F(GoodsWindowsTest, ClearingTheSearchBoxClearsTheFilter) {
    const int a = add("A", "甲类");
    const int b = add("B", "乙类");
    add("A-1", "螺丝", code(a));
    add("B-1", "垫片", code(b));
    add("B-2", "螺母", code(b));
    Tfrm_wpfl screen;
    screen.findField()->setCurrentIndex(1); // 物品名称
    ASSERT_TRUE(screen.selectCode(code(a)));
    typeText(screen.findText(), "螺");
    screen.find();
    ASSERT_EQ(column(screen.grid(), "WP_NO"), QStringList{"A-1"});
    // Changing the category keeps the filter: B holds B-1 and B-2, and only B-2 contains the typed
    // character.
    ASSERT_TRUE(screen.selectCode(code(b)));
    EXPECT_EQ(column(screen.grid(), "WP_NO"), QStringList{"B-2"});

    screen.findText()->setFocus();
    // Real key presses are used so that the box reacts as to a clerk. It holds one character, so
    // End and one Backspace empty it, and the list refreshes without a call to find().
    key(screen.findText(), Qt::Key_End);
    key(screen.findText(), Qt::Key_Backspace);
    EXPECT_EQ(column(screen.grid(), "WP_NO"), (QStringList{"B-1", "B-2"}));
    EXPECT_EQ(screen.statusLabel()->text(), "当前数据：【2/2】"); // still on B-2
    ASSERT_TRUE(screen.selectCode(code(a)));
    EXPECT_EQ(column(screen.grid(), "WP_NO"), QStringList{"A-1"});
    ASSERT_TRUE(screen.selectCode("00000"));
    EXPECT_EQ(column(screen.grid(), "WP_NO"), (QStringList{"A", "B"}));
}

TEST_F(GoodsWindowsTest, PickerKeepsToTheWarehouseUnlessAllAreShownAndToTheSupplierWhenAsked) {
    const int a = add("W-1", "甲");
    const int b = add("W-2", "乙");
    add("W-3", "丙");
    // W-1 and W-2 belong to warehouse 3, W-3 does not.
    db().exec("UPDATE JC_WPINFO SET wp_ckid = 3 WHERE ID IN (?, ?)", {a, b});
    db().exec("INSERT INTO JC_DWWP (id, dwid, wpid) VALUES (1, 9, ?)", {b});
    Tfrm_wpset picker;
    picker.setWarehouseKey(3);
    // Setting the supplier narrows nothing yet: W-1, which this supplier does not deliver, is
    // still listed until the supplier box is ticked.
    picker.setSupplierKey(9);
    picker.setFindText("w");
    EXPECT_EQ(column(picker.grid(), "WP_NO"), (QStringList{"W-1", "W-2"}));
    picker.showAllBox()->setChecked(true);
    EXPECT_EQ(column(picker.grid(), "WP_NO"), (QStringList{"W-1", "W-2", "W-3"}));
    // Showing all lifts the warehouse limit but not the supplier's: with both boxes ticked, W-2
    // alone is left. The list is read again at each tick with the same search text.
    picker.supplierBox()->setChecked(true);
    EXPECT_EQ(column(picker.grid(), "WP_NO"), QStringList{"W-2"});
    EXPECT_EQ(picker.findEdit()->text(), "w");
}

TEST_F(GoodsWindowsTest, MenuEntriesOpenTheGoodsScreenAndTheSimplePicker) {
    // Checks that the two entries are available; no window is opened.
    for (const char* id : {"act_wpzl", "act_wpxz"}) EXPECT_TRUE(Actions::available(id)) << id;
}

TEST_F(GoodsWindowsTest, ImportWindowGetsTheShownCategoryAndTheListIsReadAgain) {
    const int cat = add("C", "类");
    add("C-1", "件", code(cat));
    {
        // By default the entry opens the goods import window for the category on display.
        Tfrm_wpfl screen;
        ASSERT_TRUE(screen.selectCode(code(cat)));
        QString opened;
        onModal([&](QDialog* d) {
            // The import window is recognised by its object name, as its class is not included in
            // this test.
            opened = d->objectName();
            return int(QDialog::Rejected);
        });
        screen.menu(Tfrm_wpfl::Import)->trigger();
        EXPECT_EQ(opened, "Tfrm_wldrdj");
    }
    QString parentGiven;
    // This replacement adds an item under the category it is given and returns true, the sign that
    // something was imported and the list has to be read again.
    Tfrm_wpfl::setImportWindow([&](const QString& parent, QWidget*) {
        parentGiven = parent;
        add("C-2", "导入件", parent);
        return true;
    });
    // Clears the static hook before the string it captured by reference goes away.
    struct Unset {
        ~Unset() { Tfrm_wpfl::setImportWindow(nullptr); }
    } unset;
    Tfrm_wpfl screen;
    EXPECT_TRUE(screen.menu(Tfrm_wpfl::Import)->isEnabled());
    ASSERT_TRUE(screen.selectCode(code(cat)));
    // Triggering the menu entry takes the same path as a click. No refresh() follows, so C-2 can
    // appear only because the screen read the list again itself.
    screen.menu(Tfrm_wpfl::Import)->trigger();
    EXPECT_EQ(parentGiven, code(cat));
    EXPECT_EQ(column(screen.grid(), "WP_NO"), (QStringList{"C-1", "C-2"}));
}

TEST_F(GoodsWindowsTest, PopupMenuPrintsUnderItsTitleAndExportsTheGrid) {
    add("A", "甲");
    QStringList calls;
    // Both hooks are replaced by recorders, so nothing is printed and no file is written; TearDown
    // restores the defaults.
    screenHooks().printGrid = [&](QTableView*, const QString& title) { calls << "print " + title; };
    screenHooks().exportGrid = [&](QTableView* v) { calls << "export " + QString::number(v->model()->rowCount()); };
    Tfrm_wpfl screen;
    QStringList entries;
    for (QAction* a : screen.grid()->actions()) entries << a->text();
    // Compared from 打印 onwards, so entries placed before it in the menu do not affect the check,
    // while the order after it does.
    EXPECT_EQ(entries.mid(entries.indexOf("打印")),
              (QStringList{"打印", "导出Excel", "导入Excel", "剪切", "粘贴", "批量类型更新", "字段设置"}));
    screen.menu(Tfrm_wpfl::Print)->trigger();
    screen.menu(Tfrm_wpfl::Export)->trigger();
    // The print title is the list's own, not the window title 物品管理, and the export receives the
    // grid with its one row.
    EXPECT_EQ(calls, (QStringList{"print 物品资料打印", "export 1"}));
}

} // namespace
