// Year-end window (年结处理): the account set's name and the archive database's name.
#pragma once
#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;

namespace qmx {

// "确定" makes the archive (a verified, read-only copy registered in KMCWZT) and closes; a bad
// or taken name keeps the window open for another one.
class Tfrm_njpro : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_njpro(QWidget* parent = nullptr);

public slots:
    void Confirm();

private:
    QLineEdit* m_fullname = nullptr;
    QLineEdit* m_dbname = nullptr;
    QLabel* m_source = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace qmx
