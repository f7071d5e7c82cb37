// Exact fixed-point number with four decimal places for quantities, prices, amounts and costs.
#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace qmx {

class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr int64_t kOne = 10000;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_raw(int64_t(v) * kOne) {}
    constexpr Decimal(long long v) : m_raw(int64_t(v) * kOne) {}
    static constexpr Decimal fromRaw(int64_t raw) { Decimal d; d.m_raw = raw; return d; }
    // Nearest value to a double, rounded half away from zero at four places.
    static Decimal fromDouble(double v);
    // Parses "123", "-1.5", "0.00005" (rounded to four places). Empty or malformed: nullopt.
    static std::optional<Decimal> parse(const QString& text);
    // Reads a database or UI value: numbers, numeric text; null/empty gives 0.
    static Decimal fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / kOne; }
    // Plain text with exactly `places` decimals (0..4), rounded half away from zero.
    QString toString(int places = kScale) const;
    // Shortest plain text: trailing zeros and a bare point removed ("12.5", "3").
    QString toPlain() const;
    // Bound parameter value: exact decimal text. Both databases convert it when it meets a
    // numeric column; inside an expression (sum(x) > ?, ? + 1) write CAST(? AS NUMERIC).
    QVariant toSql() const { return toPlain(); }

    // Rounded to `places` decimals, half away from zero (the way the "0.00" display rounds).
    Decimal rounded(int places) const;
    bool isZero() const { return m_raw == 0; }
    Decimal abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal operator+(Decimal o) const { return fromRaw(m_raw + o.m_raw); }
    Decimal operator-(Decimal o) const { return fromRaw(m_raw - o.m_raw); }
    // Products and quotients are rounded half away from zero to four places.
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const; // division by zero raises qmx::Error
    Decimal& operator+=(Decimal o) { m_raw += o.m_raw; return *this; }
    Decimal& operator-=(Decimal o) { m_raw -= o.m_raw; return *this; }
    Decimal& operator*=(Decimal o) { return *this = *this * o; }
    Decimal& operator/=(Decimal o) { return *this = *this / o; }
    constexpr auto operator<=>(const Decimal&) const = default;
    constexpr bool operator==(const Decimal&) const = default;

private:
    int64_t m_raw = 0;
};

} // namespace qmx
