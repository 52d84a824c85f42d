#include "dataio/Savebytempfile.h"

#include "Zipcheck.h"
#include "dataio/Zipfileio.h"
#include "platform/Messageservice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using pelorum::test::filesStartingWith;
using pelorum::test::readFileBytes;
using pelorum::test::writeFileBytes;
using quarn::TSaveByTempFile;

namespace {

// One whole save through the saver, as every writer does it.
bool saveText(const QString& target, const QByteArray& content, bool keepBackup = true)
{
    TSaveByTempFile saver;
    if (!saver.Begin(target, false))
        return false;
    if (!writeFileBytes(saver.tempName, content)) {
        saver.DiscardTemp();
        return false;
    }
    return saver.Commit(keepBackup);
}

} // namespace

TEST(SaveByTempFile, BackupFollowsEachSave)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.gxr"));
    const QString backup = dir.filePath(QStringLiteral("project.bak"));

    ASSERT_TRUE(saveText(target, "one"));
    EXPECT_EQ(readFileBytes(target), "one");
    EXPECT_FALSE(QFile::exists(backup));

    ASSERT_TRUE(saveText(target, "two"));
    EXPECT_EQ(readFileBytes(target), "two");
    EXPECT_EQ(readFileBytes(backup), "one");

    ASSERT_TRUE(saveText(target, "three"));
    EXPECT_EQ(readFileBytes(target), "three");
    EXPECT_EQ(readFileBytes(backup), "two");

    // Nothing of the saves is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(SaveByTempFile, TemporaryFileIsReservedInTheTargetsFolder)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a/b/c/data.json"));
    TSaveByTempFile saver;
    EXPECT_EQ(saver.prefix, QStringLiteral("QU~"));
    ASSERT_TRUE(saver.Begin(target, false));
    EXPECT_EQ(saver.targetName, target);
    const QFileInfo temp(saver.tempName);
    EXPECT_EQ(temp.absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_TRUE(temp.exists());
    EXPECT_EQ(temp.size(), 0);
    EXPECT_TRUE(temp.fileName().startsWith(QStringLiteral("QU~")));
    EXPECT_TRUE(temp.fileName().endsWith(QStringLiteral(".TMP")));

    // A second saver gets another name while the first one is still pending.
    TSaveByTempFile other;
    ASSERT_TRUE(other.Begin(target, false));
    EXPECT_NE(other.tempName, saver.tempName);

    saver.DiscardTemp();
    other.DiscardTemp();
    EXPECT_FALSE(QFile::exists(saver.tempName));
    EXPECT_TRUE(filesStartingWith(dir.filePath(QStringLiteral("a/b/c")), QStringLiteral("QU~")).isEmpty());
}

