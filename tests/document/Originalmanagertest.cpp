// The registry of delivered original files: entry paths, the file list,
// look-ups, removal of stored files and extraction for outside viewers.

#include "Documenttestsupport.h"

#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectsitemanager.h"
#include "values/Numeric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace doctest;

namespace {

// Exercises the records that describe delivered originals, from the entry paths they work out to
// the archive entries those paths name. A project record holds boring and site records, these hold
// test records, and a path depends on the chain of owners above the record. Save writes the
// records as file_list.xml under original/, and Load reads that entry back into a registry. Tests
// of loading and copying build further registries over the same document, so their results cannot
// be mistaken for the records already in memory. Removing a record marks its archive entries as
// deleted, and the next save of the document leaves them out.
QStringList childNames(quarn::TXmlNode* node)
{
    QStringList names;
    for (int i = 0; i < node->GetCount(); ++i)
        names.append(node->GetChild(i)->name);
    return names;
}

} // namespace

// Relies on the fixture's document already having one project, and a record for it in the
// registry, before a test body starts.
class OriginalTest : public DocumentTest {
protected:
    TOriginalManager* originals() const { return document()->GetOriginalManager(); }
    // Asked from the document at each call rather than fixed, so that expected ids such as
    // firstProjectId() + 100 are sure to differ from the first project's.
    int32_t firstProjectId() const { return document()->GetProjectSiteManager()->GetProject(0)->GetId(); }
};

TEST_F(OriginalTest, EntryPaths)
{
    // An undefined project id adds nothing between the underscores, so no placeholder number gets
    // into the path.
    original::TProject undefined;
    EXPECT_EQ(undefined.GetFolderEntry(), QStringLiteral("original/__"));

    original::TProject project;
    project.SetProjectId(7);
    EXPECT_EQ(project.GetFolderEntry(), QStringLiteral("original/_7_"));
    // Without a file name there is no entry at all, not the path of the bare folder.
    EXPECT_EQ(project.GetIndexEntry(), QString());
    // Only the last part of the given path is kept. "media/BORING/BORING.XML" is stored as
    // "BORING.XML", and the entry is then built under the project's own BORING folder.
    project.SetIndexFile(QStringLiteral("media/BORING/BORING.XML"));
    EXPECT_EQ(project.GetIndexFile(), QStringLiteral("BORING.XML"));
    EXPECT_EQ(project.GetIndexEntry(), QStringLiteral("original/_7_/BORING/BORING.XML"));
    project.SetGroundTestFile(QStringLiteral("GRNDTST.XML"));
    EXPECT_EQ(project.GetGroundTestEntry(), QStringLiteral("original/_7_/BORING/TEST/GRNDTST.XML"));

    original::TBoring* boring = project.AddBoring(12);
    boring->SetXmlFile(QStringLiteral("BED0001.XML"));
    EXPECT_EQ(boring->GetXmlEntry(), QStringLiteral("original/_7_/BORING/DATA/BED0001.XML"));
    boring->SetPdfFile(QStringLiteral("original/_7_/BORING/LOG/BED0001.PDF")); // own sub folder: last part
    EXPECT_EQ(boring->GetPdfFile(), QStringLiteral("BED0001.PDF"));
    boring->SetXmlFile(QStringLiteral("original/_7_/BORING/LOG/X.XML")); // another sub folder: kept
    EXPECT_EQ(boring->GetXmlFile(), QStringLiteral("original/_7_/BORING/LOG/X.XML"));
    EXPECT_EQ(boring->GetXmlEntry(), QStringLiteral("original/original/_7_/BORING/LOG/X.XML"));
    boring->SetXmlFile(QStringLiteral("shared/X.XML")); // a name with "/" is taken from "original/"
    EXPECT_EQ(boring->GetXmlEntry(), QStringLiteral("original/shared/X.XML"));

    // Tests lie in the record's test folder, or bare at the top without one.
    original::TTest* test = boring->AddTest(QStringLiteral("A1203"), QStringLiteral("含水比"));
    test->SetXmlFile(QStringLiteral("TS0001.XML"));
    EXPECT_EQ(boring->GetTestEntry(), QString());
    EXPECT_EQ(test->GetXmlEntry(), QStringLiteral("TS0001.XML"));
    // A test's entry is worked out from its owner when asked for. Setting the folder on the boring
    // therefore changes the entry of a test that was added and named before.
    boring->SetTestFolder(QStringLiteral("BRG0001"));
    EXPECT_EQ(test->GetXmlEntry(), QStringLiteral("original/_7_/BORING/TEST/BRG0001/TS0001.XML"));
    test->SetPdfFile(QStringLiteral("original/_7_/BORING/TEST/BRG0001/TS0001.PDF"));
    EXPECT_EQ(test->GetPdfFile(), QStringLiteral("TS0001.PDF"));
    // Result tables lie directly in TEST, so BRG0001 does not appear in their entry although the
    // boring has that test folder. The leading "x/" is dropped as well.
    boring->SetResultTableXml(QStringLiteral("x/STB0001.XML"));
    EXPECT_EQ(boring->GetResultTableXmlEntry(), QStringLiteral("original/_7_/BORING/TEST/STB0001.XML"));

    // A record without an owner still answers, with "<>" where the project folder would stand. A
    // test without an owner also lacks the record's test folder, so its file comes straight after
    // TEST.
    original::TSite ownerless(nullptr);
    EXPECT_EQ(ownerless.GetFolderEntry(), QStringLiteral("original/<>/BORING"));
    original::TTest lone(nullptr);
    lone.SetXmlFile(QStringLiteral("T.XML"));
    EXPECT_EQ(lone.GetXmlEntry(), QStringLiteral("original/<>/BORING/TEST/T.XML"));
}

