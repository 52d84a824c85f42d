/*
 * Lets the user check samples and their tests before the take-in. Run copies the caller's samples
 * into samples_, shows the dialog and, on acceptance, writes the ticked rows back. Sheet row n
 * stands for samples_[n - 1] throughout. Edits of names and depths stay in the grid until
 * CollectSamples reads them, while test toggles go straight into samples_ through the pointers in
 * lineEntries_. Key presses keep errors_ up to date, and errors_ together with the take-in boxes
 * decides whether the OK button is enabled.
 */
#include "app/Checklabotestdlg.h"

#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"
#include "values/Numtext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using takein::TLaboTestItemState;
using takein::TLaboTestState;

namespace {

// The first four are columns of the sample sheet, the last one of the test sheet. Number 3 is the
// bottom depth in one and the take-in box in the other, so the two take-in constants must not be
// mixed.
constexpr int kNameCol = 1;
constexpr int kTopCol = 2;
constexpr int kBottomCol = 3;
constexpr int kTakeInCol = 4;
constexpr int kTestTakeInCol = 3;

// Room beside a heading's text, as the other sheets size theirs.
constexpr int kHeadingMargin = 4;

// The grid's width that shows every column with its lines, beside the frame
// and a vertical scroll bar for many rows.
int widthShowingColumns(const TAdvStringGrid* grid)
{
    int width = 0;
    for (int c = 0; c < grid->ColCount(); ++c)
        width += grid->ColWidths(c) + grid->GridLineWidth();
    return width + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
}

// widths needs an entry for each heading, as it is indexed by the heading's column. The two rows
// are the heading and one row below it, which stays as the blank line when there is nothing to
// list.
void setupGrid(TAdvStringGrid* grid, const QStringList& headers, const std::vector<int>& widths)
{
    grid->SetColCount(static_cast<int>(headers.size()));
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetRowHeights(0, 22);
    for (int c = 0; c < headers.size(); ++c) {
        grid->SetColWidths(c, widths[static_cast<size_t>(c)]);
        grid->SetCells(c, 0, headers[c]);
    }
}

} // namespace

