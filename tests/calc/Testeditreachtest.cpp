// A test value edited as a test's edit window stores it (a working copy
// edited, written back over the test, the test's name told): every sheet
// that reads the test has its rows and adopted values recomputed at once,
// and its window is told.

#include "Overburdentestsupport.h"
#include "Unitvolumeweighttestsupport.h"

#include "app/takein/Takeininstall.h"
#include "calc/Overburdenstresslayer.h"
#include "calc/Overburdenstresstypes.h"
#include "calc/Unitvolumeweightcolumns.h"
#include "calc/Unitvolumeweightdata.h"
#include "common/Testsupport.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "values/Depthrecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace calctest {
namespace {

// Standard gravity turns a density in g/cm³ into a unit weight in kN/m³: 1.853 · 9.80665 = 18.17,
// shown as 18.2.
constexpr double kGravity = 9.80665;

// Searches the record for one call and does not compare it as a whole, since one edit may reach
// several windows.
bool heard(const std::string& call)
{
    return std::find(windowCalls().begin(), windowCalls().end(), call) != windowCalls().end();
}

class WetDensityEditTest : public UvwTest {};

TEST_F(WetDensityEditTest, UnitWeightRowAndAdoptedValueFollowTheEdit)
{
    TLayer* a = Layer(QStringLiteral("A"));
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
    AddRow(site, a, 10, 300);
    AddDataSet();
    organize::TSimpleData* wet = AddWetDensity(site, a, QStringLiteral("1.853"));
    ASSERT_NE(wet, nullptr);
    // The row is addressed by its id, because the edit writes a working copy back over the test.
    // The column pointer fetched below, on the other hand, is read again after the edit, so the
    // sheet has to recompute its columns in place.
    const int32_t wetId = wet->GetId();
    calc::TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    calc::TUnitVolumeWeightCalcData* row = UvwRowOf(object, a);
    ASSERT_NE(row, nullptr);
    calc::unit_volume_weight::TByWetDensityColumn* column = row->GetWetDensityColumn();
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(row->GetResultText(), QStringLiteral("18.2"));

    windowCalls().clear();
    calctest::EditWetDensity(WetDensityTest(), wetId, QStringLiteral("1.900"));
    EXPECT_NEAR(column->GetSourceValue(0), 1.9, 1e-9);
    EXPECT_NEAR(column->GetResultValue(), 1.9 * kGravity, 1e-9);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("18.6"));
    EXPECT_TRUE(heard("2:単位体積重量"));
}

// The reported case: the density 1.853 g/cm³ of a delivered wet-density
// sheet edited to 1.900, the layer holding every sample of its boring.
TEST_F(WetDensityEditTest, DeliveredDensityEditedMovesTheLayerMeanAtOnce)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    ASSERT_TRUE(document()->ImportBoringFolder(
        realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230752003839/BORING.XML")));
    organize::TBasicTest* test = WetDensityTest();
    ASSERT_NE(test, nullptr);
    organize::TBasicData* edited = nullptr;
    for (int i = 0; i < test->GetDataCount() && !edited; ++i) {
        organize::TBasicData* row = test->GetData(i);
        // A missing row or one without a wet density gives -1, which keeps GetValue from being
        // called on it. The loop ends at the first row that holds 1.853.
        const int32_t index = row ? row->FindValueIndex(QStringLiteral("wet_density")) : -1;
        if (index >= 0 && std::abs(row->GetValue(index).ToDouble() - 1.853) < 1e-9)
            edited = row;
    }
    ASSERT_NE(edited, nullptr) << "the delivery holds 1.853";
    ASSERT_NE(edited->GetSite(), nullptr);
    TLayer* layer = Layer(QStringLiteral("As1"));
    quarn::TDepthIntObject bound;
    bound.Value = layer->GetId();
    bound.Depth = quarn::TDepth(100.0);
    ASSERT_TRUE(edited->GetSite()->SetLayerDepths({bound}));
    calc::TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    calc::TUnitVolumeWeightCalcData* row = UvwRowOf(object, layer);
    ASSERT_NE(row, nullptr);
    calc::unit_volume_weight::TByWetDensityColumn* column = row->GetWetDensityColumn();
    ASSERT_NE(column, nullptr);
    int counted = 0;
    // Counts the sources that enter the mean: those neither rejected nor without a value. Changing
    // one of n densities moves the mean by the change divided by n; with n = 4 that would be 0.047
    // · 9.80665 / 4 = 0.115.
    for (int i = 0; i < column->GetSourceCount(); ++i)
        if (!column->GetSource(i)->GetReject() && !quarn::IsNoValueDouble(column->GetSourceValue(i)))
            ++counted;
    ASSERT_GT(counted, 0);
    // This has to be read before the edit, as the column object stays the same and its value is
    // overwritten.
    const double before = column->GetResultValue();

    calctest::EditWetDensity(test, edited->GetId(), QStringLiteral("1.900"));
    EXPECT_NEAR(column->GetResultValue() - before, (1.9 - 1.853) * kGravity / counted, 1e-9);
    EXPECT_EQ(row->GetResultText(), UvwSheet()->FormatValue(quarn::TValiant(column->GetResultValue())));
}

class WetDensityStressTest : public OverburdenTest {};

TEST_F(WetDensityStressTest, EntryBySiteWetDensityFollowsTheEdit)
{
    TLayer* a = Layer(QStringLiteral("A"));
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
    organize::TSimpleData* wet = AddWetDensity(site, 2.0, 2.3, QStringLiteral("1.853"));
    ASSERT_NE(wet, nullptr);
    const int32_t wetId = wet->GetId();
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    // BuildLayersFromSite gives an id and not a row. The lookup by id returns the general row
    // type, so the cast is needed to reach the layer entries, and it yields null when the row is
    // missing or of another type.
    auto* location =
        dynamic_cast<calc::TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
    ASSERT_NE(location, nullptr);
    calc::overburden_stress::TOsLayer* entry = location->GetLayer(0);
    ASSERT_NE(entry, nullptr);
    entry->SetSettingMethod(calc::overburden_stress::ecSettingMethod::site_wet_density);
    // The weight is read after this calculation, so that it reflects the method chosen just above.
    location->CalculateColumns(false);
    ASSERT_NEAR(entry->GetUnitWeight(), 1.853 * kGravity, 1e-9);
    const double stress = location->GetWholeStressAtDepth(quarn::TDepth(10.0));

    windowCalls().clear();
    calctest::EditWetDensity(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1225")).get(), wetId,
                   QStringLiteral("1.900"));
    EXPECT_NEAR(entry->GetUnitWeight(), 1.9 * kGravity, 1e-9);
    // The sample lies between 2.0 and 2.3 m, but its density stands for the whole entry. The
    // stress at 10 m therefore grows by 10 · 0.047 · 9.80665 = 4.61.
    EXPECT_NEAR(location->GetWholeStressAtDepth(quarn::TDepth(10.0)) - stress, 10 * (1.9 - 1.853) * kGravity, 1e-9)
        << "10 m of the entry";
}

} // namespace
} // namespace calctest
