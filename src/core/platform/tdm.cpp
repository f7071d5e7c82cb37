// The database connection: opening, statements with bound values, transactions.
#include "platform/tdm.h"
#include "platform/dbcopy.h"
#include "platform/errors.h"
#include "platform/sqlitefunctions.h"
#include "platform/verbatimresult.h"
#include <QFileInfo>
#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

namespace qmx {

namespace {

// Distinct statement texts kept prepared per connection.
constexpr int kMaxPrepared = 512;
Tdm* g_dm = nullptr;

QString errorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// SQLite takes a leading U+FEFF of a bound text for a byte-order mark and drops it; doubling it
// leaves the one that belongs to the text.
QVariant sqliteBindable(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) return v;
    const QString s = v.toString();
    return s.startsWith(QChar(0xFEFF)) ? QVariant(QChar(0xFEFF) + s) : v;
}

// The error as the kind a caller can act on, from the database's code and message.
DbError classify(const QSqlError& e, bool postgres) {
    const QString text = errorText(e);
    const QString code = e.nativeErrorCode();
    using K = DbError::Kind;
    if (postgres) {
        if (code == QLatin1String("23505")) {
            // duplicate key value violates unique constraint "name"
            const qsizetype a = text.indexOf(u'"'), b = text.indexOf(u'"', a + 1);
            return DbError(text, K::UniqueViolation, code, a >= 0 && b > a ? text.mid(a + 1, b - a - 1) : QString());
        }
        if (code == QLatin1String("55P03")) return DbError(text, K::LockTimeout, code);
        if (code == QLatin1String("40P01") || code == QLatin1String("40001")) return DbError(text, K::Deadlock, code);
        return DbError(text, K::Other, code);
    }
    // SQLite: result codes 5 (busy) and 6 (locked); 19 / 2067 constraint with its message
    // "UNIQUE constraint failed: TABLE.COLUMN, ..." or "... failed: index 'name'".
    const int rc = code.toInt();
    if ((rc & 0xff) == 5 || (rc & 0xff) == 6) return DbError(text, K::LockTimeout, code);
    static const QString unique = QStringLiteral("UNIQUE constraint failed: ");
    if ((rc & 0xff) == 19 && text.startsWith(unique)) {
        QString what = text.mid(unique.size()).trimmed();
        if (what.startsWith(QLatin1String("index '")) && what.endsWith(u'\''))
            what = what.mid(7, what.size() - 8);
        return DbError(text, K::UniqueViolation, code, what);
    }
    return DbError(text, K::Other, code);
}

QSqlDatabase openConnection(const DbConfig& c, const QString& name, bool readOnly) {
    if (c.isPostgres()) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            throw ConfigError(QStringLiteral("缺少 PostgreSQL 数据库驱动 (QPSQL)"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setDatabaseName(c.name);
        if (!c.user.isEmpty()) db.setUserName(c.user);
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=qmx"));
        return db;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw ConfigError(QStringLiteral("缺少 SQLite 数据库驱动 (QSQLITE)"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(c.file);
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000;QSQLITE_OPEN_READONLY")
                                  : QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    return db;
}
} // namespace

Tdm& dm() {
    if (!g_dm) throw Error(QStringLiteral("数据库尚未连接"));
    return *g_dm;
}
bool hasDm() { return g_dm != nullptr; }
void setDm(Tdm* tdm) { g_dm = tdm; }

Tdm::Tdm(const DbConfig& config, const QString& connectionName)
    : m_name(connectionName), m_config(config), m_dialect(config.isPostgres()) {
    if (QSqlDatabase::contains(m_name))
        throw Error(QStringLiteral("连接名重复: %1").arg(m_name));
    if (!config.isPostgres()) {
        QDir().mkpath(QFileInfo(config.file).absolutePath());
        m_readOnly = config.readOnly || isMarkedReadOnly(config);
    }
    QSqlDatabase db = openConnection(config, m_name, m_readOnly);
    if (!db.open()) {
        QString msg = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("无法连接数据库 %1: %2").arg(config.describe(), msg));
    }
    if (!config.isPostgres() && m_readOnly) {
        installSqliteFunctions(adoc());
    } else if (!config.isPostgres()) {
        // WAL lets readers go on while one workstation writes; foreign keys are not used.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // A commit that was reported survives a power cut (NORMAL may lose the last ones in WAL).
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        installSqliteFunctions(adoc());
    } else {
        exec(QStringLiteral("SET client_min_messages TO warning"));
        // A row or key lock held by another workstation fails after a while instead of
        // freezing the window, as SQLite's busy timeout does.
        exec(QStringLiteral("SET lock_timeout = '15s'"));
        if (config.readOnly) exec(QStringLiteral("SET default_transaction_read_only = on"));
        // An archive is read-only on the server itself.
        m_readOnly = scalar(QStringLiteral("SHOW default_transaction_read_only")).toString() == QLatin1String("on");
    }
}

Tdm::~Tdm() {
    m_prepared.clear(); // before the connection goes, as statements refer to it
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_txDepth > 0) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            m_failedInTransaction.clear();
            db.close();
        }
    }
    if (g_dm == this) g_dm = nullptr;
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery Tdm::prepareAndRun(const QString& sql, const QVariantList& params, bool reuse) {
    // Preparing costs a parse on SQLite and, on PostgreSQL, a PREPARE and a DEALLOCATE round
    // trip; statements run again and again (posting runs the same few per line) skip both.
    reuse = reuse && !params.isEmpty();
    QSqlQuery q;
    bool ok = true;
    ++m_traffic.statements;
    ++m_traffic.roundTrips;
    if (auto it = m_prepared.constFind(sql); reuse && it != m_prepared.constEnd()) {
        q = *it;
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, isPostgres() ? params[i] : sqliteBindable(params[i]));
        ok = q.exec();
    } else {
        q = QSqlQuery(adoc());
        // PostgreSQL forward-only results arrive row by row and are lost when another statement
        // runs on the connection before they are read; fetch them whole there.
        q.setForwardOnly(!isPostgres());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else {
            ok = q.prepare(sql);
            ++m_traffic.prepares;
            if (isPostgres()) m_traffic.roundTrips += reuse ? 1 : 2;
            if (ok && reuse) {
                // Dropping statements frees them on the server, which an aborted PostgreSQL
                // transaction refuses; the set is only trimmed outside transactions.
                if (m_prepared.size() >= kMaxPrepared && m_txDepth == 0) m_prepared.clear();
                m_prepared.insert(sql, q);
            }
            if (ok) {
                for (const QVariant& p : params) q.addBindValue(isPostgres() ? p : sqliteBindable(p));
                ok = q.exec();
            }
        }
    }
    if (!ok) {
        DbError error = classify(q.lastError(), isPostgres());
        // Inside an aborted PostgreSQL transaction the server refuses to free the prepared
        // statement; keep it until the transaction ends.
        if (isPostgres() && m_txDepth > 0 && !reuse) m_failedInTransaction.push_back(q);
        if (reuse) q.finish();
        throw error;
    }
    return q;
}

