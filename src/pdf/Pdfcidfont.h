#pragma once
// The font set of the four Japanese faces (ids 21 MS-Mincho, 22 MS-Gothic,
// 23 MS-PMincho, 24 MS-PGothic). Each is written as a Type0 font naming a
// predefined CMap, with one CIDFontType0 descendant of Adobe-Japan1 and its
// descriptor; no font program is embedded, the viewer supplies the face.
// Text is measured from built-in advance tables, never from a font file.

#include "pdf/Pdfstate.h"

namespace quarn::pdf::build {

class PdfObject;

class TCidFontSet : public TBasicFontSet {
public:
    TCidFontSet(int fontId, int vertical, bool bold, bool italic, int encodingOption);

    double CharHeight(double size, double widthRatio, char16_t c) const override;
    double CharWidth(double size, double widthRatio, char16_t c) const override;
    double TextWidth(double size, double widthRatio, const QString& text) const override;
    double SplitRuns(double size, double widthRatio, const QString& text, std::vector<TTextRun>& runs) const override;
    double Descent(double size) const override;
    double BaselineOffset(double size) const override;
    bool BuildFont(PdfFont& font, int compressionMode) override;
    // -500 (horizontal) or 1000 (vertical) for the fixed faces with a
    // Shift-JIS CMap, else 0.
    int SpaceAdjustment() const override;

    bool IsProportional() const;
    QByteArray BaseFontName() const;
    QByteArray CMapName() const;
    int Flags() const { return flags_; }

    // Advances per point of size in 1/100 mm.
    double HorizontalExtent(char16_t c) const;
    double VerticalExtent(char16_t c) const;
    // Table values of the face's pair (1/200 em).
    int HorizontalAdvance(char16_t c) const;
    int VerticalAdvance(char16_t c) const;

private:
    bool BuildDescendant(PdfFont& font, PdfObject& descendant);
    bool BuildDescriptor(PdfObject& descriptor);

    int flags_ = 0;
    double offsetFactor_ = 0.0;
};

} // namespace quarn::pdf::build
