// Fields: registration with their record, size checks, conversions of dates between C++ and the
// two databases.
#include "records/field.h"
#include "records/tbase.h"
#include <string>
#include <unordered_map>
#include <utility>

namespace qmx {

namespace {
// Column names and captions are the texts of the record classes: each is converted once per
// thread and then shared, so that making a record (a thousand for an order) copies no text.
QString sharedText(const char* text, bool utf8) {
    if (!text) return {};
    // By the literal's address, its text compared in case a caller passes a buffer of its own.
    thread_local std::unordered_map<const char*, std::pair<std::string, QString>> texts;
    auto& [key, shared] = texts[text];
    if (key != text) {
        key = text;
        shared = utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
    }
    return shared;
}
} // namespace

FieldBase::FieldBase(Tbase* owner, const char* column, const char* caption, ColType type, ColSize size)
    : m_column(sharedText(column, false)), m_caption(sharedText(caption, true)), m_type(type), m_size(size) {
    owner->registerField(this);
}

namespace detail {

void checkTextWidth(const FieldBase& f, const QString& v) {
    if (f.width() > 0 && textLength(v) > f.width())
        Tbase::Fail(QStringLiteral("%1不能超过%2个字符").arg(f.caption()).arg(f.width()));
}

void checkDecimalRange(const FieldBase& f, const Decimal& v) {
    // NUMERIC(p,s) holds fewer than 10^(p-s) in magnitude; kept exactly, fewer digits still.
    const int wholeDigits = f.keptPrecision() - f.scale();
    if (wholeDigits < 0 || wholeDigits > 14) return;
    int64_t limit = Decimal::kOne;
    for (int i = 0; i < wholeDigits; ++i) limit *= 10;
    const int64_t raw = v.raw();
    if (raw >= limit || raw <= -limit) Tbase::Fail(QStringLiteral("%1超出范围").arg(f.caption()));
}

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
