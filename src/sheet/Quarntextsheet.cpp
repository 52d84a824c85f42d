/*
 * Holds rows of text cells with merge marks and turns them into separated text. Resize sets the
 * shape; SetCellText and MergeCells then check each position against it and work on the cells in
 * place. Merging changes marks and sizes only, so a text entered before its cell was covered stays
 * there and is still written by SheetText, whose result SaveToFile passes to the file writer.
 */
#include "sheet/Quarntextsheet.h"

#include "sheet/Sheettextfile.h"

#include <algorithm>

namespace quarn {

namespace {

// The end of an area, clipped to limit; 64-bit so that a position near the
// top of the 32-bit range plus a size near it cannot overflow.
int64_t clippedEnd(int32_t start, int32_t size, size_t limit)
{
    return std::min<int64_t>(int64_t(start) + int64_t(size), int64_t(limit));
}

// A text that would otherwise split or join cells, or lines, when read back.
QString quotedField(const QString& text, QChar separator)
{
    // Only the separator in use counts: a comma stays bare in tab-separated text. The text x"y is
    // written as "x""y".
    const bool needsQuotes =
        text.contains(separator) || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

void TTextSheet::Resize(int32_t columns, int32_t rows)
{
    const size_t rowCount = size_t(std::max(rows, 0));
    const size_t columnCount = size_t(std::max(columns, 0));
    if (rowCount < rows_.size()) {
        rows_.resize(rowCount);
    } else if (rowCount > rows_.size()) {
        const size_t length = rows_.empty() ? 0 : rows_.front().size();
        while (rows_.size() < rowCount)
            rows_.emplace_back(length);
    }
    for (auto& row : rows_)
        row.resize(columnCount);
}

bool TTextSheet::inside(int32_t column, int32_t row) const
{
    // The row is tested first because the column test indexes that row.
    return row >= 0 && size_t(row) < rows_.size() && column >= 0 && size_t(column) < rows_[size_t(row)].size();
}

const TTextSheetCell* TTextSheet::Cell(int32_t column, int32_t row) const
{
    return inside(column, row) ? &at(column, row) : nullptr;
}

void TTextSheet::SetCellText(int32_t column, int32_t row, const QString& text)
{
    if (!inside(column, row))
        return;
    TTextSheetCell& cell = at(column, row);
    if (cell.mergeState != 2)
        cell.text = text;
}

// at has no bounds check, so callers pass ends already clipped to the sheet.
bool TTextSheet::allPlain(int64_t left, int64_t top, int64_t right, int64_t bottom) const
{
    for (int64_t r = top; r < bottom; ++r)
        for (int64_t c = left; c < right; ++c)
            if (at(c, r).mergeState != 0)
                return false;
    return true;
}

void TTextSheet::makePlain(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    for (int64_t r = top; r < bottom; ++r) {
        for (int64_t c = left; c < right; ++c) {
            TTextSheetCell& cell = at(c, r);
            cell.mergeState = 0;
            cell.width = 0;
            cell.height = 0;
        }
    }
}

// A 2 by 2 origin at (0, 0) changed to width 3, height 1 first needs the cell (2, 0) to be plain.
// Row 1 is then released over the old width, and the three cells of row 0 are marked.
bool TTextSheet::MergeCells(int32_t column, int32_t row, int32_t width, int32_t height)
{
    if (!inside(column, row) || at(column, row).mergeState == 2)
        return false;
    const size_t rowLength = rows_[size_t(row)].size();
    const int64_t rowEnd = clippedEnd(row, height, rows_.size());
    const int64_t columnEnd = clippedEnd(column, width, rowLength);
    TTextSheetCell& origin = at(column, row);
    if (origin.mergeState == 1) {
        const int32_t oldWidth = origin.width;
        const int32_t oldHeight = origin.height;
        if (height == oldHeight && width == oldWidth)
            return true;
        // A size recorded below 0 covered nothing: it counts as 0 here, so
        // that no range starts above or left of the origin.
        const int32_t coveredHeight = std::max(oldHeight, 0);
        const int32_t coveredWidth = std::max(oldWidth, 0);
        const int64_t oldRowEnd = clippedEnd(row, coveredHeight, rows_.size());
        const int64_t oldColumnEnd = clippedEnd(column, coveredWidth, rowLength);
        // Every check before the first change: a refused merge changes
        // nothing.
        if (height > oldHeight && !allPlain(column, int64_t(row) + coveredHeight, columnEnd, rowEnd))
            return false;
        // The strip below the old area is tested over the new width and the strip to its right
        // over the new height, so the corner is included when both grow.
        if (width > oldWidth && !allPlain(int64_t(column) + coveredWidth, row, columnEnd, rowEnd))
            return false;
        int64_t rowLimit = oldRowEnd;
        if (height <= oldHeight) {
            makePlain(column, int64_t(row) + std::max(height, 0), oldColumnEnd, oldRowEnd);
            rowLimit = clippedEnd(row, std::max(height, 0), rows_.size());
        }
        // Rows below the new height have just been released, so narrowing stops at rowLimit.
        if (width <= oldWidth)
            makePlain(int64_t(column) + std::max(width, 0), row, oldColumnEnd, rowLimit);
    } else if (!allPlain(column, row, columnEnd, rowEnd)) {
        return false;
    }
    for (int64_t r = row; r < rowEnd; ++r)
        for (int64_t c = column; c < columnEnd; ++c)
            at(c, r).mergeState = 2;
    // The loop may have marked the origin as covered too, so this has to come after it.
    origin.mergeState = 1;
    origin.width = width;
    origin.height = height;
    return true;
}

QString TTextSheet::SheetText(int32_t format) const
{
    if (format == 2)
        return {};
    const QChar separator = format == 1 ? QChar(u',') : QChar(u'\t');
    QString text;
    // The last row also gets a line end, and a row without cells gives just that line end.
    for (const auto& row : rows_) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += separator;
            text += quotedField(row[c].text, separator);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool TTextSheet::SaveToFile(const QString& fileName, int32_t format) const
{
    // Tested before the writer is called, so the refused format leaves an existing file untouched.
    if (format == 2)
        return false;
    return SaveTextLinesToFile(fileName, SheetText(format));
}

} // namespace quarn
