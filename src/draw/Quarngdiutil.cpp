/*
 * Gives the drawing code a device size and plain colour values. Without a paint device the size
 * comes from a constant reference screen, and system colour codes are looked up in a built-in
 * table, so neither asks the machine for its settings.
 */
#include "draw/Quarngdiutil.h"

#include <QPaintDevice>

namespace quarn::gdiutil {

TReferenceDevice GetDesktopDC()
{
    return TReferenceDevice{};
}

bool GetDeviceSize(const QPaintDevice* device, double& width100, double& widthPixels, double& height100,
                   double& heightPixels)
{
    if (!device) {
        const TReferenceDevice screen = GetDesktopDC();
        width100 = screen.widthMm * 100.0;
        widthPixels = screen.widthPixels;
        height100 = screen.heightMm * 100.0;
        heightPixels = screen.heightPixels;
        return true;
    }
    width100 = device->widthMM() * 100.0;
    widthPixels = device->width();
    height100 = device->heightMM() * 100.0;
    heightPixels = device->height();
    return true;
}

int32_t ColorToRGB(int32_t color)
{
    if (color >= 0) {
        return color;
    }
    // Default Windows system colours by index, as RGB (converted below).
    static const uint32_t system[] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
        0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
        0xE3E3E3, 0x000000, 0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
    };
    const uint32_t value = static_cast<uint32_t>(color);
    const uint32_t index = value & 0x00FFFFFF;
    // The top byte must be exactly 0x80 and the index below 31, the table's length; a code that
    // fails comes back still negative.
    if ((value & 0xFF000000) != 0x80000000 || index >= sizeof(system) / sizeof(system[0])) {
        return color;
    }
    const uint32_t rgb = system[index];
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Swaps red and blue on the way out: 0x8000000D picks 0x0078D7 and returns 0x00D77800.
    return static_cast<int32_t>(r | (g << 8) | (b << 16));
}

} // namespace quarn::gdiutil
