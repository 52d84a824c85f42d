/*
 * Draws passing percentage against a logarithmic grain-size axis, with a band of soil classes
 * under the plot. The constructor sets default axes, rules and size; LoadBody then replaces them
 * with stored values, except that the grain-size maximum is derived again from show_stone_range.
 * DrawBackground draws the band, while line series, composite references and grey copies share
 * DrawCurve, which does not call UpdatePlotArea itself. Both paths convert values through ValueToX
 * and drop whatever Placeable rejects before casting to integers. Legend entries take their symbol
 * size from the same width table as the curves, so the two match.
 */
#include "diagram/Grainsizeadditioncurvegraph.h"

#include "dataio/Xmldocument.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"
#include "values/Numformat.h"

#include <cmath>

namespace graph_ {

namespace {

// The size-class boundaries (mm) and the classes of the band.
constexpr double kBoundaries[] = {0.001, 0.005, 0.075, 0.25, 0.85, 2, 4.75, 19, 75, 300, 1000};
// Entry c names the span from kBoundaries[c] to kBoundaries[c + 1], so this table must stay
// exactly one entry shorter than the boundaries: 10 names for 11 limits.
constexpr const char16_t* kClasses[] = {u"粘土", u"シルト", u"細砂", u"中砂", u"粗砂",
                                        u"細礫", u"中礫",   u"粗礫", u"粗石", u"巨石"};

// Positions beyond this are no drawing position (a hostile stored value).
constexpr double kMaxPosition = 1.0e9;

// Guards the casts to int32_t, which are undefined for NaN, infinity or values out of range. With
// both ends below 1e9 in magnitude, even a difference of two positions stays under 2e9 and fits.
// The arguments need not be an x and y pair: callers also pass two x positions, or 0 for an unused
// one.
bool Placeable(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < kMaxPosition && std::fabs(y) < kMaxPosition;
}

void SetAxis(quarn::graph::TAxis& axis, bool show, const QString& label, const QString& unit, int32_t decimals,
             double min, double max, bool log, double auxiliaryStep)
{
    axis.show = show;
    axis.label = label;
    axis.show_label = true;
    axis.unit = unit;
    axis.show_unit = true;
    axis.sub_decimals = decimals;
    axis.invert_axis = false;
    axis.type = quarn::graph::atInner;
    axis.primary_step = 10.0;
    axis.show_auxiliary = true;
    axis.auxiliary_step = auxiliaryStep;
    axis.SetLogScale(log);
    axis.SetMinValue(min);
    axis.SetMaxValue(max);
}

void SetRules(quarn::graph::TScale& scale, bool auxiliary)
{
    scale.show = true;
    scale.show_auxiliary = auxiliary;
    scale.primary_pen.Color = 0xBFBFBF;
    scale.auxiliary_pen.Color = 0xD8D8D8;
}

} // namespace

// A null element counts as a missing child and succeeds. Surrounding blanks are ignored but case
// is not, so "True" or "1" fails; on failure the key is noted and the parameter keeps its former
// value.
bool LoadStrictBool(quarn::TXmlNode* element, quarn::param::TParam<bool>& param)
{
    quarn::TXmlNode* child = element ? element->FindChild(param.GetKey()) : nullptr;
    if (!child)
        return true;
    const QString text = child->text.trimmed();
    if (text != QStringLiteral("true") && text != QStringLiteral("false")) {
        quarn::param::TStrictReading::NoteUnreadable(param.GetKey());
        return false;
    }
    param = text == QStringLiteral("true");
    return true;
}

TGrainSizeAdditionCurveGraph::TGrainSizeAdditionCurveGraph()
    : TBasicGraph(QStringLiteral("grain_size_addition_curve_graph"))
{
    title.text = QStringLiteral("粒径加積曲線図");
    size = quarn::graph::TPoint{10000, 7500};
    vert_axis_scale.right_bottom_axis.show = false;
    SetAxis(vert_axis_scale.left_top_axis, true, QStringLiteral("通過質量百分率"), QStringLiteral("%"), 0, 0.0, 100.0,
            false, 2.0);
    SetRules(vert_axis_scale.scale, false);
    horz_axis_scale.left_top_axis.show = false;
    SetAxis(horz_axis_scale.right_bottom_axis, true, QStringLiteral("粒  径"), QStringLiteral("mm"), -1, 0.001, 100.0,
            true, 1.0);
    SetRules(horz_axis_scale.scale, true);
    legend.font.SetSize(6);
}

TGrainSizeAdditionCurveGraph::~TGrainSizeAdditionCurveGraph() = default;

// Runs after loading and at every plot rectangle calculation, so a maximum set on the axis by
// other means does not last.
void TGrainSizeAdditionCurveGraph::ApplyStoneRange()
{
    horz_axis_scale.right_bottom_axis.SetMaxValue(show_stone_range.GetValue() ? 1000.0 : 100.0);
}

bool TGrainSizeAdditionCurveGraph::LoadBody(quarn::TXmlNode* element)
{
    if (!TBasicGraph::LoadBody(element))
        return false;
    if (!LoadStrictBool(element, show_reference))
        return false;
    // Only a readable "true" extends the axis; a damaged text fails only a
    // strict reading.
    quarn::TXmlNode* stone = element->FindChild(show_stone_range.GetKey());
    if (stone && quarn::param::TStrictReading::IsDamagedBool(show_stone_range.GetKey(), stone->text.trimmed()))
        return false;
    show_stone_range = stone && stone->text.trimmed() == QStringLiteral("true");
    // Must follow both the base class load, which may have read another axis maximum, and the
    // assignment of show_stone_range above.
    ApplyStoneRange();
    return true;
}

bool TGrainSizeAdditionCurveGraph::SaveBody(quarn::TXmlNode* element)
{
    return TBasicGraph::SaveBody(element) && show_reference.Save(element) && show_stone_range.Save(element);
}

void TGrainSizeAdditionCurveGraph::CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    TBasicGraph::CalcPlotRect(left, top, right, bottom);
    // Y grows downward, so subtracting lifts the plot's lower edge by 5 mm (500 units of 0.01 mm)
    // to make room for the band.
    if (show_reference.GetValue())
        bottom -= 500;
    ApplyStoneRange();
}

