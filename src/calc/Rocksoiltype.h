#pragma once
// The rock/soil class a strength row computes with. A row may name its own
// class; "by_layer" takes it from the layer definition, reduced to the
// classes the strength formulas know: fine_soil, sandy_soil, gravely_soil
// and the three rock groups sandstone_or, andesite and mudstone_or
// ("unknown" when the layer gives none of them).
//
// The cohesion and the shear resistance angle rows share this one rule: both
// call the form over the row's own class and its layer.

#include "document/Site.h"

#include <cstdint>

class TLayer;

namespace calc {
class TBasicLayerCalcData;
}

namespace calc::viscosity {

// own: the row's "rock_soil_type"; layer: the row's layer in the strata
// registry, null when it has none.
ecRockSoilType GetEffectiveRockSoilType(ecRockSoilType own, const TLayer* layer);

// The same with the layer of a layer row looked up in the current
// document's strata registry.
ecRockSoilType GetEffectiveRockSoilType(ecRockSoilType own, const TBasicLayerCalcData& row);

} // namespace calc::viscosity
