#include "organize/Testdataobject.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Simpletest.h"
#include "organize/Testcodes.h"

#include <algorithm>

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
    const int32_t column = FindSourceColumn(code, key, *test);
    if (column == kNoValue)
        return false;
    list.push_back({test.get(), column});
    return true;
}

int32_t TTestDataObject::FindSourceColumn(const QString& code, const QString& key, organize::TBasicTest& test)
{
    const size_t slot = lookupCursor_++;
    auto* table = dynamic_cast<organize::TSimpleTest*>(&test);
    const organize::TBasicData* first = table && !table->Rows().empty() ? table->Rows().front().get() : nullptr;
    if (slot < lookups_.size() && first && test.GetColumnCount() > 0) {
        const TSourceLookup& seen = lookups_[slot];
        if (seen.column != kNoValue && seen.test == &test && seen.testId == test.GetId() && seen.first == first &&
            seen.firstId == first->GetId() && seen.firstGeneration == first->GetValuesGeneration() &&
            seen.code == code && seen.key == key && test.GetData(0) == first) {
            // GetData put the first row on its first line, as the look-up
            // by key does.
            return seen.column;
        }
    }
    const int32_t column = test.FindValueIndex(key, 0);
    if (slot >= lookups_.size())
        lookups_.resize(slot + 1);
    TSourceLookup& seen = lookups_[slot];
    seen.code = code;
    seen.key = key;
    seen.test = &test;
    seen.testId = test.GetId();
    seen.first = first;
    seen.firstId = first ? first->GetId() : kNoValue;
    seen.firstGeneration = first ? first->GetValuesGeneration() : 0;
    seen.column = column;
    return column;
}

void TTestDataObject::ResetSources()
{
    lookupCursor_ = 0;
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
        TSampleIndex& index = sampleIndex_[s];
        index.rows.Reserve(table->Rows().size());
        for (const auto& row : table->Rows()) {
            if (row->GetSampleId() != kNoValue)
                index.Add(row->GetSampleId(), row.get());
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
            if (organize::TBasicData* row = sampleIndex_[s].rows.Find(sampleId))
                return row;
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
        last_ = TLastRebuild();
        return;
    }
    // A site's layer change rebuilds every item while a document is built
    // site by site: only the samples whose rows changed need a look.
    if (!RebuildChanged())
        RebuildAll();
    indexed_ = false;
}

bool TTestDataObject::EntryStays(const TTestData& entry, int32_t sampleId) const
{
    // An entry of a row kept unread is left as it is by every rebuild.
    return entry.GetSampleId() == sampleId &&
           (entry.HoldsUnreadRow() || entry.GetDataRow() == FindDataOfSample(sampleId));
}

void TTestDataObject::RebuildAll()
{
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
    std::vector<uint32_t> slots;
    slots.reserve(entries_.size());
    // A sample twice gets a new entry at every rebuild.
    bool settled = !samples || samples->HasDistinctIds();
    for (int i = 0; i < count; ++i) {
        const int32_t sampleId = samples->GetSample(i)->GetId();
        if (auto it = oldBySample.find(sampleId); it != oldBySample.end() && !taken[it->second]) {
            taken[it->second] = true;
            entries_[it->second]->Refresh();
            rebuilt.push_back(entries_[it->second]);
            slots.push_back(static_cast<uint32_t>(i));
            continue;
        }
        if (organize::TBasicData* row = FindDataOfSample(sampleId)) {
            auto entry = std::make_shared<TTestData>(this);
            // An entry that no source can compute would stay unmatched, and a
            // new one would join it at every rebuild.
            if (entry->Recompute(row)) {
                rebuilt.push_back(entry);
                slots.push_back(static_cast<uint32_t>(i));
            } else {
                settled = false;
            }
        }
    }
    // Entries that lost their row stay, for the objects that refer to them,
    // and so do those of a row kept unread, as stored.
    std::unordered_set<int32_t> kept;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!taken[i] && (!entries_[i]->HasDataId() || entries_[i]->HoldsUnreadRow())) {
            rebuilt.push_back(entries_[i]);
            // One of a listed sample would be taken up by the next rebuild.
            if (samples && samples->PositionOf(entries_[i]->GetSampleId()) >= 0)
                settled = false;
            kept.insert(entries_[i]->GetSampleId());
        }
    }
    entries_.swap(rebuilt);
    last_.slots.swap(slots);
    last_.keptSamples.swap(kept);
    NoteRebuilt(settled);
    // Whether every entry stays is asked by the next rebuild that builds on
    // this one: a rebuild of everything (a load, a take-in) is mostly the
    // last for a while.
    last_.entriesChecked = false;
}

