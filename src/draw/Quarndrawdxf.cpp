/*
 * Turns drawing calls into the text of a DXF file, a sequence of group code lines and value lines.
 * Begin writes the header and tables into head_ and then switches the sink, so that entities go as
 * ready bytes into body_; End closes the entities, adds the objects section and patches the handle
 * seed in head_. Lines to be patched later are remembered by index, which is why SetExtents works
 * after Begin and saving belongs after End. Pen, brush, font and current layer are plain state
 * read at the moment an entity is written. MoveTo, LineTo and BezierTo collect a path that reaches
 * the file in EndPath.
 */
#include "draw/Quarndrawdxf.h"

#include "draw/Quarndrawobject.h"
#include "draw/Quarngdiutil.h"
#include "platform/Atomicwrite.h"
#include "platform/Codepage.h"
#include "values/Numformat.h"

#include <array>
#include <cstring>
#include <cmath>

namespace quarn::draw {

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The AutoCAD colour index: fixed entries and a hue ring of 240 entries.
const std::array<Rgb, 256>& aciTable()
{
    // Built once, on first use. Some colours occur twice, such as white at 7 and 255, so a search
    // from the bottom decides which index a colour gets.
    static const std::array<Rgb, 256> table = [] {
        std::array<Rgb, 256> t{};
        const Rgb fixed[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                               {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
        for (int i = 0; i < 10; ++i) {
            t[i] = fixed[i];
        }
        const int brightness[5] = {255, 204, 153, 127, 76};
        for (int i = 10; i < 250; ++i) {
            const int k = i - 10;
            // The tens of k choose one of 24 hues in steps of 15 degrees, the remaining digit one
            // of five brightness levels in pairs. Index 35 has k = 25, so hue 30 and brightness
            // 153, which gives 153, 76, 0 before the odd entry step.
            const int hue = 15 * (k / 10);
            const double v = brightness[(k % 10) / 2];
            const int sector = hue / 60;
            const double f = (hue % 60) / 60.0;
            double r = 0, g = 0, b = 0;
            switch (sector) {
            case 0: r = v, g = v * f, b = 0; break;
            case 1: r = v * (1 - f), g = v, b = 0; break;
            case 2: r = 0, g = v, b = v * f; break;
            case 3: r = 0, g = v * (1 - f), b = v; break;
            case 4: r = v * f, g = 0, b = v; break;
            default: r = v, g = 0, b = v * (1 - f); break;
            }
            Rgb c{static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
            // The odd entry of a pair is the paler one: its parts are averaged with the brightness
            // in whole numbers. Index 35 goes from 153, 76, 0 to 153, 114, 76.
            if (k % 2 == 1) {
                const int vi = static_cast<int>(v);
                c = Rgb{(vi + c.r) / 2, (vi + c.g) / 2, (vi + c.b) / 2};
            }
            t[i] = c;
        }
        const Rgb greys[6] = {{51, 51, 51}, {91, 91, 91}, {132, 132, 132}, {173, 173, 173}, {214, 214, 214},
                              {255, 255, 255}};
        for (int i = 0; i < 6; ++i) {
            t[250 + i] = greys[i];
        }
        return t;
    }();
    return table;
}

QString fixed(double value, int decimals)
{
    // Infinity and NaN would be written as words, which no reader of a number field accepts, so
    // they become 0. QString::number ignores the locale, so the decimal sign is a point.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    QString text = QString::number(value, 'f', decimals);
    // A rounded negative zero is found by counting: "-0.00" has five characters and three zeros,
    // that is, everything but the sign and the point.
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 2) {
        text.remove(0, 1); // no "-0.0"
    }
    return text;
}

// The file name without folder and extension; delivered names may use "\".
QString imageName(const QString& fileName)
{
    QString name = fileName;
    // The later of the two separators counts, so mixed paths work. "a\b/c.tif" gives "c".
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0) {
        name = name.mid(slash + 1);
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    // A point in first place is kept, so a name such as ".tif" does not become empty.
    if (dot > 0) {
        name.truncate(dot);
    }
    return name;
}

// CR LF, a lone CR and a lone LF each give one paragraph code: "a", CR, LF, "b" becomes "a\Pb".
// Without this WritePair would drop the control characters and join the lines.
QString replaceLineBreaksByParagraphs(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            result += QStringLiteral("\\P");
        } else if (c == u'\n') {
            result += QStringLiteral("\\P");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

TDrawDxf::TDrawDxf(int32_t version) : version_(version) {}

TDrawDxf::~TDrawDxf() = default;

// --- number formats ---

namespace {

// Characters of a coordinate written backwards from end; returns the start.
// Written by hand: this runs for every coordinate of a drawing.
char* formatCoordinate(char* end, int64_t v, int64_t ratio)
{
    // |v| x r stays within 64 bits for every 32-bit v and ratio.
    const uint64_t p = static_cast<uint64_t>(v < 0 ? -v : v) * static_cast<uint64_t>(ratio < 0 ? -ratio : ratio);
    // The sign depends on both factors, and a zero product stays unsigned so that "-0.00000" does
    // not appear.
    const bool negative = (v < 0) != (ratio < 0) && p != 0;
    char* at = end;
    // The product counts hundred-thousandths, so its last five digits are the decimals. At ratio
    // 100 the value 1234 gives 123400 and is written 1.23400; 1000 device units are 1.00000.
    uint64_t fraction = p % 100000;
    for (int i = 0; i < 5; ++i) {
        *--at = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    *--at = '.';
    uint64_t whole = p / 100000;
    do {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) {
        *--at = '-';
    }
    return at;
}

// Decimal (or upper-case hexadecimal) digits of v, as QString::number writes them.
char* formatInteger(char* end, int64_t v, unsigned base = 10)
{
    // Negating as unsigned also works for the smallest 64-bit value, whose positive counterpart
    // does not fit a signed one.
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char* at = end;
    do {
        const unsigned digit = static_cast<unsigned>(magnitude % base);
        *--at = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
        magnitude /= base;
    } while (magnitude != 0);
    if (v < 0) {
        *--at = '-';
    }
    return at;
}

// Right-aligned in three characters, as the group codes are written.
char* formatAligned(char* end, int64_t v)
{
    // Code 5 becomes "  5" and 62 becomes " 62", while 370 and 1001 keep their own width.
    char* at = formatInteger(end, v);
    while (end - at < 3) {
        *--at = ' ';
    }
    return at;
}

// Code lines with their CR LF, made once: every second line of a file is one.
struct CodeLine {
    char text[8];
    // Counts the CR LF too. The largest code, 1099, needs four digits and two end characters, six
    // of the eight bytes; the text has no terminating zero.
    uint8_t length;
};
// The table covers codes 0 to 1099, which includes the extended data codes 1000 to 1071 written
// below. appendCode formats other codes on the spot.
constexpr int CodeLines = 1100;

const std::array<CodeLine, CodeLines>& codeLines()
{
    static const std::array<CodeLine, CodeLines> table = [] {
        std::array<CodeLine, CodeLines> t{};
        for (int i = 0; i < CodeLines; ++i) {
            char buffer[8];
            char* end = buffer + sizeof buffer;
            *--end = '\n';
            *--end = '\r';
            const char* start = formatAligned(end, i);
            const auto length = static_cast<size_t>(buffer + sizeof buffer - start);
            std::memcpy(t[static_cast<size_t>(i)].text, start, length);
            t[static_cast<size_t>(i)].length = static_cast<uint8_t>(length);
        }
        return t;
    }();
    return table;
}

} // namespace

QString TDrawDxf::FormatCoordinate(int64_t v) const
{
    // The digits are set from the end of the buffer forwards. A 64-bit product has at most 20
    // digits, and with point and sign that makes 22 characters.
    char buffer[32];
    const char* start = formatCoordinate(buffer + sizeof buffer, v, resolutionRatio_);
    return QString::fromLatin1(start, buffer + sizeof buffer - start);
}

QString TDrawDxf::FormatReal(double v)
{
    if (!std::isfinite(v)) {
        // A degenerate ellipse (a zero radius) has no ratio; a circle's is written.
        v = 1.0;
    }
    // Ten decimals are written and trailing zeros cut, but one digit stays after the point: 0.5
    // gives "0.5" and 1 gives "1.0".
    QString text = fixed(v, 10);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text += u'0';
    }
    return text;
}

// Handles are hexadecimal in the file, upper case and without a prefix: 131 is written as 83.
QString TDrawDxf::FormatHandle(int64_t handle)
{
    char buffer[24];
    const char* start = formatInteger(buffer + sizeof buffer, handle, 16);
    return QString::fromLatin1(start, buffer + sizeof buffer - start);
}

QString TDrawDxf::Aligned(int64_t value)
{
    char buffer[24];
    const char* start = formatAligned(buffer + sizeof buffer, value);
    return QString::fromLatin1(start, buffer + sizeof buffer - start);
}

// --- low-level writing ---

char* TDrawDxf::bodyRoom(qsizetype length)
{
    // body_ is larger than its text; bodySize_ is the used length and what readers must go by.
    // Growing at least doubles the array, so many short lines don't cause a copy each time. The
    // returned pointer holds until the next call, which may move the array.
    if (bodySize_ + length > body_.size()) {
        body_.resize(std::max(body_.size() * 2, bodySize_ + length + (qsizetype(1) << 16)));
    }
    char* out = body_.data() + bodySize_;
    bodySize_ += length;
    return out;
}

void TDrawDxf::appendLine(const QString& line)
{
    // Head and image lines stay separate strings because they are patched by index later. The body
    // is not patched and is kept as bytes.
    switch (sink_) {
    case Sink::Head: head_.append(line); return;
    case Sink::Images: imageObjects_.append(line); return;
    case Sink::Body: break;
    }
    const char16_t* units = reinterpret_cast<const char16_t*>(line.constData());
    const qsizetype length = line.size();
    // The body takes ASCII directly. At the first wider character the line is set aside with its
    // offset in wide_; offsets rise in the order of writing, and GetLines and FileBytes depend on
    // that order.
    for (qsizetype i = 0; i < length; ++i) {
        if (units[i] >= 0x80) {
            // Converted on saving; an empty line holds its place.
            wide_.emplace_back(bodySize_, line);
            char* out = bodyRoom(2);
            out[0] = '\r';
            out[1] = '\n';
            return;
        }
    }
    char* out = bodyRoom(length + 2);
    for (qsizetype k = 0; k < length; ++k) {
        out[k] = static_cast<char>(units[k]);
    }
    out[length] = '\r';
    out[length + 1] = '\n';
}

// The text must be ASCII and free of line breaks: in the body it is copied without a check.
void TDrawDxf::appendAscii(const char* text, qsizetype length)
{
    if (sink_ != Sink::Body) {
        appendLine(QString::fromLatin1(text, length));
        return;
    }
    char* out = bodyRoom(length + 2);
    std::memcpy(out, text, static_cast<size_t>(length));
    out[length] = '\r';
    out[length + 1] = '\n';
}

void TDrawDxf::appendCode(int32_t code)
{
    if (code >= 0 && code < CodeLines) {
        const CodeLine& line = codeLines()[static_cast<size_t>(code)];
        if (sink_ == Sink::Body) {
            // The stored line already has its CR LF. The other branch takes off those two bytes,
            // as appendAscii adds its own.
            std::memcpy(bodyRoom(line.length), line.text, line.length);
        } else {
            appendAscii(line.text, line.length - 2);
        }
        return;
    }
    char buffer[24];
    const char* start = formatAligned(buffer + sizeof buffer, code);
    appendAscii(start, buffer + sizeof buffer - start);
}

void TDrawDxf::WritePair(int32_t code, const QString& value)
{
    // Asked before either line is written, so a skipped code loses its value as well and the
    // alternation of code and value lines holds.
    if (skipped(code)) {
        return;
    }
    appendCode(code);
    // A control character in a value would break the code/value pairing.
    bool control = false;
    // Looked for first, because a value without control characters then needs no copy. A tab
    // between "a" and "b" is dropped and gives "ab".
    for (const QChar c : value) {
        if (c.unicode() < 0x20) {
            control = true;
            break;
        }
    }
    if (!control) {
        appendLine(value);
        return;
    }
    QString clean;
    clean.reserve(value.size());
    for (const QChar c : value) {
        if (c.unicode() >= 0x20) {
            clean += c;
        }
    }
    appendLine(clean);
}

void TDrawDxf::WriteAscii(int32_t code, const char* value, qsizetype length)
{
    if (skipped(code)) {
        return;
    }
    appendCode(code);
    appendAscii(value, length);
}

void TDrawDxf::WriteCoordinate(int32_t code, int64_t v)
{
    char buffer[32];
    const char* start = formatCoordinate(buffer + sizeof buffer, v, resolutionRatio_);
    WriteAscii(code, start, buffer + sizeof buffer - start);
}

void TDrawDxf::WriteNumber(int32_t code, int64_t v)
{
    char buffer[24];
    const char* start = formatInteger(buffer + sizeof buffer, v);
    WriteAscii(code, start, buffer + sizeof buffer - start);
}

void TDrawDxf::WriteAligned(int32_t code, int64_t v)
{
    char buffer[24];
    const char* start = formatAligned(buffer + sizeof buffer, v);
    WriteAscii(code, start, buffer + sizeof buffer - start);
}

// Counts up before writing, so handle_ is the last handle given and handle_ + 1 the next one.
// writeHatchTail, DrawImage and End build on this. Unlike WritePair it does not ask skipped().
void TDrawDxf::writeHandle(int32_t code)
{
    ++handle_;
    char buffer[24];
    const char* start = formatInteger(buffer + sizeof buffer, handle_, 16);
    appendCode(code);
    appendAscii(start, buffer + sizeof buffer - start);
}

// For handles that other records refer to: the returned text is exactly what was written.
QString TDrawDxf::WriteHandle(int32_t code)
{
    writeHandle(code);
    return FormatHandle(handle_);
}

// The index picks the group: 0 gives codes 10, 20, 30 and 1 gives 11, 21, 31. Device y runs
// downwards and DXF y upwards, hence the sign change; callers pass device values. The 64-bit
// parameter lets the smallest 32-bit value be negated.
void TDrawDxf::WritePoint(int32_t index, int64_t x, int64_t y)
{
    WriteCoordinate(10 + index, x);
    WriteCoordinate(20 + index, -y);
    WriteAscii(30 + index, "0.00000");
}

// Opens an entity: type, a fresh handle, the common subclass marker and the layer. Details follow
// from the caller. With no current layer the entity goes to layer "0".
void TDrawDxf::WriteEntityHead(const char* name)
{
    WriteAscii(0, name, static_cast<qsizetype>(std::strlen(name)));
    writeHandle(5);
    WriteAscii(100, "AcDbEntity");
    const auto layer = GetCurrentLayer();
    if (layer) {
        WritePair(8, layer->Name);
    } else {
        WriteAscii(8, "0");
    }
}

// Returns a colour index. trueColor stays 0 for an exact match; otherwise it holds the exact
// colour to go with the nearest index.
int TDrawDxf::ColorToAci(int32_t color, int32_t& trueColor)
{
    trueColor = 0;
    const int32_t plain = gdiutil::ColorToRGB(color);
    // What is still not a plain 24-bit colour after the conversion gets index 7 and no true
    // colour.
    if (plain < 0 || plain > 0xFFFFFF) {
        return 7;
    }
    // Red is in the lowest byte, as in 0x00BBGGRR.
    const int r = plain & 0xFF;
    const int g = (plain >> 8) & 0xFF;
    const int b = (plain >> 16) & 0xFF;
    const auto& table = aciTable();
    // The first match wins, so white gives 7 and not 255, and pure red gives 1 and not 10.
    for (int i = 0; i < 256; ++i) {
        if (table[i].r == r && table[i].g == g && table[i].b == b) {
            return i;
        }
    }
    int best = 0;
    // Above the largest possible sum of differences, 3 x 255 = 765, so the first entry is taken as
    // a start. The strict comparison keeps the lower index on a tie.
    int bestSum = 1000;
    for (int i = 0; i < 256; ++i) {
        const int sum = std::abs(table[i].r - r) + std::abs(table[i].g - g) + std::abs(table[i].b - b);
        if (sum < bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    // Here red is the highest byte, the reverse of the input: red 10, green 20, blue 30 gives
    // 660510. Black is in the table, so this value cannot be 0 and 0 can mean "exact match".
    trueColor = r * 65536 + g * 256 + b;
    return best;
}

void TDrawDxf::WriteColor(int32_t color)
{
    // Remembers the last colour, so a run of entities in one colour searches the table once.
    if (!colorCached_ || cachedColor_ != color) {
        cachedAci_ = ColorToAci(color, cachedTrueColor_);
        cachedColor_ = color;
        colorCached_ = true;
    }
    WriteAligned(62, cachedAci_);
    if (cachedTrueColor_ != 0) {
        WriteNumber(420, cachedTrueColor_);
    }
}

// Index 256 means "by layer". It is used when the colour equals the layer's own, and the entity
// then follows a later colour change of the layer in the CAD program.
void TDrawDxf::writeColorByLayer(int32_t color)
{
    const auto layer = GetCurrentLayer();
    if (layer && layer->Color == color) {
        WriteAscii(62, "256");
    } else {
        WriteColor(color);
    }
}

void TDrawDxf::WritePenColor()
{
    writeColorByLayer(penColor_);
}

void TDrawDxf::WriteBrushColor()
{
    writeColorByLayer(brushColor_);
}

void TDrawDxf::WriteFontColor()
{
    writeColorByLayer(font_.Color);
}

// Weights are in hundredths of a millimetre: code 5 gives 50, which is 0.50 mm. A code outside 0
// to 9 is treated like code 1.
int32_t TDrawDxf::LineWeightFromCode(int32_t code)
{
    static const int32_t weights[10] = {9, 13, 18, 25, 35, 50, 70, 100, 140, 200};
    return code >= 0 && code <= 9 ? weights[code] : 13;
}

void TDrawDxf::WriteLineWeight()
{
    // Group 370 is not written for version 12. In later versions it is also left out when the
    // layer has the same width code, so the entity takes the layer's weight.
    if (version_ <= 12) {
        return;
    }
    const auto layer = GetCurrentLayer();
    if (layer && layer->LineWidth == penWidth_) {
        return;
    }
    WriteNumber(370, LineWeightFromCode(penWidth_));
}

// Gives the bytes of a value for the file. ASCII passes straight through, then the whole text is
// tried in code page 932, and the slow way below is taken when that fails.
QByteArray TDrawDxf::EncodeValue(const QString& value)
{
    bool ascii = true;
    for (const QChar c : value) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return value.toLatin1();
    }
    bool ok = true;
    QByteArray bytes = platform::toCp932(value, &ok);
    if (ok) {
        return bytes;
    }
    // Character by character, so that only what code page 932 lacks becomes
    // an escape (a surrogate pair is tried as one character).
    bytes.clear();
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QString one = value.mid(i, length);
        bool charOk = true;
        const QByteArray encoded = platform::toCp932(one, &charOk);
        if (charOk) {
            bytes += encoded;
        } else {
            for (const QChar unit : one) {
                // Four hexadecimal digits per UTF-16 unit: an unconvertible U+00E9 gives \U+00E9.
                // A surrogate pair that fails gives two escapes.
                bytes += QStringLiteral("\\U+%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper().toLatin1();
            }
        }
        i += length;
    }
    return bytes;
}

QStringList TDrawDxf::GetLines() const
{
    QStringList lines = head_;
    auto wide = wide_.cbegin();
    const char* bytes = body_.constData();
    for (qsizetype at = 0; at < bodySize_;) {
        // WritePair drops control characters from values, so the next CR is the end of the line,
        // and the step below passes over CR LF.
        const char* end = static_cast<const char*>(std::memchr(bytes + at, '\r', static_cast<size_t>(bodySize_ - at)));
        const qsizetype length = end ? end - (bytes + at) : bodySize_ - at;
        // An offset that equals the next entry of wide_ marks the empty line left by appendLine;
        // the text set aside is returned in its place.
        if (wide != wide_.cend() && wide->first == at) {
            lines.append(wide->second);
            ++wide;
        } else {
            lines.append(QString::fromLatin1(bytes + at, length));
        }
        at += length + 2;
    }
    return lines;
}

QByteArray TDrawDxf::FileBytes() const
{
    QByteArray bytes;
    bytes.reserve(bodySize_ + head_.size() * 12 + 1024);
    for (const QString& line : head_) {
        bytes += EncodeValue(line);
        bytes += "\r\n";
    }
    // The stored body is the file's own bytes but for the lines kept aside.
    qsizetype copied = 0;
    for (const auto& [at, line] : wide_) {
        // Copies up to the empty line, adds the encoded text and goes on from the same offset, so
        // the CR LF stored there ends the text. With an offset of 100, bytes 0 to 99 come first,
        // then the text, then byte 100 onwards.
        bytes.append(body_.constData() + copied, at - copied);
        bytes += EncodeValue(line);
        copied = at;
    }
    bytes.append(body_.constData() + copied, bodySize_ - copied);
    return bytes;
}

// The complete file is built in memory first. Call it after End, which writes the end of the
// entities section, the EOF record and the final handle seed.
bool TDrawDxf::SaveToFile(const QString& fileName)
{
    return platform::writeFileAtomically(fileName, FileBytes());
}

// --- document ---

void TDrawDxf::SetPaperSize(int32_t, int32_t) {}

void TDrawDxf::SetExtents(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The remembered lines exist once Begin has run; before that the call does nothing.
    if (limitsLine_ < 0 || limitsLine_ + 8 >= head_.size()) {
        return;
    }
    // Offsets count code and value lines from the x value of $LIMMIN: 2 is its y, 6 and 8 are x
    // and y of $LIMMAX. A pair inserted between them in writeHeader would shift these numbers.
    head_[limitsLine_] = FormatCoordinate(left);
    head_[limitsLine_ + 2] = FormatCoordinate(-static_cast<int64_t>(top));
    head_[limitsLine_ + 6] = FormatCoordinate(right);
    head_[limitsLine_ + 8] = FormatCoordinate(-static_cast<int64_t>(bottom));
    // Version 12 files have no VPORT record, so viewportLine_ stays -1 and the limits are the last
    // thing set.
    if (viewportLine_ < 0 || viewportLine_ + 48 >= head_.size()) {
        return;
    }
    const int64_t cx = (static_cast<int64_t>(left) + right) / 2;
    const int64_t cy = (static_cast<int64_t>(top) + bottom) / 2;
    const int64_t w = static_cast<int64_t>(right) - left;
    const int64_t h = static_cast<int64_t>(top) - bottom;
    const int64_t larger = w > h ? w : h;
    // Counted from the "VPORT" value line in writeTables: 20 and 22 are the view centre (codes 12
    // and 22) and 48 the view height (code 40).
    head_[viewportLine_ + 20] = FormatCoordinate(cx);
    head_[viewportLine_ + 22] = FormatCoordinate(-cy);
    // A tenth is added as a margin round the drawing: 20000 becomes 22000.
    head_[viewportLine_ + 48] = FormatCoordinate(static_cast<int64_t>(std::trunc(larger * 1.1)));
}

// Starts a new drawing from nothing. The order matters: layers are set before the tables, because
// the LAYER table lists those present at that moment. Layers added by a caller before Begin are
// removed here.
void TDrawDxf::Begin()
{
    head_.clear();
    body_.clear();
    bodySize_ = 0;
    wide_.clear();
    // Images of an earlier drawing would otherwise reach this one's OBJECTS.
    imageObjects_.clear();
    imageOwnerLines_.clear();
    imageDictionaries_.clear();
    sink_ = Sink::Head;
    seedLine_ = -1;
    limitsLine_ = -1;
    viewportLine_ = -1;
    ClearLayers();
    path_.Clear();
    AddLayer(TCadLayer(QStringLiteral("0"), 1, 0xFFFFFF));
    AddLayer(TCadLayer(QStringLiteral("S-BGD-BRG"), 1, 0xFFFFFF));
    // The first handle given is 131, hexadecimal 83. The fixed handles 14 and 15 of the BYLAYER
    // line types lie below and cannot meet a counted one.
    handle_ = 130;
    SelectLayer(QStringLiteral("S-BGD-BRG"));
    // Selects the Gothic style, so text drawn before a font is set still names an entry of the
    // STYLE table.
    SetFontType(2);
    writeHeader();
    if (version_ >= 14) {
        writeClasses();
    }
    if (version_ > 12) {
        writeTables();
        writeBlocks();
    } else {
        writeTables12();
    }
    WriteAscii(0, "SECTION");
    WriteAscii(2, "ENTITIES");
    // From here on lines become bytes of the body, and head_ keeps its line numbers for SetExtents
    // and End.
    sink_ = Sink::Body;
}

void TDrawDxf::End()
{
    sink_ = Sink::Body;
    WriteAscii(0, "ENDSEC");
    if (version_ > 12) {
        writeObjects();
    }
    WriteAscii(0, "EOF");
    if (seedLine_ >= 1 && seedLine_ < head_.size()) {
        // The seed must lie above the handles in use, so it is set after writeObjects has taken
        // its own. If the last handle is 200, the seed is 216, written D8.
        head_[seedLine_] = FormatHandle(static_cast<int64_t>(handle_) + 16);
    }
}

void TDrawDxf::writeHeader()
{
    QString acadver;
    QString codepage;
    switch (version_) {
    case 12: acadver = QStringLiteral("AC1009"), codepage = QStringLiteral("dos932"); break;
    case 14: acadver = QStringLiteral("AC1014"), codepage = QStringLiteral("ANSI_932"); break;
    case 15: acadver = QStringLiteral("AC1015"), codepage = QStringLiteral("ANSI_932"); break;
    case 18: acadver = QStringLiteral("AC1018"), codepage = QStringLiteral("ANSI_932"); break;
    // A version not listed, 13 for instance, is written as AC1012.
    default: acadver = QStringLiteral("AC1012"), codepage = QStringLiteral("dos932"); break;
    }
    WriteAscii(0, "SECTION");
    WriteAscii(2, "HEADER");
    WriteAscii(9, "$ACADVER");
    WritePair(1, acadver);
    WriteAscii(9, "$DWGCODEPAGE");
    WritePair(3, codepage);
    if (version_ > 12) {
        WriteAscii(9, "$HANDSEED");
        WriteAscii(5, "1884");
        // Index of the value line; End replaces it once the last handle is known. In version 12 it
        // stays -1 and there is no seed.
        seedLine_ = static_cast<int>(head_.size()) - 1;
        WriteAscii(9, "$MEASUREMENT");
        WriteAscii(70, "1");
    }
    WriteAscii(9, "$LIMMIN");
    WriteAscii(10, "0.0");
    limitsLine_ = static_cast<int>(head_.size()) - 1;
    WriteAscii(20, "-100.0");
    WriteAscii(9, "$LIMMAX");
    WriteAscii(10, "100.0");
    WriteAscii(20, "0.0");
    WriteAscii(0, "ENDSEC");
}

void TDrawDxf::writeClasses()
{
    // Fields in the order of the groups they fill: 1, 2, 3, 90, 280 and 281.
    struct ClassRecord {
        const char* record;
        const char* name;
        const char* application;
        const char* proxy;
        const char* wasProxy;
        const char* entity;
    };
    static const ClassRecord classes[] = {
        {"DICTIONARYVAR", "AcDbDictionaryVar", "AutoCAD", "0", "0", "0"},
        {"HATCH", "AcDbHatch", "ACAD_SEDONA", "0", "1", "0"},
        {"IMAGEDEF", "AcDbRasterImageDef", "ISM", "0", "0", "0"},
        {"IMAGE", "AcDbRasterImage", "ISM", "127", "0", "1"},
        {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", "1", "0", "0"},
    };
    WriteAscii(0, "SECTION");
    WriteAscii(2, "CLASSES");
    for (const auto& c : classes) {
        WriteAscii(0, "CLASS");
        WritePair(1, QLatin1String(c.record));
        WritePair(2, QLatin1String(c.name));
        WritePair(3, QLatin1String(c.application));
        WritePair(90, QLatin1String(c.proxy));
        WritePair(280, QLatin1String(c.wasProxy));
        WritePair(281, QLatin1String(c.entity));
    }
    WriteAscii(0, "ENDSEC");
}

namespace {

// Numbers are held as text because the version 12 and the later table pad them differently.
struct LineType {
    const char* name;
    const char* flags;
    const char* description;
    const char* alignment;
    const char* elements;
    const char* length;
    // Positive is a dash, negative a gap and 0.0 a dot. The count must equal elements, and the sum
    // without signs must equal length: for DASHDOT2 0.25 + 0.125 + 0 + 0.125 = 0.5.
    std::vector<const char*> dashes;
};

const char* const Dashed2 = "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";
const char* const Dots = ". . . . . . . . . . . . . . . . . . . . . . . .";
const char* const DashDot2 = "_._._._._._._._._._._._._._._._._._._._._._._._";

} // namespace

void TDrawDxf::writeLayerColor(int32_t color)
{
    WriteColor(color);
}

void TDrawDxf::writeTables()
{
    // Opens a table and returns its handle, which the STYLE records name as their owner. The table
    // must be closed with endTable.
    const auto tableHead = [this](const char* name, const QString& count) {
        WriteAscii(0, "TABLE");
        WritePair(2, QLatin1String(name));
        const QString handle = WriteHandle(5);
        WriteAscii(100, "AcDbSymbolTable");
        WritePair(70, count);
        return handle;
    };
    const auto recordHead = [this](const char* record, const char* subclass) {
        WritePair(0, QLatin1String(record));
        WriteHandle(5);
        WriteAscii(100, "AcDbSymbolTableRecord");
        WritePair(100, QLatin1String(subclass));
    };
    const auto endTable = [this] { WriteAscii(0, "ENDTAB"); };

    WriteAscii(0, "SECTION");
    WriteAscii(2, "TABLES");

    // VPORT
    tableHead("VPORT", QStringLiteral("     1"));
    WriteAscii(0, "VPORT");
    // Index of the "VPORT" value line, the origin of SetExtents' offsets.
    viewportLine_ = static_cast<int>(head_.size()) - 1;
    WriteHandle(5);
    WriteAscii(100, "AcDbSymbolTableRecord");
    WriteAscii(100, "AcDbViewportTableRecord");
    // The order of the entries up to code 40 is fixed by SetExtents, which replaces the values of
    // codes 12, 22 and 40 by position. A pair added or removed before them would send its numbers
    // into wrong groups.
    static const std::pair<int, const char*> viewport[] = {
        {2, "*ACTIVE"},         {70, "     0"},         {10, "0.0"},
        {20, "0.0"},            {11, "1.0"},            {21, "1.0"},
        {12, "-0.115032717754"}, {22, "-18.832381270578"}, {13, "0.0"},
        {23, "0.0"},            {14, "0.5"},            {24, "0.5"},
        {15, "0.5"},            {25, "0.5"},            {16, "0.0"},
        {26, "0.0"},            {36, "1.0"},            {17, "0.0"},
        {27, "0.0"},            {37, "0.0"},            {40, "50.52980390625"},
        {41, "1.617400419287"}, {42, "50.0"},           {43, "0.0"},
        {44, "0.0"},            {50, "0.0"},            {51, "0.0"},
        {71, "    16"},         {72, "   100"},         {73, "     1"},
        {74, "     3"},         {75, "     0"},         {76, "     0"},
        {77, "     0"},         {78, "     0"},
    };
    for (const auto& [code, value] : viewport) {
        WritePair(code, QLatin1String(value));
    }
    endTable();

    // LTYPE
    static const LineType lineTypes[] = {
        {"BYBLOCK", "     0", "", "    65", "     0", "0.0", {}},
        {"BYLAYER", "     0", "", "    65", "     0", "0.0", {}},
        {"Continuous", "     0", "Solid line", "    65", "     0", "0.0", {}},
        {"DASHED2", "0", Dashed2, "65", "2", "0.375", {"0.25", "-0.125"}},
        {"DOT", "0", Dots, "65", "2", "0.25", {"0.0", "-0.25"}},
        {"DASHDOT2", "0", DashDot2, "65", "4", "0.5", {"0.25", "-0.125", "0.0", "-0.125"}},
    };
    tableHead("LTYPE", QStringLiteral("     1"));
    for (const auto& type : lineTypes) {
        WriteAscii(0, "LTYPE");
        // This record has a fixed handle outside the counter; the other line types take the next
        // one.
        if (qstrcmp(type.name, "BYLAYER") == 0) {
            WriteAscii(5, "15");
        } else {
            WriteHandle(5);
        }
        WriteAscii(100, "AcDbSymbolTableRecord");
        WriteAscii(100, "AcDbLinetypeTableRecord");
        WritePair(2, QLatin1String(type.name));
        WritePair(70, QLatin1String(type.flags));
        WritePair(3, QLatin1String(type.description));
        WritePair(72, QLatin1String(type.alignment));
        WritePair(73, QLatin1String(type.elements));
        WritePair(40, QLatin1String(type.length));
        for (const char* dash : type.dashes) {
            WritePair(49, QLatin1String(dash));
            WriteAscii(74, "0");
        }
    }
    endTable();

    // LAYER
    tableHead("LAYER", Aligned(layers_.size()));
    for (const auto& layer : layers_) {
        recordHead("LAYER", "AcDbLayerTableRecord");
        WritePair(2, layer->Name);
        WriteAscii(70, "   0");
        writeLayerColor(layer->Color);
        WriteAscii(6, "CONTINUOUS");
        // Width code 0 or below gives the layer no weight group.
        if (layer->LineWidth > 0) {
            WritePair(370, Aligned(LineWeightFromCode(layer->LineWidth)));
        }
    }
    endTable();

    // STYLE
    struct Style {
        const char* name;
        const char* flags;
        const char* font;
        const char* bigFont;
        const char* face;
        const char* fontFlags;
    };
    // The names must match those set by SetFontType, since text entities refer to a style by name.
    // Flag 4 marks the two styles for vertical writing, whose faces begin with "@".
    static const Style styles[] = {
        {"STANDARD", "     0", "txt", "extfont", nullptr, nullptr},
        {"Mincho", "     0", "MS Mincho.ttf", "", "MS Mincho", "    32785"},
        {"Gothic", "     0", "MS Gothic.ttf", "", "MS Gothic", "    32817"},
        {"Mincho-Tate", "     4", "MS Mincho.ttf", "", "@MS Mincho", "    32785"},
        {"Gothic-Tate", "     4", "MS Gothic.ttf", "", "@MS Gothic", "    32817"},
    };
    const QString styleTable = tableHead("STYLE", QStringLiteral("     5"));
    for (const auto& style : styles) {
        WriteAscii(0, "STYLE");
        WriteHandle(5);
        WritePair(330, styleTable);
        WriteAscii(100, "AcDbSymbolTableRecord");
        WriteAscii(100, "AcDbTextStyleTableRecord");
        WritePair(2, QLatin1String(style.name));
        WritePair(70, QLatin1String(style.flags));
        WriteAscii(40, "0.0");
        WriteAscii(41, "1.0");
        WriteAscii(50, "0.0");
        WriteAscii(71, "     0");
        WriteAscii(42, "0.2");
        WritePair(3, QLatin1String(style.font));
        WritePair(4, QLatin1String(style.bigFont));
        // STANDARD uses stroke fonts and has no face; the others name their TrueType face in
        // extended data.
        if (style.face) {
            WriteAscii(1001, "ACAD");
            WritePair(1000, QLatin1String(style.face));
            WritePair(1071, QLatin1String(style.fontFlags));
        }
    }
    endTable();

    tableHead("VIEW", QStringLiteral("     0"));
    endTable();
    tableHead("UCS", QStringLiteral("     0"));
    endTable();

    tableHead("APPID", QStringLiteral("     1"));
    recordHead("APPID", "AcDbRegAppTableRecord");
    WriteAscii(2, "ACAD");
    WriteAscii(70, "     0");
    endTable();

    tableHead("DIMSTYLE", QStringLiteral("     1"));
    WriteAscii(0, "DIMSTYLE");
    // A DIMSTYLE record has its handle in group 105 instead of 5, so recordHead cannot be used
    // here.
    WriteHandle(105);
    WriteAscii(100, "AcDbSymbolTableRecord");
    WriteAscii(100, "AcDbDimStyleTableRecord");
    WriteAscii(2, "STANDARD");
    WriteAscii(70, "     0");
    endTable();

    tableHead("BLOCK_RECORD", QStringLiteral("     0"));
    recordHead("BLOCK_RECORD", "AcDbBlockTableRecord");
    WriteAscii(2, "*MODEL_SPACE");
    recordHead("BLOCK_RECORD", "AcDbBlockTableRecord");
    WriteAscii(2, "*PAPER_SPACE");
    endTable();

    WriteAscii(0, "ENDSEC");
}

// The version 12 form: no subclass markers, no layer weights, and no tables beyond line types and
// layers. Without a VPORT record, viewportLine_ keeps its -1.
void TDrawDxf::writeTables12()
{
    WriteAscii(0, "SECTION");
    WriteAscii(2, "TABLES");
    WriteAscii(0, "TABLE");
    WriteAscii(2, "LTYPE");
    WriteHandle(5);
    WriteAscii(70, "1");
    static const LineType lineTypes[] = {
        {"BYLAYER", "0", "", "65", "0", "0.0", {}},
        {"BYBLOCK", "0", "", "65", "0", "0.0", {}},
        {"CONTINUOUS", "0", "Solid line", "65", "0", "0.0", {}},
        {"DASHED2", "0", Dashed2, "65", "2", "0.375", {"0.25", "-0.125"}},
        {"DOT", "0", Dots, "65", "2", "0.25", {"0.0", "-0.25"}},
        {"DASHDOT2", "0", DashDot2, "65", "4", "0.5", {"0.25", "-0.125", "0.0", "-0.125"}},
    };
    for (const auto& type : lineTypes) {
        WriteAscii(0, "LTYPE");
        if (qstrcmp(type.name, "BYLAYER") == 0) {
            WriteAscii(5, "14");
        } else {
            WriteHandle(5);
        }
        WritePair(2, QLatin1String(type.name));
        WritePair(70, QLatin1String(type.flags));
        WritePair(3, QLatin1String(type.description));
        WritePair(72, QLatin1String(type.alignment));
        WritePair(73, QLatin1String(type.elements));
        WritePair(40, QLatin1String(type.length));
        for (const char* dash : type.dashes) {
            WritePair(49, QLatin1String(dash));
            WriteAscii(74, "0");
        }
    }
    WriteAscii(0, "ENDTAB");
    WriteAscii(0, "TABLE");
    WriteAscii(2, "LAYER");
    WriteHandle(5);
    WritePair(70, Aligned(layers_.size()));
    for (const auto& layer : layers_) {
        WriteAscii(0, "LAYER");
        WriteHandle(5);
        WritePair(2, layer->Name);
        WriteAscii(70, "     0");
        writeLayerColor(layer->Color);
        WriteAscii(6, "CONTINUOUS");
    }
    WriteAscii(0, "ENDTAB");
    WriteAscii(0, "ENDSEC");
}

void TDrawDxf::writeBlocks()
{
    WriteAscii(0, "SECTION");
    WriteAscii(2, "BLOCKS");
    // Both blocks are empty, as entities go to the ENTITIES section. Group 67 marks the parts of
    // the paper space block.
    for (const bool paper : {false, true}) {
        const QString name = paper ? QStringLiteral("*Paper_Space") : QStringLiteral("*Model_Space");
        WriteAscii(0, "BLOCK");
        WriteHandle(5);
        WriteAscii(100, "AcDbEntity");
        if (paper) {
            WriteAscii(67, "     1");
        }
        WriteAscii(8, "0");
        WriteAscii(100, "AcDbBlockBegin");
        WritePair(2, name);
        WriteAscii(70, "     0");
        WriteAscii(10, "0.0");
        WriteAscii(20, "0.0");
        WriteAscii(30, "0.0");
        WritePair(3, name);
        WritePair(1, name);
        WriteAscii(0, "ENDBLK");
        WriteHandle(5);
        WriteAscii(100, "AcDbEntity");
        if (paper) {
            WriteAscii(67, "     1");
        }
        WriteAscii(8, "0");
        WriteAscii(100, "AcDbBlockEnd");
    }
    WriteAscii(0, "ENDSEC");
}

void TDrawDxf::writeObjects()
{
    // Names the owner twice: inside the reactors group and as the owner pointer after it.
    const auto reactors = [this](const QString& owner) {
        WriteAscii(102, "{ACAD_REACTORS");
        WritePair(330, owner);
        WriteAscii(102, "}");
        WritePair(330, owner);
    };
    WriteAscii(0, "SECTION");
    WriteAscii(2, "OBJECTS");
    WriteAscii(0, "DICTIONARY");
    const QString root = WriteHandle(5);
    WriteAscii(330, "0");
    WriteAscii(100, "AcDbDictionary");
    WriteAscii(3, "ACAD_GROUP");
    // The handle is given out here, in the dictionary entry, and the object written further down
    // repeats it with group 5. Entry and object therefore have to use the same variable.
    const QString group = WriteHandle(350);
    WriteAscii(3, "ACAD_MATERIAL");
    const QString material = WriteHandle(350);
    WriteAscii(3, "ACAD_MLINESTYLE");
    const QString lineStyles = WriteHandle(350);
    if (!imageDictionaries_.isEmpty()) {
        // The image definitions of the drawing hang below the root dictionary.
        WriteAscii(3, "ACAD_IMAGE_DICT");
        WritePair(350, imageDictionaries_.first());
    }

    WriteAscii(0, "DICTIONARY");
    WritePair(5, group);
    reactors(root);
    WriteAscii(100, "AcDbDictionary");

    WriteAscii(0, "DICTIONARY");
    WritePair(5, material);
    reactors(root);
    WriteAscii(100, "AcDbDictionary");
    WriteAscii(3, "BYBLOCK");
    const QString byBlock = WriteHandle(350);
    WriteAscii(3, "BYLAYER");
    const QString byLayer = WriteHandle(350);
    WriteAscii(3, "GLOBAL");
    const QString global = WriteHandle(350);

    WriteAscii(0, "DICTIONARY");
    WritePair(5, lineStyles);
    reactors(root);
    WriteAscii(100, "AcDbDictionary");
    WriteAscii(3, "STANDARD");
    const QString standard = WriteHandle(350);

    const std::pair<QString, QString> materials[] = {
        {byBlock, QStringLiteral("ByBlock")}, {byLayer, QStringLiteral("ByLayer")}, {global, QStringLiteral("Global")}};
    for (const auto& [handle, name] : materials) {
        WriteAscii(0, "MATERIAL");
        WritePair(5, handle);
        reactors(material);
        WriteAscii(100, "AcDbMaterial");
        WritePair(1, name);
    }

    WriteAscii(0, "MLINESTYLE");
    WritePair(5, standard);
    reactors(lineStyles);
    WriteAscii(100, "AcDbMlineStyle");
    WriteAscii(2, "Standard");
    WriteAscii(70, "     0");
    WritePair(3, QString());
    WriteAscii(62, "   256");
    WriteAscii(51, "90.0");
    WriteAscii(52, "90.0");
    WriteAscii(71, "     2");
    WriteAscii(49, "0.5");
    WriteAscii(62, "   256");
    WriteAscii(6, "BYLAYER");
    WriteAscii(49, "-0.5");
    WriteAscii(62, "   256");
    WriteAscii(6, "BYLAYER");

    if (!imageObjects_.isEmpty()) {
        // Works on a copy, so imageObjects_ stays as drawn. The root handle did not exist when the
        // images were drawn and is put into the remembered owner lines now. These lines already
        // alternate between codes and values, so they are appended without WritePair.
        QStringList objects = imageObjects_;
        for (const int line : imageOwnerLines_) {
            objects[line] = root;
        }
        for (const QString& line : objects) {
            appendLine(line);
        }
    }
    WriteAscii(0, "ENDSEC");
}

// --- entities ---

void TDrawDxf::FillRect(const TDrawRect& r)
{
    WriteEntityHead("SOLID");
    WriteAscii(100, "AcDbTrace");
    WriteBrushColor();
    // A SOLID takes its corners crosswise: top left, top right, bottom left, bottom right. Going
    // round the edge instead would give a bow-tie shape.
    WritePoint(0, r.left, r.top);
    WritePoint(1, r.right, r.top);
    WritePoint(2, r.left, r.bottom);
    WritePoint(3, r.right, r.bottom);
}

// Begins a new path; points collected before without an EndPath are dropped.
void TDrawDxf::MoveTo(int32_t x, int32_t y)
{
    path_.Clear();
    path_.AddPoint(x, y);
}

void TDrawDxf::LineTo(int32_t x, int32_t y)
{
    path_.AddPoint(x, y);
}

void TDrawDxf::BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3)
{
    path_.AddCurve(QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3));
}

// Opens a polyline whose vertices follow as separate entities (group 66). The caller goes on with
// writeVertex and must finish with writeSeqEnd. Between head and first vertex further groups may
// be added, as Circle does with its widths.
void TDrawDxf::writePolylineHead(bool closed)
{
    WriteEntityHead("POLYLINE");
    WriteLineWeight();
    WriteAscii(100, "AcDb2dPolyline");
    WritePenColor();
    WriteAscii(66, "1");
    WriteAscii(10, "0.00000");
    WriteAscii(20, "0.00000");
    WriteAscii(30, "0.00000");
    if (closed) {
        WriteAscii(70, "1");
    }
}

void TDrawDxf::writeVertex(int64_t x, int64_t y)
{
    WriteEntityHead("VERTEX");
    WriteAscii(100, "AcDbVertex");
    WriteAscii(100, "AcDb2dVertex");
    WritePoint(0, x, y);
}

void TDrawDxf::writeSeqEnd()
{
    WriteEntityHead("SEQEND");
}

void TDrawDxf::writePolyline(const QVector<QPoint>& points, bool closed)
{
    writePolylineHead(closed);
    for (const QPoint& p : points) {
        writeVertex(p.x(), p.y());
    }
    writeSeqEnd();
}

// Turns the stored path into plain points: line ends are taken over, curves become short straight
// pieces. An empty path gives an empty list.
QVector<QPoint> TDrawDxf::flattenPath()
{
    QVector<QPoint> points;
    const std::optional<QPoint> first = path_.First();
    if (!first) {
        return points;
    }
    points.append(*first);
    QPoint current = *first;
    bool isCurve = false;
    while (const std::optional<QPoint> next = path_.Next(isCurve)) {
        if (!isCurve) {
            points.append(*next);
            current = *next;
            continue;
        }
        // When Next has reported a curve, its two control points and its end are the three entries
        // before the cursor. The start is the point reached last.
        const int at = path_.Cursor - 3;
        const QPointF p0 = current;
        const QPointF p1 = path_.At(at);
        const QPointF p2 = path_.At(at + 1);
        const QPointF p3 = path_.At(at + 2);
        // Forty steps of 0.025, starting at 1 because the start point is already in the list; step
        // 40 has t = 1 and gives the end itself. For x values 0, 0, 100, 100 the middle step (t =
        // 0.5) gives 37.5 + 12.5 = 50.
        for (int i = 1; i <= 40; ++i) {
            const double t = i * 0.025;
            const double u = 1 - t;
            const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
            points.append(QPoint(TruncToInt32(a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x()),
                                 TruncToInt32(a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y())));
        }
        current = path_.At(at + 2);
    }
    return points;
}

// Writes the common part of a solid fill in brush colour, with one boundary announced by group 91.
// The caller writes that boundary and then calls writeHatchTail.
void TDrawDxf::writeHatchHead()
{
    WriteEntityHead("HATCH");
    WriteAscii(100, "AcDbHatch");
    WriteBrushColor();
    WriteAscii(10, "0.00000");
    WriteAscii(20, "0.00000");
    WriteAscii(30, "0.00000");
    WriteAscii(210, "0.0");
    WriteAscii(220, "0.0");
    WriteAscii(230, "1.0");
    WriteAscii(2, "SOLID");
    WriteAscii(70, "1");
    WriteAscii(71, "1");
    WriteAscii(91, "1");
}

void TDrawDxf::writeHatchTail(bool pathBoundary, int64_t seedX, int64_t seedY)
{
    WriteAscii(97, "1");
    // Names the next entity to be written as the source of the boundary. Circle and Ellipse write
    // their outline directly after this, so nothing that takes a handle may come between.
    WritePair(330, FormatHandle(static_cast<int64_t>(handle_) + 1));
    WriteAscii(75, "0");
    WriteAscii(76, "1");
    if (pathBoundary) {
        WriteAscii(47, "0.0");
    }
    WriteAscii(98, "1");
    WritePoint(0, seedX, seedY);
}

void TDrawDxf::EndPath(bool close, bool fill, bool stroke)
{
    // A single point draws nothing.
    if (path_.Count() < 2) {
        path_.Clear();
        return;
    }
    // Closing comes before flattening, so whatever it adds to the path is part of both fill and
    // outline. The outline is then written as an open polyline.
    if (close) {
        path_.Close();
    }
    const QVector<QPoint> points = flattenPath();
    if (points.isEmpty()) {
        path_.Clear();
        return;
    }
    // Version 12 knows no HATCH entity (a reader refuses one without its
    // subclass markers): the fill is left out there, as for ellipses.
    if (fill && version_ > 12) {
        writeHatchHead();
        WriteAscii(92, "7");
        WriteAscii(72, "0");
        WriteAscii(73, "1");
        // The count must equal the number of points that follow, as a reader uses it to find the
        // end of the boundary.
        WritePair(93, QString::number(points.size()));
        for (const QPoint& p : points) {
            WritePoint(0, p.x(), p.y());
        }
        writeHatchTail(true, 0, 0);
    }
    if (stroke) {
        // Two points are written as one LINE, shorter than a polyline with its vertices and end
        // record.
        if (points.size() == 2) {
            WriteEntityHead("LINE");
            WriteLineWeight();
            WriteAscii(100, "AcDbLine");
            WritePenColor();
            WritePoint(0, points[0].x(), points[0].y());
            WritePoint(1, points[1].x(), points[1].y());
        } else {
            writePolyline(points, false);
        }
    }
    path_.Clear();
}

// Angle in degrees from the centre to a point, counter-clockwise. dy is taken as cy - py, since
// device y runs downwards.
QString TDrawDxf::ArcAngle(int64_t cx, int64_t cy, int64_t px, int64_t py)
{
    const int64_t dx = px - cx;
    const int64_t dy = cy - py;
    TFixFloat angle(5, 0);
    // The axis directions are handled apart, which also avoids a division by zero. A point on the
    // centre itself gives 270.
    if (dx == 0) {
        angle.SetValue(dy > 0 ? 90.0 : 270.0);
    } else if (dy == 0) {
        angle.SetValue(dx > 0 ? 0.0 : 180.0);
    } else {
        angle.SetValue(std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * (180.0 / M_PI));
        // atan covers the right half only, so the left half is turned by 180 degrees; with five
        // decimals that is a raw value of 18000000. A point 100 to the left and 100 up gives -45 +
        // 180 = 135. Points to the lower right keep a negative angle.
        if (dx < 0) {
            angle.SetRawValue(angle.GetRawValue() + 18000000);
        }
    }
    return angle.Format(5);
}

void TDrawDxf::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    // The first two points are opposite corners of the box round the full circle, the last two
    // give the start and end directions. The radius comes from the width alone. Halves are cut: a
    // box from 0 to 101 has centre 50 and radius 50.
    const int64_t cx = (static_cast<int64_t>(x1) + x2) / 2;
    const int64_t cy = (static_cast<int64_t>(y1) + y2) / 2;
    WriteEntityHead("ARC");
    WriteLineWeight();
    WriteAscii(100, "AcDbCircle");
    WritePenColor();
    WritePoint(0, cx, cy);
    WriteCoordinate(40, (static_cast<int64_t>(x2) - x1) / 2);
    WriteAscii(100, "AcDbArc");
    WritePair(50, ArcAngle(cx, cy, x3, y3));
    WritePair(51, ArcAngle(cx, cy, x4, y4));
}

void TDrawDxf::Circle(int32_t x, int32_t y, int32_t r, bool fill)
{
    if (fill && version_ < 14) {
        // Two half-circle segments of bulge 1, as wide as the radius, paint the disc.
        writePolylineHead(true);
        WriteCoordinate(40, r);
        WriteCoordinate(41, r);
        // With radius 100 the vertices lie 50 from the centre and the line is 100 wide, so the
        // stroke reaches from the centre to the edge.
        writeVertex(static_cast<int64_t>(x) - r / 2, y);
        WriteAscii(42, "1.0");
        writeVertex(static_cast<int64_t>(x) + r / 2, y);
        WriteAscii(42, "1.0");
        writeSeqEnd();
    } else if (fill) {
        writeHatchHead();
        WriteAscii(92, "1");
        WriteAscii(93, "1");
        WriteAscii(72, "2");
        WritePoint(0, x, y);
        WriteCoordinate(40, r);
        WriteAscii(50, "0.0");
        WriteAscii(51, "360.0");
        WriteAscii(73, "1");
        writeHatchTail(false, x, y);
    }
    // The outline is written for filled and open circles alike. After a hatch it is the entity
    // that the hatch's tail refers to.
    WriteEntityHead("CIRCLE");
    WriteLineWeight();
    WriteAscii(100, "AcDbCircle");
    WritePenColor();
    WritePoint(0, x, y);
    WriteCoordinate(40, r);
}

// The end of the longer half axis, relative to the centre. Ellipse measures its ratio against the
// same axis, so both must choose by the same test.
void TDrawDxf::writeEllipseAxis(int32_t rx, int32_t ry)
{
    if (rx < ry) {
        WritePoint(1, 0, -static_cast<int64_t>(ry));
    } else {
        WritePoint(1, -static_cast<int64_t>(rx), 0);
    }
}

void TDrawDxf::Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry, bool fill)
{
    const bool tall = rx < ry;
    // Shorter by longer half axis, so not above 1: 50 by 100 gives 0.5. Two zero radii give NaN,
    // which FormatReal writes as 1.0.
    const double ratio = tall ? static_cast<double>(rx) / ry : static_cast<double>(ry) / rx;
    if (fill && version_ >= 14) {
        writeHatchHead();
        WriteAscii(92, "1");
        WriteAscii(93, "1");
        WriteAscii(72, "3");
        WritePoint(0, x, y);
        writeEllipseAxis(rx, ry);
        WritePair(40, FormatReal(ratio));
        WritePair(50, tall ? QStringLiteral(" 90.0") : QStringLiteral("0.0"));
        WritePair(51, tall ? QStringLiteral("450.0") : QStringLiteral("360.0"));
        WriteAscii(73, "1");
        writeHatchTail(false, x, y);
    }
    WriteEntityHead("ELLIPSE");
    WriteLineWeight();
    WriteAscii(100, "AcDbEllipse");
    WritePenColor();
    WritePoint(0, x, y);
    writeEllipseAxis(rx, ry);
    WriteAscii(210, "0.0");
    WriteAscii(220, "0.0");
    WriteAscii(230, "1.0");
    WritePair(40, FormatReal(ratio));
    // The parameters span one full turn, from 0 to 2 pi, or from pi/2 to 5 pi/2 for a tall
    // ellipse.
    WritePair(41, tall ? QStringLiteral("1.5707963267949") : QStringLiteral("0.0"));
    WritePair(42, tall ? QStringLiteral("7.8539816339745") : QStringLiteral("6.2831853071796"));
}

void TDrawDxf::Triangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    // Widened to 64 bits so that adding width or height cannot overflow near the edge of the
    // 32-bit range.
    const int64_t x0 = x, y0 = y;
    const int64_t right = x0 + w;
    const int64_t apexX = x0 + w / 2;
    const int64_t apexY = y0 - h;
    if (fill) {
        WriteEntityHead("SOLID");
        WriteAscii(100, "AcDbTrace");
        WritePenColor();
        WritePoint(0, x0, y0);
        WritePoint(1, right, y0);
        WritePoint(2, apexX, apexY);
        // A SOLID has four corners; repeating the apex makes it a triangle.
        WritePoint(3, apexX, apexY);
        return;
    }
    writePolylineHead(true);
    writeVertex(x0, y0);
    writeVertex(right, y0);
    writeVertex(apexX, apexY);
    writeSeqEnd();
}

void TDrawDxf::Rectangle(int32_t x, int32_t y, int32_t w, int32_t h, bool fill)
{
    const int64_t x0 = x, y0 = y;
    const int64_t x1 = x0 + w, y1 = y0 + h;
    // The filled form uses the pen colour, unlike FillRect, which uses the brush, and it gets no
    // separate outline.
    if (fill) {
        WriteEntityHead("SOLID");
        WriteAscii(100, "AcDbTrace");
        WritePenColor();
        WritePoint(0, x0, y0);
        WritePoint(1, x1, y0);
        WritePoint(2, x0, y1);
        WritePoint(3, x1, y1);
        return;
    }
    writePolylineHead(true);
    // The outline goes round the corners in order, unlike the crosswise order of the filled form
    // above.
    writeVertex(x0, y0);
    writeVertex(x1, y0);
    writeVertex(x1, y1);
    writeVertex(x0, y1);
    writeSeqEnd();
}

// --- text ---

void TDrawDxf::EstimateTextExtent(const QString& text, int32_t& width, int32_t& height) const
{
    // There is no font to measure with, so the width is estimated: ASCII and half-width katakana
    // count half the height, other characters the full height.
    height = font_.Height;
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c <= 0x7F || (c >= 0xFF66 && c <= 0xFF9F)) {
            sum = std::trunc(sum + font_.Height * 0.5);
        } else {
            sum += font_.Height;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                ++i; // one character, one full width
            }
        }
    }
    // At ratio 100 the factor is 1.5. One ASCII and one full-width character at height 250 sum to
    // 125 + 250 = 375 and give 562 (562.5 cut).
    width = TruncToInt32(font_.WidthRatio * 0.015 * sum);
}

