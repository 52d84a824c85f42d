#pragma once
// Record classes of the boring-log tables for drilling, water levels and
// cores, and the rows of the code and judgement tables (also used by the
// records of "BORING.XML"). Depth is the lower end of every record, TopDepth
// the upper end of a range record; code members hold -1 for none.

#include "boringlog/Rocksoil.h"
#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quarn {

// One borehole water-level reading ("孔内水位"); its table is ordered by date.
class TBoreholeWaterLevel {
public:
    // Orders by MeasuredDate as a date (see LessByDateText): texts that are
    // no date come first, then the dates in time order.
    static bool LessByDate(const TBoreholeWaterLevel& a, const TBoreholeWaterLevel& b);

    QString MeasuredDate;
    int32_t DrillingStateCode = -1; // 1 start, 2 during, 3 end of work, 4 after drilling, 9 other
    QString DrillingState;
    TDepth WaterLevel;
    TInt KindCode; // tens: water; units: kind of level
    QString KindRemark;
    bool Draw = true;
};

// One casing entry of the drilling progress.
class TDepthCode {
public:
    TDepth Depth;
    TInt Code;
};

// The depth reached on one date ("掘削工程" / "削孔工程"); its table is
// ordered by date.
class TDepthTextList {
public:
    static bool LessByDate(const TDepthTextList& a, const TDepthTextList& b);

    QString Date;
    TDepth Depth;
    std::vector<TDepthCode> Casings;
};

// Hole diameter and wall protection ("孔径孔壁保護").
class TPoreSizeProtection : public TBasicDepthDataObject {
public:
    TInt HoleDiameter;
    int32_t ProtectionCode = -1; // 1, 2, 3, 9
    QString ProtectionMethod;
    QString ProtectionReason;
};

// Core drilling data down to a depth.
class TDrillingCoreInfo : public TBasicDepthDataObject {
public:
    TSInt AdvanceSpeed;
    TInt AdvanceLength;
    TInt CollectedCoreLength;
    TSInt RecoveryRate;
    QString StartTime;
    QString EndTime;
};

// Core tube and bit ("コアチューブビット").
class TTubeBit : public TBasicDepthDataObject {
public:
    QString CoreTubeName;
    QString BitName;
};

// Feed pressure ("給圧条件").
class TPressingCondition : public TBasicDepthDataObject {
public:
    TFixFloat FeedPressure{4};
};

// Flushing-water condition ("送水条件").
class TWaterSupply : public TBasicDepthDataObject {
public:
    TFixFloat SupplyPressure{4};
    TInt SupplyRate;
    TInt DrainRate;
    int32_t FluidCode = -1; // 1 none, 2 clear, 3 muddy, 4 surfactant, 5 thickener, 9 other
    QString Fluid;
};

// Fault or fracture zone ("断層破砕帯区分").
class TFaultFractureClass : public TBasicRangeDepthDataObject {
public:
    int32_t PropertyCode = -1; // 1 to 7, 9
    QString Property;
    QString Remark;
};

// Core lengths down to a depth.
class TCoreLengthInfo : public TBasicDepthDataObject {
public:
    TSInt MaxCoreLength;
    TSInt Rqd;
    std::vector<TInt> CoreLengths;
};

// Core mass ("コア質量").
class TCoreMass : public TBasicDepthDataObject {
public:
    TFixFloat Mass{1};
};

// Protective tube left in the hole ("保孔管").
class TProtectionTube : public TBasicDepthDataObject {
public:
    int32_t KindCode = -1; // 1 to 4, 9
    QString Remark;
};

// Measuring equipment installed over a depth range ("計測機器").
class TMeasuringEquipment : public TBasicRangeDepthDataObject {
public:
    QString EquipmentKind;
    QString Remark;
};

// One row of a code table.
class TBoringLogTable {
public:
    virtual ~TBoringLogTable() = default;

    int32_t Code = NoValueInt;
    QString Symbol;
    QString Class;
    QString Description;
};

// One judged class of a judgement table: one description per item name.
class TJudgementRow {
public:
    int32_t Code = NoValueInt;
    QString Symbol;
    QStringList Descriptions;
};

// One judgement table: item names and judged classes, in file order.
class TJudgementTable {
public:
    QStringList ItemNames;
    std::vector<TJudgementRow> Rows;
};

} // namespace quarn
