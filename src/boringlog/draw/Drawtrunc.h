#pragma once
// Real positions and lengths become drawing units by truncation toward zero,
// never by rounding. Values outside 32 bits (or not finite) would make the
// conversion undefined; they are clamped (NaN gives 0), which only ever
// happens for hostile stored sizes, whose shapes then fall outside any clip.

#include <cmath>
#include <cstdint>
#include <limits>

namespace quarn::draw {

inline int32_t TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace quarn::draw
