#include "organize/Testdataobject.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testcodes.h"

namespace {

constexpr int32_t kNoValue = quarn::NoValueInt;

} // namespace

TTestDataObject::TTestDataObject(test_data::ecTestDataType type, const QString& elementName)
    : TBasicTestDataObject(elementName, QStringLiteral("test_data_object")), type_(QStringLiteral("type"), type)
{
}

TTestDataObject::TTestDataObject(const TTestDataObject& source) : TBasicTestDataObject(source), type_(source.type_)
{
    entries_.reserve(source.entries_.size());
    for (const auto& entry : source.entries_)
        entries_.push_back(std::make_shared<TTestData>(this, *entry));
}

TTestDataObject::~TTestDataObject() = default;

bool TTestDataObject::AddSource(const QString& code, const QString& key, std::vector<TTestDataSource>& list)
{
    if (!sourceCodes_.contains(code))
        sourceCodes_.append(code);
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    std::shared_ptr<organize::TBasicTest> test = registry ? registry->GetTestByCode(code) : nullptr;
    if (!test)
        return false;
    const int32_t column = test->FindValueIndex(key, 0);
    if (column == kNoValue)
        return false;
    list.push_back({test.get(), column});
    return true;
}

void TTestDataObject::ResetSources()
{
    sources_.clear();
    sourceCodes_.clear();
    CollectSources(sources_);
}

bool TTestDataObject::ComputeFromSources(organize::TBasicData& row, quarn::TValiant& value, bool& rejected) const
{
    for (const TTestDataSource& source : sources_) {
        if (source.test && source.test->GetId() == row.GetTestId())
            return source.ComputeValue(row, value, rejected);
    }
    return false;
}

void TTestDataObject::BuildSampleIndex()
{
    sampleIndex_.clear();
    sampleIndex_.resize(sources_.size());
    for (size_t s = 0; s < sources_.size(); ++s) {
        // Only a table of sample rows answers by its first row of the sample;
        // other tests keep their own look-up.
        auto* table = dynamic_cast<organize::TSimpleTest*>(sources_[s].test);
        if (!table)
            continue;
        sampleIndex_[s].table = true;
        auto& index = sampleIndex_[s].rows;
        index.reserve(table->Rows().size());
        for (const auto& row : table->Rows()) {
            if (row->GetSampleId() != kNoValue)
                index.emplace(row->GetSampleId(), row.get());
        }
    }
    indexed_ = true;
}

organize::TBasicData* TTestDataObject::FindDataOfSample(int32_t sampleId) const
{
    for (size_t s = 0; s < sources_.size(); ++s) {
        organize::TBasicTest* test = sources_[s].test;
        if (!test)
            continue;
        if (indexed_ && sampleIndex_[s].table) {
            const auto& index = sampleIndex_[s].rows;
            if (auto it = index.find(sampleId); it != index.end())
                return it->second;
            continue;
        }
        if (organize::TBasicData* row = test->FindDataOfSample(sampleId))
            return row;
    }
    return nullptr;
}

void TTestDataObject::RebuildTestData()
{
    // Collected again every time: a source test made or filled since the
    // last rebuild feeds the item now, not only after a reopen.
    ResetSources();
    // Without a source no sample finds a row, and without entries there is
    // nothing to keep: the walk of every sample would end as it began. Most
    // items of a document have no source test, and a site's layer change
    // rebuilds all of them.
    if (sources_.empty() && entries_.empty()) {
        sampleIndex_.clear();
        indexed_ = false;
        return;
    }
    BuildSampleIndex();
    std::unordered_map<int32_t, size_t> oldBySample;
    oldBySample.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->GetSampleId() != kNoValue)
            oldBySample.emplace(entries_[i]->GetSampleId(), i);
    }
    std::vector<bool> taken(entries_.size(), false);
    std::vector<std::shared_ptr<TTestData>> rebuilt;
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    const int count = samples ? samples->GetSampleCount() : 0;
    rebuilt.reserve(entries_.size());
    for (int i = 0; i < count; ++i) {
        const int32_t sampleId = samples->GetSample(i)->GetId();
        if (auto it = oldBySample.find(sampleId); it != oldBySample.end() && !taken[it->second]) {
            taken[it->second] = true;
            entries_[it->second]->Refresh();
            rebuilt.push_back(entries_[it->second]);
            continue;
        }
        if (organize::TBasicData* row = FindDataOfSample(sampleId)) {
            auto entry = std::make_shared<TTestData>(this);
            // An entry that no source can compute would stay unmatched, and a
            // new one would join it at every rebuild.
            if (entry->Recompute(row))
                rebuilt.push_back(entry);
        }
    }
    // Entries that lost their row stay, for the objects that refer to them.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!taken[i] && !entries_[i]->HasDataId())
            rebuilt.push_back(entries_[i]);
    }
    entries_.swap(rebuilt);
    sampleIndex_.clear();
    indexed_ = false;
}

