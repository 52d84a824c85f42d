// The N-value graph drawer: its set-up, the marks, arrows and labels, the six
// line forms, and a delivered log's standard penetration tests drawn through
// the recording interface.

#include "Recordingdrawif.h"
#include "common/Testsupport.h"

#include "boringlog/Boringlog.h"
#include "boringlog/Boringtestrecords.h"
#include "boringlog/draw/Drawsptgraph.h"
#include "exchange/Beddocument.h"
#include "values/Numformat.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::draw;
using boringdrawtest::TRecordingDrawIF;

namespace {

// A point of blows over length mm at a depth in centimetres.
TSPTGraphPoint point(int32_t blows, int32_t length, int32_t depthCm, const QString& label = {})
{
    TSPTGraphPoint p;
    p.Blows = blows;
    p.Length = length;
    // A length of zero would divide by zero, so the N value is then 0, whatever the blow count.
    p.NValue = length == 0 ? 0.0 : blows * 300.0 / length;
    // The conversion cuts the fraction off: 50 blows over 295 mm are 50.8 and give N 50, a value
    // at the limit and not beyond it.
    p.N = static_cast<int32_t>(p.NValue);
    // Raw depths count 1000 per centimetre, so 100 cm is d100000 in the recorded calls, and 1 m is
    // 100000.
    p.Depth = TDepth(depthCm * 1000);
    p.Label = label;
    return p;
}

// A graph of 20 drawing units per blow (AxisLength 1000 on 50, 1200 on 60),
// 1000 wide, depth scale 100 on an interface that maps depths the same way.
struct Graph {
    TRecordingDrawIF draw;
    TBasicDrawSPTGraph graph{true, 50};
    int32_t limit = 0;
    explicit Graph(int32_t maxN = 50, const TSPTGraphSetting& setting = {}, bool labels = false)
    {
        // The interface is passed as a pointer and drawn to later, so draw has to live as long as
        // graph does. The 250 is the font height that shows up in the recorded SetFontHeight call.
        graph.SetParameters(&draw, 100, false, 250, labels, maxN, setting);
        graph.OriginX = 0;
        graph.Direction = 1;
        // Both scales come out at 20 units per blow, 1000 / 50 and 1200 / 60, so N 50 lies at x
        // 1000 in every test of this fixture.
        graph.AxisLength = maxN == 60 ? 1200 : 1000;
        // SetScale returns the N value at which the graph ends, and the tests hand it on to
        // DrawPoints.
        limit = graph.SetScale(1000, 1);
    }
    // Draws the points and returns only the joining line, cut at the first circle or text. This
    // works when the first point gets a circle. An arrow consists of MoveTo and LineTo calls too,
    // so a first point drawn as an arrow would mix its strokes into the line.
    QStringList lines(TSPTGraphPoints& points)
    {
        graph.DrawPoints(points, limit);
        QStringList out;
        for (const QString& s : draw.Shapes()) {
            if (s.startsWith(u"Circle") || s.startsWith(u"TextOut"))
                break; // the marks follow the line
            out << s;
        }
        return out;
    }
};

// The first line call recorded in each of the line tests, ahead of the first point.
const QString kMove0 = QStringLiteral("MoveTo(0,0)");

} // namespace

TEST(SptGraph, SetUpAndNothingToDraw)
{
    TSPTGraphSetting setting;
    setting.color = 0x0000FF;
    Graph g(60, setting);
    EXPECT_EQ(g.limit, 60);
    // Half the font height of 250.
    EXPECT_EQ(g.graph.CharWidth, 125);
    EXPECT_DOUBLE_EQ(g.graph.Unit, 20.0);
    setting.color = 1; // the drawer keeps its own copy
    EXPECT_EQ(g.graph.Setting.color.GetValue(), 0x0000FF);

    // An empty list leaves the log empty: not even the clip, font or pen is set.
    TSPTGraphPoints none;
    g.graph.DrawPoints(none, g.limit);
    EXPECT_TRUE(g.draw.log.isEmpty());
    TBasicDrawSPTGraph unset(true, 50);
    TSPTGraphPoints one{point(10, 300, 100)};
    unset.DrawPoints(one, 50); // no interface: nothing, no crash

    Graph fifty(50);
    EXPECT_EQ(fifty.limit, 50);
    // A maximum of 55 is not a scale of its own and falls back to 50.
    Graph odd(55);
    EXPECT_EQ(odd.limit, 50);
}

