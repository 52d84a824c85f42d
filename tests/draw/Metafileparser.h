/*
 * Turns metafile bytes into lists of records and those into pixels, in two steps for each format.
 * The parsers check sizes alone and copy each record's payload; the players then go through the
 * list in order, keeping pen, brush, object table and current point much as a device context does.
 * A parser has to return true before its list is played, since the number readers do not check
 * bounds. Parsers append to what they are given, so the caller passes an empty vector or a new
 * WmfFile. Records that a player does not know are skipped, so text and bitmaps leave no mark on
 * the image.
 */
#pragma once
// Readers of the metafiles we write, independent of the writers: EMF and
// placeable WMF record parsers and small players that replay the shape
// records onto an image.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>
#include <QtEndian>

namespace metafiletest {

struct EmfRecord {
    uint32_t type = 0;
    QByteArray body; // after type and size
    // Where the record starts, counted from the first byte of the data, with type and size
    // included.
    qsizetype offset = 0;
};

// Reads at any alignment and does not look at the array's size: the caller must know that four
// bytes follow the position.
inline uint32_t u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<uint32_t>(b.constData() + at);
}
inline int32_t i32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<int32_t>(b.constData() + at);
}

// Splits EMF bytes into records; false when they do not tile the data.
inline bool parseEmf(const QByteArray& bytes, QVector<EmfRecord>& records)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (at + 8 > bytes.size()) {
            return false;
        }
        const uint32_t size = u32(bytes, at + 4);
        // A size below 8 could not cover the record's own head, and 0 would keep the loop on the
        // same spot for ever. EMF records are also multiples of four bytes.
        if (size < 8 || size % 4 != 0 || at + size > bytes.size()) {
            return false;
        }
        records.append({u32(bytes, at), bytes.mid(at + 8, size - 8), at});
        at += size;
    }
    // Empty input ends here too, with true and no records, so callers test the count before they
    // index. After a failure the records read so far stay in the vector.
    return true;
}

// Low byte first and without an end mark; a character outside the basic plane takes its two
// surrogates, thus four bytes.
inline QByteArray utf16(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 blue. The top byte is ignored.
inline QColor colorRef(uint32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Plays the shape records of an EMF onto an image: objects, rectangles,
// polygons, lines and filled paths, mapped by the window and viewport extents.
inline QImage playEmf(const QVector<EmfRecord>& records, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Both start at 1 by 1, so points map to themselves until the extent records arrive. Those
    // have to come before the shapes, because each point is mapped when its record is played.
    QSizeF window(1, 1), viewport(1, 1);
    struct Object {
        bool pen = false;
        bool brush = false;
        QColor color;
    };
    QHash<uint32_t, Object> objects;
    QColor pen = Qt::black, brush = Qt::white;
    bool hollow = false;
    QPainterPath path;
    bool inPath = false;
    QPointF current;
    // Scales by the extents alone and takes no account of origins. With a window 10200 wide and a
    // viewport of 385, x = 2000 gives 75.5.
    const auto map = [&](int32_t x, int32_t y) {
        return QPointF(x * viewport.width() / window.width(), y * viewport.height() / window.height());
    };
    const auto setPainter = [&] {
        // Outlines are three pixels wide whatever width was recorded, so thin pens still leave
        // pixels of the pure colour to find.
        p.setPen(QPen(pen, 3));
        p.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(brush));
    };
    for (const EmfRecord& r : records) {
        const QByteArray& b = r.body;
        switch (r.type) {
        case 9: window = QSizeF(i32(b, 0), i32(b, 4)); break;
        case 11: viewport = QSizeF(i32(b, 0), i32(b, 4)); break;
        // Offsets into the body are eight less than in the Windows structures. The two pen records
        // keep their colour at different places, 16 in the plain one and 32 in the extended one.
        case 38: objects.insert(u32(b, 0), {true, false, colorRef(u32(b, 16))}); break;
        case 95: objects.insert(u32(b, 0), {true, false, colorRef(u32(b, 32))}); break;
        case 39: objects.insert(u32(b, 0), {false, true, colorRef(u32(b, 8))}); break;
        case 37: {
            const uint32_t index = u32(b, 0);
            // The high bit marks a stock object, and number 5 is the null brush. Other stock
            // objects are not in the table and change nothing.
            if (index == 0x80000005) {
                hollow = true;
            } else if (objects.contains(index)) {
                // The colour is copied out, so deleting the object later leaves the current pen or
                // brush as it is. Choosing a real brush ends the hollow state.
                const Object o = objects.value(index);
                if (o.pen) {
                    pen = o.color;
                } else if (o.brush) {
                    brush = o.color;
                    hollow = false;
                }
            }
            break;
        }
        case 40: objects.remove(u32(b, 0)); break;
        case 59: inPath = true, path = QPainterPath(); break;
        case 60: inPath = false; break;
        // Fills without an outline, and keeps the path until the next type 59 record clears it.
        case 62: p.fillPath(path, brush); break;
        case 27:
            current = map(i32(b, 0), i32(b, 4));
            if (inPath) {
                path.moveTo(current);
            }
            break;
        case 54: {
            const QPointF to = map(i32(b, 0), i32(b, 4));
            // Inside a path the line is just collected. Either way its end becomes the current
            // point for the next line.
            if (inPath) {
                path.lineTo(to);
            } else {
                p.setPen(QPen(pen, 3));
                p.drawLine(current, to);
            }
            current = to;
            break;
        }
        case 43: {
            setPainter();
            p.drawRect(QRectF(map(i32(b, 0), i32(b, 4)), map(i32(b, 8), i32(b, 12))));
            break;
        }
        case 3: {
            QPolygonF polygon;
            // Sixteen bytes of bounds come first, then the count and, from 20, eight bytes a
            // point: point 2 has x at 36 and y at 40.
            const uint32_t n = u32(b, 16);
            for (uint32_t i = 0; i < n; ++i) {
                polygon << map(i32(b, 20 + 8 * i), i32(b, 24 + 8 * i));
            }
            setPainter();
            p.drawPolygon(polygon);
            break;
        }
        default: break;
        }
    }
    return image;
}

// Searches a square of five by five pixels for the exact colour; the tolerance is in place, not in
// shade. Positions outside the image are skipped, so points on its edge can be asked for.
inline bool nearColor(const QImage& image, QPoint at, QRgb color)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint q = at + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixel(q) == color) {
                return true;
            }
        }
    }
    return false;
}


