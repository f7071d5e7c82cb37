// Discount band records.
#include "sales/jc_jezkl.h"
#include "platform/tdm.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_JEZKL)
QMX_REGISTER_RECORD(TJC_YCZKL)

void TJC_JEZKL::CheckBeforeSave() {
    if (jsje.get() < ksje.get()) Fail(band_text::lowerAboveUpper);
    // (a, b] and (c, d] share amounts exactly when a < d and c < b; the row's own stored band
    // is left out so that a band may be narrowed or widened in place.
    const int own = state() == Loaded ? ID.get() : 0;
    if (countWhere(QStringLiteral("JC_JEZKL"),
                   QStringLiteral("ksje < CAST(? AS NUMERIC) AND CAST(? AS NUMERIC) < jsje AND ID <> ?"),
                   {jsje.toSql(), ksje.toSql(), own}) > 0)
        Fail(band_text::overlaps);
}

ListQuery amountBandsQuery() { return {QStringLiteral("SELECT * FROM JC_JEZKL ORDER BY ID"), {}}; }
ListQuery prepaymentBandsQuery() { return {QStringLiteral("SELECT * FROM JC_YCZKL ORDER BY ID"), {}}; }

} // namespace qmx