int32_t TDrawDxf::TextWidth(const QString& text)
{
    int32_t width = 0, height = 0;
    EstimateTextExtent(text, width, height);
    return width;
}

void TDrawDxf::TextExtent(const QString& text, int32_t& width, int32_t& height)
{
    EstimateTextExtent(text, width, height);
}

// At ratio 100, a text estimated at 375 and asked into 300 gives 80. A text that fits, or an empty
// one, gives the current ratio.
int32_t TDrawDxf::FitTextRatio(int32_t width, const QString& text)
{
    const int32_t estimated = TextWidth(text);
    if (estimated > 0 && width < estimated) {
        return TruncToInt32(width * 100.0 / estimated);
    }
    return font_.WidthRatio;
}

// FaceName holds a name from the STYLE table here, as set by SetFontType, and not the name of a
// font.
QString TDrawDxf::styleName() const
{
    return font_.FaceName;
}

void TDrawDxf::TextOut(int32_t x, int32_t y, uint8_t code, const QString& rawText)
{
    const QString text = RemoveLineBreaks(rawText);
    int32_t w = 0, h = 0;
    EstimateTextExtent(text, w, h);
    // px, py is the insertion point (groups 10, 20) and ax, ay the alignment point (groups 11,
    // 21). j and k become the justification groups 72 and 73; while both are 0 the alignment point
    // is left out.
    int64_t px = x, py = y, ax = x, ay = y;
    int j = 0, k = 0;
    const int horizontal = code & 7;
    const int vertical = code & 0x38;
    if (fontType_ == 3 || fontType_ == 4) {
        // Vertical writing runs downwards, so the estimated width w lies along y and h across x.
        // The justification stays at "top", and the anchor itself is moved: up by half the length
        // for middle, by the full length for bottom.
        k = 3;
        if (horizontal == 1) {
            ax += h / 2;
        } else if (horizontal == 2 || horizontal == 4) {
            ax -= h / 2;
        }
        if (vertical == 16) {
            ay -= w / 2;
        } else if (vertical == 32) {
            ay -= w;
        }
        px = ax;
        py = ay;
    } else {
        // In horizontal writing the anchor stays at x, y and the reader aligns by it; the estimate
        // affects the insertion point alone. Code 18 (centre, middle) gives j = 1, k = 2 and an
        // insertion point w/2 to the left and h/2 lower.
        if (horizontal == 2) {
            j = 1;
            px -= w / 2;
        } else if (horizontal == 4) {
            j = 2;
            px -= w;
        }
        if (vertical == 8) {
            k = 3;
            py += h;
        } else if (vertical == 16) {
            k = 2;
            py += h / 2;
        } else if (vertical == 32) {
            k = 1;
        }
    }
    WriteEntityHead("TEXT");
    WriteFontColor();
    WriteAscii(100, "AcDbText");
    WritePoint(0, px, py);
    WriteCoordinate(40, font_.Height);
    WritePair(1, text);
    if (font_.WidthRatio != 100) {
        WritePair(41, fixed(font_.WidthRatio / 100.0, 2));
    }
    int64_t angle = font_.Angle;
    // Angles are in tenths of a degree; -900 becomes 2700 and is written 270.0. One turn is added,
    // no more.
    if (angle < 0) {
        angle += 3600;
    }
    WritePair(50, fixed(angle / 10.0, 1));
    WritePair(7, styleName());
    if (j > 0) {
        WritePair(72, QString::number(j));
    }
    if (j > 0 || k > 0) {
        WritePoint(1, ax, ay);
    }
    // The second marker is part of the TEXT record: group 73 has to stand behind it.
    WriteAscii(100, "AcDbText");
    if (k > 0) {
        WritePair(73, QString::number(k));
    }
}

