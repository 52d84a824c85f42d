#pragma once
// The soil-property map (kind 5, "土性図"): one figure per sheet, each for
// one boring. A figure ("soil_property_map", tag "土性図") keeps its site,
// the site's samples with a reject flag each, up to two overburden-stress
// rows with display names and the water levels drawn on the sheet; it owns
// its renderer, which a copy shares.
//
// Refresh follows the document: the samples in registry order (flags kept
// by id, a new sample at 0), stress rows of another site or gone dropped.
// Only a change of site takes the boring log's water levels; other
// refreshes (the window refreshes at every activation) keep the figure's
// list, so edits made in the water-level window stay.
//
// BuildDrawingData gathers one sheet: title facts and soil/rock records of
// the log, N-value points, one record per sample (first row of each test,
// rejected or not), the stress curves, water levels and permeability
// records, and gives the deepest depth (at least 1 m).

#include "boringlog/Boringdrillingrecords.h"
#include "boringlog/Boringtestrecords.h"
#include "boringlog/Rocksoil.h"
#include "boringlog/draw/Drawsptgraph.h"
#include "diagram/Graphobjectdefine.h"
#include "diagram/Soilpropertymapgraph.h"
#include "diagram/Soilpropertyvalues.h"

#include <memory>
#include <vector>

class TOrganizeManager;

namespace graph_ {

class TSoilPropertyMap : public TOBasicGraph {
public:
    TSoilPropertyMap();
    TSoilPropertyMap(const TSoilPropertyMap& source);
    ~TSoilPropertyMap() override;

    // A new diagram when the current document has a boring site; else none.
    static std::shared_ptr<TDoBasicGraph> Create();

    std::shared_ptr<TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraph> Clone() const override;
    void ApplyIdChanges(const std::vector<int32_t>&) override {}
    // Kind 3 deletes the site's figures; any other kind refreshes them.
    void OnSiteChanged(int kind, int32_t siteId) override;
    bool ResolveReferences() override { return true; }
};

class TSoilPropertyMapObject : public TOBasicGraphObject {
public:
    explicit TSoilPropertyMapObject(TDoBasicGraph* owner);
    TSoilPropertyMapObject(TDoBasicGraph* owner, const TSoilPropertyMapObject& source);
    ~TSoilPropertyMapObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> Clone(TDoBasicGraph* owner) const override;
    void Refresh() override;
    void Reload() override { Refresh(); }
    int GetDataCount() const override { return sample_ids.GetCount(); }
    bool SetDataEnabled(int index, bool enabled) override;

    TSoilPropertyMapGraph* GetGraph() const { return graph_.get(); }
    const std::shared_ptr<TSoilPropertyMapGraph>& GetSharedGraph() const { return graph_; }

    // A new site refreshes the figure and takes the log's water levels.
    void SetSiteId(int32_t id);
    int32_t GetSiteId() const { return site_id.GetId(); }
    // A new row clears the matching name.
    void SetOverburdenStress1Id(int32_t id);
    void SetOverburdenStress2Id(int32_t id);

    int GetWaterLevelCount() const { return static_cast<int>(water_levels.size()); }
    quarn::TBoreholeWaterLevel& GetWaterLevel(int index) { return water_levels[static_cast<size_t>(index)]; }
    void AddWaterLevel(const quarn::TBoreholeWaterLevel& level) { water_levels.push_back(level); }
    void ClearWaterLevels() { water_levels.clear(); }

    // Every container is emptied and filled afresh but the title data, which
    // takes only what the log gives.
    quarn::TDepth BuildDrawingData(TSoilPropertyHeaderData& title, std::vector<quarn::TRockSoil>& rockSoils,
                                   quarn::draw::TSPTGraphPoints& nValues, std::vector<TSoilPropertySampleData>& samples,
                                   std::vector<TOverburdenStressPoint>& stress1,
                                   std::vector<TOverburdenStressPoint>& stress2,
                                   std::vector<quarn::TBoreholeWaterLevel>& levels,
                                   std::vector<quarn::TPermeability>& permeabilities);

    TReferenceId site_id;
    TReferenceIds sample_ids;
    std::vector<int32_t> rejects;
    TReferenceId overburden_stress1_id;
    TReferenceId overburden_stress2_id;
    quarn::param::TParam<QString> overburden_stress1_name{QStringLiteral("overburden_stress1_name"), QString()};
    quarn::param::TParam<QString> overburden_stress2_name{QStringLiteral("overburden_stress2_name"), QString()};
    std::vector<quarn::TBoreholeWaterLevel> water_levels;
    // Never stored; nothing in the document fills them yet.
    std::vector<quarn::TPermeability> permeabilities1;
    std::vector<quarn::TPermeability> permeabilities2;

    // The steps of the build (each true; they are public for the tests).
    bool ReadSiteLog(int32_t siteId, quarn::TDepth& deepest, TSoilPropertyHeaderData& title,
                     std::vector<quarn::TRockSoil>& rockSoils);
    bool CollectNValuePoints(int32_t siteId, quarn::TDepth& deepest, TOrganizeManager* registry,
                             quarn::draw::TSPTGraphPoints& points);
    bool CollectSampleValues(int32_t siteId, quarn::TDepth& deepest, TOrganizeManager* registry,
                             std::vector<TSoilPropertySampleData>& samples);
    bool BuildOverburdenStressCurve(TReferenceId& reference, std::vector<TOverburdenStressPoint>& curve);

private:
    void RefreshFromDocument(bool takeLogLevels);
    void CheckStressReference(TReferenceId& reference, quarn::param::TParam<QString>& name);

    std::shared_ptr<TSoilPropertyMapGraph> graph_;
};

// The water level as its stored element ("water_level") and back. Reading
// fails only under a strict reading, for a damaged number or flag.
void WriteWaterLevel(quarn::TXmlNode* parent, const quarn::TBoreholeWaterLevel& level);
bool ReadWaterLevel(quarn::TXmlNode* element, quarn::TBoreholeWaterLevel& level);

} // namespace graph_
