/*
 * Runs a modal window that copies a site's water level and layer boundaries into grid cells and
 * writes them back when the pane moves on. Run makes the dialog and Initialize opens the left
 * pane: FillSiteTabs lists the sites, then FillSheets loads the selected one and keeps a copy of
 * what it showed. StoreSheet compares the cells with that copy, so it must run before FillSheets
 * overwrites them. A pane's Site is the site its cells belong to, which during a tab change
 * differs from the tab already selected. LayerNames and LayerIdList serve both panes, and tab bars
 * are changed with their signals blocked wherever a store must not follow.
 */
#include "strata/dialogs/Depthlayerdlg.h"

#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Layermanager.h"
#include "document/Originalmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "strata/Stratagraphymanager.h"
#include "strata/dialogs/Layerdlg.h"
#include "strata/dialogs/Outsideviewer.h"
#include "strata/dialogs/Selectwaterleveldlg.h"
#include "values/Depthrecord.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

// Points at the dialog while Run has it open and is null otherwise.
TDepthLayerDialog* DepthLayerDialog = nullptr;

namespace {

// Blank lines offered even for a site with few boundaries; FillSheets adds one more below them.
constexpr int MinimumDataRows = 5;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Adapts a call without arguments to signals that carry some, such as triggered(bool) or
// currentChanged(int), whose arguments are dropped. The callable is copied into the slot, since
// the temporary passed in is gone once connect returns.
template <typename F> auto guarded(F f)
{
    return [f](auto&&...) { quarn::platform::runGuarded(f); };
}

// Spaces around the text are ignored. Callers that need a depth test the result with IsNoValue.
quarn::TDepth readDepth(const QString& text)
{
    return quarn::TDepth(text.trimmed());
}

} // namespace

TDepthLayerDialog::TDepthLayerDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("地点・孔番の層設定"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(1054, 421);

    MenuBar = new QMenuBar(this);
    QMenu* file = MenuBar->addMenu(QStringLiteral("ファイル(&F)"));
    mfClose = file->addAction(QStringLiteral("閉じる(&C)"));
    QMenu* view = MenuBar->addMenu(QStringLiteral("表示(&V)"));
    mvSplit = view->addAction(QStringLiteral("2分割表示"));
    mvSplit->setCheckable(true);
    mvFlipSheet = view->addAction(QStringLiteral("シートの左右入れ替え(&F)"));
    mvFlipSheet->setEnabled(false);
    QMenu* layer = MenuBar->addMenu(QStringLiteral("層設定(&Y)"));
    mlLayer = layer->addAction(QStringLiteral("層区分(&L)"));
    QMenu* log = MenuBar->addMenu(QStringLiteral("柱状図(&L)"));
    mlPdf = log->addAction(QStringLiteral("PDFを表示(&P)"));
    mlLogViewer = log->addAction(QStringLiteral("柱状図表示プログラムを起動(&L)"));
    QMenu* help = MenuBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = help->addAction(QStringLiteral("マニュアル(&M)"));
    connect(mfClose, &QAction::triggered, this, guarded([this] { mfCloseClick(); }));
    connect(mvSplit, &QAction::triggered, this, guarded([this] { mvSplitClick(); }));
    connect(mvFlipSheet, &QAction::triggered, this, guarded([this] { mvFlipSheetClick(); }));
    connect(mlLayer, &QAction::triggered, this, guarded([this] { mlLayerClick(); }));
    connect(mlPdf, &QAction::triggered, this, guarded([this] { mlPdfClick(); }));
    connect(mlLogViewer, &QAction::triggered, this, guarded([this] { mlLogViewerClick(); }));
    connect(mhManual, &QAction::triggered, this, guarded([this] { mhManualClick(); }));

    SheetSplitter = new QSplitter(Qt::Horizontal, this);
    Main.Box = new QWidget(SheetSplitter);
    Sub.Box = new QWidget(SheetSplitter);
    buildPane(Main, true);
    buildPane(Sub, false);
    // The second pane is fully built here and only hidden, so splitting the view later shows and
    // fills it without creating widgets.
    Sub.Box->hide();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setMenuBar(MenuBar);
    outer->addWidget(SheetSplitter, 1);

    // Connected after both panes are built, because buildPane creates the tab bars and buttons.
    connect(Main.SheetTab, &QTabBar::currentChanged, this, guarded([this] { MainSheetTabChange(); }));
    connect(Sub.SheetTab, &QTabBar::currentChanged, this, guarded([this] { SubSheetTabChange(); }));
    connect(Main.SelWaterLevelButton, &QPushButton::clicked, this, guarded([this] { MainSelWateLevelButtonClick(); }));
    connect(Sub.SelWaterLevelButton, &QPushButton::clicked, this, guarded([this] { SubSelWaterLevelButtonClick(); }));
}

