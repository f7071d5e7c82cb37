// Per-date sequence numbers (序号): posting sequence of stock lines, ordering numbers of account
// entries and journal rows, drawn from the counter table XT_XHJS.
#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

namespace qmx {

class Tdm;

// The next number of `kind` on `day`: the first of a day is `first` (or one above the largest
// number the table already holds for that day, given by `maxSql` with `maxParams`, when that is
// larger), every later one the previous plus one. One upsert on the counter row, which stays
// locked until the caller's transaction ends, so two workstations never draw the same number.
// Must run inside a transaction. count > 1 draws that many consecutive numbers at once and
// returns the first of them.
qint64 NextDaySequence(Tdm& db, const QString& kind, const QDate& day, qint64 first, const QString& maxSql,
                       const QVariantList& maxParams, int count = 1);

// Locks the counter row of `kind` on `day` until the transaction ends, drawing nothing; a missing
// row is created first (starting as NextDaySequence would), so there is always a row to lock. A
// flow that will draw from it after touching other rows takes it first, so it waits where every
// other flow waits.
void LockDaySequence(Tdm& db, const QString& kind, const QDate& day, qint64 first, const QString& maxSql,
                     const QVariantList& maxParams);

// yyyymmdd of the date as a number, times 10^digits: the base of a day's sequence numbers.
qint64 DayBase(const QDate& day, int digits);

} // namespace qmx
