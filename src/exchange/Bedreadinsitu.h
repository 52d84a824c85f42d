#pragma once
// In-situ tests of a log body: borehole loading ("孔内水平載荷試験", in
// version 400 "孔内載荷試験"), field permeability ("透水試験"), PS logging
// ("P波試験", "S波試験") and other in-situ tests ("その他原位置試験").
// Permeability coefficients are held in the unit of version 400: up to 300
// the delivered value is lowered by two powers of ten.

#include "exchange/Bedsectionreaders.h"

#include <cstdint>
#include <vector>

namespace quarn {

class TPSWave;

// 1, 2, 3, 11, 12, 13 and 99 stay; every other value gives -1.
int32_t PoreLoadingMethodFromCode(int32_t code);
// 1, 2, 3, 10, 20, 30 and 99 stay; every other value gives -1.
int32_t PermeabilityTestFromCode(int32_t code);

// One PS-logging section: every group named `name` into `table`.
bool ReadPSWaveSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                       std::vector<TPSWave>& table);

} // namespace quarn
