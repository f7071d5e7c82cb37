// Sales order query window (销售订单查询, Tfrm_xsddpb01).
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

// Order lines of a period by unit, goods, type, customer order number and state, with what was
// delivered and returned; each row opens its order in the window of its type. The pop-up menu
// exports, copies the row into the filters, shows the distribution tables and repairs every
// order's counters (修复, the order list's modify level).
class Tfrm_xsddpb01 : public ReportScreen {
    Q_OBJECT
public:
    // salesOnly: the type is fixed to "销售订单" (as the menu opens it).
    explicit Tfrm_xsddpb01(QWidget* parent = nullptr, bool salesOnly = true);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QLineEdit* unitBox() const { return m_unit; }
    QLineEdit* goodsBox() const { return m_goods; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* orderNoBox() const { return m_orderNo; }
    QComboBox* stateBox() const { return m_state; }
    QAction* openAction() const { return m_open; }
    // The pop-up menu's command of that text, or null.
    QAction* popupAction(const QString& text) const;

public slots:
    // "调阅单据": the current row's order, modally; nothing on an empty list.
    void openOrder();
    // "复制到查询栏": the row's unit name, goods name and customer order number into the filters.
    void copyToFilters();
    // "按物品分布表" (goods across, units down) and "按客户分布表" (units across, goods down).
    void goodsDistribution();
    void unitDistribution();
    // "修复": every order line and order recounted under the wait window; says what changed.
    void repair();

protected:
    // Closing keeps the grid's layout for the operator.
    void done(int result) override;

private:
    void distribution(bool goodsAcross);

    QDateEdit *m_from, *m_to;
    QLineEdit *m_unit, *m_goods, *m_orderNo;
    QComboBox *m_type, *m_state;
    QAction* m_open;
};

} // namespace qmx
