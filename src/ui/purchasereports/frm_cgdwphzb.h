// Open purchase order quantities: per goods (采购订单商品汇总表, Tfrm_cgdwphzb) with "明细" per
// supplier of one goods (采购订单物品明细表, Tfrm_cgdwmx), and per supplier and goods (采购订单未到
// 供应商汇总, Tfrm_cgkhdhzb). Lines of force-completed orders and lines received in full (audited
// receipts less returns) are left out.
#pragma once
#include "salesreports/tradescreens.h"

namespace qmx {

class Tfrm_cgdwmx : public OrderSummaryScreen {
    Q_OBJECT
public:
    Tfrm_cgdwmx(int goods, const QString& goodsName, QWidget* parent = nullptr);
    QStringList filterTexts() const override;

private:
    QString m_goodsName;
};

class Tfrm_cgdwphzb : public OrderSummaryScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgdwphzb(QWidget* parent = nullptr);
    QAction* detailAction() const { return m_detail; }

public slots:
    // "明细": the current goods per supplier, in a tab of its own (modal outside the tabs).
    void openDetail();

private:
    QAction* m_detail;
};

class Tfrm_cgkhdhzb : public OrderSummaryScreen {
    Q_OBJECT
public:
    explicit Tfrm_cgkhdhzb(QWidget* parent = nullptr);
};

} // namespace qmx
