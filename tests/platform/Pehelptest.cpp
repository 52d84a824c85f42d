// The manual opener, with a recording starter in place of the desktop.

#include "platform/widgets/Pehelp.h"
#include "common/Testsupport.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Shellexecute.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct Started {
    QString program;
    QStringList arguments;
};

// Records every call of the shell helpers; answers with accept.
class RecordingStarter {
public:
    RecordingStarter()
    {
        saved_ = ShellStarter();
        ShellStarter().openDocument = [this](const QUrl& url) {
            documents << url;
            return accept;
        };
        ShellStarter().startProgram = [this](const QString& program, const QStringList& arguments, qint64* pid) {
            programs.push_back({program, arguments});
            if (pid)
                *pid = 0;
            return accept;
        };
        savedSource_ = PdfViewerCommandLineSource();
    }
    ~RecordingStarter()
    {
        ShellStarter() = saved_;
        PdfViewerCommandLineSource() = savedSource_;
    }
    // Installs a viewer source that counts its calls.
    void answerViewer(const QString& commandLine)
    {
        PdfViewerCommandLineSource() = [this, commandLine] {
            ++sourceCalls;
            return commandLine;
        };
    }

    QList<QUrl> documents;
    std::vector<Started> programs;
    int sourceCalls = 0;
    bool accept = true;

private:
    TShellStarter saved_;
    std::function<QString()> savedSource_;
};

// The manual beside the test program for the time of a test; one that was
// there already is left in place.
class ManualBesideProgram {
public:
    ManualBesideProgram() : path_(QDir(QCoreApplication::applicationDirPath()).filePath(GetManualFileName()))
    {
        if (QFile::exists(path_))
            return;
        QFile f(path_);
        made_ = f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    }
    ~ManualBesideProgram()
    {
        if (made_)
            QFile::remove(path_);
    }
    const QString& path() const { return path_; }
    bool ready() const { return QFile::exists(path_); }

private:
    QString path_;
    bool made_ = false;
};

} // namespace

