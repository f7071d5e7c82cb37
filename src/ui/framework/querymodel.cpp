// Query-backed table model: rows kept as read, a list of shown rows for sort and filter.
#include "framework/querymodel.h"
#include <QBrush>
#include <QColor>
#include "framework/gridroles.h"
#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace qmx {

namespace {

// Judges by the type the driver reports, not by content: a text field that holds digits is not
// numeric here. Its column can still become numeric through a sum or a number format, see
// bindColumns.
bool isNumericType(const QMetaType& t) {
    switch (t.id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Only the first character decides, so "0.00" and "#,##0" are number formats while a pattern such
// as "yyyy-MM-dd" is not.
bool isNumberFormat(const QString& format) {
    return !format.isEmpty() && (format.startsWith(u'0') || format.startsWith(u'#'));
}

// Plain text of a stored value; dates in ISO form whatever the backend returned.
QString plainText(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v.toString();
    }
}

} // namespace

// Applies just two features of the format: the count of placeholders after the point and whether a
// comma appears anywhere. With "#,##0.00" the value 1234567.89 gets 2 places; the point is at 7,
// so commas go in at 4 and then at 1, giving "1,234,567.89".
QString formatNumber(const Decimal& value, const QString& format) {
    const int point = format.indexOf(u'.');
    int places = 0;
    if (point >= 0)
        for (int i = point + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i) ++places;
    QString s = value.toString(std::min(places, int(Decimal::kScale)));
    if (!format.contains(u',')) return s;
    // The sign comes off before grouping, because it would count as a digit: "-123456" would
    // otherwise become "-,123,456".
    const bool negative = s.startsWith(u'-');
    if (negative) s.remove(0, 1);
    int end = s.indexOf(u'.');
    if (end < 0) end = s.size();
    // Working from right to left keeps the positions still to come valid after each insert, and i
    // > 0 prevents a leading comma on "123".
    for (int i = end - 3; i > 0; i -= 3) s.insert(i, u',');
    return negative ? u'-' + s : s;
}

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

// --- columns ---

void QueryModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    // Binding comes before summing, since computeSums finds each column's cells through
    // m_colField.
    bindColumns();
    computeSums();
    endResetModel();
    emit sumsChanged();
}

// Resolves each column to a field position and a numeric flag, so that painting needs no name
// lookup. It has to run again whenever m_columns, m_fields or m_fieldNumeric changes. A column
// whose field the query lacks keeps -1, which value() answers with an empty QVariant.
void QueryModel::bindColumns() {
    m_colField.assign(m_columns.size(), -1);
    m_colNumeric.assign(m_columns.size(), 0);
    for (int c = 0; c < m_columns.size(); ++c) {
        const GridColumn& col = m_columns[c];
        m_colField[c] = fieldIndex(col.field);
        const bool driverNumeric = m_colField[c] >= 0 && m_fieldNumeric[m_colField[c]];
        // A tick box or a column with its own text function never counts as numeric, even over a
        // numeric field. For the others one reason is enough: a sum, a number format or the
        // driver's type.
        m_colNumeric[c] = !col.check && !col.text && (col.sum || isNumberFormat(col.format) || driverNumeric);
    }
}

// When several columns show the same field, the first one wins.
int QueryModel::columnOf(const QString& field) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

void QueryModel::setCaption(int c, const QString& caption) {
    if (c < 0 || c >= m_columns.size()) return;
    m_columns[c].caption = caption;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

bool QueryModel::isNumeric(int c) const { return c >= 0 && c < int(m_colNumeric.size()) && m_colNumeric[c]; }

// --- data ---

void QueryModel::load(QSqlQuery& query) {
    beginResetModel();
    const QSqlRecord rec = query.record();
    m_fields.clear();
    m_fieldNumeric.assign(rec.count(), 0);
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        m_fieldNumeric[i] = isNumericType(rec.field(i).metaType());
    }
    const int n = int(m_fields.size());
    m_cells.clear();
    m_rows = 0;
    while (query.next()) {
        // Cells lie row after row in one flat vector: field i of source row r is at r * n + i.
        // With 3 fields, field 1 of row 2 is at 7.
        for (int i = 0; i < n; ++i) m_cells.push_back(query.value(i));
        ++m_rows;
    }
    query.finish();
    // The flags are indexed by source row, so they must match m_rows; a new load also forgets
    // earlier removals.
    m_removed.assign(m_rows, 0);
    m_open = true;
    // Must precede rebuildView, whose sorting and summing depend on the new field positions and
    // numeric flags.
    bindColumns();
    rebuildView();
    endResetModel();
    emit sumsChanged();
}

