#include "platform/Messagelist.h"

namespace quarn::platform {

QString shortenedList(const QStringList& items, int shown)
{
    if (items.size() <= shown)
        return items.join(u'\n');
    return listWithRest(items.mid(0, shown), items.size() - shown);
}

QString listWithRest(const QStringList& items, qsizetype rest)
{
    const QString text = items.join(u'\n');
    return rest > 0 ? text + QStringLiteral("\nほか %1 件").arg(rest) : text;
}

} // namespace quarn::platform
