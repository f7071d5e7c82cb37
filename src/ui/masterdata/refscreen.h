// Common shape of the small reference-table windows: a list with "新增.&A", "编辑.&E", "删除",
// "返回" whose saves and deletes go through the masterdata functions, and editors that hand
// their values to those functions.
#pragma once
#include "framework/editordialog.h"
#include "framework/listscreen.h"
#include "platform/errors.h"
#include "platform/listquery.h"
#include <functional>

namespace qmx {

class RefListScreen : public ListScreen {
    Q_OBJECT
public:
    RefListScreen(const QString& screenName, const QString& caption, QWidget* parent = nullptr);

protected:
    void setListQuery(const ListQuery& q) { setQuery(q.sql, q.params); }
    // Deletes by key through a masterdata function (it joins the list's transaction).
    void setDeleteFunction(std::function<bool(Tdm&, int)> remove, const QString& question);
};

// Editor whose "保存" passes the typed values to an add or edit function.
class RefEditor : public EditorDialog {
    Q_OBJECT
public:
    RefEditor(const QVariant& key, const QString& caption, QWidget* parent = nullptr);

protected:
    // A line field bound to a column, at most maxLength characters (0: no limit).
    QLineEdit* addText(const QString& column, const QString& label, int maxLength = 0);
    // The stored row was not found (another workstation removed it).
    [[noreturn]] static void rowGone();
    // New row: the key add() returns; stored row: edit() must find it.
    void store(const std::function<int()>& add, const std::function<bool(int)>& edit);
};

} // namespace qmx
