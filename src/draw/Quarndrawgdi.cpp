/*
 * Puts drawing calls onto a GDI-style canvas, turning pen codes, text alignment codes and paths
 * into canvas operations. Begin takes over the canvas's font and End selects the earlier one back;
 * drawing methods do nothing while no canvas is set. Path points collect from MoveTo until EndPath
 * fills and strokes them. The canvas's own pen serves style 1, while styles 2 to 4 come from a
 * cache of geometric pens, with currentPen_ at -1 for the own pen. Font changes build a new font
 * object, select it, and then replace font_, whose Angle steers measuring and text placement.
 */
#include "draw/Quarndrawgdi.h"

#include "draw/Quarndrawobject.h"
#include "draw/Quarnfacemap.h"
#include "draw/Quarngdicanvas.h"
#include "draw/Quarngdiutil.h"

#include <cmath>

namespace quarn::draw {

namespace {

// Sums in 64 bits and clamps, so a shape near the int32 limits sticks to the limit instead of
// wrapping. The second operand is 64-bit so callers can negate a radius or height before any
// narrowing.
int32_t add(int32_t a, int64_t b)
{
    return ClampToInt32(static_cast<int64_t>(a) + b);
}

} // namespace

// --- TGdiFont ---

TGdiFont::TGdiFont(const TGdiFont& other) : TFontDescription(other) {}

// Copies the description alone. A handle already held stays as it was and keeps its old look until
// CreateHandle runs again.
TGdiFont& TGdiFont::operator=(const TGdiFont& other)
{
    if (this != &other) {
        AssignDescription(other);
    }
    return *this;
}

// The handle changes owner, so the source is emptied and its destructor deletes nothing. The
// description is copied, which leaves the source's text and sizes readable.
TGdiFont::TGdiFont(TGdiFont&& other) noexcept : TFontDescription(other), handle_(other.handle_), canvas_(other.canvas_)
{
    other.handle_ = 0;
    other.canvas_ = nullptr;
}

TGdiFont& TGdiFont::operator=(TGdiFont&& other) noexcept
{
    // Without this test a self-move would delete the very handle it is about to take over.
    if (this != &other) {
        DeleteHandle();
        AssignDescription(other);
        handle_ = other.handle_;
        canvas_ = other.canvas_;
        other.handle_ = 0;
        other.canvas_ = nullptr;
    }
    return *this;
}

TGdiFont::~TGdiFont()
{
    DeleteHandle();
}

// Leaves handle and canvas alone, which lets SetFontType and SetFontName fill a fresh record that
// owns nothing yet.
void TGdiFont::AssignDescription(const TFontDescription& d)
{
    FaceName = d.FaceName;
    Height = d.Height;
    WidthRatio = d.WidthRatio;
    Color = d.Color;
    Bold = d.Bold;
    Italic = d.Italic;
    Underline = d.Underline;
    Angle = d.Angle;
}

TLogFont TGdiFont::LogFont() const
{
    TLogFont font;
    // In GDI a negative height asks for the character height without internal leading, a positive
    // one for the cell height. Widening first keeps the negation of the lowest int32 defined.
    font.height = ClampToInt32(-static_cast<int64_t>(Height));
    // Width 0 lets GDI take the face's natural proportions. Other ratios count half the height as
    // 100 percent: height 400 at ratio 80 gives 400 * 80 / 200 = 160.
    font.width = WidthRatio == 100 ? 0 : TruncToInt32(Height * static_cast<double>(WidthRatio) / 200.0);
    // Angle is already in tenths of a degree, the unit GDI expects, so 2700 means 270 degrees.
    // Both fields get the same value so that glyphs turn together with the baseline.
    font.escapement = Angle;
    font.orientation = Angle;
    font.weight = Bold ? 700 : 400;
    font.italic = Italic;
    font.underline = Underline;
    font.strikeOut = false;
    font.charSet = 1;        // DEFAULT_CHARSET
    font.pitchAndFamily = 1; // FIXED_PITCH
    font.faceName = CutFaceName(FaceName);
    return font;
}

// The old handle goes first, so after a null canvas or a failed creation the font owns nothing.
// The canvas is remembered only together with a handle, which is what DeleteHandle relies on.
bool TGdiFont::CreateHandle(TGdiCanvas* canvas)
{
    DeleteHandle();
    if (!canvas) {
        return false;
    }
    handle_ = canvas->CreateFont(LogFont());
    canvas_ = handle_ ? canvas : nullptr;
    return handle_ != 0;
}

void TGdiFont::DeleteHandle()
{
    if (handle_ && canvas_) {
        canvas_->DeleteObject(handle_);
    }
    handle_ = 0;
    canvas_ = nullptr;
}

// --- TGdiPenStyle ---

TGdiPenStyle::TGdiPenStyle(TGdiPenStyle&& o) noexcept
    : handle_(o.handle_), canvas_(o.canvas_), style_(o.style_), width_(o.width_), rgb_(o.rgb_)
{
    o.handle_ = 0;
    o.canvas_ = nullptr;
}

TGdiPenStyle& TGdiPenStyle::operator=(TGdiPenStyle&& o) noexcept
{
    if (this != &o) {
        DeletePen();
        handle_ = o.handle_;
        canvas_ = o.canvas_;
        style_ = o.style_;
        width_ = o.width_;
        rgb_ = o.rgb_;
        o.handle_ = 0;
        o.canvas_ = nullptr;
    }
    return *this;
}

TGdiPenStyle::~TGdiPenStyle()
{
    DeletePen();
}

// Style and width are stored as given, even without a canvas or when creation fails, because
// RealizePen compares them to find the pen again.
void TGdiPenStyle::CreatePen(TGdiCanvas* canvas, int32_t style, int32_t width, int32_t color)
{
    DeletePen();
    style_ = style;
    width_ = width;
    rgb_ = gdiutil::ColorToRGB(color);
    if (canvas) {
        // Styles outside 2 to 4 are created as style 1, while style_ keeps the number that was
        // asked for.
        handle_ = canvas->CreateGeometricPen(style >= 2 && style <= 4 ? style : 1, width, rgb_);
        canvas_ = handle_ ? canvas : nullptr;
    }
}

void TGdiPenStyle::DeletePen()
{
    if (handle_ && canvas_) {
        canvas_->DeleteObject(handle_);
    }
    handle_ = 0;
    canvas_ = nullptr;
}

// --- TDrawGdi ---

TDrawGdi::TDrawGdi() = default;

// Cached pens and font_ delete their handles through the canvas that made them. End empties the
// pen cache but leaves font_ its handle, so the canvas has to outlive this object.
TDrawGdi::~TDrawGdi()
{
    path_.Clear();
    penCache_.clear();
}

int32_t TDrawGdi::PenWidthFromCode(int32_t code)
{
    static const int32_t widths[10] = {9, 13, 18, 25, 35, 50, 70, 100, 140, 200};
    // Code 3 gives 25; anything outside 0 to 9, such as -1 or 10, gets 13, the same as code 1.
    return code >= 0 && code <= 9 ? widths[code] : 13;
}

void TDrawGdi::SetPaperSize(int32_t width, int32_t height)
{
    paperWidth_ = width;
    paperHeight_ = height;
}

void TDrawGdi::SetExtents(int32_t, int32_t, int32_t, int32_t) {}

// Destroying the entries deletes their GDI pens, so none may still be selected; End selects the
// canvas's own pen beforehand. The index must be reset as well, or it would point into an empty
// cache.
void TDrawGdi::clearPenCache()
{
    penCache_.clear();
    currentPen_ = -1;
}

void TDrawGdi::Begin()
{
    if (!canvas_) {
        return;
    }
    // The canvas rests with filling off. Shapes switch it on through UseFillBrush and off again
    // through ClearBrush, so an unfilled shape gets its outline alone.
    canvas_->SetBrush(false, brushColor_);
    font_.AssignFromFont(canvas_->CanvasFont());
    // Stays 0 when the font cannot be created, which tells End there is nothing to select back.
    savedFont_ = 0;
    if (font_.CreateHandle(canvas_)) {
        savedFont_ = canvas_->SelectObject(font_.Handle());
    }
    clearPenCache();
}

void TDrawGdi::End()
{
    if (canvas_ && savedFont_) {
        canvas_->SelectObject(savedFont_);
    }
    savedFont_ = 0;
    // A geometric pen still selected goes out of the canvas before the cache deletes it.
    if (canvas_ && currentPen_ != -1) {
        canvas_->SelectObject(TGdiCanvas::OwnPen);
    }
    clearPenCache();
}

// Makes the record the current font, or returns false with font_ untouched when there is no canvas
// or no handle. Setters that change just a copy, such as SetFontStyle, therefore have no effect
// before a canvas is set.
bool TDrawGdi::SelectFont(TGdiFont& record)
{
    if (!canvas_ || !record.CreateHandle(canvas_)) {
        return false;
    }
    // Selecting comes before the move below because GDI does not delete an object that is still
    // selected. The move is what destroys the previous font.
    canvas_->SelectObject(record.Handle());
    // The move deletes the object the current font owned (never the canvas's own).
    font_ = std::move(record);
    return true;
}

void TDrawGdi::UseFillBrush()
{
    if (canvas_) {
        canvas_->SetBrush(true, brushColor_);
    }
}

void TDrawGdi::ClearBrush()
{
    if (canvas_) {
        canvas_->SetBrush(false, brushColor_);
    }
}

// --- pens ---

void TDrawGdi::RealizePen()
{
    // Selects the cached pen matching the current style, width and colour, or creates one. The
    // cache grows with each new combination until clearPenCache.
    if (!canvas_) {
        return;
    }
    for (size_t i = 0; i < penCache_.size(); ++i) {
        const TGdiPenStyle& pen = penCache_[i];
        if (pen.Style() == penStyle_ && pen.Width() == penWidth_ && pen.GetColor() == penColor_) {
            // A pen that is already current is not selected again. An entry with handle 0 also
            // becomes current, but the pen selected before it goes on drawing.
            if (static_cast<int32_t>(i) != currentPen_) {
                if (pen.Handle()) {
                    canvas_->SelectObject(pen.Handle());
                }
                currentPen_ = static_cast<int32_t>(i);
            }
            return;
        }
    }
    TGdiPenStyle pen;
    pen.CreatePen(canvas_, penStyle_, penWidth_, penColor_);
    // Growing the vector moves the pens, and their move constructor carries the handles along.
    // Keeping an index in currentPen_ rather than a pointer survives that.
    penCache_.push_back(std::move(pen));
    currentPen_ = static_cast<int32_t>(penCache_.size()) - 1;
    if (penCache_.back().Handle()) {
        canvas_->SelectObject(penCache_.back().Handle());
    }
}

void TDrawGdi::SetPenWidth(int32_t code)
{
    penWidth_ = PenWidthFromCode(code);
    if (!canvas_) {
        return;
    }
    // With -1 the canvas's own pen is active and is changed in place, keeping its style and
    // colour. Otherwise a geometric pen of the new width has to be found or made.
    if (currentPen_ == -1) {
        canvas_->SetCanvasPen(canvas_->CanvasPenStyle(), penWidth_, canvas_->CanvasPenColor());
    } else {
        RealizePen();
    }
}

void TDrawGdi::SetPenColor(int32_t color)
{
    penColor_ = color;
    if (!canvas_) {
        return;
    }
    if (currentPen_ == -1) {
        canvas_->SetCanvasPen(canvas_->CanvasPenStyle(), canvas_->CanvasPenWidth(), penColor_);
    } else {
        RealizePen();
    }
}

void TDrawGdi::SetPenStyle(int32_t style, int32_t)
{
    // Styles 2 to 4 switch to a geometric pen; every other value becomes style 1, drawn with the
    // canvas's own pen.
    if (style >= 2 && style <= 4) {
        penStyle_ = style;
        RealizePen();
        return;
    }
    penStyle_ = 1;
    if (canvas_ && currentPen_ != -1) {
        // The canvas only takes its own pen back when the pen changes.
        if (canvas_->CanvasPenStyle() == 1) {
            // Passing through style 2 makes the next call a real change even when width and colour
            // are the same as before. Without it the geometric pen would remain selected.
            canvas_->SetCanvasPen(2, canvas_->CanvasPenWidth(), canvas_->CanvasPenColor());
        }
        currentPen_ = -1;
        canvas_->SetCanvasPen(1, penWidth_, penColor_);
    }
}

// Stores width, colour and style before realizing, so a single pen is looked up. Three separate
// setter calls could leave pens for the half-changed states in the cache.
void TDrawGdi::SetPen(const TPenSet& pen, int32_t)
{
    penWidth_ = PenWidthFromCode(pen.Width);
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
            canvas_->SetCanvasPen(2, canvas_->CanvasPenWidth(), canvas_->CanvasPenColor());
        }
        currentPen_ = -1;
    }
    // Runs even when the own pen was already active, since width or colour may differ; SetPenStyle
    // can skip that case because it changes neither.
    canvas_->SetCanvasPen(1, penWidth_, penColor_);
}

