// Start-up of the process: the connection, the schema, the tool service, the two session
// contexts and the version check, in that order.
#pragma once
#include "app/dblink.h"
#include "app/kortool.h"
#include "app/session.h"
#include "platform/dbconfig.h"
#include "platform/tdm.h"
#include <QStringList>
#include <memory>

namespace qmx {

// What moving an older version's files out of the executable's folder did, by file name
// relative to the folders.
struct OldFilesMove {
    QString from, to;
    QStringList moved;  // now in `to`, gone from `from`
    QStringList kept;   // `to` had its own: that one is used, the old one is left untouched
    QStringList failed; // could not be moved; still in `from`
    // One message per non-empty list, for the user.
    QStringList messages() const;
};

// Earlier versions kept the company's files beside the executable (the build folder, where a
// rebuild from scratch deletes them). Moves them from oldDir to newDir: sysfile.ini, the SQLite
// database that sysfile.ini names (or qmx.db) when it lies inside oldDir, with its -wal, -shm
// and -journal files, and the files of templates/ and backup/. Nothing is overwritten: a file
// newDir already has stays as it is, and so does the old one. Nothing to do when both are the
// same folder.
OldFilesMove MoveOldProgramFiles(const QString& oldDir, const QString& newDir);

// Start-up: sets the program folder (ChooseProgramDir with the --home value) and moves the files
// of the old place into it. Returns the messages to show.
QStringList SettleProgramDir(const QString& home);

// Database named by a --db argument, else by sysfile.ini's [database] section.
DbConfig ResolveDbConfig(const QString& dbArgument);

// Opens the database (creating an empty SQLite file or PostgreSQL database when asked) and
// brings its schema up to date. Returns the number of migrations applied.
int InitDatabase(const DbConfig& config);

// The process-wide objects; destroying it frees the logged-in operator, g_link, g_tool and the
// connection in that order. The program and the tests start through it alike.
class AppSession {
public:
    // Connects, migrates, creates g_tool and g_link. Raises qmx::Error on failure.
    explicit AppSession(const DbConfig& config);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // The version check; true when the updater was started and the program must end.
    bool updateStarted(const QString& exeName, const QString& ownVersion);

    // What core flows receive: the connection, the tool, the parameters and the operator
    // logged in at this moment (g_czy).
    Session session() const;
    Tdm& db() const { return *m_db; }
    // Reads the parameters again (after they were changed and saved).
    void reloadParams();

private:
    std::unique_ptr<Tdm> m_db;
    std::unique_ptr<TKORTOOL> m_tool;
    std::unique_ptr<tdblink> m_link;
};

// The program's session, for the windows (core flows receive theirs as a parameter). Raises
// qmx::Error before start-up.
Session currentSession();

} // namespace qmx
