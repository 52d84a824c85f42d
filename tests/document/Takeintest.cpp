// Take-in transactions with fake importers, and the find-or-add operations
// with scripted answers.

#include "Documenttestsupport.h"

#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "document/Takein.h"
#include "platform/Quarnerror.h"

#include <QFile>

using namespace doctest;
using quarn::platform::Answer;

namespace {

// What an importer typically does: a project, a boring with its files.
bool addProjectAndBoring(TDataManager* document, const QString& project, const QString& boring, const QString& xmlPath)
{
    // The flag works in both directions. On entry, true lets FindOrAddProject ask about a project
    // it already has; on return it says whether reading again was agreed. FindOrAddBoringSite
    // takes that answer and asks about a known boring only when it is false.
    bool readAgain = true;
    TProject* p = document->FindOrAddProject(project, QString(), readAgain);
    // No project comes back when the user declines or the index cannot be stored; there is then
    // nothing to attach a boring to.
    if (!p)
        return false;
    return document->FindOrAddBoringSite(p->GetId(), boring, xmlPath, QString(), readAgain) != nullptr;
}

// A folder joined with an empty file name gives an entry ending in a slash, and an entry with no
// name at all is just as useless. The tests use this to catch both.
bool hasEmptyEntry(TDataManager* document)
{
    for (const auto& entry : document->GetArchive()->Entries()) {
        if (entry->name.isEmpty() || entry->name.endsWith(u'/'))
            return true;
    }
    return false;
}

} // namespace

class TakeInTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // The contents only have to be recognisable: the importers are fakes, and the tests
        // compare the stored bytes with these.
        xml_ = WriteFile(tempPath(QStringLiteral("BED0001.XML")), "<ボーリング情報 />");
        pdf_ = WriteFile(tempPath(QStringLiteral("BED0001.PDF")), "%PDF-1.4");
        index_ = WriteFile(tempPath(QStringLiteral("BORING.XML")), "<BORING />");
    }
    // The fakes are installed before the document is renewed, so that it is built with them.
    // Clearing the log last drops the calls made while building it.
    void useFakes()
    {
        InstallFakeRegistries();
        RenewDefaultDocument();
        calls().clear();
    }
    // Null unless the fakes are installed, so it is used only after useFakes.
    FakeOrganize* organize() const { return dynamic_cast<FakeOrganize*>(document()->GetOrganizeRegistry()); }
    TProjectSiteManager* registry() const { return document()->GetProjectSiteManager(); }
    // The result of ReadEntry is not looked at; the check lies in comparing the returned bytes
    // with the expected content.
    QByteArray stored(const QString& entry) const
    {
        QByteArray bytes;
        document()->GetArchive()->ReadEntry(entry, bytes, true);
        return bytes;
    }

    QString xml_;
    QString pdf_;
    QString index_;
};

TEST_F(TakeInTest, FailingImporterLeavesTheDefaultDocumentAsItWas)
{
    // The document has content beforehand, so the comparison also shows that existing data
    // survives.
    ASSERT_TRUE(addProjectAndBoring(document(), QStringLiteral("P0"), QStringLiteral("B-0"), xml_));
    const QString before = Snapshot(document());
    // Kept only to compare addresses; the copy must not be used through it once the import has
    // returned.
    TDataManager* seen = nullptr;
    TImportHooks hooks;
    hooks.ImportBoringFolder = [&](const QString& path, TDataManager* copy) {
        seen = copy;
        EXPECT_EQ(path, index_);
        // While the importer runs, the copy is the current document and its id manager the current
        // one, so objects made without naming a document land in the copy.
        EXPECT_EQ(GetCurrentDataManager(), copy);
        EXPECT_EQ(GetCurrentIdManager(), copy->GetIdManager());
        addProjectAndBoring(copy, QStringLiteral("P1"), QStringLiteral("B-1"), xml_);
        // An option is changed along with the records, to show that settings are rolled back too.
        copy->GetOptions().SetSptLengthMm(false);
        // Failure after the changes were made: the copy has to be dropped with all of them.
        return false;
    };
    SetImportHooks(hooks);
    EXPECT_FALSE(document()->ImportBoringFolder(index_));
    EXPECT_NE(seen, nullptr);
    EXPECT_NE(seen, document());
    EXPECT_EQ(Snapshot(document()), before);
    EXPECT_TRUE(document()->GetOptions().GetSptLengthMm());
    EXPECT_EQ(GetCurrentDataManager(), document());
}

