#pragma once
// The two-axis diagrams (dispersion diagram, plasticity chart): one
// test-data item against another, the values of one sample paired.
//
// - TBasicDiagram: "x_adapter", "y_adapter", "name", "graph_type" and
//   "graph_objects"; pairs the entries of its two items (CollectDataPairs).
//   An x entry takes the y entry of its own sample; only where a sample has
//   none does a y entry of another sample of the same site (both sites set)
//   whose depths touch or overlap stand in, and it never displaces a
//   sample's own value.
// - TBasicDiagramObject: a figure of such a diagram; its points are symbol
//   series ("datas" > "sym_data"). Its filter ("name" ... "sites") is written
//   after "id"/"tag" and before "datas", and read when present.
// - Axis widening after a refresh, shared with the depth figure: values that
//   are not drawn (empty, and -1.0 of the consistency limits, which is how
//   "NP" arrives) never widen an axis; a logarithmic axis widens by whole
//   decades from positive values.

#include "diagram/Basicgraphdata.h"
#include "diagram/Graphobjectdefine.h"

#include <memory>
#include <vector>

class TTestData;

namespace quarn::graph {
class TAxis;
class TBasicGraph;
} // namespace quarn::graph

namespace graph_ {

struct TTestDataPair {
    TTestData* x = nullptr;
    TTestData* y = nullptr;
};

// Whether a value of an item of the type is drawn: not empty and, for the
// liquid limit, plastic limit and plasticity index, not -1.0. value gets
// the real.
bool IsPlottedValue(const quarn::TValiant& value, int32_t type, double& real);
// Whether the value of an item of the type is the non-plastic marker: -1.0
// of the liquid limit, plastic limit or plasticity index. Sheets show it as
// "NP", never as the number.
bool IsNonPlasticValue(const quarn::TValiant& value, int32_t type);
// The text a data sheet shows for a value of an item of the type, as stored:
// "NP" for the non-plastic marker, nothing for no value, else its own text.
QString StoredValueText(const quarn::TValiant& value, int32_t type);

// Widen min and max to the values (only the drawn ones, disabled points
// included); true when either moved.
bool GetValueRange(double& min, double& max, const std::vector<double>& values);
// The rounding rules of the figures' axes; true when min, max and step were
// recomputed. Both change nothing without a value outside the range.
bool RoundPercentRange(double& min, double& max, double& step, const std::vector<double>& values);
bool RoundRange(double& min, double& max, double& step, const std::vector<double>& values);
// A logarithmic axis: the widened ends become whole decades; nothing for no
// positive value outside the range.
bool RoundLogRange(double& min, double& max, const std::vector<double>& values);
// One axis after a refresh: the rule that fits the axis, then the axis
// setters.
void AutoScaleAxis(quarn::graph::TAxis& axis, bool percent, const std::vector<double>& values);
// The default range of an item type on an axis.
void ApplyAxisDefaults(quarn::graph::TAxis& axis, int32_t type);
// Whether a drawing position lies inside the graph's plot frame, edges
// included. The figures leave out every point outside it: the devices do not
// clip, and a point beyond the frame would land on the axis labels, the
// title or off the paper.
bool InsidePlotFrame(const quarn::graph::TBasicGraph& graph, double x, double y);

class TSymbolData : public TPairData {
public:
    TSymbolData(TBasicParamAdapter* xAdapter, TBasicParamAdapter* yAdapter)
        : TPairData(xAdapter, yAdapter, QStringLiteral("sym_data"))
    {
    }
    TSymbolData(const TSymbolData&) = default;
    TSymbolData(TSymbolData&&) = default;
    ~TSymbolData() override;
};

class TBasicDiagramObject;

class TBasicDiagram : public TDoBasicGraph {
public:
    TBasicDiagram(const QString& elementName, const QString& name, int32_t kind);
    TBasicDiagram(const TBasicDiagram& source);
    ~TBasicDiagram() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    void RefreshAll() override;
    void ApplyIdChanges(const std::vector<int32_t>& ids) override;
    void ReloadAll() override;
    bool ResolveReferences() override;

    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    TBasicDiagramObject* GetObject(int index) const { return objects_[static_cast<size_t>(index)].get(); }
    void AddObject(std::shared_ptr<TBasicDiagramObject> object);
    // Puts the figure before the one at index (figures from there on move up
    // by one); an index past the end appends, a negative one inserts first.
    void InsertObject(int index, std::shared_ptr<TBasicDiagramObject> object);
    void DeleteObject(int index);