TDepthLayerDialog::~TDepthLayerDialog()
{
    // Cleared only when it points here, so that destroying one instance does not drop the pointer
    // to another.
    if (DepthLayerDialog == this)
        DepthLayerDialog = nullptr;
    // The grids are child widgets, deleted by the QWidget base destructor after Main and Sub, with
    // their Ops, are already gone. A handler still attached then could run on destroyed members,
    // so they are all detached here.
    for (TPane* pane : {&Main, &Sub}) {
        for (TAdvStringGrid* grid : {pane->Sheet, pane->RefSheet}) {
            // The cell editor is closed while the handlers and the members they use still exist.
            grid->HideInplaceEdit();
            grid->OnEnter = {};
            grid->OnExit = {};
            grid->OnGetAlignment = {};
            grid->OnMouseDown = {};
            grid->OnMouseMove = {};
            grid->OnMouseUp = {};
            grid->OnKeyDown = {};
            grid->OnKeyPress = {};
            grid->OnClipboardPasteDone = {};
            grid->OnSelectCell = {};
            grid->OnIsFixedCell = {};
            grid->OnGetEditorType = {};
            grid->OnGetEditorProp = {};
            grid->OnComboChange = {};
            grid->OnClickCell = {};
        }
    }
}

// Fills pane.Box, which must already exist. The two sides differ in the tab alignment, the
// permanently shown editor and what Enter does.
void TDepthLayerDialog::buildPane(TPane& pane, bool left)
{
    auto* layout = new QVBoxLayout(pane.Box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("地下水位 (GL-m)"), pane.Box));
    pane.WaterLevelEdit = new QLineEdit(pane.Box);
    // Depths are typed in half-width digits; no input method gets in the way.
    pane.WaterLevelEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    top->addWidget(pane.WaterLevelEdit);
    pane.SelWaterLevelButton = new QPushButton(QStringLiteral("観測水位を選択"), pane.Box);
    // Push buttons in a QDialog are auto-default, so without this Enter typed elsewhere in the
    // window could press the button.
    pane.SelWaterLevelButton->setAutoDefault(false);
    top->addWidget(pane.SelWaterLevelButton);
    top->addStretch();
    layout->addLayout(top);

    auto* splitter = new QSplitter(Qt::Horizontal, pane.Box);
    auto* refBox = new QGroupBox(QStringLiteral("柱状図情報"), splitter);
    auto* refLayout = new QVBoxLayout(refBox);
    pane.RefSheet = new TAdvStringGrid(refBox);
    refLayout->addWidget(pane.RefSheet);
    auto* layerBox = new QGroupBox(QStringLiteral("層の設定"), splitter);
    auto* layerLayout = new QVBoxLayout(layerBox);
    pane.Sheet = new TAdvStringGrid(layerBox);
    layerLayout->addWidget(pane.Sheet);
    layout->addWidget(splitter, 1);

    pane.SheetTab = new QTabBar(pane.Box);
    pane.SheetTab->setShape(QTabBar::RoundedSouth);
    pane.SheetTab->setUsesScrollButtons(true);
    pane.SheetTab->setExpanding(false);
    layout->addWidget(pane.SheetTab, 0, left ? Qt::Alignment() : Qt::AlignRight);

    TAdvStringGrid* ref = pane.RefSheet;
    ref->SetColCount(3);
    ref->SetFixedCols(0);
    ref->SetFixedRows(1);
    ref->SetRowCount(2);
    const int refWidths[3] = {61, 141, 63};
    const char16_t* refCaptions[3] = {u"下端深度", u"土質・岩種", u"岩級区分"};
    for (int c = 0; c < 3; ++c) {
        ref->SetColWidths(c, refWidths[c]);
        ref->SetCells(c, 0, QString::fromUtf16(refCaptions[c]));
    }
    // Captions and data alike count as fixed; the rows come from fillReference alone.
    ref->OnIsFixedCell = [](QObject*, int, int, bool& isFixed) { isFixed = true; };
    if (left)
        ref->OnClickCell = [](QObject*, int, int) {};

    TAdvStringGrid* sheet = pane.Sheet;
    sheet->SetColCount(3);
    sheet->SetFixedCols(1);
    sheet->SetFixedRows(1);
    // One caption row, five data rows and one spare make 7, the same sum FillSheets uses for a
    // site with up to five boundaries.
    sheet->SetRowCount(1 + MinimumDataRows + 1);
    const int widths[3] = {10, 64, 109};
    const char16_t* captions[3] = {u"", u"下端深度", u"層区分"};
    for (int c = 0; c < 3; ++c) {
        sheet->SetColWidths(c, widths[c]);
        sheet->SetCells(c, 0, QString::fromUtf16(captions[c]));
    }
    sheet->SetEditing(true);
    sheet->Navigation.AppendOnArrowDown = true;
    if (left) {
        sheet->SetAlwaysShowEditor(true);
        sheet->SetDirectComboDrop(true);
    }
    quarn::advstringgrid::SetStandardLook(ref, font());
    quarn::advstringgrid::SetStandardLook(sheet, font());

    // Bound before the handlers below are assigned, so that for an event set in both places the
    // dialog's own handler stays.
    pane.Ops.BindGridEvents(sheet);
    // Column 1 takes a number for the lower depth, column 2 a choice from the layer list, and
    // column 0 no input.
    sheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edFloat : col == 2 ? edComboList : edNone;
    };
    // The items are taken from LayerNames at the time of editing, so a list refilled after the
    // layer dialog needs no further step here.
    sheet->OnGetEditorProp = [this, sheet](QObject*, int col, int) {
        if (col == 2)
            quarn::advstringgrid::AssignEditComboItems(sheet, LayerNames);
    };
    // A layer chosen from the list is the one at the chosen position, so
    // that the second of two layers of one name can be chosen.
    sheet->OnComboChange = [this, sheet](QObject*, int col, int row, int itemIndex, const QString&) {
        // The position in the list is also the position in LayerIdList. An index outside it, such
        // as -1 for no choice, leaves the row's id alone.
        if (col == 2 && itemIndex >= 0 && itemIndex < static_cast<int>(LayerIdList.size()))
            sheet->SetRowData(row, LayerIdList[static_cast<size_t>(itemIndex)]);
    };
    if (left) {
        // Enter walks through the input: from the depth to the layer in the same row, then to the
        // depth of the next row. Other keys go to the pane's Ops, which this handler would
        // otherwise cut off.
        sheet->OnKeyDown = [this, sheet](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
            if (!isEnter(key)) {
                Main.Ops.GridKeyDown(sender, key, shift);
                return;
            }
            // The key is passed by reference; zero hands it back as used up.
            key = 0;
            quarn::platform::runGuarded([&] {
                const int row = sheet->Row();
                if (sheet->Col() == 1) {
                    sheet->FocusCell(2, row);
                    return;
                }
                // On the last row a new one is appended first, so that row + 1 exists. With 7
                // rows, Enter on the layer cell of row 6 appends row 7 and moves there.
                if (row >= sheet->RowCount() - 1)
                    sheet->AppendRow();
                sheet->FocusCell(1, row + 1);
            });
        };
    } else {
        // On the right side Enter leaves the grid for the next widget in the focus order instead
        // of moving between cells.
        sheet->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
            if (!isEnter(key)) {
                Sub.Ops.GridKeyDown(sender, key, shift);
                return;
            }
            key = 0;
            focusNextChild();
        };
    }
}

