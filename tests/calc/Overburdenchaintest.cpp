// The chain of the three sheets on the real registries: a stored edit of
// the penetration tests moves the representative N value, the unit weight
// read from the standard's table at that N value, and the overburden
// stresses, each sheet announcing once and in order.

#include "Nvaluetestsupport.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

// Adds the unit weight sheet as kind 2 and the stress sheet as kind 101 to the N value sheet of
// the base class. The makers are members, so they are in place before SetUp asks for the sheets
// and last as long as the fixture.
class OverburdenChainTest : public NValueTest {
protected:
    OverburdenChainTest()
        : unitWeightSheet_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }),
          stressSheet_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); })
    {
    }

    // The sheets are built in the order in which they read each other: N value, unit weight, then
    // stress. Changing the order would leave a sheet without the values it starts from.
    void SetUp() override
    {
        NValueTest::SetUp();
        a = Layer(QStringLiteral("A"));
        // The weight table is chosen by soil type, so the type must be set before the weights are
        // computed.
        a->SetSoilType(ecRockSoilType::sand);
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
        site->SetWaterLevel(quarn::TDepth(3.0));
        AddRecord(site, "1.00", "1.30", 8, 300);
        AddRecord(site, "2.00", "2.30", 12, 300);
        RebuildRows();
        ASSERT_EQ(Spt()->GetDataCount(), 2);
        nObject = AddDataSet();
        ASSERT_NE(nObject, nullptr);

        auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
        ASSERT_NE(weights, nullptr);
        auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
        weightSet->SetGroup(WholeGroup()->GetId());
        weightSet->SetMethods(false, calc::by_table::ecCalcMethod::by_construction, false, false, true, false);
        weightSet->RebuildDatas();
        weightSet->Recalculate();
        weights->AddObject(weightSet);
        weightRow = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(
            weights->FindObjectByGroup(WholeGroup()->GetId())->FindDataByLayer(a->GetId()));
        ASSERT_NE(weightRow, nullptr);

        auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->GetOrCreate(101));
        ASSERT_NE(stresses, nullptr);
        auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
        stressSet->SetGroup(WholeGroup()->GetId());
        stresses->AddObject(stressSet);
        auto* set =
            dynamic_cast<calc::TOverburdenStressCalcObject*>(stresses->FindObjectByGroup(WholeGroup()->GetId()));
        // BuildLayersFromSite returns the id of the location it makes, which is then resolved to
        // the row.
        location =
            dynamic_cast<calc::TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
        ASSERT_NE(location, nullptr);
        // Drops the calls caused by the setup, so the test sees those of its own edit.
        windowCalls().clear();
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    calc::TUnitVolumeWeightCalcData* weightRow = nullptr;
    calc::TOverburdenStressCalcData* location = nullptr;

private:
    calc::TScopedCalcMaker unitWeightSheet_;
    calc::TScopedCalcMaker stressSheet_;
};

// The counts 8 and 12 average to N 10, which gives sand 17. With the water at 3 m and 18 below it,
// the whole stress at 10 m is 17 × 3 + 18 × 7 = 177, and the effective one 177 - 10 × 7 = 107.
// Changing 8 to 6 gives N 9 and weight 16, so 16 × 3 + 17 × 7 = 167 and 97.
TEST_F(OverburdenChainTest, PenetrationTestEditReachesTheStresses)
{
    EXPECT_DOUBLE_EQ(RowOf(nObject, a)->GetResult(), 10);
    EXPECT_DOUBLE_EQ(weightRow->GetResult(), 17);
    const quarn::TDepth bottom(10.0);
    EXPECT_NEAR(location->GetWholeStressAtDepth(bottom), 177, 1e-9);
    EXPECT_NEAR(location->GetValidStressAtDepth(bottom), 107, 1e-9);

    TBroadcastCounter counter;
    // Cleared first, so that the flag at the end is due to the edit.
    document()->SetModified(false);
    organize::TSpt* spt = Spt();
    spt->GetSptData(0)->SetValue(9, quarn::TValiant(6.0));
    // No sheet is recalculated by hand; this one announcement has to carry the edit through all
    // three.
    spt->NotifyChanged();
    EXPECT_DOUBLE_EQ(RowOf(nObject, a)->GetResult(), 9);
    EXPECT_DOUBLE_EQ(weightRow->GetResult(), 16);
    EXPECT_NEAR(location->GetWholeStressAtDepth(bottom), 167, 1e-9);
    EXPECT_NEAR(location->GetValidStressAtDepth(bottom), 97, 1e-9);
    // Comparing whole lists fails on a repeated announcement as well as on a wrong order. The
    // window list has no entry for the penetration test itself.
    EXPECT_EQ(counter.heard, (std::vector<std::string>{"標準貫入試験", "代表N値", "単位体積重量", "上載圧"}));
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{"1:代表N値", "2:単位体積重量", "101:上載圧"}));
    EXPECT_TRUE(document()->IsModified());
}

} // namespace
} // namespace calctest
