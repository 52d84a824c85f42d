/*
 * Implements a drawing canvas whose fonts and pens are reached by handle, in two layers. The base
 * class keeps the object tables and the selection, measures and wraps text, and lays out several
 * lines by calling back into the virtual text output. The painter class turns drawing calls into
 * QPainter calls and looks up the selected pen only when something is drawn. Coordinates may pass
 * through a scale on the way, and the current point is stored already scaled. Lines and curves are
 * drawn at once or, between BeginPath and EndPath, collected for FillPath.
 */
#include "draw/Quarngdicanvas.h"

#include "draw/Quarndrawbase.h"
#include "draw/Quarnfacemap.h"
#include "draw/Quarngdiutil.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>
#include <optional>
#include <utility>

namespace quarn::draw {

QColor ToQColor(int32_t color)
{
    // System colours are resolved first, so the range check sees the final value. Red is the low
    // byte: 0x0000FF becomes pure red, and whatever is still out of range is drawn black.
    const int32_t rgb = gdiutil::ColorToRGB(color);
    if (rgb < 0 || rgb > 0xFFFFFF) {
        return QColor(Qt::black);
    }
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TGdiCanvas::TGdiCanvas()
{
    // The canvas's own font: what a new Japanese canvas starts with.
    ownFont_.faceName = QStringLiteral("ＭＳ Ｐゴシック");
    ownFont_.height = -317; // 9 points
}

TGdiCanvas::~TGdiCanvas() = default;

QFont TGdiCanvas::CanvasFont() const
{
    QFont font(ownFont_.faceName);
    font.setPointSizeF(9);
    return font;
}

QFont TGdiCanvas::QtFont(const TLogFont& logFont)
{
    QFont font(QtFamilyForFace(logFont.faceName));
    // A height from a damaged setting must not make glyphs of gigabytes: a
    // text a metre high (in 1/100 mm) is as large as a drawing gets.
    constexpr int largest = 100000;
    // Widened before taking the absolute value, because the smallest int32_t has no positive
    // counterpart. The sign is dropped, so -317 and 317 give the same pixel size.
    const int64_t height = std::abs(static_cast<int64_t>(logFont.height));
    // The lower bound of 1 matters as much as the upper one, since Qt does not accept a pixel size
    // of zero.
    font.setPixelSize(static_cast<int>(std::clamp<int64_t>(height, 1, largest)));
    font.setBold(logFont.weight >= 600);
    font.setItalic(logFont.italic);
    font.setUnderline(logFont.underline);
    font.setStrikeOut(logFont.strikeOut);
    if (logFont.width > 0 && logFont.height != 0) {
        // A logical width is the average character width: half the height is normal.
        const double stretch = logFont.width * 200.0 / std::abs(static_cast<double>(logFont.height));
        font.setStretch(static_cast<int>(std::clamp(stretch, 1.0, 4000.0)));
    }
    font.setKerning(false);
    return font;
}

QSizeF TGdiCanvas::Measure(const TLogFont& font, const QString& text)
{
    // No painter is involved, so text can be measured while nothing is being drawn. The height
    // belongs to the font alone and is the same for every text, an empty one included.
    const QFontMetricsF metrics(QtFont(font));
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

// Breaks greedily, one QChar at a time. With characters 10 wide and a width of 50, "ab cdef" fits
// up to "ab cd"; the "e" would make 60, so "ab" is emitted and "cde" carries on, giving "ab" and
// "cdef". An empty text still yields one empty line.
QStringList TGdiCanvas::WrapText(const TLogFont& font, const QString& text, int32_t width)
{
    const QFontMetricsF metrics(QtFont(font));
    QStringList lines;
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString line;
        qsizetype lastSpace = -1;
        for (const QChar c : paragraph) {
            const QString candidate = line + c;
            // A line takes at least one character even if that alone is wider than the box;
            // otherwise a narrow box would emit empty lines.
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
                if (lastSpace > 0 && c != u' ') {
                    lines << line.left(lastSpace);
                    // The space at the break is dropped. The remainder holds no other space,
                    // because lastSpace was the last one, so resetting it to -1 below is right.
                    line = line.mid(lastSpace + 1) + c;
                } else {
                    lines << line;
                    // A space that overflows is swallowed by the break instead of indenting the
                    // next line.
                    line = c == u' ' ? QString() : QString(c);
                }
                lastSpace = -1;
                continue;
            }
            if (c == u' ') {
                lastSpace = line.size();
            }
            line = candidate;
        }
        lines << line;
    }
    return lines;
}

QSize TGdiCanvas::TextExtent(const QString& text)
{
    const QSizeF size = Measure(SelectedFont(), text);
    // The tiny subtraction absorbs floating-point noise: a width of 40.0000000001 stays 40, where
    // a bare ceil would give 41.
    return QSize(TruncToInt32(std::ceil(size.width() - 1e-9)), TruncToInt32(std::ceil(size.height() - 1e-9)));
}

int32_t TGdiCanvas::DrawText(QRect& rect, const QString& text, uint32_t flags)
{
    const TLogFont& font = SelectedFont();
    // One sample letter fixes the line height for the whole text, so empty lines take as much room
    // as full ones.
    const QSizeF cell = Measure(font, QStringLiteral("M"));
    const int lineHeight = static_cast<int>(std::ceil(cell.height()));
    if (flags & gdi::DT_SINGLELINE) {
        const QSizeF size = Measure(font, text);
        if (flags & gdi::DT_CALCRECT) {
            // QRect's right and bottom edges are inclusive, hence the -1: left 10 and a text 40
            // wide give right 49, and rect.width() is then 40.
            rect.setRight(rect.left() + static_cast<int>(std::ceil(size.width())) - 1);
            rect.setBottom(rect.top() + lineHeight - 1);
            return lineHeight;
        }
        TextOut(rect.left(), rect.top(), text);
        return lineHeight;
    }
    const int32_t width = rect.width();
    // Without DT_WORDBREAK the text stays one line, and line breaks inside it are not split.
    const QStringList lines = (flags & gdi::DT_WORDBREAK) ? WrapText(font, text, width) : QStringList{text};
    const int32_t height = lineHeight * static_cast<int32_t>(lines.size());
    if (flags & gdi::DT_CALCRECT) {
        rect.setBottom(rect.top() + height - 1);
        return height;
    }
    // One text output per line, placed by the box's alignment.
    const uint32_t saved = textAlign_;
    // The x below already includes the centring or right alignment, so TextOut must not shift the
    // text a second time. The caller's alignment is put back after the loop.
    SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
    int y = rect.top();
    for (const QString& line : lines) {
        const int lineWidth = static_cast<int>(std::ceil(Measure(font, line).width()));
        int x = rect.left();
        if (flags & gdi::DT_CENTER) {
            // In a box 100 wide a line of 40 starts 30 from the left edge.
            x = rect.left() + (width - lineWidth) / 2;
        } else if (flags & gdi::DT_RIGHT) {
            x = rect.left() + width - lineWidth;
        }
        if (!line.isEmpty()) {
            TextOut(x, y, line);
        }
        // Stands outside the test for empty text, so a blank line still moves the next one down.
        y += lineHeight;
    }
    SetTextAlign(saved);
    return height;
}

const TLogFont* TGdiCanvas::FontOf(int32_t handle) const
{
    if (handle == OwnFont) {
        return &ownFont_;
    }
    for (const auto& f : fonts_) {
        if (f.handle == handle) {
            return &f.font;
        }
    }
    return nullptr;
}

// The reference may point into fonts_, so it must not be kept across creating or deleting a font.
const TLogFont& TGdiCanvas::SelectedFont() const
{
    const TLogFont* font = FontOf(selectedFont_);
    return font ? *font : ownFont_;
}

int32_t TGdiCanvas::registerFont(const TLogFont& font)
{
    TFontObject object;
    // Fonts and pens draw from the same counter, so a handle names one object of one kind, and
    // selecting or deleting can tell the kind from the handle alone. Counting starts at 1, which
    // leaves 0 free to mean "unknown".
    object.handle = nextHandle_++;
    object.font = font;
    object.font.faceName = CutFaceName(font.faceName);
    fonts_.append(object);
    return object.handle;
}

int32_t TGdiCanvas::registerPen(int32_t style, int32_t width, int32_t rgb)
{
    TPenObject pen{nextHandle_++, style, width, rgb};
    pens_.append(pen);
    return pen.handle;
}

bool TGdiCanvas::isPen(int32_t handle) const
{
    if (handle == OwnPen) {
        return true;
    }
    for (const auto& p : pens_) {
        if (p.handle == handle) {
            return true;
        }
    }
    return false;
}

// Pens and fonts are selected independently, and the returned handle is what a caller passes back
// later to restore the earlier selection.
int32_t TGdiCanvas::selectBookkeeping(int32_t handle)
{
    if (isPen(handle)) {
        const int32_t previous = selectedPen_;
        selectedPen_ = handle;
        return previous;
    }
    if (FontOf(handle)) {
        const int32_t previous = selectedFont_;
        selectedFont_ = handle;
        return previous;
    }
    return 0;
}

bool TGdiCanvas::deleteBookkeeping(int32_t handle)
{
    // A selected object is never deleted (GDI refuses it too); own objects stay.
    if (handle == OwnFont || handle == OwnPen || handle == selectedFont_ || handle == selectedPen_) {
        return false;
    }
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].handle == handle) {
            fonts_.removeAt(i);
            return true;
        }
    }
    for (qsizetype i = 0; i < pens_.size(); ++i) {
        if (pens_[i].handle == handle) {
            pens_.removeAt(i);
            return true;
        }
    }
    return false;
}

