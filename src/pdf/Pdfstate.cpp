/*
 * Supplies the angle normalisation and the parts of the font records that need the string encoder
 * or a scratch buffer.
 */
#include "pdf/Pdfstate.h"

#include "pdf/Pdfstringencoder.h"

#include <cmath>

namespace quarn::pdf {

double NormalizeAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    if (degrees >= 0.0 && degrees < 360.0)
        return degrees;
    // fmod, not a loop of additions: a huge negative angle would never end.
    double a = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its first operand: -450 leaves -90 here and becomes 270.
    if (a < 0.0)
        a += 360.0;
    if (a >= 360.0) // -1e-20 + 360 rounds to 360
        a = 0.0;
    return a;
}

TBasicFontSet::TBasicFontSet(int fontId, int vertical, bool bold, bool italic, int encodingOption)
    : fontId_(fontId), vertical_(vertical), bold_(bold), italic_(italic), encodingOption_(encodingOption),
      encoder_(MakeStringEncoder(encodingOption, -1))
{
}

TBasicFontSet::~TBasicFontSet() = default;

QByteArray TBasicFontSet::EncodeText(const QString& text) const
{
    // An empty result also stands for a failed conversion, so callers can't tell the two apart.
    if (!encoder_)
        return {};
    return encoder_->EncodeHex(text);
}

double TPdfFont::TextHeight(const QString& text) const
{
    // Only the total advance is wanted; the runs that SplitRuns must fill are thrown away.
    std::vector<TTextRun> scratch;
    return SplitRuns(text, scratch);
}

} // namespace quarn::pdf
