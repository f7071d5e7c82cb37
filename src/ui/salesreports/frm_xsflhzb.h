// Sales per material category (物料分类汇总表, Tfrm_xsflhzb): net audited sales of a period per
// category (wp_wllb) for one customer or all.
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_xsflhzb : public TradeReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsflhzb(QWidget* parent = nullptr);
};

} // namespace qmx
