// The recorder, its managers and the content streams it makes.

#include "pdf/Pdfrecorder.h"
#include "Pdfcheck.h"
#include "pdf/Pdfbuffer.h"
#include "pdf/Pdfcidfont.h"
#include "pdf/Pdfcidfont.h"
#include "pdf/Pdfcontent.h"
#include "pdf/Pdfobjects.h"
#include "pdf/Pdfstandardfont.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quarn;
using namespace quarn::pdf;
using pelorum::test::linesOf;
using pelorum::test::streamsOf;

namespace {

QByteArray build(TPdf& pdf)
{
    TBuffer buffer(1 << 20);
    EXPECT_TRUE(pdf.BuildDocument(buffer));
    return buffer.Bytes();
}

QStringList contentLines(TPdf& pdf, std::size_t page = 0)
{
    // This builds the whole document, so the drawing calls must come first. A page index past the
    // last content stream gives an empty list.
    const auto streams = streamsOf(build(pdf));
    if (page >= streams.size())
        return {};
    return linesOf(streams[page]);
}

// The lines between two markers (exclusive), e.g. after "0.3685 w".
QStringList sliceAfter(const QStringList& lines, const QString& marker)
{
    // The marker has to equal a whole line, and its first occurrence counts. A missing marker
    // gives an empty list.
    const qsizetype at = lines.indexOf(marker);
    return at < 0 ? QStringList() : lines.mid(at + 1);
}

TEST(PdfPaperStore, StandardAndCustomPapers)
{
    TPaperStore store;
    int id = 0;
    bool landscape = false;
    // Sizes are in hundredths of a millimetre: 29700 by 21000 is A4 on its side, so it is found as
    // paper 3 with landscape set.
    ASSERT_TRUE(store.FindStandardPaper(29700, 21000, id, landscape));
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(landscape);
    ASSERT_TRUE(store.FindStandardPaper(21000, 29700, id, landscape));
    EXPECT_FALSE(landscape);
    ASSERT_TRUE(store.FindStandardPaper(21590, 35560, id, landscape));
    EXPECT_EQ(id, 16);
    // The value 99 shows that a failed search leaves the id alone. The match is exact: a height of
    // 29701 is already too far off.
    id = 99;
    EXPECT_FALSE(store.FindStandardPaper(21000, 29701, id, landscape));
    EXPECT_EQ(id, 99);
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(store.GetStandardPaperSize(4, true, w, h));
    EXPECT_EQ(w, 42000u);
    EXPECT_EQ(h, 29700u);
    EXPECT_FALSE(store.GetStandardPaperSize(17, false, w, h));
    EXPECT_FALSE(store.GetStandardPaperSize(0, false, w, h));
    // Custom papers are indexed from 0. The same size gives the same index again, while the
    // swapped size counts as another paper.
    EXPECT_EQ(store.AddCustomPaper(18000, 25000), 0);
    EXPECT_EQ(store.AddCustomPaper(18000, 25000), 0);
    EXPECT_EQ(store.AddCustomPaper(25000, 18000), 1);
    // Asking for landscape swaps the stored 18000 by 25000.
    ASSERT_TRUE(store.GetCustomPaperSize(0, true, w, h));
    EXPECT_EQ(w, 25000u);
    EXPECT_EQ(h, 18000u);
    EXPECT_FALSE(store.GetCustomPaperSize(2, false, w, h));
    EXPECT_FALSE(store.GetCustomPaperSize(-2, false, w, h));
}

TEST(PdfRecorderPages, SizesIndexesAndRefusals)
{
    TPdf pdf;
    EXPECT_EQ(pdf.AddPage(3, false), 0);
    EXPECT_NEAR(pdf.CurrentPage()->width, 595.2756, 1e-4);
    EXPECT_NEAR(pdf.CurrentPage()->height, 841.8898, 1e-4);
    EXPECT_EQ(pdf.AddPage(3, true), 1);
    EXPECT_NEAR(pdf.CurrentPage()->width, 841.8898, 1e-4);
    // A refused paper returns -2 and adds no page, so the next good call still gets index 2. The
    // custom index 0 fails here because no custom paper has been added.
    EXPECT_EQ(pdf.AddPage(18, false), -2);
    EXPECT_EQ(pdf.AddPage(17, false), -2);
    EXPECT_EQ(pdf.AddCustomPage(0, false), -2);
    EXPECT_EQ(pdf.AddPage(3, false), 2);
    EXPECT_EQ(pdf.Root().Count(), 3u);

    TPdf fresh;
    // Paper 0 on a new recorder gives the A4 width of 595.2756 even with landscape asked for; only
    // the flag records the request. The next page with paper 0 keeps that flag although false is
    // passed.
    EXPECT_EQ(fresh.AddPage(0, true), 0);
    EXPECT_NEAR(fresh.CurrentPage()->width, 595.2756, 1e-4);
    EXPECT_EQ(fresh.CurrentPage()->landscape, 1);
    EXPECT_EQ(fresh.AddPage(0, false), 1);
    EXPECT_EQ(fresh.CurrentPage()->landscape, 1);
    const int custom = fresh.Papers().AddCustomPaper(10200, 7700);
    EXPECT_EQ(fresh.AddCustomPage(custom, false), 2);
    // Page sizes are held in points: 10200 * 72 / 2540 is about 289.13.
    EXPECT_NEAR(fresh.CurrentPage()->width, 10200 * 72.0 / 2540, 1e-9);
}

TEST(PdfRecorderPages, NoPageRaisesAndEmptyTextDoesNot)
{
    TPdf pdf;
    EXPECT_THROW(pdf.EndDocument(), EPdfNoPage);
    EXPECT_THROW(pdf.MoveTo(0, 0), EPdfNoPage);
    EXPECT_THROW(pdf.FillRect(0, 0, 1, 1), EPdfNoPage);
    EXPECT_THROW(pdf.TextOut(0, 0, QStringLiteral("a")), EPdfNoPage);
    EXPECT_THROW(pdf.VerticalTextOutFit(0, 0, 10, QStringLiteral("a")), EPdfNoPage);
    // Empty text and a flush without an open path have nothing to record, so they return true
    // before a page is needed.
    EXPECT_NO_THROW(EXPECT_TRUE(pdf.TextOut(0, 0, QString())));
    EXPECT_TRUE(pdf.FlushPath(false, false, true));
    // A plain try block is used because the exception itself is examined. Without the ADD_FAILURE
    // line the test would pass if nothing were thrown.
    try {
        pdf.Arc(0, 0, 1, 1, 0, 90);
        ADD_FAILURE() << "no exception";
    } catch (const EPdfNoPage& e) {
        EXPECT_FALSE(e.Value());
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("PDFのページがありません"));
    }
    pdf.AddPage(3, false);
    EXPECT_TRUE(pdf.EndDocument());
    // Clear drops the pages, so ending the document raises again just as on a new recorder.
    pdf.Clear();
    EXPECT_THROW(pdf.EndDocument(), EPdfNoPage);
}

