#include "platform/Messagelist.h"

namespace quarn::platform {

QString shortenedList(const QStringList& items, int shown)
{
    if (items.size() <= shown)
        return items.join(u'\n');
    return items.mid(0, shown).join(u'\n') + QStringLiteral("\nほか %1 件").arg(items.size() - shown);
}

} // namespace quarn::platform
