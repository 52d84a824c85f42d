#pragma once
// Hole diameter and wall protection ("孔径孔壁保護"). In version 110 each
// group also names the water used while drilling, which becomes a record of
// the "送水条件" table at the same depth; later versions give the water
// supply a section of its own.

#include "exchange/Bedsectionreaders.h"

#include <QString>
#include <cstdint>

namespace quarn {

// 1, 2, 3 and 9 stay; every other value gives -1.
int32_t WallProtectionFromCode(int32_t code);

// The version-110 water text as a water-supply kind: "無水" 1, "清水" 2,
// "泥水" 3 (kind text emptied); any other text, the empty one too, 9 with the
// text kept.
void WaterSupplyKindFromText(const QString& text, int32_t& code, QString& kind);

} // namespace quarn
