// Order windows driven as a clerk would: a sales order typed with the keyboard from the
// customer's first letters to "保存并审核" and turned into a slip; lines priced at the customer's
// discount whichever way they arrive; "生成…" refused while edits are unsaved; view-only
// operators; a purchase order priced from the supplier and turned into a receipt.
#include "app/sys_czyqxb.h"
#include "masterdata/dwinfo.h"
#include "framework/crosstabwindow.h"
#include "framework/goodsdropdown.h"
#include "goods/frm_wpset.h"
#include "masterdata/frm_jbxx.h"
#include "refrows.h"
#include "stockwindowtest.h"
#include "ordertemplates/frm_cpmk.h"
#include "sales/jc_cp.h"
#include "sales/jc_cpsub.h"
#include "sales/frm_cgdd.h"
#include "sales/frm_cgddcx.h"
#include "sales/frm_lsjygl.h"
#include "sales/frm_xsdd.h"
#include "sales/frm_xsddgl.h"
#include "sales/prices.h"
#include "framework/tabpool.h"
#include "pdftotext.h"
#include "print/documentprint.h"
#include "uitest.h"
#include <QTemporaryDir>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace qmx;

namespace {

using test::dec;

class OrderWindowsTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        nut = test::addGoodsItem(db(), "LM-02", "六角螺母");
        db().exec("UPDATE JC_WPINFO SET WP_LSJG = 20 WHERE ID = ?", {screw});
        db().exec("UPDATE JC_WPINFO SET WP_LSJG = 5.55 WHERE ID = ?", {nut});
        customer = unit("K1", "上海甲", "SHJ", "K");
        supplier = unit("G1", "苏州供应", "SZG", "G");
        priceRow(customer, "K", "0", "0", "0.9");
        db().exec("UPDATE SYS_XTCS SET value1 = 0 WHERE ID = 7"); // no "保存成功" box on save
        reloadLinks();
        shown.clear();
    }
    int unit(const QString& no, const QString& name, const QString& zjm, const QString& type) {
        UnitValues v;
        v.dw_no = no;
        v.dw_mc = name;
        v.dw_zjm = zjm;
        v.dw_lx = type;
        v.dw_lxr = "王五";
        v.dw_yf = dec("5");
        return addUnit(db(), v);
    }
    void priceRow(int unitKey, const char* side, const char* price, const char* rate, const char* discount) {
        test::addPriceRow(db(), unitKey, screw, side, dec(price), dec(rate), dec(discount), QDate(2020, 1, 1));
    }
    static void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { StockWindowTest::press(nullptr, k, m); }
    static QString text(DocumentScreen& w, const char* field) { return qobject_cast<QLineEdit*>(w.field(field))->text(); }
    // list price, discount, price, amount of a line
    static std::string priced(DocumentScreen& w, int r) {
        QStringList out;
        for (const char* f : {"sub_zqdj", "sub_zkl", "SUB_WPDJ", "SUB_DDJE"}) out << w.lines()->decimal(r, f).toPlain();
        return out.join(' ').toStdString();
    }
    // A stored audited sales order of the customer, 4 screws at 18.
    int storedOrder(bool audit = true) {
        Tfrm_xsdd w;
        w.startNew();
        w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
        EXPECT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
        EXPECT_TRUE(w.lines()->setValue(0, "SUB_DDSL", "4"));
        EXPECT_TRUE(w.save(audit));
        return w.documentId();
    }

    // Costs by "设定成本": the goods' set cost from 2000 on.
    void setCost(int goods, const char* cost) {
        db().exec("UPDATE SYS_XTCS SET defvalue = ? WHERE ID = 8", {"设定成本"});
        db().exec("INSERT INTO CB_CBINFO (WPID, CBJ, DJRQ, ZT) VALUES (?, ?, '2000-01-01', 1)", {goods, dec(cost).toPlain()});
        reloadLinks();
    }
    static Decimal cost(DocumentScreen& w, int r) {
        return LinesModel::toDecimal(w.lines()->rows().at(r).field("sub_cbj")->value());
    }

    int nut = 0, customer = 0, supplier = 0;
};

// From the customer's first letters to "保存并审核" without the mouse: the customer taken by its
// short code with its details and freight, goods by number and by part of the name priced at
// the discount, a line appended by Enter; then the slip made from the stored order.
TEST_F(OrderWindowsTest, SalesOrderTypedWithTheKeyboardIsAuditedAndBecomesASlip) {
    Tfrm_xsdd w;
    w.startNew();
    showActive(&w);
    EXPECT_TRUE(text(w, "djbh").startsWith("XSDD")) << text(w, "djbh").toStdString();
    EXPECT_EQ(w.stateLabel()->text(), "未审");
    ASSERT_EQ(QApplication::focusWidget(), w.field("dw_mc"));
    // Enter in the empty unit opens the picker; cancelled, the cursor stays for another name.
    int pickers = 0;
    screenHooks().runModal = [&](QDialog*) {
        ++pickers;
        return int(QDialog::Rejected);
    };
    press(Qt::Key_Return);
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.field("dw_mc"));
    type("SHJ");
    press(Qt::Key_Return); // one match: taken silently, then the quick-entry goods box
    EXPECT_EQ(text(w, "dw_mc"), "上海甲");
    EXPECT_EQ(text(w, "dw_lxr"), "王五");
    EXPECT_EQ(text(w, "yf"), "5");
    EXPECT_EQ(QApplication::focusWidget(), w.quickEntry().goods);
    w.field("djbh")->setFocus();
    for (const char* next : {"DJRQ", "jhrq", "bz", "yf"}) {
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.field(next)) << next;
    }
    press(Qt::Key_Return); // the freight goes on to the goods box too
    EXPECT_EQ(QApplication::focusWidget(), w.quickEntry().goods);
    w.grid()->setFocus();
    ASSERT_TRUE(w.grid()->hasFocus());
    EXPECT_EQ(currentField(w), "wp_no");

    type("LS-01");
    press(Qt::Key_Return);
    EXPECT_EQ(currentField(w), "SUB_DDSL");
    type("3");
    press(Qt::Key_Return);
    EXPECT_EQ(priced(w, 0), "20 0.9 18 54");
    for (int i = 0; i < 6; ++i) press(Qt::Key_Return); // 零售价 折扣 单价 金额 备注, then a new line
    ASSERT_EQ(w.lines()->rowCount(), 2);
    EXPECT_EQ(currentField(w), "wp_no");
    typeCjk("螺母");
    press(Qt::Key_Return);
    type("3");
    press(Qt::Key_Tab);
    EXPECT_EQ(priced(w, 1), "5.55 1 5.55 16.65"); // no discount row: 1; amount to 2 places
    // Changing the list price keeps the discount in the price (never 0).
    ASSERT_TRUE(w.lines()->setValue(0, "sub_zqdj", "30"));
    EXPECT_EQ(priced(w, 0), "30 0.9 27 81");
    EXPECT_EQ(w.grid()->footer()->text(), "合计  金额：97.65");
    test::screenshot(&w, "frm_xsdd");

    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // 保存并审核
    ASSERT_TRUE(w.isStored()) << shown.texts().join('|').toStdString();
    EXPECT_EQ(w.stateLabel()->text(), "已审");
    const int order = w.documentId();
    EXPECT_EQ(value("SELECT shzt FROM XS_DD WHERE ID = ?", {order}).toInt(), 1);
    EXPECT_EQ(value("SELECT bbfh FROM XS_DD WHERE ID = ?", {order}).toString(), "RMB");
    EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ?", {order}).toInt(), 2);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sum(SUB_DDJE) FROM XS_DDSUB WHERE SUB_FID = ?", {order})).rounded(4), dec("97.65"));

    shown.clear();
    w.generateButton()->click();
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 21 AND DWID = ?", {customer}).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sum(sub_wpsl) FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 21")).rounded(4), dec("6"));
    // The slip window is there: the clerk is asked whether to open it (the script answers no).
    EXPECT_EQ(shown.texts(), QStringList{"生成成功是否打开??"});
    // The order is shown again: delivered on its lines, complete, the slip in "相关销售单：".
    EXPECT_EQ(w.lines()->decimal(0, "SUB_FHSL"), dec("3"));
    EXPECT_EQ(w.stateLabel()->text(), "完成");
    ASSERT_EQ(w.relatedSlipsBox()->count(), 1);
    EXPECT_EQ(w.relatedSlipsBox()->itemText(0), value("SELECT djbh FROM dbjl WHERE DJLX = 21").toString());
}

