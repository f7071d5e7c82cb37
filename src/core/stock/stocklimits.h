// Stock limits (库存上下限设置): lower and upper limit of a goods item in a warehouse.
#pragma once
#include "app/session.h"
#include "platform/decimal.h"
#include "platform/listquery.h"

namespace qmx {

// Writes the limits of a goods item in a warehouse: one upsert on the row of that key, so two
// workstations never make two rows. A lower limit above the upper one is refused with
// TJC_KCSX::rangeText(), negative limits, an unknown warehouse and a category too.
void SaveStockLimit(const Session& s, int warehouse, int goods, const Decimal& lower, const Decimal& upper);

// The goods rows directly under parentCode with the limits xx1, xx2 of the warehouse, or summed
// over all warehouses for 0.
ListQuery stockLimitsListQuery(const QString& parentCode, int warehouse);

} // namespace qmx
