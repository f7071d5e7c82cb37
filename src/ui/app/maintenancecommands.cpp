// Maintenance commands: file choice, then the core flows with their messages.
#include "app/maintenancecommands.h"
#include "app/frm_njpro.h"
#include "app/frm_sjhf.h"
#include "app/maintenance.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/dbcopy.h"
#include "platform/prompter.h"
#include <QApplication>
#include <QFileDialog>
#include <QProcess>

namespace qmx {

// Starts backup, restore and year-end closing, and holds three replaceable steps: choosing a file,
// what follows a live restore, and opening another database. Each accessor returns a reference to
// a static function object, so callers can both call it and assign to it; an assignment holds for
// the rest of the process.
MaintenanceFileChooser& maintenanceFileChooser() {
    static MaintenanceFileChooser choose = [](QWidget* parent, const QString& proposal, bool save) {
        const QString filter = QStringLiteral("数据库备份 (*.db *.dump);;所有文件 (*)");
        // The overwrite question is the flow's own.
        return save ? QFileDialog::getSaveFileName(parent, QStringLiteral("数据备份"), proposal, filter, nullptr,
                                                   QFileDialog::DontConfirmOverwrite)
                    : QFileDialog::getOpenFileName(parent, QStringLiteral("数据恢复"), proposal, filter);
    };
    return choose;
}

std::function<void()>& afterLiveRestore() {
    // quit() only tells the event loop to end, so Tfrm_sjhf::Confirm still returns normally.
    static std::function<void()> f = [] { QApplication::quit(); };
    return f;
}

std::function<void(const QString&)>& openOtherDatabase() {
    static std::function<void(const QString&)> f = [](const QString& db) {
        // The detached process lives on when this one ends. Arguments passed as a list need no
        // quoting for spaces in a path.
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--db"), db, QStringLiteral("--home"), ProgramDir()});
    };
    return f;
}

void BackupCommand(QWidget* parent) {
    const Session s = currentSession();
    const QString file = maintenanceFileChooser()(parent, DefaultBackupPath(s.db.config(), QDateTime::currentDateTime()), true);
    RunBackup(s.db, file);
}

void RestoreCommand(QWidget* parent) {
    Tfrm_sjhf w(parent);
    execModal(&w);
}

void YearEndCommand(QWidget* parent) {
    prompter().message(maintenance_text::yearEndNotice, QStringLiteral("提示"));
    // Reads the session and the server date while it is built, so its proposals are made after the
    // notice.
    Tfrm_njpro w(parent);
    execModal(&w);
}

} // namespace qmx
