#pragma once
// The renderer of a dispersion figure: one point per sample, x value against
// y value, each in its series' symbol, size and colours; deselected points
// optionally as small grey circles; a legend of the selected ones. Values are
// multiplied by the value scales (not stored) before they are placed; a
// value that is not drawn (empty, or the -1.0 of a non-plastic consistency
// limit) is left out, and so is a point outside the plot frame.

#include "graph/Basicgraph.h"

namespace graph_ {

class TSymbolData;

// What both symbol renderers (dispersion, plasticity) do with one point.
// The drawing position of the point, the values times the scales; false when
// a value is not drawn, cannot be placed or lies outside the plot frame.
bool PlaceSymbolPoint(const quarn::graph::TBasicGraph& graph, const TSymbolData& series, int32_t xType,
                      int32_t yType, double xScale, double yScale, double& x, double& y);
// The grey open circle of size 50 of a deselected point (nothing for symbol
// 0), and a selected point in its own colours.
void DrawGreySymbolPoint(quarn::graph::TBasicGraph& graph, const TSymbolData& series, int32_t xType, int32_t yType,
                         double xScale, double yScale);
void DrawSymbolPoint(quarn::graph::TBasicGraph& graph, const TSymbolData& series, int32_t xType, int32_t yType,
                     double xScale, double yScale);
// The legend entry of a point: its symbol, size, colours and name, filled
// unless the fill colour is white.
void AddSymbolLegendItem(quarn::graph::TBasicGraph& graph, const TSymbolData& series);

class TDispersionDiagramGraph : public quarn::graph::TBasicGraph {
public:
    TDispersionDiagramGraph();
    TDispersionDiagramGraph(const TDispersionDiagramGraph&) = default;
    ~TDispersionDiagramGraph() override;

    void SetValueScales(double xScale, double yScale)
    {
        xValueScale_ = xScale;
        yValueScale_ = yScale;
    }
    double GetXValueScale() const { return xValueScale_; }
    double GetYValueScale() const { return yValueScale_; }
    // The item types of the two axes, for the values that are not drawn.
    void SetValueTypes(int32_t xType, int32_t yType)
    {
        xType_ = xType;
        yType_ = yType;
    }

    void DrawSeriesGrey(const TSymbolData& series);
    void DrawSeries(const TSymbolData& series);
    void AddLegendItem(const TSymbolData& series);

private:
    double xValueScale_ = 1.0;
    double yValueScale_ = 1.0;
    int32_t xType_ = 0;
    int32_t yType_ = 0;
};

} // namespace graph_
