// The purchase receipt and purchase return windows driven as a clerk would: order lines taken by
// "订单选择" (the first line fixes the supplier), paid at the counter, then goods sent back;
// warehouses outside a restricted operator's grant are not offered; both print.
#include "accounts/balances.h"
#include "accounts/zkinfo.h"
#include "app/sys_czyqxb.h"
#include "app/sys_jbxxsq.h"
#include "masterdata/dwinfo.h"
#include "pdftotext.h"
#include "purchasing/frm_rkdgl.h"
#include "sales/frm_xsddsel.h"
#include "sales/orders.h"
#include "stock/stockcost.h"
#include "orderrows.h"
#include "stockbuilder.h"
#include "stockwindowtest.h"
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace qmx;

namespace {

using test::dec;

class PurchaseReceiptTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        supplier = supplierUnit("G01", "东方五金");
        other = supplierUnit("G02", "南方机电");
    }
    int supplierUnit(const QString& no, const QString& name) { return test::addNamedUnit(db(), no, name, "G"); }
    // An audited purchase order of the supplier: qty screws at 11.3 including 13% tax.
    int order(int unit, const char* qty) {
        return test::addAuditedOrder(session(), 2, unit, wh, screw, dec(qty), QString("CG%1").arg(unit));
    }
    // The picker answers by ticking the rows of the given suppliers' orders and choosing them.
    void pickRowsOf(QList<int> units, int& offered) {
        screenHooks().runModal = [units, &offered](QDialog* d) {
            auto* p = dynamic_cast<Tfrm_xsddsel*>(d);
            if (!p) return int(QDialog::Rejected);
            offered = p->search();
            for (int r = 0; r < p->grid()->rowCount(); ++r)
                p->setTicked(r, units.contains(p->grid()->value(r, "DWID").toInt()));
            p->choose();
            return p->result();
        };
    }

    int supplier = 0, other = 0;
};

// No supplier yet: every supplier's open lines are offered, two suppliers' lines together are
// refused, one supplier's line fixes the receipt's supplier and then only his lines are offered.
// Paid 20 from the bank account: stock rises, the account falls by 20, the supplier is owed the
// rest, the order line counts the receipt and the goods enter at the price without tax. A
// return of 2 then takes them out at the moving-average cost and lowers what he is owed.
TEST_F(PurchaseReceiptTest, ReceiptFromOrdersPaidAtTheCounterThenReturned) {
    const int o = order(supplier, "5");
    order(other, "3");
    const int bank = addAccount(db(), "工商银行");
    Tfrm_rkdgl w;
    w.startNew();
    showActive(&w);
    int offered = -1;
    pickRowsOf({supplier, other}, offered);
    w.pickOrdersButton()->click();
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(shown.texts().contains("只能选择同一供应商的订单明细")) << shown.texts().join("|").toStdString();
    shown.clear();
    pickRowsOf({supplier}, offered);
    w.pickOrdersButton()->click();
    EXPECT_EQ(w.header().DWID.get(), supplier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.field("dw_mc"))->text(), "东方五金");
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.field("qk"))->text(), "0");
    ASSERT_EQ(w.lines()->rows()[0].as<Tdbjlsub>().sub_wpsl.get(), dec("5"));
    w.pickOrdersButton()->click(); // his only line is on the receipt; the other supplier's is not offered
    EXPECT_EQ(offered, 0);

    qobject_cast<QComboBox*>(w.field("ckid"))->setCurrentIndex(1);
    auto* account = qobject_cast<QComboBox*>(w.field("zkid"));
    account->setCurrentIndex(account->findData(bank));
    qobject_cast<QLineEdit*>(w.field("sfje"))->setText("20");
    w.newAfterSaveBox()->setChecked(false);
    ASSERT_TRUE(w.save(true));
    EXPECT_EQ(shown.texts(), QStringList{"保存并审核过账!!!"});
    EXPECT_EQ(StockOnHand(db(), wh, screw), dec("5"));
    EXPECT_EQ(AccountBalance(db(), bank), dec("-20"));
    EXPECT_EQ(UnitBalance(db(), supplier), dec("36.5")); // 56.5 − 20
    EXPECT_EQ(Decimal::fromVariant(value("SELECT SUB_FHSL FROM XS_DDSUB WHERE SUB_FID = ?", {o})).rounded(4), dec("5"));
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_cbj FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 11"))
                  .rounded(4),
              dec("10"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.field("qk"))->text(), "36.5"); // the saved receipt shown again

    shown.clear();
    Tfrm_cgthdgl r;
    r.startNew();
    showActive(&r);
    ASSERT_EQ(QApplication::focusWidget(), r.field("dw_mc"));
    commit("东方");
    press(Qt::Key_Return);
    ASSERT_EQ(r.header().DWID.get(), supplier);
    qobject_cast<QComboBox*>(r.field("ckid"))->setCurrentIndex(1);
    ASSERT_TRUE(r.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(r.lines()->setValue(0, "sub_wpsl", "2"));
    ASSERT_TRUE(r.lines()->setValue(0, "sub_wpdj", "11.3"));
    ASSERT_TRUE(r.save(true));
    EXPECT_EQ(shown.texts(), QStringList{"保存过账成功!!!"});
    EXPECT_EQ(StockOnHand(db(), wh, screw), dec("3"));
    EXPECT_EQ(UnitBalance(db(), supplier), dec("13.9")); // 36.5 − 22.6
    // Out at the moving average (10), so what stays keeps its unit cost.
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_cbj FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id WHERE h.DJLX = 12"))
                  .rounded(4),
              dec("10"));
}

