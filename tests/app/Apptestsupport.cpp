/*
 * Stands in for the project document and main window in tests, and gives each test its own
 * folders, messages and scripted dialogs. The fake document logs each open, save and clear before
 * acting on it, so failed calls show up too. SetUp installs the shared services and the document,
 * window() builds the form on first use, and TearDown takes them away again.
 */
#include "app/Apptestsupport.h"

#include "foundation/Pelorumsetting.h"
#include "foundation/Systemsetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace apptest {

bool FakeDocument::Open(const QString& file)
{
    calls << QStringLiteral("Open(") + file + QLatin1Char(')');
    // The hook runs after the call is logged and before the path changes, so if it throws, the
    // call is on record and the old path stays.
    if (beforeOpen)
        beforeOpen();
    if (unreadable.contains(file))
        return false;
    path = file;
    return true;
}

bool FakeDocument::SaveToFile(const QString& file)
{
    calls << QStringLiteral("SaveToFile(") + file + QLatin1Char(')');
    if (!saveSucceeds)
        return false;
    path = file;
    return true;
}

bool FakeDocument::Clear()
{
    calls << QStringLiteral("Clear()");
    // Only the path and options are reset; modified, the warnings and the scripted failures keep
    // what the test gave them.
    path.clear();
    options = TProjectOptionValues();
    return true;
}

void CountingMainForm::RefreshTakeInTab()
{
    // Noted before the base class runs, so a refresh it sets off in turn is listed after this one.
    refreshes << QStringLiteral("takein");
    TPelorumMainForm::RefreshTakeInTab();
}

void CountingMainForm::RefreshGraphList()
{
    refreshes << QStringLiteral("graph");
    TPelorumMainForm::RefreshGraphList();
}

void CountingMainForm::RefreshStrataTab()
{
    refreshes << QStringLiteral("strata");
    TPelorumMainForm::RefreshStrataTab();
}

int CountingMainForm::RefreshCalcSheetList()
{
    refreshes << QStringLiteral("calc");
    return TPelorumMainForm::RefreshCalcSheetList();
}

quarn::platform::ScriptedModalRunner& dialogs()
{
    static quarn::platform::ScriptedModalRunner runner;
    return runner;
}

void AppTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(tempPath(QStringLiteral("appdata")));
    QDir().mkpath(tempPath(QStringLiteral("documents")));
    QDir().mkpath(tempPath(QStringLiteral("shipped")));
    quarn::TSystemFolders folders;
    folders.appData = tempPath(QStringLiteral("appdata"));
    folders.documents = tempPath(QStringLiteral("documents"));
    folders.shippedData = tempPath(QStringLiteral("shipped"));
    quarn::SetSystemFolders(folders);
    messages().clear();
    // The runner is shared by all tests in the process, so scripts left by an earlier test are
    // dropped before it is installed.
    dialogs().clear();
    dialogs().install();
    SetProjectDocument(&document_);
}

void AppTest::TearDown()
{
    // The window goes first, while the document, modal runner and folders it may use are still in
    // place.
    window_.reset();
    SetProjectDocument(nullptr);
    quarn::platform::setModalRunner({});
    quarn::SetSystemFolders({});
}

CountingMainForm& AppTest::window()
{
    // Made on first use, so a test can prepare the document beforehand.
    if (!window_) {
        window_ = std::make_unique<CountingMainForm>();
        window_->SetStartUpOnShow(false);
        window_->SetCommandLineArguments({});
    }
    return *window_;
}

QString AppTest::historyFile() const
{
    return QDir(GetPelorumSetting()->GetSettingFolder()).filePath(QStringLiteral("history_file.dat"));
}

QString AppTest::tempPath(const QString& name) const
{
    return dir_.filePath(name);
}

QString AppTest::makeFile(const QString& name, const QByteArray& content) const
{
    const QString path = tempPath(name);
    // The name may contain subfolders, which are made here.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return QFileInfo(path).absoluteFilePath();
}

QByteArray AppTest::readBytes(const QString& path) const
{
    QFile file(path);
    // A file that can't be opened reads as empty, just like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace apptest
