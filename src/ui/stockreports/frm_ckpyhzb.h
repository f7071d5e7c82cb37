// Loss and overage summary (报损、报溢, Tfrm_ckpyhzb): audited loss and overage quantities of a
// period per goods.
#pragma once
#include "framework/reportscreen.h"

namespace qmx {

class Tfrm_ckpyhzb : public ReportScreen {
    Q_OBJECT
public:
    explicit Tfrm_ckpyhzb(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }
    QLineEdit* nameBox() const { return m_name; }

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    QLineEdit* m_name;
};

} // namespace qmx
