// Document number drawing.
#include "app/numbering.h"
#include "app/kortool.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include <QSqlRecord>

namespace qmx {

namespace {
// Draws document numbers from a counter row per series. One UPDATE compares the stored day with
// the given one and either adds 1 or restarts at 1: with width 4, 202405010009 becomes
// 202405010010, and the next day 202405020001. When no row matches, the caller creates it and
// draws again.
bool drawOnce(Tdm& db, int width, const QString& key, const QString& day, QString* number) {
    const Dialect& d = db.dialect();
    const QString sql =
        QStringLiteral("UPDATE xt_js SET js_hm = CASE WHEN substr(js_hm, 1, 8) = CAST(? AS VARCHAR(8)) "
                       "THEN CAST(? AS VARCHAR(8)) || %1 ELSE CAST(? AS VARCHAR(8)) || %2 END "
                       "WHERE js_tb = CAST(? AS VARCHAR(20)) RETURNING js_zy, js_hm")
            .arg(d.zeroPad(QStringLiteral("(CAST(substr(js_hm, 9) AS INTEGER) + 1)"), width),
                 d.zeroPad(QStringLiteral("1"), width));
    QSqlQuery q = db.query(sql, {day, day, day, key});
    bool found = q.next();
    if (found) *number = q.value(0).toString() + q.value(1).toString();
    q.finish();
    return found;
}
} // namespace

QString NextNumber(Tdm& db, int width, const QString& seriesKey, const QDate& serverDate) {
    // Trimmed and lowercased so that every spelling of a key shares one counter.
    const QString key = seriesKey.trimmed().toLower();
    if (key.isEmpty()) throw Error(QStringLiteral("单据编号类别不能为空"));
    const QString day = DateCode(serverDate);
    QString number;
    if (drawOnce(db, width, key, day, &number)) return number;
    // Unknown series: start it with an empty prefix so later draws keep counting.
    db.exec(QStringLiteral("INSERT INTO xt_js (js_tb, js_zy) VALUES (?, '') ON CONFLICT (js_tb) DO NOTHING"), {key});
    // Works whether the row came from this INSERT or from another workstation that was faster.
    if (drawOnce(db, width, key, day, &number)) return number;
    throw Error(QStringLiteral("无法生成单据编号: %1").arg(seriesKey));
}


} // namespace qmx
