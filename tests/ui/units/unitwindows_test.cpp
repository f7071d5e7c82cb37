// Business-unit windows driven as a user would: the management list with its levels, the detail
// window, refusals by right level, the limit to granted units, cut and paste, the find dialog.
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "app/actions.h"
#include "app/frm_jbxxsq.h"
#include "app/sys_jbxxsq.h"
#include "dbfixture.h"
#include "framework/screenhooks.h"
#include "goods/frm_wpset.h"
#include "masterdata/dwinfo.h"
#include "refrows.h"
#include "uitest.h"
#include "units/frm_find.h"
#include "units/frm_khinfo.h"
#include "units/frm_khinfo1.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace qmx;

namespace {

using test::edit;
using test::pressKey;

// Types into the focused widget as a keyboard or an input method would (CJK through the latter).
void type(QWidget* w, const QString& text) {
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(w, text);
        return;
    }
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

UnitValues unit(const QString& no, const QString& name, const QString& parent = {}, const QString& type = "K") {
    UnitValues v;
    v.dw_no = no;
    v.dw_mc = name;
    v.dw_lx = type;
    v.dw_sjbm = parent;
    return v;
}

// dw_no of the rows the list shows, in order.
QStringList shownNumbers(const Tfrm_khinfo& w) {
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r) out << w.grid()->value(r, "dw_no").toString();
    return out;
}

class UnitWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
    }
    void TearDown() override {
        screenHooks().runModal = nullptr;
        Tfrm_khinfo::setImportWindow({});
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    int addOperator(const QString& no, const QStringList& granted, bool restricted = false) {
        const int id = test::newOperator(db(), no, "操作员" + no, [restricted](Tkh_yhyinfo& r) { r.kh_jbxx = restricted; });
        AddMissingRights(db(), id);
        for (const QString& r : granted) SetRightGranted(db(), id, r, true);
        return id;
    }
    int add(const QString& no, const QString& name, const QString& parent = {}, const QString& type = "K") {
        return addUnit(db(), unit(no, name, parent, type));
    }
    QString code(int id) { return value("SELECT dw_bcbm FROM JC_DWINFO WHERE ID = ?", {id}).toString(); }
    QString column(int id, const QString& col) {
        return value("SELECT " + col + " FROM JC_DWINFO WHERE ID = ?", {id}).toString();
    }
    // Each modal dialog a window opens is handed to `script` (as D), which returns its result.
    template <class D> void onDialog(std::function<int(D*)> script) {
        screenHooks().runModal = [this, script](QDialog* d) {
            ++dialogsOpened;
            auto* e = dynamic_cast<D*>(d);
            EXPECT_NE(e, nullptr);
            return e ? script(e) : int(QDialog::Rejected);
        };
    }
    static int saveIt(EditorDialog* e) {
        e->save();
        return e->result();
    }
    int dialogsOpened = 0;
    test::ScriptedPrompter& shown = test::prompter();
};

