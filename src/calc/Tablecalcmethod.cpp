/*
 * Maps the design standards of the by-table method to their stored names and back, and tells which
 * of them reach N-value tables. The parameter adapters at the end only forward to the two name
 * functions, so a single table decides every conversion.
 */
#include "calc/Tablecalcmethod.h"

#include "document/Enumnames.h"

namespace calc {

namespace {

// Position 0 doubles as the name of every value outside the table.
constexpr quarn::param::detail::TFallbackNameTable<by_table::ecCalcMethod, 14> kStandards{
    {u"undefined", u"by_wet_density", u"by_construction", u"by_road_bridge_common", u"by_road_earthwork_wall_a",
     u"by_road_earthwork_embank_a", u"by_road_earthwork_embank_b", u"by_road_earthwork_soft", u"by_nexco_1_earthwork",
     u"by_ground_material_book", u"by_railroad_soil", u"by_railroad_base_a", u"by_railroad_base_b",
     u"by_other_standard"},
    0,
    0};

} // namespace

namespace by_table {

// The default branch covers undefined, by_wet_density, by_road_earthwork_embank_b,
// by_nexco_1_earthwork and by_ground_material_book. A standard added to the enumeration also lands
// there until it gets a case.
bool HasNValueTables(ecCalcMethod method)
{
    switch (method) {
    case ecCalcMethod::by_construction:
    case ecCalcMethod::by_road_bridge_common:
    case ecCalcMethod::by_road_earthwork_wall_a:
    case ecCalcMethod::by_road_earthwork_embank_a:
    case ecCalcMethod::by_road_earthwork_soft:
    case ecCalcMethod::by_railroad_soil:
    case ecCalcMethod::by_railroad_base_a:
    case ecCalcMethod::by_railroad_base_b:
    case ecCalcMethod::by_other_standard:
        return true;
    default:
        return false;
    }
}

} // namespace by_table

by_table::ecCalcMethod TableCalcMethodFromName(const QString& name)
{
    // The result of FromText is ignored, so the start value makes sure that a defined standard is
    // returned in any case.
    by_table::ecCalcMethod value = by_table::ecCalcMethod::undefined;
    kStandards.FromText(name, value);
    return value;
}

QString TableCalcMethodToName(by_table::ecCalcMethod method)
{
    QString text;
    kStandards.ToText(method, text);
    return text;
}

} // namespace calc

namespace quarn::param {

bool TSetParamFuncObject<calc::by_table::ecCalcMethod, QString>::FromText(const QString& text,
                                                                          calc::by_table::ecCalcMethod& value) const
{
    // Success is reported for every text: an unknown name has already become undefined and is no
    // error to the caller.
    value = calc::TableCalcMethodFromName(text);
    return true;
}

bool TSetParamFuncObject<calc::by_table::ecCalcMethod, QString>::ToText(calc::by_table::ecCalcMethod value,
                                                                        QString& text) const
{
    text = calc::TableCalcMethodToName(value);
    return true;
}

} // namespace quarn::param
