// Undelivered sales order lines (末发货销售商品汇总表, Tfrm_wxsfhd): lines due by a date and not
// fully issued on audited slips (returns counted), of orders not force-completed.
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_wxsfhd : public OpenOrderLinesScreen {
    Q_OBJECT
public:
    explicit Tfrm_wxsfhd(QWidget* parent = nullptr);
};

} // namespace qmx
