/*
 * Measures Japanese text and writes the PDF font objects for it. Measuring looks up each UTF-16
 * unit in a sorted advance table, chosen by fixed or proportional face and by direction, and
 * scales the result to 1/100 mm. For vertical text, SplitRuns also cuts the string into upright
 * and rotated stretches. BuildFont writes the Type0 font, which refers to a descendant, which in
 * turn refers to a descriptor; all three carry the same base font name. The constructor fixes the
 * flags and baseline factor that the other methods read.
 */
#include "pdf/Pdfcidfont.h"

#include "pdf/Pdfcidclass.h"
#include "pdf/Pdfcidmetrics.h"
#include "pdf/Pdfglue.h"
#include "pdf/Pdfobjects.h"

namespace quarn::pdf::build {

namespace {
// One em is 200 table units, so this is kEm / 200; kDescent is 0.14 of kEm, matching the -140 of
// the descriptor.
constexpr double kUnit = 0.17639; // 1/100 mm per table unit and point
constexpr double kEm = 35.278;
constexpr double kDescent = 4.93892;
} // namespace

// Binary search over ranges that include both ends, so the table must be sorted and free of
// overlaps. A character in no range, or an empty table, gives 200, a full em.
int CidAdvance(const TCidAdvanceRange* table, int count, char16_t c)
{
    int low = 0, high = count - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (c < table[mid].first)
            high = mid - 1;
        else if (c > table[mid].last)
            low = mid + 1;
        else
            return table[mid].value;
    }
    return 200;
}

TCidFontSet::TCidFontSet(int fontId, int vertical, bool bold, bool italic, int encodingOption)
    : TBasicFontSet(fontId, vertical, bold, italic, encodingOption)
{
    // These are the PDF font descriptor flags: 1 fixed pitch, 2 serif, 4 symbolic. MS-Mincho has
    // all three, 1 + 2 + 4 = 7; MS-Gothic lacks serif and MS-PMincho fixed pitch. Bold and italic
    // add their own bits below.
    switch (fontId) {
    case 21:
        flags_ = 7;
        break;
    case 22:
        flags_ = 5;
        break;
    case 23:
        flags_ = 6;
        break;
    default:
        flags_ = 4;
        break;
    }
    if (bold)
        flags_ += 0x40000;
    if (italic)
        flags_ += 0x40;
    // Vertical text gets no baseline shift. Otherwise the factor is the descent at size 1, so size
    // 10 shifts by 49.3892, about half a millimetre.
    offsetFactor_ = vertical != 0 ? 0.0 : Descent(1.0);
}

bool TCidFontSet::IsProportional() const
{
    return FontId() != 21 && FontId() != 22;
}

QByteArray TCidFontSet::BaseFontName() const
{
    QByteArray name;
    switch (FontId()) {
    case 21:
        name = "MS-Mincho";
        break;
    case 22:
        name = "MS-Gothic";
        break;
    case 23:
        name = "MS-PMincho";
        break;
    case 24:
        name = "MS-PGothic";
        break;
    default:
        return {};
    }
    // One comma precedes the styles however many there are, as in "MS-Gothic,BoldItalic".
    if (IsBold() || IsItalic()) {
        name += ',';
        if (IsBold())
            name += "Bold";
        if (IsItalic())
            name += "Italic";
    }
    return name;
}

QByteArray TCidFontSet::CMapName() const
{
    QByteArray base;
    switch (EncodingOption()) {
    case 1:
        base = "UniJIS2004-UTF8-";
        break;
    case 2:
        base = "UniJIS-UTF16-";
        break;
    case 3:
        base = "UniJIS2004-UTF16-";
        break;
    case 4:
        base = "UniJIS-UTF32-";
        break;
    case 5:
    case 6:
        base = IsProportional() ? "90msp-RKSJ-" : "90ms-RKSJ-";
        break;
    default:
        base = "UniJIS-UTF8-";
        break;
    }
    // The last letter sets the writing direction and must agree with the WMode that
    // BuildDescendant writes.
    return base + (IsVertical() ? 'V' : 'H');
}

