#include "windows/calc/Calcwindowframe.h"

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Peutil.h"
#include "grid/Quarnadvstringgrid.h"
#include "grid/Savewholegrid.h"
#include "platform/Messageservice.h"
#include "platform/Optionschanged.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "windows/calc/Calcformutil.h"
#include "windows/calc/Calcwindowwatch.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sets a flag for a scope: the frame's own page and tab changes are not the
// user's.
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

QStringList tabTexts(const QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts.append(tabs->tabText(i));
    return texts;
}

} // namespace

TCalcWindowFrame::TCalcWindowFrame(QWidget* owner, const QString& caption, QSize clientSize)
    : QWidget(owner, Qt::Tool), displayName_(caption)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    resize(clientSize);
    if (owner) {
        const QRect area = owner->window()->geometry();
        move(area.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }

    DialogMenu = new QMenuBar(this);
    mFile = DialogMenu->addMenu(QStringLiteral("ファイル(&F)"));
    mfSave = mFile->addAction(QStringLiteral("シートを保存"));
    mFile->addSeparator();
    mfPrint = mFile->addAction(QStringLiteral("シートを印刷(&P)"));
    mfPrintAll = mFile->addAction(QStringLiteral("全て印刷(&A)"));
    mFile->addSeparator();
    mfClose = mFile->addAction(QStringLiteral("閉じる(&C)"));
    mEdit = DialogMenu->addMenu(QStringLiteral("編集(&E)"));
    meSheetCopy = mEdit->addAction(QStringLiteral("シートをコピー(&S)"));
    mSelectionMethod = DialogMenu->addMenu(QStringLiteral("選択肢の簡易選択(&S)"));
    msSelectLeft = mSelectionMethod->addAction(QStringLiteral("左側の選択肢を優先して選択(&L)"));
    mHelp = DialogMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    mhManual = mHelp->addAction(QStringLiteral("マニュアル(&M)"));

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setDocumentMode(true);
    // The page tabs have no menu of their own.
    Pages->setContextMenuPolicy(Qt::PreventContextMenu);

    GroupTabs = new QTabBar(this);
    GroupTabs->setObjectName(QStringLiteral("GroupTabs"));
    GroupTabs->setShape(QTabBar::RoundedSouth);
    GroupTabs->setExpanding(false);
    GroupPopupMenu = new QMenu(this);
    gpmModifyGroup = GroupPopupMenu->addAction(QStringLiteral("グループの追加・削除"));
    GroupTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GroupTabs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { GroupPopupMenu->popup(GroupTabs->mapToGlobal(pos)); });

    SetupTab = new QWidget;
    SetupTab->setObjectName(QStringLiteral("SetupTab"));
    auto* setupOuter = new QVBoxLayout(SetupTab);
    SetupScrollBox = new QScrollArea(SetupTab);
    SetupScrollBox->setWidgetResizable(true);
    SetupContents = new QWidget;
    SetupLayout = new QVBoxLayout(SetupContents);
    auto* buttons = new QHBoxLayout;
    ResetButton = new QPushButton(QStringLiteral("戻す"));
    ApplyButton = new QPushButton(QStringLiteral("設定"));
    ApplyAllTabsButton = new QPushButton(QStringLiteral("全てのデータセットに設定"));
    ResetButton->setObjectName(QStringLiteral("ResetButton"));
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyAllTabsButton->setObjectName(QStringLiteral("ApplyAllTabsButton"));
    buttons->addStretch(1);
    buttons->addWidget(ResetButton);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(ApplyAllTabsButton);
    SetupLayout->addLayout(buttons);
    SetupScrollBox->setWidget(SetupContents);
    setupOuter->addWidget(SetupScrollBox);
    ApplyButton->setEnabled(false);
    ResetButton->setEnabled(false);
    ApplyAllTabsButton->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(DialogMenu);
    layout->addWidget(Pages, 1);
    layout->addWidget(GroupTabs);

    connect(GroupTabs, &QTabBar::currentChanged, this, [this] { Guarded([this] { GroupTabsCurrentChanged(); })(); });
    connect(gpmModifyGroup, &QAction::triggered, this, Guarded([this] { gpmModifyGroupClick(); }));
    connect(mfSave, &QAction::triggered, this, Guarded([this] { mfSaveClick(); }));
    connect(mfPrint, &QAction::triggered, this, Guarded([this] { mfPrintClick(); }));
    connect(mfPrintAll, &QAction::triggered, this, Guarded([this] { mfPrintAllClick(); }));
    connect(mfClose, &QAction::triggered, this, Guarded([this] { mfCloseClick(); }));
    connect(meSheetCopy, &QAction::triggered, this, Guarded([this] { meSheetCopyClick(); }));
    connect(msSelectLeft, &QAction::triggered, this, Guarded([this] { msSelectLeftClick(); }));
    connect(mhManual, &QAction::triggered, this, Guarded([this] { mhManualClick(); }));
    connect(ApplyButton, &QPushButton::clicked, this, Guarded([this] { ApplySettings(); }));
    connect(ResetButton, &QPushButton::clicked, this, Guarded([this] { ShowSettings(); }));
    connect(ApplyAllTabsButton, &QPushButton::clicked, this, Guarded([this] { ApplySettingsToAll(); }));

    gridHelper_ = std::make_unique<quarn::advstringgrid::TQuarnAdvStringGrid>();
    guard_ = new TActivationGuard(this, Guarded([this] { FormActivate(); }));
    // Before the document frees its sheets the window goes; the data-set
    // changes reach it as "group".
    watch_ = std::make_unique<TDocumentWatch>([this] { close(); }, false);
    optionsHandler_ = quarn::platform::AddOptionsChangedHandler(Guarded([this] {
        if (!closing_)
            OptionsChanged();
    }));
}

