/*
 * Sets up the chart's fixed axes and pens and draws its rules, classification lines, labels and
 * symbols. DrawBackground lets the base class draw first and then lays the lines over it through
 * LineInFrame, which clips them to the effective axis ranges. DrawAxisScale chooses between the
 * base class's full rules and rules cut at the 45-degree line. The switches and pens are
 * parameters saved and loaded with the graph, and the series calls hand each point to the symbol
 * helpers with the two test numbers.
 */
#include "diagram/Plasticitydiagramgraph.h"

#include "diagram/Basicdiagramdata.h"
#include "diagram/Dispersiondiagramgraph.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"

#include <algorithm>
#include <cmath>

namespace graph_ {

namespace {

// These are the numbers under which TPlasticityDiagram::Initialize finds the two tests. Both
// places have to agree, or the points would be read from other tests than the chart is bound to.
constexpr int32_t kLiquidLimit = 14;
constexpr int32_t kPlasticityIndex = 16;

// Puts one axis into the chart's starting state: linear, from 0 to max, with a main step of 10.
// Only what differs between the four axes is a parameter.
void SetAxis(quarn::graph::TAxis& axis, bool show, const QString& label, const QString& unit, bool showUnit,
             int32_t decimals, double max, bool auxiliary, double auxiliaryStep)
{
    axis.show = show;
    axis.label = label;
    axis.show_label = true;
    axis.unit = unit;
    axis.show_unit = showUnit;
    axis.sub_decimals = decimals;
    axis.invert_axis = false;
    axis.type = quarn::graph::atInner;
    axis.primary_step = 10.0;
    axis.show_auxiliary = auxiliary;
    axis.auxiliary_step = auxiliaryStep;
    axis.SetMinValue(0.0);
    axis.SetMaxValue(max);
    axis.SetLogScale(false);
}

void SetRules(quarn::graph::TScale& scale)
{
    scale.show = true;
    scale.show_auxiliary = false;
    scale.primary_pen.Color = 0xBFBFBF;
    scale.auxiliary_pen.Color = 0xD8D8D8;
}

// The part of the segment a-b inside [x0, x1] x [y0, y1] (Liang-Barsky);
// false when none of it is.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double x0, double x1, double y0, double y1)
{
    // The segment is a + t * (b - a), and t0 to t1 is the part still inside. Cutting
    // (0,0)-(100,100) to x 0..50 and y 0..60 gives t1 = 0.5 from the right side; the top would
    // allow 0.6, so b becomes (50,50).
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, and dividing would be by zero. It is either
        // wholly outside the side or not limited by it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this side, which raises the start; a
        // positive one means it leaves, which lowers the end.
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is kept because ax and ay are overwritten before the new end is worked out from
    // it.
    const double sx = ax, sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    return true;
}

} // namespace

void TPlasticityDiagramGraph::LineInFrame(const std::vector<std::pair<double, double>>& points)
{
    if (points.size() < 2)
        return;
    const quarn::graph::TAxis& x = horz_axis_scale.right_bottom_axis;
    const quarn::graph::TAxis& y = vert_axis_scale.left_top_axis;
    // The effective limits are sorted, so the inside test holds whichever of the two is larger.
    const double x0 = std::min(x.effective_min, x.effective_max), x1 = std::max(x.effective_min, x.effective_max);
    const double y0 = std::min(y.effective_min, y.effective_max), y1 = std::max(y.effective_min, y.effective_max);
    const auto inside = [&](const std::pair<double, double>& p) {
        return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
    };
    // A polyline wholly inside is drawn in one go, with its corners joined.
    if (std::all_of(points.begin(), points.end(), inside)) {
        MoveToValue(points.front().first, points.front().second);
        for (size_t i = 1; i < points.size(); ++i)
            LineToValue(points[i].first, points[i].second);
        return;
    }
    // Narrowed axes: only the part of each segment inside the frame.
    for (size_t i = 1; i < points.size(); ++i) {
        double ax = points[i - 1].first, ay = points[i - 1].second;
        double bx = points[i].first, by = points[i].second;
        if (!ClipSegment(ax, ay, bx, by, x0, x1, y0, y1))
            continue;
        // Each clipped piece starts with its own move, as the previous piece may have ended
        // elsewhere or been left out.
        MoveToValue(ax, ay);
        LineToValue(bx, by);
    }
}

TPlasticityDiagramGraph::TPlasticityDiagramGraph() : TBasicGraph(QStringLiteral("plasticity_diagram_graph"))
{
    ab_line = quarn::TPenSet(4, 0x3F3F3F, quarn::TPenSet::StyleSolid);
    line_45 = quarn::TPenSet(3, 0xBFBFBF, quarn::TPenSet::StyleDash);
    size = quarn::graph::TPoint{10000, 7000};
    title.text = QStringLiteral("塑性図");
    legend.font.SetSize(6);
    SetAxis(vert_axis_scale.left_top_axis, true, QStringLiteral("塑性指数"), QString(), false, 0, 60.0, false, 2.0);
    SetAxis(vert_axis_scale.right_bottom_axis, false, QString(), QString(), true, 0, 100.0, false, 2.0);
    SetRules(vert_axis_scale.scale);
    SetAxis(horz_axis_scale.left_top_axis, false, QString(), QString(), true, -1, 100.0, true, 1.0);
    SetAxis(horz_axis_scale.right_bottom_axis, true, QStringLiteral("液性限界"), QStringLiteral("%"), true, 0, 100.0,
            false, 2.0);
    SetRules(horz_axis_scale.scale);
}

TPlasticityDiagramGraph::~TPlasticityDiagramGraph() = default;

bool TPlasticityDiagramGraph::LoadBody(quarn::TXmlNode* element)
{
    if (!TBasicGraph::LoadBody(element))
        return false;
    // Reading stops at the first setting that fails, and a failure here fails the whole graph.
    return ab_line.Load(element, false) && line_45.Load(element, false) && show_ab_label.Load(element, false) &&
           show_45_line.Load(element, false) && show_area_label.Load(element, false);
}

bool TPlasticityDiagramGraph::SaveBody(quarn::TXmlNode* element)
{
    return TBasicGraph::SaveBody(element) && ab_line.Save(element) && line_45.Save(element) &&
           show_ab_label.Save(element) && show_45_line.Save(element) && show_area_label.Save(element);
}

void TPlasticityDiagramGraph::DrawCutRules(double step, double max, bool vertical)
{
    // A step of 0, below or not finite, or one that gives more rules than
    // an axis ever shows, draws none.
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(max) || max / step > quarn::graph::MaxTickCount)
        return;
    quarn::TDrawIF* drawIF = GetDrawIF();
    // The right edge of the plot area, where the horizontal rules end.
    const double right = x0 + graph_size.x;
    double zeroY = 0.0;
    if (!ValueToY(0.0, zeroY))
        return;
    for (int i = 1;; ++i) {
        // Multiplying instead of adding the step keeps rounding errors from building up. With step
        // 10 and max 60 the rules are 10 to 50; the one at max is left out.
        const double v = i * step;
        if (!(v < max))
            break;
        // The same value goes through both axes, so (x, y) is the point of the 45-degree line at
        // v, where the rule is cut.
        double x = 0.0, y = 0.0;
        if (!ValueToX(v, x) || !ValueToY(v, y))
            continue;
        if (vertical) {
            // Rules of the vertical pair: horizontal lines to the right edge.
            if (x > right)
                break;
            drawIF->HorzLine(static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y)),
                             static_cast<int32_t>(std::trunc(right - x)));
        } else {
            // The rule runs between the 45-degree line and the zero line. With zeroY 5000 and y
            // 3000 it starts at 3000 with length 2000. The length is held to the plot height in
            // either direction.
            double length = zeroY - y;
            const double height = graph_size.y;
            if (std::fabs(length) > height)
                length = length < 0 ? -height : height;
            drawIF->VertLine(static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(zeroY - length)),
                             static_cast<int32_t>(std::trunc(length)));
        }
    }
}