// 90ms-RKSJ gives the byte 20 (the ASCII space) CID 231, the half-width
// space. A viewer without the face finds that glyph in a substitute font by
// its Unicode, which the Adobe-Japan1 tables give as U+2002 (en space); the
// usual Japanese fonts have no such glyph, so a box is drawn in every gap
// (poppler with the IPA fonts). The fixed faces therefore write no space
// glyph but move on by the space's own advance, the width 500 of the W array
// or, written vertically, the 1000 of DW2. The proportional CMap gives CID 1,
// which every substitute draws blank, and the Unicode CMaps are left as well.
int TCidFontSet::SpaceAdjustment() const
{
    if (IsProportional() || (EncodingOption() != 5 && EncodingOption() != 6))
        return 0;
    // The signs fit the PDF TJ operator, which subtracts thousandths of the text size: -500 moves
    // half an em to the right, 1000 a full em down.
    return IsVertical() ? 1000 : -500;
}

int TCidFontSet::HorizontalAdvance(char16_t c) const
{
    return IsProportional() ? CidAdvance(kHorizontalProportional, kHorizontalProportionalCount, c)
                            : CidAdvance(kHorizontalFixed, kHorizontalFixedCount, c);
}

int TCidFontSet::VerticalAdvance(char16_t c) const
{
    return IsProportional() ? CidAdvance(kVerticalProportional, kVerticalProportionalCount, c)
                            : CidAdvance(kVerticalFixed, kVerticalFixedCount, c);
}

double TCidFontSet::HorizontalExtent(char16_t c) const
{
    // In a vertical column each character takes the full em across, whatever its advance;
    // VerticalExtent does the same for the height of a horizontal line.
    return IsVertical() ? kEm : HorizontalAdvance(c) * kUnit;
}

double TCidFontSet::VerticalExtent(char16_t c) const
{
    return IsVertical() ? VerticalAdvance(c) * kUnit : kEm;
}

// Shift-JIS text is written with the code page 932 twins of a few JIS
// characters (Pdfglue.h); the measurement follows the same characters.
namespace {
char16_t twin(char16_t c)
{
    // The replacement can change the class as well as the width: U+2016 would stand upright, but
    // its twin U+2225 is rotated. It is one unit for one, so positions in the text stay valid. The
    // extent and advance methods do not apply it; their callers here do.
    switch (c) {
    case 0x301C:
        return 0xFF5E;
    case 0x2212:
        return 0xFF0D;
    case 0x2016:
        return 0x2225;
    case 0x00A2:
        return 0xFFE0;
    case 0x00A3:
        return 0xFFE1;
    case 0x00AC:
        return 0xFFE2;
    default:
        return c;
    }
}
} // namespace

double TCidFontSet::CharHeight(double size, double widthRatio, char16_t c) const
{
    // The width ratio, in percent, acts along the writing direction, so it scales the height only
    // in vertical text. A full-em advance of 200 at size 10 and ratio 50 gives 176.39.
    const double g = IsVertical() ? widthRatio / 100.0 : 1.0;
    return g * (size * VerticalExtent(twin(c)));
}

double TCidFontSet::CharWidth(double size, double widthRatio, char16_t c) const
{
    const double g = IsVertical() ? 1.0 : widthRatio / 100.0;
    return g * (size * HorizontalExtent(twin(c)));
}

double TCidFontSet::TextWidth(double size, double widthRatio, const QString& text) const
{
    double sum = 0.0;
    for (const QChar ch : text) {
        // Each UTF-16 unit is measured alone, so a surrogate pair counts as two characters.
        const char16_t c = twin(ch.unicode());
        sum += IsVertical() ? VerticalExtent(c) : HorizontalExtent(c);
    }
    return sum * size * widthRatio / 100.0;
}

double TCidFontSet::SplitRuns(double size, double widthRatio, const QString& text, std::vector<TTextRun>& runs) const
{
    runs.clear();
    // Turns table units into 1/100 mm: at size 10 and ratio 100 the factor is 1.7639, and an
    // advance of 200 becomes 352.78.
    const double k = size * kUnit * widthRatio / 100.0;
    const int n = int(text.size());
    // The blank matches neither 'v' nor 'h', so the first character always opens a run; the test
    // for a positive length then keeps this starting state out of the list.
    char kind = ' ';
    double accumulated = 0.0;
    int start = 0;
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = twin(text.at(i).unicode());
        const char x = CidCharClass(c, IsProportional());
        // Rotated characters lie on their side, so their horizontal advance runs down the column.
        // TextWidth takes the vertical table for every character of vertical text, so its sum need
        // not equal this total.
        const double w = x == 'h' ? HorizontalAdvance(c) : VerticalAdvance(c);
        if (x == kind) {
            accumulated += w;
        } else {
            if (accumulated > 0) {
                runs.push_back({kind, accumulated * k, start, i - start});
                total += accumulated * k;
            }
            kind = x;
            accumulated = w;
            start = i;
        }
    }
    // The last run has no change of kind to end it and is added here. Empty text therefore still
    // yields one run, of kind ' ' with length and count 0.
    runs.push_back({kind, accumulated * k, start, n - start});
    total += accumulated * k;
    return total;
}

