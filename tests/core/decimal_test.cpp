// Decimal parsing, rounding, arithmetic and its range checks.
#include "platform/decimal.h"
#include "platform/errors.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

using qmx::Decimal;
using qmx::WideDecimal;

namespace {

// A Decimal counts ten-thousandths in a signed 64-bit integer, so this is the integer maximum,
// 9223372036854775807, with the point moved four places.
const char* const kMax = "922337203685477.5807"; // largest Decimal
// Exact mirror of kMax. The one lower 64-bit integer is left out of the range, so negation and
// abs() have a result for every value.
const char* const kMin = "-922337203685477.5807";
const char* const kMaxNumeric = "99999999999999.9999"; // largest NUMERIC(18,4)

// Any value the type holds, including those beyond NUMERIC(18,4).
Decimal D(const char* text) {
    // Precision 19 with scale 4 leaves 15 integer digits, which kMax and kMin need; with 18 and 4
    // they would be refused.
    auto d = Decimal::parse(QString::fromUtf8(text), 19, 4);
    // A mistyped literal ends the test with an exception that attempt() does not handle, so it
    // can't pass for an expected range error.
    if (!d) throw std::invalid_argument(text);
    return *d;
}

// Runs `f`; returns its result as plain text, or null when it raised "数值超出范围".
std::optional<std::string> attempt(const std::function<Decimal()>& f) {
    // Only qmx::Error is caught. An error with another message still returns null, but the failed
    // expectation marks the test, so a wrong kind of error can't satisfy a case that wants null.
    try {
        return f().toPlain().toStdString();
    } catch (const qmx::Error& e) {
        EXPECT_EQ(e.message().toStdString(), "数值超出范围");
        return std::nullopt;
    }
}

// Turns the table's null into an empty optional, so that one EXPECT_EQ compares both the value and
// whether there was one.
std::optional<std::string> want(const char* w) {
    return w ? std::optional<std::string>(w) : std::nullopt;
}

} // namespace

TEST(Decimal, ParseAgainstPrecision) {
    // want: null when refused.
    struct Case { const char* in; int precision; int scale; const char* want; };
    // Rounding is half away from zero and comes before the digit count. With NUMERIC(9,2),
    // 1234567.995 becomes 1234568.00, whose 7 integer digits fit, while 9999999.995 becomes
    // 10000000.00 with 8 and is refused. With NUMERIC(2,2) no integer digit is left, so 0.995,
    // rounded to 1.00, is refused too. Leading zeros don't count as digits, and a negative value
    // that rounds to zero prints without its sign.
    const Case cases[] = {
        {"123", 18, 4, "123"},            {"-1.5", 18, 4, "-1.5"},
        {"0.00005", 18, 4, "0.0001"},     {"1,234.5", 18, 4, "1234.5"},
        {"  7.25 ", 18, 4, "7.25"},       {"-0.00004", 18, 4, "0"},
        {"abc", 18, 4, nullptr},          {"", 18, 4, nullptr},
        {"1.2.3", 18, 4, nullptr},        {"-", 18, 4, nullptr},
        // NUMERIC(18,4): at most 14 integer digits, after rounding.
        {kMaxNumeric, 18, 4, kMaxNumeric},
        {"-99999999999999.9999", 18, 4, "-99999999999999.9999"},
        {"100000000000000", 18, 4, nullptr},
        {"-100000000000000", 18, 4, nullptr},
        {"99999999999999.99995", 18, 4, nullptr},
        {"000000000000000000001.5", 18, 4, "1.5"},
        {"99999999999999999999999999999", 18, 4, nullptr},
        // Other columns: rounded to their scale first.
        {"1234567.994", 9, 2, "1234567.99"},
        {"1234567.995", 9, 2, "1234568"},
        {"9999999.995", 9, 2, nullptr},
        {"12345678", 9, 2, nullptr},
        {"2.5", 5, 0, "3"},               {"-2.5", 5, 0, "-3"},
        {"0.994", 2, 2, "0.99"},          {"0.995", 2, 2, nullptr},
        // The type's own range bounds what a wide column accepts.
        {kMax, 19, 4, kMax},              {kMin, 19, 4, kMin},
        {"922337203685477.5808", 19, 4, nullptr},
        {"922337203685477.58075", 19, 4, nullptr},
    };
    for (const auto& c : cases) {
        auto d = Decimal::parse(QString::fromUtf8(c.in), c.precision, c.scale);
        const auto got = d ? std::optional<std::string>(d->toPlain().toStdString()) : std::nullopt;
        EXPECT_EQ(got, want(c.want)) << c.in << " NUMERIC(" << c.precision << "," << c.scale << ")";
    }
    // An impossible column raises, unlike bad text, which gives an empty result: here a scale
    // beyond the type's four places, a scale larger than the precision, and a precision of zero.
    EXPECT_THROW(Decimal::parse("1", 18, 5), qmx::Error);
    EXPECT_THROW(Decimal::parse("1", 2, 3), qmx::Error);
    EXPECT_THROW(Decimal::parse("1", 0, 0), qmx::Error);
}