void TDrawDxf::TextOutFit(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    const int32_t estimated = TextWidth(text);
    // A text that fits is drawn as it is. The test for 0 or below also guards the division further
    // down.
    if (estimated <= width || estimated <= 0) {
        TextOut(x, y, code, text);
        return;
    }
    // The narrower ratio applies to this one text. TextOut reads it from font_ for its own
    // estimate as well as for group 41, so it has to be set during the call and put back
    // afterwards.
    const int32_t saved = font_.WidthRatio;
    font_.WidthRatio = TruncToInt32(width * 100.0 / estimated);
    TextOut(x, y, code, text);
    font_.WidthRatio = saved;
}

void TDrawDxf::TextBox(int32_t x, int32_t y, int32_t width, uint8_t code, const QString& text)
{
    if (version_ <= 12) {
        // Version 12 has no MTEXT: one TEXT anchored the same way.
        TextOut(x, y, code, text);
        return;
    }
    int attachment = 1;
    // Attachment points count in rows from the top left: 18 is middle (16) plus centre (2) and
    // gives 5. Codes without a row or a column give top left.
    switch (code) {
    case 9: attachment = 1; break;
    case 10: attachment = 2; break;
    case 12: attachment = 3; break;
    case 17: attachment = 4; break;
    case 18: attachment = 5; break;
    case 20: attachment = 6; break;
    case 33: attachment = 7; break;
    case 34: attachment = 8; break;
    case 36: attachment = 9; break;
    default: attachment = 1; break;
    }
    WriteEntityHead("MTEXT");
    WriteAscii(100, "AcDbMText");
    WritePoint(0, x, y);
    WriteCoordinate(40, font_.Height);
    WriteCoordinate(41, width);
    WritePair(71, QString::number(attachment));
    WriteAscii(72, "1");
    // A value must stay on one line: line breaks become paragraph codes. The
    // pieces are cut on the bytes as they will be written (escapes included).
    const QByteArray bytes = EncodeValue(replaceLineBreaksByParagraphs(text));
    const int length = static_cast<int>(bytes.size());
    int position = 0;
    QByteArray piece;
    // Pieces of at most 250 bytes: group 3 for those with more to come, group 1 for the last. 600
    // ASCII characters give 250 and 250 as group 3 and 100 as group 1. The pieces are decoded
    // again because WritePair takes text; escapes are ASCII and pass through unchanged.
    while (position < length) {
        position = CopyTextChunk(piece, bytes, position, 250);
        WritePair(position < length ? 3 : 1, platform::fromCp932(piece));
    }
    if (fontType_ == 3 || fontType_ == 4) {
        WriteAscii(50, "270.0");
    }
    WritePair(7, styleName());
    WriteAscii(1001, "ACAD");
    WriteAscii(1000, "MTEXTBEGIN");
    WriteAscii(1070, "44");
    WriteAscii(1040, "0.8");
    WriteAscii(1000, "MTEXTEND");
}

