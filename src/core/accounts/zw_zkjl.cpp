// Account ledger record: daily ordering numbers.
#include "accounts/zw_zkjl.h"
#include "app/daysequence.h"
#include "app/kortool.h"
#include "platform/tdm.h"

namespace qmx {

QMX_REGISTER_RECORD(TZW_ZKJL)

namespace {
qint64 nextXh(Tdm& db, const QDate& day) {
    // DayBase plus 1 is the day's first number, 20251231000001 for 31 December 2025; the query
    // finds the highest one stored.
    return NextDaySequence(db, QStringLiteral("zw_zkjl"), day, DayBase(day, 6) + 1,
                           QStringLiteral("SELECT max(xh) FROM ZW_ZKJL WHERE djrq = ?"), {DateParam(day)});
}
} // namespace

void TZW_ZKJL::CheckBeforeSave() {
    // An entry without a valid date stays unnumbered.
    if (xh.get() == 0 && djrq.get().isValid()) xh = nextXh(db(), djrq.get());
}

void TZW_ZKJL::CheckAfterSave() {
    // Searches the whole ledger, in writing order, not just the saved entry.
    QSqlQuery q = db().query(QStringLiteral("SELECT autoid, djrq FROM ZW_ZKJL WHERE coalesce(xh, 0) = 0 AND djrq IS NOT NULL "
                                            "ORDER BY autoid"));
    QList<QPair<int, QDate>> open;
    while (q.next()) open.append({q.value(0).toInt(), detail::dateFromDb(q.value(1))});
    // The rows are collected and the cursor closed before the loop queries and updates the same
    // table.
    q.finish();
    for (const auto& [key, day] : open)
        db().exec(QStringLiteral("UPDATE ZW_ZKJL SET xh = ? WHERE autoid = ?"), {nextXh(db(), day), key});
}

} // namespace qmx
