/*
 * Keeps the settings of a soil property sheet, reads and writes them as XML, and works out the
 * sheet's scale, size and column positions. Fixed name tables turn enum values into stored text
 * and back. The graph owns a list of columns, each holding up to two value ranges whose grid steps
 * are derived from the range and the line count. Defaults are built first, and a read then
 * overlays them, so the columns present and their order come from the default table and not from
 * the file. Prepare fixes the page for a given depth, and the origin and transform setters rely on
 * the plot origin it leaves behind. LayoutColumns is a separate call that Prepare does not make.
 */
#include "diagram/Soilpropertymapgraph.h"

#include "boringlog/draw/Borhachif.h"
#include "dataio/Xmldocument.h"
#include "draw/Quarndrawif.h"

#include <algorithm>
#include <array>
#include <limits>

namespace graph_::soil_property_map_graph {

namespace {

// The position of a name in the table is the number of its enum value, so a table must list its
// names in enum order without gaps. Unmatched text stores the value numbered 0 and returns false,
// so the output is set in either case.
template <typename E, size_t N>
bool NameToValue(const std::array<const char16_t*, N>& names, const QString& text, E& value)
{
    for (size_t i = 0; i < N; ++i) {
        if (text == QStringView(names[i])) {
            value = static_cast<E>(i);
            return true;
        }
    }
    value = static_cast<E>(0);
    return false;
}

// The reverse of NameToValue. A value outside the table is written as the first name and reported
// with false, so the index never leaves the array.
template <typename E, size_t N> bool ValueToName(const std::array<const char16_t*, N>& names, E value, QString& text)
{
    const auto i = static_cast<int32_t>(value);
    const bool known = i >= 0 && static_cast<size_t>(i) < N;
    text = QString::fromUtf16(names[known ? static_cast<size_t>(i) : 0]);
    return known;
}

// The order is part of the conversion: "void_ratio" stands at position 13 and is therefore read as
// enum value 13. A name put in the middle shifts every later one. ReadColumns also counts types in
// 32 slots, which these 24 names fit into.
constexpr std::array<const char16_t*, 24> kColumnTypeNames{u"unknown",
                                                           u"scale",
                                                           u"depth",
                                                           u"elevation",
                                                           u"thickness",
                                                           u"log",
                                                           u"layer_name",
                                                           u"engineer",
                                                           u"sample_id",
                                                           u"particle_size",
                                                           u"n_value",
                                                           u"liquid_plastic",
                                                           u"density",
                                                           u"void_ratio",
                                                           u"pressure",
                                                           u"compression_index",
                                                           u"shear_resistance_angle",
                                                           u"viscosity",
                                                           u"shear_total_angle",
                                                           u"shear_total_strength",
                                                           u"shear_effect_angle",
                                                           u"shear_effect_strength",
                                                           u"permeability",
                                                           u"water_level"};
constexpr std::array<const char16_t*, 3> kUserLevelNames{u"tp", u"log", u"user"};
constexpr std::array<const char16_t*, 3> kEngineerStyleNames{u"engineer", u"symbol", u"both"};
constexpr std::array<const char16_t*, 4> kParticleSizeTypeNames{u"basic", u"simple", u"type1", u"type2"};
constexpr std::array<const char16_t*, 2> kLiquidPlasticTypeNames{u"separate", u"range"};

// Brings a 64-bit result back into 32 bits by saturating instead of wrapping. The low end stops 16
// above the smallest int32_t, so the 16 lowest values never come out of here.
int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min() + 16, std::numeric_limits<int32_t>::max()));
}

} // namespace

bool TextToColumnType(const QString& text, ecColumnType& value)
{
    // A second spelling accepted on reading only. ColumnTypeToText writes the value back as
    // "void_ratio", so the older word disappears after one save.
    if (text == u"porosity") {
        value = ecColumnType::void_ratio;
        return true;
    }
    return NameToValue(kColumnTypeNames, text, value);
}
bool ColumnTypeToText(ecColumnType value, QString& text)
{
    return ValueToName(kColumnTypeNames, value, text);
}
bool TextToUserLevel(const QString& text, ecUserLevel& value)
{
    return NameToValue(kUserLevelNames, text, value);
}
bool UserLevelToText(ecUserLevel value, QString& text)
{
    return ValueToName(kUserLevelNames, value, text);
}
bool TextToEngineerStyle(const QString& text, ecEngineerStyle& value)
{
    return NameToValue(kEngineerStyleNames, text, value);
}
bool EngineerStyleToText(ecEngineerStyle value, QString& text)
{
    return ValueToName(kEngineerStyleNames, value, text);
}
bool TextToParticleSizeType(const QString& text, ecParticleSizeType& value)
{
    return NameToValue(kParticleSizeTypeNames, text, value);
}
bool ParticleSizeTypeToText(ecParticleSizeType value, QString& text)
{
    return ValueToName(kParticleSizeTypeNames, value, text);
}
bool TextToLiquidPlasticType(const QString& text, ecLiquidPlasticType& value)
{
    return NameToValue(kLiquidPlasticTypeNames, text, value);
}
bool LiquidPlasticTypeToText(ecLiquidPlasticType value, QString& text)
{
    return ValueToName(kLiquidPlasticTypeNames, value, text);
}

// --- TSymbolParam ----------------------------------------------------------

