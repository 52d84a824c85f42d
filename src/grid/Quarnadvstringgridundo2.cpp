/*
 * Keeps the undo history of a grid as snapshots of its cells and wraps the grid's edit commands so
 * that they leave steps. Attaching the set gives the stack a first snapshot and points the grid's
 * Tag at the set, from which UndoRedoOf finds the stack again. Block commands run first and are
 * then recorded by capturing the whole grid, while a single cell edit copies the latest snapshot
 * and changes one cell in it. RestoreObject hands a snapshot to ApplyTo, which rebuilds size, row
 * data and normal cells.
 */
#include "grid/Quarnadvstringgridundo2.h"

#include "grid/Advstringgrid.h"
#include "platform/Quarnerror.h"

namespace quarn::advstringgrid::undo {

namespace {

TAdvStringGridUndoCell captureCell(const TAdvStringGrid* grid, int c, int r)
{
    TAdvStringGridUndoCell cell;
    cell.text = grid->Cells(c, r);
    cell.comment = grid->GetComment(c, r);
    bool state = false;
    cell.checkState = grid->GetCheckBoxState(c, r, state) ? (state ? 2 : 1) : 0;
    cell.commentColor = grid->CommentColor(c, r);
    // Only a base cell stores a size, counted with itself: a span of (1, 2) gives width 2 and
    // height 3. A covered cell is marked but keeps 0 by 0.
    if (grid->IsMergedCell(c, r) && grid->IsBaseCell(c, r)) {
        const QPoint span = grid->CellSpan(c, r);
        cell.mergeState = 1;
        cell.mergeWidth = span.x() + 1;
        cell.mergeHeight = span.y() + 1;
    } else if (grid->IsMergedCell(c, r)) {
        cell.mergeState = 2;
    }
    cell.color = grid->Colors(c, r);
    return cell;
}

} // namespace

TAdvStringGridUndoObject::TAdvStringGridUndoObject(TAdvStringGrid* grid)
    : TBasicUndoRedoObject(static_cast<const QObject*>(grid))
{
    Capture(grid);
}

TAdvStringGridUndoObject::~TAdvStringGridUndoObject() = default;

// Replaces whatever the snapshot held, indexed by row and then column. A null grid leaves it
// empty, with 0 rows and 0 columns.
void TAdvStringGridUndoObject::Capture(const TAdvStringGrid* grid)
{
    cells.clear();
    rowData.clear();
    if (!grid)
        return;
    cells.resize(size_t(grid->RowCount()));
    rowData.resize(size_t(grid->RowCount()));
    for (int r = 0; r < grid->RowCount(); ++r) {
        auto& row = cells[size_t(r)];
        row.reserve(size_t(grid->ColCount()));
        for (int c = 0; c < grid->ColCount(); ++c)
            row.push_back(captureCell(grid, c, r));
        rowData[size_t(r)] = grid->RowData(r);
    }
}

void TAdvStringGridUndoObject::ApplyTo(TAdvStringGrid* grid) const
{
    if (!grid)
        return;
    // The order matters from here on: the editor closes before the grid changes under it, the size
    // is set before rows and cells are addressed, and old contents are cleared before the stored
    // ones go in.
    grid->HideInplaceEdit();
    grid->SetRowCount(RowCount());
    grid->SetColCount(ColCount());
    grid->ClearNormalCells();
    for (int r = 0; r < RowCount() && r < int(rowData.size()); ++r)
        grid->SetRowData(r, rowData[size_t(r)]);
    for (int r = grid->FixedRows(); r < RowCount(); ++r) {
        const auto& row = cells[size_t(r)];
        for (int c = grid->FixedCols(); c < int(row.size()); ++c) {
            const TAdvStringGridUndoCell& cell = row[size_t(c)];
            // Rows run downwards and columns to the right, so the base cell has already rebuilt
            // this merge with its stored size. The covered cell has nothing of its own to write.
            if (cell.mergeState == 2)
                continue;
            grid->SetCells(c, r, cell.text);
            if (cell.mergeState == 1)
                grid->MergeCells(c, r, cell.mergeWidth, cell.mergeHeight);
            // Comments and check boxes are removed explicitly where the snapshot has none, so one
            // added after the snapshot does not outlive the restore.
            if (cell.comment.isEmpty())
                grid->RemoveComment(c, r);
            else
                grid->AddColorComment(c, r, cell.comment, cell.commentColor);
            if (cell.checkState == 0) {
                grid->RemoveCheckBox(c, r);
            } else {
                grid->AddCheckBox(c, r, false, false);
                grid->SetCheckBoxState(c, r, cell.checkState == 2);
            }
            grid->SetColors(c, r, cell.color);
        }
    }
}

bool TAdvStringGridUndoObject::UpdateCell(const TAdvStringGrid* grid, int col, int row, const QString& text)
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= int(cells[size_t(row)].size()))
        return false;
    TAdvStringGridUndoCell& cell = cells[size_t(row)][size_t(col)];
    // The text comes from the caller, not from the grid. Merge state, merge size and row data stay
    // as they were in the snapshot this one was copied from.
    cell.text = text;
    cell.comment = grid->GetComment(col, row);
    bool state = false;
    cell.checkState = grid->GetCheckBoxState(col, row, state) ? (state ? 2 : 1) : 0;
    cell.color = grid->Colors(col, row);
    return true;
}

