/*
 * Writes a grid's data cells to a file in the format chosen by the file name's extension.
 * Workbooks go through an intermediate sheet table, while the other formats are built as one
 * string and then saved. Both paths show their own message before returning false, and
 * SaveGridToFile turns exceptions into the same kind of answer.
 */
#include "grid/Savesheet.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridclipbrd.h"
#include "grid/Quarnadvstringgridexcel.h"
#include "platform/Messageservice.h"
#include "sheet/Excelfile.h"
#include "sheet/Quarnsheet.h"
#include "sheet/Sheettextfile.h"

#include <QString>

namespace {

void showFailure(const QString& text)
{
    quarn::platform::messageService().showMessage(text);
}

bool saveWorkbook(const QString& fileName, const TAdvStringGrid& grid)
{
    quarn::TSheetTable table;
    if (!quarn::advstringgrid::CopyGridToSheet(table, grid)) {
        showFailure(QStringLiteral("変換出力に失敗しました"));
        return false;
    }
    // Each outcome returns with its own message except wsSaveFailed, which leaves the switch for
    // the message below.
    switch (quarn::excel::SaveTableToWorkbook(table, fileName)) {
    case quarn::excel::wsSaved:
        return true;
    case quarn::excel::wsTemplateFailed:
        showFailure(QStringLiteral("雛型のロードに失敗しました"));
        return false;
    case quarn::excel::wsSheetFailed:
        showFailure(QStringLiteral("シート作成に失敗しました"));
        return false;
    case quarn::excel::wsSaveFailed:
        break;
    }
    // A save that fails without an exception says so too: the message is the
    // user's only report.
    showFailure(QStringLiteral("保存に失敗しました"));
    return false;
}

bool saveText(const QString& fileName, const TAdvStringGrid& grid, ecGridFileFormat format)
{
    QString text;
    bool built = false;
    switch (format) {
    case gfCsv:
        // The false argument leaves out fixed rows and columns, as the workbook path does through
        // CopyGridToSheet's default.
        built = quarn::advstringgrid::GridToCsv(grid, false, text);
        break;
    case gfHtml:
        built = quarn::advstringgrid::GridToHtml(grid, false, text);
        break;
    default:
        built = quarn::advstringgrid::GridToText(grid, false, text);
        break;
    }
    if (!built) {
        showFailure(QStringLiteral("変換出力に失敗しました"));
        return false;
    }
    if (!quarn::SaveTextLinesToFile(fileName, text)) {
        showFailure(QStringLiteral("保存に失敗しました"));
        return false;
    }
    return true;
}

} // namespace

ecGridFileFormat GridFileFormatOf(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype point = fileName.lastIndexOf(u'.');
    // A missing character gives -1. In "a.b/list" the point at 1 lies before the slash at 3, so
    // the name has no extension; ".csv" alone has its point at 0 and no slash, so it counts as
    // CSV.
    if (point < 0 || point < slash)
        return gfText;
    // The point stays in the extension, so "list.csv" is compared as ".CSV".
    QString extension = fileName.mid(point);
    // ASCII upper case only: no locale turns "i" into anything but "I".
    for (QChar& ch : extension) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - u'a' + u'A');
    }
    if (extension == QLatin1String(".XLSX"))
        return gfWorkbook;
    if (extension == QLatin1String(".CSV"))
        return gfCsv;
    if (extension == QLatin1String(".HTML") || extension == QLatin1String(".HTM"))
        return gfHtml;
    return gfText;
}

bool SaveGridToFile(const QString& fileName, const TAdvStringGrid* grid)
{
    if (!grid) {
        showFailure(QStringLiteral("変換出力に失敗しました"));
        return false;
    }
    // The helpers' false is passed on as it is, because they have already told the user. Only an
    // exception gets its message here.
    try {
        const ecGridFileFormat format = GridFileFormatOf(fileName);
        if (format == gfWorkbook)
            return saveWorkbook(fileName, *grid);
        return saveText(fileName, *grid, format);
    } catch (...) {
        // Whatever a writer raises ends here: the window's menu handler
        // reads only the answer.
        showFailure(QStringLiteral("保存に失敗しました"));
        return false;
    }
}