void TDrawGdi::SetBrushColor(int32_t color)
{
    // Only stored: the next UseFillBrush hands it to the canvas.
    brushColor_ = color;
}

// --- paths and shapes ---

void TDrawGdi::MoveTo(int32_t x, int32_t y)
{
    // Starts a new path and drops points not yet finished by EndPath, so one path holds one
    // figure.
    path_.Clear();
    path_.AddPoint(x, y);
}

void TDrawGdi::LineTo(int32_t x, int32_t y)
{
    path_.AddPoint(x, y);
}

void TDrawGdi::BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    path_.AddCurve(QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3));
}

void TDrawGdi::ReplayPath()
{
    // Needs a canvas, which EndPath has checked. First and Next walk the stored points without
    // consuming them, so the same path can be replayed for the fill and again for the outline.
    const std::optional<QPoint> first = path_.First();
    if (!first) {
        return;
    }
    canvas_->MoveTo(first->x(), first->y());
    bool curve = false;
    while (const std::optional<QPoint> next = path_.Next(curve)) {
        if (curve) {
            // For a curve the cursor already stands behind its three points. With Cursor at 4 they
            // are points 1, 2 and 3: two control points and the end point.
            const int at = path_.Cursor - 3;
            canvas_->PolyBezierTo(path_.At(at), path_.At(at + 1), path_.At(at + 2));
        } else {
            canvas_->LineTo(next->x(), next->y());
        }
    }
}

