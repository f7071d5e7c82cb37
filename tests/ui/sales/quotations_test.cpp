// Quotation windows driven as a clerk would: a quotation typed with the keyboard from the list's
// "新增.&A" to its save, its components taken from the composition, then turned into a sales
// order that opens in the sales order window; closing with unsaved changes asks first.
#include "refrows.h"
#include "sales/frm_pjdgl.h"
#include "sales/frm_pjdgl1.h"
#include "sales/frm_xsdd.h"
#include "stock/jc_wpzc.h"
#include "stockwindowtest.h"
#include "uitest.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace qmx;

namespace {

using Answer = Prompter::Answer;
using test::dec;

class QuotationWindowsTest : public test::StockWindowTest {
protected:
    void SetUp() override {
        StockWindowTest::SetUp();
        nut = test::addGoodsItem(db(), "LM-02", "六角螺母");
        db().exec("UPDATE JC_WPINFO SET WP_LSJG = 20 WHERE ID = ?", {screw});
        db().exec("UPDATE JC_WPINFO SET WP_LSJG = 1.5 WHERE ID = ?", {nut});
        test::addRow<TJC_WPZC>(db(), [&](TJC_WPZC& r) {
            r.wpzid = screw;
            r.wpsubid = nut;
            r.wpsl = dec("2");
        });
        customer = test::addNamedUnit(db(), "K1", "上海甲", "K");
        shown.clear();
    }
    static QString text(DocumentScreen& w, const char* field) { return qobject_cast<QLineEdit*>(w.field(field))->text(); }
    // The quotation typed with the keyboard: the customer by its number, a screw line of 3,
    // its components, saved with Ctrl+S.
    static int typeQuotation(Tfrm_pjdgl* w) {
        showActive(w);
        EXPECT_TRUE(text(*w, "djbh").startsWith("PJD")) << text(*w, "djbh").toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w->field("dw_mc"));
        type("K1");
        press(Qt::Key_Return);
        EXPECT_EQ(text(*w, "dw_mc"), "上海甲");
        EXPECT_EQ(text(*w, "dw_no"), "K1");
        EXPECT_EQ(QApplication::focusWidget(), w->field("DJRQ"));
        for (const char* next : {"djbh", "bz"}) {
            press(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), w->field(next)) << next;
        }
        press(Qt::Key_Return);
        EXPECT_TRUE(w->grid()->hasFocus());
        type("LS-01");
        press(Qt::Key_Return);
        EXPECT_EQ(currentField(*w), "sub_wpsl");
        type("3");
        press(Qt::Key_Return);
        EXPECT_EQ(w->lines()->decimal(0, "sub_wpdj"), dec("20")); // the sales price
        EXPECT_EQ(w->lines()->decimal(0, "sub_wpje"), dec("60"));
        // Twice: the components are replaced, not appended.
        w->componentsButton()->click();
        w->componentsButton()->click();
        EXPECT_EQ(w->components()->rowCount(), 1);
        EXPECT_EQ(w->components()->value(0, "wp_mc").toString(), "六角螺母");
        EXPECT_EQ(w->components()->decimal(0, "sub_wpsl"), dec("6"));
        test::screenshot(w, "quotation");
        press(Qt::Key_S, Qt::ControlModifier);
        return w->result();
    }
    int nut = 0, customer = 0;
};

