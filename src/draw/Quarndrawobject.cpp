/*
 * Builds and copies font descriptions and converts between points and 1/100 mm, where each setter
 * stores its own argument unrounded by the other field.
 */
#include "draw/Quarndrawobject.h"

#include "draw/Quarndrawbase.h"

#include <cmath>

namespace quarn {

TFontSet::TFontSet() : FaceName(QStringLiteral("ＭＳ ゴシック")), Size(1, 105) {}

TFontSet::TFontSet(const TFontSet& other) = default;

TFontSet& TFontSet::operator=(const TFontSet& other)
{
    if (this == &other) {
        return *this;
    }
    Type = other.Type;
    FaceName = other.FaceName;
    Size = other.Size;
    Bold = other.Bold;
    Italic = other.Italic;
    Underline = other.Underline;
    Angle = other.Angle;
    WidthRatio = other.WidthRatio;
    Color = other.Color;
    Height = other.Height;
    return *this;
}

TFontSet::~TFontSet() = default;

void TFontSet::SetSize(double points)
{
    Size.SetValue(points);
    // SetSize(10.5) gives 370 (10.5 x 35.277777 = 370.41, cut), so the starting Height of 310 is
    // not what this line would give for the default size.
    Height = draw::TruncToInt32(points * PointToHundredthMm);
}

void TFontSet::SetHeight(int32_t height)
{
    Height = height;
    Size.SetValue(height / PointToHundredthMm);
}

double TFontSet::GetSize() const
{
    if (Size.IsNoValue()) {
        return 0.0;
    }
    return Size.GetValue();
}

} // namespace quarn