void TDrawGdi::EndPath(bool close, bool fill, bool stroke)
{
    // Fewer than two points give no segment. The path is cleared here too, so leftovers do not run
    // into the next figure.
    if (path_.Count() < 2 || !canvas_) {
        path_.Clear();
        return;
    }
    if (close) {
        path_.Close();
    }
    // Between BeginPath and EndPath the replay is recorded rather than drawn, and FillPath uses
    // that record up. The outline therefore needs its own replay, and coming second it lies on top
    // of the fill.
    if (fill) {
        UseFillBrush();
        canvas_->BeginPath();
        ReplayPath();
        canvas_->EndPath();
        canvas_->FillPath();
        ClearBrush();
    }
    if (stroke) {
        ReplayPath();
    }
    path_.Clear();
}

void TDrawGdi::FillRect(const TDrawRect& r)
{
    if (!canvas_) {
        return;
    }
    UseFillBrush();
    canvas_->FillRect(r.left, r.top, r.right, r.bottom);
    ClearBrush();
}

void TDrawGdi::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    if (canvas_) {
        canvas_->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    }
}

void TDrawGdi::Circle(int32_t x, int32_t y, int32_t r, bool fill)
{
    if (!canvas_) {
        return;
    }
    if (fill) {
        UseFillBrush();
    }
    // From radius 50 a true ellipse is drawn, below that an octagon. At centre 100 and radius 50
    // the box runs from 51 to 150, as the near edges are moved in by one.
    if (r >= 50) {
        canvas_->Ellipse(add(x, -static_cast<int64_t>(r) + 1), add(y, -static_cast<int64_t>(r) + 1), add(x, r),
                         add(y, r));
    } else {
        static const double cx[8] = {1.0, 0.7071, 0.0, -0.7071, -1.0, -0.7071, 0.0, 0.7071};
        static const double cy[8] = {0.0, -0.7071, -1.0, -0.7071, 0.0, 0.7071, 1.0, 0.7071};
        QVector<QPoint> points;
        for (int i = 0; i < 8; ++i) {
            // Corner 1 of a circle at (100, 100) with radius 40 is computed as (128.284, 71.716)
            // and becomes (128, 71). The first corner is not repeated, since Polygon closes the
            // figure itself.
            points.append(QPoint(TruncToInt32(x + r * cx[i]), TruncToInt32(y + r * cy[i])));
        }
        canvas_->Polygon(points);
    }
    if (fill) {
        ClearBrush();
    }
}

