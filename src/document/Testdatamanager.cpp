#include "document/Testdatamanager.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listfile.h"
#include "document/Listrelease.h"
#include "document/Testdatatype.h"
#include "values/Numeric.h"

namespace {

const QString kFolder = QStringLiteral("test_data/");
const QString kListName = QStringLiteral("_test_data_list.xml");

TTestDataFactory& factory()
{
    static TTestDataFactory slot;
    return slot;
}

} // namespace

namespace test_data_changes {
namespace {

std::vector<TRowChange> g_changes;
uint64_t g_changesBase = 0;
uint64_t g_everything = 0;
// Changes from here on were noted after the last reader took its place:
// only those may stand for a repeat.
size_t g_repeatsFrom = 0;
// Bounded: a reader that fell behind rebuilds in full.
constexpr size_t kChangesMax = 1u << 16;

} // namespace

void NoteRow(int32_t rowId, int32_t fromSample, int32_t toSample)
{
    // A row without a sample before and after feeds no item by its sample.
    if (fromSample == quarn::NoValueInt && toSample == quarn::NoValueInt)
        return;
    // A row is often changed value by value: once is enough, unless a
    // reader took its place since.
    if (g_changes.size() > g_repeatsFrom) {
        const TRowChange& last = g_changes.back();
        if (last.rowId == rowId && last.fromSample == fromSample && last.toSample == toSample)
            return;
    }
    // The older half goes: a reader that rebuilt a moment ago (every item
    // does at each site change) is still served, where dropping every
    // change sent every item to a full rebuild once the log filled.
    if (g_changes.size() >= kChangesMax) {
        const size_t dropped = g_changes.size() / 2;
        g_changes.erase(g_changes.begin(), g_changes.begin() + static_cast<std::ptrdiff_t>(dropped));
        g_changesBase += dropped;
        g_repeatsFrom = g_repeatsFrom > dropped ? g_repeatsFrom - dropped : 0;
    }
    g_changes.push_back({rowId, fromSample, toSample});
}

void NoteEverything()
{
    ++g_everything;
}

uint64_t EverythingCount()
{
    return g_everything;
}

uint64_t Position()
{
    g_repeatsFrom = g_changes.size();
    return g_changesBase + g_changes.size();
}

bool ChangesSince(uint64_t position, std::vector<TRowChange>& changes)
{
    changes.clear();
    if (position < g_changesBase || position > Position())
        return false;
    changes.assign(g_changes.begin() + static_cast<std::ptrdiff_t>(position - g_changesBase), g_changes.end());
    return true;
}

} // namespace test_data_changes

TBasicTestDataObject::~TBasicTestDataObject() = default;

bool TBasicTestDataObject::UsesTest(const TBasicDocumentTest*) const
{
    return false;
}

void TBasicTestDataObject::RemoveTestDataOf(TSite*) {}

void SetTestDataFactory(TTestDataFactory maker)
{
    factory() = std::move(maker);
}

TTestDataManager::TTestDataManager(TDataManager* owner) : owner_(owner) {}

TTestDataManager::TTestDataManager(TDataManager* owner, const TTestDataManager& source) : owner_(owner)
{
    items_.reserve(source.items_.size());
    for (const auto& item : source.items_) {
        if (std::shared_ptr<TBasicTestDataObject> copy = item->Clone())
            items_.push_back(std::move(copy));
    }
}

TTestDataManager::~TTestDataManager()
{
    ReleaseAll(items_);
}

void TTestDataManager::Clear()
{
    ReleaseAll(items_);
}