TSymbolParam::TSymbolParam(const QString& key) : TBasicObjectParam(key) {}
TSymbolParam::~TSymbolParam() = default;

// Sets all five parts at once, with a solid pen of width 1. The size is taken as a number, so a
// later change of the graph's symbol_size does not reach a symbol set earlier.
void TSymbolParam::SetAll(bool showIt, int32_t color, int32_t symbolCode, int32_t symbolSize, bool fillIt)
{
    show = showIt;
    pen = quarn::TPenSet(1, color, quarn::TPenSet::StyleSolid);
    symbol = symbolCode;
    size = symbolSize;
    fill = fillIt;
}

// The chain stops at the first part that fails, and the parts before it keep what they have
// already read.
bool TSymbolParam::LoadBody(quarn::TXmlNode* element)
{
    return show.Load(element, false) && pen.Load(element, false) && symbol.Load(element, false) &&
           size.Load(element, false) && fill.Load(element, false);
}

bool TSymbolParam::SaveBody(quarn::TXmlNode* element)
{
    return show.Save(element) && pen.Save(element) && symbol.Save(element) && size.Save(element) && fill.Save(element);
}

// --- TColumnParam -------------------------------------------------------------

TColumnParam::TColumnParam(const QString& key, ecColumnType columnType)
    : TBasicObjectParam(key), type(QStringLiteral("type"), columnType)
{
}
TColumnParam::~TColumnParam() = default;

// Stores the bounds as raw integers, which Fix later pairs with the decimal count. The steps still
// belong to the old range afterwards, so UpdateSteps has to follow.
void TColumnParam::SetRange(int32_t decimals, int32_t low, int32_t high)
{
    subdecimals = decimals;
    min = low;
    max = high;
}

// Splits the range into n equal whole steps. The division drops the remainder, so step_max can end
// short of max: 0 to 50 in 4 parts gives step 12 and step_max 48. A range narrower than n gives
// step 0.
void TColumnParam::UpdateSteps(int32_t n)
{
    // Without both bounds, or with no parts to divide into, the earlier step and step_max stay as
    // they are.
    if (quarn::IsNoValue(min.GetValue()) || quarn::IsNoValue(max.GetValue()) || n == 0)
        return;
    // 64 bits: a wide range or a large count must not overflow.
    const int64_t s = (int64_t(max.GetValue()) - int64_t(min.GetValue())) / int64_t(n);
    step = Clamp32(s);
    // Built from the stored step and not from max, so that step_max lies on a grid line and
    // GetStepCount finds n again.
    step_max = Clamp32(int64_t(min.GetValue()) + int64_t(n) * int64_t(step.GetValue()));
}

// Recovers the number of steps from the stored values: step 12 from 0 to 48 gives 4. The result is
// at least 1, so a caller can divide by it.
int32_t TColumnParam::GetStepCount() const
{
    // A zero step comes from a range narrower than its number of parts and would divide by zero
    // below.
    if (step.GetValue() == 0 || quarn::IsNoValue(step.GetValue()))
        return 1;
    const int64_t count = (int64_t(step_max.GetValue()) - int64_t(min.GetValue())) / int64_t(step.GetValue());
    return static_cast<int32_t>(std::clamp<int64_t>(count, 1, std::numeric_limits<int32_t>::max()));
}

int32_t TColumnParam::GetDecimals() const
{
    // The stored setting is left alone and only the number handed out is limited to 0 to 8.
    return std::clamp<int32_t>(subdecimals.GetValue(), 0, 8);
}

quarn::TFixFloat TColumnParam::Fix(int32_t raw) const
{
    return quarn::TFixFloat(GetDecimals(), raw);
}

// Gives the value at grid line i, counted from min as 0. With min 12 and step 4, i = 1 gives raw
// 16. The index is not limited to the step count, but the sum saturates instead of overflowing.
quarn::TFixFloat TColumnParam::GetScaleValue(int32_t i) const
{
    return Fix(Clamp32(int64_t(min.GetValue()) + int64_t(i) * int64_t(step.GetValue())));
}

bool TColumnParam::LoadBody(quarn::TXmlNode* element)
{
    // The steps stand last in the element. TColumn::LoadBody derives them anew once both ranges
    // and the line count are known.
    if (!type.Load(element, false) || !subdecimals.Load(element, false) || !min.Load(element, false) ||
        !max.Load(element, false))
        return false;
    // The steps are computed again after the read, but a damaged stored
    // one is still a damaged value.
    return step_max.Load(element, false) && step.Load(element, false);
}

bool TColumnParam::SaveBody(quarn::TXmlNode* element)
{
    return type.Save(element) && subdecimals.Save(element) && min.Save(element) && max.Save(element) &&
           step_max.Save(element) && step.Save(element);
}

// --- TColumn --------------------------------------------------------------------

TColumn::TColumn() : TBasicObjectParam(QStringLiteral("column"))
{
    UpdateSteps();
}

// runningLeft is both input and output: the column starts there and, if shown, moves it on by its
// width. A hidden column still gets a position, the same as its right neighbour's. On A4 the
// hidden water level column and the log column after it both start at 600.
TColumn::TColumn(int32_t& runningLeft, int32_t columnWidth, bool showIt, bool showGauge, ecColumnType type1,
                 ecColumnType type2)
    : TBasicObjectParam(QStringLiteral("column"))
{
    show = showIt;
    show_gauge = showGauge;
    left = runningLeft;
    width = columnWidth;
    if (showIt)
        runningLeft += columnWidth;
    param1.type = type1;
    param2.type = type2;
    scale_pen = quarn::TPenSet(1, 0x808080, quarn::TPenSet::StyleDash);
    UpdateSteps();
}