// The dialog lives on the stack, so its widgets and pane data are gone once Run returns. When
// Initialize fails, the window is not executed.
bool TDepthLayerDialog::Run(QWidget* owner)
{
    TDepthLayerDialog dialog(owner);
    DepthLayerDialog = &dialog;
    if (!dialog.Initialize()) {
        DepthLayerDialog = nullptr;
        return false;
    }
    const int result = quarn::platform::execModal(dialog);
    DepthLayerDialog = nullptr;
    return result == QDialog::Accepted;
}

bool TDepthLayerDialog::Initialize()
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    if (!sites || sites->GetSiteCount() == 0) {
        quarn::platform::messageService().showMessage(QStringLiteral("地点・ボーリングがありません"));
        return false;
    }
    // A second pane leaves out the site of the first, so with a single site it would have no tab
    // to show.
    if (sites->GetSiteCount() == 1)
        mvSplit->setEnabled(false);
    FillLayerNames();
    OpenPane(Main, nullptr);
    mlPdf->setEnabled(FindPdfViewerCommand());
    mlLogViewer->setEnabled(FindLogViewerShortcut());
    return true;
}

// A window can be shown more than once. The flag limits FormShow to the first time, so that a
// later show does not undo a width set by the user or by the split view.
void TDepthLayerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TDepthLayerDialog::FormShow()
{
    // Narrows the window to one pane; mvSplitClick doubles this to 1050 when the second pane
    // appears.
    resize(525, height());
}