// --- TPainterCanvas ---

struct TPainterCanvas::Path {
    bool open = false;
    QPainterPath path;
    // Beside the path, the pen and brush last made, kept with what they were
    // made from: a drawing of thousands of shapes in one pen builds it once.
    struct TPenKey {
        int32_t style = 0;
        int32_t width = 0;
        int32_t color = 0;
        bool geometric = false;
        bool operator==(const TPenKey&) const = default;
    };
    // Empty until the first pen is made; clearing it forces applyPen to build a new one.
    std::optional<TPenKey> penKey;
    QPen pen;
    std::optional<std::pair<bool, int32_t>> brushKey;
    QBrush brush;
};

// The painter is only borrowed, while the Path object belongs to the canvas and is deleted with
// it.
TPainterCanvas::TPainterCanvas(QPainter* painter) : painter_(painter), path_(new Path) {}

TPainterCanvas::~TPainterCanvas()
{
    delete path_;
}

int32_t TPainterCanvas::CreateFont(const TLogFont& font)
{
    return registerFont(font);
}

int32_t TPainterCanvas::CreateGeometricPen(int32_t style, int32_t width, int32_t rgb)
{
    return registerPen(style, width, rgb);
}

int32_t TPainterCanvas::SelectObject(int32_t handle)
{
    return selectBookkeeping(handle);
}

