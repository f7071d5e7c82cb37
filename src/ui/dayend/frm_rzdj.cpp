// Day-end date dialog: a date picker with 确定/取消.
#include "dayend/frm_rzdj.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "app/kortool.h"
#include "platform/errors.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmx {

// Builds a small prompt for one date, starting on windowServerDate(); the buttons end it with
// accept or reject, and date() reads the picker as it stands, so the caller checks for Accepted
// and asks for the date while the object still exists.
Tfrm_rzdj::Tfrm_rzdj(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_rzdj"));
    setWindowTitle(QStringLiteral("日结"));
    m_date = new QDateEdit;
    m_date->setObjectName(QStringLiteral("dtp1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDate(windowServerDate());
    m_ok = new QPushButton(QStringLiteral("确定"));
    // With this default, Enter accepts the shown date.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("月结日期：")));
    row->addWidget(m_date, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    // Installing the layout on the dialog makes it the parent of the widgets created above without
    // one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

QDate Tfrm_rzdj::date() const { return m_date->date(); }

} // namespace qmx
