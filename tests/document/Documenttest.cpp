// The document's life: the current document and registry, new documents,
// copies, take-over, File > New, site notices and the rows' enabled state.

#include "Documenttestsupport.h"
#include "Registrytestsupport.h"

#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"

using namespace doctest;

// Follows documents through being built, copied, taken over, cleared and notified. The state
// shared by these tests is the current document and its id registry, which new objects register
// with. A second document built directly is therefore made current, marked as closing and replaced
// by the default one before it goes out of scope, while TDataManagerHolder does the switching for
// those it makes. Fake registries write their calls into one list, so comparing the whole list
// checks both which calls were made and their order.
class LifecycleTest : public DocumentTest {};

TEST_F(LifecycleTest, CurrentDocumentIsTheDefaultWithItsRegistry)
{
    EXPECT_EQ(GetCurrentDataManager(), GetDefaultDataManager());
    EXPECT_EQ(GetCurrentIdManager(), GetDefaultDataManager()->GetIdManager());
    EXPECT_TRUE(GetCurrentOptions() == TDocumentOptions());
    // No document gives no registry; the current one is not used in its place.
    EXPECT_EQ(GetDocumentIdManager(nullptr), nullptr);
}

TEST_F(LifecycleTest, ObjectsMadeWhileADocumentIsBuiltRegisterWithItsOwnRegistry)
{
    // Building a document has to register its objects with its own registry and then put the
    // earlier one back; this pointer shows that it did.
    TIdManager* before = GetCurrentIdManager();
    TDataManager fresh;
    EXPECT_EQ(GetCurrentDataManager(), document());
    EXPECT_EQ(GetCurrentIdManager(), before);
    // A new document is not empty: it already has a first project and the whole group.
    TProject* project = fresh.GetProjectSiteManager()->GetProject(0);
    group::TGroup* whole = fresh.GetGroupManager()->GetWholeGroup();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(fresh.GetIdManager()->FindObject(project->GetId()), project);
    EXPECT_EQ(fresh.GetIdManager()->FindObject(whole->GetId()), whole);
    // Each document numbers its objects by itself, so the same id may well exist here too. The
    // check is therefore that it is another object, not that nothing is found.
    EXPECT_NE(document()->GetIdManager()->FindObject(project->GetId()), project);
    EXPECT_EQ(fresh.GetPath(), QString());
    EXPECT_TRUE(fresh.GetArchive()->Entries().empty());
    // Each registry must point back to the document that holds it, or it would work on another
    // document's data.
    for (TDataManager* owner : {fresh.GetProjectSiteManager()->GetOwner(), fresh.GetSampleIdManager()->GetOwner(),
                                fresh.GetOriginalManager()->GetOwner(), fresh.GetTestDataManager()->GetOwner(),
                                fresh.GetGroupManager()->GetOwner()})
        EXPECT_EQ(owner, &fresh);
    EXPECT_EQ(fresh.GetIdManager()->GetOwner(), &fresh);
    SetCurrentDataManager(&fresh); // its objects go while its registry is current
    fresh.MarkClosing();
    SetCurrentDataManager(document());
}

TEST_F(LifecycleTest, CopiesAndWhichDocumentIsCurrent)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* site = registry->AddSite(registry->GetProject(0)->GetId());
    site->SetName(QStringLiteral("B-1"));
    document()->AddTestData(std::make_shared<FakeTestData>(4));
    {
        TDataManager copy(*document());
        EXPECT_EQ(GetCurrentDataManager(), document()); // the source is current after the copy
        EXPECT_EQ(GetCurrentIdManager(), document()->GetIdManager());
        // The copy constructor leaves the source current, so the switch is made by hand here.
        SetCurrentDataManager(&copy);
        TSite* copied = copy.GetProjectSiteManager()->GetSite(0);
        EXPECT_NE(copied, site);
        // A copy makes new objects but keeps their ids, so a stored id leads to the matching
        // object in whichever document is asked.
        EXPECT_EQ(copied->GetId(), site->GetId());
        EXPECT_EQ(copy.GetIdManager()->FindObject(site->GetId()), copied);
        // The group's link was resolved inside the copy; the source's site here would dangle once
        // the source dropped it.
        EXPECT_EQ(copy.GetGroupManager()->GetWholeGroup()->GetSite(0), copied);
        ASSERT_EQ(copy.GetTestDataManager()->GetCount(), 1);
        // Test data is held by shared pointer, yet the copy gets an object of its own, so changing
        // one document leaves the other alone.
        EXPECT_NE(copy.GetTestDataManager()->GetItem(0), document()->GetTestDataManager()->GetItem(0));
        EXPECT_TRUE(copy.GetHachData().IsEmpty());
        copy.MarkClosing();
        SetCurrentDataManager(document());
    }
    TDataManagerHolder holder;
    TDataManager* copy = holder.MakeCopy(*document());
    // Unlike the plain copy constructor, MakeCopy leaves the copy current.
    EXPECT_EQ(GetCurrentDataManager(), copy);
    EXPECT_EQ(GetCurrentIdManager(), copy->GetIdManager());
    // Release empties the holder and makes the document that was current before MakeCopy current
    // again.
    holder.Release();
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(GetCurrentDataManager(), document());
    EXPECT_EQ(GetCurrentIdManager(), document()->GetIdManager());
}

