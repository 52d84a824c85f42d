#pragma once
// Rows of organized tests. A row holds the results of one sample (laboratory
// tests) or one measurement record of a site (in-situ and sounding tests).
//
// - TBasicData: the base of every row: its test, site and sample by id, an
//   enabled switch, its number of lines (several specimens of one sample)
//   and value access by position; the current line selects the line that
//   value access reads and writes.
// - TSimpleData: an ordered list of named values, one per data key of its
//   test (site, sample_name, st_depth, ed_depth, ct_depth, the test's own
//   values, reject, comment), further lines appending further sets of the
//   test's own values. Value access addresses line 0; rows with several lines
//   derive and supply their own per-line access.
// - TBasicSiteData: a row of a site rather than a sample, with its layer,
//   depth range, reject flag and comment as parameters.
//
// Stored as one element per row (named by the test's row element name):
// "id", "tag", "user_input", "site_id", "test_id", "sample_id", "enabled",
// "code", "row_count", then "layer_id", "st_depth", "ed_depth", "reject",
// "comment" for site rows, or "datas" (one child per value, named by its key)
// for simple rows. Reading fails on a missing or unreadable reference; a
// value under "datas" that cannot be read is dropped (the row keeps the
// empty value of its definition) and noted on the owner test's load
// warnings. Out-of-range value access is silent: reads give an empty value,
// writes do nothing.

#include "document/Registryseam.h"
#include "foundation/Idobject.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "foundation/Valiantparam.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TLayer;
class TSampleId;
class TSite;

namespace group {
class TGroup;
}

namespace organize {

class TBasicTest;

// Whether the value of the key makes a row more than its depths: the one
// rule of the edit windows' blank rows and of the write-back's completeness.
// An empty value does not; nor does an unticked "reject", which every new
// row carries as 0.
bool IsFilledValue(const QString& key, const quarn::TValiant& value);

class TBasicData : public TBasicIdParamedData, public TBasicDocumentRow {
public:
    TBasicData(const QString& elementName, const QString& tag);
    // Every parameter copied, the references copied for the copy; the same
    // id (shared with the source).
    TBasicData(const TBasicData& source);
    TBasicData& operator=(const TBasicData&) = delete;
    ~TBasicData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // A test row never reacts to a broadcast: the registry passes it by, and
    // no subclass may react unheard.
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }

    virtual quarn::TValiant GetValue(int valueIndex) const = 0;
    virtual QString GetValueText(int valueIndex) const = 0;
    virtual QString GetValueKey(int valueIndex) const = 0;
    virtual int GetValueCount() const = 0;
    virtual void SetValue(int valueIndex, const quarn::TValiant& value) = 0;
    // Whether the row has a place for the value at the index, so that
    // SetValue keeps it; rows that map every index to a member of their own
    // always have.
    virtual bool HoldsValue(int valueIndex) const;
    virtual void RefreshFromSample() = 0;
    virtual int32_t FindValueIndex(const QString& key) const = 0;
    // sample_id takes the id; site_id follows the sample when it exists.
    virtual void SetSampleId(int32_t id);
    // The sample's site wins over the given id while the sample exists.
    virtual void SetSiteId(int32_t id);
    // The no-value id selects every row.
    virtual bool IsOfLayer(int32_t layerId) const;
    // A null data set selects every row.
    virtual bool IsInGroup(group::TGroup* dataSet) const;
    // The one layer id IsOfLayer accepts besides the no-value id (the
    // sample's layer here); the no-value id when it accepts no other.
    virtual int32_t GetSelectionLayerId() const;
    virtual bool IsRejected() const;
    void UpdateEnabled() override;
    virtual TSampleId* GetSample() const;
    virtual TSite* GetSite() const;
    virtual TLayer* GetLayer() const;
    // Same site: by the depths at the value index (rows without a depth
    // last); else by the order of the sites in the registry.
    virtual bool LessThan(const TBasicData& other, int valueIndex) const;
    virtual bool HasValues(int valueIndexA, int valueIndexB) const;
    // Links a row typed with a sample name to the sample of its site (made
    // when there is none), reconciling the depths.
    virtual void LinkSample(int nameIndex, int topIndex, int bottomIndex);

