// The in-memory metafile: its EMF bytes read back by a parser and a small
// player written here (not the writer's code), replay, and the clipboard copy.

#include "Metafileparser.h"
#include "Recordingbackend.h"

#include "draw/Quarndrawif.h"
#include "draw/Quarnmetafile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using quarn::TDrawIF;
using namespace metafiletest;

namespace {

// Gives the tests one filled shape, one hollow shape and one text, placed so that single points
// can tell them apart. Point (3000, 3000) lies inside the triangle, (6000, 2500) on the left edge
// of the rectangle and (7500, 2500) in its empty middle. Moving a shape means moving the points
// checked in the tests below.
void drawFigure(TDrawIF& draw)
{
    draw.SetPaperSize(10000, 5000);
    draw.BeginDraw();
    // Colours carry red in the low byte: 0x0000FF is a red pen and 0xFF0000 a blue brush, which
    // the tests read back as qRgb(255, 0, 0) and qRgb(0, 0, 255).
    draw.SetPenColor(0x0000FF);
    draw.SetBrushColor(0xFF0000);
    draw.MoveTo(1000, 4000);
    draw.LineTo(5000, 4000);
    draw.LineTo(3000, 1000);
    draw.FlushPath(true, true, true);
    draw.RectangleLTRB(6000, 1000, 9000, 4000, false);
    draw.SetFontType(2);
    draw.TextOut(6500, 2000, 9, u"テスト€"_s);
    draw.EndDraw();
}

} // namespace

// Checks the file at two levels: first the fields and the order of the records, then the picture
// that an independent player draws from them.
TEST(MetafileEmf, RecordsTileTheFileFromHeaderToEof)
{
    TDrawIF draw(2, false);
    drawFigure(draw);
    quarn::draw::TMetafile* metafile = draw.GetMetafile();
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(metafile->Width(), 10000);
    EXPECT_EQ(metafile->Height(), 5000);
    const QByteArray emf = metafile->SaveToStream();
    QVector<EmfRecord> records;
    ASSERT_TRUE(parseEmf(emf, records));
    ASSERT_GE(records.size(), 3);
    const EmfRecord& header = records.first();
    EXPECT_EQ(header.type, 1u);
    // Offsets into body start after the eight bytes of record type and size, so offset 16 here is
    // byte 24 of the file.
    EXPECT_EQ(i32(header.body, 16), 0); // frame
    EXPECT_EQ(i32(header.body, 20), 0);
    EXPECT_EQ(i32(header.body, 24), 10000);
    EXPECT_EQ(i32(header.body, 28), 5000);
    EXPECT_EQ(u32(header.body, 32), 0x464D4520u);
    // The size and record count stored in the header must agree with what was really written, the
    // header and the closing record included.
    EXPECT_EQ(u32(header.body, 40), static_cast<uint32_t>(emf.size()));
    EXPECT_EQ(u32(header.body, 44), static_cast<uint32_t>(records.size()));
    EXPECT_EQ(i32(header.body, 64), 1920);
    EXPECT_EQ(i32(header.body, 68), 1080);
    EXPECT_EQ(i32(header.body, 72), 508);
    EXPECT_EQ(i32(header.body, 76), 286);
    EXPECT_EQ(records.last().type, 14u);
    // Anisotropic mapping onto the reference pixels.
    EXPECT_EQ(records[1].type, 17u);
    EXPECT_EQ(i32(records[1].body, 0), 8);
    EXPECT_EQ(records[2].type, 9u);
    EXPECT_EQ(records[3].type, 11u);
    // The frame counts hundredths of a millimetre and the reference device is 508 mm for 1920
    // pixels, hence 50800. Integer division cuts the result: 377 pixels across here and 188 down
    // in the next check.
    EXPECT_EQ(i32(records[3].body, 0), 10000 * 1920 / 50800);
    EXPECT_EQ(i32(records[3].body, 4), 5000 * 1080 / 28600);

    bool gothic = false, text = false;
    for (const EmfRecord& r : records) {
        if (r.type == 82 && r.body.contains(utf16(u"ＭＳ ゴシック"_s))) {
            gothic = true;
        }
        if (r.type == 84 && r.body.contains(utf16(u"テスト€"_s))) {
            text = true;
        }
    }
    EXPECT_TRUE(gothic);
    EXPECT_TRUE(text);

    // The player's image takes the viewport's size, so paper coordinates must be scaled by sx and
    // sy before a pixel is read: x = 3000 becomes 113 of 377.
    const QImage played = playEmf(records, QSize(i32(records[3].body, 0), i32(records[3].body, 4)));
    const double sx = played.width() / 10000.0, sy = played.height() / 5000.0;
    EXPECT_EQ(played.pixel(QPoint(3000 * sx, 3000 * sy)), qRgb(0, 0, 255)) << "the triangle is filled blue";
    EXPECT_TRUE(nearColor(played, QPoint(6000 * sx, 2500 * sy), qRgb(255, 0, 0))) << "the red outline";
    EXPECT_EQ(played.pixel(QPoint(7500 * sx, 2500 * sy)), qRgb(255, 255, 255)) << "an outline only";
}

