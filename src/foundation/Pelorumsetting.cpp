/*
 * Holds the single setting object in a function-local static, built on first request.
 */
#include "foundation/Pelorumsetting.h"

TPelorumSetting::TPelorumSetting() = default;
TPelorumSetting::~TPelorumSetting() = default;

TPelorumSetting* GetPelorumSetting()
{
    static TPelorumSetting setting;
    return &setting;
}

void InitPelorumSetting()
{
    GetPelorumSetting();
}
