// Database copies on SQLite (VACUUM INTO, backup API) and PostgreSQL (pg_dump, pg_restore, psql).
#include "platform/dbcopy.h"
#include "platform/errors.h"
#include "platform/migrations.h"
#include "platform/sqlitefunctions.h"
#include "platform/tdm.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <sqlite3.h>

namespace qmx {

namespace {

// How long a restore waits for another workstation's write before it gives up (nothing changed).
constexpr int kRestoreWaitMs = 3000;
// The busy timeout every connection runs with (Tdm's QSQLITE_BUSY_TIMEOUT).
constexpr int kBusyTimeoutMs = 15000;
// application_id of an archive copy ("QMXA").
constexpr int kArchiveId = 0x514D5841;

// Shared refusal for a file of an unknown type, an SQLite file with no usable schema_version, and
// a dump that holds no schema_version data.
QString notOurs() { return QStringLiteral("该文件不是本系统的数据库备份"); }

// A SQLite file opened by the C library itself, closed when it goes.
struct LiteFile {
    sqlite3* h = nullptr;
    LiteFile(const QString& path, int flags) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, flags, nullptr) != SQLITE_OK)
            throw Error(QStringLiteral("无法打开数据库文件 %1: %2").arg(path, message()));
    }
    ~LiteFile() { sqlite3_close_v2(h); }
    LiteFile(const LiteFile&) = delete;
    LiteFile& operator=(const LiteFile&) = delete;
    // SQLite normally hands back a handle even when opening fails, so the reason can be read from
    // it; a null handle means it could not allocate one.
    QString message() const { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory"); }
    // First column of the first row; `ok` false when the statement fails.
    QString text(const char* sql, bool* ok = nullptr) const {
        // Stays null when the statement does not compile, and finalizing a null statement does
        // nothing, so one exit path serves success and failure.
        sqlite3_stmt* st = nullptr;
        QString out;
        int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            // An SQL NULL gives a null pointer here and so an empty string: max(version) over an
            // empty table returns one row, ok is true and the text is empty.
            if (rc == SQLITE_ROW) out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        if (ok) *ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        return out;
    }
};

// Copies every page of src's main database into dest's in one step.
int copyPages(sqlite3* dest, sqlite3* src) {
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
    // When the backup cannot start, SQLite records the error on the destination connection, not
    // the source.
    if (!b) return sqlite3_errcode(dest);
    // -1 asks for all remaining pages in a single step, so no other writer gets in between two
    // parts of the copy. Success is SQLITE_DONE, not SQLITE_OK.
    const int rc = sqlite3_backup_step(b, -1);
    const int fin = sqlite3_backup_finish(b);
    // A step stopped by a lock does not make finish report an error, so the step's own code must
    // be returned; restoreSnapshotInto tells a lock from other failures by it.
    return rc == SQLITE_DONE ? fin : rc;
}

// --- PostgreSQL client programs ---

// Connection arguments of a client program; the password comes from libpq's own mechanisms
// and -w keeps it from ever asking for one.
QStringList connectionArgs(const DbConfig& c) {
    QStringList a{QStringLiteral("-w"), QStringLiteral("-h"), c.host, QStringLiteral("-p"), QString::number(c.port)};
    // Without -U libpq picks the user by its own defaults.
    if (!c.user.isEmpty()) a << QStringLiteral("-U") << c.user;
    return a;
}

// Runs a client program to its end; its standard output, or Error with its own message.
QByteArray runTool(const QString& program, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        throw Error(QStringLiteral("找不到程序 %1，请安装 postgresql-client").arg(program));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Limits the wait for an unreachable server to ten seconds; the work after connecting has no
    // limit.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    p.setProcessEnvironment(env);
    p.start(exe, args);
    if (!p.waitForStarted()) throw Error(QStringLiteral("无法启动 %1: %2").arg(program, p.errorString()));
    // Closes the program's standard input, so one that tries to read from it meets the end of
    // input and does not wait forever.
    p.closeWriteChannel();
    // No time limit, since dumping or restoring a large database may take long. The calling thread
    // is blocked until the program ends.
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString text = QStringLiteral("%1: %2").arg(program, err.isEmpty() ? p.errorString() : err);
        // The exit code does not tell a lock wait from other failures, so the kind is taken from
        // the error text. The lock_timeout that restoreSnapshotInto sets for psql leads here.
        if (err.contains(QLatin1String("lock timeout"))) throw DbError(text, DbError::Kind::LockTimeout);
        throw DbError(text);
    }
    return out;
}

