// Warehouses (仓库资料): the list Tfrm_ckinfo and its editor Tfrm_ckdj ("仓库资料登记").
#pragma once
#include "masterdata/jc_ckinfo.h"
#include "masterdata/refscreen.h"

namespace qmx {

// Editor of one warehouse: ID (shown), number, name, remark, counted-warehouse flag.
class Tfrm_ckdj : public RecordEditor<TJC_CKINFO> {
    Q_OBJECT
public:
    // key: the warehouse's ID; invalid for a new one.
    Tfrm_ckdj(const QVariant& key, QWidget* parent = nullptr);
};

// Modal list "仓库资料". Who may open it (warehouse level above 0) is checked by the opener;
// below level 2 the editor's "保存" is disabled and "删除" is refused with "无权限".
class Tfrm_ckinfo : public RefListScreen {
    Q_OBJECT
public:
    explicit Tfrm_ckinfo(QWidget* parent = nullptr);

    bool canModify() const { return m_level >= 2; }
    void deleteRecord() override;

    // For windows that pick a warehouse from this list: adds "选择" (Ctrl+Enter), which closes
    // the list with OK when it is not empty; the current row is the choice.
    void enableChoose();
    void choose();
    int chosenId() const;

private:
    int m_level;
};

} // namespace qmx
