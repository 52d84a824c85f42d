#pragma once
// Text helpers that the class library of the original platform gives and Qt
// does not give in the same form. All conversions here are locale-free: "."
// is the only decimal point, only half-width ASCII digits count, and a refused
// text is reported by flag, never by exception.

#include <QString>
#include <cstdint>
#include <optional>

namespace quarn::platform {

// Removes leading and trailing characters up to U+0020 (blanks and control
// characters), as the original platform's Trim does. Full-width blanks stay.
QString trimControl(const QString& text);
// The same as a view into the text, for readers that only look at it.
QStringView trimControlView(QStringView text);
QString trimLeftControl(const QString& text);
QString trimRightControl(const QString& text);

// The text as a name is compared: without any blank (half-width and
// full-width spaces, tabs, line breaks) and with the full-width forms of
// ASCII letters, digits and signs taken as the half-width ones; letter case
// stays. Deliveries write one survey's name with either kind of space or
// bracket, or with a blank one of them lacks ("事業八田" and "事業　八田"),
// so names that agree here name one thing; the stored name stays as
// delivered.
QString nameKey(const QString& text);

// Strict 32-bit integer conversion: an optional "+" or "-" then one or more
// ASCII digits, nothing else (no blanks, no hex). Out of range is refused.
std::optional<int32_t> toInt32(QStringView text);
// The same with a default for refused texts.
int32_t toInt32Def(const QString& text, int32_t defaultValue);
// Strict 64-bit integer conversion, same grammar.
std::optional<int64_t> toInt64(QStringView text);

// Strict real conversion: optional sign, digits with at most one "." (digits
// on at least one side), optional exponent "e"/"E" with optional sign and
// digits. No blanks, no "inf"/"nan" texts; a result that overflows to an
// infinity is refused. Underflow gives 0 or a subnormal as the nearest double.
std::optional<double> toDouble(QStringView text);
double toDoubleDef(QStringView text, double defaultValue);

// Decimal text of an integer, as IntToStr writes it.
QString intToText(int64_t value);

// True when the text consists of ASCII digits only (and is not empty).
bool isAsciiDigits(const QString& text);

}  // namespace quarn::platform
