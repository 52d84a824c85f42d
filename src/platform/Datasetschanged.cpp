/*
 * Keeps one handler list for the whole process, built on first use, which the functions below add
 * to, remove from, run and empty.
 */
#include "platform/Datasetschanged.h"

#include "platform/Handlerlist.h"

namespace quarn::platform {

namespace {

THandlerList<>& handlers()
{
    static THandlerList<> table;
    return table;
}

} // namespace

int AddDataSetsChangedHandler(TDataSetsChangedHandler handler)
{
    // An empty handler is not stored and gets 0, which matches no entry on removal.
    return handlers().Add(std::move(handler));
}

void RemoveDataSetsChangedHandler(int id)
{
    handlers().Remove(id);
}

void NotifyDataSetsChanged()
{
    handlers().Notify();
}

void ClearDataSetsChangedHandlers()
{
    handlers().Clear();
}

} // namespace quarn::platform
