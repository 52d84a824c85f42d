/*
 * Pins the numeric value types that store a signed 32-bit raw number: plain integers,
 * fixed-decimal numbers with their length and depth forms, and a mantissa with an exponent. Most
 * tests are tables that send a text or a double into a value and compare the raw number, or send a
 * raw number out as text. One reserved raw number and one reserved double stand for "no value",
 * and the tests follow that emptiness through parsing, arithmetic, comparison and assignment.
 * Arithmetic results that do not fit the raw range have to come out empty instead of wrapped.
 */
#include "values/Numeric.h"
#include "platform/Quarnerror.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace quarn;

namespace {

// GoogleTest messages take a std::string, so the text of the failing row is converted for them.
std::string show(const QString& s)
{
    return s.toStdString();
}

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
// The smallest integer is an ordinary value. The empty marker -2147483640 lies eight above it, so
// a test for emptiness must compare with that one number and not with the end of the range.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

} // namespace

TEST(NoValueMarkers, ExactValuesAndTests)
{
    EXPECT_EQ(DoubleEpsilon(), 2.220446049250313e-16);
    EXPECT_EQ(DoubleEpsilon(), std::ldexp(1.0, -52));
    EXPECT_TRUE(IsNoValue(-2147483640));
    EXPECT_TRUE(IsNoValue(static_cast<int32_t>(0x80000008u)));
    EXPECT_FALSE(IsNoValue(kIntMin));
    // The bits are copied with memcpy, which is the defined way to view a double as an integer.
    // Comparing them pins the marker exactly, with no rounding in between.
    uint64_t bits = 0;
    std::memcpy(&bits, &NoValueDouble, sizeof bits);
    EXPECT_EQ(bits, 0x003CC359E067A349ull);
    EXPECT_TRUE(IsNoValueDouble(1.6e-307));
    // The match is exact: the very next double is already an ordinary number. NaN is not the
    // marker either, although SetValue turns it into an empty value.
    EXPECT_FALSE(IsNoValueDouble(std::nextafter(1.6e-307, 1.0)));
    EXPECT_FALSE(IsNoValueDouble(std::numeric_limits<double>::quiet_NaN()));
}

struct IntParseCase {
    const char16_t* text;
    int32_t raw;
    bool ok;
};

TEST(TInt, ParseTable)
{
    // A refused text does not leave a TInt alone. It keeps the number read up to the bad
    // character, so "12a" gives 12 and "1e999" gives 1, and it becomes empty when there was no
    // digit or the number was too large. An empty or blank text is accepted and means no value.
    const IntParseCase cases[] = {
        {u"", NoValueInt, true},
        {u"   ", NoValueInt, true},
        {u"+5", 5, true},
        {u" 42 ", 42, true},
        {u"-", NoValueInt, false},
        {u"12a", 12, false},
        {u"x1", NoValueInt, false},
        {u"２", NoValueInt, false}, // full-width digit
        {u"2147483647", kIntMax, true},
        {u"-2147483648", kIntMin, true},
        {u"2147483648", NoValueInt, false},
        {u"9999999999999999999999999999999999999999", NoValueInt, false},
        {u"1e999", 1, false},
        {u"NaN", NoValueInt, false},
        {u"+-3", NoValueInt, false},
    };
    for (const IntParseCase& c : cases) {
        // 77 is expected in none of the rows, so the table also proves that SetText writes the
        // value in each case.
        TInt value(77);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(value.SetText(text), c.ok) << show(text);
        EXPECT_EQ(value.GetRawValue(), c.raw) << show(text);
    }
    TInt surrogate(77);
    EXPECT_FALSE(surrogate.SetText(QString(QChar(0xD800))));
    EXPECT_TRUE(surrogate.IsNoValue());
}

TEST(TInt, TextAndAdd)
{
    EXPECT_EQ(TInt().GetText(), QString());
    EXPECT_EQ(TInt(-12).GetText(), QStringLiteral("-12"));
    EXPECT_EQ(TInt(5).GetKind(), 0x102u);
    EXPECT_EQ(TInt(5).Add(3).GetRawValue(), 8);
    EXPECT_TRUE(TInt().Add(3).IsNoValue());
    // Empty is not symmetric in Add: an empty value stays empty whatever is added, while an empty
    // addend is ignored.
    EXPECT_EQ(TInt(5).Add(NoValueInt).GetRawValue(), 5);
    // A sum beyond 32 bits is empty, not a wrapped number.
    EXPECT_TRUE(TInt(kIntMax).Add(1).IsNoValue());
    EXPECT_TRUE(TInt(kIntMin).Add(-1).IsNoValue());
}

