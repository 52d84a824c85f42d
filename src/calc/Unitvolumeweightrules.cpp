// The typical unit weights of the design standards for the user's choices,
// and the choices preset from the layer definition. Positions are those of
// the pick lists (Unitvolumeweightlists.cpp); a rule fails only for a
// position outside the current list or a choice list shorter than the
// standard's levels, so every listed entry computes, with or without value.

#include "calc/Unitvolumeweightcolumns.h"

#include "document/Layer.h"
#include "values/Numeric.h"

namespace calc::unit_volume_weight {

using R = ecRockSoilType;
using M = by_table::ecCalcMethod;

namespace {

constexpr double kNone = quarn::NoValueDouble;

bool IsOneOf(R type, std::initializer_list<R> types)
{
    for (R t : types)
        if (t == type)
            return true;
    return false;
}

} // namespace

// Turns the stored choices into a unit weight: the method selects a branch, the choices pick a
// value in it, and SetResult stores it at the end. The return value tells only whether the choices
// were accepted. An unset choice gives no value yet still returns true, and a refused position
// also passes through SetResult before false is returned. The positions must stay in step with
// GetSelectionItems and Preset.
bool TByTableColumn::ApplyRule()
{
    const M method = GetMethod();
    // SetResult is not reached on this path, so a result stored earlier is not overwritten.
    if (GetSelectionCount() < LevelCount(method))
        return false;
    const bool uc = GetUseConstruction();
    const bool rock = GetRockCalcNexco2();
    // Entries a soil-class list holds beyond its empty first one.
    auto listLength = [uc, rock](int base, bool addsConstruction) {
        // Mirrors the additions made in GetSelectionItems. A base of 3 gives 6 with construction
        // soils and rock, 5 with construction soils alone and 4 with rock alone.
        return base + (addsConstruction && uc ? 2 : 0) + (rock ? 1 : 0);
    };
    // A table in use takes over completely: its answer is used as it is, with no fall back to the
    // constant.
    auto tableOr = [this](R type, double value) { return IsTableInUse() ? GetTableValue(type) : value; };
    // An unset choice is no choice, as the empty first entry is.
    auto choice = [this](int level) {
        const int32_t value = GetSelection(level);
        return quarn::IsNoValue(value) ? 0 : value;
    };
    const int32_t c1 = choice(0);
    const int32_t c2 = choice(1);
    const int32_t c3 = choice(2);
    double value = kNone;
    bool ok = true;

    // Positions 4 to 6 of the road soil lists (4 to 7 of the soft-ground
    // fill list, shifted by one): kanto loam, organic soil, rock.
    auto roadTail = [&](int32_t position, int base) {
        // The base is the last position of the fixed soils. Without construction soils rock moves
        // up to the first place of the tail. For base 3, position 4 is therefore rock when they
        // are off and kanto loam, with 12 and 14 to pick from, when they are on.
        const int listed = listLength(base, true);
        if (position == base + 1) {
            value = uc ? PickByState(c3, R::kanto_loam, 12, 14) : GetRockValue();
        } else if (position == base + 2) {
            value = uc ? PickByState(c3, R::organic_soil, 9, 12) : kNone;
            // Without construction soils the list ends at base + 1 at the latest, so the
            // comparison refuses base + 2. With them it has at least base + 2 entries and the
            // position passes.
            ok = position <= listed;
        } else if (position == base + 3) {
            value = uc ? GetRockValue() : kNone;
            // Rock stands third only when both switches are on. For base 3 the list then has 6
            // entries; with rock off it has 5 and position 6 is refused.
            ok = uc && position <= listed;
        } else {
            ok = false;
        }
    };
    // Used for natural ground by the road methods, where the third level decides between two
    // weights. They are passed in the order of the state list, loose then dense: 18 and 20 for
    // sand and gravel.
    auto roadNatural = [&](int32_t position) {
        switch (position) {
        case 0:
            break;
        case 1:
            value = PickByState(c3, R::sand_and_gravel, 18, 20);
            break;
        case 2:
            value = PickByState(c3, R::sandy_soil, 17, 19);
            break;
        case 3:
            value = PickByState(c3, R::fine_soil, 14, 18);
            break;
        default:
            roadTail(position, 3);
            break;
        }
    };

    switch (method) {
    case M::by_construction:
        switch (c1) {
        case 0:
            break;
        case 1:
            value = PickByState(c2, R::gravel, 18, 20);
            break;
        case 2:
            value = PickByState(c2, R::sand, 16, 18);
            break;
        case 3:
            value = PickByState(c2, R::silt, 14, 16);
            break;
        case 4:
            value = PickByState(c2, R::cray, 13, 15);
            break;
        case 5:
            value = PickByState(c2, R::kanto_loam, 12, 14);
            break;
        case 6:
            value = PickByState(c2, R::organic_soil, 9, 12);
            break;
        case 7:
            value = GetRockValue();
            break;
        default:
            ok = false;
            break;
        }
        break;
    case M::by_road_bridge_common:
    case M::by_road_earthwork_wall_a:
    case M::by_road_earthwork_embank_a:
        if (c1 == 1) {
            roadNatural(c2);
        } else if (c1 == 2) {
            // Man-made ground has one value for each fixed soil, so the third choice has no
            // influence on positions 1 to 3. Kanto loam and organic soil go through roadTail and
            // are still picked by state.
            switch (c2) {
            case 0:
                break;
            case 1:
                value = tableOr(R::sand_and_gravel, 20);
                break;
            case 2:
                value = tableOr(R::sandy_soil, 19);
                break;
            case 3:
                value = tableOr(R::fine_soil, 18);
                break;
            default:
                roadTail(c2, 3);
                break;
            }
        } else if (c1 != 0) {
            ok = false;
        }
        break;
    case M::by_road_earthwork_soft:
        if (c1 == 1) {
            roadNatural(c2);
        } else if (c1 == 2) {
            switch (c2) {
            case 0:
                break;
            case 1:
                value = tableOr(R::sand_and_gravel, 20);
                break;
            case 2:
                value = tableOr(R::sandy_soil, 19);
                break;
            case 3:
                value = tableOr(R::fine_soil, 18);
                break;
            case 4:
                // This entry exists only in the soft-ground fill list, which is why the tail
                // starts behind base 4 here: position 5 is kanto loam with construction soils on
                // and rock without them.
                value = tableOr(R::volcanic_fine_soil, 15);
                break;
            default:
                roadTail(c2, 4);
                break;
            }
        } else if (c1 != 0) {
            ok = false;
        }
        break;
    case M::by_road_earthwork_embank_b:
    case M::by_nexco_1_earthwork:
    case M::by_ground_material_book:
        if (c1 == 1) {
            switch (c2) {
            case 0:
                break;
            case 1:
                // The values follow the pick list, which has the dense state first here: position
                // 1 goes with 20 and position 2 with 18. Sorting them as in the road branches
                // would swap dense and loose.
                value = PickByState(c3, R::unknown, 20, 18);
                break;
            case 2:
                value = PickByState(c3, R::unknown, 21, 19);
                break;
            case 3:
                value = PickByState(c3, R::unknown, 20, 18);
                break;
            case 4:
                value = PickByState(c3, R::unknown, 19, 17);
                break;
            case 5:
                value = PickByState(c3, R::unknown, 18, 17, 16);
                break;
            case 6:
                value = PickByState(c3, R::unknown, 17, 16, 14);
                break;
            case 7:
                value = 14;
                break;
            case 8:
                value = GetRockValue();
                break;
            default:
                ok = false;
                break;
            }
        } else if (c1 == 2) {
            switch (c2) {
            case 0:
                break;
            case 1:
                value = 20;
                break;
            case 2:
                // Sand is the one fill soil in this branch whose weight depends on the third
                // level: 20 for widely graded, 19 for sorted. The other fixed soils show "-" there
                // and have a single value.
                value = PickByState(c3, R::unknown, 20, 19);
                break;
            case 3:
                value = 19;
                break;
            case 4:
                value = 18;
                break;
            case 5:
                value = 14;
                break;
            case 6:
                value = GetRockValue();
                break;
            default:
                ok = false;
                break;
            }
        } else if (c1 != 0) {
            ok = false;
        }
        break;
    case M::by_railroad_soil:
        switch (c1) {
        case 0:
            break;
        case 1:
            value = GetTableValue(R::sandy_soil);
            break;
        case 2:
            value = GetTableValue(R::fine_soil);
            break;
        case 3:
            // Kanto loam has no state to pick by here: the table value or
            // none.
            value = uc ? GetTableValue(R::kanto_loam) : GetRockValue();
            break;
        case 4:
            value = uc ? GetTableValue(R::organic_soil) : kNone;
            ok = uc;
            break;
        case 5:
            // Position 5 needs both switches: 2 + 2 + 1 gives a list of 5, and without rock it
            // ends at 4.
            value = uc ? GetRockValue() : kNone;
            ok = uc && c1 <= listLength(2, true);
            break;
        default:
            ok = false;
            break;
        }
        break;
    case M::by_railroad_base_a:
    case M::by_railroad_base_b: {
        const bool direct = method == M::by_railroad_base_a;
        // This variant reads through GetDirectTableValue, so an unlinked column resolves its table
        // first. The other variant goes through GetTableValue and skips the step.
        if (direct && !IsLinked())
            ResolveTable();
        switch (c1) {
        case 0:
            break;
        case 1:
            value = direct ? GetDirectTableValue(R::sandy_soil) : GetTableValue(R::sandy_soil);
            break;
        case 2:
            value = direct ? GetDirectTableValue(R::fine_soil) : GetTableValue(R::fine_soil);
            break;
        case 3:
            value = GetRockValue();
            break;
        default:
            ok = false;
            break;
        }
        break;
    }
    default:
        // A method with no rule succeeds without SetResult, so the stored result is left alone.
        return true;
    }
    SetResult(value);
    return ok;
}

// Translates the soil, layer and ground types of the layer into the list positions that ApplyRule
// reads. Only ground and soil levels are filled; the state level is not touched. A soil that a
// branch does not map stays unset unless ApplyRockDefault supplies the rock position. No
// calculation is started here.
void TByTableColumn::Preset()
{
    TLayer* layer = GetLayer();
    // Remembers that the preset is still owed when there is no layer yet; a call that finds one
    // clears the flag.
    presetPending_ = !layer;
    if (!layer)
        return;
    const R soil = layer->GetSoilType();
    const R type = layer->GetType();
    const ecGroundType ground = layer->GetGroundType();
    const bool uc = GetUseConstruction();
    const int32_t unset = quarn::NoValueInt;
    auto set = [this](int level, int32_t value) {
        if (level < GetSelectionCount())
            selections_[static_cast<size_t>(level)] = value;
    };

    switch (GetMethod()) {
    case M::by_construction: {
        int32_t c1 = unset;
        if (soil == R::cray)
            c1 = 4;
        else if (IsOneOf(soil, {R::silt, R::fine_soil}))
            c1 = 3;
        else if (IsOneOf(soil, {R::sand, R::sandy_soil, R::sand_with_gravel, R::sand_and_gravel}))
            c1 = 2;
        else if (IsOneOf(soil, {R::gravel, R::gravely_soil, R::sand_gravel}))
            c1 = 1;
        else if (soil == R::kanto_loam)
            c1 = 5;
        else if (soil == R::organic_soil)
            c1 = 6;
        set(0, ApplyRockDefault(c1, type, 7));
        break;
    }
    case M::by_road_bridge_common:
    case M::by_road_earthwork_wall_a:
    case M::by_road_earthwork_embank_a:
    case M::by_road_earthwork_soft: {
        int32_t c1 = unset;
        if (ground == ecGroundType::embankment)
            c1 = 2;
        else if (ground == ecGroundType::natural_ground)
            c1 = 1;
        int32_t c2 = unset;
        if (!quarn::IsNoValue(c1)) {
            if (IsOneOf(soil, {R::cray, R::silt, R::fine_soil}))
                c2 = 3;
            else if (IsOneOf(soil, {R::sand, R::gravel, R::gravely_soil, R::sand_gravel, R::sand_and_gravel}))
                c2 = 1;
            else if (IsOneOf(soil, {R::sandy_soil, R::sand_with_gravel}))
                c2 = 2;
            else if (soil == R::kanto_loam && uc)
                c2 = 4;
            else if (soil == R::organic_soil && uc)
                c2 = 5;
        }
        // Rock is numbered by the common road list at this point: 6 behind both construction
        // soils, 4 without them. The step below moves it to 7 or 5 for soft-ground fill, and kanto
        // loam from 4 to 5.
        c2 = ApplyRockDefault(c2, type, uc ? 6 : 4);
        // The fill list holds volcanic fine soil at 4.
        if (GetMethod() == M::by_road_earthwork_soft && c1 == 2 && !quarn::IsNoValue(c2) && c2 >= 4)
            ++c2;
        set(0, c1);
        set(1, c2);
        break;
    }
    case M::by_road_earthwork_embank_b:
    case M::by_nexco_1_earthwork:
    case M::by_ground_material_book: {
        int32_t c1 = unset;
        int32_t c2 = unset;
        if (ground == ecGroundType::embankment) {
            c1 = 2;
            if (IsOneOf(soil, {R::cray, R::silt, R::fine_soil}))
                c2 = 4;
            else if (soil == R::sand)
                c2 = 2;
            else if (soil == R::sandy_soil)
                c2 = 3;
            else if (IsOneOf(soil, {R::gravel, R::gravely_soil, R::sand_gravel, R::sand_with_gravel}))
                c2 = 1;
            else if (soil == R::kanto_loam)
                c2 = 5;
            c2 = ApplyRockDefault(c2, type, 6);
        } else if (ground == ecGroundType::natural_ground) {
            c1 = 1;
            // Clay and silt share position 6 but fine soil goes to 5, because this list separates
            // cohesive soil from clay and silt. The fill list has the single entry 4 for all
            // three.
            if (IsOneOf(soil, {R::cray, R::silt}))
                c2 = 6;
            else if (soil == R::fine_soil)
                c2 = 5;
            else if (soil == R::sand)
                c2 = 3;
            else if (soil == R::sandy_soil)
                c2 = 4;
            else if (IsOneOf(soil, {R::gravel, R::gravely_soil}))
                c2 = 1;
            else if (IsOneOf(soil, {R::sand_gravel, R::sand_with_gravel}))
                c2 = 2;
            else if (soil == R::kanto_loam)
                c2 = 7;
            c2 = ApplyRockDefault(c2, type, 8);
        }
        set(0, c1);
        set(1, c2);
        break;
    }
    case M::by_railroad_soil:
    case M::by_railroad_base_a:
    case M::by_railroad_base_b: {
        // Of the railroad methods only the soil standard lists kanto loam and organic soil, and
        // only with construction soils on. Rock is at 5 in that case and at 3 in the others.
        const bool soilStandard = GetMethod() == M::by_railroad_soil;
        int32_t c1 = unset;
        if (IsOneOf(soil, {R::cray, R::silt, R::fine_soil}))
            c1 = 2;
        else if (IsOneOf(soil, {R::sand, R::sandy_soil, R::gravel, R::gravely_soil, R::sand_gravel, R::sand_with_gravel,
                                R::sand_and_gravel}))
            c1 = 1;
        else if (soilStandard && uc && soil == R::kanto_loam)
            c1 = 3;
        else if (soilStandard && uc && soil == R::organic_soil)
            c1 = 4;
        set(0, ApplyRockDefault(c1, type, soilStandard ? (uc ? 5 : 3) : 3));
        break;
    }
    default:
        break;
    }
}

} // namespace calc::unit_volume_weight
