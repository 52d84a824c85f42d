#pragma once
// Records of a boring management file "BORING.XML": the file as a whole and
// one boring of it. Plain values filled by the management-file reader.

#include "boringlog/Boringdrillingrecords.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quarn {

// Bits of TBedManagerData::LogKind.
enum : int32_t {
    kLogKindRock = 0x01,
    kLogKindSoil = 0x02,
    kLogKindLandslide = 0x04,
    kLogKindAllCore = 0x08,
    kLogKindSpt = 0x10,
    kLogKindBefore200 = 0x20,
    kLogKindFrom200 = 0x40,
    kLogKindOther = 0x800,
};

// LogKind of a "柱状図区分" text in a file of document-type version dtdVersion
// (120 to 200): "岩盤", "土質", "地すべり" before 200; "岩盤" and the bracketed
// all-core and standard-penetration forms (half- or full-width brackets) from
// 200; "その他" in any version; 0 for every other text.
int32_t LogKindFromText(const QString& text, int32_t dtdVersion);

// One boring of the management file ("ボーリング情報").
class TBedManagerData {
public:
    QString Name;
    QString FileName;
    // Set by the index reader when FileName was found inside the index's
    // folder and replaced by that path; otherwise FileName is the text as
    // given and must not be looked up as it stands.
    bool FileNameFound = false;
    QString ExchangeFileName;
    QString LogFileName;
    QString SimpleLogFileName;
    QString CorePhotoManagement;
    int32_t SerialNumber = NoValueInt;
    TInt PurposeCode;
    TInt TargetCode;
    QString StartDate;
    QString EndDate;
    int32_t LogKind = 0;
    QString Address;
    QString LongitudeDegrees;
    QString LongitudeMinutes;
    QString LongitudeSeconds;
    QString LatitudeDegrees;
    QString LatitudeMinutes;
    QString LatitudeSeconds;
    int32_t AcquisitionCode = -1; // 1, 2, 3, 9
    QString AcquisitionNote;
    int32_t ReadingAccuracyCode = NoValueInt;
    TMeter CollarElevation;
    TMeter Height;
    TDepth DrilledLength;
    TFixFloat Angle{2};
    TFixFloat Azimuth{2};
    TFixFloat GroundSlope{2};
    QString ChiefEngineerName;
    QString SiteAgentName;
    QString CoreExaminerName;
    QString BoringManagerName;
    QString DeliveryManagerName;
    QString ChiefEngineerRegistration;
    QString SiteAgentRegistration;
    QString CoreExaminerRegistration;
    QString BoringManagerRegistration;
    QString DeliveryManagerRegistration;
    int32_t HammerDropCode = -1; // 1 to 4, 9
    QString HammerDropName;
    int32_t NValueRecorderCode = -1; // 1, 2, 9
    QString NValueRecorderName;
    QString RigName;
    QString RigCapacity;
    int32_t RigMethodCode = -1; // 1 to 4, 9
    QString EngineName;
    int32_t EnginePower = NoValueInt;
    QString EngineUnit;
    QString PumpName;
    int32_t PumpCapacity = NoValueInt;
    QString PumpUnit;
    int32_t TowerKindCode = -1; // 1 to 4, 9
    QStringList LocalCoordinates;
    QStringList Comments;
};

// The management file as a whole.
class TBedManagerSubData {
public:
    int GetBoringCount() const { return static_cast<int>(Borings.size()); }
    // 0 to count - 1.
    TBedManagerData& GetBoring(int index) { return Borings[static_cast<size_t>(index)]; }

    int32_t Agency = -1; // 1, 2, 3, 9998, 9999
    int32_t LogVersion = 0;
    bool CountIsUserSet = false;
    int32_t BoringCount = 0;
    QString InvestigationName;
    QString ProjectName;
    QString OrdererName;
    TInt TecrisCode;
    bool Published = true;
    QString PublishedRemark;
    int32_t GeodeticSystem = -1; // 0, 1, 2, 99
    TMeter ReferenceElevation;
    QString ReferenceElevationName;
    QString CompanyName;
    QString CompanyPhone;
    std::vector<TBedManagerData> Borings;
    QStringList CoordinateDefinitions;
    QStringList Comments;
    std::vector<TBoringLogTable> HardnessCodes;
    std::vector<TBoringLogTable> CoreShapeCodes;
    std::vector<TBoringLogTable> CrackStateCodes;
    std::vector<TBoringLogTable> WeatheringCodes;
    std::vector<TBoringLogTable> AlterationCodes;
    std::vector<TJudgementTable> FractureDegreeJudgements;
    std::vector<TJudgementTable> RockClassJudgements;
};

} // namespace quarn
