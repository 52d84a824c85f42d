#include "platform/widgets/Calcsheetlisthook.h"

namespace quarn::platform {

namespace {

std::function<void()>& refresher()
{
    static std::function<void()> slot;
    return slot;
}

} // namespace

void SetCalcSheetListRefresher(std::function<void()> value)
{
    refresher() = std::move(value);
}

void RequestCalcSheetListRefresh()
{
    // A copy: the refresher may replace itself while it runs.
    const std::function<void()> run = refresher();
    if (run)
        run();
}

} // namespace quarn::platform
