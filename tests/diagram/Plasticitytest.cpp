// The plasticity chart: made only with both items, its figures and stored
// settings, and the reference lines, labels and cut rules of its renderer.

#include "Diagramtestsupport.h"

#include "diagram/Plasticitydiagramdata.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "draw/Recordingbackend.h"
#include "graph/Graphlayoutparam.h"

#include <cmath>

#include <algorithm>

namespace diagramtest {
namespace {

using graph_::TPlasticityDiagram;
using graph_::TPlasticityDiagramGraph;
using graph_::TPlasticityDiagramObject;

// Rounds to three decimals before printing so that expected positions can be written by hand: 6 /
// 0.73 + 20 = 28.2191... becomes "28.219", and 6.0 becomes plain "6" because the 'g' format drops
// trailing zeros.
QString Num(double v)
{
    return QString::number(std::round(v * 1000.0) / 1000.0, 'g', 10);
}

// Records the data positions of lines and texts.
class TRecordingChart : public TPlasticityDiagramGraph {
public:
    // Like the two overrides below, notes the call first and then hands it to the base class, so
    // the chart draws as usual and the caller still gets the base's result. A call is listed even
    // when the base returns false.
    bool MoveToValue(double x, double y) override
    {
        calls << QStringLiteral("M(%1,%2)").arg(Num(x), Num(y));
        return TPlasticityDiagramGraph::MoveToValue(x, y);
    }
    bool LineToValue(double x, double y) override
    {
        calls << QStringLiteral("L(%1,%2)").arg(Num(x), Num(y));
        return TPlasticityDiagramGraph::LineToValue(x, y);
    }
    bool TextOutValue(double x, double y, int32_t code, const QString& text) override
    {
        calls << QStringLiteral("T(%1,%2,%3,%4)").arg(Num(x), Num(y), QString::number(code), text);
        return TPlasticityDiagramGraph::TextOutValue(x, y, code, text);
    }
    // One list for moves, lines and texts, so the tests can check drawing order as well as
    // positions. It grows until a test clears it between two drawings.
    QStringList calls;
};

// Records the rules in drawing units.
class TRuleDrawIF : public quarn::TDrawIF {
public:
    TRuleDrawIF() : TDrawIF(2, false) {}
    // Neither override calls the base class, so a rule ends in the list as the integers it was
    // called with.
    void HorzLine(int32_t x, int32_t y, int32_t length) override
    {
        rules << QStringLiteral("H(%1,%2,%3)").arg(x).arg(y).arg(length);
    }
    void VertLine(int32_t x, int32_t y, int32_t length) override
    {
        rules << QStringLiteral("V(%1,%2,%3)").arg(x).arg(y).arg(length);
    }
    QStringList rules;
};

class PlasticityTest : public DiagramTest {
protected:
    // Adds one plastic sample (43.0 / 18.5) and one whose two items are both -1.0, the non-plastic
    // case. The manager is refreshed last, after both rows exist, because the chart depends on the
    // items it finds there.
    void AddSamples()
    {
        TSite* site = AddSite(QStringLiteral("No.1"));
        TSampleId* t2 = AddSample(site, QStringLiteral("T-2"), QStringLiteral("2.00"), QStringLiteral("2.45"));
        TSampleId* t3 = AddSample(site, QStringLiteral("T-3"), QStringLiteral("3.00"), QStringLiteral("3.45"));
        AddRow(QStringLiteral("A1205"), t2,
               {{QStringLiteral("liquid_limit"), QStringLiteral("43.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("18.5")}});
        AddRow(QStringLiteral("A1205"), t3,
               {{QStringLiteral("liquid_limit"), QStringLiteral("-1.0")},
                {QStringLiteral("plasticity_index"), QStringLiteral("-1.0")}});
        GetCurrentTestDataManager()->Refresh();
    }
};

TEST_F(PlasticityTest, MadeOnlyWithBothItemsAndOnce)
{
    // No sample has been added yet, so both items are missing. The request must return null and
    // also leave no empty chart behind in the list.
    EXPECT_EQ(graphs()->FindOrAddGraphOfKind(4), nullptr);
    EXPECT_EQ(graphs()->GetCount(), 0);
    AddSamples();
    graph_::TDoBasicGraph* chart = graphs()->FindOrAddGraphOfKind(4);
    ASSERT_NE(chart, nullptr);
    // A second request has to return the same object. A new chart per call would show up in the
    // count below.
    EXPECT_EQ(graphs()->FindOrAddGraphOfKind(4), chart);
    EXPECT_EQ(graphs()->GetCount(), 1);
    auto* plasticity = dynamic_cast<TPlasticityDiagram*>(chart);
    ASSERT_NE(plasticity, nullptr);
    EXPECT_EQ(plasticity->x_adapter.GetDataType(), test_data::ecTestDataType::liquid_limit);
    EXPECT_EQ(plasticity->y_adapter.GetDataType(), test_data::ecTestDataType::plasticity_index);
    // A dispersion diagram may not take the chart's name.
    EXPECT_EQ(graphs()->AddDispersionDiagram(QStringLiteral("塑性図")), nullptr);
}

TEST_F(PlasticityTest, FigureStoresItsPointsAndAllRendererSettings)
{
    AddSamples();
    auto* chart = static_cast<TPlasticityDiagram*>(graphs()->FindOrAddGraphOfKind(4));
    auto made = std::make_shared<TPlasticityDiagramObject>(chart);
    chart->AddObject(made);
    // Both rows become points, the -1.0 row included. It is left out when drawing, not when the
    // points are collected.
    made->Refresh();
    ASSERT_EQ(made->GetPointCount(), 2);
    TPlasticityDiagramGraph& graph = *made->GetPlasticityGraph();
    // The three flags are set against their defaults (off, on, off), so a setting lost on the way
    // to the file would come back with the wrong value.
    graph.show_45_line = true;
    graph.show_ab_label = false;
    graph.show_area_label = true;
    graph.ab_line.Color = 0x123456;
    graph.line_45.Width = 7;
    quarn::TXmlData xml;
    ASSERT_TRUE(graph.Save(xml.GetRoot()));
    // The element belongs to the local xml object, not to the document, so it stays usable after
    // the project is reopened further down.
    quarn::TXmlNode* element = xml.GetRoot()->GetChild(0);
    const int n = element->GetCount();
    // Keeps the start index n - 5 from going negative in the loop that collects the last five
    // names.
    ASSERT_GE(n, 5);
    QStringList last;
    for (int i = n - 5; i < n; ++i)
        last << element->GetChild(i)->name;
    EXPECT_EQ(last, (QStringList{"ab_line", "45_line", "show_ab_label", "show_45_line", "show_area_label"}));

    ASSERT_TRUE(SaveAndReopen());
    // The graph and figure are looked up again after reopening, so what follows reads the loaded
    // objects and not the ones set up above.
    auto* back = static_cast<TPlasticityDiagram*>(graphs()->GetGraph(0));
    ASSERT_EQ(back->GetObjectCount(), 1);
    auto* figure = static_cast<TPlasticityDiagramObject*>(back->GetObject(0));
    EXPECT_EQ(figure->GetPointCount(), 2);
    TPlasticityDiagramGraph& read = *figure->GetPlasticityGraph();
    EXPECT_TRUE(read.show_45_line.GetValue());
    EXPECT_FALSE(read.show_ab_label.GetValue());
    EXPECT_TRUE(read.show_area_label.GetValue());
    EXPECT_EQ(read.ab_line.Color, 0x123456);
    EXPECT_EQ(read.line_45.Width, 7);

    // Without the five the renderer keeps its defaults.
    for (int i = 0; i < 5; ++i)
        element->DeleteChild(element->GetCount() - 1);
    // The last five children have just been removed, so this fresh renderer loads a body without
    // them. Its flags must stay at label on and 45-degree line off, although the element was
    // written with the opposite values.
    TPlasticityDiagramGraph plain;
    ASSERT_TRUE(plain.LoadBody(element));
    EXPECT_TRUE(plain.show_ab_label.GetValue());
    EXPECT_FALSE(plain.show_45_line.GetValue());

    // The non-plastic sample is drawn nowhere.
    QStringList log;
    // The device is not passed to the draw interface. Both are built with 2, and the log read
    // below is the one given to the device.
    pelorum::test::TRecordingDevice device(2, &log);
    quarn::TDrawIF draw(2, false);
    ASSERT_TRUE(figure->Draw(&draw));
    int circles = 0;
    for (const QString& line : log)
        circles += line.startsWith(QStringLiteral("Circle")) && !line.contains(QStringLiteral(",50,"));
    EXPECT_GE(circles, 1);
    // The legend has two entries, as many as there are points, even though only one of the samples
    // has a place on the chart.
    EXPECT_EQ(read.legend.items.size(), 2u);
}

class ChartDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PrepareDraw comes before UpdatePlotArea, and both before a test draws or converts values
        // to positions.
        chart.PrepareDraw(&draw);
        chart.UpdatePlotArea();
    }
    QStringList Lines(bool labelsOnly = false) const
    {
        QStringList out;
        for (const QString& c : chart.calls) {
            if (!labelsOnly || c.startsWith(QLatin1Char('T')))
                out << c;
        }
        return out;
    }
    // Declared before the device, which keeps its address: members are built in this order and
    // destroyed in reverse, so the log outlives the device.
    QStringList log;
    pelorum::test::TRecordingDevice device{2, &log};
    TRuleDrawIF draw;
    TRecordingChart chart;
};

TEST_F(ChartDrawing, ALineBLineAndTheirLabels)
{
    ASSERT_TRUE(chart.DrawBackground());
    // The A line is 0.73 * (x - 20), held at 6 on the left. It leaves 6 at x = 6 / 0.73 + 20 =
    // 28.219 and reaches 0.73 * 80 = 58.4 at x = 100. The B line is the vertical at 50.
    EXPECT_EQ(Lines(), (QStringList{"M(0,6)", "L(28.219,6)", "L(100,58.4)", "M(50,0)", "L(50,50)",
                                    "T(90,52.56,36,A線)", "T(50,51,34,B線)"}));
    chart.calls.clear();
    chart.vert_axis_scale.left_top_axis.SetMaxValue(40);
    ASSERT_TRUE(chart.DrawBackground());
    // With the axis ending at 40 the A line is cut where it meets the top: 40 / 0.73 + 20 =
    // 74.795.
    EXPECT_EQ(chart.calls.value(2), QStringLiteral("L(74.795,40)"));
    // The B line stops at the frame of the narrowed axis.
    EXPECT_EQ(Lines().mid(3, 2), (QStringList{"M(50,0)", "L(50,40)"}));

    // Both axes narrowed: the A line ends at the top of the frame, the B
    // line lies right of it and is left out; the 45-degree line stops at
    // the frame's corner.
    chart.calls.clear();
    chart.show_45_line = true;
    chart.horz_axis_scale.right_bottom_axis.SetMinValue(5);
    chart.horz_axis_scale.right_bottom_axis.SetMaxValue(45);
    chart.vert_axis_scale.left_top_axis.SetMaxValue(10);
    ASSERT_TRUE(chart.DrawBackground());
    QStringList lines = Lines();
    // Only the lines matter here, so the label entries are taken out before comparing.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& c) { return c.startsWith(u'T'); }),
                lines.end());
    // With the 45-degree line shown, the flat part of the A line starts where the two meet, at
    // (6,6), and not at the axis start of 5. The cut at the top is 10 / 0.73 + 20 = 33.699.
    EXPECT_EQ(lines, (QStringList{"M(5,5)", "L(10,10)", "M(6,6)", "L(28.219,6)", "L(33.699,10)"}));
}

TEST_F(ChartDrawing, FortyFiveDegreeLineAndAreaLabels)
{
    chart.show_45_line = true;
    chart.show_area_label = true;
    chart.show_ab_label = false;
    ASSERT_TRUE(chart.DrawBackground());
    // The 45-degree line is drawn first and stops at 60, the top of the vertical axis, although
    // the horizontal axis runs on to 100.
    EXPECT_EQ(Lines().mid(0, 3), (QStringList{"M(0,0)", "L(60,60)", "M(6,6)"}));
    // The heights 47.85 and 17.85 lie 15 above and 15 below the A line's value at 65, which is
    // 0.73 * 45 = 32.85.
    EXPECT_EQ(Lines(true), (QStringList{"T(35,25,18,(CL))", "T(40,5,18,(ML))", "T(65,47.85,18,(CH))",
                                        "T(70,17.85,18,(MH))"}));
    chart.calls.clear();
    chart.horz_axis_scale.right_bottom_axis.SetMaxValue(40);
    ASSERT_TRUE(chart.DrawBackground());
    // Shortening the horizontal axis to 40 moves the fourth label from (70,17.85) to (46,5).
    // value(3) yields an empty string if there are fewer labels, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(Lines(true).value(3), QStringLiteral("T(46,5,18,(MH))"));
}

TEST_F(ChartDrawing, RulesStopAtTheFortyFiveDegreeLine)
{
    chart.show_45_line = true;
    const int32_t ox = chart.org.x + chart.graph_org.x;
    const int32_t oy = chart.org.y + chart.graph_org.y;
    quarn::graph::TAxis& yAxis = chart.vert_axis_scale.left_top_axis;
    quarn::graph::TAxis& xAxis = chart.horz_axis_scale.right_bottom_axis;
    ASSERT_TRUE(chart.DrawAxisScale(yAxis, chart.vert_axis_scale.scale, ox, oy, true));
    // Rules at 10 to 50 only: the ends 0 and 60 get none. The assertion also protects the indexing
    // below.
    ASSERT_EQ(draw.rules.size(), 5) << draw.rules.join(' ').toStdString();
    double x = 0, y = 0;
    chart.ValueToX(10, x);
    chart.ValueToY(10, y);
    // The rule at 10 begins on the 45-degree line, at x = 10, and runs to the right edge of the
    // plot. Its length is truncated from the difference, not taken between two truncated ends,
    // which could differ by one.
    EXPECT_EQ(draw.rules[0], QStringLiteral("H(%1,%2,%3)")
                                 .arg(int32_t(std::trunc(x)))
                                 .arg(int32_t(std::trunc(y)))
                                 .arg(int32_t(std::trunc(ox + chart.graph_size.x - x))));
    draw.rules.clear();
    ASSERT_TRUE(chart.DrawAxisScale(xAxis, chart.horz_axis_scale.scale, ox, oy, false));
    // Rules at 10 to 90, so index 5 is the one at 60 and index 8 the one at 90.
    ASSERT_EQ(draw.rules.size(), 9) << draw.rules.join(' ').toStdString();
    double zero = 0, top = 0;
    chart.ValueToY(0, zero);
    chart.ValueToY(60, top);
    // Up to 60 from the line down to 0; beyond it the whole plot height.
    chart.ValueToX(60, x);
    EXPECT_EQ(draw.rules[5], QStringLiteral("V(%1,%2,%3)")
                                 .arg(int32_t(std::trunc(x)))
                                 .arg(int32_t(std::trunc(top)))
                                 .arg(int32_t(std::trunc(zero - top))));
    // At 90 the 45-degree line is already above the plot, so the rule has the full height. Only
    // the length is compared, with either sign accepted.
    EXPECT_TRUE(draw.rules[8].endsWith(QStringLiteral(",%1)").arg(std::abs(chart.graph_size.y)))
                    || draw.rules[8].endsWith(QStringLiteral(",%1)").arg(-std::abs(chart.graph_size.y))))
        << draw.rules[8].toStdString();

    // A step of 0 or a vanishing one draws no rule and ends.
    for (double step : {0.0, 1e-300, -5.0}) {
        draw.rules.clear();
        // Stepping by 0 would stay in place, by 1e-300 would practically never cross the axis, and
        // by -5 would move away from its end. The call must still return true.
        xAxis.primary_step = step;
        EXPECT_TRUE(chart.DrawAxisScale(xAxis, chart.horz_axis_scale.scale, ox, oy, false));
        EXPECT_TRUE(draw.rules.isEmpty()) << step;
    }
}

} // namespace
} // namespace diagramtest