TEST_F(TakeInTest, SucceedingImporterIsTakenOverAndReportsExactlyTheAddedIds)
{
    useFakes();
    // Taken from the copy inside the importer and used after the takeover, which works because ids
    // stay the same when the copy's content moves into the document.
    int32_t projectId = 0;
    int32_t siteId = 0;
    TImportHooks hooks;
    hooks.ImportBoringLogFile = [&](const QString&, TDataManager* copy) {
        bool readAgain = false;
        TProject* project = copy->FindOrAddProject(QStringLiteral("P"), QString(), readAgain);
        TSite* site = copy->FindOrAddBoringSite(project->GetId(), QStringLiteral("B-1"), xml_, pdf_, readAgain);
        projectId = project->GetId();
        siteId = site->GetId();
        copy->NotifyTestsAfterImport();
        return true;
    };
    SetImportHooks(hooks);
    // Set on the document's registry before the import; the copy's registry is cloned from it and
    // so carries the test as well.
    organize()->tests_ = {std::make_shared<FakeTest>("t")};
    calls().clear();
    ASSERT_TRUE(document()->ImportBoringLogFile(xml_));
    // The reported ids come in ascending order, whichever of the two objects was made first.
    const std::string ids =
        std::to_string(std::min(projectId, siteId)) + "," + std::to_string(std::max(projectId, siteId));
    // The order matters: the copy is made, the importer notifies its tests, and only then do
    // graphs and calculations hear of the added ids. The laboratory test setting is reset last.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"organize.Clone", "t.TakeInFromOriginals", "graph.ApplyIdChanges(" + ids + ")",
                                        "calc.RecalculateAll(" + ids + ")", "organize.ResetLaboTestSetting"}));
    EXPECT_EQ(GetCurrentDataManager(), document());
    EXPECT_EQ(GetCurrentIdManager(), document()->GetIdManager());
    // Looked up again through the document, since the pointer seen by the importer belonged to the
    // copy.
    TSite* site = registry()->FindSite(siteId);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->GetName(), QStringLiteral("B-1"));
    EXPECT_EQ(document()->GetIdManager()->FindObject(siteId), site);
    // The files stored during the import come over with the records.
    EXPECT_EQ(stored(document()->GetOriginalManager()->FindBoring(siteId)->GetXmlEntry()),
              QByteArray("<ボーリング情報 />"));

    // A take-in that adds nothing calls neither.
    hooks.ImportBoringLogFile = [&](const QString&, TDataManager* copy) {
        // With the flag false and no index, the known project is returned without a question, so
        // nothing is added.
        bool readAgain = false;
        return copy->FindOrAddProject(QStringLiteral("P"), QString(), readAgain) != nullptr;
    };
    SetImportHooks(hooks);
    calls().clear();
    ASSERT_TRUE(document()->ImportBoringLogFile(xml_));
    // Only the calls that report ids are left out; the copy and the reset happen all the same.
    EXPECT_EQ(calls(), (std::vector<std::string>{"organize.Clone", "organize.ResetLaboTestSetting"}));
}

