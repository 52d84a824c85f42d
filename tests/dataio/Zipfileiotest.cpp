/*
 * Saves, opens, edits and extracts project archives through TZipFileIo in a temporary folder and
 * compares the result with independently known bytes. The usual path is to build a sample in
 * memory, save it, open the file with a second object, and check both the object's entry list and
 * the file on disk. Expected content is regenerated from fixed seeds rather than stored. Failure
 * cases damage, replace, remove or outgrow the file, then check that the old file, its ".bak" and
 * the pending edits are still there. The last tests check the free functions that map, join and
 * split archive paths.
 */
#include "dataio/Zipfileio.h"

#include "Zipcheck.h"
#include "common/Usersfiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>

#include <zlib.h>

using pelorum::test::checkZipFile;
using pelorum::test::filesStartingWith;
using pelorum::test::readFileBytes;
using pelorum::test::writeFileBytes;
using quarn::TZipFileIo;

namespace {

// The same size and seed give the same bytes in each call, so a test can call this again for its
// expected value instead of keeping the first array. Uniform noise hardly deflates, and the
// disk-limit test depends on that to exceed its limit.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    // The array starts without defined content, which is fine only because the loop below writes
    // every index.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// With noCache left at true the read does not make the entry hold its content, so a later read has
// to find it again. Tests pass false when they want the content held. A failed read is recorded
// under the entry's name, and the test goes on with whatever is in out.
QByteArray read(TZipFileIo& zip, const QString& name, bool noCache = true)
{
    QByteArray out;
    EXPECT_TRUE(zip.ReadEntry(name, out, noCache)) << name.toStdString();
    return out;
}

// Keeps the order of the entry list, so comparing with this checks order as well as names. A
// deleted entry is still listed here until the next save.
QStringList namesOf(const TZipFileIo& zip)
{
    QStringList names;
    for (const auto& entry : zip.Entries())
        names << entry->name;
    return names;
}

// A name that is not listed gives -1, so a test can compare states without first checking that the
// entry exists.
int stateOf(const TZipFileIo& zip, const QString& name)
{
    const auto* entry = zip.FindEntry(name);
    return entry ? entry->state : -1;
}

// A project as the document writes one: XML entries in folders, names that
// differ only in case, Japanese names, binary originals and an empty entry.
struct Sample {
    // Both lists are parallel: names[i] belongs to contents[i]. They index with different integer
    // types, hence the size_t casts in the tests.
    QStringList names;
    std::vector<QByteArray> contents;
};

// Builds equal content at each call, so tests call it again to get expected values. Some tests use
// fixed positions: 0 is options.xml and 3 is the Japanese name, so a new entry belongs at the end
// unless those tests are adapted.
Sample sampleProject()
{
    Sample s;
    // Appends to both lists in one step, which keeps them the same length.
    auto add = [&](const QString& name, const QByteArray& content) {
        s.names << name;
        s.contents.push_back(content);
    };
    add(QStringLiteral("options.xml"), "<?xml version=\"1.0\"?>\r\n<options />\r\n");
    add(QStringLiteral("Options.xml"), "<other />");
    add(QStringLiteral("original/file_list.xml"), "<files />");
    add(QStringLiteral("original/ボーリング柱状図.XML"), QStringLiteral("<ボーリング情報 />").toUtf8());
    // 200000 bytes of noise stay large after deflating. This entry is the one that overruns the 64
    // kB limit in the disk test and the one whose stored data gets damaged, so it must stay large
    // and incompressible.
    add(QStringLiteral("original/LOG/B1.PDF"), randomBytes(200000, 7));
    // The opposite case to the noise above: 300000 equal bytes, which shrink to very little when
    // deflated.
    add(QStringLiteral("calc/_calc_list.xml"), QByteArray(300000, 'x'));
    add(QStringLiteral("empty.xml"), QByteArray());
    return s;
}

// Passes false for overwriting, so the archive must not list any of these names yet. ASSERT_TRUE
// returns from this helper only; the calling test continues after a failure and its own checks
// must catch the rest.
void writeSample(TZipFileIo& zip, const Sample& s)
{
    for (qsizetype i = 0; i < s.names.size(); ++i)
        ASSERT_TRUE(zip.WriteEntry(s.names[i], s.contents[size_t(i)], false));
}

// GoogleTest makes a new fixture for each test, so each one gets its own folder, removed with its
// content when the fixture ends. Names such as "p.gxr" can therefore be reused between tests.
class ZipFileIo : public ::testing::Test {
protected:
    // Only builds the name and creates nothing. path("sub/second.gxr") is valid although no folder
    // "sub" exists yet.
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ZipFileIo, SavedArchiveReadsBackWithNamesContentsAndOrder)
{
    const Sample s = sampleProject();
    TZipFileIo zip;
    // An archive that was never opened from a file starts in mode 1.
    EXPECT_EQ(zip.OpenMode(), 1);
    writeSample(zip, s);
    for (const QString& name : s.names)
        EXPECT_EQ(stateOf(zip, name), TZipFileIo::added);
    ASSERT_TRUE(zip.Save(path("project.gxr"), true));
    EXPECT_EQ(zip.FileName(), path("project.gxr"));
    // There was no earlier file under this name, so even a save that asks for a backup has nothing
    // to turn into one.
    EXPECT_FALSE(QFile::exists(path("project.bak")));
    // The save leaves the file closed and the entries change from added to kept: their content is
    // now the one in the file.
    EXPECT_FALSE(zip.IsArchiveOpen());
    for (const QString& name : s.names)
        EXPECT_EQ(stateOf(zip, name), TZipFileIo::kept);

    TZipFileIo loaded;
    ASSERT_TRUE(loaded.Open(path("project.gxr"), 0));
    EXPECT_EQ(namesOf(loaded), s.names);
    // Closing without a reset keeps the list and the file name. In mode 0 the reads below still
    // succeed because the content is fetched from the file again.
    loaded.Close(false);
    for (qsizetype i = 0; i < s.names.size(); ++i)
        EXPECT_EQ(read(loaded, s.names[i]), s.contents[size_t(i)]) << s.names[i].toStdString();

    // Read independently of libzip: every entry deflated, non-ASCII names
    // flagged as UTF-8, sizes and CRCs right, in list order.
    const auto check = checkZipFile(path("project.gxr"));
    ASSERT_TRUE(check.ok) << check.error.toStdString();
    // Has to be an ASSERT: the loop and the fixed index 3 below would read past the vector if
    // entries were missing.
    ASSERT_EQ(check.entries.size(), size_t(s.names.size()));
    for (size_t i = 0; i < check.entries.size(); ++i) {
        EXPECT_EQ(check.entries[i].name, s.names[qsizetype(i)]);
        EXPECT_EQ(check.entries[i].content, s.contents[i]);
        // 8 is the deflate method of the zip format. The check covers the empty entry too, so that
        // one is also written as deflated and not as stored.
        EXPECT_EQ(check.entries[i].method, 8);
    }
    // Position 3 of the sample is the entry with the Japanese name.
    EXPECT_TRUE(check.entries[3].utf8Flag);
}

// Lets programs that share no code with the archive class judge the file. Either tool is enough,
// and the test is skipped only when both are absent.
TEST_F(ZipFileIo, OtherZipToolsAcceptTheArchive)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("project.gxr"), true));
    bool ranOne = false;
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (!unzip.isEmpty()) {
        ranOne = true;
        EXPECT_EQ(QProcess::execute(unzip, {QStringLiteral("-tqq"), path("project.gxr")}), 0);
    }
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!python.isEmpty()) {
        ranOne = true;
        // testzip() returns the name of the first bad entry or None, which the script turns into
        // exit code 1 or 0. The archive path arrives as argv[1], so it needs no quoting inside the
        // script.
        const QString script = QStringLiteral("import sys, zipfile\n"
                                              "z = zipfile.ZipFile(sys.argv[1])\n"
                                              "sys.exit(1 if z.testzip() is not None else 0)\n");
        EXPECT_EQ(QProcess::execute(python, {QStringLiteral("-c"), script, path("project.gxr")}), 0);
    }
    if (!ranOne)
        GTEST_SKIP() << "neither unzip nor python3 is installed";
}

