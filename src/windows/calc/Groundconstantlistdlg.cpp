/*
 * Gathers the adopted results of the calculation sheets for one data set into a single grid. Show
 * creates the window and Setup fills the tabs. After that a tab change, an activation, an options
 * change and a reordering of the items all end in BuildSheet, which clears and refills the whole
 * grid. Only FormActivate recalculates the sheets first; the other paths show the results as they
 * stand. BuildSheet reserves columns through columnsOf before it writes them, so the two must
 * agree, and it leaves layerCount_ and layerColors_ for the cell colour callback.
 */
#include "windows/calc/Groundconstantlistdlg.h"

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Representivepscalc.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Savewholegrid.h"
#include "platform/Messageservice.h"
#include "platform/Optionschanged.h"
#include "platform/widgets/Calcsheetlisthook.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "strata/Stratagraphymanager.h"
#include "values/Numformat.h"
#include "windows/calc/Calcformutil.h"
#include "windows/calc/Calcwindowwatch.h"
#include "windows/calc/Deformationmodulusutil.h"
#include "windows/calc/Sortingitemsdlg.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Set in Show and cleared by the destructor. The window deletes itself on close, so without that
// clearing the next Show would use a dead pointer.
TGroundConstantListDialog* instance = nullptr;

// False for a null object and for one of another type, since the cast then gives null. Both
// columnsOf and BuildSheet ask this function, which keeps the reserved and the written E0 columns
// equal.
bool e0WithFactors(calc::TBasicCalcObject* object)
{
    auto* e0 = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object);
    if (!e0)
        return false;
    const ecCompliantStandard standard = e0->GetCompliantStandard();
    return standard == ecCompliantStandard::road_bridge || standard == ecCompliantStandard::railroad;
}

// Must return just as many columns as the matching case in BuildSheet advances col. Sheets of
// kinds 1, 5 and 6 (with factors) give 1 + 2 + 3 = 6, so the grid gets 3 + 6 = 9 columns and the
// last one written is 8.
int columnsOf(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    switch (sheet->GetKind()) {
    case 5:
        return 2;
    case 6:
        return e0WithFactors(object) ? 3 : 1;
    default:
        return 1;
    }
}

} // namespace

QString TGroundConstantListDialog::FactorText(double value)
{
    // As the E0 window shows them: 0.125 and 0.25 of the shear-wave method
    // cut to whole numbers read as 0.
    return TDeformationModulusCalcFormUtilBase::FactorText(value);
}

QString TGroundConstantListDialog::Title()
{
    return QStringLiteral("土質定数一覧表");
}

