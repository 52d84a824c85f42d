// The base graph: stored form and round trips, value mapping, ticks and
// labels, legend and plot placement with a fixed text measurer.

#include "draw/Recordingbackend.h"
#include "foundation/Treetext.h"

#include "common/Testsupport.h"
#include "dataio/Jsonfile.h"
#include "dataio/Xmldocument.h"
#include "draw/Quarndrawif.h"
#include "graph/Basicgraph.h"
#include "graph/Quarnfontservice.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;
using namespace quarn::graph;

namespace {

// Every character is 10 wide, the line 20 high: widths scale to half the
// font height per character.
class TFixedMeasurer : public TTextMeasurer {
public:
    explicit TFixedMeasurer(int lineHeight) : lineHeight_(lineHeight) {}
    QSize Extent(const QString& text) override { return QSize(int(text.size()) * 10, lineHeight_); }

private:
    int lineHeight_;
};

class FixedMeasurer {
public:
    explicit FixedMeasurer(int lineHeight = 20)
    {
        previous_ = SetTextMeasurerMaker(
            [lineHeight](const TFontSet&) { return std::make_unique<TFixedMeasurer>(lineHeight); });
    }
    ~FixedMeasurer() { SetTextMeasurerMaker(previous_); }

private:
    TTextMeasurerMaker previous_;
};

QString xmlText(TBasicGraph& graph)
{
    TXmlData data;
    EXPECT_TRUE(graph.Save(data.GetRoot()));
    QString out;
    EXPECT_TRUE(data.Serialize(out, QStringLiteral("  "), false));
    return out;
}

bool readXml(TBasicGraph& graph, const QString& text)
{
    TXmlData data;
    EXPECT_TRUE(data.Parse(text, XmlEncodingUtf8));
    return graph.Load(data.GetRoot(), false);
}

QByteArray jsonText(TBasicGraph& graph)
{
    TJsonParse doc;
    EXPECT_TRUE(graph.SaveJson(&doc.root));
    return doc.SaveToBytes();
}

// Every stored member moved off its default.
void changeEverything(TBasicGraph& g)
{
    g.org.x = 11;
    g.org.y = 12;
    g.size.x = 12000;
    g.size.y = 9000;
    g.graph_pos_type = gptManual;
    g.graph_org.x = 900;
    g.graph_org.y = 8000;
    g.graph_size.x = 9000;
    g.graph_size.y = 7000;
    g.title.show = true;
    g.title.text = QStringLiteral("深度分布 <&>");
    g.title.font.SetSize(14);
    g.title.pos = gipLeftTop;
    g.axis_font.FaceName = QStringLiteral("ＭＳ 明朝");
    g.axis_font.Italic = true;
    g.axis_label_font.Bold = true;
    g.axis_label_font.Color = 255;
    for (TAxisScale* pair : {&g.vert_axis_scale, &g.horz_axis_scale}) {
        for (TAxis* a : {&pair->left_top_axis, &pair->right_bottom_axis}) {
            a->show = !a->show.GetValue();
            a->label = QStringLiteral("E_50_");
            a->show_label = true;
            a->unit = QStringLiteral("kN/m^2");
            a->show_unit = true;
            a->SetSubDecimals(2);
            a->exponential = true;
            a->SetMinValue(0.5);
            a->SetMaxValue(123.25);
            a->invert_axis = true;
            a->SetLogScale(true);
            a->type = atBoth;
            a->primary_pen.Color = 0x123456;
            a->primary_step = 0.25;
            a->primary_width = 77;
            a->show_auxiliary = true;
            a->auxiliary_pen.Style = TPenSet::StyleDashDot;
            a->auxiliary_step = 0.125;
            a->auxiliary_width = 44;
        }
        pair->scale_side = gipRightBottom;
        pair->scale.show = false;
        pair->scale.primary_pen.Width = 6;
        pair->scale.show_auxiliary = true;
        pair->scale.auxiliary_pen.Color = 0xABCDEF;
    }
    g.legend.show = true;
    g.legend.pos = lpBottom;
    g.legend.org = TPoint{100, 200};
    g.legend.size = TPoint{3000, 900};
    g.legend.font.Underline = true;
    g.legend.show_border = false;
    g.legend.border_style.Width = 2;
    g.legend.show_background = true;
    g.legend.background_color = 0xEEEEEE;
    g.show_border = false;
    g.border_style.Style = TPenSet::StyleDash;
    g.show_background = true;
    g.background_color = 0x00FF00;
    g.clip = true;
}

} // namespace

