/*
 * Checks how the program's settings start up and resolve their folders, with each test redirected
 * to a temporary directory. The fixture points the process-wide system folders and the program
 * cache file into that directory. A test then stores values and files there and constructs a
 * TSystemSetting. Construction already reads the cache and copies the shipped tree, so what a test
 * wants seen at start must be in place before the object is made. Results are read back from the
 * disk, from the getters and from the recorded messages.
 */
#include "foundation/Systemsetting.h"
#include "foundation/Boringlogsetting.h"
#include "foundation/Pelorumsetting.h"
#include "foundation/Programcache.h"

#include "Qtprint.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;

namespace {

// Three instants in rising order for the age comparisons. They are whole seconds in UTC, so a file
// system that keeps no fractions still returns them exactly and the tests can compare for
// equality.
const QDateTime kOld = QDateTime::fromString(QStringLiteral("2020-01-01T00:00:00Z"), Qt::ISODate);
const QDateTime kMid = QDateTime::fromString(QStringLiteral("2022-06-01T12:00:00Z"), Qt::ISODate);
const QDateTime kNew = QDateTime::fromString(QStringLiteral("2024-03-01T08:30:00Z"), Qt::ISODate);

// Creates the missing parent folders first, so callers can name deep paths directly. An invalid
// modified, the default, leaves the time of writing. A failed ASSERT_TRUE leaves only this helper,
// not the calling test; it also requires the void return type.
void writeFile(const QString& path, const QByteArray& content, const QDateTime& modified = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    f.flush(); // a write flushed later would move the time again
    if (modified.isValid()) {
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

// A file that cannot be opened yields a marker text rather than an empty array, so a comparison
// can tell it from a file that exists but is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds a new QFileInfo at each call, so no time cached before an earlier copy can be returned.
QDateTime modifiedOf(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// Holds the folder set that tests may alter. A changed member takes effect only after another
// SetSystemFolders call, which must come before the TSystemSetting is constructed.
class SystemSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        folders.appData = root + QStringLiteral("/appdata");
        folders.documents = root + QStringLiteral("/Documents");
        folders.program = root + QStringLiteral("/prog");
        folders.shippedData = root + QStringLiteral("/prog/data");
        // Only Documents is made here. The appdata and prog folders stay absent until a test or
        // the code under test creates them.
        QDir().mkpath(folders.documents);
        SetSystemFolders(folders);
        cacheFile = root + QStringLiteral("/cache.ini");
        SetProgramCacheFile(cacheFile);
        // The message record is shared by the whole process, so it is emptied here; otherwise
        // tests that expect no message, or exactly one, would also count earlier ones.
        pelorum::test::messages().clear();
    }
    // The folders and the cache path outlive the fixture object, so they are put back before the
    // temporary directory they point into is deleted.
    void TearDown() override
    {
        SetSystemFolders({});
        SetProgramCacheFile(QString());
    }
    // The QSettings object is local so that its destructor writes the value to the file before the
    // caller goes on to read it. A slash in name makes a sub-key: "a/Value" is later read as Value
    // below the key a.
    void setValue(const QString& name, const QVariant& value)
    {
        QSettings s(cacheFile, QSettings::IniFormat);
        s.setValue(QStringLiteral("Software/QuarnSoftware/Pelorum/") + name, value);
    }
    // Puts the expected path together from the fixture's own folders instead of asking the class
    // under test, so the two can disagree.
    QString settingFolder() const { return folders.appData + QStringLiteral("/QuarnSoftware/Pelorum"); }

    QTemporaryDir tmp;
    QString root;
    QString cacheFile;
    TSystemFolders folders;
};

} // namespace

// Levels 1 to 3 each add one part to the path, and 7 gives the same path as 3. Preparing succeeds
// while the key is still absent; opening does not.
TEST_F(SystemSettingTest, KeyPathsOfTheLevels)
{
    TSystemSetting setting;
    std::shared_ptr<TProgramCache> cache;
    QString path;
    const std::pair<int, const char*> levels[] = {{1, "Software\\QuarnSoftware"},
                                                  {2, "Software\\QuarnSoftware\\Pelorum"},
                                                  {3, "Software\\QuarnSoftware\\Pelorum\\Pelorum"},
                                                  {7, "Software\\QuarnSoftware\\Pelorum\\Pelorum"}};
    for (const auto& [level, expected] : levels) {
        ASSERT_TRUE(setting.PrepareProgramCache(cache, level, path));
        EXPECT_NE(cache, nullptr);
        EXPECT_EQ(path, QString::fromUtf8(expected)) << level;
    }
    // No value stored: the key is absent, the open fails and the holder is
    // emptied.
    EXPECT_FALSE(setting.OpenProgramCache(cache, 2));
    EXPECT_EQ(cache, nullptr);
    // Any stored value brings the key into being, which is all the open needs. The key path then
    // carries a leading backslash that the prepared path lacks.
    setValue(QStringLiteral("BackFileHidden"), 0);
    ASSERT_TRUE(setting.OpenProgramCache(cache, 2));
    EXPECT_EQ(cache->GetKeyPath(), QStringLiteral("\\Software\\QuarnSoftware\\Pelorum"));
}

TEST_F(SystemSettingTest, ProgramCacheReadsLikeTheRegistry)
{
    setValue(QStringLiteral("Text"), QStringLiteral("値"));
    setValue(QStringLiteral("Number"), 42);
    setValue(QStringLiteral("Letters"), QStringLiteral("4x"));
    setValue(QStringLiteral("a/Value"), QStringLiteral("A"));
    setValue(QStringLiteral("b/Value"), QStringLiteral("B"));
    TWindowsProgramCache cache;
    // Before a key is open, reads hand back the caller's default and sub-keys cannot be opened.
    EXPECT_EQ(cache.ReadString(QStringLiteral("Text"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(cache.ReadInteger(QStringLiteral("Number"), 5), 5);
    EXPECT_FALSE(cache.OpenSubKey(QStringLiteral("a")));
    EXPECT_FALSE(cache.OpenRead(QStringLiteral("Software\\Nobody")));

    ASSERT_TRUE(cache.OpenRead(QStringLiteral("Software\\QuarnSoftware\\Pelorum")));
    EXPECT_EQ(cache.ReadString(QStringLiteral("Text"), {}), QStringLiteral("値"));
    // With the key open the default no longer counts: an absent string reads as empty, while an
    // absent or non-numeric integer throws. "4x" is not cut down to 4.
    EXPECT_EQ(cache.ReadString(QStringLiteral("Absent"), QStringLiteral("dflt")), QString());
    EXPECT_EQ(cache.ReadInteger(QStringLiteral("Number"), 0), 42);
    EXPECT_TRUE(cache.ReadBool(QStringLiteral("Number"), false));
    EXPECT_THROW(cache.ReadInteger(QStringLiteral("Absent"), 0), EQuarnError);
    EXPECT_THROW(cache.ReadInteger(QStringLiteral("Letters"), 0), EQuarnError);
    EXPECT_FALSE(cache.WriteString(QStringLiteral("Text"), QStringLiteral("x"))); // opened for reading

    // Sub-keys open side by side below the first key.
    ASSERT_TRUE(cache.OpenSubKey(QStringLiteral("a")));
    EXPECT_EQ(cache.ReadString(QStringLiteral("Value"), {}), QStringLiteral("A"));
    // The sub-key b is sought below Pelorum, not below the a opened before it; there is no a/b, so
    // a nested search would fail.
    ASSERT_TRUE(cache.OpenSubKey(QStringLiteral("b")));
    EXPECT_EQ(cache.ReadString(QStringLiteral("Value"), {}), QStringLiteral("B"));
    EXPECT_TRUE(cache.Close());

    // Nothing was stored under this key before, so opening for writing has to accept a key that
    // does not exist yet.
    ASSERT_TRUE(cache.OpenWrite(QStringLiteral("Software\\QuarnSoftware\\Other")));
    EXPECT_TRUE(cache.WriteInteger(QStringLiteral("N"), -3));
    EXPECT_TRUE(cache.WriteBool(QStringLiteral("B"), true));
    cache.Close();
    ASSERT_TRUE(cache.OpenRead(QStringLiteral("Software\\QuarnSoftware\\Other")));
    EXPECT_EQ(cache.ReadInteger(QStringLiteral("N"), 0), -3);
    EXPECT_TRUE(cache.ReadBool(QStringLiteral("B"), false));
}

// An empty expected root means the fallback to Documents. That happens for a value that is empty,
// blank, a missing folder or exactly the Documents path. The comparison is by exact text: a
// trailing slash or another case counts as a different root and is kept as written.
TEST_F(SystemSettingTest, SettingDataFolderChoosesTheUserRoot)
{
    const QString other = root + QStringLiteral("/documents"); // Documents in another case
    QDir().mkpath(other);
    struct Case {
        const char* name;
        QString value;
        QString expectedRoot;
    };
    const Case cases[] = {
        {"equal to Documents", folders.documents, QString()},
        {"trailing slash", folders.documents + u'/', folders.documents + u'/'},
        {"other case", other, other},
        {"missing folder", root + QStringLiteral("/nowhere"), QString()},
        {"empty", QString(), QString()},
        {"blanks", QStringLiteral("   "), QString()},
    };
    for (const Case& c : cases) {
        setValue(QStringLiteral("SettingDataFolder"), c.value);
        TSystemSetting setting;
        EXPECT_EQ(setting.GetUserRoot(), c.expectedRoot) << c.name;
        QString base = c.expectedRoot.isEmpty() ? folders.documents : c.expectedRoot;
        // The trailing slash case already ends in one. Adding another would give
        // "Documents//QuarnSoftware" and fail the comparison.
        if (!base.endsWith(u'/'))
            base += u'/';
        EXPECT_EQ(setting.GetUserFolder(), base + QStringLiteral("QuarnSoftware/Pelorum")) << c.name;
    }
    // The missing folder must have been passed over silently: neither created nor reported.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/nowhere")));
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

TEST_F(SystemSettingTest, FolderLayout)
{
    TSystemSetting setting;
    EXPECT_EQ(setting.GetCompanySettingFolder(), folders.appData + QStringLiteral("/QuarnSoftware"));
    EXPECT_EQ(setting.GetSettingFolder(), settingFolder());
    EXPECT_EQ(setting.GetSubSettingFolder(), settingFolder() + QStringLiteral("/Pelorum"));
    EXPECT_EQ(setting.GetCompanyUserFolder(), folders.documents + QStringLiteral("/QuarnSoftware"));
    EXPECT_EQ(setting.GetSubUserFolder(), folders.documents + QStringLiteral("/QuarnSoftware/Pelorum/Pelorum"));
    EXPECT_EQ(setting.GetShippedDataFolder(), folders.shippedData);
    EXPECT_EQ(GetSystemSetting(), &setting);
    // The second argument decides whether a missing folder is made. Both x and y are absent, so
    // the second call has to create two levels.
    EXPECT_FALSE(setting.EnsureFolder(root + QStringLiteral("/x/y"), false));
    EXPECT_TRUE(setting.EnsureFolder(root + QStringLiteral("/x/y"), true));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/x/y")).isDir());
}

TEST_F(SystemSettingTest, WithoutTheKeyDocumentsIsNeitherTestedNorMade)
{
    folders.documents = root + QStringLiteral("/NoDocuments");
    SetSystemFolders(folders);
    TSystemSetting setting;
    EXPECT_FALSE(QFileInfo::exists(folders.documents));
    EXPECT_TRUE(pelorum::test::messages().messages().isEmpty());
}

TEST_F(SystemSettingTest, DocumentsThatCannotBeMadeIsReportedOnceAndStartGoesOn)
{
    // A plain file standing where a parent folder is needed makes creating Documents impossible,
    // whatever rights the test runs with.
    writeFile(root + QStringLiteral("/plainfile"), "x");
    folders.documents = root + QStringLiteral("/plainfile/Documents");
    SetSystemFolders(folders);
    writeFile(folders.shippedData + QStringLiteral("/default.vrhach"), "{}");
    // Makes the key exist without a SettingDataFolder value. With no key at all, Documents would
    // not be tested and no message would come.
    setValue(QStringLiteral("BackFileHidden"), 0);
    TSystemSetting setting;
    EXPECT_EQ(pelorum::test::messages().messages(), QStringList{QStringLiteral("fails to create User folder.")});
    EXPECT_EQ(pelorum::test::messages().calls().front().caption, QString());
    EXPECT_TRUE(QFileInfo::exists(settingFolder() + QStringLiteral("/default.vrhach")));
}

// Files without an extension are copied and folders are followed to any depth shown here. Names
// starting with a dot are left out, as is a folder with a dot inside its name, such as dot.dir.
TEST_F(SystemSettingTest, ShippedTreeIsCopiedAtEveryStart)
{
    const QString shipped = folders.shippedData;
    writeFile(shipped + QStringLiteral("/default.vrhach"), "shipped", kMid);
    writeFile(shipped + QStringLiteral("/noext"), "n", kMid);
    writeFile(shipped + QStringLiteral("/.hidden"), "h", kMid);
    writeFile(shipped + QStringLiteral("/sub/b.txt"), "b", kMid);
    writeFile(shipped + QStringLiteral("/sub/.h"), "h", kMid);
    writeFile(shipped + QStringLiteral("/sub/deeper/c.txt"), "c", kMid);
    writeFile(shipped + QStringLiteral("/dot.dir/d.txt"), "d", kMid);
    writeFile(shipped + QStringLiteral("/.git/e.txt"), "e", kMid);
    // A copy in the setting folder that is newer still gives way.
    writeFile(settingFolder() + QStringLiteral("/default.vrhach"), "edited", kNew);
    // One target folder exists beforehand and sub/deeper does not, so the copy must both fill an
    // existing folder and create a new one.
    QDir().mkpath(settingFolder() + QStringLiteral("/sub"));

    TSystemSetting setting;
    const QString s = settingFolder();
    EXPECT_EQ(readFile(s + QStringLiteral("/default.vrhach")), "shipped");
    // The copy keeps the source's time instead of the time of copying. PrepareSettingFile depends
    // on such times when it compares ages.
    EXPECT_EQ(modifiedOf(s + QStringLiteral("/default.vrhach")), kMid);
    EXPECT_EQ(readFile(s + QStringLiteral("/noext")), "n");
    EXPECT_EQ(readFile(s + QStringLiteral("/sub/b.txt")), "b");
    EXPECT_EQ(readFile(s + QStringLiteral("/sub/deeper/c.txt")), "c");
    EXPECT_EQ(modifiedOf(s + QStringLiteral("/sub/deeper/c.txt")), kMid);
    EXPECT_FALSE(QFileInfo::exists(s + QStringLiteral("/.hidden")));
    EXPECT_FALSE(QFileInfo::exists(s + QStringLiteral("/sub/.h")));
    EXPECT_FALSE(QFileInfo::exists(s + QStringLiteral("/dot.dir")));
    EXPECT_FALSE(QFileInfo::exists(s + QStringLiteral("/.git")));
}

TEST_F(SystemSettingTest, PrepareSettingFileKeepsTheUsersNewerCopy)
{
    struct Case {
        const char* name;
        QDateTime userTime; // invalid: no user copy
        bool force;
        QByteArray expected;
    };
    // The user's file is replaced only when it is older, absent or the call is forced. Equal times
    // keep it, so a copy just made, which carries kMid like its source, is left alone by the next
    // unforced call.
    const Case cases[] = {
        {"user copy newer", kNew, false, "user"},    {"user copy as old", kMid, false, "user"},
        {"user copy older", kOld, false, "setting"}, {"no user copy", QDateTime(), false, "setting"},
        {"forced", kNew, true, "setting"},
    };
    TSystemSetting setting;
    const QString userFile = setting.GetUserFolder() + QStringLiteral("/default.vrhach");
    for (const Case& c : cases) {
        writeFile(settingFolder() + QStringLiteral("/default.vrhach"), "setting", kMid);
        // Removes what the previous case left behind; without this, "no user copy" would find the
        // file from the case before it.
        QFile::remove(userFile);
        if (c.userTime.isValid())
            writeFile(userFile, "user", c.userTime);
        EXPECT_TRUE(setting.PrepareSettingFile(QStringLiteral("default.vrhach"), c.force)) << c.name;
        EXPECT_EQ(readFile(userFile), c.expected) << c.name;
        if (c.expected == "setting") {
            EXPECT_EQ(modifiedOf(userFile), kMid) << c.name;
        }
    }
}

TEST_F(SystemSettingTest, PrepareSettingFileFetchesFromTheShippedData)
{
    // Constructed before the shipped file exists, so the copying at start cannot supply it. The
    // later call must fetch it into the setting folder and from there into the user folder, and
    // the earlier failure must not be remembered.
    TSystemSetting setting;
    EXPECT_FALSE(setting.PrepareSettingFile(QStringLiteral("default_e.vrhach"), false));
    writeFile(folders.shippedData + QStringLiteral("/default_e.vrhach"), "english", kOld);
    ASSERT_TRUE(setting.PrepareSettingFile(QStringLiteral("default_e.vrhach"), false));
    EXPECT_EQ(readFile(settingFolder() + QStringLiteral("/default_e.vrhach")), "english");
    EXPECT_EQ(readFile(setting.GetUserFolder() + QStringLiteral("/default_e.vrhach")), "english");
}

TEST_F(SystemSettingTest, BackFileHiddenIsReadOnceKnown)
{
    {
        TSystemSetting setting;
        EXPECT_FALSE(setting.IsBackFileHidden()); // no key
    }
    setValue(QStringLiteral("BackFileHidden"), QStringLiteral("yes"));
    TSystemSetting setting;
    EXPECT_FALSE(setting.IsBackFileHidden()); // no number: the default, asked again later
    setValue(QStringLiteral("BackFileHidden"), 1);
    EXPECT_TRUE(setting.IsBackFileHidden());
    setValue(QStringLiteral("BackFileHidden"), 0);
    EXPECT_TRUE(setting.IsBackFileHidden()); // known now
    // The remembered answer belongs to one object: a new one reads the stored 0 although the first
    // still answers true.
    TSystemSetting fresh;
    EXPECT_FALSE(fresh.IsBackFileHidden());
}

// No TSystemSetting is constructed in this body; the calls go through the shared instance, and
// both accessors must return the same one.
TEST_F(SystemSettingTest, BoringLogSettingOwnsTheApplicationsSystemSetting)
{
    TBasicBoringLogSetting* instance = TBasicBoringLogSetting::GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance, GetPelorumSetting());
    EXPECT_EQ(instance->GetSettingFolder(), settingFolder());
    EXPECT_FALSE(instance->IsBackFileHidden());
    EXPECT_TRUE(instance->EnsureFolder(root + QStringLiteral("/made"), true));
    EXPECT_NE(GetSystemSetting(), nullptr);
}
