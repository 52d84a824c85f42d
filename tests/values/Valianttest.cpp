#include "values/Valiant.h"
#include "platform/Quarnerror.h"
#include "values/Numformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace quarn;

namespace {

// UTF-16 input lets a test pass Japanese text, full-width digits and even half of a surrogate
// pair, which a Latin-1 or UTF-8 literal could not hold.
QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Only two kinds need a format: fix_float gets 2 decimals, exp gets 2 mantissa decimals and 2
// exponent digits. The matrix texts such as "7.00" and "7.00E+00" depend on these numbers.
TValiant make(ecValiantType type)
{
    switch (type) {
    case ecValiantType::fix_float:
        return TValiant(type, 2);
    case ecValiantType::exp:
        return TValiant(type, 2, 2);
    default:
        return TValiant(type);
    }
}

// The separator outlives a single value, so it is set back to a point before and after each test.
// Without that, a test that switches to a comma would change the texts the next one expects.
class Valiant : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(u'.'); }
    void TearDown() override { SetDecimalSeparator(u'.'); }
};

} // namespace

// Setter and getter matrix: one row per kind, the same inputs for each.
TEST_F(Valiant, SetterGetterMatrix)
{
    // The expected results follow the order of the steps: SetInt(7), SetDouble(2.5),
    // SetText("12.5"). All three act on the same value, so a refused text can still show what the
    // step before it left.
    struct Row {
        ecValiantType type;
        const char* afterInt7;
        const char* afterDouble25;
        const char16_t* afterText125;
        bool text125Read;
        double toDoubleAfterInt7;
        int32_t toIntAfterDouble25;
    };
    const double no = NoValueDouble;
    // The whole-number kinds round 2.5 to 3 on the way in, while the kinds that keep the fraction
    // cut it to 2 in ToInt. A date counts days from 1899/12/30, so 7 gives 1900/01/06; a time
    // counts seconds. The text kind stores 2.5 with eight decimals and has no integer to give for
    // it.
    const Row rows[] = {
        {ecValiantType::unknown, "", "", u"", false, no, NoValueInt},
        {ecValiantType::numeric, "7", "3", u"", false, 7, 3},
        {ecValiantType::positive_numeric, "7", "3", u"", false, 7, 3},
        {ecValiantType::fix_float, "7.00", "2.50", u"12.50", true, 7, 2},
        {ecValiantType::float_, "7", "2.5", u"12.5", true, 7, 2},
        {ecValiantType::exp, "7.00E+00", "2.50E+0", u"1.25E+1", true, 7, 2}, // SetDouble made the exponent digits -1
        {ecValiantType::date, "1900/01/06", "1900/01/01", u"1900/01/01", false, 7, 2},
        {ecValiantType::time, "00:00:07", "00:00:02", u"00:00:02", false, 7, 2},
        {ecValiantType::currency, "7", "3", u"", false, 7, 3},
        {ecValiantType::percent, "7", "3", u"", false, 7, 3},
        {ecValiantType::text, "7", "2.50000000", u"12.5", true, 7, NoValueInt},
    };
    for (const Row& row : rows) {
        const int kind = static_cast<int>(row.type);
        TValiant value = make(row.type);
        EXPECT_TRUE(value.IsEmpty()) << kind;
        EXPECT_EQ(value.Format(), QString()) << kind;
        value.SetInt(7);
        EXPECT_EQ(value.Format(), QString::fromLatin1(row.afterInt7)) << kind;
        EXPECT_EQ(value.ToDouble(), row.toDoubleAfterInt7) << kind;
        value.SetDouble(2.5);
        EXPECT_EQ(value.Format(), QString::fromLatin1(row.afterDouble25)) << kind;
        EXPECT_EQ(value.ToInt(), row.toIntAfterDouble25) << kind;
        // A refused "12.5" empties the whole-number kinds, but the date and time rows still show
        // the result of SetDouble(2.5).
        EXPECT_EQ(value.SetText(QStringLiteral("12.5")), row.text125Read) << kind;
        EXPECT_EQ(value.Format(), q(row.afterText125)) << kind;
        EXPECT_EQ(value.GetType(), kind);
    }
}

