#pragma once
// The program-wide notice that the document is about to free what the
// windows show. Modeless windows keep plain pointers to tests, rows and sites
// of the document; they add a handler when they open and remove it when they
// close, and a handler sends what the window still owes and closes it. The
// document raises the notice while the old objects are all still alive:
// before it clears (File > New), before it takes over a project it opened or
// the working copy of a take-in, and before it deletes a site, with the
// site's id. Handlers run in the order they were added, on the user-interface
// thread; a handler may remove itself or others meanwhile.

#include <cstdint>
#include <functional>

namespace quarn::platform {

enum class TDocumentChange {
    Clearing,     // every registry is about to be emptied
    Opening,      // an opened project is about to replace every registry
    TakingOver,   // a take-in's working copy is about to replace every registry
    DeletingSite, // one site and what hangs on it are about to go
};

struct TDocumentChanging {
    TDocumentChange change = TDocumentChange::Clearing;
    // The document that raises it (a TDataManager), so that a window tells
    // its own document from a working copy; never dereferenced here.
    const void* document = nullptr;
    // DeletingSite only: the site's id; 0 otherwise.
    int32_t siteId = 0;
    // TakingOver only: the document whose registries come (a TDataManager,
    // whole while the notice runs), so that a window can bind to what
    // replaces its objects; null otherwise.
    const void* source = nullptr;
};

using TDocumentChangingHandler = std::function<void(const TDocumentChanging&)>;

// Returns the handler's id, for its removal; an empty handler gets 0.
int AddDocumentChangingHandler(TDocumentChangingHandler handler);
void RemoveDocumentChangingHandler(int id);
void NotifyDocumentChanging(const TDocumentChanging& notice);
// Removes every handler (tests).
void ClearDocumentChangingHandlers();

} // namespace quarn::platform
