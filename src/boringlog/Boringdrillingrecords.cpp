#include "boringlog/Boringdrillingrecords.h"

#include "boringlog/Datetextorder.h"

namespace quarn {

bool TBoreholeWaterLevel::LessByDate(const TBoreholeWaterLevel& a, const TBoreholeWaterLevel& b)
{
    return LessByDateText(a.MeasuredDate, b.MeasuredDate);
}

bool TDepthTextList::LessByDate(const TDepthTextList& a, const TDepthTextList& b)
{
    return LessByDateText(a.Date, b.Date);
}

} // namespace quarn
