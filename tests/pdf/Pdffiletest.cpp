// Whole files: the golden documents byte for byte, the independent readers,
// locale independence and the saves that must leave a previous file alone.

#include "Pdfcheck.h"
#include "common/Testsupport.h"
#include "pdf/Pdfbuffer.h"
#include "pdf/Pdfrecorder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>

using namespace quarn;
using namespace quarn::pdf;
using namespace pelorum::test;

namespace {

// A file that cannot be opened reads as empty, which expectGolden uses to recognise a missing
// golden file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bytesOf(TPdf& pdf)
{
    TBuffer buffer(1 << 20);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(pdf.BuildDocument(buffer));
    return buffer.Bytes();
}

void drawEmptyA4(TPdf& pdf)
{
    pdf.AddPage(3, false);
}

// A line, a red rectangle and "地盤" in MS-Mincho 10 pt.
void drawLineRectText(TPdf& pdf)
{
    pdf.AddPage(3, false);
    // Coordinates are hundredths of a millimetre from the top left: 1000 * 72 / 2540 is 28.34646
    // pt. PDF counts y from the bottom, so y = 1000 becomes 841.88976 - 28.34646, about 813.5433.
    pdf.MoveTo(1000, 1000);
    pdf.LineTo(20000, 1000);
    // With these flags the open path ends in a plain stroke, the S of the expected stream.
    pdf.FlushPath(false, false, true);
    // Red is the low byte, so this is written as "1 0 0 rg".
    pdf.Fills().SetColor(0x0000FF);
    // The last two values are the opposite corner, not a width and height: 4000 becomes x =
    // 113.38583.
    pdf.FillRect(2000, 2000, 4000, 3000);
    // Selects MS-Mincho in horizontal writing with Shift-JIS text, which shows in the file as the
    // encoding 90ms-RKSJ-H.
    pdf.Fonts().SelectFont(21, 0, 5, false, false);
    pdf.Fonts().SetSize(10);
    pdf.TextOut(2000, 5000, QStringLiteral("地盤"));
}

// Compares with a golden file; on a difference the actual bytes are left
// beside the build for inspection (never over the golden file).
void expectGolden(const QByteArray& actual, const QString& name)
{
    const QString path = testDataDir() + QStringLiteral("/pdf/") + name;
    const QByteArray golden = readAll(path);
    if (actual != golden) {
        const QString dump = QDir::temp().filePath(QStringLiteral("actual-") + name);
        QFile out(dump);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
        // Does not stop the test. A missing golden file lands here too, since it reads as empty
        // and so differs from the actual bytes.
        ADD_FAILURE() << name.toStdString()
                      << (golden.isEmpty() ? " has no golden file" : " differs from its golden file")
                      << "; actual bytes in " << dump.toStdString();
    }
}

TEST(PdfGolden, EmptyA4IsExact)
{
    TPdf pdf;
    drawEmptyA4(pdf);
    const QByteArray file = bytesOf(pdf);
    // The cross-reference table starts at 379 and, with the trailer, takes 186 bytes: 379 + 186 =
    // 565.
    EXPECT_EQ(file.size(), 565);
    // The comment line after the version holds bytes above 127, which tell transfer programs that
    // the file is binary. Header and comment take 17 bytes, so object 1 starts at 17.
    EXPECT_TRUE(file.startsWith(QByteArray("%PDF-1.7\r\n%\x83\x4E\x83\x49\r\n", 17)));
    EXPECT_TRUE(file.mid(17).startsWith("1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 2 0 R\r\n>>\r\nendobj\r\n"));
    EXPECT_TRUE(file.mid(72).startsWith("2 0 obj\r\n"));
    EXPECT_TRUE(file.mid(136).startsWith(
        "3 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 2 0 R\r\n/MediaBox [0 0 595.275591 841.889764]\r\n"
        "/Resources <<\r\n  /ProcSet [/PDF /Text /ImageB /ImageC /ImageI]\r\n  /Font <<\r\n    >>\r\n  >>\r\n"
        ">>\r\nendobj\r\n"));
    // The producer is the only entry. A creation time here would make each build differ and rule
    // out a comparison by bytes.
    EXPECT_TRUE(file.mid(318).startsWith("4 0 obj\r\n<<\r\n/Producer (Quarn PDF library v0.5)\r\n>>\r\nendobj\r\n"));
    // The offsets listed must equal the positions checked above, and startxref must name the
    // table's own position. Each entry is exactly 20 bytes long, including CR LF.
    EXPECT_TRUE(file.mid(379).startsWith(
        "xref\r\n0 5\r\n0000000000 65535 f\r\n0000000017 00000 n\r\n0000000072 00000 n\r\n0000000136 00000 n\r\n"
        "0000000318 00000 n\r\ntrailer\r\n<<\r\n/Root 1 0 R\r\n/Info 4 0 R\r\n/Size 5\r\n>>\r\nstartxref\r\n379\r\n"
        "%%EOF\r\n"));
    // Comes last, so that a difference has first been narrowed down by the checks of single
    // objects.
    expectGolden(file, QStringLiteral("empty-a4.pdf"));
}

TEST(PdfGolden, LineRectTextIsExact)
{
    TPdf pdf;
    drawLineRectText(pdf);
    const QByteArray file = bytesOf(pdf);
    const auto streams = streamsOf(file);
    // The fonts are not embedded, so the page content is the only stream.
    ASSERT_EQ(streams.size(), 1u);
    // The text is written as Shift-JIS codes, two bytes for each kanji, to match the font's
    // encoding. Black is set again before it, so the red of the rectangle does not carry over to
    // the text.
    EXPECT_EQ(linesOf(streams[0]), (QStringList{"0.3685 w", "28.34646 813.54331 m", "566.92913 813.54331 l", "S",
                                                "1 0 0 rg", "56.69291 785.19685 m", "56.69291 756.85039 l",
                                                "113.38583 756.85039 l", "113.38583 785.19685 l", "f", "/F1 10 Tf",
                                                "0 0 0 rg", "BT", "56.69291 701.55749 Td", "<926E94D5> Tj", "ET"}));
    // Fixes the numbering as well as the contents: the font comes before the page that uses it,
    // while its descendant font and descriptor follow the content stream.
    const char* const objects[] = {"1 0 obj\r\n<<\r\n/Type /Catalog",
                                   "2 0 obj\r\n<<\r\n/Type /Pages",
                                   "3 0 obj\r\n<<\r\n/Type /Font\r\n/BaseFont /MS-Mincho\r\n/Subtype /Type0\r\n"
                                   "/Encoding /90ms-RKSJ-H\r\n",
                                   "4 0 obj\r\n<<\r\n/Type /Page",
                                   "5 0 obj\r\n<<\r\n/Filter /FlateDecode",
                                   "6 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /CIDFontType0",
                                   "7 0 obj\r\n<<\r\n/Type /FontDescriptor",
                                   "8 0 obj\r\n<<\r\n/Producer"};
    for (const char* object : objects)
        EXPECT_TRUE(file.contains(object)) << object;
    EXPECT_TRUE(file.contains("/Flags 7\r\n"));
    // Eight objects plus the free entry 0 make nine.
    EXPECT_TRUE(file.contains("\r\nxref\r\n0 9\r\n"));
    EXPECT_TRUE(file.contains("/Size 9\r\n"));
    EXPECT_TRUE(file.contains("/Contents 5 0 R\r\n"));
    EXPECT_TRUE(file.contains("  /Font <<\r\n    /F1 3 0 R\r\n    >>\r\n"));
    expectGolden(file, QStringLiteral("line-rect-text.pdf"));
}

TEST(PdfLocale, CommaLocaleChangesNothing)
{
    TPdf empty, drawing;
    drawEmptyA4(empty);
    drawLineRectText(drawing);
    // The reference bytes are built before the locale changes.
    const QByteArray emptyC = bytesOf(empty), drawingC = bytesOf(drawing);
    // Copied into a string, because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed call leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 missing (Debian package locales-all, scripts/test installs it)";
    char probe[32];
    // Proves that C formatting really writes a comma now; otherwise equal bytes would show
    // nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the comma locale is in force";
    // Holds the current default locale and must be created before setDefault changes it.
    const QLocale previousQt;
    // Qt keeps its own default locale apart from the C one, so both are switched.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // New recorders are drawn under the German locale, so numbers formatted while drawing are
    // covered as well as those formatted while building.
    TPdf emptyDe, drawingDe;
    drawEmptyA4(emptyDe);
    drawLineRectText(drawingDe);
    const QByteArray emptyDeBytes = bytesOf(emptyDe), drawingDeBytes = bytesOf(drawingDe);
    // Both locales are put back before the comparisons, so the tests that follow do not inherit
    // them.
    std::setlocale(LC_NUMERIC, previous.c_str());
    QLocale::setDefault(previousQt);
    EXPECT_EQ(emptyDeBytes, emptyC);
    EXPECT_EQ(drawingDeBytes, drawingC);
}

// Gives each test its own directory, removed with the fixture, and puts every file saved through
// it to the qpdf check.
class PdfReaders : public ::testing::Test {
protected:
    QString save(TPdf& pdf, const QString& name)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(pdf.SaveToFile(path));
        EXPECT_TRUE(passesQpdfCheck(path));
        return path;
    }
    QTemporaryDir dir_;
};

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

