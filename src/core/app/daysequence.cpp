// Per-date sequence numbers from the counter table.
#include "app/daysequence.h"
#include "platform/errors.h"
#include "platform/tdm.h"

namespace qmx {

qint64 DayBase(const QDate& day, int digits) {
    qint64 v = qint64(day.year()) * 10000 + day.month() * 100 + day.day();
    for (int i = 0; i < digits; ++i) v *= 10;
    return v;
}

void LockDaySequence(Tdm& db, const QString& kind, const QDate& day) {
    db.exec(QStringLiteral("UPDATE XT_XHJS SET xh_last = xh_last WHERE xh_lb = ? AND xh_rq = ?"),
            {kind, day.toString(QStringLiteral("yyyyMMdd"))});
}

qint64 NextDaySequence(Tdm& db, const QString& kind, const QDate& day, qint64 first, const QString& maxSql,
                       const QVariantList& maxParams) {
    if (!db.inTransaction()) throw Error(QStringLiteral("序号只能在事务中生成"));
    const QString code = day.toString(QStringLiteral("yyyyMMdd"));
    // The usual case: the day's counter row exists.
    QSqlQuery up = db.query(QStringLiteral("UPDATE XT_XHJS SET xh_last = xh_last + 1 WHERE xh_lb = ? AND xh_rq = ? RETURNING xh_last"),
                            {kind, code});
    if (up.next()) {
        const qint64 n = up.value(0).toLongLong();
        up.finish();
        return n;
    }
    up.finish();
    // Numbers written before the counter row existed (imported rows) are not handed out again.
    const QVariant existing = db.scalar(maxSql, maxParams);
    qint64 start = first;
    if (existing.isValid() && !existing.isNull() && existing.toLongLong() >= start) start = existing.toLongLong() + 1;
    QSqlQuery q = db.query(
        QStringLiteral("INSERT INTO XT_XHJS (xh_lb, xh_rq, xh_last) VALUES (?, ?, ?) "
                       "ON CONFLICT (xh_lb, xh_rq) DO UPDATE SET xh_last = XT_XHJS.xh_last + 1 RETURNING xh_last"),
        {kind, code, start});
    if (!q.next()) throw Error(QStringLiteral("无法生成序号: %1").arg(kind));
    const qint64 n = q.value(0).toLongLong();
    q.finish();
    return n;
}

} // namespace qmx
