#pragma once
// The records of the organized standard penetration test ("A1219").
//
// - TSptDetail: one penetration step (blows, penetration in mm, their running
//   totals from the top of the test, a reject switch and a comment).
// - TSptTestData: one delivered test interval of a site with its steps as
//   recorded ("details") and by 10 cm sections ("details_per_10cm"); rows
//   refer to it by id.
// - TSptData: one row of the table: a depth range of one record with one
//   rock/soil type, its measured and adopted blow count and penetration.
//
// Blow counts of rows are reals (a step cut by a row boundary is
// apportioned); every N value takes the count truncated toward zero, read as
// a decimal: a count within 1e-9 of a whole number is that number, so that
// binary artefacts of the apportioning never cost a blow. A count that does
// not fit 32 bits gives no N value. Depth offsets are whole millimetres
// below the record's top; an empty depth has none and gives the row no
// values.
//
// Stored forms (every parameter one child named by its key):
//   spt_detail: count, length, total_count, total_length, reject, comment
//   spt_test_data: id, tag, site_id, st_depth, ed_depth, total_count,
//                  total_length, details (spt_detail ...),
//                  details_per_10cm (spt_detail ...)
//   spt_data: the site-row children, then org_test_id, rock_soil_type, count,
//             length, correct_count, correct_length, gravel_correct,
//             manual_correct, correct_comment

#include "document/Site.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "organize/Basicdata.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace organize {

class TSpt;

enum class ecCalcLayerSptMethod : int32_t { within = 0, without = 1 };
enum class ecAutocorrectGravelSPT : int32_t { none = 0, min_range_x3 = 1, xD = 2 };

} // namespace organize

namespace quarn::param {

// "within" exactly, every other text "without".
template <> struct TSetParamFuncObject<organize::ecCalcLayerSptMethod, QString> {
    bool FromText(const QString& text, organize::ecCalcLayerSptMethod& value) const;
    bool ToText(organize::ecCalcLayerSptMethod value, QString& text) const;
};

// "min_range_x3", "xD", every other text "none".
template <> struct TSetParamFuncObject<organize::ecAutocorrectGravelSPT, QString> {
    bool FromText(const QString& text, organize::ecAutocorrectGravelSPT& value) const;
    bool ToText(organize::ecAutocorrectGravelSPT value, QString& text) const;
};

} // namespace quarn::param

namespace organize {

// blows × 300 / penetration; the no-value real without blows, with a
// penetration of 0 or less or without penetration.
double CalcSptNValue(int32_t blows, int32_t penetration);
// The blow count as a whole number of blows (see above); the no-value
// integer without value, for a non-finite count or one beyond 32 bits.
int32_t TruncateBlowCount(double count);

class TSptDetail : public quarn::param::TBasicObjectParam {
public:
    TSptDetail();
    TSptDetail(const TSptDetail&) = default;
    TSptDetail& operator=(const TSptDetail&) = default;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TParam<int32_t> count;
    quarn::param::TParam<int32_t> length;
    quarn::param::TParam<int32_t> totalCount;
    quarn::param::TParam<int32_t> totalLength;
    quarn::param::TParam<bool> reject;
    quarn::param::TParam<QString> comment;
};

class TSptTestData : public TBasicIdParamedData {
public:
    explicit TSptTestData(TSpt* owner);
    TSptTestData(TSpt* owner, const TSptTestData& source);
    TSptTestData(const TSptTestData&) = delete;
    TSptTestData& operator=(const TSptTestData&) = delete;
    ~TSptTestData() override;

    // A deep copy owned by the new owner (the same id).
    static std::shared_ptr<TSptTestData> CloneFor(const TSptTestData& source, TSpt* owner);

    // "site_id" is required; an unreadable depth or step fails.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // A penetration record never reacts to a broadcast: the registry passes it by, and
    // no subclass may react unheard.
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }
    bool OnChange(int, int, TBaseIdRefObject*) override { return true; }

    // The sums of count and length over the steps not rejected; a step's
    // count or length without value adds nothing.
    void RecountTotals();
    int GetDetailCount() const { return static_cast<int>(details.size()); }
    TSptDetail& GetDetail(int index) { return details[static_cast<size_t>(index)]; }
    const TSptDetail& GetDetail(int index) const { return details[static_cast<size_t>(index)]; }

    TSpt* GetOwner() const { return owner_; }
    void SetOwner(TSpt* owner) { owner_ = owner; }
    int32_t GetSiteId() const { return siteId_.GetId(); }
    void SetSiteId(int32_t id) { siteId_.SetId(id); }
    const quarn::TDepth& GetStDepth() const { return stDepth_.GetValue(); }
    const quarn::TDepth& GetEdDepth() const { return edDepth_.GetValue(); }
    void SetStDepth(const quarn::TDepth& depth) { stDepth_ = depth; }
    void SetEdDepth(const quarn::TDepth& depth) { edDepth_ = depth; }
    int32_t GetTotalCount() const { return totalCount_.GetValue(); }
    int32_t GetTotalLength() const { return totalLength_.GetValue(); }
    void SetTotalCount(int32_t value) { totalCount_ = value; }
    void SetTotalLength(int32_t value) { totalLength_ = value; }

