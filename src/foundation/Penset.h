#pragma once
// The description of a pen as the drawing code hands it around: a width
// code, a colour (0x00BBGGRR) and a line style. A plain record; the graph
// library and the drawers read and write its fields directly.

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
    TPenSet(int32_t width_, int32_t color_, int32_t style_) : width(width_), color(color_), style(style_) {}
    TPenSet(const TPenSet&) = default;
    TPenSet& operator=(const TPenSet&) = default;

    void CopyFrom(const TPenSet& source) { *this = source; }

    bool operator==(const TPenSet& other) const
    {
        return width == other.width && color == other.color && style == other.style;
    }

    int32_t width = 3;
    int32_t color = 0;
    int32_t style = StyleSolid;
};

} // namespace quarn
