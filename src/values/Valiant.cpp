/*
 * Holds one typed value as a kind code plus a few shared fields, and most methods switch on that
 * code to pick the field that counts: integer_ for the integer kinds, fix_float and exp, real_ for
 * float, date and time, text_ for text. Setters convert into the current kind and turn missing
 * input into SetNoValue; readers convert out again, using temporaries from fixValue and expValue.
 * Times are stored as a fraction of a day but pass through the numeric setters and readers as
 * seconds. Fields the current kind does not use can hold leftovers, so check the kind before
 * reading one.
 */
#include "values/Valiant.h"

#include "platform/Textutil.h"
#include "values/Datetext.h"
#include "values/Numformat.h"
#include "values/Numplaces.h"
#include "values/Numtext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quarn {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The codes match ecValiantType one for one and also index the name table, so a new kind has to be
// added in all three places.
enum Kind : int32_t {
    kUnknown = 0,
    kNumeric = 1,
    kPositive = 2,
    kFixFloat = 3,
    kFloat = 4,
    kExp = 5,
    kDate = 6,
    kTime = 7,
    kCurrency = 8,
    kPercent = 9,
    kText = 10,
};

uint16_t clampDecimals(int decimals)
{
    return static_cast<uint16_t>(std::clamp(decimals, 0, MaxFixDecimals));
}

int16_t clampDigits(int digits)
{
    return static_cast<int16_t>(std::clamp(digits, -32768, 32767));
}

// A real as a 32-bit integer: no value for the no-value real, NaN and
// anything outside the range, so nothing wraps.
int32_t realToInt(double rounded)
{
    if (IsNoValueDouble(rounded) || !std::isfinite(rounded) || rounded < -2147483648.0 || rounded > 2147483647.0)
        return NoValueInt;
    return static_cast<int32_t>(rounded);
}

// Guards the arithmetic on reals: the no-value real is an ordinary number to the processor, and
// scaling it would turn it into a value that no longer reads as empty.
bool usableReal(double x)
{
    return !IsNoValueDouble(x) && std::isfinite(x);
}

} // namespace

namespace {

// Every stored value writes and reads its type name: literals, so that
// neither builds a string per value.
const QString* typeNames()
{
    // The position in this array is the kind code. Being a local static, it is built once, on the
    // first call.
    static const QString names[] = {
        QStringLiteral("unknown"),   QStringLiteral("numeric"), QStringLiteral("positive_numeric"),
        QStringLiteral("fix_float"), QStringLiteral("float"),   QStringLiteral("exp"),
        QStringLiteral("date"),      QStringLiteral("time"),    QStringLiteral("currency"),
        QStringLiteral("percent"),   QStringLiteral("text")};
    return names;
}

// Indexes without a range check; the caller has to make sure the code lies within 0 to 10.
const QString& typeNameOf(int32_t type)
{
    return typeNames()[type];
}

} // namespace

QString ValiantTypeName(int32_t type)
{
    if (type < 0 || type > 10)
        return QString();
    return typeNameOf(type);
}

int32_t ValiantTypeFromName(const QString& name, int32_t defaultValue)
{
    // Asked for every value of a loaded row: the table is fetched once.
    const QString* names = typeNames();
    // The upper bound is the code of the last kind, as in ValiantTypeName. The comparison is
    // case-sensitive, so "Float" gives the default.
    for (int32_t type = 0; type <= 10; ++type) {
        if (names[type] == name)
            return type;
    }
    return defaultValue;
}

// ---------------------------------------------------------------------------
TValiant::TValiant() = default;

TValiant::TValiant(ecValiantType type, int decimals) : type_(static_cast<int32_t>(type))
{
    // Other kinds ignore the argument here and keep 0 decimals. Clear has to follow, since a
    // zeroed integer_ would read as the number 0 and not as empty.
    if (type_ == kFixFloat)
        decimals_ = clampDecimals(decimals);
    Clear();
}

TValiant::TValiant(ecValiantType type, int decimals, int exponentDigits) : type_(static_cast<int32_t>(type))
{
    if (type_ == kFixFloat || type_ == kExp)
        decimals_ = clampDecimals(decimals);
    if (type_ == kExp) {
        exponent_ = 0;
        exponentDigits_ = clampDigits(exponentDigits);
    }
    Clear();
}

TValiant::TValiant(int32_t value) : integer_(value), type_(kNumeric) {}

TValiant::TValiant(double value) : type_(kFloat), real_(value) {}

TValiant::TValiant(const TFixFloat& value)
    : integer_(value.GetRawValue()), decimals_(value.GetDecimals()), type_(kFixFloat)
{
}

