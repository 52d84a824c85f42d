// Drawing of the base graph: symbols, frame, legend and axes against the
// recording back-end (exact calls), and a whole graph through the metafile
// back-end, read back by this test's own EMF record parser and replayed onto
// a picture.

#include "draw/Recordingbackend.h"

#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"
#include "graph/Basicgraph.h"
#include "graph/Quarnfontservice.h"

#include <QImage>
#include <QRect>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace quarn;
using namespace quarn::graph;
using pelorum::test::TRecordingDevice;

namespace {

// Ignores the font and gives 10 units a character over a height of 20, so expected legend widths
// do not depend on the fonts installed.
class TFixedMeasurer : public TTextMeasurer {
public:
    QSize Extent(const QString& text) override { return QSize(int(text.size()) * 10, 20); }
};

// The text measurer maker is global state: the constructor swaps it and the destructor puts the
// former one back, so other tests are not affected.
class GraphDraw : public ::testing::Test {
protected:
    GraphDraw()
    {
        previous_ = SetTextMeasurerMaker([](const TFontSet&) { return std::make_unique<TFixedMeasurer>(); });
    }
    ~GraphDraw() override { SetTextMeasurerMaker(previous_); }

    // Matches by prefix, so "TextOut" would also collect TextOutFit lines; callers add the opening
    // parenthesis to tell them apart.
    QStringList calls(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }

    // Back-ends write here through a pointer. As a fixture member it outlives the devices declared
    // inside a test body.
    QStringList log;
    TTextMeasurerMaker previous_;
};

// One EMF record: its type and its parameters after the 8-byte head.
struct EmfRecord {
    uint32_t type = 0;
    QByteArray body;
};

// EMF records as the file holds them (type, size, parameters); stops at a
// size that is not a positive multiple of 4 or runs past the end.
std::vector<EmfRecord> parseEmf(const QByteArray& bytes)
{
    std::vector<EmfRecord> out;
    qsizetype at = 0;
    // A record needs its full 8-byte head before type and size can be read.
    while (at + 8 <= bytes.size()) {
        const uint32_t type = qFromLittleEndian<uint32_t>(bytes.constData() + at);
        const uint32_t size = qFromLittleEndian<uint32_t>(bytes.constData() + at + 4);
        // A size of 0 would keep the loop at the same place, and any size below 8 would wrap
        // around in the unsigned size - 8. A record of size 12 yields a body of 4 bytes.
        if (size < 8 || size % 4 != 0 || at + qsizetype(size) > bytes.size())
            break;
        out.push_back({type, bytes.mid(at + 8, size - 8)});
        at += size;
    }
    return out;
}

// Record type numbers of the EMF format, limited to those the whole-graph test looks for.
enum : uint32_t { EmrHeader = 1, EmrEof = 14, EmrMoveTo = 27, EmrEllipse = 42, EmrLineTo = 54, EmrTextOut = 84 };

} // namespace

TEST_F(GraphDraw, SymbolShapes)
{
    // The recorder is declared before the interface and with the same number 2, so it is in place
    // when the interface is built and is destroyed after it.
    TRecordingDevice device(2, &log);
    TDrawIF draw(2, false);
    TBasicGraph g(QStringLiteral("graph"));
    g.SetDrawIF(&draw);
    EXPECT_TRUE(g.DrawSymbolShape(1000, 1000, 150, 2, false));
    EXPECT_TRUE(g.DrawSymbolShape(1000, 1000, 150, 1, true));
    // The square is centred on the point: 1000 - 150 / 2 = 925.
    EXPECT_EQ(calls(u"Rectangle"_qs), QStringList{u"Rectangle(925,925,150,150,0)"_qs});
    // The radius 84 is not half of 150: a circle with the area of the 150 square has a radius of
    // about 84.6.
    EXPECT_EQ(calls(u"Circle"_qs), QStringList{u"Circle(1000,1000,84,1)"_qs});
    log.clear();
    // Shape numbers 9 and 0 draw nothing and report false.
    EXPECT_FALSE(g.DrawSymbolShape(1000, 1000, 150, 9, true));
    EXPECT_FALSE(g.DrawSymbolShape(1000, 1000, 150, 0, true));
    // Ending the drawing before the check makes sure that a path still being collected would show
    // up in the log.
    draw.EndDraw();
    EXPECT_TRUE(calls(u"MoveTo"_qs).isEmpty() && calls(u"Rectangle"_qs).isEmpty() && calls(u"Circle"_qs).isEmpty());

    log.clear();
    EXPECT_TRUE(g.DrawSymbolShape(1000, 1000, 100, 3, true));
    draw.EndDraw();
    // The path starts 64 above the centre.
    EXPECT_EQ(calls(u"MoveTo"_qs), QStringList{u"MoveTo(1000,936)"_qs});
    EXPECT_EQ(calls(u"EndPath"_qs), QStringList{u"EndPath(1,1,1)"_qs});
}