// Customers and suppliers each see their own top level; Enter on a category lists its level,
// "返回" and Escape climb back, and "返回" at the top closes.
TEST_F(UnitWindowsTest, ListsByTypeWithLevelsAndBack) {
    const int kc = add("KC", "华东客户");
    add("K1", "上海甲", code(kc));
    const int k2 = add("K2", "上海乙", code(kc));
    add("K21", "浦东", code(k2));
    add("G1", "供应一", {}, "G");
    add("K3", "杭州丙");

    Tfrm_khinfo customers("K");
    EXPECT_EQ(customers.windowTitle(), "单位资料管理");
    customers.show();
    EXPECT_EQ(shownNumbers(customers), (QStringList{"KC", "K3"}));
    EXPECT_EQ(customers.statusLabel()->text(), "当前数据：【1/2】");
    EXPECT_EQ(customers.grid()->currentValue("dw_sfxj").toString(), "*");
    EXPECT_EQ(customers.grid()->queryModel()->data(customers.grid()->queryModel()->index(0, 5)).toString(), "客户");

    pressKey(customers.grid(), Qt::Key_Return);
    EXPECT_EQ(customers.depth(), 1);
    EXPECT_EQ(customers.levelCode(), code(kc));
    EXPECT_EQ(shownNumbers(customers), (QStringList{"K1", "K2"}));
    customers.grid()->setCurrentRow(1);
    pressKey(customers.grid(), Qt::Key_Return);
    EXPECT_EQ(customers.depth(), 2);
    EXPECT_EQ(shownNumbers(customers), QStringList{"K21"});
    test::screenshot(&customers, "frm_khinfo");

    pressKey(&customers, Qt::Key_Escape);
    EXPECT_EQ(customers.depth(), 1);
    EXPECT_EQ(shownNumbers(customers), (QStringList{"K1", "K2"}));
    customers.action(Tfrm_khinfo::Back)->trigger();
    EXPECT_EQ(customers.depth(), 0);
    EXPECT_EQ(shownNumbers(customers), (QStringList{"KC", "K3"}));
    EXPECT_TRUE(customers.isVisible());
    customers.action(Tfrm_khinfo::Back)->trigger();
    EXPECT_FALSE(customers.isVisible());
    EXPECT_EQ(customers.result(), int(QDialog::Rejected));
    EXPECT_TRUE(shown.shown.empty());

    // "供应商资料" opens the window for suppliers.
    const ActionDef* def = findAction("act_gyszl");
    ASSERT_TRUE(def);
    ASSERT_TRUE(Actions::factory("act_gyszl"));
    std::unique_ptr<QWidget> w(Actions::factory("act_gyszl")(ActionContext{*def}));
    auto* suppliers = qobject_cast<Tfrm_khinfo*>(w.get());
    ASSERT_TRUE(suppliers);
    EXPECT_EQ(suppliers->unitType(), "G");
    suppliers->refresh();
    EXPECT_EQ(shownNumbers(*suppliers), QStringList{"G1"});
    ASSERT_TRUE(Actions::factory("act_khzl"));
    Tfrm_khinfo all;
    all.refresh();
    EXPECT_EQ(shownNumbers(all), (QStringList{"KC", "G1", "K3"}));
}

