#pragma once
// The font and pen descriptions every diagram hands to the drawing interface
// (the pen lives in the foundation, where the layers need it).
// Plain public data: callers set the fields directly; the back-ends read the
// codes (font type, pen width and style) and fall back as their headers say
// when a code is out of range.

#include "foundation/Penset.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>

namespace quarn {

// One point of font size in 1/100 mm (2540 / 72 cut to six decimals); every
// conversion between points and heights uses these digits.
inline constexpr double PointToHundredthMm = 35.277777;

class TFontSet {
public:
    TFontSet();
    TFontSet(const TFontSet& other);
    TFontSet& operator=(const TFontSet& other);
    virtual ~TFontSet();

    TFontSet& CopyFrom(const TFontSet& other) { return *this = other; }

    // Size = points (one decimal); Height = trunc(points x 35.277777) taken
    // from the argument, not the rounded size. Out-of-range heights clamp.
    void SetSize(double points);
    // Height = height; Size = height / 35.277777 with one decimal.
    void SetHeight(int32_t height);
    // The size in points; an empty size gives 0.
    double GetSize() const;

    int32_t Type = 0; // 0 none (keep the face), 1 Mincho, 2 Gothic, 3 vertical Mincho, 4 vertical Gothic
    QString FaceName;
    TFixFloat Size;         // points, one decimal; default 10.5
    int32_t Height = 310;   // 1/100 mm; set on its own, not derived from Size
    int32_t Color = 0;      // 0x00BBGGRR; negative values are system colours
    int32_t WidthRatio = 100;
    int32_t Angle = 0;      // whole degrees
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

} // namespace quarn
