// Purchase requirement record registration.
#include "sales/cg_cgjlmxb.h"

namespace qmx {
QMX_REGISTER_RECORD(Tcg_cgjlmxb)
}
