#pragma once
// One entry of a test-data item: the value of that item (wet density, CBR
// ...) for one sample, taken from the row of an organized test that belongs
// to the sample, with a reject flag. The value is never typed in: it is
// computed from the row whenever the item is rebuilt. A row of several lines
// (specimens) gives one representative value by the kind of its value: the
// truncated mean for integers, the mean for fixed decimals and reals, the
// geometric mean for exponent values (zero and negative lines are not
// usable), the first line for the other kinds. The mean of a fixed-decimal
// column keeps the first line's decimals; that of a real column is a real
// at full precision, though its delivered lines are held as fixed-decimal
// numbers of their digits; the geometric mean keeps the mantissa decimals
// of its most precise line. The row's current line is left as it was.
//
// Stored inside its item as "test_data": id, tag, result ("type", "data"),
// sample_id, data_id, reject. sample_id and data_id are required.

#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "foundation/Valiantparam.h"

#include <QString>
#include <cstdint>

class TLayer;
class TSampleId;
class TSite;
class TTestDataObject;

namespace organize {
class TBasicData;
class TBasicTest;
} // namespace organize

// A source of an item: a test of the organize registry and the position of
// the value in its rows (no value when not found).
struct TTestDataSource {
    organize::TBasicTest* test = nullptr;
    int32_t column = -2147483640;

    // The value of the row through this source; false (nothing written) for
    // a source without column or a row of another test.
    bool ComputeValue(organize::TBasicData& row, quarn::TValiant& value, bool& rejected) const;
};

class TTestData : public TBasicIdParamedData {
public:
    explicit TTestData(TTestDataObject* owner);
    // A copy for another item: the same id (shared) and values.
    TTestData(TTestDataObject* owner, const TTestData& source);
    TTestData(const TTestData&) = delete;
    TTestData& operator=(const TTestData&) = delete;
    ~TTestData() override;

    // The row an entry was taken from is released: the value goes empty.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // A test-data entry never reacts to a broadcast: the registry passes it by, and
    // no subclass may react unheard.
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }

    virtual TSampleId* GetSample() const;
    virtual TSite* GetSite() const;
    virtual TLayer* GetLayer() const;
    virtual QString GetSampleName() const;
    virtual QString GetSiteName() const;

    // Re-evaluates the entry against the organized tests of the current
    // document.
    void Refresh();
    // Computes the value from the row through the owner's sources; on
    // success the row becomes the entry's source. Nothing for a null row or
    // a row no source knows.
    bool Recompute(organize::TBasicData* row);

    TTestDataObject* GetOwner() const { return owner_; }
    const quarn::TValiant& GetResult() const { return result_; }
    bool IsRejected() const { return reject_.GetValue(); }
    int32_t GetSampleId() const { return sampleId_.GetId(); }
    int32_t GetDataId() const { return dataId_.GetId(); }
    bool HasDataId() const { return dataId_.IsSet(); }
    // Whether the row is one of a test that the open kept unread: the entry
    // (value, reject state, sample and row) stays as stored, since nothing
    // of this session can compute it or tell that the row is gone.
    bool HoldsUnreadRow() const { return dataId_.IsSet() && dataId_.NamesUnreadObject(); }
    // The row of the data id in the current id registry, or null.
    organize::TBasicData* GetDataRow() const { return RowOfDataId(); }

private:
    organize::TBasicData* RowOfDataId() const;
    void ResetDataId();

    TTestDataObject* owner_;
    quarn::TValiantParam result_;
    TReferenceId sampleId_;
    TReferenceId dataId_;
    quarn::param::TParam<bool> reject_;
};
