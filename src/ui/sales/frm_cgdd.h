// Purchase order window (采购订单, Tfrm_cgdd).
#pragma once
#include "sales/orderscreen.h"

namespace qmx {

// The buyer orders goods from a supplier: lines priced from the supplier's price list (else the
// last receipt's price), a visible warehouse kept from order to order; saved, audited, printed,
// and turned into a purchase receipt when the goods arrive.
class Tfrm_cgdd : public OrderScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgdd(QWidget* parent = nullptr);

protected:
    // Goods need the supplier first: "请选择好单位" for a typed or dropped-down goods item,
    // "请选择单位" before the picker.
    bool goodsAllowed(GoodsEntry how) override;
};

} // namespace qmx
