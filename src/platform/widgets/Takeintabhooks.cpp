/*
 * Keeps the installed hooks and the site runner in function-local statics, built on first use, so
 * a library can register during static initialisation whatever the start order of the translation
 * units.
 */
#include "platform/widgets/Takeintabhooks.h"

#include <utility>

namespace quarn::platform {

namespace {

TTakeInTabHooks& table()
{
    static TTakeInTabHooks hooks;
    return hooks;
}

TAddSiteRunner& addSiteRunner()
{
    static TAddSiteRunner runner;
    return runner;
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

void SetAddSiteRunner(TAddSiteRunner runner)
{
    addSiteRunner() = std::move(runner);
}

const TAddSiteRunner& GetAddSiteRunner()
{
    return addSiteRunner();
}

bool RunAddSite(QWidget* owner, int32_t& siteId, QString& siteName)
{
    const TAddSiteRunner& runner = addSiteRunner();
    // Calling an empty std::function throws, hence the test.
    return runner ? runner(owner, siteId, siteName) : false;
}

} // namespace quarn::platform
