/*
 * Prints grids through three functions that build on each other: the calculation print walks the
 * layer tabs, the reject-mark print composes the title and marks ticked rows, and the plain print
 * sets title and job name and starts the job. Marks are undone by a destructor and the layer tab
 * by a catch block, so both also come back when a print throws.
 */
#include "grid/Peoutpututil.h"

#include "grid/Advstringgrid.h"
#include "grid/Peutil.h"

#include <QTabBar>
#include <QTabWidget>
#include <utility>
#include <vector>

namespace {

// The reject marks put into ticked cells for one print, taken out again when
// the print is over: every marked cell gets back the text it held, also when
// the print fails or throws.
class TRejectMarks {
public:
    TRejectMarks(TAdvStringGrid* grid, int checkColumn) : grid_(grid)
    {
        if (!grid_ || checkColumn < 0 || checkColumn >= grid_->ColCount())
            return;
        for (int row = grid_->FixedRows(); row < grid_->RowCount(); ++row) {
            bool ticked = false;
            if (!grid_->GetCheckBoxState(checkColumn, row, ticked) || !ticked)
                continue;
            // The old text is saved before the mark overwrites it.
            saved_.push_back({row, grid_->Cells(checkColumn, row)});
            grid_->SetCells(checkColumn, row, QStringLiteral("棄却"));
        }
        // Stays -1 for a null grid or a column out of range; saved_ is empty then, so the
        // destructor never uses it.
        column_ = checkColumn;
    }
    ~TRejectMarks()
    {
        for (const auto& [row, text] : saved_)
            grid_->SetCells(column_, row, text);
    }
    // A copy would write the saved texts back a second time.
    TRejectMarks(const TRejectMarks&) = delete;
    TRejectMarks& operator=(const TRejectMarks&) = delete;

private:
    TAdvStringGrid* grid_;
    int column_ = -1;
    std::vector<std::pair<int, QString>> saved_;
};

} // namespace

void PrintGridWithTitle(QTabBar* groupTabs, const QString& title, TAdvStringGrid* grid)
{
    if (!grid)
        return;
    grid->PrintSettings.TitleText = title;
    grid->PrintSettings.JobName = MakeOutputFileName(title, groupTabs, -1);
    grid->Print();
}

void PrintGridWithRejectMarks(QTabBar* groupTabs, const QString& title, TAdvStringGrid* grid, QTabBar* layerTabs,
                              int layerIndex, int checkColumn)
{
    if (!grid)
        return;
    const QString printTitle = MakeOutputTitle(title, layerTabs, layerIndex);
    // Lives until the function ends, so the marks are still in the cells while the grid prints.
    TRejectMarks marks(grid, checkColumn);
    PrintGridWithTitle(groupTabs, printTitle, grid);
}

void PrintCalculationSheets(QTabBar* groupTabs, QTabWidget* pages, const TControlHandler& pageChange, QWidget* pageForm,
                            const QString& title, QWidget* tabSheet, const TControlHandler& layerChange,
                            QWidget* layerForm, TAdvStringGrid* grid, QTabBar* layerTabs, int checkColumn)
{
    // The page is switched first, so pageChange already finds the new one current.
    if (pages && tabSheet)
        pages->setCurrentWidget(tabSheet);
    if (pageChange)
        pageChange(pageForm, pages);
    if (!layerTabs)
        return;
    const int selected = layerTabs->currentIndex();
    const auto restore = [&] {
        layerTabs->setCurrentIndex(selected);
        if (layerChange)
            layerChange(layerForm, layerTabs);
    };
    try {
        for (int i = 0; i < layerTabs->count(); ++i) {
            layerTabs->setCurrentIndex(i);
            // Must run between selecting the tab and printing, or the sheet would carry the new
            // layer's title over the old layer's rows.
            if (layerChange)
                layerChange(layerForm, layerTabs);
            PrintGridWithRejectMarks(groupTabs, title, grid, layerTabs, i, checkColumn);
        }
    } catch (...) {
        // The window gets its layer back before the caller hears of it.
        restore();
        throw;
    }
    restore();
}
