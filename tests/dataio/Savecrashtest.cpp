// A save killed at any moment (power cut, crash, kill -9) must leave either the
// previous project file or the complete new one at the path, never neither.
// A forked child saves the project over and over, alternating between two
// versions; the parent kills it at a random moment and checks what is on disk.
// Random moments rarely hit the few microseconds between two renames, so a
// second test traces the child's system calls and kills it right before and
// right after each call that changes a name, flushes or deletes a file; a
// third checks that the next open removes what those kills left.

#include "dataio/Zipfileio.h"

#include "Zipcheck.h"
#include "common/Tracedchild.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using pelorum::test::checkZipFile;
using pelorum::test::TraceMode;
using pelorum::test::traceNameAndFlushCalls;
using pelorum::test::TraceResult;
using quarn::TZipFileIo;

namespace {

using Version = std::vector<std::pair<QString, QByteArray>>;

QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Two versions of one project: the registry entries differ, each has an entry
// the other lacks, and the delivered originals (kept, copied from the
// previous file at every save) are shared.
Version makeVersion(int v)
{
    Version entries;
    entries.push_back(
        {QStringLiteral("options.xml"), QByteArray("<options version=\"") + QByteArray::number(v) + "\" />"});
    for (int i = 0; i < 6; ++i) {
        entries.push_back({QStringLiteral("original/B%1.PDF").arg(i), noise(48 * 1024, quint32(i))});
    }
    entries.push_back({QStringLiteral("strata.xml"), QByteArray(20000 + 5000 * v, char('a' + v))});
    entries.push_back(
        {v == 0 ? QStringLiteral("only0.xml") : QStringLiteral("only1.xml"), noise(30000, quint32(100 + v))});
    return entries;
}

const Version& versionOf(int v)
{
    static const Version versions[2] = {makeVersion(0), makeVersion(1)};
    return versions[v];
}

// Which version the file holds: 0 or 1, or -1 with the reason.
int versionOnDisk(const QString& path, std::string& why)
{
    const auto check = checkZipFile(path);
    if (!check.ok) {
        why = check.error.toStdString();
        return -1;
    }
    for (int v = 0; v < 2; ++v) {
        const Version& expected = versionOf(v);
        if (check.entries.size() != expected.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < expected.size() && same; ++i)
            same = check.entries[i].name == expected[i].first && check.entries[i].content == expected[i].second;
        if (same)
            return v;
    }
    why = "entries match neither version";
    return -1;
}

// Turns the open project into the other version and saves it.
bool saveOtherVersion(TZipFileIo& zip, const QString& target)
{
    QByteArray options;
    if (!zip.ReadEntry(QStringLiteral("options.xml"), options, true))
        return false;
    const int next = options.contains("version=\"0\"") ? 1 : 0;
    const Version& now = versionOf(next);
    zip.DeleteEntry(next == 1 ? QStringLiteral("only0.xml") : QStringLiteral("only1.xml"));
    for (const auto& [name, content] : now) {
        if (!name.startsWith(QStringLiteral("original/")))
            zip.WriteEntry(name, content, true);
    }
    return zip.Save(target, true);
}

// The child of the random kills: saves for ever.
[[noreturn]] void saveForever(const QString& target)
{
    TZipFileIo zip;
    if (!zip.Open(target, 0))
        _exit(2);
    zip.Close(false);
    for (;;) {
        if (!saveOtherVersion(zip, target))
            _exit(4);
    }
}

void writeVersion(const QString& path, int v)
{
    TZipFileIo zip;
    for (const auto& [name, content] : versionOf(v))
        ASSERT_TRUE(zip.WriteEntry(name, content, false));
    ASSERT_TRUE(zip.Save(path, false));
}

} // namespace

