/*
 * Turns a block of grid cells into HTML table rows, tab-separated text and CSV in one walk, puts
 * the three on the clipboard together, and splits tab-separated text back into rows of fields.
 * BuildGridTables does the walk and appends to its three output strings; the GridTo functions each
 * keep one result, CopySelectionToClipboard uses them all. HtmlCellText, TextField and CsvField
 * share the asStored switch, read from the grid cell by cell: when it is off, blanks at a field's
 * ends are cut before escaping or quoting. TextField and ParseTabText form a pair, so their
 * quoting rules have to change together.
 */
#include "grid/Quarnadvstringgridclipbrd.h"

#include "grid/Advstringgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace quarn::advstringgrid {

namespace {

// Cuts every character up to code 32 from both ends, so control characters, tabs and line breaks
// go as well as spaces, while a non-breaking space (160) stays. "\t ab \r\n" gives "ab"; a text of
// blanks only gives an empty string, as begin stops at end.
QString trimmedLow(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString fieldText(const QString& text, bool asStored)
{
    return asStored ? text : trimmedLow(text);
}

// Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
// doubled too: say "hi" becomes "say ""hi""".
QString quoted(QString t)
{
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

// The range to walk, clipped to the grid. Empty (right < left) when the grid
// has no such cells.
TGridRect walkRange(const TAdvStringGrid& grid, bool withFixed, const TGridRect* range)
{
    TGridRect r;
    if (range) {
        r = *range;
    } else {
        // withFixed counts only here, where the caller gave no range. A given range is taken as it
        // is and may include fixed cells.
        r.Left = withFixed ? 0 : grid.FixedCols();
        r.Top = withFixed ? 0 : grid.FixedRows();
        r.Right = grid.ColCount() - 1;
        r.Bottom = grid.RowCount() - 1;
    }
    // Clipping keeps the cell reads inside the grid. With 5 columns, a range of 3 to 9 becomes 3
    // to 4, and one of 7 to 9 becomes 7 to 4, over which the column loop does not run.
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, grid.ColCount() - 1);
    r.Bottom = std::min(r.Bottom, grid.RowCount() - 1);
    return r;
}

// The zeros are placeholders that BuildHtmlFormat overwrites by position. Any change to the
// wording or line ends here moves the digits and needs new positions there.
const QByteArray kHeader = QByteArrayLiteral("Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\n"
                                             "StartFragment:00000000\r\nEndFragment:00000000\r\n");
// Has to end with the StartFragment marker, as kPageEnd has to begin with the end marker: the
// fragment offsets are computed from the lengths of these pieces.
const QString kPageStart = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n<header>\r\n\r\n"
    " <style> .tbl_fmt { border-collapse: collapse; } </style></header>\r\n<body>\r\n<!--StartFragment-->");
const QString kPageEnd = QStringLiteral("<!--EndFragment-->\r\n</body></html>");

QString fragment(const QString& rows)
{
    return QStringLiteral("\r\n<table class=\"tbl_fmt\" border=\"1\"><tbody>\r\n") + rows +
           QStringLiteral("</tbody></table>\r\n");
}

// Writes eight digits over eight, so the block keeps its length and the other offsets stay true:
// 97 becomes 00000097. A value of nine digits would push the rest along; BuildHtmlFormat refuses
// such sizes first.
void writeOffset(QByteArray& block, int at, qint64 value)
{
    const QByteArray digits = QByteArray::number(value).rightJustified(8, '0');
    block.replace(at, 8, digits);
}

} // namespace

QString HtmlCellText(const QString& text, bool asStored)
{
    const QString t = fieldText(text, asStored);
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        switch (ch.unicode()) {
        // CR LF counts as one break, so the LF is skipped here; a lone CR or a lone LF gives a
        // break of its own.
        case '\r':
            if (i + 1 < t.size() && t.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("<br>");
            break;
        case '\n': out += QStringLiteral("<br>"); break;
        case ' ':
            // HTML folds blanks at a line's ends and runs of them: a text
            // kept as stored keeps them as non-breaking spaces.
            if (asStored && (i == 0 || i + 1 == t.size() || t.at(i - 1) == u' ' || t.at(i - 1) == u'\n' ||
                             t.at(i - 1) == u'\r' || t.at(i + 1) == u'\r' || t.at(i + 1) == u'\n'))
                out += QStringLiteral("&nbsp;");
            else
                out += ch;
            break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        default: out += ch;
        }
    }
    return out;
}