TEST_F(LifecycleTest, TakeOverMovesTheVeryRegistriesAndSharesTheArchive)
{
    // Has to come before Make, so that the new document is built with the fakes that the casts
    // below expect.
    InstallFakeRegistries();
    TDataManagerHolder holder;
    TDataManager* other = holder.Make(false);
    // The addresses are noted now because the other document gives null for its registries
    // afterwards. Finding the same addresses in the target shows that they were moved and not
    // copied.
    TIdManager* ids = other->GetIdManager();
    TProjectSiteManager* projects = other->GetProjectSiteManager();
    TSampleIdManager* samples = other->GetSampleIdManager();
    TOriginalManager* originals = other->GetOriginalManager();
    TOrganizeRegistry* organize = other->GetOrganizeRegistry();
    TTestDataManager* testData = other->GetTestDataManager();
    TGraphRegistry* graph = other->GetGraphRegistry();
    TGroupManager* groups = other->GetGroupManager();
    TStrataRegistry* strata = other->GetStrataRegistry();
    TCalcRegistry* calc = other->GetCalcRegistry();
    quarn::TZipFileIo* archive = other->GetArchive();
    // Differs from the default, so the test can see that the options come along.
    other->GetOptions().SetSptLengthMm(false);
    // Drops the calls made while the documents were built, leaving only those of the take-over.
    calls().clear();

    document()->TakeOver(*other);
    EXPECT_EQ(document()->GetIdManager(), ids);
    EXPECT_EQ(document()->GetProjectSiteManager(), projects);
    EXPECT_EQ(document()->GetSampleIdManager(), samples);
    EXPECT_EQ(document()->GetOriginalManager(), originals);
    EXPECT_EQ(document()->GetOrganizeRegistry(), organize);
    EXPECT_EQ(document()->GetTestDataManager(), testData);
    EXPECT_EQ(document()->GetGraphRegistry(), graph);
    EXPECT_EQ(document()->GetGroupManager(), groups);
    EXPECT_EQ(document()->GetStrataRegistry(), strata);
    EXPECT_EQ(document()->GetCalcRegistry(), calc);
    EXPECT_EQ(document()->GetArchive(), archive);
    // The archive is the exception: both documents hold it after the take-over, while the
    // registries leave the source.
    EXPECT_EQ(other->GetArchive(), archive);
    EXPECT_FALSE(document()->GetOptions().GetSptLengthMm());
    // Every moved registry must name its new document as owner, since the source is released
    // below. The first item turns a wrong owner of the id registry into null, so that it fails in
    // the loop like the others.
    for (TDataManager* owner : {ids->GetOwner() == document() ? document() : nullptr, projects->GetOwner(),
                                samples->GetOwner(), originals->GetOwner(), testData->GetOwner(), groups->GetOwner(),
                                dynamic_cast<FakeOrganize*>(organize)->owner_, dynamic_cast<FakeGraph*>(graph)->owner_,
                                dynamic_cast<FakeStrata*>(strata)->owner_, dynamic_cast<FakeCalc*>(calc)->owner_})
        EXPECT_EQ(owner, document());
    // The source has to let go of what it handed over, or releasing it would take the registries
    // from the document.
    EXPECT_EQ(other->GetIdManager(), nullptr);
    EXPECT_EQ(other->GetProjectSiteManager(), nullptr);
    EXPECT_EQ(other->GetOrganizeRegistry(), nullptr);
    EXPECT_EQ(other->GetCalcRegistry(), nullptr);
    EXPECT_EQ(GetCurrentIdManager(), ids);
    EXPECT_EQ(calls(), std::vector<std::string>{"organize.ResetLaboTestSetting"});
    holder.Release();
    EXPECT_EQ(GetCurrentDataManager(), document());
    EXPECT_EQ(GetCurrentIdManager(), ids);

    // Taking over itself must change nothing; moving the registries out and back within one
    // document could otherwise lose them.
    const QString before = Snapshot(document());
    document()->TakeOver(*document());
    EXPECT_EQ(Snapshot(document()), before);
    EXPECT_EQ(document()->GetIdManager(), ids);
}

