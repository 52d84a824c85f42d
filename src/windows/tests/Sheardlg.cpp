/*
 * Fits the shared list and edit frames to the shear test. ShowShearDialog keeps one list window in
 * a guarded pointer, and that window's RunEditor opens the edit window modally with itself as
 * owner. The edit window never edits the caller's test directly: MakeCopy fills holder_, the row
 * methods and the undo work on holder_, and CopyRowsBack assigns it to the test.
 * ShowShearTestEditDialog fixes the order: Setup, modal run, WriteBack. Both windows share one
 * header layout and differ in the column where the strength block starts.
 */
#include "windows/tests/Sheardlg.h"

#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/tests/Testwindowutil.h"

#include <QPointer>
#include <algorithm>
#include <functional>

namespace {

constexpr int kHeaderRows = 3;
constexpr int kStrengthWidth = 40;
// The test column of the first strength constant.
constexpr int kFirstStrengthColumn = 5;
// Two stress bases, two consolidation states and two symbols give 2 x 2 x 2 columns; the offsets
// in LayoutStrengthHeader rely on this product.
constexpr int kStrengthColumns = 8;

QPointer<TShearDialog>& window()
{
    // A QPointer becomes null by itself when the window is destroyed, for example along with its
    // owner, so the next show makes a new window instead of touching a dead one.
    static QPointer<TShearDialog> open;
    return open;
}

} // namespace

namespace testwindows {

void LayoutStrengthHeader(TAdvStringGrid* grid, int firstColumn)
{
    // With firstColumn 6, columns 0 to 5 and those from 14 on become one tall cell each, while 6
    // to 13 keep three separate rows for the group captions.
    for (int c = 0; c < grid->ColCount(); ++c)
        if (c < firstColumn || c >= firstColumn + kStrengthColumns)
            grid->MergeCells(c, 0, 1, kHeaderRows);
    const struct Group {
        int offset;
        const char16_t* basis;
        const char16_t* c;
        const char16_t* phi;
    } groups[] = {{0, u"全応力", u"c", u"φ"}, {4, u"有効応力", u"c'", u"φ'"}};
    // Each group spans four columns: its basis over all four, then two pairs for the consolidation
    // states, then the symbols. With firstColumn 6, total stress takes 6 to 9 and effective stress
    // 10 to 13; even k is the cohesion column and odd k the angle, so column 11 is φ' of the
    // normally consolidated pair.
    for (const Group& g : groups) {
        const int first = firstColumn + g.offset;
        grid->MergeCells(first, 0, 4, 1);
        grid->SetCells(first, 0, QString::fromUtf16(g.basis));
        grid->MergeCells(first, 1, 2, 1);
        grid->SetCells(first, 1, QStringLiteral("正規圧密"));
        grid->MergeCells(first + 2, 1, 2, 1);
        grid->SetCells(first + 2, 1, QStringLiteral("過圧密"));
        for (int k = 0; k < 4; ++k)
            grid->SetCells(first + k, 2, QString::fromUtf16(k % 2 == 0 ? g.c : g.phi));
    }
    // Back to the default width, wider only where a value or a caption over
    // the block would be cut.
    grid->AutoSizeColumnRange(firstColumn, firstColumn + kStrengthColumns - 1, 0, kStrengthWidth);
}

} // namespace testwindows

// ---------------------------------------------------------------------------

TShearDialog::TShearDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, 30, std::move(closeCallback))
{
    setWindowTitle(QStringLiteral("せん断試験"));
    resize(838, 377);
    SetHeaderRows(kHeaderRows);
}

TShearDialog::~TShearDialog() = default;

bool TShearDialog::AcceptsTest(organize::TBasicTest* test) const
{
    // The cast tests the object's real type, so a null pointer or a test of another type is
    // refused.
    return dynamic_cast<organize::TShearTest*>(test) != nullptr;
}

QString TShearDialog::WrongTestMessage() const
{
    return QStringLiteral("与えられたデータはせん断試験データタイプではありません");
}

bool TShearDialog::RunEditor(organize::TBasicTest* test)
{
    return ShowShearTestEditDialog(this, test);
}

void TShearDialog::LayoutHeader()
{
    // The list shows every column from grid column 1.
    testwindows::LayoutStrengthHeader(DataSheet, 1 + kFirstStrengthColumn);
}