// Fills one project record, looks at the raw XML that Save produced, then loads the same entry
// into a second registry. Fields the list does not store must be empty after the reload.
TEST_F(OriginalTest, FileListHoldsOnlyTheStoredFieldsAndReadsBack)
{
    original::TProject* project = originals()->AddProject(firstProjectId() + 100);
    project->SetIndexFile(QStringLiteral("BORING.XML"));
    project->SetGroundTestFile(QStringLiteral("GRNDTST.XML"));
    original::TBoring* boring = project->AddBoring(31);
    boring->SetType(ecSiteType::boring);
    boring->SetName(QStringLiteral("B-1"));
    boring->SetXmlFile(QStringLiteral("BED0001.XML"));
    boring->SetResultTableXml(QStringLiteral("STB.XML"));
    original::TTest* test = boring->AddTest(QStringLiteral("A1203"), QStringLiteral("含水比"));
    test->SetSampleId(41);
    test->SetTestDataId(42);
    project->AddSite(32)->SetType(ecSiteType::site);
    ASSERT_TRUE(originals()->Save());

    quarn::TXmlData xml;
    // Read as plain XML instead of through Load, so that a mistake made alike in writing and
    // reading cannot cancel itself out.
    quarn::TXmlNode* root = document()->ReadXmlEntry(QStringLiteral("original/"), QStringLiteral("file_list.xml"), xml,
                                                     QStringLiteral("root"));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetCount(), 2); // the first project's record and this one
    quarn::TXmlNode* element = root->GetChild(1);
    // The names are compared as ordered lists, so an extra, missing or moved element fails. The
    // index and ground test files were set above, yet have no element here.
    EXPECT_EQ(childNames(element), QStringList({"id", "borings", "sites"}));
    quarn::TXmlNode* boringElement = element->FindChild(QStringLiteral("borings"))->GetChild(0);
    // The PDF name was never set but still has its element, while the result table was set and has
    // none.
    EXPECT_EQ(childNames(boringElement),
              QStringList({"type", "site_id", "name", "test_folder", "tests", "xml_file", "pdf_file"}));
    EXPECT_EQ(childNames(boringElement->FindChild(QStringLiteral("tests"))->GetChild(0)),
              QStringList({"code", "name", "sample_id", "test_data_id", "xml_file", "pdf_file"}));
    quarn::TXmlNode* siteElement = element->FindChild(QStringLiteral("sites"))->GetChild(0);
    // Site records have no xml_file or pdf_file. The tests element is written even when there are
    // no tests, as the count of 0 below shows.
    EXPECT_EQ(childNames(siteElement), QStringList({"type", "site_id", "name", "test_folder", "tests"}));
    EXPECT_EQ(siteElement->FindChild(QStringLiteral("type"))->text, QStringLiteral("site"));
    EXPECT_EQ(siteElement->FindChild(QStringLiteral("tests"))->GetCount(), 0);

    // A new registry over the same document knows nothing of the records above, so all it reports
    // comes from the stored entry.
    TOriginalManager reread(document());
    ASSERT_TRUE(reread.Load());
    ASSERT_EQ(reread.GetProjectCount(), 2);
    original::TProject* back = reread.GetProject(1);
    EXPECT_EQ(back->GetProjectId(), firstProjectId() + 100);
    EXPECT_EQ(back->GetIndexFile(), QString()); // memory only
    EXPECT_EQ(back->GetGroundTestFile(), QString());
    ASSERT_EQ(back->GetBoringCount(), 1);
    EXPECT_EQ(back->GetBoring(0)->GetName(), QStringLiteral("B-1"));
    EXPECT_EQ(back->GetBoring(0)->GetXmlFile(), QStringLiteral("BED0001.XML"));
    EXPECT_EQ(back->GetBoring(0)->GetResultTableXml(), QString());
    // Owners are not written to the list. Load has to link each record to its parent itself, and
    // the entry paths depend on that link.
    EXPECT_EQ(back->GetBoring(0)->GetOwner(), back);
    ASSERT_EQ(back->GetBoring(0)->GetTestCount(), 1);
    EXPECT_EQ(back->GetBoring(0)->GetTest(0)->GetTestDataId(), 42);
    EXPECT_EQ(back->GetBoring(0)->GetTest(0)->GetOwner(), back->GetBoring(0));
    EXPECT_EQ(back->GetSite(0)->GetSiteId(), 32);
}