// Writes to two places: a dictionary, a reactor and the image definition go to imageObjects_,
// which writeObjects puts into the file later, and the IMAGE entity goes to the sink in use. The
// records refer to one another, so value lines whose handle is not known yet are remembered by
// index and filled in afterwards. The pixels are not written; the file is referred to by name.
void TDrawDxf::DrawImage(int32_t x, int32_t y, int32_t w, int32_t h, const QImage*, int32_t pw, int32_t ph,
                         const QString& fileName)
{
    // A pixel size of 0 would write infinite scales; version 12 has no images.
    if (pw <= 0 || ph <= 0 || version_ <= 12) {
        return;
    }
    // Device units per pixel: a width of 2000 for 400 pixels gives 5.
    const double sx = static_cast<double>(w) / pw;
    const double sy = static_cast<double>(h) / ph;

    const Sink sink = sink_;
    sink_ = Sink::Images;
    WriteAscii(0, "DICTIONARY");
    const QString dictionary = WriteHandle(5);
    WriteAscii(102, "{ACAD_REACTORS");
    WriteAscii(330, "C");
    // The owner is the root dictionary, whose handle exists only when End runs. Both owner lines
    // are noted here and filled in by writeObjects.
    imageOwnerLines_.append(static_cast<int>(imageObjects_.size()) - 1);
    WriteAscii(102, "}");
    WriteAscii(330, "C");
    imageOwnerLines_.append(static_cast<int>(imageObjects_.size()) - 1);
    WriteAscii(100, "AcDbDictionary");
    WriteAscii(281, "1");
    WritePair(3, imageName(fileName));
    WriteAscii(350, "0");
    // Index of the value just written. It stays right as long as lines are appended and none are
    // inserted.
    const int definitionLine = static_cast<int>(imageObjects_.size()) - 1;

    WriteAscii(0, "IMAGEDEF_REACTOR");
    const QString reactor = WriteHandle(5);
    WriteAscii(330, "0");
    const int reactorOwner1 = static_cast<int>(imageObjects_.size()) - 1;
    WriteAscii(100, "AcDbRasterImageDefReactor");
    WriteAscii(90, "2");
    WriteAscii(330, "0");
    const int reactorOwner2 = static_cast<int>(imageObjects_.size()) - 1;

    WriteAscii(0, "IMAGEDEF");
    const QString definition = WriteHandle(5);
    WriteAscii(102, "{ACAD_REACTORS");
    WritePair(330, dictionary);
    WritePair(330, reactor);
    WriteAscii(102, "}");
    WritePair(330, dictionary);
    WriteAscii(100, "AcDbRasterImageDef");
    WriteAscii(90, "0");
    WritePair(1, fileName);
    WritePair(10, fixed(pw, 1));
    WritePair(20, fixed(ph, 1));
    WritePair(11, fixed(sx * 1000, 6));
    WritePair(21, fixed(sy * 1000, 6));
    WriteAscii(280, "1");
    WriteAscii(281, "3");
    // Has to be set back before the entity, which would otherwise land among the objects.
    sink_ = sink;

    WriteEntityHead("IMAGE");
    // Read right after the entity head, while handle_ is still the image's own.
    const QString image = FormatHandle(handle_);
    WriteAscii(100, "AcDbRasterImage");
    // An IMAGE is placed by its lower left corner, which in device values is y + h.
    WritePoint(0, x, static_cast<int64_t>(y) + h);
    WritePair(11, fixed(sx / 1000, 6));
    WriteAscii(21, "0");
    WriteAscii(31, "0");
    WriteAscii(12, "0");
    WritePair(22, fixed(sy / 1000, 6));
    WriteAscii(32, "0");
    WritePair(13, fixed(pw, 1));
    WritePair(23, fixed(ph, 1));
    WritePair(340, definition);
    WriteAscii(70, "1");
    WriteAscii(280, "0");
    WriteAscii(281, "50");
    WriteAscii(282, "50");
    WriteAscii(283, "0");
    WritePair(360, reactor);

    // Now both handles exist: the dictionary entry gets the definition, and the reactor gets the
    // image as its owner in two places.
    imageObjects_[definitionLine] = definition;
    imageObjects_[reactorOwner1] = image;
    imageObjects_[reactorOwner2] = image;
    imageDictionaries_.append(dictionary);
}

