#include "grid/Savewholegrid.h"

#include "grid/Advstringgrid.h"
#include "grid/Gridworkbook.h"

#include <QFileInfo>
#include <QString>

namespace quarn::advstringgrid {

bool SaveWholeGridByExtension(const TAdvStringGrid& grid, const QString& fileName)
{
    // The grid's own saves read the grid only; they are not const because
    // the editor's pending text is read through the grid's cells.
    auto& writable = const_cast<TAdvStringGrid&>(grid);
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix == QLatin1String("CSV"))
        return writable.SaveToCSV(fileName);
    if (suffix == QLatin1String("HTM") || suffix == QLatin1String("HTML"))
        return writable.SaveToHTML(fileName);
    if (suffix == QLatin1String("XLSX"))
        return SaveGridToWorkbook(grid, fileName);
    return writable.SaveToASCII(fileName);
}

QString WholeGridSaveFilter()
{
    return QStringLiteral("テキスト (*.txt)|*.txt|CSV ファイル (*.csv)|*.csv|Htmlファイル (*.html)|*.html|"
                          "Excel ブック (*.xlsx)|*.xlsx|全てのファイル (*.*)|*.*");
}

} // namespace quarn::advstringgrid