// --- placeable WMF ---

struct WmfRecord {
    uint16_t function = 0;
    // Length of the whole record in 16-bit words, with the three words of size and function
    // included, so 3 means no parameters.
    uint32_t words = 0;
    QByteArray params; // after size and function
};

// The stored checksum and the computed one are kept side by side: a mismatch does not make
// parseWmf fail, and the caller has to compare them.
struct WmfFile {
    uint32_t key = 0;
    uint16_t handle = 0;
    // Left, top, right and bottom, in units of which inch gives the number per inch.
    int16_t box[4] = {0, 0, 0, 0};
    uint16_t inch = 0;
    uint16_t checksum = 0;
    uint16_t computedChecksum = 0;
    uint16_t type = 0;
    uint16_t headerSize = 0;
    uint16_t version = 0;
    uint32_t sizeWords = 0;
    uint16_t objects = 0;
    uint32_t maxRecord = 0;
    QVector<WmfRecord> records;
};

inline uint16_t u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<uint16_t>(b.constData() + at);
}
inline int16_t i16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<int16_t>(b.constData() + at);
}

// False when the headers are short or the records do not tile the file.
inline bool parseWmf(const QByteArray& bytes, WmfFile& file)
{
    // 22 bytes of placeable header and 18 of the standard one; shorter data would be read past its
    // end below.
    if (bytes.size() < 40) {
        return false;
    }
    file.key = u32(bytes, 0);
    file.handle = u16(bytes, 4);
    for (int i = 0; i < 4; ++i) {
        file.box[i] = i16(bytes, 6 + 2 * i);
    }
    file.inch = u16(bytes, 14);
    file.checksum = u16(bytes, 20);
    file.computedChecksum = 0;
    // XOR of the first ten words, bytes 0 to 19, which stops just before the checksum itself at
    // 20.
    for (int i = 0; i < 10; ++i) {
        file.computedChecksum ^= u16(bytes, 2 * i);
    }
    file.type = u16(bytes, 22);
    file.headerSize = u16(bytes, 24);
    file.version = u16(bytes, 26);
    file.sizeWords = u32(bytes, 28);
    file.objects = u16(bytes, 32);
    file.maxRecord = u32(bytes, 34);
    qsizetype at = 22 + 18;
    while (at < bytes.size()) {
        if (at + 6 > bytes.size()) {
            return false;
        }
        const uint32_t words = u32(bytes, at);
        // Fewer than three words could not hold the record's head, and 0 would stop the loop from
        // advancing. Widening before the doubling matters where qsizetype has 64 bits: 0x80000000
        // words doubled in 32 bits would wrap to 0 and pass.
        if (words < 3 || at + qsizetype(words) * 2 > bytes.size()) {
            return false;
        }
        file.records.append({u16(bytes, at + 4), words, bytes.mid(at + 6, words * 2 - 6)});
        at += qsizetype(words) * 2;
    }
    return true;
}

