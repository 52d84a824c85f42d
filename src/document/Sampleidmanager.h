#pragma once
// The sample registry of a document: its samples (Sampleid.h) in file order
// followed by creation order, stored as the entry "sample_id.xml" ("root"
// with one "sample_id" per sample). Look-ups hand out plain pointers that
// stay valid while the sample is in the registry. The layer of every sample
// follows its site's layer boundaries: it is worked out again whenever a site
// changes and at the end of every open.

#include "foundation/Flatindex.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TDataManager;
class TSampleId;
class TSite;

class TSampleIdManager {
public:
    explicit TSampleIdManager(TDataManager* owner);
    // Every sample copied in order (each keeping its id).
    TSampleIdManager(TDataManager* owner, const TSampleIdManager& source);
    TSampleIdManager(const TSampleIdManager&) = delete;
    TSampleIdManager& operator=(const TSampleIdManager&) = delete;
    ~TSampleIdManager();

    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    void Clear();
    // False when the entry or its "root" is missing (the samples stay), or
    // a sample does not read (the samples before it stay).
    bool ReadXml();
    // False, and nothing stored, when a sample cannot be written.
    bool WriteXml();

    // The sample of the site with the name; a new one (no depths, no layer)
    // when there is none or the name is empty; null when none could be made.
    TSampleId* AddSample(int32_t siteId, const QString& name);
    // Exact comparison of the name.
    TSampleId* FindSampleBySiteAndName(int32_t siteId, const QString& name) const;
    // Every sample of the site with the name, in list order.
    void FindSamplesBySiteAndName(int32_t siteId, const QString& name, std::vector<TSampleId*>& found) const;
    TSampleId* FindSample(int32_t id) const;
    // How often an index of samples by name was made whole, in every
    // registry: a take-in makes it once, not once per sample.
    static qint64 NameIndexBuilds();
    // ids emptied, then the id of every sample of the site in order; true.
    bool CollectSamplesOfSite(int32_t siteId, std::vector<int32_t>& ids) const;
    int GetSampleCount() const { return static_cast<int>(samples_.size()); }
    // The position of the first sample of the id, or -1.
    int PositionOf(int32_t id) const;
    // No two samples share an id, and each has one.
    bool HasDistinctIds() const;
    // Changes with every change of the list other than an append, and
    // differs between registries: while it stays, the samples a reader saw
    // are still the head of the list, in order.
    uint64_t GetListStamp() const { return listStamp_; }
    // index in 0 to count - 1.
    TSampleId* GetSample(int index) const { return samples_[static_cast<size_t>(index)].get(); }

    // Every sample's layer from its site's boundaries for its depth range
    // (undefined when its site is gone); no change notice.
    void UpdateLayers();
    // The document's notice of a changed or deleted site: the layers again,
    // of the samples whose layer could come out otherwise than it stands
    // (those of the sites whose boundaries changed, and those changed or set
    // by hand since the last time); of every sample when that cannot be
    // told.
    void OnSiteChanged(int kind, int32_t siteId);
    // The site's samples go (the others keep their order); whatever refers
    // to them loses them.
    void DeleteSamplesOfSite(int32_t siteId);

private:
    void ListChanged()
    {
        indexStale_ = true;
        nameIndexStale_ = true;
        listStamp_ = NewListStamp();
    }
    static uint64_t NewListStamp();
    // At the end of the list, the index kept in step.
    void Append(std::shared_ptr<TSampleId> sample);
    void RebuildIndex() const;
    // The layers of the samples that may have moved since the last
    // UpdateLayers; false, having done nothing, when that cannot be told.
    bool UpdateChangedLayers();
    void NoteLayersUpdated();
    // Lists the sample under its site (and marks it so).
    void IndexSite(TSampleId* sample);
    struct TLayersUpdated {
        bool done = false;
        const void* sites = nullptr;
        uint64_t siteChanges = 0;
        uint64_t changesOfAll = 0;
        uint64_t listStamp = 0;
        size_t count = 0;
        uint64_t stale = 0;
        uint64_t siteMoves = 0;
        // The samples of each site id, as of the last UpdateLayers and the
        // samples added since.
        std::unordered_map<int32_t, std::vector<TSampleId*>> bySite;
        // The first site of each id among the first sitesMapped sites
        // (sites only join at the end while no change of all sites comes).
        std::unordered_map<int32_t, TSite*> siteById;
        size_t sitesMapped = 0;
    } layersUpdated_;

    TDataManager* owner_;
    std::vector<std::shared_ptr<TSampleId>> samples_;
    // Position of the first sample of each id, so that FindSample does not
    // walk the list: rebuilt after the list changes or any object's id moves
    // (IdMoveCount), since a sample given the id of a later one comes first
    // for it while the index still names the later one. The ids that
    // objects read from a file take do not count: the rows of a load look
    // their samples up one by one between them. The value is the position
    // + 1 (0 marks a free slot).
    mutable quarn::TFlatIndex<int32_t, uint32_t> index_;
    mutable bool indexStale_ = true;
    mutable uint64_t indexIdMoves_ = 0;
    bool IndexCurrent() const;
    // Found while the index was made or kept in step.
    mutable bool duplicateIds_ = false;
    // Positions (+ 1) of the samples of each site and name, in list order,
    // so that FindSampleBySiteAndName walks neither the list nor the samples
    // of one name at every site (each site's samples tend to bear the same
    // names). Made again after the list changes or any sample's name or site
    // changes (TSampleId::NameGeneration, TSampleId::SiteGeneration);
    // AddSample keeps it in step. Flat: a key (a hash of site and name) per
    // slot and one chain per key through an array beside the list, since a
    // map of lists allocated twice per sample and, for a large document,
    // spent more time growing than finding. Samples of another site and name
    // that share a key share its chain; a look-up compares each one's site
    // and name.
    void UpdateNameIndex() const;
    // Puts the sample at the position at the end of its key's chain.
    void IndexName(size_t position) const;
    static uint64_t NameKey(int32_t siteId, const QString& name);
    struct TNameChain {
        uint32_t first = 0; // position + 1
        uint32_t last = 0;
    };
    // The key's chain + 1.
    mutable quarn::TFlatIndex<uint64_t, uint32_t> byName_;
    mutable std::vector<TNameChain> nameChains_;
    // Per position, the next position + 1 of the same key (0: the last).
    mutable std::vector<uint32_t> nextSameName_;
    mutable bool nameIndexStale_ = true;
    mutable uint64_t nameIndexGeneration_ = 0;
    mutable uint64_t siteIndexGeneration_ = 0;
    uint64_t listStamp_ = NewListStamp();
};
