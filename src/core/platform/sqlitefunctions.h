// Functions the embedded SQLite connection gets so that it answers like PostgreSQL.
#pragma once
#include <QSqlDatabase>

struct sqlite3;

namespace qmx {

// The SQLite handle of an open QSQLITE connection; raises DbError for any other connection.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Replaces SQLite's LIKE (ASCII-only case folding) with one that folds every letter as
// PostgreSQL's ILIKE does ("école" LIKE "%COLE" on both backends). Raises DbError when the
// connection is not an open SQLite one.
void installSqliteFunctions(const QSqlDatabase& db);

// The matching itself: pattern with % and _ and an optional escape character, case folded.
bool likeMatch(const QString& pattern, const QString& text, QChar escape = QChar());

} // namespace qmx
