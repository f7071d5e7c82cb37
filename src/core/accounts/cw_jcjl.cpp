// Sales and purchase journal records: fixed summaries and daily serial numbers.
#include "accounts/cw_jcjl.h"
#include "app/daysequence.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "stock/doctype.h"
#include <map>

namespace qmx {

// Gives journal rows their daily serial numbers, either one at a time as a record is saved or in
// blocks for a batch. Both paths go through nextLsh and number only rows that have a valid date
// and an lsh of 0. The batch path draws one block per date and then hands all rows to a single
// save.
QMX_REGISTER_RECORD(TCW_JCJL)
QMX_REGISTER_RECORD(TCW_JCJL1)

namespace {
// Returns the first number of a run of count. The first of a day is DayBase plus 1, so 2025-06-01
// starts at 2025060100001.
qint64 nextLsh(Tdm& db, const QString& table, const QString& dateColumn, const QDate& day, int count = 1) {
    // table and dateColumn are the records' own constants.
    return NextDaySequence(db, table.toLower(), day, DayBase(day, 5) + 1,
                           QStringLiteral("SELECT max(lsh) FROM %1 WHERE %2 = ?").arg(table, dateColumn),
                           {DateParam(day)}, count);
}

// The rows' serial numbers drawn per date, as many as each date's rows without one need.
template <class Row, class Date>
void saveRows(const std::vector<std::unique_ptr<Row>>& rows, Date Row::*date, const char* dateColumn) {
    // The database and table are taken from the first row, so all rows must share one database.
    if (rows.empty()) return;
    Tdm& db = rows.front()->database();
    std::map<QDate, std::vector<Row*>> unnumbered;
    for (const auto& r : rows)
        if (r->lsh.get() == 0 && ((*r).*date).get().isValid()) unnumbered[((*r).*date).get()].push_back(r.get());
    for (auto& [day, dayRows] : unnumbered) {
        qint64 next = nextLsh(db, rows.front()->table(), QString::fromLatin1(dateColumn), day, int(dayRows.size()));
        // Three rows given 2025060100008 take the numbers ending in 08, 09 and 10, in the order
        // they were passed.
        for (Row* r : dayRows) r->lsh = next++;
    }
    std::vector<Tbase*> all;
    for (const auto& r : rows) all.push_back(r.get());
    Tbase::SaveNewRows(all);
}
} // namespace

void SaveJournalRows(const std::vector<std::unique_ptr<TCW_JCJL>>& rows) { saveRows(rows, &TCW_JCJL::djrq, "djrq"); }
void SaveJournalRows(const std::vector<std::unique_ptr<TCW_JCJL1>>& rows) { saveRows(rows, &TCW_JCJL1::DJRQ, "DJRQ"); }

void TCW_JCJL::CheckBeforeSave() {
    // Replaces whatever summary the caller had set.
    if (djlx.get() == docTypeCode(DocType::CustomerReceipt)) zysm = QStringLiteral("销售收款");
    if (lsh.get() == 0 && djrq.get().isValid()) lsh = nextLsh(db(), table(), QStringLiteral("djrq"), djrq.get());
}

void TCW_JCJL1::CheckBeforeSave() {
    if (djlx.get() == docTypeCode(DocType::SupplierPayment)) ZYSM = QStringLiteral("采购付款");
    if (lsh.get() == 0 && DJRQ.get().isValid()) lsh = nextLsh(db(), table(), QStringLiteral("DJRQ"), DJRQ.get());
}

} // namespace qmx
