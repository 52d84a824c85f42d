// The PDF back-end (device 5) driven through the drawing interface.

#include "Pdfcheck.h"
#include "draw/Quarndrawif.h"
#include "draw/Quarndrawobject.h"
#include "pdf/Pdfbuffer.h"
#include "pdf/Quarndrawpdf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quarn;
using namespace quarn::draw;
using namespace pelorum::test;

namespace {

// Drives the PDF back-end through the drawing interface or directly and checks the commands it
// records, the content stream built from them, or the saved file. BeginDraw() has to come first,
// since the recorded commands go to the current page. Input coordinates are 1/100 mm with y
// pointing down, recorded positions are points with y pointing up, so the expected values use the
// factor 72 / 2540 and the page height.
class DrawPdf : public ::testing::Test {
protected:
    // The maker must be installed before device 5 is asked for, otherwise there is no PDF back-end
    // to select. An ASSERT here keeps the test body from running with a null back-end.
    void SetUp() override
    {
        InstallPdfBackEnd();
        draw_ = std::make_unique<TDrawIF>(5, false);
        backEnd_ = dynamic_cast<TDrawPdf*>(draw_->GetBackEnd());
        ASSERT_NE(backEnd_, nullptr);
    }

    pdf::TPdf& recorder() { return backEnd_->Pdf; }

    // The last command of the current page.
    template <typename T> std::shared_ptr<T> last()
    {
        // Needs a begun page. The result is null both for an empty page and when the last command
        // is of another type, so callers check it before use.
        const auto& page = *recorder().CurrentPage();
        if (page.Count() == 0)
            return {};
        return std::dynamic_pointer_cast<T>(page.At(page.Count() - 1));
    }

    // Builds the whole document from what is recorded so far and returns the lines of its last
    // stream. EXPECT is used because an ASSERT cannot return from a function with a result.
    QStringList contentLines()
    {
        TBuffer buffer(1 << 20);
        EXPECT_TRUE(recorder().BuildDocument(buffer));
        const auto streams = streamsOf(buffer.Bytes());
        return streams.empty() ? QStringList() : linesOf(streams.back());
    }

