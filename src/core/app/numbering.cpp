// Document number drawing.
#include "app/numbering.h"
#include "app/kortool.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include <QSqlRecord>

namespace qmx {

namespace {
// The counter after the next draw: the day's sequence + 1, or 1 on another day.
QString nextCounter(const Dialect& d, int width) {
    // js_hm holds eight date digits followed by the sequence. With width 3 on 20240131,
    // 20240131007 becomes 20240131008, while 20240130999 becomes 20240131001. A null js_hm fails
    // the comparison and also starts at 1. The text has three placeholders, all for the day, which
    // callers bind before the key.
    return QStringLiteral("CASE WHEN substr(js_hm, 1, 8) = CAST(? AS VARCHAR(8)) "
                          "THEN CAST(? AS VARCHAR(8)) || %1 ELSE CAST(? AS VARCHAR(8)) || %2 END")
        .arg(d.zeroPad(QStringLiteral("(CAST(substr(js_hm, 9) AS INTEGER) + 1)"), width), d.zeroPad(QStringLiteral("1"), width));
}

bool drawOnce(Tdm& db, int width, const QString& key, const QString& day, QString* number) {
    const QString sql = QStringLiteral("UPDATE xt_js SET js_hm = %1 WHERE js_tb = CAST(? AS VARCHAR(20)) RETURNING js_zy, js_hm")
                            .arg(nextCounter(db.dialect(), width));
    QSqlQuery q = db.query(sql, {day, day, day, key});
    // RETURNING gives the values after the update; no row means the series does not exist yet.
    bool found = q.next();
    if (found) *number = q.value(0).toString() + q.value(1).toString();
    // The statement is finished before the caller runs its INSERT on the same connection.
    q.finish();
    return found;
}
} // namespace

QString NextNumber(Tdm& db, int width, const QString& seriesKey, const QDate& serverDate) {
    // The SQL compares js_tb as stored, so rows must hold the key in lower case to be found.
    const QString key = seriesKey.trimmed().toLower();
    if (key.isEmpty()) throw Error(QStringLiteral("单据编号类别不能为空"));
    const QString day = DateCode(serverDate);
    QString number;
    if (drawOnce(db, width, key, day, &number)) return number;
    // Unknown series: start it with an empty prefix so later draws keep counting.
    db.exec(QStringLiteral("INSERT INTO xt_js (js_tb, js_zy) VALUES (?, '') ON CONFLICT (js_tb) DO NOTHING"), {key});
    // The insert does nothing if another workstation has just created the row; this second draw
    // then counts on from that row.
    if (drawOnce(db, width, key, day, &number)) return number;
    throw Error(QStringLiteral("无法生成单据编号: %1").arg(seriesKey));
}

QString PeekNextNumber(Tdm& db, int width, const QString& seriesKey, const QDate& serverDate) {
    const QString key = seriesKey.trimmed().toLower();
    if (key.isEmpty()) throw Error(QStringLiteral("单据编号类别不能为空"));
    const QString day = DateCode(serverDate);
    // Uses the same counter expression as the draw, so both follow one rule, but in a SELECT that
    // changes nothing.
    QSqlQuery q = db.query(QStringLiteral("SELECT js_zy, %1 FROM xt_js WHERE js_tb = CAST(? AS VARCHAR(20))")
                               .arg(nextCounter(db.dialect(), width)),
                           {day, day, day, key});
    // A series without a row starts at 1 with an empty prefix.
    const QString number = q.next() ? q.value(0).toString() + q.value(1).toString()
                                    : day + QStringLiteral("1").rightJustified(width, u'0');
    q.finish();
    return number;
}


} // namespace qmx
