#pragma once
// TEMPORARY stand-in for the number value and formatting units, which are
// being written on another branch. Only what the formula evaluator calls, in
// its simplest form; this file is deleted when those units are merged.

#include "platform/Textutil.h"

#include <QString>
#include <cmath>
#include <cstdint>

namespace quarn {

enum ecAccuracy : int32_t { ecAccuracyShim = 0 };
enum ecRoundMethod : int32_t { ecRoundMethodShim = 0 };

inline double NoValueDouble()
{
    return 1.6e-307;
}
inline bool IsNoValueDouble(double x)
{
    return x == 1.6e-307;
}
inline double DoubleEpsilon()
{
    return 2.220446049250313e-16;
}

inline double TextToFloat(const QString& text, double defaultValue)
{
    return platform::toDoubleDef(platform::trimControl(text), defaultValue);
}

inline double RoundByMode(double x, ecRoundMethod method, int d)
{
    const double scale = std::pow(10.0, d);
    double y = x * scale;
    y = method == 1 ? std::floor(y) : method == 2 ? std::ceil(y) : std::round(y);
    return y / scale;
}

inline double RoundValueByMode(double x, ecAccuracy accuracy, ecRoundMethod method)
{
    const int s = accuracy - 6;
    const int d =
        std::fabs(x) < DoubleEpsilon() ? s - 1 : s - 1 - static_cast<int>(std::floor(std::log10(std::fabs(x))));
    return RoundByMode(x, method, d);
}

} // namespace quarn
