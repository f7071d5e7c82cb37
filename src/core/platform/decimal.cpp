// Decimal arithmetic and conversions.
#include "platform/decimal.h"
#include "platform/errors.h"
#include <cmath>

namespace qmx {

namespace {
const int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// a * b / d rounded half away from zero, using 128-bit intermediates.
int64_t mulDivRound(int64_t a, int64_t b, int64_t d) {
    __int128 n = __int128(a) * b;
    bool neg = (n < 0) != (d < 0);
    __int128 an = n < 0 ? -n : n;
    __int128 ad = d < 0 ? -__int128(d) : __int128(d);
    __int128 q = (an + ad / 2) / ad;
    return int64_t(neg ? -q : q);
}
} // namespace

Decimal Decimal::fromDouble(double v) {
    return fromRaw(int64_t(std::llround(v * kOne)));
}

std::optional<Decimal> Decimal::parse(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool neg = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; i = 1; }
    int64_t whole = 0, frac = 0;
    int fracDigits = 0;
    bool anyDigit = false, seenPoint = false, roundUp = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == u'.' && !seenPoint) { seenPoint = true; continue; }
        if (c == u',' && !seenPoint) continue; // thousands separators
        if (!c.isDigit()) return std::nullopt;
        int d = c.digitValue();
        anyDigit = true;
        if (!seenPoint) {
            if (whole > (INT64_MAX / kOne) / 10) return std::nullopt;
            whole = whole * 10 + d;
        } else if (fracDigits < kScale) {
            frac = frac * 10 + d; ++fracDigits;
        } else if (fracDigits == kScale) {
            roundUp = d >= 5; ++fracDigits;
        }
    }
    if (!anyDigit) return std::nullopt;
    while (fracDigits < kScale) { frac *= 10; ++fracDigits; }
    int64_t raw = whole * kOne + frac + (roundUp ? 1 : 0);
    return fromRaw(neg ? -raw : raw);
}

Decimal Decimal::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return Decimal((long long)v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    default: {
        auto d = parse(v.toString());
        return d ? *d : Decimal();
    }
    }
}

Decimal Decimal::rounded(int places) const {
    if (places >= kScale) return *this;
    if (places < 0) places = 0;
    int64_t unit = kPow10[kScale - places];
    int64_t a = m_raw < 0 ? -m_raw : m_raw;
    int64_t r = (a + unit / 2) / unit * unit;
    return fromRaw(m_raw < 0 ? -r : r);
}

QString Decimal::toString(int places) const {
    if (places > kScale) places = kScale;
    if (places < 0) places = 0;
    Decimal r = rounded(places);
    int64_t a = r.m_raw < 0 ? -r.m_raw : r.m_raw;
    QString s = QString::number(a / kOne);
    if (places > 0) {
        int64_t f = (a % kOne) / kPow10[kScale - places];
        s += u'.' + QString::number(f).rightJustified(places, u'0');
    }
    return r.m_raw < 0 ? u'-' + s : s;
}

QString Decimal::toPlain() const {
    QString s = toString(kScale);
    while (s.endsWith(u'0') && s.contains(u'.')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

Decimal Decimal::operator*(Decimal o) const { return fromRaw(mulDivRound(m_raw, o.m_raw, kOne)); }

Decimal Decimal::operator/(Decimal o) const {
    if (o.m_raw == 0) throw Error(QStringLiteral("除数不能为零"));
    return fromRaw(mulDivRound(m_raw, kOne, o.m_raw));
}

} // namespace qmx
