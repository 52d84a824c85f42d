#pragma once
// A small GDI-shaped canvas: what the GDI back-end draws on. Objects (fonts
// and geometric pens) are created, selected and deleted by handle; the
// canvas has its own font and pen, which are current until the back-end
// selects its own objects, and setting the canvas pen makes it current again.
//
// Two implementations: TPainterCanvas over a QPainter (screen, bitmaps,
// printer) and the in-memory metafile TMetafile (a record list).
//
// Units are the canvas's logical units. Text is measured with QFontMetricsF
// of a font whose pixel size is the font height in logical units, so measures
// do not depend on the machine's resolution.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>
#include <cstdint>

class QImage;

namespace quarn::draw {

// A logical font as the back-end fills it.
struct TLogFont {
    int32_t height = 0; // negative: character height
    int32_t width = 0;  // 0: the face's own width
    int32_t escapement = 0; // tenths of a degree, counter-clockwise
    int32_t orientation = 0;
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 1;
    uint8_t pitchAndFamily = 1;
    QString faceName; // at most 31 UTF-16 units

    bool operator==(const TLogFont&) const = default;
};

// GDI constants the back-end uses.
namespace gdi {
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr int32_t PS_SOLID = 0;
inline constexpr int32_t PS_DASH = 1;
inline constexpr int32_t PS_DOT = 2;
inline constexpr int32_t PS_DASHDOT = 3;
inline constexpr int32_t PS_ENDCAP_SQUARE = 0x100;
inline constexpr int32_t PS_JOIN_ROUND = 0x0;
inline constexpr int32_t PS_GEOMETRIC = 0x10000;
} // namespace gdi

class TGdiCanvas {
public:
    // Handles of the canvas's own font and pen (never deleted).
    static constexpr int32_t OwnFont = 0x7FFF0001;
    static constexpr int32_t OwnPen = 0x7FFF0002;

    virtual ~TGdiCanvas();

    // 0 when the object cannot be made.
    virtual int32_t CreateFont(const TLogFont& font) = 0;
    virtual int32_t CreateGeometricPen(int32_t style, int32_t width, int32_t rgb) = 0;
    // Selects a font or pen; returns the object of that kind it replaced
    // (0 for an unknown handle, which changes nothing).
    virtual int32_t SelectObject(int32_t handle) = 0;
    virtual void DeleteObject(int32_t handle) = 0;

    // The canvas's own pen: setting it makes it current again.
    virtual void SetCanvasPen(int32_t style, int32_t width, int32_t color) = 0;
    int32_t CanvasPenStyle() const { return penStyle_; }
    int32_t CanvasPenWidth() const { return penWidth_; }
    int32_t CanvasPenColor() const { return penColor_; }
    // The canvas's own font (as a class-library font for AssignFromFont).
    virtual QFont CanvasFont() const;

    virtual void SetBrush(bool solid, int32_t color) = 0;
    virtual void SetTextAlign(uint32_t align) = 0;
    virtual void SetTextColor(int32_t color) = 0;

    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void PolyBezierTo(const QPoint& c1, const QPoint& c2, const QPoint& end) = 0;
    virtual void BeginPath() = 0;
    virtual void EndPath() = 0;
    virtual void FillPath() = 0;

    virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                     int32_t y4) = 0;
    virtual void Polygon(const QVector<QPoint>& points) = 0;
    virtual void TextOut(int32_t x, int32_t y, const QString& text) = 0;
    // Text extent with the selected font (width, cell height).
    virtual QSize TextExtent(const QString& text);
    // Word-wrapped or single-line text in a rectangle; with DT_CALCRECT only
    // measures: the rectangle's right (single line) or bottom is set. Returns
    // the height of the text.
    virtual int32_t DrawText(QRect& rect, const QString& text, uint32_t flags);
    virtual void StretchDraw(const QRect& rect, const QImage& image) = 0;

    // The logical font of a handle (the canvas's own for OwnFont); null when unknown.
    const TLogFont* FontOf(int32_t handle) const;
    const TLogFont& SelectedFont() const;
    int32_t SelectedFontHandle() const { return selectedFont_; }
    int32_t SelectedPenHandle() const { return selectedPen_; }
    uint32_t TextAlign() const { return textAlign_; }

