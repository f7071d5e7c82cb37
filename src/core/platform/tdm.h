// The shared data module (数据模块): the process's database connection and statement helpers.
#pragma once
#include "platform/dbconfig.h"
#include "platform/dialect.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace qmx {

// One open connection. Every value reaches SQL as a bound parameter; failures raise DbError.
class Tdm {
public:
    // Opens the connection; raises DbError (or ConfigError) when it cannot.
    explicit Tdm(const DbConfig& config, const QString& connectionName = QStringLiteral("qmx"));
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    QSqlDatabase adoc() const { return QSqlDatabase::database(m_name, false); }
    const Dialect& dialect() const { return m_dialect; }
    const DbConfig& config() const { return m_config; }
    bool isPostgres() const { return m_config.isPostgres(); }
    // The connection only reads: asked for, or the database is an archive.
    bool readOnly() const { return m_readOnly; }

    // Runs a statement that returns rows; iterate the result with next(). Numeric values
    // arrive as exact text (read them with Decimal::fromVariant). Other statements may run
    // while the result is being read.
    QSqlQuery query(const QString& sql, const QVariantList& params = {});
    // As query(), for a statement run again and again whose rows are read at once and then
    // finish()ed: it stays prepared for the next run. Never keep its result across other calls.
    QSqlQuery queryPrepared(const QString& sql, const QVariantList& params);
    // Runs a statement without result rows; returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs several statements separated by semicolons (migration scripts, our own text only).
    void execScript(const QString& script);

    // Transactions (use the Transaction guard rather than these).
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }

    // Serialises key allocation for one table inside the current transaction. On PostgreSQL an
    // advisory lock held until commit; SQLite's write transaction already excludes other writers.
    void lockKeyAllocation(const QString& table);
    // Serialises every transaction that takes the same named lock (a date's closing and the
    // audits of that date), until commit; as above, nothing to do on SQLite.
    void lockName(const QString& name);

    // What this connection has sent so far: statements run, statements prepared (parsed anew),
    // and server round trips (PostgreSQL: a prepare, a run and the freeing of a statement not
    // kept each take one; SQLite: one per statement).
    struct Traffic {
        qint64 statements = 0, prepares = 0, roundTrips = 0;
    };
    const Traffic& traffic() const { return m_traffic; }

    // Creates the PostgreSQL database named in the config when it does not exist yet.
    static void createPostgresDatabaseIfMissing(const DbConfig& config);

private:
    friend class Transaction;
    // With reuse, a statement with parameters is prepared once per connection and kept for the
    // next run of the same text (its result must be consumed before the call returns).
    QSqlQuery prepareAndRun(const QString& sql, const QVariantList& params, bool reuse = false);
    void endTransaction(const QString& statement);
    QString m_name;
    DbConfig m_config;
    Dialect m_dialect;
    int m_txDepth = 0;
    bool m_readOnly = false;
    bool m_rollbackOnly = false;
    std::vector<QSqlQuery> m_failedInTransaction; // freed once the transaction has ended
    QHash<QString, QSqlQuery> m_prepared;           // reused statements by their text
    Traffic m_traffic;
};

// The process-wide connection (dm/adoc); set at start-up.
Tdm& dm();
bool hasDm();
void setDm(Tdm* tdm);

// Splits a script into statements on semicolons outside quotes and comments.
QStringList splitSqlStatements(const QString& script);

} // namespace qmx
