#pragma once
// A sample: one soil or rock sample of a site, with the designation the
// delivered test files give it, its site, its depth range and the layer that
// range lies in. Samples live in TSampleIdManager and are written as
// "sample_id" elements of "sample_id.xml": id, tag, sample_name, site_id,
// layer_id, st_depth, ed_depth. Reading fails without site_id or layer_id.

#include "foundation/Idobject.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <cstdint>
#include <vector>

class TSampleId : public TBasicIdParamedData {
public:
    explicit TSampleId(const QString& tag = QString());
    // The same id (shared), name, site, layer and depths; the references
    // report to the copy.
    TSampleId(const TSampleId& source);
    TSampleId& operator=(const TSampleId&) = delete;
    ~TSampleId() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // A sample never reacts to a broadcast: the registry passes it by, and
    // no subclass may react unheard.
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }

    const QString& GetSampleName() const { return sampleName_.GetValue(); }
    void SetSampleName(const QString& name)
    {
        ++nameGeneration_;
        sampleName_ = name;
    }
    // Counts every change of any sample's name, anywhere: an index of
    // samples by name made at another count may be wrong.
    static uint64_t NameGeneration() { return nameGeneration_; }
    int32_t GetSiteId() const { return siteId_.GetId(); }
    void SetSiteId(int32_t id)
    {
        if (siteIndexed_ && id != siteId_.GetId())
            ++siteMoves_;
        siteId_.SetId(id);
        MarkLayerStale();
    }
    // Counts every change of any sample's site id, anywhere (set, read,
    // renumbered or released through the registry): an index of samples by
    // site made at another count may be wrong.
    static uint64_t SiteGeneration() { return siteGeneration_; }
    int32_t GetLayerId() const { return layerId_.GetId(); }
    void SetLayerId(int32_t id)
    {
        layerId_.SetId(id);
        MarkLayerStale();
    }
    // Whether the layer may differ from what the site's boundaries give:
    // set by every change of the site, depths or layer and by a change of
    // what the references point to; the sample registry works the layer out
    // again (SetDerivedLayerId) at the next site change.
    bool IsLayerStale() const { return layerStale_; }
    void SetDerivedLayerId(int32_t id)
    {
        layerId_.SetId(id);
        layerStale_ = false;
    }
    // The ids of the samples that became stale from position on, in order
    // (a sample made stale is not noted again until its layer is worked
    // out); false when they are no longer kept.
    static uint64_t StaleCount();
    static bool StaleSince(uint64_t from, std::vector<int32_t>& ids);
    // A registry that lists its samples by site marks them; a listed
    // sample that moves to another site (or may have) is counted.
    void SetSiteIndexed(bool indexed) { siteIndexed_ = indexed; }
    static uint64_t SiteMoves() { return siteMoves_; }
    const quarn::TDepth& GetStDepth() const { return stDepth_.GetValue(); }
    const quarn::TDepth& GetEdDepth() const { return edDepth_.GetValue(); }
    // With the undefined layer id the layer follows from the site's layer
    // boundaries (undefined when the site is not found).
    void SetDepthRange(const quarn::TDepth& top, const quarn::TDepth& bottom, int32_t layerId);

private:
    // The site reference, which counts its changes of id.
    class TSiteReference : public TReferenceId {
    public:
        using TReferenceId::TReferenceId;

    protected:
        void OnIdStored(int32_t, int32_t) override { ++siteGeneration_; }
    };

    void MarkLayerStale();

    static inline uint64_t nameGeneration_ = 0;
    static inline uint64_t siteGeneration_ = 0;
    static inline uint64_t siteMoves_ = 0;
    quarn::param::TParam<QString> sampleName_;
    TSiteReference siteId_;
    TReferenceId layerId_;
    quarn::param::TDepthParam stDepth_;
    quarn::param::TDepthParam edDepth_;
    bool layerStale_ = true;
    bool siteIndexed_ = false;
};
