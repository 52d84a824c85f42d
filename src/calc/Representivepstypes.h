#pragma once
// The enumerations of the representative wave-velocity sheet, stored by
// their value names exactly as written here:
//
// - ecGeologicalAge: the age of a layer for the N-value methods: "unknown"
//   0, "holocene" 1, "pleistocene" 2.
// - calc::representive_ps::ecCalcMethod: the statistic the PS-logging
//   columns adopt: "undefined" 0, "average" 1, "weighted_average" 2,
//   "mode" 3.
//
// Names are compared exactly (letter case included). The conversions always
// succeed: a text that is no name reads as 0, a number outside the table
// writes the name of 0. The wave (ecPSType) is the organized PS logging's.

#include "foundation/Param.h"

#include <QString>
#include <cstdint>

enum class ecGeologicalAge : int32_t {
    unknown = 0,
    holocene = 1,
    pleistocene = 2,
};

namespace calc::representive_ps {

enum class ecCalcMethod : int32_t {
    undefined = 0,
    average = 1,
    weighted_average = 2,
    mode = 3,
};

QString GeologicalAgeName(ecGeologicalAge age);
ecGeologicalAge GeologicalAgeFromName(const QString& name);
QString CalcMethodName(ecCalcMethod method);
ecCalcMethod CalcMethodFromName(const QString& name);

} // namespace calc::representive_ps

namespace quarn::param {

template <> struct TSetParamFuncObject<ecGeologicalAge, QString> {
    bool FromText(const QString& text, ecGeologicalAge& value) const;
    bool ToText(ecGeologicalAge value, QString& text) const;
};

template <> struct TSetParamFuncObject<calc::representive_ps::ecCalcMethod, QString> {
    bool FromText(const QString& text, calc::representive_ps::ecCalcMethod& value) const;
    bool ToText(calc::representive_ps::ecCalcMethod value, QString& text) const;
};

} // namespace quarn::param
