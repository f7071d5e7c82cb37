// Chinese lunisolar calendar for 1901-01-01 .. 2100-12-31: lunar dates, stem-branch years and
// animals, the 24 solar terms, solar and lunar festivals, and the date line of the login window.
// Everything is computed from compact tables; dates outside the range give no result (nullopt,
// an invalid date, -1 or an empty text), never a guess.
#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace qmx {

struct LunarDate {
    int year = 0;      // lunar year: the Gregorian year in which its first month begins
    int month = 0;     // 1 .. 12
    int day = 0;       // 1 .. 30
    bool leap = false; // an intercalary month, which repeats the number of the month before it

    bool operator==(const LunarDate&) const = default;
};

// The supported range of Gregorian dates.
QDate LunarFirstDate(); // 1901-01-01
QDate LunarLastDate();  // 2100-12-31
bool InLunarRange(const QDate& d);

// Gregorian -> lunar; nullopt for an invalid date or one outside the range.
std::optional<LunarDate> ToLunar(const QDate& d);
// Lunar -> Gregorian; an invalid date when no such day exists or it falls outside the range.
QDate FromLunar(const LunarDate& ld);

// Table look-ups by lunar year (1900 .. 2100; other years give 0 / an invalid date).
int LunarLeapMonth(int year);                          // 0 when the year has no leap month
int LunarMonthDays(int year, int month, bool leap);    // 29 or 30; 0 when no such month
QDate LunarNewYear(int year);                          // Gregorian date of its 正月初一

// Names.
QString LunarYearDigits(int year);     // 2024 -> "二O二四" (the letter O for zero)
QString StemBranchName(int year);      // 2024 -> "甲辰"
QString ZodiacAnimal(int year);        // 2024 -> "龙"
QString LunarMonthName(int month, bool leap); // "正月", "十一月", "闰二月"; empty when out of 1..12
QString LunarDayName(int day);         // "初一" .. "三十"; empty when out of 1..30

// Solar terms, index 0 = 小寒 (early January) .. 23 = 冬至 (December).
QString SolarTermName(int index);             // "小寒"; empty for an index out of 0..23
QDate SolarTermDate(int year, int index);     // invalid outside 1901 .. 2100 or 0..23
int SolarTermIndex(const QDate& d);           // the term that falls on this day, or -1

// Festivals of a day, several joined by a blank; empty when there is none.
QString SolarFestival(const QDate& d);  // by month and day, plus Mother's and Father's Day
QString LunarFestival(const QDate& d);  // by lunar month and day (not in leap months), plus 除夕

// The Chinese-calendar part of the login window's date line, e.g.
// "二O二四 甲辰 龙年 正月初一 春节"; empty outside the range.
QString ChineseCalendarText(const QDate& d);
// The whole date line: the calendar part, two blanks and the weekday, e.g.
// "二O二四 甲辰 龙年 正月初一 春节  星期六"; empty outside the range.
QString LoginDateLine(const QDate& d);

} // namespace qmx
