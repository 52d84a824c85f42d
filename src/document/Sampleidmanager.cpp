/*
 * Keeps the list of samples, answers look-ups by id and by site and name, and keeps each sample's
 * layer in step with its site. ReadXml and AddSample feed Append, which extends whichever index is
 * current; clearing, reading and deleting call ListChanged first, which makes both indexes stale
 * and gives the list a new stamp. The look-ups make a stale index again when they need it, so even
 * const calls write to the registry. OnSiteChanged tries UpdateChangedLayers, which compares the
 * counters noted by the last pass, and falls back on UpdateLayers for the whole list.
 */
#include "document/Sampleidmanager.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Listrelease.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "platform/Textutil.h"
#include "values/Numeric.h"

#include <QHashFunctions>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

TSampleIdManager::TSampleIdManager(TDataManager* owner) : owner_(owner) {}

TSampleIdManager::TSampleIdManager(TDataManager* owner, const TSampleIdManager& source) : owner_(owner)
{
    samples_.reserve(source.samples_.size());
    // The copies need no indexing here: both indexes start stale and no layer pass is noted, so
    // the first look-up and the first site change work from the whole list.
    for (const auto& sample : source.samples_)
        samples_.push_back(std::make_shared<TSampleId>(*sample));
}

TSampleIdManager::~TSampleIdManager()
{
    ListChanged();
    ReleaseAll(samples_);
}

void TSampleIdManager::Clear()
{
    // Comes before the release, so that a look-up made while the samples go does not rely on
    // positions in the old list.
    ListChanged();
    ReleaseAll(samples_);
}

bool TSampleIdManager::ReadXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml;
    quarn::TXmlNode* root =
        owner_->ReadXmlEntry(QString(), QStringLiteral("sample_id.xml"), xml, QStringLiteral("root"));
    if (!root)
        return false;
    ListChanged();
    ReleaseAll(samples_);
    TProjectSiteManager* sites = owner_->GetProjectSiteManager();
    for (int i = 0; i < root->GetCount(); ++i) {
        quarn::TXmlNode* child = root->GetChild(i);
        if (child->kind != quarn::XmlKindElement || child->name != QStringLiteral("sample_id"))
            continue;
        // Samples and sites share one run of ids: a sample stored with a
        // site's id takes it from the site, whose relations then fail with
        // nothing left to show why. The site registry tells it then.
        if (const quarn::TXmlNode* stored = child->FindChild(QStringLiteral("id")); stored && sites) {
            const int32_t id = TIdManager::StoredIdFromText(stored->text);
            // Only noted: the sample is still loaded below, and its id stays as stored.
            if (const TSite* site = id > 0 ? sites->FindSite(id) : nullptr) {
                const quarn::TXmlNode* name = child->FindChild(QStringLiteral("sample_name"));
                sites->NoteIdContradiction(QStringLiteral("試料「%1」の番号 %2 が地点「%3」の番号と同じです")
                                               .arg(name ? name->text : QString())
                                               .arg(id)
                                               .arg(site->GetName()));
            }
        }
        auto sample = std::make_shared<TSampleId>(QString());
        if (!sample->LoadElement(child)) {
            const quarn::TXmlNode* name = child->FindChild(QStringLiteral("sample_name"));
            return quarn::AddErrorMessage(
                QStringLiteral("プロジェクトファイルの sample_id.xml の試料「%1」を読み込めません")
                    .arg(name ? name->text : QString()));
        }
        // ListChanged left both indexes stale, so this only adds to the list, unless a look-up
        // during the load has made an index again; that one is then extended.
        Append(std::move(sample));
    }
    return true;
}

bool TSampleIdManager::WriteXml()
{
    if (!owner_)
        return false;
    quarn::TXmlData xml(true);
    quarn::TXmlNode* root = xml.GetRoot()->AddChild(QStringLiteral("root"));
    for (const auto& sample : samples_) {
        if (!sample->Save(root))
            return false;
    }
    return owner_->WriteXmlEntry(QString(), QStringLiteral("sample_id.xml"), xml);
}