    std::unique_ptr<TDrawIF> draw_;
    // Belongs to draw_ and is gone once draw_ is reset.
    TDrawPdf* backEnd_ = nullptr;
};

TEST(DrawPdfInstall, KindFiveNeedsTheMaker)
{
    // Takes the maker out and keeps it, so the test also works when another test has installed it.
    // The fixture is not used here because its SetUp() would install the maker first.
    const TBackEndMaker previous = SetBackEndFactory(5, {});
    TDrawIF draw(3, true);
    // A refused selection must leave the device as it was, here kind 3.
    EXPECT_FALSE(draw.SelectDevice(5, 0));
    EXPECT_EQ(draw.GetDeviceKind(), 3);
    InstallPdfBackEnd();
    EXPECT_TRUE(draw.SelectDevice(5, 0));
    EXPECT_EQ(draw.GetDeviceKind(), 5);
    EXPECT_NE(dynamic_cast<TDrawPdf*>(draw.GetBackEnd()), nullptr);
    // Puts back what was installed before. If there was nothing, the maker installed above stays.
    if (previous)
        SetBackEndFactory(5, previous);
}

TEST_F(DrawPdf, PaperSizes)
{
    EXPECT_EQ(backEnd_->PaperId, 3);
    draw_->SetPaperSize(21000, 29700);
    EXPECT_EQ(backEnd_->PaperId, 3);
    EXPECT_EQ(backEnd_->Landscape, 0);
    // The same two lengths swapped keep the paper id and set the landscape flag instead of adding
    // a custom paper.
    draw_->SetPaperSize(29700, 21000);
    EXPECT_EQ(backEnd_->PaperId, 3);
    EXPECT_EQ(backEnd_->Landscape, 1);
    draw_->SetPaperSize(10200, 7700);
    EXPECT_EQ(backEnd_->PaperId, 17);
    EXPECT_EQ(backEnd_->CustomPaperIndex, 0);
    // Asking for the same custom size again reuses its entry: the index stays 0 and the count
    // checked below is 1.
    draw_->SetPaperSize(10200, 7700);
    EXPECT_EQ(backEnd_->CustomPaperIndex, 0);
    // Sizes below 1 (from a damaged project) leave the paper as it was.
    for (const auto& [w, h] : {std::pair{0, 29700}, {21000, 0}, {-1, -1}, {-21000, 29700}}) {
        draw_->SetPaperSize(w, h);
        EXPECT_EQ(backEnd_->PaperId, 17);
        EXPECT_EQ(backEnd_->CustomPaperIndex, 0);
    }
    EXPECT_EQ(recorder().Papers().CustomPaperCount(), 1u);
    draw_->BeginDraw();
    // 10200 * 72 / 2540 is about 289.13 points wide, and 7700 gives about 218.27 high.
    EXPECT_NEAR(recorder().CurrentPage()->width, 10200 * 72.0 / 2540, 1e-9);
    EXPECT_NEAR(recorder().CurrentPage()->height, 7700 * 72.0 / 2540, 1e-9);
}

TEST_F(DrawPdf, EveryBeginIsAPageInMincho)
{
    draw_->BeginDraw();
    // Selects another face so that the second BeginDraw() has something to reset; font 21,
    // horizontal, is what each page starts with.
    draw_->SetFontType(2);
    draw_->EndDraw();
    draw_->BeginDraw();
    EXPECT_EQ(recorder().Root().Count(), 2u);
    EXPECT_EQ(backEnd_->Fonts->CurrentFont().fontSet->FontId(), 21);
    EXPECT_FALSE(backEnd_->Fonts->CurrentFont().fontSet->IsVertical());
}

TEST_F(DrawPdf, ArcAnglesFromTheBox)
{
    draw_->BeginDraw();
    // The centre comes first, then the point. Angles run counter-clockwise from the right although
    // y points down: a point above the centre is at 90, one to the lower right at 315.
    EXPECT_DOUBLE_EQ(TDrawPdf::PointAngle(500, 500, 1000, 500), 0);
    EXPECT_DOUBLE_EQ(TDrawPdf::PointAngle(500, 500, 500, 0), 90);
    EXPECT_DOUBLE_EQ(TDrawPdf::PointAngle(500, 500, 1000, 1000), 315);
    EXPECT_NEAR(TDrawPdf::PointAngle(500, 500, 933, 250), 30, 0.01);
    // The box comes first, then the start and the end point. (1000, 500) lies at 0 degrees and
    // (500, 0) at 90, so this is a quarter of a circle.
    backEnd_->Arc(0, 0, 1000, 1000, 1000, 500, 500, 0);
    auto arc = last<pdf::TPdfArc>();
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->StartAngle(), 0);
    EXPECT_EQ(arc->EndAngle(), 90);
    EXPECT_NEAR(arc->RadiusX(), 500 * 72.0 / 2540, 1e-9);
    EXPECT_NEAR(arc->Centre().x, 500 * 72.0 / 2540, 1e-9);
    backEnd_->Arc(0, 0, 1000, 1000, 1000, 1000, 500, 0); // 315 to 450
    arc = last<pdf::TPdfArc>();
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->StartAngle(), 315);
    EXPECT_EQ(arc->EndAngle(), 90);
    // Both points on one ray: the whole circle, as the canvas draws it.
    backEnd_->Arc(0, 0, 1000, 1000, 1000, 500, 900, 500);
    auto circle = last<pdf::TPdfEllipse>();
    ASSERT_TRUE(circle);
    EXPECT_FALSE(circle->IsFill());
    EXPECT_NEAR(circle->RadiusY(), 500 * 72.0 / 2540, 1e-9);
    // Of the three shapes just the full circle is closed and stroked with "s"; the two arcs stay
    // open.
    EXPECT_EQ(contentLines().count(QStringLiteral("s")), 1);
}

