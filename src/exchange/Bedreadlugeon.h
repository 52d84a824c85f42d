#pragma once
// Lugeon tests of a log body: one "ルジオン試験" group per tested section of
// the hole and one "ルジオン試験詳細データ" group per pressure step. The detail
// rows are linked to their test only by the shared test number.

#include "exchange/Bedsectionreaders.h"

#include <cstdint>

namespace quarn {

// 1, 2 and 9 stay; every other value, no value included, gives -1.
int32_t LugeonPressureMethodFromCode(int32_t code);
// 1 and 2 stay; every other value gives -1.
int32_t LugeonValueKindFromCode(int32_t code);

} // namespace quarn
