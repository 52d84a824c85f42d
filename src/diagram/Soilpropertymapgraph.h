#pragma once
// The renderer of one soil-property map sheet, which is also the tree of
// every setting of that sheet ("soil_property_map_graph"): paper, scale,
// title switches, the thirteen columns with their value scales, hatch and
// grain-size options, the N-value graph setting and one symbol setting per
// plotted quantity. Only its own settings are stored; the base graph's
// members are not.
//
// Robustness beyond the stored form: a scale below 1 reads (and is drawn)
// as 1:100, a stored line count outside 0 to 20 reads as 4, the steps of a
// scale are computed in 64 bits and clamped, a step count is at least 1,
// and a priority list that names a kind twice is repaired to 3, 4, 1, 2.
//
// Geometry: drawing units of 1/100 mm, y downward; a depth lies at
// raw depth / scale below the top of the body. Every size comes as an
// A4 / A3 pair chosen by the paper index.

#include "boringlog/Hachcorrection.h"
#include "boringlog/draw/Drawsptgraph.h"
#include "boringlog/draw/Sptgraphsetting.h"
#include "diagram/Soilpropertyvalues.h"
#include "document/Documentoptions.h"
#include "foundation/Graphparam.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "graph/Basicgraph.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {
class TBoreholeWaterLevel;
class TPermeability;
class TRockSoil;
} // namespace quarn

namespace quarn::draw {
class TBorHachIF;
}

// The greatest blow count of the N-value scale; the values are the counts.
enum ecSPTMaxN : int32_t { smn50 = 50, smn60 = 60 };

namespace graph_::soil_property_map_graph {

enum class ecColumnType : int32_t {
    unknown = 0,
    scale = 1,
    depth = 2,
    elevation = 3,
    thickness = 4,
    log = 5,
    layer_name = 6,
    engineer = 7,
    sample_id = 8,
    particle_size = 9,
    n_value = 10,
    liquid_plastic = 11,
    density = 12,
    void_ratio = 13,
    pressure = 14,
    compression_index = 15,
    shear_resistance_angle = 16,
    viscosity = 17,
    shear_total_angle = 18,
    shear_total_strength = 19,
    shear_effect_angle = 20,
    shear_effect_strength = 21,
    permeability = 22,
    water_level = 23,
};
enum class ecUserLevel : int32_t { tp = 0, log = 1, user = 2 };
enum class ecEngineerStyle : int32_t { engineer = 0, symbol = 1, both = 2 };
enum class ecParticleSizeType : int32_t { basic = 0, simple = 1, type1 = 2, type2 = 3 };
enum class ecLiquidPlasticType : int32_t { separate = 0, range = 1 };

// Text to value: exact, case-significant; an unknown text gives 0 and false
// ("porosity" also names the void ratio). Value to text: a value outside the
// table gives the first name and false.
bool TextToColumnType(const QString& text, ecColumnType& value);
bool ColumnTypeToText(ecColumnType value, QString& text);
bool TextToUserLevel(const QString& text, ecUserLevel& value);
bool UserLevelToText(ecUserLevel value, QString& text);
bool TextToEngineerStyle(const QString& text, ecEngineerStyle& value);
bool EngineerStyleToText(ecEngineerStyle value, QString& text);
bool TextToParticleSizeType(const QString& text, ecParticleSizeType& value);
bool ParticleSizeTypeToText(ecParticleSizeType value, QString& text);
bool TextToLiquidPlasticType(const QString& text, ecLiquidPlasticType& value);
bool LiquidPlasticTypeToText(ecLiquidPlasticType value, QString& text);

} // namespace graph_::soil_property_map_graph

// An unknown text keeps the value and succeeds (fails under a strict
// reading); every value but 60 writes "smn50".
bool TextToSPTMaxN(const QString& text, ecSPTMaxN& value);
bool SPTMaxNToText(ecSPTMaxN value, QString& text);

