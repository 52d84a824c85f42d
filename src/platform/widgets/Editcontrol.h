#pragma once
// Key and clipboard help for the edits and combo boxes of a window: Enter
// moves the focus to the next control of the window (Shift+Enter to the
// previous one), and delete, cut, copy and paste act on a given control.

#include <Qt>

class QComboBox;
class QKeyEvent;
class QWidget;

namespace quarn {

class TEditControl {
public:
    explicit TEditControl(QWidget* form);
    virtual ~TEditControl();

    // Called from the key-down handling of a combo box or an edit. With the
    // flag set, Enter (Return or the keypad's Enter) moves the focus along the
    // window's focus chain and the key becomes 0, so the control does not see
    // it. Always true.
    bool ComboKeyPress(QComboBox* combo, int& key, Qt::KeyboardModifiers shift);
    bool EditKeyPress(QWidget* edit, int& key, Qt::KeyboardModifiers shift);
    // Does nothing; kept for the key-press handlers that call it.
    bool CanEdit() { return true; }
    // For an event filter: runs the key-down handling on a key-press event
    // and answers whether the event is to be eaten.
    bool KeyDown(QWidget* control, QKeyEvent* event);

    // Text edits (line edits, text edits) and editable combo boxes act on
    // their selection; any other control receives the matching key event.
    virtual void Delete(QWidget* control);
    virtual void Cut(QWidget* control);
    virtual void Copy(QWidget* control);
    virtual void Paste(QWidget* control);

    QWidget* GetForm() const { return form_; }

    // Whether Enter moves the focus; true after construction.
    bool enterMovesFocus = true;

private:
    bool HandleEnter(int& key, Qt::KeyboardModifiers shift);

    QWidget* form_;
};

} // namespace quarn
