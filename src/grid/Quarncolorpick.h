#pragma once
// The colour-picker drop-down of the grids' colour cells: a discrete palette
// of 24 hues in 10 shades and nine basic colours, in rows of 24.

#include <array>

class TAdvStringGrid;

namespace quarn::colorpick {

// 0x00BBGGRR colours: 0-9 the basic colours, 10 + 10 h + s hue h shade s,
// 250-255 greys the drop-down does not use.
const std::array<int, 256>& ColorPickerPalette();
// The order in which the shade rows are shown.
const std::array<int, 10>& ShadeRowOrder();

void SetDiscreteColorPicker(TAdvStringGrid* grid);
// 249 items in 11 rows of 24 (the last row nine); emptied first.
void FillColorPicker(TAdvStringGrid* grid);

} // namespace quarn::colorpick
