/*
 * Drives three windows on triaxial test data: a list kept as a single instance, a modal edit
 * window and a modal detail window. The list opens the editor on the test it is asked to edit,
 * while a detail button goes through a replaceable runner that by default opens the detail window.
 * That window is handed only a row index and finds the test again through the current organize
 * manager. It then fills the specimen list, and selecting a specimen refills both process sheets.
 */
#include "windows/tests/Triaxialcompressiondlg.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Organizemanager.h"
#include "organize/Triaxialcompressiondata.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "windows/tests/Sheardlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kHeaderRows = 3;
// Where the grouped strength header starts in the edit window's grid; the list window passes one
// more, 6.
constexpr int kFirstStrengthColumn = 5;

QPointer<TTriaxialCompressionDialog>& window()
{
    // A QPointer turns null by itself when the window is destroyed, so a later call sees that and
    // creates a new one.
    static QPointer<TTriaxialCompressionDialog> open;
    return open;
}

// False for the no-value marker as well as for NaN and infinity; the formatters below turn all of
// these into blank cells.
bool hasValue(double x)
{
    return !quarn::IsNoValueDouble(x) && std::isfinite(x);
}

QString decimals(double x, int n)
{
    return hasValue(x) ? quarn::FormatFloatDecimals(x, n, false) : QString();
}

QString general(double x)
{
    // Fifteen significant digits hide binary rounding noise: 0.30000000000000004 shows as 0.3.
    return hasValue(x) ? QString::number(x, 'g', 15) : QString();
}

// The widths set the column count and headers is indexed alongside them, so it needs at least as
// many entries. The parent widget owns the returned grid, which starts with the header and one
// data row.
TAdvStringGrid* makeSheet(QWidget* parent, const QString& name, int fixedCols, const std::vector<int>& widths,
                          const std::vector<const char16_t*>& headers)
{
    auto* grid = new TAdvStringGrid(parent);
    grid->setObjectName(name);
    grid->SetColCount(static_cast<int>(widths.size()));
    grid->SetRowCount(2);
    grid->SetFixedCols(fixedCols);
    grid->SetFixedRows(1);
    for (size_t c = 0; c < widths.size(); ++c) {
        grid->SetColWidths(static_cast<int>(c), widths[c]);
        grid->SetCells(static_cast<int>(c), 0, QString::fromUtf16(headers[c]));
    }
    return grid;
}

} // namespace

std::function<bool(QWidget*, int)>& TriaxialDetailRunner()
{
    // Handed out by reference, so an assignment replaces the runner for all later clicks until it
    // is assigned again.
    static std::function<bool(QWidget*, int)> runner = ShowTriaxialCompressionDetailDialog;
    return runner;
}

TTriaxialCompressionDialog::TTriaxialCompressionDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, 23, std::move(closeCallback))
{
    setWindowTitle(QStringLiteral("三軸圧縮試験"));
    SetHeaderRows(kHeaderRows);
    DataSheet->setContextMenuPolicy(Qt::NoContextMenu);
}

TTriaxialCompressionDialog::~TTriaxialCompressionDialog() = default;

bool TTriaxialCompressionDialog::AcceptsTest(organize::TBasicTest* test) const
{
    return dynamic_cast<organize::TTriaxialCompressionTest*>(test) != nullptr;
}

QString TTriaxialCompressionDialog::WrongTestMessage() const
{
    return QStringLiteral("与えられたデータは三軸圧縮試験データタイプではありません");
}

bool TTriaxialCompressionDialog::RunEditor(organize::TBasicTest* test)
{
    return ShowTriaxialCompressionTestEditDialog(this, test);
}

bool TTriaxialCompressionDialog::RowHasDetail(int testRow) const
{
    // A row that is missing or of another type makes the cast null and counts as having no detail.
    auto* row = dynamic_cast<organize::TTriaxialCompressionData*>(Test()->GetDataAt(testRow));
    return row && row->GetPeaceCount() > 0;
}

