// The unit volume weight sheet over one delivered boring folder: the layer
// means of its nine wet density sheets, adopted and shown by the sheet's
// accuracy, and the same values and bytes after a save and a reopen.

#include "Unitvolumeweighttestsupport.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "organize/Basictest.h"
#include "values/Depthrecord.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

class UnitVolumeWeightRealData : public UvwTest {
protected:
    // This runs after the take-in, after the reopen and after a recalculation, so the rows are
    // looked up by layer name on each call and not through kept pointers. A failed ASSERT here
    // leaves just this helper, not the test that calls it.
    void Expect(calc::TUnitVolumeWeightCalcObject* object)
    {
        struct {
            const char* layer;
            int sources;
            double mean;
            double adopted;
            const char* shown;
        } expected[] = {{"A", 5, 17.3636545, 17.4, "17.4"}, {"B", 4, 18.5885051, 18.6, "18.6"}};
        for (const auto& e : expected) {
            calc::TUnitVolumeWeightCalcData* row = UvwRowOf(object, Layer(QString::fromLatin1(e.layer)));
            ASSERT_NE(row, nullptr) << e.layer;
            ASSERT_NE(row->GetWetDensityColumn(), nullptr) << e.layer;
            EXPECT_EQ(row->GetWetDensityColumn()->GetSourceCount(), e.sources) << e.layer;
            // The expected means are written with seven decimals, so half of the last one is the
            // tolerance. The adopted value is this mean rounded to the sheet's one decimal:
            // 17.3636545 becomes 17.4.
            EXPECT_NEAR(row->GetWetDensityColumn()->GetResultValue(), e.mean, 5e-8) << e.layer;
            EXPECT_DOUBLE_EQ(row->GetResult(), e.adopted) << e.layer;
            EXPECT_EQ(row->GetResultText(), QString::fromLatin1(e.shown)) << e.layer;
        }
    }
};

TEST_F(UnitVolumeWeightRealData, WetDensitySheetsGiveTheLayerWeights)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    organize::TBasicTest* test = WetDensityTest();
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->GetDataCount(), 9);
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* site = document()->GetProjectSiteManager()->GetSite(0);
    ASSERT_NE(site, nullptr);

    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    // Layer A ends at 23.80 m and B goes on from there to 40.30 m. This boundary splits the nine
    // sheets into the 5 and 4 sources that Expect counts.
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    ASSERT_TRUE(site->SetLayerDepths({upper, lower}));

    calc::TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    ASSERT_NE(object, nullptr);
    Expect(object);

    const QString path = tempPath(QStringLiteral("fukui.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->FindByKind(2));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    // The earlier pointer belongs to the document content that Clear dropped, so it is replaced
    // before Expect reads through it again.
    object = sheet->GetUnitVolumeWeightObject(0);
    Expect(object);
    // The sources still find their test rows.
    object->Recalculate();
    Expect(object);
    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    // The text after the second save is the reference, because the sheet was recalculated after
    // the first one. A read and a save without any edit in between must then give the same text
    // again.
    const QString second = UvwEntryText();
    document()->Clear();
    ASSERT_TRUE(document()->Open(again));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(UvwEntryText(), second);
}

} // namespace
} // namespace calctest
