// Password change window (操作员密码更改).
#include "app/frm_czypsxg.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "app/kh_yhyinfo.h"
#include "app/login.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmx {

namespace {

// The operator's own record as stored; the window shows what is in the database, not what an
// earlier failed change left in memory.
void reloadOwn() {
    runFlow([&] {
        // Without a logged-in operator there is no record to reload, and the flow does nothing.
        if (hasGCzy()) g_czy().Reload(Tkh_yhyinfo::ReloadMode::FromDatabase);
    });
}

QLineEdit* passwordEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

Tfrm_czypsxg::Tfrm_czypsxg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_czypsxg"));
    setWindowTitle(QStringLiteral("操作员密码更改"));
    setMinimumWidth(320);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_name->setMaxLength(10); // kh_xm
    m_old = passwordEdit(this, "edtOld");
    m_new = passwordEdit(this, "edtNew");
    m_confirm = passwordEdit(this, "edtConfirm");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员："), m_name);
    form->addRow(QStringLiteral("原密码："), m_old);
    form->addRow(QStringLiteral("现密码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_confirm);

    m_save = new QPushButton(QStringLiteral("保存.&S"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_close = new QPushButton(QStringLiteral("关闭.&X"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    connect(m_save, &QPushButton::clicked, this, &Tfrm_czypsxg::SaveClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);

    // This order also decides where Enter goes, since eventFilter moves on with focusNextChild().
    // From the confirmation it reaches the save button.
    setTabOrder(m_name, m_old);
    setTabOrder(m_old, m_new);
    setTabOrder(m_new, m_confirm);
    setTabOrder(m_confirm, m_save);
    setTabOrder(m_save, m_close);
    for (QLineEdit* e : {m_name, m_old, m_new, m_confirm}) e->installEventFilter(this);
    // Enter in a field moves on (eventFilter); on a focused button it presses the button.

    reloadOwn();
    // The reload before this makes the name the stored one. Without an operator the window opens,
    // but nothing can be saved.
    if (hasGCzy()) m_name->setText(g_czy().kh_xm);
    else {
        m_name->setEnabled(false);
        m_save->setEnabled(false);
    }
    // The name is already filled in, so typing starts with the old password.
    m_old->setFocus();
}

bool Tfrm_czypsxg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            // Stops the key here; passed on to the dialog, Enter would press its default button
            // while the fields are still being filled.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_czypsxg::SaveClick() {
    if (!hasGCzy()) return;
    QString refusal;
    try {
        // There are three outcomes: an exception for a failure, a text for a refused input, and an
        // empty text when the change was saved.
        refusal = ChangePassword(currentSession().db, g_czy(), m_name->text(), m_old->text(), m_new->text(), m_confirm->text());
    } catch (const Error& e) {
        // The record went back to what is stored; the window keeps what was typed.
        prompter().error(e.message());
        return;
    }
    if (!refusal.isEmpty()) {
        prompter().message(refusal, QStringLiteral("提示"));
        // The fields keep their contents, so the clerk corrects only what was refused.
        return;
    }
    // The name stays, as it is now the stored one; only the passwords are emptied.
    for (QLineEdit* e : {m_old, m_new, m_confirm}) e->clear();
    m_old->setFocus();
}

void Tfrm_czypsxg::done(int r) {
    // Closing by button, Esc or the window frame ends here through reject(). The reload makes
    // g_czy match the database again before the rest of the program goes on using it.
    reloadOwn();
    QDialog::done(r);
}

} // namespace qmx
