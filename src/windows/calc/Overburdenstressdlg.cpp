/*
 * Runs the tool window in which a calculation sheet's locations are edited: group tabs choose a
 * data set, site tabs a location in it, and five line edits and two grids show that location. A
 * choice runs down one path: GroupTabsChange, RebuildSiteTabs, ShowSite, then PagesChange, which
 * fills the visible grid from the model. Input goes back through SiteEditExit, the two cell
 * validators, or a whole-sheet write-back after grid commands and on leaving a page. While direct_
 * is set, tab changes come from code and their signals are not acted on. The location is held
 * weakly in site_, so handlers fetch it anew through GetCurrentSite, and must do so again after a
 * question to the user.
 */
#include "windows/calc/Overburdenstressdlg.h"

#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarnadvstringgridundo2.h"
#include "grid/Savewholegrid.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numeric.h"
#include "values/Numtext.h"
#include "windows/calc/Calcwindowframe.h"
#include "windows/calc/Calcwindowwatch.h"
#include "windows/calc/Overburdenstresssetupdlg.h"
#include "windows/calc/Overburdenstresssheets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

namespace sheets = overburdensheets;
using calc::TOverburdenStressCalcData;
using calc::overburden_stress::TOsLayer;

// Heading rows come first in both grids, so a record's index is its grid row minus this constant:
// row kLayerFirst is layer 0, row kLayerFirst + 2 is layer 2. A negative result means a heading
// row.
constexpr int kLayerFirst = sheets::kLayerFixedRows;
constexpr int kCommonFirst = sheets::kCommonFixedRows;

// Raises a flag for one scope and puts back the earlier value, not false. That makes nesting work:
// GroupTabsChange holds one while its callback EditGroups opens another, and when the inner one
// ends the flag is still true for the rest of the outer scope. The flag is held by reference, so
// it must outlive the guard.
class TDirect {
public:
    explicit TDirect(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~TDirect() { flag_ = old_; }
    TDirect(const TDirect&) = delete;
    TDirect& operator=(const TDirect&) = delete;

private:
    bool& flag_;
    bool old_;
};

// Gives RefreshTabs the shown texts to compare with the document's groups, so that the group tabs
// are rebuilt only when they differ.
QStringList tabTexts(const QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

QString Number(double value, int decimals)
{
    // The no-value marker is itself a double; without this test its number would be formatted and
    // shown where a blank is meant.
    return quarn::IsNoValueDouble(value) ? QString() : FormatByOption(value, decimals);
}

quarn::TDepth DepthOf(double value)
{
    // Keeps the marker out of TDepth: a missing value must become the empty depth, not a depth
    // with the marker's number in it.
    return quarn::IsNoValueDouble(value) ? quarn::TDepth() : quarn::TDepth(value);
}

void ClearTabs(QTabBar* tabs)
{
    // Removing the current tab makes QTabBar select a neighbour and emit currentChanged, which
    // would run the change handlers once per removed tab on a half-empty bar.
    const QSignalBlocker block(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
}

// The layer sheet's editable columns: name, bottom depth, wet and saturated
// weight; the depth-point sheet's: depth and remark.
bool IsLayerEditable(int col)
{
    // The same four columns are named again in BindLayerSheet's editor types and in
    // LayerSheetCellValidate; a column added here alone would open no editor and be refused on
    // validation.
    return col == 1 || col == 2 || col == 4 || col == 5;
}

bool IsCommonEditable(int col)
{
    // Columns 1 and 5 also appear in BindCommonSheet and CommonSheetCellValidate, and the three
    // places have to agree.
    return col == 1 || col == 5;
}

using TSlot = TCalcWindowSlot<TOverburdenStressDialog>;

} // namespace

// --- construction -------------------------------------------------------------

TOverburdenStressDialog::TOverburdenStressDialog(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    // close() leads to a deferred delete, so the object is still there until control returns to
    // the event loop. Code after close() can run, and closing_ is what keeps later events from
    // acting.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("上載圧"));
    setObjectName(QStringLiteral("TOverburdenStressDialog"));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    setFont(font);
    resize(664, 537);
    if (owner) {
        // Centres the window on the owner's top-level window by stepping back half the size, 332
        // and 268 pixels. Without an owner the position is left to the window system.
        const QRect area = owner->window()->geometry();
        move(area.center() - QPoint(664 / 2, 537 / 2));
    }
    // The commands must exist before BindLayerSheet and BindCommonSheet, which put their raw
    // pointers into the grid handlers.
    layerUndo_ = std::make_unique<TUndoSet>();
    commonUndo_ = std::make_unique<TUndoSet>();
    layerCommand_ = std::make_unique<TCommand>();
    commonCommand_ = std::make_unique<TCommand>();
    util_ = std::make_unique<TUtil>(this);
    BuildControls();
    // From here the order counts: BuildControls has created the grids, they get their look and
    // columns, then their handlers, and undo is attached last so that it starts from the finished
    // sheets.
    quarn::advstringgrid::SetStandardLook(LayerSheet, this->font());
    quarn::advstringgrid::SetStandardLook(CommonSheet, this->font());
    sheets::SetupLayerSheet(LayerSheet);
    sheets::SetupCommonSheet(CommonSheet);
    BindLayerSheet();
    BindCommonSheet();
    layerUndo_->Attach(LayerSheet);
    commonUndo_->Attach(CommonSheet);
    guard_ = new TActivationGuard(this, Guarded([this] { FormActivate(); }));
    // Before the document frees its sheets the window goes; data-set
    // changes reach it as "group".
    watch_ = std::make_unique<TDocumentWatch>([this] { close(); }, false);
}

TOverburdenStressDialog::~TOverburdenStressDialog()
{
    // The base class destroys the child widgets after this class's members are gone. Handlers
    // still bound at that time would reach freed commands and edits, so they are taken off here
    // first.
    ReleaseControls();
}

QLineEdit* TOverburdenStressDialog::AddEdit(QWidget* panel, const QString& name, const QString& label, int x, int y,
                                            int labelX, int labelY, int width)
{
    // Both positions are relative to the panel: x and y place the edit, labelX and labelY its
    // caption. The edit also goes into edits_, the list by which eventFilter recognises the edits
    // it checks and ReleaseControls finds the filters to remove.
    auto* caption = new QLabel(label, panel);
    caption->move(labelX, labelY);
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(name);
    edit->setGeometry(x, y, width, 23);
    // Text composed by an input method arrives as a different event and would pass by the key
    // check in eventFilter. With input methods off, typed characters come as key presses.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(this);
    edits_.push_back(edit);
    return edit;
}

void TOverburdenStressDialog::BuildControls()
{
    DialogMenu = new QMenuBar(this);
    mFile = DialogMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mfSave = mFile->addAction(QStringLiteral("シートを保存"));
    mFile->addSeparator();
    mfPrint = mFile->addAction(QStringLiteral("シートを印刷(&P)"));
    mFile->addSeparator();
    mfClose = mFile->addAction(QStringLiteral("閉じる(&C)"));
    mEdit = DialogMenu->addMenu(QStringLiteral("編集(&E)"));
    meSheetCopy = mEdit->addAction(QStringLiteral("シートをコピー(&S)"));
    mEdit->addSeparator();
    mSetupDensity = DialogMenu->addMenu(QStringLiteral("密度の設定(&D)"));
    mdSetBlankFromUnitVolume =
        mSetupDensity->addAction(QStringLiteral("空欄の湿潤密度を層毎の単位体積重量から設定する"));
    mdSetAllFromUnitVolume = mSetupDensity->addAction(QStringLiteral("全ての湿潤密度を層毎の単位体積重量から設定する"));
    mHelp = DialogMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = mHelp->addAction(QStringLiteral("マニュアル(&M)"));

    // Builds an action from a hint of the form "short|long". The status tip gets the whole hint
    // and the tool tip the part before the bar: "削除|選択部分を消去します" gives the tool tip "削除". An empty
    // hint or key is left unset, as for the two row actions.
    auto action = [this](const QString& caption, const QString& hint, const QKeySequence& key,
                         void (TOverburdenStressDialog::*run)()) {
        auto* a = new QAction(caption, this);
        if (!hint.isEmpty()) {
            a->setStatusTip(hint);
            a->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        }
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // The keys hold for the whole window, so a command can arrive while one of the five
            // edits has the focus; amDeleteExecute and its relatives look for that case first.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, Guarded([this, run] { (this->*run)(); }));
        // A shortcut works only for an action that is added to a widget, so each action goes onto
        // the window itself, whichever menus it is put into later.
        addAction(a);
        return a;
    };
    amDelete = action(QStringLiteral("削除(&D)"), QStringLiteral("削除|選択部分を消去します"),
                      QKeySequence(Qt::Key_Delete), &TOverburdenStressDialog::amDeleteExecute);
    amCut =
        action(QStringLiteral("切り取り(&T)"), QStringLiteral("切り取り|選択部分を切り取ってクリップボードに入れます"),
               QKeySequence(QStringLiteral("Ctrl+X")), &TOverburdenStressDialog::amCutExecute);
    amCopy = action(QStringLiteral("コピー(&C)"), QStringLiteral("コピー|選択部分をコピーしてクリップボードに入れます"),
                    QKeySequence(QStringLiteral("Ctrl+C")), &TOverburdenStressDialog::amCopyExecute);
    amPaste = action(QStringLiteral("貼り付け(&P)"), QStringLiteral("貼り付け|クリップボードの内容を挿入します"),
                     QKeySequence(QStringLiteral("Ctrl+V")), &TOverburdenStressDialog::amPasteExecute);
    amInsertRow = action(QStringLiteral("行挿入(&I)"), {}, {}, &TOverburdenStressDialog::amInsertRowExecute);
    amDeleteRow = action(QStringLiteral("行削除(&E)"), {}, {}, &TOverburdenStressDialog::amDeleteRowExecute);
    amUndo = action(QStringLiteral("元に戻す(&U)"), QStringLiteral("元に戻す|直前の操作を元に戻します"),
                    QKeySequence(QStringLiteral("Ctrl+Z")), &TOverburdenStressDialog::amUndoExecute);
    for (QAction* a : {amDelete, amCut, amCopy, amPaste})
        mEdit->addAction(a);
    mEdit->addSeparator();
    mEdit->addAction(amUndo);

    GroupTabs = new QTabBar(this);
    GroupTabs->setObjectName(QStringLiteral("GroupTabs"));
    GroupTabs->setShape(QTabBar::RoundedSouth);
    GroupTabs->setExpanding(false);
    // A click takes the focus, so that an edit's value is stored before the
    // data set changes.
    GroupTabs->setFocusPolicy(Qt::StrongFocus);
    GroupPopupMenu = new QMenu(this);
    gpmModifyGroup = GroupPopupMenu->addAction(QStringLiteral("グループの追加・削除"));
    GroupTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GroupTabs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { GroupPopupMenu->popup(GroupTabs->mapToGlobal(pos)); });

    SiteTabs = new QTabBar(this);
    SiteTabs->setObjectName(QStringLiteral("SiteTabs"));
    SiteTabs->setExpanding(false);
    SiteTabs->setFocusPolicy(Qt::StrongFocus);
    SiteTabPopupMenu = new QMenu(this);
    stpmAddSite = SiteTabPopupMenu->addAction(QStringLiteral("地点の追加"));
    stpmDeleteSite = SiteTabPopupMenu->addAction(QStringLiteral("表示中の地点を削除"));
    stpmChangeSiteName = SiteTabPopupMenu->addAction(QStringLiteral("地点名の変更"));
    // Both items stay hidden until SelectSite has a location to apply them to.
    stpmDeleteSite->setVisible(false);
    stpmChangeSiteName->setVisible(false);
    SiteTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SiteTabs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { SiteTabPopupMenu->popup(SiteTabs->mapToGlobal(pos)); });

