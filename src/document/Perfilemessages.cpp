#include "document/Perfilemessages.h"

#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <utility>

namespace {

// Everything runs on the user-interface thread: one gathering for the
// process, open while its depth is above zero. The load warning must list
// every message, so all are kept; there is one per entry of an index that
// is itself held whole while it is read.
struct TGathering {
    int depth = 0;
    QStringList all;
};

TGathering& gathering()
{
    static TGathering state;
    return state;
}

} // namespace

TPerFileMessages::TPerFileMessages()
{
    ++gathering().depth;
}

TPerFileMessages::~TPerFileMessages()
{
    TGathering& state = gathering();
    if (--state.depth == 0)
        state.all.clear();
}

QString TPerFileMessages::Finish()
{
    TGathering& state = gathering();
    if (finished_ || state.depth != 1)
        return QString();
    finished_ = true;
    const QStringList all = std::exchange(state.all, QStringList());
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
    TGathering& state = gathering();
    if (state.depth == 0) {
        quarn::platform::messageService().showMessage(text);
        return;
    }
    if (state.all.size() < ShownAtOnce)
        quarn::platform::messageService().showMessage(text);
    state.all.append(text);
}

QString TPerFileMessages::RestHeading()
{
    return QStringLiteral("ほかにも次のファイルを読み込めませんでした");
}

QString TPerFileMessages::WarningHeading()
{
    return QStringLiteral("この取り込みで次のファイルを読み込めませんでした");
}
