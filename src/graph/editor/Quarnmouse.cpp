/*
 * Turns mouse events on a rectangular widget into moves and resizes of that widget. While nothing
 * is pressed, hovering stores the zone under the mouse and shows its cursor. A press records the
 * screen position and the widget's bounds, and later moves compute new geometry from those values
 * in DragControl. A drag uses the zone of the last hover, so a hover has to come before the press.
 */
#include "graph/editor/Quarnmouse.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace quarn {

TBasicMouse::~TBasicMouse() = default;

void TBasicMouse::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int32_t x, int32_t y)
{
    pressed = true;
    pressX = x;
    pressY = y;
}

void TBasicMouse::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int32_t, int32_t)
{
    pressed = false;
}

void TBasicMouse::MouseLeave()
{
    pressed = false;
}

TShapeMouse::TShapeMouse() = default;

TShapeMouse::~TShapeMouse()
{
    // The override cursor belongs to the application and would outlive this object, so one that is
    // still set is given back here.
    setCursor(crDefault);
}

void TShapeMouse::SetCursorPosProvider(TCursorPosProvider provider)
{
    cursorPos_ = std::move(provider);
}

QPoint TShapeMouse::cursorPos() const
{
    return cursorPos_ ? cursorPos_() : QCursor::pos();
}

void TShapeMouse::MouseMove(Qt::KeyboardModifiers, int32_t, int32_t) {}

void TShapeMouse::MouseDown(QWidget* target, Qt::MouseButton button, Qt::KeyboardModifiers shift, int32_t, int32_t)
{
    // The widget moves under the mouse during a drag, which would shift its local coordinates. The
    // passed position is therefore ignored in favour of the screen position that GetCursorOffset
    // compares with later.
    const QPoint p = cursorPos();
    TBasicMouse::MouseDown(button, shift, p.x(), p.y());
    control = target;
    if (target) {
        startLeft = target->x();
        startTop = target->y();
        startWidth = target->width();
        startHeight = target->height();
    }
}

// Zones run row by row from 0 at the top left to 8 at the bottom right. With a 100 x 50 control
// and a grip of 8, the point (95, 20) lies in column 2 and row 1, so in zone 5.
int32_t TShapeMouse::ZoneAt(int32_t width, int32_t height, int32_t x, int32_t y) const
{
    const int column = x < gripWidth ? 0 : (x > width - gripWidth ? 2 : 1);
    const int row = y < gripWidth ? 0 : (y > height - gripWidth ? 2 : 1);
    return row * 3 + column;
}

int32_t TShapeMouse::CursorOfZone(int32_t zoneCode)
{
    switch (zoneCode) {
    case 0:
    case 8:
        return crSizeNWSE;
    case 1:
    case 7:
        return crSizeNS;
    case 2:
    case 6:
        return crSizeNESW;
    case 3:
    case 5:
        return crSizeWE;
    case 4:
        return crSizeAll;
    default:
        return crDefault;
    }
}

Qt::CursorShape TShapeMouse::QtCursor(int32_t cursorCode)
{
    switch (cursorCode) {
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void TShapeMouse::setCursor(int32_t cursorCode)
{
    cursor_ = cursorCode;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (cursorCode == crDefault) {
        if (overrideSet_)
            QApplication::restoreOverrideCursor();
        overrideSet_ = false;
        return;
    }
    // One override cursor of ours, changed in place: hovering never stacks.
    if (overrideSet_) {
        QApplication::changeOverrideCursor(QCursor(QtCursor(cursorCode)));
    } else {
        QApplication::setOverrideCursor(QCursor(QtCursor(cursorCode)));
        overrideSet_ = true;
    }
}

void TShapeMouse::MouseMove(QWidget* target, Qt::KeyboardModifiers, int32_t x, int32_t y)
{
    if (!target)
        return;
    if (pressed) {
        DragControl(target);
        return;
    }
    zone = ZoneAt(target->width(), target->height(), x, y);
    setCursor(CursorOfZone(zone));
}

void TShapeMouse::MouseUp(QWidget*, Qt::MouseButton button, Qt::KeyboardModifiers shift, int32_t x, int32_t y)
{
    TBasicMouse::MouseUp(button, shift, x, y);
    setCursor(crDefault);
}

void TShapeMouse::MouseLeave(QWidget*)
{
    TBasicMouse::MouseLeave();
    setCursor(crDefault);
}

void TShapeMouse::GetCursorOffset(int32_t& dx, int32_t& dy) const
{
    const QPoint p = cursorPos();
    dx = p.x() - pressX;
    dy = p.y() - pressY;
}

void TShapeMouse::DragControl(QWidget* target)
{
    // The zone is -1 until the first hover, and a drag then changes nothing.
    if (!target || zone < 0 || zone > 8)
        return;
    int32_t dx = 0, dy = 0;
    GetCursorOffset(dx, dy);
    int left = startLeft, top = startTop, width = startWidth, height = startHeight;
    if (zone == 4) {
        left = startLeft + dx;
        top = startTop + dy;
    } else {
        const int row = zone / 3;
        const int column = zone % 3;
        // Top and height change by opposite amounts, so the bottom edge stays put: top 10, height
        // 50 and dy 20 give top 30, height 30. A step that would leave no height keeps the bounds
        // of the press.
        if (row == 0 && dy < startHeight) {
            top = startTop + dy;
            height = startHeight - dy;
        } else if (row == 2 && startHeight + dy >= 0) {
            height = startHeight + dy;
        }
        if (column == 0 && dx < startWidth) {
            left = startLeft + dx;
            width = startWidth - dx;
        } else if (column == 2 && startWidth + dx >= 0) {
            width = startWidth + dx;
        }
    }
    target->setGeometry(left, top, width, height);
}

} // namespace quarn