// --- state ---

void TDrawDxf::SetPenWidth(int32_t code)
{
    penWidth_ = code;
}

void TDrawDxf::SetPenColor(int32_t color)
{
    penColor_ = color;
}

void TDrawDxf::SetPenStyle(int32_t style, int32_t percent)
{
    penStyle_ = style;
    penScale_ = percent;
}

void TDrawDxf::SetPen(const TPenSet& pen, int32_t percent)
{
    penWidth_ = pen.Width;
    penColor_ = pen.Color;
    penStyle_ = pen.Style;
    penScale_ = percent;
}

void TDrawDxf::SetBrushColor(int32_t color)
{
    brushColor_ = color;
}

// Sets style name and writing direction together; types 3 and 4 are vertical and turned by 270
// degrees, held as 2700 tenths. The angle is overwritten, so a different one has to be set after
// this call. Other types keep name and angle.
void TDrawDxf::SetFontType(int32_t type)
{
    fontType_ = type;
    switch (type) {
    case 1: font_.FaceName = QStringLiteral("Mincho"), font_.Angle = 0; break;
    case 2: font_.FaceName = QStringLiteral("Gothic"), font_.Angle = 0; break;
    case 3: font_.FaceName = QStringLiteral("Mincho-Tate"), font_.Angle = 2700; break;
    case 4: font_.FaceName = QStringLiteral("Gothic-Tate"), font_.Angle = 2700; break;
    default: break;
    }
}