TEST_F(TakeInTest, TestFileOfAnUnknownKindMakesNoCopy)
{
    useFakes();
    int imported = 0;
    TImportHooks hooks;
    // The hook returns false for a file it cannot read at all. An unknown kind is a different
    // case: it is read, but yields a code the registry does not know.
    hooks.ClassifyImportFile = [](const QString& path, QString& kind, QString& code) {
        kind = QStringLiteral("SOILTEST");
        code = path.endsWith(QStringLiteral("known.xml")) ? QStringLiteral("A1203") : QStringLiteral("Z9999");
        return !path.endsWith(QStringLiteral("unreadable.xml"));
    };
    hooks.ImportTestFile = [&](const QString&, TDataManager*) {
        ++imported;
        return true;
    };
    SetImportHooks(hooks);
    // A1203 is the only code the registry accepts, so Z9999 is refused.
    organize()->known_ = {QStringLiteral("A1203")};

    EXPECT_FALSE(document()->ImportTestFile(QStringLiteral("other.xml")));
    EXPECT_EQ(messages().messages(), QStringList({"選択したファイルはインポートできない種類です(other.xml)"}));
    EXPECT_TRUE(calls().empty()); // no copy made
    EXPECT_FALSE(document()->ImportTestFile(QStringLiteral("unreadable.xml")));
    // The unreadable file fails without a message of its own; the count is still the one from
    // before.
    EXPECT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(imported, 0);
    EXPECT_TRUE(document()->ImportTestFile(QStringLiteral("known.xml")));
    EXPECT_EQ(imported, 1);
    // The copy is made only once the kind has been accepted.
    EXPECT_EQ(calls().front(), "organize.Clone");

    // The stand-in registry knows no test kind yet.
    RemoveFakeRegistries();
    RenewDefaultDocument();
    messages().clear();
    // The hook still gives the same code for this file; only the registry's answer has changed.
    EXPECT_FALSE(document()->ImportTestFile(QStringLiteral("known.xml")));
    EXPECT_EQ(messages().messages(), QStringList({"選択したファイルはインポートできない種類です(known.xml)"}));
}