struct FixParseCase {
    const char16_t* text;
    int decimals;
    int32_t raw; // expected raw after the parse; 777 = left unchanged
    bool ok;
};

TEST(TFixFloat, DecimalParseTable)
{
    // The digits are rounded in decimal, with a half going away from zero: "1.005" with 2 decimals
    // is 100.5 and gives 101, "-0.999" gives -100. With 0 decimals the fraction is cut instead, so
    // "2.7" gives 2. A lone point counts as 0, but a lone sign is refused.
    const FixParseCase cases[] = {
        {u"1.005", 2, 101, true},
        {u"0.994", 2, 99, true},
        {u"0.995", 2, 100, true},
        {u"1.234", 2, 123, true},
        {u"1.235", 2, 124, true},
        {u"-0.999", 2, -100, true},
        {u".5", 2, 50, true},
        {u"7", 2, 700, true},
        {u" +3. ", 2, 300, true},
        {u".", 2, 0, true},
        {u"2.7", 0, 2, true},
        {u"0.123456785", 8, 12345679, true},
        {u"", 2, NoValueInt, true},
        {u" \t ", 2, NoValueInt, true},
        {u"abc", 2, 777, false},
        {u"-", 2, 777, false},
        {u"12345678901.5", 2, 777, false},
        {u"9999999999999999999999999999999999999999", 2, 777, false},
        {u"21474836.47", 2, kIntMax, true},
        {u"21474836.48", 2, 777, false},     // beyond the raw range
        {u"-21474836.40", 2, 777, false},    // would be the empty marker
        {u"-21474836.48", 2, kIntMin, true}, // an ordinary value
        {u"1e999", 2, 777, false},
        {u"NaN", 2, 777, false},
        {u"１.５", 2, 777, false},
        {u"1.2.3", 2, 777, false},
        {u"+-1", 2, 777, false},
        {u"1,5", 2, 777, false},
        // Fractions shorter, as long as and longer than the decimals kept.
        {u"1.5", 8, 150000000, true},
        {u"0.12345678", 8, 12345678, true},
        {u"-3.14159", 4, -31416, true},
        {u"-.", 2, 0, true},
        {u"+.25", 1, 3, true},
        {u"2147483647", 0, kIntMax, true},
        {u"2147483648", 0, 777, false},
        {u"-2147483648", 0, 777, false}, // the digits alone exceed 32 bits
        {u"\t-0012.50\r\n", 2, -1250, true},
    };
    for (const FixParseCase& c : cases) {
        // 777 is the number that must survive a refused text; a TInt behaves differently here and
        // is overwritten.
        TFixFloat value(c.decimals, 777);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(value.SetText(text), c.ok) << show(text);
        EXPECT_EQ(value.GetRawValue(), c.raw) << show(text);
        EXPECT_EQ(value.GetDecimals(), c.decimals);
    }
}

TEST(TFixFloat, ConstructionAndDecimalLimit)
{
    // The number of decimals has to be between 0 and 8; outside that range construction throws
    // instead of adjusting it.
    EXPECT_THROW(TFixFloat(9, 0), EQuarnError);
    EXPECT_THROW(TFixFloat(-1, 0), EQuarnError);
    EXPECT_THROW(TFixFloat::FromInteger(3, 9), EQuarnError);
    EXPECT_EQ(TFixFloat(8, 1).GetDecimals(), 8);
    EXPECT_EQ(TFixFloat().GetDecimals(), 2);
    EXPECT_TRUE(TFixFloat().IsNoValue());
    // 12 with 3 decimals is stored as 12 * 10^3 = 12000.
    EXPECT_EQ(TFixFloat::FromInteger(12, 3).GetRawValue(), 12000);
    EXPECT_EQ(TFixFloat::FromInteger(12, 3).GetKind(), 0x202u);
    EXPECT_TRUE(TFixFloat::FromInteger(NoValueInt, 2).IsNoValue());
    EXPECT_TRUE(TFixFloat::FromInteger(100000, 5).IsNoValue()); // 10^10 does not fit
}

