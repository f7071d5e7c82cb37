// Typed column fields of a record: each knows its column, caption, size, type and loaded value.
#pragma once
#include "platform/decimal.h"
#include "platform/text.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace qmx {

class Tbase;

enum class ColType { Int, BigInt, Bool, Text, Decimal, Date, DateTime };

// Size of a column as the schema declares it: the width of a text in characters (0: unlimited),
// the precision and scale of a number. Declared once, on the field; saves check against it and
// editors take their limits from it.
struct ColSize {
    int width = 0;
    int precision = 0;
    int scale = 0;
};
// VARCHAR(n)
constexpr ColSize chars(int n) { return {n, 0, 0}; }
// NUMERIC(p,s); money, prices and quantities are NUMERIC(18,4), rates and discounts NUMERIC(9,2).
// PostgreSQL keeps every NUMERIC(p,s) value exactly; SQLite stores NUMERIC as REAL, exact to 15
// significant digits. A field accepts only what both keep: at most min(p, 15) digits, so
// NUMERIC(18,4) holds values below 10^11, NUMERIC(18,2) below 10^13 and NUMERIC(9,2) below 10^7.
constexpr ColSize numeric(int precision, int scale) { return {0, precision, scale}; }
// Significant digits every backend keeps exactly.
constexpr int kExactDigits = 15;

// Common part of every field; the record keeps them in declaration order.
class FieldBase {
public:
    FieldBase(Tbase* owner, const char* column, const char* caption, ColType type, ColSize size);
    virtual ~FieldBase() = default;
    FieldBase(const FieldBase&) = delete;
    FieldBase& operator=(const FieldBase&) = delete;

    const QString& column() const { return m_column; }
    // What the clerk calls the column ("仓库编号"); messages about the value name it.
    const QString& caption() const { return m_caption; }
    ColType type() const { return m_type; }
    // Characters a text may hold (counted as the database counts them); 0: no limit.
    int width() const { return m_size.width; }
    int precision() const { return m_size.precision; }
    // The digits a value may have: the precision, at most what every backend keeps exactly.
    int keptPrecision() const { return m_size.precision < kExactDigits ? m_size.precision : kExactDigits; }
    int scale() const { return m_size.scale; }

    // Value as a bound SQL parameter (NULL for an unset date).
    virtual QVariant toSql() const = 0;
    // Sets both the value and the loaded value from a database value.
    virtual void loadFrom(const QVariant& v) = 0;
    // Empty value: 0, empty text, false, no date. Loaded value too.
    virtual void clear() = 0;
    virtual bool changed() const = 0;
    // Refuses (Fail with the caption) a value the column cannot hold: a text longer than the
    // width, a number beyond the precision.
    virtual void checkSize() const {}
    // The value in its C++ type (int, qint64, bool, QString, Decimal, QDate, QDateTime), for the
    // grids and editors that reach any column through its field.
    virtual QVariant value() const = 0;
    // Sets the value from a variant of that type (or one that converts to it), running the
    // field's check. Throws nothing else.
    virtual void setValue(const QVariant& v) = 0;
    // Takes the value of the same column of another record of the same class; withLoaded also
    // its loaded value.
    virtual void copyFrom(const FieldBase& other, bool withLoaded) = 0;
    // The value becomes the loaded value: the row holds it now.
    virtual void markLoaded() = 0;

private:
    QString m_column;
    QString m_caption;
    ColType m_type;
    ColSize m_size;
};

