#pragma once
// Dates and Japanese eras.
//
// A date value is a real counting days from 30 December 1899 (day 0), with
// the time of day as its fraction; 0 stands for "no date" wherever a date
// text is written, so every writer here gives the empty text for it. Every
// reader takes outside text: none throws, unreadable text gives false (or
// the date value 0).
//
// The era table is process-wide and filled on first use. It comes from an
// era source; with none installed (there is no system registry here) the
// built-in table of five eras applies. Tests install a source of their own.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QDate;

namespace quarn {

struct TJapaneseEra {
    QString Name;      // two kanji, "平成"
    QString ShortName; // its first kanji, "平"
    QString RomanName; // mixed case, "Heisei"
    QString Initial;   // upper-case initial, "H"
    double StartDate = 0.0;

    // The calendar year of StartDate.
    int GetStartYear() const;
};

// The current table, in ascending order of StartDate; empty until first used.
const QList<TJapaneseEra>& JapaneseEras();
// Fills the table from the era source: the built-in table when no source is
// installed or the source has no table (nullopt); otherwise the source's
// entries, sorted by StartDate, even when there are none.
void LoadJapaneseEras();
// nullopt: no system table, take the built-in one.
using TJapaneseEraSource = std::function<std::optional<QList<TJapaneseEra>>()>;
// Installs a source (an empty function restores the built-in table) and
// empties the current table so that the next use loads it again.
void SetJapaneseEraSource(TJapaneseEraSource source);
QList<TJapaneseEra> BuiltInJapaneseEras();
// One era in the system's stored form: the value name "1989 01 08" (year,
// month, day separated by blanks) and the data "平成_平_Heisei_H". nullopt for
// an entry with fewer fields or no valid date.
std::optional<TJapaneseEra> ParseJapaneseEraEntry(const QString& valueName, const QString& data);

// With the era table: era name, "元年" or the era year and "年", month "月",
// day "日" (平成元年1月8日); "yyyy年m月d日" before the first era or without a
// table. Without the table: the calendar's own era form "ggE年m月d日"
// (平成1年1月8日), from the built-in eras whatever table is installed. The date
// value 0 and values that are no date give the empty text.
QString FormatJapaneseDate(double date, bool useEraTable);
QString FormatEraDate(double date, const TJapaneseEra& era);
// "平成13", "平3", "平成元", "令和1", "2001", "西暦2001" to a Western year; -1 when
// the text gives none.
int32_t EraYearTextToYear(const QString& text);
// Western and era dates in their many delivered forms (H13.5.3, Ｈ１３・５・３,
// HEISEI13/5/3, 平成13年5月3日, 2001年5月3日, 5月3日, 2001/5/3 ...). True and the
// date stored, or false with the date unchanged.
bool ParseJapaneseDate(const QString& text, double& date);
// "2001-05-03" to a date value; 0 for a text without exactly three fields or
// whose fields are no calendar date.
double ParseDateText(const QString& text);
// ParseDateText and FormatJapaneseDate; the empty text for the empty text and
// for a text that is no date.
QString FormatDateText(const QString& text, bool useEraTable);
// FormatDateTime of the date with the format; the empty text for 0.
QString FormatDateValue(double date, const QString& format);

// The class library's date formatting: yyyy, yy, m, mm, d, dd, h, hh, n, nn
// (or m, mm after an hour), s, ss, z, zzz, g, gg (era name), e, ee (era
// year), "/" and ":" as the date and time separators, quoted text and any
// other character as they stand. Letter case does not matter. The empty text
// for a value that is no date (NaN, beyond the year 9999).
QString FormatDateTime(const QString& format, double dateTime);
// The date and time texts the cells write and the user types: "y/m/d",
// "m/d" (current year), each optionally followed by a blank and "h:n" or
// "h:n:s", or a time alone. A one- or two-digit year falls in the fifty years
// around the current one.
bool TextToDateTime(const QString& text, double& value);

bool TryEncodeDate(int year, int month, int day, double& date);
bool DecodeDate(double date, int& year, int& month, int& day);
QDate DateValueToDate(double date);
double DateToDateValue(const QDate& date);

} // namespace quarn
