// The metafile back-end through the drawing interface, its EMF and placeable
// WMF bytes read back by the test's own parsers and players, and the size of
// the reference device.

#include "Metafileparser.h"

#include "draw/Quarndrawif.h"
#include "draw/Quarndrawmetafile.h"
#include "draw/Quarngdiutil.h"
#include "draw/Quarnmetafile.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace metafiletest;
using quarn::TDrawIF;
using quarn::draw::TDrawRect;
using quarn::draw::TMetafile;

namespace {

// Two filled rectangles, the second after a brush colour change, and a text.
void drawRectangles(TDrawIF& draw, int32_t width = 10200, int32_t height = 7700)
{
    // The paper size comes before BeginDraw, and the default 10200 by 7700 is the paper that the
    // tests' pixel figures are worked out from.
    draw.SetPaperSize(width, height);
    draw.BeginDraw();
    draw.SetBrushColor(0x0000FF); // red
    draw.FillRect(TDrawRect{1000, 1000, 3000, 2000});
    draw.SetBrushColor(0x00FF00); // green
    draw.FillRect(TDrawRect{5000, 4000, 8000, 6000});
    draw.SetFontType(2);
    draw.TextOut(1000, 6000, 9, u"地層"_s);
    draw.EndDraw();
}

// Returns the first match as a pointer into the caller's vector, so it holds until that vector
// changes; null means that no record has the type.
const EmfRecord* findEmf(const QVector<EmfRecord>& records, uint32_t type)
{
    for (const EmfRecord& r : records) {
        if (r.type == type) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace

TEST(MetafileBackEnd, FrameViewportAndFilledRectanglesWithTheirBorders)
{
    TDrawIF draw(2, false);
    drawRectangles(draw);
    TMetafile* metafile = draw.GetMetafile();
    ASSERT_NE(metafile, nullptr);
    QVector<EmfRecord> records;
    ASSERT_TRUE(parseEmf(metafile->SaveToStream(), records));
    ASSERT_GE(records.size(), 4);
    // Body offsets leave out the eight bytes of type and size, so 16 to 28 here are the frame's
    // left, top, right and bottom, at 24 to 36 in the EMF header record. The unit is 1/100 mm.
    EXPECT_EQ(i32(records[0].body, 16), 0);
    EXPECT_EQ(i32(records[0].body, 20), 0);
    EXPECT_EQ(i32(records[0].body, 24), 10200);
    EXPECT_EQ(i32(records[0].body, 28), 7700);
    // Type 11 is the viewport extent. Its figures agree with the fixed screen of 50800 by 28600
    // (1/100 mm) and 1920 by 1080 pixels: 10200 * 1920 / 50800 = 385.5 gives 385, and 7700 * 1080
    // / 28600 = 290.8 gives 290.
    const EmfRecord* viewport = findEmf(records, 11);
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(i32(viewport->body, 0), 385);
    EXPECT_EQ(i32(viewport->body, 4), 290);

    // Played at the viewport's size: (x, y) in 1/100 mm lands at (x * sx, y * sy).
    const QImage image = playEmf(records, QSize(385, 290));
    const double sx = 385 / 10200.0, sy = 290 / 7700.0;
    // The cast cuts the fraction off: (2000, 1500) becomes 75.5 and 56.5, so pixel (75, 56).
    const auto at = [sx, sy](int x, int y) { return QPoint(static_cast<int>(x * sx), static_cast<int>(y * sy)); };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    // Inside a rectangle the pixel must match exactly. On the borders nearColor searches two
    // pixels each way, because the mapped edges fall between pixels: x = 1000 lands at 37.7.
    EXPECT_EQ(image.pixel(at(2000, 1500)), red) << "inside the first";
    EXPECT_TRUE(nearColor(image, at(1000, 1500), red)) << "its left border";
    EXPECT_TRUE(nearColor(image, at(3000, 1500), red)) << "its right border";
    EXPECT_TRUE(nearColor(image, at(2000, 2000), red)) << "its bottom border";
    EXPECT_EQ(image.pixel(at(6500, 5000)), green) << "the second takes the new colour";
    EXPECT_TRUE(nearColor(image, at(8000, 5000), green)) << "and its outline too";
    EXPECT_TRUE(nearColor(image, at(6500, 4000), green));
    // The colour changed between the two rectangles, so red found here would mean that the first
    // outline pen was still selected.
    EXPECT_FALSE(nearColor(image, at(8000, 5000), red)) << "no outline in the old colour";
    EXPECT_EQ(image.pixel(at(4000, 3000)), qRgb(255, 255, 255));

    // The in-memory replay agrees.
    const QImage replay = metafile->ToImage(1020, 770);
    // At 1020 by 770 a pixel covers ten units each way, so (200, 150) is the point (2000, 1500)
    // tested above.
    EXPECT_EQ(replay.pixel(200, 150), red);
    EXPECT_TRUE(nearColor(replay, QPoint(300, 150), red));
    EXPECT_TRUE(nearColor(replay, QPoint(800, 500), green));
}

TEST(MetafileBackEnd, HugePaperSwitchesToTheDirectMappingAndKeepsTheFrame)
{
    // The two widths near 81 million lie on either side of the switch. Scaled by 50800 / 1920,
    // 81000000 gives 2143125000, which fits a signed 32-bit number, while 81234567 gives about
    // 2149331252, past the limit of 2147483647. An empty or negative paper keeps the normal
    // mapping.
    for (const auto& [w, h, direct] : {std::tuple{100000000, 1000, true}, std::tuple{1000, 2147483647, true},
                                       std::tuple{81000000, 1000, false}, std::tuple{81234567, 1000, true}, std::tuple{0, 0, false},
                                       std::tuple{-5, 7700, false}}) {
        TDrawIF draw(2, false);
        drawRectangles(draw, w, h);
        const auto* backEnd = dynamic_cast<const quarn::draw::TDrawMetafile*>(draw.GetBackEnd());
        ASSERT_NE(backEnd, nullptr);
        EXPECT_EQ(backEnd->GetDirectMapping(), direct) << w << " x " << h;
        TMetafile* metafile = draw.GetMetafile();
        EXPECT_EQ(metafile->Width(), std::max(w, 0));
        EXPECT_EQ(metafile->Height(), std::max(h, 0));
        // parseEmf appends, so the vector has to be new for each paper, or records[0] would still
        // be the header of the first one.
        QVector<EmfRecord> records;
        ASSERT_TRUE(parseEmf(metafile->SaveToStream(), records)) << w;
        EXPECT_EQ(i32(records[0].body, 24), std::max(w, 0));
        EXPECT_EQ(i32(records[0].body, 28), std::max(h, 0));
        // One side at zero or below is enough to empty the picture: -5 by 7700 has a height, yet
        // nothing of the drawing may be recorded. Type 14 and function 0 are the end records of
        // EMF and WMF.
        if (w <= 0 || h <= 0) {
            ASSERT_EQ(records.size(), 2) << "an empty frame: header and end only";
            EXPECT_EQ(records[1].type, 14u);
            WmfFile wmf;
            ASSERT_TRUE(parseWmf(metafile->SaveToStream(TMetafile::TFormat::Wmf), wmf));
            ASSERT_EQ(wmf.records.size(), 1);
            EXPECT_EQ(wmf.records[0].function, 0);
        } else {
            EXPECT_NE(findEmf(records, 43), nullptr) << "the rectangles were recorded";
        }
    }
}

TEST(MetafileBackEnd, BeginWithoutEndKeepsDrawingIntoTheSamePicture)
{
    TDrawIF draw(2, false);
    draw.SetPaperSize(10200, 7700);
    draw.BeginDraw();
    draw.SetBrushColor(0x0000FF);
    draw.FillRect(TDrawRect{1000, 1000, 3000, 2000});
    // No EndDraw came before this, so the call must neither clear the picture nor start another.
    draw.BeginDraw();
    // Colours hold red in the lowest byte, so 0xFF0000 is blue, as the pixel test below expects.
    draw.SetBrushColor(0xFF0000);
    draw.FillRect(TDrawRect{5000, 4000, 8000, 6000});
    draw.EndDraw();
    const QImage image = draw.GetMetafile()->ToImage(1020, 770);
    EXPECT_EQ(image.pixel(200, 150), qRgb(255, 0, 0)) << "the first drawing stayed";
    EXPECT_EQ(image.pixel(650, 500), qRgb(0, 0, 255));

    // A new drawing after End starts an empty picture.
    draw.BeginDraw();
    // Nothing is drawn between the two calls, so a red pixel below could only be left from the
    // picture before.
    draw.EndDraw();
    const QImage next = draw.GetMetafile()->ToImage(1020, 770);
    EXPECT_EQ(next.pixel(200, 150), qRgb(255, 255, 255));
}

TEST(MetafileBackEnd, OnlyDeviceTwoHandsOutAPictureAndSavingWritesNothing)
{
    // The same drawing runs on each kind, so the kinds without a picture must also take all the
    // calls; GetMetafile then gives null.
    for (const int kind : {1, 2, 3}) {
        TDrawIF draw(kind, false);
        drawRectangles(draw);
        EXPECT_EQ(draw.GetMetafile() != nullptr, kind == 2) << kind;
    }
    TDrawIF draw(2, false);
    drawRectangles(draw);
    const QString name = QDir::tempPath() + u"/pelorum-metafile-never.emf"_s;
    // A file left by an earlier run would make the last expectation fail though nothing was
    // written now.
    QFile::remove(name);
    // Saving reports success even though no file appears, so callers can't take true as proof of a
    // file.
    EXPECT_TRUE(draw.SaveToFile(name));
    EXPECT_FALSE(QFile::exists(name));
}

TEST(ReferenceDevice, GivesTheFixedScreenOrThePaintDevicesSize)
{
    double w100 = 0, wpx = 0, h100 = 0, hpx = 0;
    // Without a paint device the answer is a fixed screen, whatever machine runs the test. The
    // viewport figures 385 and 290 of the first test rest on these four numbers.
    EXPECT_TRUE(quarn::gdiutil::GetDeviceSize(nullptr, w100, wpx, h100, hpx));
    EXPECT_EQ(w100, 50800);
    EXPECT_EQ(wpx, 1920);
    EXPECT_EQ(h100, 28600);
    EXPECT_EQ(hpx, 1080);
    QImage image(300, 200, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000); // 10 pixels a millimetre
    image.setDotsPerMeterY(10000);
    EXPECT_TRUE(quarn::gdiutil::GetDeviceSize(&image, w100, wpx, h100, hpx));
    // 300 pixels at ten a millimetre are 30 mm, thus 3000 in 1/100 mm. The second call must
    // overwrite all four values of the first.
    EXPECT_EQ(w100, image.widthMM() * 100.0);
    EXPECT_EQ(wpx, 300);
    EXPECT_EQ(h100, image.heightMM() * 100.0);
    EXPECT_EQ(hpx, 200);
}

TEST(MetafileWmf, PlaceableHeaderRecordsAndPlayback)
{
    TDrawIF draw(2, false);
    drawRectangles(draw);
    const QByteArray bytes = draw.GetMetafile()->SaveToStream(TMetafile::TFormat::Wmf);
    WmfFile wmf;
    ASSERT_TRUE(parseWmf(bytes, wmf)) << "the records tile the file";
    EXPECT_EQ(wmf.key, 0x9AC6CDD7u);
    EXPECT_EQ(wmf.handle, 0);
    EXPECT_EQ(wmf.box[0], 0);
    EXPECT_EQ(wmf.box[1], 0);
    // Box units are 1/96 inch: 10200 * 96 / 2540 = 385.5 gives 385, and 7700 * 96 / 2540 = 291.02
    // gives 291. The EMF viewport has 290 instead, because the fixed screen's vertical pixels are
    // not exactly 96 to the inch.
    EXPECT_EQ(wmf.box[2], 385);
    EXPECT_EQ(wmf.box[3], 291);
    EXPECT_EQ(wmf.inch, 96);
    EXPECT_EQ(wmf.checksum, wmf.computedChecksum);
    EXPECT_EQ(wmf.type, 1);
    EXPECT_EQ(wmf.headerSize, 9);
    EXPECT_EQ(wmf.version, 0x0300);
    // The size field counts 16-bit words and leaves out the 22 bytes of the placeable header.
    EXPECT_EQ(wmf.sizeWords, static_cast<uint32_t>((bytes.size() - 22) / 2));
    uint32_t largest = 0;
    for (const WmfRecord& r : wmf.records) {
        largest = std::max(largest, r.words);
    }
    // The header must name the longest record in words, the end record included, since a reader
    // may size its buffer by it.
    EXPECT_EQ(wmf.maxRecord, largest);
    ASSERT_FALSE(wmf.records.isEmpty());
    EXPECT_EQ(wmf.records.last().function, 0);
    EXPECT_EQ(wmf.records.last().words, 3u);

    const QByteArray cp932 = quarn::platform::toCp932(u"地層"_s);
    // Two bytes for each character; another length would mean that the conversion failed and the
    // search below would prove nothing.
    ASSERT_EQ(cp932.size(), 4);
    bool text = false;
    for (const WmfRecord& r : wmf.records) {
        // The text record starts with its length in bytes, not characters, and the string follows
        // at offset 2.
        if (r.function == 0x0521 && u16(r.params, 0) == 4 && r.params.mid(2, 4) == cp932) {
            text = true;
        }
    }
    EXPECT_TRUE(text) << "the text record carries the code-page-932 bytes";

    const QImage image = playWmf(wmf);
    // 1/100 mm to 96 per inch: (2000, 1500) lands at (75, 56).
    EXPECT_EQ(image.pixel(75, 56), qRgb(255, 0, 0));
    // (6500, 5000) in the second rectangle: 6500 * 96 / 2540 = 245.7 and 5000 * 96 / 2540 =
    // 188.98, both cut down.
    EXPECT_EQ(image.pixel(245, 188), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(150, 120), qRgb(255, 255, 255));
}

TEST(MetafileWmf, AnA0DrawingStaysWithinSixteenBits)
{
    TDrawIF draw(2, false);
    draw.SetPaperSize(118900, 84100);
    draw.BeginDraw();
    draw.SetBrushColor(0x0000FF);
    draw.FillRect(TDrawRect{0, 0, 118900, 84100});
    draw.MoveTo(0, 0);
    // The control points lie below and above the paper (90000 and -5000), so the curve is not
    // limited to simple values inside the frame.
    draw.BezierTo(30000, 90000, 90000, -5000, 118900, 84100);
    draw.FlushPath(false, true, true);
    draw.EndDraw();
    WmfFile wmf;
    ASSERT_TRUE(parseWmf(draw.GetMetafile()->SaveToStream(TMetafile::TFormat::Wmf), wmf));
    // 118900 * 96 / 2540 = 4493.9 and 84100 * 96 / 2540 = 3178.6, cut down. Raw 1/100 mm would not
    // fit the signed 16-bit box.
    EXPECT_EQ(wmf.box[2], 4493);
    EXPECT_EQ(wmf.box[3], 3178);
    bool polygon = false;
    for (const WmfRecord& r : wmf.records) {
        if (r.function == 0x0324 && u16(r.params, 0) > 40) {
            polygon = true; // the filled Bezier path, flattened
        }
    }
    EXPECT_TRUE(polygon);

    // Coordinates past 16 bits are clamped, never wrapped.
    TMetafile far;
    far.SetSize(118900, 84100);
    far.Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    // 900000 scales to about 34015, just past 32767. Wrapped it would read as -31521, so the
    // expected 32767 tells clamping from wrapping.
    far.MoveTo(-900000, 900000);
    // parseWmf appends its records, so the old ones have to go first.
    wmf = WmfFile();
    ASSERT_TRUE(parseWmf(far.SaveToStream(TMetafile::TFormat::Wmf), wmf));
    bool rectangle = false, move = false;
    for (const WmfRecord& r : wmf.records) {
        if (r.function == 0x041B) {
            rectangle = true; // bottom, right, top, left
            EXPECT_EQ(i16(r.params, 0), 32767);
            EXPECT_EQ(i16(r.params, 2), 32767);
            EXPECT_EQ(i16(r.params, 4), -32768);
            EXPECT_EQ(i16(r.params, 6), -32768);
        }
        if (r.function == 0x0214) {
            move = true; // y, x
            EXPECT_EQ(i16(r.params, 0), 32767);
            EXPECT_EQ(i16(r.params, 2), -32768);
        }
    }
    // The expectations in the loop run only when a record matches; the flags make a missing record
    // fail too.
    EXPECT_TRUE(rectangle);
    EXPECT_TRUE(move);
}
