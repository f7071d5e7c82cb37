// Operator management window (业务员管理): the operators, their entry, rights and authorisations.
#pragma once
#include "framework/listscreen.h"

namespace qmx {

// Modal list of kh_yhyinfo. Only the administrator may open it; the caller checks that.
// The administrator's own row ("00") is neither edited nor deleted here.
class Tfrm_yhy : public ListScreen {
    Q_OBJECT
public:
    explicit Tfrm_yhy(QWidget* parent = nullptr);

    // "新增.&A": the entry window on new operators; afterwards the list is read again and
    // stands on its last row.
    void addRecord() override;
    // "编辑.&E": refused for the administrator ("管理员不能编辑!!!").
    void editRecord() override;
    // "删除.&D": "没有要删除的记录" on an empty list, refused for the administrator
    // ("管理员不能删除"), then asks "是否删除当前记录" and deletes.
    void deleteRecord() override;
    // "打印": the grid under the title "业务员打印".
    void printGrid() override;
    // "权限": the rights window of the current operator.
    void openRights();
    // "基本信息授权": the authorisation window of the current operator.
    void openGrants();

    QAction* rightsAction() const { return m_rights; }
    QAction* grantsAction() const { return m_grants; }

private:
    bool currentIsAdmin() const;

    QAction* m_rights = nullptr;
    QAction* m_grants = nullptr;
};

} // namespace qmx
