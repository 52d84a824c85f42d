#pragma once
// The organized result table of one test kind in a project (water content,
// standard penetration test ...): its names and test code, the kind number
// of the code, its test type, the column definitions the result windows show
// and the data-key list that fixes the order of the values in every row. The
// rows are held by the derived classes (Simpletest.h for the tests with one
// value table).
//
// Cells are addressed by column index (position in the column list) and row
// index (position in the row list); a value index is a position in the
// data-key list ("site", "sample_name", "st_depth", "ed_depth", "ct_depth",
// the test's own keys, "reject", "comment"), which is also the position of
// the value in every row. Look-ups by key or id answer the no-value integer
// (positions) or null (objects) when nothing matches. Typed text is trimmed
// and converted by the column kind; a refused text changes nothing.
//
// The test is stored as one element named by its key: "id", "tag", "name",
// "code", "test_type", then what the derived class writes. A test is held by
// shared pointers (the registry, working copies, undo snapshots) and owns its
// columns.

#include "document/Registryseam.h"
#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "organize/Columninfo.h"
#include "values/Numeric.h"
#include "values/Valiant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TProjectSiteManager;
class TSite;

namespace group {
class TGroup;
}

namespace quarn {
class TXmlAsParsedReader;
class TXmlData;
}

namespace organize {

class TBasicData;
class TSimpleData;

// Stored by its value names.
enum class ecTestType : int32_t { labo = 0, sounding = 1, site = 2, other = 3 };

} // namespace organize

namespace quarn::param {

// Exact names; an unknown text reads as "labo", a value outside 0 to 3
// writes as "labo".
template <> struct TSetParamFuncObject<organize::ecTestType, QString> {
    bool FromText(const QString& text, organize::ecTestType& value) const;
    bool ToText(organize::ecTestType value, QString& text) const;
};

} // namespace quarn::param

namespace organize {

// One data key.
class TTestDataColDefine {
public:
    explicit TTestDataColDefine(const QString& key = QString()) : key(key) {}
    QString key;
};

// The ordered data keys of a test; a copy shares nothing with its source.
class TTestDataDefine {
public:
    void Clear() { keys_.clear(); }
    void AddKey(const QString& key) { keys_.emplace_back(key); }
    // The first position of exactly that key, or the no-value integer.
    int32_t FindKey(const QString& key) const;
    int GetCount() const { return static_cast<int>(keys_.size()); }
    const QString& GetKey(int index) const { return keys_[static_cast<size_t>(index)].key; }

private:
    std::vector<TTestDataColDefine> keys_;
};

class TBasicTest : public TBasicIdParamedData, public TBasicDocumentTest {
public:
    // key is the element name, name the tag and the initial "name"; the kind
    // follows the code.
    TBasicTest(const QString& key, const QString& name, const QString& code, ecTestType testType,
               const QString& rowElementName, const QString& rowTag);
    // The same id, names, code, kind, type, row element and tag, a copy of
    // the data keys and clones of the columns made for the copy. Rows are
    // copied by the derived classes.
    TBasicTest(const TBasicTest& source);
    TBasicTest& operator=(const TBasicTest&) = delete;
    ~TBasicTest() override;

