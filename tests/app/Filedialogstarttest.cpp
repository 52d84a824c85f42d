// Where the main window's file dialogs start: beside the project once it has
// a file, else in the folder last chosen for that kind of file; the take-in
// dialogs in the last delivered folder; home when that folder is gone. And
// what the program's own save dialog shows as Save As opens it.

#include "app/Apptestsupport.h"
#include "app/Productnames.h"
#include "platform/Filedialogfolder.h"
#include "platform/widgets/Qtmessageservice.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>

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

// The real dialog, driven with key events: Save As offers both forms in their
// order but opens on the project form, so a name typed without an extension
// becomes a project file; the debug data's .zip stays one choice away.
TEST_F(FileDialogStartTest, SaveAsOpensOnTheProjectFormAndATypedNameBecomesAProjectFile)
{
    const QString site = folder(QStringLiteral("projects/new"));
    quarn::platform::rememberFileDialogFolder(FileDialogKind::Project, site + QStringLiteral("/earlier.gxr"));
    struct Case {
        const char* name;
        int filterSteps; // from the type shown at the start
        QString typed;
        QString saved;
    };
    const Case cases[] = {
        {"as_opened", 0, QStringLiteral("site"), QStringLiteral("site.gxr")},
        {"debug_data_chosen", -1, QStringLiteral("debug"), QStringLiteral("debug.zip")},
        {"typed_extension_holds", 0, QStringLiteral("typed.zip"), QStringLiteral("typed.zip")},
    };
    quarn::platform::QtMessageService dialogs;
    quarn::platform::MessageService* const previous = quarn::platform::setMessageService(&dialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document_.calls.clear();
        QStringList offered;
        QString shownAtStart;
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            offered = dialog->nameFilters();
            shownAtStart = dialog->selectedNameFilter();
            auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!filters || !name) {
                ADD_FAILURE() << "the dialog has no filter list or name field";
                dialog->reject();
                return;
            }
            for (int i = 0; i < std::abs(c.filterSteps); ++i)
                QTest::keyClick(filters, c.filterSteps > 0 ? Qt::Key_Down : Qt::Key_Up);
            name->setFocus();
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Delete);
            QTest::keyClicks(name, c.typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        timer->start();
        window().mfSaveAs->trigger();
        ASSERT_EQ(offered.size(), 2);
        EXPECT_TRUE(offered[0].startsWith(QStringLiteral("Pelorumプロジェクトデバッグ用データ(*.zip) ")))
            << offered[0].toStdString();
        EXPECT_TRUE(offered[1].startsWith(QStringLiteral("Pelorumプロジェクト(*.gxr) "))) << offered[1].toStdString();
        EXPECT_EQ(shownAtStart, offered[1]);
        EXPECT_EQ(document_.calls, QStringList{QStringLiteral("SaveToFile(%1/%2)").arg(site, c.saved)});
    }
    quarn::platform::setMessageService(previous);
}
