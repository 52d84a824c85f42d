#pragma once
// A small table of texts with merged areas, row-major, that the diagram
// windows fill with the data behind a diagram and save as comma-separated or
// tab-separated text. A merged area reserves its cells: a covered cell
// refuses text and a new merge may not overlap an existing one. The saved
// file carries every cell's text in row and column order and shows nothing
// of the merges.
//
// Positions and sizes are signed 32-bit values from the callers; positions
// outside the sheet are ignored or refused, negative counts in Resize count
// as 0, and the ends of a merged area are computed without overflow.

#include <QString>
#include <cstdint>
#include <vector>

namespace quarn {

struct TTextSheetCell {
    QString text;
    // 0 plain, 1 origin (top-left) of a merged area, 2 covered by one.
    int32_t mergeState = 0;
    // For an origin: the size of its area as requested, which may reach past
    // the sheet; 0 otherwise.
    int32_t width = 0;
    int32_t height = 0;
};

class TTextSheet {
public:
    TTextSheet() = default;

    // Sets the row count, then every row's length. Merges are not adjusted:
    // an origin that stays keeps its recorded size.
    void Resize(int32_t columns, int32_t rows);
    // Ignored outside the sheet and on a covered cell.
    void SetCellText(int32_t column, int32_t row, const QString& text);
    // Marks an area with its top-left cell at (column, row), clipped to the
    // sheet; an existing origin there may grow over plain cells or shrink.
    // False, with the sheet unchanged, for a position outside the sheet or
    // covered, or an area (or the part added to a merge) holding a cell that
    // is not plain.
    bool MergeCells(int32_t column, int32_t row, int32_t width, int32_t height);
    // Format 1: comma-separated; 2: nothing written, false; any other:
    // tab-separated. A text holding the separator, a double quote, a CR or
    // an LF is written between double quotes with its quotes doubled; every
    // other text is written bare. False when the file could not be written,
    // with the previous file unchanged. See Sheettextfile.h for the bytes.
    bool SaveToFile(const QString& fileName, int32_t format) const;

    unsigned GetRowCount() const { return static_cast<unsigned>(rows_.size()); }
    unsigned GetColumnCount() const { return rows_.empty() ? 0u : static_cast<unsigned>(rows_.front().size()); }
    // The cell at (column, row), or null outside the sheet.
    const TTextSheetCell* Cell(int32_t column, int32_t row) const;

    // The text of the sheet as SaveToFile writes it, before the line ends are
    // made CR LF and the encoding chosen; empty for format 2.
    QString SheetText(int32_t format) const;

private:
    bool inside(int32_t column, int32_t row) const;
    TTextSheetCell& at(int64_t column, int64_t row) { return rows_[size_t(row)][size_t(column)]; }
    const TTextSheetCell& at(int64_t column, int64_t row) const { return rows_[size_t(row)][size_t(column)]; }
    // Whether every cell of the rows [top, bottom) and columns [left, right)
    // is plain; an empty range is.
    bool allPlain(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
    void makePlain(int64_t left, int64_t top, int64_t right, int64_t bottom);

    std::vector<std::vector<TTextSheetCell>> rows_;
};

} // namespace quarn