TColumn::~TColumn() = default;

// The lines stand inside the column, so line_count lines make line_count + 1 parts: 4 lines over 0
// to 50 give steps of 10. A range of type unknown has no grid and is skipped.
void TColumn::UpdateSteps()
{
    const int32_t n = line_count.GetValue() + 1;
    if (param1.GetType() != ecColumnType::unknown)
        param1.UpdateSteps(n);
    if (param2.GetType() != ecColumnType::unknown)
        param2.UpdateSteps(n);
}

// The way to change the count so that the steps follow it. The number is stored as given, and the
// caller keeps it within 0 to MaxLineCount, the limits that LoadBody applies to a stored count.
void TColumn::SetLineCount(int32_t n)
{
    line_count = n;
    UpdateSteps();
}

bool TColumn::LoadBody(quarn::TXmlNode* element)
{
    if (!show.Load(element, false) || !show_gauge.Load(element, false) || !left.Load(element, false) ||
        !width.Load(element, false) || !sep_height.Load(element, false) || !line_count.Load(element, false) ||
        !param1.Load(element, false) || !param2.Load(element, false) || !scale_pen.Load(element, false))
        return false;
    // A damaged count would ask for millions of lines (or none at all).
    if (line_count.GetValue() < 0 || line_count.GetValue() > MaxLineCount)
        line_count = 4;
    // Has to come after the count is corrected, as the steps read from the file may belong to
    // another count or range. They survive only where a range is unknown or lacks a bound.
    UpdateSteps();
    return true;
}

bool TColumn::SaveBody(quarn::TXmlNode* element)
{
    return show.Save(element) && show_gauge.Save(element) && left.Save(element) && width.Save(element) &&
           sep_height.Save(element) && line_count.Save(element) && param1.Save(element) && param2.Save(element) &&
           scale_pen.Save(element);
}

// Index 1 selects the second row and any other index the first, so a bad index cannot leave the
// table. The rows are filled by position and depend on the field order of TSheetSize. The
// reference stays valid for the whole run.
const TSheetSize& SheetSize(int paperIndex)
{
    static const TSheetSize sizes[2] = {
        {21000, 18200, 2000, 500, 800, 700, 400, 100, 2100},
        {29700, 27000, 1000, 2500, 800, 1200, 500, 100, 3000},
    };
    return sizes[paperIndex == 1 ? 1 : 0];
}

} // namespace graph_::soil_property_map_graph

// Unlike the table lookups, unknown text leaves value untouched. It counts as a failure only while
// a strict reading is active, as it is during the graph's LoadBody; otherwise the call succeeds
// and the caller keeps its earlier value.
bool TextToSPTMaxN(const QString& text, ecSPTMaxN& value)
{
    if (text == u"smn50")
        value = smn50;
    else if (text == u"smn60")
        value = smn60;
    else
        return !quarn::param::TStrictReading::Active();
    return true;
}

// Every value other than smn60 is written as "smn50", so this conversion cannot fail.
bool SPTMaxNToText(ecSPTMaxN value, QString& text)
{
    text = value == smn60 ? QStringLiteral("smn60") : QStringLiteral("smn50");
    return true;
}

