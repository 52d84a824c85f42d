/*
 * Pins the exact texts and doubles returned by the number formatting and rounding functions,
 * mostly through tables of literal cases that one loop walks. The tests share a decimal separator
 * that lives outside them, so they run on a fixture that sets it to a point before and after each
 * test. Next to the tables, a digest over a wide spread of values catches any changed text that no
 * table row happens to hold. The remaining tests cover the separator itself, format patterns and
 * the small helpers for powers, interpolation, escapes and names.
 */
#include "values/Numformat.h"
#include "values/Numeric.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace quarn;

namespace {

// NaN is unequal even to itself, so results for it are checked by their empty text or with
// std::isnan, not by comparing doubles.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every test here formats with a known separator and puts "." back after.
class Numformat : public ::testing::Test {
protected:
    // TearDown also runs when a test body ends early, so a comma set by one test can't leak into
    // the next.
    void SetUp() override { SetDecimalSeparator(u'.'); }
    void TearDown() override { SetDecimalSeparator(u'.'); }
};

// Shared by the decimals and the exponent tables; the exponent loop doesn't read trim. A negative
// n asks for the decimals the value itself needs, while 0 and up ask for a fixed count.
struct DecimalsCase {
    double x;
    int n;
    bool trim;
    const char* text;
};

} // namespace

TEST_F(Numformat, FormatFloatDecimalsTable)
{
    // With n at -1 the text stops at eight decimals, and a fixed count is capped there too: 1.5
    // with 12 gives 1.50000000. The exponent form depends on the value before rounding: 99999.999
    // is below 100000, so it becomes 100000.00, but 123456 becomes 1.23E+05. A value as tiny as
    // 2e-16 gives a bare 0, whereas -0.001 keeps its decimals as 0.00. Halves go away from zero,
    // so -12.5 gives -13.
    const DecimalsCase cases[] = {
        {0.000001, -1, false, "1.0E-6"},
        {0.0000011, -1, false, "0.0000011"},
        {99999.4, 0, false, "99999"},
        {100000, 0, false, "1E+5"},
        {123456, 2, false, "1.23E+05"},
        {-1e-20, 2, false, "0"},
        {2e-16, 2, false, "0"},
        {-0.0, -1, false, "0"},
        {12.5, 0, false, "13"},
        {-12.5, 0, false, "-13"},
        {1.115, 2, false, "1.12"}, // the decimal value, not the binary 1.11499...
        {0.125, 2, false, "0.13"},
        {2.675, 2, false, "2.68"},
        {1.005, 2, false, "1.01"},
        {-1.005, 2, false, "-1.01"},
        {12.3, 2, true, "12.3"},
        {10, 2, true, "10"},
        {-10, 2, true, "-10"},
        {12.3, 2, false, "12.30"},
        {0.1, -1, false, "0.1"},
        {2.0, -1, false, "2"},
        {-0.5, -1, false, "-0.5"},
        {100, -1, false, "100"},
        {12345.678901234, -1, false, "12345.67890123"},
        {0.1 + 0.2, -1, false, "0.3"},
        {1.5, 12, false, "1.50000000"},
        {-0.001, 2, false, "0.00"}, // rounds to zero: no minus
        {99999.999, 2, false, "100000.00"},
        {NoValueDouble, 2, false, ""},
        {kNaN, 2, false, ""},
        {kInf, -1, false, ""},
        {-kInf, 0, false, ""},
    };
    for (const DecimalsCase& c : cases)
        EXPECT_EQ(FormatFloatDecimals(c.x, c.n, c.trim), QString::fromLatin1(c.text)) << c.x << " " << c.n;
}

