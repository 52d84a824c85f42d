#include "platform/Deliveredpath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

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

// The entry of folder named part, exactly or else regardless of letter case;
// empty when there is none.
QString matchEntry(const QString& folder, const QString& part)
{
    const QString exact = folder + u'/' + part;
    if (QFileInfo::exists(exact))
        return exact;
    constexpr QDir::Filters kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // A walk of the folder in its own order finds the one entry of that name
    // without sorting the folder (a TEST folder holds hundreds of files, and
    // each of them is looked for its PDF); where several names differ only
    // in letter case, the first by name is taken, as the sorted list gives.
    QString found;
    int matches = 0;
    QDirIterator walk(folder, kAll);
    while (walk.hasNext()) {
        walk.next();
        if (walk.fileName().compare(part, Qt::CaseInsensitive) == 0 && ++matches == 1)
            found = walk.fileName();
    }
    if (matches > 1) {
        for (const QString& entry : QDir(folder).entryList(kAll)) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0)
                return folder + u'/' + entry;
        }
    }
    return matches == 0 ? QString() : folder + u'/' + found;
}

} // namespace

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