TEST(TFixFloat, EmptyValueEverywhere)
{
    // The single argument is the number of decimals, not a value, so this is an empty number with
    // 2 decimals.
    const TFixFloat fix(2);
    const TMeter meter;
    const TDepth depth;
    const TExponential exponential;
    const TInt integer;
    // Called through the base class, so each type has to bring its own handling of the empty
    // marker.
    for (const TBasicDataObject* value :
         std::vector<const TBasicDataObject*>{&fix, &meter, &depth, &exponential, &integer})
        EXPECT_EQ(value->GetText(), QString());
    EXPECT_EQ(fix.GetValue(), NoValueDouble);
    EXPECT_EQ(depth.GetValue(), NoValueDouble);
    EXPECT_EQ(exponential.GetValue(), NoValueDouble);
    EXPECT_EQ(fix.GetIntegerPart(), NoValueInt);
    // The fraction of an empty value is 0 and not the marker, so emptiness must be read from the
    // integer part or from IsNoValue.
    EXPECT_EQ(fix.GetFractionDigits(), 0);
}

struct FormatCase {
    int32_t raw;
    int decimals;
    int count;
    const char* text;
};

TEST(TFixFloat, FormatTable)
{
    // Each row reads as raw / 10^decimals written with count digits. 12345 with 4 decimals is
    // 1.2345: two digits give 1.23, three give 1.235 because the half goes up. A carry can reach
    // the integer part, as -9.996 becomes -10.00. The count has an upper limit, so asking for 20
    // gives fewer digits than that.
    const FormatCase cases[] = {
        {12345, 4, 2, "1.23"},
        {12345, 4, 3, "1.235"},
        {12345, 4, 6, "1.234500"},
        {-9996, 3, 2, "-10.00"},
        {999, 3, 2, "1.00"},
        {5, 2, 0, "0"},
        {25, 1, 0, "2"}, // a count of 0 truncates
        {-15, 1, 0, "-1"},
        {-4, 1, 0, "0"}, // never "-0"
        {-5, 1, 0, "0"},
        {-4, 2, 1, "0.0"}, // rounds to zero: no minus either
        {-5, 1, 1, "-0.5"},
        {-5, 2, 1, "-0.1"},
        {15, 1, 20, "1.5000000000000000"},
        {7, 0, 2, "7.00"},
        {kIntMin, 2, 2, "-21474836.48"},
        {NoValueInt, 2, 2, ""},
    };
    for (const FormatCase& c : cases) {
        const TFixFloat value(c.decimals, c.raw);
        EXPECT_EQ(value.Format(c.count), QString::fromLatin1(c.text)) << c.raw << " " << c.decimals << " " << c.count;
    }
    EXPECT_EQ(TFixFloat(2, 123).GetText(), QStringLiteral("1.23"));
    EXPECT_EQ(TFixFloat(0, -7).GetText(), QStringLiteral("-7"));
}

TEST(TFixFloat, TextIsTheFormatAtItsOwnDecimals)
{
    // The text is written in one piece: it must be what the general format
    // gives at the value's own decimals, for every sign, size and count.
    const int32_t raws[] = {0,     1,          -1,          9,          -9,         10,         -10,
                            99,    -99,        100,         -100,       12345,      -12345,     100000000,
                            -5,    -999999999, 2147483647,  kIntMin,    kIntMin + 1, NoValueInt, NoValueInt + 1};
    // The set includes both ends of the range, the empty marker and its neighbour. kIntMin is the
    // delicate one, because its magnitude 2147483648 does not fit a signed 32-bit integer.
    for (const int32_t raw : raws) {
        for (int decimals = 0; decimals <= MaxFixDecimals; ++decimals) {
            const TFixFloat value(static_cast<uint16_t>(decimals), raw);
            EXPECT_EQ(value.GetText(), value.Format(decimals)) << raw << " " << decimals;
        }
    }
}