TEST_F(ZipFileIo, LaterSavesKeepThePreviousVersionAsBak)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("project.gxr"), true));
    // The bytes must be taken before the second save, since that is when this version moves to
    // "project.bak".
    const QByteArray first = readFileBytes(path("project.gxr"));

    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("<changed />"), true));
    EXPECT_EQ(stateOf(zip, QStringLiteral("options.xml")), TZipFileIo::changed);
    ASSERT_TRUE(zip.DeleteEntry(QStringLiteral("original/LOG/B1.PDF")));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("groups.xml"), QByteArray("<groups />"), false));
    ASSERT_TRUE(zip.Save(path("project.gxr"), true));
    EXPECT_EQ(readFileBytes(path("project.bak")), first);
    EXPECT_FALSE(zip.Contains(QStringLiteral("original/LOG/B1.PDF")));

    TZipFileIo second;
    ASSERT_TRUE(second.Open(path("project.gxr"), 0));
    // A changed entry keeps its place, a deleted one leaves no gap and a new one goes to the end:
    // options.xml is still first, B1.PDF is gone and groups.xml is last.
    EXPECT_EQ(namesOf(second),
              QStringList({QStringLiteral("options.xml"), QStringLiteral("Options.xml"),
                           QStringLiteral("original/file_list.xml"), QStringLiteral("original/ボーリング柱状図.XML"),
                           QStringLiteral("calc/_calc_list.xml"), QStringLiteral("empty.xml"),
                           QStringLiteral("groups.xml")}));
    EXPECT_EQ(read(second, QStringLiteral("options.xml")), "<changed />");
    EXPECT_EQ(read(second, QStringLiteral("calc/_calc_list.xml")), QByteArray(300000, 'x'));
    const QByteArray secondBytes = readFileBytes(path("project.gxr"));

    // A third save replaces the ".bak" by the second version.
    ASSERT_TRUE(second.WriteEntry(QStringLiteral("strata.xml"), QByteArray("<strata />"), false));
    ASSERT_TRUE(second.Save(path("project.gxr"), true));
    EXPECT_EQ(readFileBytes(path("project.bak")), secondBytes);
    // "QU~" starts the names of the temporary files a save writes beside its target. None may
    // remain once the save has succeeded.
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty());
}

TEST_F(ZipFileIo, SaveAsCopiesUnchangedEntriesFromThePreviousFile)
{
    const Sample s = sampleProject();
    {
        TZipFileIo zip;
        writeSample(zip, s);
        ASSERT_TRUE(zip.Save(path("first.gxr"), true));
    }
    const QByteArray firstBytes = readFileBytes(path("first.gxr"));
    TZipFileIo zip;
    ASSERT_TRUE(zip.Open(path("first.gxr"), 0));
    // With the file closed and nothing held, the save below must go back to first.gxr for the six
    // entries that were not edited.
    zip.Close(false);
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("<new />"), true));
    // The test never creates "sub", so the save has to make the missing folder itself.
    ASSERT_TRUE(zip.Save(path("sub/second.gxr"), true));
    EXPECT_EQ(zip.FileName(), path("sub/second.gxr"));
    EXPECT_EQ(readFileBytes(path("first.gxr")), firstBytes);

    const auto check = checkZipFile(path("sub/second.gxr"));
    ASSERT_TRUE(check.ok) << check.error.toStdString();
    ASSERT_EQ(check.entries.size(), size_t(s.names.size()));
    EXPECT_EQ(check.entries[0].content, "<new />");
    // Starts at 1 because entry 0 is the edited options.xml, checked just above. The others must
    // match the sample, although this object never read them.
    for (size_t i = 1; i < check.entries.size(); ++i) {
        EXPECT_EQ(check.entries[i].content, s.contents[i]);
        EXPECT_EQ(check.entries[i].method, 8);
    }
}

// Follows one entry through deletion, revival and a save. Deleting only marks it, so the name
// stays taken until a save writes the file without it.
TEST_F(ZipFileIo, DeletedEntryStaysListedUntilTheNextSave)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    ASSERT_TRUE(zip.DeleteEntry(QStringLiteral("options.xml")));
    EXPECT_FALSE(zip.DeleteEntry(QStringLiteral("missing.xml")));
    EXPECT_TRUE(zip.Contains(QStringLiteral("options.xml")));
    EXPECT_EQ(stateOf(zip, QStringLiteral("options.xml")), TZipFileIo::deleted);
    // Without permission to overwrite, even an entry marked as deleted blocks its name.
    EXPECT_FALSE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("x"), false));

    // The file still holds the old content; with openMode 0 it is served.
    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
    opened.Close(false);
    ASSERT_TRUE(opened.DeleteEntry(QStringLiteral("options.xml")));
    // The deletion is only a mark in memory, so the read still finds the content in the unchanged
    // file.
    EXPECT_EQ(read(opened, QStringLiteral("options.xml")), sampleProject().contents[0]);

    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("back"), true));
    // Writing over a deleted entry gives changed and not added, because the saved file still
    // contains an entry of this name.
    EXPECT_EQ(stateOf(zip, QStringLiteral("options.xml")), TZipFileIo::changed);
    EXPECT_EQ(read(zip, QStringLiteral("options.xml")), "back");

    // After the save the name is gone and can be written afresh.
    ASSERT_TRUE(zip.DeleteEntry(QStringLiteral("options.xml")));
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    EXPECT_FALSE(zip.Contains(QStringLiteral("options.xml")));
    EXPECT_FALSE(zip.DeleteEntry(QStringLiteral("options.xml")));
    EXPECT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("new"), false));
    // Here the state is added: the save in between removed the name from both the list and the
    // file, so nothing older is being replaced.
    EXPECT_EQ(stateOf(zip, QStringLiteral("options.xml")), TZipFileIo::added);
    EXPECT_EQ(read(zip, QStringLiteral("options.xml")), "new");
}

TEST_F(ZipFileIo, CachedReadsServeLaterReadsAndSavesFromMemory)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
    opened.Close(false);
    // The two reads differ only in the last argument. Options.xml is read with false and gets
    // held, options.xml with true and does not. Their names also differ only in case, so a mix-up
    // would show.
    EXPECT_EQ(read(opened, QStringLiteral("Options.xml"), false), "<other />");
    EXPECT_EQ(read(opened, QStringLiteral("options.xml"), true), sampleProject().contents[0]);
    // Holding content in memory does not count as an edit: the state stays kept.
    EXPECT_EQ(stateOf(opened, QStringLiteral("Options.xml")), TZipFileIo::kept);
    EXPECT_EQ(opened.FindEntry(QStringLiteral("Options.xml"))->data, "<other />");
    EXPECT_TRUE(opened.FindEntry(QStringLiteral("options.xml"))->data.isEmpty());

    // With the file gone, only held content can answer. The held Options.xml still reads, while
    // the other entry fails although it is still listed.
    ASSERT_TRUE(QFile::remove(path("p.gxr")));
    EXPECT_EQ(read(opened, QStringLiteral("Options.xml")), "<other />");
    QByteArray out;
    EXPECT_FALSE(opened.ReadEntry(QStringLiteral("options.xml"), out, true));
}