    SiteBasePanel = new QWidget(this);
    SiteBasePanel->setObjectName(QStringLiteral("SiteBasePanel"));
    // No site menu over the panel.
    SiteBasePanel->setContextMenuPolicy(Qt::PreventContextMenu);
    auto* top = new QWidget(SiteBasePanel);
    top->setFixedHeight(66);
    TopDepthEdit = AddEdit(top, QStringLiteral("TopDepthEdit"), QStringLiteral("上面深度(GL-m)"), 115, 5, 16, 8, 65);
    WaterLevelEdit =
        AddEdit(top, QStringLiteral("WaterLevelEdit"), QStringLiteral("地下水位(GL-m)"), 115, 34, 16, 37, 65);
    TopStressEdit =
        AddEdit(top, QStringLiteral("TopStressEdit"), QStringLiteral("上面上載圧(kN/㎡)"), 536, 5, 424, 8, 66);
    TopSoilHeightEdit =
        AddEdit(top, QStringLiteral("TopSoilHeightEdit"), QStringLiteral("盛土高(m)"), 279, 35, 213, 37, 63);
    TopSoilWeightEdit = AddEdit(top, QStringLiteral("TopSoilWeightEdit"),
                                QStringLiteral("盛土の湿潤単位体積重量(kN/㎥)"), 548, 34, 360, 37, 54);
    Label1 = new QLabel(QStringLiteral("上面深度は盛土高を含めません"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: red"));
    Label1->move(186, 8);
    // eventFilter moves on with focusNextChild when Enter is pressed, so this order is also the
    // path that Enter takes through the edits.
    setTabOrder(TopDepthEdit, WaterLevelEdit);
    setTabOrder(WaterLevelEdit, TopStressEdit);
    setTabOrder(TopStressEdit, TopSoilHeightEdit);
    setTabOrder(TopSoilHeightEdit, TopSoilWeightEdit);

    Pages = new QTabWidget(SiteBasePanel);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setDocumentMode(true);
    Pages->tabBar()->setFocusPolicy(Qt::StrongFocus);
    LayerTab = new QWidget;
    LayerTab->setObjectName(QStringLiteral("LayerTab"));
    CommonTab = new QWidget;
    CommonTab->setObjectName(QStringLiteral("CommonTab"));
    LayerSheet = new TAdvStringGrid(LayerTab);
    LayerSheet->setObjectName(QStringLiteral("LayerSheet"));
    CommonSheet = new TAdvStringGrid(CommonTab);
    CommonSheet->setObjectName(QStringLiteral("CommonSheet"));
    for (auto [page, grid] : {std::pair{LayerTab, LayerSheet}, std::pair{CommonTab, CommonSheet}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        grid->SetEditing(true);
        // Moving down past the last row appends one, and the OnAutoAddRow handlers then create the
        // matching layer or depth point in the model.
        grid->Navigation.AppendOnArrowDown = true;
    }
    CommonSheet->PrintSettings.TitleText = QStringLiteral("上載圧計算表");
    {
        const TDirect direct(direct_);
        Pages->addTab(LayerTab, QStringLiteral("層毎計算表"));
        Pages->addTab(CommonTab, QStringLiteral("計算表"));
        Pages->setCurrentIndex(0);
    }
    // shownPage_ is the page whose content has yet to be written back. It differs from
    // Pages->currentWidget() for a moment when the user clicks the other tab, and the page handler
    // below needs both.
    shownPage_ = LayerTab;

    SheetPopupMenu = new QMenu(this);
    // These are the same action objects as in the edit menu, not copies, so hiding one in
    // SheetMouseMove hides it in both menus.
    for (QAction* a : {amDelete, amCut, amCopy, amPaste, amInsertRow, amDeleteRow})
        SheetPopupMenu->addAction(a);
    SheetPopupMenu->addSeparator();
    SheetPopupMenu->addAction(amUndo);
    SheetPopupMenu->addSeparator();
    spmRefLayerUvw = SheetPopupMenu->addAction(QStringLiteral("層の湿潤単位体積重量を参照する"));
    spmCalcFromWetUvw = SheetPopupMenu->addAction(QStringLiteral("湿潤単位体積重量から自動計算"));
    // The two row actions appear once whole rows are selected (SheetMouseMove), the two weight
    // items when a cell of their column is selected (LayerSheetSelectCell).
    amInsertRow->setVisible(false);
    amDeleteRow->setVisible(false);
    spmRefLayerUvw->setVisible(false);
    spmCalcFromWetUvw->setVisible(false);
    for (TAdvStringGrid* grid : {LayerSheet, CommonSheet}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
            // The cell may have been edited since it was selected: its mark
            // decides the items now.
            if (grid == LayerSheet)
                LayerSheetSelectCell(grid->Col(), grid->Row());
            SheetPopupMenu->popup(grid->viewport()->mapToGlobal(pos));
        });
    }

    auto* panelLayout = new QVBoxLayout(SiteBasePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(top);
    panelLayout->addWidget(Pages, 1);
    SiteBasePanel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);
    layout->setMenuBar(DialogMenu);
    layout->addWidget(SiteTabs);
    layout->addWidget(SiteBasePanel, 1);
    // While SiteBasePanel is shown, its stretch factor of 1 takes the free height. When it is
    // hidden this spacer takes it instead, which keeps the group tabs at the bottom edge.
    layout->addStretch(0);
    layout->addWidget(GroupTabs);

    connect(GroupTabs, &QTabBar::currentChanged, this, [this] {
        if (!direct_)
            Guarded([this] { GroupTabsChange(); })();
    });
    connect(SiteTabs, &QTabBar::currentChanged, this, [this] {
        if (!direct_)
            Guarded([this] { SiteTabsChange(); })();
    });
    // With the add tab alone there is no other tab to change to: a click on
    // it asks for a location as a change onto it would.
    connect(SiteTabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // QTabBar emits tabBarClicked before it changes the tab. A click from tab 0 onto an add
        // tab at 2 still finds currentIndex at 0 and is left to currentChanged, so the dialog
        // opens once. With the add tab alone, index, currentIndex and count - 1 are all 0 and the
        // click is handled here.
        if (!direct_ && index >= 0 && index == SiteTabs->currentIndex() && index == SiteTabs->count() - 1)
            Guarded([this] { SiteTabsChange(); })();
    });
    // QTabWidget reports a page change after it has happened, so leaving a page is checked in
    // retrospect: go back to shownPage_, let LeaveActivePage write or refuse it, and go on to the
    // target only if it agrees. A refusal leaves the user on the page that needs correcting.
    connect(Pages, &QTabWidget::currentChanged, this, [this] {
        Guarded([this] {
            // The handler's own two switches emit this signal again. Under direct_ such a nested
            // call just notes which page is shown; without the early return it would start another
            // round of checks.
            if (direct_) {
                shownPage_ = Pages->currentWidget();
                return;
            }
            QWidget* target = Pages->currentWidget();
            {
                const TDirect direct(direct_);
                if (shownPage_)
                    Pages->setCurrentWidget(shownPage_);
            }
            if (!LeaveActivePage())
                return;
            {
                const TDirect direct(direct_);
                Pages->setCurrentWidget(target);
            }
            shownPage_ = Pages->currentWidget();
            PagesChange();
        })();
    });
    connect(gpmModifyGroup, &QAction::triggered, this, Guarded([this] { gpmModifyGroupClick(); }));
    connect(stpmAddSite, &QAction::triggered, this, Guarded([this] { stpmAddSiteClick(); }));
    connect(stpmDeleteSite, &QAction::triggered, this, Guarded([this] { stpmDeleteSiteClick(); }));
    connect(stpmChangeSiteName, &QAction::triggered, this, Guarded([this] { stpmChangeSiteNameClick(); }));
    connect(mfSave, &QAction::triggered, this, Guarded([this] { mfSaveClick(); }));
    connect(mfPrint, &QAction::triggered, this, Guarded([this] { mfPrintClick(); }));
    connect(mfClose, &QAction::triggered, this, Guarded([this] { mfCloseClick(); }));
    connect(meSheetCopy, &QAction::triggered, this, Guarded([this] { meSheetCopyClick(); }));
    connect(mdSetBlankFromUnitVolume, &QAction::triggered, this, Guarded([this] { mdSetBlankFromUnitVolumeClick(); }));
    connect(mdSetAllFromUnitVolume, &QAction::triggered, this, Guarded([this] { mdSetAllFromUnitVolumeClick(); }));
    connect(mhManual, &QAction::triggered, this, Guarded([this] { mhManualClick(); }));
    connect(spmRefLayerUvw, &QAction::triggered, this, Guarded([this] { spmRefLayerUvwClick(); }));
    connect(spmCalcFromWetUvw, &QAction::triggered, this, Guarded([this] { spmCalcFromWetUvwClick(); }));
}

