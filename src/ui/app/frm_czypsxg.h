// Password change window (操作员密码更改) of the logged-in operator.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qmx {

// Modal window for g_czy: its name and password. Any operator may open it.
class Tfrm_czypsxg : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_czypsxg(QWidget* parent = nullptr);

public slots:
    // "保存.&S": checks the old password and the confirmation, then saves name and new password.
    // Nothing is shown when it is saved; the password fields are emptied for another change.
    void SaveClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace qmx
