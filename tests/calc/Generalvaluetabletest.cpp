// The general-value soil table: the choice lists of every level, the default
// classification of a layer and both lookups over their whole tables.

#include "calc/Generalvaluetable.h"
#include "Calctestsupport.h"
#include "document/Layer.h"
#include "values/Numeric.h"

#include <gtest/gtest.h>

namespace {

using calc::general_value::TSelection;
// Short names for the no-value integer and real, which keep the tables below readable.
constexpr int32_t NI = quarn::NoValueInt;
constexpr double ND = quarn::NoValueDouble;

QStringList L(std::initializer_list<const char16_t*> texts)
{
    QStringList list;
    for (const char16_t* text : texts)
        list.append(QString::fromUtf16(text));
    return list;
}

// A selection holds positions in these lists: first the ground, then the soil, then the state.
// Position 0 is the blank entry, so 1 is artificial and 2 is natural ground.
const QStringList Ground = L({u"", u"人工地盤", u"自然地盤"});
const QStringList ArtificialSoils = L({u"", u"礫及び礫混じり砂", u"砂", u"砂質土", u"粘性土", u"関東ローム"});
// The soil positions differ from the artificial list. Cohesive soil, for example, is 4 there and 5
// here, so a soil number means nothing without its ground.
const QStringList NaturalSoils =
    L({u"", u"礫", u"礫混じり砂", u"砂", u"砂質土", u"粘性土", u"粘土及びシルト", u"関東ローム"});
const QStringList Grading = L({u"", u"粒径幅の広いもの", u"分級されたもの"});
const QStringList PackingOrGrading =
    L({u"", u"密実なものまたは粒径幅の広いもの", u"密実でないものまたは分級されたもの"});
const QStringList Packing = L({u"", u"密実なもの", u"密実でないもの"});
const QStringList Consistency = L({u"", u"固いもの", u"やや軟らかいもの", u"軟らかいもの"});
// A single "-" says that the soil has no states to choose from. It is distinct from the empty
// list, which is expected when the earlier choices do not lead to a list.
const QStringList NoState = L({u"-"});
const QStringList Empty;

// The expected list is held by pointer to one of the constants above, and the test compares
// contents.
struct ChoiceCase {
    int level;
    TSelection selection;
    const QStringList* expected;
};

TEST(GeneralValueTable, ChoicesOfEveryLevel)
{
    // The list of a level depends on the choices before it, so level 1 needs the ground and level
    // 2 the ground and the soil. {1} is too short for level 2 and gives the empty list, while {1,
    // 2} is artificial sand and gives the grading list. An unset soil still gives "-", but an
    // unset ground gives nothing. At level 3, {1, 2, 1} gives "-" and {2, 5, 1} gives the
    // consistency list.
    const std::vector<ChoiceCase> cases = {
        {0, {}, &Ground},
        {0, {NI}, &Ground},
        {1, {}, &Empty},
        {-1, {1, 1, 1}, &Empty},
        {1, {0}, &Empty},
        {2, {0, 1, 1}, &Empty},
        {1, {NI, 1}, &Empty},
        {1, {3}, &Empty},
        // artificial ground
        {1, {1}, &ArtificialSoils},
        {2, {1}, &Empty},
        {2, {1, 1}, &NoState},
        {2, {1, 2}, &Grading},
        {2, {1, 3}, &NoState},
        {2, {1, 5}, &NoState},
        {2, {1, NI}, &NoState},
        {3, {1, 2, 1}, &NoState},
        // natural ground
        {1, {2}, &NaturalSoils},
        {2, {2}, &Empty},
        {2, {2, 1}, &PackingOrGrading},
        {2, {2, 3}, &PackingOrGrading},
        {2, {2, 2}, &Packing},
        {2, {2, 4}, &Packing},
        {2, {2, 5}, &Consistency},
        {2, {2, 6}, &Consistency},
        {2, {2, 7}, &NoState},
        {2, {2, 0}, &NoState},
        {2, {2, NI}, &NoState},
        {3, {2, 5, 1}, &Consistency},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " size " << c.selection.size());
        const auto choices = calc::general_value::GetChoices(c.level, c.selection);
        // Even where nothing can be chosen the result is a pointer to an empty list and not null,
        // so callers can dereference it.
        ASSERT_TRUE(choices);
        EXPECT_EQ(*choices, *c.expected);
        EXPECT_EQ(*calc::shear_resistance_angle::GetGeneralValueChoices(c.level, c.selection), *c.expected);
        EXPECT_EQ(*calc::viscosity::GetGeneralValueChoices(c.level, c.selection), *c.expected);
    }
}

