// A layer entry without a weight it needs: its stresses, those of every
// entry and output depth below it and the stress asked at any depth below
// are empty, never the stress above carried down as if the layer weighed
// nothing; the location is then not calculable, and the corrected-N angles
// below it have no value. Entries above keep theirs.

#include "Overburdentestsupport.h"
#include "Sheartestsupport.h"

#include "calc/Calcmanager.h"
#include "calc/Shearresistanceanglen1.h"
#include "calc/Tablecalcmethod.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calctest {
namespace {

using calc::TOverburdenStressCalcData;
using calc::overburden_stress::TOsData;
using calc::overburden_stress::TOsLayer;

constexpr double kNone = quarn::NoValueDouble;

bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value);
}

// Effective stress at 4.3 m with Ac1 (0–3 m, wet 17.5) over As1 (wet
// 17.9), the water at 0.9 m: 17.5 × 0.9 + 8.5 × 2.1 + 8.9 × 1.3.
constexpr double kValidAt4_3 = 17.5 * 0.9 + 8.5 * 2.1 + 8.9 * 1.3;

class OverburdenMissingWeightTest : public OverburdenTest {};

TEST_F(OverburdenMissingWeightTest, EntryWithoutWetWeightEmptiesEverythingBelowIt)
{
    // Fill 0–0.5 m (18), Ac1 0.5–3 m without weight, As1 3–10 m (17.9).
    auto row = FreeLocation();
    row->SetWaterLevel(quarn::TDepth(0.9));
    row->AddLayer(TypedEntry(row.get(), 0.5, 18));
    auto clay = TypedEntry(row.get(), 3, kNone);
    row->AddLayer(clay);
    row->AddLayer(TypedEntry(row.get(), 10, 17.9));
    TOsData* inFill = row->AddOutputDepth(quarn::TDepth(0.3));
    TOsData* inSand = row->AddOutputDepth(quarn::TDepth(4.3));
    TOsData* belowLast = row->AddOutputDepth(quarn::TDepth(12.0));

    EXPECT_NEAR(row->GetLayer(0)->GetWholeStress(), 9, 1e-9) << "the entry above keeps its value";
    EXPECT_NEAR(row->GetLayer(0)->GetValidStress(), 9, 1e-9);
    EXPECT_NEAR(inFill->GetValidStress(), 5.4, 1e-9);
    EXPECT_NEAR(row->GetValidStressAtDepth(quarn::TDepth(0.5)), 9, 1e-9);
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(hasValue(row->GetLayer(i)->GetWholeStress())) << i;
        EXPECT_FALSE(hasValue(row->GetLayer(i)->GetValidStress())) << i;
    }
    for (double depth : {0.6, 2.0, 3.0, 4.3, 10.0, 12.0}) {
        EXPECT_FALSE(hasValue(row->GetWholeStressAtDepth(quarn::TDepth(depth)))) << depth;
        EXPECT_FALSE(hasValue(row->GetStressAtDepth(quarn::TDepth(depth)))) << depth;
    }
    for (TOsData* output : {inSand, belowLast}) {
        EXPECT_FALSE(hasValue(output->GetWholeStress())) << output->GetDepth().GetText().toStdString();
        EXPECT_FALSE(hasValue(output->GetValidStress())) << output->GetDepth().GetText().toStdString();
    }
    EXPECT_TRUE(clay->IsWeightMissing());
    EXPECT_FALSE(row->GetLayer(2)->IsWeightMissing()) << "its own weights are there";
    EXPECT_FALSE(row->IsCalculable());

    // Given its weight, the clay carries its load down.
    clay->SetUserUnitWeight(17.5);
    row->CalculateColumns(true);
    EXPECT_TRUE(row->IsCalculable());
    const double atThree = 9 + 17.5 * 0.4 + 8.5 * 2.1;
    EXPECT_NEAR(clay->GetValidStress(), atThree, 1e-9);
    EXPECT_NEAR(row->GetStressAtDepth(quarn::TDepth(4.3)), atThree + 8.9 * 1.3, 1e-9);
    EXPECT_NEAR(inSand->GetValidStress(), atThree + 8.9 * 1.3, 1e-9);
    EXPECT_NEAR(belowLast->GetValidStress(), atThree + 8.9 * 9, 1e-9);
}

