// Warehouse record: unique warehouse number, no deletion once used by documents or orders.
#include "masterdata/jc_ckinfo.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_CKINFO)

void TJC_CKINFO::CheckAfterSave() {
    // Counted after the write, so the row just saved is one of them.
    if (countWhere(QStringLiteral("JC_CKINFO"), QStringLiteral("CK_NO = ?"), {CK_NO.get()}) > 1)
        Fail(duplicateNumberText());
}

void TJC_CKINFO::CheckBeforeDelete() {
    RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("ckid = ?"), {ID.get()},
                  QStringLiteral("已经在单子中发生，做不能删除"));
    RaiseIfExists(QStringLiteral("XS_DD"), QStringLiteral("CKID = ?"), {ID.get()},
                  QStringLiteral("已经在订单中发生了，故不能删除"));
}

} // namespace qmx
