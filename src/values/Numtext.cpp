/*
 * Turns texts into integers, reals, times, dates and number values, and rewrites number texts in
 * plain or normalised form. IsDecimalText is the base of the functions that count or trim decimal
 * places, and splitNumberText adds the exponent on top of it for PlainDecimalText and
 * MantissaPlacesOfText. TextToFloat and NormalizeExponentText scan characters themselves, the
 * first before handing the text to the platform conversion, the second before TextToExponential
 * fills its value. The fixed-decimal and depth conversions leave the parsing to the value classes
 * and then apply the sign rule. Nothing here keeps state between calls.
 */
#include "values/Numtext.h"

#include "platform/Textutil.h"
#include "values/Datetext.h"
#include "values/Numplaces.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quarn {

namespace {

// Compares with the ASCII range because QChar::isDigit also accepts digits of other scripts, such
// as full-width ones.
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isSign(QChar c)
{
    return c == u'+' || c == u'-';
}

// The exponent of a normalised text is written with at least two digits.
QString twoDigitExponent(int64_t exponent)
{
    // The 64-bit parameter keeps the negation valid even for the smallest 32-bit exponent, which
    // NormalizeExponentText lets through.
    QString digits = QString::number(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 2)
        digits.prepend(u'0');
    return (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + digits;
}

} // namespace

bool IsIntegerText(const QString& text)
{
    const QString t = platform::trimControl(text);
    if (t.isEmpty())
        return false;
    if (!isSign(t[0]) && !isDigit(t[0]))
        return false;
    // Starting at the second character confines a sign to the first place: "-12" passes, "1-2"
    // does not.
    for (qsizetype i = 1; i < t.size(); ++i)
        if (!isDigit(t[i]))
            return false;
    return true;
}

bool IsDecimalText(QStringView text)
{
    const QStringView t = platform::trimControlView(text);
    if (t.isEmpty())
        return false;
    // A leading point already uses up the one point allowed, so ".5" passes and ".5.1" is refused;
    // "+.5" passes because its point is met in the loop.
    bool point = t[0] == u'.';
    if (!point && !isSign(t[0]) && !isDigit(t[0]))
        return false;
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t[i] == u'.') {
            if (point)
                return false;
            point = true;
        } else if (!isDigit(t[i])) {
            return false;
        }
    }
    return true;
}

int DecimalPlacesOfText(QStringView text)
{
    if (!IsDecimalText(text))
        return -1;
    const QStringView t = platform::trimControlView(text);
    const qsizetype point = t.indexOf(u'.');
    // Zeros at the end count as places: "1.250" has its point at index 1 of 5 characters and gives
    // 3.
    return point < 0 ? 0 : static_cast<int>(t.size() - point - 1);
}

int DecimalsKeepingNonZero(QStringView text, int decimals)
{
    // Every fixed-decimal value of a project passes here at its open: a text
    // with no more characters after its point than the decimals (blanks
    // included) needs no closer look.
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0 || text.size() - dot - 1 <= decimals)
        return decimals;
    const int places = DecimalPlacesOfText(text);
    // Reached when blanks made the text look longer than it is, as in "0.1  " with 1 decimal; the
    // -1 of a text that is no number also leaves through here for decimals of 0 or more.
    if (places <= decimals)
        return decimals;
    const QStringView t = platform::trimControlView(text);
    const qsizetype point = t.indexOf(u'.');
    // Digits up to and including the last kept place: a nonzero digit
    // among them keeps the number off 0 (rounding up only adds to it).
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Signs, the point and zeros are passed over, so the tests below see just the first
        // nonzero digit, and each of their outcomes returns.
        if (!isDigit(t[i]) || t[i] == u'0')
            continue;
        // Before the point the digit is part of the whole number; after it, i - point is its
        // decimal place, counted from 1.
        if (i < point || i - point <= decimals)
            return decimals;
        // The first nonzero digit lies beyond the kept places; rounding
        // keeps it only when it is 5 or more right after them.
        if (i - point == decimals + 1 && t[i].unicode() >= u'5')
            return decimals;
        // With 2 decimals, "0.0004" has its first nonzero digit at place 4 and gives 4, "0.004"
        // gives 3, while "0.005" has already returned 2 because it rounds to 0.01.
        return std::min(places, static_cast<int>(MaxFixDecimals));
    }
    // The number is 0 at any number of places, so the requested decimals stand.
    return decimals;
}

