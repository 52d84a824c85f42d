/*
 * Turns doubles into decimal text and rounds them as the decimal numbers they stand for. The text
 * paths reduce a magnitude to at most 15 decimal digits plus a power of ten, round that digit
 * string, then add sign, separator and exponent; a pattern, a decimal count or an accuracy code
 * picks the layout. Numeric rounding works on the double itself: it scales by a power of ten,
 * snaps away binary noise, applies the method and scales back, and the accuracy forms do this
 * before writing. The decimal separator is shared mutable state, while the functions ending in Dot
 * bypass it. Small helpers for escapes, integer powers and interpolation complete the set.
 */
#include "values/Numformat.h"

#include "values/Numeric.h"
#include "values/Numtext.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a real, taken at 15 significant digits: the precision a
// double always holds, so the digits are those of the decimal value the user
// typed or a short computation meant, not the binary expansion.
struct DecimalDigits {
    std::string digits; // significant digits, the first one non-zero (empty for zero)
    int exponent = 0;   // power of ten of the first digit
};

// The magnitude must be finite, which the callers check first: for infinity to_chars writes a word
// without an exponent to find. Zero, negative input and NaN return empty digits with exponent 0.
// 1250 gives digits "125" and exponent 3.
DecimalDigits decimal15(double magnitude)
{
    DecimalDigits d;
    if (!(magnitude > 0.0))
        return d;
    // The digits printf's "%.14e" gives (exactly rounded), without its
    // locale and format parsing: a list of numbers formats thousands.
    char buffer[64];
    // The longest result, such as 1.23456789012345e+308, takes 21 characters, so the buffer cannot
    // run out.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const char* e = std::find(buffer, result.ptr, 'e');
    for (const char* c = buffer; c < e; ++c)
        if (*c >= '0' && *c <= '9')
            d.digits.push_back(*c);
    int exponent = 0;
    // from_chars accepts a leading minus but not a plus, so a plus has to be stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, exponent);
    d.exponent = exponent;
    // Trailing zeros carry no value, and digitAt supplies them again when asked. Without them, an
    // empty string is the one test for zero.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps `keep` leading digits, rounding the magnitude half up at the first
// dropped digit. A carry past the first digit adds a digit in front.
void roundDigits(DecimalDigits& d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The value lies more than one place below the last kept digit, so it cannot round up to it:
    // 0.004 at one decimal has exponent -3 and keep -1, and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // With keep 0 the first digit itself decides: 0.7 at no decimals turns into "1" with exponent
    // 0, while 0.4 leaves no digits.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        // Carries through nines from the right. For 9.96 at one decimal, "996" is cut to "99",
        // becomes "00", and the insert below makes it "100" with exponent 1, which is 10.0.
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Gives the digit that stands for 10^power. Places before the first or after the last stored digit
// read as 0, so callers can pad on both sides without range checks.
char digitAt(const DecimalDigits& d, int power)
{
    const int index = d.exponent - power;
    if (index < 0 || index >= static_cast<int>(d.digits.size()))
        return '0';
    return d.digits[static_cast<size_t>(index)];
}

struct FixedParts {
    QString integer;  // at least one digit
    QString fraction; // exactly the asked number of digits
    bool zero = true; // every digit written is 0
};

FixedParts fixedParts(double magnitude, int decimals)
{
    DecimalDigits d = decimal15(magnitude);
    // The digits up to and including the units place number exponent + 1, and the decimals come on
    // top. 123.456 at two decimals keeps 2 + 1 + 2 = 5 digits, "12346".
    if (!d.digits.empty())
        roundDigits(d, d.exponent + 1 + decimals);
    FixedParts parts;
    parts.zero = d.digits.empty();
    if (d.digits.empty() || d.exponent < 0) {
        parts.integer = QStringLiteral("0");
    } else {
        parts.integer.reserve(d.exponent + 1);
        for (int p = d.exponent; p >= 0; --p)
            parts.integer.append(QLatin1Char(digitAt(d, p)));
    }
    parts.fraction.reserve(decimals);
    for (int p = -1; p >= -decimals; --p)
        parts.fraction.append(QLatin1Char(digitAt(d, p)));
    return parts;
}

struct ExponentParts {
    QChar first = u'0';
    QString fraction; // exactly the asked number of digits
    int exponent = 0;
    bool zero = true;
};

ExponentParts exponentParts(double magnitude, int decimals)
{
    DecimalDigits d = decimal15(magnitude);
    ExponentParts parts;
    if (!d.digits.empty()) {
        // One digit before the separator plus the decimals. At least one digit is kept for
        // decimals >= 0, so a nonzero value stays nonzero here. The exponent is read only
        // afterwards because a carry can raise it: 9.99 at one decimal is 1.0 with exponent 1.
        roundDigits(d, decimals + 1);
        parts.zero = false;
        parts.exponent = d.exponent;
        parts.first = QLatin1Char(d.digits[0]);
    }
    for (int i = 1; i <= decimals; ++i)
        parts.fraction.append(QLatin1Char(parts.zero ? '0' : digitAt(d, d.exponent - i)));
    return parts;
}

// Zeros are padded before the sign goes on, so minDigits counts digits only: 3 with a forced sign
// and two digits gives "+03".
QString exponentText(int exponent, bool alwaysSign, int minDigits)
{
    QString text = QString::number(std::abs(static_cast<long long>(exponent)));
    while (text.size() < minDigits)
        text.prepend(u'0');
    if (exponent < 0)
        text.prepend(u'-');
    else if (alwaysSign)
        text.prepend(u'+');
    return text;
}

// The callers that write text answer with an empty string for such values, and RoundByMode hands
// them back as they are.
bool unusable(double x)
{
    return IsNoValueDouble(x) || !std::isfinite(x);
}

// "0.00..." with `decimals` decimals, or "0E+0"-style exponent forms.
QString formatFixed(double x, int decimals, QChar separator)
{
    // As fixedParts, written straight into one text of its final length.
    DecimalDigits d = decimal15(std::fabs(x));
    if (!d.digits.empty())
        roundDigits(d, d.exponent + 1 + decimals);
    const bool zero = d.digits.empty();
    // The sign is decided after rounding, so -0.004 at two decimals is written "0.00" and not
    // "-0.00".
    const bool minus = x < 0 && !zero;
    const int integerDigits = zero || d.exponent < 0 ? 1 : d.exponent + 1;
    const int fractionDigits = std::max(decimals, 0);
    // The text starts uninitialized, so this length has to match the characters written below
    // exactly. -12.5 at two decimals needs 1 + 2 + 1 + 2 = 6, for "-12.50".
    QString text(qsizetype(minus) + integerDigits + (fractionDigits > 0 ? 1 + fractionDigits : 0), Qt::Uninitialized);
    QChar* out = text.data();
    if (minus)
        *out++ = u'-';
    if (zero || d.exponent < 0)
        *out++ = u'0';
    else
        for (int p = d.exponent; p >= 0; --p)
            *out++ = QLatin1Char(digitAt(d, p));
    if (fractionDigits > 0) {
        *out++ = separator;
        for (int p = -1; p >= -fractionDigits; --p)
            *out++ = QLatin1Char(digitAt(d, p));
    }
    return text;
}

QString formatExponent(double x, int decimals, int minExponentDigits, QChar separator)
{
    const ExponentParts parts = exponentParts(std::fabs(x), decimals);
    QString text;
    if (x < 0 && !parts.zero)
        text.append(u'-');
    text.append(parts.first);
    if (decimals > 0) {
        text.append(separator);
        text.append(parts.fraction);
    }
    text.append(u'E');
    text.append(exponentText(parts.exponent, true, minExponentDigits));
    return text;
}

// ---------------------------------------------------------------------------
// Number patterns.
struct PatternSection {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    // maxDecimals counts each 0 and # after the point, and minDecimals is the position of the last
    // 0 among them, so min never exceeds max: "0.0#" gives 1 and 2.
    int minDecimals = 0;
    int maxDecimals = 0;
    bool exponent = false;
    bool exponentPlus = false;
    int exponentDigits = 0;
};

// Cuts at semicolons outside quotes. The quotes stay in the pieces because parseSection still
// needs them to tell literals from digit places. Even an empty pattern yields one section, so
// index 0 always exists.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current.append(c);
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            current.append(c);
        } else if (c == u';') {
            sections.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    sections.append(current);
    return sections;
}

PatternSection parseSection(const QString& text)
{
    PatternSection section;
    // The state only moves forward. Text before the first digit place is prefix; once the number
    // has ended, further 0, #, point or comma characters are plain suffix text.
    enum { Before, Number, After } state = Before;
    bool afterPoint = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        QString& literal = state == Before ? section.prefix : section.suffix;
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            const qsizetype stop = end < 0 ? n : end;
            literal.append(text.mid(i + 1, stop - i - 1));
            if (state == Number)
                state = After;
            i = stop;
            continue;
        }
        // A comma counts as part of the number but sets nothing, so it neither groups digits nor
        // appears in the output.
        const bool numberChar = c == u'0' || c == u'#' || c == u'.' || c == u',';
        if (state != After && numberChar) {
            state = Number;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u'0' || c == u'#') {
                if (afterPoint) {
                    ++section.maxDecimals;
                    // A 0 after a # makes the earlier places mandatory as well: "0.0#0" requires
                    // three decimals.
                    if (c == u'0')
                        section.minDecimals = section.maxDecimals;
                } else if (c == u'0') {
                    ++section.minInteger;
                }
            }
            continue;
        }
        // An E counts as an exponent mark only directly after the digit places and with a sign
        // behind it; otherwise it falls through to the suffix.
        if (state == Number && (c == u'E' || c == u'e') && i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            section.exponent = true;
            section.exponentPlus = text[i + 1] == u'+';
            i += 2;
            while (i < n && text[i] == u'0') {
                ++section.exponentDigits;
                ++i;
            }
            // The loop above stops one character past the last zero, and the for loop steps
            // forward again, so without this a suffix character would be lost.
            --i;
            state = After;
            continue;
        }
        if (state == Number)
            state = After;
        (state == Before ? section.prefix : section.suffix).append(c);
    }
    return section;
}

