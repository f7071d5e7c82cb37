// Text, number and date helpers of the tool service, and version comparison.
#include "app/kortool.h"
#include "app/versioncheck.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include <gtest/gtest.h>

using namespace qmx;

// Checks helpers against fixed inputs and results, with no database or login. Most tests are lists
// of examples in which each line stands for one rule, such as rounding, padding, a missing
// separator or an empty date. The tests share no state and can run in any order. Amounts are
// parsed from text into Decimal, so a value like 12.345 reaches the helper exactly and its last
// digit decides the rounding to 叁角伍分.
TEST(AmountInWords, Examples) {
    struct Case { const char* amount; const char* words; };
    const Case cases[] = {
        {"1005.00", "壹仟零伍元整"},  {"1005.05", "壹仟零伍元零伍分"}, {"10.05", "壹拾元零伍分"},
        {"1005.50", "壹仟零伍元伍角整"}, {"10.50", "壹拾元伍角整"},   {"100000.00", "壹拾万元整"},
        {"0.50", "伍角整"},           {"0", "整"},                 {"0.05", "伍分"},
        {"1.23", "壹元贰角叁分"},      {"100000000", "壹亿元整"},     {"100010000", "壹亿零壹万元整"},
        {"10000100", "壹仟万零壹佰元整"}, {"12.345", "壹拾贰元叁角伍分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountInWords(*Decimal::parse(c.amount)).toStdString(), std::string(c.words)) << c.amount;
}

TEST(AmountInWords, RefusesNegativeAndTooLarge) {
    EXPECT_THROW(AmountInWords(Decimal(-1)), Error);
    EXPECT_THROW(AmountInWords(*Decimal::parse("1000000000000")), Error);
    // The limit is a million million yuan: one fen below it still passes.
    EXPECT_NO_THROW(AmountInWords(*Decimal::parse("999999999999.99")));
}

TEST(ToolText, ZeroPadRoundToAndFriends) {
    EXPECT_EQ(ZeroPad("7", 2), "07");
    EXPECT_EQ(ZeroPad("123", 2), "123");
    // Blanks inside the text become zeros too, not only the padding in front.
    EXPECT_EQ(ZeroPad("1 2", 5), "00102");
    // The pattern sets the number of places, and halves round away from zero, for negative amounts
    // as well.
    EXPECT_EQ(RoundTo("0.00", *Decimal::parse("2.345")).toPlain(), "2.35");
    EXPECT_EQ(RoundTo("0.00", *Decimal::parse("-2.345")).toPlain(), "-2.35");
    EXPECT_EQ(RoundTo("0", *Decimal::parse("2.5")).toPlain(), "3");
    EXPECT_EQ(TextBefore("仓库|001", "|"), "仓库");
    // Without the separator the result is empty, not the whole text.
    EXPECT_EQ(TextBefore("仓库", "|"), "");
    EXPECT_EQ(BoolText(true), "1");
    // Only a trailing number is cut off, whatever its length; the _xsdd part stays.
    EXPECT_EQ(FormBaseName("frm_xsdd_2"), "frm_xsdd");
    EXPECT_EQ(FormBaseName("frm_xsdd_10"), "frm_xsdd");
    EXPECT_EQ(FormBaseName("frm_xsdd"), "frm_xsdd");
    EXPECT_EQ(RecPosText(3, 10), "当前数据：【3/10】");
    EXPECT_EQ(RecPosText(0, 0), "");
}

TEST(ToolDates, EmptyDatesAndCodes) {
    EXPECT_TRUE(IsEmptyDate(EmptyDate()));
    EXPECT_TRUE(IsEmptyDate(QDate(1899, 12, 30)));
    EXPECT_TRUE(IsEmptyDate(QDate()));
    EXPECT_FALSE(IsEmptyDate(QDate(2024, 3, 5)));
    // An empty date is passed to the database as null, not as a day in 1899.
    EXPECT_TRUE(DateParam(EmptyDate()).isNull());
    EXPECT_EQ(DateParam(QDate(2024, 3, 5)).toString(), "2024-03-05");
    EXPECT_EQ(DateCode(QDate(2024, 3, 5)), "20240305");
    EXPECT_EQ(MonthStartOf(QDate(2024, 2, 29)), QDate(2024, 2, 1));
    // Qt numbers Sunday as day 7, so it is checked separately from an ordinary weekday.
    EXPECT_EQ(WeekdayName(QDate(2024, 3, 3)), "星期日");
    EXPECT_EQ(WeekdayName(QDate(2024, 3, 5)), "星期二");
}

TEST(ToolFiles, BackupFileNamesArePaddedSoThatTheyNeverCollide) {
    // Unpadded, 2024-11-1 01:00:00 and 2024-1-11 10:00:00 would both give "erp2024111100".
    EXPECT_EQ(BackupFileName("erp", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0))), "erp-20240305-090700");
    // Padded, the two names differ: erp-20241101-010000 and erp-20240111-100000.
    EXPECT_NE(BackupFileName("erp", QDateTime(QDate(2024, 11, 1), QTime(1, 0, 0))),
              BackupFileName("erp", QDateTime(QDate(2024, 1, 11), QTime(10, 0, 0))));
}

TEST(VersionCompare, PartByPartAsNumbers) {
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] = {
        {"1.0.5.10", "1.0.5.7", 1}, {"1.0.5.7", "1.0.5.7", 0}, {"1.0.5.6", "1.0.5.7", -1},
        {"1.0.6", "1.0.5.9", 1},    {"1.0.5", "1.0.5.0", 0},   {"2.0.0.0", "10.0.0.0", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}
