#include "windows/tests/Compactiondlg.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Organizemanager.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numformat.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TCompactionDialog>& window()
{
    static QPointer<TCompactionDialog> open;
    return open;
}

} // namespace

std::function<bool(QWidget*, int)>& CompactionDetailRunner()
{
    static std::function<bool(QWidget*, int)> runner = ShowCompactionDetailDialog;
    return runner;
}

TCompactionDialog::TCompactionDialog(QWidget* owner, TTestWindowCloseCallback closeCallback)
    : TTestListDialog(owner, 33, std::move(closeCallback))
{
    setWindowTitle(QStringLiteral("突き固めによる締固め試験"));
    resize(692, 412);
    // The component's own print settings.
    DataSheet->PrintSettings = TPrintSettings();
}

TCompactionDialog::~TCompactionDialog() = default;

bool TCompactionDialog::AcceptsTest(organize::TBasicTest* test) const
{
    return dynamic_cast<organize::TCompactionTest*>(test) != nullptr;
}

QString TCompactionDialog::WrongTestMessage() const
{
    return QStringLiteral("与えられたデータは締固め試験のデータタイプではありません");
}

bool TCompactionDialog::RunEditor(organize::TBasicTest* test)
{
    return ShowCompactionTestEditDialog(this, test);
}

bool TCompactionDialog::RowHasDetail(int testRow) const
{
    auto* row = dynamic_cast<organize::TCompactionData*>(Test()->GetDataAt(testRow));
    return row && row->GetMeasurementCount() > 0;
}

void TCompactionDialog::DetailButtonClick(int testRow, int, int)
{
    if (const auto& run = CompactionDetailRunner())
        run(this, testRow);
}

bool ShowCompactionDialog(QWidget* owner, organize::TBasicTest* test)
{
    QPointer<TCompactionDialog>& open = window();
    if (!owner && open) {
        open = nullptr;
        return true;
    }
    if (!open) {
        open = new TCompactionDialog(owner,
                                     [](QWidget* o, organize::TBasicTest* t) { return ShowCompactionDialog(o, t); });
        open->Setup(test);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return true;
}

TCompactionDialog* CompactionDialog()
{
    return window().data();
}

// ---------------------------------------------------------------------------

TCompactionTestEditDialog::TCompactionTestEditDialog(QWidget* owner)
    : TCurveEditDialog<organize::TCompactionTest>(owner, 33, organize::CreateCompactionTest)
{
    MethodCodes = {QStringLiteral("A-a"), QStringLiteral("A-b"), QStringLiteral("A-c"), QStringLiteral("B-a"),
                   QStringLiteral("B-b"), QStringLiteral("B-c"), QStringLiteral("C-a"), QStringLiteral("C-b"),
                   QStringLiteral("C-c"), QStringLiteral("D-a"), QStringLiteral("E-a"), QStringLiteral("E-b"),
                   QStringLiteral("E-c")};
}

bool TCompactionTestEditDialog::ChoiceColumn(int testColumn, TEditorType& editor, QStringList& choices) const
{
    // Grid column 4 is the test-method column (the site is the tab).
    if (testColumn != 4)
        return false;
    editor = edComboEdit;
    choices = MethodCodes;
    return true;
}

bool ShowCompactionTestEditDialog(QWidget* owner, organize::TBasicTest* test)
{
    TCompactionTestEditDialog dialog(owner);
    if (!dialog.Setup(test))
        return false;
    quarn::platform::execModal(dialog);
    dialog.WriteBack();
    return true;
}

// ---------------------------------------------------------------------------

TCompactionDetailDialog::TCompactionDetailDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("突固めによる締固め試験詳細データ"));
    setWindowFlag(Qt::Tool, true);
    resize(409, 234);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    DataSheet = new TAdvStringGrid(this);
    DataSheet->setObjectName(QStringLiteral("DataSheet"));
    layout->addWidget(DataSheet);
    DataSheet->SetColCount(4);
    DataSheet->SetRowCount(2);
    DataSheet->SetFixedCols(1);
    DataSheet->SetFixedRows(1);
    const int widths[] = {20, 124, 108, 128};
    // The densities are the delivered sheet's, in Mg/m³ (g/cm³).
    const char16_t* headers[] = {u"", u"湿潤密度ρt(Mg/㎥)", u"平均含水比w(%)", u"乾燥密度ρd(Mg/㎥)"};
    for (int c = 0; c < 4; ++c) {
        DataSheet->SetColWidths(c, widths[c]);
        DataSheet->SetCells(c, 0, QString::fromUtf16(headers[c]));
    }
    quarn::advstringgrid::SetStandardLook(DataSheet, font());
}

TCompactionDetailDialog::~TCompactionDetailDialog() = default;

bool TCompactionDetailDialog::Setup(int rowIndex)
{
    TOrganizeManager* registry = GetCurrentOrganizeManager();
    auto* test = registry ? registry->GetTestAs<organize::TCompactionTest>(QStringLiteral("A1210")) : nullptr;
    if (!test) {
        quarn::platform::messageService().showMessage(
            QStringLiteral("突固めによる土の締固め試験データが見つかりませんでした"));
        return false;
    }
    if (test->GetDataCount() == 0) {
        quarn::platform::messageService().showMessage(
            QStringLiteral("突固めによる土の締固め試験結果が見つかりませんでした"));
        return false;
    }
    auto* row = dynamic_cast<organize::TCompactionData*>(test->GetDataAt(rowIndex));
    if (!row)
        row = dynamic_cast<organize::TCompactionData*>(test->GetData(0));
    DataSheet->ClearNormalCells();
    const int n = row ? row->GetMeasurementCount() : 0;
    if (n == 0) {
        DataSheet->SetRowCount(2);
        DataSheet->SetCells(1, 1, QStringLiteral("(無し)"));
        return true;
    }
    DataSheet->SetRowCount(1 + n);
    for (int k = 0; k < n; ++k) {
        const organize::TCompactionMeasurement* point = row->GetMeasurement(k);
        DataSheet->SetCells(0, 1 + k, QString::number(k + 1));
        if (!point)
            continue;
        DataSheet->SetCells(1, 1 + k, quarn::FormatFloatDecimals(point->wetDensity.GetValue(), 2, false));
        DataSheet->SetCells(2, 1 + k, quarn::FormatFloatDecimals(point->waterContent.GetValue(), 1, false));
        DataSheet->SetCells(3, 1 + k, quarn::FormatFloatDecimals(point->dryDensity.GetValue(), 2, false));
    }
    return true;
}

bool ShowCompactionDetailDialog(QWidget* owner, int rowIndex)
{
    TCompactionDetailDialog dialog(owner);
    if (dialog.Setup(rowIndex))
        quarn::platform::execModal(dialog);
    return true;
}
