#pragma once
// A row of the triaxial compression table: one delivered data sheet. Besides
// the framework row (site, sample, depths, test method, the eight strength
// constants, reject, comment) it holds the specimens of the first four
// standards, each with its consolidation and axial compression readings.
//
// Stored as the framework row followed by "tc_peace_datas" (always written)
// with one "tc_peace_data" per specimen: "test_peace_number",
// "max_compression_force", "max_axle_strain", then "t_compresstion_processes"
// and "t_axle_compresstion_processes" (both always written) with one
// "t_compresstion_process" ("minuts", "delta_vt", "delta_ht") or
// "t_axle_compresstion_process" ("minuts", "delta_h", "strain",
// "ps_diffrence", "ac_force", "u", "delta_v", "ue", "eps_v") per reading.
// The keys are stored as spelled. "ac_force" holds the principal stress
// difference and "ps_diffrence" the axial compression force; the readers of
// the points rely on exactly that.
//
// A consolidation "minuts" that is no integer fails its point, its specimen
// and so its row. Accessors give null for an index out of range.

#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "organize/Basicdata.h"

#include <memory>
#include <vector>

namespace quarn {
class TXmlNode;
}

namespace organize {

// One consolidation reading: whole minutes (no value until read) and two
// reals (no value until read).
class TTCompressionProcess : public quarn::param::TBasicObjectParam {
public:
    TTCompressionProcess();
    TTCompressionProcess(const TTCompressionProcess&) = default;
    TTCompressionProcess& operator=(const TTCompressionProcess&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TParam<int32_t> minuts;
    quarn::param::TFloatParam deltaVt;
    quarn::param::TFloatParam deltaHt;
};

// One axial compression reading; the time is a real whose default is the
// no-value integer as a real (-2147483640.0), the others the no-value real.
class TTAxleCompressionProcess : public quarn::param::TBasicObjectParam {
public:
    TTAxleCompressionProcess();
    TTAxleCompressionProcess(const TTAxleCompressionProcess&) = default;
    TTAxleCompressionProcess& operator=(const TTAxleCompressionProcess&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    static constexpr double kNoTime = -2147483640.0;

    quarn::param::TFloatParam minuts;
    quarn::param::TFloatParam deltaH;
    quarn::param::TFloatParam strain;
    quarn::param::TFloatParam psDiffrence;
    quarn::param::TFloatParam acForce;
    quarn::param::TFloatParam u;
    quarn::param::TFloatParam deltaV;
    quarn::param::TFloatParam ue;
    quarn::param::TFloatParam epsV;
};

// One specimen; the two maxima are 0.0 until read. Stored only as XML: the
// JSON bodies refuse.
class TTriaxialCompressionPeaceData : public quarn::param::TBasicObjectParam {
public:
    TTriaxialCompressionPeaceData();
    TTriaxialCompressionPeaceData(const TTriaxialCompressionPeaceData&) = default;
    TTriaxialCompressionPeaceData& operator=(const TTriaxialCompressionPeaceData&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return false; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return false; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    int GetProcessCount() const { return static_cast<int>(axleProcesses_.size()); }
    const TTAxleCompressionProcess* GetProcess(int index) const;
    TTAxleCompressionProcess* GetProcess(int index);
    int GetConsolidationProcessCount() const { return static_cast<int>(consolidationProcesses_.size()); }
    const TTCompressionProcess* GetConsolidationProcess(int index) const;
    TTCompressionProcess* GetConsolidationProcess(int index);
    void AddConsolidationProcess(const TTCompressionProcess& point) { consolidationProcesses_.push_back(point); }
    void AddAxleProcess(const TTAxleCompressionProcess& point) { axleProcesses_.push_back(point); }
    // Both lists by elapsed time ascending; equal times keep their order (a
    // sheet that leaves every axial time empty keeps its curve as delivered).
    void SortProcesses();

    quarn::param::TParam<QString> testPeaceNumber;
    quarn::param::TFloatParam maxCompressionForce;
    quarn::param::TFloatParam maxAxleStrain;

private:
    std::vector<TTCompressionProcess> consolidationProcesses_;
    std::vector<TTAxleCompressionProcess> axleProcesses_;
};

class TTriaxialCompressionData : public TSimpleData {
public:
    explicit TTriaxialCompressionData(TBasicTest* owner);
    // A deep copy for another owner: new specimens with copied points.
    TTriaxialCompressionData(TBasicTest* owner, const TTriaxialCompressionData& source);
    ~TTriaxialCompressionData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;
    // Every value emptied (kinds kept) and the specimens removed.
    void ClearValues() override;

    int GetPeaceCount() const { return static_cast<int>(peaces_.size()); }
    bool HoldsOtherData() const override { return !peaces_.empty() || GetRowCount() > 1; }
    // Null for an index out of range.
    TTriaxialCompressionPeaceData* GetPeace(int index) const;
    void AddPeace(const std::shared_ptr<TTriaxialCompressionPeaceData>& peace);
    void ClearPeaces() { peaces_.clear(); }

private:
    std::vector<std::shared_ptr<TTriaxialCompressionPeaceData>> peaces_;
};

} // namespace organize
