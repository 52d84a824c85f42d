#include "values/Depthrecord.h"

namespace quarn {

TBasicDepthDataObject::~TBasicDepthDataObject() = default;
TDepthTextObject::~TDepthTextObject() = default;
TDepthIntObject::~TDepthIntObject() = default;
TBasicRangeDepthDataObject::~TBasicRangeDepthDataObject() = default;
TRangeDepthTextObject::~TRangeDepthTextObject() = default;
TRangeDepthIntObject::~TRangeDepthIntObject() = default;

bool LessByDepth(const TBasicDepthDataObject& a, const TBasicDepthDataObject& b)
{
    return TFixFloat::Less(a.Depth, b.Depth);
}

} // namespace quarn
