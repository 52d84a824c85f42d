// Texts typed into cells and read from delivered files reach every parser of
// the value types. None of them may crash, throw or produce a wrapped number:
// each gets its failure flag, its default or an empty value.

#include "values/Datetext.h"
#include "values/Numtext.h"
#include "values/Valiant.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quarn;

namespace {

QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

std::string show(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(BadInput, EveryParserRefusesTextsThatAreNoNumber)
{
    // The texts cover full-width digits, doubled or lone signs, names of non-finite numbers,
    // unpaired surrogates, hexadecimal, a thousands separator, an exponent without digits and
    // spaces inside a number.
    const char16_t* texts[] = {u"１２３", u"+-1",     u"--1",  u"+",     u"NaN",   u"nan", u"inf", u"-Infinity",
                               u"\xD800", u"x\xDC00", u"0x1F", u"1,000", u"１e５", u"e5",  u"ー",  u"\u3000１\u3000",
                               u"1 2",    u"- 1"};
    for (const char16_t* raw : texts) {
        const QString text = q(raw);
        // The second argument is the raw value, here a marker of 777. A refused text has to leave
        // it as it was.
        TFixFloat fix(2, 777);
        EXPECT_FALSE(fix.SetText(text)) << show(text);
        EXPECT_EQ(fix.GetRawValue(), 777);
        EXPECT_TRUE(TDepth(text).IsNoValue()) << show(text);
        TExponential exp(2, 2, 777);
        EXPECT_FALSE(exp.SetText(text)) << show(text);
        EXPECT_EQ(exp.GetRawValue(), 777);
        EXPECT_EQ(exp.GetExponent(), 0);
        EXPECT_EQ(TextToInt(text, 7), 7) << show(text);
        EXPECT_EQ(TextToFloat(text, -1.0), -1.0) << show(text);
        EXPECT_TRUE(TextToFixFloat(text, 2).IsNoValue()) << show(text);
        EXPECT_TRUE(TextToDepth(text).IsNoValue()) << show(text);
        EXPECT_TRUE(TextToExponential(text).IsNoValue()) << show(text);
        // A refused edit is undone in place: the text passed by reference is overwritten with the
        // previous one.
        QString edited = text;
        EXPECT_FALSE(ValidateNumberText(edited, QStringLiteral("prev"), 2, true)) << show(text);
        EXPECT_EQ(edited, QStringLiteral("prev"));
        double time = -1;
        EXPECT_FALSE(TextToTime(text, time)) << show(text);
        EXPECT_EQ(TextToDate(text), 0.0) << show(text);
        double dateTime = -1;
        EXPECT_FALSE(TextToDateTime(text, dateTime)) << show(text);
        // Each cell type from 1 to 9 gets the same text. Refusal shows as an empty cell that
        // formats to nothing, not as an exception.
        for (int32_t kind = 1; kind <= 9; ++kind) {
            TValiant cell;
            cell.SetType(kind);
            EXPECT_NO_THROW(cell.SetText(text));
            EXPECT_TRUE(cell.IsEmpty()) << kind << " " << show(text);
            EXPECT_EQ(cell.Format(), QString());
        }
        // A cell holding such text must not compare equal to a number, and its numeric conversions
        // give the no-value markers.
        EXPECT_FALSE(TValiant::Equals(TValiant(text), TValiant(int32_t{1}))) << show(text);
        EXPECT_EQ(TValiant(text).ToInt(), NoValueInt);
        EXPECT_EQ(TValiant(text).ToDouble(), NoValueDouble);
        EXPECT_TRUE(TValiant(text).ToFixFloat(2).IsNoValue());
    }
}

TEST(BadInput, HugeNumbersNeverWrap)
{
    const QString forty = QString(40, u'9');
    TInt integer(5);
    EXPECT_FALSE(integer.SetText(forty));
    // Unlike TFixFloat below, which keeps its old raw value, TInt loses the earlier 5 and becomes
    // empty.
    EXPECT_TRUE(integer.IsNoValue());
    TFixFloat fix(2, 5);
    EXPECT_FALSE(fix.SetText(forty));
    EXPECT_EQ(fix.GetRawValue(), 5);
    EXPECT_TRUE(TDepth(forty).IsNoValue());
    EXPECT_EQ(TextToInt(forty, 7), 7);
    // Forty nines fit no integer type but do fit a double, whose nearest value is that of 1e40.
    EXPECT_EQ(TextToFloat(forty, -1.0), 1e40);
    // The digits are cut, not rounded: rounding to three digits would give 1.00E+40.
    EXPECT_EQ(TextToExponential(forty).GetText(), QStringLiteral("9.99E+39"));
    TValiant numeric(ecValiantType::numeric);
    numeric.SetText(forty);
    EXPECT_TRUE(numeric.IsEmpty());
    // The same size is refused when it arrives as a double, so the range check does not depend on
    // the text path.
    numeric.SetDouble(TextToFloat(forty, 0.0));
    EXPECT_TRUE(numeric.IsEmpty());

    // "1e999" is a valid exponent form, but no double holds it.
    TExponential big(2, 2);
    ASSERT_TRUE(big.SetText(QStringLiteral("1e999")));
    EXPECT_EQ(big.GetText(), QStringLiteral("1.00E+999"));
    // The text form survives because the exponent is kept apart from the digits. Asking for a
    // double fails and gives the marker, and the conversions below fail with it.
    EXPECT_EQ(big.GetValue(), NoValueDouble);
    EXPECT_EQ(TValiant(big).ToInt(), NoValueInt);
    EXPECT_TRUE(TValiant(big).ToFixFloat(2).IsNoValue());
    EXPECT_EQ(TextToFloat(QStringLiteral("1e999"), -1.0), -1.0);
    EXPECT_TRUE(TextToFixFloat(QStringLiteral("1e999"), 2).IsNoValue());

    const QString endless = QString(100000, u'9');
    // With 100000 digits even a double overflows, so the default comes back where forty digits
    // still gave 1e40.
    EXPECT_EQ(TextToFloat(endless, -1.0), -1.0);
    EXPECT_TRUE(TextToFixFloat(endless, 2).IsNoValue());
    EXPECT_EQ(TextToDate(endless), 0.0);
    EXPECT_EQ(EraYearTextToYear(endless), -1);
    double date = 0;
    EXPECT_FALSE(ParseJapaneseDate(QStringLiteral("H") + endless, date));
}