TCalcWindowFrame::~TCalcWindowFrame()
{
    ReleaseControls();
}

void TCalcWindowFrame::ReleaseControls()
{
    if (released_)
        return;
    released_ = true;
    closing_ = true;
    quarn::platform::RemoveOptionsChangedHandler(optionsHandler_);
    optionsHandler_ = 0;
    for (const QPointer<TAdvStringGrid>& grid : boundGrids_)
        if (grid) {
            grid->OnEnter = nullptr;
            grid->OnExit = nullptr;
            grid->OnKeyPress = nullptr;
            grid->OnKeyDown = nullptr;
            grid->OnClickCell = nullptr;
        }
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    hide();
}

std::function<void()> TCalcWindowFrame::Guarded(std::function<void()> f)
{
    return [f = std::move(f)] { quarn::platform::runGuarded(f); };
}

void TCalcWindowFrame::SetFormUtil(std::unique_ptr<TCalcFormUtilBase> util)
{
    util_ = std::move(util);
}

void TCalcWindowFrame::AddPage(TPage page)
{
    if (!page.page)
        return;
    page.page->setObjectName(page.page->objectName());
    {
        const TDirect direct(direct_);
        Pages->addTab(page.page, page.caption);
    }
    pages_.push_back(std::move(page));
}

void TCalcWindowFrame::FinishPages()
{
    {
        const TDirect direct(direct_);
        Pages->addTab(SetupTab, QStringLiteral("計算方法の設定"));
        Pages->setCurrentIndex(0);
    }
    shownPage_ = Pages->currentWidget();
    connect(Pages, &QTabWidget::currentChanged, this, [this] { Guarded([this] { PagesCurrentChanged(); })(); });
}

QMenu* TCalcWindowFrame::AddMenuBeforeHelp(const QString& title)
{
    auto* menu = new QMenu(title, DialogMenu);
    DialogMenu->insertMenu(mHelp->menuAction(), menu);
    return menu;
}

QMenu* TCalcWindowFrame::AddAccuracyMenu(const QString& title, const std::vector<std::pair<QString, int32_t>>& items,
                                         int32_t fallback)
{
    QMenu* menu = AddMenuBeforeHelp(title);
    accuracyGroup_ = new QActionGroup(menu);
    accuracyGroup_->setExclusive(true);
    accuracyFallback_ = fallback;
    for (const auto& [caption, value] : items) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        accuracyGroup_->addAction(item);
        accuracyItems_.emplace_back(item, value);
        const int32_t v = value;
        connect(item, &QAction::triggered, this, Guarded([this, v] {
                    SetAccuracyValue(v);
                    PagesChange(nullptr);
                }));
    }
    CheckAccuracyItem(fallback);
    return menu;
}

QAction* TCalcWindowFrame::AccuracyItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(accuracyItems_.size()))
        return nullptr;
    return accuracyItems_[static_cast<size_t>(index)].first;
}

