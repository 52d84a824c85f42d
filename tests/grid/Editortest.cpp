/*
 * Drives the in-place editors with simulated keys and mouse clicks, as a user would. Each test
 * builds a shown, editable grid, chooses the editor type through an event, opens the editor and
 * then reads the cell back. Closing the editor with HideInplaceEdit or Return stores its text
 * after validation, while Escape drops it. Much of this depends on which widget has the keyboard
 * focus, so the grid must be visible before keys are sent.
 */
#include "Gridtestsupport.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarncolorpick.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using gridtest::makeGrid;

namespace {

// A shown grid with editing switched on and cell 1,1 current. The editor type is looked up through
// the handler on each request, so a test may change the type at any time before the next editor
// opens. The handler holds the address of this object, which must therefore stay where it was
// built.
struct Editable {
    std::unique_ptr<TAdvStringGrid> grid = makeGrid(5, 4, 1, 1);
    TEditorType type = edNormal;
    Editable()
    {
        grid->SetEditing(true);
        grid->OnGetEditorType = [this](QObject*, int, int, TEditorType& t) { t = type; };
        gridtest::show(*grid);
        grid->SetCol(1);
        grid->SetRow(1);
    }
    // The widget with focus in the whole application: the open editor, or null if no widget has
    // it.
    QWidget* focus() const { return QApplication::focusWidget(); }
    // Types text as the user does: the first key opens the editor.
    void type_(const QString& text)
    {
        for (const QChar ch : text) {
            // Chosen anew for every character, because the first key goes to the grid and opens
            // the editor, and the rest must go to the editor.
            QWidget* target = grid->EditMode() ? focus() : grid.get();
            // Only Latin-1 characters survive this conversion; others become 0, so tests must not
            // type Japanese text with it.
            QTest::keyClick(target, ch.toLatin1());
        }
    }
};

} // namespace

// The filters judge single characters, not the finished number. That is why the numeric editor
// keeps the minus in "1-2", while the positive ones drop it wherever it is typed and the float one
// drops the e.
TEST(GridEditors, KeyFiltersOfTheNumericEditors)
{
    struct Case {
        TEditorType type;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {edNormal, "a-1.5", "a-1.5"},     {edNumeric, "1a-2", "1-2"},   {edPositiveNumeric, "-12x", "12"},
        {edFloat, "-1.5e", "-1.5"},       {edPositiveFloat, "-2.5", "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Editable e;
        e.type = c.type;
        e.type_(QString::fromLatin1(c.typed));
        e.grid->HideInplaceEdit();
        EXPECT_EQ(e.grid->Cells(1, 1), QString::fromLatin1(c.kept));
    }
}

// Checks the order for one key: key down, then key press, then the change of text. Each handler
// can stop the key by clearing its argument: X never reaches the press event, and Q gets that far
// but leaves no text.
TEST(GridEditors, KeyEventsReachTheWindowFirst)
{
    Editable e;
    e.grid->SetCells(1, 1, QStringLiteral("ab"));
    QStringList log;
    e.grid->OnKeyDown = [&](QObject* s, int& key, Qt::KeyboardModifiers) {
        log << QStringLiteral("down %1").arg(key);
        if (key == Qt::Key_X)
            key = 0;
    };
    e.grid->OnKeyPress = [&](QObject* s, QChar& key) {
        // The cell is logged together with the key to show the timing. At c it still reads "ab",
        // and at q already "abc", although the editor has not been closed.
        log << QStringLiteral("press %1 [%2]").arg(key).arg(e.grid->Cells(1, 1));
        if (key == u'q')
            key = QChar();
    };
    ASSERT_TRUE(e.grid->ShowInplaceEdit());
    auto* edit = qobject_cast<QLineEdit*>(e.focus());
    ASSERT_TRUE(edit);
    // Puts the cursor at the end without selecting, so the typed letters are added and do not
    // replace the text.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_C);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_Q);
    QTest::keyClick(edit, Qt::Key_D);
    EXPECT_EQ(edit->text(), QStringLiteral("abcd"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("down %1").arg(Qt::Key_C), "press c [ab]",
                                QStringLiteral("down %1").arg(Qt::Key_X), QStringLiteral("down %1").arg(Qt::Key_Q),
                                "press q [abc]", QStringLiteral("down %1").arg(Qt::Key_D), "press d [abc]"}));
    // Escape drops the edit.
    log.clear();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(e.grid->EditMode());
    EXPECT_EQ(e.grid->Cells(1, 1), QStringLiteral("ab"));
    // Escape raises both events itself before the editor closes.
    EXPECT_EQ(log.size(), 2);
}

