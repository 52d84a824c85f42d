/*
 * Measures text and writes the font dictionary for the fourteen standard faces without reading
 * glyph data. The character itself is ignored: each UTF-16 unit counts as a fixed fraction of the
 * em, scaled by the point size and by widthRatio as a percentage. BuildFont relies on BaseFontName
 * to turn away other ids before anything is added to the font.
 */
#include "pdf/Pdfstandardfont.h"

#include "pdf/Pdfobjects.h"

namespace quarn::pdf::build {

namespace {
constexpr double kEm = 35.278;
constexpr double kHalfEm = 17.639;
// This is 0.14 of kEm, so a 10 point font has a descent of 49.3892, about half a millimetre.
constexpr double kDescent = 4.93892;

const char* const kStandardNames[14] = {"Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
                                        "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                                        "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
                                        "Symbol",      "ZapfDingbats"};
} // namespace

TBaseFontSet::TBaseFontSet(int fontId, int vertical, bool bold, bool italic, int encodingOption)
    : TBasicFontSet(fontId, vertical, bold, italic, encodingOption), offsetFactor_(vertical != 0 ? 0.0 : kDescent)
{
}

double TBaseFontSet::CharHeight(double size, double widthRatio, char16_t) const
{
    // At 12 points and a ratio of 100 this gives 423.336, which is 4.23 mm.
    return widthRatio * (size * kEm) / 100.0;
}

double TBaseFontSet::CharWidth(double size, double widthRatio, char16_t) const
{
    return widthRatio * (size * kHalfEm) / 100.0;
}

double TBaseFontSet::TextWidth(double size, double widthRatio, const QString& text) const
{
    // Vertical text advances a whole em per unit: three units at 10 points and ratio 100 give
    // 1058.34, against 529.17 when horizontal.
    const double each = IsVertical() ? kEm : kHalfEm;
    double sum = 0.0;
    for (qsizetype i = 0; i < text.size(); ++i)
        sum += each;
    return sum * size * widthRatio / 100.0;
}

double TBaseFontSet::SplitRuns(double size, double widthRatio, const QString& text, std::vector<TTextRun>& runs) const
{
    const int n = int(text.size());
    // The whole text forms one rotated run, so it advances by half an em per unit even in a
    // vertical set.
    const double total = n * kHalfEm * size * widthRatio / 100.0;
    runs.clear();
    runs.push_back({'h', total, 0, n});
    return total;
}

double TBaseFontSet::Descent(double size) const
{
    return size * kDescent;
}

double TBaseFontSet::BaselineOffset(double size) const
{
    return size * offsetFactor_;
}

QByteArray TBaseFontSet::BaseFontName() const
{
    // The table starts at index 0 and the ids at 1: id 5 reads entry 4, Helvetica. Without this
    // check id 0 would read before the table.
    if (FontId() < 1 || FontId() > 14)
        return {};
    return kStandardNames[FontId() - 1];
}

bool TBaseFontSet::BuildFont(PdfFont& font, int)
{
    // A Type1 dictionary that names the standard face, so that text in
    // Helvetica, Times or Courier can be saved; the symbol faces keep their
    // built-in encodings.
    const QByteArray name = BaseFontName();
    if (name.isEmpty())
        return false;
    auto dictionary = font.NewDictionary();
    if (!dictionary || !dictionary->AddName(kType, kFont) || !dictionary->AddName(kSubtype, "Type1") ||
        !dictionary->AddName("BaseFont", name))
        return false;
    if (FontId() <= 12 && !dictionary->AddName("Encoding", "WinAnsiEncoding"))
        return false;
    return font.CloseAll();
}

} // namespace quarn::pdf::build
