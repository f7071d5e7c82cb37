// Data handed to a print template: look-ups, sums and the formatting of printed values.
#include "print/printdata.h"
#include "app/kortool.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace qmx {

// Looks up cells by set, column and row, adds up columns and turns typed values into printed text.
// Look-ups go from a set name or alias to a set, then from the column name to an index, and a miss
// yields an invalid value, a null pointer or a plain total instead of an error. Sums and number
// formatting both convert through PrintDecimal, so a column adds up from the same values that are
// printed.
int PrintDataSet::columnIndex(const QString& column) const {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QVariant PrintDataSet::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    // QVariantList::value() checks the index, so a row shorter than the column list gives an
    // invalid value.
    return rows[row].value(c);
}

const PrintDataSet* PrintData::dataSet(const QString& name) const {
    auto it = m_sets.constFind(name);
    // A real set name wins over an alias, and an alias is followed one step only. The returned
    // pointer refers into m_sets, so it must not be kept across setDataSet().
    if (it == m_sets.cend()) it = m_sets.constFind(m_aliases.value(name));
    return it == m_sets.cend() ? nullptr : &*it;
}

QVariant PrintData::field(const QString& set, const QString& column, int row) const {
    const PrintDataSet* s = dataSet(set);
    return s ? s->value(row, column) : QVariant();
}

Decimal PrintData::sum(const QString& set, const QString& column) const {
    Decimal total;
    const PrintDataSet* s = dataSet(set);
    if (!s) return total;
    const int c = s->columnIndex(column);
    if (c < 0) return total;
    for (const QVariantList& r : s->rows) total += PrintDecimal(r.value(c));
    return total;
}

int PrintData::rowCount(const QString& set) const {
    const PrintDataSet* s = dataSet(set);
    return s ? int(s->rows.size()) : 0;
}

Decimal PrintDecimal(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Decimal>()) return value.value<Decimal>();
    return Decimal::fromVariant(value);
}

namespace {

bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Decimal>();
    }
}

// "0.00" -> 2 decimals; "#,##0.00" groups thousands too.
QString formatNumber(Decimal d, const QString& format) {
    const qsizetype point = format.indexOf(u'.');
    // Characters after the point are counted, up to kScale: "#,##0.00" has 8 with the point at
    // index 5, giving 2 places.
    const int places = point < 0 ? 0 : int(std::min<qsizetype>(Decimal::kScale, format.size() - point - 1));
    QString s = d.toString(places);
    if (!format.contains(u',')) return s;
    // The sign is taken off before grouping; left on, "-123456" would become "-,123,456".
    const bool negative = s.startsWith(u'-');
    if (negative) s.remove(0, 1);
    qsizetype end = s.indexOf(u'.');
    if (end < 0) end = s.size();
    // Working leftwards keeps the remaining positions valid: "1234567.50" gets commas at 4 and
    // then 1, giving "1,234,567.50".
    for (qsizetype i = end - 3; i > 0; i -= 3) s.insert(i, u',');
    return negative ? u'-' + s : s;
}

} // namespace

QString FormatPrintValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const QDate d = value.toDate();
        if (IsEmptyDate(d)) return {};
        return d.toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format);
    }
    if (isNumber(value)) {
        const Decimal d = PrintDecimal(value);
        return format.isEmpty() ? d.toPlain() : formatNumber(d, format);
    }
    if (type == QMetaType::Bool) return value.toBool() ? QStringLiteral("√") : QString();
    const QString s = value.toString();
    if (!format.isEmpty() && !s.isEmpty()) {
        // Text holding a number or an ISO date still takes the format.
        if (const auto d = Decimal::parse(s); d && format.contains(u'0')) return formatNumber(*d, format);
        if (const QDate date = QDate::fromString(s, Qt::ISODate); date.isValid())
            return IsEmptyDate(date) ? QString() : date.toString(format);
    }
    return s;
}

} // namespace qmx
