// The start folder of file dialogs, chosen by the message service from the
// project's file and the last folder of each kind.

#include "platform/Filedialogfolder.h"
#include "platform/Messageservice.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using quarn::platform::FileDialogKind;
using quarn::platform::fileDialogStartFolder;
using quarn::platform::RecordingMessageService;

namespace {

// The hooks lead to members of the fixture: a test sets projectFile_ and kept_ to say what is
// known beforehand, and reads kept_ to see what was written. Nothing goes to real settings.
class FileDialogFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a folder that could not be made.
        ASSERT_TRUE(dir_.isValid());
        quarn::platform::FileDialogFolderHooks hooks;
        hooks.projectFile = [this] { return projectFile_; };
        // An unknown key gives an empty string, which is how a kind that was never chosen looks to
        // the code under test.
        hooks.readFolder = [this](const QString& key) { return kept_.value(key); };
        hooks.writeFolder = [this](const QString& key, const QString& folder) { kept_.insert(key, folder); };
        quarn::platform::SetFileDialogFolderHooks(hooks);
    }
    // The lambdas hold this fixture's address. They must be replaced before the fixture is
    // destroyed, or a later call would reach a dead object.
    void TearDown() override { quarn::platform::SetFileDialogFolderHooks({}); }

    // Makes the folder as well as its path, since a folder that does not exist is passed over as a
    // start folder. The check is not a fatal one because those can stand only in functions that
    // return void.
    QString folder(const QString& name)
    {
        const QString path = QDir::cleanPath(dir_.filePath(name));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QTemporaryDir dir_;
    QString projectFile_;
    QHash<QString, QString> kept_;
};

} // namespace

TEST_F(FileDialogFolder, ProjectFolderFirstThenTheKindsLastFolderThenHome)
{
    const QString project = folder(QStringLiteral("project"));
    const QString lastProject = folder(QStringLiteral("last/project"));
    const QString lastOutput = folder(QStringLiteral("last/output"));
    const QString delivered = folder(QStringLiteral("delivered/BORING"));
    // A path alone, never created, for the cases where a folder has disappeared.
    const QString gone = dir_.filePath(QStringLiteral("gone"));
    const QString home = QDir::homePath();
    struct Case {
        const char* what;
        QString projectFile;
        QHash<QString, QString> kept;
        FileDialogKind kind;
        QString start;
    };
    // No entry for a setting folder, so the Setting case without a project file ends at home.
    const QHash<QString, QString> all{{QStringLiteral("LastProjectFolder"), lastProject},
                                      {QStringLiteral("LastOutputFolder"), lastOutput},
                                      {QStringLiteral("LastDeliveredFolder"), delivered}};
    // Delivered turns the order round: its own last folder comes before the project's, which
    // serves when no delivery is kept. A known folder that is gone leads straight home and not to
    // the next candidate: with gone/a.gxr as the project file and lastProject kept, the expected
    // start is still home.
    const Case cases[] = {
        {"nothing known", {}, {}, FileDialogKind::Project, home},
        {"nothing known, take-in", {}, {}, FileDialogKind::Delivered, home},
        {"project file", project + QStringLiteral("/a.gxr"), all, FileDialogKind::Project, project},
        {"project file, output", project + QStringLiteral("/a.gxr"), all, FileDialogKind::Output, project},
        {"project file, setting", project + QStringLiteral("/a.gxr"), all, FileDialogKind::Setting, project},
        {"project file, take-in", project + QStringLiteral("/a.gxr"), all, FileDialogKind::Delivered, delivered},
        {"project file, no delivery yet", project + QStringLiteral("/a.gxr"), {}, FileDialogKind::Delivered, project},
        {"no project file", {}, all, FileDialogKind::Project, lastProject},
        {"no project file, output", {}, all, FileDialogKind::Output, lastOutput},
        {"no project file, a kind never chosen", {}, all, FileDialogKind::Setting, home},
        {"project folder gone", gone + QStringLiteral("/a.gxr"), all, FileDialogKind::Project, home},
        {"last folder gone", {}, {{QStringLiteral("LastProjectFolder"), gone}}, FileDialogKind::Project, home},
        {"delivered folder gone",
         project + QStringLiteral("/a.gxr"),
         {{QStringLiteral("LastDeliveredFolder"), gone}},
         FileDialogKind::Delivered,
         home},
    };
    // Both members are set afresh for each case, so nothing carries over from the one before.
    for (const Case& c : cases) {
        projectFile_ = c.projectFile;
        kept_ = c.kept;
        EXPECT_EQ(fileDialogStartFolder(c.kind), c.start) << c.what;
    }
}

TEST_F(FileDialogFolder, TheServiceStartsThereAndKeepsWhatWasChosen)
{
    const QString first = folder(QStringLiteral("exports/one"));
    const QString second = folder(QStringLiteral("exports/two"));
    RecordingMessageService s;
    s.scriptFile(first + QStringLiteral("/table.csv"));
    QString path = QStringLiteral("table.csv");
    ASSERT_TRUE(s.askSaveFileName(QStringLiteral("保存"), QStringLiteral("c|*.csv"), QStringLiteral("csv"), path));
    // Neither a project file nor a kept folder is known at this call, hence home. The path chosen,
    // exports/one/table.csv, is then kept as its folder, exports/one.
    EXPECT_EQ(s.calls().back().startFolder, QDir::homePath());
    EXPECT_EQ(kept_.value(QStringLiteral("LastOutputFolder")), first);

    // Several files: the folder of the first.
    s.scriptFiles({second + QStringLiteral("/a.csv"), second + QStringLiteral("/b.csv")});
    QStringList paths;
    ASSERT_TRUE(s.askOpenFileNames(QStringLiteral("開く"), QStringLiteral("c|*.csv"), {}, paths));
    // This call names no kind either, so it shares LastOutputFolder with the save dialog before it
    // and starts in exports/one.
    EXPECT_EQ(s.calls().back().startFolder, first);
    EXPECT_EQ(kept_.value(QStringLiteral("LastOutputFolder")), second);

    // A cancelled dialog keeps nothing; other kinds keep their own folder.
    s.scriptFileCancel();
    EXPECT_FALSE(s.askOpenFileName(QStringLiteral("開く"), QStringLiteral("x|BORING.XML"), QStringLiteral("xml"), path,
                                   FileDialogKind::Delivered));
    // The kept output folder does not serve a Delivered dialog: without a delivery or a project
    // file it starts at home.
    EXPECT_EQ(s.calls().back().startFolder, QDir::homePath());
    EXPECT_FALSE(kept_.contains(QStringLiteral("LastDeliveredFolder")));
    EXPECT_EQ(kept_.value(QStringLiteral("LastOutputFolder")), second);
}

TEST_F(FileDialogFolder, WithoutHooksTheLastFoldersLiveInTheProcess)
{
    // Takes away the hooks that SetUp installed, so kept_ plays no part from here on.
    quarn::platform::SetFileDialogFolderHooks({});
    const QString chosen = folder(QStringLiteral("settings"));
    // Takes the chosen file and remembers its folder. The file itself is never created here; the
    // folder is, as the start folder has to exist.
    quarn::platform::rememberFileDialogFolder(FileDialogKind::Setting, chosen + QStringLiteral("/table.xnu"));
    EXPECT_EQ(fileDialogStartFolder(FileDialogKind::Setting), chosen);
    EXPECT_EQ(fileDialogStartFolder(FileDialogKind::Project), QDir::homePath()) << "no project file without hooks";
}
