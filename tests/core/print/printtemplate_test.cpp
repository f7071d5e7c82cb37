// Print templates without a database: the JSON format and its validation, printed values, data
// sets with their older names, and where templates are found.
#include "print/printdata.h"
#include "print/printform.h"
#include "print/printtemplate.h"
#include "print/templatestore.h"
#include "platform/errors.h"
#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// Checks the print chain from stored template to printed text. Templates pass through toJson and
// fromJson and must come back equal, while faulty JSON must raise an Error that names the
// template. PrintData answers for fields, sums and older set names, and FormatPrintValue turns
// values into text. TemplateStore prefers a user's copy to the shipped default, and its tests keep
// both in temporary folders. SlipPairs folds document lines two to a row for the sales slip.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling test
// runs on. The file is flushed and closed when f goes out of scope, so callers can read it at
// once.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small valid template whose title reads `title`.
PrintTemplate titled(const QString& name, const QString& title) {
    PrintTemplate t;
    t.name = name;
    PrintBand b;
    b.kind = PrintBand::Kind::Title;
    PrintItem it;
    it.text = title;
    // The size must be set: fromJson refuses a text item of zero width with "位置或大小无效", and a
    // titled() template has to survive being saved and loaded.
    it.width = 100;
    it.height = 8;
    b.items.append(it);
    t.bands.append(b);
    return t;
}

// The message fromJson raises for the text, or "" when it reads.
QString errorOf(const QByteArray& json) {
    try {
        // The name passed here is the one that the expected prefix in BadFilesGiveOneClearMessage
        // quotes, so the two must change together.
        PrintTemplate::fromJson(json, QStringLiteral("测试单"));
        return {};
    } catch (const Error& e) {
        return e.message();
    }
}

} // namespace

TEST(PrintTemplate, ShippedDefaultsReadAndSurviveARoundTrip) {
    const QStringList files = QDir(":/templates").entryList({"*.qpt"});
    for (const char* name : {"其他出库单.qpt", "其他入库单.qpt", "入库单.qpt"})
        EXPECT_TRUE(files.contains(QString::fromUtf8(name))) << name << " is not among the program's resources";
    for (const QString& file : files) {
        // Cuts the four characters of ".qpt": "入库单.qpt" becomes "入库单".
        const QString name = file.chopped(4);
        const PrintTemplate t = PrintTemplate::fromJson(readFile(":/templates/" + file), name);
        EXPECT_EQ(t.fontFamily, "Noto Sans CJK SC") << file.toStdString();
        const PrintBand* detail = t.band(PrintBand::Kind::Detail);
        // An assertion that ends the test, because the next line dereferences detail.
        ASSERT_NE(detail, nullptr) << file.toStdString();
        EXPECT_TRUE(detail->dataSet == "lines" || detail->dataSet == "pairs") << file.toStdString();
        EXPECT_NE(t.band(PrintBand::Kind::ColumnHeader), nullptr) << file.toStdString();
        EXPECT_NE(t.band(PrintBand::Kind::Summary), nullptr) << file.toStdString();

        // Equal objects alone would not show that the text is stable, so the bytes of a second
        // writing are compared with the first as well.
        const QByteArray written = t.toJson();
        const PrintTemplate back = PrintTemplate::fromJson(written, name);
        EXPECT_EQ(back, t) << file.toStdString();
        EXPECT_EQ(back.toJson(), written);
        // Rectangles stay on one line, so a moved item is a one-line diff.
        const QString text = QString::fromUtf8(written);
        // Guards the next check, which would pass with 0 equal to 0 if the key were spelled or
        // spaced differently.
        EXPECT_GT(text.count("\"rect\": ["), 0);
        // The pattern allows neither a newline nor a closing bracket inside the list, so it counts
        // just the rectangles that close on the line where they open.
        EXPECT_EQ(text.count(QRegularExpression("\"rect\": \\[[^\\]\n]*\\]")), text.count("\"rect\": [")) << file.toStdString();
    }
}

