// Applying schema migrations, recorded in schema_version.
#include "platform/migrations.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <limits>
#include <map>

namespace qmx {

namespace {
// Brings a database's schema up to date from scripts in the program's resources.
// availableMigrations() turns resource names into a list ascending by version; migrate() compares
// it with the highest version in schema_version and runs what lies above inside one transaction,
// adding a row per version. The version is read twice: first before the transaction, so an
// up-to-date database returns without taking a lock, and again once the lock is held.
const QString kRoot = QStringLiteral(":/db/migrations");

bool appliesTo(const QString& file, bool pg) {
    if (file.endsWith(QStringLiteral(".sqlite.sql"))) return !pg;
    if (file.endsWith(QStringLiteral(".postgres.sql"))) return pg;
    return true;
}

QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("无法读取 %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

void ensureVersionTable(Tdm& db) {
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                           "version INTEGER NOT NULL PRIMARY KEY, name VARCHAR(100), "
                           "applied_at VARCHAR(30))"));
}
} // namespace

std::vector<Migration> availableMigrations() {
    // The lazy name group leaves a backend suffix out: 0007_items.sqlite.sql gives 0007, items and
    // .sql, the same name as 0007_items.postgres.sql, so both join one migration.
    static const QRegularExpression re(QStringLiteral("^(\\d+)_(.+?)(\\.(sqlite|postgres))?(\\.sql)?$"));
    // Sorted by number rather than by file name, so callers can take back() as the newest version.
    std::map<int, Migration> byVersion;
    QDir root(kRoot);
    for (const QFileInfo& fi : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto m = re.match(fi.fileName());
        if (!m.hasMatch() || (!fi.isDir() && m.captured(5).isEmpty())) continue;
        const int version = m.captured(1).toInt();
        Migration& mig = byVersion[version];
        // One version is one migration: a folder, one file, or a file per backend.
        if (!mig.files.isEmpty() && mig.name != m.captured(2))
            throw ConfigError(QStringLiteral("迁移脚本版本号重复: %1 (%2, %3)").arg(version).arg(mig.name, m.captured(2)));
        mig.version = version;
        mig.name = m.captured(2);
        if (fi.isDir()) {
            QDir d(fi.filePath());
            for (const QString& f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
                mig.files << d.filePath(f);
        } else {
            mig.files << fi.filePath();
        }
    }
    std::vector<Migration> out;
    for (auto& [version, mig] : byVersion) out.push_back(mig);
    return out;
}

int latestSchemaVersion() {
    auto all = availableMigrations();
    return all.empty() ? 0 : all.back().version;
}

int currentSchemaVersion(Tdm& db) {
    // Selecting from a missing table would raise an error, so the catalogue is asked first.
    bool exists;
    if (db.isPostgres())
        exists = db.scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = 'schema_version'")).isValid();
    else
        exists = db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'")).isValid();
    if (!exists) return 0;
    // Only the highest number counts: with 5 recorded, a script numbered 4 added later is passed
    // over by migrate().
    return db.scalar(QStringLiteral("SELECT coalesce(max(version), 0) FROM schema_version")).toInt();
}

int migrate(Tdm& db) { return migrate(db, std::numeric_limits<int>::max()); }

int migrate(Tdm& db, int upTo) {
    auto all = availableMigrations();
    // Taken before the list is trimmed to upTo: with scripts up to 5, upTo 3 and a database at 4,
    // known is 5 and latest is 3, so the call returns 0 instead of raising the too-new error.
    const int known = all.empty() ? 0 : all.back().version;
    std::erase_if(all, [&](const Migration& m) { return m.version > upTo; });
    const int latest = all.empty() ? 0 : all.back().version;
    auto tooNew = [&](int current) {
        return ConfigError(QStringLiteral("数据库结构版本 %1 比本程序支持的版本 %2 新，请先升级程序。")
                               .arg(current).arg(known));
    };
    int current = currentSchemaVersion(db);
    if (current > known) throw tooNew(current);
    if (current >= latest) return 0;

    Transaction tx(db);
    if (db.isPostgres()) {
        // Two workstations starting after an upgrade must not both apply it.
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qmx schema migration'))"));
    }
    ensureVersionTable(db);
    // Another workstation may have migrated while this one waited for the lock; going by the
    // earlier value would run the same scripts a second time.
    current = currentSchemaVersion(db);
    if (current > known) throw tooNew(current);
    int applied = 0;
    for (const Migration& m : all) {
        if (m.version <= current) continue;
        for (const QString& file : m.files) {
            // A version whose files are all for the other backend still gets its row below, so
            // both backends reach the same number.
            if (!appliesTo(file, db.isPostgres())) continue;
            const QString script = db.dialect().expandSchemaTokens(readResource(file));
            for (const QString& stmt : splitSqlStatements(script)) {
                try {
                    db.exec(stmt);
                } catch (const DbError& e) {
                    throw DbError(QStringLiteral("%1 (%2): %3").arg(QFileInfo(file).fileName(), e.message(), stmt.left(200)));
                }
            }
        }
        db.exec(QStringLiteral("INSERT INTO schema_version(version, name, applied_at) VALUES (?, ?, ?)"),
                {m.version, m.name, QDateTime::currentDateTime().toString(Qt::ISODate)});
        ++applied;
    }
    tx.commit();
    return applied;
}

} // namespace qmx
