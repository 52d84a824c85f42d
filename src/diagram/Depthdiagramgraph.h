#pragma once
// The renderer of a depth-distribution figure: one property of the samples
// on a value axis along the top, against depth on an inverted axis at the
// left, one symbol per series at the middle of its sample's depth range.
// Values are multiplied by the value scale (not stored) before they are
// placed; a value or depth that is not drawn (empty, or the -1.0 of a
// non-plastic consistency limit) is left out, and so is a series whose place
// lies outside the plot frame: whatever the axes' ranges, no device draws a
// point beyond the frame.

#include "graph/Basicgraph.h"

namespace graph_ {

class TSingleData;

class TDepthDiagramGraph : public quarn::graph::TBasicGraph {
public:
    TDepthDiagramGraph();
    TDepthDiagramGraph(const TDepthDiagramGraph&) = default;
    ~TDepthDiagramGraph() override;

    void SetValueScale(double scale) { valueScale_ = scale; }
    double GetValueScale() const { return valueScale_; }
    // The plotted item's type, for the values that are not drawn.
    void SetValueType(int32_t type) { valueType_ = type; }
    // Whether the depth axis follows the deepest sample: on for a figure
    // made new, off once the user sets the depth range and for a figure
    // read from a file, whose stored range is kept. Not stored.
    void SetDepthRangeAuto(bool on) { depthRangeAuto_ = on; }
    bool IsDepthRangeAuto() const { return depthRangeAuto_; }
    // The depth range a new renderer shows.
    static constexpr double DefaultDepthMin = 0.0;
    static constexpr double DefaultDepthMax = 20.0;

    void DrawSeries(const TSingleData& series);
    void DrawSeriesGrey(const TSingleData& series);
    void AddLegendItem(const TSingleData& series);

private:
    bool Place(const TSingleData& series, double& x, double& y) const;

    double valueScale_ = 1.0;
    int32_t valueType_ = 0;
    bool depthRangeAuto_ = false;
};

} // namespace graph_