// A connection to the server's maintenance database, for creating and dropping databases.
std::unique_ptr<Tdm> serverConnection(const DbConfig& c) {
    DbConfig admin = c;
    // PostgreSQL refuses to drop the database a session is connected to, and one still to be
    // created cannot be connected to, so both are done from here.
    admin.name = QStringLiteral("postgres");
    // The target may be configured for reading only, while creating, dropping and altering
    // databases need a writing session.
    admin.readOnly = false;
    return std::make_unique<Tdm>(admin, QStringLiteral("qmx_server_") + QUuid::createUuid().toString(QUuid::Id128));
}

// A database name as an SQL identifier. Names are checked as plain before; quoting keeps the
// statement safe whatever happens to reach it.
QString identifier(const QString& name) {
    if (!isPlainDatabaseName(name)) throw Error(QStringLiteral("数据库名称不合法: %1").arg(name));
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}


// The schema version in a dump: the largest version of schema_version's data.
int dumpSchemaVersion(const QString& file) {
    // The table of contents names each table's data, as in "TABLE DATA public schema_version
    // owner". Without that entry the dump is refused before any data is read.
    const QString list = QString::fromUtf8(runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}));
    if (!list.contains(QRegularExpression(QStringLiteral("TABLE DATA \\S+ schema_version "))))
        throw Error(notOurs());
    // With no database named, pg_restore connects to no server and writes the table's rows as SQL
    // text to standard output.
    const QStringList lines = QString::fromUtf8(runTool(QStringLiteral("pg_restore"),
        {QStringLiteral("--data-only"), QStringLiteral("--table=schema_version"), QStringLiteral("-f"), QStringLiteral("-"), file}))
                                  .split(u'\n');
    // Rows stand between the "COPY" line and a line "\.", with tabs between columns, and the
    // version is read from the first column. Rows starting 1, 3 and 2 give 3; a table without rows
    // gives 0.
    int version = 0;
    bool inData = false;
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1String("COPY "))) { inData = true; continue; }
        if (!inData) continue;
        if (l == QLatin1String("\\.")) break;
        version = std::max(version, l.section(u'\t', 0, 0).toInt());
    }
    return version;
}

// Brings a new database's schema up to date (an older backup).
void migrateNew(const DbConfig& target) {
    Tdm db(target, QStringLiteral("qmx_copy_") + QUuid::createUuid().toString(QUuid::Id128));
    migrate(db);
}

} // namespace

// One letter or digit, then up to 59 letters, digits, underscores or hyphens, which stays below
// PostgreSQL's limit of 63 bytes. "qmx-2" passes; "-qmx", "a b" and an empty name do not.
bool isPlainDatabaseName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,59}$"));
    return re.match(name).hasMatch();
}

// Judges by the first bytes, not by the suffix, so a renamed backup is still recognised. A file
// that cannot be opened, is too short or is a plain SQL script counts as Unknown.
SnapshotKind snapshotKindOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return SnapshotKind::Unknown;
    const QByteArray head = f.read(16);
    // The length is given because the signature's sixteenth byte is a zero, which a plain string
    // comparison would drop.
    if (head == QByteArray("SQLite format 3\0", 16)) return SnapshotKind::Sqlite;
    if (head.startsWith("PGDMP")) return SnapshotKind::PostgresDump;
    return SnapshotKind::Unknown;
}

QString snapshotSuffix(const DbConfig& config) {
    return config.isPostgres() ? QStringLiteral(".dump") : QStringLiteral(".db");
}

void writeSnapshot(Tdm& db, const QString& file) {
    // SQLite refuses VACUUM inside a transaction, and pg_dump works over its own connection, where
    // this one's uncommitted changes would not be seen.
    if (db.inTransaction()) throw Error(QStringLiteral("备份不能在事务中进行"));
    // Also protects an earlier backup of the same name: pg_dump would overwrite it, and the
    // cleanup after a failed dump would delete it.
    if (QFileInfo::exists(file)) throw Error(QStringLiteral("文件已经存在: %1").arg(file));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!db.isPostgres()) {
        // A snapshot of what was committed; the path is a bound value.
        db.query(QStringLiteral("VACUUM INTO ?"), {QFileInfo(file).absoluteFilePath()}).finish();
        return;
    }
    const DbConfig& c = db.config();
    QStringList args = connectionArgs(c);
    // The custom format is the one snapshotKindOf recognises by "PGDMP" and the one pg_restore can
    // read.
    args << QStringLiteral("-Fc") << QStringLiteral("-f") << file << QStringLiteral("-d") << c.name;
    try {
        runTool(QStringLiteral("pg_dump"), args);
    } catch (...) {
        // A dump broken off halfway must not stay behind looking like a backup.
        QFile::remove(file);
        throw;
    }
}

