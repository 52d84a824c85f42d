/*
 * Keeps a drawing as a list of typed records and later replays it on a painter or writes it out as
 * EMF or WMF bytes. The drawing methods append records, and fonts and pens also pass through
 * handle bookkeeping that decides whether a selection or deletion is recorded. Replay and both
 * writers walk the list from front to back, translating recorded handles into their own, so the
 * order of the records carries meaning. The two writers share a byte sink and the colour
 * conversion, and they fill in the header totals last, when sizes and object counts are known.
 */
#include "draw/Quarnmetafile.h"

#include "draw/Quarndrawbase.h"
#include "draw/Quarngdiutil.h"
#include "platform/Atomicwrite.h"
#include "platform/Codepage.h"

#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QPainter>
#include <QtEndian>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>

namespace quarn::draw {

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

// Drops the records and created objects and puts the selection and canvas state back to fixed
// starting values. The picture size and the own font are left alone, so they carry over to the
// next recording.
void TMetafile::Clear()
{
    records_.clear();
    fonts_.clear();
    pens_.clear();
    selectedFont_ = OwnFont;
    selectedPen_ = OwnPen;
    textAlign_ = 0;
    textColor_ = 0;
    brushSolid_ = true;
    brushColor_ = 0xFFFFFF;
    penStyle_ = 1;
    penWidth_ = 1;
    penColor_ = 0;
}

// Negative sizes become 0. A 0 in either direction makes the picture empty: Play then draws
// nothing and the savers write headers and an end record without any drawing.
void TMetafile::SetSize(int32_t width, int32_t height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

// Serves the records made of plain numbers; those with a handle, points, text or an image are
// built by their own methods. The readers address the values by position, so a changed order here
// must be changed in Play and in both writers too.
void TMetafile::add(TMetaRecordType type, TMetaValues values)
{
    TMetaRecord& record = records_.emplace_back();
    record.type = type;
    record.values = values;
}

int32_t TMetafile::CreateFont(const TLogFont& font)
{
    const int32_t handle = registerFont(font);
    TMetaRecord record;
    record.type = TMetaRecordType::CreateFont;
    record.handle = handle;
    // The font is read back through FontOf instead of copied from the argument, so the record and
    // the font table agree on what the handle means.
    record.font = *FontOf(handle);
    records_.append(std::move(record));
    return handle;
}

int32_t TMetafile::CreateGeometricPen(int32_t style, int32_t width, int32_t rgb)
{
    const int32_t handle = registerPen(style, width, rgb);
    TMetaRecord record;
    record.type = TMetaRecordType::CreatePen;
    record.handle = handle;
    record.values = {style, width, rgb};
    records_.append(std::move(record));
    return handle;
}

int32_t TMetafile::SelectObject(int32_t handle)
{
    // The bookkeeping decides first. On 0 nothing is recorded, so the list holds only accepted
    // selections; otherwise the caller gets the previous handle and can pass it back later to
    // restore it.
    const int32_t previous = selectBookkeeping(handle);
    if (previous != 0) {
        TMetaRecord record;
        record.type = TMetaRecordType::Select;
        record.handle = handle;
        records_.append(std::move(record));
    }
    return previous;
}

void TMetafile::DeleteObject(int32_t handle)
{
    // Recorded only when the bookkeeping accepted the deletion, so that a refused handle leaves no
    // trace in the list.
    if (deleteBookkeeping(handle)) {
        TMetaRecord record;
        record.type = TMetaRecordType::Delete;
        record.handle = handle;
        records_.append(std::move(record));
    }
}

void TMetafile::SetCanvasPen(int32_t style, int32_t width, int32_t color)
{
    penStyle_ = style;
    penWidth_ = width;
    penColor_ = color;
    // Setting the canvas pen also selects it, yet no Select record follows. The readers therefore
    // have to treat a CanvasPen record as a change of pen and a selection in one.
    selectedPen_ = OwnPen;
    add(TMetaRecordType::CanvasPen, {style, width, color});
}

void TMetafile::SetBrush(bool solid, int32_t color)
{
    brushSolid_ = solid;
    brushColor_ = color;
    // The colour is stored even when the brush is not solid. The EMF writer ignores it in that
    // case, while the WMF writer still puts it into the brush record.
    add(TMetaRecordType::Brush, {solid ? 1 : 0, color});
}

void TMetafile::SetTextAlign(uint32_t align)
{
    textAlign_ = align;
    // The flags travel through a signed slot with their bits unchanged; Play casts them back to
    // unsigned.
    add(TMetaRecordType::TextAlign, {static_cast<int32_t>(align)});
}

void TMetafile::SetTextColor(int32_t color)
{
    textColor_ = color;
    add(TMetaRecordType::TextColor, {color});
}

void TMetafile::MoveTo(int32_t x, int32_t y)
{
    add(TMetaRecordType::MoveTo, {x, y});
}

void TMetafile::LineTo(int32_t x, int32_t y)
{
    add(TMetaRecordType::LineTo, {x, y});
}

// The start of the curve is not part of the record: it is the current position left by the record
// before. Moving or dropping an earlier MoveTo or LineTo therefore bends this curve.
void TMetafile::PolyBezierTo(const QPoint& c1, const QPoint& c2, const QPoint& end)
{
    TMetaRecord record;
    record.type = TMetaRecordType::PolyBezierTo;
    record.points = {c1, c2, end};
    records_.append(std::move(record));
}

void TMetafile::BeginPath()
{
    add(TMetaRecordType::BeginPath);
}

void TMetafile::EndPath()
{
    add(TMetaRecordType::EndPath);
}

void TMetafile::FillPath()
{
    add(TMetaRecordType::FillPath);
}

void TMetafile::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    add(TMetaRecordType::Rectangle, {left, top, right, bottom});
}

void TMetafile::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    add(TMetaRecordType::FillRect, {left, top, right, bottom});
}

void TMetafile::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    add(TMetaRecordType::Ellipse, {left, top, right, bottom});
}