namespace quarn::param {

#define PELORUM_SOILMAP_SETFUNC(E, FROM, TO)                                                                           \
    template <> struct TSetParamFuncObject<E, QString> {                                                               \
        bool FromText(const QString& t, E& v) const { return FROM(t, v); }                                             \
        bool ToText(E v, QString& t) const { return TO(v, t); }                                                        \
    };
PELORUM_SOILMAP_SETFUNC(graph_::soil_property_map_graph::ecColumnType,
                        graph_::soil_property_map_graph::TextToColumnType,
                        graph_::soil_property_map_graph::ColumnTypeToText)
PELORUM_SOILMAP_SETFUNC(graph_::soil_property_map_graph::ecUserLevel, graph_::soil_property_map_graph::TextToUserLevel,
                        graph_::soil_property_map_graph::UserLevelToText)
PELORUM_SOILMAP_SETFUNC(graph_::soil_property_map_graph::ecEngineerStyle,
                        graph_::soil_property_map_graph::TextToEngineerStyle,
                        graph_::soil_property_map_graph::EngineerStyleToText)
PELORUM_SOILMAP_SETFUNC(graph_::soil_property_map_graph::ecParticleSizeType,
                        graph_::soil_property_map_graph::TextToParticleSizeType,
                        graph_::soil_property_map_graph::ParticleSizeTypeToText)
PELORUM_SOILMAP_SETFUNC(graph_::soil_property_map_graph::ecLiquidPlasticType,
                        graph_::soil_property_map_graph::TextToLiquidPlasticType,
                        graph_::soil_property_map_graph::LiquidPlasticTypeToText)
PELORUM_SOILMAP_SETFUNC(ecSPTMaxN, TextToSPTMaxN, SPTMaxNToText)
#undef PELORUM_SOILMAP_SETFUNC

} // namespace quarn::param

namespace graph_::soil_property_map_graph {

// The look of one plotted quantity: "show", "pen", "symbol", "size", "fill".
class TSymbolParam : public quarn::param::TBasicObjectParam {
public:
    explicit TSymbolParam(const QString& key);
    TSymbolParam(const TSymbolParam&) = default;
    TSymbolParam& operator=(const TSymbolParam&) = default;
    ~TSymbolParam() override;

    // Pen width 1, solid, in the colour.
    void SetAll(bool show, int32_t color, int32_t symbol, int32_t size, bool fill);

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TParam<bool> show{QStringLiteral("show"), true};
    quarn::graph::TPenParam pen{QStringLiteral("pen")};
    quarn::graph::TSymbolParam symbol{QStringLiteral("symbol"), quarn::graph::TSymbolParam::Circle};
    quarn::param::TParam<int32_t> size{QStringLiteral("size"), 200};
    quarn::param::TParam<bool> fill{QStringLiteral("fill"), false};
};

// The scale of one quantity of a column. "min", "max", "step_max" and
// "step" are integers in units of 10^-"subdecimals".
class TColumnParam : public quarn::param::TBasicObjectParam {
public:
    TColumnParam(const QString& key, ecColumnType type);
    TColumnParam(const TColumnParam&) = default;
    TColumnParam& operator=(const TColumnParam&) = default;
    ~TColumnParam() override;

    void SetRange(int32_t subdecimals, int32_t min, int32_t max);
    // n equal steps from "min"; nothing for n 0 or an empty end.
    void UpdateSteps(int32_t n);
    // At least 1.
    int32_t GetStepCount() const;
    quarn::TFixFloat GetScaleValue(int32_t i) const;
    quarn::TFixFloat GetMin() const { return Fix(min.GetValue()); }
    quarn::TFixFloat GetMax() const { return Fix(max.GetValue()); }
    quarn::TFixFloat GetStepMax() const { return Fix(step_max.GetValue()); }
    quarn::TFixFloat GetStep() const { return Fix(step.GetValue()); }
    void SetMinRaw(const quarn::TFixFloat& value) { min = value.GetRawValue(); }
    void SetMaxRaw(const quarn::TFixFloat& value) { max = value.GetRawValue(); }
    ecColumnType GetType() const { return type.GetValue(); }
    // The decimals a fixed-decimal number can hold (0 to 9).
    int32_t GetDecimals() const;

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TBasicSetParam<ecColumnType> type;
    quarn::param::TParam<int32_t> subdecimals{QStringLiteral("subdecimals"), 0};
    quarn::param::TParam<int32_t> min{QStringLiteral("min"), 0};
    quarn::param::TParam<int32_t> max{QStringLiteral("max"), 100};
    quarn::param::TParam<int32_t> step_max{QStringLiteral("step_max"), 100};
    quarn::param::TParam<int32_t> step{QStringLiteral("step"), 20};

private:
    quarn::TFixFloat Fix(int32_t raw) const;
};

// The most inner scale lines a column takes; a stored count outside 0 to
// this reads as 4.
inline constexpr int32_t MaxLineCount = 20;

// One column of the sheet ("column"), identified by the type of "param1".
class TColumn : public quarn::param::TBasicObjectParam {
public:
    TColumn();
    // "left" := runningLeft, which advances by width when the column shows.
    TColumn(int32_t& runningLeft, int32_t width, bool show, bool showGauge, ecColumnType type1, ecColumnType type2);
    TColumn(const TColumn&) = default;
    TColumn& operator=(const TColumn&) = default;
    ~TColumn() override;

