// Distribution table (分布表) computation.
#include "app/crosstab.h"
#include "platform/errors.h"
#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace qmx {

// Looks the key up in the hash and appends it to the list only on first sight, so positions run 0,
// 1, 2 in order of appearance. Hash and list must grow together, and a position must not change
// later, because the cell keys are built from it.
int CrossTabData::indexOf(QHash<QString, int>& index, QStringList& keys, const QString& key) {
    auto it = index.constFind(key);
    if (it != index.constEnd()) return it.value();
    keys << key;
    index.insert(key, int(keys.size()) - 1);
    return int(keys.size()) - 1;
}

void CrossTabData::add(const QString& col1, const QString& col2, const QString& row1,
                       const QString& row2, Decimal value) {
    const int r = indexOf(m_rowIndex, m_rowKeys, row1 + QLatin1Char(' ') + row2);
    const int c = indexOf(m_colIndex, m_colKeys, col1 + QLatin1Char(' ') + col2);
    // A pair seen for the first time starts from a default Decimal, so has() turns true even when
    // the value added is zero.
    m_cells[cellKey(r, c)] += value;
}

// Searches without inserting, so showing an empty cell does not make has() report it as occurred.
QString CrossTabData::text(int row, int col) const {
    auto it = m_cells.constFind(cellKey(row, col));
    return it == m_cells.constEnd() ? QStringLiteral("0") : it.value().toPlain();
}

CrossTabData CrossTabFromQuery(QSqlQuery& query, const QString& colField1, const QString& colField2,
                               const QString& rowField1, const QString& rowField2,
                               const QString& valueField) {
    // Field positions are resolved once, before the first row is read, so a wrong name raises the
    // error even for an empty result.
    const QSqlRecord rec = query.record();
    auto column = [&](const QString& name) {
        const int i = rec.indexOf(name);
        if (i < 0) throw Error(QStringLiteral("字段不存在：") + name);
        return i;
    };
    const int c1 = column(colField1), c2 = column(colField2);
    const int r1 = column(rowField1), r2 = column(rowField2), v = column(valueField);
    CrossTabData data;
    while (query.next()) {
        data.add(query.value(c1).toString(), query.value(c2).toString(), query.value(r1).toString(),
                 query.value(r2).toString(), Decimal::fromVariant(query.value(v)));
    }
    return data;
}

namespace {

// Walks down to the query behind the proxies, yet the index returned is used on the outer model.
// That holds only while each proxy keeps its source's columns, hence the count comparison; a proxy
// without a source compares with -1 and ends the walk.
int modelFieldColumn(const QAbstractItemModel* model, const QString& name) {
    const QAbstractItemModel* m = model;
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(m)) {
        if (proxy->columnCount() != (proxy->sourceModel() ? proxy->sourceModel()->columnCount() : -1)) break;
        m = proxy->sourceModel();
    }
    if (auto* sql = qobject_cast<const QSqlQueryModel*>(m)) {
        const int i = sql->record().indexOf(name);
        if (i >= 0) return i;
    }
    // Titles are read from the outer model, since that is what the index must fit; the first match
    // wins.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == name) return c;
    throw Error(QStringLiteral("字段不存在：") + name);
}

} // namespace

CrossTabData CrossTabFromModel(QAbstractItemModel* model, const QString& colField1,
                               const QString& colField2, const QString& rowField1,
                               const QString& rowField2, const QString& valueField) {
    CrossTabData data;
    // A null model gives an empty table. For others the remaining rows are fetched first, because
    // a query model loads in batches and rowCount() covers only those loaded.
    if (!model) return data;
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    const int c1 = modelFieldColumn(model, colField1), c2 = modelFieldColumn(model, colField2);
    const int r1 = modelFieldColumn(model, rowField1), r2 = modelFieldColumn(model, rowField2);
    const int v = modelFieldColumn(model, valueField);
    auto at = [&](int row, int col) { return model->data(model->index(row, col), Qt::EditRole); };
    for (int r = 0; r < model->rowCount(); ++r)
        data.add(at(r, c1).toString(), at(r, c2).toString(), at(r, r1).toString(), at(r, r2).toString(),
                 Decimal::fromVariant(at(r, v)));
    return data;
}

} // namespace qmx
