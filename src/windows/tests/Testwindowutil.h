#pragma once
// What the list and edit windows of the tests share: the editor of a column
// kind, the action hints, the fill of a grid from a test's columns and the
// unhooking of a grid's events before its window's helpers go.

#include "grid/Advstringgrid.h"

#include <QString>
#include <cstdint>
#include <vector>

class QAction;

namespace organize {
class TBasicTest;
}

namespace testwindows {

// 0, 5 plain; 1 integer; 2 positive integer; 3, 4 real; 6 check box;
// 7 editable combo; 8 pick-only combo; 9 button; anything else none.
TEditorType EditorOfColumnKind(int32_t kind);

void SetEditHints(QAction* aDelete, QAction* aCut, QAction* aCopy, QAction* aPaste, QAction* aUndo);

// "詳細", and the button of a cell with a caption: 50 x 20 pixels, centred.
QString DetailCaption();
void AddDetailButton(TAdvStringGrid* grid, int col, int row, const QString& caption = DetailCaption());

// Columns firstColumn.. of the test into grid columns fixedCols..; one row
// per index, at least one data row; captions in row 0. Check columns get
// check boxes, button columns "詳細" buttons, other columns the cell text.
void FillGridFromTest(TAdvStringGrid* grid, const organize::TBasicTest& test, const std::vector<int>& indices,
                      int firstColumn, int fixedCols, int fixedRows, const QString& detailCaption = DetailCaption());

// After the cells left..right x top..bottom of a window's sheet changed:
// with widen, a column where one of them no longer shows its text whole
// widens to its texts plus margin pixels (none narrows, so a width dragged
// wider stays); each changed data row takes the height its text lines need,
// never less than the grid's default, so that a remark of several lines
// shows every line and its row shrinks back when it is shortened.
void FitSheetToChangedCells(TAdvStringGrid* grid, int left, int top, int right, int bottom, int margin, bool widen);

// The test as it would be saved (to tell whether an action changed it).
QString StoredFormOf(organize::TBasicTest* test);

// Every event slot emptied.
void UnbindGrid(TAdvStringGrid* grid);

} // namespace testwindows
