// The hatch pattern drawer through the recording interface: tiling and its
// rounding, its own clipping of lines and shapes, the line families, the
// built-in ground hatches and fills, and hatch-set values that would never
// finish; the admixture symbols and the weathering lines.

#include "Recordingdrawif.h"

#include "boringlog/draw/Drawhachif.h"
#include "draw/Quarndrawbase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace quarn::draw;
using boringdrawtest::TRecordingDrawIF;

namespace {

// Parameters not given are 0, so a bare move command means the corner of the cell.
THachPatternCommand command(int32_t kind, std::array<int32_t, 5> p = {})
{
    THachPatternCommand c(kind);
    c.parameters = p;
    return c;
}

// All distances are in unscaled hatch units. A move of 0 means that the pattern is not repeated in
// that direction.
THachPattern pattern(std::vector<THachPatternCommand> commands, int32_t offsetX = 0, int32_t offsetY = 0,
                     int32_t moveX = 0, int32_t moveY = 0, int32_t slide = 0)
{
    THachPattern p;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.moveX = moveX;
    p.moveY = moveY;
    p.slide = slide;
    p.commands = std::move(commands);
    return p;
}

THachPattern referTo(int32_t code)
{
    THachPattern p;
    p.refer = true;
    p.referCode = code;
    return p;
}

THachEntry entry(int32_t code, std::vector<THachPattern> patterns, int32_t codeType = 1)
{
    THachEntry e;
    e.codeType = codeType;
    e.code = code;
    e.patterns = std::move(patterns);
    return e;
}

struct Drawer {
    TRecordingDrawIF draw;
    THachCategories set;
    TDrawHachIF hatch;
    explicit Drawer(double scale = 1.0)
    {
        // The drawer keeps pointers to the recorder and the set, so entries may be added to the
        // set after construction, as the reference tests do.
        hatch.SetTarget(&draw, &set);
        hatch.SetScale(scale);
    }
    // Shapes leaves out the brush calls that DrawHatch also logs. The recorder is never cleared
    // here, so a second call would return the shapes of both; use a new Drawer for each drawing.
    QStringList drawn(const THachEntry& e, TDrawRect rect = {0, 0, 100, 100})
    {
        hatch.DrawHatch(e, rect, false, 0);
        return draw.Shapes();
    }
};

} // namespace

TEST(HachDrawer, StepsAndOffsetsAreTruncatedNotRounded)
{
    // 45 x 1.4 is just under 63 in floating point; -3 x 1.4 from 1000 is
    // 995.8. A short line per cell shows where each cell begins.
    Drawer d(1.4);
    // The step 45 x 1.4 must be cut to 62, giving cells at 995, 1057 and so on; rounding to 63
    // would move the second one to 1058.
    const THachEntry e = entry(531000000, {pattern({command(hckMove), command(hckLine, {10, 0})}, -3, 10, 45, 0)});
    const QStringList shapes = d.drawn(e, {1000, 0, 1300, 100});
    ASSERT_GE(shapes.size(), 4);
    // The first line runs from 995 to 1009 and is cut at the left edge, hence the start at 1000.
    // The next cell lies wholly inside and shows the full length of 14.
    EXPECT_EQ(shapes.mid(0, 4), (QStringList{u"MoveTo(1000,14)"_qs, u"LineTo(1009,14)"_qs, u"MoveTo(1057,14)"_qs,
                                             u"LineTo(1071,14)"_qs}));
    EXPECT_EQ(d.draw.Count(u"MoveTo"_qs), 5) << "cells at 995, 1057, 1119, 1181, 1243";
}

