/*
 * Decides where the current cell goes on Tab, Enter and arrow keys, selects whole rows or columns
 * from header clicks, and carries out the edit commands on cells and rows. BindGridEvents routes a
 * grid's events to the handlers, which share the remembered current and previous cell, the return
 * column and the last modifier keys. Keys pass through NextCellForKey to the Move functions, which
 * only compute a target; the key handlers then set it on the grid. Commands find their grid from
 * any control inside it, and those that insert or delete rows finish by restoring the scroll
 * position and column.
 */
#include "grid/Quarnadvstringgrid.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridclipbrd.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace quarn::advstringgrid {

namespace {

// Accepts only the grid itself as sender, unlike GridFromControl, which also climbs the parents.
TAdvStringGrid* asGrid(QObject* sender)
{
    return qobject_cast<TAdvStringGrid*>(sender);
}

// The line edit that has the keyboard focus: what the Windows form sends its
// delete, cut, copy and paste messages to.
QLineEdit* focusedLineEdit()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    // A combo box that is not editable has no line edit, so this can be null and callers test for
    // it.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return nullptr;
}

bool isTab(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TQuarnAdvStringGrid::~TQuarnAdvStringGrid() = default;

TAdvStringGrid* GridFromControl(QObject* control)
{
    // The walk starts at the control itself, so passing the grid works as well as passing an
    // editor inside it.
    for (QObject* o = control; o; o = o->parent()) {
        if (auto* grid = qobject_cast<TAdvStringGrid*>(o))
            return grid;
    }
    return nullptr;
}

bool TQuarnAdvStringGrid::IsEditing(const TAdvStringGrid* grid)
{
    return grid && grid->EditMode();
}

bool TQuarnAdvStringGrid::IsFixedCell(TAdvStringGrid* grid, int col, int row) const
{
    // A handler replaces the count test completely: a header cell is free when the handler leaves
    // fixed false.
    if (grid->OnIsFixedCell) {
        bool fixed = false;
        grid->OnIsFixedCell(grid, col, row, fixed);
        return fixed;
    }
    return col < grid->FixedCols() || row < grid->FixedRows();
}

// The moves continue from a fixed target in the same direction; they are
// loops so that a long run of fixed cells cannot exhaust the stack.

bool TQuarnAdvStringGrid::MoveLeft(TAdvStringGrid* grid, int& col, int& row, bool wrapRow, bool wrapGrid)
{
    // The search runs on copies; col and row are written when a free cell is found, so a search
    // that gives up after passing fixed cells leaves the caller's position alone.
    int c = col, r = row;
    bool first = true;
    for (;;) {
        int tc, tr;
        if (c > grid->FixedCols()) {
            tc = c - 1;
            tr = r;
        } else if (!wrapRow) {
            // On the first step a column at or left of the first data column is set to that
            // column, although the move reports false.
            if (first)
                col = grid->FixedCols();
            return false;
        } else if (r > grid->FixedRows()) {
            // With one fixed row, one fixed column and four columns, a move left from column 1 of
            // row 2 goes to column 3 of row 1.
            tc = grid->ColCount() - 1;
            tr = r - 1;
        } else if (wrapGrid) {
            tc = grid->ColCount() - 1;
            tr = grid->RowCount() - 1;
        } else {
            return false;
        }
        if (!IsFixedCell(grid, tc, tr)) {
            col = tc;
            row = tr;
            return true;
        }
        c = tc;
        r = tr;
        // Jumping from the first to the last cell is allowed on the first step only; otherwise a
        // grid full of fixed cells would loop forever.
        wrapGrid = false;
        first = false;
    }
}

bool TQuarnAdvStringGrid::MoveRight(TAdvStringGrid* grid, int& col, int& row, bool wrapRow, bool wrapGrid)
{
    int c = col, r = row;
    for (;;) {
        int tc, tr;
        if (c + 1 < grid->ColCount()) {
            tc = c + 1;
            tr = r;
        } else if (!wrapRow) {
            return false;
        } else if (r < grid->RowCount() - 1) {
            // The mirror of MoveLeft: with one fixed column and four columns, column 3 of row 2
            // leads to column 1 of row 3.
            tc = grid->FixedCols();
            tr = r + 1;
        } else if (wrapGrid) {
            tc = grid->FixedCols();
            tr = grid->FixedRows();
        } else {
            return false;
        }
        if (!IsFixedCell(grid, tc, tr)) {
            col = tc;
            row = tr;
            return true;
        }
        c = tc;
        r = tr;
        // As in MoveLeft, clearing this bounds the search to one pass towards the last cell.
        wrapGrid = false;
    }
}

// Keeps the column and skips fixed cells upwards. A first step from the top data row or above sets
// row to the top data row and returns false unless wrap is set.
bool TQuarnAdvStringGrid::MoveUp(TAdvStringGrid* grid, int& col, int& row, bool wrap)
{
    int r = row;
    bool first = true;
    for (;;) {
        int tr;
        if (r > grid->FixedRows()) {
            tr = r - 1;
        } else if (wrap) {
            tr = grid->RowCount() - 1;
        } else {
            if (first)
                row = grid->FixedRows();
            return false;
        }
        if (!IsFixedCell(grid, col, tr)) {
            row = tr;
            return true;
        }
        r = tr;
        // Only the first step may wrap, which keeps the loop finite when the whole column is
        // fixed.
        wrap = false;
        first = false;
    }
}

bool TQuarnAdvStringGrid::MoveDown(TAdvStringGrid* grid, int& col, int& row, bool wrap)
{
    int r = row;
    for (;;) {
        int tr;
        if (r + 1 < grid->RowCount()) {
            // Appending is tried before wrapping, so with AppendOnArrowDown set the wrap argument
            // has no effect.
            tr = r + 1;
        } else if (grid->Navigation.AppendOnArrowDown) {
            // The new row is entered without the fixed-cell test.
            grid->AppendRow();
            // r is the last row at this point, so r + 1 is the index of the appended row.
            row = r + 1;
            return true;
        } else if (wrap) {
            tr = grid->FixedRows();
        } else {
            return false;
        }
        if (!IsFixedCell(grid, col, tr)) {
            row = tr;
            return true;
        }
        r = tr;
        wrap = false;
    }
}

// Returns false only when Ctrl+Enter is to break a line in the cell. True means the key is used
// up, even if the position did not change.
bool TQuarnAdvStringGrid::MoveOnEnter(TAdvStringGrid* grid, int& col, int& row)
{
    if ((lastShift & Qt::ControlModifier) && grid->CtrlEnterBreaksLine())
        return false;
    const bool shift = lastShift & Qt::ShiftModifier;
    switch (enterMode) {
    case 1:
        if (shift)
            MoveLeft(grid, col, row, true, true);
        else
            MoveRight(grid, col, row, true, true);
        break;
    case 2:
        if (shift)
            MoveUp(grid, col, row, false);
        else
            MoveDown(grid, col, row, false);
        break;
    case 3:
        if (shift) {
            MoveUp(grid, col, row, false);
        } else {
            // Mode 3 works like filling in a form: with returnCol 2, tabbing from column 2 to 4 in
            // row 5 and pressing Enter leads to column 2 of row 6. The current column stands in
            // when returnCol is -1 or no longer a data column.
            col = (returnCol >= grid->FixedCols() && returnCol < grid->ColCount()) ? returnCol : grid->Col();
            // On the last row without appending, the row stays and just the column returns.
            if (row < grid->RowCount() - 1) {
                row = grid->Row() + 1;
            } else if (grid->Navigation.AppendOnArrowDown) {
                row = grid->Row() + 1;
                grid->AppendRow();
            }
        }
        break;
    default: return true;
    }
    // Closes the cell editor before the caller moves the current cell. An unknown mode has
    // returned above and leaves the editor open.
    grid->HideInplaceEdit();
    return true;
}

// Starts from the grid's current cell and returns true when the key belongs to navigation. The
// modifiers are kept because MoveOnEnter and a later GridKeyPress read them.
bool TQuarnAdvStringGrid::NextCellForKey(TAdvStringGrid* grid, int& col, int& row, int key, Qt::KeyboardModifiers shift)
{
    lastShift = shift;
    col = grid->Col();
    row = grid->Row();
    if (isTab(key)) {
        // Qt reports Shift+Tab as Key_Backtab; a plain Tab with Shift is accepted too.
        if (key == Qt::Key_Backtab || (shift & Qt::ShiftModifier)) {
            MoveLeft(grid, col, row, true, true);
            // Tabbing back moves the return column along, whereas tabbing forward keeps it, so
            // that Enter in mode 3 can go back to where the row was begun.
            returnCol = col;
        } else {
            MoveRight(grid, col, row, true, true);
        }
        return true;
    }
    if (isEnter(key))
        return MoveOnEnter(grid, col, row);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // While a cell is being edited the arrows are left to the editor.
        if (grid->EditMode())
            return false;
        if (key == Qt::Key_Left)
            MoveLeft(grid, col, row, false, false);
        else if (key == Qt::Key_Up)
            MoveUp(grid, col, row, false);
        else if (key == Qt::Key_Right)
            MoveRight(grid, col, row, false, false);
        else
            MoveDown(grid, col, row, false);
        returnCol = col;
        return true;
    default: return false;
    }
}

