#pragma once
// The test-data registry of a document: the per-property test-data objects
// (one value per sample for one soil property), at most one per property
// code (1 to 48) after every refresh, in code order. They are stored as one
// entry each in "test_data/" (the object's element name + ".xml", its "type"
// child naming its code, Testdatatype.h) and listed in
// "test_data/_test_data_list.xml" ("root" > "test_datas" > "test_data" with
// "filename" and "root_name").
//
// The objects are known here only through TBasicTestDataObject; they are
// made by one factory by property code, which the organized-test framework
// installs (SetTestDataFactory). Without it no object can be made from a
// stored entry or by the refresh; objects added through Add (or
// TDataManager::AddTestData) are kept, copied, written and refreshed.

#include "foundation/Idobject.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBasicDocumentTest;
class TDataManager;
class TSite;

class TBasicTestDataObject : public TBasicIdParamedData {
public:
    explicit TBasicTestDataObject(const QString& elementName, const QString& tag = QString())
        : TBasicIdParamedData(elementName, tag)
    {
    }
    TBasicTestDataObject(const TBasicTestDataObject&) = default;
    ~TBasicTestDataObject() override;

    // The property code, 1 to 48.
    virtual int32_t GetTestDataType() const = 0;
    // A copy carrying the same id, for a document copy.
    virtual std::shared_ptr<TBasicTestDataObject> Clone() const = 0;
    virtual int GetValueCount() const = 0;
    // Rebuilds the values from the organized tests.
    virtual void RebuildTestData() = 0;
    // Whether the values draw on the organized test; false by default.
    virtual bool UsesTest(const TBasicDocumentTest* test) const;
    // Drops the values of the site; nothing by default.
    virtual void RemoveTestDataOf(TSite* site);
};

using TTestDataFactory = std::function<std::shared_ptr<TBasicTestDataObject>(int32_t code)>;

// The maker of the objects by property code; an empty factory makes none.
void SetTestDataFactory(TTestDataFactory factory);

// What the test-data items read from the organized rows changes through
// the calls below, so that a rebuild can pass over every sample whose rows
// did not change since the item's last rebuild. A row notes a change of what
// an item computes from it (its values, lines, reject state, test) under its
// sample, and a change of its sample under both; a change that cannot be
// pinned to a sample (rows read, removed, reordered or replaced) notes the
// whole document. When in doubt, note the whole document: it only costs a
// full rebuild.
namespace test_data_changes {

struct TRowChange {
    int32_t rowId;
    int32_t fromSample;
    int32_t toSample;
};

// A row's values changed, or its sample from one to the other (the same
// twice for a change of its values only).
void NoteRow(int32_t rowId, int32_t fromSample, int32_t toSample);
// Something no sample pins down changed.
void NoteEverything();
// Counts NoteEverything.
uint64_t EverythingCount();
// The number of row changes noted so far.
uint64_t Position();
// The row changes noted from position on; false when they are no longer
// kept (the reader rebuilds in full).
bool ChangesSince(uint64_t position, std::vector<TRowChange>& changes);

} // namespace test_data_changes

class TTestDataManager {
public:
    explicit TTestDataManager(TDataManager* owner);
    // Every object cloned, in order.
    TTestDataManager(TDataManager* owner, const TTestDataManager& source);
    TTestDataManager(const TTestDataManager&) = delete;
    TTestDataManager& operator=(const TTestDataManager&) = delete;
    ~TTestDataManager();

    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    void Clear();
    // False when the list entry or its "root" is missing (the objects
    // stay). A listed entry that gives no object is passed over and named
    // in the load warnings.
    bool ReadXml();
    // What the last read passed over, one line each; the program shows them
    // with the organized tests' after an open.
    const QStringList& GetLoadWarnings() const { return loadWarnings_; }
    // Each object's entry, then the list file; false at the first failure.
    bool WriteXml();

    void Add(const std::shared_ptr<TBasicTestDataObject>& object);
    // For each code from 1 to 48: the registry's first object of the code
    // (or a new one), rebuilt, and kept when it holds a value.
    void Refresh();
    // As Refresh, but only the objects whose values draw on the test are
    // rebuilt; the others keep their values.
    void RebuildForTest(const TBasicDocumentTest* test);
    // Every object drops the values of the site (they stay, even empty).
    void RemoveDataOfSite(TSite* site);
    // Empty for 0 and every code outside 1 to 48.
    std::shared_ptr<TBasicTestDataObject> CreateByType(int32_t code) const;
    std::shared_ptr<TBasicTestDataObject> FindByType(int32_t code) const;
    TBasicTestDataObject* FindTestData(int32_t id) const;
    // The object of one stored entry, or empty (missing, unreadable, another
    // top element, no "type", no class for the type, or not readable).
    std::shared_ptr<TBasicTestDataObject> CreateFromEntry(const QString& fileName, const QString& rootName);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // index in 0 to count - 1.
    TBasicTestDataObject* GetItem(int index) const { return items_[static_cast<size_t>(index)].get(); }

private:
    void Rebuild(const TBasicDocumentTest* onlyFor);

    TDataManager* owner_;
    std::vector<std::shared_ptr<TBasicTestDataObject>> items_;
    QStringList loadWarnings_;
};
