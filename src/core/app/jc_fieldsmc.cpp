// Grid column settings record registration.
#include "app/jc_fieldsmc.h"

namespace qmx {
QMX_REGISTER_RECORD(TJC_FIELDSMC)
}
