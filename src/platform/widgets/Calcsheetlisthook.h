#pragma once
// The one slot through which the calculation windows ask the main window to
// refill its list of calculation-sheet buttons (after the sheets were
// reordered). The main window's library fills it at program start; the
// windows sit below that library and cannot call it directly.

#include <functional>

namespace quarn::platform {

// Replaces the refresher; an empty one removes it.
void SetCalcSheetListRefresher(std::function<void()> refresher);
// Runs the refresher; nothing without one.
void RequestCalcSheetListRefresh();

} // namespace quarn::platform
