/*
 * Sends key presses and mouse clicks to a grid and checks where a TQuarnAdvStringGrid bound to it
 * puts the current cell. Most tests start from Bound, which binds the helper, allows editing and
 * shows the grid. A test then chooses its start with go(), which just sets the position, or with a
 * cell click, which also makes the helper note the column Enter comes back to. Keys go to the grid
 * while no editor is open and to the focused editor otherwise. Hooks that a test needs are set
 * after the binding.
 */
#include "Gridtestsupport.h"
#include "grid/Quarnadvstringgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using quarn::advstringgrid::TQuarnAdvStringGrid;
using gridtest::makeGrid;

namespace {

// A shown 8 x 4 grid (one fixed row and column) driven by a bound helper.
struct Bound {
    // Declared before the helper, so the helper is destroyed first, while its grid still exists.
    std::unique_ptr<TAdvStringGrid> grid = makeGrid(8, 4, 1, 1, true);
    TQuarnAdvStringGrid helper;
    int appended = 0;
    Bound()
    {
        helper.BindGridEvents(grid.get());
        // The handler keeps a pointer to this object, so a Bound must stay where it was made; the
        // tests hold it as a local variable.
        grid->OnAutoAddRow = [this](QObject*, int) { ++appended; };
        grid->SetEditing(true);
        gridtest::show(*grid);
    }
    // Points hold a cell as column in x and row in y.
    QPoint at() const { return {grid->Col(), grid->Row()}; }
    void go(int c, int r)
    {
        grid->SetCol(c);
        grid->SetRow(r);
    }
};

// One key press with the cell it starts from and the cell it must end in. Shift+Tab is given as
// Key_Backtab, the key Qt reports for it.
struct KeyCase {
    const char* name;
    QPoint from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QPoint to;
};

} // namespace

