// The outside viewers: the companion viewer named by its setting, started
// with the file as one argument, and PDFs handed to the desktop's handler.

#include "strata/Stratatestsupport.h"
#include "strata/dialogs/Urlrecorder.h"

#include "foundation/Programcache.h"
#include "platform/widgets/Modaldialog.h"
#include "strata/dialogs/Depthlayerdlg.h"
#include "strata/dialogs/Outsideviewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <memory>

using namespace stratatest;

namespace {

// Checks how the outside viewers are found and started, using a shell script as the companion
// viewer and a recorder as the desktop's file handler. SetViewer writes the setting to a program
// cache kept in the test's temporary folder, FindLogViewerShortcut reads it into the shared
// LogViewerShortcutPath, and RunLogViewer starts that program. The cache file and the shared path
// are global, so both are reset around each test.
class OutsideViewerTest : public StrataTest {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the fixture's own set-up and clean-up
        // run while the base is ready.
        StrataTest::SetUp();
        quarn::SetProgramCacheFile(tempPath(QStringLiteral("cache.ini")));
        LogViewerShortcutPath().clear();
    }
    void TearDown() override
    {
        quarn::SetProgramCacheFile(QString());
        LogViewerShortcutPath().clear();
        StrataTest::TearDown();
    }
    void SetViewer(const QString& path)
    {
        std::shared_ptr<quarn::TProgramCache> cache;
        quarn::CreateProgramCache(cache);
        ASSERT_TRUE(cache->OpenWrite(QStringLiteral("Software\\QuarnSoftware\\Pelorum")));
        cache->WriteString(QStringLiteral("LogViewerPath"), path);
        cache->Close();
    }
    // A program that writes its argument count and arguments into out.
    QString RecordingProgram(const QString& out)
    {
        // The space in the name is deliberate: the program path has to be started as a whole, not
        // split at the blank.
        const QString path = tempPath(QStringLiteral("viewer prog.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes the argument count and then each argument on its own line, so one
        // argument f gives "1\nf\n". arg() replaces just %1 and leaves the %s for printf. The
        // output path sits in single quotes, so it must not contain one itself.
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1'\n").arg(out).toUtf8());
        // Closing flushes the script and ends the write access before it is started; the owner's
        // execute permission set next is what makes it count as a program.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Polls until the output is complete, as the viewer runs in its own process. Returns an empty
    // array when the time runs out.
    static QByteArray WaitForFile(const QString& path)
    {
        // The limit only guards against a hang: the viewer writes the file
        // as soon as the machine lets it run.
        QElapsedTimer hangGuard;
        hangGuard.start();
        while (hangGuard.elapsed() < 120'000) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                // A half-written file is passed over: "1\n" alone has one line end, and the
                // argument's line must follow. A viewer started without arguments would write one
                // line and so run into the limit.
                if (bytes.endsWith('\n') && bytes.count('\n') >= 2)
                    return bytes;
            }
            QThread::msleep(20);
        }
        return {};
    }
};

TEST_F(OutsideViewerTest, TheSettingNamesTheViewerAndTheFileIsOneArgument)
{
    const QString out = tempPath(QStringLiteral("args.txt"));
    const QString program = RecordingProgram(out);
    EXPECT_FALSE(FindLogViewerShortcut());
    // The blanks around the path must be trimmed, as the shared path is compared with the bare
    // program name below.
    SetViewer(QStringLiteral("  ") + program + QStringLiteral("  "));
    ASSERT_TRUE(FindLogViewerShortcut());
    EXPECT_EQ(LogViewerShortcutPath(), program);
    // Blanks, a semicolon, quotes and a dollar sign would be split or expanded by a shell. The
    // count of 1 and the unchanged name show that the file is passed directly as one argument.
    const QString file = tempPath(QStringLiteral("a log; \"quoted\" $x.xml"));
    ASSERT_TRUE(RunLogViewer(file));
    EXPECT_EQ(WaitForFile(out), "1\n" + file.toUtf8() + "\n");
}

TEST_F(OutsideViewerTest, AFolderARelativeNameOrAPlainFileIsNoViewer)
{
    const QString plain = tempPath(QStringLiteral("plain.txt"));
    QFile(plain).open(QIODevice::WriteOnly);
    // In turn no value, a folder, a name without a folder, and an existing file without execute
    // permission. Each one overwrites the setting before it.
    for (const QString& value : {QString(), QDir::tempPath(), QStringLiteral("viewer prog.sh"), plain}) {
        SetViewer(value);
        EXPECT_FALSE(FindLogViewerShortcut()) << value.toStdString();
    }
    EXPECT_FALSE(RunLogViewer(plain));
}

TEST_F(OutsideViewerTest, PdfsGoToTheDesktopHandler)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    const QString pdf = tempPath(QStringLiteral("log 1.pdf"));
    QFile(pdf).open(QIODevice::WriteOnly);
    // Finding succeeds although the command stays empty: an empty command stands for the desktop's
    // handler.
    EXPECT_TRUE(FindPdfViewerCommand());
    EXPECT_TRUE(PdfViewerCommand().isEmpty());
    EXPECT_TRUE(OpenPdfFile(pdf));
    // The handler is removed before the ASSERT, which could leave the test early while the handler
    // still pointed at the local recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.front().toLocalFile(), pdf);
}

TEST_F(OutsideViewerTest, TheDepthDialogEnablesTheViewerItemByTheSetting)
{
    AddSite(QStringLiteral("B-1"));
    // Opens a new dialog on each call and reads the item while the dialog is alive, so the state
    // reflects the setting at opening. The PDF item must be enabled with or without a viewer.
    auto enabled = [] {
        bool state = false;
        quarn::platform::ScriptedModalRunner runner;
        runner.script([&](QDialog& dialog) {
            auto& d = static_cast<TDepthLayerDialog&>(dialog);
            state = d.mlLogViewer->isEnabled();
            EXPECT_TRUE(d.mlPdf->isEnabled());
            return int(QDialog::Rejected);
        });
        runner.install();
        TDepthLayerDialog::Run(nullptr);
        quarn::platform::setModalRunner({});
        return state;
    };
    EXPECT_FALSE(enabled());
    // The script is not started here; it has to exist and be executable for the setting to count.
    SetViewer(RecordingProgram(tempPath(QStringLiteral("out.txt"))));
    EXPECT_TRUE(enabled());
}

} // namespace