TEST_F(DrawPdf, PensAndBrush)
{
    draw_->BeginDraw();
    // A style that does not exist falls back to 0.
    backEnd_->SetPenStyle(9, 100);
    EXPECT_EQ(recorder().Strokes().CurrentState().set->style, 0);
    backEnd_->SetPenWidth(3);
    EXPECT_EQ(recorder().Strokes().CurrentState().width, 25);
    // Style 11 is recorded as style 1 with the scaled flag set. The width is converted too: 2
    // becomes 13, as 3 became 25 above.
    backEnd_->SetPen(TPenSet(11, 0xFF, 2), 100);
    EXPECT_EQ(recorder().Strokes().CurrentState().width, 13);
    EXPECT_EQ(recorder().Strokes().CurrentState().colour, 0xFF);
    EXPECT_EQ(recorder().Strokes().CurrentState().set->style, 1);
    EXPECT_TRUE(recorder().Strokes().CurrentState().set->scaled);
    backEnd_->SetPenColor(0x1000000); // refused: the colour stays
    EXPECT_EQ(recorder().Strokes().CurrentState().colour, 0xFF);
    // Values with the top bit set are not taken as RGB but looked up: this one gives white,
    // 0x80000008 black, and 0x8000000F below gives 0. The cast is needed because the literal does
    // not fit a signed 32-bit number.
    backEnd_->SetBrushColor(int32_t(0x80000005));
    EXPECT_EQ(recorder().Fills().Current().colour, 0xFFFFFFu);
    backEnd_->SetBrushColor(int32_t(0x80000008));
    EXPECT_EQ(recorder().Fills().Current().colour, 0u);
    EXPECT_EQ(TDrawPdf::ColorToRgb(int32_t(0x8000000F)), 0);
    EXPECT_EQ(TDrawPdf::ColorToRgb(0x123456), 0x123456);

    // Changing the pen ends the open path under the pen it was built with.
    backEnd_->MoveTo(0, 0);
    backEnd_->LineTo(1000, 0);
    backEnd_->SetPenColor(0x00FF00);
    EXPECT_FALSE(recorder().CurrentPath());
    const QStringList lines = contentLines();
    // The low byte is red, so 0xFF is written as "1 0 0 RG". Nothing is drawn after the change to
    // green, so that colour does not reach the stream.
    EXPECT_TRUE(lines.contains(QStringLiteral("1 0 0 RG")));
    EXPECT_FALSE(lines.contains(QStringLiteral("0 1 0 RG")));
}

TEST_F(DrawPdf, FontSettings)
{
    draw_->BeginDraw();
    // The type picks both the face and the direction: 3 is the vertical form of font 21 and 4 that
    // of font 22. Type 7 ends at the same face as type 0.
    for (const auto& [type, id, vertical] : {std::tuple{0, 21, false}, {7, 21, false}, {4, 22, true}, {3, 21, true}}) {
        backEnd_->SetFontType(type);
        EXPECT_EQ(backEnd_->Fonts->CurrentFont().fontSet->FontId(), id) << type;
        EXPECT_EQ(backEnd_->Fonts->CurrentFont().fontSet->IsVertical(), vertical) << type;
        EXPECT_EQ(backEnd_->Fonts->CurrentFont().fontSet->EncodingOption(), 5);
    }
    // "helvetica" in small letters gives font 22, the face of type 2, so the type decides. For
    // "Courier" and "Times Roman" the name wins over type 3.
    backEnd_->SetFontName(QStringLiteral("helvetica"), 2);
    EXPECT_EQ(backEnd_->Fonts->CurrentFont().fontSet->FontId(), 22);
    EXPECT_FALSE(backEnd_->Fonts->CurrentFont().fontSet->IsVertical());
    backEnd_->SetFontName(QStringLiteral("Courier"), 3);
    EXPECT_EQ(backEnd_->Fonts->CurrentFont().fontSet->FontId(), 1);
    backEnd_->SetFontName(QStringLiteral("Times Roman"), 3);
    EXPECT_EQ(backEnd_->Fonts->CurrentFont().fontSet->FontId(), 9);
    // A height is in 1/100 mm and one point is 35.278 of them: 352 / 35.278 = 9.978.
    backEnd_->SetFontHeight(352);
    EXPECT_NEAR(backEnd_->Fonts->CurrentFont().size, 9.978, 0.0005);
    backEnd_->SetFontSize(10);
    EXPECT_EQ(backEnd_->Fonts->CurrentFont().size, 10.0);
    backEnd_->SetFontSize(0); // refused
    EXPECT_EQ(backEnd_->Fonts->CurrentFont().size, 10.0);

    backEnd_->SetFontType(2);
    TFontSet set; // type 0: keeps the face
    set.WidthRatio = 80;
    set.Bold = true;
    set.Angle = -90;
    // The angle is brought into the range from 0 up, so -90 is held as 270. The size becomes 10.5
    // although the test does not set it: it comes from the font set, not from the 10 used before.
    backEnd_->SetFont(set);
    const pdf::TPdfFont& font = backEnd_->Fonts->CurrentFont();
    EXPECT_EQ(font.fontSet->FontId(), 22);
    EXPECT_EQ(font.size, 10.5);
    EXPECT_EQ(font.widthRatio, 80);
    EXPECT_EQ(font.style, 1);
    EXPECT_EQ(font.angle, 270);
    EXPECT_FALSE(font.fontSet->IsBold()) << "faces are always selected plain";
}