TEST(GridEditors, ValidationRewritesOrRefuses)
{
    Editable e;
    e.type = edFloat;
    e.grid->SetCells(1, 1, QStringLiteral("1"));
    // The value is passed by reference, so the handler can both judge and rewrite it: 12.3 is
    // stored as "12.30".
    e.grid->OnCellValidate = [](QObject*, int, int, QString& value, bool& valid) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        valid = ok;
        if (ok)
            value = QString::number(v, 'f', 2);
    };
    e.type_(QStringLiteral("12.3"));
    QTest::keyClick(e.focus(), Qt::Key_Return);
    EXPECT_EQ(e.grid->Cells(1, 1), QStringLiteral("12.30"));
    // The plain editor lets letters through; with the float editor the key filter would drop them
    // and the handler would have nothing to refuse.
    e.type = edNormal;
    e.type_(QStringLiteral("abc"));
    e.grid->HideInplaceEdit();
    // A refused value does not hold the editor open. It closes and the cell keeps its earlier
    // text.
    EXPECT_FALSE(e.grid->EditMode());
    EXPECT_EQ(e.grid->Cells(1, 1), QStringLiteral("12.30"));

    e.grid->SetCells(2, 2, QStringLiteral("12.30000"));
    // The format changes only what is displayed: the cell still holds all its digits. A text that
    // is no number, such as "n/a", is displayed unchanged.
    e.grid->OnGetFloatFormat = [](QObject*, int c, int, bool& isFloat, QString& format) {
        isFloat = c == 2;
        format = QStringLiteral("%.2f");
    };
    EXPECT_EQ(e.grid->DisplayText(2, 2), QStringLiteral("12.30"));
    EXPECT_EQ(e.grid->Cells(2, 2), QStringLiteral("12.30000"));
    e.grid->SetCells(2, 3, QStringLiteral("n/a"));
    EXPECT_EQ(e.grid->DisplayText(2, 3), QStringLiteral("n/a"));
    EXPECT_EQ(TAdvStringGrid::FormatFloat(0.5, QStringLiteral("%.3e")), QStringLiteral("5.000e-01"));
    // A format without a floating-point conversion is not applied, and the number is written
    // plainly.
    EXPECT_EQ(TAdvStringGrid::FormatFloat(2, QStringLiteral("%s%n")), QStringLiteral("2"));
}

TEST(GridEditors, ComboListTakesOnlyItsItems)
{
    Editable e;
    e.type = edComboList;
    // Fills the list when an editor is about to open, so the items need not be set beforehand.
    e.grid->OnGetEditorProp = [&](QObject*, int, int) {
        quarn::advstringgrid::AssignEditComboItems(e.grid.get(), {"砂", "粘土", "礫"});
    };
    int changed = -1;
    e.grid->OnComboChange = [&](QObject*, int, int, int index, const QString&) { changed = index; };
    QObject* pressSender = nullptr;
    e.grid->OnKeyPress = [&](QObject* s, QChar&) { pressSender = s; };
    e.grid->SetCells(1, 1, QStringLiteral("砂"));
    ASSERT_TRUE(e.grid->ShowInplaceEdit());
    auto* combo = qobject_cast<TGridCombo*>(e.grid->InplaceEditor());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->Grid(), e.grid.get());
    EXPECT_FALSE(combo->isEditable());
    EXPECT_FALSE(combo->DroppedDown());
    // The editor starts on the cell's text, item 0, and one step down selects item 1.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(changed, 1);
    // No item begins with z, so the selection stays. The key event names the combo box as sender,
    // not the grid.
    QTest::keyClick(combo, Qt::Key_Z);
    EXPECT_EQ(pressSender, combo);
    e.grid->HideInplaceEdit();
    EXPECT_EQ(e.grid->Cells(1, 1), QStringLiteral("粘土"));
    EXPECT_EQ(e.grid->ComboIndex(1, 1), 1);
    e.grid->SetComboIndex(1, 1, 2);
    EXPECT_EQ(e.grid->Cells(1, 1), QStringLiteral("礫"));
    // There are only three items, so index 7 is ignored and the cell keeps its text.
    e.grid->SetComboIndex(1, 1, 7);
    EXPECT_EQ(e.grid->Cells(1, 1), QStringLiteral("礫"));
    e.grid->SetCells(1, 1, QStringLiteral("other"));
    // The cell may hold a text that is not in the list when it is set from code; its index is then
    // -1.
    EXPECT_EQ(e.grid->ComboIndex(1, 1), -1);
}

