/*
 * Lets the user edit or view the points of one grain-size curve in a three-column grid. Setup
 * fills the grid from the row, or with the standard sieve sizes when there are no points. Applying
 * sets a flag and closes; closeEvent then runs CheckSheet and keeps the window open while there is
 * a problem. Only after the modal run does ApplyToData read the grid and replace the points, so
 * the row stays untouched while the dialog is open.
 */
#include "windows/tests/Particlesizedatainputdlg.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "organize/Particlesizetest.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "windows/tests/Testwindowutil.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kDefaultRows = 23;

// A number the check takes: a decimal text with a value (a sign or a
// point alone has none).
bool readNumber(const QString& text, double& value)
{
    if (!quarn::IsDecimalText(text))
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    if (!ok)
        value = quarn::TextToFloat(text, std::numeric_limits<double>::quiet_NaN());
    return std::isfinite(value);
}

} // namespace

TParticleSizeDataInputDialog::TParticleSizeDataInputDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("粒度データ"));
    setWindowFlag(Qt::Tool, true);
    resize(226, 488);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    mMenu = bar->addMenu(QStringLiteral("メニュー(&M)"));
    mmResetSheet = mMenu->addAction(QStringLiteral("一般的な粒度試験の沈降粒径でリセット(&R)"));
    mMenu->addSeparator();
    mmApply = mMenu->addAction(QStringLiteral("セットして閉じる(&O)"));
    mmClose = mMenu->addAction(QStringLiteral("キャンセル(&C)"));
    mClose = bar->addAction(QStringLiteral("閉じる(&C)"));
    mClose->setVisible(false);
    connect(mmResetSheet, &QAction::triggered, this, [this] { mmResetSheetClick(); });
    connect(mmApply, &QAction::triggered, this, [this] { mmApplyClick(); });
    connect(mmClose, &QAction::triggered, this, [this] { mmCloseClick(); });
    connect(mClose, &QAction::triggered, this, [this] { mCloseClick(); });

    Sheet = new TAdvStringGrid(this);
    Sheet->setObjectName(QStringLiteral("Sheet"));
    layout->addWidget(Sheet);
    Sheet->SetColCount(3);
    Sheet->SetRowCount(1 + kDefaultRows);
    Sheet->SetFixedCols(1);
    Sheet->SetFixedRows(1);
    Sheet->SetColWidths(0, 20);
    Sheet->SetColWidths(1, 93);
    Sheet->SetColWidths(2, 103);
    Sheet->SetCells(1, 0, QStringLiteral("粒径mm"));
    Sheet->SetCells(2, 0, QStringLiteral("通過質量分率%"));
    Sheet->SetEditing(true);
    Sheet->SetAlwaysShowEditor(true);
    Sheet->Navigation.AppendOnArrowDown = true;
    quarn::advstringgrid::SetStandardLook(Sheet, font());
    gridHelper_.enterMode = 2;
    gridHelper_.BindGridEvents(Sheet);
    // The handler reads readOnly_ at each call, so it follows the mode that Setup sets after
    // construction. Column 0 keeps whatever editor type the grid proposes.
    Sheet->OnGetEditorType = [this](QObject*, int col, int, TEditorType& editor) {
        if (col >= 1)
            editor = readOnly_ ? edNone : edPositiveFloat;
    };
}

// Sheet is a child widget and is deleted by the base class only after gridHelper_ is gone. The
// editor is closed and the handlers are unbound here, while the helper and this dialog that they
// refer to still exist.
TParticleSizeDataInputDialog::~TParticleSizeDataInputDialog()
{
    Sheet->HideInplaceEdit();
    testwindows::UnbindGrid(Sheet);
}