void TOverburdenStressDialog::BindSheetEvents(TAdvStringGrid* grid, TCommand* command)
{
    // The window's own handlers are set after this call, so they stand whatever it binds. In
    // return they have to pass the event on to the command themselves, as the mouse and paste
    // handlers here and the later OnSelectCell handlers do.
    command->BindGridEvents(grid);
    // Leaves the colours as the grid passed them in.
    grid->OnGetCellColor = [](QObject*, int, int, int, int&, int&) {};
    grid->OnMouseMove = [this, command](QObject* s, Qt::KeyboardModifiers, int x, int y) {
        // The command goes first: SheetMouseMove then reads the grid's row-selection state to
        // choose the menu items.
        command->GridMouseMove(s, x, y);
        SheetMouseMove(command);
    };
    grid->OnClipboardPasteDone = [command](QObject* s, const TGridRect& pasted) {
        command->GridClipboardPasteDone(s, pasted);
    };
}

void TOverburdenStressDialog::BindLayerSheet()
{
    TAdvStringGrid* grid = LayerSheet;
    BindSheetEvents(grid, layerCommand_.get());
    grid->OnIsFixedCell = [](QObject*, int col, int, bool& fixed) { fixed = !IsLayerEditable(col); };
    grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edNormal : (col == 2 || col == 4 || col == 5) ? edPositiveFloat : edNone;
    };
    // Columns 2 and 3 are shown with two decimals, 4 to 8 with one. For the editable columns this
    // matches the decimals that LayerSheetCellValidate passes on: 2 for column 2, and 1 for
    // columns 4 and 5.
    grid->OnGetFloatFormat = [](QObject*, int col, int, bool& isFloat, QString& format) {
        isFloat = col >= 2 && col <= 8;
        if (isFloat)
            format = col <= 3 ? QStringLiteral("0.00") : QStringLiteral("0.0");
    };
    grid->OnSelectCell = [this](QObject* s, int col, int row, bool&) {
        // LayerSheetCellValidate compares the new text with the command's currentText, so the
        // command must be told of selections before an edit can be judged.
        layerCommand_->GridSelectCell(s, col, row);
        LayerSheetSelectCell(col, row);
    };
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { LayerSheetCellValidate(col, row, value, valid); });
    };
    grid->OnAutoAddRow = [this](QObject*, int row) {
        quarn::platform::runGuarded([&] {
            // The layer is created before the step is recorded, so that by then the model has a
            // record for the new row.
            LayerSheetAutoAddRow(row);
            layerCommand_->RecordAfterCommand(LayerSheet);
        });
    };
}

void TOverburdenStressDialog::BindCommonSheet()
{
    TAdvStringGrid* grid = CommonSheet;
    BindSheetEvents(grid, commonCommand_.get());
    grid->OnIsFixedCell = [](QObject*, int col, int, bool& fixed) {
        // Columns 0, 2, 3 and 4 are closed to input: they are not typed, and 2 to 4 are results
        // written by CommonSheetCellValidate.
        fixed = col >= 0 && col <= 4 && !IsCommonEditable(col);
    };
    grid->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 1 ? edPositiveFloat : col == 5 ? edNormal : edNone;
    };
    grid->OnGetFloatFormat = [](QObject*, int col, int, bool& isFloat, QString& format) {
        isFloat = col == 1;
        if (isFloat)
            format = QStringLiteral("0.00");
    };
    grid->OnSelectCell = [this](QObject* s, int col, int row, bool&) {
        commonCommand_->GridSelectCell(s, col, row);
        // The popup menu is shared by both sheets, and these two items work on the layer sheet.
        // Left visible from an earlier layer selection, they would be offered over the depth
        // points.
        spmRefLayerUvw->setVisible(false);
        spmCalcFromWetUvw->setVisible(false);
    };
    grid->OnCellValidate = [this](QObject*, int col, int row, QString& value, bool& valid) {
        quarn::platform::runGuarded([&] { CommonSheetCellValidate(col, row, value, valid); });
    };
    grid->OnAutoAddRow = [this](QObject*, int row) {
        quarn::platform::runGuarded([&] {
            CommonSheetAutoAddRow(row);
            commonCommand_->RecordAfterCommand(CommonSheet);
        });
    };
}

