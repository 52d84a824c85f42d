#pragma once
// A list of handlers of a program-wide notice, kept in the order they were
// added. Windows add a handler when they open and remove it when they close,
// often from inside the notice itself, so a run walks the ids of its moment
// and skips those removed meanwhile.

#include <functional>
#include <utility>
#include <vector>

namespace quarn::platform {

template <typename... Args> class THandlerList {
public:
    using THandler = std::function<void(Args...)>;

    // Returns the handler's id, for its removal; an empty handler gets 0.
    int Add(THandler handler)
    {
        if (!handler)
            return 0;
        const int id = nextId_++;
        list_.emplace_back(id, std::move(handler));
        return id;
    }

    void Remove(int id)
    {
        std::erase_if(list_, [id](const auto& entry) { return entry.first == id; });
    }

    void Notify(Args... args)
    {
        std::vector<int> ids;
        ids.reserve(list_.size());
        for (const auto& entry : list_)
            ids.push_back(entry.first);
        for (int id : ids) {
            // A copy: the handler may remove itself while it runs.
            THandler handler;
            for (const auto& entry : list_) {
                if (entry.first == id) {
                    handler = entry.second;
                    break;
                }
            }
            if (handler)
                handler(args...);
        }
    }

    void Clear() { list_.clear(); }

private:
    int nextId_ = 1;
    std::vector<std::pair<int, THandler>> list_;
};

} // namespace quarn::platform
