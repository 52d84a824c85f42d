/*
 * Holds the process's single list of document-change handlers, created on first use, and passes
 * each call on to it.
 */
#include "platform/Documentchanging.h"

#include "platform/Handlerlist.h"

namespace quarn::platform {

namespace {

THandlerList<const TDocumentChanging&>& handlers()
{
    static THandlerList<const TDocumentChanging&> table;
    return table;
}

} // namespace

int AddDocumentChangingHandler(TDocumentChangingHandler handler)
{
    return handlers().Add(std::move(handler));
}

void RemoveDocumentChangingHandler(int id)
{
    handlers().Remove(id);
}

void NotifyDocumentChanging(const TDocumentChanging& notice)
{
    // Handlers receive the caller's notice by reference, so one that needs it later must copy it.
    handlers().Notify(notice);
}

void ClearDocumentChangingHandlers()
{
    handlers().Clear();
}

} // namespace quarn::platform