// Goods typed on a line before the customer is chosen are refused; the cursor stays in the goods
// cell for the clerk to choose the customer and type again.
TEST_F(OrderWindowsTest, GoodsOnALineNeedTheCustomerFirst) {
    Tfrm_xsdd w;
    w.startNew();
    showActive(&w);
    w.grid()->setFocus();
    w.grid()->goTo(0, "wp_no");
    type("LS-01");
    press(Qt::Key_Return);
    EXPECT_EQ(shown.texts(), QStringList{"请选择单位!!!"});
    EXPECT_EQ(w.lines()->rows().at(0).goods(), 0);
    EXPECT_TRUE(w.grid()->hasFocus());
    EXPECT_EQ(currentField(w), "wp_no");
}

// Typing in the goods cell lists what the text finds under the line; the arrows choose, Enter
// takes the goods by key at the customer's price and moves on to the quantity; Esc closes only
// the list. Without a customer the goods are refused.
TEST_F(OrderWindowsTest, TheGoodsDropDownTakesTheGoodsChosenWithTheArrows) {
    Tfrm_xsdd w;
    w.startNew();
    showActive(&w);
    w.grid()->setFocus();
    w.grid()->goTo(0, "wp_no");
    type("L");
    GoodsDropDown* drop = w.grid()->goodsDropDown();
    ASSERT_TRUE(drop && drop->isOpen());
    ASSERT_EQ(drop->list()->rowCount(), 2);
    EXPECT_EQ(drop->list()->item(0, 0)->text(), "LM-02");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(shown.texts(), QStringList{"请选择单位!!!"});
    EXPECT_EQ(w.lines()->rows().at(0).goods(), 0);

    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    w.grid()->setFocus();
    w.grid()->goTo(0, "wp_no");
    type("LS"); // the typing stays in the cell: the list follows it
    drop = w.grid()->goodsDropDown();
    ASSERT_TRUE(drop && drop->isOpen());
    ASSERT_EQ(drop->list()->rowCount(), 1);
    press(Qt::Key_Escape);
    EXPECT_FALSE(drop->isOpen());
    EXPECT_TRUE(w.isVisible());
    type("-");
    ASSERT_TRUE(drop->isOpen());
    press(Qt::Key_Down);
    EXPECT_EQ(drop->current(), screw);
    press(Qt::Key_Return);
    EXPECT_EQ(w.lines()->rows().at(0).goods(), screw);
    EXPECT_EQ(priced(w, 0), "20 0.9 18 0");
    EXPECT_EQ(currentField(w), "SUB_DDSL");
    EXPECT_TRUE(w.grid()->hasFocus());
    EXPECT_FALSE(w.grid()->goodsDropDown() && w.grid()->goodsDropDown()->isOpen());
}

