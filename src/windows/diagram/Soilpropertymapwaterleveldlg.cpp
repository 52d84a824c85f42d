/*
 * Edits a copy of the figure's water levels in a grid and writes the list back only if it differs.
 * Loading copies the levels into source_ and stores each level's index there as its row's data;
 * that link lets LevelsFromSheet start from the loaded level and overwrite just the fields whose
 * cells changed. A row without the link, whether added or emptied, yields a new level. The grid's
 * events run through helper_, so the destructor has to detach them. The runner loads, shows the
 * dialog, closes an open cell edit and then stores, in that order.
 */
#include "windows/diagram/Soilpropertymapwaterleveldlg.h"

#include "diagram/Soilpropertymapdata.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Datetext.h"
#include "values/Numtext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid columns after the fixed column 0. LevelsFromSheet and SetRowEmpty loop over ranges of them,
// so they must stay adjacent and in this order, with the check box last.
constexpr int kDateCol = 1;
constexpr int kDepthCol = 2;
constexpr int kKindCol = 3;
constexpr int kShowCol = 4;

// The date of a typed text as stored ("yyyy-mm-dd"); empty for no date.
QString StoredDate(const QString& text)
{
    // TextToDate marks a missing date with 0, which becomes an empty string here;
    // SheetCellValidate takes that empty string as a refusal.
    const double date = quarn::TextToDate(text);
    return date == 0 ? QString() : quarn::FormatDateValue(date, QStringLiteral("yyyy-mm-dd"));
}

// Decides whether storing is needed, so it also compares the drilling state and remark that the
// grid does not show. A field of the level that can change in this dialog has to be compared here,
// or its change would be dropped as no change.
bool SameLevel(const quarn::TBoreholeWaterLevel& a, const quarn::TBoreholeWaterLevel& b)
{
    return a.MeasuredDate == b.MeasuredDate && a.WaterLevel.GetRawValue() == b.WaterLevel.GetRawValue() &&
           a.KindCode.GetRawValue() == b.KindCode.GetRawValue() && a.Draw == b.Draw &&
           a.DrillingStateCode == b.DrillingStateCode && a.DrillingState == b.DrillingState &&
           a.KindRemark == b.KindRemark;
}

} // namespace

