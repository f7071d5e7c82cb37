// Salesperson picker (人员供选): operators found by number or name.
#pragma once
#include "framework/pickerdialog.h"

namespace qmx {

class Tfrm_rysel : public PickerDialog {
    Q_OBJECT
public:
    explicit Tfrm_rysel(QWidget* parent = nullptr);

    // After "选中": the chosen operator's number (kh_no) and name (kh_xm).
    QString chosenNumber() const { return chosenKeys().value(0).toString(); }
    const QString& chosenName() const { return m_name; }

    void choose() override;

private:
    QString m_name;
};

} // namespace qmx
