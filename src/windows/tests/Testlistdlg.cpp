/*
 * Shows an organized test as an editable sheet and writes accepted edits back to it. Setup binds
 * the test and builds the layer tabs; LayerTabsChange then refills the sheet, and the dataIndices_
 * made by that fill translate grid rows to test rows for the other methods. Typed text and ticks
 * arrive through the grid handlers, while clear, cut, paste and undo change the grid first and are
 * then compared with a snapshot and stored cell by cell. A store marks the document modified at
 * once, but the change notice waits until the window loses activation or closes.
 */
#include "windows/tests/Testlistdlg.h"

#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Registryseam.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridclipbrd.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Savesheet.h"
#include "organize/Basictest.h"
#include "organize/Columninfo.h"
#include "platform/Documentchanging.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pehelp.h"
#include "values/Numeric.h"
#include "windows/tests/Testwindowutil.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Grid columns left of the test's own columns. Grid column = test column + kFixedCols, so test
// column 0 stands in grid column 1.
constexpr int kFixedCols = 1;

} // namespace

// Both undo helpers must exist before buildForm, because bindGrid at its end already calls
// gridHelper_. The undo set is attached after that, once DataSheet has been created.
TTestListDialog::TTestListDialog(QWidget* owner, int kind, TTestWindowCloseCallback closeCallback)
    : QDialog(owner), kind_(kind), closeCallback_(std::move(closeCallback))
{
    // Closing also deletes the window, so a pointer to it must be dropped by the time it closes;
    // closeCallback_ is called for that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    undoSet_ = std::make_unique<quarn::advstringgrid::undo::TAdvStringGridUndoSet>();
    gridHelper_ = std::make_unique<quarn::advstringgrid::undo::TAdvStringGridByUndo>();
    buildForm();
    quarn::advstringgrid::SetStandardLook(DataSheet, font());
    undoSet_->Attach(DataSheet);
    // The returned id is kept because the handler captures this and has to be removed in the
    // destructor.
    noticeHandler_ = quarn::platform::AddDocumentChangingHandler(
        [this](const quarn::platform::TDocumentChanging& notice) { documentChanging(notice); });
}

// The members go right after this body, but DataSheet is a child widget and lives on until the
// QWidget base is destroyed. Whatever in the grid calls back into this window therefore has to be
// released here.
TTestListDialog::~TTestListDialog()
{
    // Removed first, so that no document notice can call into a window that is being taken apart.
    quarn::platform::RemoveDocumentChangingHandler(noticeHandler_);
    // The grid's events reach into the helpers: unhook them first.
    QObject::disconnect(DataSheet->model(), nullptr, this, nullptr);
    DataSheet->HideInplaceEdit();
    testwindows::UnbindGrid(DataSheet);
}

