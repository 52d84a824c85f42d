// The GDI back-end on the metafile's record list, with a canvas of fixed
// text metrics; the screen back-end's bitmap.

#include "Recordingbackend.h"

#include "draw/Quarndrawdisp.h"
#include "draw/Quarndrawgdi.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarngdicanvas.h"
#include "draw/Quarnmetafile.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using quarn::TDrawIF;
using quarn::draw::TDrawGdi;
using quarn::draw::TMetafile;
using quarn::draw::TMetaRecord;
using quarn::draw::TMetaRecordType;

namespace {

// Every text measures the same, so placements can be checked exactly.
class TFixedMetafile : public TMetafile {
public:
    // Public, so that a test can change the measure in the middle, for instance to 0 by 0.
    QSize extent{1500, 300};
    QSize TextExtent(const QString&) override { return extent; }
};

// Puts a canvas from outside, or none at all, in the place of the one a back-end would use, so
// that tests can read the records it leaves.
class TTestGdi : public TDrawGdi {
public:
    explicit TTestGdi(quarn::draw::TGdiCanvas* canvas) { canvas_ = canvas; }
    // The font and the cached pens are let go here, ahead of the base class's own destruction.
    ~TTestGdi() override
    {
        font_.DeleteHandle();
        penCache_.clear();
    }
};

// Gives copies in the order of drawing, which the tests rely on when they take first() or last()
// of one type.
QVector<TMetaRecord> recordsOf(const TMetafile& metafile, TMetaRecordType type)
{
    QVector<TMetaRecord> out;
    for (const TMetaRecord& r : metafile.Records()) {
        if (r.type == type) {
            out.append(r);
        }
    }
    return out;
}

class Gdi : public ::testing::Test {
protected:
    TFixedMetafile canvas;
    // Declared after the canvas because it takes its address. Members are destroyed in reverse
    // order, so the canvas outlives the back-end that draws on it.
    TTestGdi gdi{&canvas};
    void SetUp() override
    {
        canvas.SetSize(10000, 10000);
        gdi.Begin();
        // Begin leaves records of its own; clearing them lets a test count just what its calls
        // add.
        canvas.Clear();
    }
};

} // namespace

TEST_F(Gdi, SmallCirclesAreOctagonsLargeOnesEllipses)
{
    gdi.Circle(100, 100, 10, false);
    gdi.Circle(-5, 0, 10, true);
    gdi.Circle(0, 0, 50, false);
    const auto polygons = recordsOf(canvas, TMetaRecordType::Polygon);
    ASSERT_EQ(polygons.size(), 2);
    // The slanted corners lie 10 * 0.7071 = 7.07 from the centre on each axis, and the sum is cut
    // toward zero: 100 - 7.07 gives 92, while 0 - 7.07 in the second circle gives -7. Rounding
    // down would give -8 there.
    EXPECT_EQ(polygons[0].points, (QVector<QPoint>{{110, 100}, {107, 92}, {100, 90}, {92, 92}, {90, 100}, {92, 107},
                                                  {100, 110}, {107, 107}}));
    EXPECT_EQ(polygons[1].points, (QVector<QPoint>{{5, 0}, {2, -7}, {-5, -10}, {-12, -7}, {-15, 0}, {-12, 7},
                                                  {-5, 10}, {2, 7}}));
    const auto ellipses = recordsOf(canvas, TMetaRecordType::Ellipse);
    ASSERT_EQ(ellipses.size(), 1);
    // The box is one unit short on the left and top: -49 where centre minus radius is -50.
    EXPECT_EQ(ellipses[0].values, (QVector<int32_t>{-49, -49, 50, 50}));
    // The filled one is wrapped in a solid brush and a clear one.
    const auto brushes = recordsOf(canvas, TMetaRecordType::Brush);
    ASSERT_EQ(brushes.size(), 2);
    EXPECT_EQ(brushes[0].values[0], 1);
    EXPECT_EQ(brushes[1].values[0], 0);
}

