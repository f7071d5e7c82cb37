// Print data sets read from the database.
#include "print/printquery.h"
#include <QDate>
#include <QSqlField>
#include <QSqlRecord>

namespace qmx {

namespace {

QVariant typed(const QVariant& v, const QSqlField& field) {
    if (v.isNull()) return v;
    switch (field.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Numeric columns arrive as exact text (high precision) or as a double.
        if (v.metaType().id() == QMetaType::Double) return QVariant::fromValue(Decimal::fromDouble(v.toDouble()));
        if (const auto d = Decimal::parse(v.toString())) return QVariant::fromValue(*d);
        return v;
    case QMetaType::QString:
    case QMetaType::QDate:
        // SQLite keeps dates as ISO text.
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString();
            if (s.size() == 10 && s[4] == u'-' && s[7] == u'-') {
                const QDate d = QDate::fromString(s, Qt::ISODate);
                if (d.isValid()) return d;
            }
        }
        return v;
    default:
        return v;
    }
}

} // namespace

PrintDataSet PrintDataSetFromQuery(QSqlQuery& q) {
    PrintDataSet set;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) set.columns << rec.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) row << typed(q.value(i), rec.field(i));
        set.addRow(row);
    }
    return set;
}

} // namespace qmx
