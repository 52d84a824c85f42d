/*
 * Converts text with a function picked once in the constructor and keeps the result in bytes_.
 * Encode fills that buffer for EncodedLength and Data, whereas EncodeHex overwrites it and leaves
 * it empty, so Data has to be read before EncodeHex is called.
 */
#include "pdf/Pdfstringencoder.h"

namespace quarn::pdf {

TStringEncoder::TStringEncoder(int encoding, int prefix)
{
    int defaultPrefix = 0;
    switch (encoding) {
    case 0:
        converter_ = &EncodeUtf8;
        break;
    case 2:
        converter_ = &EncodeUtf16BE;
        defaultPrefix = 2;
        break;
    case 5:
    case 6:
        converter_ = &EncodeShiftJis;
        break;
    default:
        converter_ = nullptr;
        break;
    }
    prefix_ = prefix < 0 ? defaultPrefix : prefix;
}

bool TStringEncoder::Encode(const QString& text)
{
    bytes_.clear();
    if (!converter_)
        return false;
    return converter_(bytes_, text);
}

int TStringEncoder::EncodedLength() const
{
    // Before the first Encode a UTF-16BE encoder computes 0 - 2 here; the result is held at 0
    // instead of going negative.
    const qsizetype n = bytes_.size() - prefix_;
    return n > 0 ? int(n) : 0;
}

QByteArray TStringEncoder::Data() const
{
    if (EncodedLength() == 0)
        return {};
    return bytes_;
}

QByteArray TStringEncoder::EncodeHex(const QString& text)
{
    // An exception from the converter or from an allocation ends as the same empty result as a
    // failed conversion.
    try {
        if (!Encode(text)) {
            bytes_.clear();
            return {};
        }
        static const char digits[] = "0123456789ABCDEF";
        const int n = EncodedLength();
        QByteArray result;
        result.reserve(2 * n + 2);
        result.append('<');
        // With UTF-16BE the letter A is held as FE FF 00 41; n is 2, so the loop starts at index 2
        // and the result is <0041>.
        for (qsizetype i = bytes_.size() - n; i < bytes_.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes_.at(i));
            result.append(digits[b >> 4]);
            result.append(digits[b & 0x0F]);
        }
        result.append('>');
        bytes_.clear();
        return result;
    } catch (...) {
        bytes_.clear();
        return {};
    }
}

std::shared_ptr<TStringEncoder> MakeStringEncoder(int encoding, int prefix)
{
    return std::make_shared<TStringEncoder>(encoding, prefix);
}

} // namespace quarn::pdf
