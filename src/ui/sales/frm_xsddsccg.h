// Sales order summary window (销售订单汇总处理, Tfrm_xsddsccg).
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

// The due sales lines of a delivery-date range, not yet summarised (ticked) or summarised;
// "生成采购汇总表" turns the pending ones into a numbered purchase summary, "取消生成采购汇总表"
// opens 取消结算. Both change order lines whose marks block un-audits, so both need the order
// list's modify level.
class Tfrm_xsddsccg : public ReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_xsddsccg(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QCheckBox* pendingBox() const { return m_pending; }
    QAction* makeAction() const { return m_make; }
    QAction* cancelAction() const { return m_cancel; }

public slots:
    void makeSummary();
    void cancelSummary();

private:
    QDateEdit *m_from, *m_to;
    QCheckBox* m_pending;
    QAction *m_make, *m_cancel;
};

} // namespace qmx