    // The value at the index takes the text, parsed by the value's own kind.
    void SetValueText(int valueIndex, const QString& text);
    // A number text a sheet, a list or a log delivered: as SetValueText,
    // except that the value keeps every digit the text gives, never fewer
    // than the decimals the row's test defines at the index
    // (TValiant::SetTextKeepingDigits on DefinedValue), whatever digits the
    // value it replaces had: a list's 156.7 over a sheet's 156.77 shows
    // 156.7, not 156.70. False where the value's kind refused the text.
    bool SetDeliveredText(int valueIndex, const QString& text);
    // The number a reader made of a delivered text: the value takes the
    // text's digits where the text reads as that number, else the number
    // (SetNumber); the no-value real empties it. It starts from the value at
    // the index, which a reader that wants no earlier digits resets first.
    void SetDeliveredNumber(int valueIndex, double number, const QString& text);
    // The fewest decimals a delivered real takes at the index: those of the
    // fixed-decimal column that shows it (0 without one).
    virtual int DeliveredDecimals(int valueIndex) const;
    // The empty value of the kind and digits the row's test defines at the
    // index; here the value at the index, emptied (kind and digits kept).
    virtual quarn::TValiant DefinedValue(int valueIndex) const;
    // The value at the index takes the integer 1 or 0 in its own kind.
    void SetBoolValue(int valueIndex, bool flag);
    // The real (or integer) set into the value keeping its kind; the
    // no-value real (integer) empties it.
    void SetNumber(int valueIndex, double number);
    // A number computed from other values (a diameter read off the curve, a
    // coefficient of two diameters) into the kind and digits the row's test
    // defines at the index, not into the digits a delivered value there
    // had; the no-value real empties it in that form.
    void SetComputedNumber(int valueIndex, double number);
    // The value at the index emptied in the kind and digits the row's test
    // defines there.
    void ResetValue(int valueIndex);
    void SetIntValue(int valueIndex, int32_t number);
    // Written only on a change: a walk sets it for every row it reads, and
    // a store would make each row a block to write back to memory.
    void SetSubLine(int line)
    {
        if (currentLine_ != line)
            currentLine_ = line;
    }
    int GetSubLine() const { return currentLine_; }
    void SetTestId(int32_t id)
    {
        testId_.SetId(id);
        NoteValuesChanged();
    }
    void SetRejectValueIndex(int32_t index)
    {
        rejectValueIndex_ = index;
        NoteValuesChanged();
    }
    int32_t GetRejectValueIndex() const { return rejectValueIndex_; }

    // Hints for a walk over many rows (none changes or reads anything):
    // asks the processor for the parts of the row that a selection reads,
    // its flags and its site and sample cells. A row of a large document
    // spans several cache lines, each a wait on memory when it is reached.
    void PrefetchSelection() const
    {
        PrefetchOwnCells();
        sampleId_.PrefetchId();
    }
    // The cells every row answers from itself: its id, site and flag.
    void PrefetchOwnCells() const
    {
        __builtin_prefetch(this);
        siteId_.PrefetchId();
        __builtin_prefetch(&enabled_.GetValue());
    }
    int32_t GetSiteId() const { return siteId_.GetId(); }
    int32_t GetTestId() const { return testId_.GetId(); }
    int32_t GetSampleId() const { return sampleId_.GetId(); }
    bool IsUserInput() const { return userInput_.GetValue(); }
    void SetUserInput(bool flag) { userInput_ = flag; }
    bool IsEnabled() const { return enabled_.GetValue(); }
    void SetEnabled(bool flag) { enabled_ = flag; }
    const QString& GetCode() const { return code_.GetValue(); }
    void SetCode(const QString& code) { code_ = code; }
    // At least 1.
    int GetRowCount() const;
    // Rises with every change the row notes to the test data: the same
    // count, the same values and keys.
    uint32_t GetValuesGeneration() const { return valuesGeneration_; }
    void SetRowCount(int count)
    {
        rowCount_ = count;
        NoteValuesChanged();
    }

protected:
    void SetSampleReference(int32_t id)
    {
        const int32_t from = sampleId_.GetId();
        sampleId_.SetId(id);
        NoteSampleChanged(from);
    }
    // The test data rebuilds what the row feeds (Testdatamanager.h).
    void NoteValuesChanged() const;
    void NoteSampleChanged(int32_t fromSample) const;
    void SetSiteReference(int32_t id) { siteId_.SetId(id); }
    // Told after the site reference took another id (set, read, renumbered
    // or released through the registry), never at construction.
    virtual void OnSiteIdStored() {}

private:
    // The site reference, which tells its row of every new id.
    class TSiteReference : public TReferenceId {
    public:
        TSiteReference(TBasicData* row, const QString& key) : TReferenceId(row, key), row_(row) {}
        TSiteReference(TBasicData* row, const TReferenceId& source) : TReferenceId(row, source), row_(row) {}

