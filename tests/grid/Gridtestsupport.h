#pragma once
// Small grids for the widget tests, and real mouse clicks on their cells
// (on the viewport for data cells, on the header bands for fixed ones).

#include "grid/Advstringgrid.h"

#include <QTest>
#include <memory>

namespace gridtest {

// A shown grid of cols x rows with the given fixed counts, focused, each data
// cell "c,r" when filled.
inline std::unique_ptr<TAdvStringGrid> makeGrid(int cols, int rows, int fixedCols = 1, int fixedRows = 1,
                                                bool filled = false)
{
    auto grid = std::make_unique<TAdvStringGrid>();
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetFixedCols(fixedCols);
    grid->SetFixedRows(fixedRows);
    if (filled) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    grid->resize(900, 500);
    return grid;
}

inline void show(TAdvStringGrid& grid)
{
    grid.show();
    grid.activateWindow();
    grid.setFocus();
    (void)QTest::qWaitForWindowExposed(&grid);
}

// The widget under a grid point and the point in its coordinates.
inline QWidget* widgetAt(TAdvStringGrid& grid, const QPoint& gridPos, QPoint& local)
{
    QWidget* w = grid.childAt(gridPos);
    if (!w)
        w = &grid;
    local = w->mapFrom(&grid, gridPos);
    return w;
}

inline void clickCell(TAdvStringGrid& grid, int col, int row, Qt::KeyboardModifiers mods = {})
{
    const QPoint p = grid.CellRect(col, row).center();
    QPoint local;
    QWidget* w = widgetAt(grid, p, local);
    QTest::mouseMove(w, local);
    QTest::mouseClick(w, Qt::LeftButton, mods, local);
}

inline void moveTo(TAdvStringGrid& grid, int col, int row)
{
    const QPoint p = grid.CellRect(col, row).center();
    QPoint local;
    QWidget* w = widgetAt(grid, p, local);
    QTest::mouseMove(w, local);
}

inline void key(TAdvStringGrid& grid, Qt::Key k, Qt::KeyboardModifiers mods = {})
{
    QWidget* target = grid.InplaceEditor() ? QApplication::focusWidget() : &grid;
    if (!target)
        target = &grid;
    QTest::keyClick(target, k, mods);
}

} // namespace gridtest
