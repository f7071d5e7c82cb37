/*
 * Hands the non-blank rows to a save callback one at a time and collects the refusals, so that one
 * refused row does not stop the rest.
 */
#include "io/rowimport.h"
#include "platform/errors.h"

namespace qmx {

QList<RowFailure> importEachRow(const QList<QStringList>& rows, const std::function<void(const QStringList&)>& save) {
    QList<RowFailure> failures;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        bool blank = true;
        for (const QString& cell : r) blank = blank && cell.trimmed().isEmpty();
        if (blank) continue;
        try {
            save(r);
        } catch (const Error& e) {
            // The index counts skipped blank rows too, so it still points into the caller's list.
            failures.append({i, e.message()});
        }
    }
    return failures;
}

} // namespace qmx
