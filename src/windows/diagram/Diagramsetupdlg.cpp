/*
 * Shows and edits the settings of one diagram figure in a modeless dialog of tabs over a grid,
 * whose content comes from an editor object passed to the constructor. A Show function fronts an
 * open dialog from the registry, or builds one and binds the figure and its renderer with
 * SetFigure before showing it. The first showing runs FormShow, which connects the editor to grid,
 * preview and renderer; from then on tab changes select editor pages and accepted changes go
 * through SettingChanged to the window. FormClose undoes the wiring, on closing or in the
 * destructor, whichever comes first.
 */
#include "windows/diagram/Diagramsetupdlg.h"

#include "diagram/Depthdiagramdata.h"
#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Grainsizeadditioncurvedata.h"
#include "diagram/Grainsizeadditioncurvegraph.h"
#include "diagram/Plasticitydiagramdata.h"
#include "diagram/Sensitivityratiodata.h"
#include "diagram/Sensitivityratiograph.h"
#include "diagram/Soilpropertymapdata.h"
#include "diagram/Soilpropertymapgraph.h"
#include "diagram/editor/Depthdiagramgraphsettingmanager.h"
#include "diagram/editor/Grainsizeadditioncurvegraphsettingmanager.h"
#include "diagram/editor/Sensitivityratiographsettingmanager.h"
#include "diagram/editor/Soilpropertymapgraphsettingmanager.h"
#include "graph/Basicgraph.h"
#include "graph/editor/Graphsettingmanager.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgridhelper.h"
#include "grid/Quarncolorpick.h"
#include "platform/widgets/Pelorumapplication.h"
#include "windows/diagram/Diagramwindowframe.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPointer>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

// Every open setup dialog of every kind; a destroyed one leaves a null
// pointer behind, never a dangling one.
std::vector<QPointer<TDiagramSetupDialog>>& Registry()
{
    // Built on the first call, so the list exists whatever the order in which static objects of
    // other files are set up.
    static std::vector<QPointer<TDiagramSetupDialog>> list;
    return list;
}

// Drops entries that are gone or closed, then hands out a copy. Callers close dialogs while
// looping, and FormClose erases from the registry, so a loop over the registry itself would lose
// its iterators. The raw pointers last through such a loop because close() leaves the deletion to
// the event loop.
std::vector<TDiagramSetupDialog*> LiveDialogs()
{
    auto& list = Registry();
    std::erase_if(list, [](const QPointer<TDiagramSetupDialog>& d) { return d.isNull() || d->IsClosed(); });
    std::vector<TDiagramSetupDialog*> dialogs;
    for (const auto& d : list)
        dialogs.push_back(d.data());
    return dialogs;
}

// The downcast is unchecked: the instantiation given to the base constructor must name the class
// of the manager passed beside it.
template <typename Manager> void ShowManagerPage(quarn::graph::TBasicGraphSettingManager* manager, int page)
{
    static_cast<Manager*>(manager)->ShowPage(page);
}

} // namespace

