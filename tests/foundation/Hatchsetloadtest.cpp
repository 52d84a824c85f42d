// Loading the hatch set from the user folder, merging a newer edition, the
// JSON save that keeps (and on request un-hides) the ".bak" copy, and the
// shipped sets themselves.

#include "foundation/Boringlogsetting.h"
#include "foundation/Hatchsetfile.h"
#include "foundation/Programcache.h"
#include "foundation/Systemsetting.h"

#include "dataio/Jsonfile.h"

#include "Qtprint.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString shippedDataDir()
{
    return QDir::cleanPath(pelorum::test::testDataDir() + QStringLiteral("/../../data"));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

THachEntry makeEntry(int32_t code, const QString& name, const QString& symbol = QString())
{
    THachEntry e;
    e.code = code;
    e.name = name;
    e.symbol = symbol;
    return e;
}

// Everything but the name and patterns, which the cases check themselves.
QString describe(const THachEntries& list)
{
    QStringList out;
    for (const THachEntry& e : list)
        out << QStringLiteral("%1:%2:%3:%4").arg(e.code).arg(e.name, e.symbol).arg(e.GetPatternCount());
    return out.join(u' ');
}

// Settings and folders of a private, temporary installation: the shipped
// data of the source tree, an empty setting folder and user folder.
class HatchSetLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        folders.appData = tmp.filePath(QStringLiteral("appdata"));
        folders.documents = tmp.filePath(QStringLiteral("Documents"));
        folders.program = tmp.filePath(QStringLiteral("program"));
        folders.shippedData = shippedDataDir();
        QDir().mkpath(folders.documents);
        quarn::SetSystemFolders(folders);
        cacheFile = tmp.filePath(QStringLiteral("cache.ini"));
        quarn::SetProgramCacheFile(cacheFile);
        pelorum::test::messages().clear();
    }
    void TearDown() override
    {
        quarn::SetSystemFolders({});
        quarn::SetProgramCacheFile(QString());
    }
    void setBackFileHidden(bool on)
    {
        QSettings s(cacheFile, QSettings::IniFormat);
        s.setValue(QStringLiteral("Software/QuarnSoftware/Pelorum/BackFileHidden"), on ? 1 : 0);
    }
    QString userFolder() const { return folders.documents + QStringLiteral("/QuarnSoftware/Pelorum"); }

    // A default file of edition 1 in a folder of its own: 531211000 砂 and
    // 111200002 砂岩 in rock, 221020300 凝灰岩 in form.
    QString writeDefault()
    {
        TBoringHachData set;
        set.makerId = 1;
        set.rock = {makeEntry(531211000, QStringLiteral("砂"), QStringLiteral("S")),
                    makeEntry(111200002, QStringLiteral("砂岩"), QStringLiteral("Ss"))};
        THachEntry tuff = makeEntry(221020300, QStringLiteral("凝灰岩"));
        tuff.codeType = hctForm;
        set.form = {tuff};
        const QString path = tmp.filePath(QStringLiteral("user/default.vrhach"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(set.Save(path));
        return path;
    }
    // An update of the given edition: 531211000 renamed and given a
    // pattern, 531111000 new.
    QString writeUpdate(int32_t makerId)
    {
        TBoringHachData set;
        set.makerId = makerId;
        THachEntry sand = makeEntry(531211000, QStringLiteral("砂(新)"), QStringLiteral("S2"));
        THachPattern dots;
        dots.moveX = 8;
        dots.moveY = 8;
        THachPatternCommand dot(hckCircle);
        dot.parameters = {2, 2, 1, 1, 0};
        dots.AddCommand(dot);
        sand.AddPattern(dots);
        set.rock = {sand, makeEntry(531111000, QStringLiteral("礫"))};
        const QString path = tmp.filePath(QStringLiteral("update.vrhach"));
        EXPECT_TRUE(set.Save(path));
        return path;
    }

    QTemporaryDir tmp;
    quarn::TSystemFolders folders;
    QString cacheFile;
};

// Fails the merge of one category, as a copy that runs out of memory would.
class FailingMergeSet : public TBoringHachData {
public:
    explicit FailingMergeSet(int failAt) : failAt_(failAt) {}
    bool MergeCategory(THachEntries& working, const THachEntries& other, bool overwrite, bool replaceNames) override
    {
        if (++calls_ == failAt_)
            return false;
        return TBoringHachData::MergeCategory(working, other, overwrite, replaceNames);
    }

private:
    int failAt_;
    int calls_ = 0;
};

}  // namespace

