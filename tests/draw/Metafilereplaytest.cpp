// The metafile's replay in the painter's own units against the replay under
// the painter's scale: the same records onto the same images, which must
// come out the same.

#include "draw/Quarngdicanvas.h"
#include "draw/Quarnmetafile.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;
using quarn::draw::TGdiCanvas;
using quarn::draw::TLogFont;
using quarn::draw::TMetafile;

namespace {

// 35 logical units a pixel, as the drawing interface records a picture.
constexpr int kUnits = 35;
constexpr int kWidth = 200;
constexpr int kHeight = 160;

int u(double pixels)
{
    return static_cast<int>(pixels * kUnits);
}

// Records of straight edges only: lines of each pen style in widths from
// hair to 6 pixels, the canvas's own cosmetic pens, polylines, polygons
// filled and hollow, fills, texts at angles and upright, and an image.
void drawStraight(TMetafile& m)
{
    const int widths[] = {0, 9, 35, 70, 105, 210};
    int y = 4;
    for (int style = 1; style <= 4; ++style) {
        for (const int width : widths) {
            const int32_t pen = m.CreateGeometricPen(style, width, 0x203040 * style);
            m.SelectObject(pen);
            m.MoveTo(u(3), u(y));
            m.LineTo(u(60), u(y + 0.4));
            // A slanted and a vertical one.
            m.MoveTo(u(62), u(y));
            m.LineTo(u(90), u(y + 3.3));
            m.MoveTo(u(92 + style * 4 + width / 35.0), u(3));
            m.LineTo(u(92 + style * 4 + width / 35.0), u(50));
            m.SelectObject(TGdiCanvas::OwnPen);
            m.DeleteObject(pen);
            y += 2;
        }
    }
    for (const auto& [style, width] : {std::pair{1, 0}, {3, 1}, {2, 1}}) {
        m.SetCanvasPen(style, width, 0x0000C0);
        m.MoveTo(u(120), u(5 + width * 6));
        m.LineTo(u(195), u(9 + width * 7));
        m.LineTo(u(150), u(30 + width * 5));
    }
    // A polyline of short steps, as a curve of many points is drawn.
    const int32_t thick = m.CreateGeometricPen(1, 105, 0x00A000);
    m.SelectObject(thick);
    m.MoveTo(u(5), u(60));
    for (int i = 1; i <= 60; ++i) {
        m.LineTo(u(5 + i * 1.3), u(60 + (i % 7) * 1.7 + i * 0.2));
    }
    m.SelectObject(TGdiCanvas::OwnPen);
    m.DeleteObject(thick);
    m.SetBrush(true, 0xC0C0C0);
    m.Polygon({QPoint(u(100), u(100)), QPoint(u(130), u(98)), QPoint(u(120), u(120)), QPoint(u(104), u(115))});
    m.SetBrush(false, 0);
    m.Polygon({QPoint(u(135), u(100)), QPoint(u(165), u(103)), QPoint(u(150), u(125))});
    m.Rectangle(u(100.4), u(55), u(140), u(75.6));
    m.SetBrush(true, 0x4040FF);
    m.FillRect(u(170), u(100), u(190.5), u(110.5));
    m.Rectangle(u(101.3), u(78.6), u(139.7), u(95.2));
    // Texts: horizontal in each alignment, turned, and an upright column.
    m.SetTextColor(0x000000);
    for (const auto& [escapement, align] : {std::pair{0, quarn::draw::gdi::TA_LEFT},
                                            {0, quarn::draw::gdi::TA_CENTER | quarn::draw::gdi::TA_BASELINE},
                                            {900, quarn::draw::gdi::TA_RIGHT | quarn::draw::gdi::TA_BOTTOM},
                                            {450, quarn::draw::gdi::TA_LEFT}}) {
        TLogFont font;
        font.height = -u(11);
        font.escapement = escapement;
        font.faceName = u"ＭＳ ゴシック"_s;
        const int32_t handle = m.CreateFont(font);
        const int32_t previous = m.SelectObject(handle);
        m.SetTextAlign(align);
        m.TextOut(u(100 + escapement / 30.0), u(130 + escapement / 90.0), u"深度 12.5m"_s);
        m.SelectObject(previous);
        m.DeleteObject(handle);
    }
    TLogFont column;
    column.height = -u(10);
    column.escapement = 2700;
    column.faceName = u"@ＭＳ 明朝"_s;
    const int32_t handle = m.CreateFont(column);
    m.SelectObject(handle);
    m.TextOut(u(196), u(30), u"砂質土A"_s);
    m.SelectObject(TGdiCanvas::OwnFont);
    m.DeleteObject(handle);
    // An image stretched over a box that does not fall on whole pixels.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            image.setPixel(px, py, qRgb(px * 36, py * 50, 255 - px * 30));
        }
    }
    m.StretchDraw(QRect(u(60), u(140), u(23.5), u(15.2)), image);
}

