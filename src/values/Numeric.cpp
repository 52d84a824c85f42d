/*
 * Holds numbers as a signed 32-bit raw integer, with a power-of-ten scale for the decimal classes,
 * where one reserved raw value means empty. Text and doubles come in through SetText and SetValue,
 * are brought to raw units, and go out through GetText, Format and GetValue. Arithmetic between
 * values is done in 64 bits and narrowed by toRaw, which turns a result beyond 32 bits into empty.
 * Empty operands have to be tested before raw values are used, because the marker is otherwise
 * just a large negative number. TExponential keeps its mantissa in the inherited raw value and
 * adds an exponent beside it.
 */
#include "values/Numeric.h"

#include "platform/Quarnerror.h"
#include "platform/Textutil.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace quarn {

namespace {

constexpr std::array<int64_t, 17> kPow10 = {1LL,
                                            10LL,
                                            100LL,
                                            1000LL,
                                            10000LL,
                                            100000LL,
                                            1000000LL,
                                            10000000LL,
                                            100000000LL,
                                            1000000000LL,
                                            10000000000LL,
                                            100000000000LL,
                                            1000000000000LL,
                                            10000000000000LL,
                                            100000000000000LL,
                                            1000000000000000LL,
                                            10000000000000000LL};

// Callers keep n within 0 to 16. A 32-bit raw value times 10^8, the largest scale of a value, is
// about 2.1 x 10^17 and still fits 64 bits.
int64_t pow10(int n)
{
    return kPow10[static_cast<size_t>(n)];
}

// A raw value from a wider result: outside the 32-bit range it is empty, so
// nothing ever wraps; the marker itself also means empty.
int32_t toRaw(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return NoValueInt;
    return static_cast<int32_t>(value);
}

// The same from a rounded real, which may be anything.
int32_t toRaw(double rounded)
{
    // The range is tested while the number is still a double, because casting a double outside the
    // int32_t range is undefined. NaN needs isfinite, since both comparisons are false for it.
    if (!std::isfinite(rounded) || rounded < -2147483648.0 || rounded > 2147483647.0)
        return NoValueInt;
    return static_cast<int32_t>(rounded);
}

[[noreturn]] void throwDecimals(int decimals)
{
    // The upper limit 8 is written into the message text, so it has to change together with
    // MaxFixDecimals.
    throw EQuarnError(QStringLiteral("小数点以下の桁数が範囲外です(0～8): %1").arg(decimals));
}

void checkDecimals(int decimals)
{
    if (decimals < 0 || decimals > MaxFixDecimals)
        throwDecimals(decimals);
}

bool isDigit(QChar c)
{
    // Only ASCII digits count. QChar::isDigit also accepts other Unicode digits, for which
    // subtracting u'0' would give a wrong number.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

// ---------------------------------------------------------------------------
QString TBasicDataObject::GetText() const
{
    return QString();
}

bool TBasicDataObject::SetText(const QString&)
{
    return false;
}

bool TBasicNumeric::SetText(const QString& text)
{
    if (text.isEmpty()) {
        raw_ = NoValueInt;
        return true;
    }
    // The marker doubles as the fallback for a failed parse, so the result is read back from raw_
    // and the old value is lost on failure.
    raw_ = platform::toInt32Def(text, NoValueInt);
    return raw_ != NoValueInt;
}

// ---------------------------------------------------------------------------
QString TInt::GetText() const
{
    return IsNoValue() ? QString() : QString::number(raw_);
}

bool TInt::SetText(const QString& text)
{
    const QString t = platform::trimControl(text);
    if (t.isEmpty()) {
        raw_ = NoValueInt;
        return true;
    }
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        i = 1;
    }
    int64_t value = 0;
    int digits = 0;
    bool complete = true;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i])) {
            complete = false;
            break;
        }
        value = value * 10 + (t[i].unicode() - u'0');
        ++digits;
        // The limit is one above the largest int32_t so that "-2147483648" gets through;
        // "+2147483648" is refused by the signed test after the loop. Stopping here also keeps the
        // 64-bit accumulator from overflowing on long digit runs.
        if (value > 2147483648LL) {
            // More digits than 32 bits hold: empty, never a wrapped number.
            raw_ = NoValueInt;
            return false;
        }
    }
    if (digits == 0) {
        raw_ = NoValueInt;
        return false;
    }
    const int64_t signedValue = negative ? -value : value;
    if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<int32_t>::max()) {
        raw_ = NoValueInt;
        return false;
    }
    raw_ = static_cast<int32_t>(signedValue);
    return complete;
}

