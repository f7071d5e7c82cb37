// Day-end date dialog (日结): the date to close, preset to the server's date.
#pragma once
#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

namespace qmx {

class Tfrm_rzdj : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_rzdj(QWidget* parent = nullptr);

    QDate date() const;
    QDateEdit* dateEdit() const { return m_date; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QDateEdit* m_date;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace qmx
