#pragma once
// Record classes of the boring-log tables that hold in-situ tests and
// sampling. Depth is the lower end of every record and TopDepth (range records)
// the upper end; both start without value. Code members are plain integers in
// which -1 means none; other plain integers without value hold 0x80000008.
// Penetrations are millimetres. Records are plain values: copies share nothing.

#include "boringlog/Rocksoil.h"
#include "values/Depthrecord.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace quarn {

// Lower end of a record that starts at top and runs a number of millimetres
// (100 raw depth units each): no value when top has none, when millimetres is
// the no-value marker or when the end leaves the raw range of a depth.
TDepth DepthAfterMillimetres(const TDepth& top, int64_t millimetres);

// Standard penetration test ("標準貫入試験").
class TSPT : public TBasicRangeDepthDataObject {
public:
    // The state Clear gives, from the members' own starting values.
    TSPT() = default;

    // Back to the state of a new record; the depths stay.
    void Clear();
    // Interval 0, 1 or 2 (0-10, 10-20, 20-30 cm); callers pass only these.
    TSIntPair& GetInterval(int index);
    // Depth = TopDepth plus the total penetration (Total.Second, mm); no value
    // when either has none or the end is out of range.
    void RecalculateDepth();

    bool Flag = false;
    std::array<TSIntPair, 3> Intervals; // First: blows; Second: penetration (mm)
    TSIntPair Total{0, 0};              // First: total blows; Second: total penetration (mm)
    TSIntPair AuxPair{0, 0};            // kept and copied, never read from a file
    QString Remark;
};

// One blow of a detailed standard penetration test.
class TSPTDetailData {
public:
    virtual ~TSPTDetailData() = default;

    TInt BlowCount;
    TInt Penetration;           // mm
    TInt CumulativePenetration; // mm, recomputed by RecalculatePenetration
    QString Remark;
    bool Rejected = false;
};

// Blow-by-blow record of one standard penetration test.
class TSPTDetail : public TBasicRangeDepthDataObject {
public:
    void AddDetailData(const TSPTDetailData& data);
    int GetDetailDataCount() const;
    // 0 to count - 1.
    TSPTDetailData& GetDetailData(int index);
    // Completes the detail after its blows were added: every blow with a
    // penetration gets the running sum as its cumulative penetration (blows
    // without one keep what the file gave), and Depth becomes TopDepth plus
    // the sum. A TopDepth without value, or an end outside the raw range of a
    // depth, leaves Depth without value; a running sum outside 32 bits leaves
    // that blow's cumulative value without value.
    void RecalculatePenetration();

    std::vector<TSPTDetailData> DetailData;
    int32_t Tag = -1; // kept and copied, never read from a file
};

// Lugeon test ("ルジオン試験").
class TLugeon : public TBasicRangeDepthDataObject {
public:
    TInt TestNumber;
    int32_t PressureControlCode = -1; // 1, 2, 9
    QString PressureControl;
    TExponential HeadLossPipe{2, 2};
    TExponential HeadLossPacker{2, 2};
    int32_t PressureScaleMax = NoValueInt;
    int32_t InjectionScaleMax = NoValueInt;
    TFixFloat PressureStart{3};
    TFixFloat InjectionStart{2};
    int32_t LugeonValueClass = -1; // 1, 2
    TFixFloat LugeonValue{2};
    TFixFloat CriticalPressure{3};
    // The two results as the log writes them (trimmed), where they were
    // read: the numbers above hold the format's decimals, so "0.14" and
    // "0.140" give one number, and a fourth decimal is rounded away.
    QString LugeonValueText;
    QString CriticalPressureText;
};

// One pressure step of a Lugeon test; its table keeps file order.
class TLugeonDetailData {
public:
    int32_t TestNumber = 0;
    TFixFloat Pressure{3};
    TFixFloat Injection{2};
};

// Relative density and consistency ("相対密度稠度").
class TDensityConsistency : public TBasicDepthDataObject {
public:
    TInt DensityCode;
    QString DensityState;
    TInt ConsistencyCode;
    QString ConsistencyState;
};

// Borehole lateral loading test; Depth is the test depth.
class TPoreLoading : public TBasicDepthDataObject {
public:
    int32_t MethodCode = -1; // 1, 2, 3, 11, 12, 13, 99
    QString Method;
    QString LoadingPattern;
    TFixFloat InitialPressure{1};
    TFixFloat YieldPressure{1};
    TExponential DeformationModulus{2, 2};
    TExponential SecantModulus{2, 2};
    TExponential TangentModulus{2, 2};
};

// In-situ permeability test ("透水試験").
class TPermeability : public TBasicRangeDepthDataObject {
public:
    int32_t TestCode = -1; // 1, 2, 3, 10, 20, 30, 99
    QString TestMethod;
    TExponential Coefficient{2, 2}; // m/s
};

// One interval of P-wave or S-wave logging.
class TPSWave : public TBasicRangeDepthDataObject {
public:
    QString ExcitationMethod;
    TInt Velocity;
};

// Other in-situ test ("その他原位置試験").
class TSiteTest : public TBasicRangeDepthDataObject {
public:
    QString TestName;
    QString Result;
};

// Sample taken ("試料採取").
class TSampling : public TBasicRangeDepthDataObject {
public:
    QString SampleNumber;
    int32_t MethodCode = -1; // 100, 200, 250, 300, 350, 400, 450, 500 to 510, 999
    QString Method;
    QStringList TestNames;
};

// Geological age of a depth range ("地質時代"); the limits are nine-digit
// geological-time codes.
class TGeologicalAge : public TBasicRangeDepthDataObject {
public:
    TInt LegacyCode;
    QString Name;
    TInt FormationUpper;
    TInt FormationLower;
    TInt MetamorphismUpper;
    TInt MetamorphismLower;
};

} // namespace quarn
