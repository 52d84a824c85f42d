/*
 * Edits the composite grain-size curves of one diagram, each a mix of test rows with integer
 * ratios, and shows the resulting distribution and key figures. Setup loads the test rows and must
 * succeed before the dialog runs. From then on StoreCurve copies the editor into the selected
 * curve and ShowCurveValues fills the result grids from that curve. Edits go straight into the
 * document's data, so there is no cancel. The list, the diagram's curves and selected_ share one
 * index, and sourceIds_ ties sheet rows to test rows; both pairings must stay in step.
 */
#include "windows/diagram/Compositecurvedlg.h"

#include "diagram/Grainsizeadditioncurvedata.h"
#include "document/Datamanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridclipbrd.h"
#include "organize/Particlesizetest.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "sheet/Quarntextsheet.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kNoData = QStringLiteral("粒度試験データがないため、合成粒径加積曲線を作成できません");
const QString kNewCurveName = QStringLiteral("合成粒径加積曲線");

// The fraction rows of the info sheet: title, lower and upper size (mm).
struct TFractionRow {
    // UTF-8 text, converted with fromUtf8 when it is shown.
    const char* title;
    double from;
    double to;
};
// The order here is the row order of the info sheet. Neighbouring rows share a bound, such as 19
// or 4.75, so a changed limit has to be changed in both rows or the classes overlap or leave a
// gap.
const TFractionRow kFractions[] = {
    {"石分(%)", 75, 100000},     {"粗礫分(%)", 19, 75},     {"中礫分(%)", 4.75, 19},
    {"細礫分(%)", 2, 4.75},      {"粗砂分(%)", 0.85, 2},    {"中砂分(%)", 0.25, 0.85},
    {"細砂分(%)", 0.075, 0.25},  {"シルト分(%)", 0.005, 0.075}, {"粘土分(%)", 0, 0.005},
};

// The widths list needs at least one entry per column, since it is indexed without a check; a
// missing header just becomes an empty title.
TAdvStringGrid* makeGrid(QWidget* parent, const QString& name, int columns, int rows, const QStringList& headers,
                         const std::vector<int>& widths)
{
    auto* grid = new TAdvStringGrid(parent);
    grid->setObjectName(name);
    grid->SetColCount(columns);
    grid->SetRowCount(rows);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    for (int c = 0; c < columns; ++c) {
        grid->SetColWidths(c, widths[static_cast<size_t>(c)]);
        grid->SetCells(c, 0, headers.value(c));
    }
    return grid;
}

// Start and end depth joined by "～"; empty without a sample.
QString depthText(TSampleId* sample)
{
    if (!sample)
        return QString();
    return sample->GetStDepth().GetText() + QStringLiteral("～") + sample->GetEdDepth().GetText();
}

// A missing value becomes an empty cell, so the internal no-value number is never displayed.
QString valueText(double value, int decimals)
{
    if (quarn::IsNoValueDouble(value))
        return QString();
    return FormatByOption(value, decimals);
}

} // namespace

