/*
 * Maps axis values to paper coordinates and draws a graph's background, border, title, legend,
 * symbols and lines through one drawing interface. UpdateLayout turns the graph's origin, the plot
 * rectangle and the two mapping axes into an offset and a scale per direction; ValueToX and
 * ValueToY apply them, and the value primitives build on those two. The mapping is stored, not
 * computed on demand, so it has to be refreshed after any change to its inputs. The legend is
 * measured first and then placed or divided into rows and columns, and drawing uses those stored
 * counts.
 */
#include "graph/Basicgraph.h"

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarngdiutil.h"
#include "graph/Quarnfontservice.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quarn::graph {

using quarn::draw::TruncToInt32;
using quarn::param::TBasicParam;

namespace {

int32_t tr(double v)
{
    return TruncToInt32(v);
}

} // namespace

// ---------------------------------------------------------------------------
// Model and persistence

TBasicGraph::TBasicGraph(const QString& key) : TBasicObjectParam(key)
{
    axis_font.SetSize(8.0);
    axis_label_font.SetSize(9.0);
}

// Each field is copied by hand, so a new field must be added here as well or it is lost in copies.
// draw_if is copied as a pointer, and both graphs then draw on the same interface.
TBasicGraph::TBasicGraph(const TBasicGraph& other)
    : TBasicObjectParam(other), org(other.org), size(other.size), graph_pos_type(other.graph_pos_type),
      graph_org(other.graph_org), graph_size(other.graph_size), title(other.title), axis_font(other.axis_font),
      axis_label_font(other.axis_label_font), vert_axis_scale(other.vert_axis_scale),
      horz_axis_scale(other.horz_axis_scale), legend(other.legend), show_border(other.show_border),
      border_style(other.border_style), show_background(other.show_background),
      background_color(other.background_color), clip(other.clip), draw_if(other.draw_if), x0(other.x0), y0(other.y0),
      x_min(other.x_min), y_min(other.y_min), x_scale(other.x_scale), y_scale(other.y_scale), x_log(other.x_log),
      y_log(other.y_log), symbol_code(other.symbol_code), symbol_pen_color(other.symbol_pen_color),
      symbol_brush_color(other.symbol_brush_color), symbol_fill(other.symbol_fill)
{
    // The mapping axes point into the graph's own scales. Copying the pointers would leave the new
    // graph reading the other graph's axes, and dangling once that one is gone.
    x_axis = ownAxis(other, other.x_axis);
    y_axis = ownAxis(other, other.y_axis);
}

TBasicGraph::~TBasicGraph() = default;

// Finds which of the source's four axes the pointer means by comparing addresses, and returns this
// graph's counterpart. Null or a foreign axis gives null, and UpdateLayout then chooses the axes
// again from the settings.
TAxis* TBasicGraph::ownAxis(const TBasicGraph& source, const TAxis* axis)
{
    if (axis == &source.horz_axis_scale.left_top_axis)
        return &horz_axis_scale.left_top_axis;
    if (axis == &source.horz_axis_scale.right_bottom_axis)
        return &horz_axis_scale.right_bottom_axis;
    if (axis == &source.vert_axis_scale.left_top_axis)
        return &vert_axis_scale.left_top_axis;
    if (axis == &source.vert_axis_scale.right_bottom_axis)
        return &vert_axis_scale.right_bottom_axis;
    return nullptr;
}

// This list decides what is stored and in which order; all four load and save methods walk it.
// Mapping results, the symbol style and draw_if are left out because they are working state, not
// settings.
std::vector<TBasicParam*> TBasicGraph::Members()
{
    return {&org,    &size,        &graph_pos_type,  &graph_org,       &graph_size,
            &title,  &axis_font,   &axis_label_font, &vert_axis_scale, &horz_axis_scale,
            &legend, &show_border, &border_style,    &show_background, &background_color,
            &clip};
}

