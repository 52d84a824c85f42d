// The drawing of a soil-property map sheet on the recording back-end: the
// order of the sheet, rules and gauge, title texts, headings, arrows, grain
// bars, log columns, water-level marks, N values, property plots, and the
// bounds that keep damaged settings and records from running away.

#include "../draw/Recordingbackend.h"

#include "boringlog/Boringdrillingrecords.h"
#include "boringlog/Boringtestrecords.h"
#include "boringlog/Rocksoil.h"
#include "diagram/Soilpropertymapgraph.h"
#include "draw/Quarndrawif.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using graph_::TSoilPropertyMapGraph;
using graph_::soil_property_map_graph::ecColumnType;
using graph_::soil_property_map_graph::ecLiquidPlasticType;
using graph_::soil_property_map_graph::ecParticleSizeType;
using graph_::soil_property_map_graph::TColumn;

// Gives each test a graph that draws into a text log, one entry per drawing call. Tests either run
// the whole sheet through Draw or set the origins by hand and call one drawing method, then search
// the log.
class SoilPropertyMapDrawing : public ::testing::Test {
protected:
    SoilPropertyMapDrawing() : device(2, &log), draw(2, false)
    {
        graph.SetDrawIF(&draw);
        Prepare(10.3);
    }
    // Lays the sheet out again for a given deepest depth. Tests that change the scale call it
    // afterwards, so that the layout follows the new setting.
    void Prepare(double deepest)
    {
        graph.Prepare(quarn::TDepth(deepest), 29700);
        draw.BeginDraw();
        // Emptied last, so that entries written while preparing are not counted as output of the
        // method under test.
        log.clear();
    }
    // Matches by prefix, so "TextOut" would count TextOutFit entries too; include the opening
    // parenthesis to keep them apart.
    int Count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : log)
            n += line.startsWith(prefix);
        return n;
    }
    // Gives the first match, or -1 if there is none. Since -1 is less than any real position, a
    // "comes before" check needs a separate check that the text was found.
    int IndexOf(const QString& part) const
    {
        for (int i = 0; i < log.size(); ++i) {
            if (log[i].contains(part))
                return i;
        }
        return -1;
    }
    // The lines of the log as "x1,y1-x2,y2" (a MoveTo followed by LineTo).
    QStringList Segments() const
    {
        QStringList out;
        static const QRegularExpression move(QStringLiteral("^MoveTo\\((-?\\d+),(-?\\d+)\\)$"));
        static const QRegularExpression line(QStringLiteral("^LineTo\\((-?\\d+),(-?\\d+)\\)$"));
        QString from;
        // Entries that are neither a move nor a line, such as pen changes, are passed over and
        // leave the current point as it was.
        for (const QString& entry : log) {
            if (auto m = move.match(entry); m.hasMatch()) {
                from = m.captured(1) + "," + m.captured(2);
            } else if (auto l = line.match(entry); l.hasMatch()) {
                const QString to = l.captured(1) + "," + l.captured(2);
                // The hyphen between the ends is also the minus sign, so callers that split a
                // segment on it need coordinates that are not negative.
                out << from + "-" + to;
                // The end becomes the next start, so MoveTo(0,0), LineTo(5,0), LineTo(5,9) gives
                // "0,0-5,0" and "5,0-5,9".
                from = to;
            }
        }
        return out;
    }
    static TSoilPropertySampleData Sample(double top, double bottom)
    {
        TSoilPropertySampleData s;
        s.st_depth = quarn::TDepth(top);
        s.ed_depth = quarn::TDepth(bottom);
        return s;
    }

    // Members are built in this order and destroyed in reverse: the log outlives the device that
    // writes to it, and draw outlives the graph that holds a pointer to it.
    QStringList log;
    pelorum::test::TRecordingDevice device;
    quarn::TDrawIF draw;
    TSoilPropertyMapGraph graph;
};