TEST(BasicGraphPersistence, XmlRoundTripIsByteForByte)
{
    for (bool changed : {false, true}) {
        TBasicGraph g(QStringLiteral("graph"));
        if (changed)
            changeEverything(g);
        const QString first = xmlText(g);
        TBasicGraph back(QStringLiteral("graph"));
        ASSERT_TRUE(readXml(back, first)) << changed;
        EXPECT_EQ(xmlText(back), first) << changed;
        EXPECT_EQ(back.clip.GetValue(), changed);
    }
}

TEST(BasicGraphPersistence, JsonRoundTripIsByteForByte)
{
    for (bool changed : {false, true}) {
        TBasicGraph g(QStringLiteral("graph"));
        if (changed)
            changeEverything(g);
        const QByteArray first = jsonText(g);
        TJsonParse doc;
        ASSERT_TRUE(doc.LoadFromBytes(first));
        TBasicGraph back(QStringLiteral("graph"));
        ASSERT_TRUE(back.LoadJson(&doc.root, false)) << changed;
        EXPECT_EQ(jsonText(back), first) << changed;
        EXPECT_EQ(back.legend.pos.GetValue(), changed ? lpBottom : lpRight);
    }
}

TEST(BasicGraphPersistence, DefaultGraphMatchesTheGoldenFile)
{
    QFile file(pelorum::test::testDataDir() + QStringLiteral("/graph/default_graph.xml"));
    TBasicGraph g(QStringLiteral("graph"));
    const QString actual = xmlText(g);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QString golden = opened ? QString::fromUtf8(file.readAll()) : QString();
    if (actual != golden) {
        // Left beside the test program for comparison; never copied back by
        // the test itself.
        QFile out(QStringLiteral("default_graph.actual.xml"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
    }
    ASSERT_TRUE(opened) << file.fileName().toStdString();
    EXPECT_EQ(actual, golden);
}

TEST(BasicGraphPersistence, UnknownPlacementStopsTheRead)
{
    TBasicGraph g(QStringLiteral("graph"));
    g.graph_pos_type = gptManual;
    g.graph_org.x = 5;
    g.legend.show = true;
    const QString text = u"<graph><org><x>7</x><y>8</y></org><size><x>500</x><y>600</y></size>"
                         u"<graph_pos_type>diagonal</graph_pos_type><graph_org><x>1</x><y>2</y></graph_org>"
                         u"<legend><show>false</show></legend></graph>"_qs;
    EXPECT_FALSE(readXml(g, text));
    EXPECT_EQ(g.org.x, 7);
    EXPECT_EQ(g.size.y, 600);
    EXPECT_EQ(g.graph_pos_type.GetValue(), gptAutomatic);
    EXPECT_EQ(g.graph_org.x, 5);
    EXPECT_TRUE(g.legend.show.GetValue());

    TBasicGraph h(QStringLiteral("graph"));
    h.legend.show = true;
    EXPECT_TRUE(readXml(h, u"<graph><clip>true</clip></graph>"_qs)) << "a missing member is no failure";
    EXPECT_TRUE(h.legend.show.GetValue());
    EXPECT_TRUE(h.clip.GetValue());
}

TEST(BasicGraphPersistence, JsonMembersOfTheWrongKind)
{
    // A group stored as a number counts as missing; a value of the wrong kind
    // answers as the parameter layer says, and nothing crashes.
    TJsonParse doc;
    ASSERT_TRUE(doc.LoadFromBytes(R"({"graph":{"legend":5,"size":"big","graph_pos_type":7,"clip":true}})"));
    TBasicGraph g(QStringLiteral("graph"));
    g.legend.show = true;
    bool ok = true;
    try {
        ok = g.LoadJson(&doc.root, false);
    } catch (...) {
        ok = false;
    }
    EXPECT_TRUE(g.legend.show.GetValue());
    EXPECT_EQ(g.size.x, 10000);
    if (!ok) {
        EXPECT_FALSE(g.clip.GetValue()) << "a failed read leaves the later members";
    }
}

TEST(BasicGraphMapping, DefaultReversedAndLog)
{
    TBasicGraph g(QStringLiteral("graph"));
    g.SetDrawIF(nullptr);
    double v = 0;
    struct Case {
        double value;
        bool x;
        double expected;
    };
    for (const Case& c : {Case{0, true, 800}, Case{10, true, 9500}, Case{0, false, 6900}, Case{10, false, 500}}) {
        ASSERT_TRUE(c.x ? g.ValueToX(c.value, v) : g.ValueToY(c.value, v));
        EXPECT_DOUBLE_EQ(v, c.expected) << c.value << (c.x ? " x" : " y");
    }

    g.horz_axis_scale.right_bottom_axis.invert_axis = true;
    g.UpdateLayout();
    ASSERT_TRUE(g.ValueToX(0, v));
    EXPECT_DOUBLE_EQ(v, 9500);
    ASSERT_TRUE(g.ValueToX(10, v));
    EXPECT_DOUBLE_EQ(v, 800);

    TBasicGraph lg(QStringLiteral("graph"));
    lg.graph_size.x = 9000;
    TAxis& bottom = lg.horz_axis_scale.right_bottom_axis;
    bottom.SetMinValue(1);
    bottom.SetMaxValue(1000);
    bottom.SetLogScale(true);
    lg.SetOrg(0, 0);
    ASSERT_TRUE(lg.ValueToX(10, v));
    EXPECT_NEAR(v, 800 + 3000, 1e-9);
    double untouched = -5;
    EXPECT_FALSE(lg.ValueToX(0, untouched));
    EXPECT_FALSE(lg.ValueToX(-1, untouched));
    EXPECT_EQ(untouched, -5);
}

TEST(BasicGraphMapping, ZeroRangeScaleSideAndClone)
{
    TBasicGraph g(QStringLiteral("graph"));
    g.vert_axis_scale.left_top_axis.SetMaxValue(0);
    g.horz_axis_scale.left_top_axis.SetMinValue(100);
    g.horz_axis_scale.left_top_axis.SetMaxValue(200);
    g.horz_axis_scale.scale_side = gipLeftTop;
    g.UpdatePlotArea();
    double v = 0;
    ASSERT_TRUE(g.ValueToY(123, v));
    EXPECT_DOUBLE_EQ(v, 6900) << "a zero range maps onto the origin";
    ASSERT_TRUE(g.ValueToX(150, v));
    EXPECT_DOUBLE_EQ(v, 800 + 4350) << "x follows the top axis";

    auto copy = g.Clone();
    EXPECT_EQ(copy->GetXAxis(), &copy->horz_axis_scale.left_top_axis) << "its own axis on the same side";
    copy->horz_axis_scale.left_top_axis.SetMaxValue(300);
    copy->UpdateLayout();
    ASSERT_TRUE(copy->ValueToX(300, v));
    EXPECT_DOUBLE_EQ(v, 9500);
    ASSERT_TRUE(g.ValueToX(200, v));
    EXPECT_DOUBLE_EQ(v, 9500) << "the source keeps its own range";
}

TEST(BasicGraphMapping, PrepareDrawSetsOriginAndPaper)
{
    QStringList log;
    pelorum::test::TRecordingDevice device(2, &log);
    for (bool border : {true, false}) {
        TDrawIF draw(2, false);
        TBasicGraph g(QStringLiteral("graph"));
        g.show_border = border;
        log.clear();
        g.PrepareDraw(&draw);
        int32_t x = -1, y = -1;
        draw.GetOrigin(x, y);
        EXPECT_EQ(x, border ? 100 : 0);
        EXPECT_EQ(y, border ? 100 : 0);
        EXPECT_TRUE(log.contains(border ? u"SetPaperSize(10200,7700)"_qs : u"SetPaperSize(10000,7500)"_qs))
            << log.join(u' ').toStdString();
        EXPECT_EQ(g.GetDrawIF(), &draw);
    }
}

TEST(BasicGraphTicks, LinearAndLogarithmic)
{
    TBasicGraph g(QStringLiteral("graph"));
    TAxis& a = g.horz_axis_scale.right_bottom_axis;
    std::vector<TAxisTick> primary;
    std::vector<double> aux;

    ASSERT_TRUE(g.ComputeTicks(a, 800, 6900, primary, aux, true));
    ASSERT_EQ(primary.size(), 11u);
    EXPECT_DOUBLE_EQ(primary.back().value, 10);
    EXPECT_DOUBLE_EQ(primary.back().pos, 9500);
    EXPECT_EQ(aux.size(), 40u) << "every 0.2 except on the primary ticks";

    a.SetMaxValue(1);
    a.primary_step = 0.1;
    a.auxiliary_step = 0.0;
    ASSERT_TRUE(g.ComputeTicks(a, 0, 0, primary, aux, true));
    EXPECT_EQ(primary.size(), 11u);
    EXPECT_TRUE(aux.empty());

    a.primary_step = 0.0;
    EXPECT_FALSE(g.ComputeTicks(a, 0, 0, primary, aux, true));
    EXPECT_TRUE(primary.empty());

    a.primary_step = 1.0;
    a.SetMinValue(1);
    a.SetMaxValue(1000);
    a.SetLogScale(true);
    ASSERT_TRUE(g.ComputeTicks(a, 0, 0, primary, aux, true));
    ASSERT_EQ(primary.size(), 4u);
    EXPECT_DOUBLE_EQ(primary[0].value, 1);
    EXPECT_DOUBLE_EQ(primary[3].value, 1000);
    EXPECT_EQ(aux.size(), 24u);
    for (double p : aux)
        EXPECT_LT(p, primary[3].pos);

    // A vertical axis runs upward from the origin.
    TAxis& left = g.vert_axis_scale.left_top_axis;
    ASSERT_TRUE(g.ComputeTicks(left, 800, 6900, primary, aux, false));
    EXPECT_DOUBLE_EQ(primary.back().pos, 500);
}

TEST(BasicGraphTicks, HostileRangesAreRefusedAtOnce)
{
    FixedMeasurer fixed;
    struct Case {
        const char* name;
        bool log;
        double min, max, step, auxStep;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"step 1e-9", false, 0, 10, 1e-9, 0.2},
        {"auxiliary 1e-9", false, 0, 10, 1, 1e-9},
        {"huge log max", true, 1, 1.5e308, 1, 0},
        {"infinite max", false, 0, inf, 1, 0.2},
        {"nan step", false, 0, 10, nan, 0.2},
        {"negative step", false, 0, 10, -1, 0.2},
        {"empty range", false, 3, 3, 1, 0.2},
        {"one decade point", true, 100, 100, 1, 0},
        {"huge linear range", false, -1e300, 1e300, 1, 0},
    };
    for (const Case& c : cases) {
        TBasicGraph g(QStringLiteral("graph"));
        TAxis& a = g.vert_axis_scale.left_top_axis;
        a.SetMinValue(c.min);
        a.SetMaxValue(c.max);
        a.SetLogScale(c.log);
        a.primary_step = c.step;
        a.auxiliary_step = c.auxStep;
        std::vector<TAxisTick> primary;
        std::vector<double> aux;
        EXPECT_FALSE(g.ComputeTicks(a, 0, 0, primary, aux, false)) << c.name;
        EXPECT_TRUE(primary.empty() && aux.empty()) << c.name;
        int32_t l = 0, t = 0, r = 0, b = 0;
        g.CalcPlotRect(l, t, r, b);
        EXPECT_GT(l, 300) << c.name;
        EXPECT_EQ(t, 550) << c.name;
        g.SetDrawIF(nullptr);
        double v = 0;
        g.ValueToY(5, v);
        EXPECT_TRUE(std::isfinite(v)) << c.name;
    }
}

TEST(BasicGraphLabels, ExponentFormAndTexts)
{
    auto ticks = [](double a, double b) { return std::vector<TAxisTick>{{a, 0}, {b, 0}}; };
    EXPECT_TRUE(TBasicGraph::UseExponentForm(ticks(0, 200000), false));
    EXPECT_FALSE(TBasicGraph::UseExponentForm(ticks(0, 50000), false));
    EXPECT_TRUE(TBasicGraph::UseExponentForm(ticks(0.0000002, 0.000001), false));
    EXPECT_FALSE(TBasicGraph::UseExponentForm(ticks(0, 0.0000005), false));
    EXPECT_TRUE(TBasicGraph::UseExponentForm({}, true));
    EXPECT_FALSE(TBasicGraph::UseExponentForm({}, false));

    EXPECT_EQ(TBasicGraph::TickLabel(12345, 2, true), u"1.23E+04");
    EXPECT_EQ(TBasicGraph::TickLabel(12345, 0, true), u"1E+04");
    EXPECT_EQ(TBasicGraph::TickLabel(0.5, -1, false), u"0.5");
    EXPECT_EQ(TBasicGraph::TickLabel(2, 2, false), u"2.00");
}

TEST(BasicGraphLabels, LogDecadesTakeTheDigitsTheyNeed)
{
    struct Case {
        bool log;
        int32_t decimals;
        double value;
        bool exponent;
        const char16_t* text;
    };
    for (const Case c :
         {Case{true, 0, 0.1, false, u"0.1"}, Case{true, 0, 0.001, false, u"0.001"}, Case{true, 0, 1, false, u"1"},
          Case{true, 0, 1000, false, u"1000"}, Case{true, 2, 10, false, u"10"}, Case{true, 2, 0.01, false, u"0.01"},
          Case{true, -1, std::pow(10.0, -2), false, u"0.01"}, Case{true, 0, 1e-7, true, u"1E-07"},
          Case{false, 0, 0.4, false, u"0"}, Case{false, 2, 2, false, u"2.00"}}) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TAxis axis(QStringLiteral("axis"), true, gipLeftTop);
        axis.sub_decimals = c.decimals;
        axis.SetLogScale(c.log);
        EXPECT_EQ(TBasicGraph::AxisTickLabel(axis, c.value, c.exponent), QString::fromUtf16(c.text));
    }
}

