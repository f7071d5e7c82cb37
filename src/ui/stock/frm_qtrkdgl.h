// Other receipt window (其他入库单, Tfrm_qtrkdgl).
#pragma once
#include "stock/stockwindow.h"

namespace qmx {

// Goods coming in for reasons other than purchase. Each line has its warehouse (the goods'
// default warehouse when none is chosen); quantity, price and amount keep amount = qty x price.
class Tfrm_qtrkdgl : public StockScreen {
    Q_OBJECT
public:
    explicit Tfrm_qtrkdgl(QWidget* parent = nullptr);

protected:
    void takeGoods(LineRow& row, const TJC_WPINFO& goods) override;
    void newDocumentDefaults(Tdbjl& doc) override;
};

} // namespace qmx
