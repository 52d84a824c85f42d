/*
 * Turns values into display text by the current options, which are read at each call, so a changed
 * rounding method or unit shows in the next text. The number formatters give empty text for no
 * value. Those taking an accuracy code round by the option first and then lay out the digits. The
 * N-value texts and the geometric mean stand apart from that path.
 */
#include "document/Valueformat.h"

#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "platform/Quarnerror.h"
#include "values/Numeric.h"
#include "values/Numformat.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t roundMethod()
{
    return static_cast<int32_t>(GetCurrentOptions().GetRoundMethod());
}

// The exponent-form mantissa decimals of an accuracy code.
int variantDecimals(int32_t accuracy)
{
    // Code 3 gives 2 decimals and code 8 gives 1, which with the leading mantissa digit makes two
    // digits.
    if (accuracy >= 1 && accuracy <= 6)
        return accuracy - 1;
    if (accuracy >= 7 && accuracy <= 10)
        return accuracy - 7;
    return -1;
}

// The shortest decimal text of a finite real taken at 15 significant digits,
// always in plain (non-exponent) form, with the user's separator.
QString plainDecimalText(double value)
{
    // Fourteen decimals after the leading digit make 15 significant ones, which hides binary tails
    // such as that of 0.1 + 0.2. The text has a plain point whatever the locale.
    const QString e = QString::number(value, 'e', 14); // -d.dddddddddddddde-05
    const qsizetype ePos = e.indexOf(u'e');
    if (ePos < 0)
        return e;
    bool negative = e.startsWith(u'-');
    QString digits = e.mid(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    digits.remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();
    // One digit is kept so that zero does not become empty.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString text;
    if (exponent < 0) {
        // For 0.00012 the digits are "12" and the exponent is -4, so three zeros go in between.
        text = QStringLiteral("0") + quarn::DecimalSeparator() + QString(-exponent - 1, u'0') + digits;
    } else {
        const qsizetype whole = exponent + 1;
        if (digits.size() <= whole) {
            // For 1200 the digits are "12" and whole is 4, so two zeros are put back.
            text = digits + QString(whole - digits.size(), u'0');
        } else {
            text = digits.left(whole) + quarn::DecimalSeparator() + digits.mid(whole);
        }
    }
    return negative ? u'-' + text : text;
}

} // namespace

int DecimalsByMagnitude(double value, int decimals)
{
    // Only -2 asks for decimals by size; other counts pass through unchanged.
    if (decimals != -2)
        return decimals;
    const double a = std::fabs(value);
    // The sign plays no part: 25 and -25 get 1 decimal, 0.05 gets 4. Zero falls through to 8.
    if (a >= 10)
        return 1;
    if (a >= 1)
        return 2;
    if (a >= 0.1)
        return 3;
    if (a >= 0.01)
        return 4;
    if (a >= 0.001)
        return 5;
    if (a >= 0.0001)
        return 6;
    if (a >= 0.00001)
        return 7;
    return 8;
}

double RoundByOption(double value, int32_t accuracy)
{
    return quarn::RoundValueByMode(value, accuracy, roundMethod());
}

QString FormatByOption(double value, int decimals)
{
    if (quarn::IsNoValueDouble(value))
        return QString();
    // The decimals come from the value before rounding, so 9.996 gets 2 even where rounding takes
    // it to 10.
    return quarn::RoundAndFormat(value, roundMethod(), DecimalsByMagnitude(value, decimals));
}

QString FormatFixedByOption(double value, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(value))
        return QString();
    return quarn::FormatFloatByMode(value, accuracy, roundMethod());
}

QString FormatByOptionVariant(double value, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(value))
        return QString();
    return quarn::FormatFloatSignificant(RoundByOption(value, accuracy), variantDecimals(accuracy));
}

QString FormatFixedByOptionVariant(double permeability, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(permeability))
        return QString();
    double y = RoundByOption(permeability, accuracy);
    // The factor comes after the rounding, so it moves the point of the digits already chosen.
    if (GetCurrentOptions().GetPermeabilityUnit() == ecPermeabilityUnit::centimeter)
        y *= 100;
    return quarn::FormatFloatSignificant(y, variantDecimals(accuracy));
}

