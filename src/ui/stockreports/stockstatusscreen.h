// The stock status screens' common part (库存状况): a warehouse box, a find box, the goods list
// of one level of the goods tree with drill-down into categories, "返回" one level up, and
// "明细账" opening the stock ledger of the current goods.
#pragma once
#include "framework/reportscreen.h"
#include "stock/stockreports.h"
#include <QStringList>

namespace qmx {

class StockStatusScreen : public ReportScreen {
    Q_OBJECT
public:
    QComboBox* warehouseBox() const { return m_warehouse; }
    QLineEdit* findBox() const { return m_find; }
    QAction* backAction() const { return m_back; }
    QAction* ledgerAction() const { return m_ledger; }
    // Code of the level shown ("00000": the top level).
    QString level() const { return m_levels.isEmpty() ? QStringLiteral("00000") : m_levels.last(); }
    bool flat() const { return m_flat; }

public slots:
    // Double click: a category with rows under it opens its level.
    void openRow(int row);
    // "返回": the flat list goes back to the tree list, a level goes one up, the top closes.
    void back();
    // "明细账": the ledger of the current goods, for the warehouse and the current month.
    void openLedger();

protected:
    StockStatusScreen(const QString& screenName, QWidget* parent);
    // The filter values of the screen.
    StockStatusFilter filter() const;
    // The batch split of the screen (the stock status has one).
    virtual bool byBatch() const { return false; }
    void setFlat(bool on);

private:
    QComboBox* m_warehouse;
    QLineEdit* m_find;
    QAction* m_back;
    QAction* m_ledger;
    QStringList m_levels;
    bool m_flat = false;
};

} // namespace qmx
