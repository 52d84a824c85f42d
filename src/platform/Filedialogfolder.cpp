/*
 * Chooses the folder a file dialog opens in and records the one the user picked. Both directions
 * go through one process-wide set of hooks, with an in-memory table standing in where a folder
 * hook is not set.
 */
#include "platform/Filedialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace quarn::platform {

namespace {

FileDialogFolderHooks& hooks()
{
    static FileDialogFolderHooks instance;
    return instance;
}

// The last folders while no settings are handed in.
QHash<QString, QString>& folders()
{
    static QHash<QString, QString> instance;
    return instance;
}

QString readFolder(const QString& key)
{
    // A hook that is set has the last word: its empty answer does not fall back to the table. Set
    // the read and write hooks together, or remembered folders go to one store and are looked up
    // in the other.
    if (hooks().readFolder)
        return hooks().readFolder(key);
    return folders().value(key);
}

QString projectFolder()
{
    const QString file = hooks().projectFile ? hooks().projectFile() : QString();
    if (file.isEmpty())
        return {};
    return QFileInfo(file).absolutePath();
}

} // namespace

void SetFileDialogFolderHooks(const FileDialogFolderHooks& newHooks)
{
    hooks() = newHooks;
}

const FileDialogFolderHooks& GetFileDialogFolderHooks()
{
    // The reference follows later calls to SetFileDialogFolderHooks; copy it to restore the hooks
    // afterwards.
    return hooks();
}

QString fileDialogFolderKey(FileDialogKind kind)
{
    switch (kind) {
    case FileDialogKind::Project:
        return QStringLiteral("LastProjectFolder");
    case FileDialogKind::Delivered:
        return QStringLiteral("LastDeliveredFolder");
    case FileDialogKind::Output:
        return QStringLiteral("LastOutputFolder");
    case FileDialogKind::Setting:
        return QStringLiteral("LastSettingFileFolder");
    }
    return QStringLiteral("LastOutputFolder");
}

QString fileDialogStartFolder(FileDialogKind kind)
{
    QString folder;
    if (kind == FileDialogKind::Delivered) {
        folder = readFolder(fileDialogFolderKey(kind));
        if (folder.isEmpty())
            folder = projectFolder();
    } else {
        folder = projectFolder();
        if (folder.isEmpty())
            folder = readFolder(fileDialogFolderKey(kind));
    }
    // Checked after the choice, so a remembered folder that is gone leads straight to home, not to
    // the other candidate.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QDir::homePath();
    return QDir::cleanPath(folder);
}

void rememberFileDialogFolder(FileDialogKind kind, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    const QFileInfo chosen(chosenPath);
    // A file about to be written need not exist: "/a/b/out.csv" is then no folder, and its parent
    // "/a/b" is kept.
    const QString folder = QDir::cleanPath(chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath());
    const QString key = fileDialogFolderKey(kind);
    if (hooks().writeFolder)
        hooks().writeFolder(key, folder);
    else
        folders().insert(key, folder);
}

} // namespace quarn::platform
