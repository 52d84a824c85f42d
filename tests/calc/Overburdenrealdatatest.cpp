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

class OverburdenRealData : public NValueTest {
protected:
    OverburdenRealData()
        : unitWeightSheet_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }),
          stressSheet_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); })
    {
    }

    QString StressEntryText()
    {
        quarn::TXmlData xml;
        quarn::TXmlNode* root = document()->ReadXmlEntry(
            QStringLiteral("calc/"), QStringLiteral("overburden_stress.xml"), xml, QStringLiteral("overburden_stress"));
        return root ? ElementText(root) : QString();
    }

    calc::TOverburdenStressCalcData* Location()
    {
        auto* sheet = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->FindByKind(101));
        calc::TOverburdenStressCalcObject* set = sheet ? sheet->GetStressObject(0) : nullptr;
        return set ? set->GetRow(0) : nullptr;
    }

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
            EXPECT_EQ(sheet->FormatValue(quarn::TValiant(entry->GetWholeStress())), QString::fromLatin1(e.wholeText));
            EXPECT_EQ(sheet->FormatValue(quarn::TValiant(entry->GetValidStress())), QString::fromLatin1(e.validText));
        }
        EXPECT_NEAR(location->GetWholeStressAtDepth(quarn::TDepth(10.0)), 183.10, 1e-9);
        EXPECT_NEAR(location->GetValidStressAtDepth(quarn::TDepth(10.0)), 92.10, 1e-9);
    }

private:
    calc::TScopedCalcMaker unitWeightSheet_;
    calc::TScopedCalcMaker stressSheet_;
};

TEST_F(OverburdenRealData, WetDensitiesGiveTheWeightsAndTheStresses)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* site = document()->GetProjectSiteManager()->GetSite(0);
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->GetName(), QStringLiteral("No.1"));

    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    ASSERT_TRUE(site->SetLayerDepths({upper, lower}));

    auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
    ASSERT_NE(weights, nullptr);
    auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
    weightSet->SetGroup(WholeGroup()->GetId());
    weightSet->RebuildDatas();
    weightSet->Recalculate();
    weights->AddObject(weightSet);
    calc::TBasicCalcObject* weightObject = weights->FindObjectByGroup(WholeGroup()->GetId());
    ASSERT_NE(weightObject, nullptr);
    auto* rowA = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(weightObject->FindDataByLayer(a->GetId()));
    auto* rowB = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(weightObject->FindDataByLayer(b->GetId()));
    ASSERT_NE(rowA, nullptr);
    ASSERT_NE(rowB, nullptr);
    EXPECT_DOUBLE_EQ(rowA->GetResult(), 17.4);
    EXPECT_EQ(rowA->GetResultText(), QStringLiteral("17.4"));
    EXPECT_DOUBLE_EQ(rowB->GetResult(), 18.6);
    EXPECT_EQ(rowB->GetResultText(), QStringLiteral("18.6"));

    auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->GetOrCreate(101));
    ASSERT_NE(stresses, nullptr);
    auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
    stressSet->SetGroup(WholeGroup()->GetId());
    stresses->AddObject(stressSet);
    ASSERT_EQ(stresses->GetObjectCount(), 1);
    ASSERT_FALSE(quarn::IsNoValue(stresses->GetStressObject(0)->BuildLayersFromSite(site->GetId())));
    ExpectStresses(Location());

    const QString path = tempPath(QStringLiteral("fukui.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    ExpectStresses(Location());
    // A load renumbers ids; from then on the bytes stay.
    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    const QString second = StressEntryText();
    ASSERT_FALSE(second.isEmpty());
    document()->Clear();
    ASSERT_TRUE(document()->Open(again));
    ExpectStresses(Location());
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(StressEntryText(), second);
}

} // namespace
} // namespace calctest
