// The EMF and WMF bytes of fixed drawings, held as digests of the files that
// the writers produced before their speed work: a faster recording or writer
// must give the very same files. Each figure exercises a group of records
// (objects and their deletion, paths and curves, text, images, a large frame
// on the direct mapping, a long log and a dense graph).
//
// The text advances come from the shipped IPA fonts (fonts-ipafont). When a
// change is meant to alter the files, the failing expectation prints the new
// digests.

#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"

#include <QCryptographicHash>
#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace Qt::StringLiterals;
using quarn::TDrawIF;
using quarn::draw::TMetafile;

namespace {

// The order of calls is part of the expected result: moving, adding or dropping one can change the
// bytes and so both digests.
void shapes(TDrawIF& draw)
{
    draw.SetPaperSize(20000, 15000);
    draw.BeginDraw();
    // Style, width and colour change together in each round, so no two rounds share a pen. The
    // colour stays within its three bytes: 4 * 0x102030 = 0x4080C0.
    for (int style = 1; style <= 4; ++style) {
        draw.SetPenStyle(style);
        draw.SetPenWidth(style);
        draw.SetPenColor(0x102030 * style);
        draw.MoveTo(500, 500 + style * 400);
        draw.LineTo(9000, 700 + style * 400);
        draw.HorzLine(500, 3000 + style * 200, 4000);
        draw.VertLine(9500 + style * 200, 500, 3000);
    }
    draw.SetPenStyle(1);
    draw.SetPenWidth(1);
    for (int i = 0; i < 6; ++i) {
        // A new colour in each round makes the brush change between groups of shapes. The last is
        // 0x00FFFF - 5 * 0x2010 = 0x005FAF, so the subtraction does not go below zero.
        draw.SetBrushColor(0x00FFFF - i * 0x2010);
        quarn::draw::TDrawRect r{1000 + i * 1500, 5000, 2000 + i * 1500, 6000};
        draw.FillRect(r);
        // The remainders give each kind of shape both values of its last argument within the six
        // rounds.
        draw.Rectangle(1000 + i * 1500, 6500, 1000, 800, i % 2 == 0);
        draw.Circle(1500 + i * 1500, 8000, 300 + i * 20, i % 2 == 1);
        draw.Ellipse(1500 + i * 1500, 9000, 400, 200, i % 3 == 0);
        draw.Triangle(1000 + i * 1500, 10500, 900, 700, i % 2 == 0);
    }
    draw.Arc(12000, 1000, 16000, 5000, 16000, 3000, 12000, 3000);
    draw.MoveTo(12000, 6000);
    draw.BezierTo(13000, 5000, 15000, 9000, 16000, 6000);
    draw.LineTo(16000, 8000);
    // The three flushes in this figure pass different flags, over paths that mix curves and lines,
    // so a change in how one combination is written shows in the digest.
    draw.FlushPath(true, true, true);
    draw.MoveTo(12000, 9000);
    draw.LineTo(14000, 9500);
    draw.BezierTo(15000, 9000, 15500, 11000, 17000, 10000);
    draw.FlushPath(false, false, true);
    draw.SetBrushColor(0x8080FF);
    draw.MoveTo(12000, 11000);
    draw.LineTo(18000, 11000);
    draw.LineTo(15000, 14000);
    draw.FlushPath(true, true, false);
    draw.EndDraw();
}

void texts(TDrawIF& draw)
{
    draw.SetPaperSize(21000, 29700);
    draw.BeginDraw();
    const int32_t codes[] = {9, 10, 12, 17, 18, 20, 33, 34, 36};
    int y = 1000;
    for (int type = 1; type <= 3; ++type) {
        draw.SetFontType(type);
        for (const int32_t code : codes) {
            draw.SetFontSize(8 + (code % 5));
            // The factor keeps the three colour bytes apart: the largest code gives 36 * 0x030507
            // = 0x6CB4FC. A code above 36 would make 7 * code pass 255 and carry into the next
            // byte.
            draw.SetFontColor(code * 0x030507);
            // € and ½ are not in code page 932, so the WMF digest also holds what the writer puts
            // in place of characters it cannot encode.
            draw.TextOut(2000 + (code % 7) * 1000, y, code, u"地層 N値 €½ %1"_s.arg(code));
            // 3 types times 9 codes make 27 lines, from y = 1000 to 14000, clear of the texts that
            // start at 20000.
            y += 500;
        }
    }
    draw.SetFontStyle(true, true, true);
    draw.SetFontAngle(90);
    draw.TextOut(15000, 20000, 9, u"回転した文字"_s);
    // Font settings stay on the interface until changed, so angle and style go back before the
    // fitted text, and the width ratio goes back after it.
    draw.SetFontAngle(0);
    draw.SetFontStyle(false, false, false);
    draw.SetFontWidthRatio(60);
    draw.TextOutFit(1000, 20000, 3000, 9, u"幅に合わせる長い文字列"_s);
    draw.SetFontWidthRatio(100);
    // One string brings three kinds of line break: between Japanese characters, at the spaces of
    // the Latin words, and at the explicit newline.
    draw.TextBox(1000, 22000, 4000, 9,
                 u"折り返される長い説明文です。 Latin words wrap at spaces too, and 改行も\n二行目"_s);
    // A leading @ names the Windows face whose glyphs lie on their side for vertical writing;
    // turned by 270 degrees the line reads from top to bottom.
    draw.SetFontName(u"@ＭＳ 明朝"_s, 0);
    draw.SetFontAngle(270);
    draw.TextOut(18000, 1000, 9, u"縦書きABC"_s);
    draw.EndDraw();
}

void images(TDrawIF& draw)
{
    draw.SetPaperSize(10000, 10000);
    draw.BeginDraw();
    QImage picture(7, 5, QImage::Format_RGB32);
    // Each pixel gets its own value, and no channel passes 255: the largest are 6 * 30 = 180, 4 *
    // 50 = 200 and 10 * 20 = 200. The odd size of 7 by 5 shows swapped or flipped rows.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 30, y * 50, (x + y) * 20));
    draw.DrawImage(1000, 1000, 4000, 3000, &picture, 7, 5, QString());
    // The line comes after the image and has no FlushPath, so the digests also hold how EndDraw
    // treats lines not yet flushed.
    draw.MoveTo(0, 0);
    draw.LineTo(10000, 10000);
    draw.EndDraw();
}

// Straight on the canvas: objects made, selected back and deleted, and
// records the drawing interface does not reach.
void canvasCalls(TMetafile& m)
{
    // No BeginDraw here: the canvas takes its size and records directly, and object handles are
    // the caller's to select and delete.
    m.SetSize(8000, 6000);
    quarn::draw::TLogFont font;
    font.height = -350;
    font.faceName = u"ＭＳ ゴシック"_s;
    const int32_t f1 = m.CreateFont(font);
    font.escapement = 900;
    font.weight = 700;
    const int32_t f2 = m.CreateFont(font);
    const int32_t p1 = m.CreateGeometricPen(2, 25, 0x0000FF);
    const int32_t p2 = m.CreateGeometricPen(4, 5, 0x00FF00);
    m.SelectObject(f1);
    m.SelectObject(p1);
    m.SetTextAlign(quarn::draw::gdi::TA_CENTER | quarn::draw::gdi::TA_BOTTOM);
    m.SetTextColor(0x112233);
    m.TextOut(4000, 3000, u"中央"_s);
    // The second font is selected before the first is deleted, and the pens below follow the same
    // order, because GDI does not delete an object that is still selected.
    m.SelectObject(f2);
    m.DeleteObject(f1);
    m.TextOut(1000, 3000, u"縦"_s);
    m.SelectObject(p2);
    m.DeleteObject(p1);
    m.MoveTo(100, 100);
    m.PolyBezierTo(QPoint(2000, 0), QPoint(3000, 3000), QPoint(5000, 1000));
    m.SetBrush(true, 0x00AA00);
    // The first point is repeated at the end, so the record holds four points for a triangle.
    m.Polygon({QPoint(100, 5000), QPoint(2000, 4000), QPoint(3000, 5900), QPoint(100, 5000)});
    // The calls up to EndPath build the path without drawing it. FillPath needs the finished path,
    // so it has to follow EndPath.
    m.BeginPath();
    m.MoveTo(5000, 5000);
    m.LineTo(7000, 5000);
    m.PolyBezierTo(QPoint(7500, 5500), QPoint(6500, 5900), QPoint(5000, 5000));
    m.EndPath();
    m.FillPath();
    m.SetBrush(false, 0);
    m.Ellipse(6000, 100, 7900, 1500);
    m.Arc(6000, 2000, 7900, 3000, 7900, 2500, 6000, 2500);
    m.SetCanvasPen(3, 2, 0x808080);
    m.Rectangle(200, 200, 7800, 5800);
    m.FillRect(300, 300, 700, 700);
    // The canvas's own font and pen replace f2 and p2, so that neither is selected when it is
    // deleted.
    m.SelectObject(quarn::draw::TGdiCanvas::OwnFont);
    m.DeleteObject(f2);
    m.SelectObject(quarn::draw::TGdiCanvas::OwnPen);
    m.DeleteObject(p2);
    // Every pixel set: the records carry them, so unset ones would make the
    // files depend on what the heap held.
    QImage picture(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 80, y * 120, 40 + x * y * 60));
    m.StretchDraw(QRect(4000, 4000, 1000, 800), picture);
}

