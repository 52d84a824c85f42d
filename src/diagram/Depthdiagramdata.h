#pragma once
// The depth-distribution diagram (kind 2, "深度分布図"): one test-data item
// against depth, one point per sample. Stored as "x_adapter", "name",
// "graph_type", "graph_objects" (> "depth_diagram_object").
//
// A figure stores its filter, then its series ("datas" > "s_data": point
// names, looks and check marks), then its renderer ("depth_diagram_graph");
// "datas" is optional on reading. Refresh keeps a series whose entry is
// still there, whatever the figure read or the user set on it.
//
// The depth axis of a figure made new follows the deepest plotted sample
// (AutoScaleDepthAxis) until the user sets its range; a figure read from a
// file keeps the range it stored.

#include "diagram/Basicgraphdata.h"
#include "diagram/Depthdiagramgraph.h"
#include "diagram/Graphobjectdefine.h"

#include <memory>
#include <vector>

class TTestData;

namespace quarn {
class TDrawIF;
}

namespace graph_ {

class TDepthDiagramObject;

class TDepthDiagram : public TDoBasicGraph {
public:
    TDepthDiagram();
    TDepthDiagram(const TDepthDiagram& source);
    ~TDepthDiagram() override;

    static std::shared_ptr<TDoBasicGraph> Create();

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> ReadObject(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraph> Clone() const override;
    void RefreshAll() override;
    void ApplyIdChanges(const std::vector<int32_t>& ids) override;
    void ReloadAll() override;
    bool ResolveReferences() override;

    void SetXData(test_data::ecTestDataType kind, int32_t itemId);
    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    TDepthDiagramObject* GetObject(int index) const { return objects_[static_cast<size_t>(index)].get(); }
    void AddObject(std::shared_ptr<TDepthDiagramObject> object);
    // Puts the figure before the one at index (figures from there on move up
    // by one); an index past the end appends, a negative one inserts first.
    void InsertObject(int index, std::shared_ptr<TDepthDiagramObject> object);
    void DeleteObject(int index);
    // The entries of the plotted item, not rejected (by the ids, in their
    // order, when given); 0 and the list untouched while unresolved.
    int CollectTestData(std::vector<TTestData*>& entries, const std::vector<int32_t>* ids = nullptr);

    TDataAdapter x_adapter{QStringLiteral("x_adapter")};

private:
    std::vector<std::shared_ptr<TDepthDiagramObject>> objects_;
};

class TDepthDiagramObject : public TDoBasicGraphObject {
public:
    explicit TDepthDiagramObject(TDoBasicGraph* owner);
    TDepthDiagramObject(TDoBasicGraph* owner, const TDepthDiagramObject& source);
    ~TDepthDiagramObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TDoBasicGraphObject> Clone(TDoBasicGraph* owner) const override;
    void Refresh() override;
    void Reload() override;
    int GetDataCount() const override { return static_cast<int>(datas.size()); }
    bool SetDataEnabled(int index, bool enabled) override;

    TDepthDiagramGraph* GetGraph() const { return graph_.get(); }
    TDepthDiagram* GetOwner() const { return owner_; }
    void SetOwner(TDepthDiagram* owner) { owner_ = owner; }
    void SetSiteId(int32_t siteId);
    TSingleData* GetData(int index) { return &datas[static_cast<size_t>(index)]; }
    void AddSeries(TTestData* entry);
    void AddSeriesList(const std::vector<TTestData*>& entries);
    void UpdateValueScale();
    static double UnitScale(test_data::ecTestDataType kind, const QString& unit);
    void SetupAxes();
    void AutoScaleAxis();
    // While the renderer's depth range follows the data: the default range
    // widened to the shallowest and deepest plotted depths, each end rounded
    // out to a whole primary step (a coarser step of 1, 2 or 5 times a power
    // of ten when more than 20 steps would be needed). Nothing otherwise.
    void AutoScaleDepthAxis();
    // The whole figure in the depth window's order; false when the
    // interface is null.
    bool Draw(quarn::TDrawIF* drawIF);

    TReferenceId site_id;
    bool percent = false;
    std::vector<TSingleData> datas;

protected:
    bool AcceptTestData(TTestData* entry);
    bool AcceptSeries(TSingleData& series);

private:
    TDepthDiagram* owner_;
    std::shared_ptr<TDepthDiagramGraph> graph_;
};

} // namespace graph_
