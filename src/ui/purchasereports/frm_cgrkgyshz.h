// Purchase receipts against returns (采购进货单客户汇总表, Tfrm_cgrkgyshz): audited receipts,
// returns and their difference of a period per goods and supplier, each goods closed by its
// "合计" row.
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_cgrkgyshz : public TradeReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgrkgyshz(QWidget* parent = nullptr);
};

} // namespace qmx
