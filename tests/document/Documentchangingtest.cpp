// The document notice: raised once before a clear, an open, the take-over of
// a take-in's working copy and a site deletion, while everything the windows
// point at is still alive.

#include "Documenttestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "platform/Documentchanging.h"

#include <string>
#include <vector>

using namespace doctest;
using quarn::platform::TDocumentChange;
using quarn::platform::TDocumentChanging;

namespace {

// Records every document notice as one line of text and compares those lines with what each
// operation should raise. The fixture gives the document one project, two sites and a sample in
// each, keeps plain pointers to them, and registers a handler that writes down the change, the
// site and whether the registries still find each object. The tests then save, open, clear, import
// or delete and compare the list. The pointer vectors must match the live document whenever a
// notice can arrive, so tests refill, trim or empty them after an operation that frees objects.
const char* changeName(TDocumentChange change)
{
    switch (change) {
    case TDocumentChange::Clearing:
        return "clearing";
    case TDocumentChange::Opening:
        return "opening";
    case TDocumentChange::TakingOver:
        return "taking over";
    case TDocumentChange::DeletingSite:
        return "deleting site";
    }
    return "?";
}

class DocumentChangingTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Handlers are kept outside the document, so one left over from another test would be
        // called here as well.
        quarn::platform::ClearDocumentChangingHandlers();
        const QString file = WriteFile(tempPath(QStringLiteral("f.bin")), "delivered");
        bool readAgain = false;
        projectId = document()->FindOrAddProject(QStringLiteral("P"), file, readAgain)->GetId();
        for (const char* name : {"B-1", "B-2"}) {
            TSite* site =
                document()->FindOrAddBoringSite(projectId, QString::fromUtf8(name), file, QString(), readAgain);
            ASSERT_NE(site, nullptr);
            sites.push_back(site);
            // Index i in samples belongs to index i in sites, and the handler relies on that
            // pairing. Both samples are named T-1, so only the site tells them apart.
            samples.push_back(document()->GetSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T-1")));
        }
        // A window that holds plain pointers into the document reads them
        // when it hears the notice; under the sanitizers a freed one fails.
        quarn::platform::AddDocumentChangingHandler([this](const TDocumentChanging& notice) {
            std::string seen = changeName(notice.change);
            // Zero means that the notice names no site, as for a clear. A deletion of site 3
            // starts with "deleting site 3".
            if (notice.siteId != 0)
                seen += " " + std::to_string(notice.siteId);
            if (notice.document != document())
                seen += " of another document";
            for (size_t i = 0; i < sites.size(); ++i) {
                // Comparing addresses, not just ids, makes a new object that reuses an old id
                // count as absent. The lookup goes to the test's own document even when the notice
                // comes from a working copy.
                const bool present = document()->GetProjectSiteManager()->FindSite(sites[i]->GetId()) == sites[i] &&
                                     document()->GetSampleIdManager()->FindSample(samples[i]->GetId()) == samples[i];
                seen += " " + sites[i]->GetName().toStdString() + "/" + samples[i]->GetSampleName().toStdString() +
                        (present ? " present" : " absent");
            }
            notices.push_back(seen);
        });
    }
    void TearDown() override
    {
        // The handler captures this and reads the vectors below, so it has to go before the
        // fixture does.
        quarn::platform::ClearDocumentChangingHandlers();
        DocumentTest::TearDown();
    }

    int32_t projectId = 0;
    // Plain pointers owned by the document; they dangle once it has dropped the objects.
    std::vector<TSite*> sites;
    std::vector<TSampleId*> samples;
    std::vector<std::string> notices;
    // Begins with a space because it is appended directly to the change name or the site id.
    const std::string allPresent = " B-1/T-1 present B-2/T-1 present";
};

