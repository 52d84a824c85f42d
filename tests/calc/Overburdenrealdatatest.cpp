// The unit volume weight and overburden stress sheets over one delivered
// boring folder: the wet densities of its laboratory sheets give the layers'
// unit weights, and the location built from the boring gives the stresses,
// the same after a save and a reopen.

#include "Nvaluetestsupport.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "values/Depthrecord.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

// Fixture that puts one real boring through both sheets. TakeInWithLocation fills the document,
// Location fetches the built location, and ExpectStresses compares it with fixed figures; the
// first test repeats the last two steps after each reopen. The unit weights have to be in place
// before the location is built, because its layer entries take their weights from them.
class OverburdenRealData : public NValueTest {
protected:
    // Kind 2 is the unit volume weight sheet and kind 101 the overburden stress sheet. Each maker
    // is registered for a single kind, so the lambdas ignore the kind passed to them.
    OverburdenRealData()
        : unitWeightSheet_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }),
          stressSheet_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); })
    {
    }

    // Returns an empty string when the entry cannot be read. Two failed reads would therefore
    // compare equal, so a caller has to check that the text is not empty before using it as a
    // reference.
    QString StressEntryText()
    {
        quarn::TXmlData xml;
        quarn::TXmlNode* root = document()->ReadXmlEntry(
            QStringLiteral("calc/"), QStringLiteral("overburden_stress.xml"), xml, QStringLiteral("overburden_stress"));
        return root ? ElementText(root) : QString();
    }

    // The delivery taken in, its one boring's layers, made after the take-in,
    // set to the boundaries (layer name, lower depth), the unit volume weight
    // data set built from its wet densities, and a location built for the
    // boring. The layers go to layers in order.
    bool TakeInWithLocation(const QString& realData, const std::vector<std::pair<const char*, const char*>>& bounds,
                            std::vector<TLayer*>& layers)
    {
        takein::InstallTakeIn();
        const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
        // Exactly one site is required, because GetSite(0) below stands for the delivered boring
        // and a second site would leave it open which one the stresses belong to.
        if (!document()->ImportBoringFolder(index) || document()->GetProjectSiteManager()->GetSiteCount() != 1)
            return false;
        TSite* site = document()->GetProjectSiteManager()->GetSite(0);
        std::vector<quarn::TDepthIntObject> records;
        layers.clear();
        // A record holds the layer's id and its lower boundary; the upper one is the boundary
        // before it. With A at 23.80 and B at 40.30, B is 16.50 m thick.
        for (const auto& [name, depth] : bounds) {
            TLayer* layer = Layer(QString::fromLatin1(name));
            layers.push_back(layer);
            quarn::TDepthIntObject record;
            record.Value = layer->GetId();
            record.Depth = quarn::TDepth(QString::fromLatin1(depth));
            records.push_back(record);
        }
        if (!site || !site->SetLayerDepths(records))
            return false;
        auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
        if (!weights)
            return false;
        auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
        weightSet->SetGroup(WholeGroup()->GetId());
        // The rows are rebuilt before they are calculated, and both happen before the stress
        // location is built further down, which reads the finished weights.
        weightSet->RebuildDatas();
        weightSet->Recalculate();
        weights->AddObject(weightSet);
        auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->GetOrCreate(101));
        if (!stresses)
            return false;
        auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
        stressSet->SetGroup(WholeGroup()->GetId());
        stresses->AddObject(stressSet);
        // The count check makes sure that object 0 is the set just added. BuildLayersFromSite
        // reports failure by returning no value as the id, which turns into false here.
        return stresses->GetObjectCount() == 1 &&
               !quarn::IsNoValue(stresses->GetStressObject(0)->BuildLayersFromSite(site->GetId()));
    }

    // Looks the location up afresh on each call, since Clear and Open replace the objects and an
    // older pointer would dangle. FindByKind is used instead of GetOrCreate so that a sheet lost
    // in loading shows up as null and not as a new empty one.
    calc::TOverburdenStressCalcData* Location()
    {
        auto* sheet = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->FindByKind(101));
        calc::TOverburdenStressCalcObject* set = sheet ? sheet->GetStressObject(0) : nullptr;
        return set ? set->GetRow(0) : nullptr;
    }

    // A failed ASSERT here leaves this helper only; the calling test goes on with its next
    // statement.
    void ExpectStresses(calc::TOverburdenStressCalcData* location)
    {
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->GetWaterLevel().GetText(), QStringLiteral("0.90"));
        ASSERT_EQ(location->GetLayerCount(), 2);
        struct Expected {
            const char* lower;
            double wet;
            double saturated;
            double submerged;
            double whole;
            const char* wholeText;
            double valid;
            const char* validText;
        };
        // With water at 0.90, layer A gives 17.4 × 0.9 + 18.4 × 22.9 = 437.02 whole and 15.66 +
        // 8.4 × 22.9 = 208.02 valid. Layer B adds 16.5 m: 19.6 × 16.5 = 323.4 and 9.6 × 16.5 =
        // 158.4. Saturated is wet plus 1, submerged is saturated minus 10.
        const Expected expected[] = {{"23.80", 17.4, 18.4, 8.4, 437.02, "437.0", 208.02, "208.0"},
                                     {"40.30", 18.6, 19.6, 9.6, 760.42, "760.4", 366.42, "366.4"}};
        calc::TBasicCalc* sheet = location->GetCalc();
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < 2; ++i) {
            const Expected& e = expected[i];
            calc::overburden_stress::TOsLayer* entry = location->GetLayer(i);
            EXPECT_EQ(entry->GetSettingMethod(), calc::overburden_stress::ecSettingMethod::layer) << i;
            EXPECT_EQ(entry->GetLowerDepth().GetText(), QString::fromLatin1(e.lower)) << i;
            EXPECT_NEAR(entry->GetUnitWeight(), e.wet, 1e-9) << i;
            EXPECT_NEAR(entry->GetSaturatedWeight(), e.saturated, 1e-9) << i;
            EXPECT_NEAR(entry->GetSubmergedWeight(), e.submerged, 1e-9) << i;
            EXPECT_NEAR(entry->GetWholeStress(), e.whole, 1e-9) << i;
            EXPECT_NEAR(entry->GetValidStress(), e.valid, 1e-9) << i;
            // The stress itself keeps its full precision, as the 1e-9 checks above show; one
            // decimal is applied when the sheet formats it, so 437.02 reads 437.0.
            EXPECT_EQ(sheet->FormatValue(quarn::TValiant(entry->GetWholeStress())), QString::fromLatin1(e.wholeText));
            EXPECT_EQ(sheet->FormatValue(quarn::TValiant(entry->GetValidStress())), QString::fromLatin1(e.validText));
        }
        // Inside layer A the same sum stops at 10 m: 15.66 + 18.4 × 9.1 = 183.10 whole and 15.66 +
        // 8.4 × 9.1 = 92.10 valid.
        EXPECT_NEAR(location->GetWholeStressAtDepth(quarn::TDepth(10.0)), 183.10, 1e-9);
        EXPECT_NEAR(location->GetValidStressAtDepth(quarn::TDepth(10.0)), 92.10, 1e-9);
    }