TValiant::TValiant(const TExponential& value) : type_(kExp)
{
    takeExponential(value);
}

TValiant::TValiant(const QString& text) : type_(kText), text_(text) {}

TValiant::~TValiant() = default;

bool TValiant::isIntegerKind() const
{
    return type_ == kNumeric || type_ == kPositive || type_ == kCurrency || type_ == kPercent;
}

TFixFloat TValiant::fixValue() const
{
    // The cap is needed because decimals_ may be copied straight from a number value without
    // passing clampDecimals.
    return TFixFloat(std::min<int>(decimals_, MaxFixDecimals), integer_, KindMaskFixFloat);
}

// Rebuilds the number from its parts. The exponent is no constructor argument, so it has to be set
// separately or it would be lost.
TExponential TValiant::expValue() const
{
    TExponential value(std::min<int>(decimals_, MaxFixDecimals), exponentDigits_, integer_);
    value.SetExponent(exponent_);
    return value;
}

// Takes over all four parts together; the raw mantissa means nothing without the decimals and
// exponent it belongs to.
void TValiant::takeExponential(const TExponential& value)
{
    integer_ = value.GetRawValue();
    exponent_ = value.GetExponent();
    decimals_ = value.GetDecimals();
    exponentDigits_ = clampDigits(value.GetExponentDigits());
}

void TValiant::SetType(int32_t type)
{
    if (type == type_)
        return;
    // The kind changes first because Clear picks the field to empty by type_. Decimals and
    // exponent digits survive the change: a fix_float with 3 decimals turned into an exp still has
    // 3.
    type_ = type;
    Clear();
}

void TValiant::Clear()
{
    // Touches only the field of the current kind and leaves decimals_, exponent_ and
    // exponentDigits_ alone, so an emptied value keeps its format.
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
    case kFixFloat:
    case kExp:
        integer_ = NoValueInt;
        break;
    case kFloat:
        real_ = NoValueDouble;
        break;
    case kDate:
    case kTime:
        // Date and time have two empty forms: 0.0 from here and the no-value real from SetNoValue.
        // IsEmpty accepts both.
        real_ = 0.0;
        break;
    case kText:
        text_.clear();
        break;
    default:
        break;
    }
}

void TValiant::SetNoValue()
{
    switch (type_) {
    case kDate:
    case kTime:
        real_ = NoValueDouble;
        break;
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
    case kFixFloat:
    case kExp:
    case kFloat:
    case kText:
        Clear();
        break;
    default:
        // For an unknown kind this only marks the raw integer; IsEmpty is true for it either way.
        integer_ = NoValueInt;
        break;
    }
}

bool TValiant::IsEmpty() const
{
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
    case kFixFloat:
    case kExp:
        return IsNoValue(integer_);
    case kFloat:
        return IsNoValueDouble(real_);
    case kDate:
    case kTime:
        // Because 0.0 counts as empty, a time set to 0 seconds is empty too and formats as the
        // empty text.
        return real_ == 0.0 || IsNoValueDouble(real_);
    case kText:
        return text_.isEmpty();
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------
void TValiant::SetInt(int32_t value)
{
    // Tested before the switch, so that the no-value integer is not scaled or divided like a
    // number.
    if (IsNoValue(value)) {
        SetNoValue();
        return;
    }
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        integer_ = value;
        break;
    case kFixFloat:
        integer_ = TFixFloat::FromInteger(value, decimals_).GetRawValue();
        break;
    case kFloat:
    case kDate:
        real_ = value;
        break;
    case kTime:
        real_ = value / kSecondsPerDay;
        break;
    case kExp:
        // The integer becomes the mantissa as it stands, with exponent 0, and is not brought to
        // one digit before the point.
        integer_ = TFixFloat::FromInteger(value, decimals_).GetRawValue();
        exponent_ = 0;
        exponentDigits_ = 0;
        break;
    case kText:
        text_ = IntToDisplayText(value);
        break;
    default:
        break;
    }
}