TEST_F(Gdi, PensComeFromTheWidthTableAndTheCache)
{
    // Codes outside the table, here 10 and -1, fall back to 13.
    EXPECT_EQ(TDrawGdi::PenWidthFromCode(10), 13);
    EXPECT_EQ(TDrawGdi::PenWidthFromCode(-1), 13);
    EXPECT_EQ(TDrawGdi::PenWidthFromCode(9), 200);

    // Width code 3 is 25, and the last argument is the style. Style 2 needs a geometric pen, style
    // 1 uses the canvas's own, so going from 2 to 1 and back creates one pen and selects it twice.
    gdi.SetPen(quarn::TPenSet(3, 0x0000FF, 2), 100);
    gdi.SetPenStyle(1, 100);
    gdi.SetPenStyle(2, 100);
    const auto created = recordsOf(canvas, TMetaRecordType::CreatePen);
    ASSERT_EQ(created.size(), 1) << "one geometric pen for one style, width and colour";
    EXPECT_EQ(created[0].values, (QVector<int32_t>{2, 25, 0x0000FF}));
    int selections = 0;
    for (const TMetaRecord& r : canvas.Records()) {
        if (r.type == TMetaRecordType::Select && r.handle == created[0].handle) {
            ++selections;
        }
    }
    EXPECT_EQ(selections, 2);
    // The solid step made the canvas pen current again (toggled through dash).
    const auto canvasPens = recordsOf(canvas, TMetaRecordType::CanvasPen);
    ASSERT_EQ(canvasPens.size(), 2);
    EXPECT_EQ(canvasPens[0].values[0], 2);
    EXPECT_EQ(canvasPens[1].values, (QVector<int32_t>{1, 25, 0x0000FF}));

    // Solid while the canvas pen is in use changes nothing.
    gdi.SetPenStyle(1, 100);
    const qsizetype before = canvas.Records().size();
    gdi.SetPenStyle(1, 100);
    EXPECT_EQ(canvas.Records().size(), before);
    // End lets go of a geometric pen still selected before deleting it.
    gdi.SetPenStyle(3, 100);
    gdi.End();
    const TMetaRecord& last = canvas.Records().last();
    // GDI does not delete an object that is still selected, so the canvas's own pen has to be put
    // back first. The deletion is therefore the last record.
    EXPECT_EQ(last.type, TMetaRecordType::Delete);
    EXPECT_EQ(canvas.SelectedPenHandle(), quarn::draw::TGdiCanvas::OwnPen);
}

TEST_F(Gdi, FontTypesFacesAnglesAndWidths)
{
    gdi.SetFontType(3);
    auto fonts = recordsOf(canvas, TMetaRecordType::CreateFont);
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts[0].font.faceName, u"@ＭＳ 明朝");
    // Escapement is in tenths of a degree; 2700 turns the line to run downward.
    EXPECT_EQ(fonts[0].font.escapement, 2700);
    EXPECT_TRUE(gdi.VerticalWriting());
    const qsizetype before = canvas.Records().size();
    gdi.SetFontType(0);
    gdi.SetFontType(5);
    // Types 0 and 5 leave the font alone and do not even record a new one.
    EXPECT_EQ(canvas.Records().size(), before);

    gdi.SetFontName(u"ＭＳ ゴシック"_s, 1);
    EXPECT_FALSE(gdi.VerticalWriting());
    gdi.SetFontAngle(90);
    fonts = recordsOf(canvas, TMetaRecordType::CreateFont);
    // A text turned by 90 degrees is still horizontal writing: the face decides that, not the
    // angle.
    EXPECT_EQ(fonts.last().font.escapement, 900);
    EXPECT_FALSE(gdi.VerticalWriting());

    gdi.SetFontAngle(0);
    gdi.SetFontHeight(250);
    gdi.SetFontWidthRatio(80);
    // 100 is 80 percent of half the height, 125. At a ratio of 100 the width is 0 instead, which
    // leaves it to the font. The negative height asks for character height without the internal
    // leading.
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::CreateFont).last().font.width, 100);
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::CreateFont).last().font.height, -250);
    gdi.SetFontWidthRatio(100);
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::CreateFont).last().font.width, 0);
    gdi.SetFontSize(10);
    EXPECT_EQ(gdi.CurrentFont().Height, 352);

    // Every font object replaced is deleted exactly once; the canvas's own never.
    int deletes = 0;
    for (const TMetaRecord& r : canvas.Records()) {
        deletes += r.type == TMetaRecordType::Delete ? 1 : 0;
    }
    EXPECT_EQ(deletes + 1, static_cast<int>(recordsOf(canvas, TMetaRecordType::CreateFont).size()))
        << "all but the current one";
    gdi.End();
    EXPECT_EQ(canvas.SelectedFontHandle(), quarn::draw::TGdiCanvas::OwnFont);
}

