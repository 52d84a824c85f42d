// The drawing of a soil-property map sheet: driver, title block, headings,
// boring-log columns, grain composition, property columns and their
// helpers. Positions are drawing units from the renderer's current origin;
// depths map to y = raw / scale.
//
// Beyond what a sound file guarantees: a record whose needed depth is empty
// is skipped by every drawer (its y would be far off the sheet and a grain
// cell would draw rows without end), the rules draw at most
// MaxRuleDivisions divisions per column, and each column starts from the
// identity value mapping so that a drawer without a transform of its own
// does not inherit the previous column's.

#include "boringlog/Boringdrillingrecords.h"
#include "boringlog/Boringtestrecords.h"
#include "boringlog/Rocksoil.h"
#include "boringlog/Waterlevelcode.h"
#include "boringlog/draw/Borhachif.h"
#include "diagram/Soilpropertymapgraph.h"
#include "draw/Quarndrawif.h"
#include "values/Datetext.h"
#include "values/Numformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace graph_::soil_property_map_graph;

namespace {

int32_t Tr(double v)
{
    // This test has to come before the clamp: std::clamp hands a NaN back unchanged, and the cast
    // would then be undefined.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), double(std::numeric_limits<int32_t>::min() + 16),
                                           double(std::numeric_limits<int32_t>::max())));
}

// The common test for a usable sample value: both the no-value marker and any infinity or NaN
// count as absent. Zero and negative numbers are not singled out here, so callers that cannot take
// them test for them separately.
bool Has(double v)
{
    return !quarn::IsNoValueDouble(v) && std::isfinite(v);
}

// The mark is a triangle with its tip on (x, y) and its base above it, then a line through the tip
// and a second line offset below. Depth grows with y, so "above" is y - height. The coordinates
// are already positions of the drawing interface and pass through no value mapping.
void WaterLevelMark(quarn::TDrawIF* drawIF, double x, double y, int32_t half, int32_t height, int32_t line1,
                    int32_t line2, int32_t offset)
{
    if (!drawIF)
        return;
    const int32_t ix = Tr(x);
    const int32_t iy = Tr(y);
    drawIF->MoveTo(ix, iy);
    drawIF->LineTo(Tr(x - half), Tr(y - height));
    drawIF->LineTo(Tr(x + half), Tr(y - height));
    drawIF->LineTo(ix, iy);
    drawIF->FlushPath(false, false, true);
    // Both lines are centred by starting half their length to the left. The halves are integer
    // divisions, so the lengths passed in are even.
    drawIF->HorzLine(Tr(x - line1 / 2), iy, line1);
    drawIF->HorzLine(Tr(x - line2 / 2), Tr(y + offset), line2);
}

} // namespace

namespace graph_::soil_property_map_graph {

void DrawSmallWaterLevelMark(quarn::TDrawIF* drawIF, double x, double y)
{
    WaterLevelMark(drawIF, x, y, 120, 100, 180, 120, 45);
}

void DrawLargeWaterLevelMark(quarn::TDrawIF* drawIF, double x, double y)
{
    WaterLevelMark(drawIF, x, y, 160, 120, 240, 160, 60);
}

} // namespace graph_::soil_property_map_graph

TDrawSoilPropertyMapSPTGraph::~TDrawSoilPropertyMapSPTGraph() = default;

// Draws the N-value graph in a coordinate system of its own: the origin moves to (x, y), the
// inherited axis settings are made relative to it, and SetScale yields the limit that DrawPoints
// needs. The drawing interface is shared with the other columns, so the font ratio, colours and
// origin are put back afterwards.
void TDrawSoilPropertyMapSPTGraph::Draw(quarn::draw::TSPTGraphPoints& points, int32_t x, int32_t y, int32_t width)
{
    if (!DrawIF)
        return;
    int32_t ox = 0;
    int32_t oy = 0;
    DrawIF->GetOrigin(ox, oy);
    DrawIF->SetOrigin(x, y);
    // These settings count from the origin just set, so the axis starts at 0 and runs to the right
    // for the full column width.
    OriginX = 0;
    Direction = 1;
    LabelRightPos = 17;
    LabelLeftPos = 20;
    AxisLength = width;
    const int32_t limit = SetScale(width, 1);
    DrawPoints(points, limit);
    DrawIF->SetFontWidthRatio(100);
    DrawIF->SetBrushColor(0xFFFFFF);
    DrawIF->SetPenColor(0);
    DrawIF->SetFontColor(0);
    // The later column drawers add their own column offset to positions, so an origin left at this
    // column would shift everything drawn after it.
    DrawIF->SetOrigin(ox, oy);
}

namespace graph_ {

namespace {

// How far a heading scale's end labels keep from their column's edges. The
// last label keeps the same room from the right edge as the first from the
// left: with the last one right on the edge, the end labels of neighbouring
// columns stood half a millimetre apart and read as one number ("2.80.0").
constexpr int32_t kScaleEndInset = 50;

// Sizes that depend on the paper. Paper() fills the structure by position, so the order of the
// fields and of the numbers in its table must change together. Apart from the font sizes the
// values are drawing units. bracket_full is twice bracket_half in both rows, which keeps the
// bracket of DrawLiquidPlasticRange centred on its depth.
struct TPaperConstants {
    int32_t title_size;
    int32_t text_size;
    int32_t title_x;
    int32_t title_y;
    int32_t heading_font;
    int32_t value_heading_font;
    int32_t arrow_shaft;
    int32_t arrow_barb;
    int32_t arrow_offset;
    int32_t minor_tick;
    int32_t major_tick;
    int32_t text_height;
    int32_t symbol;
    int32_t gap;
    int32_t pitch;
    int32_t clearance;
    int32_t bracket_half;
    int32_t bracket_full;
};

// Index 1 selects the second row, which the title block treats as A3. Any other index, negative
// ones included, falls back to the first row, so the table is not read out of bounds.
const TPaperConstants& Paper(int index)
{
    static const TPaperConstants table[2] = {
        {14, 9, 9100, -250, 9, 8, 200, 70, 100, 100, 150, 280, 150, 100, 280, 250, 100, 200},
        {24, 12, 13500, -500, 12, 10, 300, 100, 150, 120, 200, 360, 200, 150, 360, 300, 150, 300},
    };
    return table[index == 1 ? 1 : 0];
}

// The rule interval and the gauge steps by scale, in raw depth units.
int32_t RuleInterval(int32_t scale)
{
    // One metre is 100000 raw units, so the first step is half a metre. The bounds are exclusive:
    // scale 200 already takes the 1 m step. The steps keep the rules readable: 50000 / 100 puts
    // them 500 drawing units apart, 100000 / 200 gives 500 again, and just below a bound, as at
    // scale 399, the distance is still about 250.
    if (scale < 200)
        return 50000;
    if (scale < 400)
        return 100000;
    if (scale < 800)
        return 200000;
    if (scale < 2000)
        return 500000;
    if (scale < 4000)
        return 1000000;
    return 2000000;
}

// Gives the distance between labelled ticks and between all ticks. In every branch label is a
// whole multiple of tick, two or five times, and a whole number of metres. DrawDepthGauge depends
// on both: it finds labelled ticks by a remainder over multiples of tick and prints the depth by
// integer division.
void GaugeSteps(int32_t scale, int64_t& label, int64_t& tick)
{
    if (scale < 200) {
        label = 100000;
        tick = 50000;
    } else if (scale < 400) {
        label = 200000;
        tick = 100000;
    } else if (scale < 800) {
        label = 500000;
        tick = 100000;
    } else if (scale < 2000) {
        label = 1000000;
        tick = 500000;
    } else if (scale < 4000) {
        label = 2000000;
        tick = 1000000;
    } else {
        label = 5000000;
        tick = 1000000;
    }
}

// The kinds that may take the lower part of a shared heading. DrawHeadingRow asks this only for
// the second quantity of a column. Permeability has a heading too, but is left out here because it
// is headed and plotted only as the first quantity.
bool IsHeadingKind(ecColumnType kind)
{
    switch (kind) {
    case ecColumnType::particle_size:
    case ecColumnType::n_value:
    case ecColumnType::liquid_plastic:
    case ecColumnType::density:
    case ecColumnType::void_ratio:
    case ecColumnType::pressure:
    case ecColumnType::compression_index:
    case ecColumnType::shear_resistance_angle:
    case ecColumnType::viscosity:
        return true;
    default:
        return false;
    }
}

// The grain classes of a division: index and heading name.
struct TGrainClass {
    // Selects both the entry of particle_size_colors and the pattern in FillGrainClassCell. It is
    // an identity and not a position: in type1 the class 4 stands after 7.
    int32_t index;
    const char16_t* name;
};

// The order of each list is the order of the heading cells from left to right, and
// DrawGrainCompositionColumn adds its bands in the same order. Reordering one without the other
// would make the headings disagree with the bars. An unknown division gives an empty list, for
// which the heading draws its title only.
std::vector<TGrainClass> GrainClasses(ecParticleSizeType type)
{
    switch (type) {
    case ecParticleSizeType::basic:
        return {{1, u"粘土"}, {2, u"シルト"}, {3, u"砂"}, {4, u"礫"}};
    case ecParticleSizeType::simple:
        return {{0, u"粘性土"}, {3, u"砂質土"}, {4, u"礫質土"}};
    case ecParticleSizeType::type1:
        return {{1, u"粘土"}, {2, u"シルト"}, {5, u"細砂"}, {6, u"中砂"}, {7, u"粗砂"}, {4, u"礫"}};
    case ecParticleSizeType::type2:
        return {{1, u"粘土"}, {2, u"シルト"}, {5, u"細砂"}, {6, u"中砂"},
                {7, u"粗砂"}, {8, u"細礫"},   {9, u"中礫"}, {10, u"粗礫"}};
    }
    return {};
}

// A running bar of grain bands.
struct TGrainBar {
    // The running total in percent, kept unrounded. Edges are computed from the total and not by
    // adding rounded widths, so cutting errors do not pile up: three bands of 33.3 % at 9 units
    // per percent end at 299, 599 and 899, while adding 299 three times would end at 897.
    double sum = 0.0;
    // Edges of the latest band in drawing units from the column origin. The right edge of one band
    // becomes the left edge of the next, so neighbouring bands leave no gap.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

} // namespace

// Brings the list to the length of the default list: surplus entries are dropped and missing ones
// are taken from the defaults at the same index. A list of three colours keeps entries 0 to 2 and
// gets the default colours from 3 on. An empty list therefore restores all defaults.
void TSoilPropertyMapGraph::SetParticleSizeColors(const std::vector<int32_t>& list)
{
    particle_size_colors = list;
    const auto& defaults = DefaultParticleSizeColors();
    if (particle_size_colors.size() > defaults.size())
        particle_size_colors.resize(defaults.size());
    for (size_t i = particle_size_colors.size(); i < defaults.size(); ++i)
        particle_size_colors.push_back(defaults[i]);
}

// Prepares hach_correction, which DrawSoilPattern hands to the hatch drawer on each drawing. The
// priority list goes in as a copy, so the member itself is not handed out.
void TSoilPropertyMapGraph::SetUpHatchCorrection(const THachCategories* hatchSet)
{
    hach_correction.Setup(hatchSet, std::vector<int32_t>(priorities));
}

// Sets the mapping to identity: values are then drawing units from the current origin. The origin
// itself is not touched, so this can be called before or after SetColumnOrigin. Frames, rules,
// headings and texts need this state, while the property columns replace it with their own scale.
void TSoilPropertyMapGraph::ResetValueTransform()
{
    x_min = 0.0;
    y_min = 0.0;
    x_scale = 1.0;
    y_scale = 1.0;
    x_log = false;
    y_log = false;
}

// Only the position goes through the value mapping. The width w stays in drawing units even while
// x is, say, a density. Returns false without drawing when there is no drawing interface or when
// one of the coordinates cannot be mapped.
bool TSoilPropertyMapGraph::TextOutFitValue(double x, double y, double w, int32_t code, const QString& text)
{
    double dx = 0.0;
    double dy = 0.0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy))
        return false;
    draw_if->TextOutFit(Tr(dx), Tr(dy), Tr(w), code, text);
    return true;
}