// Plays pens, brushes, rectangles, polygons and lines onto an image of the
// bounding box's size (one WMF unit one pixel).
inline QImage playWmf(const WmfFile& file)
{
    // Right and bottom serve as the size, which fits a box that starts at (0, 0). At least one
    // pixel each way keeps the image valid for the painter.
    QImage image(std::max<int>(file.box[2], 1), std::max<int>(file.box[3], 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    struct Object {
        int kind = 0; // 1 pen, 2 brush, 3 font
        QColor color;
        bool null = false;
    };
    QVector<Object> table(std::max<int>(file.objects, 1));
    QColor pen = Qt::black, brush = Qt::white;
    bool nullPen = false, nullBrush = false;
    QPointF current;
    // WMF create records carry no index: a new object takes the lowest free slot, and later
    // records count on that. With slots 0 to 2 in use and 1 deleted, the next object becomes 1.
    const auto put = [&table](const Object& o) {
        for (Object& slot : table) {
            if (slot.kind == 0) {
                slot = o;
                return;
            }
        }
        table.append(o);
    };
    const auto setPainter = [&] {
        p.setPen(nullPen ? QPen(Qt::NoPen) : QPen(pen, 1));
        p.setBrush(nullBrush ? QBrush(Qt::NoBrush) : QBrush(brush));
    };
    for (const WmfRecord& r : file.records) {
        const QByteArray& b = r.params;
        switch (r.function) {
        case 0x02FA: put({1, colorRef(u32(b, 6)), u16(b, 0) == 5}); break;
        case 0x02FC: put({2, colorRef(u32(b, 2)), u16(b, 0) == 1}); break;
        // Fonts are not drawn with, but they must take their slot, or the indexes of later pens
        // and brushes would be off by one.
        case 0x02FB: put({3, QColor(), false}); break;
        case 0x012D: {
            const uint16_t index = u16(b, 0);
            if (index < table.size()) {
                const Object& o = table[index];
                if (o.kind == 1) {
                    pen = o.color;
                    nullPen = o.null;
                } else if (o.kind == 2) {
                    brush = o.color;
                    nullBrush = o.null;
                }
            }
            break;
        }
        case 0x01F0: {
            const uint16_t index = u16(b, 0);
            if (index < table.size()) {
                // Kind 0 marks the slot as free for the next put; the table is not shortened, so
                // the other indexes hold.
                table[index] = Object();
            }
            break;
        }
        // Parameters are stored last argument first, so y comes before x, and the rectangle below
        // reads bottom, right, top, left.
        case 0x0214: current = QPointF(i16(b, 2), i16(b, 0)); break;
        case 0x0213: {
            const QPointF to(i16(b, 2), i16(b, 0));
            setPainter();
            p.drawLine(current, to);
            current = to;
            break;
        }
        case 0x041B:
            setPainter();
            p.drawRect(QRectF(QPointF(i16(b, 6), i16(b, 4)), QPointF(i16(b, 2), i16(b, 0))));
            break;
        case 0x0324: {
            QPolygonF polygon;
            const int n = u16(b, 0);
            for (int i = 0; i < n; ++i) {
                // Points inside the array keep the usual order, x then y, four bytes each after
                // the count.
                polygon << QPointF(i16(b, 2 + 4 * i), i16(b, 4 + 4 * i));
            }
            setPainter();
            p.drawPolygon(polygon);
            break;
        }
        default: break;
        }
    }
    return image;
}

} // namespace metafiletest