bool TQuarnAdvStringGrid::GridKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    int col, row;
    if (!NextCellForKey(grid, col, row, key, shift))
        return false;
    // Zero marks the key as used up; this happens even when the target equals the current cell.
    key = 0;
    if (col != grid->Col() || row != grid->Row()) {
        grid->SetCol(col);
        grid->SetRow(row);
    }
    return true;
}

// Serves Enter pressed in a grid's combo box editor. Keys from the grid itself are refused because
// GridKeyDown handles them.
bool TQuarnAdvStringGrid::GridKeyPress(QObject* sender, QChar& key)
{
    if (asGrid(sender))
        return false;
    auto* combo = qobject_cast<TGridCombo*>(sender);
    // With the list open, Enter is left to the combo box.
    if (!combo || combo->DroppedDown())
        return false;
    TAdvStringGrid* grid = combo->Grid();
    if (!grid || key.unicode() != 13)
        return false;
    // Shift alone is refreshed from the grid; the other modifiers stay as the last NextCellForKey
    // stored them.
    if (grid->LastKeyModifiers() & Qt::ShiftModifier)
        lastShift |= Qt::ShiftModifier;
    else
        lastShift &= ~Qt::KeyboardModifiers(Qt::ShiftModifier);
    if ((lastShift & Qt::ControlModifier) && grid->CtrlEnterBreaksLine())
        return false;
    int col = grid->Col();
    int row = grid->Row();
    if (!MoveOnEnter(grid, col, row))
        return false;
    // The null character marks the key as used up.
    key = QChar();
    if (col != grid->Col() || row != grid->Row()) {
        grid->SetCol(col);
        grid->SetRow(row);
    }
    return true;
}