void TTriaxialCompressionDialog::DetailButtonClick(int testRow, int, int)
{
    // An emptied runner makes the click do nothing; calling an empty std::function would throw.
    if (const auto& run = TriaxialDetailRunner())
        run(this, testRow);
}

void TTriaxialCompressionDialog::LayoutHeader()
{
    testwindows::LayoutStrengthHeader(DataSheet, 1 + kFirstStrengthColumn);
}

bool ShowTriaxialCompressionDialog(QWidget* owner, organize::TBasicTest* test)
{
    QPointer<TTriaxialCompressionDialog>& open = window();
    // A call without an owner while a window is recorded only forgets it: nothing is closed or
    // deleted here, and the next call with an owner creates a new window. The callback given to
    // the constructor leads back to this function, so a closing window can use this branch.
    if (!owner && open) {
        open = nullptr;
        return true;
    }
    if (!open) {
        open = new TTriaxialCompressionDialog(
            owner, [](QWidget* o, organize::TBasicTest* t) { return ShowTriaxialCompressionDialog(o, t); });
        // Setup runs only for a newly created window; when one is already open, the call just
        // brings it to the front.
        open->Setup(test);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return true;
}

TTriaxialCompressionDialog* TriaxialCompressionDialog()
{
    return window().data();
}

// ---------------------------------------------------------------------------

TTriaxialCompressionTestEditDialog::TTriaxialCompressionTestEditDialog(QWidget* owner)
    : TCurveEditDialog<organize::TTriaxialCompressionTest>(owner, 23, organize::CreateTriaxialCompressionTest)
{
    setWindowTitle(QStringLiteral("三軸圧縮試験編集画面"));
    SetHeaderRows(kHeaderRows);
    TestNames = {QStringLiteral("土の三軸圧縮試験(UU)"),
                 QStringLiteral("土の三軸圧縮試験(CU)"),
                 QStringLiteral("土の三軸圧縮試験(CUb)"),
                 QStringLiteral("土の三軸圧縮試験(CD)"),
                 QStringLiteral("土のK0圧密非排水三軸圧縮(K0CUbC)試験"),
                 QStringLiteral("土のK0圧密非排水三軸伸張(K0CUbE)試験"),
                 QStringLiteral("不飽和土の三軸圧縮試験")};
}

bool TTriaxialCompressionTestEditDialog::ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const
{
    // "試験方法" is the first column after the site.
    if (testColumn != 1)
        return false;
    // The editable combo offers the names but also lets another name be typed.
    editor = edComboEdit;
    choices = TestNames;
    return true;
}

void TTriaxialCompressionTestEditDialog::LayoutHeader()
{
    testwindows::LayoutStrengthHeader(DataSheet, kFirstStrengthColumn);
}

bool ShowTriaxialCompressionTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    TTriaxialCompressionTestEditDialog dialog(owner);
    // A refused test ends here, before anything is shown or written back.
    if (!dialog.Setup(test))
        return false;
    quarn::platform::execModal(dialog);
    // Written back however the dialog was closed, because the modal result is not looked at. The
    // dialog is still alive at this point, so its sheet can be read.
    dialog.WriteBack();
    return true;
}

// ---------------------------------------------------------------------------

