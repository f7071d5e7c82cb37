// Decimal parsing, rounding and arithmetic.
#include "platform/decimal.h"
#include <gtest/gtest.h>

using qmx::Decimal;

TEST(Decimal, ParseAndPrint) {
    struct Case { const char* in; const char* plain; bool ok; };
    const Case cases[] = {
        {"123", "123", true},      {"-1.5", "-1.5", true},     {"0.00005", "0.0001", true},
        {"1,234.5", "1234.5", true}, {"  7.25 ", "7.25", true}, {"abc", "", false},
        {"", "", false},           {"1.2.3", "", false},       {"-0.00004", "0", true},
    };
    for (const auto& c : cases) {
        auto d = Decimal::parse(QString::fromUtf8(c.in));
        ASSERT_EQ(d.has_value(), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(d->toPlain().toStdString(), c.plain) << c.in;
        }
    }
}

TEST(Decimal, RoundsHalfAwayFromZero) {
    EXPECT_EQ(Decimal::parse("2.345")->toString(2), "2.35");
    EXPECT_EQ(Decimal::parse("-2.345")->toString(2), "-2.35");
    EXPECT_EQ(Decimal::parse("2.344")->toString(2), "2.34");
    EXPECT_EQ(Decimal::parse("0.5")->rounded(0).toPlain(), "1");
}

TEST(Decimal, ArithmeticIsExact) {
    Decimal sum;
    for (int i = 0; i < 10; ++i) sum += *Decimal::parse("0.1");
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ((*Decimal::parse("3.3333") * Decimal(3)).toPlain(), "9.9999");
    EXPECT_EQ((Decimal(10) / Decimal(3)).toPlain(), "3.3333");
    EXPECT_EQ((Decimal(-20) / Decimal(3)).toPlain(), "-6.6667");
    EXPECT_EQ((*Decimal::parse("12.3456") * *Decimal::parse("0.5")).toPlain(), "6.1728");
    EXPECT_THROW(Decimal(1) / Decimal(0), std::exception);
}

TEST(Decimal, FromDatabaseValues) {
    EXPECT_EQ(Decimal::fromVariant(QVariant(0.1 + 0.2)).toPlain(), "0.3");
    EXPECT_EQ(Decimal::fromVariant(QVariant(QString("12.3400"))).toPlain(), "12.34");
    EXPECT_EQ(Decimal::fromVariant(QVariant(qlonglong(5))), Decimal(5));
    EXPECT_TRUE(Decimal::fromVariant(QVariant()).isZero());
}
