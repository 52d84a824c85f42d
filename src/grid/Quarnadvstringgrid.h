#pragma once
// One behaviour for every grid: keyboard navigation that skips fixed cells,
// whole-row and whole-column selection from the headers, block repetition on
// paste, and the edit commands (clear, cut, copy, paste, row commands) that
// act on the cell editor while a cell is edited and on the selection
// otherwise. A window holds one helper per grid and forwards the grid's
// events to it (BindGridEvents does that for the common case).

#include <QString>
#include <Qt>
#include <cstdint>

class QObject;
class QWidget;
class TAdvStringGrid;
struct TGridRect;
enum TAlignment : int;
enum TVAlignment : int;

namespace quarn::advstringgrid {

class TQuarnAdvStringGrid {
public:
    TQuarnAdvStringGrid() = default;
    TQuarnAdvStringGrid(const TQuarnAdvStringGrid&) = default;
    TQuarnAdvStringGrid& operator=(const TQuarnAdvStringGrid&) = default;
    virtual ~TQuarnAdvStringGrid();

    // Commands. control is the window's active control: the grid or its cell
    // editor. The result is the grid worked on, or null (nothing done). The
    // rectangle receives the rows the command affected.
    virtual TAdvStringGrid* ClearSelection(QObject* control);
    virtual TAdvStringGrid* CutSelection(QObject* control);
    virtual TAdvStringGrid* CopySelection(QObject* control);
    virtual TAdvStringGrid* PasteSelection(QObject* control);
    virtual TAdvStringGrid* CopyRows(QObject* control, TGridRect& rect);
    virtual TAdvStringGrid* InsertRows(QObject* control, TGridRect& rect);
    virtual TAdvStringGrid* InsertRowsFromClipboard(QObject* control, TGridRect& rect);
    virtual TAdvStringGrid* DeleteRows(QObject* control, TGridRect& rect);

    // Grid events. A sender that is not a grid: nothing, false.
    bool GridEnter(QObject* sender);
    bool GridExit(QObject* sender);
    bool GridGetAlignment(QObject* sender, int row, int col, TAlignment& horizontal, TVAlignment& vertical);
    bool GridMouseDown(QObject* sender, int x, int y);
    bool GridMouseMove(QObject* sender, int x, int y);
    bool GridMouseUp(QObject* sender, int x, int y);
    bool GridClick(QObject* sender);
    bool GridClickCell(QObject* sender, int col, int row);
    // True when the key was taken (key set to 0).
    bool GridKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
    // Enter from the grid's own combo editor while its list is closed.
    bool GridKeyPress(QObject* sender, QChar& key);
    bool GridClipboardPasteDone(QObject* sender, const TGridRect& pasted);
    bool GridSelectCell(QObject* sender, int col, int row);

    // Assigns the grid's events to this helper (enter, exit, alignment,
    // mouse, keys, paste done, select cell). The helper must outlive the
    // grid's use of them.
    void BindGridEvents(TAdvStringGrid* grid);

    static bool IsEditing(const TAdvStringGrid* grid);
    bool IsFixedCell(TAdvStringGrid* grid, int col, int row) const;
    // Moves from (col, row); fixed targets are passed over. True with the
    // final target in (col, row); false leaves them as they were (Left and
    // Up without wrap put them on the first data column / row).
    bool MoveLeft(TAdvStringGrid* grid, int& col, int& row, bool wrapRow, bool wrapGrid);
    bool MoveRight(TAdvStringGrid* grid, int& col, int& row, bool wrapRow, bool wrapGrid);
    bool MoveUp(TAdvStringGrid* grid, int& col, int& row, bool wrap);
    bool MoveDown(TAdvStringGrid* grid, int& col, int& row, bool wrap);
    bool MoveOnEnter(TAdvStringGrid* grid, int& col, int& row);
    bool NextCellForKey(TAdvStringGrid* grid, int& col, int& row, int key, Qt::KeyboardModifiers shift);
    void RestoreColumn(TAdvStringGrid* grid, int leftCol);

    int32_t rowHeaderRow = -1;
    int32_t colHeaderCol = -1;
    // 1 across like Tab, 2 straight down, 3 next row at returnCol.
    int32_t enterMode = 3;
    int32_t returnCol = -1;
    bool overRowHeader = false;
    bool overColHeader = false;
    bool rowHeaderSelect = true;
    bool colHeaderSelect = false;
    Qt::KeyboardModifiers lastShift;
    int32_t currentRow = -1;
    int32_t currentCol = -1;
    int32_t previousRow = -1;
    int32_t previousCol = -1;
    QString currentText;

protected:
    // The selection, or only its top row unless whole rows are selected.
    static TGridRect RowRange(TAdvStringGrid* grid);
};

// The control itself when it is a grid, else the grid that holds it (an
// in-place editor or its pop-up); null otherwise.
TAdvStringGrid* GridFromControl(QObject* control);
bool RowHasData(const TAdvStringGrid* grid, int row);
// Colour 0xFFFFFF removes the comment.
void SetCellColorComment(TAdvStringGrid* grid, int col, int row, const QString& text, int color);
QString GetCellComment(const TAdvStringGrid* grid, int col, int row);
void RemoveSelectionComments(TAdvStringGrid* grid);
// Lines of the clipboard text; a final line feed closes the last line.
int ClipboardLineCount();
void ClearLastRow(TAdvStringGrid* grid);

} // namespace quarn::advstringgrid
