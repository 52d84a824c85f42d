#pragma once
// Printing a result window's grid with a title that names the data set and
// the layer it shows. Every print goes through the grid's print runner
// (TAdvStringGrid::Print), one job per call, and nothing here waits on a
// dialog. An exception of a handler or of the runner passes on to the caller
// once the marked cells and the selected layer tab are restored.

#include <QString>
#include <functional>

class QObject;
class QTabBar;
class QTabWidget;
class QWidget;
class TAdvStringGrid;

// An event handler of the calling window: called with its form and the
// control whose change it handles.
using TControlHandler = std::function<void(QWidget* form, QObject* control)>;

// The grid's print title becomes title and its job name
// MakeOutputFileName(title, groupTabs, -1); then the grid prints with its own
// print settings. A null grid prints nothing.
void PrintGridWithTitle(QTabBar* groupTabs, const QString& title, TAdvStringGrid* grid);

// Prints with the title MakeOutputTitle(title, layerTabs, layerIndex). With a
// check column (-1 for none), every data row whose check box in that column
// is ticked shows "棄却" in that cell on paper; each such cell gets back the
// text it held before, whether or not the print succeeded.
void PrintGridWithRejectMarks(QTabBar* groupTabs, const QString& title, TAdvStringGrid* grid, QTabBar* layerTabs,
                              int layerIndex, int checkColumn);

// Prints every layer of a calculation page in turn: tabSheet becomes the
// current page of pages and pageChange runs once; then for each layer tab in
// order the tab is selected, layerChange refills the grid and the grid prints
// through PrintGridWithRejectMarks, one job per layer. Finally the layer tab
// selected before is selected again and layerChange runs once more. A handler
// may be empty.
void PrintCalculationSheets(QTabBar* groupTabs, QTabWidget* pages, const TControlHandler& pageChange, QWidget* pageForm,
                            const QString& title, QWidget* tabSheet, const TControlHandler& layerChange,
                            QWidget* layerForm, TAdvStringGrid* grid, QTabBar* layerTabs, int checkColumn);