// Builds the widgets and registers the dialog but leaves the editor unconnected, because the
// figure arrives later through SetFigure. The owner is the Qt parent and also the window whose
// preview and resize frame the editor will use.
TDiagramSetupDialog::TDiagramSetupDialog(TDiagramWindowFrame* owner, TKind kind,
                                         std::unique_ptr<quarn::graph::TBasicGraphSettingManager> manager,
                                         TSelectPage selectPage)
    : QWidget(owner, Qt::Tool), kind_(std::move(kind)), manager_(std::move(manager)), selectPage_(selectPage),
      SelColorDialog(std::make_unique<quarn::graph::TQtColorDialog>(this)), window_(owner)
{
    setObjectName(kind_.objectName);
    setWindowTitle(kind_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // These flags replace the Qt::Tool handed to QWidget above. setWindowFlags hides a widget that
    // is already visible, so it belongs here, before the first showing.
    Qt::WindowFlags flags = kind_.sizeable ? Qt::Tool : (Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (kind_.stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ParameterTabs = new QTabBar(this);
    ParameterTabs->setObjectName(QStringLiteral("ParameterTabs"));
    ParameterTabs->setExpanding(false);
    for (const QString& tab : kind_.tabs)
        ParameterTabs->addTab(tab);
    ParameterTabs->setCurrentIndex(0);
    ParamSheet = new TAdvStringGrid(this);
    ParamSheet->setObjectName(QStringLiteral("ParamSheet"));
    ParamSheet->SetColCount(3);
    ParamSheet->SetRowCount(2);
    ParamSheet->SetFixedCols(1);
    ParamSheet->SetFixedRows(1);
    // Column 0 is a narrow fixed margin, then come captions and values. With a captionWidth of 122
    // the columns take 10 + 122 + 84 = 216 of a client width of 247; with 140 they take 234 of
    // 300.
    ParamSheet->SetColWidths(0, 10);
    ParamSheet->SetColWidths(1, kind_.captionWidth);
    ParamSheet->SetColWidths(2, 84);
    ParamSheet->SetRowHeights(0, 10);
    ParamSheet->SetEditing(true);
    quarn::advstringgrid::SetStandardLook(ParamSheet, font());
    quarn::colorpick::SetDiscreteColorPicker(ParamSheet);
    quarn::colorpick::FillColorPicker(ParamSheet);
    layout->addWidget(ParameterTabs);
    layout->addWidget(ParamSheet, 1);
    if (kind_.sizeable)
        resize(kind_.clientSize);
    else
        setFixedSize(kind_.clientSize);

    // Connected after the tabs are added and the first one is selected, so filling the bar does
    // not call ParameterTabsChange.
    connect(ParameterTabs, &QTabBar::currentChanged, this,
            [this] { quarn::platform::runGuarded([this] { ParameterTabsChange(); }); });
    Registry().push_back(this);
}

// Child widgets are otherwise deleted by the QWidget destructor, which runs after the members of
// this class, manager_ among them, are gone. Hence the explicit delete of the grid, which also
// removes it from the child list so that it is not deleted twice.
TDiagramSetupDialog::~TDiagramSetupDialog()
{
    // Destroyed without closing (its window went first): unwired all the
    // same, so the window keeps no editor that is gone.
    if (!closed_)
        FormClose();
    // The grid's events call into the editor: the grid goes while the
    // editor still stands.
    delete ParamSheet;
    ParamSheet = nullptr;
}

// The first figure that is not null sticks and later calls are ignored, so a dialog cannot be
// switched to another figure. With a null renderer FormShow returns early and the dialog stays
// unwired.
void TDiagramSetupDialog::SetFigure(graph_::TDoBasicGraphObject* figure, quarn::graph::TBasicGraph* renderer)
{
    if (figure_)
        return;
    figure_ = figure;
    renderer_ = renderer;
}

// Show events come again when a hidden dialog reappears; wired_ limits the wiring to the first one
// that succeeds.
void TDiagramSetupDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!wired_)
        quarn::platform::runGuarded([this] { FormShow(); });
}

// Hands the editor its grid, preview, frame, colour dialog and change handler before AttachGraph
// gives it the renderer. The page is filled last, through ParameterTabsChange, which does nothing
// until wired_ is set.
void TDiagramSetupDialog::FormShow()
{
    if (wired_ || closed_ || !window_ || !renderer_)
        return;
    wired_ = true;
    // The window forwards the mouse events of its resize frame to the editor this pointer names.
    window_->SetupEditor = manager_.get();
    // A dialog placed beside its window starts at the right edge: a window at x 100 and 900 wide
    // puts it at x 1000. The others are offset into the window by the sheet panel's x and the
    // height of the name panel.
    const QRect frame = window_->geometry();
    if (kind_.besideWindow)
        move(frame.left() + frame.width(), frame.top());
    else
        move(frame.left() + window_->SheetPanel->x(), frame.top() + window_->NamePanel->height());

    manager_->SetGrid(ParamSheet);
    // Editors derived from TDiagramSettingManager receive the preview label through their own
    // call, the rest through the one in the base class.
    if (auto* diagramManager = dynamic_cast<graph_::TDiagramSettingManager*>(manager_.get()))
        diagramManager->SetPreviewImage(window_->ViewImage);
    else
        manager_->SetViewImage(window_->ViewImage, false);
    if (!kind_.besideWindow)
        manager_->SetShapeControl(window_->ResizeShape);
    manager_->SetColorDialog(SelColorDialog.get());
    manager_->SetChangeHandler([this](QObject*, int, int) { SettingChanged(); });
    manager_->AttachGraph(renderer_, true);
    if (!kind_.besideWindow)
        renderer_->AutoPlaceLegend();
    ParameterTabsChange();
}

// Ignored before FormShow has wired the editor and after closing. An index outside the bar, such
// as the -1 of a bar without tabs, becomes page 0. The tab index is passed on as the page number,
// so the order of TKind::tabs must follow the pages of the editor.
void TDiagramSetupDialog::ParameterTabsChange()
{
    if (!wired_ || closed_)
        return;
    const int index = ParameterTabs->currentIndex();
    const int page = index >= 0 && index < ParameterTabs->count() ? index : 0;
    selectPage_(manager_.get(), page);
    manager_->Refresh();
}

// closed_ is set before the editor is detached, so a change reported during closing no longer
// marks the document or redraws.
void TDiagramSetupDialog::SettingChanged()
{
    if (window_ && !closed_)
        window_->SetupChanged();
}

// Reached from closeEvent and again from the destructor; closed_ is set first, so the body runs
// once.
void TDiagramSetupDialog::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    // Cleared only while it names this editor, since another dialog on the same window may have
    // put its own there.
    if (window_ && window_->SetupEditor == manager_.get())
        window_->SetupEditor = nullptr;
    // Counterpart of SetShapeControl in FormShow: the frame is hidden only by an editor that was
    // given it, and before Detach.
    if (wired_ && !kind_.besideWindow)
        manager_->HideShape();
    manager_->Detach();
    wired_ = false;
    // The entry goes at closing rather than at deletion, which comes later from the event loop. In
    // between a new dialog can be opened without the old one being found.
    std::erase_if(Registry(), [this](const QPointer<TDiagramSetupDialog>& d) { return d.isNull() || d == this; });
}