TEST_F(PdfReaders, DrawingPassesQpdfPdffontsAndRenders)
{
    TPdf pdf;
    drawLineRectText(pdf);
    const QString path = save(pdf, QStringLiteral("drawing.pdf"));
    // A skip leaves the test at this point, so the save and its qpdf check stand before it and
    // still count.
    PELORUM_REQUIRE_PROGRAM("pdffonts", "poppler-utils");
    const auto fonts = pdfFonts(path);
    // ASSERT, since the lines below index the first row.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].name, QStringLiteral("MS-Mincho"));
    EXPECT_EQ(fonts[0].type, QStringLiteral("CID Type 0"));
    EXPECT_EQ(fonts[0].encoding, QStringLiteral("90ms-RKSJ-H"));
    EXPECT_FALSE(fonts[0].embedded);

    PELORUM_REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    // The font's encoding is a predefined CMap that is named in the PDF but not contained in it.
    // Poppler needs this file to turn the Shift-JIS codes into characters.
    if (!QFile::exists(QStringLiteral("/usr/share/poppler/cMap/Adobe-Japan1/90ms-RKSJ-H")))
        GTEST_SKIP() << "poppler-data not installed (Debian package poppler-data): no Japanese CMaps";
    // At 72 dpi one pixel is one point, so positions in points serve directly as pixel positions,
    // counted from the top.
    const QImage page = renderFirstPage(path, 72);
    ASSERT_FALSE(page.isNull());
    // The page measures 595.28 by 841.89 points, and the partial pixel is rounded up.
    EXPECT_EQ(page.width(), 596);
    EXPECT_EQ(page.height(), 842);
    // The line lies 28.35 points below the top edge, in pixel row 28.
    EXPECT_TRUE(isDark(page.pixel(100, 28))) << "the line";
    // Inside the rectangle, which spans about 57 to 113 across and 57 to 85 down.
    const QColor rect = page.pixelColor(80, 70);
    EXPECT_GT(rect.red(), 200);
    EXPECT_LT(rect.green(), 60);
    EXPECT_LT(rect.blue(), 60);
    int dark = 0;
    // The box surrounds two 10 point characters that start at x = 56.7 with their baseline about
    // 140 points down. The font is not embedded, so only the amount of ink is checked and not the
    // shapes.
    for (int y = 125; y <= 145; ++y) {
        for (int x = 55; x <= 90; ++x)
            dark += isDark(page.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GE(dark, 30) << "the text";
    // A spot away from all drawing must stay white.
    EXPECT_EQ(page.pixel(300, 400), qRgb(255, 255, 255));
}

TEST_F(PdfReaders, VerticalGothicAndHelvetica)
{
    TPdf pdf;
    pdf.AddPage(3, false);
    // The second argument, 1, selects vertical writing, seen below as the encoding ending in V.
    pdf.Fonts().SelectFont(22, 1, 5, false, false);
    pdf.Fonts().SetSize(20);
    pdf.VerticalTextOut(10000, 5000, QStringLiteral("第1章"));
    pdf.Fonts().SelectFont(5, 0, 5, false, false);
    pdf.Fonts().SetSize(12);
    // Placed about 709 points down, far below the rows sampled for the vertical text.
    pdf.TextOut(2000, 25000, QStringLiteral("Helvetica text"));
    const QString path = save(pdf, QStringLiteral("vertical.pdf"));
    PELORUM_REQUIRE_PROGRAM("pdffonts", "poppler-utils");
    const auto fonts = pdfFonts(path);
    bool gothic = false, helvetica = false;
    // Searches the rows, so the test does not depend on the order in which the fonts are listed.
    for (const PdfFontRow& row : fonts) {
        if (row.name == QStringLiteral("MS-Gothic") && row.encoding == QStringLiteral("90ms-RKSJ-V"))
            gothic = true;
        if (row.name == QStringLiteral("Helvetica") && row.type == QStringLiteral("Type 1"))
            helvetica = true;
    }
    EXPECT_TRUE(gothic);
    EXPECT_TRUE(helvetica);

    PELORUM_REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    if (!QFile::exists(QStringLiteral("/usr/share/poppler/cMap/Adobe-Japan1/90ms-RKSJ-V")))
        GTEST_SKIP() << "poppler-data not installed (Debian package poppler-data): no Japanese CMaps";
    const QImage page = renderFirstPage(path, 72);
    ASSERT_FALSE(page.isNull());
    // The column around x = 100 mm (283 pt), from y = 50 mm (142 pt) down.
    int column = 0, elsewhere = 0;
    // Three 20 point characters need about 60 points downwards, which these rows contain with room
    // to spare. The second strip covers the same rows further right and must stay empty.
    for (int y = 130; y < 260; ++y) {
        for (int x = 265; x < 305; ++x)
            column += isDark(page.pixel(x, y)) ? 1 : 0;
        for (int x = 400; x < 440; ++x)
            elsewhere += isDark(page.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GE(column, 60);
    EXPECT_EQ(elsewhere, 0);
}

TEST(PdfSave, SameRecorderGivesEqualBytesAndDrawingGoesOn)
{
    QTemporaryDir dir;
    TPdf pdf;
    drawLineRectText(pdf);
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    ASSERT_TRUE(pdf.SaveToFile(first));
    ASSERT_TRUE(pdf.SaveToFile(second));
    // Saving must not change the recorder, or the second file would differ.
    EXPECT_EQ(readAll(first), readAll(second));
    // SaveToFile writes the same bytes that BuildDocument puts into a buffer.
    EXPECT_EQ(readAll(first), bytesOf(pdf));
    // Drawing goes on after the saves, and the path is still unflushed when the next page is
    // added.
    pdf.MoveTo(0, 0);
    pdf.LineTo(1000, 1000);
    pdf.AddPage(0, false);
    pdf.TextOut(100, 100, QStringLiteral("続き"));
    const QString third = dir.filePath(QStringLiteral("third.pdf"));
    ASSERT_TRUE(pdf.SaveToFile(third));
    EXPECT_TRUE(readAll(third).contains("/Count 2\r\n"));
    EXPECT_TRUE(passesQpdfCheck(third));
    // An existing file of that name is replaced.
    TPdf empty;
    drawEmptyA4(empty);
    ASSERT_TRUE(empty.SaveToFile(third));
    // The new document is shorter than the old one, so the exact size shows that nothing of the
    // old file remains at the end.
    EXPECT_EQ(readAll(third).size(), 565);
}

TEST(PdfSave, FailuresLeaveThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    TPdf small;
    drawEmptyA4(small);
    ASSERT_TRUE(small.SaveToFile(path));
    const QByteArray previous = readAll(path);

    // A folder that cannot be written: its parent is a file. (Permissions
    // alone do not stop root, under which CI runs.)
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(small.SaveToFile(dir.filePath(QStringLiteral("plain/report.pdf"))));
    // An empty name is refused with false, like a path that cannot be written.
    EXPECT_FALSE(small.SaveToFile(QString()));

    // A full disk: a document larger than the file size limit.
    TPdf big;
    big.AddPage(3, false);
    big.Fonts().SelectFont(21, 0, 5, false, false);
    // The counter makes each text different and the positions vary, which keeps the compressed
    // file well above the 4096 byte limit.
    for (int i = 0; i < 3000; ++i)
        big.TextOut(1000 + (i * 37) % 19000, 1000 + (i * 53) % 28000, QStringLiteral("地盤調査 %1").arg(i));
    // The save is reported as 1 for success and 0 for failure, so the 0 expected below means it
    // was refused.
    const int result = runWithFileSizeLimit(4096, [&] { return big.SaveToFile(path) ? 1 : 0; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readAll(path), previous);
    // Hidden files are listed too, because a temporary file could have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("plain"), QStringLiteral("report.pdf")}))
        << "no temporary file is left";

    // An exception inside the build (the stream mode the writer refuses).
    TPdf refused;
    drawLineRectText(refused);
    // Mode 1 makes the build throw; SaveToFile has to catch that and return false.
    refused.SetCompressionModeForTest(1);
    const QString none = dir.filePath(QStringLiteral("none.pdf"));
    EXPECT_NO_THROW(EXPECT_FALSE(refused.SaveToFile(none)));
    // A failed build must not leave an empty or partial file under the new name.
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(refused.Root().Count(), 1u) << "the pages stay";
    // With a mode the writer accepts, the same recorder saves normally, so the failed attempt left
    // its contents usable.
    refused.SetCompressionModeForTest(2);
    EXPECT_TRUE(refused.SaveToFile(none));
}

// "No sharing" while the file is written has no Linux form: another program
// that holds the file open does not stop the rename, so that case is not
// tested here.

} // namespace
