#pragma once
// The base of every graph the system draws: a composite parameter holding
// the sheet, plot area, title, axis fonts, two axis pairs, legend, border and
// background, stored as one element (or JSON object) named by its key with
// sixteen members in a fixed order; and the drawing state of one pass: the
// drawing interface (not owned) and the mapping of data values to drawing
// positions (1/100 mm, x to the right, y downward), linear or logarithmic,
// normal or reversed.
//
// One pass: under automatic placement AutoPlaceLegend (which runs
// AutoPlacePlotArea); PrepareDraw; TDrawIF::BeginDraw; DrawBackground;
// DrawLegend; per series SetSymbolStyle, MoveToValue / LineToValue and
// PlotSymbol; TDrawIF::EndDraw.
//
// Reading stops at the first failing member with false; the members read
// before keep their new values, the later ones their old. Every real
// position handed to the interface is truncated toward zero. Nothing here
// shows a message; an operation that cannot map or fit a value leaves that
// element undrawn and answers false. Huge, tiny, zero and non-finite ranges
// and steps never hang, divide by zero or convert a non-finite value.

#include "graph/Graphlayoutparam.h"

#include <QString>
#include <memory>
#include <vector>

namespace quarn {
class TDrawIF;
class TFontService;
} // namespace quarn

namespace quarn::graph {

// One primary tick: its value and its drawing position along the axis.
struct TAxisTick {
    double value = 0.0;
    double pos = 0.0;
};

// One run of a label with markup: offset along the text, style (0 normal,
// 1 superscript, -1 subscript) and text.
struct TLabelRun {
    int32_t offset = 0;
    int32_t style = 0;
    QString text;
};

// The runs of a label with markup ("^" superscript on/off, "_" subscript
// on/off, "~" back to normal; the three are never drawn).
class TLabelLayout {
public:
    explicit TLabelLayout(quarn::TDrawIF* drawIF) : draw_if(drawIF) {}
    // Splits the text into runs and returns the cursor (the label's width).
    int32_t Build(const QString& text);
    void Draw(int32_t x, int32_t y) const;
    const std::vector<TLabelRun>& Runs() const { return runs; }

private:
    void closeRun(const QString& text, int i, int32_t newStyle);

    quarn::TDrawIF* draw_if;
    std::vector<TLabelRun> runs;
    int pending = 1;
    int32_t style = 0;
    int32_t cursor = 0;
    int32_t spacing = 0;
};

// Width of a label with markup in the interface's current font.
int32_t MeasureLabel(quarn::TDrawIF* drawIF, const QString& text);
// Draws a label with markup with its bottom-left at (x, y), turned by the
// interface's font angle.
void DrawLabel(quarn::TDrawIF* drawIF, int32_t x, int32_t y, const QString& text);

// Each component c of red, green and blue becomes min(255, (c >> 1) + 127);
// system colours are resolved first. Always a 24-bit colour.
int32_t LightenColor(int32_t color);

// The most ticks an axis gets: a range and step asking for more are refused.
inline constexpr double MaxTickCount = 10000.0;

// Every how many primary ticks a label is written so that no two written
// labels overlap: the smallest k >= 1 for which the labels of ticks 0, k,
// 2k ... each stand at least gap apart along the axis. positions are the
// ticks' positions along the axis (either direction), extents the labels'
// lengths along it (the text width on a horizontal axis, its height on a
// vertical one), centred on their tick. Empty or mismatched lists give 1; a
// lone first label (k = the tick count) always fits.
int32_t LabelStride(const std::vector<double>& positions, const std::vector<int32_t>& extents, int32_t gap);

class TBasicGraph : public quarn::param::TBasicObjectParam {
public:
    explicit TBasicGraph(const QString& key);
    // A copy maps by its own axes, on the same sides as the source's.
    TBasicGraph(const TBasicGraph& other);
    TBasicGraph& operator=(const TBasicGraph&) = delete;
    ~TBasicGraph() override;

    // Persistence.
    bool LoadJsonBody(TJsonObject* object) override;
    bool SaveJsonBody(TJsonObject* object) override;
    bool LoadBody(TXmlNode* element) override;
    bool SaveBody(TXmlNode* element) override;