bool TQuarnAdvStringGrid::GridEnter(QObject* sender)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    // GridExit sets the remembered cell to -1, so coming back to the grid makes its current column
    // the return column.
    if (grid->Col() != currentCol || grid->Row() != currentRow)
        returnCol = grid->Col();
    return true;
}

bool TQuarnAdvStringGrid::GridExit(QObject* sender)
{
    if (!asGrid(sender))
        return false;
    returnCol = -1;
    // The cell must be copied before it is reset below, since RestoreColumn later goes back to
    // previousCol.
    previousRow = currentRow;
    previousCol = currentCol;
    currentRow = -1;
    currentCol = -1;
    currentText.clear();
    return true;
}

bool TQuarnAdvStringGrid::GridGetAlignment(QObject* sender, int row, int, TAlignment& horizontal,
                                           TVAlignment& vertical)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    // Centres header rows only; other rows keep the alignment passed in, and the result is true
    // for both.
    if (row < grid->FixedRows()) {
        horizontal = taCenter;
        vertical = vtaCenter;
    }
    return true;
}

bool TQuarnAdvStringGrid::GridMouseDown(QObject* sender, int x, int y)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    int col, row;
    grid->MouseToCell(x, y, col, row);
    // Pressing on the cell that is already current makes its column the return column, which
    // matters after Tab has moved away from the old one.
    if (col >= grid->FixedCols() && col < grid->ColCount() && row >= grid->FixedRows() && row < grid->RowCount() &&
        col == grid->Col() && row == grid->Row())
        returnCol = col;
    return true;
}