void TValiant::SetDouble(double value)
{
    // NaN and infinities end up as the empty value here, not just the no-value real.
    if (!usableReal(value)) {
        SetNoValue();
        return;
    }
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        // Rounds, whereas ToInt on a float truncates. A result outside the 32-bit range empties
        // the value.
        integer_ = realToInt(RoundScaled(value, 0));
        break;
    case kFixFloat: {
        TFixFloat fix(decimals_);
        fix.SetValue(value);
        integer_ = fix.GetRawValue();
        break;
    }
    case kFloat:
    case kDate:
        real_ = value;
        break;
    case kTime:
        real_ = value / kSecondsPerDay;
        break;
    case kExp: {
        // TExponential works out mantissa and exponent, so both are read back from it; storing
        // just one would change the number.
        TExponential exp(decimals_, -1);
        exp.SetValue(value);
        integer_ = exp.GetRawValue();
        exponent_ = exp.GetExponent();
        exponentDigits_ = -1;
        break;
    }
    case kText:
        text_ = FormatFloat(QStringLiteral("0.00000000"), value);
        break;
    default:
        break;
    }
}

void TValiant::SetFixFloat(const TFixFloat& value)
{
    if (value.IsNoValue()) {
        SetNoValue();
        return;
    }
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        // Takes the integer part of the fixed value, unlike SetDouble, which rounds.
        integer_ = value.GetIntegerPart();
        break;
    case kFixFloat:
        integer_ = value.Rescaled(decimals_).GetRawValue();
        break;
    case kFloat:
    case kDate:
        real_ = value.GetValue();
        break;
    case kTime:
        real_ = value.GetValue() / kSecondsPerDay;
        break;
    case kExp:
        // The fixed value is used as mantissa at this value's own decimals. The exponent must be
        // reset, or one left from an earlier value would scale the new number.
        integer_ = value.Rescaled(decimals_).GetRawValue();
        exponent_ = 0;
        break;
    case kText:
        text_ = value.GetText();
        break;
    default:
        break;
    }
}

void TValiant::SetExponential(const TExponential& value)
{
    if (value.IsNoValue()) {
        SetNoValue();
        return;
    }
    const double real = value.GetValue();
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        // The check comes before the rounding, so a result that is not finite gives the empty
        // value.
        integer_ = usableReal(real) ? realToInt(RoundScaled(real, 0)) : NoValueInt;
        break;
    case kFixFloat: {
        TFixFloat fix(decimals_);
        fix.SetValue(real);
        integer_ = fix.GetRawValue();
        break;
    }
    case kFloat:
    case kDate:
        real_ = real;
        break;
    case kTime:
        real_ = usableReal(real) ? real / kSecondsPerDay : NoValueDouble;
        break;
    case kExp:
        takeExponential(value);
        // Same kind: the source's decimals and exponent digits replace this value's own, where the
        // other cases convert to the format already held.
        break;
    case kText:
        text_ = value.GetText();
        break;
    default:
        break;
    }
}

bool TValiant::SetTextKeepingDigits(const QString& text, int leastDecimals)
{
    const QString plain = PlainDecimalText(text);
    // No plain decimal form means there are no digits to keep, so the ordinary reading decides,
    // including what is returned.
    if (plain.isEmpty())
        return SetText(text);
    switch (type_) {
    case kFixFloat:
    case kFloat: {
        // leastDecimals counts only for a float; a fix_float always uses its own decimals as the
        // lower bound.
        const int own = std::clamp(type_ == kFixFloat ? static_cast<int>(decimals_) : leastDecimals, 0,
                                   static_cast<int>(MaxFixDecimals));
        const int places = DecimalPlacesOfText(plain);
        // A real that a fixed-decimal value cannot hold whole stays a real.
        const int least = type_ == kFixFloat ? own : std::max(places, own);
        // Tries the most places first and gives some up only for a fix_float. With 2 decimals of
        // its own and the text 1.2345 it tries 4, 3, then 2. A float has least equal to the wanted
        // places, so it gets a single try, and none when more than MaxFixDecimals are wanted.
        for (int decimals = std::min<int>(std::max(places, own), MaxFixDecimals); decimals >= least; --decimals) {
            TFixFloat fix(decimals);
            // On success the whole value is replaced, which is how a float turns into a fix_float
            // here.
            if (fix.SetText(plain) && !fix.IsNoValue()) {
                *this = TValiant(fix);
                return true;
            }
        }
        // A number too long for the value's own places: as SetText does,
        // with the exponent written out.
        return SetText(type_ == kFixFloat ? plain : text);
    }
    case kExp: {
        // The lower bound is capped as well, because std::clamp is undefined when the lower bound
        // exceeds the upper.
        const int places = std::clamp(MantissaPlacesOfText(text), std::min<int>(decimals_, MaxFixDecimals),
                                      static_cast<int>(MaxFixDecimals));
        // The mantissa brought to one digit before the point first: 0.000186
        // is 1.86E-04.
        const TExponential exp = TextToExponential(text, places, exponentDigits_);
        // The member fields are still unchanged at this point, so falling back to SetText starts
        // from the original decimals and digits.
        if (exp.IsNoValue())
            return SetText(text);
        takeExponential(exp);
        return true;
    }
    default:
        return SetText(text);
    }
}

