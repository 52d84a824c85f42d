#pragma once
// The font set of the standard PDF faces (ids 1 to 14). It measures with
// fixed fractions of the em (one em 35.278, half an em 17.639 hundredths of a
// millimetre per point) and writes a Type1 font dictionary naming the
// standard face; the viewer supplies the face.

#include "pdf/Pdfstate.h"

namespace quarn::pdf::build {

class TBaseFontSet : public TBasicFontSet {
public:
    TBaseFontSet(int fontId, int vertical, bool bold, bool italic, int encodingOption);

    double CharHeight(double size, double widthRatio, char16_t c) const override;
    double CharWidth(double size, double widthRatio, char16_t c) const override;
    double TextWidth(double size, double widthRatio, const QString& text) const override;
    double SplitRuns(double size, double widthRatio, const QString& text, std::vector<TTextRun>& runs) const override;
    double Descent(double size) const override;
    double BaselineOffset(double size) const override;
    bool BuildFont(PdfFont& font, int compressionMode) override;

    // The standard name of ids 1 to 14 ("Courier" ... "ZapfDingbats"); empty
    // for any other id.
    QByteArray BaseFontName() const;

private:
    double offsetFactor_;
};

} // namespace quarn::pdf::build