TTriaxialCompressionDetailDialog::TTriaxialCompressionDetailDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("三軸圧縮試験詳細データ"));
    resize(1093, 648);
    auto* layout = new QVBoxLayout(this);
    DataList = makeSheet(this, QStringLiteral("DataList"), 0, {88, 140, 108},
                         {u"供試体", u"圧縮強さ(σa - σr)max ", u"軸ひずみ(εaf)"});
    DataList->setFixedHeight(89);
    DataList->MouseActions.RowSelect = true;
    layout->addWidget(DataList);
    auto* lower = new QHBoxLayout;
    auto* cpPanel = new QWidget(this);
    cpPanel->setFixedWidth(358);
    auto* cp = new QVBoxLayout(cpPanel);
    cp->setContentsMargins(0, 0, 0, 0);
    cp->addWidget(new QLabel(QStringLiteral("圧密過程"), cpPanel));
    CpSheet = makeSheet(cpPanel, QStringLiteral("CpSheet"), 1, {10, 91, 123, 108},
                        {u"", u"経過時間(分)", u"体積変化量ΔVt(㎤)", u"軸変位量ΔHt(cm)"});
    cp->addWidget(CpSheet, 1);
    auto* acpPanel = new QWidget(this);
    auto* acp = new QVBoxLayout(acpPanel);
    acp->setContentsMargins(0, 0, 0, 0);
    acp->addWidget(new QLabel(QStringLiteral("軸圧縮過程"), acpPanel));
    AcpSheet = makeSheet(acpPanel, QStringLiteral("AcpSheet"), 1, {10, 80, 90, 80, 80, 120, 70, 60, 70, 60},
                         {u"", u"経過時間(分)", u"軸変位量ΔH(cm)", u"軸ひずみεa(%)", u"軸圧縮力P(N)",
                          u"主応力差σa-σr(kN/㎡)", u"u(kN/㎡)", u"ΔV(㎤)", u"ue(kN/㎡)", u"εv(%)"});
    acp->addWidget(AcpSheet, 1);
    lower->addWidget(cpPanel);
    lower->addWidget(acpPanel, 1);
    layout->addLayout(lower, 1);
    // The shared look is applied after all three sheets have been built, using the dialog's own
    // font.
    for (TAdvStringGrid* grid : {DataList, CpSheet, AcpSheet})
        quarn::advstringgrid::SetStandardLook(grid, font());
    // Selection changes made by the code while it fills the list are ignored; only later ones
    // refill the process sheets.
    DataList->OnSelectCell = [this](QObject*, int, int row, bool&) {
        if (!filling_)
            DataListSelectCell(row);
    };
}

TTriaxialCompressionDetailDialog::~TTriaxialCompressionDetailDialog()
{
    // The grid is a child widget and is deleted by the base class destructor, after this class's
    // members are gone. An event arriving in between would reach a handler that captured a dead
    // dialog.
    DataList->OnSelectCell = {};
}

bool TTriaxialCompressionDetailDialog::Setup(int rowIndex)
{
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    // Without a current manager the test stays null, which ends in the same message as a test that
    // is not found.
    auto* test = registry ? registry->GetTestAs<organize::TTriaxialCompressionTest>(QStringLiteral("B0521")) : nullptr;
    if (!test) {
        quarn::platform::messageService().showMessage(QStringLiteral("三軸圧縮試験データが見つかりませんでした"));
        return false;
    }
    if (test->GetRowCount() == 0) {
        quarn::platform::messageService().showMessage(QStringLiteral("三軸圧縮試験結果が見つかりませんでした"));
        return false;
    }
    // An index that yields no triaxial row falls back to the first row, which the count check
    // above has shown to exist. The dialog only borrows the row and does not delete it.
    row_ = dynamic_cast<organize::TTriaxialCompressionData*>(test->GetDataAt(rowIndex));
    if (!row_)
        row_ = test->GetRow(0);
    FillSpecimenList();
    return true;
}

void TTriaxialCompressionDetailDialog::FillSpecimenList()
{
    // Held until the focus has been set, since FocusCell may raise the selection event; the two
    // fills at the end then load the first specimen explicitly.
    filling_ = true;
    DataList->ClearNormalCells();
    const int n = row_ ? row_->GetPeaceCount() : 0;
    // One data row remains even without specimens, so that the focus on row 1 has a target: 0
    // specimens give 2 rows, 3 give 4.
    DataList->SetRowCount(1 + std::max(1, n));
    for (int k = 0; k < n; ++k) {
        const organize::TTriaxialCompressionPeaceData* peace = row_->GetPeace(k);
        // A missing specimen leaves its row blank rather than moving the others up, so grid row
        // minus 1 stays the specimen index.
        if (!peace)
            continue;
        DataList->SetCells(0, 1 + k, peace->testPeaceNumber.GetValue());
        DataList->SetCells(1, 1 + k, general(peace->maxCompressionForce.GetValue()));
        DataList->SetCells(2, 1 + k, general(peace->maxAxleStrain.GetValue()));
    }
    DataList->FocusCell(0, 1);
    filling_ = false;
    FillConsolidationProcess(0);
    FillAxialCompressionProcess(0);
}

