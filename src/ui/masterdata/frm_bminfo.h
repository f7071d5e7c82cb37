// Departments (部门资料): the list Tfrm_bminfo and its editor Tfrm_bmzldj ("部门资料登记").
#pragma once
#include "masterdata/jc_bminfo.h"
#include "masterdata/refscreen.h"

namespace qmx {

// Editor of one department: number and name.
class Tfrm_bmzldj : public RecordEditor<TJC_BMINFO> {
    Q_OBJECT
public:
    Tfrm_bmzldj(const QVariant& key, QWidget* parent = nullptr);
};

// Modal list "部门资料". Who may open it (department level above 0) is checked by the opener;
// below level 2 it is read-only. A department a stock document names cannot be deleted.
class Tfrm_bminfo : public RefListScreen {
    Q_OBJECT
public:
    explicit Tfrm_bminfo(QWidget* parent = nullptr);
};

} // namespace qmx