namespace {

// The mantissa and the exponent of a number text, trimmed: false for a text
// that is no number ("1e3" and "-.5E-02" are numbers).
bool splitNumberText(QStringView text, QStringView& mantissa, int& exponent)
{
    // The mantissa handed back is a view into the caller's text and is valid only as long as that
    // text. After a false result neither output may be used.
    const QStringView t = platform::trimControlView(text);
    // A text holding both letters fails either way: the second one ends up in the mantissa or
    // among the exponent digits, and both checks refuse it.
    qsizetype mark = t.indexOf(u'E');
    if (mark < 0)
        mark = t.indexOf(u'e');
    mantissa = mark < 0 ? t : t.left(mark);
    exponent = 0;
    if (!IsDecimalText(mantissa))
        return false;
    // IsDecimalText lets a lone sign or point through, so at least one digit is asked for here.
    bool digit = false;
    for (QChar c : mantissa)
        digit = digit || isDigit(c);
    if (!digit)
        return false;
    if (mark < 0)
        return true;
    QStringView e = t.mid(mark + 1);
    bool negative = false;
    if (!e.isEmpty() && isSign(e[0])) {
        negative = e[0] == u'-';
        e = e.mid(1);
    }
    // Four digits at most keep the sum below within 9999, far from an int overflow; leading zeros
    // count towards the four.
    if (e.isEmpty() || e.size() > 4)
        return false;
    for (QChar c : e) {
        if (!isDigit(c))
            return false;
        exponent = exponent * 10 + (c.unicode() - u'0');
    }
    if (negative)
        exponent = -exponent;
    return true;
}

} // namespace

QString PlainDecimalText(QStringView text)
{
    QStringView mantissa;
    int exponent = 0;
    if (!splitNumberText(text, mantissa, exponent) || exponent > 40 || exponent < -40)
        return QString();
    // The mantissa comes back untouched here, a leading "+" included; the path below drops that
    // sign.
    if (exponent == 0)
        return mantissa.toString();
    QString sign;
    if (isSign(mantissa[0])) {
        if (mantissa[0] == u'-')
            sign = QStringLiteral("-");
        // The sign must go before the point is located, since the position is used as a count of
        // digits.
        mantissa = mantissa.mid(1);
    }
    const qsizetype pointAt = mantissa.indexOf(u'.');
    QString digits = mantissa.toString();
    if (pointAt >= 0)
        digits.remove(pointAt, 1);
    // The point moves by the exponent from where it stood.
    const qsizetype point = (pointAt < 0 ? mantissa.size() : pointAt) + exponent;
    // "1.50E-3" has digits "150" and its point at 1 - 3 = -2, so two zeros go in between:
    // "0.00150".
    if (point <= 0)
        return sign + QStringLiteral("0.") + QString(-point, u'0') + digits;
    // "2.5e+2" has digits "25" and its point at 1 + 2 = 3, so one zero is added: "250".
    if (point >= digits.size())
        return sign + digits + QString(point - digits.size(), u'0');
    // The point falls inside the digits: "12.345E1" moves it from 2 to 3 and gives "123.45".
    return sign + digits.left(point) + u'.' + digits.mid(point);
}

QString WithoutTrailingZeros(const QString& text)
{
    // Covers both a text that is no decimal number (-1) and one with nothing after its point (0).
    // Past this line a point is present, so the loop stops there and "100.00" keeps the zeros of
    // its 100.
    if (DecimalPlacesOfText(text) <= 0)
        return text;
    QString t = platform::trimControlView(text).toString();
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A text without digits before its point can lose everything but its sign; ".00" becomes "0"
    // and "-.0" becomes "-0".
    return t.isEmpty() || t == u"-" || t == u"+" ? t + u'0' : t;
}

int MantissaPlacesOfText(QStringView text)
{
    QStringView mantissa;
    int exponent = 0;
    if (!splitNumberText(text, mantissa, exponent))
        return -1;
    // Starts at -1 so that the first nonzero digit brings the count to 0; the "120" of "0.00120"
    // then ends at 2.
    int counted = -1;
    for (QChar c : mantissa) {
        if (!isDigit(c))
            continue;
        if (counted < 0 && c == u'0')
            continue;
        ++counted;
    }
    return counted < 0 ? 0 : counted;
}

