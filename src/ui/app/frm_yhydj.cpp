// Operator entry window (业务员登记).
#include "app/frm_yhydj.h"
#include "app/operators.h"
#include <QPushButton>

namespace qmx {

Tfrm_yhydj::Tfrm_yhydj(const QVariant& key, QWidget* parent)
    : RecordEditor(key, QStringLiteral("业务员登记"), parent) {
    setObjectName(QStringLiteral("frm_yhydj"));
    bind(&Tkh_yhyinfo::kh_no, QStringLiteral("员工编号："));
    bind(&Tkh_yhyinfo::kh_xm, QStringLiteral("员工姓名："));
    bind(&Tkh_yhyinfo::kh_lxdw, QStringLiteral("联系电话："));
    bind(&Tkh_yhyinfo::kh_isczy, QStringLiteral("是否操作员"));
    bind(&Tkh_yhyinfo::kh_isgly, QStringLiteral("是否管理员"));
    bind(&Tkh_yhyinfo::kh_jbxx, QStringLiteral("是否基本信息授权"));
    preset(NewOperatorFlags);
    saveButton()->setText(QStringLiteral("确定"));
    saveButton()->setShortcut(QKeySequence::Save); // a new text drops the button's Ctrl+S
    setSavedMessage(QStringLiteral("保存成功!!!"));
    loadRecord();
}

void Tfrm_yhydj::accept() {
    // Called after each successful save.
    if (savedKey().isValid()) m_savedKeys << savedKey().toInt();
    // A saved new entry is followed by the next one in the same window.
    if (isNew() && savedKey().isValid()) {
        loadRecord();
        focusFirstField();
        return;
    }
    EditorDialog::accept();
}

} // namespace qmx