// Loading stops at the first member that fails, and the members before it keep their new values.
// The mapping is not recomputed here: UpdatePlotArea has to follow before values are plotted,
// since it also picks the axes anew from the scale_side settings.
bool TBasicGraph::LoadJsonBody(TJsonObject* object)
{
    for (TBasicParam* member : Members()) {
        if (!member->LoadJson(object, false))
            return false;
    }
    return true;
}

bool TBasicGraph::SaveJsonBody(TJsonObject* object)
{
    for (TBasicParam* member : Members()) {
        if (!member->SaveJson(object))
            return false;
    }
    return true;
}

bool TBasicGraph::LoadBody(TXmlNode* element)
{
    for (TBasicParam* member : Members()) {
        if (!member->Load(element, false))
            return false;
    }
    return true;
}

bool TBasicGraph::SaveBody(TXmlNode* element)
{
    for (TBasicParam* member : Members()) {
        if (!member->Save(element))
            return false;
    }
    return true;
}

std::shared_ptr<TBasicGraph> TBasicGraph::Clone() const
{
    return std::make_shared<TBasicGraph>(*this);
}

// ---------------------------------------------------------------------------
// Interface and mapping

void TBasicGraph::PrepareDraw(quarn::TDrawIF* drawIF)
{
    // A visible border gets a margin of 100 on each side so that its line is not at the paper's
    // edge: a graph of 10000 by 8000 has a paper of 10200 by 8200 with the origin at (100, 100).
    // The sum is made in 64 bits because a size near the 32-bit limit would overflow.
    if (drawIF) {
        if (show_border.GetValue()) {
            drawIF->SetOrigin(100, 100);
            drawIF->SetPaperSize(draw::ClampToInt32(int64_t(size.x) + 200), draw::ClampToInt32(int64_t(size.y) + 200));
        } else {
            drawIF->SetOrigin(0, 0);
            drawIF->SetPaperSize(size.x, size.y);
        }
    }
    SetDrawIF(drawIF);
}

void TBasicGraph::SetDrawIF(quarn::TDrawIF* drawIF)
{
    draw_if = drawIF;
    UpdateLayout();
}

void TBasicGraph::SetOrg(int32_t x, int32_t y)
{
    org.x = x;
    org.y = y;
    UpdateLayout();
}

void TBasicGraph::UpdatePlotArea()
{
    SetMappingAxes(horz_axis_scale.scale_side.GetValue(), vert_axis_scale.scale_side.GetValue());
}

// Any side other than gipLeftTop selects the bottom axis for x, and any side other than
// gipRightBottom selects the left axis for y. Both pointers are therefore set whatever the
// arguments are, which UpdateLayout relies on.
void TBasicGraph::SetMappingAxes(ecGraphItemPos horizontalSide, ecGraphItemPos verticalSide)
{
    x_axis = nullptr;
    y_axis = nullptr;
    x_axis = horizontalSide == gipLeftTop ? &horz_axis_scale.left_top_axis : &horz_axis_scale.right_bottom_axis;
    y_axis = verticalSide == gipRightBottom ? &vert_axis_scale.right_bottom_axis : &vert_axis_scale.left_top_axis;
    UpdateLayout();
}