QString TextField(const QString& text, bool asStored)
{
    // Quoted, with inner quotes doubled, whenever the field could otherwise
    // split or join cells when read back: a line break, a tab, or a leading
    // quote that a reader would take for quoting.
    const QString t = fieldText(text, asStored);
    // A quote further inside needs no quoting, because ParseTabText looks for one only at the
    // start of a field: 5" pipe is written bare and read back unchanged.
    const bool needsQuotes = t.contains(u'\n') || t.contains(u'\r') || t.contains(u'\t') || t.startsWith(u'"');
    return needsQuotes ? quoted(t) : t;
}

// Unlike CsvField, this trims in every case and quotes numbers too: " 12 " gives "12" with its
// quotes. An empty result stays without quotes.
QString CsvQuote(const QString& text)
{
    const QString t = trimmedLow(text);
    return t.isEmpty() ? t : quoted(t);
}

QString CsvField(const QString& text, bool asStored)
{
    const QString t = fieldText(text, asStored);
    if (t.isEmpty())
        return t;
    // Integers stay bare: an ASCII digit or a sign, then ASCII digits only.
    auto digit = [](QChar ch) { return ch.unicode() >= '0' && ch.unicode() <= '9'; };
    const QChar first = t.at(0);
    // -12 and 007 stay bare; 1.5 and 1,000 are quoted because of the point and the comma.
    bool bare = digit(first) || first == u'-' || first == u'+';
    for (qsizetype i = 1; bare && i < t.size(); ++i)
        bare = digit(t.at(i));
    // Anything else is quoted, blanks at its ends and line breaks inside.
    return bare ? t : quoted(t);
}

// Appends to html, text and csv without clearing them, so callers pass empty strings or clear them
// first. html receives table rows only; the table around them is the caller's part.
bool BuildGridTables(const TAdvStringGrid& grid, bool withFixed, const TGridRect* range, QString& html,
                     QString& text, QString& csv)
{
    const TGridRect r = walkRange(grid, withFixed, range);
    for (int row = r.Top; row <= r.Bottom; ++row) {
        html += QStringLiteral("<tr>");
        for (int col = r.Left; col <= r.Right; ++col) {
            // Separators are written before the merged-cell check below. A covered cell thus
            // leaves an empty field in text and CSV, and later columns keep their place, while
            // HTML gets no cell there because the base cell's span covers it.
            if (col != r.Left) {
                text += u'\t';
                csv += u',';
            }
            const QString v = grid.Cells(col, row);
            const bool merged = grid.IsMergedCell(col, row);
            if (merged && !grid.IsBaseCell(col, row))
                continue;
            if (merged) {
                // The span counts the cells beyond the base cell: x = 2 is written as colspan 3,
                // and 0 needs no attribute.
                const QPoint span = grid.CellSpan(col, row);
                html += QStringLiteral("<td");
                if (span.x() > 0)
                    html += QStringLiteral(" colspan=\"") + QString::number(span.x() + 1) + u'"';
                if (span.y() > 0)
                    html += QStringLiteral(" rowspan=\"") + QString::number(span.y() + 1) + u'"';
                html += u'>';
            } else {
                html += QStringLiteral("<td>");
            }
            const bool asStored = grid.CellAsStored(col, row);
            html += HtmlCellText(v, asStored) + QStringLiteral("</td>");
            text += TextField(v, asStored);
            csv += CsvField(v, asStored);
        }
        html += QStringLiteral("</tr>\r\n");
        text += QStringLiteral("\r\n");
        csv += QStringLiteral("\r\n");
    }
    return true;
}

bool GridToText(const TAdvStringGrid& grid, bool withFixed, QString& text, const TGridRect* range)
{
    QString html, csv;
    text.clear();
    return BuildGridTables(grid, withFixed, range, html, text, csv);
}

bool GridToCsv(const TAdvStringGrid& grid, bool withFixed, QString& text, const TGridRect* range)
{
    QString html, plain;
    text.clear();
    return BuildGridTables(grid, withFixed, range, html, plain, text);
}

bool GridToHtml(const TAdvStringGrid& grid, bool withFixed, QString& text, const TGridRect* range)
{
    QString rows, plain, csv;
    BuildGridTables(grid, withFixed, range, rows, plain, csv);
    text = QStringLiteral("<html><body><table border=\"1\">") + rows + QStringLiteral("</table></body></html>");
    return true;
}

