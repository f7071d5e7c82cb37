// The band and prepayment windows: rows typed in place and written when the clerk leaves them,
// a refused row kept with the reason shown, deleting, and no row added to the prepayments.
#include "dbfixture.h"
#include "masterdata/dwinfo.h"
#include "refrows.h"
#include "sales/frm_jezkl.h"
#include "sales/jc_jezkl.h"
#include "sales/jc_ycxx.h"
#include "testenv.h"
#include "uitest.h"
#include <QComboBox>

using namespace qmx;

namespace {

class BandWindowsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        shown.clear();
    }
    // Types the values into a row, then makes another row current (the clerk leaves it).
    static void type(RecordRowsScreen& w, int row, const std::vector<std::pair<const char*, const char*>>& cells) {
        for (const auto& [field, text] : cells) ASSERT_TRUE(w.grid()->linesModel()->setValue(row, field, text)) << field;
    }
    static void goTo(RecordRowsScreen& w, int row) { w.grid()->goTo(row, w.grid()->linesModel()->columns()[0].field); }
    test::ScriptedPrompter& shown = test::prompter();
};

TEST_F(BandWindowsTest, BandsAreWrittenOnLeavingTheRowAndAnOverlapIsRefusedWithItsReason) {
    Tfrm_jezkl w;
    EXPECT_EQ(w.windowTitle(), "销售金额折扣率管理");
    ASSERT_TRUE(w.refresh());
    test::pressKey(w.grid(), Qt::Key_Insert);
    test::pressKey(w.grid(), Qt::Key_Down); // an untouched new row is neither written nor doubled
    ASSERT_EQ(w.grid()->linesModel()->rowCount(), 1);
    EXPECT_EQ(count("JC_JEZKL"), 0);
    type(w, 0, {{"ksje", "0"}, {"jsje", "150"}, {"zkl", "0.9"}});
    test::pressKey(w.grid(), Qt::Key_Down); // leaving the first row for a new one writes it
    EXPECT_EQ(count("JC_JEZKL"), 1);
    ASSERT_EQ(w.grid()->linesModel()->rowCount(), 2);
    type(w, 1, {{"ksje", "100"}, {"jsje", "200"}, {"zkl", "0.8"}});
    goTo(w, 0);
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown.back().text, "错误:" + band_text::overlaps);
    EXPECT_EQ(w.grid()->currentLine(), 1); // kept to be corrected
    EXPECT_EQ(count("JC_JEZKL"), 1);

    type(w, 1, {{"ksje", "150"}, {"jsje", "300"}});
    goTo(w, 0);
    EXPECT_EQ(w.grid()->currentLine(), 0);
    EXPECT_EQ(count("JC_JEZKL"), 2);
    EXPECT_FALSE(w.isDirty(1));
    LinesModel* m = w.grid()->linesModel();
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "0"); // a lower bound of 0 is shown
    test::screenshot(&w, "frm_jezkl");

    // The first band narrows itself; the key of a written row is the stored one.
    type(w, 0, {{"jsje", "120"}});
    goTo(w, 1);
    EXPECT_EQ(Decimal::fromVariant(value("SELECT jsje FROM JC_JEZKL WHERE ksje = 0")), test::dec("120"));

    shown.clear();
    shown.answers = {true};
    goTo(w, 0);
    w.deleteRow();
    ASSERT_EQ(shown.shown.size(), 2u);
    EXPECT_EQ(shown.shown[0].text, "删除当前记录吗");
    EXPECT_EQ(shown.shown[1].text, "删除成功");
    EXPECT_EQ(count("JC_JEZKL"), 1);
    EXPECT_EQ(w.grid()->linesModel()->rowCount(), 1);
}

TEST_F(BandWindowsTest, ASecondPrepaymentInUseIsRefusedAndNoneIsAddedHere) {
    const int customer = test::addNamedUnit(db(), "K1", "华东客户", "K");
    db().exec("INSERT INTO JC_YCXX (khid, djrq, ycje, zt) VALUES (?, '2026-03-01', 100, 1), (?, '2026-03-02', 50, 0)",
              {customer, customer});
    Tfrm_yckinfo w;
    ASSERT_TRUE(w.refresh());
    ASSERT_EQ(w.grid()->linesModel()->rowCount(), 2);
    EXPECT_EQ(w.grid()->linesModel()->value(0, "dw_mc").toString(), "华东客户");
    LinesModel* m = w.grid()->linesModel();
    EXPECT_FALSE(m->setData(m->index(0, m->columnOf("ycje")), "999")); // only the state is typed into
    EXPECT_TRUE(m->flags(m->index(0, m->columnOf("zt"))) & Qt::ItemIsEditable);
    // The state is chosen by name.
    EXPECT_EQ(m->index(0, m->columnOf("zt")).data().toString(), "启用");
    EXPECT_EQ(m->index(1, m->columnOf("zt")).data().toString(), "停用");
    {
        const QModelIndex cell = m->index(1, m->columnOf("zt"));
        QStyleOptionViewItem option;
        std::unique_ptr<QWidget> editor(w.grid()->itemDelegate()->createEditor(w.grid(), option, cell));
        auto* box = qobject_cast<QComboBox*>(editor.get());
        ASSERT_TRUE(box);
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(0), "启用");
        EXPECT_EQ(box->itemData(1).toInt(), 0);
    }
    w.appendRow();
    EXPECT_EQ(w.grid()->linesModel()->rowCount(), 2);

    goTo(w, 1);
    type(w, 1, {{"zt", "1"}});
    goTo(w, 0);
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown.back().text, "错误:" + prepayment_text::secondInUse);
    EXPECT_EQ(w.grid()->currentLine(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM JC_YCXX WHERE zt = 1").toInt(), 1);

    // Stopping the first one lets the second go into use.
    type(w, 1, {{"zt", "0"}});
    goTo(w, 0);
    type(w, 0, {{"zt", "0"}});
    goTo(w, 1);
    type(w, 1, {{"zt", "1"}});
    goTo(w, 0);
    EXPECT_EQ(value("SELECT zt FROM JC_YCXX WHERE ycje = 50").toInt(), 1);
    EXPECT_EQ(value("SELECT zt FROM JC_YCXX WHERE ycje = 100").toInt(), 0);
}

} // namespace
