/*
 * Keeps a rectangle of cells as a vector of equally long columns and marks merged areas in it.
 * Column 0 supplies the row count, so columns must exist before rows can; MergeCells therefore
 * widens the table first, then lengthens it, then marks.
 */
#include "sheet/Quarnsheet.h"

#include "platform/Quarnerror.h"

namespace quarn {

void TSheetTable::Clear()
{
    columns_.clear();
}

unsigned TSheetTable::GetRowCount() const
{
    return columns_.empty() ? 0u : static_cast<unsigned>(columns_.front().size());
}

void TSheetTable::SetColumnCount(unsigned count)
{
    if (count == columns_.size())
        return;
    if (count < columns_.size()) {
        columns_.resize(count);
        return;
    }
    // Read before the resize. Growing from no columns gives length 0, so the new columns stay
    // empty until SetRowCount runs.
    const size_t length = GetRowCount();
    columns_.resize(count, TColumn(length));
}

void TSheetTable::SetRowCount(unsigned count)
{
    for (auto& column : columns_)
        column.resize(count);
}

TSheetTable::TColumn& TSheetTable::GetColumn(int32_t index)
{
    if (index < 0)
        throw EQuarnError(QStringLiteral("TSheetTable::GetColumn: negative column index %1").arg(index));
    if (static_cast<unsigned>(index) >= GetColumnCount())
        SetColumnCount(static_cast<unsigned>(index) + 1);
    // The reference holds only until the column count changes, since the vector may move its
    // columns.
    return columns_[size_t(index)];
}

void TSheetTable::MergeCells(int32_t column, int32_t row, int32_t columnSpan, int32_t rowSpan)
{
    if (column < 0 || row < 0)
        return;
    // 64-bit sums: a huge span from a caller must not wrap into a small table.
    const int64_t lastColumn = int64_t(column) + columnSpan - 1;
    const int64_t lastRow = int64_t(row) + rowSpan - 1;
    // In a 2 by 2 table, a 3 by 2 area at (1, 1) ends at column 3, row 2, giving 4 columns and 3
    // rows.
    if (lastColumn >= 0 && int64_t(GetColumnCount()) <= lastColumn)
        SetColumnCount(static_cast<unsigned>(lastColumn + 1));
    if (lastRow >= 0 && int64_t(GetRowCount()) <= lastRow)
        SetRowCount(static_cast<unsigned>(lastRow + 1));
    for (int64_t c = column; c <= lastColumn; ++c) {
        for (int64_t r = row; r <= lastRow; ++r) {
            TSheetCell& cell = GetCell(int32_t(c), int32_t(r));
            if (c == column && r == row) {
                cell.mergeState = 1;
                cell.columnSpan = columnSpan;
                cell.rowSpan = rowSpan;
            } else {
                cell.mergeState = 2;
            }
        }
    }
}

} // namespace quarn
