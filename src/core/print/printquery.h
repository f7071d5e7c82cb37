// Print data sets read from the database.
#pragma once
#include "print/printdata.h"
#include <QSqlQuery>

namespace qmx {

// The rows of a query that has been run, as typed print values: numeric columns as Decimal
// (exact on PostgreSQL, SQLite's REAL rounded to four places), dates as QDate, text as text.
// Column names as the query names them.
PrintDataSet PrintDataSetFromQuery(QSqlQuery& q);

} // namespace qmx