void TCalcWindowFrame::CheckAccuracyItem(int32_t value)
{
    QAction* fallback = nullptr;
    for (const auto& [item, v] : accuracyItems_) {
        if (v == value) {
            item->setChecked(true);
            return;
        }
        if (v == accuracyFallback_)
            fallback = item;
    }
    if (fallback)
        fallback->setChecked(true);
}

void TCalcWindowFrame::CheckMenuItems()
{
    CheckAccuracyItem(GetAccuracyValue());
}

// --- sheet ------------------------------------------------------------------

calc::TBasicCalc* TCalcWindowFrame::GetCalc() const
{
    calc::TBasicCalc* sheet = util_ ? util_->GetCalc() : nullptr;
    if (!sheet)
        return nullptr;
    // A sheet of a replaced document, or one its registry let go, is not
    // this window's any more.
    TCalcManager* registry = GetCalcManager(GetDefaultDataManager());
    return registry && registry->Holds(sheet) ? sheet : nullptr;
}

calc::TBasicCalcObject* TCalcWindowFrame::GetCurrentObject() const
{
    return GetCalc() ? util_->GetCurrentObject() : nullptr;
}

bool TCalcWindowFrame::CloseIfSheetGone()
{
    if (GetCalc())
        return false;
    close();
    return true;
}

void TCalcWindowFrame::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    event->accept();
}

// --- set-up and notices -----------------------------------------------------

bool TCalcWindowFrame::Setup(calc::TBasicCalc* sheet)
{
    if (!util_)
        return false;
    SetUtilCalc(sheet);
    if (!GetCalc())
        return false;
    CheckMenuItems();
    QWidget* summary = pages_.empty() ? SetupTab : pages_.front().page;
    bool ok = false;
    {
        const TDirect direct(direct_);
        ok = util_->SetupGroupTabs(GroupTabs, Pages, summary, SetupTab,
                                   [this](bool addOnly) { return EditGroups(addOnly); });
    }
    shownPage_ = Pages->currentWidget();
    if (!ok)
        return false;
    ShowSettings();
    GroupTabsChange();
    return true;
}

void TCalcWindowFrame::NotifyMessage(const QString& text)
{
    quarn::platform::runGuarded([&] {
        if (closing_ || CloseIfSheetGone())
            return;
        // The data sets and the registry are changed from other windows;
        // these two are acted on whether or not this window is active.
        if (text == QStringLiteral("CALC_REMOVED")) {
            close();
            return;
        }
        if (text == QStringLiteral("group")) {
            if (GetCalc()->GetObjectCount() == 0) {
                close();
                return;
            }
            {
                const TDirect direct(direct_);
                util_->BuildGroupTabs(GroupTabs, QString());
            }
            UpdateMethodTabs();
        } else if (isActiveWindow() || text != displayName_) {
            return;
        }
        if (ActivePage() != SetupTab)
            RefreshView();
    });
}

void TCalcWindowFrame::RefreshView()
{
    if (!util_->IsGroupTabsCurrent(tabTexts(GroupTabs))) {
        {
            const TDirect direct(direct_);
            util_->BuildGroupTabs(GroupTabs, QString());
        }
        UpdateMethodTabs();
    }
    PagesChange(Pages);
}

void TCalcWindowFrame::FormActivate()
{
    if (closing_ || CloseIfSheetGone())
        return;
    GetCalc()->RecalculateAll();
    RefreshView();
    calc::TBasicCalc* sheet = GetCalc();
    if (!sheet)
        return;
    bool current = GroupTabs->count() == sheet->GetObjectCount() + 1;
    for (int i = 0; current && i < sheet->GetObjectCount(); ++i) {
        const group::TGroup* dataSet = sheet->GetObject(i)->GetGroup();
        current = dataSet && GroupTabs->tabText(i) == dataSet->GetName();
    }
    if (!current) {
        const TDirect direct(direct_);
        util_->BuildGroupTabs(GroupTabs, QString());
    }
    PagesChange(Pages);
}

// --- data sets and pages ----------------------------------------------------

void TCalcWindowFrame::GroupTabsCurrentChanged()
{
    if (direct_)
        return;
    if (!util_->ConfirmDiscardSettings(Pages, SetupTab, IsSettingsModified())) {
        const QSignalBlocker block(GroupTabs);
        GroupTabs->setCurrentIndex(util_->GetCurrentIndex());
        return;
    }
    GroupTabsChange();
}

