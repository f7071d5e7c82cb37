// Sales and purchase journal records: fixed summaries and daily serial numbers.
#include "accounts/cw_jcjl.h"
#include "app/daysequence.h"
#include "app/kortool.h"
#include "platform/tdm.h"
#include "stock/doctype.h"

namespace qmx {

QMX_REGISTER_RECORD(TCW_JCJL)
QMX_REGISTER_RECORD(TCW_JCJL1)

namespace {
qint64 nextLsh(Tdm& db, const QString& table, const QString& dateColumn, const QDate& day) {
    // table and dateColumn are the records' own constants.
    return NextDaySequence(db, table.toLower(), day, DayBase(day, 5) + 1,
                           QStringLiteral("SELECT max(lsh) FROM %1 WHERE %2 = ?").arg(table, dateColumn),
                           {DateParam(day)});
}
} // namespace

void TCW_JCJL::CheckBeforeSave() {
    if (djlx.get() == docTypeCode(DocType::CustomerReceipt)) zysm = QStringLiteral("销售收款");
    if (lsh.get() == 0 && djrq.get().isValid()) lsh = nextLsh(db(), table(), QStringLiteral("djrq"), djrq.get());
}

void TCW_JCJL1::CheckBeforeSave() {
    if (djlx.get() == docTypeCode(DocType::SupplierPayment)) ZYSM = QStringLiteral("采购付款");
    if (lsh.get() == 0 && DJRQ.get().isValid()) lsh = nextLsh(db(), table(), QStringLiteral("DJRQ"), DJRQ.get());
}

} // namespace qmx