bool TValiant::SetText(const QString& text)
{
    // A blank text and an unreadable one both give the no-value result in the numeric kinds; this
    // flag tells them apart, so that emptying a cell counts as success.
    const bool blank = platform::trimControl(text).isEmpty();
    switch (type_) {
    case kNumeric:
    case kCurrency:
    case kPercent:
    case kPositive:
        // The sign mode is the only place where positive_numeric differs from the other integer
        // kinds; SetInt and SetDouble store a negative number in it.
        integer_ = TextToInt(text, NoValueInt, type_ == kPositive ? SignModeNonNegative : SignModeAny);
        return blank || !IsNoValue(integer_);
    case kFixFloat: {
        // A number that is not 0 keeps the places that show it rather than
        // reading as 0 through the value's decimals.
        TFixFloat fix(DecimalsKeepingNonZero(text, std::min<int>(decimals_, MaxFixDecimals)));
        const bool ok = fix.SetText(text);
        integer_ = fix.GetRawValue();
        // The decimals may have grown above and must be stored with the raw value: raw 1234 is
        // 12.34 with 2 decimals but 1.234 with 3.
        decimals_ = fix.GetDecimals();
        return ok;
    }
    case kFloat:
        real_ = TextToFloat(text, NoValueDouble);
        return blank || !IsNoValueDouble(real_);
    case kExp: {
        TExponential exp(std::min<int>(decimals_, MaxFixDecimals), exponentDigits_);
        const bool ok = exp.SetText(text);
        takeExponential(exp);
        return ok || blank;
    }
    case kDate:
    case kTime: {
        // Clearing the cell clears the value; a text that is no date or time
        // leaves the cell as it was.
        if (blank) {
            Clear();
            return true;
        }
        // Parsed into a local, so that a failed reading cannot overwrite real_.
        double value = 0.0;
        if (!TextToDateTime(text, value))
            return false;
        real_ = value;
        return true;
    }
    case kText:
        text_ = text;
        return true;
    default:
        return false;
    }
}

void TValiant::SetFixed(int32_t raw, int decimals)
{
    // Sets the kind directly, without SetType, since the value is overwritten right after. The raw
    // integer is not scaled: 1234 with 2 decimals means 12.34. Passing NoValueInt gives an empty
    // fix_float.
    type_ = kFixFloat;
    decimals_ = clampDecimals(decimals);
    integer_ = raw;
}

// ---------------------------------------------------------------------------
int32_t TValiant::ToInt() const
{
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        return integer_;
    case kFixFloat:
        return fixValue().GetIntegerPart();
    case kFloat:
    case kDate:
        // Truncates toward zero: 2.7 gives 2 and -2.7 gives -2. A date loses its time of day, and
        // 3000000000.0 gives NoValueInt.
        return usableReal(real_) ? realToInt(std::trunc(real_)) : NoValueInt;
    case kTime:
        return usableReal(real_) ? realToInt(std::trunc(real_ * kSecondsPerDay)) : NoValueInt;
    case kExp: {
        const double real = expValue().GetValue();
        return usableReal(real) ? realToInt(std::trunc(real)) : NoValueInt;
    }
    case kText:
        return platform::toInt32Def(platform::trimControl(text_), NoValueInt);
    default:
        return NoValueInt;
    }
}

double TValiant::ToDouble() const
{
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        // The two no-value markers differ, so the integer one has to be translated; a plain cast
        // would make it a large ordinary number.
        return IsNoValue(integer_) ? NoValueDouble : static_cast<double>(integer_);
    case kFixFloat:
        return fixValue().GetValue();
    case kFloat:
    case kDate:
        // Handed out as stored: a date emptied by Clear gives 0.0, one emptied by SetNoValue the
        // no-value real.
        return real_;
    case kTime:
        return usableReal(real_) ? real_ * kSecondsPerDay : NoValueDouble;
    case kExp:
        return expValue().GetValue();
    case kText:
        return TextToFloatDef(text_, NoValueDouble);
    default:
        return NoValueDouble;
    }
}

