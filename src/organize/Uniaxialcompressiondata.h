#pragma once
// A row of the unconfined compression table: one sample, one line per
// tested specimen, and one stress-strain curve per specimen (the curve at
// index i belongs to line i when the take-in filled the row).
//
// The value list holds the five shared values (site, sample_name, the three
// depths) followed by eight per line: unconfined_compression_strength,
// failure_strain, E50, sensitivity_ratio, test_piece_number, condition,
// reject, comment. Value positions 0 to 12 address the current line
// (GetValuePosition); positions 0 to 4 are shared. A position outside 0 to
// 12, or past the list for the current line, reads empty and is not
// written. The row's reject test reads position 11 of its current line; an
// empty reject there is not a rejection.
//
// Stored as the framework row (every line's values in order; the lines come
// back through "unconfined_compression_strength") followed by
// "compresstion_process_datas" with one "compresstion_process_data" per
// curve, each holding one "compresstion_process" ("strain", "stress") per
// point. A curve or point that does not read fails its row.

#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "organize/Basicdata.h"

#include <memory>
#include <vector>

namespace quarn {
class TXmlNode;
}

namespace organize {

// One point of a curve; 0.0 by default, the no-value real for a value
// stored empty. Points order by strain.
class TCompressionProcess : public quarn::param::TBasicObjectParam {
public:
    TCompressionProcess();
    TCompressionProcess(double strain, double stress);
    TCompressionProcess(const TCompressionProcess&) = default;
    TCompressionProcess& operator=(const TCompressionProcess&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    bool operator<(const TCompressionProcess& other) const { return strain.GetValue() < other.strain.GetValue(); }

    quarn::param::TFloatParam strain;
    quarn::param::TFloatParam stress;
};

// The stress-strain curve of one specimen.
class TCompressionProcessData : public quarn::param::TBasicObjectParam {
public:
    TCompressionProcessData();
    TCompressionProcessData(const TCompressionProcessData&) = default;
    TCompressionProcessData& operator=(const TCompressionProcessData&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    void AddProcess(const TCompressionProcess& point) { points_.push_back(point); }
    // Ascending strain; equal strains keep their order.
    void SortByStrain();
    int GetProcessCount() const { return static_cast<int>(points_.size()); }
    // Null for an index out of range.
    const TCompressionProcess* GetProcess(int index) const;

private:
    std::vector<TCompressionProcess> points_;
};

class TUniaxialCompressionData : public TSimpleData {
public:
    explicit TUniaxialCompressionData(TBasicTest* owner);
    TUniaxialCompressionData(TBasicTest* owner, const TUniaxialCompressionData& source);
    ~TUniaxialCompressionData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue(int valueIndex) const override;
    QString GetValueText(int valueIndex) const override;
    QString GetValueKey(int valueIndex) const override;
    // Always 13: the positions of one line.
    int GetValueCount() const override { return kValueCount; }
    void SetValue(int valueIndex, const quarn::TValiant& value) override;
    // Back to one line with reject 0 (line 0 current); the curves stay.
    void RefreshFromSample() override;
    bool IsRejected() const override;
    QString GetFirstLineKey() const override;
    std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const override;
    // Every value emptied (kinds kept) and the curves too.
    void ClearValues() override;

    // The index in the value list of a position on the current line, or -1.
    int GetValuePosition(int valueIndex) const;
    // Keeps the first count lines (at least one); the current line becomes 0.
    void TruncateLines(int count);

    TCompressionProcessData* AddProcessData();
    void ClearProcessDatas() { curves_.clear(); }
    int GetProcessDataCount() const { return static_cast<int>(curves_.size()); }
    bool HoldsOtherData() const override { return !curves_.empty() || GetRowCount() > 1; }
    // Null for an index out of range.
    const TCompressionProcessData* GetProcessData(int index) const;

    static constexpr int kSharedValues = 5;
    static constexpr int kLineValues = 8;
    static constexpr int kValueCount = kSharedValues + kLineValues;
    static constexpr int kReject = 11;

private:
    std::vector<TCompressionProcessData> curves_;
};

} // namespace organize