TSampleId* TSampleIdManager::AddSample(int32_t siteId, const QString& name)
{
    if (!name.isEmpty()) {
        if (TSampleId* sample = FindSampleBySiteAndName(siteId, name))
            return sample;
    }
    try {
        // Brings the index up to the current counters before the new sample raises them. The
        // look-up above has done so for a named sample, but an unnamed one skips it. Without this,
        // taking over the counters below could hide an earlier change of some other sample.
        UpdateNameIndex();
        auto sample = std::make_shared<TSampleId>(QString());
        sample->SetSiteId(siteId);
        sample->SetSampleName(name);
        Append(sample);
        // The one name and site changed since are the new sample's, indexed
        // by Append.
        if (!nameIndexStale_) {
            // Without this the next look-up would find the counters changed and index the whole
            // list again, so that adding 1000 samples would cost about 1000 builds instead of one.
            nameIndexGeneration_ = TSampleId::NameGeneration();
            siteIndexGeneration_ = TSampleId::SiteGeneration();
        }
        return sample.get();
    } catch (...) {
        // No id left, or no memory: the caller goes on without a sample.
        return nullptr;
    }
}

void TSampleIdManager::Append(std::shared_ptr<TSampleId> sample)
{
    // Read before the move, which leaves the pointer empty.
    const int32_t id = sample->GetId();
    samples_.push_back(std::move(sample));
    if (!nameIndexStale_) {
        try {
            IndexName(samples_.size() - 1);
        } catch (...) {
            // Made again at the next look-up rather than left half in step.
            nameIndexStale_ = true;
            throw;
        }
    }
    if (!indexStale_) {
        // A new id comes with 0, which no stored position can be: the third sample of the list is
        // stored as 3 and read back as position 2.
        uint32_t& position = index_.ValueOf(id);
        if (position == 0) // the first sample of the id stays
            position = static_cast<uint32_t>(samples_.size());
        else
            duplicateIds_ = true;
        // A sample without an id counts as a duplicate, so HasDistinctIds promises both that ids
        // differ and that each sample has one.
        if (quarn::IsNoValue(id))
            duplicateIds_ = true;
    }
}

bool TSampleIdManager::IndexCurrent() const
{
    // An id moved on any object makes the index out of date, even if the list itself is unchanged.
    return !indexStale_ && indexIdMoves_ == IdMoveCount();
}

void TSampleIdManager::RebuildIndex() const
{
    indexIdMoves_ = IdMoveCount();
    index_.Clear();
    index_.Reserve(samples_.size());
    duplicateIds_ = false;
    // Goes from the front so that the first sample of an id claims the slot. Ids 5, 7, 5 give 5
    // the value 1 and 7 the value 2, and the third sample only sets duplicateIds_.
    for (size_t i = 0; i < samples_.size(); ++i) {
        const int32_t id = samples_[i]->GetId();
        uint32_t& position = index_.ValueOf(id);
        if (position == 0)
            position = static_cast<uint32_t>(i + 1);
        else
            duplicateIds_ = true;
        if (quarn::IsNoValue(id))
            duplicateIds_ = true;
    }
    indexStale_ = false;
}

namespace {

qint64 nameIndexBuilds = 0;

} // namespace

qint64 TSampleIdManager::NameIndexBuilds()
{
    return nameIndexBuilds;
}

uint64_t TSampleIdManager::NameKey(int32_t siteId, const QString& name)
{
    // The seed is fixed because indexing and look-up must reach the same key for the same site and
    // name.
    return static_cast<uint64_t>(qHashMulti(0, siteId, name));
}

