/*
 * Lets the user pick a colour, starting from the caller's.
 */
#include "windows/diagram/Diagramcolordialog.h"

#include "draw/Quarngdicanvas.h"
#include "platform/widgets/Modaldialog.h"

#include <QColorDialog>

namespace diagramwindows {

int32_t FromQColor(const QColor& color)
{
    // Red lands in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

bool RunPenColorDialog(QWidget* owner, int32_t& color)
{
    // The mask drops everything above the 24 colour bits.
    QColorDialog dialog(quarn::draw::ToQColor(color & 0xFFFFFF), owner);
    dialog.setObjectName(QStringLiteral("PenColorDialog"));
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    color = FromQColor(dialog.currentColor());
    return true;
}

} // namespace diagramwindows
