// Sales order reports: ordered against issued quantities per customer and goods (客户销售订单汇总表,
// Tfrm_xsddkhzb) and per goods and customer (销售订单汇总表, Tfrm_xsddhzb), with their totals.
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_xsddkhzb : public OrderSummaryScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsddkhzb(QWidget* parent = nullptr);
};

class Tfrm_xsddhzb : public OrderSummaryScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsddhzb(QWidget* parent = nullptr);
};

} // namespace qmx
