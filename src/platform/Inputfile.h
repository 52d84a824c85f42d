#pragma once
// Reading a file that comes from outside (a delivery, a project file from
// someone else, a hatch set): only a regular file is read, a link only when it
// leads to one, and only up to a ceiling checked before the first byte. A
// named pipe or a device (a link to /dev/zero, a FIFO planted in a delivery)
// would otherwise hang the program or fill its memory.

#include <QByteArray>
#include <QString>

namespace quarn::platform {

enum class InputFileStatus {
    ok,
    missing,    // nothing of that name (or an empty path)
    folder,     // a folder (or a link to one): a wrong choice, not a hostile one
    notRegular, // a pipe, a device, a socket, or a link to one
    tooLarge,   // above the ceiling given
    unreadable, // exists but cannot be opened or read
};

// Checks what path names without reading it (and without opening it, so a
// pipe never blocks).
InputFileStatus checkInputFile(const QString& path, qint64 maxBytes);

// Reads the whole regular file into out (cleared first). The file is opened
// without blocking and checked again through the open descriptor, so a name
// swapped for a pipe between the check and the open is still refused, and a
// file that grows while it is read stops at the ceiling.
InputFileStatus readInputFile(const QString& path, qint64 maxBytes, QByteArray& out);

// The message for a refused file, naming it; empty for ok, missing, folder
// and unreadable (those keep the caller's own handling). A file too large
// is told the ceiling it went past, when one is given.
QString inputFileMessage(InputFileStatus status, const QString& path, qint64 maxBytes = -1);
// A ceiling in the user's words: "32 MB", "1 GB".
QString sizeLimitText(qint64 maxBytes);

// readInputFile, with the message of a refusal shown through the message
// service. True only for ok.
bool readInputFileOrTell(const QString& path, qint64 maxBytes, QByteArray& out);
// checkInputFile with the same message; true only for ok.
bool checkInputFileOrTell(const QString& path, qint64 maxBytes);

} // namespace quarn::platform
