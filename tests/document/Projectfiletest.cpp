// The project file: what a new document writes, saving over a file with its
// backup, unchanged delivered files, reading, and damaged files.

#include "Documenttestsupport.h"

#include "document/Groupmanager.h"
#include "document/Originalmanager.h"
#include "document/Project.h"
#include "document/Projectfile.h"
#include "document/Projectformat.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "document/Storedsizerefusals.h"
#include "platform/Inputlimits.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <thread>

using namespace doctest;

namespace {

// Saves, opens, backs up and damages project files in the test's own folder, then compares the
// disk and the document with what they were before. A damaged file starts as a good one:
// saveSmallProject writes it, entriesOf reads its entries and swaps or drops one, and writeZip
// stores the result, so that only that entry differs. Tests of failure first take a Snapshot of
// the document or the bytes of the folder and expect the same afterwards. fileBytes gives an empty
// array both for an empty file and for one it cannot open, so where existence matters it is
// checked separately.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of a folder, by name and content.
std::map<QString, QByteArray> folderContents(const QString& folder)
{
    // Hidden files are listed too, so that a leftover temporary file makes two states differ.
    // Subfolders are not entered. The map sorts by name, so the order of the listing plays no part
    // in a comparison.
    std::map<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        contents[name] = fileBytes(QDir(folder).filePath(name));
    return contents;
}

// Writes a zip with the given entries (name, content), in order.
bool writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    // Stops at the first entry that is refused, before anything is saved at the path.
    quarn::TZipFileIo zip;
    for (const auto& [name, content] : entries) {
        if (!zip.WriteEntry(name, content, false))
            return false;
    }
    return zip.Save(path, false);
}

// The entries of a saved project, with one replaced (null content removes).
std::vector<std::pair<QString, QByteArray>> entriesOf(const QString& path, const QString& replaced = QString(),
                                                      const QByteArray* content = nullptr)
{
    // A null content pointer drops the named entry, while a pointer to an empty array keeps the
    // entry with no bytes in it; the damage tests use both. Without a name the file is copied
    // whole, in its stored order.
    std::vector<std::pair<QString, QByteArray>> entries;
    for (const QString& name : EntryNames(path)) {
        if (name == replaced) {
            if (content)
                entries.emplace_back(name, *content);
            continue;
        }
        entries.emplace_back(name, EntryBytes(path, name));
    }
    return entries;
}

} // namespace

class ProjectFileTest : public DocumentTest {
protected:
    // A document with one project, a boring and a data set, saved.
    QString saveSmallProject(const QString& name)
    {
        // A new document already has one project, at index 0. The one added here is therefore at
        // index 1, which the tests count on after an open.
        TProjectSiteManager* registry = document()->GetProjectSiteManager();
        TProject* project = registry->AddProject();
        project->SetName(QStringLiteral("調査A"));
        TSite* site = registry->AddSite(project->GetId());
        site->SetName(QStringLiteral("B-1"));
        site->SetType(ecSiteType::boring);
        group::TGroup* set = document()->GetGroupManager()->AddGroup();
        set->SetName(QStringLiteral("set"));
        // The set refers to the site by its id, so the site has to be registered first.
        set->AddSite(site->GetId());
        const QString path = tempPath(name);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A failed save is marked, and the path is returned all the same.
        EXPECT_TRUE(document()->SaveToFile(path));
        return path;
    }
};