bool ShowShearDialog(QWidget* owner, organize::TBasicTest* test)
{
    QPointer<TShearDialog>& open = window();
    // A call without an owner while a window exists is the close notice. It drops the pointer and
    // deletes nothing here.
    if (!owner && open) {
        open = nullptr;
        return true;
    }
    if (!open) {
        // The callback leads back into this function, so the close notice reaches the branch
        // above. The test is bound here, once, when the window is made; while the window stays
        // open a later call raises it and leaves its binding alone.
        open = new TShearDialog(owner, [](QWidget* o, organize::TBasicTest* t) { return ShowShearDialog(o, t); });
        open->Setup(test);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return true;
}

TShearDialog* ShearDialog()
{
    return window().data();
}

// ---------------------------------------------------------------------------

TShearTestEditDialog::TShearTestEditDialog(QWidget* owner) : TTestEditDialog(owner, 30)
{
    setWindowTitle(QStringLiteral("せん断試験編集画面"));
    resize(689, 421);
    SetHeaderRows(kHeaderRows);
    TestMethods = std::make_shared<QStringList>(QStringList{QStringLiteral("土の中空円筒供試体によるねじり剪断試験"),
                                                            QStringLiteral("土の圧密定体積一面剪断試験"),
                                                            QStringLiteral("土の圧密定圧一面剪断試験")});
}

TShearTestEditDialog::~TShearTestEditDialog()
{
    // The order matters: ending the cell edit may still store its text through this window, so it
    // has to happen while holder_ exists and the grid is still bound.
    DataSheet->HideInplaceEdit();
    testwindows::UnbindGrid(DataSheet);
}

organize::TBasicTest* TShearTestEditDialog::Copy() const
{
    return holder_.get();
}

bool TShearTestEditDialog::MakeCopy(organize::TBasicTest* test)
{
    auto* shear = dynamic_cast<organize::TShearTest*>(test);
    if (!shear)
        return false;
    // The factory hands back a more general pointer. The static cast relies on its object really
    // being a TShearTest, as nothing checks it at run time.
    holder_ = std::static_pointer_cast<organize::TShearTest>(organize::CreateShearTest());
    if (!holder_)
        return false;
    holder_->Initialize();
    holder_->Assign(*shear);
    // The undo starts from the filled copy, so this comes after Assign and before the user can
    // change a row.
    undo_.Push(&holder_);
    return true;
}

void TShearTestEditDialog::RecordStep()
{
    undo_.Record(&holder_);
}

bool TShearTestEditDialog::UndoStep()
{
    return undo_.Undo();
}

int TShearTestEditDialog::NewRowForSite(int32_t siteId)
{
    organize::TSimpleData* row = holder_->AppendData();
    row->SetSiteId(siteId);
    return holder_->GetDataCount() - 1;
}

void TShearTestEditDialog::DeleteCopyRows(std::vector<int> rows)
{
    // Rows go from the highest index down, because a deletion shifts the later rows up. For {2, 5,
    // 2} the calls are 5, then 2; without unique the second 2 would delete the row that had moved
    // into its place.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        holder_->DeleteData(row);
}

void TShearTestEditDialog::MoveRowsToEnd(const std::vector<int>& rows)
{
    holder_->MoveDataToEnd(rows);
}

bool TShearTestEditDialog::AreRowsComplete() const
{
    return holder_->IsAllDataComplete();
}

void TShearTestEditDialog::CopyRowsBack(organize::TBasicTest* test)
{
    auto* shear = dynamic_cast<organize::TShearTest*>(test);
    if (!shear)
        return;
    // Incomplete rows leave the copy first, so Assign doesn't carry them into the caller's test.
    holder_->RemoveIncompleteData();
    shear->Assign(*holder_);
}

bool TShearTestEditDialog::ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const
{
    if (testColumn != 4)
        return false;
    // Free text stays allowed: a method outside the list is kept.
    editor = edComboEdit;
    choices = *TestMethods;
    return true;
}

void TShearTestEditDialog::LayoutHeader()
{
    // The site is the tab: the strength constants start one column lower.
    testwindows::LayoutStrengthHeader(DataSheet, kFirstStrengthColumn);
}

bool ShowShearTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    TShearTestEditDialog dialog(owner);
    if (!dialog.Setup(test))
        return false;
    // The result of the modal run isn't looked at, so WriteBack follows however the window was
    // closed. It has to run here, while the dialog still owns the copy.
    quarn::platform::execModal(dialog);
    dialog.WriteBack();
    return true;
}