QString FormatByPattern(double modulus, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(modulus))
        return QString();
    // The unit is converted before rounding, so the accuracy applies to the number shown: 2345
    // becomes 2.345 first, and code 3 then shows two decimals of that.
    double value = modulus;
    if (GetCurrentOptions().GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2)
        value *= 0.001;
    const double y = RoundByOption(value, accuracy);
    // Code 1 has its own pattern because the one below would end in a bare point.
    if (accuracy == 1)
        return quarn::FormatFloat(QStringLiteral("0"), y);
    if (accuracy >= 2 && accuracy <= 6)
        return quarn::FormatFloat(QStringLiteral("0.") + QString(accuracy - 1, u'0'), y);
    // Codes 7 to 10 ask for 1 to 4 significant digits.
    if (accuracy >= 7 && accuracy <= 10)
        return SignificantDigitsText(y, accuracy - 6);
    return FormatFixedByOption(y, accuracy);
}

QString SignificantDigitsText(double value, int digits)
{
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    const QChar point = quarn::DecimalSeparator();
    const double a = std::fabs(value);
    // Zero has no first significant digit to count from, so zeros are padded instead: 3 digits
    // give "0.00", and 5 or more give "0.0000".
    if (a <= quarn::DoubleEpsilon()) {
        if (digits <= 1)
            return QStringLiteral("0");
        return QStringLiteral("0") + point + QString(std::min(digits, 5) - 1, u'0');
    }
    // The text is cut, not rounded, to the digits asked for, so callers round first. Whole digits
    // are never dropped: 123.45 gives "123" for 2 digits and "123.4" for 4.
    if (a >= 1) {
        const QString t = quarn::FormatFloat(QStringLiteral("0.00000"), value);
        int count = 0;
        bool pointPassed = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c.isDigit()) {
                ++count;
                if (count >= digits && pointPassed)
                    return t.left(i + 1);
            } else if (c == point) {
                if (count >= digits)
                    return t.left(i);
                pointPassed = true;
            }
        }
        return t;
    }
    // Below 1 the shortest text is cut after n significant digits. The plain
    // form is used whatever the size, so values below 0.0001 (where the
    // shortest text would take the exponent form) are cut the same way.
    const QString t = plainDecimalText(value) + QStringLiteral("00000");
    const qsizetype p = t.indexOf(point);
    if (p < 0)
        return t;
    for (qsizetype i = p + 1; i < t.size(); ++i) {
        // Counting starts at the first nonzero decimal: 0.01234 with 2 digits gives "0.012". The
        // zeros appended above let 0.5 with 3 digits give "0.500".
        if (t[i] != u'0')
            return t.left(std::min(t.size(), i + digits));
    }
    return t;
}

QString FormatNValue(int32_t blows, int32_t penetration, int32_t standard, bool forced)
{
    if (quarn::IsNoValue(blows) || quarn::IsNoValue(penetration))
        return QString();
    const QString t = QString::number(blows);
    // The standard penetration goes without saying, so only the blows are written unless forced.
    if (!forced && penetration == standard)
        return t;
    if (!GetCurrentOptions().GetSptLengthMm()) {
        // The penetration is split into tens and a remainder without floating point: 50 blows over
        // 125 give "50/12.5". A C++ remainder takes the sign of its dividend, so abs keeps a
        // second minus out.
        const int32_t r = penetration % 10;
        const int32_t c = penetration / 10;
        if (r != 0)
            return t + u'/' + QString::number(c) + u'.' + QString::number(std::abs(r));
        return t + u'/' + QString::number(c);
    }
    return t + u'/' + QString::number(penetration);
}

QString FormatNValue300(int32_t blows, int32_t penetration, bool forced)
{
    return FormatNValue(blows, penetration, 300, forced);
}

QString GetShearAngleTerm()
{
    return GetCurrentOptions().GetShearResistanceName() == ecShearResistanceName::inner_friction_angle
               ? QStringLiteral("内部摩擦角")
               : QStringLiteral("せん断抵抗角");
}

void TGeometricMean::Add(double value)
{
    // The negated test also refuses NaN, which a plain "not above" comparison would let through to
    // the logarithm.
    if (!(value > quarn::DoubleEpsilon()))
        throw quarn::EQuarnError(QStringLiteral("TGeometricMean: value not above zero"));
    values_.push_back(value);
}

double TGeometricMean::Result() const
{
    // Without this an empty mean would divide zero by zero.
    if (values_.empty())
        return quarn::NoValueDouble;
    double sum = 0;
    // Summing logarithms avoids the overflow a long product could reach; 1 and 100 give 10.
    for (const double v : values_)
        sum += std::log(v);
    return std::exp(sum / static_cast<double>(values_.size()));
}
