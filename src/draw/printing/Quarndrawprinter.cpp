/*
 * Turns drawing calls in 1/100 mm into printer pixels and hands them to the GDI base class or
 * straight to the painter canvas. StartDocument opens the painter on the shared printer, makes the
 * canvas, reads margins and printable area, and ends by resetting scale and offset. FitToPage and
 * SetPrintOffset therefore have to come after it, or their effect is lost. Shapes, texts, pens and
 * clip rectangles are converted with the mapping in force at the moment of the call. Job functions
 * test whether the painter is active, while most drawing functions test the canvas pointer.
 */
#include "draw/printing/Quarndrawprinter.h"

#include "draw/Quarndrawobject.h"
#include "draw/Quarngdicanvas.h"
#include "draw/printing/Quarnprinterhelper.h"

#include <QPageLayout>
#include <QPrinter>

namespace quarn::draw {

namespace {

// The product is rounded to double before it is truncated towards zero. This keeps whole results
// whole: 2540 at 1200 / 2540 gives 1200 even if the long double product falls just short of it.
// 1000 gives 472.44, hence 472.
int32_t scaled(int64_t value, double scale)
{
    return TruncToInt32(static_cast<double>(static_cast<long double>(value) * scale));
}

// A length in device pixels of the paint rectangle as 1/100 mm: an unsigned
// 32-bit product, truncated.
int32_t hundredths(int pixels, int resolution)
{
    // A zero resolution would divide by zero, and a negative pixel count would wrap to a huge
    // unsigned number.
    if (pixels <= 0 || resolution <= 0) {
        return 0;
    }
    // 100 pixels at 1200 dpi give 254000 / 1200 = 211. The product fits in 32 bits up to 1,690,932
    // pixels.
    return static_cast<int32_t>(static_cast<uint32_t>(pixels) * 2540u / static_cast<uint32_t>(resolution));
}

} // namespace

TDrawPrinter::TDrawPrinter() = default;

TDrawPrinter::~TDrawPrinter()
{
    // Objects made on the canvas go before it.
    font_.DeleteHandle();
    penCache_.clear();
    // canvas_ merely points at the object printerCanvas_ owns, so it is cleared before that object
    // is destroyed.
    canvas_ = nullptr;
    printerCanvas_.reset();
    // A job still running is ended here. The canvas above had to go first because it holds a
    // pointer to this painter.
    if (painter_.isActive()) {
        painter_.end();
    }
}

int32_t TDrawPrinter::ToPixelX(int32_t x) const
{
    // The sum is taken in 64 bits, so a coordinate near the int32 limit cannot overflow when the
    // offset is added. With an offset of -500 at 1200 dpi, 1000 becomes 500 x 0.4724 = 236.
    return scaled(static_cast<int64_t>(x) + offsetX_, scaleX_);
}

int32_t TDrawPrinter::ToPixelY(int32_t y) const
{
    return scaled(static_cast<int64_t>(y) + offsetY_, scaleY_);
}

int32_t TDrawPrinter::LengthX(int32_t length) const
{
    // A converted length can differ by a pixel from the distance between two converted ends, as
    // each is truncated by itself. At 1200 dpi without offset, 1 and 3 map to 0 and 1, yet a
    // length of 2 maps to 0.
    return scaled(length, scaleX_);
}

int32_t TDrawPrinter::LengthY(int32_t length) const
{
    return scaled(length, scaleY_);
}

// --- document ---

bool TDrawPrinter::computeScale()
{
    QPrinter& printer = printer::Printer();
    if (!printer.pageLayout().isValid() || printer.resolution() <= 0) {
        return false;
    }
    // The resolution on both axes: 1/100 mm of the drawing is 1/100 mm on
    // the paper (the printable page over the whole paper would shrink every
    // print by the margins' share).
    const double resolution = printer.resolution();
    // An inch is 2540 hundredths of a millimetre, so 600 dpi gives about 0.236 pixels per unit.
    // Only the base scales are set; the working scales change when a caller copies them.
    baseScaleX_ = resolution / static_cast<double>(2540.0f);
    baseScaleY_ = baseScaleX_;
    return true;
}

void TDrawPrinter::Initialize()
{
    // Gives measuring a scale that fits the printer before a job starts. Offsets and margins stay
    // as they are until StartDocument.
    if (computeScale()) {
        scaleX_ = baseScaleX_;
        scaleY_ = baseScaleY_;
    }
}

void TDrawPrinter::StartDocument()
{
    QPrinter& printer = printer::Printer();
    // A second call during a running job returns here and so keeps the current fit, offsets and
    // clip handles.
    if (painter_.isActive() || !printer.pageLayout().isValid()) {
        return;
    }
    if (!painter_.begin(&printer)) {
        return;
    }
    clipRegions_.clear();
    // The canvas is kept from one job to the next. It refers to the painter member, whose address
    // does not change when the painter is ended and begun again.
    if (!printerCanvas_) {
        printerCanvas_ = std::make_unique<TPainterCanvas>(&painter_);
    }
    canvas_ = printerCanvas_.get();
    computeScale();
    const int resolution = printer.resolution();
    // The rectangle is measured from the paper's corner, so its left and top are the margins. Base
    // scales and margins must both be current before ResetFit copies them.
    const QRect paint = printer.pageLayout().paintRectPixels(resolution);
    leftMargin_ = hundredths(paint.left(), resolution);
    topMargin_ = hundredths(paint.top(), resolution);
    printableWidth_ = hundredths(paint.width(), resolution);
    printableHeight_ = hundredths(paint.height(), resolution);
    ResetFit();
}

void TDrawPrinter::EndDocument()
{
    clipRegions_.clear();
    if (painter_.isActive()) {
        painter_.end();
    }
}

void TDrawPrinter::SetPrintOffset(int32_t x, int32_t y)
{
    // The painter's origin is the printable area's corner, so the margin is taken off: an offset
    // of 1000 with a margin of 500 leaves 500.
    offsetX_ = ClampToInt32(static_cast<int64_t>(x) - leftMargin_);
    offsetY_ = ClampToInt32(static_cast<int64_t>(y) - topMargin_);
}

int32_t TDrawPrinter::SetClipRegion(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!painter_.isActive()) {
        return 0;
    }
    // The rectangle is stored in pixels, so a later FitToPage or SetPrintOffset does not move it.
    // Normalizing accepts corners given in swapped order.
    clipRegions_.append(QRect(QPoint(ToPixelX(left), ToPixelY(top)), QPoint(ToPixelX(right), ToPixelY(bottom)))
                            .normalized());
    return static_cast<int32_t>(clipRegions_.size());
}