TEST_F(ProjectFileTest, NewDocumentWritesTheElevenEntriesInOrder)
{
    const QString path = tempPath(QStringLiteral("new.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // A successful save also makes its target the document's path; the tests of failing saves
    // check that the path then stays.
    EXPECT_EQ(document()->GetPath(), path);
    EXPECT_EQ(EntryNames(path), ProjectFileEntries());
    EXPECT_EQ(EntryMethods(path), std::vector<int>(11, 8)); // deflate

    const QByteArray options = EntryBytes(path, QStringLiteral("options.xml"));
    // Compared as bytes, so the byte order mark, the XML declaration, the line ends and the
    // indentation are all part of what is fixed here.
    EXPECT_TRUE(options.startsWith("\xEF\xBB\xBF<?xml version=\"1.1\" encoding=\"utf-8\"?>\r\n<root>\r\n"
                                   "  <compliant_standard>construction</compliant_standard>\r\n"))
        << options.left(120).toStdString();
    const QByteArray lists = EntryBytes(path, QStringLiteral("calc/_calc_list.xml"));
    // A list with nothing in it is still written, as an empty element.
    EXPECT_TRUE(lists.contains("<root>\r\n  <calcs />\r\n</root>")) << lists.toStdString();
    EXPECT_TRUE(EntryBytes(path, QStringLiteral("test_data/_test_data_list.xml")).contains("<test_datas />"));
    // The project entry carries the form of the file.
    EXPECT_TRUE(EntryBytes(path, QStringLiteral("project_site.xml"))
                    .contains(QByteArray("<project_site format=\"" + ProjectFormatText(ProjectFormatWritten).toLatin1() +
                                         "\">")));
    // The highest id is stored with the file. A document to which nothing was added has already
    // reached 2.
    EXPECT_TRUE(EntryBytes(path, QStringLiteral("id.xml")).contains("<max_id>2</max_id>"));
}

TEST_F(ProjectFileTest, SavedFileOpensIntoAFreshDocument)
{
    const QString path = saveSmallProject(QStringLiteral("small.gxr"));
    const QString before = Snapshot(document());
    // Empties the document first, so that whatever is found after the open must have come from the
    // file.
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(document()->GetPath(), path);
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    ASSERT_EQ(registry->GetProjectCount(), 2);
    EXPECT_EQ(registry->GetProject(1)->GetName(), QStringLiteral("調査A"));
    ASSERT_EQ(registry->GetSiteCount(), 1);
    EXPECT_EQ(registry->GetSite(0)->GetType(), ecSiteType::boring);
    group::TGroup* whole = document()->GetGroupManager()->GetWholeGroup();
    ASSERT_NE(whole, nullptr);
    // Compares pointers: the group gives back the registry's own site and not a second object with
    // the same data.
    EXPECT_EQ(whole->GetSite(0), registry->GetSite(0));
    EXPECT_NE(document()->GetOriginalManager()->FindProject(registry->GetProject(0)->GetId()), nullptr);
    // Every entry came back unchanged in the archive, ids included.
    for (const auto& entry : document()->GetArchive()->Entries())
        EXPECT_EQ(entry->state, quarn::TZipFileIo::kept);
    // Compares the second to the seventh line of the two snapshots, as section counts from zero;
    // the first line is left out.
    EXPECT_EQ(Snapshot(document()).section(u'\n', 1, 6), before.section(u'\n', 1, 6));
}

// Names the user typed come back from the file as typed: blanks at the ends,
// runs of blanks, tabs and each kind of line end.
TEST_F(ProjectFileTest, TypedNamesReadBackAsTypedAfterASaveAndAnOpen)
{
    // The three names share out the line ends: LF here, CRLF in the site's name and a lone CR in
    // the set's. An XML reader following the standard turns a literal CR or CRLF into LF, so the
    // names survive only if the writing and reading take care of that.
    const QString projectName = QStringLiteral("  a  b\n");
    const QString siteName = QStringLiteral("\tB-1 \r\n");
    const QString setName = QStringLiteral("set\r1\t\t2 ");
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    TProject* project = registry->AddProject();
    project->SetName(projectName);
    TSite* site = registry->AddSite(project->GetId());
    site->SetName(siteName);
    site->SetType(ecSiteType::boring);
    group::TGroup* set = document()->GetGroupManager()->AddGroup();
    set->SetName(setName);
    set->AddSite(site->GetId());
    const QString path = tempPath(QStringLiteral("typed.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));

    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    // Fetched again, as the pointer taken before the clear and the open may belong to a registry
    // that is gone.
    registry = document()->GetProjectSiteManager();
    ASSERT_EQ(registry->GetProjectCount(), 2);
    EXPECT_EQ(registry->GetProject(1)->GetName(), projectName);
    ASSERT_EQ(registry->GetSiteCount(), 1);
    EXPECT_EQ(registry->GetSite(0)->GetName(), siteName);
    QStringList setNames;
    // The groups include the whole group besides the added set, so the name is searched for and
    // not expected at a fixed index.
    for (int i = 0; i < document()->GetGroupManager()->GetGroupCount(); ++i)
        setNames << document()->GetGroupManager()->GetGroup(i)->GetName();
    EXPECT_TRUE(setNames.contains(setName)) << setNames.join(u'|').toStdString();
}

TEST_F(ProjectFileTest, AnOpenKeepsNoRegistryEntryButStoredFilesStayKept)
{
    // The content read from a settled file is kept for the take-ins, which
    // read every stored file again; the registries' entries are read once,
    // and a large project's would hold hundreds of MB beside its objects.
    const QString delivered = tempPath(QStringLiteral("BORING.XML"));
    {
        // The inner block closes the file, so that its content is written out before the document
        // takes it in.
        QFile file(delivered);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<?xml version=\"1.0\"?>\n<root>") + QByteArray(5000, 'x') + "</root>\n");
    }
    const QString entry = QStringLiteral("original/_1_/BORING/BORING.XML");
    ASSERT_TRUE(document()->AddFileEntry(entry, delivered, false));
    const QString path = saveSmallProject(QStringLiteral("kept.gxr"));
    // Older than the archive's settling time, as every file a user opens.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    // The open has read the registries' entries by now, so a count of zero shows that none of them
    // was kept.
    EXPECT_EQ(document()->GetArchive()->KeptContentBytes(), 0);
    QByteArray bytes;
    ASSERT_TRUE(document()->GetArchive()->ReadEntry(entry, bytes, true));
    EXPECT_EQ(bytes, fileBytes(delivered));
    // Counted from zero, so the total is exactly the size of the one entry just read.
    EXPECT_EQ(document()->GetArchive()->KeptContentBytes(), bytes.size());
}

TEST_F(ProjectFileTest, SavingOverAFileKeepsItAsBackup)
{
    // The backup the saves write is replaced by each save, without a word.
    const QString path = tempPath(QStringLiteral("project.gxr"));
    const QString backup = tempPath(QStringLiteral("project.bak"));
    messages().clear();
    ASSERT_TRUE(document()->SaveToFile(path));
    // The first save finds no file at the path, so there is nothing to back up.
    EXPECT_FALSE(QFile::exists(backup));
    const QByteArray first = fileBytes(path);
    // Each save gets another project name, so that the bytes tell which save a backup comes from.
    document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("renamed"));
    ASSERT_TRUE(document()->SaveToFile(path));
    EXPECT_EQ(fileBytes(backup), first);
    const QByteArray second = fileBytes(path);
    EXPECT_NE(second, first);
    document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("renamed again"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Only one generation is kept: after the third save the backup holds the second, and the first
    // is gone.
    EXPECT_EQ(fileBytes(backup), second);
    // The backup's name takes the place of the project's extension; it is not added after it.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
    // A numbered name would mean that the program had not recognised the backup as its own.
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("project(2).bak"))));
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join(u'|').toStdString();
}