namespace {

// Every text the decimals formatters give over a fixed spread of values:
// tenths and thousandths as typed, products that land beside a rounding
// half, pseudo-random mantissas over every magnitude, negatives, the
// exponent-form edges, each with the decimal counts the windows use.
QByteArray formattedDigest()
{
    // The hash stands for all the texts together: a mismatch tells that some text changed, not
    // which one.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Each value adds fifteen texts: untrimmed and trimmed for seven decimal counts, then the
    // trimmed form that takes no count.
    auto add = [&](double x) {
        for (int n : {-1, 0, 1, 2, 3, 8, 9}) {
            hash.addData(quarn::FormatFloatDecimals(x, n, false).toUtf8());
            // The separators keep text borders in the hash; without them "1" and "23" would hash
            // the same as "12" and "3".
            hash.addData("|");
            hash.addData(quarn::FormatFloatDecimals(x, n, true).toUtf8());
            hash.addData("\n");
        }
        hash.addData(quarn::FormatFloatTrimmed(x).toUtf8());
        hash.addData("\n");
    };
    // Odd i in the 0.005 products land on halves of the second decimal: 201 * 0.005 is about
    // 1.005, where the binary value may fall on either side.
    for (int i = -4000; i <= 4000; ++i) {
        add(i / 10.0);
        add(i / 1000.0);
        add(i * 0.37);
        add(i * 0.005);
        add(i * 1.0e-5);
    }
    // A fixed, non-zero seed repeats the same sequence on each run. Zero would stay zero through
    // the xor and shift steps below.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Dropping 11 of 64 bits leaves 53, which a double holds exactly, and dividing by 2 to the
        // 53rd puts the mantissa in [0, 1).
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        // The remainder 0 to 16 becomes an exponent from -8 to 8.
        const int exponent = static_cast<int>(state % 17) - 8;
        add((i % 2 ? -1.0 : 1.0) * mantissa * std::pow(10.0, exponent));
    }
    // Includes the smallest and largest positive doubles and both sides of a carry: 99999.99999999
    // still fits eight decimals, while 99999.999999999 rounds up to 100000 there.
    for (double x : {1e-6, 1.0000001e-6, 99999.99999999, 99999.999999999, 100000.0, 0.5, 2.5, 0.125, 1.005, 2.675,
                     1e-300, 1e300, 4.9e-324, 1.7976931348623157e308})
        add(x), add(-x);
    return hash.result().toHex();
}

} // namespace

// The texts stay those of the first, printf-based digit source: this digest
// was taken from it, over every case above, before the digits were taken by
// std::to_chars and written without intermediate texts.
TEST_F(Numformat, DecimalsTextsUnchangedOverASpreadOfValues)
{
    // The digest depends on the values, their order, the decimal counts and the separators in
    // formattedDigest. Changing one of these means taking a new digest, which then no longer ties
    // the texts to the earlier ones.
    EXPECT_EQ(formattedDigest(), QByteArray("279369ab2b64a361c27bd2b34ceb458ace6f2620"));
    // A few of them in plain sight: halves at the last kept digit round up
    // on the 15-digit value, not on the binary one.
    EXPECT_EQ(FormatFloatDecimals(2.675, 2, false), QStringLiteral("2.68"));
    // The nearest double to 1.005 lies just below it, so rounding the binary value would give
    // 1.00.
    EXPECT_EQ(FormatFloatDecimals(1.005, 2, false), QStringLiteral("1.01"));
    EXPECT_EQ(FormatFloatDecimals(-0.125, 2, true), QStringLiteral("-0.13"));
    // Eight decimals give 12.34567890, and the last zero is then dropped.
    EXPECT_EQ(FormatFloatDecimals(12.34567890123, -1, true), QStringLiteral("12.3456789"));
    EXPECT_EQ(FormatFloatDecimals(99999.999999999, -1, true), QStringLiteral("100000"));
    // One digit and 300 zeros: this function writes even huge values without an exponent.
    EXPECT_EQ(FormatFloatTrimmed(1e300).size(), 301);
}

TEST_F(Numformat, FormatFloatExponentTable)
{
    // The decimal count also sets the exponent's width. Below 1 it isn't padded (1.2E-4, 1E+5);
    // from 1 on it has at least two digits (5.000E-07). With -1 the mantissa keeps at least one
    // decimal, so 1000 gives 1.0E+3. A carry moves the exponent: 9.999 would round to 10.00 and
    // becomes 1.00E+01.
    const DecimalsCase cases[] = {
        {1234.5, -1, false, "1.2345E+3"},   {1000, -1, false, "1.0E+3"},
        {-1000, -1, false, "-1.0E+3"},      {0.00012, -1, false, "1.2E-4"},
        {1.0, -1, false, "1.0E+0"},         {-1.0, -1, false, "-1.0E+0"},
        {123456, 0, false, "1E+5"},         {1.5e-6, 0, false, "2E-6"},
        {123456, 2, false, "1.23E+05"},     {5e-7, 3, false, "5.000E-07"},
        {1.5, 12, false, "1.50000000E+00"}, {9.999, 2, false, "1.00E+01"},
        {1e-15, 1, false, "1.0E-15"},       {1e-20, 2, false, "0"},
        {NoValueDouble, 2, false, ""},      {kNaN, -1, false, ""},
    };
    for (const DecimalsCase& c : cases)
        EXPECT_EQ(FormatFloatExponent(c.x, c.n), QString::fromLatin1(c.text)) << c.x << " " << c.n;
    // The second argument counts decimals after the mantissa's point, so 2 gives three significant
    // digits.
    EXPECT_EQ(FormatFloatSignificant(123456, 2), QStringLiteral("1.23E+05"));
}

