/*
 * Appends readings in call order, unchecked, so no-value markers stay in the lists.
 */
#include "boringlog/Groundwaterflow.h"

namespace quarn {

void TGroundwaterFlow::AddMeasuringTime(int32_t time)
{
    measuring_times.push_back(time);
}

void TGroundwaterFlowDetail::AddResistivity(int32_t resistivity)
{
    resistivities.push_back(resistivity);
}

} // namespace quarn