// An archive held open between reads keeps the directory it read at open: a
// file replaced, rewritten or removed since must never be read through it.
TEST_F(ZipFileIo, AHeldArchiveNoticesAFileChangedOrReplacedOnDisk)
{
    // Writes through its own TZipFileIo, so the object under test is told nothing and must notice
    // the change from the file itself. The versions differ in entry sizes, so an old directory
    // would not fit the new bytes.
    auto saveVersion = [&](const char* name, const QByteArray& a, const QByteArray& b) {
        TZipFileIo zip;
        EXPECT_TRUE(zip.WriteEntry(QStringLiteral("a.xml"), a, false));
        EXPECT_TRUE(zip.WriteEntry(QStringLiteral("b.xml"), b, false));
        EXPECT_TRUE(zip.Save(path(name), false));
    };
    saveVersion("p.gxr", "<first />", randomBytes(50000, 1));
    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
    opened.HoldArchiveOpen(true);
    EXPECT_EQ(read(opened, QStringLiteral("a.xml")), "<first />");
    EXPECT_TRUE(opened.IsArchiveOpen());

    // Replaced by another file under the same name (as a save does).
    saveVersion("other.gxr", "<second, longer />", randomBytes(40000, 2));
    // rename() puts the new file in place of the old one in a single step, while QFile::rename
    // refuses an existing target. A handle opened earlier would still refer to the old file.
    ASSERT_EQ(::rename(QFile::encodeName(path("other.gxr")).constData(), QFile::encodeName(path("p.gxr")).constData()),
              0);
    EXPECT_EQ(read(opened, QStringLiteral("a.xml")), "<second, longer />");
    EXPECT_EQ(read(opened, QStringLiteral("b.xml")), randomBytes(40000, 2));

    // Rewritten in place: the same file, other bytes.
    saveVersion("third.gxr", "<third />", randomBytes(60000, 3));
    const QByteArray third = readFileBytes(path("third.gxr"));
    {
        // Truncating and writing keeps the same file and changes only its bytes, unlike the rename
        // above. The enclosing block closes the file, so all bytes are written out before the next
        // read.
        QFile file(path("p.gxr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(third), third.size());
    }
    EXPECT_EQ(read(opened, QStringLiteral("b.xml")), randomBytes(60000, 3));
    EXPECT_EQ(read(opened, QStringLiteral("a.xml")), "<third />");

    // Removed: nothing is served from the directory read before.
    ASSERT_TRUE(QFile::remove(path("p.gxr")));
    QByteArray out;
    EXPECT_FALSE(opened.ReadEntry(QStringLiteral("a.xml"), out, true));
    EXPECT_TRUE(out.isEmpty());

    // Without a change the one open file serves every read.
    saveVersion("p.gxr", "<fourth />", randomBytes(100, 4));
    ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
    opened.HoldArchiveOpen(true);
    // The archive must still be open after each read, which shows that the check for changes does
    // not close and reopen a file that stayed the same.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read(opened, QStringLiteral("a.xml")), "<fourth />");
        EXPECT_TRUE(opened.IsArchiveOpen());
    }
    opened.Close(false);
    EXPECT_FALSE(opened.IsArchiveOpen());
}

// In mode 1 the file serves one read and is then closed. After that only content held in memory is
// available, in contrast to mode 0, where the file is fetched again.
TEST_F(ZipFileIo, InitialModeServesTheFileOnlyWhileItIsOpen)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));

    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("p.gxr"), 1));
    EXPECT_TRUE(opened.IsArchiveOpen());
    // Passing false holds the content, and this alone lets the same entry be read once more
    // further down.
    EXPECT_EQ(read(opened, QStringLiteral("options.xml"), false), sampleProject().contents[0]);
    EXPECT_FALSE(opened.IsArchiveOpen());
    QByteArray out;
    // Options.xml is in the file but was never held, and the first read has already closed the
    // archive, so this read fails.
    EXPECT_FALSE(opened.ReadEntry(QStringLiteral("Options.xml"), out, true));
    // What was kept can still be served.
    EXPECT_EQ(read(opened, QStringLiteral("options.xml")), sampleProject().contents[0]);
    // Entries written in memory are always served, an empty one included.
    ASSERT_TRUE(opened.WriteEntry(QStringLiteral("new.xml"), QByteArray(), false));
    // The return value has to tell an empty entry from a missing one: out is empty both here and
    // for unknown.xml below, but only this read returns true.
    EXPECT_TRUE(opened.ReadEntry(QStringLiteral("new.xml"), out, true));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(opened.ReadEntry(QStringLiteral("unknown.xml"), out, true));
}

// Checks independence both ways, for the copy constructor and for assignment: edits to the copy
// must not reach the original, and edits after the assignment must not reach the copy.
TEST_F(ZipFileIo, CopiesHaveTheirOwnEntries)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    TZipFileIo copy(zip);
    EXPECT_EQ(copy.FileName(), zip.FileName());
    ASSERT_TRUE(copy.WriteEntry(QStringLiteral("options.xml"), QByteArray("copy"), true));
    ASSERT_TRUE(copy.WriteEntry(QStringLiteral("more.xml"), QByteArray("more"), false));
    EXPECT_EQ(stateOf(zip, QStringLiteral("options.xml")), TZipFileIo::kept);
    EXPECT_FALSE(zip.Contains(QStringLiteral("more.xml")));
    zip = copy;
    EXPECT_EQ(read(zip, QStringLiteral("options.xml")), "copy");
    EXPECT_EQ(namesOf(zip), namesOf(copy));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("again"), true));
    EXPECT_EQ(read(copy, QStringLiteral("options.xml")), "copy");
}

TEST_F(ZipFileIo, ResetAndCloseWithResetForgetEverything)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    ASSERT_TRUE(zip.Open(path("p.gxr"), 0));
    EXPECT_EQ(zip.OpenMode(), 0);
    // Closing with true also resets: the name and the list are emptied and the mode goes back to
    // the 1 of a new object.
    EXPECT_TRUE(zip.Close(true));
    EXPECT_TRUE(zip.FileName().isEmpty());
    EXPECT_EQ(zip.OpenMode(), 1);
    EXPECT_TRUE(zip.Entries().empty());
}

TEST_F(ZipFileIo, ReopenWithModeZeroKeepsHeldEntriesWithoutDoubles)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    // This edit is not saved before the file is opened again. The new listing must merge with it
    // by name: seven names as before, with the edited content winning over the one in the file.
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("edited"), true));
    ASSERT_TRUE(zip.Open(path("p.gxr"), 0));
    EXPECT_EQ(namesOf(zip), sampleProject().names);
    EXPECT_EQ(read(zip, QStringLiteral("options.xml")), "edited");
}