    // "name", "code" (each may be missing; present but unreadable fails),
    // "test_type" (an unknown text reads as "labo"); the kind follows the code.
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    virtual bool BuildColumns() = 0;
    virtual bool BuildDataKeys() = 0;
    // Appends the test's own values (with their value kinds and digits) to a
    // new or refreshed row.
    virtual bool DefineValueFormats(TSimpleData* row) = 0;
    virtual TBasicData* GetData(int rowIndex) const = 0;
    virtual int GetDataCount() const = 0;
    virtual quarn::TValiant GetValue(int valueIndex, int rowIndex) const = 0;
    // Whether the stored integer of the value is not 0.
    virtual bool GetBoolValue(int valueIndex, int rowIndex) const;
    virtual void SetValue(int valueIndex, int rowIndex, const quarn::TValiant& value) = 0;
    virtual void SetValueText(int valueIndex, int rowIndex, const QString& text) = 0;
    // An integer value of 1 or 0.
    virtual void SetBoolValue(int valueIndex, int rowIndex, bool flag);
    // No test kind offers choices: false, nothing added.
    virtual bool GetChoices(int valueIndex, QStringList& list) const;
    // Converts the text by the column kind and stores it. A remark
    // (IsRemarkColumn) is stored as given; other texts are trimmed first, and
    // come back trimmed (and, when accepted, in the stored value's form).
    virtual bool SetValueFromText(int rowIndex, TBasicColumnInfo* column, QString& text);
    virtual bool IsDataEnabled(int rowIndex) const = 0;
    virtual bool IsDataOfLayer(int rowIndex, int32_t layerId) const = 0;
    virtual bool IsDataInGroup(int rowIndex, group::TGroup* dataSet) const = 0;
    // Change kind 2: a site's layer boundaries were replaced; 3: the site is
    // being deleted.
    virtual void OnSiteChanged(int changeKind, int32_t siteId) = 0;
    virtual std::shared_ptr<TBasicTest> Clone() const = 0;
    // Clears the column list (the simple tests clear their rows instead).
    virtual void ClearData();
    // BuildColumns, then BuildDataKeys; true whatever they give.
    virtual bool Initialize();
    // Refreshes values from the delivered files kept in the project, for the
    // rows brought names (every row outside a take-in).
    bool TakeInRows(const TTakeInBrought& brought) override = 0;
    // TakeInRows; where the take-in replaced a file rows were read from, a
    // row takes the new file's values only where they differ from what the
    // old file gave: a value the user typed over an item the new file
    // delivers unchanged stays, and so do a remark and a reject tick.
    using TBasicDocumentTest::TakeInFromOriginals;
    bool TakeInFromOriginals(const TTakeInBrought& brought) override;
    // Whether TakeInRows reads its rows' values from the stored files; a
    // test that builds them from records of its own (the SPT) keeps what
    // the user set there itself.
    virtual bool ReadsRowsFromFiles() const { return true; }
    virtual TBasicData* NewData() = 0;
    virtual TBasicData* FindData(int32_t rowId) const = 0;
    virtual TBasicData* FindDataOfSample(int32_t sampleId) const;
    virtual TBasicData* FindDataInRange(int32_t siteId, const quarn::TDepth& top, const quarn::TDepth& bottom) const;
    virtual void DeleteDataOfSite(TSite* site) = 0;
    // After a project was loaded; nothing by default.
    virtual void AfterLoad();
    virtual bool IsDataRejected(int rowIndex) const = 0;
    // Position of a line of a row among all lines of the test, or the
    // no-value integer.
    virtual int32_t GetLineIndex(int32_t rowId, int line) const = 0;

    void OnProjectLoaded() override { AfterLoad(); }

    // --- data keys --------------------------------------------------------
    void BeginDataKeys();
    void EndDataKeys();
    TTestDataDefine& GetDataKeys() { return dataKeys_; }
    const TTestDataDefine& GetDataKeys() const { return dataKeys_; }

    // --- rows -------------------------------------------------------------
    // The row's test_id becomes this test's id.
    void AttachData(TBasicData* row) const;
    // The delivered data sheet stored for the row (by its sample's site and
    // its id), parsed; null without a sample, a site, a stored sheet, or when
    // the sheet does not parse. The tree is shared with later reads of the
    // same unchanged sheet: read it, never change it.
    std::shared_ptr<quarn::TXmlData> LoadOriginalOfData(const TBasicData* row) const;
    // The same for a refresh: null for a row that brought does not read
    // again, which keeps what it holds.
    std::shared_ptr<quarn::TXmlData> SheetToReadAgain(const TBasicData* row, const TTakeInBrought& brought) const;
    // Whether the refresh reads the row again, by the site its files are
    // kept under.
    bool ReadsAgain(const TBasicData& row, const TTakeInBrought& brought) const;
    // That site: its sample's, else its own.
    virtual int32_t FilesSiteOf(const TBasicData& row) const;
    // The document's test data rebuilds the items drawing on this test.
    void NotifyChanged();