TEST(PrintTemplate, EveryItemPropertyRoundTrips) {
    // The title holds brackets, a comma and a newline, so a writer that puts number lists on one
    // line must leave string contents alone.
    PrintTemplate t = titled("全部", "[1,2] 文字\n第二行");
    t.pageSize = "custom";
    t.pageWidth = 241;
    t.pageHeight = 140;
    t.landscape = true;
    // Fractions such as 5.5 here and 1.25 below would be lost if lengths were stored as integers.
    t.marginLeft = 5.5;
    PrintBand d;
    d.kind = PrintBand::Kind::Detail;
    d.dataSet = "lines";
    PrintItem f;
    f.kind = PrintItem::Kind::AmountInWords;
    f.x = 1.25, f.y = 2, f.width = 30, f.height = 6;
    f.dataSet = "lines", f.column = "sub_wpje", f.aggregate = PrintItem::Aggregate::Sum;
    f.format = "#,##0.00", f.align = Qt::AlignRight | Qt::AlignBottom, f.fontSize = 7.5;
    f.bold = true, f.wrap = true, f.penWidth = 0.5;
    d.items.append(f);
    PrintItem line;
    line.kind = PrintItem::Kind::Line;
    line.width = 190; // a horizontal line has no height
    d.items.append(line);
    t.bands.append(d);
    // Equality proves a property only if it was set away from its default; a new property needs
    // such a value above to be covered.
    EXPECT_EQ(PrintTemplate::fromJson(t.toJson(), "全部"), t);
}

TEST(PrintTemplate, BadFilesGiveOneClearMessage) {
    const QByteArray page = R"("format":"qmx-print-template","version":1)";
    // Puts the valid format and version in front of the part under test: doc("\"bands\":{}") gives
    // an object with format, version and a bands value of the wrong type. Each such case thus gets
    // past the format and version checks.
    auto doc = [&](const QByteArray& rest) { return "{" + page + "," + rest + "}"; };
    // Valid when used once, as the last check of this test shows, and refused as a duplicate when
    // listed twice.
    const QByteArray okBand = R"({"kind":"detail","height":7,"items":[]})";
    struct Case { QByteArray json; const char* says; };
    const Case cases[] = {
        {"{\"format\":", "不是有效的 JSON"},
        {R"({"format":"other","version":1,"bands":[]})", "不是打印模板文件"},
        {R"({"format":"qmx-print-template","version":9,"bands":[]})", "模板版本不受支持"},
        {doc(R"("page":{"size":"A9"},"bands":[])"), "纸张“A9”未知"},
        {doc(R"("page":{"margins":[100,10,120,10]},"bands":[])"), "页边距超出纸张"},
        {doc(R"("bands":{})"), "缺少 bands 列表"},
        {doc(R"("bands":[{"kind":"middle","height":5}])"), "类型“middle”未知"},
        {doc(R"("bands":[)" + okBand + "," + okBand + "]"), "重复"},
        {doc(R"("bands":[{"kind":"title","height":0}])"), "height 应大于零"},
        {doc(R"("bands":[{"kind":"title","height":5,"items":[{"kind":"field","rect":[0,0,5,5],"dataSet":"header"}]}])"),
         "第 1 个区域第 1 项 缺少数据集或字段"},
        {doc(R"("bands":[{"kind":"title","height":5,"items":[{"kind":"text","rect":[0,0,5]}]}])"), "rect 应为"},
        {doc(R"("bands":[{"kind":"title","height":5,"items":[{"kind":"text","rect":[0,0,0,5]}]}])"), "位置或大小无效"},
        {doc(R"("bands":[{"kind":"title","height":5,"items":[{"kind":"text","rect":[0,0,5,5],"align":"middle"}]}])"),
         "对齐方式“middle”未知"},
        {doc(R"("bands":[{"kind":"title","height":5,"items":[{"kind":"amountInWords","rect":[0,0,5,5]}]}])"), "缺少金额来源"},
        // A detail row that can never fit beside the headers would page forever.
        {doc(R"("bands":[{"kind":"pageHeader","height":200},{"kind":"detail","height":90}])"), "超出页面"},
    };
    for (const Case& c : cases) {
        const QString msg = errorOf(c.json);
        // Both halves matter: the prefix tells the user which template is wrong, the fragment
        // tells why.
        EXPECT_TRUE(msg.startsWith("打印模板“测试单”有误：")) << c.json.toStdString() << " -> " << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.says))) << c.json.toStdString() << " -> " << msg.toStdString();
    }
    // The counter-check: the shared frame with one good band reads without error, so the refusals
    // above come from what each case changes.
    EXPECT_EQ(errorOf(doc(R"("bands":[)" + okBand + "]")), "");
}

