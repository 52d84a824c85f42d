#pragma once
// The contract of every output device of the drawing interface (TDrawIF).
//
// A back-end never sees model values: the interface converts every coordinate
// and length to a signed 32-bit device value, adds its origin and only then
// calls a slot. Units and codes shared by all back-ends:
//   coordinates   int32 device units, y downwards; the GDI family takes one
//                 unit as 1/100 mm, the DXF back-end multiplies by its ratio
//   colour        0x00BBGGRR; negative values are system colours
//   pen width     code 0..9 (0.09 .. 2.00 mm); any other code counts as 1
//   pen style     1 solid, 2 dash, 3 dot, 4 dash-dot; anything else solid
//   font type     1 Mincho, 2 Gothic, 3 vertical Mincho, 4 vertical Gothic
//   font height   1/100 mm (35.277777 per point); font size whole points
//   font angle    degrees as the interface passes them
//   position code horizontal = code & 7 (1 left, 2 centre, 4 right),
//                 vertical = code & 0x38 (8 top, 16 middle, 32 bottom);
//                 any other value of a part moves nothing that way
//
// The back-end also keeps the CAD layers (used by the DXF back-end) and a
// free flag for its owner.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>

class QFont;
class QImage;

namespace quarn {
class TFontSet;
class TPenSet;
} // namespace quarn

namespace quarn::draw {

// A rectangle by its four edges (not QRect: its right edge is left + width - 1).
struct TDrawRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// 64-bit intermediate results brought back to 32 bits without wrapping.
int32_t ClampToInt32(int64_t value);
// A real truncated toward zero and clamped to 32 bits; NaN gives 0.
int32_t TruncToInt32(double value);

class TCadLayer {
public:
    TCadLayer() = default;
    TCadLayer(const QString& name, int32_t lineWidth, int32_t color) : Name(name), LineWidth(lineWidth), Color(color)
    {
    }

    QString Name;          // compared exactly, case-sensitive
    int32_t LineWidth = 1; // pen width code
    int32_t Color = 0xFFFFFF;
};

// The plain font record of the back-ends.
class TFontDescription {
public:
    TFontDescription();

    // Takes a canvas font over: height from its point size, its family and
    // style; width ratio 100 and the given colour; angle 0 (a QFont has no
    // orientation).
    void AssignFromFont(const QFont& font, int32_t color = 0);

    QString FaceName;   // default "ＭＳ 明朝"
    int32_t Height = 250;
    int32_t WidthRatio = 100;
    int32_t Color = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int32_t Angle = 0; // tenths of a degree
};

class TDrawBase {
public:
    TDrawBase() = default;
    TDrawBase(const TDrawBase&) = delete;
    TDrawBase& operator=(const TDrawBase&) = delete;
    virtual ~TDrawBase();

    virtual void SetPaperSize(int32_t width, int32_t height) = 0;
    virtual void SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;
    virtual void FillRect(const TDrawRect& rect) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) = 0;
    // Default: nothing. A back-end that keeps paths closes, fills and strokes
    // the open one as asked, then forgets it.
    virtual void EndPath(bool close, bool fill, bool stroke);
    virtual void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                     int32_t y4) = 0;
    virtual void Circle(int32_t x, int32_t y, int32_t radius, bool fill) = 0;
    virtual void Ellipse(int32_t x, int32_t y, int32_t radiusX, int32_t radiusY, bool fill) = 0;
    // Apex up: base on y, apex height units above it.
    virtual void Triangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) = 0;
    virtual void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool fill) = 0;
    virtual int32_t TextWidth(const QString& text) = 0;
    virtual void TextExtent(const QString& text, int32_t& width, int32_t& height) = 0;
    virtual int32_t FitTextRatio(int32_t width, const QString& text) = 0;
    virtual void TextOut(int32_t x, int32_t y, uint8_t code, const QString& text) = 0;
    virtual void TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) = 0;
    virtual void TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text) = 0;
    // Default: nothing.
    virtual void DrawImage(int32_t x, int32_t y, int32_t width, int32_t height, const QImage* picture,
                           int32_t pixelWidth, int32_t pixelHeight, const QString& fileName);
    virtual void SetPenWidth(int32_t code) = 0;
    virtual void SetPenColor(int32_t color) = 0;
    // percent is passed on by every caller as 100; no back-end draws differently for another value.
    virtual void SetPenStyle(int32_t style, int32_t percent) = 0;
    virtual void SetPen(const TPenSet& pen, int32_t percent) = 0;
    virtual void SetBrushColor(int32_t color) = 0;
    virtual void SetFontType(int32_t type) = 0;
    virtual void SetFontName(const QString& faceName, int32_t type) = 0;
    virtual void SetFontHeight(int32_t height) = 0;
    virtual void SetFontSize(int32_t points) = 0;
    virtual void SetFontWidthRatio(int32_t percent) = 0;
    virtual void SetFontColor(int32_t color) = 0;
    virtual void SetFontStyle(bool bold, bool italic, bool underline) = 0;
    virtual void SetFontAngle(int32_t degrees) = 0;
    virtual void SetFont(const TFontSet& font) = 0;

    // Document, page and clip operations: meaningful for the printer and PDF
    // back-ends only; the defaults do nothing and answer 0.
    virtual void Initialize();
    virtual void StartDocument();
    virtual void EndDocument();
    virtual void SetPrintOffset(int32_t x, int32_t y);
    virtual int32_t SetClipRegion(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void SelectClipRegion(int32_t region);
    virtual void ClearClipRegion();
    virtual double GetPrintScale();
    virtual void GetPageSize(int32_t& width, int32_t& height);
    virtual void SetFitToPage(bool fit);
    virtual void NewPage();
    virtual void GetPrintableSize(int32_t& width, int32_t& height);
    virtual void FitToPage(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void ResetFit();
    // Default: writes nothing and returns true. File back-ends write their
    // file and return false on any failure (never throw).
    virtual bool SaveToFile(const QString& fileName);

    void SetResolutionRatio(int32_t ratio) { resolutionRatio_ = ratio; }
    int32_t GetResolutionRatio() const { return resolutionRatio_; }

    // A new shared copy is appended; the current layer does not change.
    void AddLayer(const TCadLayer& layer);
    // The first layer of that exact name becomes current; false (and no
    // change) when none has it.
    bool SelectLayer(const QString& name);
    void ClearLayers();
    std::shared_ptr<TCadLayer> GetCurrentLayer() const { return currentLayer_.lock(); }
    const QVector<std::shared_ptr<TCadLayer>>& GetLayers() const { return layers_; }

    void SetBackEndFlag(bool flag) { flag_ = flag; }
    bool GetBackEndFlag() const { return flag_; }

    // Cuts one piece of at most maxBytes out of a code-page-932 byte text,
    // starting at position, into buffer; returns the position after it. A
    // piece never ends inside a double-byte character (lead bytes are found
    // by a scan from the start, so a trail byte that looks like a lead byte
    // does not shorten it) nor inside a "\P" or "\U+XXXX" escape. At or past
    // the end: an empty piece and the text length.
    static int CopyTextChunk(QByteArray& buffer, const QByteArray& text, int position, int maxBytes);

protected:
    bool flag_ = false;
    int32_t resolutionRatio_ = 100;
    QVector<std::shared_ptr<TCadLayer>> layers_;
    std::weak_ptr<TCadLayer> currentLayer_;
};

} // namespace quarn::draw