TEST(SptGraph, ClipFontAndPenFromTheLastPointOrTheGivenBottom)
{
    TSPTGraphSetting setting;
    setting.color = 0x00FF00;
    Graph g(50, setting);
    // No bottom is given, so the last point sets it: raw depth 250000 at depth scale 100 gives
    // 2500. The colour 0x00FF00 appears as 65280.
    TSPTGraphPoints points{point(10, 300, 100), point(20, 300, 250)};
    g.graph.DrawPoints(points, g.limit);
    ASSERT_GE(g.draw.log.size(), 3);
    EXPECT_EQ(g.draw.log.mid(0, 3),
              (QStringList{u"SetClipRect(0,0,1000,2500)"_qs, u"SetFontHeight(250)"_qs, u"SetPenColor(65280)"_qs}));

    Graph left;
    // With RightSide 0 the graph extends to the left of its origin, so the clip runs from 2000 -
    // 1000 to 2000. The given BottomY of 1500 is used in place of the last point's depth.
    left.graph.RightSide = 0;
    left.graph.OriginX = 2000;
    left.graph.BottomY = 1500;
    left.graph.BottomDepth = TDepth(150000);
    // The second point, at 2 m, lies below the bottom of 1.5 m and ends the line. The third is
    // back above the bottom at 1.2 m, yet it is not joined either.
    TSPTGraphPoints deep{point(10, 300, 100), point(20, 300, 200), point(30, 300, 120)};
    left.graph.DrawPoints(deep, left.limit);
    EXPECT_EQ(left.draw.log.first(), u"SetClipRect(1000,0,2000,1500)");
    // The line stops at the first point below the bottom depth; every mark is
    // still handed on.
    EXPECT_EQ(left.draw.Count(u"LineTo"_qs), 0);
    EXPECT_EQ(left.draw.Count(u"Circle"_qs), 3);
}

TEST(SptGraph, MarksArrowsAndLabels)
{
    // Marks lists the last calls expected for a single point. The point lies at 20 x N, and a
    // label stands 100 units to either side of it. The number after the depth in TextOut is 17 for
    // a label on the right and 20 for one on the left. An inside arrow runs from 200 units before
    // the limit line up to it, an outside arrow from the line to 200 beyond. With limit and
    // outside, an empty label text comes before the arrow and the real one after it.
    struct Case {
        const char* what;
        int32_t maxN;
        ecSPT60Line sixty;
        ecSPTOver50 over50;
        ecSPTArrow arrow;
        TSPTGraphPoint p;
        QStringList marks;
    } cases[] = {
        {"plain point: circle and label right",
         50,
         ecSPT60Line::just50,
         ecSPTOver50::normal,
         ecSPTArrow::inside,
         point(12, 300, 100, u"12"_qs),
         {u"Circle(240,d100000,50,1)"_qs, u"TextOut(340,d100000,17,12)"_qs}},
        {"over the limit of 50: inside arrow at x(50)",
         50,
         ecSPT60Line::just50,
         ecSPTOver50::normal,
         ecSPTArrow::inside,
         point(51, 300, 100, u"51"_qs),
         {u"MoveTo(800,d100000)"_qs, u"LineTo(1000,d100000)"_qs, u"LineTo(950,d95000)"_qs,
          u"TextOut(800,d100000,20,51)"_qs}},
        {"60 scale, just50: a 50-blow test goes to the 50 line",
         60,
         ecSPT60Line::just50,
         ecSPTOver50::normal,
         ecSPTArrow::inside,
         point(50, 120, 100, u"125"_qs),
         {u"MoveTo(800,d100000)"_qs, u"LineTo(1000,d100000)"_qs, u"LineTo(950,d95000)"_qs,
          u"TextOut(800,d100000,20,125)"_qs}},
        {"60 scale, ssl60: the same test goes to the 60 line",
         60,
         ecSPT60Line::ssl60,
         ecSPTOver50::normal,
         ecSPTArrow::inside,
         point(50, 120, 100, u"125"_qs),
         {u"MoveTo(1000,d100000)"_qs, u"LineTo(1200,d100000)"_qs, u"LineTo(1150,d95000)"_qs,
          u"TextOut(1000,d100000,20,125)"_qs}},
        {"60 scale, 55 blows of 300 mm: a circle",
         60,
         ecSPT60Line::just50,
         ecSPTOver50::normal,
         ecSPTArrow::inside,
         point(55, 300, 100, u"55"_qs),
         {u"Circle(1100,d100000,50,1)"_qs, u"TextOut(1000,d100000,20,55)"_qs}},
        {"60 scale, ssl50: limited at 50",
         60,
         ecSPT60Line::ssl50,
         ecSPTOver50::normal,
         ecSPTArrow::none,
         point(55, 300, 100, u"55"_qs),
         {u"TextOut(1000,d100000,20,55)"_qs}},
        {"limit and outside: circle on the line, arrow from its centre",
         50,
         ecSPT60Line::just50,
         ecSPTOver50::limit,
         ecSPTArrow::outside,
         point(50, 100, 100, u"150"_qs),
         {u"Circle(1000,d100000,50,1)"_qs, u"TextOut(1100,d100000,17,)"_qs, u"MoveTo(1000,d100000)"_qs,
          u"LineTo(1200,d100000)"_qs, u"LineTo(1150,d95000)"_qs, u"TextOut(950,d100000,20,150)"_qs}},
    };
    for (const Case& c : cases) {
        TSPTGraphSetting s;
        s.sixty_line = c.sixty;
        s.over50 = c.over50;
        s.arrow = c.arrow;
        // Labels are switched on here, so each case also fixes the place of its text.
        Graph g(c.maxN, s, true);
        TSPTGraphPoints points{c.p};
        g.graph.DrawPoints(points, g.limit);
        // The marks come after the line.
        QStringList shapes = g.draw.Shapes();
        // Only as many calls as the case expects are kept from the end. The joining line before
        // them is left to the line tests.
        shapes = shapes.mid(shapes.size() - c.marks.size());
        EXPECT_EQ(shapes, c.marks) << c.what;
    }
}