TEST_F(OriginalTest, ElementsOfTheWrongNameOrWithoutReferencesFailTheLoad)
{
    // In turn: a site element among the borings, a foreign element under the root, a project
    // without an id, a site without a site_id, and a test whose sample_id is empty.
    const QString cases[] = {
        QStringLiteral(
            "<root><project><id>1</id><borings><site><site_id>2</site_id></site></borings></project></root>"),
        QStringLiteral("<root><project><id>1</id></project><projects /></root>"),
        QStringLiteral("<root><project><borings /></project></root>"),
        QStringLiteral("<root><project><id>1</id><sites><site><name>x</name></site></sites></project></root>"),
        QStringLiteral("<root><project><id>1</id><borings><boring><site_id>2</site_id><tests><test><code>A</code>"
                       "<sample_id /></test></tests></boring></borings></project></root>"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        quarn::TXmlData xml;
        // The text has to be well-formed, so that the refusal below comes from the registry's own
        // reading and not from the parser.
        ASSERT_TRUE(xml.Parse(text, quarn::XmlEncodingUtf8));
        ASSERT_TRUE(document()->WriteXmlEntry(QStringLiteral("original/"), QStringLiteral("file_list.xml"), xml));
        // Built anew for each case, so nothing left by an earlier failed load can affect the
        // result.
        TOriginalManager registry(document());
        EXPECT_FALSE(registry.Load());
    }
    // An empty root is an empty registry; the first project then gets its
    // record.
    quarn::TXmlData empty;
    ASSERT_TRUE(empty.Parse(QStringLiteral("<root />"), quarn::XmlEncodingUtf8));
    ASSERT_TRUE(document()->WriteXmlEntry(QStringLiteral("original/"), QStringLiteral("file_list.xml"), empty));
    TOriginalManager registry(document());
    ASSERT_TRUE(registry.Load());
    EXPECT_EQ(registry.GetProjectCount(), 0);
    registry.EnsureFirstProject(document()->GetProjectSiteManager());
    ASSERT_EQ(registry.GetProjectCount(), 1);
    EXPECT_EQ(registry.GetProject(0)->GetProjectId(), firstProjectId());
}

// Covers both starting points. With only project 500 present, the missing record is put in at
// index 0; when it already exists at index 1, it stays there. Index 0 is therefore not sure to be
// the first project's record.
TEST_F(OriginalTest, EnsureFirstProjectPutsTheRecordFirstAndNeverMovesOne)
{
    originals()->Clear();
    originals()->AddProject(500);
    originals()->EnsureFirstProject(document()->GetProjectSiteManager());
    ASSERT_EQ(originals()->GetProjectCount(), 2);
    EXPECT_EQ(originals()->GetProject(0)->GetProjectId(), firstProjectId());

    originals()->Clear();
    originals()->AddProject(500);
    originals()->AddProject(firstProjectId());
    originals()->EnsureFirstProject(document()->GetProjectSiteManager());
    ASSERT_EQ(originals()->GetProjectCount(), 2);
    EXPECT_EQ(originals()->GetProject(1)->GetProjectId(), firstProjectId());
    // Without a project registry there is no first project to ensure, and the count stays at two.
    originals()->EnsureFirstProject(nullptr);
    EXPECT_EQ(originals()->GetProjectCount(), 2);
}

// Uses id 8 again and again, for a site record and a boring in the first project and for borings
// in the second, so that the order of the search decides each answer.
TEST_F(OriginalTest, LookUps)
{
    original::TProject* first = originals()->AddProject(600);
    original::TProject* second = originals()->AddProject(601);
    original::TSite* siteRecord = first->AddSite(8);
    original::TBoring* boringRecord = second->AddBoring(8);
    // Project by project; within one, borings before sites.
    EXPECT_EQ(originals()->FindSiteRecord(8), siteRecord);
    EXPECT_EQ(originals()->FindBoring(8), boringRecord);
    // Added after the site record with the same id, yet it wins both look-ups: the kind of record
    // decides, not the order of adding.
    original::TBoring* firstBoring = first->AddBoring(8);
    EXPECT_EQ(originals()->FindSiteRecord(8), firstBoring);
    EXPECT_EQ(originals()->FindBoring(8), firstBoring);
    first->RemoveSite(8); // the boring record goes, the site record stays
    EXPECT_EQ(originals()->FindSiteRecord(8), siteRecord);
    EXPECT_EQ(originals()->FindBoring(9), nullptr);
    first->AddSite(9);
    EXPECT_EQ(originals()->FindBoring(9), nullptr); // never a site record
    EXPECT_EQ(first->FindSite(8), siteRecord);

    // A test in the second of two borings of one site.
    original::TBoring* again = second->AddBoring(8);
    original::TTest* test = again->AddTest(QStringLiteral("A1202"), QString());
    test->SetTestDataId(77);
    // This boring comes before the other one of site 8 but holds only test data id 76. Finding 77
    // therefore means going on past a record whose site matches and whose tests do not.
    boringRecord->AddTest(QStringLiteral("A1202"), QString())->SetTestDataId(76);
    EXPECT_EQ(originals()->FindTest(8, 77), test);
    original::TTest* onSite = siteRecord->AddTest(QStringLiteral("A1202"), QString());
    onSite->SetTestDataId(78);
    EXPECT_EQ(originals()->FindTest(8, 78), onSite);
    EXPECT_EQ(originals()->FindTest(8, 79), nullptr);
    // Records changed or removed after a look-up.
    test->SetTestDataId(80);
    // The look-up of 77 succeeded a moment ago, so a remembered answer would now be out of date.
    // The result has to follow the records as they stand.
    EXPECT_EQ(originals()->FindTest(8, 77), nullptr);
    EXPECT_EQ(originals()->FindTest(8, 80), test);
    // The site id belongs to the owning record, so changing it moves the test from the pair (8,
    // 80) to (9, 80) without touching the test itself.
    again->SetSiteId(9);
    EXPECT_EQ(originals()->FindTest(8, 80), nullptr);
    EXPECT_EQ(originals()->FindTest(9, 80), test);
    // Puts the ids back to 8 and 77, because the precedence check further down needs this test as
    // the second record of that pair.
    again->SetSiteId(8);
    test->SetTestDataId(77);
    EXPECT_EQ(originals()->FindTest(8, 77), test);
    original::TBoring* removed = first->AddBoring(20);
    removed->AddTest(QStringLiteral("A1203"), QString())->SetTestDataId(90);
    // Looked up once before the removal, so that a remembered pointer to the removed record would
    // show in the check after it.
    EXPECT_EQ(originals()->FindTest(20, 90), removed->GetTest(0));
    first->RemoveSite(20);
    EXPECT_EQ(originals()->FindTest(20, 90), nullptr);
    // Of two records of one site and test data id the one met first wins:
    // the first project's site record before the second project's boring.
    original::TTest* earlier = siteRecord->AddTest(QStringLiteral("A1202"), QString());
    earlier->SetTestDataId(77);
    EXPECT_EQ(originals()->FindTest(8, 77), earlier);

    again->SetName(QStringLiteral("B-2"));
    again->SetTestFolder(QStringLiteral("BRG0002"));
    EXPECT_EQ(second->FindBoringByName(QStringLiteral("B-2"), QString()), again);
    EXPECT_EQ(again->GetTestFolder(), QStringLiteral("BRG0002"));
    // The whole folder path finds the record although it stores only the last part, "BRG0002".
    EXPECT_EQ(second->FindBoringByTestFolder(QStringLiteral("original/_601_/BORING/TEST/BRG0002")), again);
    // This look-up also writes: a test folder that is not empty replaces the one in the record
    // found. The call with an empty folder left "BRG0002" in place; this one turns it into
    // "BRG0009".
    EXPECT_EQ(second->FindBoringByName(QStringLiteral("B-2"), QStringLiteral("BRG0009")), again);
    EXPECT_EQ(again->GetTestFolder(), QStringLiteral("BRG0009"));
}

// Removal works in two steps. RemoveSite drops the record and marks the entries of its files as
// deleted in the open archive; saving the document then writes a file without them.
TEST_F(OriginalTest, RemoveSiteDeletesExactlyItsEntriesAndTheNextSaveDropsThem)
{
    const QString source = WriteFile(tempPath(QStringLiteral("f.bin")), "delivered");
    original::TProject* project = originals()->FindProject(firstProjectId());
    ASSERT_NE(project, nullptr);
    original::TBoring* gone = project->AddBoring(70);
    gone->SetXmlFile(QStringLiteral("BED0001.XML"));
    gone->SetPdfFile(QStringLiteral("BED0001.PDF"));
    gone->SetTestFolder(QStringLiteral("BRG0001"));
    gone->AddTest(QStringLiteral("A1203"), QString())->SetXmlFile(QStringLiteral("TS1.XML"));
    original::TBoring* kept = project->AddBoring(71);
    kept->SetXmlFile(QStringLiteral("BED0002.XML"));
    // Collected while the record is still in the project, since its paths cannot be asked from it
    // after RemoveSite.
    const QStringList goneEntries = {gone->GetXmlEntry(), gone->GetPdfEntry(), gone->GetTest(0)->GetXmlEntry()};
    // Records hold only names. The contents have to be added to the archive separately, under the
    // entries the records work out.
    for (const QString& entry : goneEntries + QStringList{kept->GetXmlEntry()})
        ASSERT_TRUE(document()->AddFileEntry(entry, source, false)) << entry.toStdString();
    const QString path = tempPath(QStringLiteral("p.gxr"));
    // Saved once before the removal, so that the deletion applies to entries already stored in a
    // project file.
    ASSERT_TRUE(document()->SaveToFile(path));

    project->RemoveSite(70);
    EXPECT_EQ(project->GetBoringCount(), 1);
    EXPECT_EQ(project->GetBoring(0), kept);
    // Goes through the whole archive, not only the four files added here: an entry must be marked
    // deleted exactly when it belonged to the removed record.
    for (const auto& entry : document()->GetArchive()->Entries()) {
        const bool shouldGo = goneEntries.contains(entry->name);
        EXPECT_EQ(entry->state == quarn::TZipFileIo::deleted, shouldGo) << entry->name.toStdString();
    }
    ASSERT_TRUE(document()->SaveToFile(path));
    const QStringList names = EntryNames(path);
    for (const QString& entry : goneEntries)
        EXPECT_FALSE(names.contains(entry)) << entry.toStdString();
    EXPECT_TRUE(names.contains(kept->GetXmlEntry()));
    project->RemoveSite(12345); // nothing of that id: nothing changes
    EXPECT_EQ(project->GetBoringCount(), 1);
}

TEST_F(OriginalTest, CopyIsDeepWithRecordsOwnedByTheCopy)
{
    original::TProject* project = originals()->AddProject(650);
    project->SetIndexFile(QStringLiteral("BORING.XML"));
    original::TBoring* boring = project->AddBoring(66);
    boring->SetResultTablePdf(QStringLiteral("R.PDF"));
    boring->AddTest(QStringLiteral("A1203"), QStringLiteral("t"))->SetSampleId(67);
    // The result table and index file are not part of the stored list, so their presence in the
    // copy shows that it is made from the records in memory. Owners are checked at both levels,
    // because pointers copied as they are would still lead into the source registry.
    TOriginalManager copy(document(), *originals());
    original::TProject* copied = copy.FindProject(650);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, project);
    EXPECT_EQ(copied->GetIndexFile(), QStringLiteral("BORING.XML"));
    ASSERT_EQ(copied->GetBoringCount(), 1);
    EXPECT_EQ(copied->GetBoring(0)->GetOwner(), copied);
    EXPECT_EQ(copied->GetBoring(0)->GetResultTablePdf(), QStringLiteral("R.PDF"));
    EXPECT_EQ(copied->GetBoring(0)->GetTest(0)->GetOwner(), copied->GetBoring(0));
    EXPECT_EQ(copied->GetBoring(0)->GetTest(0)->GetSampleId(), 67);
}

