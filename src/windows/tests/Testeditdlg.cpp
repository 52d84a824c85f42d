/*
 * Edits a test in a grid with one tab per site, working on a copy until WriteBack puts the rows
 * back. Setup makes the copy and the tabs, and FillGrid lists the current site's rows;
 * dataIndices_ then maps each body row of the grid to its row in the copy. Typed cells arrive
 * through the callbacks set in bindGrid, while delete, cut and paste go through runCommand, which
 * compares the grid before and after; both store through StoreCellText or StoreCheckCell and then
 * record an undo step. Whatever moves or removes copy rows must be followed by FillGrid, because
 * the map is stale by then.
 */
#include "windows/tests/Testeditdlg.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridclipbrd.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Columninfo.h"
#include "organize/Simpletest.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Takeintabhooks.h"
#include "values/Numeric.h"
#include "windows/tests/Testwindowutil.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The column left of the test's own columns. Grid and test column numbers differ by this and by
// FirstColumn(); TestColumnOfGridColumn does the conversion.
constexpr int kFixedCols = 1;
// Room beside the widest text of a column, at a fill and after an edit alike.
constexpr int kColumnMargin = 8;

// The row's values as text, in value order. makeRow keeps them for a fresh row, and
// DropsOnlyUntouchedRows compares with them to see whether anything was typed since.
QStringList valueTexts(const organize::TBasicData& row)
{
    QStringList texts;
    for (int v = 0; v < row.GetValueCount(); ++v)
        texts.append(row.GetValueText(v));
    return texts;
}

} // namespace

TTestEditDialog::TTestEditDialog(QWidget* owner, int kind) : QDialog(owner), kind_(kind)
{
    buildForm();
    quarn::advstringgrid::SetStandardLook(DataSheet, font());
}

TTestEditDialog::~TTestEditDialog()
{
    // The grid is a child widget, deleted by the QWidget destructor after this class's members are
    // gone, while its callbacks hold this. The model's signal is cut first, so that closing the
    // editor can no longer reach the resizing handler; then the grid is unbound.
    QObject::disconnect(DataSheet->model(), nullptr, this, nullptr);
    DataSheet->HideInplaceEdit();
    testwindows::UnbindGrid(DataSheet);
}

