#include "boringlog/Boringinfo.h"

namespace quarn {

TBoringInfo::TBoringInfo() : lat_longs(1) {}

} // namespace quarn
