#include "dataio/Xmlfile.h"

#include "dataio/Errorlist.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlparser.h"
#include "platform/Atomicwrite.h"
#include "platform/Codepage.h"
#include "platform/Inputfile.h"
#include "platform/Inputlimits.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif
#include <new>
#include <utility>

namespace quarn {

namespace {

constexpr qsizetype WindowBytes = 256;
constexpr int PlainAscii = 8; // GuessXmlEncoding: no byte above 0x7F

unsigned char at(const QByteArray& bytes, qsizetype i)
{
    return i >= 0 && i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

bool startsWith(const QByteArray& bytes, const char* prefix)
{
    return bytes.startsWith(QByteArrayView(prefix));
}

// The UTF-8 byte-order mark: what a UTF-8 save begins with, and what a read
// of UTF-8 skips.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

QByteArray utf8Mark()
{
    return QByteArray::fromRawData(kUtf8Mark, sizeof kUtf8Mark - 1);
}

// The length of the mark bytes start with, or 0.
qsizetype utf8MarkLength(const QByteArray& bytes)
{
    return startsWith(bytes, kUtf8Mark) ? qsizetype(sizeof kUtf8Mark - 1) : 0;
}

// Writes "■" of Shift_JIS.
void appendBlackSquare(QByteArray& out)
{
    out.append(static_cast<char>(0x81));
    out.append(static_cast<char>(0xA1));
}

// CR LF, lone CR and lone LF all become CR LF; returns the bytes consumed.
qsizetype appendLineEnd(const QByteArray& in, qsizetype i, QByteArray& out)
{
    out.append("\r\n", 2);
    if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
        return 2;
    return 1;
}

int aliasCode(const QByteArray& value)
{
    const QByteArray name = value.toLower(); // ASCII letters only
    struct Alias {
        const char* name;
        int code;
    };
    static const Alias aliases[] = {
        {"shift_jis", XmlEncodingShiftJis},
        {"shift-jis", XmlEncodingShiftJis},
        {"sjis", XmlEncodingShiftJis},
        {"utf-8", XmlEncodingUtf8},
        {"utf8", XmlEncodingUtf8},
        {"utf_8", XmlEncodingUtf8},
        {"jis", XmlEncodingIso2022Jp},
        {"iso2022-jp", XmlEncodingIso2022Jp},
        {"iso-2022-jp", XmlEncodingIso2022Jp},
        {"euc", XmlEncodingEucJp},
        {"euc-jp", XmlEncodingEucJp},
        {"utf-16", XmlEncodingUtf16Le},
        {"utf16", XmlEncodingUtf16Le},
        {"utf_16", XmlEncodingUtf16Le},
        {"utf-16le", XmlEncodingUtf16Le},
        {"utf16le", XmlEncodingUtf16Le},
        {"utf_16le", XmlEncodingUtf16Le},
        {"utf-16be", XmlEncodingUtf16Be},
        {"utf16be", XmlEncodingUtf16Be},
        {"utf_16be", XmlEncodingUtf16Be},
    };
    for (const Alias& alias : aliases) {
        if (name == alias.name)
            return alias.code;
    }
    return XmlEncodingNone;
}

// UTF-7 as the delivered files' platform writes it: only the directly
// encoded set of RFC 2152 (letters, digits, '(),-./:? and the blanks and line
// ends) is written as it stands; everything else, "<" included, goes into
// base64 runs. The file therefore starts with "+ADw-", which is how reading
// recognises UTF-7. ICU would write "<" directly, and such a file would be
// taken for Shift_JIS when read back.
bool isUtf7Direct(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u'\'':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':':
    case u'?':
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
        return true;
    default:
        return false;
    }
}

QByteArray encodeUtf7(const QString& text)
{
    static const char base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c == u'+') {
            out.append("+-");
            ++i;
            continue;
        }
        if (isUtf7Direct(c)) {
            out.append(static_cast<char>(c));
            ++i;
            continue;
        }
        out.append('+');
        quint32 bits = 0;
        int count = 0;
        while (i < n && !isUtf7Direct(text[i].unicode())) {
            bits = (bits << 16) | text[i].unicode();
            count += 16;
            while (count >= 6) {
                count -= 6;
                out.append(base64[(bits >> count) & 0x3F]);
            }
            bits &= (1u << count) - 1;
            ++i;
        }
        if (count > 0)
            out.append(base64[(bits << (6 - count)) & 0x3F]);
        out.append('-');
    }
    return out;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // The caller has skipped the one mark it expects; a second mark is text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Code page 932 lacks some characters a document can hold (read from a UTF-8
// file or from character references). Written as references they survive a
// Shift_JIS save and read back as they were, where the encoder would put "?".
QByteArray encodeCp932WithReferences(const QString& text)
{
    bool whole = true;
    QByteArray bytes = platform::toCp932(text, &whole);
    if (whole)
        return bytes;
    QString kept;
    kept.reserve(text.size());
    QHash<char32_t, bool> encodable;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QString one = text.mid(i, width);
        const char32_t code = width == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        auto found = encodable.constFind(code);
        if (found == encodable.constEnd()) {
            bool ok = true;
            platform::toCp932(one, &ok);
            found = encodable.insert(code, ok);
        }
        if (*found)
            kept += one;
        else
            kept += QStringLiteral("&#x") + QString::number(static_cast<uint>(code), 16).toUpper() + u';';
        i += width;
    }
    return platform::toCp932(kept);
}

} // namespace

QString JoinLinesCrLf(const QString& text)
{
    const qsizetype n = text.size();
    QString out;
    out.reserve(n + n / 32 + 2);
    qsizetype runStart = 0; // start of the text since the last line end
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        out += QStringView(text).mid(runStart, i - runStart);
        out += u"\r\n";
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    if (runStart < n) {
        out += QStringView(text).mid(runStart);
        out += u"\r\n";
    }
    return out;
}

