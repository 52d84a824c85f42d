#pragma once
// The sample registry of a document: its samples (Sampleid.h) in file order
// followed by creation order, stored as the entry "sample_id.xml" ("root"
// with one "sample_id" per sample). Look-ups hand out plain pointers that
// stay valid while the sample is in the registry.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDataManager;
class TSampleId;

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
    // False when the entry or its "root" is missing, or a sample does not
    // read (the samples before it stay).
    bool ReadXml();
    bool WriteXml();
    // Every sample's layer from its site's boundaries for its depth range.
    void UpdateLayers();
    void DeleteSamplesOfSite(int32_t siteId);

    // The sample of the site with the name; a new one (no depths) when
    // there is none or the name is empty.
    TSampleId* AddSample(int32_t siteId, const QString& name);
    TSampleId* FindSampleBySiteAndName(int32_t siteId, const QString& name) const;
    TSampleId* FindSample(int32_t id) const;
    int GetSampleCount() const { return static_cast<int>(samples_.size()); }
    TSampleId* GetSample(int index) const { return samples_[static_cast<size_t>(index)].get(); }

private:
    TDataManager* owner_;
    std::vector<std::shared_ptr<TSampleId>> samples_;
};
