/*
 * Sets up the axes, rules and legend of a depth figure and draws its series as single symbols.
 * Both drawing methods go through Place, which decides whether a series has a drawable point and
 * where it lies, using the value scale and type set on the renderer beforehand. Legend entries are
 * made from the look of the series alone, without that test.
 */
#include "diagram/Depthdiagramgraph.h"

#include "diagram/Basicdiagramdata.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"

#include <cmath>

namespace graph_ {

namespace {

// Every axis set here starts at 0.0 and is linear. Whether the axis itself is shown is left to the
// caller.
void SetAxis(quarn::graph::TAxis& axis, double max, double step, double auxiliaryStep)
{
    axis.show_label = true;
    axis.show_unit = true;
    axis.type = quarn::graph::atInner;
    axis.primary_step = step;
    axis.show_auxiliary = true;
    axis.auxiliary_step = auxiliaryStep;
    axis.sub_decimals = -1;
    axis.SetMinValue(0.0);
    axis.SetMaxValue(max);
    axis.SetLogScale(false);
}

void SetRules(quarn::graph::TScale& scale)
{
    scale.primary_pen.Color = 0xBFBFBF;
    scale.auxiliary_pen.Color = 0xD8D8D8;
    scale.show = true;
    scale.show_auxiliary = false;
}

} // namespace

TDepthDiagramGraph::TDepthDiagramGraph() : TBasicGraph(QStringLiteral("depth_diagram_graph"))
{
    size = quarn::graph::TPoint{7500, 10000};
    title.text = QStringLiteral("深度分布図");
    quarn::graph::TAxis& depth = vert_axis_scale.left_top_axis;
    depth.label = QStringLiteral("深度");
    depth.unit = QStringLiteral("m");
    depth.invert_axis = true;
    // Starts from 0.0, equal to DefaultDepthMin, so a new axis agrees with the range that
    // AutoScaleDepthAxis widens.
    SetAxis(depth, DefaultDepthMax, 5.0, 1.0);
    SetAxis(vert_axis_scale.right_bottom_axis, 100.0, 10.0, 2.0);
    horz_axis_scale.left_top_axis.show = true;
    SetAxis(horz_axis_scale.left_top_axis, 100.0, 10.0, 1.0);
    horz_axis_scale.right_bottom_axis.show = false;
    SetAxis(horz_axis_scale.right_bottom_axis, 100.0, 10.0, 1.0);
    horz_axis_scale.scale_side = quarn::graph::gipLeftTop;
    SetRules(vert_axis_scale.scale);
    SetRules(horz_axis_scale.scale);
    legend.font.SetSize(6);
}

TDepthDiagramGraph::~TDepthDiagramGraph() = default;

bool TDepthDiagramGraph::Place(const TSingleData& series, double& x, double& y) const
{
    double value = 0.0;
    // Tested on the value as stored, before scaling: a marker of -1.0 times 1000 would no longer
    // be recognised.
    if (!IsPlottedValue(series.x.data, valueType_, value))
        return false;
    const double depth = series.GetMiddleDepthValue();
    if (quarn::IsNoValueDouble(depth) || !std::isfinite(depth))
        return false;
    // The frame test needs both converted coordinates, so it comes last. x and y are meant for use
    // only when the result is true.
    return ValueToX(value * valueScale_, x) && ValueToY(depth, y) && InsidePlotFrame(*this, x, y);
}

void TDepthDiagramGraph::DrawSeries(const TSingleData& series)
{
    double x = 0.0, y = 0.0;
    if (!GetDrawIF() || !Place(series, x, y))
        return;
    GetDrawIF()->SetPenColor(series.pen.Color);
    GetDrawIF()->SetBrushColor(series.fill_color.GetValue());
    // A white fill stands for a hollow symbol, so the fill flag is off for 0xFFFFFF.
    DrawSymbolShape(x, y, series.size.GetValue(), series.symbol.GetValue(), series.fill_color.GetValue() != 0xFFFFFF);
}

// Sets no colours, so the symbol takes the pen and brush already in force. Symbol 0 is skipped.
void TDepthDiagramGraph::DrawSeriesGrey(const TSingleData& series)
{
    double x = 0.0, y = 0.0;
    if (series.symbol.GetValue() == 0 || !Place(series, x, y))
        return;
    DrawSymbolShape(x, y, series.size.GetValue(), series.symbol.GetValue(), series.fill_color.GetValue() != 0xFFFFFF);
}

void TDepthDiagramGraph::AddLegendItem(const TSingleData& series)
{
    quarn::graph::TLegendItem item;
    item.symbol = series.symbol.GetValue();
    item.symbol_size = series.size.GetValue();
    item.symbol_color = series.pen.Color;
    item.fill = series.fill_color.GetValue() != 0xFFFFFF;
    item.fill_color = series.fill_color.GetValue();
    item.line = false;
    item.text = series.name.GetValue();
    legend.AddItem(item);
}

} // namespace graph_
