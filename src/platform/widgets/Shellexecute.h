#pragma once
// Starting programs and opening documents, and the paths of known folders.
//
// Nothing is ever run through a shell: a program is started directly with an
// argument list, and the parameter text, when not empty, reaches it as one
// argument whatever blanks, quotes or semicolons it holds. A document (any
// existing file that is not executable) is opened with the desktop's
// associated program; a URL with a scheme is opened the same way. A
// ".desktop" launcher is followed to the program it names. The verb
// "properties" has no counterpart here and answers false. The "process
// handle" is the started program's process id (0 when a document was handed
// to the desktop).

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class QUrl;

// file and parameters: zero-terminated UTF-16 strings; parameters may be null.
bool ShellExecuteProgram(const char16_t* file, bool showProperties, qint64* processHandle, const char16_t* parameters);
// The same with texts; empty parameters mean none.
bool ShellExecuteFile(const QString& file, bool showProperties, qint64* processHandle, const QString& parameters);

// The two desktop calls under every helper here: open a document (a URL)
// with the desktop's program, and start a program detached with an argument
// list (the process id goes to processId when given). By default they make
// the real calls; tests install a recorder.
struct TShellStarter {
    std::function<bool(const QUrl& document)> openDocument;
    std::function<bool(const QString& program, const QStringList& arguments, qint64* processId)> startProgram;
};
TShellStarter& ShellStarter();

// Opens an existing file as a document with the desktop's program; never runs
// it, executable or not. False for a missing file, a folder, or a refusal.
bool ShellOpenDocument(const QString& file);
// Starts a program (a path, or a bare name on the search path) with the
// arguments as they are, never through a shell.
bool ShellStartProgram(const QString& program, const QStringList& arguments, qint64* processHandle = nullptr);

// Known folders, named as the Windows shell names them.
enum TKnownFolderId {
    FOLDERID_CommonPrograms, // the system-wide applications folder (launchers)
    FOLDERID_Programs,       // the user's applications folder
    FOLDERID_Documents,
    FOLDERID_RoamingAppData,
    FOLDERID_Desktop,
};

// The folder's path, or the empty text when the platform does not give it.
QString GetKnownFolderPath(TKnownFolderId id);
