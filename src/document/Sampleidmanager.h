#pragma once
// The sample registry of a document, here still without samples: it reads
// and writes the entry "sample_id.xml" (top element "root") and answers the
// document's calls. The samples themselves (TSampleId with site, layer and
// depth range) join it with the projects-and-sites work.

#include <cstdint>

class TDataManager;

class TSampleIdManager {
public:
    explicit TSampleIdManager(TDataManager* owner);
    TSampleIdManager(TDataManager* owner, const TSampleIdManager& source);
    TSampleIdManager(const TSampleIdManager&) = delete;
    TSampleIdManager& operator=(const TSampleIdManager&) = delete;

    TDataManager* GetOwner() const { return owner_; }
    void SetOwner(TDataManager* owner) { owner_ = owner; }

    void Clear();
    // False when the entry or its "root" is missing.
    bool ReadXml();
    bool WriteXml();
    // Every sample's layer from its site's boundaries for its depth range.
    void UpdateLayers();
    void DeleteSamplesOfSite(int32_t siteId);
    int GetSampleCount() const { return 0; }

private:
    TDataManager* owner_;
};
