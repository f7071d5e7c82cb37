// Conversions of date fields between C++ and the two databases.
#include "records/field.h"
#include "records/tbase.h"

namespace qmx {

FieldBase::FieldBase(Tbase* owner, const char* column, ColType type, int scale)
    : m_column(QString::fromLatin1(column)), m_type(type), m_scale(scale) {
    owner->registerField(this);
}

namespace detail {

// Dates are ISO text on SQLite and `date` on PostgreSQL; both accept ISO text. The "not set"
// dates of the system (invalid, year 1899 or 1905) are stored as NULL.
QVariant dateToSql(const QDate& d) {
    if (!d.isValid() || d.year() == 1899 || d.year() == 1905) return QVariant(QMetaType::fromType<QString>());
    return d.toString(Qt::ISODate);
}

QDate dateFromDb(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QVariant dateTimeToSql(const QDateTime& d) {
    if (!d.isValid()) return QVariant(QMetaType::fromType<QString>());
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime dateTimeFromDb(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    return dt;
}

} // namespace detail
} // namespace qmx