QString DecodeXmlBytes(const QByteArray& bytes, int encoding)
{
    QByteArrayView view(bytes);
    switch (encoding) {
    case XmlEncodingUtf16Le:
        if (startsWith(bytes, "\xFF\xFE"))
            view = view.sliced(2);
        return decodeWith(QStringConverter::Utf16LE, view);
    case XmlEncodingUtf16Be:
        if (startsWith(bytes, "\xFE\xFF"))
            view = view.sliced(2);
        return decodeWith(QStringConverter::Utf16BE, view);
    case XmlEncodingUtf8:
        return decodeWith(QStringConverter::Utf8, view.sliced(utf8MarkLength(bytes)));
    case XmlEncodingUtf7:
        return platform::decodeBytes(bytes, platform::Codepage::Utf7);
    case XmlEncodingShiftJis:
        return platform::fromCp932(bytes);
    default:
        return QString();
    }
}

bool IsMultiByteUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    bool multiByte = false;
    qsizetype i = 0;
    auto tail = [&](qsizetype k, unsigned char low, unsigned char high) {
        return k < n && p[k] >= low && p[k] <= high;
    };
    while (i < n) {
        // Most bytes of a delivered file are ASCII: eight at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0; // overlong
            else if (b == 0xED)
                high = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90; // overlong
            else if (b == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (!tail(i + 1, low, high))
            return false;
        for (int k = 2; k < length; ++k) {
            if (!tail(i + k, 0x80, 0xBF))
                return false;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

QByteArray MakeDetectionWindow(const QByteArray& content)
{
    QByteArray window(WindowBytes + 1, '\0');
    std::memcpy(window.data(), content.constData(), static_cast<size_t>(qMin(content.size(), WindowBytes)));
    return window;
}

int GetDeclaredXmlEncoding(const QByteArray& window)
{
    constexpr qsizetype last = WindowBytes - 2; // position 254: the scan's end
    qsizetype p = 0;
    while (p <= last && at(window, p) != '<')
        ++p;
    if (p > last || window.mid(p + 1, 5) != "?xml ")
        return XmlEncodingNone;
    p += 5; // the blank after "?xml"
    char quote = 0;
    bool found = false;
    for (; p <= last; ++p) {
        const char c = static_cast<char>(at(window, p));
        if (quote) {
            if (c == quote && at(window, p - 1) != '\\')
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '?' && at(window, p + 1) == '>') {
            return XmlEncodingNone;
        } else if (window.mid(p, 8) == "encoding") {
            found = true;
            break;
        }
    }
    if (!found)
        return XmlEncodingNone;
    p += 8;
    while (p <= last && at(window, p) == ' ')
        ++p;
    if (p > last || at(window, p) != '=')
        return XmlEncodingNone;
    ++p;
    while (p <= last && at(window, p) == ' ')
        ++p;
    if (p > last || (at(window, p) != '"' && at(window, p) != '\''))
        return XmlEncodingNone;
    const char open = static_cast<char>(at(window, p));
    const qsizetype begin = p + 1;
    qsizetype close = begin;
    while (close <= last + 1 && at(window, close) != open)
        ++close;
    if (close > last + 1)
        return XmlEncodingNone;
    return aliasCode(window.mid(begin, close - begin));
}

bool IsUtf8Tail(const QByteArray& window, qsizetype lead, int n)
{
    for (int k = 1; k <= n; ++k) {
        if (lead + k >= window.size())
            return false;
        const unsigned char b = at(window, lead + k);
        if (b < 0x80 || b > 0xBF)
            return false;
    }
    return true;
}

int GuessXmlEncoding(const QByteArray& window)
{
    constexpr qsizetype last = WindowBytes - 2; // lead bytes come from positions 0 to 254

    // Shift_JIS pass (an ISO-2022-JP shift sequence wins at once).
    bool afterLead = false;
    bool invalid = false;
    bool ascii = true;
    for (qsizetype i = 0; i <= last; ++i) {
        const unsigned char b = at(window, i);
        if (b == 0x1B && at(window, i + 1) == 0x24 && at(window, i + 2) == 0x42)
            return XmlEncodingIso2022Jp;
        if (afterLead) {
            if ((b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE))
                afterLead = false;
            else
                invalid = true;
            continue;
        }
        if (b >= 0x80)
            ascii = false;
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF))
            afterLead = true;
        else if (b == 0x80 || b == 0xA0 || b >= 0xF0)
            invalid = true;
    }
    if (ascii)
        return PlainAscii;
    if (!invalid)
        return XmlEncodingShiftJis;

    // UTF-8 pass, with the long lead bytes of the original UTF-8 definition.
    bool utf8 = true;
    for (qsizetype i = 0; i <= last;) {
        const unsigned char b = at(window, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            n = 2;
        else if (b >= 0xF0 && b <= 0xF7)
            n = 3;
        else if (b >= 0xF8 && b <= 0xFB)
            n = 4;
        else if (b >= 0xFC && b <= 0xFD)
            n = 5;
        if (n == 0 || !IsUtf8Tail(window, i, n)) {
            utf8 = false;
            break;
        }
        i += n + 1;
    }
    if (utf8)
        return XmlEncodingUtf8;

    // EUC-JP pass.
    afterLead = false;
    invalid = false;
    for (qsizetype i = 0; i <= last; ++i) {
        const unsigned char b = at(window, i);
        if (b < 0x80)
            continue;
        if (afterLead) {
            if (b >= 0xA1 && b <= 0xFE)
                afterLead = false;
            else
                invalid = true;
        } else if (b >= 0xA1 && b <= 0xFE) {
            afterLead = true;
        } else if (b == 0x8E && at(window, i + 1) >= 0xA0) {
            ++i;
        } else {
            invalid = true;
        }
    }
    return invalid ? XmlEncodingNone : XmlEncodingEucJp;
}

namespace {

// What the first bytes decide on their own, or XmlEncodingNone for "ask
// the content" (detectFromContent); *decided tells the two apart.
int detectFromStart(const QByteArray& window, bool* decided)
{
    *decided = true;
    const unsigned char b0 = at(window, 0);
    const unsigned char b1 = at(window, 1);
    const unsigned char b2 = at(window, 2);
    switch (b0) {
    case 0x00:
        return b1 == '<' || b1 == ' ' ? XmlEncodingUtf16Be : XmlEncodingNone;
    case ' ': {
        if (b1 == 0x00)
            return XmlEncodingUtf16Le;
        qsizetype i = 1;
        while (i < 128 && at(window, i) == ' ')
            ++i;
        if (i == 128)
            return XmlEncodingNone;
        if (at(window, i) == '+')
            return XmlEncodingUtf7;
        break;
    }
    case '+':
        return b1 == 'A' ? XmlEncodingUtf7 : XmlEncodingNone;
    case '<':
        if (b1 == 0x00)
            return XmlEncodingUtf16Le;
        break;
    case 0xEF:
        return b1 == 0xBB && b2 == 0xBF ? XmlEncodingUtf8 : XmlEncodingNone;
    case 0xFE:
        return b1 == 0xFF ? XmlEncodingUtf16Be : XmlEncodingNone;
    case 0xFF:
        return b1 == 0xFE ? XmlEncodingUtf16Le : XmlEncodingNone;
    default:
        return XmlEncodingNone;
    }
    *decided = false;
    return XmlEncodingNone;
}

// The rest of the detection, once the content is known not to be UTF-8 with
// multi-byte characters.
int detectFromWindow(const QByteArray& window)
{
    const int declared = GetDeclaredXmlEncoding(window);
    const int guessed = GuessXmlEncoding(window);
    if (guessed == XmlEncodingNone)
        return declared;
    if (guessed == PlainAscii)
        return declared != XmlEncodingNone ? declared : XmlEncodingShiftJis;
    return guessed;
}

} // namespace

int DetectXmlEncoding(const QByteArray& content)
{
    const QByteArray window = MakeDetectionWindow(content);
    bool decided = false;
    const int code = detectFromStart(window, &decided);
    if (decided)
        return code;
    // Re-encoded deliveries keep a shift_jis declaration over UTF-8 bytes, and
    // a UTF-8 character cut by the end of the window fails the window's UTF-8
    // pass; content that is valid UTF-8 throughout and not plain ASCII is
    // UTF-8, whatever the window would say.
    if (IsMultiByteUtf8(content))
        return XmlEncodingUtf8;
    return detectFromWindow(window);
}

int DetectXmlEncoding(QIODevice& stream)
{
    if (!stream.isOpen() || !stream.isReadable())
        return XmlEncodingNone;
    if (!stream.isSequential())
        stream.seek(0);
    return DetectXmlEncoding(stream.readAll());
}

bool JisPairToShiftJis(unsigned char first, unsigned char second, unsigned char out[2])
{
    if (first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E)
        return false;
    out[0] = static_cast<unsigned char>(((first - 0x21) >> 1) + (first <= 0x5E ? 0x81 : 0xC1));
    if (first % 2 == 0)
        out[1] = static_cast<unsigned char>(second + 0x7E);
    else
        out[1] = static_cast<unsigned char>(second + 0x1F + (second >= 0x60 ? 1 : 0));
    return true;
}

QByteArray Iso2022JpToShiftJis(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    bool twoByte = false;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = at(in, i);
        if (b == '\r' || b == '\n') {
            i += appendLineEnd(in, i, out);
        } else if (b == 0x1B && i + 2 < n && at(in, i + 1) == '$' && at(in, i + 2) == 'B') {
            twoByte = true;
            i += 3;
        } else if (b == 0x1B && i + 2 < n && at(in, i + 1) == '(' && at(in, i + 2) == 'B') {
            twoByte = false;
            i += 3;
        } else if (b == 0x1B) {
            out.append(static_cast<char>(b));
            ++i;
        } else if (twoByte) {
            unsigned char pair[2];
            if (i + 1 < n && JisPairToShiftJis(b, at(in, i + 1), pair))
                out.append(reinterpret_cast<const char*>(pair), 2);
            else
                appendBlackSquare(out);
            i += 2;
        } else {
            out.append(static_cast<char>(b));
            ++i;
        }
    }
    return out;
}

QByteArray EucJpToShiftJis(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = at(in, i);
        if (b == 0x8E) {
            const unsigned char next = at(in, i + 1);
            if (i + 1 < n && next >= 0xA0 && next <= 0xDF) {
                out.append(static_cast<char>(next)); // half-width katakana
                i += 2;
            } else {
                ++i; // dropped; the next byte is read on its own
            }
        } else if (b < 0xA1 || b == 0xFF) {
            if (b == '\r' || b == '\n') {
                i += appendLineEnd(in, i, out);
            } else {
                out.append(static_cast<char>(b));
                ++i;
            }
        } else {
            unsigned char pair[2];
            const int second = i + 1 < n ? at(in, i + 1) : 0;
            if (second >= 0x80 && JisPairToShiftJis(static_cast<unsigned char>(b - 0x80),
                                                    static_cast<unsigned char>(second - 0x80), pair))
                out.append(reinterpret_cast<const char*>(pair), 2);
            else
                appendBlackSquare(out);
            i += 2;
        }
    }
    return out;
}

