// The report renderer on PDF: pages, repeated column headers, totals, amount in words, fitted
// text, and templates resolved by name (user copy, default, missing).
#include "print/reportrenderer.h"
#include "print/documentprint.h"
#include "app/kortool.h"
#include "print/printform.h"
#include "print/templatestore.h"
#include "pdftotext.h"
#include "testenv.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

using test::pdfText;

// Strips line breaks and form feeds as well as blanks, so a string that was wrapped or
// letter-spaced on the page can still be found whole. The expected string must itself hold no
// whitespace, or be squeezed too.
QString squeezed(QString s) { return s.remove(QRegularExpression(R"(\s)")); }

// Reads the template straight from the resources, past any TemplateStore, so a user's copy cannot
// change the result. EXPECT is used because gtest's ASSERT macros cannot return from a function
// with a value; after a failed open the parse still runs, on empty bytes.
PrintTemplate shipped(const QString& name) {
    QFile f(":/templates/" + name + ".qpt");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return PrintTemplate::fromJson(f.readAll(), name);
}

// Leaves y and kind at their defaults; callers that want a data column set kind, dataSet and
// column afterwards, and the text is then left empty.
PrintItem textItem(const QString& text, double x, double w, double h, bool wrap = false) {
    PrintItem it;
    it.text = text;
    it.x = x, it.width = w, it.height = h, it.wrap = wrap;
    return it;
}

// Gives each test a temporary directory of its own, deleted with the fixture. The prompter is
// shared between tests, so it is cleared first: several tests compare its whole list of messages,
// and a leftover one would fail them.
class ReportRendererTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its directory.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test::prompter().clear();
    }
    // Only builds the path and creates nothing; a template store may be given such a path before
    // the directory exists.
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportRendererTest, LongDocumentPagesWithHeadersOnEveryPageAndTotalsOnce) {
    const PrintTemplate t = shipped("其他出库单");
    PrintData data = SampleStockDocument(120);
    const QString pdf = file("long.pdf");
    // 32 rows fit under the title and header on page one, 37 on the others; the summary
    // follows the last 14 rows on page four.
    ASSERT_EQ(RenderReportPdf(t, data, pdf), 4);
    // A null text means the tool is missing. The page count is asserted before this, so that part
    // of the test runs even where the text cannot be read.
    const QString all = pdfText(pdf);
    if (all.isNull()) GTEST_SKIP() << "pdftotext not installed";
    for (int page = 1; page <= 4; ++page) {
        const QString text = pdfText(pdf, page, page);
        EXPECT_TRUE(text.contains("物品编号")) << page;
        EXPECT_TRUE(squeezed(text).contains(QStringLiteral("第%1页共4页").arg(page))) << page;
        // Comparing with page == 4 checks both ways: the totals must be on the last page and
        // absent from the other three. The company name below is tied to page one in the same
        // manner.
        EXPECT_EQ(text.contains("合计"), page == 4) << page;
        EXPECT_EQ(text.contains("示例商贸有限公司"), page == 1) << page;
    }
    // The loop only shows which page has the label; the count also catches a summary printed twice
    // on page four.
    EXPECT_EQ(all.count("合计"), 1);
    // Every line exactly once, in order across the pages.
    for (int i : {1, 32, 33, 69, 70, 106, 107, 120}) {
        const QRegularExpression code(QString(R"((?<!\d)%1(?!\d))").arg(i, 5, 10, QChar('0')));
        EXPECT_EQ(all.count(code), 1) << i;
    }
    EXPECT_TRUE(pdfText(pdf, 1, 1).contains("00032"));
    EXPECT_TRUE(pdfText(pdf, 2, 2).contains("00033"));
    const Decimal total = data.sum("lines", "sub_wpje");
    const QString amount = FormatPrintValue(QVariant::fromValue(total), "#,##0.00");
    EXPECT_TRUE(all.contains(amount)) << amount.toStdString();
    // The words are searched in squeezed text because a long amount may be broken over lines.
    EXPECT_TRUE(squeezed(all).contains(AmountInWords(total))) << AmountInWords(total).toStdString();
}