// As with GDI's Arc, the first two points span the box of the ellipse and the last two give the
// directions in which the arc starts and ends.
void TMetafile::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    add(TMetaRecordType::Arc, {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TMetafile::Polygon(const QVector<QPoint>& points)
{
    TMetaRecord record;
    record.type = TMetaRecordType::Polygon;
    record.points = points;
    records_.append(std::move(record));
}

void TMetafile::TextOut(int32_t x, int32_t y, const QString& text)
{
    TMetaRecord record;
    record.type = TMetaRecordType::TextOut;
    record.values = {x, y};
    record.text = text;
    records_.append(std::move(record));
}

void TMetafile::StretchDraw(const QRect& rect, const QImage& image)
{
    TMetaRecord record;
    record.type = TMetaRecordType::StretchDraw;
    // Stored as position and size, unlike Rectangle, which stores two corners. QRect's right() is
    // left + width - 1, so corners taken from it would lose one unit.
    record.values = {rect.left(), rect.top(), rect.width(), rect.height()};
    // The pixels sit behind a shared pointer to a const image, so copies of the record refer to
    // the same picture instead of duplicating it.
    record.image = std::make_shared<const QImage>(image);
    records_.append(std::move(record));
}

// --- replay ---

void TMetafile::Play(QPainter& painter, const QRectF& target, TReplay replay) const
{
    // Leaves before the painter is touched; the scale below divides by both sizes.
    if (width_ <= 0 || height_ <= 0) {
        return;
    }
    painter.save();
    // Starts from the painter's own transform, so the caller's mapping stays in force. Under an
    // identity transform a frame 5080 wide shown in a target 480 wide puts x = 2540 at 240 from
    // the target's left edge.
    QTransform toTarget = painter.worldTransform();
    toTarget.translate(target.left(), target.top());
    toTarget.scale(target.width() / width_, target.height() / height_);
    TPainterCanvas canvas(&painter);
    // A drawing recorded at many units a pixel is drawn in the painter's own
    // units where the frame maps by a plain scale: under a strong scale Qt
    // strokes a wide pen along curves (a diagram's circles) several times
    // slower. Any other mapping keeps the scale in the painter.
    if (replay == TReplay::Mapped && canvas.SetDeviceMapping(toTarget)) {
        // The canvas has taken over the mapping, so the painter must go back to identity or the
        // scale would be applied twice.
        painter.setWorldTransform(QTransform());
    } else {
        painter.setWorldTransform(toTarget);
    }
    // Recorded handles on the left, the handles this canvas gave out on the right. The two are
    // numbered independently, so a recorded handle must not reach the canvas untranslated.
    QHash<int32_t, int32_t> handles;
    // The own font and pen keep their fixed handles on both sides. A handle that no creation
    // record introduced turns into 0.
    const auto mapped = [&handles](int32_t h) {
        if (h == OwnFont || h == OwnPen) {
            return h;
        }
        return handles.value(h, 0);
    };
    for (const TMetaRecord& r : records_) {
        const auto& v = r.values;
        switch (r.type) {
        // insert replaces an existing entry, so if a handle number comes up again the later object
        // counts from there on.
        case TMetaRecordType::CreateFont: handles.insert(r.handle, canvas.CreateFont(r.font)); break;
        case TMetaRecordType::CreatePen: handles.insert(r.handle, canvas.CreateGeometricPen(v[0], v[1], v[2])); break;
        case TMetaRecordType::Select: canvas.SelectObject(mapped(r.handle)); break;
        case TMetaRecordType::Delete: canvas.DeleteObject(mapped(r.handle)); break;
        case TMetaRecordType::CanvasPen: canvas.SetCanvasPen(v[0], v[1], v[2]); break;
        case TMetaRecordType::Brush: canvas.SetBrush(v[0] != 0, v[1]); break;
        case TMetaRecordType::TextAlign: canvas.SetTextAlign(static_cast<uint32_t>(v[0])); break;
        case TMetaRecordType::TextColor: canvas.SetTextColor(v[0]); break;
        case TMetaRecordType::MoveTo: canvas.MoveTo(v[0], v[1]); break;
        case TMetaRecordType::LineTo: canvas.LineTo(v[0], v[1]); break;
        case TMetaRecordType::PolyBezierTo: canvas.PolyBezierTo(r.points[0], r.points[1], r.points[2]); break;
        case TMetaRecordType::BeginPath: canvas.BeginPath(); break;
        case TMetaRecordType::EndPath: canvas.EndPath(); break;
        case TMetaRecordType::FillPath: canvas.FillPath(); break;
        case TMetaRecordType::Rectangle: canvas.Rectangle(v[0], v[1], v[2], v[3]); break;
        case TMetaRecordType::FillRect: canvas.FillRect(v[0], v[1], v[2], v[3]); break;
        case TMetaRecordType::Ellipse: canvas.Ellipse(v[0], v[1], v[2], v[3]); break;
        case TMetaRecordType::Arc: canvas.Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); break;
        case TMetaRecordType::Polygon: canvas.Polygon(r.points); break;
        case TMetaRecordType::TextOut: canvas.TextOut(v[0], v[1], r.text); break;
        case TMetaRecordType::StretchDraw: canvas.StretchDraw(QRect(v[0], v[1], v[2], v[3]), r.image ? *r.image : QImage()); break;
        }
    }
    painter.restore();
}

QImage TMetafile::ToImage(int32_t width, int32_t height) const
{
    // The limit is 2^28 pixels, 1 GiB at four bytes each: 16384 x 16384 still passes, one more
    // column does not. The product is taken in 64 bits because two large int32 values would
    // overflow.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > (int64_t(1) << 28)) {
        return QImage();
    }
    QImage image(width, height, QImage::Format_RGB32);
    // A null image here means the pixel memory could not be had; the caller receives that null
    // image and nothing is painted.
    if (image.isNull()) {
        return image;
    }
    // A new QImage holds undefined pixels, and the recording need not cover the whole area.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Play(painter, QRectF(0, 0, width, height));
    return image;
}

// --- EMF ---

namespace {

// Record numbers fixed by the EMF format. They go into the output as they are, so they cannot be
// renumbered.
enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYBEZIERTO = 5,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_FILLPATH = 62,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};

// The high bit marks a stock object. It can be selected without being created, takes no slot in
// the object table and is not deleted.
constexpr uint32_t NullBrush = 0x80000005;

// The file's bytes, appended through a pointer into spare room: QByteArray's
// own append runs its general insertion for every two or four bytes, which
// was most of the writing of a large drawing.
class TBytes {
public:
    qsizetype size() const { return used_; }
    // Valid only until the next append, which may move the buffer, and null before the first
    // append and after take. Positions to be patched later are therefore kept as offsets.
    char* data() { return base_; }
    const char* constData() const { return base_; }
    void append(char c) { *room(1) = c; }
    void append(const char* s, qsizetype n)
    {
        // With nothing to copy, base_ may still be null, and memcpy must not be handed a null
        // pointer.
        if (n > 0) {
            std::memcpy(room(n), s, static_cast<size_t>(n));
        }
    }
    void append(const QByteArray& b) { append(b.constData(), b.size()); }
    // The bytes written; the sink is empty afterwards.
    QByteArray take()
    {
        // Cuts off the spare room, which would otherwise end up as stray bytes at the end of the
        // result.
        buffer_.resize(used_);
        used_ = 0;
        base_ = nullptr;
        return std::move(buffer_);
    }

private:
    char* room(qsizetype n)
    {
        if (used_ + n > buffer_.size()) {
            // Doubling keeps the number of reallocations low, and the other two bounds cover the
            // first call and large pieces. With 4000 of 4096 bytes used, a request for 10000 makes
            // the buffer 14000 long.
            buffer_.resize(std::max<qsizetype>({buffer_.size() * 2, used_ + n, 4096}));
            // Growing may move the bytes, so the pointer is fetched again before it is used.
            base_ = buffer_.data();
        }
        char* at = base_ + used_;
        used_ += n;
        return at;
    }
    QByteArray buffer_;
    char* base_ = nullptr;
    qsizetype used_ = 0;
};