// Returns false only without a drawing interface or when the base class fails; a hidden band, or a
// boundary that cannot be placed, still counts as success.
bool TGrainSizeAdditionCurveGraph::DrawBackground()
{
    quarn::TDrawIF* drawIF = GetDrawIF();
    if (!drawIF)
        return false;
    drawIF->SetFontSize(15);
    if (!TBasicGraph::DrawBackground())
        return false;
    if (!show_reference.GetValue())
        return true;
    // Where the band lies needs the plot's mapping.
    UpdatePlotArea();
    const quarn::graph::TAxis& axis = horz_axis_scale.right_bottom_axis;
    const int32_t y0 = static_cast<int32_t>(std::trunc(Y0())) + 900;
    const int32_t y1 = y0 + 350;
    drawIF->SetPenColor(0);
    drawIF->SetPenStyle(1, 100);
    drawIF->SetFontSize(5);
    // Ticks start at index 1, leaving the axis start unmarked. They run to 75 mm (index 8) on the
    // normal axis and to 300 mm (index 9) with the stone range.
    const int n = show_stone_range.GetValue() ? 10 : 9;
    for (int i = 1; i < n; ++i) {
        double x = 0.0;
        if (!ValueToX(kBoundaries[i], x) || !Placeable(x, 0))
            continue;
        const int32_t ix = static_cast<int32_t>(std::trunc(x));
        drawIF->VertLine(ix, y0, 350);
        drawIF->TextOut(ix, y0, 34, quarn::FormatFloatDecimalsDot(kBoundaries[i], -1, true));
    }
    double xl = 0.0, xr = 0.0;
    const bool ends = ValueToX(axis.effective_min, xl) && ValueToX(axis.effective_max, xr) && Placeable(xl, xr);
    if (ends) {
        const int32_t il = static_cast<int32_t>(std::trunc(xl));
        const int32_t length = static_cast<int32_t>(std::trunc(xr)) - il;
        drawIF->HorzLine(il, y0, length);
        drawIF->HorzLine(il, y1, length);
    }
    drawIF->SetFontSize(8);
    const int32_t ym = (y0 + y1) / 2;
    // Without the stone range the last named class is 19 to 75 mm, so the strip from 75 to 100 mm
    // stays unnamed; with it, all ten classes up to 1000 mm are named.
    const int classes = show_stone_range.GetValue() ? 10 : 8;
    for (int c = 0; c < classes; ++c) {
        double from = 0.0, to = 0.0;
        // The first class starts at the axis's effective minimum rather than at 0.001, so its name
        // is centred on the part the axis really shows.
        const bool placed = (c == 0 ? ValueToX(axis.effective_min, from) : ValueToX(kBoundaries[c], from)) &&
                            ValueToX(kBoundaries[c + 1], to) && Placeable(from, to);
        if (!placed)
            continue;
        // The midpoint is taken between drawing positions, not sizes. On the logarithmic axis, the
        // class from 4.75 to 19 mm is therefore labelled at 9.5 mm, not at 11.875 mm.
        drawIF->TextOut(static_cast<int32_t>(std::trunc((from + to) / 2.0)), ym, 18, QString::fromUtf16(kClasses[c]));
    }
    return true;
}

