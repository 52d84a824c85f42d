// Where the main window's file dialogs start: beside the project once it has
// a file, else in the folder last chosen for that kind of file; the take-in
// dialogs in the last delivered folder; home when that folder is gone.

#include "app/Apptestsupport.h"
#include "platform/Filedialogfolder.h"

#include <QAction>
#include <QHash>
#include <QDir>

using apptest::AppTest;
using quarn::platform::FileDialogKind;

namespace {

class FileDialogStartTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window(); // installs the hooks behind the last folders
        // The last folders are kept in this process alone: the settings file
        // behind the window's hooks is shared by the test processes that run
        // side by side, and one test's folder would be another's.
        lastFolders().clear();
        quarn::platform::FileDialogFolderHooks hooks = quarn::platform::GetFileDialogFolderHooks();
        hooks.readFolder = [](const QString& key) { return lastFolders().value(key); };
        hooks.writeFolder = [](const QString& key, const QString& folder) { lastFolders()[key] = folder; };
        quarn::platform::SetFileDialogFolderHooks(hooks);
    }

    static QHash<QString, QString>& lastFolders()
    {
        static QHash<QString, QString> folders;
        return folders;
    }

    QString folder(const QString& name) const
    {
        const QString path = tempPath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return QDir::cleanPath(path);
    }

    // The start folder of the dialog that the action opens (cancelled).
    template <typename F> QString startOf(F&& open)
    {
        messages().clear();
        messages().scriptFileCancel();
        open();
        EXPECT_EQ(messages().calls().size(), 1u);
        return messages().calls().empty() ? QString() : messages().calls().back().startFolder;
    }
};

} // namespace

TEST_F(FileDialogStartTest, AfterSavingInAFolderOpenAndSaveAsStartThere)
{
    EXPECT_EQ(startOf([&] { window().mfOpenClick(); }), QDir::homePath()) << "nothing chosen yet";
    const QString site = folder(QStringLiteral("projects/site1"));
    messages().scriptFile(site + QStringLiteral("/survey.gxr"));
    window().mfSaveAs->trigger();
    ASSERT_EQ(document_.path, site + QStringLiteral("/survey.gxr"));

    EXPECT_EQ(startOf([&] { window().mfOpenClick(); }), site);
    EXPECT_EQ(startOf([&] { window().mfSaveAs->trigger(); }), site);
    // No delivered folder yet: the take-in starts beside the project too.
    EXPECT_EQ(startOf([&] { window().UptakeFromBoringFolderButtonClick(); }), site);

    // A project opened elsewhere moves the start with it.
    const QString other = folder(QStringLiteral("projects/site2"));
    document_.path = other + QStringLiteral("/other.gxr");
    EXPECT_EQ(startOf([&] { window().mfOpenClick(); }), other);
    EXPECT_EQ(startOf([&] { window().mfSaveAs->trigger(); }), other);
}

TEST_F(FileDialogStartTest, WithoutAProjectFileTheLastFolderOfTheKindHolds)
{
    const QString site = folder(QStringLiteral("projects/site1"));
    messages().scriptFile(site + QStringLiteral("/survey.gxr"));
    window().mfSaveAs->trigger();
    // A new project has no file: the folder last chosen for projects.
    document_.path.clear();
    EXPECT_EQ(startOf([&] { window().mfOpenClick(); }), site);
    EXPECT_EQ(startOf([&] { window().mfSaveAs->trigger(); }), site);
    // The setting is kept for the next start of the program.
    EXPECT_EQ(quarn::platform::GetFileDialogFolderHooks().readFolder(QStringLiteral("LastProjectFolder")), site);

    // A folder that is gone gives the home folder.
    ASSERT_TRUE(QDir(site).removeRecursively());
    EXPECT_EQ(startOf([&] { window().mfOpenClick(); }), QDir::homePath());
}

TEST_F(FileDialogStartTest, TakeInDialogsStartInTheLastDeliveredFolder)
{
    const QString site = folder(QStringLiteral("projects/site1"));
    document_.path = site + QStringLiteral("/survey.gxr");
    const QString delivery = folder(QStringLiteral("delivery/BORING"));
    quarn::platform::rememberFileDialogFolder(FileDialogKind::Delivered, delivery + QStringLiteral("/BORING.XML"));
    EXPECT_EQ(startOf([&] { window().UptakeFromBoringFolderButtonClick(); }), delivery);
    EXPECT_EQ(startOf([&] { window().UptakeTestButtonClick(); }), delivery);
    EXPECT_EQ(startOf([&] { window().UptakeBoringLogButtonClick(); }), delivery);
    // The project's own dialogs stay beside it.
    EXPECT_EQ(startOf([&] { window().mfOpenClick(); }), site);

    ASSERT_TRUE(QDir(delivery).removeRecursively());
    EXPECT_EQ(startOf([&] { window().UptakeFromBoringFolderButtonClick(); }), QDir::homePath());
}
