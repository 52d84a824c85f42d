// Deleting sites and projects: the order in which what hangs on a site goes
// (test-data values, organized-test rows, samples, the notice of the
// deletion, the delivered-file record, the site itself), and that no
// reference to a deleted site or sample is left behind.

#include "Documenttestsupport.h"
#include "Registrytestsupport.h"

#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace doctest;

namespace {

// Notes, with every notice of a changed site, whether the site is still in
// the registry.
class PresenceOrganize : public FakeOrganize {
public:
    using FakeOrganize::FakeOrganize;
    // Looks the site up at the moment of the notice and writes the answer into the call log, so
    // the expected lists can require that listeners still find the site. The inherited version is
    // not called.
    void BroadcastSiteChanged(int kind, int32_t siteId) override
    {
        const bool present = owner_->GetProjectSiteManager()->FindSite(siteId) != nullptr;
        calls().push_back("notice(" + std::to_string(kind) + "," + std::to_string(siteId) + ")" +
                          (present ? " present" : " absent"));
    }
};

// calls() without the rebuilds of the refresh that every notice runs.
std::vector<std::string> cascade()
{
    std::vector<std::string> kept;
    for (const std::string& c : calls()) {
        // rfind with position 0 tests for a prefix only: it cannot match further along the string.
        if (c.rfind("testdata.Rebuild(", 0) != 0)
            kept.push_back(c);
    }
    return kept;
}

} // namespace

// Builds two projects whose sites are interleaved in the registry, with one sample per site and a
// group that holds all the sites. The fakes and the watchers write into one common log, calls(),
// so a test can compare the order of a whole deletion as a list of strings. Ids are kept instead
// of pointers, because the objects are deleted during the tests.
class DeletionTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // The factory must be in place before the default document is renewed, as the new document
        // is the one that has to get the PresenceOrganize.
        SetOrganizeRegistryFactory([](TDataManager* owner) { return std::make_shared<PresenceOrganize>(owner); });
        RenewDefaultDocument();
        InstallTableFactory();
        SourceValues() = {{3, 1}};
        document()->GetTestDataManager()->Refresh(); // one object, code 3

        const QString file = WriteFile(tempPath(QStringLiteral("f.bin")), "delivered");
        bool readAgain = false;
        p = document()->FindOrAddProject(QStringLiteral("P"), file, readAgain)->GetId();
        q = document()->FindOrAddProject(QStringLiteral("Q"), file, readAgain)->GetId();
        // Site order: s1 (P), t1 (Q), s2 (P), s3 (P).
        const struct {
            int32_t project;
            const char* name;
        } made[] = {{p, "B-1"}, {q, "B-9"}, {p, "B-2"}, {p, "B-3"}};
        // P owns the sites at 0, 2 and 3 and Q the one at 1, so deleting P has to skip a site in
        // the middle.
        for (const auto& m : made) {
            TSite* site =
                document()->FindOrAddBoringSite(m.project, QString::fromUtf8(m.name), file, QString(), readAgain);
            ASSERT_NE(site, nullptr);
            siteIds.push_back(site->GetId());
            // One sample for each site, added in the same loop, so sampleIds[i] always belongs to
            // siteIds[i].
            TSampleId* sample = document()->GetSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-1"));
            sampleIds.push_back(sample->GetId());
        }
        set = document()->GetGroupManager()->AddGroup();
        for (const int32_t id : siteIds)
            set->AddSite(id);
        // Building the document has filled the log too; the tests want only what the deletion
        // adds.
        calls().clear();
    }
    void TearDown() override
    {
        // The watchers go first, while the document their references point into is still there.
        watchers.clear();
        RemoveTableFactory();
        DocumentTest::TearDown();
    }

    TProjectSiteManager* registry() const { return document()->GetProjectSiteManager(); }
    TOriginalManager* originals() const { return document()->GetOriginalManager(); }
    // A watcher of a site or sample that notes, when it goes, whether the
    // delivered-file record of project P is still there.
    RefWatcher* Watch(const std::string& name, int32_t id)
    {
        // Held by unique_ptr, so the returned pointer stays valid when the vector grows.
        watchers.push_back(std::make_unique<RefWatcher>(name, id));
        // The name is copied into the callback, which runs long after the argument is gone. In the
        // log its entry comes just before the watcher's own ".gone" entry.
        watchers.back()->onGone = [this, name] {
            calls().push_back(name + (originals()->FindProject(p) ? " record of P present" : " record of P gone"));
        };
        return watchers.back().get();
    }

    int32_t p = 0;
    int32_t q = 0;
    std::vector<int32_t> siteIds;
    std::vector<int32_t> sampleIds;
    group::TGroup* set = nullptr;
    std::vector<std::unique_ptr<RefWatcher>> watchers;
};

