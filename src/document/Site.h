#pragma once
// The site record: one investigation location of a project (a boring, a
// sounding point or another test location) with its kind, an enabled switch,
// its project (by id), the geometry of the hole and three depth lists kept
// shallow to deep in the order given: the layer boundaries (id objects, held
// shared), and the rock/soil and rock-class boundaries of the boring log
// (plain records held by value). Sites live in TProjectSiteManager and are
// written as "site" elements of "project_site.xml":
//
//   site: id, tag, name, type, enabled, project_id,
//         layers (layer: id, tag "layer_depth", layer_id, lower_depth),
//         rock_soils (rock_soil: name, type, lower_depth),
//         rock_classifications (rock_classification: classifications,
//         lower_depth), water_level, elevation, angle
//
// Reading fails only without "project_id"; a depth record that does not read
// is left out; a present but odd value never fails.
//
// GetLayerIdForRange is the one rule by which samples, organized tests and
// diagrams place a depth range in a layer: the range belongs to the first
// boundary deeper than its top, provided its bottom does not go deeper.

#include "document/Enumnames.h"
#include "foundation/Idobject.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {
class TDepthIntObject;
}

class TProject;

enum class ecSiteType : int32_t { unknown = 0, site = 1, boring = 2, sounding = 3 };

enum class ecRockSoilType : int32_t {
    unknown = 0,
    by_layer = 1,
    cray = 2,
    silt = 3,
    fine_soil = 4,
    sand = 5,
    sandy_soil = 6,
    gravel = 7,
    gravely_soil = 8,
    sand_gravel = 9,
    rock = 10,
    soft_rock = 11,
    semi_hard_rock = 12,
    hard_rock = 13,
    very_hard_rock = 14,
    sand_with_gravel = 15,
    kanto_loam = 16,
    shirasu = 17,
    organic_soil = 18,
    sand_and_gravel = 19,
    volcanic_fine_soil = 20,
    sandstone_or = 21,
    andesite = 22,
    mudstone_or = 23,
};

// The stored names of the rock and soil types ("cray", "gravely_soil" as
// written). A text that is no name reads as unknown; a value outside the
// enumeration writes "unknown".
ecRockSoilType RockSoilTypeFromName(const QString& name);
QString RockSoilTypeToName(ecRockSoilType type);
// The Japanese name a unit-weight table of the type receives; empty for the
// types that have none (the table then keeps its name).
QString RockSoilTypeTableName(ecRockSoilType type);
// The text by which the calculation windows show the type; empty outside
// the enumeration.
QString RockSoilTypeDisplayName(ecRockSoilType type);
// The inverse of RockSoilTypeDisplayName: the type a window's list shows by
// that text; unknown for any other text ("不明" included).
ecRockSoilType RockSoilTypeFromText(const QString& text);

namespace quarn::param {

template <> struct TSetParamFuncObject<ecSiteType, QString> {
    static constexpr detail::TFallbackNameTable<ecSiteType, 4> table{
        {u"unknown", u"site", u"boring", u"sounding"}, 0, 0};
    bool FromText(const QString& text, ecSiteType& value) const { return table.FromText(text, value); }
    bool ToText(ecSiteType value, QString& text) const { return table.ToText(value, text); }
};

// clang-format off
template <> struct TSetParamFuncObject<ecRockSoilType, QString> {
    static constexpr detail::TFallbackNameTable<ecRockSoilType, 24> table{
        {u"unknown",        u"by_layer",     u"cray",           u"silt",
         u"fine_soil",      u"sand",         u"sandy_soil",     u"gravel",
         u"gravely_soil",   u"sand_gravel",  u"rock",           u"soft_rock",
         u"semi_hard_rock", u"hard_rock",    u"very_hard_rock", u"sand_with_gravel",
         u"kanto_loam",     u"shirasu",      u"organic_soil",   u"sand_and_gravel",
         u"volcanic_fine_soil", u"sandstone_or", u"andesite",   u"mudstone_or"},
        0, 0};
    // clang-format on
    bool FromText(const QString& text, ecRockSoilType& value) const { return table.FromText(text, value); }
    bool ToText(ecRockSoilType value, QString& text) const { return table.ToText(value, text); }
};

} // namespace quarn::param

class TSite;

