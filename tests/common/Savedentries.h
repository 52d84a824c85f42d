#pragma once
// Every entry of a saved project, by name: what the tests that compare two
// saves byte for byte read back. Header-only, as only the binaries that link
// the archive layer include it.

#include "dataio/Zipfileio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

namespace testsupport {

// An archive that does not open gives no entries; the names of entries that
// could not be read go to unread when it is given.
inline std::map<QString, QByteArray> SavedEntries(const QString& path, QStringList* unread = nullptr)
{
    std::map<QString, QByteArray> entries;
    quarn::TZipFileIo zip;
    if (!zip.Open(path, 0))
        return entries;
    QStringList names;
    for (const auto& entry : zip.Entries())
        names.append(entry->name);
    for (const QString& name : names) {
        QByteArray bytes;
        if (!zip.ReadEntry(name, bytes, true) && unread)
            unread->append(name);
        entries[name] = bytes;
    }
    zip.Close(true);
    return entries;
}

} // namespace testsupport