bool TextToBool(const QString& text)
{
    // The texts the program writes, answered without a lower-case copy.
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return !(text == QLatin1String("0") || text.toLower() == QLatin1String("false"));
}

int32_t TextToInt(const QString& text, int32_t defaultValue, int32_t signMode)
{
    const QString t = platform::trimControl(text);
    if (t.isEmpty())
        return defaultValue;
    // The marker serves as the failure result, which is why a text spelling the marker's own
    // number also ends in the default.
    const int32_t value = platform::toInt32Def(t, NoValueInt);
    if (IsNoValue(value) || (value < 0 && signMode == SignModeNonNegative))
        return defaultValue;
    return value;
}

double TextToFloat(const QString& text, double defaultValue)
{
    const QStringView t = platform::trimControlView(text);
    if (t.isEmpty())
        return defaultValue;
    const qsizetype n = t.size();
    // A sign is skipped here only; any later one is accepted just behind the exponent mark.
    const qsizetype start = isSign(t[0]) ? 1 : 0;
    bool point = false;
    bool exponent = false;
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = t[i];
        if (isDigit(c))
            continue;
        if (c == u'.') {
            if (point || exponent)
                return defaultValue;
            point = true;
            continue;
        }
        if (c == u'e' || c == u'E') {
            // The mark needs a digit before it, so "e5" and ".e5" are refused, and a character
            // after it, which makes the read of t[i + 1] valid.
            if (exponent || i == start || i == n - 1 || (i == start + 1 && t[start] == u'.'))
                return defaultValue;
            exponent = true;
            const QChar next = t[i + 1];
            if (!isDigit(next) && !isSign(next))
                return defaultValue;
            // Steps over the character just checked, because a sign there would be refused by the
            // next round of the loop.
            ++i;
            continue;
        }
        return defaultValue;
    }
    return platform::toDoubleDef(t, defaultValue);
}

bool TextToTime(const QString& text, double& time)
{
    QString parts[3];
    int part = 0;
    int separators = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool separator =
            u == u'-' || u == u'.' || u == u'/' || u == u':' || u == 0x30FB || u == 0xFF0F || u == 0xFF1A;
        if (separator) {
            ++separators;
            // Leaving before the part index is raised keeps it at 2 or less, within the array.
            // Whatever follows the third separator is not looked at.
            if (separators >= 3)
                break;
            ++part;
            continue;
        }
        if (u >= u'0' && u <= u'9') {
            parts[part].append(c);
        } else if (u >= 0xFF10 && u <= 0xFF19) {
            // Full-width digits are stored as their ASCII counterparts, so the integer conversion
            // below sees one kind of digit.
            parts[part].append(QChar(static_cast<char16_t>(u - 0xFF10 + u'0')));
        } else {
            return false;
        }
    }
    if (separators == 0)
        return false;
    if (separators == 1)
        parts[2] = QStringLiteral("00");
    // The defaults lie outside the valid ranges, so a part that cannot be converted fails the
    // range check below instead of passing as 0.
    const int32_t h = platform::toInt32Def(parts[0], 25);
    const int32_t m = platform::toInt32Def(parts[1], 61);
    const int32_t s = platform::toInt32Def(parts[2], 61);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    // "6:30" is 23400 seconds and gives about 0.2708. The output is written only here, so a
    // refused text leaves the caller's value alone.
    time = (h * 3600.0 + m * 60.0 + s) / 86400.0;
    return true;
}

TFixFloat TextToFixFloat(const QString& text, int decimals, int32_t signMode)
{
    TFixFloat value(decimals, NoValueInt, KindMaskFixFloat);
    const QString t = platform::trimControl(text);
    if (t.isEmpty())
        return value;
    // The no-value test comes before the sign test so that the marker's raw number is not judged
    // as an amount.
    if (value.SetText(t) && !value.IsNoValue() && value.GetRawValue() < 0 && signMode == SignModeNonNegative)
        value.SetNoValue();
    return value;
}

TDepth TextToDepth(const QString& text, int32_t signMode)
{
    TDepth depth;
    const QString t = platform::trimControl(text);
    if (t.isEmpty())
        return depth;
    depth = TDepth(t);
    if (!depth.IsNoValue() && depth.GetRawValue() < 0 && signMode == SignModeNonNegative)
        depth.SetNoValue();
    return depth;
}

