#pragma once
// The description of a pen as the drawing code hands it around: a width
// code, a colour (0x00BBGGRR) and a line style. Public data; the graph
// library, the layers and the drawing back-ends read and write the fields
// directly.

#include <cstdint>

namespace quarn {

class TPenSet {
public:
    // Line styles.
    static constexpr int32_t StyleNone = 0;
    static constexpr int32_t StyleSolid = 1;
    static constexpr int32_t StyleDash = 2;
    static constexpr int32_t StyleDot = 3;
    static constexpr int32_t StyleDashDot = 4;

    TPenSet() = default;
    TPenSet(int32_t width, int32_t color, int32_t style) : Width(width), Color(color), Style(style) {}
    TPenSet(const TPenSet&) = default;
    TPenSet& operator=(const TPenSet&) = default;
    virtual ~TPenSet() = default;

    TPenSet& CopyFrom(const TPenSet& other) { return *this = other; }

    bool operator==(const TPenSet& other) const
    {
        return Width == other.Width && Color == other.Color && Style == other.Style;
    }

    int32_t Width = 3; // width code 0..9 (0.09 .. 2.00 mm); any other code draws 0.13 mm
    int32_t Color = 0; // 0x00BBGGRR
    int32_t Style = StyleSolid; // anything outside 1..4 draws solid
};

} // namespace quarn
