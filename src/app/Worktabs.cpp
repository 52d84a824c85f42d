// The layers, diagram and analysis tabs of the main window: every handler,
// the two lists and the opening of their items.

#include "app/Buttongroup.h"
#include "app/Pelorummainfrm.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Registryseam.h"
#include "platform/Datasetschanged.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Pelorumapplication.h"
#include "platform/widgets/Tabrunner.h"

#include <QPushButton>

namespace {

// These strings are lookup keys. UpdateWorkTabButtons asks with a key whether a runner exists and
// the click handler runs it with the same key, so both must use the same constant or a button
// could be enabled for a dialog it does not open.
const QString kLayerDialog = QStringLiteral("TLayerDialog::Run");
const QString kDepthLayerDialog = QStringLiteral("TDepthLayerDialog::Run");
const QString kLayerOrganizeDialog = QStringLiteral("RunLayerOrganizeDialog");
const QString kSummaryTableDialog = QStringLiteral("RunStratagraphySummaryTableDialog");
const QString kGroupDialog = QStringLiteral("TGroupDialog::Run");
const QString kGraphManageDialog = QStringLiteral("TGraphDataManageDialog::Run");
const QString kAddDefinedGraphDialog = QStringLiteral("TAddDefinedGraphDialog::Run");
const QString kDispersionInitialize = QStringLiteral("RunDispersionDiagramInitialize");
const QString kDepthInitialize = QStringLiteral("RunDepthDiagramInitialize");
const QString kAddDefinedCalcDialog = QStringLiteral("TAddDefinedCalcDialog::Show");
const QString kCalcManageDialog = QStringLiteral("TCalcDataManageDialog::Show");
const QString kGroundConstantList = QStringLiteral("TGroundConstantListDialog::Show");
const QString kExpOfCalcMethod = QStringLiteral("TExpOfCalcMethodDialog::Show");

// Asked for anew on each call and not kept, so the handlers work on the registry of whatever data
// manager is current at that moment. A data manager must exist; the registry itself may be null,
// which the callers test.
TGraphRegistry* graphs()
{
    return GetCurrentDataManager()->GetGraphRegistry();
}

TCalcRegistry* sheets()
{
    return GetCurrentDataManager()->GetCalcRegistry();
}

} // namespace

void TPelorumMainForm::ConnectWorkTabs()
{
    // Wraps each handler in runGuarded, so a new button should be connected through here and not
    // directly. The form is the connection's context object, so Qt drops the connection when the
    // form is destroyed and the captured pointer is not used afterwards.
    const auto bind = [this](QPushButton* button, void (TPelorumMainForm::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { quarn::platform::runGuarded([this, handler] { (this->*handler)(); }); });
    };
    bind(LayerSettingButton, &TPelorumMainForm::LayerSettingButtonClick);
    bind(GroupSetupButton, &TPelorumMainForm::GroupSetupButtonClick);
    bind(DepthLayerButton, &TPelorumMainForm::DepthLayerButtonClick);
    bind(LayerInfoOrganizeButton, &TPelorumMainForm::LayerInfoOrganizeButtonClick);
    bind(StrataSummaryTableButton, &TPelorumMainForm::StrataSummaryTableButtonClick);
    bind(GraphSetupButton, &TPelorumMainForm::GraphSetupButtonClick);
    bind(AddDefinedGraphButton, &TPelorumMainForm::AddDefinedGraphButtonClick);
    bind(AddDispersionDiagramButton, &TPelorumMainForm::AddDispersionDiagramButtonClick);
    bind(AddDepthDiagramButton, &TPelorumMainForm::AddDepthDiagramButtonClick);
    bind(CalcSetupButton, &TPelorumMainForm::CalcSetupButtonClick);
    bind(AddDefinedSheetButton, &TPelorumMainForm::AddDefinedSheetButtonClick);
    bind(AuxiliaryTableButton, &TPelorumMainForm::AuxiliaryTableButtonClick);
    bind(GroundConstantButton, &TPelorumMainForm::GroundConstantButtonClick);
    bind(CalicurationMethodTextButton, &TPelorumMainForm::CalicurationMethodTextButtonClick);
    // The two lists report the position of the pressed button instead of one signal per button, so
    // they are connected by hand with the same guard.
    connect(GraphList, &TButtonGroup::ButtonClicked, this,
            [this](int index) { quarn::platform::runGuarded([this, index] { GraphListButtonClicked(index); }); });
    connect(CalcSheetList, &TButtonGroup::ButtonClicked, this,
            [this](int index) { quarn::platform::runGuarded([this, index] { CalcSheetListButtonClicked(index); }); });
    // Sets the state for the runners registered up to now. A runner registered later leaves its
    // button as it is until this is called again.
    UpdateWorkTabButtons();
}

