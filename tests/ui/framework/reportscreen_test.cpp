// The report screen base: filters feed bound values, the grid sums what the query returned.
#include "app/kortool.h"
#include "dbfixture.h"
#include "framework/exportgrid.h"
#include "framework/printgrid.h"
#include "framework/reportscreen.h"
#include "framework/screenhooks.h"
#include "pdftotext.h"
#include "platform/dialect.h"
#include "xlsxtestreader.h"
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace qmx;

namespace {

// A small report over the trep table that the tests drive. Its filter widgets are read inside the
// query lambda, so each search() works with the dates and the text as they stand at that moment,
// not as they were at construction.
class SalesByUnit : public ReportScreen {
public:
    SalesByUnit() : ReportScreen("frm_testreport", "销售汇总") {
        from = addDateFilter("日期：", QDate(2024, 1, 1));
        to = addDateFilter("到", QDate(2024, 1, 31));
        name = addTextFilter("单位名称：");
        // Column 1 carries .sum and a two-decimal format, which is why the tests read the total
        // with footerText(1); column 0 has neither.
        setColumns({{"mc", "单位名称", 120}, {.field = "je", .caption = "金额", .width = 90, .sum = true, .format = "0.00"}});
        setQuery([this] {
            // The C++ literal '\\' reaches SQL as one backslash, the LIKE escape character. The
            // three bound values must stay in the order of the question marks: from, to, name.
            return ListQuery{"SELECT mc, je FROM trep WHERE rq >= ? AND rq <= ? AND mc LIKE ? ESCAPE '\\' ORDER BY mc",
                             {DateParam(from->date()), DateParam(to->date()), likeContains(name->text())}};
        });
    }
    QDateEdit* from;
    QDateEdit* to;
    QLineEdit* name;
};

class ReportScreenTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Four decimal places keep the third decimal of 100.005, so rounding is left to the footer
        // and does not happen on insert.
        db().exec("CREATE TABLE trep (mc VARCHAR(20), rq DATE, je NUMERIC(18,4))");
        db().exec("INSERT INTO trep VALUES ('甲公司', '2024-01-05', 100.005), ('乙公司', '2024-01-20', 0.5),"
                  " ('50%公司', '2024-01-10', 7), ('丙公司', '2024-02-01', 1000)");
    }
};

TEST_F(ReportScreenTest, FiltersRunAsBoundValuesAndTheFooterSumsTheRows) {
    SalesByUnit r;
    // The prompter is shared between tests; clearing it lets the size check below count what this
    // search alone produced.
    test::prompter().clear();
    r.search();
    EXPECT_EQ(r.grid()->rowCount(), 3); // February is outside the dates
    // The read runs under the wait window, which is gone afterwards.
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].kind, "wait");
    EXPECT_EQ(test::prompter().shown[0].text, "正在统计");
    EXPECT_FALSE(test::prompter().waiting);
    // 100.005 + 7 + 0.5 = 107.505, which two decimals show as 107.51.
    EXPECT_EQ(r.grid()->footerText(1), "107.51");

    // Enter in a text filter searches; "%" is a plain character, not a wildcard.
    r.name->setText("50%");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key synchronously, so the search has finished when the row count is
    // read.
    QApplication::sendEvent(r.name, &enter);
    ASSERT_EQ(r.grid()->rowCount(), 1);
    EXPECT_EQ(r.grid()->value(0, "mc").toString(), "50%公司");

    // A lone quote would break the statement if the text were pasted into it; bound, it is a name
    // nobody has. The end date moves to December so that the dates admit all four rows and the
    // text alone empties the list.
    r.name->setText("'");
    r.to->setDate(QDate(2024, 12, 31));
    r.search();
    EXPECT_EQ(r.grid()->rowCount(), 0);
    EXPECT_EQ(r.grid()->footerText(1), "0.00");
    EXPECT_EQ(r.statusLabel()->text(), "");
}

// A toolbar command's mnemonic is its key, also when the window renames a command later.
TEST_F(ReportScreenTest, ToolbarCommandsAnswerToTheirMnemonics) {
    struct WithCommands : SalesByUnit {
        WithCommands() {
            edit = addToolAction("编辑.&E", [this] { ++edits; });
            plain = addToolAction("删除", [] {});
            action(Close)->setText("退出.&Q");
        }
        QAction* edit;
        QAction* plain;
        int edits = 0;
    } r;
    EXPECT_EQ(r.edit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
    EXPECT_EQ(r.action(ReportScreen::Close)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Q));
    EXPECT_TRUE(r.plain->shortcut().isEmpty());
    r.show();
    r.activateWindow();
    // Qt gives a shortcut to the active window, so the key press has to wait until this window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    QTest::keyClick(r.grid(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(r.edits, 1);
}

// A printed report says what it covers beside its title, an exported one in its first rows.
TEST_F(ReportScreenTest, PrintAndExportSayWhatTheRowsCover) {
    SalesByUnit r;
    r.search();
    EXPECT_EQ(r.filterTexts(), (QStringList{"日期：2024-01-01", "到 2024-01-31"})); // empty text left out
    r.name->setText("公司");
    r.search();
    const QStringList filters{"日期：2024-01-01", "到 2024-01-31", "单位名称：公司"};
    EXPECT_EQ(r.filterTexts(), filters);
    // PrintGrid and WriteGridXlsx are handed the grid and not the screen, so the filter texts have
    // to be readable from the grid.
    EXPECT_EQ(GridFilters(r.grid()), filters);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(PrintGrid(r.grid(), r.windowTitle(), PrintOutput::pdf(pdf)));
    const QString text = test::pdfText(pdf);
    // A null text skips the PDF checks, and the test goes on with the workbook.
    if (!text.isNull()) {
        const QStringList lines = text.split('\n');
        const qsizetype t = lines.indexOf(QRegularExpression(R"(^\s*销售汇总\s*$)"));
        ASSERT_GE(t, 0) << text.toStdString();
        // simplified() folds runs of spaces into one, so the gaps of the page layout do not
        // matter.
        EXPECT_EQ(lines.value(t + 1).simplified(), filters.join(' '));
    }

    const QString xlsx = dir.filePath("report.xlsx");
    ASSERT_TRUE(WriteGridXlsx(r.grid(), xlsx));
    const test::gridtools::XlsxSheet s = test::gridtools::readXlsx(xlsx);
    ASSERT_TRUE(s.ok);
    // Sheet layout with three filters: rows 1 to 3 hold them, row 4 is blank, row 5 has the
    // captions, rows 6 to 8 the data and row 9 the total.
    for (int i = 0; i < filters.size(); ++i) EXPECT_EQ(s.cell(QString("A%1").arg(i + 1)).text, filters[i]);
    EXPECT_FALSE(s.cells.contains("A4"));
    EXPECT_EQ(s.cell("A5").text, "单位名称");
    EXPECT_EQ(s.cell("B5").text, "金额");
    EXPECT_EQ(s.cell("A6").text, "50%公司");
    EXPECT_EQ(s.cell("A9").text, "合计");
    EXPECT_DOUBLE_EQ(s.cell("B9").value, 107.51); // the sum as shown
}

} // namespace