TEST_F(OverburdenMissingWeightTest, WhichMissingWeightEmptiesTheStresses)
{
    // One entry 0–3 m over a sand 3–10 m (17.9); the water level, the
    // clay's wet weight and its typed saturated weight vary.
    struct Case {
        const char* what;
        double water;
        double wet;
        bool typeSaturated;
        double saturated;
        bool calculable;
        double validAt4_3;
    };
    const Case cases[] = {
        {"no wet weight", 0.9, kNone, false, kNone, false, kNone},
        {"typed saturated weight empty, below the water", 0.9, 17.5, true, kNone, false, kNone},
        {"typed saturated weight empty, the entry above the water", 3.0, 17.5, true, kNone, true, 17.5 * 3 + 8.9 * 1.3},
        {"every weight", 0.9, 17.5, false, kNone, true, kValidAt4_3},
    };
    for (const Case& c : cases) {
        auto row = FreeLocation();
        row->SetWaterLevel(quarn::TDepth(c.water));
        auto clay = TypedEntry(row.get(), 3, c.wet);
        if (c.typeSaturated)
            clay->SetSaturatedWeight(c.saturated);
        row->AddLayer(clay);
        row->AddLayer(TypedEntry(row.get(), 10, 17.9));
        EXPECT_EQ(row->IsCalculable(), c.calculable) << c.what;
        const double got = row->GetStressAtDepth(quarn::TDepth(4.3));
        if (hasValue(c.validAt4_3)) {
            EXPECT_NEAR(got, c.validAt4_3, 1e-9) << c.what;
            EXPECT_NEAR(row->GetLayer(1)->GetValidStress(), row->GetStressAtDepth(quarn::TDepth(10.0)), 1e-9) << c.what;
        } else {
            EXPECT_FALSE(hasValue(got)) << c.what;
            EXPECT_FALSE(hasValue(row->GetLayer(1)->GetValidStress())) << c.what;
        }
    }
}

// Without a water level no entry gets a stress: the location cannot be
// calculated, so the sheets that read it say so instead of showing blanks.
TEST_F(OverburdenMissingWeightTest, ALocationWithoutAWaterLevelIsNotCalculable)
{
    auto row = FreeLocation();
    ASSERT_TRUE(row->GetWaterLevel().IsNoValue());
    row->AddLayer(TypedEntry(row.get(), 3, 17.5));
    row->AddLayer(TypedEntry(row.get(), 10, 17.9));
    EXPECT_FALSE(hasValue(row->GetLayer(1)->GetValidStress()));
    EXPECT_FALSE(row->IsCalculable());

    row->SetWaterLevel(quarn::TDepth(0.9));
    row->CalculateColumns(true);
    EXPECT_TRUE(row->IsCalculable());
    EXPECT_NEAR(row->GetStressAtDepth(quarn::TDepth(4.3)), kValidAt4_3, 1e-9);

    // A location without entries has nothing to compute and stays as it was.
    EXPECT_TRUE(FreeLocation()->IsCalculable());
}

TEST_F(OverburdenMissingWeightTest, WeightsBelowTheLastEntryAndAboveTheTopDepth)
{
    // The last entry lies above the water but the ground below it goes on
    // under the water: without a saturated weight there is no stress there.
    auto row = FreeLocation();
    row->SetWaterLevel(quarn::TDepth(5.0));
    auto last = TypedEntry(row.get(), 3, 18);
    last->SetSaturatedWeight(kNone);
    row->AddLayer(last);
    EXPECT_NEAR(last->GetValidStress(), 54, 1e-9);
    EXPECT_NEAR(row->GetStressAtDepth(quarn::TDepth(4.0)), 72, 1e-9) << "still above the water";
    EXPECT_FALSE(hasValue(row->GetStressAtDepth(quarn::TDepth(6.0))));
    EXPECT_FALSE(row->IsCalculable());

    // An entry wholly above the top depth is not needed: the computation
    // starts at the top depth with its top stress.
    auto started = FreeLocation();
    started->SetTopDepth(quarn::TDepth(3.0));
    started->SetTopStress(40);
    started->SetWaterLevel(quarn::TDepth(0.9));
    auto above = TypedEntry(started.get(), 3, kNone);
    started->AddLayer(above);
    started->AddLayer(TypedEntry(started.get(), 10, 17.9));
    EXPECT_FALSE(above->IsWeightMissing());
    EXPECT_TRUE(started->IsCalculable());
    EXPECT_NEAR(started->GetStressAtDepth(quarn::TDepth(4.3)), 40 + 8.9 * 1.3, 1e-9);
    EXPECT_NEAR(started->GetLayer(1)->GetValidStress(), 40 + 8.9 * 7, 1e-9);
}