TEST(SptGraph, LabelSideByFitAndHalf)
{
    // 1000 wide, 125 per character: "40" at offset 800 does not fit right
    // and lies in the outer half; "1234567" at offset 300 does not fit but
    // lies in the inner half; "7" at 600 fits, in the outer half.
    Graph g(50, {}, true);
    // The first needs 800 + 100 + 2 x 125 = 1150, more than 1000, and goes left to 700. The second
    // needs 300 + 100 + 875 = 1275 but stays right at 400. The third ends at 600 + 100 + 125 = 825
    // and goes right, also to 700, so only 17 against 20 tells it from the first.
    TSPTGraphPoints points{point(40, 300, 100, u"40"_qs), point(15, 300, 200, u"1234567"_qs),
                           point(30, 300, 300, u"7"_qs)};
    g.graph.DrawPoints(points, g.limit);
    EXPECT_EQ(g.draw.Calls(u"TextOut"_qs),
              (QStringList{u"TextOut(700,d100000,20,40)"_qs, u"TextOut(400,d200000,17,1234567)"_qs,
                           u"TextOut(700,d300000,17,7)"_qs}));

    Graph quiet;
    // With labels off no text is drawn at all. The point of 60 gets an arrow, which leaves one
    // circle for the point of 10.
    TSPTGraphPoints over{point(60, 300, 100, u"60"_qs), point(10, 300, 200, u"10"_qs)};
    quiet.graph.DrawPoints(over, quiet.limit);
    EXPECT_EQ(quiet.draw.Count(u"TextOut"_qs), 0);
    EXPECT_EQ(quiet.draw.Count(u"Circle"_qs), 1);
}