void TBasicGraph::UpdateLayout()
{
    // The origins are computed afresh on each call, since the inversion below shifts them and
    // repeated calls would otherwise add up.
    x0 = double(org.x) + double(graph_org.x);
    y0 = double(org.y) + double(graph_org.y);
    // UpdatePlotArea sets both axes and calls back into this method, which then runs to its end;
    // the recursion is one level deep.
    if (!x_axis || !y_axis) {
        UpdatePlotArea();
        return;
    }
    x_log = x_axis->log_scale.GetValue();
    y_log = y_axis->log_scale.GetValue();
    double xRange;
    double yRange;
    // On a logarithmic axis the minimum and the range are kept as powers of ten. An axis from 1 to
    // 1000 has x_min 0 and a range of 3; with a plot width of 6000 the scale is 2000 per decade,
    // so 100 lies 4000 to the right of x0.
    if (x_log) {
        x_min = std::log10(x_axis->effective_min);
        xRange = std::log10(x_axis->effective_max) - x_min;
    } else {
        x_min = x_axis->effective_min;
        xRange = x_axis->effective_max - x_min;
    }
    if (y_log) {
        y_min = std::log10(y_axis->effective_min);
        yRange = std::log10(y_axis->effective_max) - y_min;
    } else {
        y_min = y_axis->effective_min;
        yRange = y_axis->effective_max - y_min;
    }
    // A range of zero (or one that is not finite) maps everything onto the
    // origin of its direction.
    x_scale = (xRange == 0.0 || !std::isfinite(xRange)) ? 0.0 : double(graph_size.x) / xRange;
    // The y scale is negative because paper coordinates grow downwards while values grow upwards;
    // y0 is thus the bottom line of the plot.
    y_scale = (yRange == 0.0 || !std::isfinite(yRange)) ? 0.0 : -(double(graph_size.y) / yRange);
    // A logarithmic axis with a limit of zero or below gives an infinite or undefined minimum.
    // Even with a scale of 0 the product in ValueToX would then be undefined, so the minimum is
    // replaced by 0.
    if (!std::isfinite(x_min))
        x_min = 0.0;
    if (!std::isfinite(y_min))
        y_min = 0.0;
    // An inverted axis starts at the far end and runs back: the origin moves by the plot width and
    // the scale changes sign. The minimum then lies on the right edge. This has to follow the
    // computation of the scale.
    if (x_axis->invert_axis.GetValue()) {
        x0 += graph_size.x;
        x_scale = -x_scale;
    }
    if (y_axis->invert_axis.GetValue()) {
        y0 -= graph_size.y;
        y_scale = -y_scale;
    }
}

// A value of zero or below has no place on a logarithmic axis: the result is false and x stays
// unchanged. Values beyond the axis limits are not refused and land outside the plot. On a linear
// axis from 0 to 50 with a width of 5000 and x0 at 1000, the value 20 gives 3000.
bool TBasicGraph::ValueToX(double value, double& x) const
{
    if (x_log && value <= 0.0)
        return false;
    const double v = x_log ? std::log10(value) : value;
    x = (v - x_min) * x_scale + x0;
    return true;
}

bool TBasicGraph::ValueToY(double value, double& y) const
{
    if (y_log && value <= 0.0)
        return false;
    const double v = y_log ? std::log10(value) : value;
    y = (v - y_min) * y_scale + y0;
    return true;
}

void TBasicGraph::SelectFont(const TFontParam& font)
{
    if (draw_if)
        draw_if->SetFont(font);
}

void TBasicGraph::SelectPen(const TPenParam& pen)
{
    if (draw_if)
        draw_if->SetPen(pen, 100);
}

// ---------------------------------------------------------------------------
// Frame

bool TBasicGraph::DrawBackground()
{
    if (!draw_if)
        return false;
    if (show_background.GetValue()) {
        draw_if->SetBrushColor(background_color.GetValue());
        // The fill covers the paper from (0, 0), whatever "org" is.
        draw_if->FillRect(draw::TDrawRect{0, 0, size.x, size.y});
    }
    // The three results are collected before they are combined, so a failure of one part does not
    // keep the next from being drawn. The fill comes first because it would cover them.
    const bool axes = DrawAxes();
    const bool border = DrawBorder();
    const bool drawnTitle = DrawTitle();
    draw_if->SetFontAngle(0);
    // Replaces any symbol style set earlier, so a style for the data must be set after this call.
    // Code 1 is the circle in DrawSymbolShape.
    SetSymbolStyle(1, 0xD7B395, 0xF1E5DB, true);
    return axes && border && drawnTitle;
}