TEST_F(LifecycleTest, ClearOfAFullDocumentKeepsTheBuiltInsIds)
{
    // A project file in which the whole group holds id 1 and the first
    // project id 2: after File > New the new first project takes id 1 while
    // the old whole group still lives.
    const QString path = tempPath(QStringLiteral("full.gxr"));
    {
        quarn::TZipFileIo zip;
        const auto put = [&](const QString& name, const QByteArray& text) { zip.WriteEntry(name, text, false); };
        // Not the default rounding, so the comparison with fresh options after the clear means
        // something.
        put(QStringLiteral("options.xml"), "<root><round_method>round_up</round_method></root>");
        // The highest id in use: whole group 1, project 2, site 3, group 4.
        put(QStringLiteral("id.xml"), "<id><max_id>4</max_id></id>");
        put(QStringLiteral("project_site.xml"),
            "<project_site><projects><project><id>2</id><name>P</name><site><ref_id>3</ref_id></site></project>"
            "</projects><sites><site><id>3</id><name>B-1</name><project_id>2</project_id></site></sites>"
            "</project_site>");
        put(QStringLiteral("sample_id.xml"), "<root />");
        put(QStringLiteral("original/file_list.xml"), "<root><project><id>2</id></project></root>");
        put(QStringLiteral("organize/_organize_list.xml"), "<root><tests /></root>");
        put(QStringLiteral("test_data/_test_data_list.xml"), "<root><test_datas /></root>");
        put(QStringLiteral("graph/_graph_list.xml"), "<root><graphs /></root>");
        // The first group is the whole group, known by its tag; group 4 is an ordinary one that
        // must be gone after the clear.
        put(QStringLiteral("groups.xml"),
            "<root><groups><group><id>1</id><tag>(全体)</tag><name>(全体)</name><sites><ref_id>3</ref_id></sites>"
            "</group><group><id>4</id><name>A</name><sites><ref_id>3</ref_id></sites></group></groups></root>");
        put(QStringLiteral("strata.xml"), "<root />");
        put(QStringLiteral("calc/_calc_list.xml"), "<root><calcs /></root>");
        put(QStringLiteral("original/_2_/BORING/BORING.XML"), "<BORING />");
        ASSERT_TRUE(zip.Save(path, false));
    }
    ASSERT_TRUE(document()->Open(path));
    // Confirms the ids that make the clash possible: they are the reverse of those a new document
    // hands out.
    ASSERT_EQ(document()->GetGroupManager()->GetWholeGroup()->GetId(), 1);
    ASSERT_EQ(document()->GetProjectSiteManager()->GetProject(0)->GetId(), 2);

    ASSERT_TRUE(document()->Clear());
    EXPECT_EQ(document()->GetPath(), QString());
    EXPECT_TRUE(document()->GetOptions() == TDocumentOptions());
    EXPECT_TRUE(document()->GetArchive()->Entries().empty());
    EXPECT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 0);
    ASSERT_EQ(document()->GetProjectSiteManager()->GetProjectCount(), 1);
    TProject* project = document()->GetProjectSiteManager()->GetProject(0);
    group::TGroup* whole = document()->GetGroupManager()->GetWholeGroup();
    ASSERT_EQ(document()->GetGroupManager()->GetGroupCount(), 1);
    EXPECT_EQ(project->GetId(), 1);
    EXPECT_EQ(whole->GetId(), 2);
    TIdManager* ids = document()->GetIdManager();
    // Id 1 belonged to the old whole group. If that group took the id out of the registry when it
    // was destroyed, after the new project had registered under it, this lookup would find
    // nothing.
    EXPECT_EQ(ids->FindObject(1), project);
    EXPECT_EQ(ids->FindObject(2), whole);
    // Numbering starts afresh instead of going on from the 4 of the opened file.
    EXPECT_EQ(ids->GetMaxId(), 2);
    ASSERT_EQ(document()->GetOriginalManager()->GetProjectCount(), 1);
    // The store of original files must refer to the new project's id, not to the 2 it was loaded
    // with.
    EXPECT_EQ(document()->GetOriginalManager()->GetProject(0)->GetProjectId(), 1);
    // The new objects are alive in the registry: a new site is listed.
    TSite* site = document()->GetProjectSiteManager()->AddSite(1);
    // The next id after the highest, 2. The new site must then show up both in its project and in
    // the whole group.
    EXPECT_EQ(site->GetId(), 3);
    EXPECT_TRUE(project->GetSites().Contains(3));
    EXPECT_TRUE(whole->ContainsSite(3));
}