TEST(Decimal, AddAndSubtract) {
    struct Case { const char* a; char op; const char* b; const char* want; };
    // The limits are met from both sides: a step of 0.0001 outward must raise, adding or
    // subtracting zero must not. In the last case each operand fits, but their sum of
    // 1000000000000000 does not.
    const Case cases[] = {
        {"1.5", '+', "2.25", "3.75"},      {"0.1", '-', "0.3", "-0.2"},
        {kMax, '-', kMax, "0"},            {kMin, '+', kMax, "0"},
        {kMax, '+', "0", kMax},            {kMin, '-', "0", kMin},
        {kMax, '+', "0.0001", nullptr},    {kMin, '-', "0.0001", nullptr},
        {kMax, '-', "-0.0001", nullptr},   {kMin, '+', "-0.0001", nullptr},
        {kMax, '+', kMax, nullptr},        {"-1", '-', kMax, nullptr},
        {"500000000000000", '+', "500000000000000", nullptr},
    };
    for (const auto& c : cases) {
        const Decimal a = D(c.a), b = D(c.b);
        const bool plus = c.op == '+';
        const auto byOperator = attempt([&] { return plus ? a + b : a - b; });
        // The compound form changes its left side, so it works on a copy; both forms must give the
        // same value or the same error.
        const auto byAssign = attempt([&] { Decimal x = a; return plus ? (x += b) : (x -= b); });
        EXPECT_EQ(byOperator, want(c.want)) << c.a << ' ' << c.op << ' ' << c.b;
        EXPECT_EQ(byAssign, want(c.want)) << c.a << ' ' << c.op << "= " << c.b;
    }
}

TEST(Decimal, LongSumsRaiseInsteadOfWrapping) {
    const Decimal top = D(kMaxNumeric);
    Decimal sum;
    // Nine times 99999999999999.9999 is 899999999999999.9991, still below kMax; a tenth addend
    // would bring it to 999999999999999.999.
    for (int i = 1; i <= 9; ++i) sum += top;
    EXPECT_EQ(sum, top * Decimal(9));
    EXPECT_FALSE(attempt([&] { return sum += top; })); // the tenth no longer fits
    EXPECT_EQ(sum, top * Decimal(9));                   // and left the sum as it was
    // Ten tenths add up to exactly 1 because the fractions are decimal; binary floating point
    // would leave a small error.
    for (int i = 0; i < 10; ++i) sum += *Decimal::parse("0.1");
    EXPECT_EQ(sum, top * Decimal(9) + Decimal(1));
}

TEST(Decimal, MultiplyAndDivide) {
    struct Case { const char* a; char op; const char* b; const char* want; };
    // Results are rounded to four places, half away from zero: 0.0001 * 0.5 is 0.00005 and becomes
    // 0.0001, while -0.0001 * 0.4 is -0.00004 and becomes 0. Multiplying kMax by 1 also needs an
    // intermediate wider than 64 bits, since the product of the two raw integers is ten thousand
    // times the final one. Only the rounded result is held against the range.
    const Case cases[] = {
        {"3.3333", '*', "3", "9.9999"},       {"12.3456", '*', "0.5", "6.1728"},
        {"0.0001", '*', "0.5", "0.0001"},     {"-0.0001", '*', "0.4", "0"},
        {"10", '/', "3", "3.3333"},           {"-20", '/', "3", "-6.6667"},
        {kMax, '*', "1", kMax},               {kMax, '*', "-1", kMin},
        {kMax, '/', "-1", kMin},              {kMin, '/', "1", kMin},
        {"1000000000", '*', "1000000", nullptr},
        {"922337203685477", '*', "1.0001", nullptr},
        {kMin, '*', "2", nullptr},            {kMax, '/', "0.5", nullptr},
        {"1000000000000", '/', "0.0001", nullptr},
    };
    for (const auto& c : cases) {
        const Decimal a = D(c.a), b = D(c.b);
        const bool times = c.op == '*';
        const auto byOperator = attempt([&] { return times ? a * b : a / b; });
        const auto byAssign = attempt([&] { Decimal x = a; return times ? (x *= b) : (x /= b); });
        EXPECT_EQ(byOperator, want(c.want)) << c.a << ' ' << c.op << ' ' << c.b;
        EXPECT_EQ(byAssign, want(c.want)) << c.a << ' ' << c.op << "= " << c.b;
    }
    // Division by zero has a message of its own, so attempt(), which expects the range message,
    // can't be used here.
    try {
        Decimal(1) / Decimal(0);
        ADD_FAILURE() << "division by zero did not raise";
    } catch (const qmx::Error& e) {
        EXPECT_EQ(e.message().toStdString(), "除数不能为零");
    }
}