QSqlQuery Tdm::query(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepareAndRun(sql, params);
    if (isPostgres()) return verbatimPostgresResult(std::move(q));
    return q;
}

QSqlQuery Tdm::queryPrepared(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepareAndRun(sql, params, true);
    if (isPostgres()) return verbatimPostgresResult(std::move(q));
    return q;
}

int Tdm::exec(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepareAndRun(sql, params, true);
    int n = q.numRowsAffected();
    q.finish();
    return n;
}

QVariant Tdm::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = prepareAndRun(sql, params, true);
    if (isPostgres()) q = verbatimPostgresResult(std::move(q));
    QVariant v;
    if (q.next()) v = q.value(0);
    q.finish();
    return v;
}

void Tdm::execScript(const QString& script) {
    for (const QString& stmt : splitSqlStatements(script)) exec(stmt);
}

void Tdm::begin() {
    if (m_txDepth++ > 0) return;
    m_rollbackOnly = false;
    try {
        // IMMEDIATE takes SQLite's write lock at once, so concurrent writers queue on the
        // busy timeout instead of failing half-way through.
        exec(isPostgres() || m_readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        m_txDepth = 0;
        throw;
    }
}

void Tdm::commit() {
    if (m_txDepth <= 0) throw Error(QStringLiteral("没有进行中的事务"));
    if (--m_txDepth > 0) return;
    if (m_rollbackOnly) {
        endTransaction(QStringLiteral("ROLLBACK"));
        throw Error(QStringLiteral("事务已回滚"));
    }
    try {
        endTransaction(QStringLiteral("COMMIT"));
    } catch (...) {
        try { endTransaction(QStringLiteral("ROLLBACK")); } catch (...) {}
        throw;
    }
}

void Tdm::endTransaction(const QString& statement) {
    try {
        exec(statement);
    } catch (...) {
        m_failedInTransaction.clear();
        throw;
    }
    m_failedInTransaction.clear();
}

void Tdm::rollback() {
    if (m_txDepth <= 0) return;
    if (--m_txDepth > 0) { m_rollbackOnly = true; return; }
    endTransaction(QStringLiteral("ROLLBACK"));
}

void Tdm::lockKeyAllocation(const QString& table) {
    if (m_txDepth == 0) throw Error(QStringLiteral("分配主键需要在事务中进行"));
    lockName(table.toLower());
}

void Tdm::lockName(const QString& name) {
    if (m_txDepth == 0) throw Error(QStringLiteral("加锁需要在事务中进行"));
    if (!isPostgres()) return;
    exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {name});
}