TEST(HachDrawer, ClippedLinesAndOpenPaths)
{
    struct Case {
        const char* what;
        // Lines are cut at the edge, whereas a circle, triangle or rectangle that crosses it is
        // dropped whole. The circle at x 10 with radius 10 touches 0 and stays; at x 9 it reaches
        // -1 and goes. The triangle at 80 reaches down to 100, the one at 90 to 110. The rectangle
        // at (50,50) with size (-20,-10) becomes (30,40) with size (20,10).
        std::vector<THachPatternCommand> commands;
        // Used by the third row: the shift of -10 makes the line run from (-1000,10) to (1,-5), so
        // it meets the left side near y -5, above the region.
        int32_t offsetY;
        // In the second row the line returns from (200,10) to (50,50) and crosses x 100 after two
        // thirds of its way, at y 36.67, cut to 36. The pen was lifted outside, so a new MoveTo is
        // needed there.
        QStringList expected;
    } cases[] = {
        {"two lines after a move form one path",
         {command(hckMove, {10, 10}), command(hckLine, {20, 10}), command(hckLine, {20, 20})},
         0,
         {u"MoveTo(10,10)"_qs, u"LineTo(20,10)"_qs, u"LineTo(20,20)"_qs}},
        {"leaving cuts at the edge, re-entering starts anew",
         {command(hckMove, {10, 10}), command(hckLine, {200, 10}), command(hckLine, {50, 50})},
         0,
         {u"MoveTo(10,10)"_qs, u"LineTo(100,10)"_qs, u"MoveTo(100,36)"_qs, u"LineTo(50,50)"_qs}},
        {"a cut at the side that ends above the top is not drawn (no division by zero)",
         {command(hckMove, {-1000, 20}), command(hckLine, {1, 5})},
         -10,
         {}},
        {"a line on the top edge is not drawn", {command(hckMove, {10, 0}), command(hckLine, {90, 0})}, 0, {}},
        {"a line on the left edge is not drawn", {command(hckMove, {0, 10}), command(hckLine, {0, 90})}, 0, {}},
        {"a line through the bottom is cut",
         {command(hckMove, {10, 90}), command(hckLine, {30, 110})},
         0,
         {u"MoveTo(10,90)"_qs, u"LineTo(20,100)"_qs}},
        {"circles: touching drawn, crossing by one left out",
         {command(hckCircle, {10, 50, 10, 1}), command(hckCircle, {9, 50, 10, 1})},
         0,
         {u"Circle(10,50,10,1)"_qs}},
        {"a triangle with negative height points down and is tested below its base",
         {command(hckTriangle, {10, 80, 20, -20, 0}), command(hckTriangle, {10, 90, 20, -20, 0})},
         0,
         {u"Triangle(10,80,20,-20,0)"_qs}},
        {"a rectangle of negative size is moved back",
         {command(hckRectangle, {50, 50, -20, -10, 1}), command(hckRectangle, {95, 50, 10, 10, 1})},
         0,
         {u"Rectangle(30,40,20,10,1)"_qs}},
        {"a line family among other commands does nothing",
         {command(hckVLine, {0}), command(hckCircle, {50, 50, 5, 0})},
         0,
         {u"Circle(50,50,5,0)"_qs}},
    };
    for (const Case& c : cases) {
        Drawer d;
        EXPECT_EQ(d.drawn(entry(531000000, {pattern(c.commands, 0, c.offsetY)})), c.expected) << c.what;
    }
}

