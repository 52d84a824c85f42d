#pragma once
// The platform services the PDF writer stands on: text to the byte forms PDF
// text needs, a read-only view of a text's UTF-16 code units, colour
// components, zlib compression of a stream and writing the finished file.
// Everything reports failure by false and shows nothing.

#include <QByteArray>
#include <QString>
#include <memory>

namespace quarn {
class TBuffer;
}

namespace quarn::pdf {

// The shape every converter shares: replaces out with the encoded text.
using TEncodeFunction = bool (*)(QByteArray& out, const QString& text);

// UTF-8 without a byte-order mark.
bool EncodeUtf8(QByteArray& out, const QString& text);
// FE FF, then every UTF-16 code unit high byte first.
bool EncodeUtf16BE(QByteArray& out, const QString& text);
// Code page 932. A character the code page lacks becomes one "?" (a
// surrogate pair counts as one character); that still counts as success.
bool EncodeShiftJis(QByteArray& out, const QString& text);

// Linux input gives the JIS forms of a few characters whose code page 932
// forms are other code points ("〜" U+301C for "～" U+FF5E, "−" U+2212 for
// "－" U+FF0D, ...). Both the Shift-JIS text and its measurement use the
// code page 932 twins.
QString ToCp932Twins(const QString& text);

// A view of a text's UTF-16 code units; the caller keeps the text alive.
class TBasicStringHelper {
public:
    explicit TBasicStringHelper(int length) : length_(length) {}
    virtual ~TBasicStringHelper() = default;
    virtual const char16_t* Text() const = 0;
    int Length() const { return length_; }

private:
    int length_;
};

class TStringHelper : public TBasicStringHelper {
public:
    explicit TStringHelper(const QString& text);
    const char16_t* Text() const override;

private:
    const QString& text_;
};

std::unique_ptr<TBasicStringHelper> CreateStringHelper(const QString& text);

// Colour values 0x00BBGGRR into fractions 0..1 (component / 255).
void ColorToRgb(int color, double& red, double& green, double& blue);

// Replaces the buffer's bytes (0 up to the size) with their zlib form
// (RFC 1950). False, and the buffer unchanged, on any error.
bool CompressBuffer(TBuffer& buffer);

// Writes the buffer's bytes (0 up to the size) as the file. The bytes go
// through a temporary file in the same folder, so a failure (no folder, no
// access, a full disk) returns false and leaves a previous file of that name
// as it was, with no temporary file left behind.
bool SaveBufferToFile(const QString& fileName, const TBuffer& buffer);

} // namespace quarn::pdf
