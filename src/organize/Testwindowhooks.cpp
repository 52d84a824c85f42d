#include "organize/Testwindowhooks.h"

#include "organize/Basictest.h"
#include "organize/Organizemanager.h"

#include <map>

namespace organize {

namespace {

std::map<int32_t, TTestWindowHook>& hooks()
{
    static std::map<int32_t, TTestWindowHook> table;
    return table;
}

} // namespace

bool SetTestWindowHook(int32_t foldedKind, TTestWindowHook hook)
{
    if (TOrganizeManager::ElementNameOfKind(foldedKind).isEmpty())
        return false;
    if (hook)
        hooks()[foldedKind] = std::move(hook);
    else
        hooks().erase(foldedKind);
    return true;
}

TTestWindowHook GetTestWindowHook(int32_t foldedKind)
{
    const auto it = hooks().find(foldedKind);
    return it == hooks().end() ? TTestWindowHook() : it->second;
}

bool ShowTestListWindow(QWidget* owner, TBasicTest* test)
{
    if (!test)
        return false;
    const TTestWindowHook hook = GetTestWindowHook(TOrganizeManager::FoldedKind(test->GetKind()));
    return hook ? hook(owner, test) : false;
}

} // namespace organize
