/*
 * Shows a consolidation test in a list window, a modal edit window and a modal detail window with
 * two tables of loading stages. ShowConsolidationDialog keeps at most one list window in the
 * static pointer of window(), and the list's close callback leads back into the same function.
 * From the list, RunEditor edits the bound test, while a detail button goes through
 * ConsolidationDetailRunner with nothing but a row index. The detail window therefore finds the
 * test again through the current organize manager. Both modal windows are run only after their
 * Setup has succeeded.
 */
#include "windows/tests/Consolidationdlg.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numeric.h"
#include "values/Numformat.h"

#include <QHBoxLayout>
#include <QPointer>
#include <cmath>

namespace {

// The QPointer turns null by itself when the window is destroyed, so a later show makes a new
// window instead of reaching a deleted one.
QPointer<TConsolidationDialog>& window()
{
    static QPointer<TConsolidationDialog> open;
    return open;
}

// The no-value marker, NaN and infinity all count as missing and end up as empty cells.
bool hasValue(double x)
{
    return !quarn::IsNoValueDouble(x) && std::isfinite(x);
}

QString decimalsText(double x)
{
    return hasValue(x) ? quarn::FormatFloatDecimals(x, -1, true) : QString();
}

// Only the mv column is written this way; the other value columns go through decimalsText.
QString significantText(double x)
{
    return hasValue(x) ? quarn::FormatFloatSignificantDot(x, -1) : QString();
}

// The two vectors run in parallel: headers is indexed up to the size of widths, so it must have at
// least as many entries.
TAdvStringGrid* makeSheet(QWidget* parent, const QString& name, const std::vector<int>& widths,
                          const std::vector<const char16_t*>& headers)
{
    auto* grid = new TAdvStringGrid(parent);
    grid->setObjectName(name);
    grid->SetColCount(static_cast<int>(widths.size()));
    grid->SetRowCount(2);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetEditing(false);
    for (size_t c = 0; c < widths.size(); ++c) {
        grid->SetColWidths(static_cast<int>(c), widths[c]);
        grid->SetCells(static_cast<int>(c), 0, QString::fromUtf16(headers[c]));
    }
    return grid;
}

} // namespace

// An empty function put in here turns the detail buttons off, because DetailButtonClick tests the
// runner before calling it.
std::function<bool(QWidget*, int)>& ConsolidationDetailRunner()
{
    static std::function<bool(QWidget*, int)> runner = ShowConsolidationDetailDialog;
    return runner;
}

TConsolidationDialog::TConsolidationDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, 20, std::move(closeCallback))
{
    setWindowTitle(QStringLiteral("圧密試験"));
    resize(743, 473);
    DataSheet->PrintSettings = TPrintSettings();
}

TConsolidationDialog::~TConsolidationDialog() = default;

bool TConsolidationDialog::AcceptsTest(organize::TBasicTest* test) const
{
    // The cast also gives null for a null test, so that is refused too.
    return dynamic_cast<organize::TConsolidationTest*>(test) != nullptr;
}

QString TConsolidationDialog::WrongTestMessage() const
{
    return QStringLiteral("与えられたデータは圧密試験データタイプではありません");
}

QString TConsolidationDialog::CaptionOf(organize::TBasicTest*) const
{
    return QStringLiteral("圧密試験");
}

bool TConsolidationDialog::RunEditor(organize::TBasicTest* test)
{
    return ShowConsolidationTestEditDialog(this, test);
}

bool TConsolidationDialog::RowHasDetail(int testRow) const
{
    // A row of another class, or one without stages, gets no detail.
    auto* row = dynamic_cast<organize::TConsolidationData*>(Test()->GetDataAt(testRow));
    return row && row->GetLoadingStageCount() > 0;
}

void TConsolidationDialog::DetailButtonClick(int testRow, int, int)
{
    if (const auto& run = ConsolidationDetailRunner())
        run(this, testRow);
}

bool ShowConsolidationDialog(QWidget* owner, organize::TBasicTest* test)
{
    QPointer<TConsolidationDialog>& open = window();
    // A null owner while the window exists is the close path: the pointer is cleared and the
    // window is not deleted here. The next call then makes a new one.
    if (!owner && open) {
        open = nullptr;
        return true;
    }
    // The test is bound only when the window is made; if one is already open it is just brought to
    // the front and the test passed in is not used.
    if (!open) {
        open = new TConsolidationDialog(
            owner, [](QWidget* o, organize::TBasicTest* t) { return ShowConsolidationDialog(o, t); });
        open->Setup(test);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return true;
}

TConsolidationDialog* ConsolidationDialog()
{
    return window().data();
}

// ---------------------------------------------------------------------------

TConsolidationTestEditDialog::TConsolidationTestEditDialog(QWidget* owner)
    : TCurveEditDialog<organize::TConsolidationTest>(owner, 20, organize::CreateConsolidationTest)
{
    setWindowTitle(QStringLiteral("圧密試験結果編集"));
}

bool ShowConsolidationTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    TConsolidationTestEditDialog dialog(owner);
    if (!dialog.Setup(test))
        return false;
    // The result of the modal run is not looked at, so WriteBack runs however the window was
    // closed. True means the editor ran, not that something changed.
    quarn::platform::execModal(dialog);
    dialog.WriteBack();
    return true;
}

