#pragma once
// The project archive (.gxr) while a project is open: a zip file of named
// entries, listed at open without being read, held in memory as records with a
// state, and written whole through a temporary file at save. The file on disk
// is never edited in place.
//
// Entry names compare exactly (case-sensitive); a look-up takes the first
// entry in list order whose name matches, whatever its state. The list order
// is the order a save writes the entries in.
//
// Archive files are outside input: a missing, damaged or truncated archive or
// entry makes the operation return false, never throw. An entry whose size is
// above MaxEntrySize is refused. Disk paths are never built from an entry name
// that could leave the target folder (see IsSafeArchiveName).

#include "platform/Inputlimits.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace quarn {

class TZipHandle;

class TZipFileIo {
public:
    // Stored as a plain integer in the record.
    enum ecArchiveFileState : int32_t {
        added = 0,   // written under a name the list did not hold
        changed = 1, // an entry of the list overwritten
        kept = 2,    // listed at open, or saved
        deleted = 3, // skipped at save, dropped from the list after it
    };

    // One entry. data holds the content when held is set (an empty content
    // included); without held the content is only in the archive file.
    struct TArchiveFile {
        QString sourceName; // name in the archive file it was listed from or saved to
        QString name;       // current name: the look-up key and the name it is written under
        int32_t state = added;
        QByteArray data;
        bool held = false;

        // The device's whole content (from position 0) becomes data, held.
        // False, with data unchanged, when it cannot be read or is too large.
        bool LoadFromStream(QIODevice& stream);
        // data into the buffer (replacing what it held).
        bool SaveToStream(QByteArray& out) const;
    };

    // The largest entry read or written: a crafted archive cannot make a read
    // allocate more than this, and a save never writes an entry larger.
    static constexpr qint64 MaxEntrySize = limits::StoredFileMaxBytes;
    // Every take-in makes every test read every stored file again: the
    // content of an entry read from an unchanged file is kept (shared by
    // every copy of the archive), up to this many bytes in all,
    // so that a project opened from its file does not inflate it again each
    // time. All the public deliveries together take about half of it. It is
    // dropped at Reset, Close with reset and Save, and whenever the file is
    // found changed or another file is opened.
    static constexpr qint64 KeptContentBudget = qint64(256) << 20;

    TZipFileIo();
    ~TZipFileIo();
    // Copies share the open archive file: closing it through any copy closes
    // it for all, and each reopens it when it needs it. Entries are copied.
    TZipFileIo(const TZipFileIo& other);
    TZipFileIo& operator=(const TZipFileIo& other);
    void Assign(const TZipFileIo& other);

    // No file, openMode 1, archive file closed, no entries.
    void Reset();
    // Opens the archive file for reading and lists its entries as kept,
    // without reading them. Only a regular file within the project-file
    // ceiling (Inputlimits.h) is opened; anything else is refused with a
    // message naming it. With a mode other than 0, or another path than
    // fileName, the entries held are dropped first. False, with fileName,
    // openMode and the entries unchanged, when the file cannot be opened as a
    // zip archive.
    bool Open(const QString& path, int mode);
    // Closes the archive file; with reset also as Reset. Always true.
    bool Close(bool reset);
    // While set, reads of entries leave the archive file open instead of
    // closing it after each one, so that reading many entries (a project
    // being opened, a take-in and the refresh after it) does not read the
    // archive's directory again for each. A file changed or replaced on disk
    // since it was opened is noticed at the next read and opened again.
    // Close clears it.
    void HoldArchiveOpen(bool hold) { holdOpen = hold; }