// Builds the widgets, then the actions, then the menus that share those actions, and binds the
// grid last. No test is bound yet, so the sheet gets just one data row and one data column.
void TTestListDialog::buildForm()
{
    setWindowTitle(QStringLiteral("室内試験"));
    resize(730, 463);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    DataSheet = new TAdvStringGrid(this);
    DataSheet->setObjectName(QStringLiteral("DataSheet"));
    layout->addWidget(DataSheet, 1);
    LayerTabs = new QTabBar(this);
    LayerTabs->setObjectName(QStringLiteral("LayerTabs"));
    LayerTabs->setShape(QTabBar::RoundedSouth);
    LayerTabs->setExpanding(false);
    LayerTabs->setUsesScrollButtons(true);
    layout->addWidget(LayerTabs);

    // The counts are set before the fixed counts and are one larger, which leaves a data cell
    // beside the fixed ones: 2 columns with 1 fixed, 2 rows with 1 fixed.
    DataSheet->SetColCount(kFixedCols + 1);
    DataSheet->SetRowCount(fixedRows_ + 1);
    DataSheet->SetFixedCols(kFixedCols);
    DataSheet->SetFixedRows(fixedRows_);
    DataSheet->SetColWidths(0, 20);
    DataSheet->SetRowHeights(0, 22);
    DataSheet->SetEditing(true);
    DataSheet->Navigation.AppendOnArrowDown = false;
    DataSheet->PrintSettings.LeftSize = 50;
    DataSheet->PrintSettings.RightSize = 50;
    DataSheet->PrintSettings.HeaderSize = 50;
    DataSheet->PrintSettings.FooterSize = 50;
    DataSheet->PrintSettings.FitToPage = true;
    DataSheet->PrintSettings.RepeatFixedCols = true;

    // Makes an action that runs a member function of this window. An empty key gives no shortcut.
    auto action = [this](const QString& caption, const QKeySequence& key, void (TTestListDialog::*run)()) {
        auto* a = new QAction(caption, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        // The action is added to the window itself as well as to the menus, so the window is among
        // the widgets its shortcut is tied to.
        addAction(a);
        return a;
    };
    mfShowEditor = action(QStringLiteral("編集画面を表示(&E)"), {}, &TTestListDialog::mfShowEditorClick);
    mfSaveAs = action(QStringLiteral("ファイルに保存(&S)"), {}, &TTestListDialog::mfSaveAsClick);
    mfPrint = action(QStringLiteral("シートを印刷(&P)"), {}, &TTestListDialog::mfPrintClick);
    mfClose = action(QStringLiteral("閉じる(&C)"), {}, &TTestListDialog::mfCloseClick);
    meCopyAll = action(QStringLiteral("シート全体をコピー(&A)"), {}, &TTestListDialog::meCopyAllClick);
    aDelete = action(QStringLiteral("削除(&D)"), QKeySequence(Qt::Key_Delete), &TTestListDialog::aDeleteExecute);
    aCut =
        action(QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X")), &TTestListDialog::aCutExecute);
    aCopy =
        action(QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")), &TTestListDialog::aCopyExecute);
    aPaste =
        action(QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V")), &TTestListDialog::aPasteExecute);
    aUndo =
        action(QStringLiteral("元に戻す(&U)"), QKeySequence(QStringLiteral("Ctrl+Z")), &TTestListDialog::aUndoExecute);
    mhManual = action(QStringLiteral("マニュアル(&M)"), {}, &TTestListDialog::mhManualClick);
    testwindows::SetEditHints(aDelete, aCut, aCopy, aPaste, aUndo);

    mFile = MainMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mFile->addAction(mfShowEditor);
    mFile->addSeparator();
    mFile->addAction(mfSaveAs);
    mFile->addSeparator();
    mFile->addAction(mfPrint);
    mFile->addSeparator();
    mFile->addAction(mfClose);
    mEdit = MainMenu->addMenu(QStringLiteral("編集(&E)"));
    mEdit->addAction(meCopyAll);
    mEdit->addSeparator();
    for (QAction* a : {aDelete, aCut, aCopy, aPaste})
        mEdit->addAction(a);
    mEdit->addSeparator();
    mEdit->addAction(aUndo);
    mHelp = MainMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mHelp->addAction(mhManual);

    SheetPopupMenu = new QMenu(this);
    // The same action objects as in the edit menu, so enabling or disabling one in
    // updateEditActions shows in both menus.
    for (QAction* a : {aDelete, aCut, aCopy, aPaste})
        SheetPopupMenu->addAction(a);
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addAction(aUndo);
    // With this policy Qt emits customContextMenuRequested instead of opening a menu itself; the
    // position is mapped from the viewport to the screen for popup.
    DataSheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DataSheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { SheetPopupMenu->popup(DataSheet->viewport()->mapToGlobal(pos)); });

    connect(LayerTabs, &QTabBar::currentChanged, this, [this](int) { LayerTabsChange(); });
    bindGrid();
}

// Connects the grid's callbacks to the test. They can run before Setup and after closeEvent, when
// test_ is null; the column lookup then gives -1, which the cell checks treat as closed.
void TTestListDialog::bindGrid()
{
    TAdvStringGrid* grid = DataSheet;
    gridHelper_->BindGridEvents(grid);
    // A remark typed, pasted or undone may hold more lines than its row
    // shows; a fill sizes the rows at its end.
    connect(grid->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Skipped during a fill, where each written cell would otherwise size its row
                // again; LayerTabsChange fits all rows once afterwards.
                if (!filling_)
                    testwindows::FitSheetToChangedCells(DataSheet, from.column(), from.row(), to.column(), to.row(), 0,
                                                        false);
            });
    grid->OnClick = [this](QObject* sender) { gridHelper_->GridClick(sender); };
    grid->OnAutoAddRow = [](QObject*, int) {};
    // Sets isFixed to true for closed data cells and otherwise leaves the grid's own answer alone,
    // so header cells are not touched.
    grid->OnIsFixedCell = [this](QObject*, int col, int row, bool& isFixed) {
        if (col >= kFixedCols && row >= fixedRows_ && !IsOpenCell(col, row))
            isFixed = true;
    };
    // Passes the selection on to the undo helper, then matches the edit actions to the new column.
    grid->OnSelectCell = [this](QObject* sender, int col, int row, bool&) {
        gridHelper_->GridSelectCell(sender, col, row);
        updateEditActions(col);
    };
    grid->OnGetEditorType = [this](QObject*, int col, int row, TEditorType& editor) {
        if (col >= kFixedCols)
            editor = EditorOfCell(col, row);
    };
    grid->OnGetEditorProp = [](QObject*, int, int) {};
    // Ctrl+Enter breaks the line in a remark.
    grid->OnGetCtrlEnter = [this](QObject*, int col, int, bool& allow) {
        const int c = TestColumnOfGridColumn(col);
        allow = test_ && c >= 0 && organize::IsRemarkColumn(test_->GetColumn(c));
    };
    // A remark is copied and written out as it is stored.
    grid->OnGetCellAsStored = [this](QObject*, int col, int, bool& asStored) {
        const int c = TestColumnOfGridColumn(col);
        asStored = test_ && c >= 0 && organize::IsRemarkColumn(test_->GetColumn(c));
    };
    // While storeChangedCells replays a command, that method does the storing itself, so this
    // returns without a second store or undo entry. Otherwise the value is stored first and
    // recorded for undo only when accepted, in the form StoreCellText left it.
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        if (replaying_)
            return;
        valid = StoreCellText(col, row, value);
        if (valid)
            undoSet_->GetUndoRedo()->RecordCellEdit(DataSheet, col, row, value);
    };
    // The row check matters for the empty row of an empty list: its column may be open, yet there
    // is no test row to tick.
    grid->OnCheckBoxCanToggle = [this](QObject*, int col, int row, bool& canToggle) {
        if (TestRowOfGridRow(row) < 0 || !IsOpenCell(col, row))
            canToggle = false;
    };
    grid->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        if (replaying_)
            return;
        // The grid has already changed the box when this runs, so a refused tick is turned back to
        // the stored state and leaves no undo entry.
        if (!StoreCheckCell(col, row, state)) {
            DataSheet->SetCheckBoxState(col, row, StoredCheck(col, row));
            return;
        }
        undoSet_->GetUndoRedo()->RecordCellEdit(DataSheet, col, row, DataSheet->Cells(col, row));
    };
    grid->OnButtonClick = [this](QObject*, int col, int row) {
        const int testRow = TestRowOfGridRow(row);
        if (testRow >= 0 && RowHasDetail(testRow))
            DetailButtonClick(testRow, col, row);
    };
}

