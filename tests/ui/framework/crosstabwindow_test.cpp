// Distribution table window: grid built from a grid's rows, buttons, export.
#include "framework/crosstabwindow.h"
#include "gridtoolsfixture.h"
#include "testenv.h"
#include "xlsxtestreader.h"
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;
using qmx::test::gridtools::GridFixture;

namespace {

// Goods across (code + name), dates down (date + note), quantities summed.
const QList<GridFixture::Row> kRows{
    {"001", "螺丝", "甲", "1.5", "2024-01"},
    {"002", "螺母", "甲", "4", "2024-01"},
    {"001", "螺丝", "乙", "2", "2024-02"},
    {"001", "螺丝", "甲", "0.25", "2024-01"},
    {"001", "螺丝", "甲", "", "2024-01"}, // no quantity counts as 0
};

} // namespace

TEST(CrossTabWindow, ShowsSumsFromTheGridAndExportsThem) {
    // The prompter is shared between tests, so old messages are dropped before the check at the
    // end that none appeared.
    test::prompter().clear();
    GridFixture g(kRows);
    // The fields go in pairs: code and name head the columns, date and note head the rows, and the
    // last field is summed.
    Tfrm_tjb w("按物品分布表", CrossTabFromModel(g.grid.get(), "wp_bh", "wp_mc", "rq", "bz", "sl"));
    EXPECT_EQ(w.windowTitle(), "分布表");
    EXPECT_EQ(w.titleLabel()->text(), "按物品分布表");
    EXPECT_EQ(w.closeButton()->text(), "关闭");
    EXPECT_EQ(w.exportButton()->text(), "导出EXCEL");

    QTableWidget* t = w.grid();
    // Five source rows fall into two date and note pairs and two goods. The third column holds the
    // row headings.
    ASSERT_EQ(t->rowCount(), 2);
    ASSERT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "001 螺丝");
    EXPECT_EQ(t->horizontalHeaderItem(2)->text(), "002 螺母");
    EXPECT_EQ(t->item(0, 0)->text(), "2024-01 甲");
    EXPECT_EQ(t->item(1, 0)->text(), "2024-02 乙");
    // Three source rows meet in this cell: 1.5 + 0.25 + 0 for the empty quantity = 1.75.
    EXPECT_EQ(t->item(0, 1)->text(), "1.75");
    EXPECT_EQ(t->item(0, 2)->text(), "4");
    EXPECT_EQ(t->item(1, 1)->text(), "2");
    // No source row has 002 in 2024-02, yet the cell exists and shows 0.
    EXPECT_EQ(t->item(1, 2)->text(), "0");

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("fb.xlsx");
    // The chooser stands in for the file dialog, so the click writes straight to the temporary
    // path.
    w.setFileChooser([&](QWidget*, const QString&) { return path; });
    w.exportButton()->click();
    const test::gridtools::XlsxSheet s = test::gridtools::readXlsx(path);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.cell("B1").text, "001 螺丝");
    // The headings take sheet row 1, so grid row 1 lands in sheet row 3.
    EXPECT_EQ(s.cell("A3").text, "2024-02 乙");
    // Sums are written as numeric cells, not text, so a spreadsheet can calculate with them.
    EXPECT_TRUE(s.cell("B2").number);
    EXPECT_DOUBLE_EQ(s.cell("B2").value, 1.75);
    EXPECT_DOUBLE_EQ(s.cell("C3").value, 0);
    EXPECT_TRUE(test::prompter().shown.empty());
}

TEST(CrossTabWindow, UnknownFieldIsReported) {
    test::prompter().clear();
    GridFixture g(kRows);
    // Only je is unknown to the grid. The other names are those of the test above, so the single
    // message must be about je.
    CrossTab("x", g.grid.get(), "wp_bh", "wp_mc", "rq", "bz", "je");
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "error");
    EXPECT_TRUE(test::prompter().shown[0].text.contains("je"));
}
