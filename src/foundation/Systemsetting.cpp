/*
 * Resolves the per-user folders, refreshes the setting folder from the shipped data and reads two
 * values from the program cache. Constructing a TSystemSetting registers it, picks the user root,
 * then copies the shipped tree. The folder getters build on one another and resolve the platform
 * folders at each call, so only the user root is fixed at construction. A setting file travels
 * from shipped data to setting folder to user folder, with modification times deciding whether an
 * unforced copy is due.
 */
#include "foundation/Systemsetting.h"

#include "foundation/Pelorumsetting.h"
#include "foundation/Programcache.h"
#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quarn {

namespace {

TSystemFolders& folderOverrides()
{
    static TSystemFolders folders;
    return folders;
}

TSystemSetting*& currentSetting()
{
    static TSystemSetting* setting = nullptr;
    return setting;
}

// One separator between the parts; a part holding a NUL is no path.
QString joinPath(const QString& a, const QString& b)
{
    // Tested before the shortcuts for empty parts, so a NUL throws even when the other part is
    // empty. Callers that must not throw catch it.
    if (a.contains(QChar(0)) || b.contains(QChar(0)))
        throw EQuarnError(QStringLiteral("Illegal characters in path."));
    // Without this an empty first part would turn the relative name "x" into the absolute path
    // "/x".
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    if (a.endsWith(u'/') || a.endsWith(u'\\'))
        return a + b;
    return a + u'/' + b;
}

bool isHiddenName(const QString& name)
{
    return name.startsWith(u'.');
}

// Copies a file over another and gives the copy the source's modification
// time, as the Windows file copy does.
bool copyKeepingTime(const QString& source, const QString& target)
{
    // QFile::copy refuses an existing target, so it goes first. The link test catches a dangling
    // link, which exists() reports as absent because it follows links.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (!QFile::remove(target))
            return false;
    }
    if (!QFile::copy(source, target))
        return false;
    const QDateTime modified = QFileInfo(source).lastModified();
    QFile copy(target);
    if (!copy.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        // A read-only source makes a read-only copy; set the time through
        // write permission given for the moment.
        const auto permissions = copy.permissions();
        copy.setPermissions(permissions | QFileDevice::WriteOwner);
        // A failure here only clears ok; the close and the restored permissions below follow
        // either way.
        const bool ok = copy.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
                        copy.setFileTime(modified, QFileDevice::FileModificationTime);
        copy.close();
        copy.setPermissions(permissions);
        return ok;
    }
    return copy.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The whole folder, every file and sub-folder; errors are ignored. Linked
// folders are not followed, so a link loop cannot run away.
void copyWholeFolder(const QString& source, const QString& target)
{
    QDir().mkpath(target);
    const QDir dir(source);
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString to = joinPath(target, entry.fileName());
        if (entry.isDir()) {
            // A link to a file is not a folder here and takes the other branch, which copies the
            // contents it points to.
            if (!entry.isSymLink())
                copyWholeFolder(entry.absoluteFilePath(), to);
        } else {
            copyKeepingTime(entry.absoluteFilePath(), to);
        }
    }
}

} // namespace

void SetSystemFolders(const TSystemFolders& folders)
{
    folderOverrides() = folders;
}

TSystemFolders GetSystemFolders()
{
    // Defaults are filled into a copy, so the stored overrides keep their empty fields and are
    // resolved afresh next time.
    TSystemFolders f = folderOverrides();
    if (f.appData.isEmpty())
        f.appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (f.documents.isEmpty())
        f.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (f.program.isEmpty())
        f.program = QCoreApplication::applicationDirPath();
    // Needs the program folder resolved above: with program "/opt/p" this gives "/opt/p/data".
    if (f.shippedData.isEmpty())
        f.shippedData = f.program + QStringLiteral("/data");
    return f;
}

TSystemSetting::TSystemSetting()
    : company_(QStringLiteral("QuarnSoftware")), product_(QStringLiteral("Pelorum")), sub_(QStringLiteral("Pelorum"))
{
    // Registered before any other work, so a GetSystemSetting call made during construction finds
    // this object instead of asking the application's setting for one.
    currentSetting() = this;
    std::shared_ptr<TProgramCache> cache;
    if (OpenProgramCache(cache, 2)) {
        try {
            const QString v = cache->ReadString(QStringLiteral("SettingDataFolder"), QString());
            const QString d = GetSystemFolders().documents;
            // A value equal to Documents is not stored: an empty userRoot_ already stands for
            // Documents in UserBase. A value that names no existing folder is ignored too.
            if (v != d && !v.isEmpty() && !v.contains(QChar(0)) && QFileInfo(v).isDir())
                userRoot_ = v;
            if (userRoot_.isEmpty() && !EnsureFolder(d, true))
                platform::messageService().showMessage(QStringLiteral("fails to create User folder."));
        } catch (...) {
            // A setting that cannot be read leaves Documents as the root.
        }
        cache->Close();
    }
    try {
        // During construction virtual calls reach this class's own versions, so a folder
        // overridden in a derived class does not redirect this copy.
        CopyFolderTree(GetSettingFolder(), GetShippedDataFolder());
    } catch (...) {
    }
}

TSystemSetting::~TSystemSetting()
{
    // If a second setting was built after this one, it holds the registration and must keep it.
    if (currentSetting() == this)
        currentSetting() = nullptr;
}

QString TSystemSetting::UserBase() const
{
    return userRoot_.isEmpty() ? GetSystemFolders().documents : userRoot_;
}