void TDrawPrinter::SelectClipRegion(int32_t region)
{
    if (!painter_.isActive() || region < 1 || region > clipRegions_.size()) {
        return;
    }
    // Handles count from 1, the list from 0. A handle refused above leaves the previous clip in
    // force.
    painter_.setClipRect(clipRegions_.at(region - 1));
}

void TDrawPrinter::ClearClipRegion()
{
    if (painter_.isActive()) {
        // The stored rectangles stay, so a handle can be selected again afterwards.
        painter_.setClipping(false);
    }
}

double TDrawPrinter::GetPrintScale()
{
    // Includes any reduction by FitToPage. One value serves both axes, because the two scales are
    // set alike throughout.
    return scaleY_;
}

void TDrawPrinter::GetPageSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (!painter_.isActive()) {
        return;
    }
    QPrinter& printer = printer::Printer();
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    width = paint.width();
    height = paint.height();
}

void TDrawPrinter::SetFitToPage(bool fit)
{
    fitToPage_ = fit;
}

void TDrawPrinter::NewPage()
{
    if (painter_.isActive()) {
        printer::Printer().newPage();
    }
}

void TDrawPrinter::GetPrintableSize(int32_t& width, int32_t& height)
{
    width = printableWidth_;
    height = printableHeight_;
}