// Lays out header, page start, fragment and page end, then fills in byte offsets counted from the
// start of the block. The parts are converted to UTF-8 before measuring, since characters outside
// ASCII take more than one byte. On false, block is left empty.
bool BuildHtmlFormat(const QString& rows, QByteArray& block, qint64 maxLength)
{
    block.clear();
    const QByteArray page = kPageStart.toUtf8();
    const QByteArray frag = fragment(rows).toUtf8();
    const QByteArray end = kPageEnd.toUtf8();
    const qint64 startHtml = kHeader.size();
    const qint64 startFragment = startHtml + page.size();
    const qint64 endFragment = startFragment + frag.size();
    const qint64 endHtml = endFragment + end.size();
    // The offsets are eight decimal digits: a longer document cannot be
    // described, and a reader would cut it at the wrong place.
    if (endHtml > std::min<qint64>(maxLength, 99999999))
        return false;
    block = kHeader + page + frag + end;
    // The positions are where each run of digits starts in kHeader: "Version:0.9" with its line
    // end takes 13 bytes and "StartHTML:" 10, which gives 23. The whole header is 97 bytes, so
    // StartHTML reads 00000097.
    writeOffset(block, 23, startHtml);
    writeOffset(block, 41, endHtml);
    writeOffset(block, 65, startFragment);
    writeOffset(block, 87, endFragment);
    // The closing zero byte comes after the offsets are set and is not counted in EndHTML.
    block.append('\0');
    return true;
}

QString HtmlClipboardPage(const QString& rows)
{
    return kPageStart + fragment(rows) + kPageEnd;
}

bool PutClipboardBlock(QMimeData& data, const QString& format, const QByteArray& bytes)
{
    data.setData(format, bytes);
    return true;
}

bool PutHtmlFormat(QMimeData& data, const QString& rows)
{
    // The CF_HTML block is built (and its length checked) even though X11 and
    // Wayland carry only the page: the same rule refuses the same documents.
    QByteArray block;
    if (!BuildHtmlFormat(rows, block))
        return false;
    data.setHtml(HtmlClipboardPage(rows));
    return true;
}

bool PutUnicodeText(QMimeData& data, const QString& text)
{
    data.setText(text);
    return true;
}

bool PutCsvFormat(QMimeData& data, const QString& text)
{
    return PutClipboardBlock(data, QStringLiteral("text/csv"), text.toUtf8());
}

bool CopySelectionToClipboard(const TAdvStringGrid& grid, bool withFixed, const TGridRect* range)
{
    QString html, text, csv;
    BuildGridTables(grid, withFixed, range, html, text, csv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto data = std::make_unique<QMimeData>();
    // A refused HTML block drops all three formats and empties the clipboard, so a later paste
    // cannot pick up what was there before.
    if (!PutHtmlFormat(*data, html)) {
        clipboard->clear();
        return false;
    }
    PutUnicodeText(*data, text);
    PutCsvFormat(*data, csv);
    // The clipboard takes ownership of the data, hence release(); on the early return above, the
    // unique_ptr frees it.
    clipboard->setMimeData(data.release());
    return true;
}

// Reads one field per pass of the outer loop, up to maxRows rows. Fields beyond maxCols are read
// but dropped, so the next row still starts at the right place.
QList<QStringList> ParseTabText(const QString& text, int maxRows, int maxCols)
{
    QList<QStringList> rows;
    if (text.isEmpty() || maxRows <= 0)
        return rows;
    QStringList row;
    QString field;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Tells a text that ended with a line break from one that stopped inside a row: "a\r\n" gives
    // one row and no empty one after it, "a\t" gives one row with "a" and an empty field.
    bool rowOpen = false;
    auto endField = [&]() {
        field.remove(QChar(0));
        if (row.size() < maxCols)
            row.append(field);
        field.clear();
    };
    auto endRow = [&]() {
        endField();
        rows.append(row);
        row.clear();
        rowOpen = false;
    };
    while (i < n && rows.size() < maxRows) {
        // At the start of a field.
        rowOpen = true;
        if (text.at(i) == u'"') {
            // Find the closing quote; "" inside stands for one quote.
            qsizetype j = i + 1;
            QString value;
            bool closed = false;
            while (j < n) {
                if (text.at(j) == u'"') {
                    if (j + 1 < n && text.at(j + 1) == u'"') {
                        value += u'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                value += text.at(j);
                ++j;
            }
            if (closed) {
                // Reading goes on after the closing quote, and whatever stands before the next tab
                // or line break is added to the value: "a"b gives ab. Tabs and line breaks inside
                // the quotes are already part of value and split nothing.
                field = value;
                i = j + 1;
            }
            // Unbalanced: the quote is kept and the field read bare below.
        }
        while (i < n) {
            const QChar ch = text.at(i);
            if (ch == u'\t') {
                endField();
                ++i;
                break;
            }
            if (ch == u'\r' || ch == u'\n') {
                ++i;
                if (ch == u'\r' && i < n && text.at(i) == u'\n')
                    ++i;
                endRow();
                break;
            }
            field += ch;
            ++i;
        }
        if (i >= n && rowOpen) {
            // The text ended inside a row (no final line end), or right after
            // a tab, which leaves one more empty field.
            endRow();
        }
    }
    return rows;
}

} // namespace quarn::advstringgrid
