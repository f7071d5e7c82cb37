// Reads the first sheet of a spreadsheet file (.xlsx, .ods, .csv) as rows of text, for the
// import windows. Row i of the result is the sheet's row i + 1; a row holds its cells up to the
// last non-empty one. Numbers come back in their shortest exact form ("12.5", "100"), formulas
// as their stored result. (A date in an .xlsx file is a number with a date format; it comes
// back as that number. The imports read no dates.)
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qmx {

// The whole first sheet. A file that cannot be opened or parsed, or whose first sheet cannot be
// read (missing from the package, no sheet at all), raises qmx::Error with one message naming the
// file; nothing is returned then. An .xlsx may name its parts relatively or from the package root
// and hold its text as shared or inline strings.
QList<QStringList> readFirstSheet(const QString& path);

} // namespace qmx