// Records with curved edges: filled circles of radius 3 (the count-length
// diagram's points), ellipses, arcs, curves and a filled path, rectangles
// outlined with round joins and lines with round caps.
void drawCurved(TMetafile& m)
{
    const int32_t thick = m.CreateGeometricPen(1, 105, 0x00A000);
    m.SelectObject(thick);
    m.SetBrush(true, 0x0080FF);
    for (int i = 0; i < 12; ++i) {
        m.Ellipse(u(10 + i * 7) - u(3) + 1, u(85) - u(3) + 1, u(10 + i * 7) + u(3), u(85) + u(3));
    }
    m.SetBrush(false, 0);
    m.Rectangle(u(100), u(55), u(140), u(75));
    m.Ellipse(u(145), u(55), u(195), u(80));
    m.SetBrush(true, 0xC0C0C0);
    m.Rectangle(u(101.3), u(78.6), u(139.7), u(95.2));
    m.Ellipse(u(150), u(82), u(170.5), u(97));
    // Dotted arcs and curve, a filled path with a curve.
    const int32_t dotted = m.CreateGeometricPen(3, 70, 0x800080);
    m.SelectObject(dotted);
    m.DeleteObject(thick);
    m.Arc(u(5), u(95), u(45), u(125), u(45), u(110), u(5), u(110));
    m.Arc(u(50), u(95), u(90), u(125), u(70), u(95), u(90), u(110));
    m.MoveTo(u(5), u(150));
    m.PolyBezierTo(QPoint(u(30), u(120)), QPoint(u(60), u(160)), QPoint(u(90), u(130)));
    m.SetBrush(true, 0x00C0C0);
    m.MoveTo(u(170), u(120));
    m.BeginPath();
    m.LineTo(u(195), u(125));
    m.PolyBezierTo(QPoint(u(200), u(140)), QPoint(u(180), u(150)), QPoint(u(172), u(140)));
    m.LineTo(u(170), u(120));
    m.EndPath();
    m.FillPath();
    // The canvas's own pens beyond a pixel have round caps.
    for (const auto& [style, width] : {std::pair{1, 50}, {2, 80}}) {
        m.SetCanvasPen(style, width, 0x0000C0);
        m.MoveTo(u(120), u(5 + width / 10.0));
        m.LineTo(u(195), u(9 + width / 8.0));
        m.LineTo(u(150), u(30 + width / 20.0));
    }
}

struct Difference {
    int pixels = 0;    // pixels that differ at all
    int largest = 0;   // largest difference of one channel
    int unmoved = 0;   // differing pixels whose colour no neighbour has in the other image
    int64_t total = 0; // the largest channel difference of each pixel, summed
};

// Whether colour is at (x, y) or next to it in image.
bool nearby(const QImage& image, int x, int y, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() && image.pixel(nx, ny) == colour) {
                return true;
            }
        }
    }
    return false;
}

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (pa[x] == pb[x]) {
                continue;
            }
            ++d.pixels;
            const int largest = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                          std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
            d.largest = std::max(d.largest, largest);
            d.total += largest;
            if (!nearby(b, x, y, pa[x]) || !nearby(a, x, y, pb[x])) {
                ++d.unmoved;
            }
        }
    }
    return d;
}

struct ReplayCase {
    const char* name;
    QRectF target;
    QTransform painter; // the painter's transformation before the replay
    bool antialiased;
    bool clipped;
};

