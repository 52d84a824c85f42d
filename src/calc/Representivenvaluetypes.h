#pragma once
// The two enumerations of the representative N value sheet, stored by their
// value names exactly as written here ("altanative", "limitaiton" included):
//
// - ecCalcMethod: how a row adopts its value: "undefined" 0, "average" 1,
//   "average_minus_half_s_dev" 2, "discriminant" 3, "mode" 4,
//   "altanative" 5 (another row's value), "user" 6.
// - ecLimit: what an N value above its upper limit becomes: "none" 0 (kept),
//   "limitaiton" 1 (held at the limit and marked), "reject" 2 (marked and
//   left out).
//
// The conversions always succeed: a text that is no name reads as 0, a
// number outside the table writes the name of 0.

#include "foundation/Param.h"

#include <QString>
#include <cstdint>

namespace calc::representive_n_value {

enum class ecCalcMethod : int32_t {
    undefined = 0,
    average = 1,
    average_minus_half_s_dev = 2,
    discriminant = 3,
    mode = 4,
    altanative = 5,
    user = 6,
};

enum class ecLimit : int32_t {
    none = 0,
    limitaiton = 1,
    reject = 2,
};

QString CalcMethodName(ecCalcMethod method);
ecCalcMethod CalcMethodFromName(const QString& name);
QString LimitName(ecLimit limit);
ecLimit LimitFromName(const QString& name);

} // namespace calc::representive_n_value

namespace quarn::param {

template <> struct TSetParamFuncObject<calc::representive_n_value::ecCalcMethod, QString> {
    bool FromText(const QString& text, calc::representive_n_value::ecCalcMethod& value) const;
    bool ToText(calc::representive_n_value::ecCalcMethod value, QString& text) const;
};

template <> struct TSetParamFuncObject<calc::representive_n_value::ecLimit, QString> {
    bool FromText(const QString& text, calc::representive_n_value::ecLimit& value) const;
    bool ToText(calc::representive_n_value::ecLimit value, QString& text) const;
};

} // namespace quarn::param