TEST(SaveByTempFile, BackupNameReplacesTheExtension)
{
    const struct {
        const char* target;
        const char* backup;
    } cases[] = {
        {"/p/project.gxr", "/p/project.bak"}, {"/p/data.json", "/p/data.bak"},  {"/p/a.b.c", "/p/a.b.bak"},
        {"/p/noext", "/p/noext.bak"},         {"/p.d/noext", "/p.d/noext.bak"}, {"plain.vrhach", "plain.bak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSaveByTempFile::BackupNameOf(QString::fromUtf8(c.target)), QString::fromUtf8(c.backup)) << c.target;
}

TEST(SaveByTempFile, WithoutBackupThePreviousFileIsReplaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("data.json"));
    const QString backup = dir.filePath(QStringLiteral("data.bak"));
    ASSERT_TRUE(writeFileBytes(backup, "older backup"));
    ASSERT_TRUE(saveText(target, "first", false));
    ASSERT_TRUE(saveText(target, "second", false));
    EXPECT_EQ(readFileBytes(target), "second");
    EXPECT_EQ(readFileBytes(backup), "older backup");
}

TEST(SaveByTempFile, FailedCommitLeavesTargetAndBackupAsTheyWere)
{
    // Each case makes one step of the commit fail; afterwards the target and
    // the ".bak" file must hold exactly what they held before, and no
    // temporary file may remain.
    // The cause names the step and the system's reason, for the one box the
    // caller shows.
    enum class Fault { TemporaryFileGone, NewFileCannotTakeTheName, BackupCannotTakeTheName };
    const struct {
        Fault fault;
        const char* failure;
    } cases[] = {
        {Fault::TemporaryFileGone, "書き込んだ一時ファイルが保存の途中で消されました(ファイルまたはフォルダが見つかりません)"},
        // A folder renamed onto a file: ENOTDIR.
        {Fault::NewFileCannotTakeTheName, "一時ファイルを保存先の名前にできません(保存先のフォルダがありません)"},
        {Fault::BackupCannotTakeTheName, "前のファイルをバックアップの名前にできません(同じ名前のフォルダがあります)"},
    };
    for (const auto& c : cases) {
        const Fault fault = c.fault;
        SCOPED_TRACE(int(fault));
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("project.gxr"));
        const QString backup = dir.filePath(QStringLiteral("project.bak"));
        ASSERT_TRUE(writeFileBytes(target, "previous"));
        if (fault == Fault::BackupCannotTakeTheName) {
            // A non-empty folder at the backup name refuses any rename onto it.
            ASSERT_TRUE(QDir().mkpath(backup + QStringLiteral("/inside")));
        } else {
            ASSERT_TRUE(writeFileBytes(backup, "older"));
        }

        TSaveByTempFile saver;
        ASSERT_TRUE(saver.Begin(target, false));
        ASSERT_TRUE(writeFileBytes(saver.tempName, "new"));
        if (fault == Fault::TemporaryFileGone) {
            QFile::remove(saver.tempName);
        } else if (fault == Fault::NewFileCannotTakeTheName) {
            // A folder cannot be renamed over a file.
            QFile::remove(saver.tempName);
            ASSERT_TRUE(QDir().mkpath(saver.tempName));
        }
        EXPECT_FALSE(saver.Commit(true));
        EXPECT_EQ(saver.failure, QString::fromUtf8(c.failure));

        EXPECT_EQ(readFileBytes(target), "previous");
        if (fault == Fault::BackupCannotTakeTheName)
            EXPECT_TRUE(QFileInfo(backup).isDir());
        else
            EXPECT_EQ(readFileBytes(backup), "older");
        if (fault == Fault::NewFileCannotTakeTheName)
            QDir(saver.tempName).removeRecursively();
        EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty())
            << filesStartingWith(dir.path(), QStringLiteral("QU~")).join(u' ').toStdString();
    }
}

TEST(SaveByTempFile, TargetNamedLikeItsBackupIsNotLost)
{
    // "x.bak" has itself as backup name: deleting the old backup first would
    // delete the only copy of the file.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("x.bak"));
    ASSERT_TRUE(saveText(target, "one"));
    ASSERT_TRUE(saveText(target, "two"));
    EXPECT_EQ(readFileBytes(target), "two");
}

TEST(SaveByTempFile, BeginFailsWhereNoFileCanBeMade)
{
    QTemporaryDir dir;
    // The folder part of the target is a file, so no folder can be made.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeFileBytes(blocker, "x"));
    TSaveByTempFile saver;
    saver.tempName = QStringLiteral("unchanged");
    EXPECT_FALSE(saver.Begin(blocker + QStringLiteral("/sub/data.json"), false));
    EXPECT_EQ(saver.tempName, QStringLiteral("unchanged"));
    EXPECT_EQ(saver.targetName, blocker + QStringLiteral("/sub/data.json"));
    EXPECT_EQ(saver.failure, QStringLiteral("一時ファイルを作れません(保存先のフォルダがありません)"));
}