TEST_F(DrawPdf, TextPlacementAndFitting)
{
    draw_->BeginDraw();
    backEnd_->SetFontType(1);
    // One point is 35.278 hundredths of a millimetre, and the two full-width characters make twice
    // that, 70.556 per point of size.
    backEnd_->Fonts->SetSize(1000 / 70.556); // "地盤" is 1000 wide
    ASSERT_EQ(backEnd_->TextWidth(QStringLiteral("地盤")), 1000);
    EXPECT_EQ(backEnd_->TextWidth(QString()), 0);
    const double k = 72.0 / 2540;
    const double height = recorder().CurrentPage()->height;
    const double baseline = backEnd_->Fonts->CurrentFont().BaselineOffset() * k;

    // 2 centres the text on x and 32 puts its bottom at y. With a width of 1000 it starts at 5000
    // - 500 = 4500.
    backEnd_->TextOut(5000, 5000, 2 + 32, QStringLiteral("地盤"));
    auto text = last<pdf::TPdfText>();
    ASSERT_TRUE(text);
    EXPECT_NEAR(text->Position().x, 4500 * k, 1e-9);
    EXPECT_NEAR(text->Position().y, height - 5000 * k + baseline, 1e-9);

    backEnd_->Fonts->SetSize(10);
    // 1 starts the text at x and 8 puts its top at y. At 10 points the text is 352 high, so its
    // bottom lies at 5000 + 352 = 5352.
    backEnd_->TextOut(5000, 5000, 1 + 8, QStringLiteral("地盤"));
    text = last<pdf::TPdfText>();
    EXPECT_NEAR(text->Position().x, 5000 * k, 1e-9);
    EXPECT_NEAR(text->Position().y, height - 5352 * k + backEnd_->Fonts->CurrentFont().BaselineOffset() * k, 1e-9);

    // 3000 wide into 1000, centred: x moves by half the available width.
    backEnd_->Fonts->SetSize(3000 / 70.556);
    backEnd_->TextOutFit(5000, 5000, 1000, 2, QStringLiteral("地盤"));
    text = last<pdf::TPdfText>();
    ASSERT_TRUE(text);
    EXPECT_NEAR(text->Position().x, 4500 * k, 1e-9);
    EXPECT_NEAR(text->WidthRatio(), 100.0 / 3, 0.01);
    // The narrowing to a third applies to that one text; the current font must keep its 100, or
    // later texts would be squeezed as well.
    EXPECT_EQ(backEnd_->Fonts->CurrentFont().widthRatio, 100);

    backEnd_->Fonts->SetSize(9.4);
    const QString six = QStringLiteral("地盤調査結果");
    // Six characters at 9.4 points are about 1990 wide, and 1000 / 1990 gives 50 percent. With
    // 3000 available the ratio stays at 100: text is narrowed, not stretched.
    EXPECT_EQ(backEnd_->FitTextRatio(1000, six), 50);
    EXPECT_EQ(backEnd_->FitTextRatio(3000, six), 100);
    EXPECT_EQ(backEnd_->FitTextRatio(-5, QString()), 100) << "an empty text divides by nothing";
    backEnd_->Fonts->SetWidthRatio(80);
    EXPECT_EQ(backEnd_->FitTextRatio(0, QString()), 80);

    const unsigned before = recorder().CurrentPage()->Count();
    // Neither a TextBox() call nor an empty text may add a command to the page.
    backEnd_->TextBox(0, 0, 1000, 2, QStringLiteral("箱"));
    backEnd_->TextOut(0, 0, 2, QString());
    EXPECT_EQ(recorder().CurrentPage()->Count(), before);

    int32_t w = 0, h = 0;
    backEnd_->Fonts->SetSize(10);
    backEnd_->Fonts->SetWidthRatio(100);
    // Two half-width letters make one full width: 10 * 35.278 = 352 after cutting the fraction,
    // the same as the height.
    backEnd_->TextExtent(QStringLiteral("AB"), w, h);
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 352);
}