void TPelorumMainForm::UpdateWorkTabButtons()
{
    // AddDefinedSheetButton and AuxiliaryTableButton share one key because both open the same
    // runner, told apart only by the mode their handlers pass (0 and 1). They are therefore
    // enabled or disabled together.
    const std::pair<QPushButton*, const QString*> buttons[] = {
        {LayerSettingButton, &kLayerDialog},
        {GroupSetupButton, &kGroupDialog},
        {DepthLayerButton, &kDepthLayerDialog},
        {LayerInfoOrganizeButton, &kLayerOrganizeDialog},
        {StrataSummaryTableButton, &kSummaryTableDialog},
        {GraphSetupButton, &kGraphManageDialog},
        {AddDefinedGraphButton, &kAddDefinedGraphDialog},
        {AddDispersionDiagramButton, &kDispersionInitialize},
        {AddDepthDiagramButton, &kDepthInitialize},
        {CalcSetupButton, &kCalcManageDialog},
        {AddDefinedSheetButton, &kAddDefinedCalcDialog},
        {AuxiliaryTableButton, &kAddDefinedCalcDialog},
        {GroundConstantButton, &kGroundConstantList},
        {CalicurationMethodTextButton, &kExpOfCalcMethod},
    };
    for (const auto& [button, key] : buttons)
        button->setEnabled(quarn::platform::HasTabRunner(*key));
}

// --- layers ------------------------------------------------------------------

namespace {

// The name is emptied before the run, so a runner that sets none leaves it empty and a caller
// cannot mistake an old value for a new item.
bool runTab(QWidget* owner, const QString& key, int mode, QString& name)
{
    name.clear();
    return quarn::platform::RunTabRunner(key, owner, mode, name);
}

// For dialogs that create no item to open: runs in mode 0 and drops the name, leaving only the
// runner's result.
bool runTab(QWidget* owner, const QString& key)
{
    QString name;
    return runTab(owner, key, 0, name);
}

} // namespace

void TPelorumMainForm::LayerSettingButtonClick()
{
    runTab(this, kLayerDialog);
}

void TPelorumMainForm::DepthLayerButtonClick()
{
    runTab(this, kDepthLayerDialog);
}

void TPelorumMainForm::LayerInfoOrganizeButtonClick()
{
    runTab(this, kLayerOrganizeDialog);
}

void TPelorumMainForm::StrataSummaryTableButtonClick()
{
    runTab(this, kSummaryTableDialog);
}

void TPelorumMainForm::GroupSetupButtonClick()
{
    // A false result ends here, so open windows are neither announced as closing nor notified.
    if (!runTab(this, kGroupDialog))
        return;
    quarn::platform::messageService().showMessage(QStringLiteral("更新のため開いている画面を全て閉じます"));
    // The windows that show the old data sets close, as the message says.
    quarn::platform::NotifyDataSetsChanged();
}

// --- diagrams ------------------------------------------------------------------

QString TPelorumMainForm::GraphCaption(int32_t graphType, const QString& name)
{
    // Types 1 and 2 put the name in brackets, so type 1 with the name "A" gives "分散図(A)". Type 6
    // has a fixed caption and ignores the name; other types show the name alone.
    switch (graphType) {
    case 1:
        return QStringLiteral("分散図(") + name + u')';
    case 2:
        return QStringLiteral("深度分布図(") + name + u')';
    case 6:
        return QStringLiteral("土の状態図(鋭敏比)");
    default:
        return name;
    }
}

// Rebuilds the whole list so that button i stands for graph i of the registry, which
// GraphListButtonClicked relies on. Without a registry the list is left empty.
void TPelorumMainForm::RefreshGraphList()
{
    GraphList->Clear();
    TGraphRegistry* registry = graphs();
    for (int i = 0; registry && i < registry->GetGraphCount(); ++i) {
        const int32_t type = registry->GetGraphType(i);
        QPushButton* button = GraphList->AddButton(GraphCaption(type, registry->GetGraphName(i)));
        // A graph whose type has no window still gets a button, only disabled. Leaving it out
        // would shift the later buttons against the registry's indices.
        button->setEnabled(quarn::platform::HasDiagramWindow(type));
    }
}

void TPelorumMainForm::GraphListButtonClicked(int index)
{
    TGraphRegistry* registry = graphs();
    // The list may be older than the registry, so the position is checked against the present
    // count: with three graphs 0 to 2 open, and 3 does nothing.
    if (registry && index >= 0 && index < registry->GetGraphCount())
        OpenGraphWindow(index);
}