TEST(HachDrawer, LineFamilies)
{
    struct Case {
        const char* what;
        // The offset places the first line of the family and the move gives the spacing. The
        // parameter of a vertical or horizontal line is an inset at both ends: 10 leaves 10 to 90
        // of a height of 100, and 50 leaves nothing.
        THachPattern p;
        // The slant row starts at x 20 and falls 50 to the right over the full height. The next
        // line, from 80, would end at 130 and is cut at (100,40). Then the lines left of the start
        // follow: the one from -40 ends at (10,100) and is drawn upwards to its cut at (0,80).
        QStringList expected;
    } cases[] = {
        {"vline at the left edge alone is removed", pattern({command(hckVLine, {0})}), {}},
        {"vlines every 40, inset 10",
         pattern({command(hckVLine, {10})}, 20, 0, 40),
         {u"MoveTo(20,10)"_qs, u"LineTo(20,90)"_qs, u"MoveTo(60,10)"_qs, u"LineTo(60,90)"_qs}},
        {"hlines every 30 from 25",
         pattern({command(hckHLine, {0})}, 0, 25, 0, 30),
         {u"MoveTo(0,25)"_qs, u"LineTo(100,25)"_qs, u"MoveTo(0,55)"_qs, u"LineTo(100,55)"_qs, u"MoveTo(0,85)"_qs,
          u"LineTo(100,85)"_qs}},
        {"vlines whose insets meet draw nothing", pattern({command(hckVLine, {50})}, 20, 0, 40), {}},
        {"slant 50 every 60: falling right, then the rest leftwards",
         pattern({command(hckSLine, {0, 0, 50})}, 20, 0, 60),
         {u"MoveTo(20,0)"_qs, u"LineTo(70,100)"_qs, u"MoveTo(80,0)"_qs, u"LineTo(100,40)"_qs, u"MoveTo(10,100)"_qs,
          u"LineTo(0,80)"_qs}},
        {"vertical slant lines",
         pattern({command(hckSLine, {0, 0, 0})}, 30, 0, 50),
         {u"MoveTo(30,0)"_qs, u"LineTo(30,100)"_qs, u"MoveTo(80,0)"_qs, u"LineTo(80,100)"_qs}},
    };
    for (const Case& c : cases) {
        Drawer d;
        EXPECT_EQ(d.drawn(entry(531000000, {c.p})), c.expected) << c.what;
    }
}

TEST(HachDrawer, SlantLinesKeepToTheNarrowedRegionAndRestoreIt)
{
    Drawer d;
    // The insets narrow the region to 20 to 80 in height for the first pattern. The second pattern
    // runs from 5 to 95, so it would come out shortened if the narrowed region were still in
    // force.
    const THachEntry e = entry(531000000, {pattern({command(hckSLine, {10, 20, 0})}, 50, 0, 0),
                                           pattern({command(hckMove, {5, 5}), command(hckLine, {5, 95})})});
    EXPECT_EQ(d.drawn(e),
              (QStringList{u"MoveTo(50,20)"_qs, u"LineTo(50,80)"_qs, u"MoveTo(5,5)"_qs, u"LineTo(5,95)"_qs}));
}