// ---------------------------------------------------------------------------

bool TTestListDialog::Setup(organize::TBasicTest* test)
{
    if (!test || !AcceptsTest(test)) {
        quarn::platform::messageService().showMessage(WrongTestMessage());
        return false;
    }
    test_ = test;
    // The document current at binding time is remembered; documentChanging compares notices with
    // it, and storeAccepted marks it modified.
    document_ = GetCurrentDataManager();
    {
        // QTabBar emits currentChanged when the first tab is added or the current one is removed.
        // Blocked here, so that the sheet is filled once, by the call below, and not from
        // half-built tabs.
        const QSignalBlocker block(LayerTabs);
        while (LayerTabs->count() > 0)
            LayerTabs->removeTab(0);
        // Tab 0 stands for all layers, so layer i sits at tab i + 1. With three layers there are
        // four tabs, and tab 2 shows layer 1; FillGrid subtracts the 1 again.
        LayerTabs->addTab(QStringLiteral("(全体)"));
        if (TStrataRegistry* strata = document_ ? document_->GetStrataRegistry() : nullptr) {
            const TLayerManager& layers = strata->GetLayerManager();
            for (int i = 0; i < layers.GetLayerCount(); ++i)
                LayerTabs->addTab(layers.GetLayer(i)->GetName());
        }
        LayerTabs->setCurrentIndex(0);
    }
    setWindowTitle(CaptionOf(test));
    LayerTabsChange();
    // Comes after the fill, because the column widths it fits the window to are set there.
    quarn::advstringgrid::FitFormWidthToGrid(this, DataSheet);
    return true;
}

