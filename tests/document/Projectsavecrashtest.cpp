// A project save that fails or is killed at any step leaves a complete
// project file that opens: the previous one or the new one, never neither,
// and its ".bak" stays a complete project too.
//
// The save runs in a forked child. One test traces the child's system calls
// and makes each call that renames, deletes or flushes a file fail in turn;
// another kills the child right before and right after each such call; a
// third kills a child that saves over and over at random moments.

#include "Documenttestsupport.h"
#include "common/Tracedchild.h"

#include "document/Project.h"
#include "document/Projectsitemanager.h"

#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

using namespace doctest;
using pelorum::test::TraceMode;
using pelorum::test::traceNameAndFlushCalls;
using pelorum::test::TraceResult;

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

TraceResult tracedSave(const QString& target, TraceMode mode, int at)
{
    return traceNameAndFlushCalls([&target] { return saveOtherVersion(target); }, mode, at);
}

#endif

} // namespace

#if defined(__x86_64__)

TEST_F(ProjectSaveCrashTest, FailureAtEveryStepLeavesACompleteProject)
{
    const TraceResult clean = tracedSave(target_, TraceMode::count, -1);
    if (clean.stops < 0)
        GTEST_SKIP() << "system calls cannot be traced here";
    ASSERT_TRUE(clean.saved);
    ASSERT_GT(clean.stops, 0);
    EXPECT_EQ(versionOf(target_), QStringLiteral("v2"));
    EXPECT_EQ(versionOf(backup_), QStringLiteral("v1"));

    for (int at = 0; at < clean.stops; at += 2) { // entry stops
        SCOPED_TRACE(testing::Message() << "call " << at / 2 << " of " << clean.stops / 2 << " fails");
        ASSERT_TRUE(Restore());
        const TraceResult failed = tracedSave(target_, TraceMode::fail, at);
        ASSERT_TRUE(failed.finished);
        ExpectCompleteFiles(failed.saved);
    }
}

TEST_F(ProjectSaveCrashTest, KillAroundEveryStepLeavesACompleteProject)
{
    const TraceResult clean = tracedSave(target_, TraceMode::count, -1);
    if (clean.stops < 0)
        GTEST_SKIP() << "system calls cannot be traced here";
    for (int at = 0; at < clean.stops; ++at) {
        SCOPED_TRACE(testing::Message() << "killed at stop " << at << " of " << clean.stops);
        ASSERT_TRUE(Restore());
        const TraceResult killed = tracedSave(target_, TraceMode::kill, at);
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
