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
#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Sensitivityratiodata.h"
#include "diagram/Soilpropertymapdata.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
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
#include "organize/Particlesizetest.h"
#include "organize/Simpletest.h"
#include "organize/Testdata.h"
#include "organize/Testdataobject.h"
#include "organize/Uniaxialcompressiondata.h"
#include "values/Depthrecord.h"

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

// The particle-size test is kept unread. A grain-size figure limited to the
// boring and its clay layer holds a series of each row, in the layer's style
// but one typed by hand: the figure's refresh and the reload a filter change
// makes keep every series with its style (the filter finds no sample for a
// row it cannot read, and the layer style of a row it cannot read is the
// plain one), and the save writes the diagram back as stored. A build that
// reads the test finds each series' row and sample again.
TEST_F(KeptEntryLinksTest, GrainSizeSeriesOfAKeptTestStayThroughTheFilter)
{
    const QString kept = QStringLiteral("organize/particle_size_test.xml");
    const QString diagramEntry = QStringLiteral("graph/grain_size_addition_curve.xml");
    const quarn::TPenSet clayPen(2, 0x3366CC, quarn::TPenSet::StyleDash);
    const quarn::TPenSet typedPen(4, 0x00AA00, quarn::TPenSet::StyleDot);
    LeaveIdsFree();
    TSite* site = AddBoring(QStringLiteral("B-1"));
    const int32_t siteId = site->GetId();
    TLayer* clay = document()->GetStrataRegistry()->FindOrAddLayerByName(QStringLiteral("Ac"));
    clay->SetDefaultPen(clayPen);
    const int32_t clayId = clay->GetId();
    // The boring's clay down to 20 m holds every sample.
    quarn::TDepthIntObject bound;
    bound.Value = clayId;
    bound.Depth = quarn::TDepth(20.0);
    ASSERT_TRUE(site->SetLayerDepths({bound}));
    auto* test = dynamic_cast<organize::TParticleSizeTest*>(
        GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1204")));
    ASSERT_NE(test, nullptr);
    std::vector<int32_t> rowIds;
    for (int i = 0; i < 12; ++i) {
        TSampleId* sample = AddSample(site, QStringLiteral("T-%1").arg(i + 1), QStringLiteral("%1.00").arg(i + 1),
                                      QStringLiteral("%1.50").arg(i + 1));
        ASSERT_EQ(sample->GetLayerId(), clayId);
        auto* row = static_cast<organize::TParticleSizeData*>(test->NewData());
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        for (const auto& [size, percent] : {std::pair{0.005, 10.0 + i}, std::pair{0.075, 30.0 + i},
                                            std::pair{2.0, 70.0 + i}, std::pair{19.0, 100.0}})
            row->AddParticle(organize::TParticle(size, percent));
        row->SortParticles();
        rowIds.push_back(row->GetId());
    }
    auto* diagram = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs()->FindOrAddGraphOfKind(3));
    ASSERT_NE(diagram, nullptr);
    graph_::TGrainSizeAdditionCurveObject* figure = diagram->AddFigure();
    ASSERT_NE(figure, nullptr);
    figure->choose = true;
    figure->sites.Add(siteId);
    figure->layers.Add(clayId);
    figure->Refresh();
    ASSERT_EQ(figure->GetDataCount(), 12);
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(figure->datas[static_cast<size_t>(i)].pen.Color, clayPen.Color) << i;
    figure->datas[1].SetPenSet(typedPen);
    figure->datas[1].user = true;
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    const QByteArray diagramAsStored = SavedEntry(diagramEntry);
    ASSERT_FALSE(diagramAsStored.isEmpty()) << SavedEntries().join(u' ').toStdString();
    QByteArray written;
    KeepOnly(kept, written);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(document()->Open(ProjectPath()));
    ASSERT_EQ(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1204")), nullptr);
    diagram = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs()->FindByKind(3).get());
    ASSERT_NE(diagram, nullptr);
    ASSERT_EQ(diagram->GetObjectCount(), 1);
    figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(diagram->GetObject(0));
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->choose.GetValue());
    figure->Refresh();
    figure->Reload();
    // A site deleted elsewhere reloads every figure through the filter.
    GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
    diagram->OnSiteChanged(3, siteId + 1000);
    ASSERT_EQ(figure->GetDataCount(), 12);
    for (int i = 0; i < 12; ++i) {
        const graph_::TLineData& series = figure->datas[static_cast<size_t>(i)];
        EXPECT_EQ(series.GetSrcId(), rowIds[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(series.src_id.NamesUnreadObject()) << i;
        EXPECT_EQ(series.pen.Color, i == 1 ? typedPen.Color : clayPen.Color) << i;
        EXPECT_EQ(series.pen.Style, i == 1 ? typedPen.Style : clayPen.Style) << i;
        EXPECT_EQ(series.user.GetValue(), i == 1) << i;
    }
    ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
    EXPECT_EQ(SavedEntry(diagramEntry), diagramAsStored);
    EXPECT_EQ(SavedEntry(kept), written);

    // A build that reads the test: each series finds its row and sample,
    // and the filter keeps them.
    TDataManager::SetRegistryEntryCeilings(0, 0);
    ASSERT_TRUE(document()->Open(ProjectPath()));
    ASSERT_NE(GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1204")), nullptr);
    diagram = dynamic_cast<graph_::TGrainSizeAdditionCurve*>(graphs()->FindByKind(3).get());
    ASSERT_NE(diagram, nullptr);
    figure = dynamic_cast<graph_::TGrainSizeAdditionCurveObject*>(diagram->GetObject(0));
    ASSERT_NE(figure, nullptr);
    figure->Reload();
    ASSERT_EQ(figure->GetDataCount(), 12);
    for (int i = 0; i < 12; ++i) {
        const graph_::TLineData& series = figure->datas[static_cast<size_t>(i)];
        EXPECT_FALSE(series.src_id.NamesUnreadObject()) << i;
        ASSERT_NE(series.GetSample(), nullptr) << i;
        EXPECT_EQ(series.GetSample()->GetSampleName(), QStringLiteral("T-%1").arg(i + 1));
        EXPECT_EQ(series.pen.Color, i == 1 ? typedPen.Color : clayPen.Color) << i;
    }
}

// A sensitivity-ratio figure limited to the boring, with points of two
// samples, when the water-content test or the unconfined compression test is
// kept unread: the figure's refresh and the reload of a filter change keep
// both points as stored, their rows and values (a lost water row sent the
// first sample's point to its wet-density row and dropped the second; a lost
// unconfined row left the filter no sample and dropped both), and the save
// writes the diagram back as stored. A build that reads the test pairs the
// same rows again.
TEST_F(KeptEntryLinksTest, SensitivityPointsOfAKeptTestStayAsStored)
{
    const QString diagramEntry = QStringLiteral("graph/sensitivity_ratio.xml");
    struct Case {
        const char* code;
        const char* entry;
    };
    for (const Case& c : {Case{"A1203", "organize/water_content_test.xml"},
                          Case{"A1216", "organize/uniaxial_compression_test.xml"}}) {
        const QString code = QString::fromLatin1(c.code);
        const QString kept = QString::fromLatin1(c.entry);
        SCOPED_TRACE(c.code);
        TDataManager::SetRegistryEntryCeilings(0, 0);
        document()->Clear();
        LeaveIdsFree();
        TSite* site = AddBoring(QStringLiteral("B-1"));
        const int32_t siteId = site->GetId();
        auto* uTest = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216"));
        ASSERT_NE(uTest, nullptr);
        auto addU = [&](TSampleId* sample, double strength) {
            auto* row = dynamic_cast<organize::TUniaxialCompressionData*>(uTest->NewData());
            row->SetSampleId(sample->GetId());
            row->RefreshFromSample();
            for (int line = 0; line < 3; ++line) {
                if (line > 0)
                    row->AddSubLine(true);
                row->SetNumber(5, strength + line);
            }
            row->SetSubLine(0);
        };
        std::vector<TSampleId*> samples;
        for (int i = 0; i < 30; ++i) {
            samples.push_back(AddSample(site, QStringLiteral("T-%1").arg(i + 1), QStringLiteral("%1.00").arg(i + 1),
                                        QStringLiteral("%1.80").arg(i + 1)));
            // The kept test's rows make its entry the largest of the file.
            if (i >= 2 && code == u"A1203")
                AddRow(code, samples.back(), {{QStringLiteral("water_content"), QStringLiteral("%1.5").arg(20 + i)}});
            if (i >= 2 && code == u"A1216")
                addU(samples.back(), 100.0 + i);
        }
        for (int i = 0; i < 2; ++i) {
            addU(samples[static_cast<size_t>(i)], 140.0 + 10 * i);
            AddRow(QStringLiteral("A1205"), samples[static_cast<size_t>(i)],
                   {{QStringLiteral("liquid_limit"), QStringLiteral("4%1.0").arg(i)},
                    {QStringLiteral("plastic_limit"), QStringLiteral("20.0")}});
            AddRow(QStringLiteral("A1203"), samples[static_cast<size_t>(i)],
                   {{QStringLiteral("water_content"), QStringLiteral("3%1.0").arg(i)}});
        }
        AddRow(QStringLiteral("A1225"), samples[0], {{QStringLiteral("water_content"), QStringLiteral("90.0")}});
        auto* diagram = dynamic_cast<graph_::TSensitivityRatio*>(graphs()->FindOrAddGraphOfKind(6));
        ASSERT_NE(diagram, nullptr);
        graph_::TSensitivityRatioObject* figure = diagram->AddFigure();
        figure->choose = true;
        figure->sites.Add(siteId);
        figure->Refresh();
        ASSERT_EQ(figure->GetDataCount(), 2);
        struct Stored {
            int32_t u, c, w;
            double li, sL;
        };
        std::vector<Stored> stored;
        for (int i = 0; i < 2; ++i) {
            graph_::TSensitivityRatioData* point = figure->GetData(i);
            auto* w = dynamic_cast<organize::TSimpleData*>(point->water_content_id.GetObject(false));
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->GetOwner(), GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")).get());
            ASSERT_TRUE(point->IsPlotted()) << i;
            stored.push_back({point->GetUniaxialId(), point->liquid_plastic_id.GetId(),
                              point->water_content_id.GetId(), point->li.GetValue(), point->sL.GetValue()});
        }
        ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
        const QByteArray diagramAsStored = SavedEntry(diagramEntry);
        ASSERT_FALSE(diagramAsStored.isEmpty()) << SavedEntries().join(u' ').toStdString();
        QByteArray written;
        KeepOnly(kept, written);
        if (HasFatalFailure())
            return;

        ASSERT_TRUE(document()->Open(ProjectPath()));
        ASSERT_EQ(GetCurrentOrganizeManager()->GetTestByCode(code), nullptr);
        diagram = dynamic_cast<graph_::TSensitivityRatio*>(graphs()->FindByKind(6).get());
        ASSERT_NE(diagram, nullptr);
        ASSERT_EQ(diagram->GetObjectCount(), 1);
        figure = dynamic_cast<graph_::TSensitivityRatioObject*>(diagram->GetObject(0));
        ASSERT_NE(figure, nullptr);
        figure->Refresh();
        figure->Reload();
        GetCurrentProjectSiteManager()->DeleteSite(AddSite(QStringLiteral("gone"))->GetId());
        diagram->OnSiteChanged(3, siteId + 1000);
        figure->Refresh();
        ASSERT_EQ(figure->GetDataCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const graph_::TSensitivityRatioData* point = figure->GetData(i);
            const Stored& was = stored[static_cast<size_t>(i)];
            EXPECT_TRUE(point->HoldsUnreadSource()) << i;
            EXPECT_EQ(point->GetUniaxialId(), was.u) << i;
            EXPECT_EQ(point->liquid_plastic_id.GetId(), was.c) << i;
            EXPECT_EQ(point->water_content_id.GetId(), was.w) << i;
            // As read back from the stored digits.
            EXPECT_NEAR(point->li.GetValue(), was.li, 1e-4) << i;
            EXPECT_NEAR(point->sL.GetValue(), was.sL, 1e-4) << i;
        }
        ASSERT_TRUE(document()->SaveToFile(ProjectPath()));
        EXPECT_EQ(SavedEntry(diagramEntry), diagramAsStored);
        EXPECT_EQ(SavedEntry(kept), written);

        // A build that reads the test: the refresh pairs the same rows.
        TDataManager::SetRegistryEntryCeilings(0, 0);
        ASSERT_TRUE(document()->Open(ProjectPath()));
        diagram = dynamic_cast<graph_::TSensitivityRatio*>(graphs()->FindByKind(6).get());
        ASSERT_NE(diagram, nullptr);
        figure = dynamic_cast<graph_::TSensitivityRatioObject*>(diagram->GetObject(0));
        ASSERT_NE(figure, nullptr);
        figure->Refresh();
        figure->Reload();
        ASSERT_EQ(figure->GetDataCount(), 2);
        for (int i = 0; i < 2; ++i) {
            graph_::TSensitivityRatioData* point = figure->GetData(i);
            const Stored& was = stored[static_cast<size_t>(i)];
            EXPECT_FALSE(point->HoldsUnreadSource()) << i;
            auto* w = dynamic_cast<organize::TSimpleData*>(point->water_content_id.GetObject(false));
            ASSERT_NE(w, nullptr) << i;
            EXPECT_EQ(w->GetOwner(), GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("A1203")).get());
            EXPECT_NEAR(point->li.GetValue(), was.li, 1e-9) << i;
            EXPECT_NEAR(point->sL.GetValue(), was.sL, 1e-9) << i;
            ASSERT_NE(point->GetSample(), nullptr) << i;
            EXPECT_EQ(point->GetSample()->GetSampleName(), QStringLiteral("T-%1").arg(i + 1));
        }
    }
}

} // namespace
} // namespace diagramtest
