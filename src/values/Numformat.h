#pragma once
// Number text formatting and rounding.
//
// One rule for every rounding here: binary artefacts never decide a digit.
// - Texts round the decimal value of a real taken at 15 significant digits,
//   with exact halves away from zero (1.115 at 2 decimals is "1.12", 0.125 is
//   "0.13").
// - RoundByMode and everything built on it snap the scaled value to the
//   nearest half or integer when it lies within a relative 1e-9 of it (never
//   more than a millionth of the rounding step, unless binary noise is larger)
//   before taking floor, ceiling or the nearest integer (round down of 0.29 at
//   2 decimals is 0.29, half up of 1.005 is 1.01).
//
// Texts shown to the user use the user's decimal separator; the "Dot"
// variants always write "." and are the ones for files. The no-value real,
// NaN and the infinities give the empty text in every formatter. No digit
// grouping is ever written, and a text whose digits are all zero carries no
// minus sign.

#include <QChar>
#include <QString>
#include <cstdint>

namespace quarn {

// Accuracy code of the calculation sheets and the document's value
// formatting; stored by the names AccuracyName gives. Any other code acts as
// undefined.
enum class ecAccuracy : int32_t {
    undefined = 0, // no rounding, shortest text
    numeric = 1,   // 0 decimals
    sub_decimal_1 = 2,
    sub_decimal_2 = 3,
    sub_decimal_3 = 4,
    sub_decimal_4 = 5,
    sub_decimal_5 = 6,
    sig_degit_1 = 7,
    sig_degit_2 = 8,
    sig_degit_3 = 9,
    sig_degit_4 = 10,
};

// Rounding method; stored by the names RoundMethodName gives. Any other code
// acts as rounding.
enum class ecRoundMethod : int32_t {
    rounding = 0,   // nearest, halves away from zero
    round_down = 1, // toward negative infinity
    round_up = 2,   // toward positive infinity
};

// "undefined", "numeric", "sub_decimal_1" ... "sig_degit_4"; the empty text
// for a code outside 0 to 10.
QString AccuracyName(int32_t accuracy);
// The code of a stored name; `defaultValue` for an unknown name.
int32_t AccuracyFromName(const QString& name, int32_t defaultValue = 0);
// "rounding", "round_down", "round_up"; the empty text for any other code.
QString RoundMethodName(int32_t method);
int32_t RoundMethodFromName(const QString& name, int32_t defaultValue = 0);

// The user's decimal separator: the first character of the system locale's
// decimal point, read once at first use ("." when the locale gives none).
QChar DecimalSeparator();
// Replaces the separator (tests, or a program setting).
void SetDecimalSeparator(QChar separator);

bool IsZeroDouble(double x);
QString BoolToDisplayText(bool b);
// The empty text for the no-value integer, otherwise the decimal text.
QString IntToDisplayText(int32_t n);
// "0", "0.0" ... "0.0000000" for 0 to 7; "0.00000000" for 8 or more and for
// any negative n.
QString DecimalsFormat(int n);
// The first occurrence of the user's separator replaced by ".".
QString NormalizeDecimalPoint(const QString& text);
// TextToFloat with that default.
double TextToFloatDef(const QString& text, double defaultValue);
// Backslash n becomes CR LF, two backslashes one; any other backslash pair
// stays as it is; a backslash at the end is kept.
QString DecodeEscapes(const QString& text);
QString UnescapeText(const QString& text);
// The text without any CR or LF.
QString RemoveLineBreaks(const QString& text);

// Number patterns of the class library: sections for positive, negative and
// zero values separated by ";", "0" digit places, "#" optional digits, "."
// the decimal point (written as the user's separator), "E+"/"E-" with zeros
// for the exponent (its sign always written with "E+"), quoted or other
// characters as literals. No grouping.
QString FormatFloat(const QString& pattern, double x);
QString FormatFloatDot(const QString& pattern, double x);

// Exponent form: n < 0 shortest (1.2345E+3, 1.0E+3), n = 0 "1E+5", n > 0 n
// decimals (at most 8) and at least two exponent digits (1.23E+05). |x| not
// above DoubleEpsilon gives "0".
QString FormatFloatExponent(double x, int n);
QString FormatFloatExponentDot(double x, int n);
QString FormatFloatSignificant(double x, int n);
QString FormatFloatSignificantDot(double x, int n);
// Fixed decimals, with the exponent form when |x| is not above 1e-6 or is
// 100000 or more. n < 0 shortest (at most 8 decimals); n = 0 no decimals;
// n > 0 n decimals (at most 8), trailing zeros dropped when `trim` is set.
QString FormatFloatDecimals(double x, int n, bool trim);
QString FormatFloatDecimalsDot(double x, int n, bool trim);
// Ten decimals with trailing zeros and a trailing point removed (2.5, 3,
// -0.125; 1e-11 gives 0). Always "." (the graph files are written with it).
QString FormatFloatTrimmed(double x);

// x times 10^n and x times 10^-n, each a multiplication by a power of ten.
double MultiplyPow10(double x, int n);
double DividePow10(double x, int n);
// x to the integer power n by squaring; the no-value real passes through.
double IntPowerReal(double x, int n);
// a to the power b in 32-bit integers; the no-value integer passes through,
// b < 0 gives 0, an overflow gives the no-value integer.
int32_t IntPower(int32_t a, int32_t b);

// x rounded at d decimals: method 1 floor, 2 ceiling, any other the nearest
// with halves away from zero (see the rule above). The no-value real, NaN and
// the infinities pass through unchanged.
double RoundByMode(double x, int32_t method, int d);
double RoundByMode(double x, ecRoundMethod method, int d);
// A value already scaled to its rounding step (x times 10^d) rounded to an
// integer by the method, with the same snapping: the building block of every
// rounding to decimals in the system.
double RoundScaled(double scaled, int32_t method);
// Nearest at d decimals; the no-value real passes through.
double RoundHalf(double x, int d);
// Decimals that keep s significant digits of x (s - 1 for |x| below
// DoubleEpsilon); the magnitude is that of x's decimal value at 15 digits.
int SignificantDecimals(double x, int s);
// x rounded as the accuracy code says; the no-value real passes through.
double RoundValueByMode(double x, int32_t accuracy, int32_t method);
double RoundValueByMode(double x, ecAccuracy accuracy, ecRoundMethod method);
// Text of x rounded at d decimals, written with d decimals.
QString RoundAndFormat(double x, int32_t method, int d);
QString RoundAndFormatDot(double x, int32_t method, int d);
// Text of x by the accuracy code (decimals, or significant digits chosen by
// the magnitude of x before rounding).
QString FormatFloatByMode(double x, int32_t accuracy, int32_t method);
QString FormatFloatByMode(double x, ecAccuracy accuracy, ecRoundMethod method);
QString FormatFloatByModeDot(double x, int32_t accuracy, int32_t method);

// y at x on the line through (x1, y1) and (x2, y2); the no-value real when
// |x2 - x1| is below DoubleEpsilon.
double InterpolateLinear(double x1, double y1, double x2, double y2, double x);
// The same for integer points (differences formed without overflow); the
// no-value real when x1 = x2.
double InterpolateLinearInt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x);

} // namespace quarn