TEST_F(GraphDraw, BackgroundBorderAndTitle)
{
    TRecordingDevice device(2, &log);
    TDrawIF draw(2, false);
    TBasicGraph g(QStringLiteral("graph"));
    EXPECT_FALSE(g.DrawBackground()) << "no interface";
    g.org.x = 500;
    g.org.y = 500;
    g.show_background = true;
    g.title.show = true;
    g.title.text = QStringLiteral("タイトル");
    g.title.pos = gipLeftTop;
    g.SetDrawIF(&draw);
    // Clears what attaching the interface may have logged, so that value(0) is the first call of
    // DrawBackground.
    log.clear();
    EXPECT_TRUE(g.DrawBackground());
    EXPECT_EQ(calls(u"FillRect"_qs).value(0), u"FillRect(0,0,10000,7500)") << "the fill ignores org";
    // Unlike the fill, the border is shifted by org.
    EXPECT_TRUE(calls(u"Rectangle"_qs).contains(u"Rectangle(500,500,10000,7500,0)"_qs));
    // The title is centred on the sheet, 500 + 10000 / 2 = 5500, and stands 100 below its top edge
    // at 500.
    EXPECT_EQ(calls(u"TextOutFit"_qs), QStringList{u"TextOutFit(5500,600,10000,10,タイトル)"_qs});
    EXPECT_EQ(g.SymbolPenColor(), 0xD7B395);
    EXPECT_EQ(g.SymbolBrushColor(), 0xF1E5DB);

    g.title.pos = gipRightBottom;
    log.clear();
    g.DrawTitle();
    // At the bottom the anchor is the top of the text, so the font height is taken off along with
    // the gap of 100. The height is read from the title, which keeps the check independent of the
    // default font.
    EXPECT_EQ(calls(u"TextOutFit"_qs).value(0),
              QStringLiteral("TextOutFit(5500,%1,10000,10,タイトル)").arg(500 + 7500 - g.title.font.Height - 100));
}