TEST_F(HatchSetLoadTest, FileNamesAndPaths)
{
    EXPECT_EQ(GetHachFileName(false), QStringLiteral("default.vrhach"));
    EXPECT_EQ(GetHachFileName(true), QStringLiteral("default_e.vrhach"));
    TBasicBoringLogSetting setting;
    QString defaultPath;
    QString updatePath = QStringLiteral("x");
    EXPECT_TRUE(GetHachFilePaths(true, defaultPath, updatePath));
    EXPECT_EQ(defaultPath, userFolder() + QStringLiteral("/default_e.vrhach"));
    EXPECT_TRUE(updatePath.isEmpty());
    // The path step brought the user's copy from the shipped data.
    EXPECT_EQ(readFile(defaultPath), readFile(shippedDataDir() + QStringLiteral("/default_e.vrhach")));
}

TEST_F(HatchSetLoadTest, LoadsTheShippedSetThroughTheUserFolder)
{
    TBasicBoringLogSetting setting;
    ASSERT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("/default.vrhach")));
    TBoringHachData japanese;
    ASSERT_TRUE(japanese.LoadWithUpdate(false));
    EXPECT_TRUE(QFileInfo::exists(userFolder() + QStringLiteral("/default.vrhach")));
    EXPECT_EQ(japanese.makerId, 1);
    ASSERT_FALSE(japanese.rock.empty());
    EXPECT_EQ(japanese.rock.front().code, 531111000);
    EXPECT_EQ(japanese.rock.front().name, QStringLiteral("礫"));

    TBoringHachData english;
    ASSERT_TRUE(english.LoadWithUpdate(true));
    EXPECT_EQ(english.rock.front().name, QStringLiteral("Gravel"));
    EXPECT_EQ(english.rock.size(), japanese.rock.size());

    // The user's own copy is what is read, once it is there and not older.
    TBoringHachData edited = japanese;
    edited.rock.front().name = QStringLiteral("私の礫");
    ASSERT_TRUE(edited.Save(userFolder() + QStringLiteral("/default.vrhach")));
    TBoringHachData again;
    ASSERT_TRUE(again.LoadWithUpdate(false));
    EXPECT_EQ(again.rock.front().name, QStringLiteral("私の礫"));
    EXPECT_TRUE(pelorum::test::messages().calls().empty());
}

TEST_F(HatchSetLoadTest, NoShippedSetLeavesAnEmptySet)
{
    folders.shippedData = tmp.filePath(QStringLiteral("nothing"));
    quarn::SetSystemFolders(folders);
    TBasicBoringLogSetting setting;
    TBoringHachData set;
    EXPECT_FALSE(set.LoadWithUpdate(false));
    EXPECT_TRUE(set.rock.empty());
    EXPECT_EQ(set.makerId, 0);
    EXPECT_TRUE(pelorum::test::messages().calls().empty());
}

