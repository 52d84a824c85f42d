/*
 * Edits a test of one of five in-situ classes on a working copy, with one window template for all
 * of them. runEditor checks the class, hands over the choice lists, calls Setup, runs the window
 * and then calls WriteBack. MakeCopy fills holder_ and starts the undo; the row and cell methods
 * work on holder_ alone, and CopyRowsBack drops its incomplete rows before giving the rest to the
 * edited test. Where a class has its own rule for depth, blank or complete rows, if constexpr
 * selects it at compile time.
 */
#include "windows/tests/Insitutesteditdlg.h"

#include "grid/Advstringgrid.h"
#include "organize/Basicdata.h"
#include "organize/Columninfo.h"
#include "platform/widgets/Modaldialog.h"
#include "windows/tests/Testwindowutil.h"

#include <algorithm>
#include <functional>

namespace {

// The row operations the two families name alike.
bool assignRows(organize::TSiteTest& to, const organize::TSiteTest& from)
{
    // The Lugeon and permeability tests have no overload of their own and come here as site tests.
    return to.Assign(from);
}
bool assignRows(organize::TPoreLoadingTest& to, const organize::TPoreLoadingTest& from)
{
    return to.Assign(from);
}
bool assignRows(organize::TPlateLoadingTest& to, const organize::TPlateLoadingTest& from)
{
    return to.Assign(from);
}
bool assignRows(organize::TPSLoggingTest& to, const organize::TPSLoggingTest& from)
{
    return to.Assign(from);
}

// The general form has no body, so a test class used without its own specialization fails to
// build.
template <class TTest> std::shared_ptr<TTest> newCopy();
template <> std::shared_ptr<organize::TLugeonTest> newCopy()
{
    // The cast gives null when the factory's object is not of this class; MakeCopy checks for
    // that.
    return std::dynamic_pointer_cast<organize::TLugeonTest>(organize::CreateLugeonTest());
}
template <> std::shared_ptr<organize::TPermeabilityTest> newCopy()
{
    return std::dynamic_pointer_cast<organize::TPermeabilityTest>(organize::CreatePermeabilityTest());
}
template <> std::shared_ptr<organize::TPlateLoadingTest> newCopy()
{
    return std::dynamic_pointer_cast<organize::TPlateLoadingTest>(organize::CreatePlateLoadingTest());
}
template <> std::shared_ptr<organize::TPoreLoadingTest> newCopy()
{
    return std::dynamic_pointer_cast<organize::TPoreLoadingTest>(organize::CreatePoreLoadingTest());
}
template <> std::shared_ptr<organize::TPSLoggingTest> newCopy()
{
    // Made fresh, so the copy edits the delivered intervals whatever mode
    // the list left the document's test in.
    return std::dynamic_pointer_cast<organize::TPSLoggingTest>(organize::CreatePSLoggingTest());
}

} // namespace

template <class TTest>
TInsituTestEditDialog<TTest>::TInsituTestEditDialog(QWidget* owner, int kind, const QString& caption)
    : TTestEditDialog(owner, kind)
{
    setWindowTitle(caption);
}

template <class TTest> TInsituTestEditDialog<TTest>::~TInsituTestEditDialog()
{
    // A cell still being edited is taken over while the copy is alive; then
    // the grid asks nothing more of this window.
    DataSheet->HideInplaceEdit();
    testwindows::UnbindGrid(DataSheet);
}

template <class TTest> bool TInsituTestEditDialog<TTest>::MakeCopy(organize::TBasicTest* test)
{
    // A null test or one of another class is refused before anything is changed.
    auto* source = dynamic_cast<TTest*>(test);
    if (!source)
        return false;
    std::shared_ptr<TTest> copy;
    {
        // The guard covers making, initialising and filling the copy, and ends with this block,
        // before the undo is started. Initialize comes before the rows are assigned, so they go
        // into a test that is already set up.
        organize::TIdTrackingOff off;
        copy = newCopy<TTest>();
        if (!copy)
            return false;
        copy->Initialize();
        assignRows(*copy, *source);
    }
    // holder_ is set only once the copy is complete, so a failure above leaves the previous state
    // as it was.
    holder_ = copy;
    // The undo is given the address of holder_, not the copy itself, so holder_ must already point
    // to the finished copy.
    undo_.Push(&holder_);
    return true;
}