// Drops the rows but keeps fields, columns, sort and filter, so the headings stay and the next
// load is shown in the same way.
void QueryModel::clear() {
    beginResetModel();
    m_cells.clear();
    m_removed.clear();
    m_view.clear();
    m_rows = 0;
    m_open = false;
    computeSums();
    endResetModel();
    emit sumsChanged();
}

int QueryModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// A field also counts as numeric when the first column showing it does, so a text field under a
// number format sorts and is searched by value.
bool QueryModel::isNumericField(const QString& field) const {
    const int f = fieldIndex(field);
    return (f >= 0 && m_fieldNumeric[f]) || isNumeric(columnOf(field));
}

// Here row is a position in the shown list, not in m_cells; sourceRow translates it, and a
// negative result or a bad field gives an empty QVariant.
QVariant QueryModel::value(int row, int fieldIndex) const {
    const int src = sourceRow(row);
    if (src < 0 || fieldIndex < 0 || fieldIndex >= m_fields.size()) return {};
    return m_cells[size_t(src) * m_fields.size() + fieldIndex];
}

QVariant QueryModel::value(int row, const QString& field) const { return value(row, fieldIndex(field)); }

// Searches the shown rows only and returns a shown position, or -1. Numeric fields compare as
// Decimal, so differing spellings of one number match. If the wanted text is no number, the search
// falls back to text, where either the plain text or the column's own text may match.
int QueryModel::findRow(const QString& field, const QVariant& wanted) const {
    const int f = fieldIndex(field);
    if (f < 0) return -1;
    const int c = columnOf(field);
    const bool numeric = isNumericField(field);
    const QString wantedText = plainText(wanted).trimmed();
    const std::optional<Decimal> wantedNumber = numeric ? Decimal::parse(wantedText) : std::nullopt;
    for (int row = 0; row < int(m_view.size()); ++row) {
        const QVariant v = value(row, f);
        if (wantedNumber) {
            if (!v.isNull() && Decimal::fromVariant(v) == *wantedNumber) return row;
        } else if (plainText(v) == wantedText || (c >= 0 && m_columns[c].text && m_columns[c].text(v) == wantedText)) {
            return row;
        }
    }
    return -1;
}

void QueryModel::removeShownRow(int row) {
    if (row < 0 || row >= int(m_view.size())) return;
    beginRemoveRows({}, row, row);
    // The cells stay in m_cells so that source row numbers do not shift; the flag keeps
    // rebuildView from bringing the row back. It must be set before the erase, while m_view[row]
    // still names this row.
    m_removed[m_view[row]] = 1;
    m_view.erase(m_view.begin() + row);
    endRemoveRows();
    computeSums();
    emit sumsChanged();
}