TSoilPropertyMapWaterLevelDialog::TSoilPropertyMapWaterLevelDialog(QWidget* owner)
    : QDialog(owner), helper_(std::make_unique<quarn::advstringgrid::TQuarnAdvStringGrid>())
{
    setObjectName(QStringLiteral("TSoilPropertyMapWaterLevelDialog"));
    setWindowTitle(QStringLiteral("孔内水位の編集"));
    resize(567, 279);
    auto* layout = new QHBoxLayout(this);
    Sheet = new TAdvStringGrid(this);
    Sheet->setObjectName(QStringLiteral("Sheet"));
    Sheet->SetColCount(5);
    Sheet->SetRowCount(2);
    Sheet->SetFixedCols(1);
    Sheet->SetFixedRows(1);
    const int widths[] = {20, 109, 86, 181, 42};
    for (int c = 0; c < 5; ++c)
        Sheet->SetColWidths(c, widths[c]);
    Sheet->SetCells(kDateCol, 0, QStringLiteral("計測年月日"));
    Sheet->SetCells(kDepthCol, 0, QStringLiteral("水位(GL-m)"));
    Sheet->SetCells(kKindCol, 0, QStringLiteral("孔内水"));
    Sheet->SetCells(kShowCol, 0, QStringLiteral("表示"));
    Sheet->SetEditing(true);
    Sheet->Navigation.AppendOnArrowDown = true;
    helper_->enterMode = 1;
    helper_->BindGridEvents(Sheet);

    // A typed date goes through the date reading (era dates too), so the
    // date column is a text cell rather than a calendar editor.
    Sheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        switch (col) {
        case kDateCol:
            editor = edNormal;
            break;
        case kDepthCol:
            editor = edFloat;
            break;
        case kKindCol:
            editor = edComboList;
            break;
        case kShowCol:
            editor = edCheckBox;
            break;
        default:
            editor = edNone;
        }
    };
    Sheet->OnGetEditorProp = [this](QObject*, int col, int) {
        if (col == kKindCol)
            Sheet->EditCombo.Items = KindTexts();
    };
    Sheet->OnGetFloatFormat = [](QObject*, int col, int, bool& isFloat, QString& format) {
        // Formatting is limited to the depth column; the other columns stay plain text.
        isFloat = col == kDepthCol;
        if (isFloat)
            format = QStringLiteral("%.2f");
    };
    Sheet->OnIsFixedCell = [](QObject*, int col, int, bool& isFixed) {
        if (col == 0)
            isFixed = true;
    };
    // The value and the verdict are passed by reference, so the guarded call has to finish before
    // this handler returns.
    Sheet->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SheetCellValidate(col, row, value, valid); });
    };
    Sheet->OnAutoAddRow = [this](QObject*, int row) { quarn::platform::runGuarded([&] { SheetAutoAddRow(row); }); };

    SheetPopupMenu = new QMenu(Sheet);
    QAction* cut = SheetPopupMenu->addAction(QStringLiteral("切り取り(&T)"));
    QAction* copy = SheetPopupMenu->addAction(QStringLiteral("コピー(&C)"));
    QAction* paste = SheetPopupMenu->addAction(QStringLiteral("貼り付け(&P)"));
    QAction* clear = SheetPopupMenu->addAction(QStringLiteral("削除(&D)"));
    // The clipboard commands go to whichever widget has the focus, which may be an open cell
    // editor rather than the grid. The grid stands in when nothing has the focus.
    auto focused = [this]() -> QObject* {
        QWidget* focus = QApplication::focusWidget();
        return focus ? static_cast<QObject*>(focus) : static_cast<QObject*>(Sheet);
    };
    connect(cut, &QAction::triggered, this,
            [this, focused] { quarn::platform::runGuarded([&] { helper_->CutSelection(focused()); }); });
    connect(copy, &QAction::triggered, this,
            [this, focused] { quarn::platform::runGuarded([&] { helper_->CopySelection(focused()); }); });
    connect(paste, &QAction::triggered, this,
            [this, focused] { quarn::platform::runGuarded([&] { helper_->PasteSelection(focused()); }); });
    connect(clear, &QAction::triggered, this,
            [this, focused] { quarn::platform::runGuarded([&] { helper_->ClearSelection(focused()); }); });
    Sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Sheet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { SheetPopupMenu->popup(Sheet->viewport()->mapToGlobal(at)); });
    layout->addWidget(Sheet, 1);

    auto* buttons = new QWidget(this);
    buttons->setFixedWidth(100);
    auto* column = new QVBoxLayout(buttons);
    OkButton = new QPushButton(QStringLiteral("設定"), buttons);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), buttons);
    AddButton = new QPushButton(QStringLiteral("追加"), buttons);
    DeleteButton = new QPushButton(QStringLiteral("削除"), buttons);
    for (QPushButton* button : {OkButton, CancelButton, AddButton, DeleteButton}) {
        // Qt lets Enter press an auto-default button of a dialog; without this, Enter meant for
        // the grid could press one of these buttons.
        button->setAutoDefault(false);
        column->addWidget(button);
    }
    column->addStretch();
    layout->addWidget(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { AddButtonClick(); }); });
    connect(DeleteButton, &QPushButton::clicked, this,
            [this] { quarn::platform::runGuarded([this] { DeleteButtonClick(); }); });
}

// Members are destroyed once this body ends, while Qt deletes the child widgets later, in the
// QWidget base. The edit is closed and the window hidden first, while helper_ still exists, so
// events raised by these steps are handled normally. After that the handlers are cleared, so the
// grid cannot call into a destroyed helper.
TSoilPropertyMapWaterLevelDialog::~TSoilPropertyMapWaterLevelDialog()
{
    // The grid's events reach into the helper, which goes before the grid.
    Sheet->HideInplaceEdit();
    hide();
    Sheet->OnEnter = nullptr;
    Sheet->OnExit = nullptr;
    Sheet->OnClick = nullptr;
    Sheet->OnClickCell = nullptr;
    Sheet->OnMouseDown = nullptr;
    Sheet->OnMouseMove = nullptr;
    Sheet->OnMouseUp = nullptr;
    Sheet->OnKeyDown = nullptr;
    Sheet->OnKeyPress = nullptr;
    Sheet->OnSelectCell = nullptr;
    Sheet->OnGetAlignment = nullptr;
    Sheet->OnClipboardPasteDone = nullptr;
    Sheet->OnCellValidate = nullptr;
    Sheet->OnAutoAddRow = nullptr;
}

QStringList TSoilPropertyMapWaterLevelDialog::KindTexts()
{
    return {QStringLiteral("無水"), QStringLiteral("清水位"), QStringLiteral("泥水位")};
}