template <class TTest> int TInsituTestEditDialog<TTest>::NewRowForSite(int32_t siteId)
{
    // A site-test row takes its value list from the site it is given.
    holder_->AppendData()->SetSiteId(siteId);
    // The new row is the last one: with four rows before, the result is 4.
    return holder_->GetDataCount() - 1;
}

template <class TTest> void TInsituTestEditDialog<TTest>::DeleteCopyRows(std::vector<int> rows)
{
    // Highest index first, so the indices still to go do not move, however
    // insertions have mixed the map.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // unique removes only neighbouring duplicates, so it relies on the sort: 2, 5, 2 becomes 5, 2,
    // 2 and then 5, 2. Without it row 2 would be deleted twice, the second time hitting the row
    // that had moved up.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < holder_->GetDataCount())
            holder_->DeleteData(row);
}

template <class TTest> bool TInsituTestEditDialog<TTest>::AreRowsComplete() const
{
    // By the rule the write-back drops rows by, the borehole loading test's
    // too: a delivered row with its depth and no value is asked about.
    return holder_->IsAllDataComplete();
}

template <class TTest> bool TInsituTestEditDialog<TTest>::IsRowComplete(organize::TBasicData& row) const
{
    // The plate loading and PS logging rows keep by their own rule (both
    // depths); the other site tests by the simple-test rule.
    if constexpr (std::is_same_v<TTest, organize::TPlateLoadingTest>) {
        // A row that is not of the expected class counts as incomplete.
        const auto* data = dynamic_cast<const organize::TPlateLoadingData*>(&row);
        return data && holder_->IsDataComplete(*data);
    } else if constexpr (std::is_same_v<TTest, organize::TPSLoggingTest>) {
        const auto* data = dynamic_cast<const organize::TPSLoggingData*>(&row);
        return data && holder_->IsDataComplete(*data);
    } else {
        return TTestEditDialog::IsRowComplete(row);
    }
}

template <class TTest> void TInsituTestEditDialog<TTest>::CopyRowsBack(organize::TBasicTest* test)
{
    auto* target = dynamic_cast<TTest*>(test);
    if (!target)
        return;
    // The incomplete rows are removed from the copy first, so the edited test is never given them.
    // The copy itself is shorter afterwards.
    holder_->RemoveIncompleteData();
    assignRows(*target, *holder_);
}

template <class TTest>
bool TInsituTestEditDialog<TTest>::ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const
{
    // The first number of each pair is a column of the test, not of the grid. The first match
    // wins; with no match, editor and choices stay untouched.
    for (const auto& [column, items] : ChoiceLists)
        if (column == testColumn) {
            editor = edComboList;
            choices = items;
            return true;
        }
    return false;
}

template <class TTest> bool TInsituTestEditDialog<TTest>::IsDepthKey(const QString& key) const
{
    // For the borehole loading test only the key "depth" itself counts as a depth; the other
    // classes follow the frame's rule.
    if constexpr (std::is_same_v<TTest, organize::TPoreLoadingTest>)
        return key == u"depth";
    else
        return TTestEditDialog::IsDepthKey(key);
}

template <class TTest> bool TInsituTestEditDialog<TTest>::IsBlankRow(int rowIndex) const
{
    if constexpr (std::is_same_v<TTest, organize::TPoreLoadingTest>) {
        // A row that does not exist is not blank, and neither is any row while there is no copy.
        organize::TBasicData* row = holder_ ? holder_->GetDataAt(rowIndex) : nullptr;
        if (!row)
            return false;
        // A sample id counts only while its sample can still be found; an id that leads to no
        // sample does not keep the row from being blank.
        if (row->GetSampleId() != quarn::NoValueInt && row->GetSample())
            return false;
        const organize::TTestDataDefine& keys = holder_->GetDataKeys();
        const int32_t depth = keys.FindKey(QStringLiteral("depth"));
        // Only the values after the depth decide, so a row with just its depth filled in is still
        // blank. With the depth at index 2 the check starts at 3; without a depth key it starts at
        // 0, which also keeps the no-value marker out of the sum.
        for (int v = depth == quarn::NoValueInt ? 0 : depth + 1; v < keys.GetCount(); ++v) {
            if (organize::IsFilledValue(keys.GetKey(v), holder_->GetValue(v, rowIndex)))
                return false;
        }
        return true;
    } else {
        return TTestEditDialog::IsBlankRow(rowIndex);
    }
}