namespace {

// The core of decodeUtf8JoiningLines: the n bytes at p into d, which has
// room for 2 * n units (a line end may double, a 4-byte sequence gives two
// units), without the final line end. The end of what was written, or null
// at the first sequence that is not well-formed or not whole.
char16_t* decodeUtf8Run(const unsigned char* p, qsizetype n, char16_t* d, bool& multiByte)
{
    bool multi = false; // a local, which the loop keeps in a register
    // b in [low, high] in one comparison.
    auto within = [](unsigned char b, unsigned char low, unsigned char high) {
        return static_cast<unsigned char>(b - low) <= static_cast<unsigned char>(high - low);
    };
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '\r' || b == '\n') {
                *d++ = u'\r';
                *d++ = u'\n';
                i += (b == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
                continue;
            }
#ifdef __SSE2__
            // Runs of ASCII (indentation, tags, numbers) sixteen bytes at a
            // time: all sixteen are widened, as many as are plain ASCII
            // without a line end are kept. The text has room for them: at
            // least twice the bytes left.
            // The byte that stops a block (or the last few bytes) is taken
            // up again from the top: this one is plain, so a block keeps at
            // least one.
            if (i + 16 <= n) {
                do {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                    const int stop = _mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))) |
                                     _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
                    const int kept = stop ? __builtin_ctz(static_cast<unsigned>(stop)) : 16;
                    d += kept;
                    i += kept;
                    if (stop) {
                        // A line end is taken here, so that the next line's
                        // indentation stays in this loop.
                        const unsigned char s = p[i];
                        if (s >= 0x80)
                            break;
                        *d++ = u'\r';
                        *d++ = u'\n';
                        i += (s == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
                    }
                } while (i + 16 <= n);
                continue;
            }