void TDrawPrinter::FitToPage(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // A drawing that begins inside the margin is moved so that its edge lands on pixel 0: a left
    // of 200 with a margin of 500 sets the offset to -200. Otherwise the offset stays as it was.
    if (left < leftMargin_) {
        offsetX_ = ClampToInt32(-static_cast<int64_t>(left));
    }
    if (top < topMargin_) {
        offsetY_ = ClampToInt32(-static_cast<int64_t>(top));
    }
    const int64_t width = static_cast<int64_t>(right) - left;
    const int64_t height = static_cast<int64_t>(bottom) - top;
    // One side too large is enough to shrink both axes by the smaller ratio, which keeps the
    // proportions. A width of 40000 on 20000 printable gives 20000 x 0.995 / 40000 = 0.4975. An
    // empty or reversed side counts as 1.0 and avoids a division by zero.
    if (width > printableWidth_ || height > printableHeight_) {
        const double ratioX = width > 0 ? printableWidth_ * 0.995 / static_cast<double>(width) : 1.0;
        const double ratioY = height > 0 ? 0.995 * printableHeight_ / static_cast<double>(height) : 1.0;
        const double ratio = ratioY < ratioX ? ratioY : ratioX;
        // Starting from the base scale keeps repeated calls from multiplying their ratios. A
        // drawing that fits does not restore the scale; that takes ResetFit.
        scaleX_ = baseScaleX_ * ratio;
        scaleY_ = baseScaleY_ * ratio;
    }
}

void TDrawPrinter::ResetFit()
{
    scaleX_ = baseScaleX_;
    scaleY_ = baseScaleY_;
    // This also discards an offset set by SetPrintOffset.
    offsetX_ = -leftMargin_;
    offsetY_ = -topMargin_;
}

// --- drawing ---

void TDrawPrinter::Begin()
{
    TDrawGdi::Begin();
    if (canvas_) {
        // The canvas font's height arrives in 1/100 mm: in printer pixels here.
        TGdiFont copy(font_);
        copy.Height = LengthY(font_.Height);
        SelectFont(copy);
    }
}

void TDrawPrinter::End()
{
    TDrawGdi::End();
}

void TDrawPrinter::FillRect(const TDrawRect& r)
{
    // Edges are converted as positions, not as origin plus length, so rectangles that share an
    // edge on paper share it in pixels.
    TDrawGdi::FillRect({ToPixelX(r.left), ToPixelY(r.top), ToPixelX(r.right), ToPixelY(r.bottom)});
}

void TDrawPrinter::MoveTo(int32_t x, int32_t y)
{
    TDrawGdi::MoveTo(ToPixelX(x), ToPixelY(y));
}

void TDrawPrinter::LineTo(int32_t x, int32_t y)
{
    TDrawGdi::LineTo(ToPixelX(x), ToPixelY(y));
}

void TDrawPrinter::BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    TDrawGdi::BezierTo(ToPixelX(x1), ToPixelY(y1), ToPixelX(x2), ToPixelY(y2), ToPixelX(x3), ToPixelY(y3));
}

void TDrawPrinter::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                       int32_t y4)
{
    TDrawGdi::Arc(ToPixelX(x1), ToPixelY(y1), ToPixelX(x2), ToPixelY(y2), ToPixelX(x3), ToPixelY(y3), ToPixelX(x4),
                  ToPixelY(y4));
}

// Called in pairs around a shape: the fill brush is selected before and cleared after. Without
// fill neither call touches the brush.
void TDrawPrinter::shapeBrush(bool fill, bool before)
{
    if (!fill) {
        return;
    }
    if (before) {
        UseFillBrush();
    } else {
        ClearBrush();
    }
}

void TDrawPrinter::Circle(int32_t x, int32_t y, int32_t radius, bool fill)
{
    Ellipse(x, y, radius, radius, fill);
}

