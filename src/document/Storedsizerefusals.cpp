#include "document/Storedsizerefusals.h"

#include "platform/Inputfile.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <QDir>

namespace {

// Everything runs on the user-interface thread: one gathering for the
// process, open while its depth is above zero.
struct TGathering {
    int depth = 0;
    QStringList lines;
};

TGathering& gathering()
{
    static TGathering state;
    return state;
}

void refuse(const QString& line)
{
    if (gathering().depth > 0)
        gathering().lines.append(line);
    else
        quarn::platform::messageService().showMessage(line);
}

} // namespace

TStoredSizeRefusals::TStoredSizeRefusals()
{
    ++gathering().depth;
}

TStoredSizeRefusals::~TStoredSizeRefusals()
{
    TGathering& state = gathering();
    if (--state.depth == 0)
        state.lines.clear();
}

void TStoredSizeRefusals::Finish()
{
    TGathering& state = gathering();
    if (finished_ || state.depth != 1)
        return;
    finished_ = true;
    if (state.lines.isEmpty())
        return;
    const QString text = Message(state.lines);
    state.lines.clear();
    quarn::platform::messageService().showMessage(text);
}

void TStoredSizeRefusals::RefuseOverCeiling(const QString& path)
{
    refuse(quarn::platform::inputFileMessage(quarn::platform::InputFileStatus::tooLarge, path));
}

void TStoredSizeRefusals::RefuseOverTotal(const QString& path)
{
    refuse(OverTotalMessage(path));
}

QString TStoredSizeRefusals::OverTotalMessage(const QString& path)
{
    return QStringLiteral("この取り込みで保存できる合計の大きさに達したため読み込めません(%1)")
        .arg(QDir::toNativeSeparators(path));
}

QString TStoredSizeRefusals::Message(const QStringList& lines)
{
    return quarn::platform::shortenedList(lines, Shown);
}
