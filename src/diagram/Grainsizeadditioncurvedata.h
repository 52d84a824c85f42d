#pragma once
// The grain-size accumulation curve diagram (kind 3, "粒径加積曲線"): one
// line series per particle-size row ("A1204") of each figure, filtered by
// the figure's data set, layers and sites, and composite curves mixed from
// several rows by integer ratios.
//
// - TGrainSizeAdditionCurve: the diagram ("grain_size_addition_curve"): its
//   figures, its composite curves ("composite_curve_datas") and the one
//   adapter every series of its figures reads its points through.
// - TGrainSizeAdditionCurveObject: a figure ("grain_size_addtion_curve",
//   spelt so in files): series ("datas" > "l_data"), composite references
//   ("composite_curve_refs") and the renderer's settings.
// - TCompositeCurveData: a mixed curve; TCompositeCurveRefData: a figure's
//   reference to one by id.
//
// A composite reference never keeps a pointer to its curve: the curve is
// found through "src_id" at each use, so a curve removed from the diagram
// leaves a reference without points (dropped by the next Reload) instead of
// one that reads freed memory. A mixture is divided by the ratios of the
// sources actually mixed: a 1 : 1 mixture whose second row is gone equals
// the first row, not half of it.

#include "diagram/Basicgraphdata.h"
#include "diagram/Graphobjectdefine.h"
#include "organize/Particlesizetest.h"

#include <memory>
#include <utility>
#include <vector>

namespace quarn {
class TDrawIF;
}

namespace organize {
class TParticleSizeTest;
}

namespace graph_ {

class TGrainSizeAdditionCurveGraph;
class TGrainSizeAdditionCurve;

// The sizes (mm) at which a composite curve is evaluated between the bounds.
std::vector<double> CompositeEvaluationSizes(double lower, double upper);

class TGrainSizeAdditionCurveParamAdapter : public TBasicLineParamAdapter {
public:
    TGrainSizeAdditionCurveParamAdapter() : TBasicLineParamAdapter(QStringLiteral("gsac_param_adapter")) {}
    TGrainSizeAdditionCurveParamAdapter(const TGrainSizeAdditionCurveParamAdapter&) = default;
    ~TGrainSizeAdditionCurveParamAdapter() override;

    bool ReadXml(quarn::TXmlNode*) override { return true; }
    bool WriteXml(quarn::TXmlNode*) override { return true; }
    // The row of the current document's "A1204" test, looked up at each call.
    TBasicIdObject* GetSourceObject(int32_t id) override;
    void LoadPoints(int32_t id, std::vector<std::pair<float, float>>& points) override;
    TLayer* GetLayer(int32_t id) override;

    static organize::TParticleSizeTest* FindTest();
    organize::TParticleSizeData* GetData(int32_t id);
};

class TCompositeCurveData : public TBasicIdParamedData {
public:
    TCompositeCurveData();
    TCompositeCurveData(const TCompositeCurveData& source);
    ~TCompositeCurveData() override;

    bool OnChange(int, int, TBaseIdRefObject*) override { return true; }
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    void SetSources(const std::vector<int32_t>& ids, const std::vector<int32_t>& ratios);
    void Calculate();
    int GetSourceCount() const { return src_data_id.GetCount(); }
    int32_t GetSourceId(int index) const { return src_data_id.GetIdAt(index); }
    int GetRatioCount() const { return static_cast<int>(ratios_.size()); }
    int32_t GetRatio(int index) const { return ratios_[static_cast<size_t>(index)]; }
    int GetParticleCount() const { return static_cast<int>(particles_.size()); }
    const organize::TParticle& GetParticle(int index) const { return particles_[static_cast<size_t>(index)]; }
    void AddParticle(const organize::TParticle& particle) { particles_.push_back(particle); }

    double GetMaxParticleSize();
    double GetPassingPercent(double size);
    double GetParticleSizeAt(double percent) const;
    double GetFractionPercent(double from, double to);

    quarn::param::TParam<QString> composite_curve_title;
    TReferenceIds src_data_id;

private:
    // The source row at a position, looked up afresh; null when gone.
    organize::TParticleSizeData* FindSourceRow(int index) const;