// The stored XML of a boring is written to a file on disk, and its location comes back through
// path. Entry names whose last part cannot serve as a file name are refused.
TEST_F(OriginalTest, ExtractionWritesIntoAPrivateFolderAndRefusesBadNames)
{
    const QString source = WriteFile(tempPath(QStringLiteral("log.xml")), "<ボーリング情報 />");
    original::TProject* project = originals()->FindProject(firstProjectId());
    original::TBoring* boring = project->AddBoring(80);
    boring->SetXmlFile(QStringLiteral("BED0001.XML"));
    ASSERT_TRUE(document()->AddFileEntry(boring->GetXmlEntry(), source, false));
    QString path;
    ASSERT_TRUE(originals()->ExtractBoringXml(80, path));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("BED0001.XML"));
    // The file must not lie directly in the common temporary folder, but in a folder of its own
    // that other users can neither list nor write to.
    EXPECT_NE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(QFile::permissions(QFileInfo(path).absolutePath()) & (QFile::ReadOther | QFile::WriteOther), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as bytes, so the Japanese text has to come through without a change of encoding.
    EXPECT_EQ(file.readAll(), QByteArray("<ボーリング情報 />"));
    file.close();

    // A link planted under the name is not followed: the file is made new.
    const QString target = WriteFile(tempPath(QStringLiteral("victim")), "keep");
    // QFile::link does not replace an existing file, so the extracted one has to go before the
    // link can take its name.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_TRUE(originals()->ExtractBoringXml(80, path));
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    // Had the extraction written through the link, the boring's XML would now stand in place of
    // "keep".
    EXPECT_EQ(victim.readAll(), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());

    // The last part would become the file name. "." and ".." are folders, "dir/" and the empty
    // string leave no name, and "a\.." has its ".." behind a backslash, which separates folders on
    // Windows.
    for (const QString& bad : {QStringLiteral("original/x/.."), QStringLiteral("a\\.."), QStringLiteral("dir/"),
                               QStringLiteral("."), QString()}) {
        EXPECT_FALSE(document()->ExtractEntryToTemp(bad, path)) << bad.toStdString();
        // On the first pass path still holds the result of the last extraction. A failure has to
        // empty it, or a caller could open the earlier file by mistake.
        EXPECT_TRUE(path.isEmpty());
    }
    // The same refusal, now reached through the registry: the stored name ".." becomes the last
    // part of the boring's entry.
    boring->SetXmlFile(QStringLiteral(".."));
    EXPECT_FALSE(originals()->ExtractBoringXml(80, path));
    EXPECT_FALSE(originals()->ExtractBoringPdf(80, path)); // no stored PDF
    EXPECT_FALSE(originals()->ExtractBoringXml(81, path)); // no record
}

