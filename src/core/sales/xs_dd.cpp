// Order records.
#include "sales/xs_dd.h"

namespace qmx {

QMX_REGISTER_RECORD(TXS_DD)
QMX_REGISTER_RECORD(TXS_DDSUB)

} // namespace qmx
