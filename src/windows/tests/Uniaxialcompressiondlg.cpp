/*
 * Runs the list window for unconfined compression tests and the modal window that edits one. The
 * list window is kept as a single instance behind a QPointer, and its detail buttons go through a
 * replaceable runner. The edit window works on a copy, holder_, which undo_ tracks, and the test
 * itself changes only when CopyRowsBack assigns the copy to it. Indexes reach the edit window as
 * line numbers, while the copy's rows are deleted, moved and appended by row position, so
 * rowOfLine and firstLineOfRow translate between the two.
 */
#include "windows/tests/Uniaxialcompressiondlg.h"

#include "grid/Advstringgrid.h"
#include "organize/Uniaxialcompressiondata.h"
#include "organize/Uniaxialcompressiontest.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/tests/Testwindowutil.h"
#include "windows/tests/Uniaxialcompressiondetaildlg.h"

#include <QPointer>
#include <algorithm>
#include <functional>

namespace {

QPointer<TUniaxialCompressionDialog>& window()
{
    // A QPointer turns null by itself when the window is destroyed, so a closed and deleted window
    // is never reached through it.
    static QPointer<TUniaxialCompressionDialog> open;
    return open;
}

} // namespace

// The reference is to the one stored runner, so an assignment through it holds for every later
// click until another is assigned.
std::function<bool(QWidget* owner, int dataIndex)>& UniaxialDetailRunner()
{
    static std::function<bool(QWidget*, int)> runner = ShowUniaxialCompressionDetailDialog;
    return runner;
}

TUniaxialCompressionDialog::TUniaxialCompressionDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, 22, std::move(closeCallback))
{
    setWindowTitle(QStringLiteral("一軸圧縮試験"));
    resize(750, 451);
    DataSheet->PrintSettings.RepeatFixedCols = false;
    DataSheet->PrintSettings.FitToPage = false;
    // The edit actions are reached through the menu and their keys only.
    DataSheet->setContextMenuPolicy(Qt::NoContextMenu);
}

TUniaxialCompressionDialog::~TUniaxialCompressionDialog() = default;

bool TUniaxialCompressionDialog::AcceptsTest(organize::TBasicTest* test) const
{
    // The cast gives null for a null test as well as for a test of another type, so both are
    // refused.
    return dynamic_cast<organize::TUniaxialCompressionTest*>(test) != nullptr;
}

QString TUniaxialCompressionDialog::WrongTestMessage() const
{
    return QStringLiteral("与えられたデータは一軸圧縮試験データタイプではありません");
}

bool TUniaxialCompressionDialog::RunEditor(organize::TBasicTest* test)
{
    return ShowUniaxialCompressionTestEditDialog(this, test);
}

bool TUniaxialCompressionDialog::LineHasCurves(int gridRow) const
{
    const int line = TestRowOfGridRow(gridRow);
    // Test() is checked first because RowHasDetail dereferences it without a check of its own.
    return Test() && line >= 0 && RowHasDetail(line);
}

bool TUniaxialCompressionDialog::RowHasDetail(int testRow) const
{
    auto* row = dynamic_cast<organize::TUniaxialCompressionData*>(Test()->GetDataAt(testRow));
    return row && row->GetProcessDataCount() > 0;
}

void TUniaxialCompressionDialog::DetailButtonClick(int testRow, int, int gridRow)
{
    if (!LineHasCurves(gridRow))
        return;
    // An empty runner is allowed and makes the click do nothing.
    if (const auto& run = UniaxialDetailRunner())
        run(this, testRow);
}