TEST_F(Numformat, RoundByModeSnapsBinaryArtefacts)
{
    struct Case {
        double x;
        int32_t method;
        int d;
        double expected;
    };
    // Method 0 rounds halves away from zero, 1 goes down and 2 goes up by value, not by size: -2.5
    // gives -3 with 1 and -2 with 2. A negative d rounds before the point, so -4 turns 123456 into
    // 120000. The snap must stay narrow: 5000.123452 scales to 500012345.2, whose 0.2 has to push
    // method 2 up to the next step.
    const Case cases[] = {
        {1.005, 0, 2, 1.01}, // 100.49999999999999 is a half
        {0.285, 0, 2, 0.29},
        {0.125, 0, 2, 0.13},
        {0.29, 1, 2, 0.29}, // 28.999999999999996 is 29
        {1.1, 2, 2, 1.1},   // 110.00000000000001 is 110
        {2.01, 2, 1, 2.1},
        {-2.5, 0, 0, -3.0},
        {-2.5, 1, 0, -3.0},
        {-2.5, 2, 0, -2.0},
        {2.4, 7, 0, 2.0}, // an unknown method rounds to nearest
        {123456, 0, -4, 120000},
        {-123456, 2, -4, -120000},
        {12345.678912, 2, 5, 12345.67892},
        {5000.123452, 2, 5, 5000.12346}, // a real digit, not noise: no snap
        {5000.123458, 1, 5, 5000.12345},
        {1e300, 0, 5, 1e300},
        {1.23456789, 0, 400, 1.23456789},
        {1.5, 0, 25, 1.5},
    };
    // Doubles are compared exactly here, so a result one bit away from the literal fails.
    for (const Case& c : cases)
        EXPECT_EQ(RoundByMode(c.x, c.method, c.d), c.expected) << c.x << " " << c.method << " " << c.d;
    // Missing, NaN and infinite inputs come back as they are instead of being scaled.
    EXPECT_EQ(RoundByMode(NoValueDouble, 0, 2), NoValueDouble);
    EXPECT_TRUE(std::isnan(RoundByMode(kNaN, 0, 2)));
    EXPECT_EQ(RoundByMode(kInf, 1, 2), kInf);
    // The sign bit is tested because -0.0 == 0.0 would pass a plain comparison, yet could bring
    // back a minus in a text.
    EXPECT_FALSE(std::signbit(RoundByMode(-0.4, 0, 0)));
    // 10 to the 400th is beyond a double, so the scaling must not turn 5.0 into infinity or NaN.
    EXPECT_TRUE(std::isfinite(RoundByMode(5.0, 2, -400)));
    EXPECT_EQ(RoundByMode(1.005, ecRoundMethod::rounding, 2), 1.01);
    EXPECT_EQ(RoundHalf(2.675, 2), 2.68);
    EXPECT_EQ(RoundHalf(NoValueDouble, 2), NoValueDouble);
    // Takes a value already scaled, with the method second. Method 1 would give 28 without the
    // snap to 29.
    EXPECT_EQ(RoundScaled(28.999999999999996, 1), 29.0);
}