namespace graph_ {

using namespace soil_property_map_graph;

namespace {

// One row of the default sheet. Each column has a width for either paper size, and type2 is
// unknown when the column carries a single range.
struct TDefaultColumn {
    ecColumnType type1;
    ecColumnType type2;
    int32_t widthA4;
    int32_t widthA3;
    bool show;
    bool gauge;
};

// The rows run from left to right across the sheet. water_level appears twice, hidden near the
// left edge and shown at the right, which is why columns are matched by type and occurrence and
// not by type alone.
constexpr TDefaultColumn kDefaultColumns[] = {
    {ecColumnType::scale, ecColumnType::unknown, 600, 1000, true, false},
    {ecColumnType::water_level, ecColumnType::unknown, 500, 700, false, false},
    {ecColumnType::log, ecColumnType::unknown, 800, 1000, true, false},
    {ecColumnType::layer_name, ecColumnType::unknown, 1000, 1400, true, false},
    {ecColumnType::engineer, ecColumnType::unknown, 1000, 1400, true, false},
    {ecColumnType::sample_id, ecColumnType::unknown, 800, 1000, true, false},
    {ecColumnType::particle_size, ecColumnType::n_value, 2500, 3700, true, true},
    {ecColumnType::liquid_plastic, ecColumnType::unknown, 3000, 4700, true, true},
    {ecColumnType::density, ecColumnType::void_ratio, 2500, 3700, true, true},
    {ecColumnType::pressure, ecColumnType::compression_index, 3000, 4700, true, true},
    {ecColumnType::shear_resistance_angle, ecColumnType::viscosity, 2500, 3700, true, true},
    {ecColumnType::permeability, ecColumnType::unknown, 2500, 3700, false, true},
    {ecColumnType::water_level, ecColumnType::unknown, 500, 700, true, false},
};

// Must stay in ascending order: Prepare takes the first entry that fits, which is then the largest
// drawing the page allows. The last entry is used even when the depth does not fit with it.
constexpr int32_t kScaleCandidates[] = {150, 200, 250, 300, 400, 500, 800, 1000, 1500, 2000, 4000};

// Gives a range its default bounds by type; maxN matters only for n_value. Types not listed keep
// what they have. The steps are not touched here, so the caller updates them afterwards.
void ApplyTypeDefaults(TColumnParam& param, ecSPTMaxN maxN)
{
    switch (param.GetType()) {
    case ecColumnType::particle_size:
    case ecColumnType::liquid_plastic:
    case ecColumnType::viscosity:
        param.SetRange(0, 0, 100);
        break;
    case ecColumnType::n_value:
        param.SetRange(0, 0, maxN == smn50 ? 50 : 60);
        break;
    case ecColumnType::density:
        param.SetRange(1, 12, 28);
        break;
    case ecColumnType::void_ratio:
        param.SetRange(1, 12, 32);
        break;
    case ecColumnType::pressure:
        param.SetRange(0, 0, 500);
        break;
    case ecColumnType::compression_index:
        param.SetRange(1, 6, 16);
        break;
    case ecColumnType::shear_resistance_angle:
        param.SetRange(0, 0, 50);
        break;
    case ecColumnType::permeability:
        param.SetRange(1, -7, -3);
        break;
    default:
        break;
    }
}

// Reads an optional integer text; false for an unreadable one.
bool ReadIntText(const QString& text, int32_t& value)
{
    bool ok = false;
    // Surrounding blanks are allowed and the digits are read as base 10, which matches how
    // SaveBody writes the numbers.
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    // On failure value has not been written, so whatever the caller put there beforehand stands.
    return ok;
}

} // namespace

// Holds each code from 1 to 4 exactly once. ReadPriorities relies on that to complete a short
// list.
const std::vector<int32_t>& TSoilPropertyMapGraph::DefaultPriorities()
{
    static const std::vector<int32_t> list{3, 4, 1, 2};
    return list;
}

// The number of entries, 12, is also the length that ReadParticleSizeColors brings every stored
// list to, so adding one here changes what is accepted on reading.
const std::vector<int32_t>& TSoilPropertyMapGraph::DefaultParticleSizeColors()
{
    static const std::vector<int32_t> list{0xFFFF7F, 0xFFBF7F, 0xFFFF7F, 0x7FFFFF, 0x7FDFFF, 0x7FFFFF,
                                           0x00FFFF, 0x00CCCC, 0x7FDFFF, 0x00BFFF, 0x0099CC, 0xC0C0C0};
    return list;
}

TSoilPropertyMapGraph::TSoilPropertyMapGraph()
    : TBasicGraph(QStringLiteral("soil_property_map_graph")), hach_if(std::make_shared<quarn::draw::TBorHachIF>())
{
    // Needs hach_if to exist already, since the reset passes the hach size on to it.
    ResetToDefaults();
}

TSoilPropertyMapGraph::~TSoilPropertyMapGraph() = default;

// The order matters in three places: the paper index before the symbol size that depends on it,
// spt_max_n before the columns whose N-value range uses it, and symbol_size before the symbols
// that copy it.
void TSoilPropertyMapGraph::ResetToDefaults()
{
    paper_size_a3 = false;
    UpdatePaperIndex();
    auto_scale = true;
    scale = 100;
    show_subject = true;
    gengo = true;
    user_level = ecUserLevel::tp;
    level_text = QStringLiteral("T.P.");
    level_diff = quarn::TDepth(int32_t(0));
    show_water_level = true;
    scale_step = quarn::TDepth(int32_t(100000));
    symbol_size = paper_index == 0 ? 150 : 200;
    hach_size = 600;
    hach_coloring = false;
    engineer_style = ecEngineerStyle::engineer;
    particle_size_type = ecParticleSizeType::basic;
    particle_size_coloring = true;
    liquid_plastic_type = ecLiquidPlasticType::separate;
    pressure_unit = quarn::ecPressureUnit::MN_m2;
    permeability_unit = ecPermeabilityUnit::centimeter;
    spt_max_n = smn50;
    CreateDefaultColumns();
    graph_setting.Reset();
    const int32_t s = symbol_size.GetValue();
    using S = quarn::graph::TSymbolParam;
    liquid_limit.SetAll(true, 0, S::Circle, s, false);
    plastic_limit.SetAll(true, 0, S::Circle, s, true);
    water_content_ratio.SetAll(true, 0, S::Xross, s, false);
    particle_density.SetAll(false, 0, S::Square, s, false);
    wet_density.SetAll(true, 0, S::Circle, s, true);
    dry_density.SetAll(true, 0, S::Circle, s, false);
    void_ratio.SetAll(true, 0, S::Xross, s, false);
    uniaxial_compression.SetAll(true, 0, S::Circle, s, false);
    consolidation_yield_stress.SetAll(true, 0, S::Circle, s, true);
    overburden_stress1.SetAll(false, 0, S::Circle, s, false);
    overburden_stress2.SetAll(false, 0x8000, S::Circle, s, false);
    compression_index.SetAll(true, 0, S::Xross, s, false);
    shear_resistance_angle.SetAll(true, 0, S::Circle, s, true);
    viscosity.SetAll(true, 0, S::Circle, s, false);
    shear_total_angle.SetAll(true, 0, S::Circle, s, true);
    shear_total_strength.SetAll(true, 0, S::Circle, s, false);
    shear_effect_angle.SetAll(true, 255, S::Circle, s, true);
    shear_effect_strength.SetAll(true, 255, S::Circle, s, false);
    permeability_mesurement.SetAll(true, 0xFF0000, S::Circle, s, true);
    permeability_estimate.SetAll(false, 0, S::Circle, s, false);
    priorities = DefaultPriorities();
    particle_size_colors = DefaultParticleSizeColors();
    hach_if->SetScale(double(hach_size.GetValue()));
    // Depth grows down the sheet, so the vertical axis runs inverted.
    vert_axis_scale.left_top_axis.invert_axis = true;
}

// Works in two passes: the first places the columns and sets their line counts, the second gives
// each range its bounds by type. paper_size_a3 and spt_max_n must be set beforehand. The old
// columns are discarded, so pointers from the find methods no longer hold.
void TSoilPropertyMapGraph::CreateDefaultColumns()
{
    columns.clear();
    int32_t running = 0;
    const bool a3 = paper_size_a3.GetValue();
    for (const auto& row : kDefaultColumns) {
        TColumn column(running, a3 ? row.widthA3 : row.widthA4, row.show, row.gauge, row.type1, row.type2);
        // Only columns that carry two ranges get a separator height from here.
        if (row.type2 != ecColumnType::unknown) {
            if (row.type2 == ecColumnType::viscosity)
                column.sep_height = a3 ? 1500 : 1050;
            else
                column.sep_height = a3 ? 2000 : 1500;
        }
        // Three lines make four parts, which divide these ranges without a remainder: 12 to 28
        // gives steps of 4, and -7 to -3 gives steps of 1.
        if (row.type1 == ecColumnType::density || row.type1 == ecColumnType::permeability)
            column.SetLineCount(3);
        columns.push_back(column);
    }
    for (auto& column : columns) {
        ApplyTypeDefaults(column.param1, spt_max_n.GetValue());
        ApplyTypeDefaults(column.param2, spt_max_n.GetValue());
        // The steps made by the constructor predate the bounds just set, so they are derived
        // again.
        column.UpdateSteps();
    }
}

// n counts from 0 and goes down only on a column of the wanted type, because the right side of &&
// is not evaluated for the others. Returns null when there are n or fewer such columns.
TSoilPropertyMapGraph::TColumn* TSoilPropertyMapGraph::FindNthColumn(ecColumnType type, int n)
{
    for (auto& column : columns) {
        if (column.GetType() == type && n-- == 0)
            return &column;
    }
    return nullptr;
}

// Returns the leftmost match or null. With firstOnly the second range is ignored: in the default
// columns void_ratio is found only without it, because it shares the density column as second
// type.
TSoilPropertyMapGraph::TColumn* TSoilPropertyMapGraph::FindColumn(ecColumnType kind, bool firstOnly)
{
    for (auto& column : columns) {
        if (column.param1.GetType() == kind || (!firstOnly && column.param2.GetType() == kind))
            return &column;
    }
    return nullptr;
}

// --- reading and writing ----------------------------------------------------

bool TSoilPropertyMapGraph::ReadColumns(quarn::TXmlNode* element)
{
    // Unlike a single absent setting, a missing list fails the read.
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("columns"));
    if (!list)
        return false;
    // The k-th stored column of a type takes the place of the k-th column of
    // that type, so each water-level place gets its own settings back.
    std::vector<int> seen(32, 0);
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != u"column")
            continue;
        // Every child is read into a fresh column, and the one in the sheet is replaced only after
        // the whole child has been read.
        TColumn column;
        if (!column.LoadNode(child))
            return false;
        const auto type = static_cast<int32_t>(column.GetType());
        // Keeps the index inside the 32 counters; a column with a type beyond them is passed over.
        if (type < 0 || type >= 32)
            continue;
        // The counter moves on even when no place is found. A third water_level column, or a type
        // the sheet has no column for, gets null and is dropped. The replacement has the same type
        // as its target, so the count for later children stays right.
        if (TColumn* target = FindNthColumn(column.GetType(), seen[size_t(type)]++))
            *target = column;
    }
    return true;
}

