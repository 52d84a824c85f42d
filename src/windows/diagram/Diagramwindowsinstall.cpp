/*
 * Connects the diagram registry to the windows and dialogs that work on it, by handing callbacks
 * to the layers that must not name those classes themselves. A request to open a diagram is turned
 * into a kind number and a registry index, and the callback registered for that kind turns the
 * index back into a diagram and shows its window. In the other direction, a diagram leaving the
 * registry is matched against the open windows. The callbacks capture nothing and ask for the
 * current registry at each call, so they stay usable when the registry is replaced.
 */
#include "windows/diagram/Diagramwindowsinstall.h"

#include "diagram/Graphmanager.h"
#include "diagram/Graphobjectdefine.h"
#include "diagram/editor/Soilpropertymapgraphsettingmanager.h"
#include "platform/widgets/Diagramwindowhooks.h"
#include "platform/widgets/Tabrunner.h"
#include "windows/diagram/Adddefinedgraphdlg.h"
#include "windows/diagram/Diagraminitializedlg.h"
#include "windows/diagram/Graphdatamanagedlg.h"
#include "windows/diagram/Depthdiagramdlg.h"
#include "windows/diagram/Dispersiondiagramdlg.h"
#include "windows/diagram/Grainsizeadditioncurvedlg.h"
#include "windows/diagram/Particlesizecolorsetupdlg.h"
#include "windows/diagram/Plasticitydiagramdlg.h"
#include "windows/diagram/Selexportsheetdatadlg.h"
#include "windows/diagram/Sensitivityratiodlg.h"
#include "windows/diagram/Soilpropertymapdlg.h"

#include <QApplication>
#include <QWidget>

namespace graph_ {

namespace {

// The diagram at the index of the current registry; null outside it.
TDoBasicGraph* graphAt(int index)
{
    TGraphManager* graphs = GetCurrentGraphManager();
    // With three diagrams, indexes 0 to 2 pass, while -1 and 3 give null.
    if (!graphs || index < 0 || index >= graphs->GetCount())
        return nullptr;
    return graphs->GetGraph(index);
}

} // namespace

void InstallDiagramWindows()
{
    SetDiagramWindowOpener([](QObject* owner, TDoBasicGraph* diagram) {
        TGraphManager* graphs = GetCurrentGraphManager();
        // The conditional covers the whole && test, so a missing registry or a null diagram gives
        // -1, just as a failed lookup is treated. GetGraphType() below is therefore reached only
        // with a non-null diagram.
        const int index = graphs && diagram ? graphs->IndexOf(diagram) : -1;
        if (index < 0)
            return false;
        // An owner that is null or no widget becomes a null window here, and the request still
        // goes on.
        QWidget* window = qobject_cast<QWidget*>(owner);
        return quarn::platform::ShowDiagramWindow(window, diagram->GetGraphType(), index);
    });
    // The number must equal what GetGraphType() returns for the kind; the order of registration
    // follows no number. A null diagram ends the && early, so the callback reports false without
    // calling the show function.
    quarn::platform::RegisterDiagramWindow(1, [](QWidget* owner, int index) {
        TDoBasicGraph* diagram = graphAt(index);
        return diagram && ShowDispersionDiagramWindow(owner, diagram);
    });
    quarn::platform::RegisterDiagramWindow(2, [](QWidget* owner, int index) {
        TDoBasicGraph* diagram = graphAt(index);
        return diagram && ShowDepthDiagramWindow(owner, diagram);
    });
    quarn::platform::RegisterDiagramWindow(3, [](QWidget* owner, int index) {
        TDoBasicGraph* diagram = graphAt(index);
        return diagram && ShowGrainSizeAdditionCurveWindow(owner, diagram);
    });
    quarn::platform::RegisterDiagramWindow(6, [](QWidget* owner, int index) {
        TDoBasicGraph* diagram = graphAt(index);
        return diagram && ShowSensitivityRatioWindow(owner, diagram);
    });
    quarn::platform::RegisterDiagramWindow(4, [](QWidget* owner, int index) {
        TDoBasicGraph* diagram = graphAt(index);
        return diagram && ShowPlasticityDiagramWindow(owner, diagram);
    });
    quarn::platform::RegisterDiagramWindow(5, [](QWidget* owner, int index) {
        TDoBasicGraph* diagram = graphAt(index);
        return diagram && ShowSoilPropertyMapWindow(owner, diagram);
    });
    SetParticleSizeColorSetupRunner(&RunParticleSizeColorSetupDialog);
    TGrainSizeAdditionCurveDialog::SetExportKindChooser(&RunSelExportSheetDataDialog);
    // The diagram tab's dialogs; the creating ones hand back the new name.
    using quarn::platform::RegisterTabRunner;
    // The string is the lookup key, so a caller must use exactly this spelling. The unnamed int is
    // ignored.
    RegisterTabRunner(QStringLiteral("RunDepthDiagramInitialize"),
                      [](QWidget* owner, int, QString& name) { return RunDepthDiagramInitialize(owner, name); });
    RegisterTabRunner(QStringLiteral("RunDispersionDiagramInitialize"),
                      [](QWidget* owner, int, QString& name) { return RunDispersionDiagramInitialize(owner, name); });
    RegisterTabRunner(QStringLiteral("TAddDefinedGraphDialog::Run"),
                      [](QWidget* owner, int, QString& name) { return RunAddDefinedGraph(owner, name); });
    RegisterTabRunner(QStringLiteral("TGraphDataManageDialog::Run"),
                      [](QWidget* owner, int, QString&) { return RunGraphDataManageDialog(owner); });
    // Every window on a diagram the registry lets go forgets it and closes
    // before the diagram is destroyed.
    SetDiagramReleasedHook([](TDoBasicGraph* diagram) {
        // topLevelWidgets() returns a list of its own, so windows closing during the loop do not
        // disturb the iteration.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // TDiagramWindowFrame declares no Q_OBJECT, so qobject_cast cannot single it out;
            // other top-level widgets give null.
            auto* frame = dynamic_cast<TDiagramWindowFrame*>(widget);
            if (frame && frame->GetDiagram() == diagram)
                frame->Release();
        }
    });
}

} // namespace graph_
