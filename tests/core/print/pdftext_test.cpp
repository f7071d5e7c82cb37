// Mending the ToUnicode maps of a PDF: targets in arrays, single codes and bfchar lines are
// mended in place; ranges, pairs, other streams and compressed maps stay as they are.
#include "print/pdftext.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// A font naming object 5 as its map, and an unrelated stream (object 6) with the same text.
QByteArray pdfWith(const QByteArray& cmap, const QByteArray& dict = "<< /Length 99 >>") {
    return "%PDF-1.4\n4 0 obj\n<< /Type /Font /ToUnicode 5 0 R >>\nendobj\n"
           "5 0 obj\n" + dict + "\nstream\n" + cmap + "\nendstream\nendobj\n"
           "6 0 obj\n<< /Length 99 >>\nstream\n" + cmap + "\nendstream\nendobj\n%%EOF\n";
}

QByteArray mapPart(const QByteArray& pdf, int object) {
    const qsizetype at = pdf.indexOf(QByteArray::number(object) + " 0 obj");
    return pdf.mid(at, pdf.indexOf("endobj", at) - at);
}

} // namespace

TEST(PdfTextTest, RadicalsDecomposeToTheirIdeographs) {
    const CodePointMap& m = RadicalIdeographs();
    EXPECT_EQ(m.value(0x2F47), char32_t(0x65E5)); // ⽇ 日
    EXPECT_EQ(m.value(0x2FA6), char32_t(0x91D1)); // ⾦ 金
    EXPECT_EQ(m.value(0x2E9F), char32_t(0x6BCD)); // ⺟ 母
    EXPECT_FALSE(m.contains(0x2ED4));             // ⻔ has no decomposition
    EXPECT_FALSE(m.contains(0x65E5));
}

TEST(PdfTextTest, MendsTheFontsMapInPlace) {
    const CodePointMap map{{0x2F47, 0x65E5}, {0x2F8E, 0x91D1}, {0x2ED4, 0x95E8}};
    const struct {
        const char* name;
        QByteArray cmap, expected;
        int changed;
    } cases[] = {
        {"array of a range", "1 beginbfrange\n<0001> <0003> [<2F47> <671F> <2f8e> ]\nendbfrange",
         "1 beginbfrange\n<0001> <0003> [<65E5> <671F> <91D1> ]\nendbfrange", 2},
        {"single code", "1 beginbfrange\n<0004> <0004> <2ED4>\nendbfrange",
         "1 beginbfrange\n<0004> <0004> <95E8>\nendbfrange", 1},
        {"counting range stays", "1 beginbfrange\n<0004> <0006> <2F47>\nendbfrange",
         "1 beginbfrange\n<0004> <0006> <2F47>\nendbfrange", 0},
        {"bfchar", "2 beginbfchar\n<0007> <2F8E>\n<0008> <0031>\nendbfchar",
         "2 beginbfchar\n<0007> <91D1>\n<0008> <0031>\nendbfchar", 1},
        {"pairs and sources stay", "1 beginbfchar\n<2F47> <D840DC00>\nendbfchar",
         "1 beginbfchar\n<2F47> <D840DC00>\nendbfchar", 0},
    };
    for (const auto& c : cases) {
        const QByteArray pdf = pdfWith(c.cmap);
        int changed = -1;
        const QByteArray out = RepairPdfTextMaps(pdf, map, &changed);
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(out.size(), pdf.size()) << c.name;
        EXPECT_TRUE(mapPart(out, 5).contains(c.expected)) << c.name << "\n" << out.toStdString();
        EXPECT_EQ(mapPart(out, 6), mapPart(pdf, 6)) << c.name; // not a font's map
    }
    // A compressed map cannot be rewritten in place and is left alone.
    const QByteArray flate = pdfWith("1 beginbfchar\n<0007> <2F8E>\nendbfchar", "<< /Length 9 /Filter /FlateDecode >>");
    EXPECT_EQ(RepairPdfTextMaps(flate, map), flate);
}

TEST(PdfTextTest, FileRewrittenOnlyWhenMended) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("a.pdf");
    const QByteArray pdf = pdfWith("1 beginbfrange\n<0001> <0001> [<2F47> ]\nendbfrange");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
    }
    ASSERT_TRUE(RepairPdfTextFile(path, RadicalIdeographs()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray out = f.readAll();
    EXPECT_EQ(out.size(), pdf.size());
    EXPECT_TRUE(out.contains("[<65E5> ]"));
    EXPECT_FALSE(RepairPdfTextFile(QDir(dir.path()).filePath("missing.pdf"), RadicalIdeographs()));
}