TInt TInt::Add(const TInt& value, int32_t n)
{
    // The namespace prefix is needed because the member IsNoValue() hides the free function of
    // that name.
    if (value.IsNoValue() || quarn::IsNoValue(n))
        return value;
    return TInt(toRaw(static_cast<int64_t>(value.raw_) + n), KindMaskInt);
}

// ---------------------------------------------------------------------------
void TFixFloat::throwDecimalsOutOfRange(int decimals)
{
    throwDecimals(decimals);
}

TFixFloat TFixFloat::FromInteger(int32_t integer, int decimals)
{
    checkDecimals(decimals);
    if (quarn::IsNoValue(integer))
        return TFixFloat(decimals, NoValueInt, KindMaskFixFloat);
    // With 5 decimals 21474 gives raw 2147400000, while 21475 gives 2147500000, which is above the
    // 32-bit limit and becomes empty.
    return TFixFloat(decimals, toRaw(static_cast<int64_t>(integer) * pow10(decimals)), KindMaskFixFloat);
}

int32_t TFixFloat::GetIntegerPart() const
{
    if (IsNoValue())
        return NoValueInt;
    return static_cast<int32_t>(raw_ / pow10(decimals_));
}

int32_t TFixFloat::GetFractionDigits() const
{
    if (IsNoValue())
        return 0;
    // Widened before the absolute value is taken, since -2147483648 has no positive counterpart in
    // 32 bits. The sign is dropped: raw -34 with 2 decimals gives 34 here and 0 from
    // GetIntegerPart, so a caller has to read the sign from raw_.
    return static_cast<int32_t>(std::llabs(static_cast<int64_t>(raw_)) % pow10(decimals_));
}

void TFixFloat::SetValue(double value)
{
    if (IsNoValueDouble(value) || !std::isfinite(value)) {
        raw_ = NoValueInt;
        return;
    }
    raw_ = toRaw(RoundScaled(value * static_cast<double>(pow10(decimals_)), 0));
}

double TFixFloat::GetValue() const
{
    if (IsNoValue())
        return NoValueDouble;
    const double f = static_cast<double>(GetFractionDigits()) / static_cast<double>(pow10(decimals_));
    const double integer = static_cast<double>(GetIntegerPart());
    // The sign comes from raw_ because an integer part of 0 carries none: raw -50 with 2 decimals
    // is 0 - 0.5 = -0.5.
    return raw_ < 0 ? integer - f : integer + f;
}

QString TFixFloat::Format(int count) const
{
    if (IsNoValue())
        return QString();
    const int64_t raw = raw_;
    const int64_t integerPart = raw / pow10(decimals_);
    const bool negative = raw < 0;
    QString s = QString::number(integerPart);
    // QString::number(0) writes no minus, so values between -1 and 0 get theirs here; it is taken
    // away again below if only zeros are shown.
    if (integerPart == 0 && negative)
        s.prepend(u'-');
    if (count <= 0)
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    int64_t f = std::llabs(raw) % pow10(decimals_);
    bool allZero = integerPart == 0;
    // Rounds on the fraction digits alone and carries by hand. Raw 1996 with 3 decimals and count
    // 2: f is 996, q is 99, the dropped digit is 6, so q becomes 100, which is pow10(2); q goes
    // back to 0 and the integer text becomes "2", giving "2.00".
    if (count < decimals_) {
        const int d = decimals_ - count;
        int64_t q = f / pow10(d);
        const int64_t dropped = (f % pow10(d)) / pow10(d - 1);
        if (dropped >= 5) {
            ++q;
            if (q == pow10(count)) {
                q = 0;
                s = QString::number(std::llabs(integerPart) + 1);
                if (negative)
                    s.prepend(u'-');
                // After a carry the integer part is no longer 0. Without this, -0.996 at two
                // decimals would lose its "-1" in the zero test below and show "0.00".
                allZero = false;
            }
        }
        // Scaled back to decimals_ digits so that the padding below restores leading zeros before
        // the text is cut to count.
        f = q * pow10(d);
    }
    // Padding keeps the zeros after the point: f = 5 with 3 decimals is "005". With no decimals
    // the text must start empty, or f = 0 would add a digit of its own.
    QString t = decimals_ == 0 ? QString() : QString::number(f).rightJustified(decimals_, u'0');
    if (count > decimals_) {
        count = std::min(count, 16);
        t.append(QString(16, u'0'));
    }
    const QString fraction = t.left(count);
    // A negative value that shows only zeros is written without its minus.
    if (allZero && negative && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == u'0'; }))
        s = QStringLiteral("0");
    return s + u'.' + fraction;
}

