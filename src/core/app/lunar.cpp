// Chinese lunisolar calendar tables and the texts built on them.
#include "app/lunar.h"
#include "app/kortool.h"
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>

namespace qmx {

namespace {

// Converts Gregorian dates to lunar ones and back, dates the solar terms, and builds the Chinese
// calendar texts from the results. Month lengths and leap months are packed into one table entry
// per lunar year; their running sums give the day on which each lunar year starts, computed on
// first use and then shared by both conversions. Solar terms come from a separate table keyed by
// Gregorian year. The calendar line converts the date first and stays empty when that gives no
// lunar date.
constexpr int kFirstTableYear = 1900; // lunar year that contains 1901-01-01
constexpr int kLastTableYear = 2100;  // lunar year that contains 2100-12-31
// Terms are keyed by Gregorian year, so their table needs no 1900 entry. The month table does,
// because the first weeks of 1901 still belong to lunar year 1900.
constexpr int kFirstTermYear = 1901;
constexpr int kLastTermYear = 2100;

// One entry per lunar year 1900 .. 2100, in the customary layout:
//   bits 0-3   the leap month (0: none)
//   bits 4-15  months 12 .. 1 (bit 15 = month 1): 1 = 30 days, 0 = 29 days
//   bit 16     the leap month has 30 days
// Lunar year 1900 begins on 1900-01-31. The values follow the published Chinese calendar (new
// moons and principal terms in China Standard Time; before 1929 months were reckoned in Beijing
// local time, so a few early years differ from a purely modern computation). The frequently
// copied version of this table is wrong for 1933, 1996 and 2060 (month lengths) and, in older
// copies, for 2033 (its leap month is the 11th).
constexpr std::array<std::uint32_t, kLastTableYear - kFirstTableYear + 1> kMonthInfo = {
    0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2,  // 1900-1909
    0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255, 0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977,  // 1910-1919
    0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40, 0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970,  // 1920-1929
    0x06566, 0x0d4a0, 0x0ea50, 0x16a95, 0x05ad0, 0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950,  // 1930-1939
    0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4, 0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557,  // 1940-1949
    0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0, 0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0,  // 1950-1959
    0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570, 0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0,  // 1960-1969
    0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4, 0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6,  // 1970-1979
    0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a, 0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570,  // 1980-1989
    0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50, 0x06b58, 0x05ac0, 0x0ab60, 0x096d5, 0x092e0,  // 1990-1999
    0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552, 0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5,  // 2000-2009
    0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9, 0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930,  // 2010-2019
    0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530,  // 2020-2029
    0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0, 0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45,  // 2030-2039
    0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0,  // 2040-2049
    0x14b63, 0x09370, 0x049f8, 0x04970, 0x064b0, 0x168a6, 0x0ea50, 0x06b20, 0x1a6c4, 0x0aae0,  // 2050-2059
    0x092e0, 0x0d2e3, 0x0c960, 0x0d557, 0x0d4a0, 0x0da50, 0x05d55, 0x056a0, 0x0a6d0, 0x055d4,  // 2060-2069
    0x052d0, 0x0a9b8, 0x0a950, 0x0b4a0, 0x0b6a6, 0x0ad50, 0x055a0, 0x0aba4, 0x0a5b0, 0x052b0,  // 2070-2079
    0x0b273, 0x06930, 0x07337, 0x06aa0, 0x0ad50, 0x14b55, 0x04b60, 0x0a570, 0x054e4, 0x0d160,  // 2080-2089
    0x0e968, 0x0d520, 0x0daa0, 0x16aa6, 0x056d0, 0x04ae0, 0x0a9d4, 0x0a2d0, 0x0d150, 0x0f252,  // 2090-2099
    0x0d520,  // 2100-2100
};

// Solar-term days for 1901 .. 2100: term k (0 = 小寒) falls in Gregorian month k / 2 + 1 on day
// kTermBase[k] + (2-bit field k of the year's entry). Days are in China Standard Time.
constexpr std::array<int, 24> kTermBase = {4, 19, 3, 18, 4, 19, 4, 19, 4, 20, 4, 20,
                                           6, 22, 6, 22, 6, 22, 7, 22, 6, 21, 6, 21};
// 24 fields of 2 bits take 48 bits, hence the 64-bit type. The 1901 entry ends in 0x5a, so field 0
// is 2 and 小寒 falls on January 4 + 2 = 6; field 2 is 1 and 立春 falls on February 3 + 1 = 4.
constexpr std::array<std::uint64_t, kLastTermYear - kFirstTermYear + 1> kTermInfo = {
    0x6aaaa6aa9a5a, 0xaaaaaabaaa6a, 0xaaabbabbafaa, 0x5aa665a65aab, 0x6aaaa6aa9a5a,  // 1901-1905
    0xaaaaaaaaaa6a, 0xaaabbabbafaa, 0x5aa665a65aab, 0x6aaaa6aa9a5a, 0xaaaaaaaaaa6a,  // 1906-1910
    0xaaabbabbafaa, 0x56a665a65aab, 0x6aa6a6aa9a56, 0xaaaaaaaa9a5a, 0xaaabaabaaeaa,  // 1911-1915
    0x569665a65aaa, 0x6aa6a6a69a56, 0x6aaaaaaa9a5a, 0xaaabaabaaeaa, 0x569665a65aaa,  // 1916-1920
    0x5aa6a6a65a56, 0x6aaaaaaa9a5a, 0xaaabaabaaa6a, 0x569665a65aaa, 0x5aa6a6a65a56,  // 1921-1925
    0x6aaaa6aa9a5a, 0xaaabaabaaa6a, 0x555665a65aaa, 0x5aa665a65a56, 0x6aaaa6aa9a5a,  // 1926-1930
    0xaaaaaabaaa6a, 0x555665665aaa, 0x5aa665a65a56, 0x6aaaa6aa9a5a, 0xaaaaaaaaaa6a,  // 1931-1935
    0x555665665aaa, 0x5aa665a65a56, 0x6aaaa6aa9a5a, 0xaaaaaaaaaa6a, 0x555665665aaa,  // 1936-1940
    0x5aa665a65a56, 0x6aaaa6aa9a5a, 0xaaaaaaaaaa6a, 0x555665655aaa, 0x569665a65a56,  // 1941-1945
    0x6aa6a6aa9a56, 0xaaaaaaaa9a5a, 0x5556556559aa, 0x569665a65a55, 0x6aa6a6a65a56,  // 1946-1950
    0xaaaaaaaa9a5a, 0x5556556559aa, 0x569665a65a55, 0x5aa6a6a65a56, 0x6aaaa6aa9a5a,  // 1951-1955
    0x5556556555aa, 0x569665a65a55, 0x5aa665a65a56, 0x6aaaa6aa9a5a, 0x55555565556a,  // 1956-1960
    0x555665665a55, 0x5aa665a65a56, 0x6aaaa6aa9a5a, 0x55555565556a, 0x555665665a55,  // 1961-1965
    0x5aa665a65a56, 0x6aaaa6aa9a5a, 0x55555555556a, 0x555665665a55, 0x5aa665a65a56,  // 1966-1970
    0x6aaaa6aa9a5a, 0x55555555556a, 0x555665655a55, 0x5aa665a65a56, 0x6aa6a6aa9a5a,  // 1971-1975
    0x55555555456a, 0x555655655a55, 0x5a9665a65a56, 0x6aa6a6a69a56, 0x55555555456a,  // 1976-1980
    0x555655655a55, 0x569665a65a56, 0x6aa6a6a65a56, 0x55555155455a, 0x555655655955,  // 1981-1985
    0x569665a65a55, 0x5aa6a5a65a56, 0x15555155455a, 0x555555655555, 0x569665665a55,  // 1986-1990
    0x5aa665a65a56, 0x15555155455a, 0x555555655515, 0x555665665a55, 0x5aa665a65a56,  // 1991-1995
    0x15555155455a, 0x555555555515, 0x555665665a55, 0x5aa665a65a56, 0x15555155455a,  // 1996-2000
    0x555555555515, 0x555665665a55, 0x5aa665a65a56, 0x15555155455a, 0x555555555515,  // 2001-2005
    0x555655655a55, 0x5aa665a65a56, 0x15515155455a, 0x555555554515, 0x555655655a55,  // 2006-2010
    0x5a9665a65a56, 0x15515151455a, 0x555551554515, 0x555655655a55, 0x569665a65a56,  // 2011-2015
    0x155151510556, 0x555551554505, 0x555655655955, 0x569665665a55, 0x155110510556,  // 2016-2020
    0x155551554505, 0x555555655555, 0x569665665a55, 0x055110510556, 0x155551554505,  // 2021-2025
    0x555555555515, 0x555665665a55, 0x055110510556, 0x155551554505, 0x555555555515,  // 2026-2030
    0x555665665a55, 0x055110510556, 0x155551554505, 0x555555555515, 0x555655655a55,  // 2031-2035
    0x055110510556, 0x155551554505, 0x555555555515, 0x555655655a55, 0x055110510556,  // 2036-2040
    0x155151514505, 0x555555554515, 0x555655655a55, 0x054110510556, 0x155151510505,  // 2041-2045
    0x555551554515, 0x555655655a55, 0x014110110556, 0x155110510501, 0x555551554505,  // 2046-2050
    0x555555655555, 0x014110110555, 0x155110510501, 0x555551554505, 0x555555555555,  // 2051-2055
    0x014110110555, 0x055110510501, 0x155551554505, 0x555555555555, 0x000110110555,  // 2056-2060
    0x055110510501, 0x155551554505, 0x555555555515, 0x000110110555, 0x055110510501,  // 2061-2065
    0x155551554505, 0x555555555515, 0x000100100555, 0x055110510501, 0x155151514505,  // 2066-2070
    0x555555555515, 0x000100100555, 0x054110510501, 0x155151514505, 0x555551554515,  // 2071-2075
    0x000100100555, 0x054110510501, 0x155150510505, 0x555551554515, 0x000100100555,  // 2076-2080
    0x014110110501, 0x155110510505, 0x555551554505, 0x000000100055, 0x014110110500,  // 2081-2085
    0x155110510501, 0x555551554505, 0x000000000055, 0x014110110500, 0x055110510501,  // 2086-2090
    0x155551554505, 0x000000000055, 0x000110110500, 0x055110510501, 0x155551554505,  // 2091-2095
    0x000000000015, 0x000100110500, 0x055110510501, 0x155551554505, 0x555555555515,  // 2096-2100
};

constexpr char16_t kStems[] = u"甲乙丙丁戊己庚辛壬癸";
constexpr char16_t kBranches[] = u"子丑寅卯辰巳午未申酉戌亥";
// Animals of the twelve branches, from 子 (rat).
constexpr char16_t kAnimals[] = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
// Indexed by the digit itself, unlike kNumbers, where the numeral for n stands at n - 1.
constexpr char16_t kDigits[] = u"O一二三四五六七八九";
constexpr char16_t kNumbers[] = u"一二三四五六七八九十";
// Two characters per term without separators, so term k starts at 2 * k. The order must match
// kTermBase and the bit fields of kTermInfo.
constexpr char16_t kTerms[] = u"小寒大寒立春雨水惊蛰春分清明谷雨立夏小满芒种夏至"
                              u"小暑大暑立秋处暑白露秋分寒露霜降立冬小雪大雪冬至";

// Month and day are Gregorian or lunar depending on the table that holds the entry.
struct Festival {
    int month;
    int day;
    const char16_t* name;
};

constexpr Festival kSolarFestivals[] = {
    {1, 1, u"元旦"},           {2, 14, u"情人节"},   {3, 8, u"妇女节"},
    {3, 12, u"植树节"},        {3, 15, u"消费者权益日"}, {4, 1, u"愚人节"},
    {5, 1, u"劳动节"},         {5, 4, u"青年节"},    {5, 12, u"护士节"},
    {6, 1, u"儿童节"},         {7, 1, u"建党节 香港回归纪念"}, {8, 1, u"建军节"},
    {9, 10, u"教师节"},        {10, 1, u"国庆节"},   {10, 6, u"老人节"},
    {10, 24, u"联合国日"},     {12, 20, u"澳门回归纪念"}, {12, 25, u"圣诞节"},
};

// 除夕 is not listed because it has no fixed day: the last month may have 29 or 30 days.
// LunarFestival derives it from the start of the next year.
constexpr Festival kLunarFestivals[] = {
    {1, 1, u"春节"},   {1, 15, u"元宵节"}, {5, 5, u"端午节"}, {7, 7, u"七夕情人节"},
    {8, 15, u"中秋节"}, {9, 9, u"重阳节"}, {12, 8, u"腊八节"}, {12, 24, u"小年"},
};

// Guards the index into kMonthInfo, and into yearStarts() as well, which has one entry more.
bool inTable(int year) { return year >= kFirstTableYear && year <= kLastTableYear; }

// Gives 353 to 355 days for a common year, about a month more with a leap month. For 1900
// (0x04bd8) seven months have 30 days: 12 * 29 + 7 = 355, plus 29 for the leap 8th month makes
// 384.
int yearDays(int year) {
    int days = 0;
    for (int m = 1; m <= 12; ++m) days += LunarMonthDays(year, m, false);
    if (const int leap = LunarLeapMonth(year)) days += LunarMonthDays(year, leap, true);
    return days;
}

// Julian day of 正月初一 of every lunar year 1900 .. 2101 (the last one ends lunar year 2100).
const std::array<qint64, kLastTableYear - kFirstTableYear + 2>& yearStarts() {
    // Filled by the first call only; the language makes this initialisation safe when several
    // threads arrive together.
    static const auto starts = [] {
        std::array<qint64, kLastTableYear - kFirstTableYear + 2> s{};
        s[0] = QDate(1900, 1, 31).toJulianDay();
        // Each start is the previous one plus that year's length, so one wrong month length would
        // shift every later year. 1900-01-31 plus 384 days gives 1901-02-19.
        for (int y = kFirstTableYear; y <= kLastTableYear; ++y)
            s[y - kFirstTableYear + 1] = s[y - kFirstTableYear] + yearDays(y);
        return s;
    }();
    return starts;
}

QString twoDigitsText(int n) { // 1 .. 99 in Chinese numerals as used for month numbers
    // The numeral for 0 does not exist, and n = 0 would read before the table, so callers must
    // pass at least 1.
    if (n <= 10) return QString(QChar(kNumbers[n - 1]));
    if (n < 20) return QString(QChar(kNumbers[9])) + QChar(kNumbers[n - 11]);
    // Tens digit, 十, then the units if there are any: 24 gives 二十四, 20 gives just 二十.
    QString s = QString(QChar(kNumbers[n / 10 - 1])) + QChar(kNumbers[9]);
    if (n % 10) s += QChar(kNumbers[n % 10 - 1]);
    return s;
}

// The n-th Sunday (1-based) of a Gregorian month.
QDate nthSunday(int year, int month, int n) {
    const QDate first(year, month, 1);
    // Qt counts Monday as 1 and Sunday as 7, so the first term is the distance to the first
    // Sunday. May 1, 2024 is a Wednesday (3): 4 days lead to May 5, and n = 2 adds 7 for May 12.
    return first.addDays((7 - first.dayOfWeek()) % 7 + 7 * (n - 1));
}

} // namespace

QDate LunarFirstDate() { return QDate(1901, 1, 1); }
QDate LunarLastDate() { return QDate(2100, 12, 31); }

// Both ends are included. The bounds keep the table look-ups of ToLunar and SolarTermIndex inside
// their arrays.
bool InLunarRange(const QDate& d) {
    return d.isValid() && d >= LunarFirstDate() && d <= LunarLastDate();
}

int LunarLeapMonth(int year) {
    return inTable(year) ? int(kMonthInfo[year - kFirstTableYear] & 0xF) : 0;
}

// The result 0 doubles as the validity test: FromLunar relies on it to refuse an unknown year, a
// month out of range, or a leap month the year does not have.
int LunarMonthDays(int year, int month, bool leap) {
    if (!inTable(year) || month < 1 || month > 12) return 0;
    const std::uint32_t info = kMonthInfo[year - kFirstTableYear];
    if (leap) {
        if (int(info & 0xF) != month) return 0;
        return (info & 0x10000) ? 30 : 29;
    }
    // The mask moves from bit 15 for month 1 down to bit 4 for month 12, so it never touches the
    // leap-month number in bits 0-3.
    return (info & (0x10000u >> month)) ? 30 : 29;
}

QDate LunarNewYear(int year) {
    if (!inTable(year)) return {};
    return QDate::fromJulianDay(yearStarts()[year - kFirstTableYear]);
}

// Finds the lunar year by binary search over the year starts, then subtracts month lengths until
// the rest fits into a month. 1901-01-01 lies 335 days after the start of 1900; the months through
// the 10th, leap 8th included, take 325, so 10 remain and the day is the 11th of month 11.
std::optional<LunarDate> ToLunar(const QDate& d) {
    if (!InLunarRange(d)) return std::nullopt;
    const auto& starts = yearStarts();
    const qint64 jd = d.toJulianDay();
    // The last start not after the day; starts[0] (1900-01-31) precedes the whole range.
    const auto it = std::upper_bound(starts.begin(), starts.end(), jd) - 1;
    LunarDate ld;
    ld.year = kFirstTableYear + int(it - starts.begin());
    qint64 offset = jd - *it;
    const int leapMonth = LunarLeapMonth(ld.year);
    for (int m = 1; m <= 12; ++m) {
        // The ordinary month comes before the leap month of the same number; swapping them would
        // mislabel the days of both.
        for (const bool leap : {false, true}) {
            if (leap && m != leapMonth) continue;
            const int len = LunarMonthDays(ld.year, m, leap);
            // The offset counts from 0, so an offset equal to the length is already the first day
            // of the next month.
            if (offset < len) {
                ld.month = m;
                ld.day = int(offset) + 1;
                ld.leap = leap;
                return ld;
            }
            offset -= len;
        }
    }
    return std::nullopt; // not reached: the year's months fill the span to the next start
}

// Reverses ToLunar by adding up the months before the date. For the first day of leap month 2 in
// 2023, months 1 and 2 add 29 + 30 = 59 days to 2023-01-22, which gives 2023-03-22.
QDate FromLunar(const LunarDate& ld) {
    const int len = LunarMonthDays(ld.year, ld.month, ld.leap);
    if (len == 0 || ld.day < 1 || ld.day > len) return {};
    qint64 jd = yearStarts()[ld.year - kFirstTableYear];
    const int leapMonth = LunarLeapMonth(ld.year);
    for (int m = 1; m < ld.month; ++m) {
        jd += LunarMonthDays(ld.year, m, false);
        // A leap month counts here only when it lies before the wanted month; one with the same
        // number is handled after the loop.
        if (m == leapMonth) jd += LunarMonthDays(ld.year, m, true);
    }
    if (ld.leap) jd += LunarMonthDays(ld.year, ld.month, false);
    const QDate d = QDate::fromJulianDay(jd + ld.day - 1);
    // The tables reach beyond the supported range at both ends: most of lunar 1900 precedes
    // 1901-01-01, and the end of lunar 2100 falls in 2101. Such dates are refused, so whatever
    // this returns converts back.
    return InLunarRange(d) ? d : QDate();
}

QString LunarYearDigits(int year) {
    // A minus sign has no digit value and would index before kDigits.
    if (year < 0) return {};
    QString s;
    for (const QChar c : QString::number(year)) s += QChar(kDigits[c.digitValue()]);
    return s;
}

QString StemBranchName(int year) {
    // Year 4 is 甲子, the start of the 60-year cycle. 2024 - 4 = 2020 leaves 0 by 10 (甲) and 4 by 12
    // (辰). Adding the modulus before the second remainder keeps the index from going negative for
    // years before 4.
    const int i = year - 4;
    return QString(QChar(kStems[((i % 10) + 10) % 10])) + QChar(kBranches[((i % 12) + 12) % 12]);
}

QString ZodiacAnimal(int year) {
    const int i = year - 4;
    return QString(QChar(kAnimals[((i % 12) + 12) % 12]));
}

QString LunarMonthName(int month, bool leap) {
    if (month < 1 || month > 12) return {};
    const QString name = (month == 1 ? QStringLiteral("正") : twoDigitsText(month)) + u'月';
    return leap ? u'闰' + name : name;
}

QString LunarDayName(int day) {
    if (day < 1 || day > 30) return {};
    if (day <= 10) return u'初' + twoDigitsText(day);
    // 20 must be caught here, since the 廿 form below would ask for the numeral of 0. So 19 is 十九,
    // 20 is 二十, 21 is 廿一 and 30 is 三十.
    if (day < 20 || day == 20 || day == 30) return twoDigitsText(day);
    return u'廿' + twoDigitsText(day - 20);
}

QString SolarTermName(int index) {
    if (index < 0 || index > 23) return {};
    // The length is given explicitly because no terminator stands between the names. Index 4
    // starts at character 8: 惊蛰.
    return QString::fromUtf16(kTerms + 2 * index, 2);
}

QDate SolarTermDate(int year, int index) {
    if (year < kFirstTermYear || year > kLastTermYear || index < 0 || index > 23) return {};
    // Two terms fall in each month, so index 6 (清明) belongs to month 6 / 2 + 1 = 4. Its field for
    // 2024 is 0, which gives April 4.
    const int offset = int((kTermInfo[year - kFirstTermYear] >> (2 * index)) & 0x3);
    return QDate(year, index / 2 + 1, kTermBase[index] + offset);
}

int SolarTermIndex(const QDate& d) {
    if (!InLunarRange(d)) return -1;
    // Only the two terms of the date's own month can match; for April these are 6 and 7.
    for (int index = (d.month() - 1) * 2; index < d.month() * 2; ++index)
        if (SolarTermDate(d.year(), index) == d) return index;
    return -1;
}

// Needs no lunar table, so it also answers for valid dates outside the lunar range.
QString SolarFestival(const QDate& d) {
    if (!d.isValid()) return {};
    QStringList names;
    for (const Festival& f : kSolarFestivals)
        if (f.month == d.month() && f.day == d.day()) names << QString::fromUtf16(f.name);
    // Added after the fixed days, so May 12, 2024, a second Sunday, gives "护士节 母亲节".
    if (d.month() == 5 && d == nthSunday(d.year(), 5, 2)) names << QStringLiteral("母亲节");
    if (d.month() == 6 && d == nthSunday(d.year(), 6, 3)) names << QStringLiteral("父亲节");
    return names.join(u' ');
}

QString LunarFestival(const QDate& d) {
    const auto ld = ToLunar(d);
    if (!ld) return {};
    QStringList names;
    // A leap month repeats the number of the month before it, and without this test a festival
    // would be reported twice in one year.
    if (!ld->leap)
        for (const Festival& f : kLunarFestivals)
            if (f.month == ld->month && f.day == ld->day) names << QString::fromUtf16(f.name);
    // The last day of the lunar year, however long its last month is.
    if (d.toJulianDay() + 1 == yearStarts()[ld->year - kFirstTableYear + 1])
        names << QStringLiteral("除夕");
    return names.join(u' ');
}

QString ChineseCalendarText(const QDate& d) {
    const auto ld = ToLunar(d);
    if (!ld) return {};
    QString monthDay = LunarMonthName(ld->month, ld->leap) + LunarDayName(ld->day);
    const int term = SolarTermIndex(d);
    if (term >= 0) {
        const QString name = SolarTermName(term);
        // The two characters are set apart by blanks: 2024-02-04 ends in "十二月廿五 立 春".
        monthDay += QStringLiteral(" %1 %2").arg(name.at(0), name.at(1));
    }
    // The year texts use the lunar year, not that of the date: 2024-02-04 still shows 二O二三 癸卯 兔年.
    QStringList parts{LunarYearDigits(ld->year),
                      StemBranchName(ld->year) + u' ' + ZodiacAnimal(ld->year) + u'年', monthDay,
                      SolarFestival(d), LunarFestival(d)};
    // Days without a festival leave empty parts, which would otherwise add stray blanks to the
    // joined text.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString LoginDateLine(const QDate& d) {
    const QString calendar = ChineseCalendarText(d);
    if (calendar.isEmpty()) return {};
    return calendar + QStringLiteral("  ") + WeekdayName(d);
}

} // namespace qmx