QString TSystemSetting::GetCompanySettingFolder() const
{
    return joinPath(GetSystemFolders().appData, company_);
}

QString TSystemSetting::GetCompanyUserFolder() const
{
    return joinPath(UserBase(), company_);
}

QString TSystemSetting::GetSettingFolder() const
{
    return joinPath(GetCompanySettingFolder(), product_);
}

QString TSystemSetting::GetUserFolder() const
{
    return joinPath(GetCompanyUserFolder(), product_);
}

QString TSystemSetting::GetSubSettingFolder() const
{
    return joinPath(GetSettingFolder(), sub_);
}

QString TSystemSetting::GetSubUserFolder() const
{
    return joinPath(GetUserFolder(), sub_);
}

QString TSystemSetting::GetShippedDataFolder() const
{
    return GetSystemFolders().shippedData;
}

bool TSystemSetting::EnsureFolder(const QString& path, bool create)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    if (QFileInfo(path).isDir())
        return true;
    if (!create)
        return false;
    // The result of mkpath is not used; the check afterwards decides, and it also accepts a folder
    // that something else made meanwhile.
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

bool TSystemSetting::IsBackFileHidden()
{
    if (hiddenState_ == 1)
        return true;
    if (hiddenState_ == 2)
        return false;
    std::shared_ptr<TProgramCache> cache;
    if (!OpenProgramCache(cache, 2))
        return false;
    try {
        // When ReadBool throws, the assignment never happens and the state stays 0, which is what
        // makes the next call ask again.
        hiddenState_ = cache->ReadBool(QStringLiteral("BackFileHidden"), false) ? 1 : 2;
    } catch (...) {
        // Absent or no number: the default (not hidden) for now; ask again
        // next time.
    }
    cache->Close();
    return hiddenState_ == 1;
}

bool TSystemSetting::CopyIfNewer(const QString& name, const QString& targetFolder, const QString& sourceFolder,
                                 bool force)
{
    try {
        const QString t = joinPath(targetFolder, name);
        const QString s = joinPath(sourceFolder, name);
        const QFileInfo source(s);
        // Checked before EnsureFolder, so a missing source leaves no empty target folder behind.
        if (!source.isFile())
            return false;
        if (!EnsureFolder(targetFolder, true))
            return false;
        const QFileInfo target(t);
        // Strictly older, so equal times mean no copy. Source and copy at 10:00: nothing happens;
        // a copy edited at 11:00 is kept until a source dated after 11:00 arrives.
        const bool copy = force || !target.exists() || target.lastModified() < source.lastModified();
        if (copy && !copyKeepingTime(s, t))
            return false;
        return true;
    } catch (...) {
        return false;
    }
}

void TSystemSetting::CopyFolderTree(const QString& targetFolder, const QString& sourceFolder)
{
    const QDir source(sourceFolder);
    // The empty name needs its own test, because QDir takes it as the current directory, which
    // exists.
    if (sourceFolder.isEmpty() || !source.exists())
        return;
    // Candidate sub-folders: names without a dot (so never a hidden one).
    QStringList candidates;
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!name.contains(u'.') && !isHiddenName(name))
            candidates << name;
    }
    for (const QString& name : source.entryList(QDir::Files)) {
        // Forced, so files of the same name in the target are overwritten whatever their dates. A
        // failed copy does not stop the others.
        if (!isHiddenName(name))
            CopyIfNewer(name, targetFolder, sourceFolder, true);
    }
    for (const QString& name : candidates) {
        try {
            const QString from = joinPath(sourceFolder, name);
            const QString to = joinPath(targetFolder, name);
            if (QFileInfo(from).isSymLink())
                continue;
            // An existing folder is merged under the rules of this method; a missing one is copied
            // whole, including hidden files and folders with a dot in their name.
            if (QFileInfo(to).isDir())
                CopyFolderTree(to, from);
            else
                copyWholeFolder(from, to);
        } catch (...) {
        }
    }
}

bool TSystemSetting::CopyShippedFile(const QString& name, bool force)
{
    return CopyIfNewer(name, GetSettingFolder(), GetShippedDataFolder(), force);
}

bool TSystemSetting::PrepareSettingFile(const QString& name, bool force)
{
    try {
        // Force does not refresh a file already in the setting folder from the shipped data; there
        // it affects only the copy into the user folder.
        if (!QFileInfo::exists(joinPath(GetSettingFolder(), name))) {
            if (!CopyShippedFile(name, force))
                return false;
        }
        return CopyIfNewer(name, GetUserFolder(), GetSettingFolder(), force);
    } catch (...) {
        return false;
    }
}

bool TSystemSetting::PrepareProgramCache(std::shared_ptr<TProgramCache>& holder, int level, QString& keyPath)
{
    CreateProgramCache(holder);
    keyPath = QStringLiteral("Software\\") + company_;
    if (level != 1) {
        keyPath += u'\\' + product_;
        if (level != 2)
            keyPath += u'\\' + sub_;
    }
    return true;
}

bool TSystemSetting::OpenProgramCache(std::shared_ptr<TProgramCache>& holder, int level)
{
    QString keyPath;
    PrepareProgramCache(holder, level, keyPath);
    // On failure the holder is handed back null. On success the cache is open, and the caller
    // closes it after reading.
    if (!holder->OpenRead(keyPath)) {
        holder->Close();
        holder.reset();
        return false;
    }
    return true;
}

TSystemSetting* GetSystemSetting()
{
    if (!currentSetting())
        return GetPelorumSetting()->GetSystemSetting();
    return currentSetting();
}

} // namespace quarn
