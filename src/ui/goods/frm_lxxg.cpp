// Type dialog.
#include "goods/frm_lxxg.h"
#include "platform/prompter.h"
#include "stock/goods.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmx {

Tfrm_lxxg::Tfrm_lxxg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_lxxg"));
    setWindowTitle(QStringLiteral("类型更新"));
    m_type = new QComboBox;
    // The blank first item is what the box shows at opening, so a type has to be chosen
    // deliberately.
    m_type->addItem(QString());
    m_type->addItems(goodsTypes());
    m_ok = new QPushButton(QStringLiteral("确定"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    // Without auto-default, Enter in the drop-down does not press either button.
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_lxxg::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型："), m_type);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);
}

QString Tfrm_lxxg::type() const { return m_type->currentText(); }

// Checks the text against goodsTypes(), not the item's position. A refusal leaves the dialog open,
// so after OK type() was an entry of that list.
void Tfrm_lxxg::confirm() {
    if (!goodsTypes().contains(type())) {
        prompter().message(QStringLiteral("请选择类型"), QStringLiteral("提示"));
        return;
    }
    accept();
}

} // namespace qmx