TEST(PdfRecorderPaths, PointsAndEnding)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.MoveTo(1000, 1000);
    // The line ends where the path starts, and the repeated point is not added. The path is left
    // with one point, and not even its stroke settings reach the page.
    pdf.LineTo(1000, 1000);
    pdf.FlushPath(false, false, true);
    EXPECT_EQ(pdf.CurrentPage()->Count(), 0u) << "a one-point path is dropped";

    EXPECT_FALSE(pdf.LineTo(5, 5)) << "no open path";
    pdf.MoveTo(0, 0);
    pdf.LineTo(1000, 0);
    // Coming back to the first point is what makes the path closed when the next MoveTo ends it.
    pdf.LineTo(0, 0);
    pdf.MoveTo(0, 0); // ends the first path closed
    const auto& commands = *pdf.CurrentPage();
    ASSERT_GE(commands.Count(), 1u);
    // The path is taken from the end of the page because the stroke settings it needs are recorded
    // in front of it.
    auto first = std::static_pointer_cast<TPdfPath>(commands.At(commands.Count() - 1));
    EXPECT_TRUE(first->IsClose());
    EXPECT_TRUE(first->IsStroke());

    // An open path stays on its own page when the next page begins.
    pdf.LineTo(500, 500);
    pdf.AddPage(3, false);
    EXPECT_EQ(pdf.Root().At(0)->GetKind(), TPdfPage::Kind);
    const auto page0 = std::static_pointer_cast<TPdfPage>(pdf.Root().At(0));
    EXPECT_EQ(page0->At(page0->Count() - 1)->GetKind(), TPdfPath::Kind);
    EXPECT_EQ(pdf.CurrentPage()->Count(), 0u);
    EXPECT_FALSE(pdf.CurrentPath());
}

TEST(PdfRecorderPaths, RectangleAndConversions)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    // Input is x, y, width and height with y running down from the top; the path holds points with
    // y running up. The left edge is 1000 * 72 / 2540 = 28.3465 and the top 841.8898 - 28.3465 =
    // 813.5433. The corners go top left, bottom left, bottom right, top right.
    pdf.Rectangle(1000, 1000, 2000, 500, false);
    auto path = std::static_pointer_cast<TPdfPath>(pdf.CurrentPage()->At(pdf.CurrentPage()->Count() - 1));
    ASSERT_EQ(path->PointCount(), 4);
    const double expected[4][2] = {{28.3465, 813.5433}, {28.3465, 799.3701}, {85.0394, 799.3701}, {85.0394, 813.5433}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(path->Point(i).x, expected[i][0], 1e-4);
        EXPECT_NEAR(path->Point(i).y, expected[i][1], 1e-4);
    }
    EXPECT_TRUE(path->IsClose());
    pdf.MoveTo(0, 0);
    EXPECT_NEAR(pdf.CurrentPath()->Point(0).y, 841.8898, 1e-4);
    pdf.MoveTo(21000, 29700);
    EXPECT_NEAR(pdf.CurrentPath()->Point(0).x, 595.2756, 1e-4);
    EXPECT_NEAR(pdf.CurrentPath()->Point(0).y, 0.0, 1e-9);
}