    void UpdateSteps();
    void SetLineCount(int32_t n);
    ecColumnType GetType() const { return param1.GetType(); }
    // left + width when shown, left alone when hidden.
    int32_t GetRight() const { return show.GetValue() ? left.GetValue() + width.GetValue() : left.GetValue(); }

    bool LoadJsonBody(quarn::TJsonObject*) override { return true; }
    bool SaveJsonBody(quarn::TJsonObject*) override { return true; }
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    quarn::param::TParam<bool> show{QStringLiteral("show"), true};
    quarn::param::TParam<bool> show_gauge{QStringLiteral("show_gauge"), true};
    quarn::param::TParam<int32_t> left{QStringLiteral("left"), 0};
    quarn::param::TParam<int32_t> width{QStringLiteral("width"), 0};
    quarn::param::TParam<int32_t> sep_height{QStringLiteral("sep_height"), 1500};
    quarn::param::TParam<int32_t> line_count{QStringLiteral("line_count"), 4};
    TColumnParam param1{QStringLiteral("param1"), ecColumnType::unknown};
    TColumnParam param2{QStringLiteral("param2"), ecColumnType::unknown};
    quarn::graph::TPenParam scale_pen{QStringLiteral("scale_pen")};
};

// The water-level mark with its apex at (x, y) in the current pen: the
// outline of an inverted triangle and two short lines (A4 and A3 sizes).
void DrawSmallWaterLevelMark(quarn::TDrawIF* drawIF, double x, double y);
void DrawLargeWaterLevelMark(quarn::TDrawIF* drawIF, double x, double y);

// One value outside a column's scale, kept for the arrows after the column.
struct TOutOfRangeSymbol {
    double value = quarn::NoValueDouble;
    int32_t symbol = 1;
    int32_t size = 0;
    quarn::TPenSet pen{3, 0, quarn::TPenSet::StyleSolid};
    bool fill = false;
};

// The out-of-range values of one depth of the current column.
struct TOutOfRangeMark {
    std::vector<TOutOfRangeSymbol> below;
    std::vector<TOutOfRangeSymbol> above;
    quarn::TDepth depth;
};

// The most divisions the rules of one column draw.
inline constexpr int32_t MaxRuleDivisions = 100;

// The sizes of a sheet by paper index (0 A4, 1 A3).
struct TSheetSize {
    int32_t sheet_width;
    int32_t body_width;
    int32_t frame_left;
    int32_t frame_top;
    int32_t bottom_margin;
    int32_t title_band;
    int32_t info_line;
    int32_t heading_gap;
    int32_t heading_band;
};
const TSheetSize& SheetSize(int paperIndex);

} // namespace graph_::soil_property_map_graph

// The N-value graph of a map column: the boring-log drawer placed at the
// column, its N axis over the column width; afterwards plain writing again
// (ratio 100, white brush, black pen and font) and the origin as it was.
class TDrawSoilPropertyMapSPTGraph : public quarn::draw::TBasicDrawSPTGraph {
public:
    TDrawSoilPropertyMapSPTGraph() : TBasicDrawSPTGraph(true, 50) {}
    ~TDrawSoilPropertyMapSPTGraph() override;
    void Draw(quarn::draw::TSPTGraphPoints& points, int32_t x, int32_t y, int32_t width);
};

namespace graph_ {

class TSoilPropertyMapGraph : public quarn::graph::TBasicGraph {
public:
    using TColumn = soil_property_map_graph::TColumn;
    using TColumnParam = soil_property_map_graph::TColumnParam;
    using TSymbolParam = soil_property_map_graph::TSymbolParam;
    using ecColumnType = soil_property_map_graph::ecColumnType;

    TSoilPropertyMapGraph();
    TSoilPropertyMapGraph(const TSoilPropertyMapGraph&) = delete;
    ~TSoilPropertyMapGraph() override;