void TTestEditDialog::buildForm()
{
    setWindowTitle(QStringLiteral("編集画面"));
    resize(624, 421);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    DataSheet = new TAdvStringGrid(this);
    DataSheet->setObjectName(QStringLiteral("DataSheet"));
    layout->addWidget(DataSheet, 1);
    SiteTabs = new QTabBar(this);
    SiteTabs->setObjectName(QStringLiteral("SiteTabs"));
    SiteTabs->setShape(QTabBar::RoundedSouth);
    SiteTabs->setExpanding(false);
    SiteTabs->setUsesScrollButtons(true);
    layout->addWidget(SiteTabs);

    DataSheet->SetColCount(kFixedCols + 1);
    DataSheet->SetRowCount(fixedRows_ + 1);
    DataSheet->SetFixedCols(kFixedCols);
    DataSheet->SetFixedRows(fixedRows_);
    DataSheet->SetColWidths(0, 20);
    DataSheet->SetRowHeights(0, 22);
    DataSheet->SetEditing(true);
    DataSheet->Navigation.AppendOnArrowDown = true;

    // Makes an action that runs a member function. addAction hooks it to the dialog itself, so its
    // shortcut works without going through a menu; an empty key leaves the action without a
    // shortcut.
    auto action = [this](const QString& caption, const QKeySequence& key, void (TTestEditDialog::*run)()) {
        auto* a = new QAction(caption, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        addAction(a);
        return a;
    };
    mfClose = action(QStringLiteral("閉じる(&C)"), {}, &TTestEditDialog::mfCloseClick);
    aCopyAll = action(QStringLiteral("シート全体をコピー(&A)"), {}, &TTestEditDialog::aCopyAllExecute);
    aDelete = action(QStringLiteral("削除(&D)"), QKeySequence(Qt::Key_Delete), &TTestEditDialog::aDeleteExecute);
    aCut =
        action(QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X")), &TTestEditDialog::aCutExecute);
    aCopy =
        action(QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")), &TTestEditDialog::aCopyExecute);
    aPaste =
        action(QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V")), &TTestEditDialog::aPasteExecute);
    aInsertRow = action(QStringLiteral("行挿入"), {}, &TTestEditDialog::aInsertRowExecute);
    aDeleteRow = action(QStringLiteral("行削除"), {}, &TTestEditDialog::aDeleteRowExecute);
    aUndo =
        action(QStringLiteral("元に戻す(&U)"), QKeySequence(QStringLiteral("Ctrl+Z")), &TTestEditDialog::aUndoExecute);
    mhManual = action(QStringLiteral("マニュアル(&M)"), {}, &TTestEditDialog::mhManualClick);
    testwindows::SetEditHints(aDelete, aCut, aCopy, aPaste, aUndo);
    aInsertRow->setVisible(false);
    aDeleteRow->setVisible(false);

    mFile = MainMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mFile->addAction(mfClose);
    mEdit = MainMenu->addMenu(QStringLiteral("編集(&E)"));
    mEdit->addAction(aCopyAll);
    mEdit->addSeparator();
    for (QAction* a : {aDelete, aCut, aCopy, aPaste, aInsertRow, aDeleteRow})
        mEdit->addAction(a);
    mEdit->addSeparator();
    mEdit->addAction(aUndo);
    mHelp = MainMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mHelp->addAction(mhManual);
    SheetPopupMenu = new QMenu(this);
    // The same action objects sit in the edit menu and here, so setRowActionsVisible changes both
    // menus at once.
    for (QAction* a : {aDelete, aCut, aCopy, aPaste, aInsertRow, aDeleteRow})
        SheetPopupMenu->addAction(a);
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addAction(aUndo);
    DataSheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DataSheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { SheetPopupMenu->popup(DataSheet->viewport()->mapToGlobal(pos)); });
    connect(SiteTabs, &QTabBar::currentChanged, this, [this](int index) { SiteTabsChange(index); });
    bindGrid();
}

void TTestEditDialog::bindGrid()
{
    TAdvStringGrid* grid = DataSheet;
    // The click, mouse and selection handlers assigned below pass their events on to gridHelper_,
    // which keeps state such as overRowHeader from them. A handler that stops forwarding leaves
    // that state behind.
    gridHelper_.BindGridEvents(grid);
    // A typed, pasted or undone text may be wider than its column or hold
    // more lines than its row shows; a fill sizes everything at its end.
    connect(grid->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (!filling_)
                    testwindows::FitSheetToChangedCells(DataSheet, from.column(), from.row(), to.column(), to.row(),
                                                        kColumnMargin, true);
            });
    grid->OnClick = [this](QObject* sender) { gridHelper_.GridClick(sender); };
    grid->OnClickCell = [this](QObject* sender, int col, int row) { gridHelper_.GridClickCell(sender, col, row); };
    grid->OnMouseMove = [this](QObject* sender, Qt::KeyboardModifiers, int x, int y) {
        gridHelper_.GridMouseMove(sender, x, y);
        setRowActionsVisible(gridHelper_.overRowHeader);
    };
    grid->OnSelectCell = [this](QObject* sender, int col, int row, bool&) {
        gridHelper_.GridSelectCell(sender, col, row);
        CellSelected(col, row);
    };
    // Ctrl+Enter breaks the line in a remark.
    grid->OnGetCtrlEnter = [this](QObject*, int col, int, bool& allow) {
        const int c = TestColumnOfGridColumn(col);
        organize::TBasicTest* copy = Copy();
        allow = copy && c >= 0 && organize::IsRemarkColumn(copy->GetColumn(c));
    };
    // A remark is copied and written out as it is stored.
    grid->OnGetCellAsStored = [this](QObject*, int col, int, bool& asStored) {
        const int c = TestColumnOfGridColumn(col);
        organize::TBasicTest* copy = Copy();
        asStored = copy && c >= 0 && organize::IsRemarkColumn(copy->GetColumn(c));
    };
    grid->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        if (col < kFixedCols)
            return;
        const int c = TestColumnOfGridColumn(col);
        organize::TBasicTest* copy = Copy();
        if (!copy || c < 0)
            return;
        // The sample column is asked first, then ChoiceColumn, then the column's kind.
        // OnGetEditorProp follows the same order, so a combo editor gets the items that belong to
        // it.
        if (copy->GetColumn(c)->key == u"sample_id") {
            editor = edComboEdit;
            return;
        }
        TEditorType choice = edNone;
        QStringList choices;
        if (ChoiceColumn(c, choice, choices)) {
            editor = choice;
            return;
        }
        editor = testwindows::EditorOfColumnKind(copy->GetColumn(c)->kind);
    };
    grid->OnGetEditorProp = [this](QObject*, int col, int) {
        const int c = TestColumnOfGridColumn(col);
        organize::TBasicTest* copy = Copy();
        if (!copy || c < 0)
            return;
        if (copy->GetColumn(c)->key == u"sample_id") {
            quarn::advstringgrid::AssignEditComboItems(DataSheet, sampleNames_);
            return;
        }
        TEditorType choice = edNone;
        QStringList choices;
        if (ChoiceColumn(c, choice, choices))
            quarn::advstringgrid::AssignEditComboItems(DataSheet, choices);
    };
    grid->OnGetFloatFormat = [this](QObject*, int col, int row, bool& isFloat, QString& format) {
        const int c = TestColumnOfGridColumn(col);
        organize::TBasicTest* copy = Copy();
        if (!copy || c < 0)
            return;
        const organize::TBasicColumnInfo* column = copy->GetColumn(c);
        isFloat = false;
        // Depths show two decimals whatever kind their column has: 1.5 appears as 1.50.
        if (IsDepthKey(column->key)) {
            isFloat = true;
            format = QStringLiteral("%.2f");
            return;
        }
        // A real column keeps every digit typed, so a typed real is shown in
        // one pattern of five decimals. A delivered number is held with the
        // digits it came with and shows them as the list does (63.0, not
        // 63.00000). The other kinds show the text the copy formats (marks
        // like "NP" included), already in the column's decimals.
        if (column->kind == organize::ColumnReal && !HoldsDeliveredDigits(col, row)) {
            isFloat = true;
            format = QStringLiteral("%.5f");
        }
    };
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        // storeChangedCells sets replaying_ while it writes cells itself. It stores those cells
        // and leaves the recording to runCommand, so nothing may be stored or recorded from here
        // meanwhile.
        if (replaying_)
            return;
        // The test trims what it reads a value from; free text stays as typed.
        valid = StoreCellText(col, row, value);
        if (valid)
            RecordStep();
    };
    grid->OnCheckBoxChange = [this](QObject*, int col, int row, bool state) {
        if (replaying_)
            return;
        // A tick is an edit of the copy like any other.
        if (StoreCheckCell(col, row, state))
            RecordStep();
    };
    grid->OnButtonClick = [this](QObject*, int, int row) {
        // The free line at the end may have no copy row yet and then has no details to open. After
        // the detail call the sheet is filled again, since the copy may have changed.
        const int copyRow = CopyRowOfGridRow(row);
        organize::TBasicTest* copy = Copy();
        if (copy && copyRow >= 0 && copyRow < copy->GetDataCount()) {
            DetailButtonClick(copyRow);
            FillGrid(AlwaysMakesBlankRow());
        }
    };
    grid->OnAutoAddRow = [this](QObject*, int) {
        // Gives a copy row to whatever grid rows have none yet, down to the last one, and records
        // that as a step of its own.
        AddBlankRows(DataSheet->RowCount() - 1);
        RecordStep();
    };
}