// --- the driver ------------------------------------------------------------------

void TSoilPropertyMapGraph::Draw(const TSoilPropertyHeaderData& title, const std::vector<quarn::TRockSoil>& rockSoils,
                                 const quarn::draw::TSPTGraphPoints& nValues,
                                 const std::vector<TSoilPropertySampleData>& samples,
                                 const std::vector<TOverburdenStressPoint>& stress1,
                                 const std::vector<TOverburdenStressPoint>& stress2,
                                 const std::vector<quarn::TBoreholeWaterLevel>& levels,
                                 const std::vector<quarn::TPermeability>& permeabilities)
{
    if (!draw_if)
        return;
    // Everything below picks sizes through paper_index, so it has to be brought up to date first.
    UpdatePaperIndex();
    ResetValueTransform();
    const QString heading = title.heading_text;
    DrawTitleBlock(title);
    const TSheetSize& s = SheetSize(paper_index);
    // The heading row starts below the title band, one or two information lines and a gap.
    // DrawTitleBlock uses the same one-or-two choice, so the two must agree or the heading would
    // run into the title block.
    const int32_t titleHeight = s.title_band + s.info_line * (show_subject.GetValue() ? 2 : 1) + s.heading_gap;
    SetRowOrigin(titleHeight);
    SetPlainPen(1);
    DrawHeadingRow(heading);
    // From here on y = 0 is depth zero at the top of the body, and the heading row lies at
    // negative y. All depth drawing relies on this origin.
    SetRowOrigin(GetHeaderHeight());
    ResetValueTransform();
    SetPlainPen(1);
    draw_if->SetFontType(1);
    // The order from here to the frame is the order of layers on the sheet: hatching, rules, grain
    // bars, frame. Filled areas painted later would cover lines that are already there, which is
    // why these two columns are not left to the loop below.
    if (TColumn* log = FindColumn(ecColumnType::log, true); log && log->show.GetValue())
        DrawSoilPattern(*log, rockSoils);
    DrawColumnRules();
    if (TColumn* grain = FindColumn(ecColumnType::particle_size, true); grain && grain->show.GetValue())
        DrawGrainCompositionColumn(*grain, samples);
    DrawBodyFrame();
    for (const auto& column : columns) {
        if (!column.show.GetValue())
            continue;
        // Each column starts from its own origin, identity mapping and thin plain pen, as the
        // drawer before may have left a value scale and a symbol pen behind.
        SetColumnOrigin(column.left.GetValue());
        ResetValueTransform();
        SetPlainPen(1);
        // The marks belong to one column: PlotValue collects them while the drawers run, and they
        // are drawn at the end of this pass. Without clearing, the arrows of the previous column
        // would appear again here.
        ClearOutOfRangeMarks();
        // A column can carry two quantities. The tests on which tie a kind to the place it is
        // drawn from and keep its drawer from running twice: density, consistency limits and
        // pressure are plotted from the first place, void ratio and compression index from the
        // second. N-values, shear angle and cohesion are accepted from either.
        for (int which = 0; which < 2; ++which) {
            const ecColumnType kind = which == 0 ? column.param1.GetType() : column.param2.GetType();
            switch (kind) {
            case ecColumnType::scale:
                if (which == 0)
                    DrawDepthGauge(column);
                break;
            case ecColumnType::layer_name:
                if (which == 0)
                    DrawFieldSoilNames(column, rockSoils);
                break;
            case ecColumnType::engineer:
                if (which == 0)
                    DrawEngineeringClassification(column, samples);
                break;
            case ecColumnType::sample_id:
                if (which == 0)
                    DrawSampleNumbers(column, samples);
                break;
            case ecColumnType::n_value:
                DrawNValues(column, nValues);
                break;
            case ecColumnType::liquid_plastic:
                if (which == 0)
                    DrawLiquidPlasticColumn(column, samples);
                break;
            case ecColumnType::density:
                if (which == 0)
                    DrawDensityColumn(column, samples);
                break;
            case ecColumnType::void_ratio:
                if (which == 1)
                    DrawVoidRatioColumn(column, samples);
                break;
            case ecColumnType::pressure:
                if (which == 0)
                    DrawPressureColumn(column, samples, stress1, stress2);
                break;
            case ecColumnType::compression_index:
                if (which == 1)
                    DrawCompressionIndexColumn(column, samples);
                break;
            case ecColumnType::shear_resistance_angle:
                DrawShearAngleColumn(column, samples);
                break;
            case ecColumnType::viscosity:
                DrawCohesionColumn(column, samples);
                break;
            case ecColumnType::permeability:
                if (which == 0)
                    DrawPermeabilityColumn(column, samples, permeabilities);
                break;
            case ecColumnType::water_level:
                if (which == 0)
                    DrawWaterLevels(column, levels);
                break;
            // Columns of the soil pattern and the grain composition end up here as well, since
            // they were drawn before the loop.
            default:
                break;
            }
        }
        // A drawer may have moved the origin: DrawWaterLevels ends at the legend near the right
        // edge of the sheet. The arrows are placed from the column origin, so it is set again
        // first.
        SetColumnOrigin(column.left.GetValue());
        DrawOutOfRangeMarks(column.left.GetValue(), column.width.GetValue());
    }
}

// Draws the vertical scale divisions and the horizontal depth rules of each column that shows its
// gauge. Both are positioned from the body origin, so the row origin must already be that of the
// body. A column with its gauge off gets neither kind of line.
void TSoilPropertyMapGraph::DrawColumnRules()
{
    const int32_t scaleValue = GetScale();
    for (const auto& column : columns) {
        if (!column.show.GetValue() || !column.show_gauge.GetValue())
            continue;
        SetColumnOrigin(column.left.GetValue());
        ResetValueTransform();
        const TColumnParam& p = column.param1;
        const int32_t w = column.width.GetValue();
        // A damaged scale must not ask for millions of lines.
        const int32_t d = std::clamp(p.GetStepCount(), 1, soil_property_map_graph::MaxRuleDivisions);
        // Kept as a floating value and multiplied by the division number, so that rounding does
        // not add up across the column. With width 1000 and 3 divisions the lines stand at 333 and
        // 666.
        const double dx = double(w) / double(d);
        // A permeability column has a logarithmic axis, and the lighter lines mark the steps
        // between the powers of ten. They are drawn before the main divisions, so the stronger
        // lines lie on top where both meet.
        if (p.GetType() == ecColumnType::permeability) {
            quarn::TPenSet light = column.scale_pen.GetPen();
            light.Color = quarn::graph::LightenColor(light.Color);
            draw_if->SetPen(light, 100);
            // The number of powers of ten in one division. The light lines are drawn for one to
            // three of them, and a zero or negative step is kept away from the division that
            // follows.
            const int32_t steps = p.step.GetValue();
            if (steps > 0 && steps <= 3) {
                // The width of one power of ten in drawing units.
                const int32_t k = Tr(dx / steps);
                for (int32_t n = 0; n < d; ++n) {
                    const int32_t base = Tr(n * dx);
                    for (int32_t count = 2; count < 10 * steps; ++count) {
                        // By the formula below, count 20 would give 100, which count 19 has
                        // already drawn.
                        if (count == 20)
                            continue;
                        const double m = count <= 10 ? count : count <= 19 ? 10.0 * (count - 9) : 100.0 * (count - 19);
                        LineValue2(Tr(base + k * std::log10(m)), 0, body_height);
                    }
                }
            }
        }
        draw_if->SetPen(column.scale_pen.GetPen(), 100);
        // Only the inner divisions are drawn. The two edges of the column belong to the frame.
        for (int32_t j = 1; j < d; ++j)
            LineValue2(Tr(j * dx), 0, body_height);
        // The distance of two depth rules on the sheet: at scale 100 it is 50000 / 100 = 500
        // units. It stays fractional, so each rule is placed from its own multiple and the last
        // one does not drift.
        const double r = double(RuleInterval(scaleValue)) / double(scaleValue);
        if (r > 0.0) {
            // Cutting the count keeps the last rule within the body. With a body 10200 high and
            // rules 500 apart, 20 rules are drawn and the last stands at 10000.
            const int64_t count = static_cast<int64_t>(double(body_height) / r);
            for (int64_t i = 1; i <= count; ++i)
                LineValue(0, double(i) * r, w);
        }
    }
    SetPlainPen(3);
}

// Draws the outline of the body and the heading row together. The origin is the top of the body,
// so the verticals start at minus the heading height and run through both parts without a break.
// It follows the grain bars, whose fills would otherwise cover the lines.
void TSoilPropertyMapGraph::DrawBodyFrame()
{
    SetColumnOrigin(0);
    ResetValueTransform();
    SetPlainPen(3);
    const TSheetSize& s = SheetSize(paper_index);
    const int32_t top = -s.heading_band;
    const int32_t height = body_height - top;
    // LineValue2 draws downwards from a point and LineValue draws to the right. Their last
    // argument is a length, not an end position.
    LineValue2(0, top, height);
    LineValue2(s.body_width, top, height);
    for (const auto& column : columns) {
        // A column that starts at 0 shares its left edge with the outline drawn above.
        if (column.show.GetValue() && column.left.GetValue() != 0)
            LineValue2(column.left.GetValue(), top, height);
    }
    LineValue(0, top, s.body_width);
    LineValue(0, 0, s.body_width);
    LineValue(0, body_height, s.body_width);
    draw_if->SetPenWidth(1);
}

// Draws the depth ticks and the metre labels. Ticks are counted in raw depth units and converted
// one by one, so their places are exact to the cut of a single division and do not drift over the
// length of the sheet.
void TSoilPropertyMapGraph::DrawDepthGauge(const TColumn& column)
{
    const int32_t scaleValue = GetScale();
    const TPaperConstants& c = Paper(paper_index);
    const TSheetSize& s = SheetSize(paper_index);
    int64_t label = 0;
    int64_t tick = 0;
    GaugeSteps(scaleValue, label, tick);
    // The number of ticks that fit the body: 20000 units at scale 100 cover 2000000 raw units, or
    // 20 m, which gives 40 ticks of half a metre. The product is formed in 64 bits because height
    // times scale can pass the int32 range.
    const int64_t count = int64_t(body_height) * scaleValue / tick;
    const int32_t w = column.width.GetValue();
    for (int64_t i = 1; i <= count; ++i) {
        const int64_t d = i * tick;
        const int32_t y = static_cast<int32_t>(d / scaleValue);
        if (d % label != 0) {
            // The mirrored tick has a negative length and so runs to the left. Its start is
            // measured from this column's origin, so body_width is the right frame line for a
            // gauge column whose left is 0.
            LineValue(0, y, c.minor_tick);
            LineValue(s.body_width, y, -c.minor_tick);
        } else {
            LineValue(0, y, c.major_tick);
            LineValue(s.body_width, y, -c.major_tick);
            // A label is left out when its lower half would cross the bottom of the body, while
            // its tick is still drawn. The text width gives up 100 units and the length of the
            // major tick so that the number does not run into the tick.
            if (y + c.text_height / 2 <= body_height)
                TextOutFitValue(w - 100, y, w - 100 - c.major_tick, 20, QString::number(d / 100000));
        }
    }
}

// --- title block, headings, arrows -----------------------------------------------

QString TSoilPropertyMapGraph::ElevationText(const TSoilPropertyHeaderData& title)
{
    // The local height has precedence, with the datum text and an equals sign before it when there
    // is a datum text. The mouth elevation is used only when no local height is given.
    if (!title.local_height.IsNoValue()) {
        QString text = title.datum_text;
        if (!text.isEmpty())
            text += QStringLiteral(" = ");
        return text + title.local_height.Format(2) + QStringLiteral("m");
    }
    // For the mouth elevation the datum text only decides whether "T.P. = " is put in front. Its
    // own wording is not printed. When neither height is present the text is empty.
    if (!title.mouth_elevation.IsNoValue()) {
        if (title.datum_text.isEmpty())
            return title.mouth_elevation.Format(2) + QStringLiteral("m");
        return QStringLiteral("T.P. = ") + title.mouth_elevation.Format(2) + QStringLiteral("m");
    }
    return QString();
}

