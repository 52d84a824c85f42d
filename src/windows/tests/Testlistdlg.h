#pragma once
// The frame of every laboratory-test list window: a modeless window, one per
// test kind, that lists the rows of one organized test filtered by layer
// tabs, takes edits in its open columns and ticks in its check boxes, saves,
// prints and copies its grid and opens the kind's edit window. A kind derives
// from it and says which tests it takes, what its edit window is and what
// its "詳細" buttons open; the frame fills the grid from the test's columns.
//
// Every road from the grid into the test goes through StoreCellText and
// StoreCheckCell: typing, ticking, and each cell that clear, cut, paste or a
// grid undo changes. A refused cell shows the stored text again. A grid row
// beyond the data indices (the empty row of an empty list) takes no edit and
// no tick.
//
// The window holds a plain pointer to the test. It listens to the document
// notice: before its document frees or replaces what it shows (or deletes a
// site) it sends the change notice it still owes and closes.

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridundo2.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTabBar;
class TAdvStringGrid;
class TDataManager;

namespace organize {
class TBasicTest;
}

namespace quarn::platform {
struct TDocumentChanging;
}

// The show function's own call that forgets the window: (null, null).
using TTestWindowCloseCallback = std::function<bool(QWidget* owner, organize::TBasicTest* test)>;

class TTestListDialog : public QDialog {
    Q_OBJECT
public:
    TTestListDialog(QWidget* owner, int kind, TTestWindowCloseCallback closeCallback);
    ~TTestListDialog() override;

    // Binds the window to the test; a test the kind does not take shows the
    // kind's message and leaves the window unbound. False then.
    bool Setup(organize::TBasicTest* test);

    // Fills the grid for the current layer tab.
    void LayerTabsChange();
    void FormDeactivate();
    void mfShowEditorClick();
    void mfSaveAsClick();
    void mfPrintClick();
    void mfCloseClick();
    void meCopyAllClick();
    void aDeleteExecute();
    void aCutExecute();
    void aCopyExecute();
    void aPasteExecute();
    void aUndoExecute();
    void mhManualClick();

    organize::TBasicTest* Test() const { return test_; }
    int Kind() const { return kind_; }
    // The test row a grid row shows, or -1.
    int TestRowOfGridRow(int gridRow) const;
    // The test column a grid column shows, or -1.
    virtual int TestColumnOfGridColumn(int gridCol) const;
    const std::vector<int>& DataIndices() const { return dataIndices_; }
    // Whether a store reached the test since the last change notice.
    bool HasPendingNotice() const { return pendingNotice_; }

    QTabBar* LayerTabs = nullptr;
    TAdvStringGrid* DataSheet = nullptr;
    QMenuBar* MainMenu = nullptr;
    QMenu* mFile = nullptr;
    QMenu* mEdit = nullptr;
    QMenu* mHelp = nullptr;
    QMenu* SheetPopupMenu = nullptr;
    QAction* mfShowEditor = nullptr;
    QAction* mfSaveAs = nullptr;
    QAction* mfPrint = nullptr;
    QAction* mfClose = nullptr;
    QAction* meCopyAll = nullptr;
    QAction* aDelete = nullptr;
    QAction* aCut = nullptr;
    QAction* aCopy = nullptr;
    QAction* aPaste = nullptr;
    QAction* aUndo = nullptr;
    QAction* mhManual = nullptr;

protected:
    // Whether the kind takes the test (a null test never); its message when not.
    virtual bool AcceptsTest(organize::TBasicTest* test) const = 0;
    virtual QString WrongTestMessage() const = 0;
    // The caption once bound: the test's name by default.
    virtual QString CaptionOf(organize::TBasicTest* test) const;
    // Runs the kind's edit window on the test; true when it wrote back.
    virtual bool RunEditor(organize::TBasicTest* test) = 0;
    // A "詳細" button of the row at the test row index.
    virtual void DetailButtonClick(int testRow, int gridCol, int gridRow);
    // Whether the test row has what its "詳細" button opens: without, its
    // button cell stays empty, fixed and without editor. True by default.
    virtual bool RowHasDetail(int testRow) const;
    // The grid fill: columns and rows from the test's columns. A kind with
    // lines of its own overrides it and TestRowOfGridRow's map.
    virtual void FillGrid();
    // The text and check state a cell stores (what the grid shows again for
    // a refused cell).
    virtual QString StoredText(int gridCol, int gridRow) const;
    virtual bool StoredCheck(int gridCol, int gridRow) const;
    // Whether the cell's test column is open in the list, and the cell
    // itself (a kind may open a column only on some lines).
    virtual bool IsOpenColumn(int gridCol) const;
    virtual bool IsOpenCell(int gridCol, int gridRow) const;
    // The in-place editor of a cell: by its column's kind by default.
    virtual TEditorType EditorOfCell(int gridCol, int gridRow) const;
    // The stores; false refuses (nothing changed).
    virtual bool StoreCellText(int gridCol, int gridRow, QString& text);
    virtual bool StoreCheckCell(int gridCol, int gridRow, bool state);
    // The check column printed as "棄却" (-1 for none).
    virtual int RejectGridColumn() const;

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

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
    void storeAccepted();
    void updateEditActions(int gridCol);
    void sendPendingNotice();
    void documentChanging(const quarn::platform::TDocumentChanging& notice);
    // Each cell a command changed goes through the stores; refused cells
    // show the stored text again.
    struct CellState {
        QString text;
        int check = 0; // 0 none, 1 off, 2 on
    };
    std::vector<CellState> captureCells() const;
    void storeChangedCells(const std::vector<CellState>& before);
    QObject* activeControl() const;
    void runCommand(const std::function<TAdvStringGrid*(QObject*)>& command);

    organize::TBasicTest* test_ = nullptr;
    TDataManager* document_ = nullptr;
    int kind_;
    TTestWindowCloseCallback closeCallback_;
    std::unique_ptr<quarn::advstringgrid::undo::TAdvStringGridUndoSet> undoSet_;
    std::unique_ptr<quarn::advstringgrid::undo::TAdvStringGridByUndo> gridHelper_;
    int noticeHandler_ = 0;
    bool pendingNotice_ = false;
    bool closed_ = false;
    bool shownOnce_ = false;
    // While a command replays cells through the stores.
    bool replaying_ = false;
    // While a fill writes the sheet: it sizes the rows once at its end.
    bool filling_ = false;
};