TEST(SaveByTempFile, DirectModeWritesTheTargetItself)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("direct.txt"));
    ASSERT_TRUE(writeFileBytes(target, "old"));
    TSaveByTempFile saver;
    ASSERT_TRUE(saver.Begin(target, true));
    EXPECT_EQ(saver.tempName, target);
    ASSERT_TRUE(writeFileBytes(saver.tempName, "new"));
    EXPECT_TRUE(saver.Commit(true));
    saver.DiscardTemp(); // never deletes the target
    EXPECT_EQ(readFileBytes(target), "new");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("direct.bak"))));
}

TEST(SaveByTempFile, AWriterNeverReplacesABakItDidNotWrite)
{
    // The writer knows its backups by a mark in them; what is at the backup
    // names otherwise stays, and the previous version takes the first name
    // that is free or the writer's own.
    const QByteArray mark = "ours:";
    const struct {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> before; // name, content ("" makes a folder)
        const char* backup;                                     // where the previous version goes
    } cases[] = {
        {"free", {}, "p.bak"},
        {"own backup", {{"p.bak", "ours:older"}}, "p.bak"},
        {"user's file", {{"p.bak", "my notes"}}, "p(2).bak"},
        {"user's file and an own one after it", {{"p.bak", "my notes"}, {"p(2).bak", "ours:older"}}, "p(2).bak"},
        {"two of the user's", {{"p.bak", "my notes"}, {"p(2).bak", "more notes"}}, "p(3).bak"},
        {"folder", {{"p.bak", ""}}, "p(2).bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("p.gxr"));
        ASSERT_TRUE(writeFileBytes(target, mark + "previous"));
        for (const auto& [name, content] : c.before) {
            if (content.isEmpty())
                ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromUtf8(name))));
            else
                ASSERT_TRUE(writeFileBytes(dir.filePath(QString::fromUtf8(name)), content));
        }
        pelorum::test::messages().clear();
        TSaveByTempFile saver;
        saver.isOwnBackup = [&](const QString& path) { return readFileBytes(path).startsWith(mark); };
        ASSERT_TRUE(saver.Begin(target, false));
        ASSERT_TRUE(writeFileBytes(saver.tempName, mark + "new"));
        ASSERT_TRUE(saver.Commit(true));
        EXPECT_EQ(readFileBytes(target), mark + "new");
        const QString backup = dir.filePath(QString::fromUtf8(c.backup));
        EXPECT_EQ(saver.backupName, backup);
        EXPECT_EQ(readFileBytes(backup), mark + "previous");
        for (const auto& [name, content] : c.before) {
            const QString path = dir.filePath(QString::fromUtf8(name));
            if (path == backup)
                continue;
            if (content.isEmpty())
                EXPECT_TRUE(QFileInfo(path).isDir()) << name;
            else
                EXPECT_EQ(readFileBytes(path), content) << name;
        }
        const QStringList told = pelorum::test::messages().messages();
        if (QString::fromUtf8(c.backup) == QStringLiteral("p.bak")) {
            EXPECT_TRUE(told.isEmpty());
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith(QDir::toNativeSeparators(dir.filePath(QStringLiteral("p.bak")))));
            EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(backup))) << told[0].toStdString();
        }
        EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty());
    }
}

TEST(SaveByTempFile, WithEveryBackupNameTakenTheSaveStandsWithoutABackupAndSaysSo)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.gxr"));
    ASSERT_TRUE(writeFileBytes(target, "previous"));
    for (int n = 1; n <= 99; ++n)
        ASSERT_TRUE(writeFileBytes(TSaveByTempFile::BackupNameOf(target, n), "the user's"));
    pelorum::test::messages().clear();
    TSaveByTempFile saver;
    saver.isOwnBackup = [](const QString&) { return false; };
    ASSERT_TRUE(saver.Begin(target, false));
    ASSERT_TRUE(writeFileBytes(saver.tempName, "new"));
    ASSERT_TRUE(saver.Commit(true));
    EXPECT_EQ(readFileBytes(target), "new");
    EXPECT_TRUE(saver.backupName.isEmpty());
    for (int n = 1; n <= 99; ++n)
        EXPECT_EQ(readFileBytes(TSaveByTempFile::BackupNameOf(target, n)), "the user's") << n;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 100);
    ASSERT_EQ(pelorum::test::messages().messages().size(), 1);
    EXPECT_TRUE(pelorum::test::messages().messages()[0].contains(QStringLiteral("バックアップは作りませんでした")));
}

