// Order templates through their windows: a template and its lines created, the refusals shown,
// the delete rule, and a sales order's call offering only its customer's templates.
#include "ordertemplates/frm_cpmk.h"
#include "../../core/app/operators_support.h"
#include "app/kortool.h"
#include "framework/datagrid.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "stock/goods.h"
#include "uitest.h"
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// Each test starts with two goods and two customers, and modal dialogs are answered from a queue
// of scripts. One customer's name is the beginning of the other's, which the search test relies on
// to get an ambiguous match.
class OrderTemplateWindowsTest : public test::OperatorTest {
protected:
    void SetUp() override {
        OperatorTest::SetUp();
        loginAdmin();
        // The prompter is shared between tests, so messages and unused answers from before are
        // dropped here.
        shown.clear();
        shown.answers.clear();
        g1 = goods("G001", "螺丝");
        g2 = goods("G002", "螺母");
        hf = unit("C01", "华丰");
        hfwj = unit("C02", "华丰五金");
    }
    void TearDown() override {
        // The hook captured this fixture and would otherwise outlive it.
        screenHooks().runModal = nullptr;
        OperatorTest::TearDown();
    }
    int goods(const QString& no, const QString& name) {
        GoodsValues v;
        v.WP_NO = no;
        v.WP_MC = name;
        v.WP_JLDW = "个";
        return addGoods(db(), v);
    }
    int unit(const QString& no, const QString& name) {
        UnitValues v;
        v.dw_no = no;
        v.dw_mc = name;
        v.dw_lx = kUnitCustomer;
        return addUnit(db(), v);
    }
    // The next modal dialogs, in order, are handed to these scripts.
    void script(std::vector<std::function<int(QDialog*)>> steps) {
        m_steps = std::move(steps);
        screenHooks().runModal = [this](QDialog* d) {
            // A dialog nobody planned for fails the test and is answered like a cancel, so the run
            // goes on instead of waiting for input.
            if (m_steps.empty()) {
                ADD_FAILURE() << "unexpected dialog " << d->windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            // The step is copied and taken off the queue before it runs. A dialog opened from
            // inside a step therefore gets the next script, not the same one again.
            auto step = m_steps.front();
            m_steps.erase(m_steps.begin());
            return step(d);
        };
    }
    static QLineEdit* edit(EditorDialog* e, const char* column) {
        return qobject_cast<QLineEdit*>(e->fieldWidget(column));
    }
    static int saveIt(EditorDialog* e) {
        e->save();
        return e->result();
    }
    test::ScriptedPrompter& shown = test::prompter();
    int g1 = 0, g2 = 0, hf = 0, hfwj = 0;

private:
    std::vector<std::function<int(QDialog*)>> m_steps;
};

} // namespace