// The accepted close lets WA_DeleteOnClose schedule the deletion, so the editor is unwired first.
void TDiagramSetupDialog::closeEvent(QCloseEvent* event)
{
    quarn::platform::runGuarded([this] { FormClose(); });
    event->accept();
    QWidget::closeEvent(event);
}

// --- the kinds --------------------------------------------------------------

TDepthDiagramSetupDialog::TDepthDiagramSetupDialog(TDiagramWindowFrame* owner)
    : TDiagramSetupDialog(owner,
                          {2, QStringLiteral("TDepthDiagramSetupDialog"), QStringLiteral("深度分布図設定"), true, true,
                           QSize(247, 557),
                           {QStringLiteral("全般"), QStringLiteral("X軸"), QStringLiteral("Y軸"), QStringLiteral("罫線"),
                            QStringLiteral("凡例")},
                           122, false},
                          std::make_unique<graph_::TDepthDiagramGraphSettingManager>(),
                          &ShowManagerPage<graph_::TDepthDiagramGraphSettingManager>)
{
}

// The braces fill TKind by position: after the caption come sizeable, stayOnTop, client size,
// tabs, caption width and besideWindow. The leading number must equal the one
// ShowDispersionDiagramSetupDialog passes to ShowSetup, or an open dialog is not found and a
// second one is made.
TDispersionDiagramSetupDialog::TDispersionDiagramSetupDialog(TDiagramWindowFrame* owner)
    : TDiagramSetupDialog(owner,
                          {1, QStringLiteral("TDispersionDiagramSetupDialog"), QStringLiteral("分散図設定"), true, true,
                           QSize(247, 557),
                           {QStringLiteral("全般"), QStringLiteral("X軸"), QStringLiteral("Y軸"), QStringLiteral("罫線"),
                            QStringLiteral("凡例")},
                           122, false},
                          std::make_unique<graph_::TDispersionDiagramGraphSettingManager>(),
                          &ShowManagerPage<graph_::TDispersionDiagramGraphSettingManager>)
{
}

// Both axes share tab 1, so page 2 is the ruled lines here, while in the dispersion dialog it is
// the Y axis. Page numbers have a meaning only together with their own manager.
TGrainSizeAdditionCurveSetupDialog::TGrainSizeAdditionCurveSetupDialog(TDiagramWindowFrame* owner)
    : TDiagramSetupDialog(owner,
                          {3, QStringLiteral("TGrainSizeAdditionCurveSetupDialog"), QStringLiteral("粒径加積曲線図設定"),
                           false, true, QSize(247, 598),
                           {QStringLiteral("全般"), QStringLiteral("軸・目盛り"), QStringLiteral("罫線"),
                            QStringLiteral("凡例")},
                           122, false},
                          std::make_unique<graph_::TGrainSizeAdditionCurveGraphSettingManager>(),
                          &ShowManagerPage<graph_::TGrainSizeAdditionCurveGraphSettingManager>)
{
}

