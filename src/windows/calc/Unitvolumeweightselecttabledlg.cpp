/*
 * Edits the tables that turn N values into unit volume weights, in a modal dialog with a tab for
 * each entry of one static page list and a grid for each soil on it. The caller's set is copied
 * into working_, FillAllFrames pours working_ into the grids, and edits then live only in the
 * grids until CollectTables writes them back into working_. Page list and frames are parallel, so
 * frames[p][f] belongs to soil f of page p. Loading a file and resetting everything change
 * working_ first and refill the grids afterwards, while saving and accepting collect the grids
 * first. The caller's set is overwritten only when the dialog ends as accepted.
 */
#include "windows/calc/Unitvolumeweightselecttabledlg.h"

#include "dataio/Errorlist.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using M = calc::by_table::ecCalcMethod;
using R = ecRockSoilType;

// One tab: its caption in UTF-8, the standard its tables are looked up by in the working set, and
// the soils in the order their frames stand from top to bottom.
struct TPageDef {
    const char* caption;
    M standard;
    std::vector<R> soils;
};

// The constructor, FillAllFrames and CollectTables all walk this one list, so a new page or soil
// entered here gets its frame, its filling and its storing without other changes. The list is
// built once and must stay the same while a dialog lives, since frames is indexed by its
// positions.
const std::vector<TPageDef>& Pages()
{
    static const std::vector<TPageDef> pages{
        {"建築基礎", M::by_construction, {R::gravel, R::sand, R::silt, R::cray, R::kanto_loam, R::organic_soil}},
        {"道路土工・道路橋(概略設計)", M::by_road_bridge_common, {R::sand_and_gravel, R::sandy_soil, R::fine_soil}},
        {"道路土工 軟弱地盤対策工",
         M::by_road_earthwork_soft,
         {R::sand_and_gravel, R::sandy_soil, R::fine_soil, R::volcanic_fine_soil}},
        {"鉄道構造物等 土構造物", M::by_railroad_soil, {R::sandy_soil, R::fine_soil}},
        {"鉄道構造物等 基礎構造物(解説表6.4-3)", M::by_railroad_base_b, {R::sandy_soil, R::fine_soil}},
    };
    return pages;
}

const QString kLocked = QStringLiteral("鉄道構造物等設計標準 土構造物の砂質土では、欄の変更はできません");

// A whole number of a cell; the no-value integer for an empty or other text.
int32_t CellNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return quarn::NoValueInt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // Text such as "12.5" or "abc" fails the conversion, and a negative number is refused as well.
    // The upper bound keeps the cast below in range: 2147483647 passes, 2147483648 becomes no
    // value.
    if (!ok || value < 0 || value > 2147483647LL)
        return quarn::NoValueInt;
    return static_cast<int32_t>(value);
}

} // namespace

// --- one table ----------------------------------------------------------------