TEST(ManualOpener, ViewerProgramFromItsCommandLine)
{
    struct Case {
        const char* name;
        QString commandLine;
        QString program;
    };
    const Case cases[] = {
        {"acrobat", "\"C:\\Program Files\\Adobe\\Acrobat\\Acrobat.exe\" \"%1\"",
         "\"C:\\Program Files\\Adobe\\Acrobat\\Acrobat.exe\""},
        {"upper_case", "\"C:\\ACROBAT.EXE\" \"%1\"", "\"C:\\ACROBAT.EXE\""},
        {"lower_case_and_blanks", "  /opt/acrobat.exe \"%1\"  ", "/opt/acrobat.exe"},
        {"placeholder_twice", "\"/x/acrobat.exe\" \"%1\" \"%1\"", "\"/x/acrobat.exe\""},
        {"other_viewer", "\"C:\\Viewer\\AcroRd32.exe\" \"%1\"", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdfViewerProgramOf(c.commandLine), c.program) << c.name;
}

// One test for the missing and the present manual: both use the one file
// beside the test program, and tests of this binary may run in parallel.
TEST(ManualOpener, OpensTheManualAsADocumentOrThroughTheViewer)
{
    auto& messages = pelorum::test::messages();
    const QString expectedPath = QDir(QCoreApplication::applicationDirPath()).filePath(GetManualFileName());
    const QString notOpened = QStringLiteral("マニュアル(") + expectedPath + QStringLiteral(")を開けませんでした");
    if (!QFile::exists(expectedPath)) {
        // Missing: the message, and nothing started.
        messages.clear();
        RecordingStarter starter;
        starter.answerViewer(QStringLiteral("\"/opt/Acrobat.exe\" \"%1\""));
        OpenManual(1);
        OpenManual(7);
        EXPECT_TRUE(starter.documents.isEmpty());
        EXPECT_TRUE(starter.programs.empty());
        EXPECT_EQ(messages.messages(), (QStringList{notOpened, notOpened}));
    }
    ManualBesideProgram manual;
    ASSERT_TRUE(manual.ready()) << "cannot write beside the test program";
    messages.clear();
    {
        // Page 1: the document, never the viewer source.
        RecordingStarter starter;
        starter.answerViewer(QStringLiteral("\"/opt/Acrobat.exe\" \"%1\""));
        OpenManual(1);
        EXPECT_EQ(starter.sourceCalls, 0);
        EXPECT_TRUE(starter.programs.empty());
        ASSERT_EQ(starter.documents.size(), 1);
        EXPECT_EQ(starter.documents[0], QUrl::fromLocalFile(manual.path()));
        EXPECT_EQ(starter.documents[0].toLocalFile(), manual.path());
    }
    {
        // The platform's source has no command line: the same document.
        RecordingStarter starter;
        OpenManual(12);
        EXPECT_TRUE(starter.programs.empty());
        ASSERT_EQ(starter.documents.size(), 1);
        EXPECT_EQ(starter.documents[0].toLocalFile(), manual.path());
    }
    for (const QString& viewer : {QStringLiteral("/opt/acrobat/Acrobat.exe"), QStringLiteral("/opt/ACROBAT.EXE")}) {
        // A viewer that takes a page: started with three arguments.
        RecordingStarter starter;
        starter.answerViewer(u'"' + viewer + QStringLiteral("\" \"%1\""));
        OpenManual(12);
        EXPECT_EQ(starter.sourceCalls, 1);
        EXPECT_TRUE(starter.documents.isEmpty());
        ASSERT_EQ(starter.programs.size(), 1u);
        EXPECT_EQ(starter.programs[0].program, viewer);
        EXPECT_EQ(starter.programs[0].arguments, (QStringList{"/A", "page=12", manual.path()}));
    }
    {
        // Any other viewer opens the document at its first page.
        RecordingStarter starter;
        starter.answerViewer(QStringLiteral("\"/usr/bin/evince\" \"%1\""));
        OpenManual(3);
        EXPECT_TRUE(starter.programs.empty());
        ASSERT_EQ(starter.documents.size(), 1);
    }
    {
        // A viewer that does not start leaves the document to the desktop.
        RecordingStarter starter;
        starter.answerViewer(QStringLiteral("\"/opt/Acrobat.exe\" \"%1\""));
        ShellStarter().startProgram = [](const QString&, const QStringList&, qint64*) { return false; };
        OpenManual(5);
        EXPECT_EQ(starter.documents.size(), 1);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
    {
        // The desktop refuses: the message.
        RecordingStarter starter;
        starter.accept = false;
        OpenManual(1);
        EXPECT_EQ(messages.messages(), QStringList{notOpened});
    }
}

TEST(ManualOpener, FileNamesWithAFolderAndMissingFiles)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("手引き.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    RecordingStarter starter;
    EXPECT_TRUE(OpenPdfDocument(pdf, QString()));
    ASSERT_EQ(starter.documents.size(), 1);
    EXPECT_EQ(starter.documents[0].toLocalFile(), pdf);
    starter.answerViewer(QStringLiteral("\"/opt/Acrobat.exe\" \"%1\""));
    EXPECT_TRUE(OpenPdfDocument(pdf, QStringLiteral("page=4")));
    ASSERT_EQ(starter.programs.size(), 1u);
    EXPECT_EQ(starter.programs[0].arguments, (QStringList{"/A", "page=4", pdf}));

    // Missing: nothing is started, nothing opened.
    EXPECT_FALSE(OpenPdfDocument(dir.filePath("missing.pdf"), QString()));
    EXPECT_FALSE(OpenPdfDocument(dir.filePath("missing.pdf"), QStringLiteral("page=4")));
    // A folder is no document; an executable file is not run.
    EXPECT_FALSE(OpenPdfDocument(dir.path(), QString()));
    const QString program = dir.filePath("tool.pdf");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ntouch ran\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_TRUE(OpenPdfDocument(program, QString()));
    EXPECT_EQ(starter.documents.size(), 2);
    EXPECT_EQ(starter.documents.back().toLocalFile(), program);
    EXPECT_EQ(starter.programs.size(), 1u);
}