void TOverburdenStressDialog::ReleaseControls()
{
    if (released_)
        return;
    // Set before anything else, as the steps below can move the focus or send events: released_
    // stops a second run and makes eventFilter pass events on, closing_ stops a focus loss from
    // storing an edit.
    released_ = true;
    closing_ = true;
    for (TAdvStringGrid* grid : {LayerSheet, CommonSheet}) {
        grid->HideInplaceEdit();
        // The handlers capture this window and raw pointers to its commands, so none of them may
        // stay set once the members are destroyed. A handler newly bound in one of the Bind
        // methods has to be cleared here as well.
        grid->OnEnter = nullptr;
        grid->OnExit = nullptr;
        grid->OnClick = nullptr;
        grid->OnClickCell = nullptr;
        grid->OnKeyDown = nullptr;
        grid->OnKeyPress = nullptr;
        grid->OnMouseDown = nullptr;
        grid->OnMouseMove = nullptr;
        grid->OnMouseUp = nullptr;
        grid->OnSelectCell = nullptr;
        grid->OnIsFixedCell = nullptr;
        grid->OnGetAlignment = nullptr;
        grid->OnGetCellColor = nullptr;
        grid->OnGetFloatFormat = nullptr;
        grid->OnGetEditorType = nullptr;
        grid->OnCellValidate = nullptr;
        grid->OnClipboardPasteDone = nullptr;
        grid->OnAutoAddRow = nullptr;
    }
    // Must come before hide(), which takes the focus from an edit; with the filter still on, that
    // would reach the storing code in the middle of destruction.
    for (QLineEdit* edit : edits_)
        edit->removeEventFilter(this);
    // Tab bars and actions would otherwise still be able to emit into the connected lambdas while
    // Qt takes the child widgets apart.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    hide();
}

std::function<void()> TOverburdenStressDialog::Guarded(std::function<void()> f)
{
    // Returns a callable and does not run f itself. connect takes the result as it is; inside a
    // lambda that is already running, a trailing () runs it at once.
    return [f = std::move(f)] { quarn::platform::runGuarded(f); };
}

// --- single instance ----------------------------------------------------------

bool TOverburdenStressDialog::Show(QObject* owner, calc::TBasicCalc* sheet)
{
    // The slot template keeps the one window of this class; Show, Notify and Instance all go
    // through the same slot, so they speak of the same window.
    return TSlot::Show(owner, sheet);
}

void TOverburdenStressDialog::Notify(const QString& text)
{
    TSlot::Notify(text);
}

TOverburdenStressDialog* TOverburdenStressDialog::Instance()
{
    return TSlot::Instance();
}

QString TOverburdenStressDialog::AddSiteTabText()
{
    // Used for the caption alone. The code knows the add tab by its place as the last tab, so
    // nothing may be appended after it.
    return QStringLiteral("+(場所の追加)");
}

void TOverburdenStressDialog::closeEvent(QCloseEvent* event)
{
    // Closing takes the focus away from an edit. With closing_ set, that focus loss stores nothing
    // and later notices are ignored, even though the object itself lives on for a while.
    closing_ = true;
    event->accept();
}

// --- sheet and location ---------------------------------------------------------

calc::TOverburdenStressCalc* TOverburdenStressDialog::GetCalc() const
{
    // The pointer held by util_ says nothing about whether the sheet still exists. The registry is
    // asked, and a sheet it no longer holds is reported as null, which the callers take as "do
    // nothing" or "close".
    calc::TOverburdenStressCalc* sheet = util_->GetTypedCalc();
    if (!sheet)
        return nullptr;
    TCalcManager* registry = GetCalcManager(GetDefaultDataManager());
    return registry && registry->Holds(sheet) ? sheet : nullptr;
}

calc::TOverburdenStressCalcObject* TOverburdenStressDialog::GetCurrentObject() const
{
    // The data set belongs to the sheet, so it is asked for only once the sheet has been found in
    // the registry.
    return GetCalc() ? util_->GetTypedObject() : nullptr;
}

TOverburdenStressCalcData* TOverburdenStressDialog::GetCurrentSite() const
{
    // A live weak pointer is not enough, as something else may hold the location after it left the
    // data set, so it must also be among the current rows. The result is a plain pointer whose
    // lifetime rests with the data set: use it at once, and fetch it again after a dialog or
    // question.
    const std::shared_ptr<TOverburdenStressCalcData> site = site_.lock();
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    if (!site || !object)
        return nullptr;
    for (int i = 0; i < object->GetDataCount(); ++i)
        if (object->GetRow(i) == site.get())
            return site.get();
    return nullptr;
}

bool TOverburdenStressDialog::CloseIfSheetGone()
{
    // True tells the caller that the window is closing and that it must return without touching
    // the sheet.
    if (GetCalc())
        return false;
    close();
    return true;
}

// --- set-up, notices and activation ---------------------------------------------

bool TOverburdenStressDialog::Setup(calc::TBasicCalc* sheet)
{
    // GetCalc reads through util_, so the sheet has to be set first. Returns false when it is of
    // another type, is not registered, or the group tabs could not be set up.
    util_->SetCalc(sheet, {});
    calc::TOverburdenStressCalc* typed = GetCalc();
    if (!typed)
        return false;
    typed->RecalculateAll();
    {
        // The page is reset under direct_ because an ordinary change would run LeaveActivePage and
        // write the grids' old content into the newly set sheet.
        const TDirect direct(direct_);
        Pages->setCurrentWidget(LayerTab);
    }
    shownPage_ = LayerTab;
    bool ok = false;
    {
        const TDirect direct(direct_);
        // The callback may open the group dialog while the tabs are being built. EditGroups then
        // leaves the site tabs alone if the window is not yet visible, and GroupTabsChange below
        // builds them.
        ok = util_->SetupGroupTabs(GroupTabs, nullptr, nullptr, nullptr,
                                   [this](bool addOnly) { return EditGroups(addOnly); });
    }
    if (!ok)
        return false;
    GroupTabsChange();
    return true;
}

void TOverburdenStressDialog::NotifyMessage(const QString& text)
{
    quarn::platform::runGuarded([&] {
        if (closing_ || CloseIfSheetGone())
            return;
        // A dropped sheet or data set is acted on whether or not the window
        // is active: what it shows may be gone.
        if (text == QStringLiteral("CALC_REMOVED")) {
            close();
            return;
        }
        // With no data set left there is nothing to show, so the window closes. Otherwise both
        // rows of tabs are rebuilt, since the selected group may be the one that went.
        if (text == QStringLiteral("group")) {
            if (GetCalc()->GetObjectCount() == 0) {
                close();
                return;
            }
            RebuildGroupTabs();
            RefreshTabs();
            return;
        }
        // The general notice matters to a window in the background; an active one is left as it
        // is, and FormActivate recalculates and refreshes in any case when the user returns.
        if (isActiveWindow() || text != QStringLiteral("上載圧"))
            return;
        RefreshTabs();
    });
}

void TOverburdenStressDialog::FormActivate()
{
    if (closing_ || CloseIfSheetGone())
        return;
    // The sheet's inputs may have changed while another window was active, so results are
    // recomputed before a grid is filled from them.
    GetCalc()->RecalculateAll();
    RefreshTabs();
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    // The tabs are current when there is one per location plus the add tab, with the same texts: 3
    // locations need 4 tabs. An empty data set with the add tab alone also passes (1 == 0 + 1),
    // which keeps the set-up dialog from opening at each activation.
    bool current = object && SiteTabs->count() == object->GetDataCount() + 1;
    for (int i = 0; current && i < object->GetDataCount(); ++i)
        current = SiteTabs->tabText(i) == SiteTabText(i);
    if (current)
        PagesChange();
    else
        RebuildSiteTabs();
}

void TOverburdenStressDialog::RefreshTabs()
{
    // Rebuilding resets the site tabs too, so it is done only when the group texts differ;
    // refilling the visible page is enough otherwise.
    if (!util_->IsGroupTabsCurrent(tabTexts(GroupTabs)))
        RebuildGroupTabs();
    PagesChange();
}

void TOverburdenStressDialog::RebuildGroupTabs()
{
    {
        const TDirect direct(direct_);
        // The signal of the new selection is held back here, so the site tabs have to be rebuilt
        // by hand afterwards.
        util_->BuildGroupTabs(GroupTabs, QString());
    }
    RebuildSiteTabs();
}

// --- data sets --------------------------------------------------------------------

void TOverburdenStressDialog::GroupTabsChange()
{
    bool selected = false;
    {
        const TDirect direct(direct_);
        // EditGroups is handed over as a callback and runs inside this direct_ scope. A false
        // result means that no data set was selected, and the site tabs stay as they are.
        selected = util_->GroupTabsChange(GroupTabs, [this](bool addOnly) { return EditGroups(addOnly); });
    }
    if (selected)
        RebuildSiteTabs();
}

void TOverburdenStressDialog::gpmModifyGroupClick()
{
    EditGroups(false);
}

