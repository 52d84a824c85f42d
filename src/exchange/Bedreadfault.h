#pragma once
// Fault and fracture zones ("断層破砕帯区分", version 110 "断層区分"): a depth
// range with a property code, a property text and a note.

#include "exchange/Bedsectionreaders.h"

#include <cstdint>

namespace quarn {

// 1 to 7 and 9 stay; every other value gives -1.
int32_t FaultPropertyFromCode(int32_t code);

} // namespace quarn
