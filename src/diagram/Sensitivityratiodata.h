#pragma once
// The soil-state chart of the sensitivity ratio (kind 6, "土の状態図(鋭敏比)"):
// one point per unconfined compression row ("A1216") of a sample, paired
// with the sample's first consistency-limit row ("A1205") and first water
// row ("A1203", "A1225" standing in), none rejected.
//
// - TSensitivityRatioData ("sensitivity_ratio_data"): one point set: the
//   three rows by id, "sL" = s_u = half the mean unconfined compression
//   strength q_u of the row's lines that are not rejected (kN/m²), "li" =
//   the liquidity index I_L = (w - w_P) / (w_L - w_P), or (w - w_P) / I_P
//   where the consistency rows carry no liquid limit. A consistency value
//   of -1.0 is how "NP" (non-plastic) arrives: it counts as empty.
// - TSensitivityRatioObject ("sensitivity_ratio"): a figure with its point
//   sets ("datas") and renderer ("for_sensitivity_ratio_graph").
// - TSensitivityRatio ("sensitivity_ratio"): the diagram, with the cached
//   value positions of the water and consistency rows.
//
// A row without a sample id belongs to no sample and never pairs. Refresh
// finds each sample's first rows through an index built once per call.

#include "diagram/Basicgraphdata.h"
#include "diagram/Graphobjectdefine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace quarn {
class TDrawIF;
}

namespace organize {
class TBasicData;
class TSimpleData;
class TUniaxialCompressionData;
} // namespace organize

namespace graph_ {

class TSensitivityRatio;
class TSensitivityRatioGraph;

class TSensitivityRatioData : public TBasicGraphData {
public:
    TSensitivityRatioData();
    TSensitivityRatioData(const TSensitivityRatioData& source);
    // As the copy; the source's references then leave the id registry.
    TSensitivityRatioData(TSensitivityRatioData&& source);
    ~TSensitivityRatioData() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool HasSource() const override;
    bool IsModified() const override;
    void ClearModified() override;
    void ApplyLayerStyle() override;

    void SetSources(TSensitivityRatio* diagram, organize::TUniaxialCompressionData* u, organize::TSimpleData* c,
                    organize::TSimpleData* w);
    void Calculate(TSensitivityRatio* diagram, organize::TUniaxialCompressionData* u, organize::TSimpleData* c,
                   organize::TSimpleData* w);
    void Recalculate(TSensitivityRatio* diagram);
    bool IsSameSources(const organize::TBasicData* u, const organize::TBasicData* c,
                       const organize::TBasicData* w) const;
    // Whether a row of the point is one of a test that the open kept unread:
    // the point cannot be made again and stays as stored.
    bool HoldsUnreadSource() const;

    organize::TUniaxialCompressionData* GetUniaxialData() const;
    TSampleId* GetSample() const;
    int32_t GetUniaxialId() const { return uniaxial_id.GetId(); }
    QString GetSampleName() const;
    QString GetSiteName() const;
    QString GetDepthText() const;
    double GetMeanCompressionStrength() const;
    // The mean q_u of the lines not rejected; the row's current line is
    // left as it was. No value without a filled line.
    static double CalcMeanCompressionStrength(organize::TUniaxialCompressionData* u);
    double GetWaterContentValue(int32_t valueIndex) const;
    double GetLiquidPlasticValue(int32_t valueIndex) const;
    // Both values present and finite: the point has a place on the chart.
    bool IsPlotted() const;

    TReferenceId uniaxial_id;
    TReferenceId liquid_plastic_id;
    TReferenceId water_content_id;
    quarn::param::TFloatParam sL;
    quarn::param::TFloatParam li;
    quarn::graph::TColorParam fill_color;
    quarn::param::TParam<int32_t> size;
};

// The three rows of one point: unconfined compression, consistency, water.
class TBasicDataSet {
public:
    virtual ~TBasicDataSet() = default;
    int GetCount() const { return static_cast<int>(rows_.size()); }
    organize::TBasicData* GetItem(int index) const { return rows_[static_cast<size_t>(index)]; }
    void Add(organize::TBasicData* row) { rows_.push_back(row); }

private:
    std::vector<organize::TBasicData*> rows_;
};

class TSensitivityRatioObject : public TOBasicGraphObject {
public:
    explicit TSensitivityRatioObject(TDoBasicGraph* owner);
    TSensitivityRatioObject(TDoBasicGraph* owner, const TSensitivityRatioObject& source);
    ~TSensitivityRatioObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> Clone(TDoBasicGraph* owner) const override;
    void Refresh() override;
    void Reload() override;
    int GetDataCount() const override { return static_cast<int>(datas.size()); }
    bool SetDataEnabled(int index, bool enabled) override;

    TSensitivityRatioData* GetData(int index) { return &datas[static_cast<size_t>(index)]; }
    void AddDataSets(const std::vector<TBasicDataSet>& sets);
    void AddDataSet(const TBasicDataSet& set);
    TSensitivityRatio* GetSensitivityRatio() const;
    TSensitivityRatioGraph* GetGraph() const { return graph_.get(); }
    // The whole figure in the window's order; false for a null interface.
    bool Draw(quarn::TDrawIF* drawIF);

    std::vector<TSensitivityRatioData> datas;

private:
    // The point sets by the id of their unconfined row.
    using TPointIndex = std::unordered_map<int32_t, std::vector<size_t>>;
    // The point set of the rows: the old one of the same rows carried over
    // (values as stored), else a new one calculated; nothing when the
    // filter refuses the sample.
    void AddPoint(organize::TUniaxialCompressionData* u, organize::TSimpleData* c, organize::TSimpleData* w,
                  const TPointIndex& old, std::vector<TSensitivityRatioData>& fresh);

    std::shared_ptr<TSensitivityRatioGraph> graph_;
};

class TSensitivityRatio : public TOBasicGraph {
public:
    TSensitivityRatio();
    TSensitivityRatio(const TSensitivityRatio& source);
    ~TSensitivityRatio() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraph> Clone() const override;
    void ApplyIdChanges(const std::vector<int32_t>& ids) override;
    bool ResolveReferences() override { return true; }

    TSensitivityRatioObject* AddFigure();
    void GetColumnIndices(int32_t& water, int32_t& liquid, int32_t& plastic, int32_t& plasticity);
    // The triples of the unconfined rows with the ids (every row without a
    // list), completed by consistency and water rows of their samples.
    static std::vector<TBasicDataSet> BuildDataSets(const std::vector<int32_t>* ids);

private:
    int32_t water_index_;
    int32_t liquid_index_;
    int32_t plastic_index_;
    int32_t plasticity_index_;
};

std::shared_ptr<TDoBasicGraph> CreateSensitivityRatio();

} // namespace graph_
