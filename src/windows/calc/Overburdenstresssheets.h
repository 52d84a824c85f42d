#pragma once
// The two sheets of an overburden stress location, as the window shows and
// writes them back:
// - the layer sheet "層毎計算表" (9 columns, 2 header rows, 1 fixed column):
//   name, bottom depth, thickness, wet / saturated / submerged weight, total
//   and effective stress per layer entry. Values the location takes from
//   elsewhere carry a blue cell comment holding the source's id (column 1
//   strata layer, column 2 layer boundary, column 4 unit-weight row); column
//   5 carries "false" while the saturated weight is derived from the wet one.
//   The comments are how a write-back hands the references back.
// - the depth-point sheet "計算表" (6 columns): depth, layer name, total and
//   effective stress, remark per output depth.
//
// A null location fills the header rows and one empty row and writes
// nothing back.

class TAdvStringGrid;

namespace calc {
class TOverburdenStressCalcData;
namespace overburden_stress {
class TOsLayer;
}
} // namespace calc

namespace overburdensheets {

constexpr int kMarkColor = 0xFF0000;
constexpr int kLayerFixedRows = 2;
constexpr int kCommonFixedRows = 1;

// Columns, headers and widths of the two sheets.
void SetupLayerSheet(TAdvStringGrid* grid);
void SetupCommonSheet(TAdvStringGrid* grid);

void FillLayerSheet(TAdvStringGrid* grid, calc::TOverburdenStressCalcData* site);
// The computed cells of the row after a recalculation; columns 1 and 2 stay.
void DrawLayerRow(TAdvStringGrid* grid, int row, const calc::overburden_stress::TOsLayer* layer);
// Recalculates the location and redraws every layer row.
void RefreshLayerRows(TAdvStringGrid* grid, calc::TOverburdenStressCalcData* site);
// Depths rising from 0 and readable weights on every row holding text.
bool IsLayerSheetValid(const TAdvStringGrid* grid, const calc::TOverburdenStressCalcData* site);
// Replaces the location's entries by the rows (only rows with text when
// asked), reading the references back from the comments. An unmarked
// empty saturated weight is derived: inserted, pasted and appended rows
// carry no mark, and their weight below the water would be lost otherwise.
void ApplyLayerSheet(TAdvStringGrid* grid, calc::TOverburdenStressCalcData* site, bool onlyRowsWithText);

void FillCommonSheet(TAdvStringGrid* grid, calc::TOverburdenStressCalcData* site);
void ApplyCommonSheet(TAdvStringGrid* grid, calc::TOverburdenStressCalcData* site, bool onlyRowsWithText);

// The id in a cell's comment; the no-value integer for none or a text that
// is no integer.
int MarkedId(const TAdvStringGrid* grid, int col, int row);

} // namespace overburdensheets