TEST(GeneralValueTable, ListsAreSharedBetweenCallsAndSheets)
{
    const auto a = calc::shear_resistance_angle::GetGeneralValueChoices(1, {2});
    // Only the ground counts at level 1, so the extra entries 5 and 1 must lead to the same list.
    // The pointers are compared, which shows one shared object and not two equal copies.
    const auto b = calc::viscosity::GetGeneralValueChoices(1, {2, 5, 1});
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(calc::general_value::GetChoices(0, {}).get(), calc::general_value::GetChoices(0, {1}).get());
}

TEST(GeneralValueTable, DefaultClassificationOfEverySoilType)
{
    // Positions of the soil in the artificial and in the natural list, as a default selection
    // carries them.
    struct Expect {
        int32_t artificial;
        int32_t natural;
    };
    const std::map<ecRockSoilType, Expect> classes = {
        {ecRockSoilType::cray, {4, 6}},
        {ecRockSoilType::silt, {4, 6}},
        {ecRockSoilType::fine_soil, {4, 5}},
        {ecRockSoilType::sand, {2, 3}},
        {ecRockSoilType::sandy_soil, {3, 4}},
        {ecRockSoilType::gravel, {1, 1}},
        {ecRockSoilType::gravely_soil, {1, 1}},
        {ecRockSoilType::sand_gravel, {1, 1}},
        {ecRockSoilType::sand_with_gravel, {1, 2}},
        {ecRockSoilType::kanto_loam, {5, 7}},
    };
    // Runs over the soil type numbers 0 to 23, so that types missing from the map are tested too.
    // For these the ground is still set and the soil stays without value.
    for (int32_t t = 0; t <= 23; ++t) {
        const auto soil = static_cast<ecRockSoilType>(t);
        SCOPED_TRACE(testing::Message() << "soil_type " << t);
        const auto it = classes.find(soil);
        const Expect e = it == classes.end() ? Expect{NI, NI} : it->second;
        // The state has no value in every expected selection, since ground and soil type do not
        // determine it.
        EXPECT_EQ(calc::general_value::DefaultSelection(ecGroundType::embankment, soil),
                  (TSelection{1, e.artificial, NI}));
        EXPECT_EQ(calc::general_value::DefaultSelection(ecGroundType::natural_ground, soil),
                  (TSelection{2, e.natural, NI}));
        EXPECT_EQ(calc::general_value::DefaultSelection(ecGroundType::unknown, soil), (TSelection{NI, NI, NI}));
        // A ground number cast from 7 has to behave like the unknown ground and leave all three
        // entries without value.
        EXPECT_EQ(calc::general_value::DefaultSelection(static_cast<ecGroundType>(7), soil), (TSelection{NI, NI, NI}));
    }
}

// Success and value are kept apart because a lookup may succeed and still give no value, as for a
// blank soil, or fail and give no value, as for a soil outside the table.
struct LookupCase {
    TSelection selection;
    bool angleOk;
    double angle;
    bool cohesionOk;
    double cohesion;
};

