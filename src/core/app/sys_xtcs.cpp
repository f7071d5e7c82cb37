// System parameter record registration.
#include "app/sys_xtcs.h"

namespace qmx {
QMX_REGISTER_RECORD(TSYS_XTCS)
}