// On success the list holds the codes 1 to 4 once each, whatever was stored. For example 2, 9, 1
// keeps 2 and 1, then gains 3 and 4 from the defaults, giving 2, 1, 3, 4. A stored 2, 2 is thrown
// away and becomes the default order 3, 4, 1, 2. A missing list gives the default order too.
bool TSoilPropertyMapGraph::ReadPriorities(quarn::TXmlNode* element)
{
    priorities.clear();
    bool repeated = false;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("priorities"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"priority")
                continue;
            // A number outside 1 to 4 is passed over; a damaged text is not a
            // number at all and fails under the strict reading.
            if (quarn::param::TStrictReading::IsDamagedInt(QStringLiteral("priorities/priority"), child->text))
                return false;
            int32_t value = 0;
            if (!ReadIntText(child->text, value) || value < 1 || value > 4)
                continue;
            if (std::find(priorities.begin(), priorities.end(), value) != priorities.end())
                repeated = true;
            priorities.push_back(value);
        }
    }
    // A kind named twice would keep another kind from ever being tried.
    if (repeated || priorities.size() > 4)
        priorities.clear();
    for (int32_t code : DefaultPriorities()) {
        if (priorities.size() >= 4)
            break;
        if (std::find(priorities.begin(), priorities.end(), code) == priorities.end())
            priorities.push_back(code);
    }
    return true;
}

