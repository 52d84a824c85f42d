/*
 * Pins how number texts are checked, converted and rewritten, with tables that hold refused inputs
 * beside accepted ones. The checks look only at the form of a text, while the conversions return a
 * value, a caller's default or a no-value object. Functions that write through a reference are
 * also tested for what they leave there after a refusal. The cases lean on edges: lone signs,
 * outer spaces, full-width digits, exponents, overflow and trailing zeros.
 */
#include "values/Numtext.h"
#include "values/Numplaces.h"
#include "platform/Quarnerror.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quarn;

namespace {

// Reads up to the terminating zero. UTF-16 literals let the tables hold full-width digits and even
// a lone surrogate, which is not valid text.
QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

struct CheckCase {
    const char16_t* text;
    bool expected;
};

} // namespace

TEST(NumericTextChecks, IntegerText)
{
    // A lone sign passes, so true doesn't promise a number. Outer plain spaces are ignored, but a
    // no-break space and full-width digits are refused.
    const CheckCase cases[] = {
        {u"", false},    {u"   ", false}, {u"-", true},   {u"+", true},         {u"-0", true},
        {u"- 1", false}, {u" 12 ", true}, {u"+12", true}, {u"007", true},       {u"1.0", false},
        {u"1e3", false}, {u"１", false},  {u"1-", false}, {u"\u00A012", false},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(IsIntegerText(q(c.text)), c.expected) << q(c.text).toStdString();
}

TEST(NumericTextChecks, DecimalText)
{
    // Here "." and "-" pass although TextToFloat refuses both, and "1e3" fails although
    // TextToFloat reads exponents. The check can't stand in for the conversion.
    const CheckCase cases[] = {
        {u".", true},   {u"-.", true},  {u"-", true},     {u"1.2.3", false}, {u"1.5-", false},
        {u"-.5", true}, {u"3.", true},  {u"+0.25", true}, {u"1,5", false},   {u"1e3", false},
        {u"", false},   {u"  ", false}, {u" 2.5 ", true}, {u"..", false},    {u"１.５", false},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(IsDecimalText(q(c.text)), c.expected) << q(c.text).toStdString();
}

// The places a text's number needs to stay off 0: its own only where the
// decimals asked for would round a number that is not 0 to 0.
TEST(NumericTextChecks, PlacesThatKeepANumberOffZero)
{
    // 0.04 at one decimal would show 0.0, so its own two places are kept; 0.05 rounds to 0.1 and
    // stays at one. Written zeros count, so 0.040 has three places. The kept count stops at 8,
    // even for 0.0000000001. Texts that are empty or have an exponent report -1 places and keep
    // the decimals asked for.
    const struct {
        const char16_t* text;
        int places;
        int decimals;
        int kept;
    } cases[] = {
        {u"0.04", 2, 1, 2},      {u" 0.040 ", 3, 1, 3},  {u"0.05", 2, 1, 1},     {u"0.049", 3, 1, 3},
        {u"0.75", 2, 1, 1},      {u"-0.004", 3, 2, 3},   {u"0.000", 3, 1, 1},    {u"12", 0, 1, 1},
        {u"0.3", 1, 0, 1},       {u"0.0000000001", 10, 1, 8}, {u"1e-3", -1, 1, 1}, {u"", -1, 2, 2},
        {u"10.001", 3, 1, 1},    {u".02", 2, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.text).toStdString());
        EXPECT_EQ(DecimalPlacesOfText(q(c.text)), c.places);
        EXPECT_EQ(DecimalsKeepingNonZero(q(c.text), c.decimals), c.kept);
    }
}

TEST(NumericTextChecks, Bool)
{
    // Just "0" and "false" in any letter case are false. Nothing is trimmed, so " 0" is true, and
    // so is the empty text.
    const CheckCase cases[] = {
        {u"0", false}, {u"false", false}, {u"FALSE", false}, {u"False", false}, {u"", true},
        {u"1", true},  {u"no", true},     {u"00", true},     {u" 0", true},     {u"false ", true},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(TextToBool(q(c.text)), c.expected) << q(c.text).toStdString();
}

TEST(NumericTextConversions, Int)
{
    struct Case {
        const char16_t* text;
        int32_t signMode;
        int32_t expected;
    };
    // The default 7 marks a refusal. Sign mode 1 refuses negatives and mode 0 takes them. The
    // lowest int converts, yet -2147483640 is refused although it fits an int.
    const Case cases[] = {
        {u"", 1, 7},
        {u"-3", 1, 7},
        {u"12", 1, 12},
        {u"1.5", 1, 7},
        {u" 12 ", 1, 12},
        {u"-3", 0, -3},
        {u"+4", 0, 4},
        {u"99999999999", 0, 7},
        {u"-2147483640", 0, 7},
        {u"-2147483648", 0, -2147483647 - 1},
        {u"１２", 0, 7},
        {u"0x10", 0, 7},
        {u"1e3", 0, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToInt(q(c.text), 7, c.signMode), c.expected) << q(c.text).toStdString();
}

TEST(NumericTextConversions, Float)
{
    struct Case {
        const char16_t* text;
        double expected;
    };
    // Serves as both the default passed in and the expected result; comparing works because
    // NoValueDouble is equal to itself, unlike NaN.
    const double no = NoValueDouble;
    // Too small and too large part ways: 1e-400 becomes 0, while 1e999 is refused. Words such as
    // nan and inf, hex forms and unfinished exponents are refused too, so the result is never NaN
    // or infinite.
    const Case cases[] = {
        {u"+1.5", 1.5}, {u"1e5", 100000.0}, {u"1.5e-3", 0.0015}, {u"-2", -2.0}, {u"+7.25E+02", 725}, {u" 5. ", 5.0},
        {u".5", 0.5},   {u"1e-400", 0.0},   {u"1e", no},         {u"1e+", no},  {u"abc", no},        {u"1.2.3", no},
        {u"e5", no},    {u".e5", no},       {u"12a", no},        {u"1 2", no},  {u"1e999", no},      {u"nan", no},
        {u"NaN", no},   {u"inf", no},       {u"-inf", no},       {u"１", no},   {u".", no},          {u"-", no},
        {u"", no},      {u"1e5e5", no},     {u"0x1p3", no},      {u"1,5", no},  {u"\xD800", no},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToFloat(q(c.text), no), c.expected) << q(c.text).toStdString();
    EXPECT_EQ(TextToFloat(QStringLiteral("1234567890123456789012345678901234567890"), no), 1.2345678901234568e39);
}

TEST(NumericTextConversions, Time)
{
    struct Case {
        const char16_t* text;
        bool ok;
        int seconds;
    };
    // Two fields are the minimum and seconds may be missing. A fourth field is accepted but not
    // counted: 10:20:30:40 is 10 * 3600 + 20 * 60 + 30 = 37230. Full-width digits are read here,
    // unlike in the number conversions, but outer spaces are not.
    const Case cases[] = {
        {u"23:59:59", true, 86399},
        {u"9:05", true, 9 * 3600 + 5 * 60},
        {u"10:20:30:40", true, 37230},
        {u"１２：３０：１５", true, 45015},
        {u"8・15", true, 8 * 3600 + 15 * 60},
        {u"0.0.1", true, 1},
        {u"24:00", false, 0},
        {u"10:", false, 0},
        {u"9", false, 0},
        {u"9h05", false, 0},
        {u"", false, 0},
        {u" 9:05", false, 0},
        {u"99999999999:00", false, 0},
        {u"12:60", false, 0},
        {u"-1:00", false, 0},
    };
    for (const Case& c : cases) {
        // No valid time is negative, so finding -1.0 afterwards shows that a refused text left the
        // output untouched.
        double time = -1.0;
        EXPECT_EQ(TextToTime(q(c.text), time), c.ok) << q(c.text).toStdString();
        // The time is a fraction of a day, which a double often can't hold exactly, hence the
        // tolerance after scaling to seconds.
        if (c.ok)
            EXPECT_NEAR(time * 86400.0, c.seconds, 1e-6) << q(c.text).toStdString();
        else
            EXPECT_EQ(time, -1.0);
    }
}

TEST(NumberValueTexts, FixFloatAndDepth)
{
    // The raw value is the number times 10 to the decimals, so 1.234 at two decimals is stored as
    // 123. The last argument is the sign mode: 1 refuses negatives but still takes 0.
    EXPECT_EQ(TextToFixFloat(QStringLiteral("1.234"), 2, 1).GetRawValue(), 123);
    EXPECT_EQ(TextToFixFloat(QStringLiteral("1.234"), 2, 1).GetKind(), 0x202u);
    EXPECT_TRUE(TextToFixFloat(QStringLiteral("-1"), 2, 1).IsNoValue());
    EXPECT_EQ(TextToFixFloat(QStringLiteral("-1"), 2, 0).GetRawValue(), -100);
    EXPECT_TRUE(TextToFixFloat(QStringLiteral("abc"), 2, 0).IsNoValue());
    EXPECT_TRUE(TextToFixFloat(QStringLiteral("   "), 2, 0).IsNoValue());
    EXPECT_TRUE(TextToFixFloat(QStringLiteral("1e999"), 2, 0).IsNoValue());
    EXPECT_EQ(TextToFixFloat(QStringLiteral("0"), 2, 1).GetRawValue(), 0);
    // An unsupported decimal count throws, while a bad text only gives no value.
    EXPECT_THROW(TextToFixFloat(QStringLiteral("1"), 9, 0), EQuarnError);

    // Depths are stored with five decimals: 12.5 * 100000 = 1250000.
    EXPECT_EQ(TextToDepth(QStringLiteral("12.5"), 1).GetRawValue(), 1250000);
    EXPECT_TRUE(TextToDepth(QStringLiteral("-0.5"), 1).IsNoValue());
    EXPECT_EQ(TextToDepth(QStringLiteral("-0.5")).GetRawValue(), -50000);
    EXPECT_TRUE(TextToDepth(QStringLiteral("100000")).IsNoValue()); // beyond five decimals' range
    EXPECT_TRUE(TextToDepth(QStringLiteral("")).IsNoValue());
    EXPECT_EQ(TextToDepth(QStringLiteral("")).GetKind(), 0x11202u);
}

TEST(NumberValueTexts, NormalizeExponentTable)
{
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* result; // unchanged input when refused
    };
    // Surplus digits are cut, not rounded: 1.235 gives 1.23. A bare E counts as exponent zero, but
    // E with just a sign is refused. Zero loses its minus, and a lone point reads as zero. Spaces
    // aren't trimmed, so " 12" is refused.
    const Case cases[] = {
        {u"12345", true, u"1.23E+04"}, {u"0.00123", true, u"1.23E-03"},
        {u".5", true, u"5.00E-01"},    {u"-123.456e2", true, u"-1.23E+04"},
        {u"0", true, u"0.00E+00"},     {u"-0.000", true, u"0.00E+00"},
        {u"1.5E", true, u"1.50E+00"},  {u"7e-3", true, u"7.00E-03"},
        {u"1.235", true, u"1.23E+00"}, {u"0012", true, u"1.20E+01"},
        {u"00.12", true, u"1.20E-01"}, {u"+0.0012", true, u"1.20E-03"},
        {u".", true, u"0.00E+00"},     {u"5e-120", true, u"5.00E-120"},
        {u"1.5E+", false, u"1.5E+"},   {u"1,5", false, u"1,5"},
        {u"1e2.5", false, u"1e2.5"},   {u"+", false, u"+"},
        {u"e5", false, u"e5"},         {u"1.2.3", false, u"1.2.3"},
        {u"１２", false, u"１２"},     {u"1e99999999999", false, u"1e99999999999"},
        {u" 12", false, u" 12"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since the function rewrites its argument in place.
        QString text = q(c.text);
        EXPECT_EQ(NormalizeExponentText(text, 2), c.ok) << q(c.text).toStdString();
        EXPECT_EQ(text, q(c.result)) << q(c.text).toStdString();
    }
    QString none = QStringLiteral("123");
    EXPECT_TRUE(NormalizeExponentText(none, 0));
    // With no decimals the point still stays in the text.
    EXPECT_EQ(none, QStringLiteral("1.E+02"));
}

TEST(NumberValueTexts, Exponential)
{
    struct Case {
        const char16_t* text;
        const char16_t* shown;
    };
    // Digits are cut as in NormalizeExponentText, but outer spaces are accepted here, and a
    // refused text gives an empty one instead of staying as typed.
    const Case cases[] = {
        {u"0.000123", u"1.23E-04"},
        {u"123.45", u"1.23E+02"},
        {u"1.235", u"1.23E+00"},
        {u"1e-5", u"1.00E-05"},
        {u" 0012 ", u"1.20E+01"},
        {u"abc", u""},
        {u"", u""},
        {u"1E99999999999", u""},
        {u"-", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToExponential(q(c.text), 2, 2).GetText(), q(c.shown)) << q(c.text).toStdString();
    EXPECT_EQ(TextToExponential(QStringLiteral("0.000123"), 2, 2).GetValue(), 1.23e-4);
}

TEST(NumberValueTexts, ValidateNumberTextRefusesWhatDoesNotParse)
{
    struct Case {
        const char16_t* text;
        bool negatives;
        bool ok;
        const char16_t* result;
    };
    // A refused text is replaced by the fallback 1.00, while a blank one is accepted and becomes
    // empty. The sign is judged after rounding: -0.001 becomes 0.00 and passes even where
    // negatives are not allowed.
    const Case cases[] = {
        {u"2.5", false, true, u"2.50"},    {u"-2", false, false, u"1.00"},   {u"x", false, false, u"1.00"},
        {u"  ", false, true, u""},         {u" 3 ", false, true, u"3.00"},   {u"-2", true, true, u"-2.00"},
        {u"x", true, false, u"1.00"},      {u"1e999", true, false, u"1.00"}, {u"99999999999", true, false, u"1.00"},
        {u"-0.001", false, true, u"0.00"},
    };
    for (const Case& c : cases) {
        QString text = q(c.text);
        EXPECT_EQ(ValidateNumberText(text, QStringLiteral("1.00"), 2, c.negatives), c.ok) << q(c.text).toStdString();
        EXPECT_EQ(text, q(c.result)) << q(c.text).toStdString();
    }
}

// A number text written out without its exponent, the digits its mantissa
// gives, and a log's fixed decimals without their added zeros.
TEST(NumericTextChecks, DeliveredDigitsOfANumberText)
{
    // The mantissa places are those left with one non-zero digit before the point: 2482 is 2.482,
    // so 3, and 0.00120 is 1.20, so 2. Zeros that were written survive the shift, as 1.50E-3
    // becomes 0.00150. For 1.2E-41 the places are still given but the plain text is empty, so an
    // empty text alone doesn't mean the input was no number.
    const struct {
        const char16_t* text;
        const char16_t* plain;
        int mantissaPlaces;
    } cases[] = {
        {u"1.50E-3", u"0.00150", 2}, {u"2.5e+2", u"250", 1},    {u"-1.86E-04", u"-0.000186", 2},
        {u"2482", u"2482", 3},       {u"0.00120", u"0.00120", 2}, {u" 40.83 ", u"40.83", 3},
        {u"0.0", u"0.0", 0},         {u".5E1", u"5", 0},          {u"1E+3", u"1000", 0},
        {u"1.2E-41", u"", 1},        {u"x", u"", -1},             {u"1.2E", u"", -1},
        {u"", u"", -1},              {u"E5", u"", -1},            {u"1.2.3", u"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.text).toStdString());
        EXPECT_EQ(PlainDecimalText(q(c.text)), q(c.plain));
        EXPECT_EQ(MantissaPlacesOfText(q(c.text)), c.mantissaPlaces);
    }
    // The point goes along with the last zero, so 2.00 becomes 2. Whole numbers and exponent texts
    // stay as they are, which protects the zeros in 1.50E+03.
    const struct {
        const char16_t* text;
        const char16_t* trimmed;
    } zeros[] = {{u"0.300", u"0.3"}, {u"2.00", u"2"}, {u"0.000", u"0"}, {u"12", u"12"},
                 {u"1.50E+03", u"1.50E+03"}, {u"-0.10", u"-0.1"}, {u"", u""}};
    for (const auto& z : zeros)
        EXPECT_EQ(WithoutTrailingZeros(q(z.text)), q(z.trimmed)) << q(z.text).toStdString();
}