TEST_F(GraphDraw, AxisTicksAndLabels)
{
    TRecordingDevice device(2, &log);
    TDrawIF draw(2, false);
    TBasicGraph g(QStringLiteral("graph"));
    g.SetDrawIF(&draw);
    TAxis& left = g.vert_axis_scale.left_top_axis;
    log.clear();
    // The axis stands at x 800 and its minimum at y 6900. The plot is 6400 high for values 0 to
    // 10, so the label "10" is expected at y 500.
    EXPECT_TRUE(g.DrawAxis(left, 1, 800, 6900, false));
    draw.EndDraw();
    // Outer ticks run from 120 left of the axis to the axis; labels stand
    // right-aligned 220 left of it.
    EXPECT_TRUE(log.contains(u"MoveTo(680,6900)"_qs)) << log.join(u' ').toStdString();
    // Position code 20 is 4 for right plus 16 for middle; x is 800 - 220.
    EXPECT_TRUE(log.contains(u"TextOut(580,6900,20,0)"_qs));
    EXPECT_TRUE(log.contains(u"TextOut(580,500,20,10)"_qs));

    left.type = atBoth;
    log.clear();
    g.DrawAxis(left, 1, 800, 6900, false);
    draw.EndDraw();
    // The tick now also reaches 120 to the right, 800 + 120 = 920.
    EXPECT_TRUE(log.contains(u"LineTo(920,6900)"_qs)) << "both sides of the axis";

    // A hidden axis still gets its line; a step that gives no ticks too.
    TAxis& right = g.vert_axis_scale.right_bottom_axis;
    log.clear();
    // The position passed is still the left edge of the plot; side 2 adds the plot width, 800 +
    // 8700 = 9500.
    EXPECT_TRUE(g.DrawAxis(right, 2, 800, 6900, false));
    draw.EndDraw();
    EXPECT_TRUE(calls(u"TextOut("_qs).isEmpty());
    EXPECT_TRUE(log.contains(u"MoveTo(9500,6900)"_qs));
    // Over a range of 10 this step would mean ten thousand million ticks. DrawAxis reports false
    // instead, yet the axis line is there.
    right.primary_step = 1e-9;
    log.clear();
    EXPECT_FALSE(g.DrawAxis(right, 2, 800, 6900, false));
    draw.EndDraw();
    EXPECT_TRUE(log.contains(u"MoveTo(9500,6900)"_qs));
    log.clear();
    // The tiny step is still set on the right axis when all axes are drawn, and the result for the
    // whole set is false.
    EXPECT_FALSE(g.DrawAxes());
}

namespace {

// Measures a text as 90 units a character and 300 high, so that labels of
// five digits are wider than a narrow axis's tick spacing.
class TMeasuringBackEnd : public pelorum::test::TRecordingBackEnd {
public:
    using TRecordingBackEnd::TRecordingBackEnd;
    // drawnTexts uses the same two constants, so the rectangles it rebuilds agree with what the
    // axis code measured.
    static constexpr int32_t CharWidth = 90;
    static constexpr int32_t Height = 300;
    int32_t TextWidth(const QString& t) override { return CharWidth * int32_t(t.size()); }
    void TextExtent(const QString& t, int32_t& w, int32_t& h) override
    {
        w = TextWidth(t);
        h = Height;
    }
};

struct TDrawnText {
    QRect rect;
    QString text;
};

// The rectangles the logged TextOut calls cover, from their anchor and
// position code (1 left, 2 centre, 4 right; 8 top, 16 middle, 32 bottom).
std::vector<TDrawnText> drawnTexts(const QStringList& log)
{
    std::vector<TDrawnText> out;
    for (const QString& line : log) {
        if (!line.startsWith(u"TextOut("_qs))
            continue;
        // Cuts off the 8 characters of "TextOut(" and the closing parenthesis, leaving x, y, code
        // and text.
        const QStringList f = line.mid(8).chopped(1).split(u',');
        const int x = f[0].toInt(), y = f[1].toInt(), code = f[2].toInt();
        // The text may hold commas itself, so the fields from the fourth on are joined again.
        const QString text = f.mid(3).join(u',');
        const int w = TMeasuringBackEnd::CharWidth * int(text.size()), h = TMeasuringBackEnd::Height;
        // The low three bits give the horizontal anchor, the next three the vertical one. For
        // TextOut(580,6900,20,10) the text is 180 wide and right-aligned, so left is 400 and top
        // is 6900 - 150 = 6750.
        const int left = (code & 7) == 2 ? x - w / 2 : (code & 7) == 4 ? x - w : x;
        const int top = (code & 0x38) == 16 ? y - h / 2 : (code & 0x38) == 32 ? y - h : y;
        out.push_back({QRect(left, top, w, h), text});
    }
    return out;
}

} // namespace