// A paper whose screen-pixel size in 1/100 mm overflows 32 bits: the
// drawing goes straight into the finished picture.
void large(TDrawIF& draw)
{
    // 600000000 * 50800 / 1920 = 15875000000, far above the 32-bit limit of 2147483647, while the
    // height alone would fit.
    draw.SetPaperSize(600000000, 2000);
    draw.BeginDraw();
    draw.MoveTo(0, 0);
    draw.LineTo(300000000, 1000);
    draw.TextOut(1000, 1000, 9, u"大"_s);
    draw.EndDraw();
}

void boringLog(TDrawIF& draw)
{
    // Exactly 120 layers of 20 units, so the last one ends at the paper's lower edge, 2400.
    draw.SetPaperSize(600, 120 * 20);
    draw.BeginDraw();
    for (int i = 0; i < 120; ++i) {
        const int top = i * 20;
        // Seven colours repeat down the log, so the brush changes at each layer and colours used
        // before come back.
        draw.SetBrushColor(0x00FFFF - (i % 7) * 0x1010);
        draw.Rectangle(100, top, 200, 20, true);
        for (int h = 1; h <= 3; ++h) {
            draw.MoveTo(100 + h * 50, top);
            // Each stroke leans 20 to the left over the layer's height: for h = 1 it runs from x =
            // 150 to 130. All three stay inside the box from 100 to 300.
            draw.LineTo(100 + h * 50 - 20, top + 20);
        }
        // One flush for the three strokes, so each layer has a path of three separate pieces.
        draw.FlushPath(false, false, true);
        draw.TextOut(320, top + 10, 17, u"砂混じりシルト %1"_s.arg(i));
    }
    draw.EndDraw();
}

