#pragma once
// The program-wide notice that the data sets were changed. The windows that
// show results per data set (result, calculation and diagram windows) add a
// handler when they open and remove it when they close; the main window
// raises the notice after the data-set dialog changed the data sets, and the
// handlers close their windows, which would otherwise show the old sets.
// Handlers run in the order they were added, on the user-interface thread.

#include <functional>

namespace quarn::platform {

using TDataSetsChangedHandler = std::function<void()>;

// Returns the handler's id, for its removal.
int AddDataSetsChangedHandler(TDataSetsChangedHandler handler);
void RemoveDataSetsChangedHandler(int id);
// Runs every handler added; a handler may remove itself or others meanwhile.
void NotifyDataSetsChanged();
// Removes every handler (tests).
void ClearDataSetsChangedHandlers();

} // namespace quarn::platform