// Builds two parallel lists: entry i of both describes the same layer, which OnComboChange and
// rowLayer depend on. Without a strata registry both stay empty.
void TDepthLayerDialog::FillLayerNames()
{
    LayerNames.clear();
    LayerIdList.clear();
    if (TStratagraphyManager* strata = GetCurrentStratagraphyManager()) {
        const TLayerManager& layers = strata->GetLayerManager();
        for (int i = 0; i < layers.GetLayerCount(); ++i) {
            LayerNames.append(layers.GetLayer(i)->GetName());
            LayerIdList.push_back(layers.GetLayer(i)->GetId());
        }
    }
}

// Moves the tab without currentChanged, which would otherwise enter paneTabChanged and store and
// refill the pane.
void TDepthLayerDialog::selectTabQuietly(TPane& pane, int index)
{
    const QSignalBlocker blocker(pane.SheetTab);
    pane.SheetTab->setCurrentIndex(index);
}

// Rebuilds the tabs without the site selected in the other pane and tries to keep the current
// selection. With sites 1, 2 and 3 and the other pane on 2, the tabs become 1 and 3; if 3 was
// selected, it is selected again at index 1. The sheets are left alone.
void TDepthLayerDialog::FillSiteTabs(TPane& pane, TPane* other)
{
    int32_t excluded = quarn::NoValueInt;
    if (other) {
        const int index = other->SheetTab->currentIndex();
        if (index >= 0 && index < static_cast<int>(other->SiteIds.size()))
            excluded = other->SiteIds[static_cast<size_t>(index)];
    }
    // Read before SiteIds is cleared below, since the old index has a meaning only in the old
    // list.
    int32_t kept = quarn::NoValueInt;
    const int current = pane.SheetTab->currentIndex();
    if (current >= 0 && current < static_cast<int>(pane.SiteIds.size()))
        kept = pane.SiteIds[static_cast<size_t>(current)];

    // Removing and adding tabs moves the current index. Unblocked, each move would start a store
    // while SiteIds does not yet match the tabs.
    const QSignalBlocker blocker(pane.SheetTab);
    while (pane.SheetTab->count() > 0)
        pane.SheetTab->removeTab(pane.SheetTab->count() - 1);
    pane.SiteIds.clear();
    int keptIndex = -1;
    if (TProjectSiteManager* sites = GetCurrentProjectSiteManager()) {
        for (int i = 0; i < sites->GetSiteCount(); ++i) {
            const TSite* site = sites->GetSite(i);
            if (site->GetId() == excluded)
                continue;
            // The count before addTab is the index the new tab will get.
            if (site->GetId() == kept)
                keptIndex = pane.SheetTab->count();
            pane.SheetTab->addTab(site->GetName());
            pane.SiteIds.push_back(site->GetId());
        }
    }
    // When the kept site is no longer listed the first tab is taken, and -1 when there is no tab.
    pane.SheetTab->setCurrentIndex(keptIndex >= 0 ? keptIndex : (pane.SheetTab->count() > 0 ? 0 : -1));
}

