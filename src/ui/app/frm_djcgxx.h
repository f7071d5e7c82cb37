// Business drafts window (业务草稿, Tfrm_djcgxx): the documents not yet audited.
#pragma once
#include "app/overviewscreen.h"

namespace qmx {

// Unaudited documents of every family by date; each is edited in its own window, audited or
// deleted through its own flow at its type's modify level (deleting also at the history's).
class Tfrm_djcgxx : public OverviewScreen {
    Q_OBJECT
public:
    explicit Tfrm_djcgxx(QWidget* parent = nullptr);

public slots:
    // "编辑.&E" (and a double click): the current document, editable; then the list is read
    // again and stays on it.
    void edit();
    // "删除": asks, deletes, "删除成功!!!".
    void remove();
    // "审核": "处理成功".
    void audit();
};

} // namespace qmx