TEST_F(ReportRendererTest, HeaderFieldsAndVariablesArriveVerbatim) {
    PrintData data = SampleStockDocument(2);
    const QString quoted = QStringLiteral("O'Brien \"引号\" 商行");
    // Replaces the sample's company name, so this must come before rendering.
    data.setVariable("公司名称", quoted);
    const QString pdf = file("one.pdf");
    ASSERT_EQ(RenderReportPdf(shipped("其他出库单"), data, pdf), 1);
    const QString text = pdfText(pdf);
    if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
    for (const char* s : {"其他出库单", "QC20240210001", "2024-02-10", "领料部门：生产部", "出库类型：领用", "成品仓",
                          "样品物品2", "XH-2", "10x20", "第1页共1页", "领料人：赵六", "审核日期：2024-02-11"})
        EXPECT_TRUE(squeezed(text).contains(QString::fromUtf8(s))) << s;
    // Searched in the unsqueezed text, because the name contains blanks that must survive along
    // with both kinds of quotation mark.
    EXPECT_TRUE(text.contains(quoted)) << text.toStdString();
}

TEST_F(ReportRendererTest, OverlongTextShrinksOrWrapsAndIsNeverCut) {
    PrintTemplate t;
    t.name = "窄栏";
    PrintBand title;
    title.kind = PrintBand::Kind::Title;
    title.height = 8;
    const QString longTitle = QStringLiteral("这是一段放不进二十毫米宽度的很长的标题文字ABCDEFGHIJ");
    // Wrapping stays off for this item, so the title cannot gain lines to fit its width of 20; the
    // wrapped case is the detail field below.
    title.items.append(textItem(longTitle, 0, 20, 6));
    t.bands.append(title);
    PrintBand detail;
    detail.kind = PrintBand::Kind::Detail;
    detail.height = 6;
    detail.dataSet = "lines";
    PrintItem name = textItem(QString(), 0, 30, 5, true);
    // As a field, the item takes its text from column wp_mc of the current row, which is why it
    // was created with an empty string.
    name.kind = PrintItem::Kind::Field;
    name.dataSet = "lines";
    name.column = "wp_mc";
    detail.items.append(name);
    t.bands.append(detail);

    PrintData data;
    PrintDataSet lines;
    lines.columns = {"wp_mc"};
    // The row number stands at the very end, so a name cut short loses the part that identifies
    // it.
    const QString longName = QStringLiteral("超长物品名称需要换行显示在明细行里面不许截断第%1行");
    for (int i = 1; i <= 60; ++i) lines.addRow({longName.arg(i)});
    data.setDataSet("lines", lines);

    const QString pdf = file("narrow.pdf");
    const int pages = RenderReportPdf(t, data, pdf);
    // Wrapped names make rows three lines high: 60 rows take more than one page.
    EXPECT_GE(pages, 2);
    const QString all = pdfText(pdf);
    if (all.isNull()) GTEST_SKIP() << "pdftotext not installed";
    // Wrapping puts line breaks inside the names, so both sides are squeezed before comparing.
    const QString flat = squeezed(all);
    EXPECT_TRUE(flat.contains(squeezed(longTitle))) << all.left(400).toStdString();
    // The characters around the number keep the count exact: 第1行 does not occur within 第11行.
    for (int i : {1, 30, 60}) EXPECT_EQ(flat.count(squeezed(longName.arg(i))), 1) << i;
}