void TPainterCanvas::DeleteObject(int32_t handle)
{
    deleteBookkeeping(handle);
}

void TPainterCanvas::SetCanvasPen(int32_t style, int32_t width, int32_t color)
{
    penStyle_ = style;
    penWidth_ = width;
    penColor_ = color;
    // Without this a geometric pen selected earlier would stay in use, and the values just set
    // would have no effect.
    selectedPen_ = OwnPen;
}

void TPainterCanvas::SetBrush(bool solid, int32_t color)
{
    brushSolid_ = solid;
    brushColor_ = color;
}

void TPainterCanvas::SetTextAlign(uint32_t align)
{
    textAlign_ = align;
}

void TPainterCanvas::SetTextColor(int32_t color)
{
    textColor_ = color;
}

bool TPainterCanvas::active() const
{
    return painter_ && painter_->isActive();
}

// The current point and an open path are not converted, so after a change of mapping call MoveTo
// before drawing lines. When false is returned, an earlier mapping stays in force.
bool TPainterCanvas::SetDeviceMapping(const QTransform& toPainter)
{
    if (toPainter.isIdentity()) {
        mapped_ = false;
        toPainter_ = QTransform();
        penScale_ = 1;
        // The key does not contain the pen scale, so a cached pen would otherwise keep the width
        // it had under the former mapping.
        path_->penKey.reset();
        return true;
    }
    const double sx = toPainter.m11();
    const double sy = toPainter.m22();
    // Equal factors keep a round pen round; a stretch would make its outline
    // an ellipse. A thousandth apart is what truncating a target to whole
    // pixels leaves of equal factors (a printed page, an exported bitmap):
    // a pen of 10 pixels is then a hundredth of a pixel off at most.
    if (toPainter.type() > QTransform::TxScale || !(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy) ||
        std::abs(sx - sy) > 1e-3 * std::max(sx, sy)) {
        return false;
    }
    mapped_ = true;
    mapScale_ = sx;
    mapScaleY_ = sy;
    mapDx_ = toPainter.dx();
    mapDy_ = toPainter.dy();
    // What Qt's raster engine takes as the scale of a pen under this transformation.
    penScale_ = std::max(sx, sy);
    toPainter_ = toPainter;
    path_->penKey.reset();
    return true;
}