TEST_F(ZipFileIo, SecondEntryOfOneNameIsNotListed)
{
    // Other zip writers allow two entries of one name; only the first can be
    // reached by name, and listing both would make every save fail.
    TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("a.xml"), QByteArray("first"), false));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("b.xml"), QByteArray("second"), false));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("c.xml"), QByteArray("third"), false));
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    QByteArray bytes = readFileBytes(path("p.gxr"));
    // Shows that the replacement below touches only the two headers and no entry content.
    ASSERT_EQ(bytes.count("b.xml"), 2); // local and central header
    // Both names have five bytes, so offsets and lengths stay right, and the CRC covers the
    // content but not the name. The result is a well-formed archive that lists a.xml twice.
    bytes.replace("b.xml", "a.xml");
    ASSERT_TRUE(writeFileBytes(path("dup.gxr"), bytes));

    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("dup.gxr"), 0));
    // The second a.xml is dropped at opening and the order of the rest is kept. The save further
    // down then has only a.xml, c.xml and d.xml to write.
    EXPECT_EQ(namesOf(opened), QStringList({QStringLiteral("a.xml"), QStringLiteral("c.xml")}));
    EXPECT_EQ(read(opened, QStringLiteral("a.xml")), "first");
    ASSERT_TRUE(opened.WriteEntry(QStringLiteral("d.xml"), QByteArray("fourth"), false));
    EXPECT_TRUE(opened.Save(path("dup.gxr"), true));
}

// Deleting the only entry and saving must still leave a zip file, one with an end record and no
// entries, which opens as an empty list rather than failing.
TEST_F(ZipFileIo, EntryWithAnEmptyListIsAValidEmptyArchive)
{
    TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("a.xml"), QByteArray("a"), false));
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    ASSERT_TRUE(zip.DeleteEntry(QStringLiteral("a.xml")));
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    EXPECT_TRUE(zip.Entries().empty());
    const auto check = checkZipFile(path("p.gxr"));
    ASSERT_TRUE(check.ok) << check.error.toStdString();
    EXPECT_TRUE(check.entries.empty());
    TZipFileIo reopened;
    EXPECT_TRUE(reopened.Open(path("p.gxr"), 0));
    EXPECT_TRUE(reopened.Entries().empty());
}

TEST_F(ZipFileIo, WriteEntryFromDevicesAndFiles)
{
    TZipFileIo zip;
    QByteArray bytes("device content");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(5); // the whole content counts, not the rest
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("d.bin"), buffer, false));
    EXPECT_EQ(read(zip, QStringLiteral("d.bin")), bytes);

    ASSERT_TRUE(writeFileBytes(path("delivered.XML"), "delivered"));
    ASSERT_TRUE(zip.WriteEntryFile(QStringLiteral("original/delivered.XML"), path("delivered.XML"), false));
    EXPECT_EQ(read(zip, QStringLiteral("original/delivered.XML")), "delivered");
    // The name is already in use and overwriting is not allowed, so this is refused although the
    // source file is readable.
    EXPECT_FALSE(zip.WriteEntryFile(QStringLiteral("original/delivered.XML"), path("delivered.XML"), false));
    EXPECT_FALSE(zip.WriteEntryFile(QStringLiteral("x"), path("missing.XML"), false));
    // A write that fails because its source is missing must not leave an entry behind.
    EXPECT_FALSE(zip.Contains(QStringLiteral("x")));

    // A name holding U+0000 would be cut short in the file: refused. The
    // empty name is odd but storable, and comes back as it went.
    EXPECT_FALSE(zip.WriteEntry(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QByteArray("x"), false));
    // "a" is what the refused name would become if it were cut at the U+0000.
    EXPECT_FALSE(zip.Contains(QStringLiteral("a")));
    ASSERT_TRUE(zip.WriteEntry(QString(), QByteArray("unnamed"), false));
    ASSERT_TRUE(zip.Save(path("names.gxr"), true));
    TZipFileIo back;
    ASSERT_TRUE(back.Open(path("names.gxr"), 0));
    EXPECT_EQ(read(back, QString()), "unnamed");
}

// What a take-in stored is told by the journal, in order, with the file
// each write came from; a failed write is not in it, and a copy or a reset
// begins another.
TEST_F(ZipFileIo, TheJournalTellsEveryChangeInOrderWithItsSource)
{
    TZipFileIo zip;
    const quint64 first = zip.JournalId();
    ASSERT_TRUE(writeFileBytes(path("sheet.XML"), "sheet"));
    ASSERT_TRUE(zip.WriteEntryFile(QStringLiteral("original/sheet.XML"), path("sheet.XML"), false));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("o"), false));
    // This write and the next one fail on purpose, one on a name in use and one on a missing
    // source. Neither may appear in the journal compared below.
    EXPECT_FALSE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("again"), false));
    EXPECT_FALSE(zip.WriteEntryFile(QStringLiteral("x"), path("missing.XML"), false));
    ASSERT_TRUE(zip.WriteEntryFile(QStringLiteral("original/sheet.XML"), path("sheet.XML"), true));
    // A deletion is recorded like a write, but with an empty source.
    ASSERT_TRUE(zip.DeleteEntry(QStringLiteral("options.xml")));
    std::vector<std::pair<QString, QString>> changes;
    for (const TZipFileIo::TChange& change : zip.Changes())
        changes.emplace_back(change.entry, change.source);
    // The journal gives the source as an absolute path, so the expected value is made absolute as
    // well.
    const QString source = QFileInfo(path("sheet.XML")).absoluteFilePath();
    const std::vector<std::pair<QString, QString>> expected{{QStringLiteral("original/sheet.XML"), source},
                                                            {QStringLiteral("options.xml"), QString()},
                                                            {QStringLiteral("original/sheet.XML"), source},
                                                            {QStringLiteral("options.xml"), QString()}};
    EXPECT_EQ(changes, expected);
    // Changes do not alter the id. It marks one run of the journal, so a new id means that the
    // earlier changes are no longer part of the list.
    EXPECT_EQ(zip.JournalId(), first);

    TZipFileIo copy(zip);
    // The copy shares the entries but starts its own journal, empty and with another id. The reset
    // below does the same within one object.
    EXPECT_NE(copy.JournalId(), zip.JournalId());
    EXPECT_TRUE(copy.Changes().empty());
    zip.Reset();
    EXPECT_NE(zip.JournalId(), first);
    EXPECT_TRUE(zip.Changes().empty());
}

TEST_F(ZipFileIo, OverwriteWithAnUnreadableFileKeepsTheEntry)
{
    TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("original/a.XML"), QByteArray("kept content"), false));
    // /proc/self/mem exists and opens, but reading at its start fails.
    QFile probe(QStringLiteral("/proc/self/mem"));
    if (!probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc/self/mem";
    probe.close();
    // The source opens but cannot be read, so the failure comes only after the write has begun.
    // The old content and its state must survive, which means the entry may be replaced only after
    // the whole source has been read.
    EXPECT_FALSE(zip.WriteEntryFile(QStringLiteral("original/a.XML"), QStringLiteral("/proc/self/mem"), true));
    EXPECT_EQ(read(zip, QStringLiteral("original/a.XML")), "kept content");
    EXPECT_EQ(stateOf(zip, QStringLiteral("original/a.XML")), TZipFileIo::added);
    EXPECT_FALSE(zip.WriteEntryFile(QStringLiteral("new.XML"), QStringLiteral("/proc/self/mem"), false));
    EXPECT_FALSE(zip.Contains(QStringLiteral("new.XML")));
}

TEST_F(ZipFileIo, FilesThatAreNoArchiveDoNotOpen)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("good.gxr"), true));
    const QByteArray good = readFileBytes(path("good.gxr"));

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.gxr", QByteArray()},
        {"text.gxr", QByteArray("<?xml version=\"1.0\"?><options />")},
        {"truncated.gxr", good.left(good.size() / 2)},
        {"no_end_record.gxr", good.left(good.size() - 10)},
        {"only_end_record_garbled.gxr", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\xff')},
    };
    // One object tries each file in turn while it has good.gxr loaded. A failed open must leave
    // its file name and entry list unchanged, so a user who picks a wrong file keeps the current
    // project.
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFileBytes(path(c.name), c.bytes));
        EXPECT_FALSE(zip.Open(path(c.name), 0)) << c.name;
        EXPECT_EQ(zip.FileName(), path("good.gxr")) << c.name;
        EXPECT_EQ(namesOf(zip), sampleProject().names) << c.name;
    }
    EXPECT_FALSE(zip.Open(path("missing.gxr"), 0));
    // A folder exists under its path but is no archive either.
    EXPECT_FALSE(zip.Open(dir.path(), 0));
}

