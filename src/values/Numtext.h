#pragma once
// Numeric text checks and conversions of texts into numbers, number values
// and times. Every function here takes outside text (cells, files): none
// throws and none shows a message; failure is told by the result, by the
// default, or by an empty value. Only half-width ASCII digits, signs and "."
// count as parts of a number (full-width digits only in TextToTime).

#include "values/Numeric.h"

#include <QString>
#include <cstdint>

namespace quarn {

// After trimming: a sign or digit first, digits after it. A lone sign passes.
bool IsIntegerText(const QString& text);
// After trimming: ".", a sign or a digit first, then digits and at most one
// point in the whole text. A lone sign or point passes; no exponent form.
bool IsDecimalText(QStringView text);

// False for exactly "0" and for "false" in any letter case; true for every
// other text, the empty text included. Not trimmed.
bool TextToBool(const QString& text);

// Sign mode 1: negative values count as invalid.
inline constexpr int32_t SignModeAny = 0;
inline constexpr int32_t SignModeNonNegative = 1;

// The trimmed text as a 32-bit integer; the default for the empty text, for
// a text that is no integer or out of range, for the marker's own text, and
// (sign mode 1) for a negative number.
int32_t TextToInt(const QString& text, int32_t defaultValue, int32_t signMode = SignModeAny);

// The trimmed text as a real (optional sign, digits with at most one point,
// an optional exponent); the default for anything else, infinities and
// "nan"/"inf" texts included.
double TextToFloat(const QString& text, double defaultValue);

// "h:n[:s]" with "-", ".", "/", ":", U+30FB, U+FF0F or U+FF1A as separators and
// half- or full-width digits; a third separator ends the reading. On success
// `time` is the fraction of a day. Not trimmed.
bool TextToTime(const QString& text, double& time);

// Fixed-decimal value of the text with `decimals` decimals (kind 0x202):
// empty for the empty or an unparsable text, and (sign mode 1) for a negative
// value. decimals above 8 raise EQuarnError.
TFixFloat TextToFixFloat(const QString& text, int decimals, int32_t signMode = SignModeAny);
// The same as a depth (five decimals).
TDepth TextToDepth(const QString& text, int32_t signMode = SignModeAny);
// Exponent-form value of the text, normalised first (see below); empty when
// the text is empty or refused.
TExponential TextToExponential(const QString& text, int decimals = 2, int32_t exponentDigits = 2);

// Rewrites a number text as sign, one digit, a point, exactly `decimals`
// digits (cut, not rounded), "E", the exponent's sign and at least two
// exponent digits ("12345" gives "1.23E+04"). Leading zeros are skipped, so
// the value is kept ("0012" gives "1.20E+01"). False (text unchanged) for a
// text that is no number.
bool NormalizeExponentText(QString& text, int decimals);

// The date value of the trimmed text read by ParseJapaneseDate (Western and
// era dates); 0 when the text is no date.
double TextToDate(const QString& text);

// Checks a typed number: trimmed in place; the empty text is accepted. A
// number (not negative unless allowed) is rewritten with exactly `decimals`
// decimals and accepted; anything else is refused: the previous text comes
// back and the result is false.
bool ValidateNumberText(QString& text, const QString& previousText, int decimals, bool negativesAllowed);

} // namespace quarn
