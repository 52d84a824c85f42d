/*
 * Edits a simple test through a temporary copy that is written back after the modal run. The
 * constructor fills the choice lists by kind, and ChoiceColumn later attaches them to columns, so
 * the two switches have to agree on the kinds. MakeCopy creates the copy in holder_ and hands it
 * to the undo, after which the row methods act on that copy alone. CopyRowsBack is the step that
 * changes the caller's test.
 */
#include "windows/tests/Simpletesteditdlg.h"

#include "organize/Basicdata.h"
#include "organize/Simpletest.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/tests/Testwindowutil.h"

#include <algorithm>
#include <functional>

TSimpleTestEditDialog::TSimpleTestEditDialog(QWidget* owner, int kind) : TTestEditDialog(owner, kind)
{
    // Kinds without a case keep both lists empty, and ChoiceColumn offers no choice for them. A
    // new kind with choices needs a case in both places.
    switch (kind) {
    case 7:
        FirstChoices = {QStringLiteral("土の液性限界・塑性限界試験"),
                        QStringLiteral("フォールコーンを用いた土の液性限界試験")};
        // The empty first entry lets the user clear the cell from the list.
        SecondChoices = {QString(), QStringLiteral("NP")};
        break;
    case 10:
        FirstChoices = {
            QStringLiteral("吸引法(水頭法)"),    QStringLiteral("吸引法(減圧法)"), QStringLiteral("加圧法(加圧板法)"),
            QStringLiteral("加圧法(加圧膜法)"),  QStringLiteral("遠心法"),         QStringLiteral("蒸気圧法"),
            QStringLiteral("サイクロメーター法")};
        break;
    case 18:
        SecondChoices = {QString(), QStringLiteral("NP")};
        break;
    case 35:
        SecondChoices = {QString(), QStringLiteral("締め固めた土"), QStringLiteral("乱さない土")};
        break;
    default:
        break;
    }
}

TSimpleTestEditDialog::~TSimpleTestEditDialog()
{
    // A cell still being edited is taken over while the copy is alive; then
    // the grid asks nothing more of this window.
    DataSheet->HideInplaceEdit();
    testwindows::UnbindGrid(DataSheet);
}

organize::TBasicTest* TSimpleTestEditDialog::Copy() const
{
    return holder_.get();
}

bool TSimpleTestEditDialog::MakeCopy(organize::TBasicTest* test)
{
    auto* simple = dynamic_cast<organize::TSimpleTest*>(test);
    if (!simple)
        return false;
    // The test is handed to the temporary copy's constructor. A failed cast above returns first,
    // so holder_ and the undo stay untouched for a test of the wrong type.
    holder_ = std::make_shared<organize::TTempSimpleTest>(*simple);
    undo_.SetCurrentTest(&holder_);
    return true;
}

void TSimpleTestEditDialog::RecordStep()
{
    undo_.Record(&holder_);
}

bool TSimpleTestEditDialog::UndoStep()
{
    return undo_.Undo();
}

int TSimpleTestEditDialog::NewRowForSite(int32_t siteId)
{
    organize::TSimpleData* row = holder_->AppendData();
    row->SetSiteId(siteId);
    return holder_->GetDataCount() - 1;
}

void TSimpleTestEditDialog::DeleteCopyRows(std::vector<int> rows)
{
    // Highest index first, since each deletion moves the later rows up: {1, 3, 1} deletes 3, then
    // 1. Dropping the duplicate keeps the second 1 from hitting the former row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        holder_->DeleteData(row);
}

void TSimpleTestEditDialog::MoveRowsToEnd(const std::vector<int>& rows)
{
    holder_->MoveDataToEnd(rows);
}

bool TSimpleTestEditDialog::AreRowsComplete() const
{
    return holder_->IsAllDataComplete();
}

void TSimpleTestEditDialog::CopyRowsBack(organize::TBasicTest* test)
{
    auto* simple = dynamic_cast<organize::TSimpleTest*>(test);
    if (!simple)
        return;
    // Has to come before WriteBack, or rows the user left unfinished would reach the test.
    holder_->RemoveIncompleteData();
    holder_->WriteBack(*simple);
}

bool TSimpleTestEditDialog::ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const
{
    // edComboList limits the cell to the listed entries, while edComboEdit also takes typed text.
    // Method columns of kinds 7 and 10 use the first; columns where a typed value may stand beside
    // the listed words use the second.
    switch (kind_) {
    case 7:
        if (testColumn == 4) {
            editor = edComboList;
            choices = FirstChoices;
            return true;
        }
        // These three columns take a typed value as well as the listed "NP" or the empty text.
        if (testColumn >= 5 && testColumn <= 7) {
            editor = edComboEdit;
            choices = SecondChoices;
            return true;
        }
        return false;
    case 10:
        if (testColumn == 4) {
            editor = edComboList;
            choices = FirstChoices;
            return true;
        }
        return false;
    case 18:
        if (testColumn >= 11 && testColumn <= 13) {
            editor = edComboEdit;
            choices = SecondChoices;
            return true;
        }
        return false;
    case 35:
        // This kind fills SecondChoices alone, although its choice column is the one where other
        // kinds show FirstChoices.
        if (testColumn == 4) {
            editor = edComboEdit;
            choices = SecondChoices;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool ShowSimpleTestEditDialog(QWidget* owner, organize::TBasicTest* test, int kind)
{
    TSimpleTestEditDialog dialog(owner, kind);
    if (!dialog.Setup(test))
        return false;
    quarn::platform::execModal(dialog);
    // Runs whatever way the window was closed, and before the dialog and its copy go out of scope.
    dialog.WriteBack();
    return true;
}