TEST_F(SoilPropertyMapDrawing, SheetOrder)
{
    TSoilPropertyHeaderData title;
    title.boring_name = QStringLiteral("B.No.2");
    std::vector<quarn::TRockSoil> rocks(1);
    rocks[0].Depth = quarn::TDepth(2.0);
    rocks[0].Name = QStringLiteral("砂");
    std::vector<TSoilPropertySampleData> samples{Sample(1.0, 1.5)};
    samples[0].sand = 60.0;
    samples[0].sample_name = QStringLiteral("T-1");
    quarn::draw::TSPTGraphPoints points;
    graph.Draw(title, rocks, points, samples, {}, {}, {}, {});
    const int titleAt = IndexOf(QStringLiteral("土       性       図"));
    const int headingAt = IndexOf(QStringLiteral("深さ　ｍ"));
    // The argument before the text and the closing parenthesis pin the whole text to 砂, so a
    // longer text that merely contains this character does not match.
    const int nameAt = IndexOf(QStringLiteral(",18,砂)"));
    const int sampleAt = IndexOf(QStringLiteral(",T-1"));
    ASSERT_GE(titleAt, 0);
    // The + 1 turns the check into "at or before". A missing boring name gives -1 + 1 = 0, which
    // titleAt cannot be below, so the check still fails then.
    EXPECT_LT(titleAt, IndexOf(QStringLiteral("B.No.2")) + 1);
    EXPECT_LT(titleAt, headingAt);
    // The frame's left line starts at the heading row's top (y 2100); the
    // grain bar of the sample (top line at y 5200 from x 6200) comes before
    // it, the column bodies after it.
    const int frameAt = IndexOf(QStringLiteral("MoveTo(2000,2100)"));
    // The sample's top at 1.0 m lies 1000 units below the start of the body, so the body starts at
    // y 4200 here.
    const int grainAt = IndexOf(QStringLiteral("MoveTo(6200,5200)"));
    ASSERT_GT(frameAt, headingAt);
    ASSERT_GE(grainAt, 0);
    EXPECT_LT(grainAt, frameAt);
    // This also proves that the name was found, because frameAt is already known to lie after the
    // heading and the title.
    EXPECT_GT(nameAt, frameAt);
    EXPECT_GT(sampleAt, nameAt);
}

TEST_F(SoilPropertyMapDrawing, RulesByScale)
{
    // With the other gauges off, the segments left in the log belong to one column and can be
    // counted exactly.
    for (auto& column : graph.columns)
        column.show_gauge = false;
    TColumn& column = *graph.FindColumn(ecColumnType::liquid_plastic);
    column.show_gauge = true;
    struct Case {
        int32_t scale;
        int32_t interval; // drawing units
    };
    graph.auto_scale = false;
    // A unit is 0.01 mm. At 1:199 a metre is 100000/199 = 502.5 units and the rules lie half a
    // metre apart, 251. At 1:200 a whole metre is 500 units, and at 1:4000 it takes 20 m to make
    // 500.
    for (const Case c : {Case{199, 251}, Case{200, 500}, Case{4000, 500}}) {
        graph.scale = c.scale;
        // At 1:4000 a 30 m body would be 750 units high, too low for a second interval of 500; 500
        // m gives 12500 units.
        Prepare(c.scale == 4000 ? 500.0 : 30.0);
        graph.DrawColumnRules();
        // Horizontal rules start at the column's left edge.
        const int32_t left = 2000 + column.left.GetValue();
        QStringList ys;
        for (const QString& s : Segments()) {
            const QStringList ends = s.split('-');
            const QStringList a = ends[0].split(',');
            const QStringList b = ends.value(1).split(',');
            // Keeps segments that stay at one height and run from the column's left edge to its
            // right edge, which leaves out the inner division lines.
            if (a[0].toInt() == left && b.value(1) == a[1] && b[0].toInt() == left + column.width.GetValue())
                ys << a[1];
        }
        ASSERT_GE(ys.size(), 2) << c.scale;
        // The tolerance of 1 covers rounding to whole units, as with 251.26 at 1:199.
        EXPECT_NEAR(ys[1].toInt() - ys[0].toInt(), c.interval, 1) << c.scale;
        // Four inner division lines for 4 lines.
        EXPECT_EQ(Segments().size() - ys.size(), 4) << c.scale;
    }
}

