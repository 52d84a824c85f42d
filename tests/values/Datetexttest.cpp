/*
 * Checks the conversions between calendar dates, Japanese and Western date texts, and date values:
 * doubles whose whole part counts days from 1899-12-30 and whose fraction is the time of day.
 * Expected values are mostly built with dateOf and compared with what a parser or formatter gives.
 * Functions that return a bool leave their output alone on failure, while those that return a date
 * value answer 0.0. The era table is shared state that a test can replace, so the fixture resets
 * it around each test.
 */
#include "values/Datetext.h"
#include "values/Numtext.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;

namespace {

// A bad date is reported as a test failure but does not stop the test; the value returned is then
// the initial 0.0.
double dateOf(int y, int m, int d)
{
    double value = 0.0;
    EXPECT_TRUE(TryEncodeDate(y, m, d, value));
    return value;
}

QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Every test starts and ends with the built-in era table.
class Datetext : public ::testing::Test {
protected:
    void SetUp() override { SetJapaneseEraSource({}); }
    void TearDown() override { SetJapaneseEraSource({}); }
};

} // namespace

TEST_F(Datetext, DateValuesCountFromTheBaseDate)
{
    EXPECT_EQ(dateOf(1899, 12, 30), 0.0);
    EXPECT_EQ(dateOf(2024, 4, 1), 45383.0);
    // One marker passes through three refusals: a 29 February outside a leap year, and the years 0
    // and 10000 on either side of the supported range.
    double unchanged = 5.0;
    EXPECT_FALSE(TryEncodeDate(2001, 2, 29, unchanged));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, unchanged));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, unchanged));
    EXPECT_EQ(unchanged, 5.0);
    // The fraction .75 is 18:00 and is dropped, not rounded up to the next day.
    EXPECT_EQ(DateValueToDate(45383.75), QDate(2024, 4, 1));
    EXPECT_FALSE(DateValueToDate(std::numeric_limits<double>::quiet_NaN()).isValid());
    // A day count this large gives an invalid date instead of a wrapped one.
    EXPECT_FALSE(DateValueToDate(1e300).isValid());
    EXPECT_EQ(DateToDateValue(QDate(2001, 5, 3)), dateOf(2001, 5, 3));
}