TUvwTableFrame::TUvwTableFrame(QWidget* parent) : QGroupBox(QStringLiteral("砂質土"), parent)
{
    UvwTable = new TAdvStringGrid(this);
    UvwTable->SetColCount(2);
    UvwTable->SetRowCount(2);
    // Row 0 holds bounds that the user edits, so no row is fixed; the labels stand in the one
    // fixed column, and value columns start at FixedCols().
    UvwTable->SetFixedRows(0);
    UvwTable->SetFixedCols(1);
    UvwTable->SetEditing(true);
    quarn::advstringgrid::SetStandardLook(UvwTable, font());
    UvwTable->SetColWidths(0, 100);
    UvwTable->SetRowHeights(0, 26);
    UvwTable->SetRowHeights(1, 26);
    UvwTable->SetCells(0, 0, QStringLiteral("N値(未満)"));
    UvwTable->SetCells(0, 1, QStringLiteral("単位体積重量"));
    UvwTable->setMinimumHeight(80);
    UvwTable->OnGetEditorType = [](QObject*, int, int, TEditorType& editor) { editor = edPositiveNumeric; };
    // The handler can only add fixed cells: what the grid already holds as fixed, such as the
    // label column, stays so. The answer depends on cell texts and on standard_, so it can change
    // while the table is edited.
    UvwTable->OnIsFixedCell = [this](QObject*, int col, int row, bool& isFixed) {
        isFixed = isFixed || IsFixedCell(col, row);
    };
    (new QVBoxLayout(this))->addWidget(UvwTable);
    UvwTablePopup = new QMenu(this);
    pmAddCol = UvwTablePopup->addAction(QStringLiteral("列を増やす(&A)"));
    pmDeleteCol = UvwTablePopup->addAction(QStringLiteral("列を減らす(&D)"));
    UvwTablePopup->addSeparator();
    pmReset = UvwTablePopup->addAction(QStringLiteral("最初に戻す(&R)"));
    pmResetStandard = UvwTablePopup->addAction(QStringLiteral("標準に戻す(&S)"));
    UvwTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(UvwTable, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { UvwTablePopup->popup(UvwTable->mapToGlobal(pos)); });
    // Wraps an action's work so that it runs through runGuarded. The function is captured by value
    // because the connected lambda is called long after this constructor has returned.
    const auto guarded = [](std::function<void()> f) { return [f] { quarn::platform::runGuarded(f); }; };
    connect(pmAddCol, &QAction::triggered, this, guarded([this] { AddColumn(); }));
    connect(pmDeleteCol, &QAction::triggered, this, guarded([this] { DeleteColumn(); }));
    connect(pmReset, &QAction::triggered, this, guarded([this] { ResetToInitial(); }));
    connect(pmResetStandard, &QAction::triggered, this, guarded([this] { ResetToStandard(); }));
}

// The soil type is read from initial_, so the answer is settled by SetTable and does not change
// with edits in the grid. Before the first SetTable standard_ is undefined and nothing is locked.
bool TUvwTableFrame::IsLocked() const
{
    return IsRailroad() && initial_.GetSoilType() == R::sandy_soil;
}

// Only the by_railroad_soil standard restricts cells; the by_railroad_base_b page is edited
// freely. The number in row 0 decides, not the column's position: at N 30 or 50 both cells are
// fixed, at N 20 only the bound is fixed and its weight stays open, and at N 10 both are open.
bool TUvwTableFrame::IsFixedCell(int col, int row) const
{
    if (col < UvwTable->FixedCols() || !IsRailroad())
        return false;
    if (IsLocked())
        return true;
    // An empty bound counts as 0, so a column just added by AddColumn can be filled in.
    int32_t n = CellNumber(UvwTable->Cells(col, 0));
    if (quarn::IsNoValue(n))
        n = 0;
    if (n >= 30)
        return true;
    return n >= 20 && row == 0;
}

// Also sets the state that "最初に戻す(&R)" returns to. standard_ and initial_ are set before the grid
// is filled, because IsFixedCell reads both when the grid asks about a cell.
void TUvwTableFrame::SetTable(M standard, const calc::TNValueToUvw& table)
{
    setTitle(table.GetName());
    standard_ = standard;
    initial_ = table;
    FillGrid(initial_);
}

void TUvwTableFrame::FillGrid(const calc::TNValueToUvw& table)
{
    UvwTable->HideInplaceEdit();
    // The column count follows the table: four ranges give five columns, and a table without
    // ranges leaves only the labels. The limit in AddColumn is not applied here, so a longer table
    // is still shown whole.
    UvwTable->SetColCount(UvwTable->FixedCols() + table.RangeCount());
    for (int i = 0; i < table.RangeCount(); ++i) {
        const int col = UvwTable->FixedCols() + i;
        UvwTable->SetColWidths(col, 64);
        UvwTable->SetCells(col, 0, quarn::IntToDisplayText(table.GetRange(i).GetOver()));
        UvwTable->SetCells(col, 1, quarn::IntToDisplayText(table.GetRange(i).GetUnitVolumeWeight()));
    }
}