TEST_F(Gdi, TextIsPlacedByItsPositionCode)
{
    // The fixed measure is 1500 wide. 1000 of that is 66 percent, which comes out as 60 here, and
    // a text that fits keeps 100.
    EXPECT_EQ(gdi.FitTextRatio(1000, u"x"_s), 60);
    EXPECT_EQ(gdi.FitTextRatio(2000, u"x"_s), 100);

    gdi.TextOut(5000, 4000, 18, u"中央"_s);
    auto texts = recordsOf(canvas, TMetaRecordType::TextOut);
    ASSERT_EQ(texts.size(), 1);
    // An unturned text is placed by arithmetic: code 18 moves it back by half of the measured 1500
    // by 300, and the canvas alignment stays 0.
    EXPECT_EQ(texts[0].values, (QVector<int32_t>{5000 - 750, 4000 - 150}));
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::TextAlign).last().values[0], 0);
    gdi.TextOut(5000, 4000, 9, u"左上"_s);
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::TextOut).last().values, (QVector<int32_t>{5000, 4000}));

    gdi.SetFontAngle(30);
    gdi.TextOut(5000, 4000, 34, u"回転"_s);
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::TextOut).last().values, (QVector<int32_t>{5000, 4000}));
    // A turned text is handed over at the given point and GDI aligns it: 14 is TA_CENTER, 6, plus
    // TA_BOTTOM, 8, for position code 34.
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::TextAlign).last().values[0], 14);

    // A boxed text: one text record per wrapped line.
    gdi.SetFontAngle(0);
    canvas.Clear();
    gdi.SetFontHeight(300);
    gdi.TextBox(0, 0, 2000, 9, u"一行目\n二行目\n三行目"_s);
    // Each line measures 1500 and fits the width of 2000, so only the line breaks divide the text.
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::TextOut).size(), 3);

    // A text measured 0 wide is drawn unchanged.
    canvas.extent = QSize(0, 0);
    // Half of 0 moves nothing, so the centred text lands on the point itself. The ratio must not
    // be worked out by dividing by the measured width.
    gdi.TextOutFit(10, 20, 5, 18, u"x"_s);
    EXPECT_EQ(recordsOf(canvas, TMetaRecordType::TextOut).last().values, (QVector<int32_t>{10, 20}));
    EXPECT_EQ(gdi.FitTextRatio(-5, u"x"_s), 100);
}

TEST_F(Gdi, PathsReplayOnlyWhenTheyHaveTwoPoints)
{
    gdi.MoveTo(10, 10);
    gdi.EndPath(true, true, true);
    EXPECT_TRUE(canvas.Records().isEmpty());
    gdi.MoveTo(0, 0);
    gdi.LineTo(100, 0);
    gdi.BezierTo(100, 50, 50, 100, 0, 100);
    gdi.EndPath(true, true, false);
    QVector<TMetaRecordType> types;
    for (const TMetaRecord& r : canvas.Records()) {
        types << r.type;
    }
    // The curve is replayed as a curve and not flattened. The LineTo after it closes the figure
    // back to its start, and the brush is set before the fill and cleared after it.
    EXPECT_EQ(types, (QVector<TMetaRecordType>{TMetaRecordType::Brush, TMetaRecordType::BeginPath,
                                                TMetaRecordType::MoveTo, TMetaRecordType::LineTo,
                                                TMetaRecordType::PolyBezierTo, TMetaRecordType::LineTo,
                                                TMetaRecordType::EndPath, TMetaRecordType::FillPath,
                                                TMetaRecordType::Brush}));
}

TEST(GdiWithoutCanvas, MeasuresAtTheHeightSetBeforeBegin)
{
    TTestGdi gdi(nullptr);
    gdi.SetFontHeight(1000);
    const int32_t wide = gdi.TextWidth(u"ABC"_s);
    gdi.SetFontHeight(250);
    const int32_t narrow = gdi.TextWidth(u"ABC"_s);
    // Four times the height should give about four times the width. Checking for three leaves room
    // for rounding in whatever font is installed.
    EXPECT_GT(wide, 3 * narrow);
    EXPECT_GT(narrow, 0);
    // Drawing without a canvas does nothing and does not fail.
    gdi.Circle(0, 0, 10, true);
    gdi.TextOut(0, 0, 18, u"x"_s);
    gdi.MoveTo(0, 0);
    gdi.LineTo(5, 5);
    gdi.EndPath(true, true, true);
    gdi.SetPenStyle(2, 100);
    gdi.End();
}

namespace {

// Gives a null rectangle for an all-white image. Joining a null rectangle with the first pixel
// found yields just that pixel, so no starting value is needed.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

} // namespace