// The extra tab at index 1 moves the X axis to page 2 and the Y axis to page 3.
TPlasticityDiagramSetupDialog::TPlasticityDiagramSetupDialog(TDiagramWindowFrame* owner)
    : TDiagramSetupDialog(owner,
                          {4, QStringLiteral("TPlasticityDiagramSetupDialog"), QStringLiteral("塑性図設定"), false, false,
                           QSize(300, 462),
                           {QStringLiteral("全般"), QStringLiteral("AB線等"), QStringLiteral("X軸"),
                            QStringLiteral("Y軸"), QStringLiteral("罫線"), QStringLiteral("凡例")},
                           140, false},
                          std::make_unique<graph_::TPlasticityDiagramGraphSettingManager>(),
                          &ShowManagerPage<graph_::TPlasticityDiagramGraphSettingManager>)
{
}

// The graph type is 6 although the map defined next has 5: the number, not the order of
// definition, ties a dialog to its Show function.
TSensitivityRatioSetupDialog::TSensitivityRatioSetupDialog(TDiagramWindowFrame* owner)
    : TDiagramSetupDialog(owner,
                          {6, QStringLiteral("TSensitivityRatioSetupDialog"), QStringLiteral("土の状態図(鋭敏比)設定"),
                           false, false, QSize(300, 462),
                           {QStringLiteral("全般"), QStringLiteral("軸・罫線"), QStringLiteral("各種設定"),
                            QStringLiteral("凡例")},
                           140, false},
                          std::make_unique<graph_::TSensitivityRatioGraphSettingManager>(),
                          &ShowManagerPage<graph_::TSensitivityRatioGraphSettingManager>)
{
}

// besideWindow is true here, so FormShow hands over no resize frame and FormClose hides none.
TSoilPropertyMapSetupDialog::TSoilPropertyMapSetupDialog(TDiagramWindowFrame* owner)
    : TDiagramSetupDialog(owner,
                          {5, QStringLiteral("TSoilPropertyMapSetupDialog"), QStringLiteral("土性図設定"), false, false,
                           QSize(300, 676),
                           {QStringLiteral("全般"), QStringLiteral("表示・罫線"), QStringLiteral("項目")}, 140,
                           true},
                          std::make_unique<graph_::TSoilPropertyMapGraphSettingManager>(),
                          &ShowManagerPage<graph_::TSoilPropertyMapGraphSettingManager>)
{
}

// --- show and close ---------------------------------------------------------------

namespace {

// The window's open dialog of the kind (depth, dispersion: per window;
// the others: per kind), else a new one on the figure; then shown.
template <typename Dialog, typename Figure>
bool ShowSetup(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure, int graphType, bool perWindow)
{
    // A figure of another class gives null and so false, which lets ShowDiagramSetupDialog find
    // the kind by trial.
    auto* typed = dynamic_cast<Figure*>(figure);
    if (!window || !typed)
        return false;
    TDiagramSetupDialog* open = nullptr;
    // When perWindow is false, a dialog opened from another window matches too. It is fronted with
    // the figure it already has, and the figure passed in goes unused.
    for (TDiagramSetupDialog* dialog : LiveDialogs())
        if (dialog->GetGraphType() == graphType && (!perWindow || dialog->GetOwningWindow() == window))
            open = dialog;
    if (!open) {
        open = new Dialog(window);
        // Bound before show(), because FormShow leaves the dialog unwired when it has no renderer.
        open->SetFigure(figure, typed->GetGraph());
    }
    open->show();
    open->raise();
    return true;
}

} // namespace

bool ShowDepthDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure)
{
    return ShowSetup<TDepthDiagramSetupDialog, graph_::TDepthDiagramObject>(window, figure, 2, true);
}

bool ShowDispersionDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure)
{
    return ShowSetup<TDispersionDiagramSetupDialog, graph_::TDispersionDiagramObject>(window, figure, 1, true);
}

bool ShowGrainSizeAdditionCurveSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure)
{
    return ShowSetup<TGrainSizeAdditionCurveSetupDialog, graph_::TGrainSizeAdditionCurveObject>(window, figure, 3,
                                                                                                 false);
}

bool ShowPlasticityDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure)
{
    return ShowSetup<TPlasticityDiagramSetupDialog, graph_::TPlasticityDiagramObject>(window, figure, 4, false);
}

bool ShowSensitivityRatioSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure)
{
    return ShowSetup<TSensitivityRatioSetupDialog, graph_::TSensitivityRatioObject>(window, figure, 6, false);
}

bool ShowSoilPropertyMapSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure)
{
    return ShowSetup<TSoilPropertyMapSetupDialog, graph_::TSoilPropertyMapObject>(window, figure, 5, false);
}

// Tries the kinds in turn until one accepts the class of the figure. A null window or figure is
// refused by all of them, which gives false.
bool ShowDiagramSetupDialog(TDiagramWindowFrame* window, graph_::TDoBasicGraphObject* figure)
{
    using Show = bool (*)(TDiagramWindowFrame*, graph_::TDoBasicGraphObject*);
    for (Show show : {&ShowDepthDiagramSetupDialog, &ShowDispersionDiagramSetupDialog,
                      &ShowGrainSizeAdditionCurveSetupDialog, &ShowPlasticityDiagramSetupDialog,
                      &ShowSensitivityRatioSetupDialog, &ShowSoilPropertyMapSetupDialog})
        if (show(window, figure))
            return true;
    return false;
}

// Should the window own several, the one opened earliest is returned, as the registry keeps the
// order of construction.
TDiagramSetupDialog* FindDiagramSetupDialog(const TDiagramWindowFrame* window)
{
    for (TDiagramSetupDialog* dialog : LiveDialogs())
        if (dialog->GetOwningWindow() == window)
            return dialog;
    return nullptr;
}

TDiagramSetupDialog* FindDiagramSetupDialogOfKind(int graphType)
{
    for (TDiagramSetupDialog* dialog : LiveDialogs())
        if (dialog->GetGraphType() == graphType)
            return dialog;
    return nullptr;
}

// Goes through close(), so closeEvent unwires the editor at once while the object itself waits for
// the event loop.
void CloseDiagramSetupDialogsOf(const TDiagramWindowFrame* window)
{
    for (TDiagramSetupDialog* dialog : LiveDialogs())
        if (dialog->GetOwningWindow() == window)
            dialog->close();
}

// Call it before the figure is deleted: closing detaches the editor from the renderer taken from
// that figure. The figure pointer itself is only compared.
void CloseDiagramSetupDialogsOfFigure(const graph_::TDoBasicGraphObject* figure)
{
    for (TDiagramSetupDialog* dialog : LiveDialogs())
        if (dialog->GetFigure() == figure)
            dialog->close();
}

// Deletes on the spot, since a deferred deletion would come after the window is gone. The dialog's
// destructor still runs FormClose, which clears the window's SetupEditor.
void DestroyDiagramSetupDialogsOf(const TDiagramWindowFrame* window)
{
    // Closed ones waiting for their deferred deletion count too.
    std::vector<TDiagramSetupDialog*> mine;
    // The dialogs are collected first because deleting one may erase from the registry. FormClose
    // has already taken closed dialogs out of it, but they remain children of the window, so the
    // child list below finds them; the std::find test keeps one found both ways from being deleted
    // twice.
    for (const auto& dialog : Registry())
        if (dialog && dialog->GetOwningWindow() == window)
            mine.push_back(dialog.data());
    if (window)
        for (auto* child : window->findChildren<TDiagramSetupDialog*>(Qt::FindDirectChildrenOnly))
            if (std::find(mine.begin(), mine.end(), child) == mine.end())
                mine.push_back(child);
    for (TDiagramSetupDialog* dialog : mine)
        delete dialog;
}

// Graph type 1 is the dispersion kind. ParameterTabsChange selects the page of the current tab
// again, so the user stays on the same tab.
void RefreshDispersionDiagramSetupDialog(const TDiagramWindowFrame* window)
{
    for (TDiagramSetupDialog* dialog : LiveDialogs())
        if (dialog->GetOwningWindow() == window && dialog->GetGraphType() == 1)
            dialog->ParameterTabsChange();
}