void TUvwTableFrame::AddColumn()
{
    if (IsLocked()) {
        quarn::platform::messageService().showMessage(kLocked);
        return;
    }
    // ColCount includes the label column, so at most eight value columns can be reached by adding.
    if (UvwTable->ColCount() >= 9) {
        quarn::platform::messageService().showMessage(QStringLiteral("これ以上増やせません"));
        return;
    }
    UvwTable->HideInplaceEdit();
    const int count = UvwTable->ColCount() + 1;
    UvwTable->SetColCount(count);
    UvwTable->SetColWidths(count - 1, 64);
    // Copying runs from right to left so that no cell is overwritten before it is read. With five
    // columns before the call, count is 6: columns 4, 3 and 2 go to 5, 4 and 3, and column 2 is
    // emptied. With fewer than three value columns before the call there is nothing to shift, and
    // the new column stays at the end.
    if (IsRailroad() && count - 4 >= UvwTable->FixedCols()) {
        // The new column stands before the three held columns (N 20, 30, 50).
        for (int c = count - 1; c >= count - 3; --c)
            for (int r = 0; r < 2; ++r)
                UvwTable->SetCells(c, r, UvwTable->Cells(c - 1, r));
        UvwTable->SetCells(count - 4, 0, QString());
        UvwTable->SetCells(count - 4, 1, QString());
    }
}

void TUvwTableFrame::DeleteColumn()
{
    if (IsLocked()) {
        quarn::platform::messageService().showMessage(kLocked);
        return;
    }
    // These counts include the label column. One value column must remain, or for the railroad
    // table four: one free column and the three held ones.
    const int lowest = IsRailroad() ? 5 : 2;
    if (UvwTable->ColCount() <= lowest) {
        quarn::platform::messageService().showMessage(QStringLiteral("これ以上減らせません"));
        return;
    }
    UvwTable->HideInplaceEdit();
    const int count = UvwTable->ColCount();
    // The column to go is the free one just before the held three, so those move left over it.
    // With six columns, 3, 4 and 5 are copied onto 2, 3 and 4, and the cut below then removes the
    // leftover copy. In the other tables the last column goes.
    if (IsRailroad())
        for (int c = count - 4; c < count - 1; ++c)
            for (int r = 0; r < 2; ++r)
                UvwTable->SetCells(c, r, UvwTable->Cells(c + 1, r));
    UvwTable->SetColCount(count - 1);
}

// Undoes all edits since the last SetTable. Unlike adding and deleting columns, both resets also
// work on a locked table.
void TUvwTableFrame::ResetToInitial()
{
    FillGrid(initial_);
}

void TUvwTableFrame::ResetToStandard()
{
    // Working on a copy keeps initial_ unchanged, so the user can still go back from the standard
    // values to the initial ones.
    calc::TNValueToUvw copy = initial_;
    copy.SetStandardRanges(standard_);
    FillGrid(copy);
}

void TUvwTableFrame::StoreGrid(calc::TNValueToUvw& table) const
{
    const int values = UvwTable->ColCount() - UvwTable->FixedCols();
    // The new ranges are gathered here first, because each one starts as a copy of the old range
    // at its position; clearing the table earlier would lose the flags.
    std::vector<calc::TNValueRangeUvw> ranges;
    for (int i = 0; i < values; ++i) {
        calc::TNValueRangeUvw range = i < table.RangeCount() ? table.GetRange(i) : calc::TNValueRangeUvw();
        if (i >= table.RangeCount()) {
            range.SetLooseStandard(false);
            range.SetDenseStandard(false);
        }
        const int col = UvwTable->FixedCols() + i;
        range.SetOver(CellNumber(UvwTable->Cells(col, 0)));
        range.SetUnitVolumeWeight(CellNumber(UvwTable->Cells(col, 1)));
        ranges.push_back(range);
    }
    table.ClearRanges();
    for (const calc::TNValueRangeUvw& range : ranges)
        table.AddRange(range);
}

// --- the dialog -----------------------------------------------------------------

