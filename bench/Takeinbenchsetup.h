#pragma once
// What a take-in benchmark installs once per program: a silent message
// service and the registries the take-in fills.

#include "app/takein/Takeininstall.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

namespace takeinbench {

inline void installTakeInOnce()
{
    static bool done = false;
    if (done)
        return;
    static quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    takein::InstallTakeIn();
    done = true;
}

} // namespace takeinbench