// Returns the schema version the backup holds, and throws when the file is absent, damaged or not
// a backup of this system. Restoring and creating both call it before they change anything.
int verifySnapshot(const QString& file) {
    if (!QFileInfo::exists(file)) throw Error(QStringLiteral("文件不存在！"));
    switch (snapshotKindOf(file)) {
    case SnapshotKind::Sqlite: {
        LiteFile f(file, SQLITE_OPEN_READONLY);
        bool ok = false;
        const QString check = f.text("PRAGMA integrity_check", &ok);
        // A sound file gives the single row "ok"; otherwise the first row describes the damage.
        // When the check itself cannot run, the connection's error text is used.
        if (!ok || check != QLatin1String("ok"))
            throw Error(QStringLiteral("备份文件已损坏: %1").arg(ok ? check : f.message()));
        const QString version = f.text("SELECT max(version) FROM schema_version", &ok);
        // A missing table makes the statement fail, an empty one gives empty text; both mean the
        // file is not a backup of this system.
        if (!ok || version.isEmpty()) throw Error(notOurs());
        return version.toInt();
    }
    case SnapshotKind::PostgresDump:
        return dumpSchemaVersion(file);
    case SnapshotKind::Unknown:
        break;
    }
    throw Error(notOurs());
}

// Replaces the whole content of the connected database, then migrates it. Every refusal for
// version or kind comes before the first change, and the caller must not have a transaction open.
void restoreSnapshotInto(Tdm& db, const QString& file) {
    if (db.inTransaction()) throw Error(QStringLiteral("恢复不能在事务中进行"));
    const int version = verifySnapshot(file);
    if (version > latestSchemaVersion())
        throw ConfigError(QStringLiteral("备份的数据版本 (%1) 比本程序新，请先升级程序").arg(version));
    const SnapshotKind kind = snapshotKindOf(file);
    if (!db.isPostgres()) {
        if (kind != SnapshotKind::Sqlite) throw Error(QStringLiteral("该备份不是 SQLite 数据库备份"));
        LiteFile src(file, SQLITE_OPEN_READONLY);
        sqlite3* live = sqliteHandle(db.adoc());
        // Every page at once under the live database's write lock: all or nothing. A writer on
        // another workstation holds that lock; waiting only briefly leaves its work untouched.
        sqlite3_busy_timeout(live, kRestoreWaitMs);
        const int rc = copyPages(live, src.h);
        // Put back before the result is looked at, since the throws below would otherwise leave
        // this connection with the short wait.
        sqlite3_busy_timeout(live, kBusyTimeoutMs);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw DbError(QString::fromUtf8(sqlite3_errstr(rc)), DbError::Kind::LockTimeout, QString::number(rc));
        if (rc != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errstr(rc)), DbError::Kind::Other, QString::number(rc));
    } else {
        if (kind != SnapshotKind::PostgresDump) throw Error(QStringLiteral("该备份不是 PostgreSQL 数据库备份"));
        const DbConfig& c = db.config();
        // Holds the script and is deleted with it at the end of this block, so it has to outlive
        // the psql run.
        QTemporaryDir tmp;
        const QString script = tmp.filePath(QStringLiteral("restore.sql"));
        // Given no database, pg_restore writes a script instead of restoring. That lets psql run
        // the schema drop and the backup's statements in one transaction.
        runTool(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                               QStringLiteral("-f"), script, file});
        // One transaction: the old schema goes and the backup's comes, or nothing changes. A
        // workstation in the middle of a write holds locks the drop waits for, briefly.
        QStringList args = connectionArgs(c);
        // -X skips the user's psqlrc, whose settings could alter the run. ON_ERROR_STOP makes a
        // failed statement end psql with a nonzero code, which runTool turns into an exception.
        args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
             << QStringLiteral("--single-transaction")
             << QStringLiteral("-c") << QStringLiteral("SET lock_timeout = '%1ms'").arg(kRestoreWaitMs)
             << QStringLiteral("-c") << QStringLiteral("DROP SCHEMA public CASCADE")
             << QStringLiteral("-c") << QStringLiteral("CREATE SCHEMA public")
             << QStringLiteral("-f") << script << QStringLiteral("-d") << c.name;
        runTool(QStringLiteral("psql"), args);
    }
    // The backup may come from an older schema. This runs after the restore has been committed, as
    // a separate step.
    migrate(db);
}

bool databaseExists(const DbConfig& target) {
    if (!target.isPostgres()) return QFileInfo::exists(target.file);
    // Asks the server's catalogue, because a failed connection to the target would not tell a
    // missing database from another problem.
    return serverConnection(target)->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {target.name}).isValid();
}