TEST_F(SoilPropertyMapDrawing, DepthGaugeOnA25MetreBody)
{
    graph.auto_scale = false;
    graph.scale = 100;
    Prepare(24.3); // shown depth 25 m
    // 24.3 m is rounded up to 25 m, and 25 m at 1:100 is 250 mm, or 25000 units.
    ASSERT_EQ(graph.GetBodyHeight(), 25000);
    // The gauge is drawn without Draw here, so the test itself moves the origin below the header
    // and to the gauge's left edge.
    graph.SetRowOrigin(graph.GetHeaderHeight());
    const TColumn& gauge = *graph.FindColumn(ecColumnType::scale);
    graph.SetColumnOrigin(gauge.left.GetValue());
    graph.DrawDepthGauge(gauge);
    // Two tick lines per tick (both outer edges).
    EXPECT_EQ(Segments().size(), 100);
    EXPECT_GE(IndexOf(QStringLiteral(",24")), 0);
    EXPECT_LT(IndexOf(QStringLiteral(",20,25")), 0);
    for (const QString& line : log)
        EXPECT_FALSE(line.startsWith(QStringLiteral("TextOutFit")) && line.endsWith(QStringLiteral(",25")));
}

TEST_F(SoilPropertyMapDrawing, DamagedLineCountDrawsBoundedRules)
{
    TColumn& column = *graph.FindColumn(ecColumnType::liquid_plastic);
    column.line_count = 100000000;
    // The steps derive from the line count, so they are worked out again after it is changed
    // directly.
    column.UpdateSteps();
    graph.DrawColumnRules();
    // A line for each count would take at least 100 million entries, so staying below 20000 shows
    // that the number of lines is capped.
    EXPECT_LT(log.size(), 20000);
}

TEST_F(SoilPropertyMapDrawing, TitleTexts)
{
    TSoilPropertyHeaderData title;
    title.period_start = QStringLiteral("2015-04-01");
    title.period_end = QStringLiteral("2015-06-30");
    graph.gengo = false;
    // With gengo off the year stays as stored, and month and day lose their leading zeros: "04-01"
    // becomes 4月1日.
    EXPECT_EQ(graph.PeriodText(title), QStringLiteral("2015年4月1日～2015年6月30日"));
    title.local_height = quarn::TMeter(5.2);
    title.datum_text = QStringLiteral("K.P.");
    EXPECT_EQ(TSoilPropertyMapGraph::ElevationText(title), QStringLiteral("K.P. = 5.20m"));
    // Without a datum text the " = " goes as well, so no dangling sign is left before the height.
    title.datum_text.clear();
    EXPECT_EQ(TSoilPropertyMapGraph::ElevationText(title), QStringLiteral("5.20m"));
    // A default TMeter holds no value, which sends the text on to the mouth elevation.
    title.local_height = quarn::TMeter();
    title.mouth_elevation = quarn::TMeter(12.34);
    EXPECT_EQ(TSoilPropertyMapGraph::ElevationText(title), QStringLiteral("12.34m"));
    title.datum_text = QStringLiteral("T.P.");
    EXPECT_EQ(TSoilPropertyMapGraph::ElevationText(title), QStringLiteral("T.P. = 12.34m"));
    title.mouth_elevation = quarn::TMeter();
    // With neither height the text is empty even though the datum text is still set; a datum alone
    // says nothing.
    EXPECT_EQ(TSoilPropertyMapGraph::ElevationText(title), QString());
}

