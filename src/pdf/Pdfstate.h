#pragma once
// The small records the recorder keeps its line and text state in: the dash
// sets and stroke state, the abstract font set with its measurements, the
// runs of vertical text and the font selection. Widths and measurements are
// in 1/100 mm, font sizes in points, ratios in percent, angles in degrees,
// colours 0x00BBGGRR.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarn::pdf {

class TStringEncoder;

// An angle in degrees brought into [0, 360) by whole turns; a non-finite
// angle becomes 0.
double NormalizeAngle(double degrees);

namespace build {
class PdfFont;
}

class TBasicStrokeSet {
public:
    virtual ~TBasicStrokeSet() = default;
    int id = -2;
    int style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot
    std::vector<double> dashArray;
    double phase = 0.0;
    bool scaled = false; // dash lengths are multiplied by the line width
};

struct TStrokeState {
    std::shared_ptr<TBasicStrokeSet> set;
    double width = 0.0; // 1/100 mm
    int colour = 0;
};

struct TTextRun {
    char kind = 'h'; // 'h' set rotated inside vertical text, 'v' upright
    double advance = 0.0;
    int first = 0;
    int count = 0;
};

// One face in one writing direction with one encoding. Only sets marked used
// (written to a page) become fonts of the file.
class TBasicFontSet {
public:
    TBasicFontSet(int fontId, int vertical, bool bold, bool italic, int encodingOption);
    virtual ~TBasicFontSet();

    virtual double CharHeight(double size, double widthRatio, char16_t c) const = 0;
    virtual double CharWidth(double size, double widthRatio, char16_t c) const = 0;
    virtual double TextWidth(double size, double widthRatio, const QString& text) const = 0;
    virtual double SplitRuns(double size, double widthRatio, const QString& text,
                             std::vector<TTextRun>& runs) const = 0;
    virtual double Descent(double size) const = 0;
    virtual double BaselineOffset(double size) const = 0;
    // Writes the font's dictionary into font and makes its further objects.
    virtual bool BuildFont(build::PdfFont& font, int compressionMode) = 0;
    // The TJ adjustment (thousandths of an em, PDF sign) that a text command
    // writes for each ASCII space in place of the space's glyph; 0 when the
    // glyph is shown.
    virtual int SpaceAdjustment() const { return 0; }

    int SetNumber() const { return setNumber_; }
    void SetSetNumber(int number) { setNumber_ = number; }
    int FontId() const { return fontId_; }
    int Vertical() const { return vertical_; }
    bool IsVertical() const { return vertical_ == 1; }
    bool IsBold() const { return bold_; }
    bool IsItalic() const { return italic_; }
    int EncodingOption() const { return encodingOption_; }
    void MarkUsed() { used_ = true; }
    bool IsUsed() const { return used_; }

    // The text as "<hex>" in the set's encoding; empty when it cannot encode.
    QByteArray EncodeText(const QString& text) const;

private:
    int setNumber_ = 0;
    int fontId_;
    int vertical_;
    bool bold_;
    bool italic_;
    int encodingOption_;
    std::shared_ptr<TStringEncoder> encoder_;
    bool used_ = false;
};

// The font selection. Measurements pass size and ratio to the font set and
// need one (TFontManager::CurrentFont guarantees it).
struct TPdfFont {
    std::shared_ptr<TBasicFontSet> fontSet;
    std::uint8_t style = 0; // bit 0 bold, bit 1 italic, bit 2 underline
    double size = 12.0;
    std::uint32_t colour = 0;
    double charSpacing = 0.0;
    double widthRatio = 100.0;
    double angle = 0.0;

    double CharHeight(char16_t c) const { return fontSet->CharHeight(size, widthRatio, c); }
    double CharWidth(char16_t c) const { return fontSet->CharWidth(size, widthRatio, c); }
    double TextWidth(const QString& text) const { return fontSet->TextWidth(size, widthRatio, text); }
    double SplitRuns(const QString& text, std::vector<TTextRun>& runs) const
    {
        return fontSet->SplitRuns(size, widthRatio, text, runs);
    }
    double TextHeight(const QString& text) const;
    double Descent() const { return fontSet->Descent(size); }
    double BaselineOffset() const { return fontSet->BaselineOffset(size); }
};

} // namespace quarn::pdf