QString TTestListDialog::CaptionOf(organize::TBasicTest* test) const
{
    return test->GetName();
}

// Refills the sheet for the current tab, also after the edit window wrote back. The editor is
// closed and the undo history cleared while the old rows still stand, and the undo set is attached
// again to the new content.
void TTestListDialog::LayerTabsChange()
{
    if (!test_)
        return;
    DataSheet->HideInplaceEdit();
    // Undo entries name grid cells. After a refill the same grid row can show another test row, so
    // an old entry would put its text into the wrong one.
    undoSet_->GetUndoRedo()->Clear();
    {
        // The flag returns to its former value at the end of this block, even if the fill throws.
        const QScopedValueRollback<bool> filling(filling_, true);
        FillGrid();
        LayoutHeader();
        DataSheet->FitRowsToText(fixedRows_, DataSheet->RowCount() - 1, DataSheet->DefaultRowHeight());
    }
    undoSet_->Attach(DataSheet);
    updateEditActions(DataSheet->Col());
}

// Keeps at least one header row and at least one row below it. For example, rows = 2 gives a row
// count of 3 or more, and rows = 0 counts as 1. The row count grows before the fixed rows are set.
void TTestListDialog::SetHeaderRows(int rows)
{
    fixedRows_ = std::max(1, rows);
    DataSheet->SetRowCount(std::max(DataSheet->RowCount(), fixedRows_ + 1));
    DataSheet->SetFixedRows(fixedRows_);
}

// Goes by column alone, so in an open column delete, cut and paste stay enabled on a closed cell
// too; the stores refuse such a cell.
void TTestListDialog::updateEditActions(int gridCol)
{
    // A column left of the data counts as fixed; copy and undo stay.
    const bool open = gridCol >= kFixedCols && IsOpenColumn(gridCol);
    for (QAction* a : {aDelete, aCut, aPaste})
        a->setEnabled(open);
}

// Works in three steps: find the layer of the tab, collect the matching test rows in dataIndices_,
// and write them to the grid. The map must be ready before the button loop, which looks up test
// rows through it.
void TTestListDialog::FillGrid()
{
    const int tab = LayerTabs->currentIndex();
    // Stays at this value when the tab's layer can't be found. The row list is then left empty
    // instead of falling back to all rows.
    int32_t layerId = quarn::NoValueInt;
    if (tab > 0 && document_) {
        if (TStrataRegistry* strata = document_->GetStrataRegistry()) {
            const TLayerManager& layers = strata->GetLayerManager();
            if (tab - 1 < layers.GetLayerCount())
                layerId = layers.GetLayer(tab - 1)->GetId();
        }
    }
    dataIndices_.clear();
    // Covers tab 0 and also -1, which QTabBar gives when it has no tabs. Disabled rows are left
    // out, so dataIndices_ may have gaps.
    if (tab <= 0) {
        for (int r = 0; r < test_->GetDataCount(); ++r)
            if (test_->IsDataEnabled(r))
                dataIndices_.push_back(r);
    } else if (layerId != quarn::NoValueInt) {
        test_->GetDataIndicesOfLayer(layerId, false, dataIndices_);
    }
    testwindows::FillGridFromTest(DataSheet, *test_, dataIndices_, 0, kFixedCols, fixedRows_);
    for (int c = 0; c < test_->GetColumnCount(); ++c) {
        if (test_->GetColumn(c)->kind != organize::ColumnButton)
            continue;
        // Goes over grid rows, not dataIndices_; the empty row of an empty list maps to -1 and is
        // passed over.
        for (int r = fixedRows_; r < DataSheet->RowCount(); ++r) {
            const int testRow = TestRowOfGridRow(r);
            if (testRow >= 0 && !RowHasDetail(testRow))
                DataSheet->RemoveButton(c + kFixedCols, r);
        }
    }
    DataSheet->AutoSizeColumns(false, 8);
}

// With one header row and dataIndices_ {0, 2, 5}, grid row 2 gives position 1 and so test row 2.
// Grid row 4 gives position 3, past the end, and so -1, as does the header.
int TTestListDialog::TestRowOfGridRow(int gridRow) const
{
    const int r = gridRow - fixedRows_;
    if (r < 0 || r >= static_cast<int>(dataIndices_.size()))
        return -1;
    return dataIndices_[static_cast<size_t>(r)];
}