// Starts on the first tab whatever was selected before. The signal is blocked, so FillSheets is
// called directly.
void TDepthLayerDialog::OpenPane(TPane& pane, TPane* other)
{
    FillSiteTabs(pane, other);
    selectTabQuietly(pane, pane.SheetTab->count() > 0 ? 0 : -1);
    FillSheets(pane);
}

// Replaces the pane's contents with the stored values, so edits still wanted must be stored first.
// If the tab or its site cannot be found, it returns before touching anything and pane.Site keeps
// its former value.
void TDepthLayerDialog::FillSheets(TPane& pane)
{
    const int index = pane.SheetTab->currentIndex();
    if (index < 0 || index >= static_cast<int>(pane.SiteIds.size()))
        return;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites ? sites->FindSite(pane.SiteIds[static_cast<size_t>(index)]) : nullptr;
    if (!site)
        return;
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();

    pane.shownWaterText = site->GetWaterLevel().GetText();
    pane.WaterLevelEdit->setText(pane.shownWaterText);

    TAdvStringGrid* sheet = pane.Sheet;
    sheet->HideInplaceEdit();
    const int n = site->GetLayerDepthCount();
    // Two boundaries give 1 + 5 + 1 = 7 rows, eight give 1 + 8 + 1 = 10, so a blank row follows
    // the last boundary in both cases.
    sheet->SetRowCount(sheet->FixedRows() + std::max(n, MinimumDataRows) + 1);
    sheet->ClearNormalCells();
    // Each row's layer id is reset too, or a blank row could carry the id of the site shown
    // before.
    for (int r = sheet->FixedRows(); r < sheet->RowCount(); ++r)
        sheet->SetRowData(r, quarn::NoValueInt);
    pane.shownRows.clear();
    for (int i = 0; i < n; ++i) {
        const TLayerDepth* boundary = site->GetLayerDepth(i);
        const int row = sheet->FixedRows() + i;
        // A layer that is gone shows as empty text, but its id still goes into the row data and
        // the shown copy, by which StoreSheet recognises the row as untouched.
        const TLayer* layer = strata ? strata->FindLayer(boundary->GetLayerId()) : nullptr;
        TShownRow shown{boundary->GetLowerDepth().GetText(), boundary->GetLowerDepth(),
                        layer ? layer->GetName() : QString(), boundary->GetLayerId()};
        sheet->SetCells(1, row, shown.depthText);
        sheet->SetCells(2, row, shown.layerText);
        sheet->SetRowData(row, shown.layerId);
        pane.shownRows.push_back(shown);
    }
    // Keeps the cursor on its row where the new row count allows it.
    sheet->FocusCell(1, std::clamp(sheet->Row(), sheet->FixedRows(), sheet->RowCount() - 1));
    fillReference(pane, site);
    pane.Site = site;
}

// Merges the two lists of the log into one row per depth. Soil at 2 and 5 and a rock class at 5
// give two rows: the first with soil only, the second with both.
void TDepthLayerDialog::fillReference(TPane& pane, TSite* site)
{
    struct Entry {
        quarn::TDepth depth;
        bool rockClass;
        QString text;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < site->GetRockSoilCount(); ++i)
        entries.push_back({site->GetRockSoil(i).GetLowerDepth(), false, site->GetRockSoil(i).GetName()});
    for (int i = 0; i < site->GetRockClassificationCount(); ++i)
        entries.push_back({site->GetRockClassification(i).GetLowerDepth(), true,
                           site->GetRockClassification(i).GetClassifications()});
    // An entry without a depth has no place in the order and is left out.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.depth.IsNoValue(); }),
                  entries.end());
    // Stable: of two entries of one kind at one depth the first in the
    // site's order is shown.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.depth.GetRawValue() < b.depth.GetRawValue(); });
    // The entries are sorted, so equal depths are neighbours and comparing with the last one
    // collected is enough to drop repeats.
    std::vector<int32_t> depths;
    for (const Entry& e : entries)
        if (depths.empty() || depths.back() != e.depth.GetRawValue())
            depths.push_back(e.depth.GetRawValue());

    TAdvStringGrid* ref = pane.RefSheet;
    // Keeps one blank data row when the log has no entries.
    ref->SetRowCount(ref->FixedRows() + std::max<int>(static_cast<int>(depths.size()), 1));
    ref->ClearNormalCells();
    for (size_t i = 0; i < depths.size(); ++i) {
        const int row = ref->FixedRows() + static_cast<int>(i);
        bool soil = false;
        bool rock = false;
        for (const Entry& e : entries) {
            if (e.depth.GetRawValue() != depths[i])
                continue;
            // Once a kind has filled its cell, further entries of that kind at this depth match
            // neither branch.
            if (!soil && !e.rockClass) {
                ref->SetCells(0, row, e.depth.GetText());
                ref->SetCells(1, row, e.text);
                soil = true;
            } else if (!rock && e.rockClass) {
                ref->SetCells(0, row, e.depth.GetText());
                ref->SetCells(2, row, e.text);
                rock = true;
            }
        }
    }
}

