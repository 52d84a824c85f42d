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
#include <QtGlobal>

// file and parameters: zero-terminated UTF-16 strings; parameters may be null.
bool ShellExecuteProgram(const char16_t* file, bool showProperties, qint64* processHandle, const char16_t* parameters);
// The same with texts; empty parameters mean none.
bool ShellExecuteFile(const QString& file, bool showProperties, qint64* processHandle, const QString& parameters);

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
