// Department record: cannot be deleted once a stock document names it.
#include "masterdata/jc_bminfo.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_BMINFO)

void TJC_BMINFO::CheckBeforeDelete() {
    RaiseIfExists(QStringLiteral("dbjl"), QStringLiteral("bmid = ?"), {ID.get()},
                  QStringLiteral("在出入库单中已经有发生了，故不能删除"));
}

} // namespace qmx
