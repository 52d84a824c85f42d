/*
 * Runs small shell scripts through the program starters and checks, from the file each script
 * leaves behind, which arguments reached it. writeProbe puts the script in a temporary folder, a
 * test starts it through ShellExecuteFile or ShellExecuteProgram, and waitForOutput polls for the
 * result. The tests share nothing but these helpers; a new folder goes with each start, since an
 * old out.txt would be taken for the new answer.
 */
#include "platform/widgets/Shellexecute.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A program that writes its argument count and each argument, bracketed, to
// out.txt beside itself (through a temporary name, so a half-written file is
// never read).
QString writeProbe(const QString& dir, const QString& name = QStringLiteral("probe"))
{
    const QString path = dir + u'/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n"
            "out=\"$(dirname \"$0\")/out.txt\"\n"
            "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
            "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
            "mv \"$out.tmp\" \"$out\"\n");
    // Closed before anything starts it: the buffered text must be on disk, and Linux refuses to
    // execute a file that is still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The probe runs as a process of its own, so its result is polled for every 10 ms. The probe
// renames a finished file into place, so the text is complete as soon as out.txt exists. After two
// minutes the marker text comes back and the caller's comparison fails.
QString waitForOutput(const QString& dir)
{
    const QString path = dir + QStringLiteral("/out.txt");
    // The limit only guards against a hang.
    QElapsedTimer hangGuard;
    hangGuard.start();
    while (!QFile::exists(path) && hangGuard.elapsed() < 120'000)
        QThread::msleep(10);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no output>");
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(ShellExecute, ParametersReachTheProgramAsOneArgument)
{
    struct Case {
        const char* name;
        QString parameters;
        QString expected;
    };
    // The first line of each expected text is the argument count. The second case would give 5
    // instead of 1 if its text were split at the blanks.
    const Case cases[] = {
        {"none", QString(), QStringLiteral("0\n")},
        {"blanks quotes semicolon", QStringLiteral("my file \"x\";rm -rf y.txt"),
         QStringLiteral("1\n[my file \"x\";rm -rf y.txt]\n")},
        {"dollar and backtick", QStringLiteral("$(touch z) `id` & | >"),
         QStringLiteral("1\n[$(touch z) `id` & | >]\n")},
    };
    for (const Case& c : cases) {
        // The blanks in the folder name test the program's own path as well: it must not be split
        // either.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/shell exec XXXXXX"));
        ASSERT_TRUE(dir.isValid());
        const QString probe = writeProbe(dir.path());
        qint64 pid = -1;
        ASSERT_TRUE(ShellExecuteFile(probe, false, &pid, c.parameters)) << c.name;
        EXPECT_GT(pid, 0) << c.name;
        EXPECT_EQ(waitForOutput(dir.path()), c.expected) << c.name;
        // A shell expanding $(touch z) in the probe's folder would leave this file.
        EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/z"))) << c.name;
    }
}

TEST(ShellExecute, ProgramFormWithoutParametersPassesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString probe = writeProbe(dir.path());
    // The named string owns the buffer that utf16() points into, so it has to live until the call
    // returns.
    const QString quoted = u'"' + probe + u'"';
    ASSERT_TRUE(ShellExecuteProgram(reinterpret_cast<const char16_t*>(quoted.utf16()), false, nullptr, nullptr));
    EXPECT_EQ(waitForOutput(dir.path()), QStringLiteral("0\n"));
}

TEST(ShellExecute, LauncherIsFollowedToItsProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString probe = writeProbe(dir.path());
    QFile launcher(dir.path() + QStringLiteral("/viewer.desktop"));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"");
    launcher.write(probe.toUtf8());
    launcher.write("\" --open %f %i\n");
    launcher.close();
    // %f gives way to the parameter, still one argument despite its blank, and %i yields nothing
    // as the launcher names no icon: two arguments in all.
    ASSERT_TRUE(ShellExecuteFile(launcher.fileName(), false, nullptr, QStringLiteral("a b.xml")));
    EXPECT_EQ(waitForOutput(dir.path()), QStringLiteral("2\n[--open]\n[a b.xml]\n"));
}

TEST(ShellExecute, RefusedRequests)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString probe = writeProbe(dir.path());
    // A marker no refusal should leave standing: the refused call must set it to 0.
    qint64 pid = 77;
    EXPECT_FALSE(ShellExecuteFile(probe, true, &pid, QString())); // "properties"
    EXPECT_EQ(pid, 0);
    EXPECT_FALSE(ShellExecuteFile(QString(), false, nullptr, QString()));
    EXPECT_FALSE(ShellExecuteFile(dir.path() + QStringLiteral("/missing"), false, nullptr, QString()));
    EXPECT_FALSE(ShellExecuteProgram(nullptr, false, nullptr, nullptr));
    // Gives a probe started against expectation some time to write before its absence is checked.
    QThread::msleep(50);
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/out.txt")));
}

TEST(ShellExecute, KnownFolders)
{
    EXPECT_FALSE(GetKnownFolderPath(FOLDERID_Documents).isEmpty());
    EXPECT_FALSE(GetKnownFolderPath(FOLDERID_CommonPrograms).isEmpty());
    EXPECT_TRUE(GetKnownFolderPath(FOLDERID_CommonPrograms).endsWith(QStringLiteral("applications")));
    // A number outside the known ids gives an empty path.
    EXPECT_EQ(GetKnownFolderPath(static_cast<TKnownFolderId>(999)), QString());
}