void TTestEditDialog::setRowActionsVisible(bool rows)
{
    // Over the row header the menus offer inserting and deleting rows in place of cut, copy, paste
    // and undo. aDelete is left alone and shows in both states.
    aInsertRow->setVisible(rows);
    aDeleteRow->setVisible(rows);
    for (QAction* a : {aCut, aCopy, aPaste, aUndo})
        a->setVisible(!rows);
}

// ---------------------------------------------------------------------------

bool TTestEditDialog::Setup(organize::TBasicTest* test)
{
    if (!test)
        return false;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    if (!sites)
        return false;
    // Rows belong to a site, so without one there is nothing to edit. The user is asked to add the
    // first site, and declining ends Setup before test_ is set or a copy made.
    if (sites->GetSiteCount() == 0) {
        int32_t id = quarn::NoValueInt;
        QString name;
        if (!quarn::platform::RunAddSite(this, id, name))
            return false;
        if (sites->GetSiteCount() == 0)
            return false;
    }
    test_ = test;
    if (!MakeCopy(test))
        return false;
    BuildSiteTabs();
    {
        // Blocked so that SiteTabsChange does not run; the tab number and the fill follow by hand,
        // once.
        const QSignalBlocker block(SiteTabs);
        SiteTabs->setCurrentIndex(0);
    }
    currentTab_ = 0;
    FillGrid(true);
    // Comes after the fill, which has just set the column widths the form is fitted to.
    quarn::advstringgrid::FitFormWidthToGrid(this, DataSheet);
    return true;
}

void TTestEditDialog::BuildSiteTabs()
{
    // siteIds_ and the tabs run in parallel, with one more tab at the end for adding a site: with
    // three sites, tabs 0 to 2 are sites and tab 3 adds one. Signals are blocked because removing
    // and adding tabs moves the current index.
    const QSignalBlocker block(SiteTabs);
    while (SiteTabs->count() > 0)
        SiteTabs->removeTab(0);
    siteIds_.clear();
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            TSite* site = sites->GetSite(i);
            siteIds_.push_back(site->GetId());
            SiteTabs->addTab(site->GetName());
        }
    }
    SiteTabs->addTab(QStringLiteral("+地点・ボーリングを追加"));
}

