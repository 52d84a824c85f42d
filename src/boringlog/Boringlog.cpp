#include "boringlog/Boringlog.h"

#include <algorithm>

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
    std::stable_sort(WaterLevels.begin(), WaterLevels.end(), TBoreholeWaterLevel::LessByDate);
    std::stable_sort(DrillingProcesses.begin(), DrillingProcesses.end(), TDepthTextList::LessByDate);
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