// Colours count by position, so a skipped child would shift the rest. That is why an empty text
// still adds an entry.
bool TSoilPropertyMapGraph::ReadParticleSizeColors(quarn::TXmlNode* element)
{
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("particle_size_colors"));
    if (!list)
        return false;
    particle_size_colors.clear();
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != u"particle_size_color")
            continue;
        // An empty text gives white; a damaged one fails under the strict
        // reading the map is read with.
        if (quarn::param::TStrictReading::IsDamagedInt(child->name, child->text))
            return false;
        int32_t color = 0xFFFFFF;
        if (!ReadIntText(child->text, color))
            color = 0xFFFFFF;
        particle_size_colors.push_back(color);
    }
    const auto& defaults = DefaultParticleSizeColors();
    // A list that is too long is given up as a whole and not cut, and the loop below then fills in
    // all defaults.
    if (particle_size_colors.size() > defaults.size())
        particle_size_colors.clear();
    // A short list keeps its stored entries and takes the rest from the same positions of the
    // defaults: after 5 stored colours, the sixth default comes next.
    for (size_t i = particle_size_colors.size(); i < defaults.size(); ++i)
        particle_size_colors.push_back(defaults[i]);
    return true;
}

// The strict reading lasts until this method returns and so also governs the nested reads. A false
// return can come halfway, with the settings before the failing one already replaced.
bool TSoilPropertyMapGraph::LoadBody(quarn::TXmlNode* element)
{
    // A present setting that does not read, a colour or a size too, fails the
    // read (a priority outside 1 to 4 is passed over).
    const quarn::param::TStrictReading strict;
    if (!paper_size_a3.Load(element, false) || !auto_scale.Load(element, false) || !scale.Load(element, false))
        return false;
    // The layout divides by the scale.
    if (scale.GetValue() < 1)
        scale = 100;
    if (!show_subject.Load(element, false) || !gengo.Load(element, false) || !user_level.Load(element, false) ||
        !level_text.Load(element, false) || !level_diff.Load(element, false) ||
        !show_water_level.Load(element, false) || !scale_step.Load(element, false) || !symbol_size.Load(element, false))
        return false;
    if (!ReadColumns(element))
        return false;
    if (!hach_size.Load(element, false) || !hach_coloring.Load(element, false))
        return false;
    if (!ReadPriorities(element))
        return false;
    if (!engineer_style.Load(element, false) || !particle_size_type.Load(element, false) ||
        !particle_size_coloring.Load(element, false))
        return false;
    if (!ReadParticleSizeColors(element))
        return false;
    if (!graph_setting.Load(element, false) || !spt_max_n.Load(element, false) || !liquid_limit.Load(element, false) ||
        !plastic_limit.Load(element, false) || !water_content_ratio.Load(element, false) ||
        !liquid_plastic_type.Load(element, false) || !particle_density.Load(element, false) ||
        !wet_density.Load(element, false) || !dry_density.Load(element, false))
        return false;
    // An older file stores this symbol as porosity. When that element is present it wins and
    // void_ratio is not read at all.
    if (quarn::TXmlNode* porosity = element->FindChild(QStringLiteral("porosity"))) {
        TSymbolParam older(QStringLiteral("porosity"));
        if (!older.LoadNode(porosity))
            return false;
        // Only the five values are taken over, so void_ratio remains the same object and does not
        // take on the key of the temporary one.
        void_ratio.show = older.show.GetValue();
        void_ratio.pen = older.pen.GetPen();
        void_ratio.symbol = older.symbol.GetValue();
        void_ratio.size = older.size.GetValue();
        void_ratio.fill = older.fill.GetValue();
    } else if (!void_ratio.Load(element, false)) {
        return false;
    }
    if (!uniaxial_compression.Load(element, false) || !consolidation_yield_stress.Load(element, false) ||
        !overburden_stress1.Load(element, false) || !overburden_stress2.Load(element, false) ||
        !compression_index.Load(element, false) || !shear_resistance_angle.Load(element, false) ||
        !viscosity.Load(element, false))
        return false;
    // Absent (older files) they keep their values; present and damaged they
    // fail like every other setting.
    if (!shear_total_angle.Load(element, false) || !shear_total_strength.Load(element, false) ||
        !shear_effect_angle.Load(element, false) || !shear_effect_strength.Load(element, false) ||
        !permeability_mesurement.Load(element, false) || !permeability_estimate.Load(element, false))
        return false;
    if (!pressure_unit.Load(element, false) || !permeability_unit.Load(element, false) ||
        !show_number.Load(element, false))
        return false;
    // paper_size_a3 may have changed with the read, so the index used for the sheet sizes is
    // brought up to date last.
    UpdatePaperIndex();
    return true;
}