QImage replay(const TMetafile& m, const ReplayCase& c, TMetafile::TReplay mode)
{
    QImage image(kWidth + 40, kHeight + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
    painter.setTransform(c.painter);
    if (c.clipped) {
        painter.setClipRect(QRectF(20.5, 10, 120, 90));
    }
    m.Play(painter, c.target, mode);
    // What the replay leaves behind is the painter as it was.
    EXPECT_EQ(painter.transform(), c.painter) << c.name;
    EXPECT_EQ(painter.hasClipping(), c.clipped) << c.name;
    painter.end();
    return image;
}

TMetafile recorded(void (*draw)(TMetafile&))
{
    TMetafile m;
    m.SetSize(u(kWidth), u(kHeight));
    draw(m);
    return m;
}

int inked(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    return n;
}

const QRectF kPicture(0, 0, kWidth, kHeight);

// Targets that map the frame by a plain scale (and offset).
const ReplayCase kScaled[] = {
    {"the picture", kPicture, QTransform(), false, false},
    {"antialiased", kPicture, QTransform(), true, false},
    {"offset by a fraction", QRectF(7.25, 3.5, kWidth, kHeight), QTransform(), false, false},
    {"under a translated painter", kPicture, QTransform::fromTranslate(12, 9), false, false},
    {"clipped", kPicture, QTransform(), false, true},
    {"enlarged", QRectF(0, 0, kWidth * 1.17, kHeight * 1.17), QTransform(), false, false},
    {"enlarged and antialiased", QRectF(0, 0, kWidth * 1.17, kHeight * 1.17), QTransform(), true, false},
    {"under a scaled painter", kPicture, QTransform::fromScale(0.8, 0.8), false, false},
};

// Scaled by 1.37 and cut to whole pixels, as a printed page or an exported
// bitmap is: the factors differ by less than a thousandth.
const ReplayCase kTruncated[] = {
    {"truncated to whole pixels", QRectF(0, 0, 274, 219), QTransform(), false, false},
    {"truncated and antialiased", QRectF(0, 0, 274, 219), QTransform(), true, false},
};

// Only edges moved: aliased, each differing pixel has the other image's
// colour next to it (moved by one pixel), and all of them together are
// under 3 in 100 of the drawn pixels; antialiased, no pixel's coverage
// changes by more than largest (of 255), and the changes together are under
// 2 in 100 of the drawn pixels turned over.
void expectEdgesMovedAtMost(const TMetafile& m, const ReplayCase& c, int largest)
{
    const QImage before = replay(m, c, TMetafile::TReplay::UnderTransform);
    const QImage after = replay(m, c, TMetafile::TReplay::Mapped);
    const Difference d = compare(before, after);
    const int ink = inked(before);
    EXPECT_GT(ink, 1500) << c.name;
    if (c.antialiased) {
        EXPECT_LE(d.largest, largest) << c.name;
        EXPECT_LE(d.total, int64_t(255) * ink * 2 / 100) << c.name << ": " << d.total / 255 << " of " << ink;
    } else {
        EXPECT_EQ(d.unmoved, 0) << c.name;
        EXPECT_LE(d.total, int64_t(255) * ink * 3 / 100) << c.name << ": " << d.total / 255 << " of " << ink;
    }
}

} // namespace

// Straight edges land on the same pixels: the replay maps coordinates as
// Qt's transformation does, pen widths by the scale Qt takes from it, and
// draws texts and images under the scale as before.
TEST(MetafileReplay, StraightEdgesComeOutPixelForPixelAsUnderTheScale)
{
    const TMetafile m = recorded(drawStraight);
    for (const ReplayCase& c : kScaled) {
        const QImage before = replay(m, c, TMetafile::TReplay::UnderTransform);
        const QImage after = replay(m, c, TMetafile::TReplay::Mapped);
        const Difference d = compare(before, after);
        EXPECT_EQ(d.pixels, 0) << c.name << ": " << d.pixels << " pixels differ, by up to " << d.largest;
        EXPECT_GT(inked(after), 3000) << c.name;
    }
}

// Curves (circles, ellipses, arcs, Bezier segments, round joins and caps)
// Qt flattens into short lines by tolerances that do not all follow the
// transformation (those of a wide pen's offset curves among them), so a
// curve stroked under a scale and the same curve stroked in pixels are
// polygons of slightly different vertices. Only that may differ: an edge
// pixel here and there moved by one pixel (aliased: about 1 in 100 of the
// drawn pixels), or a little coverage along the edges (antialiased: under a
// quarter of a pixel's).
TEST(MetafileReplay, CurvedEdgesMoveByAPixelAtMost)
{
    const TMetafile m = recorded(drawCurved);
    for (const ReplayCase& c : kScaled) {
        expectEdgesMovedAtMost(m, c, 64);
    }
}

// Factors a little apart are mapped each by its own and pens widened by the
// larger, as Qt does under the transformation. But under unequal factors Qt
// strokes every line as a path in logical units (its line rasteriser takes
// only equal ones), whose outline it then stretches and fills by another
// rasteriser: straight edges as well move here and there by a pixel, and
// antialiased coverage differs a little more.
TEST(MetafileReplay, NearlyEqualFactorsMoveEdgesByAPixelAtMost)
{
    TMetafile m = recorded(drawStraight);
    drawCurved(m);
    for (const ReplayCase& c : kTruncated) {
        expectEdgesMovedAtMost(m, c, 96);
    }
}

// A stretched, turned or mirrored frame is not a plain scale: it is drawn
// under the painter's transformation, as ever.
TEST(MetafileReplay, StretchedTurnedOrMirroredTargetsKeepTheScaleInThePainter)
{
    TMetafile m = recorded(drawStraight);
    drawCurved(m);
    QTransform turned;
    turned.translate(40, 0).rotate(12);
    const ReplayCase cases[] = {
        {"stretched", QRectF(0, 0, kWidth, kHeight * 1.2), QTransform(), false, false},
        {"turned", kPicture, turned, false, false},
        {"mirrored", QRectF(kWidth, 0, -kWidth, kHeight), QTransform(), false, false},
    };
    for (const ReplayCase& c : cases) {
        const QImage before = replay(m, c, TMetafile::TReplay::UnderTransform);
        const QImage after = replay(m, c, TMetafile::TReplay::Mapped);
        EXPECT_EQ(compare(before, after).pixels, 0) << c.name;
        EXPECT_GT(inked(after), 3000) << c.name;
    }
}
