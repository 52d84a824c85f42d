#include "diagram/Sensitivityratiograph.h"

#include "dataio/Xmldocument.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "diagram/Sensitivityratiodata.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"

#include <cmath>

namespace graph_ {

namespace {

using quarn::graph::MaxTickCount;

void SetAxis(quarn::graph::TAxis& axis, const QString& label, const QString& unit, bool showUnit, int32_t decimals,
             double min, double max, bool log, double step, bool auxiliary, double auxiliaryStep)
{
    axis.show = true;
    axis.label = label;
    axis.show_label = true;
    axis.unit = unit;
    axis.show_unit = showUnit;
    axis.sub_decimals = decimals;
    axis.invert_axis = false;
    axis.type = quarn::graph::atInner;
    axis.primary_step = step;
    axis.show_auxiliary = auxiliary;
    axis.auxiliary_step = auxiliaryStep;
    axis.SetLogScale(log);
    axis.SetMinValue(min);
    axis.SetMaxValue(max);
}

void SetRules(quarn::graph::TScale& scale)
{
    scale.show = true;
    scale.show_auxiliary = false;
    scale.primary_pen.Color = 0xBFBFBF;
    scale.auxiliary_pen.Color = 0xD8D8D8;
}

struct TStLabel {
    int st;
    double x;
    int32_t angle;
};

constexpr TStLabel kStLabels[] = {{1, 0.11, -60},  {2, 0.18, -58},  {4, 0.26, -56}, {8, 0.35, -54},
                                  {16, 0.435, -51}, {32, 0.52, -48}, {64, 0.6, -46}};

} // namespace

TSensitivityRatioGraph::TSensitivityRatioGraph() : TBasicGraph(QStringLiteral("for_sensitivity_ratio_graph"))
{
    title.text = QStringLiteral("土の状態図(鋭敏比)");
    size = quarn::graph::TPoint{10000, 10000};
    vert_axis_scale.right_bottom_axis.show = false;
    SetAxis(vert_axis_scale.left_top_axis, QStringLiteral("非排水せん断強さ s_u~"), QStringLiteral("kN/m^2~"), true, 0,
            0.0, 2000.0, true, 10.0, true, 1.0);
    SetRules(vert_axis_scale.scale);
    horz_axis_scale.left_top_axis.show = false;
    SetAxis(horz_axis_scale.right_bottom_axis, QStringLiteral("液性指数 I_L~"), QString(), false, 1, -0.2, 1.6, false,
            0.2, false, 0.1);
    SetRules(horz_axis_scale.scale);
    legend.font.SetSize(6);
}

TSensitivityRatioGraph::~TSensitivityRatioGraph() = default;

double TSensitivityRatioGraph::Strength(double k, double liquidity)
{
    return k / std::pow(liquidity + 0.73, 5.2);
}

double TSensitivityRatioGraph::Liquidity(double k, double strength)
{
    return std::pow(k / strength, 1.0 / 5.2) - 0.73;
}

bool TSensitivityRatioGraph::LoadBody(quarn::TXmlNode* element)
{
    // A present setting that does not read, a colour too, fails the read.
    const quarn::param::TStrictReading strict;
    return TBasicGraph::LoadBody(element) && LoadStrictBool(element, show_clay_division) &&
           LoadStrictBool(element, show_st_lines) && LoadStrictBool(element, fill_sensitive_part) &&
           sensitive_clay_color.Load(element, false) && very_sensitive_clay_color.Load(element, false);
}

bool TSensitivityRatioGraph::SaveBody(quarn::TXmlNode* element)
{
    return TBasicGraph::SaveBody(element) && show_clay_division.Save(element) && show_st_lines.Save(element) &&
           fill_sensitive_part.Save(element) && sensitive_clay_color.Save(element) &&
           very_sensitive_clay_color.Save(element);
}

void TSensitivityRatioGraph::CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    TBasicGraph::CalcPlotRect(left, top, right, bottom);
    if (show_clay_division.GetValue())
        right -= 1000;
}

bool TSensitivityRatioGraph::AxesFinite() const
{
    const quarn::graph::TAxis& x = horz_axis_scale.right_bottom_axis;
    const quarn::graph::TAxis& y = vert_axis_scale.left_top_axis;
    return std::isfinite(x.effective_min) && std::isfinite(x.effective_max) && std::isfinite(y.effective_min) &&
           std::isfinite(y.effective_max) && y.effective_min > 0.0;
}