// Writes the settings in the order in which LoadBody asks for them. A false return leaves the
// element partly filled.
bool TSoilPropertyMapGraph::SaveBody(quarn::TXmlNode* element)
{
    if (!paper_size_a3.Save(element) || !auto_scale.Save(element) || !scale.Save(element) ||
        !show_subject.Save(element) || !gengo.Save(element) || !user_level.Save(element) || !level_text.Save(element) ||
        !level_diff.Save(element) || !show_water_level.Save(element) || !scale_step.Save(element) ||
        !symbol_size.Save(element))
        return false;
    // Added even if there are no columns, because ReadColumns fails without this element. The same
    // holds for the colour list below.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("columns"));
    for (auto& column : columns) {
        if (!column.Save(list))
            return false;
    }
    if (!hach_size.Save(element) || !hach_coloring.Save(element))
        return false;
    quarn::TXmlNode* priorityList = element->AddChild(QStringLiteral("priorities"));
    for (int32_t value : priorities)
        priorityList->AddTextChild(QStringLiteral("priority"), QString::number(value));
    if (!engineer_style.Save(element) || !particle_size_type.Save(element) || !particle_size_coloring.Save(element))
        return false;
    quarn::TXmlNode* colorList = element->AddChild(QStringLiteral("particle_size_colors"));
    for (int32_t color : particle_size_colors)
        colorList->AddTextChild(QStringLiteral("particle_size_color"), QString::number(color));
    // The symbols are split into two groups because liquid_plastic_type is written between them.
    TSymbolParam* symbols[] = {&liquid_limit, &plastic_limit, &water_content_ratio};
    if (!graph_setting.Save(element) || !spt_max_n.Save(element))
        return false;
    for (auto* symbol : symbols) {
        if (!symbol->Save(element))
            return false;
    }
    if (!liquid_plastic_type.Save(element))
        return false;
    TSymbolParam* rest[] = {&particle_density,
                            &wet_density,
                            &dry_density,
                            &void_ratio,
                            &uniaxial_compression,
                            &consolidation_yield_stress,
                            &overburden_stress1,
                            &overburden_stress2,
                            &compression_index,
                            &shear_resistance_angle,
                            &viscosity,
                            &shear_total_angle,
                            &shear_total_strength,
                            &shear_effect_angle,
                            &shear_effect_strength,
                            &permeability_mesurement,
                            &permeability_estimate};
    for (auto* symbol : rest) {
        if (!symbol->Save(element))
            return false;
    }
    return pressure_unit.Save(element) && permeability_unit.Save(element) && show_number.Save(element);
}

// --- layout ----------------------------------------------------------------------

int32_t TSoilPropertyMapGraph::GetScale() const
{
    // The result is used as a divisor, so a setting below 1 is answered with 100. The setting
    // itself is not changed.
    return scale.GetValue() < 1 ? 100 : scale.GetValue();
}

int32_t TSoilPropertyMapGraph::GetHeaderHeight() const
{
    const TSheetSize& s = SheetSize(paper_index);
    // The title information takes two lines with the subject and one without it.
    return s.title_band + s.info_line * (show_subject.GetValue() ? 2 : 1) + s.heading_gap + s.heading_band;
}

// Turns a depth into a distance on paper: raw 100000 at scale 100 gives 1000. The division is done
// before the conversion to double. A depth without a value lands at 0.
double TSoilPropertyMapGraph::DepthToY(const quarn::TDepth& depth) const
{
    if (depth.IsNoValue())
        return 0.0;
    return double(depth.GetRawValue() / GetScale());
}

// Moves only the horizontal origin. SetRowOrigin puts x0 back to the plot's left edge, so for a
// cell in a given row and column the row has to be set first.
void TSoilPropertyMapGraph::SetColumnOrigin(int32_t columnLeft)
{
    x0 = double(columnLeft) + double(graph_org.x);
}

void TSoilPropertyMapGraph::SetRowOrigin(int32_t dy)
{
    x0 = double(graph_org.x);
    y0 = double(graph_org.y) + double(dy);
}

// Maps the range onto the column width: 0 to 100 on a width of 2500 gives 25 per unit. A missing
// bound or an empty range gives scale 0 in place of a division by zero, and a missing low bound
// starts at 0.
void TSoilPropertyMapGraph::SetValueTransform(int32_t columnWidth, const TColumnParam& param)
{
    const double low = param.GetMin().GetValue();
    const double high = param.GetMax().GetValue();
    x_min = quarn::IsNoValueDouble(low) ? 0.0 : low;
    x_scale = (quarn::IsNoValueDouble(low) || quarn::IsNoValueDouble(high) || high == low)
                  ? 0.0
                  : double(columnWidth) / (high - low);
}

// Uses the raw integers without the decimal count, unlike SetValueTransform. Bounds of -7 and -3
// on a width of 2500 give 625 per whole number.
void TSoilPropertyMapGraph::SetExponentTransform(int32_t columnWidth, const TColumnParam& param)
{
    const double low = double(param.min.GetValue());
    const double high = double(param.max.GetValue());
    x_min = low;
    x_scale = high == low ? 0.0 : double(columnWidth) / (high - low);
}

// The layer name column takes up the width that the other shown columns leave, so the row fills
// the sheet body. Without such a column nothing is moved or resized.
void TSoilPropertyMapGraph::LayoutColumns()
{
    UpdatePaperIndex();
    int64_t sum = 0;
    TColumn* nameColumn = nullptr;
    for (auto& column : columns) {
        if (column.GetType() == ecColumnType::layer_name)
            nameColumn = &column;
        else if (column.show.GetValue())
            sum += column.width.GetValue();
    }
    if (!nameColumn)
        return;
    // With the A4 defaults the other shown columns take 17200 of 18200, which leaves 1000. Once
    // they take up nearly all or more of the body, the width stops at 100 and the row runs past
    // the edge.
    nameColumn->width = static_cast<int32_t>(std::max<int64_t>(100, SheetSize(paper_index).body_width - sum));
    int64_t running = 0;
    for (auto& column : columns) {
        // A hidden column gets the position of the next one but takes no room. The sum is kept in
        // 64 bits, so large stored widths are limited here and do not wrap.
        column.left = static_cast<int32_t>(std::clamp<int64_t>(running, 0, std::numeric_limits<int32_t>::max()));
        if (column.show.GetValue())
            running += column.width.GetValue();
    }
}