bool TOverburdenStressDialog::EditGroups(bool addOnly)
{
    bool changed = false;
    {
        const TDirect direct(direct_);
        // The dialog changes the group tabs itself; held under direct_, this does not start
        // GroupTabsChange for each step.
        changed = util_->ModifyGroups(GroupTabs, addOnly);
    }
    if (!changed)
        return false;
    // The window is not re-activated by its own dialog: the locations of the
    // data set now selected are shown here. At set-up the caller does it.
    if (!GetCalc() || !util_->GetCurrentObject())
        return true;
    if (isVisible())
        RebuildSiteTabs();
    return true;
}

// --- locations ------------------------------------------------------------------

QString TOverburdenStressDialog::SiteTabText(int index) const
{
    // The name given by the user comes first, the display name serves when that is empty. The text
    // is also the key by which RebuildSiteTabs finds a location again and FormActivate detects
    // changes. A missing data set or row gives an empty text.
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    TOverburdenStressCalcData* site = object ? object->GetRow(index) : nullptr;
    if (!site)
        return QString();
    return site->GetPosName().isEmpty() ? site->GetDisplayName() : site->GetPosName();
}

void TOverburdenStressDialog::SelectSiteTab(int index)
{
    const TDirect direct(direct_);
    // siteIndex_ is -1 when no location is selected; the range check turns that into "leave the
    // tab as it is".
    if (index >= 0 && index < SiteTabs->count())
        SiteTabs->setCurrentIndex(index);
}

void TOverburdenStressDialog::RebuildSiteTabs()
{
    // The selected tab is remembered by text, because indexes shift when locations come or go.
    // After a change of data set, a location of the same name is selected again if there is one,
    // otherwise the first. With only the add tab there is nothing to remember.
    const QString remembered = SiteTabs->count() > 1 ? SiteTabs->tabText(SiteTabs->currentIndex()) : QString();
    {
        const TDirect direct(direct_);
        ClearTabs(SiteTabs);
    }
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    if (object && object->GetDataCount() == 0 && !ShowSetupOverburdenStressSiteDialog(this, object)) {
        // Cancelled: only the add tab, as after deleting the last location,
        // so that the next activation finds the tabs current.
        {
            const TDirect direct(direct_);
            SiteTabs->addTab(AddSiteTabText());
        }
        SiteBasePanel->hide();
        site_.reset();
        siteIndex_ = -1;
        stpmDeleteSite->setVisible(false);
        stpmChangeSiteName->setVisible(false);
        return;
    }
    // The dialog may have let other work run, so the data set is looked up again before its rows
    // are read.
    object = GetCurrentObject();
    int chosen = 0;
    {
        const TDirect direct(direct_);
        const int count = object ? object->GetDataCount() : 0;
        for (int i = 0; i < count; ++i) {
            SiteTabs->addTab(SiteTabText(i));
            if (!remembered.isEmpty() && SiteTabText(i) == remembered)
                chosen = i;
        }
        SiteTabs->addTab(AddSiteTabText());
        SiteTabs->setCurrentIndex(chosen);
    }
    ShowSite();
}

void TOverburdenStressDialog::ShowSite()
{
    SiteBasePanel->hide();
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    const int index = SiteTabs->currentIndex();
    // The add tab's index equals the number of locations: with 3 locations they sit at 0 to 2 and
    // the add tab at 3, so it falls into this branch and the panel stays hidden.
    if (!object || index < 0 || index >= object->GetDataCount()) {
        site_.reset();
        siteIndex_ = -1;
        stpmDeleteSite->setVisible(false);
        stpmChangeSiteName->setVisible(false);
        return;
    }
    SiteBasePanel->show();
    // The selection must be set first, as the edits and the page both get their location from
    // GetCurrentSite.
    SelectSite(index);
    FillSiteEdits();
    PagesChange();
}

void TOverburdenStressDialog::SelectSite(int index)
{
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    std::shared_ptr<TOverburdenStressCalcData> site =
        object && index >= 0 && index < object->GetDataCount() ? object->GetSharedRow(index) : nullptr;
    // site_ and siteIndex_ change together: either both name the same location, or the pointer is
    // empty and the index -1. The pointer is weak, so the window does not keep a deleted location
    // alive.
    site_ = site;
    siteIndex_ = site ? index : -1;
    stpmDeleteSite->setVisible(site != nullptr);
    // Renaming is offered for locations without a site id; stpmChangeSiteNameClick makes the same
    // test again.
    stpmChangeSiteName->setVisible(site && quarn::IsNoValue(site->GetSiteId()));
}

void TOverburdenStressDialog::ShowAddedSite()
{
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    if (!object || object->GetDataCount() == 0)
        return;
    // A new location is taken to be the last row. The tabs are built anew with that one selected,
    // and ShowSite is called by hand because the signals were held back.
    const int added = object->GetDataCount() - 1;
    {
        const TDirect direct(direct_);
        ClearTabs(SiteTabs);
        for (int i = 0; i < object->GetDataCount(); ++i)
            SiteTabs->addTab(SiteTabText(i));
        SiteTabs->addTab(AddSiteTabText());
        SiteTabs->setCurrentIndex(added);
    }
    ShowSite();
}

void TOverburdenStressDialog::SiteTabsChange()
{
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    const int index = SiteTabs->currentIndex();
    // The add tab works as a button. If the dialog is cancelled, the tab goes back to siteIndex_,
    // the location still shown in the panel; if a location was added, ShowAddedSite moves on to
    // it.
    if (index == SiteTabs->count() - 1) {
        if (!object || !ShowSetupOverburdenStressSiteDialog(this, object)) {
            SelectSiteTab(siteIndex_);
            return;
        }
        ShowAddedSite();
        return;
    }
    // Nothing to do when the tab's location is already shown. The second test matters when that
    // location has gone: its index still matches, but it has to be loaded again.
    if (index == siteIndex_ && GetCurrentSite())
        return;
    SelectSite(index);
    ShowSite();
}

void TOverburdenStressDialog::stpmAddSiteClick()
{
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    // Unlike the add tab, the menu item leaves the current tab alone, so a cancelled dialog needs
    // no going back.
    if (object && ShowSetupOverburdenStressSiteDialog(this, object))
        ShowAddedSite();
}

void TOverburdenStressDialog::stpmDeleteSiteClick()
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    if (!site || !object)
        return;
    if (!quarn::platform::messageService().askYesNo(site->GetDisplayName() +
                                                    QStringLiteral("を削除しても宜しいですか?")))
        return;
    // The question may have let other work run.
    site = GetCurrentSite();
    if (!site)
        return;
    // Editors are closed before the row goes, so that none stays open over cells of a location
    // that no longer exists.
    LayerSheet->HideInplaceEdit();
    CommonSheet->HideInplaceEdit();
    object->RemoveDataAt(siteIndex_);
    site_.reset();
    if (object->GetDataCount() > 0) {
        int index = siteIndex_;
        {
            const TDirect direct(direct_);
            // Without direct_ the tab bar's own choice of a neighbour would run SiteTabsChange in
            // the middle of the deletion.
            SiteTabs->removeTab(index);
        }
        // The follower takes the deleted location's place, or the one before it if the last was
        // deleted. With A, B, C and the add tab, deleting A keeps index 0, now B. Deleting C
        // leaves 3 tabs, so 2 >= 2 holds and the index becomes 1, which is B and not the add tab.
        if (index >= SiteTabs->count() - 1)
            index = SiteTabs->count() - 2;
        SelectSiteTab(index);
        SelectSite(index);
        ShowSite();
        return;
    }
    SiteBasePanel->hide();
    siteIndex_ = -1;
    stpmDeleteSite->setVisible(false);
    stpmChangeSiteName->setVisible(false);
    // Removing the last location's tab makes the add tab current, which as a user's change would
    // open the set-up dialog at once.
    const TDirect direct(direct_);
    SiteTabs->removeTab(0);
}

void TOverburdenStressDialog::stpmChangeSiteNameClick()
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    calc::TOverburdenStressCalcObject* object = GetCurrentObject();
    if (!site || !object || !quarn::IsNoValue(site->GetSiteId()))
        return;
    const QString old = site->GetPosName();
    QString answer = old;
    // A cancelled question puts the old name back, so that the comparison with old below ends the
    // method without a message.
    if (!quarn::platform::messageService().askText(QStringLiteral("場所の名称"),
                                                   QStringLiteral("場所の名称を入力してください"), answer))
        answer = old;
    answer = answer.trimmed();
    // The question may have let other work run, so the location is fetched again before it is
    // changed.
    site = GetCurrentSite();
    if (!site || answer == old)
        return;
    if (answer.isEmpty()) {
        quarn::platform::messageService().showMessage(QStringLiteral("名称が入力されませんでした"));
        return;
    }
    // Names have to be unique within the data set, since the site tabs are found again by their
    // text.
    if (!object->IsPositionNameFree(answer)) {
        quarn::platform::messageService().showMessage(answer + QStringLiteral("はすでに使われています"));
        return;
    }
    site->SetPosName(answer);
    const QSignalBlocker block(SiteTabs);
    // The tab has to follow the new name, or the text comparison in FormActivate would fail and
    // rebuild the tabs at the next activation.
    SiteTabs->setTabText(siteIndex_, answer);
}