void TSensitivityRatioGraph::FillRegion(double k, double x0, int32_t color)
{
    quarn::TDrawIF* drawIF = GetDrawIF();
    const double xmax = horz_axis_scale.right_bottom_axis.effective_max;
    const double ymin = vert_axis_scale.left_top_axis.effective_min;
    drawIF->SetBrushColor(color);
    MoveToValue(x0, 100);
    double y = Strength(k, x0);
    if (ymin > y) {
        // The curve lies below the plot at x0: the region is cut at the
        // plot's bottom edge, not drawn beneath the axis.
        LineToValue(x0, ymin);
        LineToValue(xmax, ymin);
    } else {
        LineToValue(x0, y);
        bool atBottom = false;
        double x = x0 + 0.1;
        for (int step = 0; x < xmax && step < MaxTickCount; ++step, x += 0.1) {
            y = Strength(k, x);
            if (y < ymin) {
                LineToValue(Liquidity(k, ymin), ymin);
                LineToValue(xmax, ymin);
                atBottom = true;
                break;
            }
            LineToValue(x, y);
        }
        if (!atBottom && y > ymin) {
            y = Strength(k, xmax);
            if (y >= ymin) {
                LineToValue(xmax, y);
            } else {
                LineToValue(Liquidity(k, ymin), ymin);
                LineToValue(xmax, ymin);
            }
        }
    }
    LineToValue(xmax, 100);
    LineToValue(x0, 100);
    drawIF->FlushPath(true, true, false);
}

bool TSensitivityRatioGraph::FillSensitiveRegions()
{
    const double ymin = vert_axis_scale.left_top_axis.effective_min;
    if (!fill_sensitive_part.GetValue() || !(ymin < 100.0))
        return true;
    quarn::TDrawIF* drawIF = GetDrawIF();
    if (AxesFinite()) {
        const double xmax = horz_axis_scale.right_bottom_axis.effective_max;
        if (xmax > 0.4)
            FillRegion(72.0, 0.4, sensitive_clay_color.GetValue());
        if (xmax > 1.0)
            FillRegion(144.0, 1.0, very_sensitive_clay_color.GetValue());
    }
    drawIF->SetBrushColor(0);
    drawIF->SetFontSize(8);
    drawIF->SetFontColor(0x808080);
    drawIF->SetFontType(2);
    TextOutValue(0.7, 70, 18, QStringLiteral("鋭敏粘土"));
    TextOutValue(1.2, 70, 18, QStringLiteral("超鋭敏"));
    TextOutValue(1.2, 50, 18, QStringLiteral("粘　土"));
    drawIF->SetFontColor(0);
    drawIF->SetFontType(1);
    return true;
}

bool TSensitivityRatioGraph::DrawStLines()
{
    if (!show_st_lines.GetValue())
        return true;
    quarn::TDrawIF* drawIF = GetDrawIF();
    const double xmin = horz_axis_scale.right_bottom_axis.effective_min;
    const double xmax = horz_axis_scale.right_bottom_axis.effective_max;
    const double ymin = vert_axis_scale.left_top_axis.effective_min;
    const double ymax = vert_axis_scale.left_top_axis.effective_max;
    drawIF->SetPenColor(0xD48D54);
    if (AxesFinite()) {
        for (const TStLabel& label : kStLabels) {
            const double k = 18.0 * label.st;
            // The curve has no value at -0.73; it starts where it is finite.
            double x0 = xmin < -0.72 ? -0.72 : xmin;
            double y = Strength(k, x0);
            if (y > ymax) {
                y = ymax;
                x0 = Liquidity(k, ymax);
                if (x0 >= xmax)
                    continue;
            }
            MoveToValue(x0, y);
            bool atBottom = false;
            double x = x0 + 0.1;
            for (int step = 0; x < xmax && step < MaxTickCount; ++step, x += 0.1) {
                y = Strength(k, x);
                if (y < ymin) {
                    LineToValue(Liquidity(k, ymin), ymin);
                    atBottom = true;
                    break;
                }
                LineToValue(x, y);
            }
            if (!atBottom && y > ymin) {
                y = Strength(k, xmax);
                if (y < ymin)
                    LineToValue(Liquidity(k, ymin), ymin);
                else
                    LineToValue(xmax, y);
            }
            drawIF->FlushPath(false, false, true);
        }
    }
    drawIF->SetPenColor(0);
    drawIF->SetFontType(2);
    drawIF->SetFontSize(6);
    for (const TStLabel& label : kStLabels) {
        drawIF->SetFontAngle(label.angle);
        TextOutValue(label.x, Strength(18.0 * label.st, label.x), 34, QStringLiteral("St=%1").arg(label.st));
    }
    drawIF->SetFontType(1);
    drawIF->SetFontAngle(0);
    return true;
}