    // --- cells ------------------------------------------------------------
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    TBasicColumnInfo* GetColumn(int index) const { return columns_[static_cast<size_t>(index)].get(); }
    bool IsValidCell(int columnIndex, int rowIndex) const;
    // Null unless IsValidCell(0, rowIndex).
    TBasicData* GetDataAt(int rowIndex) const;
    bool EvaluateCell(int columnIndex, int rowIndex, quarn::TValiant& value) const;
    quarn::TValiant GetCellValue(int columnIndex, int rowIndex) const;
    QString GetCellText(int columnIndex, int rowIndex) const;
    // The no-value real for an invalid cell.
    double GetCellDouble(int columnIndex, int rowIndex) const;
    bool GetCheckCell(int columnIndex, int rowIndex) const;
    void SetCheckCell(int columnIndex, int rowIndex, bool flag);
    void SetCellValue(int columnIndex, int rowIndex, const quarn::TValiant& value);
    bool SetCellText(int columnIndex, int rowIndex, QString& text);

    // --- keys -------------------------------------------------------------
    int32_t FindColumn(const QString& key) const;
    // The position of the key among the values of the row at rowIndex.
    int32_t FindValueIndex(const QString& key, int rowIndex) const;

    // --- column building --------------------------------------------------
    void ClearColumns() { columns_.clear(); }
    void PushColumn(const std::shared_ptr<TBasicColumnInfo>& column) { columns_.push_back(column); }
    std::shared_ptr<TBasicColumnInfo> MakeColumn(const QString& caption, const QString& key, int32_t kind,
                                                 bool readOnly);
    std::shared_ptr<TBasicColumnInfo> AddColumn(const QString& caption, const QString& key, int32_t kind,
                                                bool readOnly);
    std::shared_ptr<TBasicColumnInfo> AddValueColumn(const QString& caption, const QString& key, int32_t kind,
                                                     int32_t decimals, bool readOnly);
    std::shared_ptr<TBasicColumnInfo> AddExponentColumn(const QString& caption, const QString& key, int32_t kind,
                                                        int32_t decimals, int32_t exponentDigits, bool readOnly);
    std::shared_ptr<TBasicColumnInfo> AddDepthColumn(const QString& caption, const QString& key, bool readOnly);

    // --- row selection (indices ascending; returns their count) ----------
    // Brackets a walk that looks up lines and changes no row while it runs
    // (the selections below, a reader of their indices): a test of several
    // lines per row counts its rows' lines once for the walk. Ends it
    // however the walk is left.
    class TLineScan {
    public:
        explicit TLineScan(const TBasicTest& test) : test_(test) { test_.BeginLineScan(); }
        ~TLineScan() { test_.EndLineScan(); }
        TLineScan(const TLineScan&) = delete;
        TLineScan& operator=(const TLineScan&) = delete;

    private:
        const TBasicTest& test_;
    };
    // Brackets a walk that finds sites by id and changes no site: the
    // project's site list, and the data set's when one is given, is indexed
    // once for the walk instead of walked for every row. Ends it however the
    // walk is left.
    class TSiteLookups {
    public:
        explicit TSiteLookups(group::TGroup* dataSet);
        ~TSiteLookups();
        TSiteLookups(const TSiteLookups&) = delete;
        TSiteLookups& operator=(const TSiteLookups&) = delete;

    private:
        TProjectSiteManager* sites_;
        group::TGroup* dataSet_;
    };
    int GetDataIndicesOfLayer(int32_t layerId, bool withoutRejected, std::vector<int>& indices) const;
    int GetDataIndicesOfGroup(int32_t groupId, bool withoutRejected, std::vector<int>& indices) const;
    int GetDataIndicesOfGroupLayer(int32_t groupId, int32_t layerId, bool withoutRejected,
                                   std::vector<int>& indices) const;
    // For every layer id, the indices GetDataIndicesOfGroupLayer gives for
    // it, from one walk of the rows (a row has at most one layer); rows
    // without a layer are in no list. Returns the number of rows placed.
    int GetDataIndicesByLayer(int32_t groupId, bool withoutRejected,
                              std::unordered_map<int32_t, std::vector<int>>& byLayer) const;
    // The same walk, handing each placed row's index and layer id to place
    // in the order of the rows, so that a caller can read what it needs of
    // the row while the walk has it at hand.
    int PlaceDataByLayer(int32_t groupId, bool withoutRejected,
                         const std::function<void(int index, int32_t layerId)>& place) const;
    // The layer id IsDataOfLayer accepts for the row besides the no-value
    // id; the no-value id when it accepts no other.
    virtual int32_t GetDataLayerId(int rowIndex) const;
    // Whether the row at the index is selected (SelectRow) and in the data
    // set (IsDataInGroup); when it is, layerId takes GetDataLayerId. Asks
    // each in turn by default; a test that can find the row once answers
    // all of them from the row, with the same answers, instead of finding
    // it again for every question.
    virtual bool SelectDataOfGroup(int rowIndex, bool withoutRejected, group::TGroup* dataSet, int32_t& layerId) const;
    // Ids of the rows at the indices; a row equal to the previous one is
    // not repeated.
    void GetIdsOfData(const std::vector<int>& indices, std::vector<int32_t>& ids) const;