// Typed goods need the supplier first; a save without a supplier is refused.
TEST_F(PurchaseReceiptTest, ReceiptNeedsTheSupplier) {
    Tfrm_rkdgl w;
    w.startNew();
    w.lines()->setValue(0, "wp_no", "LS-01");
    EXPECT_EQ(w.lines()->rows()[0].goods(), 0);
    EXPECT_TRUE(shown.texts().contains("单位名称不能为空")) << shown.texts().join("|").toStdString();
    Tfrm_cgthdgl r;
    r.startNew();
    ASSERT_TRUE(r.lines()->setValue(0, "wp_no", "LS-01")); // a return needs none for its goods
    ASSERT_TRUE(r.lines()->setValue(0, "sub_wpsl", "1"));
    shown.clear();
    EXPECT_FALSE(r.save(false));
    EXPECT_EQ(shown.texts(), QStringList{"错误:单位名称为空，故不能保存!!!"});
    EXPECT_EQ(value("SELECT count(*) FROM dbjl WHERE DJLX IN (11, 12)").toInt(), 0);
}

// A restricted operator is offered his granted warehouses only, also as the new receipt's
// default when the newest receipt went into another one.
TEST_F(PurchaseReceiptTest, RestrictedOperatorGetsGrantedWarehousesOnly) {
    const int shop = test::addWarehouse(db(), "02", "门店");
    StockBuffer d = test::stockDocument(db(), 11, QDate(2026, 3, 2), "RK1", wh, supplier);
    test::addStockLine(d, screw, dec("1"), dec("10"));
    SaveStockDocument(session(), d, false);
    const int op = test::newOperator(db(), "09", "乙09");
    AddMissingRights(db(), op);
    SetRightGranted(db(), op, "cgrkxg", true);
    db().exec("UPDATE kh_yhyinfo SET kh_jbxx = 1 WHERE autoid = ?", {op});
    GrantWarehouse(db(), op, shop);
    login(op);
    Tfrm_rkdgl w;
    w.startNew();
    auto* box = qobject_cast<QComboBox*>(w.field("ckid"));
    QList<int> offered;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() > 0) offered << box->itemData(i).toInt();
    EXPECT_EQ(offered, QList<int>{shop});
    EXPECT_EQ(w.header().ckid.get(), 0); // the newest receipt's 总仓 is not his
    EXPECT_EQ(w.grid()->warehouses().size(), 1);
}

// The receipt and the return print on their own forms.
TEST_F(PurchaseReceiptTest, ReceiptAndReturnPrint) {
    QTemporaryDir dir;
    struct Case { int type; const char* title; std::function<DocumentScreen*()> make; };
    const Case cases[] = {{11, "采购入库单", [] { return new Tfrm_rkdgl; }}, {12, "采购退货单", [] { return new Tfrm_cgthdgl; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        StockBuffer d = test::stockDocument(db(), c.type, QDate(2026, 3, 2), QString("P%1").arg(c.type), wh, supplier);
        test::addStockLine(d, screw, dec("3"), dec("12.5"));
        const int id = SaveStockDocument(session(), d, false);
        std::unique_ptr<DocumentScreen> w(c.make());
        ASSERT_TRUE(w->openStored(id));
        const QString pdf = dir.filePath(QString("p%1.pdf").arg(c.type));
        ASSERT_TRUE(PrintDocument(w->printDeclaration(), PrintOutput::pdf(pdf), w.get()));
        const QString t = test::pdfText(pdf);
        if (t.isNull()) GTEST_SKIP() << "pdftotext missing";
        for (const char* expected : {c.title, "东方五金", "十字螺丝", "37.5", "叁拾柒元伍角"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
    }
}

} // namespace