TEST_F(DeletionTest, DeletingASiteTakesWhatHangsOnItInOrder)
{
    const int32_t s2 = siteIds[2];
    const std::string id = std::to_string(s2);
    RefWatcher* siteWatcher = Watch("site", s2);
    RefWatcher* sampleWatcher = Watch("sample", sampleIds[2]);
    // Replaces the callback set by Watch: for the site itself the question is whether its own
    // delivered-file record has gone before it.
    siteWatcher->onGone = [this, s2] {
        calls().push_back(originals()->FindBoring(s2) ? "boring record present" : "boring record gone");
    };
    ASSERT_NE(originals()->FindBoring(s2), nullptr);

    registry()->DeleteSite(s2);
    // The notice stands between the samples and the record: the samples are already gone, but the
    // site can still be found. The 3 in the notice is its kind, while the 3 in RemoveTestDataOf is
    // the code of the test-data object.
    EXPECT_EQ(cascade(), (std::vector<std::string>{"testdata.RemoveTestDataOf(3," + id + ")",
                                                   "organize.DeleteDataOfSite(" + id + ")",
                                                   "sample record of P present", "sample.gone",
                                                   "notice(3," + id + ") present", "boring record gone", "site.gone"}));
    EXPECT_EQ(registry()->FindSite(s2), nullptr);
    EXPECT_EQ(registry()->GetSiteCount(), 3);
    // The site in front of the deleted one keeps its index.
    EXPECT_EQ(registry()->GetSite(1)->GetId(), siteIds[1]);
    EXPECT_FALSE(siteWatcher->ref.IsSet());
    EXPECT_FALSE(sampleWatcher->ref.IsSet());
    EXPECT_EQ(document()->GetSampleIdManager()->FindSample(sampleIds[2]), nullptr);
    EXPECT_EQ(document()->GetSampleIdManager()->GetSampleCount(), 3);
    const TReferenceIds& listed = registry()->FindProject(p)->GetSites();
    ASSERT_EQ(listed.GetCount(), 2);
    // The project's list closes the gap and keeps the order of the two remaining sites.
    EXPECT_EQ(listed.GetIdAt(0), siteIds[0]);
    EXPECT_EQ(listed.GetIdAt(1), siteIds[3]);
    // The group of all sites has to drop the id as well as the group made by hand.
    EXPECT_FALSE(document()->GetGroupManager()->GetWholeGroup()->ContainsSite(s2));
    EXPECT_FALSE(set->ContainsSite(s2));
    EXPECT_EQ(set->GetSites().GetCount(), 3);
}

TEST_F(DeletionTest, DeletingAProjectTakesItsSitesInSiteOrderThenItsRecord)
{
    for (const size_t i : {size_t(0), size_t(2), size_t(3)})
        Watch("site" + std::to_string(i), siteIds[i]);
    Watch("project", p);
    registry()->DeleteProject(p);

    std::vector<std::string> expected;
    // Two passes, unlike the deletion of a single site: first the data and the notice for each
    // site, then the sites themselves. All three notices are therefore sent while every site of P
    // still exists.
    for (const size_t i : {size_t(0), size_t(2), size_t(3)}) {
        const std::string id = std::to_string(siteIds[i]);
        expected.push_back("testdata.RemoveTestDataOf(3," + id + ")");
        expected.push_back("organize.DeleteDataOfSite(" + id + ")");
        expected.push_back("notice(3," + id + ") present");
    }
    for (const size_t i : {size_t(0), size_t(2), size_t(3)}) {
        expected.push_back("site" + std::to_string(i) + " record of P present");
        expected.push_back("site" + std::to_string(i) + ".gone");
    }
    // The record of P outlasts its sites but not the project, whose watcher already finds it gone.
    expected.push_back("project record of P gone");
    expected.push_back("project.gone");
    EXPECT_EQ(cascade(), expected);

    EXPECT_EQ(registry()->FindProject(p), nullptr);
    ASSERT_EQ(registry()->GetSiteCount(), 1);
    EXPECT_EQ(registry()->GetSite(0)->GetId(), siteIds[1]);
    EXPECT_EQ(originals()->FindProject(p), nullptr);
    EXPECT_NE(originals()->FindProject(q), nullptr);
    for (const auto& watcher : watchers)
        EXPECT_FALSE(watcher->ref.IsSet());
    ASSERT_EQ(document()->GetSampleIdManager()->GetSampleCount(), 1);
    // The one sample left is that of Q's site.
    EXPECT_EQ(document()->GetSampleIdManager()->GetSample(0)->GetId(), sampleIds[1]);
    EXPECT_EQ(set->GetSites().GetCount(), 1);
    EXPECT_EQ(set->GetSites().GetIdAt(0), siteIds[1]);
    EXPECT_EQ(document()->GetGroupManager()->GetWholeGroup()->GetSites().GetCount(), 1);
    // After so many removals the id register must still agree with the objects that remain.
    EXPECT_TRUE(document()->GetIdManager()->IsConsistent());
}

TEST_F(DeletionTest, TheOnlySiteOfAProjectLeavesItEmpty)
{
    // Deleting the last site must not take the project or its delivered-file record with it.
    registry()->DeleteSite(siteIds[1]);
    TProject* project = registry()->FindProject(q);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetSites().GetCount(), 0);
    EXPECT_NE(originals()->FindProject(q), nullptr);
}

TEST_F(DeletionTest, UndefinedAndUnknownIdsChangeNothing)
{
    // A snapshot of the whole document catches a change anywhere, not only in the lists a test
    // would think to check.
    const QString before = Snapshot(document());
    registry()->DeleteSite(quarn::NoValueInt);
    registry()->DeleteSite(987654);
    registry()->DeleteSite(p); // a project's id is no site's
    registry()->DeleteProject(quarn::NoValueInt);
    registry()->DeleteProject(987654);
    // The reverse mix-up: the id exists but belongs to a site.
    registry()->DeleteProject(siteIds[0]);
    EXPECT_EQ(Snapshot(document()), before);
    // An unknown id has to be turned away before the first step, so not even a notice may be
    // logged.
    EXPECT_TRUE(calls().empty());
}