private:
    // As fixture members the makers live from before SetUp until after TearDown, so sheets created
    // during a reopen come from them as well.
    calc::TScopedCalcMaker unitWeightSheet_;
    calc::TScopedCalcMaker stressSheet_;
};

TEST_F(OverburdenRealData, WetDensitiesGiveTheWeightsAndTheStresses)
{
    PELORUM_REQUIRE_REALDATA(realData);
    std::vector<TLayer*> layers;
    ASSERT_TRUE(TakeInWithLocation(realData, {{"A", "23.80"}, {"B", "40.30"}}, layers));
    TLayer* a = layers[0];
    TLayer* b = layers[1];
    TSite* site = document()->GetProjectSiteManager()->GetSite(0);
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->GetName(), QStringLiteral("No.1"));
    calc::TBasicCalcObject* weightObject = calcs()->FindByKind(2)->FindObjectByGroup(WholeGroup()->GetId());
    ASSERT_NE(weightObject, nullptr);
    auto* rowA = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(weightObject->FindDataByLayer(a->GetId()));
    auto* rowB = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(weightObject->FindDataByLayer(b->GetId()));
    ASSERT_NE(rowA, nullptr);
    ASSERT_NE(rowB, nullptr);
    // The number is already 17.4, not just its text. The stresses are computed from this number,
    // so a longer fraction here would shift the figures in ExpectStresses.
    EXPECT_DOUBLE_EQ(rowA->GetResult(), 17.4);
    EXPECT_EQ(rowA->GetResultText(), QStringLiteral("17.4"));
    EXPECT_DOUBLE_EQ(rowB->GetResult(), 18.6);
    EXPECT_EQ(rowB->GetResultText(), QStringLiteral("18.6"));
    ExpectStresses(Location());

    const QString path = tempPath(QStringLiteral("fukui.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Clearing first means that the values checked next can only have come from the file.
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    ExpectStresses(Location());
    // A load renumbers ids; from then on the bytes stay.
    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    // This reference is taken after one reopen, once the ids are renumbered. The entry of the
    // first save is not compared, because its ids may differ.
    const QString second = StressEntryText();
    ASSERT_FALSE(second.isEmpty());
    document()->Clear();
    ASSERT_TRUE(document()->Open(again));
    ExpectStresses(Location());
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(StressEntryText(), second);
}

TEST_F(OverburdenRealData, LayerWithoutUnitWeightLeavesTheStressesBelowItEmpty)
{
    // A clay layer over the first 3 m, given no unit weight; the water at
    // 0.90 m lies inside it.
    PELORUM_REQUIRE_REALDATA(realData);
    std::vector<TLayer*> layers;
    ASSERT_TRUE(TakeInWithLocation(realData, {{"C", "3.00"}, {"A", "23.80"}, {"B", "40.30"}}, layers));
    calc::TOverburdenStressCalcData* location = Location();
    ASSERT_NE(location, nullptr);
    ASSERT_EQ(location->GetLayerCount(), 3);
    calc::overburden_stress::TOsLayer* clay = location->GetLayer(0);
    // Typing a weight, even no value, switches the entry to the user method, so a recalculation
    // does not fetch a weight for its layer again.
    clay->SetUserUnitWeight(quarn::NoValueDouble);
    location->AddOutputDepth(quarn::TDepth(10.0));
    location->CalculateColumns(true);

    const auto expectEmpty = [](double value, const char* what) {
        EXPECT_TRUE(quarn::IsNoValueDouble(value)) << what << " " << value;
    };
    EXPECT_FALSE(location->IsCalculable());
    for (int i = 0; i < 3; ++i) {
        expectEmpty(location->GetLayer(i)->GetWholeStress(), "whole stress of an entry");
        expectEmpty(location->GetLayer(i)->GetValidStress(), "valid stress of an entry");
    }
    // Kept as plain numbers because the entries they come from are gone after the Clear below,
    // while the sums at the end still need them.
    const double subA = location->GetLayer(1)->GetSubmergedWeight();
    const double subB = location->GetLayer(2)->GetSubmergedWeight();
    ASSERT_FALSE(quarn::IsNoValueDouble(subA)) << "the layers below keep their weights";
    ASSERT_FALSE(quarn::IsNoValueDouble(subB));
    // The depths fall in the clay, twice in A, in B and below the last layer: one missing weight
    // empties all that lies under it, although A and B have weights of their own.
    for (const char* depth : {"2.00", "4.30", "10.00", "30.00", "45.00"}) {
        expectEmpty(location->GetWholeStressAtDepth(quarn::TDepth(QString::fromLatin1(depth))), depth);
        expectEmpty(location->GetStressAtDepth(quarn::TDepth(QString::fromLatin1(depth))), depth);
    }
    expectEmpty(location->GetEntry(0)->GetValidStress(), "output depth");

    // Saved and reopened it stays empty and not calculable.
    const QString path = tempPath(QStringLiteral("weightless.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    location = Location();
    ASSERT_NE(location, nullptr);
    location->CalculateColumns(true);
    EXPECT_FALSE(location->IsCalculable());
    expectEmpty(location->GetStressAtDepth(quarn::TDepth(10.0)), "after the reopen");

    // Given 17.0: 17.0 × 0.9 + 8.0 × 2.1 = 32.1 at 3 m, then A's and B's
    // submerged weights below.
    location->GetLayer(0)->SetUserUnitWeight(17.0);
    location->CalculateColumns(true);
    EXPECT_TRUE(location->IsCalculable());
    EXPECT_NEAR(location->GetLayer(0)->GetValidStress(), 32.1, 1e-9);
    // From the clay's foot at 3 m to 10 m are 7 m of A. GetStressAtDepth gives the valid stress,
    // hence the submerged weight. The output depth in the next check came back from the file with
    // the location.
    EXPECT_NEAR(location->GetStressAtDepth(quarn::TDepth(10.0)), 32.1 + subA * 7, 1e-9);
    EXPECT_NEAR(location->GetEntry(0)->GetValidStress(), 32.1 + subA * 7, 1e-9);
    // A runs from 3.00 to 23.80, which is 20.8 m, and B from there to 40.30, which is 16.5 m.
    EXPECT_NEAR(location->GetLayer(2)->GetValidStress(), 32.1 + subA * 20.8 + subB * 16.5, 1e-9);
}

} // namespace
} // namespace calctest