bool TSensitivityRatioGraph::DrawClayDivision()
{
    if (!show_clay_division.GetValue())
        return true;
    quarn::TDrawIF* drawIF = GetDrawIF();
    const double ymin = vert_axis_scale.left_top_axis.effective_min;
    const double ymax = vert_axis_scale.left_top_axis.effective_max;
    // The ends of the range belong to it: 2^-52 added to 10000 is lost, so
    // the comparisons include the ends.
    const double eps = quarn::DoubleEpsilon();
    drawIF->SetPenColor(0);
    double xr = 0.0;
    if (!ValueToX(horz_axis_scale.right_bottom_axis.effective_max, xr) || !std::isfinite(xr))
        return true;
    const int32_t ixr = static_cast<int32_t>(std::trunc(xr));
    const auto place = [this](double v, double& y) { return ValueToY(v, y) && std::isfinite(y); };
    static constexpr double ticks[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    for (int i = 0; i < 16; ++i) {
        const double v = ticks[i];
        double y = 0.0;
        if (v >= ymin - eps && v <= ymax + eps && place(v, y))
            drawIF->HorzLine(ixr, static_cast<int32_t>(std::trunc(y)), i % 3 == 0 ? 1000 : 500);
    }
    const auto between = [&](int32_t x, double lo, double hi, const QString& text) {
        double ylo = 0.0, yhi = 0.0;
        if (lo >= ymin - eps && hi <= ymax + eps && place(lo, ylo) && place(hi, yhi))
            drawIF->TextOut(x, static_cast<int32_t>(std::trunc((ylo + yhi) / 2.0)), 18, text);
    };
    for (double d = 0.1; d < 2000.0; d *= 10.0) {
        between(ixr + 250, d, 2 * d, QStringLiteral("弱"));
        between(ixr + 250, 2 * d, 5 * d, QStringLiteral("中"));
        between(ixr + 250, 5 * d, 10 * d, QStringLiteral("強"));
    }
    drawIF->SetFontType(3);
    between(ixr + 750, 0.1, 1, QStringLiteral("液状粘土"));
    between(ixr + 750, 1, 10, QStringLiteral("軟弱粘土"));
    between(ixr + 750, 10, 100, QStringLiteral("普通粘土"));
    between(ixr + 750, 100, 1000, QStringLiteral("硬質粘土"));
    between(ixr + 750, 1000, 10000, QStringLiteral("固形粘土"));
    drawIF->SetFontType(1);
    return true;
}

bool TSensitivityRatioGraph::DrawBackground()
{
    quarn::TDrawIF* drawIF = GetDrawIF();
    if (!drawIF)
        return false;
    // The regions are placed through the plot's mapping.
    UpdatePlotArea();
    const bool background = show_background.GetValue();
    if (background) {
        drawIF->SetBrushColor(background_color.GetValue());
        drawIF->FillRect(quarn::draw::TDrawRect{0, 0, size.x, size.y});
    }
    if (!FillSensitiveRegions())
        return false;
    show_background = false;
    drawIF->SetFontSize(15);
    const bool frame = TBasicGraph::DrawBackground();
    show_background = background;
    if (!frame)
        return false;
    const bool band = DrawClayDivision();
    const bool curves = DrawStLines();
    return band && curves;
}

void TSensitivityRatioGraph::AddLegendItem(const TSensitivityRatioData& point)
{
    quarn::graph::TLegendItem item;
    item.symbol = point.symbol.GetValue();
    item.symbol_size = point.size.GetValue();
    item.symbol_color = point.pen.Color;
    item.fill = point.fill_color.GetValue() != 0xFFFFFF;
    item.fill_color = point.fill_color.GetValue();
    item.line = false;
    item.line_pen = point.pen.GetPen();
    item.text = point.name.GetValue();
    legend.AddItem(item);
}

void TSensitivityRatioGraph::DrawPoint(const TSensitivityRatioData& point)
{
    if (!point.IsPlotted())
        return;
    const int32_t fill = point.fill_color.GetValue();
    SetSymbolStyle(point.symbol.GetValue(), point.pen.Color, fill, fill != 0xFFFFFF);
    PlotSymbol(point.li.GetValue(), point.sL.GetValue(), point.size.GetValue());
}

void TSensitivityRatioGraph::DrawPointGrey(const TSensitivityRatioData& point)
{
    if (!point.IsPlotted())
        return;
    SetSymbolStyle(point.symbol.GetValue(), 0x808080, 0x808080, false);
    PlotSymbol(point.li.GetValue(), point.sL.GetValue(), 100);
}

} // namespace graph_