    protected:
        void OnIdStored(int32_t, int32_t) override { row_->OnSiteIdStored(); }

    private:
        TBasicData* row_;
    };

    quarn::param::TParam<bool> userInput_;
    TSiteReference siteId_;
    TReferenceId testId_;
    TReferenceId sampleId_;
    quarn::param::TParam<bool> enabled_;
    quarn::param::TParam<QString> code_;
    quarn::param::TParam<int32_t> rowCount_;
    int currentLine_ = 0;
    int32_t rejectValueIndex_ = quarn::NoValueInt;
    mutable uint32_t valuesGeneration_ = 0;
};

class TSimpleData : public TBasicData {
public:
    TSimpleData(TBasicTest* owner, const QString& elementName, const QString& tag);
    // A copy for another owner test; every value copied with its key.
    TSimpleData(TBasicTest* owner, const TSimpleData& source);
    ~TSimpleData() override;

    // Reading a delivered row (not user input) of a file of an older form
    // empties, on every line, a stored value of 0 or below where the
    // quantity cannot be 0 (ForgetImpossibleZeros).
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // Every value of 0 or below whose key names a quantity that cannot be 0
    // (CannotBeZero) becomes no value, kind kept; earlier builds stored the
    // sheets' "0.0" of such results as a measurement. Nothing for a document
    // of the current form (Projectformat.h).
    void ForgetImpossibleZeros();

    // Line 0 only: an empty value (text, key) off line 0 or outside the list.
    quarn::TValiant GetValue(int valueIndex) const override;
    QString GetValueText(int valueIndex) const override;
    QString GetValueKey(int valueIndex) const override;
    int GetValueCount() const override;
    // Replaces the value, kind and digits included; nothing off line 0.
    void SetValue(int valueIndex, const quarn::TValiant& value) override;
    // Only inside the value list: a row refreshed without a site has none.
    bool HoldsValue(int valueIndex) const override;
    // Whether the row holds data outside its value list (the points of a
    // curve, loading stages, specimens, further lines): such a row is never
    // dropped as holding nothing.
    virtual bool HoldsOtherData() const { return false; }
    void RefreshFromSample() override;
    int32_t FindValueIndex(const QString& key) const override;
    void SetSampleId(int32_t id) override;
    void SetSiteId(int32_t id) override;
    int DeliveredDecimals(int valueIndex) const override;
    // The owner's defined value under the key at the index (the row's own
    // value, emptied, where the owner defines none).
    quarn::TValiant DefinedValue(int valueIndex) const override;

    // The key of the first per-line value; "no_multilines" (a key no value
    // bears) for plain rows, which never get further lines.
    virtual QString GetFirstLineKey() const;
    virtual std::shared_ptr<TSimpleData> Clone(TBasicTest* owner) const;
    // Every value to the no-value state of its kind.
    virtual void ClearValues();