TEST_F(Valiant, EmptyDefault)
{
    const TValiant value;
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(value.Format(), QString());
    EXPECT_EQ(value.ToDouble(), NoValueDouble);
    EXPECT_EQ(value.ToInt(), NoValueInt);
    EXPECT_TRUE(value.ToFixFloat(2).IsNoValue());
    EXPECT_TRUE(value.ToDepth().IsNoValue());
    // An unknown value is not equal even to itself, so Equals can't be used to find out whether
    // two values are both unset.
    EXPECT_FALSE(TValiant::Equals(value, value));
    TValiant other;
    other.SetInt(5); // an unknown value ignores every setter
    EXPECT_TRUE(other.IsEmpty());
}

TEST_F(Valiant, FixFloatCells)
{
    TValiant value(ecValiantType::fix_float, 2);
    value.SetText(QStringLiteral("1.235"));
    // Stored as an integer scaled by the decimals: 1.235 * 100 = 123.5, rounded to 124.
    EXPECT_EQ(value.GetRaw(), 124);
    EXPECT_EQ(value.Format(), QStringLiteral("1.24"));
    EXPECT_FALSE(value.SetText(QStringLiteral("abc")));
    EXPECT_TRUE(value.IsEmpty());
    value.SetDouble(1.005); // a half in decimal: 1.01, whatever the binary product
    EXPECT_EQ(value.GetRaw(), 101);
    EXPECT_EQ(value.Format(), QStringLiteral("1.01"));
    value.SetFixFloat(TFixFloat(4, 12345)); // rescaled to the cell's decimals
    EXPECT_EQ(value.Format(), QStringLiteral("1.23"));
    // A depth counts in steps of 0.00001, so 1.23 becomes 123000. The value converted is the
    // rounded 1.23, not the 1.2345 that was passed in.
    EXPECT_EQ(value.ToDepth().GetRawValue(), 123000);
    // Scaled by 100 this no longer fits the raw integer, so the cell becomes empty instead of
    // wrapping.
    value.SetDouble(1e20);
    EXPECT_TRUE(value.IsEmpty());

    TValiant wide(ecValiantType::fix_float, 12); // a cell holds at most 8 decimals
    EXPECT_EQ(wide.GetDecimals(), 8);
    EXPECT_NO_THROW(wide.SetInt(1));
    EXPECT_EQ(wide.Format(), QStringLiteral("1.00000000"));
    // The constructor cuts 12 decimals down to 8, but a conversion that asks for more than 8
    // throws. Callers of ToFixFloat and ToExponential must keep within the limit themselves.
    EXPECT_THROW(value.ToFixFloat(9), EQuarnError);
    EXPECT_THROW(value.ToExponential(9, 2), EQuarnError);

    TValiant fixed;
    // SetFixed also sets the kind, which is why it works on an unknown value where SetInt does
    // nothing. Raw -10 with 1 decimal is -1.0.
    fixed.SetFixed(-10, 1);
    EXPECT_EQ(fixed.GetType(), 3);
    EXPECT_EQ(fixed.ToDouble(), -1.0);
    fixed.SetFixed(NoValueInt, 3);
    EXPECT_TRUE(fixed.IsEmpty());
    EXPECT_EQ(TValiant(TDepth(int32_t{150000})).ToDepth().GetRawValue(), 150000);
}