void Tdm::createPostgresDatabaseIfMissing(const DbConfig& config) {
    if (!config.isPostgres()) return;
    DbConfig admin = config;
    admin.name = QStringLiteral("postgres");
    const QString conn = QStringLiteral("qmx_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    Tdm a(admin, conn);
    QVariant exists = a.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {config.name});
    if (exists.isValid()) return;
    // The name cannot be bound here: quote it as an identifier.
    QString ident = config.name;
    ident.replace(u'"', QStringLiteral("\"\""));
    a.exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8'").arg(ident));
}

namespace {
// A CREATE TRIGGER statement whose BEGIN ... END body is not closed yet.
bool isOpenTrigger(const QString& statement) {
    const QString t = statement.simplified().toUpper();
    return t.startsWith(QLatin1String("CREATE TRIGGER")) && !t.endsWith(QLatin1String(" END"));
}
} // namespace

QStringList splitSqlStatements(const QString& script) {
    QStringList out;
    QString cur;
    enum { Normal, Single, Double, LineComment, BlockComment } st = Normal;
    for (int i = 0; i < script.size(); ++i) {
        QChar c = script[i];
        QChar n = i + 1 < script.size() ? script[i + 1] : QChar();
        switch (st) {
        case Normal:
            if (c == u'\'') st = Single;
            else if (c == u'"') st = Double;
            else if (c == u'-' && n == u'-') { st = LineComment; ++i; continue; }
            else if (c == u'/' && n == u'*') { st = BlockComment; ++i; continue; }
            else if (c == u';') {
                // A trigger's body holds statements of its own: the trigger ends after its END.
                if (isOpenTrigger(cur)) { cur += c; continue; }
                if (!cur.trimmed().isEmpty()) out << cur.trimmed();
                cur.clear();
                continue;
            }
            cur += c;
            break;
        case Single:
            cur += c;
            if (c == u'\'') st = Normal;
            break;
        case Double:
            cur += c;
            if (c == u'"') st = Normal;
            break;
        case LineComment:
            if (c == u'\n') { st = Normal; cur += c; }
            break;
        case BlockComment:
            if (c == u'*' && n == u'/') { st = Normal; ++i; }
            break;
        }
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

} // namespace qmx
