// Stock limits record: the lower limit may not exceed the upper one.
#include "stock/jc_kcsx.h"

namespace qmx {

QMX_REGISTER_RECORD(TJC_KCSX)

void TJC_KCSX::CheckBeforeSave() {
    if (XX1.get() > XX2.get()) Fail(rangeText());
}

} // namespace qmx
