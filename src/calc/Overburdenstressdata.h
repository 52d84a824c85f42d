#pragma once
// A location of the overburden stress sheet: one column of ground, either a
// site of the document (whose layer boundaries and water level seed it) or
// a position named and filled by hand. From a top depth (with the stress
// already acting there and an optional top soil above it), the water level
// and its ordered layer entries it computes the total ("whole") and the
// effective ("valid") vertical stress at every entry's lower depth, at its
// output depths and at any depth asked for. The shear resistance angle and
// the soil-property map read GetValidStressAtDepth (GetStressAtDepth).
//
// Stored as "overburden_stress_data": "id", "tag", "columns" (empty),
// "comment", "site_id", "pos_name", "layers" (layer entries), "datas"
// (output depths), "top_depth", "top_soil_height", "top_soil_weight",
// "top_stress", "water_level". "enable" is not stored. Damaged layer
// entries and output depths are left out one by one and named in the
// registry's load warnings.
//
// A location has no columns and no single result: GetResult and
// GetResultText throw EQuarnError.

#include "calc/Calcdata.h"
#include "calc/Overburdenstresslayer.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace calc {

class TOverburdenStressCalcObject;

namespace overburden_stress {

// The stress increment of one interval from upper to lower with the
// thickness h: g1 above the water, g2 below it, split at the water level
// when it lies strictly inside. An empty water level counts as above every
// depth. No value when a weight it needs is missing.
double IntervalStress(const quarn::TDepth& upper, const quarn::TDepth& lower, const quarn::TDepth& water,
                      double thickness, double weightAbove, double weightBelow);

// The name for a new location of the site in the data set: the site's name,
// or the name with "(n)" where n is one more than the largest number in use.
// Empty for a site that does not exist.
QString MakePositionName(const TOverburdenStressCalcObject* dataSet, int32_t siteId);

} // namespace overburden_stress

class TOverburdenStressCalcData : public TBasicCalcData {
public:
    using TOsLayer = overburden_stress::TOsLayer;
    using TOsData = overburden_stress::TOsData;

    TOverburdenStressCalcData(TBasicCalcObject* parent, const QString& tag);
    // Every parameter, the site reference and a copy of every entry and
    // output depth, in order.
    TOverburdenStressCalcData(TBasicCalcObject* parent, const TOverburdenStressCalcData& source);
    ~TOverburdenStressCalcData() override;

    std::shared_ptr<TOverburdenStressCalcData> CloneForObject(TBasicCalcObject* parent) const;

    // A change of the site or of an entry: recalculated, and the data set
    // told. Kind 3 does nothing.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    // Follows the site's layer boundaries; true when the entries changed.
    bool CollectSources() override;
    bool CalculateColumns(bool force) override;
    bool OnLayerChanged(int kind, int32_t layerId) override;
    int GetResultColumnIndex() const override;
    double GetResult() const override;
    QString GetResultText() const override;

    TOverburdenStressCalcObject* GetCalcObject() const;

    // The no-value integer for a position.
    int32_t GetSiteId() const;
    void SetSite(int32_t siteId);
    const QString& GetPosName() const { return posName_.GetValue(); }
    void SetPosName(const QString& name);
    // The site's name for a site location, else the position name.
    QString GetDisplayName() const;
    bool IsEnabled() const { return enable_; }
    void SetEnabled(bool enabled) { enable_ = enabled; }

    const quarn::TDepth& GetTopDepth() const { return topDepth_.GetValue(); }
    double GetTopSoilHeight() const { return topSoilHeight_.GetValue(); }
    double GetTopSoilWeight() const { return topSoilWeight_.GetValue(); }
    double GetTopStress() const { return topStress_.GetValue(); }
    const quarn::TDepth& GetWaterLevel() const { return waterLevel_.GetValue(); }
    // Store a changed value; the caller recalculates (CalculateColumns).
    void SetTopDepth(const quarn::TDepth& depth);
    void SetWaterLevel(const quarn::TDepth& depth);
    void SetTopSoilHeight(double value);
    void SetTopSoilWeight(double value);
    void SetTopStress(double value);

    // Appends the entry (taking it as its own) and recalculates.
    void AddLayer(const std::shared_ptr<TOsLayer>& layer);
    // The same without the recalculation, for callers that add many entries
    // and then call CalculateColumns once.
    void AppendLayer(const std::shared_ptr<TOsLayer>& layer);
    int GetLayerCount() const { return static_cast<int>(layers_.size()); }
    // Null outside the list.
    TOsLayer* GetLayer(int index) const;
    std::shared_ptr<TOsLayer> GetSharedLayer(int index) const;
    bool HoldsLayer(const TOsLayer* layer) const;
    void ClearLayers();
    // A new output depth, computed and appended.
    TOsData* AddOutputDepth(const quarn::TDepth& depth);
    int GetEntryCount() const { return static_cast<int>(datas_.size()); }
    // Null outside the list.
    TOsData* GetEntry(int index) const;
    void ClearEntries();

    // The first entry whose lower depth is at or below the depth, or null.
    TOsLayer* FindLayerAtDepth(const quarn::TDepth& depth) const;
    // The entry at index − 1 when its lower depth lies below the top depth;
    // null otherwise and outside the list.
    TOsLayer* FindLastLayerAbove(int index) const;
    // Walking up from index − 1 over empty entries, the first entry that is
    // not empty, when its lower depth lies below the top depth; null when
    // one with a lower depth at or above the top comes first, or none is left.
    TOsLayer* FindUpperLayer(int index) const;
    // Enabled, no empty entry and no entry without a weight its stresses
    // need (the last one's weights carry on below it).
    bool IsCalculable() const;
    // Why the location is not calculable, in one line that names it and the
    // entry (its layer) without what it needs: the first such cause, from
    // the top. Empty when IsCalculable.
    QString MissingText() const;

    double GetTopWholeStress() const;
    double GetTopValidStress() const;
    double GetWholeStressAtDepth(const quarn::TDepth& depth) const;
    double GetValidStressAtDepth(const quarn::TDepth& depth) const;
    // The effective stress at the depth (what the strength calculations
    // read); no value when the location cannot give one, as below an entry
    // without a weight it needs.
    double GetStressAtDepth(const quarn::TDepth& depth) const { return GetValidStressAtDepth(depth); }

    // Every weight and stress of the location as one text, to tell whether
    // a step changed something.
    QString StressSnapshot() const;

    // The stamp of the data set's count of names that holds this row (0:
    // none).
    uint64_t GetNameStamp() const { return nameStamp_; }
    void SetNameStamp(uint64_t stamp) { nameStamp_ = stamp; }

private:
    double StressAtDepth(const quarn::TDepth& depth, bool effective) const;
    // The position name takes the text; the data set hears of the change.
    void Rename(const QString& name);
    void NoteRenamed(const QString& before);
    double TopStress(bool effective) const;
    void MarkModified() const;

    TReferenceId siteId_;
    quarn::param::TParam<QString> posName_;
    uint64_t nameStamp_ = 0;
    bool enable_ = true;
    std::vector<std::shared_ptr<TOsLayer>> layers_;
    std::vector<std::shared_ptr<TOsData>> datas_;
    quarn::param::TDepthParam topDepth_;
    quarn::param::TFloatParam topSoilHeight_;
    quarn::param::TFloatParam topSoilWeight_;
    quarn::param::TFloatParam topStress_;
    quarn::param::TDepthParam waterLevel_;
};

} // namespace calc
