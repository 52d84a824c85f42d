/*
 * Provides the particle-size test's list window, kept to one open instance, and its modal edit
 * dialog. Both show the fine fraction in one of two forms: silt and clay in separate cells, or one
 * joined cell holding their combined value. An empty silt value marks the joined form, and
 * ShowFineFraction applies it to the grid after each fill. The edit dialog's two actions switch a
 * row between the forms, changing the copy and the grid together before recording a step. Detail
 * buttons in both windows open the curve through a shared, replaceable runner.
 */
#include "windows/tests/Particlesizedlg.h"

#include "grid/Advstringgrid.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numeric.h"
#include "windows/tests/Particlesizedatainputdlg.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

// Test columns of silt and clay; with the edit grid's one fixed column and
// the site left out, the edit grid column equals the test column.
constexpr int kSiltColumn = 7;

// The QPointer turns null by itself when the dialog is deleted, so a stored window is never a
// dangling one.
QPointer<TParticleSizeTestDialog>& window()
{
    static QPointer<TParticleSizeTestDialog> open;
    return open;
}

int32_t keyIndex(const organize::TBasicTest& test, const char* key)
{
    return test.GetDataKeys().FindKey(QString::fromLatin1(key));
}

} // namespace

// The reference lets a caller put another function in place of the modal dialog. Both detail
// button handlers go through it and test it first, so an empty function simply disables the
// button.
std::function<bool(QWidget*, organize::TParticleSizeData*, bool)>& ParticleInputRunner()
{
    static std::function<bool(QWidget*, organize::TParticleSizeData*, bool)> runner = ShowParticleSizeDataInputDialog;
    return runner;
}

// Shows one row's fine fraction in its joined or separate form and returns true when joined. The
// caller gives the silt column because the two grids place it differently: 8 in the list, 7 in the
// edit dialog. If the row or either key is missing, the grid is left as it is and the result is
// false.
bool testwindows::ShowFineFraction(TAdvStringGrid* grid, const organize::TBasicTest& test, int siltCol, int gridRow,
                                   int testRow)
{
    organize::TBasicData* row = test.GetDataAt(testRow);
    const int32_t silt = keyIndex(test, "silt");
    const int32_t clay = keyIndex(test, "clay");
    if (!row || silt == quarn::NoValueInt || clay == quarn::NoValueInt)
        return false;
    // Any earlier join is undone first, since the row may have changed form since the last fill.
    // Silt alone decides the form: when it is empty the cells are joined, whatever clay holds.
    grid->SplitCells(siltCol, gridRow);
    const bool joined = row->GetValue(silt).IsEmpty();
    if (joined) {
        grid->SetCells(siltCol, gridRow, row->GetValueText(organize::TParticleSizeTest::kFinePc));
        grid->SetCells(siltCol + 1, gridRow, QString());
        grid->MergeCells(siltCol, gridRow, 2, 1);
    } else if (row->GetValue(clay).IsEmpty()) {
        grid->SetCells(siltCol + 1, gridRow, QString());
    }
    return joined;
}

// ---------------------------------------------------------------------------

TParticleSizeTestDialog::TParticleSizeTestDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, 4, std::move(closeCallback))
{
    setWindowTitle(QStringLiteral("粒度試験"));
    mfShowEditor->setText(QStringLiteral("編集ダイアログを表示(&E)"));
}

TParticleSizeTestDialog::~TParticleSizeTestDialog() = default;

bool TParticleSizeTestDialog::AcceptsTest(organize::TBasicTest* test) const
{
    return dynamic_cast<organize::TParticleSizeTest*>(test) != nullptr;
}

QString TParticleSizeTestDialog::WrongTestMessage() const
{
    return QStringLiteral("与えられたデータは粒度試験データタイプではありません");
}

bool TParticleSizeTestDialog::RunEditor(organize::TBasicTest* test)
{
    return ShowParticleSizeTestEditDialog(this, test);
}

void TParticleSizeTestDialog::FillGrid()
{
    // The base fill has to run first, as it writes the cells that are then joined or blanked here.
    // Grid rows without a test row are passed over.
    TTestListDialog::FillGrid();
    // The list shows every column from grid column 1.
    for (int r = fixedRows_; r < DataSheet->RowCount(); ++r) {
        const int testRow = TestRowOfGridRow(r);
        if (testRow >= 0)
            testwindows::ShowFineFraction(DataSheet, *Test(), kSiltColumn + 1, r, testRow);
    }
}

TEditorType TParticleSizeTestDialog::EditorOfCell(int gridCol, int gridRow) const
{
    // Check boxes and buttons keep working in the list, while every other cell loses its editor.
    // Values are typed in the edit dialog instead.
    const TEditorType editor = TTestListDialog::EditorOfCell(gridCol, gridRow);
    return editor == edCheckBox || editor == edButton ? editor : edNone;
}