TEST(HachDrawer, SpecialHatchesAndFills)
{
    Drawer d(2.0);
    // The circle is a decoy: this code has a built-in hatch that replaces the entry's own
    // patterns. At scale 2 the paired lines are 2 x 50 = 100 apart, first falling left, then
    // falling right.
    THachEntry waste = entry(534000000, {pattern({command(hckCircle, {50, 50, 5, 1})})});
    EXPECT_EQ(d.drawn(waste, {0, 0, 600, 1000}),
              (QStringList{u"MoveTo(500,0)"_qs, u"LineTo(0,1000)"_qs, u"MoveTo(600,0)"_qs, u"LineTo(100,1000)"_qs,
                           u"MoveTo(0,0)"_qs, u"LineTo(500,1000)"_qs, u"MoveTo(100,0)"_qs, u"LineTo(600,1000)"_qs}));

    Drawer top;
    top.hatch.DrawTopsoil({0, 0, 300, 500});
    top.hatch.DrawEmbankment({300, 0, 600, 500});
    top.hatch.DrawLeftBorder({300, 0, 600, 500});
    EXPECT_EQ(top.draw.Shapes(),
              (QStringList{u"MoveTo(300,0)"_qs, u"LineTo(0,500)"_qs, u"MoveTo(550,0)"_qs, u"LineTo(300,500)"_qs,
                           u"MoveTo(600,0)"_qs, u"LineTo(350,500)"_qs, u"VertLine(300,0,500)"_qs}));

    struct Case {
        const char* what;
        bool hasColor;
        int32_t entryColor;
        bool fill;
        // A passed colour of 0 means the entry's own, which counts only with hasColor set. White
        // means no fill and is not replaced by the entry's colour. Black can therefore not be
        // asked for through this argument.
        int32_t color;
        QStringList expected;
    } fills[] = {
        {"colour 0 without an entry colour fills nothing", false, 0xFFFFFF, true, 0, {u"SetBrushColor(0)"_qs}},
        {"white fills nothing", true, 0x00FF00, true, 0xFFFFFF, {u"SetBrushColor(0)"_qs}},
        {"colour 0 takes the entry's colour",
         true,
         0x00FF00,
         true,
         0,
         {u"SetBrushColor(65280)"_qs, u"FillRect(0,0,100,100)"_qs, u"SetBrushColor(0)"_qs}},
        {"a given colour",
         false,
         0xFFFFFF,
         true,
         0x0000FF,
         {u"SetBrushColor(255)"_qs, u"FillRect(0,0,100,100)"_qs, u"SetBrushColor(0)"_qs}},
        {"no fill", true, 0x00FF00, false, 0, {u"SetBrushColor(0)"_qs}},
    };
    for (const Case& c : fills) {
        Drawer f;
        THachEntry e = entry(531000000, {});
        e.hasColor = c.hasColor;
        e.color = c.entryColor;
        f.hatch.DrawHatch(e, {0, 0, 100, 100}, c.fill, c.color);
        // The full log is compared here, because the brush calls matter: the brush has to go back
        // to 0 in all cases, or later shapes would inherit the fill colour.
        EXPECT_EQ(f.draw.log, c.expected) << c.what;
    }
}

TEST(HachDrawer, ReferencesFollowTheCategoryAndStopOnALoop)
{
    Drawer d;
    const THachPattern dot = pattern({command(hckCircle, {50, 50, 5, 1})});
    const THachPattern ring = pattern({command(hckCircle, {20, 20, 5, 0})});
    d.set.rock = {entry(100, {referTo(200), ring}), entry(200, {referTo(100), dot}), entry(300, {referTo(300)}),
                  entry(400, {referTo(999)})};
    // Same code 200 in the other category, with a ring instead of a dot. A lookup that ignored the
    // code type could pick it and draw the ring twice.
    d.set.form = {entry(200, {ring}, 2)};
    EXPECT_EQ(d.drawn(d.set.rock[0]), (QStringList{u"Circle(50,50,5,1)"_qs, u"Circle(20,20,5,0)"_qs}))
        << "100 draws 200, whose refer back to 100 draws nothing";
    Drawer self;
    // The loop check skips just the reference; the dot that follows it in the same entry is still
    // drawn.
    self.set.rock = {entry(300, {referTo(300), dot})};
    EXPECT_EQ(self.drawn(self.set.rock[0]), (QStringList{u"Circle(50,50,5,1)"_qs}));
    Drawer missing;
    // A reference to a code that is not in the set is passed over without a shape.
    missing.set.rock = {entry(400, {referTo(999)})};
    EXPECT_TRUE(missing.drawn(missing.set.rock[0]).isEmpty());

    // A chain of distinct codes, each referring twice to the next: bounded
    // by depth and by the number of entries one hatch may draw.
    Drawer fan;
    // Each level doubles the visits, so following all 40 codes would draw about 2 to the power of
    // 40 dots, although no code ever repeats on the way down. A check for loops alone would not
    // stop this.
    for (int32_t code = 1; code <= 40; ++code)
        fan.set.rock.push_back(entry(code, {referTo(code + 1), referTo(code + 1), dot}));
    fan.drawn(fan.set.rock[0]);
    EXPECT_LE(fan.draw.Count(u"Circle"_qs), 1024);
    EXPECT_GT(fan.draw.Count(u"Circle"_qs), 0);
}

