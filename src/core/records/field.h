// Typed column fields of a record: each knows its column name, type and loaded value.
#pragma once
#include "platform/decimal.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace qmx {

class Tbase;

enum class ColType { Int, BigInt, Bool, Text, Decimal, Date, DateTime };

// Common part of every field; the record keeps them in declaration order.
class FieldBase {
public:
    FieldBase(Tbase* owner, const char* column, ColType type, int scale);
    virtual ~FieldBase() = default;
    FieldBase(const FieldBase&) = delete;
    FieldBase& operator=(const FieldBase&) = delete;

    const QString& column() const { return m_column; }
    ColType type() const { return m_type; }
    int scale() const { return m_scale; }

    // Value as a bound SQL parameter (NULL for an unset date).
    virtual QVariant toSql() const = 0;
    // Sets both the value and the loaded value from a database value.
    virtual void loadFrom(const QVariant& v) = 0;
    // Empty value: 0, empty text, false, no date. Loaded value too.
    virtual void clear() = 0;
    virtual bool changed() const = 0;

private:
    QString m_column;
    ColType m_type;
    int m_scale;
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
} // namespace detail

// A column of type T. Assigning runs the optional check first, which may Fail().
template <typename T>
class Field : public FieldBase {
public:
    using Check = std::function<void(const T&)>;
    Field(Tbase* owner, const char* column, Check check = {})
        : FieldBase(owner, column, detail::FieldTraits<T>::type, 4), m_check(std::move(check)) {}
    Field(Tbase* owner, const char* column, int scale, Check check = {})
        : FieldBase(owner, column, detail::FieldTraits<T>::type, scale), m_check(std::move(check)) {}

    const T& get() const { return m_value; }
    operator const T&() const { return m_value; }
    // The value as loaded from the database (empty for a new record).
    const T& loaded() const { return m_loaded; }
    void set(const T& v) {
        if (m_check) m_check(v);
        m_value = v;
    }
    Field& operator=(const T& v) { set(v); return *this; }

    QVariant toSql() const override { return detail::FieldTraits<T>::toSql(m_value, scale()); }
    void loadFrom(const QVariant& v) override {
        m_value = detail::FieldTraits<T>::fromDb(v, scale());
        m_loaded = m_value;
    }
    void clear() override { m_value = T{}; m_loaded = T{}; }
    bool changed() const override { return !(m_value == m_loaded); }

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