void TParticleSizeTestDialog::DetailButtonClick(int testRow, int, int)
{
    // A missing row and a row of another type both give null from the cast and are ignored. The
    // curve is opened read-only from the list.
    auto* row = dynamic_cast<organize::TParticleSizeData*>(Test()->GetDataAt(testRow));
    if (row && ParticleInputRunner())
        ParticleInputRunner()(this, row, true);
}

bool ShowParticleSizeTestDialog(QWidget* owner, organize::TBasicTest* test)
{
    QPointer<TParticleSizeTestDialog>& open = window();
    // A call without an owner while a window is open only forgets that window; it neither closes
    // nor deletes it. The dialog receives this same function as its close callback. After such a
    // call, the next one builds a new window.
    if (!owner && open) {
        open = nullptr;
        return true;
    }
    if (!open) {
        open = new TParticleSizeTestDialog(
            owner, [](QWidget* o, organize::TBasicTest* t) { return ShowParticleSizeTestDialog(o, t); });
        // Setup runs only for a new window. While one is open, a call just brings it to the front,
        // and the test passed in is not used.
        open->Setup(test);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return true;
}

TParticleSizeTestDialog* ParticleSizeTestDialog()
{
    return window().data();
}

// ---------------------------------------------------------------------------

TParticleSizeTestEditDialog::TParticleSizeTestEditDialog(QWidget* owner)
    : TCurveEditDialog<organize::TParticleSizeTest>(owner, 4, organize::CreateParticleSizeTest)
{
    setWindowTitle(QStringLiteral("粒度試験結果入力"));
    aMergeFineParticle = new QAction(QStringLiteral("細粒分は合算値とする"), this);
    aPartSiltAndClay = new QAction(QStringLiteral("シルト分と粘土分に分ける"), this);
    for (QAction* a : {aMergeFineParticle, aPartSiltAndClay}) {
        a->setVisible(false);
        a->setProperty("category", QStringLiteral("編集"));
        addAction(a);
        // Inserting each action before aUndo keeps the order of the list, and the separators added
        // afterwards fall between the pair and aUndo. Both actions start hidden until CellSelected
        // chooses one.
        mEdit->insertAction(aUndo, a);
        SheetPopupMenu->insertAction(aUndo, a);
    }
    mEdit->insertSeparator(aUndo);
    SheetPopupMenu->insertSeparator(aUndo);
    connect(aMergeFineParticle, &QAction::triggered, this, [this] { aMergeFineParticleExecute(); });
    connect(aPartSiltAndClay, &QAction::triggered, this, [this] { aPartSiltAndClayExecute(); });
}

bool TParticleSizeTestEditDialog::IsBlankRow(int rowIndex) const
{
    auto* row = dynamic_cast<organize::TParticleSizeData*>(Copy() ? Copy()->GetDataAt(rowIndex) : nullptr);
    // A row that has curve points but no cell values must not count as blank, because the grid
    // itself does not show its points. Without a copy the cast gives null and the answer is false.
    return TTestEditDialog::IsBlankRow(rowIndex) && row && row->GetParticleCount() == 0;
}

void TParticleSizeTestEditDialog::AfterFill()
{
    for (int r = fixedRows_; r < DataSheet->RowCount(); ++r) {
        const int copyRow = CopyRowOfGridRow(r);
        if (copyRow >= 0)
            testwindows::ShowFineFraction(DataSheet, *Copy(), kSiltColumn, r, copyRow);
    }
}

void TParticleSizeTestEditDialog::CellSelected(int gridCol, int gridRow)
{
    const bool silt = gridCol == kSiltColumn;
    const bool joined = silt && DataSheet->IsMergedCell(gridCol, gridRow);
    const bool clay = gridCol == kSiltColumn + 1;
    // At most one of the two actions is visible: joining for separate silt or clay cells,
    // splitting for a joined cell, and neither in other columns.
    aMergeFineParticle->setVisible((silt && !joined) || clay);
    aPartSiltAndClay->setVisible(joined);
}

bool TParticleSizeTestEditDialog::StoreCellText(int gridCol, int gridRow, QString& text)
{
    // The joined cell sits in the silt column, so the base method would take the text as silt. A
    // filled silt value would then make the next fill show the row as separate again.
    if (gridCol == kSiltColumn && DataSheet->IsMergedCell(gridCol, gridRow)) {
        const int r = CopyRowOfGridRow(gridRow);
        if (r < 0)
            return false;
        // The joined cell is the fine fraction.
        return holder_->SetCellText(organize::TParticleSizeTest::kFinePc, r, text);
    }
    return TCurveEditDialog<organize::TParticleSizeTest>::StoreCellText(gridCol, gridRow, text);
}

void TParticleSizeTestEditDialog::aMergeFineParticleExecute()
{
    DataSheet->HideInplaceEdit();
    const int gridRow = DataSheet->Row();
    const int r = CopyRowOfGridRow(gridRow);
    organize::TBasicData* row = Copy() ? Copy()->GetDataAt(r) : nullptr;
    if (!row)
        return;
    const int32_t silt = keyIndex(*Copy(), "silt");
    const int32_t clay = keyIndex(*Copy(), "clay");
    const int decimals = Copy()->GetColumn(kSiltColumn)->decimals;
    // An existing fine fraction wins over the sum. Otherwise silt 30.5 and clay 12 give 42.5 at
    // one decimal, and a single missing part counts as 0. With both missing, the fine fraction
    // stays empty instead of becoming 0.
    quarn::TValiant fine = row->GetValue(organize::TParticleSizeTest::kFinePc);
    if (fine.IsEmpty()) {
        const quarn::TValiant s = row->GetValue(silt);
        const quarn::TValiant c = row->GetValue(clay);
        if (!s.IsEmpty() || !c.IsEmpty()) {
            const double sum = (s.IsEmpty() ? 0.0 : s.ToDouble()) + (c.IsEmpty() ? 0.0 : c.ToDouble());
            quarn::TFixFloat number(decimals);
            number.SetValue(sum);
            fine = quarn::TValiant(number);
            row->SetValue(organize::TParticleSizeTest::kFinePc, fine);
        }
    }
    quarn::TValiant empty;
    empty.SetFixed(quarn::NoValueInt, decimals);
    // Silt and clay are emptied only after the sum has read them. The empty silt value is also
    // what makes AfterFill join the cells again later.
    row->SetValue(silt, empty);
    row->SetValue(clay, empty);
    // Join acts on the silt cell, whichever of the two was selected.
    DataSheet->SplitCells(kSiltColumn, gridRow);
    DataSheet->SetCells(kSiltColumn, gridRow, fine.IsEmpty() ? QString() : fine.Format());
    DataSheet->SetCells(kSiltColumn + 1, gridRow, QString());
    DataSheet->MergeCells(kSiltColumn, gridRow, 2, 1);
    // The step is recorded once copy and grid agree. The selection has not moved, so CellSelected
    // is called by hand to swap the visible action.
    RecordStep();
    CellSelected(kSiltColumn, gridRow);
}

void TParticleSizeTestEditDialog::aPartSiltAndClayExecute()
{
    DataSheet->HideInplaceEdit();
    const int gridRow = DataSheet->Row();
    const int r = CopyRowOfGridRow(gridRow);
    organize::TBasicData* row = Copy() ? Copy()->GetDataAt(r) : nullptr;
    if (!row)
        return;
    const int32_t silt = keyIndex(*Copy(), "silt");
    const int32_t clay = keyIndex(*Copy(), "clay");
    const int decimals = Copy()->GetColumn(kSiltColumn)->decimals;
    DataSheet->SplitCells(kSiltColumn, gridRow);
    // The fine fraction is not divided up: the cells show the row's own silt and clay values,
    // which joining had emptied, and the combined value is dropped. The cells stay separate at the
    // next AfterFill only if silt has a value by then.
    DataSheet->SetCells(kSiltColumn, gridRow, row->GetValueText(silt));
    DataSheet->SetCells(kSiltColumn + 1, gridRow, row->GetValueText(clay));
    quarn::TValiant empty;
    empty.SetFixed(quarn::NoValueInt, decimals);
    row->SetValue(organize::TParticleSizeTest::kFinePc, empty);
    RecordStep();
    CellSelected(kSiltColumn, gridRow);
}

void TParticleSizeTestEditDialog::DetailButtonClick(int copyRow)
{
    auto* row = dynamic_cast<organize::TParticleSizeData*>(Copy()->GetDataAt(copyRow));
    // The curve dialog returns true only when it replaced the points, so a cancel or an unchanged
    // table records no step.
    if (row && ParticleInputRunner() && ParticleInputRunner()(this, row, false))
        RecordStep();
}

bool ShowParticleSizeTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    TParticleSizeTestEditDialog dialog(owner);
    if (!dialog.Setup(test))
        return false;
    // The modal result is not used: WriteBack is called however the dialog was closed. The return
    // value tells only whether Setup took the test, not whether anything changed.
    quarn::platform::execModal(dialog);
    dialog.WriteBack();
    return true;
}