TEST_F(OriginalTest, StoredTestFilesReadBack)
{
    const QString source = WriteFile(tempPath(QStringLiteral("ts.xml")),
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sheet><head><code>A1203</code>"
                                     "</head><sample>S-1</sample></sheet>");
    original::TProject* project = originals()->FindProject(firstProjectId());
    original::TSite* site = project->AddSite(90);
    original::TTest* test = site->AddTest(QStringLiteral("A1203"), QString());
    test->SetTestDataId(91);
    test->SetXmlFile(QStringLiteral("TS0001.XML"));
    // Stored under the entry the record itself works out, so the reads below, which are given only
    // ids or the record, arrive at the same file.
    ASSERT_TRUE(document()->AddFileEntry(test->GetXmlEntry(), source, false));

    quarn::TXmlData xml;
    EXPECT_TRUE(originals()->ReadTestXml(90, 91, xml));
    // The site matches but no test has data id 92, so the read fails.
    EXPECT_FALSE(originals()->ReadTestXml(90, 92, xml));
    QString text;
    // "code" lies inside head and "sample", asked for below, directly under the root, so elements
    // are found at either depth.
    EXPECT_TRUE(originals()->ReadTestElementText(test, QStringLiteral("code"), text));
    EXPECT_EQ(text, QStringLiteral("A1203"));
    // An absent element is not a failure. The call returns true and empties text, which still held
    // "A1203".
    EXPECT_TRUE(originals()->ReadTestElementText(test, QStringLiteral("absent"), text));
    EXPECT_EQ(text, QString());
    // The old content must be replaced, not added to. Results follow the order of the request, not
    // of the file, and an absent element leaves an empty string in its place, so texts lines up
    // with the requested names index by index.
    QStringList texts = {QStringLiteral("old")};
    EXPECT_TRUE(originals()->ReadTestList(
        test, {QStringLiteral("sample"), QStringLiteral("absent"), QStringLiteral("code")}, texts));
    EXPECT_EQ(texts, QStringList({"S-1", "", "A1203"}));
}

