/*
 * Turns text into bytes, splits colours, compresses buffers and saves the result. The encoders
 * share one signature, so a caller can choose one through a function pointer. They build their
 * result in full before handing it over, and exceptions become false. Shift-JIS text passes
 * through ToCp932Twins first.
 */
#include "pdf/Pdfglue.h"

#include "pdf/Pdfbuffer.h"
#include "platform/Atomicwrite.h"
#include "platform/Codepage.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace quarn::pdf {

bool EncodeUtf8(QByteArray& out, const QString& text)
{
    try {
        out = text.toUtf8();
        return true;
    } catch (...) {
        return false;
    }
}

// Two bytes per code unit plus two for the mark, so "A" gives FE FF 00 41. A character outside the
// basic plane is two units and takes four bytes.
bool EncodeUtf16BE(QByteArray& out, const QString& text)
{
    try {
        QByteArray bytes;
        bytes.resize(2 * text.size() + 2);
        bytes[0] = char(0xFE);
        bytes[1] = char(0xFF);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = text.at(i).unicode();
            bytes[2 + 2 * i] = char(unit >> 8);
            bytes[3 + 2 * i] = char(unit & 0xFF);
        }
        out = bytes;
        return true;
    } catch (...) {
        return false;
    }
}

// Each replacement is one code unit for one, so the length and all positions in the text stay the
// same.
QString ToCp932Twins(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        switch (c.unicode()) {
        case 0x301C: // WAVE DASH
            c = QChar(0xFF5E);
            break;
        case 0x2212: // MINUS SIGN
            c = QChar(0xFF0D);
            break;
        case 0x2016: // DOUBLE VERTICAL LINE
            c = QChar(0x2225);
            break;
        case 0x00A2: // CENT SIGN
            c = QChar(0xFFE0);
            break;
        case 0x00A3: // POUND SIGN
            c = QChar(0xFFE1);
            break;
        case 0x00AC: // NOT SIGN
            c = QChar(0xFFE2);
            break;
        default:
            break;
        }
    }
    return result;
}

bool EncodeShiftJis(QByteArray& out, const QString& text)
{
    try {
        const QString twins = ToCp932Twins(text);
        bool ok = true;
        QByteArray bytes = platform::toCp932(twins, &ok);
        if (!ok) {
            // The converter's own substitute is two bytes (FC FC), which a
            // viewer shows as a stray kanji. Redo it character by character
            // so that every missing one becomes a single "?".
            bytes.clear();
            for (qsizetype i = 0; i < twins.size();) {
                // A complete surrogate pair is converted as one character, so a missing emoji
                // gives one "?" and not two. A lone surrogate advances by one, and the bounds test
                // keeps the look-ahead inside the text.
                const qsizetype n =
                    (twins.at(i).isHighSurrogate() && i + 1 < twins.size() && twins.at(i + 1).isLowSurrogate()) ? 2 : 1;
                bool one = true;
                const QByteArray piece = platform::toCp932(twins.mid(i, n), &one);
                if (one && !piece.isEmpty())
                    bytes.append(piece);
                else
                    bytes.append('?');
                i += n;
            }
        }
        out = bytes;
        return true;
    } catch (...) {
        return false;
    }
}

// Keeps a reference, not a copy, and fixes the length now. The text must outlive the helper and
// must not change meanwhile.
TStringHelper::TStringHelper(const QString& text) : TBasicStringHelper(int(text.size())), text_(text) {}

const char16_t* TStringHelper::Text() const
{
    static const char16_t empty[1] = {0};
    if (text_.isEmpty())
        return empty;
    return reinterpret_cast<const char16_t*>(text_.utf16());
}

std::unique_ptr<TBasicStringHelper> CreateStringHelper(const QString& text)
{
    return std::make_unique<TStringHelper>(text);
}

// Red is the lowest byte. For 0x0080FF, which is 33023, q1 is 0, q2 is 128 and r2 is 255, so red
// is 1, green about 0.502 and blue 0. Values must lie in 0 to 0xFFFFFF to give fractions in range.
void ColorToRgb(int color, double& red, double& green, double& blue)
{
    const int q1 = color / 65536;
    const int r1 = color % 65536;
    const int q2 = r1 / 256;
    const int r2 = r1 % 256;
    red = r2 / 255.0;
    green = q2 / 255.0;
    blue = q1 / 255.0;
}

bool CompressBuffer(TBuffer& buffer)
{
    try {
        z_stream stream{};
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        std::vector<unsigned char> out(deflateBound(&stream, buffer.Size()) + 64);
        stream.next_in = reinterpret_cast<Bytef*>(buffer.Data());
        stream.avail_in = buffer.Size();
        int rc = Z_OK;
        // With Z_FINISH, Z_OK means that the output space ran out before the end. The vector then
        // doubles, and next_out is computed anew because a resize may move the storage; total_out
        // remembers how far the output got.
        while (rc == Z_OK) {
            if (stream.total_out >= out.size())
                out.resize(out.size() * 2);
            stream.next_out = out.data() + stream.total_out;
            stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
            rc = deflate(&stream, Z_FINISH);
        }
        const uLong produced = stream.total_out;
        deflateEnd(&stream);
        if (rc != Z_STREAM_END || produced >= 0xFFFFFFFFu)
            return false;
        // The size is set before the copy because the result can be longer than the input: even an
        // empty buffer gets a zlib header and checksum.
        buffer.SetSize(static_cast<std::uint32_t>(produced));
        if (produced > 0)
            std::memcpy(buffer.Data(), out.data(), produced);
        return true;
    } catch (...) {
        return false;
    }
}

bool SaveBufferToFile(const QString& fileName, const TBuffer& buffer)
{
    try {
        if (fileName.isEmpty())
            return false;
        // Wraps the buffer's memory without copying it, so the buffer must stay unchanged until
        // the write returns.
        const QByteArray bytes = QByteArray::fromRawData(buffer.Data(), qsizetype(buffer.Size()));
        return platform::writeFileAtomically(fileName, bytes);
    } catch (...) {
        return false;
    }
}

} // namespace quarn::pdf