TEST_F(SoilPropertyMapDrawing, HeadingHelpers)
{
    // Texts measured 1000 wide, as in the layout example.
    const auto previous = quarn::draw::SetBackEndFactory(2, [this](int32_t option) {
        auto backEnd = std::make_unique<pelorum::test::TRecordingBackEnd>(&log, option);
        backEnd->textWidth = 1000;
        return backEnd;
    });
    quarn::TDrawIF wide(2, false);
    graph.SetDrawIF(&wide);
    int32_t textX = 0, symbolX = 0;
    graph.LayoutLegendEntry(QStringLiteral("caption"), 2500, textX, symbolX);
    // Centred alone, a text 1000 wide in 2500 would start at 750. It starts 125 further right,
    // which makes room for the symbol at 700.
    EXPECT_EQ(textX, 875);
    EXPECT_EQ(symbolX, 700);

    graph.SetRowOrigin(0);
    graph.SetColumnOrigin(0);
    graph.ResetValueTransform();
    graph.graph_org.x = 0;
    graph.graph_org.y = 0;
    // Set a second time because the origin was zeroed after the first call; from here on the
    // recorded coordinates count from 0,0.
    graph.SetRowOrigin(0);
    TColumn& nColumn = *graph.FindColumn(ecColumnType::particle_size);
    nColumn.param2.SetRange(0, 0, 50);
    // Five steps over 0 to 50 are 10 apart, and a width of 2500 puts them 500 apart, which gives
    // six labels.
    nColumn.param2.UpdateSteps(5);
    log.clear();
    graph.DrawHeadingScale(nColumn.param2, 6, 0, 2500, 2100, 1);
    QStringList labels;
    for (const QString& line : log) {
        if (line.startsWith(QStringLiteral("TextOut(")))
            labels << line;
    }
    // The last label keeps 50 from the right edge, as the first from the
    // left, so that it does not run into the next column's first label.
    EXPECT_EQ(labels,
              (QStringList{"TextOut(50,2050,33,0)", "TextOut(500,2050,34,10)", "TextOut(1000,2050,34,20)",
                           "TextOut(1500,2050,34,30)", "TextOut(2000,2050,34,40)", "TextOut(2450,2050,36,50)"}));

    TColumn& permeability = *graph.FindColumn(ecColumnType::permeability);
    // 1 cm/s is 0.01 m/s, so the same scale has exponents lower by two in metres: E-5 becomes E-7.
    for (const auto& [unit, expected] :
         {std::pair{ecPermeabilityUnit::centimeter, QStringList{"E-5", "E-4", "E-3", "E-2", "E-1"}},
          std::pair{ecPermeabilityUnit::meter, QStringList{"E-7", "E-6", "E-5", "E-4", "E-3"}}}) {
        graph.permeability_unit = unit;
        log.clear();
        graph.DrawPermeabilityHeading(permeability, 8, 2100);
        QStringList exponents;
        for (const QString& line : log) {
            if (line.startsWith(QStringLiteral("TextOut(")) && line.contains(QStringLiteral(",E")))
                exponents << line.section(',', 3).chopped(1);
        }
        EXPECT_EQ(exponents, expected);
    }
    EXPECT_EQ(TSoilPropertyMapGraph::ScaleValueText(quarn::TFixFloat(0, 400), 1000), QStringLiteral("0.4"));
    // 1250/1000 is exactly 1.25 in binary, so rounding to even would give 1.2; the expected 1.3
    // asks for halves to be rounded up.
    EXPECT_EQ(TSoilPropertyMapGraph::ScaleValueText(quarn::TFixFloat(0, 1250), 1000), QStringLiteral("1.3"));
    // wide is local to this test, so the graph must point back to draw before wide is destroyed.
    graph.SetDrawIF(&draw);
    // The replacement factory captures this fixture and must not outlive it. The checks above are
    // EXPECT for that reason too: a failing ASSERT would return before this line.
    quarn::draw::SetBackEndFactory(2, previous);
}

