// Report screen base (查询报表): filter fields, one query, a grid with footer sums, 查找/打印/
// 导出/关闭. The query reads the filters each time it runs.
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

protected:
    // Filter fields, laid out left to right in the order added. Enter in a text field searches.
    QLineEdit* addTextFilter(const QString& label, const QString& initial = QString());
    QDateEdit* addDateFilter(const QString& label, const QDate& initial);
    QComboBox* addChoiceFilter(const QString& label, const QStringList& items);
    QCheckBox* addCheckFilter(const QString& text, bool checked = false);

    // The statement with its values taken from the filters when it runs, e.g.
    //   setQuery("... WHERE djrq >= ? AND djrq <= ?", [=] { return QVariantList{DateParam(from->date()), DateParam(to->date())}; });
    // (setSource takes a core report function instead.)
    void setQuery(const QString& sql, std::function<QVariantList()> params);
    using GridScreen::setQuery;

private:
    QHBoxLayout* m_filters;
    QAction* m_actions[Close + 1] = {};
};

} // namespace qmx
