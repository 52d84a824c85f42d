#pragma once
// The test-data items: one soil property (wet density, liquid limit, CBR ...)
// gathered over every sample of the project, one entry (Testdata.h) per
// sample that has a row in one of the item's source tests. A source is an
// organized test named by its code and a value of its rows named by its key.
// TTestDataObject does the work; the 48 item classes differ only in their
// element name, item type and sources (Testdataitems.h).
//
// The sources are collected again at every rebuild, so a source test made or
// filled after an earlier rebuild feeds the item at the next one. An entry
// whose row is gone keeps its id (other objects refer to it) with an empty
// value.
//
// Stored as one archive entry per item: the item element with id, tag,
// "type" (the item type's name) and "results" (one "test_data" per entry).
// An entry that does not read makes the whole item fail.

#include "document/Testdatamanager.h"
#include "document/Testdatatype.h"
#include "foundation/Flatindex.h"
#include "foundation/Param.h"
#include "organize/Testdata.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TIdManager;
class TSampleIdManager;

class TTestDataObject : public TBasicTestDataObject {
public:
    TTestDataObject(test_data::ecTestDataType type, const QString& elementName);
    // The same id (shared), type and entries (copied for the copy); no
    // sources (collected against the copy's own tests at its rebuild).
    TTestDataObject(const TTestDataObject& source);
    TTestDataObject& operator=(const TTestDataObject&) = delete;
    ~TTestDataObject() override;

    int32_t GetTestDataType() const override { return static_cast<int32_t>(type_.GetValue()); }
    int GetValueCount() const override { return GetTestDataCount(); }
    // Always succeeds; the entries follow the samples of the current
    // document.
    void RebuildTestData() override;
    // A source test is that very test, or the test's code folds onto the
    // kind of one of the item's source codes.
    bool UsesTest(const TBasicDocumentTest* test) const override;
    void RemoveTestDataOf(TSite* site) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    // Appends the item's sources (one AddSource per pair, in order).
    virtual void CollectSources(std::vector<TTestDataSource>& list) = 0;
    // The codes of the item's source tests, whether the document holds them
    // or not; by default those of the last collection.
    virtual QStringList GetSourceTestCodes() const { return sourceCodes_; }

    // The test of the code in the current document and the position of the
    // key in its first row; false (nothing added) without either. The code
    // is noted as one of the item's source codes either way.
    bool AddSource(const QString& code, const QString& key, std::vector<TTestDataSource>& list);
    void ResetSources();
    // The first source whose test holds the row decides.
    bool ComputeFromSources(organize::TBasicData& row, quarn::TValiant& value, bool& rejected) const;
    // The row of the sample in the first source test that has one.
    organize::TBasicData* FindDataOfSample(int32_t sampleId) const;

    TTestData* FindTestData(int32_t id) const;
    int GetTestDataCount() const { return static_cast<int>(entries_.size()); }
    TTestData* GetTestData(int index) const { return entries_[static_cast<size_t>(index)].get(); }
    // The indices of the entries, not rejected, whose site is in the data set
    // and whose layer has the id; 0 for a data set that is not found.
    int CollectValues(int32_t groupId, int32_t layerId, std::vector<int>& indices) const;

    const std::vector<TTestDataSource>& GetSources() const { return sources_; }
    const QStringList& GetSourceCodes() const { return sourceCodes_; }

private:
    void BuildSampleIndex();
    // The rebuild of every sample.
    void RebuildAll();
    // The rebuild of the samples whose rows changed since the last rebuild
    // and of those added since; false, having changed nothing, when that
    // last rebuild cannot be built on (a full rebuild is due).
    bool RebuildChanged();
    // Whether a rebuild with nothing changed would leave the entry of the
    // sample as it is: it keeps the sample, and its row is the one found.
    bool EntryStays(const TTestData& entry, int32_t sampleId) const;

    quarn::param::TBasicSetParam<test_data::ecTestDataType> type_;
    std::vector<TTestDataSource> sources_;
    QStringList sourceCodes_;
    std::vector<std::shared_ptr<TTestData>> entries_;
    // While a rebuild runs: per source, the first row of each sample, so
    // that finding a sample's row does not walk every row.
    // A source that is no table of sample rows has no index and asks its
    // test. Flat: a document of a thousand sites indexes tens of thousands
    // of rows, and a map node per row was a cache miss to make and another
    // to find.
    struct TSampleIndex {
        bool table = false;
        quarn::TFlatIndex<int32_t, organize::TBasicData*> rows;
        // The first row of the sample stays.
        void Add(int32_t sampleId, organize::TBasicData* row)
        {
            organize::TBasicData*& first = rows.ValueOf(sampleId);
            if (!first)
                first = row;
        }
    };
    // Kept between rebuilds, for the rebuild of what changed, and used only
    // while a rebuild runs.
    std::vector<TSampleIndex> sampleIndex_;
    bool indexed_ = false;
    // What the last rebuild saw. "settled" when a rebuild with nothing
    // changed would change nothing (no sample twice, no entry about to
    // move or be made again): only then may the next rebuild pass over the
    // samples whose rows did not change.
    struct TSourceSeen {
        const organize::TBasicTest* test = nullptr;
        int32_t testId = 0;
        int32_t column = 0;
        bool table = false;
        size_t indexedRows = 0;
    };
    struct TLastRebuild {
        bool settled = false;
        // Whether the entries' rows were found to be the ones a rebuild
        // would find (the rest of "settled").
        bool entriesChecked = false;
        const TSampleIdManager* samples = nullptr;
        uint64_t listStamp = 0;
        int sampleCount = 0;
        const TIdManager* ids = nullptr;
        int32_t maxId = 0;
        uint64_t changes = 0;
        uint64_t everything = 0;
        std::vector<TSourceSeen> sources;
        // The sample position of each entry before those kept without a row.
        std::vector<uint32_t> slots;
        // The samples of the entries kept without a row.
        std::unordered_set<int32_t> keptSamples;
    };
    void NoteRebuilt(bool settled);
    TLastRebuild last_;
    // The column of each AddSource of the last collection, in call order:
    // finding a key in a test's first line counts the lines of the whole
    // test, and an unchanged first row of the same test gives the same
    // column.
    struct TSourceLookup {
        QString code;
        QString key;
        const organize::TBasicTest* test = nullptr;
        int32_t testId = 0;
        const organize::TBasicData* first = nullptr;
        int32_t firstId = 0;
        uint32_t firstGeneration = 0;
        int32_t column = 0;
    };
    int32_t FindSourceColumn(const QString& code, const QString& key, organize::TBasicTest& test);
    std::vector<TSourceLookup> lookups_;
    size_t lookupCursor_ = 0;
    // The position of each entry id as last seen by FindTestData; every hit
    // is checked against the entry, so a stale position only costs a walk.
    mutable std::unordered_map<int32_t, size_t> idIndex_;
};