TEST_F(ReportRendererTest, TemplatesResolveByNameAndAMissingOnePrintsNothing) {
    QTemporaryDir defaults;
    ASSERT_TRUE(defaults.isValid());
    // The first directory takes the user's copies, the second holds the defaults. Both are
    // temporary, so the shipped templates play no part.
    const TemplateStore store(file("templates"), defaults.path());
    PrintTemplate t;
    t.name = "入库单";
    PrintBand b;
    b.kind = PrintBand::Kind::Title;
    b.items.append(textItem("默认格式入库单", 0, 100, 8));
    t.bands.append(b);
    {
        // The file is named after the template plus .qpt. The enclosing block closes it, which
        // flushes the contents to disk before the store reads them.
        QFile f(QDir(defaults.path()).filePath("入库单.qpt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(t.toJson());
    }
    const PrintData data = SampleStockDocument(1);

    // The .rmf ending is dropped when the name is resolved: this call and the later ones without
    // it reach the same template.
    ASSERT_TRUE(PrintReport(store, "入库单.rmf", data, PrintOutput::pdf(file("a.pdf"))));
    // A template nobody shipped: the message names it and no page is printed, in particular
    // not the one printed just before.
    EXPECT_FALSE(PrintReport(store, "销售订单2.rmf", data, PrintOutput::pdf(file("b.pdf"))));
    // Comparing the whole list also shows that the successful print before it raised no message.
    EXPECT_EQ(test::prompter().texts(), QStringList{"找不到打印模板“销售订单2”"});
    EXPECT_FALSE(QFile::exists(file("b.pdf")));

    // The user's copy wins until "恢复默认".
    t.bands[0].items[0].text = "入库单 USER 格式";
    // Writes the changed text to the user's directory; the default file keeps the old wording,
    // which the print after restoreDefault must show again.
    store.save(t);
    ASSERT_TRUE(PrintReport(store, "入库单", data, PrintOutput::pdf(file("c.pdf"))));
    store.restoreDefault("入库单");
    ASSERT_TRUE(PrintReport(store, "入库单", data, PrintOutput::pdf(file("d.pdf"))));
    const QString a = pdfText(file("a.pdf"));
    if (a.isNull()) GTEST_SKIP() << "pdftotext not installed";
    EXPECT_TRUE(a.contains("默认格式入库单"));
    EXPECT_TRUE(pdfText(file("c.pdf")).contains("入库单 USER 格式"));
    EXPECT_TRUE(pdfText(file("d.pdf")).contains("默认格式入库单"));
}

TEST_F(ReportRendererTest, SavedTemplateGivesTheSamePages) {
    const PrintTemplate t = shipped("其他出库单");
    const TemplateStore store(file("templates"), ":/templates");
    store.save(t);
    // 45 lines make 32 on page one and 13 on page two, so the comparison covers a page break as
    // well.
    const PrintData data = SampleStockDocument(45);
    ASSERT_EQ(RenderReportPdf(t, data, file("x.pdf")), 2);
    ASSERT_EQ(RenderReportPdf(store.load("其他出库单"), data, file("y.pdf")), 2);
    const QString x = pdfText(file("x.pdf"));
    if (x.isNull()) GTEST_SKIP() << "pdftotext not installed";
    // x came from the template in memory and y from the one loaded by name, so any difference in
    // the text comes from saving and loading.
    EXPECT_EQ(pdfText(file("y.pdf")), x);
}

TEST_F(ReportRendererTest, DocumentDeclarationPrintsFreshDataThroughOlderNames) {
    // A template written against the older names rmm / rmd.
    PrintTemplate t;
    t.name = "旧名单据";
    PrintBand head;
    head.kind = PrintBand::Kind::DocumentHeader;
    PrintItem no = textItem(QString(), 0, 60, 8);
    no.kind = PrintItem::Kind::Field;
    no.dataSet = "rmm";
    no.column = "djbh";
    head.items.append(no);
    t.bands.append(head);
    PrintBand detail;
    detail.kind = PrintBand::Kind::Detail;
    detail.dataSet = "rmd";
    // Copying keeps the field kind, position and size; only the data source changes.
    PrintItem name = no;
    name.dataSet = "rmd";
    name.column = "wp_mc";
    detail.items.append(name);
    t.bands.append(detail);
    // PrintDocument is given no store, so the template has to lie in the program directory. The
    // path is joined without a separator, so ProgramDir() must end in one.
    TemplateStore(ProgramDir() + "templates", ":/templates").save(t);

    int prepared = 0;
    // The callback captures the counter by reference and uses it as the number of lines: the first
    // print gets one line, the second two.
    const DocumentPrint decl{StockDocumentForm("旧名单据"), [&] {
                                 ++prepared;
                                 PrintData d = SampleStockDocument(prepared); // one more line each time
                                 return d;
                             }};
    ASSERT_TRUE(PrintDocument(decl, PrintOutput::pdf(file("1.pdf"))));
    ASSERT_TRUE(PrintDocument(decl, PrintOutput::pdf(file("2.pdf"))));
    // Exactly one preparation per print; data kept from the first print would leave this at 1.
    EXPECT_EQ(prepared, 2);
    // A printer that is gone: named, preview offered; declining prints nothing.
    test::prompter().defaultAnswer = false;
    EXPECT_FALSE(PrintDocument(decl, PrintOutput::printer("已拆除的打印机")));
    EXPECT_EQ(test::prompter().texts(), QStringList{"找不到打印机“已拆除的打印机”，改为打印预览吗？"});
    // The data was prepared for the declined print too, so a callback must not assume that a page
    // follows.
    EXPECT_EQ(prepared, 3);
    // Has to come before the skip below, which returns from the test and would leave the template
    // in the program directory.
    QFile::remove(ProgramDir() + "templates/旧名单据.qpt");

    const QString second = pdfText(file("2.pdf"));
    if (second.isNull()) GTEST_SKIP() << "pdftotext not installed";
    EXPECT_TRUE(second.contains("QC20240210001"));
    EXPECT_TRUE(second.contains("样品物品2"));
    // The second item is missing from the first file and present in the second, so each print
    // showed its own data.
    EXPECT_FALSE(pdfText(file("1.pdf")).contains("样品物品2"));
}

TEST_F(ReportRendererTest, SummaryThatNoLongerFitsMovesToItsOwnPage) {
    // Page one holds 27 rows with the summary beneath; one more row pushes the summary over.
    struct Case { int lines; int pages; bool rowsOnLastPage; };
    // Page one takes 32 rows without the summary and later pages 37. So 28 rows still fit page one
    // but leave the summary alone on page two, 69 = 32 + 37 fill two pages and leave it alone on
    // page three, and the 70th row joins it there.
    const Case cases[] = {{0, 1, false}, {27, 1, true}, {28, 2, false}, {69, 3, false}, {70, 3, true}};
    const PrintTemplate t = shipped("其他出库单");
    for (const Case& c : cases) {
        const QString pdf = file(QStringLiteral("s%1.pdf").arg(c.lines));
        ASSERT_EQ(RenderReportPdf(t, SampleStockDocument(c.lines), pdf), c.pages) << c.lines;
        const QString last = pdfText(pdf, c.pages, c.pages);
        if (last.isNull()) GTEST_SKIP() << "pdftotext not installed";
        EXPECT_TRUE(squeezed(last).contains("合计")) << c.lines;
        // One arg() call replaces both %1 markers, giving 第3页共3页 for three pages.
        EXPECT_TRUE(squeezed(last).contains(QStringLiteral("第%1页共%1页").arg(c.pages))) << c.lines;
        // A page with only the summary has no column headers; every page with rows has them.
        EXPECT_EQ(last.contains("物品编号"), c.rowsOnLastPage || c.lines == 0) << c.lines;
    }
}

TEST_F(ReportRendererTest, ShippedSalesSlipFormatsPrintTheSlip) {
    // A slip of three lines, one name holding quotes; the amounts add up to a total no line has.
    PrintDataSet header;
    header.columns = {"ID", "djbh", "DJRQ", "dw_no", "dw_mc", "dw_lxr", "dw_khdz", "dw_sjhm", "dw_lxdh", "dw_czhm",
                      "ck_mc", "bz", "zdr", "jsr"};
    // The values are matched to the columns by position, so both lists must change together.
    header.addRow({7, QStringLiteral("XS20240305007"), QDate(2024, 3, 5), QStringLiteral("K012"),
                   QStringLiteral("宏达五金商行"), QStringLiteral("赵六"), QStringLiteral("南京市建邺路8号"),
                   QStringLiteral("13900000000"), QStringLiteral("025-5550100"), QString(), QStringLiteral("成品仓"),
                   QString(), QStringLiteral("张三"), QStringLiteral("李四")});
    PrintDataSet lines;
    lines.columns = {"wp_no", "wp_mc", "wp_xh", "wp_gg", "wp_jldw", "sub_wpsl", "sub_wpdj", "sub_wpje", "sub_bz"};
    struct Line { const char* no; const char* name; int qty; qint64 priceRaw; };
    // Prices are raw values in ten-thousandths: 15000 is 1.5, 1285000 is 128.5 and 3510 is 0.351.
    // The amounts are 18, 385.5 and 87.75, together 491.25.
    const Line items[] = {{"A001", "不锈钢螺栓", 12, 15000}, {"A002", "3/4\"铜球阀", 3, 1285000}, {"A003", "O'Ring密封圈", 250, 3510}};
    QStringList names;
    for (const Line& l : items) {
        const Decimal qty(l.qty), price = Decimal::fromRaw(l.priceRaw);
        names << QString::fromUtf8(l.name);
        lines.addRow({QString::fromUtf8(l.no), names.last(), QStringLiteral("XH"), QStringLiteral("GG"), QStringLiteral("个"),
                      QVariant::fromValue(qty), QVariant::fromValue(price), QVariant::fromValue(qty * price), QString()});
    }
    Decimal total;
    for (int r = 0; r < lines.rows.size(); ++r) total += PrintDecimal(lines.value(r, "sub_wpje"));
    const QString totalText = FormatPrintValue(QVariant::fromValue(total), "#,##0.00");
    // Pins the computed total to a known figure, as the checks below take their expected text from
    // the same calculation.
    ASSERT_EQ(totalText, "491.25");

    const TemplateStore store(file("templates"), ":/templates");
    for (const char* name : {"销售单", "销售单1", "销售单2"}) {
        SCOPED_TRACE(name);
        const PrintForm form = SalesSlipForm(QString::fromUtf8(name) + ".rmf");
        PrintData data;
        data.setDataSet("header", header);
        data.setDataSet("lines", lines);
        // Derived from the same lines, so the formats are all tested on identical goods.
        data.setDataSet("pairs", SlipPairs(lines));
        data.setVariable("公司名称", QStringLiteral("示例商贸有限公司"));
        SetSlipVariables(data, lines, Decimal(100), Decimal(591), Decimal(0));
        form.apply(data);

        const QString pdf = file(QString::fromUtf8(name) + ".pdf");
        // Three lines fit one page of every format.
        ASSERT_EQ(RenderReportPdf(store.load(form.templateName), data, pdf), 1);
        const QString text = pdfText(pdf);
        if (text.isNull()) GTEST_SKIP() << "pdftotext not installed";
        const QString flat = squeezed(text);
        for (const QString& s : {QStringLiteral("XS20240305007"), QStringLiteral("宏达五金商行"), totalText,
                                 AmountInWords(total), QStringLiteral("示例商贸有限公司")})
            EXPECT_TRUE(flat.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        // A count of one catches a line that is dropped as well as one that is printed twice.
        for (const QString& n : names) EXPECT_EQ(flat.count(n), 1) << n.toStdString() << "\n" << text.toStdString();
    }
}
