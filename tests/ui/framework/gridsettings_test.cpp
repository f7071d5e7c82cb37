// Per-operator field settings and layout files of a list screen.
#include "app/fieldsettings.h"
#include "app/gridlayout.h"
#include "app/kortool.h"
#include "dbfixture.h"
#include "example_screens.h"
#include "framework/frm_sfields.h"
#include "framework/gridsettings.h"
#include "framework/screenhooks.h"
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

using namespace qmx;
using qmx::test::ExampleCkList;

namespace {

// Checks that captions, widths, visibility and column order outlive the list object they were set
// on, separately for each operator and form name. Two stores are covered: rows in JC_FIELDSMC,
// written when a list closes or by the settings window, and a layout file in the program folder.
// The operator name comes from screenHooks(), so loginAs() decides whose settings are read and
// written. The usual pattern is to change one list, let it go, and inspect a new one.
class GridSettingsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAs("张三");
        db().exec("INSERT INTO JC_CKINFO (ID, CK_NO, CK_MC, CK_BZ) VALUES (1, '01', '主仓库', 'a'), (2, '02', '副仓库', 'b')");
    }
    void TearDown() override {
        // The hooks outlast the test, so the operator and any runModal script are dropped here
        // before the next one starts.
        screenHooks() = ScreenHooks{};
        DbTest::TearDown();
    }
    void loginAs(const QString& name) {
        screenHooks().operatorName = [name] { return name; };
    }
    static void customise(ExampleCkList& list) {
        DataGrid* g = list.grid();
        g->setColumnHidden(g->columnOf("CK_BZ"), true);
        g->setColumnCaption(g->columnOf("CK_MC"), "名称");
        g->setColumnWidth(g->columnOf("CK_MC"), 222);
    }
};

TEST_F(GridSettingsTest, SettingsSavedOnCloseComeBackForThatOperatorOnly) {
    {
        ExampleCkList list;
        customise(list);
        // Closing through the action is what stores the settings. The five rows expected below are
        // one for each column of the list, the hidden one included.
        list.action(ListScreen::Close)->trigger();
    }
    EXPECT_EQ(value("SELECT count(*) FROM JC_FIELDSMC WHERE czy = '张三' AND fname = 'frm_ckinfo'").toInt(), 5);
    {
        ExampleCkList again;
        DataGrid* g = again.grid();
        EXPECT_TRUE(g->isColumnHidden(g->columnOf("CK_BZ")));
        EXPECT_EQ(g->queryModel()->headerData(g->columnOf("CK_MC"), Qt::Horizontal).toString(), "名称");
        EXPECT_EQ(g->columnWidth(g->columnOf("CK_MC")), 222);
    }
    // Nothing is stored for this operator, so the new list shows the captions and columns it was
    // declared with.
    loginAs("李四");
    ExampleCkList other;
    DataGrid* g = other.grid();
    EXPECT_FALSE(g->isColumnHidden(g->columnOf("CK_BZ")));
    EXPECT_EQ(g->queryModel()->headerData(g->columnOf("CK_MC"), Qt::Horizontal).toString(), "仓库名称");
}

TEST_F(GridSettingsTest, FieldSettingsWindowWritesOnSaveOnly) {
    {
        // Closing an unchanged list fills JC_FIELDSMC, which gives the settings window its five
        // rows.
        ExampleCkList list;
        list.action(ListScreen::Close)->trigger();
    }
    {
        Tfrm_sfields w(db(), "frm_ckinfo", "张三");
        // Table rows follow the list's columns, so row 2 is CK_MC and row 3 is CK_BZ. The cells
        // used here are caption (0), width (1) and the shown tick (2).
        ASSERT_EQ(w.table()->rowCount(), 5);
        EXPECT_EQ(w.table()->item(2, 0)->text(), "仓库名称");
        w.table()->item(2, 0)->setText("不保存");
        w.closeButton()->click();
    }
    EXPECT_EQ(value("SELECT BCH FROM JC_FIELDSMC WHERE czy = '张三' AND BEN = 'CK_MC'").toString(), "仓库名称");

    // Through the screen's "字段设置": the window saves and the grid takes the settings at once.
    ExampleCkList list;
    // Plays the user: edits the window, presses save and returns the dialog's result, as a modal
    // run would.
    screenHooks().runModal = [](QDialog* d) {
        auto* w = dynamic_cast<Tfrm_sfields*>(d);
        w->table()->item(2, 0)->setText("库名");
        w->table()->item(2, 1)->setData(Qt::EditRole, 150);
        w->table()->item(3, 2)->setCheckState(Qt::Unchecked);
        w->saveButton()->click();
        return w->result();
    };
    EXPECT_TRUE(OpenFieldSettings("frm_ckinfo", list.grid()));
    DataGrid* g = list.grid();
    EXPECT_EQ(g->queryModel()->headerData(g->columnOf("CK_MC"), Qt::Horizontal).toString(), "库名");
    EXPECT_EQ(g->columnWidth(g->columnOf("CK_MC")), 150);
    EXPECT_TRUE(g->isColumnHidden(g->columnOf("CK_BZ")));
    EXPECT_EQ(value("SELECT cd FROM JC_FIELDSMC WHERE czy = '张三' AND BEN = 'CK_MC'").toInt(), 150);
}