TEST_F(SoilPropertyMapDrawing, OutOfRangeArrows)
{
    graph.SetRowOrigin(graph.GetHeaderHeight());
    graph.SetColumnOrigin(0);
    graph.ResetValueTransform();
    graph_::soil_property_map_graph::TSymbolParam setting(QStringLiteral("s"));
    const quarn::TDepth depth(5.0);
    graph.AddOutOfRangeMark(120.0, depth, setting, true);
    graph.AddOutOfRangeMark(130.0, depth, setting, true);
    graph.AddOutOfRangeMark(-5.0, depth, setting, false);
    // Marks at one depth share an entry, which holds those beyond the upper end and those beyond
    // the lower end in separate lists; the last argument chooses the list.
    ASSERT_EQ(graph.GetOutOfRangeMarks().size(), 1u);
    EXPECT_EQ(graph.GetOutOfRangeMarks()[0].above.size(), 2u);
    graph.DrawOutOfRangeMarks(0, 1500);
    const int32_t x = 2000;
    // The y origin 500, the header, and 5.0 m at 1000 units a metre.
    const int32_t y = 500 + graph.GetHeaderHeight() + 5000;
    const QStringList segments = Segments();
    // Below: one half arrow at the left edge.
    EXPECT_TRUE(segments.contains(QStringLiteral("%1,%2-%3,%2").arg(x + 200).arg(y).arg(x)));
    // Above: two half arrows with their tips at the right edge, y -+ 50.
    EXPECT_TRUE(segments.contains(QStringLiteral("%1,%2-%3,%4").arg(x + 1430).arg(y - 120).arg(x + 1500).arg(y - 50)));
    // A mark alone has a shaft 200 long at the depth itself; two on one side get 100 each, 50
    // above and 50 below the depth, with the head strokes turned outwards.
    EXPECT_TRUE(segments.contains(QStringLiteral("%1,%2-%3,%2").arg(x + 1500).arg(y - 50).arg(x + 1400)));
    // Segments keep their direction, so the lower arrow has to be looked up from shaft to tip, the
    // other way round from the upper one.
    EXPECT_TRUE(segments.contains(QStringLiteral("%1,%2-%3,%2").arg(x + 1400).arg(y + 50).arg(x + 1500)));
    EXPECT_TRUE(segments.contains(QStringLiteral("%1,%2-%3,%4").arg(x + 1500).arg(y + 50).arg(x + 1430).arg(y + 120)));
}

TEST_F(SoilPropertyMapDrawing, GrainBars)
{
    TColumn column;
    // 2500 stands for 100 percent, so one percent is 25 units wide.
    column.width = 2500;
    column.left = 0;
    graph.SetRowOrigin(0);
    graph.graph_org.x = 0;
    graph.graph_org.y = 0;
    graph.SetRowOrigin(0);
    graph.particle_size_coloring = false;
    std::vector<TSoilPropertySampleData> samples{Sample(1.0, 1.5)};
    samples[0].clay = 10;
    samples[0].silt = 20;
    samples[0].sand = 50;
    samples[0].gravel = 20;
    graph.DrawGrainCompositionColumn(column, samples);
    const QStringList segments = Segments();
    // Each boundary is the running sum of the shares: clay 10 gives 250, with silt 30 gives 750,
    // with sand 80 gives 2000.
    for (int x : {250, 750, 2000})
        EXPECT_TRUE(segments.contains(QStringLiteral("%1,1000-%1,1500").arg(x))) << x;
    // Gravel brings the sum to 100 percent, and no boundary is drawn on the column's own right
    // edge.
    EXPECT_FALSE(segments.contains(QStringLiteral("2500,1000-2500,1500")));
    EXPECT_TRUE(segments.contains(QStringLiteral("0,1000-2500,1000")));

    log.clear();
    samples[0] = Sample(1.0, 1.5);
    samples[0].sand = 60;
    graph.DrawGrainCompositionColumn(column, samples);
    // Missing shares take no width: sand starts at the left edge and ends at 60 x 25 = 1500, and
    // the absent clay and silt leave no line at 0.
    EXPECT_TRUE(Segments().contains(QStringLiteral("1500,1000-1500,1500")));
    EXPECT_FALSE(Segments().contains(QStringLiteral("0,1000-0,1500")));

    // Fines without both shares (a sample only sieved, or a sheet that
    // gives the silt alone) stay one unsplit part before the sand.
    constexpr double none = quarn::NoValueDouble;
    for (const auto& [name, clay, silt] : {std::tuple{"neither", none, none}, std::tuple{"silt alone", none, 20.0},
                                           std::tuple{"clay alone", 10.0, none}}) {
        SCOPED_TRACE(name);
        log.clear();
        samples[0] = Sample(1.0, 1.5);
        samples[0].clay = clay;
        samples[0].silt = silt;
        samples[0].fine_fraction = 30;
        samples[0].sand = 50;
        samples[0].gravel = 20;
        graph.DrawGrainCompositionColumn(column, samples);
        const QStringList unsplit = Segments();
        // Fines of 30 end at 750 and sand of 50 at 2000, the same places as with a full split.
        for (int x : {750, 2000})
            EXPECT_TRUE(unsplit.contains(QStringLiteral("%1,1000-%1,1500").arg(x))) << x;
        // 250 and 500 are where a lone clay share of 10 or silt share of 20 would have ended.
        for (int x : {250, 500})
            EXPECT_FALSE(unsplit.contains(QStringLiteral("%1,1000-%1,1500").arg(x))) << x;
    }

    // A sample with one depth has no place; it must not draw pattern rows
    // down from far above the sheet.
    log.clear();
    TSoilPropertySampleData open;
    open.st_depth = quarn::TDepth(1.0);
    open.clay = 50;
    graph.DrawGrainCompositionColumn(column, {open});
    EXPECT_TRUE(log.isEmpty() || log.size() < 10);
}