namespace {

// Flips a byte inside the stored data of the named entry.
QByteArray damageEntry(QByteArray bytes, const QByteArray& name)
{
    // Walks the local headers by searching for their signature. This needs no central directory,
    // but the same four bytes may also occur inside packed data; the name comparison then rejects
    // the match.
    const qsizetype local = bytes.indexOf(QByteArray("PK\x03\x04", 4));
    qsizetype at = local;
    while (at >= 0) {
        // The name length is at offset 26 and the extra length at 28, both little-endian, and the
        // name starts at 30. For "original/LOG/B1.PDF", 19 bytes, without an extra field, the data
        // start at 49 from the header and bytes 59 and 60 are altered.
        const int nameLength = quint8(bytes[at + 26]) | quint8(bytes[at + 27]) << 8;
        const int extraLength = quint8(bytes[at + 28]) | quint8(bytes[at + 29]) << 8;
        if (bytes.mid(at + 30, nameLength) == name) {
            const qsizetype data = at + 30 + nameLength + extraLength;
            // XOR with a value other than zero changes the byte whatever it was. The entry needs
            // at least 12 bytes of stored data, or the change would reach into the next header.
            bytes[data + 10] = char(bytes[data + 10] ^ 0x5a);
            bytes[data + 11] = char(bytes[data + 11] ^ 0xa5);
            return bytes;
        }
        at = bytes.indexOf(QByteArray("PK\x03\x04", 4), at + 4);
    }
    // An unknown name returns the bytes unchanged, so the caller compares them with the original
    // before relying on the damage.
    return bytes;
}

} // namespace

TEST_F(ZipFileIo, DamagedEntryReadsAsFalseAndFailsTheSave)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("good.gxr"), true));
    const QByteArray damaged = damageEntry(readFileBytes(path("good.gxr")), "original/LOG/B1.PDF");
    ASSERT_NE(damaged, readFileBytes(path("good.gxr")));
    ASSERT_TRUE(writeFileBytes(path("damaged.gxr"), damaged));

    TZipFileIo opened;
    // The damage is in the entry's data and the central directory is intact, so opening succeeds.
    // It shows only when the entry is read or copied.
    ASSERT_TRUE(opened.Open(path("damaged.gxr"), 0));
    opened.Close(false);
    QByteArray out;
    // Asks for the content to be held. The failed read must still leave out empty, with no partly
    // inflated bytes.
    EXPECT_FALSE(opened.ReadEntry(QStringLiteral("original/LOG/B1.PDF"), out, false));
    EXPECT_TRUE(out.isEmpty());
    // Damage to one entry does not affect the reading of the others.
    EXPECT_EQ(read(opened, QStringLiteral("options.xml")), sampleProject().contents[0]);

    // Saving over the damaged file must not replace it by a copy of the
    // damage, nor lose it: the save fails and everything stays.
    ASSERT_TRUE(opened.WriteEntry(QStringLiteral("options.xml"), QByteArray("<edit />"), true));
    EXPECT_FALSE(opened.Save(path("damaged.gxr"), true));
    // Names the entry that stopped the save, so the user can be told which one it was.
    EXPECT_EQ(opened.UncopyableEntry(), QStringLiteral("original/LOG/B1.PDF"));
    EXPECT_EQ(readFileBytes(path("damaged.gxr")), damaged);
    // No backup exists yet, so the old file is not moved aside until the new archive is complete.
    EXPECT_FALSE(QFile::exists(path("damaged.bak")));
    EXPECT_EQ(opened.FileName(), path("damaged.gxr"));
    EXPECT_EQ(stateOf(opened, QStringLiteral("options.xml")), TZipFileIo::changed);
    EXPECT_FALSE(opened.IsArchiveOpen());
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty());
}

TEST_F(ZipFileIo, SaveFailsWhenAKeptEntryCannotBeCopied)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
    opened.Close(false);
    // A pending deletion, checked after the failed save: it must still be pending then and not be
    // applied or lost.
    ASSERT_TRUE(opened.DeleteEntry(QStringLiteral("Options.xml")));
    // The previous file vanishes (moved away by the user, a lost drive).
    ASSERT_TRUE(QFile::rename(path("p.gxr"), path("moved.gxr")));
    // The target itself is fine. The save fails because the unchanged entries exist only in the
    // file that was moved away.
    EXPECT_FALSE(opened.Save(path("elsewhere.gxr"), true));
    EXPECT_TRUE(opened.UncopyableEntry().isEmpty()) << "no one entry is to blame";
    EXPECT_FALSE(QFile::exists(path("elsewhere.gxr")));
    // A failed save under a new name must not take over that name, or the next save would go to
    // the wrong file.
    EXPECT_EQ(opened.FileName(), path("p.gxr"));
    EXPECT_EQ(stateOf(opened, QStringLiteral("Options.xml")), TZipFileIo::deleted);
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty());

    // Once every kept entry is held, the save no longer needs the file.
    ASSERT_TRUE(QFile::rename(path("moved.gxr"), path("p.gxr")));
    // Reading with false holds each entry's content. The results are ignored here, because the
    // save and the independent check below fail if anything needed is absent.
    for (const QString& name : namesOf(opened)) {
        QByteArray out;
        opened.ReadEntry(name, out, false);
    }
    ASSERT_TRUE(QFile::remove(path("p.gxr")));
    EXPECT_TRUE(opened.Save(path("elsewhere.gxr"), true));
    const auto check = checkZipFile(path("elsewhere.gxr"));
    ASSERT_TRUE(check.ok) << check.error.toStdString();
    // Seven sample entries less the deleted Options.xml make six.
    EXPECT_EQ(check.entries.size(), size_t(sampleProject().names.size() - 1));
}