// --- the five edits ---------------------------------------------------------------

void TOverburdenStressDialog::SetSiteEditTexts()
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    // Depths supply their own text. Stress and weight are shown with one decimal, the height with
    // two, and a missing value as an empty edit.
    TopDepthEdit->setText(site->GetTopDepth().GetText());
    WaterLevelEdit->setText(site->GetWaterLevel().GetText());
    TopStressEdit->setText(Number(site->GetTopStress(), 1));
    TopSoilHeightEdit->setText(Number(site->GetTopSoilHeight(), 2));
    TopSoilWeightEdit->setText(Number(site->GetTopSoilWeight(), 1));
}

void TOverburdenStressDialog::FillSiteEdits()
{
    SetSiteEditTexts();
}

void TOverburdenStressDialog::SiteEditExit(QLineEdit* edit)
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site || !edit)
        return;
    // Text that is empty or no number becomes the no-value marker, so clearing an edit clears the
    // stored value.
    const double value = quarn::TextToFloat(edit->text(), quarn::NoValueDouble);
    if (edit == TopDepthEdit)
        site->SetTopDepth(DepthOf(value));
    else if (edit == WaterLevelEdit)
        site->SetWaterLevel(DepthOf(value));
    else if (edit == TopStressEdit)
        site->SetTopStress(value);
    else if (edit == TopSoilHeightEdit)
        site->SetTopSoilHeight(value);
    else if (edit == TopSoilWeightEdit)
        site->SetTopSoilWeight(value);
    else
        return;
    // Order matters: store the value, recompute the columns, then show the edits and the grid.
    // Refilled earlier, the sheet would still show results of the old value. The edits are
    // rewritten too, which brings the typed text into the standard format.
    site->CalculateColumns(false);
    SetSiteEditTexts();
    PagesChange();
}

bool TOverburdenStressDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Events of other objects, and those that arrive after ReleaseControls, go to the base class.
    if (!edit || released_ || std::find(edits_.begin(), edits_.end(), edit) == edits_.end())
        return QWidget::eventFilter(watched, event);
    // Losing the focus is the moment at which a value is stored. The result is false so that the
    // edit still handles the event itself.
    if (event->type() == QEvent::FocusOut) {
        if (!closing_)
            quarn::platform::runGuarded([&] { SiteEditExit(edit); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter stores nothing directly: moving the focus on causes the FocusOut above, which does.
    // The key is consumed here.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    const QString text = key->text();
    // Arrow keys carry no text, and combinations with Ctrl or Alt are commands; both are left to
    // the edit. Text pasted that way is not checked here but when SiteEditExit parses it.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar ch = text.front();
    // Backspace and Delete arrive as control characters and must get through to the edit.
    if (ch < QChar(0x20) || ch == QChar(0x7F))
        return false;
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return false;
    if (ch == QLatin1Char('-')) {
        // A minus is accepted at the very start only. With a selection its start counts, since the
        // typed character replaces it: with "-5" fully selected the position is 0 and the key
        // passes, while in "12" with the caret after the 1 it is 1 and the key is swallowed.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        return caret != 0;
    }
    // Returning true swallows the key, so a second decimal point is dropped while the first goes
    // through.
    if (ch == QLatin1Char('.'))
        return edit->text().contains(QLatin1Char('.'));
    return true;
}

// --- pages --------------------------------------------------------------------------

QWidget* TOverburdenStressDialog::ActivePage() const
{
    return Pages->currentWidget();
}

bool TOverburdenStressDialog::ShowPage(QWidget* page)
{
    if (!page || Pages->indexOf(page) < 0)
        return false;
    // This runs the page handler, which may refuse and stay on the old page, so success is judged
    // afterwards by the page really shown.
    Pages->setCurrentWidget(page);
    return ActivePage() == page;
}

bool TOverburdenStressDialog::LeaveActivePage()
{
    // The open editor is committed before both grids close theirs, so that the validity check and
    // the write-back see the text typed last.
    util_->CommitGridEdit();
    LayerSheet->HideInplaceEdit();
    CommonSheet->HideInplaceEdit();
    TOverburdenStressCalcData* site = GetCurrentSite();
    // Without a location there is nothing to write back, and the page may be left.
    if (!site)
        return true;
    // shownPage_ is asked, not the tab widget, as it names the page with content to write. The
    // layer sheet must be valid before it is left because the other page is calculated from the
    // layers; the depth points have no such check.
    if (shownPage_ == LayerTab) {
        if (!sheets::IsLayerSheetValid(LayerSheet, site)) {
            quarn::platform::messageService().showMessage(
                QStringLiteral("層別計算表が正しく設定されていないので計算できません"));
            return false;
        }
        ApplyLayerSheet(true);
    } else if (shownPage_ == CommonTab) {
        ApplyCommonSheet(true);
    }
    return true;
}

void TOverburdenStressDialog::PagesChange()
{
    // Fills just the visible page. The other one may show old content until it is opened, when it
    // is filled in turn.
    QWidget* page = ActivePage();
    if (page == LayerTab)
        FillLayerSheet();
    else if (page == CommonTab)
        FillCommonSheet();
}

// --- sheets -------------------------------------------------------------------------

TOverburdenStressDialog::TSheetState TOverburdenStressDialog::StateOf(const TAdvStringGrid* grid)
{
    TSheetState state;
    // Records the row count and, for each cell below the headings, text and comment. Comments
    // count because they mark how a value came about, and a changed mark alone must be noticed. 3
    // rows of 6 columns give 36 strings.
    state.rows = grid->RowCount();
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) {
            state.cells.push_back(grid->Cells(c, r));
            state.cells.push_back(quarn::advstringgrid::GetCellComment(grid, c, r));
        }
    return state;
}

void TOverburdenStressDialog::FillLayerSheet()
{
    LayerSheet->HideInplaceEdit();
    sheets::FillLayerSheet(LayerSheet, GetCurrentSite());
    // The filled content is where the next undo step starts.
    layerUndo_->Attach(LayerSheet);
    // Taken after the fill, as this is what ApplyLayerSheet(true) compares with to see whether the
    // user changed anything.
    layerFilled_ = StateOf(LayerSheet);
}

void TOverburdenStressDialog::RefreshLayerRows()
{
    // Redraws without attaching undo again and without a new layerFilled_. The undo steps so far
    // remain, and the sheet still counts as changed against its last full fill.
    sheets::RefreshLayerRows(LayerSheet, GetCurrentSite());
}

void TOverburdenStressDialog::FillCommonSheet()
{
    CommonSheet->HideInplaceEdit();
    sheets::FillCommonSheet(CommonSheet, GetCurrentSite());
    // A step recorded on another location's points must not be undone into
    // this one's.
    commonUndo_->Attach(CommonSheet);
    commonFilled_ = StateOf(CommonSheet);
}

void TOverburdenStressDialog::ApplyLayerSheet(bool onlyRowsWithText)
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    // A sheet left as it was filled is not written back on a page change. After a command the
    // argument is false and the sheet is written in any case.
    if (onlyRowsWithText && StateOf(LayerSheet) == layerFilled_)
        return;
    sheets::ApplyLayerSheet(LayerSheet, site, onlyRowsWithText);
}

void TOverburdenStressDialog::ApplyCommonSheet(bool onlyRowsWithText)
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    // The same rule as for the layers: an untouched sheet is skipped on leaving the page, but not
    // after a command.
    if (onlyRowsWithText && StateOf(CommonSheet) == commonFilled_)
        return;
    sheets::ApplyCommonSheet(CommonSheet, site, onlyRowsWithText);
}

void TOverburdenStressDialog::ApplyActiveSheet()
{
    // Delete, cut, paste, row changes and undo work on the grid's cells. This carries the result
    // into the model, and the false argument includes rows whose text was emptied.
    if (ActivePage() == LayerTab)
        ApplyLayerSheet(false);
    else if (ActivePage() == CommonTab)
        ApplyCommonSheet(false);
}