int32_t TTestEditDialog::CurrentSiteId() const
{
    // The adding tab has no entry in siteIds_ and gives no value, which AddBlankRows and
    // aInsertRowExecute take as a reason to make no row.
    if (currentTab_ < 0 || currentTab_ >= static_cast<int>(siteIds_.size()))
        return quarn::NoValueInt;
    return siteIds_[static_cast<size_t>(currentTab_)];
}

bool TTestEditDialog::HoldsDeliveredDigits(int gridCol, int gridRow) const
{
    organize::TBasicTest* copy = Copy();
    const int c = TestColumnOfGridColumn(gridCol);
    const int r = CopyRowOfGridRow(gridRow);
    if (!copy || c < 0 || r < 0 || r >= copy->GetDataCount())
        return false;
    const organize::TBasicData* data = copy->GetData(r);
    // The answer comes from the type of the value behind the cell, not from its text: a filled
    // fix_float or exp value counts as delivered. A column without a source index, or a row that
    // does not hold the value, answers false.
    const int32_t index = copy->GetColumn(c)->GetSourceIndex(0);
    if (!data || quarn::IsNoValue(index) || index < 0 || !data->HoldsValue(index))
        return false;
    const quarn::TValiant value = data->GetValue(index);
    const int32_t type = value.GetType();
    return !value.IsEmpty() && (type == static_cast<int32_t>(quarn::ecValiantType::fix_float) ||
                                type == static_cast<int32_t>(quarn::ecValiantType::exp));
}

// With two header rows and dataIndices_ holding 4, 7 and 9, grid row 3 is position 1 and gives
// copy row 7. Header rows and grid rows without a copy row give -1.
int TTestEditDialog::CopyRowOfGridRow(int gridRow) const
{
    const int r = gridRow - fixedRows_;
    if (r < 0 || r >= static_cast<int>(dataIndices_.size()))
        return -1;
    return dataIndices_[static_cast<size_t>(r)];
}

// With FirstColumn() at 2, grid column 1 is test column 2 and grid column 3 is test column 4. The
// result is also -1 when there is no copy, so a caller that has checked it may use Copy() at once.
int TTestEditDialog::TestColumnOfGridColumn(int gridCol) const
{
    organize::TBasicTest* copy = Copy();
    const int c = gridCol - kFixedCols + FirstColumn();
    if (!copy || gridCol < kFixedCols || c >= copy->GetColumnCount())
        return -1;
    return c;
}

// Blank means no sample found and no filled value after the depths, so a row that holds only
// depths is still blank. With ed_depth as key 2 the check starts at key 3; a test without that key
// is checked from key 0.
bool TTestEditDialog::IsBlankRow(int rowIndex) const
{
    organize::TBasicTest* copy = Copy();
    organize::TBasicData* row = copy ? copy->GetDataAt(rowIndex) : nullptr;
    if (!row)
        return false;
    if (row->GetSampleId() != quarn::NoValueInt && row->GetSample())
        return false;
    const int32_t bottom = copy->GetDataKeys().FindKey(QStringLiteral("ed_depth"));
    const int count = copy->GetDataKeys().GetCount();
    const int first = bottom == quarn::NoValueInt ? 0 : bottom + 1;
    // The values after the depths, by the rule the write-back keeps rows by.
    for (int v = first; v < count; ++v) {
        if (organize::IsFilledValue(copy->GetDataKeys().GetKey(v), copy->GetValue(v, rowIndex)))
            return false;
    }
    return true;
}

// Rebuilds dataIndices_ and the sheet from the copy for the current tab. With addBlankRows false
// the free line at the end is only a grid row; ensureRow makes its copy row at the first entry. On
// the adding tab, or without a copy, the sheet stays as it is.
void TTestEditDialog::FillGrid(bool addBlankRows)
{
    organize::TBasicTest* copy = Copy();
    if (!copy || currentTab_ < 0 || currentTab_ >= static_cast<int>(siteIds_.size()))
        return;
    DataSheet->HideInplaceEdit();
    const QScopedValueRollback<bool> filling(filling_, true);
    const int32_t site = CurrentSiteId();
    sampleNames_.clear();
    dataIndices_.clear();
    for (int r = 0; r < copy->GetDataCount(); ++r) {
        organize::TBasicData* row = copy->GetDataAt(r);
        if (!row || row->GetSiteId() != site || !IsShownIndex(r))
            continue;
        dataIndices_.push_back(r);
        if (TSampleId* sample = row->GetSample())
            sampleNames_.append(sample->GetSampleName());
    }
    int shown = static_cast<int>(dataIndices_.size());
    // Keeps one line free for typing. Three rows with the last one filled give shown = 4; with one
    // header row that makes five grid rows, and AddBlankRows(4) makes the one missing copy row.
    // When the last row is blank already, it serves as the free line.
    if (dataIndices_.empty() || !IsBlankRow(dataIndices_.back()))
        ++shown;
    testwindows::FillGridFromTest(DataSheet, *copy, dataIndices_, FirstColumn(), kFixedCols, fixedRows_,
                                  DetailCaption());
    DataSheet->SetRowCount(fixedRows_ + shown);
    if (addBlankRows && shown > static_cast<int>(dataIndices_.size()))
        AddBlankRows(DataSheet->RowCount() - 1);
    DataSheet->AutoSizeColumns(false, kColumnMargin);
    AfterFill();
    LayoutHeader();
    DataSheet->FitRowsToText(fixedRows_, DataSheet->RowCount() - 1, DataSheet->DefaultRowHeight());
}

