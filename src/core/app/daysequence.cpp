// Per-date sequence numbers from the counter table.
#include "app/daysequence.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include <algorithm>

namespace qmx {

qint64 DayBase(const QDate& day, int digits) {
    qint64 v = qint64(day.year()) * 10000 + day.month() * 100 + day.day();
    for (int i = 0; i < digits; ++i) v *= 10;
    return v;
}

namespace {
// The first number of a day whose counter row does not exist yet.
qint64 firstOfDay(Tdm& db, qint64 first, const QString& maxSql, const QVariantList& maxParams) {
    // Numbers written before the counter row existed (imported rows) are not handed out again.
    const QVariant existing = db.scalar(maxSql, maxParams);
    if (existing.isValid() && !existing.isNull() && existing.toLongLong() >= first) return existing.toLongLong() + 1;
    return first;
}
} // namespace

void LockDaySequence(Tdm& db, const QString& kind, const QDate& day, qint64 first, const QString& maxSql,
                     const QVariantList& maxParams) {
    const QString code = day.toString(QStringLiteral("yyyyMMdd"));
    if (db.exec(QStringLiteral("UPDATE XT_XHJS SET xh_last = xh_last WHERE xh_lb = ? AND xh_rq = ?"), {kind, code}) > 0)
        return;
    // The row holds the last number drawn: one below the day's first.
    db.exec(QStringLiteral("INSERT INTO XT_XHJS (xh_lb, xh_rq, xh_last) VALUES (?, ?, ?) "
                           "ON CONFLICT (xh_lb, xh_rq) DO UPDATE SET xh_last = XT_XHJS.xh_last"),
            {kind, code, firstOfDay(db, first, maxSql, maxParams) - 1});
}

qint64 NextDaySequence(Tdm& db, const QString& kind, const QDate& day, qint64 first, const QString& maxSql,
                       const QVariantList& maxParams, int count) {
    if (!db.inTransaction()) throw Error(QStringLiteral("序号只能在事务中生成"));
    count = std::max(count, 1);
    const QString code = day.toString(QStringLiteral("yyyyMMdd"));
    // The row holds the last number drawn. The usual case: the day's counter row exists.
    const QVariant last = db.scalar(QStringLiteral("UPDATE XT_XHJS SET xh_last = xh_last + ? WHERE xh_lb = ? AND xh_rq = ? RETURNING xh_last"),
                                    {count, kind, code});
    if (last.isValid()) return last.toLongLong() - count + 1;
    const qint64 start = firstOfDay(db, first, maxSql, maxParams);
    const QVariant n = db.scalar(
        QStringLiteral("INSERT INTO XT_XHJS (xh_lb, xh_rq, xh_last) VALUES (?, ?, ?) "
                       "ON CONFLICT (xh_lb, xh_rq) DO UPDATE SET xh_last = XT_XHJS.xh_last + ? RETURNING xh_last"),
        {kind, code, start + count - 1, count});
    if (!n.isValid()) throw Error(QStringLiteral("无法生成序号: %1").arg(kind));
    return n.toLongLong() - count + 1;
}

} // namespace qmx
