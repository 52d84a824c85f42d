#pragma once
// Where a file dialog starts. The dialogs of a project start beside its file;
// before the project has a file, each kind of file starts in the folder last
// chosen for that kind, and the take-in dialogs always start in the last
// delivered folder. A start folder that is gone gives the user's home.
//
// The platform knows neither the project nor the program's settings: the
// program hands them in through the hooks. Without hooks there is no project
// file and the last folders live only as long as the process.

#include <QString>
#include <functional>

namespace quarn::platform {

// What a dialog chooses; each kind keeps a last folder of its own.
enum class FileDialogKind {
    Project,   // project files (.gxr, .zip)
    Delivered, // delivered files taken in (BORING.XML, exchange and test files)
    Output,    // tables, texts and pictures written out
    Setting,   // setting files read and written by the user (.xnu)
};

struct FileDialogFolderHooks {
    // The current project's file; empty while it has none.
    std::function<QString()> projectFile;
    // The last folder kept under a key; empty when none is kept.
    std::function<QString(const QString& key)> readFolder;
    std::function<void(const QString& key, const QString& folder)> writeFolder;
};
void SetFileDialogFolderHooks(const FileDialogFolderHooks& hooks);
const FileDialogFolderHooks& GetFileDialogFolderHooks();

// The settings key of a kind's last folder: "LastProjectFolder",
// "LastDeliveredFolder", "LastOutputFolder", "LastSettingFileFolder".
QString fileDialogFolderKey(FileDialogKind kind);

// The folder a dialog of the kind starts in: for delivered files the last
// delivered folder, else the project's; for the other kinds the folder of the
// project file, else the kind's last folder. The user's home folder when
// that is empty or no longer exists.
QString fileDialogStartFolder(FileDialogKind kind);

// Keeps the folder of a chosen file (or a chosen folder itself) as the
// kind's last folder.
void rememberFileDialogFolder(FileDialogKind kind, const QString& chosenPath);

} // namespace quarn::platform
