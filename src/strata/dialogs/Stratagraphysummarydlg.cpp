/*
 * Builds a read-only grid from the collected layer information, with one tab per data set. Prepare
 * brings the information in step with the document, fills the tabs and shows the first one; later
 * tab changes pass through GroupTabsChange to ShowGroup. tabObjects_ translates a tab index into
 * its information object, so tabs and vector are filled together in FillGroupTabs. Saving,
 * printing and copying use the sheet as ShowGroup left it.
 */
#include "strata/dialogs/Stratagraphysummarydlg.h"

#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "strata/Layerinformation.h"
#include "strata/Stratagraphymanager.h"
#include "strata/dialogs/Stratasheetutil.h"
#include "values/Numformat.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Wraps a callable for use as a slot. The generic lambda accepts and drops whatever the signal
// sends, such as the bool of triggered or the int of currentChanged, so one wrapper serves both.
// The callable is captured by copy because the connection outlives the constructor that made it.
template <typename F> auto guarded(F f)
{
    return [f](auto&&...) { quarn::platform::runGuarded(f); };
}

// Restoring in the destructor ends the wait cursor on every way out of the scope, an exception
// included. Qt stacks override cursors, so nested uses undo only their own.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TStratagraphySummaryTableDialog::TStratagraphySummaryTableDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("地層総括表"));
    setSizeGripEnabled(true);
    resize(1008, 525);
    DialogMenu = new QMenuBar(this);
    QMenu* file = DialogMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mfSave = file->addAction(QStringLiteral("シートを保存"));
    file->addSeparator();
    mfPrint = file->addAction(QStringLiteral("シートを印刷(&P)"));
    file->addSeparator();
    mfClose = file->addAction(QStringLiteral("閉じる(&C)"));
    QMenu* edit = DialogMenu->addMenu(QStringLiteral("編集(&E)"));
    meSheetCopy = edit->addAction(QStringLiteral("シートをコピー(&S)"));
    QMenu* help = DialogMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = help->addAction(QStringLiteral("マニュアル(&M)"));
    connect(mfSave, &QAction::triggered, this, guarded([this] { mfSaveClick(); }));
    connect(mfPrint, &QAction::triggered, this, guarded([this] { mfPrintClick(); }));
    connect(mfClose, &QAction::triggered, this, guarded([this] { mfCloseClick(); }));
    connect(meSheetCopy, &QAction::triggered, this, guarded([this] { meSheetCopyClick(); }));
    connect(mhManual, &QAction::triggered, this, guarded([this] { mhManualClick(); }));

    SummarySheet = new TAdvStringGrid(this);
    SummarySheet->SetColCount(7);
    SummarySheet->SetFixedCols(0);
    SummarySheet->SetFixedRows(1);
    SummarySheet->SetRowCount(2);
    const int widths[7] = {204, 47, 96, 96, 64, 90, 357};
    const char16_t* captions[7] = {u"層名", u"記号", u"主な地質", u"主な色調", u"平均N値", u"N値分布", u"備考"};
    for (int c = 0; c < 7; ++c) {
        SummarySheet->SetColWidths(c, widths[c]);
        SummarySheet->SetCells(c, 0, QString::fromUtf16(captions[c]));
    }
    // Every cell answers edNone, which is what makes the whole sheet read-only.
    SummarySheet->OnGetEditorType = [](QObject*, int, int, TEditorType& editor) { editor = edNone; };
    quarn::advstringgrid::SetStandardLook(SummarySheet, font());

    GroupTabs = new QTabBar(this);
    GroupTabs->setShape(QTabBar::RoundedSouth);
    GroupTabs->setUsesScrollButtons(true);
    GroupTabs->setExpanding(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setMenuBar(DialogMenu);
    outer->addWidget(SummarySheet, 1);
    outer->addWidget(GroupTabs);
    connect(GroupTabs, &QTabBar::currentChanged, this, guarded([this] { GroupTabsChange(); }));
}

TStratagraphySummaryTableDialog::~TStratagraphySummaryTableDialog()
{
    SummarySheet->OnGetEditorType = {};
}

// Without a strata manager information_ is null: no tabs are made, ShowGroup(0) returns at its
// range check, and the sheet keeps only its headings.
void TStratagraphySummaryTableDialog::Prepare()
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    information_ = strata ? strata->GetLayerInformation() : nullptr;
    if (information_) {
        BusyCursor busy;
        // This step can add and remove information objects, so it has to come before FillGroupTabs
        // stores pointers to them.
        stratagraphy::BringInformationInStep(*information_);
    }
    FillGroupTabs();
    // The call is explicit because FillGroupTabs blocks the signal that would otherwise show the
    // first tab.
    ShowGroup(0);
}

