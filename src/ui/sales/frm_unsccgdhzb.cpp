// Cancel a purchase summary window.
#include "sales/frm_unsccgdhzb.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "sales/ordersummary.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace qmx {

Tfrm_unsccgdhzb::Tfrm_unsccgdhzb(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_unsccgdhzb"));
    setWindowTitle(QStringLiteral("取消结算"));
    m_number = new QComboBox;
    m_number->setEditable(true);
    runFlow([&] {
        for (int n : SummaryNumbers(currentSession().db)) m_number->addItem(QString::number(n));
    });
    m_ok = new QPushButton(QStringLiteral("确定"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_unsccgdhzb::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("结算序号："), m_number);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    resize(300, 110);
}

void Tfrm_unsccgdhzb::confirm() {
    // A number that is not one (blank, text) is no number: the flow refuses it.
    const int number = m_number->currentText().trimmed().toInt();
    if (runFlow([&] { CancelPurchaseSummary(currentSession(), number); })) accept();
}

} // namespace qmx
