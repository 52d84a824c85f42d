#pragma once
// The renderer of a dispersion figure: one point per sample, x value against
// y value, each in its series' symbol, size and colours; deselected points
// optionally as small grey circles; a legend of the selected ones. Values are
// multiplied by the value scales (not stored) before they are placed; a
// value that is not drawn (empty, or the -1.0 of a non-plastic consistency
// limit) is left out.

#include "graph/Basicgraph.h"

namespace graph_ {

class TSymbolData;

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
    // The drawing position of the series' point; false when it is not drawn.
    bool Place(const TSymbolData& series, double& x, double& y) const;

    double xValueScale_ = 1.0;
    double yValueScale_ = 1.0;
    int32_t xType_ = 0;
    int32_t yType_ = 0;
};

} // namespace graph_
