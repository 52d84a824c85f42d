/*
 * Copies a grid's texts and merged areas into a sheet table, shifting the coordinates so that the
 * first copied cell lands at column 0, row 0. The table is emptied and sized before any cell is
 * written.
 */
#include "grid/Quarnadvstringgridexcel.h"

#include "grid/Advstringgrid.h"
#include "sheet/Quarnsheet.h"

namespace quarn::advstringgrid {

bool CopyGridToSheet(TSheetTable& table, const TAdvStringGrid& grid, bool wholeGrid)
{
    const int firstCol = wholeGrid ? 0 : grid.FixedCols();
    const int firstRow = wholeGrid ? 0 : grid.FixedRows();
    table.Clear();
    table.SetColumnCount(unsigned(std::max(0, grid.ColCount() - firstCol)));
    table.SetRowCount(unsigned(std::max(0, grid.RowCount() - firstRow)));
    // Column by column, top to bottom: a merge's base cell comes before every
    // cell it covers.
    for (int c = firstCol; c < grid.ColCount(); ++c) {
        const int k = c - firstCol;
        for (int r = firstRow; r < grid.RowCount(); ++r) {
            const int m = r - firstRow;
            TSheetCell& cell = table.GetCell(k, m);
            // A merge made at an earlier base cell has already claimed this cell, so its text is
            // not copied.
            if (cell.mergeState == 2)
                continue;
            cell.text = grid.Cells(c, r);
            if (grid.IsMergedCell(c, r) && grid.IsBaseCell(c, r)) {
                const QPoint span = grid.CellSpan(c, r);
                // CellSpan counts the cells beyond the base: a span of (2, 0) becomes a merge 3
                // wide and 1 high.
                table.MergeCells(k, m, span.x() + 1, span.y() + 1);
            }
        }
    }
    return true;
}

} // namespace quarn::advstringgrid
