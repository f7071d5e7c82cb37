// Sales return window (销售退货单, Tfrm_xsthdgl).
#pragma once
#include "stock/stockwindow.h"

namespace qmx {

// Goods a customer brings back: lines typed or taken from what his sales orders delivered and
// he has not returned yet ("选单"), a price from his sales history, the refund paid from an
// account and a discount, both posted. Posting raises stock and lowers his receivable.
class Tfrm_xsthdgl : public StockScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsthdgl(QWidget* parent = nullptr);

    // "选单": the customer's delivered order lines not all returned and not on the return yet.
    void pickOrders();
    QPushButton* pickOrdersButton() const { return m_pickOrders; }

protected:
    // A new return is in the base currency until an order's is taken.
    void newDocumentDefaults(Tdbjl& h) override;
    void takeGoods(LineRow& row, const TJC_WPINFO& goods) override;
    Decimal goodsPrice(const LineRow& row, const TJC_WPINFO& goods) override;

private:
    QPushButton* m_pickOrders;
};

} // namespace qmx
