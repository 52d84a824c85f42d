#pragma once
// The organized standard penetration test ("A1219", "標準貫入試験"): the
// delivered test records of every boring (Sptdata.h) and the rows derived
// from them by dividing each record at the layer boundaries of its site, or
// at its rock/soil boundaries when it has no layers. Rows are rebuilt from
// the records after a load and after every take-in, and re-divided when a
// site's boundaries change; a rebuild keeps a row (object, id, reject and
// comment) while its record still gives a segment of the same site and
// range.
//
// Records reach the test from the boring logs the take-in reads
// (ReplaceTestDataOfSite), from project files and by copying.
//
// Stored as "spt": the framework's children, "calc_ls_method", "autocorrect",
// "correct_coef", "test_datas" (spt_test_data ...) and "datas" (spt_data
// ...); both lists are always written. A record or row that cannot be read
// is skipped and named on the load warnings. An entry with neither list is
// one written by the stand-in of older builds: its simple rows under "data"
// are read, and at the next AfterLoad the records are made from each
// boring's stored log (a site whose log cannot be read gets one record per
// stand-in row, and is named on the registry's load warnings); the derived
// rows take the stand-in rows' reject and comment.

#include "organize/Basictest.h"
#include "organize/Columninfo.h"
#include "organize/Sptdata.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {
class TBoringLog;
}

namespace organize {

// One segment of a record, made by the division.
struct TSptRowSource {
    std::shared_ptr<TSptTestData> record;
    int32_t siteId = quarn::NoValueInt;
    int32_t layerId = quarn::NoValueInt;
    ecRockSoilType rockSoilType = ecRockSoilType::unknown;
    quarn::TDepth top;
    quarn::TDepth bottom;
};

class TSpt : public TBasicTest {
public:
    TSpt();
    // The settings, deep copies of every record and row (the same ids) owned
    // by the copy.
    TSpt(const TSpt& source);
    ~TSpt() override;

    // The records and rows of a parse that went through RowsAsParsed are
    // those it took; the reader goes with this read.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // The records ("test_datas") and rows ("datas") as each is parsed.
    quarn::TXmlAsParsedReader* RowsAsParsed() override;
    bool BuildColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData*) override { return true; }
    TBasicData* GetData(int rowIndex) const override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    quarn::TValiant GetValue(int valueIndex, int rowIndex) const override;
    // Only the reject (18) and the comment (19) take a value.
    void SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value) override;
    // The reject is set by every text other than "false" in any case.
    void SetValueText(int valueIndex, int rowIndex, const QString& text) override;
    void SetBoolValue(int valueIndex, int rowIndex, bool flag) override;
    // Final: SelectDataOfGroup answers them from the row as they do.
    bool IsDataEnabled(int rowIndex) const final;
    bool IsDataOfLayer(int rowIndex, int32_t layerId) const override;
    bool IsDataInGroup(int rowIndex, group::TGroup* dataSet) const final;
    bool SelectDataOfGroup(int rowIndex, bool withoutRejected, group::TGroup* dataSet, int32_t& layerId) const override;
    void OnSiteChanged(int changeKind, int32_t siteId) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    // Empties the rows (the records stay), then columns and keys.
    bool Initialize() override;
    // Rebuilds every row from the records.
    bool TakeInRows(const TTakeInBrought& brought) override;
    // The rows follow the records, which keep what the user set when a
    // replaced log is taken in (ReplaceTestDataOfSite).
    bool ReadsRowsFromFiles() const override { return false; }
    TBasicData* NewData() override;
    TBasicData* FindData(int32_t rowId) const override;
    TBasicData* FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const override;
    void DeleteDataOfSite(TSite* site) override;
    void AfterLoad() override;
    bool IsDataRejected(int rowIndex) const final;
    // No value for a sub-line below 0 or not below the row's line count.
    int32_t GetLineIndex(int32_t rowId, int line) const override;

    // --- the records ------------------------------------------------------
    // The site's records become those of the log's SPT table that have both
    // depths, in table order, in the place of its old ones. An old record of
    // the same top depth keeps its object and id (each serves one new record)
    // and takes each item of the new one that changed: its bottom, its
    // totals, its steps. A step that keeps its count and length keeps its
    // reject and comment. With before (the log the records were read from,
    // which this one replaces) an item changed when the two logs give it
    // otherwise; without, when the record holds it otherwise. The rows are
    // not rebuilt here.
    void ReplaceTestDataOfSite(int32_t siteId, const quarn::TBoringLog& log,
                               const quarn::TBoringLog* before = nullptr);
    // False only when no SPT record refers to the site (asked of the
    // registry, without a walk of the records).
    bool MayHaveRecordsOfSite(int32_t siteId) const;
    void AddTestData(const std::shared_ptr<TSptTestData>& record) { records_.push_back(record); }
    int GetTestDataCount() const { return static_cast<int>(records_.size()); }
    TSptTestData* GetTestData(int index) const { return records_[static_cast<size_t>(index)].get(); }
    TSptTestData* FindTestData(int32_t recordId) const;
    TSptData* GetSptData(int rowIndex) const;
    // Plain pointers; the test keeps ownership. Always true.
    bool GetSiteValuesForMap(int32_t siteId, std::vector<TSptTestData*>& list) const;
    bool GetSiteValuesForLayers(int32_t siteId, std::vector<TSptData*>& list) const;

    // Rejects or restores step stepIndex of the record, recounts its totals
    // and re-derives every row of the record whose range the step's
    // penetration interval touches, whatever layer the row lies in. The
    // interval runs from the previous step's cumulative penetration (0 for
    // the first) to the step's own; a cumulative value missing in the record
    // is summed from the lengths. Returns the indices of the re-derived rows;
    // nothing for a step outside the record.
    std::vector<int> ApplyReject(TSptTestData& record, int stepIndex, bool state);

    // --- division -----------------------------------------------------------
    bool DivideTestData(TSite* site, const std::shared_ptr<TSptTestData>& record, std::vector<TSptRowSource>& list);
    bool DivideByLayers(TSite* site, const std::shared_ptr<TSptTestData>& record, std::vector<TSptRowSource>& list);
    bool DivideByRockSoil(TSite* site, const std::shared_ptr<TSptTestData>& record, std::vector<TSptRowSource>& list);
    static bool AddRowSource(std::vector<TSptRowSource>& list, int32_t siteId, int32_t layerId, ecRockSoilType type,
                             const quarn::TDepth& top, const quarn::TDepth& bottom,
                             const std::shared_ptr<TSptTestData>& record);
    std::shared_ptr<TSptData> NewDataFromSource(const TSptRowSource& source);

    // --- settings -----------------------------------------------------------
    ecCalcLayerSptMethod GetCalcLsMethod() const { return calcLsMethod_.GetValue(); }
    void SetCalcLsMethod(ecCalcLayerSptMethod method) { calcLsMethod_ = method; }
    ecAutocorrectGravelSPT GetAutocorrect() const { return autocorrect_.GetValue(); }
    void SetAutocorrect(ecAutocorrectGravelSPT mode) { autocorrect_ = mode; }
    double GetCorrectCoef() const { return correctCoef_.GetValue(); }
    void SetCorrectCoef(double coefficient) { correctCoef_ = coefficient; }

    // Whether the last read met the stand-in form (cleared by AfterLoad).
    bool HasStandInRows() const { return standInPending_; }
    // Called by a row whose site reference took another id.
    void RowSiteMoved(const TSptData& row);

    static constexpr int kReject = 18;
    static constexpr int kComment = 19;

