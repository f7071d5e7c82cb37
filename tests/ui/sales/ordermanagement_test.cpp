// Order management windows driven as the sales office uses them: the purchase summary made and
// cancelled (and refused to an operator who may only look), the order-line query with its
// filters, row states, pop-up commands and repair, and the order list's pop-up and print title.
#include "framework/crosstabwindow.h"
#include "framework/gridsettings.h"
#include "orderrows.h"
#include "app/kortool.h"
#include "refrows.h"
#include "sales/frm_cgdd.h"
#include "sales/frm_unsccgdhzb.h"
#include "sales/frm_xsdd.h"
#include "sales/frm_xsddgl.h"
#include "sales/frm_xsddpb01.h"
#include "sales/frm_xsddsccg.h"
#include "stockwindowtest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace qmx;

namespace {

using test::dec;

class OrderManagementTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        nut = test::addGoodsItem(db(), "LM-02", "六角螺母");
        customer = test::addNamedUnit(db(), "K1", "上海甲", "K");
        supplier = test::addNamedUnit(db(), "G1", "苏州供应", "G");
        shown.clear();
    }
    // An audited order of one line, dated 2026-03-01 and due 2026-03-10.
    int order(int type, int unit, int goods, const char* qty, const QString& number, const QString& customerOrder = {}) {
        return test::addAuditedOrder(session(), type, unit, wh, goods, dec(qty), number, customerOrder);
    }
    int lineOf(int orderId) { return value("SELECT max(AUTOID) FROM XS_DDSUB WHERE SUB_FID = ?", {orderId}).toInt(); }
    int mark(int orderId) { return value("SELECT coalesce(sub_sccgxh, 0) FROM XS_DDSUB WHERE SUB_FID = ?", {orderId}).toInt(); }
    QString lastOf(const char* kind) {
        for (auto it = shown.shown.rbegin(); it != shown.shown.rend(); ++it)
            if (it->kind == kind) return it->text;
        return QString();
    }
    void loginLookOnly() {
        login(test::addOperator(db(), "08", "只看订单", {"ddck", "ddspcx"}));
    }
    static void setPeriod(QDateEdit* from, QDateEdit* to) {
        from->setDate(QDate(2026, 3, 1));
        to->setDate(QDate(2026, 3, 31));
    }

    int nut = 0, customer = 0, supplier = 0;
};

