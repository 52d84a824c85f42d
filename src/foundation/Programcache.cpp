/*
 * Backs the program cache with a QSettings store, treating registry-style paths as groups inside
 * it. An open call creates the store object and fixes the current group; a sub-key call only moves
 * that group, and every read or write joins the group and the value name into one full key. Reads
 * without an open store return the caller's default, and writes need an open made for writing. The
 * store location is shared by all caches in the process and is looked up at each open.
 */
#include "foundation/Programcache.h"

#include "platform/Quarnerror.h"
#include "platform/Textutil.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace quarn {

namespace {

// A change here takes effect at the next open; a store already open keeps its file.
QString& cacheFile()
{
    static QString file;
    return file;
}

std::unique_ptr<QSettings> openStore()
{
    if (!cacheFile().isEmpty())
        return std::make_unique<QSettings>(cacheFile(), QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QStringLiteral("QuarnSoftware"), QStringLiteral("Pelorum"));
#endif
}

// Registry paths use "\"; the store's groups use "/".
QString toGroup(const QString& path)
{
    // Empty parts are dropped, so leading or doubled separators do no harm: "\Software\\A" becomes
    // "Software/A".
    QStringList parts = QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    return parts.join(u'/');
}

bool groupExists(QSettings& s, const QString& group)
{
    // The empty group is the store's root, which counts as present even when nothing is stored.
    if (group.isEmpty())
        return true;
    // The group must be ended again before returning, because ValueKey builds its keys from the
    // root.
    s.beginGroup(group);
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return exists;
}

[[noreturn]] void readError(const QString& name)
{
    throw EQuarnError(QStringLiteral("Invalid data type for '%1'").arg(name));
}

} // namespace

TProgramCache::~TProgramCache() = default;

TWindowsProgramCache::TWindowsProgramCache() = default;

TWindowsProgramCache::~TWindowsProgramCache()
{
    Close();
}

bool TWindowsProgramCache::Open(const QString& path, bool write)
{
    if (registry_)
        Close();
    try {
        registry_ = openStore();
        keyPath_ = u'\\' + path;
        openGroup_ = toGroup(path);
        writable_ = write;
        // Only reading requires the key to exist; for writing, the group comes into being with its
        // first value.
        if (!write && !groupExists(*registry_, openGroup_)) {
            Close();
            return false;
        }
        if (registry_->status() != QSettings::NoError) {
            Close();
            return false;
        }
        return true;
    } catch (...) {
        Close();
        return false;
    }
}

bool TWindowsProgramCache::OpenRead(const QString& path)
{
    return Open(path, false);
}

bool TWindowsProgramCache::OpenWrite(const QString& path)
{
    return Open(path, true);
}

bool TWindowsProgramCache::OpenSubKey(const QString& name)
{
    // Built from keyPath_, not openGroup_: after opening "A", sub-keys "B" and then "C" give "A/B"
    // and then "A/C".
    if (!registry_)
        return false;
    // The stored key path stays, so sub-keys are opened side by side.
    const QString group = toGroup(keyPath_ + u'\\' + name);
    if (group.isEmpty())
        return false;
    openGroup_ = group;
    return true;
}

QString TWindowsProgramCache::ValueKey(const QString& name) const
{
    return openGroup_.isEmpty() ? name : openGroup_ + u'/' + name;
}

QString TWindowsProgramCache::ReadString(const QString& name, const QString& defaultText)
{
    if (!registry_)
        return defaultText;
    // The default serves only when no store is open; an absent value gives the empty text instead.
    const QVariant v = registry_->value(ValueKey(name));
    if (!v.isValid())
        return QString();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return v.toString();
    // A list (an unquoted INI value with commas) or a number is no text value.
    readError(name);
}

int32_t TWindowsProgramCache::ReadInteger(const QString& name, int32_t defaultValue)
{
    if (!registry_)
        return defaultValue;
    const QVariant v = registry_->value(ValueKey(name));
    if (!v.isValid())
        readError(name);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return static_cast<int32_t>(static_cast<uint32_t>(v.toLongLong()));
    case QMetaType::QString: {
        // A DWORD in a text store: a decimal number that fits 32 bits.
        const auto n = platform::toInt64(platform::trimControl(v.toString()));
        // Accepts the signed and the unsigned 32-bit range; 4294967295 passes and comes back as
        // -1, the same bits.
        if (!n || *n < INT32_MIN || *n > static_cast<int64_t>(UINT32_MAX))
            readError(name);
        return static_cast<int32_t>(static_cast<uint32_t>(*n));
    }
    default:
        readError(name);
    }
}

bool TWindowsProgramCache::ReadBool(const QString& name, bool defaultValue)
{
    if (!registry_)
        return defaultValue;
    return ReadInteger(name, defaultValue ? 1 : 0) != 0;
}

bool TWindowsProgramCache::WriteString(const QString& name, const QString& text)
{
    if (!registry_ || !writable_)
        return false;
    registry_->setValue(ValueKey(name), text);
    // QSettings may delay its writing, so the sync comes first for the status to reflect this
    // write.
    registry_->sync();
    return registry_->status() == QSettings::NoError;
}

bool TWindowsProgramCache::WriteInteger(const QString& name, int32_t value)
{
    if (!registry_ || !writable_)
        return false;
    registry_->setValue(ValueKey(name), value);
    registry_->sync();
    return registry_->status() == QSettings::NoError;
}

bool TWindowsProgramCache::WriteBool(const QString& name, bool value)
{
    return WriteInteger(name, value ? 1 : 0);
}

bool TWindowsProgramCache::Close()
{
    // keyPath_ survives the close, but OpenSubKey still fails until the next open because it
    // checks registry_ first.
    registry_.reset();
    openGroup_.clear();
    writable_ = false;
    return true;
}

bool CreateProgramCache(std::shared_ptr<TProgramCache>& holder)
{
    holder = std::make_shared<TWindowsProgramCache>();
    return true;
}

void SetProgramCacheFile(const QString& iniFile)
{
    cacheFile() = iniFile;
}

} // namespace quarn