// Grid column 3 gives test column 2, and the fixed column 0 gives -1. An unbound window also gives
// -1, so a result of 0 or more means test_ can be used.
int TTestListDialog::TestColumnOfGridColumn(int gridCol) const
{
    const int c = gridCol - kFixedCols;
    if (!test_ || c < 0 || c >= test_->GetColumnCount())
        return -1;
    return c;
}

bool TTestListDialog::IsOpenColumn(int gridCol) const
{
    const int c = TestColumnOfGridColumn(gridCol);
    return c >= 0 && !test_->GetColumn(c)->readOnly;
}

// A button cell is open by its row's detail alone, whatever the column's readOnly says. Other
// cells follow their column.
bool TTestListDialog::IsOpenCell(int gridCol, int gridRow) const
{
    const int c = TestColumnOfGridColumn(gridCol);
    if (c >= 0 && test_->GetColumn(c)->kind == organize::ColumnButton) {
        const int testRow = TestRowOfGridRow(gridRow);
        return testRow >= 0 && RowHasDetail(testRow);
    }
    return IsOpenColumn(gridCol);
}

TEditorType TTestListDialog::EditorOfCell(int gridCol, int gridRow) const
{
    const int c = TestColumnOfGridColumn(gridCol);
    if (c < 0)
        return edNone;
    if (test_->GetColumn(c)->kind == organize::ColumnButton)
        return IsOpenCell(gridCol, gridRow) ? edButton : edNone;
    return testwindows::EditorOfColumnKind(test_->GetColumn(c)->kind);
}

bool TTestListDialog::RowHasDetail(int) const
{
    return true;
}

// A check column has no text to give back; its state comes from StoredCheck.
QString TTestListDialog::StoredText(int gridCol, int gridRow) const
{
    const int c = TestColumnOfGridColumn(gridCol);
    const int r = TestRowOfGridRow(gridRow);
    if (c < 0 || r < 0)
        return QString();
    return test_->GetColumn(c)->kind == organize::ColumnCheck ? QString() : test_->GetCellText(c, r);
}

bool TTestListDialog::StoredCheck(int gridCol, int gridRow) const
{
    const int c = TestColumnOfGridColumn(gridCol);
    const int r = TestRowOfGridRow(gridRow);
    return c >= 0 && r >= 0 && test_->GetCheckCell(c, r);
}

// Refuses cells outside the test, closed cells, and check and button columns before the test is
// touched; the test itself can still refuse the text. The document counts as modified only after a
// successful store.
bool TTestListDialog::StoreCellText(int gridCol, int gridRow, QString& text)
{
    const int c = TestColumnOfGridColumn(gridCol);
    const int r = TestRowOfGridRow(gridRow);
    if (c < 0 || r < 0 || !IsOpenCell(gridCol, gridRow))
        return false;
    if (test_->GetColumn(c)->kind == organize::ColumnCheck || test_->GetColumn(c)->kind == organize::ColumnButton)
        return false;
    if (!test_->SetCellText(c, r, text))
        return false;
    storeAccepted();
    return true;
}

// The counterpart for ticks: the column must be a check column, since SetCheckCell is called
// without a result to test.
bool TTestListDialog::StoreCheckCell(int gridCol, int gridRow, bool state)
{
    const int c = TestColumnOfGridColumn(gridCol);
    const int r = TestRowOfGridRow(gridRow);
    if (c < 0 || r < 0 || !IsOpenCell(gridCol, gridRow) || test_->GetColumn(c)->kind != organize::ColumnCheck)
        return false;
    test_->SetCheckCell(c, r, state);
    storeAccepted();
    return true;
}

// Finds the column by its key and turns it into a grid column: test column 4 becomes 5. The test's
// own no-value result is turned into -1.
int TTestListDialog::RejectGridColumn() const
{
    if (!test_)
        return -1;
    const int32_t c = test_->FindColumn(QStringLiteral("reject"));
    return c == quarn::NoValueInt ? -1 : c + kFixedCols;
}

void TTestListDialog::DetailButtonClick(int, int, int) {}

