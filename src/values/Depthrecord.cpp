/*
 * Orders depth records by handing their `Depth` members to TFixFloat::Less.
 */
#include "values/Depthrecord.h"

namespace quarn {

bool LessByDepth(const TBasicDepthDataObject& a, const TBasicDepthDataObject& b)
{
    return TFixFloat::Less(a.Depth, b.Depth);
}

} // namespace quarn