    void SetDataAdapters(test_data::ecTestDataType xKind, int32_t xId, test_data::ecTestDataType yKind, int32_t yId);
    void SwapAxes();
    // Appends the pairs; the count the list holds afterwards. With ids only
    // entries whose own id is listed take part. Without both items resolved,
    // or without an x entry that is not rejected, 0 and the list untouched.
    int CollectDataPairs(std::vector<TTestDataPair>& pairs, const std::vector<int32_t>* ids = nullptr);

    TDataAdapter x_adapter{QStringLiteral("x_adapter")};
    TDataAdapter y_adapter{QStringLiteral("y_adapter")};

private:
    std::vector<std::shared_ptr<TBasicDiagramObject>> objects_;
};

class TBasicDiagramObject : public TDoBasicGraphObject {
public:
    TBasicDiagramObject(TDoBasicGraph* owner, const QString& elementName, const QString& tag = QString());
    TBasicDiagramObject(TDoBasicGraph* owner, const TBasicDiagramObject& source);
    ~TBasicDiagramObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    void Refresh() override;
    void Reload() override;
    int GetDataCount() const override { return GetPointCount(); }
    bool SetDataEnabled(int index, bool enabled) override;
    virtual quarn::graph::TBasicGraph* GetGraph() = 0;

    TBasicDiagram* GetOwner() const { return owner_; }
    void SetOwner(TBasicDiagram* owner) { owner_ = owner; }
    int GetPointCount() const { return static_cast<int>(points.size()); }
    TSymbolData& GetPoint(int index) { return points[static_cast<size_t>(index)]; }
    void AddPoint(const TTestDataPair& pair);
    void AddPoints(const std::vector<TTestDataPair>& pairs);
    void SetupAxes(quarn::graph::TBasicGraph* graph);
    void AutoScaleAxes();
    // The points' x (y) values as reals, for the axis widening.
    std::vector<double> PlottedValues(bool x) const;

    std::vector<TSymbolData> points;
    bool x_percent = false;
    bool y_percent = false;

protected:
    bool AcceptDataPair(const TTestDataPair& pair);
    bool AcceptPoint(TSymbolData& point);

private:
    TBasicDiagram* owner_;
};

// Draws a figure whose items are series of one kind (points of a dispersion
// diagram, depth series): the legend of the enabled items placed with the
// plot area, the background, the disabled items in grey when asked, the
// enabled ones over them, the legend last.
// DrawIF is the drawing interface, a template argument so that this header
// needs only its declaration.
template <typename Graph, typename Item, typename DrawIF>
void DrawFigureSeries(Graph& graph, const std::vector<Item>& items, bool drawDisabled, DrawIF* drawIF)
{
    graph.legend.items.clear();
    for (const auto& item : items) {
        if (item.enable.GetValue())
            graph.AddLegendItem(item);
    }
    graph.AutoPlaceLegend();
    graph.AutoPlacePlotArea();
    graph.PrepareDraw(drawIF);
    drawIF->BeginDraw();
    graph.DrawBackground();
    graph.UpdatePlotArea();
    drawIF->SetPenStyle(1, 100);
    if (drawDisabled) {
        drawIF->SetPenWidth(1);
        drawIF->SetPenColor(0xC0C0C0);
        drawIF->SetBrushColor(0xC0C0C0);
        for (const auto& item : items) {
            if (!item.enable.GetValue())
                graph.DrawSeriesGrey(item);
        }
    }
    drawIF->SetPenWidth(2);
    for (const auto& item : items) {
        if (item.enable.GetValue())
            graph.DrawSeries(item);
    }
    graph.DrawLegend();
    drawIF->EndDraw();
}

} // namespace graph_