bool TQuarnAdvStringGrid::GridMouseMove(QObject* sender, int x, int y)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    int col, row;
    grid->MouseToCell(x, y, col, row);
    overRowHeader = false;
    overColHeader = false;
    // The row header is tested first, so the corner where both headers meet selects rows when
    // rowHeaderSelect is on. An index of -1 never counts as a header.
    if (col < grid->FixedCols() && col != -1 && rowHeaderSelect) {
        grid->SetCursor(crHandPoint);
        overRowHeader = true;
        rowHeaderRow = row;
    } else if (row < grid->FixedRows() && row != -1 && colHeaderSelect) {
        grid->SetCursor(crHandPoint);
        overColHeader = true;
        colHeaderCol = col;
    } else {
        grid->SetCursor(crDefault);
    }
    return true;
}

bool TQuarnAdvStringGrid::GridMouseUp(QObject* sender, int x, int y)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    int col, row;
    grid->MouseToCell(x, y, col, row);
    // The hand cursor set by GridMouseMove serves as the sign that the pointer is over a
    // selectable header.
    if (grid->Cursor() == crHandPoint) {
        // Once a header selection is on, further header clicks change nothing here; a release with
        // another cursor switches both modes off.
        if (grid->MouseActions.RowSelect || grid->MouseActions.ColSelect)
            return true;
        if (overRowHeader) {
            // The row is made current first because SelectRows below reads it back from the grid.
            grid->SetRow(row);
            grid->SetCol(grid->FixedCols());
            grid->MouseActions.RowSelect = true;
            grid->SelectRows(grid->Row(), 1);
        } else if (overColHeader) {
            grid->SetCol(col);
            grid->SetRow(grid->FixedRows());
            grid->MouseActions.ColSelect = true;
            // Covers the column's data rows from the first below the header to the last one.
            grid->SetSelection({grid->Col(), grid->FixedRows(), grid->Col(), grid->RowCount() - 1});
        }
    } else {
        grid->MouseActions.RowSelect = false;
        grid->MouseActions.ColSelect = false;
    }
    return true;
}

bool TQuarnAdvStringGrid::GridClick(QObject*)
{
    return false;
}

bool TQuarnAdvStringGrid::GridClickCell(QObject*, int col, int)
{
    returnCol = col;
    return true;
}

// Repeats a pasted block down a taller selection, provided the selection height is a whole
// multiple of the block height.
bool TQuarnAdvStringGrid::GridClipboardPasteDone(QObject* sender, const TGridRect& pasted)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    const TGridRect s = grid->Selection();
    const int selHeight = s.Bottom - s.Top + 1;
    const int blockHeight = pasted.Bottom - pasted.Top + 1;
    // An empty or inverted block would divide by zero.
    if (blockHeight < 1 || selHeight == blockHeight || selHeight % blockHeight != 0)
        return true;
    // The block itself is copy 0. A block in rows 3 to 4 with rows 3 to 8 selected gives three
    // copies: row 3 goes to 5 and 7, row 4 to 6 and 8.
    for (int i = 1; i < selHeight / blockHeight; ++i) {
        for (int r = pasted.Top; r <= pasted.Bottom; ++r) {
            const int target = r + i * blockHeight;
            // Copies reaching past the last row are dropped; the grid is not extended.
            if (target >= grid->RowCount())
                continue;
            for (int c = pasted.Left; c <= pasted.Right; ++c)
                grid->SetCells(c, target, grid->Cells(c, r));
        }
    }
    return true;
}

bool TQuarnAdvStringGrid::GridSelectCell(QObject* sender, int col, int row)
{
    TAdvStringGrid* grid = asGrid(sender);
    if (!grid)
        return false;
    // Selecting the same cell again must not overwrite the previous cell with the current one.
    if (col == currentCol && row == currentRow)
        return false;
    previousCol = currentCol;
    previousRow = currentRow;
    currentCol = col;
    currentRow = row;
    // Keeps the text the cell held on being selected, whatever is typed afterwards.
    currentText = grid->Cells(col, row);
    return true;
}

