// Opening stock list (初始库存数量, Tfrm_kccs): goods level by level with their opening quantity,
// cost and amount; a double click on a goods item enters its opening stock in the chosen
// warehouse.
#pragma once
#include "framework/gridscreen.h"
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace qmx {

class Tfrm_kccs : public GridScreen {
    Q_OBJECT
public:
    explicit Tfrm_kccs(QWidget* parent = nullptr);

    QComboBox* warehouseBox() const { return m_warehouse; }
    QLineEdit* keywordEdit() const { return m_keyword; }
    QAction* backAction() const { return m_back; }
    // Code of the level shown ("00000": the top level).
    const QString& shownCode() const { return m_code; }

public slots:
    // A category row lists its goods; a goods row opens the entry dialog when a warehouse is
    // chosen and the operator holds the opening stock's modify right (level 1 only looks).
    void openRow(int row);
    // "返回": one level up; at the top level the window closes.
    void back();
    void find();

private:
    QComboBox* m_warehouse;
    QLineEdit* m_keyword;
    QAction* m_back;
    QString m_code;
    QStringList m_stack; // the levels above the shown one
    QString m_find;      // keyword of the last "查找"
};

} // namespace qmx
