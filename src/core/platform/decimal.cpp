// Decimal arithmetic and conversions.
#include "platform/decimal.h"
#include "platform/errors.h"
#include <cmath>

namespace qmx {

namespace {
const int64_t kPow10[] = {1, 10, 100, 1000, 10000};

int64_t toRaw(__int128 v) {
    if (v > Decimal::kMaxRaw || v < -__int128(Decimal::kMaxRaw))
        throw Error(QStringLiteral("数值超出范围"));
    return int64_t(v);
}

// a * b / d rounded half away from zero, using 128-bit intermediates.
__int128 mulDivRound(int64_t a, int64_t b, int64_t d) {
    __int128 n = __int128(a) * b;
    bool neg = (n < 0) != (d < 0);
    __int128 an = n < 0 ? -n : n;
    __int128 ad = d < 0 ? -__int128(d) : __int128(d);
    __int128 q = (an + ad / 2) / ad;
    return neg ? -q : q;
}

// raw rounded half away from zero to `places` decimals; may lie just beyond the range.
__int128 roundRaw(int64_t raw, int places) {
    if (places >= Decimal::kScale) return raw;
    if (places < 0) places = 0;
    const int64_t unit = kPow10[Decimal::kScale - places];
    const __int128 a = raw < 0 ? -__int128(raw) : __int128(raw);
    const __int128 r = (a + unit / 2) / unit * unit;
    return raw < 0 ? -r : r;
}

enum class ParseResult { Ok, Malformed, OutOfRange };

// Reads decimal text rounded to `scale` places; OutOfRange when the rounded value has more than
// `intDigits` integer digits or leaves the Decimal range.
ParseResult parseText(const QString& text, int intDigits, int scale, int64_t& raw) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return ParseResult::Malformed;
    bool neg = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; i = 1; }
    // Past 10^20 the value is out of every range; stop growing it but keep checking the text.
    const __int128 kCap = __int128(100000000000000000LL) * 1000;
    __int128 whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool anyDigit = false, seenPoint = false, roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !seenPoint) { seenPoint = true; continue; }
        if (c == u',' && !seenPoint) continue; // thousands separators
        if (!c.isDigit()) return ParseResult::Malformed;
        const int d = c.digitValue();
        anyDigit = true;
        if (!seenPoint) {
            if (whole < kCap) whole = whole * 10 + d;
        } else if (fracDigits < scale) {
            frac = frac * 10 + d; ++fracDigits;
        } else if (fracDigits == scale) {
            roundUp = d >= 5; ++fracDigits;
        }
    }
    if (!anyDigit) return ParseResult::Malformed;
    while (fracDigits < scale) { frac *= 10; ++fracDigits; }
    const int64_t unit = kPow10[Decimal::kScale - scale];
    const __int128 magnitude = whole * Decimal::kOne + (__int128(frac) + (roundUp ? 1 : 0)) * unit;
    __int128 limit = Decimal::kOne; // 10^intDigits * kOne, capped where no column reaches
    for (int k = 0; k < intDigits && limit <= kCap * Decimal::kOne; ++k) limit *= 10;
    if (magnitude >= limit || magnitude > Decimal::kMaxRaw) return ParseResult::OutOfRange;
    raw = int64_t(neg ? -magnitude : magnitude);
    return ParseResult::Ok;
}
} // namespace

void Decimal::outOfRange() { throw Error(QStringLiteral("数值超出范围")); }

Decimal Decimal::fromDouble(double v) {
    const double scaled = v * kOne;
    // 2^63: doubles below it convert to int64 exactly; the test is false for NaN as well.
    if (!(std::fabs(scaled) < 9223372036854775808.0)) outOfRange();
    return fromRaw(int64_t(std::llround(scaled)));
}

std::optional<Decimal> Decimal::parse(const QString& text, int precision, int scale) {
    if (scale < 0 || scale > kScale || precision < 1 || precision < scale)
        throw Error(QStringLiteral("数值精度无效: NUMERIC(%1,%2)").arg(precision).arg(scale));
    int64_t raw = 0;
    if (parseText(text, precision - scale, scale, raw) != ParseResult::Ok) return std::nullopt;
    return fromRaw(raw);
}

Decimal Decimal::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
        return Decimal((long long)v.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(kMaxRaw / kOne)) outOfRange();
        return Decimal((long long)u);
    }
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    default: {
        // Database text is not limited to a column's precision (sums, computed values).
        int64_t raw = 0;
        switch (parseText(v.toString(), 19, kScale, raw)) {
        case ParseResult::Ok: return fromRaw(raw);
        case ParseResult::OutOfRange: outOfRange();
        case ParseResult::Malformed: break;
        }
        return {};
    }
    }
}

Decimal Decimal::rounded(int places) const { return fromRaw(toRaw(roundRaw(m_raw, places))); }

