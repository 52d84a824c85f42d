#pragma once
// The in-memory metafile: a frame of W x H in 1/100 mm and a list of
// GDI-level records (fonts with their face names, escapements and widths,
// pens, brushes, selections and deletions, paths, shapes, text with its
// alignment). It is a canvas itself (the metafile back-end draws into it),
// replays onto a QPainter and writes itself as EMF bytes.
//
// WMF (placeable, for ".wmf" names): the 22-byte placeable header (bounding
// box in units of 96 per inch, checksum), the 18-byte metafile header, the
// records in those units (a logical value v becomes trunc(v x 96 / 2540)) and
// META_EOF. What the format cannot hold falls back: no Bezier segments (each
// flattened into 40 points), no paths (a filled path becomes a polygon
// without outline), text in code page 932 (characters it lacks become "?";
// EMF keeps them), coordinates of 16 bits (clamped; an A0 drawing spans 4493
// x 3178 units).
//
// A frame of 0 in either direction writes a valid file holding only its
// header and its end record.
//
// EMF: our own little-endian records: EMR_HEADER with the frame (0, 0, W, H)
// in 1/100 mm and the reference device (1920 x 1080 pixels over 508 x 286
// mm), EMR_SETMAPMODE anisotropic with the window extent W x H and the
// viewport extent in reference pixels, the records in logical units (1/100
// mm), EMR_EOF last. Text goes as EMR_EXTTEXTOUTW (UTF-16, nothing lost); a
// boxed text is one text record per wrapped line.

#include "draw/Quarngdicanvas.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>

#include <algorithm>
#include <initializer_list>
#include <memory>

class QPainter;

namespace quarn::draw {

// The record list, in drawing order. Coordinates are logical units of the
// frame: one unit is 1/100 mm, (0, 0) the frame's top left, y downwards.
// Colours are 0x00BBGGRR. What each record carries:
//
//   CreateFont    handle, font (the logical font: height negative for the
//                 character height, escapement in tenths of a degree, face)
//   CreatePen     handle, values {style, width, rgb}; style 1 solid, 2 dash,
//                 3 dot, 4 dash-dot (a geometric pen, square caps)
//   Select        handle made current (TGdiCanvas::OwnFont / OwnPen: the
//                 canvas's own font or pen)
//   Delete        handle
//   CanvasPen     values {style, width, colour}: the canvas's own pen, current
//                 from here on
//   Brush         values {solid 0 or 1, colour}: 0 is hollow
//   TextAlign     values {flags} (gdi::TA_*)
//   TextColor     values {colour}
//   MoveTo        values {x, y}
//   LineTo        values {x, y}: a line with the current pen, or a path segment
//                 between BeginPath and EndPath
//   PolyBezierTo  points {control 1, control 2, end}
//   BeginPath, EndPath, FillPath   no values; FillPath fills the closed path
//                 with the current brush
//   Rectangle     values {left, top, right, bottom}: outlined with the pen,
//                 filled with the brush unless hollow
//   FillRect      values {left, top, right, bottom}: brush only, no outline
//   Ellipse       values {left, top, right, bottom} of the bounding box
//   Arc           values {box left, top, right, bottom, start x, y, end x, y}
//   Polygon       points: outlined and filled as Rectangle
//   TextOut       values {x, y}, text: with the selected font, the text
//                 alignment and colour (a boxed text is one record a line)
//   StretchDraw   values {left, top, width, height}, image
//
// Types are only ever appended to this list, so code that switches over them
// keeps working.
enum class TMetaRecordType {
    CreateFont,
    CreatePen,
    Select,
    Delete,
    CanvasPen,
    Brush,
    TextAlign,
    TextColor,
    MoveTo,
    LineTo,
    PolyBezierTo,
    BeginPath,
    EndPath,
    FillPath,
    Rectangle,
    FillRect,
    Ellipse,
    Arc,
    Polygon,
    TextOut,
    StretchDraw,
};

// A record's values, held in the record itself: no record carries more than
// eight, and a drawing makes hundreds of thousands of records, so none of
// them costs an allocation of its own.
class TMetaValues {
public:
    using value_type = int32_t;
    using size_type = qsizetype;
    using const_iterator = const int32_t*;
    using iterator = const int32_t*;
    static constexpr qsizetype Capacity = 8;

    TMetaValues() = default;
    TMetaValues(std::initializer_list<int32_t> values)
    {
        Q_ASSERT(values.size() <= Capacity);
        for (const int32_t v : values) {
            if (size_ < Capacity) {
                data_[size_++] = v;
            }
        }
    }
    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    int32_t operator[](qsizetype i) const { return data_[i]; }
    const int32_t* begin() const { return data_; }
    const int32_t* end() const { return data_ + size_; }
    friend bool operator==(const TMetaValues& a, const TMetaValues& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const TMetaValues& a, const QVector<int32_t>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    int32_t data_[Capacity] = {};
    uint8_t size_ = 0;
};

struct TMetaRecord {
    TMetaRecordType type = TMetaRecordType::MoveTo;
    int32_t handle = 0;     // created, selected or deleted object
    TMetaValues values;     // coordinates, styles, colours, flags
    QVector<QPoint> points; // polygon and curve points
    QString text;
    TLogFont font;
    // The picture of StretchDraw (shared, so that copying a record does not
    // make or destroy an image object).
    std::shared_ptr<const QImage> image;
};

class TMetafile : public TGdiCanvas {
public:
    TMetafile();
    ~TMetafile() override;

    // Empties the record list and forgets every object.
    void Clear();
    // The frame in 1/100 mm (negative sizes count as 0).
    void SetSize(int32_t width, int32_t height);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const QVector<TMetaRecord>& Records() const { return records_; }

    // How a replay maps the frame: Mapped draws in the painter's units,
    // logical coordinates and pen widths scaled by the replay, wherever the
    // frame and the painter's transformation map by a scale alone (texts
    // and images still under the scale); other mappings, and
    // UnderTransform always, draw in logical units under the painter's
    // transformation.
    enum class TReplay { Mapped, UnderTransform };
    // Replays the records with the frame stretched onto target.
    void Play(QPainter& painter, const QRectF& target, TReplay replay = TReplay::Mapped) const;
    // The drawing on a white image of w x h pixels (empty for a size of 0 or
    // below, or beyond 2^28 pixels).
    QImage ToImage(int32_t width, int32_t height) const;
    enum class TFormat { Emf, Wmf };
    // The metafile as EMF (or placeable WMF) bytes.
    QByteArray SaveToStream(TFormat format = TFormat::Emf) const;
    // Writes the file as a whole or not at all: WMF for a name ending in
    // ".wmf" (any letter case), EMF for every other. False when it could not
    // be written; a previous file of that name then stays as it was.
    bool SaveToFile(const QString& fileName) const;
    // Takes the records and objects of source (which is left empty) in place
    // of this one's; the frame stays this one's.
    void TakeRecords(TMetafile& source);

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
    void StretchDraw(const QRect& rect, const QImage& image) override;

private:
    QByteArray saveEmf() const;
    QByteArray saveWmf() const;
    void add(TMetaRecordType type, TMetaValues values = {});
    int32_t width_ = 0;
    int32_t height_ = 0;
    QVector<TMetaRecord> records_;
};

} // namespace quarn::draw

// The record list grows by moving its memory, not record by record.
Q_DECLARE_TYPEINFO(quarn::draw::TMetaValues, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(quarn::draw::TMetaRecord, Q_RELOCATABLE_TYPE);
