// Receipt-issue-balance report (收发存报表, Tfrm_scfp): per goods the opening stock, receipts,
// issues and closing stock of a period, with quantities and cost values, beside the category tree.
#pragma once
#include "framework/reportscreen.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qmx {

class Tfrm_scfp : public ReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_scfp(QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QComboBox* warehouseBox() const { return m_warehouse; }
    // Category whose goods are shown; empty: all goods.
    const QString& category() const { return m_category; }
    // The filters and the category chosen ("物品类别：name").
    QStringList filterTexts() const override;

public slots:
    // The root lists every goods item, another node the goods directly under it.
    void showNode(QTreeWidgetItem* node);

private:

    QTreeWidget* m_tree;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_warehouse;
    QString m_category;
    QString m_categoryName;
};

} // namespace qmx
