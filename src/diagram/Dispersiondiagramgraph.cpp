#include "diagram/Dispersiondiagramgraph.h"

#include "diagram/Basicdiagramdata.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"

namespace graph_ {

namespace {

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
    SetAxisDefaults(vert_axis_scale.left_top_axis, true, 70.0, 2.0);
    SetAxisDefaults(vert_axis_scale.right_bottom_axis, false, 100.0, 2.0);
    SetRuleDefaults(vert_axis_scale.scale);
    SetAxisDefaults(horz_axis_scale.left_top_axis, false, 100.0, 1.0);
    SetAxisDefaults(horz_axis_scale.right_bottom_axis, true, 100.0, 1.0);
    SetRuleDefaults(horz_axis_scale.scale);
    legend.font.SetSize(6);
}

TDispersionDiagramGraph::~TDispersionDiagramGraph() = default;

bool TDispersionDiagramGraph::Place(const TSymbolData& series, double& x, double& y) const
{
    double xv = 0.0, yv = 0.0;
    if (!IsPlottedValue(series.x.data, xType_, xv) || !IsPlottedValue(series.y.data, yType_, yv))
        return false;
    return ValueToX(xv * xValueScale_, x) && ValueToY(yv * yValueScale_, y);
}

void TDispersionDiagramGraph::DrawSeriesGrey(const TSymbolData& series)
{
    double x = 0.0, y = 0.0;
    if (series.symbol.GetValue() == 0 || !Place(series, x, y))
        return;
    DrawSymbolShape(x, y, 50, 1, false);
}

void TDispersionDiagramGraph::DrawSeries(const TSymbolData& series)
{
    double x = 0.0, y = 0.0;
    if (!Place(series, x, y) || !GetDrawIF())
        return;
    GetDrawIF()->SetPenColor(series.pen.Color);
    GetDrawIF()->SetBrushColor(series.fill_color.GetValue());
    DrawSymbolShape(x, y, series.size.GetValue(), series.symbol.GetValue(), series.fill_color.GetValue() != 0xFFFFFF);
}

void TDispersionDiagramGraph::AddLegendItem(const TSymbolData& series)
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
