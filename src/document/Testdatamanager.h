#pragma once
// The test-data registry of a document: the per-property test-data objects
// (one value per sample for one soil property), at most one per property
// code (1 to 48) after every refresh, in code order. They are stored as one
// entry each in "test_data/" (the object's element name + ".xml") and listed
// in "test_data/_test_data_list.xml" ("root" > "test_datas" > "test_data"
// with "filename" and "root_name").
//
// The objects are known here only through TBasicTestDataObject. No property
// class exists yet, so no object can be made from a stored entry or by the
// refresh; objects added through Add (or TDataManager::AddTestData) are kept,
// copied, written and refreshed.

#include "foundation/Idobject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDataManager;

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
};

class TTestDataManager {
public:
    explicit TTestDataManager(TDataManager* owner);
    // Every object cloned, in order.
    TTestDataManager(TDataManager* owner, const TTestDataManager& source);
    TTestDataManager(const TTestDataManager&) = delete;
    TTestDataManager& operator=(const TTestDataManager&) = delete;

    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    void Clear();
    // False when the list entry or its "root" is missing.
    bool ReadXml();
    // Each object's entry, then the list file.
    bool WriteXml();

    void Add(const std::shared_ptr<TBasicTestDataObject>& object);
    // For each code from 1 to 48: the registry's first object of the code
    // (or a new one), rebuilt, and kept when it holds a value.
    void Refresh();
    std::shared_ptr<TBasicTestDataObject> CreateByType(int32_t code) const;
    std::shared_ptr<TBasicTestDataObject> FindByType(int32_t code) const;

    int GetCount() const { return static_cast<int>(items_.size()); }
    TBasicTestDataObject* GetItem(int index) const { return items_[static_cast<size_t>(index)].get(); }

private:
    TDataManager* owner_;
    std::vector<std::shared_ptr<TBasicTestDataObject>> items_;
};