TUnitVolumeWeightSelectTableDialog::TUnitVolumeWeightSelectTableDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("N値と単位体積重量の換算表"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    DialogMenu = new QMenuBar(this);
    QMenu* file = DialogMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mfLoad = file->addAction(QStringLiteral("読み込み...(&L)"));
    mfSave = file->addAction(QStringLiteral("名前を付けて保存...(&S)"));
    file->addSeparator();
    mfApplyClose = file->addAction(QStringLiteral("設定を反映して閉じる(&A)"));
    mfCancelClose = file->addAction(QStringLiteral("キャンセルして閉じる(&C)"));
    QMenu* edit = DialogMenu->addMenu(QStringLiteral("編集(&E)"));
    meAddCol = edit->addAction(QStringLiteral("列を増やす(&A)"));
    meDeleteCol = edit->addAction(QStringLiteral("列を減らす(&D)"));
    edit->addSeparator();
    meReset = edit->addAction(QStringLiteral("最初に戻す(&R)"));
    meResetStandard = edit->addAction(QStringLiteral("標準に戻す(&S)"));
    meResetStandardAll = edit->addAction(QStringLiteral("全て標準に戻す(&L)"));
    QMenu* help = DialogMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = help->addAction(QStringLiteral("マニュアル(&M) "));

    StandardPages = new QTabWidget(this);
    StandardPages->setObjectName(QStringLiteral("StandardPages"));
    // The scroll area and panel are created without a parent; addTab and setWidget take ownership
    // of them. The panel gets its layout before setWidget, as QScrollArea requires.
    for (const TPageDef& def : Pages()) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* panel = new QWidget;
        auto* layout = new QVBoxLayout(panel);
        std::vector<TUvwTableFrame*> pageFrames;
        for (size_t i = 0; i < def.soils.size(); ++i) {
            auto* frame = new TUvwTableFrame(panel);
            layout->addWidget(frame);
            pageFrames.push_back(frame);
        }
        layout->addStretch(1);
        scroll->setWidget(panel);
        StandardPages->addTab(scroll, QString::fromUtf8(def.caption));
        frames.push_back(std::move(pageFrames));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(DialogMenu);
    layout->addWidget(StandardPages);
    resize(700, 520);

    const auto guarded = [](std::function<void()> f) { return [f] { quarn::platform::runGuarded(f); }; };
    // Builds a slot for the edit menu that calls the given member on the frame with the focus. The
    // frame is looked up at the click, not here, and without one the command does nothing.
    const auto onFrame = [this, guarded](void (TUvwTableFrame::*op)()) {
        return guarded([this, op] {
            if (TUvwTableFrame* frame = CurrentFrame())
                (frame->*op)();
        });
    };
    connect(mfLoad, &QAction::triggered, this, guarded([this] { mfLoadClick(); }));
    connect(mfSave, &QAction::triggered, this, guarded([this] { mfSaveClick(); }));
    connect(mfApplyClose, &QAction::triggered, this, [this] { accept(); });
    connect(mfCancelClose, &QAction::triggered, this, [this] { reject(); });
    connect(meAddCol, &QAction::triggered, this, onFrame(&TUvwTableFrame::AddColumn));
    connect(meDeleteCol, &QAction::triggered, this, onFrame(&TUvwTableFrame::DeleteColumn));
    connect(meReset, &QAction::triggered, this, onFrame(&TUvwTableFrame::ResetToInitial));
    connect(meResetStandard, &QAction::triggered, this, onFrame(&TUvwTableFrame::ResetToStandard));
    connect(meResetStandardAll, &QAction::triggered, this, guarded([this] { meResetStandardAllClick(); }));
    connect(mhManual, &QAction::triggered, this, [] { quarn::platform::runGuarded([] { OpenManual(1); }); });
}

void TUnitVolumeWeightSelectTableDialog::SetTables(const calc::TNValueToUvwObject& tables)
{
    working_ = tables;
    FillAllFrames();
    StandardPages->setCurrentIndex(0);
}

void TUnitVolumeWeightSelectTableDialog::FillAllFrames()
{
    const std::vector<TPageDef>& pages = Pages();
    for (size_t p = 0; p < pages.size(); ++p) {
        calc::TNValueToUvwData& data = working_.GetOrAddData(pages[p].standard);
        for (size_t f = 0; f < pages[p].soils.size(); ++f) {
            // Looked up anew each time: adding a table moves the others.
            calc::TNValueToUvw& table = working_.GetOrAddData(pages[p].standard).GetOrAddList(pages[p].soils[f]);
            // SetTable makes the working table the frame's initial one. After a load or a full
            // reset, "最初に戻す(&R)" therefore returns to the loaded or default values, not to those
            // the dialog was opened with.
            frames[p][f]->SetTable(data.GetCalcMethod(), table);
        }
    }
}

