#pragma once
// The program-wide notice that the project's options (the display units
// above all) were changed in the general settings. Open windows that state
// values or formulas in those units add a handler when they open and remove
// it when they close, so that what they show follows the change at once,
// not at the next page change. Handlers run in the order they were added,
// on the user-interface thread.

#include <functional>

namespace quarn::platform {

using TOptionsChangedHandler = std::function<void()>;

// Returns the handler's id, for its removal.
int AddOptionsChangedHandler(TOptionsChangedHandler handler);
void RemoveOptionsChangedHandler(int id);
// Runs every handler added; a handler may remove itself or others meanwhile.
void NotifyOptionsChanged();

} // namespace quarn::platform
