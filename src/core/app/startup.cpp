// Start-up and shut-down of the process-wide objects.
#include "app/startup.h"
#include "app/versioncheck.h"
#include "platform/errors.h"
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

namespace {
AppSession* g_session = nullptr;
} // namespace

AppSession::AppSession(const DbConfig& config) {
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
        g_session = this;
    } catch (...) {
        setGLink(nullptr);
        setGTool(nullptr);
        setDm(nullptr);
        throw;
    }
}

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

Session AppSession::session() const { return {*m_db, *m_tool, *m_link, hasGCzy() ? &g_czy() : nullptr}; }

void AppSession::reloadParams() {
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