// The quick-entry area with the keyboard: a few letters list the goods, Enter goes into the list,
// Enter takes the one chosen at the customer's price, Enter walks 数量 单价 折扣 计量单位 备注 and
// appends the line; a discount the clerk types is charged; quantity 0 or empty is refused.
TEST_F(OrderWindowsTest, QuickEntryAppendsPricedLines) {
    setCost(screw, "12.5");
    Tfrm_xsdd w;
    w.startNew();
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    showActive(&w);
    const Tfrm_xsdd::QuickEntry& q = w.quickEntry();
    q.goods->setFocus();
    type("L");
    ASSERT_EQ(q.matches->count(), 2);
    press(Qt::Key_Return); // several: the list takes the focus, first selected
    EXPECT_EQ(QApplication::focusWidget(), q.matches);
    EXPECT_EQ(q.matches->currentRow(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(q.name->text(), "十字螺丝");
    EXPECT_EQ(q.netPrice->text(), "18");
    ASSERT_EQ(QApplication::focusWidget(), q.quantity);
    type("3");
    for (QWidget* next : {static_cast<QWidget*>(q.price), static_cast<QWidget*>(q.discount),
                          static_cast<QWidget*>(q.unit), static_cast<QWidget*>(q.remark)}) {
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    press(Qt::Key_Return); // 新增
    ASSERT_EQ(w.lines()->rows().at(0).goods(), screw);
    EXPECT_EQ(priced(w, 0), "20 0.9 18 54");
    EXPECT_EQ(cost(w, 0), dec("12.5")); // the cost at the order date
    EXPECT_EQ(QApplication::focusWidget(), q.goods);
    EXPECT_TRUE(q.goods->text().isEmpty());
    EXPECT_TRUE(w.isModified());

    // One match is taken at once; a typed discount is what the line charges.
    type("LM");
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), q.quantity);
    type("2");
    q.discount->setText("0.5");
    q.add->click();
    EXPECT_EQ(priced(w, 1), "5.55 0.5 2.775 5.55");
    // Editing 零售价 afterwards keeps that discount.
    ASSERT_TRUE(w.lines()->setValue(1, "sub_zqdj", "10"));
    EXPECT_EQ(priced(w, 1), "10 0.5 5 10");

    const int lines = w.lines()->rowCount();
    for (const char* qty : {"", "0"}) {
        shown.clear();
        q.goods->setFocus();
        type("LM");
        press(Qt::Key_Return);
        q.quantity->setText(QString::fromLatin1(qty));
        q.add->click();
        EXPECT_EQ(shown.texts(), QStringList{"数量不能为零"}) << qty;
        EXPECT_EQ(QApplication::focusWidget(), q.quantity) << qty;
        EXPECT_EQ(w.lines()->rowCount(), lines) << qty;
    }

    // Without a customer the goods are not taken.
    Tfrm_xsdd none;
    none.startNew();
    shown.clear();
    none.quickTakeGoods(screw);
    EXPECT_EQ(shown.texts(), QStringList{"请选择单位!!!"});
    EXPECT_TRUE(none.quickEntry().name->text().isEmpty());
}

// The quick-entry unit box offers the units of the goods of the same name, model and 规格, each
// standing for its own goods item: the line takes the one whose unit was chosen.
TEST_F(OrderWindowsTest, QuickEntryUnitsAreThoseOfTheSameGoodsInOtherUnits) {
    const auto goods = [&](const char* no, const char* unit, const char* model) {
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = "十字螺丝";
        v.WP_XH = model;
        v.WP_JLDW = QString::fromUtf8(unit);
        return addGoods(db(), v);
    };
    const int box = goods("XB-1", "盒", "");
    goods("XB-9", "箱", "M8"); // another model: not offered
    Tfrm_xsdd w;
    w.startNew();
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    const Tfrm_xsdd::QuickEntry& q = w.quickEntry();
    w.quickTakeGoods(screw);
    QStringList units;
    for (int i = 0; i < q.unit->count(); ++i) units << q.unit->itemText(i);
    EXPECT_EQ(units, (QStringList{"个", "盒"}));
    EXPECT_EQ(q.unit->currentData().toInt(), screw);
    q.quantity->setText("2");
    q.unit->setCurrentIndex(q.unit->findText("盒"));
    q.add->click();
    ASSERT_GT(w.lines()->rowCount(), 0);
    EXPECT_EQ(w.lines()->rows().at(0).goods(), box);
    EXPECT_EQ(w.lines()->value(0, "wp_jldw").toString(), "盒");
}

// "计量单位" swaps the line to the goods of the same name, model and 规格 in the unit chosen,
// keeping quantity and prices; a unit the goods are not registered in is refused.
TEST_F(OrderWindowsTest, AnotherMeasureSwapsToTheSameGoodsInThatUnit) {
    const auto goods = [&](const char* no, const char* unit) {
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = "十字螺丝";
        v.WP_JLDW = QString::fromUtf8(unit);
        return addGoods(db(), v);
    };
    const int box = goods("XB-1", "盒");
    setCost(box, "30");
    db().exec("UPDATE JC_WPINFO SET WP_XH = 'M8' WHERE ID = ?", {goods("XB-9", "箱")});
    // Saving the goods put their units into the list of units.
    Tfrm_xsdd w;
    w.startNew();
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(w.lines()->setValue(0, "SUB_DDSL", "2"));
    QString measure;
    screenHooks().runModal = [&](QDialog* d) {
        auto* p = dynamic_cast<Tfrm_jbxx*>(d);
        if (!p) return int(QDialog::Rejected);
        p->textEdit()->setText(measure);
        if (p->search() != 1) return int(QDialog::Rejected);
        p->choose();
        return p->result();
    };
    w.grid()->goTo(0, "wp_jldw");
    measure = "箱"; // only another model in 箱
    w.measureAction()->trigger();
    EXPECT_EQ(shown.texts(), QStringList{"在物品资料中没有登记"});
    EXPECT_EQ(w.lines()->rows().at(0).goods(), screw);
    measure = "盒";
    w.measureAction()->trigger();
    EXPECT_EQ(w.lines()->rows().at(0).goods(), box);
    EXPECT_EQ(w.lines()->value(0, "wp_no").toString(), "XB-1");
    EXPECT_EQ(w.lines()->value(0, "wp_jldw").toString(), "盒");
    EXPECT_EQ(priced(w, 0), "20 0.9 18 36");
    EXPECT_EQ(cost(w, 0), dec("30")); // the cost of the goods swapped to
}

// "生成销售单" refuses a new order and one with unsaved edits, and keeps what was typed.
TEST_F(OrderWindowsTest, GenerationRefusesUnsavedEditsAndKeepsThem) {
    const int order = storedOrder();
    Tfrm_xsdd w;
    ASSERT_TRUE(w.openStored(order));
    ASSERT_TRUE(w.lines()->setValue(0, "SUB_BZ", "加急"));
    shown.clear();
    EXPECT_EQ(w.generate(), 0);
    EXPECT_EQ(shown.texts(), QStringList{"请先保存,才能生成"});
    EXPECT_EQ(w.lines()->value(0, "SUB_BZ").toString(), "加急");
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX = 21").toInt(), 0);

    Tfrm_xsdd fresh;
    fresh.startNew();
    shown.clear();
    EXPECT_EQ(fresh.generate(), 0);
    EXPECT_EQ(shown.texts(), QStringList{"请先保存,才能生成"});
}

// After "保存并审核" with "是否新增" ticked the next order has every default of a new window and
// can itself be saved; without the tick the saved order stays shown.
TEST_F(OrderWindowsTest, TheNextOrderAfterSaveHasTheDefaultsOfANewWindow) {
    Tfrm_xsdd w;
    w.startNew();
    w.newAfterSaveBox()->setChecked(true);
    for (int round = 0; round < 2; ++round) {
        w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
        ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
        ASSERT_TRUE(w.lines()->setValue(0, "SUB_DDSL", "1"));
        ASSERT_TRUE(w.save(true)) << round << shown.texts().join('|').toStdString();
        EXPECT_FALSE(w.isStored());
        EXPECT_EQ(text(w, "zdr"), session().operatorName());
        EXPECT_TRUE(text(w, "djbh").startsWith("XSDD"));
        EXPECT_EQ(w.header().bbfh.get(), "RMB");
        EXPECT_EQ(w.header().jhrq.get(), w.header().DJRQ.get());
    }
    EXPECT_EQ(value("SELECT count(*) FROM XS_DD WHERE shzt = 1").toInt(), 2);
}

// A new sales order keeps its goods in a warehouse: parameter 9's, else the newest sales slip's,
// also for the next order after a save.
TEST_F(OrderWindowsTest, ANewSalesOrderHasADefaultWarehouse) {
    const int branch = test::addWarehouse(db(), "02", "分仓");
    db().exec("INSERT INTO dbjl (ID, DJLX, ckid, DJBH, DJRQ) VALUES (900, 21, ?, 'XSD-1', '2026-01-01')", {branch});
    Tfrm_xsdd w;
    w.startNew();
    EXPECT_EQ(w.header().CKID.get(), branch);
    w.newAfterSaveBox()->setChecked(true);
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(w.lines()->setValue(0, "SUB_DDSL", "1"));
    ASSERT_TRUE(w.save(false)) << shown.texts().join('|').toStdString();
    EXPECT_EQ(value("SELECT CKID FROM XS_DD").toInt(), branch);
    EXPECT_EQ(w.header().CKID.get(), branch);

    db().exec("UPDATE SYS_XTCS SET defvalue = '01' WHERE ID = 9");
    reloadLinks();
    Tfrm_xsdd byParameter;
    byParameter.startNew();
    EXPECT_EQ(byParameter.header().CKID.get(), wh);
}

// The save-confirmation parameter (7) decides whether an order's save shows its message.
TEST_F(OrderWindowsTest, SaveMessagesFollowTheConfirmationParameter) {
    struct Case {
        bool purchase, confirm, audit;
        QStringList shown;
    };
    const Case cases[] = {{false, false, false, {}},
                          {false, false, true, {}},
                          {false, true, false, {"保存成功"}},
                          {false, true, true, {"保存成功"}},
                          {true, false, true, {}},
                          {true, true, false, {"保存成功"}},
                          {true, true, true, {"保存并过账成功"}}};
    for (const Case& c : cases) {
        db().exec("UPDATE SYS_XTCS SET value1 = ? WHERE ID = 7", {c.confirm ? 1 : 0});
        reloadLinks();
        std::unique_ptr<OrderScreen> w;
        if (c.purchase) w = std::make_unique<Tfrm_cgdd>();
        else w = std::make_unique<Tfrm_xsdd>();
        w->startNew();
        w->setHeaderValues([&](TXS_DD& h) {
            h.DWID = c.purchase ? supplier : customer;
            h.CKID = wh;
        });
        ASSERT_TRUE(w->lines()->setValue(0, "wp_no", "LS-01"));
        ASSERT_TRUE(w->lines()->setValue(0, "SUB_DDSL", "1"));
        shown.clear();
        ASSERT_TRUE(w->save(c.audit));
        EXPECT_EQ(shown.texts(), c.shown) << c.purchase << c.confirm << c.audit;
    }
}

// Level 1 may look, never change: save, save and audit, insert and delete lines, generate.
TEST_F(OrderWindowsTest, ViewOnlyDisablesEveryChange) {
    const int order = storedOrder(false);
    {
        // "查看" keeps printing; the quick entry and the order's own commands are off.
        Tfrm_xsdd viewed;
        ASSERT_TRUE(viewed.openStored(order));
        viewed.setViewOnly(true);
        for (QWidget* b : {static_cast<QWidget*>(viewed.postButton()), static_cast<QWidget*>(viewed.generateButton()),
                           static_cast<QWidget*>(viewed.quickEntry().add), static_cast<QWidget*>(viewed.newAfterSaveBox())})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(viewed.pasteAction()->isEnabled());
        EXPECT_FALSE(viewed.templateAction()->isEnabled());
        EXPECT_TRUE(viewed.printButton()->isEnabled());
    }
    const int id = test::newOperator(db(), "07", "只看");
    AddMissingRights(db(), id);
    SetRightGranted(db(), id, "xsddck", true);
    login(id);
    Tfrm_xsdd w;
    ASSERT_TRUE(w.openStored(order));
    EXPECT_TRUE(w.isViewOnly());
    for (QWidget* b : {static_cast<QWidget*>(w.saveButton()), static_cast<QWidget*>(w.postButton()),
                       static_cast<QWidget*>(w.deleteLineButton()), static_cast<QWidget*>(w.insertLineButton()),
                       static_cast<QWidget*>(w.generateButton()), static_cast<QWidget*>(w.printButton())})
        EXPECT_FALSE(b->isEnabled()) << qobject_cast<QPushButton*>(b)->text().toStdString();
    for (QAction* a : {w.insertLineAction(), w.templateAction(), w.recentOrderAction(), w.pasteAction(), w.measureAction(),
                       w.historyPriceAction()})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w.quickEntry().goods->isEnabled());
    EXPECT_FALSE(w.quickEntry().add->isEnabled());
    EXPECT_FALSE(w.save(true));
    EXPECT_EQ(value("SELECT shzt FROM XS_DD WHERE ID = ?", {order}).toInt(), 0);

    SetRightGranted(db(), id, "cgddck", true);
    login(id);
    Tfrm_cgdd purchase;
    purchase.startNew();
    EXPECT_TRUE(purchase.isViewOnly());
    for (QPushButton* b : {purchase.saveButton(), purchase.postButton(), purchase.deleteLineButton(),
                           purchase.insertLineButton(), purchase.generateButton(), purchase.printButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

// A purchase line takes the supplier's price-list row (price, rate, price without tax), never the
// retail price; a negative rate is refused in the grid; the receipt is made from the stored order.
TEST_F(OrderWindowsTest, PurchaseOrderIsPricedFromTheSupplierAndBecomesAReceipt) {
    priceRow(supplier, "G", "11.3", "13", "1");
    Tfrm_cgdd w;
    w.startNew();
    // Goods wait for the supplier, typed as from the picker.
    showActive(&w);
    w.grid()->setFocus();
    w.grid()->goTo(0, "wp_no");
    press(Qt::Key_F4);
    type("LS-01");
    press(Qt::Key_Return);
    EXPECT_EQ(shown.texts(), (QStringList{"请选择单位", "请选择好单位"}));
    EXPECT_EQ(w.lines()->rows().at(0).goods(), 0);
    w.setHeaderValues([&](TXS_DD& h) {
        h.DWID = supplier;
        h.CKID = wh;
    });
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(w.lines()->setValue(0, "SUB_DDSL", "2"));
    EXPECT_EQ(w.lines()->decimal(0, "SUB_WPDJ"), dec("11.3"));
    EXPECT_EQ(w.lines()->decimal(0, "sub_wpsl"), dec("13"));
    EXPECT_EQ(w.lines()->decimal(0, "sub_wpbhsdj"), dec("10"));
    EXPECT_EQ(w.lines()->decimal(0, "SUB_DDJE"), dec("22.6"));
    EXPECT_FALSE(w.lines()->setValue(0, "sub_wpsl", "-100"));
    EXPECT_EQ(w.lines()->decimal(0, "SUB_WPDJ"), dec("11.3"));
    EXPECT_EQ(w.lines()->decimal(0, "sub_wpsl"), dec("13"));
    ASSERT_TRUE(w.save(true)) << shown.texts().join('|').toStdString();
    EXPECT_EQ(qobject_cast<QComboBox*>(w.field("ckid"))->currentData().toInt(), wh); // kept after the save
    shown.clear();
    EXPECT_GT(w.generate(), 0);
    EXPECT_EQ(value("SELECT ckid FROM dbjl WHERE DJLX = 11").toInt(), wh);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sum(sub_wpje) FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 11")).rounded(4),
              dec("22.6"));
}

// "历史交易价格" lists the customer's earlier prices of the goods, newest first; the price chosen
// keeps the line's discount, so a later edit of 零售价 or 折扣 starts from it.
TEST_F(OrderWindowsTest, AHistoryPriceIsTakenWithTheLinesDiscount) {
    storedOrder(); // 18
    Tfrm_xsdd w;
    w.startNew();
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(w.lines()->setValue(0, "SUB_DDSL", "2"));
    ASSERT_TRUE(w.lines()->setValue(0, "SUB_WPDJ", "17.1"));
    ASSERT_TRUE(w.save(false));
    w.startNew();
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(w.lines()->setValue(0, "SUB_DDSL", "2"));
    QStringList listed;
    QString heading;
    screenHooks().runModal = [&](QDialog* d) {
        auto* p = dynamic_cast<Tfrm_lsjygl*>(d);
        if (!p) return int(QDialog::Rejected);
        p->search();
        heading = p->findChild<QLabel*>("lblHeading")->text();
        for (int r = 0; r < p->grid()->rowCount(); ++r) listed << p->grid()->value(r, "sub_wpdj").toString();
        p->grid()->setCurrentRow(1);
        p->choose();
        return p->result();
    };
    w.grid()->goTo(0, "SUB_WPDJ");
    w.historyPriceAction()->trigger();
    EXPECT_EQ(heading, "物品编号：LS-01，物品名称：十字螺丝");
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(Decimal::fromVariant(listed[0]).rounded(4), dec("17.1"));
    EXPECT_EQ(priced(w, 0), "20 0.9 18 36"); // the older 18 chosen: list price 18 / 0.9
    ASSERT_TRUE(w.lines()->setValue(0, "sub_zkl", "0.8"));
    EXPECT_EQ(priced(w, 0), "20 0.8 16 32");
}

// "调用模板" fills lines at the template's price (kept, discount 1) or, without one, at the
// customer's price; a later edit of 零售价 never zeroes the price. Without a customer it refuses.
TEST_F(OrderWindowsTest, TemplateLinesArePricedByTheOneRoutine) {
    const int tpl = test::addRow<TJC_CP>(db(), [&](TJC_CP& r) {
        r.dwid = customer;
        r.DJRQ = QDate(2024, 3, 1);
    });
    const auto line = [&](int goods, const char* qty, const char* price) {
        test::addRow<TJC_CPSUB>(db(), [&](TJC_CPSUB& r) {
            r.FID = tpl;
            r.WPID = goods;
            r.SL = dec(qty);
            r.DJ = dec(price);
        });
    };
    line(screw, "2", "7");
    line(screw, "1", "0");
    Tfrm_xsdd w;
    w.startNew();
    w.templateAction()->trigger();
    EXPECT_EQ(shown.texts(), QStringList{"单位名称不能为空"});
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    screenHooks().runModal = [](QDialog* d) {
        auto* c = dynamic_cast<Tfrm_cpmk*>(d);
        if (!c) return int(QDialog::Rejected);
        c->choose();
        return c->result();
    };
    w.templateAction()->trigger();
    ASSERT_EQ(w.lines()->rowCount(), 3); // and the empty line to go on typing
    EXPECT_EQ(priced(w, 0), "7 1 7 14");
    EXPECT_EQ(priced(w, 1), "20 0.9 18 18"); // no template price: the customer's
    ASSERT_TRUE(w.lines()->setValue(0, "sub_zqdj", "10"));
    EXPECT_EQ(priced(w, 0), "10 1 10 20");
    EXPECT_TRUE(w.isModified());
}

// "获取最近销售订单记录" and "粘贴" bring lines at their own price with discount 1, so editing 折扣
// afterwards prices from that price and never from 0.
TEST_F(OrderWindowsTest, RecentOrderAndPastedLinesKeepTheirPrice) {
    storedOrder(); // 4 × 18
    shown.clear();
    Tfrm_xsdd w;
    w.startNew();
    w.recentOrderAction()->trigger();
    EXPECT_EQ(shown.texts(), QStringList{"单位名称不能为空"});
    w.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    w.recentOrderAction()->trigger();
    ASSERT_EQ(w.lines()->rowCount(), 2);
    EXPECT_EQ(priced(w, 0), "18 1 18 72");
    ASSERT_TRUE(w.lines()->setValue(0, "sub_zkl", "0.5"));
    EXPECT_EQ(priced(w, 0), "18 0.5 9 36");

    w.grid()->goTo(0, "SUB_DDSL");
    w.copyAction()->trigger();
    Tfrm_xsdd other;
    other.startNew();
    other.setHeaderValues([&](TXS_DD& h) { h.DWID = customer; });
    other.pasteAction()->trigger();
    other.pasteAction()->trigger();
    ASSERT_EQ(other.lines()->rowCount(), 3);
    EXPECT_EQ(priced(other, 1), "9 1 9 36");
    // Purchase windows keep their own copies.
    Tfrm_cgdd purchase;
    purchase.startNew();
    purchase.pasteAction()->trigger();
    EXPECT_EQ(purchase.lines()->rows().at(0).goods(), 0);
}

// The purchase order query finds order lines by unit, goods and state within the dates, purchase
// orders only from the navigation window, with a unit name holding a quote bound as text; the row
// opens its order in its window.
TEST_F(OrderWindowsTest, PurchaseOrderQueryFindsLinesAndOpensTheOrder) {
    storedOrder(); // a sales order: not listed
    Tfrm_cgdd p;
    p.startNew();
    p.setHeaderValues([&](TXS_DD& h) { h.DWID = supplier; });
    ASSERT_TRUE(p.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(p.lines()->setValue(0, "SUB_DDSL", "2"));
    ASSERT_TRUE(p.lines()->setValue(0, "SUB_WPDJ", "3"));
    ASSERT_TRUE(p.save(false));
    const int order = p.documentId();

    Tfrm_cgddcx q;
    q.fromBox()->setDate(QDate(2000, 1, 1));
    EXPECT_FALSE(q.typeBox()->isEnabled());
    const struct {
        const char* unit;
        const char* goods;
        int state; // index: 二者, 未完成, 已完成
        int rows;
    } cases[] = {{"", "", 0, 1}, {"苏州", "螺丝", 1, 1}, {"", "", 2, 0}, {"上海", "", 0, 0}, {"'", "", 0, 0}, {"", "螺母", 0, 0}};
    for (const auto& c : cases) {
        q.unitBox()->setText(QString::fromUtf8(c.unit));
        q.goodsBox()->setText(QString::fromUtf8(c.goods));
        q.stateBox()->setCurrentIndex(c.state);
        EXPECT_EQ(q.refresh(), c.rows) << c.unit << "/" << c.goods << "/" << c.state;
    }
    q.unitBox()->clear();
    q.goodsBox()->clear();
    q.stateBox()->setCurrentIndex(0);
    ASSERT_EQ(q.refresh(), 1);
    EXPECT_EQ(q.grid()->value(0, "djbh").toString(), p.header().DJBH.get());
    int opened = 0;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* w = dynamic_cast<Tfrm_cgdd*>(d)) opened = w->documentId();
        return int(QDialog::Rejected);
    };
    q.grid()->setCurrentRow(0);
    q.openAction()->trigger();
    EXPECT_EQ(opened, order);

    // The distributions: units down and goods across, or the other way round, quantities summed.
    Tfrm_cgdd nuts;
    nuts.startNew();
    nuts.setHeaderValues([&](TXS_DD& h) { h.DWID = supplier; });
    ASSERT_TRUE(nuts.lines()->setValue(0, "wp_no", "LM-02"));
    ASSERT_TRUE(nuts.lines()->setValue(0, "SUB_DDSL", "5"));
    ASSERT_TRUE(nuts.save(false));
    ASSERT_EQ(q.refresh(), 2);
    // The supplier's name stands once over his lines.
    EXPECT_EQ(q.grid()->model()->index(0, 0).data().toString(), "苏州供应");
    EXPECT_EQ(q.grid()->model()->index(1, 0).data().toString(), "");
    QString title;
    QStringList table; // corner-free: column keys, then each row's key and cells
    screenHooks().runModal = [&](QDialog* d) {
        auto* t = dynamic_cast<Tfrm_tjb*>(d);
        if (!t) return int(QDialog::Rejected);
        title = t->titleLabel()->text();
        table.clear();
        for (int c = 1; c < t->grid()->columnCount(); ++c) table << t->grid()->horizontalHeaderItem(c)->text();
        for (int r = 0; r < t->grid()->rowCount(); ++r)
            for (int c = 0; c < t->grid()->columnCount(); ++c) table << t->grid()->item(r, c)->text();
        return int(QDialog::Rejected);
    };
    shown.clear();
    q.byUnitAction()->trigger();
    EXPECT_EQ(shown.texts(), QStringList{});
    EXPECT_EQ(title, "按单位名称进行分布订单数量 ");
    EXPECT_EQ(table, (QStringList{"LS-01 十字螺丝", "LM-02 六角螺母", "G1 苏州供应", "2", "5"}));
    q.byGoodsAction()->trigger();
    EXPECT_EQ(title, "按物品名称进行分布订单数量 ");
    EXPECT_EQ(table, (QStringList{"G1 苏州供应", "LS-01 十字螺丝", "2", "LM-02 六角螺母", "5"}));
}

// The order list finds orders by unit, type and state, opens each in the window of its type,
// force-completes from the toolbar, and refuses every change to an operator who may only look.
TEST_F(OrderWindowsTest, OrderListFiltersOpensByTypeAndRefusesChangesAtLevelOne) {
    const int sold = storedOrder();
    Tfrm_cgdd p;
    p.startNew();
    p.setHeaderValues([&](TXS_DD& h) { h.DWID = supplier; });
    ASSERT_TRUE(p.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(p.lines()->setValue(0, "SUB_DDSL", "2"));
    ASSERT_TRUE(p.save(false));
    const int bought = p.documentId();

    Tfrm_xsddgl w;
    EXPECT_EQ(w.grid()->rowCount(), 2) << "the search runs at open";
    const struct {
        const char* unit;
        int type;  // 全部订单 / 销售订单 / 采购订单
        int state; // 二者 / 已完成 / 未完成
        int rows;
    } cases[] = {{"", 0, 0, 2}, {"", 1, 0, 1}, {"苏州", 2, 2, 1}, {"上海", 2, 0, 0}, {"", 0, 1, 0}, {"'%", 0, 0, 0}};
    for (const auto& c : cases) {
        w.unitBox()->setText(QString::fromUtf8(c.unit));
        w.typeBox()->setCurrentIndex(c.type);
        w.stateBox()->setCurrentIndex(c.state);
        EXPECT_EQ(w.refresh(), c.rows) << c.unit << "/" << c.type << "/" << c.state;
    }
    w.unitBox()->clear();
    w.typeBox()->setCurrentIndex(0);
    w.stateBox()->setCurrentIndex(0);
    ASSERT_EQ(w.refresh(), 2);

    const auto rowOf = [&](int id) {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->value(r, "id").toInt() == id) return r;
        return -1;
    };
    QStringList opened;
    screenHooks().runModal = [&](QDialog* d) {
        opened << d->metaObject()->className();
        return int(QDialog::Rejected);
    };
    w.grid()->setCurrentRow(rowOf(bought));
    w.editOrder();
    w.grid()->setCurrentRow(rowOf(sold));
    w.editOrder();
    EXPECT_EQ(opened, (QStringList{"qmx::Tfrm_cgdd", "qmx::Tfrm_xsdd"}));
    // With the navigation window's tabs each order is a tab page titled by its unit and type.
    {
        QTabWidget tabs;
        SetNavigationTabs(&tabs);
        w.grid()->setCurrentRow(rowOf(bought));
        w.editOrder();
        w.grid()->setCurrentRow(rowOf(sold));
        w.editOrder();
        SetNavigationTabs(nullptr);
        auto* pool = TabPool::of(&tabs);
        ASSERT_TRUE(pool);
        QStringList pages;
        for (int i = 0; i < tabs.count(); ++i)
            if (pool->inUse(i)) {
                auto* order = qobject_cast<OrderScreen*>(pool->windowAt(i));
                ASSERT_TRUE(order);
                pages << tabs.tabText(i) + "#" + QString::number(order->documentId());
            }
        EXPECT_EQ(pages, (QStringList{QString("苏州供应 采购订单#%1").arg(bought), QString("上海甲 销售订单#%1").arg(sold)}));
        EXPECT_EQ(opened.size(), 2) << "nothing more opened modally";
    }
    const auto lastMessage = [&] {
        for (auto it = shown.shown.rbegin(); it != shown.shown.rend(); ++it)
            if (it->kind == "message") return it->text;
        return QString();
    };
    shown.clear();
    w.forceComplete();
    EXPECT_EQ(lastMessage(), "强制完成设置成功");
    EXPECT_EQ(value("SELECT coalesce(wcbz, '') FROM XS_DD WHERE ID = ?", {sold}).toString(), "强制完成");
    EXPECT_EQ(w.grid()->value(w.grid()->currentRow(), "id").toInt(), sold) << "the row stays current";

    const int id = test::newOperator(db(), "08", "只看订单");
    AddMissingRights(db(), id);
    SetRightGranted(db(), id, "ddck", true);
    login(id);
    w.grid()->setCurrentRow(rowOf(bought));
    for (void (Tfrm_xsddgl::*change)() : {&Tfrm_xsddgl::audit, &Tfrm_xsddgl::cancelAudit, &Tfrm_xsddgl::forceComplete,
                                           &Tfrm_xsddgl::undoComplete, &Tfrm_xsddgl::deleteOrder}) {
        shown.clear();
        (w.*change)();
        EXPECT_EQ(lastMessage(), "无此权限");
    }
    EXPECT_EQ(value("SELECT count(*) FROM XS_DD WHERE ID = ? AND coalesce(shzt, 0) = 0 AND coalesce(DJZT, 0) = 0", {bought}).toInt(), 1);
}

// The pop-up menu designs and previews each format by its own command; "设计默认打印机" opens the
// print settings.
TEST_F(OrderWindowsTest, ThePopUpMenuNamesEachFormatsCommands) {
    Tfrm_xsdd w;
    QStringList texts;
    for (QAction* a : w.actions()) texts << a->text();
    for (const char* t : {"打印设计格式一", "打印设计格式二", "打印设计格式三", "打印预览格式一(价格)",
                          "打印预览格式二(无价格)", "打印预览格式三", "设计默认打印机"})
        EXPECT_EQ(texts.count(QString::fromUtf8(t)), 1) << t;
    QString opened;
    screenHooks().runModal = [&](QDialog* d) {
        opened = d->metaObject()->className();
        return int(QDialog::Rejected);
    };
    for (QAction* a : w.actions())
        if (a->text() == "设计默认打印机") a->trigger();
    EXPECT_EQ(opened, "qmx::Tfrm_priset");
}

// The three shipped sales order formats and the purchase order's print the order as the window
// shows it: format two without prices.
TEST_F(OrderWindowsTest, ShippedOrderFormsPrintTheOrder) {
    Tfrm_xsdd w;
    ASSERT_TRUE(w.openStored(storedOrder()));
    QTemporaryDir dir;
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        const QString pdf = dir.filePath(QString("xsdd%1.pdf").arg(entry));
        ASSERT_TRUE(PrintDocument(w.printDeclaration(entry), PrintOutput::pdf(pdf), &w));
        const QString text = test::pdfText(pdf);
        if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
        EXPECT_TRUE(text.contains("销售订单"));
        EXPECT_TRUE(text.contains("十字螺丝"));
        EXPECT_TRUE(text.contains("上海甲"));
        EXPECT_EQ(text.contains("72.00"), entry != 1) << text.toStdString(); // 4 × 18
    }
    priceRow(supplier, "G", "11.3", "13", "1");
    Tfrm_cgdd p;
    p.startNew();
    p.setHeaderValues([&](TXS_DD& h) { h.DWID = supplier; });
    ASSERT_TRUE(p.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(p.lines()->setValue(0, "SUB_DDSL", "2"));
    const QString pdf = dir.filePath("cgdd.pdf");
    ASSERT_TRUE(PrintDocument(p.printDeclaration(), PrintOutput::pdf(pdf), &p));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains("苏州供应"));
    EXPECT_TRUE(text.contains("22.60"));
}

} // namespace

