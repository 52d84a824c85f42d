#pragma once
// Samples taken ("試料採取", version 110 "採取試料"), the version-110 soil-test
// results (skipped), the engineering classification of the ground ("地盤材料の
// 工学的分類", version 110 "地盤分類"), the geological age ("地質時代") and
// the strata ("地層岩体区分", version 110 "地層区分"). Geological ages are held
// as nine-digit geological-time codes in both formation limits.

#include "exchange/Bedsectionreaders.h"

#include <cstdint>

namespace quarn {

// 100, 200, 250, 300, 350, 400, 450, 500, 501 to 510 and 999 stay; every other
// value gives -1.
int32_t SamplingMethodFromCode(int32_t code);
// The code the sampling record holds for a delivered one in a version:
// SamplingMethodFromCode, then 999 and 500 as versions up to 201 know them,
// 450 only from 400 on, 501 to 510 only up to 300.
int32_t SamplingMethodForVersion(int32_t code, int32_t version);

} // namespace quarn