void TTriaxialCompressionDetailDialog::FillConsolidationProcess(int specimen)
{
    CpSheet->ClearNormalCells();
    // Negative and too large indices become a null specimen, as does a missing row, and all of
    // them take the "(無し)" path below.
    const organize::TTriaxialCompressionPeaceData* peace =
        row_ && specimen >= 0 && specimen < row_->GetPeaceCount() ? row_->GetPeace(specimen) : nullptr;
    const int m = peace ? peace->GetConsolidationProcessCount() : 0;
    if (m == 0) {
        CpSheet->SetRowCount(2);
        CpSheet->SetCells(1, 1, QStringLiteral("(無し)"));
        return;
    }
    CpSheet->SetRowCount(1 + m);
    for (int j = 0; j < m; ++j) {
        const organize::TTCompressionProcess* p = peace->GetConsolidationProcess(j);
        if (!p)
            continue;
        const int32_t minutes = p->minuts.GetValue();
        // The minutes are an integer with a no-value marker of its own, so they are tested before
        // the conversion; hasValue only checks the double marker.
        CpSheet->SetCells(1, 1 + j, quarn::IsNoValue(minutes) ? QString() : decimals(static_cast<double>(minutes), 2));
        CpSheet->SetCells(2, 1 + j, decimals(p->deltaVt.GetValue(), 2));
        CpSheet->SetCells(3, 1 + j, decimals(p->deltaHt.GetValue(), 3));
    }
}

void TTriaxialCompressionDetailDialog::FillAxialCompressionProcess(int specimen)
{
    AcpSheet->ClearNormalCells();
    const organize::TTriaxialCompressionPeaceData* peace =
        row_ && specimen >= 0 && specimen < row_->GetPeaceCount() ? row_->GetPeace(specimen) : nullptr;
    const int m = peace ? peace->GetProcessCount() : 0;
    if (m == 0) {
        AcpSheet->SetRowCount(2);
        AcpSheet->SetCells(1, 1, QStringLiteral("(無し)"));
        return;
    }
    AcpSheet->SetRowCount(1 + m);
    for (int j = 0; j < m; ++j) {
        const organize::TTAxleCompressionProcess* p = peace->GetProcess(j);
        if (!p)
            continue;
        // Array position c goes to grid column c + 1, because column 0 is the narrow fixed one.
        // The order here therefore decides which column a value appears in.
        const double values[] = {p->minuts.GetValue(),      p->deltaH.GetValue(),  p->strain.GetValue(),
                                 p->psDiffrence.GetValue(), p->acForce.GetValue(), p->u.GetValue(),
                                 p->deltaV.GetValue(),      p->ue.GetValue(),      p->epsV.GetValue()};
        // The first two values get two decimals and the other seven get three.
        for (int c = 0; c < 9; ++c)
            AcpSheet->SetCells(1 + c, 1 + j, decimals(values[c], c < 2 ? 2 : 3));
    }
}

void TTriaxialCompressionDetailDialog::DataListSelectCell(int row)
{
    // Turns the grid row into a specimen index: with one header row, row 1 is specimen 0. A click
    // on the header gives -1, which both fills accept.
    const int specimen = row - DataList->FixedRows();
    FillConsolidationProcess(specimen);
    FillAxialCompressionProcess(specimen);
}

bool ShowTriaxialCompressionDetailDialog(QWidget* owner, int rowIndex)
{
    TTriaxialCompressionDetailDialog dialog(owner);
    // Setup has already shown its message when it fails, so the empty dialog is never opened.
    if (!dialog.Setup(rowIndex))
        return false;
    quarn::platform::execModal(dialog);
    return true;
}
