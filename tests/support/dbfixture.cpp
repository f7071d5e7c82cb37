// Per-test databases on both backends.
#include "dbfixture.h"
#include "app/kh_yhyinfo.h"
#include "platform/errors.h"
#include "platform/migrations.h"
#include <QCoreApplication>
#include <QUuid>

namespace qmx::test {

// Gives each test a database of its own and removes it afterwards. SetUp picks the backend from
// QMX_TEST_DB, fills m_config and opens either an AppSession or, when migrated() is false, a bare
// Tdm. openSecond connects again through the same m_config, so SetUp must have run first. TearDown
// closes the connections before it removes the database.
DbConfig testPostgresAdmin() {
    const QString url = qEnvironmentVariable("QMX_TEST_PG");
    if (url.isEmpty()) throw Error("QMX_TEST_DB=postgres needs QMX_TEST_PG=postgresql://host:port/postgres?user=...");
    return DbConfig::fromArgument(url, QString());
}

// The prompter is shared between tests, so answers left in its queues would reply to the next
// test's questions.
void DbTest::SetUp() {
    prompter().clear();
    prompter().answers.clear();
    prompter().defaultAnswer = false;
    prompter().askAnswers.clear();
    prompter().askDefault = Prompter::Answer::No;
    const QString backend = qEnvironmentVariable("QMX_TEST_DB", "sqlite");
    try {
        if (backend == "postgres") {
            DbConfig admin = testPostgresAdmin();
            // Process id plus 12 hex digits keeps parallel runs apart and is valid as an unquoted
            // SQL name. It is set before the database exists, hence IF EXISTS in TearDown.
            m_pgName = QStringLiteral("qmxt_%1_%2").arg(QCoreApplication::applicationPid())
                           .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
            {
                Tdm a(admin, "qmx_test_admin");
                // An unmigrated test must start empty, so it never copies the template.
                bool haveTemplate = migrated() &&
                    a.scalar("SELECT 1 FROM pg_database WHERE datname = 'qmx_template'").isValid();
                a.exec(QStringLiteral("CREATE DATABASE %1%2").arg(m_pgName,
                        haveTemplate ? QStringLiteral(" TEMPLATE qmx_template") : QString()));
            }
            m_config = admin;
            m_config.name = m_pgName;
        } else if (backend == "sqlite") {
            m_dir = std::make_unique<QTemporaryDir>();
            m_config.driver = DbConfig::Driver::Sqlite;
            m_config.file = m_dir->filePath("test.db");
        } else {
            FAIL() << "unknown QMX_TEST_DB " << backend.toStdString();
        }
        if (migrated()) {
            m_app = std::make_unique<AppSession>(m_config);
        } else {
            m_db = std::make_unique<Tdm>(m_config);
            setDm(m_db.get());
        }
    } catch (const Error& e) {
        FAIL() << "test database: " << e.message().toStdString();
    }
}

// The atomic counter gives threads calling at once different names: qmx_second_1, then
// qmx_second_2.
std::unique_ptr<Tdm> DbTest::openSecond() {
    return std::make_unique<Tdm>(m_config, QStringLiteral("qmx_second_%1").arg(++m_second));
}

void DbTest::TearDown() {
    m_app.reset();
    // Clears the global pointer before the Tdm behind it is destroyed.
    if (m_db) setDm(nullptr);
    m_db.reset();
    if (!m_pgName.isEmpty()) {
        try {
            Tdm a(testPostgresAdmin(), "qmx_test_admin");
            // FORCE ends sessions still connected, which would otherwise block the drop.
            a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
        } catch (const Error&) {
        }
    }
    m_dir.reset();
}

void DbTest::login(int autoid) {
    auto op = std::make_unique<Tkh_yhyinfo>(db());
    op->Load(autoid);
    setGCzy(std::move(op));
}

} // namespace qmx::test
