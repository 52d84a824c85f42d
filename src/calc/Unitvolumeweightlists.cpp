// The pick lists of the table method, level by level. A choice is stored as
// its position in these lists, so their order is stored data and never
// changes. Position 0 is the empty text (no choice), except in the list
// that holds "-" alone.

#include "calc/Unitvolumeweight.h"

namespace calc {

using M = by_table::ecCalcMethod;

namespace {

// Position 0 gets a null QString and the given texts follow, so the first text is position 1. Each
// text must end in a zero, since fromUtf16 is given no length.
QStringList WithEmpty(std::initializer_list<const char16_t*> texts)
{
    QStringList list{QString()};
    for (const char16_t* text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}

} // namespace

// Builds the list of one level from the table method, the two soil switches and, for some methods,
// the choices already made in the column. An empty list means that the level does not exist or
// that the choice it depends on is missing, so without a column the dependent levels stay empty.
QStringList TUnitVolumeWeightCalcObject::GetSelectionItems(int level,
                                                           const unit_volume_weight::TByTableColumn* column) const
{
    const bool uc = GetUseConstruction();
    const bool rock = GetRockCalcNexco2();
    auto choice = [column](int at) { return column ? column->GetSelection(at) : quarn::NoValueInt; };
    // The soil-class additions: (U) kanto loam and organic soil, (R) rock.
    auto soil = [uc, rock](QStringList list, bool addsConstruction) {
        // Additions go to the end in a fixed order, so base positions do not move but rock does:
        // after three base soils it is at 6 behind both construction soils and at 4 without them.
        if (addsConstruction && uc) {
            list.append(QStringLiteral("関東ローム"));
            list.append(QStringLiteral("高有機質土"));
        }
        if (rock)
            list.append(QStringLiteral("岩盤"));
        return list;
    };
    const QStringList state = WithEmpty({u"緩いもの", u"密なもの"});

    switch (GetTableMethod()) {
    case M::by_construction:
        // This list names kanto loam and organic soil itself, at 5 and 6. The flag is false so
        // that they do not appear twice, and rock lands on 7.
        if (level == 0)
            return soil(WithEmpty({u"礫", u"砂", u"シルト", u"粘土", u"関東ローム", u"高有機質土"}), false);
        if (level == 1)
            return WithEmpty({u"ゆるい", u"密な"});
        return {};
    case M::by_road_bridge_common:
    case M::by_road_earthwork_wall_a:
    case M::by_road_earthwork_embank_a:
        if (level == 0)
            return WithEmpty({u"自然地盤", u"人工地盤"});
        if (level == 1)
            return soil(WithEmpty({u"砂及び砂れき", u"砂質土", u"粘性土"}), true);
        if (level == 2)
            return state;
        return {};
    case M::by_road_earthwork_soft:
        if (level == 0)
            return WithEmpty({u"自然地盤", u"盛土"});
        if (level == 1) {
            const int32_t ground = choice(0);
            if (ground == 1)
                return soil(WithEmpty({u"砂及び砂れき", u"砂質土", u"粘性土"}), true);
            // The fourth soil exists only on fill. It pushes kanto loam, organic soil and rock to
            // 5, 6 and 7, one place further than on natural ground.
            if (ground == 2)
                return soil(WithEmpty({u"砂及び砂れき", u"砂質土", u"粘性土", u"火山灰質粘性土"}), true);
            return {};
        }
        if (level == 2)
            return state;
        return {};
    case M::by_road_earthwork_embank_b:
    case M::by_nexco_1_earthwork:
    case M::by_ground_material_book: {
        if (level == 0)
            return WithEmpty({u"自然地盤", u"人工地盤"});
        if (level < 1)
            return {};
        const int32_t ground = choice(0);
        const int32_t kind = choice(1);
        if (ground == 1) {
            if (level == 1)
                return soil(
                    WithEmpty({u"礫", u"礫混じり砂", u"砂", u"砂質土", u"粘性土", u"粘土及びシルト", u"関東ローム"}),
                    false);
            // The state lists of natural ground start with the dense or firm state, while the
            // construction and road lists start with the loose one. ApplyRule passes its values in
            // the same order.
            if (kind == 1 || kind == 3)
                return WithEmpty({u"密実なものまたは粒径幅の広いもの", u"密実でないものまたは分級されたもの"});
            if (kind == 2 || kind == 4)
                return WithEmpty({u"密実なもの", u"密実でないもの"});
            if (kind == 5 || kind == 6)
                return WithEmpty({u"固いもの", u"やや軟らかいもの", u"軟らかいもの"});
            // Kanto loam, rock and an unset soil have no state to pick, so "-" stands alone at
            // position 0.
            return {QStringLiteral("-")};
        }
        if (ground == 2) {
            if (level == 1)
                return soil(WithEmpty({u"礫及び礫混じり砂", u"砂", u"砂質土", u"粘性土", u"関東ローム"}), false);
            if (level == 2 && kind == 2)
                return WithEmpty({u"粒径幅の広いもの", u"分級されたもの"});
            return {QStringLiteral("-")};
        }
        return {};
    }
    case M::by_railroad_soil:
        if (level == 0)
            return soil(WithEmpty({u"砂質土", u"粘性土"}), true);
        return {};
    case M::by_railroad_base_a:
    case M::by_railroad_base_b:
        if (level == 0)
            return soil(WithEmpty({u"砂質土", u"粘性土"}), false);
        return {};
    default:
        return {};
    }
}

} // namespace calc
