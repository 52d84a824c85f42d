/*
 * Checks how a coordinate passes between degree, minute and second texts, one signed 64-bit value
 * and decimal degree text. The value counts ten-thousandths of an arc second, so a degree is
 * 36000000 units and a minute 600000. DecimalDegreesToTexts produces three texts, which a
 * coordinate then takes and turns into the value with Parse; the tests follow that whole path. A
 * failure leaves the no-value marker in the value and, for the decimal split, three empty texts.
 */
#include "boringlog/Coodinate.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

struct ParseCase {
    const char16_t* degrees;
    const char16_t* minutes;
    const char16_t* seconds;
    // What Parse has to return; when it is false, value holds the no-value marker.
    bool ok;
    int64_t value;
};

// A 64-bit marker is needed because 180 degrees are already 6480000000 units, beyond the range of
// int32.
constexpr int64_t kNone = TCoodinate::kNoValue64;

} // namespace

TEST(Coodinate, ParseTextsToTheExactValue)
{
    // 135 degrees 30 minutes 15.5 seconds are 487815.5 seconds, thus 4878155000. The sign is read
    // from the degree text and not from its number, or "-0" with 30 minutes would lose its minus.
    // Degrees up to 180 are accepted with any valid minutes and seconds, so the largest value lies
    // just below 181 degrees. Minutes and seconds have to be at least 0 and below 60. Blanks
    // around a number are allowed, an empty text is not.
    const ParseCase cases[] = {
        {u"180", u"59", u"59.9999", true, 6515999999},
        {u"-180", u"59", u"59.9999", true, -6515999999},
        {u"135", u"30", u"15.5", true, 4878155000},
        {u"-135", u"30", u"0", true, -4878000000},
        {u"-0", u"30", u"0", true, -18000000},
        {u"0", u"30", u"0", true, 18000000},
        {u"-0", u"0", u"0.0001", true, -1},
        {u" -0 ", u"0", u"0.0001", true, -1},
        {u"+5", u"0", u"0", true, 180000000},
        {u" 35", u" 15 ", u" 4.5 ", true, 1269045000},
        {u"35", u"15", u"4.56789", true, 1269045679}, // rounded to four decimals
        {u"181", u"0", u"0", false, kNone},
        {u"-181", u"0", u"0", false, kNone},
        {u"10", u"60", u"0", false, kNone},
        {u"10", u"-1", u"0", false, kNone},
        {u"10", u"0", u"60", false, kNone},
        {u"10", u"0", u"-0.0001", false, kNone},
        {u"", u"0", u"0", false, kNone},
        {u"abc", u"0", u"0", false, kNone},
        {u"10", u"", u"0", false, kNone},
        {u"10", u"x", u"0", false, kNone},
        {u"10", u"0", u"", false, kNone},
        {u"10", u"0", u"abc", false, kNone},
        {u"１０", u"0", u"0", false, kNone}, // full-width digits are no number here
        {u"10.5", u"0", u"0", false, kNone},
        {u"99999999999", u"0", u"0", false, kNone},
        {u"-2147483648", u"0", u"0", false, kNone},
        {u"0", u"2147483647", u"0", false, kNone},
    };
    for (const ParseCase& c : cases) {
        TCoodinate coordinate;
        coordinate.degree_text = QString::fromUtf16(c.degrees);
        coordinate.minute_text = QString::fromUtf16(c.minutes);
        coordinate.second_text = QString::fromUtf16(c.seconds);
        // A stale value from before, to show that a failed Parse replaces it with the marker
        // instead of leaving it.
        coordinate.value = 123;
        const std::string what = coordinate.degree_text.toStdString() + "/" + coordinate.minute_text.toStdString() +
                                 "/" + coordinate.second_text.toStdString();
        EXPECT_EQ(coordinate.Parse(), c.ok) << what;
        EXPECT_EQ(coordinate.value, c.value) << what;
        // Parse only reads the texts: blanks, a plus sign or surplus decimals remain as they were
        // entered.
        EXPECT_EQ(coordinate.degree_text, QString::fromUtf16(c.degrees)) << what;
        EXPECT_EQ(coordinate.second_text, QString::fromUtf16(c.seconds)) << what;
    }
}

