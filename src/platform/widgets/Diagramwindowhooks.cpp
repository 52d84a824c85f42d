/*
 * Keeps one table for the whole process, from graph_type to hook, and opens a window by looking up
 * its hook and calling it.
 */
#include "platform/widgets/Diagramwindowhooks.h"

#include <map>

namespace quarn::platform {

namespace {

std::map<int32_t, TDiagramWindowHook>& hooks()
{
    // Built on first use, so a registration during static initialisation already finds it.
    static std::map<int32_t, TDiagramWindowHook> table;
    return table;
}

} // namespace

void RegisterDiagramWindow(int32_t graphType, TDiagramWindowHook hook)
{
    if (hook)
        hooks()[graphType] = std::move(hook);
    else
        hooks().erase(graphType);
}

bool HasDiagramWindow(int32_t graphType)
{
    return hooks().count(graphType) > 0;
}

bool ShowDiagramWindow(QWidget* owner, int32_t graphType, int graphIndex)
{
    const auto found = hooks().find(graphType);
    if (found == hooks().end())
        return false;
    // A copy: the hook may register or remove hooks while it runs.
    const TDiagramWindowHook hook = found->second;
    // False can also come from the hook itself, not only from a missing entry.
    return hook(owner, graphIndex);
}

void ClearDiagramWindows()
{
    hooks().clear();
}

} // namespace quarn::platform
