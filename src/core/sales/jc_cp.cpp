// Order template record: its unit and the delete check on its lines.
#include "sales/jc_cp.h"
#include "sales/ordertemplate.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_CP)

void TJC_CP::CheckBeforeSave() {
    if (dwid.get() < 1 || countWhere(QStringLiteral("JC_DWINFO"), QStringLiteral("ID = ?"), {dwid.get()}) == 0)
        Fail(ordertemplate_text::noUnit);
}

void TJC_CP::CheckBeforeDelete() {
    RaiseIfExists(QStringLiteral("JC_CPSUB"), QStringLiteral("FID = ?"), {ID.get()}, ordertemplate_text::hasLines);
}

} // namespace qmx