TEST(PdfRecorderPaths, BezierStartsAndWrittenLines)
{
    auto path = TPdfPath::Create();
    path->AddPoint(0, 0);
    path->AddBezier({1, 1}, {2, 2}, {3, 3});
    path->AddBezier({4, 4}, {5, 5}, {6, 6});
    EXPECT_EQ(path->PointCount(), 7);
    // A curve adds three points and starts from the one before them. The stored index is that of
    // its first control point: 1 for the points 1 to 3, 4 for the points 4 to 6.
    EXPECT_EQ(path->BezierStart(0), 1);
    EXPECT_EQ(path->BezierStart(1), 4);

    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.MoveTo(0, 29700);
    // The factors 2540 / 72 turn round numbers of points into recorder units, so the content
    // stream shows 100 and 10. A y of 29700 is the bottom edge of the page and becomes 0.
    pdf.BezierTo(100 * 2540 / 72.0, 29700, 0, 29700, 0, 29700 - 10 * 2540 / 72.0);
    pdf.LineTo(2540 / 72.0 * 10, 29700);
    pdf.FlushPath(true, true, true);
    const QStringList lines = contentLines(pdf);
    // The path follows the width line directly: the default black needs no colour command for
    // stroke or fill.
    EXPECT_EQ(sliceAfter(lines, QStringLiteral("0.3685 w")), (QStringList{"0 0 m", "100 0 0 0 0 10 c", "10 0 l", "b"}));
}

TEST(PdfContentWriter, PaintingOperators)
{
    struct Case {
        bool close, fill, stroke;
        const char* op;
    };
    // The flags alone choose the operator. Fill with stroke gives b even when close is not set,
    // and a path with no flag at all is written with S.
    const Case cases[] = {{false, true, true, "b"},
                          {true, true, false, "f"},
                          {true, false, true, "s"},
                          {true, false, false, "n"},
                          {false, false, false, "S"}};
    for (const Case& c : cases) {
        build::PdfObject object;
        auto stream = object.NewStream();
        auto path = TPdfPath::Create();
        path->AddPoint(0, 0);
        path->AddPoint(10, 0);
        path->AddPoint(10, 10);
        path->SetClose(c.close);
        path->SetFill(c.fill);
        path->SetStroke(c.stroke);
        ASSERT_TRUE(WritePath(*stream, *path));
        EXPECT_EQ(stream->Data().Bytes(), "0 0 m\r\n10 0 l\r\n10 10 l\r\n" + QByteArray(c.op) + "\r\n") << c.op;
    }
}

QStringList arcLines(double cx, double cy, double rx, double ry, double start, double end)
{
    // The segments are written straight to a stream, so the coordinates are points with y running
    // up and no page height comes in.
    build::PdfObject object;
    auto stream = object.NewStream();
    EXPECT_TRUE(WriteArcSegments(*stream, cx, cy, rx, ry, start, end));
    return linesOf(stream->Data().Bytes());
}

TEST(PdfContentWriter, ArcsAndEllipses)
{
    // The handle length is 4/3 * tan(angle / 4) times the radius. For 45 degrees and radius 100
    // this is 26.52165; for a quarter with radii 10 and 5 it is 5.52285 and 2.76142.
    EXPECT_EQ(arcLines(0, 0, 100, 100, 0, 45),
              (QStringList{"100 0 m", "100 26.52165 89.46432 51.95704 70.71068 70.71068 c"}));
    const QStringList ellipse = arcLines(0, 0, 10, 5, 0, 360);
    // A full turn is one move and four quarter curves. A sweep from 0 to 90 must give the same
    // first two lines, and equal angles write nothing.
    ASSERT_EQ(ellipse.size(), 5);
    EXPECT_EQ(ellipse.at(0), "10 0 m");
    EXPECT_EQ(ellipse.at(1), "10 2.76142 5.52285 5 0 5 c");
    EXPECT_EQ(ellipse.at(4), "5.52285 -5 10 -2.76142 10 0 c");
    EXPECT_EQ(arcLines(0, 0, 10, 5, 0, 90), ellipse.mid(0, 2));
    EXPECT_TRUE(arcLines(0, 0, 10, 10, 30, 30).isEmpty());
    // 300 to 30: the partial segments 300-360 and 0-30.
    const QStringList wrapped = arcLines(0, 0, 100, 100, 300, 30);
    ASSERT_EQ(wrapped.size(), 3);
    // The start point is 100 * cos 300 = 50 and 100 * sin 300 = -86.60254. The curves must meet at
    // 100 0, where the sweep passes 360.
    EXPECT_EQ(wrapped.at(0), "50 -86.60254 m");
    EXPECT_TRUE(wrapped.at(1).endsWith(" 100 0 c"));
    EXPECT_TRUE(wrapped.at(2).endsWith(" 86.60254 50 c"));
    // Radii 0 have no tangent: handles of length 0, finite numbers.
    const QStringList flat = arcLines(5, 5, 0, 0, 10, 20);
    ASSERT_EQ(flat.size(), 2);
    EXPECT_EQ(flat.at(1), "5 5 5 5 5 5 c");
}