QString Decimal::toString(int places) const {
    if (places > kScale) places = kScale;
    if (places < 0) places = 0;
    // Rounded in 128 bits, so that printing the largest values never fails.
    const __int128 r = roundRaw(m_raw, places);
    const __int128 a = r < 0 ? -r : r;
    QString s = QString::number(qulonglong(a / kOne));
    if (places > 0) {
        const int64_t f = int64_t(a % kOne) / kPow10[kScale - places];
        s += u'.' + QString::number(f).rightJustified(places, u'0');
    }
    return r < 0 ? u'-' + s : s;
}

QString Decimal::toPlain() const {
    QString s = toString(kScale);
    while (s.endsWith(u'0') && s.contains(u'.')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

Decimal Decimal::operator+(Decimal o) const { return fromRaw(toRaw(__int128(m_raw) + o.m_raw)); }

Decimal Decimal::operator-(Decimal o) const { return fromRaw(toRaw(__int128(m_raw) - o.m_raw)); }

Decimal Decimal::operator*(Decimal o) const { return fromRaw(toRaw(mulDivRound(m_raw, o.m_raw, kOne))); }

Decimal Decimal::operator/(Decimal o) const {
    if (o.m_raw == 0) throw Error(QStringLiteral("除数不能为零"));
    return fromRaw(toRaw(mulDivRound(m_raw, kOne, o.m_raw)));
}

namespace {
// |v| / |d| rounded half away from zero, with the sign of v / d.
__int128 divRound(__int128 v, __int128 d) {
    const bool neg = (v < 0) != (d < 0);
    const __int128 av = v < 0 ? -v : v, ad = d < 0 ? -d : d;
    const __int128 q = (av + ad / 2) / ad;
    return neg ? -q : q;
}
} // namespace

WideDecimal WideDecimal::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
        return WideDecimal(__int128(v.toLongLong()) * 100000000);
    case QMetaType::Double: case QMetaType::Float:
        // A REAL keeps 15 significant digits; its text to those is the value stored.
        return fromVariant(QString::number(v.toDouble(), 'g', 15));
    default: break;
    }
    const QString t = v.toString().trimmed();
    // Mantissa digits (at most 36 kept, beyond every column), the point's place and an exponent.
    __int128 mantissa = 0;
    int digits = 0, fraction = 0, exponent = 0, i = 0;
    bool neg = false, seenPoint = false, any = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) neg = t[i++] == u'-';
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !seenPoint) { seenPoint = true; continue; }
        if (c == u'e' || c == u'E') {
            bool ok = false;
            exponent = t.mid(i + 1).toInt(&ok);
            if (!ok) return {};
            break;
        }
        if (!c.isDigit()) return {};
        any = true;
        if (digits < 36) {
            mantissa = mantissa * 10 + c.digitValue();
            if (mantissa != 0) ++digits;
            if (seenPoint) ++fraction;
        } else if (!seenPoint) {
            ++exponent; // a whole digit beyond the kept ones
        }
    }
    if (!any) return {};
    // value = mantissa × 10^(exponent - fraction); raw = value × 10^8.
    int shift = exponent - fraction + kScale;
    if (shift > 0) {
        for (; shift > 0; --shift) {
            if (mantissa > (__int128(1) << 120) / 10) throw Error(QStringLiteral("数值超出范围"));
            mantissa *= 10;
        }
    } else if (shift < 0) {
        __int128 unit = 1;
        for (; shift < 0 && unit < (__int128(1) << 120) / 10; ++shift) unit *= 10;
        mantissa = shift < 0 ? 0 : divRound(mantissa, unit);
    }
    return WideDecimal(neg ? -mantissa : mantissa);
}

Decimal WideDecimal::dividedBy(Decimal d) const {
    if (d.raw() == 0) throw Error(QStringLiteral("除数不能为零"));
    // (raw / 10^8) / (d.raw / 10^4) × 10^4 = raw / d.raw
    return Decimal::fromRaw(toRaw(divRound(m_raw, d.raw())));
}

WideDecimal WideDecimal::significant(int digits) const {
    if (digits <= 0) return *this;
    const __int128 a = m_raw < 0 ? -m_raw : m_raw;
    __int128 unit = 1;
    int n = 0;
    for (__int128 x = a; x > 0; x /= 10) ++n;
    for (int i = digits; i < n; ++i) unit *= 10;
    return WideDecimal(divRound(m_raw, unit) * unit);
}

QString WideDecimal::toString() const {
    const __int128 a = m_raw < 0 ? -m_raw : m_raw;
    const __int128 whole = a / 100000000;
    QString w;
    for (__int128 x = whole; x > 0; x /= 10) w.prepend(QChar(u'0' + int(x % 10)));
    if (w.isEmpty()) w = QStringLiteral("0");
    QString s = w + u'.' + QString::number(qlonglong(a % 100000000)).rightJustified(kScale, u'0');
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return m_raw < 0 ? u'-' + s : s;
}

} // namespace qmx
