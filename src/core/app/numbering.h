// Document numbering (单据编号): prefix + server date + daily sequence, from the counter table xt_js.
#pragma once
#include <QDate>
#include <QString>

namespace qmx {

class Tdm;

// Draws the next number of a series: js_zy + yyyyMMdd + sequence of at least `width` digits.
// The counter row is updated and read back in one statement, so two workstations drawing at
// the same moment never receive the same number. Series keys are case-insensitive. A series
// without a row gets one with an empty prefix. Past 10^width-1 numbers a day the sequence
// widens instead of running into the next day's date.
QString NextNumber(Tdm& db, int width, const QString& seriesKey, const QDate& serverDate);

// The number NextNumber would give now, without drawing it: what a new document shows until
// its first save takes a number. Another workstation may draw it first.
QString PeekNextNumber(Tdm& db, int width, const QString& seriesKey, const QDate& serverDate);

// Sequence width of the document number series.
inline constexpr int kDocumentNumberWidth = 3;

} // namespace qmx