TEST(BasicGraphLabels, MarkupRuns)
{
    QStringList log;
    pelorum::test::TRecordingDevice device(2, &log);
    TDrawIF draw(2, false);
    TBasicGraph g(QStringLiteral("graph"));
    g.SetDrawIF(&draw);
    TAxis& a = g.vert_axis_scale.left_top_axis;
    a.label = QStringLiteral("E_50_");
    a.unit = QStringLiteral("kN/m^2");
    a.show_unit = true;
    QString text;
    int32_t width = 0;
    EXPECT_EQ(g.FormatAxisTitle(1000, 1, a, 200, 300, text, width), 800);
    EXPECT_EQ(text, u"E_50_~ (kN/m^2~)");
    TLabelLayout layout(&draw);
    layout.Build(text);
    QStringList runs;
    for (const TLabelRun& run : layout.Runs())
        runs << QString::number(run.style) + u':' + run.text;
    EXPECT_EQ(runs, (QStringList{u"0:E"_qs, u"-1:50"_qs, u"0: (kN/m"_qs, u"1:2"_qs, u"0:)"_qs}));

    a.label = QString();
    EXPECT_EQ(g.FormatAxisTitle(1000, 2, a, 200, 300, text, width), 1500);
    EXPECT_EQ(text, u"(kN/m^2~)");
    layout.Build(u"x^"_qs);
    EXPECT_EQ(layout.Runs().size(), 1u) << "a trailing marker leaves no empty run";
}

