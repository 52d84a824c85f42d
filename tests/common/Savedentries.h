#pragma once
// The entries of a saved project: every one by name (what the tests that
// compare two saves byte for byte read back), one entry's bytes, and one
// entry replaced as an older build or another program would have written
// it. Header-only, as only the binaries that link the archive layer include
// it.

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

// The bytes of one entry (empty when it cannot be read).
inline QByteArray EntryBytes(const QString& zipPath, const QString& entry)
{
    quarn::TZipFileIo zip;
    QByteArray bytes;
    if (zip.Open(zipPath, 0))
        zip.ReadEntry(entry, bytes, true);
    zip.Close(true);
    return bytes;
}

// Replaces (or adds) the entry and saves the file.
inline bool ReplaceEntry(const QString& zipPath, const QString& entry, const QByteArray& bytes)
{
    quarn::TZipFileIo zip;
    if (!zip.Open(zipPath, 0))
        return false;
    const bool ok = zip.WriteEntry(entry, bytes, true) && zip.Save(zipPath, false);
    zip.Close(true);
    return ok;
}

} // namespace testsupport
