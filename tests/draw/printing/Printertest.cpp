// The printer back-end and the paper helpers on a PDF-format printer (no
// real printer, no dialog); printed pages are read back by poppler's pdfinfo
// and pdftoppm when installed.

#include "draw/Quarndrawif.h"
#include "draw/Quarngdicanvas.h"
#include "draw/printing/Quarndrawprinter.h"
#include "draw/printing/Quarnprinterhelper.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using quarn::TDrawIF;
using quarn::draw::TDrawPrinter;
using quarn::draw::TDrawRect;
using quarn::printer::GetPaperSetup;
using quarn::printer::Printer;
using quarn::printer::SetPrinterPaper;

namespace {

// An A4 portrait PDF printer at 1200 dpi with 10 mm margins writing file.
void pdfPrinter(const QString& file)
{
    // Printer() hands out one shared printer, so these settings outlast the test that made them.
    // Tests that depend on a known paper, resolution or output file call this function first.
    QPrinter& printer = Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(1200);
    // With full page off, the origin is the corner of the printable area and not that of the
    // paper. The margin offsets checked below rest on this.
    printer.setFullPage(false);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

// Gives the full path of a program, or an empty string when it is not found in the search path.
QString tool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace

TEST(PrinterPaper, SelectsPapersByTheirWindowsNumbersAndOrientation)
{
    QTemporaryDir dir;
    pdfPrinter(dir.filePath(u"paper.pdf"_s));
    struct Case {
        int32_t number;
        bool portrait;
        int32_t width;
        int32_t height;
    };
    // The order of the cases matters. The unknown numbers 9999 and -4 keep the size already
    // selected, which is the A4 of the case before them, and take the new orientation: 9999 turns
    // 29700 x 21000 back to 21000 x 29700.
    const Case cases[] = {
        {8, true, 29700, 42000}, {9, true, 21000, 29700}, {9, false, 29700, 21000},
        {9999, true, 21000, 29700}, // no such paper: the size stays, the orientation is taken
        {-4, false, 29700, 21000},  {11, true, 14800, 21000}, // A5
    };
    for (const Case& c : cases) {
        SetPrinterPaper(c.number, c.portrait);
        // Widths and heights are in hundredths of a millimetre, with the orientation already
        // applied, so landscape swaps them.
        int32_t width = 0, height = 0;
        GetPaperSetup(width, height);
        EXPECT_EQ(width, c.width) << c.number << " " << c.portrait;
        EXPECT_EQ(height, c.height) << c.number << " " << c.portrait;
    }
    // Puts A4 portrait back on the shared printer, which the last case left at A5.
    pdfPrinter(dir.filePath(u"paper.pdf"_s));
}

TEST(PrinterBackEnd, ScalesBeforeAndAfterTheJobStarts)
{
    // This object is asked before any job: the scale is already 1200 / 2540, the printable size is
    // the whole A4 sheet without margins, and the page size in pixels is zero.
    TDrawPrinter fresh;
    EXPECT_EQ(fresh.GetPrintScale(), 0.47244094488188976);
    int32_t w = 0, h = 0;
    fresh.GetPrintableSize(w, h);
    EXPECT_EQ(w, 21000);
    EXPECT_EQ(h, 29700);
    fresh.GetPageSize(w, h);
    EXPECT_EQ(w, 0) << "no job, no page";

    QTemporaryDir dir;
    pdfPrinter(dir.filePath(u"numbers.pdf"_s));
    TDrawPrinter printer;
    printer.StartDocument();
    ASSERT_NE(printer.Canvas(), nullptr);
    // Pixels per hundredth of a millimetre: 1200 dots per inch over 2540 hundredths per inch,
    // about 0.4724. The comparisons below are exact, so the back-end has to arrive at the same
    // double.
    const double scale = 1200 / 2540.0;
    EXPECT_EQ(printer.BaseScaleX(), scale);
    EXPECT_EQ(printer.BaseScaleY(), scale);
    EXPECT_EQ(printer.GetPrintScale(), scale);

    // The expected margins and sizes are taken from the layout's pixels, not from the nominal 10
    // mm, and turned into hundredths by unsigned integer arithmetic that drops the fraction. For
    // example, 472 pixels become 472 * 2540 / 1200 = 999.
    const QRect paint = Printer().pageLayout().paintRectPixels(1200);
    const int32_t left = static_cast<int32_t>(uint32_t(paint.left()) * 2540u / 1200u);
    const int32_t top = static_cast<int32_t>(uint32_t(paint.top()) * 2540u / 1200u);
    const int32_t printableW = static_cast<int32_t>(uint32_t(paint.width()) * 2540u / 1200u);
    const int32_t printableH = static_cast<int32_t>(uint32_t(paint.height()) * 2540u / 1200u);
    EXPECT_EQ(printer.LeftMargin(), left);
    EXPECT_EQ(printer.TopMargin(), top);
    // Qt keeps a layout's paint rectangle in whole points: 10 mm comes out
    // within half a point (17.6 hundredths) of 1000.
    EXPECT_NEAR(left, 1000, 18);
    EXPECT_NEAR(top, 1000, 18);
    printer.GetPrintableSize(w, h);
    EXPECT_EQ(w, printableW);
    EXPECT_EQ(h, printableH);
    EXPECT_NEAR(w, 19000, 36);
    EXPECT_NEAR(h, 27700, 36);
    // Unlike GetPrintableSize, this reports device pixels.
    printer.GetPageSize(w, h);
    EXPECT_EQ(w, paint.width());
    EXPECT_EQ(h, paint.height());
    // The paper's corner, outside the printable area.
    EXPECT_EQ(printer.ToPixelX(0), static_cast<int32_t>(-left * scale));
    // Drawing coordinates start at the paper's corner while pixel 0 is at the printable corner, so
    // paper position 0 has a negative pixel. A margin of 1000 would give -472.
    EXPECT_EQ(printer.ToPixelY(0), static_cast<int32_t>(-top * scale));

    // A drawing inside the printable area changes nothing.
    printer.FitToPage(2000, 2000, 10000, 10000);
    EXPECT_EQ(printer.OffsetX(), -left);
    EXPECT_EQ(printer.OffsetY(), -top);
    EXPECT_EQ(printer.ScaleX(), scale);
    // An A3 landscape drawing is shrunk, and twice the same.
    const double ratio = std::min(printableW * 0.995 / 42000, 0.995 * printableH / 29700);
    // The second pass shows that the fit starts from the base scale. Multiplying the already
    // reduced scale would give scale * ratio * ratio.
    for (int i = 0; i < 2; ++i) {
        printer.FitToPage(0, 0, 42000, 29700);
        // A shrunk drawing starts at the printable corner, so the margin offset of the unfitted
        // case is dropped.
        EXPECT_EQ(printer.OffsetX(), 0);
        EXPECT_EQ(printer.OffsetY(), 0);
        EXPECT_DOUBLE_EQ(printer.ScaleX(), scale * ratio);
        EXPECT_DOUBLE_EQ(printer.ScaleY(), scale * ratio);
    }
    // The same ratio worked out for nominal margins: the width gives 18905 / 42000 = 0.4501 and
    // the height 27561.5 / 29700 = 0.928. The smaller one rules, or the drawing would run off the
    // sheet sideways.
    EXPECT_DOUBLE_EQ(std::min(19000 * 0.995 / 42000, 0.995 * 27700 / 29700), 0.45011904761904764);
    // Returns to the base scale, on which the pen widths below are calculated.
    printer.ResetFit();

    // Width codes outside 0..9 are 13 hundredths; pixels truncate toward zero.
    printer.Begin();
    // Code 1 gives the same 13 hundredths as the codes out of range: 13 * 0.4724 = 6.14, so 6
    // pixels.
    for (const int code : {10, -1, 1}) {
        printer.SetPenWidth(code);
        EXPECT_EQ(printer.Canvas()->CanvasPenWidth(), static_cast<int32_t>(13 * scale)) << code;
    }
    printer.SetPenWidth(9);
    // Code 9 is 200 hundredths: 94.49, cut to 94 pixels.
    EXPECT_EQ(printer.Canvas()->CanvasPenWidth(), static_cast<int32_t>(200 * scale));
    // Text that fits the given width keeps the font's own ratio of 100; the ratio is not raised to
    // fill the space. With one millimetre available it has to drop below 100.
    EXPECT_EQ(printer.FitTextRatio(100000, u"narrow"_s), printer.CurrentFont().WidthRatio);
    EXPECT_EQ(printer.FitTextRatio(100000, u"narrow"_s), 100);
    EXPECT_LT(printer.FitTextRatio(100, u"a text far wider than one millimetre"_s), 100);
    printer.SetPrintOffset(left, top); // offsets 0
    // Rounding down would give -2 here, so this tells truncation toward zero apart from a floor.
    EXPECT_EQ(printer.ToPixelX(-3), -1) << "-1.417 pixels truncate to -1";
    EXPECT_EQ(printer.ToPixelY(3), 1);

    // Clip regions: handles from 1, unknown ones select nothing.
    const int32_t region = printer.SetClipRegion(0, 0, 5000, 5000);
    EXPECT_EQ(region, 1);
    // A second region gets the next handle and leaves the first selectable.
    EXPECT_EQ(printer.SetClipRegion(100, 100, 200, 200), 2);
    printer.SelectClipRegion(region);
    // An unknown handle must pass without effect or error.
    printer.SelectClipRegion(99);
    printer.ClearClipRegion();
    printer.End();
    printer.EndDocument();
    EXPECT_EQ(printer.SetClipRegion(0, 0, 1, 1), 0) << "the table ends with the job";
}

TEST(PrinterBackEnd, AJobThatCannotStartDrawsNothingAndRaisesNothing)
{
    // The folder does not exist, so the PDF cannot be opened and the job fails to start.
    pdfPrinter(u"/nonexistent-folder/never/printed.pdf"_s);
    TDrawPrinter printer;
    // The fit is made before the start, so that the comparison below can show a failed
    // StartDocument leaves the scale alone.
    printer.FitToPage(0, 0, 42000, 29700);
    const double before = printer.ScaleX();
    printer.StartDocument();
    // A null canvas is how a caller recognises that the job did not start.
    EXPECT_EQ(printer.Canvas(), nullptr);
    EXPECT_EQ(printer.ScaleX(), before);
    // Starting from -1 shows that GetPageSize really writes zeros and does not just leave its
    // arguments untouched.
    int32_t w = -1, h = -1;
    printer.GetPageSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // A complete drawing sequence without a canvas. Each call has to return quietly, so that
    // drawing code need not ask whether the job started.
    printer.Begin();
    printer.FillRect(TDrawRect{0, 0, 1000, 1000});
    printer.TextOut(0, 0, 9, u"地層"_s);
    printer.NewPage();
    printer.End();
    printer.EndDocument();
    EXPECT_FALSE(QFile::exists(u"/nonexistent-folder/never/printed.pdf"_s));
}

TEST(PrinterBackEnd, DeviceFourExistsOnlyOnceTheLibraryIsInstalled)
{
    // The factory table outlives this test, so the present entry for device 4 is kept and put back
    // at the end.
    const quarn::draw::TBackEndMaker saved = quarn::draw::GetBackEndFactory(4);
    quarn::draw::SetBackEndFactory(4, {});
    TDrawIF draw(2, false);
    // A refused selection leaves the drawing on device 2 with its metafile still available.
    EXPECT_FALSE(draw.SelectDevice(4, -1));
    EXPECT_EQ(draw.GetDeviceKind(), 2);
    EXPECT_NE(draw.GetMetafile(), nullptr);
    quarn::printer::InstallPrinterBackEnd();
    EXPECT_TRUE(draw.SelectDevice(4, -1));
    EXPECT_EQ(draw.GetDeviceKind(), 4);
    EXPECT_NE(dynamic_cast<TDrawPrinter*>(draw.GetBackEnd()), nullptr);
    quarn::draw::SetBackEndFactory(4, saved);
    // The saved entry may have been empty if nothing was installed before, so the back-end is
    // installed again for the tests that follow.
    quarn::printer::InstallPrinterBackEnd();
}

TEST(PrinterBackEnd, PrintedPagesAtTheirTrueSize)
{
    const QString pdfinfo = tool(u"pdfinfo"_s), pdftoppm = tool(u"pdftoppm"_s);
    if (pdfinfo.isEmpty() || pdftoppm.isEmpty()) {
        GTEST_SKIP() << "pdfinfo / pdftoppm not found (package poppler-utils)";
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(u"pages.pdf"_s);
    pdfPrinter(file);
    quarn::printer::InstallPrinterBackEnd();
    TDrawIF draw(4, false);
    ASSERT_EQ(draw.GetDeviceKind(), 4);
    // StartDocument and EndDocument enclose the job, NewPage separates its sheets, and a BeginDraw
    // / EndDraw pair is one drawing. The last two pairs share a page, hence two pages in the file.
    draw.StartDocument();
    draw.BeginDraw();
    draw.SetBrushColor(0);
    draw.FillRect(TDrawRect{2000, 3000, 6000, 5000});
    draw.EndDraw();
    draw.NewPage();
    draw.BeginDraw();
    draw.SetPenStyle(2);
    draw.SetPenWidth(7);
    draw.MoveTo(2000, 10000);
    draw.LineTo(18000, 10000);
    draw.EndDraw();
    draw.BeginDraw();
    draw.TextOut(10000, 20000, 18, u"地層"_s);
    draw.EndDraw();
    draw.EndDocument();

    QProcess info;
    info.start(pdfinfo, {file});
    ASSERT_TRUE(info.waitForFinished(60000));
    // The word boundary keeps a count such as 20 from passing as 2.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(u"Pages:\\s+2\\b"_s)));

    QProcess render;
    // At 254 dpi a pixel is 0.1 mm, so drawing coordinates divided by 10 are pixel positions. The
    // rectangle from (2000, 3000) to (6000, 5000) covers x 200 to 600 and y 300 to 500, and the
    // probes below lie 10 pixels either side of its edges.
    render.start(pdftoppm, {u"-r"_s, u"254"_s, u"-gray"_s, u"-png"_s, file, dir.filePath(u"page"_s)});
    ASSERT_TRUE(render.waitForFinished(120000));
    QImage page1(dir.filePath(u"page-1.png"_s)), page2(dir.filePath(u"page-2.png"_s));
    ASSERT_FALSE(page1.isNull());
    ASSERT_FALSE(page2.isNull());
    // A4 is 210 mm wide, thus 2100 pixels, with 2 allowed for rounding.
    EXPECT_NEAR(page1.width(), 2100, 2);
    const auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(page1, 400, 400));
    EXPECT_TRUE(dark(page1, 590, 400));
    EXPECT_FALSE(dark(page1, 610, 400)) << "at the old scale the right edge would be at 55 mm";
    EXPECT_FALSE(dark(page1, 190, 400));
    EXPECT_FALSE(dark(page1, 400, 290));

    // The dashed line of 1 mm (width code 7 set after the dash style).
    int thickest = 0;
    // The line lies at y = 1000. Dark pixels are counted per column in a band around it and the
    // largest count is kept, because columns in the gaps between dashes have none. One millimetre
    // is 10 pixels; 8 to 14 allows for rasterising.
    for (int x = 200; x < 1800; ++x) {
        int run = 0;
        for (int y = 950; y < 1050; ++y) {
            run += dark(page2, x, y) ? 1 : 0;
        }
        thickest = std::max(thickest, run);
    }
    EXPECT_GE(thickest, 8);
    EXPECT_LE(thickest, 14);

    // The text about its point (100 mm, 200 mm).
    int near = 0, far = 0;
    for (int y = 1300; y < page2.height(); ++y) {
        for (int x = 0; x < page2.width(); ++x) {
            if (!dark(page2, x, y)) {
                continue;
            }
            // Distance in pixels from the text's point at (1000, 2000). Some ink has to lie within
            // 5 mm and none beyond 15 mm; the scan starts at row 1300 to leave out the dashed
            // line.
            const double distance = std::hypot(x - 1000.0, y - 2000.0);
            near += distance <= 50 ? 1 : 0;
            far += distance > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 0);
}