TEST_F(ZipFileIo, SaveFailsWhenThePreviousFileNoLongerHoldsAKeptEntry)
{
    // The file the entries were listed from was replaced behind the open
    // project: by bytes that are no archive, or by another project.
    TZipFileIo other;
    ASSERT_TRUE(other.WriteEntry(QStringLiteral("options.xml"), QByteArray("<other />"), false));
    ASSERT_TRUE(other.Save(path("other.gxr"), true));
    const struct {
        const char* what;
        QByteArray replacement;
    } cases[] = {
        {"no archive", QByteArray("this is no zip archive, whatever its name says")},
        {"another archive", readFileBytes(path("other.gxr"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files of the previous round have to go. Otherwise the first save of the next round
        // would turn the leftover p.gxr into p.bak, and the check for no backup below would fail.
        QFile::remove(path("p.gxr"));
        QFile::remove(path("p.bak"));
        TZipFileIo zip;
        writeSample(zip, sampleProject());
        ASSERT_TRUE(zip.Save(path("p.gxr"), true));
        TZipFileIo opened;
        ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
        opened.Close(false);
        // The replacement happens while the archive is closed, so the save has to look at the file
        // again. The second replacement is a valid archive, but it holds only options.xml, so six
        // kept entries cannot be found in it.
        ASSERT_TRUE(writeFileBytes(path("p.gxr"), c.replacement));
        ASSERT_TRUE(opened.WriteEntry(QStringLiteral("options.xml"), QByteArray("<edit />"), true));

        EXPECT_FALSE(opened.Save(path("p.gxr"), true));
        // Even a file that does not belong to this project is left exactly as it was found.
        EXPECT_EQ(readFileBytes(path("p.gxr")), c.replacement);
        EXPECT_FALSE(QFile::exists(path("p.bak")));
        EXPECT_EQ(opened.FileName(), path("p.gxr"));
        EXPECT_EQ(stateOf(opened, QStringLiteral("options.xml")), TZipFileIo::changed);
        EXPECT_EQ(namesOf(opened), sampleProject().names);
        EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty());
    }
}

TEST_F(ZipFileIo, FullDiskFailsTheSaveAndLeavesEverythingAsItWas)
{
    TZipFileIo zip;
    writeSample(zip, sampleProject());
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("options.xml"), QByteArray("<first edit />"), true));
    // The second save is needed to create p.bak, so the test can show that a failed save leaves
    // the backup alone too.
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    const QByteArray previous = readFileBytes(path("p.gxr"));
    const QByteArray backup = readFileBytes(path("p.bak"));
    ASSERT_FALSE(backup.isEmpty());

    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("p.gxr"), 0));
    opened.Close(false);
    ASSERT_TRUE(opened.WriteEntry(QStringLiteral("options.xml"), QByteArray("<second edit />"), true));
    ASSERT_TRUE(opened.DeleteEntry(QStringLiteral("Options.xml")));
    // The delivered PDF (200 kB of noise) does not compress: a disk with
    // room for 64 kB fills up while the new archive is written.
    const int result = pelorum::test::runWithFileSizeLimit(64 * 1024, [&] {
        // Each check has its own return code, so the value compared with 0 below tells which one
        // failed: 3, for example, means that a pending edit lost its state.
        if (opened.Save(path("p.gxr"), true))
            return 1;
        if (opened.FileName() != path("p.gxr"))
            return 2;
        if (stateOf(opened, QStringLiteral("options.xml")) != TZipFileIo::changed ||
            stateOf(opened, QStringLiteral("Options.xml")) != TZipFileIo::deleted)
            return 3;
        if (opened.IsArchiveOpen())
            return 4;
        // The cause, for the one box of the failed save.
        if (opened.SaveFailure() != QStringLiteral("zipファイルを書き込めません(書き込めるファイルの大きさの上限を超えました)"))
            return 5;
        return 0;
    });
    EXPECT_EQ(result, 0);
    // The project and its backup must both be byte for byte as before, so neither may be touched
    // until the new archive has been written in full.
    EXPECT_EQ(readFileBytes(path("p.gxr")), previous);
    EXPECT_EQ(readFileBytes(path("p.bak")), backup);
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty())
        << filesStartingWith(dir.path(), QStringLiteral("QU~")).join(u' ').toStdString();
}

TEST_F(ZipFileIo, SaveFailsWhereNoTemporaryFileCanBeMade)
{
    TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("a.xml"), QByteArray("a"), false));
    // "blocker" is an ordinary file, so "blocker/p.gxr" asks for a folder that cannot be made.
    ASSERT_TRUE(writeFileBytes(path("blocker"), "x"));
    EXPECT_FALSE(zip.Save(path("blocker/p.gxr"), true));
    EXPECT_EQ(zip.SaveFailure(), QStringLiteral("一時ファイルを作れません(保存先のフォルダがありません)"));
    // The archive had no file name before, and a failed save must not give it one.
    EXPECT_TRUE(zip.FileName().isEmpty());
    EXPECT_EQ(stateOf(zip, QStringLiteral("a.xml")), TZipFileIo::added);
}

// A kill during a save leaves the saver's temporary file; the next open or
// save of a project in that folder removes such leftovers, and only those.
TEST_F(ZipFileIo, OpenAndSaveRemoveOnlyTheSaversOwnOldLeftovers)
{
    // Two days is old enough for a leftover without a lock file to be removed. A recent one, such
    // as QU~1A2C.TMP, stays, since a running save might still be using it.
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    // The field old says whether plant() sets the file's time back; removed says what check()
    // expects after an open or a save.
    struct Leftover {
        const char* name;
        bool old;
        bool removed;
    };
    // The removed names have one to four uppercase hexadecimal digits between "QU~" and ".TMP".
    // QU~12345.TMP has five and QU~XYZ.TMP is not hexadecimal, so both stay although they are old.
    // QU~1A2E.TMP is new but goes because of its lock file.
    const Leftover leftovers[] = {
        {"QU~1A2B.TMP", true, true},    {"QU~F.TMP", true, true},      {"QU~1A2C.TMP", false, false},
        {"QU~12345.TMP", true, false},  {"QU~XYZ.TMP", true, false},   {"qu~1a2b.tmp", true, false},
        {"QU~1A2B.TMP.x", true, false}, {"XQU~1A2B.TMP", true, false}, {"QU~.TMP", true, false},
        // A lock file no process holds marks a killed save: it and its
        // temporaries go, however new. Only the saver's own form counts.
        {"QU~1A2E.TMP", false, true},   {"QU~1A2E.TMP.lock", false, true}, {"QU~1A2D.TMP.lock", false, true},
        {"QU~12345.TMP.lock", true, false}, {"QU~1A2F.TMP.LOCK", true, false},
    };
    // Runs before the save and again before the open, because the first clean-up has already
    // removed some of the files.
    const auto plant = [&] {
        for (const Leftover& l : leftovers) {
            ASSERT_TRUE(writeFileBytes(path(l.name), "left"));
            if (l.old) {
                // The time is set after the content has been written, since writing would make the
                // file new again. ReadWrite opens it without emptying it.
                QFile file(path(l.name));
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
            }
        }
        // A folder and a link of the saver's name form stay too, and so does
        // what the link points at.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("QU~00AA.TMP")));
        ASSERT_TRUE(writeFileBytes(path("target"), "kept"));
        // QFile::link fails if the name exists, so the link from the first round is removed first.
        // This removes the link and not its target.
        QFile::remove(path("QU~BEEF.TMP"));
        ASSERT_TRUE(QFile::link(path("target"), path("QU~BEEF.TMP")));
    };
    const auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        for (const Leftover& l : leftovers)
            EXPECT_EQ(QFileInfo::exists(path(l.name)), !l.removed) << l.name;
        EXPECT_TRUE(QFileInfo(path("QU~00AA.TMP")).isDir());
        // Looks at the link itself. The next check reads the target, because following the link
        // while cleaning up would have destroyed the file behind it.
        EXPECT_TRUE(QFileInfo(path("QU~BEEF.TMP")).isSymLink());
        EXPECT_EQ(readFileBytes(path("target")), QByteArray("kept"));
    };

    TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("a.xml"), QByteArray("a"), false));
    plant();
    ASSERT_TRUE(zip.Save(path("p.gxr"), true));
    check("save");

    plant();
    TZipFileIo reopened;
    ASSERT_TRUE(reopened.Open(path("p.gxr"), 0));
    check("open");
    EXPECT_EQ(read(reopened, QStringLiteral("a.xml")), QByteArray("a"));
}

