// Operator entry window (业务员登记).
#include "app/frm_yhydj.h"
#include "records/tbase.h"
#include <QPushButton>

namespace qmx {

Tfrm_yhydj::Tfrm_yhydj(const QVariant& key, QWidget* parent)
    : EditorDialog(key, QStringLiteral("业务员登记"), parent) {
    setObjectName(QStringLiteral("frm_yhydj"));
    m_no = new QLineEdit;
    m_no->setMaxLength(2); // kh_no is two characters
    m_name = new QLineEdit;
    m_name->setMaxLength(10);
    m_phone = new QLineEdit;
    m_phone->setMaxLength(20);
    m_isczy = new QCheckBox(QStringLiteral("是否操作员"));
    m_isgly = new QCheckBox(QStringLiteral("是否管理员"));
    m_jbxx = new QCheckBox(QStringLiteral("是否基本信息授权"));
    addField(QStringLiteral("kh_no"), QStringLiteral("员工编号："), m_no);
    addField(QStringLiteral("kh_xm"), QStringLiteral("员工姓名："), m_name);
    addField(QStringLiteral("kh_lxdw"), QStringLiteral("联系电话："), m_phone);
    addField(QStringLiteral("kh_isczy"), QString(), m_isczy);
    addField(QStringLiteral("kh_isgly"), QString(), m_isgly);
    addField(QStringLiteral("kh_jbxx"), QString(), m_jbxx);
    saveButton()->setText(QStringLiteral("确定"));
    setSavedMessage(QStringLiteral("保存成功!!!"));

    if (!isNew()) {
        m_entry = LoadOperatorEntry(database(), key.toInt());
        if (m_entry.autoid == 0) Tbase::Fail(QStringLiteral("此记录已经不存在"));
    }
    showEntry();
}

void Tfrm_yhydj::showEntry() {
    m_no->setText(m_entry.kh_no);
    m_name->setText(m_entry.kh_xm);
    m_phone->setText(m_entry.kh_lxdw);
    m_isczy->setChecked(m_entry.kh_isczy);
    m_isgly->setChecked(m_entry.kh_isgly);
    m_jbxx->setChecked(m_entry.kh_jbxx);
}

void Tfrm_yhydj::saveRecord() {
    // The area (kh_qy) has no field here; an edit keeps the stored one.
    OperatorEntry e = m_entry;
    e.kh_no = m_no->text();
    e.kh_xm = m_name->text();
    e.kh_lxdw = m_phone->text();
    e.kh_isczy = m_isczy->isChecked();
    e.kh_isgly = m_isgly->isChecked();
    e.kh_jbxx = m_jbxx->isChecked();
    const int key = SaveOperator(database(), e);
    m_savedKeys << key;
    setSavedKey(key);
}

void Tfrm_yhydj::accept() {
    // A saved new entry is followed by the next one in the same window.
    if (isNew() && savedKey().isValid()) {
        m_entry = OperatorEntry{};
        showEntry();
        focusFirstField();
        return;
    }
    EditorDialog::accept();
}

} // namespace qmx
