/*
 * Turns numbers into the ASCII forms a PDF file needs. FormatNumber and FormatReal share one
 * fixed-point helper, which replaces whatever it cannot format by "0"; the integer forms go
 * through QByteArray::number.
 */
#include "pdf/Pdfnumber.h"

#include <charconv>
#include <cmath>

namespace quarn::pdf {

namespace {

QByteArray fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("0");
    // The largest double has 309 integer digits.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QByteArrayLiteral("0");
    return QByteArray(text, result.ptr - text);
}

} // namespace

QByteArray FormatNumber(double value)
{
    QByteArray text = fixed(value, 5);
    if (text.contains('.')) {
        // Zeros are cut only behind a point, so 10.0 goes from "10.00000" to "10." and then "10",
        // never to "1".
        while (text.size() > 1 && text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0")
        text = "0";
    return text;
}

QByteArray FormatReal(double value)
{
    return fixed(value, 6);
}

QByteArray FormatInt(std::int64_t value)
{
    return QByteArray::number(static_cast<qlonglong>(value));
}

QByteArray FormatUInt(std::uint32_t value)
{
    return QByteArray::number(static_cast<qulonglong>(value));
}

// Padding never cuts digits, and the largest 32-bit value, 4294967295, has exactly ten, so the
// width is always ten: 317 gives "0000000317".
QByteArray FormatOffset(std::uint32_t value)
{
    return QByteArray::number(static_cast<qulonglong>(value)).rightJustified(10, '0');
}

} // namespace quarn::pdf
