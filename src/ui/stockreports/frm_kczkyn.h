// Projected stock window (虚拟库存状况, Tfrm_kczkyn): stock including drafts, open order
// quantities, material requirements and the projected stock of the goods of one level.
#pragma once
#include "stockreports/stockstatusscreen.h"

namespace qmx {

class Tfrm_kczkyn : public StockStatusScreen {
    Q_OBJECT
public:
    explicit Tfrm_kczkyn(QWidget* parent = nullptr);
};

} // namespace qmx