bool TBasicGraph::DrawBorder()
{
    // A hidden border counts as success even without a drawing interface, so this test stands
    // before the one for draw_if.
    if (!show_border.GetValue())
        return true;
    if (!draw_if)
        return false;
    draw_if->SetPenWidth(border_style.Width);
    draw_if->SetPenColor(border_style.Color);
    draw_if->SetPenStyle(border_style.Style, 100);
    draw_if->Rectangle(org.x, org.y, size.x, size.y, false);
    return true;
}

bool TBasicGraph::DrawTitle()
{
    if (!title.show.GetValue() || title.text.GetValue().isEmpty() || !draw_if)
        return true;
    const int32_t h = title.font.Height;
    SelectFont(title.font);
    const int32_t x = draw::ClampToInt32(int64_t(org.x) + size.x / 2);
    // A title at the bottom is raised by its font height as well as the margin: with org.y 0, a
    // height of 8000 and a font height of 400 it is placed at 7500.
    const int32_t y = title.pos.GetValue() == gipLeftTop ? draw::ClampToInt32(int64_t(org.y) + 100)
                                                         : draw::ClampToInt32(int64_t(org.y) + size.y - h - 100);
    draw_if->TextOutFit(x, y, size.x, 10, title.text.GetValue());
    return true;
}

// ---------------------------------------------------------------------------
// Legend

void TBasicGraph::MeasureLegend(int32_t& symbolWidth, int32_t& textWidth, int32_t& rowHeight)
{
    int32_t sw = 100;
    int32_t rh = legend.font.Height;
    bool anyLine = false;
    int32_t widest = 1;
    TFontService service(legend.font);
    service.Begin();
    // A figure of a series per sample repeats the same few names thousands
    // of times: each text is measured once.
    QHash<QString, int32_t> measured;
    for (const TLegendItem& item : legend.items) {
        // The symbol column is 1.5 times the largest symbol wide, and at least 100. If any item
        // has a line, 400 is added and the least width becomes 700: a symbol size of 200 gives 300
        // without lines and 700 with them.
        sw = std::max(sw, tr(1.5 * item.symbol_size));
        anyLine = anyLine || item.line;
        auto it = measured.constFind(item.text);
        if (it == measured.constEnd())
            it = measured.insert(item.text, service.GetTextWidth(item.text));
        widest = std::max(widest, it.value());
    }
    // A service that measured nothing (no line height) gives no text width
    // rather than a division by zero.
    const int32_t lineHeight = service.GetLineHeight();
    // The service's text width is scaled by the ratio of font height to line height: a font height
    // of 300, a width of 800 and a line height of 20 give 12000. rh must still be the plain font
    // height here; only afterwards is it raised to the symbol width.
    int32_t tw = lineHeight > 0 ? tr(double(rh) * widest / lineHeight) : 0;
    service.End();
    rh = std::max(rh, sw);
    if (anyLine)
        sw = std::max(draw::ClampToInt32(int64_t(sw) + 400), 700);
    symbolWidth = sw;
    textWidth = tw;
    rowHeight = rh;
}

void TBasicGraph::ComputeLegendGrid(int32_t innerWidth, int32_t innerHeight, int32_t itemWidth, int32_t rowHeight)
{
    const int32_t n = int32_t(legend.items.size());
    int64_t r = rowHeight > 0 ? innerHeight / rowHeight : 0;
    // Columns are 500 apart. One gap is added to the inner width too, because the last column
    // needs none after it.
    const int64_t cellWidth = int64_t(itemWidth) + 500;
    int64_t c = cellWidth > 0 ? (int64_t(innerWidth) + 500) / cellWidth : 0;
    // A box smaller than its margins still gets one row and one column.
    if (r <= 0)
        r = 1;
    if (c <= 0)
        c = 1;
    // Columns are added only when one column cannot hold all items. For 10 items and room for 3
    // rows, 4 columns are needed. If the width allows 4, the grid is 3 rows by 4 columns; if it
    // allows only 2, the width wins and the rows grow to 5, which DrawLegend then sets closer
    // together.
    if (r < n) {
        const int64_t cc = (n + r - 1) / r;
        if (c < cc) {
            legend.column_count = int32_t(c);
            legend.row_count = int32_t((n + c - 1) / c);
        } else {
            legend.row_count = int32_t(r);
            legend.column_count = int32_t(cc);
        }
    } else {
        legend.row_count = std::max(n, 1);
        legend.column_count = 1;
    }
}

