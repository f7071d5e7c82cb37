// Stock limits window (库存上下限设置, Tfrm_kcsx): goods level by level with their lower and
// upper stock limits in the chosen warehouse, or summed over all warehouses.
#pragma once
#include "framework/gridscreen.h"
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qmx {

class Tfrm_kcsx : public GridScreen {
    Q_OBJECT
public:
    explicit Tfrm_kcsx(QWidget* parent = nullptr);

    QComboBox* warehouseBox() const { return m_warehouse; }
    // 下限 / 上限 of the current row; "保存" writes them.
    QLineEdit* lowerEdit() const { return m_lower; }
    QLineEdit* upperEdit() const { return m_upper; }
    QPushButton* saveButton() const { return m_save; }
    QAction* backAction() const { return m_back; }
    const QString& shownCode() const { return m_code; }

public slots:
    void openRow(int row);
    void back();
    // Writes the limits of the current row in the chosen warehouse (needs the limits' modify
    // right; at level 1 the window only shows them).
    void saveLimits();

private:
    QComboBox* m_warehouse;
    QLineEdit* m_lower;
    QLineEdit* m_upper;
    QPushButton* m_save;
    QAction* m_back;
    QString m_code;
    QStringList m_stack;
};

} // namespace qmx