TEST(GridEditors, CheckBoxesToggleUnlessRefused)
{
    Editable e;
    e.grid->AddCheckBox(2, 1, false);
    std::vector<bool> changes;
    bool allow = true;
    e.grid->OnCheckBoxCanToggle = [&](QObject*, int, int, bool& can) { can = allow; };
    e.grid->OnCheckBoxChange = [&](QObject*, int, int, bool state) { changes.push_back(state); };
    const QRect box = e.grid->CheckBoxRect(e.grid->CellRect(2, 1));
    // The rectangle is in the grid's coordinates, but the click goes to the viewport, so the point
    // has to be converted first.
    QTest::mouseClick(e.grid->viewport(), Qt::LeftButton, {}, e.grid->viewport()->mapFrom(e.grid.get(), box.center()));
    bool state = false;
    e.grid->GetCheckBoxState(2, 1, state);
    EXPECT_TRUE(state);
    EXPECT_EQ(e.grid->Col(), 2);
    // The space key toggles the box of the current cell. It works here because the click before
    // has moved the current column to 2.
    QTest::keyClick(e.grid.get(), Qt::Key_Space);
    e.grid->GetCheckBoxState(2, 1, state);
    EXPECT_FALSE(state);
    allow = false;
    QTest::keyClick(e.grid.get(), Qt::Key_Space);
    QTest::mouseClick(e.grid->viewport(), Qt::LeftButton, {}, e.grid->viewport()->mapFrom(e.grid.get(), box.center()));
    e.grid->GetCheckBoxState(2, 1, state);
    EXPECT_FALSE(state);
    // Two entries for four attempts: a refused toggle leaves the state alone and raises no change
    // event.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(e.grid->EditMode());
}

TEST(GridEditors, ButtonsFireTheirEvent)
{
    Editable e;
    std::vector<QPoint> clicks;
    e.grid->OnButtonClick = [&](QObject*, int c, int r) { clicks.emplace_back(c, r); };
    e.grid->AddButton(3, 2, 50, 20, QStringLiteral("詳細"), taCenter, vtaCenter);
    const QRect button = e.grid->ButtonRect(3, 2, e.grid->CellRect(3, 2));
    EXPECT_EQ(button.size(), QSize(50, 20));
    QTest::mouseClick(e.grid->viewport(), Qt::LeftButton, {},
                      e.grid->viewport()->mapFrom(e.grid.get(), button.center()));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], QPoint(3, 2));

    e.type = edButton;
    // Only the column is set. The click on the button above has made row 2 current, hence the
    // expected cell 1,2.
    e.grid->SetCol(1);
    ASSERT_TRUE(e.grid->ShowInplaceEdit());
    // The button editor is a text field with a tool button inside it. Clicking the button raises
    // the same event as a button drawn in a cell, and the editor stays open for typing.
    auto* tool = e.grid->InplaceEditor()->findChild<QToolButton*>();
    ASSERT_TRUE(tool);
    QTest::mouseClick(tool, Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], QPoint(1, 2));
    QTest::keyClicks(e.focus(), "t");
    e.grid->HideInplaceEdit();
    EXPECT_EQ(e.grid->Cells(1, 2), QStringLiteral("t"));
}