namespace {

// Notes, with the notice, the layer that the watched sample has by then.
class LayerSeeingOrganize : public FakeOrganize {
public:
    using FakeOrganize::FakeOrganize;
    // The base class records the notice first, so the layer line follows it directly in the list.
    void BroadcastSiteChanged(int kind, int32_t siteId) override
    {
        FakeOrganize::BroadcastSiteChanged(kind, siteId);
        // Looked up by id on every notice, so no pointer to a sample is kept; if none has the id,
        // no line is added.
        if (const TSampleId* sample = owner_->GetSampleIdManager()->FindSample(watchedSample))
            calls().push_back("sample layer " + std::to_string(sample->GetLayerId()));
    }
    // Static because the factory creates the object, and the sample to watch exists only after the
    // document has been built.
    static inline int32_t watchedSample = 0;
};

} // namespace

TEST_F(LifecycleTest, SiteNoticeReachesTheRegistriesInOrder)
{
    InstallFakeRegistries();
    // Replaces just the organize fake, so it must follow the installation of the whole set. The
    // document is then renewed because a factory takes effect only when a document is built.
    SetOrganizeRegistryFactory([](TDataManager* owner) { return std::make_shared<LayerSeeingOrganize>(owner); });
    RenewDefaultDocument();
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* site = registry->AddSite(registry->GetProject(0)->GetId());
    TSampleId* sample = document()->GetSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-1"));
    sample->SetDepthRange(Depth(1.0), Depth(2.0), quarn::NoValueInt);
    // The starting point of the test: without a layer now, any layer seen later must come from the
    // notice.
    ASSERT_EQ(sample->GetLayerId(), quarn::NoValueInt);
    LayerSeeingOrganize::watchedSample = sample->GetId();
    // A boundary added without notice: only the notice gives the sample its
    // layer, and the samples hear it before the organized tests (they work
    // every sample out again, whichever site the notice names).
    auto boundary = std::make_shared<TLayerDepth>(site);
    boundary->SetLayerId(9001);
    // The layer reaches down to 5.0, so a sample from 1.0 to 2.0 lies wholly within it.
    boundary->SetLowerDepth(Depth(5.0));
    site->AddLayerDepth(boundary);
    document()->AddTestData(std::make_shared<FakeTestData>(2));
    calls().clear();
    // Both numbers are handed on unchanged, and the fakes repeat them as (2,17).
    document()->NotifySiteChanged(2, 17);
    EXPECT_EQ(calls(), (std::vector<std::string>{"organize.BroadcastSiteChanged(2,17)", "sample layer 9001",
                                                 "testdata.Rebuild(2)", "graph.OnSiteChanged(2,17)",
                                                 "calc.BroadcastSiteChanged(2,17)"}));
    EXPECT_EQ(sample->GetLayerId(), 9001);
}

TEST_F(LifecycleTest, EveryRowTakesOverItsEnabledState)
{
    // The rows register themselves when constructed. The site between them is registered too but
    // is no row, so the walk must skip it and still reach the second row.
    FakeRow first("first");
    TSite notARow;
    FakeRow second("second");
    document()->CallOnIdObjects();
    EXPECT_EQ(calls(), (std::vector<std::string>{"first.UpdateEnabled", "second.UpdateEnabled"}));
}

TEST_F(LifecycleTest, BoringSitesAllowTheSoilPropertyMap)
{
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TSite* site = registry->AddSite(registry->GetProject(0)->GetId());
    // A site of another type does not count. The same site is then changed to boring, so the
    // answer has to follow its present type and not the one it was added with.
    site->SetType(ecSiteType::site);
    EXPECT_FALSE(document()->HasBoringSite());
    site->SetType(ecSiteType::boring);
    EXPECT_TRUE(document()->HasBoringSite());
}