namespace {

// Twenty lines without the mouse: goods 配件01 … 配件16 (H01 … H16) at 10 besides the screw and
// the nut of the fixture.
class KeyboardOrderTest : public OrderWindowsTest {
protected:
    void SetUp() override {
        OrderWindowsTest::SetUp();
        for (int i = 1; i <= 16; ++i) {
            const QString n = QString::number(i).rightJustified(2, '0');
            parts << test::addGoodsItem(db(), "H" + n, "配件" + n);
            db().exec("UPDATE JC_WPINFO SET WP_LSJG = 10 WHERE ID = ?", {parts.last()});
        }
    }
    // The goods cell of a line typed: the text, Enter; then the quantity and Enter past every
    // cell of the line onto a new one.
    static void lineByText(const QString& text, const char* qty = "1") {
        if (text.at(0).unicode() > 127) typeCjk(text);
        else type(text);
        press(Qt::Key_Return);
        finishLine(qty);
    }
    // In the quantity cell: the quantity, then Enter past the cells after it onto a new line.
    static void finishLine(const char* qty, int cellsAfter = 5) {
        type(QString::fromLatin1(qty));
        press(Qt::Key_Return);
        for (int i = 0; i <= cellsAfter; ++i) press(Qt::Key_Return);
    }
    // The goods picker driven by its keys: the number typed into its find box, Enter searches,
    // Enter on the row found chooses it.
    static int pickByKeys(QDialog* d, const QString& number) {
        auto* p = dynamic_cast<Tfrm_wpset*>(d);
        if (!p) return int(QDialog::Rejected);
        p->findEdit()->selectAll();
        QTest::keyClicks(p->findEdit(), number);
        QTest::keyClick(p->findEdit(), Qt::Key_Return);
        QTest::keyClick(p->grid(), Qt::Key_Return);
        return p->result();
    }
    // A line by number with its quantity, then "历史交易价格" (F7) on its price: the newest taken.
    static void newestHistoryPrice(const char* number, const char* qty) {
        type(QString::fromLatin1(number));
        press(Qt::Key_Return);
        type(QString::fromLatin1(qty));
        press(Qt::Key_Return);
        screenHooks().runModal = [](QDialog* d) {
            auto* p = dynamic_cast<Tfrm_lsjygl*>(d);
            if (!p) return int(QDialog::Rejected);
            p->search();
            p->grid()->setCurrentRow(0);
            p->choose();
            return p->result();
        };
        press(Qt::Key_F7);
    }
    QList<int> parts;
};

// From the customer's first letters to "保存并审核" and "生成销售单": eight lines through the
// quick-entry area, then in the lines grid goods by number, by part of a name, through the
// drop-down, through the picker (F4, and opened by a text several goods match), a template line
// and a history price (F7).
TEST_F(KeyboardOrderTest, ATwentyLineSalesOrderIsTakenWithTheKeyboard) {
    storedOrder(); // 4 × 18, its price then changed to 16.2: the history offers it
    db().exec("UPDATE XS_DDSUB SET SUB_WPDJ = 16.2");
    const int tpl = test::addRow<TJC_CP>(db(), [&](TJC_CP& r) {
        r.dwid = customer;
        r.DJRQ = QDate(2024, 3, 1);
    });
    test::addRow<TJC_CPSUB>(db(), [&](TJC_CPSUB& r) {
        r.FID = tpl;
        r.WPID = parts[15];
        r.SL = dec("3");
        r.DJ = dec("9");
    });
    shown.clear();
    Tfrm_xsdd w;
    w.startNew();
    showActive(&w);
    const Tfrm_xsdd::QuickEntry& q = w.quickEntry();
    type("SHJ");
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), q.goods);
    for (int i = 1; i <= 8; ++i) {
        type(QString("H0%1").arg(i));
        press(Qt::Key_Return); // the one match taken
        ASSERT_EQ(QApplication::focusWidget(), q.quantity) << i;
        type("2");
        for (int k = 0; k < 5; ++k) press(Qt::Key_Return); // 单价 折扣 计量单位 备注 新增
        ASSERT_EQ(QApplication::focusWidget(), q.goods) << i;
    }
    press(Qt::Key_Return); // the empty goods box: on to the lines
    ASSERT_TRUE(w.grid()->hasFocus());
    ASSERT_EQ(w.grid()->currentLine(), 8);
    for (const char* number : {"H09", "H10", "H11", "H12"}) lineByText(number);
    lineByText("六角"); // part of the one name: the nut
    type("H1");           // the drop-down lists H10 … H16; the fourth is H13
    for (int k = 0; k < 4; ++k) press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(currentField(w), "SUB_DDSL");
    finishLine("1");
    screenHooks().runModal = [&](QDialog* d) { return pickByKeys(d, "H14"); };
    press(Qt::Key_F4);
    ASSERT_EQ(currentField(w), "SUB_DDSL");
    finishLine("1");
    screenHooks().runModal = [&](QDialog* d) { return pickByKeys(d, "H15"); };
    lineByText("配件1"); // several match: the picker opens with the text
    screenHooks().runModal = [](QDialog* d) {
        auto* c = dynamic_cast<Tfrm_cpmk*>(d);
        if (!c) return int(QDialog::Rejected);
        c->choose();
        return c->result();
    };
    w.templateAction()->trigger(); // from the pop-up menu
    press(Qt::Key_Down);              // onto the empty line after it
    newestHistoryPrice("LS-01", "1");
    for (int k = 0; k < 5; ++k) press(Qt::Key_Return);
    lineByText("LM-02");
    lineByText("H01");
    ASSERT_EQ(w.lines()->rowCount(), 21); // and the empty line to go on
    EXPECT_EQ(priced(w, 0), "10 1 10 20");
    EXPECT_EQ(w.lines()->rows().at(12).goods(), nut);
    EXPECT_EQ(w.lines()->rows().at(13).goods(), parts[12]);
    EXPECT_EQ(w.lines()->rows().at(14).goods(), parts[13]);
    EXPECT_EQ(w.lines()->rows().at(15).goods(), parts[14]);
    EXPECT_EQ(priced(w, 16), "9 1 9 27");
    EXPECT_EQ(priced(w, 17), "18 0.9 16.2 16.2");
    EXPECT_EQ(w.grid()->footer()->text(), "合计  金额：294.3");
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join('|').toStdString();

    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // 保存并审核
    ASSERT_TRUE(w.isStored()) << shown.texts().join('|').toStdString();
    const int order = w.documentId();
    EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ?", {order}).toInt(), 20);
    EXPECT_EQ(value("SELECT shzt FROM XS_DD WHERE ID = ?", {order}).toInt(), 1);
    shown.clear();
    w.generateButton()->click();
    EXPECT_EQ(shown.texts(), QStringList{"生成成功是否打开??"});
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 21").toInt(), 20);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sum(sub_wpje) FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 21")).rounded(2),
              dec("294.3"));
}