    std::vector<int32_t> ratios_;
    std::vector<organize::TParticle> particles_;
};

class TCompositeCurveRefData : public TBasicGraphData {
public:
    TCompositeCurveRefData();
    TCompositeCurveRefData(const TCompositeCurveRefData& source);
    ~TCompositeCurveRefData() override;

    bool OnChange(int, int, TBaseIdRefObject*) override { return true; }
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool HasSource() const override { return src_id.IsSet(); }
    bool IsModified() const override { return src_id.IsModified(); }
    void ClearModified() override { src_id.SetModified(false); }
    void ApplyLayerStyle() override;

    void SetCompositeCurve(TCompositeCurveData* curve);
    // The curve named by "src_id", found afresh; null when it is gone.
    TCompositeCurveData* GetCompositeCurve();
    void LoadPoints();
    // Points and name from the curve; a reference whose curve is gone keeps
    // no points. True.
    bool RefreshFromCompositeCurve();
    bool IsShown() const { return shown.GetValue(); }
    void SetShown(bool on) { shown = on; }

    TReferenceId src_id;
    quarn::param::TParam<bool> shown;
    std::vector<std::pair<float, float>> points;
};

class TGrainSizeAdditionCurveObject : public TOBasicGraphObject {
public:
    explicit TGrainSizeAdditionCurveObject(TDoBasicGraph* owner);
    TGrainSizeAdditionCurveObject(TDoBasicGraph* owner, const TGrainSizeAdditionCurveObject& source);
    ~TGrainSizeAdditionCurveObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> Clone(TDoBasicGraph* owner) const override;
    void Refresh() override;
    void Reload() override;
    int GetDataCount() const override { return static_cast<int>(datas.size()); }
    bool SetDataEnabled(int index, bool enabled) override;

    TLineData* GetData(int index) { return &datas[static_cast<size_t>(index)]; }
    void AddSeriesForRow(organize::TParticleSizeData* row);
    void AddRows(const std::vector<organize::TParticleSizeData*>& rows);
    int GetCompositeRefCount() const { return static_cast<int>(refs_.size()); }
    TCompositeCurveRefData* GetCompositeRef(int index) const { return refs_[static_cast<size_t>(index)].get(); }
    void AddCompositeRef(std::shared_ptr<TCompositeCurveRefData> ref);
    void ClearCompositeRefs() { refs_.clear(); }
    TGrainSizeAdditionCurveGraph* GetGraph() const { return graph_.get(); }
    TGrainSizeAdditionCurve* GetGrainSizeAdditionCurve() const;
    // Every series linked to the adapter (after a diagram copy).
    void LinkAdapter(TGrainSizeAdditionCurveParamAdapter* adapter);
    // The whole figure in the window's order; false for a null interface.
    bool Draw(quarn::TDrawIF* drawIF);

    std::vector<TLineData> datas;

private:
    TGrainSizeAdditionCurveParamAdapter* Adapter() const;
    bool AcceptSeries(TLineData& series);

    std::vector<std::shared_ptr<TCompositeCurveRefData>> refs_;
    std::shared_ptr<TGrainSizeAdditionCurveGraph> graph_;
};

class TGrainSizeAdditionCurve : public TOBasicGraph {
public:
    TGrainSizeAdditionCurve();
    TGrainSizeAdditionCurve(const TGrainSizeAdditionCurve& source);
    ~TGrainSizeAdditionCurve() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraph> Clone() const override;
    void ApplyIdChanges(const std::vector<int32_t>& ids) override;
    bool ResolveReferences() override { return true; }

    TGrainSizeAdditionCurveObject* AddFigure();
    void AddCompositeCurve(std::shared_ptr<TCompositeCurveData> curve);
    void RemoveCompositeCurve(int32_t id);
    int GetCompositeCurveCount() const { return static_cast<int>(curves_.size()); }
    TCompositeCurveData* GetCompositeCurve(int index) const { return curves_[static_cast<size_t>(index)].get(); }
    TGrainSizeAdditionCurveParamAdapter* GetAdapter() { return &adapter_; }

private:
    std::vector<std::shared_ptr<TCompositeCurveData>> curves_;
    TGrainSizeAdditionCurveParamAdapter adapter_;
};

std::shared_ptr<TDoBasicGraph> CreateGrainSizeAdditionCurve();

} // namespace graph_