struct SectionText {
    QString text;
    // Tells formatPattern that the rounded number came out as zero, which the text alone would not
    // show once literals surround it.
    bool zero = true;
};

SectionText formatSection(const PatternSection& section, double magnitude, QChar separator)
{
    SectionText out;
    QString number;
    QString fraction;
    int exponent = 0;
    if (section.exponent) {
        const ExponentParts parts = exponentParts(magnitude, section.maxDecimals);
        out.zero = parts.zero;
        number = QString(parts.first);
        fraction = parts.fraction;
        exponent = parts.exponent;
    } else {
        const FixedParts parts = fixedParts(magnitude, section.maxDecimals);
        out.zero = parts.zero;
        number = parts.integer;
        // Without a 0 before the point the lone integer zero is left out, so 0.5 under "#.##"
        // reads ".5" and zero under "#" writes no digit.
        if (number == QLatin1String("0") && section.minInteger == 0)
            number.clear();
        while (number.size() < section.minInteger)
            number.prepend(u'0');
        fraction = parts.fraction;
    }
    // The number was rounded to maxDecimals, and optional zeros are now dropped down to
    // minDecimals: 1.5 under "0.0##" goes from "500" to "5".
    while (fraction.size() > section.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    out.text = section.prefix + number;
    if (!fraction.isEmpty()) {
        out.text.append(separator);
        out.text.append(fraction);
    }
    if (section.exponent) {
        out.text.append(u'E');
        out.text.append(exponentText(exponent, section.exponentPlus, section.exponentDigits));
    }
    out.text.append(section.suffix);
    return out;
}

QString formatPattern(const QString& pattern, double x, QChar separator)
{
    if (!std::isfinite(x))
        return QString();
    const QStringList texts = splitSections(pattern);
    const bool negative = x < 0;
    const double magnitude = std::fabs(x);
    // Zero is judged by the rounded digits and not by x. Under "0.0;(0.0);nil", -0.04 rounds to
    // zero in the second section and is written "nil". A missing or empty third section leaves the
    // first result in place.
    auto zeroSection = [&](const SectionText& s) -> std::optional<QString> {
        if (s.zero && texts.size() >= 3 && !texts[2].isEmpty())
            return formatSection(parseSection(texts[2]), 0.0, separator).text;
        return std::nullopt;
    };
    // The negative section gets the magnitude and no added minus, as it shows the sign in its own
    // way: -2.5 under "0.0;(0.0)" is "(2.5)". An empty one falls back to the first section.
    if (negative && texts.size() >= 2 && !texts[1].isEmpty()) {
        const SectionText s = formatSection(parseSection(texts[1]), magnitude, separator);
        return zeroSection(s).value_or(s.text);
    }
    const SectionText s = formatSection(parseSection(texts[0]), magnitude, separator);
    if (auto z = zeroSection(s))
        return *z;
    // The minus goes before the whole section, prefix included, so -5 under "$0" is "-$5". It is
    // left out when the digits round to zero.
    return negative && !s.zero ? QStringLiteral("-") + s.text : s.text;
}

// ---------------------------------------------------------------------------
QString exponentForm(double x, int n, QChar separator)
{
    if (unusable(x))
        return QString();
    if (std::fabs(x) <= DoubleEpsilon())
        return QStringLiteral("0");
    // A negative n asks for up to 8 decimals with trailing zeros removed, though one decimal
    // always stays: 1500 gives "1.5E+3" and 1000 gives "1.0E+3".
    if (n < 0) {
        QString text = formatExponent(x, 8, 1, separator);
        const qsizetype e = text.indexOf(u'E');
        QString mantissa = text.left(e);
        const QString rest = text.mid(e);
        const qsizetype point = mantissa.indexOf(separator);
        while (mantissa.size() > point + 2 && mantissa.endsWith(u'0'))
            mantissa.chop(1);
        return mantissa + rest;
    }
    if (n == 0)
        return formatExponent(x, 0, 1, separator);
    // With a positive n the exponent has at least two digits, so 1500 at n = 2 reads "1.50E+03",
    // whereas n = 0 and negative n use one.
    return formatExponent(x, std::min(n, 8), 2, separator);
}

QString decimalsForm(double x, int n, bool trim, QChar separator)
{
    if (unusable(x))
        return QString();
    const double magnitude = std::fabs(x);
    if (magnitude <= DoubleEpsilon())
        return QStringLiteral("0");
    // Very small and very large values switch to the exponent form, where n keeps its meaning as a
    // decimal count but trim has no effect.
    if (magnitude <= 1e-6 || magnitude >= 1e5)
        return exponentForm(x, n, separator);
    auto isPoint = [&](QChar c) { return c == u'.' || c == u',' || c == separator; };
    if (n < 0) {
        QString text = formatFixed(x, 8, separator);
        // Eight decimals were written, so the separator is present and stops the loop before zeros
        // of the integer part: 100 ends as "100", not "1".
        while (text.endsWith(u'0'))
            text.chop(1);
        if (!text.isEmpty() && isPoint(text.back()))
            text.chop(1);
        return text;
    }
    // Returns before the trimming below, which relies on a separator in the text; without one, 100
    // would lose its integer zeros.
    if (n == 0)
        return formatFixed(x, 0, separator);
    QString text = formatFixed(x, std::min(n, 8), separator);
    if (trim) {
        const qsizetype keep = text.startsWith(u'-') ? 2 : 1;
        while (text.size() > keep && text.endsWith(u'0'))
            text.chop(1);
        if (isPoint(text.back()))
            text.chop(1);
    }
    return text;
}

QString byModeForm(double x, int32_t accuracy, int32_t method, QChar separator)
{
    if (IsNoValueDouble(x))
        return QString();
    // Rounding comes first so that the method decides the last digit. The formatting after it
    // rounds half up and would undo a round-down: 2.349 cut to 2.34 must not become 2.35.
    const double t = RoundValueByMode(x, accuracy, method);
    if (accuracy >= 1 && accuracy <= 6)
        return decimalsForm(t, accuracy - 1, false, separator);
    if (accuracy >= 7 && accuracy <= 10) {
        // The search finds how many decimals show s significant digits. For s = 3 it starts at
        // 100, so 12.34 fails there, passes at 10 with k = 1 and is written "12.3". With s from 1
        // to 4 and i up to 5 the index stays within 0 to 8.
        static constexpr std::array<double, 9> thresholds = {1000, 100, 10, 1, 0.1, 0.01, 0.001, 0.0001, 0.00001};
        const int s = accuracy - 6;
        int k = -1;
        for (int i = 0; i <= 5; ++i) {
            // The small allowance lets a value that noise has put just under a threshold still
            // count as reaching it.
            if (std::fabs(x) - thresholds[static_cast<size_t>(4 - s + i)] >= -DoubleEpsilon()) {
                k = i;
                break;
            }
        }
        return decimalsForm(t, k, false, separator);
    }
    // Other accuracy codes leave the value unrounded and show up to 8 decimals without trailing
    // zeros.
    return decimalsForm(t, -1, false, separator);
}

// Stays empty until DecimalSeparator first reads it or SetDecimalSeparator fills it, which
// separates "not chosen yet" from any real character.
std::optional<QChar>& separatorSlot()
{
    static std::optional<QChar> slot;
    return slot;
}

constexpr std::array<double, 9> kPow10 = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr std::array<double, 9> kPow10Inverse = {1.0,     0.1,      0.01,      0.001,     0.0001,
                                                 0.00001, 0.000001, 0.0000001, 0.00000001};

// 10^n exactly for 0 <= n <= 22 (the powers a double holds exactly).
double exactPow10(int n)
{
    double r = 1.0;
    for (int i = 0; i < n; ++i)
        r *= 10.0;
    return r;
}

// Moves a scaled value that lies within noise of a half or an integer onto
// it, so that floor, ceiling and halves see the decimal value. The tolerance
// is a relative 1e-9, never more than a millionth of the rounding step unless
// the binary noise of the scaled value itself is larger.
double snapScaled(double y)
{
    const double magnitude = std::fabs(y);
    // From here on neighbouring doubles are at least 0.5 apart, so the value already is a half or
    // an integer.
    if (magnitude >= 4.0e15)
        return y;
    // The nearest multiple of 0.5. 1.005 * 100 comes out as 100.49999999999999, lies well within
    // the tolerance of 100.5 and moves there, so rounding gives 101 and not 100.
    const double half = std::round(y * 2.0) / 2.0;
    // Four steps between neighbouring doubles at this size. Near 1e10 a step is about 1.9e-6, so
    // noise exceeds the 1e-6 limit and sets the tolerance.
    const double noise = 4.0 * (std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude);
    const double tolerance = std::min(1e-9 * magnitude, std::max(1e-6, noise));
    return std::fabs(y - half) <= tolerance ? half : y;
}

double applyMethod(double y, int32_t method)
{
    // Floor and ceiling follow the number line, not the magnitude: -2.1 becomes -3 under method 1
    // and -2 under method 2. Other codes round halves away from zero, so -2.5 becomes -3.
    switch (method) {
    case 1:
        return std::floor(y);
    case 2:
        return std::ceil(y);
    default:
        return std::round(y);
    }
}

} // namespace

