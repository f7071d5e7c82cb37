// Spreadsheet reading for the imports: the first sheet's cells as text, and one clear error for
// a file that cannot be read.
#include "io/sheetreader.h"
#include "platform/errors.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QStringEncoder>
#include <xlsxwriter.h>

using namespace qmx;

namespace {

// Each test gets a temporary folder of its own, deleted with the fixture, so file names can repeat
// between tests.
class SheetReaderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // A failed ASSERT leaves only this function; the calling test goes on.
    void writeBytes(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A workbook kept as another program wrote it (data/make_fixtures.py; built into the tests), copied out.
    QString shipped(const char* name) const {
        const QString p = path(name);
        // QFile::copy refuses to overwrite, so a second request for the same name returns the copy
        // already made.
        if (!QFile::exists(p)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(":/sheets/") + QString::fromUtf8(name), p)) << name;
        }
        return p;
    }
};

TEST_F(SheetReaderTest, XlsxFirstSheetAsText) {
    const QString p = path("units.xlsx");
    lxw_workbook* wb = workbook_new(p.toUtf8().constData());
    lxw_worksheet* first = workbook_add_worksheet(wb, "单位");
    lxw_worksheet* second = workbook_add_worksheet(wb, "other");
    worksheet_write_string(first, 0, 0, "编号", nullptr);
    worksheet_write_string(first, 0, 1, "名称", nullptr);
    worksheet_write_string(first, 1, 0, "00012", nullptr);   // a number typed as text keeps its zeros
    // The last character lies outside the 16-bit range and takes two QString units, so a reader
    // that handles single units would damage it.
    worksheet_write_string(first, 1, 1, "华东贸易𠀋", nullptr);
    worksheet_write_number(first, 1, 3, 12.5, nullptr);       // column 2 left empty
    worksheet_write_number(first, 2, 0, 100, nullptr);
    worksheet_write_number(first, 2, 1, -0.5, nullptr);
    // The library doesn't calculate: the 3 passed here is stored as the formula's result, and that
    // is what the reader must return rather than the formula text.
    worksheet_write_formula_num(first, 3, 0, "=1+2", nullptr, 3);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_rich_string_tuple red = {.format = bold, .string = (char*)"红"}, colour = {.format = nullptr, .string = (char*)"色"};
    // The list of runs has to end with a null pointer. The reader must join the differently
    // formatted runs into one text.
    lxw_rich_string_tuple* runs[] = {&red, &colour, nullptr};
    worksheet_write_rich_string(first, 3, 1, runs, nullptr);
    worksheet_write_boolean(first, 3, 2, 1, nullptr);
    worksheet_write_string(second, 0, 0, "not read", nullptr);
    // Closing is what writes the file, and it also frees the workbook, so it must come before
    // reading and none of the pointers above may be used afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    const QList<QStringList> rows = readFirstSheet(p);
    // A gap inside a row becomes an empty text so that later cells keep their column, but rows are
    // not padded at the end and may differ in length.
    const QList<QStringList> expected = {
        {"编号", "名称"},
        {"00012", "华东贸易𠀋", "", "12.5"},
        {"100", "-0.5"},
        {"3", "红色", "TRUE"},
    };
    EXPECT_EQ(rows, expected);
}

// openpyxl names its parts by absolute paths ("/xl/worksheets/sheet1.xml") and writes text as
// inline strings.
TEST_F(SheetReaderTest, XlsxWithAbsolutePartNamesAndInlineStrings) {
    // Spaces at both ends of a text are kept, and empty cells at the start of a row are filled in.
    const QList<QStringList> expected = {
        {"物品编号", "物品名称", "规格", "条码", "售价", "产品描述"},
        {"00012", "螺丝钉𠀋", "M6", "6901234", "12.5", " 两端 空格 "},
        {"A-2", "垫片", "", "", "100"},
        {"", "", "TRUE", "", "-0.25"},
    };
    EXPECT_EQ(readFirstSheet(shipped("openpyxl_goods.xlsx")), expected);
}

TEST_F(SheetReaderTest, OdsFirstSheetAsText) {
    const QList<QStringList> expected = {{"物品编号", "售价"}, {"00012", "12.5"}};
    EXPECT_EQ(readFirstSheet(shipped("plain.ods")), expected);
}

TEST_F(SheetReaderTest, CsvInUtf8AndInGb18030) {
    // Covers a comma inside quotes, doubled quotes standing for one, and a final line break that
    // must not add an empty row.
    const QString text = QStringLiteral("编号,名称,备注\r\nA1,\"上海, 浦东\",\"说\"\"好\"\"\"\r\n");
    const QList<QStringList> expected = {{"编号", "名称", "备注"}, {"A1", "上海, 浦东", "说\"好\""}};
    // The three leading bytes are the UTF-8 byte order mark; they must not end up in the first
    // heading.
    writeBytes(path("u.csv"), "\xEF\xBB\xBF" + text.toUtf8()); // as spreadsheet programs save "CSV UTF-8"
    EXPECT_EQ(readFirstSheet(path("u.csv")), expected);
    QStringEncoder gb("GB18030");
    // Whether Qt offers this encoding depends on how it was built, so the test stops here if it is
    // absent.
    ASSERT_TRUE(gb.isValid());
    // These bytes carry no mark of their encoding, so the reader has to tell from the content that
    // they are not UTF-8.
    writeBytes(path("g.csv"), gb(text));
    EXPECT_EQ(readFirstSheet(path("g.csv")), expected);
}

TEST_F(SheetReaderTest, UnreadableFilesGiveOneMessageNamingTheFile) {
    writeBytes(path("garbage.xlsx"), QByteArray("PK\x03\x04 this is not a workbook", 30));
    writeBytes(path("picture.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // A package whose first sheet's part is missing, or damaged, must not read as an empty sheet.
    ASSERT_TRUE(QFile::exists(shipped("missing_sheet.xlsx")));
    QFile good(shipped("openpyxl_goods.xlsx"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray damaged = good.readAll();
    // The first match is the local header, because a zip archive's central directory, which
    // repeats the names, comes at the end.
    const qsizetype sheet = damaged.indexOf("xl/worksheets/sheet1.xml"); // its local header's name
    ASSERT_GT(sheet, 0);
    // Skips the 24 characters of the name and 10 bytes more. XOR with a nonzero value is certain
    // to change the byte.
    damaged[sheet + 24 + 10] = char(damaged[sheet + 24 + 10] ^ 0x55); // inside its packed data
    writeBytes(path("damaged_sheet.xlsx"), damaged);
    struct Case { const char* name; const char* cause; };
    // Each cause is a fragment of the expected message, so a file refused for the wrong reason
    // fails. The first file is never created.
    const Case cases[] = {
        {"missing.xlsx", "无法打开"},
        {"garbage.xlsx", "不是 zip"},
        {"picture.png", "不是 Excel"},
        {"missing_sheet.xlsx", "xl/worksheets/sheet1.xml"},
        {"damaged_sheet.xlsx", "已损坏"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readFirstSheet(path(c.name));
            // Reached only when nothing was thrown, so a file quietly read as empty fails too.
            ADD_FAILURE() << "read without error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.name))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.cause))) << e.what();
        }
    }
}

} // namespace
