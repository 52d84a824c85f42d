#pragma once
// Mouse helpers: TBasicMouse remembers a press; TShapeMouse drags or
// resizes a rectangle control (the shape laid over a graph's picture): the
// eight border bands (8 pixels) resize it, the inside moves it, and the
// application's cursor shows the zone under the mouse.
//
// The press point and the drag offsets come from the screen cursor (an
// injectable provider, QCursor::pos() by default), so a drag goes on when the
// mouse leaves the control. Every drag step starts from the bounds at the
// press. The cursor is one application override cursor, changed on hover and
// restored on release or leave, never stacked.

#include <QPoint>
#include <Qt>
#include <cstdint>
#include <functional>

class QWidget;

namespace quarn {

using TCursorPosProvider = std::function<QPoint()>;

class TBasicMouse {
public:
    TBasicMouse() = default;
    virtual ~TBasicMouse();
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int32_t x, int32_t y);
    virtual void MouseMove(Qt::KeyboardModifiers shift, int32_t x, int32_t y) = 0;
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int32_t x, int32_t y);
    virtual void MouseLeave();

    bool pressed = false;
    int32_t pressX = -1;
    int32_t pressY = -1;
};

class TShapeMouse : public TBasicMouse {
public:
    // Cursor codes of the zones.
    static constexpr int32_t crDefault = 0;
    static constexpr int32_t crSizeNESW = -6;
    static constexpr int32_t crSizeNS = -7;
    static constexpr int32_t crSizeNWSE = -8;
    static constexpr int32_t crSizeWE = -9;
    static constexpr int32_t crSizeAll = -22;

    TShapeMouse();
    ~TShapeMouse() override;

    using TBasicMouse::MouseDown;
    using TBasicMouse::MouseLeave;
    using TBasicMouse::MouseUp;
    void MouseMove(Qt::KeyboardModifiers shift, int32_t x, int32_t y) override;

    void MouseDown(QWidget* target, Qt::MouseButton button, Qt::KeyboardModifiers shift, int32_t x, int32_t y);
    // (x, y) in the control's own coordinates.
    void MouseMove(QWidget* target, Qt::KeyboardModifiers shift, int32_t x, int32_t y);
    void MouseUp(QWidget* target, Qt::MouseButton button, Qt::KeyboardModifiers shift, int32_t x, int32_t y);
    void MouseLeave(QWidget* target);
    void GetCursorOffset(int32_t& dx, int32_t& dy) const;
    void DragControl(QWidget* target);

    // The zone of a point of a w x h control and the cursor code of a zone.
    int32_t ZoneAt(int32_t width, int32_t height, int32_t x, int32_t y) const;
    static int32_t CursorOfZone(int32_t zoneCode);
    static Qt::CursorShape QtCursor(int32_t cursorCode);
    // The cursor code this helper last set (crDefault when none is set).
    int32_t CurrentCursor() const { return cursor_; }
    void SetCursorPosProvider(TCursorPosProvider provider);

    QWidget* control = nullptr;
    int32_t startLeft = 0;
    int32_t startTop = 0;
    int32_t startWidth = 0;
    int32_t startHeight = 0;
    int32_t gripWidth = 8;
    int32_t zone = -1;

private:
    QPoint cursorPos() const;
    void setCursor(int32_t cursorCode);

    TCursorPosProvider cursorPos_;
    int32_t cursor_ = crDefault;
    bool overrideSet_ = false;
};

} // namespace quarn
