// A delivered boring folder taken in under every calculation sheet, then
// edited so that the sheets recalculate and tell one another (layer depths
// of every site, N values of the penetration test), and saved. Whether a
// broadcast goes only to the objects that listen for its kind or walks every
// object of the table, the announcements heard and every entry of the saved
// project must be the same, byte for byte.

#include "Sheetreactionsupport.h"

#include "app/takein/Takeininstall.h"
#include "common/Testsupport.h"
#include "dataio/Zipfileio.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"
#include "values/Depthrecord.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace calctest {
namespace {

// The folder is named once for both the skip check and the take-in, so the two cannot drift apart.
const char* const kFolder = "18000103101301603";

// What one run leaves behind for comparison. An empty failure means that the run went through.
struct Outcome {
    std::vector<std::string> heard;        // the sheets' announcements, in order
    std::map<QString, QByteArray> entries; // the saved project
    QString failure;
};

class BroadcastRealDataTest : public RealSheetTest {
protected:
    void TearDown() override
    {
        // The switch is static and would outlast this test, so it is turned off here even when an
        // assertion ended the test early.
        TIdManager::SetBroadcastWalksWholeTable(false);
        RealSheetTest::TearDown();
    }

    // Gives every site the same two layers, A down to the given depth and B from there to 50.00.
    // The list of each site is replaced as a whole, so a second call with another depth is a real
    // edit.
    void SetDepths(const QString& upperBottom)
    {
        TLayer* upper = Layer(QStringLiteral("A"));
        TLayer* lower = Layer(QStringLiteral("B"));
        TProjectSiteManager* sites = document()->GetProjectSiteManager();
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            quarn::TDepthIntObject a;
            a.Value = upper->GetId();
            a.Depth = quarn::TDepth(upperBottom);
            quarn::TDepthIntObject b;
            b.Value = lower->GetId();
            b.Depth = quarn::TDepth(QStringLiteral("50.00"));
            sites->GetSite(i)->SetLayerDepths({a, b});
        }
    }

    // Runs the whole sequence once in the chosen broadcast mode. Problems are returned as text,
    // because the fatal assertions of gtest can only be used in functions returning void.
    Outcome BuildAndSave(const QString& realData, bool wholeTable, const QString& name)
    {
        Outcome out;
        // The mode is set before the document is cleared and filled, so that loading, editing and
        // saving all run under it.
        TIdManager::SetBroadcastWalksWholeTable(wholeTable);
        document()->Clear();
        takein::InstallTakeIn();
        // Answers are queued beforehand so that questions asked on the way do not need a user.
        for (int i = 0; i < 4; ++i)
            messages().scriptAnswer(quarn::platform::Answer::Yes);
        const QDir root(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + QString::fromLatin1(kFolder));
        if (!document()->ImportBoringFolder(root.filePath(QStringLiteral("BORING.XML")))) {
            out.failure = QStringLiteral("take-in failed");
            return out;
        }
        SetDepths(QStringLiteral("5.00"));
        TProjectSiteManager* sites = document()->GetProjectSiteManager();
        // Sites that are already members are skipped, so none is added twice.
        for (int i = 0; i < sites->GetSiteCount(); ++i)
            if (!WholeGroup()->ContainsSite(sites->GetSite(i)->GetId()))
                WholeGroup()->AddSite(sites->GetSite(i)->GetId());
        for (int32_t kind : SheetKinds()) {
            calc::TBasicCalc* sheet = SheetOf(kind);
            std::shared_ptr<calc::TBasicCalcObject> object = NewObjectOf(sheet);
            // The group has to be set before the data are rebuilt, and the data before the
            // calculation. Only then does the sheet receive the object.
            object->SetGroup(WholeGroup()->GetId());
            object->RebuildDatas();
            object->Recalculate();
            sheet->AddObject(object);
        }

        // From here on the sheets learn of the edits through the registry.
        TBroadcastCounter counter;
        // The boundary moves from 5.00 to 3.00.
        SetDepths(QStringLiteral("3.00"));
        organize::TBasicTest* spt = GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1219"));
        // Every third row gets a value from 4 to 40, depending only on its index, so both runs
        // make identical edits. One notice follows after all of them.
        for (int i = 0; i < spt->GetDataCount(); i += 3)
            spt->GetData(i)->SetValue(9, quarn::TValiant(static_cast<double>(4 + i % 37)));
        GetCurrentOrganizeManager()->NotifyTestChanged(spt);
        out.heard = counter.heard;

        const QString project = tempPath(name);
        if (!document()->SaveToFile(project)) {
            out.failure = QStringLiteral("save failed");
            return out;
        }
        quarn::TZipFileIo archive;
        if (!archive.Open(project, 0)) {
            out.failure = QStringLiteral("open of the saved project failed");
            return out;
        }
        for (const auto& entry : archive.Entries()) {
            QByteArray bytes;
            // An unreadable entry is noted and the loop goes on, so with several of them the last
            // name is reported.
            if (!archive.ReadEntry(entry->name, bytes, true))
                out.failure = QStringLiteral("unreadable ") + entry->name;
            out.entries[entry->name] = bytes;
        }
        archive.Close(true);
        return out;
    }
};

TEST_F(BroadcastRealDataTest, TheIndexOfListenersLeavesTheSavedProjectAsAWalkOfEveryObject)
{
    PELORUM_REQUIRE_REALDATA(realData);
    if (!QDir(realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/") + QString::fromLatin1(kFolder)).exists())
        GTEST_SKIP() << "folder " << kFolder << " not among the delivered data";
    // The walk of every object is the reference run. Each run saves under its own name, so the
    // second does not overwrite the first.
    const Outcome walked = BuildAndSave(realData, true, QStringLiteral("walked.gxr"));
    ASSERT_TRUE(walked.failure.isEmpty()) << walked.failure.toStdString();
    const Outcome indexed = BuildAndSave(realData, false, QStringLiteral("indexed.gxr"));
    ASSERT_TRUE(indexed.failure.isEmpty()) << indexed.failure.toStdString();

    // Not vacuous: the edits were announced, and the project holds sheets.
    EXPECT_FALSE(walked.heard.empty());
    // The lists are compared in order, so the same announcements in another sequence count as a
    // difference.
    EXPECT_EQ(indexed.heard, walked.heard);
    ASSERT_FALSE(walked.entries.empty());
    EXPECT_TRUE(std::any_of(walked.entries.begin(), walked.entries.end(),
                            [](const auto& entry) { return entry.first.startsWith(QStringLiteral("calc/")); }));
    std::vector<std::string> differing;
    // Collects names and not contents, so that a failure prints a short list. This loop finds
    // entries that changed or are absent from the indexed run, the next one those that only the
    // indexed run has.
    for (const auto& [name, bytes] : walked.entries) {
        const auto it = indexed.entries.find(name);
        if (it == indexed.entries.end() || it->second != bytes)
            differing.push_back(name.toStdString());
    }
    for (const auto& [name, bytes] : indexed.entries)
        if (!walked.entries.count(name))
            differing.push_back(name.toStdString());
    EXPECT_EQ(differing, std::vector<std::string>{});
}

} // namespace
} // namespace calctest
