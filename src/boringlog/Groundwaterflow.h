#pragma once
// Groundwater logging tests with their detail rows, and titled remarks over a
// depth range. Depth is the lower end, TopDepth the upper end.

#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quarn {

// One groundwater logging test (or tracer logging) over a depth interval.
class TGroundwaterFlow : public TBasicRangeDepthDataObject {
public:
    void AddMeasuringTime(int32_t time);

    TInt number; // detail rows carry the same number
    TDepth drilling_depth;
    TDepth water_level;
    int32_t method_code = -1; // 1, 2, 9
    TFixFloat electrolyte_concentration{1};
    std::vector<int32_t> measuring_times; // an item may be the no-value marker
};

// The specific resistances measured at one depth of a groundwater logging test.
class TGroundwaterFlowDetail : public TBasicDepthDataObject {
public:
    void AddResistivity(int32_t resistivity);

    TInt number;
    // Whole numbers for versions 200 to 300, hundredths for version-400
    // tracer loggings; an item may be the no-value marker.
    std::vector<int32_t> resistivities;
};

// A titled remark over a depth range ("備考").
class TRemark : public TBasicRangeDepthDataObject {
public:
    QString title;
    QString content;
};

} // namespace quarn
