// Functions the embedded SQLite connection gets so that it answers like PostgreSQL.
#pragma once
#include <QSqlDatabase>

namespace qmx {

// Replaces SQLite's LIKE (ASCII-only case folding) with one that folds every letter as
// PostgreSQL's ILIKE does ("école" LIKE "%COLE" on both backends). Raises DbError when the
// connection is not an open SQLite one.
void installSqliteFunctions(const QSqlDatabase& db);

// The matching itself: pattern with % and _ and an optional escape character, case folded.
bool likeMatch(const QString& pattern, const QString& text, QChar escape = QChar());

} // namespace qmx
