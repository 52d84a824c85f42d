#pragma once
// The frequency graph of one layer's N values: one bar per class of the
// row's class bounds, the adopted values at the bottom, the rejected ones
// stacked on top in grey, drawn through the drawing interface into a
// metafile of 10000 x 4400 units.

#include <cstdint>

namespace calc {
class TRepresentiveNValueCalcData;
}
namespace quarn {
class TDrawIF;
}

// The vertical axis for the largest class count: top, tick step, label step.
struct TFrequencyAxis {
    int32_t top;
    int32_t tick;
    int32_t label;
};
TFrequencyAxis FrequencyAxisOf(int32_t peak);

// A row without class bounds (a damaged project) gets the axes and the
// frame only.
void DrawFrequencyGraph(quarn::TDrawIF& draw, calc::TRepresentiveNValueCalcData& row);