bool TPlasticityDiagramGraph::DrawAxisScale(quarn::graph::TAxis& axis, quarn::graph::TScale& scale, int32_t ox,
                                            int32_t oy, bool vertical)
{
    // Without the 45-degree line nothing has to be cut, and the base class draws the rules.
    if (!show_45_line.GetValue())
        return TBasicGraph::DrawAxisScale(axis, scale, ox, oy, vertical);
    if (!GetDrawIF())
        return false;
    const double max = axis.max_value.GetValue();
    // Auxiliary rules go first, so a main rule at the same value covers them.
    if (scale.show_auxiliary.GetValue()) {
        SelectPen(scale.auxiliary_pen);
        DrawCutRules(axis.auxiliary_step.GetValue(), max, vertical);
    }
    SelectPen(scale.primary_pen);
    DrawCutRules(axis.primary_step.GetValue(), max, vertical);
    return true;
}

bool TPlasticityDiagramGraph::DrawBackground()
{
    if (!TBasicGraph::DrawBackground())
        return false;
    quarn::TDrawIF* drawIF = GetDrawIF();
    const double xMax = horz_axis_scale.right_bottom_axis.max_value.GetValue();
    const double yMax = vert_axis_scale.left_top_axis.max_value.GetValue();
    const bool with45 = show_45_line.GetValue();
    if (with45) {
        drawIF->SetPen(line_45, 100);
        // The diagonal ends at the smaller maximum, where it meets the top or the right edge.
        const double m = std::min(xMax, yMax);
        LineInFrame({{0.0, 0.0}, {m, m}});
    }
    drawIF->SetPen(ab_line, 100);
    // The A line is Ip = 0.73 (wL - 20). For maxima of 100 and 60 it ends at the right edge, at
    // (100, 58.4). For a vertical maximum of 50 it would pass the top, so it ends there at wL = 50
    // / 0.73 + 20, about 88.5.
    double endX = xMax;
    double endY = 0.73 * (xMax - 20.0);
    if (!(endY < yMax)) {
        endX = yMax / 0.73 + 20.0;
        endY = yMax;
    }
    // The flat part at 6 meets the slope at wL = 6 / 0.73 + 20 = 28.219. With the 45-degree line
    // shown it begins at (6, 6), on that line, instead of at the left edge.
    LineInFrame({{with45 ? 6.0 : 0.0, 6.0}, {28.21917808219178, 6.0}, {endX, endY}});
    LineInFrame({{50.0, 0.0}, {50.0, 50.0}});
    if (show_ab_label.GetValue()) {
        drawIF->SetFontAngle(36);
        TextOutValue(0.9 * endX, 0.9 * endY, 36, QStringLiteral("A線"));
        // The angle is set back so that the B label and whatever text follows are not slanted.
        drawIF->SetFontAngle(0);
        TextOutValue(50, 51, 34, QStringLiteral("B線"));
    }
    if (show_area_label.GetValue()) {
        const double w = xMax;
        // The CH and MH labels follow the horizontal maximum. At 100, x1 is 65 and the A line
        // there is at 32.85, so CH stands at 47.85 and MH at (70, 17.85). The floor of 5 keeps MH
        // above the bottom axis when the maximum is small.
        const double x1 = 50.0 + 0.3 * (w - 50.0);
        const double x2 = 50.0 + 0.4 * (w - 50.0);
        const double a = 0.73 * (x1 - 20.0);
        const double yCH = a + 15.0;
        const double yMH = std::max(a - 15.0, 5.0);
        TextOutValue(35, 25, 18, QStringLiteral("(CL)"));
        TextOutValue(40, 5, 18, QStringLiteral("(ML)"));
        TextOutValue(x1, yCH, 18, QStringLiteral("(CH)"));
        TextOutValue(x2, yMH, 18, QStringLiteral("(MH)"));
    }
    return true;
}

void TPlasticityDiagramGraph::DrawSeriesGrey(const TSymbolData& series)
{
    DrawGreySymbolPoint(*this, series, kLiquidLimit, kPlasticityIndex, 1.0, 1.0);
}

void TPlasticityDiagramGraph::DrawSeries(const TSymbolData& series)
{
    DrawSymbolPoint(*this, series, kLiquidLimit, kPlasticityIndex, 1.0, 1.0);
}

void TPlasticityDiagramGraph::AddLegendItem(const TSymbolData& series)
{
    AddSymbolLegendItem(*this, series);
}

} // namespace graph_