TEST_F(Datetext, EraBoundaries)
{
    struct Case {
        int y, m, d;
        const char16_t* text;
    };
    // Pairs of neighbouring days pin down where an era begins: 1912-07-29 is still 明治45年, the next
    // day is 大正元年. Days before 1868-01-01 are written with the Western year. With the flag true,
    // the first year reads 元年 and not 1年.
    const Case cases[] = {
        {1868, 1, 1, u"明治元年1月1日"},    {1867, 12, 31, u"1867年12月31日"},   {1912, 7, 30, u"大正元年7月30日"},
        {1912, 7, 29, u"明治45年7月29日"},  {1926, 12, 25, u"昭和元年12月25日"}, {1989, 1, 7, u"昭和64年1月7日"},
        {1989, 1, 8, u"平成元年1月8日"},    {2019, 4, 30, u"平成31年4月30日"},   {2019, 5, 1, u"令和元年5月1日"},
        {2024, 12, 31, u"令和6年12月31日"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatJapaneseDate(dateOf(c.y, c.m, c.d), true), q(c.text)) << c.y << "-" << c.m << "-" << c.d;
    // Zero stands for no date here, although as a day count it would be 1899-12-30.
    EXPECT_EQ(FormatJapaneseDate(0.0, true), QString());
    EXPECT_EQ(FormatJapaneseDate(std::numeric_limits<double>::quiet_NaN(), true), QString());
    EXPECT_EQ(FormatJapaneseDate(1e12, false), QString());
    // The calendar's own era form writes the year number.
    EXPECT_EQ(FormatJapaneseDate(dateOf(1989, 1, 8), false), q(u"平成1年1月8日"));
    EXPECT_EQ(FormatJapaneseDate(dateOf(1850, 3, 4), false), q(u"1850年3月4日"));
    // Entry 3 of the built-in table is 平成, which began in 1989: 2001 - 1989 + 1 = 13.
    EXPECT_EQ(FormatEraDate(dateOf(2001, 5, 3), BuiltInJapaneseEras()[3]), q(u"平成13年5月3日"));
}

TEST_F(Datetext, EraYearTexts)
{
    struct Case {
        const char16_t* text;
        int32_t year;
    };
    // The year is the era's first year plus the number minus 1: 平3 is 1989 + 3 - 1 = 1991. The
    // number is not held to the length of the era, so 平成50 gives 2038 and 平成0 gives 1988. Refused
    // texts give -1, among them numbers that would overflow and full-width digits.
    const Case cases[] = {
        {u"平3", 1991},          {u"平成元", 1989}, {u"令和1", 2019},  {u"2001", 2001}, {u"西2001", 2001},
        {u"西暦2001", 2001},     {u"平成50", 2038}, {u"平成0", 1988},  {u"昭64", 1989}, {u"平成", -1},
        {u"平成X", -1},          {u"平成-1", -1},   {u"平", -1},       {u"", -1},       {u"平成99999999999", -1},
        {u"平成2147483647", -1}, {u"abc", -1},      {u"２００１", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EraYearTextToYear(q(c.text)), c.year) << q(c.text).toStdString();
}

TEST_F(Datetext, ParseJapaneseDateForms)
{
    // Texts with just a month and a day take the current year, so these expectations cannot be
    // constants.
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char16_t* text;
        int y, m, d; // y 0: refused
    };
    // Full-width letters, digits, slashes and hyphens are accepted, and so is "・", but the
    // full-width full stop is refused. Parts after the third are ignored, as in "2001/5/3/9". With
    // just two numbers an era letter has no effect: "H5/3" is 3 May of this year. Impossible days
    // such as 30 February are refused, not moved into March.
    const Case cases[] = {
        {u"H13.5.3", 2001, 5, 3},
        {u"Ｈ１３・５・３", 2001, 5, 3},
        {u"HEISEI13/5/3", 2001, 5, 3},
        {u"heisei13-5-3", 2001, 5, 3},
        {u"平成13年5月3日", 2001, 5, 3},
        {u"平13/5/3", 2001, 5, 3},
        {u"2001年5月3日", 2001, 5, 3},
        {u"西暦2001年5月3日", 2001, 5, 3},
        {u"平成元年5月1日", 1989, 5, 1},
        {u"R1/5/1", 2019, 5, 1},
        {u"h13/5/3", 2001, 5, 3},
        {u"ｈ１３／５／３", 2001, 5, 3},
        {u"H/13/5/3", 2001, 5, 3},
        {u"2001/5/3", 2001, 5, 3},
        {u"2001/5/3/9", 2001, 5, 3},
        {u"2001－05－03", 2001, 5, 3},
        {u"S64.1.7", 1989, 1, 7},
        {u"M45/7/29", 1912, 7, 29},
        {u"5月3日", thisYear, 5, 3},
        {u"5/3", thisYear, 5, 3},
        {u"H5/3", thisYear, 5, 3},
        {u"", 0, 0, 0},
        {u"平成", 0, 0, 0},
        {u"H", 0, 0, 0},
        {u"MEIJI", 0, 0, 0},
        {u"H3", 0, 0, 0},
        {u"平成13年2月30日", 0, 0, 0},
        {u"3年4年5日", 0, 0, 0},
        {u"Ｈ13．5．3", 0, 0, 0},
        {u"2001年5月", 0, 0, 0},
        {u"2001年", 0, 0, 0},
        {u"abc", 0, 0, 0},
        {u"2001/13/3", 0, 0, 0},
        {u"H99999999999/1/1", 0, 0, 0},
        {u"99999/1/1", 0, 0, 0},
        {u"\xD800\xD800", 0, 0, 0},
        {u"5月日", 0, 0, 0},
        {u"年5月3日", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The marker -7.0 must survive each refused text.
        double date = -7.0;
        const bool ok = ParseJapaneseDate(q(c.text), date);
        EXPECT_EQ(ok, c.y != 0) << q(c.text).toStdString();
        if (c.y != 0)
            EXPECT_EQ(DateValueToDate(date), QDate(c.y, c.m, c.d)) << q(c.text).toStdString();
        else
            EXPECT_EQ(date, -7.0) << q(c.text).toStdString();
    }
    // Outer spaces are trimmed here, and a refused text gives 0.0.
    EXPECT_EQ(TextToDate(QStringLiteral("  H13.5.3 ")), dateOf(2001, 5, 3));
    EXPECT_EQ(TextToDate(QStringLiteral("x")), 0.0);
    EXPECT_EQ(TextToDate(QString()), 0.0);
}

TEST_F(Datetext, YearMonthDayTexts)
{
    struct Case {
        const char* text;
        double expected;
    };
    // The text needs exactly three parts split by hyphens. A part that is no number, or too big
    // for one, gets a default: 2000 for the year, 1 for month and day, so "2001-x-" is 2001-01-01.
    // A readable number out of range, such as month 13, gives 0.0 instead.
    const Case cases[] = {
        {"2001-05-03", dateOf(2001, 5, 3)},
        {"x-5-3", dateOf(2000, 5, 3)},
        {"2001-x-", dateOf(2001, 1, 1)},
        {"2001-05", 0.0},
        {"2001/05/03", 0.0},
        {"", 0.0},
        {"2001-13-01", 0.0},
        {"2001-02-30", 0.0},
        {"99999999999-1-1", dateOf(2000, 1, 1)},
        {"1-2-3-4", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDateText(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(FormatDateText(QString(), true), QString());
    EXPECT_EQ(FormatDateText(QStringLiteral("2001-05"), true), QString());
    EXPECT_EQ(FormatDateText(QStringLiteral("2001-02-30"), true), QString());
    EXPECT_EQ(FormatDateText(QStringLiteral("2001-05-03"), true), q(u"平成13年5月3日"));
    EXPECT_EQ(FormatDateValue(0.0, QStringLiteral("yyyy年m月d日")), QString());
    EXPECT_EQ(FormatDateValue(dateOf(2001, 5, 3), q(u"yyyy年m月d日")), q(u"2001年5月3日"));
}

TEST_F(Datetext, DateTimeTexts)
{
    const double date = dateOf(2024, 4, 1);
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd"), date), QStringLiteral("2024/04/01"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yy/m/d"), date), QStringLiteral("24/4/1"));
    // The time is added as seconds divided by 86400, the number of seconds in a day.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), date + (12 * 3600 + 5 * 60 + 7) / 86400.0),
              QStringLiteral("12:05:07"));
    // "mm" means the month, except right after an hour, where it means minutes; "nn" is minutes in
    // either place.
    EXPECT_EQ(FormatDateTime(QStringLiteral("h:mm"), date + 0.5 + 60 / 86400.0), QStringLiteral("12:01"));
    // Quoted text is copied without its quotes and not read as a month.
    EXPECT_EQ(FormatDateTime(QStringLiteral("'mm' yyyy"), date), QStringLiteral("mm 2024"));
    // This is less than a hundredth of a millisecond before midnight. It rounds up to a full day,
    // which has to show as 00:00:00 and not as 24:00:00.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), 0.9999999999), QStringLiteral("00:00:00"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd"), std::numeric_limits<double>::infinity()), QString());

    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A time alone gives just the fraction, 12:30 being 0.5 + 1800 / 86400. Hours end at 23, and
    // hyphens do not separate the parts of a date here.
    const Case cases[] = {
        {"2024/04/01", true, date},
        {"2024/4/1 12:30", true, date + 0.5 + 30 * 60 / 86400.0},
        {"12:30:00", true, 0.5 + 30 * 60 / 86400.0},
        {"01:00:00", true, 1.0 / 24.0},
        {"24:00", false, 0},
        {"2024/13/01", false, 0},
        {"2024/04/01 25:00", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"2024-04-01", false, 0},
        {"99999999999/1/1", false, 0},
    };
    for (const Case& c : cases) {
        double value = -3.0;
        EXPECT_EQ(TextToDateTime(QString::fromLatin1(c.text), value), c.ok) << c.text;
        // Fractions such as 1/24 have no exact double, hence the tolerance. For refused texts the
        // same line checks that the marker -3.0 is still there.
        EXPECT_NEAR(value, c.ok ? c.value : -3.0, 1e-9) << c.text;
    }
}

TEST_F(Datetext, InjectedEraTables)
{
    // An entry is a start date split by spaces and four names split by underscores. A missing part
    // or an impossible date gives no entry.
    ASSERT_TRUE(ParseJapaneseEraEntry(QStringLiteral("1989 01 08"), q(u"平成_平_Heisei_H")).has_value());
    EXPECT_FALSE(ParseJapaneseEraEntry(QStringLiteral("1989 01"), q(u"平成_平_Heisei_H")).has_value());
    EXPECT_FALSE(ParseJapaneseEraEntry(QStringLiteral("1989 02 30"), q(u"平成_平_Heisei_H")).has_value());
    EXPECT_FALSE(ParseJapaneseEraEntry(QStringLiteral("1989 01 08"), q(u"平成_平")).has_value());
    EXPECT_FALSE(ParseJapaneseEraEntry(QStringLiteral("1989 01 08"), QString()).has_value());

    // A table of its own replaces the built-in one (given here out of order).
    SetJapaneseEraSource([] {
        QList<TJapaneseEra> eras;
        // The entries are dereferenced without a test, so they must be well formed, or the
        // optional would be empty.
        eras.append(*ParseJapaneseEraEntry(QStringLiteral("2030 01 01"), q(u"試験_試_Shiken_X")));
        eras.append(*ParseJapaneseEraEntry(QStringLiteral("1989 01 08"), q(u"平成_平_Heisei_H")));
        return std::optional<QList<TJapaneseEra>>(eras);
    });
    // The later era wins once it has begun: 2031 - 2030 + 1 = 2. The year 2020 still falls to 平成
    // as 2020 - 1989 + 1 = 32, and 1980 lies before both entries, so it is written in Western
    // form.
    EXPECT_EQ(FormatJapaneseDate(dateOf(2031, 1, 1), true), q(u"試験2年1月1日"));
    EXPECT_EQ(FormatJapaneseDate(dateOf(2020, 1, 1), true), q(u"平成32年1月1日"));
    EXPECT_EQ(FormatJapaneseDate(dateOf(1980, 1, 1), true), q(u"1980年1月1日"));
    EXPECT_EQ(FormatJapaneseDate(dateOf(2020, 1, 1), false), q(u"令和2年1月1日")); // the calendar's, not the table's
    EXPECT_EQ(JapaneseEras().size(), 2);
    // 平成 was appended second but comes first, so the table is sorted by start date when it is
    // taken over.
    EXPECT_EQ(JapaneseEras().front().Name, q(u"平成"));
    double date = 0.0;
    ASSERT_TRUE(ParseJapaneseDate(QStringLiteral("X2/1/1"), date));
    EXPECT_EQ(date, dateOf(2031, 1, 1));
    // The replacement table has no entry for R, and the built-in eras are not used as a fallback.
    EXPECT_FALSE(ParseJapaneseDate(QStringLiteral("R1/5/1"), date));

    // A system table without usable entries: Western dates, no era texts.
    SetJapaneseEraSource([] { return std::optional<QList<TJapaneseEra>>(QList<TJapaneseEra>()); });
    EXPECT_EQ(FormatJapaneseDate(dateOf(2001, 5, 3), true), q(u"2001年5月3日"));
    EXPECT_FALSE(ParseJapaneseDate(QStringLiteral("H13/5/3"), date));
    EXPECT_EQ(EraYearTextToYear(q(u"平成13")), -1);

    SetJapaneseEraSource({});
    EXPECT_EQ(FormatJapaneseDate(dateOf(2001, 5, 3), true), q(u"平成13年5月3日"));
    EXPECT_EQ(JapaneseEras().size(), 5);
}