// The handlers capture this object, so it must outlive their use by the grid. Handlers assigned to
// these events earlier are replaced, and the return values of the functions are dropped.
void TQuarnAdvStringGrid::BindGridEvents(TAdvStringGrid* grid)
{
    grid->OnEnter = [this](QObject* s) { GridEnter(s); };
    grid->OnExit = [this](QObject* s) { GridExit(s); };
    // This event passes the row before the column, the reverse of OnClickCell and OnSelectCell.
    grid->OnGetAlignment = [this](QObject* s, int row, int col, TAlignment& h, TVAlignment& v) {
        GridGetAlignment(s, row, col, h, v);
    };
    grid->OnMouseDown = [this](QObject* s, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        GridMouseDown(s, x, y);
    };
    grid->OnMouseMove = [this](QObject* s, Qt::KeyboardModifiers, int x, int y) { GridMouseMove(s, x, y); };
    grid->OnMouseUp = [this](QObject* s, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        GridMouseUp(s, x, y);
    };
    grid->OnClick = [this](QObject* s) { GridClick(s); };
    grid->OnClickCell = [this](QObject* s, int col, int row) { GridClickCell(s, col, row); };
    grid->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) { GridKeyDown(s, key, shift); };
    grid->OnKeyPress = [this](QObject* s, QChar& key) { GridKeyPress(s, key); };
    grid->OnClipboardPasteDone = [this](QObject* s, const TGridRect& r) { GridClipboardPasteDone(s, r); };
    // The unnamed bool is left untouched, so this handler never refuses a selection.
    grid->OnSelectCell = [this](QObject* s, int col, int row, bool&) { GridSelectCell(s, col, row); };
}

// ---- commands

TAdvStringGrid* TQuarnAdvStringGrid::ClearSelection(QObject* control)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    // During editing the command acts on the text in the focused line edit and the selected cells
    // stay as they are. The grid is returned even when no line edit has the focus; cut, copy and
    // paste follow the same pattern.
    if (grid->EditMode()) {
        if (QLineEdit* edit = focusedLineEdit())
            edit->del();
        return grid;
    }
    const TGridRect s = grid->Selection();
    for (int r = s.Top; r <= s.Bottom; ++r) {
        for (int c = s.Left; c <= s.Right; ++c)
            grid->SetCells(c, r, QString());
    }
    return grid;
}

TAdvStringGrid* TQuarnAdvStringGrid::CutSelection(QObject* control)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    if (grid->EditMode()) {
        if (QLineEdit* edit = focusedLineEdit())
            edit->cut();
        return grid;
    }
    grid->CutSelectionToClipboard();
    return grid;
}

TAdvStringGrid* TQuarnAdvStringGrid::CopySelection(QObject* control)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    if (grid->EditMode()) {
        if (QLineEdit* edit = focusedLineEdit())
            edit->copy();
        return grid;
    }
    const TGridRect s = grid->Selection();
    quarn::advstringgrid::CopySelectionToClipboard(*grid, false, &s);
    return grid;
}

TAdvStringGrid* TQuarnAdvStringGrid::PasteSelection(QObject* control)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    if (grid->EditMode()) {
        if (QLineEdit* edit = focusedLineEdit())
            edit->paste();
        return grid;
    }
    grid->PasteSelectionFromClipboard();
    return grid;
}

// Chooses the rows a row command works on. With one fixed column and five columns, selecting
// columns 1 to 4 of rows 2 to 4 yields all three rows, but columns 2 to 3 yield row 2 alone.
TGridRect TQuarnAdvStringGrid::RowRange(TAdvStringGrid* grid)
{
    TGridRect rect = grid->Selection();
    if (!(rect.Left == grid->FixedCols() && rect.Right == grid->ColCount() - 1))
        rect.Bottom = rect.Top;
    return rect;
}

TAdvStringGrid* TQuarnAdvStringGrid::CopyRows(QObject* control, TGridRect& rect)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    rect = RowRange(grid);
    // Widens the grid's selection to full rows before copying, while rect keeps the columns of the
    // old selection.
    grid->SelectRows(rect.Top, rect.Bottom - rect.Top + 1);
    grid->CopySelectionToClipboard();
    return grid;
}