void TPelorumMainForm::ShowGraphByName(const QString& name)
{
    TGraphRegistry* registry = graphs();
    const int index = registry ? registry->FindGraphByName(name) : -1;
    if (index >= 0)
        OpenGraphWindow(index);
}

// Checks the index itself, since ShowGraphByName only rules out a negative one. The type is read
// from the registry at opening, not from the button.
void TPelorumMainForm::OpenGraphWindow(int index)
{
    TGraphRegistry* registry = graphs();
    if (!registry || index < 0 || index >= registry->GetGraphCount())
        return;
    quarn::platform::ShowDiagramWindow(this, registry->GetGraphType(index), index);
}

void TPelorumMainForm::AddDefinedGraphButtonClick()
{
    QString name;
    // Both a true result and a name are needed; otherwise the list stays untouched and nothing
    // opens.
    if (!runTab(this, kAddDefinedGraphDialog, 0, name) || name.isEmpty())
        return;
    // The list is rebuilt before the window opens, so the new graph already has its button by
    // then.
    RefreshGraphList();
    ShowGraphByName(name);
}

void TPelorumMainForm::AddDispersionDiagramButtonClick()
{
    QString name;
    if (!runTab(this, kDispersionInitialize, 0, name) || name.isEmpty())
        return;
    RefreshGraphList();
    ShowGraphByName(name);
}

void TPelorumMainForm::AddDepthDiagramButtonClick()
{
    QString name;
    if (!runTab(this, kDepthInitialize, 0, name) || name.isEmpty())
        return;
    RefreshGraphList();
    ShowGraphByName(name);
}

void TPelorumMainForm::GraphSetupButtonClick()
{
    // The list is rebuilt only when the runner returns true; after false the present buttons stay.
    if (runTab(this, kGraphManageDialog))
        RefreshGraphList();
}

// --- analysis ----------------------------------------------------------------

int TPelorumMainForm::RefreshCalcSheetList()
{
    CalcSheetList->Clear();
    TCalcRegistry* registry = sheets();
    // A missing registry counts as no sheets, so the list ends up empty and 0 is returned.
    const int count = registry ? registry->GetCalcCount() : 0;
    for (int i = 0; i < count; ++i) {
        QPushButton* button = CalcSheetList->AddButton(registry->GetCalcName(i));
        // As with the graphs, a sheet without a dialog keeps a disabled button so that positions
        // match the registry. It is included in the returned count.
        button->setEnabled(calc::HasCalcDialog(registry->GetCalcKind(i)));
    }
    return count;
}

void TPelorumMainForm::CalcSheetListButtonClicked(int index)
{
    TCalcRegistry* registry = sheets();
    if (registry && index >= 0 && index < registry->GetCalcCount())
        OpenCalcSheetWindow(index);
}

void TPelorumMainForm::ShowCalcSheetByName(const QString& name)
{
    TCalcRegistry* registry = sheets();
    const int index = registry ? registry->FindCalcByName(name) : -1;
    if (index >= 0)
        OpenCalcSheetWindow(index);
}

void TPelorumMainForm::OpenCalcSheetWindow(int index)
{
    // The sheet objects are the calculation registry's own.
    auto* registry = dynamic_cast<TCalcManager*>(sheets());
    // The cast gives null when there is no registry or it is not a TCalcManager. In that case, or
    // when GetCalc returns null, nothing opens.
    if (calc::TBasicCalc* sheet = registry ? registry->GetCalc(index) : nullptr)
        calc::ShowCalcDialog(this, sheet);
}

void TPelorumMainForm::AddDefinedSheetButtonClick()
{
    QString name;
    if (!runTab(this, kAddDefinedCalcDialog, 0, name) || name.isEmpty())
        return;
    RefreshCalcSheetList();
    ShowCalcSheetByName(name);
}

void TPelorumMainForm::AuxiliaryTableButtonClick()
{
    QString name;
    // Mode 1 is the only difference from AddDefinedSheetButtonClick. The resulting item joins the
    // same sheet list and is found by name in the same way.
    if (!runTab(this, kAddDefinedCalcDialog, 1, name) || name.isEmpty())
        return;
    RefreshCalcSheetList();
    ShowCalcSheetByName(name);
}

void TPelorumMainForm::CalcSetupButtonClick()
{
    if (runTab(this, kCalcManageDialog))
        RefreshCalcSheetList();
}

void TPelorumMainForm::GroundConstantButtonClick()
{
    // The result is ignored: neither list is rebuilt after this dialog.
    runTab(this, kGroundConstantList);
}

void TPelorumMainForm::CalicurationMethodTextButtonClick()
{
    runTab(this, kExpOfCalcMethod);
}