TEST(TFixFloat, RealConversions)
{
    // The comparison is exact, so the expected number is built as integer part minus fraction; the
    // literal -12.34 need not have the same last bit.
    EXPECT_EQ(TFixFloat(2, -1234).GetValue(), -12.0 - 0.34);
    EXPECT_EQ(TFixFloat(2, -1234).GetIntegerPart(), -12);
    // The fraction digits carry no sign, so the minus of -12.34 can be read from the integer part
    // alone.
    EXPECT_EQ(TFixFloat(2, -1234).GetFractionDigits(), 34);

    struct Case {
        double x;
        int decimals;
        int32_t raw;
    };
    // Unlike the text parse, SetValue rounds with 0 decimals too: 2.5 gives 3 and -2.5 gives -3.
    // 0.29 * 100 falls just below 29 in binary and still has to give 29.
    const Case cases[] = {
        {1.005, 2, 101}, // the binary product 100.49999999999999 is a half
        {0.29, 2, 29},
        {-2.5, 0, -3},
        {2.5, 0, 3},
        {1.23456789, 8, 123456789},
        {21474836.47, 2, kIntMax},
        {1e10, 2, NoValueInt}, // beyond the raw range: empty, not wrapped
        {-1e300, 0, NoValueInt},
        {NoValueDouble, 2, NoValueInt},
        {std::numeric_limits<double>::quiet_NaN(), 2, NoValueInt},
        {std::numeric_limits<double>::infinity(), 2, NoValueInt},
    };
    for (const Case& c : cases) {
        // The start value 5 shows that an unusable double empties the number rather than leaving
        // the old content.
        TFixFloat value(c.decimals, 5);
        value.SetValue(c.x);
        EXPECT_EQ(value.GetRawValue(), c.raw) << c.x;
    }
}

TEST(TFixFloat, OrderingAcrossDecimals)
{
    // As numbers: empty, -5.0, -1.00, 0, 0.5, 1.0 and 1.55. No two are equal and the decimals are
    // mixed, so the order of the indices predicts each comparison in the loops. The empty value
    // sorts below everything else here.
    const std::vector<TFixFloat> ascending = {TFixFloat(1),    TFixFloat(1, -50), TFixFloat(2, -100), TFixFloat(0, 0),
                                              TFixFloat(1, 5), TFixFloat(1, 10),  TFixFloat(2, 155)};
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(TFixFloat::Less(ascending[i], ascending[j]), i < j) << i << " " << j;
            EXPECT_EQ(TFixFloat::Equal(ascending[i], ascending[j]), i == j) << i << " " << j;
            EXPECT_EQ(TFixFloat::Greater(ascending[i], ascending[j]), i > j) << i << " " << j;
        }
    }
    const TFixFloat one1(1, 10), one2(2, 100);
    EXPECT_TRUE(TFixFloat::Equal(one1, one2));
    EXPECT_TRUE(TFixFloat::LessOrEqual(one1, one2));
    EXPECT_TRUE(TFixFloat::LessOrEqual(one2, one1));
    EXPECT_FALSE(TFixFloat::Less(one1, one2));
    const TFixFloat minus1(1, -10), minus2(2, -100);
    EXPECT_TRUE(TFixFloat::Equal(minus1, minus2));
    EXPECT_FALSE(TFixFloat::Less(minus1, minus2));
    EXPECT_FALSE(TFixFloat::Less(minus2, minus1));
    // Both have an integer part of 0, so the sign of -0.5 must not get lost when the parts are
    // compared.
    EXPECT_FALSE(TFixFloat::Equal(TFixFloat(1, -5), TFixFloat(2, 0)));
    EXPECT_TRUE(TFixFloat::Less(TFixFloat(2, -155), TFixFloat(1, -15))); // -1.55 < -1.5
    EXPECT_FALSE(TFixFloat::Less(TFixFloat(), TFixFloat()));
    // Two empty values are equal whatever their decimals.
    EXPECT_TRUE(TFixFloat::Equal(TFixFloat(), TFixFloat(5)));
    EXPECT_TRUE(TFixFloat::GreaterOrEqual(TFixFloat(), TFixFloat()));
    // Raw equality ignores decimals on purpose.
    EXPECT_TRUE(TBasicNumeric::Equals(TFixFloat(1, 10), TFixFloat(2, 10)));
    // 1.0 and 1.00 are the same number but hold the raw values 10 and 100, which is what this
    // comparison sees.
    EXPECT_TRUE(TBasicNumeric::NotEquals(one1, one2));
}