    bool Contains(const QString& name) const;
    // The entry's bytes into out (cleared first). Held bytes are served from
    // memory, and so is content kept from the file while it is unchanged
    // (see KeptContentBudget); otherwise the archive file is opened, the
    // entry read and the file closed again. With noCache false the bytes read are kept in the
    // entry. With openMode 1 and the archive file closed only held bytes can
    // be served. False for an unknown name, an entry that cannot be served, a
    // damaged or oversized entry.
    bool ReadEntry(const QString& name, QByteArray& out, bool noCache);
    // The same with a ceiling of its own below MaxEntrySize: an entry whose
    // size is above maxBytes is refused before anything is read, with
    // tooLarge set when given. With keepContent false what is inflated is not
    // kept for later reads (see KeptContentBudget): an entry that is read
    // once, as the registries' entries at an open, would only hold memory.
    bool ReadEntry(const QString& name, QByteArray& out, bool noCache, qint64 maxBytes, bool* tooLarge = nullptr,
                   bool keepContent = true);
    // The content becomes the entry's bytes: a new entry (added) or, with
    // overwrite, the existing one (changed; a deleted entry comes back).
    // Without overwrite an existing name gives false with nothing changed.
    // A name holding U+0000 or content above MaxEntrySize is refused.
    bool WriteEntry(const QString& name, const QByteArray& content, bool overwrite);
    // The same with the whole content of a device (read from position 0).
    bool WriteEntry(const QString& name, QIODevice& stream, bool overwrite);
    // The same with the whole content of a disk file; false when it does not
    // exist or cannot be read, with the entry untouched. A file that is not
    // regular or is above MaxEntrySize is refused before it is read, with a
    // message naming it: stored, it could never be read back. With maxBytes
    // below MaxEntrySize, that is the ceiling.
    bool WriteEntryFile(const QString& name, const QString& filePath, bool overwrite,
                        qint64 maxBytes = MaxEntrySize);
    // State deleted, bytes dropped; the name stays listed until the next
    // successful save. False for an unknown name.
    bool DeleteEntry(const QString& name);
    // Writes the entry's bytes to the disk file at filePath (created or
    // replaced). False for an unknown name, a name that IsSafeArchiveName
    // refuses, or an entry that cannot be read or written.
    bool ExtractEntry(const QString& name, const QString& filePath);
    // Extracts the entry to folder/name (missing folders created). The path is
    // confined to the folder: a refused name gives false and writes nothing.
    // On success the path written is stored in writtenPath when given.
    bool ExtractEntryToFolder(const QString& name, const QString& folder, QString* writtenPath = nullptr);
    // Writes a complete new archive at targetPath through a temporary file:
    // deleted entries are skipped, the others written in list order (held
    // bytes from memory, kept entries copied from the previous archive file),
    // all deflated, names in UTF-8. With keepBackup an existing target becomes
    // its ".bak" file; a file of that name that is no zip archive holding one
    // of the entries saved (or none) is the user's and stays, and the backup
    // takes a free name (TSaveByTempFile). On success the list drops deleted entries, every entry
    // becomes kept and fileName is targetPath. False when anything fails
    // (also when a kept entry cannot be copied from the previous file, or
    // does not inflate to exactly its listed size, or that size is above
    // MaxEntrySize: the saved file would not open again), with
    // the temporary file removed, the target and its ".bak" untouched, and the
    // entry list and fileName unchanged. Entries named in leaveOut are
    // skipped as deleted ones are, and dropped from the list on success.
    bool Save(const QString& targetPath, bool keepBackup, const QStringList& leaveOut = {});
    // True when the entry of that name is listed from the archive file and
    // stored encrypted there (which no read here can undo): for a reader
    // whose read failed to say why. False for a held, unknown or plain entry,
    // or when the file cannot be opened.
    bool IsEntryEncrypted(const QString& name);
    // Entries that mark an archive at the backup name as the backup of
    // another of the program's files of the same base name (a project's
    // registries for a workbook's save, a workbook's parts for a project's):
    // Save keeps such a backup, puts its own at the next free name and says
    // nothing of it. Empty, every archive not holding a saved entry is the
    // user's. Kept across opens and saves.
    QStringList otherKindEntries;
    // After a Save that failed because one kept entry could not be copied
    // from the previous file (missing there, above MaxEntrySize, damaged or
    // not of its listed size): that entry's name; empty after any other
    // outcome.
    const QString& UncopyableEntry() const { return uncopyableEntry; }
    // After a Save that failed: why, in the user's words (the cause; the
    // caller names the file, "ディスクの空き容量が足りません" and the like);
    // empty after one that succeeded.
    const QString& SaveFailure() const { return saveFailure; }

    const QString& FileName() const { return fileName; }
    int OpenMode() const { return openMode; }
    // True while the archive file is held open for reading.
    bool IsArchiveOpen() const;
    // The bytes of the contents kept from the archive file (at most
    // KeptContentBudget).
    qint64 KeptContentBytes() const;
    const std::vector<std::shared_ptr<TArchiveFile>>& Entries() const { return entries; }
    // Every write and deletion since the entries were last set as a whole
    // (an open, a copy, a reset), in order: what a take-in has stored so far
    // is then told without walking every entry. source is the disk file a
    // write took its bytes from, empty for other bytes and a deletion.
    // JournalId is another whenever the journal begins anew, in any archive.
    struct TChange {
        QString entry;
        QString source;
    };
    quint64 JournalId() const { return journalId; }
    const std::vector<TChange>& Changes() const { return changes; }
    // The first entry of that name, or none.
    const TArchiveFile* FindEntry(const QString& name) const;

private:
    TArchiveFile* findEntry(const QString& name) const;
    // Reset without dropping what the shared handle keeps.
    void resetState();
    // entries with the index of their names made again.
    void setEntries(std::vector<std::shared_ptr<TArchiveFile>> list);
    void appendEntry(std::shared_ptr<TArchiveFile> entry);
    bool writeEntry(const QString& name, const QByteArray& content, bool overwrite, const QString& source);
    bool OpenArchiveFile(const QString& path);
    void CloseArchiveFile();
    void ListEntries();
    bool ReadFromArchive(const TArchiveFile& entry, QByteArray& out, qint64 maxBytes, bool* tooLarge, bool keepContent);

    QString fileName;
    int openMode = 1;
    std::shared_ptr<TZipHandle> zipFile;
    std::vector<std::shared_ptr<TArchiveFile>> entries;
    // The first entry of each name, kept in step with entries so that a
    // look-up does not walk the list (an entry's name never changes).
    QHash<QString, TArchiveFile*> byName;
    bool holdOpen = false;
    QString uncopyableEntry;
    QString saveFailure;
    quint64 journalId = 0;
    std::vector<TChange> changes;
};

// Entry paths use "/" as separator.
// folder + "/" + name: one leading "/" of the name is dropped; an empty name
// gives the folder, an empty folder the name; no "/" is doubled at the join.
QString JoinArchivePath(const QString& folder, const QString& name);
// The text before the last "/"; empty when there is none or it is the first
// character.
QString ArchiveFolderOf(const QString& path);
// The text after the last "/"; the whole path when it holds none.
QString ArchiveNameOf(const QString& path);

// True when an entry name may be turned into a disk path below a folder: not
// empty, no U+0000, no leading "/" or "\", no drive letter ("C:"), and no ".."
// segment (segments split at "/" and "\").
bool IsSafeArchiveName(const QString& name);
// folder/name with "\" taken as a separator, or the empty text when the name
// is refused or the result would not lie inside the folder.
QString ArchiveEntryDiskPath(const QString& folder, const QString& name);

} // namespace quarn