// Sort and filter are not run again, so the row keeps its position and a caller's row number stays
// valid.
bool QueryModel::setValue(int row, const QString& field, const QVariant& value) {
    const int src = sourceRow(row);
    const int f = fieldIndex(field);
    if (src < 0 || f < 0) return false;
    m_cells[size_t(src) * m_fields.size() + f] = value;
    // The whole row is announced because more than one column may show the field and the row's
    // background can depend on it.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

// Writes to every loaded row, including those filtered out or removed, so a later filter change
// shows the new value too. An unknown field is added first.
void QueryModel::setFieldValues(const QString& field, const QVariant& value) {
    // Rows and columns stay as they are (and so does the current row): only cells change.
    int f = fieldIndex(field);
    if (f < 0) {
        // Widen every row by one cell at the end.
        const size_t n = size_t(m_fields.size());
        // The row stride grows by one, so each cell has to move: 3 rows of 2 fields go from 6
        // cells to 9, and row 1 then starts at 3 instead of 2.
        std::vector<QVariant> cells;
        cells.reserve(size_t(m_rows) * (n + 1));
        for (int r = 0; r < m_rows; ++r) {
            for (size_t i = 0; i < n; ++i) cells.push_back(std::move(m_cells[r * n + i]));
            cells.emplace_back();
        }
        m_cells = std::move(cells);
        m_fields << field;
        m_fieldNumeric.push_back(0);
        f = int(n);
        // A column may already name the new field and be bound to -1; this connects it. Both field
        // lists must have grown by now, as the binding reads them at the new position.
        bindColumns();
    }
    const size_t n = size_t(m_fields.size());
    for (int r = 0; r < m_rows; ++r) m_cells[r * n + f] = value;
    computeSums();
    // With no rows or columns there is no valid index to announce.
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit sumsChanged();
}

// Linear search of the shown list; -1 means that the source row is filtered out, removed or
// unknown.
int QueryModel::shownRow(int src) const {
    auto it = std::find(m_view.begin(), m_view.end(), src);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

// --- sort and filter ---

void QueryModel::sortBy(const QString& field, Qt::SortOrder order) {
    beginResetModel();
    m_sortField = field;
    m_sortOrder = order;
    rebuildView();
    endResetModel();
    emit sumsChanged();
}

void QueryModel::clearSort() { sortBy(QString(), Qt::AscendingOrder); }

void QueryModel::setFilter(const QString& field, const QString& text) {
    beginResetModel();
    // Empty text removes the filter altogether, whatever field is passed.
    m_filterField = text.isEmpty() ? QString() : field;
    m_filterText = m_filterField.isEmpty() ? QString() : text;
    rebuildView();
    endResetModel();
    emit sumsChanged();
}

// Starts again from source order each time, then filters, sorts and sums. Sorting therefore never
// builds on an earlier sort, and equal rows fall back to the order they were read.
void QueryModel::rebuildView() {
    m_view.clear();
    m_view.reserve(m_rows);
    const int f = m_filterField.isEmpty() ? -1 : fieldIndex(m_filterField);
    const int c = f < 0 ? -1 : columnOf(m_filterField);
    const auto& shown = c >= 0 ? m_columns[c].text : std::function<QString(const QVariant&)>();
    const size_t n = size_t(m_fields.size());
    for (int r = 0; r < m_rows; ++r) {
        if (m_removed[r]) continue;
        if (f >= 0) {
            const QVariant& v = m_cells[r * n + f];
            // Either form may match, so a user can type the stored value or the words the column
            // shows for it.
            const bool match = plainText(v).contains(m_filterText, Qt::CaseInsensitive) ||
                               (shown && shown(v).contains(m_filterText, Qt::CaseInsensitive));
            if (!match) continue;
        } else if (!m_filterField.isEmpty()) {
            continue; // filter on a field the query does not have: nothing matches
        }
        m_view.push_back(r);
    }
    sortView();
    computeSums();
}

void QueryModel::sortView() {
    const int f = m_sortField.isEmpty() ? -1 : fieldIndex(m_sortField);
    if (f < 0) return;
    const size_t n = size_t(m_fields.size());
    const bool desc = m_sortOrder == Qt::DescendingOrder;
    const bool numeric = isNumericField(m_sortField);
    if (numeric) {
        // Nulls first when ascending, as the databases order them.
        std::vector<int64_t> key(m_rows, std::numeric_limits<int64_t>::min());
        for (int r : m_view) {
            const QVariant& v = m_cells[r * n + f];
            if (!v.isNull()) key[r] = Decimal::fromVariant(v).raw();
        }
        // Descending swaps the operands instead of reversing the result, so ties keep their read
        // order both ways: keys 5, 7, 5 in rows 0, 1, 2 give 0, 2, 1 ascending and 1, 0, 2
        // descending.
        std::stable_sort(m_view.begin(), m_view.end(),
                         [&](int a, int b) { return desc ? key[b] < key[a] : key[a] < key[b]; });
        return;
    }
    // Text in the Chinese collation order (pinyin), as users expect names to sort.
    QCollator coll(QLocale(QLocale::Chinese, QLocale::China));
    std::vector<QCollatorSortKey> key;
    // QCollatorSortKey has no default constructor, so keys are stored only for shown rows and slot
    // maps a source row to its key.
    std::vector<int> slot(m_rows, -1);
    key.reserve(m_view.size());
    for (int r : m_view) {
        slot[r] = int(key.size());
        // Building each key once spares a full collation in every comparison of the sort.
        key.push_back(coll.sortKey(plainText(m_cells[r * n + f])));
    }
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        const int cmp = key[slot[a]].compare(key[slot[b]]);
        return desc ? cmp > 0 : cmp < 0;
    });
}