// The user's copies named after the project ("site.gxr.backup",
// "site.gxr.202612": the project's name, a dot and six letters or digits)
// survive an open, a save and a save under a new name into another folder;
// the killed saves' leftovers beside either file go. The save's own backup
// is "site.bak", so "site.gxr.bak" is the user's too.
TEST_F(ZipFileIo, OpenAndSavesLeaveTheUsersFilesNamedAfterTheProject)
{
    const QString site = path("site.gxr");
    {
        TZipFileIo first;
        ASSERT_TRUE(first.WriteEntry(QStringLiteral("a.xml"), QByteArray("a"), false));
        ASSERT_TRUE(first.Save(site, true));
    }
    TZipFileIo zip;
    auto planted = pelorum::test::plantUsersFiles(dir.path(), QStringLiteral("site.gxr"));
    ASSERT_TRUE(zip.Open(site, 0));
    zip.Close(false);
    pelorum::test::expectUsersFilesKept(planted, "open");

    // Planted again because the open above has already removed the leftovers, and the save must be
    // shown to clean up by itself.
    planted = pelorum::test::plantUsersFiles(dir.path(), QStringLiteral("site.gxr"));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("b.xml"), QByteArray("b"), false));
    ASSERT_TRUE(zip.Save(site, true));
    zip.Close(false);
    pelorum::test::expectUsersFilesKept(planted, "save");
    EXPECT_TRUE(QFileInfo::exists(path("site.bak")));

    const QString elsewhere = path("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Files are planted in both folders. The clean-up is expected only in the folder of
    // report.gxr, the new target, and not in the one the project came from.
    planted = pelorum::test::plantUsersFiles(dir.path(), QStringLiteral("site.gxr"));
    const auto plantedThere = pelorum::test::plantUsersFiles(elsewhere, QStringLiteral("report.gxr"));
    const QString report = elsewhere + QStringLiteral("/report.gxr");
    ASSERT_TRUE(zip.Save(report, true));
    zip.Close(false);
    pelorum::test::expectUsersFilesKept(plantedThere, "save as, new folder");
    EXPECT_EQ(zip.FileName(), report);
    // The entry was copied from site.gxr into the new file and is now read from there.
    EXPECT_EQ(read(zip, QStringLiteral("a.xml")), QByteArray("a"));

    // The folder of the previous file is the user's alone after the save
    // under a new name: nothing there is touched, not even leftovers.
    for (const auto& [name, content] : planted.files)
        EXPECT_EQ(readFileBytes(dir.filePath(name)), content) << name.toStdString();
    // These are leftovers that an open or a save of site.gxr would have removed. They must survive
    // a save that goes to another folder.
    for (const QString& name : planted.leftovers)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
}

namespace {

// A deflated entry of `mebibytes` MiB of zeros with its true CRC, declaring
// `declaredSize` as its uncompressed size. After a full flush the deflater
// starts afresh, so one compressed MiB repeated is a valid stream of many.
QByteArray zerosArchive(quint32 mebibytes, quint32 declaredSize)
{
    const QByteArray zeros(1 << 20, '\0');
    // compressBound gives the largest size one deflate pass can need, and the 64 bytes leave extra
    // room for the flush marker. A single deflate call is then enough.
    QByteArray block(int(compressBound(uLong(zeros.size()))) + 64, Qt::Uninitialized);
    z_stream zs{};
    // The negative window size produces a raw deflate stream without zlib header and checksum, the
    // form a zip entry stores.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    zs.avail_in = uInt(zeros.size());
    zs.next_out = reinterpret_cast<Bytef*>(block.data());
    zs.avail_out = uInt(block.size());
    // The full flush ends on a whole byte and drops the history, and it does not mark the block as
    // the last one. Copies of the block can therefore follow each other directly.
    deflate(&zs, Z_FULL_FLUSH);
    block.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    QByteArray packed;
    packed.reserve(block.size() * mebibytes + 2);
    const uLong blockCrc = crc32(0L, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    uLong crc = 0;
    for (quint32 i = 0; i < mebibytes; ++i) {
        packed += block;
        // Gets the CRC of the joined content from the two CRCs and the length of the second part.
        // 1025 MiB are covered this way without being built or read through. The first round
        // starts from 0, the CRC of no bytes.
        crc = crc32_combine(crc, blockCrc, z_off_t(zeros.size()));
    }
    // The repeated blocks never end the stream, so this has to. Read from the lowest bit, it is 1
    // for last block, 01 for fixed codes and seven zero bits for end of block: ten bits, padded to
    // two bytes.
    packed += QByteArray("\x03\x00", 2); // final empty block

    auto le16 = [](QByteArray& b, quint32 v) {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    };
    // Writes the low half first. The signature 0x04034b50 therefore comes out as the bytes 50 4b
    // 03 04, which is "PK" followed by 3 and 4.
    auto le32 = [&](QByteArray& b, quint32 v) {
        le16(b, v & 0xffff);
        le16(b, v >> 16);
    };
    const QByteArray name("big.bin");
    QByteArray out;
    // The local header: 30 fixed bytes and the seven of the name. The order and width of these
    // calls are the format itself, so none can be moved or left out.
    le32(out, 0x04034b50u);
    le16(out, 20);
    le16(out, 0);
    le16(out, 8);
    le16(out, 0);
    le16(out, 0);
    le32(out, quint32(crc));
    le32(out, quint32(packed.size()));
    // The same declared size goes into the central header, so the two headers agree and only
    // inflating can reveal a false value.
    le32(out, declaredSize);
    le16(out, quint32(name.size()));
    le16(out, 0);
    out += name;
    out += packed;
    // Taken before the central directory is written, because the end record must give the place
    // where it starts.
    const quint32 cdOffset = quint32(out.size());
    le32(out, 0x02014b50u);
    le16(out, 20);
    le16(out, 20);
    le16(out, 0);
    le16(out, 8);
    le16(out, 0);
    le16(out, 0);
    le32(out, quint32(crc));
    le32(out, quint32(packed.size()));
    le32(out, declaredSize);
    le16(out, quint32(name.size()));
    le16(out, 0);
    le16(out, 0);
    le16(out, 0);
    le16(out, 0);
    le32(out, 0);
    // The offset of the local header, 0 because the entry is at the very start of the file.
    le32(out, 0);
    out += name;
    // One central header of 46 bytes and the seven-byte name, so 53.
    const quint32 cdSize = quint32(out.size()) - cdOffset;
    le32(out, 0x06054b50u);
    le16(out, 0);
    le16(out, 0);
    // Number of entries on this disk, followed by the total number; the archive has one.
    le16(out, 1);
    le16(out, 1);
    le32(out, cdSize);
    le32(out, cdOffset);
    le16(out, 0);
    return out;
}

} // namespace

TEST_F(ZipFileIo, OversizedEntryIsRefused)
{
    const struct {
        const char* what;
        quint32 mebibytes;
        quint32 declared;
        bool readable;
    } cases[] = {
        {"small and true", 3, 3u << 20, true},
        // A sound entry, but too large to hold: refused before inflating.
        {"beyond the cap", 1025, 1025u << 20, false},
        // Inflates to more than it declares: the read stops and fails.
        {"declares too little", 3, 16, false},
        // Inflates to less than it declares.
        {"declares too much", 3, 5u << 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileBytes(path("big.gxr"), zerosArchive(c.mebibytes, c.declared)));
        TZipFileIo zip;
        // Opening succeeds in all four cases, the oversized one included. Sizes are judged when
        // the entry is read, so one bad entry does not block the whole archive.
        ASSERT_TRUE(zip.Open(path("big.gxr"), 0));
        QByteArray out;
        EXPECT_EQ(zip.ReadEntry(QStringLiteral("big.bin"), out, false), c.readable);
        // A refused read must return nothing, not the part inflated so far. With 3 MiB inflated
        // against 16 declared bytes, out has to be empty and not 16 bytes long.
        EXPECT_EQ(out.size(), c.readable ? qsizetype(c.declared) : 0);
    }
}

// An entry is read in steps of growing room: whatever its size against
// those steps (just under, at and just over one, several), it must come back
// byte for byte, from the archive and from the copy held after a read.
TEST_F(ZipFileIo, LargeEntriesReadBackWholeAcrossTheReadSteps)
{
    const qsizetype mebibyte = qsizetype(1) << 20;
    // The sizes lie around one MiB, 1048576 bytes: one less, exact and one more, then exactly two
    // and an uneven 3158073. Each entry has its own seed, so content returned under the wrong name
    // would show.
    const qsizetype sizes[] = {mebibyte - 1, mebibyte, mebibyte + 1, 2 * mebibyte, 3 * mebibyte + 12345};
    TZipFileIo zip;
    for (size_t i = 0; i < std::size(sizes); ++i)
        ASSERT_TRUE(zip.WriteEntry(QStringLiteral("big%1.bin").arg(i), randomBytes(sizes[i], quint32(i + 11)), false));
    ASSERT_TRUE(zip.Save(path("big.gxr"), true));

    TZipFileIo loaded;
    ASSERT_TRUE(loaded.Open(path("big.gxr"), 0));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        const QString name = QStringLiteral("big%1.bin").arg(i);
        const QByteArray expected = randomBytes(sizes[i], quint32(i + 11));
        // The first read takes the content from the archive and, with false, holds it. The second
        // is answered from the held copy.
        EXPECT_EQ(read(loaded, name, false), expected);
        EXPECT_EQ(read(loaded, name), expected);
    }
}

