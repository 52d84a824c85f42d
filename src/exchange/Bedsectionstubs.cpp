#include "exchange/Bedsectionreaders.h"

// Sections whose readers are still to come. Each one reads nothing and
// succeeds, so a log body is walked in its full order and its other sections
// are read; a reader replaces its placeholder here when it is written.

namespace quarn {

bool ReadRockSoilSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadColorSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadObservationSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadObservationFrameSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadSptSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadSptDetailSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadLugeonSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadLugeonDetailSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadDensityConsistencySection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadHardnessTableSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadHardnessSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadCoreShapeTableSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadCoreShapeSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadFractureTableSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadFractureSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadWeatheringTableSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadWeatheringSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadAlterationTableSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadAlterationSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadCrushingTableSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadCrushingSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadPoreLoadingSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadPermeabilitySection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadPWaveSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadSWaveSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadSiteTestSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadSamplingSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool SkipSoilTestResults(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadGroundClassSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadGeologicalAgeSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadStratumSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadWaterLevelSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadDrillingProgressSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadPoreSizeSection110(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadPoreSizeSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadDrillingCoreInfoSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadDrillingSpeedSection(TBedReadContext&, TXmlElementReader&, std::vector<TDepthIntObject>&)
{
    return true;
}

bool ReadTubeBitSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadPressingConditionSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadRotationSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadWaterSupplySection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadFaultFractureSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadCoreLengthInfoSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadCoreRecoverySection(TBedReadContext&, TXmlElementReader&, std::vector<TDepthIntObject>&)
{
    return true;
}

bool ReadMaxCoreLengthSection(TBedReadContext&, TXmlElementReader&, std::vector<TDepthIntObject>&)
{
    return true;
}

bool ReadRqdSection(TBedReadContext&, TXmlElementReader&, std::vector<TDepthIntObject>&)
{
    return true;
}

bool ReadCoreMassSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadRockGradeTableSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadRockGradeSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadCasingPipeSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadMeasuringInstrumentSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadGroundwaterLoggingSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadGroundwaterLoggingDetails(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadGroundwaterLoggingJudgementSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool ReadRemarkSection(TBedReadContext&, TXmlElementReader&)
{
    return true;
}

bool MergeCoreLengthLists(TBedReadContext&, std::vector<TDepthIntObject>&, std::vector<TDepthIntObject>&)
{
    return true;
}

bool MergeDrillingCoreInfoLists(TBedReadContext&, std::vector<TDepthIntObject>&, std::vector<TDepthIntObject>&)
{
    return true;
}

}  // namespace quarn
