#pragma once
// The general-value soil table that both strength sheets use under the
// general-value table methods: a three-level classification of a layer (the
// kind of ground, the soil class, the state of the soil), its fixed choice
// lists, the default classification of a layer, and the two lookups (shear
// resistance angle in degrees, cohesion in kN/m^2).
//
// A selection holds one list index per level; an entry never set holds the
// no-value integer. Selections are stored as indices, so the lists' texts and
// their order are fixed for good.
//
// The choice lists are built once and shared read-only by both sheets: every
// caller gets the list itself, never a copy.

#include "document/Layer.h"
#include "document/Site.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TLayer;

namespace calc::general_value {

using TSelection = std::vector<int32_t>;
using TChoiceList = std::shared_ptr<const QStringList>;

inline constexpr int LevelCount = 3;

// The ground entry of a selection.
inline constexpr int32_t ArtificialGround = 1;
inline constexpr int32_t NaturalGround = 2;

// The table methods under which a layer is classified by general values
// (the road earthwork embankment B, NEXCO 1 earthwork and ground material
// book standards).
bool IsGeneralValueMethod(int32_t tableMethod);

// The choices of one level for the selection; an empty list where the
// selection does not reach that level yet (or for a negative level).
TChoiceList GetChoices(int level, const TSelection& selection);

// The default selection for a layer's ground and soil classes: ground, soil
// class, and no state. A ground other than embankment or natural ground
// gives three empty entries.
TSelection DefaultSelection(ecGroundType groundType, ecRockSoilType soilType);
// Empties the selection, then classifies the layer; false (and an empty
// selection) without a layer.
bool ClassifyLayer(const TLayer* layer, TSelection& selection);

// The lookups. False and the value untouched for fewer than three entries;
// false and no value for a soil class outside the table or a ground that is
// neither empty (0) nor one of the two; otherwise true, also where the value
// they set is no value (a state not chosen yet).
bool LookupShearResistanceAngle(const TSelection& selection, double& value);
bool LookupCohesion(const TSelection& selection, double& value);

} // namespace calc::general_value

namespace calc::shear_resistance_angle {
// The choices of a level for the shear resistance angle sheet.
general_value::TChoiceList GetGeneralValueChoices(int level, const general_value::TSelection& selection);
} // namespace calc::shear_resistance_angle

namespace calc::viscosity {
// The choices of a level for the cohesion sheet: the same shared lists.
general_value::TChoiceList GetGeneralValueChoices(int level, const general_value::TSelection& selection);
} // namespace calc::viscosity