// ---------------------------------------------------------------------------
QString AccuracyName(int32_t accuracy)
{
    // AccuracyFromName matches these exact spellings, so changing one makes the old text fall back
    // to its default. Codes 2 to 6 name 1 to 5 decimals, codes 7 to 10 name 1 to 4 digits.
    switch (accuracy) {
    case 0:
        return QStringLiteral("undefined");
    case 1:
        return QStringLiteral("numeric");
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return QStringLiteral("sub_decimal_%1").arg(accuracy - 1);
    case 7:
    case 8:
    case 9:
    case 10:
        return QStringLiteral("sig_degit_%1").arg(accuracy - 6);
    default:
        return QString();
    }
}

int32_t AccuracyFromName(const QString& name, int32_t defaultValue)
{
    // Searches the codes through AccuracyName, so the two directions cannot drift apart. A new
    // code must also widen this range to be found.
    for (int32_t code = 0; code <= 10; ++code)
        if (AccuracyName(code) == name)
            return code;
    return defaultValue;
}

QString RoundMethodName(int32_t method)
{
    switch (method) {
    case 0:
        return QStringLiteral("rounding");
    case 1:
        return QStringLiteral("round_down");
    case 2:
        return QStringLiteral("round_up");
    default:
        return QString();
    }
}

int32_t RoundMethodFromName(const QString& name, int32_t defaultValue)
{
    for (int32_t code = 0; code <= 2; ++code)
        if (RoundMethodName(code) == name)
            return code;
    return defaultValue;
}

