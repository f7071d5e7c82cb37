// Start-up and shut-down of the process-wide objects.
#include "app/startup.h"
#include "app/versioncheck.h"
#include "platform/migrations.h"

namespace qmx {

DbConfig ResolveDbConfig(const QString& dbArgument) {
    if (!dbArgument.isEmpty()) return DbConfig::fromArgument(dbArgument, ProgramDir());
    return DbConfig::fromIni(SysFile(), ProgramDir());
}

int InitDatabase(const DbConfig& config) {
    Tdm::createPostgresDatabaseIfMissing(config);
    Tdm db(config, QStringLiteral("qmx_init"));
    return migrate(db);
}

AppSession::AppSession(const DbConfig& config) {
    try {
        Tdm::createPostgresDatabaseIfMissing(config);
        m_db = std::make_unique<Tdm>(config);
        setDm(m_db.get());
        migrate(*m_db);
        m_tool = std::make_unique<TKORTOOL>(*m_db);
        setGTool(m_tool.get());
        m_link = std::make_unique<tdblink>(*m_db);
        m_link2 = std::make_unique<tdblink>(*m_db);
        setGLinks(m_link.get(), m_link2.get());
    } catch (...) {
        setGLinks(nullptr, nullptr);
        setGTool(nullptr);
        setDm(nullptr);
        throw;
    }
}

AppSession::~AppSession() {
    setGLinks(nullptr, nullptr);
    m_link2.reset();
    m_link.reset();
    setGTool(nullptr);
    m_tool.reset();
    setDm(nullptr);
    m_db.reset();
}

bool AppSession::updateStarted(const QString& exeName, const QString& ownVersion) {
    return CheckForUpdate(*m_db, exeName, ownVersion, SysFile());
}

} // namespace qmx