TCheckLaboTestDialog::TCheckLaboTestDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("試料および試験の取り込み設定"));

    SamplePanel = new QWidget(this);
    SamplePanel->setFixedWidth(401);
    SamplesLabel = new QLabel(QStringLiteral("試料情報"), SamplePanel);
    SampleSheet = new TAdvStringGrid(SamplePanel);
    auto* sampleLayout = new QVBoxLayout(SamplePanel);
    sampleLayout->setContentsMargins(0, 0, 0, 0);
    sampleLayout->addWidget(SamplesLabel);
    sampleLayout->addWidget(SampleSheet, 1);

    TestsGroup = new QGroupBox(QStringLiteral("取り込み試験情報"), this);
    TestInfoLabel = new QLabel(TestsGroup);
    TestSheet = new TAdvStringGrid(TestsGroup);
    auto* testLayout = new QVBoxLayout(TestsGroup);
    testLayout->addWidget(TestInfoLabel);
    testLayout->addWidget(TestSheet, 1);

    OkButton = new QPushButton(QStringLiteral("設定"), this);
    OkButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("取りやめ"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* buttonHolder = new QWidget(this);
    buttonHolder->setFixedWidth(100);
    buttonHolder->setLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(SamplePanel);
    layout->addWidget(TestsGroup, 1);
    layout->addWidget(buttonHolder);

    connect(OkButton, &QPushButton::clicked, this, [this] { quarn::platform::runGuarded([this] { accept(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { quarn::platform::runGuarded([this] { reject(); }); });

    setupGrid(SampleSheet,
              {QString(), QStringLiteral("試料名"), QStringLiteral("上端深度"), QStringLiteral("下端深度"),
               QStringLiteral("取込")},
              {30, 154, 70, 70, 45});
    SampleSheet->SetEditing(true);
    setupGrid(TestSheet, {QString(), QStringLiteral("試験区分"), QStringLiteral("状態"), QStringLiteral("取込")},
              {10, 111, 107, 45});
    quarn::advstringgrid::SetStandardLook(SampleSheet, font());
    quarn::advstringgrid::SetStandardLook(TestSheet, font());
    // Every heading shows whole in the dialog's font, and each grid is wide
    // enough for all its columns: the margins of the group box must not cut
    // "取込" off. The dialog keeps its size unless the font needs more.
    for (TAdvStringGrid* grid : {SampleSheet, TestSheet}) {
        // The columns are widened first, because the minimum width is summed from their final
        // widths.
        grid->WidenColumnsToText(0, grid->ColCount() - 1, kHeadingMargin);
        grid->setMinimumWidth(widthShowingColumns(grid));
    }
    // The panel was fixed at 401 above; a wider sheet would be cut off without this second call.
    // The dialog's own width is worked out after it, since the layout's minimum includes the
    // panel.
    SamplePanel->setFixedWidth(std::max(401, SampleSheet->minimumWidth()));
    setFixedSize(std::max(812, layout->minimumSize().width()), 568);

    // Every grid event runs guarded: nothing may travel through Qt's frames.
    SampleSheet->OnKeyPress = [this](QObject* sender, QChar& key) {
        quarn::platform::runGuarded([&] { SampleSheetKeyPress(sender, key); });
    };
    SampleSheet->OnCellValidate = [this](QObject* sender, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { SampleSheetCellValidate(sender, col, row, value, valid); });
    };
    SampleSheet->OnGetCellColor = [this](QObject* sender, int col, int row, int state, int& background,
                                         int& fontColor) {
        quarn::platform::runGuarded([&] { SampleSheetGetCellColor(sender, col, row, state, background, fontColor); });
    };
    SampleSheet->OnGetEditorType = [this](QObject* sender, int col, int row, TEditorType& editor) {
        // The handler takes the editor type as an int, as the header doesn't know the grid's enum;
        // the value goes in and comes back through kind.
        int kind = editor;
        quarn::platform::runGuarded([&] { SampleSheetGetEditorType(sender, col, row, kind); });
        editor = static_cast<TEditorType>(kind);
    };
    SampleSheet->OnGetFloatFormat = [this](QObject* sender, int col, int row, bool& isFloat, QString& format) {
        quarn::platform::runGuarded([&] { SampleSheetGetFloatFormat(sender, col, row, isFloat, format); });
    };
    SampleSheet->OnCheckBoxChange = [this](QObject* sender, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { SampleSheetCheckBoxChange(sender, col, row, state); });
    };
    SampleSheet->OnSelectCell = [this](QObject* sender, int col, int row, bool& canSelect) {
        quarn::platform::runGuarded([&] { SampleSheetSelectCell(sender, col, row, canSelect); });
    };
    TestSheet->OnCheckBoxCanToggle = [this](QObject* sender, int col, int row, bool& canToggle) {
        quarn::platform::runGuarded([&] { TestSheetCheckBoxCanToggle(sender, col, row, canToggle); });
    };
    TestSheet->OnCheckBoxChange = [this](QObject* sender, int col, int row, bool state) {
        quarn::platform::runGuarded([&] { TestSheetCheckBoxChange(sender, col, row, state); });
    };
}

TCheckLaboTestDialog::~TCheckLaboTestDialog()
{
    // An editor still open commits while the grids go; the dialog's handlers
    // must not run on a half-destroyed dialog.
    for (TAdvStringGrid* grid : {SampleSheet, TestSheet}) {
        grid->OnKeyPress = nullptr;
        grid->OnCellValidate = nullptr;
        grid->OnGetCellColor = nullptr;
        grid->OnGetEditorType = nullptr;
        grid->OnGetFloatFormat = nullptr;
        grid->OnCheckBoxChange = nullptr;
        grid->OnSelectCell = nullptr;
        grid->OnCheckBoxCanToggle = nullptr;
    }
}

// The dialog works on its own copy, so both early returns leave the caller's samples as they were.
bool TCheckLaboTestDialog::Run(QWidget* owner, bool emptyDepth, std::vector<TLaboTestState>& samples)
{
    TCheckLaboTestDialog dialog(owner);
    if (!dialog.Setup(emptyDepth, samples))
        return false;
    if (quarn::platform::execModal(dialog) != QDialog::Accepted)
        return false;
    return dialog.CollectSamples(samples);
}

// Fills the dialog before it is shown. samples_ must be set first, since the sheets are built from
// it and lineEntries_ points into it. ShowTests(0) is called outright, so the first sample's tests
// show whether or not the focus change raises a select event.
bool TCheckLaboTestDialog::Setup(bool emptyDepth, const std::vector<TLaboTestState>& samples)
{
    emptyDepth_ = emptyDepth;
    samples_ = samples;
    errors_.clear();
    if (samples_.empty()) {
        quarn::platform::messageService().showMessage(QStringLiteral("読み込み可能なデータがありません"));
        return false;
    }
    FillSampleSheet();
    SampleSheet->FocusCell(kNameCol, 1);
    UpdateOkButton(true);
    ShowTests(0);
    return true;
}

void TCheckLaboTestDialog::FillSampleSheet()
{
    // One heading row and one row per sample: three samples give four rows, with samples_[0] in
    // row 1. Each box starts ticked, so the user unticks what is to be left out.
    SampleSheet->SetRowCount(1 + static_cast<int>(samples_.size()));
    for (size_t i = 0; i < samples_.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const TLaboTestState& sample = samples_[i];
        SampleSheet->SetCells(kNameCol, row, sample.sampleNumber);
        SampleSheet->SetCells(kTopCol, row, sample.topDepth.GetText());
        SampleSheet->SetCells(kBottomCol, row, sample.bottomDepth.GetText());
        SampleSheet->AddCheckBox(kTakeInCol, row, true);
    }
}

// Rebuilds the test sheet for one sample, first emptying it and then adding the general test's
// lines and the sample's own items. The entries are pointers into samples_, so samples_ must not
// be resized or reassigned without a new call of this method.
void TCheckLaboTestDialog::ShowTests(int sampleIndex)
{
    TestInfoLabel->setText(QString());
    TestSheet->ClearNormalCells();
    // Runs while the sheet still has the previous sample's row count, so that each of its boxes is
    // reached before the rows change.
    for (int row = 1; row < TestSheet->RowCount(); ++row)
        TestSheet->RemoveCheckBox(kTestTakeInCol, row);
    TestSheet->setEnabled(false);
    lineEntries_.clear();
    // The heading row arrives here as index -1 and leaves the sheet empty and disabled.
    if (sampleIndex < 0 || sampleIndex >= static_cast<int>(samples_.size())) {
        current_ = -1;
        return;
    }
    current_ = sampleIndex;
    TLaboTestState& sample = samples_[static_cast<size_t>(sampleIndex)];
    std::vector<std::pair<QString, TLaboTestItemState*>> lines;
    // The general test becomes up to two lines, each tied to the item found under its number: 2
    // and 3 for density with water content, one number for the single tests. Other values add no
    // general line. A lookup that gives null still takes a row, which FillTestRow leaves blank.
    switch (sample.generalTest) {
    case takein::LaboGeneralWetDensity:
        lines.emplace_back(takein::LaboGeneralTestName(1), sample.FindGeneralItem(1));
        break;
    case takein::LaboGeneralParticleDensity:
        lines.emplace_back(takein::LaboGeneralTestName(2), sample.FindGeneralItem(2));
        break;
    case takein::LaboGeneralWaterContent:
        lines.emplace_back(takein::LaboGeneralTestName(3), sample.FindGeneralItem(3));
        break;
    case takein::LaboGeneralDensityAndWater:
        lines.emplace_back(takein::LaboGeneralTestName(2), sample.FindGeneralItem(2));
        lines.emplace_back(takein::LaboGeneralTestName(3), sample.FindGeneralItem(3));
        break;
    default:
        break;
    }
    // Bound by reference, because the address of the item itself is kept; a copy's address would
    // be dead after the loop.
    for (TLaboTestItemState& item : sample.testItems)
        lines.emplace_back(item.name, &item);
    if (lines.empty()) {
        TestSheet->SetRowCount(2);
        return;
    }
    TestSheet->setEnabled(true);
    TestSheet->SetRowCount(1 + static_cast<int>(lines.size()));
    // One element more than there are lines, so a sheet row indexes it directly and element 0, the
    // heading, stays null. With two general lines and three items there are six elements, and row
    // 3 holds the first item.
    lineEntries_.assign(lines.size() + 1, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        lineEntries_[i + 1] = lines[i].second;
        FillTestRow(static_cast<int>(i) + 1, lines[i].first, lines[i].second);
    }
}

// Writes one line of the test sheet. A null entry gives blank text and no box; ShowTests has
// removed the old boxes by then.
void TCheckLaboTestDialog::FillTestRow(int row, const QString& name, TLaboTestItemState* entry)
{
    if (!entry) {
        TestSheet->SetCells(1, row, QString());
        TestSheet->SetCells(2, row, QString());
        return;
    }
    TestSheet->SetCells(1, row, name);
    TestSheet->SetCells(2, row, takein::LaboTestStateText(entry->state));
    // Only these two states can be taken in, so other entries have no box and their takeIn flag
    // can't be changed here. The box starts from the flag, which is how a toggle shows again after
    // a change of sample.
    if (entry->state == takein::LaboStateReadable || entry->state == takein::LaboStateExisting)
        TestSheet->AddCheckBox(kTestTakeInCol, row, entry->takeIn);
    else
        TestSheet->RemoveCheckBox(kTestTakeInCol, row);
}

// Compares trimmed names exactly, case included, so "S-1 " and "S-1" are duplicates while "s-1" is
// another name. Rows whose take-in box is off count as well, and the row itself is skipped.
bool TCheckLaboTestDialog::IsDuplicateSampleName(int row) const
{
    const QString name = SampleSheet->Cells(kNameCol, row).trimmed();
    for (int other = 1; other < SampleSheet->RowCount(); ++other) {
        if (other != row && SampleSheet->Cells(kNameCol, other).trimmed() == name)
            return true;
    }
    return false;
}

// Adds or removes one cell in errors_. A cell stands there at most once, so repeated key presses
// in a bad cell don't pile up and one valid result clears it.
void TCheckLaboTestDialog::SetCellError(int col, int row, bool valid)
{
    const auto found = std::find(errors_.begin(), errors_.end(), std::make_pair(col, row));
    if (valid) {
        if (found != errors_.end())
            errors_.erase(found);
        return;
    }
    if (found != errors_.end())
        return;
    // Inserts before the first error of a later row, which keeps the rows ascending: with errors
    // in rows 2 and 5, one in row 3 goes between them. Errors of the same row stay in the order
    // they came.
    const auto after =
        std::find_if(errors_.begin(), errors_.end(), [row](const std::pair<int, int>& e) { return e.second > row; });
    errors_.insert(after, {col, row});
}

// False turns the button off outright. True asks for a fresh decision: OK is enabled unless a cell
// in errors_ lies in a row whose box is ticked, so unticking a faulty sample is enough to go on
// without it.
void TCheckLaboTestDialog::UpdateOkButton(bool flag)
{
    if (!flag) {
        OkButton->setEnabled(false);
        return;
    }
    for (const auto& [col, row] : errors_) {
        bool checked = false;
        if (SampleSheet->GetCheckBoxState(kTakeInCol, row, checked) && checked) {
            OkButton->setEnabled(false);
            return;
        }
    }
    OkButton->setEnabled(true);
}

// The no-value number serves as the fallback for text that can't be read, so it doubles as the
// failure mark. On false, value holds that mark and no usable depth.
bool TCheckLaboTestDialog::DepthOf(const QString& text, double& value)
{
    value = quarn::TextToFloat(text.trimmed(), quarn::NoValueDouble);
    return !quarn::IsNoValueDouble(value);
}

// Reads the names and depths back from the sheet and keeps the ticked rows in their order. The
// test flags need no reading, since the toggles have already set them in samples_. With no box
// ticked the caller gets an empty list, and the result is still true.
bool TCheckLaboTestDialog::CollectSamples(std::vector<TLaboTestState>& samples)
{
    std::vector<TLaboTestState> kept;
    for (size_t i = 0; i < samples_.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        bool checked = false;
        if (!SampleSheet->GetCheckBoxState(kTakeInCol, row, checked) || !checked)
            continue;
        TLaboTestState& sample = samples_[i];
        sample.sampleNumber = SampleSheet->Cells(kNameCol, row).trimmed();
        double value = 0;
        quarn::TDepth top;
        // DepthOf runs as the condition, before value is read. Text that is no number, such as a
        // blank allowed by emptyDepth_, gives a depth without a value.
        top.SetFromDouble(DepthOf(SampleSheet->Cells(kTopCol, row), value) ? value : quarn::NoValueDouble);
        quarn::TDepth bottom;
        bottom.SetFromDouble(DepthOf(SampleSheet->Cells(kBottomCol, row), value) ? value : quarn::NoValueDouble);
        sample.topDepth = top;
        sample.bottomDepth = bottom;
        kept.push_back(sample);
    }
    samples.swap(kept);
    return true;
}

// Checks the current cell as the grid holds it and records the result; the key itself plays no
// part. Names must be filled and unique. Depths must be numbers in order, with a blank accepted
// only under emptyDepth_.
void TCheckLaboTestDialog::SampleSheetKeyPress(QObject*, QChar&)
{
    const int col = SampleSheet->Col();
    const int row = SampleSheet->Row();
    if (row < 1 || row >= SampleSheet->RowCount())
        return;
    const QString text = SampleSheet->Cells(col, row).trimmed();
    bool valid = false;
    if (col == kNameCol) {
        valid = !text.isEmpty() && !IsDuplicateSampleName(row);
    } else if (col == kTopCol || col == kBottomCol) {
        double value = 0;
        if (text.isEmpty()) {
            valid = emptyDepth_;
        } else if (!DepthOf(text, value)) {
            valid = false;
        } else {
            double other = 0;
            // While the other depth is no number there is nothing to compare.
            if (!DepthOf(SampleSheet->Cells(col == kTopCol ? kBottomCol : kTopCol, row), other))
                return;
            // Puts the pair in order whichever of the two cells is edited. A top of 2.50 over a
            // bottom of 2.00 is an error, while equal depths pass.
            const double top = col == kTopCol ? value : other;
            const double bottom = col == kTopCol ? other : value;
            valid = bottom >= top;
        }
    } else {
        return;
    }
    SetCellError(col, row, valid);
    UpdateOkButton(true);
}

// Trims the text for the grid and accepts it by column. A name always passes here, because blank
// and duplicate names are handled through errors_ and the OK button; a depth has to be readable.
void TCheckLaboTestDialog::SampleSheetCellValidate(QObject*, int col, int, QString& value, bool& valid)
{
    value = value.trimmed();
    double number = 0;
    if (col == kNameCol)
        valid = true;
    else if (col == kTopCol || col == kBottomCol)
        valid = DepthOf(value, number);
    else
        valid = false;
}

// Works from the cell texts alone and doesn't consult errors_, so values from the list are
// coloured before any key is pressed. A blank cell gets a background, as it has no text to colour;
// the other cases change the font. Colours not set here keep the grid's values.
void TCheckLaboTestDialog::SampleSheetGetCellColor(QObject*, int col, int row, int, int& background, int& fontColor)
{
    if (row < 1 || row >= SampleSheet->RowCount())
        return;
    const QString text = SampleSheet->Cells(col, row);
    if (col == kNameCol) {
        if (text.trimmed().isEmpty())
            background = EmptyCellColor;
        else if (IsDuplicateSampleName(row))
            fontColor = DuplicateFontColor;
    } else if (col == kTopCol || col == kBottomCol) {
        double value = 0;
        double other = 0;
        if (text.isEmpty()) {
            background = EmptyCellColor;
        } else if (!DepthOf(text, value)) {
            fontColor = InvalidFontColor;
        } else if (DepthOf(SampleSheet->Cells(col == kTopCol ? kBottomCol : kTopCol, row), other)) {
            // Each cell of a pair does the same comparison, so a top of 3.00 over a bottom of 2.00
            // turns both red. Equal depths stay plain, in line with the key check.
            const double top = col == kTopCol ? value : other;
            const double bottom = col == kTopCol ? other : value;
            if (top > bottom)
                fontColor = InvalidFontColor;
        }
    }
}

// The remaining columns get no text editor, which leaves the take-in column to its box.
void TCheckLaboTestDialog::SampleSheetGetEditorType(QObject*, int col, int, int& editor)
{
    if (col == kNameCol)
        editor = edNormal;
    else if (col == kTopCol || col == kBottomCol)
        editor = edFloat;
    else
        editor = edNone;
}

void TCheckLaboTestDialog::SampleSheetGetFloatFormat(QObject*, int col, int, bool& isFloat, QString& format)
{
    isFloat = col == kTopCol || col == kBottomCol;
    // Depths take two decimals, so 1.5 reads 1.50; for other columns format is left as it came.
    if (isFloat)
        format = QStringLiteral("%.2f");
}

void TCheckLaboTestDialog::SampleSheetCheckBoxChange(QObject*, int, int, bool)
{
    // The box decides whether its row's errors count, so a tick can turn OK off and an untick can
    // turn it on.
    UpdateOkButton(true);
}

void TCheckLaboTestDialog::SampleSheetSelectCell(QObject*, int, int row, bool& canSelect)
{
    canSelect = true;
    // Runs for a move within the same row too; the rebuild loses nothing, since the toggles are
    // already stored in the entries.
    ShowTests(row - 1);
}

void TCheckLaboTestDialog::TestSheetCheckBoxCanToggle(QObject*, int, int, bool& canToggle)
{
    // No state check is needed, as FillTestRow gives a box only to entries that can be taken in.
    canToggle = true;
}

void TCheckLaboTestDialog::TestSheetCheckBoxChange(QObject*, int col, int row, bool state)
{
    // The toggle is the entry's take-in flag (for a general line, that of its
    // representative item), so it survives a change of sample and is handed
    // back.
    if (col != kTestTakeInCol || row < 0 || row >= static_cast<int>(lineEntries_.size()))
        return;
    // Null for the heading and for blank lines, which have no flag to set.
    if (TLaboTestItemState* entry = lineEntries_[static_cast<size_t>(row)])
        entry->takeIn = state;
}
