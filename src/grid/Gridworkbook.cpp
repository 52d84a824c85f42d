/*
 * Copies the grid into a sheet table and saves that table as a workbook; a failed copy ends before
 * anything is saved.
 */
#include "grid/Gridworkbook.h"

#include "grid/Quarnadvstringgridexcel.h"
#include "sheet/Excelfile.h"
#include "sheet/Quarnsheet.h"

#include <QString>

namespace quarn::advstringgrid {

bool SaveGridToWorkbook(const TAdvStringGrid& grid, const QString& fileName)
{
    TSheetTable table;
    if (!CopyGridToSheet(table, grid, true))
        return false;
    return excel::SaveTableToWorkbook(table, fileName) == excel::wsSaved;
}

} // namespace quarn::advstringgrid
