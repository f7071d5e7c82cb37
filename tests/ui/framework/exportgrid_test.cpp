// Grid export to .xlsx: contents read back, empty grid, overwrite question, file name.
#include "framework/exportgrid.h"
#include "dbfixture.h"
#include "framework/datagrid.h"
#include "gridtoolsfixture.h"
#include "testenv.h"
#include "xlsxtestreader.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qmx;
using qmx::test::gridtools::GridFixture;

namespace {

// Exports small grids to .xlsx files in temporary folders and reads the files back to compare
// cells, widths, fonts and sheet names. GridFixture supplies the grid in most tests, a lambda
// takes the place of the save dialog, and the shared prompter records messages and gives scripted
// answers. The tests at the end need less: one checks the title-to-sheet-name rules alone, the
// other writes a DataGrid over a database table straight to a path.
class ExportGridXlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prompter is shared between tests, so messages or unused answers from an earlier one
        // would upset the counts here.
        test::prompter().clear();
        test::prompter().answers.clear();
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // A chooser that returns a fixed path and counts the calls.
    SaveFileChooser chooser(const QString& path) {
        // The lambda keeps a pointer to the fixture for the counter and the filter, so it must not
        // outlive the test. The path is held by copy.
        return [this, path](QWidget*, const QString& filter) {
            ++asked;
            lastFilter = filter;
            return path;
        };
    }

    // Each test gets its own folder, removed with its files at the end. That is why the tests can
    // count files in it exactly.
    QTemporaryDir dir;
    int asked = 0;
    QString lastFilter;
};

// Fields are code, name, note, quantity and date. The leading zeros in the codes and the empty
// quantity of the third row matter: GridFixture stores that quantity as NULL.
const QList<GridFixture::Row> kRows{
    {"00123", "十字螺丝", "内部", "12.5", "2024-02-10"},
    {"00124", "六角螺母", "", "3", "2024-02-11"},
    {"A-9", "垫圈", "x", "", "2024-02-12"},
};

} // namespace

TEST_F(ExportGridXlsTest, WritesShownColumnsTitlesAndNumbers) {
    GridFixture g(kRows);
    g.view->setColumnHidden(2, true);                   // 备注 not shown
    g.view->horizontalHeader()->moveSection(3, 1);      // 数量 shown second
    g.view->setColumnWidth(1, 240);
    g.view->setColumnWidth(0, 60);

    const QString path = file("goods.xlsx");
    ASSERT_TRUE(ExportGridXls(g.view.get(), nullptr, chooser(path)));
    EXPECT_EQ(lastFilter, "EXCEL文件 (*.xlsx)");
    EXPECT_TRUE(test::prompter().shown.empty()) << test::prompter().last().toStdString();

    const test::gridtools::XlsxSheet s = test::gridtools::readXlsx(path);
    ASSERT_TRUE(s.ok);
    // Titles in the order shown, hidden column left out.
    EXPECT_EQ(s.cell("A1").text, "物品编号");
    EXPECT_EQ(s.cell("B1").text, "数量");
    EXPECT_EQ(s.cell("C1").text, "物品名称");
    EXPECT_EQ(s.cell("D1").text, "日期");
    EXPECT_FALSE(s.cells.contains("E1"));
    for (const auto& c : s.cells) EXPECT_NE(c.text, "内部");
    // Codes stay text (leading zeros), quantities become numbers, an empty value stays empty.
    EXPECT_FALSE(s.cell("A2").number);
    EXPECT_EQ(s.cell("A2").text, "00123");
    EXPECT_TRUE(s.cell("B2").number);
    EXPECT_DOUBLE_EQ(s.cell("B2").value, 12.5);
    EXPECT_TRUE(s.cell("B3").number);
    EXPECT_DOUBLE_EQ(s.cell("B3").value, 3);
    EXPECT_FALSE(s.cells.contains("B4"));
    EXPECT_EQ(s.cell("C4").text, "垫圈");
    // A date shown as a date is a date cell.
    EXPECT_TRUE(s.cell("D2").number);
    EXPECT_DOUBLE_EQ(s.cell("D2").value, 45332); // 2024-02-10
    EXPECT_EQ(s.cell("D2").format, "yyyy-mm-dd");
    // Widths follow the grid; the font is 宋体 9.
    EXPECT_GT(s.widths.value(3), s.widths.value(1) * 2);
    EXPECT_TRUE(s.fonts.contains("宋体 9")) << s.fonts.join(", ").toStdString();
}

TEST_F(ExportGridXlsTest, EmptyGridAsksNothingAndWritesNothing) {
    GridFixture g({});
    EXPECT_FALSE(ExportGridXls(g.view.get(), nullptr, chooser(file("none.xlsx"))));
    // The check for rows comes before the file question, so the chooser is never called for an
    // empty grid.
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].text, "空记录不能导入");
    EXPECT_EQ(test::prompter().shown[0].caption, "提示");
    EXPECT_FALSE(QFileInfo::exists(file("none.xlsx")));
}