// Writes into working_ itself and returns a copy of it. Tables in the set that have no frame on a
// page pass through as they are.
calc::TNValueToUvwObject TUnitVolumeWeightSelectTableDialog::CollectTables()
{
    const std::vector<TPageDef>& pages = Pages();
    for (size_t p = 0; p < pages.size(); ++p)
        for (size_t f = 0; f < pages[p].soils.size(); ++f) {
            // StoreGrid reads the cell texts, so an editor still open in the grid is closed first.
            frames[p][f]->UvwTable->HideInplaceEdit();
            frames[p][f]->StoreGrid(working_.GetOrAddData(pages[p].standard).GetOrAddList(pages[p].soils[f]));
        }
    return working_;
}

// Walks up from the focused widget, so focus in the grid or in an editor inside it finds the
// enclosing frame. Reaching the page's scroll area means the focus is on the page but in no frame.
TUvwTableFrame* TUnitVolumeWeightSelectTableDialog::CurrentFrame() const
{
    for (QWidget* w = QApplication::focusWidget(); w && w != this && w != StandardPages; w = w->parentWidget()) {
        if (w == StandardPages->currentWidget())
            return nullptr;
        if (auto* frame = dynamic_cast<TUvwTableFrame*>(w))
            return frame;
    }
    return nullptr;
}

void TUnitVolumeWeightSelectTableDialog::mfLoadClick()
{
    QString path;
    if (!quarn::platform::messageService().askOpenFileName(
            QStringLiteral("読み込み"), QStringLiteral("設定ファイル(xnu)|*.xnu"), QStringLiteral("xnu"), path,
            quarn::platform::FileDialogKind::Setting))
        return;
    // The dialog's own words say the loading failed; the reader's reason
    // (naming the file) goes in the same box rather than one of its own.
    quarn::TRefusalTakeOver takeOver;
    if (!working_.LoadFromFile(path)) {
        takeOver.Report(QStringLiteral("読み込み失敗"));
        return;
    }
    // Reached only after a successful load, so a failed one leaves the grids with the user's
    // edits.
    FillAllFrames();
}

void TUnitVolumeWeightSelectTableDialog::mfSaveClick()
{
    QString path;
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("名前を付けて保存"), QStringLiteral("設定ファイル(xnu)|*.xnu"), QStringLiteral("xnu"), path,
            quarn::platform::FileDialogKind::Setting))
        return;
    // Only the update of working_ matters here; the returned copy is dropped. The frames keep
    // their initial tables, so saving does not move the point that a reset returns to.
    CollectTables();
    if (!working_.SaveToFile(path))
        quarn::platform::messageService().showMessage(QStringLiteral("保存失敗"));
}

void TUnitVolumeWeightSelectTableDialog::meResetStandardAllClick()
{
    if (!quarn::platform::messageService().askYesNo(QStringLiteral("標準設定に戻しても宜しいですか?")))
        return;
    // Edits still in the grids are not collected first, since FillAllFrames overwrites them.
    working_.BuildDefaults();
    FillAllFrames();
}

// Accepting and rejecting both end here. The flag marks the time in which the result is already
// decided, so a close event arriving within QDialog::done is let through without a question.
void TUnitVolumeWeightSelectTableDialog::done(int result)
{
    closingByResult_ = true;
    QDialog::done(result);
    closingByResult_ = false;
}

void TUnitVolumeWeightSelectTableDialog::closeEvent(QCloseEvent* event)
{
    if (closingByResult_) {
        event->accept();
        return;
    }
    // Asked when the window is closed directly, as by its title bar button. On yes,
    // QDialog::closeEvent rejects the dialog, which leads through done; the flag set there
    // prevents the question from coming a second time.
    if (quarn::platform::messageService().askYesNo(QStringLiteral("設定せずに閉じても宜しいですか?")))
        QDialog::closeEvent(event);
    else
        event->ignore();
}

bool ShowUnitVolumeWeightSelectTableDialog(QWidget* owner, calc::TNValueToUvwObject& tables)
{
    TUnitVolumeWeightSelectTableDialog dialog(owner);
    dialog.SetTables(tables);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    // The dialog is hidden by now but still alive, so its grids can be read. On any other result
    // tables is left untouched.
    tables = dialog.CollectTables();
    return true;
}