TEST(HachDrawer, HostileStepsScalesAndOffsetsFinish)
{
    const THachPattern dot = pattern({command(hckCircle, {10, 10, 5, 1})});
    struct Case {
        const char* what;
        THachPattern p;
        // An upper limit, since the point is that the call returns. A negative step counts as no
        // repetition in that direction: a moveX of -10 with a moveY of 20 leaves one column of
        // five dots, at y 10, 30, 50, 70 and 90. One line of a family makes two shapes, MoveTo and
        // LineTo.
        int maxShapes;
    } cases[] = {
        {"negative moveX", pattern(dot.commands, 0, 0, -10, 20), 5},
        {"negative moveY", pattern(dot.commands, 0, 0, 20, -10), 5},
        {"both negative", pattern(dot.commands, 0, 0, -10, -10), 1},
        {"negative step of vlines", pattern({command(hckVLine, {0})}, 10, 0, -5), 2},
        {"negative step of hlines", pattern({command(hckHLine, {0})}, 0, 10, 0, -5), 2},
        {"negative step of slant lines", pattern({command(hckSLine, {0, 0, 50})}, 10, 0, -5), 2},
        {"far negative offsets", pattern(dot.commands, -2000000000, -2000000000, 1, 1), 100 * 100},
        {"far negative slant start", pattern({command(hckSLine, {0, 0, 30})}, -2000000000, 0, 1), 2 * 300},
        {"steep slant", pattern({command(hckSLine, {0, 0, 2000000000})}, 0, 0, 1), 2 * (1 << 17)},
        {"far negative vline start", pattern({command(hckVLine, {0})}, -2000000000, 0, 1), 2 * 100},
    };
    for (const Case& c : cases) {
        Drawer d;
        // With an offset of -2000000000 and a step of 1, walking to the region cell by cell would
        // take two billion steps, so the first visible cell has to be calculated.
        d.drawn(entry(531000000, {c.p}));
        EXPECT_LE(d.draw.Shapes().size(), c.maxShapes) << c.what;
    }

    // A scale that is not finite or not above 0 is not taken.
    TDrawHachIF h;
    h.SetScale(1.4);
    // NaN compares false with any number, so a plain test for values up to 0 would let it through;
    // infinity is above 0 and needs its own refusal too.
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        h.SetScale(bad);
    EXPECT_DOUBLE_EQ(h.GetScale(), 1.4);
}

TEST(HachDrawer, TiledRowsSlideAndStartLeftOfTheEdge)
{
    // Dots every 40 in rows 30 apart, each row slid by 25: row k starts at
    // the lattice point just left of the edge.
    Drawer d;
    // Row 0 has dots at 10, 50 and 90. Row 1 starts from 10 + 25 = 35. Row 2 is slid by 50 to 60,
    // and one step back gives 20, which must not be missed at the left.
    const THachEntry e = entry(531000000, {pattern({command(hckCircle, {0, 0, 0, 1})}, 10, 0, 40, 30, 25)});
    d.drawn(e, {0, 0, 100, 70});
    EXPECT_EQ(d.draw.Shapes(), (QStringList{u"Circle(10,0,0,1)"_qs, u"Circle(50,0,0,1)"_qs, u"Circle(90,0,0,1)"_qs,
                                            u"Circle(35,30,0,1)"_qs, u"Circle(75,30,0,1)"_qs, u"Circle(20,60,0,1)"_qs,
                                            u"Circle(60,60,0,1)"_qs}));
    // Far from the origin the rows keep the same lattice.
    Drawer far;
    // The region has the same size and differs only in its left edge, so the dots must keep their
    // distances from that edge.
    far.drawn(e, {100000, 0, 100100, 70});
    QStringList shifted;
    for (const QString& s : d.draw.Shapes()) {
        const int x = s.section(u'(', 1).section(u',', 0, 0).toInt();
        // Adds the shift to x and takes over everything after the first comma unchanged.
        shifted << QStringLiteral("Circle(%1,%2").arg(x + 100000).arg(s.section(u',', 1));
    }
    EXPECT_EQ(far.draw.Shapes(), shifted);
}