TEST(Screen, DrawsIntoAWhiteBitmapOfThePaperSize)
{
    TDrawIF draw(1, false);
    draw.SetPaperSize(400, 300);
    draw.BeginDraw();
    draw.SetBrushColor(0x0000FF);
    draw.RectangleLTRB(50, 50, 150, 100, true);
    draw.EndDraw();
    QImage* bitmap = draw.GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->size(), QSize(400, 300));
    // The brush colour 0x0000FF has red in its lowest byte, so the pixel is red and not blue.
    EXPECT_EQ(bitmap->pixel(100, 75), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap->pixel(200, 200), qRgb(255, 255, 255));
    EXPECT_EQ(draw.GetMetafile(), nullptr);

    draw.SetPaperSize(120, 60);
    draw.BeginDraw();
    draw.EndDraw();
    // The pointer was fetched before the second drawing, so the size seen through it also shows
    // that the same image object is used again.
    EXPECT_EQ(bitmap->size(), QSize(120, 60));
    EXPECT_TRUE(inkBounds(*bitmap).isNull()) << "nothing of the first drawing is left";

    // Empty, negative and far too large sizes end in a null bitmap; 100000 by 100000 pixels of
    // four bytes would need 40 GB. The drawing calls in between have to cope with that.
    for (const QSize paper : {QSize(0, 0), QSize(-5, 10), QSize(100000, 100000)}) {
        draw.SetPaperSize(paper.width(), paper.height());
        draw.BeginDraw();
        draw.RectangleLTRB(0, 0, 10, 10, true);
        draw.TextOut(1, 1, 9, u"x"_s);
        draw.EndDraw();
        EXPECT_TRUE(draw.GetBitmap()->isNull()) << paper.width();
    }
}

TEST(Screen, VerticalFontsRunDownwardHorizontalOnesAcross)
{
    TDrawIF draw(1, false);
    draw.SetPaperSize(600, 600);
    draw.BeginDraw();
    draw.SetFontName(u"@ＭＳ ゴシック"_s, 4);
    draw.SetFontHeight(40);
    draw.TextOut(300, 100, 9, u"縦書き"_s);
    draw.EndDraw();
    const QRect vertical = inkBounds(*draw.GetBitmap());
    ASSERT_FALSE(vertical.isNull());
    // Only the shape of the inked area is compared, because the glyph sizes depend on the fonts
    // installed.
    EXPECT_GT(vertical.height(), vertical.width());
    EXPECT_GE(vertical.top(), 100);

    // A new BeginDraw starts from a white bitmap, so the vertical text does not widen the area
    // measured below.
    draw.BeginDraw();
    draw.SetFontName(u"ＭＳ ゴシック"_s, 2);
    draw.SetFontHeight(40);
    draw.TextOut(100, 100, 9, u"横書き"_s);
    draw.EndDraw();
    const QRect horizontal = inkBounds(*draw.GetBitmap());
    ASSERT_FALSE(horizontal.isNull());
    EXPECT_GT(horizontal.width(), horizontal.height());
}

TEST(GdiBadInput, ExtremeValuesDrawWithoutFailing)
{
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    // Kind 1 draws on the screen bitmap, 2 into a metafile and 3 into the DXF back-end. Apart from
    // the metafile's contents nothing is compared: getting to the end is the test.
    for (const int kind : {1, 2, 3}) {
        TDrawIF draw(kind, false);
        // Together with the extreme coordinates this ratio gives products that do not fit 32 bits.
        draw.SetResolutionRatio(100);
        draw.SetPaperSize(200, 200);
        draw.BeginDraw();
        draw.SetPen(quarn::TPenSet(99, min, 77), 100);
        draw.SetFontType(7);
        draw.SetFontHeight(max);
        draw.SetFontWidthRatio(min);
        draw.SetFontAngle(max);
        draw.TextOut(max, min, 255, u"巨大"_s);
        draw.TextBox(min, max, max, 36, u"箱\r\n入り"_s);
        draw.TextOutFit(0, 0, min, 18, u"x"_s);
        draw.SetFontHeight(0);
        draw.TextOut(10, 10, 18, u"零"_s);
        draw.Circle(max, min, max, true);
        draw.Ellipse(min, max, min, max, true);
        draw.Triangle(max, max, min, min, true);
        draw.Rectangle(min, min, max, max, true);
        draw.Arc(min, min, max, max, 0, 0, 0, 0);
        draw.MoveTo(min, min);
        draw.BezierTo(max, max, min, max, max, min);
        draw.LineTo(max, max);
        draw.FlushPath(true, true, true);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The image is real but its pixel size is passed as 0 by 0, which must not become a
        // divisor.
        draw.DrawImage(0, 0, max, max, &image, 0, 0, QString());
        draw.EndDraw();
        // The screen back-end has no metafile and gives a null pointer, so the stream is asked for
        // only with kind 2.
        if (kind == 2) {
            EXPECT_FALSE(draw.GetMetafile()->SaveToStream().isEmpty());
        }
    }
}