// Deletion starts in the registry of projects and sites and must reach the original records, the
// archive entries and the groups.
TEST_F(OriginalTest, DeletingSitesAndProjectsTakesTheirRecordsAndFiles)
{
    const QString source = WriteFile(tempPath(QStringLiteral("f.bin")), "delivered");
    bool readAgain = false;
    // The given file is stored along with the new record: f.bin becomes the project's index file
    // here and the XML file of each boring below.
    TProject* project = document()->FindOrAddProject(QStringLiteral("P"), source, readAgain);
    const int32_t projectId = project->GetId();
    TSite* first = document()->FindOrAddBoringSite(projectId, QStringLiteral("B-1"), source, QString(), readAgain);
    TSite* second = document()->FindOrAddBoringSite(projectId, QStringLiteral("B-2"), source, QString(), readAgain);
    // The ids are copied out now, because the later checks need them after the sites themselves
    // have been deleted.
    const int32_t firstId = first->GetId();
    const int32_t secondId = second->GetId();
    original::TProject* record = originals()->FindProject(projectId);
    const QString firstEntry = originals()->FindBoring(firstId)->GetXmlEntry();
    const QString indexEntry = record->GetIndexEntry();
    // Cutting the index entry at its last slash leaves the project's BORING folder, and the
    // boring's file lies in DATA below it.
    ASSERT_EQ(firstEntry, indexEntry.left(indexEntry.lastIndexOf(u'/')) + QStringLiteral("/DATA/f.bin"));
    // A deleted entry can still be found by name until the next save, so the checks ask for its
    // state. The value -1 stands for a name the archive does not hold.
    const auto stateOf = [this](const QString& name) {
        const quarn::TZipFileIo::TArchiveFile* entry = document()->GetArchive()->FindEntry(name);
        return entry ? entry->state : -1;
    };

    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    registry->DeleteSite(firstId);
    EXPECT_EQ(registry->FindSite(firstId), nullptr);
    EXPECT_EQ(originals()->FindBoring(firstId), nullptr);
    // Only the first site goes: the second keeps its record and its place in the project's list.
    EXPECT_NE(originals()->FindBoring(secondId), nullptr);
    EXPECT_EQ(stateOf(firstEntry), quarn::TZipFileIo::deleted);
    EXPECT_FALSE(project->GetSites().Contains(firstId));
    EXPECT_TRUE(project->GetSites().Contains(secondId));

    // The second site was not deleted by itself, so the project has to take it along, together
    // with the original records and the index file.
    registry->DeleteProject(projectId);
    EXPECT_EQ(registry->FindProject(projectId), nullptr);
    EXPECT_EQ(registry->FindSite(secondId), nullptr);
    EXPECT_EQ(originals()->FindProject(projectId), nullptr);
    EXPECT_EQ(stateOf(indexEntry), quarn::TZipFileIo::deleted);
    // Group membership is checked separately, since a site gone from the registry could otherwise
    // still be listed in the whole group.
    EXPECT_FALSE(document()->GetGroupManager()->GetWholeGroup()->ContainsSite(secondId));
    // Unknown and undefined ids change nothing.
    const int projects = registry->GetProjectCount();
    registry->DeleteProject(quarn::NoValueInt);
    registry->DeleteSite(987654);
    EXPECT_EQ(registry->GetProjectCount(), projects);
}
