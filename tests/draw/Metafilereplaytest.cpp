// The metafile's replay in the painter's own units against the replay under
// the painter's scale: the same records onto the same images, which must
// come out the same.

#include "draw/Quarngdicanvas.h"
#include "draw/Quarnmetafile.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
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

// Every kind of record the replay draws: lines of each pen style in widths
// from hair to 6 pixels, the canvas's own round-capped pens, polylines,
// polygons filled and hollow, rectangles, fills, circles and ellipses,
// arcs, curves, filled paths, texts at angles and upright, and an image.
void drawRecords(TMetafile& m)
{
    m.SetSize(u(kWidth), u(kHeight));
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
    // The canvas's own pens: cosmetic for 0 and 1, round-capped beyond.
    for (const auto& [style, width] : {std::pair{1, 0}, {3, 1}, {1, 50}, {2, 80}}) {
        m.SetCanvasPen(style, width, 0x0000C0);
        m.MoveTo(u(120), u(5 + width / 10.0));
        m.LineTo(u(195), u(9 + width / 8.0));
        m.LineTo(u(150), u(30 + width / 20.0));
    }
    // A polyline of short steps, as a curve of many points is drawn.
    const int32_t thick = m.CreateGeometricPen(1, 105, 0x00A000);
    m.SelectObject(thick);
    m.MoveTo(u(5), u(60));
    for (int i = 1; i <= 60; ++i) {
        m.LineTo(u(5 + i * 1.3), u(60 + (i % 7) * 1.7 + i * 0.2));
    }
    // Filled circles of radius 3, the count-length diagram's points.
    m.SetBrush(true, 0x0080FF);
    for (int i = 0; i < 12; ++i) {
        m.Ellipse(u(10 + i * 7) - u(3) + 1, u(85) - u(3) + 1, u(10 + i * 7) + u(3), u(85) + u(3));
    }
    // Hollow and filled rectangles and ellipses, a polygon both ways.
    m.SetBrush(false, 0);
    m.Rectangle(u(100), u(55), u(140), u(75));
    m.Ellipse(u(145), u(55), u(195), u(80));
    m.SetBrush(true, 0xC0C0C0);
    m.Rectangle(u(101.3), u(78.6), u(139.7), u(95.2));
    m.Ellipse(u(150), u(82), u(170.5), u(97));
    m.Polygon({QPoint(u(100), u(100)), QPoint(u(130), u(98)), QPoint(u(120), u(120)), QPoint(u(104), u(115))});
    m.SetBrush(false, 0);
    m.Polygon({QPoint(u(135), u(100)), QPoint(u(165), u(103)), QPoint(u(150), u(125))});
    m.SelectObject(TGdiCanvas::OwnPen);
    m.SetBrush(true, 0x4040FF);
    m.FillRect(u(170), u(100), u(190.5), u(110.5));
    // Arcs and a curve with a dotted pen, a filled path with a curve.
    const int32_t dotted = m.CreateGeometricPen(3, 70, 0x800080);
    m.SelectObject(dotted);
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
    m.SelectObject(TGdiCanvas::OwnPen);
    m.DeleteObject(dotted);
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

struct Difference {
    int pixels = 0;  // pixels that differ at all
    int largest = 0; // largest difference of one channel
};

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
            d.largest = std::max({d.largest, std::abs(qRed(pa[x]) - qRed(pb[x])),
                                  std::abs(qGreen(pa[x]) - qGreen(pb[x])), std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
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

} // namespace

TEST(MetafileReplay, InThePaintersUnitsMatchesTheReplayUnderItsScale)
{
    TMetafile m;
    drawRecords(m);
    const QRectF picture(0, 0, kWidth, kHeight);
    const ReplayCase cases[] = {
        {"the picture", picture, QTransform(), false, false},
        {"antialiased", picture, QTransform(), true, false},
        {"offset by a fraction", QRectF(7.25, 3.5, kWidth, kHeight), QTransform(), false, false},
        {"under a translated painter", picture, QTransform::fromTranslate(12, 9), false, false},
        {"clipped", picture, QTransform(), false, true},
        {"enlarged", QRectF(0, 0, kWidth * 1.17, kHeight * 1.17), QTransform(), true, false},
        {"scaled painter", picture, QTransform::fromScale(0.8, 0.8), false, false},
    };
    for (const ReplayCase& c : cases) {
        const QImage before = replay(m, c, TMetafile::TReplay::UnderTransform);
        const QImage after = replay(m, c, TMetafile::TReplay::Mapped);
        const Difference d = compare(before, after);
        if (qEnvironmentVariableIsSet("DUMPREPLAY")) {
            QImage diff = before.copy();
            for (int yy = 0; yy < diff.height(); ++yy)
                for (int xx = 0; xx < diff.width(); ++xx)
                    diff.setPixel(xx, yy, before.pixel(xx, yy) == after.pixel(xx, yy) ? (before.pixel(xx,yy)==qRgb(255,255,255)? qRgb(255,255,255):qRgb(200,200,200)) : qRgb(255, 0, 0));
            diff.scaled(diff.size() * 4).save(QStringLiteral("/tmp/wt57-diff-%1.png").arg(QString::fromLatin1(c.name).replace(u' ', u'_')));
        }
        EXPECT_EQ(d.pixels, 0) << c.name << ": " << d.pixels << " pixels differ, by up to " << d.largest;
    }
}

TEST(MetafileReplay, StretchedOrTurnedTargetsKeepTheScaleInThePainter)
{
    TMetafile m;
    drawRecords(m);
    QTransform turned;
    turned.translate(40, 0).rotate(12);
    const ReplayCase cases[] = {
        {"stretched", QRectF(0, 0, kWidth, kHeight * 1.2), QTransform(), false, false},
        {"turned", QRectF(0, 0, kWidth, kHeight), turned, false, false},
        {"mirrored", QRectF(kWidth, 0, -kWidth, kHeight), QTransform(), false, false},
    };
    for (const ReplayCase& c : cases) {
        const QImage before = replay(m, c, TMetafile::TReplay::UnderTransform);
        const QImage after = replay(m, c, TMetafile::TReplay::Mapped);
        const Difference d = compare(before, after);
        EXPECT_EQ(d.pixels, 0) << c.name;
        // And the drawing is there at all.
        QImage blank(after.size(), after.format());
        blank.fill(Qt::white);
        EXPECT_GT(compare(after, blank).pixels, 1000) << c.name;
    }
}
