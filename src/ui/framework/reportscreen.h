// Report screen base (查询报表): filter fields, one query, a grid with footer sums, 查找/打印/
// 导出/关闭. The query is built from the filters by a core function each time it runs, under
// the wait window ("正在统计").
#pragma once
#include "framework/gridscreen.h"
#include <QAction>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;

namespace qmx {

class ReportScreen : public GridScreen {
    Q_OBJECT
public:
    enum Action { Search, Print, Export, Close };

    ReportScreen(const QString& screenName, const QString& caption, QWidget* parent = nullptr);

    QAction* action(Action a) const { return m_actions[a]; }
    // "查找": runs the query with the current filter values (same as refresh()).
    void search() { refresh(); }
    // What the rows cover, for the heading of a print and the first rows of an export: each
    // filter as its label and current value ("开始日期：2024-01-01", "至 2024-01-31", "仓库名称：
    // 主仓"), a ticked check box as its text; empty text filters are left out. Screens whose
    // rows also follow something outside the filter row (a goods item, a category) add it.
    virtual QStringList filterTexts() const;

protected:
    // Filter fields, laid out left to right in the order added. Enter in a text field searches.
    QLineEdit* addTextFilter(const QString& label, const QString& initial = QString());
    QDateEdit* addDateFilter(const QString& label, const QDate& initial);
    QComboBox* addChoiceFilter(const QString& label, const QStringList& items);
    QCheckBox* addCheckFilter(const QString& text, bool checked = false);
    // Any other filter widget (a text box with its picker button); its value is read from the
    // first line edit, date edit, combo box or check box it is or holds.
    QWidget* addFilter(const QString& label, QWidget* w);

    // The statement, built by a core function from the filter values when it runs, e.g.
    //   setQuery([=] { return salesSummaryQuery(from->date(), to->date(), name->text()); });
    // (setSource takes a core report function that runs its own query.)
    using GridScreen::setQuery;

private:
    QHBoxLayout* m_filters;
    QList<std::pair<QString, QWidget*>> m_filterFields;
    QAction* m_actions[Close + 1] = {};
};

} // namespace qmx
