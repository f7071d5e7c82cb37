// Unit goods price record: a row needs its goods.
#include "masterdata/jc_dwwp.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_DWWP)

void TJC_DWWP::CheckBeforeSave() {
    if (wpid.get() < 1) Fail(QStringLiteral("物品为空，估不能保存"));
}

} // namespace qmx