// ---- the stack

TAdvStringGridUndoRedo::~TAdvStringGridUndoRedo() = default;

quarn::undo::TUndoObjectPtr TAdvStringGridUndoRedo::CopyUndoObject(const quarn::undo::TUndoObjectPtr& previous)
{
    const auto* snapshot = dynamic_cast<const TAdvStringGridUndoObject*>(previous.get());
    if (!snapshot)
        throw quarn::EQuarnError(QStringLiteral("TAdvStringGridUndoRedo: not a grid snapshot"));
    // The copy owns its vectors, so changing a cell in it leaves the previous snapshot, which a
    // step may still share, as it was.
    return std::make_shared<TAdvStringGridUndoObject>(*snapshot);
}

bool TAdvStringGridUndoRedo::TakeSnapshot(const void* owner, const quarn::undo::TUndoObjectPtr& newObject,
                                          const quarn::undo::TUndoStep&)
{
    auto* snapshot = dynamic_cast<TAdvStringGridUndoObject*>(newObject.get());
    // The owner pointer was made from a QObject pointer and must be turned back through the same
    // type. Casting the void pointer straight to the grid class would rely on both having the same
    // address.
    auto* grid = qobject_cast<const TAdvStringGrid*>(static_cast<const QObject*>(owner));
    if (!snapshot || !grid)
        return false;
    snapshot->Capture(grid);
    return true;
}

void TAdvStringGridUndoRedo::RestoreObject(const void* owner, const quarn::undo::TUndoObjectPtr& undoObject)
{
    auto* snapshot = dynamic_cast<const TAdvStringGridUndoObject*>(undoObject.get());
    // The owner is the grid the snapshot was taken of; the stack never hands
    // another.
    auto* grid = qobject_cast<TAdvStringGrid*>(const_cast<QObject*>(static_cast<const QObject*>(owner)));
    if (snapshot && grid)
        snapshot->ApplyTo(grid);
}

bool TAdvStringGridUndoRedo::Tracks(const TAdvStringGrid* grid) const
{
    return grid && FindLastEntry(static_cast<const QObject*>(grid)) != nullptr;
}

void TAdvStringGridUndoRedo::Attach(TAdvStringGrid* grid)
{
    if (!grid)
        return;
    // This sets the tracked state and adds no step: it is the "before" side of the first recorded
    // edit.
    SetCurrent(std::make_shared<TAdvStringGridUndoObject>(grid));
}

bool TAdvStringGridUndoRedo::RecordCellEdit(TAdvStringGrid* grid, int col, int row, const QString& text)
{
    if (!grid)
        return false;
    const void* owner = static_cast<const QObject*>(grid);
    const quarn::undo::TUndoObjectPtr last = FindLastEntry(owner);
    if (!last)
        return false;
    const auto* previous = dynamic_cast<const TAdvStringGridUndoObject*>(last.get());
    if (!previous)
        return false;
    // Rows or columns came without a step: the snapshot cannot hold the
    // cell, so the whole grid is recorded instead.
    if (row < 0 || col < 0 || row >= previous->RowCount() || col >= previous->ColCount())
        return Record(owner);
    // Only the copy is changed. The step pairs it with the snapshot before the edit, and the copy
    // is tracked so that the next edit starts from it.
    const quarn::undo::TUndoObjectPtr fresh = MakeSnapshot(last);
    static_cast<TAdvStringGridUndoObject*>(fresh.get())->UpdateCell(grid, col, row, text);
    AddTracked(fresh);
    return PushHistory({last, fresh});
}