TEST(GeneralValueTable, BothLookupsOverTheWholeTables)
{
    // A selection with fewer than three entries fails before the output is written. Other failures
    // do write it, with the no-value number.
    const double U = -99; // stands for "left unchanged"
    std::vector<LookupCase> cases = {
        // too short: unchanged, failure
        {{}, false, U, false, U},
        {{2, 5}, false, U, false, U},
        // ground empty: no value, success; other grounds fail
        {{0, 1, 1}, true, ND, true, ND},
        {{NI, 1, 1}, false, ND, false, ND},
        {{3, 1, 1}, false, ND, false, ND},
        {{-1, 1, 1}, false, ND, false, ND},
        // soil class outside the table
        {{1, 6, 1}, false, ND, false, ND},
        {{1, -1, 1}, false, ND, false, ND},
        {{1, NI, NI}, false, ND, false, ND},
        {{2, 8, 1}, false, ND, false, ND},
        {{2, NI, 1}, false, ND, false, ND},
        // blank soil class
        {{1, 0, 1}, true, ND, true, ND},
        {{2, 0, 1}, true, ND, true, ND},
    };
    // artificial ground, each state 1..3 and unset
    const double aAngle[6][4] = {
        {}, {40, 40, 40, 40}, {35, 30, ND, ND}, {25, 25, 25, 25}, {15, 15, 15, 15}, {20, 20, 20, 20}};
    // Rows are soil positions and columns the states 1, 2, 3 and unset. Row 0 is empty because the
    // loops start at soil 1. Sand in row 2 has cohesion 0 in every state, while its angle in the
    // table above is known for states 1 and 2 only.
    const double aCoh[6][4] = {{}, {0, 0, 0, 0}, {0, 0, 0, 0}, {30, 30, 30, 30}, {50, 50, 50, 50}, {10, 10, 10, 10}};
    // The same layout for natural ground. Row 5, cohesive soil, falls from 25 to 20 to 15 with the
    // state and has no value when the state is unset. Row 7 gives 5 whatever the state.
    const double nAngle[8][4] = {{},
                                 {40, 35, ND, ND},
                                 {40, 35, ND, ND},
                                 {35, 30, ND, ND},
                                 {30, 25, ND, ND},
                                 {25, 20, 15, ND},
                                 {20, 15, 10, ND},
                                 {5, 5, 5, 5}};
    // Row 4, sandy soil, has 30 in state 1 and 0 in state 2. That 0 is a real cohesion, unlike the
    // no-value entries beside it.
    const double nCoh[8][4] = {{},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {0, 0, 0, 0},
                               {30, 0, ND, ND},
                               {50, 30, 15, ND},
                               {50, 30, 15, ND},
                               {30, 30, 30, 30}};
    // The order must match the table columns: the index s picks the state here and the column
    // there, so the unset state reads column 3.
    const int32_t states[4] = {1, 2, 3, NI};
    // Adds 20 cases, five soils by four states. The loop after it adds 28 for the seven natural
    // soils.
    for (int soil = 1; soil <= 5; ++soil)
        for (int s = 0; s < 4; ++s)
            cases.push_back({{1, soil, states[s]}, true, aAngle[soil][s], true, aCoh[soil][s]});
    for (int soil = 1; soil <= 7; ++soil)
        for (int s = 0; s < 4; ++s)
            cases.push_back({{2, soil, states[s]}, true, nAngle[soil][s], true, nCoh[soil][s]});
    // a state outside 1..3 where the state matters
    cases.push_back({{2, 5, 4}, true, ND, true, ND});
    // State 0 is the blank entry of the state list. It gives no value where the state matters, but
    // the lookup still succeeds.
    cases.push_back({{2, 5, 0}, true, ND, true, ND});
    // Artificial sand needs the state for its angle but not for its cohesion, so the same
    // selection gives no value for one and 0 for the other.
    cases.push_back({{1, 2, 0}, true, ND, true, 0});

    for (const LookupCase& c : cases) {
        // A missing entry is printed as -7, since the short selections cannot be indexed up to 2.
        SCOPED_TRACE(testing::Message() << "selection " << (c.selection.size() > 0 ? c.selection[0] : -7) << ","
                                        << (c.selection.size() > 1 ? c.selection[1] : -7) << ","
                                        << (c.selection.size() > 2 ? c.selection[2] : -7));
        // The marker is set anew for every case, so a lookup that does not write its output can be
        // told from one that writes no value.
        double angle = U;
        EXPECT_EQ(calc::general_value::LookupShearResistanceAngle(c.selection, angle), c.angleOk);
        // Exact comparison fits here because the values come straight from a table. It also needs
        // the no-value number to equal itself, which a NaN would not.
        EXPECT_EQ(angle, c.angle);
        double cohesion = U;
        EXPECT_EQ(calc::general_value::LookupCohesion(c.selection, cohesion), c.cohesionOk);
        EXPECT_EQ(cohesion, c.cohesion);
    }
}