double TCidFontSet::Descent(double size) const
{
    return size * kDescent;
}

double TCidFontSet::BaselineOffset(double size) const
{
    return size * offsetFactor_;
}

bool TCidFontSet::BuildFont(PdfFont& font, int)
{
    auto dictionary = font.NewDictionary();
    if (!dictionary)
        return false;
    const QByteArray baseName = BaseFontName();
    if (!dictionary->AddName(kType, kFont) || !dictionary->AddName("BaseFont", baseName) ||
        !dictionary->AddName(kSubtype, "Type0"))
        return false;
    auto descendant = font.NewObject();
    if (!descendant)
        return false;
    const QByteArray cmap = CMapName();
    if (cmap.isEmpty() || !dictionary->AddName("Encoding", cmap))
        return false;
    // Any failing step returns at once, before CloseAll, so false means that the font is
    // incomplete.
    if (!BuildDescendant(font, *descendant))
        return false;
    QByteArray fonts = BeginArray();
    AppendRef(fonts, *descendant);
    if (!dictionary->AddArray("DescendantFonts", fonts))
        return false;
    return font.CloseAll();
}

bool TCidFontSet::BuildDescendant(PdfFont& font, PdfObject& descendant)
{
    auto dictionary = descendant.NewDictionary();
    if (!dictionary)
        return false;
    const QByteArray widths = IsProportional() ? kProportionalWidths : kFixedWidths;
    auto info = dictionary->NewSubDictionary();
    if (!info || !info->AddLiteral("Registry", "Adobe") || !info->AddLiteral("Ordering", "Japan1") ||
        !info->AddInt("Supplement", 2) || !info->Close())
        return false;
    auto descriptor = font.NewObject();
    if (!descriptor || !BuildDescriptor(*descriptor))
        return false;
    const QByteArray baseName = BaseFontName();
    if (!dictionary->AddName(kType, kFont) || !dictionary->AddName(kSubtype, "CIDFontType0") ||
        !dictionary->AddName("BaseFont", baseName) || !dictionary->AddDictionary("CIDSystemInfo", *info) ||
        !dictionary->AddRef("FontDescriptor", descriptor))
        return false;
    if (IsVertical()) {
        // Vertical text keeps the W widths and adds vertical metrics: DW2 puts the origin at 880
        // and moves down a full em, while W2 gives CIDs 8720 to 8820 a half-em step of -500.
        if (!dictionary->AddInt("WMode", 1) || !dictionary->AddInt("DW", 1000) || !dictionary->AddArray("W", widths) ||
            !dictionary->AddArray("DW2", "[880 -1000]") || !dictionary->AddArray("W2", "[8720 8820 -500 500 1000]"))
            return false;
    } else if (!dictionary->AddInt("DW", 1000) || !dictionary->AddArray("W", widths)) {
        return false;
    }
    return descendant.CloseAll();
}

bool TCidFontSet::BuildDescriptor(PdfObject& descriptor)
{
    auto dictionary = descriptor.NewDictionary();
    if (!dictionary)
        return false;
    // The metrics are in thousandths of an em and shared by all four faces; only the flags and the
    // name vary. Italic shows in those two, while the angle is written as 0.
    if (!dictionary->AddName(kType, "FontDescriptor") || !dictionary->AddInt("Ascent", 859) ||
        !dictionary->AddInt("CapHeight", 769) || !dictionary->AddInt("Descent", -140) ||
        !dictionary->AddInt("Flags", flags_) || !dictionary->AddArray("FontBBox", "[0 -136 1000 859]") ||
        !dictionary->AddName("FontName", BaseFontName()) || !dictionary->AddInt("ItalicAngle", 0) ||
        !dictionary->AddInt("StemV", 78) || !dictionary->AddInt("MissingWidth", 500))
        return false;
    return descriptor.CloseAll();
}

} // namespace quarn::pdf::build
