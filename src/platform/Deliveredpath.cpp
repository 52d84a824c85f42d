#include "platform/Deliveredpath.h"

#include <QDir>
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

}  // namespace

bool isContainedRelativePath(const QString& relativePath)
{
    QString p = relativePath.trimmed();
    if (p.isEmpty())
        return false;
    p.replace(u'\\', u'/');
    if (p.startsWith(u'/'))
        return false;
    if (p.size() >= 2 && p[1] == u':')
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
        const QString exact = current + u'/' + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                            QDir::NoDotAndDotDot);
        QString found;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        if (found.isEmpty())
            return {};
        current += u'/' + found;
    }
    return current;
}

}  // namespace quarn::platform