    // Measuring with a logical font, resolution-free.
    static QSizeF Measure(const TLogFont& font, const QString& text);
    static QFont QtFont(const TLogFont& font);
    // Lines of a text wrapped to width with a logical font (characters break
    // anywhere, Latin words at spaces).
    static QStringList WrapText(const TLogFont& font, const QString& text, int32_t width);

protected:
    TGdiCanvas();
    // Bookkeeping shared by both implementations.
    int32_t registerFont(const TLogFont& font);
    int32_t registerPen(int32_t style, int32_t width, int32_t rgb);
    int32_t selectBookkeeping(int32_t handle);
    bool deleteBookkeeping(int32_t handle);
    bool isPen(int32_t handle) const;

    struct TPenObject {
        int32_t handle = 0;
        int32_t style = 1;
        int32_t width = 0;
        int32_t rgb = 0;
    };
    struct TFontObject {
        int32_t handle = 0;
        TLogFont font;
    };
    QVector<TFontObject> fonts_;
    QVector<TPenObject> pens_;
    TLogFont ownFont_;
    int32_t selectedFont_ = OwnFont;
    int32_t selectedPen_ = OwnPen;
    int32_t penStyle_ = 1;
    int32_t penWidth_ = 1;
    int32_t penColor_ = 0;
    uint32_t textAlign_ = 0;
    int32_t textColor_ = 0;
    bool brushSolid_ = true;
    int32_t brushColor_ = 0xFFFFFF;
    int32_t nextHandle_ = 1;
};

} // namespace quarn::draw

class QPainter;

namespace quarn::draw {

// The canvas over a QPainter: one logical unit is one unit of the painter's
// current transformation. Vertical fonts (an "@" face at escapement 2700) are
// drawn glyph by glyph downward from the anchor, CJK characters upright and
// others turned 90 degrees clockwise.
class TPainterCanvas : public TGdiCanvas {
public:
    explicit TPainterCanvas(QPainter* painter);
    ~TPainterCanvas() override;

    // The painter drawn on; none (or an inactive one) draws nothing while the
    // object bookkeeping goes on.
    void SetPainter(QPainter* painter) { painter_ = painter; }
    // Draws with logical units mapped here (toPainter: logical to the
    // painter's units, a scale of positive factors equal within a thousandth
    // and an offset) instead of through the painter's transformation, which
    // must then not carry that scale: Qt strokes a wide pen along curves
    // (circles, round joins) several times slower under a strong scale than
    // in pixels. Straight edges come out on the same pixels, curved ones
    // within one (Qt flattens curves a little differently in the two).
    // Texts and images are still drawn under the scale (set for them alone),
    // as they were. False, and nothing changes, for any other
    // transformation; the identity ends the mapping.
    bool SetDeviceMapping(const QTransform& toPainter);

    int32_t CreateFont(const TLogFont& font) override;
    int32_t CreateGeometricPen(int32_t style, int32_t width, int32_t rgb) override;
    int32_t SelectObject(int32_t handle) override;
    void DeleteObject(int32_t handle) override;
    void SetCanvasPen(int32_t style, int32_t width, int32_t color) override;
    void SetBrush(bool solid, int32_t color) override;
    void SetTextAlign(uint32_t align) override;
    void SetTextColor(int32_t color) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void PolyBezierTo(const QPoint& c1, const QPoint& c2, const QPoint& end) override;
    void BeginPath() override;
    void EndPath() override;
    void FillPath() override;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4) override;
    void Polygon(const QVector<QPoint>& points) override;
    void TextOut(int32_t x, int32_t y, const QString& text) override;
    int32_t DrawText(QRect& rect, const QString& text, uint32_t flags) override;
    void StretchDraw(const QRect& rect, const QImage& image) override;

private:
    void applyPen();
    void applyBrush();
    bool active() const;
    QPointF map(double x, double y) const
    {
        return mapped_ ? QPointF(mapScale_ * x + mapDx_, mapScaleY_ * y + mapDy_) : QPointF(x, y);
    }
    QPointF map(const QPoint& p) const { return map(p.x(), p.y()); }
    // The box of left, top, right, bottom as the painter's transformation
    // would have mapped it.
    QRectF mapBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    QPainter* painter_;
    struct Path;
    Path* path_;
    QPointF current_; // in the painter's units when mapped
    bool mapped_ = false;
    double mapScale_ = 1;
    double mapScaleY_ = 1;
    double mapDx_ = 0;
    double mapDy_ = 0;
    double penScale_ = 1;
    QTransform toPainter_;
    QVector<QPointF> mappedPoints_; // reused by Polygon
};

// A colour 0x00BBGGRR (system colours resolved) as a QColor.
QColor ToQColor(int32_t color);

} // namespace quarn::draw
