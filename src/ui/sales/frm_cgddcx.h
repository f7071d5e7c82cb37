// Purchase order query window (采购订单查询, Tfrm_cgddcx).
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

// Order lines of a period by unit, goods, type and state; "调阅单据" (or a double click) opens
// the row's order in its window.
class Tfrm_cgddcx : public ReportScreen {
    Q_OBJECT
public:
    // purchaseOnly: the type is fixed to "采购订单" (as the navigation window opens it).
    explicit Tfrm_cgddcx(QWidget* parent = nullptr, bool purchaseOnly = true);

    QLineEdit* unitBox() const { return m_unit; }
    QLineEdit* goodsBox() const { return m_goods; }
    QComboBox* typeBox() const { return m_type; }
    QComboBox* stateBox() const { return m_state; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QAction* openAction() const { return m_open; }
    // "按客户分布" (a row per unit, a column per goods) and "按物料分布" (the other way round): the
    // ordered quantity of the listed lines in a distribution table.
    QAction* byUnitAction() const { return m_byUnit; }
    QAction* byGoodsAction() const { return m_byGoods; }

public slots:
    // "调阅单据": the current row's order, modally; nothing on an empty list.
    void openOrder();

private:
    QDateEdit *m_from, *m_to;
    QLineEdit *m_unit, *m_goods;
    QComboBox *m_type, *m_state;
    QAction* m_open;
    QAction* m_byUnit;
    QAction* m_byGoods;
};

} // namespace qmx