bool TAdvStringGridUndoRedo::RowsInserted(TAdvStringGrid* grid, const TGridRect&)
{
    // The rectangle is not needed, because the whole grid is captured whatever rows came in. A
    // null grid gives false.
    return grid && Record(static_cast<const QObject*>(grid));
}

bool TAdvStringGridUndoRedo::RowsDeleted(TAdvStringGrid* grid, const TGridRect&)
{
    return grid && Record(static_cast<const QObject*>(grid));
}

// ---- the set

TAdvStringGridUndoSet::TAdvStringGridUndoSet() : TBasicUndoSet(101)
{
}

TAdvStringGridUndoSet::~TAdvStringGridUndoSet() = default;

void TAdvStringGridUndoSet::Attach(TAdvStringGrid* grid)
{
    if (!grid)
        return;
    // Clearing has to come before the new snapshot is attached, or it would discard that snapshot
    // as well.
    if (undoRedo_.Tracks(grid))
        undoRedo_.Clear();
    undoRedo_.Attach(grid);
    grid->SetTag(this);
}

TAdvStringGridUndoRedo* UndoRedoOf(const TAdvStringGrid* grid)
{
    // Callers may pass the result of a command directly: a null grid or one without a Tag gives
    // null, and they then record nothing.
    if (!grid || !grid->Tag())
        return nullptr;
    return grid->Tag()->GetUndoRedo();
}

// ---- the recording helper

TAdvStringGridByUndo::~TAdvStringGridByUndo() = default;

void TAdvStringGridByUndo::RecordAfterCommand(TAdvStringGrid* grid)
{
    if (!grid || IsEditing(grid))
        return;
    if (auto* stack = UndoRedoOf(grid))
        stack->Record(static_cast<const QObject*>(grid));
}

TAdvStringGrid* TAdvStringGridByUndo::ClearSelection(QObject* control)
{
    // The base command runs first, so the snapshot shows the grid after the change. The state
    // before it is already in the stack.
    TAdvStringGrid* grid = TQuarnAdvStringGrid::ClearSelection(control);
    RecordAfterCommand(grid);
    return grid;
}

TAdvStringGrid* TAdvStringGridByUndo::CutSelection(QObject* control)
{
    TAdvStringGrid* grid = TQuarnAdvStringGrid::CutSelection(control);
    RecordAfterCommand(grid);
    return grid;
}

TAdvStringGrid* TAdvStringGridByUndo::PasteSelection(QObject* control)
{
    TAdvStringGrid* grid = TQuarnAdvStringGrid::PasteSelection(control);
    RecordAfterCommand(grid);
    return grid;
}

TAdvStringGrid* TAdvStringGridByUndo::InsertRows(QObject* control, TGridRect& rect)
{
    TAdvStringGrid* grid = TQuarnAdvStringGrid::InsertRows(control, rect);
    // Unlike clear, cut and paste, the row commands record without asking whether a cell is being
    // edited.
    if (auto* stack = UndoRedoOf(grid))
        stack->RowsInserted(grid, rect);
    return grid;
}

TAdvStringGrid* TAdvStringGridByUndo::InsertRowsFromClipboard(QObject* control, TGridRect& rect)
{
    TAdvStringGrid* grid = TQuarnAdvStringGrid::InsertRowsFromClipboard(control, rect);
    if (auto* stack = UndoRedoOf(grid))
        stack->RowsInserted(grid, rect);
    return grid;
}

TAdvStringGrid* TAdvStringGridByUndo::DeleteRows(QObject* control, TGridRect& rect)
{
    TAdvStringGrid* grid = TQuarnAdvStringGrid::DeleteRows(control, rect);
    if (auto* stack = UndoRedoOf(grid))
        stack->RowsDeleted(grid, rect);
    return grid;
}

TAdvStringGrid* TAdvStringGridByUndo::Undo(QObject* control)
{
    // The grid is returned even when it has no stack, so the result does not tell whether a step
    // was undone.
    TAdvStringGrid* grid = GridFromControl(control);
    if (auto* stack = UndoRedoOf(grid))
        stack->Undo();
    return grid;
}

TAdvStringGrid* TAdvStringGridByUndo::Redo(QObject* control)
{
    TAdvStringGrid* grid = GridFromControl(control);
    if (auto* stack = UndoRedoOf(grid))
        stack->Redo();
    return grid;
}

} // namespace quarn::advstringgrid::undo
