#pragma once
// Undo of grid edits: each step holds whole-grid snapshots (every cell, fixed
// ones included), shared between consecutive steps. A window owns one undo
// set per grid, attaches it (the grid's Tag then points to it), routes its
// edit commands through TAdvStringGridByUndo and records each accepted cell
// edit with RecordCellEdit.

#include "foundation/Undoredo.h"
#include "grid/Quarnadvstringgrid.h"

#include <QString>
#include <cstdint>
#include <vector>

class TAdvStringGrid;
struct TGridRect;

namespace quarn::advstringgrid::undo {

struct TAdvStringGridUndoCell {
    QString text;
    QString comment;
    int32_t commentColor = 0;
    // 0 not merged, 1 base cell, 2 covered.
    int32_t mergeState = 0;
    // 0 no check box, 1 unchecked, 2 checked.
    int32_t checkState = 0;
    int32_t mergeWidth = 0;
    int32_t mergeHeight = 0;
    // The cell's background colour: colour cells keep their value there.
    int32_t color = 0xFFFFFF;
};

class TAdvStringGridUndoObject : public quarn::undo::TBasicUndoRedoObject {
public:
    explicit TAdvStringGridUndoObject(TAdvStringGrid* grid);
    TAdvStringGridUndoObject(const TAdvStringGridUndoObject&) = default;
    ~TAdvStringGridUndoObject() override;

    void Capture(const TAdvStringGrid* grid);
    // Fixed rows and columns are never written back.
    void ApplyTo(TAdvStringGrid* grid) const;
    // The cell gets the text; its comment, check state and colour are read
    // again from the grid. False (nothing changed) outside the matrix.
    bool UpdateCell(const TAdvStringGrid* grid, int col, int row, const QString& text);

    int RowCount() const { return static_cast<int>(cells.size()); }
    int ColCount() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }

    std::vector<std::vector<TAdvStringGridUndoCell>> cells;
    // One datum per row, written back with the rows.
    std::vector<int32_t> rowData;
};

class TAdvStringGridUndoRedo : public quarn::undo::TBasicUndoRedo {
public:
    TAdvStringGridUndoRedo() = default;
    ~TAdvStringGridUndoRedo() override;

    // The grid's tracked state becomes a fresh snapshot.
    virtual void Attach(TAdvStringGrid* grid);
    // Records one edited cell on top of the latest snapshot. A cell outside
    // that snapshot (rows added without a step) records the whole grid.
    // False when the grid was never attached.
    virtual bool RecordCellEdit(TAdvStringGrid* grid, int col, int row, const QString& text);
    virtual bool RowsInserted(TAdvStringGrid* grid, const TGridRect& rect);
    virtual bool RowsDeleted(TAdvStringGrid* grid, const TGridRect& rect);
    // Whether the grid has a tracked state or a step.
    bool Tracks(const TAdvStringGrid* grid) const;

protected:
    // A snapshot of another kind raises quarn::EQuarnError.
    quarn::undo::TUndoObjectPtr CopyUndoObject(const quarn::undo::TUndoObjectPtr& previous) override;
    bool TakeSnapshot(const void* owner, const quarn::undo::TUndoObjectPtr& newObject,
                      const quarn::undo::TUndoStep& pendingStep) override;
    void RestoreObject(const void* owner, const quarn::undo::TUndoObjectPtr& undoObject) override;
};

class TAdvStringGridUndoSet : public quarn::undo::TBasicUndoSet {
public:
    TAdvStringGridUndoSet();
    ~TAdvStringGridUndoSet() override;
    TAdvStringGridUndoRedo* GetUndoRedo() override { return &undoRedo_; }
    // Binds the set to the grid (its Tag). Attaching a grid that the stack
    // already tracks (new content) clears the stack first, so that no step
    // recorded on the old content can write it back.
    virtual void Attach(TAdvStringGrid* grid);

private:
    TAdvStringGridUndoRedo undoRedo_;
};

class TAdvStringGridByUndo : public quarn::advstringgrid::TQuarnAdvStringGrid {
public:
    TAdvStringGridByUndo() = default;
    ~TAdvStringGridByUndo() override;

    TAdvStringGrid* ClearSelection(QObject* control) override;
    TAdvStringGrid* CutSelection(QObject* control) override;
    TAdvStringGrid* PasteSelection(QObject* control) override;
    TAdvStringGrid* InsertRows(QObject* control, TGridRect& rect) override;
    TAdvStringGrid* InsertRowsFromClipboard(QObject* control, TGridRect& rect) override;
    TAdvStringGrid* DeleteRows(QObject* control, TGridRect& rect) override;
    virtual TAdvStringGrid* Undo(QObject* control);
    virtual TAdvStringGrid* Redo(QObject* control);

    // Nothing while the grid is edited (the edit is recorded when the cell
    // is accepted); else the whole grid.
    void RecordAfterCommand(TAdvStringGrid* grid);
};

// The stack of the set attached to the grid, or null.
TAdvStringGridUndoRedo* UndoRedoOf(const TAdvStringGrid* grid);

} // namespace quarn::advstringgrid::undo
