/*
 * Shows, one group tab and one layer tab at a time, the blocks collected for a layer in a grid,
 * with summary figures and three editable texts beneath. Prepare must succeed before the dialog is
 * shown: it brings the collected information in step, fills the group tabs and then the layer
 * tabs, which ends in ShowLayer. The pair shownGroup_ and shownLayer_ names the data whose texts
 * are on screen, independently of the tab bars, so StoreEdits can still write to the layer being
 * left after a tab has changed. Tab changes and closing both pass through StoreEdits, which marks
 * the document modified when a text differs.
 */
#include "strata/dialogs/Layerorganizedlg.h"

#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Peoutpututil.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "platform/widgets/Modaldialog.h"
#include "platform/widgets/Pehelp.h"
#include "platform/widgets/Pelorumapplication.h"
#include "strata/Layerinformation.h"
#include "strata/Stratagraphymanager.h"
#include "strata/dialogs/Stratasheetutil.h"
#include "values/Numeric.h"
#include "values/Numformat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Wraps a handler for connect: the generic lambda accepts whatever arguments the signal carries,
// such as the bool of triggered or the index of currentChanged, and drops them. The handler is
// captured by value because the connection outlives the temporary lambda passed in. A handler that
// needs the new index must therefore ask the tab bar for it.
template <typename F> auto guarded(F f)
{
    return [f](auto&&...) { quarn::platform::runGuarded(f); };
}

// The grey base colour sets these fields apart from the editable ones, since a read-only QLineEdit
// otherwise keeps the normal background. The parent owns the returned widget.
QLineEdit* readOnlyEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    edit->setPalette(palette);
    return edit;
}

// Collection reads every stored log of the data set: the user sees the wait.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so every set needs exactly one restore. Pairing them
    // in constructor and destructor keeps the balance on early returns and exceptions, and lets
    // two instances nest.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds widgets and connections only; the tabs stay empty until Prepare. The tab signals are