bool TTestDataManager::ReadXml()
{
    std::vector<TListFileItem> listed;
    std::vector<int> passedOver;
    if (!ReadListFile(owner_, kFolder, kListName, QStringLiteral("test_datas"), QStringLiteral("test_data"), listed,
                      &passedOver))
        return false;
    ReleaseAll(items_);
    loadWarnings_.clear();
    // The rebuild after loading makes a passed-over object again from the
    // organized tests, but with new ids for its values: whatever referred
    // to the old ones has lost them, and the user is told.
    for (int position : passedOver)
        loadWarnings_.append(
            QStringLiteral("%1%2 の %3 番目の試験データは filename または root_name がないため読み飛ばしました")
                .arg(kFolder, kListName, QString::number(position)));
    for (const TListFileItem& item : listed) {
        if (std::shared_ptr<TBasicTestDataObject> object = CreateFromEntry(item.fileName, item.rootName))
            items_.push_back(std::move(object));
        else
            loadWarnings_.append(
                QStringLiteral("%1%2 を読み込めないため試験データを読み飛ばしました").arg(kFolder, item.fileName));
    }
    return true;
}

std::shared_ptr<TBasicTestDataObject> TTestDataManager::CreateFromEntry(const QString& fileName,
                                                                        const QString& rootName)
{
    if (!owner_)
        return nullptr;
    quarn::TXmlData xml;
    quarn::TXmlNode* element = owner_->ReadXmlEntry(kFolder, fileName, xml, rootName);
    if (!element)
        return nullptr;
    quarn::TXmlNode* type = element->FindChild(QStringLiteral("type"));
    if (!type)
        return nullptr;
    try {
        std::shared_ptr<TBasicTestDataObject> object = CreateByType(test_data::TestDataTypeFromText(type->text));
        if (!object || !object->LoadElement(element))
            return nullptr;
        return object;
    } catch (...) {
        // A stored entry is outside input: whatever goes wrong in making its
        // object, the entry gives none and reading goes on.
        return nullptr;
    }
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
    return WriteListFile(owner_, kFolder, kListName, QStringLiteral("test_datas"), QStringLiteral("test_data"), listed);
}

void TTestDataManager::Add(const std::shared_ptr<TBasicTestDataObject>& object)
{
    if (object)
        items_.push_back(object);
}

void TTestDataManager::Refresh()
{
    Rebuild(nullptr);
}

void TTestDataManager::RebuildForTest(const TBasicDocumentTest* test)
{
    if (test)
        Rebuild(test);
}

void TTestDataManager::Rebuild(const TBasicDocumentTest* onlyFor)
{
    std::vector<std::shared_ptr<TBasicTestDataObject>> refreshed;
    for (int32_t code = 1; code <= test_data::TestDataTypeCount; ++code) {
        std::shared_ptr<TBasicTestDataObject> object = FindByType(code);
        if (!object)
            object = CreateByType(code);
        if (!object)
            continue;
        if (!onlyFor || object->UsesTest(onlyFor))
            object->RebuildTestData();
        if (object->GetValueCount() > 0)
            refreshed.push_back(std::move(object));
    }
    // Objects left out (further ones of a code, ones without values) go
    // after the new list stands: their release reaches whatever refers to
    // them.
    items_.swap(refreshed);
    ReleaseAll(refreshed);
}

void TTestDataManager::RemoveDataOfSite(TSite* site)
{
    // A copy is walked: dropping values may reach code that looks here.
    const std::vector<std::shared_ptr<TBasicTestDataObject>> items = items_;
    for (const auto& item : items)
        item->RemoveTestDataOf(site);
}

std::shared_ptr<TBasicTestDataObject> TTestDataManager::CreateByType(int32_t code) const
{
    if (code < 1 || code > test_data::TestDataTypeCount || !factory())
        return nullptr;
    return factory()(code);
}

std::shared_ptr<TBasicTestDataObject> TTestDataManager::FindByType(int32_t code) const
{
    for (const auto& item : items_) {
        if (item->GetTestDataType() == code)
            return item;
    }
    return nullptr;
}

TBasicTestDataObject* TTestDataManager::FindTestData(int32_t id) const
{
    for (const auto& item : items_) {
        if (item->GetId() == id)
            return item.get();
    }
    return nullptr;
}
