#include "platform/Datasetschanged.h"

#include <utility>
#include <vector>

namespace quarn::platform {

namespace {

struct THandlers {
    int nextId = 1;
    std::vector<std::pair<int, TDataSetsChangedHandler>> list;
};

THandlers& handlers()
{
    static THandlers table;
    return table;
}

} // namespace

int AddDataSetsChangedHandler(TDataSetsChangedHandler handler)
{
    if (!handler)
        return 0;
    THandlers& table = handlers();
    const int id = table.nextId++;
    table.list.emplace_back(id, std::move(handler));
    return id;
}

void RemoveDataSetsChangedHandler(int id)
{
    std::erase_if(handlers().list, [id](const auto& entry) { return entry.first == id; });
}

void NotifyDataSetsChanged()
{
    // A closing window removes its handler while the notice runs: walk the
    // ids of the moment and skip those gone.
    std::vector<int> ids;
    for (const auto& entry : handlers().list)
        ids.push_back(entry.first);
    for (int id : ids) {
        TDataSetsChangedHandler handler;
        for (const auto& entry : handlers().list) {
            if (entry.first == id)
                handler = entry.second;
        }
        if (handler)
            handler();
    }
}

void ClearDataSetsChangedHandlers()
{
    handlers().list.clear();
}

} // namespace quarn::platform