QString TSoilPropertyMapGraph::PeriodText(const TSoilPropertyHeaderData& title) const
{
    auto one = [this](const QString& text) -> QString {
        if (gengo.GetValue())
            return quarn::FormatDateText(text, true);
        return quarn::FormatDateValue(quarn::ParseDateText(text), QStringLiteral("yyyy年m月d日"));
    };
    return one(title.period_start) + QStringLiteral("～") + one(title.period_end);
}

// Draws the title and the one or two information lines below it. The row origin is put under the
// title band, so the title stands at a negative y and the lines of the table start at 0. The pairs
// of numbers are the positions for the larger and the smaller paper.
void TSoilPropertyMapGraph::DrawTitleBlock(const TSoilPropertyHeaderData& title)
{
    const bool a3 = paper_index == 1;
    const TPaperConstants& c = Paper(paper_index);
    const TSheetSize& s = SheetSize(paper_index);
    SetRowOrigin(s.title_band);
    ResetValueTransform();
    draw_if->SetPenWidth(3);
    draw_if->SetFontType(1);
    draw_if->SetFontSize(c.title_size);
    TextOutValue(c.title_x, c.title_y, 18, QStringLiteral("土       性       図"));
    draw_if->SetFontSize(c.text_size);
    const int32_t r = s.info_line;
    // Half a line, the middle height of the texts in the first row.
    const int32_t h = r / 2;
    const int32_t lines = show_subject.GetValue() ? 2 : 1;
    const int32_t height = r * lines;
    const int32_t width = s.body_width;
    if (show_subject.GetValue()) {
        TextOutFitValue(a3 ? 1000 : 900, h, a3 ? 1800 : 1600, 18, QStringLiteral("調査件名"));
        TextOutFitValue(a3 ? 2150 : 1900, h, a3 ? 14300 : 8400, 17, title.survey_name);
        TextOutFitValue(a3 ? 17600 : 11300, h, a3 ? 1800 : 1600, 18, QStringLiteral("調査期間"));
        TextOutFitValue(a3 ? 23150 : 15100, h, a3 ? 9100 : 6200, 18, PeriodText(title));
        LineValue(0, 2 * r, width);
    }
    // The middle of the last row, which holds the boring name and the elevation with one line or
    // two. With a line height of 600 it is 300 for one line and 900 for two.
    const int32_t last = height - h;
    TextOutFitValue(a3 ? 1000 : 900, last, a3 ? 1800 : 1600, 18, QStringLiteral("孔　番"));
    TextOutFitValue(a3 ? 2150 : 1900, last, a3 ? 8900 : 4200, 17, title.boring_name);
    TextOutFitValue(a3 ? 12200 : 7100, last, a3 ? 1800 : 1600, 18, QStringLiteral("標　高"));
    TextOutFitValue(a3 ? 14900 : 9200, last, a3 ? 3100 : 2200, 18, ElevationText(title));
    LineValue(0, 0, width);
    // With one row this line closes the table at the bottom. With two it separates the rows, and
    // the closing line is the one drawn at 2 * r above.
    LineValue(0, r, width);
    // These verticals pass through all rows. The two after them stand only in the last row, which
    // has two more cells than the subject row.
    for (int32_t x : {0, a3 ? 2000 : 1800, a3 ? 16600 : 10400, a3 ? 18600 : 12200, width})
        LineValue2(x, 0, height);
    for (int32_t x : {a3 ? 11200 : 6200, a3 ? 13200 : 8000})
        LineValue2(x, height - r, r);
    draw_if->SetPenWidth(1);
}

// Draws the heading of each visible column from y = 0 down to the heading height, so the row
// origin must be the top of the heading row. A column with two quantities gets two headings one
// above the other, parted at its sep_height.
void TSoilPropertyMapGraph::DrawHeadingRow(const QString& headingText)
{
    const TPaperConstants& c = Paper(paper_index);
    const int32_t headingHeight = SheetSize(paper_index).heading_band;
    draw_if->SetPen(quarn::TPenSet(1, 0, quarn::TPenSet::StyleSolid), 100);
    // Draws the heading of one kind into a column and tells whether the kind has a heading. The
    // simple kinds get a plain text, the others a legend with a scale. The pressure heading also
    // takes the text that names its second stress curve.
    auto drawKind = [&](const TColumn& column, ecColumnType kind) -> bool {
        switch (kind) {
        case ecColumnType::scale:
            DrawSimpleHeading(column, c.heading_font, QStringLiteral("深さ　ｍ"));
            return true;
        case ecColumnType::water_level:
            DrawSimpleHeading(column, c.heading_font, QStringLiteral("孔内水位"));
            return true;
        case ecColumnType::log:
            DrawSimpleHeading(column, c.heading_font, QStringLiteral("土質模様"));
            return true;
        case ecColumnType::layer_name:
            DrawSimpleHeading(column, c.heading_font, QStringLiteral("現場土質名"));
            return true;
        case ecColumnType::engineer:
            DrawSimpleHeading(column, c.heading_font, QStringLiteral("地盤材料の工学的分類"));
            return true;
        case ecColumnType::sample_id:
            DrawSimpleHeading(column, c.heading_font, QStringLiteral("試料番号"));
            return true;
        case ecColumnType::particle_size:
            DrawGrainCompositionHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::n_value:
            DrawNValueHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::liquid_plastic:
            DrawLiquidPlasticHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::density:
            DrawDensityHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::void_ratio:
            DrawVoidRatioHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::pressure:
            DrawPressureHeading(column, c.value_heading_font, headingHeight, headingText);
            return true;
        case ecColumnType::compression_index:
            DrawCompressionIndexHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::shear_resistance_angle:
            DrawShearAngleHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::viscosity:
            DrawCohesionHeading(column, c.value_heading_font, headingHeight);
            return true;
        case ecColumnType::permeability:
            DrawPermeabilityHeading(column, c.value_heading_font, headingHeight);
            return true;
        default:
            return false;
        }
    };
    for (const auto& column : columns) {
        if (!column.show.GetValue())
            continue;
        SetColumnOrigin(column.left.GetValue());
        ResetValueTransform();
        // Without a heading for the first quantity the column is left blank, the second quantity
        // included.
        if (!drawKind(column, column.param1.GetType()))
            continue;
        SetPlainPen(1);
        const ecColumnType second = column.param2.GetType();
        if (IsHeadingKind(second)) {
            drawKind(column, second);
            SetPlainPen(1);
            // The dividing line uses the same sep_height from which BeginPropertyHeading works out
            // the two parts, so it falls exactly between them. The pen is reset before it because
            // legend symbols change the pen.
            LineValue(0, column.sep_height.GetValue(), column.width.GetValue());
        }
    }
}

void TSoilPropertyMapGraph::DrawSimpleHeading(const TColumn& column, double fontSize, const QString& text)
{
    draw_if->SetFontType(3);
    draw_if->SetFontSize(fontSize);
    const int32_t c = column.width.GetValue() / 2;
    // This heading is split in two, and the first half stands on the right, as in vertical
    // Japanese writing, which is read from right to left. In a column 500 wide the halves stand at
    // 350 and 150. The case is found by the exact text, so the string in DrawHeadingRow and this
    // one must change together.
    if (text == u"地盤材料の工学的分類") {
        const int32_t w = Tr(c * 0.4);
        TextOutValue(c - w, 200, 10, QStringLiteral("工学的分類"));
        TextOutValue(c + w, 200, 10, QStringLiteral("地盤材料の"));
    } else {
        TextOutValue(c, 200, 10, text);
    }
}

void TSoilPropertyMapGraph::DrawNValueHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p = BeginPropertyHeading(column, ecColumnType::n_value, fontSize, headingHeight, t, w, h);
    draw_if->SetPenColor(graph_setting.color.GetValue());
    draw_if->SetBrushColor(graph_setting.color.GetValue());
    const int32_t c = w / 2;
    // The middle of the space above the scale, for which 250 units are kept at the bottom.
    const int32_t m = t + (h - 250) / 2;
    // The sample line is 500 long and starts at c - 700, so the circle at c - 450 sits on its
    // middle.
    LineValue(c - 700, m, 500);
    DrawValueCircle(c - 450, m, 20, true);
    TextOutFitValue(c, m, w, 17, QStringLiteral("N値"));
    draw_if->SetPenColor(0);
    DrawHeadingScale(p, fontSize - 2, t, w, h, 1);
}

// Draws arrows at the column edge for values that fall outside the scale: at the left edge for
// values below the minimum, at the right for those above the maximum. One, two or three values of
// the same depth and side give that many arrowheads. The edge comes from x0, so the column origin
// must be set before the call.
void TSoilPropertyMapGraph::DrawOutOfRangeMarks(int32_t, int32_t width)
{
    const TPaperConstants& c = Paper(paper_index);
    const int32_t a = c.arrow_shaft;
    const int32_t b = c.arrow_barb;
    const int32_t o = c.arrow_offset;
    auto path = [this](std::initializer_list<std::pair<int32_t, int32_t>> points) {
        bool first = true;
        for (const auto& [x, y] : points) {
            if (first)
                draw_if->MoveTo(x, y);
            else
                draw_if->LineTo(x, y);
            first = false;
        }
        draw_if->FlushPath(false, false, true);
    };
    for (const auto& mark : out_of_range) {
        if (mark.depth.IsNoValue())
            continue;
        double yy = 0.0;
        ValueToY(DepthToY(mark.depth), yy);
        const int32_t y = Tr(yy);
        for (int side = 0; side < 2; ++side) {
            const size_t n = side == 0 ? mark.below.size() : mark.above.size();
            if (n == 0)
                continue;
            // Offsets are added at the left edge and subtracted at the right.
            const int32_t edge = side == 0 ? Tr(x0) : Tr(x0) + width;
            // With the sign one set of offsets serves both edges: offsets point into the column
            // from either side. For an edge at 5000 and a width of 1000, an offset of 200 means
            // 5200 on the left and 5800 on the right.
            const int32_t sign = side == 0 ? 1 : -1;
            auto X = [&](int32_t dx) { return edge + sign * dx; };
            draw_if->SetPenWidth(3);
            if (n == 1) {
                // A shaft running to the edge with one barb going back and up. The path is drawn
                // in one stroke, so the order of its points matters.
                path({{X(a), y}, {X(0), y}, {X(b), y - b}});
            } else if (n == 2) {
                // Two half arrows, one half of arrow_offset above the depth and the other half of
                // it below, with their barbs pointing away from each other.
                path({{X(b), y - o / 2 - b}, {X(0), y - o / 2}, {X(a / 2), y - o / 2}});
                path({{X(a / 2), y + o / 2}, {X(0), y + o / 2}, {X(b), y + o / 2 + b}});
            } else if (n == 3) {
                // HorzLine takes the left end and a length, so on the right side the shaft has to
                // begin one shaft length before the edge. The paths around it need no such case,
                // since X mirrors each point.
                draw_if->HorzLine(side == 0 ? edge : edge - a, y, a);
                path({{X(b), y - b}, {X(0), y}, {X(a / 2), y + b}});
                path({{X(b), y - o - b}, {X(0), y - o}, {X(a / 2), y - o}});
                path({{X(a / 2), y + o}, {X(0), y + o}, {X(b), y + o + b}});
            }
            draw_if->SetPenWidth(1);
        }
    }
}

// --- heading helpers --------------------------------------------------------------

const TSoilPropertyMapGraph::TColumnParam& TSoilPropertyMapGraph::SelectColumnParam(const TColumn& column,
                                                                                    ecColumnType kind) const
{
    // When the first parameter is not of the wanted kind, the second is returned without a check.
    // Callers therefore pass a kind that the column really carries.
    return column.param1.GetType() == kind ? column.param1 : column.param2;
}

