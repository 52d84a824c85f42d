#include "dataio/Savebytempfile.h"

#include "platform/Messageservice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quarn {

namespace {

// Taken when the program's static objects are made, before main. It only
// judges a temporary without a lock file (left by a version that made none):
// one last written before it is no save of this process. A save in another
// process may have begun earlier and be running still, which is why
// temporaries are locked now.
const qint64 processStartMs = QDateTime::currentMSecsSinceEpoch();

const QString lockSuffix = QStringLiteral(".lock");

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// Everything up to and including the last separator; empty for a bare name.
QString folderPartOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

bool pathExists(const QString& path)
{
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

bool syncFile(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Makes the renames themselves durable. A folder that refuses fsync (some
// network file systems) is no reason to call the save failed: the renames
// have been done.
void syncFolder(const QString& filePath)
{
    QString folder = folderPartOf(filePath);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void removeFile(const QString& path)
{
    ::unlink(nativePath(path).constData());
}

// The file a name leads to (the name itself, not a link's end); false when
// there is none.
bool fileKeyOf(const QByteArray& path, std::pair<dev_t, ino_t>& key)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    key = {st.st_dev, st.st_ino};
    return true;
}

// rename() succeeds without doing anything when both names are links to one
// file: two saves that linked the same previous version meet so. The new
// name leads to the file either way, so an old name still leading to the
// file it led to is only a leftover, and goes. Old names are the saver's own,
// under its lock: no one else's file can stand there.
bool renameDroppingSameFile(const QByteArray& source, const QByteArray& target)
{
    std::pair<dev_t, ino_t> before;
    const bool known = fileKeyOf(source, before);
    if (::rename(source.constData(), target.constData()) != 0)
        return false;
    std::pair<dev_t, ino_t> after;
    if (known && fileKeyOf(source, after) && after == before)
        ::unlink(source.constData());
    return true;
}

bool renameFile(const QString& from, const QString& to)
{
    return renameDroppingSameFile(nativePath(from), nativePath(to));
}

// rename() that never replaces: errno EEXIST when a file of the new name was
// made meanwhile. A file system without the no-replace form gets a check
// before a plain rename.
bool renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = nativePath(from);
    const QByteArray target = nativePath(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return renameDroppingSameFile(source, target);
}

// How many names a backup may try: the usual one, then "(2)" to "(99)".
constexpr int kBackupNames = 99;

// The platform's unique-name service in the Windows form: folder + the first
// three characters of the prefix + up to four hexadecimal digits + ".TMP".
// make(candidate) tries to create the name and reports errno semantics:
// 0 made, EEXIST taken (try the next), anything else gives up.
// error: why no name was made (EEXIST when every name is taken).
template <typename Make>
QString reserveName(const QString& folder, const QString& prefix, Make make, int* error = nullptr)
{
    const QString head = folder + prefix.left(3);
    quint32 value = QRandomGenerator::global()->bounded(0x10000u);
    for (int attempt = 0; attempt < 0x10000; ++attempt, value = (value + 1) & 0xFFFFu) {
        if (value == 0)
            continue;
        const QString candidate = head + QString::number(value, 16).toUpper() + QStringLiteral(".TMP");
        const int rc = make(candidate);
        if (rc == 0)
            return candidate;
        if (rc != EEXIST) {
            if (error)
                *error = rc;
            return {};
        }
    }
    if (error)
        *error = EEXIST;
    return {};
}

int createExclusive(const QString& path)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

using TFileKey = std::pair<dev_t, ino_t>;

// The lock files this process holds. flock locks of two opens of one file
// exclude each other within a process too, but a network file system may
// emulate them by locks that do not: a clean-up here asks this list first.
std::mutex heldLocksMutex;
std::set<TFileKey>& heldLocks()
{
    static std::set<TFileKey> keys;
    return keys;
}

bool heldHere(const TFileKey& key)
{
    const std::lock_guard<std::mutex> guard(heldLocksMutex);
    return heldLocks().count(key) != 0;
}

// Whether the name still leads to the file open as fd: a lock file removed
// (or replaced) since it was opened locks nothing.
bool nameLeadsTo(const QString& path, int fd, TFileKey* key = nullptr)
{
    struct stat open {};
    struct stat named {};
    if (::fstat(fd, &open) != 0 || ::lstat(nativePath(path).constData(), &named) != 0)
        return false;
    if (key)
        *key = {open.st_dev, open.st_ino};
    return S_ISREG(named.st_mode) && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Whether the saver's temporaries of this prefix are of the form the
// clean-up removes, and must be locked against it.
bool cleanedUpForm(const QString& prefix)
{
    return prefix.left(3) == TSaveByTempFile().prefix.left(3);
}

} // namespace

// The lock file beside one temporary name, made exclusively and held under
// an flock lock until Release (or the end of the process).
class TTempFileLock {
public:
    TTempFileLock() = default;
    ~TTempFileLock() { Release(); }
    TTempFileLock(const TTempFileLock&) = delete;
    TTempFileLock& operator=(const TTempFileLock&) = delete;

    // 0 when the lock for name is made and held; EEXIST when the name is
    // someone else's (a lock file there, or taken by a clean-up meanwhile);
    // another errno when no file can be made in the folder.
    int Take(const QString& name)
    {
        Release();
        const QString path = name + lockSuffix;
        const int fd = ::open(nativePath(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        // A clean-up that opened the new file first holds it now and removes
        // it: the name is given up to it, and the file is its to remove.
        TFileKey key;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !nameLeadsTo(path, fd, &key)) {
            ::close(fd);
            return EEXIST;
        }
        {
            const std::lock_guard<std::mutex> guard(heldLocksMutex);
            heldLocks().insert(key);
        }
        fd_ = fd;
        key_ = key;
        path_ = path;
        return 0;
    }

    // Removes the lock file, then lets the lock go.
    void Release()
    {
        if (fd_ < 0)
            return;
        if (nameLeadsTo(path_, fd_))
            ::unlink(nativePath(path_).constData());
        {
            const std::lock_guard<std::mutex> guard(heldLocksMutex);
            heldLocks().erase(key_);
        }
        ::close(fd_);
        fd_ = -1;
        path_.clear();
    }

private:
    int fd_ = -1;
    TFileKey key_{};
    QString path_;
};

namespace {

// Makes a name under a lock: the lock file is made and locked first, the
// file itself after it, so that the clean-up never meets the file of a live
// save without its lock. With lock null, make alone.
template <typename Make> auto lockedMake(TTempFileLock* lock, Make make)
{
    return [lock, make](const QString& candidate) {
        if (!lock)
            return make(candidate);
        const int locked = lock->Take(candidate);
        if (locked != 0)
            return locked;
        const int rc = make(candidate);
        if (rc != 0)
            lock->Release();
        return rc;
    };
}

// A second name for the previous version, so that it survives the rename of
// the new file over the target. A hard link costs nothing; where the file
// system has none, a flushed copy does the same job.
bool copyFileSynced(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(buffer) != buffer.size())
            return false;
    }
    if (!out.flush())
        return false;
    return ::fsync(out.handle()) == 0;
}

// The second name is of the temporaries' form: under lock (when not null)
// while it stands, or another process's clean-up would take the previous
// version for a leftover. error: why none was made.
QString secondNameOf(const QString& target, const QString& prefix, TTempFileLock* lock, int& error)
{
    const QString folder = folderPartOf(target);
    bool noLinks = false;
    error = 0;
    const auto makeLink = [&](const QString& candidate) {
        if (::link(nativePath(target).constData(), nativePath(candidate).constData()) == 0)
            return 0;
        const int err = errno;
        if (err == EEXIST)
            return EEXIST;
        noLinks = true;
        return err;
    };
    QString name = reserveName(folder, prefix, lockedMake(lock, makeLink), &error);
    if (!name.isEmpty() || !noLinks)
        return name;
    name = reserveName(folder, prefix, lockedMake(lock, createExclusive), &error);
    if (name.isEmpty())
        return {};
    if (!copyFileSynced(target, name)) {
        error = errno != 0 ? errno : EIO;
        removeFile(name);
        if (lock)
            lock->Release();
        return {};
    }
    return name;
}

// The cause of a failure whose errno says nothing (a short write).
int errorOr(int fallback)
{
    return errno != 0 ? errno : fallback;
}

} // namespace

QString SaveErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EFBIG:
        return QStringLiteral("書き込めるファイルの大きさの上限を超えました");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限に達しました");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダが見つかりません");
    case ENOTDIR:
        return QStringLiteral("保存先のフォルダがありません");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルが使用中です");
    case EEXIST:
        return QStringLiteral("使える一時ファイルの名前が残っていません");
    default:
        return QStringLiteral("エラー番号 %1: %2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

TSaveByTempFile::TSaveByTempFile() : prefix(QStringLiteral("QU~")) {}

TSaveByTempFile::~TSaveByTempFile()
{
    releaseLocks();
}

void TSaveByTempFile::releaseLocks()
{
    if (tempLock_)
        tempLock_->Release();
    if (previousLock_)
        previousLock_->Release();
}

int TSaveByTempFile::RemoveLeftoverTemps(const QString& targetPath)
{
    const QString head = QRegularExpression::escape(TSaveByTempFile().prefix.left(3));
    // The archive is only ever written through the saver's temporary, so a
    // kill inside zip_close leaves libzip's "<temporary>.xxxxxx" (six of
    // [0-9a-z], as its mkstemp replacement fills them) beside it, and the
    // saver's lock file "<temporary>.lock". No name is built from the project
    // file's or any other file's name: "<name>." plus six letters or digits
    // is the form of the user's own copies ("site.gxr.backup",
    // "site.gxr.202612").
    const QString pattern = u'(' + head + QStringLiteral("[0-9A-F]{1,4}\\.TMP)(\\.[0-9a-z]{6}|(\\.lock))?");
    // Anchored as a whole: "$" would also let a name end in a line feed.
    const QRegularExpression form(QRegularExpression::anchoredPattern(pattern));
    QString folder = folderPartOf(targetPath);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    // Each temporary's files, by the temporary's name: the lock decides for
    // them together.
    QMap<QString, QStringList> groups;
    for (const QString& name : dir.entryList()) {
        const QRegularExpressionMatch match = form.match(name);
        if (!match.hasMatch())
            continue;
        QStringList& files = groups[match.captured(1)];
        if (match.capturedLength(3) == 0)
            files.append(name);
    }
    const auto removeRegular = [&](const QString& path, bool writtenBeforeStartOnly) {
        struct stat st {};
        if (::lstat(nativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        const qint64 writtenMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        if (writtenBeforeStartOnly && writtenMs >= processStartMs)
            return false;
        return ::unlink(nativePath(path).constData()) == 0;
    };
    int removed = 0;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const QString lockPath = dir.filePath(group.key() + lockSuffix);
        const int fd = ::open(nativePath(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            // No lock file: a version that made none left it, or its save
            // ended since the folder was listed. Judged by time, as before.
            if (errno == ENOENT) {
                for (const QString& name : group.value())
                    removed += removeRegular(dir.filePath(name), true) ? 1 : 0;
            }
            continue;
        }
        TFileKey key;
        // Locked: a save under way. A lock file gone or replaced since the
        // open is no longer this temporary's to judge.
        if (!nameLeadsTo(lockPath, fd, &key) || heldHere(key) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            !nameLeadsTo(lockPath, fd)) {
            ::close(fd);
            continue;
        }
        // The lock is ours now: no writer can take this name until the lock
        // file is gone, and the files go before it.
        for (const QString& name : group.value())
            removed += removeRegular(dir.filePath(name), false) ? 1 : 0;
        ::unlink(nativePath(lockPath).constData());
        ::close(fd);
    }
    return removed;
}

QString TSaveByTempFile::BackupNameOf(const QString& targetPath)
{
    // The extension starts at the last "." after the last separator.
    const qsizetype slash = targetPath.lastIndexOf(u'/');
    const qsizetype dot = targetPath.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return targetPath + QStringLiteral(".bak");
    return targetPath.left(dot) + QStringLiteral(".bak");
}

QString TSaveByTempFile::BackupNameOf(const QString& targetPath, int number)
{
    const QString first = BackupNameOf(targetPath);
    if (number <= 1)
        return first;
    return first.left(first.size() - 4) + QStringLiteral("(%1).bak").arg(number);
}

TSaveByTempFile::TBackupPlace TSaveByTempFile::placeBackup(const QString& previous)
{
    usersFileKept.clear();
    int rejudged = 0;
    for (int number = 1; number <= kBackupNames; ++number) {
        const QString name = BackupNameOf(targetName, number);
        if (name == targetName)
            continue;
        struct stat st {};
        if (::lstat(nativePath(name).constData(), &st) != 0) {
            if (errno != ENOENT)
                continue;
            if (renameNoReplace(previous, name)) {
                backupName = name;
                return TBackupPlace::placed;
            }
            // Made meanwhile, most often by another save of the same file:
            // judged as any file found there, so that two saves at once do
            // not leave a second backup. One that keeps appearing is judged
            // no further, and the next name is tried.
            if (errno == EEXIST && rejudged < 3) {
                ++rejudged;
                --number;
                continue;
            }
            if (errno == EEXIST) {
                if (usersFileKept.isEmpty())
                    usersFileKept = name;
                continue;
            }
            return TBackupPlace::failed;
        }
        // Only a regular file that the writer knows as its own backup is
        // replaced; a folder, a link or the user's own file stays.
        if (isOwnBackup && (!S_ISREG(st.st_mode) || !isOwnBackup(name))) {
            // A workbook's backup beside a project of the same name (or the
            // reverse) is the program's too: it stays, and it is no news to
            // the user, so only the first file that really is theirs is named.
            const bool programs = S_ISREG(st.st_mode) && isOtherProgramBackup && isOtherProgramBackup(name);
            if (!programs && usersFileKept.isEmpty())
                usersFileKept = name;
            continue;
        }
        if (!renameFile(previous, name))
            return TBackupPlace::failed;
        backupName = name;
        return TBackupPlace::placed;
    }
    return TBackupPlace::noName;
}

void TSaveByTempFile::tellBackupPlace(TBackupPlace place) const
{
    if (place == TBackupPlace::placed && usersFileKept.isEmpty())
        return;
    QString text;
    if (!usersFileKept.isEmpty())
        text = QStringLiteral("%1 はこのプログラムが作ったバックアップではないため、上書きせずに残しました。\n")
                   .arg(QDir::toNativeSeparators(usersFileKept));
    if (place == TBackupPlace::placed)
        text += QStringLiteral("前のファイルは %1 にバックアップしました").arg(QDir::toNativeSeparators(backupName));
    else
        text += QStringLiteral("バックアップに使える名前がないため、前のファイルのバックアップは作りませんでした");
    platform::messageService().showMessage(text, QString(), platform::MessageIcon::Information);
}

bool TSaveByTempFile::Begin(const QString& targetPath, bool direct)
{
    failure.clear();
    releaseLocks();
    targetName = targetPath;
    direct_ = direct;
    const QString folder = folderPartOf(targetPath);
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    if (direct) {
        tempName = targetPath;
        return true;
    }
    if (cleanedUpForm(prefix) && !tempLock_)
        tempLock_ = std::make_unique<TTempFileLock>();
    int error = 0;
    const QString name = reserveName(folder, prefix, lockedMake(tempLock_.get(), createExclusive), &error);
    if (name.isEmpty()) {
        failure = QStringLiteral("一時ファイルを作れません(%1)").arg(SaveErrorText(error));
        return false;
    }
    tempName = name;
    return true;
}

bool TSaveByTempFile::Commit(bool keepBackup)
{
    backupName.clear();
    failure.clear();
    const bool ok = commitTemp(keepBackup);
    // The temporary is in place or gone, and so is the second name: nothing
    // is left for a lock to guard.
    releaseLocks();
    return ok;
}

bool TSaveByTempFile::commitTemp(bool keepBackup)
{
    const auto fail = [this](const QString& text, int error) {
        failure = text.arg(SaveErrorText(error));
        return false;
    };
    if (direct_ || tempName == targetName) {
        if (!syncFile(targetName))
            return fail(QStringLiteral("ファイルをディスクに書き込めません(%1)"), errorOr(EIO));
        syncFolder(targetName);
        return true;
    }
    if (tempName.isEmpty() || targetName.isEmpty()) {
        failure = QStringLiteral("一時ファイルがありません");
        return false;
    }

    // The new content must be on disk before any name points at it.
    if (!syncFile(tempName)) {
        const int error = errorOr(EIO);
        DiscardTemp();
        if (error == ENOENT)
            return fail(QStringLiteral("書き込んだ一時ファイルが保存の途中で消されました(%1)"), error);
        return fail(QStringLiteral("一時ファイルをディスクに書き込めません(%1)"), error);
    }

    // A target that is itself named *.bak has no separate backup name: its
    // previous version cannot be kept, but it must not be lost before the new
    // one stands either.
    const bool withBackup = keepBackup && pathExists(targetName) && BackupNameOf(targetName) != targetName;

    if (!withBackup) {
        // rename() replaces the target atomically: no moment without a file.
        if (!renameFile(tempName, targetName)) {
            const int error = errno;
            DiscardTemp();
            return fail(QStringLiteral("一時ファイルを保存先の名前にできません(%1)"), error);
        }
        syncFolder(targetName);
        return true;
    }

    // The old ".bak" stays until the new file stands; the previous version
    // keeps a second name meanwhile and takes the ".bak" name last.
    if (cleanedUpForm(prefix) && !previousLock_)
        previousLock_ = std::make_unique<TTempFileLock>();
    int error = 0;
    const QString previous = secondNameOf(targetName, prefix, previousLock_.get(), error);
    if (previous.isEmpty()) {
        DiscardTemp();
        return fail(QStringLiteral("前のファイルをバックアップのために残せません(%1)"), error);
    }
    if (!renameFile(tempName, targetName)) {
        error = errno;
        removeFile(previous);
        DiscardTemp();
        return fail(QStringLiteral("一時ファイルを保存先の名前にできません(%1)"), error);
    }
    const TBackupPlace place = placeBackup(previous);
    if (place == TBackupPlace::failed) {
        error = errno;
        // Put the previous version back so that the save leaves things as
        // they were; the new content is given up with the failed save. Should
        // even that fail, the previous version stays under its second name.
        renameFile(previous, targetName);
        syncFolder(targetName);
        return fail(QStringLiteral("前のファイルをバックアップの名前にできません(%1)"), error);
    }
    // Every name is taken by files that are not this writer's backups: they
    // all stay, and the new file stands without a backup.
    if (place == TBackupPlace::noName)
        removeFile(previous);
    // hideBackup has no form here: the ".bak" file keeps its name only.
    syncFolder(targetName);
    tellBackupPlace(place);
    return true;
}

void TSaveByTempFile::DiscardTemp()
{
    if (tempName.isEmpty() || tempName == targetName)
        return;
    if (pathExists(tempName))
        removeFile(tempName);
    if (tempLock_)
        tempLock_->Release();
}

bool SaveBytesByTempFile(const QString& fileName, const QByteArray& bytes, const QString& prefix)
{
    if (fileName.isEmpty())
        return false;
    TSaveByTempFile saver;
    saver.prefix = prefix;
    if (!saver.Begin(fileName, false))
        return false;
    QFile file(saver.tempName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        saver.DiscardTemp();
        return false;
    }
    file.close();
    return saver.Commit(false);
}

} // namespace quarn