TEST(SptGraphLine, TheThreeFormsAroundAPointBeyondTheLimit)
{
    // Draws the same three points, with the middle one beyond the limit at N 80, and returns the
    // line for one form of over50 and one pitch. The normal form leaves and re-enters the graph
    // where the slopes cross 50: down at 1 m + 40/70 m, back at 2 m + 30/60 m = 2.5 m.
    const auto run = [](ecSPTOver50 form, int32_t pitch) {
        TSPTGraphSetting s;
        s.over50 = form;
        s.fix_pitch = pitch;
        Graph g(50, s);
        TSPTGraphPoints points{point(10, 300, 100), point(80, 300, 200), point(20, 300, 300)};
        return g.lines(points);
    };
    // Crossing 50 between (10, 1 m) and (80, 2 m): 2 m - 30/70 m, truncated.
    EXPECT_EQ(run(ecSPTOver50::normal, NoValueInt),
              (QStringList{kMove0, u"MoveTo(200,d100000)"_qs, u"LineTo(1000,d157142)"_qs, u"MoveTo(1000,d250000)"_qs,
                           u"LineTo(400,d300000)"_qs}));
    // fix_pitch 100 at depth scale 100: 100 drawing units = 0.1 m.
    EXPECT_EQ(run(ecSPTOver50::fixed, 100), (QStringList{kMove0, u"MoveTo(200,d100000)"_qs, u"LineTo(1000,d190000)"_qs,
                                                         u"MoveTo(1000,d210000)"_qs, u"LineTo(400,d300000)"_qs}));
    // Without a pitch the distance is zero, so both pieces meet at the point's own depth. The pen
    // is still lifted between them by a second MoveTo.
    EXPECT_EQ(run(ecSPTOver50::fixed, NoValueInt),
              (QStringList{kMove0, u"MoveTo(200,d100000)"_qs, u"LineTo(1000,d200000)"_qs, u"MoveTo(1000,d200000)"_qs,
                           u"LineTo(400,d300000)"_qs}));
    // The limit form moves the point onto the 50 line and joins straight through it, without
    // lifting the pen.
    EXPECT_EQ(run(ecSPTOver50::limit, NoValueInt),
              (QStringList{kMove0, u"MoveTo(200,d100000)"_qs, u"LineTo(1000,d200000)"_qs, u"LineTo(400,d300000)"_qs}));
}

TEST(SptGraphLine, GapsBottomAndAFirstPointBeyond)
{
    Graph g;
    // A point with neither blows nor length breaks the line, and the next point starts a new piece
    // with MoveTo. The last point has blows but no length; its N is 0 and it is joined at x 0.
    TSPTGraphPoints gap{point(10, 300, 100), point(0, 0, 150), point(20, 300, 200), point(7, 0, 250)};
    EXPECT_EQ(g.lines(gap),
              (QStringList{kMove0, u"MoveTo(200,d100000)"_qs, u"MoveTo(400,d200000)"_qs, u"LineTo(0,d250000)"_qs}));

    TSPTGraphSetting noArrow;
    // The first point lies beyond the limit, so with an arrow its strokes would come before any
    // circle and lines() would return them as part of the line.
    noArrow.arrow = ecSPTArrow::none;
    Graph first(50, noArrow);
    TSPTGraphPoints beyond{point(60, 300, 100), point(20, 300, 200)};
    // The line begins where it comes back under 50: from 60 at 1 m to 20 at 2 m this is 1 m +
    // 10/40 m = 1.25 m.
    EXPECT_EQ(first.lines(beyond), (QStringList{kMove0, u"MoveTo(1000,d125000)"_qs, u"LineTo(400,d200000)"_qs}));
}

