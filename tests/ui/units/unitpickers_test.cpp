// The unit picker and the picking service document windows use, from the keyboard; the customer
// goods picker and the salesperson picker.
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "app/sys_jbxxsq.h"
#include "dbfixture.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "refrows.h"
#include "uitest.h"
#include "units/frm_dwinfo.h"
#include "units/frm_khinfo.h"
#include "units/frm_khwpsel.h"
#include "units/frm_rysel.h"
#include "units/pickunit.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qmx;

namespace {

UnitValues unit(const QString& no, const QString& name, const QString& zjm, const QString& parent = {},
                const QString& type = "K") {
    UnitValues v;
    v.dw_no = no;
    v.dw_mc = name;
    v.dw_zjm = zjm;
    v.dw_lx = type;
    v.dw_sjbm = parent;
    return v;
}

QStringList shownNumbers(const GridScreen& w) {
    QStringList out;
    for (int r = 0; r < w.grid()->rowCount(); ++r) out << w.grid()->value(r, "dw_no").toString();
    return out;
}

class UnitPickersTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        kc = addUnit(db(), unit("KC", "华东客户", "HD"));
        const QString under = value("SELECT dw_bcbm FROM JC_DWINFO WHERE ID = ?", {kc}).toString();
        k1 = addUnit(db(), unit("K1", "上海甲", "SHJ", under));
        k2 = addUnit(db(), unit("K2", "上海乙", "SHY", under));
        UnitValues stopped = unit("K3", "上海停", "SHT", under);
        stopped.dw_tyf = true;
        addUnit(db(), stopped);
        g1 = addUnit(db(), unit("G1", "上海供应", "SHG", {}, "G"));
        UnitValues both = unit("G2", "双向", "SX", {}, "G");
        both.dw_gkf = true;
        g2 = addUnit(db(), both);
    }
    void TearDown() override {
        screenHooks().runModal = nullptr;
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // Shows a picker as a user gets it: active, the find box focused, searching at every key.
    void open(PickerDialog& p) {
        p.setSearchDelay(0);
        p.show();
        QApplication::setActiveWindow(&p);
        p.findEdit()->setFocus();
    }
    // Each modal dialog is handed to `script` (as D), which returns its result.
    template <class D> void onDialog(std::function<int(D*)> script) {
        screenHooks().runModal = [this, script](QDialog* d) {
            ++dialogsOpened;
            auto* e = dynamic_cast<D*>(d);
            EXPECT_NE(e, nullptr);
            return e ? script(e) : int(QDialog::Rejected);
        };
    }
    int kc = 0, k1 = 0, k2 = 0, g1 = 0, g2 = 0;
    int dialogsOpened = 0;
    test::ScriptedPrompter& shown = test::prompter();
};