TEST_F(Numformat, AccuracyRounding)
{
    // Returns the decimals that keep the given number of significant digits: 0.012345 starts at
    // the second decimal, so two digits need 3. Negative results count places before the point.
    EXPECT_EQ(SignificantDecimals(0.012345, 2), 3);
    EXPECT_EQ(SignificantDecimals(123.4, 1), -2);
    EXPECT_EQ(SignificantDecimals(1000, 2), -2);
    // Going by the binary value, the leading digit would be in the hundreds and the result -1.
    EXPECT_EQ(SignificantDecimals(999.9999999999999, 2), -2); // the decimal value is 1000
    // Counting from the leading digit would give 18; so small a value isn't measured that way, and
    // rounding it below gives 0.
    EXPECT_EQ(SignificantDecimals(1e-17, 2), 1);
    EXPECT_EQ(RoundValueByMode(1e-17, 8, 0), 0.0);
    EXPECT_EQ(RoundValueByMode(123456, 8, 0), 120000);
    EXPECT_EQ(RoundValueByMode(2.345, 3, 0), 2.35);
    // Code 0 and the out-of-range code 11 both leave the value unrounded.
    EXPECT_EQ(RoundValueByMode(2.345, 0, 0), 2.345);
    EXPECT_EQ(RoundValueByMode(2.345, 11, 0), 2.345);
    EXPECT_EQ(RoundValueByMode(NoValueDouble, 3, 0), NoValueDouble);
    EXPECT_EQ(RoundValueByMode(0.0123, ecAccuracy::sig_degit_1, ecRoundMethod::round_up), 0.02);
}