void TCalcWindowFrame::GroupTabsChange()
{
    bool changed = false;
    {
        const TDirect direct(direct_);
        changed = util_->GroupTabsChange(GroupTabs, [this](bool addOnly) { return EditGroups(addOnly); });
    }
    if (!changed)
        return;
    UpdateMethodTabs();
    PagesChange(Pages);
}

void TCalcWindowFrame::gpmModifyGroupClick()
{
    EditGroups(false);
}

bool TCalcWindowFrame::EditGroups(bool addOnly)
{
    bool changed = false;
    {
        const TDirect direct(direct_);
        changed = util_->ModifyGroups(GroupTabs, addOnly);
    }
    if (!changed)
        return false;
    ShowSummary();
    SetActivePage(SetupTab);
    // The settings page now stands for the data set the dialog selected: it
    // shows that data set's settings, not the previous one's, so that "設定"
    // cannot write one data set's settings into another.
    ShowSettings();
    UpdateMethodTabs();
    return true;
}

void TCalcWindowFrame::ShowSummary()
{
    if (!pages_.empty() && pages_.front().refresh)
        pages_.front().refresh();
}

void TCalcWindowFrame::UpdateMethodTabs()
{
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object)
        return;
    QWidget* summary = pages_.empty() ? nullptr : pages_.front().page;
    const TDirect direct(direct_);
    for (const TPage& page : pages_)
        if (page.used)
            TCalcFormUtilBase::SetTabVisible(Pages, page.page, page.used(object), summary);
    shownPage_ = Pages->currentWidget();
}

bool TCalcWindowFrame::PagesChanging()
{
    // The page control has already moved to the new page: the prompt is
    // about the page being left, so the modified state counts only when that
    // was the settings page.
    const bool leavingSetup = shownPage_ == SetupTab;
    return util_->ConfirmApplySettings(Pages, Pages->currentWidget(), leavingSetup && IsSettingsModified(),
                                       [this] { ApplySettings(); });
}

void TCalcWindowFrame::PagesCurrentChanged()
{
    if (direct_) {
        shownPage_ = Pages->currentWidget();
        return;
    }
    QWidget* target = Pages->currentWidget();
    if (!PagesChanging()) {
        const TDirect direct(direct_);
        if (shownPage_)
            Pages->setCurrentWidget(shownPage_);
        return;
    }
    // Applying may have hidden the page asked for.
    if (Pages->currentWidget() != target && target && Pages->isTabVisible(Pages->indexOf(target))) {
        const TDirect direct(direct_);
        Pages->setCurrentWidget(target);
    }
    shownPage_ = Pages->currentWidget();
    PagesChange(Pages);
}

void TCalcWindowFrame::OptionsChanged()
{
    CheckMenuItems();
    // The settings page keeps its unapplied edits; the windows restate
    // their own labels there.
    if (ActivePage() != SetupTab)
        PagesChange(nullptr);
}

void TCalcWindowFrame::PagesChange(QObject* sender)
{
    QWidget* page = ActivePage();
    if (page == SetupTab) {
        if (sender)
            ShowSettings();
    } else if (const TPage* entry = FindPage(page); entry && entry->refresh) {
        entry->refresh();
    }
    RefreshNotices();
    mSelectionMethod->menuAction()->setVisible(!pages_.empty() && ActivePage() == pages_.front().page);
}

void TCalcWindowFrame::SetActivePage(QWidget* page)
{
    if (!page || Pages->indexOf(page) < 0)
        return;
    {
        const TDirect direct(direct_);
        Pages->setCurrentWidget(page);
    }
    shownPage_ = Pages->currentWidget();
    mSelectionMethod->menuAction()->setVisible(!pages_.empty() && ActivePage() == pages_.front().page);
}

QWidget* TCalcWindowFrame::ActivePage() const
{
    return Pages->currentWidget();
}

const TCalcWindowFrame::TPage* TCalcWindowFrame::FindPage(const QWidget* page) const
{
    for (const TPage& entry : pages_)
        if (entry.page == page)
            return &entry;
    return nullptr;
}

// --- settings page ------------------------------------------------------------

bool TCalcWindowFrame::IsSettingsModified() const
{
    return ApplyButton->isEnabled();
}

void TCalcWindowFrame::SettingsModified()
{
    ApplyAllTabsButton->setEnabled(true);
    ApplyButton->setEnabled(true);
    ResetButton->setEnabled(true);
}