// ---------------------------------------------------------------------------

TConsolidationDetailDialog::TConsolidationDetailDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("圧密試験詳細データ"));
    setWindowFlag(Qt::Tool, true);
    resize(795, 377);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    EpSheet = makeSheet(this, QStringLiteral("EpSheet"), {20, 64, 64}, {u"", u"圧密圧力P(kN/㎡)", u"間隙比e"});
    EpSheet->setFixedWidth(171);
    // The stages hold the delivered sheet's values as they are: mv in m²/kN,
    // cv and cv' in cm²/d (k = mv·cv·γw checks it), so that is what the
    // headers say.
    MCvSheet = makeSheet(
        this, QStringLiteral("MCvSheet"), {20, 144, 154, 120, 148},
        {u"", u"平均圧密圧力P(kN/㎡)", u"体積圧縮係数mv(㎡/kN)", u"圧密係数Cv(cm²/d)", u"補正圧密係数Cc'(cm²/d)"});
    layout->addWidget(EpSheet);
    layout->addWidget(MCvSheet, 1);
    quarn::advstringgrid::SetStandardLook(EpSheet, font());
    quarn::advstringgrid::SetStandardLook(MCvSheet, font());
}

TConsolidationDetailDialog::~TConsolidationDetailDialog() = default;

bool TConsolidationDetailDialog::Setup(int dataIndex)
{
    busy_ = true;
    struct BusyEnd {
        bool& flag;
        ~BusyEnd() { flag = false; }
    } end{busy_};
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    // The test is looked up by its code in the registry, so dataIndex counts the rows of the
    // registered test. Having no manager and having no such test end in the same message.
    auto* test = registry ? registry->GetTestAs<organize::TConsolidationTest>(QStringLiteral("A1217")) : nullptr;
    if (!test) {
        quarn::platform::messageService().showMessage(QStringLiteral("圧密試験データが見つかりませんでした"));
        return false;
    }
    if (test->GetDataCount() == 0) {
        quarn::platform::messageService().showMessage(QStringLiteral("圧密試験結果が見つかりませんでした"));
        return false;
    }
    auto* row = dynamic_cast<organize::TConsolidationData*>(test->GetDataAt(dataIndex));
    // An index that gives no consolidation row falls back to the first row, which can be asked for
    // because an empty test has already returned above.
    if (!row)
        row = dynamic_cast<organize::TConsolidationData*>(test->GetData(0));
    const int n = row ? row->GetLoadingStageCount() : 0;
    for (TAdvStringGrid* grid : {EpSheet, MCvSheet}) {
        grid->ClearNormalCells();
        // One header row plus at least one body row: three stages make 4 rows, none makes 2, with
        // the body row saying that there is nothing.
        grid->SetRowCount(1 + std::max(1, n));
        if (n == 0)
            grid->SetCells(1, 1, QStringLiteral("(無し)"));
    }
    for (int i = 0; i < n; ++i) {
        const organize::TLoadingStage* stage = row->GetLoadingStage(i);
        // Row 0 holds the headers, so stage index 2 goes to grid row 3 and is numbered 3.
        const int r = 1 + i;
        EpSheet->SetCells(0, r, QString::number(i + 1));
        MCvSheet->SetCells(0, r, QString::number(i + 1));
        // A missing stage keeps its number in both tables and leaves the other cells blank, so the
        // later stages stay on their own rows.
        if (!stage)
            continue;
        EpSheet->SetCells(1, r, decimalsText(stage->cPressure.GetValue()));
        EpSheet->SetCells(2, r, decimalsText(stage->voidRatio.GetValue()));
        MCvSheet->SetCells(1, r, decimalsText(stage->averageCPressure.GetValue()));
        MCvSheet->SetCells(2, r, significantText(stage->mv.GetValue()));
        MCvSheet->SetCells(3, r, decimalsText(stage->cv.GetValue()));
        MCvSheet->SetCells(4, r, decimalsText(stage->cvDash.GetValue()));
    }
    return true;
}

bool ShowConsolidationDetailDialog(QWidget* owner, int dataIndex)
{
    TConsolidationDetailDialog dialog(owner);
    if (!dialog.Setup(dataIndex))
        return false;
    return quarn::platform::execModal(dialog) == QDialog::Accepted;
}