TEST_F(SoilPropertyMapDrawing, LogColumnsAndMarks)
{
    graph.graph_org.x = 0;
    graph.graph_org.y = 0;
    graph.SetRowOrigin(0);
    graph.ResetValueTransform();
    TColumn column;
    column.width = 1000;
    std::vector<quarn::TRockSoil> rocks(3);
    // A layer's Depth is its lower end, and its upper end is the last known depth above it. The
    // name sits halfway: 0 to 2.5 m gives 1250. The layer without depth is passed over, so 砂 runs
    // from 2.5 to 6.0 m and its name is at 4250.
    rocks[0].Depth = quarn::TDepth(2.5);
    rocks[0].Name = QStringLiteral("粘土");
    rocks[1].Name = QStringLiteral("不明");
    rocks[2].Depth = quarn::TDepth(6.0);
    rocks[2].Name = QStringLiteral("砂");
    graph.DrawFieldSoilNames(column, rocks);
    EXPECT_GE(IndexOf(QStringLiteral("TextOutFit(500,1250,1000,18,粘土)")), 0);
    EXPECT_GE(IndexOf(QStringLiteral("TextOutFit(500,4250,1000,18,砂)")), 0);
    EXPECT_LT(IndexOf(QStringLiteral("不明")), 0);

    log.clear();
    // The fractions show that positions are cut off and not rounded: 1000.7 becomes 1000.
    graph_::soil_property_map_graph::DrawSmallWaterLevelMark(&draw, 1000.7, 500.2);
    const QStringList mark = Segments();
    // The tip of the triangle is the water level itself; the triangle rises 100 above it and
    // spreads 120 to each side.
    EXPECT_EQ(mark.mid(0, 3), (QStringList{"1000,500-880,400", "880,400-1120,400", "1120,400-1000,500"}));
    EXPECT_TRUE(mark.contains(QStringLiteral("910,500-1090,500")));
    EXPECT_TRUE(mark.contains(QStringLiteral("940,545-1060,545")));
    log.clear();
    graph_::soil_property_map_graph::DrawLargeWaterLevelMark(&draw, 1000, 500);
    EXPECT_TRUE(Segments().contains(QStringLiteral("880,500-1120,500")));
    EXPECT_TRUE(Segments().contains(QStringLiteral("920,560-1080,560")));

    TColumn hidden;
    hidden.left = 3000;
    hidden.width = 900;
    hidden.show = false;
    // A hidden column ends where it starts, so it takes up no width.
    EXPECT_EQ(hidden.GetRight(), 3000);
    hidden.show = true;
    EXPECT_EQ(hidden.GetRight(), 3900);

    // A water level without depth or with its flag off is skipped.
    std::vector<quarn::TBoreholeWaterLevel> levels(3);
    levels[0].WaterLevel = quarn::TDepth(9.0);
    levels[0].KindCode = quarn::TInt(11);
    levels[1].WaterLevel = quarn::TDepth(4.7);
    levels[1].KindCode = quarn::TInt(21);
    levels[2].Draw = false;
    levels[2].WaterLevel = quarn::TDepth(1.0);
    log.clear();
    graph.DrawWaterLevels(column, levels);
    EXPECT_GE(Count(QStringLiteral("SetPenColor(ff0000)")), 2);
    EXPECT_GE(Count(QStringLiteral("SetPenColor(808080)")), 2);
    // The mark's tip is at the column's centre, 500, and at 9.0 m; the first edge goes 120 left
    // and 100 up.
    EXPECT_TRUE(Segments().contains(QStringLiteral("500,9000-380,8900")));
    EXPECT_FALSE(Segments().contains(QStringLiteral("500,1000-380,900")));
}