TEST(TFixFloat, AssignmentKeepsTheValue)
{
    // A plain fixed-decimal target takes the source as it is.
    TFixFloat target(0, 3);
    target = TFixFloat(2, 150);
    EXPECT_EQ(target.GetDecimals(), 2);
    EXPECT_EQ(target.GetRawValue(), 150);
    // An empty number with 3 decimals, not the number 3.
    target = TFixFloat(3);
    EXPECT_TRUE(target.IsNoValue());

    // A depth keeps its five decimals, which its text assumes.
    TDepth depth;
    // The value is converted to the depth's own scale: 1.50 is 150 with 2 decimals and 150000 with
    // 5.
    depth = TFixFloat(2, 150);
    EXPECT_EQ(depth.GetDecimals(), 5);
    EXPECT_EQ(depth.GetRawValue(), 150000);
    EXPECT_EQ(depth.GetText(), QStringLiteral("1.50"));
    depth = TFixFloat(7, 123456789); // 12.3456789 cut to 12.34567
    EXPECT_EQ(depth.GetRawValue(), 1234567);
    depth = TFixFloat(0, 100000); // 100000 m does not fit five decimals
    EXPECT_TRUE(depth.IsNoValue());

    // A copy sliced out of a depth is a plain value again.
    TFixFloat sliced = TDepth(int32_t{250000});
    // The assignment follows the rule of the plain type and takes over the single decimal of the
    // source, although the content came from a depth.
    sliced = TFixFloat(1, 25);
    EXPECT_EQ(sliced.GetDecimals(), 1);
    EXPECT_EQ(sliced.GetRawValue(), 25);

    TMeter meter(int32_t{1});
    meter = TDepth(int32_t{42});
    // Both sides have five decimals, so the raw number passes over unchanged.
    EXPECT_EQ(meter.GetRawValue(), 42);
    EXPECT_EQ(meter.GetDecimals(), 5);
}