TEST(PdfRecorderArcs, AnglesAreNormalisedApart)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    // Each angle is brought into 0 to below 360 by itself, so 390 becomes 30 and the end lies
    // below the start. The writer then goes on past 360 and does not draw backwards.
    pdf.Arc(0, 0, 100, 100, 300, 390);
    auto arc = std::static_pointer_cast<TPdfArc>(pdf.CurrentPage()->At(pdf.CurrentPage()->Count() - 1));
    EXPECT_EQ(arc->StartAngle(), 300);
    EXPECT_EQ(arc->EndAngle(), 30);
    pdf.Arc(0, 0, 100, 100, -90, 720);
    arc = std::static_pointer_cast<TPdfArc>(pdf.CurrentPage()->At(pdf.CurrentPage()->Count() - 1));
    EXPECT_EQ(arc->StartAngle(), 270);
    EXPECT_EQ(arc->EndAngle(), 0);
    EXPECT_EQ(NormalizeAngle(400), 40);
    EXPECT_EQ(NormalizeAngle(-1e300), NormalizeAngle(-1e300)); // ends, whatever it gives
    EXPECT_GE(NormalizeAngle(-1e300), 0.0);
    EXPECT_LT(NormalizeAngle(-1e300), 360.0);
    // NaN and the infinities have no angle and become 0. Otherwise they would end up as text in
    // the content stream, which the loop at the end looks for.
    EXPECT_EQ(NormalizeAngle(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(NormalizeAngle(-std::numeric_limits<double>::infinity()), 0.0);
    const QStringList lines = contentLines(pdf);
    EXPECT_EQ(lines.count(QStringLiteral("S")), 2);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("nan")) || line.contains(QLatin1String("inf"))) << line.toStdString();
}

TEST(PdfStrokeManager, StatesSetsAndOrder)
{
    TStrokeManager manager;
    EXPECT_EQ(manager.Sets().size(), 1u);
    EXPECT_EQ(manager.Sets().at(0)->id, 0);
    EXPECT_EQ(manager.CurrentState().width, 13);
    EXPECT_FALSE(manager.Written().set);
    // Widths run from 0 up to but not including 1000. NaN is tried by itself because comparisons
    // with it are false and a plain range check can let it through.
    EXPECT_FALSE(manager.SetWidth(-0.001));
    EXPECT_FALSE(manager.SetWidth(1000));
    EXPECT_FALSE(manager.SetWidth(std::nan("")));
    EXPECT_TRUE(manager.SetWidth(0));
    EXPECT_TRUE(manager.SetColor(0xFFFFFF));
    EXPECT_FALSE(manager.SetColor(0x1000000));
    EXPECT_FALSE(manager.SetColor(-1));
    EXPECT_EQ(manager.CurrentState().colour, 0xFFFFFF);
    const auto solid = manager.CurrentState().set;
    EXPECT_FALSE(manager.SetStyle(4, true));
    EXPECT_FALSE(manager.SetStyle(7, true));
    EXPECT_EQ(manager.CurrentState().set, solid);
    // Sets are shared: the same style and flag twice add one set, while another flag counts as a
    // different set.
    ASSERT_TRUE(manager.SetStyle(1, true));
    ASSERT_TRUE(manager.SetStyle(1, true));
    EXPECT_EQ(manager.Sets().size(), 2u);
    ASSERT_TRUE(manager.SetStyle(1, false));
    EXPECT_EQ(manager.Sets().size(), 3u);
    manager.Clear();
    // Ids 0, 1 and 2 were used before, so the new solid set gets 3. A set written earlier can
    // therefore not be mistaken for a new one.
    EXPECT_EQ(manager.Sets().at(0)->id, 3) << "ids are not reused";

    TStrokeManager strokes;
    auto page = TPdfPage::Create();
    strokes.BeginPage();
    // Width is not touched, but on a new page nothing has been written yet, so the default 13 is
    // recorded as well: 13 * 72 / 2540 = 0.3685039 points.
    strokes.SetStyle(1, true);
    strokes.SetColor(0x0000FF);
    strokes.WriteChanges(*page);
    ASSERT_EQ(page->Count(), 3u);
    EXPECT_EQ(page->At(0)->GetKind(), TPdfStrokeStyle::Kind);
    EXPECT_EQ(page->At(1)->GetKind(), TPdfStrokeWidth::Kind);
    EXPECT_EQ(page->At(2)->GetKind(), TPdfStrokeColor::Kind);
    EXPECT_NEAR(std::static_pointer_cast<TPdfStrokeWidth>(page->At(1))->Width(), 0.3685039, 1e-7);
    EXPECT_EQ(page->At(0)->Parent(), page.get());
    // Nothing has changed since the last call, so the page must not grow.
    strokes.WriteChanges(*page);
    EXPECT_EQ(page->Count(), 3u);
}