// connected last, when every widget their handlers touch exists.
TLayerOrganizeDialog::TLayerOrganizeDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("層の収集情報"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(965, 552);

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

    LayerTabs = new QTabBar(this);
    LayerTabs->setUsesScrollButtons(true);
    LayerTabs->setExpanding(false);
    GroupTabs = new QTabBar(this);
    GroupTabs->setShape(QTabBar::RoundedSouth);
    GroupTabs->setUsesScrollButtons(true);
    GroupTabs->setExpanding(false);

    LayerPanel = new QWidget(this);
    auto* splitter = new QSplitter(Qt::Vertical, LayerPanel);
    LayerInfoSheet = new TAdvStringGrid(splitter);
    LayerInfoSheet->SetColCount(8);
    LayerInfoSheet->SetFixedCols(1);
    LayerInfoSheet->SetFixedRows(1);
    LayerInfoSheet->SetRowCount(2);
    // Cells accept typing, but StoreEdits reads only the three text fields below the grid. Cell
    // contents are a view that ShowLayer clears and refills.
    LayerInfoSheet->SetEditing(true);
    const int widths[8] = {20, 91, 77, 51, 107, 70, 143, 377};
    const char16_t* captions[8] = {u"", u"地点・孔", u"深度範囲", u"層厚", u"土質・岩種", u"色調", u"N値", u"記事"};
    for (int c = 0; c < 8; ++c) {
        LayerInfoSheet->SetColWidths(c, widths[c]);
        LayerInfoSheet->SetCells(c, 0, QString::fromUtf16(captions[c]));
    }
    // Column 0 is the fixed margin column and gets no editor; columns 1 to 7 get the plain one.
    LayerInfoSheet->OnGetEditorType = [](QObject*, int col, int, TEditorType& editor) {
        editor = col == 0 ? edNone : edNormal;
    };
    quarn::advstringgrid::SetStandardLook(LayerInfoSheet, font());

    auto* facts = new QWidget(splitter);
    facts->setMinimumHeight(205);
    auto* factsLayout = new QVBoxLayout(facts);
    AvHeightEdit = readOnlyEdit(facts);
    MinELEdit = readOnlyEdit(facts);
    MaxELEdit = readOnlyEdit(facts);
    MinNEdit = readOnlyEdit(facts);
    MaxNEdit = readOnlyEdit(facts);
    AvNEdit = readOnlyEdit(facts);
    SdevNEdit = readOnlyEdit(facts);
    NCountEdit = readOnlyEdit(facts);
    MajorRockSoilEdit = new QLineEdit(facts);
    MajorColorEdit = new QLineEdit(facts);
    ObservedArticleEdit = new QPlainTextEdit(facts);
    // Lays out one row of label and field pairs. A null label or null widget is skipped, and the
    // closing stretch keeps the items to the left. The row has no parent until addLayout takes it
    // over.
    auto strip = [facts](std::initializer_list<std::pair<const char16_t*, QWidget*>> items) {
        auto* row = new QHBoxLayout;
        for (const auto& [label, widget] : items) {
            if (label)
                row->addWidget(new QLabel(QString::fromUtf16(label), facts));
            if (widget)
                row->addWidget(widget);
        }
        row->addStretch();
        return row;
    };
    factsLayout->addLayout(strip({{u"孔平均層厚", AvHeightEdit}, {u"分布標高", MinELEdit}, {u"～", MaxELEdit}}));
    factsLayout->addLayout(strip(
        {{u"N値", MinNEdit}, {u"～", MaxNEdit}, {u"平均", AvNEdit}, {u"標準偏差", SdevNEdit}, {u"個数", NCountEdit}}));
    auto* third = new QHBoxLayout;
    third->addWidget(new QLabel(QStringLiteral("主な土質・岩種"), facts));
    third->addWidget(MajorRockSoilEdit, 1);
    third->addWidget(new QLabel(QStringLiteral("主な色調"), facts));
    third->addWidget(MajorColorEdit, 1);
    factsLayout->addLayout(third);
    factsLayout->addWidget(ObservedArticleEdit, 1);
    splitter->setHandleWidth(8);

    EditPopupMenu = new QMenu(this);
    QAction* copy = EditPopupMenu->addAction(QStringLiteral("コピー(&C)"));
    QAction* reset = EditPopupMenu->addAction(QStringLiteral("リセット(&R)"));
    connect(copy, &QAction::triggered, this, guarded([this] { epmCopyClick(); }));
    connect(reset, &QAction::triggered, this, guarded([this] { epmResetClick(); }));
    for (QLineEdit* e : {MajorRockSoilEdit, MajorColorEdit}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        // popup returns at once, before an action is chosen, so the field under the mouse is kept
        // in popupEdit_ for the copy and reset handlers to read later.
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& pos) {
            popupEdit_ = e;
            EditPopupMenu->popup(e->mapToGlobal(pos));
        });
    }

    auto* panelLayout = new QVBoxLayout(LayerPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(splitter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setMenuBar(DialogMenu);
    outer->addWidget(LayerTabs);
    outer->addWidget(LayerPanel, 1);
    outer->addWidget(GroupTabs);

    connect(GroupTabs, &QTabBar::currentChanged, this, guarded([this] { GroupTabsChange(); }));
    connect(LayerTabs, &QTabBar::currentChanged, this, guarded([this] { LayerTabsChange(); }));
}

// The grid is a child widget, deleted only by the QWidget destructor after this body has run. Its
// editor is closed and its callback dropped here, while the dialog is still whole.
TLayerOrganizeDialog::~TLayerOrganizeDialog()
{
    LayerInfoSheet->HideInplaceEdit();
    LayerInfoSheet->OnGetEditorType = {};
}

// Returns false, with nothing to show, when there is no layer information or when there are
// neither information objects nor groups. Groups without objects are enough to go on, because the
// step below runs before the tabs are filled.
bool TLayerOrganizeDialog::Prepare()
{
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    information_ = strata ? strata->GetLayerInformation() : nullptr;
    if (!information_)
        return false;
    TGroupManager* groups = GetCurrentGroupManager();
    if (information_->GetObjectCount() == 0 && (!groups || groups->GetGroupCount() == 0))
        return false;
    {
        BusyCursor busy;
        stratagraphy::BringInformationInStep(*information_);
    }
    FillGroupTabs();
    {
        // With signals blocked, GroupTabsChange does not run here, so the layer tabs are filled
        // just once, by the explicit call below. Without any group tab the index is -1 and
        // FillLayerTabs returns early.
        const QSignalBlocker blocker(GroupTabs);
        GroupTabs->setCurrentIndex(GroupTabs->count() > 0 ? 0 : -1);
    }
    FillLayerTabs();
    return true;
}

void TLayerOrganizeDialog::FillGroupTabs()
{
    // QTabBar moves its current index by itself as tabs are removed and added. Unblocked, each
    // move would run GroupTabsChange while the tabs and tabObjects_ disagree.
    const QSignalBlocker blocker(GroupTabs);
    while (GroupTabs->count() > 0)
        GroupTabs->removeTab(GroupTabs->count() - 1);
    tabObjects_.clear();
    // Resetting the pair makes shownData return null, so a later StoreEdits cannot write old text
    // into an object of the new list.
    shownGroup_ = shownLayer_ = -1;
    TGroupManager* groups = GetCurrentGroupManager();
    for (int i = 0; information_ && groups && i < information_->GetObjectCount(); ++i) {
        stratagraphy::TLayerInformationObject* object = information_->GetObject(i);
        const group::TGroup* group = groups->FindGroup(object->GetGroupId());
        // An object whose group no longer exists gets no tab, so a tab index is not an object
        // index. With objects 0, 1, 2 and the group of 1 missing, tab 1 stands for object 2. Look
        // objects up through tabObjects_, which grows in step with the tabs.
        if (!group)
            continue;
        GroupTabs->addTab(group->GetName());
        tabObjects_.push_back(object);
    }
}

// Rebuilds the layer tabs for the current group tab and shows the first layer. Any edits must be
// stored beforehand, because this forgets which layer was shown.
void TLayerOrganizeDialog::FillLayerTabs()
{
    const QSignalBlocker blocker(LayerTabs);
    while (LayerTabs->count() > 0)
        LayerTabs->removeTab(LayerTabs->count() - 1);
    shownLayer_ = -1;
    const int group = GroupTabs->currentIndex();
    if (group < 0 || group >= static_cast<int>(tabObjects_.size()))
        return;
    stratagraphy::TLayerInformationObject* object = tabObjects_[static_cast<size_t>(group)];
    if (object->GetDataCount() == 0) {
        BusyCursor busy;
        object->Rebuild();
    }
    // Still empty after the rebuild: the layer tabs and panel are hidden while the group tabs stay
    // usable. shownLayer_ remains -1, so StoreEdits has no target and the stale texts in the
    // hidden fields go nowhere.
    if (object->GetDataCount() == 0) {
        LayerTabs->hide();
        LayerPanel->hide();
        shownGroup_ = group;
        return;
    }
    LayerTabs->show();
    LayerPanel->show();
    TStratagraphyManager* strata = GetCurrentStratagraphyManager();
    for (int i = 0; i < object->GetDataCount(); ++i) {
        // A layer that cannot be found still gets a tab, with an empty name. Skipping it would
        // shift the later tabs, and ShowLayer uses the tab index directly as the data index.
        const TLayer* layer = strata ? strata->FindLayer(object->GetData(i)->GetLayerId()) : nullptr;
        LayerTabs->addTab(layer ? layer->GetName() : QString());
    }
    LayerTabs->setCurrentIndex(0);
    shownGroup_ = group;
    // The blocker also silences the change to index 0, so the first layer has to be shown
    // explicitly.
    ShowLayer(0);
}

// Collects and displays one layer of the current group. It overwrites the three editable texts
// without saving them, so callers run StoreEdits first. An index out of range, such as the -1 of
// an empty tab bar, leaves the display as it is.
void TLayerOrganizeDialog::ShowLayer(int index)
{
    const int group = GroupTabs->currentIndex();
    if (group < 0 || group >= static_cast<int>(tabObjects_.size()))
        return;
    stratagraphy::TLayerInformationObject* object = tabObjects_[static_cast<size_t>(group)];
    if (index < 0 || index >= object->GetDataCount())
        return;
    LayerTabs->show();
    LayerPanel->show();
    stratagraphy::TLayerInformationData* data = object->GetData(index);
    {
        BusyCursor busy;
        data->Collect();
    }
    TAdvStringGrid* sheet = LayerInfoSheet;
    sheet->HideInplaceEdit();
    sheet->ClearNormalCells();
    // At least one body row is kept: with one header row, 0 blocks give 2 rows and 3 blocks give
    // 4. Cells are cleared before the resize and again after it, so no text of the previous layer
    // remains.
    sheet->SetRowCount(sheet->FixedRows() + std::max(data->GetBlockCount(), 1));
    sheet->ClearNormalCells();
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    for (int i = 0; i < data->GetBlockCount(); ++i) {
        const stratagraphy::TBlockCollection* block = data->GetBlock(i);
        const TSite* site = sites ? sites->FindSite(block->GetSiteId()) : nullptr;
        if (!site)
            continue;
        // The row follows the block index, not the number of rows written. If the site of block 1
        // out of three is not found, rows 1 and 3 are filled and row 2 stays blank.
        const int row = sheet->FixedRows() + i;
        sheet->SetCells(1, row, site->GetName());
        sheet->SetCells(2, row, block->GetStDepth().GetText() + QStringLiteral("～") + block->GetEdDepth().GetText());
        sheet->SetCells(3, row, quarn::TMeter::Length(block->GetStDepth(), block->GetEdDepth()).Format(2));
        sheet->SetCells(4, row, block->GetSoilName());
        sheet->SetCells(5, row, block->GetColorsText());
        sheet->SetCells(6, row, block->GetNValuesText());
        sheet->SetCells(7, row, block->GetObservedArticlesText());
    }
    sheet->AutoSizeColumns(false, 0);
    sheet->AutoSizeRows(false, 0);

    AvHeightEdit->setText(quarn::FormatFloatDecimals(data->GetAverageHeight(), 2, false));
    MinELEdit->setText(data->GetBottomElevation().GetText());
    MaxELEdit->setText(data->GetTopElevation().GetText());
    MinNEdit->setText(quarn::FormatFloatByMode(data->GetMinNValue(), 8, 0));
    MaxNEdit->setText(quarn::FormatFloatByMode(data->GetMaxNValue(), 8, 0));
    AvNEdit->setText(quarn::FormatFloatByMode(data->GetAverageNValue(), 8, 0));
    SdevNEdit->setText(quarn::FormatFloatByMode(data->GetSDevNValue(), 4, 0));
    NCountEdit->setText(quarn::IntToDisplayText(data->GetNumOfSpt()));
    MajorRockSoilEdit->setText(data->GetMajorSoils());
    MajorColorEdit->setText(data->GetMajorColors());
    ObservedArticleEdit->setPlainText(data->GetObservedArticles());
    // Set last, once the fields hold this layer's texts; from here on StoreEdits writes to this
    // layer.
    shownGroup_ = group;
    shownLayer_ = index;
}

// Finds the data whose texts are on screen, or null when no layer is shown. Both indexes are
// checked against the present sizes on each call, so callers need only test for null.
stratagraphy::TLayerInformationData* TLayerOrganizeDialog::shownData() const
{
    if (shownGroup_ < 0 || shownGroup_ >= static_cast<int>(tabObjects_.size()))
        return nullptr;
    stratagraphy::TLayerInformationObject* object = tabObjects_[static_cast<size_t>(shownGroup_)];
    if (shownLayer_ < 0 || shownLayer_ >= object->GetDataCount())
        return nullptr;
    return object->GetData(shownLayer_);
}

// Writes back only the texts that differ from the stored ones, and sets the modified flag once if
// at least one did. It does nothing when no layer is shown, so it may be called at any moment.
void TLayerOrganizeDialog::StoreEdits()
{
    stratagraphy::TLayerInformationData* data = shownData();
    if (!data)
        return;
    bool changed = false;
    if (MajorRockSoilEdit->text() != data->GetMajorSoils()) {
        data->SetMajorSoils(MajorRockSoilEdit->text());
        changed = true;
    }
    if (MajorColorEdit->text() != data->GetMajorColors()) {
        data->SetMajorColors(MajorColorEdit->text());
        changed = true;
    }
    if (ObservedArticleEdit->toPlainText() != data->GetObservedArticles()) {
        data->SetObservedArticles(ObservedArticleEdit->toPlainText());
        changed = true;
    }
    if (changed)
        if (TDataManager* document = GetCurrentDataManager())
            document->SetModified(true);
}

void TLayerOrganizeDialog::GroupTabsChange()
{
    // The tab bar has already moved when this runs. Going from group 0, layer 2 to group 1,
    // currentIndex is 1 but the shown pair is still 0 and 2, so the text reaches the layer it was
    // typed for. FillLayerTabs resets the pair and must come second.
    StoreEdits();
    FillLayerTabs();
}

void TLayerOrganizeDialog::LayerTabsChange()
{
    // Must precede ShowLayer, which replaces both the texts and the shown pair.
    StoreEdits();
    ShowLayer(LayerTabs->currentIndex());
}

void TLayerOrganizeDialog::mfSaveClick()
{
    stratagraphy::AskAndSaveSheet(*LayerInfoSheet, QStringLiteral("層収集情報"));
}

void TLayerOrganizeDialog::mfPrintClick()
{
    // Closes an open cell editor before the grid is handed to printing.
    LayerInfoSheet->HideInplaceEdit();
    PrintGridWithRejectMarks(GroupTabs, QStringLiteral("層収集情報"), LayerInfoSheet, LayerTabs, LayerTabs->currentIndex(),
                             -1);
}

void TLayerOrganizeDialog::mfCloseClick()
{
    StoreEdits();
    reject();
}

// Escape arrives here directly, without passing mfCloseClick, so the texts are stored in this
// override as well.
void TLayerOrganizeDialog::reject()
{
    StoreEdits();
    QDialog::reject();
}

void TLayerOrganizeDialog::closeEvent(QCloseEvent* event)
{
    // The close box keeps what was typed, as "閉じる(&C)" does.
    quarn::platform::runGuarded([this] { StoreEdits(); });
    QDialog::closeEvent(event);
}

void TLayerOrganizeDialog::meSheetCopyClick()
{
    LayerInfoSheet->CopyGridToClipboard();
}

void TLayerOrganizeDialog::mhManualClick()
{
    OpenManual(1);
}

void TLayerOrganizeDialog::epmCopyClick()
{
    // The field that last opened the menu wins over the focused one, and popupEdit_ keeps it
    // afterwards. If neither source gives one of the two fields, the clipboard is left alone.
    QLineEdit* edit = popupEdit_ ? popupEdit_ : qobject_cast<QLineEdit*>(focusWidget());
    if (edit == MajorRockSoilEdit || edit == MajorColorEdit)
        QApplication::clipboard()->setText(edit->selectedText());
}

void TLayerOrganizeDialog::epmResetClick()
{
    QLineEdit* edit = popupEdit_ ? popupEdit_ : qobject_cast<QLineEdit*>(focusWidget());
    ResetEdit(edit);
}

// Puts the computed text back into the field and the data. Only the soil and colour fields can be
// reset; another widget or null returns without effect.
void TLayerOrganizeDialog::ResetEdit(QLineEdit* edit)
{
    stratagraphy::TLayerInformationData* data = shownData();
    if (!data)
        return;
    QString text;
    bool changed = false;
    if (edit == MajorRockSoilEdit) {
        text = data->GetComputedMajorSoils();
        // Compared before the setter overwrites the stored text, and against that text rather than
        // the field's. If the user typed something not yet stored over an unchanged computed
        // value, the field is restored but the document is not marked modified.
        changed = text != data->GetMajorSoils();
        data->SetMajorSoils(text);
    } else if (edit == MajorColorEdit) {
        text = data->GetComputedMajorColors();
        changed = text != data->GetMajorColors();
        data->SetMajorColors(text);
    } else {
        return;
    }
    edit->setText(text);
    if (changed)
        if (TDataManager* document = GetCurrentDataManager())
            document->SetModified(true);
}

// Returns false without opening a window when Prepare finds nothing to show. The close command,
// Escape and the close box end in reject, so false also follows an ordinary close whose edits were
// already stored; callers cannot read it as "nothing changed".
bool RunLayerOrganizeDialog(QWidget* owner)
{
    TLayerOrganizeDialog dialog(owner);
    if (!dialog.Prepare())
        return false;
    const int result = quarn::platform::execModal(dialog);
    if (result == QDialog::Accepted) {
        dialog.StoreEdits();
        return true;
    }
    return false;
}
