// The price windows driven as a user would: a supplier price entered with its tax rate and a
// customer discount entered, each then proposed by the look-up and by a line of the order
// window that uses it; the customer prices read-only at level 1.
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "dbfixture.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "refrows.h"
#include "sales/frm_cgdd.h"
#include "sales/frm_khwpzl.h"
#include "sales/frm_xsdd.h"
#include "sales/prices.h"
#include "uitest.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace qmx;

namespace {

using test::edit;
using test::pressKey;

class PriceWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        g = test::addGoodsItem(db(), "G1", "螺丝");
        db().exec("UPDATE JC_WPINFO SET WP_LSJG = 20 WHERE ID = ?", {g});
        customer = unit("K1", "华东客户", "K");
        supplier = unit("S1", "华南供应商", "G");
        shown.clear();
    }
    void TearDown() override {
        screenHooks().runModal = nullptr;
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    int unit(const QString& no, const QString& name, const QString& type) { return test::addNamedUnit(db(), no, name, type); }
    void onEditor(std::function<int(Tfrm_khwpdj*)> script) { test::scriptDialogs(editorsOpened, script); }
    int g = 0, customer = 0, supplier = 0;
    int editorsOpened = 0;
    test::ScriptedPrompter& shown = test::prompter();
};

TEST_F(PriceWindowsTest, ASupplierPriceIsEnteredWithItsTaxRateAndProposedToThePurchaseOrder) {
    Tfrm_gyswjgl w;
    EXPECT_EQ(w.windowTitle(), "供应商物料价格");
    ASSERT_EQ(w.unitGrid()->rowCount(), 1); // suppliers only
    w.unitGrid()->setCurrentRow(0);
    EXPECT_EQ(w.shownUnit(), supplier);
    EXPECT_EQ(w.heading()->text(), "华南供应商");

    onEditor([](Tfrm_khwpdj* e) {
        EXPECT_EQ(e->windowTitle(), "华南供应商");
        EXPECT_EQ(e->fieldWidget("zkl"), nullptr);
        e->goodsNumberBox()->setText("G1");
        pressKey(e->goodsNumberBox(), Qt::Key_Return); // one goods found: taken without the picker
        EXPECT_GT(e->goods(), 0);
        EXPECT_EQ(edit(e, "wp_mc")->text(), "螺丝");
        edit(e, "wpdj")->setText("22.6");
        edit(e, "wpsl")->setText("13");
        EXPECT_EQ(edit(e, "wpbhsdj")->text(), "20");
        edit(e, "xflh")->setText("P-7");
        test::screenshot(e, "frm_khwpdj_supplier");
        return test::saveEditor(e);
    });
    w.action(ListScreen::Add)->trigger();
    ASSERT_EQ(editorsOpened, 1);
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown.back().text, "保存成功");
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->currentValue("xflh").toString(), "P-7");
    EXPECT_EQ(w.grid()->currentValue("khlb").toString(), "G");
    test::screenshot(&w, "frm_gyswjgl");

    // What a purchase order line of the supplier dated today proposes.
    const auto row = PriceListRowAt(db(), supplier, g, QDate::currentDate());
    ASSERT_TRUE(row->found());
    EXPECT_EQ(row->wpdj.get(), test::dec("22.6"));
    EXPECT_EQ(row->wpsl.get(), test::dec("13"));
    EXPECT_EQ(row->wpbhsdj.get(), test::dec("20"));
    // The purchase order window proposes it to a line of the supplier's.
    {
        Tfrm_cgdd order;
        order.startNew();
        order.setHeaderValues([&](TXS_DD& h) { h.DWID = supplier; });
        ASSERT_TRUE(order.lines()->setValue(0, "wp_no", "G1"));
        EXPECT_EQ(order.lines()->decimal(0, "SUB_WPDJ"), test::dec("22.6"));
        EXPECT_EQ(order.lines()->decimal(0, "sub_wpsl"), test::dec("13"));
        EXPECT_EQ(order.lines()->decimal(0, "sub_wpbhsdj"), test::dec("20"));
    }

    // A refused value keeps the editor open with the message.
    shown.clear();
    onEditor([](Tfrm_khwpdj* e) {
        edit(e, "wpsl")->setText("-100");
        EXPECT_NE(test::saveEditor(e), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    w.action(ListScreen::Edit)->trigger();
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown.back().text, "错误:" + price_text::negativeRate);
}

TEST_F(PriceWindowsTest, ACustomerDiscountIsEnteredShownAndProposedToTheSalesOrder) {
    Tfrm_khwpzl w;
    EXPECT_EQ(w.windowTitle(), "客户商品单价");
    ASSERT_EQ(w.unitGrid()->rowCount(), 1);
    EXPECT_EQ(w.shownUnit(), 0); // a customer's prices show on a double click
    pressKey(w.unitGrid(), Qt::Key_Return);
    EXPECT_EQ(w.shownUnit(), customer);
    EXPECT_EQ(w.heading()->text(), "华东客户");

    onEditor([](Tfrm_khwpdj* e) {
        EXPECT_EQ(e->fieldWidget("wpdj"), nullptr);
        // A new row starts in the goods number; the goods chosen, the discount is next.
        e->show();
        QApplication::setActiveWindow(e);
        QApplication::processEvents();
        EXPECT_TRUE(e->goodsNumberBox()->hasFocus());
        e->goodsNumberBox()->setText("G1");
        pressKey(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(edit(e, "zkl")->hasFocus());
        EXPECT_EQ(edit(e, "wp_lsjg")->text(), "20");
        EXPECT_EQ(edit(e, "zkl")->text(), "1");
        edit(e, "zkl")->setText("0.85");
        EXPECT_EQ(edit(e, "zhdj")->text(), "17");
        return test::saveEditor(e);
    });
    w.action(ListScreen::Add)->trigger();
    ASSERT_EQ(editorsOpened, 1);
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->queryModel()->data(w.grid()->queryModel()->index(0, w.grid()->columnOf("zhdj"))).toString(), "17.00");
    test::screenshot(&w, "frm_khwpzl");

    // The sales order line's price for the customer.
    const CustomerPriceValue p = CustomerPrice(db(), customer, g);
    EXPECT_EQ(p.discount, test::dec("0.85"));
    EXPECT_EQ(p.price, test::dec("17"));
    // The sales order window proposes it to a line of the customer's.
    {
        Tfrm_xsdd order;
        order.startNew();
        order.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
        ASSERT_TRUE(order.lines()->setValue(0, "wp_no", "G1"));
        EXPECT_EQ(order.lines()->decimal(0, "sub_zqdj"), test::dec("20"));
        EXPECT_EQ(order.lines()->decimal(0, "sub_zkl"), test::dec("0.85"));
        EXPECT_EQ(order.lines()->decimal(0, "SUB_WPDJ"), test::dec("17"));
    }
    // The supplier side never sees the customer's row.
    EXPECT_FALSE(PriceListRowAt(db(), customer, g, QDate::currentDate())->found());

    shown.clear();
    shown.answers = {true};
    w.action(ListScreen::Delete)->trigger();
    EXPECT_EQ(w.grid()->rowCount(), 0);
    EXPECT_EQ(count("JC_KHWPZL"), 0);

    // 新增 on another customer of the list shows that customer's prices first.
    const int other = unit("K2", "华北客户", "K");
    w.findUnits();
    ASSERT_TRUE(w.unitGrid()->locateKey(other));
    onEditor([](Tfrm_khwpdj*) { return int(QDialog::Rejected); });
    w.action(ListScreen::Add)->trigger();
    EXPECT_EQ(editorsOpened, 2);
    EXPECT_EQ(w.shownUnit(), other);
    EXPECT_EQ(w.heading()->text(), "华北客户");
}

TEST_F(PriceWindowsTest, LevelOneOfTheCustomerPriceRightOnlyViews) {
    db().exec("INSERT INTO JC_KHWPZL (id, dwid, wpid, khlb, djrq, zkl) VALUES (1, ?, ?, 'K', '2026-03-01', 0.9)",
              {customer, g});
    login(test::addOperator(db(), "01", "张三", {"khwjglck"}));
    Tfrm_khwpzl w;
    w.unitGrid()->setCurrentRow(0);
    w.showCurrentUnit();
    ASSERT_EQ(w.grid()->rowCount(), 1);
    shown.clear();
    w.action(ListScreen::Add)->trigger();
    EXPECT_EQ(editorsOpened, 0);
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].text, "无此权限");
    onEditor([](Tfrm_khwpdj* e) {
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_FALSE(e->saveButton()->isEnabled());
        return int(QDialog::Rejected);
    });
    w.action(ListScreen::Edit)->trigger();
    EXPECT_EQ(editorsOpened, 1);
    shown.clear();
    w.action(ListScreen::Delete)->trigger();
    EXPECT_EQ(count("JC_KHWPZL"), 1);
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].text, "无此权限");
}

} // namespace