TEST_F(SoilPropertyMapDrawing, NValueDrawerScale)
{
    TDrawSoilPropertyMapSPTGraph drawer;
    // The unit is the width of one blow: 1200 / 60 = 20 and 1200 / 50 = 24.
    for (const auto& [maxN, unit] : {std::pair{60, 20.0}, std::pair{50, 24.0}}) {
        drawer.SetParameters(&draw, 100, false, 8, false, maxN, graph.graph_setting);
        quarn::draw::TSPTGraphPoints none;
        // Two different values that are not zero, so that an origin left moved, reset to 0,0 or
        // swapped would show after the drawing.
        draw.SetOrigin(11, 22);
        drawer.Draw(none, 100, 200, 1200);
        EXPECT_DOUBLE_EQ(drawer.Unit, unit);
        int32_t ox = 0, oy = 0;
        draw.GetOrigin(ox, oy);
        EXPECT_EQ(ox, 11);
        EXPECT_EQ(oy, 22);
    }
    draw.SetOrigin(0, 0);
}

TEST_F(SoilPropertyMapDrawing, PropertyPlots)
{
    graph.graph_org.x = 0;
    graph.graph_org.y = 0;
    graph.SetRowOrigin(0);
    TColumn& consistency = *graph.FindColumn(ecColumnType::liquid_plastic);
    consistency.left = 0;
    std::vector<TSoilPropertySampleData> samples{Sample(2.0, 2.5)};
    // A limit of -1 stands for non-plastic, which is written as (NP) and not plotted as a number.
    samples[0].liquid_limit = -1.0;
    samples[0].plastic_limit = -1.0;
    samples[0].water_content = 40.0;
    graph.DrawLiquidPlasticColumn(consistency, samples);
    EXPECT_GE(IndexOf(QStringLiteral("(NP)")), 0);
    const int circles = Count(QStringLiteral("Circle")) + Count(QStringLiteral("MoveTo"));
    EXPECT_GE(circles, 1); // the water content

    // "range": an NP limit is no value, so no bar from the left edge.
    graph.liquid_plastic_type = ecLiquidPlasticType::range;
    // Hidden so that the water content adds no segments at the same depth.
    graph.water_content_ratio.show = false;
    // Now one limit is a number and the other still non-plastic. A bar that took -1 as a value
    // would start at x 0 and end at the sample's middle, 2.25 m or y 2250.
    samples[0].liquid_limit = 60.0;
    log.clear();
    graph.DrawLiquidPlasticColumn(consistency, samples);
    for (const QString& s : Segments()) {
        const QStringList ends = s.split('-');
        EXPECT_FALSE(ends[0].startsWith(QStringLiteral("0,")) && ends[1].endsWith(QStringLiteral(",2250")))
            << s.toStdString();
    }

    // D20 0.1 estimates a coefficient at exponent -4.76.
    TColumn& permeability = *graph.FindColumn(ecColumnType::permeability);
    graph.permeability_estimate.show = true;
    // The marks pile up from one column to the next, so those of the plots above are dropped
    // before counting.
    graph.ClearOutOfRangeMarks();
    samples[0].d20 = 0.1;
    log.clear();
    graph.DrawPermeabilityColumn(permeability, samples, {});
    EXPECT_TRUE(graph.GetOutOfRangeMarks().empty());
    // log10(0.00361) is -2.44, and 2.32 times log10(0.1) is -2.32, together -4.76, which lies on
    // the scale and files no arrow.
    const double expected = std::log10(0.00361 * std::pow(0.1, 2.32));
    EXPECT_NEAR(expected, -4.76, 0.01);
    samples[0].d20 = 0.01;
    graph.DrawPermeabilityColumn(permeability, samples, {});
    ASSERT_EQ(graph.GetOutOfRangeMarks().size(), 1u);
    // For D20 0.01 the exponent is -2.44 - 4.64 = -7.08, below the scale. The mark keeps the
    // exponent and not the coefficient.
    EXPECT_NEAR(graph.GetOutOfRangeMarks()[0].below[0].value, std::log10(8.27e-8), 0.01);
}