TEST(SaveByTempFile, AnotherWritersBackupAtTheNameStaysWithoutAWord)
{
    // Two writers of the program share the ".bak" name of one base name (a
    // project and a workbook): each keeps the other's backup and says nothing
    // of it; only a file of the user's is named, the first one passed by.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> before; // name, content
        const char* backup;                                     // where the previous version goes
        const char* named;                                      // the user's file told of, or ""
    } cases[] = {
        {"other writer's", {{"p.bak", "theirs:older"}}, "p(2).bak", ""},
        {"other writer's and an own one after it",
         {{"p.bak", "theirs:older"}, {"p(2).bak", "ours:older"}},
         "p(2).bak",
         ""},
        {"other writer's, then the user's",
         {{"p.bak", "theirs:older"}, {"p(2).bak", "my notes"}},
         "p(3).bak",
         "p(2).bak"},
        {"the user's, then the other writer's",
         {{"p.bak", "my notes"}, {"p(2).bak", "theirs:older"}},
         "p(3).bak",
         "p.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("p.gxr"));
        ASSERT_TRUE(writeFileBytes(target, "ours:previous"));
        for (const auto& [name, content] : c.before)
            ASSERT_TRUE(writeFileBytes(dir.filePath(QString::fromUtf8(name)), content));
        pelorum::test::messages().clear();
        TSaveByTempFile saver;
        saver.isOwnBackup = [](const QString& path) { return readFileBytes(path).startsWith("ours:"); };
        saver.isOtherProgramBackup = [](const QString& path) { return readFileBytes(path).startsWith("theirs:"); };
        ASSERT_TRUE(saver.Begin(target, false));
        ASSERT_TRUE(writeFileBytes(saver.tempName, "ours:new"));
        ASSERT_TRUE(saver.Commit(true));
        const QString backup = dir.filePath(QString::fromUtf8(c.backup));
        EXPECT_EQ(saver.backupName, backup);
        EXPECT_EQ(readFileBytes(backup), "ours:previous");
        for (const auto& [name, content] : c.before) {
            const QString path = dir.filePath(QString::fromUtf8(name));
            if (path != backup)
                EXPECT_EQ(readFileBytes(path), content) << name;
        }
        const QStringList told = pelorum::test::messages().messages();
        if (*c.named == '\0') {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(told.size(), 1);
            const QString named = QDir::toNativeSeparators(dir.filePath(QString::fromUtf8(c.named)));
            EXPECT_TRUE(told[0].startsWith(named + QStringLiteral(" はこのプログラムが作ったバックアップではない")))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(backup))) << told[0].toStdString();
        }
    }
}

namespace {

// Sets a file's modification time two days back: the age of a temporary must
// not be what keeps it or removes it.
void makeOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
}

// A second process that saves into target through a saver: it reserves its
// temporary, writes it (and the file libzip writes beside it inside
// zip_close), tells the parent the temporary's name, and commits when the
// parent says so. It exits 0 when the commit succeeded.
struct SavingChild {
    pid_t pid = -1;
    int ready = -1; // the parent reads the temporary's name here
    int go = -1;    // the parent writes a byte here to let it commit
    QString tempName;