// Changes of what a site's sample layers are worked out from (its layer
// boundaries, or which site answers to an id), so that a site change works
// out again only the samples of the sites that changed. Null for a change
// that no one site pins down.
void NoteSiteLayersChanged(const TSite* site);
// Counts the changes of no one site.
uint64_t SiteLayerChangesOfAll();
// The number of site changes noted so far.
uint64_t SiteLayerChangeCount();
// The ids of the sites noted from position on (in order, repeats kept);
// false when they are no longer kept.
bool SitesWithLayersChangedSince(uint64_t from, std::vector<int32_t>& siteIds);

// At its site, the layer layer_id reaches down to lower_depth.
class TLayerDepth : public TBasicIdParamedData {
public:
    explicit TLayerDepth(TSite* owner);
    // A copy for another site: the same id (shared with the source) and the
    // same layer id, owned by that site.
    TLayerDepth(TSite* owner, const TLayerDepth& source);
    ~TLayerDepth() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // A layer boundary never reacts to a broadcast: the registry passes it by, and
    // no subclass may react unheard.
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }

    TSite* GetOwner() const { return owner_; }
    void SetOwner(TSite* owner)
    {
        NoteChanged();
        owner_ = owner;
        NoteChanged();
    }
    int32_t GetLayerId() const { return layerId_.GetId(); }
    void SetLayerId(int32_t id)
    {
        layerId_.SetId(id);
        NoteChanged();
    }
    TReferenceId& LayerReference()
    {
        NoteChanged();
        return layerId_;
    }
    const quarn::TDepth& GetLowerDepth() const { return lowerDepth_.GetValue(); }
    void SetLowerDepth(const quarn::TDepth& depth)
    {
        lowerDepth_ = depth;
        NoteChanged();
    }
    // The layer went: the site's samples may lie in another layer.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;

private:
    // A boundary of no site moves no sample.
    void NoteChanged() const
    {
        if (owner_)
            NoteSiteLayersChanged(owner_);
    }

    TSite* owner_;
    TReferenceId layerId_;
    quarn::param::TDepthParam lowerDepth_;
};

// A rock or soil part of the boring log down to its lower boundary.
class TRockSoilDepth : public TBasicParamedData {
public:
    explicit TRockSoilDepth(TSite* owner = nullptr);
    TRockSoilDepth(const TRockSoilDepth&) = default;
    TRockSoilDepth& operator=(const TRockSoilDepth&) = default;
    ~TRockSoilDepth() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TSite* GetOwner() const { return owner_; }
    void SetOwner(TSite* owner) { owner_ = owner; }
    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    ecRockSoilType GetType() const { return type_.GetValue(); }
    void SetType(ecRockSoilType type) { type_ = type; }
    const quarn::TDepth& GetLowerDepth() const { return lowerDepth_.GetValue(); }
    void SetLowerDepth(const quarn::TDepth& depth) { lowerDepth_ = depth; }

private:
    TSite* owner_;
    quarn::param::TParam<QString> name_;
    quarn::param::TBasicSetParam<ecRockSoilType> type_;
    quarn::param::TDepthParam lowerDepth_;
};

// A rock-class part of the boring log down to its lower boundary.
class TRockClassificationDepth : public TBasicParamedData {
public:
    explicit TRockClassificationDepth(TSite* owner = nullptr);
    TRockClassificationDepth(const TRockClassificationDepth&) = default;
    TRockClassificationDepth& operator=(const TRockClassificationDepth&) = default;
    ~TRockClassificationDepth() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TSite* GetOwner() const { return owner_; }
    void SetOwner(TSite* owner) { owner_ = owner; }
    const QString& GetClassifications() const { return classifications_.GetValue(); }
    void SetClassifications(const QString& text) { classifications_ = text; }
    const quarn::TDepth& GetLowerDepth() const { return lowerDepth_.GetValue(); }
    void SetLowerDepth(const quarn::TDepth& depth) { lowerDepth_ = depth; }

private:
    TSite* owner_;
    quarn::param::TParam<QString> classifications_;
    quarn::param::TDepthParam lowerDepth_;
};

class TSite : public TBasicIdParamedData {
public:
    // An empty site registered in the current id registry.
    TSite();
    // The copy of a document copy: the same id (shared), a project reference
    // registered for the copy, new boundary objects owned by the copy.
    TSite(const TSite& source);
    TSite& operator=(const TSite&) = delete;
    ~TSite() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // A site never reacts to a broadcast: the registry passes it by, and
    // no subclass may react unheard.
    bool OnDataChanged(int, const QString&) final { return true; }
    TBroadcastKinds GetBroadcastKinds() const final { return TBroadcastKinds::None(); }