TEST(PdfStrokeManager, DashLines)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Strokes().SetStyle(0, true); // as the back-end selects solid
    pdf.MoveTo(0, 0);
    pdf.LineTo(100, 100);
    pdf.FlushPath(false, false, true);
    pdf.Strokes().SetStyle(1, true);
    // The low byte is red: 0x0000FF comes out as 1 0 0 RG.
    pdf.Strokes().SetColor(0x0000FF);
    pdf.MoveTo(0, 0);
    pdf.LineTo(100, 100);
    pdf.FlushPath(false, false, true);
    pdf.Strokes().SetWidth(2 * 2540 / 72.0);
    pdf.Strokes().SetStyle(2, true);
    pdf.MoveTo(0, 0);
    pdf.LineTo(100, 100);
    pdf.FlushPath(false, false, true);
    pdf.Strokes().SetStyle(1, false);
    pdf.MoveTo(0, 0);
    pdf.LineTo(100, 100);
    pdf.FlushPath(false, false, true);
    pdf.AddPage(3, false);
    pdf.Strokes().SetStyle(0, true);
    pdf.MoveTo(0, 0);
    pdf.LineTo(100, 100);
    pdf.FlushPath(false, false, true);
    const auto streams = streamsOf(build(pdf));
    ASSERT_EQ(streams.size(), 2u);
    const QStringList first = linesOf(streams[0]);
    EXPECT_EQ(first.count(QStringLiteral("[] 0 d")), 1);
    EXPECT_EQ(first.at(0), "[] 0 d") << "style, width, colour";
    EXPECT_EQ(first.at(1), "0.3685 w");
    // With the flag true the dash 5 3 grows with the line width: 5 * 0.368504 = 1.84252 and 3 *
    // 0.368504 = 1.10551. With false it stays [5 3], although the line is 2 points wide by then.
    EXPECT_TRUE(first.contains(QStringLiteral("[1.84252 1.10551] 0 d")));
    EXPECT_TRUE(first.contains(QStringLiteral("1 0 0 RG")));
    EXPECT_TRUE(first.contains(QStringLiteral("[2 5] 0 d")));
    EXPECT_TRUE(first.contains(QStringLiteral("[5 3] 0 d")));
    const QStringList second = linesOf(streams[1]);
    // What has been written is forgotten at the start of a page, because a content stream begins
    // with the default graphics state. The solid style must be set again.
    EXPECT_EQ(second.count(QStringLiteral("[] 0 d")), 1) << "once per page";
}

TEST(PdfFillManager, ColourAndSets)
{
    TFillManager fills;
    ASSERT_EQ(fills.Sets().size(), 1u);
    EXPECT_EQ(fills.Sets().at(0)->kind, 1);
    EXPECT_EQ(fills.Current().colour, 0u);
    EXPECT_EQ(fills.Sets().size(), 1u);
    EXPECT_TRUE(fills.SetColor(0xFFFFFF));
    EXPECT_FALSE(fills.SetColor(0x1000000));
    EXPECT_FALSE(fills.SetColor(0xFFFFFFFF));
    EXPECT_EQ(fills.Current().colour, 0xFFFFFFu);
    // A refused kind leaves the current set in place.
    const auto set = fills.Current().set;
    EXPECT_FALSE(fills.SetKind(2));
    EXPECT_EQ(fills.Current().set, set);
    fills.Clear();
    EXPECT_EQ(fills.Current().colour, 0u);
    // The id goes on counting after Clear, as with the stroke sets.
    EXPECT_EQ(fills.Sets().at(0)->id, 1);
}

TEST(PdfRecorderFills, OneColourCommandPerChange)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Rectangle(0, 0, 100, 100, true);
    pdf.Rectangle(0, 0, 100, 100, true);
    pdf.Fills().SetColor(0x808080);
    pdf.FillRect(0, 0, 100, 100);
    pdf.FillRect(0, 0, 100, 100);
    const QStringList lines = contentLines(pdf);
    // The first two rectangles use the initial black and need no command. The grey is written once
    // for both fills: 0x80 is 128, and 128 / 255 = 0.50196.
    EXPECT_EQ(lines.filter(QStringLiteral(" rg")), (QStringList{"0.50196 0.50196 0.50196 rg"}));
}

