// Department record: named, numbered once, and kept while a stock document names it.
#include "masterdata/jc_bminfo.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_BMINFO)

void TJC_BMINFO::CheckBeforeSave() {
    // Lists and pickers show departments by name; a blank one cannot be told apart.
    if (mc.get().trimmed().isEmpty()) Fail(QStringLiteral("部门名称不能为空"));
}

void TJC_BMINFO::CheckAfterSave() {
    // Counted after the write, so the row just saved is one of them.
    if (countWhere(QStringLiteral("JC_BMINFO"), QStringLiteral("bh = ?"), {bh.get()}) > 1)
        Fail(duplicateNumberText());
}

void TJC_BMINFO::CheckBeforeDelete() {
    RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("bmid = ?"), {ID.get()},
                  QStringLiteral("在出入库单中已经有发生了，故不能删除"));
}

} // namespace qmx