void TDrawGdi::Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, bool fill)
{
    if (!canvas_) {
        return;
    }
    if (fill) {
        UseFillBrush();
    }
    canvas_->Ellipse(add(x, -static_cast<int64_t>(rx)), add(y, -static_cast<int64_t>(ry)), add(x, rx), add(y, ry));
    if (fill) {
        ClearBrush();
    }
}

void TDrawGdi::Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    if (!canvas_) {
        return;
    }
    if (fill) {
        UseFillBrush();
    }
    // (x, y) is the left end of the base and the apex lies at y - h. For (100, 200), width 31 and
    // height 20 the corners are (100, 200), (115, 180) and (131, 200), as 31 / 2 gives 15.
    canvas_->Polygon({QPoint(x, y), QPoint(add(x, w / 2), add(y, -static_cast<int64_t>(h))), QPoint(add(x, w), y),
                      QPoint(x, y)});
    if (fill) {
        ClearBrush();
    }
}

void TDrawGdi::Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    if (!canvas_) {
        return;
    }
    if (fill) {
        UseFillBrush();
    }
    canvas_->Rectangle(x, y, add(x, w), add(y, h));
    if (fill) {
        ClearBrush();
    }
}

void TDrawGdi::DrawImage(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* picture, int32_t, int32_t,
                         const QString&)
{
    // The picture is stretched to w by h whatever its own proportions; pixel size and file name
    // play no part here.
    if (canvas_ && picture) {
        canvas_->StretchDraw(QRect(x, y, w, h), *picture);
    }
}