void TOverburdenStressDialog::TakeWetFromUnitVolumeWeight(int index)
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    TOsLayer* layer = site ? site->GetLayer(index) : nullptr;
    // A layer without a strata layer id has no unit volume weight to refer to and keeps its
    // present weight.
    if (!layer || quarn::IsNoValue(layer->GetLayerId()))
        return;
    // The earlier row is let go first. Setting the method then finds a new row if the method
    // changes, and the test below covers the case in which it does not.
    layer->SetUnitWeightDataId(quarn::NoValueInt);
    layer->SetSettingMethod(calc::overburden_stress::ecSettingMethod::layer);
    // A layer that already followed its strata layer without a row is bound
    // here: the method did not change, so nothing looked for the row.
    if (quarn::IsNoValue(layer->GetUnitWeightDataId()))
        layer->SetUnitWeightDataId(layer->FindUnitWeightDataId(layer->GetLayerId()));
}

QString TOverburdenStressDialog::LayerSheetTitle(int siteTab) const
{
    // A tab named "A" gives "A 層別上載圧計算表". The title is built from the tab's text, so it also
    // follows a rename.
    return SiteTabs->tabText(siteTab) + QStringLiteral(" 層別") + QStringLiteral("上載圧計算表");
}

QString TOverburdenStressDialog::CommonSheetTitle(int siteTab) const
{
    // For a tab named "A" this reads "A 上載圧計算表", without the 層別 of the layer sheet.
    return SiteTabs->tabText(siteTab) + QStringLiteral(" ") + QStringLiteral("上載圧計算表");
}

void TOverburdenStressDialog::LayerSheetCellValidate(int col, int row, QString& value, bool& valid)
{
    value = value.trimmed();
    const QString atSelection = layerCommand_->currentText;
    // Names take free text; the bottom depth allows two decimals and both weights one. Other
    // columns are refused.
    if (col == 1)
        valid = true;
    else if (col == 2)
        valid = quarn::ValidateNumberText(value, atSelection, 2, false);
    else if (col == 4 || col == 5)
        valid = quarn::ValidateNumberText(value, atSelection, 1, false);
    else
        valid = false;
    TOverburdenStressCalcData* site = GetCurrentSite();
    // Unchanged text ends here, so passing through a cell with a derived weight does not turn it
    // into one entered by the user. Heading rows end here as well.
    if (!valid || value == atSelection || !site || row < kLayerFirst)
        return;
    // Typing below the last layer creates the layers up to that row. With 2 layers and an entry at
    // row kLayerFirst + 3, the index is 3 and two layers are appended.
    if (row - kLayerFirst >= site->GetLayerCount())
        LayerSheetAutoAddRow(row);
    const int index = row - kLayerFirst;
    TOsLayer* layer = site->GetLayer(index);
    if (!layer)
        return;
    // The mark stands for a value that was not typed. It goes before the new value is stored, as a
    // marked cell is read differently when the sheet is written back.
    LayerSheet->RemoveComment(col, row);
    const double number = quarn::TextToFloat(value, quarn::NoValueDouble);
    switch (col) {
    case 1:
        layer->SetLayerName(value);
        break;
    case 2:
        // The bottom depth is set together with the layer above, which is looked up by index, so
        // the layer order must be right at this point.
        layer->SetUserLowerDepth(site->FindUpperLayer(index), quarn::TDepth(value));
        break;
    case 4:
        layer->SetUserUnitWeight(number);
        break;
    case 5:
        // An emptied saturated weight is derived again, as the write-back
        // takes an unmarked empty cell.
        if (quarn::IsNoValueDouble(number)) {
            layer->SetUserSaturatedWeight(false);
        } else {
            layer->SetSaturatedWeight(number);
        }
        break;
    default:
        break;
    }
    // The cell is set here and the step recorded before the redraw, so undo gets the text the user
    // typed and not what the redraw may make of it.
    LayerSheet->SetCells(col, row, value);
    layerUndo_->GetUndoRedo()->RecordCellEdit(LayerSheet, col, row, value);
    RefreshLayerRows();
    // The redraw may have rewritten the cell (a derived weight).
    value = LayerSheet->Cells(col, row);
}

void TOverburdenStressDialog::LayerSheetAutoAddRow(int row)
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    // Appends until the row has a layer and does nothing if it already has one, so it can be
    // called for an existing row.
    while (row - kLayerFirst >= site->GetLayerCount())
        site->AppendLayer(std::make_shared<TOsLayer>(site));
}

void TOverburdenStressDialog::LayerSheetSelectCell(int col, int row)
{
    spmRefLayerUvw->setVisible(false);
    spmCalcFromWetUvw->setVisible(false);
    if (row < kLayerFirst)
        return;
    // A marked cell already shows a derived value, so the item that would derive it is offered for
    // unmarked cells in columns 4 and 5 alone.
    const bool marked = !quarn::advstringgrid::GetCellComment(LayerSheet, col, row).isEmpty();
    if (col == 4)
        spmRefLayerUvw->setVisible(!marked);
    else if (col == 5)
        spmCalcFromWetUvw->setVisible(!marked);
}

void TOverburdenStressDialog::CommonSheetCellValidate(int col, int row, QString& value, bool& valid)
{
    value = value.trimmed();
    const QString atSelection = commonCommand_->currentText;
    // Column 1 is the depth with up to two decimals, column 5 the free remark; input elsewhere is
    // refused.
    if (col == 1)
        valid = quarn::ValidateNumberText(value, atSelection, 2, false);
    else
        valid = col == 5;
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!valid || value == atSelection || !site || row < kCommonFirst)
        return;
    if (row - kCommonFirst >= site->GetEntryCount())
        CommonSheetAutoAddRow(row);
    calc::overburden_stress::TOsData* point = site->GetEntry(row - kCommonFirst);
    if (!point)
        return;
    CommonSheet->SetCells(col, row, value);
    if (col == 1) {
        point->SetDepth(quarn::TDepth(value));
        // A new depth changes this point's results alone, so just cells 2 to 4 of the row are
        // rewritten. A full FillCommonSheet would attach undo again and lose the steps before this
        // edit.
        point->RecalculateOutput();
        CommonSheet->SetCells(2, row, point->GetLayerName());
        CommonSheet->SetCells(3, row, Number(point->GetWholeStress(), 1));
        CommonSheet->SetCells(4, row, Number(point->GetValidStress(), 1));
    } else {
        point->SetComment(value);
    }
    commonUndo_->GetUndoRedo()->RecordCellEdit(CommonSheet, col, row, value);
}

void TOverburdenStressDialog::CommonSheetAutoAddRow(int row)
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    // The added points carry an empty depth until the user enters one.
    while (row - kCommonFirst >= site->GetEntryCount())
        site->AddOutputDepth(quarn::TDepth());
}

void TOverburdenStressDialog::SheetMouseMove(TCommand* command)
{
    // The command's address tells which sheet the mouse is over, since both grids share this
    // handler.
    TAdvStringGrid* grid = command == layerCommand_.get() ? LayerSheet : CommonSheet;
    // With whole rows selected the menu offers inserting and deleting rows; otherwise it offers
    // the cell commands and undo. The two sets are not shown together.
    const bool rows = grid->MouseActions.RowSelect;
    amInsertRow->setVisible(rows);
    amDeleteRow->setVisible(rows);
    for (QAction* a : {amDelete, amCut, amCopy, amPaste, amUndo})
        a->setVisible(!rows);
}

void TOverburdenStressDialog::spmRefLayerUvwClick()
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    const int index = LayerSheet->Row() - kLayerFirst;
    // A heading row gives a negative index, and a row appended below the last layer may have none
    // yet; both are ignored.
    if (index < 0 || index >= site->GetLayerCount())
        return;
    TakeWetFromUnitVolumeWeight(index);
    RefreshLayerRows();
}

void TOverburdenStressDialog::spmCalcFromWetUvwClick()
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    const int index = LayerSheet->Row() - kLayerFirst;
    if (index < 0 || index >= site->GetLayerCount())
        return;
    // Dropping the user flag lets the saturated weight be derived from the wet weight again; the
    // redraw then shows the result.
    site->GetLayer(index)->SetUserSaturatedWeight(false);
    RefreshLayerRows();
}

// --- actions --------------------------------------------------------------------------

TOverburdenStressDialog::TCommand* TOverburdenStressDialog::GetActiveCommandObject() const
{
    // Each sheet has its own command object and undo steps, so a command must go to the one whose
    // page is shown.
    if (ActivePage() == LayerTab)
        return layerCommand_.get();
    if (ActivePage() == CommonTab)
        return commonCommand_.get();
    return nullptr;
}

