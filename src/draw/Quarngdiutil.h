#pragma once
// The fixed reference device of the drawing layer and the colour helper.
//
// Where a drawing needs "the screen" (measuring without a canvas, the
// metafile's reference), it takes a fixed device of 1920 x 1080 pixels over
// 508 x 286 mm (96 dpi across), whatever the machine, so that outputs are the
// same everywhere.

#include <cstdint>

class QPaintDevice;

namespace quarn::gdiutil {

struct TReferenceDevice {
    int32_t widthPixels = 1920;
    int32_t heightPixels = 1080;
    int32_t widthMm = 508;
    int32_t heightMm = 286;
};

// The reference device (in place of the desktop window's device context).
TReferenceDevice GetDesktopDC();

// The size of a device in 1/100 mm and in pixels; no device means the
// reference device (50800, 1920, 28600, 1080). A paint device reports its
// widthMM x 100, width, heightMM x 100 and height. Always true.
bool GetDeviceSize(const QPaintDevice* device, double& width100, double& widthPixels, double& height100,
                   double& heightPixels);

// A colour 0x00BBGGRR as a plain colour: negative values name system colours
// (0x80000000 | index) and take the default Windows colour of that index;
// an unknown system colour and every other value come back unchanged.
int32_t ColorToRGB(int32_t color);

} // namespace quarn::gdiutil