void TTestEditDialog::SetHeaderRows(int rows)
{
    fixedRows_ = std::max(1, rows);
    // The sheet grows before the header does, so that a body row remains: three header rows need
    // at least four rows in all.
    DataSheet->SetRowCount(std::max(DataSheet->RowCount(), fixedRows_ + 1));
    DataSheet->SetFixedRows(fixedRows_);
}

void TTestEditDialog::AddBlankRows(int lastGridRow)
{
    organize::TBasicTest* copy = Copy();
    if (!copy)
        return;
    const int32_t site = CurrentSiteId();
    if (site == quarn::NoValueInt)
        return;
    // Starts at the first grid row without a copy row and leaves no gap, because the position in
    // dataIndices_ is the grid row. With one header row and three bound rows it starts at grid row
    // 4; when lastGridRow is bound already, nothing happens.
    for (int gridRow = fixedRows_ + static_cast<int>(dataIndices_.size()); gridRow <= lastGridRow; ++gridRow) {
        dataIndices_.push_back(makeRow(site));
        copy = Copy();
        for (int c = FirstColumn(); c < copy->GetColumnCount(); ++c) {
            const int gridCol = kFixedCols + c - FirstColumn();
            // FillGridFromTest ran on the rows known before, so the boxes and buttons of a new row
            // are put in here.
            if (copy->GetColumn(c)->kind == organize::ColumnCheck)
                DataSheet->AddCheckBox(gridCol, gridRow, false);
            else if (copy->GetColumn(c)->kind == organize::ColumnButton)
                testwindows::AddDetailButton(DataSheet, gridCol, gridRow, DetailCaption());
        }
    }
}

int TTestEditDialog::makeRow(int32_t siteId)
{
    const int index = NewRowForSite(siteId);
    organize::TBasicTest* copy = Copy();
    if (organize::TBasicData* row = copy ? copy->GetData(index) : nullptr; row && row->GetId() != quarn::NoValueInt)
        madeRows_[row->GetId()] = valueTexts(*row);
    return index;
}

int TTestEditDialog::ensureRow(int gridRow)
{
    const int row = CopyRowOfGridRow(gridRow);
    if (row >= 0)
        return row;
    if (gridRow < fixedRows_ || gridRow >= DataSheet->RowCount())
        return -1;
    // Makes the rows above it that are still missing as well, so an entry three lines below the
    // last bound row makes three copy rows. A grid row outside the body gives -1 before anything
    // is made.
    AddBlankRows(gridRow);
    return CopyRowOfGridRow(gridRow);
}

void TTestEditDialog::StoreRowOrder()
{
    // Hands the rows of the shown site over in their order on the sheet. The copy indices in
    // dataIndices_ no longer hold afterwards, so callers go on to fill the grid again.
    if (Copy() && !dataIndices_.empty())
        MoveRowsToEnd(dataIndices_);
}

void TTestEditDialog::SelectAddedSite(int32_t siteId, const QString&)
{
    BuildSiteTabs();
    // Found by id, because the new site's place among the others is not known here. The tab is
    // then set with signals blocked, since SiteTabsChange would store the row order and fill the
    // sheet a second time.
    const auto it = std::find(siteIds_.begin(), siteIds_.end(), siteId);
    if (it == siteIds_.end()) {
        quarn::platform::messageService().showMessage(QStringLiteral("Error: invalid additional site tabs"));
        return;
    }
    currentTab_ = static_cast<int>(it - siteIds_.begin());
    {
        const QSignalBlocker block(SiteTabs);
        SiteTabs->setCurrentIndex(currentTab_);
    }
    FillGrid(true);
}