bool ShowUniaxialCompressionDialog(QWidget* owner, organize::TBasicTest* test)
{
    QPointer<TUniaxialCompressionDialog>& open = window();
    // The window's own close callback comes back into this function. With a null owner it only
    // lets go of the pointer; nothing is deleted here, and the next call makes a new window.
    if (!owner && open) {
        open = nullptr;
        return true;
    }
    if (!open) {
        open = new TUniaxialCompressionDialog(
            owner, [](QWidget* o, organize::TBasicTest* t) { return ShowUniaxialCompressionDialog(o, t); });
        open->Setup(test);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return true;
}

TUniaxialCompressionDialog* UniaxialCompressionDialog()
{
    return window().data();
}

// ---------------------------------------------------------------------------

TUniaxialCompressionTestEditDialog::TUniaxialCompressionTestEditDialog(QWidget* owner) : TTestEditDialog(owner, 22)
{
    setWindowTitle(QStringLiteral("一軸圧縮試験編集画面"));
}

// The editor is hidden and the grid unbound here, while holder_ and this class's overrides still
// exist. The members go as soon as this body ends, before the base destructor runs.
TUniaxialCompressionTestEditDialog::~TUniaxialCompressionTestEditDialog()
{
    DataSheet->HideInplaceEdit();
    testwindows::UnbindGrid(DataSheet);
}

organize::TBasicTest* TUniaxialCompressionTestEditDialog::Copy() const
{
    return holder_.get();
}

bool TUniaxialCompressionTestEditDialog::MakeCopy(organize::TBasicTest* test)
{
    auto* uniaxial = dynamic_cast<organize::TUniaxialCompressionTest*>(test);
    if (!uniaxial)
        return false;
    holder_ = std::static_pointer_cast<organize::TUniaxialCompressionTest>(organize::CreateUniaxialCompressionTest());
    if (!holder_)
        return false;
    // The new copy is emptied after Initialize, so that Assign starts from a test without data
    // rows.
    holder_->Initialize();
    holder_->ClearDataList();
    holder_->Assign(*uniaxial);
    // undo_ gets the address of the pointer holder_, not of the test behind it, and only after
    // Assign, when the copy already carries the test's data.
    undo_.Push(&holder_);
    return true;
}

void TUniaxialCompressionTestEditDialog::RecordStep()
{
    undo_.Record(&holder_);
}

bool TUniaxialCompressionTestEditDialog::UndoStep()
{
    return undo_.Undo();
}

int TUniaxialCompressionTestEditDialog::firstLineOfRow(int rowIndex) const
{
    int line = 0;
    for (int i = 0; i < rowIndex && i < holder_->GetRowCount(); ++i)
        line += std::max(1, holder_->GetRow(i)->GetRowCount());
    return line;
}

int TUniaxialCompressionTestEditDialog::rowOfLine(int line) const
{
    organize::TBasicData* row = holder_->GetDataAt(line);
    if (!row)
        return -1;
    for (int i = 0; i < holder_->GetRowCount(); ++i)
        if (holder_->GetRow(i) == row)
            return i;
    return -1;
}

bool TUniaxialCompressionTestEditDialog::IsShownIndex(int index) const
{
    // One grid row per sample row: the row's first line stands for it, so
    // an edit never lands on another sample's line.
    const int row = rowOfLine(index);
    return row >= 0 && firstLineOfRow(row) == index;
}

int TUniaxialCompressionTestEditDialog::NewRowForSite(int32_t siteId)
{
    holder_->AppendDataForSite(siteId);
    // The caller gets a line, not a row position: the first line of the last row, which is where
    // the appended one is expected.
    return firstLineOfRow(holder_->GetRowCount() - 1);
}

void TUniaxialCompressionTestEditDialog::DeleteCopyRows(std::vector<int> lines)
{
    std::vector<int> rows;
    for (int line : lines) {
        const int row = rowOfLine(line);
        if (row >= 0)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        holder_->DeleteData(row);
}

void TUniaxialCompressionTestEditDialog::MoveRowsToEnd(const std::vector<int>& lines)
{
    // Unlike in DeleteCopyRows the rows keep the order in which their lines were given, so
    // duplicates are found by searching instead of sorting.
    std::vector<int> rows;
    for (int line : lines) {
        const int row = rowOfLine(line);
        if (row >= 0 && std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    holder_->ExtractData(rows);
}

bool TUniaxialCompressionTestEditDialog::AreRowsComplete() const
{
    return holder_->IsAllDataComplete();
}

void TUniaxialCompressionTestEditDialog::CopyRowsBack(organize::TBasicTest* test)
{
    auto* uniaxial = dynamic_cast<organize::TUniaxialCompressionTest*>(test);
    if (!uniaxial)
        return;
    // Incomplete rows are taken out of the copy first, because Assign hands over whatever the copy
    // holds.
    holder_->RemoveIncompleteData();
    uniaxial->Assign(*holder_);
}

QString TUniaxialCompressionTestEditDialog::DetailCaption() const
{
    return QStringLiteral("  詳細");
}

bool ShowUniaxialCompressionTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    TUniaxialCompressionTestEditDialog dialog(owner);
    if (!dialog.Setup(test))
        return false;
    quarn::platform::execModal(dialog);
    // WriteBack must run before the dialog leaves scope, as the edited copy lives in it. False is
    // returned only when Setup refuses the test.
    dialog.WriteBack();
    return true;
}