// The buyer's twenty lines: the supplier by its short code, Enter through the header with the
// warehouse chosen by arrow, goods by number, by part of a name, through the drop-down and the
// picker, a history price; "保存并审核", then "生成进货单".
TEST_F(KeyboardOrderTest, ATwentyLinePurchaseOrderIsTakenWithTheKeyboard) {
    priceRow(supplier, "G", "11.3", "13", "1");
    {
        Tfrm_cgdd earlier;
        earlier.startNew();
        earlier.setHeaderValues([&](TXS_DD& h) { h.DWID = supplier; });
        ASSERT_TRUE(earlier.lines()->setValue(0, "wp_no", "H03"));
        ASSERT_TRUE(earlier.lines()->setValue(0, "SUB_DDSL", "1"));
        ASSERT_TRUE(earlier.lines()->setValue(0, "SUB_WPDJ", "7.5"));
        ASSERT_TRUE(earlier.save(false));
    }
    Tfrm_cgdd w;
    w.startNew();
    showActive(&w);
    type("SZG");
    press(Qt::Key_Return);
    EXPECT_EQ(text(w, "dw_mc"), "苏州供应");
    for (const char* next : {"djbh", "DJRQ", "jhrq"}) {
        EXPECT_EQ(QApplication::focusWidget(), w.field(next)) << next;
        press(Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), w.field("ckid"));
    press(Qt::Key_Down); // the warehouse
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.field("bz"));
    press(Qt::Key_Return);
    ASSERT_TRUE(w.grid()->hasFocus());
    ASSERT_EQ(currentField(w), "wp_no");
    // After the quantity: 单价 税率 不含税单价 金额 需方料号 备注, then the new line.
    for (int i = 1; i <= 16; ++i)
        if (i != 3) lineByText(QString("H%1").arg(QString::number(i).rightJustified(2, '0')), "1");
    lineByText("六角");
    type("L"); // LM-02, LS-01
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(currentField(w), "SUB_DDSL");
    finishLine("2", 6);
    screenHooks().runModal = [&](QDialog* d) { return pickByKeys(d, "H01"); };
    ASSERT_EQ(w.grid()->currentLine(), 17);
    press(Qt::Key_F4);
    ASSERT_EQ(currentField(w), "SUB_DDSL");
    finishLine("1", 6);
    lineByText("LM-02");
    newestHistoryPrice("H03", "4");
    ASSERT_EQ(w.lines()->rowCount(), 20);
    EXPECT_EQ(w.lines()->rows().at(14).goods(), parts[15]);
    EXPECT_EQ(w.lines()->rows().at(15).goods(), nut);
    EXPECT_EQ(w.lines()->rows().at(16).goods(), screw);
    EXPECT_EQ(w.lines()->decimal(16, "SUB_DDJE"), dec("22.6"));
    EXPECT_EQ(w.lines()->rows().at(17).goods(), parts[0]);
    EXPECT_EQ(w.lines()->rows().at(19).goods(), parts[2]);
    EXPECT_EQ(w.lines()->decimal(19, "SUB_DDJE"), dec("30"));

    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // 保存并审核
    ASSERT_TRUE(w.isStored()) << shown.texts().join('|').toStdString();
    const int order = w.documentId();
    EXPECT_EQ(value("SELECT count(*) FROM XS_DDSUB WHERE SUB_FID = ?", {order}).toInt(), 20);
    EXPECT_EQ(value("SELECT CKID FROM XS_DD WHERE ID = ?", {order}).toInt(), wh);
    shown.clear();
    EXPECT_GT(w.generate(), 0) << shown.texts().join('|').toStdString();
    EXPECT_EQ(value("SELECT count(*) FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 11").toInt(), 20);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sum(sub_wpje) FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 11")).rounded(2),
              dec("52.6"));
}

} // namespace
