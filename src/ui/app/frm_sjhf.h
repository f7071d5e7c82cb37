// Restore window (数据恢复): a backup file restored into a new database, or over the live data.
#pragma once
#include <QDialog>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace qmx {

// "恢复为新数据库" is the default and leaves today's data alone; "替换当前数据" is offered to
// the administrator only and makes a verified safety backup first.
class Tfrm_sjhf : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_sjhf(QWidget* parent = nullptr);

public slots:
    void Browse();
    void Confirm();

private:
    void proposeTarget();

    QLineEdit* m_file = nullptr;
    QRadioButton* m_intoNew = nullptr;
    QRadioButton* m_replace = nullptr;
    QLineEdit* m_into = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_intoEdited = false;
};

} // namespace qmx
