// Where the database is: read from sysfile.ini's [database] section or from a --db argument.
#pragma once
#include <QString>

namespace qmx {

struct DbConfig {
    enum class Driver { Sqlite, Postgres };
    Driver driver = Driver::Sqlite;
    QString file;      // SQLite file (absolute)
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString name;      // PostgreSQL database name
    QString user;      // PostgreSQL user; the password comes from libpq (.pgpass, PGPASSWORD)
    bool readOnly = false; // open for reading only (an archive is opened so whatever this says)

    bool isPostgres() const { return driver == Driver::Postgres; }
    // "sqlite:/path/qmx.db" or "postgresql://host:port/name?user=u", for messages; never a secret.
    QString describe() const;

    // The [database] section of the ini file; relative SQLite paths are taken from programDir.
    static DbConfig fromIni(const QString& iniPath, const QString& programDir);
    // "postgresql://host:port/name?user=u" (or postgres://) or a SQLite file path.
    // Raises ConfigError for a URL that carries a password or cannot be read.
    static DbConfig fromArgument(const QString& arg, const QString& programDir);
};

} // namespace qmx
