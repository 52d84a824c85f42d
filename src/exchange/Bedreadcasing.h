#pragma once
// Casing pipes left in the hole ("保孔管"), measuring instruments installed in
// it ("計測機器") and titled remarks over depth ranges ("備考"), versions 200
// and above.

#include "exchange/Bedsectionreaders.h"

#include <cstdint>

namespace quarn {

// 1, 2, 3, 4 and 9 stay; every other value gives -1.
int32_t CasingKindFromCode(int32_t code);

} // namespace quarn