TEST_F(ProjectFileTest, TheUsersOwnBakBesideTheProjectSurvivesEverySave)
{
    // A text file, a zip of the user's own and a folder at the backup name are
    // not the program's backups: each stays as it was, the backup takes the
    // next free name (and each later save replaces that one), and every save
    // that had to go elsewhere says so, naming both files.
    const struct {
        const char* what;
        bool folder;
        QByteArray content;
    } cases[] = {
        {"text", false, QByteArray("現場のメモ\nsite.bak は私のファイルです\n")},
        {"zip of other entries", false, QByteArray()},
        {"folder", true, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an emptied document in a folder of its own, so no backup of an
        // earlier case is in the way.
        document()->Clear();
        const QString folder = tempPath(QString::fromUtf8(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/site.gxr");
        const QString users = folder + QStringLiteral("/site.bak");
        const QString backup = folder + QStringLiteral("/site(2).bak");
        QByteArray content = c.content;
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(users + QStringLiteral("/inside")));
        } else if (content.isEmpty()) {
            // The table leaves this content empty because the bytes of a zip are known only once
            // it is written; they are read back for the later comparison.
            ASSERT_TRUE(writeZip(users, {{QStringLiteral("photo.jpg"), QByteArray("not a project")}}));
            content = fileBytes(users);
        } else {
            WriteFile(users, content);
        }
        // For the folder case the check looks at a subfolder, so that a folder removed and made
        // again empty would be noticed.
        const auto usersFileStays = [&] {
            if (c.folder)
                EXPECT_TRUE(QFileInfo(users + QStringLiteral("/inside")).isDir());
            else
                EXPECT_EQ(fileBytes(users), content);
        };
        const QString told =
            QStringLiteral("%1 はこのプログラムが作ったバックアップではないため、上書きせずに残しました。\n"
                           "前のファイルは %2 にバックアップしました")
                .arg(QDir::toNativeSeparators(users), QDir::toNativeSeparators(backup));

        messages().clear();
        ASSERT_TRUE(document()->SaveToFile(path));
        usersFileStays();
        // With no earlier project file there is nothing to back up, so the user's file is not in
        // the way yet and no message is due.
        EXPECT_FALSE(QFile::exists(backup));
        EXPECT_TRUE(messages().texts().isEmpty());
        const QByteArray first = fileBytes(path);

        document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("second"));
        ASSERT_TRUE(document()->SaveToFile(path));
        usersFileStays();
        EXPECT_EQ(fileBytes(backup), first);
        EXPECT_EQ(messages().messages(), QStringList{told});
        const QByteArray second = fileBytes(path);

        messages().clear();
        document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("third"));
        ASSERT_TRUE(document()->SaveToFile(path));
        usersFileStays();
        // The numbered backup is the program's own and is replaced: it now holds the second save,
        // and no file numbered 3 appears. The message still comes again, since the plain name is
        // still taken.
        EXPECT_EQ(fileBytes(backup), second);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/site(3).bak")));
        EXPECT_EQ(messages().messages(), QStringList{told});

        // The backup is the previous project, whole.
        document()->Clear();
        ASSERT_TRUE(document()->Open(backup));
        EXPECT_EQ(document()->GetProjectSiteManager()->GetProject(0)->GetName(), QStringLiteral("second"));
    }
}