int32_t TGrainSizeAdditionCurveGraph::SymbolSizeOfWidth(int32_t widthCode)
{
    static constexpr int32_t sizes[] = {54, 54, 62, 75, 90, 120, 150, 220, 300, 0};
    // The range test comes before the table access, so any code may be passed. Codes 0 and 1 share
    // a size, and the fallback equals that of code 3.
    return widthCode >= 0 && widthCode <= 9 ? sizes[widthCode] : 75;
}

// Converts the points to drawing positions first, then draws the line and, when withStyle is set,
// the symbols over it. Without withStyle the pen's width, colour and style are left as the caller
// set them.
void TGrainSizeAdditionCurveGraph::DrawCurve(const TBasicGraphData& series,
                                             const std::vector<std::pair<float, float>>& points, bool withStyle)
{
    quarn::TDrawIF* drawIF = GetDrawIF();
    if (!drawIF)
        return;
    std::vector<std::pair<float, float>> placed;
    placed.reserve(points.size());
    for (const auto& [size, percent] : points) {
        double x = 0.0, y = 0.0;
        if (ValueToX(size, x) && ValueToY(percent, y) && Placeable(x, y))
            placed.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    double xr = 0.0;
    // Without a usable right end there is nothing to clip against, so neither line nor symbols are
    // drawn.
    if (!ValueToX(horz_axis_scale.right_bottom_axis.effective_max, xr) || !Placeable(xr, 0))
        return;
    const quarn::TPenSet& pen = series.pen;
    if (withStyle) {
        drawIF->SetPenWidth(pen.Width);
        drawIF->SetPenColor(pen.Color);
    }
    // Pen style 0 means no line, yet the symbols below are still drawn. The unstyled call ignores
    // the series' style and draws its line regardless.
    if (!withStyle || pen.Style != 0) {
        if (withStyle)
            drawIF->SetPenStyle(pen.Style, 100);
        if (placed.size() >= 2) {
            drawIF->MoveTo(static_cast<int32_t>(std::trunc(placed[0].first)),
                           static_cast<int32_t>(std::trunc(placed[0].second)));
            for (size_t i = 1; i < placed.size(); ++i) {
                const auto [x, y] = placed[i];
                // The line ends at the first point beyond the right end, so points are expected in
                // ascending size; later ones are not joined even if they lie inside.
                if (x > xr) {
                    const auto [px, py] = placed[i - 1];
                    // Interpolates in drawing positions, so the cut lies on the visible segment.
                    // From (9000, 2000) to (10000, 1000) with the end at 9500, the line stops at y
                    // = 1500. The test for equal x avoids a division by zero.
                    const double yi = x - px != 0.0f ? py + (y - py) * (xr - px) / (x - px) : y;
                    drawIF->LineTo(static_cast<int32_t>(std::trunc(xr)), static_cast<int32_t>(std::trunc(yi)));
                    break;
                }
                drawIF->LineTo(static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y)));
            }
            drawIF->FlushPath(false, false, true);
        }
    }
    if (!withStyle)
        return;
    const int32_t symbolSize = SymbolSizeOfWidth(pen.Width);
    // Resets width and style so that symbol outlines do not inherit those of the curve. This
    // happens before the check for symbol kind 0, so the pen and brush change even when no symbol
    // follows.
    drawIF->SetPenWidth(1);
    drawIF->SetPenStyle(1, 100);
    drawIF->SetBrushColor(pen.Color);
    const int32_t kind = series.symbol.GetValue();
    if (kind == 0)
        return;
    for (const auto& [x, y] : placed) {
        // Points past the right end are skipped one by one; no symbol is placed where the line was
        // cut.
        if (x <= xr)
            DrawSymbolShape(x, y, symbolSize, kind, true);
    }
}