// Sets the font and works out which part of the heading row belongs to a quantity. Alone in its
// column it gets the full height. With a heading height of 3000 and sep_height 1800, the first of
// two quantities gets top 0 and height 1800, the second top 1800 and height 1200. The font must be
// set here, before any caller measures its captions.
const TSoilPropertyMapGraph::TColumnParam&
TSoilPropertyMapGraph::BeginPropertyHeading(const TColumn& column, ecColumnType kind, double fontSize,
                                            int32_t headingHeight, int32_t& top, int32_t& width, int32_t& height)
{
    draw_if->SetFontType(1);
    draw_if->SetFontSize(fontSize);
    width = column.width.GetValue();
    if (column.param1.GetType() == kind) {
        top = 0;
        height = column.param2.GetType() != ecColumnType::unknown ? column.sep_height.GetValue() : headingHeight;
    } else {
        top = column.sep_height.GetValue();
        height = headingHeight - column.sep_height.GetValue();
    }
    return SelectColumnParam(column, kind);
}

// Finds one text position and one symbol position for a whole legend from a representative
// caption, so that all entries line up. On the smaller paper, with a width of 2000 and a text 1000
// wide, 1550 units are free for text: textX becomes 625 and symbolX 450. A text that is too wide
// is counted as 1550, which gives 350 and 175.
void TSoilPropertyMapGraph::LayoutLegendEntry(const QString& text, int32_t width, int32_t& textX, int32_t& symbolX)
{
    const TPaperConstants& c = Paper(paper_index);
    int32_t t = draw_if->TextWidth(text);
    const int32_t a = width - 200 - c.symbol - c.gap;
    if (t > a)
        t = a;
    textX = c.symbol + 100 + c.gap + (a - t) / 2;
    symbolX = textX - c.gap - c.symbol / 2;
}

// Draws captions with their symbols in a block centred in the heading. reserve is the height kept
// free for a unit line, and clearance keeps the block off the scale. The lists are walked in
// parallel and only as far as the shorter one reaches.
void TSoilPropertyMapGraph::DrawLegendList(int32_t top, int32_t height, int32_t textX, int32_t textWidth,
                                           int32_t symbolX, int32_t reserve, const QStringList& captions,
                                           const std::vector<TSymbolStyle>& symbols)
{
    const TPaperConstants& c = Paper(paper_index);
    const int32_t n = static_cast<int32_t>(std::min<size_t>(captions.size(), symbols.size()));
    if (n == 0)
        return;
    const int32_t a = height - reserve - c.clearance - 100;
    const int32_t m = top + 100 + a / 2;
    // Starts one pitch above the first row, because the loop adds the pitch before it draws. With
    // two entries and a pitch of 280, the symbols stand at m - 140 and m + 140, evenly around the
    // middle m. The captions are placed half a pitch lower than their symbols.
    int32_t y = m - n * c.pitch / 2 - c.pitch / 2;
    int32_t b = y + c.pitch / 2;
    for (int32_t i = 0; i < n; ++i) {
        y += c.pitch;
        b += c.pitch;
        DrawFittedLabel(textX, b, textWidth, captions[i]);
        SetSymbolStyle(symbols[size_t(i)]);
        PlotSymbol(symbolX, y, c.symbol);
    }
    SetPlainPen(1);
}

// Maps the position and leaves the text to DrawLabel, which takes the markup for raised and
// lowered characters. Like the other value helpers it draws nothing when a coordinate cannot be
// mapped.
void TSoilPropertyMapGraph::DrawLabelAt(double x, double y, const QString& text)
{
    double dx = 0.0;
    double dy = 0.0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy))
        return;
    quarn::graph::DrawLabel(draw_if, Tr(dx), Tr(dy), text);
}

// Squeezes a label into a width by narrowing its characters. If the ratio would fall below 50, the
// font is first made one step lower and the ratio is worked out again. That happens once only, and
// the second ratio is used whatever it is. The old ratio and height are put back so that the next
// legend row starts from the same font.
void TSoilPropertyMapGraph::DrawFittedLabel(double x, double y, int32_t width, const QString& text)
{
    const int32_t h0 = draw_if->GetFontHeight();
    const int32_t r0 = draw_if->GetFontWidthRatio();
    int32_t r = draw_if->FitTextRatio(width, text);
    bool heightChanged = false;
    if (r < 50) {
        draw_if->SetFontHeight(h0 - 1);
        heightChanged = true;
        r = draw_if->FitTextRatio(width, text);
    }
    if (r != r0)
        draw_if->SetFontWidthRatio(r);
    DrawLabelAt(x, y, text);
    if (r != r0)
        draw_if->SetFontWidthRatio(r0);
    if (heightChanged)
        draw_if->SetFontHeight(h0);
}

// For mode 1 the value keeps its own text. Any other mode divides it by 1000, by reading the same
// raw number with three more decimals: raw 200 with no decimals becomes 0.200 and is printed with
// one decimal. The decimals end at 8, so the division is complete for values with up to five of
// their own.
QString TSoilPropertyMapGraph::ScaleValueText(const quarn::TFixFloat& value, int32_t mode)
{
    if (mode == 1)
        return value.GetText();
    const int decimals = std::min(8, value.GetDecimals() + 3);
    return quarn::TFixFloat(decimals, value.GetRawValue()).Format(1);
}

// Only the number of decimals follows the mode here. The division by 1000 is done by the caller
// before the value comes in.
QString TSoilPropertyMapGraph::ScaleRealText(double value, int32_t decimals, int32_t mode)
{
    return quarn::FormatFloatDecimals(value, mode == 1 ? decimals : decimals + 3, false);
}

// Writes the axis numbers along the lower edge of a heading. The division count is limited in the
// same way as in DrawColumnRules, so that the numbers belong to the lines in the body. The font
// ratio goes back to 100 at the end because the headings that follow share the drawing interface.
void TSoilPropertyMapGraph::DrawHeadingScale(const TColumnParam& p, double fontSize, int32_t top, int32_t width,
                                             int32_t height, int32_t mode)
{
    draw_if->SetFontSize(fontSize);
    draw_if->SetFontWidthRatio(80);
    const int32_t n = std::clamp(p.GetStepCount(), 1, soil_property_map_graph::MaxRuleDivisions);
    const int32_t dx = width / n;
    const int32_t b = top + height - 50;
    TextOutValue(kScaleEndInset, b, 33, ScaleValueText(p.GetMin(), mode));
    // If the maximum lies on the step grid, the labels are the exact step values. Otherwise the
    // range is divided evenly: from 0 to 250 with four divisions, the first inner label is 62.5,
    // or 0.0625 after the division by 1000.
    const bool onStep = p.max.GetValue() == p.step_max.GetValue();
    const double low = p.GetMin().GetValue();
    const double high = p.GetMax().GetValue();
    for (int32_t j = 1; j < n; ++j) {
        LineValue2(j * dx, b, 50);
        QString text;
        if (onStep) {
            text = ScaleValueText(p.GetScaleValue(j), mode);
        } else {
            double v = low + j * (high - low) / n;
            if (mode != 1)
                v /= 1000.0;
            text = ScaleRealText(v, p.GetDecimals(), mode);
        }
        TextOutValue(j * dx, b, 34, text);
    }
    TextOutValue(width - kScaleEndInset, b, 36, ScaleValueText(onStep ? p.GetScaleValue(n) : p.GetMax(), mode));
    draw_if->SetFontWidthRatio(100);
}

// --- grain composition -------------------------------------------------------------

void TSoilPropertyMapGraph::DrawGrainCompositionHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    const bool a3 = paper_index == 1;
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p = BeginPropertyHeading(column, ecColumnType::particle_size, fontSize, headingHeight, t, w, h);
    // A heading that has the row to itself gets more generous distances than one that shares it.
    const bool whole = h == headingHeight;
    const int32_t titleY = t + (whole ? (a3 ? 650 : 450) : (a3 ? 300 : 200));
    const int32_t c = t + (whole ? (a3 ? 1700 : 1100) : (a3 ? 1000 : 700));
    const int32_t d = c + (a3 ? 500 : 400);
    TextOutFitValue(w / 2, titleY, w, 18, QStringLiteral("粒度組成 (%)"));
    const auto classes = GrainClasses(particle_size_type.GetValue());
    const int32_t n = static_cast<int32_t>(classes.size());
    if (n > 0) {
        const double q = double(w) / n;
        int32_t left = 0;
        for (int32_t i = 0; i < n; ++i) {
            // Each edge is computed from the full width, and the next cell starts where this one
            // ended. With a width of 2000 and six classes the first edges are 333 and 666, so no
            // gap opens between the fills.
            const int32_t right = Tr((i + 1) * q);
            TextOutFitValue((left + right) * 0.5, c, q, 34, QString::fromUtf16(classes[size_t(i)].name));
            FillGrainClassCell(classes[size_t(i)].index, left, c, right, d);
            left = right;
        }
        // The cell borders are drawn after all fills, since a fill would cover the border on its
        // side.
        for (int32_t i = 1; i < n; ++i)
            LineValue2(i * q, c, d - c);
        LineValue(0, c, w);
        LineValue(0, d, w);
        draw_if->SetFontSize(fontSize - 2);
        draw_if->SetFontWidthRatio(80);
        const int32_t m = std::clamp(p.GetStepCount(), 1, soil_property_map_graph::MaxRuleDivisions);
        const int32_t dx = w / m;
        const int32_t b = t + h - 100;
        TextOutValue(kScaleEndInset, b, 33, p.GetMin().GetText());
        for (int32_t j = 1; j < m; ++j) {
            const quarn::TFixFloat v = p.GetScaleValue(j);
            // Shares end at 100 percent, so labels beyond that are left out. The raw number is
            // compared directly, which takes the scale to be in whole percent without decimals.
            if (v.GetRawValue() > 100)
                break;
            LineValue2(j * dx, b, 100);
            TextOutValue(j * dx, b, 34, v.GetText());
        }
        const quarn::TFixFloat last = p.GetScaleValue(m);
        // The end label appears only when the last step is exactly 100. A scale that steps over
        // 100 ends without it.
        if (last.GetRawValue() == 100)
            TextOutValue(w - kScaleEndInset, b, 36, last.GetText());
    }
    draw_if->SetFontWidthRatio(100);
}

// Fills a rectangle with circles in staggered rows. The first centre lies one and a half radii
// from the left edge, and each second row is shifted by half the spacing: with radius 14 and
// spacing 100 the rows start at 21 and 71. The spacing must be positive or the loops would not
// end. The parameters x0 and y0 hide the origin members of the same name.
void TSoilPropertyMapGraph::DrawCirclePattern(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t spacing,
                                              int32_t radius, bool filled)
{
    const int32_t k = Tr(1.5 * radius);
    int row = 0;
    // The counters are 64-bit so that adding the spacing near the top of the int32 range cannot
    // overflow and restart the loop.
    for (int64_t y = int64_t(y0) + spacing / 2; y < y1; y += spacing, ++row) {
        const int32_t offset = row % 2 == 0 ? k : k + spacing / 2;
        for (int64_t x = int64_t(x0) + offset; x < x1; x += spacing) {
            // A circle that would reach over the right edge is left out, so narrow bands may show
            // none at all.
            if (x + radius <= x1)
                DrawValueCircle(double(x), double(y), radius, filled);
        }
    }
}

