// System maintenance (系统维护): verified backups (数据备份), restore into a new database or over
// the live one (数据恢复) and the year-end archive (年结处理). The flows take the session and plain
// values and talk to the user through the Prompter; the windows only choose files and names.
#pragma once
#include "app/session.h"
#include "platform/dbconfig.h"
#include <QDateTime>
#include <QList>
#include <QString>

class QTextStream;

namespace qmx {

class Tdm;

namespace maintenance_text {
inline const QString overwrite = QStringLiteral("文件已经存在，是否覆盖？");
inline const QString backupWait = QStringLiteral("正在备份数据,请稍候...");
inline const QString backupDone = QStringLiteral("备份完成！");
inline const QString restoreWait = QStringLiteral("正在恢复请稍候!!!");
inline const QString restoreDone = QStringLiteral("恢复完成！");
inline const QString restart = QStringLiteral("请关闭程序重新启动!!!");
inline const QString fileMissing = QStringLiteral("文件不存在！");
inline const QString safetyBackup = QStringLiteral("恢复将替换当前的全部数据。先把当前数据备份到\n%1\n是否继续？");
inline const QString openRestored = QStringLiteral("数据已恢复到 %1。是否现在打开它？");
inline const QString yearEndNotice = QStringLiteral("数据要进行年结操作,所有工作退出操作!!!");
inline const QString archiveExists = QStringLiteral("数据库已经存在，故不能再次创建");
inline const QString archiveName = QStringLiteral("数据库名称只能由字母、数字、“_”和“-”组成");
inline const QString archiveDone = QStringLiteral("年结完成，账套“%1”已保存为数据库 %2");
inline const QString busy = QStringLiteral("其他工作站正在写入数据，数据没有恢复，请其他工作站退出后再试");
// Added to the login window's and the main window's titles while an archive is open.
inline const QString archiveOpen = QStringLiteral(" — 年结账套 (只读)");
} // namespace maintenance_text

// Where a database is, for messages: the SQLite file, or the server address of the database.
QString DatabaseLocation(const DbConfig& config);
// The name a database goes by in file names: the SQLite file's base name or the server
// database's name.
QString DatabaseLabel(const DbConfig& config);
// ProgramDir/backup/<database>-yyyyMMdd-HHmmss.db (.dump on PostgreSQL); "-2", "-3" ... is added
// while such a file exists, so two backups never share a name.
QString DefaultBackupPath(const DbConfig& config, const QDateTime& now);

struct BackupInfo {
    QString file;
    qint64 size = 0;
};
// Writes the backup to <file>.part, checks it (it opens, it is intact, its schema version is the
// live one), then puts it under its name, replacing a file of that name. Raises Error with the
// cause; nothing is left under the name when it fails.
BackupInfo BackupDatabase(Tdm& db, const QString& file);
// "备份完成！" with the file's name and size.
QString BackupDoneText(const BackupInfo& info);

// The backup command: asks before replacing an existing file (No stops), shows the wait window,
// reports the result or the cause of a failure (the wait window always closes). True when done.
bool RunBackup(Tdm& db, const QString& file);

// Where "restore into" puts a backup: for a SQLite backup a file (relative to ProgramDir), for a
// PostgreSQL dump a database of that name on the live server (or a postgresql:// address).
DbConfig RestoreTarget(const DbConfig& live, const QString& backupFile, const QString& into);
// Restores a verified backup into a new database (which must not exist) and brings its schema
// up to date; the live data is not touched.
void RestoreIntoNew(const QString& backupFile, const DbConfig& target);
// The restore-into command with its messages; true when the new database was made. `open` is
// set when the user wants to open it now.
bool RunRestoreIntoNew(const QString& backupFile, const DbConfig& target, bool* open = nullptr);

// Replaces the live data by the backup, for the administrator only: the backup is checked
// first, then a safety backup of the live data is made and checked (declining or failing stops
// everything), then the data is replaced in one step (refused while another workstation
// writes) and the schema brought up to date. True when replaced; the program must then restart.
bool RunRestoreReplace(const Session& s, const QString& backupFile, const QString& safetyFile);

// --- year-end archive (年结处理) ---
// Where the archive of this name lives: ProgramDir/<name>.db, or a server database.
DbConfig ArchiveTarget(const DbConfig& live, const QString& dbname);
// A verified, read-only copy of the live database under a checked name, registered in KMCWZT
// (dbname, fullname) in one transaction once the copy is verified. Raises BusinessError for a
// bad or taken name (nothing is copied) and Error for a failed copy (nothing is registered).
DbConfig CreateArchive(const Session& s, const QString& dbname, const QString& fullname);
// The year-end command after the notice: CreateArchive with its wait window and messages.
bool RunCreateArchive(const Session& s, const QString& dbname, const QString& fullname);

struct ArchiveEntry {
    QString dbname, fullname;
};
// The registered archives (KMCWZT), in the order they were made.
QList<ArchiveEntry> Archives(Tdm& db);

// --- the command line, for what an administrator schedules ---
struct MaintenanceCommand {
    enum class Kind { Backup, Restore, Check };
    Kind kind = Kind::Check;
    QString file; // backup: target (empty: the default name); restore: the backup
    QString into; // restore: the new file or database
};
// Runs one command on the database without a window. Exit status: 0 done (the check: everything
// agrees), 1 the check found differences (listed on out), 2 failed (the cause on err).
int RunMaintenanceCommand(const DbConfig& config, const MaintenanceCommand& command, QTextStream& out, QTextStream& err);

} // namespace qmx
