#pragma once
// Saving a list or result window's table: the grid's data cells (never its
// fixed rows and columns) go to a file whose extension chooses the format,
// compared upper-cased in ASCII: ".XLSX" an Excel workbook made from the
// shipped template, ".CSV" comma-separated values, ".HTML" or ".HTM" an HTML
// table, anything else (no extension included) tab-separated text. The
// extension is the file name's own suffix: a point in a folder name does not
// count.
//
// Text files are code page 932 with CR LF line ends, or UTF-8 with a
// byte-order mark where a text does not fit the code page (Sheettextfile.h).
// Every file is written through a temporary file: a failure leaves the
// previous file unchanged. The workbook keeps the previous one as ".bak".
//
// Every failure shows one message and gives false: "変換出力に失敗しました",
// "雛型のロードに失敗しました", "シート作成に失敗しました" or
// "保存に失敗しました".

class QString;
class TAdvStringGrid;

// The grid's own whole-grid files (UTF-8, headers included) are its
// SaveToCSV and kin; this is not one of them.
bool SaveGridToFile(const QString& fileName, const TAdvStringGrid* grid);

enum ecGridFileFormat { gfText, gfCsv, gfHtml, gfWorkbook };
// The format a file name asks for.
ecGridFileFormat GridFileFormatOf(const QString& fileName);
