#pragma once
// PS logging ("B1122", "PS検層"): the delivered velocity intervals of every
// boring ("originals", one row per P-wave or S-wave record of its stored
// log) and the layered rows ("layereds": the intervals cut at the site's
// layer boundaries, each with its layer). A mode chooses which list the
// table operations work on; the wave-velocity calculation reads the layered
// rows whatever the mode.
//
// Rows: 0 site, 1 st_depth, 2 ed_depth, 3 ct_depth, 4 layer, 5 ps_type,
// 6 speed (m/s), 7 reject, 8 comment. Stored as "ps": the framework's
// children, then "originals" and "layereds" (both required), each with
// "ps_data" rows (site-row children, "type", "speed"). A row that cannot be
// read is skipped and named. An entry with neither list but "data" was
// written by the stand-in of older builds: its rows become delivered rows
// (type P, no velocity) and the next AfterLoad takes the logs in anew.
//
// A take-in keeps what the user did to delivered rows: an old row of the
// same site, type and range keeps its id, reject and comment and takes the
// record's velocity; a row added in the edit window stays while no new row
// has its site, type and range. A boring whose log cannot be read keeps its
// rows. A layered row whose range is unchanged keeps its id, reject and
// comment, and takes the layer of its boundary and the delivered velocity.

#include "foundation/Param.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"

#include <memory>
#include <vector>

enum class ecPSType : int32_t { p = 0, s = 1 };

namespace quarn::param {

// "P波"/"P" 0, "S波"/"S" 1, any other text 0.
template <> struct TSetParamFuncObject<ecPSType, QString> {
    bool FromText(const QString& text, ecPSType& value) const;
    bool ToText(ecPSType value, QString& text) const;
};

} // namespace quarn::param

// "P波" for 0, "S波" for 1, "P波" for any other value.
QString PSTypeToText(ecPSType type);

namespace organize {

class TPSLoggingTest;

class TPSLoggingData : public TBasicSiteData {
public:
    explicit TPSLoggingData(TPSLoggingTest* owner);
    TPSLoggingData(TPSLoggingTest* owner, const TPSLoggingData& source);
    ~TPSLoggingData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    quarn::TValiant GetValue(int valueIndex) const override;
    QString GetValueText(int valueIndex) const override;
    QString GetValueKey(int valueIndex) const override;
    int GetValueCount() const override { return 9; }
    void SetValue(int valueIndex, const quarn::TValiant& value) override;
    int32_t FindValueIndex(const QString& key) const override;

    TPSLoggingTest* GetOwner() const { return owner_; }
    void SetOwner(TPSLoggingTest* owner) { owner_ = owner; }
    ecPSType GetType() const { return type_.GetValue(); }
    void SetType(ecPSType type) { type_ = type; }
    int32_t GetSpeed() const { return speed_.GetValue(); }
    void SetSpeed(int32_t speed) { speed_ = speed; }

private:
    TPSLoggingTest* owner_;
    quarn::param::TBasicSetParam<ecPSType> type_;
    quarn::param::TParam<int32_t> speed_;
};

class TPSLoggingTest : public TBasicTest {
public:
    TPSLoggingTest();
    TPSLoggingTest(const TPSLoggingTest& source);
    ~TPSLoggingTest() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumns() override;
    bool BuildDataKeys() override;
    bool DefineValueFormats(TSimpleData*) override { return true; }
    TBasicData* GetData(int rowIndex) const override;
    int GetDataCount() const override;
    quarn::TValiant GetValue(int valueIndex, int rowIndex) const override;
    void SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value) override;
    void SetValueText(int valueIndex, int rowIndex, const QString& text) override;
    void SetBoolValue(int valueIndex, int rowIndex, bool flag) override;
    // Enabled and not rejected.
    bool IsDataEnabled(int rowIndex) const override;
    // False while the delivered rows are active.
    bool IsDataOfLayer(int rowIndex, int32_t layerId) const override;
    int32_t GetDataLayerId(int rowIndex) const override;
    bool IsDataInGroup(int rowIndex, group::TGroup* dataSet) const override;
    void OnSiteChanged(int changeKind, int32_t siteId) override;
    std::shared_ptr<TBasicTest> Clone() const override;
    bool Initialize() override;
    bool TakeInRows(const TTakeInBrought& brought) override;
    TBasicData* NewData() override;
    TBasicData* FindData(int32_t rowId) const override;
    TBasicData* FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const override;
    void DeleteDataOfSite(TSite* site) override;
    // Sorts both lists and divides every site into layers.
    void AfterLoad() override;
    bool IsDataRejected(int rowIndex) const override;
    int32_t GetLineIndex(int32_t rowId, int line) const override;

    // --- edit window (delivered rows) --------------------------------------
    TPSLoggingData* AppendData();
    void DeleteData(int rowIndex);
    // Whether RemoveIncompleteData keeps the row: it has both depths. The
    // one rule of the completeness check and the write-back, so that no row
    // is dropped without the window's question.
    bool IsDataComplete(const TPSLoggingData& row) const;
    // False while RemoveIncompleteData would drop a row.
    bool IsAllDataComplete() const;
    // False, and nothing changes, for a repeated or unknown index.
    bool MoveDataToEnd(const std::vector<int>& rowIndices);
    // Keeps the rows IsDataComplete keeps, sorted by site and top depth.
    bool RemoveIncompleteData();
    // Copies of the other's rows (registered under their ids), then the
    // division; the mode stays.
    bool Assign(const TPSLoggingTest& other);

    void SetLayeredMode(int mode) { mode_ = mode; }
    int GetLayeredMode() const { return mode_; }
    int GetLayeredDataCount() const { return static_cast<int>(layereds_.size()); }
    TPSLoggingData* GetLayeredData(int index) const;
    int GetOriginalDataCount() const { return static_cast<int>(originals_.size()); }
    TPSLoggingData* GetOriginalData(int index) const;

private:
    using TRows = std::vector<std::shared_ptr<TPSLoggingData>>;
    const TRows& Active() const { return mode_ == 0 ? originals_ : layereds_; }
    TPSLoggingData* RowAt(int rowIndex) const;
    void DivideSite(int32_t siteId, const TSite* site, const TRows& oldLayered, TRows& out);
    void DivideType(const TSite* site, const std::vector<TPSLoggingData*>& rows,
                    std::vector<std::shared_ptr<TPSLoggingData>>& earlier, ecPSType type, TRows& out);
    bool ReadRows(quarn::TXmlNode* list, TRows& rows);
    static void SortRows(TRows& rows);

    TRows originals_;
    TRows layereds_;
    int mode_ = 0;
    bool standInPending_ = false;
};

std::shared_ptr<TBasicTest> CreatePSLoggingTest();

} // namespace organize