TGroundConstantListDialog::TGroundConstantListDialog(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("GroundConstantListDialog"));
    // Closing destroys the object, so a later Show starts with a new window, new tabs and a new
    // grid.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("検討結果一覧表"));
    resize(961, 541);

    DialogMenu = new QMenuBar(this);
    QMenu* file = DialogMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mfSave = file->addAction(QStringLiteral("シートを保存"));
    file->addSeparator();
    mfPrint = file->addAction(QStringLiteral("シートを印刷(&P)"));
    file->addSeparator();
    mfClose = file->addAction(QStringLiteral("閉じる(&C)"));
    QMenu* edit = DialogMenu->addMenu(QStringLiteral("編集(&E)"));
    meSheetCopy = edit->addAction(QStringLiteral("シートをコピー(&S)"));
    edit->addSeparator();
    meChangeColumn = edit->addAction(QStringLiteral("項目を並べ替え(&A)"));
    QMenu* help = DialogMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = help->addAction(QStringLiteral("マニュアル(&M)"));

    SummarySheet = new TAdvStringGrid(this);
    SummarySheet->setObjectName(QStringLiteral("SummarySheet"));
    quarn::advstringgrid::SetStandardLook(SummarySheet, font());
    SummarySheet->SetColCount(3);
    SummarySheet->SetRowCount(3);
    SummarySheet->SetFixedRows(2);
    SummarySheet->SetFixedCols(1);
    SummarySheet->SetColWidths(0, 10);
    // Runs whenever a cell's colour is asked for, so it works from the copies BuildSheet left
    // rather than from the layers themselves. Rows 0 and 1 are headers, so row 2 is layer 0. With
    // no layers the one blank row has index 0, which is not below layerCount_ 0, and stays
    // uncoloured.
    SummarySheet->OnGetCellColor = [this](QObject*, int col, int row, int, int& background, int&) {
        // The symbol cell of each layer in the layer's colour.
        const int index = row - 2;
        if (col == 2 && index >= 0 && index < layerCount_ && index < static_cast<int>(layerColors_.size()))
            background = layerColors_[static_cast<size_t>(index)];
    };
    GroupTabs = new QTabBar(this);
    GroupTabs->setShape(QTabBar::RoundedSouth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(DialogMenu);
    layout->addWidget(SummarySheet, 1);
    layout->addWidget(GroupTabs);

    // Turns a member function into a slot that runs under runGuarded. The lambda takes no
    // parameters, so the tab index and the checked flag sent by the signals are dropped; handlers
    // read the current state themselves.
    const auto guarded = [this](void (TGroundConstantListDialog::*handler)()) {
        return [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(GroupTabs, &QTabBar::currentChanged, this, guarded(&TGroundConstantListDialog::GroupTabsChange));
    connect(mfSave, &QAction::triggered, this, guarded(&TGroundConstantListDialog::mfSaveClick));
    connect(mfPrint, &QAction::triggered, this, guarded(&TGroundConstantListDialog::mfPrintClick));
    connect(mfClose, &QAction::triggered, this, guarded(&TGroundConstantListDialog::mfCloseClick));
    connect(meSheetCopy, &QAction::triggered, this, guarded(&TGroundConstantListDialog::meSheetCopyClick));
    connect(meChangeColumn, &QAction::triggered, this, guarded(&TGroundConstantListDialog::meChangeColumnClick));
    connect(mhManual, &QAction::triggered, this, guarded(&TGroundConstantListDialog::mhManualClick));

    util_ = std::make_unique<TBasicCalcFormUtil>(this);
    guard_ = new TActivationGuard(this, [this] { quarn::platform::runGuarded([this] { FormActivate(); }); });
    // With delete-on-close set, close() only schedules the deletion, so the watch is not destroyed
    // while its own callback is still running.
    watch_ = std::make_unique<TDocumentWatch>([this] { close(); }, true);
    // The headers name the display units: a change in the general settings
    // rebuilds the list at once.
    optionsHandler_ =
        quarn::platform::AddOptionsChangedHandler([this] { quarn::platform::runGuarded([this] { BuildSheet(); }); });
}

TGroundConstantListDialog::~TGroundConstantListDialog()
{
    // The handler captured this window; left registered, the next options change would call
    // BuildSheet on a destroyed object.
    quarn::platform::RemoveOptionsChangedHandler(optionsHandler_);
    // The comparison leaves the pointer alone when the window being destroyed is not the
    // registered one.
    if (instance == this)
        instance = nullptr;
}

TGroundConstantListDialog* TGroundConstantListDialog::Instance()
{
    return instance;
}

bool TGroundConstantListDialog::Show(QWidget* owner)
{
    if (!instance) {
        instance = new TGroundConstantListDialog(owner);
        if (!instance->Setup()) {
            // The destructor resets the instance pointer, so after a failed setup the next call
            // tries again from the start.
            delete instance;
            return false;
        }
    }
    // An existing window may be covered by others or lack the focus, so showing it is not enough:
    // it is raised and activated too.
    instance->show();
    instance->raise();
    instance->activateWindow();
    return true;
}

bool TGroundConstantListDialog::Setup()
{
    FillGroupTabs();
    return true;
}

void TGroundConstantListDialog::FillGroupTabs()
{
    // Tabs come before the sheet because BuildSheet takes the data set from the current tab.
    FillAllGroupTabs(GroupTabs);
    BuildSheet();
}

// Works in two passes: the first collects the sheets with data for the group and counts their
// columns, the second sizes the grid and writes it. Missing managers are tolerated: without groups
// or sheets the layer columns remain, and without layers one blank row does.
void TGroundConstantListDialog::BuildSheet()
{
    TGroupManager* groups = GetCurrentGroupManager();
    TCalcManager* registry = GetCurrentCalcManager();
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    int index = GroupTabs->currentIndex();
    const int groupCount = groups ? groups->GetGroupCount() : 0;
    // The tab index serves directly as the group index. An empty tab bar gives -1, and a bar with
    // more tabs than groups can point past the end; tab 3 with two groups falls back to 0.
    if (index < 0 || index >= groupCount) {
        index = 0;
        // Without the blocker the tab change would signal GroupTabsChange and start a second
        // BuildSheet inside this one.
        const QSignalBlocker block(GroupTabs);
        if (GroupTabs->count() > 0)
            GroupTabs->setCurrentIndex(0);
    }
    // The no-value id stands for "no group" and skips the search for sheets below.
    const int32_t groupId = groupCount > 0 ? groups->GetGroup(index)->GetId() : quarn::NoValueInt;

    std::vector<std::pair<calc::TBasicCalc*, calc::TBasicCalcObject*>> columns;
    int extra = 0;
    if (registry && !quarn::IsNoValue(groupId))
        for (int i = 0; i < registry->GetCalcCount(); ++i) {
            calc::TBasicCalc* sheet = registry->GetCalc(i);
            if (!sheet || sheet->GetKind() > 100)
                continue;
            // A sheet that does not cover this data set takes no column, so the grid's width can
            // change from tab to tab.
            calc::TBasicCalcObject* object = sheet->FindObjectByGroup(groupId);
            if (!object)
                continue;
            columns.emplace_back(sheet, object);
            extra += columnsOf(sheet, object);
        }

    std::vector<TLayer*> layers;
    if (strata)
        for (int i = 0; i < strata->GetLayerManager().GetLayerCount(); ++i)
            layers.push_back(strata->GetLayerManager().GetLayer(i));
    // Count and colours are renewed together, before the grid is resized, so that the colour
    // callback matches the new rows.
    layerCount_ = static_cast<int>(layers.size());
    layerColors_.clear();
    for (TLayer* layer : layers)
        layerColors_.push_back(layer->GetColor());

    TAdvStringGrid* grid = SummarySheet;
    // Runs over the old size, before the new counts are set. Merged headers from the former layout
    // would otherwise stay over columns that now belong to another sheet.
    for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r) {
            grid->SplitCells(c, r);
            grid->SetCells(c, r, QString());
        }
    // Three leading columns are the narrow fixed one, the name and the symbol. Two header rows are
    // fixed and at least one row follows them, so four layers give 6 rows and none gives 3.
    grid->SetColCount(3 + extra);
    grid->SetRowCount(2 + (layers.empty() ? 1 : static_cast<int>(layers.size())));
    grid->SetCells(1, 0, QStringLiteral("層名"));
    grid->MergeCells(1, 0, 1, 2);
    grid->SetCells(2, 0, QStringLiteral("記号"));
    grid->MergeCells(2, 0, 1, 2);
    for (size_t i = 0; i < layers.size(); ++i) {
        grid->SetCells(1, 2 + static_cast<int>(i), layers[i]->GetName());
        grid->SetCells(2, 2 + static_cast<int>(i), layers[i]->GetSymbol());
    }

    const TDocumentOptions& options = GetCurrentOptions();
    const QString modulusUnit = options.GetDeformationModulusUnitText();
    int col = 3;
    for (const auto& [sheet, object] : columns) {
        const int32_t kind = sheet->GetKind();
        // The object is captured by a copy of its own because a structured binding cannot be
        // captured directly before C++20. The result can be null for a layer the object has no row
        // for, and callers must test it.
        const auto rowOf = [&, object = object](size_t i) { return object->FindDataByLayer(layers[i]->GetId()); };
        // Writes at the present value of col, captured by reference, and does not advance it; each
        // case does that afterwards. Layers without a row keep the blank text set by the clearing
        // loop.
        const auto single = [&](const QString& top, const QString& bottom) {
            grid->SetCells(col, 0, top);
            grid->SetCells(col, 1, bottom);
            for (size_t i = 0; i < layers.size(); ++i)
                if (calc::TBasicCalcData* row = rowOf(i))
                    grid->SetCells(col, 2 + static_cast<int>(i), row->GetResultText());
        };
        switch (kind) {
        case 1:
            single(QStringLiteral("代表N値"), QString());
            ++col;
            break;
        case 2:
            single(QStringLiteral("単位体積重量"), QStringLiteral("γt (kN/㎥)"));
            ++col;
            break;
        case 3:
            single(QStringLiteral("粘着力"), QStringLiteral("c (kN/㎡)"));
            ++col;
            break;
        case 4:
            single(options.GetShearResistanceName() == ecShearResistanceName::inner_friction_angle
                       ? QStringLiteral("内部摩擦角")
                       : QStringLiteral("せん断抵抗角"),
                   QStringLiteral("φ (度)"));
            ++col;
            break;
        case 5:
            grid->SetCells(col, 0, QStringLiteral("せん断速度(m/sec)"));
            // The upper header spans both wave columns, while row 1 stays split to name each of
            // them.
            grid->MergeCells(col, 0, 2, 1);
            grid->SetCells(col, 1, QStringLiteral("P波"));
            grid->SetCells(col + 1, 1, QStringLiteral("S波"));
            for (size_t i = 0; i < layers.size(); ++i)
                if (auto* row = dynamic_cast<calc::TRepresentivePSCalcData*>(rowOf(i))) {
                    grid->SetCells(col, 2 + static_cast<int>(i), row->GetPResultText());
                    grid->SetCells(col + 1, 2 + static_cast<int>(i), row->GetSResultText());
                }
            col += 2;
            break;
        case 6: {
            single(QStringLiteral("変形係数"), QStringLiteral("E0(") + modulusUnit + QLatin1Char(')'));
            ++col;
            // Leaves the case after one column, which is the width columnsOf counted for an E0
            // object without factors.
            if (!e0WithFactors(object))
                break;
            // The cast needs no null test here, since e0WithFactors has just succeeded with the
            // same one on this object.
            const bool bridge = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object)->GetCompliantStandard() ==
                                ecCompliantStandard::road_bridge;
            grid->SetCells(col, 0, QStringLiteral("換算係数α"));
            grid->MergeCells(col, 0, 2, 1);
            grid->SetCells(col, 1, bridge ? QStringLiteral("地震時以外") : QStringLiteral("永久作用検討時"));
            grid->SetCells(col + 1, 1, bridge ? QStringLiteral("地震時") : QStringLiteral("それ以外"));
            for (size_t i = 0; i < layers.size(); ++i) {
                calc::TBasicCalcData* row = rowOf(i);
                if (!row)
                    continue;
                // The factor columns are found by name in each row. If either is absent the row is
                // skipped, so a layer shows both factors or neither.
                const int32_t a1 = row->IndexOfColumn(QStringLiteral("換算係数α1"));
                const int32_t a2 = row->IndexOfColumn(QStringLiteral("換算係数α2"));
                if (!row->GetColumn(a1) || !row->GetColumn(a2))
                    continue;
                grid->SetCells(col, 2 + static_cast<int>(i),
                               FactorText(TDeformationModulusCalcFormUtilBase::FactorValue(row, a1)));
                grid->SetCells(col + 1, 2 + static_cast<int>(i),
                               FactorText(TDeformationModulusCalcFormUtilBase::FactorValue(row, a2)));
            }
            col += 2;
            break;
        }
        case 7:
            single(QStringLiteral("変形係数"), QStringLiteral("Ed(") + modulusUnit + QLatin1Char(')'));
            ++col;
            break;
        case 8:
            single(QStringLiteral("変形係数"), QStringLiteral("Es(") + modulusUnit + QLatin1Char(')'));
            ++col;
            break;
        case 9:
            single(QStringLiteral("変形係数"), QStringLiteral("E(") + modulusUnit + QLatin1Char(')'));
            ++col;
            break;
        case 10:
            single(QStringLiteral("透水係数"), QStringLiteral("k (") + options.GetPermeabilityUnitText() + QLatin1Char(')'));
            ++col;
            break;
        default:
            // A kind without a column here still took one in the count.
            ++col;
            break;
        }
    }
    // Column 0 keeps the width given in the constructor. Merged cells are measured only where
    // their span has x equal to 0, so a title lying across two columns does not stretch one of
    // them.
    for (int c = 1; c < grid->ColCount(); ++c) {
        int width = 0;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (!grid->IsMergedCell(c, r) || grid->CellSpan(c, r).x() == 0)
                width = std::max(width, grid->fontMetrics().horizontalAdvance(grid->Cells(c, r)));
        // A widest text of 60 pixels gives a column of 72.
        grid->SetColWidths(c, width + 4 + 8);
    }
}