    void ResetToDefaults();
    void CreateDefaultColumns();
    void UpdatePaperIndex() { paper_index = paper_size_a3.GetValue() ? 1 : 0; }
    int GetPaperIndex() const { return paper_index; }

    // The settings element's body (the base graph's members are not in it).
    bool LoadBody(quarn::TXmlNode* element) override;
    bool SaveBody(quarn::TXmlNode* element) override;

    // The n-th column whose first quantity is of the type; null for none.
    TColumn* FindNthColumn(ecColumnType type, int n);
    // The first column whose first quantity (or, with firstOnly false, its
    // second) is of the kind, shown or not; null for none.
    TColumn* FindColumn(ecColumnType kind, bool firstOnly = true);
    int GetColumnCount() const { return static_cast<int>(columns.size()); }
    TColumn& GetColumn(int index) { return columns[static_cast<size_t>(index)]; }

    // Layout. Prepare needs the drawing interface set.
    void Prepare(const quarn::TDepth& deepest, int32_t pageHeight);
    int32_t GetHeaderHeight() const;
    double DepthToY(const quarn::TDepth& depth) const;
    void SetColumnOrigin(int32_t left);
    void SetRowOrigin(int32_t dy);
    void SetValueTransform(int32_t width, const TColumnParam& param);
    void SetExponentTransform(int32_t width, const TColumnParam& param);
    void LayoutColumns();
    int32_t GetBodyHeight() const { return body_height; }
    // The scale the layout divides by: "scale", or 100 below 1.
    int32_t GetScale() const;

    void UpdateLayout() override;
    bool DrawBackground() override { return true; }
    void CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
    void AutoPlacePlotArea() override;

    // --- drawing of a sheet (after Prepare, between BeginDraw and EndDraw) ---
    using TSymbolStyle = soil_property_map_graph::TSymbolParam;
    using quarn::graph::TBasicGraph::SetSymbolStyle;
    void Draw(const TSoilPropertyHeaderData& title, const std::vector<quarn::TRockSoil>& rockSoils,
              const quarn::draw::TSPTGraphPoints& nValues, const std::vector<TSoilPropertySampleData>& samples,
              const std::vector<TOverburdenStressPoint>& stress1, const std::vector<TOverburdenStressPoint>& stress2,
              const std::vector<quarn::TBoreholeWaterLevel>& levels,
              const std::vector<quarn::TPermeability>& permeabilities);
    void SetUpHatchCorrection(const THachCategories* hatchSet);
    void GetParticleSizeColors(std::vector<int32_t>& list) const { list = particle_size_colors; }
    void SetParticleSizeColors(const std::vector<int32_t>& list);

    // Title block, headings and arrows.
    void DrawTitleBlock(const TSoilPropertyHeaderData& title);
    static QString ElevationText(const TSoilPropertyHeaderData& title);
    QString PeriodText(const TSoilPropertyHeaderData& title) const;
    void DrawHeadingRow(const QString& headingText);
    void DrawSimpleHeading(const TColumn& column, double fontSize, const QString& text);
    void DrawNValueHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void ClearOutOfRangeMarks() { out_of_range.clear(); }
    const std::vector<soil_property_map_graph::TOutOfRangeMark>& GetOutOfRangeMarks() const { return out_of_range; }
    void DrawOutOfRangeMarks(int32_t left, int32_t width);