// Trusts the row's id only while that layer still has the name in the cell, because typing or
// pasting over the name can leave the old id behind. With two layers named A, ids 4 and 9 in that
// order, a row carrying 9 yields 9, while a pasted A without an id yields 4. An unknown name
// yields NoValueInt, which StoreSheet counts as incomplete.
int32_t TDepthLayerDialog::rowLayer(const TPane& pane, int row) const
{
    const QString text = pane.Sheet->Cells(2, row);
    const int32_t id = pane.Sheet->RowData(row);
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    if (id != quarn::NoValueInt && strata) {
        const TLayer* layer = strata->FindLayer(id);
        if (layer && layer->GetName() == text)
            return id;
    }
    // A typed or pasted name: the first layer of that name.
    const qsizetype index = LayerNames.indexOf(text);
    if (text.isEmpty() || index < 0)
        return quarn::NoValueInt;
    return LayerIdList[static_cast<size_t>(index)];
}

// Collects the complete new boundary list first, asks if rows would be lost, and only then writes
// to the site. A pane without a site has nothing to store and counts as success.
bool TDepthLayerDialog::StoreSheet(TPane& pane)
{
    TSite* site = pane.Site;
    if (!site)
        return true;
    TAdvStringGrid* sheet = pane.Sheet;
    sheet->HideInplaceEdit();
    std::vector<quarn::TDepthIntObject> records;
    bool incomplete = false;
    for (int r = sheet->FixedRows(); r < sheet->RowCount(); ++r) {
        const QString depthText = sheet->Cells(1, r);
        const QString layerText = sheet->Cells(2, r);
        // A row with both cells blank adds no record. As the list is stored whole, blanking a row
        // removes its boundary.
        if (depthText.isEmpty() && layerText.isEmpty())
            continue;
        // Rows are matched with the shown copy by position; rows beyond the copy are new input.
        const size_t k = static_cast<size_t>(r - sheet->FixedRows());
        const TShownRow* shown = k < pane.shownRows.size() ? &pane.shownRows[k] : nullptr;
        quarn::TDepthIntObject record;
        // The id is compared as well as the texts, so that switching between two layers of the
        // same name counts as a change.
        if (shown && depthText == shown->depthText && layerText == shown->layerText &&
            sheet->RowData(r) == shown->layerId) {
            // Untouched: stored as it was, even when its layer is gone.
            record.Depth = shown->depth;
            record.Value = shown->layerId;
            records.push_back(record);
            continue;
        }
        // When only the layer was changed, the stored depth is kept instead of being read again
        // from its text.
        record.Depth = shown && depthText == shown->depthText ? shown->depth : readDepth(depthText);
        record.Value = rowLayer(pane, r);
        // A depth without a known layer, or a layer without a depth, is counted and left out.
        if (record.Depth.IsNoValue() || record.Value == quarn::NoValueInt) {
            incomplete = true;
            continue;
        }
        records.push_back(record);
    }
    // Asked before the first write, so that No leaves both the water level and the boundaries of
    // the site as they were.
    if (incomplete && !quarn::platform::messageService().askYesNo(
                          QStringLiteral("深度または層区分が未入力の行は設定されません。よろしいですか?")))
        return false;

    bool changed = false;
    const QString waterText = pane.WaterLevelEdit->text();
    if (waterText != pane.shownWaterText) {
        const quarn::TDepth level = readDepth(waterText);
        // A text written differently but equal in value is not stored and does not mark the
        // document.
        if (!quarn::TBasicNumeric::Equals(level, site->GetWaterLevel())) {
            site->SetWaterLevel(level);
            changed = true;
        }
    }
    if (site->SetLayerDepths(records))
        changed = true;
    // The document is marked as modified only for a real change, so merely paging through the
    // sites leaves it unmarked.
    if (changed)
        if (TDataManager* document = GetCurrentDataManager())
            document->SetModified(true);
    return true;
}

