#include "dataio/Savebytempfile.h"

#include "platform/Messageservice.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn {

namespace {

// Taken when the program's static objects are made, before main: a
// temporary file last written before it cannot belong to a save of this
// process, nor to one that is still running in another (whose file is
// written to as it saves).
const qint64 processStartMs = QDateTime::currentMSecsSinceEpoch();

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

bool renameFile(const QString& from, const QString& to)
{
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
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
    return ::rename(source.constData(), target.constData()) == 0;
}

// How many names a backup may try: the usual one, then "(2)" to "(99)".
constexpr int kBackupNames = 99;

// The platform's unique-name service in the Windows form: folder + the first
// three characters of the prefix + up to four hexadecimal digits + ".TMP".
// make(candidate) tries to create the name and reports errno semantics:
// 0 made, EEXIST taken (try the next), anything else gives up.
template <typename Make> QString reserveName(const QString& folder, const QString& prefix, Make make)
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
        if (rc != EEXIST)
            return {};
    }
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

QString secondNameOf(const QString& target, const QString& prefix)
{
    const QString folder = folderPartOf(target);
    bool noLinks = false;
    QString name = reserveName(folder, prefix, [&](const QString& candidate) {
        if (::link(nativePath(target).constData(), nativePath(candidate).constData()) == 0)
            return 0;
        const int err = errno;
        if (err == EEXIST)
            return EEXIST;
        noLinks = true;
        return err;
    });
    if (!name.isEmpty() || !noLinks)
        return name;
    name = reserveName(folder, prefix, createExclusive);
    if (name.isEmpty())
        return {};
    if (!copyFileSynced(target, name)) {
        removeFile(name);
        return {};
    }
    return name;
}

} // namespace

TSaveByTempFile::TSaveByTempFile() : prefix(QStringLiteral("QU~")) {}

TSaveByTempFile::~TSaveByTempFile() = default;

int TSaveByTempFile::RemoveLeftoverTemps(const QString& targetPath)
{
    const QString head = QRegularExpression::escape(TSaveByTempFile().prefix.left(3));
    // The archive is only ever written through the saver's temporary, so a
    // kill inside zip_close leaves libzip's "<temporary>.xxxxxx" (six of
    // [0-9a-z], as its mkstemp replacement fills them) beside it. No name is
    // built from the project file's or any other file's name: "<name>." plus
    // six letters or digits is the form of the user's own copies
    // ("site.gxr.backup", "site.gxr.202612").
    const QString pattern = head + QStringLiteral("[0-9A-F]{1,4}\\.TMP(\\.[0-9a-z]{6})?");
    // Anchored as a whole: "$" would also let a name end in a line feed.
    const QRegularExpression form(QRegularExpression::anchoredPattern(pattern));
    QString folder = folderPartOf(targetPath);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString& name : dir.entryList()) {
        if (!form.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        struct stat st {};
        if (::lstat(nativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const qint64 writtenMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        if (writtenMs >= processStartMs)
            continue;
        if (::unlink(nativePath(path).constData()) == 0)
            ++removed;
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
            // Made meanwhile, by someone else: judged no further, the next
            // name is tried.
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
    targetName = targetPath;
    direct_ = direct;
    const QString folder = folderPartOf(targetPath);
    if (!folder.isEmpty() && !QDir(folder).exists())
        QDir().mkpath(folder);
    if (direct) {
        tempName = targetPath;
        return true;
    }
    const QString name = reserveName(folder, prefix, createExclusive);
    if (name.isEmpty())
        return false;
    tempName = name;
    return true;
}

bool TSaveByTempFile::Commit(bool keepBackup)
{
    backupName.clear();
    if (direct_ || tempName == targetName) {
        const bool ok = syncFile(targetName);
        if (ok)
            syncFolder(targetName);
        return ok;
    }
    if (tempName.isEmpty() || targetName.isEmpty())
        return false;

    // The new content must be on disk before any name points at it.
    if (!syncFile(tempName)) {
        DiscardTemp();
        return false;
    }

    // A target that is itself named *.bak has no separate backup name: its
    // previous version cannot be kept, but it must not be lost before the new
    // one stands either.
    const bool withBackup = keepBackup && pathExists(targetName) && BackupNameOf(targetName) != targetName;

    if (!withBackup) {
        // rename() replaces the target atomically: no moment without a file.
        if (!renameFile(tempName, targetName)) {
            DiscardTemp();
            return false;
        }
        syncFolder(targetName);
        return true;
    }

    // The old ".bak" stays until the new file stands; the previous version
    // keeps a second name meanwhile and takes the ".bak" name last.
    const QString previous = secondNameOf(targetName, prefix);
    if (previous.isEmpty()) {
        DiscardTemp();
        return false;
    }
    if (!renameFile(tempName, targetName)) {
        removeFile(previous);
        DiscardTemp();
        return false;
    }
    const TBackupPlace place = placeBackup(previous);
    if (place == TBackupPlace::failed) {
        // Put the previous version back so that the save leaves things as
        // they were; the new content is given up with the failed save. Should
        // even that fail, the previous version stays under its second name.
        renameFile(previous, targetName);
        syncFolder(targetName);
        return false;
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
