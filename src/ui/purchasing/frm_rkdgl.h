// Purchase receipt window (采购入库单, Tfrm_rkdgl) and purchase return window (采购退货单, Tfrm_cgthdgl).
#pragma once
#include "stock/stockwindow.h"

namespace qmx {

// What receipts and returns share: the supplier, the header, the lines with price, tax and price
// without tax, prices proposed from the goods' purchase price (or the supplier's last price).
class PurchaseScreen : public StockScreen {
    Q_OBJECT
protected:
    PurchaseScreen(const DocumentDecl& decl, QWidget* parent);
    void takeGoods(LineRow& row, const TJC_WPINFO& goods) override;
    Decimal goodsPrice(const LineRow& row, const TJC_WPINFO& goods) override;
    // The lines' columns: goods, quantity and price (captioned), tax, amount; the receipt also
    // shows stock and the order number.
    static QList<LineColumn> purchaseColumns(const char* quantity, const char* price, bool withStockAndOrder);
    // Refused without a supplier; goods enter at the price without tax.
    int saveBuffer(bool post) override;
};

// Goods bought coming in: lines typed or taken from the supplier's open purchase orders
// ("订单选择"; the first line picked fixes the supplier), money paid at the counter from an
// account, the supplier's balance ("欠款"). Posting raises stock and what is owed to him.
class Tfrm_rkdgl : public PurchaseScreen {
    Q_OBJECT
public:
    explicit Tfrm_rkdgl(QWidget* parent = nullptr);

    // "订单选择": the open order lines of the supplier (of every supplier while none is chosen).
    void pickOrders();
    // Appends the receipt lines made from these order lines; a receipt without a supplier takes
    // the lines' supplier.
    void addOrderLines(const QList<int>& orderLines);
    QPushButton* pickOrdersButton() const { return m_pickOrders; }
    QPushButton* paymentButton() const { return m_payment; }
    QPushButton* insertLineButton() const { return m_insertLine; }

protected:
    void unitChosen(int unit) override;

private:
    QPushButton *m_pickOrders, *m_payment, *m_insertLine;
};

// Goods sent back to a supplier: no order link, no money at the counter; each line leaves at
// the moving-average cost.
class Tfrm_cgthdgl : public PurchaseScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgthdgl(QWidget* parent = nullptr);
};

} // namespace qmx
