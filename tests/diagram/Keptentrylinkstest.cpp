// Links into an entry of the project file that the open kept unread (a test
// or sheet past the size a project entry may have, written by another build):
// nothing of this session can find what they name, and every refresh and
// rebuild leaves them as stored, so that the next save writes them back and a
// build that reads the entry finds its rows again.

#include "Diagramtestsupport.h"

#include "calc/Calcinstall.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "dataio/Zipfileio.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Registryseam.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"

namespace diagramtest {
namespace {

constexpr int32_t kWaterContentItem = 4;

class KeptEntryLinksTest : public DiagramTest {
protected:
    KeptEntryLinksTest()
    {
        // The sheets too: a soil-property map names overburden stress rows.
        calc::InstallCalcFramework();
        RenewDefaultDocument();
        document()->Clear();
    }
    ~KeptEntryLinksTest() override
    {
        TDataManager::SetRegistryEntryCeilings(0, 0);
        SetCalcRegistryFactory({});
    }

    TSite* AddBoring(const QString& name)
    {
        TSite* site = AddSite(name);
        site->SetType(ecSiteType::boring);
        return site;
    }
    // Ids left free by deleted sites: an open that renumbers would move
    // every id after them.
    void LeaveIdsFree()
    {
        for (int i = 0; i < 40; ++i)
            GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
    }
    // The names of the saved file's entries.
    QStringList SavedEntries() const
    {
        QStringList names;
        quarn::TZipFileIo zip;
        if (zip.Open(ProjectPath(), 0)) {
            for (const auto& stored : zip.Entries())
                names.append(stored->name);
        }
        zip.Close(true);
        return names;
    }
    // The entry is the only one of the saved file the ceiling keeps unread.
    void KeepOnly(const QString& entry, QByteArray& written)
    {
        written = SavedEntry(entry);
        ASSERT_FALSE(written.isEmpty()) << entry.toStdString();
        for (const QString& name : SavedEntries()) {
            if (name != entry) {
                ASSERT_LT(SavedEntry(name).size(), written.size() - 1) << name.toStdString();
            }
        }
        TDataManager::SetRegistryEntryCeilings(written.size() - 1, 0);
    }
    static TTestDataObject* Item(int32_t type)
    {
        return dynamic_cast<TTestDataObject*>(GetCurrentTestDataManager()->FindByType(type).get());
    }
};

// The water-content test is kept unread. Every entry of the water-content
// item names a row of it: the open's refresh, a refresh, a rebuild for the
// other source test and a save leave the item's entry as stored (a lost row
// would have sent the first sample's entry to the wet-density row of that
// sample, and the rest empty), the kept entry stays byte for byte, and a
// build that reads the test finds each entry's row again.
TEST_F(KeptEntryLinksTest, TestDataLinksIntoAKeptTestStayAsStored)
{
    const QString kept = QStringLiteral("organize/water_content_test.xml");
    const QString itemEntry = QStringLiteral("test_data/water_content_ratio_data_object.xml");
    LeaveIdsFree();
    TSite* site = AddBoring(QStringLiteral("B-1"));
    const int32_t siteId = site->GetId();
    std::vector<int32_t> sampleIds;
    for (int i = 0; i < 30; ++i) {
        TSampleId* sample = AddSample(site, QStringLiteral("T-%1").arg(i + 1), QStringLiteral("%1.00").arg(i + 1),
                                      QStringLiteral("%1.50").arg(i + 1));
        AddRow(QStringLiteral("A1203"), sample, {{QStringLiteral("water_content"), QStringLiteral("%1.5").arg(20 + i)}});
        sampleIds.push_back(sample->GetId());
    }
    TSampleId* first = GetCurrentSampleIdManager()->FindSample(sampleIds.front());
    AddRow(QStringLiteral("A1225"), first, {{QStringLiteral("water_content"), QStringLiteral("99.9")}});
    TTestDataObject* item = RefreshItem(kWaterContentItem);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetTestDataCount(), 30);
    organize::TBasicTest* water = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")).get();
    ASSERT_NE(water, nullptr);
    std::vector<int32_t> rowIds;
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(item->GetTestData(i)->GetDataRow(), water->GetData(i)) << i;
        rowIds.push_back(water->GetData(i)->GetId());
    }
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    const QByteArray itemAsStored = SavedEntry(itemEntry);
    ASSERT_FALSE(itemAsStored.isEmpty());
    QByteArray written;
    KeepOnly(kept, written);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(document()->Open(ProjectPath()));
    ASSERT_EQ(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")), nullptr);
    organize::TBasicTest* wet = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1225")).get();
    ASSERT_NE(wet, nullptr);
    GetCurrentTestDataManager()->Refresh();
    GetCurrentTestDataManager()->RebuildForTest(wet);
    item = Item(kWaterContentItem);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetTestDataCount(), 30);
    for (int i = 0; i < 30; ++i) {
        const TTestData* entry = item->GetTestData(i);
        EXPECT_EQ(entry->GetDataId(), rowIds[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(entry->HoldsUnreadRow()) << i;
        EXPECT_EQ(entry->GetSampleId(), sampleIds[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(entry->GetResult().Format(), QStringLiteral("%1.5").arg(20 + i)) << i;
    }
    // The other source's rows still come in as ever.
    site = GetCurrentProjectSiteManager()->FindSite(siteId);
    ASSERT_NE(site, nullptr);
    AddRow(QStringLiteral("A1225"), AddSample(site, QStringLiteral("T-31"), QStringLiteral("31.00"),
                                              QStringLiteral("31.50")),
           {{QStringLiteral("water_content"), QStringLiteral("12.5")}});
    GetCurrentTestDataManager()->RebuildForTest(wet);
    item = Item(kWaterContentItem);
    ASSERT_EQ(item->GetTestDataCount(), 31);
    EXPECT_EQ(item->GetTestData(30)->GetDataRow(), wet->GetData(1));
    ASSERT_NE(dynamic_cast<organize::TSimpleTest*>(wet), nullptr);
    dynamic_cast<organize::TSimpleTest*>(wet)->DeleteData(1);
    GetCurrentTestDataManager()->RebuildForTest(wet);
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    EXPECT_EQ(SavedEntry(kept), written);
    // The new entry lost its row and stays empty, after the stored ones.
    QByteArray itemNow = SavedEntry(itemEntry);
    const int end = itemAsStored.lastIndexOf("</test_data>") + int(sizeof("</test_data>") - 1);
    ASSERT_GT(end, 0);
    EXPECT_EQ(itemNow.left(end), itemAsStored.left(end));

    // Opened again unread and saved: the same bytes once more.
    ASSERT_TRUE(document()->Open(ProjectPath()));
    const QByteArray itemOnce = SavedEntry(itemEntry);
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    EXPECT_EQ(SavedEntry(itemEntry), itemOnce);
    EXPECT_EQ(SavedEntry(kept), written);

    // A build that reads the test: each entry finds its row, the first
    // sample's entry its water-content row, not the wet-density one.
    TDataManager::SetRegistryEntryCeilings(0, 0);
    ASSERT_TRUE(document()->Open(ProjectPath()));
    water = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")).get();
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->GetDataCount(), 30);
    item = Item(kWaterContentItem);
    ASSERT_NE(item, nullptr);
    ASSERT_GE(item->GetTestDataCount(), 30);
    for (int i = 0; i < 30; ++i) {
        const TTestData* entry = item->GetTestData(i);
        EXPECT_FALSE(entry->HoldsUnreadRow()) << i;
        EXPECT_EQ(entry->GetDataRow(), water->GetData(i)) << i;
        EXPECT_EQ(entry->GetResult().Format(), QStringLiteral("%1.5").arg(20 + i)) << i;
    }
}

// The overburden stress sheet is kept unread. A soil-property map figure
// names one of its rows: the refresh of the figure and the map's refresh for
// a change of its site keep the reference and its name as stored, and the
// save writes them back; a reference that names no row of any entry is still
// dropped.
TEST_F(KeptEntryLinksTest, ASoilPropertyMapKeepsItsStressRowOfAKeptSheet)
{
    TSite* site = AddBoring(QStringLiteral("B-1"));
    const int32_t siteId = site->GetId();
    AddSample(site, QStringLiteral("T-1"), QStringLiteral("1.00"), QStringLiteral("1.80"));
    auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->GetOrCreate(101));
    ASSERT_NE(stresses, nullptr);
    auto dataSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
    dataSet->SetGroup(document()->GetGroupManager()->GetWholeGroup()->GetId());
    stresses->AddObject(dataSet);
    std::vector<int32_t> rows;
    // Enough rows for the sheet's entry to be the largest of the file.
    for (int i = 0; i < 100; ++i)
        rows.push_back(dataSet->BuildLayersFromSite(site->GetId()));
    ASSERT_FALSE(quarn::IsNoValue(rows[20]));
    auto* map = dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->FindOrAddGraphOfKind(5));
    ASSERT_NE(map, nullptr);
    auto figure = std::make_shared<graph_::TSoilPropertyMapObject>(map);
    map->AddObject(figure);
    figure->SetSiteId(site->GetId());
    figure->SetOverburdenStress1Id(rows[20]);
    figure->overburden_stress1_name = QStringLiteral("B-1 σ'");
    figure->SetOverburdenStress2Id(rows[21]);
    figure->overburden_stress2_name = QStringLiteral("B-1 σ");
    figure->Refresh();
    ASSERT_EQ(figure->overburden_stress1_id.GetId(), rows[20]);
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    QString sheetEntry;
    for (const QString& name : SavedEntries()) {
        if (name.startsWith(u"calc/") && SavedEntry(name).contains("overburden_stress_data"))
            sheetEntry = name;
    }
    ASSERT_FALSE(sheetEntry.isEmpty()) << SavedEntries().join(u' ').toStdString();
    QByteArray written;
    KeepOnly(sheetEntry, written);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(document()->Open(ProjectPath()));
    ASSERT_EQ(GetCurrentCalcManager()->FindByKind(101), nullptr);
    ASSERT_EQ(graphs()->GetCount(), 1);
    auto* readMap = dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->GetGraph(0));
    ASSERT_NE(readMap, nullptr);
    ASSERT_EQ(readMap->GetObjectCount(), 1);
    auto* read = dynamic_cast<graph_::TSoilPropertyMapObject*>(readMap->GetObject(0));
    ASSERT_NE(read, nullptr);
    // The second reference is made to name an id no entry holds.
    read->overburden_stress2_id.SetId(rows.back() + 5000);
    read->Refresh();
    readMap->OnSiteChanged(2, siteId);
    ASSERT_EQ(readMap->GetObjectCount(), 1);
    EXPECT_EQ(read->overburden_stress1_id.GetId(), rows[20]);
    EXPECT_EQ(read->overburden_stress1_name.GetValue(), QStringLiteral("B-1 σ'"));
    EXPECT_FALSE(read->overburden_stress2_id.IsSet());
    EXPECT_EQ(read->overburden_stress2_name.GetValue(), QString());
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    EXPECT_EQ(SavedEntry(sheetEntry), written);

    TDataManager::SetRegistryEntryCeilings(0, 0);
    ASSERT_TRUE(document()->Open(ProjectPath()));
    auto* sheet = dynamic_cast<calc::TOverburdenStressCalc*>(GetCurrentCalcManager()->FindByKind(101));
    ASSERT_NE(sheet, nullptr);
    readMap = dynamic_cast<graph_::TSoilPropertyMap*>(graphs()->GetGraph(0));
    ASSERT_NE(readMap, nullptr);
    read = dynamic_cast<graph_::TSoilPropertyMapObject*>(readMap->GetObject(0));
    ASSERT_NE(read, nullptr);
    auto* row = dynamic_cast<calc::TOverburdenStressCalcData*>(read->overburden_stress1_id.GetObject(false));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetId(), rows[20]);
    EXPECT_EQ(row->GetSiteId(), siteId);
    read->Refresh();
    EXPECT_EQ(read->overburden_stress1_id.GetId(), rows[20]);
}

} // namespace
} // namespace diagramtest
