// Schema migrations: numbered scripts shipped inside the program, applied in order.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace qmx {

class Tdm;

struct Migration {
    int version = 0;
    QString name;
    QStringList files; // resource paths, applied in this order
};

// Migrations found under ":/db/migrations": a file "NNNN_name.sql" or a folder "NNNN_name/"
// whose .sql files run in name order. A file ending in ".sqlite.sql" or ".postgres.sql" runs
// on that backend only.
std::vector<Migration> availableMigrations();
int latestSchemaVersion();
// Version recorded in schema_version; 0 for an empty database.
int currentSchemaVersion(Tdm& db);
// Applies every pending migration in one transaction and returns how many ran. Raises
// ConfigError when the database is newer than the program.
int migrate(Tdm& db);
// Applies the migrations up to and including version upTo only: an older schema, for checking
// how the program brings an old database or backup up to date.
int migrate(Tdm& db, int upTo);

} // namespace qmx
