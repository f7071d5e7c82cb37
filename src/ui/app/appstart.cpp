// Start-up login. This is the seam where the program's login window is shown; the plain
// dialog below logs in through the same core calls (name list, password check, g_czy).
#include "app/appstart.h"
#include "app/login.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace qmx {

bool RunLogin() {
    QDialog d;
    d.setWindowTitle(QStringLiteral("用户登陆窗口"));
    auto* name = new QComboBox(&d);
    name->setEditable(true);
    const LoginList list = LoginNames(dm());
    name->addItems(list.names);
    name->setCurrentIndex(list.preselected);
    auto* password = new QLineEdit(&d);
    password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(&d);
    QPushButton* ok = buttons->addButton(QStringLiteral("登录(&L)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("关闭(&X)"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    auto* form = new QFormLayout(&d);
    form->addRow(QStringLiteral("用户名："), name);
    form->addRow(QStringLiteral("密  码："), password);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        LoginResult r = Login(dm(), name->currentText(), password->text());
        if (!r.ok()) {
            prompter().message(r.message, r.caption);
            return;
        }
        setGCzy(std::move(r.czy));
        d.accept();
    });
    return d.exec() == QDialog::Accepted;
}

} // namespace qmx