#endif
            *d++ = p[i];
            ++i;
            continue;
        }
        multi = true;
        if (b >= 0xE0 && b <= 0xEF) { // the Japanese characters
            // Runs of them (names, most texts) in a loop of their own: a lead
            // other than E0 and ED takes any two continuation bytes.
            // The three bytes are read as one word (with the byte after
            // them, which must exist): one mask tests the lead's high half
            // and both continuation bytes, a bit table the lead's low half
            // (0 and D are left to the full check below).
            const qsizetype runStart = i;
            while (i + 3 < n) {
                uint32_t word;
                std::memcpy(&word, p + i, sizeof word);
                word = qFromLittleEndian(word);
                const uint32_t low = word & 0x0F;
                if ((word & 0xC0C0F0u) != 0x8080E0u || ((0xDFFEu >> low) & 1) == 0)
                    break;
                *d++ = static_cast<char16_t>(low << 12 | (word >> 2 & 0x0FC0) | (word >> 16 & 0x3F));
                i += 3;
            }
            if (i != runStart)
                continue;
            if (i + 2 >= n)
                return nullptr;
            const unsigned char b1 = p[i + 1];
            const unsigned char b2 = p[i + 2];
            const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;  // overlong
            const unsigned char high = b == 0xED ? 0x9F : 0xBF; // surrogates
            if (!within(b1, low, high) || !within(b2, 0x80, 0xBF))
                return nullptr;
            *d++ = static_cast<char16_t>(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
            i += 3;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= n || !within(p[i + 1], 0x80, 0xBF))
                return nullptr;
            *d++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (i + 3 >= n)
                return nullptr;
            const unsigned char low = b == 0xF0 ? 0x90 : 0x80;  // overlong
            const unsigned char high = b == 0xF4 ? 0x8F : 0xBF; // above U+10FFFF
            if (!within(p[i + 1], low, high) || !within(p[i + 2], 0x80, 0xBF) || !within(p[i + 3], 0x80, 0xBF))
                return nullptr;
            const char32_t code = (char32_t(b & 0x07) << 18) | (char32_t(p[i + 1] & 0x3F) << 12) |
                                  (char32_t(p[i + 2] & 0x3F) << 6) | char32_t(p[i + 3] & 0x3F);
            *d++ = QChar::highSurrogate(code);
            *d++ = QChar::lowSurrogate(code);
            i += 4;
        } else {
            return nullptr;
        }
    }
    multiByte = multi;
    return d;
}

// DecodeXmlBytes(bytes, XmlEncodingUtf8) and JoinLinesCrLf in one pass, for
// the common case of well-formed UTF-8 (the strict form IsMultiByteUtf8
// accepts): false, with text unspecified, at the first other sequence, where
// the decoder's own replacement rules must apply. multiByte tells whether a
// character of more than one byte was met, which is IsMultiByteUtf8's
// answer for the same bytes when the result is true. Real files are tens of
// megabytes in a take-in; the check, the decoding and the line ends in
// separate passes cost more than the parse.
bool decodeUtf8JoiningLines(const QByteArray& bytes, QString& text, bool& multiByte)
{
    const qsizetype mark = utf8MarkLength(bytes);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + mark;
    const qsizetype n = bytes.size() - mark;
    multiByte = false;
    text.resize(2 * n + 2);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* d = decodeUtf8Run(p, n, begin, multiByte);
    if (!d)
        return false;
    if (d != begin && d[-1] != u'\n') {
        *d++ = u'\r';
        *d++ = u'\n';
    }
    text.resize(d - begin);
    return true;
}

// JoinLinesCrLf for a text that is not used again: a text whose line ends
// are all CR LF already (what Windows writes) only gains a final one, without
// a second copy of the whole.
QString joinLinesCrLf(QString&& text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Four characters at a time while none is below U+000E (a saved
        // project is tens of megabytes of text, checked here once more): the
        // test may also stop on a larger character after a small one, which
        // the plain check below then passes.
        while (i + 4 <= n) {
            constexpr uint64_t lanes = 0x0001000100010001ULL;
            uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            if (((word - lanes * 0x0E) & ~word & (lanes * 0x8000)) != 0)
                break;
            i += 4;
        }
        if (i >= n)
            break;
        if (p[i] == u'\r') {
            if (i + 1 >= n || p[i + 1] != u'\n')
                return JoinLinesCrLf(text);
            ++i;
        } else if (p[i] == u'\n') {
            return JoinLinesCrLf(text);
        }
    }
    if (n > 0 && p[n - 1] != u'\n')
        text += u"\r\n";
    return std::move(text);
}

bool replaceBufferContent(QBuffer& stream, QByteArray (*convert)(const QByteArray&))
{
    QByteArray converted = convert(stream.data());
    stream.buffer() = std::move(converted);
    stream.seek(0);
    return true;
}

} // namespace

bool ConvertIso2022JpToShiftJis(QBuffer& stream)
{
    return replaceBufferContent(stream, Iso2022JpToShiftJis);
}

bool ConvertEucJpToShiftJis(QBuffer& stream)
{
    return replaceBufferContent(stream, EucJpToShiftJis);
}