TEST_F(QuotationWindowsTest, TypedFromTheListSavedAndTurnedIntoASalesOrder) {
    Tfrm_pjdgl1 list;
    showActive(&list);
    int opened = 0;
    int orderShown = 0;
    screenHooks().runModal = [&](QDialog* d) {
        ++opened;
        if (auto* q = dynamic_cast<Tfrm_pjdgl*>(d)) return typeQuotation(q);
        if (auto* o = dynamic_cast<Tfrm_xsdd*>(d)) {
            orderShown = o->documentId();
            EXPECT_EQ(o->lines()->value(0, "wp_no").toString(), "LS-01");
            EXPECT_EQ(o->lines()->decimal(0, "SUB_WPDJ"), dec("20"));
            return int(QDialog::Rejected);
        }
        ADD_FAILURE() << "unexpected window " << d->windowTitle().toStdString();
        return int(QDialog::Rejected);
    };
    press(Qt::Key_A, Qt::AltModifier); // 新增.&A
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->value(list.grid()->currentRow(), "dw_mc").toString(), "上海甲");
    EXPECT_EQ(value("SELECT count(*) FROM pjdsub2").toInt(), 1);

    shown.answers = {true};
    const int order = list.makeOrder();
    ASSERT_GT(order, 0);
    EXPECT_EQ(orderShown, order);
    EXPECT_EQ(value("SELECT DWID FROM XS_DD WHERE ID = ?", {order}).toInt(), customer);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT SUB_DDJE FROM XS_DDSUB WHERE SUB_FID = ?", {order})).rounded(2), dec("60"));

    // 删除 asks, then the quotation leaves the list with its lines and components.
    shown.clear();
    shown.answers = {true};
    list.deleteQuotation();
    EXPECT_EQ(shown.texts().mid(0, 2), (QStringList{"删除当前记录吗?", "删除成功"}));
    EXPECT_EQ(list.grid()->rowCount(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM pjd").toInt() + value("SELECT count(*) FROM pjdsub2").toInt(), 0);
}

// Closing an edited quotation asks; 取消 keeps it open as typed, 否 closes without storing, and a
// component's quantity changed alone counts as a change.
TEST_F(QuotationWindowsTest, ClosingWithUnsavedChangesAsks) {
    for (const Answer answer : {Answer::Cancel, Answer::No}) {
        Tfrm_pjdgl w;
        w.startNew();
        w.show();
        w.setHeaderValues([&](Tpjd& h) { h.DWID = customer; });
        ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
        ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "2"));
        shown.clear();
        shown.askAnswers = {answer};
        w.closeButton()->click();
        EXPECT_EQ(asked().size(), 1);
        EXPECT_EQ(w.isVisible(), answer == Answer::Cancel);
        EXPECT_EQ(value("SELECT count(*) FROM pjd").toInt(), 0);
    }
    // A stored quotation whose component quantity alone was changed.
    QuotationBuffer b = NewQuotation(db());
    b.header->DWID = customer;
    b.header->DJRQ = QDate(2026, 3, 1);
    Tpjdsub& l = b.addLine();
    l.sub_wpid = screw;
    l.sub_wpsl = dec("1");
    FillQuotationComponents(db(), l);
    const int id = SaveQuotation(session(), b);
    Tfrm_pjdgl w;
    ASSERT_TRUE(w.openStored(id));
    w.show();
    ASSERT_EQ(w.components()->rowCount(), 1);
    EXPECT_FALSE(w.isModified());
    ASSERT_TRUE(w.components()->setValue(0, "sub_wpsl", "5"));
    EXPECT_TRUE(w.isModified());
    shown.clear();
    shown.askAnswers = {Answer::Yes};
    w.closeButton()->click();
    EXPECT_EQ(asked().size(), 1);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT sub_wpsl FROM pjdsub2")).rounded(4), dec("5"));
}

// A line given other goods drops the components of the goods it had.
TEST_F(QuotationWindowsTest, OtherGoodsOnALineDropItsComponents) {
    Tfrm_pjdgl w;
    w.startNew();
    w.show();
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
    ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "2"));
    w.grid()->goTo(0, "sub_wpsl");
    w.componentsButton()->click();
    ASSERT_EQ(w.components()->rowCount(), 1);
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01")); // the same goods again keeps them
    EXPECT_EQ(w.components()->rowCount(), 1);
    ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LM-02"));
    EXPECT_EQ(w.components()->rowCount(), 0);
    EXPECT_TRUE(w.lines()->rows().at(0).as<Tpjdsub>().components.isEmpty());
}

// Any operator keeps quotations; only one who may change sales orders makes an order of one.
TEST_F(QuotationWindowsTest, OrderNeedsTheSalesOrderModifyLevel) {
    QuotationBuffer b = NewQuotation(db());
    b.header->DWID = customer;
    b.header->DJRQ = windowServerDate();
    Tpjdsub& l = b.addLine();
    l.sub_wpid = screw;
    l.sub_wpsl = dec("1");
    SaveQuotation(session(), b);
    const int id = test::addOperator(db(), "07", "只看", {"xsddck"});
    login(id);
    Tfrm_pjdgl1 list;
    ASSERT_EQ(list.grid()->rowCount(), 1);
    shown.clear();
    shown.defaultAnswer = true;
    EXPECT_EQ(list.makeOrder(), 0);
    EXPECT_EQ(shown.texts(), QStringList{"无此权限"});
    EXPECT_EQ(value("SELECT count(*) FROM XS_DD").toInt(), 0);
    Tfrm_pjdgl w;
    w.startNew();
    EXPECT_FALSE(w.isViewOnly());
}

TEST_F(QuotationWindowsTest, MenuEntryOpensTheList) { test::expectActionWindows({"act_bjdgl"}); }

} // namespace
