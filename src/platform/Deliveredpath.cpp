#include "platform/Deliveredpath.h"

#include "platform/Inputfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>

namespace quarn::platform {

namespace {

QStringList components(const QString& relativePath)
{
    QString p = relativePath;
    p.replace(u'\\', u'/');
    QStringList parts;
    for (const QString& part : p.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        parts << part;
    }
    return parts;
}

constexpr QDir::Filters kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

qint64 g_listings = 0;

// One folder as a scope lists it: its names, and by case-folded name the
// names that fold to it in the folder's sorted order.
struct Listing {
    QSet<QString> names;
    QHash<QString, QStringList> byFolded;
};

struct Listings {
    QHash<QString, std::shared_ptr<Listing>> folders;
    // Delivered files read whole, by absolute path, and what they hold in
    // all: past a bound further files are read each time.
    QHash<QString, QByteArray> bytes;
    qint64 byteTotal = 0;
};

constexpr qint64 kScopedBytesBound = 256LL * 1024 * 1024;

thread_local Listings* t_scope = nullptr;
thread_local quint64 t_scopeSerial = 0;

const Listing* listingOf(const QString& folder)
{
    if (!t_scope)
        return nullptr;
    std::shared_ptr<Listing>& slot = t_scope->folders[folder];
    if (!slot) {
        slot = std::make_shared<Listing>();
        ++g_listings;
        // Sorted as the uncached look-up's list is, so that of names that
        // differ only in letter case the same one comes first.
        for (const QString& name : QDir(folder).entryList(kAll)) {
            slot->names.insert(name);
            slot->byFolded[name.toCaseFolded()].append(name);
        }
    }
    return slot.get();
}

// The entry of folder named part, exactly or else regardless of letter case;
// empty when there is none.
QString matchEntry(const QString& folder, const QString& part)
{
    if (const Listing* listing = listingOf(folder)) {
        if (listing->names.contains(part))
            return folder + u'/' + part;
        const auto found = listing->byFolded.constFind(part.toCaseFolded());
        return found == listing->byFolded.constEnd() ? QString() : folder + u'/' + found->front();
    }
    const QString exact = folder + u'/' + part;
    if (QFileInfo::exists(exact))
        return exact;
    // A walk of the folder in its own order finds the one entry of that name
    // without sorting the folder (a TEST folder holds hundreds of files, and
    // each of them is looked for its PDF); where several names differ only
    // in letter case, the first by name is taken, as the sorted list gives.
    QString found;
    int matches = 0;
    ++g_listings;
    QDirIterator walk(folder, kAll);
    while (walk.hasNext()) {
        walk.next();
        if (walk.fileName().compare(part, Qt::CaseInsensitive) == 0 && ++matches == 1)
            found = walk.fileName();
    }
    if (matches > 1) {
        ++g_listings;
        for (const QString& entry : QDir(folder).entryList(kAll)) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0)
                return folder + u'/' + entry;
        }
    }
    return matches == 0 ? QString() : folder + u'/' + found;
}

} // namespace

DeliveredListingScope::DeliveredListingScope()
{
    if (!t_scope) {
        t_scope = new Listings;
        ++t_scopeSerial;
        owner_ = true;
    }
}

DeliveredListingScope::~DeliveredListingScope()
{
    if (owner_) {
        delete t_scope;
        t_scope = nullptr;
    }
}

quint64 deliveredListingScopeSerial()
{
    return t_scope ? t_scopeSerial : 0;
}

QByteArray deliveredFileBytes(const QString& path, qint64 maxBytes)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (t_scope) {
        if (const auto found = t_scope->bytes.constFind(absolute); found != t_scope->bytes.constEnd())
            return found->size() <= maxBytes ? found.value() : QByteArray();
    }
    QByteArray bytes;
    if (readInputFile(absolute, maxBytes, bytes) != InputFileStatus::ok)
        bytes.clear();
    if (t_scope && t_scope->byteTotal + bytes.size() <= kScopedBytesBound) {
        t_scope->bytes.insert(absolute, bytes);
        t_scope->byteTotal += bytes.size();
    }
    return bytes;
}

QStringList deliveredNameMatches(const QString& folder, const QString& name)
{
    const QString absolute = QDir(folder).absolutePath();
    if (const Listing* listing = listingOf(absolute))
        return listing->byFolded.value(name.toCaseFolded());
    ++g_listings;
    QStringList matches;
    for (const QString& entry : QDir(absolute).entryList(kAll)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches << entry;
    }
    return matches;
}

qint64 deliveredFolderListings()
{
    return g_listings;
}

bool isAbsoluteDeliveredPath(const QString& path)
{
    QString p = path.trimmed();
    p.replace(u'\\', u'/');
    return p.startsWith(u'/') || (p.size() >= 2 && p[1] == u':');
}

QString deliveredFileName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool isContainedRelativePath(const QString& relativePath)
{
    QString p = relativePath.trimmed();
    if (p.isEmpty())
        return false;
    if (isAbsoluteDeliveredPath(p))
        return false;
    for (const QString& part : components(p))
        if (part == u"..")
            return false;
    return true;
}

QString resolveDeliveredPath(const QString& baseDir, const QString& relativePath)
{
    if (!isContainedRelativePath(relativePath))
        return {};
    QString current = QDir(baseDir).absolutePath();
    for (const QString& part : components(relativePath.trimmed())) {
        current = matchEntry(current, part);
        if (current.isEmpty())
            return {};
    }
    return current;
}

QString resolveDeliveredPathWithin(const QString& rootDir, const QString& startDir, const QString& relativePath)
{
    const QString trimmed = relativePath.trimmed();
    if (trimmed.isEmpty() || isAbsoluteDeliveredPath(trimmed))
        return {};
    const QString root = QDir::cleanPath(QDir(rootDir).absolutePath());
    QString current = QDir::cleanPath(QDir(startDir).absolutePath());
    if (current != root && !current.startsWith(root + u'/'))
        return {};
    for (const QString& part : components(trimmed)) {
        if (part == u"..") {
            if (current == root)
                return {};
            current = current.left(current.lastIndexOf(u'/'));
            continue;
        }
        current = matchEntry(current, part);
        if (current.isEmpty())
            return {};
    }
    return current;
}

} // namespace quarn::platform