namespace {

// The whole content of stream from its start. The position ends where
// reading it all would leave it.
bool readStreamBytes(QIODevice& stream, QByteArray& bytes)
{
    if (!stream.isOpen() || !stream.isReadable())
        return false;
    if (!stream.isSequential())
        stream.seek(0);
    if (auto* held = qobject_cast<QBuffer*>(&stream)) {
        // The buffer's bytes are shared rather than copied.
        bytes = held->data();
        held->seek(held->size());
    } else {
        bytes = stream.readAll();
    }
    return true;
}

// The text of content known to be UTF-8, with every line end as CR LF.
void decodeUtf8Whole(const QByteArray& bytes, QString& text)
{
    bool multiByte = false;
    if (!decodeUtf8JoiningLines(bytes, text, multiByte))
        text = joinLinesCrLf(DecodeXmlBytes(bytes, XmlEncodingUtf8));
}

// ReadTextWithEncoding once the bytes are read from stream.
bool decodeStreamBytes(QIODevice& stream, QByteArray bytes, QString& text, int& encoding)
{
    bool decoded = false; // text already holds the UTF-8 reading of bytes
    if (encoding == XmlEncodingNone) {
        // DetectXmlEncoding, with its whole-content UTF-8 check done by the
        // decoding itself.
        const QByteArray window = MakeDetectionWindow(bytes);
        bool decided = false;
        encoding = detectFromStart(window, &decided);
        if (!decided) {
            bool multiByte = false;
            decoded = decodeUtf8JoiningLines(bytes, text, multiByte);
            if (decoded && multiByte) {
                encoding = XmlEncodingUtf8;
                return true;
            }
            encoding = detectFromWindow(window);
        }
    }
    if (encoding < XmlEncodingUtf16Le || encoding > XmlEncodingEucJp) {
        text.clear();
        return false;
    }
    if (encoding == XmlEncodingIso2022Jp || encoding == XmlEncodingEucJp) {
        auto* buffer = qobject_cast<QBuffer*>(&stream);
        if (encoding == XmlEncodingIso2022Jp)
            bytes = Iso2022JpToShiftJis(bytes);
        else
            bytes = EucJpToShiftJis(bytes);
        if (buffer) {
            buffer->buffer() = bytes;
            buffer->seek(0);
        }
        text = joinLinesCrLf(DecodeXmlBytes(bytes, XmlEncodingShiftJis));
        return true;
    }
    if (encoding == XmlEncodingUtf8) {
        if (!decoded)
            decodeUtf8Whole(bytes, text);
        return true;
    }
    text = joinLinesCrLf(DecodeXmlBytes(bytes, encoding));
    return true;
}

// UTF-8 content handed to the parser a part at a time, each part decoded as
// decodeUtf8JoiningLines decodes the whole. A part ends after a line feed,
// which is never inside a multi-byte sequence nor the first half of a CR LF.
class TUtf8Pieces : public TXmlTextPieces {
public:
    TUtf8Pieces(const QByteArray& bytes, qsizetype pieceBytes)
        : p_(reinterpret_cast<const unsigned char*>(bytes.constData())), n_(bytes.size()),
          pieceBytes_(std::max<qsizetype>(pieceBytes, 1)), pos_(utf8MarkLength(bytes))
    {
    }

    bool AppendNext(QString& text, bool& last) override
    {
        qsizetype end = n_;
        if (n_ - pos_ > pieceBytes_) {
            const qsizetype from = pos_ + pieceBytes_ - 1;
            if (const void* lineFeed = std::memchr(p_ + from, '\n', size_t(n_ - from)))
                end = static_cast<const unsigned char*>(lineFeed) - p_ + 1;
        }
        last = end == n_;
        const qsizetype held = text.size();
        text.resize(held + 2 * (end - pos_) + 2);
        char16_t* const begin = reinterpret_cast<char16_t*>(text.data()) + held;
        bool multiByte = false;
        char16_t* d = decodeUtf8Run(p_ + pos_, end - pos_, begin, multiByte);
        if (!d)
            return false;
        if (d != begin) {
            anyUnit_ = true;
            lastUnit_ = d[-1];
        }
        // The line end the whole text gains when it ends without one.
        if (last && anyUnit_ && lastUnit_ != u'\n') {
            *d++ = u'\r';
            *d++ = u'\n';
        }
        text.resize(held + (d - begin));
        pos_ = end;
        return true;
    }

