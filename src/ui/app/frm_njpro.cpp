// Year-end window (年结处理).
#include "app/frm_njpro.h"
#include "app/kortool.h"
#include "app/maintenance.h"
#include "app/startup.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qmx {

// Asks for the name of an account set and of its archive database, then has RunCreateArchive make
// the archive. The constructor fills both fields from the server date and the current database, so
// the user can often confirm at once. Confirm passes the two texts on and closes the dialog only
// when the call reports success; otherwise the dialog stays open with both texts kept.
Tfrm_njpro::Tfrm_njpro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_njpro"));
    setWindowTitle(QStringLiteral("年结处理"));
    const Session s = currentSession();
    m_fullname = new QLineEdit(this);
    m_fullname->setObjectName(QStringLiteral("edtZtmc"));
    m_fullname->setMaxLength(100);
    // Early in a year the year to close is the one before.
    const QDate today = s.tool.ServerDate();
    // January to June gives the previous year, July to December the current one: 2024-06-30
    // proposes 2023, 2024-07-01 proposes 2024. Both proposed names use this year.
    const int year = today.month() <= 6 ? today.year() - 1 : today.year();
    m_fullname->setText(QStringLiteral("%1年账套").arg(year));
    m_dbname = new QLineEdit(this);
    m_dbname->setObjectName(QStringLiteral("edtSjkmc"));
    m_dbname->setMaxLength(60);
    // A label "abc" and the year 2023 give "abc_2023". The length limit is already set, so a
    // longer proposal is cut at 60 characters.
    m_dbname->setText(DatabaseLabel(s.db.config()) + QStringLiteral("_%1").arg(year));
    // The name becomes a file or database name: letters, digits, "_" and "-" only.
    m_dbname->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_-]*")), m_dbname));
    m_source = new QLabel(DatabaseLocation(s.db.config()), this);
    m_source->setObjectName(QStringLiteral("lblYbf"));
    m_source->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("账套名称："), m_fullname);
    form->addRow(QStringLiteral("数据库名称："), m_dbname);
    form->addRow(QStringLiteral("原备份数据库："), m_source);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_njpro::Confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    resize(460, sizeHint().height());
    m_fullname->setFocus();
}

void Tfrm_njpro::Confirm() {
    // The database name goes first and the full name second, the reverse of the form's rows. Both
    // are plain strings, so the compiler would not notice a swap.
    if (RunCreateArchive(currentSession(), m_dbname->text(), m_fullname->text())) accept();
    else m_dbname->setFocus();
}

} // namespace qmx
