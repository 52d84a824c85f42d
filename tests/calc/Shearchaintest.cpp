// The shear resistance angle sheet in the chain of the real sheets: a
// stored edit of the penetration tests moves the representative N value,
// the unit weight, the stresses and then the corrected-N angles, each sheet
// announcing once and in order; a stored triaxial edit reaches the sheet.

#include "Sheartestsupport.h"

#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Triaxialcompressiondata.h"
#include "organize/Triaxialcompressiontest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace calctest {
namespace {

using namespace calc::shear_resistance_angle;

// Builds four linked sheets over one site with a single sand layer and two penetration records.
// Tests then edit a source and look at the far end through `column`, `row` and `location`, which
// point into the data sets made during set-up.
class ShearChainTest : public ShearTest {
protected:
    // Registers how sheets 2 and 101 are made. As members these makers exist before SetUp runs,
    // which asks for both sheets by number, and they go away with the fixture.
    ShearChainTest()
        : unitWeightSheet_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }),
          stressSheet_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); })
    {
    }

    void SetUp() override
    {
        ShearTest::SetUp();
        a = Layer(QStringLiteral("A"));
        a->SetSoilType(ecRockSoilType::sand);
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
        site->SetWaterLevel(quarn::TDepth(3.0));
        AddRecord(site, "1.00", "1.30", 8, 300);
        AddRecord(site, "2.00", "2.30", 12, 300);
        // The records become rows only here; the check for two of them keeps later steps from
        // running on an empty test.
        RebuildRows();
        ASSERT_EQ(Spt()->GetDataCount(), 2);
        nObject = AddDataSet();
        ASSERT_NE(nObject, nullptr);
        // The shear sheet first: the registry tells it before the others.
        shear = AddShearDataSet();
        ASSERT_NE(shear, nullptr);

        auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
        ASSERT_NE(weights, nullptr);
        auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
        weightSet->SetGroup(WholeGroup()->GetId());
        // The set is configured, filled and calculated before it joins the sheet, so the sheet
        // receives it with its values in place.
        weightSet->SetMethods(false, calc::by_table::ecCalcMethod::by_construction, false, false, true, false);
        weightSet->RebuildDatas();
        weightSet->Recalculate();
        weights->AddObject(weightSet);

        auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->GetOrCreate(101));
        ASSERT_NE(stresses, nullptr);
        auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
        stressSet->SetGroup(WholeGroup()->GetId());
        stresses->AddObject(stressSet);
        auto* set =
            dynamic_cast<calc::TOverburdenStressCalcObject*>(stresses->FindObjectByGroup(WholeGroup()->GetId()));
        // BuildLayersFromSite returns the id of the datum for this site, and the lookup turns that
        // id into the pointer the tests keep.
        location =
            dynamic_cast<calc::TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
        ASSERT_NE(location, nullptr);
        // Ties the angles to this location's stresses. It must come before the recalculation,
        // which needs a stress at the depth of each record.
        shear->GetOverburdenStressIds().Add(location->GetId());
        ShearSheet()->RecalculateAll();
        row = ShearRowOf(shear, a);
        ASSERT_NE(row, nullptr);
        column = row->FindColumn<TByN1ValueColumn>();
        ASSERT_NE(column, nullptr);
        // Set-up has notified windows as well; emptying the list leaves each test with its own
        // calls only.
        windowCalls().clear();
    }

    // Every datum against the formula on the location's present stresses.
    void ExpectFromPresentStresses()
    {
        ASSERT_EQ(column->GetDataCount(), 2);
        double sum = 0;
        for (int i = 0; i < 2; ++i) {
            TN1ValueData* datum = column->GetData(i);
            const double stress = location->GetValidStressAtDepth(datum->GetDepth());
            const double n = datum->GetSptData()->GetNValue();
            const TN1Outcome expected = ComputeN1Angle(shear->GetN1ValueCalcMethod(), n, stress);
            ASSERT_TRUE(expected.ok);
            EXPECT_DOUBLE_EQ(datum->GetValidStress(), stress);
            EXPECT_DOUBLE_EQ(datum->GetCorrectNValue(), expected.correctN);
            EXPECT_DOUBLE_EQ(datum->GetShearResistanceAngle(), expected.angle);
            sum += expected.angle;
        }
        EXPECT_DOUBLE_EQ(column->GetResult(), sum / 2);
        // The column keeps the exact mean of both angles, while the row adopts it as a whole
        // number: a mean of 34.6 would become 35.
        EXPECT_DOUBLE_EQ(row->GetResult(), std::round(sum / 2));
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    calc::TShearResistanceAngleCalcObject* shear = nullptr;
    calc::TShearResistanceAngleCalcData* row = nullptr;
    TByN1ValueColumn* column = nullptr;
    calc::TOverburdenStressCalcData* location = nullptr;

private:
    calc::TScopedCalcMaker unitWeightSheet_;
    calc::TScopedCalcMaker stressSheet_;
};

