#pragma once
// Replacing a file on disk without ever overwriting it in place. The writer
// asks Begin for a temporary name in the target's own folder, writes the
// complete new content there, and Commit then turns the previous version into
// the ".bak" file of the same base name (project.gxr -> project.bak) and gives
// the temporary file the target's name.
//
// Commit is crash-safe: the temporary file is flushed to disk first, and the
// renames are ordered so that at every moment the target path holds either the
// previous version or the complete new one. After success the path holds the
// new version and ".bak" the previous one; after any failure the path and the
// ".bak" file are as they were before the save (the temporary file is removed).
//
// A writer that knows its own backups sets isOwnBackup: a file at the ".bak"
// name that it does not recognise (the user's own "project.bak", a folder, a
// link) is then never replaced. The previous version takes the first of
// "project(2).bak" ... "project(99).bak" that is free or is the writer's own
// backup, and a message names both files. A backup that another of the
// program's writers made at that name (a workbook "project.xlsx" backs up to
// "project.bak" too) is recognised by isOtherProgramBackup: it is neither
// replaced nor named, since it is no file of the user's; the previous version
// simply takes the next name.
//
// A temporary of the clean-up's name form (the default prefix) is held locked
// while it is written: a lock file beside it ("<temporary>.lock", under an
// flock lock) is made before the temporary and removed after it is gone, and
// so is one beside the previous version's second name during Commit. A
// clean-up in any process (RemoveLeftoverTemps) leaves a locked temporary
// alone; the kernel drops the lock of a killed process, whose temporaries are
// then leftovers.
//
// One saver serves one save; its destructor deletes no file but its own lock
// file.

#include <QString>

#include <functional>
#include <memory>

namespace quarn {

class TTempFileLock;

class TSaveByTempFile {
public:
    TSaveByTempFile();
    virtual ~TSaveByTempFile();

    TSaveByTempFile(const TSaveByTempFile&) = delete;
    TSaveByTempFile& operator=(const TSaveByTempFile&) = delete;

    // Sets targetName, creates the target's folder (with every missing parent)
    // when absent and, unless direct, reserves an empty temporary file named
    // prefix + up to four hexadecimal digits + ".TMP" in that folder. With
    // direct, tempName is the target itself. False when no temporary name
    // could be made (tempName then stays as it was).
    bool Begin(const QString& targetPath, bool direct);

    // Moves the temporary file into place. With keepBackup an existing target
    // becomes the ".bak" file (an older ".bak" is replaced when isOwnBackup
    // is unset or accepts it, else another name is taken, see above; with
    // every name taken the save stands without a backup and says so);
    // without it the previous target is simply replaced. False on any failure, with the target
    // and the ".bak" file untouched and the temporary file deleted. After a
    // direct Begin there is nothing to move: the file is flushed and kept, no
    // backup is made.
    bool Commit(bool keepBackup);

    // Deletes the file at tempName when one exists (the writer's error path).
    void DiscardTemp();

    // targetName with its extension replaced by ".bak" (appended when the
    // name has no extension).
    static QString BackupNameOf(const QString& targetPath);
    // The number'th name a backup may take: the ".bak" name for 1, else
    // "(number)" before its ".bak".
    static QString BackupNameOf(const QString& targetPath, int number);

    // Removes, without a word, what saves killed mid-save left beside
    // targetPath: regular files of the default prefix's name form (its three
    // characters, one to four upper case hexadecimal digits, ".TMP"),
    // libzip's temporaries of such a file (that name, "." and six of
    // [0-9a-z]) and their lock files (that name and ".lock"). A temporary
    // whose lock file is locked belongs to a save under way, in this process
    // or another, and stays; one whose lock file is not locked is a killed
    // save's, and goes with its lock file. A temporary without a lock file
    // (one a version without locks left) goes only when it was last written
    // before this process started. Only targetPath's folder is used: no name
    // is built from it or any other file's name. Anything else in the folder,
    // of another name or a folder or a link, stays. The number of files
    // removed, lock files not counted.
    static int RemoveLeftoverTemps(const QString& targetPath);

    QString prefix;
    QString targetName;
    QString tempName;
    // Has no form on this platform: a ".bak" file is never hidden, whatever
    // this says. Kept so that writers can state their wish.
    bool hideBackup = false;
    // True when the regular file at the path is a backup this writer made
    // (so that a save may replace it). Unset, any file at the ".bak" name is
    // replaced.
    std::function<bool(const QString& path)> isOwnBackup;
    // True when the regular file at the path, which isOwnBackup refused, is a
    // backup another of the program's writers made of another of its files.
    // It stays, and saying so would be untrue: no message names it. Unset,
    // every refused file counts as the user's.
    std::function<bool(const QString& path)> isOtherProgramBackup;
    // After a Commit that kept a backup, the name it was kept under; empty
    // otherwise.
    QString backupName;
    // Why the last Begin or Commit failed, in the user's words (the cause;
    // the caller names the file); empty after one that succeeded.
    QString failure;

private:
    enum class TBackupPlace { placed, noName, failed };
    // Gives the previous version (under its second name) the first backup
    // name that may take it.
    TBackupPlace placeBackup(const QString& previous);
    // Tells the user when a file of theirs kept the backup from a name, or
    // when no backup could be made.
    void tellBackupPlace(TBackupPlace place) const;

    // Commit's moves; Commit then lets the locks go whatever came of them.
    bool commitTemp(bool keepBackup);
    // Gives up the temporary's lock and the second name's (lock files removed).
    void releaseLocks();

    bool direct_ = false;
    std::unique_ptr<TTempFileLock> tempLock_;
    std::unique_ptr<TTempFileLock> previousLock_;
    // The first backup name placeBackup passed by because the user's own
    // file is there; empty when none was.
    QString usersFileKept;
};

// Writes bytes to fileName through a temporary file (named with prefix) and
// no backup, so a failed write leaves the previous file as it was.
bool SaveBytesByTempFile(const QString& fileName, const QByteArray& bytes, const QString& prefix);

// The cause a system error number (errno) gives a failed save, in the user's
// words: "ディスクの空き容量が足りません" and the like; the system's own
// text with the number for one without words of its own.
QString SaveErrorText(int error);

} // namespace quarn
