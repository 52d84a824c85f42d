#include "document/Perfilemessages.h"

#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <utility>

QString TPerFileMessages::Finish()
{
    if (!BeginFinish())
        return QString();
    const QStringList all = std::exchange(State(), QStringList());
    if (all.size() <= ShownAtOnce)
        return QString();
    QStringList lines;
    for (qsizetype i = ShownAtOnce; i < all.size() && lines.size() < Listed; ++i)
        lines.append(all[i].section(u'\n', 0, 0));
    quarn::platform::messageService().showMessage(
        RestHeading() + u'\n' + quarn::platform::listWithRest(lines, all.size() - ShownAtOnce - lines.size()));
    return WarningHeading() + u'\n' + all.join(u'\n');
}

void TPerFileMessages::Show(const QString& text)
{
    if (!IsOpen()) {
        quarn::platform::messageService().showMessage(text);
        return;
    }
    QStringList& all = State();
    if (all.size() < ShownAtOnce)
        quarn::platform::messageService().showMessage(text);
    all.append(text);
}

QString TPerFileMessages::RestHeading()
{
    return QStringLiteral("ほかにも次のファイルを読み込めませんでした");
}

QString TPerFileMessages::WarningHeading()
{
    return QStringLiteral("この取り込みで次のファイルを読み込めませんでした");
}