bool TBasicGraph::DrawLegendFrame()
{
    if (!draw_if)
        return false;
    if (legend.show_background.GetValue()) {
        draw_if->SetBrushColor(legend.background_color.GetValue());
        if (legend.show_border.GetValue()) {
            SelectPen(legend.border_style);
            draw_if->Rectangle(legend.org.x, legend.org.y, legend.size.x, legend.size.y, true);
        } else {
            // FillRect takes the right and bottom edges, unlike Rectangle, which takes width and
            // height.
            draw_if->FillRect(draw::TDrawRect{legend.org.x, legend.org.y,
                                              draw::ClampToInt32(int64_t(legend.org.x) + legend.size.x),
                                              draw::ClampToInt32(int64_t(legend.org.y) + legend.size.y)});
        }
    } else if (legend.show_border.GetValue()) {
        SelectPen(legend.border_style);
        draw_if->Rectangle(legend.org.x, legend.org.y, legend.size.x, legend.size.y, false);
    }
    return true;
}

bool TBasicGraph::DrawLegendItem(int32_t x, int32_t textX, int32_t y, int32_t halfSymbol, const TLegendItem& item)
{
    if (!draw_if)
        return false;
    // The line is drawn before the symbol so that the symbol lies on top of it. It reaches half a
    // symbol column to each side of x. The pen colour is set again afterwards, because the line's
    // pen would otherwise outline the symbol.
    if (item.line) {
        draw_if->SetPen(item.line_pen, 100);
        draw_if->HorzLine(draw::ClampToInt32(int64_t(x) - halfSymbol), y, draw::ClampToInt32(2 * int64_t(halfSymbol)));
    }
    draw_if->SetPenColor(item.symbol_color);
    draw_if->SetBrushColor(item.fill_color);
    DrawSymbolShape(x, y, item.symbol_size, item.symbol, item.fill);
    draw_if->TextOut(textX, y, 17, item.text);
    return true;
}

bool TBasicGraph::DrawLegend()
{
    if (!legend.show.GetValue() || legend.items.empty())
        return true;
    if (!draw_if)
        return false;
    DrawLegendFrame();
    int32_t sw = 0, tw = 0, rh = 0;
    MeasureLegend(sw, tw, rh);
    const int32_t hs = tr(0.5 * sw);
    const int64_t firstX = int64_t(legend.org.x) + 350 + hs;
    const int64_t textOffset = int64_t(hs) + 200;
    const int64_t firstY = tr(double(legend.org.y) + 350 + 0.5 * rh);
    // A stored box may hold any size (no value included): the inner sizes
    // are kept within 32 bits.
    const int32_t W = draw::ClampToInt32(int64_t(legend.size.x) - 700);
    const int32_t H = draw::ClampToInt32(int64_t(legend.size.y) - 700);
    // Only a user-defined box is divided here. For the other positions the row and column counts
    // come from AutoPlaceLegend, which has to run again when the number of items changes.
    if (legend.pos.GetValue() == lpUserDefined)
        ComputeLegendGrid(W, H, draw::ClampToInt32(int64_t(sw) + tw + 200), rh);
    const int32_t columns = std::max(1, legend.column_count);
    const int32_t rows = std::max(1, legend.row_count);
    // The columns share the inner width plus one gap. For a box that AutoPlaceLegend made at the
    // bottom with 3 items of width 1500, the inner width is 5500 and the step 2000: the item width
    // plus its gap of 500.
    const int64_t columnStep = (int64_t(W) + 500) / columns;
    SelectFont(legend.font);
    draw_if->SetPenWidth(1);

    const size_t n = legend.items.size();
    auto drawAt = [&](size_t i, int64_t x, int64_t y) {
        const int32_t ix = draw::ClampToInt32(x);
        DrawLegendItem(ix, draw::ClampToInt32(int64_t(ix) + textOffset), draw::ClampToInt32(y), hs, legend.items[i]);
    };
    // A single row is handled apart because the row step below divides by rows - 1.
    if (rows == 1) {
        const int64_t y = tr(double(firstY) + 0.5 * H);
        for (size_t i = 0; i < n; ++i)
            drawAt(i, firstX + int64_t(i) * columnStep, y);
        return true;
    }
    const int64_t rowStep = (int64_t(H) - rh) / (rows - 1);
    size_t i = 0;
    // A legend at the bottom is filled row by row, any other column by column: in 3 rows and 2
    // columns, the second item stands beside the first at the bottom and below it elsewhere. Items
    // beyond rows times columns are not drawn.
    if (legend.pos.GetValue() == lpBottom) {
        for (int32_t k = 0; i < n && k < rows; ++k)
            for (int32_t j = 0; i < n && j < columns; ++j)
                drawAt(i++, firstX + j * columnStep, firstY + k * rowStep);
    } else {
        for (int32_t c = 0; i < n && c < columns; ++c)
            for (int32_t j = 0; i < n && j < rows; ++j)
                drawAt(i++, firstX + c * columnStep, firstY + j * rowStep);
    }
    return true;
}

