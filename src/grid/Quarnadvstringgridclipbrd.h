#pragma once
// A rectangle of a grid as three texts built in one pass: an HTML table that
// keeps merged cells, tab-separated text and comma-separated values. The
// clipboard gets all three at once; the grid's file output takes one of them.
// Every row ends with CR LF, the last included. No cell text can change the
// structure of what is written: HTML escapes its markup characters, text and
// CSV quote what needs it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;
class TAdvStringGrid;
struct TGridRect;

namespace quarn::advstringgrid {

// Puts the range (null: the data area, or every cell with withFixed) on the
// clipboard as "text/html", "text/plain" and "text/csv". False, with the
// clipboard emptied, when the HTML cannot be put.
bool CopySelectionToClipboard(const TAdvStringGrid& grid, bool withFixed, const TGridRect* range = nullptr);
// Always true. A range reaching outside the grid is clipped to it.
bool GridToText(const TAdvStringGrid& grid, bool withFixed, QString& text, const TGridRect* range = nullptr);
bool GridToCsv(const TAdvStringGrid& grid, bool withFixed, QString& text, const TGridRect* range = nullptr);
bool GridToHtml(const TAdvStringGrid& grid, bool withFixed, QString& text, const TGridRect* range = nullptr);
// Appends the HTML rows, the text and the CSV of the range.
bool BuildGridTables(const TAdvStringGrid& grid, bool withFixed, const TGridRect* range, QString& html,
                     QString& text, QString& csv);

// The cell conversions; each first trims characters of code 32 or less at
// both ends, unless the text is to go as stored (a cell the grid's
// CellAsStored names, such as a remark).
QString HtmlCellText(const QString& text, bool asStored = false);
QString TextField(const QString& text, bool asStored = false);
QString CsvField(const QString& text, bool asStored = false);
QString CsvQuote(const QString& text);

// The CF_HTML document of the rows (header, page start, fragment, page end,
// then one zero byte), its offsets counted in UTF-8 bytes. False, block
// empty, when the document is longer than maxLength bytes (by default what
// the eight-digit offsets can describe).
bool BuildHtmlFormat(const QString& rows, QByteArray& block, qint64 maxLength = 99999999);
// The page of the CF_HTML document without its header: what "text/html"
// carries where the clipboard has no CF_HTML.
QString HtmlClipboardPage(const QString& rows);
bool PutHtmlFormat(QMimeData& data, const QString& rows);
bool PutUnicodeText(QMimeData& data, const QString& text);
bool PutCsvFormat(QMimeData& data, const QString& text);
bool PutClipboardBlock(QMimeData& data, const QString& format, const QByteArray& bytes);

// Reads tab text in the form TextField writes: fields split at tabs, rows at
// CR LF, LF or a lone CR; a field that begins with a double quote and has a
// closing one is unquoted ("" is one quote), an unbalanced quote is kept as
// it stands. NUL characters are dropped. A final line end closes the last
// row. At most maxRows rows of maxCols fields are read.
QList<QStringList> ParseTabText(const QString& text, int maxRows, int maxCols);

} // namespace quarn::advstringgrid