TEST(TDepth, TextIsCutToTwoDecimals)
{
    struct Case {
        int32_t raw;
        const char* text;
    };
    // A raw unit is 0.00001, and the text is cut toward zero: 1.99999 is written as 1.99 and
    // -0.015 as -0.01. -0.001 becomes 0.00 without a minus.
    const Case cases[] = {
        {1234567, "12.34"}, {-1500, "-0.01"},   {199999, "1.99"},      {0, "0.00"},
        {-100, "0.00"},     {-100000, "-1.00"}, {kIntMax, "21474.83"}, {NoValueInt, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDepth(c.raw).GetText(), QString::fromLatin1(c.text)) << c.raw;
    EXPECT_EQ(TDepth(int32_t{0}).GetKind(), 0x11202u);
    EXPECT_EQ(TDepth(QStringLiteral("12.5")).GetRawValue(), 1250000);
    // The kind depends on the constructor: a depth made from text lacks a bit that one made from a
    // raw number has.
    EXPECT_EQ(TDepth(QStringLiteral("12.5")).GetKind(), 0x1202u);
    EXPECT_TRUE(TDepth(QStringLiteral("12,5")).IsNoValue());
    EXPECT_EQ(TDepth(0.0).GetRawValue(), 0);
    EXPECT_TRUE(TDepth(NoValueDouble).IsNoValue());
}

// A length keeps and writes all five decimals; only a depth cuts its text.
TEST(TMeter, ParseAndTextKeepFiveDecimals)
{
    struct Case {
        const char16_t* text;
        int32_t raw; // 777: left unchanged
        bool ok;
        const char* shown;
    };
    // Here the parse rounds, unlike the text of a depth: "1.234567" is 123456.7 raw and gives
    // 123457, and "-0.000005" is half a unit and goes away from zero to -1. The refused rows show
    // 0.00777 because the old raw 777 is still there.
    const Case cases[] = {
        {u"1.234567", 123457, true, "1.23457"},  {u" 2.3 ", 230000, true, "2.30000"},
        {u"-0.000005", -1, true, "-0.00001"},    {u"21474.83647", kIntMax, true, "21474.83647"},
        {u"21474.83648", 777, false, "0.00777"}, {u"", NoValueInt, true, ""},
        {u"1,5", 777, false, "0.00777"},
    };
    for (const Case& c : cases) {
        TMeter meter(int32_t{777});
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(meter.SetText(text), c.ok) << show(text);
        EXPECT_EQ(meter.GetRawValue(), c.raw) << show(text);
        EXPECT_EQ(meter.GetText(), QString::fromLatin1(c.shown)) << show(text);
    }
    EXPECT_EQ(TMeter(int32_t{1234567}).GetText(), QStringLiteral("12.34567"));
    EXPECT_EQ(TDepth(int32_t{1234567}).GetText(), QStringLiteral("12.34"));
    EXPECT_EQ(TMeter(2.3).GetRawValue(), 230000); // 229999.99999999997 is 230000
    EXPECT_EQ(TMeter(2.3).GetKind(), 0x1202u);
    EXPECT_EQ(TMeter(2.3).GetDecimals(), 5);
    EXPECT_TRUE(TMeter(NoValueDouble).IsNoValue());
    EXPECT_TRUE(TMeter(1e6).IsNoValue()); // beyond five decimals' range: empty, not wrapped
}

TEST(TDepth, HelpersPassEmptinessAndNeverOverflow)
{
    const TDepth a(int32_t{350000});
    const TDepth b(int32_t{120000});
    const TDepth empty;
    // The arguments run in opposite directions: Length is the second minus the first, Difference
    // the first minus the second. Both give 3.5 - 1.2 = 2.3 here.
    EXPECT_EQ(TMeter::Length(b, a).GetRawValue(), 230000);
    EXPECT_EQ(TMeter::Length(b, a).GetKind(), 0x1202u);
    EXPECT_TRUE(TMeter::Length(empty, a).IsNoValue());
    EXPECT_EQ(TDepth::Difference(a, b).GetRawValue(), 230000);
    // An empty subtrahend counts as nothing in Difference, while Length is empty when its first
    // depth is.
    EXPECT_EQ(TDepth::Difference(a, empty).GetRawValue(), 350000);
    EXPECT_TRUE(TDepth::Difference(empty, a).IsNoValue());
    EXPECT_TRUE(TDepth::Difference(TDepth(kIntMax), TDepth(int32_t{-1})).IsNoValue());

    // The sum 300001 is halved toward zero to 150000, and -3 to -1. The middle of two maximum
    // depths needs a sum wider than 32 bits.
    EXPECT_EQ(TDepth::Middle(TDepth(int32_t{100000}), TDepth(int32_t{200001})).GetRawValue(), 150000);
    EXPECT_EQ(TDepth::Middle(TDepth(int32_t{-3}), TDepth(int32_t{0})).GetRawValue(), -1);
    EXPECT_EQ(TDepth::Middle(TDepth(kIntMax), TDepth(kIntMax)).GetRawValue(), kIntMax);
    EXPECT_TRUE(TDepth::Middle(empty, a).IsNoValue());
    EXPECT_TRUE(TDepth::Middle(a, empty).IsNoValue());

    EXPECT_EQ(TDepth::SubtractMeters(a, 1.25).GetRawValue(), 225000);
    // 0.000005 is half a raw unit and is rounded to a whole one before it is subtracted.
    EXPECT_EQ(TDepth::SubtractMeters(a, 0.000005).GetRawValue(), 349999);
    EXPECT_EQ(TDepth::SubtractMeters(a, NoValueDouble).GetRawValue(), 350000);
    EXPECT_TRUE(TDepth::SubtractMeters(empty, 1.0).IsNoValue());
    EXPECT_TRUE(TDepth::SubtractMeters(a, 1e300).IsNoValue());
    // Subtracting a negative length adds: 350000 + 2147400000 is beyond the 32-bit range, so the
    // result is empty.
    EXPECT_TRUE(TDepth::SubtractMeters(a, -21474.0).IsNoValue());

    // The second argument is added to the raw number, so 50 means 0.0005 and not 50 metres.
    EXPECT_EQ(TDepth::AddMeters(a, 50).GetRawValue(), 350050);
    EXPECT_EQ(TDepth::AddMeters(a, NoValueInt).GetRawValue(), 350000);
    EXPECT_TRUE(TDepth::AddMeters(TDepth(kIntMax), 1).IsNoValue());
}

struct ExpParseCase {
    const char16_t* text;
    bool ok;
    const char* shown; // text afterwards
};

TEST(TExponential, ParseTable)
{
    // A mantissa with several integer digits is shifted to one: 12345 becomes 1.23 with exponent
    // 4. A mantissa below 1 is not shifted up, so "0.5e-3" stays 0.50E-03. "12E2147483647" is
    // refused because the shift would push the exponent past 32 bits. An empty text is refused
    // too, whereas integers and fixed-decimal numbers accept it as no value.
    const ExpParseCase cases[] = {
        {u"12345", true, "1.23E+04"},
        {u"0.5e-3", true, "0.50E-03"},
        {u"1.234e3", true, "1.23E+03"},
        {u"-12.5E-2", true, "-1.25E-01"},
        {u"  7  ", true, "7.00E+00"},
        {u".5", true, "0.50E+00"},
        {u"0012", true, "1.20E+01"}, // leading zeros keep the value
        {u"000.125", true, "0.13E+00"},
        {u"1E+05", true, "1.00E+05"},
        // Refused texts leave mantissa and exponent as they were (9.99E+09).
        {u"1.5E+x", false, "9.99E+09"},
        {u"abcE5", false, "9.99E+09"},
        {u"", false, "9.99E+09"},
        {u"-", false, "9.99E+09"},
        {u"-E3", false, "9.99E+09"},
        {u"1E99999999999", false, "9.99E+09"},
        {u"12E2147483647", false, "9.99E+09"},
        {u"１E5", false, "9.99E+09"},
        {u"NaN", false, "9.99E+09"},
    };
    for (const ExpParseCase& c : cases) {
        // The arguments are decimals, exponent digits and raw mantissa, so with the exponent 9 the
        // value starts as 9.99E+09.
        TExponential value(2, 2, 999);
        value.SetExponent(9);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(value.SetText(text), c.ok) << show(text);
        EXPECT_EQ(value.GetText(), QString::fromLatin1(c.shown)) << show(text);
    }
}

TEST(TExponential, TextValueAndEquality)
{
    // The exponent digits are a minimum width: -1 adds no zeros (E+4), 2 pads to E-05, and a
    // longer exponent such as -123 is written in full.
    TExponential value(2, -1, 123);
    value.SetExponent(4);
    EXPECT_EQ(value.GetText(), QStringLiteral("1.23E+4"));
    value.SetExponentDigits(2);
    value.SetExponent(-5);
    EXPECT_EQ(value.GetText(), QStringLiteral("1.23E-05"));
    value.SetExponent(-123);
    EXPECT_EQ(value.GetText(), QStringLiteral("1.23E-123"));

    TExponential real(2, 2);
    real.SetValue(123456.0);
    EXPECT_EQ(real.GetText(), QStringLiteral("1.23E+05"));
    real.SetValue(-0.000789);
    EXPECT_EQ(real.GetText(), QStringLiteral("-7.89E-04"));
    real.SetValue(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(real.IsNoValue());
    // Emptying the value also resets the exponent, so no part of the former number remains.
    EXPECT_EQ(real.GetExponent(), 0);

    TExponential parsed(2, 2);
    ASSERT_TRUE(parsed.SetText(QStringLiteral("1.5e3")));
    EXPECT_EQ(parsed.GetValue(), 1500.0);
    parsed.SetExponent(999);
    EXPECT_EQ(parsed.GetValue(), NoValueDouble); // no infinity escapes

    // The decimals differ, so the two would print differently, and still they count as equal:
    // mantissa and exponent are compared as stored.
    TExponential a(2, 2, 150), b(3, -1, 150);
    a.SetExponent(3);
    b.SetExponent(3);
    EXPECT_TRUE(TExponential::Equals(a, b));
    b.SetExponent(4);
    EXPECT_FALSE(TExponential::Equals(a, b));
    TExponential zeroA(2, 2, 0), zeroB(2, 2, 0);
    // With a mantissa of 0 the exponent makes no difference to the value and is left out of the
    // comparison.
    zeroB.SetExponent(7);
    EXPECT_TRUE(TExponential::Equals(zeroA, zeroB));
    EXPECT_TRUE(TExponential::Equals(TExponential(), TExponential()));

    TExponential target(2, 5);
    target = a;
    EXPECT_EQ(target.GetExponent(), 3);
    EXPECT_EQ(target.GetExponentDigits(), 5); // the target's own digits stay
    EXPECT_EQ(target.GetRawValue(), 150);

    const TExponential fromInt = TExponential::FromInteger(7, 2);
    EXPECT_EQ(fromInt.GetRawValue(), 700);
    EXPECT_EQ(fromInt.GetExponentDigits(), 0);
    EXPECT_EQ(fromInt.GetKind(), 0x2202u);
}
