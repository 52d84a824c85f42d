#pragma once
// The copy of a grid into the sheet table from which a worksheet is written:
// texts (unchanged) and merged areas only.

class TAdvStringGrid;

namespace quarn {
class TSheetTable;
}

namespace quarn::advstringgrid {

// Without wholeGrid the data area (fixed rows and columns left out); with it
// every cell from column 0 and row 0, header texts and merges included.
// Always true.
bool CopyGridToSheet(TSheetTable& table, const TAdvStringGrid& grid, bool wholeGrid = false);

} // namespace quarn::advstringgrid
