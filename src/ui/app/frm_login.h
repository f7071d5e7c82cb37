// Login window (用户登陆窗口): operator name, password and the Chinese-calendar date line.
#pragma once
#include <QDate>
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qmx {

// Borderless modal window shown before the main window. Ends with OK once an operator has
// logged in; g_czy is that operator then. "关闭(&X)" (or Esc) ends it without OK.
class Tfrm_login : public QDialog {
    Q_OBJECT
public:
    // `today` is the day the date line shows (the workstation's date when not given).
    explicit Tfrm_login(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

public slots:
    // "登录(&L)": checks the typed name and password; on success installs g_czy and accepts,
    // otherwise shows why and stays open.
    void LoginClick();
    // "年结账套(&Y)": chooses a registered archive and starts the program on it, read-only; this
    // login ends.
    void OpenArchive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_dateLine = nullptr;
    QPushButton* m_login = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_archive = nullptr;
};

} // namespace qmx
