#pragma once
// Turns a text into the bytes a PDF font or text string expects, chosen by an
// encoding number (0 UTF-8, 2 UTF-16BE with FE FF, 5 and 6 Shift-JIS; every
// other number has no converter and fails), and into the hexadecimal string
// operand of the text operators. The prefix is the number of leading bytes
// (the byte-order mark) that the hexadecimal form leaves out.

#include "pdf/Pdfglue.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace quarn::pdf {

class TStringEncoder {
public:
    // A negative prefix takes the encoding's default (2 for UTF-16BE, else 0).
    TStringEncoder(int encoding, int prefix);
    virtual ~TStringEncoder() = default;

    // Replaces the held bytes with the converted text; false without a
    // converter or when the conversion fails.
    bool Encode(const QString& text);
    // Bytes after the prefix.
    int EncodedLength() const;
    // All held bytes, prefix included; empty when nothing lies beyond the
    // prefix.
    QByteArray Data() const;
    // "<" hex digits of the bytes after the prefix ">", or the empty text
    // (not "<>") when the encoding fails. The held bytes are emptied.
    QByteArray EncodeHex(const QString& text);

private:
    QByteArray bytes_;
    int prefix_ = 0;
    TEncodeFunction converter_ = nullptr;
};

std::shared_ptr<TStringEncoder> MakeStringEncoder(int encoding, int prefix);

} // namespace quarn::pdf
