/*
 * Passes adding, removing and notifying on to one shared handler list, created on first use;
 * removal needs the id that adding returned.
 */
#include "platform/Optionschanged.h"

#include "platform/Handlerlist.h"

namespace quarn::platform {

namespace {

THandlerList<>& handlers()
{
    static THandlerList<> table;
    return table;
}

} // namespace

int AddOptionsChangedHandler(TOptionsChangedHandler handler)
{
    return handlers().Add(std::move(handler));
}

void RemoveOptionsChangedHandler(int id)
{
    handlers().Remove(id);
}

void NotifyOptionsChanged()
{
    handlers().Notify();
}

} // namespace quarn::platform