TEST(GridEditors, ColourPickerSetsTheCellColour)
{
    Editable e;
    e.type = edColorPickerDropDown;
    // The picker is set up before it is filled, and both come before the editor opens, as the
    // popup shows these items.
    quarn::colorpick::SetDiscreteColorPicker(e.grid.get());
    quarn::colorpick::FillColorPicker(e.grid.get());
    int picked = -1;
    e.grid->OnColorSelected = [&](QObject*, int, int, int color) { picked = color; };
    int validated = 0;
    e.grid->OnCellValidate = [&](QObject*, int, int, QString&, bool&) { ++validated; };
    ASSERT_TRUE(e.grid->ShowInplaceEdit());
    QWidget* popup = e.grid->ColorPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    // Item 4 of the first row: shade 8 of hue 4.
    const int expected = e.grid->ColorPickerDropDown.ColorSelector.Items[4].Color;
    // The boxes are 16 pixels wide behind a margin of 1. Adding 8 aims at the middle of box 4: x
    // is 1 + 64 + 8 = 73, y is 9.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(1 + 4 * 16 + 8, 1 + 8));
    EXPECT_EQ(picked, expected);
    EXPECT_EQ(e.grid->Colors(1, 1), expected);
    EXPECT_FALSE(e.grid->EditMode());
    // The choice sets the cell's colour, not its text, so validation is not called.
    EXPECT_EQ(validated, 0);
}

TEST(GridEditors, DateEditorAndFocusEvents)
{
    Editable e;
    int enters = 0, exits = 0;
    e.grid->OnEnter = [&](QObject*) { ++enters; };
    e.grid->OnExit = [&](QObject*) { ++exits; };
    e.type = edDateEdit;
    e.grid->SetCells(1, 1, QStringLiteral("2024/02/29"));
    ASSERT_TRUE(e.grid->ShowInplaceEdit());
    EXPECT_TRUE(qobject_cast<QDateEdit*>(e.grid->InplaceEditor()));
    // Opening the date editor must not rewrite the cell's text.
    EXPECT_EQ(e.grid->Cells(1, 1), QStringLiteral("2024/02/29"));
    e.grid->HideInplaceEdit();
    // Focus moving between the grid and its own editor counts as staying inside, so neither event
    // has come yet.
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(exits, 0);
    QWidget other;
    other.show();
    // A widget gets the focus only in the active window, so the window is activated before
    // setFocus, here and on the way back.
    QApplication::setActiveWindow(&other);
    other.setFocus();
    EXPECT_EQ(exits, 1);
    QApplication::setActiveWindow(e.grid.get());
    e.grid->setFocus();
    EXPECT_EQ(enters, 1);
}

// Goes through the reasons for not opening an editor one at a time: a fixed cell, type edNone,
// editing switched off and, at the end, a disabled grid. Each step lifts the reason before it, so
// that only one applies.
TEST(GridEditors, OptionsAndRefusals)
{
    Editable e;
    // Fixed cells and cells the window reports fixed are never edited.
    e.grid->OnIsFixedCell = [](QObject*, int c, int r, bool& fixed) { fixed = fixed || c == 2; };
    e.grid->SetCol(2);
    EXPECT_FALSE(e.grid->ShowInplaceEdit());
    e.type = edNone;
    e.grid->SetCol(3);
    EXPECT_FALSE(e.grid->ShowInplaceEdit());
    e.type = edNormal;
    e.grid->SetEditing(false);
    EXPECT_FALSE(e.grid->ShowInplaceEdit());
    e.grid->SetEditing(true);
    e.grid->SetAlwaysShowEditor(true);
    // With the editor always shown, moving to another cell is enough to open it.
    e.grid->SetCol(4);
    EXPECT_TRUE(e.grid->EditMode());
    e.grid->SetAlwaysShowEditor(false);
    e.grid->HideInplaceEdit();

    e.type = edComboEdit;
    e.grid->SetDirectComboDrop(true);
    e.grid->OnGetEditorProp = [&](QObject*, int, int) { e.grid->EditCombo.Items = {"x", "y"}; };
    // One click on the cell opens the editor and drops its list at once, because of the direct
    // drop option set above.
    gridtest::clickCell(*e.grid, 3, 2);
    auto* combo = qobject_cast<TGridCombo*>(e.grid->InplaceEditor());
    ASSERT_TRUE(combo);
    EXPECT_TRUE(combo->DroppedDown());
    combo->hidePopup();
    e.grid->HideInplaceEdit();
    e.grid->setEnabled(false);
    EXPECT_FALSE(e.grid->ShowInplaceEdit());
}
