// Mending the text layer of written PDF files with the fonts they were drawn with.
#include "framework/pdfoutput.h"
#include "framework/printgrid.h"
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QPrinter>
#include <QRawFont>

namespace qmx {

namespace {

// Radicals of one font that share a glyph with a BMP ideograph.
CodePointMap fontRadicals(const QString& family) {
    CodePointMap map;
    const QRawFont raw = QRawFont::fromFont(QFont(family), QFontDatabase::SimplifiedChinese);
    if (!raw.isValid()) return map;
    // Both ends are included. One QChar per character suffices below 0x10000, and it keeps
    // position i of the string in step with glyph i.
    auto run = [](char32_t from, char32_t to) {
        QString s;
        for (char32_t c = from; c <= to; ++c) s += QChar(char16_t(c));
        return s;
    };
    const QString radicals = run(0x2E80, 0x2FDF);
    const QString ideographs = run(0x3400, 0x4DBF) + run(0x4E00, 0x9FFF);
    const QList<quint32> rg = raw.glyphIndexesForString(radicals);
    const QList<quint32> ig = raw.glyphIndexesForString(ideographs);
    QHash<quint32, char32_t> byGlyph;
    // Glyph 0 means the font lacks the character; without the test every missing radical would
    // match a missing ideograph. The first ideograph met keeps a glyph, so 3400-4DBF goes before
    // 4E00-9FFF.
    for (qsizetype i = 0; i < ig.size() && i < ideographs.size(); ++i)
        if (ig[i] != 0 && !byGlyph.contains(ig[i])) byGlyph.insert(ig[i], ideographs[i].unicode());
    for (qsizetype i = 0; i < rg.size() && i < radicals.size(); ++i)
        if (rg[i] != 0)
            if (const auto it = byGlyph.constFind(rg[i]); it != byGlyph.constEnd())
                map.insert(radicals[i].unicode(), it.value());
    return map;
}

} // namespace

CodePointMap PdfTextMap(const QStringList& families) {
    // Each family is compared once per run, since that looks up over 27,000 ideographs; an empty
    // result is kept too.
    static QHash<QString, CodePointMap> cache;
    CodePointMap map = RadicalIdeographs();
    for (const QString& f : families) {
        auto it = cache.find(f);
        if (it == cache.end()) it = cache.insert(f, fontRadicals(f));
        // insert replaces, so a font's own pairing overrides the general one, and a later family
        // overrides an earlier one.
        for (auto m = it->cbegin(); m != it->cend(); ++m) map.insert(m.key(), m.value());
    }
    return map;
}

bool FinishPdfFile(const QString& path, const QStringList& families) {
    QStringList all = families;
    all << PrintFontFamily() << QStringLiteral("Noto Sans CJK SC");
    // Keeps the first occurrence, so a family the caller already named holds its earlier place in
    // that order.
    all.removeDuplicates();
    return RepairPdfTextFile(path, PdfTextMap(all));
}

void FinishPrinterPdf(const QPrinter& printer, const QStringList& families) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
    // A file name may be set though nothing was printed, as after a cancelled dialog.
    if (QFileInfo::exists(printer.outputFileName())) FinishPdfFile(printer.outputFileName(), families);
}

} // namespace qmx