// Works on the tens digit: 11 / 10 = 1 gives item 1 and 20 / 10 = 2 gives item 2. No value and
// other codes, such as 99, give item 0, so the result is always a valid index into KindTexts.
int TSoilPropertyMapWaterLevelDialog::KindItemOfCode(const quarn::TInt& code)
{
    if (code.IsNoValue())
        return 0;
    const int32_t tens = code.GetRawValue() / 10;
    return tens == 1 ? 1 : tens == 2 ? 2 : 0;
}

// Reverses KindItemOfCode at the level of the item: 10 reads back as 1, 20 as 2 and 99 as 0. An
// item of -1, from a text not found in the list, also gives 99.
int32_t TSoilPropertyMapWaterLevelDialog::CodeOfKindItem(int item)
{
    return item == 1 ? 10 : item == 2 ? 20 : 99;
}

// Besides clearing the text, this cuts the row's link to source_. Values typed into the row later
// therefore make a new level instead of inheriting the remark and drilling state of the old one.
void TSoilPropertyMapWaterLevelDialog::SetRowEmpty(int row)
{
    for (int c = kDateCol; c <= kKindCol; ++c)
        Sheet->SetCells(c, row, QString());
    Sheet->AddCheckBox(kShowCol, row, true);
    Sheet->SetRowData(row, quarn::NoValueInt);
}

void TSoilPropertyMapWaterLevelDialog::LoadFromFigure(graph_::TSoilPropertyMapObject* figure)
{
    source_.clear();
    if (figure) {
        for (int i = 0; i < figure->GetWaterLevelCount(); ++i)
            source_.push_back(figure->GetWaterLevel(i));
    }
    // At least one blank row is kept for typing, also for a null figure or an empty list. The
    // header adds one: no levels give 2 grid rows, three levels give 4.
    const int rows = std::max<int>(1, static_cast<int>(source_.size()));
    Sheet->SetRowCount(rows + 1);
    const QStringList kinds = KindTexts();
    // Every row is reset before filling, so a repeated load leaves no text or index from the
    // previous list.
    for (int r = 1; r <= rows; ++r)
        SetRowEmpty(r);
    for (size_t i = 0; i < source_.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const quarn::TBoreholeWaterLevel& level = source_[i];
        Sheet->SetCells(kDateCol, row, level.MeasuredDate);
        Sheet->SetCells(kDepthCol, row, level.WaterLevel.GetText());
        Sheet->SetCells(kKindCol, row, kinds[KindItemOfCode(level.KindCode)]);
        Sheet->SetCheckBoxState(kShowCol, row, level.Draw);
        // The index is zero-based while the row counts the header: source_[0] sits in row 1.
        Sheet->SetRowData(row, static_cast<int32_t>(i));
    }
}

// Rewrites an accepted entry in the form in which loaded cells are shown, which matters because
// LevelsFromSheet compares cell text with stored text. Columns other than date and depth leave the
// verdict as the grid passed it.
void TSoilPropertyMapWaterLevelDialog::SheetCellValidate(int col, int, QString& value, bool& valid)
{
    if (col == kDateCol) {
        const QString date = StoredDate(value);
        valid = !date.isEmpty();
        if (valid)
            value = date;
    } else if (col == kDepthCol) {
        const double number = quarn::TextToFloat(value, quarn::NoValueDouble);
        quarn::TFixFloat fixed(2);
        fixed.SetValue(number);
        // The text must read as a number, and the two-decimal value must also accept that number.
        valid = !quarn::IsNoValueDouble(number) && !fixed.IsNoValue();
        if (valid)
            value = fixed.GetText();
    }
}

// Gives a row added by the grid itself the same state as a blank loaded row: box ticked, no index.
void TSoilPropertyMapWaterLevelDialog::SheetAutoAddRow(int row)
{
    SetRowEmpty(row);
}

