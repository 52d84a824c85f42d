#pragma once
// The three method variants of a shear resistance angle data set, stored by
// their value names (compared exactly: another letter case or blanks read as
// "undefined"; a value outside the table writes "undefined"):
//
// - ecTriaxialCalcMethod: the evaluation of triaxial tests. Stored and copied
//   only: the triaxial method always takes the total-stress, normally
//   consolidated angle.
// - ecN1ValueCalcMethod: the design standard of the corrected-N method.
// - ecNValueCalcMethod: the formula of the representative-N method.

#include "foundation/Param.h"

#include <QString>
#include <cstdint>

namespace calc::shear_resistance_angle {

enum class ecTriaxialCalcMethod : int32_t {
    undefined = 0,
    tangent_of_mohrs_circle = 1,
    compression_consolidation = 2,
    half_compression_average_ef_stress = 3,
};

enum class ecN1ValueCalcMethod : int32_t {
    undefined = 0,
    construction = 1,
    road_earthwork_wall = 2,
    road_bridge_under = 3,
    railroad_soil = 4,
    railroad_base = 5,
};

enum class ecNValueCalcMethod : int32_t {
    undefined = 0,
    peck = 1,
    dunham = 2,
    old_standard = 3,
    osaki = 4,
    user_define = 5,
};

bool TriaxialCalcMethodFromText(const QString& text, ecTriaxialCalcMethod& value);
bool TriaxialCalcMethodToText(ecTriaxialCalcMethod value, QString& text);
bool N1ValueCalcMethodFromText(const QString& text, ecN1ValueCalcMethod& value);
bool N1ValueCalcMethodToText(ecN1ValueCalcMethod value, QString& text);
bool NValueCalcMethodFromText(const QString& text, ecNValueCalcMethod& value);
bool NValueCalcMethodToText(ecNValueCalcMethod value, QString& text);

// The window's label of a corrected-N standard; empty for "undefined".
QString N1ValueCalcMethodLabel(ecN1ValueCalcMethod value);

} // namespace calc::shear_resistance_angle

namespace quarn::param {

template <> struct TSetParamFuncObject<calc::shear_resistance_angle::ecTriaxialCalcMethod, QString> {
    bool FromText(const QString& text, calc::shear_resistance_angle::ecTriaxialCalcMethod& value) const
    {
        return calc::shear_resistance_angle::TriaxialCalcMethodFromText(text, value);
    }
    bool ToText(calc::shear_resistance_angle::ecTriaxialCalcMethod value, QString& text) const
    {
        return calc::shear_resistance_angle::TriaxialCalcMethodToText(value, text);
    }
};

template <> struct TSetParamFuncObject<calc::shear_resistance_angle::ecN1ValueCalcMethod, QString> {
    bool FromText(const QString& text, calc::shear_resistance_angle::ecN1ValueCalcMethod& value) const
    {
        return calc::shear_resistance_angle::N1ValueCalcMethodFromText(text, value);
    }
    bool ToText(calc::shear_resistance_angle::ecN1ValueCalcMethod value, QString& text) const
    {
        return calc::shear_resistance_angle::N1ValueCalcMethodToText(value, text);
    }
};

template <> struct TSetParamFuncObject<calc::shear_resistance_angle::ecNValueCalcMethod, QString> {
    bool FromText(const QString& text, calc::shear_resistance_angle::ecNValueCalcMethod& value) const
    {
        return calc::shear_resistance_angle::NValueCalcMethodFromText(text, value);
    }
    bool ToText(calc::shear_resistance_angle::ecNValueCalcMethod value, QString& text) const
    {
        return calc::shear_resistance_angle::NValueCalcMethodToText(value, text);
    }
};

} // namespace quarn::param