// Positions must come in rising order, or a chain would not follow the list. If samples 0 and 2
// share a key, sample 0 starts a chain with first and last 1; sample 2 then writes 3 into
// nextSameName_[0] and becomes last. A walk reads 1, 3 and ends at 0.
void TSampleIdManager::IndexName(size_t position) const
{
    const TSampleId& sample = *samples_[position];
    const auto here = static_cast<uint32_t>(position + 1);
    if (nextSameName_.size() < samples_.size())
        nextSameName_.resize(samples_.size(), 0);
    nextSameName_[position] = 0;
    uint32_t& chain = byName_.ValueOf(NameKey(sample.GetSiteId(), sample.GetSampleName()));
    if (chain == 0) {
        nameChains_.push_back(TNameChain{here, here});
        chain = static_cast<uint32_t>(nameChains_.size());
        return;
    }
    TNameChain& links = nameChains_[chain - 1];
    nextSameName_[links.last - 1] = here;
    links.last = here;
}

void TSampleIdManager::UpdateNameIndex() const
{
    // Both counters are shared by all registries, so a renamed sample in another document also
    // causes a new build here. That costs time but never gives a wrong answer.
    if (!nameIndexStale_ && nameIndexGeneration_ == TSampleId::NameGeneration() &&
        siteIndexGeneration_ == TSampleId::SiteGeneration())
        return;
    ++nameIndexBuilds;
    // Stale until whole: a failure on the way leaves it to be made again.
    nameIndexStale_ = true;
    byName_.Clear();
    byName_.Reserve(samples_.size());
    nameChains_.clear();
    nextSameName_.assign(samples_.size(), 0);
    for (size_t i = 0; i < samples_.size(); ++i)
        IndexName(i);
    nameIndexStale_ = false;
    nameIndexGeneration_ = TSampleId::NameGeneration();
    siteIndexGeneration_ = TSampleId::SiteGeneration();
}

TSampleId* TSampleIdManager::FindSampleBySiteAndName(int32_t siteId, const QString& name) const
{
    UpdateNameIndex();
    const uint32_t chain = byName_.Find(NameKey(siteId, name));
    if (chain == 0)
        return nullptr;
    for (uint32_t position = nameChains_[chain - 1].first; position != 0; position = nextSameName_[position - 1]) {
        const auto& sample = samples_[position - 1];
        // The key alone proves nothing, since other pairs may share it. As chains follow the list,
        // the first match is the earliest such sample.
        if (sample->GetSiteId() == siteId && sample->GetSampleName() == name)
            return sample.get();
    }
    return nullptr;
}

void TSampleIdManager::FindSamplesBySiteAndName(int32_t siteId, const QString& name,
                                                std::vector<TSampleId*>& found) const
{
    found.clear();
    UpdateNameIndex();
    const uint32_t chain = byName_.Find(NameKey(siteId, name));
    if (chain == 0)
        return;
    for (uint32_t position = nameChains_[chain - 1].first; position != 0; position = nextSameName_[position - 1]) {
        const auto& sample = samples_[position - 1];
        if (sample->GetSiteId() == siteId && sample->GetSampleName() == name)
            found.push_back(sample.get());
    }
}

uint64_t TSampleIdManager::NewListStamp()
{
    // Shared by all registries, so no two lists get the same stamp. The first one is 1, so the 0
    // of a layer pass not yet made matches no list.
    static uint64_t stamps = 0;
    return ++stamps;
}

bool TSampleIdManager::HasDistinctIds() const
{
    if (!IndexCurrent())
        RebuildIndex();
    return !duplicateIds_;
}

int TSampleIdManager::PositionOf(int32_t id) const
{
    // Also brings the index up to date, which the search below relies on.
    const TSampleId* sample = FindSample(id);
    if (!sample)
        return -1;
    const uint32_t position = index_.Find(id);
    // FindSample may have found the sample by walking the list, in which case the index can still
    // name another one or none. The pointer is compared for that reason, and the walk below
    // settles the rest.
    if (position > 0 && position <= samples_.size() && samples_[position - 1].get() == sample)
        return static_cast<int>(position - 1);
    for (size_t i = 0; i < samples_.size(); ++i) {
        if (samples_[i].get() == sample)
            return static_cast<int>(i);
    }
    return -1;
}

