#include "calc/Generalvaluetable.h"

#include "values/Numeric.h"

#include <array>

namespace calc::general_value {

namespace {

struct TLists {
    TChoiceList ground;
    TChoiceList artificialSoils;
    TChoiceList naturalSoils;
    TChoiceList grading;
    TChoiceList packingOrGrading;
    TChoiceList packing;
    TChoiceList consistency;
    TChoiceList noState;
};

TChoiceList MakeList(std::initializer_list<const char16_t*> texts)
{
    auto list = std::make_shared<QStringList>();
    for (const char16_t* text : texts)
        list->append(QString::fromUtf16(text));
    return list;
}

const TLists& Lists()
{
    // Built on first use and kept for the life of the program.
    static const TLists lists{
        MakeList({u"", u"人工地盤", u"自然地盤"}),
        MakeList({u"", u"礫及び礫混じり砂", u"砂", u"砂質土", u"粘性土", u"関東ローム"}),
        MakeList({u"", u"礫", u"礫混じり砂", u"砂", u"砂質土", u"粘性土", u"粘土及びシルト", u"関東ローム"}),
        MakeList({u"", u"粒径幅の広いもの", u"分級されたもの"}),
        MakeList({u"", u"密実なものまたは粒径幅の広いもの", u"密実でないものまたは分級されたもの"}),
        MakeList({u"", u"密実なもの", u"密実でないもの"}),
        MakeList({u"", u"固いもの", u"やや軟らかいもの", u"軟らかいもの"}),
        MakeList({u"-"}),
    };
    return lists;
}

TChoiceList EmptyList()
{
    return std::make_shared<QStringList>();
}

constexpr double None = quarn::NoValueDouble;

// Values by state 1 to 3 (index 0 unused); None where a state has no value.
struct TRow {
    std::array<double, 4> byState;
    bool anyState; // the value of state 1 holds whatever the state is
};

// Indexed by soil class (0 is the blank class: no value).
constexpr std::array<TRow, 6> ArtificialAngle{{
    {{None, None, None, None}, true},
    {{None, 40, 40, 40}, true},
    {{None, 35, 30, None}, false},
    {{None, 25, 25, 25}, true},
    {{None, 15, 15, 15}, true},
    {{None, 20, 20, 20}, true},
}};
constexpr std::array<TRow, 8> NaturalAngle{{
    {{None, None, None, None}, true},
    {{None, 40, 35, None}, false},
    {{None, 40, 35, None}, false},
    {{None, 35, 30, None}, false},
    {{None, 30, 25, None}, false},
    {{None, 25, 20, 15}, false},
    {{None, 20, 15, 10}, false},
    {{None, 5, 5, 5}, true},
}};
constexpr std::array<TRow, 6> ArtificialCohesion{{
    {{None, None, None, None}, true},
    {{None, 0, 0, 0}, true},
    {{None, 0, 0, 0}, true},
    {{None, 30, 30, 30}, true},
    {{None, 50, 50, 50}, true},
    {{None, 10, 10, 10}, true},
}};
constexpr std::array<TRow, 8> NaturalCohesion{{
    {{None, None, None, None}, true},
    {{None, 0, 0, 0}, true},
    {{None, 0, 0, 0}, true},
    {{None, 0, 0, 0}, true},
    {{None, 30, 0, None}, false},
    {{None, 50, 30, 15}, false},
    {{None, 50, 30, 15}, false},
    {{None, 30, 30, 30}, true},
}};

template <size_t A, size_t N>
bool Lookup(const TSelection& s, double& value, const std::array<TRow, A>& artificial,
            const std::array<TRow, N>& natural)
{
    if (s.size() < LevelCount)
        return false;
    const int32_t ground = s[0];
    const int32_t soil = s[1];
    const int32_t state = s[2];
    const TRow* row = nullptr;
    if (ground == ArtificialGround || ground == NaturalGround) {
        const size_t count = ground == ArtificialGround ? A : N;
        if (quarn::IsNoValue(soil) || soil < 0 || static_cast<size_t>(soil) >= count) {
            value = None;
            return false;
        }
        row = ground == ArtificialGround ? &artificial[soil] : &natural[soil];
    } else {
        value = None;
        return ground == 0;
    }
    if (row->anyState)
        value = row->byState[1];
    else
        value = state >= 1 && state <= 3 ? row->byState[state] : None;
    return true;
}

} // namespace

bool IsGeneralValueMethod(int32_t tableMethod)
{
    return tableMethod == 6 || tableMethod == 8 || tableMethod == 9;
}

TChoiceList GetChoices(int level, const TSelection& selection)
{
    const TLists& lists = Lists();
    if (level == 0)
        return lists.ground;
    if (level < 0 || selection.empty())
        return EmptyList();
    const int32_t ground = selection[0];
    if (ground == ArtificialGround) {
        if (level == 1)
            return lists.artificialSoils;
        if (level == 2) {
            if (selection.size() < 2)
                return EmptyList();
            return selection[1] == 2 ? lists.grading : lists.noState;
        }
        return lists.noState;
    }
    if (ground == NaturalGround) {
        if (level == 1)
            return lists.naturalSoils;
        if (selection.size() < 2)
            return EmptyList();
        switch (selection[1]) {
        case 1:
        case 3:
            return lists.packingOrGrading;
        case 2:
        case 4:
            return lists.packing;
        case 5:
        case 6:
            return lists.consistency;
        default:
            return lists.noState;
        }
    }
    return EmptyList();
}

TSelection DefaultSelection(ecGroundType groundType, ecRockSoilType soilType)
{
    const int32_t none = quarn::NoValueInt;
    const bool artificial = groundType == ecGroundType::embankment;
    if (!artificial && groundType != ecGroundType::natural_ground)
        return {none, none, none};
    int32_t soil = none;
    switch (soilType) {
    case ecRockSoilType::cray:
    case ecRockSoilType::silt:
        soil = artificial ? 4 : 6;
        break;
    case ecRockSoilType::fine_soil:
        soil = artificial ? 4 : 5;
        break;
    case ecRockSoilType::sand:
        soil = artificial ? 2 : 3;
        break;
    case ecRockSoilType::sandy_soil:
        soil = artificial ? 3 : 4;
        break;
    case ecRockSoilType::gravel:
    case ecRockSoilType::gravely_soil:
    case ecRockSoilType::sand_gravel:
        soil = 1;
        break;
    case ecRockSoilType::sand_with_gravel:
        soil = artificial ? 1 : 2;
        break;
    case ecRockSoilType::kanto_loam:
        soil = artificial ? 5 : 7;
        break;
    default:
        break;
    }
    return {artificial ? ArtificialGround : NaturalGround, soil, none};
}

bool ClassifyLayer(const TLayer* layer, TSelection& selection)
{
    selection.clear();
    if (!layer)
        return false;
    selection = DefaultSelection(layer->GetGroundType(), layer->GetSoilType());
    return true;
}

bool LookupShearResistanceAngle(const TSelection& selection, double& value)
{
    return Lookup(selection, value, ArtificialAngle, NaturalAngle);
}

bool LookupCohesion(const TSelection& selection, double& value)
{
    return Lookup(selection, value, ArtificialCohesion, NaturalCohesion);
}

} // namespace calc::general_value

namespace calc::shear_resistance_angle {
general_value::TChoiceList GetGeneralValueChoices(int level, const general_value::TSelection& selection)
{
    return general_value::GetChoices(level, selection);
}
} // namespace calc::shear_resistance_angle

namespace calc::viscosity {
general_value::TChoiceList GetGeneralValueChoices(int level, const general_value::TSelection& selection)
{
    return general_value::GetChoices(level, selection);
}
} // namespace calc::viscosity
