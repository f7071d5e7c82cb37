// Day-end closing record: year and month derived from the date, one row per date.
#include "stock/jz_rjz.h"
#include "app/kortool.h"
#include "platform/tdm.h"

namespace qmx {

QMX_REGISTER_RECORD(TJZ_RJZ)

TJZ_RJZ::TJZ_RJZ(Tdm& db) : Tbase(db, "JZ_RJZ", "ID", KeyKind::Counted) {
    declareUnique("ux_jz_rjz_djrq", {"djrq"}, alreadyClosedText());
}

void TJZ_RJZ::LockDay(Tdm& db, const QDate& date) {
    if (!IsEmptyDate(date)) db.lockName(QStringLiteral("day ") + date.toString(Qt::ISODate));
}

void TJZ_RJZ::CheckBeforeSave() {
    yf = djrq.get().year();
    mf = djrq.get().month();
}

} // namespace qmx