TAdvStringGrid* TQuarnAdvStringGrid::InsertRows(QObject* control, TGridRect& rect)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    // Read before the rows change so that RestoreColumn can scroll back to it.
    const int left = grid->LeftCol();
    rect = RowRange(grid);
    // Inserts as many rows as RowRange reports, starting at the top selected row.
    grid->InsertRows(rect.Top, rect.Bottom - rect.Top + 1);
    RestoreColumn(grid, left);
    return grid;
}

TAdvStringGrid* TQuarnAdvStringGrid::InsertRowsFromClipboard(QObject* control, TGridRect& rect)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    const int left = grid->LeftCol();
    const int n = ClipboardLineCount();
    // An empty clipboard gives null just as a missing grid does, with rect and the grid unchanged.
    if (n <= 0)
        return nullptr;
    rect = grid->Selection();
    rect.Left = grid->FixedCols();
    rect.Right = grid->ColCount() - 1;
    // Three clipboard lines at row 4 give rows 4 to 6.
    rect.Bottom = rect.Top + n - 1;
    grid->InsertRows(rect.Top, n);
    // The new rows must be selected before pasting, because the paste works on the selection.
    grid->SelectRows(rect.Top, n);
    grid->PasteSelectionFromClipboard();
    RestoreColumn(grid, left);
    return grid;
}

TAdvStringGrid* TQuarnAdvStringGrid::DeleteRows(QObject* control, TGridRect& rect)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (!grid)
        return nullptr;
    const int left = grid->LeftCol();
    rect = RowRange(grid);
    // True when every data row is to go. With one fixed row and five rows in total, rows 2 to 4
    // are removed and row 1 is emptied.
    if (rect.Top == grid->FixedRows() && rect.Bottom == grid->RowCount() - 1) {
        // One empty data row always remains.
        if (rect.Bottom > rect.Top)
            grid->RemoveRows(rect.Top + 1, rect.Bottom - rect.Top);
        // Comes after the removal, when the one remaining data row is also the last row.
        ClearLastRow(grid);
    } else {
        grid->RemoveRows(rect.Top, rect.Bottom - rect.Top + 1);
    }
    RestoreColumn(grid, left);
    return grid;
}

void TQuarnAdvStringGrid::RestoreColumn(TAdvStringGrid* grid, int leftCol)
{
    // A column index beyond the present column count is not applied.
    if (leftCol < grid->ColCount())
        grid->SetLeftCol(leftCol);
    // previousCol can be -1 after GridExit, or too large when columns have gone; the first data
    // column then replaces it for later calls too.
    if (previousCol < 0 || previousCol >= grid->ColCount())
        previousCol = grid->FixedCols();
    grid->SetCol(previousCol);
}

// ---- free helpers

bool RowHasData(const TAdvStringGrid* grid, int row)
{
    if (!grid)
        return false;
    // Fixed columns are skipped, so a row holding just its header text counts as empty. A cell
    // with only spaces counts as data.
    for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) {
        if (!grid->Cells(c, row).isEmpty())
            return true;
    }
    return false;
}

void SetCellColorComment(TAdvStringGrid* grid, int col, int row, const QString& text, int color)
{
    if (!grid)
        return;
    // The colour 0xFFFFFF is the request to remove the comment; text is ignored then.
    if (color == 0xFFFFFF)
        grid->RemoveComment(col, row);
    else
        grid->AddColorComment(col, row, text, color);
}

QString GetCellComment(const TAdvStringGrid* grid, int col, int row)
{
    return grid ? grid->GetComment(col, row) : QString();
}

void RemoveSelectionComments(TAdvStringGrid* grid)
{
    if (!grid)
        return;
    const TGridRect s = grid->Selection();
    for (int r = s.Top; r <= s.Bottom; ++r) {
        for (int c = s.Left; c <= s.Right; ++c)
            grid->RemoveComment(c, r);
    }
}

int ClipboardLineCount()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return 0;
    int n = int(text.count(u'\n')) + 1;
    // A closing line break ends the last line and starts no new one: "a\nb" and "a\nb\n" both
    // count 2.
    if (text.endsWith(u'\n'))
        --n;
    return n;
}

// Empties the last row without removing it; DeleteRows relies on this to keep one data row.
void ClearLastRow(TAdvStringGrid* grid)
{
    if (grid)
        grid->ClearNormalRows(grid->RowCount() - 1, 1);
}

} // namespace quarn::advstringgrid