    // Drawing of the frame and the axes.
    virtual bool DrawSymbolShape(double x, double y, double size, int32_t code, bool fill);
    virtual bool DrawAxisScale(TAxis& axis, TScale& scale, int32_t ox, int32_t oy, bool vertical);
    virtual bool DrawTitle();
    virtual bool DrawAxes();
    virtual bool DrawBorder();
    // Value mapping: false for a value <= 0 on a logarithmic mapping, with
    // the output left alone.
    virtual bool ValueToX(double value, double& x) const;
    virtual bool ValueToY(double value, double& y) const;
    virtual void UpdateLayout();
    // A base graph copied from this one (also when called on a derived one).
    virtual std::shared_ptr<TBasicGraph> Clone() const;
    virtual bool DrawBackground();
    virtual bool DrawLegend();
    virtual bool SetSymbolStyle(int32_t code, int32_t penColor, int32_t brushColor, bool fill);
    virtual bool PlotSymbol(double x, double y, double size);
    virtual bool PlotSymbolDevice(int32_t x, int32_t y, double size);
    virtual bool MoveToValue(double x, double y);
    virtual bool LineToValue(double x, double y);
    virtual bool LineValue(double x, double y, double dx);
    virtual bool LineValue2(double x, double y, double dy);
    virtual bool BezierToValue(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual bool TextOutValue(double x, double y, int32_t code, const QString& text);
    // The drawing x of w is the fitting width handed to TextOutFit.
    virtual bool TextOutFitValue(double x, double y, double w, int32_t code, const QString& text);
    virtual void CalcPlotRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
    virtual void AutoPlacePlotArea();
    virtual void AutoPlaceLegend();

    // Interface, origin and mapping axes.
    void PrepareDraw(quarn::TDrawIF* drawIF);
    void SetDrawIF(quarn::TDrawIF* drawIF);
    void SetOrg(int32_t x, int32_t y);
    void UpdatePlotArea();
    void SetMappingAxes(ecGraphItemPos horizontalSide, ecGraphItemPos verticalSide);
    void SelectFont(const TFontParam& font);
    void SelectPen(const TPenParam& pen);

    // Axes, ticks and labels.
    bool DrawAxis(TAxis& axis, int32_t side, int32_t ox, int32_t oy, bool horizontal);
    // False (both lists empty) for a step or range of width <= 2^-52 or not
    // finite, a logarithmic range shorter than one decade, or more than
    // MaxTickCount primary or auxiliary ticks.
    bool ComputeTicks(TAxis& axis, int32_t ox, int32_t oy, std::vector<TAxisTick>& primary,
                      std::vector<double>& auxiliary, bool horizontal) const;
    static bool UseExponentForm(const std::vector<TAxisTick>& primary, bool exponential);
    // The text of one tick label.
    static QString TickLabel(double value, int32_t subDecimals, bool exponentForm);
    // The text of one primary tick of the axis: a logarithmic axis's decade
    // ticks (0.01, 0.1, 1, 10 ...) get the decimals each needs, whatever the
    // axis's decimals for linear ticks; otherwise TickLabel.
    static QString AxisTickLabel(const TAxis& axis, double value, bool exponentForm);
    void DrawGridLine(int32_t x, int32_t y, int32_t pos, int32_t length, bool vertical);
    static int32_t TickStart(int32_t& start, int32_t side, ecAxisType type, int32_t length);
    static int32_t LabelBase(int32_t base, int32_t side, const TAxis& axis, int32_t gap);
    int32_t FormatAxisTitle(int32_t base, int32_t side, const TAxis& axis, int32_t gap, int32_t fontHeight,
                            QString& text, int32_t& width);
    static int32_t AxisLabelSpace(const TAxis& axis, int32_t labelFontHeight, int32_t gap);
    static int32_t MaxLabelWidth(quarn::TFontService& service, TAxis& axis, int32_t fontHeight);

    // Legend.
    void MeasureLegend(int32_t& symbolWidth, int32_t& textWidth, int32_t& rowHeight);
    void ComputeLegendGrid(int32_t innerWidth, int32_t innerHeight, int32_t itemWidth, int32_t rowHeight);
    bool DrawLegendFrame();
    bool DrawLegendItem(int32_t x, int32_t textX, int32_t y, int32_t halfSymbol, const TLegendItem& item);

    // Accessors of the drawing state.
    quarn::TDrawIF* GetDrawIF() const { return draw_if; }
    TAxis* GetXAxis() const { return x_axis; }
    TAxis* GetYAxis() const { return y_axis; }

    // Stored members, in stored order.
    TPointParam org{QStringLiteral("org"), 0, 0};
    TPointParam size{QStringLiteral("size"), 10000, 7500};
    TGraphPosTypeParam graph_pos_type{QStringLiteral("graph_pos_type"), gptAutomatic};
    TPointParam graph_org{QStringLiteral("graph_org"), 800, 6900};
    TPointParam graph_size{QStringLiteral("graph_size"), 8700, 6400};
    TTitle title{QStringLiteral("title")};
    TFontParam axis_font{QStringLiteral("axis_font")};
    TFontParam axis_label_font{QStringLiteral("axis_label_font")};
    TAxisScale vert_axis_scale{QStringLiteral("vert_axis_scale"), true, false};
    TAxisScale horz_axis_scale{QStringLiteral("horz_axis_scale"), false, true};
    TLegend legend{QStringLiteral("legend")};
    TBoolParam show_border{QStringLiteral("show_border"), true};
    TPenParam border_style{QStringLiteral("border_style")};
    TBoolParam show_background{QStringLiteral("show_background"), false};
    TColorParam background_color{QStringLiteral("background_color"), 0xFFFFFF};
    TBoolParam clip{QStringLiteral("clip"), false};

protected:
    std::vector<quarn::param::TBasicParam*> Members();

    quarn::TDrawIF* draw_if = nullptr;
    double x0 = 1500.0;
    double y0 = 6500.0;
    TAxis* x_axis = nullptr;
    TAxis* y_axis = nullptr;
    double x_min = 0.0;
    double y_min = 0.0;
    double x_scale = 0.0;
    double y_scale = 0.0;
    bool x_log = false;
    bool y_log = false;
    int32_t symbol_code = 1;
    int32_t symbol_pen_color = 0xFF0000;
    int32_t symbol_brush_color = 0xFF0000;
    bool symbol_fill = true;

public:
    // Read access for tests and editors.
    double X0() const { return x0; }
    double Y0() const { return y0; }
    int32_t SymbolCode() const { return symbol_code; }
    int32_t SymbolPenColor() const { return symbol_pen_color; }
    int32_t SymbolBrushColor() const { return symbol_brush_color; }
    bool SymbolFill() const { return symbol_fill; }

private:
    TAxis* ownAxis(const TBasicGraph& source, const TAxis* axis);
};

} // namespace quarn::graph
