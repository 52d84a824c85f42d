#include "boringlog/Boringtestrecords.h"

#include <cassert>
#include <limits>

namespace quarn {

namespace {
// Depths keep five decimals: one millimetre is 100 raw units.
constexpr int64_t kRawPerMillimetre = 100;
} // namespace

TDepth DepthAfterMillimetres(const TDepth& top, int64_t millimetres)
{
    TDepth result; // without value
    if (top.IsNoValue() || millimetres == NoValueInt)
        return result;
    // Bound the millimetres first so that the product stays inside 64 bits;
    // anything this large is far outside the raw range anyway.
    constexpr int64_t kLimit = int64_t{1} << 40;
    if (millimetres > kLimit || millimetres < -kLimit)
        return result;
    const int64_t raw = static_cast<int64_t>(top.GetRawValue()) + millimetres * kRawPerMillimetre;
    if (raw < std::numeric_limits<int32_t>::min() || raw > std::numeric_limits<int32_t>::max() || raw == NoValueInt)
        return result;
    result.SetRawValue(static_cast<int32_t>(raw));
    return result;
}

void TSPT::Clear()
{
    Flag = false;
    Remark.clear();
    Total.Set(0, 0);
    AuxPair.Set(0, 0);
    for (auto& interval : Intervals)
        interval.Set(NoValueInt, NoValueInt);
}

TSIntPair& TSPT::GetInterval(int index)
{
    assert(index >= 0 && index < static_cast<int>(Intervals.size()));
    return Intervals[static_cast<size_t>(index)];
}

void TSPT::RecalculateDepth()
{
    Depth = DepthAfterMillimetres(TopDepth, Total.Second.GetRawValue());
}

void TSPTDetail::AddDetailData(const TSPTDetailData& data)
{
    DetailData.push_back(data);
}

int TSPTDetail::GetDetailDataCount() const
{
    return static_cast<int>(DetailData.size());
}

TSPTDetailData& TSPTDetail::GetDetailData(int index)
{
    assert(index >= 0 && static_cast<size_t>(index) < DetailData.size());
    return DetailData[static_cast<size_t>(index)];
}

void TSPTDetail::RecalculatePenetration()
{
    // The sum runs in 64 bits: delivered penetrations are copied in unchecked.
    int64_t sum = 0;
    bool sumValid = true;
    for (auto& blow : DetailData) {
        if (blow.Penetration.IsNoValue())
            continue;
        if (sumValid && __builtin_add_overflow(sum, static_cast<int64_t>(blow.Penetration.GetRawValue()), &sum))
            sumValid = false;
        if (sumValid && sum >= std::numeric_limits<int32_t>::min() && sum <= std::numeric_limits<int32_t>::max())
            blow.CumulativePenetration.SetRawValue(static_cast<int32_t>(sum));
        else
            blow.CumulativePenetration.SetRawValue(NoValueInt);
    }
    Depth = sumValid ? DepthAfterMillimetres(TopDepth, sum) : TDepth();
}

} // namespace quarn
