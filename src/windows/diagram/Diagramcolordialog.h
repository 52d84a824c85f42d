#pragma once
// The colour dialog of the sheets and batch dialogs ("PenColorDialog"):
// 0x00BBGGRR colours in and out, run through the modal runner.

#include <cstdint>

class QColor;
class QWidget;

namespace diagramwindows {

int32_t FromQColor(const QColor& color);
// True with the chosen colour when the user confirms; color untouched
// otherwise.
bool RunPenColorDialog(QWidget* owner, int32_t& color);

} // namespace diagramwindows