TEST_F(DocumentChangingTest, ClearAndOpenRaiseItOnceWhileTheOldRegistriesLive)
{
    const QString path = tempPath(QStringLiteral("a.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    EXPECT_TRUE(notices.empty()) << "a save frees nothing";

    EXPECT_FALSE(document()->Open(tempPath(QStringLiteral("missing.gxr"))));
    EXPECT_TRUE(notices.empty()) << "a failed open keeps the document";

    ASSERT_TRUE(document()->Open(path));
    // A list of exactly one line also shows that an open does not raise a separate "clearing".
    EXPECT_EQ(notices, std::vector<std::string>{"opening" + allPresent});

    // The opened project's own objects, for the clear.
    sites = {document()->GetProjectSiteManager()->GetSite(0), document()->GetProjectSiteManager()->GetSite(1)};
    samples = {document()->GetSampleIdManager()->FindSampleBySiteAndName(sites[0]->GetId(), QStringLiteral("T-1")),
               document()->GetSampleIdManager()->FindSampleBySiteAndName(sites[1]->GetId(), QStringLiteral("T-1"))};
    // The handler dereferences every entry, so a failed lookup has to stop the test before the
    // clear.
    ASSERT_NE(samples[0], nullptr);
    ASSERT_NE(samples[1], nullptr);
    notices.clear();
    document()->Clear();
    EXPECT_EQ(notices, std::vector<std::string>{"clearing" + allPresent});
    sites.clear();
    samples.clear();
}

TEST_F(DocumentChangingTest, ATakeInRaisesItOnlyWhenItsCopyIsTakenOver)
{
    // Captured by reference, so the one hook serves the failing and the succeeding run.
    bool succeed = false;
    TImportHooks hooks;
    hooks.ImportBoringLogFile = [&](const QString&, TDataManager* copy) {
        // What the take-in does to its working copy concerns no window.
        if (TSite* site = copy->GetProjectSiteManager()->FindSite(sites[1]->GetId()))
            copy->GetProjectSiteManager()->DeleteSite(site->GetId());
        return succeed;
    };
    SetImportHooks(hooks);
    EXPECT_FALSE(document()->ImportBoringLogFile(tempPath(QStringLiteral("log.xml"))));
    ASSERT_EQ(notices.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(notices[0].rfind("deleting site " + std::to_string(sites[1]->GetId()) + " of another document", 0), 0u)
        << notices[0];
    notices.clear();

    succeed = true;
    EXPECT_TRUE(document()->ImportBoringLogFile(tempPath(QStringLiteral("log.xml"))));
    ASSERT_EQ(notices.size(), 2u);
    // Entry 0 is again the deletion inside the copy. At the take-over the document still has both
    // sites, although the copy has already lost B-2.
    EXPECT_EQ(notices[1], "taking over" + allPresent);
    EXPECT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    sites.clear();
    samples.clear();
}

TEST_F(DocumentChangingTest, DeletingASiteOrAProjectRaisesItPerSiteBeforeItsDataGoes)
{
    // Kept by value, because the site object is gone when the id is used for the second deletion.
    const int32_t firstId = sites[0]->GetId();
    const std::string first = std::to_string(firstId);
    const std::string second = std::to_string(sites[1]->GetId());
    document()->GetProjectSiteManager()->DeleteSite(firstId);
    EXPECT_EQ(notices, std::vector<std::string>{"deleting site " + first + allPresent});
    EXPECT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 1);
    sites.erase(sites.begin());
    document()->GetProjectSiteManager()->DeleteSite(firstId);
    EXPECT_EQ(notices.size(), 1u) << "no site, no notice";

    // Both vectors must start with B-2 before the next notice, or the handler would read the freed
    // sample of B-1.
    samples.erase(samples.begin());
    notices.clear();
    document()->GetProjectSiteManager()->DeleteProject(projectId);
    // Deleting a project names each site it still has, here just B-2, and not the project.
    EXPECT_EQ(notices, std::vector<std::string>{"deleting site " + second + " B-2/T-1 present"});
    EXPECT_EQ(document()->GetProjectSiteManager()->GetSiteCount(), 0);
    sites.clear();
    samples.clear();
}

} // namespace
