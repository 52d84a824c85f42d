#include "boringlog/Waterlevelcode.h"

int32_t DrillingStateFromCode(int32_t deliveredCode)
{
    switch (deliveredCode) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 9:
        return 9;
    default:
        return -1;
    }
}

void SplitWaterLevelKindCode(int32_t code, int32_t& waterGroup, int32_t& kind)
{
    // C++ division truncates toward zero and the remainder takes the sign of
    // the code, so negative codes (the no-value marker among them) fall out
    // as -1 on both sides without a special case.
    switch (code / 10) {
    case 1:
        waterGroup = 10;
        break;
    case 2:
        waterGroup = 20;
        break;
    case 9:
        waterGroup = 90;
        break;
    default:
        waterGroup = -1;
        break;
    }
    const int32_t units = code % 10;
    switch (units) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
        kind = units;
        break;
    default:
        kind = -1;
        break;
    }
}