QRectF TPainterCanvas::mapBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    // Subtracting in double avoids integer overflow for far-apart edges. With scale 2 and offset
    // 5, left 10 and right 30 give x = 25 and a width of 40.
    const double width = static_cast<double>(right) - left;
    const double height = static_cast<double>(bottom) - top;
    if (!mapped_) {
        return QRectF(left, top, width, height);
    }
    // As QTransform::mapRect does for a scale, so that the shapes fall on
    // the same pixels as under the transformation.
    return QRectF(mapScale_ * left + mapDx_, mapScaleY_ * top + mapDy_, mapScale_ * width, mapScaleY_ * height);
}

void TPainterCanvas::applyPen()
{
    // Start from the canvas's own pen; its handle is never in pens_, so the loop replaces these
    // values only for a registered pen.
    int32_t style = penStyle_, width = penWidth_, color = penColor_;
    bool geometric = false;
    for (const auto& p : pens_) {
        if (p.handle == selectedPen_) {
            style = p.style;
            width = p.width;
            color = p.rgb;
            geometric = true;
        }
    }
    const Path::TPenKey key{style, width, color, geometric};
    if (path_->penKey != key) {
        QPen pen(ToQColor(color));
        const bool cosmetic = width <= 1 && !geometric;
        // A cosmetic pen is as wide in every transformation; a geometric one
        // scales with the drawing, and its dashes, which Qt measures in pen
        // widths, with it.
        pen.setWidthF(cosmetic ? std::max(width, 0) : std::max(width, 0) * penScale_);
        pen.setCosmetic(cosmetic);
        if (width <= 0) {
            // Qt draws a zero-width pen as a one-pixel line under any transformation, so even a
            // geometric pen of width 0 remains visible.
            pen.setWidth(0);
        }
        switch (style) {
        case 2: pen.setStyle(Qt::DashLine); break;
        case 3: pen.setStyle(Qt::DotLine); break;
        case 4: pen.setStyle(Qt::DashDotLine); break;
        default: pen.setStyle(Qt::SolidLine); break;
        }
        pen.setCapStyle(geometric ? Qt::SquareCap : Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        path_->pen = pen;
        path_->penKey = key;
    }
    // Set even when the pen was reused, since the painter may be holding a different one by now.
    painter_->setPen(path_->pen);
}

void TPainterCanvas::applyBrush()
{
    // The colour counts as 0 while the brush is hollow, so changing it then does not rebuild the
    // brush.
    const std::pair<bool, int32_t> key{brushSolid_, brushSolid_ ? brushColor_ : 0};
    if (path_->brushKey != key) {
        path_->brush = brushSolid_ ? QBrush(ToQColor(brushColor_)) : QBrush(Qt::NoBrush);
        path_->brushKey = key;
    }
    painter_->setBrush(path_->brush);
}

void TPainterCanvas::MoveTo(int32_t x, int32_t y)
{
    current_ = map(x, y);
    if (path_->open) {
        // An open path gets a new subpath here, without a line from the previous point.
        path_->path.moveTo(current_);
    }
}

void TPainterCanvas::LineTo(int32_t x, int32_t y)
{
    const QPointF to = map(x, y);
    if (path_->open) {
        path_->path.lineTo(to);
    } else if (active()) {
        applyPen();
        painter_->drawLine(current_, to);
    }
    // Updated even when nothing could be drawn, so the position is right once a painter is active
    // again.
    current_ = to;
}

void TPainterCanvas::PolyBezierTo(const QPoint& c1, const QPoint& c2, const QPoint& end)
{
    const QPointF to = map(end);
    if (path_->open) {
        path_->path.cubicTo(map(c1), map(c2), to);
    } else if (active()) {
        QPainterPath curve(current_);
        curve.cubicTo(map(c1), map(c2), to);
        applyPen();
        // drawPath also fills, and a leftover brush would colour the area between the curve and
        // its chord. The shapes that need a brush set it again themselves.
        painter_->setBrush(Qt::NoBrush);
        painter_->drawPath(curve);
    }
    current_ = to;
}

void TPainterCanvas::BeginPath()
{
    path_->open = true;
    path_->path = QPainterPath();
    // Starts from the current point, so a LineTo directly after BeginPath connects to where the
    // last call ended.
    path_->path.moveTo(current_);
}

void TPainterCanvas::EndPath()
{
    // The collected path is kept, as FillPath needs it afterwards.
    path_->open = false;
}

void TPainterCanvas::FillPath()
{
    if (!active()) {
        return;
    }
    QPainterPath path = path_->path;
    path.closeSubpath();
    // Areas enclosed an even number of times stay unfilled, so an inner outline cuts a hole.
    path.setFillRule(Qt::OddEvenFill);
    painter_->fillPath(path, brushSolid_ ? QBrush(ToQColor(brushColor_)) : QBrush(Qt::NoBrush));
    // The path is used up by filling: a second FillPath without a new BeginPath has nothing to
    // fill.
    path_->path = QPainterPath();
}

void TPainterCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!active()) {
        return;
    }
    applyPen();
    applyBrush();
    painter_->drawRect(mapBox(left, top, right, bottom));
}

void TPainterCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Draws no outline, unlike Rectangle, so a hollow brush leaves nothing to do.
    if (!active() || !brushSolid_) {
        return;
    }
    painter_->fillRect(mapBox(left, top, right, bottom), ToQColor(brushColor_));
}

void TPainterCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!active()) {
        return;
    }
    applyPen();
    applyBrush();
    painter_->drawEllipse(mapBox(left, top, right, bottom));
}

void TPainterCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                         int32_t y4)
{
    if (!active()) {
        return;
    }
    const QRectF box(x1, y1, static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
    const QPointF c = box.center();
    // Counter-clockwise on the screen, from the radial through the start point.
    const double start = qRadiansToDegrees(std::atan2(c.y() - y3, x3 - c.x()));
    const double end = qRadiansToDegrees(std::atan2(c.y() - y4, x4 - c.x()));
    // The difference lies between -360 and 360, and adding 720 keeps fmod's result from being
    // negative: from 90 to 0 is 630 mod 360 = 270. Equal directions give 0, which is taken as the
    // full ellipse.
    double span = std::fmod(end - start + 720.0, 360.0);
    if (span == 0.0) {
        span = 360.0;
    }
    applyPen();
    // Qt counts arc angles in sixteenths of a degree, so a span of 90 is passed as 1440.
    painter_->drawArc(mapBox(x1, y1, x2, y2), static_cast<int>(std::lround(start * 16)),
                      static_cast<int>(std::lround(span * 16)));
}

void TPainterCanvas::Polygon(const QVector<QPoint>& points)
{
    if (!active()) {
        return;
    }
    applyPen();
    applyBrush();
    if (!mapped_) {
        painter_->drawPolygon(points.constData(), static_cast<int>(points.size()));
        return;
    }
    // Resized to this polygon on each call, so no points of a longer earlier one are drawn.
    mappedPoints_.resize(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        mappedPoints_[i] = map(points[i]);
    }
    painter_->drawPolygon(mappedPoints_.constData(), static_cast<int>(mappedPoints_.size()));
}

namespace {

// Halfwidth katakana (from U+FF61) fall outside these ranges and are therefore turned like Latin
// letters.
bool isUprightInVertical(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF) || (c >= 0x3000 && c <= 0x30FF);
}

} // namespace

