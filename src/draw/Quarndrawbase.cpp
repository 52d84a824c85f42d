/*
 * Gives the drawing back-ends their common ground: reals and 64-bit results are brought into
 * 32-bit device values by clamping, optional device operations do nothing until a back-end
 * overrides them, and CAD layers are kept in a list with one of them current. The list owns the
 * layers while the current one is a weak reference, so clearing the list also ends the selection.
 * CopyTextChunk cuts code page 932 bytes into pieces and relies on unitLength to tell where a
 * character or escape ends.
 */
#include "draw/Quarndrawbase.h"

#include "draw/Quarndrawobject.h"

#include <QFont>
#include <cmath>
#include <limits>

namespace quarn::draw {

int32_t ClampToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t TruncToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // The bounds are tested before the cast because converting a real outside the int32_t range is
    // undefined in C++. Both bounds are exact as doubles.
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(std::trunc(value));
}

TFontDescription::TFontDescription() : FaceName(QStringLiteral("ＭＳ 明朝")) {}

void TFontDescription::AssignFromFont(const QFont& font, int32_t color)
{
    // pointSizeF() is -1 for a font sized in pixels, so such a font gets height 0. A 10 point font
    // gives 352.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 0.0;
    Height = TruncToInt32(points * PointToHundredthMm);
    FaceName = font.family();
    Color = color;
    WidthRatio = 100;
    Bold = font.bold();
    Italic = font.italic();
    Underline = font.underline();
    Angle = 0;
}

TDrawBase::~TDrawBase() = default;

void TDrawBase::EndPath(bool, bool, bool) {}
void TDrawBase::DrawImage(int32_t, int32_t, int32_t, int32_t, const QImage*, int32_t, int32_t, const QString&) {}
void TDrawBase::Initialize() {}
void TDrawBase::StartDocument() {}
void TDrawBase::EndDocument() {}
void TDrawBase::SetPrintOffset(int32_t, int32_t) {}
int32_t TDrawBase::SetClipRegion(int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}
void TDrawBase::SelectClipRegion(int32_t) {}
void TDrawBase::ClearClipRegion() {}
double TDrawBase::GetPrintScale()
{
    return 0.0;
}
void TDrawBase::GetPageSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
}
void TDrawBase::SetFitToPage(bool) {}
void TDrawBase::NewPage() {}
void TDrawBase::GetPrintableSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
}
void TDrawBase::FitToPage(int32_t, int32_t, int32_t, int32_t) {}
void TDrawBase::ResetFit() {}
bool TDrawBase::SaveToFile(const QString&)
{
    return true;
}

void TDrawBase::AddLayer(const TCadLayer& layer)
{
    layers_.append(std::make_shared<TCadLayer>(layer));
}

bool TDrawBase::SelectLayer(const QString& name)
{
    for (const auto& layer : layers_) {
        if (layer->Name == name) {
            currentLayer_ = layer;
            return true;
        }
    }
    return false;
}

void TDrawBase::ClearLayers()
{
    layers_.clear();
    currentLayer_.reset();
}

namespace {

bool isLeadByte932(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Length of the unit that starts at i: a double-byte character, a "\P" or
// "\U+XXXX" escape, or one byte.
int unitLength(const QByteArray& text, int i)
{
    const int length = static_cast<int>(text.size());
    const auto byte = static_cast<unsigned char>(text.at(i));
    // The lead byte test comes first: a trail byte 0x5C equals the backslash, and taken together
    // with its lead byte it cannot start an escape.
    if (isLeadByte932(byte)) {
        return i + 1 < length ? 2 : 1;
    }
    if (byte == '\\' && i + 1 < length) {
        if (text.at(i + 1) == 'P') {
            return 2;
        }
        if (i + 6 < length && text.at(i + 1) == 'U' && text.at(i + 2) == '+' && isHexDigit(text.at(i + 3)) &&
            isHexDigit(text.at(i + 4)) && isHexDigit(text.at(i + 5)) && isHexDigit(text.at(i + 6))) {
            return 7;
        }
    }
    return 1;
}

} // namespace

int TDrawBase::CopyTextChunk(QByteArray& buffer, const QByteArray& text, int position, int maxBytes)
{
    const int length = static_cast<int>(text.size());
    buffer.clear();
    if (position < 0) {
        position = 0;
    }
    if (position >= length) {
        return length;
    }
    // Summed in 64 bits, since position plus a large maxBytes could pass the int range. A negative
    // maxBytes counts as 0.
    const int64_t wanted = static_cast<int64_t>(position) + std::max(maxBytes, 0);
    if (wanted >= length) {
        buffer = text.mid(position);
        return length;
    }
    // Walk the units from the start so that lead and trail bytes are told apart
    // by position, not by value.
    int i = 0;
    while (i < position) {
        i += unitLength(text, i);
    }
    // When position lies inside a unit the scan has stepped past it; the piece then starts at
    // position itself.
    const int start = i > position ? position : i;
    // For the bytes a, 0x83, 0x5C and maxBytes 2, the first unit ends at 1 and the next would end
    // at 3, so the piece is the single byte a and 1 is returned.
    int cut = start;
    int j = start;
    while (j < length) {
        const int next = j + unitLength(text, j);
        if (next > wanted) {
            break;
        }
        j = next;
        cut = j;
    }
    if (cut == start) {
        // A unit longer than the piece size: take it whole so the caller's loop
        // always moves on.
        cut = start + unitLength(text, start);
    }
    buffer = text.mid(start, cut - start);
    return cut;
}

} // namespace quarn::draw
