// Stocktake window (盘点档案, Tfrm_pd): stocktake dates and goods categories beside the rows of
// the chosen date; generate, count, delete, and adjust the stock of one warehouse.
#pragma once
#include "framework/gridscreen.h"
#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qmx {

// Rights: the stocktake level (pdck/pdxg) 0 is refused by the opener; at level 1 the rows are
// shown and every change stops with "无此权限".
class Tfrm_pd : public GridScreen {
    Q_OBJECT
public:
    enum Tool { Generate, Delete, Adjust, Close };

    explicit Tfrm_pd(QWidget* parent = nullptr);

    QAction* tool(Tool t) const { return m_tools[t]; }
    QDateEdit* dateEdit() const { return m_dateEdit; }
    QComboBox* warehouseBox() const { return m_warehouse; }
    QListWidget* dateList() const { return m_dates; }
    QTreeWidget* tree() const { return m_tree; }
    // 盘点数量 of the current row: Enter writes it.
    QLineEdit* countEdit() const { return m_count; }
    QLabel* pathLabel() const { return m_path; }
    // The stocktake whose rows are shown; invalid when none.
    QDate shownDate() const { return m_shown; }

public slots:
    void generate();
    void deleteStocktake();
    void adjust();
    void enterCount();
    // Shows the rows of a listed stocktake date; false when it is not listed.
    bool selectDate(const QDate& date);
    void showNode(QTreeWidgetItem* node);

private:
    bool mayModify();
    void loadDates();

    QAction* m_tools[Close + 1] = {};
    QDateEdit* m_dateEdit;
    QComboBox* m_warehouse;
    QListWidget* m_dates;
    QTreeWidget* m_tree;
    QLineEdit* m_count;
    QLabel* m_path;
    QDate m_shown;
    QString m_code; // category whose goods are shown; empty: all
    int m_level = 0;
};

} // namespace qmx
