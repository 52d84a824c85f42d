#pragma once
// The GDI back-end: the drawing contract on a GDI-shaped canvas (TGdiCanvas).
// It is the base of the screen and metafile back-ends (and the printer's),
// which supply the canvas before Begin. Coordinates are the canvas's logical
// units; one unit is taken as 1/100 mm for the pen width table (code 1 is 13
// units) and for font sizes (35.277777 units a point).
//
// What it keeps: the current font as a font record with its created object,
// a cache of geometric pens for dashed, dotted and dash-dot lines (solid
// lines use the canvas's own pen), the pen settings and the open path.
// Without a canvas every drawing slot does nothing; text is then measured on
// the fixed reference device.

#include "draw/Quarndrawbase.h"
#include "draw/Quarndrawpathstock.h"

#include <QSize>
#include <vector>

namespace quarn::draw {

class TGdiCanvas;
struct TLogFont;

// The font description with its created font object (owned).
class TGdiFont : public TFontDescription {
public:
    TGdiFont() = default;
    // A copy starts without a font object.
    TGdiFont(const TGdiFont& other);
    TGdiFont& operator=(const TGdiFont& other);
    // Takes the other's object over; this record's own object is deleted.
    TGdiFont(TGdiFont&& other) noexcept;
    TGdiFont& operator=(TGdiFont&& other) noexcept;
    ~TGdiFont();

    // Copies only the description (face, height, ratio, colour, styles, angle).
    void AssignDescription(const TFontDescription& description);
    // The logical font of this description: height negated, width from the
    // ratio (0 at 100, else trunc(height x ratio / 200)), escapement and
    // orientation the angle, weight 700 when bold.
    TLogFont LogFont() const;
    // Deletes the record's object and creates one on the canvas.
    bool CreateHandle(TGdiCanvas* canvas);
    void DeleteHandle();
    int32_t Handle() const { return handle_; }

private:
    int32_t handle_ = 0;
    TGdiCanvas* canvas_ = nullptr;
};

// One geometric pen of the pen cache; moved, never copied.
class TGdiPenStyle {
public:
    TGdiPenStyle() = default;
    TGdiPenStyle(const TGdiPenStyle&) = delete;
    TGdiPenStyle& operator=(const TGdiPenStyle&) = delete;
    TGdiPenStyle(TGdiPenStyle&& other) noexcept;
    TGdiPenStyle& operator=(TGdiPenStyle&& other) noexcept;
    virtual ~TGdiPenStyle();

    void CreatePen(TGdiCanvas* canvas, int32_t style, int32_t width, int32_t color);
    void DeletePen();
    int32_t GetColor() const { return rgb_; }
    int32_t Style() const { return style_; }
    int32_t Width() const { return width_; }
    int32_t Handle() const { return handle_; }

private:
    int32_t handle_ = 0;
    TGdiCanvas* canvas_ = nullptr;
    int32_t style_ = 1;
    int32_t width_ = 0;
    int32_t rgb_ = 0;
};

class TDrawGdi : public TDrawBase {
public:
    TDrawGdi();
    ~TDrawGdi() override;

    void SetPaperSize(int32_t width, int32_t height) override;
    void SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Begin() override;
    void End() override;
    void FillRect(const TDrawRect& rect) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) override;
    void EndPath(bool close, bool fill, bool stroke) override;
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4) override;
    // Radius 50 or more: an ellipse; smaller: an octagon.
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
    void DrawImage(int32_t x, int32_t y, int32_t width, int32_t height, const QImage* picture, int32_t pixelWidth,
                   int32_t pixelHeight, const QString& fileName) override;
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

    static int32_t PenWidthFromCode(int32_t code);

    const TGdiFont& CurrentFont() const { return font_; }
    bool VerticalWriting() const { return vertical_; }
    int32_t CurrentPenIndex() const { return currentPen_; }
    int32_t PaperWidth() const { return paperWidth_; }
    int32_t PaperHeight() const { return paperHeight_; }
    TGdiCanvas* Canvas() const { return canvas_; }

protected:
    bool SelectFont(TGdiFont& record);
    void RealizePen();
    void UseFillBrush();
    void ClearBrush();
    void ReplayPath();
    QSize MeasureText(const QString& text);
    QSize MeasureTextForAngle(const QString& text);
    int32_t MeasureTextBox(const QString& text, int32_t width);
    void clearPenCache();

    int32_t brushColor_ = 0;
    int32_t paperWidth_ = 0;
    int32_t paperHeight_ = 0;
    TGdiCanvas* canvas_ = nullptr;
    TGdiFont font_;
    int32_t savedFont_ = 0;
    std::vector<TGdiPenStyle> penCache_;
    int32_t currentPen_ = -1;
    int32_t penStyle_ = 1;
    int32_t penWidth_ = 1;
    int32_t penColor_ = 0;
    bool vertical_ = false;
    TPathStock path_;
};

} // namespace quarn::draw