TEST_F(ProjectFileTest, DeliveredFilesStayByteIdentical)
{
    PELORUM_REQUIRE_REALDATA(realData);
    const QString folder = realData + QStringLiteral("/GeoFUKUI_jiban-opendata-detail-sample");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << "GeoFUKUI_jiban-opendata-detail-sample is not there";
    std::map<QString, QString> stored; // entry -> source file
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Keeps the path below the source folder in the entry name, so that files of the same name
        // in different subfolders do not meet in one entry.
        const QString entry = QStringLiteral("original/_1_/") + QDir(folder).relativeFilePath(file);
        ASSERT_TRUE(document()->AddFileEntry(entry, file, false)) << entry.toStdString();
        stored[entry] = file;
    }
    // With no files the comparisons at the end would pass without having compared anything.
    ASSERT_FALSE(stored.empty());
    const QString path = tempPath(QStringLiteral("real.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // Saved again over itself, the kept entries are copied from the file.
    document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("again"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    for (const auto& [entry, file] : stored) {
        QByteArray bytes;
        ASSERT_TRUE(document()->GetArchive()->ReadEntry(entry, bytes, true)) << entry.toStdString();
        EXPECT_EQ(bytes, fileBytes(file)) << entry.toStdString();
    }
    // The name was set between the two saves, so finding it shows that the second save is the one
    // that was opened.
    EXPECT_EQ(document()->GetProjectSiteManager()->GetProject(0)->GetName(), QStringLiteral("again"));
}

TEST_F(ProjectFileTest, DeletedEntryIsGoneAfterTheNextSave)
{
    const QString source = WriteFile(tempPath(QStringLiteral("d.xml")), "<x />");
    ASSERT_TRUE(document()->AddFileEntry(QStringLiteral("original/_1_/BORING/DATA/D.XML"), source, false));
    // Without the overwrite flag a name already in the archive is refused.
    ASSERT_FALSE(document()->AddFileEntry(QStringLiteral("original/_1_/BORING/DATA/D.XML"), source, false));
    const QString path = tempPath(QStringLiteral("del.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    ASSERT_TRUE(EntryNames(path).contains(QStringLiteral("original/_1_/BORING/DATA/D.XML")));
    // Deleting changes the open document; the file on the disk follows with the next save. For a
    // name that is not stored the call returns false.
    EXPECT_TRUE(document()->DeleteEntry(QStringLiteral("original/_1_/BORING/DATA/D.XML")));
    EXPECT_FALSE(document()->DeleteEntry(QStringLiteral("original/_1_/BORING/DATA/NONE.XML")));
    ASSERT_TRUE(document()->SaveToFile(path));
    EXPECT_FALSE(EntryNames(path).contains(QStringLiteral("original/_1_/BORING/DATA/D.XML")));
    // The entry must also be gone from the archive in memory after the save, or a later save could
    // bring it back.
    for (const auto& entry : document()->GetArchive()->Entries())
        EXPECT_NE(entry->name, QStringLiteral("original/_1_/BORING/DATA/D.XML"));
}

TEST_F(ProjectFileTest, FileEntriesRefuseEmptyAndFolderNames)
{
    const QString source = WriteFile(tempPath(QStringLiteral("e.xml")), "e");
    // Overwriting is allowed in these three calls, so the refusals come from the empty name, the
    // closing slash and the missing source, and not from a name already taken.
    EXPECT_FALSE(document()->AddFileEntry(QString(), source, true));
    EXPECT_FALSE(document()->AddFileEntry(QStringLiteral("original/_1_/BORING/"), source, true));
    EXPECT_FALSE(document()->AddFileEntry(QStringLiteral("original/x.xml"), tempPath(QStringLiteral("none")), true));
    EXPECT_TRUE(document()->GetArchive()->Entries().empty());
    // Overwrite replaces the bytes; without it the stored bytes stay.
    ASSERT_TRUE(document()->AddFileEntry(QStringLiteral("original/x.xml"), source, false));
    WriteFile(source, "changed");
    EXPECT_FALSE(document()->AddFileEntry(QStringLiteral("original/x.xml"), source, false));
    QByteArray bytes;
    document()->GetArchive()->ReadEntry(QStringLiteral("original/x.xml"), bytes, true);
    // The source on the disk says "changed" by now, so the entry holds the content it had when it
    // was added.
    EXPECT_EQ(bytes, QByteArray("e"));
    EXPECT_TRUE(document()->AddFileEntry(QStringLiteral("original/x.xml"), source, true));
    document()->GetArchive()->ReadEntry(QStringLiteral("original/x.xml"), bytes, true);
    EXPECT_EQ(bytes, QByteArray("changed"));
}

// Outside a take-in a refusal is told at once; inside, the outermost
// gathering tells all of them once, each with its reason, and one ended
// without finishing (an exception) leaves nothing for the next.
TEST_F(ProjectFileTest, FilesRefusedForTheirSizeAreToldOnceByTheOutermostGathering)
{
    const QString huge = tempPath(QStringLiteral("HUGE.PDF"));
    {
        QFile file(huge);
        // Setting the length makes a file one byte over the limit without writing its content.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(quarn::limits::DeliveredPdfMaxBytes + 1));
    }
    const QString small = WriteFile(tempPath(QStringLiteral("S.XML")), QByteArray(100, 'x'));
    const QString tooLarge =
        QStringLiteral("ファイルが大きすぎるため読み込めません(%1)。読み込めるのは 64 MB までです").arg(huge);
    // The 100 byte file alone goes over this total of 50 bytes. The message shows the total as 1
    // MB, because less than a megabyte is rounded up.
    TDataManager::SetStoredFileBudget(50);
    // The total is stated, rounded up to whole megabytes.
    const QString overTotal = QStringLiteral("この取り込みで保存できる合計の大きさ 1 MB に達したため読み込めません(%1)")
                                  .arg(QDir::toNativeSeparators(small));
    // The budget is static and so outlives this test. A destructor puts it back even when a failed
    // assertion leaves the test early.
    struct Restore {
        ~Restore() { TDataManager::SetStoredFileBudget(quarn::limits::TakeInStoredMaxBytes); }
    } restore;
    // Refuses one file for its own size and one for the total, in that order. The flag is reset in
    // between, so that a value left by the first call cannot pass for the answer of the second.
    auto refuseBoth = [&] {
        bool tooLargeFlag = false;
        EXPECT_FALSE(document()->AddFileEntry(QStringLiteral("original/h.pdf"), huge, true, &tooLargeFlag));
        EXPECT_TRUE(tooLargeFlag);
        tooLargeFlag = false;
        EXPECT_FALSE(document()->AddFileEntry(QStringLiteral("original/s.xml"), small, true, &tooLargeFlag));
        EXPECT_TRUE(tooLargeFlag);
    };

    refuseBoth();
    // With no gathering each refusal is a message of its own; the gathered case below gives a
    // single message of four lines.
    EXPECT_EQ(messages().messages(), (QStringList{tooLarge, overTotal}));

    messages().clear();
    {
        TStoredSizeRefusals outer;
        {
            TStoredSizeRefusals inner;
            refuseBoth();
            // Finishing the inner gathering hands its two refusals on and shows nothing, because
            // the outer one still stands.
            inner.Finish();
            EXPECT_TRUE(messages().calls().empty()) << "the outer gathering tells them";
        }
        refuseBoth();
        outer.Finish();
    }
    // The same two files are refused twice, and the repeats are not merged: two lines from the
    // inner gathering come first, then two from the outer.
    const QStringList four{tooLarge, overTotal, tooLarge, overTotal};
    EXPECT_EQ(messages().messages(), QStringList{four.join(u'\n')});

    messages().clear();
    {
        TStoredSizeRefusals unfinished;
        refuseBoth();
    }
    {
        // If the refusals of the gathering that ended unfinished had been left behind, this one
        // would show them.
        TStoredSizeRefusals next;
        next.Finish();
    }
    EXPECT_TRUE(messages().calls().empty());
    // A refused file must leave no entry in the archive, not even an empty one.
    EXPECT_TRUE(document()->GetArchive()->Entries().empty());
}

TEST_F(ProjectFileTest, SaveWhoseSourceIsGoneLeavesTheFolderAsItWas)
{
    const QString delivered = WriteFile(tempPath(QStringLiteral("BED0001.XML")), "<ボーリング情報 />");
    ASSERT_TRUE(document()->AddFileEntry(QStringLiteral("original/_1_/BORING/DATA/BED0001.XML"), delivered, false));
    const QString path = saveSmallProject(QStringLiteral("keep.gxr"));
    // The second save makes a backup, so that the comparison of the folder covers that file as
    // well.
    ASSERT_TRUE(document()->SaveToFile(path)); // now with a backup
    // Opened again, the delivered file is only in the project file.
    ASSERT_TRUE(document()->Open(path));
    const auto before = folderContents(dir_.path());

    const QString moved = tempPath(QStringLiteral("moved.away"));
    // Takes away the file the delivered entry has to be copied from, so the save fails on its
    // source and not on its target.
    ASSERT_TRUE(QFile::rename(path, moved));
    const QString otherPath = tempPath(QStringLiteral("other.gxr"));
    EXPECT_FALSE(document()->SaveToFile(otherPath));
    EXPECT_FALSE(QFile::exists(otherPath));
    // The failed target must not become the document's path, or the next plain save would go
    // there.
    EXPECT_EQ(document()->GetPath(), path);
    ASSERT_TRUE(QFile::rename(moved, path));
    // With the project file back under its name, the folder must match byte for byte, which also
    // shows that no temporary file remained.
    EXPECT_EQ(folderContents(dir_.path()), before);

    // A target whose folder cannot be made (a file of that name is there).
    const QString blocker = WriteFile(tempPath(QStringLiteral("blocker")), "x");
    // A file stands where the folder would have to be, so this save fails on its target.
    EXPECT_FALSE(document()->SaveToFile(blocker + QStringLiteral("/p.gxr")));
    EXPECT_EQ(fileBytes(blocker), QByteArray("x"));
    EXPECT_EQ(document()->GetPath(), path);
}

TEST_F(ProjectFileTest, SaveIntoALockedFolderFails)
{
    const QString locked = tempPath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString path = locked + QStringLiteral("/p.gxr");
    ASSERT_TRUE(document()->SaveToFile(path));
    const QByteArray saved = fileBytes(path);
    // Takes the write right from the folder and not from the file: the project file itself could
    // still be written to, but no file can be created or renamed beside it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Some accounts, such as root, are not bound by these permissions, and the save would succeed.
    // The rights are given back before the skip, so that the temporary folder can be removed.
    if (QFileInfo(locked).isWritable()) {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("changed"));
    EXPECT_FALSE(document()->SaveToFile(path));
    // Given back before the checks for the same reason, so that the folder can be removed whatever
    // they find.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList({"p.gxr"}));
    EXPECT_EQ(fileBytes(path), saved);
}

TEST_F(ProjectFileTest, SaveOntoAFullDiskKeepsTheProjectAndItsBackup)
{
    // A delivered file that does not compress, so that the new project file
    // cannot fit into what is left of the disk.
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes in every run. 256 KiB of random bytes stay far above the
    // 64 KiB that a file may reach later.
    QRandomGenerator random(7);
    for (char& c : noise)
        c = char(random.bounded(256));
    const QString delivered = WriteFile(tempPath(QStringLiteral("BED0001.XML")), noise);
    ASSERT_TRUE(document()->AddFileEntry(QStringLiteral("original/_1_/BORING/DATA/BED0001.XML"), delivered, false));
    const QString path = tempPath(QStringLiteral("full.gxr"));
    const QString backup = tempPath(QStringLiteral("full.bak"));
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("second"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QByteArray saved = fileBytes(path);
    const QByteArray savedBackup = fileBytes(backup);
    // A missing backup would read as empty both before and after, and the later comparison would
    // prove nothing.
    ASSERT_FALSE(savedBackup.isEmpty());
    const QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);

    // Every write past the first 64 KiB of a file fails, as on a full disk.
    document()->GetProjectSiteManager()->GetProject(0)->SetName(QStringLiteral("third"));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default the signal sent when a file goes past the size limit ends the process. Ignored,
    // it lets the write fail with an error that the save can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. The limit applies to the whole process, so it is lifted
    // before an assertion can print something or leave the test.
    const bool written = document()->SaveToFile(path);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(path), saved);
    EXPECT_EQ(fileBytes(backup), savedBackup);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), files); // no temporary file left
    // The failed save keeps the path, which the next save uses again.
    EXPECT_EQ(document()->GetPath(), path);
    // Space again: the same document saves, and the file opens complete.
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_EQ(document()->GetProjectSiteManager()->GetProject(0)->GetName(), QStringLiteral("third"));
    QByteArray bytes;
    ASSERT_TRUE(
        document()->GetArchive()->ReadEntry(QStringLiteral("original/_1_/BORING/DATA/BED0001.XML"), bytes, true));
    // The noise was last stored by a save that followed a failed one, so this also shows that the
    // failure did not harm the archive's hold on its entries.
    EXPECT_EQ(bytes, noise);
}

TEST_F(ProjectFileTest, NotAZipRunsNoEndOfLoad)
{
    const QString path = WriteFile(tempPath(QStringLiteral("text.gxr")), "this is no zip file");
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(true);
    // Gives the manager test data, so that a rebuild at the end of the load would have something
    // to call and would show in the record.
    fresh->AddTestData(std::make_shared<FakeTestData>(3));
    calls().clear();
    EXPECT_FALSE(fresh->LoadFromFile(path));
    // Still waiting for its id: the registry never ended its loading.
    EXPECT_EQ(fresh->GetProjectSiteManager()->GetProject(0)->GetId(), -1);
    EXPECT_TRUE(calls().empty()); // no test-data rebuild
    EXPECT_EQ(fresh->GetPath(), QString());
    holder.Release();
}

TEST_F(ProjectFileTest, MissingOptionsFailsAfterEveryOtherReader)
{
    const QString good = saveSmallProject(QStringLiteral("good.gxr"));
    const QString path = tempPath(QStringLiteral("nooptions.gxr"));
    ASSERT_TRUE(writeZip(path, entriesOf(good, QStringLiteral("options.xml"))));
    // Installed before the new manager is made, so that it is built with the fakes, which record
    // their calls.
    InstallFakeRegistries();
    TDataManagerHolder holder;
    TDataManager* fresh = holder.Make(true);
    calls().clear();
    EXPECT_FALSE(fresh->LoadFromFile(path));
    // The load does not stop at the missing entry: the four other readers run in this order, and
    // only the result says that it failed. The manager is then partly filled, so a false result
    // does not mean an untouched one.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"organize.LoadFromArchive", "graph.Load", "strata.ReadXml", "calc.LoadAll"}));
    // The other readers read; the end of the load gave every object its id.
    ASSERT_EQ(fresh->GetProjectSiteManager()->GetProjectCount(), 2);
    EXPECT_EQ(fresh->GetProjectSiteManager()->GetProject(1)->GetName(), QStringLiteral("調査A"));
    EXPECT_EQ(fresh->GetGroupManager()->GetGroupCount(), 2);
    for (int i = 0; i < fresh->GetIdManager()->GetCount(); ++i)
        EXPECT_GT(fresh->GetIdManager()->GetEntryAt(i)->GetIdValue(), 0);
    EXPECT_EQ(fresh->GetPath(), QString());
    holder.Release();
}

TEST_F(ProjectFileTest, FailedOpenLeavesTheDocumentAndRunsThePostLoadPass)
{
    InstallFakeRegistries();
    // The document made by the fixture came before the fakes, so a new one is made that uses them.
    RenewDefaultDocument();
    auto* organize = dynamic_cast<FakeOrganize*>(document()->GetOrganizeRegistry());
    ASSERT_NE(organize, nullptr);
    // Two tests, so that the pass can be seen to reach both of them and in their order.
    organize->tests_ = {std::make_shared<FakeTest>("t1"), std::make_shared<FakeTest>("t2")};
    const QString good = saveSmallProject(QStringLiteral("good.gxr"));
    const QString noOptions = tempPath(QStringLiteral("noopt.gxr"));
    ASSERT_TRUE(writeZip(noOptions, entriesOf(good, QStringLiteral("options.xml"))));
    const QString notZip = WriteFile(tempPath(QStringLiteral("no.gxr")), "PK but not a zip");
    const QString missing = tempPath(QStringLiteral("missing.gxr"));
    const QString before = Snapshot(document());
    // Three ways to fail: a file that is no zip, a zip without one entry, and no file at all.
    for (const QString& path : {notZip, noOptions, missing}) {
        calls().clear();
        EXPECT_FALSE(document()->Open(path)) << path.toStdString();
        EXPECT_EQ(Snapshot(document()), before) << path.toStdString();
        // The current document and the current id manager are checked one by one, because both
        // must point back to the open document after the failure.
        EXPECT_EQ(GetCurrentDataManager(), document());
        EXPECT_EQ(GetCurrentIdManager(), document()->GetIdManager());
        // Guards the index below: with fewer than two calls the unsigned subtraction would wrap
        // round.
        ASSERT_GE(calls().size(), 2u);
        // Looks at the end of the record and not at all of it, because the readers that ran before
        // the failure may have left calls of their own.
        EXPECT_EQ(calls()[calls().size() - 2], "t1.OnProjectLoaded");
        EXPECT_EQ(calls().back(), "t2.OnProjectLoaded");
    }
}

TEST_F(ProjectFileTest, DamagedProjectFilesFailWithoutHarm)
{
    const QString good = saveSmallProject(QStringLiteral("base.gxr"));
    const QByteArray goodBytes = fileBytes(good);
    // Cleared after the good file is saved, so that the document differs from it and any part
    // taken over from a damaged copy would change the snapshot.
    document()->Clear();
    const QString before = Snapshot(document());
    const QByteArray empty;
    const QByteArray wrongTop = "<?xml version=\"1.0\"?><projects />";
    const QByteArray noProjectId = "<project_site><projects /><sites><site><id>3</id></site></sites></project_site>";
    const QByteArray noSiteList = "<project_site><projects><project><id>1</id></project></projects></project_site>";
    // Stops inside an open group, so this entry is not well-formed XML. The other replaced
    // contents, apart from the empty one, can be parsed and only lack or misname something.
    const QByteArray truncatedXml = "<root><groups><group><id>1</id>";
    const QByteArray groupWithoutSites = "<root><groups><group><id>1</id><name>x</name></group></groups></root>";
    const QByteArray badRecord = "<root><project><borings><boring /></borings></project></root>";
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> entries;
    };
    std::vector<Case> cases = {
        {"options.xml empty", entriesOf(good, QStringLiteral("options.xml"), &empty)},
        {"project_site.xml misnamed top", entriesOf(good, QStringLiteral("project_site.xml"), &wrongTop)},
        {"site without project_id", entriesOf(good, QStringLiteral("project_site.xml"), &noProjectId)},
        {"project without site list", entriesOf(good, QStringLiteral("project_site.xml"), &noSiteList)},
        {"groups.xml cut off", entriesOf(good, QStringLiteral("groups.xml"), &truncatedXml)},
        {"group without sites", entriesOf(good, QStringLiteral("groups.xml"), &groupWithoutSites)},
        {"record without id", entriesOf(good, QStringLiteral("original/file_list.xml"), &badRecord)},
        {"no id.xml", entriesOf(good, QStringLiteral("id.xml"))},
        {"no file list", entriesOf(good, QStringLiteral("original/file_list.xml"))},
        {"no strata", entriesOf(good, QStringLiteral("strata.xml"))},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tempPath(QStringLiteral("bad%1.gxr").arg(n++));
        ASSERT_TRUE(writeZip(path, c.entries));
        messages().clear();
        EXPECT_FALSE(document()->Open(path));
        EXPECT_EQ(Snapshot(document()), before);
    }
    // Truncated archives.
    for (const qsizetype size : {qsizetype(0), qsizetype(30), goodBytes.size() / 2, goodBytes.size() - 10}) {
        SCOPED_TRACE(size);
        // A zip has its directory and an end record of at least 22 bytes at its end, so even the
        // cut of 10 bytes breaks that record although the entries before it are whole.
        const QString path = WriteFile(tempPath(QStringLiteral("cut%1.gxr").arg(size)), goodBytes.left(size));
        EXPECT_FALSE(document()->Open(path));
        EXPECT_EQ(Snapshot(document()), before);
    }
    EXPECT_EQ(GetCurrentDataManager(), document());
}