// Main goes first. If the user answers No for Sub, the calling action is abandoned, but what Main
// has stored remains in its site.
bool TDepthLayerDialog::storeShown()
{
    if (!StoreSheet(Main))
        return false;
    return !split_ || StoreSheet(Sub);
}

// The right pane counts as active only in the split view and when the dialog's focus widget lies
// inside it; in all other cases the left one does.
TSite* TDepthLayerDialog::GetActiveSite() const
{
    const QWidget* focus = focusWidget();
    if (split_ && focus && Sub.Box->isAncestorOf(focus))
        return Sub.Site;
    return Main.Site;
}

// The tab bar has already moved when this runs, while pane.Site still names the former site, so
// the store goes to the site whose values are in the cells.
void TDepthLayerDialog::paneTabChanged(TPane& pane, TPane& other)
{
    if (pane.Site && !StoreSheet(pane)) {
        // The pane stays on the site it shows.
        const auto it = std::find(pane.SiteIds.begin(), pane.SiteIds.end(), pane.Site->GetId());
        // Moved back quietly; with the signal on, this would come here again and repeat the
        // question.
        selectTabQuietly(pane, it == pane.SiteIds.end() ? -1 : static_cast<int>(it - pane.SiteIds.begin()));
        return;
    }
    FillSheets(pane);
    // The other pane now has to leave out the new site. With sites 1, 2 and 3 and Sub on 2, moving
    // Main from 1 to 3 changes Sub's tabs from 2 and 3 to 1 and 2, still on 2. A hidden Sub is not
    // refilled.
    if (&pane == &Main ? split_ : true)
        FillSiteTabs(other, &pane);
}

void TDepthLayerDialog::MainSheetTabChange()
{
    paneTabChanged(Main, Sub);
}

void TDepthLayerDialog::SubSheetTabChange()
{
    paneTabChanged(Sub, Main);
}

// The menu action is checkable and Qt has toggled it before this runs, so split_ tells the real
// state and the check mark is set to match it.
void TDepthLayerDialog::mvSplitClick()
{
    if (!split_) {
        split_ = true;
        mvSplit->setChecked(true);
        resize(width() * 2, height());
        Sub.Box->show();
        mvFlipSheet->setEnabled(true);
        // Sub is opened first, without Main's site, and then Main's tabs drop the site Sub chose.
        // From sites 1, 2 and 3 with Main on 1, Sub opens on 2 and Main keeps 1 and 3.
        OpenPane(Sub, &Main);
        FillSiteTabs(Main, &Sub);
        return;
    }
    if (!StoreSheet(Sub)) {
        // The view stays split, so the mark that the click removed is put back.
        mvSplit->setChecked(true);
        return;
    }
    split_ = false;
    mvSplit->setChecked(false);
    resize(width() / 2, height());
    Sub.Box->hide();
    // With no site, a later StoreSheet on the hidden pane does nothing.
    Sub.Site = nullptr;
    mvFlipSheet->setEnabled(false);
    // Without another pane to respect, Main lists all sites again and stays on its own.
    FillSiteTabs(Main, nullptr);
}

