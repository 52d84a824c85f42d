#include "platform/Textutil.h"

#include <charconv>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits>
#include <string>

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

}  // namespace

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

std::optional<double> toDouble(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 4096)
        return std::nullopt;
    std::string ascii;
    ascii.reserve(static_cast<size_t>(n));
    qsizetype i = 0;
    auto at = [&](qsizetype k) -> char16_t { return k < n ? text[k].unicode() : u'\0'; };
    if (at(i) == u'+' || at(i) == u'-') {
        // from_chars refuses a leading "+"; keep only the minus.
        if (at(i) == u'-')
            ascii.push_back('-');
        ++i;
    }
    int digits = 0;
    while (isDigit(at(i))) {
        ascii.push_back(static_cast<char>(at(i)));
        ++i;
        ++digits;
    }
    if (at(i) == u'.') {
        ascii.push_back('.');
        ++i;
        while (isDigit(at(i))) {
            ascii.push_back(static_cast<char>(at(i)));
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (at(i) == u'e' || at(i) == u'E') {
        ascii.push_back('e');
        ++i;
        if (at(i) == u'+' || at(i) == u'-') {
            ascii.push_back(static_cast<char>(at(i)));
            ++i;
        }
        int expDigits = 0;
        while (isDigit(at(i))) {
            ascii.push_back(static_cast<char>(at(i)));
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double value = 0.0;
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow is a value near zero; overflow is refused.
        const auto e = ascii.find('e');
        if (e != std::string::npos && ascii.find('-', e) != std::string::npos)
            return ascii[0] == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double toDoubleDef(const QString& text, double defaultValue)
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