TEST(MetafileEmf, ReplaysOntoAnImage)
{
    TDrawIF draw(2, false);
    drawFigure(draw);
    // At this size a pixel covers 10 paper units both ways, so paper point (3000, 3000) is pixel
    // (300, 300).
    const QImage image = draw.GetMetafile()->ToImage(1000, 500);
    ASSERT_EQ(image.size(), QSize(1000, 500));
    EXPECT_EQ(image.pixel(300, 300), qRgb(0, 0, 255));
    EXPECT_TRUE(nearColor(image, QPoint(600, 250), qRgb(255, 0, 0)));
    // An empty size and one of ten thousand million pixels must both give a null image.
    EXPECT_TRUE(draw.GetMetafile()->ToImage(0, 10).isNull());
    EXPECT_TRUE(draw.GetMetafile()->ToImage(100000, 100000).isNull());
    EXPECT_TRUE(draw.SaveToFile(u"/nonexistent/never.emf"_s)) << "the metafile device writes no file";
}

// The replay makes a pen or brush once and reuses it while it stays the
// same: going back and forth between pens, widths and brushes must still
// draw each shape in its own.
TEST(MetafileEmf, ReplayFollowsEveryPenAndBrushChange)
{
    TDrawIF draw(2, false);
    draw.SetPaperSize(10000, 10000);
    draw.BeginDraw();
    // Red and green each come back after another colour, so a pen kept from an earlier row under
    // the wrong key would show. The width changes between the third and fourth rows, along with
    // the colour.
    const int32_t colors[] = {0x0000FF, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FF00};
    for (int i = 0; i < 5; ++i) {
        draw.SetPenColor(colors[i]);
        draw.SetPenWidth(i < 3 ? 1 : 3);
        draw.MoveTo(500, 1000 + i * 1000);
        draw.LineTo(4500, 1000 + i * 1000);
        // Brushes run through the colours backwards: row 0 has a red line beside a green box, row
        // 1 a green line beside a blue one. Only in row 2 do pen and brush share a colour.
        draw.SetBrushColor(colors[4 - i]);
        draw.Rectangle(6000, 500 + i * 1000, 3000, 800, true);
    }
    draw.EndDraw();
    const QImage image = draw.GetMetafile()->ToImage(1000, 1000);
    ASSERT_FALSE(image.isNull());
    // Turns a drawing colour, red in the low byte, into Qt's order: 0xFF0000 becomes qRgb(0, 0,
    // 255).
    const auto rgb = [](int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(image.pixel(250, 100 + i * 100), rgb(colors[i]));
        // Each box is 800 high from 500 + i * 1000, so its middle is at 900 + i * 1000, which is
        // pixel row 90 + i * 100.
        EXPECT_EQ(image.pixel(750, 90 + i * 100), rgb(colors[4 - i]));
    }
}

TEST(MetafileClipboard, CopiesTheEmfAndAPictureOnlyFromTheMetafileDevice)
{
    ASSERT_NE(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    QClipboard* clipboard = QGuiApplication::clipboard();
    TDrawIF draw(2, false);
    drawFigure(draw);
    clipboard->clear();
    draw.CopyToClipboard(true, 220);
    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    const QByteArray emf = mime->data(u"image/x-emf"_s);
    ASSERT_GE(emf.size(), 8);
    EXPECT_EQ(u32(emf, 0), 1u);
    EXPECT_EQ(mime->data(u"image/emf"_s), emf);
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    // The frame is 100 by 50 mm; at 220 dots per inch that is 100 / 25.4 * 220 = 866 pixels by
    // 433.
    EXPECT_EQ(image.size(), QSize(866, 433));

    for (const int kind : {1, 3}) {
        // Without clearing, the metafile left by the copy above would still be on the clipboard
        // and fail the check for these kinds.
        clipboard->clear();
        TDrawIF other(kind, false);
        drawFigure(other);
        other.CopyToClipboard(true, 220);
        const QMimeData* nothing = clipboard->mimeData();
        EXPECT_TRUE(!nothing || !nothing->hasFormat(u"image/x-emf"_s)) << kind;
    }
}