TEST(ProjectSaveCrash, KilledSaveLeavesThePreviousOrTheNewFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.gxr"));
    const QString backup = dir.filePath(QStringLiteral("project.bak"));
    {
        TZipFileIo zip;
        for (const auto& [name, content] : versionOf(0))
            ASSERT_TRUE(zip.WriteEntry(name, content, false));
        ASSERT_TRUE(zip.Save(target, true));
    }

    // Kill within a few saves' time, measured here so that a slow machine
    // still sees saves complete between the kills.
    QElapsedTimer timer;
    timer.start();
    {
        TZipFileIo zip;
        ASSERT_TRUE(zip.Open(target, 0));
        zip.Close(false);
        ASSERT_TRUE(saveOtherVersion(zip, dir.filePath(QStringLiteral("timing.gxr"))));
    }
    const quint32 window = quint32(std::max<qint64>(4000, timer.nsecsElapsed() / 1000 * 4));

    const quint32 seed = quint32(std::time(nullptr));
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::map<int, int> seen;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveForever(target);
        ::usleep(useconds_t(random.bounded(window)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);

        std::string why;
        const int v = versionOnDisk(target, why);
        ASSERT_GE(v, 0) << why;
        ++seen[v];
        if (QFile::exists(backup)) {
            ASSERT_GE(versionOnDisk(backup, why), 0) << "backup: " << why;
        }
    }
    // The child got saves done between the kills.
    EXPECT_EQ(seen.size(), 2u);
}

#if defined(__x86_64__)

namespace {

// One save of the other version in a traced child.
TraceResult tracedSave(const QString& target, TraceMode mode, int at)
{
    return traceNameAndFlushCalls(
        [&target] {
            TZipFileIo zip;
            if (!zip.Open(target, 0))
                return false;
            zip.Close(false);
            return saveOtherVersion(zip, target);
        },
        mode, at);
}

} // namespace

TEST(ProjectSaveCrash, KillAroundEveryRenameLeavesThePreviousOrTheNewFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.gxr"));
    const QString backup = dir.filePath(QStringLiteral("project.bak"));
    const QString pristineTarget = dir.filePath(QStringLiteral("pristine/target"));
    const QString pristineBackup = dir.filePath(QStringLiteral("pristine/backup"));
    // The file holds version 0, its ".bak" an older version 1.
    writeVersion(pristineTarget, 0);
    writeVersion(pristineBackup, 1);
    auto restore = [&] {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        return QFile::copy(pristineTarget, target) && QFile::copy(pristineBackup, backup);
    };

    ASSERT_TRUE(restore());
    const TraceResult clean = tracedSave(target, TraceMode::count, -1);
    const int stops = clean.stops;
    if (stops < 0)
        GTEST_SKIP() << "system calls cannot be traced here";
    ASSERT_TRUE(clean.saved);
    ASSERT_GT(stops, 0);
    std::string why;
    EXPECT_EQ(versionOnDisk(target, why), 1) << why;
    EXPECT_EQ(versionOnDisk(backup, why), 0) << why;

    for (int killAt = 0; killAt < stops; ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed at stop " << killAt << " of " << stops);
        ASSERT_TRUE(restore());
        EXPECT_FALSE(tracedSave(target, TraceMode::kill, killAt).saved);
        const int v = versionOnDisk(target, why);
        EXPECT_GE(v, 0) << why;
        // The ".bak" is the older one until the new file stands, then the
        // previous version.
        EXPECT_GE(versionOnDisk(backup, why), 0) << "backup: " << why;
    }
}

