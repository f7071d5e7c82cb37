// Exact fixed-point number with four decimal places for quantities, prices, amounts and costs.
#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace qmx {

// A Decimal holds raw / 10000 with |raw| <= INT64_MAX. The range is symmetric so that negation
// and abs never overflow; every operation whose result would leave it raises qmx::Error
// "数值超出范围" instead of wrapping.
class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr int64_t kOne = 10000;
    static constexpr int64_t kMaxRaw = INT64_MAX;
    // Money, prices and quantities are NUMERIC(18,4) columns.
    static constexpr int kDefaultPrecision = 18;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_raw(int64_t(v) * kOne) {}
    constexpr Decimal(long long v) : m_raw(checkedRaw(v)) {}
    static constexpr Decimal fromRaw(int64_t raw) {
        if (raw < -kMaxRaw) outOfRange();
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    static constexpr Decimal max() { return fromRaw(kMaxRaw); }
    static constexpr Decimal min() { return fromRaw(-kMaxRaw); }

    // Nearest value to a double, rounded half away from zero at four places. NaN, infinities
    // and values beyond the range raise qmx::Error.
    static Decimal fromDouble(double v);
    // Parses "123", "-1.5", "0.00005" against a NUMERIC(precision, scale) column: rounded half
    // away from zero to `scale` places (0..4), then at most precision - scale integer digits.
    // Empty, malformed or too large: nullopt. Bad precision/scale (a program fault): qmx::Error.
    static std::optional<Decimal> parse(const QString& text, int precision = kDefaultPrecision,
                                        int scale = kScale);
    // Reads a database or UI value: numbers, numeric text; null/empty or malformed text gives 0.
    // A value beyond the range raises qmx::Error.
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
    // Never overflows: the range is symmetric.
    Decimal abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal operator+(Decimal o) const;
    Decimal operator-(Decimal o) const;
    // Products and quotients are rounded half away from zero to four places.
    Decimal operator*(Decimal o) const;
    Decimal operator/(Decimal o) const; // division by zero raises qmx::Error
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }
    Decimal& operator*=(Decimal o) { return *this = *this * o; }
    Decimal& operator/=(Decimal o) { return *this = *this / o; }
    constexpr auto operator<=>(const Decimal&) const = default;
    constexpr bool operator==(const Decimal&) const = default;

private:
    // Raises qmx::Error "数值超出范围".
    [[noreturn]] static void outOfRange();
    static constexpr int64_t checkedRaw(long long v) {
        if (v > kMaxRaw / kOne || v < -(kMaxRaw / kOne)) outOfRange();
        return int64_t(v) * kOne;
    }

    int64_t m_raw = 0;
};

// An exact value with eight decimal places in 128 bits: the kept stock value and sums of
// quantity × cost, whose products of two Decimals need eight places to stay exact.
class WideDecimal {
public:
    static constexpr int kScale = 8;

    WideDecimal() = default;
    WideDecimal(Decimal d) : m_raw(__int128(d.raw()) * 10000) {}
    // The exact product of two Decimals.
    static WideDecimal product(Decimal a, Decimal b) { return WideDecimal(__int128(a.raw()) * b.raw()); }
    // Reads a database value: numeric text (exponent forms too, as SQLite writes small REALs),
    // integers, doubles; rounded half away from zero to eight places. Null or malformed: 0.
    static WideDecimal fromVariant(const QVariant& v);

    // This value divided by d, rounded once, half away from zero, to four places.
    Decimal dividedBy(Decimal d) const;
    // Rounded to four places.
    Decimal toDecimal() const { return dividedBy(Decimal(1)); }
    QString toString() const;
    // Rounded half away from zero to `digits` significant digits (0: unchanged).
    WideDecimal significant(int digits) const;
    WideDecimal operator+(WideDecimal o) const { return WideDecimal(m_raw + o.m_raw); }
    WideDecimal operator-(WideDecimal o) const { return WideDecimal(m_raw - o.m_raw); }
    WideDecimal& operator+=(WideDecimal o) { m_raw += o.m_raw; return *this; }
    bool operator==(const WideDecimal& o) const { return m_raw == o.m_raw; }
    bool operator<(const WideDecimal& o) const { return m_raw < o.m_raw; }
    WideDecimal abs() const { return WideDecimal(m_raw < 0 ? -m_raw : m_raw); }
    bool isZero() const { return m_raw == 0; }

private:
    explicit WideDecimal(__int128 raw) : m_raw(raw) {}
    __int128 m_raw = 0; // value × 10^8
};

} // namespace qmx