void TParticleSizeDataInputDialog::Setup(organize::TParticleSizeData* row, bool readOnly)
{
    // Read-only mode swaps the whole menu for the single close action. Nothing here switches back
    // to editing, so a dialog is set up for one mode only.
    readOnly_ = readOnly;
    if (readOnly) {
        mMenu->menuAction()->setVisible(false);
        mClose->setVisible(true);
        Sheet->SetEditing(false);
    }
    const int n = row ? row->GetParticleCount() : 0;
    if (n == 0) {
        ResetSheet();
        return;
    }
    Sheet->ClearNormalCells();
    Sheet->SetRowCount(1 + n);
    for (int i = 0; i < n; ++i) {
        const organize::TParticle* point = row->GetParticle(i);
        if (!point)
            continue;
        // Point 0 goes to the bottom row, which puts the largest size on top when the points are
        // held in ascending order. With 3 points there are 4 grid rows: point 0 lands in row 3 and
        // point 2 in row 1. A null point leaves its row blank.
        const int gridRow = Sheet->RowCount() - 1 - i;
        Sheet->SetCells(1, gridRow, quarn::FormatFloatDecimals(point->size.GetValue(), -1, true));
        Sheet->SetCells(2, gridRow, quarn::FormatFloatDecimals(point->percent.GetValue(), -1, true));
    }
}

void TParticleSizeDataInputDialog::ResetSheet()
{
    Sheet->HideInplaceEdit();
    Sheet->ClearNormalCells();
    Sheet->SetRowCount(1 + kDefaultRows);
    // The 13 sizes fill grid rows 2 to 14. Row 1 stays blank for a larger size above 75, and rows
    // 15 to 23 for finer ones below 0.075. The order must descend, as CheckSheet demands.
    const char* sizes[] = {"75", "53",    "37.5",  "26.5",  "19",    "9.5",  "4.75",
                           "2",  "0.850", "0.425", "0.250", "0.106", "0.075"};
    for (int i = 0; i < 13; ++i)
        Sheet->SetCells(1, 2 + i, QString::fromLatin1(sizes[i]));
}

QString TParticleSizeDataInputDialog::CheckSheet() const
{
    const int fixed = Sheet->FixedRows();
    const auto rowText = [fixed](int gridRow) -> QString {
        return QString::number(gridRow - fixed + 1) + QStringLiteral("行目");
    };
    // Blank sizes are skipped, so each size is compared with the last filled one above it. The
    // sequence 2, blank, 4.75 is refused at 4.75, and a repeated size is refused as well. The
    // large start value lets an ordinary first size pass.
    double previous = 1000000.0;
    for (int r = fixed; r < Sheet->RowCount(); ++r) {
        const QString text = Sheet->Cells(1, r).trimmed();
        if (text.isEmpty())
            continue;
        double value = 0.0;
        if (!readNumber(text, value))
            return rowText(r) + QStringLiteral("の粒径は数値ではありません");
        if (value <= 0.0)
            return rowText(r) + QStringLiteral("の粒径は値が0以下です");
        if (value >= previous)
            return rowText(r) + QStringLiteral("の粒径は上の粒径以上の値がセットされています");
        previous = value;
    }
    // Percentages are read upwards from the finest size and may stay level but not fall: 20, 60,
    // 60, 100 passes, while 20, 60, 55 stops at 55. A size without a percentage is allowed, a
    // percentage without a size is not.
    double percent = 0.0;
    for (int r = Sheet->RowCount() - 1; r >= fixed; --r) {
        const QString text = Sheet->Cells(2, r).trimmed();
        if (text.isEmpty())
            continue;
        double value = 0.0;
        if (!readNumber(text, value))
            return rowText(r) + QStringLiteral("の通過質量分率は数値ではありません");
        if (value <= 0.0)
            return rowText(r) + QStringLiteral("の通過質量分率は値が0以下です");
        if (value < percent)
            return rowText(r) + QStringLiteral("の通過質量分率は下の通過質量分率より小さい値がセットされています");
        if (Sheet->Cells(1, r).trimmed().isEmpty())
            return rowText(r) + QStringLiteral("は通過質量分率に対応した粒径がセットされていません");
        percent = value;
    }
    // After the loop, percent holds the topmost filled value, or 0 when none was filled, so an
    // empty table is refused too. The tolerance is finer than the spacing of doubles near 100,
    // which means that only exactly 100 passes.
    if (!(std::fabs(percent - 100.0) < std::ldexp(1.0, -52)))
        return QStringLiteral("最大通過質量分率が100%ではありません");
    return QString();
}

