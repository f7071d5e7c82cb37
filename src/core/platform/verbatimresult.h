// Results read from PostgreSQL with every text exactly as stored.
#pragma once
#include <QSqlQuery>

namespace qmx {

// Wraps an executed PostgreSQL query (fetched whole) so that a text beginning with U+FEFF keeps
// that character: the driver decodes values with a UTF-8 decoder that drops a leading byte-order
// mark, so the raw bytes are consulted for such values. Rows are navigated as usual.
QSqlQuery verbatimPostgresResult(QSqlQuery executed);

} // namespace qmx
