/*
 * Settles which rock or soil class a strength row uses. The row's own class wins; otherwise the
 * layer is read in a fixed order: its type, its rock group if the type is a rock class, its soil
 * name, and last the rock group alone.
 */
#include "calc/Rocksoiltype.h"

#include "calc/Calcdata.h"
#include "document/Layer.h"

namespace calc::viscosity {

namespace {

bool isRockGroup(ecRockSoilType type)
{
    return type == ecRockSoilType::sandstone_or || type == ecRockSoilType::andesite ||
           type == ecRockSoilType::mudstone_or;
}

// These classes tell only hardness. They are never returned for a layer; they just let its rock
// group decide early.
bool isRockClass(ecRockSoilType type)
{
    return type == ecRockSoilType::soft_rock || type == ecRockSoilType::semi_hard_rock ||
           type == ecRockSoilType::hard_rock || type == ecRockSoilType::very_hard_rock;
}

} // namespace

ecRockSoilType GetEffectiveRockSoilType(ecRockSoilType own, const TLayer* layer)
{
    if (own != ecRockSoilType::by_layer)
        return own;
    if (!layer)
        return ecRockSoilType::unknown;

    const ecRockSoilType rock = layer->GetRockType();
    switch (layer->GetType()) {
    case ecRockSoilType::fine_soil:
    case ecRockSoilType::sandy_soil:
    case ecRockSoilType::gravely_soil:
        return layer->GetType();
    // Sand with gravel counts as gravel here, so this type never reaches the soil name.
    case ecRockSoilType::sand_gravel:
        return ecRockSoilType::gravely_soil;
    default:
        // A rock layer without one of the three rock groups is judged by
        // its soil and rock names below.
        if (isRockClass(layer->GetType()) && isRockGroup(rock))
            return rock;
        break;
    }

    switch (layer->GetSoilType()) {
    case ecRockSoilType::cray:
    case ecRockSoilType::silt:
    case ecRockSoilType::fine_soil:
        return ecRockSoilType::fine_soil;
    case ecRockSoilType::sand:
    case ecRockSoilType::sandy_soil:
    case ecRockSoilType::sand_with_gravel:
    case ecRockSoilType::kanto_loam:
    case ecRockSoilType::shirasu:
    case ecRockSoilType::organic_soil:
        return ecRockSoilType::sandy_soil;
    case ecRockSoilType::gravel:
    case ecRockSoilType::gravely_soil:
    case ecRockSoilType::sand_gravel:
        return ecRockSoilType::gravely_soil;
    case ecRockSoilType::sandstone_or:
    case ecRockSoilType::andesite:
    case ecRockSoilType::mudstone_or:
        return layer->GetSoilType();
    default:
        break;
    }

    // The rock group counts here even if the type is no rock class: andesite with an undecided
    // soil name still gives andesite.
    return isRockGroup(rock) ? rock : ecRockSoilType::unknown;
}

ecRockSoilType GetEffectiveRockSoilType(ecRockSoilType own, const TBasicLayerCalcData& row)
{
    // Tested before the call so that the layer is looked up only for by_layer.
    if (own != ecRockSoilType::by_layer)
        return own;
    return GetEffectiveRockSoilType(own, row.GetLayer());
}

} // namespace calc::viscosity