// The names are accepted when written, saved and opened; the refusal comes only at extraction. The
// good names show that backslashes and Japanese letters do not cause a refusal by themselves.
TEST_F(ZipFileIo, EntriesAreNeverExtractedOutsideTheTargetFolder)
{
    // An archive from someone else, with names that climb out of the folder.
    const QStringList hostile = {
        QStringLiteral("../evil.txt"),  QStringLiteral("a/../../evil.txt"),
        QStringLiteral("..\\evil.txt"), QStringLiteral("/tmp/evil.txt"),
        QStringLiteral("\\evil.txt"),   QStringLiteral("C:\\evil.txt"),
        QStringLiteral("c:evil.txt"),   QStringLiteral(".."),
        QStringLiteral("sub/.."),
    };
    TZipFileIo zip;
    for (const QString& name : hostile)
        ASSERT_TRUE(zip.WriteEntry(name, QByteArray("evil"), false));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("sub\\ok.txt"), QByteArray("ok"), false));
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("original/ファイル.XML"), QByteArray("ok"), false));
    ASSERT_TRUE(zip.Save(path("hostile.gxr"), true));

    TZipFileIo opened;
    ASSERT_TRUE(opened.Open(path("hostile.gxr"), 0));
    opened.Close(false);
    // Two levels below the test folder, so a name that climbs out lands where the test can see it:
    // "../evil.txt" would appear as out/evil.txt.
    const QString target = path("out/inner");
    ASSERT_TRUE(QDir().mkpath(target));
    for (const QString& name : hostile) {
        EXPECT_FALSE(opened.ExtractEntryToFolder(name, target)) << name.toStdString();
        // Refused even though the caller chose the destination: here too the entry's own name
        // decides.
        EXPECT_FALSE(opened.ExtractEntry(name, path("out/chosen.txt"))) << name.toStdString();
    }
    QString written;
    ASSERT_TRUE(opened.ExtractEntryToFolder(QStringLiteral("sub\\ok.txt"), target, &written));
    // The backslash in the stored name counts as a folder separator, and the folder "sub" is
    // created during extraction.
    EXPECT_EQ(written, QDir::cleanPath(target + QStringLiteral("/sub/ok.txt")));
    EXPECT_EQ(readFileBytes(written), "ok");
    ASSERT_TRUE(opened.ExtractEntryToFolder(QStringLiteral("original/ファイル.XML"), target, &written));
    EXPECT_EQ(readFileBytes(written), "ok");
    ASSERT_TRUE(opened.ExtractEntry(QStringLiteral("original/ファイル.XML"), path("copy.XML")));
    EXPECT_EQ(readFileBytes(path("copy.XML")), "ok");
    EXPECT_FALSE(opened.ExtractEntry(QStringLiteral("missing"), path("copy.XML")));

    // Nothing landed anywhere but the two chosen places.
    EXPECT_FALSE(QFile::exists(path("evil.txt")));
    EXPECT_FALSE(QFile::exists(path("out/evil.txt")));
    EXPECT_FALSE(QFile::exists(path("out/chosen.txt")));
    // /tmp is shared with other programs, so a file of this name alone proves nothing. The check
    // fails only if it also has the content written here.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil.txt")) &&
                 readFileBytes(QStringLiteral("/tmp/evil.txt")) == "evil");
}

// Checks the mapping on names alone, with a base folder that need not exist. Dots count only as a
// whole path part, so "a..b.xml" and "..a" pass. "a/../../b" climbs above the base and is refused,
// and an empty name or "." would be the base folder itself.
TEST(ArchiveEntryDiskPath, ConfinesNamesToTheFolder)
{
    const struct {
        const char* name;
        const char* expected; // relative to /base; empty when refused
    } cases[] = {
        {"a.xml", "/base/a.xml"},
        {"calc/a.xml", "/base/calc/a.xml"},
        {"calc\\a.xml", "/base/calc/a.xml"},
        {"./a.xml", "/base/a.xml"},
        {"a..b.xml", "/base/a..b.xml"},
        {"..a", "/base/..a"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"../a", ""},
        {"a/../../b", ""},
        {"a\\..\\..\\b", ""},
        {"/etc/passwd", ""},
        {"\\x", ""},
        {"C:\\x", ""},
        {"z:x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quarn::ArchiveEntryDiskPath(QStringLiteral("/base"), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
    // Without a base folder there is nothing to confine the name to, so even a harmless name is
    // refused.
    EXPECT_TRUE(quarn::ArchiveEntryDiskPath(QString(), QStringLiteral("a.xml")).isEmpty());
}

TEST(ArchivePathHelpers, JoinFolderAndName)
{
    // Exactly one separator is supplied or dropped: "calc" with "/a.xml" needs none, and "calc"
    // with "//a.xml" keeps both of its own. An empty folder takes a leading slash off the name,
    // and an empty name adds no slash to the folder.
    const struct {
        const char* folder;
        const char* name;
        const char* expected;
    } join[] = {
        {"calc", "/a.xml", "calc/a.xml"},
        {"calc/", "a.xml", "calc/a.xml"},
        {"", "a.xml", "a.xml"},
        {"calc", "", "calc"},
        {"calc", "//a.xml", "calc//a.xml"},
        {"", "/a.xml", "a.xml"},
    };
    for (const auto& c : join) {
        EXPECT_EQ(quarn::JoinArchivePath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.folder << " + " << c.name;
    }
    // The split is at the last slash, which belongs to neither part: "a/b/c.xml" gives "a/b" and
    // "c.xml", and "a/" gives "a" with an empty name. "/c.xml" and "c.xml" give the same result,
    // so joining the parts again does not restore a leading slash.
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } split[] = {
        {"a/b/c.xml", "a/b", "c.xml"},
        {"/c.xml", "", "c.xml"},
        {"c.xml", "", "c.xml"},
        {"a/", "a", ""},
    };
    for (const auto& c : split) {
        EXPECT_EQ(quarn::ArchiveFolderOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(quarn::ArchiveNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
}