    const QString& GetName() const { return name_.GetValue(); }
    // A new name is logged (SitesRenamedSince), so that the registry's index
    // of names follows it.
    void SetName(const QString& name);
    ecSiteType GetType() const { return type_.GetValue(); }
    void SetType(ecSiteType type) { type_ = type; }
    // The site's own switch; IsEnabled adds its project's.
    bool GetEnabled() const { return enabled_.GetValue(); }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    int32_t GetProjectId() const { return projectId_.GetId(); }
    void SetProjectId(int32_t id) { projectId_.SetId(id); }
    TReferenceId& ProjectReference() { return projectId_; }

    const quarn::TDepth& GetWaterLevel() const { return waterLevel_.GetValue(); }
    const quarn::TMeter& GetElevation() const { return elevation_.GetValue(); }
    double GetAngle() const { return angle_.GetValue(); }
    void SetAngle(double angle) { angle_ = angle; }
    // Store the value and announce Change(2, 7, this) when it differs by raw
    // value from the stored one; nothing otherwise.
    void SetWaterLevel(const quarn::TDepth& depth);
    void SetElevation(const quarn::TMeter& elevation);

    // Append to the end of the list (a copy for the two plain records, which
    // take this site as owner).
    void AddLayerDepth(const std::shared_ptr<TLayerDepth>& layer);
    void AddRockSoil(const TRockSoilDepth& record);
    void AddRockClassification(const TRockClassificationDepth& record);
    // Empty the rock/soil and the rock-class boundaries (a boring log taken
    // in again replaces them).
    void ClearRockSoils() { rockSoils_.clear(); }
    void ClearRockClassifications() { rockClassifications_.clear(); }

    int GetLayerDepthCount() const { return static_cast<int>(layers_.size()); }
    TLayerDepth* GetLayerDepth(int index) const { return layers_[static_cast<size_t>(index)].get(); }
    int GetRockSoilCount() const { return static_cast<int>(rockSoils_.size()); }
    const TRockSoilDepth& GetRockSoil(int index) const { return rockSoils_[static_cast<size_t>(index)]; }
    int GetRockClassificationCount() const { return static_cast<int>(rockClassifications_.size()); }
    const TRockClassificationDepth& GetRockClassification(int index) const
    {
        return rockClassifications_[static_cast<size_t>(index)];
    }

    // The site's switch and, when the current document's registry finds the
    // project, the project's; a project that cannot be found counts as on.
    bool IsEnabled() const;
    // The project in the current document's registry, or null.
    TProject* GetProject() const;
    // "[tag]" or "[name]" of the project, else "(調査名不明)", directly
    // followed by the site's name.
    QString GetDisplayName() const;

    // Replaces the layer boundaries by the records (depth: lower depth,
    // value: layer id). False, and no notice, when they hold the same layers
    // and depths in the same order. Otherwise each record takes an unused
    // boundary of its layer (the first, keeping its id and taking the new
    // depth) or a new one; a boundary serves one record at most, so a layer
    // met twice gets two boundaries. Boundaries left over go; the current
    // document hears of the change (kind 2).
    bool SetLayerDepths(const std::vector<quarn::TDepthIntObject>& records);
    // The layer of the first boundary below the top, when the bottom does
    // not reach past it; the undefined id when the range crosses that
    // boundary, lies below the last one or there is none. An undefined depth
    // counts as above every defined one.
    int32_t GetLayerIdForRange(const quarn::TDepth& top, const quarn::TDepth& bottom) const;
    // The elevation at a depth along the boring. Angles 0, 90 and -90 are
    // vertical: elevation − depth; any other angle is measured from the
    // horizontal: elevation − depth × |sin(angle)|. The no-value double when
    // the angle, the elevation or the depth is missing.
    double DepthToElevation(const quarn::TDepth& depth) const;

private:
    quarn::param::TParam<QString> name_;
    quarn::param::TBasicSetParam<ecSiteType> type_;
    quarn::param::TParam<bool> enabled_;
    TReferenceId projectId_;
    std::vector<std::shared_ptr<TLayerDepth>> layers_;
    std::vector<TRockSoilDepth> rockSoils_;
    std::vector<TRockClassificationDepth> rockClassifications_;
    quarn::param::TDepthParam waterLevel_;
    quarn::param::TMeterParam elevation_;
    quarn::param::TFloatParam angle_;
};

// The count of site renames so far (SetName with another name, a read), and
// the sites renamed since an earlier count, in order (possibly destroyed
// since: the pointers are only compared). False when the log no longer
// reaches back that far.
uint64_t SiteRenameCount();
bool SitesRenamedSince(uint64_t from, std::vector<const TSite*>& renamed);