void TDrawPrinter::Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, bool fill)
{
    if (!canvas_) {
        return;
    }
    // Widened so that centre plus or minus radius cannot overflow before it is clamped.
    const int64_t cx = x, cy = y;
    shapeBrush(fill, true);
    canvas_->Ellipse(ToPixelX(ClampToInt32(cx - rx)), ToPixelY(ClampToInt32(cy - ry)), ToPixelX(ClampToInt32(cx + rx)),
                     ToPixelY(ClampToInt32(cy + ry)));
    shapeBrush(fill, false);
}

void TDrawPrinter::Triangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill)
{
    if (!canvas_) {
        return;
    }
    const int64_t left = x, base = y;
    const QPoint corner(ToPixelX(x), ToPixelY(y));
    shapeBrush(fill, true);
    // The given point is the left end of the base, and the apex lies above the middle. For x 100,
    // y 500, width 201 and height 300 the apex is (200, 200) and the right corner (301, 500).
    // Repeating the first corner closes the outline.
    canvas_->Polygon({corner, QPoint(ToPixelX(ClampToInt32(left + width / 2)), ToPixelY(ClampToInt32(base - height))),
                      QPoint(ToPixelX(ClampToInt32(left + width)), corner.y()), corner});
    shapeBrush(fill, false);
}

void TDrawPrinter::Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill)
{
    if (!canvas_) {
        return;
    }
    shapeBrush(fill, true);
    canvas_->Rectangle(ToPixelX(x), ToPixelY(y), ToPixelX(ClampToInt32(static_cast<int64_t>(x) + width)),
                       ToPixelY(ClampToInt32(static_cast<int64_t>(y) + height)));
    shapeBrush(fill, false);
}

// --- text ---

int32_t TDrawPrinter::TextWidth(const QString& text)
{
    // Truncation makes a round trip lose a little: 500 becomes 236 pixels at 1200 dpi, and 236
    // pixels come back as 499.
    return TruncToInt32(MeasureText(text).width() / scaleX_);
}

void TDrawPrinter::TextExtent(const QString& text, int32_t& width, int32_t& height)
{
    const QSize size = MeasureText(text);
    width = TruncToInt32(size.width() / scaleX_);
    height = TruncToInt32(size.height() / scaleY_);
}

int32_t TDrawPrinter::FitTextRatio(int32_t width, const QString& text)
{
    const int32_t limit = LengthX(width);
    const int32_t extent = MeasureText(text).width();
    // Text that fits keeps the font's own ratio, and an extent of zero never reaches the division.
    if (extent <= limit || extent <= 0) {
        return font_.WidthRatio;
    }
    // A limit of 500 for an extent of 1000 gives 100000 / 2200 = 45. TextOutFit repeats this
    // formula, so the two must change together.
    return TruncToInt32(limit * static_cast<double>(200.0f) / (extent * 2.2));
}

void TDrawPrinter::TextOut(int32_t x, int32_t y, uint8_t code, const QString& text)
{
    if (!canvas_) {
        return;
    }
    const QSize extent = MeasureTextForAngle(text);
    const int64_t cx = extent.width(), cy = extent.height();
    int64_t px = ToPixelX(x), py = ToPixelY(y);
    // The low three bits place the text horizontally (2 centred, 4 right) and the next three
    // vertically (16 middle, 32 bottom); other values mean left and top. Code 18 with an extent of
    // 200 x 40 at pixel (100, 100) starts the text at (0, 80).
    const int horizontal = code & 7;
    const int vertical = code & 0x38;
    const int32_t angle = font_.Angle;
    if (angle == 0 || angle == 2700) {
        // The shift is worked into px and py below, so an alignment left over from a text at
        // another angle must not shift it again.
        canvas_->SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
        if (horizontal == 2) {
            px -= cx / 2;
        } else if (horizontal == 4) {
            px -= cx;
        }
        if (vertical == 16) {
            py -= cy / 2;
        } else if (vertical == 32) {
            py -= cy;
        }
    } else {
        // The text alignment has no vertical middle: that case stays as top.
        uint32_t align = gdi::TA_LEFT | gdi::TA_TOP;
        if (horizontal == 2) {
            align |= gdi::TA_CENTER;
        } else if (horizontal == 4) {
            align |= gdi::TA_RIGHT;
        }
        if (vertical == 32) {
            align |= gdi::TA_BOTTOM;
        }
        canvas_->SetTextAlign(align);
    }
    canvas_->TextOut(ClampToInt32(px), ClampToInt32(py), text);
}

