// Start-up of the process: the connection, the schema, the tool service, the two session
// contexts and the version check, in that order.
#pragma once
#include "app/dblink.h"
#include "app/kortool.h"
#include "platform/dbconfig.h"
#include "platform/tdm.h"
#include <memory>

namespace qmx {

// Database named by a --db argument, else by sysfile.ini's [database] section.
DbConfig ResolveDbConfig(const QString& dbArgument);

// Opens the database (creating an empty SQLite file or PostgreSQL database when asked) and
// brings its schema up to date. Returns the number of migrations applied.
int InitDatabase(const DbConfig& config);

// The process-wide objects; destroying it frees g_link, g_link2, g_tool and the connection in
// that order.
class AppSession {
public:
    // Connects, migrates, creates g_tool, g_link, g_link2. Raises qmx::Error on failure.
    explicit AppSession(const DbConfig& config);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // The version check; true when the updater was started and the program must end.
    bool updateStarted(const QString& exeName, const QString& ownVersion);

private:
    std::unique_ptr<Tdm> m_db;
    std::unique_ptr<TKORTOOL> m_tool;
    std::unique_ptr<tdblink> m_link, m_link2;
};

} // namespace qmx
