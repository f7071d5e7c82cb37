// Stock ledger window (库存明细账, Tfrm_kczkmx): the audited movements of one goods item in a
// period with the running balance quantity and value, per warehouse and batch.
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

class Tfrm_kczkmx : public ReportScreen {
    Q_OBJECT
public:
    // warehouseName: a name of the warehouse box ("全部仓库": all).
    Tfrm_kczkmx(int goods, const QString& warehouseName, bool byBatch, const QString& batch, const QDate& from,
                const QDate& to, QWidget* parent = nullptr);

    int goods() const { return m_goods; }
    QComboBox* warehouseBox() const { return m_warehouse; }
    QCheckBox* batchBox() const { return m_batchBox; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QAction* showGoodsAction() const { return m_showGoods; }
    // The goods item ("物品：number name") before the filters.
    QStringList filterTexts() const override;

public slots:
    // Double click: the row's document, view only.
    void openDocument(int row);
    // "查看物品资料": the goods window, view only, when the ledger has rows.
    void showGoods();

private:
    int m_goods;
    QString m_batch;
    QComboBox* m_warehouse;
    QCheckBox* m_batchBox;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QAction* m_showGoods;
};

} // namespace qmx