// --- text ---

QSize TDrawGdi::MeasureText(const QString& text)
{
    // Measures with the font selected in the canvas, which need not be font_. TextOutFit depends
    // on this while its narrowed font is selected.
    if (canvas_) {
        return canvas_->TextExtent(text);
    }
    // No canvas yet: the reference device with the current font at angle 0.
    TGdiFont upright(font_);
    upright.Angle = 0;
    const QSizeF size = TGdiCanvas::Measure(upright.LogFont(), text);
    // Rounds up so the text fits in the result. The small subtraction absorbs floating-point
    // noise: 120.0000000001 stays 120, while 120.2 becomes 121.
    return QSize(TruncToInt32(std::ceil(size.width() - 1e-9)), TruncToInt32(std::ceil(size.height() - 1e-9)));
}

// Returns the size TextOut aligns with. At 90 and 270 degrees it is turned into (-height, width),
// so a text 120 wide and 30 high gives (-30, 120); at other angles it is the unrotated size.
QSize TDrawGdi::MeasureTextForAngle(const QString& text)
{
    const int32_t angle = font_.Angle;
    if (angle == 0 || angle == 1800 || !canvas_) {
        const QSize size = MeasureText(text);
        if (angle == 900 || angle == 2700) {
            return QSize(-size.height(), size.width());
        }
        return size;
    }
    if (angle == 900 || angle == 2700) {
        const QSize size = canvas_->TextExtent(text);
        return QSize(-size.height(), size.width());
    }
    TGdiFont upright(font_);
    upright.Angle = 0;
    if (!upright.CreateHandle(canvas_)) {
        return canvas_->TextExtent(text);
    }
    // An upright copy is selected just for measuring. The earlier font must be back before the
    // function returns, because the copy's destructor then deletes its handle.
    const int32_t previous = canvas_->SelectObject(upright.Handle());
    const QSize size = canvas_->TextExtent(text);
    canvas_->SelectObject(previous);
    return size;
}

