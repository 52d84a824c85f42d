// The representative N value sheet over one delivered boring folder: the
// per-layer statistics of its 31 SPT records, and the same values, flags
// and bytes after a save and a reopen.

#include "Nvaluetestsupport.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "organize/Spt.h"
#include "values/Depthrecord.h"

#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TRepresentiveNValueCalcData;
using calc::TRepresentiveNValueCalcObject;

// What one layer's row must show. The text is rounded to two figures (5.1666667 gives "5.2",
// 37.3076923 gives "37"), while the numbers are kept unrounded. The coefficient is the deviation
// over the mean: 8.4800805 / 5.1666667 = 1.6413059.
struct TExpected {
    const char* layer;
    int count;
    double min;
    double max;
    double mean;
    const char* shown;
    double sd;
    double cv;
    int limited;
};

// The result is compared with the mean, the value the row is expected to represent. The tolerance
// of 5e-8 is half a unit in the seventh decimal, the precision of the figures given. A null row
// ends the helper here, before it is used.
void expectRow(TRepresentiveNValueCalcData* row, const TExpected& e)
{
    ASSERT_NE(row, nullptr) << e.layer;
    EXPECT_EQ(row->GetCount(), e.count) << e.layer;
    EXPECT_DOUBLE_EQ(row->GetMin(), e.min) << e.layer;
    EXPECT_DOUBLE_EQ(row->GetMax(), e.max) << e.layer;
    EXPECT_NEAR(row->GetMean(), e.mean, 5e-8) << e.layer;
    EXPECT_NEAR(row->GetResult(), e.mean, 5e-8) << e.layer;
    EXPECT_EQ(row->GetResultText(), QString::fromLatin1(e.shown)) << e.layer;
    EXPECT_NEAR(row->GetStandardDeviation(), e.sd, 5e-8) << e.layer;
    EXPECT_NEAR(row->GetVariationCoefficient(), e.cv, 5e-8) << e.layer;
    int limited = 0;
    for (int i = 0; i < row->GetNValueCount(); ++i)
        if (row->GetNValue(i)->GetLimit())
            ++limited;
    EXPECT_EQ(limited, e.limited) << e.layer;
}

class NValueRealData : public NValueTest {};

TEST_F(NValueRealData, OneBoringGivesTheLayerStatistics)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000103101301603/BORING.XML");
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    organize::TSpt* spt = Spt();
    ASSERT_NE(spt, nullptr);
    // The two layers must share these records out without loss: 18 in A and 13 in B make 31.
    ASSERT_EQ(spt->GetTestDataCount(), 31);
    ASSERT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    TSite* site = document()->GetProjectSiteManager()->GetSite(0);
    ASSERT_NE(site, nullptr);

    TLayer* a = Layer(QStringLiteral("A"));
    TLayer* b = Layer(QStringLiteral("B"));
    a->SetType(ecRockSoilType::unknown);
    b->SetType(ecRockSoilType::unknown);
    quarn::TDepthIntObject upper;
    upper.Value = a->GetId();
    // The depth is the layer's lower boundary, so A reaches down to 23.80 and B from there to
    // 40.30. The list runs from top to bottom.
    upper.Depth = quarn::TDepth(QStringLiteral("23.80"));
    quarn::TDepthIntObject lower;
    lower.Value = b->GetId();
    lower.Depth = quarn::TDepth(QStringLiteral("40.30"));
    ASSERT_TRUE(site->SetLayerDepths({upper, lower}));

    // The one-pass selection agrees with the per-layer one.
    for (bool withoutRejected : {true, false}) {
        // Filled in one pass over the records. Looking up a layer that got none yields an empty
        // list, which then equals an empty answer of the per-layer call.
        std::unordered_map<int32_t, std::vector<int>> byLayer;
        spt->GetDataIndicesByLayer(WholeGroup()->GetId(), withoutRejected, byLayer);
        for (TLayer* layer : {a, b}) {
            std::vector<int> expected;
            spt->GetDataIndicesOfGroupLayer(WholeGroup()->GetId(), layer->GetId(), withoutRejected, expected);
            EXPECT_EQ(byLayer[layer->GetId()], expected);
        }
    }

    TRepresentiveNValueCalcObject* object = AddDataSet();
    ASSERT_NE(object, nullptr);
    const TExpected expected[] = {
        {"A", 18, 2, 39, 5.1666667, "5.2", 8.4800805, 1.6413059, 0},
        {"B", 13, 9, 50, 37.3076923, "37", 18.9753551, 0.5086178, 5},
    };
    expectRow(RowOf(object, a), expected[0]);
    expectRow(RowOf(object, b), expected[1]);

    const QString path = tempPath(QStringLiteral("fukui.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Taken before Clear, to be compared with the entry written after the reopening. This
    // comparison uses the shape because the ids differ by then; the exact text is compared only
    // between later saves.
    const QString first = EntryShape();
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<calc::TRepresentiveNValueCalc*>(calcs()->FindByKind(1));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    // Clear and Open replace the document's contents, so the object and both layers are fetched
    // anew; the earlier pointers must not be used past that point.
    object = sheet->GetNValueObject(0);
    a = Layer(QStringLiteral("A"));
    b = Layer(QStringLiteral("B"));
    expectRow(RowOf(object, a), expected[0]);
    expectRow(RowOf(object, b), expected[1]);
    // The entries still find their SPT rows.
    TRepresentiveNValueCalcData* rowB = RowOf(object, b);
    for (int i = 0; rowB && i < rowB->GetNValueCount(); ++i)
        EXPECT_NE(rowB->GetNValue(i)->GetSptData(), nullptr) << i;
    // Calculating again after the load must give the same row, which needs the links to the SPT
    // rows checked above and not just the stored figures.
    object->Recalculate();
    expectRow(RowOf(object, b), expected[1]);
    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    EXPECT_EQ(EntryShape(), first);
    // A load renumbers ids; from then on the bytes stay.
    const QString second = EntryText();
    document()->Clear();
    ASSERT_TRUE(document()->Open(again));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(EntryText(), second);
}

} // namespace
} // namespace calctest