TEST(PrintValues, FormatsNumbersDatesAndText) {
    struct Case { QVariant value; const char* format; const char* printed; };
    // Rounding is half away from zero on the decimal digits: 999.995 carries to 1000.00. The
    // double 2.675 is held as slightly less than that, yet must print 2.68, so plain binary
    // rounding would fail. Text that reads as a number or date follows the format too. The date
    // 1905-01-01 prints as blank, like a null value.
    const Case cases[] = {
        {QVariant::fromValue(*Decimal::parse("1234567.891")), "#,##0.00", "1,234,567.89"},
        {QVariant::fromValue(*Decimal::parse("-1234.5")), "#,##0.00", "-1,234.50"},
        {QVariant::fromValue(*Decimal::parse("999.995")), "0.00", "1000.00"},
        {QVariant::fromValue(*Decimal::parse("12.5000")), "", "12.5"},
        {QVariant(3), "0.00", "3.00"},
        {QVariant(2.675), "0.00", "2.68"},
        {QVariant(QStringLiteral("1234.5")), "#,##0.0", "1,234.5"},
        {QVariant(QDate(2024, 2, 10)), "", "2024-02-10"},
        {QVariant(QDate(2024, 2, 10)), "yyyy年M月d日", "2024年2月10日"},
        {QVariant(QStringLiteral("2024-02-10")), "yyyy/MM/dd", "2024/02/10"},
        {QVariant(QDate(1905, 1, 1)), "", ""},
        {QVariant(QMetaType::fromType<QString>()), "0.00", ""},
        {QVariant(QStringLiteral("O'Brien \"公司\"")), "", "O'Brien \"公司\""},
        {QVariant(true), "", "√"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPrintValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.printed))
            << c.value.toString().toStdString() << " / " << c.format;
}

TEST(PrintData, OlderNamesReachTheSetsAndSumsAreExact) {
    const PrintData data = SampleStockDocument(3);
    // These compare pointers: an older name must lead to the same set object, not to an equal
    // copy.
    EXPECT_EQ(data.dataSet("rmd"), data.dataSet("lines"));
    EXPECT_EQ(data.dataSet("rmm"), data.dataSet("header"));
    EXPECT_EQ(data.dataSet("rmdb"), nullptr);
    EXPECT_EQ(data.field("rmm", "DJBH").toString(), "QC20240210001"); // columns ignore case
    // Row 5 and an unknown column both give a null value and raise nothing, so a template may ask
    // for data that is not there.
    EXPECT_TRUE(data.field("rmm", "djbh", 5).isNull());
    EXPECT_TRUE(data.field("rmm", "nope").isNull());

    PrintData d;
    PrintDataSet s;
    s.columns = {"je"};
    for (const char* v : {"0.1", "0.2", "0.3"}) s.addRow({QVariant::fromValue(*Decimal::parse(v))});
    // Numeric text is added like a Decimal and the null adds nothing: 0.1 + 0.2 + 0.3 + 1.05 =
    // 1.65. The null still counts as a row, hence 5 rows below.
    s.addRow({QStringLiteral("1.05")});
    s.addRow({QVariant()});
    d.setDataSet("lines", s);
    EXPECT_EQ(d.sum("lines", "je"), *Decimal::parse("1.65"));
    EXPECT_EQ(d.rowCount("lines"), 5);
    EXPECT_EQ(d.sum("missing", "je"), Decimal(0));
}

// Gives each test its own pair of folders, removed with the fixture object. The user's "templates"
// subfolder does not exist at the start, so save() has to cope with a missing folder.
class TemplateStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(user.isValid() && defaults.isValid()); }
    TemplateStore store() const { return TemplateStore(user.path() + "/templates", defaults.path()); }
    void shipDefault(const PrintTemplate& t) { writeFile(QDir(defaults.path()).filePath(t.name + ".qpt"), t.toJson()); }
    // value(0) returns a default-built element when the list is empty, so a template without bands
    // gives an empty title instead of an out-of-range access.
    static QString titleOf(const PrintTemplate& t) { return t.bands.value(0).items.value(0).text; }
    QTemporaryDir user, defaults;
};

TEST_F(TemplateStoreTest, UserCopyWinsUntilRestoreDefault) {
    shipDefault(titled("其他出库单", "默认格式"));
    const TemplateStore s = store();
    // The ".rmf" ending is dropped before the lookup, so this name finds the shipped "其他出库单.qpt".
    EXPECT_EQ(titleOf(s.load("其他出库单.rmf")), "默认格式");
    s.save(titled("其他出库单", "用户格式"));
    EXPECT_TRUE(s.hasUserCopy("其他出库单"));
    EXPECT_EQ(titleOf(s.load("其他出库单")), "用户格式");
    s.restoreDefault("其他出库单");
    EXPECT_FALSE(s.hasUserCopy("其他出库单"));
    // The old title returns, which shows that save() wrote beside the default and not over it.
    EXPECT_EQ(titleOf(s.load("其他出库单")), "默认格式");
}