// The summary takes the due sales lines shown as pending, marks them with one number, and
// "取消结算" frees them again; made twice or with the tick off it refuses.
TEST_F(OrderManagementTest, SummaryIsMadeFromThePendingLinesAndCancelled) {
    const int first = order(TXS_DD::sales, customer, screw, "10", "XD1");
    const int second = order(TXS_DD::sales, customer, nut, "4", "XD2");
    const int bought = order(TXS_DD::purchase, supplier, screw, "30", "CD1");

    Tfrm_xsddsccg w;
    EXPECT_EQ(w.windowTitle(), "销售订单汇总处理");
    EXPECT_TRUE(w.pendingBox()->isChecked());
    setPeriod(w.fromBox(), w.toBox());
    ASSERT_EQ(w.refresh(), 2) << "the purchase line is no sales demand";
    EXPECT_EQ(w.grid()->footerText(w.grid()->columnOf("sub_jssl")), "14.00");

    shown.clear();
    w.makeSummary();
    EXPECT_EQ(lastOf("message"), "处理成功!!!");
    EXPECT_EQ(w.grid()->rowCount(), 0) << "the list is read again";
    const int number = mark(first);
    EXPECT_GT(number, 0);
    EXPECT_EQ(mark(second), number);
    EXPECT_EQ(mark(bought), 0);
    EXPECT_EQ(value("SELECT count(*) FROM cg_cgjlmxb WHERE hzxh = ?", {number}).toInt(), 2);

    shown.clear();
    w.makeSummary();
    EXPECT_TRUE(lastOf("error").contains("没有要生成采购汇总表")) << lastOf("error").toStdString();
    w.pendingBox()->setChecked(false);
    ASSERT_EQ(w.refresh(), 2);
    EXPECT_EQ(w.grid()->value(0, "sub_sccgxh").toInt(), number);
    shown.clear();
    w.makeSummary();
    EXPECT_EQ(lastOf("message"), "已经生成采购汇总表");

    // 取消结算 offers the numbers, refuses a blank one and stays, then cancels the chosen one.
    QStringList offered;
    screenHooks().runModal = [&](QDialog* d) {
        auto* c = dynamic_cast<Tfrm_unsccgdhzb*>(d);
        if (!c) {
            ADD_FAILURE() << "unexpected window " << d->windowTitle().toStdString();
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(c->windowTitle(), "取消结算");
        for (int i = 0; i < c->numberBox()->count(); ++i) offered << c->numberBox()->itemText(i);
        c->numberBox()->setEditText(QString());
        c->confirm();
        EXPECT_TRUE(lastOf("error").contains("结算序号不能为空"));
        EXPECT_EQ(c->result(), int(QDialog::Rejected)) << "the window stays";
        c->numberBox()->setCurrentIndex(0);
        c->confirm();
        return c->result();
    };
    w.cancelSummary();
    EXPECT_EQ(offered, QStringList{QString::number(number)});
    EXPECT_EQ(mark(first), 0);
    EXPECT_EQ(value("SELECT count(*) FROM cg_cgjlmxb").toInt(), 0);
    EXPECT_EQ(w.grid()->rowCount(), 0) << "the summarised list is read again";
}

// Making or cancelling a summary marks order lines, so it needs the order list's modify level.
TEST_F(OrderManagementTest, SummaryCommandsNeedTheOrderListModifyLevel) {
    const int sold = order(TXS_DD::sales, customer, screw, "10", "XD1");
    loginLookOnly();
    Tfrm_xsddsccg w;
    setPeriod(w.fromBox(), w.toBox());
    ASSERT_EQ(w.refresh(), 1) << "looking is allowed";
    for (void (Tfrm_xsddsccg::*command)() : {&Tfrm_xsddsccg::makeSummary, &Tfrm_xsddsccg::cancelSummary}) {
        shown.clear();
        (w.*command)(); // no 取消结算 window either: the fixture fails on an unexpected one
        EXPECT_EQ(lastOf("message"), "无此权限");
    }
    EXPECT_EQ(mark(sold), 0);
}

// The order-line query's filters match number or name, the customer's order number and the
// state; 行状态 follows what was delivered less what came back.
TEST_F(OrderManagementTest, OrderLineQueryFiltersAndShowsTheLineState) {
    const int sold = order(TXS_DD::sales, customer, screw, "10", "XD1", "PO-778");
    order(TXS_DD::sales, customer, nut, "5", "XD2");
    order(TXS_DD::purchase, supplier, screw, "30", "CD1");
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 9, SUB_THSL = 1 WHERE AUTOID = ?", {lineOf(sold)});

    Tfrm_xsddpb01 q(nullptr, false);
    setPeriod(q.fromBox(), q.toBox());
    const struct {
        const char* unit;
        const char* goods;
        const char* orderNo;
        int type;  // 全部 / 销售订单 / 采购订单
        int state; // 二者 / 未完成 / 已完成
        int rows;
    } cases[] = {{"", "", "", 0, 0, 3},     {"K1", "", "", 0, 0, 2},    {"上海", "LM", "", 0, 0, 1},
                 {"", "螺丝", "", 2, 0, 1}, {"", "", "778", 0, 0, 1},   {"", "", "", 1, 2, 0},
                 {"", "", "", 1, 1, 2},     {"'%", "", "", 0, 0, 0},    {"", "", "_", 0, 0, 0}};
    for (const auto& c : cases) {
        q.unitBox()->setText(QString::fromUtf8(c.unit));
        q.goodsBox()->setText(QString::fromUtf8(c.goods));
        q.orderNoBox()->setText(QString::fromUtf8(c.orderNo));
        q.typeBox()->setCurrentIndex(c.type);
        q.stateBox()->setCurrentIndex(c.state);
        EXPECT_EQ(q.refresh(), c.rows) << c.unit << "/" << c.goods << "/" << c.orderNo << "/" << c.type << "/" << c.state;
    }
    q.unitBox()->clear();
    q.goodsBox()->clear();
    q.orderNoBox()->setText("778");
    q.typeBox()->setCurrentIndex(0);
    q.stateBox()->setCurrentIndex(0);
    ASSERT_EQ(q.refresh(), 1);
    const auto shownText = [&](const char* field) {
        return q.grid()->model()->index(0, q.grid()->columnOf(field)).data().toString();
    };
    EXPECT_EQ(shownText("hzt"), "未完成") << "10 ordered, 9 delivered, 1 returned";
    EXPECT_EQ(shownText("djzt"), "未完成");
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 11 WHERE AUTOID = ?", {lineOf(sold)});
    q.refresh();
    EXPECT_EQ(shownText("hzt"), "已完成") << "after a further delivery of 2";
    EXPECT_EQ(q.grid()->footerText(q.grid()->columnOf("sub_thsl")), "1.00");

    // Opened from the menu the type is fixed to sales orders.
    Tfrm_xsddpb01 menu;
    EXPECT_EQ(menu.typeBox()->currentText(), "销售订单");
    EXPECT_FALSE(menu.typeBox()->isEnabled());
}

// With parameter 2 on, a changed filter searches at once; without it, only "查找" does.
TEST_F(OrderManagementTest, FilterChangesSearchWhenParameterTwoIsOn) {
    order(TXS_DD::sales, customer, screw, "10", "XD1");
    for (const bool on : {false, true}) {
        db().exec("UPDATE SYS_XTCS SET value1 = ? WHERE ID = 2", {on ? 1 : 0});
        reloadLinks();
        Tfrm_xsddpb01 q;
        setPeriod(q.fromBox(), q.toBox());
        ASSERT_EQ(q.refresh(), 1);
        q.unitBox()->setText("不存在的客户");
        EXPECT_EQ(q.grid()->rowCount(), on ? 0 : 1) << on;
        q.unitBox()->clear();
        q.fromBox()->setDate(QDate(2026, 3, 2));
        EXPECT_EQ(q.grid()->rowCount(), on ? 0 : 1) << on;
    }
}

// "调阅单据" and a double click open each order in the window of its type; the pop-up copies a
// row into the filters and shows both distribution tables of the rows listed.
TEST_F(OrderManagementTest, OrderLineQueryOpensByTypeCopiesAndDistributes) {
    const int sold = order(TXS_DD::sales, customer, screw, "10", "XD1", "PO-1");
    order(TXS_DD::sales, customer, nut, "4", "XD2");
    const int bought = order(TXS_DD::purchase, supplier, screw, "30", "CD1");
    Tfrm_xsddpb01 q(nullptr, false);
    setPeriod(q.fromBox(), q.toBox());
    ASSERT_EQ(q.refresh(), 3);
    const auto rowOf = [&](int id) { return q.grid()->queryModel()->findRow("id", id); };

    QStringList opened;
    screenHooks().runModal = [&](QDialog* d) {
        if (auto* s = dynamic_cast<Tfrm_xsdd*>(d)) opened << QString("xsdd %1").arg(s->documentId());
        else if (auto* p = dynamic_cast<Tfrm_cgdd*>(d)) opened << QString("cgdd %1").arg(p->documentId());
        else ADD_FAILURE() << d->metaObject()->className();
        return int(QDialog::Rejected);
    };
    q.grid()->setCurrentRow(rowOf(bought));
    q.openAction()->trigger();
    q.grid()->setCurrentRow(rowOf(sold));
    emit q.grid()->rowActivated(q.grid()->currentRow());
    EXPECT_EQ(opened, (QStringList{QString("cgdd %1").arg(bought), QString("xsdd %1").arg(sold)}));

    for (const char* text : {"导出EXCEL", "复制到查询栏", "按物品分布表", "按客户分布表", "修复"})
        EXPECT_TRUE(q.popupAction(QString::fromUtf8(text))) << text;
    // The unit's name stands once over its lines.
    QStringList names;
    for (int r = 0; r < q.grid()->rowCount(); ++r) names << q.grid()->model()->index(r, 0).data().toString();
    EXPECT_EQ(names, (QStringList{"上海甲", "", "苏州供应"}));
    q.grid()->setCurrentRow(rowOf(sold));
    q.popupAction("复制到查询栏")->trigger();
    EXPECT_EQ(q.unitBox()->text(), "上海甲");
    EXPECT_EQ(q.goodsBox()->text(), "十字螺丝");
    EXPECT_EQ(q.orderNoBox()->text(), "PO-1");

    q.unitBox()->clear();
    q.goodsBox()->clear();
    q.orderNoBox()->clear();
    q.typeBox()->setCurrentIndex(1);
    ASSERT_EQ(q.refresh(), 2);
    QStringList tables;
    screenHooks().runModal = [&](QDialog* d) {
        auto* t = dynamic_cast<Tfrm_tjb*>(d);
        if (!t) {
            ADD_FAILURE() << d->metaObject()->className();
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(t->titleLabel()->text(), "按物品名称进行分布订单数量 ");
        QStringList cells;
        for (int c = 0; c < t->grid()->columnCount(); ++c) cells << t->grid()->horizontalHeaderItem(c)->text();
        for (int r = 0; r < t->grid()->rowCount(); ++r)
            for (int c = 0; c < t->grid()->columnCount(); ++c)
                cells << (t->grid()->item(r, c) ? t->grid()->item(r, c)->text() : QString());
        tables << cells.join('|');
        return int(QDialog::Rejected);
    };
    q.popupAction("按物品分布表")->trigger();
    q.popupAction("按客户分布表")->trigger();
    EXPECT_EQ(tables, (QStringList{"|LS-01 十字螺丝|LM-02 六角螺母|K1 上海甲|10|4",
                                   "|K1 上海甲|LS-01 十字螺丝|10|LM-02 六角螺母|4"}))
        << "goods across and units down, then the other way; only the rows listed";
}

// "修复" recounts a planted stale counter under the wait window and says what it changed; an
// operator at level 1 of the order list is refused and nothing changes.
TEST_F(OrderManagementTest, RepairRecountsUnderTheModifyLevel) {
    const int sold = order(TXS_DD::sales, customer, screw, "10", "XD1");
    db().exec("UPDATE XS_DDSUB SET SUB_FHSL = 3 WHERE AUTOID = ?", {lineOf(sold)});
    const auto delivered = [&] {
        return Decimal::fromVariant(value("SELECT SUB_FHSL FROM XS_DDSUB WHERE AUTOID = ?", {lineOf(sold)})).rounded(4).toPlain();
    };

    loginLookOnly();
    {
        Tfrm_xsddpb01 q;
        shown.clear();
        q.popupAction("修复")->trigger();
        EXPECT_EQ(lastOf("message"), "无此权限");
        EXPECT_EQ(lastOf("wait"), "");
        EXPECT_EQ(delivered(), "3");
    }
    loginAdmin();
    Tfrm_xsddpb01 q;
    setPeriod(q.fromBox(), q.toBox());
    shown.clear();
    q.repair();
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown.front().kind, "wait");
    EXPECT_EQ(shown.shown.front().text, "正在处理，请稍候");
    EXPECT_FALSE(shown.waiting);
    EXPECT_EQ(lastOf("message"), "处理成功，修复订单明细 1 行、订单 0 张");
    EXPECT_EQ(delivered(), "0");
    EXPECT_EQ(q.grid()->rowCount(), 1) << "the list is read again";
    EXPECT_EQ(q.grid()->value(0, "sub_fhsl").toInt(), 0);
}

// The grid's column order is kept per operator from one opening to the next.
TEST_F(OrderManagementTest, OrderLineQueryKeepsItsLayout) {
    QTemporaryDir root;
    const QString savedDir = ProgramDir();
    setProgramDir(root.filePath("prog"));
    struct Restore {
        QString dir;
        ~Restore() { setProgramDir(dir); }
    } restore{savedDir};
    {
        Tfrm_xsddpb01 q;
        QHeaderView* h = q.grid()->horizontalHeader();
        h->moveSection(h->visualIndex(q.grid()->columnOf("wp_mc")), 0);
        q.reject();
    }
    Tfrm_xsddpb01 again;
    EXPECT_EQ(again.grid()->horizontalHeader()->logicalIndex(0), again.grid()->columnOf("wp_mc"));
}

// The order list's pop-up shows the ticked orders only and all again; it prints as "订单列表".
TEST_F(OrderManagementTest, OrderListShowsTickedOrdersAndPrintsItsTitle) {
    const int ticked = order(TXS_DD::sales, customer, screw, "10", "XD1");
    order(TXS_DD::sales, customer, nut, "4", "XD2");
    // Dated today, so that the list's default period holds them.
    db().exec("UPDATE XS_DD SET DJRQ = ?", {DateParam(session().tool.ServerDate())});
    db().exec("UPDATE XS_DD SET chk = 1 WHERE ID = ?", {ticked});
    Tfrm_xsddgl w;
    ASSERT_EQ(w.refresh(), 2);
    QAction* only = nullptr;
    QAction* all = nullptr;
    for (QAction* a : w.grid()->actions()) {
        if (a->text() == "只显示打勾") only = a;
        if (a->text() == "显示所有") all = a;
    }
    ASSERT_TRUE(only && all);
    // 状态 (arrival) is there for the field settings, hidden at first.
    const int arrival = w.grid()->columnOf("rkzt");
    ASSERT_GE(arrival, 0);
    EXPECT_FALSE(w.grid()->columns().at(arrival).visible);
    EXPECT_EQ(w.grid()->model()->index(0, arrival).data().toString(), "末到货");
    only->trigger();
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->value(0, "id").toInt(), ticked);
    all->trigger();
    ASSERT_EQ(w.grid()->rowCount(), 2);
    // A click on the other order's 选择 ticks it as well.
    w.show();
    const int other = w.grid()->value(0, "id").toInt() == ticked ? 1 : 0;
    const QModelIndex box = w.grid()->model()->index(other, w.grid()->columnOf("chk"));
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, w.grid()->visualRect(box).center());
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    only->trigger();
    EXPECT_EQ(w.grid()->rowCount(), 2);

    QString title;
    screenHooks().printGrid = [&](QTableView*, const QString& t) { title = t; };
    w.printGrid();
    EXPECT_EQ(title, "订单列表");
}

} // namespace