TExponential TextToExponential(const QString& text, int decimals, int32_t exponentDigits)
{
    TExponential value(decimals, exponentDigits, NoValueInt);
    QString t = platform::trimControl(text);
    if (t.isEmpty())
        return value;
    if (NormalizeExponentText(t, decimals))
        value.SetText(t);
    return value;
}

bool NormalizeExponentText(QString& text, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (n > 0 && isSign(text[0])) {
        negative = text[0] == u'-';
        i = 1;
    }
    // Mantissa: all its digits, and how many of them stand before the point.
    QString digits;
    bool point = false;
    qsizetype digitsBeforePoint = 0;
    // Digits are gathered without the point, whose place is kept as a count: "12.5" gives "125"
    // and 2.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'e' || c == u'E')
            break;
        if (isDigit(c)) {
            digits.append(c);
        } else if (c == u'.' && !point) {
            point = true;
            digitsBeforePoint = digits.size();
        } else {
            return false;
        }
    }
    if (digits.isEmpty() && !point)
        return false;
    if (!point)
        digitsBeforePoint = digits.size();

    // Exponent part after the mark.
    int64_t added = 0;
    // A mark with nothing behind it counts as exponent 0, while a mark followed by a sign alone is
    // refused.
    if (i < n) {
        ++i; // the mark
        if (i < n) {
            bool minus = false;
            if (isSign(text[i])) {
                minus = text[i] == u'-';
                ++i;
                if (i >= n)
                    return false;
            }
            for (; i < n; ++i) {
                if (!isDigit(text[i]))
                    return false;
                added = added * 10 + (text[i].unicode() - u'0');
                // Far beyond any exponent a value can carry: refused, not wrapped.
                if (added > std::numeric_limits<int32_t>::max())
                    return false;
            }
            if (minus)
                added = -added;
        }
    }

    const qsizetype firstNonZero = [&] {
        for (qsizetype k = 0; k < digits.size(); ++k)
            if (digits[k] != u'0')
                return k;
        return qsizetype(-1);
    }();
    // A zero has no leading digit to place, so its sign and exponent are dropped: "-0.0E5" with 2
    // decimals gives "0.00E+00".
    if (firstNonZero < 0) {
        text = QStringLiteral("0.") + QString(decimals, u'0') + QStringLiteral("E+00");
        return true;
    }
    // Leading zeros are skipped before the point is placed, so the value is
    // kept: "0012" is 1.2E+01 and "00.12" is 1.2E-01.
    const int64_t exponent = static_cast<int64_t>(digitsBeforePoint) - firstNonZero - 1 + added;
    if (exponent > std::numeric_limits<int32_t>::max() || exponent < std::numeric_limits<int32_t>::min())
        return false;
    // Takes the digits after the leading one, cut to length: "12345" at 2 decimals keeps "23", and
    // "5" is filled up to "00".
    QString fraction = digits.mid(firstNonZero + 1).left(decimals);
    while (fraction.size() < decimals)
        fraction.append(u'0');
    QString result;
    if (negative)
        result.append(u'-');
    result.append(digits[firstNonZero]);
    result.append(u'.');
    result.append(fraction);
    result.append(twoDigitExponent(exponent));
    // The text is replaced only once everything is accepted, which keeps it unchanged on each
    // false return.
    text = result;
    return true;
}

double TextToDate(const QString& text)
{
    double date = 0.0;
    if (!ParseJapaneseDate(platform::trimControl(text), date))
        return 0.0;
    return date;
}

bool ValidateNumberText(QString& text, const QString& previousText, int decimals, bool negativesAllowed)
{
    text = platform::trimControl(text);
    if (text.isEmpty())
        return true;
    TFixFloat value(decimals, NoValueInt, KindMaskFixFloat);
    // A text that is no number is refused in both modes: the cell keeps its
    // previous text instead of being wiped.
    if (!value.SetText(text) || value.IsNoValue() || (value.GetRawValue() < 0 && !negativesAllowed)) {
        text = previousText;
        return false;
    }
    // The text is written back from the parsed value, so what the cell shows and what the value
    // holds agree.
    text = value.GetText();
    return true;
}

} // namespace quarn