// Several edits in a row leave one pending notice, which sendPendingNotice delivers later, while
// the modified mark is set each time.
void TTestListDialog::storeAccepted()
{
    pendingNotice_ = true;
    if (document_)
        document_->SetModified(true);
}

void TTestListDialog::sendPendingNotice()
{
    if (!pendingNotice_ || !test_)
        return;
    // Cleared before the call, so that a listener that leads back here finds nothing owed and the
    // notice isn't sent twice.
    pendingNotice_ = false;
    test_->NotifyChanged();
}

// ---------------------------------------------------------------------------

std::vector<TTestListDialog::CellState> TTestListDialog::captureCells() const
{
    // The cells are stored row by row with headers and fixed columns included, so a cell's index
    // is r * cols + c. With 4 columns, row 2, column 3 is entry 11.
    std::vector<CellState> cells;
    const int cols = DataSheet->ColCount();
    const int rows = DataSheet->RowCount();
    cells.reserve(static_cast<size_t>(std::max(0, cols * rows)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            CellState state;
            state.text = DataSheet->Cells(c, r);
            bool on = false;
            // False means the cell has no check box, and check then stays 0, apart from an
            // unticked box, which is 1.
            if (DataSheet->GetCheckBoxState(c, r, on))
                state.check = on ? 2 : 1;
            cells.push_back(std::move(state));
        }
    return cells;
}

// Compares the grid with the snapshot and sends each difference through the stores. Cells that did
// not change are left alone, so they set no pending notice.
void TTestListDialog::storeChangedCells(const std::vector<CellState>& before)
{
    const int cols = DataSheet->ColCount();
    const int rows = DataSheet->RowCount();
    // With another number of cells the indices would no longer name the same cells, so nothing is
    // compared.
    if (static_cast<int>(before.size()) != cols * rows)
        return;
    // Writing cells back below can raise the grid's own handlers; with the flag set, they neither
    // store nor record.
    replaying_ = true;
    for (int r = fixedRows_; r < rows; ++r)
        for (int c = kFixedCols; c < cols; ++c) {
            const CellState& old = before[static_cast<size_t>(r * cols + c)];
            bool on = false;
            const int check = DataSheet->GetCheckBoxState(c, r, on) ? (on ? 2 : 1) : 0;
            // A state of 0 means the cell has no box now, so there is no tick to store.
            if (check != old.check && check != 0) {
                if (!StoreCheckCell(c, r, on))
                    DataSheet->SetCheckBoxState(c, r, StoredCheck(c, r));
            }
            const QString now = DataSheet->Cells(c, r);
            if (now == old.text)
                continue;
            if (check != 0) {
                // A check cell holds no text of its own.
                DataSheet->SetCells(c, r, old.text);
                continue;
            }
            // A copy, because the store takes the text by reference and may change it. An accepted
            // cell shows the text as the store left it. A refused one shows the stored text, or
            // the old grid text where no test row stands behind it.
            QString text = now;
            if (StoreCellText(c, r, text))
                DataSheet->SetCells(c, r, text);
            else if (TestRowOfGridRow(r) >= 0)
                DataSheet->SetCells(c, r, StoredText(c, r));
            else
                DataSheet->SetCells(c, r, old.text);
        }
    replaying_ = false;
}

// Falls back to the sheet when the focus is on something that is not part of a grid, such as the
// tab bar, so the commands still have a target.
QObject* TTestListDialog::activeControl() const
{
    QObject* control = focusWidget();
    if (!quarn::advstringgrid::GridFromControl(control))
        control = DataSheet;
    return control;
}

// Runs a command that changes cells and carries the result into the test. A null grid from the
// command means there is nothing to carry over.
void TTestListDialog::runCommand(const std::function<TAdvStringGrid*(QObject*)>& command)
{
    if (!test_)
        return;
    QObject* control = activeControl();
    // Asked before the command runs, since the command may end the edit. While a cell is being
    // edited no snapshot is taken or compared; its text is stored by OnCellValidate.
    const bool editing = quarn::advstringgrid::TQuarnAdvStringGrid::IsEditing(DataSheet);
    const std::vector<CellState> before = editing ? std::vector<CellState>() : captureCells();
    TAdvStringGrid* grid = command(control);
    if (!grid || editing)
        return;
    storeChangedCells(before);
    // Comes after the replay, when refused cells already show their former content again.
    gridHelper_->RecordAfterCommand(grid);
}

void TTestListDialog::aDeleteExecute()
{
    // The qualified name calls the base class's version directly, even if the helper overrides it.
    // Recording for undo is left to runCommand, after the stores have decided.
    runCommand([this](QObject* control) { return gridHelper_->TQuarnAdvStringGrid::ClearSelection(control); });
}

void TTestListDialog::aCutExecute()
{
    runCommand([this](QObject* control) { return gridHelper_->TQuarnAdvStringGrid::CutSelection(control); });
}

void TTestListDialog::aCopyExecute()
{
    // Changes no cell, so it needs neither the snapshot nor a bound test.
    gridHelper_->CopySelection(activeControl());
}

void TTestListDialog::aPasteExecute()
{
    runCommand([this](QObject* control) { return gridHelper_->TQuarnAdvStringGrid::PasteSelection(control); });
}

void TTestListDialog::aUndoExecute()
{
    if (!test_)
        return;
    // Closed before the snapshot, so that a change from ending the edit is not taken for a part of
    // the undo.
    DataSheet->HideInplaceEdit();
    const std::vector<CellState> before = captureCells();
    gridHelper_->Undo(DataSheet);
    // What the undo put back reaches the test as an edit would.
    storeChangedCells(before);
}

void TTestListDialog::meCopyAllClick()
{
    // Starts at row 0 to take the headers along, but leaves out the fixed column. A grid of 6
    // columns and 10 rows gives columns 1 to 5 and rows 0 to 9.
    TGridRect range{kFixedCols, 0, DataSheet->ColCount() - 1, DataSheet->RowCount() - 1};
    if (!quarn::advstringgrid::CopySelectionToClipboard(*DataSheet, true, &range))
        quarn::platform::messageService().showMessage(QStringLiteral("クリップボードへのコピーに失敗しました"));
}

void TTestListDialog::mfSaveAsClick()
{
    QString path;
    if (!quarn::platform::messageService().askSaveFileName(
            QString(),
            QStringLiteral("CSVファイル(*.CSV)|*.CSV|Excelファイル(*.xlsx)|*.xlsx|htmlファイル(*.html)|*.html|"
                           "テキストファイル(*.txt)|*.txt"),
            QStringLiteral("csv"), path))
        return;
    // Qt keeps override cursors on a stack, so this call needs the matching restore below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SaveGridToFile(path, DataSheet);
    QGuiApplication::restoreOverrideCursor();
}

void TTestListDialog::mfPrintClick()
{
    DataSheet->PrintPreview();
}

void TTestListDialog::mhManualClick()
{
    OpenManual(1);
}

void TTestListDialog::mfShowEditorClick()
{
    if (!test_)
        return;
    DataSheet->HideInplaceEdit();
    // The sheet is filled again only when the edit window wrote to the test; otherwise rows, undo
    // history and selection stay.
    if (RunEditor(test_))
        LayerTabsChange();
}

void TTestListDialog::mfCloseClick()
{
    close();
}

void TTestListDialog::FormDeactivate()
{
    sendPendingNotice();
}

void TTestListDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Qt sends this event both when the window becomes active and when it stops being so; only the
    // second case sends the owed notice.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        FormDeactivate();
}

void TTestListDialog::reject()
{
    // Escape closes the window as its close box does, so that the show
    // function forgets it.
    close();
}

// Accepts directly instead of calling QDialog::closeEvent, which would call reject and so close
// again. closed_ lets the steps below run once even if the window is closed twice.
void TTestListDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closed_)
        return;
    closed_ = true;
    // The editor is closed and the notice sent while test_ is still set; once it is null, edits
    // have nowhere to go and sendPendingNotice does nothing.
    DataSheet->HideInplaceEdit();
    sendPendingNotice();
    test_ = nullptr;
    if (closeCallback_)
        closeCallback_(nullptr, nullptr);
}

// Ignores notices about other documents. Deletion after close is deferred, so another notice may
// still arrive; test_ is null by then and it returns at once.
void TTestListDialog::documentChanging(const quarn::platform::TDocumentChanging& notice)
{
    if (!test_ || notice.document != document_)
        return;
    // The test and its rows are about to go (or change under the indices):
    // send what is owed while they are alive, then close.
    close();
}
