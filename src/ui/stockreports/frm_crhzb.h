// Other receipts and issues by unit (出入汇总表, Tfrm_crhzb): audited other receipts and issues
// of a period per business unit, with "明细账" opening the unit's goods.
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

class Tfrm_crhzb : public ReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_crhzb(QWidget* parent = nullptr);

    QLineEdit* unitBox() const { return m_unit; }
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QAction* detailAction() const { return m_detail; }

public slots:
    // "明细账": the current unit's goods for the same dates.
    void openDetail();

private:
    QLineEdit* m_unit;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QAction* m_detail;
};

// Other receipts and issues of one unit per goods (其他出入库明细账, Tfrm_qthzb).
class Tfrm_qthzb : public ReportScreen {
    Q_OBJECT
public:
    Tfrm_qthzb(int unit, const QDate& from, const QDate& to, QWidget* parent = nullptr);

private:
    int m_unit;
    QDate m_from, m_to;
};

} // namespace qmx