// Builds a new database from a backup and never writes over one found at the target. That check
// comes before any work, because the cleanup after a failure removes the target.
void createFromSnapshot(const QString& file, const DbConfig& target) {
    const int version = verifySnapshot(file);
    if (version > latestSchemaVersion())
        throw ConfigError(QStringLiteral("备份的数据版本 (%1) 比本程序新，请先升级程序").arg(version));
    if (databaseExists(target)) throw Error(QStringLiteral("数据库已经存在，故不能再次创建"));
    const SnapshotKind kind = snapshotKindOf(file);
    if (!target.isPostgres()) {
        if (kind != SnapshotKind::Sqlite) throw Error(QStringLiteral("该备份不是 SQLite 数据库备份"));
        // The copy grows under another name, so databaseExists and other programs do not find a
        // half-written file under the final one. Any remains of an interrupted run are removed
        // first.
        const QString part = target.file + QStringLiteral(".part");
        removeDatabaseFile(part);
        QDir().mkpath(QFileInfo(target.file).absolutePath());
        {
            // The inner block closes both files before the copy is checked and renamed.
            LiteFile src(file, SQLITE_OPEN_READONLY);
            LiteFile dest(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            const int rc = copyPages(dest.h, src.h);
            if (rc != SQLITE_OK) {
                const QString why = QString::fromUtf8(sqlite3_errstr(rc));
                removeDatabaseFile(part);
                throw DbError(why);
            }
        }
        try {
            verifySnapshot(part);
        } catch (...) {
            removeDatabaseFile(part);
            throw;
        }
        // QFile::rename does not overwrite, so a file that has appeared under the final name
        // meanwhile is kept and the copy is given up.
        if (!QFile::rename(part, target.file)) {
            removeDatabaseFile(part);
            throw Error(QStringLiteral("无法写入文件 %1").arg(target.file));
        }
    } else {
        if (kind != SnapshotKind::PostgresDump) throw Error(QStringLiteral("该备份不是 PostgreSQL 数据库备份"));
        identifier(target.name); // checks the name before anything is created
        Tdm::createPostgresDatabaseIfMissing(target);
        QStringList args = connectionArgs(target);
        // Objects then belong to the connecting user, so the roles of the server the dump came
        // from need not exist here.
        args << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << QStringLiteral("--exit-on-error")
             << QStringLiteral("--single-transaction") << QStringLiteral("-d") << target.name << file;
        try {
            runTool(QStringLiteral("pg_restore"), args);
        } catch (...) {
            // The single transaction undoes the tables but not the database, which was created
            // before it, so that is dropped separately.
            removeDatabase(target);
            throw;
        }
    }
    migrateNew(target);
}

void removeDatabaseFile(const QString& path) {
    QFile::remove(path);
    // A leftover "-wal" or "-journal" could be taken by SQLite as belonging to a later database of
    // the same name. Removing a file that is not there merely returns false.
    for (const char* side : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(side));
}

void removeDatabase(const DbConfig& target) {
    if (!target.isPostgres()) {
        removeDatabaseFile(target.file);
        return;
    }
    try {
        // FORCE ends sessions still connected, which would otherwise block the drop. The name is
        // put into the text because SQL takes no bound value for an identifier.
        serverConnection(target)->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(identifier(target.name)));
    } catch (const Error&) {
    }
}

// Marks an archive. On SQLite it is a number in the file header, which travels with the file but
// does not itself stop writes; on PostgreSQL it is a default for the database's new sessions.
void markReadOnly(const DbConfig& target) {
    if (!target.isPostgres()) {
        LiteFile f(target.file, SQLITE_OPEN_READWRITE);
        bool ok = false;
        // The id goes in as decimal, 1364023361 for 0x514D5841, which fits the signed 32-bit field
        // SQLite keeps for it.
        f.text(QStringLiteral("PRAGMA application_id = %1").arg(kArchiveId).toLatin1().constData(), &ok);
        if (!ok) throw DbError(f.message());
        return;
    }
    serverConnection(target)->exec(
        QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on").arg(identifier(target.name)));
}

bool isMarkedReadOnly(const DbConfig& target) {
    if (!target.isPostgres()) {
        // A missing file or one of another kind is answered with false rather than the exception
        // LiteFile would raise.
        if (!QFileInfo::exists(target.file) || snapshotKindOf(target.file) != SnapshotKind::Sqlite) return false;
        LiteFile f(target.file, SQLITE_OPEN_READONLY);
        return f.text("PRAGMA application_id").toInt() == kArchiveId;
    }
    // Looks for the setting markReadOnly stores, in the "name=value" form PostgreSQL keeps.
    // setrole = 0 selects settings made for the whole database, not for a single role in it.
    return serverConnection(target)
        ->scalar(QStringLiteral("SELECT 1 FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase "
                                "WHERE d.datname = ? AND s.setrole = 0 AND 'default_transaction_read_only=on' = ANY (s.setconfig)"),
                 {target.name})
        .isValid();
}

} // namespace qmx