bool TTestDataObject::UsesTest(const TBasicDocumentTest* test) const
{
    // By the source codes too: a source test that did not exist or had no
    // rows at the last rebuild is no source yet, but its change must still
    // reach the item.
    if (!test)
        return false;
    for (const TTestDataSource& source : sources_) {
        if (source.test && static_cast<const TBasicDocumentTest*>(source.test) == test)
            return true;
    }
    const auto* organized = dynamic_cast<const organize::TBasicTest*>(test);
    if (!organized)
        return false;
    const int32_t folded = organize::FoldedKind(organized->GetKind());
    for (const QString& code : GetSourceTestCodes()) {
        if (organize::FoldedKind(organize::KindFromCode(code)) == folded)
            return true;
    }
    return false;
}

void TTestDataObject::RemoveTestDataOf(TSite* site)
{
    std::vector<std::shared_ptr<TTestData>> kept;
    for (const auto& entry : entries_) {
        if (entry->GetSite() != site || !site)
            kept.push_back(entry);
    }
    entries_.swap(kept);
}

TTestData* TTestDataObject::FindTestData(int32_t id) const
{
    if (id == kNoValue)
        return nullptr;
    // Windows look up every entry of a figure by id: without the positions
    // that is a walk of the item per entry.
    const auto known = idIndex_.find(id);
    if (known != idIndex_.end() && known->second < entries_.size() && entries_[known->second]->GetId() == id)
        return entries_[known->second].get();
    for (const auto& entry : entries_) {
        if (entry->GetId() != id)
            continue;
        // Entries came, went or moved since the positions were taken.
        idIndex_.clear();
        idIndex_.reserve(entries_.size());
        for (size_t i = 0; i < entries_.size(); ++i)
            idIndex_.emplace(entries_[i]->GetId(), i);
        return entry.get();
    }
    return nullptr;
}

int TTestDataObject::CollectValues(int32_t groupId, int32_t layerId, std::vector<int>& indices) const
{
    indices.clear();
    TGroupManager* groups = GetCurrentGroupManager();
    group::TGroup* dataSet = groups ? groups->FindGroup(groupId) : nullptr;
    if (!dataSet)
        return 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TTestData& entry = *entries_[i];
        if (entry.IsRejected())
            continue;
        TSite* site = entry.GetSite();
        TLayer* layer = entry.GetLayer();
        if (site && dataSet->ContainsSite(site->GetId()) && layer && layer->GetId() == layerId)
            indices.push_back(static_cast<int>(i));
    }
    return static_cast<int>(indices.size());
}

bool TTestDataObject::ReadXml(quarn::TXmlNode* element)
{
    if (!element || !type_.Load(element, false))
        return false;
    entries_.clear();
    quarn::TXmlNode* results = element->FindChild(QStringLiteral("results"));
    if (!results)
        return true;
    for (int i = 0; i < results->GetCount(); ++i) {
        quarn::TXmlNode* child = results->GetChild(i);
        if (child->kind != quarn::XmlKindElement)
            continue;
        auto entry = std::make_shared<TTestData>(this);
        if (!entry->LoadElement(child))
            return false;
        entries_.push_back(entry);
    }
    return true;
}

bool TTestDataObject::WriteXml(quarn::TXmlNode* element)
{
    if (!type_.Save(element))
        return false;
    quarn::TXmlNode* results = element->AddChild(QStringLiteral("results"));
    if (!results)
        return false;
    for (const auto& entry : entries_) {
        if (!entry->Save(results))
            return false;
    }
    return true;
}