bool TParticleSizeDataInputDialog::ApplyToData(organize::TParticleSizeData* row)
{
    if (!row)
        return false;
    std::vector<std::pair<double, double>> points;
    for (int r = Sheet->RowCount() - 1; r >= Sheet->FixedRows(); --r) {
        const QString size = Sheet->Cells(1, r).trimmed();
        const QString percent = Sheet->Cells(2, r).trimmed();
        // Sizes left without a percentage drop out here. If the standard set gets only 100 at 2
        // and 60 at 0.425, two points are stored.
        if (size.isEmpty() || percent.isEmpty())
            continue;
        double s = 0.0;
        double p = 0.0;
        if (!readNumber(size, s) || !readNumber(percent, p))
            continue;
        points.emplace_back(s, p);
    }
    // The comparison below goes index by index and needs the points in ascending size, the order
    // in which Setup expects the row's own points.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool same = static_cast<int>(points.size()) == row->GetParticleCount();
    for (int i = 0; same && i < row->GetParticleCount(); ++i) {
        const organize::TParticle* old = row->GetParticle(i);
        same = old && old->size.GetValue() == points[static_cast<size_t>(i)].first &&
               old->percent.GetValue() == points[static_cast<size_t>(i)].second;
    }
    // Leaving before ClearParticles keeps an unchanged row as it was, asks no question and tells
    // the caller that there is nothing to record.
    if (same)
        return false;
    row->ClearParticles();
    for (const auto& [size, percent] : points)
        row->AddParticle(organize::TParticle(size, percent));
    row->SortParticles();
    if (quarn::platform::messageService().askYesNo(
            QStringLiteral("入力したデータを基に粒度区分毎のパーセントを計算し直しますか?"))) {
        // Asked for: the sheet's fractions and diameters give way to those
        // of the curve typed here.
        row->RecomputeFromCurve();
    }
    return true;
}

void TParticleSizeDataInputDialog::mmResetSheetClick()
{
    if (quarn::platform::messageService().askYesNo(
            QStringLiteral("シートをクリアして、標準的な粒度試験の沈降粒径セットを指定しますか?")))
        ResetSheet();
}

void TParticleSizeDataInputDialog::mmApplyClick()
{
    // The flag must be set before close, because closeEvent checks the table only when it is set.
    // The other ways to close leave it false, and the typed values are then dropped unchecked.
    accepted_ = true;
    close();
}

void TParticleSizeDataInputDialog::mmCloseClick()
{
    close();
}

void TParticleSizeDataInputDialog::mCloseClick()
{
    close();
}

void TParticleSizeDataInputDialog::closeEvent(QCloseEvent* event)
{
    Sheet->HideInplaceEdit();
    if (accepted_ && !readOnly_) {
        const QString problem = CheckSheet();
        if (!problem.isEmpty()) {
            quarn::platform::messageService().showMessage(problem);
            // The flag is taken back so that a later cancel is not mistaken for an apply. The
            // typed values stay in the grid for correction.
            accepted_ = false;
            event->ignore();
            return;
        }
    }
    event->accept();
}

bool ShowParticleSizeDataInputDialog(QWidget* owner, organize::TParticleSizeData* row, bool readOnly)
{
    TParticleSizeDataInputDialog dialog(owner);
    dialog.Setup(row, readOnly);
    quarn::platform::execModal(dialog);
    // ApplyToData runs only for an accepted editable table; the short-circuit keeps a cancelled
    // one away from the row. The result is false both for a cancel and for an apply that changed
    // nothing.
    if (readOnly)
        return true;
    return dialog.IsAccepted() && dialog.ApplyToData(row);
}