TSampleId* TSampleIdManager::FindSample(int32_t id) const
{
    if (quarn::IsNoValue(id))
        return nullptr;
    if (!IndexCurrent())
        RebuildIndex();
    const uint32_t position = index_.Find(id);
    // The id is compared again because some id changes are not counted by IdMoveCount. An id not
    // in the list therefore costs a walk through all samples before null is returned.
    if (position > 0 && position <= samples_.size() && samples_[position - 1]->GetId() == id)
        return samples_[position - 1].get();
    for (const auto& sample : samples_) {
        if (sample->GetId() == id) {
            // An id changed since the index was made.
            indexStale_ = true;
            return sample.get();
        }
    }
    return nullptr;
}

bool TSampleIdManager::CollectSamplesOfSite(int32_t siteId, std::vector<int32_t>& ids) const
{
    ids.clear();
    for (const auto& sample : samples_) {
        if (sample->GetSiteId() == siteId)
            ids.push_back(sample->GetId());
    }
    return true;
}

namespace {

// The first site of each id, as FindSite gives it, looked up once; from
// the site at position from on.
size_t MapSites(TProjectSiteManager* sites, std::unordered_map<int32_t, TSite*>& siteById, size_t from = 0)
{
    if (!sites)
        return 0;
    const auto count = static_cast<size_t>(sites->GetSiteCount());
    siteById.reserve(count);
    // An id already in the map keeps its site, so the earliest one wins. The returned count serves
    // as from in the next call, which then looks only at sites added since.
    for (size_t i = from; i < count; ++i)
        siteById.try_emplace(sites->GetSite(static_cast<int>(i))->GetId(), sites->GetSite(static_cast<int>(i)));
    return count;
}

void DeriveLayer(TSampleId& sample, const std::unordered_map<int32_t, TSite*>& siteById)
{
    auto found = siteById.find(sample.GetSiteId());
    TSite* site = found != siteById.end() ? found->second : nullptr;
    // Also clears the stale mark, so that the sample's next change is logged again.
    sample.SetDerivedLayerId(site ? site->GetLayerIdForRange(sample.GetStDepth(), sample.GetEdDepth())
                                  : quarn::NoValueInt);
}

} // namespace

void TSampleIdManager::UpdateLayers()
{
    std::unordered_map<int32_t, TSite*>& siteById = layersUpdated_.siteById;
    // Emptied rather than extended, since sites may have been deleted or reordered and the old
    // pointers may be dead.
    siteById.clear();
    layersUpdated_.sitesMapped = MapSites(owner_ ? owner_->GetProjectSiteManager() : nullptr, siteById);
    for (const auto& sample : samples_)
        DeriveLayer(*sample, siteById);
    layersUpdated_.bySite.clear();
    std::unordered_set<int32_t> ids;
    ids.reserve(samples_.size());
    bool distinct = true;
    for (const auto& sample : samples_) {
        IndexSite(sample.get());
        // Insertion fails for an id seen before. One repeated id is enough to make the next site
        // change run over the whole list again.
        if (!ids.insert(sample->GetId()).second)
            distinct = false;
    }
    NoteLayersUpdated();
    // A sample found by its id must be the one that changed.
    layersUpdated_.done = distinct;
}

void TSampleIdManager::IndexSite(TSampleId* sample)
{
    // From now on a change of this sample's site raises SiteMoves, which tells that the lists in
    // bySite may be wrong.
    sample->SetSiteIndexed(true);
    layersUpdated_.bySite[sample->GetSiteId()].push_back(sample);
}

void TSampleIdManager::NoteLayersUpdated()
{
    layersUpdated_.done = true;
    layersUpdated_.sites = owner_ ? owner_->GetProjectSiteManager() : nullptr;
    layersUpdated_.siteChanges = SiteLayerChangeCount();
    layersUpdated_.changesOfAll = SiteLayerChangesOfAll();
    layersUpdated_.listStamp = listStamp_;
    // Samples past this count are the ones appended since. They need this, as a new sample is
    // stale from the start and so may never appear in the stale log.
    layersUpdated_.count = samples_.size();
    layersUpdated_.stale = TSampleId::StaleCount();
    layersUpdated_.siteMoves = TSampleId::SiteMoves();
}