TEST_F(OrderTemplateWindowsTest, TemplateCreatedWithLinesAndCalledForItsCustomerOnly) {
    Tfrm_cpmk w;
    EXPECT_EQ(w.windowTitle(), "调用模板");
    EXPECT_EQ(w.templateGrid()->rowCount(), 0);
    w.choose(); // nothing to choose: the window stays open
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    w.addLine(); // no template: silently nothing
    EXPECT_TRUE(shown.shown.empty());

    // The template: first refused without a customer, then saved for "华丰".
    const QDate today = session().tool.ServerDate();
    script({[&](QDialog* d) {
        auto* e = dynamic_cast<Tfrm_dybzdj*>(d);
        EXPECT_NE(e, nullptr);
        if (!e) return int(QDialog::Rejected);
        EXPECT_EQ(e->windowTitle(), "调用模板类别");
        // A new template starts with the operator's name and the server's date already filled in.
        EXPECT_EQ(edit(e, "ZDY")->text(), session().operatorName());
        EXPECT_EQ(qobject_cast<QDateEdit*>(e->fieldWidget("DJRQ"))->date(), today);
        edit(e, "BZ")->setText("每周补货");
        EXPECT_NE(saveIt(e), int(QDialog::Accepted));
        EXPECT_EQ(shown.last(), "错误:请选择单位");
        // The refused editor is still open, so the customer is added to the remark typed before,
        // and both must arrive in the list.
        e->setUnit(hf);
        EXPECT_EQ(e->unitEdit()->text(), "华丰");
        test::screenshot(e, "frm_dybzdj");
        return saveIt(e);
    }});
    w.addTemplate();
    ASSERT_EQ(w.templateGrid()->rowCount(), 1);
    EXPECT_EQ(w.templateGrid()->currentValue("dw_mc").toString(), "华丰");
    EXPECT_EQ(w.templateGrid()->currentValue("BZ").toString(), "每周补货");
    // Kept to check later that the sales order's call lands on this very template.
    const int tpl = w.chosenTemplate();

    // Two lines, the second goods first; a quantity of 0 is refused.
    auto line = [&](int goodsKey, const QString& qty, const QString& price) {
        return [=, this](QDialog* d) {
            auto* e = dynamic_cast<Tfrm_dymk*>(d);
            EXPECT_NE(e, nullptr);
            if (!e) return int(QDialog::Rejected);
            e->setGoods(goodsKey);
            EXPECT_EQ(edit(e, "SL")->text(), "1"); // a chosen item starts with quantity 1
            edit(e, "DJ")->setText(price);
            edit(e, "SL")->setText("0");
            EXPECT_NE(saveIt(e), int(QDialog::Accepted));
            EXPECT_EQ(shown.last(), "错误:数量必须大于0");
            edit(e, "SL")->setText(qty);
            test::screenshot(e, "frm_dymk");
            return saveIt(e);
        };
    };
    // G002 goes in before G001, so the row order checked below can only be the order of entry and
    // not that of the goods numbers.
    script({line(g2, "5", "2.5")});
    w.addLine();
    script({line(g1, "12", "0.8")});
    w.addLine();
    ASSERT_EQ(w.lineGrid()->rowCount(), 2);
    EXPECT_EQ(w.lineGrid()->value(0, "wp_mc").toString(), "螺母");
    EXPECT_EQ(w.lineGrid()->value(1, "wp_mc").toString(), "螺丝");
    test::screenshot(&w, "frm_cpmk");

    // A template with lines is kept.
    shown.clear();
    shown.answers = {true};
    w.deleteTemplate();
    EXPECT_EQ(shown.texts(), (QStringList{"删除当前记录吗", "错误:有明细物料不能删除"}));
    EXPECT_EQ(w.templateGrid()->rowCount(), 1);

    // "华丰五金" has a template of its own, with other prices.
    script({[&](QDialog* d) {
        auto* e = dynamic_cast<Tfrm_dybzdj*>(d);
        if (!e) return int(QDialog::Rejected);
        e->setUnit(hfwj);
        return saveIt(e);
    }, line(g1, "1", "9.9")});
    w.addTemplate();
    w.addLine();
    EXPECT_EQ(w.templateGrid()->rowCount(), 2);

    // The sales order's call for "华丰": its own template only, chosen with "选择".
    script({[&](QDialog* d) {
        auto* c = dynamic_cast<Tfrm_cpmk*>(d);
        EXPECT_NE(c, nullptr);
        if (!c) return int(QDialog::Rejected);
        EXPECT_EQ(c->edt_dwmc()->text(), "华丰");
        EXPECT_TRUE(c->edt_dwmc()->isReadOnly());
        EXPECT_EQ(c->templateGrid()->rowCount(), 1);
        EXPECT_EQ(c->chosenTemplate(), tpl);
        // With a customer fixed by the caller, a search must not widen the list to other
        // customers' templates.
        c->search(); // the fixed customer stays
        EXPECT_EQ(c->templateGrid()->rowCount(), 1);
        c->choose();
        return c->result();
    }});
    // The chosen template comes back as its lines in order of entry: goods g2 with 5 at 2.5, then
    // g1 with 12. The other customer's price of 9.9 must not appear.
    const QList<OrderTemplateLine> lines = ChooseOrderTemplate(nullptr, hf);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].goodsId, g2);
    EXPECT_EQ(lines[0].quantity, Decimal(5));
    EXPECT_EQ(lines[0].price.toPlain(), "2.5");
    EXPECT_EQ(lines[1].goodsId, g1);
    EXPECT_EQ(lines[1].quantity, Decimal(12));

    // Cancelled: nothing to copy.
    script({[](QDialog*) { return int(QDialog::Rejected); }});
    EXPECT_TRUE(ChooseOrderTemplate(nullptr, hfwj).isEmpty());
}

TEST_F(OrderTemplateWindowsTest, SearchNarrowsToTheCustomerTheNameGivesAndLinesAreDeleted) {
    // Writes the template through its record class, without a window or dialog. The key is read
    // after the save, and the lambda returns it for locating the row.
    auto addTemplate = [&](int unitKey) {
        TJC_CP r(db());
        r.CreateNew();
        r.dwid = unitKey;
        saveRecord(db(), r);
        return int(r.key());
    };
    const int a = addTemplate(hf);
    addTemplate(hfwj);
    TJC_CPSUB l(db());
    l.CreateNew();
    // FID ties the line to the first template; the second one stays without lines.
    l.FID = a;
    l.WPID = g1;
    l.SL = Decimal(3);
    saveRecord(db(), l);

    Tfrm_cpmk w;
    EXPECT_EQ(w.templateGrid()->rowCount(), 2);
    // "华丰" matches both units by name: the picker asks which one.
    script({[&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "单位登记");
        return int(QDialog::Rejected);
    }});
    w.edt_dwmc()->setText("华丰");
    w.search();
    EXPECT_EQ(w.templateGrid()->rowCount(), 2); // cancelled: the list stays
    w.edt_dwmc()->setText("华丰五金");
    w.search();
    ASSERT_EQ(w.templateGrid()->rowCount(), 1);
    EXPECT_EQ(w.unit(), hfwj);
    // An empty name lifts the customer filter, so both templates are listed again.
    w.edt_dwmc()->clear();
    w.search();
    ASSERT_EQ(w.templateGrid()->rowCount(), 2);

    // Moving the cursor to the template is enough to load its lines; the line grid follows it.
    ASSERT_TRUE(w.templateGrid()->locateKey(a));
    ASSERT_EQ(w.lineGrid()->rowCount(), 1);
    // Used in order: No to the first line delete, Yes to the second, Yes to the template.
    shown.answers = {false, true, true};
    w.deleteLine(); // not confirmed
    EXPECT_EQ(w.lineGrid()->rowCount(), 1);
    w.deleteLine();
    EXPECT_EQ(w.lineGrid()->rowCount(), 0);
    EXPECT_EQ(shown.last(), "删除成功");
    // The template lost its last line just above, so the rule that keeps templates with lines no
    // longer holds it back. The record left in JC_CP is the other customer's.
    w.deleteTemplate();
    EXPECT_EQ(w.templateGrid()->rowCount(), 1);
    EXPECT_EQ(count("JC_CP"), 1);
}
