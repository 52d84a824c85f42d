/*
 * Turns Enter into a focus move and applies clipboard commands to whatever control is passed in.
 * Key presses run from KeyDown through ComboKeyPress or EditKeyPress to HandleEnter, which reports
 * a used key by setting it to 0. The clipboard methods try the known text widgets first and fall
 * back on synthetic key events for other controls. The form pointer is only stored, never deleted
 * here.
 */
#include "platform/widgets/Editcontrol.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace quarn {

namespace {

// QWidget::focusNextPrevChild is protected; naming it through a derived class
// gives a pointer to the member that any code may call.
struct FocusAccess : QWidget {
    using QWidget::focusNextPrevChild;
};

void moveFocus(QWidget* form, bool next)
{
    if (!form)
        return;
    // The using-declaration still names QWidget's own member, so the pointer has QWidget's type
    // and the virtual call reaches an override in the window's class.
    bool (QWidget::*step)(bool) = &FocusAccess::focusNextPrevChild;
    QWidget* window = form->window();
    (window->*step)(next);
}

QLineEdit* lineEditOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit;
    // A combo box that is not editable has no line edit and gives null here, so callers test for a
    // combo box again before they send keys.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return nullptr;
}

void sendKey(QWidget* control, int key, Qt::KeyboardModifiers modifiers)
{
    // sendEvent delivers before it returns, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(control, &release);
}

void sendStandardKey(QWidget* control, QKeySequence::StandardKey standard)
{
    // The platform may bind several shortcuts to one command; the first is sent, and with none
    // nothing happens.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
    if (bindings.isEmpty() || bindings.front().isEmpty())
        return;
    const QKeyCombination combination = bindings.front()[0];
    sendKey(control, combination.key(), combination.keyboardModifiers());
}

bool isEnter(int key)
{
    // 13 is the plain carriage return code, which differs from Qt's own key values.
    return key == 13 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TEditControl::TEditControl(QWidget* form) : form_(form) {}

TEditControl::~TEditControl() = default;

bool TEditControl::HandleEnter(int& key, Qt::KeyboardModifiers shift)
{
    if (isEnter(key) && enterMovesFocus) {
        // Shift+Enter gives next = false, a step backwards.
        moveFocus(form_, !(shift & Qt::ShiftModifier));
        key = 0;
    }
    return true;
}

bool TEditControl::ComboKeyPress(QComboBox*, int& key, Qt::KeyboardModifiers shift)
{
    return HandleEnter(key, shift);
}

bool TEditControl::EditKeyPress(QWidget*, int& key, Qt::KeyboardModifiers shift)
{
    return HandleEnter(key, shift);
}

bool TEditControl::KeyDown(QWidget* control, QKeyEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    int key = event->key();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        ComboKeyPress(combo, key, event->modifiers());
    else
        EditKeyPress(control, key, event->modifiers());
    // The key is a local copy, so the 0 from HandleEnter reaches the event filter only through
    // this result. With enterMovesFocus off, Enter stays nonzero and goes on to the control.
    return key == 0;
}

void TEditControl::Delete(QWidget* control)
{
    if (!control)
        return;
    if (auto* edit = lineEditOf(control)) {
        // Inserting an empty text replaces the selection with nothing; without a selection the
        // text stays as it is.
        if (edit->hasSelectedText())
            edit->insert(QString());
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(control)) {
        // textCursor() returns a copy, but removing through it edits the widget's document.
        text->textCursor().removeSelectedText();
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->textCursor().removeSelectedText();
        return;
    }
    if (qobject_cast<QComboBox*>(control))
        return; // a fixed list has no text to delete
    sendKey(control, Qt::Key_Delete, Qt::NoModifier);
}

void TEditControl::Cut(QWidget* control)
{
    if (!control)
        return;
    // lineEditOf must come first: an editable combo box is served by its line edit, and only a
    // fixed one reaches the last test, which leaves it alone.
    if (auto* edit = lineEditOf(control))
        edit->cut();
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->cut();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->cut();
    else if (!qobject_cast<QComboBox*>(control))
        sendStandardKey(control, QKeySequence::Cut);
}

void TEditControl::Copy(QWidget* control)
{
    if (!control)
        return;
    if (auto* edit = lineEditOf(control))
        edit->copy();
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->copy();
    else if (!qobject_cast<QComboBox*>(control))
        sendStandardKey(control, QKeySequence::Copy);
}

void TEditControl::Paste(QWidget* control)
{
    if (!control)
        return;
    if (auto* edit = lineEditOf(control))
        edit->paste();
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->paste();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->paste();
    else if (!qobject_cast<QComboBox*>(control))
        sendStandardKey(control, QKeySequence::Paste);
}

} // namespace quarn
