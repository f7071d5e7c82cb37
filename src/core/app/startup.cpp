// Start-up and shut-down of the process-wide objects.
#include "app/startup.h"
#include "app/versioncheck.h"
#include "platform/errors.h"
#include "platform/migrations.h"
#include <QDir>
#include <QFileInfo>

namespace qmx {

namespace {

// Moves one file unless the target exists; QFile::rename copies across file systems.
void moveOne(const QString& rel, const QDir& from, const QDir& to, OldFilesMove& out) {
    const QString source = from.filePath(rel), target = to.filePath(rel);
    // A source that is absent or is a folder goes into none of the three lists, so no message
    // mentions it.
    if (!QFileInfo(source).isFile()) return;
    if (QFileInfo::exists(target)) {
        out.kept << rel;
        return;
    }
    // QFile::rename does not create folders, so the target's folder has to exist first, for
    // example templates/ in a new data folder.
    QDir().mkpath(QFileInfo(target).absolutePath());
    (QFile::rename(source, target) ? out.moved : out.failed) << rel;
}

// The SQLite file sysfile.ini in dir names, relative to dir; empty when it is elsewhere or the
// database is a server.
QString localDatabase(const QDir& dir) {
    try {
        const DbConfig c = DbConfig::fromIni(dir.filePath(QStringLiteral("sysfile.ini")), dir.absolutePath());
        if (c.isPostgres()) return {};
        // With dir /opt/qmx, the file /opt/qmx/data/a.db gives "data/a.db" and is moved. /srv/a.db
        // gives "../../srv/a.db" and is refused by the ".." test, because a database kept
        // elsewhere stays where it is.
        const QString rel = dir.relativeFilePath(QDir::cleanPath(c.file));
        return rel.startsWith(QStringLiteral("..")) || QFileInfo(rel).isAbsolute() ? QString() : rel;
    } catch (const Error&) {
        return {}; // an ini that cannot be read names nothing to move
    }
}

} // namespace

OldFilesMove MoveOldProgramFiles(const QString& oldDir, const QString& newDir) {
    OldFilesMove out;
    const QDir from(oldDir), to(newDir);
    out.from = from.absolutePath();
    out.to = to.absolutePath();
    if (out.from == out.to || !from.exists()) return out;
    // Read before sysfile.ini moves.
    const QString database = localDatabase(from);
    if (!database.isEmpty()) {
        // A database that newDir already has wins, and its old journals stay with the old file.
        if (QFileInfo::exists(to.filePath(database))) {
            if (QFileInfo(from.filePath(database)).isFile()) out.kept << database;
        } else {
            // The journals follow only when the database itself moved. SQLite finds them by the
            // database's name and folder, and a -wal file parted from its database can take
            // committed changes with it.
            moveOne(database, from, to, out);
            if (out.moved.contains(database))
                for (const char* suffix : {"-wal", "-shm", "-journal"}) moveOne(database + QLatin1String(suffix), from, to, out);
        }
    }
    moveOne(QStringLiteral("sysfile.ini"), from, to, out);
    for (const QString folder : {QStringLiteral("templates"), QStringLiteral("backup")}) {
        const QDir sub(from.filePath(folder));
        if (!sub.exists()) continue;
        // entryList returns a finished list, so moving files out during the loop does not disturb
        // it. Subfolders are not listed and stay behind, in which case rmdir leaves the folder in
        // place.
        for (const QString& f : sub.entryList(QDir::Files | QDir::Hidden)) moveOne(folder + u'/' + f, from, to, out);
        from.rmdir(folder); // only when emptied
    }
    return out;
}

QStringList OldFilesMove::messages() const {
    QStringList out;
    // The arguments are passed in one arg() call so that they are replaced in a single pass.
    // Chained calls would also replace a "%1" that happens to stand in a folder or file name.
    if (!moved.isEmpty())
        out << QStringLiteral("以下文件已从程序文件夹 %1 移到数据文件夹 %2：\n%3").arg(from, to, moved.join(u'\n'));
    if (!kept.isEmpty())
        out << QStringLiteral("数据文件夹 %2 中已有以下文件，程序使用这些文件；程序文件夹 %1 中的旧文件未移动，也未改动：\n%3")
                   .arg(from, to, kept.join(u'\n'));
    if (!failed.isEmpty())
        out << QStringLiteral("以下文件无法从 %1 移到 %2，请手动移动：\n%3").arg(from, to, failed.join(u'\n'));
    return out;
}

QStringList SettleProgramDir(const QString& home) {
    // Has to run before ResolveDbConfig, which works from ProgramDir() and SysFile(). An empty
    // oldDir means there is nothing to move and no message.
    const ProgramDirChoice c = ChooseProgramDir(home, ExecutableDir(), UserDataDir());
    setProgramDir(c.dir);
    return c.oldDir.isEmpty() ? QStringList() : MoveOldProgramFiles(c.oldDir, c.dir).messages();
}

DbConfig ResolveDbConfig(const QString& dbArgument) {
    // A given argument wins outright, and sysfile.ini is then not consulted.
    if (!dbArgument.isEmpty()) return DbConfig::fromArgument(dbArgument, ProgramDir());
    return DbConfig::fromIni(SysFile(), ProgramDir());
}

int InitDatabase(const DbConfig& config) {
    Tdm::createPostgresDatabaseIfMissing(config);
    // This connection lasts only for the call; AppSession opens its own.
    Tdm db(config, QStringLiteral("qmx_init"));
    return migrate(db);
}

namespace {
// Not an owner: it points to the AppSession that was constructed last and is cleared by that
// object's destructor.
AppSession* g_session = nullptr;
} // namespace

AppSession::AppSession(const DbConfig& config) {
    // When a constructor throws, its destructor does not run, yet the members already built are
    // destroyed. The handler therefore clears the global pointers, which would otherwise point to
    // freed objects.
    try {
        Tdm::createPostgresDatabaseIfMissing(config);
        m_db = std::make_unique<Tdm>(config);
        setDm(m_db.get());
        // An archive is opened as it was kept.
        if (!m_db->readOnly()) migrate(*m_db);
        m_tool = std::make_unique<TKORTOOL>(*m_db);
        setGTool(m_tool.get());
        m_link = std::make_unique<tdblink>(*m_db);
        setGLink(m_link.get());
        // Set last, so currentSession() cannot hand out a session that is only half built.
        g_session = this;
    } catch (...) {
        setGLink(nullptr);
        setGTool(nullptr);
        setDm(nullptr);
        throw;
    }
}

// Each global pointer is cleared before its object goes. The link and the tool were built on the
// connection, so the connection is freed last.
AppSession::~AppSession() {
    if (g_session == this) g_session = nullptr;
    setGCzy(nullptr);
    setGLink(nullptr);
    m_link.reset();
    setGTool(nullptr);
    m_tool.reset();
    setDm(nullptr);
    m_db.reset();
}

// The result holds references, not copies. Take a new Session after reloadParams() or a login,
// since an older one still refers to the earlier parameters and operator.
Session AppSession::session() const { return {*m_db, *m_tool, *m_link, hasGCzy() ? &g_czy() : nullptr}; }

void AppSession::reloadParams() {
    // The new parameters are read before anything is replaced, so a failed read leaves the old
    // ones in use. The global is repointed before the assignment below frees the old object.
    auto fresh = std::make_unique<tdblink>(*m_db);
    setGLink(fresh.get());
    m_link = std::move(fresh);
}

Session currentSession() {
    if (!g_session) throw Error(QStringLiteral("会话尚未创建"));
    return g_session->session();
}

bool AppSession::updateStarted(const QString& exeName, const QString& ownVersion) {
    return CheckForUpdate(*m_db, exeName, ownVersion, SysFile());
}

} // namespace qmx
