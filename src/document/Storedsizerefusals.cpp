#include "document/Storedsizerefusals.h"

#include "platform/Inputfile.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <QDir>

namespace {

// Everything runs on the user-interface thread: one gathering for the
// process, open while its depth is above zero. A hostile delivery may be
// refused a million files: only the lines shown are kept.
struct TGathering {
    int depth = 0;
    QStringList lines;
    qsizetype rest = 0;
};

TGathering& gathering()
{
    static TGathering state;
    return state;
}

void refuse(const QString& line)
{
    TGathering& state = gathering();
    if (state.depth == 0)
        quarn::platform::messageService().showMessage(line);
    else if (state.lines.size() < TStoredSizeRefusals::Shown)
        state.lines.append(line);
    else
        ++state.rest;
}

} // namespace

TStoredSizeRefusals::TStoredSizeRefusals()
{
    ++gathering().depth;
}

TStoredSizeRefusals::~TStoredSizeRefusals()
{
    TGathering& state = gathering();
    if (--state.depth == 0) {
        state.lines.clear();
        state.rest = 0;
    }
}

void TStoredSizeRefusals::Finish()
{
    TGathering& state = gathering();
    if (finished_ || state.depth != 1)
        return;
    finished_ = true;
    if (state.lines.isEmpty())
        return;
    const QString text = quarn::platform::listWithRest(state.lines, state.rest);
    state.lines.clear();
    state.rest = 0;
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
