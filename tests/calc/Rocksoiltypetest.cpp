/*
 * Pins down how one effective soil or rock class is chosen from a class given directly and the
 * three classes stored on a layer. The first test walks a table whose rows run roughly from the
 * strongest source to the last fallback, putting each row's values on a layer of its own and
 * comparing the answer. The second test passes a null layer, where the directly given class is the
 * only source left.
 */
#include "calc/Rocksoiltype.h"
#include "Calctestsupport.h"
#include "document/Layer.h"

#include <gtest/gtest.h>

namespace {

using T = ecRockSoilType;
using calc::viscosity::GetEffectiveRockSoilType;

// The rows below fill this by position, and five neighbouring fields share one type, so a swapped
// pair still compiles and silently tests something else. `own` is passed as the argument; `type`,
// `soil` and `rock` go onto the layer.
struct TypeCase {
    const char* what;
    T own;
    T type;
    T soil;
    T rock;
    T expected;
};

class RockSoilTypeTest : public calctest::CalcTest {};

TEST_F(RockSoilTypeTest, FiveStepsOverTheLayer)
{
    // Any own class but by_layer ends the search, even unknown. A trace of "rock without group
    // falls to soil": hard_rock sends the search to the rock type, plain rock gives no class
    // there, so soil cray decides and yields fine_soil.
    const TypeCase cases[] = {
        {"own class wins", T::silt, T::sandy_soil, T::sand, T::unknown, T::silt},
        {"own unknown wins", T::unknown, T::fine_soil, T::cray, T::unknown, T::unknown},
        {"layer fine soil", T::by_layer, T::fine_soil, T::unknown, T::unknown, T::fine_soil},
        {"layer sandy soil", T::by_layer, T::sandy_soil, T::gravel, T::unknown, T::sandy_soil},
        {"layer gravely soil", T::by_layer, T::gravely_soil, T::unknown, T::unknown, T::gravely_soil},
        {"sand_gravel type", T::by_layer, T::sand_gravel, T::unknown, T::unknown, T::gravely_soil},
        {"soft rock andesite", T::by_layer, T::soft_rock, T::unknown, T::andesite, T::andesite},
        {"hard rock mudstone", T::by_layer, T::hard_rock, T::cray, T::mudstone_or, T::mudstone_or},
        {"rock without group falls to soil", T::by_layer, T::hard_rock, T::cray, T::rock, T::fine_soil},
        {"rock without anything", T::by_layer, T::hard_rock, T::unknown, T::rock, T::unknown},
        {"cray", T::by_layer, T::unknown, T::cray, T::unknown, T::fine_soil},
        {"silt", T::by_layer, T::unknown, T::silt, T::unknown, T::fine_soil},
        {"kanto loam", T::by_layer, T::unknown, T::kanto_loam, T::unknown, T::sandy_soil},
        {"shirasu", T::by_layer, T::unknown, T::shirasu, T::unknown, T::sandy_soil},
        {"organic soil", T::by_layer, T::unknown, T::organic_soil, T::unknown, T::sandy_soil},
        {"sand with gravel", T::by_layer, T::unknown, T::sand_with_gravel, T::unknown, T::sandy_soil},
        {"gravel", T::by_layer, T::unknown, T::gravel, T::unknown, T::gravely_soil},
        {"soil sand_gravel", T::by_layer, T::unknown, T::sand_gravel, T::unknown, T::gravely_soil},
        {"soil names a rock group", T::by_layer, T::unknown, T::sandstone_or, T::andesite, T::sandstone_or},
        {"volcanic fine soil", T::by_layer, T::unknown, T::volcanic_fine_soil, T::unknown, T::unknown},
        {"sand_and_gravel is not listed", T::by_layer, T::unknown, T::sand_and_gravel, T::unknown, T::unknown},
        {"rock type last", T::by_layer, T::rock, T::unknown, T::mudstone_or, T::mudstone_or},
        {"type rock is no rock class", T::by_layer, T::rock, T::unknown, T::hard_rock, T::unknown},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLayer* layer = Layer(QString::fromUtf8(c.what));
        layer->SetType(c.type);
        layer->SetSoilType(c.soil);
        layer->SetRockType(c.rock);
        EXPECT_EQ(GetEffectiveRockSoilType(c.own, layer), c.expected);
    }
}

TEST_F(RockSoilTypeTest, WithoutLayerOnlyTheOwnClassCounts)
{
    // With by_layer and no layer the answer is unknown, so callers may pass null.
    EXPECT_EQ(GetEffectiveRockSoilType(T::by_layer, nullptr), T::unknown);
    EXPECT_EQ(GetEffectiveRockSoilType(T::gravel, nullptr), T::gravel);
}

} // namespace