void TGroundConstantListDialog::FormActivate()
{
    // Derived values only: the document's modified mark stays as it was.
    TDataManager* document = GetCurrentDataManager();
    // Read before the loop because recalculating may set the mark; the saved value is written back
    // once all sheets are done.
    const bool modified = document && document->IsModified();
    // No filter on the kind here: the auxiliary sheets get no column but are recalculated as well.
    if (TCalcManager* registry = GetCurrentCalcManager())
        for (int i = 0; i < registry->GetCalcCount(); ++i)
            if (calc::TBasicCalc* sheet = registry->GetCalc(i))
                sheet->RecalculateAll();
    if (document)
        document->SetModified(modified);
    // Comes last, so the grid is filled from the fresh results.
    GroupTabsChange();
}

void TGroundConstantListDialog::GroupTabsChange()
{
    BuildSheet();
}

void TGroundConstantListDialog::mfSaveClick()
{
    // The path goes in as the suggested name and comes back as the chosen one. "list" then becomes
    // "list.txt", while "list.csv" keeps its ending; a cancelled dialog writes nothing.
    QString path = MakeOutputFileName(Title(), GroupTabs, -1);
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("シートを保存"), quarn::advstringgrid::WholeGridSaveFilter(), QStringLiteral("txt"), path))
        return;
    // The dialog's default extension, for a name typed without one.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    util_->SaveGridToFile(SummarySheet, path);
}

void TGroundConstantListDialog::mfPrintClick()
{
    PrintGridWithTitle(GroupTabs, Title(), SummarySheet);
}

void TGroundConstantListDialog::mfCloseClick()
{
    close();
}

void TGroundConstantListDialog::meSheetCopyClick()
{
    SummarySheet->CopyGridToClipboard();
}

void TGroundConstantListDialog::meChangeColumnClick()
{
    if (!TSortingItemsDialog::Execute(this))
        return;
    // The order of the sheets is shared with the sheet list elsewhere, so that list is asked to
    // refresh before this grid is rebuilt in the new order.
    quarn::platform::RequestCalcSheetListRefresh();
    BuildSheet();
}

void TGroundConstantListDialog::mhManualClick()
{
    OpenManual(1);
}
