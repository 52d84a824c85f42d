#pragma once
// Core drilling information and drilling conditions (versions other than
// 110): the core drilling of an extended document ("コア掘進情報"), the
// drilling speed of a standard one ("掘進速度", above 300 "削孔速度") into
// the drilling-speed list, core tube and bit, feed pressure, rotation and water
// supply. A standard document's "コア掘進情報" table is built afterwards by
// MergeDrillingCoreInfoLists from the drilling-speed and core-recovery lists.

#include "exchange/Bedsectionreaders.h"

#include <cstdint>

namespace quarn {

// 1, 2, 3, 4, 5 and 9 stay; every other value gives -1.
int32_t WaterSupplyKindFromCode(int32_t code);

} // namespace quarn