TEST(PdfFontManager, SelectionAndSets)
{
    TFontManager fonts;
    ASSERT_EQ(fonts.SetCount(), 1);
    EXPECT_EQ(fonts.SetAt(0)->FontId(), 21);
    EXPECT_EQ(fonts.SetAt(0)->EncodingOption(), 0);
    EXPECT_EQ(fonts.SetAt(0)->SetNumber(), 1);
    const TPdfFont& current = fonts.CurrentFont();
    EXPECT_EQ(current.size, 12.0);
    EXPECT_EQ(current.widthRatio, 100.0);
    EXPECT_EQ(current.fontSet, fonts.SetAt(0));

    ASSERT_TRUE(fonts.SelectFont(22, 1, 5, false, false));
    // Choosing the same font again finds the existing set, so the count stays at 2.
    ASSERT_TRUE(fonts.SelectFont(22, 1, 5, false, false));
    EXPECT_EQ(fonts.SetCount(), 2);
    EXPECT_EQ(fonts.CurrentFont().fontSet->SetNumber(), 2);
    EXPECT_FALSE(fonts.SelectFont(0, 0, 5, false, false));
    EXPECT_FALSE(fonts.SelectFont(-1, 0, 5, false, false));
    EXPECT_EQ(fonts.Current().fontSet->SetNumber(), 2);
    // Font 16 is accepted but has no set. Current() shows that bare state with a null set, while
    // CurrentFont() fills in font 21 with the chosen option 5. Code that uses the set should go
    // through CurrentFont().
    EXPECT_TRUE(fonts.SelectFont(16, 0, 5, false, false));
    EXPECT_FALSE(fonts.Current().fontSet);
    EXPECT_EQ(fonts.CurrentFont().fontSet->FontId(), 21);
    EXPECT_EQ(fonts.CurrentFont().fontSet->EncodingOption(), 5);

    fonts.SelectFont(22, 0, 5, false, false);
    // Changing the direction swaps the set and keeps the face.
    ASSERT_TRUE(fonts.SetVertical(1));
    EXPECT_EQ(fonts.CurrentFont().fontSet->FontId(), 22);
    EXPECT_TRUE(fonts.CurrentFont().fontSet->IsVertical());

    // Sizes lie strictly between 0 and 1000, whereas the width ratio includes both of its limits,
    // 5 and 1000.
    EXPECT_FALSE(fonts.SetSize(0));
    EXPECT_FALSE(fonts.SetSize(1000));
    EXPECT_TRUE(fonts.SetSize(999.5));
    EXPECT_TRUE(fonts.SetWidthRatio(5));
    EXPECT_TRUE(fonts.SetWidthRatio(1000));
    EXPECT_FALSE(fonts.SetWidthRatio(4.9));
    EXPECT_FALSE(fonts.SetWidthRatio(1000.1));
    EXPECT_EQ(fonts.Current().widthRatio, 1000.0);
    fonts.SetAngle(-90);
    EXPECT_EQ(fonts.Current().angle, 270.0);
    fonts.SetAngle(720);
    EXPECT_EQ(fonts.Current().angle, 0.0);
    EXPECT_FALSE(fonts.SetColor(0x1000000));

    fonts.Reset();
    fonts.SelectFont(21, 0, 5, false, false);
    EXPECT_EQ(fonts.SetCount(), 2) << "option 5 differs from the first set's 0";
}

TEST(PdfRecorderText, FontCommandsPerFontSizeAndPage)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Fonts().SelectFont(21, 0, 5, false, false);
    pdf.Fonts().SetSize(10);
    pdf.TextOut(1000, 1000, QStringLiteral("一"));
    pdf.Fonts().SetWidthRatio(80);
    pdf.Fonts().SetColor(0x0000FF);
    pdf.TextOut(1000, 2000, QStringLiteral("二"));
    pdf.Fonts().SelectFont(22, 0, 5, false, false);
    pdf.TextOut(1000, 3000, QStringLiteral("三"));
    pdf.Fonts().SelectFont(23, 0, 5, false, false); // selected, never written
    pdf.Fonts().SelectFont(22, 0, 5, false, false);
    pdf.AddPage(3, false);
    pdf.TextOut(1000, 1000, QStringLiteral("四"));
    const QByteArray file = build(pdf);
    const auto streams = streamsOf(file);
    ASSERT_EQ(streams.size(), 2u);
    const QStringList first = linesOf(streams[0]);
    // A new ratio or colour does not repeat Tf; a new font does. The second page needs its own Tf
    // although the font stays the same, because text state does not carry over between pages.
    EXPECT_EQ(first.filter(QStringLiteral(" Tf")), (QStringList{"/F1 10 Tf", "/F2 10 Tf"}));
    // The ratio 80 needs a text matrix with 0.8 as its first number. The y value is raised by the
    // baseline offset: 2000 - 49.3892 = 1950.6108 units, which is 55.2929 points below the top
    // edge at 841.88976.
    EXPECT_TRUE(first.contains(QStringLiteral("0.8 0 0 1 28.34646 786.59686 Tm")));
    EXPECT_EQ(first.filter(QStringLiteral(" rg")), (QStringList{"1 0 0 rg"}));
    EXPECT_EQ(linesOf(streams[1]).filter(QStringLiteral(" Tf")), (QStringList{"/F2 10 Tf"}));
    EXPECT_EQ(file.count("/Subtype /Type0"), 2) << "only used sets become fonts";
    EXPECT_TRUE(file.contains("/BaseFont /MS-Mincho\r\n"));
    EXPECT_TRUE(file.contains("/BaseFont /MS-Gothic\r\n"));
    EXPECT_FALSE(file.contains("MS-PMincho"));
    EXPECT_TRUE(file.contains("  /Font <<\r\n    /F2 4 0 R\r\n    >>\r\n") || file.contains("  /Font <<\r\n    /F2 "));
}