TEST_F(TakeInTest, SoilLaboratoryListsAreOneTransaction)
{
    QStringList seen;
    TImportHooks hooks;
    // Each list leaves a project named after its path, which shows afterwards whose work was kept.
    hooks.ImportSoilLaboTestList = [&](const QString& path, TDataManager* copy) {
        seen.append(path);
        bool readAgain = false;
        copy->FindOrAddProject(path, QString(), readAgain);
        return !path.startsWith(QStringLiteral("bad"));
    };
    SetImportHooks(hooks);
    // One list that succeeds is enough for the whole call to succeed.
    ASSERT_TRUE(document()->ImportSoilLaboTestLists({QStringLiteral("bad1.xml"), QStringLiteral("good.xml")}));
    EXPECT_EQ(seen, QStringList({"bad1.xml", "good.xml"}));
    EXPECT_NE(registry()->FindProjectByName(QStringLiteral("bad1.xml")), nullptr); // kept with the good one
    EXPECT_NE(registry()->FindProjectByName(QStringLiteral("good.xml")), nullptr);

    const QString before = Snapshot(document());
    // With no success among them the copy is dropped, and with it the projects both lists had
    // added.
    EXPECT_FALSE(document()->ImportSoilLaboTestLists({QStringLiteral("bad2.xml"), QStringLiteral("bad3.xml")}));
    EXPECT_EQ(Snapshot(document()), before);
    seen.clear();
    // Without any list there is no success either, so the result is false and the importer is
    // never called.
    EXPECT_FALSE(document()->ImportSoilLaboTestLists({}));
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(TakeInTest, ExceptionFromTheImporterLeavesAfterTheCopyWasReleased)
{
    const QString before = Snapshot(document());
    TImportHooks hooks;
    // The return type is written out because the body only throws and has no return to deduce bool
    // from.
    hooks.ImportBoringFolder = [&](const QString&, TDataManager* copy) -> bool {
        addProjectAndBoring(copy, QStringLiteral("P"), QStringLiteral("B"), xml_);
        throw quarn::EQuarnError(QStringLiteral("ID overflow"));
    };
    SetImportHooks(hooks);
    // The exception reaches the caller unchanged; the checks below show that the current document
    // was restored on the way.
    EXPECT_THROW(document()->ImportBoringFolder(index_), quarn::EQuarnError);
    EXPECT_EQ(GetCurrentDataManager(), document());
    EXPECT_EQ(GetCurrentIdManager(), document()->GetIdManager());
    EXPECT_EQ(Snapshot(document()), before);
}

TEST_F(TakeInTest, FindOrAddProject)
{
    bool readAgain = true;
    TProject* project = document()->FindOrAddProject(QStringLiteral("平成30年度 調査"), index_, readAgain);
    ASSERT_NE(project, nullptr);
    // A new project needs no second reading, so the flag comes back false although it went in
    // true.
    EXPECT_FALSE(readAgain);
    EXPECT_EQ(project->GetName(), QStringLiteral("平成30年度 調査"));
    // The tag is derived from the era year in the name: 平成30年度 gives H30.
    EXPECT_EQ(project->GetTag(), QStringLiteral("H30"));
    original::TProject* record = document()->GetOriginalManager()->FindProject(project->GetId());
    ASSERT_NE(record, nullptr);
    // Only the file name is kept, not the folder the index came from.
    EXPECT_EQ(record->GetIndexFile(), QStringLiteral("BORING.XML"));
    EXPECT_EQ(stored(record->GetIndexEntry()), QByteArray("<BORING />"));
    EXPECT_TRUE(messages().calls().empty());

    // Asked again: No gives none.
    messages().scriptAnswer(Answer::No);
    // The call before left the flag false; it has to be true again for the question to be asked.
    readAgain = true;
    EXPECT_EQ(document()->FindOrAddProject(QStringLiteral("平成30年度 調査"), index_, readAgain), nullptr);
    EXPECT_FALSE(readAgain);
    EXPECT_EQ(messages().texts(), QStringList({"'平成30年度 調査'はすでに読み込まれています。再度読み込みますか?"}));

    // Yes reads it again, the stored index replaced.
    WriteFile(index_, "<BORING version=\"2\" />");
    messages().clear();
    messages().scriptAnswer(Answer::Yes);
    readAgain = true;
    EXPECT_EQ(document()->FindOrAddProject(QStringLiteral("平成30年度 調査"), index_, readAgain), project);
    // True on return means the user agreed, and the borings of this project can be read without
    // asking again.
    EXPECT_TRUE(readAgain);
    EXPECT_EQ(stored(record->GetIndexEntry()), QByteArray("<BORING version=\"2\" />"));

    // Without the flag and without an index: used as it is, no question.
    messages().clear();
    readAgain = false;
    EXPECT_EQ(document()->FindOrAddProject(QStringLiteral("平成30年度 調査"), QString(), readAgain), project);
    EXPECT_TRUE(messages().calls().empty());
    EXPECT_EQ(messages().unscriptedQuestions(), 0);

    // An index that cannot be stored.
    readAgain = true;
    // A new name with a missing index file: the call gives no project and shows a message.
    EXPECT_EQ(document()->FindOrAddProject(QStringLiteral("Q"), tempPath(QStringLiteral("gone.XML")), readAgain),
              nullptr);
    EXPECT_EQ(messages().messages(), QStringList({"取り込みに失敗しました"}));
    EXPECT_FALSE(hasEmptyEntry(document()));
}

TEST_F(TakeInTest, IndexOfTheFirstOrAReloadedProjectGoesUnderItsOwnName)
{
    // The first (unnamed) project's record never has an index name.
    bool readAgain = false;
    // An empty name matches the unnamed project a fresh document starts with, so no second one is
    // added.
    TProject* first = document()->FindOrAddProject(QString(), index_, readAgain);
    ASSERT_EQ(first, registry()->GetProject(0));
    original::TProject* record = document()->GetOriginalManager()->FindProject(first->GetId());
    // The index goes into a folder that carries the project's id, under the file name of its
    // source.
    EXPECT_EQ(record->GetIndexEntry(), QStringLiteral("original/_%1_/BORING/BORING.XML").arg(first->GetId()));
    EXPECT_FALSE(hasEmptyEntry(document()));

    // A project read back from its file has lost the index name.
    readAgain = true;
    TProject* project = document()->FindOrAddProject(QStringLiteral("P"), index_, readAgain);
    const QString path = tempPath(QStringLiteral("p.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    ASSERT_TRUE(document()->Open(path));
    // Opening replaced the document's content, so project and record are looked up again and the
    // old pointers are not used.
    project = registry()->FindProjectByName(QStringLiteral("P"));
    record = document()->GetOriginalManager()->FindProject(project->GetId());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->GetIndexFile().isEmpty());
    // The project is known and the flag is true, so the question comes and needs an answer.
    messages().scriptAnswer(Answer::Yes);
    readAgain = true;
    ASSERT_EQ(document()->FindOrAddProject(QStringLiteral("P"), index_, readAgain), project);
    // Reading again restores the name. Without it the entry path would end in its folder.
    EXPECT_EQ(record->GetIndexFile(), QStringLiteral("BORING.XML"));
    EXPECT_FALSE(hasEmptyEntry(document()));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Checked in the written file too, not just in the open archive.
    EXPECT_FALSE(EntryNames(path).contains(QString()));

    // A project made outside the take-in gets its record first.
    TProject* made = registry()->AddProject();
    made->SetName(QStringLiteral("made"));
    messages().scriptAnswer(Answer::Yes);
    readAgain = true;
    ASSERT_EQ(document()->FindOrAddProject(QStringLiteral("made"), index_, readAgain), made);
    // AddProject alone leaves no original record; the take-in makes one, since the index entry is
    // kept there.
    ASSERT_NE(document()->GetOriginalManager()->FindProject(made->GetId()), nullptr);
    EXPECT_EQ(stored(document()->GetOriginalManager()->FindProject(made->GetId())->GetIndexEntry()),
              QByteArray("<BORING />"));
}

TEST_F(TakeInTest, FindOrAddBoringSite)
{
    // The project call leaves the flag false, so the boring below is treated as one nobody has
    // agreed to yet.
    bool readAgain = false;
    TProject* project = document()->FindOrAddProject(QStringLiteral("P"), QString(), readAgain);
    const int32_t projectId = project->GetId();
    TSite* site = document()->FindOrAddBoringSite(projectId, QStringLiteral("BOR-12"), xml_, pdf_, readAgain);
    ASSERT_NE(site, nullptr);
    // For a boring, true on return tells the importer to go on and read it.
    EXPECT_TRUE(readAgain);
    EXPECT_EQ(site->GetType(), ecSiteType::boring);
    EXPECT_EQ(site->GetName(), QStringLiteral("BOR-12"));
    EXPECT_EQ(site->GetTag(), QStringLiteral("BOR-12"));
    EXPECT_TRUE(project->GetSites().Contains(site->GetId()));
    original::TBoring* record = document()->GetOriginalManager()->FindBoring(site->GetId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetType(), ecSiteType::boring);
    EXPECT_EQ(record->GetName(), QStringLiteral("BOR-12"));
    // Files of a boring go into the DATA folder of their project and keep the name of the source
    // file.
    EXPECT_EQ(record->GetXmlEntry(), QStringLiteral("original/_%1_/BORING/DATA/BED0001.XML").arg(projectId));
    EXPECT_EQ(stored(record->GetXmlEntry()), QByteArray("<ボーリング情報 />"));
    EXPECT_EQ(stored(record->GetPdfEntry()), QByteArray("%PDF-1.4"));
    EXPECT_TRUE(messages().calls().empty());

    // Read before: No gives the site, the flag false, nothing stored.
    WriteFile(xml_, "<ボーリング情報 version=\"2\" />");
    messages().scriptAnswer(Answer::No);
    readAgain = false;
    // Declining still gives the site, where FindOrAddProject would give none; only the flag tells
    // the importer to leave it alone.
    EXPECT_EQ(document()->FindOrAddBoringSite(projectId, QStringLiteral("BOR-12"), xml_, pdf_, readAgain), site);
    EXPECT_FALSE(readAgain);
    EXPECT_EQ(messages().texts(), QStringList({"'BOR-12'はすでに読み込まれています。再度読み込みますか?"}));
    EXPECT_EQ(stored(record->GetXmlEntry()), QByteArray("<ボーリング情報 />"));

    // Yes: the files are copied over the stored ones.
    messages().clear();
    messages().scriptAnswer(Answer::Yes);
    // The flag is still false from the answer before, so the question is asked once more and now
    // answered with Yes.
    EXPECT_EQ(document()->FindOrAddBoringSite(projectId, QStringLiteral("BOR-12"), xml_, pdf_, readAgain), site);
    EXPECT_TRUE(readAgain);
    EXPECT_EQ(stored(record->GetXmlEntry()), QByteArray("<ボーリング情報 version=\"2\" />"));

    // An agreed project: no question.
    messages().clear();
    // Set by hand here, as FindOrAddProject leaves it when the user agrees to read the project
    // again.
    readAgain = true;
    EXPECT_EQ(document()->FindOrAddBoringSite(projectId, QStringLiteral("BOR-12"), xml_, pdf_, readAgain), site);
    EXPECT_TRUE(messages().calls().empty());
}

TEST_F(TakeInTest, BoringFilesThatCannotBeStored)
{
    bool readAgain = false;
    const int32_t projectId = document()->FindOrAddProject(QStringLiteral("P"), QString(), readAgain)->GetId();
    // Only the path is made; no file is written there.
    const QString missing = tempPath(QStringLiteral("MISSING.XML"));
    TSite* site = document()->FindOrAddBoringSite(projectId, QStringLiteral("B-1"), missing, pdf_, readAgain);
    ASSERT_NE(site, nullptr);
    // The site exists, but without its XML there is nothing to read, which the flag reports along
    // with the message.
    EXPECT_FALSE(readAgain);
    EXPECT_EQ(messages().messages(), QStringList({"柱状図の取り込みに失敗しました"}));

    messages().clear();
    // The flag goes in false, but a new boring raises no question.
    TSite* second = document()->FindOrAddBoringSite(projectId, QStringLiteral("B-2"), xml_,
                                                    tempPath(QStringLiteral("MISSING.PDF")), readAgain);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(readAgain); // the boring is still read
    EXPECT_TRUE(messages().calls().empty());
    // A missing PDF is left out quietly; the record simply names no file.
    EXPECT_TRUE(document()->GetOriginalManager()->FindBoring(second->GetId())->GetPdfFile().isEmpty());

    // Without files nothing is stored and the boring is read.
    TSite* third = document()->FindOrAddBoringSite(projectId, QStringLiteral("B-3"), QString(), QString(), readAgain);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(readAgain);
    EXPECT_FALSE(hasEmptyEntry(document()));
}

TEST_F(TakeInTest, BoringNamedLikeATestSiteGetsItsOwnRecord)
{
    bool readAgain = false;
    TProject* project = registry()->AddProject(); // made outside the take-in: no record
    project->SetName(QStringLiteral("P"));
    const int32_t projectId = project->GetId();
    // Adding the test site also makes the missing project record, with a site record below it.
    TSite* testSite = document()->FindOrAddSite(projectId, QStringLiteral("BRG0001"), readAgain);
    ASSERT_NE(testSite, nullptr);
    EXPECT_EQ(testSite->GetType(), ecSiteType::site);
    original::TProject* projectRecord = document()->GetOriginalManager()->FindProject(projectId);
    ASSERT_NE(projectRecord, nullptr);
    ASSERT_NE(projectRecord->FindSite(testSite->GetId()), nullptr);
    EXPECT_EQ(projectRecord->FindSite(testSite->GetId())->GetType(), ecSiteType::site);
    // Asked again, the same site comes back without a second one being made.
    EXPECT_EQ(document()->FindOrAddSite(projectId, QStringLiteral("BRG0001"), readAgain), testSite);

    // The name is already taken in this project, so the boring call asks although no boring was
    // read before.
    messages().scriptAnswer(Answer::Yes);
    TSite* boring = document()->FindOrAddBoringSite(projectId, QStringLiteral("BRG0001"), xml_, pdf_, readAgain);
    // The existing site is used for the boring as well; the two kinds differ only in their
    // original record.
    EXPECT_EQ(boring, testSite);
    EXPECT_TRUE(readAgain);
    original::TBoring* record = document()->GetOriginalManager()->FindBoring(testSite->GetId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetXmlEntry(), QStringLiteral("original/_%1_/BORING/DATA/BED0001.XML").arg(projectId));
    EXPECT_EQ(stored(record->GetXmlEntry()), QByteArray("<ボーリング情報 />"));
    // Both lookups now lead to the boring record, so the earlier site record no longer answers for
    // this id.
    EXPECT_EQ(document()->GetOriginalManager()->FindSiteRecord(testSite->GetId()), record);
    EXPECT_FALSE(hasEmptyEntry(document()));
    EXPECT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("saved.gxr"))));
}