// Paints one grain class into a rectangle given in column units: first the colour, if colouring is
// on and the index has one, then the pattern over it. Heading cells and the bars of the samples
// both come through here, which keeps legend and column alike. An index without a pattern gets
// none.
void TSoilPropertyMapGraph::FillGrainClassCell(int32_t index, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (particle_size_coloring.GetValue() && index >= 0 && index < static_cast<int32_t>(particle_size_colors.size())) {
        // FillRect works on positions of the drawing interface, so the corners are mapped here.
        // The line and circle helpers used for the patterns map their own coordinates and get the
        // unmapped ones.
        double l = 0, t = 0, r = 0, b = 0;
        ValueToX(x0, l);
        ValueToY(y0, t);
        ValueToX(x1, r);
        ValueToY(y1, b);
        draw_if->SetBrushColor(particle_size_colors[size_t(index)]);
        draw_if->FillRect(quarn::draw::TDrawRect{Tr(l), Tr(t), Tr(r), Tr(b)});
    }
    // Puts the brush back after the coloured fill, so that filled circles do not take on the
    // colour of the cell and vanish in it.
    draw_if->SetBrushColor(0);
    switch (index) {
    case 0:
    case 1:
    case 2: {
        int row = 0;
        for (int64_t y = int64_t(y0) + 50; y < y1; y += 100, ++row) {
            // Class 1 has unbroken lines, while classes 0 and 2 have dashes.
            if (index == 1) {
                LineValue(x0, double(y), x1 - x0);
                continue;
            }
            // Class 0 shifts the dashes of each second row by 75, half of the dash distance, so
            // that they are staggered. In class 2 they stand exactly below each other, and this
            // shift is what tells the two patterns apart.
            const int32_t start = index == 0 && row % 2 == 0 ? 75 : 0;
            // Dashes are 100 long and start every 150. The last one is cut at the right edge: with
            // 40 units left it is drawn 40 long.
            for (int64_t x = int64_t(x0) + start; x < x1; x += 150)
                LineValue(double(x), double(y), double(std::min<int64_t>(100, x1 - x)));
        }
        break;
    }
    case 3:
    case 6:
        DrawCirclePattern(x0, y0, x1, y1, 100, 14, true);
        break;
    case 4:
    case 9:
        DrawCirclePattern(x0, y0, x1, y1, 120, 35, false);
        break;
    case 5:
        DrawCirclePattern(x0, y0, x1, y1, 80, 8, true);
        break;
    case 7:
        DrawCirclePattern(x0, y0, x1, y1, 120, 20, true);
        break;
    case 8:
        DrawCirclePattern(x0, y0, x1, y1, 100, 25, false);
        break;
    case 10:
        DrawCirclePattern(x0, y0, x1, y1, 150, 45, false);
        break;
    default:
        break;
    }
}

// Draws one horizontal bar per sample between its start and end depth, with the classes side by
// side by their share. With a width of 2000, shares of 30, 50 and 15 percent end at 600, 1600 and
// 1900, and as the sum of 95 is below 100 a closing line is drawn at 1900.
void TSoilPropertyMapGraph::DrawGrainCompositionColumn(const TColumn& column,
                                                       const std::vector<TSoilPropertySampleData>& samples)
{
    SetColumnOrigin(column.left.GetValue());
    ResetValueTransform();
    draw_if->SetPen(quarn::TPenSet(1, 0, quarn::TPenSet::StyleSolid), 100);
    // Drawing units per percent.
    const double s = column.width.GetValue() / 100.0;
    const ecParticleSizeType type = particle_size_type.GetValue();
    // Moves the bar on by one share. Absent and zero shares leave it as it is, so they produce no
    // band and no separating line.
    auto advance = [&](TGrainBar& bar, double v, int32_t index, bool fill) {
        if (!Has(v) || v == 0.0)
            return;
        const double previous = bar.sum;
        bar.sum += v;
        bar.left = bar.right;
        bar.right = Tr(bar.sum * s);
        if (fill)
            FillGrainClassCell(index, bar.left, bar.top, bar.right, bar.bottom);
        // The separating line is drawn after the fill so that it stays visible. The first band
        // needs none, since it begins at the column's edge.
        if (previous > 0.0)
            LineValue2(bar.left, bar.top, bar.bottom - bar.top);
    };
    auto band = [&](TGrainBar& bar, int32_t index, double v) { advance(bar, v, index, true); };
    // Takes up the width of a share whose subdivision is unknown without filling it. The bands
    // that follow then still stand at the right percentage.
    auto skip = [&](TGrainBar& bar, double v) { advance(bar, v, -1, false); };
    for (const auto& sample : samples) {
        // A sample without both depths has no place in the column.
        if (sample.st_depth.IsNoValue() || sample.ed_depth.IsNoValue())
            continue;
        TGrainBar bar;
        bar.top = Tr(DepthToY(sample.st_depth));
        bar.bottom = Tr(DepthToY(sample.ed_depth));
        switch (type) {
        case ecParticleSizeType::simple:
            band(bar, 0, sample.fine_fraction);
            break;
        case ecParticleSizeType::basic:
        case ecParticleSizeType::type1:
        case ecParticleSizeType::type2:
            // Without both shares the split of the fines is unknown (a
            // sample only sieved has neither): the fines stay one part.
            if (!Has(sample.clay) || !Has(sample.silt)) {
                skip(bar, sample.fine_fraction);
            } else {
                band(bar, 1, sample.clay);
                band(bar, 2, sample.silt);
            }
            break;
        default:
            // An unknown division has no classes to draw, and as the type is the same for all
            // samples the whole column ends here.
            return;
        }
        // These two divisions know sand as a whole. The finer ones use its three parts, and only
        // when none of the three is present does the total stand in as an unfilled band. If at
        // least one part is present, the total is ignored.
        if (type == ecParticleSizeType::basic || type == ecParticleSizeType::simple) {
            band(bar, 3, sample.sand);
        } else if (!Has(sample.fine_sand) && !Has(sample.medium_sand) && !Has(sample.coarse_sand)) {
            skip(bar, sample.sand);
        } else {
            band(bar, 5, sample.fine_sand);
            band(bar, 6, sample.medium_sand);
            band(bar, 7, sample.coarse_sand);
        }
        // Gravel follows the same rule, but only type2 divides it.
        if (type != ecParticleSizeType::type2) {
            band(bar, 4, sample.gravel);
        } else if (!Has(sample.fine_gravel) && !Has(sample.medium_gravel) && !Has(sample.coarse_gravel)) {
            skip(bar, sample.gravel);
        } else {
            band(bar, 8, sample.fine_gravel);
            band(bar, 9, sample.medium_gravel);
            band(bar, 10, sample.coarse_gravel);
        }
        // A sample without any share gets no outline. A full bar needs no closing line because it
        // ends at the column border.
        if (bar.sum > 0.0) {
            if (bar.sum < 100.0)
                LineValue2(bar.right, bar.top, bar.bottom - bar.top);
            LineValue(0, bar.top, column.width.GetValue());
            LineValue(0, bar.bottom, column.width.GetValue());
        }
    }
}

// --- property headings ---------------------------------------------------------------

QString TSoilPropertyMapGraph::DensityUnitText(quarn::ecDensityUnit unit)
{
    // The plain form is used to measure the width. A unit other than g/cm3 is shown as Mg/m3.
    return unit == quarn::ecDensityUnit::g_cm3 ? QStringLiteral("(g/cm3)") : QStringLiteral("(Mg/m3)");
}

// The same units with markup for the raised 3. The control characters would count in a width
// measurement, so headings centre this text by the plain form above, and the two have to stay in
// step.
QString TSoilPropertyMapGraph::DensityUnitMarkup(quarn::ecDensityUnit unit)
{
    return unit == quarn::ecDensityUnit::g_cm3 ? QStringLiteral("(g/cm^3~)") : QStringLiteral("(Mg/m^3~)");
}

namespace {

// Captions and symbols of a legend in two parallel lists. Add extends both or neither, so
// captions[i] always belongs to symbols[i]. Hidden quantities are not entered and leave no empty
// row.
struct THeadingItems {
    QStringList captions;
    std::vector<TSoilPropertyMapGraph::TSymbolStyle> symbols;
    void Add(bool when, const QString& caption, const TSoilPropertyMapGraph::TSymbolStyle& symbol)
    {
        if (!when)
            return;
        captions << caption;
        symbols.push_back(symbol);
    }
};

} // namespace

void TSoilPropertyMapGraph::DrawLiquidPlasticHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    const TPaperConstants& c = Paper(paper_index);
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p =
        BeginPropertyHeading(column, ecColumnType::liquid_plastic, fontSize, headingHeight, t, w, h);
    int32_t textX = 0, symbolX = 0;
    // The layout is measured on the longest caption, written without markup, because control
    // characters would widen it.
    LayoutLegendEntry(QStringLiteral("自然含水比 wn"), w, textX, symbolX);
    THeadingItems items;
    items.Add(liquid_limit.show.GetValue(), QStringLiteral("液性限界   w_L"), liquid_limit);
    items.Add(plastic_limit.show.GetValue(), QStringLiteral("塑性限界   w_P"), plastic_limit);
    items.Add(water_content_ratio.show.GetValue(), QStringLiteral("自然含水比 w_n"), water_content_ratio);
    const int32_t n = static_cast<int32_t>(items.captions.size());
    if (n > 0) {
        const int32_t L = c.pitch;
        const int32_t S = c.symbol;
        // The space for the list, less one pitch for the unit line and 400 units for the scale.
        const int32_t a = h - L - 400;
        const int32_t m = t + a / 2;
        int32_t y = m - n * L / 2 - L / 2;
        int32_t b = y + L / 2;
        // In the range style the limits are drawn as brackets in the column, so the legend has to
        // show brackets instead of symbols.
        const bool range = liquid_plastic_type.GetValue() == ecLiquidPlasticType::range;
        for (int32_t i = 0; i < n; ++i) {
            y += L;
            b += L;
            const QString& caption = items.captions[i];
            const TSymbolStyle& symbol = items.symbols[size_t(i)];
            DrawLabelAt(textX, b, caption);
            // The entries are told apart by the first character of their caption, so a changed
            // caption must keep it or this test must follow. The shape matches the upper end in
            // DrawLiquidPlasticRange: a vertical line with the arrowhead pointing right against
            // it.
            if (range && caption.startsWith(u'液')) {
                draw_if->SetPen(symbol.pen.GetPen(), 100);
                LineValue2(symbolX + S / 2, y - S / 2, S);
                LineValue(symbolX - S / 2, y, S);
                MoveToValue(symbolX, y - S / 2);
                LineToValue(symbolX + S / 2, y);
                LineToValue(symbolX, y + S / 2);
            } else if (range && caption.startsWith(u'塑')) {
                draw_if->SetPen(symbol.pen.GetPen(), 100);
                LineValue2(symbolX - S / 2, y - S / 2, S);
                LineValue(symbolX - S / 2, y, S);
                MoveToValue(symbolX, y - S / 2);
                LineToValue(symbolX - S / 2, y);
                LineToValue(symbolX, y + S / 2);
            } else {
                SetSymbolStyle(symbol);
                PlotSymbol(symbolX, y, S);
            }
        }
        SetPlainPen(1);
    }
    TextOutValue(w / 2, t + h - c.clearance, 34, QStringLiteral("(%)"));
    DrawHeadingScale(p, fontSize - 2, t, w, h, 1);
}

// Lays out the three densities on the caption of the longest entry and keeps one pitch plus 100
// units free below the list for the unit line.
void TSoilPropertyMapGraph::DrawDensityHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    const TPaperConstants& c = Paper(paper_index);
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p = BeginPropertyHeading(column, ecColumnType::density, fontSize, headingHeight, t, w, h);
    int32_t textX = 0, symbolX = 0;
    LayoutLegendEntry(QStringLiteral("土粒子の密度 ρs"), w, textX, symbolX);
    THeadingItems items;
    items.Add(particle_density.show.GetValue(), QStringLiteral("土粒子の密度 ρ_s"), particle_density);
    items.Add(wet_density.show.GetValue(), QStringLiteral("湿潤密度　　 ρ_t"), wet_density);
    items.Add(dry_density.show.GetValue(), QStringLiteral("乾燥密度　　 ρ_d"), dry_density);
    DrawLegendList(t, h, textX, w - textX, symbolX, c.pitch + 100, items.captions, items.symbols);
    const QString plain = DensityUnitText(density_unit.GetValue());
    // Centred by the width of the plain text, as the markup text would measure too wide.
    DrawLabelAt((w - draw_if->TextWidth(plain)) / 2, t + h - c.clearance, DensityUnitMarkup(density_unit.GetValue()));
    DrawHeadingScale(p, fontSize - 2, t, w, h, 1);
}

// Void ratio has no unit, so no space is reserved below the list.
void TSoilPropertyMapGraph::DrawVoidRatioHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p = BeginPropertyHeading(column, ecColumnType::void_ratio, fontSize, headingHeight, t, w, h);
    int32_t textX = 0, symbolX = 0;
    LayoutLegendEntry(QStringLiteral("間隙比 e"), w, textX, symbolX);
    THeadingItems items;
    items.Add(void_ratio.show.GetValue(), QStringLiteral("間隙比 e"), void_ratio);
    DrawLegendList(t, h, textX, w - textX, symbolX, 0, items.captions, items.symbols);
    DrawHeadingScale(p, fontSize - 2, t, w, h, 1);
}