TEST_F(SoilPropertyMapDrawing, KindsDispatchByTheirPlace)
{
    // Only one shown column; a void ratio above its scale files an arrow
    // only where the kind is drawn: as the second quantity.
    for (auto& column : graph.columns)
        column.show = false;
    TColumn& column = *graph.FindColumn(ecColumnType::density);
    column.show = true;
    std::vector<TSoilPropertySampleData> samples{Sample(2.0, 2.5)};
    samples[0].void_ratio = 9.0;
    // Draws the whole sheet afresh and counts a pen width that the arrows use. Other parts may use
    // it too, so the two counts are compared with each other and not with a fixed number.
    auto arrows = [&] {
        log.clear();
        graph.Draw(TSoilPropertyHeaderData(), {}, {}, samples, {}, {}, {}, {});
        return Count(QStringLiteral("SetPenWidth(3)"));
    };
    const int asSecond = arrows();
    // Moves the void ratio to the first place and empties the second, so the same sample should
    // now file no arrow.
    column.param1.type = ecColumnType::void_ratio;
    column.param2.type = ecColumnType::unknown;
    const int asFirst = arrows();
    EXPECT_GT(asSecond, asFirst);

    // The N-value graph is drawn for either place (a point at 2.15-2.45 m
    // gives its line from the column's top).
    quarn::draw::TSPTGraphPoints points(1);
    points[0].Blows = 10;
    points[0].Length = 300;
    points[0].NValue = 10;
    points[0].N = 10;
    // The depth is the middle of the 300 mm drive, so 2.3 m stands for 2.15 to 2.45 m.
    points[0].Depth = quarn::TDepth(2.3);
    column.param1.type = ecColumnType::n_value;
    column.param2.type = ecColumnType::unknown;
    log.clear();
    graph.Draw(TSoilPropertyHeaderData(), {}, points, {}, {}, {}, {}, {});
    const int once = Count(QStringLiteral("Circle")); // heading legend and point
    column.param2.type = ecColumnType::n_value;
    log.clear();
    graph.Draw(TSoilPropertyHeaderData(), {}, points, {}, {}, {}, {}, {});
    // Without this check, a graph that draws no circles at all would pass the next one as 0 = 2 x
    // 0.
    EXPECT_GT(once, 0);
    // With the kind in both places, legend and point are each drawn twice.
    EXPECT_EQ(Count(QStringLiteral("Circle")), 2 * once);
}

} // namespace