TEST(PdfRecorderText, FitSqueezesAndRestoresTheRatio)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Fonts().SelectFont(21, 0, 5, false, false);
    pdf.Fonts().SetSize(10);
    const double width = pdf.Fonts().CurrentFont().TextWidth(QStringLiteral("地盤"));
    EXPECT_NEAR(width, 705.56, 1e-9);
    // The text takes 705.56 and fits into 2000, so it keeps its ratio and needs no matrix. The
    // second call has half the room and squeezes it to 50, which gives the only Tm line.
    pdf.TextOutFit(0, 1000, 2000, QStringLiteral("地盤"));
    pdf.TextOutFit(0, 2000, width / 2, QStringLiteral("地盤"));
    EXPECT_EQ(pdf.Fonts().Current().widthRatio, 100.0);
    const QStringList lines = contentLines(pdf);
    EXPECT_EQ(lines.filter(QStringLiteral(" Tm")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral(" Tm")).at(0).startsWith(QLatin1String("0.5 0 0 1 ")));
}

TEST(PdfRecorderText, VerticalRunsEndVertical)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Fonts().SelectFont(22, 0, 5, false, false);
    pdf.Fonts().SetSize(10);
    // The font chosen above is horizontal. The call switches to the vertical set and turns the
    // face for the digit, and it must end upright and vertical whatever the last run was.
    ASSERT_TRUE(pdf.VerticalTextOut(5000, 5000, QStringLiteral("第1章")));
    EXPECT_TRUE(pdf.Fonts().Current().fontSet->IsVertical());
    EXPECT_EQ(pdf.Fonts().Current().angle, 0.0);
    const QStringList lines = contentLines(pdf);
    EXPECT_EQ(lines.filter(QStringLiteral(" Tj")), (QStringList{"<91E6> Tj", "<31> Tj", "<8FCD> Tj"}));
    // The Latin digit is set rotated: a text matrix of 270 degrees.
    EXPECT_EQ(lines.filter(QStringLiteral(" Tm")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral(" Tm")).at(0).startsWith(QLatin1String("0 -1 1 0 ")));
}

TEST(PdfRecorderText, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Fonts().SelectFont(21, 0, 5, false, false);
    // Both characters lie outside the basic plane and take two UTF-16 units each. They become one
    // 3F each, so the text is encoded by character and not by unit.
    ASSERT_TRUE(pdf.TextOut(0, 0, QStringLiteral("𠮷野家😀")));
    const QStringList lines = contentLines(pdf);
    EXPECT_TRUE(lines.contains(QStringLiteral("<3F96EC89C63F> Tj")));
}

// Under 90ms-RKSJ the ASCII space is CID 231, which viewers without the face
// draw as a box: the fixed faces write each run of spaces as a TJ adjustment
// of its advance and give the whole text as the marked actual text.
TEST(PdfRecorderText, SpacesOfTheFixedShiftJisFacesAreAdjustments)
{
    struct Case {
        const char* name;
        int fontId, vertical, option;
        QString text;
        QByteArray operand, actual;
    };
    // TJ numbers are thousandths of an em and are subtracted from the position. Half an em to the
    // right is -500, and three spaces make -1500. In vertical setting a positive number moves
    // down, hence 1000 for a full em.
    const Case cases[] = {
        {"one space each", 21, 0, 5, QStringLiteral("土 性 図"), "[<9379> -500 <90AB> -500 <907D>]",
         "<FEFF571F00206027002056F3>"},
        {"a run is one adjustment", 22, 0, 5, QStringLiteral("液性限界   w_L"), "[<897490AB8CC08A45> -1500 <775F4C>]",
         "<FEFF6DB260279650754C0020002000200077005F004C>"},
        {"at both ends", 21, 0, 6, QStringLiteral(" A "), "[-500 <41> -500]", "<FEFF002000410020>"},
        {"spaces only", 21, 0, 5, QStringLiteral("  "), "[-1000]", "<FEFF00200020>"},
        {"vertical moves down by the em", 21, 1, 5, QStringLiteral("土 図"), "[<9379> 1000 <907D>]",
         "<FEFF571F002056F3>"},
        {"ideographic space is a glyph", 21, 0, 5, QStringLiteral("土\u3000図"), "<93798140907D>", ""},
        {"no space", 21, 0, 5, QStringLiteral("土性図"), "<937990AB907D>", ""},
        {"proportional CMap gives CID 1", 23, 0, 5, QStringLiteral("土 図"), "<937920907D>", ""},
        {"UTF-8 CMap gives CID 1", 21, 0, 0, QStringLiteral("A B"), "<412042>", ""},
        {"UTF-16 CMap gives CID 1", 22, 0, 2, QStringLiteral("A B"), "<004100200042>", ""},
    };
    for (const Case& c : cases) {
        TPdfFont font;
        font.fontSet = std::make_shared<build::TCidFontSet>(c.fontId, c.vertical, false, false, c.option);
        const auto text = TPdfText::Create({0, 0}, font, c.text);
        ASSERT_TRUE(text) << c.name;
        EXPECT_EQ(text->Operand(), c.operand) << c.name;
        EXPECT_EQ(text->IsArray(), c.operand[0] == '[') << c.name;
        // Actual text is given only along with adjustments and starts with the byte order mark
        // FEFF. It is empty where the spaces are still in the string.
        EXPECT_EQ(text->ActualText(), c.actual) << c.name;
    }
    TPdfFont courier;
    courier.fontSet = std::make_shared<build::TBaseFontSet>(1, 0, false, false, 5);
    // A standard font keeps the space as byte 20, since only the fixed Shift-JIS faces need the
    // adjustment.
    EXPECT_EQ(TPdfText::Create({0, 0}, courier, QStringLiteral("A B"))->Operand(), "<412042>");
}