TEST(BasicGraphPlacement, PlotRectAndLegend)
{
    FixedMeasurer fixed;
    TBasicGraph g(QStringLiteral("graph"));
    int32_t l = 0, t = 0, r = 0, b = 0;
    g.CalcPlotRect(l, t, r, b);
    EXPECT_EQ(t, 550);
    EXPECT_EQ(r, 9450);
    // Left: 300 + 100 + widest label ("10": 20 of 20 -> one axis font height)
    // + outer ticks 100 + 120.
    EXPECT_EQ(l, 300 + 100 + g.axis_font.Height + 220);
    EXPECT_EQ(b, 7500 - 300 - (g.axis_font.Height + 50 + 50 + 120));

    // A right legend of 5 items whose rows are 300 high on a 7500 sheet.
    g.legend.show = true;
    g.legend.font.SetHeight(300);
    for (int i = 0; i < 5; ++i)
        g.legend.items.push_back(TLegendItem{});
    g.AutoPlaceLegend();
    EXPECT_EQ(g.legend.size.y, 2500);
    EXPECT_EQ(g.legend.row_count, 5);
    EXPECT_EQ(g.legend.org.y, (7500 - 2500) / 2);
    EXPECT_EQ(g.graph_org.x + g.graph_size.x, g.legend.org.x - 300 - 250) << "the plot keeps clear of the legend";

    // User-defined 3000 x 2000, 10 items of row height 300 and width 1500.
    g.legend.pos = lpUserDefined;
    g.legend.items.resize(10);
    g.ComputeLegendGrid(3000 - 700, 2000 - 700, 1500, 300);
    EXPECT_EQ(g.legend.column_count, 1);
    EXPECT_EQ(g.legend.row_count, 10);
    const TPoint before = g.legend.org;
    g.AutoPlaceLegend();
    EXPECT_EQ(g.legend.org.x, before.x) << "user-defined is not moved";
}