void TGrainSizeAdditionCurveGraph::DrawSeries(const TLineData& series)
{
    DrawCurve(series, series.points, true);
}

void TGrainSizeAdditionCurveGraph::DrawCompositeCurve(const TCompositeCurveRefData& ref)
{
    DrawCurve(ref, ref.points, true);
}

void TGrainSizeAdditionCurveGraph::DrawSeriesGrey(const TLineData& series)
{
    DrawCurve(series, series.points, false);
}

// Shared by line series and composite references. A series with pen style 0 gets an entry without
// a line, just as DrawCurve draws none for it.
void TGrainSizeAdditionCurveGraph::AddCurveLegendItem(const TBasicGraphData& series)
{
    quarn::graph::TLegendItem item;
    item.symbol = series.symbol.GetValue();
    item.symbol_size = SymbolSizeOfWidth(series.pen.Width);
    item.symbol_color = series.pen.Color;
    item.fill = true;
    item.fill_color = series.pen.Color;
    item.line = series.pen.Style != 0;
    item.line_pen = series.pen.GetPen();
    item.text = series.name.GetValue();
    legend.AddItem(item);
}

void TGrainSizeAdditionCurveGraph::AddLegendItem(const TLineData& series)
{
    AddCurveLegendItem(series);
}

void TGrainSizeAdditionCurveGraph::AddCompositeLegendItem(const TCompositeCurveRefData& ref)
{
    AddCurveLegendItem(ref);
}

// Reports the left axis alone, which speaks for both only while they are changed together through
// SetShowAxisLabel. The unit getter below works the same way.
bool TGrainSizeAdditionCurveGraph::GetShowAxisLabel() const
{
    return vert_axis_scale.left_top_axis.show_label.GetValue();
}

bool TGrainSizeAdditionCurveGraph::SetShowAxisLabel(bool show)
{
    vert_axis_scale.left_top_axis.show_label = show;
    horz_axis_scale.right_bottom_axis.show_label = show;
    return true;
}

bool TGrainSizeAdditionCurveGraph::GetShowAxisUnit() const
{
    return vert_axis_scale.left_top_axis.show_unit.GetValue();
}

bool TGrainSizeAdditionCurveGraph::SetShowAxisUnit(bool show)
{
    vert_axis_scale.left_top_axis.show_unit = show;
    horz_axis_scale.right_bottom_axis.show_unit = show;
    return true;
}

} // namespace graph_