TEST(SptGraphLine, Just50TakesAFiftyBlowTestToTheFiftyLine)
{
    Graph g(60);
    TSPTGraphPoints points{point(20, 300, 100), point(50, 150, 200), point(30, 300, 300)};
    // Crossings of 50: from (20, 1 m) to (100, 2 m) at 1.375 m, from (100,
    // 2 m) to (30, 3 m) at 2 m + 50/70 m.
    EXPECT_EQ(g.lines(points), (QStringList{kMove0, u"MoveTo(400,d100000)"_qs, u"LineTo(1000,d137500)"_qs,
                                            u"MoveTo(1000,d271428)"_qs, u"LineTo(600,d300000)"_qs}));
    // DrawPoints writes to the caller's list: a 50-blow test taken to the 50 line has its N
    // negated, here from 50 x 300 / 150 = 100. Code that uses the list afterwards must expect the
    // sign.
    EXPECT_EQ(points[1].N, -100);
    EXPECT_EQ(points[0].N, 20);
    // This is looked up in the whole log, because lines() stops at the circle of the first point
    // and so leaves the arrow out.
    EXPECT_TRUE(g.draw.log.contains(u"LineTo(1000,d200000)"_qs)) << "its mark is the arrow at the 50 line";

    // 50 blows over 295 mm: N 50 is joined like any point, then negated.
    Graph near(60);
    TSPTGraphPoints close{point(20, 300, 100), point(50, 295, 200)};
    EXPECT_EQ(near.lines(close), (QStringList{kMove0, u"MoveTo(400,d100000)"_qs, u"LineTo(1000,d200000)"_qs}));
    // The negation applies here too, although the truncated N of 50 is not above the line.
    EXPECT_EQ(close[1].N, -50);

    // The other two forms must negate the N as well, while each keeps its own way of drawing the
    // line. The pitch of 100 moves the fixed form by 10000 raw units to either side of 2 m and has
    // no effect on the limit form.
    for (ecSPTOver50 form : {ecSPTOver50::fixed, ecSPTOver50::limit}) {
        TSPTGraphSetting s;
        s.over50 = form;
        s.fix_pitch = 100;
        Graph other(60, s);
        TSPTGraphPoints again{point(20, 300, 100), point(50, 150, 200), point(30, 300, 300)};
        const QStringList drawn = other.lines(again);
        EXPECT_EQ(again[1].N, -100) << int(form);
        if (form == ecSPTOver50::limit)
            EXPECT_EQ(drawn, (QStringList{kMove0, u"MoveTo(400,d100000)"_qs, u"LineTo(1000,d200000)"_qs,
                                          u"LineTo(600,d300000)"_qs}));
        else
            EXPECT_EQ(drawn, (QStringList{kMove0, u"MoveTo(400,d100000)"_qs, u"LineTo(1000,d190000)"_qs,
                                          u"MoveTo(1000,d210000)"_qs, u"LineTo(600,d300000)"_qs}));
    }
}

TEST(SptGraph, SixtyScaleOver50VariantDrawsNothingButItsSetUp)
{
    TSPTGraphSetting s;
    // This variant stops after the set-up calls: a plain point of 20 blows with a label gets
    // neither line, circle nor text.
    s.sixty_line = ecSPT60Line::over50;
    Graph g(60, s, true);
    TSPTGraphPoints points{point(20, 300, 100, u"20"_qs)};
    g.graph.DrawPoints(points, g.limit);
    EXPECT_EQ(g.draw.log,
              (QStringList{u"SetClipRect(0,0,1000,1000)"_qs, u"SetFontHeight(250)"_qs, u"SetPenColor(0)"_qs}));
}

