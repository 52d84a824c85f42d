// A project save that fails or is killed at any step leaves a complete
// project file that opens: the previous one or the new one, never neither,
// and its ".bak" stays a complete project too.
//
// The save runs in a forked child. One test traces the child's system calls
// and makes each call that renames, deletes or flushes a file fail in turn;
// another kills the child right before and right after each such call; a
// third kills a child that saves over and over at random moments.

#include "Documenttestsupport.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"

#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cerrno>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#endif

using namespace doctest;

namespace {

const QString kDelivered = QStringLiteral("original/_2_/BORING/DATA/BED0001.XML");

QByteArray deliveredBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes.append(char('A' + (i * 7) % 26));
    return bytes;
}

// The version a project file holds ("v0", "v1" ...), read by a document of
// its own; empty when the file does not open as a whole project with its
// delivered file.
QString versionOf(const QString& path)
{
    TDataManagerHolder holder;
    TDataManager* reader = holder.Make(true);
    QString version;
    if (reader->LoadFromFile(path)) {
        QByteArray bytes;
        TProjectSiteManager* registry = reader->GetProjectSiteManager();
        if (registry->GetProjectCount() == 2 && reader->GetArchive()->ReadEntry(kDelivered, bytes, true) &&
            bytes == deliveredBytes())
            version = registry->GetProject(1)->GetName();
    }
    holder.Release();
    return version;
}

// The default document renamed to the other version, saved to target.
bool saveOtherVersion(const QString& target)
{
    TProject* project = GetDefaultDataManager()->GetProjectSiteManager()->GetProject(1);
    project->SetName(project->GetName() == QStringLiteral("v1") ? QStringLiteral("v2") : QStringLiteral("v1"));
    return GetDefaultDataManager()->SaveToFile(target);
}

class ProjectSaveCrashTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        target_ = tempPath(QStringLiteral("project.gxr"));
        backup_ = tempPath(QStringLiteral("project.bak"));
        pristineTarget_ = tempPath(QStringLiteral("pristine.target"));
        pristineBackup_ = tempPath(QStringLiteral("pristine.backup"));
        const QString delivered = WriteFile(tempPath(QStringLiteral("BED0001.XML")), deliveredBytes());
        TProject* project = document()->GetProjectSiteManager()->AddProject();
        ASSERT_EQ(project->GetId(), 3);
        document()->GetProjectSiteManager()->GetProject(0)->SetName(QString());
        ASSERT_TRUE(document()->AddFileEntry(kDelivered, delivered, false));
        project->SetName(QStringLiteral("v0"));
        ASSERT_TRUE(document()->SaveToFile(pristineBackup_));
        project->SetName(QStringLiteral("v1"));
        ASSERT_TRUE(document()->SaveToFile(pristineTarget_));
        ASSERT_TRUE(Restore());
        // The document stands for the project file; the delivered file is
        // copied from it at every save.
        ASSERT_TRUE(document()->Open(target_));
        ASSERT_EQ(versionOf(target_), QStringLiteral("v1"));
    }
    bool Restore()
    {
        QFile::remove(target_);
        QFile::remove(backup_);
        for (const QString& name : QDir(dir_.path()).entryList({QStringLiteral("QU~*")}, QDir::Files))
            QFile::remove(dir_.filePath(name));
        return QFile::copy(pristineTarget_, target_) && QFile::copy(pristineBackup_, backup_);
    }
    void ExpectCompleteFiles(bool saved)
    {
        const QString version = versionOf(target_);
        EXPECT_TRUE(version == QStringLiteral("v1") || version == QStringLiteral("v2")) << version.toStdString();
        if (saved) {
            EXPECT_EQ(version, QStringLiteral("v2"));
        }
        if (QFile::exists(backup_)) {
            const QString old = versionOf(backup_);
            EXPECT_TRUE(old == QStringLiteral("v0") || old == QStringLiteral("v1")) << "backup " << old.toStdString();
        }
    }

    QString target_;
    QString backup_;
    QString pristineTarget_;
    QString pristineBackup_;
};

#if defined(__x86_64__)

bool isNameOrFlushCall(long number)
{
    switch (number) {
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_fsync:
    case SYS_fdatasync:
        return true;
    default:
        return false;
    }
}