TCompositeCurveDialog::TCompositeCurveDialog(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("CompositeCurveDialog"));
    setWindowTitle(QStringLiteral("合成粒径加積曲線"));
    resize(1008, 499);

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("ファイル(&F)"));
    mfSave = file->addAction(QStringLiteral("データを保存(&S)"));
    mfClose = file->addAction(QStringLiteral("閉じる(&C)"));
    QMenu* edit = menu->addMenu(QStringLiteral("編集(&E)"));
    meCopyParticleSize = edit->addAction(QStringLiteral("粒径-通過百分率をコピー(&C)"));
    meCopyInfo = edit->addAction(QStringLiteral("石分～均等係数をコピー(&O)"));
    QMenu* help = menu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = help->addAction(QStringLiteral("マニュアル(&M)"));

    CompositeCurveListLabel = new QLabel(QStringLiteral("合成粒径加積曲線リスト"), this);
    CurveList = new QListWidget(this);
    CurveList->setObjectName(QStringLiteral("CurveList"));
    CurveDataGroup = new QGroupBox(QStringLiteral("選択中の合成粒径加積曲線情報"), this);
    CurveNameLabel = new QLabel(QStringLiteral("名前"), CurveDataGroup);
    CurveNameEdit = new QLineEdit(CurveDataGroup);
    CurveNameEdit->setObjectName(QStringLiteral("CurveNameEdit"));
    // Column 0 ticks a test row as a source and column 4 holds its ratio; the handlers below
    // address the columns by these numbers.
    Sheet = makeGrid(CurveDataGroup, QStringLiteral("Sheet"), 5, 2,
                     {QStringLiteral("☑"), QStringLiteral("地点・孔番"), QStringLiteral("深度"), QStringLiteral("試料名"),
                      QStringLiteral("比率")},
                     {28, 84, 84, 79, 43});
    Sheet->SetEditing(true);
    ParticleSizeSheet = makeGrid(this, QStringLiteral("ParticleSizeSheet"), 2, 17,
                                 {QStringLiteral("粒径(mm)"), QStringLiteral("通過百分率(%)")}, {75, 102});
    // The 16 rows are the blank title, nine fractions, the largest size, four percentile sizes and
    // the uniformity coefficient. A figure added in ShowCurveValues needs a row more here.
    InfoSheet = makeGrid(this, QStringLiteral("InfoSheet"), 2, 16, {QString(), QString()}, {93, 51});
    InfoSheet->SetRowHeights(0, 10);
    // The result cells are shown as written, never re-formatted.
    for (TAdvStringGrid* grid : {ParticleSizeSheet, InfoSheet})
        grid->OnGetFloatFormat = [](QObject*, int, int, bool& isFloat, QString&) { isFloat = false; };
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    AddButton = new QPushButton(QStringLiteral("曲線追加"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    EraseButton = new QPushButton(QStringLiteral("曲線削除"), this);
    EraseButton->setObjectName(QStringLiteral("EraseButton"));
    // Keeps Enter in the name field from pressing a button and, say, closing the dialog.
    for (QPushButton* button : {CloseButton, AddButton, EraseButton})
        button->setAutoDefault(false);

    auto* groupLayout = new QVBoxLayout(CurveDataGroup);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(CurveNameLabel);
    nameRow->addWidget(CurveNameEdit, 1);
    groupLayout->addLayout(nameRow);
    groupLayout->addWidget(Sheet, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(CompositeCurveListLabel);
    left->addWidget(CurveList, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(AddButton);
    listButtons->addWidget(EraseButton);
    left->addLayout(listButtons);
    auto* right = new QVBoxLayout;
    auto* results = new QHBoxLayout;
    results->addWidget(ParticleSizeSheet, 1);
    results->addWidget(InfoSheet, 1);
    right->addLayout(results, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(CloseButton);
    right->addLayout(closeRow);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(CurveDataGroup, 2);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(body);

    // Wraps a handler so that it accepts and drops whatever arguments a signal carries, which lets
    // one form serve int, bool and QString signals.
    const auto guarded = [](auto f) { return [f](auto&&...) { quarn::platform::runGuarded(f); }; };
    // Runs once typing has paused, so that not every keystroke triggers a store.
    delay_.SetCallback([this](QObject* control) { quarn::platform::runGuarded([this, control] { OnDelayElapsed(control); }); });
    connect(CurveList, &QListWidget::currentRowChanged, this, guarded([this] { CurveListClick(); }));
    connect(CurveNameEdit, &QLineEdit::textEdited, this, guarded([this] { CurveNameEditChange(); }));
    // Leaving the name field is caught through eventFilter and stores at once instead of waiting
    // for the delay.
    CurveNameEdit->installEventFilter(this);
    // The one exit that gives Accepted. The menu's close() goes through closeEvent and ends as a
    // rejection, though both store the curve.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(AddButton, &QPushButton::clicked, this, guarded([this] { AddButtonClick(); }));
    connect(EraseButton, &QPushButton::clicked, this, guarded([this] { EraseButtonClick(); }));
    connect(mfSave, &QAction::triggered, this, guarded([this] { mfSaveClick(); }));
    connect(mfClose, &QAction::triggered, this, [this] { close(); });
    connect(meCopyParticleSize, &QAction::triggered, this, guarded([this] { meCopyParticleSizeClick(); }));
    connect(meCopyInfo, &QAction::triggered, this, guarded([this] { meCopyInfoClick(); }));
    connect(mhManual, &QAction::triggered, this, [] { OpenManual(1); });

    // The three grids share the navigation helper; the exits store.
    for (TAdvStringGrid* grid : {Sheet, ParticleSizeSheet, InfoSheet}) {
        grid->OnKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers m) { helper_.GridKeyDown(s, key, m); };
        grid->OnClickCell = [this](QObject* s, int c, int r) { helper_.GridClickCell(s, c, r); };
        grid->OnEnter = [this](QObject* s) { helper_.GridEnter(s); };
        grid->OnExit = [this](QObject* s) { quarn::platform::runGuarded([this, s] { SheetExit(s); }); };
    }
    // A key the helper has consumed, or turned into a null character, changes no cell text and
    // starts no delay.
    Sheet->OnKeyPress = [this](QObject* s, QChar& key) {
        if (helper_.GridKeyPress(s, key) || key.isNull())
            return;
        delayControl_ = Sheet;
        delay_.Start(Sheet);
    };
    // Site, depth and sample name come from the test data and are read-only; only the tick and the
    // ratio can be edited.
    Sheet->OnIsFixedCell = [](QObject*, int c, int, bool& fixed) { fixed = c >= 1 && c <= 3; };
    // A tick changes the mix at once, so it is stored and recalculated without the delay.
    Sheet->OnCheckBoxChange = [this](QObject*, int, int, bool) {
        quarn::platform::runGuarded([this] {
            StoreCurve();
            ShowCurveValues();
        });
    };
    Sheet->OnCellValidate = [this](QObject*, int c, int r, QString& value, bool& valid) {
        if (c != 4) {
            valid = false;
            return;
        }
        // The grid writes the text after this returns: the curve takes it
        // now, so the results show what the cell will.
        const QString text = value;
        quarn::platform::runGuarded([this, r, text] {
            // Lets StoreCurve use the new text for this one row in place of the old cell. It is
            // reset straight afterwards, or later stores would keep using this text; row -1
            // matches no sheet row.
            validating_ = {r, text};
            StoreCurve();
            validating_ = {-1, QString()};
            ShowCurveValues();
        });
    };
}

TCompositeCurveDialog::~TCompositeCurveDialog()
{
    // Stops the timer first, so its callback cannot run while the dialog is being taken apart.
    delay_.Cancel();
    // The grids' events call into the helper and this dialog: they go first.
    delete Sheet;
    delete ParticleSizeSheet;
    delete InfoSheet;
}

void TCompositeCurveDialog::MarkModified()
{
    if (TDataManager* document = GetDefaultDataManager())
        document->SetModified(true);
}

// Null when nothing is selected or the index is out of range. StoreCurve and ShowCurveValues then
// do nothing, which is what makes selected_ = -1 a way to switch storing off.
graph_::TCompositeCurveData* TCompositeCurveDialog::SelectedCurve() const
{
    if (!diagram_ || selected_ < 0 || selected_ >= diagram_->GetCompositeCurveCount())
        return nullptr;
    return diagram_->GetCompositeCurve(selected_);
}

// Call it once, before the dialog is shown. It returns false after a message when there is no
// diagram or no test data, since a composite curve needs rows to mix.
bool TCompositeCurveDialog::Setup(graph_::TGrainSizeAdditionCurve* diagram)
{
    diagram_ = diagram;
    organize::TParticleSizeTest* test = graph_::TGrainSizeAdditionCurveParamAdapter::FindTest();
    if (!diagram || !test || test->GetDataCount() == 0) {
        quarn::platform::messageService().showMessage(kNoData);
        return false;
    }
    const int rows = test->GetDataCount();
    Sheet->SetRowCount(rows + 1);
    sourceIds_.clear();
    for (int i = 0; i < rows; ++i) {
        organize::TBasicData* row = test->GetData(i);
        const int r = i + 1;
        // A missing test row still gets an entry, so that sourceIds_[i] keeps belonging to sheet
        // row i + 1.
        sourceIds_.push_back(row ? row->GetId() : quarn::NoValueInt);
        TSite* site = row ? row->GetSite() : nullptr;
        TSampleId* sample = row ? row->GetSample() : nullptr;
        Sheet->SetCells(1, r, site ? site->GetName() : QString());
        Sheet->SetCells(2, r, depthText(sample));
        Sheet->SetCells(3, r, sample ? sample->GetSampleName() : QString());
        Sheet->SetCells(4, r, QStringLiteral("1"));
        Sheet->AddCheckBox(0, r, false);
    }
    if (diagram_->GetCompositeCurveCount() > 0) {
        {
            // Blocked so that filling the list does not run CurveListClick; it is called once
            // below, when the list is complete.
            const QSignalBlocker block(CurveList);
            for (int i = 0; i < diagram_->GetCompositeCurveCount(); ++i)
                CurveList->addItem(diagram_->GetCompositeCurve(i)->composite_curve_title.GetValue());
            CurveList->setCurrentRow(0);
        }
        CurveListClick();
    } else {
        EnableCurveData(false);
    }
    return true;
}

// The add button lies outside the group and stays usable, so a first curve can be made while the
// editor is disabled.
void TCompositeCurveDialog::EnableCurveData(bool enabled)
{
    CurveDataGroup->setEnabled(enabled);
    CurveNameEdit->setEnabled(enabled);
    Sheet->setEnabled(enabled);
}

// Writes the name, ticked rows and ratios to the selected curve. It is called from many events,
// often several times for one action, so it compares first and marks the document only for a real
// difference.
void TCompositeCurveDialog::StoreCurve()
{
    graph_::TCompositeCurveData* curve = SelectedCurve();
    if (!curve)
        return;
    bool changed = false;
    const QString name = CurveNameEdit->text();
    if (curve->composite_curve_title.GetValue() != name) {
        curve->composite_curve_title = name;
        changed = true;
    }
    // Two parallel lists: with ids 11, 12, 13 in the sheet, rows 1 and 3 ticked and ratios 2 and
    // 1, ids becomes {11, 13} and ratios {2, 1}.
    std::vector<int32_t> ids;
    std::vector<int32_t> ratios;
    for (int i = 0; i < static_cast<int>(sourceIds_.size()); ++i) {
        bool ticked = false;
        // A row without a check box is treated like an unticked one.
        if (!Sheet->GetCheckBoxState(0, i + 1, ticked) || !ticked)
            continue;
        // During cell validation the grid still holds the old ratio, so the pending text is taken
        // for that row.
        const QString text = validating_.first == i + 1 ? validating_.second : Sheet->Cells(4, i + 1);
        ids.push_back(sourceIds_[static_cast<size_t>(i)]);
        ratios.push_back(quarn::TextToInt(text, 1));
    }
    // The counts are compared first, which keeps the indexes of the loop below within the curve's
    // own lists.
    bool same = curve->GetSourceCount() == static_cast<int>(ids.size()) &&
                curve->GetRatioCount() == static_cast<int>(ratios.size());
    for (size_t i = 0; same && i < ids.size(); ++i)
        same = curve->GetSourceId(static_cast<int>(i)) == ids[i] && curve->GetRatio(static_cast<int>(i)) == ratios[i];
    if (!same) {
        curve->SetSources(ids, ratios);
        changed = true;
    }
    // The list entry follows the name field, so a rename is visible without reloading the list.
    if (QListWidgetItem* item = CurveList->item(selected_))
        item->setText(name);
    if (changed)
        MarkModified();
}

// Shows what the curve object holds, not what the sheet shows: after an edit StoreCurve has to run
// first, or the results lag behind.
void TCompositeCurveDialog::ShowCurveValues()
{
    graph_::TCompositeCurveData* curve = SelectedCurve();
    if (!curve)
        return;
    ParticleSizeSheet->ClearNormalRows(1, ParticleSizeSheet->RowCount() - 1);
    InfoSheet->ClearNormalRows(1, InfoSheet->RowCount() - 1);
    const int points = curve->GetParticleCount();
    // The sheet only grows. Rows left over from a longer curve were blanked above and stay empty.
    if (ParticleSizeSheet->RowCount() < points + 1)
        ParticleSizeSheet->SetRowCount(points + 1);
    for (int i = 0; i < points; ++i) {
        // Read from the end, so the sheet lists the points in the reverse of the curve's order:
        // with 5 points, row 1 shows point 4.
        const organize::TParticle& particle = curve->GetParticle(points - 1 - i);
        const double size = particle.size.GetValue();
        ParticleSizeSheet->SetCells(0, i + 1, quarn::FormatFloatDecimals(size, DecimalsByMagnitude(size, -2), false));
        ParticleSizeSheet->SetCells(1, i + 1, quarn::FormatFloatDecimals(particle.percent.GetValue(), 1, false));
    }
    int row = 1;
    for (const TFractionRow& fraction : kFractions) {
        InfoSheet->SetCells(0, row, QString::fromUtf8(fraction.title));
        InfoSheet->SetCells(1, row, valueText(curve->GetFractionPercent(fraction.from, fraction.to), 1));
        ++row;
    }
    InfoSheet->SetCells(0, row, QStringLiteral("最大粒径(mm)"));
    InfoSheet->SetCells(1, row, valueText(curve->GetMaxParticleSize(), -2));
    ++row;
    // The order sets the rows. The 60 and 10 percent sizes are kept for the coefficient below;
    // comparing doubles with == is exact here because these are small whole numbers.
    const double percents[] = {60, 50, 30, 10};
    double d60 = quarn::NoValueDouble;
    double d10 = quarn::NoValueDouble;
    for (double percent : percents) {
        const double d = curve->GetParticleSizeAt(percent);
        if (percent == 60)
            d60 = d;
        if (percent == 10)
            d10 = d;
        InfoSheet->SetCells(0, row, QString::number(static_cast<int>(percent)) + QStringLiteral("%粒径(mm)"));
        InfoSheet->SetCells(1, row, valueText(d, -2));
        ++row;
    }
    InfoSheet->SetCells(0, row, QStringLiteral("均等係数"));
    // The uniformity coefficient is D60 / D10: 0.6 mm over 0.1 mm gives 6. If either size is
    // missing or D10 is 0, the cell stays blank from the clearing above.
    if (!quarn::IsNoValueDouble(d60) && !quarn::IsNoValueDouble(d10) && d10 != 0)
        InfoSheet->SetCells(1, row, quarn::FormatFloatByMode(d60 / d10, 9, 0));
}

// Moves the editor to the list's current row. It also serves as the common loading step after
// Setup, adding and erasing, which call it directly while the list's signals are blocked.
void TCompositeCurveDialog::CurveListClick()
{
    // Must come before selected_ changes: the editor still shows the previous curve, and a later
    // store would write that content into the newly selected one.
    StoreCurve();
    QListWidgetItem* item = CurveList->currentItem();
    if (!item || CurveList->currentRow() < 0)
        return;
    selected_ = CurveList->currentRow();
    graph_::TCompositeCurveData* curve = SelectedCurve();
    if (!curve)
        return;
    {
        const QSignalBlocker block(CurveNameEdit);
        CurveNameEdit->setText(curve->composite_curve_title.GetValue());
    }
    const int rows = static_cast<int>(sourceIds_.size());
    // Every row goes back to unticked and ratio 1, so nothing of the previous curve remains on
    // rows the new one does not use.
    for (int r = 1; r <= rows; ++r) {
        Sheet->SetCheckBoxState(0, r, false);
        Sheet->SetCells(4, r, QStringLiteral("1"));
    }
    // Lets each sheet row serve one source only. If id 5 stands in two rows and twice in the
    // curve, the first source ticks the first row and the second source the next one. A source
    // with no free matching row ticks nothing.
    std::vector<bool> taken(sourceIds_.size(), false);
    for (int s = 0; s < curve->GetSourceCount(); ++s) {
        const int32_t id = curve->GetSourceId(s);
        for (int i = 0; i < rows; ++i) {
            if (taken[static_cast<size_t>(i)] || sourceIds_[static_cast<size_t>(i)] != id)
                continue;
            taken[static_cast<size_t>(i)] = true;
            Sheet->SetCheckBoxState(0, i + 1, true);
            // A curve may hold fewer ratios than sources; the ratio cell is then left empty.
            const int32_t ratio = s < curve->GetRatioCount() ? curve->GetRatio(s) : quarn::NoValueInt;
            Sheet->SetCells(4, i + 1, quarn::IsNoValue(ratio) ? QString() : QString::number(ratio));
            break;
        }
    }
    ShowCurveValues();
}

void TCompositeCurveDialog::CurveNameEditChange()
{
    // Remembered because a flush has to know which control was waiting, and the timer is asked
    // only whether it is pending.
    delayControl_ = CurveNameEdit;
    delay_.Start(CurveNameEdit);
}

void TCompositeCurveDialog::CurveNameEditExit()
{
    StoreCurve();
}

// A new name does not alter the distribution, so the results are redrawn only when the sheet was
// being edited.
void TCompositeCurveDialog::OnDelayElapsed(QObject* control)
{
    StoreCurve();
    if (control == Sheet)
        ShowCurveValues();
}

// Carries out a waiting evaluation now and tells whether there was one.
bool TCompositeCurveDialog::FlushDelayedEvaluation()
{
    if (!delay_.IsPending())
        return false;
    QObject* control = delayControl_;
    // Cancelled before the handler runs, so the same evaluation cannot happen a second time when
    // the delay would have ended.
    delay_.Cancel();
    OnDelayElapsed(control);
    return true;
}

// Shared by all three grids. The helper's own exit handling comes last, after the data is stored
// and shown.
void TCompositeCurveDialog::SheetExit(QObject* sender)
{
    StoreCurve();
    ShowCurveValues();
    helper_.GridExit(sender);
}

void TCompositeCurveDialog::AddButtonClick()
{
    if (!diagram_)
        return;
    // Saves the edits of the curve shown so far before the new one takes over the editor.
    StoreCurve();
    auto curve = std::make_shared<graph_::TCompositeCurveData>();
    curve->composite_curve_title = kNewCurveName;
    diagram_->AddCompositeCurve(curve);
    // Needed here because the stores compare against existing curves and would not notice that one
    // was added.
    MarkModified();
    {
        const QSignalBlocker block(CurveList);
        CurveList->addItem(kNewCurveName);
        // The new curve was added to the diagram just before, so the last list row has to stand
        // for it.
        CurveList->setCurrentRow(CurveList->count() - 1);
    }
    CurveListClick();
    EnableCurveData(true);
}

void TCompositeCurveDialog::EraseButtonClick()
{
    // Brings the list entry up to date, so that the question shows the name as typed.
    StoreCurve();
    graph_::TCompositeCurveData* curve = SelectedCurve();
    if (!curve)
        return;
    QListWidgetItem* item = CurveList->item(selected_);
    if (!quarn::platform::messageService().askYesNo((item ? item->text() : QString()) + QStringLiteral("を削除します")))
        return;
    // Removed by id, since several curves may bear the same name; each new one starts with the
    // same default.
    diagram_->RemoveCompositeCurve(curve->GetId());
    MarkModified();
    // Kept because selected_ is cleared below, while the position is still needed to choose the
    // next curve.
    int index = selected_;
    {
        // Taking out the current item makes the list report a new row. CurveListClick would then
        // run with selected_ still set and store the erased curve's sheet into its successor.
        const QSignalBlocker block(CurveList);
        delete CurveList->takeItem(index);
    }
    // The sheet still shows the deleted curve: no store may reach the curve
    // that takes its place.
    selected_ = -1;
    // The curve after the erased one moves up into its index and is selected. Only when the last
    // was erased does the index step back: with three curves, erasing index 2 leaves two and
    // selects 1.
    if (index >= CurveList->count()) {
        if (CurveList->count() == 0) {
            EnableCurveData(false);
            return;
        }
        --index;
    }
    {
        const QSignalBlocker block(CurveList);
        CurveList->setCurrentRow(index);
    }
    CurveListClick();
}

// Writes both result grids as they are shown, one below the other. False means cancelled or
// failed; only a failure brings a message.
bool TCompositeCurveDialog::mfSaveClick()
{
    QString path;
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("データを保存"), QStringLiteral("CSVファイル(*.csv)|*.csv|テキストファイル(*.txt)|*.txt"),
            QStringLiteral("csv"), path))
        return false;
    const int p = ParticleSizeSheet->RowCount();
    const int q = InfoSheet->RowCount();
    quarn::TTextSheet sheet;
    // With 17 and 16 grid rows, the first title is in row 0, the sizes with their heading in rows
    // 1 to 17, row 18 is blank, the second title is in row 19 and the figures fill rows 20 to 34.
    sheet.Resize(2, p + q + 4);
    sheet.SetCellText(0, 0, QStringLiteral("粒度分布"));
    for (int r = 0; r < p; ++r)
        for (int c = 0; c < 2; ++c)
            sheet.SetCellText(c, r + 1, ParticleSizeSheet->Cells(c, r));
    sheet.SetCellText(0, p + 2, QStringLiteral("各種データ"));
    // Starts at 1 because the info sheet's title row is empty.
    for (int r = 1; r < q; ++r)
        for (int c = 0; c < 2; ++c)
            sheet.SetCellText(c, p + 2 + r, InfoSheet->Cells(c, r));
    // The extension of the chosen path decides the format, in upper or lower case; anything but
    // csv is saved as format 0.
    const int format = QFileInfo(path).suffix().toLower() == QLatin1String("csv") ? 1 : 0;
    // A failed write looks like nothing happened unless it is said.
    if (!sheet.SaveToFile(path, format)) {
        quarn::platform::messageService().showMessage(QStringLiteral("保存に失敗しました"));
        return false;
    }
    return true;
}

void TCompositeCurveDialog::meCopyParticleSizeClick()
{
    // Takes the whole grid with its heading row, whatever is selected on screen.
    const TGridRect all{0, 0, ParticleSizeSheet->ColCount() - 1, ParticleSizeSheet->RowCount() - 1};
    if (!quarn::advstringgrid::CopySelectionToClipboard(*ParticleSizeSheet, true, &all))
        quarn::platform::messageService().showMessage(QStringLiteral("クリップボードへのコピーに失敗しました"));
}

void TCompositeCurveDialog::meCopyInfoClick()
{
    // Starts at row 1 to leave out the empty title row.
    const TGridRect rows{0, 1, InfoSheet->ColCount() - 1, InfoSheet->RowCount() - 1};
    if (!quarn::advstringgrid::CopySelectionToClipboard(*InfoSheet, true, &rows))
        quarn::platform::messageService().showMessage(QStringLiteral("クリップボードへのコピーに失敗しました"));
}

// The event is only observed and then passed on, so the field still does its own focus handling.
bool TCompositeCurveDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CurveNameEdit && event->type() == QEvent::FocusOut)
        quarn::platform::runGuarded([this] { CurveNameEditExit(); });
    return QDialog::eventFilter(watched, event);
}

void TCompositeCurveDialog::closeEvent(QCloseEvent* event)
{
    quarn::platform::runGuarded([this] { StoreCurve(); });
    QDialog::closeEvent(event);
}

// Both accept and reject arrive here, so the Close button and Escape store alike. A window close
// has already stored in closeEvent; the second store finds no difference and changes nothing.
void TCompositeCurveDialog::done(int result)
{
    // Every way out stores the selected curve first.
    quarn::platform::runGuarded([this] { StoreCurve(); });
    // No delayed store may run once the dialog has finished.
    delay_.Cancel();
    QDialog::done(result);
}

// True only when the dialog was left by its Close button. False does not mean that nothing
// changed: edits reach the diagram as they are made and stay after Escape or a window close.
bool RunCompositeCurveDialog(QWidget* owner, graph_::TGrainSizeAdditionCurve* diagram)
{
    TCompositeCurveDialog dialog(owner);
    if (!dialog.Setup(diagram))
        return false;
    return quarn::platform::execModal(dialog) == QDialog::Accepted;
}