    // The larger top is not below the smaller bottom (no value smallest).
    static bool DepthRangesOverlap(const quarn::TDepth& top1, const quarn::TDepth& bottom1, const quarn::TDepth& top2,
                                   const quarn::TDepth& bottom2);

    // --- fields -----------------------------------------------------------
    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetCode() const { return code_.GetValue(); }
    // The kind of the code (Testcodes.h).
    int32_t GetKind() const { return kind_; }
    ecTestType GetTestType() const { return testType_.GetValue(); }
    void SetTestType(ecTestType type) { testType_ = type; }
    const QString& GetRowElementName() const { return rowElementName_; }
    const QString& GetRowTag() const { return rowTag_; }

    // What the last read skipped (rows that could not be read); the
    // registry collects them into its load warnings.
    QStringList& LoadWarnings() { return loadWarnings_; }

    // Set by a reader that drops the element after this test has read it
    // (the registry's load): a test that needs nothing of its rows' elements
    // once they are read may release each one at once, while it is still in
    // the cache. Releasing a large tree as a whole afterwards walks it all
    // again from memory, which costs about as much as reading it.
    void SetElementDroppedAfterRead(bool dropped) { elementDroppedAfterRead_ = dropped; }
    bool IsElementDroppedAfterRead() const { return elementDroppedAfterRead_; }

    // What takes this test's rows out of its entry while the entry is
    // parsed, for the next ReadXml of the parsed tree (null: the rows are
    // read from the whole tree). A test of a hundred thousand rows then
    // never holds the tree of all of them beside its objects.
    virtual quarn::TXmlAsParsedReader* RowsAsParsed() { return nullptr; }

    // How many values the last row refreshed from its sample came to, so
    // that the next row takes room for exactly that many at once: a row
    // that outgrew a guess kept twice the room it used, for every row of a
    // large project.
    size_t GetRowValueCount() const { return rowValueCount_; }
    void NoteRowValueCount(size_t count) { rowValueCount_ = count; }

protected:
    void SetRowElementName(const QString& name) { rowElementName_ = name; }
    bool SelectRow(int rowIndex, bool withoutRejected) const;

    // Within a TLineScan a test whose rows hold several lines may keep its
    // place (and its line count) between the look-ups instead of counting
    // from the first row each time. Nothing by default.
    virtual void BeginLineScan() const {}
    virtual void EndLineScan() const {}
    // Hints for a selection walk, in two stages some steps apart: the first
    // (pointees false) asks the processor for the parts of the row at the
    // index that the selection reads, the second reads the row (brought by
    // the first) and asks for what it points to. Neither changes anything;
    // an index without a row is passed by. Nothing by default.
    virtual void PrefetchData(int rowIndex, bool pointees) const
    {
        (void)rowIndex;
        (void)pointees;
    }
    // The hints of step i of a walk over count rows.
    void PrefetchAhead(int i, int count) const
    {
        if (i + 8 < count)
            PrefetchData(i + 8, false);
        if (i + 4 < count)
            PrefetchData(i + 4, true);
    }

private:
    void SetKindFromCode();

    quarn::param::TParam<QString> name_;
    quarn::param::TParam<QString> code_;
    int32_t kind_ = 1;
    quarn::param::TBasicSetParam<ecTestType> testType_;
    std::vector<std::shared_ptr<TBasicColumnInfo>> columns_;
    QString rowElementName_;
    QString rowTag_;
    TTestDataDefine dataKeys_;
    QStringList loadWarnings_;
    bool elementDroppedAfterRead_ = false;
    size_t rowValueCount_ = 0;
};

} // namespace organize