void TSoilPropertyMapGraph::DrawPressureHeading(const TColumn& column, double fontSize, int32_t headingHeight,
                                                const QString& headingText)
{
    const TPaperConstants& c = Paper(paper_index);
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p = BeginPropertyHeading(column, ecColumnType::pressure, fontSize, headingHeight, t, w, h);
    int32_t textX = 0, symbolX = 0;
    LayoutLegendEntry(QStringLiteral("有効上載圧(調査時)"), w, textX, symbolX);
    THeadingItems items;
    items.Add(uniaxial_compression.show.GetValue(), QStringLiteral("一軸圧縮強さ q_u"), uniaxial_compression);
    items.Add(consolidation_yield_stress.show.GetValue(), QStringLiteral("圧密降伏応力 p_c"),
              consolidation_yield_stress);
    items.Add(overburden_stress1.show.GetValue(), QStringLiteral("有効上載圧(調査時)"), overburden_stress1);
    // The second stress curve is named by the caller's text in brackets. An empty text leaves
    // empty brackets.
    items.Add(overburden_stress2.show.GetValue(), QStringLiteral("有効上載圧(") + headingText + QStringLiteral(")"),
              overburden_stress2);
    const int32_t n = static_cast<int32_t>(items.captions.size());
    // The list is laid out here and not by DrawLegendList because the stress curves are shown by a
    // short line and the other two entries by a symbol.
    if (n > 0) {
        const int32_t L = c.pitch;
        const int32_t S = c.symbol;
        const int32_t a = h - c.clearance - L - 50;
        const int32_t m = t + a / 2 + 50;
        int32_t y = m - n * L / 2 - L / 2;
        int32_t b = y + L / 2;
        for (int32_t i = 0; i < n; ++i) {
            y += L;
            b += L;
            DrawLabelAt(textX, b, items.captions[i]);
            // Both stress captions, and neither of the others, begin with this character. It
            // decides between line and symbol, so a changed caption must respect it.
            if (items.captions[i].startsWith(u'有')) {
                draw_if->SetPenColor(items.symbols[size_t(i)].pen.Color);
                LineValue(symbolX - S / 2, y, S);
            } else {
                SetSymbolStyle(items.symbols[size_t(i)]);
                PlotSymbol(symbolX, y, S);
            }
        }
    }
    const bool kn = pressure_unit.GetValue() == quarn::ecPressureUnit::kN_m2;
    const QString plain = kn ? QStringLiteral("(kN/m2)") : QStringLiteral("(MN/m2)");
    DrawLabelAt((w - draw_if->TextWidth(plain)) / 2, t + h - c.clearance,
                kn ? QStringLiteral("(kN/m^2~)") : QStringLiteral("(MN/m^2~)"));
    // The scale itself remains in kN/m2 and only its labels are divided by 1000 for MN/m2, so a
    // step of 200 reads 0.2. The points are plotted on the undivided scale and need no conversion.
    DrawHeadingScale(p, fontSize - 2, t, w, h, kn ? 1 : 1000);
}

void TSoilPropertyMapGraph::DrawCompressionIndexHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p =
        BeginPropertyHeading(column, ecColumnType::compression_index, fontSize, headingHeight, t, w, h);
    int32_t textX = 0, symbolX = 0;
    LayoutLegendEntry(QStringLiteral("圧縮指数 cc"), w, textX, symbolX);
    THeadingItems items;
    items.Add(compression_index.show.GetValue(), QStringLiteral("圧縮指数 c_c"), compression_index);
    DrawLegendList(t, h, textX, w - textX, symbolX, 0, items.captions, items.symbols);
    DrawHeadingScale(p, fontSize - 2, t, w, h, 1);
}

// The unit line shares the heading with two entries, for the angle by total and by effective
// stress. Each entry follows its own show setting.
void TSoilPropertyMapGraph::DrawShearAngleHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    const TPaperConstants& c = Paper(paper_index);
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p =
        BeginPropertyHeading(column, ecColumnType::shear_resistance_angle, fontSize, headingHeight, t, w, h);
    int32_t textX = 0, symbolX = 0;
    LayoutLegendEntry(QStringLiteral("せん断抵抗角"), w, textX, symbolX);
    THeadingItems items;
    items.Add(shear_total_angle.show.GetValue(), QStringLiteral("せん断抵抗角(全応力) φ"), shear_total_angle);
    items.Add(shear_effect_angle.show.GetValue(), QStringLiteral("せん断抵抗角(有効応力) φ'"), shear_effect_angle);
    DrawLegendList(t, h, textX, w - textX, symbolX, c.pitch + 100, items.captions, items.symbols);
    TextOutValue(w / 2, t + h - c.clearance, 34, QStringLiteral("(度)"));
    DrawHeadingScale(p, fontSize - 2, t, w, h, 1);
}

// The unit is fixed to kN/m2 here and does not follow the pressure unit chosen for the pressure
// column.
void TSoilPropertyMapGraph::DrawCohesionHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    const TPaperConstants& c = Paper(paper_index);
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p = BeginPropertyHeading(column, ecColumnType::viscosity, fontSize, headingHeight, t, w, h);
    int32_t textX = 0, symbolX = 0;
    LayoutLegendEntry(QStringLiteral("粘着力"), w, textX, symbolX);
    THeadingItems items;
    items.Add(shear_total_strength.show.GetValue(), QStringLiteral("粘着力(全応力) c"), shear_total_strength);
    items.Add(shear_effect_strength.show.GetValue(), QStringLiteral("粘着力(有効応力) c'"), shear_effect_strength);
    DrawLegendList(t, h, textX, w - textX, symbolX, c.pitch + 100, items.captions, items.symbols);
    DrawLabelAt((w - draw_if->TextWidth(QStringLiteral("(kN/m2)"))) / 2, t + h - c.clearance,
                QStringLiteral("(kN/m^2~)"));
    DrawHeadingScale(p, fontSize - 2, t, w, h, 1);
}

void TSoilPropertyMapGraph::DrawPermeabilityHeading(const TColumn& column, double fontSize, int32_t headingHeight)
{
    const TPaperConstants& c = Paper(paper_index);
    int32_t t = 0, w = 0, h = 0;
    const TColumnParam& p = BeginPropertyHeading(column, ecColumnType::permeability, fontSize, headingHeight, t, w, h);
    // With the estimate shown the legend has two entries and the measured one is named as such.
    // Without it a single entry with the shorter name is enough, and the layout is measured on the
    // caption that is actually the longest.
    const bool estimate = permeability_estimate.show.GetValue();
    int32_t textX = 0, symbolX = 0;
    LayoutLegendEntry(estimate ? QStringLiteral("透水係数(推定) k_d20") : QStringLiteral("透水係数 k"), w, textX,
                      symbolX);
    THeadingItems items;
    if (estimate) {
        items.Add(true, QStringLiteral("透水係数(実測) k"), permeability_mesurement);
        items.Add(true, QStringLiteral("透水係数(推定) k_D20~"), permeability_estimate);
    } else {
        items.Add(true, QStringLiteral("透水係数 k"), permeability_mesurement);
    }
    DrawLegendList(t, h, textX, w - textX, symbolX, c.pitch + 100, items.captions, items.symbols);
    const bool cm = permeability_unit.GetValue() == ecPermeabilityUnit::centimeter;
    const QString unit = cm ? QStringLiteral("(cm/sec)") : QStringLiteral("(m/sec)");
    DrawLabelAt((w - draw_if->TextWidth(unit)) / 2, t + h - c.clearance, unit);
    // The scale holds powers of ten for metres per second. One metre is 100 centimetres, so the
    // labels for cm/sec are two higher: exponent -7 is written as E-5. Only the labels are
    // shifted, not the plotted points.
    const int32_t shift = cm ? 2 : 0;
    draw_if->SetFontSize(fontSize - 2);
    draw_if->SetFontWidthRatio(70);
    const int32_t n = std::clamp(p.GetStepCount(), 1, soil_property_map_graph::MaxRuleDivisions);
    const int32_t dx = w / n;
    const int32_t b = t + h - 50;
    // Writes an exponent with an explicit plus sign when it is positive: 1 gives E+1, 0 gives E0
    // and -5 gives E-5. The sum is formed in 64 bits so that the shift cannot overflow.
    auto label = [shift](int32_t e) -> QString {
        const int64_t v = int64_t(e) + shift;
        return QStringLiteral("E") + (v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v));
    };
    TextOutValue(kScaleEndInset, b, 33, label(p.GetMin().GetRawValue()));
    for (int32_t j = 1; j < n; ++j) {
        LineValue2(j * dx, b, 50);
        TextOutValue(j * dx, b, 34, label(p.GetScaleValue(j).GetRawValue()));
    }
    TextOutValue(w - kScaleEndInset, b, 36, label(p.GetMax().GetRawValue()));
    draw_if->SetFontWidthRatio(100);
}

// --- boring-log columns ----------------------------------------------------------------

void TSoilPropertyMapGraph::DrawSoilPattern(const TColumn& column, const std::vector<quarn::TRockSoil>& rockSoils)
{
    // Draws the hatching of the layers and then their boundaries. The hatch drawer works from the
    // origin of the drawing interface while the line helpers add the column origin themselves, so
    // the origin is moved for the first part only.
    SetColumnOrigin(column.left.GetValue());
    ResetValueTransform();
    int32_t ox = 0;
    int32_t oy = 0;
    draw_if->GetOrigin(ox, oy);
    draw_if->SetOrigin(Tr(x0), Tr(y0));
    hach_if->SetDrawIF(draw_if, &hach_correction);
    hach_if->SetScale(1.4);
    hach_if->SetWidth(column.width.GetValue());
    hach_if->SetCodeList(priorities);
    // The same divisor as in the depth mapping of the sheet, so that the hatching ends exactly at
    // the boundary lines.
    hach_if->SetDepthDivisor(GetScale());
    hach_if->SetColorFill(hach_coloring.GetValue());
    hach_if->SetSpreadWeathering(0);
    // The first layer starts at depth zero, and each further one at the bottom of the layer
    // before. The records carry only their lower depth, so they must come in order from top to
    // bottom.
    quarn::TDepth top(int32_t(0));
    for (const auto& layer : rockSoils) {
        // A layer without a depth is passed over and does not move top. If one stands between
        // layers ending at 2 m and 5 m, the next layer is drawn from 2 m to 5 m.
        if (layer.Depth.IsNoValue())
            continue;
        // DrawLayer gets a copy, so the caller's record stays as it is whatever the hatch drawer
        // does with its argument.
        quarn::TRockSoil record = layer;
        hach_if->DrawLayer(record, top, layer.Depth, 0);
        top = layer.Depth;
    }
    // Has to come before the boundary lines: they add the column origin on their own and would
    // otherwise be shifted twice.
    draw_if->SetOrigin(ox, oy);
    for (const auto& layer : rockSoils) {
        if (!layer.Depth.IsNoValue())
            LineValue(0, DepthToY(layer.Depth), column.width.GetValue());
    }
}

// Writes each name at half the height of its layer, so one from 2 m to 5 m has its name at 3.5 m.
// A layer without a name still gets its boundary line and still moves the top for the next one.
void TSoilPropertyMapGraph::DrawFieldSoilNames(const TColumn& column, const std::vector<quarn::TRockSoil>& rockSoils)
{
    const int32_t w = column.width.GetValue();
    const int32_t x = w / 2;
    quarn::TDepth top(int32_t(0));
    for (const auto& layer : rockSoils) {
        if (layer.Depth.IsNoValue())
            continue;
        if (!layer.Name.isEmpty())
            TextOutFitValue(x, DepthToY(quarn::TDepth::Middle(top, layer.Depth)), w, 18, layer.Name);
        top = layer.Depth;
        LineValue(0, DepthToY(layer.Depth), w);
    }
}