// These tests need a real layer, which the calculation fixture supplies.
class GeneralValueLayerTest : public calctest::CalcTest {};

TEST_F(GeneralValueLayerTest, LayerClassificationDrivesTheLookups)
{
    // The selection starts filled, so the test can see that a null layer clears it as well as
    // returning false.
    TSelection selection{9, 9, 9};
    EXPECT_FALSE(calc::general_value::ClassifyLayer(nullptr, selection));
    EXPECT_TRUE(selection.empty());

    TLayer* layer = Layer(QStringLiteral("粘性土層"));
    layer->SetGroundType(ecGroundType::natural_ground);
    layer->SetSoilType(ecRockSoilType::fine_soil);
    ASSERT_TRUE(calc::general_value::ClassifyLayer(layer, selection));
    EXPECT_EQ(selection, (TSelection{2, 5, NI}));
    double value = 1;
    // The layer gives ground and soil but no state, so the lookup succeeds without a value.
    EXPECT_TRUE(calc::general_value::LookupShearResistanceAngle(selection, value));
    EXPECT_TRUE(quarn::IsNoValueDouble(value));
    // With the state chosen by hand, {2, 5, 1} reads the first column of row 5: angle 25 and
    // cohesion 50.
    selection[2] = 1;
    EXPECT_TRUE(calc::general_value::LookupShearResistanceAngle(selection, value));
    EXPECT_EQ(value, 25);
    EXPECT_TRUE(calc::general_value::LookupCohesion(selection, value));
    EXPECT_EQ(value, 50);

    // Rock and organic soil have no place in the table. The classification still returns true,
    // because the ground is known, and it is the lookups that fail.
    for (ecRockSoilType soil : {ecRockSoilType::rock, ecRockSoilType::organic_soil}) {
        layer->SetSoilType(soil);
        ASSERT_TRUE(calc::general_value::ClassifyLayer(layer, selection));
        EXPECT_EQ(selection, (TSelection{2, NI, NI}));
        // Preset to a real number so that the written no-value number shows. The cohesion lookup
        // below gets the same treatment.
        value = 1;
        EXPECT_FALSE(calc::general_value::LookupShearResistanceAngle(selection, value));
        EXPECT_TRUE(quarn::IsNoValueDouble(value));
        value = 1;
        EXPECT_FALSE(calc::general_value::LookupCohesion(selection, value));
        EXPECT_TRUE(quarn::IsNoValueDouble(value));
    }

    // The same layer object is classified again, and the selection must follow its new types and
    // keep nothing of the old ones.
    layer->SetGroundType(ecGroundType::embankment);
    layer->SetSoilType(ecRockSoilType::sand);
    ASSERT_TRUE(calc::general_value::ClassifyLayer(layer, selection));
    EXPECT_EQ(selection, (TSelection{1, 2, NI}));
    EXPECT_TRUE(calc::general_value::LookupShearResistanceAngle(selection, value));
    EXPECT_TRUE(quarn::IsNoValueDouble(value));
    EXPECT_TRUE(calc::general_value::LookupCohesion(selection, value));
    // Sand in artificial ground has cohesion 0 without any state, although its angle still has no
    // value.
    EXPECT_EQ(value, 0);
}

TEST(GeneralValueTable, GeneralValueMethods)
{
    // Within -1 to 14, only methods 6, 8 and 9 count as general-value methods. The loop runs past
    // them on both sides so that their neighbours are checked too.
    for (int32_t m = -1; m <= 14; ++m)
        EXPECT_EQ(calc::general_value::IsGeneralValueMethod(m), m == 6 || m == 8 || m == 9) << m;
    EXPECT_FALSE(calc::general_value::IsGeneralValueMethod(NI));
}

} // namespace