    // Three bytes give at least one unit.
    qsizetype LeastLength() const override { return (n_ - pos_) / 3; }

private:
    const unsigned char* const p_;
    const qsizetype n_;
    const qsizetype pieceBytes_;
    qsizetype pos_;
    bool anyUnit_ = false;
    char16_t lastUnit_ = 0;
};

bool parseFailed()
{
    return ShowErrorMessage(QStringLiteral("XMLファイルの解析に失敗しました"));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PELORUM_WIDE_SURVEY 1

// What the survey of whole blocks counts; the rest follows from it.
struct TBlockCounts {
    qsizetype continuations = 0; // bytes 0x80..0xBF
    qsizetype fourByteLeads = 0; // bytes 0xF0 and above: two units each
    qsizetype lineEnds = 0;      // CR and LF bytes
    qsizetype pairs = 0;         // LF bytes after a CR
    bool multiByte = false;
};

// The well-formedness of 32 bytes at a time, each byte judged with the three
// before it by three table lookups (the high and low half of the byte
// before, the high half of the byte itself), as in Keiser and Lemire's
// validation: three quarters of a delivered file's bytes are Japanese, and
// judged one character at a time they cost more than the parse.
//
// The bits of the tables: each one an ill-formed pair of bytes; a pair is
// ill-formed when the three lookups share a bit.
constexpr int8_t kTooShort = 1 << 0;   // a lead followed by a lead or ASCII
constexpr int8_t kTooLong = 1 << 1;    // ASCII followed by a continuation
constexpr int8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr int8_t kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr int8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr int8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr int8_t kTooLarge1000 = 1 << 6; // F5..FF 80..8F
constexpr int8_t kOverlong4 = 1 << 6;    // F0 80..8F
constexpr int8_t kTwoConts = int8_t(1 << 7); // a continuation after a continuation
constexpr int8_t kCarry = kTooShort | kTooLong | kTwoConts;

// Counts and checks whole blocks of 32 bytes from the start: the bytes
// judged (a multiple of 32), or -1 when a pair among them is ill-formed. A
// character cut by the end of the last block is judged only so far.
template <bool Count>
__attribute__((target("avx2,popcnt"))) qsizetype surveyBlocks(const unsigned char* p, qsizetype n,
                                                               TBlockCounts& counts)
{
    constexpr int8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    constexpr int8_t kCont80 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4;
    constexpr int8_t kCont90 = kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge;
    constexpr int8_t kContA0 = kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge;
    // By the high half of the byte before.
    alignas(16) static constexpr int8_t kByte1High[16] = {
        kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, // ASCII
        kTwoConts, kTwoConts, kTwoConts, kTwoConts,                                     // continuation
        kTooShort | kOverlong2,                                                         // C0..CF
        kTooShort,                                                                      // D0..DF
        kTooShort | kOverlong3 | kSurrogate,                                            // E0..EF
        kTooShort | kTooLarge | kTooLarge1000 | kOverlong4,                             // F0..FF
    };
    // By the low half of the byte before.
    alignas(16) static constexpr int8_t kByte1Low[16] = {
        kCarry | kOverlong3 | kOverlong2 | kOverlong4, // _0
        kCarry | kOverlong2,                           // _1
        kCarry, kCarry,                                // _2, _3
        kCarry | kTooLarge,                            // _4
        kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, // _5.._C
        kLarge | kSurrogate,                           // _D
        kLarge, kLarge,                                // _E, _F
    };
    // By the high half of the byte itself.
    alignas(16) static constexpr int8_t kByte2High[16] = {
        kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, // ASCII
        kCont80, kCont90, kContA0, kContA0,                                                     // continuation
        kTooShort, kTooShort, kTooShort, kTooShort,                                             // lead
    };
    const __m256i byte1High = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kByte1High)));
    const __m256i byte1Low = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kByte1Low)));
    const __m256i byte2High = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kByte2High)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    __m256i previous = zero;
    __m256i highBits = zero;
    qsizetype i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        // The 32 bytes one, two and three places earlier.
        const __m256i across = _mm256_permute2x128_si256(previous, input, 0x21);
        const __m256i prev1 = _mm256_alignr_epi8(input, across, 15);
        const __m256i prev2 = _mm256_alignr_epi8(input, across, 14);
        const __m256i prev3 = _mm256_alignr_epi8(input, across, 13);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(
                _mm256_shuffle_epi8(byte1High, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, nibble))),
            _mm256_shuffle_epi8(byte2High, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
        // The third and fourth bytes of a character must be continuations,
        // which is the one bit the pair tables leave to this.
        const __m256i laterByte = _mm256_or_si256(_mm256_subs_epu8(prev2, _mm256_set1_epi8(char(0xDF))),
                                                  _mm256_subs_epu8(prev3, _mm256_set1_epi8(char(0xEF))));
        const __m256i mustContinue =
            _mm256_and_si256(_mm256_cmpgt_epi8(laterByte, zero), _mm256_set1_epi8(char(0x80)));
        const __m256i error = _mm256_xor_si256(mustContinue, special);
        if (!_mm256_testz_si256(error, error))
            return -1;
        highBits = _mm256_or_si256(highBits, input);
        if constexpr (!Count) {
            previous = input;
            continue;
        }
#define PELORUM_COUNT(mask) qsizetype(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(mask))))
        // Signed, the continuations are the bytes below 0xC0 (-64).
        counts.continuations += PELORUM_COUNT(_mm256_cmpgt_epi8(_mm256_set1_epi8(char(0xC0)), input));
        const __m256i f0 = _mm256_set1_epi8(char(0xF0));
        counts.fourByteLeads += PELORUM_COUNT(_mm256_cmpeq_epi8(_mm256_max_epu8(input, f0), input));
        const __m256i lf = _mm256_cmpeq_epi8(input, _mm256_set1_epi8('\n'));
        counts.lineEnds += PELORUM_COUNT(_mm256_or_si256(lf, _mm256_cmpeq_epi8(input, _mm256_set1_epi8('\r'))));
        counts.pairs += PELORUM_COUNT(_mm256_and_si256(lf, _mm256_cmpeq_epi8(prev1, _mm256_set1_epi8('\r'))));
#undef PELORUM_COUNT
        previous = input;
    }
    counts.multiByte = _mm256_movemask_epi8(highBits) != 0;
    return i;
}

bool hasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return wide;
}
#endif

} // namespace

TUtf8Survey SurveyUtf8(QByteArrayView bytes, bool wideBlocks, bool counted)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    TUtf8Survey survey;
    auto within = [](unsigned char b, unsigned char low, unsigned char high) {
        return static_cast<unsigned char>(b - low) <= static_cast<unsigned char>(high - low);
    };
    auto ill = [&survey] {
        survey.wellFormed = false;
        return survey;
    };
    qsizetype unitsFewer = 0; // bytes of a character beyond its units
    qsizetype lineEnds = 0;   // CR and LF bytes
    qsizetype pairs = 0;      // LF bytes after a CR
    qsizetype i = 0;
#ifdef PELORUM_WIDE_SURVEY
    if (wideBlocks && n >= 32 && hasWideVectors()) {
        TBlockCounts counts;
        const qsizetype judged = counted ? surveyBlocks<true>(p, n, counts) : surveyBlocks<false>(p, n, counts);
        if (judged < 0)
            return ill();
        // A character cut by the last block is judged again whole below,
        // from its lead, and counted there instead.
        i = judged;
        for (qsizetype back = 1; back <= 3; ++back) {
            const unsigned char b = p[judged - back];
            if ((b & 0xC0) == 0x80)
                continue;
            if (b >= 0xC0) {
                i = judged - back;
                counts.continuations -= back - 1;
                if (b >= 0xF0)
                    --counts.fourByteLeads;
            }
            break;
        }
        unitsFewer = counts.continuations - counts.fourByteLeads;
        lineEnds = counts.lineEnds;
        pairs = counts.pairs;
        survey.multiByte = counts.multiByte;
    }
#else
    Q_UNUSED(wideBlocks);
#endif
    while (i < n) {
#ifdef __SSE2__
        // ASCII sixteen bytes at a time, its line ends counted by masks.
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
            const int kept = high ? __builtin_ctz(high) : 16;
            const unsigned keep = (1u << kept) - 1;
            const unsigned cr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))) & keep;
            const unsigned lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))) & keep;
            const unsigned crBefore = (cr << 1) | (i > 0 && p[i - 1] == '\r' ? 1u : 0u);
            // A block holds a line end or none: bits counted one by one.
            for (unsigned m = cr | lf; m != 0; m &= m - 1)
                ++lineEnds;
            for (unsigned m = lf & crBefore; m != 0; m &= m - 1)
                ++pairs;
            i += kept;
            if (high)
                break;
        }
        if (i >= n)
            break;