void TPainterCanvas::TextOut(int32_t x, int32_t y, const QString& text)
{
    if (!active() || text.isEmpty()) {
        return;
    }
    const TLogFont& logFont = SelectedFont();
    const QFont font = QtFont(logFont);
    const QFontMetricsF metrics(font);
    // The font, pen and transformation changed below must not leak into later shapes; both ways
    // out of this method restore them.
    painter_->save();
    if (mapped_) {
        // Glyphs are drawn under the scale as before: a font of pixel size
        // in logical units, scaled, is not the font of the scaled size.
        painter_->setWorldTransform(toPainter_, true);
    }
    painter_->setFont(font);
    painter_->setPen(ToQColor(textColor_));
    painter_->translate(x, y);
    const bool vertical = logFont.faceName.startsWith(u'@') && logFont.escapement == 2700;
    if (vertical) {
        // Downward from the anchor, in a column as wide as the font is high,
        // lying to the left of the anchor (the text's top faces right).
        const double column = std::abs(logFont.height);
        double down = 0;
        for (qsizetype i = 0; i < text.size();) {
            // A surrogate pair is drawn as one glyph; a lone high surrogate at the end counts as
            // one unit, so the loop still ends.
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString glyph = text.mid(i, length);
            const char32_t code = glyph.toUcs4().value(0);
            const double advance = metrics.horizontalAdvance(glyph);
            if (isUprightInVertical(code)) {
                // Centred in the column: with column 100 and advance 60, x is -100 + 20 = -80.
                painter_->drawText(QPointF(-column + (column - advance) / 2, down + metrics.ascent()), glyph);
                // Moves down by at least half a column, so glyphs with little or no advance do not
                // pile up.
                down += std::max(advance, column * 0.5);
            } else {
                painter_->save();
                painter_->translate(-column, down);
                painter_->rotate(90);
                // After the turn, local x runs down the page and negative local y runs right. With
                // column 100, height 80 and descent 15 this is -25: the baseline lies 25 right of
                // the column's left edge, leaving 10 free on both sides.
                painter_->drawText(QPointF(0, -(column - metrics.height()) / 2 - metrics.descent()), glyph);
                painter_->restore();
                down += advance;
            }
            i += length;
        }
        painter_->restore();
        return;
    }
    // Escapement is counter-clockwise and Qt rotates clockwise, so 900 becomes -90. Because the
    // translation came first, the text turns about its anchor.
    painter_->rotate(-logFont.escapement / 10.0);
    const double width = metrics.horizontalAdvance(text);
    double dx = 0;
    // Compared as a masked value, not bit by bit, because TA_CENTER (6) contains the bit of
    // TA_RIGHT (2); TA_BASELINE (24) contains TA_BOTTOM (8) in the same way.
    const uint32_t horizontal = textAlign_ & 6;
    if (horizontal == gdi::TA_CENTER) {
        dx = -width / 2;
    } else if (horizontal == gdi::TA_RIGHT) {
        dx = -width;
    }
    // drawText takes the baseline, so an anchor at the top of the text needs a shift down by the
    // ascent.
    double dy = metrics.ascent(); // top
    const uint32_t vertical24 = textAlign_ & 24;
    if (vertical24 == gdi::TA_BASELINE) {
        dy = 0;
    } else if (vertical24 == gdi::TA_BOTTOM) {
        dy = -metrics.descent();
    }
    painter_->drawText(QPointF(dx, dy), text);
    painter_->restore();
}

int32_t TPainterCanvas::DrawText(QRect& rect, const QString& text, uint32_t flags)
{
    // The base layout comes back to this class through the virtual SetTextAlign and TextOut.
    return TGdiCanvas::DrawText(rect, text, flags);
}

void TPainterCanvas::StretchDraw(const QRect& rect, const QImage& image)
{
    if (!active() || image.isNull()) {
        return;
    }
    if (mapped_) {
        // Sampled under the scale as before.
        painter_->save();
        // Combined with the painter's own transformation, not replacing it; rect stays in logical
        // units, so it must not go through mapBox as well.
        painter_->setWorldTransform(toPainter_, true);
        painter_->drawImage(rect, image);
        painter_->restore();
        return;
    }
    painter_->drawImage(rect, image);
}

} // namespace quarn::draw
