#pragma once
// The application's setting: the program's one boring-log setting, made on
// first use and destroyed at process exit.

#include "foundation/Boringlogsetting.h"

class TPelorumSetting : public TBasicBoringLogSetting {
public:
    TPelorumSetting();
    ~TPelorumSetting() override;
};

// The instance, made on the first call (which reads the program cache and
// copies the shipped data into the setting folder).
TPelorumSetting* GetPelorumSetting();
void InitPelorumSetting();
