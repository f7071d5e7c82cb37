// Common shape of the small reference-table lists: "新增.&A", "编辑.&E", "删除", "返回", deletes
// through the masterdata functions. Their editors are RecordEditors (framework/editordialog.h).
#pragma once
#include "framework/editordialog.h"
#include "framework/listscreen.h"
#include "platform/errors.h"
#include <functional>

namespace qmx {

class RefListScreen : public ListScreen {
    Q_OBJECT
public:
    RefListScreen(const QString& screenName, const QString& caption, QWidget* parent = nullptr);

protected:
    // Deletes by key through a masterdata function (it joins the list's transaction).
    void setDeleteFunction(std::function<bool(Tdm&, int)> remove, const QString& question);
};

} // namespace qmx