TEST_F(GridSettingsTest, RebuildFollowsStoredOrderOnlyWhenTheColumnCountMatches) {
    ExampleCkList list;
    list.refresh();
    DataGrid* g = list.grid();
    // Two settings against five columns: the rebuild is refused and the grid keeps its declared
    // order, with ID first.
    StoreFieldSettings(db(), "张三", "frm_ckinfo", {{0, "CK_MC", "名称", 100, true, 0}, {0, "ID", "号", 40, true, 0}});
    EXPECT_FALSE(RebuildGridFromSettings("frm_ckinfo", "张三", g));
    EXPECT_EQ(g->queryModel()->column(0).field, "ID");

    QList<FieldSetting> five;
    // The added "!" marks captions that come from the settings. In this order ID lands at column 2
    // and CK_BZ, hidden below, at column 3.
    for (const char* f : {"CK_MC", "CK_NO", "ID", "CK_BZ", "ck_jsf"}) five << FieldSetting{0, f, QString(f) + "!", 70, true, 0};
    five[3].visible = false;
    StoreFieldSettings(db(), "张三", "frm_ckinfo", five);
    ASSERT_TRUE(RebuildGridFromSettings("frm_ckinfo", "张三", g));
    EXPECT_EQ(g->queryModel()->column(0).field, "CK_MC");
    EXPECT_EQ(g->queryModel()->column(2).caption, "ID!");
    EXPECT_TRUE(g->isColumnHidden(3));
    // Integer fields get a footer sum, text fields do not.
    EXPECT_EQ(g->footerText(2), "3");
    EXPECT_EQ(g->footerText(0), "");
    EXPECT_TRUE(g->queryModel()->column(4).check); // the column's own look is kept
}

TEST_F(GridSettingsTest, LayoutFileStaysInTheProgramFolderAndRestoresTheGrid) {
    // An operator name with path characters, to show that it cannot lead the layout file out of
    // the program folder.
    loginAs("../x");
    const QDir programDir(ProgramDir());
    {
        ExampleCkList list;
        list.refresh();
        DataGrid* g = list.grid();
        // moveSection() takes visual positions, so the logical column is converted first.
        g->horizontalHeader()->moveSection(g->horizontalHeader()->visualIndex(g->columnOf("CK_MC")), 0);
        g->setColumnWidth(g->columnOf("CK_NO"), 133);
        g->setColumnHidden(g->columnOf("CK_BZ"), true);
        g->sortBy("CK_NO", Qt::DescendingOrder);
        g->setRowHeight(31);
        // Saved as frm_ckinfo_2 but found and restored below as frm_ckinfo: both names lead to the
        // same file.
        ASSERT_TRUE(SaveGridLayout("frm_ckinfo_2", g));
    }
    const QString file = GridLayoutFile("frm_ckinfo", "../x");
    EXPECT_EQ(QFileInfo(file).absolutePath(), programDir.absolutePath());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(file).fileName(), "frm_ckinfo___x");
    EXPECT_FALSE(QFileInfo::exists(programDir.absoluteFilePath("../x")));

    ExampleCkList list;
    DataGrid* g = list.grid();
    ASSERT_TRUE(RestoreGridLayout("frm_ckinfo", g));
    list.refresh();
    EXPECT_EQ(g->horizontalHeader()->logicalIndex(0), g->columnOf("CK_MC"));
    EXPECT_EQ(g->columnWidth(g->columnOf("CK_NO")), 133);
    EXPECT_TRUE(g->isColumnHidden(g->columnOf("CK_BZ")));
    EXPECT_EQ(g->rowHeightPixels(), 31);
    // The stored descending sort on CK_NO puts 02 before 01.
    EXPECT_EQ(g->value(0, "CK_NO").toString(), "02");
    loginAs("李四");
    EXPECT_FALSE(RestoreGridLayout("frm_ckinfo", g));
}

} // namespace