#endif
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '\r') {
                ++lineEnds;
            } else if (b == '\n') {
                ++lineEnds;
                if (i > 0 && p[i - 1] == '\r')
                    ++pairs;
            }
            ++i;
            continue;
        }
        survey.multiByte = true;
        if (b >= 0xE0 && b <= 0xEF) {
            // Runs of the Japanese characters, a word at a time, as
            // decodeUtf8Run reads them (E0 and ED are left to the full check).
            // Two characters a step while they last.
            const qsizetype runStart = i;
            while (i + 8 <= n) {
                uint64_t pair;
                std::memcpy(&pair, p + i, sizeof pair);
                pair = qFromLittleEndian(pair);
                if ((pair & 0xC0C0F0C0C0F0ull) != 0x8080E08080E0ull || ((0xDFFEu >> (pair & 0x0F)) & 1) == 0 ||
                    ((0xDFFEu >> ((pair >> 24) & 0x0F)) & 1) == 0)
                    break;
                unitsFewer += 4;
                i += 6;
            }
            while (i + 3 < n) {
                uint32_t word;
                std::memcpy(&word, p + i, sizeof word);
                word = qFromLittleEndian(word);
                if ((word & 0xC0C0F0u) != 0x8080E0u || ((0xDFFEu >> (word & 0x0F)) & 1) == 0)
                    break;
                unitsFewer += 2;
                i += 3;
            }
            if (i != runStart)
                continue;
            const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;  // overlong
            const unsigned char high = b == 0xED ? 0x9F : 0xBF; // surrogates
            if (i + 2 >= n || !within(p[i + 1], low, high) || !within(p[i + 2], 0x80, 0xBF))
                return ill();
            unitsFewer += 2;
            i += 3;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= n || !within(p[i + 1], 0x80, 0xBF))
                return ill();
            unitsFewer += 1;
            i += 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            const unsigned char low = b == 0xF0 ? 0x90 : 0x80;  // overlong
            const unsigned char high = b == 0xF4 ? 0x8F : 0xBF; // above U+10FFFF
            if (i + 3 >= n || !within(p[i + 1], low, high) || !within(p[i + 2], 0x80, 0xBF) ||
                !within(p[i + 3], 0x80, 0xBF))
                return ill();
            unitsFewer += 2; // four bytes, two units
            i += 4;
        } else {
            return ill();
        }
    }
    if (!counted) {
        survey.units = -1;
        return survey;
    }
    // Every lone CR or LF becomes CR LF, and the text gains a final one.
    survey.units = n - unitsFewer + (lineEnds - 2 * pairs);
    if (n > 0 && p[n - 1] != '\r' && p[n - 1] != '\n')
        survey.units += 2;
    return survey;
}

namespace {

// Surveys bytes after their mark as UTF-8.
TUtf8Survey surveyUtf8(const QByteArray& bytes)
{
    // The length is left to the parse, which needs it only for a file of
    // nodes near the budget of the shortest text the bytes can be.
    return SurveyUtf8(QByteArrayView(bytes).sliced(utf8MarkLength(bytes)), true, false);
}

// The parse of well-formed UTF-8 content as its bytes, in place.
bool parseUtf8Content(TXmlData& document, const QByteArray& bytes, const TUtf8Survey& survey)
{
    const qsizetype mark = utf8MarkLength(bytes);
    return document.ParseUtf8(QByteArrayView(bytes).sliced(mark), survey.units, XmlEncodingUtf8);
}

// UTF-8 content of at least this many bytes is read in parts of kPieceBytes
// (a project's registry entries reach tens of megabytes): smaller content is
// read whole as before, in one pass less.
constexpr qsizetype kPiecewiseFromBytes = qsizetype(1) << 20;
constexpr qsizetype kPieceBytes = qsizetype(64) << 10;

} // namespace

QString XmlOutOfMemoryMessage()
{
    // No ceiling was passed, the machine's memory ran out: said so, as a
    // smaller file or more free memory is what helps.
    return QStringLiteral("ファイルが大きすぎます(読み込むためのメモリを確保できません)");
}

qint64 XmlNodeBudget(qint64 length, qint64 ceiling)
{
    return std::min<qint64>(ceiling, limits::XmlNodeAllowance + length / limits::XmlCharactersPerNode);
}

QString XmlTooManyNodesMessage(qint64 budget, qint64 ceiling)
{
    const QLocale grouped(QLocale::English);
    if (budget < ceiling)
        return QStringLiteral("XMLファイルの要素が多すぎます(この長さのXMLで読み込めるのは %1 個までです)")
            .arg(grouped.toString(budget));
    return QStringLiteral("XMLファイルの要素が多すぎます(読み込めるのは %1 個までです)").arg(grouped.toString(ceiling));
}

QString XmlTooDeepMessage()
{
    // The figure, so that whoever made the file knows what to bring it under.
    return QStringLiteral("XMLのネストが深すぎます(読み込めるのは %1 段までです)").arg(XmlMaxNestingDepth);
}

TXmlMeasure MeasureWrittenXml(const QByteArray& bytes)
{
    TXmlMeasure measure;
    const QByteArrayView content = QByteArrayView(bytes).sliced(utf8MarkLength(bytes));
    measure.units = SurveyUtf8(content).units;
    const char* const begin = content.data();
    const qsizetype n = content.size();
    qsizetype pos = 0;
    while (pos < n) {
        const void* found = std::memchr(begin + pos, '<', size_t(n - pos));
        if (!found)
            break;
        pos = static_cast<const char*>(found) - begin + 1;
        if (pos < n && begin[pos] == '/')
            continue;
        if (content.sliced(pos).startsWith("!--")) {
            const qsizetype end = content.indexOf("-->", pos + 3);
            pos = end < 0 ? n : end + 3;
            continue;
        }
        ++measure.nodes;
    }
    return measure;
}

bool ReadTextWithEncoding(QIODevice& stream, QString& text, int& encoding)
{
    text.clear();
    QByteArray bytes;
    if (!readStreamBytes(stream, bytes))
        return false;
    return decodeStreamBytes(stream, std::move(bytes), text, encoding);
}

bool LoadUtf8XmlInPieces(const QByteArray& bytes, TXmlData& document, qsizetype pieceBytes)
{
    try {
        TUtf8Pieces pieces(bytes, pieceBytes);
        switch (document.ParseInPieces(pieces, XmlEncodingUtf8)) {
        case XmlPieceParse::Parsed:
            return true;
        case XmlPieceParse::Failed:
            return parseFailed();
        case XmlPieceParse::Abandoned:
            break;
        }
        QString text;
        decodeUtf8Whole(bytes, text);
        return document.Parse(text, XmlEncodingUtf8) || parseFailed();
    } catch (const std::bad_alloc&) {
        // Content too large to hold decoded: a failed load, not a crash.
        return AddLimitMessage(XmlOutOfMemoryMessage());
    }
}