void TBasicGraph::AutoPlaceLegend()
{
    const ecLegendPos pos = legend.pos.GetValue();
    if (pos == lpUserDefined)
        return;
    // An empty legend is placed as if it had one item, so the counts stay at least 1. The row step
    // divides by n - 1 and therefore treats one item apart.
    const int32_t n = std::max<int32_t>(1, int32_t(legend.items.size()));
    int32_t sw = 0, tw = 0, rh = 0;
    MeasureLegend(sw, tw, rh);
    const int32_t cap = tr(1.2 * rh);
    const int64_t available = int64_t(size.y) - 700;
    const int64_t w = int64_t(sw) + tw + 200;
    if (pos == lpRight) {
        int64_t rowStep = n == 1 ? rh : (available - rh) / (n - 1);
        // Rows spread over the available height but never further apart than 1.2 times the row
        // height. With a graph height of 8000, a row height of 300 and 5 items, the free step of
        // 1750 is cut to 360; the box is then 2500 high and starts at 2750, centred.
        rowStep = std::min<int64_t>(rowStep, cap);
        const int64_t height = rowStep * n + 700;
        legend.size.x = draw::ClampToInt32(w + 700);
        legend.size.y = draw::ClampToInt32(height);
        // The box is w + 700 wide, so this leaves 350 between it and the graph's right edge.
        legend.org.x = draw::ClampToInt32(int64_t(size.x) - (w + 1050));
        legend.org.y = draw::ClampToInt32((int64_t(size.y) - height) / 2);
        legend.column_count = 1;
        legend.row_count = n;
    } else if (pos == lpBottom) {
        const int64_t width = (w + 500) * n + 200;
        const int64_t height = int64_t(rh) + 700;
        // A title at the bottom pushes the legend up by its font height and 300. With a graph
        // height of 8000, a title height of 400 and a row height of 300, the line is at 7300, the
        // box is 1000 high and its top is at 5950.
        int64_t bottomLine = size.y;
        if (title.show.GetValue() && title.pos.GetValue() == gipRightBottom)
            bottomLine = tr(double(size.y) - (300.0 + title.font.Height));
        legend.size.x = draw::ClampToInt32(width);
        legend.size.y = draw::ClampToInt32(height);
        legend.org.x = draw::ClampToInt32((int64_t(size.x) - width) / 2);
        legend.org.y = draw::ClampToInt32(bottomLine - (height + 350));
        legend.column_count = n;
        legend.row_count = 1;
    } else if (pos == lpLeft) {
        // Not moved; one column, as on the right.
        legend.column_count = 1;
        legend.row_count = n;
    } else {
        // Not moved; one row, as at the bottom.
        legend.column_count = n;
        legend.row_count = 1;
    }
    // The automatic plot area is placed last, when the legend's box and counts are final. A
    // user-defined legend has returned above and leaves the plot area alone.
    if (graph_pos_type.GetValue() == gptAutomatic)
        AutoPlacePlotArea();
}

