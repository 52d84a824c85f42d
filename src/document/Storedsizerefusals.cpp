/*
 * Collects size refusals while a gathering is open and shows them as one message at Finish; with
 * none open, each is shown at once. Both public refusals build their line and pass it through
 * Refuse.
 */
#include "document/Storedsizerefusals.h"

#include "document/Datamanager.h"
#include "platform/Inputfile.h"
#include "platform/Messagelist.h"
#include "platform/Messageservice.h"

#include <QDir>

#include <utility>

void TStoredSizeRefusals::Refuse(const QString& line)
{
    if (!IsOpen()) {
        quarn::platform::messageService().showMessage(line);
        return;
    }
    storedsize::TLines& state = State();
    // After 25 refusals, 20 lines are kept and rest is 5.
    if (state.lines.size() < Shown)
        state.lines.append(line);
    else
        ++state.rest;
}

void TStoredSizeRefusals::Finish()
{
    if (!BeginFinish())
        return;
    // The state is swapped for an empty one before the message is shown, so no refusal is told
    // twice.
    storedsize::TLines state = std::exchange(State(), storedsize::TLines());
    if (!state.lines.isEmpty())
        quarn::platform::messageService().showMessage(quarn::platform::listWithRest(state.lines, state.rest));
}

void TStoredSizeRefusals::RefuseOverCeiling(const QString& path, qint64 ceiling)
{
    Refuse(quarn::platform::inputFileMessage(quarn::platform::InputFileStatus::tooLarge, path, ceiling));
}

void TStoredSizeRefusals::RefuseOverTotal(const QString& path)
{
    Refuse(OverTotalMessage(path));
}

QString TStoredSizeRefusals::OverTotalMessage(const QString& path)
{
    // The placeholders bind by number, not position: the path fills %1 at the end, the size limit
    // %2 before it.
    return QStringLiteral("この取り込みで保存できる合計の大きさ %2 に達したため読み込めません(%1)")
        .arg(QDir::toNativeSeparators(path), quarn::platform::sizeLimitText(TDataManager::StoredFileBudget()));
}
