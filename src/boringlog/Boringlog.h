#pragma once
// The in-memory form of one boring's boring-log exchange file: format
// version, boring information, fifty record tables, the additional data of
// the extension element and the linked core-photo file. A short-lived value:
// each user builds one, has the exchange-file reader fill it, reads it and
// drops it. It is never copied as a whole, never shared and never saved.

#include "boringlog/Additionaldata.h"
#include "boringlog/Boringdrillingrecords.h"
#include "boringlog/Boringinfo.h"
#include "boringlog/Boringtestrecords.h"
#include "boringlog/Boringversion.h"
#include "boringlog/Groundwaterflow.h"
#include "boringlog/Rocksoil.h"
#include "values/Depthrecord.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarn {

// The record tables; each holds its records by value in the order appended.
class TBoringLogRecords {
public:
    TBoringLogRecords() = default;
    TBoringLogRecords(const TBoringLogRecords&) = delete;
    TBoringLogRecords& operator=(const TBoringLogRecords&) = delete;

    // Sorts tables 1 to 7, 9 and 17 to 49, each on its own, with a stable
    // sort: by Depth (the lower end of a range record, compared with
    // LessByDepth; records without depth first), the water levels (33) and the
    // drilling progress (34) by their date (LessByDateText). Tables 8, 10 to
    // 16 and 50 keep their order. Equal keys keep file order.
    void SortByDepth();

    std::vector<TRockSoil> RockSoils;                           // 1
    std::vector<TDepthTextObject> ColorTones;                   // 2
    std::vector<TRangeDepthTextObject> Observations;            // 3
    std::vector<TBasicDepthDataObject> ObservationFrameLines;   // 4
    std::vector<TSPT> Spts;                                     // 5
    std::vector<TSPTDetail> SptDetails;                         // 6
    std::vector<TLugeon> Lugeons;                               // 7
    std::vector<TLugeonDetailData> LugeonDetails;               // 8, file order
    std::vector<TDensityConsistency> DensityConsistencies;      // 9
    std::vector<TBoringLogTable> HardnessCodes;                 // 10, file order
    std::vector<TBoringLogTable> CoreShapeCodes;                // 11, file order
    std::vector<TBoringLogTable> CrackStateCodes;               // 12, file order
    std::vector<TBoringLogTable> WeatheringCodes;               // 13, file order
    std::vector<TBoringLogTable> AlterationCodes;               // 14, file order
    std::vector<TJudgementTable> FractureDegreeJudgements;      // 15, file order
    std::vector<TJudgementTable> RockClassJudgements;           // 16, file order
    std::vector<TDepthIntObject> Hardnesses;                    // 17
    std::vector<TDepthIntObject> CoreShapes;                    // 18
    std::vector<TDepthIntObject> CrackStates;                   // 19
    std::vector<TDepthIntObject> Weatherings;                   // 20
    std::vector<TDepthIntObject> Alterations;                   // 21
    std::vector<TRangeDepthIntObject> FractureDegrees;          // 22
    std::vector<TDepthIntObject> RockClasses;                   // 23
    std::vector<TPoreLoading> PoreLoadings;                     // 24
    std::vector<TPermeability> Permeabilities;                  // 25
    std::vector<TPSWave> PWaves;                                // 26
    std::vector<TPSWave> SWaves;                                // 27
    std::vector<TSiteTest> SiteTests;                           // 28
    std::vector<TSampling> Samplings;                           // 29
    std::vector<TDepthTextObject> GroundClasses;                // 30
    std::vector<TGeologicalAge> GeologicalAges;                 // 31
    std::vector<TRangeDepthTextObject> StrataUnits;             // 32
    std::vector<TBoreholeWaterLevel> WaterLevels;               // 33, by date
    std::vector<TDepthTextList> DrillingProcesses;              // 34, by date
    std::vector<TPoreSizeProtection> HoleProtections;           // 35
    std::vector<TDrillingCoreInfo> CoreDrillings;               // 36
    std::vector<TTubeBit> CoreTubeBits;                         // 37
    std::vector<TPressingCondition> FeedPressures;              // 38
    std::vector<TDepthIntObject> Rotations;                     // 39
    std::vector<TWaterSupply> WaterSupplies;                    // 40
    std::vector<TFaultFractureClass> FaultFractureZones;        // 41
    std::vector<TCoreLengthInfo> CoreLengths;                   // 42
    std::vector<TCoreMass> CoreMasses;                          // 43
    std::vector<TProtectionTube> ProtectionTubes;               // 44
    std::vector<TMeasuringEquipment> MeasuringEquipments;       // 45
    std::vector<TGroundwaterFlow> GroundwaterFlows;             // 46
    std::vector<TGroundwaterFlowDetail> GroundwaterFlowDetails; // 47
    std::vector<TRangeDepthTextObject> GroundwaterFlowResults;  // 48
    std::vector<TRemark> Remarks;                               // 49
    QStringList FreeInformation;                                // 50, file order
};

class TBoringLog {
public:
    TBoringLog() = default;
    TBoringLog(const TBoringLog&) = delete;
    TBoringLog& operator=(const TBoringLog&) = delete;

    TBoringVersion Version{0};
    TBoringInfo Information;
    TBoringLogRecords Records;
    TAdditionalDataStore AdditionalData;
    QString CorePhotoFile; // the file named by "core_data_file" under the root
};

} // namespace quarn