int32_t TDrawGdi::MeasureTextBox(const QString& text, int32_t width)
{
    // DT_CALCRECT measures without drawing, so the large rectangle is mere room. QRect edges are
    // inclusive, hence width - 1 below: 499 makes a rectangle 500 wide.
    QRect rect(0, 0, 200000, 200000);
    const TLogFont* own = canvas_->FontOf(TGdiCanvas::OwnFont);
    if (own && (own->orientation == 900 || own->orientation == 2700)) {
        rect.setBottom(width - 1);
        canvas_->DrawText(rect, text, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
        return rect.right() + 1;
    }
    rect.setRight(width - 1);
    return canvas_->DrawText(rect, text, gdi::DT_NOPREFIX | gdi::DT_CALCRECT | gdi::DT_WORDBREAK);
}

int32_t TDrawGdi::TextWidth(const QString& text)
{
    return MeasureText(text).width();
}

void TDrawGdi::TextExtent(const QString& text, int32_t& width, int32_t& height)
{
    const QSize size = MeasureText(text);
    width = size.width();
    height = size.height();
}

int32_t TDrawGdi::FitTextRatio(int32_t width, const QString& text)
{
    const int32_t measured = MeasureText(text).width();
    // Text that fits keeps the current ratio, and the second test keeps zero out of the division.
    if (measured <= width || measured <= 0) {
        return font_.WidthRatio;
    }
    // The divisor 2.2 instead of 2 leaves a margin of about nine percent. Text measuring 200 in a
    // width of 110 gets 22000 / 440 = 50, not 55.
    return TruncToInt32(width * 200.0 / (measured * 2.2));
}

void TDrawGdi::TextOut(int32_t x, int32_t y, uint8_t code, const QString& text)
{
    if (!canvas_) {
        return;
    }
    const QSize extent = MeasureTextForAngle(text);
    int64_t ew = extent.width();
    int64_t eh = extent.height();
    const int32_t angle = font_.Angle;
    // The low three bits choose left (1), centre (2) or right (4), the next three top (8), middle
    // (16) or bottom (32). Code 34 is thus bottom centre.
    const int horizontal = code & 7;
    const int vertical = code & 0x38;
    int64_t px = x, py = y;
    if (vertical_ || angle == 0) {
        canvas_->SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
        // At 270 degrees ew is minus the text height, and the column extends to the left of its
        // reference point. For left alignment, x 100 and height 30 give 130; right alignment needs
        // no shift.
        if (angle == 2700) {
            if (horizontal == 1) {
                px -= ew;
            } else if (horizontal == 2) {
                px -= ew / 2;
            }
        } else {
            if (horizontal == 2) {
                px -= ew / 2;
            } else if (horizontal == 4) {
                px -= ew;
            }
        }
        if (vertical == 16) {
            py -= eh / 2;
        } else if (vertical == 32) {
            py -= eh;
        }
    } else {
        canvas_->SetTextAlign(gdi::TA_BOTTOM | gdi::TA_CENTER);
        // The reference point is now the bottom centre of the text, which is exactly what code 34
        // asks for, so it skips the shift.
        if (code != 34) {
            // A negative width marks the turned size of a quarter turn. This restores the plain
            // one: (-30, 120) becomes width 120 and height 30.
            if (ew < 0) {
                const int64_t w = eh;
                eh = -ew;
                ew = w;
            }
            const double t = angle * 0.0017453292519943296;
            const double s = std::sin(t), c = std::cos(t);
            const double hw = ew * 0.5, hh = static_cast<double>(eh);
            double fx = static_cast<double>(px), fy = static_cast<double>(py);
            // Moves half the width along the rotated baseline, with y growing downward.
            // Left-aligned text 120 wide at 90 degrees has its centre 60 above the given point.
            if (horizontal == 1) {
                fx += c * hw;
                fy -= s * hw;
            } else if (horizontal == 4) {
                fx -= c * hw;
                fy += s * hw;
            }
            // Moves across the baseline by the full height for top and half of it for middle. At
            // 90 degrees and height 30, top alignment shifts x by 30.
            if (vertical == 8) {
                fx += s * hh;
                fy += c * hh;
            } else if (vertical == 16) {
                fx += s * hh * 0.5;
                fy += c * hh * 0.5;
            }
            px = TruncToInt32(fx);
            py = TruncToInt32(fy);
        }
    }
    canvas_->TextOut(ClampToInt32(px), ClampToInt32(py), text);
}

void TDrawGdi::TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    if (!canvas_) {
        return;
    }
    const int32_t measured = canvas_->TextExtent(text).width();
    if (measured <= width || measured <= 0) {
        TextOut(x, y, code, text);
        return;
    }
    // The narrowed font is selected but never becomes font_, so the current ratio is unchanged
    // afterwards. If it cannot be created, the text is drawn unnarrowed.
    TGdiFont narrow(font_);
    narrow.WidthRatio = TruncToInt32(width * 200.0 / (measured * 2.2));
    if (!narrow.CreateHandle(canvas_)) {
        TextOut(x, y, code, text);
        return;
    }
    const int32_t previous = canvas_->SelectObject(narrow.Handle());
    TextOut(x, y, code, text);
    // Has to come before narrow is destroyed at the end of the function, or its handle would be
    // deleted while selected.
    canvas_->SelectObject(previous);
}