// Exchanges site ids, captions and selected tabs, not the panes themselves, whose widgets and
// handlers belong to their side. Both panes are stored first because FillSheets overwrites the
// cells.
void TDepthLayerDialog::mvFlipSheetClick()
{
    if (!split_ || !StoreSheet(Main) || !StoreSheet(Sub))
        return;
    auto tabsOf = [](const TPane& pane) {
        QStringList captions;
        for (int i = 0; i < pane.SheetTab->count(); ++i)
            captions << pane.SheetTab->tabText(i);
        return captions;
    };
    // Captions and indexes of both sides are copied before either tab bar is emptied.
    const QStringList mainTabs = tabsOf(Main);
    const QStringList subTabs = tabsOf(Sub);
    const int mainIndex = Main.SheetTab->currentIndex();
    const int subIndex = Sub.SheetTab->currentIndex();
    // Swapped before FillSheets, which finds the site through the tab index in SiteIds. Each list
    // already leaves out the other pane's site, so that still holds after the exchange.
    std::swap(Main.SiteIds, Sub.SiteIds);
    auto refill = [](TPane& pane, const QStringList& captions, int index) {
        const QSignalBlocker blocker(pane.SheetTab);
        while (pane.SheetTab->count() > 0)
            pane.SheetTab->removeTab(pane.SheetTab->count() - 1);
        for (const QString& caption : captions)
            pane.SheetTab->addTab(caption);
        pane.SheetTab->setCurrentIndex(index);
    };
    refill(Main, subTabs, subIndex);
    refill(Sub, mainTabs, mainIndex);
    FillSheets(Main);
    FillSheets(Sub);
}

void TDepthLayerDialog::mlLayerClick()
{
    // Stored before the layers can change, so that typed names are resolved against the list the
    // user saw.
    if (!storeShown())
        return;
    const bool changed = TLayerDialog::Run(this);
    if (changed)
        FillLayerNames();
    // Filled again in both cases: the stored rows are what the site now holds.
    FillSheets(Main);
    if (split_)
        FillSheets(Sub);
}

// The level typed so far, not the stored one, is handed to the selection dialog.
void TDepthLayerDialog::SelectWaterLevel(TPane& pane)
{
    if (!pane.Site)
        return;
    const quarn::TDepth current = readDepth(pane.WaterLevelEdit->text());
    if (RunSelectWaterLevelDialog(this, pane.Site, current)) {
        // After a choice, the edit field and its shown copy are both read from the site again, so
        // the next StoreSheet sees no difference there.
        pane.shownWaterText = pane.Site->GetWaterLevel().GetText();
        pane.WaterLevelEdit->setText(pane.shownWaterText);
    }
}

void TDepthLayerDialog::mlPdfClick()
{
    TSite* site = GetActiveSite();
    TOriginalManager* originals = GetCurrentOriginalManager();
    QString path;
    // The path is used only after the extraction has succeeded; without a site, originals or a
    // file, nothing happens.
    if (!site || !originals || !originals->ExtractBoringPdf(site->GetId(), path))
        return;
    setWindowTitle(path);
    OpenPdfFile(path);
}

void TDepthLayerDialog::mlLogViewerClick()
{
    TSite* site = GetActiveSite();
    TOriginalManager* originals = GetCurrentOriginalManager();
    QString path;
    // Follows the same pattern as the PDF command, but extracts the log's XML and leaves the
    // window title alone.
    if (!site || !originals || !originals->ExtractBoringXml(site->GetId(), path))
        return;
    RunLogViewer(path);
}

void TDepthLayerDialog::mhManualClick()
{
    OpenManual(1);
}

void TDepthLayerDialog::mfCloseClick()
{
    // Goes through closeEvent, so the menu command stores the panes and can be refused like the
    // close box.
    close();
}

void TDepthLayerDialog::closeEvent(QCloseEvent* event)
{
    // Stays false when storeShown does not run to its end, and the window then remains open with
    // the input still in it.
    bool stored = false;
    quarn::platform::runGuarded([&] { stored = storeShown(); });
    if (!stored) {
        event->ignore();
        return;
    }
    // Set before the base call, because QDialog::closeEvent calls reject on a visible dialog,
    // which would otherwise store and ask a second time.
    closing_ = true;
    QDialog::closeEvent(event);
}

void TDepthLayerDialog::reject()
{
    // Escape arrives here without a close event, so the store is done here; after closeEvent it
    // has already taken place.
    if (!closing_) {
        bool stored = false;
        quarn::platform::runGuarded([&] { stored = storeShown(); });
        if (!stored)
            return;
    }
    closing_ = true;
    QDialog::reject();
}