TEST(HatchSetMerge, RulesOfOverwriteAndNames)
{
    auto base = [] {
        TBoringHachData set;
        set.rock = {makeEntry(1, QStringLiteral("a"), QStringLiteral("sa")), makeEntry(2, QStringLiteral("b"), QStringLiteral("sb"))};
        set.mform = {makeEntry(7, QStringLiteral("m"))};
        return set;
    };
    TBoringHachData other;
    THachEntry changed = makeEntry(2, QStringLiteral("B"), QStringLiteral("SB"));
    changed.hasColor = true;
    changed.color = 255;
    changed.arrange = haSilty;
    changed.AddPattern(THachPattern());
    other.rock = {changed, makeEntry(3, QStringLiteral("c")), makeEntry(3, QStringLiteral("c2"), QStringLiteral("s3"))};
    other.makerId = 9;

    struct Case {
        bool overwrite;
        bool replaceNames;
        const char* rock;
    } cases[] = {
        // in place, the name included; a new code appended, then updated by
        // a later entry of the same code
        {true, true, "1:a:sa:0 2:B:SB:1 3:c2:s3:0"},
        {true, false, "1:a:sa:0 2:b:SB:1 3:c:s3:0"},
        {false, true, "1:a:sa:0 2:b:sb:0 3:c::0"},
    };
    for (const Case& c : cases) {
        TBoringHachData set = base();
        ASSERT_TRUE(set.Merge(other, c.overwrite, c.replaceNames));
        EXPECT_EQ(describe(set.rock), QString::fromUtf8(c.rock)) << c.overwrite << c.replaceNames;
        EXPECT_EQ(set.makerId, 0);
        EXPECT_EQ(describe(set.mform), QStringLiteral("7:m::0"));
        if (c.overwrite) {
            EXPECT_TRUE(set.rock[1].hasColor);
            EXPECT_EQ(set.rock[1].color, 255);
            EXPECT_EQ(set.rock[1].arrange, haSilty);
        }
    }
    // A failure in any category changes nothing at all.
    for (int failAt = 1; failAt <= 4; ++failAt) {
        FailingMergeSet set(failAt);
        static_cast<TBoringHachData&>(set) = base();
        EXPECT_FALSE(set.Merge(other, true, true));
        EXPECT_EQ(describe(set.rock), QStringLiteral("1:a:sa:0 2:b:sb:0"));
    }
}

TEST_F(HatchSetLoadTest, UpdateStep)
{
    TBasicBoringLogSetting setting;
    auto& box = pelorum::test::messages();

    // No update path: the default load alone decides.
    {
        const QString path = writeDefault();
        TBoringHachData set;
        EXPECT_TRUE(set.LoadWithUpdatePaths(path, QString()));
        EXPECT_EQ(describe(set.rock), QStringLiteral("531211000:砂:S:0 111200002:砂岩:Ss:0"));
        EXPECT_FALSE(TBoringHachData().LoadWithUpdatePaths(tmp.filePath(QStringLiteral("none.vrhach")), QString()));
    }
    // Same edition: nothing happens, the update's entries are not even read.
    {
        const QString path = writeDefault();
        const QString update = tmp.filePath(QStringLiteral("same.vrhach"));
        QFile f(update);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"file_type": "VR_HACH_SET", "file_version": 102, "maker_id": 1, "hachs": [7]})");
        f.close();
        const QByteArray before = readFile(path);
        TBoringHachData set;
        EXPECT_TRUE(set.LoadWithUpdatePaths(path, update));
        EXPECT_EQ(set.makerId, 1);
        EXPECT_EQ(readFile(path), before);
        // A version-100 update has edition 0: never newer.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(R"({"file_type": "VR_HACH_SET", "file_version": 100, "maker_id": 9, "hachs": []})");
        f.close();
        EXPECT_TRUE(TBoringHachData().LoadWithUpdatePaths(path, update));
        EXPECT_EQ(readFile(path), before);
        EXPECT_TRUE(box.calls().empty());
    }
    // A newer edition is merged with names, takes the new makerId and is
    // saved; the previous file stays as ".bak".
    {
        const QString path = writeDefault();
        const QByteArray before = readFile(path);
        TBoringHachData set;
        EXPECT_TRUE(set.LoadWithUpdatePaths(path, writeUpdate(2)));
        EXPECT_EQ(set.makerId, 2);
        EXPECT_EQ(describe(set.rock), QStringLiteral("531211000:砂(新):S2:1 111200002:砂岩:Ss:0 531111000:礫::0"));
        EXPECT_EQ(set.form.size(), 1u);
        TBoringHachData saved;
        ASSERT_TRUE(saved.Load(path));
        EXPECT_EQ(saved.makerId, 2);
        EXPECT_EQ(describe(saved.rock), describe(set.rock));
        EXPECT_EQ(readFile(tmp.filePath(QStringLiteral("user/default.bak"))), before);
        EXPECT_TRUE(box.calls().empty());
    }
    // An update that cannot be found or is refused: false, no message.
    {
        const QString refused = tmp.filePath(QStringLiteral("v103.vrhach"));
        QFile f(refused);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"file_type": "VR_HACH_SET", "file_version": 103, "maker_id": 5, "hachs": []})");
        f.close();
        for (const QString& update : {tmp.filePath(QStringLiteral("gone.vrhach")), refused}) {
            const QString path = writeDefault();
            TBoringHachData set;
            EXPECT_FALSE(set.LoadWithUpdatePaths(path, update));
            EXPECT_EQ(set.makerId, 1);
            EXPECT_EQ(describe(set.rock), QStringLiteral("531211000:砂:S:0 111200002:砂岩:Ss:0"));
        }
    }
    EXPECT_TRUE(box.calls().empty());
}