// A new unit typed in with the keyboard goes under the level shown; Enter on it opens it for
// editing, where its goods are priced; "分类新增" puts a customer under the current row.
TEST_F(UnitWindowsTest, AddEditAndAddUnderThroughTheDetailWindow) {
    const int kc = add("KC", "华东客户");
    add("K1", "上海甲", code(kc));
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH, WP_GG, WP_JLDW) VALUES (7, 'W7', '螺丝', 'M6', '10mm', '个')");
    Tfrm_khinfo list("K");
    list.show();
    pressKey(list.grid(), Qt::Key_Return);
    ASSERT_EQ(list.depth(), 1);

    onDialog<Tfrm_khinfo1>([](Tfrm_khinfo1* e) {
        EXPECT_EQ(e->windowTitle(), "单位资料");
        EXPECT_EQ(e->pages()->tabText(0), "基本资料");
        EXPECT_EQ(e->pages()->tabText(1), "物品资料");
        EXPECT_TRUE(e->saveButton()->isEnabled());
        EXPECT_EQ(e->typeChoice()->currentText(), "客户");
        e->show();
        QLineEdit* no = edit(e, "dw_no");
        no->setFocus();
        type(no, "K9");
        pressKey(no, Qt::Key_Return);
        EXPECT_EQ(e->focusWidget(), e->fieldWidget("dw_mc"));
        type(e->focusWidget(), "苏州丁");
        pressKey(e->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(e->focusWidget(), e->fieldWidget("dw_lxr"));
        type(e->focusWidget(), "Li");
        pressKey(e->focusWidget(), Qt::Key_Return);
        type(e->focusWidget(), "0512-1");
        edit(e, "dw_yf")->setText("12.5");
        test::screenshot(e, "frm_khinfo1");
        return saveIt(e);
    });
    pressKey(list.grid(), Qt::Key_Insert);
    ASSERT_EQ(dialogsOpened, 1);
    EXPECT_EQ(shown.texts(), QStringList{"保存成功"});
    const int k9 = value("SELECT ID FROM JC_DWINFO WHERE dw_no = 'K9'").toInt();
    ASSERT_GT(k9, 0);
    EXPECT_EQ(column(k9, "dw_mc"), "苏州丁");
    EXPECT_EQ(column(k9, "dw_lxr"), "Li");
    EXPECT_EQ(column(k9, "dw_lxdh"), "0512-1");
    EXPECT_EQ(column(k9, "dw_lx"), "K");
    EXPECT_EQ(column(k9, "dw_sjbm"), code(kc));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT dw_yf FROM JC_DWINFO WHERE ID = ?", {k9})).toPlain(), "12.5");
    EXPECT_EQ(shownNumbers(list), (QStringList{"K1", "K9"}));
    EXPECT_EQ(list.grid()->currentKey().toInt(), k9);

    // Edit: the unit's fields are shown; goods chosen in "物品选择" are priced; a new phone and
    // the goods row are saved.
    shown.clear();
    screenHooks().runModal = [this](QDialog* d) {
        ++dialogsOpened;
        if (auto* picker = dynamic_cast<Tfrm_wpset*>(d)) {
            EXPECT_TRUE(picker->grid()->locate("wp_no", "W7"));
            picker->choose();
            return picker->result();
        }
        auto* e = dynamic_cast<Tfrm_khinfo1*>(d);
        if (!e) return int(QDialog::Rejected);
        EXPECT_FALSE(e->isNew());
        EXPECT_EQ(edit(e, "dw_mc")->text(), "苏州丁");
        EXPECT_EQ(edit(e, "dw_yf")->text(), "12.5");
        edit(e, "dw_lxdh")->setText("0512-2");
        EXPECT_TRUE(e->pickGoodsButton()->isEnabled());
        e->pickGoodsButton()->click();
        QTableWidget* g = e->goodsGrid();
        EXPECT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->item(0, Tfrm_khinfo1::GoodsNo)->text(), "W7");
        EXPECT_EQ(g->item(0, Tfrm_khinfo1::GoodsSize)->text(), "10mm");
        EXPECT_FALSE(g->item(0, Tfrm_khinfo1::GoodsName)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(g->item(0, Tfrm_khinfo1::Price)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(g->item(0, Tfrm_khinfo1::Registered)->data(Qt::EditRole).toDate().isValid());
        g->item(0, Tfrm_khinfo1::Price)->setText("3.25");
        return saveIt(e);
    };
    pressKey(list.grid(), Qt::Key_Return);
    EXPECT_EQ(dialogsOpened, 3);
    EXPECT_EQ(shown.texts(), QStringList{"保存成功"});
    EXPECT_EQ(column(k9, "dw_lxdh"), "0512-2");
    EXPECT_EQ(value("SELECT count(*) FROM JC_DWWP WHERE dwid = ? AND wpid = 7", {k9}).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT wpdj FROM JC_DWWP WHERE dwid = ?", {k9})).toPlain(), "3.25");
    EXPECT_EQ(list.grid()->currentKey().toInt(), k9);

    // Reopened: the goods row is there; "删行" takes it out and the save removes it.
    onDialog<Tfrm_khinfo1>([](Tfrm_khinfo1* e) {
        EXPECT_EQ(e->goodsGrid()->rowCount(), 1);
        EXPECT_EQ(e->goodsGrid()->item(0, Tfrm_khinfo1::Price)->text(), "3.25");
        e->goodsGrid()->setCurrentCell(0, Tfrm_khinfo1::Price);
        e->deleteLineButton()->click();
        EXPECT_EQ(e->goodsGrid()->rowCount(), 0);
        e->deleteLineButton()->click(); // nothing left: nothing happens
        return saveIt(e);
    });
    list.editRecord();
    EXPECT_EQ(value("SELECT count(*) FROM JC_DWWP WHERE dwid = ?", {k9}).toInt(), 0);

    // 分类新增 on K1 (in a supplier window too): a customer under K1, which becomes a category.
    Tfrm_khinfo suppliers("G");
    suppliers.show();
    list.grid()->setCurrentRow(0);
    const int k1 = list.grid()->currentKey().toInt();
    onDialog<Tfrm_khinfo1>([](Tfrm_khinfo1* e) {
        EXPECT_EQ(e->typeChoice()->currentText(), "客户");
        edit(e, "dw_no")->setText("K11");
        edit(e, "dw_mc")->setText("甲分部");
        return saveIt(e);
    });
    list.action(Tfrm_khinfo::AddUnder)->trigger();
    const int k11 = value("SELECT ID FROM JC_DWINFO WHERE dw_no = 'K11'").toInt();
    EXPECT_EQ(column(k11, "dw_sjbm"), code(k1));
    EXPECT_EQ(column(k11, "dw_lx"), "K");
    EXPECT_EQ(column(k1, "dw_sfxj"), "*");
    EXPECT_EQ(list.grid()->value(0, "dw_sfxj").toString(), "*");
}

// Refusals of the rules are shown and the detail window stays open with what was typed.
TEST_F(UnitWindowsTest, SaveRefusalsKeepTheDetailWindowOpen) {
    add("K1", "上海甲");
    Tfrm_khinfo list("K");
    list.show();
    onDialog<Tfrm_khinfo1>([this](Tfrm_khinfo1* e) {
        edit(e, "dw_no")->setText("K1");
        edit(e, "dw_mc")->setText("重号");
        EXPECT_NE(saveIt(e), int(QDialog::Accepted));
        EXPECT_EQ(shown.texts(), QStringList{"错误:单位编号有重复，估不能保存"});
        EXPECT_EQ(shown.shown.back().kind, "error");
        EXPECT_EQ(edit(e, "dw_mc")->text(), "重号");
        shown.clear();
        edit(e, "dw_no")->setText("K2");
        edit(e, "dw_mc")->clear();
        EXPECT_NE(saveIt(e), int(QDialog::Accepted));
        EXPECT_EQ(shown.texts(), QStringList{"错误:单位名称不能为空!!!"});
        return int(QDialog::Rejected);
    });
    list.addRecord();
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(count("JC_DWINFO"), 1);

    // A window opened without a type asks for one.
    Tfrm_khinfo all;
    all.show();
    shown.clear();
    onDialog<Tfrm_khinfo1>([this](Tfrm_khinfo1* e) {
        EXPECT_EQ(e->typeChoice()->currentIndex(), -1);
        edit(e, "dw_no")->setText("X1");
        edit(e, "dw_mc")->setText("无类型");
        EXPECT_FALSE(e->save());
        EXPECT_EQ(shown.texts(), QStringList{"错误:单位类型必须选择"});
        e->typeChoice()->setCurrentIndex(e->typeChoice()->findText("委外"));
        return saveIt(e);
    });
    all.addRecord();
    EXPECT_EQ(value("SELECT dw_lx FROM JC_DWINFO WHERE dw_no = 'X1'").toString(), "W");
}

// "删除": a category and a unit with orders are refused with the rule's message; a leaf goes;
// an empty list says so.
TEST_F(UnitWindowsTest, DeleteRefusalsAndDelete) {
    const int kc = add("KC", "华东客户");
    const int k1 = add("K1", "上海甲", code(kc));
    const int k2 = add("K2", "上海乙", code(kc));
    db().exec("INSERT INTO XS_DD (ID, DWID, DJRQ, djlx) VALUES (1, ?, '2026-01-05', 1)", {k2});
    Tfrm_khinfo list("K");
    list.show();

    pressKey(list.grid(), Qt::Key_Delete); // not bound: nothing happens
    EXPECT_TRUE(shown.shown.empty());
    list.action(Tfrm_khinfo::Delete)->trigger();
    EXPECT_EQ(shown.texts(), QStringList{"错误:有下级节点，故不能删除!!!"});
    EXPECT_EQ(shown.shown.back().kind, "error");
    EXPECT_EQ(count("JC_DWINFO"), 3);

    pressKey(list.grid(), Qt::Key_Return);
    list.grid()->locateKey(k2);
    shown.clear();
    list.deleteRecord();
    EXPECT_EQ(shown.texts(), QStringList{"错误:销售订单中已经有发生，估不能删除 "});
    EXPECT_EQ(list.grid()->rowCount(), 2);

    list.grid()->locateKey(k1);
    shown.clear();
    list.action(Tfrm_khinfo::Delete)->trigger();
    EXPECT_TRUE(shown.shown.empty());
    EXPECT_EQ(value("SELECT count(*) FROM JC_DWINFO WHERE ID = ?", {k1}).toInt(), 0);
    EXPECT_EQ(shownNumbers(list), QStringList{"K2"});
    EXPECT_EQ(list.statusLabel()->text(), "当前数据：【1/1】");

    Tfrm_khinfo suppliers("G");
    suppliers.show();
    suppliers.deleteRecord();
    EXPECT_EQ(shown.texts(), QStringList{"没有要删除的记录"});
    EXPECT_EQ(shown.shown.back().caption, "提示");
}

// Right level 1 (dwzlck only): the detail window shows without "保存", and delete, paste and
// import are refused before anything happens.
TEST_F(UnitWindowsTest, ViewOnlyLevelRefusesEveryChange) {
    const int kc = add("KC", "华东客户");
    const int k1 = add("K1", "上海甲", code(kc));
    const int k2 = add("K2", "杭州乙");
    login(addOperator("01", {"dwzlck"}));
    int imports = 0;
    Tfrm_khinfo::setImportWindow([&imports](const QString&, QWidget*) { return ++imports, true; });
    Tfrm_khinfo list("K");
    list.show();
    EXPECT_FALSE(list.canModify());

    onDialog<Tfrm_khinfo1>([](Tfrm_khinfo1* e) {
        EXPECT_FALSE(e->saveButton()->isEnabled());
        EXPECT_FALSE(e->deleteLineButton()->isEnabled());
        EXPECT_FALSE(e->pickGoodsButton()->isEnabled());
        EXPECT_TRUE(edit(e, "dw_mc")->isReadOnly());
        EXPECT_EQ(e->goodsGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        edit(e, "dw_mc")->setText("改名");
        EXPECT_FALSE(e->save());
        return int(QDialog::Rejected);
    });
    list.grid()->locateKey(k2);
    list.editRecord();
    list.addRecord();
    EXPECT_EQ(dialogsOpened, 2);
    EXPECT_EQ(column(k2, "dw_mc"), "杭州乙");
    EXPECT_EQ(count("JC_DWINFO"), 3);
    EXPECT_TRUE(shown.shown.empty());

    list.deleteRecord();
    EXPECT_EQ(shown.texts(), QStringList{"无删除权限!!!"});
    EXPECT_EQ(shown.shown.back().caption, "提示");
    list.cut();
    ASSERT_EQ(list.cutIds(), QList<int>{k2});
    list.grid()->locateKey(kc);
    list.action(Tfrm_khinfo::Import)->trigger();
    list.action(Tfrm_khinfo::Paste)->trigger();
    EXPECT_EQ(shown.texts(), (QStringList{"无删除权限!!!", "无此权限", "无此权限"}));
    EXPECT_EQ(imports, 0);
    EXPECT_EQ(column(k2, "dw_sjbm"), "00000");
    EXPECT_EQ(column(k1, "dw_sjbm"), code(kc));
    EXPECT_EQ(value("SELECT count(*) FROM JC_DWINFO WHERE ID = ?", {k2}).toInt(), 1);
}

// An operator restricted to granted units sees them (and what lies below) in the list and in
// the side panel's search, nothing else.
TEST_F(UnitWindowsTest, RestrictedOperatorSeesOnlyGrantedUnits) {
    const int east = add("E", "华东");
    add("E1", "华东一", code(east));
    const int west = add("W", "华西");
    add("W1", "华西一", code(west));
    add("N", "华北");
    const int op = addOperator("01", {"dwzlck", "dwzlxg"}, true);
    GrantUnit(db(), op, east);
    login(op);

    Tfrm_khinfo list("K");
    list.show();
    EXPECT_EQ(shownNumbers(list), QStringList{"E"});
    pressKey(list.grid(), Qt::Key_Return);
    EXPECT_EQ(shownNumbers(list), QStringList{"E1"});
    list.goBack();
    EXPECT_EQ(shownNumbers(list), QStringList{"E"});

    list.searchText()->setText("华");
    pressKey(list.searchText(), Qt::Key_Return);
    EXPECT_TRUE(list.searching());
    EXPECT_EQ(shownNumbers(list), (QStringList{"E", "E1"}));
    // 定位 on a unit outside the grant finds nothing.
    list.locateChoice()->setChecked(true);
    list.searchText()->setText("华西一");
    list.searchButton()->click();
    EXPECT_EQ(shownNumbers(list), (QStringList{"E", "E1"}));
}

// "剪切" remembers the selected units; "粘贴" moves them under the current row's parent with a
// new code there, both parents' flags follow, categories stay where they are.
TEST_F(UnitWindowsTest, CutAndPasteMovesUnitsUnderTheCurrentRowsParent) {
    const int a = add("A", "甲类");
    const int a1 = add("A1", "甲一", code(a));
    const int b = add("B", "乙类");
    const int b1 = add("B1", "乙一", code(b));
    const int c = add("C", "丙");
    Tfrm_khinfo list("K");
    list.show();
    ASSERT_EQ(shownNumbers(list), (QStringList{"A", "B", "C"}));

    // C (a unit) and A (a category) cut together from the top level.
    QItemSelectionModel* sel = list.grid()->selectionModel();
    const QModelIndex ia = list.grid()->model()->index(0, 1);
    const QModelIndex ic = list.grid()->model()->index(2, 1);
    sel->select(ia, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sel->select(ic, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.action(Tfrm_khinfo::Cut)->trigger();
    EXPECT_EQ(list.cutIds(), (QList<int>{a, c}));

    // Into B's level, pasted on B1: C goes under B, A stays.
    list.grid()->setCurrentRow(1);
    pressKey(list.grid(), Qt::Key_Return);
    ASSERT_EQ(shownNumbers(list), QStringList{"B1"});
    list.action(Tfrm_khinfo::Paste)->trigger();
    EXPECT_TRUE(shown.shown.empty());
    EXPECT_TRUE(list.cutIds().isEmpty());
    EXPECT_EQ(shownNumbers(list), (QStringList{"B1", "C"}));
    EXPECT_EQ(column(c, "dw_sjbm"), code(b));
    EXPECT_EQ(code(c), code(b) + "00002");
    EXPECT_EQ(column(a, "dw_sjbm"), "00000");

    // Both of B's units to the top level: B stops being a category; A keeps its flag.
    list.grid()->selectAll();
    list.cut();
    EXPECT_EQ(list.cutIds(), (QList<int>{b1, c}));
    list.goBack();
    list.grid()->locateKey(a);
    list.paste();
    EXPECT_EQ(column(b1, "dw_sjbm"), "00000");
    EXPECT_EQ(column(c, "dw_sjbm"), "00000");
    EXPECT_EQ(column(b, "dw_sfxj"), "");
    EXPECT_EQ(column(a, "dw_sfxj"), "*");
    EXPECT_EQ(column(a1, "dw_sjbm"), code(a));
    EXPECT_EQ(shownNumbers(list), (QStringList{"A", "B", "B1", "C"}));
    EXPECT_EQ(list.grid()->value(1, "dw_sfxj").toString(), "");
}

// The side panel filters over every level and locates across levels; "取消查找" and "返回" go
// back to the level; the find dialog filters and locates the list on a dictionary field; the
// import window gets the current row's parent code.
TEST_F(UnitWindowsTest, SearchPanelFindDialogAndImport) {
    const int kc = add("KC", "华东客户");
    add("K1", "上海甲", code(kc));
    const int k2 = add("K2", "上海乙", code(kc));
    UnitValues k3 = unit("K3", "杭州丙");
    k3.dw_lxr = "王五";
    addUnit(db(), k3);
    Tfrm_khinfo list("K");
    list.show();

    list.searchText()->setFocus();
    type(list.searchText(), "上海");
    pressKey(list.searchText(), Qt::Key_Return);
    EXPECT_EQ(shownNumbers(list), (QStringList{"K1", "K2"}));
    list.action(Tfrm_khinfo::CancelFind)->trigger();
    EXPECT_FALSE(list.searching());
    EXPECT_EQ(shownNumbers(list), (QStringList{"KC", "K3"}));

    // 定位 on the number of a unit one level down opens its level on it.
    list.locateChoice()->setChecked(true);
    list.searchField()->setCurrentIndex(0);
    list.searchText()->setText("K2");
    list.searchButton()->click();
    EXPECT_EQ(list.depth(), 1);
    EXPECT_EQ(list.grid()->currentKey().toInt(), k2);
    list.goBack();

    // The find dialog on the dictionary's fields of JC_DWINFO.
    db().exec("INSERT INTO xt_tablefields (tbname, tbfields, fieldstype, zyfields) VALUES ('JC_DWINFO', 'dw_no', 'C', '单位编号')");
    db().exec("INSERT INTO xt_tablefields (tbname, tbfields, fieldstype, zyfields) VALUES ('JC_DWINFO', 'dw_lxr', 'C', '联系人')");
    db().exec("INSERT INTO xt_tablefields (tbname, tbfields, fieldstype, zyfields) VALUES ('JC_CKINFO', 'CK_NO', 'C', '仓库编号')");
    onDialog<Tfrm_find>([](Tfrm_find* f) {
        EXPECT_EQ(f->windowTitle(), "查找");
        EXPECT_EQ(f->fieldChoice()->count(), 2);
        EXPECT_TRUE(f->filterChoice()->isChecked());
        f->fieldChoice()->setCurrentIndex(f->fieldChoice()->findText("联系人"));
        f->textEdit()->setText(" 王 ");
        return int(QDialog::Accepted);
    });
    list.action(Tfrm_khinfo::Find)->trigger();
    EXPECT_EQ(shownNumbers(list), QStringList{"K3"});
    list.action(Tfrm_khinfo::CancelFind)->trigger();
    EXPECT_EQ(shownNumbers(list), (QStringList{"KC", "K3"}));
    onDialog<Tfrm_find>([](Tfrm_find* f) {
        f->locateChoice()->setChecked(true);
        f->textEdit()->setText("K3");
        return int(QDialog::Accepted);
    });
    list.find();
    EXPECT_EQ(list.grid()->currentValue("dw_no").toString(), "K3");
    // 取消 changes nothing.
    list.grid()->setCurrentRow(0);
    onDialog<Tfrm_find>([](Tfrm_find* f) {
        f->textEdit()->setText("K3");
        return int(QDialog::Rejected);
    });
    list.find();
    EXPECT_EQ(shownNumbers(list), (QStringList{"KC", "K3"}));
    EXPECT_EQ(list.grid()->currentRow(), 0);

    // 导入EXCEL targets the current row's parent; the list is read again after OK.
    QStringList targets;
    Tfrm_khinfo::setImportWindow([&](const QString& parent, QWidget*) {
        targets << parent;
        add("K4", "导入的", parent);
        return true;
    });
    Tfrm_khinfo again("K");
    again.show();
    EXPECT_TRUE(again.action(Tfrm_khinfo::Import)->isEnabled());
    pressKey(again.grid(), Qt::Key_Return);
    again.action(Tfrm_khinfo::Import)->trigger();
    EXPECT_EQ(targets, QStringList{code(kc)});
    EXPECT_EQ(shownNumbers(again), (QStringList{"K1", "K2", "K4"}));
}

// The authorisation window's unit tab grants the unit chosen in the unit list: Enter on a
// category opens it, Enter on a unit chooses it.
TEST_F(UnitWindowsTest, AuthorisationGrantsAUnitChosenInTheList) {
    const int kc = add("KC", "华东客户");
    const int k1 = add("K1", "上海甲", code(kc));
    const int op = addOperator("01", {});
    Tfrm_jbxxsq w(op);
    w.tabs()->setCurrentIndex(2);
    onDialog<Tfrm_khinfo>([](Tfrm_khinfo* list) {
        EXPECT_TRUE(list->action(Tfrm_khinfo::Choose)->isVisible());
        list->show();
        pressKey(list->grid(), Qt::Key_Return);
        EXPECT_EQ(list->depth(), 1);
        pressKey(list->grid(), Qt::Key_Return);
        return list->result();
    });
    w.addGrant();
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(value("SELECT kzid FROM SYS_JBXXSQ WHERE RYID = ? AND LX = '单位'", {op}).toInt(), k1);
    EXPECT_EQ(w.grid(2)->rowCount(), 1);
}

} // namespace
