/*
 * Builds BDF containers in memory for the reader's tests. A container is a 16-byte header with a
 * decimal number in UTF-16, an index of text lines, and the entries' data, each entry being a
 * short id field followed by a zlib stream. buildBdf works out consistent offsets and lengths but
 * lets single fields be overridden, while rawBdf joins header, index and data as given. The zlib
 * helpers supply the entry bodies, including very large ones made cheaply.
 */
#include "Bdftestutil.h"

#include <zlib.h>

namespace pelorum::test {

// Writes each UTF-16 unit low byte first, whatever the machine's byte order, and adds no byte
// order mark.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray zlibCompress(const QByteArray& bytes)
{
    // size goes in as the room available, the worst case for this input, and comes back from
    // compress2 as the bytes used. The resize then cuts off the unused rest.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
              static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray zlibZeros(qint64 size)
{
    // After a full flush the compressor starts afresh, so every further
    // megabyte of zeros compresses to the same bytes: compress one, repeat
    // it, and put the checksum of the whole content in the trailer.
    constexpr qint64 step = 1024 * 1024;
    const QByteArray zeros(step, '\0');
    // The zeroed structure matters: null allocator members make zlib use its own defaults.
    z_stream zs{};
    deflateInit(&zs, Z_BEST_COMPRESSION);
    // The extra 64 bytes leave room for the marker that a full flush adds to the output.
    QByteArray buffer(static_cast<qsizetype>(deflateBound(&zs, step)) + 64, '\0');
    // Each call starts again at the beginning of the zeros and of the buffer, so count must not
    // exceed step. The result is a copy, which the next call cannot overwrite.
    auto run = [&](qint64 count, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        zs.avail_in = static_cast<uInt>(count);
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = static_cast<uInt>(buffer.size());
        deflate(&zs, flush);
        return QByteArray(buffer.constData(), buffer.size() - static_cast<qsizetype>(zs.avail_out));
    };
    // The first piece also carries the zlib header, so it cannot serve as the block repeated
    // below.
    QByteArray out = run(std::min(size, step), Z_FULL_FLUSH);
    qint64 left = size - std::min(size, step);
    uLong adler = adler32(0L, Z_NULL, 0);
    adler = adler32_combine(adler,
                            adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(zeros.constData()),
                                    static_cast<uInt>(std::min(size, step))),
                            static_cast<z_off_t>(std::min(size, step)));
    // For 1 GiB there are 1024 steps: the first is done above, and this one block is compressed
    // once and appended 1023 times. The checksum is combined for each copy, because zlib's own
    // running checksum does not see the repeats.
    if (left >= step) {
        const QByteArray block = run(step, Z_FULL_FLUSH);
        const uLong blockAdler =
            adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(zeros.constData()), static_cast<uInt>(step));
        while (left >= step) {
            out.append(block);
            adler = adler32_combine(adler, blockAdler, static_cast<z_off_t>(step));
            left -= step;
        }
    }
    if (left > 0) {
        out.append(run(left, Z_FULL_FLUSH));
        adler = adler32_combine(
            adler,
            adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(zeros.constData()), static_cast<uInt>(left)),
            static_cast<z_off_t>(left));
    }
    out.append(run(0, Z_FINISH));
    deflateEnd(&zs);
    // Z_FINISH ended the stream with a checksum of just the bytes that passed through deflate.
    // These four bytes are replaced by the checksum of the full content, highest byte first as
    // zlib requires.
    for (int i = 0; i < 4; ++i)
        out[out.size() - 4 + i] = static_cast<char>((adler >> (24 - 8 * i)) & 0xFF);
    return out;
}

namespace {

// Gives exactly units * 2 bytes: longer text is cut and shorter text filled with zeros.
QByteArray paddedUnits(const QString& text, int units)
{
    QByteArray bytes = utf16le(text.left(units));
    bytes.append(QByteArray(units * 2 - bytes.size(), '\0'));
    return bytes;
}

} // namespace

QByteArray buildBdf(const std::vector<BdfEntryParts>& entries)
{
    // The index area has a fixed size so that offsets are known before the index text exists. Data
    // starts at 16 + 4096 = 4112, so the first entry's offset field reads 1010 in hexadecimal. The
    // whole index text has to fit in 2048 characters, or these offsets no longer hold.
    const qint64 indexArea = 4096;
    const qint64 dataStart = 16 + indexArea;
    QByteArray data;
    QStringList lines{QStringLiteral("100")};
    for (const BdfEntryParts& form : entries) {
        const QByteArray body = form.compressed.isEmpty() ? zlibCompress(form.content) : form.compressed;
        // The offset points at the stored id, which takes 8 bytes; the compressed body follows it.
        // The length field counts the body alone.
        const qint64 offset = dataStart + data.size();
        const QString idText = form.storedId.isNull() ? QString::number(form.id) : form.storedId;
        data.append(paddedUnits(idText, 4));
        data.append(body);
        // Null means calculated, while an empty but non-null string is written as it is.
        const QString offsetField = form.offsetField.isNull() ? QString::number(offset, 16) : form.offsetField;
        const QString lengthField = form.lengthField.isNull() ? QString::number(body.size(), 16) : form.lengthField;
        // The four texts are put in by a single arg call, so a percent sign in one of them is not
        // taken for a place marker.
        lines << QStringLiteral("%1,%2,%3,%4,1,2020/01/01,,,,%5")
                     .arg(form.id)
                     .arg(offsetField, lengthField, form.dateTime, form.name);
    }
    QByteArray index = utf16le(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    index.append(QByteArray(indexArea - index.size(), '\0'));
    return paddedUnits(QString::number(dataStart), 8) + index + data;
}

// Nothing is checked or padded after the header, so the header's number may disagree with the real
// size of the index.
QByteArray rawBdf(const QString& header, const QString& index, const QByteArray& data)
{
    return paddedUnits(header, 8) + utf16le(index) + data;
}

} // namespace pelorum::test