void TDrawGdi::TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    if (!canvas_) {
        return;
    }
    int32_t boxWidth = width;
    int32_t boxHeight = MeasureTextBox(text, width);
    // For a quarter turn the box is swapped like the text size: width 500 and measured 40 become
    // -40 by 500. The alignment below then shifts x the opposite way.
    if (font_.Angle == 900 || font_.Angle == 2700) {
        const int32_t w = boxWidth;
        boxWidth = -boxHeight;
        boxHeight = w;
    }
    uint32_t flags = gdi::DT_WORDBREAK | gdi::DT_NOPREFIX;
    int64_t px = x, py = y;
    const int horizontal = code & 7;
    const int vertical = code & 0x38;
    if (horizontal == 2) {
        px -= boxWidth / 2;
        flags |= gdi::DT_CENTER;
    } else if (horizontal == 4) {
        px -= boxWidth;
        flags |= gdi::DT_RIGHT;
    }
    // Vertical alignment moves the rectangle itself, because DrawText's own middle and bottom
    // flags work for single-line text only.
    if (vertical == 16) {
        py -= boxHeight / 2;
    } else if (vertical == 32) {
        py -= boxHeight;
    }
    QRect rect(ClampToInt32(px), ClampToInt32(py), boxWidth, boxHeight);
    canvas_->DrawText(rect, text, flags);
}