bool TSampleIdManager::UpdateChangedLayers()
{
    TLayersUpdated& last = layersUpdated_;
    TProjectSiteManager* sites = owner_ ? owner_->GetProjectSiteManager() : nullptr;
    // Each of these means that the remembered pointers or groups may no longer hold: no usable
    // pass, another site registry, a change to all sites, a list changed other than by appending,
    // a sample moved between sites, or fewer sites than were mapped.
    if (!last.done || last.sites != sites || last.changesOfAll != SiteLayerChangesOfAll() ||
        last.listStamp != listStamp_ || last.count > samples_.size() || last.siteMoves != TSampleId::SiteMoves() ||
        (sites && static_cast<size_t>(sites->GetSiteCount()) < last.sitesMapped))
        return false;
    std::vector<int32_t> changedSites;
    std::vector<int32_t> staleIds;
    if (!SitesWithLayersChangedSince(last.siteChanges, changedSites) ||
        !TSampleId::StaleSince(last.stale, staleIds))
        return false;
    // The samples added since: each of an id of its own.
    for (size_t i = last.count; i < samples_.size(); ++i) {
        // PositionOf gives the first sample of an id, so a new sample that repeats an earlier id
        // gets a smaller position and fails here. The check must stay ahead of IndexSite, so that
        // a refusal leaves the noted state untouched.
        if (PositionOf(samples_[i]->GetId()) != static_cast<int>(i))
            return false;
    }
    // Worked out in list order, as UpdateLayers would change them.
    std::vector<size_t> positions;
    for (size_t i = last.count; i < samples_.size(); ++i) {
        IndexSite(samples_[i].get());
        positions.push_back(i);
    }
    for (const int32_t id : staleIds) {
        // The log holds ids from every registry, so an id may be unknown here, or belong to a copy
        // whose own layer is not stale. Both are passed over.
        const int position = PositionOf(id);
        if (position >= 0 && samples_[static_cast<size_t>(position)]->IsLayerStale())
            positions.push_back(static_cast<size_t>(position));
    }
    std::sort(changedSites.begin(), changedSites.end());
    changedSites.erase(std::unique(changedSites.begin(), changedSites.end()), changedSites.end());
    for (const int32_t siteId : changedSites) {
        const auto found = last.bySite.find(siteId);
        // A changed site without samples needs no work.
        if (found == last.bySite.end())
            continue;
        for (TSampleId* sample : found->second) {
            const int position = PositionOf(sample->GetId());
            if (position >= 0)
                positions.push_back(static_cast<size_t>(position));
        }
    }
    std::sort(positions.begin(), positions.end());
    // A sample can be listed as new, as stale and through its site; 4, 1, 4 becomes 1, 4, and each
    // layer is derived once.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (!positions.empty()) {
        // Skipped when nothing is to be derived; sitesMapped then stays as it was, and a later
        // pass maps the sites added meanwhile.
        last.sitesMapped = MapSites(sites, last.siteById, last.sitesMapped);
        for (const size_t position : positions)
            DeriveLayer(*samples_[position], last.siteById);
    }
    NoteLayersUpdated();
    return true;
}

void TSampleIdManager::OnSiteChanged(int, int32_t)
{
    // The arguments are not needed, since the counters tell what changed. One call thus covers all
    // changes since the last pass.
    if (!UpdateChangedLayers())
        UpdateLayers();
}

void TSampleIdManager::DeleteSamplesOfSite(int32_t siteId)
{
    std::vector<std::shared_ptr<TSampleId>> kept;
    kept.reserve(samples_.size());
    for (const auto& sample : samples_) {
        if (sample->GetSiteId() != siteId)
            kept.push_back(sample);
    }
    // With nothing to remove, the stamp and the indexes stay valid.
    if (kept.size() == samples_.size())
        return;
    // The removed samples go after the new list stands: their release
    // reaches whatever refers to them.
    ListChanged();
    samples_.swap(kept);
    // After the swap kept holds the whole old list. The samples that stay are also held by
    // samples_ and so outlive its release.
    ReleaseAll(kept);
}