enum class Mode { count, fail, kill };

struct TraceResult {
    int stops = -1;        // entry and exit stops of the calls picked; -1: no tracing here
    bool finished = false; // the child ended by itself
    bool saved = false;    // and its save said true
};

// One save in a traced child. With mode fail the call at entry stop `at`
// does not run and returns EIO; with mode kill the child is killed at stop
// `at` (entry and exit stops counted).
TraceResult tracedSave(const QString& target, Mode mode, int at)
{
    TraceResult result;
    const pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(10);
        ::raise(SIGSTOP);
        _exit(saveOtherVersion(target) ? 0 : 4);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return result;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    result.stops = 0;
    int pass = 0;
    bool entering = true;
    bool failing = false;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long(pass))) != 0)
            break;
        pass = 0;
        if (::waitpid(child, &status, 0) != child)
            break;
        if (WIFEXITED(status)) {
            if (WEXITSTATUS(status) == 10)
                result.stops = -1;
            result.finished = true;
            result.saved = WEXITSTATUS(status) == 0;
            return result;
        }
        if (WIFSIGNALED(status))
            return result;
        if (!WIFSTOPPED(status))
            continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);
            continue;
        }
        const bool isEntry = entering;
        entering = !entering;
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        if (!isEntry && failing) {
            regs.rax = static_cast<unsigned long long>(-EIO);
            ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
            failing = false;
            continue;
        }
        if (!isNameOrFlushCall(long(regs.orig_rax)))
            continue;
        if (mode == Mode::kill && result.stops == at) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return result;
        }
        if (mode == Mode::fail && isEntry && result.stops == at) {
            regs.orig_rax = static_cast<unsigned long long>(-1); // the call is skipped
            ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
            failing = true;
        }
        ++result.stops;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return result;
}

#endif

} // namespace

#if defined(__x86_64__)

TEST_F(ProjectSaveCrashTest, FailureAtEveryStepLeavesACompleteProject)
{
    const TraceResult clean = tracedSave(target_, Mode::count, -1);
    if (clean.stops < 0)
        GTEST_SKIP() << "system calls cannot be traced here";
    ASSERT_TRUE(clean.saved);
    ASSERT_GT(clean.stops, 0);
    EXPECT_EQ(versionOf(target_), QStringLiteral("v2"));
    EXPECT_EQ(versionOf(backup_), QStringLiteral("v1"));

    for (int at = 0; at < clean.stops; at += 2) { // entry stops
        SCOPED_TRACE(testing::Message() << "call " << at / 2 << " of " << clean.stops / 2 << " fails");
        ASSERT_TRUE(Restore());
        const TraceResult failed = tracedSave(target_, Mode::fail, at);
        ASSERT_TRUE(failed.finished);
        ExpectCompleteFiles(failed.saved);
    }
}

TEST_F(ProjectSaveCrashTest, KillAroundEveryStepLeavesACompleteProject)
{
    const TraceResult clean = tracedSave(target_, Mode::count, -1);
    if (clean.stops < 0)
        GTEST_SKIP() << "system calls cannot be traced here";
    for (int at = 0; at < clean.stops; ++at) {
        SCOPED_TRACE(testing::Message() << "killed at stop " << at << " of " << clean.stops);
        ASSERT_TRUE(Restore());
        const TraceResult killed = tracedSave(target_, Mode::kill, at);
        EXPECT_FALSE(killed.finished);
        ExpectCompleteFiles(false);
    }
}

#endif

TEST_F(ProjectSaveCrashTest, KilledAtRandomMomentsLeavesACompleteProject)
{
    const quint32 seed = quint32(std::time(nullptr));
    QRandomGenerator random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                if (!saveOtherVersion(target_))
                    _exit(4);
            }
        }
        ::usleep(useconds_t(random.bounded(2000u, 80000u)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        const QString version = versionOf(target_);
        EXPECT_TRUE(version == QStringLiteral("v1") || version == QStringLiteral("v2")) << version.toStdString();
        if (QFile::exists(backup_)) {
            const QString old = versionOf(backup_);
            EXPECT_TRUE(old == QStringLiteral("v0") || old == QStringLiteral("v1") || old == QStringLiteral("v2"))
                << "backup " << old.toStdString();
        }
    }
}