bool TTestDataObject::RebuildChanged()
{
    if (!last_.settled)
        return false;
    TSampleIdManager* samples = GetCurrentSampleIdManager();
    TIdManager* ids = GetCurrentIdManager();
    if (!samples || samples != last_.samples || samples->GetListStamp() != last_.listStamp ||
        samples->GetSampleCount() < last_.sampleCount)
        return false;
    if (!ids || ids != last_.ids || ids->GetMaxId() < last_.maxId)
        return false;
    if (test_data_changes::EverythingCount() != last_.everything)
        return false;
    if (sources_.size() != last_.sources.size() || sampleIndex_.size() != sources_.size())
        return false;
    for (size_t s = 0; s < sources_.size(); ++s) {
        const TSourceSeen& seen = last_.sources[s];
        organize::TBasicTest* test = sources_[s].test;
        auto* table = dynamic_cast<organize::TSimpleTest*>(test);
        if (test != seen.test || !test || test->GetId() != seen.testId || sources_[s].column != seen.column ||
            (table != nullptr) != seen.table || (table && table->Rows().size() < seen.indexedRows))
            return false;
    }
    std::vector<test_data_changes::TRowChange> changes;
    if (!test_data_changes::ChangesSince(last_.changes, changes))
        return false;
    const int count = samples->GetSampleCount();
    std::vector<int> positions;
    for (const test_data_changes::TRowChange& change : changes) {
        // A row that was there at the last rebuild and went to another
        // sample may now come first for a sample, ahead of the row found.
        if (change.fromSample != change.toSample && (change.rowId == kNoValue || change.rowId <= last_.maxId))
            return false;
        for (const int32_t sampleId : {change.fromSample, change.toSample}) {
            if (sampleId == kNoValue)
                continue;
            const int position = samples->PositionOf(sampleId);
            if (position >= 0 && position < last_.sampleCount)
                positions.push_back(position);
        }
    }
    // What a rebuild of everything left: the samples and rows an entry was
    // made from did not change since (else they were noted), so whether it
    // stays is what it was then.
    if (!last_.entriesChecked) {
        indexed_ = true;
        for (size_t k = 0; k < last_.slots.size(); ++k) {
            if (!EntryStays(*entries_[k], samples->GetSample(static_cast<int>(last_.slots[k]))->GetId())) {
                indexed_ = false;
                last_.settled = false;
                return false;
            }
        }
        indexed_ = false;
        last_.entriesChecked = true;
    }
    // The samples added since: each a sample of its own that no kept entry
    // names.
    for (int i = last_.sampleCount; i < count; ++i) {
        const int32_t sampleId = samples->GetSample(i)->GetId();
        if (sampleId == kNoValue || samples->PositionOf(sampleId) != i || last_.keptSamples.count(sampleId))
            return false;
        positions.push_back(i);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    // The rows added since (a table only grows between rebuilds that can be
    // built on) join the index; an earlier row of the sample stays first.
    for (size_t s = 0; s < sources_.size(); ++s) {
        auto* table = dynamic_cast<organize::TSimpleTest*>(sources_[s].test);
        if (!table)
            continue;
        const auto& rows = table->Rows();
        TSampleIndex& index = sampleIndex_[s];
        for (size_t r = last_.sources[s].indexedRows; r < rows.size(); ++r) {
            if (rows[r]->GetSampleId() != kNoValue)
                index.Add(rows[r]->GetSampleId(), rows[r].get());
        }
    }
    indexed_ = true;
    bool settled = true;
    // In sample order, as the full rebuild would meet them: new entries take
    // their ids in the same order.
    for (const int position : positions) {
        const int32_t sampleId = samples->GetSample(position)->GetId();
        auto slot = std::lower_bound(last_.slots.begin(), last_.slots.end(), static_cast<uint32_t>(position));
        const auto k = static_cast<size_t>(slot - last_.slots.begin());
        if (slot != last_.slots.end() && *slot == static_cast<uint32_t>(position)) {
            entries_[k]->Refresh();
            if (settled)
                settled = EntryStays(*entries_[k], sampleId);
            continue;
        }
        organize::TBasicData* row = FindDataOfSample(sampleId);
        if (!row)
            continue;
        auto entry = std::make_shared<TTestData>(this);
        if (!entry->Recompute(row)) {
            settled = false;
            continue;
        }
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(k), entry);
        last_.slots.insert(slot, static_cast<uint32_t>(position));
        if (settled)
            settled = EntryStays(*entry, sampleId);
    }
    NoteRebuilt(settled);
    last_.entriesChecked = true;
    return true;
}

void TTestDataObject::NoteRebuilt(bool settled)
{
    last_.settled = settled;
    last_.samples = GetCurrentSampleIdManager();
    last_.listStamp = last_.samples ? last_.samples->GetListStamp() : 0;
    last_.sampleCount = last_.samples ? last_.samples->GetSampleCount() : 0;
    last_.ids = GetCurrentIdManager();
    last_.maxId = last_.ids ? last_.ids->GetMaxId() : 0;
    last_.changes = test_data_changes::Position();
    last_.everything = test_data_changes::EverythingCount();
    last_.sources.clear();
    for (const TTestDataSource& source : sources_) {
        TSourceSeen seen;
        seen.test = source.test;
        seen.testId = source.test ? source.test->GetId() : kNoValue;
        seen.column = source.column;
        auto* table = dynamic_cast<organize::TSimpleTest*>(source.test);
        seen.table = table != nullptr;
        seen.indexedRows = table ? table->Rows().size() : 0;
        last_.sources.push_back(seen);
    }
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
    last_.settled = false;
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
    last_.settled = false;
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
