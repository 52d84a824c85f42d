#pragma once
// Every number the PDF writer puts into a file. They never follow the
// process locale (Qt sets it from the environment, so printf would write
// "595,275591" under a comma locale): std::to_chars formats like printf in
// the C locale. A NaN or an infinity is written as "0", so no "nan" or "inf"
// reaches a file.

#include <QByteArray>
#include <cstdint>

namespace quarn::pdf {

// "%.5f", then trailing zeros, a trailing "." and "-0" removed: 2.0 -> "2",
// 128 / 255 -> "0.50196", -0.000001 -> "0".
QByteArray FormatNumber(double value);
// "%f": six decimals, never an exponent (595.2755905 -> "595.275591").
QByteArray FormatReal(double value);
QByteArray FormatInt(std::int64_t value);
QByteArray FormatUInt(std::uint32_t value);
// "%010u": the cross-reference offsets.
QByteArray FormatOffset(std::uint32_t value);

} // namespace quarn::pdf