// Writes the classification at the middle depth of each sample, as name, symbol or both, depending
// on the style.
void TSoilPropertyMapGraph::DrawEngineeringClassification(const TColumn& column,
                                                          const std::vector<TSoilPropertySampleData>& samples)
{
    const int32_t w = column.width.GetValue();
    const int32_t x = w / 2;
    for (const auto& sample : samples) {
        const quarn::TDepth middle = sample.GetMiddleDepth();
        if (middle.IsNoValue())
            continue;
        const int32_t y = Tr(DepthToY(middle));
        const QString& name = sample.ground_material_class;
        const QString& symbol = sample.classification_symbol;
        switch (engineer_style.GetValue()) {
        case ecEngineerStyle::engineer:
            if (!name.isEmpty())
                TextOutFitValue(x, y, w, 18, name);
            break;
        case ecEngineerStyle::symbol:
            if (!symbol.isEmpty())
                TextOutFitValue(x, y, w, 18, symbol);
            break;
        case ecEngineerStyle::both:
            // With both texts present the name stands 25 units above the middle and the symbol 25
            // below. If only one is there it takes the middle, as in the single styles.
            if (!name.isEmpty() && !symbol.isEmpty()) {
                TextOutFitValue(x, y - 25, w, 34, name);
                TextOutFitValue(x, y + 25, w, 10, symbol);
            } else if (!name.isEmpty() || !symbol.isEmpty()) {
                TextOutFitValue(x, y, w, 18, name.isEmpty() ? symbol : name);
            }
            break;
        }
    }
}

// A sample needs a name and a middle depth to be written. Samples without a name leave no trace in
// this column.
void TSoilPropertyMapGraph::DrawSampleNumbers(const TColumn& column,
                                              const std::vector<TSoilPropertySampleData>& samples)
{
    const int32_t w = column.width.GetValue();
    for (const auto& sample : samples) {
        const quarn::TDepth middle = sample.GetMiddleDepth();
        if (!sample.sample_name.isEmpty() && !middle.IsNoValue())
            TextOutFitValue(w / 2, DepthToY(middle), w, 18, sample.sample_name);
    }
}

void TSoilPropertyMapGraph::DrawNValues(const TColumn& column, const quarn::draw::TSPTGraphPoints& points)
{
    TDrawSoilPropertyMapSPTGraph drawer;
    // The graph ends at 60 blows for smn60 and at 50 for any other setting. The parameters,
    // including the drawing interface, must be set before Draw, which does nothing without an
    // interface.
    drawer.SetParameters(draw_if, GetScale(), false, 8, false, spt_max_n.GetValue() == smn60 ? 60 : 50, graph_setting);
    // A point without a depth has no place on the sheet.
    quarn::draw::TSPTGraphPoints usable;
    // The copy serves two ends: it leaves out points without a depth, and it gives Draw the
    // modifiable list that its signature asks for.
    usable.reserve(points.size());
    for (const auto& point : points) {
        if (!point.Depth.IsNoValue())
            usable.push_back(point);
    }
    drawer.Draw(usable, Tr(x0), Tr(y0), column.width.GetValue());
}

// Chooses the size by the paper and sets the pen colour, which stays set after the call. A caller
// that goes on drawing has to restore it.
void TSoilPropertyMapGraph::DrawWaterLevelMark(quarn::TDrawIF* drawIF, double x, double y, int32_t color,
                                               int paperIndex)
{
    if (!drawIF)
        return;
    drawIF->SetPenColor(color);
    if (paperIndex == 0)
        DrawSmallWaterLevelMark(drawIF, x, y);
    else
        DrawLargeWaterLevelMark(drawIF, x, y);
}

// Draws the marks on the centre line of the column and then a legend below the body. It leaves the
// column origin at the legend, so the caller must set the origin again before drawing more in this
// column.
void TSoilPropertyMapGraph::DrawWaterLevels(const TColumn& column,
                                            const std::vector<quarn::TBoreholeWaterLevel>& levels)
{
    SetColumnOrigin(column.left.GetValue() + column.width.GetValue() / 2);
    ResetValueTransform();
    double X = 0.0;
    ValueToX(0, X);
    for (const auto& level : levels) {
        if (!level.Draw || level.WaterLevel.IsNoValue())
            continue;
        // Both start at -1, which matches no group tested here. A code that cannot be split then
        // falls to the second colour.
        int32_t group = -1;
        int32_t kind = -1;
        SplitWaterLevelKindCode(level.KindCode.GetRawValue(), group, kind);
        // Group 10 takes the colour that the legend below gives to clear water. All other groups
        // share the one for muddy water.
        const int32_t color = group == 10 ? 0xFF0000 : 0x808080;
        draw_if->SetPenColor(color);
        double Y = 0.0;
        ValueToY(DepthToY(level.WaterLevel), Y);
        DrawWaterLevelMark(draw_if, X, Y, color, paper_index);
    }
    // The legend stands 1600 units from the right edge of the body and 100 below it. It is drawn
    // even when no level was, as it does not depend on the list.
    SetColumnOrigin(SheetSize(paper_index).body_width - 1600);
    double Y = 0.0;
    ValueToY(body_height + 100, Y);
    ValueToX(0, X);
    draw_if->SetFontSize(6);
    DrawWaterLevelMark(draw_if, X, Y + 50, 0xFF0000, paper_index);
    // TextOut takes positions of the drawing interface, so it uses X and Y as already mapped, with
    // the offsets added in drawing units.
    draw_if->TextOut(Tr(X + 200), Tr(Y), 17, QStringLiteral("清水"));
    DrawWaterLevelMark(draw_if, X + 800, Y + 50, 0x808080, paper_index);
    draw_if->TextOut(Tr(X + 1000), Tr(Y), 17, QStringLiteral("泥水"));
    // The last mark left its colour in the pen.
    draw_if->SetPenColor(0);
}

// --- plotting helpers ------------------------------------------------------------------

void TSoilPropertyMapGraph::SetSymbolStyle(const TSymbolStyle& setting)
{
    // The pen colour serves for the outline and for the filling alike. This sets a state that
    // PlotSymbol uses, so it must come before the symbols are plotted.
    SetSymbolStyle(setting.symbol.GetValue(), setting.pen.Color, setting.pen.Color, setting.fill.GetValue());
}

void TSoilPropertyMapGraph::SetMarkStyle(const TOutOfRangeSymbol& symbol)
{
    SetSymbolStyle(symbol.symbol, symbol.pen.Color, symbol.pen.Color, symbol.fill);
}

// Sets a solid pen of colour 0. Drawers call it to get rid of the pen of a symbol or a rule before
// they draw frame lines.
void TSoilPropertyMapGraph::SetPlainPen(int32_t width)
{
    if (draw_if)
        draw_if->SetPen(quarn::TPenSet(width, 0, quarn::TPenSet::StyleSolid), 100);
}

// Maps the centre but not the radius, which stays in drawing units, so circles keep their size on
// any scale.
bool TSoilPropertyMapGraph::DrawValueCircle(double x, double y, double radius, bool fill)
{
    double dx = 0.0;
    double dy = 0.0;
    if (!draw_if || !ValueToX(x, dx) || !ValueToY(y, dy))
        return false;
    draw_if->Circle(Tr(dx), Tr(dy), Tr(radius), fill);
    return true;
}

// Collects a value that lies outside the scale for the arrows at the column edge. Values of equal
// raw depth are gathered in one mark: two values above the maximum at 3.5 m give one mark with two
// entries and so a double arrow, where separate marks would draw one arrow on top of the other.
void TSoilPropertyMapGraph::AddOutOfRangeMark(double value, const quarn::TDepth& depth, const TSymbolStyle& setting,
                                              bool above)
{
    TOutOfRangeSymbol symbol;
    symbol.value = value;
    symbol.symbol = setting.symbol.GetValue();
    symbol.size = setting.size.GetValue();
    symbol.pen = setting.pen.GetPen();
    symbol.fill = setting.fill.GetValue();
    for (auto& mark : out_of_range) {
        // Depths are compared as raw integers, so equal means exactly equal and no tolerance is
        // needed.
        if (mark.depth.GetRawValue() == depth.GetRawValue()) {
            (above ? mark.above : mark.below).push_back(symbol);
            return;
        }
    }
    TOutOfRangeMark mark;
    mark.depth = depth;
    (above ? mark.above : mark.below).push_back(symbol);
    out_of_range.push_back(std::move(mark));
}

// Plots a value at its depth or notes it as out of range. Both limits belong to the scale: a value
// equal to max is plotted at the edge. The mapping of the column and the symbol style must be set
// before the call, as only the size is taken from setting when the symbol is plotted.
void TSoilPropertyMapGraph::PlotValue(double value, const quarn::TDepth& depth, const TSymbolStyle& setting, double min,
                                      double max)
{
    if (!Has(value) || depth.IsNoValue())
        return;
    if (value < min)
        AddOutOfRangeMark(value, depth, setting, false);
    else if (value > max)
        AddOutOfRangeMark(value, depth, setting, true);
    else
        PlotSymbol(value, DepthToY(depth), setting.size.GetValue());
}

// For a logarithmic axis, min and max are powers of ten and not values: 0.001 is compared and
// plotted as -3. Zero and negative values have no logarithm and are dropped without an arrow.
void TSoilPropertyMapGraph::PlotLogValue(double value, const quarn::TDepth& depth, const TSymbolStyle& setting,
                                         double min, double max)
{
    if (!Has(value) || value <= 0.0)
        return;
    PlotValue(std::log10(value), depth, setting, min, max);
}

// Draws the span from the plastic to the liquid limit with a bracket at each end. lower and upper
// are values on the scale, while y is already a mapped position. On a scale from 20 to 100, limits
// of 15 and 60 give a line from the left column edge, without a bracket there, to a bracket at 60.
void TSoilPropertyMapGraph::DrawLiquidPlasticRange(double lower, double upper, double y, int32_t width, double min,
                                                   double max)
{
    const TPaperConstants& c = Paper(paper_index);
    const int32_t h = c.bracket_half;
    const int32_t H = c.bracket_full;
    const int32_t iy = Tr(y);
    bool hasLeft = false;
    bool hasRight = false;
    int32_t x1 = 0;
    int32_t x2 = 0;
    auto stroke = [this](int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy) {
        draw_if->MoveTo(ax, ay);
        draw_if->LineTo(bx, by);
        draw_if->LineTo(cx, cy);
        draw_if->FlushPath(false, false, true);
    };
    if (Has(lower)) {
        hasLeft = true;
        if (lower >= min) {
            double x = 0.0;
            ValueToX(lower, x);
            x1 = Tr(x);
            draw_if->VertLine(x1, iy - h, H);
            draw_if->FlushPath(false, false, true);
            stroke(x1 + h, iy - h, x1, iy, x1 + h, iy + h);
        } else {
            // A limit below the scale moves the end to the column edge and gets no bracket, which
            // shows that the span goes on beyond it.
            x1 = Tr(x0);
        }
    }
    if (Has(upper)) {
        hasRight = true;
        if (upper <= max) {
            double x = 0.0;
            ValueToX(upper, x);
            x2 = Tr(x);
            draw_if->VertLine(x2, iy - h, H);
            draw_if->FlushPath(false, false, true);
            stroke(x2 - h, iy - h, x2, iy, x2 - h, iy + h);
        } else {
            x2 = Tr(x0) + width;
        }
    }
    if (hasLeft && hasRight) {
        draw_if->MoveTo(x1, iy);
        draw_if->LineTo(x2, iy);
    } else if (hasLeft) {
        draw_if->HorzLine(x1, iy, H);
    } else if (hasRight) {
        draw_if->HorzLine(x2 - H, iy, H);
    }
    draw_if->FlushPath(false, false, true);
}

