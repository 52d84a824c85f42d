#include "document/Testdatamanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listrelease.h"
#include "document/Listfile.h"

namespace {

const QString kFolder = QStringLiteral("test_data/");
const QString kListName = QStringLiteral("_test_data_list.xml");

} // namespace

TBasicTestDataObject::~TBasicTestDataObject() = default;

TTestDataManager::TTestDataManager(TDataManager* owner) : owner_(owner) {}

TTestDataManager::TTestDataManager(TDataManager* owner, const TTestDataManager& source) : owner_(owner)
{
    items_.reserve(source.items_.size());
    for (const auto& item : source.items_)
        items_.push_back(item->Clone());
}

void TTestDataManager::Clear()
{
    ReleaseAll(items_);
}

bool TTestDataManager::ReadXml()
{
    std::vector<TListFileItem> items;
    if (!ReadListFile(owner_, kFolder, kListName, QStringLiteral("test_datas"), QStringLiteral("test_data"), items))
        return false;
    // No listed entry can be made into an object yet; the refresh at the end
    // of the load rebuilds the objects from the organized tests.
    ReleaseAll(items_);
    return true;
}

bool TTestDataManager::WriteXml()
{
    if (!owner_)
        return false;
    std::vector<TListFileItem> listed;
    for (const auto& item : items_) {
        quarn::TXmlData xml(true);
        if (!item->Save(xml.GetRoot()))
            return false;
        const QString fileName = item->GetElementName() + QStringLiteral(".xml");
        if (!owner_->WriteXmlEntry(kFolder, fileName, xml))
            return false;
        listed.push_back({fileName, item->GetElementName()});
    }
    return WriteListFile(owner_, kFolder, kListName, QStringLiteral("test_datas"), QStringLiteral("test_data"),
                         listed);
}

void TTestDataManager::Add(const std::shared_ptr<TBasicTestDataObject>& object)
{
    if (object)
        items_.push_back(object);
}

void TTestDataManager::Refresh()
{
    std::vector<std::shared_ptr<TBasicTestDataObject>> refreshed;
    for (int32_t code = 1; code <= 48; ++code) {
        std::shared_ptr<TBasicTestDataObject> object = FindByType(code);
        if (!object)
            object = CreateByType(code);
        if (!object)
            continue;
        object->RebuildTestData();
        if (object->GetValueCount() > 0)
            refreshed.push_back(std::move(object));
    }
    items_.swap(refreshed);
    ReleaseAll(refreshed);
}

std::shared_ptr<TBasicTestDataObject> TTestDataManager::CreateByType(int32_t) const
{
    return nullptr;
}

std::shared_ptr<TBasicTestDataObject> TTestDataManager::FindByType(int32_t code) const
{
    for (const auto& item : items_) {
        if (item->GetTestDataType() == code)
            return item;
    }
    return nullptr;
}
