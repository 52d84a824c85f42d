#pragma once
// Saving a window's whole grid, its fixed rows and columns included, by the
// extension of the file name, compared upper-cased: ".CSV" the grid's CSV,
// ".HTM" or ".HTML" its HTML table, ".XLSX" a workbook, anything else (no
// extension included) its tab-separated text. Text files are UTF-8; every
// file goes through a temporary file, so a failure leaves the previous file
// as it was. False when the file was not written; the caller says so.

class QString;
class TAdvStringGrid;

namespace quarn::advstringgrid {

bool SaveWholeGridByExtension(const TAdvStringGrid& grid, const QString& fileName);

// The save dialog's filter of the sheets saved through it: the text, CSV and
// HTML forms and the workbook it also writes.
QString WholeGridSaveFilter();

} // namespace quarn::advstringgrid
