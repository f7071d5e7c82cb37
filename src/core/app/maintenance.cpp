// Backup, restore and year-end archive flows.
#include "app/maintenance.h"
#include "app/datacheck.h"
#include "app/kortool.h"
#include "platform/dbcopy.h"
#include "platform/errors.h"
#include "platform/migrations.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

namespace qmx {

namespace {

// A verified copy of the live database in `part`, whose schema version is the live one.
void writeVerified(Tdm& db, const QString& part) {
    // A leftover of an interrupted run may still sit at this path, so it is cleared before the
    // snapshot is written.
    removeDatabaseFile(part);
    try {
        writeSnapshot(db, part);
        const int copied = verifySnapshot(part);
        // The live version is read after the copy was made, so a schema change in between also
        // counts as a mismatch: a copy at 11 against a live 12 ends in the Error below.
        const int live = currentSchemaVersion(db);
        if (copied != live)
            throw Error(QStringLiteral("备份文件的数据版本 (%1) 与当前数据库 (%2) 不一致").arg(copied).arg(live));
    } catch (...) {
        // Covers a failed write, a failed check and the version mismatch alike, so callers never
        // have to clean up after this function; the rethrow keeps the error's type for their
        // handlers.
        removeDatabaseFile(part);
        throw;
    }
}

QString sizeText(qint64 bytes) { return QLocale::system().formattedDataSize(bytes); }

} // namespace

QString DatabaseLocation(const DbConfig& config) { return config.isPostgres() ? config.describe() : config.file; }

QString DatabaseLabel(const DbConfig& config) {
    // completeBaseName cuts only the last suffix: shop.2024.db is labelled shop.2024.
    return config.isPostgres() ? config.name : QFileInfo(config.file).completeBaseName();
}

QString DefaultBackupPath(const DbConfig& config, const QDateTime& now) {
    const QString base = ProgramDir() + QStringLiteral("backup/") + BackupFileName(DatabaseLabel(config), now);
    const QString suffix = snapshotSuffix(config);
    QString path = base + suffix;
    // A .part file counts as taken too, because BackupDatabase deletes whatever is at that path
    // before writing. With x.db present and x-2.db.part left behind, the result is x-3.db.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo::exists(path + QStringLiteral(".part")); ++n)
        path = base + u'-' + QString::number(n) + suffix;
    return path;
}

BackupInfo BackupDatabase(Tdm& db, const QString& file) {
    const QString target = QFileInfo(file).absoluteFilePath();
    // The part file lies in the target's own folder, so the final rename need not move the data to
    // another volume.
    const QString part = target + QStringLiteral(".part");
    // If this throws, the target has not been touched and the part file is already gone, so there
    // is nothing to undo here.
    writeVerified(db, part);
    // Only a verified copy takes the name; the file it replaces stays until then.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        removeDatabaseFile(part);
        throw Error(QStringLiteral("无法替换文件 %1").arg(target));
    }
    // QFile::rename does not overwrite an existing file, which is why the old target had to be
    // removed first.
    if (!QFile::rename(part, target)) {
        removeDatabaseFile(part);
        throw Error(QStringLiteral("无法写入文件 %1").arg(target));
    }
    return {target, QFileInfo(target).size()};
}

QString BackupDoneText(const BackupInfo& info) {
    return maintenance_text::backupDone + u'\n' + info.file + QStringLiteral(" (") + sizeText(info.size) + u')';
}

