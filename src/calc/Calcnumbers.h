#pragma once
// The reals a calculation keeps: a value that is empty, NaN or infinite
// becomes the no-value real, so that nothing non-finite is ever computed
// on, stored or written.

#include "values/Numeric.h"
#include "values/Valiant.h"

#include <cmath>

namespace calc {

inline double FiniteOrNoValue(double value)
{
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

// A stored or delivered value as a usable real.
inline double FiniteNumberOf(const quarn::TValiant& value)
{
    return value.IsEmpty() ? quarn::NoValueDouble : FiniteOrNoValue(value.ToDouble());
}

} // namespace calc