TEST(Coodinate, SetDegreeMinuteSecondStoresTheSignedValueWithoutRangeChecks)
{
    // Four decimals with the raw number 155000, which is 15.5 seconds in the unit of the
    // coordinate value, so it can be added without scaling.
    TFixFloat seconds(4, 155000, KindMaskFixFloat);
    TCoodinate coordinate;
    coordinate.SetDegreeMinuteSecond(135, 30, seconds, false);
    EXPECT_EQ(coordinate.value, 4878155000);
    coordinate.SetDegreeMinuteSecond(135, 30, seconds, true);
    EXPECT_EQ(coordinate.value, -4878155000);
    // A negative degree number has the same effect as the flag. The sign covers the whole angle:
    // adding 30 minutes and 15.5 seconds to -135 degrees would give -4841845000 instead.
    coordinate.SetDegreeMinuteSecond(-135, 30, seconds, false);
    EXPECT_EQ(coordinate.value, -4878155000);
    // Out-of-range arguments still give a defined value.
    coordinate.SetDegreeMinuteSecond(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), seconds,
                                     false);
    // Only the sign is checked. The sum has to be formed in 64 bits, because negating the smallest
    // int32 overflows in 32; 2147483648 degrees are about 7.7e16 units, which still fits.
    EXPECT_LT(coordinate.value, 0);
    coordinate.SetDegreeMinuteSecond(1, 0, TFixFloat(4, NoValueInt, KindMaskFixFloat), false);
    // Seconds without value make the whole coordinate one without value, even though degrees and
    // minutes are given.
    EXPECT_EQ(coordinate.value, kNone);
}

TEST(Coodinate, CopyCarriesValueAndTexts)
{
    TCoodinate source;
    source.degree_text = QStringLiteral("135");
    source.minute_text = QStringLiteral("30");
    source.second_text = QStringLiteral("0");
    // The copies need a parsed value to carry, so the test ends here if Parse fails.
    ASSERT_TRUE(source.Parse());
    TCoodinate copy(source);
    TCoodinate assigned;
    assigned = source;
    for (const TCoodinate* c : {&copy, &assigned}) {
        EXPECT_EQ(c->value, 4878000000);
        EXPECT_EQ(c->minute_text, QStringLiteral("30"));
    }
    EXPECT_EQ(source.GetText(), QString()); // the coordinate's own text is the base's
}