void TStratagraphySummaryTableDialog::FillGroupTabs()
{
    // Removing and adding tabs makes the tab bar emit currentChanged. Unblocked, that would run
    // ShowGroup while tabs and tabObjects_ do not yet match.
    const QSignalBlocker blocker(GroupTabs);
    while (GroupTabs->count() > 0)
        GroupTabs->removeTab(GroupTabs->count() - 1);
    tabObjects_.clear();
    TGroupManager* groups = GetCurrentGroupManager();
    for (int i = 0; information_ && groups && i < information_->GetObjectCount(); ++i) {
        stratagraphy::TLayerInformationObject* object = information_->GetObject(i);
        const group::TGroup* group = groups->FindGroup(object->GetGroupId());
        // An object whose data set is not found gets neither a tab nor an entry. If the second of
        // three objects is skipped, tab 1 stands for the third, and tabObjects_[1] points to it.
        if (!group)
            continue;
        GroupTabs->addTab(group->GetName());
        tabObjects_.push_back(object);
    }
    GroupTabs->setCurrentIndex(tabObjects_.empty() ? -1 : 0);
}

void TStratagraphySummaryTableDialog::ShowGroup(int index)
{
    // A tab bar without a current tab reports -1, which ends here.
    if (index < 0 || index >= static_cast<int>(tabObjects_.size()))
        return;
    stratagraphy::TLayerInformationObject* object = tabObjects_[static_cast<size_t>(index)];
    shown_ = object;
    TAdvStringGrid* sheet = SummarySheet;
    // Cleared first, so that no row of the data set shown before stays.
    sheet->ClearNormalCells();
    // At least one body row is kept: a data set without layers gives FixedRows() + 1, that is 2
    // rows, the second one blank.
    sheet->SetRowCount(sheet->FixedRows() + std::max(object->GetDataCount(), 1));
    // The second clearing covers rows that the new count has just added.
    sheet->ClearNormalCells();
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    BusyCursor busy;
    for (int i = 0; i < object->GetDataCount(); ++i) {
        stratagraphy::TLayerInformationData* data = object->GetData(i);
        // Collecting comes before the getters below, so that the row shows the present state of
        // the logs.
        data->Collect();
        // A layer that is not found leaves name and symbol blank but keeps its row, so row
        // FixedRows() + i still belongs to record i.
        const TLayer* layer = strata ? strata->FindLayer(data->GetLayerId()) : nullptr;
        const int row = sheet->FixedRows() + i;
        sheet->SetCells(0, row, layer ? layer->GetName() : QString());
        sheet->SetCells(1, row, layer ? layer->GetSymbol() : QString());
        sheet->SetCells(2, row, data->GetMajorSoils());
        sheet->SetCells(3, row, data->GetMajorColors());
        sheet->SetCells(4, row, quarn::FormatFloatByMode(data->GetAverageNValue(), 8, 0));
        sheet->SetCells(5, row,
                        quarn::FormatFloatByMode(data->GetMinNValue(), 8, 0) + QStringLiteral(" ～ ") +
                            quarn::FormatFloatByMode(data->GetMaxNValue(), 8, 0));
        sheet->SetCells(6, row, data->GetObservedArticles());
    }
    // Sizing follows the loop because it depends on the texts in the cells.
    sheet->AutoSizeColumns(true, 4);
    sheet->AutoSizeRows(false, 0);
}

void TStratagraphySummaryTableDialog::GroupTabsChange()
{
    // The tab bar has already moved when it reports the change, so currentIndex() is the tab to be
    // shown.
    ShowGroup(GroupTabs->currentIndex());
}

void TStratagraphySummaryTableDialog::mfSaveClick()
{
    // The result can be ignored: AskAndSaveSheet reports a failed write itself.
    stratagraphy::AskAndSaveSheet(*SummarySheet, QStringLiteral("地層総括表"));
}

void TStratagraphySummaryTableDialog::mfPrintClick()
{
    PrintGridWithTitle(GroupTabs, QStringLiteral("地層総括表"), SummarySheet);
}

void TStratagraphySummaryTableDialog::mfCloseClick()
{
    // Takes the same way out as the Escape key.
    reject();
}

void TStratagraphySummaryTableDialog::meSheetCopyClick()
{
    SummarySheet->CopyGridToClipboard();
}

void TStratagraphySummaryTableDialog::mhManualClick()
{
    OpenManual(1);
}

bool RunStratagraphySummaryTableDialog(QWidget* owner)
{
    TStratagraphySummaryTableDialog dialog(owner);
    // The first data set is collected here, before the window appears.
    dialog.Prepare();
    return quarn::platform::execModal(dialog) == QDialog::Accepted;
}