void TDrawPrinter::TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    if (!canvas_) {
        return;
    }
    const int32_t limit = LengthX(width);
    const int32_t extent = canvas_->TextExtent(text).width();
    if (extent <= limit || extent <= 0) {
        TextOut(x, y, code, text);
        return;
    }
    TGdiFont narrow(font_);
    narrow.WidthRatio = TruncToInt32(limit * static_cast<double>(200.0f) / (extent * 2.2));
    // If the narrowed font cannot be made, the text is drawn at its normal width rather than
    // dropped.
    if (!narrow.CreateHandle(canvas_)) {
        TextOut(x, y, code, text);
        return;
    }
    const int32_t previous = canvas_->SelectObject(narrow.Handle());
    TextOut(x, y, code, text);
    // The earlier font goes back before narrow leaves scope, so that the canvas is not left with
    // the font of a finished local object.
    canvas_->SelectObject(previous);
}

void TDrawPrinter::TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    TDrawGdi::TextBox(ToPixelX(x), ToPixelY(y), LengthX(width), code, text);
}

// --- pens and fonts ---

void TDrawPrinter::SetPenWidth(int32_t code)
{
    const int32_t pixels = LengthY(PenWidthFromCode(code));
    penWidth_ = pixels;
    if (!canvas_) {
        return;
    }
    // -1 means that no pen handle of the back-end is selected and the canvas's own pen draws.
    if (currentPen_ == -1) {
        canvas_->SetCanvasPen(canvas_->CanvasPenStyle(), pixels, canvas_->CanvasPenColor());
        penWidth_ = canvas_->CanvasPenWidth();
    } else {
        // The selected dashed pen takes the new width at once.
        RealizePen();
    }
}

void TDrawPrinter::SetPen(const TPenSet& pen, int32_t)
{
    penWidth_ = LengthY(PenWidthFromCode(pen.Width));
    penColor_ = pen.Color;
    if (pen.Style >= 2 && pen.Style <= 4) {
        penStyle_ = pen.Style;
        RealizePen();
        return;
    }
    penStyle_ = 1;
    if (!canvas_) {
        return;
    }
    if (currentPen_ != -1) {
        if (canvas_->CanvasPenStyle() == 1) {
            // Passing through style 2 makes the final call a real change of style, even where the
            // canvas pen already had style 1 while the dashed pen was selected.
            canvas_->SetCanvasPen(2, canvas_->CanvasPenWidth(), canvas_->CanvasPenColor());
        }
        currentPen_ = -1;
    }
    canvas_->SetCanvasPen(1, penWidth_, penColor_);
}

void TDrawPrinter::SetFontHeight(int32_t height)
{
    if (!canvas_) {
        return;
    }
    TGdiFont copy(font_);
    copy.Height = LengthY(height);
    SelectFont(copy);
}

void TDrawPrinter::SetFontSize(int32_t points)
{
    // Truncates twice: to 1/100 mm here and to pixels in SetFontHeight.
    SetFontHeight(TruncToInt32(points * PointToHundredthMm));
}

void TDrawPrinter::SetFont(const TFontSet& font)
{
    TFontSet copy(font);
    copy.SetHeight(LengthY(font.Height));
    TDrawGdi::SetFont(copy);
}

} // namespace quarn::draw