    std::vector<TSptDetail> details;
    std::vector<TSptDetail> detailsPer10cm;

private:
    TSpt* owner_;
    TReferenceId siteId_;
    quarn::param::TDepthParam stDepth_;
    quarn::param::TDepthParam edDepth_;
    quarn::param::TParam<int32_t> totalCount_;
    quarn::param::TParam<int32_t> totalLength_;
};

class TSptData : public TBasicSiteData {
public:
    explicit TSptData(TSpt* owner);
    TSptData(TSpt* owner, const TSptData& source);
    ~TSptData() override;

    static std::shared_ptr<TSptData> CloneFor(const TSptData& source, TSpt* owner);

    // The site-row body, then the row's own members; "org_test_id" is
    // required.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // Values by index 0 to 19 (see the data keys of TSpt); 20 and above
    // are empty.
    quarn::TValiant GetValue(int valueIndex) const override;
    QString GetValueText(int valueIndex) const override;
    QString GetValueKey(int valueIndex) const override;
    // 13, as the table has always answered.
    int GetValueCount() const override { return 13; }
    void SetValue(int valueIndex, const quarn::TValiant& value) override;
    int32_t FindValueIndex(const QString& key) const override;

    void SetOrgTestId(int32_t id) { orgTestId_.SetId(id); }
    int32_t GetOrgTestId() const { return orgTestId_.GetId(); }
    double GetMeasuredNValue() const;
    double GetNValue() const;
    // One decimal below 10.0, none from 10.0 on; empty without value.
    QString GetNValueText() const;
    QString GetBlowsText() const;
    QString GetMeasuredBlowsText() const;

    // --- filling from the record ------------------------------------------
    void CopyFromTestData(const TSptTestData& record);
    void FillFromDetails(const TSptTestData& record);
    struct TSum {
        bool ok = false;
        double blows = quarn::NoValueDouble;
        double penetration = quarn::NoValueDouble;
    };
    TSum SumDetailsInRange(const TSptTestData& record, int& index, int32_t lo, int32_t hi) const;
    TSum CorrectByMinRangeX3(const TSptTestData& record, const quarn::TDepth& top, const quarn::TDepth& bottom) const;
    TSum AutoCorrect(const TSptTestData& record) const;
    // The row's type, with "by_layer" taken from its layer when found.
    ecRockSoilType GetEffectiveRockSoilType() const;

    TSpt* GetOwner() const { return owner_; }
    void SetOwner(TSpt* owner) { owner_ = owner; }
    // The stamp of the owner's check of the row order that last met this
    // row (0: none).
    uint64_t GetOrderStamp() const { return orderStamp_; }
    void SetOrderStamp(uint64_t stamp) { orderStamp_ = stamp; }
    ecRockSoilType GetRockSoilType() const { return rockSoilType_.GetValue(); }
    // A walk's hint (changes and reads nothing): the cells a selection and
    // the N value and type of the row read, each its own cache line in a
    // large row.
    void PrefetchNValue() const
    {
        PrefetchSiteSelection();
        PrefetchCell(rockSoilType_);
        PrefetchCell(correctCount_);
        PrefetchCell(correctLength_);
    }
    void SetRockSoilType(ecRockSoilType type) { rockSoilType_ = type; }
    double GetCount() const { return count_.GetValue(); }
    int32_t GetLength() const { return length_.GetValue(); }
    double GetCorrectCount() const { return correctCount_.GetValue(); }
    int32_t GetCorrectLength() const { return correctLength_.GetValue(); }
    void SetCount(double value) { count_ = value; }
    void SetLength(int32_t value) { length_ = value; }
    bool IsGravelCorrect() const { return gravelCorrect_.GetValue(); }
    bool IsManualCorrect() const { return manualCorrect_.GetValue(); }
    void SetManualCorrect(bool flag) { manualCorrect_ = flag; }
    const QString& GetCorrectComment() const { return correctComment_.GetValue(); }
    void SetCorrectComment(const QString& comment) { correctComment_ = comment; }

protected:
    // A row of the owner's known row order that takes another site makes
    // the owner check the order again.
    void OnSiteIdStored() override;

private:
    // A setting keeps its value after its key: its last byte is the value's.
    template <class TCell> static void PrefetchCell(const TCell& cell)
    {
        __builtin_prefetch(reinterpret_cast<const char*>(&cell + 1) - 1);
    }

    TSpt* owner_;
    uint64_t orderStamp_ = 0;
    TReferenceId orgTestId_;
    quarn::param::TBasicSetParam<ecRockSoilType> rockSoilType_;
    quarn::param::TFloatParam count_;
    quarn::param::TParam<int32_t> length_;
    quarn::param::TFloatParam correctCount_;
    quarn::param::TParam<int32_t> correctLength_;
    quarn::param::TParam<bool> gravelCorrect_;
    quarn::param::TParam<bool> manualCorrect_;
    quarn::param::TParam<QString> correctComment_;
};

} // namespace organize