namespace {

// Sets a name's own times (a link's, not its target's) two days back, as an
// earlier process would have left them.
bool age(const QString& path)
{
    const timespec old{std::time(nullptr) - 2 * 24 * 3600, 0};
    const timespec times[2] = {old, old};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Saves killed at every step leave the saver's temporaries, libzip's
// temporaries of them ("QU~XXXX.TMP.xxxxxx") and the saver's lock files
// ("QU~XXXX.TMP.lock"); each next save removes what the one before it left,
// since no process holds its lock any more, so the last kill's are left. The
// next open removes those, however new, and the saver-form leftovers of a
// version without lock files once they are older than the process, and
// nothing else: not a fresh one without a lock file, not a folder or a link
// of the same form, not a name one character off the form, and never a name
// made of the project file's name (the archive is never written beside it
// under such a name, so those are the user's).
TEST(ProjectSaveCrash, NextOpenRemovesTheLeftoversOfKilledSavesAndNothingElse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.gxr"));
    writeVersion(target, 0);
    const TraceResult clean = tracedSave(target, TraceMode::count, -1);
    if (clean.stops < 0)
        GTEST_SKIP() << "system calls cannot be traced here";
    ASSERT_TRUE(clean.saved);

    for (int killAt = 0; killAt < clean.stops; ++killAt)
        EXPECT_FALSE(tracedSave(target, TraceMode::kill, killAt).saved) << "stop " << killAt;

    const QRegularExpression killedForm(QStringLiteral("^QU~[0-9A-F]{1,4}\\.TMP(\\.[0-9a-z]{6}|\\.lock)?$"));
    QStringList killedLeft;
    for (const QString& name : namesIn(dir.path())) {
        if (name == QStringLiteral("project.gxr") || name == QStringLiteral("project.bak"))
            continue;
        EXPECT_TRUE(killedForm.match(name).hasMatch()) << name.toStdString();
        killedLeft << name;
    }
    ASSERT_FALSE(killedLeft.isEmpty());

    enum Kind { file, folder, link };
    struct Planted {
        const char* name;
        Kind kind;
        bool old;
        bool removed;
    };
    const Planted planted[] = {
        {"QU~00C1.TMP.a1b2c3", file, true, true},      {"project.gxr.zz0099", file, true, false},
        {"project.gxr.backup", file, true, false},     {"QU~00C2.TMP.a1b2c3", file, false, false},
        {"project.gxr.fresh0", file, false, false},    {"QU~00C3.TMP.a1b2c", file, true, false},
        {"QU~00C4.TMP.a1b2c3d", file, true, false},    {"QU~00C5.TMP.A1B2C3", file, true, false},
        {"QU~00C6.TMP.a1-2c3", file, true, false},     {"QU~00C7.TMP..a1b2c", file, true, false},
        {"QU~12345.TMP.a1b2c3", file, true, false},    {"qu~00c8.tmp.a1b2c3", file, true, false},
        {"project.gxr.abcde", file, true, false},      {"project.gxr.abcdefg", file, true, false},
        {"project.gxr.ABCDEF", file, true, false},     {"project.gxr.abc_ef", file, true, false},
        {"project.gxr.abcdef.bak", file, true, false}, {"project.bak.abcdef", file, true, false},
        {"other.gxr.abcdef", file, true, false},       {"xproject.gxr.abcdef", file, true, false},
        {"projectAgxr.abcdef", file, true, false},     {"project.gxr.abcde\n", file, true, false},
        {"QU~00C9.TMP\n", file, true, false},          {"keep.txt", file, true, false},
        {"QU~00D1.TMP.a1b2c3", folder, true, false},   {"project.gxr.dir000", folder, true, false},
        {"QU~00D2.TMP.a1b2c3", link, true, false},     {"project.gxr.link00", link, true, false},
        // A killed save's, fresh: its lock file is held by no process.
        {"QU~00E1.TMP", file, false, true},            {"QU~00E1.TMP.a1b2c3", file, false, true},
        {"QU~00E1.TMP.lock", file, false, true},
    };
    const QString pointedAt = dir.filePath(QStringLiteral("keep.txt"));
    for (const Planted& p : planted) {
        const QString path = dir.filePath(QString::fromUtf8(p.name));
        if (p.kind == file) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write("left") == 4) << p.name;
        } else if (p.kind == folder) {
            ASSERT_TRUE(QDir().mkpath(path)) << p.name;
        }
    }
    // Links are made last, so that what they point at exists and is old.
    for (const Planted& p : planted) {
        const QString path = dir.filePath(QString::fromUtf8(p.name));
        if (p.kind == link) {
            ASSERT_TRUE(QFile::link(pointedAt, path)) << p.name;
        }
        if (p.old) {
            ASSERT_TRUE(age(path)) << p.name;
        }
    }

    const QByteArray targetBytes = [&] {
        QFile in(target);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    TZipFileIo zip;
    ASSERT_TRUE(zip.Open(target, 0));
    zip.Close(false);

    const QStringList after = namesIn(dir.path());
    for (const QString& name : killedLeft)
        EXPECT_FALSE(after.contains(name)) << "a leftover of a killed save stays: " << name.toStdString();
    for (const Planted& p : planted) {
        EXPECT_EQ(after.contains(QString::fromUtf8(p.name)), !p.removed) << p.name;
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("project.gxr.dir000"))).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("QU~00D2.TMP.a1b2c3"))).isSymLink());
    QFile kept(pointedAt);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("left"));
    QFile reread(target);
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), targetBytes);
    std::string why;
    EXPECT_GE(versionOnDisk(target, why), 0) << why;
}

#endif