bool RunBackup(Tdm& db, const QString& file) {
    // An empty name stops the command quietly, without a message.
    if (file.isEmpty()) return false;
    if (QFileInfo::exists(file) && !prompter().confirm(maintenance_text::overwrite, QStringLiteral("错误"))) return false;
    BackupInfo info;
    try {
        // The wait window lives only inside the try block, so it is destroyed before the handler
        // below shows its message.
        WaitWindow wait(maintenance_text::backupWait);
        info = BackupDatabase(db, file);
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
    prompter().message(BackupDoneText(info), QStringLiteral("提示"));
    return true;
}

// The kind of the backup decides the kind of target, not the live database. A dump with the bare
// name y2024 becomes database y2024 on the live server, or a ConfigError when the live database is
// SQLite.
DbConfig RestoreTarget(const DbConfig& live, const QString& backupFile, const QString& into) {
    if (snapshotKindOf(backupFile) == SnapshotKind::PostgresDump) {
        if (into.startsWith(u"postgres")) return DbConfig::fromArgument(into, ProgramDir());
        // A bare name is a database on the server the program works with.
        if (!live.isPostgres())
            throw ConfigError(QStringLiteral("该备份来自 PostgreSQL，请以 postgresql://主机:端口/数据库名?user=用户 指定新数据库"));
        // Copying the live settings keeps the server connection; only the name changes, and
        // readOnly is cleared because the new database has to be written.
        DbConfig c = live;
        c.name = into;
        c.readOnly = false;
        return c;
    }
    DbConfig c;
    c.driver = DbConfig::Driver::Sqlite;
    // Only the file of the parsed argument is taken and the driver is fixed above, so a SQLite
    // backup never yields a server target.
    c.file = DbConfig::fromArgument(into, ProgramDir()).file;
    return c;
}

void RestoreIntoNew(const QString& backupFile, const DbConfig& target) {
    // The name rule applies to server databases only; a SQLite target is a path, and its
    // separators would not pass.
    if (target.isPostgres() && !isPlainDatabaseName(target.name)) Fail(maintenance_text::archiveName);
    createFromSnapshot(backupFile, target);
}

bool RunRestoreIntoNew(const QString& backupFile, const DbConfig& target, bool* open) {
    // Set before the first return, so the caller reads a defined answer on failure as well; a null
    // pointer means the caller does not want it.
    if (open) *open = false;
    if (!QFileInfo::exists(backupFile)) {
        prompter().message(maintenance_text::fileMissing, QStringLiteral("错误"));
        return false;
    }
    try {
        WaitWindow wait(maintenance_text::restoreWait);
        RestoreIntoNew(backupFile, target);
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
    // One dialog both reports success and asks the question. Answering No still returns true,
    // since the new database exists either way.
    const bool yes = prompter().confirm(maintenance_text::restoreDone + u'\n' +
                                            maintenance_text::openRestored.arg(DatabaseLocation(target)),
                                        QStringLiteral("提示"));
    if (open) *open = yes;
    return true;
}

bool RunRestoreReplace(const Session& s, const QString& backupFile, const QString& safetyFile) {
    if (!s.isAdmin()) {
        prompter().message(QStringLiteral("无此权限"), QStringLiteral("提示"));
        return false;
    }
    if (!QFileInfo::exists(backupFile)) {
        prompter().message(maintenance_text::fileMissing, QStringLiteral("错误"));
        return false;
    }
    try {
        // A damaged or foreign file is refused before anything is written.
        const int version = verifySnapshot(backupFile);
        // Only a newer version is refused: if the program knows up to 12, backups at 12 or 11 go
        // on and 13 stops here.
        if (version > latestSchemaVersion())
            throw ConfigError(QStringLiteral("备份的数据版本 (%1) 比本程序新，请先升级程序").arg(version));
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
    if (!prompter().confirm(maintenance_text::safetyBackup.arg(safetyFile), QStringLiteral("提示"))) return false;
    // The live data may be replaced only once this copy exists. RunBackup asks again if safetyFile
    // is already there, and a No to that question ends the restore too.
    if (!RunBackup(s.db, safetyFile)) return false;
    try {
        WaitWindow wait(maintenance_text::restoreWait);
        restoreSnapshotInto(s.db, backupFile);
    } catch (const DbError& e) {
        // A lock timeout gets its own text because the user can act on it by having the other
        // workstations leave; other database errors show their own message.
        prompter().error(e.kind() == DbError::Kind::LockTimeout ? maintenance_text::busy : e.message());
        return false;
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
    prompter().message(maintenance_text::restoreDone, QStringLiteral("提示"));
    prompter().message(maintenance_text::restart, QStringLiteral("提示"));
    return true;
}

// Builds the address only and creates nothing. ProgramDir() is joined without a separator, so it
// has to end in one.
DbConfig ArchiveTarget(const DbConfig& live, const QString& dbname) {
    DbConfig c = live;
    c.readOnly = false;
    if (live.isPostgres()) c.name = dbname;
    else c.file = ProgramDir() + dbname + QStringLiteral(".db");
    return c;
}

DbConfig CreateArchive(const Session& s, const QString& dbname, const QString& fullname) {
    Tdm& db = s.db;
    // The trimmed name is used for the check, the target and the registration, so all three agree.
    const QString name = dbname.trimmed();
    if (!isPlainDatabaseName(name)) Fail(maintenance_text::archiveName);
    const DbConfig target = ArchiveTarget(db.config(), name);
    const bool registered =
        db.scalar(QStringLiteral("SELECT count(*) FROM KMCWZT WHERE dbname = ?"), {name}).toInt() > 0;
    // Both tests are needed: a registered archive whose file was moved away still holds its name,
    // and so does an existing database that was never registered.
    if (registered || databaseExists(target)) Fail(maintenance_text::archiveExists);

    if (!target.isPostgres()) {
        const QString part = target.file + QStringLiteral(".part");
        writeVerified(db, part);
        try {
            // The read-only mark goes into the part file, so a SQLite archive is already marked
            // when it appears under its final name.
            DbConfig marked = target;
            marked.file = part;
            markReadOnly(marked);
            if (!QFile::rename(part, target.file)) throw Error(QStringLiteral("无法写入文件 %1").arg(target.file));
        } catch (...) {
            removeDatabaseFile(part);
            throw;
        }
    } else {
        // The temporary folder is deleted when this block is left, normally or by an exception,
        // and the dump goes with it.
        QTemporaryDir tmp;
        const QString dump = tmp.filePath(QStringLiteral("archive.dump"));
        writeVerified(db, dump);
        createFromSnapshot(dump, target);
        // From here on the target is known to be this call's own work, so a failed marking removes
        // it again.
        try {
            markReadOnly(target);
        } catch (...) {
            removeDatabase(target);
            throw;
        }
    }
    try {
        // Registration comes last, so KMCWZT never lists an archive that is still being copied.
        // The commit is inside the try as well, and its failure also removes the copy.
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO KMCWZT (dbname, fullname) VALUES (?, ?)"), {name, fullname.trimmed()});
        tx.commit();
    } catch (...) {
        // Not registered: the copy goes too, so the name stays free.
        removeDatabase(target);
        throw;
    }
    return target;
}

bool RunCreateArchive(const Session& s, const QString& dbname, const QString& fullname) {
    DbConfig target;
    try {
        WaitWindow wait(maintenance_text::backupWait);
        target = CreateArchive(s, dbname, fullname);
    } catch (const BusinessError& e) {
        // Caught ahead of the general Error and shown as a hint rather than an error; mid(3) drops
        // the first three characters of the message.
        prompter().message(e.message().mid(3), QStringLiteral("提示"));
        return false;
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
    // The two-argument arg() fills both places in one pass, so a full name that itself contains %2
    // is left as typed.
    prompter().message(maintenance_text::archiveDone.arg(fullname.trimmed(), DatabaseLocation(target)), QStringLiteral("提示"));
    return true;
}

QList<ArchiveEntry> Archives(Tdm& db) {
    QList<ArchiveEntry> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT dbname, fullname FROM KMCWZT ORDER BY autoid"));
    while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
    q.finish();
    return out;
}

int RunMaintenanceCommand(const DbConfig& config, const MaintenanceCommand& command, QTextStream& out, QTextStream& err) {
    using K = MaintenanceCommand::Kind;
    try {
        // Restore is handled before the Tdm is created, so it does not open the configured
        // database; config only helps to work out the target.
        if (command.kind == K::Restore) {
            const DbConfig target = RestoreTarget(config, command.file, command.into);
            RestoreIntoNew(command.file, target);
            out << maintenance_text::restoreDone << ' ' << DatabaseLocation(target) << Qt::endl;
            return 0;
        }
        // Created inside the try, so a failure to open the database also ends in status 2 with its
        // cause on err.
        Tdm db(config, QStringLiteral("qmx_command"));
        if (command.kind == K::Backup) {
            // A name given here is written over once the new copy is verified.
            const QString file = command.file.isEmpty() ? DefaultBackupPath(config, QDateTime::currentDateTime()) : command.file;
            out << BackupDoneText(BackupDatabase(db, file)) << Qt::endl;
            return 0;
        }
        // Reached by every kind other than Restore and Backup, which returned above.
        const QList<DataDifference> diff = RunDataCheck(db);
        for (const DataDifference& d : diff) out << d.check << ": " << d.text << Qt::endl;
        return diff.isEmpty() ? 0 : 1;
    } catch (const Error& e) {
        err << e.message() << Qt::endl;
        return 2;
    }
}

} // namespace qmx