TEST_F(ShearChainTest, PenetrationTestEditReachesTheCorrectedNAngles)
{
    ExpectFromPresentStresses();
    const double before = column->GetResult();
    // Created after set-up, so it hears only what the edit below sets off.
    TBroadcastCounter counter;
    // Cleared first, so that the flag found set at the end must come from the edit.
    document()->SetModified(false);
    organize::TSpt* spt = Spt();
    spt->GetSptData(0)->SetValue(9, quarn::TValiant(6.0));
    spt->NotifyChanged();
    // The comparison covers order and number: a sheet announcing twice, or before the one it
    // depends on, breaks it.
    EXPECT_EQ(counter.heard,
              (std::vector<std::string>{"標準貫入試験", "代表N値", "単位体積重量", "上載圧", "せん断抵抗角"}));
    // Each window once; they are told in the order the sheets first noted.
    std::vector<std::string> windows = windowCalls();
    std::sort(windows.begin(), windows.end());
    // Sorted as text, "101:" comes before "1:" because the character 0 sorts before the colon.
    EXPECT_EQ(windows, (std::vector<std::string>{"101:上載圧", "1:代表N値", "2:単位体積重量", "4:せん断抵抗角"}));
    EXPECT_TRUE(document()->IsModified());
    // Without this check the formula test below would also pass if the edit had changed nothing.
    EXPECT_NE(column->GetResult(), before);
    ExpectFromPresentStresses();
}

TEST_F(ShearChainTest, StoredTriaxialEditReachesTheTriaxialColumn)
{
    shear->SetMethods(true, false, true, false, false, true);
    organize::TTriaxialCompressionData* t = AddTriaxial(site, a, 30);
    ShearSheet()->RecalculateAll();
    auto* triaxial = row->FindColumn<TByTriaxialCompressionColumn>();
    ASSERT_NE(triaxial, nullptr);
    // With a single triaxial test of 30 the mean is 30, and rounding leaves it alone, so column
    // and row agree.
    EXPECT_DOUBLE_EQ(triaxial->GetResult(), 30.0);
    EXPECT_DOUBLE_EQ(row->GetResult(), 30.0);

    // As a test window stores its edit: a copy edited, written back, told.
    auto* test = dynamic_cast<organize::TTriaxialCompressionTest*>(
        GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B0521")).get());
    ASSERT_NE(test, nullptr);
    auto copy = std::dynamic_pointer_cast<organize::TTriaxialCompressionTest>(test->Clone());
    ASSERT_NE(copy, nullptr);
    for (int i = 0; i < copy->GetDataCount(); ++i)
        if (copy->GetData(i)->GetId() == t->GetId())
            copy->GetData(i)->SetValue(7, quarn::TValiant(33.0));
    TBroadcastCounter counter;
    windowCalls().clear();
    // Assign puts the edited values into the stored test, and the separate notice then sets the
    // sheets going. Until both have run, the angle would still be 30.
    test->Assign(*copy);
    test->NotifyChanged();
    EXPECT_DOUBLE_EQ(triaxial->GetResult(), 33.0);
    EXPECT_DOUBLE_EQ(row->GetResult(), 33.0);
    EXPECT_EQ(counter.Count(QStringLiteral("せん断抵抗角")), 1);
    // Only the angle sheet's window is told, and once: this edit does not pass through the N
    // value, weight or stress sheets.
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"4:せん断抵抗角"});
}

} // namespace
} // namespace calctest
