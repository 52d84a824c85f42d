#pragma once
// The frame of every laboratory-test edit window: a modal window that edits
// a working copy of one organized test, one site per tab, with row
// insertion and deletion, clear, cut, paste and undo, and writes the copy
// back when it closes. A kind derives from it and supplies the working copy
// and its undo (reached only through the kind's holder, since an undo swaps
// the copy the holder owns), its choice columns and its "詳細" buttons.
//
// Every change reaches the copy through StoreCellText and StoreCheckCell,
// also each cell that clear, cut or paste changes; each command records one
// undo step. A grid row without a copy row behind it gets one of the tab's
// site first (NewRowForSite).

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTabBar;
class TAdvStringGrid;

namespace organize {
class TBasicData;
class TBasicTest;
} // namespace organize

class TTestEditDialog : public QDialog {
    Q_OBJECT
public:
    TTestEditDialog(QWidget* owner, int kind);
    ~TTestEditDialog() override;

    // False (nothing to show) when the document has no site and none was
    // added.
    bool Setup(organize::TBasicTest* test);
    // The copy replaces the test's rows; the test is told of the change
    // when its stored form changed. Always true.
    virtual bool WriteBack();

    void FillGrid(bool addBlankRows);
    void AddBlankRows(int lastGridRow);
    void BuildSiteTabs();
    void StoreRowOrder();
    void SelectAddedSite(int32_t siteId, const QString& siteName);
    virtual bool IsBlankRow(int rowIndex) const;

    void SiteTabsChange(int index);
    void mfCloseClick();
    void mhManualClick();
    void aCopyAllExecute();
    void aDeleteExecute();
    void aCutExecute();
    void aCopyExecute();
    void aPasteExecute();
    void aInsertRowExecute();
    void aDeleteRowExecute();
    void aUndoExecute();

    // The working copy (through the holder) and the grid's map to it.
    virtual organize::TBasicTest* Copy() const = 0;
    const std::vector<int>& DataIndices() const { return dataIndices_; }
    const std::vector<int32_t>& SiteIds() const { return siteIds_; }
    int32_t CurrentSiteId() const;
    // The copy row a grid row shows, or -1.
    int CopyRowOfGridRow(int gridRow) const;
    // Whether the cell's value keeps the digits a delivery gave it (a
    // fixed-decimal or exponent number in a real column).
    bool HoldsDeliveredDigits(int gridCol, int gridRow) const;
    int TestColumnOfGridColumn(int gridCol) const;

    QTabBar* SiteTabs = nullptr;
    TAdvStringGrid* DataSheet = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* mFile = nullptr;
    QMenu* mEdit = nullptr;
    QMenu* mHelp = nullptr;
    QMenu* SheetPopupMenu = nullptr;
    QAction* mfClose = nullptr;
    QAction* aCopyAll = nullptr;
    QAction* aDelete = nullptr;
    QAction* aCut = nullptr;
    QAction* aCopy = nullptr;
    QAction* aPaste = nullptr;
    QAction* aInsertRow = nullptr;
    QAction* aDeleteRow = nullptr;
    QAction* aUndo = nullptr;
    QAction* mhManual = nullptr;

protected:
    // The kind's working copy of the test, made and set as the undo start.
    virtual bool MakeCopy(organize::TBasicTest* test) = 0;
    // One undo step of the copy; one step back (false when none).
    virtual void RecordStep() = 0;
    virtual bool UndoStep() = 0;
    // A new copy row of the site; its index.
    virtual int NewRowForSite(int32_t siteId) = 0;
    virtual void DeleteCopyRows(std::vector<int> rows) = 0;
    virtual void MoveRowsToEnd(const std::vector<int>& rows) = 0;
    // False whenever CopyRowsBack would drop a row: the closing question is
    // asked first, unless each such row is a blank row of the window's own
    // (DropsOnlyUntouchedRows).
    virtual bool AreRowsComplete() const = 0;
    // Whether CopyRowsBack keeps the copy row, by the kind's rule; false when
    // the kind's rule cannot be reached (the question is then asked). By
    // default the rule of the simple-test family.
    virtual bool IsRowComplete(organize::TBasicData& row) const;
    // True when every row CopyRowsBack would drop is one this window made
    // (a blank row for typing, an inserted row) and still holds what it was
    // made with: nobody typed into it, so dropping it loses nothing. A row
    // of the test itself is never such a row.
    bool DropsOnlyUntouchedRows() const;
    // Drops the incomplete rows and replaces the test's rows.
    virtual void CopyRowsBack(organize::TBasicTest* test) = 0;
    // The editor and combo list of a choice column (edNone / empty: none).
    virtual bool ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const;
    // Whether a column key is a depth, shown with two decimals.
    virtual bool IsDepthKey(const QString& key) const;
    // A "詳細" button of a copy row; the grid is filled again afterwards.
    virtual void DetailButtonClick(int copyRow);
    // The first column the grid shows (1: the site is the tab).
    virtual int FirstColumn() const { return 1; }
    // Whether a copy index gets a grid row (a test of several lines per row
    // shows each row once, on its first line).
    virtual bool IsShownIndex(int index) const;
    // The caption of the "詳細" buttons.
    virtual QString DetailCaption() const;
    // Whether every fill (after undo and a button too) makes the blank last
    // row's copy row at once.
    virtual bool AlwaysMakesBlankRow() const { return false; }
    // After every fill, before the header's layout: a kind's own cells.
    virtual void AfterFill() {}
    // After a cell was selected (the shared body has run).
    virtual void CellSelected(int gridCol, int gridRow);
    virtual bool StoreCellText(int gridCol, int gridRow, QString& text);
    virtual bool StoreCheckCell(int gridCol, int gridRow, bool state);
    QString StoredText(int gridCol, int gridRow) const;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    int kind_;
    organize::TBasicTest* test_ = nullptr;
    // The header rows (one by default; a kind with a grouped header sets
    // more before the first fill) and the header's own layout, run after
    // every fill (captions in row 0 are written by then).
    void SetHeaderRows(int rows);
    virtual void LayoutHeader() {}

    std::vector<int> dataIndices_;
    int fixedRows_ = 1;

private:
    void buildForm();
    void bindGrid();
    // The copy row behind a grid row, made for the tab's site when missing.
    int ensureRow(int gridRow);
    // A new copy row of the site (NewRowForSite), remembered as made here.
    int makeRow(int32_t siteId);
    QObject* activeControl() const;
    struct CellState {
        QString text;
        int check = 0;
    };
    std::vector<CellState> captureCells() const;
    bool storeChangedCells(const std::vector<CellState>& before);
    void runCommand(TAdvStringGrid* (quarn::advstringgrid::TQuarnAdvStringGrid::*command)(QObject*));
    void setRowActionsVisible(bool rows);

    quarn::advstringgrid::TQuarnAdvStringGrid gridHelper_;
    std::vector<int32_t> siteIds_;
    int currentTab_ = -1;
    bool replaying_ = false;
    bool tabChanging_ = false;
    // While a fill writes the sheet: it sizes columns and rows once at its end.
    bool filling_ = false;
    // The rows this window made, by row id (an undo's copy keeps the ids),
    // with their value texts as made.
    std::map<int32_t, QStringList> madeRows_;
    QStringList sampleNames_;
};