TEST(PdfRecorderText, SpacedTextIsMarkedWithItsActualText)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Fonts().SelectFont(21, 0, 5, false, false);
    pdf.Fonts().SetSize(10);
    ASSERT_TRUE(pdf.TextOut(1000, 1000, QStringLiteral("土 性")));
    ASSERT_TRUE(pdf.TextOut(1000, 2000, QStringLiteral("土性")));
    QStringList lines = contentLines(pdf);
    // Font and colour lines come before the first BT, so the positions below are counted from
    // there. The first text takes six lines with its marks and the second four, which is why ten
    // are required.
    const qsizetype first = lines.indexOf(QStringLiteral("BT"));
    ASSERT_GE(first, 0);
    lines = lines.mid(first);
    ASSERT_GE(lines.size(), 10);
    EXPECT_TRUE(lines.at(1).endsWith(QLatin1String(" Td")));
    EXPECT_EQ(lines.mid(2, 4),
              (QStringList{"/Span <</ActualText <FEFF571F00206027>>> BDC", "[<9379> -500 <90AB>] TJ", "EMC", "ET"}));
    EXPECT_EQ(lines.mid(6, 4).filter(QStringLiteral("Tj")), QStringList{"<937990AB> Tj"}) << "unchanged without spaces";
    EXPECT_TRUE(lines.mid(6).filter(QStringLiteral("BDC")).isEmpty());

    // Vertical text sets the Latin run with its spaces rotated, in the
    // horizontal face.
    TPdf vertical;
    vertical.AddPage(3, false);
    vertical.Fonts().SelectFont(21, 1, 5, false, false);
    ASSERT_TRUE(vertical.VerticalTextOut(5000, 5000, QStringLiteral("第 1 章")));
    // The pattern takes both operators, since only the run with spaces is an array. The digit and
    // its two spaces stay together as one run.
    EXPECT_EQ(contentLines(vertical).filter(QRegularExpression(" T[jJ]$")),
              (QStringList{"<91E6> Tj", "[-500 <31> -500] TJ", "<8FCD> Tj"}));
}

TEST(PdfPageCommands, KindsParentsAndTextOperands)
{
    auto page = TPdfPage::Create();
    EXPECT_EQ(page->GetKind(), 17);
    EXPECT_EQ(TPdfRoot().GetKind(), 18);
    auto path = TPdfPath::Create();
    EXPECT_EQ(path->GetKind(), 3);
    EXPECT_TRUE(path->IsStroke());
    EXPECT_FALSE(path->IsFill() || path->IsClose());
    page->Add(path);
    page->Add(TPdfFontFillColor::Create(0));
    EXPECT_EQ(page->At(0), path);
    // Adding a command also sets its parent to the page.
    EXPECT_EQ(page->At(1)->Parent(), page.get());

    TPdfFont font;
    // For these options the text cannot be encoded, and Create gives null. Callers have to check
    // for it; empty text with a usable option still gives an object.
    for (const int option : {1, 3, 4}) {
        font.fontSet = std::make_shared<build::TCidFontSet>(21, 0, false, false, option);
        EXPECT_FALSE(TPdfText::Create({0, 0}, font, QStringLiteral("地盤"))) << option;
    }
    font.fontSet = std::make_shared<build::TCidFontSet>(21, 0, false, false, 5);
    auto text = TPdfText::Create({1, 2}, font, QString());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetKind(), 8);
    EXPECT_EQ(text->Operand(), "<>");

    // A text the font cannot encode records nothing and reports false.
    TPdf pdf;
    pdf.AddPage(3, false);
    pdf.Fonts().SelectFont(21, 0, 3, false, false);
    const unsigned before = pdf.CurrentPage()->Count();
    EXPECT_FALSE(pdf.TextOut(0, 0, QStringLiteral("地盤")));
    // The font command is recorded before the text is encoded, so it stays on the page when the
    // text fails.
    EXPECT_EQ(pdf.CurrentPage()->Count(), before + 1) << "only the font command";
}

} // namespace