QChar DecimalSeparator()
{
    std::optional<QChar>& slot = separatorSlot();
    // The system locale is asked once and the answer kept, so a later locale change has no effect.
    // Only the first character of its decimal point is used, and a full stop replaces an empty
    // one.
    if (!slot) {
        const QString point = QLocale::system().decimalPoint();
        slot = point.isEmpty() ? QChar(u'.') : point.front();
    }
    return *slot;
}

void SetDecimalSeparator(QChar separator)
{
    separatorSlot() = separator;
}

// An exact test without tolerance: -0.0 counts as zero, while 1e-300 and NaN do not.
bool IsZeroDouble(double x)
{
    return x == 0.0;
}

QString BoolToDisplayText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString IntToDisplayText(int32_t n)
{
    return IsNoValue(n) ? QString() : QString::number(n);
}

// Builds a pattern in the syntax FormatFloat reads, with a full stop whatever separator is in use:
// 3 gives "0.000". Negative counts and those from 8 up give eight decimals.
QString DecimalsFormat(int n)
{
    if (n == 0)
        return QStringLiteral("0");
    if (n < 0 || n >= 8)
        return QStringLiteral("0.00000000");
    return QStringLiteral("0.") + QString(n, u'0');
}

QString NormalizeDecimalPoint(const QString& text)
{
    const QChar separator = DecimalSeparator();
    if (separator == u'.')
        return text;
    // Only the first separator is replaced, so with a comma in use "1,234,5" becomes "1.234,5".
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return text;
    QString result = text;
    result[at] = u'.';
    return result;
}