    bool start(const QString& target, const QByteArray& content)
    {
        int toParent[2];
        int toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0)
            return false;
        pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            TSaveByTempFile saver;
            if (!saver.Begin(target, false) || !writeFileBytes(saver.tempName, content) ||
                !writeFileBytes(saver.tempName + QStringLiteral(".a1b2c3"), "zip_close at work"))
                ::_exit(2);
            const QByteArray name = QFile::encodeName(saver.tempName) + '\n';
            if (::write(toParent[1], name.constData(), size_t(name.size())) != name.size())
                ::_exit(3);
            char byte = 0;
            if (::read(toChild[0], &byte, 1) != 1)
                ::_exit(4);
            QFile::remove(saver.tempName + QStringLiteral(".a1b2c3"));
            ::_exit(saver.Commit(false) ? 0 : 1);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        ready = toParent[0];
        go = toChild[1];
        QByteArray name;
        char c = 0;
        while (::read(ready, &c, 1) == 1 && c != '\n')
            name += c;
        tempName = QFile::decodeName(name);
        return !tempName.isEmpty();
    }

    // Lets it commit; its exit status.
    int finish()
    {
        const char byte = 1;
        if (::write(go, &byte, 1) != 1)
            return -1;
        return wait();
    }

    // Kills it mid-save, as a crash or a power cut would.
    void kill()
    {
        ::kill(pid, SIGKILL);
        wait();
    }

    int wait()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(ready);
        ::close(go);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ~SavingChild()
    {
        if (pid > 0)
            kill();
    }
};

} // namespace

// Two copies of the program saving into one folder: the clean-up of one (at
// its own save or open) never removes what the other is writing, however old
// its time; what a killed save left goes, however new.
TEST(SaveByTempFile, CleanUpLeavesALiveSaveOfAnotherProcessAndRemovesAKilledOnes)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("site.gxr"));
    ASSERT_TRUE(writeFileBytes(target, "previous"));

    SavingChild killed;
    ASSERT_TRUE(killed.start(target, "half written"));
    killed.kill();
    SavingChild live;
    ASSERT_TRUE(live.start(target, "new"));
    // And one of this process, pending.
    TSaveByTempFile pending;
    ASSERT_TRUE(pending.Begin(dir.filePath(QStringLiteral("other.gxr")), false));

    const QStringList liveFiles{live.tempName, live.tempName + QStringLiteral(".a1b2c3"),
                                live.tempName + QStringLiteral(".lock"), pending.tempName};
    const QStringList killedFiles{killed.tempName, killed.tempName + QStringLiteral(".a1b2c3"),
                                  killed.tempName + QStringLiteral(".lock")};
    for (const QString& path : liveFiles + killedFiles) {
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        makeOld(path);
    }

    EXPECT_EQ(TSaveByTempFile::RemoveLeftoverTemps(target), 2);
    for (const QString& path : killedFiles)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : liveFiles)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // A whole save of another project in the folder runs the same clean-up.
    quarn::TZipFileIo zip;
    ASSERT_TRUE(zip.WriteEntry(QStringLiteral("a.xml"), QByteArray("a"), false));
    ASSERT_TRUE(zip.Save(dir.filePath(QStringLiteral("third.gxr")), true));
    for (const QString& path : liveFiles)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    EXPECT_EQ(live.finish(), 0) << "the other process's save fails";
    EXPECT_EQ(readFileBytes(target), "new");
    pending.DiscardTemp();
    EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty())
        << filesStartingWith(dir.path(), QStringLiteral("QU~")).join(u' ').toStdString();
}