TEST_F(HatchSetLoadTest, UpdateFailuresShowTheirMessages)
{
    TBasicBoringLogSetting setting;
    auto& box = pelorum::test::messages();
    const QString unchanged = QStringLiteral("531211000:砂:S:0 111200002:砂岩:Ss:0");

    // Entries of a newer update that cannot be read.
    {
        const QString path = writeDefault();
        const QString update = tmp.filePath(QStringLiteral("broken.vrhach"));
        QFile f(update);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"file_type": "VR_HACH_SET", "file_version": 102, "maker_id": 5,
                    "hachs": [{"code": 1, "patterns": [{"commands": [{"command": "spiral"}]}]}]})");
        f.close();
        box.clear();
        TBoringHachData set;
        EXPECT_FALSE(set.LoadWithUpdatePaths(path, update));
        EXPECT_EQ(box.messages(), QStringList{QStringLiteral("更新されたハッチデータの読み込みに失敗しました")});
        EXPECT_EQ(set.makerId, 1);
        EXPECT_EQ(describe(set.rock), unchanged);
    }
    // A merge that fails.
    {
        const QString path = writeDefault();
        const QByteArray before = readFile(path);
        box.clear();
        FailingMergeSet set(2);
        EXPECT_FALSE(set.LoadWithUpdatePaths(path, writeUpdate(2)));
        EXPECT_EQ(box.messages(), QStringList{QStringLiteral("ハッチデータの更新に失敗しました")});
        EXPECT_EQ(set.makerId, 1);
        EXPECT_EQ(describe(set.rock), unchanged);
        EXPECT_EQ(readFile(path), before);
    }
    // A save that fails: the merged set stays in memory, the file on disk
    // keeps the old edition. A disk that is full stops the save (even for a
    // user who may write anywhere; a folder at "default.bak" no longer does:
    // the backup then goes beside it).
    {
        const QString path = writeDefault();
        const QByteArray before = readFile(path);
        const QString update = writeUpdate(3);
        const int rc = pelorum::test::runWithFileSizeLimit(16, [&] {
            box.clear();
            TBoringHachData set;
            if (set.LoadWithUpdatePaths(path, update))
                return 1;
            if (box.messages() != QStringList{QStringLiteral("ハッチデータの更新保存に失敗しました")})
                return 2;
            if (set.makerId != 3 || set.rock.size() != 3u)
                return 3;
            return 0;
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(readFile(path), before);
    }
}

TEST_F(HatchSetLoadTest, JsonSaveKeepsAndUnhidesTheBackup)
{
    quarn::TJsonParse json;
    json.SetHeader(QStringLiteral("T"), 1);
    const QString path = tmp.filePath(QStringLiteral("s/default.vrhach"));
    const QString backup = tmp.filePath(QStringLiteral("s/default.bak"));
    const auto writeOwner = QFileDevice::WriteOwner;

    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        QDir(tmp.filePath(QStringLiteral("s"))).removeRecursively();
        setBackFileHidden(hidden);
        TBasicBoringLogSetting setting;
        ASSERT_EQ(TBasicBoringLogSetting::GetInstance(), &setting);
        // The first save has no previous version and makes no ".bak".
        ASSERT_TRUE(SaveJsonAndHideBackup(json, path));
        EXPECT_FALSE(QFileInfo::exists(backup));
        // A read-only previous version becomes the ".bak" file.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        ASSERT_TRUE(SaveJsonAndHideBackup(json, path));
        ASSERT_TRUE(QFileInfo::exists(backup));
        EXPECT_EQ(bool(QFile::permissions(backup) & writeOwner), hidden);
        EXPECT_TRUE(QFile::permissions(path) & writeOwner);
    }
    // A ".bak" of the user's own is neither replaced nor given other rights:
    // the backup made beside it is.
    {
        QDir(tmp.filePath(QStringLiteral("s"))).removeRecursively();
        setBackFileHidden(true);
        TBasicBoringLogSetting setting;
        ASSERT_TRUE(SaveJsonAndHideBackup(json, path));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
        {
            QFile notes(backup);
            ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("my notes") == 8);
        }
        ASSERT_TRUE(QFile::setPermissions(backup, QFileDevice::ReadOwner));
        ASSERT_TRUE(SaveJsonAndHideBackup(json, path));
        EXPECT_EQ(readFile(backup), QByteArray("my notes"));
        EXPECT_EQ(QFile::permissions(backup) & (QFileDevice::ReadOwner | writeOwner), QFileDevice::ReadOwner);
        const QString beside = tmp.filePath(QStringLiteral("s/default(2).bak"));
        ASSERT_TRUE(QFileInfo::exists(beside));
        EXPECT_TRUE(QFile::permissions(beside) & writeOwner);
        QFile::setPermissions(backup, QFileDevice::ReadOwner | writeOwner);
        pelorum::test::messages().clear();
    }
    // A failed save returns false and leaves the backup alone.
    const QByteArray kept = readFile(backup);
    TBasicBoringLogSetting setting;
    EXPECT_FALSE(SaveJsonAndHideBackup(json, tmp.filePath(QStringLiteral("s/default.vrhach/x/y"))));
    EXPECT_EQ(readFile(backup), kept);
}