TEST_F(DrawPdf, VerticalTextIsCentredOnX)
{
    draw_->BeginDraw();
    backEnd_->SetFontType(4);
    backEnd_->Fonts->SetSize(10);
    backEnd_->TextOut(5000, 5000, 2 + 32, QStringLiteral("第1章"));
    auto text = last<pdf::TPdfText>();
    ASSERT_TRUE(text);
    EXPECT_TRUE(backEnd_->Fonts->CurrentFont().fontSet->IsVertical());
    // Bottom-aligned, the column ends at y: it starts its height (881.95)
    // higher, centred on x.
    std::shared_ptr<pdf::TPdfText> first;
    const auto& page = *recorder().CurrentPage();
    // The three characters are recorded as separate texts, so last() would give the bottom one.
    // The start of the column is the first text on the page.
    for (unsigned i = 0; i < page.Count() && !first; ++i)
        first = std::dynamic_pointer_cast<pdf::TPdfText>(page.At(i));
    ASSERT_TRUE(first);
    const double k = 72.0 / 2540;
    EXPECT_NEAR(first->Position().x, 5000 * k, 1e-9);
    // "第" and "章" take a full height and "1" half of one: 2.5 * 352.78 = 881.95. The column
    // therefore starts at 5000 - 881.95, rounded to 4118.
    EXPECT_NEAR(first->Position().y, recorder().CurrentPage()->height - 4118 * k, 1e-9);
    EXPECT_NE(first->Vertical(), 0);
    const QStringList lines = contentLines();
    EXPECT_EQ(lines.filter(QStringLiteral(" Tj")).size(), 3);
}

TEST_F(DrawPdf, NoPageIsPassedOnButNotByTheDestructor)
{
    // No BeginDraw() has been called, so there is no page. The calls must pass the exception on,
    // but the destructor must hold it back, because an exception that leaves a destructor ends the
    // program.
    EXPECT_THROW(backEnd_->LineTo(0, 0), pdf::EPdfNoPage);
    EXPECT_THROW(backEnd_->TextOut(0, 0, 1, QStringLiteral("a")), pdf::EPdfNoPage);
    EXPECT_THROW(backEnd_->EndDocument(), pdf::EPdfNoPage);
    EXPECT_NO_THROW(draw_.reset());
}

TEST_F(DrawPdf, DrawingPassesTheReaders)
{
    draw_->SetPaperSize(21000, 29700);
    draw_->BeginDraw();
    draw_->SetPenWidth(5);
    draw_->MoveTo(1000, 1000);
    draw_->LineTo(20000, 1000);
    draw_->FlushPath(false, false, true);
    draw_->SetBrushColor(0x0000FF);
    draw_->FillRect(TDrawRect{2000, 2000, 4000, 3000});
    draw_->SetPenStyle(2);
    draw_->Circle(10000, 10000, 2000, false);
    draw_->SetFontType(1);
    draw_->SetFontSize(10);
    draw_->TextOut(2000, 5000, 1 + 32, QStringLiteral("地盤"));
    draw_->EndDraw();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.pdf"));
    ASSERT_TRUE(draw_->SaveToFile(path));
    EXPECT_TRUE(passesQpdfCheck(path));
    PELORUM_REQUIRE_PROGRAM("pdffonts", "poppler-utils");
    const auto fonts = pdfFonts(path);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].name, QStringLiteral("MS-Mincho"));
    EXPECT_EQ(fonts[0].encoding, QStringLiteral("90ms-RKSJ-H"));
    PELORUM_REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    // At 72 dpi one pixel is one point. The line at y = 1000 falls on row 28, pixel (80, 70) is
    // about (2822, 2469) and so inside the red rectangle, and the circle's right edge at 10000 +
    // 2000 is column 340.
    const QImage page = renderFirstPage(path, 72);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(qGray(page.pixel(100, 28)), 128) << "the line";
    EXPECT_GT(page.pixelColor(80, 70).red(), 200);
    EXPECT_LT(page.pixelColor(80, 70).green(), 60);
    EXPECT_LT(qGray(page.pixel(340, 283)), 160) << "the circle's right edge";
    // A spot away from each drawn shape, to show that the page background stays pure white.
    EXPECT_EQ(page.pixel(300, 400), qRgb(255, 255, 255));
}

