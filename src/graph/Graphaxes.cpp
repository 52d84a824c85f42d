// Axes of the base graph: tick lists, grid lines, the four axis sides with
// their labels and titles, label markup and the automatic plot rectangle.

#include "graph/Basicgraph.h"

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawif.h"
#include "graph/Quarnfontservice.h"
#include "values/Numeric.h"
#include "values/Numformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarn::graph {

using quarn::draw::TruncToInt32;

namespace {

// Real positions go to the interface through this shortcut, so grid lines, ticks and labels at the
// same value truncate the same way and stay in line.
int32_t tr(double v)
{
    return TruncToInt32(v);
}

// An absolute limit, not one scaled to the values: a step or range at or below it counts as zero
// before anything is divided by it.
double epsilon()
{
    return DoubleEpsilon();
}

// The linear tick count (max - min) / step + 1 when the step and range are
// usable, else a negative value. Refused: a step or range not finite or of
// width <= 2^-52, and counts above MaxTickCount (a stored step of 1e-9 on
// 0..10 would otherwise ask for 10^10 ticks).
double linearCount(double minimum, double maximum, double step)
{
    // Finiteness is tested first because a comparison with NaN is false, so NaN would pass both
    // tests below.
    if (!std::isfinite(step) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return -1.0;
    // This also refuses a reversed range, whose width is negative, and keeps the division below
    // away from a zero step.
    if (step <= epsilon() || maximum - minimum <= epsilon())
        return -1.0;
    // The count stays real: 0..10 with step 2 gives 6, and the caller truncates. Two huge finite
    // ends can still overflow to infinity here, which the next test catches.
    const double count = (maximum - minimum) / step + 1.0;
    if (!std::isfinite(count) || count > MaxTickCount)
        return -1.0;
    return count;
}

// The decade exponents of a logarithmic range, when they are usable.
bool decades(double minimum, double maximum, int& lo, int& hi)
{
    // Written as "not greater than zero" so that NaN is refused along with zero and negative ends,
    // before the logarithm is taken.
    if (!(minimum > 0.0) || !(maximum > 0.0) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return false;
    // Both ends are rounded down to a decade: 0.05..200 gives the exponents -2 and 2, that is
    // 0.01..100. Equal exponents are possible, and the caller decides whether they are acceptable.
    const double l = std::floor(std::log10(minimum));
    const double h = std::floor(std::log10(maximum));
    if (!std::isfinite(l) || !std::isfinite(h) || h - l > MaxTickCount)
        return false;
    lo = int(l);
    hi = int(h);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Ticks

bool TBasicGraph::ComputeTicks(TAxis& axis, int32_t ox, int32_t oy, std::vector<TAxisTick>& primary,
                               std::vector<double>& auxiliary, bool horizontal) const
{
    // Cleared before any test, and every refusal below comes before the first tick is added, so
    // false leaves both lists empty.
    primary.clear();
    auxiliary.clear();
    // The length carries the direction: a vertical axis starts at the bottom of the plot and runs
    // toward smaller y, hence the minus sign.
    double length = horizontal ? double(graph_size.x) : -double(graph_size.y);
    double start = horizontal ? double(ox) : double(oy);
    // Inverting moves the start to the far end and turns the direction round. With oy 6900 and
    // height 6400 a vertical axis then runs from 500 down the sheet to 6900, and the formulas
    // below stay the same.
    if (axis.invert_axis.GetValue()) {
        length = -length;
        start = horizontal ? start + graph_size.x : start - graph_size.y;
    }
    if (!axis.log_scale.GetValue()) {
        const double minimum = axis.effective_min;
        const double maximum = axis.effective_max;
        const double step = axis.primary_step.GetValue();
        const double count = linearCount(minimum, maximum, step);
        if (count < 0.0)
            return false;
        // An auxiliary step that is zero, negative or not finite just means no auxiliary ticks,
        // marked by the count -1. One so fine that it exceeds the limit refuses the whole axis.
        const double auxStep = axis.auxiliary_step.GetValue();
        double auxCount = -1.0;
        if (std::isfinite(auxStep) && auxStep > epsilon()) {
            auxCount = std::trunc((maximum - minimum) / auxStep);
            if (!std::isfinite(auxCount) || auxCount + 1.0 > MaxTickCount)
                return false;
        }
        // Drawing units per unit of value, with the sign of the direction. The range has already
        // been found wide enough to divide by.
        const double scale = length / (maximum - minimum);
        // The conversion cannot overflow because the count is at most MaxTickCount. The range is
        // positive, so n is at least 1.
        const int n = int(count);
        primary.reserve(size_t(n) + 1);
        for (int i = 0; i < n; ++i)
            primary.push_back({minimum + step * i, start + scale * step * i});
        // Rounding can cost the last tick: 0..0.3 with step 0.1 divides to just under 3, so n is 3
        // and the loop ends at 0.2. The next value exceeds the maximum by far less than a
        // hundredth of a step and is added here. For 0..10 with step 2 the candidate is 12 and is
        // dropped.
        const double v = minimum + n * step;
        if (v - maximum <= 0.01 * step)
            primary.push_back({v, start + scale * step * n});
        if (auxCount >= 0.0) {
            std::vector<double> sorted;
            sorted.reserve(primary.size());
            for (const TAxisTick& t : primary)
                sorted.push_back(t.pos);
            // The binary search below needs ascending positions, while those of a vertical or
            // inverted axis may descend.
            std::sort(sorted.begin(), sorted.end());
            const int m = int(auxCount);
            for (int j = 0; j <= m; ++j) {
                const double p = start + scale * auxStep * j;
                // The first primary position at or above p - 1 decides: if it lies beyond p + 1,
                // so do all later ones. An auxiliary tick within one unit (0.01 mm) of a primary
                // one is left out, so with a primary tick at 1000 one at 1000.4 is dropped.
                auto it = std::lower_bound(sorted.begin(), sorted.end(), p - 1.0);
                const bool nearPrimary = it != sorted.end() && std::fabs(*it - p) <= 1.0;
                if (!nearPrimary)
                    auxiliary.push_back(p);
            }
        }
        return true;
    }
    // Must precede the reading of the effective range below. It is called on the caller's axis,
    // although this method is const for the graph.
    axis.Normalize();
    int lo = 0, hi = 0;
    // A range such as 2..8 has the exponent 0 at both ends; without this refusal the decade length
    // below would be a division by zero.
    if (!decades(axis.effective_min, axis.effective_max, lo, hi) || hi <= lo)
        return false;
    if (double(hi - lo) * 8.0 > MaxTickCount)
        return false;
    const double decade = length / (hi - lo);
    // The offsets of 2 to 9 within a decade are the same in every decade, so they are worked out
    // once. In a decade 1000 long, 2 lies at about 301 and 5 at about 699.
    double offset[10] = {};
    for (int k = 2; k <= 9; ++k)
        offset[k] = decade * std::log10(double(k));
    for (int e = lo; e <= hi; ++e) {
        const double base = start + (e - lo) * decade;
        primary.push_back({std::pow(10.0, e), base});
        // The last decade tick closes the axis and has nothing after it: 1..100 gives three
        // primary and sixteen auxiliary ticks.
        if (e != hi) {
            for (int k = 2; k <= 9; ++k)
                auxiliary.push_back(base + offset[k]);
        }
    }
    return true;
}

bool TBasicGraph::UseExponentForm(const std::vector<TAxisTick>& primary, bool exponential)
{
    if (exponential)
        return true;
    if (primary.empty())
        return false;
    // One form is chosen for the whole axis. The ticks run in one direction, so the largest
    // magnitude is at one of the two ends and the middle ones need no look.
    const double a = std::fabs(primary.front().value);
    const double b = std::fabs(primary.back().value);
    const double small = std::min(a, b);
    const double large = std::max(a, b);
    if (large >= 100000.0)
        return true;
    // An end at zero says nothing about how small the labels are, so it does not bring in the
    // exponent form: 0..0.5 stays in plain decimals.
    return small > epsilon() && small <= 0.000001;
}

QString TBasicGraph::TickLabel(double value, int32_t subDecimals, bool exponentForm)
{
    if (!exponentForm)
        return FormatFloatDecimals(value, subDecimals, false);
    if (subDecimals < 0)
        return FormatFloatSignificant(value, -1);
    // Two decimals take the first four characters, "0.00", and give "0.00E+00". More than eight
    // are cut to the eight the pattern holds.
    QString pattern = QStringLiteral("0");
    if (subDecimals > 0)
        pattern = QStringLiteral("0.00000000").left(std::min(subDecimals, 8) + 2);
    return FormatFloat(pattern + QStringLiteral("E+00"), value);
}

QString TBasicGraph::AxisTickLabel(const TAxis& axis, double value, bool exponentForm)
{
    if (!axis.log_scale.GetValue() || exponentForm || !(value > 0.0))
        return TickLabel(value, axis.sub_decimals.GetValue(), exponentForm);
    // With the linear decimals (often 0) a decade below 1 would read "0".
    const double exponent = std::round(std::log10(value));
    const int32_t decimals = std::isfinite(exponent) && exponent < 0.0 ? int32_t(std::min(-exponent, 15.0)) : 0;
    return FormatFloatDecimals(value, decimals, false);
}

// ---------------------------------------------------------------------------
// Grid and axes

void TBasicGraph::DrawGridLine(int32_t x, int32_t y, int32_t pos, int32_t length, bool vertical)
{
    if (!draw_if)
        return;
    // The flag tells the direction of the axis, not of the line: a vertical axis is crossed by
    // horizontal lines. One of x and y goes unused, which lets DrawAxis pass the same start for
    // both when it draws tick marks.
    if (vertical)
        draw_if->HorzLine(x, pos, length);
    else
        draw_if->VertLine(pos, y, length);
}

bool TBasicGraph::DrawAxisScale(TAxis& axis, TScale& scale, int32_t ox, int32_t oy, bool vertical)
{
    std::vector<TAxisTick> primary;
    std::vector<double> auxiliary;
    if (!draw_if || !ComputeTicks(axis, ox, oy, primary, auxiliary, !vertical))
        return false;
    // Lines across a horizontal axis start at the plot's bottom and go up, so their length is
    // negative. Negating in 64 bits keeps the smallest 32-bit height from overflowing.
    const int32_t length = vertical ? graph_size.x : draw::ClampToInt32(-int64_t(graph_size.y));
    // Auxiliary lines come first so that the primary ones are drawn over them.
    if (scale.show_auxiliary.GetValue()) {
        SelectPen(scale.auxiliary_pen);
        for (double p : auxiliary)
            DrawGridLine(ox, oy, tr(p), length, vertical);
    }
    SelectPen(scale.primary_pen);
    for (const TAxisTick& t : primary)
        DrawGridLine(ox, oy, tr(t.pos), length, vertical);
    return true;
}

bool TBasicGraph::DrawAxes()
{
    if (!draw_if)
        return false;
    // The plot origin is stored relative to the sheet origin. The sum is the bottom-left corner
    // from which grids and axes are laid out.
    const int32_t ox = draw::ClampToInt32(int64_t(org.x) + graph_org.x);
    const int32_t oy = draw::ClampToInt32(int64_t(org.y) + graph_org.y);
    bool ok = true;
    if (vert_axis_scale.scale.show.GetValue()) {
        // The grid takes its ticks from one axis of the pair, the one on the chosen side, since
        // the two may have different ranges and steps.
        TAxis& axis = vert_axis_scale.scale_side.GetValue() == gipLeftTop ? vert_axis_scale.left_top_axis
                                                                          : vert_axis_scale.right_bottom_axis;
        // The call stands before "&& ok" so that it runs even after an earlier failure; swapped,
        // one bad axis would suppress all those after it.
        ok = DrawAxisScale(axis, vert_axis_scale.scale, ox, oy, true) && ok;
    }
    if (horz_axis_scale.scale.show.GetValue()) {
        TAxis& axis = horz_axis_scale.scale_side.GetValue() == gipLeftTop ? horz_axis_scale.left_top_axis
                                                                          : horz_axis_scale.right_bottom_axis;
        ok = DrawAxisScale(axis, horz_axis_scale.scale, ox, oy, false) && ok;
    }
    // The axes follow the grids so that their lines and labels lie on top. Side 1 is left or top,
    // side 2 right or bottom.
    ok = DrawAxis(vert_axis_scale.left_top_axis, 1, ox, oy, false) && ok;
    ok = DrawAxis(vert_axis_scale.right_bottom_axis, 2, ox, oy, false) && ok;
    ok = DrawAxis(horz_axis_scale.left_top_axis, 1, ox, oy, true) && ok;
    ok = DrawAxis(horz_axis_scale.right_bottom_axis, 2, ox, oy, true) && ok;
    return ok;
}

// Stored tick widths and sizes may be anything a file holds: the sums are
// formed in 64 bits and brought back to 32 without wrapping.
int32_t TBasicGraph::TickStart(int32_t& start, int32_t side, ecAxisType type, int32_t length)
{
    // Start is moved so that the mark can be drawn from it in the positive direction. On side 1
    // the plot lies toward larger coordinates, on side 2 toward smaller. An axis at 800 with marks
    // of 100 on side 1 spans 800..900 inner, 700..800 outer and 700..900 both.
    switch (type) {
    case atInner:
        if (side == 2)
            start = draw::ClampToInt32(int64_t(start) - length);
        return length;
    case atOuter:
        if (side == 1)
            start = draw::ClampToInt32(int64_t(start) - length);
        return length;
    case atBoth:
        start = draw::ClampToInt32(int64_t(start) - length);
        return draw::ClampToInt32(2 * int64_t(length));
    default:
        return length;
    }
}

// Tick marks push the labels away when they stick out of the plot; inner ones do not. An axis at
// 800 on side 1 with gap 100 and outer marks of 100 puts the labels at 600.
int32_t TBasicGraph::LabelBase(int32_t base, int32_t side, const TAxis& axis, int32_t gap)
{
    const ecAxisType type = axis.type.GetValue();
    int64_t g = gap;
    if (type == atOuter || type == atBoth)
        g += axis.primary_width.GetValue();
    return draw::ClampToInt32(side == 1 ? base - g : base + g);
}

int32_t TBasicGraph::FormatAxisTitle(int32_t base, int32_t side, const TAxis& axis, int32_t gap, int32_t fontHeight,
                                     QString& text, int32_t& width)
{
    text = axis.label.GetValue();
    // The "~" marks end a superscript or subscript left open in the label or unit, so the bracket
    // returns to normal size: "q" with unit "kN/m^2" becomes "q~ (kN/m^2~)".
    if (axis.show_unit.GetValue() && !axis.unit.GetValue().isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("~ ");
        text += u'(' + axis.unit.GetValue() + QStringLiteral("~)");
    }
    // Measured in the interface's current font, so the title font must be selected before this
    // call.
    width = MeasureLabel(draw_if, text);
    // DrawLabel places text by its bottom edge. On side 1 the title extends away from the plot by
    // itself; on side 2 its height must be added, or it would reach back over the gap.
    return draw::ClampToInt32(side == 1 ? int64_t(base) - gap : int64_t(base) + gap + fontHeight);
}

bool TBasicGraph::DrawAxis(TAxis& axis, int32_t side, int32_t ox, int32_t oy, bool horizontal)
{
    if (!draw_if)
        return false;
    const int32_t width = graph_size.x;
    const int32_t height = graph_size.y;
    int32_t axisPos;
    int32_t code;
    if (!horizontal) {
        axisPos = side == 1 ? ox : draw::ClampToInt32(int64_t(ox) + width);
        code = side == 1 ? 20 : 17;
    } else {
        axisPos = side == 1 ? draw::ClampToInt32(int64_t(oy) - height) : oy;
        code = side == 1 ? 34 : 10;
    }
    // Shared by the three ways through this method: no ticks, hidden axis and full drawing. Each
    // side thus contributes its edge of the plot frame even when the axis itself is not shown.
    auto axisLine = [&] {
        if (!horizontal)
            draw_if->VertLine(axisPos, oy, draw::ClampToInt32(-int64_t(height)));
        else
            draw_if->HorzLine(ox, axisPos, width);
    };
    std::vector<TAxisTick> primary;
    std::vector<double> auxiliary;
    if (!ComputeTicks(axis, ox, oy, primary, auxiliary, horizontal)) {
        // No ticks for this range or step, but the plot keeps its frame.
        if (axis.show.GetValue())
            SelectPen(axis.primary_pen);
        axisLine();
        return false;
    }
    if (!axis.show.GetValue()) {
        axisLine();
        return true;
    }
    const ecAxisType type = axis.type.GetValue();
    const bool vertical = !horizontal;
    if (type != atNone && axis.show_auxiliary.GetValue()) {
        SelectPen(axis.auxiliary_pen);
        int32_t start = axisPos;
        const int32_t length = TickStart(start, side, type, axis.auxiliary_width.GetValue());
        for (double p : auxiliary)
            DrawGridLine(start, start, tr(p), length, vertical);
    }
    // Selected even when the type has no tick marks, because the axis line below uses this pen
    // too.
    SelectPen(axis.primary_pen);
    if (type != atNone) {
        int32_t start = axisPos;
        const int32_t length = TickStart(start, side, type, axis.primary_width.GetValue());
        for (const TAxisTick& t : primary)
            DrawGridLine(start, start, tr(t.pos), length, vertical);
    }
    axisLine();

    // Must precede the measuring below: label widths, heights and the gap all depend on the
    // selected font.
    SelectFont(axis_font);
    const int32_t labelLine = LabelBase(axisPos, side, axis, vertical ? 100 : 50);
    const bool exponent = UseExponentForm(primary, axis.exponential.GetValue());
    // Labels wider than their tick spacing (kN/m² values of five digits on a
    // narrow axis) ran together into one unreadable row: only every k-th is
    // written, k the least that keeps them apart by a fifth of the font's
    // height. The ticks themselves all stay.
    std::vector<QString> texts;
    std::vector<double> positions;
    std::vector<int32_t> extents;
    texts.reserve(primary.size());
    positions.reserve(primary.size());
    extents.reserve(primary.size());
    for (const TAxisTick& t : primary) {
        texts.push_back(AxisTickLabel(axis, t.value, exponent));
        positions.push_back(t.pos);
        int32_t w = 0;
        int32_t h = 0;
        // Along a vertical axis labels collide by height, along a horizontal one by width, so that
        // is the extent recorded.
        if (vertical)
            draw_if->TextExtent(texts.back(), w, h);
        else
            w = draw_if->TextWidth(texts.back());
        extents.push_back(vertical ? h : w);
    }
    const int32_t stride = LabelStride(positions, extents, std::max(0, draw_if->GetFontHeight() / 5));
    int32_t widest = 0;
    // Starting at tick 0 and stepping by the stride visits exactly the labels LabelStride
    // compared. The stride is at least 1, so the loop advances.
    for (size_t i = 0; i < primary.size(); i += size_t(stride)) {
        const QString& text = texts[i];
        if (vertical) {
            draw_if->TextOut(labelLine, tr(primary[i].pos), code, text);
            // Just the labels actually written count, so the title keeps its distance from the
            // widest visible one.
            widest = std::max(widest, draw_if->TextWidth(text));
        } else {
            draw_if->TextOut(tr(primary[i].pos), labelLine, code, text);
        }
    }

    if (axis.show_label.GetValue()) {
        SelectFont(axis_label_font);
        const int32_t h = draw_if->GetFontHeight();
        QString text;
        int32_t titleWidth = 0;
        if (vertical) {
            const int32_t x =
                FormatAxisTitle(labelLine, side, axis, draw::ClampToInt32(int64_t(widest) + 100), h, text, titleWidth);
            // Turned text starts at its lower end and runs up, so the start lies half the free
            // height above the bottom: with oy 6900, height 6400 and title width 400 it is 3900,
            // and the text ends at 3500, centred on 3700.
            const int32_t y = draw::ClampToInt32(int64_t(oy) - (int64_t(height) - titleWidth) / 2);
            // The angle belongs to the interface and outlasts this call, so it is set back after
            // the title; otherwise later text would be turned as well.
            draw_if->SetFontAngle(90);
            DrawLabel(draw_if, x, y, text);
            draw_if->SetFontAngle(0);
        } else {
            const int32_t y =
                FormatAxisTitle(labelLine, side, axis, draw::ClampToInt32(int64_t(h) + 50), h, text, titleWidth);
            const int32_t x = draw::ClampToInt32(int64_t(ox) + (int64_t(width) - titleWidth) / 2);
            DrawLabel(draw_if, x, y, text);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Plot placement

int32_t TBasicGraph::AxisLabelSpace(const TAxis& axis, int32_t labelFontHeight, int32_t gap)
{
    const ecAxisType type = axis.type.GetValue();
    const bool withLabel = axis.show_label.GetValue();
    const int64_t width = axis.primary_width.GetValue();
    // The room needed beyond the tick labels, matching the gaps of LabelBase and FormatAxisTitle.
    // With title height 300, gap 100 and outer marks of 100 it is 600, or 200 without a title;
    // inner marks need 400 or nothing.
    if (type == atOuter || type == atBoth)
        return draw::ClampToInt32(withLabel ? labelFontHeight + 2 * int64_t(gap) + width : gap + width);
    return withLabel ? draw::ClampToInt32(int64_t(labelFontHeight) + gap) : 0;
}

int32_t TBasicGraph::MaxLabelWidth(quarn::TFontService& service, TAxis& axis, int32_t fontHeight)
{
    std::vector<TAxisTick> values;
    const double minimum = axis.effective_min;
    const double maximum = axis.effective_max;
    bool measured = false;
    if (!axis.log_scale.GetValue()) {
        const double step = axis.primary_step.GetValue();
        const double count = linearCount(minimum, maximum, step);
        if (count >= 0.0) {
            // One value past the last step inside the range is measured too.
            const int n = int(std::trunc((maximum - minimum) / step)) + 1;
            for (int i = 0; i <= n; ++i)
                values.push_back({minimum + step * i, 0.0});
            measured = true;
        }
    } else {
        int lo = 0, hi = 0;
        // Unlike ComputeTicks this accepts a range within a single decade, which then yields one
        // value to measure.
        if (decades(minimum, maximum, lo, hi)) {
            for (int e = lo; e <= hi; ++e)
                values.push_back({std::pow(10.0, e), 0.0});
            measured = true;
        }
    }
    if (!measured) {
        // A range or step that gives no ticks: the two ends are what a
        // label can show.
        values = {{minimum, 0.0}, {maximum, 0.0}};
    }
    const bool exponent = UseExponentForm(values, axis.exponential.GetValue());
    const int32_t decimals = axis.sub_decimals.GetValue();
    int32_t widest = 0;
    for (const TAxisTick& v : values) {
        const QString text = exponent ? FormatFloatSignificant(v.value, decimals) : AxisTickLabel(axis, v.value, false);
        widest = std::max(widest, service.GetTextWidth(text));
    }
    const int32_t lineHeight = service.GetLineHeight();
    if (lineHeight <= 0)
        return 0;
    // The service measures in its own units, so the width is taken relative to its line height and
    // scaled to the font height: 40 wide at line height 20 and font height 300 gives 600. The test
    // above guards this division.
    return tr(double(fontHeight) * widest / lineHeight);
}

void TBasicGraph::CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    // Edges are relative to the sheet, without org, and start from a margin of 300 (3 mm). The
    // sums stay in 64 bits until the end, as stored sizes may be extreme.
    int64_t l = 300, t = 300, r = int64_t(size.x) - 300, b = int64_t(size.y) - 300;
    if (title.show.GetValue()) {
        if (title.pos.GetValue() == gipLeftTop)
            t += title.font.Height;
        else
            b -= title.font.Height;
    }
    // A legend at the right or bottom replaces that edge instead of reducing it, so its origin
    // must be settled before the plot is placed. Other positions leave the rectangle alone.
    if (legend.show.GetValue()) {
        if (legend.pos.GetValue() == lpRight)
            r = int64_t(legend.org.x) - 300;
        else if (legend.pos.GetValue() == lpBottom)
            b = int64_t(legend.org.y) - 300;
    }
    const int32_t ah = axis_font.Height;
    const int32_t alh = axis_label_font.Height;
    TAxis& topAxis = horz_axis_scale.left_top_axis;
    TAxis& bottomAxis = horz_axis_scale.right_bottom_axis;
    TAxis& leftAxis = vert_axis_scale.left_top_axis;
    TAxis& rightAxis = vert_axis_scale.right_bottom_axis;
    // A shown axis takes one line of tick labels, a gap of 50 and the space for marks and title; a
    // hidden one takes 250. With both fonts 300 high and inner marks, a titled top axis moves the
    // edge by 700.
    t += topAxis.show.GetValue() ? int64_t(ah) + 50 + AxisLabelSpace(topAxis, alh, 50) : 250;
    b -= bottomAxis.show.GetValue() ? int64_t(ah) + 50 + AxisLabelSpace(bottomAxis, alh, 50) : 250;
    TFontService service(axis_font);
    service.Begin();
    // Left and right depend on how wide the labels turn out, so they are measured, between Begin
    // and End of the font service.
    l += leftAxis.show.GetValue()
             ? 100 + int64_t(MaxLabelWidth(service, leftAxis, ah)) + AxisLabelSpace(leftAxis, alh, 100)
             : 250;
    r -= rightAxis.show.GetValue()
             ? 100 + int64_t(MaxLabelWidth(service, rightAxis, ah)) + AxisLabelSpace(rightAxis, alh, 100)
             : 250;
    service.End();
    left = draw::ClampToInt32(l);
    top = draw::ClampToInt32(t);
    right = draw::ClampToInt32(r);
    bottom = draw::ClampToInt32(b);
}

void TBasicGraph::AutoPlacePlotArea()
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    CalcPlotRect(left, top, right, bottom);
    // The plot's origin is its bottom-left corner, since values grow upward while y grows
    // downward; hence bottom goes into the origin and top just into the height.
    graph_org.x = left;
    graph_org.y = bottom;
    graph_size.x = draw::ClampToInt32(int64_t(right) - left);
    graph_size.y = draw::ClampToInt32(int64_t(bottom) - top);
}

// ---------------------------------------------------------------------------
// Labels with markup

void TLabelLayout::closeRun(const QString& text, int i, int32_t newStyle)
{
    // Positions count from 1, and pending is the first character not yet in a run. In "m^2" the
    // mark at 2 closes "m" and sets pending to 3. Adjacent or leading marks leave nothing between
    // them: no run is added, but the style still changes.
    if (pending < i) {
        TLabelRun run{cursor, style, text.mid(pending - 1, i - pending)};
        // The text is measured at full font height but Draw writes raised and lowered runs at 0.65
        // of it, so their width is reduced by the same factor. The two must be changed together.
        const double factor = style != 0 ? 0.65 : 1.0;
        const int32_t w = draw_if ? draw_if->TextWidth(run.text) : 0;
        cursor = draw::ClampToInt32(int64_t(cursor) + tr(factor * w + spacing));
        runs.push_back(std::move(run));
    }
    style = newStyle;
    pending = i + 1;
}

int32_t TLabelLayout::Build(const QString& text)
{
    runs.clear();
    style = 0;
    cursor = 0;
    pending = 1;
    spacing = draw_if ? tr(0.001 * draw_if->GetFontHeight() * draw_if->GetFontWidthRatio()) : 0;
    const int length = int(text.size());
    for (int i = 1; i <= length; ++i) {
        const QChar c = text.at(i - 1);
        // A repeated mark switches its style off, while the other mark switches directly: "^"
        // within a subscript starts a superscript.
        if (c == u'^')
            closeRun(text, i, style == 1 ? 0 : 1);
        else if (c == u'_')
            closeRun(text, i, style == -1 ? 0 : -1);
        else if (c == u'~')
            closeRun(text, i, 0);
    }
    // The tail is closed as if a mark stood just past the end. After a text that ends in a mark
    // nothing is left, and no run is added.
    if (pending <= length)
        closeRun(text, length + 1, 0);
    return cursor;
}

void TLabelLayout::Draw(int32_t x, int32_t y) const
{
    if (!draw_if)
        return;
    const int32_t h = draw_if->GetFontHeight();
    const double angle = draw_if->GetFontAngle() * M_PI / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Normal runs go first so that the font height changes once for all the small ones. An offset
    // along the text moves x by its cosine and y by minus its sine, because y points down.
    for (const TLabelRun& run : runs) {
        if (run.style == 0)
            draw_if->TextOut(tr(x + run.offset * c), tr(y - run.offset * s), 33, run.text);
    }
    draw_if->SetFontHeight(tr(h * 0.65));
    for (const TLabelRun& run : runs) {
        // The shift is at right angles to the text, so it also holds for turned labels: at height
        // 300 a superscript rises by 120 and a subscript drops by 60. At 90 degrees the rise goes
        // to the left.
        if (run.style == 1)
            draw_if->TextOut(tr(x + run.offset * c - 0.4 * h * s), tr(y - run.offset * s - 0.4 * h * c), 33, run.text);
        else if (run.style == -1)
            draw_if->TextOut(tr(x + run.offset * c + 0.2 * h * s), tr(y - run.offset * s + 0.2 * h * c), 33, run.text);
    }
    // The height is put back because the interface keeps it for whatever is drawn next.
    draw_if->SetFontHeight(h);
}

int32_t LabelStride(const std::vector<double>& positions, const std::vector<int32_t>& extents, int32_t gap)
{
    const size_t n = positions.size();
    if (n < 2 || extents.size() != n)
        return 1;
    const auto fits = [&](size_t k) {
        for (size_t i = 0; i + k < n; i += k) {
            const double apart = std::fabs(positions[i + k] - positions[i]);
            // Labels are centred on their ticks, so half of each reaches toward the other. With
            // ticks 1000 apart, widths of 1300 and gap 60, neighbours need 1360 and fail; every
            // second label has 2000 and fits.
            const double needed = (double(extents[i]) + double(extents[i + k])) / 2.0 + gap;
            // Negated so that a NaN distance counts as not fitting.
            if (!(apart >= needed))
                return false;
        }
        return true;
    };
    for (size_t k = 1; k < n; ++k) {
        if (fits(k))
            return int32_t(k);
    }
    return int32_t(std::min<size_t>(n, size_t(std::numeric_limits<int32_t>::max())));
}

int32_t MeasureLabel(quarn::TDrawIF* drawIF, const QString& text)
{
    // Uses the same Build as DrawLabel, so a title centred by this width is drawn at that width,
    // provided the font is unchanged in between. Without an interface the result is 0.
    TLabelLayout layout(drawIF);
    return layout.Build(text);
}

void DrawLabel(quarn::TDrawIF* drawIF, int32_t x, int32_t y, const QString& text)
{
    TLabelLayout layout(drawIF);
    layout.Build(text);
    layout.Draw(x, y);
}

} // namespace quarn::graph