// --- fonts ---

void TDrawGdi::SetFontType(int32_t type)
{
    if (type < 1 || type > 4) {
        return;
    }
    static const char16_t* const faces[4] = {u"ＭＳ 明朝", u"ＭＳ ゴシック", u"@ＭＳ 明朝", u"@ＭＳ ゴシック"};
    font_.FaceName = QString::fromUtf16(faces[type - 1]);
    // A face name starting with @ has its glyphs turned for vertical writing, so the whole line is
    // turned to 270 degrees to read downward.
    font_.Angle = type >= 3 ? 2700 : 0;
    TGdiFont fresh;
    // font_ already holds the new face and angle, so the choice lasts even if SelectFont fails for
    // want of a canvas.
    fresh.AssignDescription(font_);
    SelectFont(fresh);
    vertical_ = font_.Angle == 2700;
}

void TDrawGdi::SetFontName(const QString& faceName, int32_t type)
{
    font_.FaceName = faceName;
    font_.Angle = faceName.startsWith(u'@') ? 2700 : 0;
    vertical_ = font_.Angle == 2700;
    TGdiFont fresh;
    fresh.AssignDescription(font_);
    // The type is a fallback for when the font cannot be selected, which includes having no
    // canvas. A type outside 1 to 4 then leaves the given face name in place.
    if (!SelectFont(fresh)) {
        SetFontType(type);
    }
}

void TDrawGdi::SetFontHeight(int32_t height)
{
    TGdiFont copy(font_);
    copy.Height = height;
    // Without a canvas the height is still kept for MeasureText. With a canvas, a failed creation
    // leaves the old height.
    if (!SelectFont(copy) && !canvas_) {
        font_.Height = height;
    }
}

void TDrawGdi::SetFontSize(int32_t points)
{
    SetFontHeight(TruncToInt32(points * PointToHundredthMm));
}

void TDrawGdi::SetFontWidthRatio(int32_t percent)
{
    TGdiFont copy(font_);
    copy.WidthRatio = percent;
    SelectFont(copy);
}

void TDrawGdi::SetFontColor(int32_t color)
{
    // GDI keeps the text colour in the device context and not in the font, so no new font is
    // needed.
    if (canvas_) {
        canvas_->SetTextColor(color);
    }
}

void TDrawGdi::SetFontStyle(bool bold, bool italic, bool underline)
{
    TGdiFont copy(font_);
    copy.Bold = bold;
    copy.Italic = italic;
    copy.Underline = underline;
    SelectFont(copy);
}

void TDrawGdi::SetFontAngle(int32_t degrees)
{
    TGdiFont copy(font_);
    // Degrees become tenths, 90 giving 900. vertical_ is not touched, so a plain face set to 270
    // degrees takes TextOut's rotated branch, not the vertical one.
    copy.Angle = ClampToInt32(static_cast<int64_t>(degrees) * 10);
    SelectFont(copy);
}

void TDrawGdi::SetFont(const TFontSet& font)
{
    TGdiFont copy(font_);
    copy.Height = font.Height;
    copy.Color = font.Color;
    copy.WidthRatio = font.WidthRatio;
    copy.Angle = ClampToInt32(static_cast<int64_t>(font.Angle) * 10);
    copy.Bold = font.Bold;
    copy.Italic = font.Italic;
    copy.Underline = font.Underline;
    // Size and style must be in font_ before the face is chosen, as SetFontName and SetFontType
    // start from it. Both also set the angle from the face, so the angle given here lasts only
    // without a face name and without a type from 1 to 4.
    SelectFont(copy);
    if (font.FaceName.isEmpty()) {
        if (font.Type != 0) {
            SetFontType(font.Type);
        } else {
            vertical_ = false;
        }
    } else {
        SetFontName(font.FaceName, font.Type);
    }
}

} // namespace quarn::draw
