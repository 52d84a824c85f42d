#include "platform/widgets/Takeintabhooks.h"

namespace quarn::platform {

namespace {

TTakeInTabHooks& table()
{
    static TTakeInTabHooks hooks;
    return hooks;
}

} // namespace

void SetTakeInTabHooks(const TTakeInTabHooks& hooks)
{
    table() = hooks;
}

const TTakeInTabHooks& GetTakeInTabHooks()
{
    return table();
}

} // namespace quarn::platform
