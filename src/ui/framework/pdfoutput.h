// PDF files the program writes (grid prints, documents, the preview's print to file): their
// text layer mended after painting, so that copying and searching give the characters drawn.
#pragma once
#include "print/pdftext.h"
#include <QStringList>

class QPrinter;

namespace qmx {

// RadicalIdeographs() plus, for each family, every radical whose glyph the font shares with an
// ideograph (门 is drawn with the glyph of ⻔, which has no decomposition), mapped to that ideograph.
CodePointMap PdfTextMap(const QStringList& families);

// Mends the text layer of a PDF just written with these font families (the print font is always
// added: CJK text of a Latin face falls back to it). False when the file cannot be rewritten.
bool FinishPdfFile(const QString& path, const QStringList& families = {});

// After a preview or print dialog on `printer`: when the user sent it to a PDF file, mends that.
void FinishPrinterPdf(const QPrinter& printer, const QStringList& families = {});

} // namespace qmx
