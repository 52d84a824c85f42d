#pragma once
// How a layer entry of an overburden stress location gets its wet unit
// weight, stored by value name:
//
//   "layer" 0              the adopted weight of the entry's layer in the
//                          unit-weight data set of the location's data set
//   "site_wet_density" 1   the mean wet density of the site's samples
//   "other_group_layer" 2  the adopted weight of a row of another data set
//   "user" 3               typed by the user
//
// Unlike the other enumerations of the sheets, a name outside the table
// reads as "layer" and fails, so a damaged layer entry is dropped rather
// than silently re-bound; a value outside the table writes "layer" and fails.

#include "foundation/Param.h"

#include <QString>
#include <cstdint>

namespace calc::overburden_stress {

enum class ecSettingMethod : int32_t {
    layer = 0,
    site_wet_density = 1,
    other_group_layer = 2,
    user = 3,
};

bool SettingMethodFromText(const QString& text, ecSettingMethod& value);
bool SettingMethodToText(ecSettingMethod value, QString& text);

} // namespace calc::overburden_stress

namespace quarn::param {

template <> struct TSetParamFuncObject<calc::overburden_stress::ecSettingMethod, QString> {
    bool FromText(const QString& text, calc::overburden_stress::ecSettingMethod& value) const
    {
        return calc::overburden_stress::SettingMethodFromText(text, value);
    }
    bool ToText(calc::overburden_stress::ecSettingMethod value, QString& text) const
    {
        return calc::overburden_stress::SettingMethodToText(value, text);
    }
};

} // namespace quarn::param