// Sums cover the shown rows only, so they follow the filter. Rows marked as totals are left out to
// avoid counting twice: 10, 20 and a total row of 30 give 30, not 60.
void QueryModel::computeSums() {
    m_sums.assign(m_columns.size(), Decimal());
    const size_t n = size_t(m_fields.size());
    for (int c = 0; c < m_columns.size(); ++c) {
        const int f = c < int(m_colField.size()) ? m_colField[c] : -1;
        if (!m_columns[c].sum || f < 0) continue;
        const int total = m_totalField.isEmpty() ? -1 : fieldIndex(m_totalField);
        Decimal s;
        for (int r : m_view)
            if (total < 0 || Decimal::fromVariant(m_cells[r * n + total]).isZero()) s += Decimal::fromVariant(m_cells[r * n + f]);
        m_sums[c] = s;
    }
}

void QueryModel::setTotalRowField(const QString& field) {
    m_totalField = field;
    // Before the first load, or after clear, the name is only remembered; load applies it.
    if (m_open) rebuildView();
}

bool QueryModel::isTotalRow(int row) const {
    if (m_totalField.isEmpty()) return false;
    const QVariant v = value(row, m_totalField);
    return !v.isNull() && !Decimal::fromVariant(v).isZero();
}

bool QueryModel::hasSums() const {
    return std::any_of(m_columns.begin(), m_columns.end(), [](const GridColumn& c) { return c.sum; });
}

Decimal QueryModel::sum(int c) const { return c >= 0 && c < int(m_sums.size()) ? m_sums[c] : Decimal(); }

// A column without a sum gives empty text rather than a zero, so a footer can leave its place
// blank.
QString QueryModel::sumText(int c) const {
    if (c < 0 || c >= m_columns.size() || !m_columns[c].sum) return {};
    const QString& format = m_columns[c].format;
    return isNumberFormat(format) ? formatNumber(m_sums[c], format) : m_sums[c].toPlain();
}

// --- QAbstractTableModel ---

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_view.size()); }

int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QString QueryModel::cellText(int c, const QVariant& v) const {
    const GridColumn& col = m_columns[c];
    // The column's own function comes before the null check, so it must cope with a null value.
    if (col.text) return col.text(v);
    if (v.isNull()) return {};
    if (isNumberFormat(col.format)) return formatNumber(Decimal::fromVariant(v), col.format);
    return plainText(v);
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size()) return {};
    const int c = index.column();
    const QVariant v = value(index.row(), m_colField[c]);
    const GridColumn& col = m_columns[c];
    switch (role) {
    case Qt::DisplayRole:
        // Compares with the row shown above, so which repeats are blanked changes with sort and
        // filter; the first shown row always has its text.
        if (col.hideRepeats && index.row() > 0 && value(index.row() - 1, m_colField[c]) == v) return QString();
        return col.check ? QVariant() : QVariant(cellText(c, v));
    case Qt::CheckStateRole:
        // Other columns must answer with an invalid QVariant: grid printing takes any valid answer
        // to this role as a tick box.
        if (!col.check) return {};
        return (!v.isNull() && v.toString().trimmed() != QStringLiteral("0") && !v.toString().trimmed().isEmpty())
                   ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(isNumeric(c) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                             : (Qt::AlignLeft | Qt::AlignVCenter)));
    case Qt::BackgroundRole:
        return isTotalRow(index.row()) ? QVariant(QBrush(QColor(255, 236, 179))) : QVariant();
    // The stored value without formatting, for callers that need more than the shown text.
    case Qt::EditRole:
    case Qt::UserRole:
        return v;
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == NumericColumnRole && orientation == Qt::Horizontal) return isNumeric(section);
    if (role == ColumnGroupRole && orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns[section].group) : QVariant();
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < m_columns.size() ? m_columns[section].caption : QString();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Neither editable nor user-checkable: a click in a view changes no cell, and tick boxes only
    // display.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void QueryModel::sort(int column, Qt::SortOrder order) {
    // Qt passes column -1 to ask for the natural order, so an out-of-range column clears the sort.
    if (column < 0 || column >= m_columns.size()) clearSort();
    else sortBy(m_columns[column].field, order);
}

} // namespace qmx
