#pragma once
// The design standard whose typical values and N-value tables the by-table
// method of a calculation uses (unit volume weight, shear resistance angle,
// cohesion). Stored by its value name; a text that is no name reads as
// "undefined", a value outside 1 to 13 writes "undefined".
//
// The standards 2, 3, 7 and 10 to 12 have built-in unit-weight tables by N
// value; 4 and 5 use those of 3; 13 has a data set without tables.

#include "foundation/Param.h"

#include <QString>
#include <cstdint>

namespace calc::by_table {

enum class ecCalcMethod : int32_t {
    undefined = 0,
    by_wet_density = 1,
    by_construction = 2,
    by_road_bridge_common = 3,
    by_road_earthwork_wall_a = 4,
    by_road_earthwork_embank_a = 5,
    by_road_earthwork_embank_b = 6,
    by_road_earthwork_soft = 7,
    by_nexco_1_earthwork = 8,
    by_ground_material_book = 9,
    by_railroad_soil = 10,
    by_railroad_base_a = 11,
    by_railroad_base_b = 12,
    by_other_standard = 13,
};

// Whether the standard reaches a data set of N-value tables (2 to 5, 7 and
// 10 to 13).
bool HasNValueTables(ecCalcMethod method);

} // namespace calc::by_table

namespace calc {

by_table::ecCalcMethod TableCalcMethodFromName(const QString& name);
QString TableCalcMethodToName(by_table::ecCalcMethod method);

} // namespace calc

namespace quarn::param {

template <> struct TSetParamFuncObject<calc::by_table::ecCalcMethod, QString> {
    bool FromText(const QString& text, calc::by_table::ecCalcMethod& value) const;
    bool ToText(calc::by_table::ecCalcMethod value, QString& text) const;
};

} // namespace quarn::param
