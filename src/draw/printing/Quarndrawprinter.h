#pragma once
// The printer back-end (device 4): the GDI back-end on a painter over the
// process-wide printer. Every coordinate and length it receives is in 1/100
// mm on the paper and becomes printer pixels by a scale and an offset per
// axis: px = trunc((x + offset x) x scale x), likewise y; pen widths and font
// heights use scale y, text and box widths scale x; lengths take no offset.
// Measured texts come back as trunc(pixels / scale).
//
// The scale is the printer's resolution / 2540 on each axis, so 1/100 mm of
// the drawing is 1/100 mm on the paper; FitToPage lowers it for a drawing
// larger than the printable area. Painter coordinates start at the printable
// area's corner; ResetFit makes a coordinate a distance from the paper's
// corner.
//
// A printer without a page layout, or a job that cannot start, keeps the
// scales and leaves no canvas: drawing then does nothing and nothing is
// raised.

#include "draw/Quarndrawgdi.h"

#include <QPainter>
#include <QRect>
#include <QVector>
#include <memory>

namespace quarn::draw {

class TPainterCanvas;

class TDrawPrinter : public TDrawGdi {
public:
    TDrawPrinter();
    ~TDrawPrinter() override;

    void Initialize() override;
    void StartDocument() override;
    void EndDocument() override;
    void SetPrintOffset(int32_t x, int32_t y) override;
    // A handle from 1 into the back-end's table of rectangles (kept until
    // EndDocument); 0 without a running job.
    int32_t SetClipRegion(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // An unknown handle selects nothing.
    void SelectClipRegion(int32_t region) override;
    void ClearClipRegion() override;
    double GetPrintScale() override;
    // The printable area in printer pixels; 0 x 0 without a running job.
    void GetPageSize(int32_t& width, int32_t& height) override;
    void SetFitToPage(bool fit) override;
    void NewPage() override;
    void GetPrintableSize(int32_t& width, int32_t& height) override;
    void FitToPage(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ResetFit() override;

    void Begin() override;
    void End() override;
    void FillRect(const TDrawRect& rect) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4) override;
    void Circle(int32_t x, int32_t y, int32_t radius, bool fill) override;
    void Ellipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill) override;
    void Triangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) override;
    void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) override;
    int32_t TextWidth(const QString& text) override;
    void TextExtent(const QString& text, int32_t& width, int32_t& height) override;
    int32_t FitTextRatio(int32_t width, const QString& text) override;
    void TextOut(int32_t x, int32_t y, uint8_t code, const QString& text) override;
    void TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) override;
    void TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) override;
    // While a dashed pen is selected, it is rebuilt with the new width.
    void SetPenWidth(int32_t code) override;
    void SetPen(const TPenSet& pen, int32_t percent) override;
    void SetFontHeight(int32_t height) override;
    void SetFontSize(int32_t points) override;
    void SetFont(const TFontSet& font) override;

    // The conversions, exposed for callers that place things themselves.
    int32_t ToPixelX(int32_t x) const;
    int32_t ToPixelY(int32_t y) const;
    int32_t LengthX(int32_t length) const;
    int32_t LengthY(int32_t length) const;

    int32_t LeftMargin() const { return leftMargin_; }
    int32_t TopMargin() const { return topMargin_; }
    double BaseScaleX() const { return baseScaleX_; }
    double BaseScaleY() const { return baseScaleY_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    int32_t OffsetX() const { return offsetX_; }
    int32_t OffsetY() const { return offsetY_; }
    bool FitToPageFlag() const { return fitToPage_; }

private:
    bool computeScale();
    void shapeBrush(bool fill, bool before);

    int32_t leftMargin_ = 0;
    int32_t topMargin_ = 0;
    int32_t printableWidth_ = 21000;
    int32_t printableHeight_ = 29700;
    double baseScaleX_ = 1200 / 2540.0;
    double baseScaleY_ = 1200 / 2540.0;
    double scaleX_ = 1200 / 2540.0;
    double scaleY_ = 1200 / 2540.0;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    bool fitToPage_ = false;

    QPainter painter_;
    std::unique_ptr<TPainterCanvas> printerCanvas_;
    QVector<QRect> clipRegions_;
};

} // namespace quarn::draw