void TTestEditDialog::SiteTabsChange(int index)
{
    if (tabChanging_)
        return;
    const int left = currentTab_;
    DataSheet->HideInplaceEdit();
    // The tab bar has already moved when this signal arrives, so turning the change down means
    // putting the old index back, without letting that call this function again.
    auto goBack = [this, left] {
        const QSignalBlocker block(SiteTabs);
        SiteTabs->setCurrentIndex(left);
    };
    if (index >= 0 && index < static_cast<int>(siteIds_.size())) {
        // The order is stored while dataIndices_ still belongs to the tab being left; the fill
        // replaces it.
        StoreRowOrder();
        currentTab_ = index;
        FillGrid(true);
        return;
    }
    // Past the sites only the last tab has a meaning, that of adding a site. Another index, such
    // as -1 for no tab, goes back.
    if (index != SiteTabs->count() - 1) {
        goBack();
        return;
    }
    if (!quarn::platform::messageService().askYesNo(QStringLiteral("地点・ボーリングを追加しますか?"))) {
        goBack();
        return;
    }
    int32_t id = quarn::NoValueInt;
    QString name;
    if (!quarn::platform::RunAddSite(this, id, name)) {
        goBack();
        return;
    }
    StoreRowOrder();
    // The document's sites changed: say so as a site added from the tabs.
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    SelectAddedSite(id, name);
}

// ---------------------------------------------------------------------------

QString TTestEditDialog::StoredText(int gridCol, int gridRow) const
{
    organize::TBasicTest* copy = Copy();
    const int c = TestColumnOfGridColumn(gridCol);
    const int r = CopyRowOfGridRow(gridRow);
    if (!copy || c < 0 || r < 0 || copy->GetColumn(c)->kind == organize::ColumnCheck)
        return QString();
    return copy->GetCellText(c, r);
}

// Takes the text as typed and, when the copy accepts it, hands it back as the copy formats it, so
// that the cell shows what is stored. False means refused; check and button columns refuse every
// text.
bool TTestEditDialog::StoreCellText(int gridCol, int gridRow, QString& text)
{
    const int c = TestColumnOfGridColumn(gridCol);
    if (c < 0)
        return false;
    organize::TBasicTest* copy = Copy();
    const int32_t kind = copy->GetColumn(c)->kind;
    if (kind == organize::ColumnCheck || kind == organize::ColumnButton)
        return false;
    const int r = ensureRow(gridRow);
    copy = Copy();
    if (r < 0 || !copy->SetCellText(c, r, text))
        return false;
    text = copy->GetCellText(c, r);
    return true;
}

// A tick has no text that could be refused, so this fails only for a column of another kind or a
// grid row that can have no copy row.
bool TTestEditDialog::StoreCheckCell(int gridCol, int gridRow, bool state)
{
    const int c = TestColumnOfGridColumn(gridCol);
    if (c < 0 || Copy()->GetColumn(c)->kind != organize::ColumnCheck)
        return false;
    const int r = ensureRow(gridRow);
    if (r < 0)
        return false;
    Copy()->SetCheckCell(c, r, state);
    return true;
}

void TTestEditDialog::CellSelected(int, int) {}

bool TTestEditDialog::IsShownIndex(int) const
{
    return true;
}

QString TTestEditDialog::DetailCaption() const
{
    return testwindows::DetailCaption();
}

bool TTestEditDialog::IsDepthKey(const QString& key) const
{
    return key == u"st_depth" || key == u"ed_depth";
}

// False sends the editor callbacks on to the column's kind. An override that returns true supplies
// both the editor and its items.
bool TTestEditDialog::ChoiceColumn(int, TEditorType&, QStringList&) const
{
    return false;
}

void TTestEditDialog::DetailButtonClick(int) {}

// Takes the whole sheet row by row, header included, so that a cell is found again at r * cols +
// c. For a check box 2 stands for ticked and 1 for unticked.
std::vector<TTestEditDialog::CellState> TTestEditDialog::captureCells() const
{
    std::vector<CellState> cells;
    const int cols = DataSheet->ColCount();
    for (int r = 0; r < DataSheet->RowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            CellState state;
            state.text = DataSheet->Cells(c, r);
            bool on = false;
            if (DataSheet->GetCheckBoxState(c, r, on))
                state.check = on ? 2 : 1;
            cells.push_back(std::move(state));
        }
    return cells;
}