TEST_F(TemplateStoreTest, MissingTemplateIsNamedAndNothingCarriesOver) {
    shipDefault(titled("入库单", "入库"));
    const TemplateStore s = store();
    // Loading a good template first matters: a store that kept the last one would hand it out for
    // the missing name below.
    EXPECT_EQ(titleOf(s.load("入库单")), "入库");
    try {
        s.load("销售订单2.rmf");
        FAIL() << "a missing template loaded";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "找不到打印模板“销售订单2”");
    }
    // Without a default, restoring refuses and keeps the user's copy.
    s.save(titled("自制单", "自制"));
    EXPECT_THROW(s.restoreDefault("自制单"), Error);
    // Loading after the refused restore proves that the copy was not deleted before the default
    // was looked for.
    EXPECT_EQ(titleOf(s.load("自制单")), "自制");
}

TEST_F(TemplateStoreTest, BrokenUserCopyAndUnsafeNamesAreRefused) {
    shipDefault(titled("报损单", "默认"));
    const TemplateStore s = store();
    // QFile does not create folders, and nothing has been saved yet, so writeFile would fail
    // without this.
    QDir().mkpath(user.path() + "/templates");
    writeFile(s.userPath("报损单"), "{ not json");
    try {
        s.load("报损单");
        FAIL() << "a broken user copy loaded";
    } catch (const Error& e) {
        // A copy that cannot be read is reported, although a good default exists; the store does
        // not silently fall back to it.
        EXPECT_TRUE(e.message().startsWith("打印模板“报损单”有误：")) << e.message().toStdString();
    }
    // Refused are names with either kind of slash, names with nothing left once the ending is
    // gone, and names starting with a dot.
    for (const char* bad : {"../报损单", "a/b", "a\\b", "", ".rmf", ".hidden"})
        EXPECT_THROW(TemplateStore::baseName(QString::fromUtf8(bad)), Error) << bad;
    // A digit before the ending belongs to the name and stays.
    EXPECT_EQ(TemplateStore::baseName("采购入库单1.rmf"), "采购入库单1");
}

TEST(SlipPairs, TwoLinesToARowAndTheTotalOfAll) {
    PrintDataSet lines;
    lines.columns = {"wp_no", "wp_mc", "sub_wpsl", "sub_wpdj", "sub_wpje", "wp_jldw"};
    for (int i = 1; i <= 3; ++i)
        lines.addRow({QString::number(i), QStringLiteral("物品%1").arg(i), i, QVariant::fromValue(Decimal(10)),
                      QVariant::fromValue(Decimal(10 * i)), QStringLiteral("个")});
    const PrintDataSet pairs = SlipPairs(lines);
    // Three lines make two rows: 1 and 2 side by side, then 3 with an empty right half. Columns of
    // the right half carry the suffix 1, and must be null, not zero, when there is no second line.
    ASSERT_EQ(pairs.rows.size(), 2);
    EXPECT_EQ(pairs.value(0, "wpmc").toString(), "物品1");
    EXPECT_EQ(pairs.value(0, "wpmc1").toString(), "物品2");
    EXPECT_EQ(pairs.value(1, "wpno").toString(), "3");
    EXPECT_TRUE(pairs.value(1, "wpno1").isNull());
    EXPECT_TRUE(pairs.value(1, "wpje1").isNull());
    // Built afresh: the same lines give the same rows again.
    EXPECT_EQ(SlipPairs(lines).rows, pairs.rows);

    PrintData data;
    SalesSlipForm("销售单").apply(data);
    data.setDataSet("pairs", pairs);
    // The variables are worked out from the unpaired lines: 10 + 20 + 30 = 60, which is also the
    // amount written in words.
    SetSlipVariables(data, lines, Decimal(5), Decimal(65), Decimal(0));
    // After the slip form is applied, "rmd" leads to the pairs, where in the stock document above
    // it led to the lines.
    EXPECT_EQ(data.dataSet("rmd"), data.dataSet("pairs"));
    EXPECT_EQ(PrintDecimal(data.variable("总金额")), Decimal(60));
    EXPECT_EQ(data.variable("大写金额").toString(), "陆拾元整");
    EXPECT_EQ(FormatPrintValue(data.variable("scje"), "0.00"), "5.00");
}
