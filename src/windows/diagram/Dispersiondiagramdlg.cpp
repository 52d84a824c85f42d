#include "windows/diagram/Dispersiondiagramdlg.h"

namespace {

std::vector<QPointer<TDispersionDiagramDialog>>& windowList()
{
    static std::vector<QPointer<TDispersionDiagramDialog>> list;
    return list;
}

} // namespace

TDispersionDiagramDialog::TDispersionDiagramDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TDispersionDiagramDialog"), QSize(946, 491))
{
    setWindowTitle(QStringLiteral("分散図"));
}

TDispersionDiagramDialog::~TDispersionDiagramDialog() = default;

TDispersionDiagramDialog* TDispersionDiagramDialog::FindWindow(const graph_::TDoBasicGraph* diagram)
{
    return FindDiagramWindow(windowList(), diagram);
}

bool ShowDispersionDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowPerDiagramWindow<TDispersionDiagramDialog, graph_::TDispersionDiagram>(windowList(), owner, diagram);
}