double TextToFloatDef(const QString& text, double defaultValue)
{
    return TextToFloat(text, defaultValue);
}

QString DecodeEscapes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\\') {
            result.append(c);
            continue;
        }
        if (i + 1 >= n) {
            result.append(c);
            break;
        }
        // Both characters are consumed together, so an escaped backslash followed by n yields a
        // backslash and an n, not a line break. Unknown escapes keep their backslash, as does one
        // at the very end.
        const QChar next = text[++i];
        if (next == u'n') {
            result.append(QStringLiteral("\r\n"));
        } else if (next == u'\\') {
            result.append(u'\\');
        } else {
            result.append(c);
            result.append(next);
        }
    }
    return result;
}

QString UnescapeText(const QString& text)
{
    return DecodeEscapes(text);
}

// Nothing takes the place of a removed break, so the words on either side of it join up.
QString RemoveLineBreaks(const QString& text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString result = text;
    result.remove(u'\r');
    result.remove(u'\n');
    return result;
}

QString FormatFloat(const QString& pattern, double x)
{
    return formatPattern(pattern, x, DecimalSeparator());
}

// The full stop makes the result independent of the shared separator, which suits text that must
// read the same under any locale.
QString FormatFloatDot(const QString& pattern, double x)
{
    return formatPattern(pattern, x, u'.');
}