void TCalcWindowFrame::SettingsNotModified()
{
    ApplyAllTabsButton->setEnabled(false);
    ApplyButton->setEnabled(false);
    ResetButton->setEnabled(false);
}

void TCalcWindowFrame::ApplySettingsToAll()
{
    ApplySettings();
}

// --- output -----------------------------------------------------------------

TAdvStringGrid* TCalcWindowFrame::GetShownSheet() const
{
    const TPage* entry = FindPage(ActivePage());
    return entry ? entry->grid : nullptr;
}

QString TCalcWindowFrame::MakePageOutputName(const QString& prefix) const
{
    const TPage* entry = FindPage(ActivePage());
    const QString title = entry && entry->title ? entry->title() : QString();
    return MakeOutputFileName(prefix + title, GroupTabs, -1);
}

void TCalcWindowFrame::mfSaveClick()
{
    if (ActivePage() == SetupTab)
        return;
    QString path = MakePageOutputName(QString());
    if (!quarn::platform::messageService().askSaveFileName(
            QStringLiteral("シートを保存"), quarn::advstringgrid::WholeGridSaveFilter(), QStringLiteral("txt"), path))
        return;
    // The dialog's default extension, for a name typed without one.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    util_->SaveGridToFile(GetShownSheet(), path);
}

void TCalcWindowFrame::mfPrintClick()
{
    if (ActivePage() == SetupTab) {
        quarn::platform::messageService().showMessage(QStringLiteral("設定タブは印刷できません"));
        return;
    }
    const TPage* entry = FindPage(ActivePage());
    if (!entry)
        return;
    if (!quarn::platform::messageService().askOkCancel(MakePageOutputName(QStringLiteral("の")) +
                                                       QStringLiteral("を印刷します")))
        return;
    if (entry->print)
        entry->print();
    else if (entry->grid)
        PrintGridWithTitle(GroupTabs, entry->title ? entry->title() : QString(), entry->grid);
}

void TCalcWindowFrame::mfPrintAllClick()
{
    // One command: a PDF file refused for one sheet stops the rest.
    const TAdvStringGrid::TPrintBatch batch;
    QWidget* remembered = ActivePage();
    // The entries may switch pages: the table is copied first.
    const std::vector<TPage> pages = pages_;
    for (const TPage& entry : pages) {
        if (entry.printAll)
            entry.printAll();
        else if (entry.print)
            entry.print();
        else if (entry.grid)
            PrintGridWithTitle(GroupTabs, entry.title ? entry.title() : QString(), entry.grid);
    }
    SetActivePage(remembered);
}

void TCalcWindowFrame::mfCloseClick()
{
    close();
}

void TCalcWindowFrame::meSheetCopyClick()
{
    if (TAdvStringGrid* grid = GetShownSheet())
        grid->CopyGridToClipboard();
}

void TCalcWindowFrame::msSelectLeftClick()
{
    TAdvStringGrid* grid = SummaryGrid();
    calc::TBasicCalcObject* object = GetCurrentObject();
    const int column = SummarySelectColumn();
    if (!grid || !object || column < 0)
        return;
    const QStringList choices = SelectionChoices();
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        calc::TBasicCalcData* row = util_->GetData(r - grid->FixedRows());
        if (!row)
            return;
        util_->SelectLeftmost(grid, column, r, row, object, choices);
    }
    RefreshSummaryRows();
}

void TCalcWindowFrame::mhManualClick()
{
    OpenManual(1);
}

TAdvStringGrid* TCalcWindowFrame::SummaryGrid() const
{
    return pages_.empty() ? nullptr : pages_.front().grid;
}

void TCalcWindowFrame::BindGrid(TAdvStringGrid* grid)
{
    if (!grid)
        return;
    boundGrids_.emplace_back(grid);
    quarn::advstringgrid::TQuarnAdvStringGrid* helper = gridHelper_.get();
    grid->OnEnter = [helper](QObject* s) { helper->GridEnter(s); };
    grid->OnExit = [helper](QObject* s) { helper->GridExit(s); };
    grid->OnKeyPress = [helper](QObject* s, QChar& key) { helper->GridKeyPress(s, key); };
    grid->OnKeyDown = [helper](QObject* s, int& key, Qt::KeyboardModifiers shift) {
        helper->GridKeyDown(s, key, shift);
    };
    grid->OnClickCell = [helper](QObject* s, int col, int row) { helper->GridClickCell(s, col, row); };
}