// Puts into the copy what a command changed on the sheet, and sets the sheet back where the copy
// refuses. True when at least one cell was stored, which is what runCommand records a step for.
bool TTestEditDialog::storeChangedCells(const std::vector<CellState>& before)
{
    const int cols = DataSheet->ColCount();
    const int rows = DataSheet->RowCount();
    if (static_cast<int>(before.size()) != cols * rows)
        return false;
    bool stored = false;
    replaying_ = true;
    for (int r = fixedRows_; r < rows; ++r)
        for (int c = kFixedCols; c < cols; ++c) {
            // With five columns, the cell in column 3 of row 2 is entry 2 * 5 + 3 = 13. This holds
            // only while the sheet has the shape it had at the capture, hence the size check
            // above.
            const CellState& old = before[static_cast<size_t>(r * cols + c)];
            bool on = false;
            const int check = DataSheet->GetCheckBoxState(c, r, on) ? (on ? 2 : 1) : 0;
            if (check != 0) {
                if (check != old.check) {
                    if (StoreCheckCell(c, r, on))
                        stored = true;
                    else
                        DataSheet->SetCheckBoxState(c, r, old.check == 2);
                }
                // A check cell keeps its old text: a command may change its tick but leave no text
                // behind the box.
                if (DataSheet->Cells(c, r) != old.text)
                    DataSheet->SetCells(c, r, old.text);
                continue;
            }
            const QString now = DataSheet->Cells(c, r);
            if (now == old.text)
                continue;
            QString text = now;
            if (StoreCellText(c, r, text)) {
                DataSheet->SetCells(c, r, text);
                stored = true;
            } else if (CopyRowOfGridRow(r) >= 0) {
                // A refused text gives way to the stored one when the grid row has a copy row,
                // else to what the cell showed before the command.
                DataSheet->SetCells(c, r, StoredText(c, r));
            } else {
                DataSheet->SetCells(c, r, old.text);
            }
        }
    replaying_ = false;
    return stored;
}

QObject* TTestEditDialog::activeControl() const
{
    QObject* control = focusWidget();
    // Focus outside a grid falls back to the sheet, so that a command chosen from a menu still has
    // a target.
    if (!quarn::advstringgrid::GridFromControl(control))
        control = DataSheet;
    return control;
}

void TTestEditDialog::runCommand(TAdvStringGrid* (quarn::advstringgrid::TQuarnAdvStringGrid::*command)(QObject*))
{
    if (!Copy())
        return;
    QObject* control = activeControl();
    // With a cell editor open the command works on the editor's text, and the cell is stored
    // through OnCellValidate when the edit ends. Only a command on the selected cells needs the
    // capture and the comparison.
    const bool editing = quarn::advstringgrid::TQuarnAdvStringGrid::IsEditing(DataSheet);
    const std::vector<CellState> before = editing ? std::vector<CellState>() : captureCells();
    TAdvStringGrid* grid = (gridHelper_.*command)(control);
    if (!grid || editing)
        return;
    // One step for the whole command.
    if (storeChangedCells(before))
        RecordStep();
}

void TTestEditDialog::aDeleteExecute()
{
    runCommand(&quarn::advstringgrid::TQuarnAdvStringGrid::ClearSelection);
}

void TTestEditDialog::aCutExecute()
{
    runCommand(&quarn::advstringgrid::TQuarnAdvStringGrid::CutSelection);
}

void TTestEditDialog::aPasteExecute()
{
    runCommand(&quarn::advstringgrid::TQuarnAdvStringGrid::PasteSelection);
}

void TTestEditDialog::aCopyExecute()
{
    gridHelper_.CopySelection(activeControl());
}

void TTestEditDialog::aCopyAllExecute()
{
    // The bounds are inclusive and leave out the header rows and the fixed column, whatever is
    // selected at the moment.
    TGridRect range{kFixedCols, fixedRows_, DataSheet->ColCount() - 1, DataSheet->RowCount() - 1};
    if (!quarn::advstringgrid::CopySelectionToClipboard(*DataSheet, false, &range))
        quarn::platform::messageService().showMessage(QStringLiteral("クリップボードへのコピーに失敗しました"));
}

void TTestEditDialog::aInsertRowExecute()
{
    organize::TBasicTest* copy = Copy();
    const int32_t site = CurrentSiteId();
    if (!copy || site == quarn::NoValueInt)
        return;
    DataSheet->HideInplaceEdit();
    TGridRect rect = DataSheet->Selection();
    // Only a selection across all body columns counts as picked rows; from a smaller block just
    // the top row is used. aDeleteRowExecute goes by the same rule.
    if (!(rect.Left == DataSheet->FixedCols() && rect.Right == DataSheet->ColCount() - 1))
        rect.Bottom = rect.Top;
    const int top = std::max(rect.Top, fixedRows_) - fixedRows_;
    // With one header row and rows 3 to 5 selected, top is 2 and count is 3, so three rows go in
    // ahead of the third body row. The next line limits the place to the end of the bound rows.
    const int count = std::max(1, rect.Bottom - std::max(rect.Top, fixedRows_) + 1);
    // Rows beyond the shown ones are made first, so that the place exists.
    const int at = std::min<int>(top, static_cast<int>(dataIndices_.size()));
    for (int i = 0; i < count; ++i) {
        const int row = makeRow(site);
        dataIndices_.insert(dataIndices_.begin() + at + i, row);
    }
    // The new rows stand in the right place only in dataIndices_ so far. Storing the order carries
    // that into the copy, and must come before the fill, which reads the order from there.
    StoreRowOrder();
    FillGrid(false);
    RecordStep();
}