void TDrawDxf::SetFontName(const QString& faceName, int32_t type)
{
    // Of the face name only a leading "@" matters, and only for types 5 and 6, where it chooses
    // the vertical style: "@MS Gothic" with type 6 gives type 4. The font itself is replaced by
    // one of the four styles.
    const bool vertical = faceName.startsWith(u'@');
    if (type >= 1 && type <= 4) {
        SetFontType(type);
    } else if (type == 5) {
        SetFontType(vertical ? 3 : 1);
    } else if (type == 6) {
        SetFontType(vertical ? 4 : 2);
    }
}

void TDrawDxf::SetFontHeight(int32_t height)
{
    font_.Height = height;
}

void TDrawDxf::SetFontSize(int32_t points)
{
    // The result is cut to whole units: 10 points give 352.
    SetFontHeight(TruncToInt32(points * PointToHundredthMm));
}

void TDrawDxf::SetFontWidthRatio(int32_t percent)
{
    font_.WidthRatio = percent;
}

void TDrawDxf::SetFontColor(int32_t color)
{
    font_.Color = color;
}

void TDrawDxf::SetFontStyle(bool bold, bool italic, bool underline)
{
    font_.Bold = bold;
    font_.Italic = italic;
    font_.Underline = underline;
}

void TDrawDxf::SetFontAngle(int32_t degrees)
{
    // Held in tenths, so 90 becomes 900. The product is formed in 64 bits and clamped, as a large
    // argument would overflow 32 bits.
    font_.Angle = ClampToInt32(static_cast<int64_t>(degrees) * 10);
}

void TDrawDxf::SetFont(const TFontSet& font)
{
    font_.Height = font.Height;
    font_.WidthRatio = font.WidthRatio;
    font_.Color = font.Color;
    font_.Bold = font.Bold;
    font_.Italic = font.Italic;
    font_.Underline = font.Underline;
    font_.Angle = ClampToInt32(static_cast<int64_t>(font.Angle) * 10);
    // Type 0 keeps the current style name along with the angle just set. For other types the style
    // is chosen last, by face name when there is one.
    if (font.Type == 0) {
        return;
    }
    if (font.FaceName.isEmpty()) {
        SetFontType(font.Type);
    } else {
        SetFontName(font.FaceName, font.Type);
    }
}

} // namespace quarn::draw