// The eight tests of a delivered log: texts, middle depths and the graph.
class DeliveredSpt : public ::testing::Test {
protected:
    // The label texts depend on the decimal separator, which is shared by the whole process, so it
    // is fixed here and restored in TearDown.
    void SetUp() override
    {
        saved = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    void TearDown() override { SetDecimalSeparator(saved); }
    QChar saved;
};

TEST_F(DeliveredSpt, TextsDepthsAndTheGraphOfBed0008)
{
    PELORUM_REQUIRE_REALDATA(dir);
    const QString path = dir + u"/GeoFUKUI_jiban-opendata/data/18000230651601475/DATA/BED0008.XML"_qs;
    if (!QFile::exists(path))
        GTEST_SKIP() << "missing " << path.toStdString();
    TBoringLog log;
    ASSERT_TRUE(LoadBedFile(path, log));
    ASSERT_EQ(log.Records.Spts.size(), 8u);

    // Serves only to make texts: it is never given an interface or parameters, so GetNText works
    // with the setting the drawer was created with.
    TBasicDrawSPTGraph texts(true, 50);
    QStringList labels, middles;
    TSPTGraphPoints points;
    for (const TSPT& r : log.Records.Spts) {
        TSPTGraphPoint p;
        p.Blows = r.Total.First.GetRawValue();
        p.Length = r.Total.Second.GetRawValue();
        // The same rule as in point(): a zero length gives 0, and N below is cut off. The label is
        // made separately from the record, so its rounding may differ from N.
        p.NValue = p.Length == 0 ? 0.0 : p.Blows * 300.0 / p.Length;
        p.N = static_cast<int32_t>(p.NValue);
        p.Depth = SPTMiddleDepth(r);
        p.Label = texts.GetNText(r);
        labels << p.Label;
        // Raw depths are 100000 to the metre.
        middles << FormatFloatDot(QStringLiteral("0.000"), p.Depth.GetRawValue() / 100000.0);
        points.push_back(p);
    }
    EXPECT_EQ(labels, (QStringList{u"5"_qs, u"18"_qs, u"21"_qs, u"15"_qs, u"40"_qs, u"150"_qs, u"167"_qs, u"214"_qs}));
    EXPECT_EQ(middles, (QStringList{u"0.300"_qs, u"1.300"_qs, u"2.300"_qs, u"3.700"_qs, u"4.300"_qs, u"5.150"_qs,
                                    u"6.045"_qs, u"7.035"_qs}));

    // A copy is drawn, because DrawPoints may change the N of its points; the original list stays
    // the reference for the expected values.
    TSPTGraphPoints fifty = points;
    Graph g(50, {}, true);
    g.graph.DrawPoints(fifty, g.limit);
    // The last test lies at 7.035 m, raw 703500, which at depth scale 100 gives the bottom 7035.
    EXPECT_EQ(g.draw.log.first(), u"SetClipRect(0,0,1000,7035)");
    const QStringList circles = g.draw.Calls(u"Circle"_qs);
    ASSERT_EQ(circles.size(), 5);
    // The first five tests have N values up to 40 and get circles at 20 x N.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(circles[i], QStringLiteral("Circle(%1,d%2,50,1)")
                                  .arg(points[size_t(i)].N * 20)
                                  .arg(points[size_t(i)].Depth.GetRawValue()));
    // The last three exceed 50 and get an inside arrow from x 800 to the limit line at 1000.
    for (size_t i = 5; i < 8; ++i) {
        const int32_t raw = points[i].Depth.GetRawValue();
        EXPECT_TRUE(g.draw.log.contains(QStringLiteral("LineTo(1000,d%1)").arg(raw))) << i;
        EXPECT_TRUE(g.draw.log.contains(QStringLiteral("MoveTo(800,d%1)").arg(raw))) << i;
    }
    const QStringList textOuts = g.draw.Calls(u"TextOut"_qs);
    ASSERT_EQ(textOuts.size(), 8);
    // The expected text is worked out from the rule for the label side instead of being listed:
    // beyond the limit at 800; left if it does not fit on the right and lies in the outer half;
    // otherwise right.
    for (size_t i = 0; i < 8; ++i) {
        const TSPTGraphPoint& p = points[i];
        const int32_t offset = p.N * 20;
        // Width of the label at 125 units per character, as the drawer's CharWidth gives it.
        const int32_t w = int32_t(p.Label.size()) * 125;
        QString expected;
        if (p.N > 50)
            expected = QStringLiteral("TextOut(800,d%1,20,%2)").arg(p.Depth.GetRawValue()).arg(p.Label);
        else if (1000 < offset + 100 + w && 1000 <= 2 * offset)
            expected =
                QStringLiteral("TextOut(%1,d%2,20,%3)").arg(offset - 100).arg(p.Depth.GetRawValue()).arg(p.Label);
        else
            expected =
                QStringLiteral("TextOut(%1,d%2,17,%3)").arg(offset + 100).arg(p.Depth.GetRawValue()).arg(p.Label);
        EXPECT_EQ(textOuts[int(i)], expected) << i;
    }
    EXPECT_EQ(textOuts[4], u"TextOut(700,d430000,20,40)") << "40 does not fit right and goes left";

    TSPTGraphPoints sixty = points;
    // On the 60 scale the default just50 applies, so the three 50-blow tests are taken to the 50
    // line and come back negated, while the other five keep their N.
    Graph g60(60, {}, true);
    g60.graph.DrawPoints(sixty, g60.limit);
    for (size_t i = 0; i < 8; ++i) {
        if (i < 5) {
            EXPECT_EQ(sixty[i].N, points[i].N) << i;
            continue;
        }
        EXPECT_EQ(points[i].Blows, 50) << i;
        EXPECT_EQ(sixty[i].N, -points[i].N) << i;
        EXPECT_TRUE(g60.draw.log.contains(QStringLiteral("LineTo(1000,d%1)").arg(points[i].Depth.GetRawValue())))
            << "marked at x(50): " << i;
    }
}
