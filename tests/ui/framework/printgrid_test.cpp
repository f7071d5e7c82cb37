// Grid printing to PDF: header lines, shown columns, pages, empty grid.
#include "framework/printgrid.h"
#include "dbfixture.h"
#include "framework/datagrid.h"
#include "framework/pdfoutput.h"
#include "platform/decimal.h"
#include "gridtoolsfixture.h"
#include "pdftotext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;
using qmx::test::gridtools::GridFixture;

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file, so a missing PDF
// shows up as a failed "%PDF" check, a page count of 0 or an invalid page size.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page objects of a PDF file written by Qt.
int pdfPages(const QString& path) {
    // The character after "/Page" must not be "s", which leaves the "/Type /Pages" tree nodes out
    // of the count. Latin-1 turns each byte into one character, so binary streams in the file
    // cannot upset the search.
    static const QRegularExpression page(R"(/Type\s*/Page[^s])");
    return int(QString::fromLatin1(readAll(path)).count(page));
}

using test::pdfText;

// Rows run from 1 to n with a five-digit code and a quantity of 1.5 times the number: row 3 is
// "00003", "物品3", "4.5". The note in the third field is the same in all rows, so one search shows
// whether that column was printed.
QList<GridFixture::Row> rows(int n) {
    QList<GridFixture::Row> out;
    for (int i = 1; i <= n; ++i)
        out.append({QString("%1").arg(i, 5, 10, QChar('0')), QString("物品%1").arg(i), "内部备注",
                    QString::number(i * 1.5), "2024-02-10"});
    return out;
}