// Customers (and units flagged both ways) that trade: no category, nothing stopped. Typing
// narrows the list, Down goes to the grid, arrows move and Enter chooses.
TEST_F(UnitPickersTest, TypingFiltersArrowsMoveEnterChooses) {
    Tfrm_dwinfo picker(UnitPickerMode::Customer);
    EXPECT_EQ(picker.windowTitle(), "单位登记");
    EXPECT_EQ(picker.chooseButton()->text(), "选择");
    EXPECT_EQ(picker.cancelButton()->text(), "退出.&Q");
    open(picker);
    EXPECT_EQ(shownNumbers(picker), (QStringList{"K1", "K2", "G2"}));
    QTest::keyClicks(picker.findEdit(), "sh");
    EXPECT_EQ(shownNumbers(picker), (QStringList{"K1", "K2"}));
    test::screenshot(&picker, "frm_dwinfo");
    QTest::keyClick(picker.findEdit(), Qt::Key_Down);
    ASSERT_TRUE(picker.grid()->hasFocus());
    QTest::keyClick(picker.grid(), Qt::Key_Down);
    QTest::keyClick(picker.grid(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosenId(), k2);
    EXPECT_TRUE(shown.shown.empty());

    Tfrm_dwinfo suppliers(UnitPickerMode::Supplier);
    open(suppliers);
    EXPECT_EQ(shownNumbers(suppliers), (QStringList{"G1", "G2"}));
}

// A unit that became a category after it was listed is not chosen, and nothing is said.
TEST_F(UnitPickersTest, CategoryIsRefusedSilently) {
    Tfrm_dwinfo picker(UnitPickerMode::Customer);
    open(picker);
    QTest::keyClicks(picker.findEdit(), "shj");
    ASSERT_EQ(shownNumbers(picker), QStringList{"K1"});
    addUnit(db(), unit("K11", "甲分部", "JFB", value("SELECT dw_bcbm FROM JC_DWINFO WHERE ID = ?", {k1}).toString()));
    QTest::keyClick(picker.findEdit(), Qt::Key_Return);
    QTest::keyClick(picker.grid(), Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(picker.chosenIds().isEmpty());
    EXPECT_TRUE(shown.shown.empty());
    picker.chooseButton()->click();
    EXPECT_TRUE(picker.isVisible());
    picker.cancelButton()->click();
    EXPECT_EQ(picker.result(), QDialog::Rejected);
}

// PickUnit opens the picker with the text; TakeOrPickUnit takes a single match without showing
// it and opens the picker for none or several.
TEST_F(UnitPickersTest, PickingServiceTakesTheSingleMatch) {
    onDialog<Tfrm_dwinfo>([](Tfrm_dwinfo* p) {
        EXPECT_EQ(p->mode(), UnitPickerMode::Supplier);
        EXPECT_EQ(p->findEdit()->text(), "上海");
        EXPECT_EQ(shownNumbers(*p), QStringList{"G1"});
        QTest::keyClick(p->grid(), Qt::Key_Return);
        return p->result();
    });
    EXPECT_EQ(PickUnit(nullptr, "G", "上海"), g1);
    onDialog<Tfrm_dwinfo>([](Tfrm_dwinfo*) { return int(QDialog::Rejected); });
    EXPECT_EQ(PickUnit(nullptr, "K"), 0);
    EXPECT_EQ(dialogsOpened, 2);

    EXPECT_EQ(TakeOrPickUnit(nullptr, "K", "shj"), k1);
    EXPECT_EQ(TakeOrPickUnit(nullptr, "K", "双向"), g2);
    EXPECT_EQ(dialogsOpened, 2);
    QStringList seen;
    onDialog<Tfrm_dwinfo>([&seen](Tfrm_dwinfo* p) {
        seen << p->findEdit()->text() + ":" + shownNumbers(*p).join(',');
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(TakeOrPickUnit(nullptr, "K", "上海"), 0);   // two matches: the picker decides
    EXPECT_EQ(TakeOrPickUnit(nullptr, "K", "上海停"), 0); // a stopped unit is no match
    EXPECT_EQ(seen, (QStringList{"上海:K1,K2", "上海停:"}));
}

// "单位资料" opens the management window for the picker's type, given the unit right.
TEST_F(UnitPickersTest, UnitsButtonNeedsTheUnitRight) {
    Tfrm_dwinfo picker(UnitPickerMode::Supplier);
    open(picker);
    onDialog<Tfrm_khinfo>([this](Tfrm_khinfo* w) {
        EXPECT_EQ(w->unitType(), "G");
        addUnit(db(), unit("G3", "新供应", "XGY", {}, "G"));
        return int(QDialog::Rejected);
    });
    picker.unitsButton()->click();
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(shownNumbers(picker), (QStringList{"G1", "G2", "G3"})); // searched again

    const int op = test::newOperator(db(), "01", "无权");
    AddMissingRights(db(), op);
    login(op);
    picker.unitsButton()->click();
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(shown.texts(), QStringList{"无此权限"});
    EXPECT_EQ(shown.shown.back().caption, "提示");
}

// An operator restricted to granted units finds only those, in the picker and by typed text.
TEST_F(UnitPickersTest, RestrictedOperatorPicksOnlyGrantedUnits) {
    const int op = test::newOperator(db(), "01", "受限", [](Tkh_yhyinfo& r) { r.kh_jbxx = true; });
    AddMissingRights(db(), op);
    GrantUnit(db(), op, k1);
    login(op);
    Tfrm_dwinfo picker(UnitPickerMode::Customer);
    open(picker);
    EXPECT_EQ(shownNumbers(picker), QStringList{"K1"});
    EXPECT_EQ(TakeOrPickUnit(nullptr, "K", "上海"), k1); // K2 is not his
    onDialog<Tfrm_dwinfo>([](Tfrm_dwinfo* p) {
        EXPECT_EQ(p->grid()->rowCount(), 0);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(TakeOrPickUnit(nullptr, "K", "shy"), 0);
    EXPECT_EQ(dialogsOpened, 1);
}

// 供选客户物料: the customer's price list narrowed by typing, rows ticked with Space, Enter
// takes the ticked rows. 人员供选: an operator by number.
TEST_F(UnitPickersTest, CustomerGoodsAndSalespersonPickers) {
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH) VALUES (5, 'W5', '螺丝', 'M6')");
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH) VALUES (6, 'W6', '螺母', 'M8')");
    db().exec("INSERT INTO JC_WPINFO (ID, WP_NO, WP_MC, WP_XH) VALUES (7, 'W7', '垫片', 'M8')");
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, xflh, wpdj) VALUES (1, ?, 5, 'XF-01', 2.5)", {k1});
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, xflh) VALUES (2, ?, 6, '')", {k1});
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, xflh) VALUES (3, ?, 7, '')", {k1});
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, xflh) VALUES (4, ?, 6, '')", {k2});
    Tfrm_khwpsel goods(k1);
    EXPECT_EQ(goods.windowTitle(), "供选客户物料");
    EXPECT_EQ(goods.cancelButton()->text(), "关闭");
    open(goods);
    EXPECT_EQ(goods.grid()->rowCount(), 3);
    QTest::keyClicks(goods.findEdit(), "m8");
    ASSERT_EQ(goods.grid()->rowCount(), 2);
    test::screenshot(&goods, "frm_khwpsel");
    QTest::keyClick(goods.findEdit(), Qt::Key_Return);
    QTest::keyClick(goods.grid(), Qt::Key_Space);
    QTest::keyClick(goods.grid(), Qt::Key_Down);
    QTest::keyClick(goods.grid(), Qt::Key_Return);
    EXPECT_EQ(goods.result(), QDialog::Accepted);
    EXPECT_EQ(goods.chosenRows(), (QList<int>{2, 3}));
    EXPECT_EQ(goods.chosenGoods(), (QList<int>{6, 7}));

    test::newOperator(db(), "07", "王五");
    Tfrm_rysel people;
    EXPECT_EQ(people.windowTitle(), "人员供选");
    open(people);
    QTest::keyClicks(people.findEdit(), "07");
    ASSERT_EQ(people.grid()->rowCount(), 1);
    QTest::keyClick(people.findEdit(), Qt::Key_Return);
    QTest::keyClick(people.grid(), Qt::Key_Return);
    EXPECT_EQ(people.result(), QDialog::Accepted);
    EXPECT_EQ(people.chosenNumber(), "07");
    EXPECT_EQ(people.chosenName(), "王五");
}

} // namespace
