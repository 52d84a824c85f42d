/*
 * Sets up the default look of a scatter renderer and draws single points and legend entries for
 * it. The free functions take the graph, value types and scales as arguments, so another renderer
 * can use them too; the class methods pass in their own members. Both drawing functions go through
 * PlaceSymbolPoint, which decides whether a point appears at all.
 */
#include "diagram/Dispersiondiagramgraph.h"

#include "diagram/Basicdiagramdata.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"

namespace graph_ {

namespace {

// Brings one axis to a known state, always linear and starting at 0; the callers choose
// visibility, upper end and auxiliary step. Hidden axes are filled in as well, so showing one
// later finds a usable range.
void SetAxisDefaults(quarn::graph::TAxis& axis, bool show, double max, double auxiliaryStep)
{
    axis.show = show;
    axis.label = QString();
    axis.show_label = true;
    axis.unit = QString();
    axis.show_unit = true;
    axis.sub_decimals = -1;
    axis.invert_axis = false;
    axis.type = quarn::graph::atInner;
    axis.primary_step = 10.0;
    axis.show_auxiliary = true;
    axis.auxiliary_step = auxiliaryStep;
    axis.SetMinValue(0.0);
    axis.SetMaxValue(max);
    axis.SetLogScale(false);
}

void SetRuleDefaults(quarn::graph::TScale& scale)
{
    scale.show = true;
    scale.show_auxiliary = false;
    scale.primary_pen.Color = 0xBFBFBF;
    scale.auxiliary_pen.Color = 0xD8D8D8;
}

} // namespace

TDispersionDiagramGraph::TDispersionDiagramGraph() : TBasicGraph(QStringLiteral("dispersion_diagram_graph"))
{
    title.text = QStringLiteral("分散図");
    size = quarn::graph::TPoint{10000, 10000};
    // By default the left axis runs from 0 to 70 and the lower one from 0 to 100; their opposite
    // axes start hidden.
    SetAxisDefaults(vert_axis_scale.left_top_axis, true, 70.0, 2.0);
    SetAxisDefaults(vert_axis_scale.right_bottom_axis, false, 100.0, 2.0);
    SetRuleDefaults(vert_axis_scale.scale);
    SetAxisDefaults(horz_axis_scale.left_top_axis, false, 100.0, 1.0);
    SetAxisDefaults(horz_axis_scale.right_bottom_axis, true, 100.0, 1.0);
    SetRuleDefaults(horz_axis_scale.scale);
    legend.font.SetSize(6);
}

TDispersionDiagramGraph::~TDispersionDiagramGraph() = default;

// The position in x and y is meaningful only when this returns true, since x may already be
// written when the y value or the frame test fails.
bool PlaceSymbolPoint(const quarn::graph::TBasicGraph& graph, const TSymbolData& series, int32_t xType,
                      int32_t yType, double xScale, double yScale, double& x, double& y)
{
    double xv = 0.0, yv = 0.0;
    // The test sees the value before scaling. A marker such as -1.0 would no longer be recognised
    // once multiplied by 1000.
    if (!IsPlottedValue(series.x.data, xType, xv) || !IsPlottedValue(series.y.data, yType, yv))
        return false;
    return graph.ValueToX(xv * xScale, x) && graph.ValueToY(yv * yScale, y) && InsidePlotFrame(graph, x, y);
}

void DrawGreySymbolPoint(quarn::graph::TBasicGraph& graph, const TSymbolData& series, int32_t xType, int32_t yType,
                         double xScale, double yScale)
{
    double x = 0.0, y = 0.0;
    if (series.symbol.GetValue() == 0 || !PlaceSymbolPoint(graph, series, xType, yType, xScale, yScale, x, y))
        return;
    // No pen is set here, so the circle takes the pen the caller has put on the interface.
    graph.DrawSymbolShape(x, y, 50, 1, false);
}

void DrawSymbolPoint(quarn::graph::TBasicGraph& graph, const TSymbolData& series, int32_t xType, int32_t yType,
                     double xScale, double yScale)
{
    double x = 0.0, y = 0.0;
    if (!graph.GetDrawIF() || !PlaceSymbolPoint(graph, series, xType, yType, xScale, yScale, x, y))
        return;
    graph.GetDrawIF()->SetPenColor(series.pen.Color);
    graph.GetDrawIF()->SetBrushColor(series.fill_color.GetValue());
    // White as fill colour means an open symbol, the same rule the legend entry follows, so both
    // look alike.
    graph.DrawSymbolShape(x, y, series.size.GetValue(), series.symbol.GetValue(), series.fill_color.GetValue() != 0xFFFFFF);
}

void AddSymbolLegendItem(quarn::graph::TBasicGraph& graph, const TSymbolData& series)
{
    quarn::graph::TLegendItem item;
    item.symbol = series.symbol.GetValue();
    item.symbol_size = series.size.GetValue();
    item.symbol_color = series.pen.Color;
    item.fill = series.fill_color.GetValue() != 0xFFFFFF;
    item.fill_color = series.fill_color.GetValue();
    // These points are not joined, so the entry shows a symbol without a line.
    item.line = false;
    item.text = series.name.GetValue();
    graph.legend.AddItem(item);
}

void TDispersionDiagramGraph::DrawSeriesGrey(const TSymbolData& series)
{
    DrawGreySymbolPoint(*this, series, xType_, yType_, xValueScale_, yValueScale_);
}

void TDispersionDiagramGraph::DrawSeries(const TSymbolData& series)
{
    DrawSymbolPoint(*this, series, xType_, yType_, xValueScale_, yValueScale_);
}

void TDispersionDiagramGraph::AddLegendItem(const TSymbolData& series)
{
    AddSymbolLegendItem(*this, series);
}

} // namespace graph_