bool LoadXmlFromStream(QIODevice& stream, TXmlData& document, int encoding)
{
    try {
        QByteArray bytes;
        if (!readStreamBytes(stream, bytes))
            return false;
        int code = encoding;
        if (code == XmlEncodingNone || code == XmlEncodingUtf8) {
            // UTF-8 is parsed as its bytes, without a decoded copy of the
            // whole; what is not well-formed is decoded as before, where the
            // decoder's replacements apply. The detection is the one
            // decodeStreamBytes makes, with its whole-content check done by
            // the survey.
            TUtf8Survey survey;
            bool surveyed = false;
            if (code == XmlEncodingNone) {
                const QByteArray window = MakeDetectionWindow(bytes);
                bool decided = false;
                code = detectFromStart(window, &decided);
                if (!decided) {
                    survey = surveyUtf8(bytes);
                    surveyed = true;
                    code = survey.wellFormed && survey.multiByte ? XmlEncodingUtf8 : detectFromWindow(window);
                }
            }
            if (code == XmlEncodingUtf8) {
                if (!surveyed)
                    survey = surveyUtf8(bytes);
                if (survey.wellFormed)
                    return parseUtf8Content(document, bytes, survey) || parseFailed();
                // Large content given as UTF-8 is decoded a part at a time
                // rather than whole.
                if (encoding == XmlEncodingUtf8 && bytes.size() >= kPiecewiseFromBytes)
                    return LoadUtf8XmlInPieces(bytes, document, kPieceBytes);
            }
        }
        QString text;
        // No encoding fits (content of NUL bytes only, say): nothing to
        // parse. Recorded (in the error list: the XML error list is the
        // parser's), so that whoever names the file can say why.
        if (!decodeStreamBytes(stream, std::move(bytes), text, code))
            return AddErrorMessage(QStringLiteral("文字コードを判別できません"));
        if (!document.Parse(text, code))
            return parseFailed();
        return true;
    } catch (const std::bad_alloc&) {
        // A file too large to hold decoded: a failed load, not a crash.
        return AddLimitMessage(XmlOutOfMemoryMessage());
    }
}

bool LoadXmlFromFile(const QString& path, TXmlData& document, int encoding)
{
    TRefusalNotice notice(path);
    QByteArray bytes;
    if (!platform::readInputFileOrTell(path, limits::DeliveredXmlMaxBytes, bytes))
        return notice.Tell(false);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return notice.Tell(LoadXmlFromStream(buffer, document, encoding));
}

namespace {

// The indent unit of every saved file.
QString savedIndentUnit()
{
    return QStringLiteral("  ");
}

// The code a save writes in: the one asked for, else the document's own.
int savedEncoding(const TXmlData& document, int encoding)
{
    return encoding == XmlEncodingNone ? document.GetEncoding() : encoding;
}

bool serializationFailed()
{
    return ShowErrorMessage(QStringLiteral("データのXML化に失敗しました"));
}

} // namespace

bool SerializeXmlToText(QString& text, TXmlData& document, int& encoding, bool shortEmptyElements)
{
    if (encoding == XmlEncodingNone)
        encoding = document.GetEncoding();
    QString raw;
    if (!document.Serialize(raw, savedIndentUnit(), shortEmptyElements))
        return serializationFailed();
    try {
        text = joinLinesCrLf(std::move(raw));
    } catch (const std::bad_alloc&) {
        return serializationFailed();
    }
    return true;
}

QByteArray EncodeXmlText(const QString& text, int encoding, bool& ok)
{
    ok = true;
    switch (encoding) {
    // The marks are written by hand: the encoders leave them out of an empty
    // text, and an empty document is still written with its mark.
    case XmlEncodingUtf16Le: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
    }
    case XmlEncodingUtf16Be: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF", 2) + QByteArray(encoder.encode(text));
    }
    case XmlEncodingUtf8:
        return utf8Mark() + text.toUtf8();
    case XmlEncodingUtf7:
        return encodeUtf7(text);
    case XmlEncodingShiftJis:
        return encodeCp932WithReferences(text);
    default:
        ok = false;
        return QByteArray();
    }
}

bool SaveXmlToBytes(QByteArray& bytes, TXmlData& document, int encoding, bool shortEmptyElements)
{
    bytes.clear();
    try {
        int code = savedEncoding(document, encoding);
        if (code == XmlEncodingUtf8) {
            // What the steps below give for UTF-8, written as bytes at once.
            bytes = utf8Mark();
            if (!document.SerializeUtf8(bytes, savedIndentUnit(), shortEmptyElements)) {
                bytes.clear();
                return serializationFailed();
            }
            return true;
        }
        QString text;
        if (!SerializeXmlToText(text, document, code, shortEmptyElements))
            return false;
        if (code == XmlEncodingNone)
            code = XmlEncodingUtf16Le;
        bool ok = false;
        bytes = EncodeXmlText(text, code, ok);
        if (!ok)
            bytes.clear();
        return ok;
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
}

void BeginSaveXmlToBytes(TXmlData& document, int encoding, bool shortEmptyElements)
{
    if (savedEncoding(document, encoding) == XmlEncodingUtf8)
        document.WriteAsBuilt(savedIndentUnit(), shortEmptyElements, utf8Mark());
}

bool SaveXmlToStream(QIODevice& stream, TXmlData& document, int encoding, bool shortEmptyElements)
{
    try {
        QByteArray bytes;
        if (!SaveXmlToBytes(bytes, document, encoding, shortEmptyElements))
            return false;
        if (!stream.isOpen() || !stream.isWritable())
            return false;
        return stream.write(bytes) == bytes.size();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SaveXmlToFile(const QString& path, TXmlData& document, int encoding, bool shortEmptyElements)
{
    try {
        QString text;
        int code = encoding;
        if (!SerializeXmlToText(text, document, code, shortEmptyElements))
            return false;
        if (code == XmlEncodingNone)
            return false;
        bool ok = false;
        const QByteArray bytes = EncodeXmlText(text, code, ok);
        if (!ok)
            return ShowErrorMessage(QStringLiteral("未対応のエンコード方式を選択しています"));
        // A full disk or a failed write must not destroy the previous file.
        return platform::writeFileAtomically(path, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace quarn