TEST_F(HatchSetLoadTest, DestroyedSettingIsNoLongerTheInstance)
{
    TBasicBoringLogSetting* outer = nullptr;
    {
        TBasicBoringLogSetting first;
        outer = &first;
        {
            TBasicBoringLogSetting second;
            EXPECT_EQ(TBasicBoringLogSetting::GetInstance(), &second);
        }
        EXPECT_NE(TBasicBoringLogSetting::GetInstance(), nullptr);
    }
    // Every setting made here is gone: the application's own is handed out.
    TBasicBoringLogSetting* now = TBasicBoringLogSetting::GetInstance();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, outer);
    EXPECT_EQ(TBasicBoringLogSetting::GetInstance(), now);
}

// The shipped sets: what the generator wrote, loadable, every code in its
// category once, special ground without patterns, every other entry drawn.
TEST(ShippedHatchSets, LoadAndHoldEveryCode)
{
    const QString dir = shippedDataDir();
    TBoringHachData japanese;
    TBoringHachData english;
    ASSERT_TRUE(japanese.Load(dir + QStringLiteral("/default.vrhach")));
    ASSERT_TRUE(english.Load(dir + QStringLiteral("/default_e.vrhach")));
    quarn::TJsonParse parser;
    ASSERT_TRUE(parser.LoadFromFile(dir + QStringLiteral("/default.vrhach")));
    EXPECT_TRUE(parser.CheckFileType(QStringLiteral("VR_HACH_SET")));
    EXPECT_EQ(parser.GetFileVersion(), 102);
    EXPECT_EQ(japanese.makerId, 1);
    EXPECT_EQ(english.makerId, 1);

    // The soil codes, the waste code and the man-made grounds.
    const std::pair<int32_t, const char16_t*> rock[] = {
        {531111000, u"礫"},     {531100000, u"礫質土"},        {531120000, u"砂礫"},
        {531211000, u"砂"},     {531200000, u"砂質土"},        {532110000, u"シルト"},
        {532120000, u"粘土"},   {532100000, u"粘性土"},        {532200000, u"有機質土"},
        {532300000, u"火山灰質粘性土"}, {533100000, u"高有機質土"}, {540120000, u"火山灰"},
        {510000000, u"石"},     {534000000, u"廃棄物"},
    };
    for (const auto& [code, name] : rock) {
        const auto it = std::find_if(japanese.rock.begin(), japanese.rock.end(), [code](const THachEntry& e) { return e.code == code; });
        ASSERT_NE(it, japanese.rock.end()) << code;
        EXPECT_EQ(it->name, QString::fromUtf16(name));
    }
    const std::pair<int32_t, const char16_t*> form[] = {
        {599200001, u"盛土・埋土"}, {599200002, u"盛土・埋土"}, {599200003, u"表土"}};
    for (const auto& [code, name] : form) {
        const auto it = std::find_if(japanese.form.begin(), japanese.form.end(), [code](const THachEntry& e) { return e.code == code; });
        ASSERT_NE(it, japanese.form.end()) << code;
        EXPECT_EQ(it->name, QString::fromUtf16(name));
    }
    EXPECT_TRUE(japanese.mform.empty());

    for (int type = 1; type <= 4; ++type) {
        const THachEntries& ja = *japanese.GetCategory(type);
        const THachEntries& en = *english.GetCategory(type);
        ASSERT_EQ(ja.size(), en.size());
        QSet<int32_t> codes;
        for (size_t i = 0; i < ja.size(); ++i) {
            const THachEntry& e = ja[i];
            SCOPED_TRACE(e.code);
            EXPECT_EQ(e.codeType, type);
            EXPECT_FALSE(codes.contains(e.code));
            codes.insert(e.code);
            EXPECT_FALSE(e.name.isEmpty());
            // Same codes and patterns; English names written in ASCII.
            EXPECT_EQ(en[i].code, e.code);
            EXPECT_EQ(en[i].GetPatternCount(), e.GetPatternCount());
            EXPECT_NE(en[i].name, e.name);
            for (QChar c : en[i].name)
                EXPECT_LT(c.unicode(), 0x80);
            if (e.GetSpecialKind() != hskNone) {
                EXPECT_EQ(e.GetPatternCount(), 0);
                continue;
            }
            ASSERT_GE(e.GetPatternCount(), 1);
            for (const THachPattern& p : e.patterns) {
                EXPECT_FALSE(p.refer);
                ASSERT_GE(p.GetCommandCount(), 1);
                for (const THachPatternCommand& c : p.commands) {
                    EXPECT_GE(c.kind, 1);
                    EXPECT_LE(c.kind, 8);
                }
            }
        }
    }
    // Every entry draws differently from every other of its category.
    for (int type = 1; type <= 3; ++type) {
        QSet<QByteArray> looks;
        for (const THachEntry& e : *japanese.GetCategory(type)) {
            if (e.GetSpecialKind() != hskNone)
                continue;
            quarn::TJsonObject object;
            japanese.WritePatterns(object, e);
            quarn::TJsonParse one;
            one.root.AttachChild(object.children.front());
            const QByteArray look = one.SaveToBytes();
            EXPECT_FALSE(looks.contains(look)) << e.code;
            looks.insert(look);
        }
    }
}

TEST(ShippedHatchSets, FoundBesideTheTestPrograms)
{
    // With no folder given, the shipped data is the data folder beside the
    // program, which the build links to the repository's data folder.
    quarn::SetSystemFolders({});
    const QString shipped = quarn::GetSystemFolders().shippedData;
    EXPECT_EQ(readFile(shipped + QStringLiteral("/default.vrhach")),
              readFile(shippedDataDir() + QStringLiteral("/default.vrhach")));
    EXPECT_EQ(readFile(shipped + QStringLiteral("/default_e.vrhach")),
              readFile(shippedDataDir() + QStringLiteral("/default_e.vrhach")));
}
