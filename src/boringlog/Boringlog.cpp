#include "boringlog/Boringlog.h"

#include "boringlog/Datetextorder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>

namespace quarn {

namespace {

template <typename Record> void sortByDepth(std::vector<Record>& table)
{
    const auto less = [](const Record& a, const Record& b) { return LessByDepth(a, b); };
    // Delivered tables nearly always come in depth order, and a stable sort
    // leaves a sorted table as it is (the order by depth is strict and weak):
    // the check spares the copies into a buffer and back.
    if (!std::is_sorted(table.begin(), table.end(), less))
        std::stable_sort(table.begin(), table.end(), less);
}

// The stable sort by LessByDateText of the date field, each date read once:
// the comparisons would otherwise read both dates every time. A table in
// order (the usual case) stays as it is, as the stable sort leaves it.
template <typename Record> void sortByDate(std::vector<Record>& table, QString Record::*date)
{
    const size_t n = table.size();
    if (n < 2)
        return;
    std::vector<std::optional<int64_t>> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = DateTextSortKey(table[i].*date);
    const auto less = [&](size_t a, size_t b) { return LessByDateKey(keys[a], table[a].*date, keys[b], table[b].*date); };
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i)
        sorted = !less(i, i - 1);
    if (sorted)
        return;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<Record> moved;
    moved.reserve(n);
    for (const size_t i : order)
        moved.push_back(std::move(table[i]));
    table = std::move(moved);
}

} // namespace

void TBoringLogRecords::SortByDepth()
{
    sortByDepth(RockSoils);
    sortByDepth(ColorTones);
    sortByDepth(Observations);
    sortByDepth(ObservationFrameLines);
    sortByDepth(Spts);
    sortByDepth(SptDetails);
    sortByDepth(Lugeons);
    sortByDepth(DensityConsistencies);
    sortByDepth(Hardnesses);
    sortByDepth(CoreShapes);
    sortByDepth(CrackStates);
    sortByDepth(Weatherings);
    sortByDepth(Alterations);
    sortByDepth(FractureDegrees);
    sortByDepth(RockClasses);
    sortByDepth(PoreLoadings);
    sortByDepth(Permeabilities);
    sortByDepth(PWaves);
    sortByDepth(SWaves);
    sortByDepth(SiteTests);
    sortByDepth(Samplings);
    sortByDepth(GroundClasses);
    sortByDepth(GeologicalAges);
    sortByDepth(StrataUnits);
    sortByDate(WaterLevels, &TBoreholeWaterLevel::MeasuredDate);
    sortByDate(DrillingProcesses, &TDepthTextList::Date);
    sortByDepth(HoleProtections);
    sortByDepth(CoreDrillings);
    sortByDepth(CoreTubeBits);
    sortByDepth(FeedPressures);
    sortByDepth(Rotations);
    sortByDepth(WaterSupplies);
    sortByDepth(FaultFractureZones);
    sortByDepth(CoreLengths);
    sortByDepth(CoreMasses);
    sortByDepth(ProtectionTubes);
    sortByDepth(MeasuringEquipments);
    sortByDepth(GroundwaterFlows);
    sortByDepth(GroundwaterFlowDetails);
    sortByDepth(GroundwaterFlowResults);
    sortByDepth(Remarks);
}

} // namespace quarn