TEST_F(Numformat, FormatFloatByModeTable)
{
    struct Case {
        double x;
        int32_t accuracy;
        int32_t method;
        const char* text;
    };
    // Codes 7, 8 and 9 keep one, two and three significant digits; 1 and 3 keep zero and two
    // decimals. The decimals are chosen before rounding, so 9.96 with code 8 gets one decimal and
    // shows 10.0. A value that rounds to zero shows a bare 0, as -0.004 does with code 3. The
    // unknown code 42 acts like 0.
    const Case cases[] = {
        {2.5, 0, 0, "2.5"},           {1.0 / 3.0, 0, 0, "0.33333333"},
        {1.5, 3, 0, "1.50"},          {1.001, 3, 2, "1.01"},
        {-0.5, 1, 1, "-1"},           {123456, 1, 0, "1E+5"},
        {0.0012345, 9, 0, "0.00123"}, {5.0e-6, 9, 0, "0.000005"},
        {0.0000001, 9, 0, "1.0E-7"},  {9.96, 8, 0, "10.0"},
        {0.012345, 8, 0, "0.012"},    {123.4, 7, 0, "100"},
        {1.005, 3, 0, "1.01"},        {0.29, 3, 1, "0.29"},
        {-0.004, 3, 0, "0"},          {2.5, 42, 0, "2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloatByMode(c.x, c.accuracy, c.method), QString::fromLatin1(c.text))
            << c.x << " " << c.accuracy << " " << c.method;
    // Runs one step past the named codes on both sides, so unknown codes must give an empty text
    // too.
    for (int32_t accuracy = -1; accuracy <= 11; ++accuracy)
        EXPECT_EQ(FormatFloatByMode(NoValueDouble, accuracy, 0), QString());
    EXPECT_EQ(RoundAndFormat(1.005, 0, 2), QStringLiteral("1.01"));
    EXPECT_EQ(RoundAndFormat(0.29, 1, 2), QStringLiteral("0.29"));
    EXPECT_EQ(RoundAndFormat(NoValueDouble, 0, 2), QString());
}

TEST_F(Numformat, CommaLocaleOnScreenPointInFiles)
{
    // The variants ending in Dot must keep the point while the others switch to the comma.
    SetDecimalSeparator(u',');
    EXPECT_EQ(DecimalSeparator(), QChar(u','));
    EXPECT_EQ(FormatFloatDecimals(1.5, 2, false), QStringLiteral("1,50"));
    EXPECT_EQ(FormatFloatDecimalsDot(1.5, 2, false), QStringLiteral("1.50"));
    EXPECT_EQ(FormatFloatDecimals(2.0, -1, false), QStringLiteral("2"));
    EXPECT_EQ(FormatFloatDecimals(2.5, -1, false), QStringLiteral("2,5"));
    // Trimming takes the separator away together with the zeros.
    EXPECT_EQ(FormatFloatDecimals(10.0, 2, true), QStringLiteral("10"));
    EXPECT_EQ(FormatFloatExponent(1234.5, -1), QStringLiteral("1,2345E+3"));
    EXPECT_EQ(FormatFloatExponentDot(1234.5, -1), QStringLiteral("1.2345E+3"));
    EXPECT_EQ(FormatFloatByMode(1.5, 3, 0), QStringLiteral("1,50"));
    EXPECT_EQ(FormatFloatByModeDot(1.5, 3, 0), QStringLiteral("1.50"));
    EXPECT_EQ(RoundAndFormatDot(1.5, 0, 2), QStringLiteral("1.50"));
    EXPECT_EQ(NormalizeDecimalPoint(QStringLiteral("1,50")), QStringLiteral("1.50"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 1.5), QStringLiteral("1,50"));
    EXPECT_EQ(FormatFloatDot(QStringLiteral("0.00"), 1.5), QStringLiteral("1.50"));
    // Stored number texts never follow the locale.
    EXPECT_EQ(FormatFloatTrimmed(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(TFixFloat(2, 150).GetText(), QStringLiteral("1.50"));
    SetDecimalSeparator(u'.');
    // The same text now stays as it is: the comma is replaced only while it is the decimal
    // separator.
    EXPECT_EQ(NormalizeDecimalPoint(QStringLiteral("1,50")), QStringLiteral("1,50"));
}

TEST_F(Numformat, Patterns)
{
    struct Case {
        const char* pattern;
        double x;
        const char* text;
    };
    // Sections stand for positive, negative and zero. The choice follows the rounded value, so
    // -0.2 under "+0;-0;0" shows 0 and not -0. A # drops a zero that isn't needed, hence .5, and
    // quoted text is copied. Patterns aren't held to eight decimals, and the zeros after E+ set
    // the exponent's width.
    const Case cases[] = {
        {"+0;-0;0", 5, "+5"},
        {"+0;-0;0", -5, "-5"},
        {"+0;-0;0", 0, "0"},
        {"+0;-0;0", -0.2, "0"},
        {"0.00", 1.005, "1.01"},
        {"0.00E+00", 123456, "1.23E+05"},
        {"0.00E+00", -0.00042, "-4.20E-04"},
        {"#.##", 0.5, ".5"},
        {"00", 7, "07"},
        {"0.0 'm'", 2.25, "2.3 m"},
        {"0", -0.4, "0"},
        {"0.0000000000", 1e-11, "0.0000000000"},
        {"0.00000000E+00000000", 1.2345, "1.23450000E+00000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.pattern), c.x), QString::fromLatin1(c.text))
            << c.pattern << " " << c.x;
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), kNaN), QString());
}

TEST_F(Numformat, SmallHelpers)
{
    // Counts outside the range, below 0 or above 8, fall back to eight decimals.
    EXPECT_EQ(DecimalsFormat(0), QStringLiteral("0"));
    EXPECT_EQ(DecimalsFormat(3), QStringLiteral("0.000"));
    EXPECT_EQ(DecimalsFormat(7), QStringLiteral("0.0000000"));
    EXPECT_EQ(DecimalsFormat(8), QStringLiteral("0.00000000"));
    EXPECT_EQ(DecimalsFormat(12), QStringLiteral("0.00000000"));
    EXPECT_EQ(DecimalsFormat(-1), QStringLiteral("0.00000000"));

    EXPECT_EQ(FormatFloatTrimmed(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(FormatFloatTrimmed(3), QStringLiteral("3"));
    EXPECT_EQ(FormatFloatTrimmed(-0.125), QStringLiteral("-0.125"));
    EXPECT_EQ(FormatFloatTrimmed(1e-11), QStringLiteral("0"));
    EXPECT_EQ(FormatFloatTrimmed(-1e-11), QStringLiteral("0"));

    EXPECT_EQ(IntPower(2, 10), 1024);
    EXPECT_EQ(IntPower(5, -1), 0);
    EXPECT_EQ(IntPower(0, 0), 1);
    // The lowest int is written as a sum because 2147483648 doesn't fit an int. (-2)^31 is just in
    // range, while 2^31 below is one too large.
    EXPECT_EQ(IntPower(-2, 31), -2147483647 - 1);
    EXPECT_EQ(IntPower(2, 31), NoValueInt); // overflow: no value, never a wrapped number
    EXPECT_EQ(IntPower(10, 1000000), NoValueInt);
    EXPECT_EQ(IntPower(NoValueInt, 2), NoValueInt);
    EXPECT_EQ(IntPowerReal(0, 0), 1.0);
    EXPECT_EQ(IntPowerReal(0, -2), 0.0);
    // Each multiplication rounds, so the expected value is the product itself and not the literal
    // 0.001, which is a different double.
    EXPECT_EQ(IntPowerReal(0.1, 3), 0.1 * (0.1 * 0.1));
    EXPECT_EQ(IntPowerReal(2, -2), 0.25);
    // The lowest int has no positive counterpart in int, so the exponent can't simply be negated.
    EXPECT_EQ(IntPowerReal(2, std::numeric_limits<int>::min()), 0.0);
    EXPECT_EQ(IntPowerReal(NoValueDouble, 2), NoValueDouble);
    EXPECT_EQ(MultiplyPow10(1.5, 3), 1500.0);
    EXPECT_EQ(DividePow10(1500.0, 3), 1500.0 * 0.001);

    // The order is x1, y1, x2, y2, x: 2 lies halfway from 1 to 3, so the result is halfway from 10
    // to 30. Equal x ends give no value instead of a division by zero.
    EXPECT_EQ(InterpolateLinear(1, 10, 3, 30, 2), 20.0);
    EXPECT_EQ(InterpolateLinear(1, 10, 1, 30, 2), NoValueDouble);
    EXPECT_EQ(InterpolateLinearInt(1, 10, 3, 30, 2), 20.0);
    EXPECT_EQ(InterpolateLinearInt(4, 10, 4, 30, 2), NoValueDouble);
    // The ends are 4000000000 apart, more than a 32-bit int holds, so the difference needs a wider
    // type.
    EXPECT_EQ(InterpolateLinearInt(-2000000000, 0, 2000000000, 4, 0), 2.0);

    // The input holds a backslash and an n, which become a carriage return and line feed. Unknown
    // escapes and a lone backslash at the end stay as typed.
    EXPECT_EQ(DecodeEscapes(QStringLiteral("a\\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(DecodeEscapes(QStringLiteral("a\\\\b")), QStringLiteral("a\\b"));
    EXPECT_EQ(DecodeEscapes(QStringLiteral("a\\tb")), QStringLiteral("a\\tb"));
    EXPECT_EQ(DecodeEscapes(QStringLiteral("ab\\")), QStringLiteral("ab\\"));
    EXPECT_EQ(UnescapeText(QStringLiteral("\\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(RemoveLineBreaks(QStringLiteral("a\r\nb\nc\r")), QStringLiteral("abc"));

    EXPECT_EQ(IntToDisplayText(NoValueInt), QString());
    EXPECT_EQ(IntToDisplayText(-2147483647 - 1), QStringLiteral("-2147483648"));
    EXPECT_EQ(BoolToDisplayText(true), QStringLiteral("true"));
    EXPECT_TRUE(IsZeroDouble(-0.0));
    // The tolerance is exclusive: a value of exactly DoubleEpsilon() is no longer zero.
    EXPECT_FALSE(IsZeroDouble(DoubleEpsilon()));
    EXPECT_EQ(TextToFloatDef(QStringLiteral(" 2.5 "), 0.0), 2.5);
    EXPECT_EQ(TextToFloatDef(QStringLiteral("-"), 7.0), 7.0);

    EXPECT_EQ(AccuracyName(0), QStringLiteral("undefined"));
    EXPECT_EQ(AccuracyName(2), QStringLiteral("sub_decimal_1"));
    EXPECT_EQ(AccuracyName(10), QStringLiteral("sig_degit_4"));
    EXPECT_EQ(AccuracyName(11), QString());
    // The default -1 is not a code, so a name that isn't found can't pass as a match.
    for (int32_t code = 0; code <= 10; ++code)
        EXPECT_EQ(AccuracyFromName(AccuracyName(code), -1), code);
    // Names match by their exact spelling, "sig_degit" included; correcting it would break lookups
    // of texts that carry it.
    EXPECT_EQ(AccuracyFromName(QStringLiteral("sig_digit_2"), -1), -1);
    EXPECT_EQ(RoundMethodName(1), QStringLiteral("round_down"));
    EXPECT_EQ(RoundMethodFromName(QStringLiteral("round_up")), 2);
    EXPECT_EQ(RoundMethodFromName(QStringLiteral("x"), 0), 0);
}
