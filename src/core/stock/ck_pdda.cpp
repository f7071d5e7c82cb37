// Stocktake row record.
#include "stock/ck_pdda.h"

namespace qmx {

QMX_REGISTER_RECORD(TCK_PDDA)

} // namespace qmx