// Draws the stress over depth as one line from (0, 0), cut off at the right end of the scale and
// at the top of the body. The points must come in order of depth, and the mapping of the pressure
// column must be set, as stress and depth are passed as values.
void TSoilPropertyMapGraph::DrawStressCurve(const std::vector<TOverburdenStressPoint>& points,
                                            const TSymbolStyle& setting, double max)
{
    if (!setting.show.GetValue())
        return;
    draw_if->SetPen(setting.pen.GetPen(), 100);
    MoveToValue(0, 0);
    double previousValue = 0.0;
    double previousY = 0.0;
    for (const auto& point : points) {
        // A point without depth or stress cannot be placed.
        if (point.depth.IsNoValue() || !Has(point.stress))
            continue;
        const double y = DepthToY(point.depth);
        const double v = point.stress;
        // A maximum below the starting value of 0 leaves no room for the curve.
        if (max < previousValue)
            break;
        // Points above the top of the body are remembered but not drawn.
        if (y > 0.0) {
            // When the curve comes from above, it starts where it crosses y = 0. From stress 10 at
            // y -200 to 60 at y 300, the crossing lies at 10 + 50 * 200 / 500 = 30.
            if (previousY < 0.0 && y != previousY)
                MoveToValue(previousValue - (v - previousValue) * previousY / (y - previousY), 0);
            // A segment that passes the maximum is cut at the edge by interpolation. From 80 at y
            // 1000 to 120 at y 2000 with a maximum of 100, it ends at y 1500.
            if (v <= max)
                LineToValue(v, y);
            else if (v != previousValue)
                LineToValue(max, previousY + (max - previousValue) * (y - previousY) / (v - previousValue));
        }
        // Once the edge is reached the rest of the curve is not drawn, even if the stress became
        // smaller again further down.
        if (max <= v)
            break;
        previousValue = v;
        previousY = y;
    }
    draw_if->FlushPath(false, false, true);
}

// --- property columns --------------------------------------------------------------------

void TSoilPropertyMapGraph::DrawLiquidPlasticColumn(const TColumn& column,
                                                    const std::vector<TSoilPropertySampleData>& samples)
{
    // Plots the consistency limits as separate symbols or as a bracket, then the note for
    // non-plastic soils, and the water content last so that its symbols lie on top. The limits for
    // plotting come from the same parameter as the mapping.
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::liquid_plastic);
    SetValueTransform(column.width.GetValue(), p);
    const double min = p.GetMin().GetValue();
    const double max = p.GetMax().GetValue();
    // A limit of -1 stands for a non-plastic soil. Without this test it would count as a value
    // below the scale and get an arrow at the left edge.
    auto plotted = [](double v) { return Has(v) && v != -1.0; };
    if (liquid_plastic_type.GetValue() == ecLiquidPlasticType::separate) {
        if (plastic_limit.show.GetValue()) {
            draw_if->SetPen(plastic_limit.pen.GetPen(), 100);
            SetSymbolStyle(plastic_limit);
            for (const auto& s : samples) {
                if (plotted(s.plastic_limit))
                    PlotValue(s.plastic_limit, s.GetMiddleDepth(), plastic_limit, min, max);
            }
        }
        if (liquid_limit.show.GetValue()) {
            draw_if->SetPen(liquid_limit.pen.GetPen(), 100);
            SetSymbolStyle(liquid_limit);
            for (const auto& s : samples) {
                if (plotted(s.liquid_limit))
                    PlotValue(s.liquid_limit, s.GetMiddleDepth(), liquid_limit, min, max);
            }
        }
    } else {
        for (const auto& s : samples) {
            const quarn::TDepth middle = s.GetMiddleDepth();
            if (middle.IsNoValue())
                continue;
            // -1 is how a non-plastic soil arrives: no value for the bracket.
            double ll = plotted(s.liquid_limit) ? s.liquid_limit : quarn::NoValueDouble;
            double pl = plotted(s.plastic_limit) ? s.plastic_limit : quarn::NoValueDouble;
            // A liquid limit that is hidden or lies below the scale is dropped, and the plastic
            // limit is then drawn alone with a short line.
            if (Has(ll) && (ll < min || !liquid_limit.show.GetValue()))
                ll = quarn::NoValueDouble;
            // If the liquid limit lies beyond the scale, the plastic limit is dropped too, and
            // only a short line at the right edge is left. A plastic limit below the scale is
            // kept, since the bracket drawer starts such a span at the left edge.
            if ((Has(ll) && ll > max) || !plastic_limit.show.GetValue())
                pl = quarn::NoValueDouble;
            if (Has(ll) || Has(pl)) {
                double y = 0.0;
                ValueToY(DepthToY(middle), y);
                // The plastic limit is the lower end and goes first.
                DrawLiquidPlasticRange(pl, ll, y, column.width.GetValue(), min, max);
            }
        }
    }
    draw_if->SetFontSize(8);
    for (const auto& s : samples) {
        const quarn::TDepth middle = s.GetMiddleDepth();
        // The note is placed by value, at the middle of the scale, because the value mapping is
        // active here: on a scale from 0 to 200 it stands at 100. One limit of -1 is enough, and
        // the note appears in both styles.
        if (!middle.IsNoValue() && (s.liquid_limit == -1.0 || s.plastic_limit == -1.0))
            TextOutValue((min + max) / 2, DepthToY(middle), 18, QStringLiteral("(NP)"));
    }
    if (water_content_ratio.show.GetValue()) {
        SetSymbolStyle(water_content_ratio);
        for (const auto& s : samples)
            PlotValue(s.water_content, s.GetMiddleDepth(), water_content_ratio, min, max);
    }
}

namespace {

// Plots one field of all samples. shown decides whether anything is drawn and style decides how.
// For most quantities they are the same setting, but the angle and cohesion columns have one
// switch for two styles. The mapping must be set by the caller. Absent values and depths are
// sorted out by PlotValue.
template <typename Graph, typename Field>
void PlotQuantity(Graph& graph, const std::vector<TSoilPropertySampleData>& samples,
                  const typename Graph::TSymbolStyle& shown, const typename Graph::TSymbolStyle& style, Field field,
                  double min, double max)
{
    if (!shown.show.GetValue())
        return;
    graph.SetSymbolStyle(style);
    for (const auto& s : samples)
        graph.PlotValue(s.*field, s.GetMiddleDepth(), style, min, max);
}

} // namespace

void TSoilPropertyMapGraph::DrawDensityColumn(const TColumn& column,
                                              const std::vector<TSoilPropertySampleData>& samples)
{
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::density);
    // The mapping has to be in place before the first value is plotted, and min and max come from
    // the same parameter, so a value that passes the limits also falls inside the column.
    SetValueTransform(column.width.GetValue(), p);
    const double min = p.GetMin().GetValue();
    const double max = p.GetMax().GetValue();
    PlotQuantity(*this, samples, particle_density, particle_density, &TSoilPropertySampleData::particle_density, min,
                 max);
    PlotQuantity(*this, samples, wet_density, wet_density, &TSoilPropertySampleData::wet_density, min, max);
    PlotQuantity(*this, samples, dry_density, dry_density, &TSoilPropertySampleData::dry_density, min, max);
}

void TSoilPropertyMapGraph::DrawVoidRatioColumn(const TColumn& column,
                                                const std::vector<TSoilPropertySampleData>& samples)
{
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::void_ratio);
    // Uses the parameter of its own kind, as the other quantity of a shared column has a different
    // scale over the same width.
    SetValueTransform(column.width.GetValue(), p);
    PlotQuantity(*this, samples, void_ratio, void_ratio, &TSoilPropertySampleData::void_ratio, p.GetMin().GetValue(),
                 p.GetMax().GetValue());
}

void TSoilPropertyMapGraph::DrawCompressionIndexColumn(const TColumn& column,
                                                       const std::vector<TSoilPropertySampleData>& samples)
{
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::compression_index);
    // Replaces the mapping that the column's first quantity may have left, so each of the two is
    // read on its own scale.
    SetValueTransform(column.width.GetValue(), p);
    PlotQuantity(*this, samples, compression_index, compression_index, &TSoilPropertySampleData::compression_index,
                 p.GetMin().GetValue(), p.GetMax().GetValue());
}

void TSoilPropertyMapGraph::DrawPressureColumn(const TColumn& column,
                                               const std::vector<TSoilPropertySampleData>& samples,
                                               const std::vector<TOverburdenStressPoint>& stress1,
                                               const std::vector<TOverburdenStressPoint>& stress2)
{
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::pressure);
    SetValueTransform(column.width.GetValue(), p);
    const double min = p.GetMin().GetValue();
    const double max = p.GetMax().GetValue();
    // The curves come first so that the symbols of the samples lie over them.
    DrawStressCurve(stress1, overburden_stress1, max);
    DrawStressCurve(stress2, overburden_stress2, max);
    SetPlainPen(3);
    if (uniaxial_compression.show.GetValue()) {
        SetSymbolStyle(uniaxial_compression);
        for (const auto& s : samples) {
            // A sample can carry several strengths, all plotted at its middle depth. Those above
            // the scale are gathered into one mark with several arrowheads.
            for (double qu : s.unconfined_compression_strengths)
                PlotValue(qu, s.GetMiddleDepth(), uniaxial_compression, min, max);
        }
    }
    PlotQuantity(*this, samples, consolidation_yield_stress, consolidation_yield_stress,
                 &TSoilPropertySampleData::consolidation_yield_stress, min, max);
}

void TSoilPropertyMapGraph::DrawShearAngleColumn(const TColumn& column,
                                                 const std::vector<TSoilPropertySampleData>& samples)
{
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::shear_resistance_angle);
    SetValueTransform(column.width.GetValue(), p);
    const double min = p.GetMin().GetValue();
    const double max = p.GetMax().GetValue();
    // Both angles hang on the switch of shear_resistance_angle, and each is drawn in its own
    // style.
    PlotQuantity(*this, samples, shear_resistance_angle, shear_total_angle,
                 &TSoilPropertySampleData::total_shear_resistance_angle, min, max);
    PlotQuantity(*this, samples, shear_resistance_angle, shear_effect_angle,
                 &TSoilPropertySampleData::effective_shear_resistance_angle, min, max);
}

void TSoilPropertyMapGraph::DrawCohesionColumn(const TColumn& column,
                                               const std::vector<TSoilPropertySampleData>& samples)
{
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::viscosity);
    SetValueTransform(column.width.GetValue(), p);
    const double min = p.GetMin().GetValue();
    const double max = p.GetMax().GetValue();
    // As with the angles, one switch, here viscosity, governs both series, and the styles tell
    // total from effective stress.
    PlotQuantity(*this, samples, viscosity, shear_total_strength, &TSoilPropertySampleData::total_cohesion, min, max);
    PlotQuantity(*this, samples, viscosity, shear_effect_strength, &TSoilPropertySampleData::effective_cohesion, min,
                 max);
}

void TSoilPropertyMapGraph::DrawPermeabilityColumn(const TColumn& column,
                                                   const std::vector<TSoilPropertySampleData>& samples,
                                                   const std::vector<quarn::TPermeability>& permeabilities)
{
    const TColumnParam& p = SelectColumnParam(column, ecColumnType::permeability);
    // The axis is logarithmic, so the limits read below are powers of ten and the values go
    // through PlotLogValue.
    SetExponentTransform(column.width.GetValue(), p);
    const double min = double(p.min.GetValue());
    const double max = double(p.max.GetValue());
    if (permeability_estimate.show.GetValue()) {
        SetSymbolStyle(permeability_estimate);
        for (const auto& s : samples) {
            // The estimate is worked out from the 20 percent grain size, and sizes below 0.001 are
            // left out. A size of 0.1 gives 0.00361 * 0.1^2.32, about 1.7e-5, which is plotted at
            // -4.76.
            if (Has(s.d20) && s.d20 >= 0.001)
                PlotLogValue(0.00361 * std::pow(s.d20, 2.32), s.GetMiddleDepth(), permeability_estimate, min, max);
        }
    }
    // Measured values come after the estimates, so their symbols stay visible where both fall on
    // the same spot. The values of the samples and the separate records share one style.
    if (permeability_mesurement.show.GetValue()) {
        SetSymbolStyle(permeability_mesurement);
        for (const auto& s : samples)
            PlotLogValue(s.permeability, s.GetMiddleDepth(), permeability_mesurement, min, max);
        // A record covers a stretch of the boring and is plotted at the middle between its top and
        // bottom depth.
        for (const auto& record : permeabilities)
            PlotLogValue(record.Coefficient.GetValue(), quarn::TDepth::Middle(record.TopDepth, record.Depth),
                         permeability_mesurement, min, max);
    }
}

} // namespace graph_
