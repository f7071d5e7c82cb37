// Text layer of the PDF files the program writes: the character maps (ToUnicode) that copying
// and searching read, mended where a font subset names a CJK radical for an ideograph's glyph.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

namespace qmx {

// Code point to code point, applied to the characters a PDF's text layer gives for its glyphs.
using CodePointMap = QHash<char32_t, char32_t>;

// The radicals (CJK Radicals Supplement and Kangxi Radicals) that decompose to one ideograph,
// mapped to it: ⽇ (U+2F47) to 日, ⾦ (U+2FA6) to 金.
const CodePointMap& RadicalIdeographs();

// The PDF with every ToUnicode map's targets put through `map` (where the replacement has the
// same length, so no offset of the file moves). Fonts sharing one glyph between a radical and
// the ideograph it looks like otherwise make the text layer carry the radical, and a search for
// the ideograph finds nothing. `changed` (when given) receives the number of targets mended.
QByteArray RepairPdfTextMaps(const QByteArray& pdf, const CodePointMap& map, int* changed = nullptr);

// The same on a file, rewritten in place when anything changed. False when the file cannot be
// read or written.
bool RepairPdfTextFile(const QString& path, const CodePointMap& map);

} // namespace qmx