TEST(BasicGraphPlacement, BottomLegendAboveABottomTitle)
{
    FixedMeasurer fixed;
    TBasicGraph g(QStringLiteral("graph"));
    g.legend.show = true;
    g.legend.pos = lpBottom;
    g.legend.items.resize(3);
    g.title.show = true;
    g.AutoPlaceLegend();
    const int32_t bottomLine = 7500 - (300 + g.title.font.Height);
    EXPECT_EQ(g.legend.org.y + g.legend.size.y + 350, bottomLine);
    EXPECT_EQ(g.legend.column_count, 3);
}

TEST(BasicGraphPlacement, ServiceWithoutLineHeightGivesNoWidth)
{
    FixedMeasurer zero(0);
    TBasicGraph g(QStringLiteral("graph"));
    g.legend.items.push_back(TLegendItem{});
    g.legend.items.back().text = QStringLiteral("長い凡例");
    int32_t sw = 0, tw = -1, rh = 0;
    g.MeasureLegend(sw, tw, rh);
    EXPECT_EQ(tw, 0);
    TFontService service(g.axis_font);
    service.Begin();
    EXPECT_EQ(TBasicGraph::MaxLabelWidth(service, g.vert_axis_scale.left_top_axis, 280), 0);
}

TEST(FontService, StatesAndMeasures)
{
    TFontSet font;
    font.SetSize(10);
    TFontService service(font);
    EXPECT_EQ(service.GetTextWidth(u"abc"_qs), 0) << "idle measures nothing";
    EXPECT_TRUE(service.Begin());
    const int32_t lineHeight = service.GetLineHeight();
    EXPECT_GT(lineHeight, 0);
    EXPECT_FALSE(service.Begin());
    EXPECT_EQ(service.GetLineHeight(), lineHeight);
    EXPECT_EQ(service.GetTextWidth(QString()), 0);
    const int32_t w = service.GetTextWidth(u"12345"_qs);
    EXPECT_GT(w, 0);

    TFontSet turned = font;
    turned.WidthRatio = 50;
    turned.Angle = 90;
    TFontService other(turned);
    other.Begin();
    EXPECT_EQ(other.GetTextWidth(u"12345"_qs), w);
    EXPECT_TRUE(service.End());
    EXPECT_EQ(service.GetTextWidth(u"12345"_qs), 0);
    EXPECT_TRUE(service.End());

    TFontSet zero;
    zero.Height = 0;
    TFontService tiny(zero);
    EXPECT_TRUE(tiny.Begin()) << "a font of size 0 still measures";
}

TEST(GraphColor, Lighten)
{
    EXPECT_EQ(LightenColor(0x000000), 0x7F7F7F);
    EXPECT_EQ(LightenColor(0xFFFFFF), 0xFEFEFE);
    EXPECT_EQ(LightenColor(0x0000FF), 0x7F7FFE);
    EXPECT_EQ(LightenColor(0x7F000000 | 0xFFFFFF) & ~0xFFFFFF, 0);
}
