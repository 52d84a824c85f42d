#pragma once
// The organized test whose results form one table: one TSimpleData row per
// sample with the fixed columns site, sample name, top and bottom depth, the
// test's own value columns, a reject check box and a comment. The simple
// laboratory tests and the Lugeon, field permeability and borehole loading
// tests derive from it; a derived test supplies its constructor arguments,
// BuildTestColumns, BuildDataKeys, DefineValueFormats, Clone and
// TakeInFromOriginals.
//
// TTempSimpleTest is the editable working copy that the simple-test edit
// window works on and its undo history snapshots. It carries the value
// formats of the kind it was copied from, so rows it adds are rows of that
// kind, and writes its rows back into the edited test (registering them, and
// the test, under their ids again).
//
// Stored under the test's element as "data" with one element per row, named
// by the row element name. A row that cannot be read is skipped and noted on
// the load warnings; the test keeps its other rows.

#include "organize/Basictest.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace organize {

class TSimpleData;

// One value that a test defines on its rows (TSimpleData::DefineValueFormat).
struct TValueFormat {
    QString key;
    int32_t kind = 0;
    int digits = 0;
    int secondDigits = 0;
};

class TSimpleTest : public TBasicTest {
public:
    TSimpleTest(const QString& key, const QString& name, const QString& code, const QString& rowElementName,
                const QString& rowTag);
    // The base copy, the reject value index, and every row cloned for the
    // copy (with the ids of the source rows).
    TSimpleTest(const TSimpleTest& source);
    ~TSimpleTest() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumns() override;
    TBasicData* GetData(int rowIndex) const override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    quarn::TValiant GetValue(int valueIndex, int rowIndex) const override;
    bool GetBoolValue(int valueIndex, int rowIndex) const override;
    void SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value) override;
    void SetValueText(int valueIndex, int rowIndex, const QString& text) override;
    void SetBoolValue(int valueIndex, int rowIndex, bool flag) override;
    bool IsDataEnabled(int rowIndex) const override;
    bool IsDataOfLayer(int rowIndex, int32_t layerId) const override;
    bool IsDataInGroup(int rowIndex, group::TGroup* dataSet) const override;
    void OnSiteChanged(int, int32_t) override {}
    void ClearData() override;
    bool Initialize() override;
    TBasicData* NewData() override;
    TBasicData* FindData(int32_t rowId) const override;
    TBasicData* FindDataOfSample(int32_t sampleId) const override;
    void DeleteDataOfSite(TSite* site) override;
    // Whether the row's reject value is not 0 (an empty value counts as
    // rejected). A test that had no rows when it was built finds the
    // position of "reject" in its first row when asked.
    bool IsDataRejected(int rowIndex) const override;
    int32_t GetLineIndex(int32_t rowId, int line) const override;

    // The test's own columns, between the depths and "reject".
    virtual bool BuildTestColumns() = 0;
    // NewData, then the row's refresh from its sample.
    virtual TSimpleData* AppendData();
    virtual void DeleteData(int rowIndex);
    virtual void ClearDataList();
    // Whether RemoveIncompleteData keeps the row: it has a sample record, or
    // both depths and a further value (IsFilledValue) or data outside its
    // values. The one rule of the completeness check and the write-back, so
    // that the edit window asks before any row is dropped.
    virtual bool IsDataComplete(TSimpleData& row) const;
    // False while RemoveIncompleteData would drop a row.
    virtual bool IsAllDataComplete() const;
    // Keeps the rows IsDataComplete keeps, links them to their samples and
    // sorts them by site and top depth.
    virtual bool RemoveIncompleteData();
    // The values the test's DefineValueFormats gives a row, in order.
    virtual std::vector<TValueFormat> GetValueFormats() const;
    // The empty value DefineValueFormats gives a row under the key, of its
    // kind and digits; false for a key it does not define. The formats are
    // read once per test.
    bool DefinedValueOf(const QString& key, quarn::TValiant& value) const;

    // The row joins the test (attached, owned).
    void AddData(const std::shared_ptr<TSimpleData>& row);
    bool MoveDataToEnd(const std::vector<int>& rowIndices);
    // The rows become clones of the other test's rows made for this test.
    void CopyDataFrom(const TSimpleTest& other);
    // Every row is registered again under its id.
    void ReattachData();
    bool CopyDataTo(TSimpleTest& other) const;
    // The item of the row's delivered test file into the value at the index,
    // for the rows brought reads again; rows without a delivered file, and
    // items that give no text, keep their value.
    bool TakeInValueFromOriginals(const QString& itemName, int valueIndex, const TTakeInBrought& brought);
    bool TakeInValuesFromOriginals(const QStringList& itemNames, int firstValueIndex, const TTakeInBrought& brought);

    TSimpleData* GetSimpleData(int rowIndex) const;
    const std::vector<std::shared_ptr<TSimpleData>>& Rows() const { return rows_; }
    int32_t GetRejectValueIndex() const { return rejectValueIndex_; }

protected:
    // A new row of this test's row class (read or appended).
    virtual std::shared_ptr<TSimpleData> MakeRow();
    std::vector<std::shared_ptr<TSimpleData>>& MutableRows();
    bool IsValidRow(int rowIndex) const { return rowIndex >= 0 && rowIndex < static_cast<int>(rows_.size()); }
    void PrefetchData(int rowIndex, bool pointees) const override;
    // The hints for a row found by whatever index the test uses.
    void PrefetchRow(const TSimpleData& row, bool pointees) const;

private:
    std::vector<std::shared_ptr<TSimpleData>> rows_;
    mutable int32_t rejectValueIndex_;
    mutable std::vector<TValueFormat> definedFormats_;
    mutable bool formatsRead_ = false;
};

class TTempSimpleTest : public TSimpleTest {
public:
    // A working copy of any simple test, with that test's value formats.
    explicit TTempSimpleTest(const TSimpleTest& source);
    TTempSimpleTest(const TTempSimpleTest& source);
    ~TTempSimpleTest() override;

    std::shared_ptr<TBasicTest> Clone() const override;
    // A working copy is never built or taken in: these throw EQuarnError.
    bool BuildDataKeys() override;
    bool BuildTestColumns() override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    bool DefineValueFormats(TSimpleData* row) override;
    std::vector<TValueFormat> GetValueFormats() const override { return formats_; }

    // The edited test's rows become clones of this copy's rows, and the
    // rows and the test answer to their ids again.
    void WriteBack(TSimpleTest& edited) const;

private:
    std::vector<TValueFormat> formats_;
};

} // namespace organize
