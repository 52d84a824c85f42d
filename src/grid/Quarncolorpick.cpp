/*
 * Computes a fixed 256-entry palette once and copies part of it into a grid's colour drop-down.
 * Hue and brightness are combined in integer arithmetic, and the drop-down takes the shades row by
 * row in a separate display order, followed by the basic colours.
 */
#include "grid/Quarncolorpick.h"

#include "grid/Advstringgrid.h"

namespace quarn::colorpick {

namespace {

// Channel weights in quarters, going round the colour circle.
void weights(int h, int& red, int& green, int& blue)
{
    // Neighbouring ranges agree at their borders, so the hues run on without a jump. Hue 6 gives
    // red 2, green 4, blue 0.
    if (h <= 4) {
        red = 4, green = h, blue = 0;
    } else if (h <= 8) {
        red = 8 - h, green = 4, blue = 0;
    } else if (h <= 12) {
        red = 0, green = 4, blue = h - 8;
    } else if (h <= 16) {
        red = 0, green = 16 - h, blue = 4;
    } else if (h <= 20) {
        red = h - 16, green = 0, blue = 4;
    } else {
        red = 4, green = 0, blue = 24 - h;
    }
}

int shade(int h, int s)
{
    static constexpr int kBrightness[5] = {255, 204, 153, 127, 76};
    // Two shades share each brightness; the odd one is mixed halfway with grey. Hue 2, shade 3 has
    // v 204 and gives 204, 102, 0, then 204, 153, 102 after mixing, packed as 0x6699CC.
    const int v = kBrightness[s / 2];
    int wr, wg, wb;
    weights(h, wr, wg, wb);
    int r = v * wr / 4, g = v * wg / 4, b = v * wb / 4;
    if (s % 2 == 1) {
        r = (r + v) / 2;
        g = (g + v) / 2;
        b = (b + v) / 2;
    }
    return r | (g << 8) | (b << 16);
}

std::array<int, 256> buildPalette()
{
    std::array<int, 256> p{};
    const int basic[10] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                           0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    for (int i = 0; i < 10; ++i)
        p[size_t(i)] = basic[i];
    for (int h = 0; h < 24; ++h) {
        // The last index is 10 + 230 + 9 = 249, just below the greys at 250.
        for (int s = 0; s < 10; ++s)
            p[size_t(10 + 10 * h + s)] = shade(h, s);
    }
    const int greys[6] = {0x333333, 0x5B5B5B, 0x848484, 0xADADAD, 0xD6D6D6, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
        p[size_t(250 + i)] = greys[i];
    return p;
}

} // namespace

const std::array<int, 256>& ColorPickerPalette()
{
    static const std::array<int, 256> palette = buildPalette();
    return palette;
}

const std::array<int, 10>& ShadeRowOrder()
{
    // Even shades rise from darkest to full brightness, then the greyed odd ones fall back to
    // dark.
    static constexpr std::array<int, 10> order = {8, 6, 4, 2, 0, 1, 3, 5, 7, 9};
    return order;
}

void SetDiscreteColorPicker(TAdvStringGrid* grid)
{
    if (grid)
        grid->ColorPickerDropDown.ColorSelectionStyle = csDiscrete;
}

void FillColorPicker(TAdvStringGrid* grid)
{
    if (!grid)
        return;
    auto& selector = grid->ColorPickerDropDown.ColorSelector;
    selector.Items.clear();
    selector.Columns = 24;
    const auto& palette = ColorPickerPalette();
    for (int s : ShadeRowOrder()) {
        for (int h = 0; h < 24; ++h)
            selector.Items.push_back({palette[size_t(10 + 10 * h + s)]});
    }
    // Starting at 1 leaves out black, entry 0.
    for (int i = 1; i <= 9; ++i)
        selector.Items.push_back({palette[size_t(i)]});
}

} // namespace quarn::colorpick
