// Chinese lunisolar calendar: conversions, names, solar terms, festivals and the login date line.
#include "app/lunar.h"
#include <QStringList>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// Tests the lunisolar calendar from 1901-01-01 to 2100-12-31 with known dates, a full table of new
// years and a walk over every day. The helper here turns a date into year, month name and day
// name, or a dash when the conversion yields nothing, so that expectations can be written as
// readable text. Later tests cover the names, solar terms and festivals, then the login line that
// combines them, and finally the empty or invalid results given beyond the range.
QString lunarText(const QDate& d) {
    const auto ld = ToLunar(d);
    if (!ld) return QStringLiteral("-");
    return QStringLiteral("%1 %2%3").arg(ld->year).arg(LunarMonthName(ld->month, ld->leap),
                                                    LunarDayName(ld->day));
}

} // namespace

TEST(Lunar, KnownDates) {
    struct Case { QDate date; const char* lunar; };
    // The cases sit on month and year borders, where a wrong month length shows first. The range
    // starts inside lunar year 1900, which runs until the new year of 1901-02-19, so the
    // conversion needs the end of that year too.
    const Case cases[] = {
        {QDate(1901, 1, 1), "1900 十一月十一"},    // first day of the range
        {QDate(1901, 2, 19), "1901 正月初一"},
        {QDate(2024, 2, 10), "2024 正月初一"},
        {QDate(2024, 2, 9), "2023 十二月三十"},
        {QDate(2023, 3, 21), "2023 二月三十"},
        {QDate(2023, 3, 22), "2023 闰二月初一"},
        {QDate(2023, 4, 19), "2023 闰二月廿九"},
        {QDate(2023, 4, 20), "2023 三月初一"},
        {QDate(2033, 12, 21), "2033 十一月三十"},
        {QDate(2033, 12, 22), "2033 闰十一月初一"}, // the leap month older tables put elsewhere
        {QDate(2034, 1, 20), "2033 十二月初一"},
        {QDate(2034, 2, 19), "2034 正月初一"},
        // years where the commonly copied table has wrong month lengths
        {QDate(1933, 7, 22), "1933 闰五月三十"},
        {QDate(1933, 7, 23), "1933 六月初一"},
        {QDate(1996, 7, 15), "1996 五月三十"},
        {QDate(1996, 7, 16), "1996 六月初一"},
        {QDate(2060, 4, 30), "2060 四月初一"},
        {QDate(2060, 5, 29), "2060 四月三十"},
        {QDate(2100, 2, 9), "2100 正月初一"},
        {QDate(2100, 12, 31), "2100 十二月初一"}, // last day of the range
    };
    for (const auto& c : cases)
        EXPECT_EQ(lunarText(c.date), QString::fromUtf8(c.lunar)) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(Lunar, LeapMonthsAndLengths) {
    EXPECT_EQ(LunarLeapMonth(2023), 2);
    EXPECT_EQ(LunarLeapMonth(2033), 11);
    EXPECT_EQ(LunarLeapMonth(2024), 0);
    // The leap second month of 2023 runs from 22 March to 19 April: 10 days in March and 19 in
    // April make 29.
    EXPECT_EQ(LunarMonthDays(2023, 2, true), 29);
    // Zero days means that the month does not exist, be it a leap month the year lacks, a year
    // beyond the data or a month number above 12.
    EXPECT_EQ(LunarMonthDays(2023, 3, true), 0);  // no leap third month that year
    EXPECT_EQ(LunarMonthDays(2023, 12, false), 30);
    EXPECT_EQ(LunarMonthDays(2025, 12, false), 29);
    EXPECT_EQ(LunarMonthDays(1899, 1, false), 0);
    EXPECT_EQ(LunarMonthDays(2101, 1, false), 0);
    EXPECT_EQ(LunarMonthDays(2024, 13, false), 0);
}

// Chinese New Year of every year of the range, as MMDD: a wrong bit anywhere in the month table
// moves every later new year.
TEST(Lunar, NewYearOfEveryYear) {
    const char* table =
        "0219 0208 0129 0216 0204 0125 0213 0202 0122 0210 "  // 1901-1910
        "0130 0218 0206 0126 0214 0203 0123 0211 0201 0220 "  // 1911-1920
        "0208 0128 0216 0205 0124 0213 0202 0123 0210 0130 "  // 1921-1930
        "0217 0206 0126 0214 0204 0124 0211 0131 0219 0208 "  // 1931-1940
        "0127 0215 0205 0125 0213 0202 0122 0210 0129 0217 "  // 1941-1950
        "0206 0127 0214 0203 0124 0212 0131 0218 0208 0128 "  // 1951-1960
        "0215 0205 0125 0213 0202 0121 0209 0130 0217 0206 "  // 1961-1970
        "0127 0215 0203 0123 0211 0131 0218 0207 0128 0216 "  // 1971-1980
        "0205 0125 0213 0202 0220 0209 0129 0217 0206 0127 "  // 1981-1990
        "0215 0204 0123 0210 0131 0219 0207 0128 0216 0205 "  // 1991-2000
        "0124 0212 0201 0122 0209 0129 0218 0207 0126 0214 "  // 2001-2010
        "0203 0123 0210 0131 0219 0208 0128 0216 0205 0125 "  // 2011-2020
        "0212 0201 0122 0210 0129 0217 0206 0126 0213 0203 "  // 2021-2030
        "0123 0211 0131 0219 0208 0128 0215 0204 0124 0212 "  // 2031-2040
        "0201 0122 0210 0130 0217 0206 0126 0214 0202 0123 "  // 2041-2050
        "0211 0201 0219 0208 0128 0215 0204 0124 0212 0202 "  // 2051-2060
        "0121 0209 0129 0217 0205 0126 0214 0203 0123 0211 "  // 2061-2070
        "0131 0219 0207 0127 0215 0205 0124 0212 0202 0122 "  // 2071-2080
        "0209 0129 0217 0206 0126 0214 0203 0124 0210 0130 "  // 2081-2090
        "0218 0207 0127 0215 0205 0125 0212 0201 0121 0209 "  // 2091-2100
        ;
    const QStringList days = QString::fromLatin1(table).split(u' ', Qt::SkipEmptyParts);
    // Twenty rows of ten entries. A lost or extra entry would shift every year after it, so the
    // count is checked before indexing.
    ASSERT_EQ(days.size(), 200);
    for (int year = 1901; year <= 2100; ++year) {
        // Entry 0 belongs to 1901: 0219 splits into month 2 and day 19.
        const QString mmdd = days[year - 1901];
        const QDate expected(year, mmdd.left(2).toInt(), mmdd.mid(2).toInt());
        EXPECT_EQ(LunarNewYear(year), expected) << year;
        EXPECT_EQ(ToLunar(expected), (LunarDate{year, 1, 1, false})) << year;
        // The eve belongs to the lunar year before, so for 1901 this also tests the last month of
        // 1900. Finding it requires knowing whether the twelfth month has 29 or 30 days.
        EXPECT_EQ(LunarFestival(expected.addDays(-1)), QStringLiteral("除夕")) << year;
    }
}

// Walks every day of the range: the lunar date advances by one day at a time, months hold 29 or
// 30 days, a leap month follows the month of the same number, the year turns only at 正月初一,
// and the reverse conversion gives the day back.
TEST(Lunar, WholeRangeIsConsistent) {
    // prev trails one day behind the loop, so the walk starts on the second day and the first
    // serves only as the value to compare with.
    auto prev = ToLunar(LunarFirstDate());
    ASSERT_TRUE(prev.has_value());
    for (QDate d = LunarFirstDate().addDays(1); d <= LunarLastDate(); d = d.addDays(1)) {
        const auto cur = ToLunar(d);
        ASSERT_TRUE(cur.has_value()) << d.toString(Qt::ISODate).toStdString();
        // ASSERT ends the test at the first bad day. One wrong month length would otherwise report
        // failures for a large part of the more than 73,000 days.
        ASSERT_EQ(FromLunar(*cur), d) << d.toString(Qt::ISODate).toStdString();
        // Within a month only the day number may move; month, leap flag and year must match the
        // day before.
        if (cur->day != 1) {
            ASSERT_EQ(cur->day, prev->day + 1);
            ASSERT_EQ(cur->month, prev->month);
            ASSERT_EQ(cur->leap, prev->leap);
            ASSERT_EQ(cur->year, prev->year);
            // prev has to advance before the continue, or the next day would be compared with one
            // two days back.
            prev = cur;
            continue;
        }
        // Day 1 means that prev closed a month, so its day number is the length of that month.
        ASSERT_TRUE(prev->day == 29 || prev->day == 30) << d.toString(Qt::ISODate).toStdString();
        // A leap month repeats the number of the month before it, as when 二月三十 is followed by
        // 闰二月初一 in 2023. Requiring an ordinary month before it rules out two leap months in a row.
        if (cur->leap) {
            ASSERT_EQ(cur->month, prev->month);
            ASSERT_FALSE(prev->leap);
            ASSERT_EQ(cur->year, prev->year);
        } else if (cur->month == 1) {
            ASSERT_EQ(prev->month, 12);
            ASSERT_EQ(cur->year, prev->year + 1);
        } else {
            // This also holds after a leap month, since that carries the number of its ordinary
            // month: 闰二月廿九 leads to 三月初一, from 2 to 3.
            ASSERT_EQ(cur->month, prev->month + 1) << d.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(cur->year, prev->year);
        }
        prev = cur;
    }
}

TEST(Lunar, YearNames) {
    struct Case { int year; const char* digits; const char* stemBranch; const char* animal; };
    // 1984 opens a sixty-year cycle with 甲子 and 2043 closes it with 癸亥, so both ends are covered.
    // For 2024 the distance from 1984 is 40: the remainder by 10 is 0, giving 甲, and by 12 it is
    // 4, giving 辰 and the dragon. 1901 lies before 1984, where that distance is negative. Zero is
    // written with the letter O.
    const Case cases[] = {
        {2024, "二O二四", "甲辰", "龙"}, {2023, "二O二三", "癸卯", "兔"}, {1901, "一九O一", "辛丑", "牛"},
        {1984, "一九八四", "甲子", "鼠"}, {2100, "二一OO", "庚申", "猴"}, {2043, "二O四三", "癸亥", "猪"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LunarYearDigits(c.year), QString::fromUtf8(c.digits)) << c.year;
        EXPECT_EQ(StemBranchName(c.year), QString::fromUtf8(c.stemBranch)) << c.year;
        EXPECT_EQ(ZodiacAnimal(c.year), QString::fromUtf8(c.animal)) << c.year;
    }
}

TEST(Lunar, MonthAndDayNames) {
    EXPECT_EQ(LunarMonthName(1, false), QStringLiteral("正月"));
    EXPECT_EQ(LunarMonthName(10, false), QStringLiteral("十月"));
    EXPECT_EQ(LunarMonthName(11, false), QStringLiteral("十一月"));
    EXPECT_EQ(LunarMonthName(12, false), QStringLiteral("十二月"));
    EXPECT_EQ(LunarMonthName(2, true), QStringLiteral("闰二月"));
    // Numbers outside the calendar give an empty name, as day 0 and day 31 do below.
    EXPECT_EQ(LunarMonthName(13, false), QString());
    // The prefix changes by decade: 初 up to the tenth, 十 up to the nineteenth, 廿 from the
    // twenty-first. The twentieth and thirtieth are written out as 二十 and 三十.
    const char* days[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                          "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                          "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
    for (int day = 1; day <= 30; ++day) EXPECT_EQ(LunarDayName(day), QString::fromUtf8(days[day - 1])) << day;
    EXPECT_EQ(LunarDayName(0), QString());
    EXPECT_EQ(LunarDayName(31), QString());
}

TEST(Lunar, SolarTerms) {
    struct Case { QDate date; const char* term; };
    const Case cases[] = {
        {QDate(2024, 2, 4), "立春"},   {QDate(2024, 4, 4), "清明"},  {QDate(2024, 12, 21), "冬至"},
        {QDate(2024, 6, 21), "夏至"},  {QDate(2024, 3, 20), "春分"}, {QDate(2024, 9, 22), "秋分"},
        {QDate(1901, 1, 6), "小寒"},   {QDate(1951, 12, 23), "冬至"}, {QDate(2023, 3, 21), "春分"},
        {QDate(2100, 12, 22), "冬至"}, {QDate(2100, 12, 7), "大雪"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.term);
        const int index = SolarTermIndex(c.date);
        EXPECT_EQ(SolarTermName(index), name) << c.date.toString(Qt::ISODate).toStdString();
        // Name, index and date must agree in both directions: the index found for the date has to
        // lead back to the same day.
        EXPECT_EQ(SolarTermDate(c.date.year(), index), c.date);
        // A term belongs to a single day, so both neighbours give -1.
        EXPECT_EQ(SolarTermIndex(c.date.addDays(1)), -1);
        EXPECT_EQ(SolarTermIndex(c.date.addDays(-1)), -1);
    }
    // Every year has its 24 terms in order, two in each month.
    for (int year = 1901; year <= 2100; ++year) {
        QDate last;
        for (int index = 0; index < 24; ++index) {
            const QDate d = SolarTermDate(year, index);
            ASSERT_TRUE(d.isValid());
            // Indexes count from 0 in January, two to a month. 立春 is index 2, and 2 / 2 + 1 gives
            // February; 冬至 is index 23, and 23 / 2 + 1 gives December.
            ASSERT_EQ(d.month(), index / 2 + 1) << year << " " << index;
            // last is invalid at the start of each year, which exempts index 0 from the distance
            // check. For the others the lower bound of 13 days catches terms that are swapped or
            // fall together.
            ASSERT_TRUE(!last.isValid() || last.daysTo(d) >= 13) << year << " " << index;
            last = d;
        }
    }
}

TEST(Lunar, Festivals) {
    struct Case { QDate date; const char* solar; const char* lunar; };
    // A fixed-date festival and one set by weekday can share a day; both names are then joined by
    // a blank, as on 2024-05-12. Solar and lunar festivals come from separate functions, so each
    // case states both, and an empty text means none. 小年 is expected on the twenty-fourth of the
    // twelfth month: 2025-01-07 is the eighth, and 16 days later is 2025-01-23.
    const Case cases[] = {
        {QDate(2024, 1, 1), "元旦", ""},
        {QDate(2024, 7, 1), "建党节 香港回归纪念", ""},
        {QDate(2024, 10, 1), "国庆节", ""},
        {QDate(2024, 5, 12), "护士节 母亲节", ""},   // second Sunday of May
        {QDate(2023, 5, 14), "母亲节", ""},
        {QDate(2024, 6, 16), "父亲节", ""},          // third Sunday of June
        {QDate(2024, 6, 9), "", ""},
        {QDate(2024, 2, 10), "", "春节"},
        {QDate(2024, 2, 24), "", "元宵节"},
        {QDate(2024, 9, 17), "", "中秋节"},
        {QDate(2024, 2, 9), "", "除夕"},             // twelfth month of 30 days
        {QDate(2026, 2, 16), "", "除夕"},            // twelfth month of 29 days
        {QDate(2026, 2, 15), "", ""},
        {QDate(2009, 5, 28), "", "端午节"},
        {QDate(2009, 6, 27), "", ""},                // 闰五月初五 is no 端午节
        {QDate(2025, 1, 7), "", "腊八节"},
        {QDate(2025, 1, 23), "", "小年"},
    };
    for (const auto& c : cases) {
        const std::string at = c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(SolarFestival(c.date), QString::fromUtf8(c.solar)) << at;
        EXPECT_EQ(LunarFestival(c.date), QString::fromUtf8(c.lunar)) << at;
    }
}

TEST(Lunar, LoginDateLine) {
    struct Case { QDate date; const char* line; };
    // Year digits, stem-branch and animal follow the lunar year, which turns at 正月初一 and not at
    // 立春: 2024-02-04 still shows 癸卯 and the rabbit. A festival or solar term comes after the lunar
    // day, the term with a blank between its two characters. Two blanks precede the weekday even
    // when there is nothing to name.
    const Case cases[] = {
        {QDate(2024, 2, 10), "二O二四 甲辰 龙年 正月初一 春节  星期六"},
        {QDate(2024, 2, 9), "二O二三 癸卯 兔年 十二月三十 除夕  星期五"},
        {QDate(2024, 2, 4), "二O二三 癸卯 兔年 十二月廿五 立 春  星期日"},
        {QDate(2024, 10, 1), "二O二四 甲辰 龙年 八月廿九 国庆节  星期二"},
        {QDate(2023, 3, 22), "二O二三 癸卯 兔年 闰二月初一  星期三"},
        {QDate(2100, 12, 31), "二一OO 庚申 猴年 十二月初一  星期五"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginDateLine(c.date), QString::fromUtf8(c.line))
            << c.date.toString(Qt::ISODate).toStdString();
}

TEST(Lunar, OutsideTheRangeGivesNothing) {
    // The first two dates lie one day beyond either end of the range. The last is an invalid
    // QDate, which must give the same empty results.
    for (const QDate& d : {QDate(1900, 12, 31), QDate(2101, 1, 1), QDate(1, 1, 1), QDate()}) {
        EXPECT_FALSE(ToLunar(d).has_value());
        EXPECT_EQ(LoginDateLine(d), QString());
        EXPECT_EQ(LunarFestival(d), QString());
        EXPECT_EQ(SolarTermIndex(d), -1);
    }
    EXPECT_FALSE(SolarTermDate(1900, 0).isValid());
    EXPECT_FALSE(SolarTermDate(2101, 0).isValid());
    // Valid term indexes end at 23.
    EXPECT_FALSE(SolarTermDate(2024, 24).isValid());
    // The first day of this month falls on 2100-12-31, the end of the range, so its second day has
    // no date to return.
    EXPECT_FALSE(FromLunar(LunarDate{2100, 12, 2, false}).isValid()); // 2101-01-01
    EXPECT_FALSE(FromLunar(LunarDate{2024, 1, 31, false}).isValid());
    // 2024 has no leap month, so the leap flag makes this date invalid although an ordinary second
    // month exists.
    EXPECT_FALSE(FromLunar(LunarDate{2024, 2, 1, true}).isValid());
    EXPECT_FALSE(LunarNewYear(2101).isValid());
}
