// Imports of spreadsheet rows: each row is saved in its own transaction, a refused row is rolled
// back alone and reported, and the others go on.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qmx {

// A refused row: its index in the rows given to the import (counted from 0) and the reason.
struct RowFailure {
    int row = 0;
    QString message;
};

// Calls save for every row that holds any text; save runs its own transaction and raises
// qmx::Error to refuse the row. Blank rows are skipped. Call it outside a transaction, or a
// refused row would take the caller's whole transaction with it.
QList<RowFailure> importEachRow(const QList<QStringList>& rows, const std::function<void(const QStringList&)>& save);

} // namespace qmx