// The project entry's form mark is read from its top element, beside
// attributes the reader does not know, which it passes over as the builds
// before the mark pass over the mark; a file without it is of the unmarked
// form until its opening has checked it.
TEST_F(ProjectFileTest, TheFormMarkOfTheProjectEntryIsReadAmongOtherAttributes)
{
    const QString good = saveSmallProject(QStringLiteral("base.gxr"));
    const QByteArray saved = EntryBytes(good, QStringLiteral("project_site.xml"));
    const QByteArray written = ProjectFormatText(ProjectFormatWritten).toLatin1();
    const QByteArray tag = QByteArray("<project_site format=\"" + written + "\">");
    // Replacing a tag that is not found changes nothing, and the cases would then all run on the
    // file as saved.
    ASSERT_TRUE(saved.contains(tag)) << saved.toStdString();
    struct Case {
        const char* name;
        QByteArray tag;
        TProjectFormat format;
    };
    const Case cases[] = {
        {"as saved", tag, ProjectFormatWritten},
        {"unmarked", "<project_site>", TProjectFormat::unmarked},
        {"among others", QByteArray("<project_site lang=\"ja\" format='" + written + "' note=\"x\">"),
         ProjectFormatWritten},
        {"an earlier form", "<project_site format=\"1\">", TProjectFormat::deliveredFractions},
        {"others alone", "<project_site lang=\"ja\">", TProjectFormat::unmarked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray entry = saved;
        entry.replace(tag, c.tag);
        const QString path = tempPath(QStringLiteral("marked.gxr"));
        ASSERT_TRUE(writeZip(path, entriesOf(good, QStringLiteral("project_site.xml"), &entry)));
        {
            TDataManagerHolder holder;
            TDataManager* fresh = holder.Make(true);
            ASSERT_TRUE(fresh->LoadFromFile(path));
            // The plain load reports the form the file states. Opening goes further: below, the
            // "1" and the unmarked files end up in the written form as well.
            EXPECT_EQ(fresh->GetStoredFormat(), c.format);
            ASSERT_EQ(fresh->GetProjectSiteManager()->GetSiteCount(), 1);
            EXPECT_EQ(fresh->GetProjectSiteManager()->GetSite(0)->GetName(), QStringLiteral("B-1"));
            holder.Release();
        }
        ASSERT_TRUE(document()->Open(path));
        EXPECT_EQ(document()->GetStoredFormat(), ProjectFormatWritten) << "checked on opening";
    }
}

TEST_F(ProjectFileTest, OddButReadableFilesOpen)
{
    const QString good = saveSmallProject(QStringLiteral("base.gxr"));
    // Entry names a hostile file may carry stay names; ids stored twice, or
    // negative, end up distinct and positive.
    auto entries = entriesOf(good);
    entries.emplace_back(QStringLiteral("../escape.xml"), "<x />");
    entries.emplace_back(QStringLiteral("/abs.xml"), "<x />");
    entries.emplace_back(QStringLiteral("original\\back.xml"), "<x />");
    const QString odd = tempPath(QStringLiteral("odd.gxr"));
    ASSERT_TRUE(writeZip(odd, entries));
    ASSERT_TRUE(document()->Open(odd));
    QString extracted;
    // Only the last part of the entry name is used for the extracted file, so the dots in front of
    // it do not lead out of the folder.
    ASSERT_TRUE(document()->ExtractEntryToTemp(QStringLiteral("../escape.xml"), extracted));
    EXPECT_EQ(QFileInfo(extracted).fileName(), QStringLiteral("escape.xml"));
    // A file of this name may already lie in the temporary folder for other reasons, so only one
    // newer than the project file counts.
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/escape.xml")) &&
                 QFileInfo(QDir::tempPath() + QStringLiteral("/escape.xml")).lastModified() >
                     QFileInfo(odd).lastModified());
    const QString resaved = tempPath(QStringLiteral("resaved.gxr"));
    ASSERT_TRUE(document()->SaveToFile(resaved));
    // The odd name is kept as it is inside the zip; the next check shows that it produced no file
    // outside it.
    EXPECT_TRUE(EntryNames(resaved).contains(QStringLiteral("../escape.xml")));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("../escape.xml"))));

    // Three sites with the ids 3, 3 and -5, while the project lists only a reference to 3. One
    // site can keep its id and the other two need new ones.
    const QByteArray twice = "<project_site><projects><project><id>1</id><site><ref_id>3</ref_id></site></project>"
                             "</projects><sites><site><id>3</id><name>a</name><project_id>1</project_id></site>"
                             "<site><id>3</id><name>b</name><project_id>1</project_id></site>"
                             "<site><id>-5</id><name>c</name><project_id>1</project_id></site></sites></project_site>";
    const QString dup = tempPath(QStringLiteral("dup.gxr"));
    ASSERT_TRUE(writeZip(dup, entriesOf(good, QStringLiteral("project_site.xml"), &twice)));
    document()->Clear();
    ASSERT_TRUE(document()->Open(dup));
    TProjectSiteManager* registry = document()->GetProjectSiteManager();
    ASSERT_EQ(registry->GetSiteCount(), 3);
    std::set<int32_t> ids;
    for (int i = 0; i < registry->GetSiteCount(); ++i) {
        EXPECT_GT(registry->GetSite(i)->GetId(), 0);
        ids.insert(registry->GetSite(i)->GetId());
    }
    // A set holds equal values once, so three members for three sites prove that the ids are
    // distinct.
    EXPECT_EQ(ids.size(), 3u);
    // The two sites that waited for their ids are listed by their project
    // under those ids.
    const TReferenceIds& listed = registry->GetProject(0)->GetSites();
    // The file gave the project one reference, yet three are listed now: the two other sites
    // joined through their project_id.
    ASSERT_EQ(listed.GetCount(), 3);
    std::set<int32_t> listedIds;
    for (int i = 0; i < listed.GetCount(); ++i)
        listedIds.insert(listed.GetIdAt(i));
    EXPECT_EQ(listedIds, ids);
}