// ---------------------------------------------------------------------------
// Symbols and value primitives

bool TBasicGraph::DrawSymbolShape(double x, double y, double symbolSize, int32_t code, bool fill)
{
    if (!draw_if)
        return false;
    // The shapes are built from half the symbol size around the centre. For a size of 200, H is
    // 100: the square is 200 wide and the diamond's corners lie about 127 from the centre.
    const double H = 0.5 * symbolSize;
    auto polygon = [&](std::initializer_list<std::pair<double, double>> points) {
        bool first = true;
        for (const auto& [px, py] : points) {
            if (first)
                draw_if->MoveTo(tr(px), tr(py));
            else
                draw_if->LineTo(tr(px), tr(py));
            first = false;
        }
        draw_if->FlushPath(true, fill, true);
    };
    auto segment = [&](double ax, double ay, double bx, double by) {
        draw_if->MoveTo(tr(ax), tr(ay));
        draw_if->LineTo(tr(bx), tr(by));
    };
    switch (code) {
    case 1:
        draw_if->Circle(tr(x), tr(y), tr(1.1284 * H), fill);
        return true;
    case 2:
        draw_if->Rectangle(tr(x - H), tr(y - H), tr(symbolSize), tr(symbolSize), fill);
        return true;
    case 3: {
        const double r = 1.2728 * H;
        polygon({{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}, {x, y - r}});
        return true;
    }
    // The tip is at the smaller y, so this triangle points up on paper; code 5 mirrors it and
    // points down. The first corner is repeated at the end to close the outline.
    case 4:
        polygon({{x - 1.3677 * H, y + 0.79 * H},
                 {x, y - 1.5793 * H},
                 {x + 1.3677 * H, y + 0.79 * H},
                 {x - 1.3677 * H, y + 0.79 * H}});
        return true;
    case 5:
        polygon({{x - 1.3677 * H, y - 0.79 * H},
                 {x, y + 1.5793 * H},
                 {x + 1.3677 * H, y - 0.79 * H},
                 {x - 1.3677 * H, y - 0.79 * H}});
        return true;
    // Code 6 is the diagonal cross and code 7 the upright one. Code 8 draws both, by falling
    // through into code 7 after the diagonals. The fill flag has no effect on these three.
    case 6:
    case 8:
        segment(x - H, y - H, x + H, y + H);
        segment(x - H, y + H, x + H, y - H);
        if (code == 6)
            return true;
        [[fallthrough]];
    case 7: {
        const double r = 1.4142 * H;
        segment(x - r, y, x + r, y);
        segment(x, y - r, x, y + r);
        return true;
    }
    default:
        return false;
    }
}

// The style is remembered even without a drawing interface, but the colours reach the interface
// only here. PlotSymbol passes on just the code and the fill, so after other drawing has changed
// the colours, the style must be set again.
bool TBasicGraph::SetSymbolStyle(int32_t code, int32_t penColor, int32_t brushColor, bool fill)
{
    symbol_code = code;
    symbol_pen_color = penColor;
    symbol_brush_color = brushColor;
    symbol_fill = fill;
    if (!draw_if)
        return false;
    draw_if->SetPenColor(penColor);
    draw_if->SetBrushColor(brushColor);
    draw_if->SetPenWidth(1);
    return true;
}

// The position is given in axis values, but the symbol size is in paper units and does not change
// with the scale. PlotSymbolDevice skips the mapping and takes a paper position.
bool TBasicGraph::PlotSymbol(double x, double y, double symbolSize)
{
    double dx = 0, dy = 0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy))
        return false;
    return DrawSymbolShape(dx, dy, symbolSize, symbol_code, symbol_fill);
}

