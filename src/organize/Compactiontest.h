#pragma once
// The compaction test by rammer (A1210): per sample the test method, the
// maximum dry density and the optimum water content from the sheet's
// results, and under the row the measured points of its compaction curve,
// kept in ascending water content. Nothing is computed from the curve.
//
// A row is stored as the framework's row followed by
// "compaction_measurements" (also when empty) with one
// "compaction_measurement" per point holding "wet_density", "water_content"
// and "dry_density". The key "optimum moisture content" is stored with its
// blanks.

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

// One point of a compaction curve; 0.0 by default, the no-value real for a
// value the file leaves empty.
class TCompactionMeasurement : public quarn::param::TBasicObjectParam {
public:
    TCompactionMeasurement();
    TCompactionMeasurement(double wetDensity, double waterContent, double dryDensity);
    TCompactionMeasurement(const TCompactionMeasurement&) = default;
    TCompactionMeasurement& operator=(const TCompactionMeasurement&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TFloatParam wetDensity;
    quarn::param::TFloatParam waterContent;
    quarn::param::TFloatParam dryDensity;
};

class TCompactionData : public TSimpleData {
public:
    explicit TCompactionData(TBasicTest* owner);
    TCompactionData(TBasicTest* owner, const TCompactionData& source);
    ~TCompactionData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;
    // Every value emptied (kinds kept) and the curve too.
    void ClearValues() override;

    void ClearMeasurements() { measurements_.clear(); }
    void AddMeasurement(const TCompactionMeasurement& point) { measurements_.push_back(point); }
    // Ascending water content; equal ones keep their order.
    void SortMeasurements();
    int GetMeasurementCount() const { return static_cast<int>(measurements_.size()); }
    bool HoldsOtherData() const override { return !measurements_.empty(); }
    // Null for an index out of range.
    const TCompactionMeasurement* GetMeasurement(int index) const;

private:
    std::vector<TCompactionMeasurement> measurements_;
};

class TCompactionTest : public TCurveTest<TCompactionData> {
public:
    TCompactionTest();
    TCompactionTest(const TCompactionTest& source);
    ~TCompactionTest() override;

    bool BuildDataKeys() override;
    bool BuildTestColumns() override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    // Rows from delivered files re-read from their stored sheets. A sheet
    // without "試験情報" or "試験結果" fails its row (false at the end); the
    // other rows are read all the same.
    bool TakeInRows(const TTakeInBrought& brought) override;

    // The sheet (its document element) into the row; false without
    // "試験情報" (the row unchanged) or without "試験結果" (method and curve
    // taken).
    bool TakeInDataSheet(TCompactionData* row, quarn::TXmlNode* element);

    static constexpr int kTestMethod = 5;
    static constexpr int kMaxDryDensity = 6;
    static constexpr int kOptimumWaterContent = 7;
};

std::shared_ptr<TBasicTest> CreateCompactionTest();

} // namespace organize
