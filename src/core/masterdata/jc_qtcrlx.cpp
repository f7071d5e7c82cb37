// In/out reason record: a reason needs a name.
#include "masterdata/jc_qtcrlx.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_QTCRLX)

void TJC_QTCRLX::CheckBeforeSave() {
    if (crlx.get().trimmed().isEmpty()) Fail(QStringLiteral("出入类型不能为空!!!"));
}

} // namespace qmx