TAdvStringGrid* TOverburdenStressDialog::CommandSheet() const
{
    return ActivePage() == LayerTab ? LayerSheet : ActivePage() == CommonTab ? CommonSheet : nullptr;
}

QObject* TOverburdenStressDialog::CommandControl() const
{
    // The focused control when it is the active sheet or its editor; a
    // command from the menu acts on the sheet itself.
    TAdvStringGrid* sheet = CommandSheet();
    QWidget* focus = QApplication::focusWidget();
    if (focus && sheet && (focus == sheet || sheet->isAncestorOf(focus)))
        return focus;
    return sheet;
}

void TOverburdenStressDialog::RemoveSelectionMarks()
{
    // Called before a command changes the cells, because the write-back afterwards tells marked
    // cells from unmarked ones. A mark left on an emptied cell would give it the wrong meaning.
    if (TAdvStringGrid* sheet = CommandSheet())
        quarn::advstringgrid::RemoveSelectionComments(sheet);
}

namespace {

QLineEdit* FocusedEdit()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// A line edit that is no sheet's in-place editor.
QLineEdit* FocusedOwnEdit(const TAdvStringGrid* a, const TAdvStringGrid* b)
{
    // An edit inside a grid is its in-place editor and is left to the sheet's command; what
    // remains are the edits of the upper panel.
    QLineEdit* edit = FocusedEdit();
    if (!edit || a->isAncestorOf(edit) || b->isAncestorOf(edit))
        return nullptr;
    return edit;
}

} // namespace

void TOverburdenStressDialog::amDeleteExecute()
{
    // In a line edit, Delete takes the selection or the character after the caret, and the sheet
    // is not touched.
    if (QLineEdit* edit = FocusedOwnEdit(LayerSheet, CommonSheet)) {
        edit->del();
        return;
    }
    TCommand* command = GetActiveCommandObject();
    if (!command || !GetCurrentSite())
        return;
    // Marks first, then the cells, then the model: the write-back must see both the emptied text
    // and the removed marks. Without a location there is no model to write to, hence the test
    // above.
    RemoveSelectionMarks();
    command->ClearSelection(CommandControl());
    ApplyActiveSheet();
}

void TOverburdenStressDialog::amCutExecute()
{
    if (QLineEdit* edit = FocusedOwnEdit(LayerSheet, CommonSheet)) {
        edit->cut();
        return;
    }
    TCommand* command = GetActiveCommandObject();
    if (!command || !GetCurrentSite())
        return;
    // Follows the same three steps as deletion, since a cut empties cells too.
    RemoveSelectionMarks();
    command->CutSelection(CommandControl());
    ApplyActiveSheet();
}

void TOverburdenStressDialog::amCopyExecute()
{
    if (QLineEdit* edit = FocusedOwnEdit(LayerSheet, CommonSheet)) {
        edit->copy();
        return;
    }
    // Copying changes neither marks nor model, so it needs no location and no write-back.
    if (TCommand* command = GetActiveCommandObject())
        command->CopySelection(CommandControl());
}

void TOverburdenStressDialog::amPasteExecute()
{
    if (QLineEdit* edit = FocusedOwnEdit(LayerSheet, CommonSheet)) {
        edit->paste();
        return;
    }
    TCommand* command = GetActiveCommandObject();
    if (!command || !GetCurrentSite())
        return;
    // The selected cells lose their marks because the pasted text replaces the values the marks
    // belonged to.
    RemoveSelectionMarks();
    command->PasteSelection(CommandControl());
    ApplyActiveSheet();
}

void TOverburdenStressDialog::amInsertRowExecute()
{
    // No test for a focused line edit: the row actions have no key and appear only in the sheets'
    // popup menu.
    TCommand* command = GetActiveCommandObject();
    if (!command || !GetCurrentSite())
        return;
    TGridRect rect{};
    command->InsertRows(CommandControl(), rect);
    ApplyActiveSheet();
}

void TOverburdenStressDialog::amDeleteRowExecute()
{
    TCommand* command = GetActiveCommandObject();
    if (!command || !GetCurrentSite())
        return;
    TGridRect rect{};
    command->DeleteRows(CommandControl(), rect);
    ApplyActiveSheet();
}

void TOverburdenStressDialog::amUndoExecute()
{
    if (QLineEdit* edit = FocusedOwnEdit(LayerSheet, CommonSheet)) {
        edit->undo();
        return;
    }
    TCommand* command = GetActiveCommandObject();
    if (!command || !GetCurrentSite())
        return;
    if (TAdvStringGrid* sheet = CommandSheet())
        sheet->HideInplaceEdit();
    command->Undo(CommandSheet());
    // Undo brings back the grid's cells, and the layers or points follow only through this
    // write-back.
    ApplyActiveSheet();
}

// --- output and menus -----------------------------------------------------------------

TAdvStringGrid* TOverburdenStressDialog::GetActiveSheet() const
{
    // The indexes follow the order in which BuildControls adds the pages; swapping those two calls
    // would swap the sheets here.
    const int index = Pages->currentIndex();
    return index == 0 ? LayerSheet : index == 1 ? CommonSheet : nullptr;
}

QString TOverburdenStressDialog::MakeOutputName(const QString& prefix) const
{
    // The title depends on the visible page, and the prefix is placed directly before it; saving
    // passes none.
    const int tab = SiteTabs->currentIndex();
    const QString title = ActivePage() == LayerTab ? LayerSheetTitle(tab) : CommonSheetTitle(tab);
    return MakeOutputFileName(prefix + title, GroupTabs, -1);
}

void TOverburdenStressDialog::mfSaveClick()
{
    // Without a location the sheets are hidden: nothing to save.
    TAdvStringGrid* sheet = GetActiveSheet();
    if (!sheet || !GetCurrentSite())
        return;
    // Serves both ways: it goes in as the suggested name and comes back as the user's choice.
    QString path = MakeOutputName(QString());
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("シートを保存"), quarn::advstringgrid::WholeGridSaveFilter(), QStringLiteral("txt"), path))
        return;
    // A name without an extension gets the default one: "sheet" becomes "sheet.txt", while
    // "sheet.csv" stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    util_->SaveGridToFile(sheet, path);
}

void TOverburdenStressDialog::mfPrintClick()
{
    TAdvStringGrid* sheet = GetActiveSheet();
    if (!sheet || !GetCurrentSite())
        return;
    if (!quarn::platform::messageService().askOkCancel(MakeOutputName(QStringLiteral("の")) +
                                                       QStringLiteral("を印刷します")))
        return;
    // Read after the question has been answered, so the title belongs to the tab shown at the time
    // of printing.
    const int tab = SiteTabs->currentIndex();
    if (ActivePage() == LayerTab)
        PrintGridWithTitle(GroupTabs, LayerSheetTitle(tab), LayerSheet);
    else
        PrintGridWithTitle(GroupTabs, CommonSheetTitle(tab), CommonSheet);
}

void TOverburdenStressDialog::mfCloseClick()
{
    close();
}

void TOverburdenStressDialog::meSheetCopyClick()
{
    TAdvStringGrid* sheet = GetActiveSheet();
    // Copies the whole sheet whatever is selected, unlike amCopyExecute, which takes the
    // selection.
    if (sheet && GetCurrentSite())
        sheet->CopyGridToClipboard();
}

void TOverburdenStressDialog::mdSetBlankFromUnitVolumeClick()
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    // Blankness is judged by the cell's text, so the loop is bounded by the layers and by the
    // grid's rows, whichever end first. The grid is redrawn once after the loop.
    for (int i = 0; i < site->GetLayerCount() && kLayerFirst + i < LayerSheet->RowCount(); ++i)
        if (LayerSheet->Cells(4, kLayerFirst + i).trimmed().isEmpty())
            TakeWetFromUnitVolumeWeight(i);
    RefreshLayerRows();
}

void TOverburdenStressDialog::mdSetAllFromUnitVolumeClick()
{
    TOverburdenStressCalcData* site = GetCurrentSite();
    if (!site)
        return;
    // Goes through the layers and not the grid, so weights already entered are replaced too.
    // Layers without a strata layer id are passed over by TakeWetFromUnitVolumeWeight.
    for (int i = 0; i < site->GetLayerCount(); ++i)
        TakeWetFromUnitVolumeWeight(i);
    RefreshLayerRows();
}

void TOverburdenStressDialog::mhManualClick()
{
    OpenManual(1);
}