namespace detail {
template <typename T> struct FieldTraits;
template <> struct FieldTraits<int> {
    static constexpr ColType type = ColType::Int;
    static QVariant toSql(int v, int) { return v; }
    static int fromDb(const QVariant& v, int) { return v.isNull() ? 0 : v.toInt(); }
};
template <> struct FieldTraits<qint64> {
    static constexpr ColType type = ColType::BigInt;
    static QVariant toSql(qint64 v, int) { return v; }
    static qint64 fromDb(const QVariant& v, int) { return v.isNull() ? 0 : v.toLongLong(); }
};
template <> struct FieldTraits<bool> {
    static constexpr ColType type = ColType::Bool;
    static QVariant toSql(bool v, int) { return v ? 1 : 0; }
    static bool fromDb(const QVariant& v, int) { return !v.isNull() && v.toInt() != 0; }
};
template <> struct FieldTraits<QString> {
    static constexpr ColType type = ColType::Text;
    // Never NULL: empty text is stored as '' like every other text, so `col = ''` finds it.
    static QVariant toSql(const QString& v, int) { return v.isNull() ? QStringLiteral("") : v; }
    static QString fromDb(const QVariant& v, int) { return v.isNull() ? QString() : v.toString(); }
};
template <> struct FieldTraits<Decimal> {
    static constexpr ColType type = ColType::Decimal;
    static QVariant toSql(const Decimal& v, int scale) { return v.rounded(scale).toSql(); }
    static Decimal fromDb(const QVariant& v, int scale) { return Decimal::fromVariant(v).rounded(scale); }
};
QVariant dateToSql(const QDate& d);
QDate dateFromDb(const QVariant& v);
QVariant dateTimeToSql(const QDateTime& d);
QDateTime dateTimeFromDb(const QVariant& v);
template <> struct FieldTraits<QDate> {
    static constexpr ColType type = ColType::Date;
    static QVariant toSql(const QDate& v, int) { return dateToSql(v); }
    static QDate fromDb(const QVariant& v, int) { return dateFromDb(v); }
};
template <> struct FieldTraits<QDateTime> {
    static constexpr ColType type = ColType::DateTime;
    static QVariant toSql(const QDateTime& v, int) { return dateTimeToSql(v); }
    static QDateTime fromDb(const QVariant& v, int) { return dateTimeFromDb(v); }
};

// Fails with "<caption>不能超过<n>个字符" / "<caption>超出范围".
void checkTextWidth(const FieldBase& f, const QString& v);
void checkDecimalRange(const FieldBase& f, const Decimal& v);

// A decimal column without a declared size is NUMERIC(18,4).
constexpr ColSize sizeOr(ColType t, ColSize s) {
    return t == ColType::Decimal && s.precision == 0 ? numeric(18, 4) : s;
}
} // namespace detail

// A column of type T. Assigning runs the optional check first, which may Fail(). Decimal values
// are rounded to the column's scale when assigned.
template <typename T>
class Field : public FieldBase {
public:
    using Check = std::function<void(const T&)>;
    // The caption defaults to the column name (keys and internal columns).
    Field(Tbase* owner, const char* column, Check check = {})
        : Field(owner, column, column, ColSize{}, std::move(check)) {}
    Field(Tbase* owner, const char* column, const char* caption, Check check = {})
        : Field(owner, column, caption, ColSize{}, std::move(check)) {}
    Field(Tbase* owner, const char* column, const char* caption, ColSize size, Check check = {})
        : FieldBase(owner, column, caption, detail::FieldTraits<T>::type,
                    detail::sizeOr(detail::FieldTraits<T>::type, size)),
          m_check(std::move(check)) {}

    const T& get() const { return m_value; }
    operator const T&() const { return m_value; }
    // The value as loaded from the database (empty for a new record).
    const T& loaded() const { return m_loaded; }
    void set(const T& v) {
        if (m_check) m_check(v);
        if constexpr (std::is_same_v<T, Decimal>) m_value = v.rounded(scale());
        else m_value = v;
    }
    Field& operator=(const T& v) { set(v); return *this; }

    QVariant toSql() const override { return detail::FieldTraits<T>::toSql(m_value, scale()); }
    void loadFrom(const QVariant& v) override {
        m_value = detail::FieldTraits<T>::fromDb(v, scale());
        m_loaded = m_value;
    }
    void clear() override { m_value = T{}; m_loaded = T{}; }
    bool changed() const override { return !(m_value == m_loaded); }
    void checkSize() const override {
        if constexpr (std::is_same_v<T, QString>) detail::checkTextWidth(*this, m_value);
        if constexpr (std::is_same_v<T, Decimal>) detail::checkDecimalRange(*this, m_value);
    }
    QVariant value() const override { return QVariant::fromValue(m_value); }
    void setValue(const QVariant& v) override {
        if constexpr (std::is_same_v<T, Decimal>)
            set(v.typeId() == QMetaType::fromType<Decimal>().id() ? v.value<Decimal>() : Decimal::fromVariant(v));
        else set(v.value<T>());
    }
    void copyFrom(const FieldBase& other, bool withLoaded) override {
        const auto& o = static_cast<const Field<T>&>(other);
        m_value = o.m_value;
        if (withLoaded) m_loaded = o.m_loaded;
    }
    void markLoaded() override { m_loaded = m_value; }

private:
    T m_value{};
    T m_loaded{};
    Check m_check;
};

using IntField = Field<int>;
using BigIntField = Field<qint64>;
using BoolField = Field<bool>;
using TextField = Field<QString>;
using DecimalField = Field<Decimal>;
using DateField = Field<QDate>;
using DateTimeField = Field<QDateTime>;

} // namespace qmx