// Labels of kN/m² values on a narrow axis would run together: only every
// k-th is written, the least k that keeps them apart; the ticks all stay.
TEST_F(GraphDraw, AxisLabelsNeverOverlap)
{
    // Interfaces created with number 2 now get the measuring back-end. The lambda reaches the log
    // through this, so it is valid only as long as the fixture; the former factory is kept to be
    // put back at the end.
    const auto previous = quarn::draw::SetBackEndFactory(
        2, [this](int32_t option) { return std::make_unique<TMeasuringBackEnd>(&log, option); });
    struct Case {
        const char* name;
        bool horizontal;
        bool inverted;
        int32_t length; // of the plot along the axis
        double maximum;
        double step;
        QStringList labels;
    };
    const QStringList every{u"0"_qs,     u"5000"_qs,  u"10000"_qs, u"15000"_qs, u"20000"_qs, u"25000"_qs,
                            u"30000"_qs, u"35000"_qs, u"40000"_qs, u"45000"_qs, u"50000"_qs};
    // With ticks 200 apart, every second label leaves 400 for a width of 450, so every third is
    // needed. On the short vertical axis every second label leaves exactly 300 for a height of
    // 300; touching does not count as apart, so again every third is written.
    const QStringList third{u"0"_qs, u"15000"_qs, u"30000"_qs, u"45000"_qs};
    const Case cases[] = {
        // 200 apart; five digits are 450 wide.
        {"narrow_horizontal_kn", true, false, 2000, 50000, 5000, third},
        {"narrow_inverted_horizontal_kn", true, true, 2000, 50000, 5000, third},
        {"wide_horizontal_keeps_all", true, false, 20000, 50000, 5000, every},
        // 150 apart; the labels are 300 high.
        {"short_vertical_kn", false, false, 1500, 50000, 5000, third},
        {"tall_vertical_keeps_all", false, false, 6400, 50000, 5000, every},
        // One label only fits.
        {"hopeless_horizontal", true, false, 100, 50000, 5000, QStringList{u"0"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new interface for each case, built while the replaced factory is in force.
        TDrawIF draw(2, false);
        TBasicGraph g(QStringLiteral("graph"));
        g.SetDrawIF(&draw);
        TAxis& axis = c.horizontal ? g.horz_axis_scale.right_bottom_axis : g.vert_axis_scale.left_top_axis;
        axis.SetMinValue(0);
        axis.SetMaxValue(c.maximum);
        axis.primary_step = c.step;
        axis.auxiliary_step = 0.0;
        axis.invert_axis = c.inverted;
        if (c.horizontal)
            g.graph_size.x = c.length;
        else
            g.graph_size.y = c.length;
        log.clear();
        ASSERT_TRUE(g.DrawAxis(axis, c.horizontal ? 2 : 1, 800, 6900, c.horizontal));
        draw.EndDraw();
        const std::vector<TDrawnText> drawn = drawnTexts(log);
        QStringList texts;
        for (const TDrawnText& d : drawn)
            texts << d.text;
        // Compared in drawing order: the inverted axis also starts with the label of its minimum.
        EXPECT_EQ(texts, c.labels);
        for (size_t i = 0; i < drawn.size(); ++i) {
            // Rectangles that merely touch do not intersect for QRect, so this loop catches real
            // overlaps while the label list above settles the touching case.
            for (size_t j = i + 1; j < drawn.size(); ++j)
                EXPECT_FALSE(drawn[i].rect.intersects(drawn[j].rect))
                    << drawn[i].text.toStdString() << " and " << drawn[j].text.toStdString();
        }
        // 50000 / 5000 gives 11 ticks. The axis line starts with a MoveTo as well, hence at least
        // 11 and not exactly 11.
        const auto ticks =
            std::count_if(log.begin(), log.end(), [](const QString& l) { return l.startsWith(u"MoveTo("_qs); });
        EXPECT_GE(ticks, 11) << "every tick is drawn";
    }
    quarn::draw::SetBackEndFactory(2, previous);
}

TEST_F(GraphDraw, LegendLayouts)
{
    TRecordingDevice device(2, &log);
    TDrawIF draw(2, false);
    TBasicGraph g(QStringLiteral("graph"));
    g.SetDrawIF(&draw);
    g.legend.show = true;
    g.legend.pos = lpUserDefined;
    g.legend.org = TPoint{0, 0};
    g.legend.size = TPoint{3000, 2000};
    g.legend.font.SetHeight(300);
    // Nine characters each, so all items have the same width. Two columns of 1700 would need 3400
    // and the legend is 3000 wide, which leaves one column.
    for (int i = 0; i < 10; ++i) {
        TLegendItem item;
        item.text = QStringLiteral("系列番号の例です%1").arg(i);
        item.symbol_size = 100;
        g.legend.items.push_back(item);
    }
    EXPECT_TRUE(g.DrawLegend());
    EXPECT_EQ(g.legend.column_count, 1);
    EXPECT_EQ(g.legend.row_count, 10);
    const QStringList texts = calls(u"TextOut("_qs);
    ASSERT_EQ(texts.size(), 10);
    // Item width 150 + 1350 + 200: one column of 10 rows, row step
    // (1300 - 300) / 9 = 111 from the first row at 350 + 150.
    EXPECT_TRUE(texts[0].startsWith(u"TextOut(700,500,17"_qs)) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(u"TextOut(700,611,17"_qs)) << texts[1].toStdString();

    // Several rows at the bottom fill row by row.
    g.legend.pos = lpBottom;
    // The counts are set by hand here. With 5 columns, items 0 to 4 share a row and item 5 opens
    // the second; column by column, items 0 and 1 would share a column instead.
    g.legend.column_count = 5;
    g.legend.row_count = 2;
    log.clear();
    g.DrawLegend();
    const QStringList bottom = calls(u"TextOut("_qs);
    ASSERT_EQ(bottom.size(), 10);
    // Field 1 of the logged call is y, so equal fields mean the same row.
    EXPECT_EQ(bottom[0].section(u',', 1, 1), bottom[4].section(u',', 1, 1)) << "first row first";
    EXPECT_NE(bottom[0].section(u',', 1, 1), bottom[5].section(u',', 1, 1));

    // A line item: symbol column at least 700 and a line sample.
    g.legend.items.resize(1);
    // Without the line sample this symbol of size 100 would take a column of 150, as in the layout
    // above.
    g.legend.items[0].line = true;
    int32_t sw = 0, tw = 0, rh = 0;
    g.MeasureLegend(sw, tw, rh);
    EXPECT_EQ(sw, 700);
    EXPECT_EQ(tw, 300 * 90 / 20) << "nine characters of 10 over a line of 20";
    EXPECT_EQ(rh, 300);

    // A sheet too small for its margins still lays out.
    g.size = TPoint{500, 300};
    g.legend.pos = lpRight;
    g.legend.items.resize(4);
    g.AutoPlaceLegend();
    g.legend.pos = lpUserDefined;
    // Less than twice the inner margin of 350, so the space left for rows and columns is negative;
    // the layout must cope with that.
    g.legend.size = TPoint{100, 100};
    EXPECT_TRUE(g.DrawLegend());
}

TEST_F(GraphDraw, ValuePrimitives)
{
    TRecordingDevice device(2, &log);
    TDrawIF draw(2, false);
    TBasicGraph g(QStringLiteral("graph"));
    g.SetDrawIF(&draw);
    // The third argument is a length added to the second, not an end value: the line runs from 2
    // to 2 + 3 = 5. One unit is 870 across and 640 up, so x is 800 + 870 = 1670 and y goes from
    // 6900 - 1280 = 5620 to 6900 - 3200 = 3700.
    EXPECT_TRUE(g.LineValue2(1, 2, 3));
    draw.EndDraw();
    EXPECT_TRUE(log.contains(u"MoveTo(1670,5620)"_qs)) << log.join(u' ').toStdString();
    EXPECT_TRUE(log.contains(u"LineTo(1670,3700)"_qs));
    g.horz_axis_scale.right_bottom_axis.SetLogScale(true);
    // The layout is updated after the change of scale and before any value is converted.
    g.UpdateLayout();
    // Zero and negative values have no logarithm, so each of these calls reports false; 1 is the
    // start of a decade and works.
    EXPECT_FALSE(g.MoveToValue(0, 1));
    EXPECT_FALSE(g.PlotSymbol(-1, 1, 100));
    EXPECT_FALSE(g.TextOutValue(0, 1, 1, u"x"_qs));
    EXPECT_TRUE(g.TextOutValue(1, 1, 1, u"x"_qs));
}

TEST_F(GraphDraw, WholeGraphThroughTheMetafile)
{
    // No recorder is declared in this test, so the interface has a metafile to offer; without one
    // nothing below could run.
    TDrawIF draw(2, false);
    ASSERT_NE(draw.GetMetafile(), nullptr);
    TBasicGraph g(QStringLiteral("graph"));
    TAxis& x = g.horz_axis_scale.right_bottom_axis;
    // The range is made positive before the switch to the log scale. 1 to 1000 gives the four
    // decade labels 1, 10, 100 and 1000.
    x.SetMinValue(1);
    x.SetMaxValue(1000);
    x.SetLogScale(true);
    g.vert_axis_scale.left_top_axis.label = QStringLiteral("深さ");
    g.vert_axis_scale.left_top_axis.show_label = true;
    g.title.show = true;
    g.title.text = QStringLiteral("試験");
    g.show_background = true;
    g.background_color = 0xE0F0D0;
    g.border_style.Width = 9;
    g.border_style.Color = 0x0000C0;
    g.legend.show = true;
    const int32_t colors[2] = {0xFF0000, 0x00A000};
    for (int s = 0; s < 2; ++s) {
        TLegendItem item;
        item.text = QStringLiteral("系列%1").arg(s + 1);
        item.symbol_color = item.fill_color = colors[s];
        item.fill = true;
        item.symbol_size = 300;
        g.legend.items.push_back(item);
    }
    // Placement runs after the items are added, because the space depends on their number and
    // texts, and before PrepareDraw.
    g.AutoPlaceLegend();
    g.PrepareDraw(&draw);
    draw.BeginDraw();
    EXPECT_TRUE(g.DrawBackground());
    EXPECT_TRUE(g.DrawLegend());
    int drawnPoints = 0;
    for (int s = 0; s < 2; ++s) {
        g.SetSymbolStyle(1, colors[s], colors[s], true);
        bool started = false;
        for (int i = 0; i < 10; ++i) {
            // The second series has a point at 0 that a log axis cannot show.
            const double xv = (s == 1 && i == 4) ? 0.0 : 2.0 + i * 90.0;
            const double yv = 1.0 + i * 0.5 + s * 3;
            // MoveToValue is tried until one point succeeds; from then on LineToValue extends the
            // path. A refused point leaves started set, so the line goes from point 3 straight to
            // point 5.
            const bool drawn = started ? g.LineToValue(xv, yv) : (started = g.MoveToValue(xv, yv));
            EXPECT_EQ(drawn, xv > 0);
        }
        // Symbols are drawn in a second pass: drawn between the points, they would split the line
        // that is later expected as one path.
        for (int i = 0; i < 10; ++i) {
            const double xv = (s == 1 && i == 4) ? 0.0 : 2.0 + i * 90.0;
            drawnPoints += g.PlotSymbol(xv, 1.0 + i * 0.5 + s * 3, 300) ? 1 : 0;
        }
    }
    draw.EndDraw();
    // Two series of 10 points, less the one at 0.
    EXPECT_EQ(drawnPoints, 19);

    const std::vector<EmfRecord> records = parseEmf(draw.GetMetafile()->SaveToStream());
    // Stops the test here if parsing failed, since front and back need records to look at.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.front().type, EmrHeader);
    EXPECT_EQ(records.back().type, EmrEof);
    std::map<uint32_t, int> count;
    std::vector<int> pathLengths; // LineTo records after each MoveTo
    for (const EmfRecord& r : records) {
        ++count[r.type];
        // Each MoveTo opens a new entry, and LineTo records before the first MoveTo are not
        // counted.
        if (r.type == EmrMoveTo)
            pathLengths.push_back(0);
        else if (r.type == EmrLineTo && !pathLengths.empty())
            ++pathLengths.back();
    }
    // Tick labels: 11 on the left axis, 4 decades on the bottom; the title,
    // one axis title run and two legend texts.
    EXPECT_EQ(count[EmrTextOut], 11 + 4 + 1 + 1 + 2);
    EXPECT_EQ(count[EmrEllipse], 19 + 2) << "series symbols and legend symbols";
    // Ten points make one MoveTo and 9 LineTo; with one point missing there are 8. The counts of 1
    // also rely on no axis or legend path having these lengths.
    EXPECT_EQ(std::count(pathLengths.begin(), pathLengths.end(), 9), 1) << "the first series in one path";
    EXPECT_EQ(std::count(pathLengths.begin(), pathLengths.end(), 8), 1) << "the second goes on past the gap";

    // Replayed at 10 drawing units per pixel (the paper is 10200 x 7700).
    const QImage image = draw.GetMetafile()->ToImage(1020, 770);
    ASSERT_FALSE(image.isNull());
    auto colorAt = [&](int px, int py) {
        const QRgb c = image.pixel(px, py);
        // Colours are kept with red in the lowest byte, so 0x0000C0 is a dark red; the pixel is
        // repacked in that order before it is compared.
        return int32_t(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
    };
    EXPECT_EQ(colorAt(25, 25), 0xE0F0D0) << "background";
    // Pixel 10 is drawing position 100, the left edge of the sheet once the margin is added; 385
    // is half the image height, clear of the corners.
    EXPECT_EQ(colorAt(10, 385), 0x0000C0) << "border line";
    double px = 0, py = 0;
    ASSERT_TRUE(g.ValueToX(2.0 + 5 * 90.0, px));
    ASSERT_TRUE(g.ValueToY(1.0 + 5 * 0.5, py));
    // The symbol is 300 across, about 30 pixels, so rounding to whole pixels still lands inside
    // it.
    EXPECT_EQ(colorAt(int(px + 100) / 10, int(py + 100) / 10), colors[0]) << "a symbol of the first series";
}

TEST_F(GraphDraw, HostileStoredSizesDrawWithoutOverflow)
{
    // What a damaged project entry can hold: points without value, the
    // largest integers, a font of size 0.
    TRecordingDevice device(2, &log);
    TDrawIF draw(2, false);
    TBasicGraph g(QStringLiteral("graph"));
    g.legend.show = true;
    g.legend.pos = lpUserDefined;
    g.legend.size = TPoint{NoValueInt, NoValueInt};
    // Opposite extremes: adding any positive width to x leaves the 32-bit range.
    g.legend.org = TPoint{2147483647, -2147483647};
    g.legend.font.SetSize(0);
    for (int i = 0; i < 3; ++i) {
        TLegendItem item;
        // A size of 100 takes a symbol column of 150, so this size scaled the same way does not
        // fit 32 bits.
        item.symbol_size = 2147483647;
        item.line = true;
        item.text = QStringLiteral("x");
        g.legend.items.push_back(item);
    }
    for (TAxis* a : {&g.vert_axis_scale.left_top_axis, &g.horz_axis_scale.right_bottom_axis}) {
        a->primary_width = 2147483647;
        a->type = atBoth;
        a->show_label = true;
        a->label = QStringLiteral("a");
    }
    g.graph_size = TPoint{NoValueInt, 2147483647};
    g.title.show = true;
    g.title.text = QStringLiteral("t");
    g.size = TPoint{2147483647, NoValueInt};
    // Called after all the sizes are in place, so the layout is worked out from the extreme
    // values.
    g.PrepareDraw(&draw);
    draw.BeginDraw();
    g.DrawBackground();
    g.DrawLegend();
    // Automatic placement is tried at the right and at the bottom as well, since the two positions
    // arrange the items differently.
    g.legend.pos = lpRight;
    g.AutoPlaceLegend();
    g.legend.pos = lpBottom;
    g.AutoPlaceLegend();
    g.DrawLegend();
    draw.EndDraw();
    // No output is compared; the test passes when every call above returns.
    SUCCEED();
}
