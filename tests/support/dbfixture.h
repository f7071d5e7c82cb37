// A fresh, migrated database for each test: SQLite or PostgreSQL as QMX_TEST_DB says.
#pragma once
#include "app/startup.h"
#include "platform/decimal.h"
#include "platform/tdm.h"
#include "testenv.h"
#include <gtest/gtest.h>
#include <atomic>
#include <memory>

namespace qmx::test {

// An exact decimal from its text.
inline Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Creates a database (PostgreSQL: a copy of the migrated template when it exists) and starts the
// program's session on it through the program's own start-up (AppSession). Dropped again after
// the test.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Tdm& db() { return m_app ? m_app->db() : *m_db; }
    // What core flows receive; the operator is whoever is logged in (g_czy) at the call.
    Session session() const { return m_app->session(); }
    bool isPostgres() const { return m_config.isPostgres(); }
    const DbConfig& config() const { return m_config; }
    // Another connection to the same database, as a second workstation (callable from any
    // thread; use the connection only in the thread that opened it).
    std::unique_ptr<Tdm> openSecond();
    // Re-reads the system parameters into the session (and g_link).
    void reloadLinks() { m_app->reloadParams(); }
    // Runs one statement and returns the first value (for assertions).
    QVariant value(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }
    int count(const QString& table) { return value("SELECT count(*) FROM " + table).toInt(); }
    // Logs the operator with this key in (g_czy), as the login window does.
    void login(int autoid);
    // The key of the built-in administrator (operator 00), and logging it in.
    int adminKey() { return value("SELECT autoid FROM kh_yhyinfo WHERE kh_no = '00'").toInt(); }
    void loginAdmin() { login(adminKey()); }

    // When false, the database is left empty (no schema): for migration tests.
    virtual bool migrated() const { return true; }

private:
    DbConfig m_config;
    QString m_pgName;
    std::unique_ptr<AppSession> m_app; // migrated databases
    std::unique_ptr<Tdm> m_db;         // empty databases, for migration tests
    std::unique_ptr<QTemporaryDir> m_dir;
    std::atomic<int> m_second{0};
};

// The PostgreSQL server for tests (admin database), from QMX_TEST_PG.
DbConfig testPostgresAdmin();

} // namespace qmx::test