// Every test writes into its own temporary directory, which goes with the fixture. The prompter is
// shared, so it is emptied first; otherwise messages from an earlier test would be counted here.
class PrintGridTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        test::prompter().clear();
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintGridTest, PdfHasHeaderLinesAndShownColumns) {
    GridFixture g(rows(3));
    // Column 2 holds "内部备注", the text looked for at the end to show that a hidden column stays off
    // the paper.
    g.view->setColumnHidden(2, true);
    const QString pdf = file("grid.pdf");
    ASSERT_TRUE(PrintGrid(g.view.get(), "物品清单", PrintOutput::pdf(pdf)));
    EXPECT_TRUE(test::prompter().shown.empty());
    ASSERT_TRUE(readAll(pdf).startsWith("%PDF"));
    EXPECT_EQ(pdfPages(pdf), 1);

    const QString text = pdfText(pdf);
    // Null text means the tool is missing, not that the page is empty. The checks above need only
    // the raw PDF bytes and have run by then, so a skip loses just the text checks.
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    const QString date = g_tool().ServerDate().toString("yyyy-MM-dd");
    const QStringList lines = text.split('\n');
    // Title, an empty line, the date; then the grid.
    const int t = int(lines.indexOf(QRegularExpression(R"(^\s*物品清单\s*$)")));
    // The pattern takes only a line holding the title and nothing else. The lines after it are
    // read relative to t, so going on with -1 would compare the wrong lines.
    ASSERT_GE(t, 0) << text.toStdString();
    EXPECT_TRUE(lines.value(t + 1).trimmed().isEmpty());
    EXPECT_EQ(lines.value(t + 2).trimmed(), date);
    for (const char* s : {"物品编号", "物品名称", "数量", "00002", "物品3", "4.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains("备注"));
    EXPECT_FALSE(text.contains("内部备注"));
}

TEST_F(PrintGridTest, LongGridRepeatsHeaderOnEveryPage) {
    GridFixture g(rows(150));
    const QString pdf = file("long.pdf");
    ASSERT_TRUE(PrintGrid(g.view.get(), "物品清单", PrintOutput::pdf(pdf)));
    const int pages = pdfPages(pdf);
    ASSERT_GE(pages, 3);
    // First and last page are the same number, so this is the text of the final page alone: title
    // and headings found in it must have been printed again there.
    const QString last = pdfText(pdf, pages, pages);
    if (last.isNull()) GTEST_SKIP() << "pdftotext not installed";
    EXPECT_TRUE(last.contains("物品清单"));
    EXPECT_TRUE(last.contains("物品编号"));
    EXPECT_TRUE(last.contains("00150"));
    // Every row printed exactly once across the pages.
    const QString all = pdfText(pdf);
    for (int i : {1, 57, 58, 99, 150}) {
        // The lookarounds demand that no digit touches the code, so "00001" is not counted inside
        // a longer run of digits. A count of 1 then rules out both a row lost at a page break and
        // a row printed twice.
        const QRegularExpression code(QString(R"((?<!\d)%1(?!\d))").arg(i, 5, 10, QChar('0')));
        EXPECT_EQ(all.count(code), 1) << i;
    }
}

// Gives the size in points from the first MediaBox that starts at 0 0. Without a match the size is
// invalid, -1 by -1, which is not wider than high and so cannot pass for landscape.
QSizeF mediaBox(const QString& pdf) {
    static const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
    const auto m = box.match(QString::fromLatin1(readAll(pdf)));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The page follows what the columns hold, not how wide they are on the screen.
TEST_F(PrintGridTest, OrientationFollowsTheTextsNotTheScreenWidths) {
    // The screen widths point the opposite way to the texts: the short texts get 5 x 220 = 1100
    // pixels, the 42-character ones only 5 x 40 = 200. A layout that went by the screen would get
    // both cases wrong.
    const QString longName = QString("加长型不锈钢十字沉头自攻螺丝").repeated(3);
    const struct {
        const char* name;
        QString text;
        int screenWidth;
        bool landscape;
    } cases[] = {
        {"wide on screen, short texts", "螺丝", 220, false},
        {"narrow on screen, long texts", longName, 40, true},
    };
    for (const auto& c : cases) {
        GridFixture g({{"00001", c.text, c.text, "104332.25", "2024-02-10"}});
        for (int col = 0; col < 5; ++col) g.view->setColumnWidth(col, c.screenWidth);
        const QString pdf = file("orientation.pdf");
        ASSERT_TRUE(PrintGrid(g.view.get(), "宽表", PrintOutput::pdf(pdf))) << c.name;
        const QSizeF page = mediaBox(pdf);
        ASSERT_TRUE(page.isValid()) << c.name;
        EXPECT_EQ(page.width() > page.height(), c.landscape) << c.name;
        const QString text = pdfText(pdf, 0, 0, false);
        if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
        EXPECT_TRUE(text.contains("104332.25")) << c.name;
        // An ellipsis in the text layer would mean that a cell was cut to fit its column.
        EXPECT_FALSE(text.contains(u'…')) << c.name;
    }
}

// A report as wide as 收发存 with long figures: it fits the page in landscape with smaller
// type, every figure and sum printed whole under two-level headings (本期入库 over 数量 and
// 金额), the long text wrapped instead of cut.
TEST_F(PrintGridTest, WideReportFitsThePageWithEveryFigureWhole) {
    const QStringList captions{"上期数量", "上期金额", "本期入库数量", "本期入库金额", "本期出库数量",
                               "本期出库金额", "期末数量", "期末金额"};
    QStringList cols{"bh VARCHAR(10)", "mc VARCHAR(80)", "xh VARCHAR(20)", "gg VARCHAR(20)"};
    for (int i = 0; i < captions.size(); ++i) cols << QString("n%1 NUMERIC(18,4)").arg(i);
    db().exec("CREATE TABLE tsfc (" + cols.join(", ") + ")");
    const QString name = "加长型不锈钢十字沉头自攻螺丝（带垫圈）M4x20";
    for (int r = 0; r < 3; ++r) {
        QVariantList values{QString("0000%1").arg(r), name, "XH-2024-001", "M4x20"};
        // Figures differ in every column and row, so a lost one cannot hide behind another. Column
        // 2 of row 1 gives 104332 + 2222222 and cents 1 * 3 + 1, that is "2326554.04". The check
        // below builds the same strings again.
        for (int i = 0; i < captions.size(); ++i) values << QString("%1.%2").arg(104332 + 1111111 * i).arg(r * 3 + 1, 2, 10, QChar('0'));
        db().exec("INSERT INTO tsfc VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", values);
    }
    QList<GridColumn> columns{{"bh", "物品编号", 100}, {"mc", "物品名称", 60}, {"xh", "型号", 80}, {"gg", "规格", 80}};
    QStringList select{"bh", "mc", "xh", "gg"};
    // Dropping the last two characters of a caption leaves its group: "本期入库数量" and "本期入库金额" both
    // give "本期入库", so the neighbouring columns come under one heading.
    for (int i = 0; i < captions.size(); ++i) {
        // Narrow on the screen, as a clerk leaves them.
        columns.append({.field = QString("n%1").arg(i), .caption = captions[i], .width = 50, .sum = true,
                        .format = "0.00", .group = captions[i].chopped(2)});
        select << QString("n%1").arg(i);
    }
    DataGrid grid;
    grid.setQuery(ListQuery{"SELECT " + select.join(", ") + " FROM tsfc ORDER BY bh", {}});
    grid.setColumns(columns);
    grid.reload();

    const QString pdf = file("sfc.pdf");
    ASSERT_TRUE(PrintGrid(&grid, "收发存报表", PrintOutput::pdf(pdf)));
    EXPECT_EQ(pdfPages(pdf), 1);
    const QSizeF page = mediaBox(pdf);
    EXPECT_GT(page.width(), page.height());
    const QString text = pdfText(pdf, 0, 0, false);
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    EXPECT_FALSE(text.contains(u'…')) << text.toStdString();
    for (int i = 0; i < captions.size(); ++i) {
        // The expected sum is added in Decimal, free of binary rounding: column 0 gives 104332.01
        // + 104332.04 + 104332.07 = 312996.12.
        Decimal total;
        for (int r = 0; r < 3; ++r) {
            const QString figure = QString("%1.%2").arg(104332 + 1111111 * i).arg(r * 3 + 1, 2, 10, QChar('0'));
            // White space or an end of the text must stand on both sides, so a figure broken over
            // two lines or run into its neighbour does not count.
            EXPECT_TRUE(text.contains(QRegularExpression("(^|\\s)" + QRegularExpression::escape(figure) + "(\\s|$)")))
                << figure.toStdString() << "\n" << text.toStdString();
            total += *Decimal::parse(figure);
        }
        EXPECT_TRUE(text.contains(total.toString(2))) << total.toString(2).toStdString();
    }
    // Each group heading once over its 数量 and 金额; the long name whole, wherever it wraps.
    const QString squeezedText = QString(text).remove(QRegularExpression(R"(\s)"));
    for (const char* group : {"上期", "本期入库", "本期出库", "期末"})
        EXPECT_EQ(text.count(QRegularExpression(QString("(^|\\s)%1(\\s|$)").arg(group))), 1) << group << "\n" << text.toStdString();
    // Eight columns make four pairs, so each word appears four times.
    EXPECT_EQ(text.count("数量"), 4);
    EXPECT_EQ(text.count("金额"), 4);
    EXPECT_EQ(squeezedText.count(name), 3);
}

TEST_F(PrintGridTest, EmptyGridPrintsNothing) {
    GridFixture g({});
    const QString pdf = file("empty.pdf");
    EXPECT_FALSE(PrintGrid(g.view.get(), "空", PrintOutput::pdf(pdf)));
    // Fatal on purpose: the next lines index the first message, which must exist.
    ASSERT_EQ(test::prompter().shown.size(), 1u);
    EXPECT_EQ(test::prompter().shown[0].text, "没有要打印的记录");
    EXPECT_EQ(test::prompter().shown[0].caption, "提示");
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// A list grid prints its tick boxes as "√" (nothing when not ticked) and, while its footer shows,
// ends with the footer's sums in a "合计" row.
TEST_F(PrintGridTest, TickBoxesAndFooterSumsOfAListGrid) {
    db().exec("CREATE TABLE tprint (bh VARCHAR(10), flag SMALLINT, je NUMERIC(18,4), sl INTEGER)");
    const struct { const char* bh; int flag; const char* je; int sl; } data[] = {
        {"主仓", 1, "12.5", 300}, {"副仓", 0, "3.25", 200}, {"三仓", 1, "0.25", 100}};
    for (const auto& r : data) db().exec("INSERT INTO tprint VALUES (?, ?, ?, ?)", {r.bh, r.flag, r.je, r.sl});
    DataGrid grid;
    grid.setQuery(ListQuery{"SELECT bh, flag, je, sl FROM tprint ORDER BY bh", {}});
    grid.setColumns({{"bh", "编号", 80},
                     {.field = "flag", .caption = "计算否", .width = 60, .check = true},
                     {.field = "je", .caption = "金额", .width = 90, .sum = true, .format = "0.00"},
                     {.field = "sl", .caption = "数量", .width = 60, .sum = true}});
    grid.reload();
    // The column keeps its sum although hidden. 300 + 200 + 100 = 600 is therefore the number that
    // would give it away on the page.
    grid.setColumnHidden(grid.columnOf("sl"), true);
    ASSERT_TRUE(grid.footerVisible());

    const QString pdf = file("ticks.pdf");
    ASSERT_TRUE(PrintGrid(&grid, "清单", PrintOutput::pdf(pdf)));
    const QString text = pdfText(pdf);
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    const QStringList lines = text.split('\n');
    auto at = [&](const QString& start) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].trimmed().startsWith(start)) return i;
        // The cast keeps both returns of the lambda the same type, which deduction of its return
        // type requires.
        return qsizetype(-1);
    };
    // Runs of spaces between columns shrink to one, so a row compares as plain text. An unticked
    // box leaves no gap: "副仓 3.25".
    auto line = [&](const QString& start) { return at(start) < 0 ? QString() : lines[at(start)].simplified(); };
    EXPECT_EQ(line("主仓"), "主仓 √ 12.50") << text.toStdString();
    EXPECT_EQ(line("副仓"), "副仓 3.25");
    EXPECT_EQ(line("三仓"), "三仓 √ 0.25");
    // 12.5 + 3.25 + 0.25 = 16.00, in the column's two-decimal format.
    EXPECT_EQ(line("合计"), "合计 16.00");
    // The order of the names depends on the database's collation, so rows are found by their first
    // text, and the sums only have to come below all three.
    for (const char* row : {"主仓", "副仓", "三仓"}) EXPECT_GT(at("合计"), at(row)) << row;
    EXPECT_FALSE(text.contains("600")); // the hidden column's sum

    grid.setFooterVisible(false);
    ASSERT_TRUE(PrintGrid(&grid, "清单", PrintOutput::pdf(pdf)));
    const QString without = pdfText(pdf);
    // Empty text would also pass these two checks; finding "三仓" afterwards shows that the rows
    // were printed.
    EXPECT_FALSE(without.contains("合计"));
    EXPECT_FALSE(without.contains("16.00"));
    EXPECT_TRUE(without.contains("三仓"));
}

// The saved PDF's text layer carries the ideographs drawn, not radicals sharing their glyphs,
// so a search for "日期" or "金额" finds them.
TEST_F(PrintGridTest, SavedPdfTextIsSearchable) {
    GridFixture g({{"00001", "门店用品", "", "12", "2024-02-10"}});
    const QString pdf = file("search.pdf");
    ASSERT_TRUE(PrintGrid(g.view.get(), "日期 金额 入库", PrintOutput::pdf(pdf)));
    const QString text = pdfText(pdf);
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    for (const char* s : {"日期", "金额", "入库", "门店用品", "物品名称", "第 1 页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // This range holds the CJK and Kangxi radicals, which look like ordinary ideographs but are
    // other characters: the radical U+2F47 looks like 日, U+65E5, yet a search for "日期" would miss
    // it.
    for (const QChar c : text) EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << text.toStdString();
}

// A print the user sends to a PDF file from the preview's print dialog is mended as well; a
// printer that is no file is left alone.
TEST_F(PrintGridTest, PreviewPrintedToAFileIsSearchable) {
    const QString pdf = file("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    {
        // The inner block matters: the painter's destructor ends the print job, and the PDF is
        // complete only then. FinishPrinterPdf has to come after it.
        QPainter p(&printer);
        p.setFont(QFont(PrintFontFamily(), 12));
        p.drawText(QPointF(200, 400), "日期 金额 门店");
    }
    FinishPrinterPdf(printer);
    const QString text = pdfText(pdf);
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    for (const char* s : {"日期", "金额", "门店"}) EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << text.toStdString();

    QPrinter screen(QPrinter::ScreenResolution);
    FinishPrinterPdf(screen); // no file: nothing to do, nothing created
    // The one file is printed.pdf, so neither call left another file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}
