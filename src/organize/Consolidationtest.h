#pragma once
// The consolidation test (A1217, also the rows of A1227): per sample the
// compression index and the consolidation yield stress from the sheet's
// results, and under the row its loading stages in sheet order. Nothing is
// computed from the stages. Rows of A1227 sheets take the results only.
//
// A row is stored as the framework's row followed by "loading_stages" (also
// when empty) with one "loading_stage" per stage holding "c_pressure",
// "average_c_pressure", "void_ratio", "mv", "cv" and "cv_dash".

#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "organize/Basicdata.h"
#include "organize/Curvetest.h"

#include <memory>
#include <vector>

namespace quarn {
class TXmlNode;
}

namespace organize {

// One loading stage; every value is the no-value real until read.
class TLoadingStage : public quarn::param::TBasicObjectParam {
public:
    TLoadingStage();
    TLoadingStage(const TLoadingStage&) = default;
    TLoadingStage& operator=(const TLoadingStage&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TFloatParam cPressure;
    quarn::param::TFloatParam averageCPressure;
    quarn::param::TFloatParam voidRatio;
    quarn::param::TFloatParam mv;
    quarn::param::TFloatParam cv;
    quarn::param::TFloatParam cvDash;
};

class TConsolidationData : public TSimpleData {
public:
    explicit TConsolidationData(TBasicTest* owner);
    TConsolidationData(TBasicTest* owner, const TConsolidationData& source);
    ~TConsolidationData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;
    // Every value emptied (kinds kept) and the stages too.
    void ClearValues() override;

    void ClearLoadingStages() { stages_.clear(); }
    void AddLoadingStage(const TLoadingStage& stage) { stages_.push_back(stage); }
    int GetLoadingStageCount() const { return static_cast<int>(stages_.size()); }
    bool HoldsOtherData() const override { return !stages_.empty(); }
    // Null for an index out of range.
    const TLoadingStage* GetLoadingStage(int index) const;

private:
    std::vector<TLoadingStage> stages_;
};

class TConsolidationTest : public TCurveTest<TConsolidationData> {
public:
    TConsolidationTest();
    TConsolidationTest(const TConsolidationTest& source);
    ~TConsolidationTest() override;

    bool BuildDataKeys() override;
    bool BuildTestColumns() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    // Every row with a stored sheet re-read from it. A sheet without
    // "試験情報" or "試験結果" fails its row (false at the end); the other
    // rows are read all the same.
    bool TakeInRows(const TTakeInBrought& brought) override;

    // Results and stages; false without "試験情報" (the row unchanged) or
    // "試験結果".
    bool TakeInDataSheet(TConsolidationData* row, quarn::TXmlNode* element);
    // The results only (A1227).
    bool TakeInResults(TConsolidationData* row, quarn::TXmlNode* element);
    // A "載荷" element; false when one of its four required items gives no
    // number.
    static bool ReadLoadingStage(TLoadingStage& stage, quarn::TXmlNode* element);

    static constexpr int kCompressionIndex = 5;
    static constexpr int kYieldStress = 6;
};

std::shared_ptr<TBasicTest> CreateConsolidationTest();

} // namespace organize