QString FormatFloatExponent(double x, int n)
{
    return exponentForm(x, n, DecimalSeparator());
}

QString FormatFloatExponentDot(double x, int n)
{
    return exponentForm(x, n, u'.');
}

// n counts decimals of the mantissa, so n = 2 shows three significant digits: 1234 gives
// "1.23E+03".
QString FormatFloatSignificant(double x, int n)
{
    return exponentForm(x, n, DecimalSeparator());
}

QString FormatFloatSignificantDot(double x, int n)
{
    return exponentForm(x, n, u'.');
}

QString FormatFloatDecimals(double x, int n, bool trim)
{
    return decimalsForm(x, n, trim, DecimalSeparator());
}

QString FormatFloatDecimalsDot(double x, int n, bool trim)
{
    return decimalsForm(x, n, trim, u'.');
}

QString FormatFloatTrimmed(double x)
{
    if (unusable(x))
        return QString();
    // Never switches to an exponent, so large values are written out in full. The ten decimals
    // guarantee a point that protects integer zeros; 1e-11 rounds away and ends as "0".
    QString text = formatFixed(x, 10, u'.');
    while (text.size() > 1 && text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

double MultiplyPow10(double x, int n)
{
    if (n == 0)
        return x;
    if (n >= 1 && n <= 8)
        return x * kPow10[static_cast<size_t>(n)];
    if (n >= 9)
        return x * IntPowerReal(10.0, n);
    // Negating the smallest int would overflow, so the largest int stands in for its magnitude.
    return x * IntPowerReal(0.1, n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -n);
}

double DividePow10(double x, int n)
{
    if (n == 0)
        return x;
    // Multiplies by the rounded inverse instead of dividing, which can change the last bit: 3 *
    // 0.1 is not the same double as 3 / 10.
    if (n >= 1 && n <= 8)
        return x * kPow10Inverse[static_cast<size_t>(n)];
    if (n >= 9)
        return x * IntPowerReal(0.1, n);
    return x * IntPowerReal(10.0, n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -n);
}

double IntPowerReal(double x, int n)
{
    if (IsNoValueDouble(x))
        return x;
    // Handled apart because a negative exponent would otherwise divide by zero; zero to any power
    // but 0 gives 0 here.
    if (x == 0.0)
        return n == 0 ? 1.0 : 0.0;
    // The wider type lets the smallest int be negated without overflow.
    long long e = n;
    double b = x;
    if (e < 0) {
        b = 1.0 / b;
        e = -e;
    }
    double r = 1.0;
    // Squares the base once per bit of the exponent and multiplies in the set bits. For 5, binary
    // 101, r takes b and then b^4, giving b^5 in three passes.
    while (e > 0) {
        if (e & 1)
            r = b * r;
        b = b * b;
        e >>= 1;
    }
    return r;
}

int32_t IntPower(int32_t a, int32_t b)
{
    if (IsNoValue(a))
        return a;
    // A negative exponent gives 0 whatever the base, and an exponent of 0 gives 1.
    if (b < 0)
        return 0;
    int32_t r = 1;
    int32_t base = a;
    while (b > 0) {
        if (b & 1) {
            if (__builtin_mul_overflow(r, base, &r))
                return NoValueInt;
        }
        b >>= 1;
        // Squares only while bits remain. An unneeded last square could overflow although the
        // result fits: 46341 to the power 1 is fine, but 46341 squared exceeds the int32 range.
        if (b > 0 && __builtin_mul_overflow(base, base, &base))
            return NoValueInt;
    }
    return r;
}

double RoundByMode(double x, int32_t method, int d)
{
    if (unusable(x) || x == 0.0)
        return x == 0.0 ? 0.0 : x;
    // The lower bound keeps 10^-d finite, as 1e308 is the largest power of ten a double can hold.
    d = std::clamp(d, -308, 340);
    double y;
    if (d >= 0) {
        y = d <= 22 ? x * exactPow10(d) : x * std::pow(10.0, d);
        // Beyond 2^52 a double has no fraction left to round away.
        if (!std::isfinite(y) || std::fabs(y) >= 4.0e15)
            return x;
    } else {
        // A negative d rounds left of the decimal point: 1234 at d = -2 becomes 12.34, then 12,
        // then 1200.
        y = -d <= 22 ? x / exactPow10(-d) : x / std::pow(10.0, -d);
    }
    // The snap must come before the method. 0.29 * 100 is 28.999999999999996, which floor alone
    // would take to 28 instead of 29.
    const double r = applyMethod(snapScaled(y), method);
    double result;
    if (d >= 0) {
        if (d <= 22) {
            // Both operands are exact here, so this single division gives the double nearest to
            // the decimal result; multiplying by an inexact inverse could miss it.
            result = r / exactPow10(d);
        } else {
            // The nearest double to r x 10^-d, whatever d.
            char buffer[64];
            // r stays within about 4e15, so the text fits the buffer, and as it has no decimal
            // point the C locale cannot affect how strtod reads it.
            std::snprintf(buffer, sizeof buffer, "%.0fe-%d", r, d);
            result = std::strtod(buffer, nullptr);
        }
    } else {
        result = -d <= 22 ? r * exactPow10(-d) : r * std::pow(10.0, -d);
    }
    return result + 0.0; // never -0
}

// For values the caller has already multiplied by a power of ten. The result is a whole number
// still at that scale, so scaling back is up to the caller.
double RoundScaled(double scaled, int32_t method)
{
    if (!std::isfinite(scaled))
        return scaled;
    return applyMethod(snapScaled(scaled), method) + 0.0;
}

double RoundByMode(double x, ecRoundMethod method, int d)
{
    return RoundByMode(x, static_cast<int32_t>(method), d);
}

double RoundHalf(double x, int d)
{
    return RoundByMode(x, 0, d);
}

int SignificantDecimals(double x, int s)
{
    if (!std::isfinite(x) || std::fabs(x) < DoubleEpsilon())
        return s - 1;
    // Converts significant digits to a decimal count, which is negative for large values: 1234
    // with s = 2 gives 2 - 1 - 3 = -2 and rounds to 1200, while 0.01234 gives 3 and rounds to
    // 0.012.
    return s - 1 - decimal15(std::fabs(x)).exponent;
}

double RoundValueByMode(double x, int32_t accuracy, int32_t method)
{
    if (IsNoValueDouble(x))
        return x;
    // These code ranges must stay in step with byModeForm, which picks the number of decimals
    // shown from the same codes.
    if (accuracy >= 1 && accuracy <= 6)
        return RoundByMode(x, method, accuracy - 1);
    if (accuracy >= 7 && accuracy <= 10)
        return RoundByMode(x, method, SignificantDecimals(x, accuracy - 6));
    return x;
}

double RoundValueByMode(double x, ecAccuracy accuracy, ecRoundMethod method)
{
    return RoundValueByMode(x, static_cast<int32_t>(accuracy), static_cast<int32_t>(method));
}

QString RoundAndFormat(double x, int32_t method, int d)
{
    if (IsNoValueDouble(x))
        return QString();
    // A negative d still rounds to tens or hundreds, but the formatter takes it as a request for
    // trimmed decimals: 1234.5 at d = -2 gives "1200".
    return FormatFloatDecimals(RoundByMode(x, method, d), d, false);
}

QString RoundAndFormatDot(double x, int32_t method, int d)
{
    if (IsNoValueDouble(x))
        return QString();
    return FormatFloatDecimalsDot(RoundByMode(x, method, d), d, false);
}

QString FormatFloatByMode(double x, int32_t accuracy, int32_t method)
{
    return byModeForm(x, accuracy, method, DecimalSeparator());
}

QString FormatFloatByMode(double x, ecAccuracy accuracy, ecRoundMethod method)
{
    return byModeForm(x, static_cast<int32_t>(accuracy), static_cast<int32_t>(method), DecimalSeparator());
}

QString FormatFloatByModeDot(double x, int32_t accuracy, int32_t method)
{
    return byModeForm(x, accuracy, method, u'.');
}

double InterpolateLinear(double x1, double y1, double x2, double y2, double x)
{
    // Points with practically the same x define no slope, so the result is the no-value marker. An
    // x outside the two points is extrapolated along the same line.
    if (std::fabs(x2 - x1) < DoubleEpsilon())
        return NoValueDouble;
    return ((y2 - y1) * (x - x1)) / (x2 - x1) + y1;
}

double InterpolateLinearInt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x)
{
    if (x1 == x2)
        return NoValueDouble;
    // Widening before the subtraction keeps the difference of two distant int32 values, such as
    // 2000000000 and -2000000000, from overflowing.
    const double dy = static_cast<double>(static_cast<int64_t>(y2) - y1);
    const double dx = static_cast<double>(static_cast<int64_t>(x) - x1);
    const double span = static_cast<double>(static_cast<int64_t>(x2) - x1);
    return (dy * dx) / span + static_cast<double>(y1);
}

} // namespace quarn