TEST_F(ExportGridXlsTest, ExistingFileOnlyReplacedWhenConfirmed) {
    GridFixture g(kRows);
    const QString path = file("old.xlsx");
    {
        // The inner block closes the file, so its text is on disk before the export looks at the
        // path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    test::prompter().answers = {false};
    EXPECT_FALSE(ExportGridXls(g.view.get(), nullptr, chooser(path)));
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "confirm");
    EXPECT_EQ(test::prompter().shown[0].text, "此文件已经存在了,覆盖吗？");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    }
    // Hidden files are listed too, so a temporary file with a dot name would also be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no leftovers

    test::prompter().answers = {true};
    EXPECT_TRUE(ExportGridXls(g.view.get(), nullptr, chooser(path)));
    // Nothing is hidden or moved here, so B is the name column and row 3 the second record.
    EXPECT_EQ(test::gridtools::readXlsx(path).cell("B3").text, "六角螺母");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ExportGridXlsTest, SuffixAddedAndCancelWritesNothing) {
    GridFixture g(kRows);
    EXPECT_TRUE(ExportGridXls(g.view.get(), nullptr, chooser(file("报表"))));
    EXPECT_TRUE(test::gridtools::readXlsx(file("报表.xlsx")).ok);

    // An empty path is how a chooser reports cancelling. The export returns false without a
    // message, and the single file counted below is the one from the first export.
    EXPECT_FALSE(ExportGridXls(g.view.get(), nullptr, chooser(QString())));
    EXPECT_TRUE(test::prompter().shown.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Export from a screen: the sheet is named after the screen's caption (also when the screen sits
// in a tab of another window) and the save dialog proposes that name in the documents folder.
TEST_F(ExportGridXlsTest, SheetAndProposedFileAreNamedAfterTheScreen) {
    GridFixture g(kRows);
    QWidget frame; // the main window with its own title
    frame.setWindowTitle("QMX ERP");
    // The titled widget sits inside another titled one, so taking the title of the top window
    // would give the wrong name.
    auto* screen = new QWidget(&frame);
    screen->setWindowTitle("库存状况表: 2024/01");
    auto* lay = new QVBoxLayout(screen);
    g.view->setParent(screen);
    lay->addWidget(g.view.get());
    EXPECT_EQ(GridTitle(g.view.get()), "库存状况表: 2024/01");

    const QString path = file("stock.xlsx");
    ASSERT_TRUE(ExportGridXls(g.view.get(), screen, chooser(path)));
    // The view has two owners while it is on the screen: the widget tree and the fixture's
    // unique_ptr. Detaching it keeps the frame from deleting it first and the fixture from
    // deleting it again.
    g.view->setParent(nullptr);
    const test::gridtools::XlsxSheet s = test::gridtools::readXlsx(path);
    ASSERT_TRUE(s.ok);
    // The colon and the slash each become an underscore, while the space stays.
    EXPECT_EQ(s.sheetNames, QStringList{"库存状况表_ 2024_01"});
    EXPECT_EQ(s.cell("B2").text, "十字螺丝");

    // The documents folder of the user; the home folder when it does not exist.
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir userHome;
    // HOME points to an empty folder and XDG_CONFIG_HOME is dropped, so the real user's folder
    // settings cannot affect the result. The first proposal is taken before Documents exists, the
    // second after.
    qputenv("HOME", userHome.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const QString proposedWithout = ExportFileProposal(screen);
    QDir(userHome.path()).mkdir("Documents");
    const QString proposed = ExportFileProposal(screen);
    QWidget untitled;
    const QString proposedUntitled = ExportFileProposal(&untitled);
    qputenv("HOME", home);
    // A null value means the variable was not set before, so it is left unset.
    if (!config.isNull()) qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(proposed, QDir(userHome.path()).filePath("Documents/库存状况表_ 2024_01.xlsx"));
    EXPECT_EQ(proposedWithout, QDir(userHome.path()).filePath("库存状况表_ 2024_01.xlsx"));
    // Without a title only the folder is proposed, with no file name.
    EXPECT_EQ(proposedUntitled, QDir(userHome.path()).filePath("Documents"));
}

TEST(ExportSheetNameTest, TitlesBecomeSheetNamesExcelAccepts) {
    const QString longTitle = QString("采购订单未到供应商汇总").repeated(4); // 44 characters
    // Forbidden characters are replaced one by one, outer blanks and apostrophes are dropped, and
    // names end at 31 UTF-16 units. U+20000 takes two units: after 30 x it would fill units 31 and
    // 32, so the cut falls back to 30. Excel reserves the name History, hence the added
    // underscore.
    const struct {
        QString title, sheet;
    } cases[] = {
        {"销售汇总表", "销售汇总表"},
        {"[A]:*?/\\b", "_A______b"},
        {"'报表'", "报表"},
        {"  仓库 ", "仓库"},
        {longTitle, longTitle.left(31)},
        {QString(30, u'x') + QString::fromUcs4(U"\U00020000x"), QString(30, u'x')}, // no half character
        {"history", "history_"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SheetName(c.title), c.sheet) << c.title.toStdString();
}

namespace {

// A list grid over a table of the test database, exported and read back.
class ExportListGridTest : public test::DbTest {
protected:
    test::gridtools::XlsxSheet exported(const QString& select, const QList<GridColumn>& columns) {
        DataGrid grid;
        grid.setQuery(ListQuery{select, {}});
        grid.setColumns(columns);
        grid.reload();
        const QString path = QDir(dir.path()).filePath("grid.xlsx");
        QString error;
        EXPECT_TRUE(WriteGridXlsx(&grid, path, &error)) << error.toStdString();
        return test::gridtools::readXlsx(path);
    }
    QTemporaryDir dir;
};

// Tick-box columns export as 1 (ticked) and 0 (not ticked) numbers, whatever form the flag has
// in the database: a number, text, or nothing.
TEST_F(ExportListGridTest, TickBoxesExportAsOneAndZero) {
    db().exec("CREATE TABLE tflags (bh VARCHAR(10), flag SMALLINT, mark VARCHAR(1))");
    db().exec("INSERT INTO tflags VALUES ('A01', 1, 'Y'), ('A02', 0, '0'), ('A03', NULL, '')");
    const test::gridtools::XlsxSheet s =
        exported("SELECT bh, flag, mark FROM tflags ORDER BY bh",
                 {{"bh", "编号", 80},
                  {.field = "flag", .caption = "计算否", .width = 60, .check = true},
                  {.field = "mark", .caption = "标记", .width = 60, .check = true}});
    ASSERT_TRUE(s.ok);
    const struct { const char* cell; double value; } expected[] = {
        {"B2", 1}, {"B3", 0}, {"B4", 0}, {"C2", 1}, {"C3", 0}, {"C4", 0}};
    for (const auto& e : expected) {
        ASSERT_TRUE(s.cells.contains(e.cell)) << e.cell;
        EXPECT_TRUE(s.cell(e.cell).number) << e.cell;
        EXPECT_DOUBLE_EQ(s.cell(e.cell).value, e.value) << e.cell;
    }
}

// The sheet holds what the screen shows: a type's name rather than its code, dates as dates,
// numbers in the decimals shown, and the footer's sums as a last "合计" row.
TEST_F(ExportListGridTest, CellsAsShownAndTheFooterSums) {
    db().exec("CREATE TABLE tshown (bh VARCHAR(10), lx INTEGER, rq DATE, je NUMERIC(18,4), sl NUMERIC(18,4))");
    db().exec("INSERT INTO tshown VALUES ('00123', 21, '2024-02-10', 100.5, 3), ('00124', 11, '2024-03-01', 0.25, NULL)");
    const test::gridtools::XlsxSheet s = exported(
        "SELECT bh, lx, rq, je, sl FROM tshown ORDER BY bh",
        {{"bh", "编号", 80},
         {.field = "lx", .caption = "单据类型", .width = 80,
          .text = [](const QVariant& v) { return v.toInt() == 21 ? QString("销售单") : QString("入库单"); }},
         {"rq", "登记日期", 90},
         {.field = "je", .caption = "金额", .width = 90, .sum = true, .format = "0.00"},
         {.field = "sl", .caption = "数量", .width = 60, .format = "0.####"}});
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.cell("A2").text, "00123");
    EXPECT_FALSE(s.cell("A2").number);
    EXPECT_EQ(s.cell("B2").text, "销售单");
    EXPECT_FALSE(s.cell("B2").number);
    EXPECT_EQ(s.cell("B3").text, "入库单");
    EXPECT_TRUE(s.cell("C3").number);
    EXPECT_DOUBLE_EQ(s.cell("C3").value, 45352); // 2024-03-01
    EXPECT_EQ(s.cell("C3").format, "yyyy-mm-dd");
    EXPECT_DOUBLE_EQ(s.cell("D2").value, 100.5);
    EXPECT_EQ(s.cell("D2").format, "0.00");
    EXPECT_DOUBLE_EQ(s.cell("E2").value, 3);
    EXPECT_FALSE(s.cells.contains("E3"));
    // The totals row.
    EXPECT_EQ(s.cell("A4").text, "合计");
    EXPECT_TRUE(s.cell("A4").bold);
    EXPECT_TRUE(s.cell("D4").number);
    EXPECT_DOUBLE_EQ(s.cell("D4").value, 100.75);
    EXPECT_EQ(s.cell("D4").format, "0.00");
    EXPECT_FALSE(s.cells.contains("E4"));
    EXPECT_FALSE(s.cells.contains("A5"));
}

} // namespace