protected:
    void PrefetchData(int rowIndex, bool pointees) const override;

private:
    struct TStandInRow {
        int32_t siteId = quarn::NoValueInt;
        quarn::TDepth top;
        quarn::TDepth bottom;
        int32_t count = quarn::NoValueInt;
        int32_t length = quarn::NoValueInt;
        bool reject = false;
        QString comment;
    };
    void ReadStandInRows(quarn::TXmlNode* element);
    // Records from the stored logs (or the stand-in rows), before the rows
    // are rebuilt.
    void MakeRecordsOfStandIn();
    void ApplyStandInMarks();
    TSptData* RowAt(int rowIndex) const;

    quarn::param::TBasicSetParam<ecCalcLayerSptMethod> calcLsMethod_;
    quarn::param::TBasicSetParam<ecAutocorrectGravelSPT> autocorrect_;
    quarn::param::TFloatParam correctCoef_;
    std::vector<std::shared_ptr<TSptTestData>> records_;
    std::vector<std::shared_ptr<TSptData>> rows_;
    class TRowsAsParsed;
    std::unique_ptr<TRowsAsParsed> rowsAsParsed_;
    // How far the rows are known to stand in the order of the sites, each
    // site's together and every site listed (as every re-division leaves
    // them): the next re-division checks only the rows added since. Known
    // while the rows change only by NewData, no known row takes another site
    // (each carries the stamp of the check) and the site list changes only
    // by appends with no id changed (the list's stamp stays).
    void ForgetRowOrder();
    size_t orderedRows_ = 0;
    uint64_t orderStamp_ = 0; // unique per check, 0 while nothing is known
    uint64_t orderSites_ = 0;
    int orderLastAt_ = -1; // site position and id of the last known row
    int32_t orderLastId_ = quarn::NoValueInt;
    bool standInPending_ = false;
    std::vector<TStandInRow> standInRows_;
};

std::shared_ptr<TBasicTest> CreateSpt();

// The columns "n_value" ("N値") and "correct_n_value" ("採用N値"): the
// first gathered value as it is, shown by its own text; an empty list gives
// an empty value.
class TNValueColumnInfo : public TColumnInfo {
public:
    explicit TNValueColumnInfo(TSpt* spt, TBasicTest* owner = nullptr,
                               const QString& typeName = QStringLiteral("n_value"));
    TNValueColumnInfo(TBasicTest* newOwner, const TNValueColumnInfo& source);
    std::shared_ptr<TBasicColumnInfo> Clone(TBasicTest* newOwner) const override;
    bool ComposeCellValue(const std::vector<quarn::TValiant>& values, quarn::TValiant& out) override;
    QString FormatValue(const quarn::TValiant& value) const override;

    TSpt* GetSpt() const { return spt_; }

private:
    TSpt* spt_;
};

class TCorrectNValueColumnInfo : public TNValueColumnInfo {
public:
    explicit TCorrectNValueColumnInfo(TSpt* spt, TBasicTest* owner = nullptr);
    TCorrectNValueColumnInfo(TBasicTest* newOwner, const TCorrectNValueColumnInfo& source);
    std::shared_ptr<TBasicColumnInfo> Clone(TBasicTest* newOwner) const override;
};

// The SPT test is the given test when it is a TSpt, else none.
std::shared_ptr<TBasicColumnInfo> CreateNValueColumnInfo(TBasicTest* test);
std::shared_ptr<TBasicColumnInfo> CreateCorrectNValueColumnInfo(TBasicTest* test);

} // namespace organize