TEST(GridNavigation, TabWrapsAlongRowsAndGrid)
{
    // The data cells run from (1,1) to (7,3). Tab wraps at row ends and from the last cell to the
    // first, while the arrows stop at the edge.
    const KeyCase cases[] = {
        {"tab at row end", {7, 1}, Qt::Key_Tab, Qt::NoModifier, {1, 2}},
        {"tab in last cell", {7, 3}, Qt::Key_Tab, Qt::NoModifier, {1, 1}},
        {"shift tab in first cell", {1, 1}, Qt::Key_Backtab, Qt::ShiftModifier, {7, 3}},
        {"shift tab at row start", {1, 2}, Qt::Key_Backtab, Qt::ShiftModifier, {7, 1}},
        {"left in first column", {1, 2}, Qt::Key_Left, Qt::NoModifier, {1, 2}},
        {"up in first row", {3, 1}, Qt::Key_Up, Qt::NoModifier, {3, 1}},
        {"right at row end", {7, 2}, Qt::Key_Right, Qt::NoModifier, {7, 2}},
        {"down", {3, 1}, Qt::Key_Down, Qt::NoModifier, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid and helper for each case, so that no return column or other state carries
        // over.
        Bound b;
        // Stays -1 if the handler never runs, which the check for 0 would then report.
        int seen = -1;
        // Assigning OnKeyDown replaces the helper's handler, so it is kept and called first. The
        // key is passed by reference, and after the call 0 means that the helper has dealt with
        // it.
        auto forward = b.grid->OnKeyDown;
        b.grid->OnKeyDown = [&](QObject* s, int& key, Qt::KeyboardModifiers m) {
            forward(s, key, m);
            seen = key;
        };
        b.go(c.from.x(), c.from.y());
        QTest::keyClick(b.grid.get(), c.key, c.mods);
        EXPECT_EQ(b.at(), c.to);
        // Holds for the arrows at the edge too: the cell stays, yet the key is taken.
        EXPECT_EQ(seen, 0) << "the helper takes the key";
    }
}

TEST(GridNavigation, EnterReturnsToTheColumnWhereTypingStarted)
{
    Bound b;
    // The click makes 3 the return column. Three Tabs lead to column 6, and Enter then goes one
    // row down and back to column 3.
    gridtest::clickCell(*b.grid, 3, 1);
    ASSERT_EQ(b.at(), QPoint(3, 1));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(b.grid.get(), Qt::Key_Tab);
    EXPECT_EQ(b.at(), QPoint(6, 1));
    QTest::keyClick(b.grid.get(), Qt::Key_Return);
    EXPECT_EQ(b.at(), QPoint(3, 2));
    // Shift+Enter is the way back up, from (3,2) to (3,1).
    QTest::keyClick(b.grid.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(b.at(), QPoint(3, 1));

    // Typing into the editor, then Tab and Enter from the editor.
    gridtest::clickCell(*b.grid, 2, 2);
    // Typing a character opens the editor with it. gridtest::key then finds the editor and sends
    // Tab there, which stores the text and moves on.
    QTest::keyClicks(b.grid.get(), "x");
    ASSERT_TRUE(b.grid->EditMode());
    gridtest::key(*b.grid, Qt::Key_Tab);
    EXPECT_FALSE(b.grid->EditMode());
    EXPECT_EQ(b.grid->Cells(2, 2), QStringLiteral("x"));
    // Tab has led to (3,2), so "y" is stored there, while Enter returns to column 2, where the
    // click was, one row down.
    QTest::keyClicks(b.grid.get(), "y");
    gridtest::key(*b.grid, Qt::Key_Enter);
    EXPECT_EQ(b.at(), QPoint(2, 3));
    EXPECT_EQ(b.grid->Cells(3, 2), QStringLiteral("y"));
}

TEST(GridNavigation, EnterOnTheLastRow)
{
    {
        Bound b;
        // With this option Enter on the last row adds a row: the count goes from 4 to 5 and the
        // current cell to row 4, in return column 2.
        b.grid->Navigation.AppendOnArrowDown = true;
        gridtest::clickCell(*b.grid, 2, 3);
        QTest::keyClick(b.grid.get(), Qt::Key_Tab);
        QTest::keyClick(b.grid.get(), Qt::Key_Return);
        EXPECT_EQ(b.grid->RowCount(), 5);
        EXPECT_EQ(b.appended, 1);
        EXPECT_EQ(b.at(), QPoint(2, 4));
        // The row just added is now the last one, so Down adds another.
        QTest::keyClick(b.grid.get(), Qt::Key_Down);
        EXPECT_EQ(b.grid->RowCount(), 6);
        EXPECT_EQ(b.appended, 2);
    }
    {
        Bound b;
        gridtest::clickCell(*b.grid, 2, 3);
        QTest::keyClick(b.grid.get(), Qt::Key_Tab);
        QTest::keyClick(b.grid.get(), Qt::Key_Tab);
        // Without the option no row is added, but the column still returns: from (4,3) to (2,3).
        QTest::keyClick(b.grid.get(), Qt::Key_Return);
        EXPECT_EQ(b.grid->RowCount(), 4);
        EXPECT_EQ(b.at(), QPoint(2, 3));
    }
    {
        Bound b;
        // In mode 2 Enter keeps the column and moves by one row; on the last row it does nothing.
        b.helper.enterMode = 2;
        b.go(4, 2);
        QTest::keyClick(b.grid.get(), Qt::Key_Return);
        EXPECT_EQ(b.at(), QPoint(4, 3));
        QTest::keyClick(b.grid.get(), Qt::Key_Return);
        EXPECT_EQ(b.at(), QPoint(4, 3));
        QTest::keyClick(b.grid.get(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(b.at(), QPoint(4, 2));
    }
    {
        Bound b;
        // In mode 1 Enter moves along the row as Tab does, so from (7,1) it wraps to (1,2), and
        // Shift+Enter goes back.
        b.helper.enterMode = 1;
        gridtest::clickCell(*b.grid, 7, 1);
        QTest::keyClick(b.grid.get(), Qt::Key_Return);
        EXPECT_EQ(b.at(), QPoint(1, 2));
        // Moving by Enter does not change the return column, although the current cell is now in
        // column 1.
        EXPECT_EQ(b.helper.returnCol, 7);
        QTest::keyClick(b.grid.get(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(b.at(), QPoint(7, 1));
    }
}

TEST(GridNavigation, KeysLeftToTheEditor)
{
    Bound b;
    b.grid->Navigation.AllowCtrlEnter = true;
    b.go(2, 1);
    ASSERT_TRUE(b.grid->ShowInplaceEdit());
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(edit);
    edit->setText(QStringLiteral("ab"));
    edit->setCursorPosition(2);
    // The arrow must move the text cursor from 2 to 1 and leave the current cell alone.
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(b.at(), QPoint(2, 1));
    // The cursor stands between "a" and "b", so the break goes there and the editor stays open.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(b.grid->EditMode());
    EXPECT_EQ(b.at(), QPoint(2, 1));
    b.grid->HideInplaceEdit();
    // Closing the editor stores its text, with the break as "\r\n".
    EXPECT_EQ(b.grid->Cells(2, 1), QStringLiteral("a\r\nb"));
}

// A grid may take line breaks in some columns only (free text, not
// numbers): Ctrl+Enter breaks the line where OnGetCtrlEnter allows it and
// ends the edit elsewhere, whatever Navigation.AllowCtrlEnter says.
TEST(GridNavigation, CtrlEnterBreaksTheLineOnlyWhereTheCellAllows)
{
    // Both settings are run because the hook must win either way: column 2 gets its break with the
    // option off, and column 3 gets none with it on.
    for (const bool allowCtrlEnter : {false, true}) {
        SCOPED_TRACE(allowCtrlEnter);
        Bound b;
        b.grid->Navigation.AllowCtrlEnter = allowCtrlEnter;
        b.grid->OnGetCtrlEnter = [](QObject*, int col, int, bool& allow) { allow = col == 2; };
        EXPECT_FALSE(b.grid->CtrlEnterBreaksLine()) << "no editor open";
        b.go(2, 1);
        ASSERT_TRUE(b.grid->ShowInplaceEdit());
        EXPECT_TRUE(b.grid->CtrlEnterBreaksLine());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        // The focused widget is asked for again before each key, so the test does not depend on
        // the editor staying the same widget after a break.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
        EXPECT_TRUE(b.grid->EditMode());
        // Plain Enter ends the edit even in a cell that takes line breaks.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(b.grid->EditMode());
        EXPECT_EQ(b.grid->Cells(2, 1), QStringLiteral("a\r\nb"));

        b.go(3, 1);
        ASSERT_TRUE(b.grid->ShowInplaceEdit());
        EXPECT_FALSE(b.grid->CtrlEnterBreaksLine());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        // Where no break is allowed, Ctrl+Enter closes the editor and keeps what was typed.
        EXPECT_FALSE(b.grid->EditMode());
        EXPECT_EQ(b.grid->Cells(3, 1), QStringLiteral("7"));
    }
}

TEST(GridNavigation, CellsReportedFixedAreJumped)
{
    Bound b;
    // Besides the header row and column, the single cells (3,1) and (2,2) are reported as fixed.
    // Right from (2,1) must therefore land on (4,1), and Down from (2,1) on (2,3).
    b.grid->OnIsFixedCell = [](QObject*, int c, int r, bool& fixed) {
        fixed = c < 1 || r < 1 || (c == 3 && r == 1) || (c == 2 && r == 2);
    };
    const KeyCase cases[] = {
        {"tab", {2, 1}, Qt::Key_Tab, Qt::NoModifier, {4, 1}},
        {"shift tab", {4, 1}, Qt::Key_Backtab, Qt::ShiftModifier, {2, 1}},
        {"right", {2, 1}, Qt::Key_Right, Qt::NoModifier, {4, 1}},
        {"left", {4, 1}, Qt::Key_Left, Qt::NoModifier, {2, 1}},
        {"down", {2, 1}, Qt::Key_Down, Qt::NoModifier, {2, 3}},
        {"up", {2, 3}, Qt::Key_Up, Qt::NoModifier, {2, 1}},
        {"shift enter", {2, 3}, Qt::Key_Return, Qt::ShiftModifier, {2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b.go(c.from.x(), c.from.y());
        QTest::keyClick(b.grid.get(), c.key, c.mods);
        EXPECT_EQ(b.at(), c.to);
    }
    // Plain Enter in mode 3 goes straight down, fixed or not.
    gridtest::clickCell(*b.grid, 2, 1);
    QTest::keyClick(b.grid.get(), Qt::Key_Return);
    // Cell (2,2) is one of those the hook reports as fixed, and Shift+Enter above has jumped it.
    EXPECT_EQ(b.at(), QPoint(2, 2));
}

TEST(GridNavigation, TabOverTenThousandFixedRowsReturns)
{
    // Two data columns and 10000 data rows give 20000 cells, none of which can be entered. The
    // search for a free cell must end by itself and leave the current cell where it was.
    auto grid = makeGrid(3, 10001, 1, 1);
    TQuarnAdvStringGrid helper;
    helper.BindGridEvents(grid.get());
    grid->OnIsFixedCell = [](QObject*, int, int, bool& fixed) { fixed = true; };
    gridtest::show(*grid);
    grid->SetCol(2);
    grid->SetRow(5000);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 5000);
}

TEST(GridNavigation, RowHeaderClickSelectsWholeRows)
{
    Bound b;
    // The pointer has to be over the fixed column first: hovering sets overRowHeader and the hand
    // cursor.
    gridtest::moveTo(*b.grid, 0, 2);
    EXPECT_TRUE(b.helper.overRowHeader);
    EXPECT_EQ(b.grid->Cursor(), crHandPoint);
    EXPECT_EQ(b.grid->cursor().shape(), Qt::PointingHandCursor);
    gridtest::clickCell(*b.grid, 0, 2);
    EXPECT_TRUE(b.grid->MouseActions.RowSelect);
    EXPECT_EQ(b.at(), QPoint(1, 2));
    // Left, top, right, bottom: all data columns, 1 to 7, of row 2. The current cell is the first
    // data cell of that row, not the header clicked.
    EXPECT_EQ(b.grid->Selection(), (TGridRect{1, 2, 7, 2}));
    // Further header clicks are the grid's own row selection.
    gridtest::clickCell(*b.grid, 0, 3, Qt::ShiftModifier);
    EXPECT_EQ(b.grid->Selection(), (TGridRect{1, 2, 7, 3}));
    // Back to cells with the next click into the data area.
    gridtest::clickCell(*b.grid, 4, 1);
    EXPECT_FALSE(b.grid->MouseActions.RowSelect);
    EXPECT_EQ(b.grid->Cursor(), crDefault);
    // The click before switched row selection off; this one shows that a click selects a single
    // cell again.
    gridtest::clickCell(*b.grid, 5, 3);
    EXPECT_EQ(b.grid->Selection(), (TGridRect{5, 3, 5, 3}));
}

TEST(GridNavigation, ReturnColumnAndCurrentCellBookkeeping)
{
    Bound b;
    gridtest::clickCell(*b.grid, 4, 2);
    EXPECT_EQ(b.helper.returnCol, 4);
    EXPECT_EQ(b.helper.currentCol, 4);
    EXPECT_EQ(b.helper.currentRow, 2);
    // The helper keeps the text of the cell along with its position.
    EXPECT_EQ(b.helper.currentText, QStringLiteral("4,2"));
    QTest::keyClick(b.grid.get(), Qt::Key_Down);
    // Down has moved to row 3, and the row just left is remembered.
    EXPECT_EQ(b.helper.previousRow, 2);
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    // Activating the other window takes the focus from the grid. The helper then forgets its
    // return column and current row, both -1, and the row it was on, 3, becomes the previous one.
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(b.helper.returnCol, -1);
    EXPECT_EQ(b.helper.currentRow, -1);
    EXPECT_EQ(b.helper.previousRow, 3);
}