QString TFixFloat::GetText() const
{
    // What Format gives at the value's own decimals (nothing to round, no
    // zero fraction behind a minus), written in one piece instead of the
    // several texts Format joins: a save writes one per value.
    if (IsNoValue() || decimals_ > MaxFixDecimals)
        return Format(decimals_);
    char16_t digits[24];
    // Filled from the back, as digits come out lowest first: raw -1205 with 2 decimals writes 5,
    // 0, the point, 2, 1 and the minus, giving "-12.05". At most 10 digits, a point and a sign are
    // needed, so 24 places suffice.
    char16_t* const end = digits + std::size(digits);
    char16_t* at = end;
    const uint64_t magnitude = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(raw_)));
    const uint64_t unit = static_cast<uint64_t>(pow10(decimals_));
    uint64_t fraction = magnitude % unit;
    // Runs exactly decimals_ times, even once fraction is 0, so that zeros after the point are
    // written.
    for (int i = 0; i < decimals_; ++i) {
        *--at = static_cast<char16_t>(u'0' + fraction % 10);
        fraction /= 10;
    }
    if (decimals_ > 0)
        *--at = u'.';
    uint64_t integer = magnitude / unit;
    // The body runs at least once, so a value below 1 still gets its "0" before the point.
    do {
        *--at = static_cast<char16_t>(u'0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    if (raw_ < 0)
        *--at = u'-';
    return QString(reinterpret_cast<const QChar*>(at), end - at);
}

bool TFixFloat::SetText(const QString& text)
{
    // Taken apart as views: delivered files hold tens of thousands of these
    // numbers, and pieces copied out of each would cost more than the
    // conversion.
    QStringView t = platform::trimControlView(text);
    if (t.isEmpty()) {
        raw_ = NoValueInt;
        return true;
    }
    // The digit loop below subtracts u'0' without testing the characters, so it relies on this
    // check having refused other text.
    if (!IsDecimalText(t))
        return false;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    const auto pointAt = std::find(t.begin(), t.end(), QChar(u'.'));
    const qsizetype point = pointAt == t.end() ? -1 : pointAt - t.begin();
    int64_t integerPart = 0;
    // A text such as ".5" has nothing before the point; its integer part stays 0 and the
    // conversion is skipped.
    if (point != 0) {
        const auto converted = platform::toInt32(point < 0 ? t : t.left(point));
        if (!converted)
            return false; // a lone sign, or more digits than 32 bits hold
        integerPart = *converted;
    }
    int64_t fraction = 0;
    if (point >= 0 && decimals_ > 0) {
        // Missing decimals count as zeros.
        const QStringView after = t.mid(point + 1);
        for (int k = 0; k < decimals_; ++k)
            fraction = fraction * 10 + (k < after.size() ? after[k].unicode() - u'0' : 0);
        // Only the first dropped digit decides, and it acts on the magnitude: with 2 decimals
        // "1.2349" gives 1.23 and "-1.235" gives -1.24.
        if (after.size() > decimals_ && after[decimals_].unicode() >= u'5')
            ++fraction;
    }
    // A fraction rounded up to a full unit carries by plain addition: "0.999" with 2 decimals has
    // fraction 100, so the raw value is 100, or 1.00.
    const int64_t magnitude = integerPart * pow10(decimals_) + fraction;
    const int32_t raw = toRaw(negative ? -magnitude : magnitude);
    // A number beyond the raw range is refused rather than wrapped or
    // turned into the empty marker.
    if (raw == NoValueInt)
        return false;
    raw_ = raw;
    return true;
}

TFixFloat TFixFloat::Rescaled(int decimals) const
{
    checkDecimals(decimals);
    // The result keeps the kind word of the source and starts empty, so an empty source needs no
    // further work.
    TFixFloat result(decimals, NoValueInt, kind_);
    if (IsNoValue())
        return result;
    if (decimals == decimals_)
        result.raw_ = raw_;
    else if (decimals > decimals_)
        result.raw_ = toRaw(static_cast<int64_t>(raw_) * pow10(decimals - decimals_));
    else
        result.raw_ = static_cast<int32_t>(raw_ / pow10(decimals_ - decimals));
    return result;
}

void TFixFloat::assignRescaled(const TFixFloat& other)
{
    // Only the raw value is taken over; the target's kind and decimals stay. A source of 1.5 with
    // raw 15 becomes raw 150000 at five decimals.
    raw_ = other.Rescaled(decimals_).raw_;
}

namespace {

// -1, 0, 1 as |raw a| / 10^da compares with |raw b| / 10^db.
int compareMagnitudes(int64_t a, int da, int64_t b, int db)
{
    if (da == db)
        return a < b ? -1 : (a > b ? 1 : 0);
    if (da < db) {
        const int64_t c = pow10(db - da);
        const int64_t q = b / c;
        if (a != q)
            return a < q ? -1 : 1;
        return b % c != 0 ? -1 : 0;
    }
    // Swapping the sides makes da the smaller scale, so this recurses only once.
    return -compareMagnitudes(b, db, a, da);
}

} // namespace

bool TFixFloat::Less(const TFixFloat& a, const TFixFloat& b)
{
    // Empty values are settled before raw values are compared: -2147483648 is an ordinary value
    // below the marker and would otherwise sort ahead of empty.
    if (a.IsNoValue())
        return !b.IsNoValue();
    if (b.IsNoValue())
        return false;
    if (a.decimals_ == b.decimals_)
        return a.raw_ < b.raw_;
    const bool negativeA = a.raw_ < 0;
    const bool negativeB = b.raw_ < 0;
    if (negativeA != negativeB)
        return negativeA;
    const int c = compareMagnitudes(std::llabs(static_cast<int64_t>(a.raw_)), a.decimals_,
                                    std::llabs(static_cast<int64_t>(b.raw_)), b.decimals_);
    // For two negative values the larger magnitude is the smaller number: -1.25 against -1.2 gives
    // c = 1 and so true.
    return negativeA ? c > 0 : c < 0;
}

bool TFixFloat::Equal(const TFixFloat& a, const TFixFloat& b)
{
    if (a.IsNoValue() || b.IsNoValue())
        return a.IsNoValue() && b.IsNoValue();
    if (a.decimals_ == b.decimals_)
        return a.raw_ == b.raw_;
    // compareMagnitudes sees no signs, so without this test 1.5 and -1.50 would be equal.
    if ((a.raw_ < 0) != (b.raw_ < 0))
        return false;
    return compareMagnitudes(std::llabs(static_cast<int64_t>(a.raw_)), a.decimals_,
                             std::llabs(static_cast<int64_t>(b.raw_)), b.decimals_) == 0;
}

// ---------------------------------------------------------------------------
TMeter::TMeter(double value, uint32_t kind) : TFixFloat(5, NoValueInt, kind, true)
{
    SetValue(value);
}

TMeter TMeter::Length(const TDepth& top, const TDepth& bottom)
{
    if (top.IsNoValue() || bottom.IsNoValue())
        return TMeter(NoValueInt, KindMaskMeter);
    // toRaw returns int32_t, which selects the constructor taking raw units; a double would select
    // the one that scales by 10^5. A bottom smaller than the top gives a negative length, not an
    // empty one.
    return TMeter(toRaw(static_cast<int64_t>(bottom.GetRawValue()) - top.GetRawValue()), KindMaskMeter);
}

// ---------------------------------------------------------------------------
TDepth::TDepth(const QString& text) : TMeter(NoValueInt, KindMaskMeter)
{
    SetText(text);
}

QString TDepth::GetText() const
{
    if (IsNoValue())
        return QString();
    const int64_t raw = raw_;
    const int64_t integerPart = raw / pow10(decimals_);
    const int64_t f = std::llabs(raw) % pow10(decimals_);
    const int64_t two = decimals_ >= 2 ? f / pow10(decimals_ - 2) : f * pow10(2 - decimals_);
    QString s = QString::number(integerPart);
    // -0.015 m is "-0.01"; -0.001 m cuts to no digit and is "0.00", not "-0.00".
    if (integerPart == 0 && raw < 0 && two != 0)
        s.prepend(u'-');
    return s + u'.' + QString::number(two).rightJustified(2, u'0');
}

TDepth TDepth::Difference(const TDepth& a, const TDepth& b)
{
    if (a.IsNoValue() || b.IsNoValue())
        return a;
    return TDepth(toRaw(static_cast<int64_t>(a.raw_) - b.raw_));
}

TDepth TDepth::SubtractMeters(const TDepth& depth, double meters)
{
    if (depth.IsNoValue() || IsNoValueDouble(meters) || !std::isfinite(meters))
        return depth;
    // The metres are rounded to raw units first, so the subtraction itself is exact: 10 m less 2.5
    // is 1000000 - 250000 = 750000.
    const int32_t offset = toRaw(RoundScaled(meters * static_cast<double>(pow10(depth.decimals_)), 0));
    // An offset out of range comes back as the marker. Subtracted as a number from depth 0, it
    // would give 2147483640, a believable depth of about 21474.8 m.
    if (offset == NoValueInt)
        return TDepth();
    return TDepth(toRaw(static_cast<int64_t>(depth.raw_) - offset));
}

TDepth TDepth::Middle(const TDepth& a, const TDepth& b)
{
    // An empty operand gives an empty middle, as Difference and Length do,
    // instead of a depth near -10737 m.
    if (a.IsNoValue() || b.IsNoValue())
        return TDepth();
    // The sum needs 64 bits: two depths of 15000 m add up to 3000000000 raw units, though their
    // middle fits.
    return TDepth(toRaw((static_cast<int64_t>(a.raw_) + b.raw_) / 2));
}

TDepth TDepth::AddMeters(const TDepth& depth, int32_t offset)
{
    if (depth.IsNoValue() || quarn::IsNoValue(offset))
        return depth;
    return TDepth(toRaw(static_cast<int64_t>(depth.raw_) + offset));
}

// ---------------------------------------------------------------------------
TExponential::TExponential(int decimals, int32_t exponentDigits, int32_t raw)
    : TFixFloat(decimals, raw, KindMaskExponential), exponentDigits_(exponentDigits)
{
}

TExponential TExponential::FromInteger(int32_t integer, int decimals)
{
    // The decimals check and the range check both happen in the fixed-decimal version. 5 with 2
    // decimals gives raw 500 and reads "5.00E+00".
    const TFixFloat mantissa = TFixFloat::FromInteger(integer, decimals);
    return TExponential(decimals, 0, mantissa.GetRawValue());
}

QString TExponential::GetText() const
{
    if (IsNoValue())
        return QString();
    QString text = Format(decimals_);
    text.append(u'E');
    const int64_t e = exponent_;
    if (e >= 0)
        text.append(u'+');
    if (exponentDigits_ == -1) {
        text.append(QString::number(e));
    } else {
        // The sign is added after padding so that it does not count toward the two digits: -5
        // gives "-05", not "-5".
        QString digits = QString::number(std::llabs(e)).rightJustified(2, u'0');
        if (e < 0)
            digits.prepend(u'-');
        text.append(digits);
    }
    return text;
}

bool TExponential::SetText(const QString& text)
{
    const QString t = platform::trimControl(text).toUpper();
    QString mantissa = t;
    int64_t exponent = 0;
    const qsizetype mark = t.indexOf(u'E');
    if (mark >= 0) {
        const auto converted = platform::toInt32(t.mid(mark + 1));
        if (!converted)
            return false;
        exponent = *converted;
        mantissa = t.left(mark);
    }
    // Nothing is stored before the whole text has been accepted: a refused
    // text leaves mantissa and exponent as they were.
    if (!IsDecimalText(mantissa))
        return false;
    bool negative = false;
    if (mantissa[0] == u'-' || mantissa[0] == u'+') {
        negative = mantissa[0] == u'-';
        mantissa = mantissa.mid(1);
    }
    const qsizetype point = mantissa.indexOf(u'.');
    QString integerDigits = point < 0 ? mantissa : mantissa.left(point);
    const QString fractionDigits = point < 0 ? QString() : mantissa.mid(point + 1);
    if (integerDigits.isEmpty() && point < 0)
        return false; // a lone sign
    // Leading zeros are skipped before the point moves, so "0012" keeps its
    // value (1.2, exponent + 1) instead of becoming 0.01 x 10^3.
    while (integerDigits.size() > 1 && integerDigits[0] == u'0')
        integerDigits.remove(0, 1);
    if (integerDigits.size() > 1) {
        // Moving the point left raises the exponent by the same number of places: "123.45E2"
        // becomes 1.2345 with exponent 4, stored at 2 decimals as 1.23E+04. The exponent is still
        // 64-bit here, so the range test below sees the true sum.
        exponent += integerDigits.size() - 1;
        mantissa = integerDigits.left(1) + u'.' + integerDigits.mid(1) + fractionDigits;
    } else {
        mantissa = point < 0 ? integerDigits : integerDigits + u'.' + fractionDigits;
    }
    if (exponent > std::numeric_limits<int32_t>::max() || exponent < std::numeric_limits<int32_t>::min())
        return false;
    TFixFloat parsed(decimals_, NoValueInt, KindMaskFixFloat);
    if (!parsed.SetText(mantissa) || parsed.IsNoValue())
        return false;
    // The parsed mantissa has no sign and is at most 10 after rounding, or raw 1000000000 at 8
    // decimals, so negating it can neither overflow nor hit the marker.
    raw_ = negative ? -parsed.GetRawValue() : parsed.GetRawValue();
    exponent_ = static_cast<int32_t>(exponent);
    return true;
}

void TExponential::SetValue(double value)
{
    if (IsNoValueDouble(value) || !std::isfinite(value)) {
        raw_ = NoValueInt;
        exponent_ = 0;
        return;
    }
    // Rounding happens twice, first to the eight decimals of the pattern and then to decimals_ in
    // SetText, which also sets the exponent.
    SetText(FormatFloatDot(QStringLiteral("0.00000000E+00000000"), value));
}

// Neither this nor SetValue is virtual. Through a TFixFloat reference the base versions run, and
// those work on the mantissa alone and ignore the exponent.
double TExponential::GetValue() const
{
    if (IsNoValue())
        return NoValueDouble;
    return TextToFloat(GetText(), NoValueDouble);
}

void TExponential::Assign(const TExponential& other)
{
    if (&other == this)
        return;
    TFixFloat::Assign(other);
    exponent_ = other.exponent_;
}

void TExponential::SetWithExponent(const TFixFloat& mantissa, int32_t exponent)
{
    // The target also takes the decimals of the mantissa, so one with 3 decimals makes later texts
    // show three.
    TFixFloat::Assign(mantissa);
    exponent_ = exponent;
}

bool TExponential::Equals(const TExponential& a, const TExponential& b)
{
    // Stored forms are compared, not numeric values: 1.2 with raw 12 and 1.20 with raw 120 differ
    // even at equal exponents.
    if (a.raw_ != b.raw_)
        return false;
    // The exponent means nothing for zero or empty, so 0E+05 equals 0E+00.
    if (a.raw_ == 0 || a.IsNoValue())
        return true;
    return a.exponent_ == b.exponent_;
}

} // namespace quarn