TEST(DecimalDegrees, SplitsTheDecimalTextExactly)
{
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* degrees;
        const char16_t* minutes;
        const char16_t* seconds;
        int64_t value; // after Parse of the three texts
    };
    // 139.7453 gives 139, then 0.7453 * 60 = 44.718 and 0.718 * 60 = 43.08. The text is rounded to
    // eight decimals before it is split: 0.000000014 becomes 0.00000001, which is 0.36 units and
    // so 0, whereas direct conversion would give 0.504 and round up to 1. Rounding can carry
    // through to the degrees, as 10.99999999 does. "-0" keeps its minus only if something is left
    // after rounding. Here the limit is 180 exactly, tighter than in Parse.
    const Case cases[] = {
        {u"139.7453", true, u"139", u"44", u"43.0800", 5030830800},
        {u"139.7", true, u"139", u"42", u"0.0000", 5029200000},
        {u"140.1", true, u"140", u"6", u"0.0000", 5043600000},
        {u"122.05", true, u"122", u"3", u"0.0000", 4393800000},
        {u"135.5", true, u"135", u"30", u"0.0000", 4878000000},
        {u"35.25125", true, u"35", u"15", u"4.5000", 1269045000},
        {u"-135.5", true, u"-135", u"30", u"0.0000", -4878000000},
        {u"-0.5", true, u"-0", u"30", u"0.0000", -18000000},
        {u"10.99999999", true, u"11", u"0", u"0.0000", 396000000},
        {u"10.9999999", true, u"10", u"59", u"59.9996", 395999996},
        {u"0.000000014", true, u"0", u"0", u"0.0000", 0}, // the ninth decimal rounds down
        {u"0.000000015", true, u"0", u"0", u"0.0001", 1}, // and up
        {u"180", true, u"180", u"0", u"0.0000", 6480000000},
        {u"-180.0", true, u"-180", u"0", u"0.0000", -6480000000},
        {u"0", true, u"0", u"0", u"0.0000", 0},
        {u"-0.000000001", true, u"0", u"0", u"0.0000", 0},
        {u" 1.5e1 ", true, u"15", u"0", u"0.0000", 540000000},
        {u"1397453E-4", true, u"139", u"44", u"43.0800", 5030830800},
        {u"+.5", true, u"0", u"30", u"0.0000", 18000000},
        {u"0000000000000000000135.5", true, u"135", u"30", u"0.0000", 4878000000},
        {u"0.00000000000000000000000000001", true, u"0", u"0", u"0.0000", 0},
        {u"", false, u"", u"", u"", kNone},
        {u"abc", false, u"", u"", u"", kNone},
        {u"1e400", false, u"", u"", u"", kNone},
        {u"-1e400", false, u"", u"", u"", kNone},
        {u"1e-400", true, u"0", u"0", u"0.0000", 0},
        {u"180.00000001", false, u"", u"", u"", kNone},
        {u"-181", false, u"", u"", u"", kNone},
        {u"99999999999999999999", false, u"", u"", u"", kNone},
        {u"inf", false, u"", u"", u"", kNone},
        {u"nan", false, u"", u"", u"", kNone},
        {u"1,5", false, u"", u"", u"", kNone},
        {u"１３５", false, u"", u"", u"", kNone},
        {u"1e", false, u"", u"", u"", kNone},
        {u".", false, u"", u"", u"", kNone},
        {u"-", false, u"", u"", u"", kNone},
        {u"1.2.3", false, u"", u"", u"", kNone},
        {u"1e99999999999999999999", false, u"", u"", u"", kNone},
    };
    for (const Case& c : cases) {
        // Old contents in all three outputs, so that a failed split is seen to clear them and not
        // merely to leave them alone.
        QString d = QStringLiteral("old");
        QString mi = QStringLiteral("old");
        QString s = QStringLiteral("old");
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(DecimalDegreesToTexts(text, d, mi, s), c.ok) << text.toStdString();
        EXPECT_EQ(d, QString::fromUtf16(c.degrees)) << text.toStdString();
        EXPECT_EQ(mi, QString::fromUtf16(c.minutes)) << text.toStdString();
        EXPECT_EQ(s, QString::fromUtf16(c.seconds)) << text.toStdString();
        TCoodinate coordinate;
        coordinate.degree_text = d;
        coordinate.minute_text = mi;
        coordinate.second_text = s;
        // The same flag serves both calls: what the split produces is accepted by Parse, and the
        // empty texts of a failed split are rejected by it.
        EXPECT_EQ(coordinate.Parse(), c.ok) << text.toStdString();
        EXPECT_EQ(coordinate.value, c.value) << text.toStdString();
    }
}

TEST(DecimalDegrees, IgnoresTheLocale)
{
    // Holds the default locale in force at this point. The default applies to the whole process,
    // so it has to be put back for the tests that follow.
    const QLocale previous;
    // German writes the decimal sign as a comma, so reading by locale would reverse the two
    // outcomes below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString d, mi, s;
    EXPECT_TRUE(DecimalDegreesToTexts(QStringLiteral("139.7453"), d, mi, s));
    EXPECT_EQ(s, QStringLiteral("43.0800"));
    EXPECT_FALSE(DecimalDegreesToTexts(QStringLiteral("139,7453"), d, mi, s));
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this line and does
    // not leave the German default behind.
    QLocale::setDefault(previous);
}