TEST_F(Valiant, IntegerCells)
{
    TValiant positive(ecValiantType::positive_numeric);
    // A refused text doesn't keep the old number: the cell ends up empty.
    EXPECT_FALSE(positive.SetText(QStringLiteral("-3")));
    EXPECT_TRUE(positive.IsEmpty());
    EXPECT_TRUE(positive.SetText(QStringLiteral("12")));
    EXPECT_EQ(positive.ToInt(), 12);
    // Blank text is a valid way to clear the cell, so it returns true although no number was read.
    EXPECT_TRUE(positive.SetText(QStringLiteral("  ")));
    EXPECT_TRUE(positive.IsEmpty());
    TValiant numeric(ecValiantType::numeric);
    numeric.SetText(QStringLiteral("-3"));
    EXPECT_EQ(numeric.ToInt(), -3);
    // Reals beyond 32 bits give no value, never a wrapped or undefined number.
    for (double big : {1e20, -1e20, 2147483648.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        numeric.SetDouble(big);
        EXPECT_TRUE(numeric.IsEmpty()) << big;
    }
    // Storing into a whole-number cell rounds a half away from zero, so -2.5 gives -3. ToInt on a
    // real cuts toward zero instead, so -2.7 gives -2 below.
    numeric.SetDouble(-2.5);
    EXPECT_EQ(numeric.ToInt(), -3);
    EXPECT_EQ(TValiant(1e20).ToInt(), NoValueInt);
    EXPECT_EQ(TValiant(-2.7).ToInt(), -2);
    // 1.50 with exponent 30, that is 1.5E+30, far outside 32 bits. Both ways to an integer must
    // notice it: storing into a numeric cell and calling ToInt on the exponential itself.
    TExponential huge(2, 2, 150);
    huge.SetExponent(30);
    numeric.SetExponential(huge);
    EXPECT_TRUE(numeric.IsEmpty());
    EXPECT_EQ(TValiant(huge).ToInt(), NoValueInt);
}

TEST_F(Valiant, TimeAndDateCells)
{
    TValiant time(ecValiantType::time);
    time.SetInt(3600);
    // A time is kept as a fraction of a day, 3600 / 86400 = 1 / 24, but goes in and comes out of
    // the converters as seconds. GetReal is the one that shows the stored fraction.
    EXPECT_DOUBLE_EQ(time.GetReal(), 1.0 / 24.0);
    EXPECT_EQ(time.Format(), QStringLiteral("01:00:00"));
    EXPECT_EQ(time.ToInt(), 3600);
    EXPECT_DOUBLE_EQ(time.ToDouble(), 3600.0);
    ASSERT_TRUE(time.SetText(QStringLiteral("12:30:00")));
    EXPECT_NEAR(time.GetReal(), 0.520833333, 1e-9);
    time.Clear();
    // Clearing a time leaves 0 in the real, whereas a date without value holds NoValueDouble. Code
    // that reads GetReal or ToInt can't tell an empty time by the marker and has to ask IsEmpty.
    EXPECT_EQ(time.GetReal(), 0.0);
    EXPECT_TRUE(time.IsEmpty());
    EXPECT_EQ(time.Format(), QString());
    EXPECT_EQ(time.ToInt(), 0); // an empty time converts as 0

    TValiant date(ecValiantType::date);
    ASSERT_TRUE(date.SetText(QStringLiteral("2024/04/01")));
    EXPECT_EQ(date.Format(), QStringLiteral("2024/04/01"));
    EXPECT_EQ(date.ToInt(), 45383);
    // Unreadable texts leave the cell as it was and raise nothing.
    for (const char16_t* bad : {u"平成", u"2024/02/30", u"1e999", u"\xD800", u"２０２４/４/１"}) {
        // The texts are an era name, a day February doesn't have, a number beyond the range of a
        // double, an unpaired surrogate and full-width digits.
        EXPECT_FALSE(date.SetText(q(bad)));
        EXPECT_EQ(date.Format(), QStringLiteral("2024/04/01"));
    }
    // An empty text is not an unreadable one: it succeeds and clears the date.
    EXPECT_TRUE(date.SetText(QString()));
    EXPECT_TRUE(date.IsEmpty());
    date.SetDouble(45383.0);
    date.SetNoValue();
    EXPECT_EQ(date.GetReal(), NoValueDouble);
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_EQ(date.ToInt(), NoValueInt);
}

TEST_F(Valiant, ExponentCells)
{
    TValiant value(ecValiantType::exp, 2, 2);
    ASSERT_TRUE(value.SetText(QStringLiteral("1.5e3")));
    // Mantissa and exponent are stored apart: raw 150 with 2 decimals is 1.50, times 10 to the
    // power 3.
    EXPECT_EQ(value.GetRaw(), 150);
    EXPECT_EQ(value.GetExponent(), 3);
    EXPECT_EQ(value.Format(), QStringLiteral("1.50E+03"));
    EXPECT_EQ(value.ToDouble(), 1500.0);
    EXPECT_EQ(value.ToInt(), 1500);
    // 1500 with 1 decimal is raw 15000. The exponent is worked into the raw value here, as a
    // fixed-decimal value has none of its own.
    EXPECT_EQ(value.ToFixFloat(1).GetRawValue(), 15000);
    EXPECT_EQ(value.ToFixFloat(1).GetText(), QStringLiteral("1500.0"));
    EXPECT_EQ(value.ToExponential(3, 2).GetText(), QStringLiteral("1.500E+03"));
    EXPECT_FALSE(value.SetText(QStringLiteral("x")));
    EXPECT_TRUE(value.IsEmpty());

    TValiant fix(TFixFloat(2, 1234));
    // A fixed value keeps its digits as the mantissa with exponent 0, so it reads 12.34E+00 and
    // not 1.23E+01. A real is brought to one digit before the point, as the next check shows.
    EXPECT_EQ(fix.ToExponential(2, 2).GetText(), QStringLiteral("12.34E+00"));
    EXPECT_EQ(TValiant(0.00015).ToExponential(2, 2).GetText(), QStringLiteral("1.50E-04"));
    EXPECT_EQ(TValiant(int32_t{7}).ToExponential(1, 2).GetText(), QStringLiteral("7.0E+00"));
}

TEST_F(Valiant, EqualsAcrossKinds)
{
    const TValiant one(int32_t{1});
    EXPECT_TRUE(TValiant::Equals(one, TValiant(1.0)));
    // The sum is 0.30000000000000004 in binary. Two reals are compared without tolerance.
    EXPECT_FALSE(TValiant::Equals(TValiant(0.1 + 0.2), TValiant(0.3))); // same kind: exact
    EXPECT_TRUE(TValiant::Equals(TValiant(int32_t{3}), TValiant(QStringLiteral("3"))));
    EXPECT_TRUE(TValiant::Equals(TValiant(QStringLiteral(" 3.0 ")), TValiant(int32_t{3})));
    TValiant emptyNumeric(ecValiantType::numeric);
    TValiant emptyFloat(ecValiantType::float_);
    // Two empty values are equal only if they have the same kind. Compare is stricter and says
    // false as soon as there is nothing to compare, even for two empty numeric values.
    EXPECT_FALSE(TValiant::Equals(emptyNumeric, emptyFloat));
    EXPECT_TRUE(TValiant::Equals(emptyNumeric, TValiant(ecValiantType::numeric)));
    EXPECT_FALSE(TValiant::Compare(emptyNumeric, TValiant(ecValiantType::numeric)));
    EXPECT_TRUE(TValiant::Compare(one, TValiant(int32_t{1})));
    // A text that is no number is simply unequal: no exception.
    EXPECT_NO_THROW(EXPECT_FALSE(TValiant::Equals(TValiant(QStringLiteral("abc")), TValiant(int32_t{3}))));
    EXPECT_FALSE(TValiant::Equals(TValiant(QStringLiteral("1e999")), TValiant(1.0)));
    // Raw 10 with 1 decimal and raw 100 with 2 are both 1.0: the number counts, not the stored
    // integer.
    EXPECT_TRUE(TValiant::Equals(TValiant(TFixFloat(1, 10)), TValiant(TFixFloat(2, 100))));
    EXPECT_TRUE(TValiant::Equals(TValiant(TFixFloat(2, 150)), TValiant(1.5)));
    EXPECT_FALSE(TValiant::Equals(TValiant(), TValiant(1.0)));
    EXPECT_FALSE(TValiant::Equals(TValiant(), TValiant()));
    EXPECT_TRUE(TValiant::Equals(TValiant(QStringLiteral("a")), TValiant(QStringLiteral("a"))));
    EXPECT_FALSE(TValiant::Equals(TValiant(QStringLiteral("a")), TValiant(QStringLiteral("A"))));
}

TEST_F(Valiant, KindChangesAndCopies)
{
    TValiant value(int32_t{5});
    // Setting the kind the value already has keeps the content. A change to another kind empties
    // it, with no conversion of 5 to "5".
    value.SetType(ecValiantType::numeric);
    EXPECT_EQ(value.ToInt(), 5);
    value.SetType(ecValiantType::text);
    EXPECT_EQ(value.Format(), QString());
    EXPECT_TRUE(value.IsEmpty());
    value.SetText(QStringLiteral("abc"));
    value.SetType(ecValiantType::numeric);
    EXPECT_TRUE(value.IsEmpty());
    // A number outside the known kinds is accepted without an exception and leaves an empty value.
    value.SetType(99);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(value.Format(), QString());

    auto original = std::make_unique<TValiant>(QStringLiteral("土質"));
    TValiant copy(*original);
    TValiant assigned;
    assigned = *original;
    // The source is changed and then destroyed before the copies are read, so a copy that shared
    // the text with it would show here.
    original->SetText(QStringLiteral("changed"));
    original.reset();
    EXPECT_EQ(copy.Format(), QStringLiteral("土質"));
    EXPECT_EQ(assigned.Format(), QStringLiteral("土質"));
    EXPECT_TRUE(TValiant::Equals(copy, assigned));

    EXPECT_EQ(ValiantTypeName(4), QStringLiteral("float"));
    EXPECT_EQ(ValiantTypeName(11), QString());
    // Kinds run from 0 to 10, and the names must lead back to the same numbers. A new kind moves
    // both this bound and the check on 11 above.
    for (int32_t type = 0; type <= 10; ++type)
        EXPECT_EQ(ValiantTypeFromName(ValiantTypeName(type), -1), type);
    EXPECT_EQ(TValiant::FormatFixed(2.50), QStringLiteral("2.5"));
}

TEST_F(Valiant, DisplayTextsFollowTheSeparator)
{
    SetDecimalSeparator(u',');
    EXPECT_EQ(TValiant(2.5).Format(), QStringLiteral("2,5"));
    TValiant text(ecValiantType::text);
    text.SetDouble(1.5);
    EXPECT_EQ(text.Format(), QStringLiteral("1,50000000"));
    EXPECT_EQ(TValiant(TFixFloat(2, 150)).Format(), QStringLiteral("1.50")); // fixed texts are stored forms
}

// A delivered number keeps the digits its text gives, never fewer than the
// value's own decimals: beyond them, in an exponent form, in a real.
TEST_F(Valiant, DeliveredTextsKeepTheirDigits)
{
    // The number in kindAfter is part of the result: 3 is fix_float and 4 is float_. A real read
    // from text turns into a fixed-decimal value when that holds every digit, otherwise it stays
    // 4. In the row with 123456789.123, two decimals would need raw 12345678912, beyond 32 bits,
    // so one decimal is kept.
    const struct {
        ecValiantType kind;
        int decimals;
        const char16_t* text;
        bool read;
        int kindAfter;
        const char16_t* shown;
    } cases[] = {
        {ecValiantType::fix_float, 1, u"14.95", true, 3, u"14.95"},
        {ecValiantType::fix_float, 1, u"40.83", true, 3, u"40.83"},
        {ecValiantType::fix_float, 2, u"40.8", true, 3, u"40.80"},
        {ecValiantType::fix_float, 2, u"0.327", true, 3, u"0.327"},
        {ecValiantType::fix_float, 2, u"1.5E-3", true, 3, u"0.0015"},
        {ecValiantType::fix_float, 0, u"2.5e+2", true, 3, u"250"},
        {ecValiantType::fix_float, 1, u" -0.125 ", true, 3, u"-0.125"},
        // As many places as the raw value holds.
        {ecValiantType::fix_float, 1, u"123456789.123", true, 3, u"123456789.1"},
        {ecValiantType::fix_float, 1, u"x", false, 3, u""},
        {ecValiantType::fix_float, 1, u"", true, 3, u""},
        {ecValiantType::exp, 2, u"2482", true, 5, u"2.482E+03"},
        {ecValiantType::exp, 2, u"1.86E-4", true, 5, u"1.86E-04"},
        {ecValiantType::exp, 2, u"1.8E-4", true, 5, u"1.80E-04"},
        {ecValiantType::exp, 2, u"0.00012345", true, 5, u"1.2345E-04"},
        {ecValiantType::float_, 0, u"72.93", true, 3, u"72.93"},
        {ecValiantType::float_, 0, u"1.234E-2", true, 3, u"0.01234"},
        // A real no fixed-decimal value holds whole stays a real.
        {ecValiantType::float_, 0, u"1.5E-12", true, 4, u"1.5E-12"},
        {ecValiantType::numeric, 0, u"12", true, 1, u"12"},
        {ecValiantType::text, 0, u"12.50", true, 10, u"12.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(q(c.text).toStdString());
        // Only the exp kind takes a third argument, the 2 exponent digits that give E+03 and E-04.
        TValiant value = c.kind == ecValiantType::exp ? TValiant(c.kind, c.decimals, 2) : TValiant(c.kind, c.decimals);
        EXPECT_EQ(value.SetTextKeepingDigits(q(c.text)), c.read);
        EXPECT_EQ(value.GetType(), c.kindAfter);
        // A value that stayed a real is compared as a number with Qt's reading of the same text,
        // because its display form isn't the point of that row.
        if (c.kindAfter == 4)
            EXPECT_DOUBLE_EQ(value.ToDouble(), q(c.text).toDouble());
        else
            EXPECT_EQ(value.Format(), q(c.shown));
    }
}