void graph(TDrawIF& draw)
{
    draw.SetPaperSize(2000, 2000);
    draw.BeginDraw();
    // The cast cuts towards zero, so the curve stays between 201 and 1799 on a paper 2000 high; i
    // = 157 gives 1000 + 799.
    const auto y = [](int i) { return 1000 + static_cast<int>(std::sin(i * 0.01) * 800); };
    draw.MoveTo(0, y(0));
    for (int i = 1; i < 2000; ++i)
        draw.LineTo(i, y(i));
    // The flush comes after the loop, which leaves 1999 lines in a single path. The 667 circles
    // that follow are shapes of their own.
    draw.FlushPath(false, false, true);
    for (int i = 0; i < 2000; i += 3)
        draw.Circle(i, y(i), 4, true);
    draw.EndDraw();
}

// Keeps the first 32 hex digits, 128 of the hash's 256 bits, so an expected string must have
// exactly that length to match.
std::string digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32).toStdString();
}

// Pairs a drawing with the digests of its two files; the name appears in the failure message.
struct Figure {
    const char* name;
    std::function<void(TDrawIF&)> draw;
    const char* emf;
    const char* wmf;
};

} // namespace

TEST(MetafileBytes, EveryFigureWritesTheSameFilesAsBefore)
{
    const Figure figures[] = {
        {"shapes", shapes, "e7e4d6fd0995a747108599d18ea853e7", "9f990b99754604997715b22b098217ac"},
        {"texts", texts, "e2a203c4b72a9146531b01771bcd036e", "e341f7dd576a76bfcae13179c4ac10d9"},
        {"images", images, "f771bddf99a95002dded8854080b4df2", "a68df1a8c91cb966fc639f164e27739d"},
        {"large", large, "dbe5ea62963be7347d697d76611888de", "cc95aa87c12a55957850f6c2c30e2963"},
        {"log", boringLog, "d2993fdbb393339741c464aa93b4ed7b", "2c0d718ff89a531fb1d2f341d3add4a7"},
        {"graph", graph, "7f7d67c4f58fb9e0839eea70879115ab", "1b367800cabc77c8cc4a1b9e48e29d17"},
        // A second drawing on the same interface starts a fresh picture.
        {"log then graph",
         [](TDrawIF& d) {
             // Both functions begin and end their own drawing. The EMF digest equals that of the
             // graph alone, so nothing of the log reaches that file. The WMF digest differs from
             // the lone graph's and needs its own entry.
             boringLog(d);
             graph(d);
         },
         "7f7d67c4f58fb9e0839eea70879115ab", "ac623f950770fabe18a0deb8fb75554f"},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        // A new interface for each figure, so fonts, pens and colours set by one cannot change the
        // bytes of the next.
        TDrawIF draw(2, false);
        f.draw(draw);
        const TMetafile* metafile = draw.GetMetafile();
        ASSERT_NE(metafile, nullptr);
        // Both formats are saved from one recorded picture. EXPECT lets the second digest print
        // when the first fails, so one run shows both new values.
        EXPECT_EQ(digest(metafile->SaveToStream(TMetafile::TFormat::Emf)), std::string(f.emf));
        EXPECT_EQ(digest(metafile->SaveToStream(TMetafile::TFormat::Wmf)), std::string(f.wmf));
    }
}

TEST(MetafileBytes, CanvasRecordsWriteTheSameFilesAsBefore)
{
    TMetafile metafile;
    canvasCalls(metafile);
    EXPECT_EQ(digest(metafile.SaveToStream(TMetafile::TFormat::Emf)), std::string("30719c6ae3d94912a6472328569acb5d"));
    EXPECT_EQ(digest(metafile.SaveToStream(TMetafile::TFormat::Wmf)), std::string("8bfcacd04533035653b3ee5bac041978"));
    // An empty frame: header and end record only.
    TMetafile empty;
    // The height of 500 does not help: one side of zero empties the frame, and the MoveTo below
    // must leave no record.
    empty.SetSize(0, 500);
    empty.MoveTo(1, 1);
    EXPECT_EQ(digest(empty.SaveToStream(TMetafile::TFormat::Emf)), std::string("6c90f0d5f65cf37861ecface98514a09"));
    EXPECT_EQ(digest(empty.SaveToStream(TMetafile::TFormat::Wmf)), std::string("ea1e6478a6be154b4355ede4392aa6a4"));
}
