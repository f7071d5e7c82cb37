// Whole-database copies (备份与恢复): a consistent snapshot to a file, its check, and putting a
// snapshot back into the live database or into a new one. The only place where SQLite and
// PostgreSQL differ for backups: SQLite copies with VACUUM INTO and the backup API, PostgreSQL
// with pg_dump / pg_restore / psql run as processes (the password only through libpq's own
// .pgpass, PGPASSFILE or PGPASSWORD).
#pragma once
#include "platform/dbconfig.h"
#include <QString>

namespace qmx {

class Tdm;

enum class SnapshotKind { Unknown, Sqlite, PostgresDump };

// What a file holds, from its first bytes.
SnapshotKind snapshotKindOf(const QString& file);
// File name ending of a backup of this backend (".db", ".dump").
QString snapshotSuffix(const DbConfig& config);

// Writes a consistent copy of the database to `file`, which must not exist. Runs outside any
// transaction; other workstations keep working and the copy holds what was committed.
void writeSnapshot(Tdm& db, const QString& file);

// Checks a copy: SQLite opens read-only and passes integrity_check; a PostgreSQL dump is listed
// by pg_restore. Returns the schema version recorded in it; raises Error with the cause when the
// file is damaged or is not a database of this program.
int verifySnapshot(const QString& file);

// Replaces the live data by the copy, completely or not at all. SQLite: the backup API into the
// live connection; PostgreSQL: one transaction. Raises DbError(LockTimeout) when another
// workstation is writing (nothing changed). The connection stays open and usable.
void restoreSnapshotInto(Tdm& db, const QString& file);

// Creates a new database from the copy: a SQLite file `target.file` or a PostgreSQL database
// `target.name` on target's server. The target must not exist yet.
void createFromSnapshot(const QString& file, const DbConfig& target);
// True when the target database (file or server database) exists.
bool databaseExists(const DbConfig& target);

// Removes a database made by createFromSnapshot (a SQLite file with its side files, or a server
// database); quiet when it is not there.
void removeDatabase(const DbConfig& target);
// A SQLite file and its -wal, -shm and -journal files.
void removeDatabaseFile(const QString& path);

// Marks a database as an archive: every later connection to it reads only.
void markReadOnly(const DbConfig& target);
// True for a database marked by markReadOnly (a missing one is not).
bool isMarkedReadOnly(const DbConfig& target);

// A database name for a new file or server database: letters, digits, '_' and '-', starting
// with a letter or digit, at most 60 characters.
bool isPlainDatabaseName(const QString& name);

} // namespace qmx