namespace {

// The entries of a folder, sorted: what a save left there.
QStringList entriesOf(const QString& folder)
{
    QDir dir(folder);
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

} // namespace

// rename() of one link onto another name of the same file succeeds and does
// nothing. Two saves that linked the same previous version meet so at the
// backup's name; a temporary that became the target's second name meets so
// at the target. Either way the save's own name must not stay behind.
TEST(SaveByTempFile, ANameOfTheSameFileAtTheNewNameLeavesNoTemporary)
{
    {
        // The backup is already the previous version: what a save beside
        // this one made of it.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("p.gxr"));
        const QString backup = dir.filePath(QStringLiteral("p.bak"));
        ASSERT_TRUE(writeFileBytes(target, "previous"));
        ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()), 0);
        ASSERT_TRUE(saveText(target, "new"));
        EXPECT_EQ(readFileBytes(target), "new");
        EXPECT_EQ(readFileBytes(backup), "previous");
        EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral("p.bak"), QStringLiteral("p.gxr")}));
    }
    for (const bool keepBackup : {false, true}) {
        // The target is already the temporary, under a second name.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("p.gxr"));
        TSaveByTempFile saver;
        ASSERT_TRUE(saver.Begin(target, false));
        ASSERT_TRUE(writeFileBytes(saver.tempName, "new"));
        ASSERT_EQ(::link(QFile::encodeName(saver.tempName).constData(), QFile::encodeName(target).constData()), 0);
        ASSERT_TRUE(saver.Commit(keepBackup)) << saver.failure.toStdString();
        EXPECT_EQ(readFileBytes(target), "new");
        EXPECT_TRUE(filesStartingWith(dir.path(), QStringLiteral("QU~")).isEmpty())
            << keepBackup << ' ' << entriesOf(dir.path()).join(u' ').toStdString();
    }
}

// Two copies of the program saving one project at the same moment, round
// after round, through the archive's own save: whichever wins, each round
// ends with the project, its backup, and nothing else.
TEST(SaveByTempFile, TwoProgramsSavingOneProjectAtOnceLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("p.gxr"));
    constexpr int kRounds = 200;
    struct Saver {
        pid_t pid = -1;
        int go = -1;   // a byte per round from the parent
        int done = -1; // a byte per round back: 1 saved, 0 failed
    };
    Saver savers[2];
    for (int n = 0; n < 2; ++n) {
        int toChild[2];
        int toParent[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(toParent), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            for (int round = 0; round < kRounds; ++round) {
                char byte = 0;
                if (::read(toChild[0], &byte, 1) != 1)
                    ::_exit(2);
                quarn::TZipFileIo zip;
                const QByteArray content = QByteArray::number(n) + ':' + QByteArray::number(round);
                const char saved = zip.WriteEntry(QStringLiteral("a.xml"), content, false) && zip.Save(target, true);
                if (::write(toParent[1], &saved, 1) != 1)
                    ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        savers[n] = {pid, toChild[1], toParent[0]};
    }
    int failedSaves = 0;
    QStringList leftBehind;
    for (int round = 0; round < kRounds; ++round) {
        const char byte = 1;
        for (const Saver& saver : savers)
            ASSERT_EQ(::write(saver.go, &byte, 1), 1);
        for (const Saver& saver : savers) {
            char saved = 0;
            ASSERT_EQ(::read(saver.done, &saved, 1), 1);
            failedSaves += saved ? 0 : 1;
        }
        const QStringList entries = entriesOf(dir.path());
        const QStringList expected = round == 0 && entries.size() == 1
                                         ? QStringList{QStringLiteral("p.gxr")}
                                         : QStringList{QStringLiteral("p.bak"), QStringLiteral("p.gxr")};
        if (entries != expected)
            leftBehind << QStringLiteral("round %1: %2").arg(round).arg(entries.join(u' '));
    }
    for (const Saver& saver : savers) {
        int status = 0;
        ::waitpid(saver.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(saver.go);
        ::close(saver.done);
    }
    EXPECT_EQ(failedSaves, 0);
    EXPECT_TRUE(leftBehind.isEmpty()) << leftBehind.join(u'\n').toStdString();
    // What stands is one of the saves of the last round, whole.
    const pelorum::test::ZipCheckResult zip = pelorum::test::checkZipFile(target);
    ASSERT_TRUE(zip.ok) << zip.error.toStdString();
    ASSERT_EQ(zip.entries.size(), 1u);
    EXPECT_TRUE(zip.entries[0].content.endsWith(QByteArray(QByteArray(":") + QByteArray::number(kRounds - 1))));
}