// Each pass goes through the tests in list order and completes before the next pass begins.
TEST_F(TakeInTest, PassesAfterLoadAndAfterImport)
{
    useFakes();
    organize()->tests_ = {std::make_shared<FakeTest>("a"), std::make_shared<FakeTest>("b")};
    document()->AfterLoad();
    document()->NotifyTestsAfterImport();
    EXPECT_EQ(calls(), (std::vector<std::string>{"a.OnProjectLoaded", "b.OnProjectLoaded", "a.TakeInFromOriginals",
                                                 "b.TakeInFromOriginals"}));
}

TEST_F(TakeInTest, AnyNameBecomesATagAndSurvivesTheProjectFile)
{
    // Empty and blank names, characters that take two UTF-16 units, XML markup, a control
    // character, a very long name and a repeated one.
    const QString names[] = {QString(),
                             QStringLiteral("   "),
                             QStringLiteral("𠮷𠮷𠮷𠮷𠮷"),
                             QStringLiteral("北海道𠮷田地区"),
                             QStringLiteral("<&>\"'"),
                             QString(QChar(1)) + QStringLiteral("ctrl"),
                             QString(5000, QChar(u'長')),
                             QStringLiteral("B-1"),
                             QStringLiteral("B-1")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        bool readAgain = false;
        TProject* project = document()->FindOrAddProject(name, QString(), readAgain);
        ASSERT_NE(project, nullptr);
        // A tag is shortened from the name. A cut between the two units of 𠮷 would leave half a
        // character and make the text invalid.
        EXPECT_TRUE(project->GetTag().isValidUtf16());
        // The second B-1 is already known and would ask; the answer is scripted on every turn so
        // that no name needs special handling.
        messages().scriptAnswer(Answer::Yes);
        readAgain = false;
        TSite* site = document()->FindOrAddBoringSite(project->GetId(), name, QString(), QString(), readAgain);
        ASSERT_NE(site, nullptr);
        EXPECT_TRUE(site->GetTag().isValidUtf16());
    }
    const QString path = tempPath(QStringLiteral("names.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Counted before opening, because the registry afterwards holds what was read from the file.
    const int sites = registry()->GetSiteCount();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(registry()->GetSiteCount(), sites);
    EXPECT_NE(registry()->FindProjectByName(QStringLiteral("北海道𠮷田地区")), nullptr);
    // The characters with a meaning in XML must come back exactly, so the project is searched by
    // its full name.
    EXPECT_NE(registry()->FindProjectByName(QStringLiteral("<&>\"'")), nullptr);
}
