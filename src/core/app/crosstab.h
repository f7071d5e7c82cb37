// Distribution table (分布表) computation: values summed per (row key, column key).
#pragma once
#include "platform/decimal.h"
#include <QHash>
#include <QStringList>
#include <QVector>

class QAbstractItemModel;
class QSqlQuery;

namespace qmx {

// Keys in order of first appearance and the sum of every (row, column) pair that occurred.
class CrossTabData {
public:
    // Column key = col1 + " " + col2, row key = row1 + " " + row2; value added to that cell.
    void add(const QString& col1, const QString& col2, const QString& row1, const QString& row2,
             Decimal value);

    const QStringList& rowKeys() const { return m_rowKeys; }
    const QStringList& columnKeys() const { return m_colKeys; }
    bool has(int row, int col) const { return m_cells.contains(cellKey(row, col)); }
    Decimal sum(int row, int col) const { return m_cells.value(cellKey(row, col)); }
    // Cell as shown: the sum as a plain number, "0" where the pair never occurred.
    QString text(int row, int col) const;

private:
    static quint64 cellKey(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    static int indexOf(QHash<QString, int>& index, QStringList& keys, const QString& key);

    QStringList m_rowKeys, m_colKeys;
    QHash<QString, int> m_rowIndex, m_colIndex;
    QHash<quint64, Decimal> m_cells;
};

// Walks the query's rows and reads the five named fields (values with Decimal::fromVariant,
// NULL counts as 0). A field name missing from the result raises qmx::Error.
CrossTabData CrossTabFromQuery(QSqlQuery& query, const QString& colField1, const QString& colField2,
                               const QString& rowField1, const QString& rowField2,
                               const QString& valueField);

// The same over the rows of a grid's model. A field is found by its name in the query behind
// the model (through proxies that keep the columns), otherwise by its column title.
CrossTabData CrossTabFromModel(QAbstractItemModel* model, const QString& colField1,
                               const QString& colField2, const QString& rowField1,
                               const QString& rowField2, const QString& valueField);

} // namespace qmx