    // Appends a value with the key and an empty value of the kind (kind 3
    // with `digits` decimals, kind 5 with `digits` decimals and
    // `secondDigits` exponent digits).
    void DefineValueFormat(const QString& key, int32_t valueKind, int digits, int secondDigits);
    // The same for a key of static storage (a literal or a static table):
    // every row refers to that text instead of holding a copy of its own,
    // which a large project would otherwise allocate once per row and key.
    void DefineValueFormat(const char16_t* staticKey, int32_t valueKind, int digits, int secondDigits);
    // One more set of the test's own values; with select the current line
    // becomes the new line.
    void AddSubLine(bool select);
    // The value of the owner's "site" column takes the name of the row's
    // site ("(不明)" when it cannot be found).
    void RefreshSiteValue();

    TBasicTest* GetOwner() const { return owner_; }
    void SetOwner(TBasicTest* owner) { owner_ = owner; }
    // The value list, for rows with several lines.
    // Whoever takes the list to change may change any value.
    std::vector<TOValiantParam>& Values()
    {
        NoteValuesChanged();
        return values_;
    }
    const std::vector<TOValiantParam>& Values() const { return values_; }
    // The first stage of a walk's hints: the row's cells and its value list.
    void PrefetchSimpleSelection() const
    {
        PrefetchSelection();
        __builtin_prefetch(&values_);
    }
    // The second stage, once the first has brought the row: the values a
    // selection and a collection read first, and the value at the index
    // (the reject value; nothing for an index outside the list).
    void PrefetchValues(int32_t index) const
    {
        if (values_.empty())
            return;
        __builtin_prefetch(values_.data());
        if (index >= 0 && static_cast<size_t>(index) < values_.size())
            __builtin_prefetch(&values_[static_cast<size_t>(index)].GetValue());
    }

private:
    void AppendValue(const QString& key, const quarn::TValiant& value);

    TBasicTest* owner_;
    std::vector<TOValiantParam> values_;
};

class TBasicSiteData : public TBasicData {
public:
    TBasicSiteData(const QString& elementName, const QString& tag);
    TBasicSiteData(const TBasicSiteData& source);
    ~TBasicSiteData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    void RefreshFromSample() override {}
    bool IsOfLayer(int32_t layerId) const override;
    bool IsInGroup(group::TGroup* dataSet) const override;
    int32_t GetSelectionLayerId() const override { return layerId_.GetId(); }
    bool IsRejected() const override;
    TLayer* GetLayer() const override;
    // The row of the site takes the layer of its depth range; true when the
    // layer changed.
    virtual bool OnSiteChanged(int changeKind, int32_t siteId);

    void SetLayerId(int32_t id) { layerId_.SetId(id); }
    int32_t GetLayerId() const { return layerId_.GetId(); }
    const quarn::TDepth& GetStDepth() const { return stDepth_.GetValue(); }
    const quarn::TDepth& GetEdDepth() const { return edDepth_.GetValue(); }
    void SetStDepth(const quarn::TDepth& depth) { stDepth_ = depth; }
    void SetEdDepth(const quarn::TDepth& depth) { edDepth_ = depth; }
    bool GetReject() const { return reject_.GetValue(); }
    void SetReject(bool flag) { reject_ = flag; }
    // The walk's hint for a site row, which selects without its sample:
    // the cells of every row, its layer and its reject flag.
    void PrefetchSiteSelection() const
    {
        PrefetchOwnCells();
        layerId_.PrefetchId();
        __builtin_prefetch(&reject_.GetValue());
    }
    const QString& GetComment() const { return comment_.GetValue(); }
    void SetComment(const QString& text) { comment_ = text; }

    // Order of site rows: same site by top depth (no value first), else by
    // the order of the sites.
    static bool IsBefore(const TBasicSiteData& a, const TBasicSiteData& b);

private:
    TReferenceId layerId_;
    quarn::param::TDepthParam stDepth_;
    quarn::param::TDepthParam edDepth_;
    quarn::param::TParam<bool> reject_;
    quarn::param::TParam<QString> comment_;
};

} // namespace organize
