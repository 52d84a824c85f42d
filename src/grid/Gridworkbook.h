#pragma once
// The grid's own workbook save: the whole grid, fixed rows and columns and
// their merges included, written into the first sheet of the shipped
// template workbook.

class QString;
class TAdvStringGrid;

namespace quarn::advstringgrid {

// True when the workbook was written. Shows nothing: callers show
// "保存に失敗しました" on false. A failure leaves the file and its ".bak"
// as they were.
bool SaveGridToWorkbook(const TAdvStringGrid& grid, const QString& fileName);

} // namespace quarn::advstringgrid