// The bottom edge is measured from size.y, so the page height must be known before this is called.
void TSoilPropertyMapGraph::CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    UpdatePaperIndex();
    const TSheetSize& s = SheetSize(paper_index);
    left = s.frame_left;
    top = s.frame_top;
    right = s.frame_left + s.body_width;
    bottom = size.y - s.bottom_margin;
}

// Replaces the plot origin and size with the ones that follow from the sheet, so values set by
// hand do not last beyond Prepare.
void TSoilPropertyMapGraph::AutoPlacePlotArea()
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    CalcPlotRect(left, top, right, bottom);
    graph_org.x = left;
    graph_org.y = top;
    graph_size.x = right - left;
    graph_size.y = bottom - top;
}

// Takes over graph_org as the drawing origin, so it belongs after AutoPlacePlotArea. draw_if may
// be absent; it receives org, not graph_org.
void TSoilPropertyMapGraph::UpdateLayout()
{
    x0 = double(graph_org.x);
    y0 = double(graph_org.y);
    if (draw_if)
        draw_if->SetOrigin(org.x, org.y);
    if (!x_axis || !y_axis) {
        UpdatePlotArea();
        return;
    }
    // With both axes present the transform is reset to one to one and linear, dropping anything a
    // column's transform setter left behind.
    x_min = 0.0;
    y_min = 0.0;
    x_scale = 1.0;
    y_scale = 1.0;
    x_log = false;
    y_log = false;
}

// Sets the page up for the deepest point. With a fixed scale the page grows to hold the depth and
// pageHeight is ignored; with auto_scale the page keeps pageHeight and the scale is chosen to fit.
void TSoilPropertyMapGraph::Prepare(const quarn::TDepth& deepest, int32_t pageHeight)
{
    UpdatePaperIndex();
    const TSheetSize& s = SheetSize(paper_index);
    size.x = s.sheet_width;
    vert_axis_scale.left_top_axis.invert_axis = true;
    if (scale.GetValue() < 1)
        scale = 100;

    // A missing or negative depth counts as 0, which still shows a depth of 100000.
    const int32_t raw = deepest.IsNoValue() ? 0 : std::max<int32_t>(0, deepest.GetRawValue());
    const int32_t whole = raw / 100000;
    const int32_t rest = raw % 100000;
    // Rounds up to the next half or whole 100000 while leaving more than 50000 below the deepest
    // point: 1230000 becomes 1300000, and 1270000 becomes 1350000. The sum is made in 64 bits and
    // limited on the next line.
    const int64_t shown = int64_t(whole) * 100000 + (rest < 50000 ? 100000 : 150000);
    const quarn::TDepth shownDepth(static_cast<int32_t>(std::min<int64_t>(shown, std::numeric_limits<int32_t>::max())));

    const int32_t header = GetHeaderHeight();
    if (!auto_scale.GetValue()) {
        body_height = static_cast<int32_t>(DepthToY(shownDepth));
        size.y = s.frame_top + header + body_height + s.bottom_margin;
    } else {
        // Starts again from 100 each time, so an earlier choice has no influence. The chosen value
        // overwrites the scale setting.
        scale = 100;
        size.y = pageHeight;
        const double available = double(pageHeight) - s.frame_top - header - s.bottom_margin;
        // DepthToY reads the scale just assigned, so each candidate is tried by setting it. With
        // 20000 available, a shown depth of 3000000 needs 30000 at scale 100 and exactly 20000 at
        // 150, so 150 is kept.
        if (DepthToY(shownDepth) > available) {
            for (int32_t candidate : kScaleCandidates) {
                scale = candidate;
                if (DepthToY(shownDepth) <= available)
                    break;
            }
        }
        // Computed only now, because it depends on the scale finally chosen.
        body_height = static_cast<int32_t>(DepthToY(shownDepth));
    }

    // The N-value range always follows spt_max_n here, so bounds read from a file for that range
    // are replaced. With 4 lines, 60 gives steps of 12 and 50 gives steps of 10.
    const int32_t maxN = spt_max_n.GetValue() == smn60 ? 60 : 50;
    for (auto& column : columns) {
        TColumnParam* param = column.param1.GetType() == ecColumnType::n_value   ? &column.param1
                              : column.param2.GetType() == ecColumnType::n_value ? &column.param2
                                                                                 : nullptr;
        if (param) {
            param->SetRange(0, 0, maxN);
            param->UpdateSteps(column.line_count.GetValue() + 1);
        }
    }
    if (draw_if) {
        // Comes after the scale and both page dimensions are settled, since all three are passed
        // on.
        draw_if->SetResolutionRatio(GetScale());
        draw_if->SetPaperSize(size.x, size.y);
    }
    // Needs the final size.y. With a fixed scale the plot height comes out as exactly the header
    // plus body_height.
    AutoPlacePlotArea();
    UpdateLayout();
}

} // namespace graph_
