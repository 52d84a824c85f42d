// Which layer changes the strata registry announces to the calculation
// sheets of its document.

#include "Stratatestsupport.h"

#include "document/Layer.h"
#include "document/Layermanager.h"

using namespace stratatest;

namespace {

// Records the calls a document makes to its calculation registry and checks which layer changes
// appear among them. SetUp installs the recorder and then renews the default document, and each
// test empties calcCalls() just before the step it judges. TearDown undoes this in the same order.
// The last test stands outside the fixture and runs the same changes against the document's own
// calculation registry.
class LayerChangeTest : public StrataTest {
protected:
    void SetUp() override
    {
        StrataTest::SetUp();
        InstallRecordingCalc();
        RenewDefaultDocument();
        document()->Clear();
        // Drops whatever the renewal and Clear recorded, so a test starts from an empty list.
        calcCalls().clear();
    }
    void TearDown() override
    {
        RemoveRecordingCalc();
        RenewDefaultDocument();
        StrataTest::TearDown();
    }
    // The expected text for an added layer, code 1: id 7 gives "BroadcastLayerChanged(1,7)".
    static std::string Added(int32_t id) { return "BroadcastLayerChanged(1," + std::to_string(id) + ")"; }
};

} // namespace

TEST_F(LayerChangeTest, AddingALayerByNameIsAnnouncedOnceAndFindingItIsNot)
{
    TLayer* sand = strata()->FindOrAddLayerByName(QStringLiteral("砂"));
    // Comparing the whole list also proves that nothing else was recorded.
    EXPECT_EQ(calcCalls(), std::vector<std::string>{Added(sand->GetId())});
    calcCalls().clear();
    EXPECT_EQ(GetCurrentDataManager()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("砂")), sand);
    EXPECT_TRUE(calcCalls().empty());
}

TEST_F(LayerChangeTest, SetLayersAnnouncesOnlyTheLayersItTookOver)
{
    TLayer* a = strata()->FindOrAddLayerByName(QStringLiteral("A"));
    TLayer* b = strata()->FindOrAddLayerByName(QStringLiteral("B"));
    calcCalls().clear();

    // B dropped, a new layer taken over.
    auto added = std::make_shared<TLayer>();
    added->SetName(QStringLiteral("新"));
    const int32_t newId = added->GetId();
    // The copy of A keeps A's id and so counts as known. Only the other layer is new, and dropping
    // B gives no call.
    strata()->GetLayerManager().SetLayers({std::make_shared<TLayer>(*a), added});
    EXPECT_EQ(calcCalls(), std::vector<std::string>{Added(newId)});
    EXPECT_EQ(messages().messages(), QStringList()) << "no design-error box";
    (void)b;

    calcCalls().clear();
    TLayerManager& layers = strata()->GetLayerManager();
    // Both copies are made before SetLayers runs, so the two getters still read the old order.
    strata()->GetLayerManager().SetLayers(
        {std::make_shared<TLayer>(*layers.GetLayer(1)), std::make_shared<TLayer>(*layers.GetLayer(0))});
    EXPECT_TRUE(calcCalls().empty()) << "a new order only";
}

TEST_F(LayerChangeTest, ClearReadAndCopyAnnounceNothing)
{
    strata()->FindOrAddLayerByName(QStringLiteral("A"));
    const QString path = tempPath(QStringLiteral("p.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    calcCalls().clear();

    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(strata()->GetLayerCount(), 1);
    {
        TDataManagerHolder holder;
        TDataManager* copy = holder.MakeCopy(*document());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(GetStratagraphyManager(copy)->GetLayerCount(), 1);
        holder.Release();
    }
    strata()->Clear();
    document()->Clear();
    // Searches each call for the name instead of demanding an empty list, as other recorded calls
    // are allowed here.
    for (const std::string& call : calcCalls())
        EXPECT_EQ(call.find("BroadcastLayerChanged"), std::string::npos) << call;
}

TEST(LayerChangeStandIn, TheDocumentsOwnCalculationRegistryTakesTheAnnouncementsQuietly)
{
    // Without the fixture, the test itself makes sure that no recorder is in place.
    RemoveRecordingCalc();
    RenewDefaultDocument();
    GetDefaultDataManager()->Clear();
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    ASSERT_NE(strata, nullptr);
    TLayer* a = strata->FindOrAddLayerByName(QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    auto added = std::make_shared<TLayer>();
    strata->GetLayerManager().SetLayers({added});
    // The new list replaced A, so one layer is left.
    EXPECT_EQ(strata->GetLayerCount(), 1);
    TCalcRegistry* calc = GetDefaultDataManager()->GetCalcRegistry();
    // Direct announcements are made between BeginChanges and EndChanges; the test only needs them
    // to pass without failing.
    calc->BeginChanges();
    calc->BroadcastLayerChanged(2, added->GetId());
    calc->BroadcastGroupChanged(2, 1);
    calc->EndChanges();
    GetDefaultDataManager()->Clear();
}
