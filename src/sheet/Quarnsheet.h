#pragma once
// The in-memory content of one worksheet while a grid is written as a
// workbook: a rectangle of text cells, column-major, in which rectangular
// areas may be merged. Texts and merges only; no numbers, styles or sizes.

#include <QString>
#include <cstdint>
#include <vector>

namespace quarn {

struct TSheetCell {
    QString text;
    // 0 plain, 1 origin (top-left) of a merged area, 2 covered by one.
    int32_t mergeState = 0;
    // Size of the merged area; set on its origin only.
    int32_t columnSpan = 0;
    int32_t rowSpan = 0;
};

class TSheetTable {
public:
    using TColumn = std::vector<TSheetCell>;

    TSheetTable() = default;

    void Clear();
    unsigned GetColumnCount() const { return static_cast<unsigned>(columns_.size()); }
    // The length of column 0; every column has that length.
    unsigned GetRowCount() const;
    // New columns get as many new cells as column 0 has.
    void SetColumnCount(unsigned count);
    // Every column is cut or lengthened to count cells.
    void SetRowCount(unsigned count);
    // Widens the table when index lies past the last column. A negative index
    // raises quarn::EQuarnError and leaves the table as it was.
    TColumn& GetColumn(int32_t index);
    // No bounds check: callers stay inside the column and row counts.
    TSheetCell& GetCell(int32_t column, int32_t row) { return columns_[size_t(column)][size_t(row)]; }
    const TSheetCell& GetCell(int32_t column, int32_t row) const { return columns_[size_t(column)][size_t(row)]; }
    // Marks the area, growing the table when it reaches past its edges. Spans
    // below 1 mark nothing. An earlier merge under the area is overwritten
    // cell by cell; texts are never touched.
    void MergeCells(int32_t column, int32_t row, int32_t columnSpan, int32_t rowSpan);

private:
    std::vector<TColumn> columns_;
};

} // namespace quarn