TEST_F(OverburdenMissingWeightTest, QueryPassesOverAnEmptyEntryAsTheRecalculationDoes)
{
    auto row = FreeLocation();
    row->SetWaterLevel(quarn::TDepth(1.0));
    row->AddLayer(TypedEntry(row.get(), 3, 18));
    row->AddLayer(std::make_shared<TOsLayer>(row.get()));
    row->AddLayer(TypedEntry(row.get(), 6, 18));
    EXPECT_FALSE(row->IsCalculable()) << "an empty entry still makes the location not calculable";
    const double bottom = row->GetLayer(2)->GetValidStress();
    ASSERT_TRUE(hasValue(bottom));
    EXPECT_NEAR(bottom, 18 + 9 * 2 + 9 * 3, 1e-9);
    EXPECT_NEAR(row->GetStressAtDepth(quarn::TDepth(6.0)), bottom, 1e-9);
    EXPECT_NEAR(row->GetStressAtDepth(quarn::TDepth(4.0)), 18 + 9 * 2 + 9, 1e-9);
}

// The line the strength windows show for a location they cannot use names
// the location and the first entry, from the top, that lacks what it needs.
TEST_F(OverburdenMissingWeightTest, TheMissingTextNamesTheLocationAndTheFirstEntryWithoutWhatItNeeds)
{
    struct Case {
        const char* what;
        double water;
        double clayWet;
        bool clayNamed;
        bool emptyEntry;
        bool lastSaturatedEmpty;
        const char* text;
    };
    const Case cases[] = {
        {"calculable", 0.9, 17.5, true, false, false, ""},
        {"no wet weight", 0.9, kNone, true, false, false, "上載圧計算表(P-1)の層「Ac1」に単位体積重量がありません"},
        {"no wet weight, no layer name", 0.9, kNone, false, false, false,
         "上載圧計算表(P-1)の1番目の層に単位体積重量がありません"},
        {"an empty entry below", 0.9, 17.5, true, true, false,
         "上載圧計算表(P-1)の2番目の層に下端深度と単位体積重量がありません"},
        {"the first cause from the top", 0.9, kNone, true, true, false,
         "上載圧計算表(P-1)の層「Ac1」に単位体積重量がありません"},
        {"no water level", kNone, 17.5, true, false, false, "上載圧計算表(P-1)に地下水位がありません"},
        {"the ground below the last entry, down past the water", 12.0, 17.5, true, false, true,
         "上載圧計算表(P-1)の2番目の層より深い部分の飽和単位体積重量がありません"},
    };
    for (const Case& c : cases) {
        auto row = FreeLocation();
        row->SetPosName(QStringLiteral("P-1"));
        if (hasValue(c.water))
            row->SetWaterLevel(quarn::TDepth(c.water));
        auto clay = TypedEntry(row.get(), 3, c.clayWet);
        if (c.clayNamed)
            clay->SetLayerName(QStringLiteral("Ac1"));
        row->AddLayer(clay);
        if (c.emptyEntry)
            row->AddLayer(std::make_shared<TOsLayer>(row.get()));
        auto last = TypedEntry(row.get(), 10, 17.9);
        if (c.lastSaturatedEmpty)
            last->SetSaturatedWeight(kNone);
        row->AddLayer(last);
        row->CalculateColumns(true);
        EXPECT_EQ(row->MissingText(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(row->IsCalculable(), *c.text == 0) << c.what;
    }
}

// --- through the sheets ----------------------------------------------------------

// Ac1 (clay, 0–3 m) over As1 (sand, 3–10 m), the water at 0.9 m, one
// penetration test of N 5 around 4.3 m; the unit volume weight sheet adopts
// typed weights, 17.9 for As1 and none for Ac1; the location is built from
// the site and the corrected-N angles read it.
class ShearOverMissingWeightTest : public ShearTest {
protected:
    ShearOverMissingWeightTest()
        : unitWeightSheet_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }),
          stressSheet_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); })
    {
    }

    void SetUp() override
    {
        ShearTest::SetUp();
        ac1 = Layer(QStringLiteral("Ac1"));
        ac1->SetSoilType(ecRockSoilType::cray);
        as1 = Layer(QStringLiteral("As1"));
        as1->SetSoilType(ecRockSoilType::sand);
        site = SiteWithLayers(QStringLiteral("No.1"), {{ac1, 3.0}, {as1, 10.0}});
        site->SetWaterLevel(quarn::TDepth(0.9));
        AddRecord(site, "4.15", "4.45", 5, 300);
        RebuildRows();
        ASSERT_EQ(Spt()->GetDataCount(), 1);
        ASSERT_NE(AddDataSet(), nullptr);
        shear = AddShearDataSet(nullptr, [](auto& o) {
            o.SetMethods(false, false, true, false, false, false);
            o.SetN1ValueCalcMethod(calc::shear_resistance_angle::ecN1ValueCalcMethod::construction);
        });
        ASSERT_NE(shear, nullptr);

        auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
        ASSERT_NE(weights, nullptr);
        auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
        weightSet->SetGroup(WholeGroup()->GetId());
        weightSet->SetMethods(false, calc::by_table::ecCalcMethod::undefined, true, false, false, false);
        weightSet->RebuildDatas();
        weights->AddObject(weightSet);
        weightObject =
            dynamic_cast<calc::TUnitVolumeWeightCalcObject*>(weights->FindObjectByGroup(WholeGroup()->GetId()));
        ASSERT_NE(weightObject, nullptr);
        SetWeight(as1, 17.9);
        ASSERT_NE(WeightRow(ac1), nullptr);
        EXPECT_FALSE(hasValue(WeightRow(ac1)->GetResult()));

        auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->GetOrCreate(101));
        ASSERT_NE(stresses, nullptr);
        auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
        stressSet->SetGroup(WholeGroup()->GetId());
        stresses->AddObject(stressSet);
        auto* set =
            dynamic_cast<calc::TOverburdenStressCalcObject*>(stresses->FindObjectByGroup(WholeGroup()->GetId()));
        location = dynamic_cast<TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
        ASSERT_NE(location, nullptr);
        shear->GetOverburdenStressIds().Add(location->GetId());
        for (int i = 0; i < shear->GetDataCount(); ++i)
            shear->GetRow(i)->BindOverburdenStress(shear->GetOverburdenStressIds());
        ShearSheet()->RecalculateAll();
        row = ShearRowOf(shear, as1);
        ASSERT_NE(row, nullptr);
        column = row->FindColumn<calc::shear_resistance_angle::TByN1ValueColumn>();
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->GetDataCount(), 1);
    }

    calc::TUnitVolumeWeightCalcData* WeightRow(TLayer* layer)
    {
        return dynamic_cast<calc::TUnitVolumeWeightCalcData*>(weightObject->FindDataByLayer(layer->GetId()));
    }
    // The typed weight adopted, and its readers told as the sheet tells them.
    void SetWeight(TLayer* layer, double weight)
    {
        calc::TUnitVolumeWeightCalcData* weightRow = WeightRow(layer);
        ASSERT_NE(weightRow, nullptr);
        ASSERT_NE(weightRow->GetUserColumn(), nullptr);
        weightRow->GetUserColumn()->SetUserValue(weight);
        weightRow->Recalculate();
        GetCurrentIdManager()->NotifyChange(weightRow->GetId(), 2, weightRow);
    }

    TLayer* ac1 = nullptr;
    TLayer* as1 = nullptr;
    TSite* site = nullptr;
    calc::TShearResistanceAngleCalcObject* shear = nullptr;
    calc::TUnitVolumeWeightCalcObject* weightObject = nullptr;
    TOverburdenStressCalcData* location = nullptr;
    calc::TShearResistanceAngleCalcData* row = nullptr;
    calc::shear_resistance_angle::TByN1ValueColumn* column = nullptr;