template <class TTest> bool TInsituTestEditDialog<TTest>::StoreCellText(int gridCol, int gridRow, QString& text)
{
    const int c = TestColumnOfGridColumn(gridCol);
    // A check column takes text only as TRUE or FALSE, with case and outer spaces ignored: " true
    // " ticks the box, "1" is refused. Columns that belong to no test column give a negative index
    // and go to the frame.
    if (c >= 0 && holder_->GetColumn(c)->kind == organize::ColumnCheck) {
        const QString word = text.trimmed().toUpper();
        if (word != u"TRUE" && word != u"FALSE")
            return false;
        const bool state = word == u"TRUE";
        // The state is stored before the box is drawn, so a refused value leaves the box showing
        // what the copy holds.
        if (!StoreCheckCell(gridCol, gridRow, state))
            return false;
        DataSheet->SetCheckBoxState(gridCol, gridRow, state);
        return true;
    }
    return TTestEditDialog::StoreCellText(gridCol, gridRow, text);
}

// The member bodies are in this source file, so other files can link only against the classes
// instantiated here; a further test class needs its own line.
template class TInsituTestEditDialog<organize::TLugeonTest>;
template class TInsituTestEditDialog<organize::TPermeabilityTest>;
template class TInsituTestEditDialog<organize::TPlateLoadingTest>;
template class TInsituTestEditDialog<organize::TPoreLoadingTest>;
template class TInsituTestEditDialog<organize::TPSLoggingTest>;

namespace {

template <class TTest>
bool runEditor(QWidget* owner, organize::TBasicTest* test, int kind, const QString& caption,
               std::vector<std::pair<int, QStringList>> choices)
{
    if (!dynamic_cast<TTest*>(test))
        return false;
    TInsituTestEditDialog<TTest> dialog(owner, kind, caption);
    // The lists are in place before Setup, so ChoiceColumn finds them whenever the frame asks from
    // then on.
    dialog.ChoiceLists = std::move(choices);
    if (!dialog.Setup(test))
        return false;
    // How the window was closed is not looked at: WriteBack runs in each case, and true means only
    // that the editor ran.
    quarn::platform::execModal(dialog);
    dialog.WriteBack();
    return true;
}

} // namespace

bool ShowLugeonTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    // With no choice lists, ChoiceColumn answers false for each column of this test.
    return runEditor<organize::TLugeonTest>(owner, test, 38, QStringLiteral("ルジオン試験編集"), {});
}

bool ShowPermeabilityTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    // The 3 is matched against the test's column index in ChoiceColumn, so it has to follow any
    // change in the order of the test's columns. The same holds for the numbers in the calls
    // below.
    return runEditor<organize::TPermeabilityTest>(
        owner, test, 45, QStringLiteral("透水係数編集画面"),
        {{3,
          {QStringLiteral("非定常法(回復法)"), QStringLiteral("非定常法(注水法)"), QStringLiteral("定常法(定水位法)"),
           QStringLiteral("揚水試験"), QStringLiteral("単孔を利用した透水試験"),
           QStringLiteral("孔内水位回復法による岩盤の透水試験"), QStringLiteral("注水法による岩盤の透水試験")}}});
}

bool ShowPlateLoadingTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    return runEditor<organize::TPlateLoadingTest>(
        owner, test, 52, QStringLiteral("平板載荷試験編集画面"),
        {{5,
          {QStringLiteral("段階式載荷"), QStringLiteral("段階式繰返し載荷"), QStringLiteral("単調繰返し載荷"),
           QStringLiteral("最大荷重の繰返し載荷"), QStringLiteral("持続荷重の載荷")}}});
}

bool ShowPoreLoadingTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    // Two columns have lists here, 2 and 3, each with its own pair of texts.
    return runEditor<organize::TPoreLoadingTest>(
        owner, test, 42, QStringLiteral("孔内載荷試験編集画面"),
        {{2,
          {QStringLiteral("地盤の指標値を求めるためのプレッシャーメータ試験方法"),
           QStringLiteral("地盤の物性を評価するためのプレッシャーメータ試験方法")}},
         {3, {QStringLiteral("単調載荷"), QStringLiteral("繰り返し載荷")}}});
}

bool ShowPSLoggingTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    return runEditor<organize::TPSLoggingTest>(owner, test, 37, QStringLiteral("PS編集画面"),
                                               {{1, {QStringLiteral("P波"), QStringLiteral("S波")}}});
}