bool TBasicGraph::PlotSymbolDevice(int32_t x, int32_t y, double symbolSize)
{
    if (!draw_if)
        return false;
    return DrawSymbolShape(x, y, symbolSize, symbol_code, symbol_fill);
}

// A point that cannot be mapped sends nothing to the interface, so a following LineToValue still
// starts from the last accepted point.
bool TBasicGraph::MoveToValue(double x, double y)
{
    double dx = 0, dy = 0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy))
        return false;
    draw_if->MoveTo(tr(dx), tr(dy));
    return true;
}

bool TBasicGraph::LineToValue(double x, double y)
{
    double dx = 0, dy = 0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy))
        return false;
    draw_if->LineTo(tr(dx), tr(dy));
    return true;
}

// dx is a distance in axis values, and the end point is mapped on its own instead of scaling dx.
// This matters on a logarithmic axis, where a line from 10 with dx 90 ends at 100, exactly one
// decade further.
bool TBasicGraph::LineValue(double x, double y, double dx)
{
    double ax = 0, ay = 0, bx = 0;
    if (!draw_if || !ValueToX(x, ax) || !ValueToY(y, ay) || !ValueToX(x + dx, bx))
        return false;
    draw_if->MoveTo(tr(ax), tr(ay));
    draw_if->LineTo(tr(bx), tr(ay));
    return true;
}

// As in LineValue, the end is mapped as a value of its own. On a logarithmic y axis a negative dy
// that brings it to zero or below draws nothing.
bool TBasicGraph::LineValue2(double x, double y, double dy)
{
    double ax = 0, ay = 0, by = 0;
    if (!draw_if || !ValueToX(x, ax) || !ValueToY(y, ay) || !ValueToY(y + dy, by))
        return false;
    draw_if->MoveTo(tr(ax), tr(ay));
    draw_if->LineTo(tr(ax), tr(by));
    return true;
}

bool TBasicGraph::BezierToValue(double x1, double y1, double x2, double y2, double x3, double y3)
{
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    // All six coordinates are mapped before anything is drawn, so one control point that cannot be
    // mapped drops the whole curve.
    if (!draw_if || !ValueToX(x1, a) || !ValueToY(y1, b) || !ValueToX(x2, c) || !ValueToY(y2, d) || !ValueToX(x3, e) ||
        !ValueToY(y3, f))
        return false;
    draw_if->BezierTo(tr(a), tr(b), tr(c), tr(d), tr(e), tr(f));
    return true;
}

bool TBasicGraph::TextOutValue(double x, double y, int32_t code, const QString& text)
{
    double dx = 0, dy = 0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy))
        return false;
    draw_if->TextOut(tr(dx), tr(dy), code, text);
    return true;
}

bool TBasicGraph::TextOutFitValue(double x, double y, double w, int32_t code, const QString& text)
{
    double dx = 0, dy = 0, dw = 0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy) || !ValueToX(w, dw))
        return false;
    draw_if->TextOutFit(tr(dx), tr(dy), tr(dw), code, text);
    return true;
}

// Each channel is halved and raised by 127, which moves it towards white: 0 becomes 127 and 200
// becomes 227. The lowest byte is red, so pure red 0x0000FF becomes red 254, green 127 and blue
// 127.
int32_t LightenColor(int32_t color)
{
    const int32_t rgb = quarn::gdiutil::ColorToRGB(color) & 0xFFFFFF;
    auto lighten = [](int32_t c) { return std::min(255, (c >> 1) + 127); };
    const int32_t r = lighten(rgb & 0xFF);
    const int32_t g = lighten((rgb >> 8) & 0xFF);
    const int32_t b = lighten((rgb >> 16) & 0xFF);
    return r + g * 256 + b * 65536;
}

} // namespace quarn::graph