private:
    calc::TScopedCalcMaker unitWeightSheet_;
    calc::TScopedCalcMaker stressSheet_;
};

TEST_F(ShearOverMissingWeightTest, CorrectedNAngleHasNoValueUnderALayerWithoutWeight)
{
    calc::shear_resistance_angle::TN1ValueData* datum = column->GetData(0);
    ASSERT_EQ(datum->GetDepth().GetText(), QStringLiteral("4.30"));
    ASSERT_EQ(location->GetLayerCount(), 2);
    EXPECT_FALSE(hasValue(location->GetLayer(0)->GetUnitWeight()));
    EXPECT_FALSE(location->IsCalculable());
    EXPECT_FALSE(hasValue(location->GetStressAtDepth(quarn::TDepth(4.3))));
    EXPECT_FALSE(hasValue(datum->GetValidStress())) << datum->GetValidStress();
    EXPECT_FALSE(hasValue(datum->GetCorrectNValue())) << datum->GetCorrectNValue();
    EXPECT_FALSE(hasValue(datum->GetShearResistanceAngle())) << datum->GetShearResistanceAngle();
    EXPECT_FALSE(hasValue(row->GetResult())) << row->GetResult();

    // Ac1 given its weight: about 45 kN/m², N1 about 7.5, φ about 32.2°.
    SetWeight(ac1, 17.5);
    ShearSheet()->RecalculateAll();
    EXPECT_TRUE(location->IsCalculable());
    EXPECT_NEAR(location->GetStressAtDepth(quarn::TDepth(4.3)), kValidAt4_3, 1e-9);
    EXPECT_NEAR(datum->GetValidStress(), kValidAt4_3, 1e-9);
    EXPECT_NEAR(datum->GetCorrectNValue(), 5 / std::sqrt(kValidAt4_3 / 100), 1e-9);
    EXPECT_NEAR(datum->GetShearResistanceAngle(), std::sqrt(20 * 5 / std::sqrt(kValidAt4_3 / 100)) + 20, 1e-9);
    EXPECT_DOUBLE_EQ(row->GetResult(), 32);
}

} // namespace
} // namespace calctest