TEST(Decimal, NegateAndRound) {
    // places < 0: negation; otherwise rounded(places).
    struct Case { const char* in; int places; const char* want; };
    // Rounding can leave the range although the input is inside it: kMax to 3 places would be
    // 922337203685477.581, above the .5807 limit, and raises. To 2 places it goes down to .58 and
    // fits. To 0 places kMax would end in 478, but the value with .4999 goes down to 477 and is
    // accepted.
    const Case cases[] = {
        {kMax, -1, kMin},            {kMin, -1, kMax},            {"0", -1, "0"},
        {"2.345", 2, "2.35"},        {"-2.345", 2, "-2.35"},      {"2.344", 2, "2.34"},
        {"0.5", 0, "1"},             {"-0.5", 0, "-1"},
        {kMax, 3, nullptr},          {kMax, 2, "922337203685477.58"},
        {kMax, 0, nullptr},          {kMin, 0, nullptr},
        {"922337203685477.4999", 0, "922337203685477"},
    };
    for (const auto& c : cases) {
        const Decimal v = D(c.in);
        EXPECT_EQ(attempt([&] { return c.places < 0 ? -v : v.rounded(c.places); }), want(c.want))
            << c.in << " places " << c.places;
    }
    EXPECT_EQ(D(kMin).abs(), D(kMax));
    // The lowest 64-bit integer has no positive counterpart, so it is refused even as a raw value.
    EXPECT_FALSE(attempt([] { return Decimal::fromRaw(std::numeric_limits<int64_t>::min()); }));
    // Printing rounds without raising, even where rounded() would leave the range.
    EXPECT_EQ(D(kMax).toString(0), "922337203685478");
    EXPECT_EQ(D(kMax).toString(3), "922337203685477.581");
    EXPECT_EQ(D(kMin).toString(2), "-922337203685477.58");
}

TEST(Decimal, FromNumbersAndDatabaseValues) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { QVariant in; const char* want; };
    // Text that is no number and a null variant both read as 0, but a number that can't be held
    // raises, as do NaN and the infinities. The largest unsigned value checks that it isn't first
    // converted to a signed integer, where it would turn into -1 and be accepted.
    const Case cases[] = {
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(-1.25), "-1.25"},
        {QVariant(1e14), "100000000000000"},
        {QVariant(std::nan("")), nullptr},
        {QVariant(inf), nullptr},
        {QVariant(-inf), nullptr},
        {QVariant(1e300), nullptr},
        {QVariant(-1e15), nullptr},
        {QVariant(QString("12.3400")), "12.34"},
        // A sum read back may exceed NUMERIC(18,4); only the type's range bounds it.
        {QVariant(QString("123456789012345.5")), "123456789012345.5"},
        {QVariant(QString("1000000000000000")), nullptr},
        {QVariant(QString("abc")), "0"},
        {QVariant(), "0"},
        {QVariant(qlonglong(5)), "5"},
        {QVariant(qlonglong(-922337203685477)), "-922337203685477"},
        {QVariant(qlonglong(922337203685478)), nullptr},
        {QVariant(std::numeric_limits<qulonglong>::max()), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attempt([&] { return Decimal::fromVariant(c.in); }), want(c.want)) << c.in.toString().toStdString();
    // The constructor from an integer has the same limit: 922337203685477 is the largest whole
    // number that fits, on either side of zero.
    EXPECT_FALSE(attempt([] { return Decimal(922337203685478LL); }));
    EXPECT_FALSE(attempt([] { return Decimal(-922337203685478LL); }));
}

TEST(WideDecimal, ReadsKeptValuesAtEightPlacesAndDividesOnce) {
    struct Case { QVariant in; const char* want; };
    // Exponents are accepted and the value is rounded to eight places, so 4.99999999999999e-05
    // comes back as 0.00005. The value with twenty nines before the point has 28 digits, far more
    // than a 64-bit integer holds. Unreadable text and null give 0, as with Decimal.
    const Case cases[] = {
        {QVariant(QString("5.0e-05")), "0.00005"}, // SQLite's text of a small REAL
        {QVariant(QString("4.99999999999999e-05")), "0.00005"},
        {QVariant(QString("-1.5E+3")), "-1500"},
        {QVariant(QString("0.030009")), "0.030009"},
        {QVariant(QString("99999999999999999999.99999999")), "99999999999999999999.99999999"},
        {QVariant(QString("0.000000005")), "0.00000001"},
        {QVariant(0.030009), "0.030009"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(qlonglong(-7)), "-7"},
        {QVariant(QString("x1")), "0"},
        {QVariant(), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideDecimal::fromVariant(c.in).toString().toStdString(), c.want) << c.in.toString().toStdString();
    // 0.030009 / 0.0300 is 1.0003. Had the dividend been cut to four places first, it would be
    // 0.0300 and the quotient 1.
    EXPECT_EQ(WideDecimal::fromVariant(QString("0.030009")).dividedBy(Decimal::fromRaw(300)), Decimal::fromRaw(10003));
    // -0.0005 * 0.1 is kept as -0.00005, and the division by 1 then rounds it, once, to -0.0001.
    EXPECT_EQ(WideDecimal::product(Decimal::fromRaw(-5), Decimal::fromRaw(1000)).dividedBy(Decimal::fromRaw(10000)), Decimal::fromRaw(-1));
    // 0.5 * 0.0001 needs a fifth place, which the sum must still show.
    EXPECT_EQ((WideDecimal::product(Decimal::fromRaw(5000), Decimal::fromRaw(1)) + WideDecimal(Decimal(1))).toString(), "1.00005");
}