// Lays down EMF records: type, size in bytes, then the content, little-endian throughout. There is
// a single start_, so a record has to be closed with end before the next begin.
class Writer {
public:
    TBytes bytes;
    uint32_t records = 0;

    void begin(uint32_t type)
    {
        start_ = bytes.size();
        u32(type);
        u32(0); // size, set by end
    }
    // Pads to a multiple of four, then writes the size, padding included, behind the type. A line
    // record has type, size, x and y and so gets size 16. The count in records later goes into the
    // file header.
    void end()
    {
        while (bytes.size() % 4 != 0) {
            bytes.append('\0');
        }
        const uint32_t size = static_cast<uint32_t>(bytes.size() - start_);
        qToLittleEndian(size, bytes.data() + start_ + 4);
        ++records;
    }
    void u32(uint32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u16(uint16_t v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void f32(float v)
    {
        // Copies the bit pattern of the float so that it takes the same little-endian route as the
        // integers.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void rect(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        i32(l);
        i32(t);
        i32(r);
        i32(b);
    }
    void simple(uint32_t type, std::initializer_list<int32_t> values)
    {
        begin(type);
        for (const int32_t v : values) {
            i32(v);
        }
        end();
    }

private:
    qsizetype start_ = 0;
};

// Colour for a file, where the top byte has to be 0. 0x80000005 becomes white through the system
// table; unknown system colours and values above 0xFFFFFF, such as 0x01000010, become black.
uint32_t rgbOf(int32_t color)
{
    const int32_t rgb = gdiutil::ColorToRGB(color);
    return rgb < 0 || rgb > 0xFFFFFF ? 0u : static_cast<uint32_t>(rgb);
}

// Built from two corner points, so right() and bottom() return the largest coordinates themselves.
// Without points the result reads 0, 0, -1, -1, which the file format takes as an empty rectangle.
QRect boundsOf(const QVector<QPoint>& points)
{
    if (points.isEmpty()) {
        return QRect();
    }
    int l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (const QPoint& p : points) {
        l = std::min(l, p.x());
        t = std::min(t, p.y());
        r = std::max(r, p.x());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Object table slots: the lowest free index from 1, as GDI hands them out.
class Slots {
public:
    // Starts at 1 because EMF reserves index 0. With 1, 2 and 3 in use and 2 released, the next
    // call gives 2 again. highest_ does not go down on release, as the header needs the largest
    // table ever in use.
    uint32_t take()
    {
        uint32_t index = 1;
        while (used_.count(index)) {
            ++index;
        }
        used_.insert({index, true});
        highest_ = std::max(highest_, index);
        return index;
    }
    void release(uint32_t index) { used_.erase(index); }
    uint32_t highest() const { return highest_; }

private:
    std::map<uint32_t, bool> used_;
    uint32_t highest_ = 0;
};

} // namespace

QByteArray TMetafile::SaveToStream(TFormat format) const
{
    return format == TFormat::Wmf ? saveWmf() : saveEmf();
}

// The extension alone picks the format: "plan.WMF" becomes WMF, and a name with another extension
// or none becomes EMF. The result is that of the atomic write.
bool TMetafile::SaveToFile(const QString& fileName) const
{
    const bool wmf = fileName.endsWith(u".wmf", Qt::CaseInsensitive);
    return platform::writeFileAtomically(fileName, SaveToStream(wmf ? TFormat::Wmf : TFormat::Emf));
}

// The records move over, while the font and pen tables are copied, so source keeps its own. This
// object's size, selection and canvas state stay as they are; a size that belongs to the records
// has to be set separately.
void TMetafile::TakeRecords(TMetafile& source)
{
    records_ = std::move(source.records_);
    source.records_.clear();
    fonts_ = source.fonts_;
    pens_ = source.pens_;
    ownFont_ = source.ownFont_;
}

// Works in one pass: a header with zero totals, the coordinate setup, the own font, the translated
// records, the end record. Only then are the byte, record and handle counts patched into the
// header.
QByteArray TMetafile::saveEmf() const
{
    const gdiutil::TReferenceDevice device = gdiutil::GetDesktopDC();
    // From 1/100 mm to pixels of the reference device, truncated: 5080 x 1920 / 50800 = 192. The
    // 64-bit product matters, since a width above about 1.1 million would overflow 32 bits.
    const int64_t widthPx = static_cast<int64_t>(width_) * device.widthPixels / (device.widthMm * 100);
    const int64_t heightPx = static_cast<int64_t>(height_) * device.heightPixels / (device.heightMm * 100);

    Writer w;
    // EMR_HEADER, completed at the end.
    w.begin(EMR_HEADER);
    // The bounds include their last pixel, so 192 pixels run from 0 to 191. The lower limit keeps
    // an empty picture from getting -1.
    w.rect(0, 0, static_cast<int32_t>(std::max<int64_t>(widthPx - 1, 0)),
           static_cast<int32_t>(std::max<int64_t>(heightPx - 1, 0))); // bounds in device pixels
    w.rect(0, 0, width_, height_);                                    // frame in 1/100 mm
    w.u32(0x464D4520);                                                // " EMF"
    w.u32(0x00010000);
    // An offset, since the buffer may still move. The record count lies four bytes behind it.
    const qsizetype bytesAt = w.bytes.size();
    w.u32(0); // nBytes
    w.u32(0); // nRecords
    const qsizetype handlesAt = w.bytes.size();
    w.u16(0); // nHandles
    w.u16(0);
    w.u32(0); // nDescription
    w.u32(0); // offDescription
    w.u32(0); // nPalEntries
    w.i32(device.widthPixels);
    w.i32(device.heightPixels);
    w.i32(device.widthMm);
    w.i32(device.heightMm);
    w.u32(0); // cbPixelFormat
    w.u32(0); // offPixelFormat
    w.u32(0); // bOpenGL
    // The device size once more, in micrometres: 508000 x 286000. With these two values the header
    // comes to 108 bytes.
    w.i32(device.widthMm * 1000);
    w.i32(device.heightMm * 1000);
    w.end();

    // An empty picture is still a complete file: the header and an end record, 128 bytes and 2
    // records in total. Its handle count is 1, for the reserved index 0.
    const bool empty = width_ <= 0 || height_ <= 0;
    if (empty) {
        w.simple(EMR_EOF, {0, 16, 20});
        qToLittleEndian(static_cast<uint32_t>(w.bytes.size()), w.bytes.data() + bytesAt);
        qToLittleEndian(w.records, w.bytes.data() + bytesAt + 4);
        qToLittleEndian(static_cast<uint16_t>(1), w.bytes.data() + handlesAt);
        return w.bytes.take();
    }

    // Must come before the two extents, which have no effect in a fixed mapping mode. Window and
    // viewport then tell the reader to scale, so the records below keep the recorded coordinates:
    // a width of 5080 maps to 192 pixels.
    w.simple(EMR_SETMAPMODE, {8}); // MM_ANISOTROPIC
    w.simple(EMR_SETWINDOWEXTEX, {width_, height_});
    w.simple(EMR_SETVIEWPORTEXTEX, {static_cast<int32_t>(widthPx), static_cast<int32_t>(heightPx)});
    w.simple(EMR_SETBKMODE, {1}); // transparent text background

    Slots slots;
    // Recorded handle to table slot, for fonts and pens alike. fontOf holds the fonts only and so
    // also tells the two kinds apart when a handle is selected.
    QHash<int32_t, uint32_t> indexOf;
    QHash<int32_t, TLogFont> fontOf;
    // For the pen and the brush 0 means that none has been written yet; it cannot be mistaken for
    // a slot, as those begin at 1.
    uint32_t ownPen = 0;
    uint32_t brush = 0;
    uint32_t textAlign = 0;
    const auto select = [&w](uint32_t index) { w.simple(EMR_SELECTOBJECT, {static_cast<int32_t>(index)}); };
    // Follows the selections during the pass, because each text record needs advances measured in
    // the font that is current at that point.
    TLogFont currentFont = ownFont_;

    // The canvas's own font is an object of the file, so that selecting it back works.
    const auto writeFont = [&w](uint32_t index, const TLogFont& f) {
        w.begin(EMR_EXTCREATEFONTINDIRECTW);
        w.u32(index);
        w.i32(f.height);
        w.i32(f.width);
        w.i32(f.escapement);
        w.i32(f.orientation);
        w.i32(f.weight);
        w.bytes.append(static_cast<char>(f.italic ? 1 : 0));
        w.bytes.append(static_cast<char>(f.underline ? 1 : 0));
        w.bytes.append(static_cast<char>(f.strikeOut ? 1 : 0));
        w.bytes.append(static_cast<char>(f.charSet));
        w.bytes.append('\0'); // out precision
        w.bytes.append('\0'); // clip precision
        w.bytes.append('\0'); // quality
        w.bytes.append(static_cast<char>(f.pitchAndFamily));
        // The face field is 32 UTF-16 units long whatever the name. At most 31 are taken from the
        // name and the rest is zero, so the field ends with a terminator.
        for (int i = 0; i < 32; ++i) {
            w.u16(i < f.faceName.size() && i < 31 ? f.faceName.at(i).unicode() : 0);
        }
        w.end();
    };
    // Takes slot 1 and keeps it to the end of the file, so later objects start at 2.
    const uint32_t ownFontIndex = slots.take();
    writeFont(ownFontIndex, ownFont_);
    select(ownFontIndex);

    for (const TMetaRecord& r : records_) {
        const auto& v = r.values;
        switch (r.type) {
        case TMetaRecordType::CreateFont: {
            const uint32_t index = slots.take();
            indexOf.insert(r.handle, index);
            fontOf.insert(r.handle, r.font);
            writeFont(index, r.font);
            break;
        }
        case TMetaRecordType::CreatePen: {
            const uint32_t index = slots.take();
            indexOf.insert(r.handle, index);
            int32_t style = gdi::PS_SOLID;
            // The recorded styles 2, 3 and 4 are dash, dot and dash-dot; 1 and unknown values fall
            // through to solid.
            switch (v[0]) {
            case 2: style = gdi::PS_DASH; break;
            case 3: style = gdi::PS_DOT; break;
            case 4: style = gdi::PS_DASHDOT; break;
            default: break;
            }
            w.begin(EMR_EXTCREATEPEN);
            w.u32(index);
            w.u32(0); // offBmi
            w.u32(0); // cbBmi
            w.u32(0); // offBits
            w.u32(0); // cbBits
            w.i32(gdi::PS_GEOMETRIC | gdi::PS_ENDCAP_SQUARE | gdi::PS_JOIN_ROUND | style);
            w.i32(v[1]);
            w.u32(0); // BS_SOLID
            w.u32(rgbOf(v[2]));
            w.u32(0); // hatch
            w.u32(0); // no style entries
            w.end();
            break;
        }
        case TMetaRecordType::Select:
            if (r.handle == OwnFont) {
                select(ownFontIndex);
                currentFont = ownFont_;
            } else if (r.handle == OwnPen) {
                if (ownPen) {
                    select(ownPen);
                }
            } else if (indexOf.contains(r.handle)) {
                select(indexOf.value(r.handle));
                // Selecting a pen must leave the font for text measuring alone.
                if (fontOf.contains(r.handle)) {
                    currentFont = fontOf.value(r.handle);
                }
            }
            break;
        case TMetaRecordType::Delete:
            if (indexOf.contains(r.handle)) {
                // take removes the entry as it reads it, so a second deletion of the same handle
                // writes nothing. The slot is free for the next object created.
                const uint32_t index = indexOf.take(r.handle);
                w.simple(EMR_DELETEOBJECT, {static_cast<int32_t>(index)});
                slots.release(index);
                fontOf.remove(r.handle);
            }
            break;
        case TMetaRecordType::CanvasPen: {
            const uint32_t index = slots.take();
            w.begin(EMR_CREATEPEN);
            w.u32(index);
            // The recorded style is one higher than GDI's: 2, 3 and 4 become 1, 2 and 3,
            // everything else 0 for solid.
            w.u32(v[0] == 2 ? 1u : v[0] == 3 ? 2u : v[0] == 4 ? 3u : 0u);
            w.i32(v[1]);
            w.i32(0);
            w.u32(rgbOf(v[2]));
            w.end();
            // The new pen is selected before the old one is deleted, because an object should not
            // be deleted while it is selected. Old and new briefly need two slots: with only the
            // own font in the table, successive canvas pens use 2, 3, 2, 3.
            select(index);
            if (ownPen) {
                w.simple(EMR_DELETEOBJECT, {static_cast<int32_t>(ownPen)});
                slots.release(ownPen);
            }
            ownPen = index;
            break;
        }
        case TMetaRecordType::Brush:
            if (v[0]) {
                const uint32_t index = slots.take();
                w.simple(EMR_CREATEBRUSHINDIRECT,
                         {static_cast<int32_t>(index), 0, static_cast<int32_t>(rgbOf(v[1])), 0});
                // Same order as for the pen: select the new brush, then delete the one it
                // replaces.
                select(index);
                if (brush) {
                    w.simple(EMR_DELETEOBJECT, {static_cast<int32_t>(brush)});
                    slots.release(brush);
                }
                brush = index;
            } else {
                // The stock brush displaces the old one first, which can then be deleted. Setting
                // brush back to 0 stops a later brush record from deleting that slot again.
                select(NullBrush);
                if (brush) {
                    w.simple(EMR_DELETEOBJECT, {static_cast<int32_t>(brush)});
                    slots.release(brush);
                    brush = 0;
                }
            }
            break;
        case TMetaRecordType::TextAlign:
            textAlign = static_cast<uint32_t>(v[0]);
            w.simple(EMR_SETTEXTALIGN, {v[0]});
            break;
        case TMetaRecordType::TextColor: w.simple(EMR_SETTEXTCOLOR, {static_cast<int32_t>(rgbOf(v[0]))}); break;
        case TMetaRecordType::MoveTo: w.simple(EMR_MOVETOEX, {v[0], v[1]}); break;
        case TMetaRecordType::LineTo: w.simple(EMR_LINETO, {v[0], v[1]}); break;
        case TMetaRecordType::PolyBezierTo: {
            const QRect b = boundsOf(r.points);
            w.begin(EMR_POLYBEZIERTO);
            w.rect(b.left(), b.top(), b.right(), b.bottom());
            // Three points make one curve; the reader starts it at its current position.
            w.u32(3);
            for (const QPoint& p : r.points) {
                w.i32(p.x());
                w.i32(p.y());
            }
            w.end();
            break;
        }
        case TMetaRecordType::BeginPath: w.simple(EMR_BEGINPATH, {}); break;
        case TMetaRecordType::EndPath: w.simple(EMR_ENDPATH, {}); break;
        // The extent of the path is not tracked, so an empty rectangle stands in the bounds field.
        case TMetaRecordType::FillPath: w.simple(EMR_FILLPATH, {0, 0, -1, -1}); break;
        case TMetaRecordType::Rectangle: w.simple(EMR_RECTANGLE, {v[0], v[1], v[2], v[3]}); break;
        case TMetaRecordType::FillRect:
            // GDI's FillRect leaves no record of its own: a filled path of the
            // rectangle paints the same interior without touching the pen.
            w.simple(EMR_BEGINPATH, {});
            // Three lines are enough for four sides, because filling closes an open figure.
            w.simple(EMR_MOVETOEX, {v[0], v[1]});
            w.simple(EMR_LINETO, {v[2], v[1]});
            w.simple(EMR_LINETO, {v[2], v[3]});
            w.simple(EMR_LINETO, {v[0], v[3]});
            w.simple(EMR_ENDPATH, {});
            w.simple(EMR_FILLPATH, {v[0], v[1], v[2], v[3]});
            break;
        case TMetaRecordType::Ellipse: w.simple(EMR_ELLIPSE, {v[0], v[1], v[2], v[3]}); break;
        case TMetaRecordType::Arc: w.simple(EMR_ARC, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}); break;
        case TMetaRecordType::Polygon: {
            const QRect b = boundsOf(r.points);
            w.begin(EMR_POLYGON);
            w.rect(b.left(), b.top(), b.right(), b.bottom());
            w.u32(static_cast<uint32_t>(r.points.size()));
            for (const QPoint& p : r.points) {
                w.i32(p.x());
                w.i32(p.y());
            }
            w.end();
            break;
        }
        case TMetaRecordType::TextOut: {
            const QFontMetricsF metrics(QtFont(currentFont));
            const uint32_t chars = static_cast<uint32_t>(r.text.size());
            // The text begins right after the fixed part of the record, which is 76 bytes long
            // with type and size.
            const uint32_t stringOffset = 76;
            // Rounded up to a multiple of four so that the advances start aligned. Three
            // characters take 6 bytes, padded to 8, which puts the advances at offset 84. The
            // padding loop below must reach the same position.
            const uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
            w.begin(EMR_EXTTEXTOUTW);
            w.rect(0, 0, -1, -1); // bounds not computed
            w.u32(1);             // GM_COMPATIBLE
            w.f32(0);
            w.f32(0);
            w.i32(v[0]);
            w.i32(v[1]);
            w.u32(chars);
            w.u32(stringOffset);
            w.u32(0); // options
            w.rect(0, 0, -1, -1);
            w.u32(stringOffset + stringBytes); // offDx
            for (const QChar c : r.text) {
                w.u16(c.unicode());
            }
            while ((w.bytes.size() % 4) != 0) {
                w.bytes.append('\0');
            }
            // Advance per UTF-16 unit (the low half of a pair advances 0).
            for (qsizetype i = 0; i < r.text.size(); ++i) {
                if (r.text.at(i).isLowSurrogate()) {
                    w.i32(0);
                    continue;
                }
                // A surrogate pair is measured as one piece and its full width goes to the first
                // half. The array thus keeps one entry per UTF-16 unit, matching the character
                // count written above.
                const qsizetype length = r.text.at(i).isHighSurrogate() && i + 1 < r.text.size() ? 2 : 1;
                w.i32(static_cast<int32_t>(std::lround(metrics.horizontalAdvance(r.text.mid(i, length)))));
            }
            w.end();
            break;
        }
        case TMetaRecordType::StretchDraw: {
            // Brings the image to three bytes a pixel in the order red, green, blue, which the
            // copying loop relies on. A missing or unconvertible image writes no record.
            const QImage image = r.image ? r.image->convertToFormat(QImage::Format_RGB888) : QImage();
            if (image.isNull()) {
                break;
            }
            // Rows in a bitmap are padded to a multiple of four bytes: 5 pixels need 15 bytes and
            // take 16.
            const uint32_t stride = (static_cast<uint32_t>(image.width()) * 3 + 3) / 4 * 4;
            const uint32_t bitsSize = stride * static_cast<uint32_t>(image.height());
            w.begin(EMR_STRETCHDIBITS);
            w.rect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
            w.i32(v[0]);
            w.i32(v[1]);
            w.i32(0);
            w.i32(0);
            w.i32(image.width());
            w.i32(image.height());
            // Offsets from the start of the record: 80 bytes of fixed fields, then the 40 bytes of
            // the bitmap header, then the pixels at 120. A field added in between would shift
            // them.
            w.u32(80);      // offBmiSrc
            w.u32(40);      // cbBmiSrc
            w.u32(120);     // offBitsSrc
            w.u32(bitsSize);
            w.u32(0);          // DIB_RGB_COLORS
            w.u32(0x00CC0020); // SRCCOPY
            w.i32(v[2]);
            w.i32(v[3]);
            // BITMAPINFOHEADER, 24 bits, bottom-up rows.
            w.u32(40);
            w.i32(image.width());
            w.i32(image.height());
            w.u16(1);
            w.u16(24);
            w.u32(0);
            w.u32(bitsSize);
            w.i32(0);
            w.i32(0);
            w.u32(0);
            w.u32(0);
            // A positive height in the bitmap header means that the lowest row comes first, so the
            // image is walked from its last line up. Within a pixel the bytes are turned round to
            // blue, green, red.
            for (int y = image.height() - 1; y >= 0; --y) {
                const uchar* line = image.constScanLine(y);
                for (int x = 0; x < image.width(); ++x) {
                    w.bytes.append(static_cast<char>(line[x * 3 + 2]));
                    w.bytes.append(static_cast<char>(line[x * 3 + 1]));
                    w.bytes.append(static_cast<char>(line[x * 3]));
                }
                for (uint32_t pad = static_cast<uint32_t>(image.width()) * 3; pad < stride; ++pad) {
                    w.bytes.append('\0');
                }
            }
            w.end();
            break;
        }
        }
    }
    Q_UNUSED(textAlign);

    // Reports no palette entries, and its last field repeats the record's own size of 20 bytes.
    w.simple(EMR_EOF, {0, 16, 20});
    // The totals include the end record, so they can be set only now. The handle count is one
    // above the highest slot because index 0 counts too: slots up to 3 give 4.
    qToLittleEndian(static_cast<uint32_t>(w.bytes.size()), w.bytes.data() + bytesAt);
    qToLittleEndian(w.records, w.bytes.data() + bytesAt + 4);
    qToLittleEndian(static_cast<uint16_t>(slots.highest() + 1), w.bytes.data() + handlesAt);
    return w.bytes.take();
}

// --- WMF ---

namespace {

// Function numbers fixed by the WMF format, 16 bits wide and written after the record's size.
enum : uint16_t {
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETTEXTCOLOR = 0x0209,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_ARC = 0x0817,
    META_STRETCHDIB = 0x0F43,
};

constexpr int16_t PS_NULL = 5;

// 1/100 mm to units of 96 per inch, truncated toward zero, clamped to 16 bits.
int16_t wmfUnits(int64_t value)
{
    const int64_t units = value * 96 / 2540;
    return static_cast<int16_t>(std::clamp<int64_t>(units, -32768, 32767));
}

// Lays down WMF records. Unlike in EMF the size comes first and counts 16-bit words, and the
// longest record is remembered for the file header.
class WmfWriter {
public:
    TBytes bytes;
    uint32_t largest = 0;

    void begin(uint16_t function)
    {
        start_ = bytes.size();
        u32(0); // size in words, set by end
        u16(function);
    }
    // Pads to a whole word and fills in the size at the start of the record. A line record has two
    // words of size, one of function and two of coordinates, so its size is 5.
    void end()
    {
        if (bytes.size() % 2 != 0) {
            bytes.append('\0');
        }
        const uint32_t words = static_cast<uint32_t>((bytes.size() - start_) / 2);
        qToLittleEndian(words, bytes.data() + start_);
        largest = std::max(largest, words);
    }
    void u16(uint16_t v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void simple(uint16_t function, std::initializer_list<int16_t> values)
    {
        begin(function);
        for (const int16_t v : values) {
            i16(v);
        }
        end();
    }

private:
    qsizetype start_ = 0;
};

// The object table: the lowest free index from 0, as the format expects.
class WmfSlots {
public:
    // WMF creation records carry no index: the reader puts each new object into its lowest free
    // slot. This search has to make the same choice, so take and release must be called in the
    // order in which the records are written, or later selections hit the wrong object.
    uint16_t take()
    {
        uint16_t index = 0;
        while (used_.count(index)) {
            ++index;
        }
        used_.insert(index);
        // Slots start at 0, so the count is the highest index plus one; releasing does not lower
        // it.
        count_ = std::max<uint32_t>(count_, index + 1u);
        return index;
    }
    void release(uint16_t index) { used_.erase(index); }
    uint32_t count() const { return count_; }

private:
    std::set<uint16_t> used_;
    uint32_t count_ = 0;
};

// WMF has no curve record, so a curve becomes 40 straight pieces. The start is left out because
// the caller already stands there, and step 40 gives t = 1, the end point itself. At step 20 the
// weights are 0.125, 0.375, 0.375 and 0.125.
void flattenBezier(const QPoint& from, const QPoint& c1, const QPoint& c2, const QPoint& to, QVector<QPoint>& out)
{
    for (int i = 1; i <= 40; ++i) {
        const double t = i * 0.025;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
        out.append(QPoint(TruncToInt32(a * from.x() + b * c1.x() + c * c2.x() + d * to.x()),
                          TruncToInt32(a * from.y() + b * c1.y() + c * c2.y() + d * to.y())));
    }
}

} // namespace

// Follows the same plan as the EMF writer, but converts lengths and coordinates to 96 per inch,
// collects paths itself and replaces curves by lines. The totals in the second header are patched
// at the end.
QByteArray TMetafile::saveWmf() const
{
    const int16_t boxRight = wmfUnits(width_);
    const int16_t boxBottom = wmfUnits(height_);

    WmfWriter w;
    // Placeable header.
    w.u32(0x9AC6CDD7);
    w.u16(0); // handle
    w.i16(0);
    w.i16(0);
    w.i16(boxRight);
    w.i16(boxBottom);
    w.u16(96); // units per inch
    w.u32(0);  // reserved
    // XOR of the ten words written so far. It reads from the very start of the buffer, so these 20
    // bytes must be complete and nothing else may come before them.
    uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) {
        checksum ^= qFromLittleEndian<uint16_t>(w.bytes.constData() + 2 * i);
    }
    w.u16(checksum);
    // Metafile header, completed at the end.
    const qsizetype headerAt = w.bytes.size();
    w.u16(1);      // in memory
    w.u16(9);      // header size in words
    w.u16(0x0300); // version
    w.u32(0);      // size in words
    w.u16(0);      // objects
    w.u32(0);      // largest record
    w.u16(0);      // no parameters

    WmfSlots slots;
    // An empty picture skips the drawing part and keeps the two headers and the end record.
    if (width_ > 0 && height_ > 0) {
        w.simple(META_SETWINDOWORG, {0, 0});
        // WMF stores the parameters of a call from last to first, so height stands before width
        // and y before x here and in most of the records below.
        w.simple(META_SETWINDOWEXT, {boxBottom, boxRight});
        w.simple(META_SETBKMODE, {1}); // transparent text background

        QHash<int32_t, uint16_t> indexOf;
        QSet<int32_t> penHandles;
        const auto select = [&w](uint16_t index) { w.simple(META_SELECTOBJECT, {static_cast<int16_t>(index)}); };
        const auto remove = [&w, &slots](uint16_t index) {
            w.simple(META_DELETEOBJECT, {static_cast<int16_t>(index)});
            slots.release(index);
        };
        // The slot is taken together with writing the creation record, which keeps the table in
        // step with the reader's. A pen narrower than 27 comes out with width 0, which GDI draws
        // one pixel wide.
        const auto writePen = [&w, &slots](int16_t style, int32_t width, int32_t color) {
            const uint16_t index = slots.take();
            w.begin(META_CREATEPENINDIRECT);
            w.i16(style);
            w.i16(wmfUnits(width));
            w.i16(0);
            w.u32(rgbOf(color));
            w.end();
            return index;
        };
        const auto penStyle = [](int32_t style) -> int16_t {
            switch (style) {
            case 2: return gdi::PS_DASH;
            case 3: return gdi::PS_DOT;
            case 4: return gdi::PS_DASHDOT;
            default: return gdi::PS_SOLID;
            }
        };
        const auto writeFont = [&w, &slots](const TLogFont& f) {
            const uint16_t index = slots.take();
            w.begin(META_CREATEFONTINDIRECT);
            // The sign survives the conversion: a height of -353 becomes -13. The angles and the
            // weight below are not lengths and are only limited to their ranges.
            w.i16(wmfUnits(f.height));
            w.i16(wmfUnits(f.width));
            w.i16(static_cast<int16_t>(std::clamp(f.escapement, -32768, 32767)));
            w.i16(static_cast<int16_t>(std::clamp(f.orientation, -32768, 32767)));
            w.i16(static_cast<int16_t>(std::clamp(f.weight, 0, 1000)));
            w.bytes.append(static_cast<char>(f.italic ? 1 : 0));
            w.bytes.append(static_cast<char>(f.underline ? 1 : 0));
            w.bytes.append(static_cast<char>(f.strikeOut ? 1 : 0));
            w.bytes.append(static_cast<char>(f.charSet));
            w.bytes.append('\0'); // out precision
            w.bytes.append('\0'); // clip precision
            w.bytes.append('\0'); // quality
            w.bytes.append(static_cast<char>(f.pitchAndFamily));
            // The face in code page 932, cut to 31 bytes without splitting a character.
            QByteArray face;
            for (qsizetype i = 0; i < f.faceName.size(); ++i) {
                const qsizetype length = f.faceName.at(i).isHighSurrogate() && i + 1 < f.faceName.size() ? 2 : 1;
                const QByteArray piece = platform::toCp932(f.faceName.mid(i, length));
                // The name is converted one character at a time and ends before the first one that
                // no longer fits. With 30 bytes in place a two-byte character is left out whole.
                if (face.size() + piece.size() > 31) {
                    break;
                }
                face += piece;
                i += length - 1;
            }
            // Fills the field with zeros to its fixed 32 bytes, so at least one zero ends the
            // name.
            face.resize(32, '\0');
            w.bytes.append(face);
            w.end();
            return index;
        };

        // The canvas's own font and pen are objects of the file, so that
        // selecting them back works.
        const uint16_t ownFontIndex = writeFont(ownFont_);
        select(ownFontIndex);
        // Written up front, so there is a pen to return to even if no canvas pen is recorded. The
        // own font has slot 0 and this pen slot 1.
        uint16_t ownPen = writePen(gdi::PS_SOLID, 1, 0);
        select(ownPen);
        // The pen that filling must select again after its null pen; kept up to date by the pen
        // and selection records.
        uint16_t currentPen = ownPen;
        // -1 stands for no brush yet, as 0 is a valid slot here.
        int32_t brush = -1;

        // The writer follows the current position itself because flattening a curve needs its
        // starting point.
        QPoint current;
        // WMF has no path records either. Between BeginPath and EndPath points are gathered in
        // figures instead of being written, and FillPath turns them into polygons.
        bool inPath = false;
        QVector<QVector<QPoint>> figures; // of the open path
        const auto polygon = [&w](const QVector<QPoint>& points) {
            if (points.size() < 2) {
                return;
            }
            // The point count is a signed 16-bit field; points beyond 16000 are dropped. Unlike
            // the other coordinates, polygon points are stored x first.
            const qsizetype n = std::min<qsizetype>(points.size(), 16000);
            w.begin(META_POLYGON);
            w.i16(static_cast<int16_t>(n));
            for (qsizetype i = 0; i < n; ++i) {
                w.i16(wmfUnits(points[i].x()));
                w.i16(wmfUnits(points[i].y()));
            }
            w.end();
        };
        // A fill without outline: a polygon with a null pen.
        const auto fillPolygons = [&](const QVector<QVector<QPoint>>& shapes) {
            // The null pen lives only for this fill. The current pen is selected again before it
            // is removed, so it is not deleted while in use and its slot becomes free again.
            const uint16_t nullPen = writePen(PS_NULL, 0, 0);
            select(nullPen);
            for (const QVector<QPoint>& shape : shapes) {
                polygon(shape);
            }
            select(currentPen);
            remove(nullPen);
        };

        for (const TMetaRecord& r : records_) {
            const auto& v = r.values;
            switch (r.type) {
            case TMetaRecordType::CreateFont: indexOf.insert(r.handle, writeFont(r.font)); break;
            case TMetaRecordType::CreatePen:
                // Fonts and pens share indexOf; this set tells a selection whether currentPen has
                // to change.
                penHandles.insert(r.handle);
                indexOf.insert(r.handle,
                               writePen(static_cast<int16_t>(penStyle(v[0]) | gdi::PS_ENDCAP_SQUARE), v[1], v[2]));
                break;
            case TMetaRecordType::Select:
                if (r.handle == OwnFont) {
                    select(ownFontIndex);
                } else if (r.handle == OwnPen) {
                    select(ownPen);
                    currentPen = ownPen;
                } else if (indexOf.contains(r.handle)) {
                    const uint16_t index = indexOf.value(r.handle);
                    select(index);
                    if (penHandles.contains(r.handle)) {
                        currentPen = index;
                    }
                }
                break;
            case TMetaRecordType::Delete:
                if (indexOf.contains(r.handle)) {
                    remove(indexOf.take(r.handle));
                }
                break;
            case TMetaRecordType::CanvasPen: {
                const uint16_t index = writePen(penStyle(v[0]), v[1], v[2]);
                // Create, select, then remove the old pen, as in the EMF writer. With only the own
                // font and pen in slots 0 and 1, the first canvas pen gets 2 and frees 1 for the
                // next object.
                select(index);
                remove(ownPen);
                ownPen = index;
                currentPen = index;
                break;
            }
            case TMetaRecordType::Brush: {
                // WMF can select only objects from the file's own table, so even the empty brush
                // is created as an object, where EMF uses a stock one.
                const uint16_t index = slots.take();
                w.begin(META_CREATEBRUSHINDIRECT);
                w.u16(v[0] ? 0 : 1); // BS_SOLID or BS_NULL
                w.u32(rgbOf(v[1]));
                w.u16(0);
                w.end();
                select(index);
                if (brush >= 0) {
                    remove(static_cast<uint16_t>(brush));
                }
                brush = index;
                break;
            }
            case TMetaRecordType::TextAlign:
                w.simple(META_SETTEXTALIGN, {static_cast<int16_t>(static_cast<uint16_t>(v[0]))});
                break;
            case TMetaRecordType::TextColor: {
                // The colour is one 32-bit value, which simple with its 16-bit parameters cannot
                // carry.
                w.begin(META_SETTEXTCOLOR);
                w.u32(rgbOf(v[0]));
                w.end();
                break;
            }
            case TMetaRecordType::MoveTo:
                current = QPoint(v[0], v[1]);
                if (inPath) {
                    // Inside a path a move starts a new figure and leaves the earlier ones as they
                    // are.
                    figures.append(QVector<QPoint>{current});
                } else {
                    w.simple(META_MOVETO, {wmfUnits(v[1]), wmfUnits(v[0])});
                }
                break;
            case TMetaRecordType::LineTo:
                current = QPoint(v[0], v[1]);
                if (inPath) {
                    // A path may begin with a line, and last() below needs a figure to exist.
                    if (figures.isEmpty()) {
                        figures.append(QVector<QPoint>());
                    }
                    figures.last().append(current);
                } else {
                    w.simple(META_LINETO, {wmfUnits(v[1]), wmfUnits(v[0])});
                }
                break;
            case TMetaRecordType::PolyBezierTo: {
                QVector<QPoint> points;
                // Has to run before current is updated on the next line, since it starts from the
                // old position.
                flattenBezier(current, r.points[0], r.points[1], r.points[2], points);
                current = r.points[2];
                if (inPath) {
                    if (figures.isEmpty()) {
                        figures.append(QVector<QPoint>());
                    }
                    figures.last() += points;
                } else {
                    for (const QPoint& p : points) {
                        w.simple(META_LINETO, {wmfUnits(p.y()), wmfUnits(p.x())});
                    }
                }
                break;
            }
            case TMetaRecordType::BeginPath:
                inPath = true;
                // Drops figures of an earlier path that was ended but not filled. EndPath itself
                // keeps them, because FillPath comes after it.
                figures.clear();
                break;
            case TMetaRecordType::EndPath: inPath = false; break;
            case TMetaRecordType::FillPath:
                fillPolygons(figures);
                // A path is used up by its fill, so a second FillPath has nothing left to draw.
                figures.clear();
                break;
            case TMetaRecordType::Rectangle:
                // Again from last to first: bottom, right, top, left.
                w.simple(META_RECTANGLE, {wmfUnits(v[3]), wmfUnits(v[2]), wmfUnits(v[1]), wmfUnits(v[0])});
                break;
            case TMetaRecordType::FillRect:
                fillPolygons({{QPoint(v[0], v[1]), QPoint(v[2], v[1]), QPoint(v[2], v[3]), QPoint(v[0], v[3])}});
                break;
            case TMetaRecordType::Ellipse:
                w.simple(META_ELLIPSE, {wmfUnits(v[3]), wmfUnits(v[2]), wmfUnits(v[1]), wmfUnits(v[0])});
                break;
            case TMetaRecordType::Arc:
                w.simple(META_ARC, {wmfUnits(v[7]), wmfUnits(v[6]), wmfUnits(v[5]), wmfUnits(v[4]), wmfUnits(v[3]),
                                    wmfUnits(v[2]), wmfUnits(v[1]), wmfUnits(v[0])});
                break;
            case TMetaRecordType::Polygon: polygon(r.points); break;
            case TMetaRecordType::TextOut: {
                QByteArray text = platform::toCp932(r.text);
                if (text.size() > 32000) {
                    text.truncate(32000);
                }
                w.begin(META_TEXTOUT);
                // Counts bytes in code page 932, not characters, and leaves out the padding byte:
                // a text of 5 bytes says 5 but takes 6, so that y and x start on a whole word.
                w.u16(static_cast<uint16_t>(text.size()));
                w.bytes.append(text);
                if (text.size() % 2 != 0) {
                    w.bytes.append('\0');
                }
                w.i16(wmfUnits(v[1]));
                w.i16(wmfUnits(v[0]));
                w.end();
                break;
            }
            case TMetaRecordType::StretchDraw: {
                const QImage image = r.image ? r.image->convertToFormat(QImage::Format_RGB888) : QImage();
                // Width and height go into signed 16-bit fields below; a larger image is left out.
                if (image.isNull() || image.width() > 32767 || image.height() > 32767) {
                    break;
                }
                const uint32_t stride = (static_cast<uint32_t>(image.width()) * 3 + 3) / 4 * 4;
                const uint32_t bitsSize = stride * static_cast<uint32_t>(image.height());
                w.begin(META_STRETCHDIB);
                w.u32(0x00CC0020); // SRCCOPY
                w.u16(0);          // DIB_RGB_COLORS
                w.i16(static_cast<int16_t>(image.height()));
                w.i16(static_cast<int16_t>(image.width()));
                w.i16(0);
                w.i16(0);
                // Widened to 64 bits so that adding the size to the position cannot overflow.
                const int64_t left = v[0], top = v[1];
                // The size is the difference of the converted edges, so that neighbouring images
                // meet without a gap. Left 30 and width 50 give edges 1 and 3 and so a width of 2,
                // while converting 50 alone would give 1.
                w.i16(static_cast<int16_t>(wmfUnits(top + v[3]) - wmfUnits(top)));
                w.i16(static_cast<int16_t>(wmfUnits(left + v[2]) - wmfUnits(left)));
                w.i16(wmfUnits(top));
                w.i16(wmfUnits(left));
                // BITMAPINFOHEADER, 24 bits, bottom-up rows.
                w.u32(40);
                w.u32(static_cast<uint32_t>(image.width()));
                w.u32(static_cast<uint32_t>(image.height()));
                w.u16(1);
                w.u16(24);
                w.u32(0);
                w.u32(bitsSize);
                w.u32(0);
                w.u32(0);
                w.u32(0);
                w.u32(0);
                for (int y = image.height() - 1; y >= 0; --y) {
                    const uchar* line = image.constScanLine(y);
                    for (int x = 0; x < image.width(); ++x) {
                        w.bytes.append(static_cast<char>(line[x * 3 + 2]));
                        w.bytes.append(static_cast<char>(line[x * 3 + 1]));
                        w.bytes.append(static_cast<char>(line[x * 3]));
                    }
                    // Rows of 2 pixels have 6 bytes and get 2 more, in line with the stride used
                    // for bitsSize.
                    for (uint32_t pad = static_cast<uint32_t>(image.width()) * 3; pad < stride; ++pad) {
                        w.bytes.append('\0');
                    }
                }
                w.end();
                break;
            }
            }
        }
    }
    w.begin(META_EOF);
    w.end();

    // Taken after the end record and without the 22 bytes of the placeable header. An empty
    // picture has 9 words of header and 3 of end record, 12 in all.
    const uint32_t words = static_cast<uint32_t>((w.bytes.size() - headerAt) / 2);
    qToLittleEndian(words, w.bytes.data() + headerAt + 6);
    // Tells the reader how large an object table to provide, so it is the most slots used at any
    // time, not the number left at the end.
    qToLittleEndian(static_cast<uint16_t>(std::min<uint32_t>(slots.count(), 0xFFFF)), w.bytes.data() + headerAt + 10);
    qToLittleEndian(w.largest, w.bytes.data() + headerAt + 12);
    return w.bytes.take();
}

} // namespace quarn::draw
