// The one-pass selection of a test's rows by layer, and the broadcast of a
// test's name when a stored edit of it is reported.

#include "Organizetestsupport.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "foundation/Idobject.h"

#include <gtest/gtest.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace orgtest {
namespace {

// Nothing registers it explicitly: being constructed is enough for the broadcast to reach it.
class Recorder : public TBasicIdObject {
public:
    Recorder() : TBasicIdObject(QStringLiteral("recorder")) {}
    bool OnDataChanged(int kind, const QString& text) override
    {
        heard.push_back(std::to_string(kind) + ":" + text.toStdString());
        return true;
    }
    std::vector<std::string> heard;
};

class LayerSelectionTest : public OrganizeTest {
protected:
    WaterShapeTest test;
};

// Checks the one-pass map against the separate query for each layer, over three groups, with and
// without rejected rows.
TEST_F(LayerSelectionTest, OnePassAgreesWithTheSelectionOfEachLayer)
{
    test.Initialize();
    const int32_t l1 = 701;
    const int32_t l2 = 702;
    TSite* a = AddSite(QStringLiteral("A"));
    TSite* b = AddSite(QStringLiteral("B"));
    struct RowSpec {
        TSite* site;
        int32_t layer; // no value: the sample has none
        bool reject;
        bool enabled;
    };
    // The rows mix both sites and layers with one rejected row, one disabled row and one without a
    // layer.
    const RowSpec specs[] = {
        {a, l1, false, true},  {b, l2, false, true},       {a, l2, true, true},
        {b, l1, false, false}, {a, kNoValue, false, true}, {b, l1, false, true},
    };
    int n = 0;
    for (const RowSpec& spec : specs) {
        // Counted up first, so the third spec has n = 3, depths 3.0 to 3.5 and row index n - 1 =
        // 2.
        ++n;
        TSampleId* sample =
            AddSample(spec.site, QString::number(n), QStringLiteral("%1.0").arg(n), QStringLiteral("%1.5").arg(n));
        if (spec.layer != kNoValue)
            sample->SetLayerId(spec.layer);
        organize::TSimpleData* row = AddRow(test, sample);
        row->SetEnabled(spec.enabled);
        if (spec.reject)
            test.SetBoolValue(WaterShapeTest::kReject, n - 1, true);
    }
    // Row index 6 has neither site nor layer to be selected by.
    test.AppendData(); // no sample

    group::TGroup* onlyB = GetCurrentGroupManager()->AddGroup();
    onlyB->AddSite(b->GetId());
    // The last id belongs to no group made here; both selections must still agree on it.
    const int32_t groups[] = {GetCurrentGroupManager()->GetWholeGroup()->GetId(), onlyB->GetId(), 987654};
    for (int32_t groupId : groups) {
        for (bool withoutRejected : {true, false}) {
            SCOPED_TRACE(std::to_string(groupId) + (withoutRejected ? " without rejected" : " with rejected"));
            // A fresh map for each pass, so no indices carry over from the one before.
            std::unordered_map<int32_t, std::vector<int>> byLayer;
            const int placed = test.GetDataIndicesByLayer(groupId, withoutRejected, byLayer);
            int total = 0;
            // No row lies in layer 703. Indexing the map with it yields an empty list, which
            // equals an empty expected one.
            for (int32_t layer : {l1, l2, 703}) {
                std::vector<int> expected;
                test.GetDataIndicesOfGroupLayer(groupId, layer, withoutRejected, expected);
                EXPECT_EQ(byLayer[layer], expected) << layer;
                total += static_cast<int>(expected.size());
            }
            // The comparisons above look at three keys only; the count also catches a row filed
            // under some other key, such as the one without a layer.
            EXPECT_EQ(placed, total);
        }
    }
}

TEST_F(LayerSelectionTest, StoredEditBroadcastsTheTestName)
{
    // No calculation framework here: the document's stand-in registry makes
    // the plain broadcast.
    organize::TBasicTest* water = organize()->GetOrCreateTest(QStringLiteral("A1203"));
    ASSERT_NE(water, nullptr);
    // Made after the test is fetched, so it hears nothing from that creation.
    Recorder recorder;
    // Reset here so that the flag checked at the end can only come from NotifyChanged().
    document()->SetModified(false);
    water->NotifyChanged();
    // Comparing the whole list also fails on a second or repeated broadcast.
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"2:" + water->GetName().toStdString()});
    EXPECT_TRUE(document()->IsModified());
}

} // namespace
} // namespace orgtest