TFixFloat TValiant::ToFixFloat(int decimals) const
{
    // Starts out empty, so an unknown kind falls through the switch and returns no value.
    TFixFloat result(decimals, NoValueInt, KindMaskFixFloat);
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        return TFixFloat::FromInteger(integer_, decimals);
    case kFixFloat:
        return fixValue().Rescaled(decimals);
    case kFloat:
    case kDate:
        result.SetValue(real_);
        break;
    case kTime:
        result.SetValue(usableReal(real_) ? real_ * kSecondsPerDay : NoValueDouble);
        break;
    case kExp:
        result.SetValue(expValue().GetValue());
        break;
    case kText:
        result.SetText(text_);
        break;
    default:
        break;
    }
    return result;
}

TDepth TValiant::ToDepth() const
{
    // With 5 decimals the raw integer already has the scale of a depth and needs no conversion.
    if (type_ == kFixFloat && decimals_ == 5)
        return TDepth(integer_);
    return TDepth(ToFixFloat(5).GetRawValue());
}

TExponential TValiant::ToExponential(int decimals, int exponentDigits) const
{
    TExponential result(decimals, exponentDigits, NoValueInt);
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        result.SetRawValue(TFixFloat::FromInteger(integer_, decimals).GetRawValue());
        break;
    case kFixFloat:
        result.SetRawValue(fixValue().Rescaled(decimals).GetRawValue());
        break;
    case kFloat:
    case kDate:
        result.SetValue(real_);
        break;
    case kTime:
        result.SetValue(usableReal(real_) ? real_ * kSecondsPerDay : NoValueDouble);
        break;
    case kExp:
        // Only the mantissa is rescaled, by reading integer_ as a fixed value; the exponent is
        // carried over unchanged, so the digits are not shifted.
        result.SetRawValue(fixValue().Rescaled(decimals).GetRawValue());
        result.SetExponent(IsNoValue(integer_) ? 0 : exponent_);
        break;
    case kText:
        result.SetText(text_);
        break;
    default:
        break;
    }
    return result;
}

QString TValiant::Format() const
{
    // Filters out every empty form, so the cases below can format without looking for no-value
    // markers.
    if (IsEmpty())
        return QString();
    switch (type_) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        return IntToDisplayText(integer_);
    case kFixFloat:
        return fixValue().GetText();
    case kFloat:
        return FormatFloatDecimals(real_, -1, false);
    case kExp:
        return expValue().GetText();
    case kDate:
        return FormatDateTime(QStringLiteral("yyyy/mm/dd"), real_);
    case kTime:
        return FormatDateTime(QStringLiteral("hh:nn:ss"), real_);
    case kText:
        return text_;
    default:
        return QString();
    }
}

namespace {

// The real a value stands for in a comparison between kinds; nullopt for a
// side that cannot take part (unknown, or a text that is no number).
std::optional<double> comparisonReal(const TValiant& v)
{
    switch (v.GetType()) {
    case kNumeric:
    case kPositive:
    case kCurrency:
    case kPercent:
        return IsNoValue(v.GetRaw()) ? NoValueDouble : static_cast<double>(v.GetRaw());
    case kFixFloat:
    case kExp:
        return v.ToDouble();
    case kFloat:
    case kDate:
    case kTime:
        return v.GetReal();
    case kText:
        return platform::toDouble(platform::trimControl(v.GetTextValue()));
    default:
        return std::nullopt;
    }
}

} // namespace

bool TValiant::Equals(const TValiant& a, const TValiant& b)
{
    // Within one kind the stored markers are compared too, so two empty numeric values are equal.
    // A date emptied by Clear and one emptied by SetNoValue differ, as 0.0 is not the no-value
    // real.
    if (a.type_ == b.type_) {
        switch (a.type_) {
        case kNumeric:
        case kPositive:
        case kCurrency:
        case kPercent:
            return a.integer_ == b.integer_;
        case kFixFloat:
            return TFixFloat::Equal(a.fixValue(), b.fixValue());
        case kExp:
            return TExponential::Equals(a.expValue(), b.expValue());
        case kFloat:
        case kDate:
        case kTime:
            return a.real_ == b.real_;
        case kText:
            return a.text_ == b.text_;
        default:
            return false;
        }
    }
    // A text that is no number simply differs from a number.
    const std::optional<double> x = comparisonReal(a);
    const std::optional<double> y = comparisonReal(b);
    // Between kinds a missing value equals nothing, so an empty numeric and an empty float are
    // unequal.
    if (!x || !y || IsNoValueDouble(*x) || IsNoValueDouble(*y))
        return false;
    return std::fabs(*x - *y) < DoubleEpsilon();
}

bool TValiant::Compare(const TValiant& a, const TValiant& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    return Equals(a, b);
}

QString TValiant::FormatFixed(double value)
{
    return FormatFloatTrimmed(value);
}

} // namespace quarn
