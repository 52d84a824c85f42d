#include "platform/Textutil.h"

#include <charconv>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits>
#include <string>
#include <string_view>

namespace quarn::platform {

namespace {

bool isControlOrBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Parses sign and digits into a 64-bit magnitude with overflow detection.
template <typename Int>
std::optional<Int> parseInteger(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i >= n)
        return std::nullopt;
    // Magnitude limit: |min| for negatives, max for positives.
    const unsigned long long limit = negative
        ? static_cast<unsigned long long>(std::numeric_limits<Int>::max()) + 1ULL
        : static_cast<unsigned long long>(std::numeric_limits<Int>::max());
    unsigned long long magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (!isDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<unsigned long long>(c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<Int>::min()
                                  : static_cast<Int>(-static_cast<long long>(magnitude));
    return static_cast<Int>(magnitude);
}

bool isNameBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x00A0 ||
           c == 0x3000;
}

}  // namespace

QString nameKey(const QString& text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isNameBlank(u))
            continue;
        // The full-width forms of the ASCII letters, digits and signs
        // ("Ｎｏ．１", "（二州地区）") are the half-width ones.
        key.append(u >= 0xFF01 && u <= 0xFF5E ? QChar(char16_t(u - 0xFF01 + 0x21)) : c);
    }
    return key;
}

QString trimControl(const QString& text)
{
    const QStringView trimmed = trimControlView(text);
    // Nothing trimmed: the text itself, shared rather than copied.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QStringView trimControlView(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
#ifdef __SSE2__
    // The parser trims every stretch between two tags, most of them a line
    // end and an indentation: eight units at a time up to the first one
    // above U+0020 (as signed 16-bit lanes: above 0x20, or negative).
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    while (b + 8 <= e) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + b));
        const int above = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x20)), _mm_cmplt_epi16(v, _mm_setzero_si128())));
        if (above != 0) {
            b += __builtin_ctz(static_cast<unsigned>(above)) / 2;
            break;
        }
        b += 8;
    }
#endif
    while (b < e && isControlOrBlank(text[b]))
        ++b;
    while (e > b && isControlOrBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

QString trimLeftControl(const QString& text)
{
    qsizetype b = 0;
    while (b < text.size() && isControlOrBlank(text[b]))
        ++b;
    return b == 0 ? text : text.mid(b);
}

QString trimRightControl(const QString& text)
{
    qsizetype e = text.size();
    while (e > 0 && isControlOrBlank(text[e - 1]))
        --e;
    return e == text.size() ? text : text.left(e);
}

std::optional<int32_t> toInt32(QStringView text)
{
    return parseInteger<int32_t>(text);
}

int32_t toInt32Def(const QString& text, int32_t defaultValue)
{
    return toInt32(text).value_or(defaultValue);
}

std::optional<int64_t> toInt64(QStringView text)
{
    return parseInteger<int64_t>(text);
}

std::optional<double> toDouble(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 4096)
        return std::nullopt;
    // The characters from_chars reads, at most one per character of text: on
    // the stack for any real number (take-ins read millions of them).
    char onStack[64];
    std::string onHeap;
    char* ascii = onStack;
    if (n > qsizetype(sizeof onStack)) {
        onHeap.resize(static_cast<size_t>(n));
        ascii = onHeap.data();
    }
    size_t length = 0;
    const char16_t* units = text.utf16();
    qsizetype i = 0;
    auto at = [&](qsizetype k) -> char16_t { return k < n ? units[k] : u'\0'; };
    // The digits also as one integer while it stays exact in a double, and
    // the power of ten it is to be scaled by.
    constexpr uint64_t kExact = uint64_t(1) << 53;
    uint64_t mantissa = 0;
    bool exact = true;
    int scale = 0;
    auto addDigit = [&](char16_t c) {
        ascii[length++] = static_cast<char>(c);
        if (exact) {
            mantissa = mantissa * 10 + (c - u'0');
            exact = mantissa <= kExact;
        }
    };
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
        // from_chars refuses a leading "+"; keep only the minus.
        if (at(i) == u'-') {
            ascii[length++] = '-';
            negative = true;
        }
        ++i;
    }
    int digits = 0;
    while (isDigit(at(i))) {
        addDigit(at(i));
        ++i;
        ++digits;
    }
    if (at(i) == u'.') {
        ascii[length++] = '.';
        ++i;
        while (isDigit(at(i))) {
            addDigit(at(i));
            --scale;
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (at(i) == u'e' || at(i) == u'E') {
        ascii[length++] = 'e';
        ++i;
        bool below = false;
        if (at(i) == u'+' || at(i) == u'-') {
            below = at(i) == u'-';
            ascii[length++] = static_cast<char>(at(i));
            ++i;
        }
        int expDigits = 0;
        int power = 0;
        while (isDigit(at(i))) {
            ascii[length++] = static_cast<char>(at(i));
            if (power < 10000)
                power = power * 10 + (at(i) - u'0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
        scale += below ? -power : power;
    }
    if (i != n)
        return std::nullopt;
    // An integer of at most 2^53 and a power of ten of at most 10^22 are both
    // exact doubles, and one product or quotient of two exact doubles is
    // rounded correctly, as from_chars rounds: the same value without it.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exact && scale >= -22 && scale <= 22) {
        const double whole = static_cast<double>(mantissa);
        const double value = scale < 0 ? whole / kPowers[-scale] : whole * kPowers[scale];
        return negative ? -value : value;
    }
    double value = 0.0;
    const std::string_view read(ascii, length);
    const char* last = ascii + length;
    const auto result = std::from_chars(ascii, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow is a value near zero; overflow is refused.
        const auto e = read.find('e');
        if (e != std::string_view::npos && read.find('-', e) != std::string_view::npos)
            return read[0] == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double toDoubleDef(QStringView text, double defaultValue)
{
    return toDouble(text).value_or(defaultValue);
}

QString intToText(int64_t value)
{
    return QString::number(value);
}

bool isAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isDigit(c.unicode()))
            return false;
    return true;
}

}  // namespace quarn::platform