// Builds the list row by row without touching the figure. Blank rows and rows whose depth cannot
// be read are left out, whatever else they hold, so emptying a row is enough to delete its level.
std::vector<quarn::TBoreholeWaterLevel> TSoilPropertyMapWaterLevelDialog::LevelsFromSheet() const
{
    std::vector<quarn::TBoreholeWaterLevel> levels;
    const QStringList kinds = KindTexts();
    for (int row = Sheet->FixedRows(); row < Sheet->RowCount(); ++row) {
        bool empty = true;
        for (int c = kDateCol; c <= kShowCol && empty; ++c)
            empty = Sheet->Cells(c, row).trimmed().isEmpty();
        if (empty)
            continue;
        const quarn::TDepth depth = quarn::TextToDepth(Sheet->Cells(kDepthCol, row));
        if (depth.IsNoValue())
            continue;
        // The index is checked against source_ before use; a row holding the no-value integer, or
        // anything out of range, starts from a default level and has all its shown fields written.
        const int32_t index = Sheet->RowData(row);
        const bool known = !quarn::IsNoValue(index) && index >= 0 && index < static_cast<int32_t>(source_.size());
        quarn::TBoreholeWaterLevel level = known ? source_[static_cast<size_t>(index)] : quarn::TBoreholeWaterLevel();
        // A cell left as loaded keeps the stored value: the shown depth is
        // cut to two decimals, and a stored date may be written otherwise.
        const QString dateText = Sheet->Cells(kDateCol, row);
        if (!known || Sheet->Cells(kDepthCol, row) != level.WaterLevel.GetText())
            level.WaterLevel = depth;
        // A changed date that does not read as a date is stored empty, and the level itself is
        // kept.
        if (!known || dateText != level.MeasuredDate)
            level.MeasuredDate = StoredDate(dateText);
        // A blank or unknown kind text gives -1, which counts as item 0 below. With a stored 21,
        // choosing "泥水位" keeps 21, while choosing "清水位" writes 10.
        const int item = static_cast<int>(kinds.indexOf(Sheet->Cells(kKindCol, row)));
        // The stored code stays while its water is the one chosen (11 stays
        // 11); another choice writes the plain code of that water.
        if (!known || KindItemOfCode(level.KindCode) != std::max(0, item))
            level.KindCode = quarn::TInt(CodeOfKindItem(item));
        bool shown = false;
        Sheet->GetCheckBoxState(kShowCol, row, shown);
        level.Draw = shown;
        levels.push_back(level);
    }
    return levels;
}

// Compares by position, so the same levels in another order count as a change. The return value
// tells the caller whether the figure was modified.
bool TSoilPropertyMapWaterLevelDialog::StoreToFigure(graph_::TSoilPropertyMapObject* figure)
{
    if (!figure)
        return false;
    const std::vector<quarn::TBoreholeWaterLevel> levels = LevelsFromSheet();
    // The count is compared first; the loop runs only when both lists are equally long, which
    // keeps the figure's index in range.
    bool changed = static_cast<int>(levels.size()) != figure->GetWaterLevelCount();
    for (size_t i = 0; i < levels.size() && !changed; ++i)
        changed = !SameLevel(levels[i], figure->GetWaterLevel(static_cast<int>(i)));
    if (!changed)
        return false;
    // The comparison had to come before this, since it reads the figure's list. The new levels are
    // held in their own vector, so clearing does not affect them.
    figure->ClearWaterLevels();
    for (const auto& level : levels)
        figure->AddWaterLevel(level);
    return true;
}

// Any open edit is closed before the row count changes, then the date cell of the last row gets
// the focus.
void TSoilPropertyMapWaterLevelDialog::AddButtonClick()
{
    Sheet->HideInplaceEdit();
    Sheet->AppendRow();
    Sheet->FocusCell(kDateCol, Sheet->RowCount() - 1);
}

// Empties the selected rows instead of removing them; they drop out when the list is read because
// they have no depth. The other rows keep their place and their index.
void TSoilPropertyMapWaterLevelDialog::DeleteButtonClick()
{
    Sheet->HideInplaceEdit();
    const TGridRect selection = Sheet->Selection();
    // The range is cut to the data rows: a selection from row 0 to 2 under one header row empties
    // rows 1 and 2.
    for (int row = std::max(selection.Top, Sheet->FixedRows()); row <= selection.Bottom && row < Sheet->RowCount();
         ++row)
        SetRowEmpty(row);
}

// Cancelling leaves the figure as it was, since until StoreToFigure all edits live in the grid
// alone.
bool RunSoilPropertyMapWaterLevelDialog(QWidget* owner, graph_::TSoilPropertyMapObject* figure)
{
    if (!figure)
        return false;
    TSoilPropertyMapWaterLevelDialog dialog(owner);
    dialog.LoadFromFigure(figure);
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    // An edit still open counts as typed.
    dialog.Sheet->HideInplaceEdit();
    return dialog.StoreToFigure(figure);
}
