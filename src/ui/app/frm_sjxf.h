// Data check window (数据修复): the kept figures compared with their documents, and the repair.
#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qmx {

// "检查" lists every difference of the chosen classes (reading only); "修复" (administrator)
// backs the data up, verifies the copy, and rebuilds the chosen classes in one transaction.
class Tfrm_sjxf : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_sjxf(QWidget* parent = nullptr);

public slots:
    void Check();
    void Repair();

private:
    QStringList chosen() const;

    QListWidget* m_classes = nullptr;
    QTableWidget* m_list = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_repair = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace qmx