// The soil-property map's titles: spaces inside Japanese text. A viewer
// without the face once drew a box in every gap (CID 231 has no glyph in the
// substitutes); now each gap is blank, as wide as the PNG's, and the text
// comes back with its spaces.
TEST_F(DrawPdf, SpacesInJapaneseTextAreBlankAndExtracted)
{
    const QString spaced[] = {QStringLiteral("土       性       図"), QStringLiteral("液性限界   w_L"),
                              QStringLiteral("土 性 図")};
    draw_->SetPaperSize(21000, 29700);
    draw_->BeginDraw();
    draw_->SetFontType(1);
    draw_->SetFontSize(20);
    const int left = 2000;
    int y = 3000;
    std::vector<int> baselines;
    for (const QString& text : spaced) {
        draw_->TextOut(left, y, 1 + 32, text);
        baselines.push_back(y);
        y += 1500;
    }
    // The same letters without spaces, for the ink they should leave.
    draw_->TextOut(left, y, 1 + 32, QStringLiteral("土性図"));
    const int plainBaseline = y;
    // The gaps as the measurement places them (1/100 mm from the left).
    std::vector<std::vector<std::pair<int, int>>> gaps;
    // Measured before EndDraw(), while the font of the titles is still set.
    for (const QString& text : spaced) {
        std::vector<std::pair<int, int>> cells;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) != u' ')
                continue;
            qsizetype j = i;
            while (j < text.size() && text.at(j) == u' ')
                ++j;
            // A run of spaces goes from the width of the text before it to the width including it.
            // In "土 性 図" at 20 points the first gap lies at about 2705 to 3058.
            cells.emplace_back(left + draw_->TextWidth(text.left(i)), left + draw_->TextWidth(text.left(j)));
            // j stands on the character after the run, which is no space, so the loop's own ++i
            // may step over it.
            i = j;
        }
        gaps.push_back(cells);
    }
    const int spacedWidth = draw_->TextWidth(spaced[2]);
    draw_->EndDraw();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titles.pdf"));
    ASSERT_TRUE(draw_->SaveToFile(path));
    EXPECT_TRUE(passesQpdfCheck(path));

    PELORUM_REQUIRE_PROGRAM("pdffonts", "poppler-utils");
    const auto fonts = pdfFonts(path);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].encoding, QStringLiteral("90ms-RKSJ-H")) << "readers still get the predefined CMap";

    PELORUM_REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
    const int dpi = 100;
    const QImage page = renderFirstPage(path, dpi);
    ASSERT_FALSE(page.isNull());
    const double px = dpi / 2540.0; // pixels per 1/100 mm
    const int em = int(20 * 35.278 * px);
    // Counts the dark pixels in a band from one em above the baseline to a quarter em below. For
    // the baseline at 3000 that is row 118 with an em of 27 pixels: rows 91 to 123.
    auto inkIn = [&](int x0, int x1, int baseline) {
        int ink = 0;
        for (int x = x0; x < x1; ++x)
            for (int yy = int(baseline * px) - em; yy < int(baseline * px) + em / 4; ++yy)
                if (qGray(page.pixel(x, yy)) < 200)
                    ++ink;
        return ink;
    };
    for (std::size_t t = 0; t < gaps.size(); ++t) {
        ASSERT_FALSE(gaps[t].empty());
        for (const auto& [from, to] : gaps[t]) {
            // Inside the gap, clear of the neighbours' side bearings.
            const int margin = int(0.1 * (to - from) * px) + 1;
            EXPECT_EQ(inkIn(int(from * px) + margin, int(to * px) - margin, baselines[t]), 0)
                << "gap " << from << ".." << to << " of " << spaced[t].toStdString();
        }
    }
    // The letters around single spaces leave the ink they leave without
    // spaces: nothing is drawn over them.
    const int spacedInk = inkIn(int(left * px) - 2, int((left + spacedWidth) * px) + 2, baselines[2]);
    const int plainInk = inkIn(int(left * px) - 2, int((left + spacedWidth) * px) + 2, plainBaseline);
    // Makes sure there is ink at all; two blank areas would pass the comparison that follows.
    EXPECT_GT(plainInk, 100);
    EXPECT_NEAR(spacedInk, plainInk, plainInk / 20);

    PELORUM_REQUIRE_PROGRAM("pdftotext", "poppler-utils");
    // Extraction is tried in the default layout and in the order of the content stream, since the
    // spaces could get lost in just one of them.
    for (const QStringList& options : {QStringList{}, QStringList{QStringLiteral("-raw")}}) {
        const ProgramRun run =
            runProgram(QStringLiteral("pdftotext"), options + QStringList{path, QStringLiteral("-")});
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QStringList lines = QString::fromUtf8(run.output).split(u'\n');
        for (const QString& text : spaced)
            EXPECT_TRUE(lines.contains(text)) << text.toStdString() << " in\n" << run.output.toStdString();
    }
}

} // namespace
