// Restore window (数据恢复).
#include "app/frm_sjhf.h"
#include "app/kortool.h"
#include "app/maintenance.h"
#include "app/maintenancecommands.h"
#include "app/startup.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmx {

// Restores a backup file either into a new database or over the current data, as the radio buttons
// say. Each change of the file field, by Browse or by typing, lets proposeTarget suggest a target
// name until the user edits that name. Confirm checks the input and hands the work to
// RunRestoreReplace or RunRestoreIntoNew; the dialog closes only when that call succeeds.
Tfrm_sjhf::Tfrm_sjhf(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_sjhf"));
    setWindowTitle(QStringLiteral("数据恢复"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edtFile"));
    m_browse = new QPushButton(QStringLiteral("浏览..."), this);
    m_intoNew = new QRadioButton(QStringLiteral("恢复为新数据库："), this);
    m_intoNew->setChecked(true);
    m_into = new QLineEdit(this);
    m_into->setObjectName(QStringLiteral("edtInto"));
    m_replace = new QRadioButton(QStringLiteral("替换当前数据 (先自动备份当前数据)"), this);
    // Both radio buttons are children of this dialog, so Qt makes them exclusive. With this one
    // disabled the choice stays on the new database.
    m_replace->setEnabled(currentSession().isAdmin());

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("备份文件："), this), 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(m_intoNew, 1, 0);
    grid->addWidget(m_into, 1, 1, 1, 2);
    grid->addWidget(m_replace, 2, 0, 1, 3);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    resize(560, sizeHint().height());

    connect(m_browse, &QPushButton::clicked, this, &Tfrm_sjhf::Browse);
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_sjhf::Confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_file, &QLineEdit::textChanged, this, [this] { proposeTarget(); });
    // textEdited fires for the user's typing but not for setText, so proposeTarget can fill the
    // field without setting the flag. With textChanged the first proposal would block all later
    // ones.
    connect(m_into, &QLineEdit::textEdited, this, [this] { m_intoEdited = true; });
    connect(m_replace, &QRadioButton::toggled, m_into, [this](bool on) { m_into->setEnabled(!on); });
}

void Tfrm_sjhf::proposeTarget() {
    // A name the user has typed is never overwritten by a later file choice; nothing resets the
    // flag while the window lives.
    if (m_intoEdited) return;
    // Only the last suffix is dropped: "data.2024.db" gives "data.2024". When nothing is left, the
    // last proposal stands.
    const QString base = QFileInfo(m_file->text()).completeBaseName();
    if (base.isEmpty()) return;
    // A server database is named like the backup; a file goes into the program folder.
    const bool server = currentSession().db.isPostgres() && !m_file->text().endsWith(QStringLiteral(".db"));
    // On PostgreSQL "sales.dump" proposes "sales"; otherwise the result is "sales.db" behind
    // ProgramDir(), which is joined without a separator and so has to end with one.
    m_into->setText(server ? base : ProgramDir() + base + QStringLiteral(".db"));
}

void Tfrm_sjhf::Browse() {
    const QString f = maintenanceFileChooser()(this, ProgramDir() + QStringLiteral("backup/"), false);
    // Setting the text also triggers proposeTarget through textChanged. A cancelled choice leaves
    // both fields as they were.
    if (!f.isEmpty()) m_file->setText(f);
}

void Tfrm_sjhf::Confirm() {
    const Session s = currentSession();
    const QString file = m_file->text().trimmed();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        prompter().message(maintenance_text::fileMissing, QStringLiteral("错误"));
        return;
    }
    if (m_replace->isChecked()) {
        if (!RunRestoreReplace(s, file, DefaultBackupPath(s.db.config(), QDateTime::currentDateTime()))) return;
        accept();
        // The accessor returns a function, which the second pair of parentheses calls. By default
        // it quits the program, so the dialog is accepted first.
        afterLiveRestore()();
        return;
    }
    if (m_into->text().trimmed().isEmpty()) {
        prompter().message(QStringLiteral("请输入新数据库的名称"), QStringLiteral("提示"));
        m_into->setFocus();
        return;
    }
    const DbConfig target = RestoreTarget(s.db.config(), file, m_into->text().trimmed());
    bool open = false;
    // The call fills "open", which is looked at only after success. A failed restore keeps the
    // window and its fields for another try.
    if (!RunRestoreIntoNew(file, target, &open)) return;
    if (open) openOtherDatabase()(target.describe());
    accept();
}

} // namespace qmx
