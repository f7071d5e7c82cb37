// Overdue purchase order lines (采购未到货汇总表, Tfrm_cgddwrk): lines due by a date and not fully
// received on audited receipts (returns counted), of orders not force-completed.
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_cgddwrk : public OpenOrderLinesScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgddwrk(QWidget* parent = nullptr);
};

} // namespace qmx