void TTestEditDialog::aDeleteRowExecute()
{
    if (!Copy())
        return;
    DataSheet->HideInplaceEdit();
    TGridRect rect = DataSheet->Selection();
    if (!(rect.Left == DataSheet->FixedCols() && rect.Right == DataSheet->ColCount() - 1))
        rect.Bottom = rect.Top;
    // Copy rows are collected first and deleted in one call, because deleting one by one would
    // shift the indices still to come. A grid row without a copy row is skipped; with none left,
    // no step is recorded.
    std::vector<int> rows;
    for (int gridRow = std::max(rect.Top, fixedRows_); gridRow <= rect.Bottom; ++gridRow) {
        const int row = CopyRowOfGridRow(gridRow);
        if (row >= 0)
            rows.push_back(row);
    }
    if (rows.empty())
        return;
    DeleteCopyRows(rows);
    FillGrid(false);
    RecordStep();
}

void TTestEditDialog::aUndoExecute()
{
    DataSheet->HideInplaceEdit();
    // An undone step may have changed which rows exist, so the map is built again. With nothing to
    // undo the sheet stays as it is.
    if (UndoStep())
        FillGrid(AlwaysMakesBlankRow());
}

void TTestEditDialog::mfCloseClick()
{
    close();
}

void TTestEditDialog::mhManualClick()
{
    OpenManual(1);
}

// Decides only whether the window may close; the rows are put back by WriteBack. The question
// comes last in the condition, so it is asked only when an incomplete row holds something typed or
// was not made in this window. Answering no ignores the event and the window stays.
void TTestEditDialog::closeEvent(QCloseEvent* event)
{
    if (!Copy()) {
        event->accept();
        return;
    }
    DataSheet->HideInplaceEdit();
    // The blank row kept for typing is incomplete by the rule, but nobody
    // typed it: asking about it alone taught users to answer yes unread.
    if (!AreRowsComplete() && !DropsOnlyUntouchedRows() &&
        !quarn::platform::messageService().askYesNo(
            QStringLiteral("サイト・ボーリングが設定されていないなど完全でないデータ行は削除されますが宜しいですか"))) {
        event->ignore();
        return;
    }
    event->accept();
}

// Only a simple test can judge a simple row; with another kind of test or row the answer is false,
// which counts as incomplete.
bool TTestEditDialog::IsRowComplete(organize::TBasicData& row) const
{
    const auto* copy = dynamic_cast<const organize::TSimpleTest*>(Copy());
    auto* simple = dynamic_cast<organize::TSimpleData*>(&row);
    return copy && simple && copy->IsDataComplete(*simple);
}

// True when each incomplete row was made by makeRow and still holds what it started with, so that
// dropping them loses nothing typed. closeEvent then goes ahead without asking.
bool TTestEditDialog::DropsOnlyUntouchedRows() const
{
    organize::TBasicTest* copy = Copy();
    if (!copy)
        return false;
    for (int r = 0; r < copy->GetDataCount(); ++r) {
        organize::TBasicData* row = copy->GetData(r);
        if (!row || IsRowComplete(*row))
            continue;
        // An incomplete row without remembered texts was not made by makeRow, so its loss has to
        // be asked about.
        const auto made = madeRows_.find(row->GetId());
        if (made == madeRows_.end())
            return false;
        // A chosen sample, a second line or a curve is typed work too.
        const auto* simple = dynamic_cast<const organize::TSimpleData*>(row);
        if (row->GetSampleId() != quarn::NoValueInt || row->GetSample() || row->GetRowCount() > 1 ||
            (simple && simple->HoldsOtherData()) || valueTexts(*row) != made->second)
            return false;
    }
    return true;
}

// QDialog::reject alone would hide the dialog without a close event. close() runs closeEvent first
// and returns false when the user declines, and the dialog then stays open.
void TTestEditDialog::reject()
{
    // Escape asks as the close box does.
    if (close())
        QDialog::reject();
}

namespace {

// The test written as XML text, used only for comparison: two equal texts mean that storing the
// test would give the same result.
QString storedForm(organize::TBasicTest* test)
{
    quarn::TXmlData document;
    quarn::TXmlNode* element = document.GetRoot()->AddChild(QStringLiteral("test"));
    test->WriteXml(element);
    QString text;
    document.Serialize(text, QString(), true);
    return text;
}

} // namespace

// Replaces the test's rows by those of the copy and reports the change only when the stored form
// differs, so opening and closing without an edit sends no notice. Without a test or a copy there
// is nothing to write, which counts as success.
bool TTestEditDialog::WriteBack()
{
    if (!test_ || !Copy())
        return true;
    const QString before = storedForm(test_);
    CopyRowsBack(test_);
    if (storedForm(test_) != before)
        test_->NotifyChanged();
    return true;
}