TEST(HachSymbols, SparseGravelAloneAtScaleOne)
{
    Drawer d;
    TAdmixtureFlags dense, sparse;
    sparse[1] = true;
    d.hatch.DrawAdmixtures(dense, sparse, {0, 0, 600, 1000});
    const QStringList circles = d.draw.Calls(u"Circle"_qs);
    // Guards the fixed indexes below, up to 14.
    ASSERT_GE(circles.size(), 16);
    // The first cell at 595 would cross the right edge; then every 40 to the
    // left, 32 lower, down to 35; the next band 480 + 150 lower.
    EXPECT_FALSE(circles.contains(u"Circle(595,45,15,1)"_qs));
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(circles[n - 1], QStringLiteral("Circle(%1,%2,15,1)").arg(595 - 40 * n).arg(45 + 32 * n)) << n;
    // After 14 circles the diagonal ends at x 35, as the next would be at -5. The new band begins
    // again from the right, at 77 + 480 + 150 = 707.
    EXPECT_EQ(circles[14], u"Circle(555,707,15,1)");
    for (const QString& c : circles) {
        const int x = c.section(u'(', 1).section(u',', 0, 0).toInt();
        // Circles that would cross a side are left out whole, so both ends of each one must lie
        // within the width.
        EXPECT_TRUE(x - 15 >= 0 && x + 15 <= 600) << c.toStdString();
    }

    Drawer none;
    TAdmixtureFlags nothing;
    none.hatch.DrawAdmixtures(nothing, nothing, {0, 0, 600, 1000});
    EXPECT_TRUE(none.draw.log.isEmpty());
    TAdmixtureFlags eight;
    eight[8] = true;
    // The log itself must stay empty, so a flag without commands may not even cause a brush call.
    none.hatch.DrawAdmixtures(nothing, eight, {0, 0, 600, 1000});
    EXPECT_TRUE(none.draw.log.isEmpty()) << "sparse 8 has no commands";
}

TEST(HachSymbols, SecondSymbolStartsAfterTwiceTheFirstsUnscaledOffset)
{
    Drawer d(2.0);
    TAdmixtureFlags dense, sparse;
    sparse[0] = true;
    sparse[1] = true;
    d.hatch.DrawAdmixtures(dense, sparse, {0, 0, 600, 1000});
    // Pebbles from top + 10 + 50; gravel from top + 10 + 100 + 40.
    ASSERT_FALSE(d.draw.log.isEmpty());
    // The inset of 5 doubles to 10 at scale 2, but the offset of 50 keeps its size.
    EXPECT_EQ(d.draw.Calls(u"MoveTo"_qs).first(), u"MoveTo(590,60)");
    // The first gravel cell, at (590,150), would reach x 620 and is dropped. The next is 2 x 40 to
    // the left and 2 x 32 lower, at (510,214), with the radius doubled to 30.
    EXPECT_EQ(d.draw.Calls(u"Circle"_qs).first(), u"Circle(510,214,30,1)");
}

TEST(HachSymbols, ClayLinesSingleAndInThrees)
{
    Drawer single;
    TAdmixtureFlags dense, sparse;
    // The next line starts 160 below the end of the previous one, not below its start: 525 + 160 =
    // 685.
    sparse[4] = true;
    single.hatch.DrawAdmixtures(dense, sparse, {0, 0, 600, 2000});
    // From (595, 45) to the left edge, falling 480; gap 100 + 60.
    EXPECT_EQ(single.draw.Shapes().mid(0, 4),
              (QStringList{u"MoveTo(595,45)"_qs, u"LineTo(0,525)"_qs, u"MoveTo(595,685)"_qs, u"LineTo(0,1165)"_qs}));
    Drawer threes;
    TAdmixtureFlags dense4, none;
    dense4[4] = true;
    threes.hatch.DrawAdmixtures(dense4, none, {0, 0, 600, 2000});
    EXPECT_EQ(threes.draw.Shapes().mid(0, 6),
              (QStringList{u"MoveTo(595,83)"_qs, u"LineTo(0,563)"_qs, u"MoveTo(595,125)"_qs, u"LineTo(0,605)"_qs,
                           u"MoveTo(595,167)"_qs, u"LineTo(0,647)"_qs}));
}

