// Shortage list window (缺料表, Tfrm_qlb): the stock limits whose lower limit exceeds the planned
// stock, with the missing quantity, per warehouse.
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

class Tfrm_qlb : public ReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_qlb(QWidget* parent = nullptr);

    QComboBox* warehouseBox() const { return m_warehouse; }
    // "生成采购订单": a new purchase order in the chosen warehouse, a line per ticked row (供选)
    // ordering what is short, shown modally.
    QAction* purchaseOrderAction() const { return m_order; }
    void makePurchaseOrder();

public slots:
    // Double click: the goods window of the row; after a save the list is read again.
    void openGoods(int row);

private:
    QComboBox* m_warehouse;
    QAction* m_order;
};

} // namespace qmx
