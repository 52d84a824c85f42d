#pragma once
// The back-end of device kind 5: every shape, pen, brush and text of a
// drawing becomes page commands of one PDF recorder, written as a file by
// SaveToFile. Coordinates arrive in 1/100 mm, y downwards from the top of
// the page; pages take the paper last given to SetPaperSize (A4 portrait at
// first). Drawing before the first page passes the recorder's EPdfNoPage on
// to the caller; the destructor swallows it.

#include "draw/Quarndrawbase.h"
#include "pdf/Pdfrecorder.h"

#include <cstdint>

namespace quarn::draw {

// System colours (0x80000000 | index) have no platform value here: the
// window background is white, window text and every other one black.
struct TPdfSystemColour {
    int32_t index;
    int32_t rgb;
};
inline constexpr TPdfSystemColour kPdfSystemColours[] = {
    {5, 0xFFFFFF}, // COLOR_WINDOW
    {8, 0x000000}, // COLOR_WINDOWTEXT
};

class TDrawPdf : public TDrawBase {
public:
    TDrawPdf();
    ~TDrawPdf() override;

    // A negative value takes its fixed system colour; any other is RGB.
    static int32_t ColorToRgb(int32_t colour);
    // Degrees counter-clockwise from +x, with y downwards on the page.
    static double PointAngle(int32_t cx, int32_t cy, int32_t px, int32_t py);
    // 1/100 mm of a pen width code; 13 for a code outside 0..9.
    static int32_t PenWidth(int32_t code);

    void SetPaperSize(int32_t width, int32_t height) override;
    void SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Begin() override;
    void End() override;
    void FillRect(const TDrawRect& rect) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void EndPath(bool close, bool fill, bool stroke) override;
    void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2,
             int32_t y2) override;
    void Circle(int32_t x, int32_t y, int32_t radius, bool fill) override;
    void Ellipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill) override;
    void Triangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) override;
    void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) override;
    int32_t TextWidth(const QString& text) override;
    void TextExtent(const QString& text, int32_t& width, int32_t& height) override;
    int32_t FitTextRatio(int32_t width, const QString& text) override;
    void TextOut(int32_t x, int32_t y, uint8_t code, const QString& text) override;
    void TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) override;
    // Boxed text has no PDF form here: nothing is recorded.
    void TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) override;
    void SetPenWidth(int32_t code) override;
    void SetPenColor(int32_t color) override;
    void SetPenStyle(int32_t style, int32_t percent) override;
    void SetPen(const TPenSet& pen, int32_t percent) override;
    void SetBrushColor(int32_t color) override;
    void SetFontType(int32_t type) override;
    void SetFontName(const QString& faceName, int32_t type) override;
    void SetFontHeight(int32_t height) override;
    void SetFontSize(int32_t points) override;
    void SetFontWidthRatio(int32_t percent) override;
    void SetFontColor(int32_t color) override;
    void SetFontStyle(bool bold, bool italic, bool underline) override;
    void SetFontAngle(int32_t degrees) override;
    void SetFont(const TFontSet& font) override;
    void Initialize() override;
    void StartDocument() override;
    void EndDocument() override;
    void SetPrintOffset(int32_t x, int32_t y) override;
    void NewPage() override;
    bool SaveToFile(const QString& fileName) override;

    pdf::TPdf Pdf;
    int32_t PaperId = 3; // 17: the custom paper CustomPaperIndex
    int32_t Landscape = 0;
    int32_t CustomPaperIndex = -2;
    int32_t EncodingOption = 5;
    pdf::TFontManager* Fonts = nullptr;

private:
    void EndOpenPath();
};

// Enters device kind 5 in the drawing interface's back-end table; main()
// calls it at start, tests before they select the device.
void InstallPdfBackEnd();

} // namespace quarn::draw