TEST(HachSymbols, TinyScalesAndNarrowRegionsFinish)
{
    // At 1e-9 a scaled step is cut to 0, so a loop that moved on by such steps alone would stand
    // still. Widths 0 and 1 add regions with no room for a symbol.
    for (double scale : {1e-9, 1e-3}) {
        for (int width : {0, 1, 600}) {
            Drawer d(scale);
            TAdmixtureFlags all;
            for (int i = 0; i < TAdmixtureFlags::Count; ++i)
                all[i] = true;
            d.hatch.DrawAdmixtures(all, all, {0, 0, width, 1000});
            d.hatch.DrawWeathering(4, {0, 0, width, 1000});
            // The limit is generous; what matters is that the work stays bounded with all the
            // flags on at once.
            EXPECT_LT(d.draw.log.size(), 200000) << scale << " " << width;
        }
    }
}

TEST(HachWeathering, GradesAndLayouts)
{
    // Returns the x of each MoveTo, which is the start of each line. The regions used are wide
    // enough that no line is cut at a side and restarted, so the count of values is the count of
    // lines.
    const auto starts = [](int grade, int spread, int width) {
        Drawer d;
        d.hatch.spreadWeathering = spread;
        d.hatch.DrawWeathering(grade, {0, 0, width, 1000});
        QStringList xs;
        for (const QString& m : d.draw.Calls(u"MoveTo"_qs))
            xs << m.section(u'(', 1).section(u',', 0, 0);
        return xs.join(u' ');
    };
    EXPECT_EQ(starts(0, 0, 600), u"");
    EXPECT_EQ(starts(2, 0, 600), u"300");
    EXPECT_EQ(starts(4, 0, 600), u"200 300 400");
    EXPECT_EQ(starts(3, 0, 600), u"250 350");
    // Spread out, the grade does not order the number of lines: grade 1 takes the two outer
    // places, grade 2 the middle one and grade 4 all three.
    EXPECT_EQ(starts(1, 1, 600), u"80 560");
    EXPECT_EQ(starts(2, 1, 600), u"320");
    EXPECT_EQ(starts(4, 1, 600), u"80 320 560");
    {
        // The outer lines lie wholly outside a narrow region: only the middle
        // one, cut at the left edge, is drawn.
        Drawer narrow;
        // At width 80 the lines start at -60, 40 and 140. As a line swings 50 to the left, the
        // last one spans 90 to 140 and never reaches the region.
        narrow.hatch.DrawWeathering(4, {0, 0, 80, 1000});
        ASSERT_FALSE(narrow.draw.log.isEmpty());
        EXPECT_EQ(narrow.draw.log.first(), u"MoveTo(40,0)");
        for (const QString& s : narrow.draw.log) {
            const int x = s.section(u'(', 1).section(u',', 0, 0).toInt();
            EXPECT_TRUE(x >= 0 && x <= 40) << s.toStdString();
        }
    }

    Drawer d;
    d.hatch.DrawWeathering(2, {0, 0, 600, 1000});
    // The line goes 50 left over 250 and back over 100, so it repeats every 350. The last return,
    // from (250,950) towards (300,1050), is cut halfway at the bottom, which gives 275.
    EXPECT_EQ(d.draw.Shapes(),
              (QStringList{u"MoveTo(300,0)"_qs, u"LineTo(250,250)"_qs, u"LineTo(300,350)"_qs, u"LineTo(250,600)"_qs,
                           u"LineTo(300,700)"_qs, u"LineTo(250,950)"_qs, u"LineTo(275,1000)"_qs}));
}