    // Grain composition.
    void DrawGrainCompositionHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void DrawGrainCompositionColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void FillGrainClassCell(int32_t index, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void DrawCirclePattern(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t spacing, int32_t radius,
                           bool filled);

    // Property headings.
    void DrawLiquidPlasticHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void DrawDensityHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void DrawVoidRatioHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void DrawPressureHeading(const TColumn& column, double fontSize, int32_t headingHeight, const QString& headingText);
    void DrawCompressionIndexHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void DrawShearAngleHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void DrawCohesionHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    void DrawPermeabilityHeading(const TColumn& column, double fontSize, int32_t headingHeight);
    static QString DensityUnitText(quarn::ecDensityUnit unit);
    static QString DensityUnitMarkup(quarn::ecDensityUnit unit);

    // Heading helpers.
    const TColumnParam& SelectColumnParam(const TColumn& column, ecColumnType kind) const;
    const TColumnParam& BeginPropertyHeading(const TColumn& column, ecColumnType kind, double fontSize,
                                             int32_t headingHeight, int32_t& top, int32_t& width, int32_t& height);
    void LayoutLegendEntry(const QString& text, int32_t width, int32_t& textX, int32_t& symbolX);
    void DrawLegendList(int32_t top, int32_t height, int32_t textX, int32_t textWidth, int32_t symbolX, int32_t reserve,
                        const QStringList& captions, const std::vector<TSymbolStyle>& symbols);
    void DrawLabelAt(double x, double y, const QString& text);
    void DrawFittedLabel(double x, double y, int32_t width, const QString& text);
    static QString ScaleValueText(const quarn::TFixFloat& value, int32_t mode);
    static QString ScaleRealText(double value, int32_t decimals, int32_t mode);
    void DrawHeadingScale(const TColumnParam& param, double fontSize, int32_t top, int32_t width, int32_t height,
                          int32_t mode);

    // Boring-log columns.
    void DrawSoilPattern(const TColumn& column, const std::vector<quarn::TRockSoil>& rockSoils);
    void DrawFieldSoilNames(const TColumn& column, const std::vector<quarn::TRockSoil>& rockSoils);
    void DrawEngineeringClassification(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawSampleNumbers(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawNValues(const TColumn& column, const quarn::draw::TSPTGraphPoints& points);
    void DrawWaterLevels(const TColumn& column, const std::vector<quarn::TBoreholeWaterLevel>& levels);
    static void DrawWaterLevelMark(quarn::TDrawIF* drawIF, double x, double y, int32_t color, int paperIndex);

    // Driver pieces.
    void DrawColumnRules();
    void DrawBodyFrame();
    void DrawDepthGauge(const TColumn& column);

    // Property columns.
    void DrawLiquidPlasticColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawDensityColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawVoidRatioColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawPressureColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples,
                            const std::vector<TOverburdenStressPoint>& stress1,
                            const std::vector<TOverburdenStressPoint>& stress2);
    void DrawCompressionIndexColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawShearAngleColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawCohesionColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples);
    void DrawPermeabilityColumn(const TColumn& column, const std::vector<TSoilPropertySampleData>& samples,
                                const std::vector<quarn::TPermeability>& permeabilities);

    // Plotting helpers.
    void SetSymbolStyle(const TSymbolStyle& setting);
    void SetMarkStyle(const soil_property_map_graph::TOutOfRangeSymbol& symbol);
    void SetPlainPen(int32_t width);
    bool DrawValueCircle(double x, double y, double radius, bool fill);
    void AddOutOfRangeMark(double value, const quarn::TDepth& depth, const TSymbolStyle& setting, bool above);
    void PlotValue(double value, const quarn::TDepth& depth, const TSymbolStyle& setting, double min, double max);
    void PlotLogValue(double value, const quarn::TDepth& depth, const TSymbolStyle& setting, double min, double max);
    void DrawLiquidPlasticRange(double lower, double upper, double y, int32_t width, double min, double max);
    void DrawStressCurve(const std::vector<TOverburdenStressPoint>& points, const TSymbolStyle& setting, double max);
    // Identity mapping from the current origin (a drawer that sets no
    // transform of its own must not inherit the previous column's).
    void ResetValueTransform();

    bool TextOutFitValue(double x, double y, double w, int32_t code, const QString& text) override;

    const std::shared_ptr<quarn::draw::TBorHachIF>& GetHachIF() const { return hach_if; }
    THachCorrection& GetHachCorrection() { return hach_correction; }

    // Stored settings, in stored order.
    quarn::param::TParam<bool> paper_size_a3{QStringLiteral("paper_size_a3"), false};
    quarn::param::TParam<bool> auto_scale{QStringLiteral("auto_scale"), true};
    quarn::param::TParam<int32_t> scale{QStringLiteral("scale"), 100};
    quarn::param::TParam<bool> show_subject{QStringLiteral("show_subject"), true};
    quarn::param::TParam<bool> gengo{QStringLiteral("gengo"), true};
    quarn::param::TBasicSetParam<soil_property_map_graph::ecUserLevel> user_level{
        QStringLiteral("user_level"), soil_property_map_graph::ecUserLevel::tp};
    quarn::param::TParam<QString> level_text{QStringLiteral("level_text"), QStringLiteral("T.P.")};
    quarn::param::TDepthParam level_diff{QStringLiteral("level_diff")};
    quarn::param::TParam<bool> show_water_level{QStringLiteral("show_water_level"), true};
    quarn::param::TDepthParam scale_step{QStringLiteral("scale_step")};
    quarn::param::TParam<int32_t> symbol_size{QStringLiteral("symbol_size"), 150};
    std::vector<TColumn> columns;
    quarn::param::TParam<int32_t> hach_size{QStringLiteral("hach_size"), 600};
    quarn::param::TParam<bool> hach_coloring{QStringLiteral("hach_coloring"), false};
    std::vector<int32_t> priorities;
    quarn::param::TBasicSetParam<soil_property_map_graph::ecEngineerStyle> engineer_style{
        QStringLiteral("engineer_style"), soil_property_map_graph::ecEngineerStyle::engineer};
    quarn::param::TBasicSetParam<soil_property_map_graph::ecParticleSizeType> particle_size_type{
        QStringLiteral("particle_size_type"), soil_property_map_graph::ecParticleSizeType::basic};
    quarn::param::TParam<bool> particle_size_coloring{QStringLiteral("particle_size_coloring"), true};
    std::vector<int32_t> particle_size_colors;
    quarn::TSPTGraphSetting graph_setting;
    quarn::param::TBasicSetParam<ecSPTMaxN> spt_max_n{QStringLiteral("spt_max_n"), smn50};
    TSymbolParam liquid_limit{QStringLiteral("liquid_limit")};
    TSymbolParam plastic_limit{QStringLiteral("plastic_limit")};
    TSymbolParam water_content_ratio{QStringLiteral("water_content_ratio")};
    quarn::param::TBasicSetParam<soil_property_map_graph::ecLiquidPlasticType> liquid_plastic_type{
        QStringLiteral("liquid_plastic_type"), soil_property_map_graph::ecLiquidPlasticType::separate};
    TSymbolParam particle_density{QStringLiteral("particle_density")};
    TSymbolParam wet_density{QStringLiteral("wet_density")};
    TSymbolParam dry_density{QStringLiteral("dry_density")};
    TSymbolParam void_ratio{QStringLiteral("void_ratio")};
    TSymbolParam uniaxial_compression{QStringLiteral("uniaxial_compression")};
    TSymbolParam consolidation_yield_stress{QStringLiteral("consolidation_yield_stress")};
    TSymbolParam overburden_stress1{QStringLiteral("overburden_stress1")};
    TSymbolParam overburden_stress2{QStringLiteral("overburden_stress2")};
    TSymbolParam compression_index{QStringLiteral("compression_index")};
    TSymbolParam shear_resistance_angle{QStringLiteral("shear_resistance_angle")};
    TSymbolParam viscosity{QStringLiteral("viscosity")};
    TSymbolParam shear_total_angle{QStringLiteral("shear_total_angle")};
    TSymbolParam shear_total_strength{QStringLiteral("shear_total_strength")};
    TSymbolParam shear_effect_angle{QStringLiteral("shear_effect_angle")};
    TSymbolParam shear_effect_strength{QStringLiteral("shear_effect_strength")};
    TSymbolParam permeability_mesurement{QStringLiteral("permeability_mesurement")};
    TSymbolParam permeability_estimate{QStringLiteral("permeability_estimate")};
    quarn::param::TBasicSetParam<quarn::ecPressureUnit> pressure_unit{QStringLiteral("pressure_unit"),
                                                                      quarn::ecPressureUnit::MN_m2};
    quarn::param::TBasicSetParam<ecPermeabilityUnit> permeability_unit{QStringLiteral("permeability_unit"),
                                                                       ecPermeabilityUnit::centimeter};
    quarn::param::TParam<bool> show_number{QStringLiteral("show_number"), false};
    // Never stored.
    quarn::param::TBasicSetParam<quarn::ecDensityUnit> density_unit{QStringLiteral("density_unit"),
                                                                    quarn::ecDensityUnit::Mg_m3};

    static const std::vector<int32_t>& DefaultPriorities();
    static const std::vector<int32_t>& DefaultParticleSizeColors();

private:
    bool ReadColumns(quarn::TXmlNode* element);
    // Out-of-range entries are passed over; false only for a damaged text
    // under a strict reading.
    bool ReadPriorities(quarn::TXmlNode* element);
    bool ReadParticleSizeColors(quarn::TXmlNode* element);

    int paper_index = 0;
    int32_t body_height = 24000;
    std::vector<soil_property_map_graph::TOutOfRangeMark> out_of_range;
    std::shared_ptr<quarn::draw::TBorHachIF> hach_if;
    THachCorrection hach_correction;
};

} // namespace graph_
