#include "windows/diagram/Depthdiagramdlg.h"

#include "windows/diagram/Siteselectdlg.h"

namespace {

std::vector<QPointer<TDepthDiagramDialog>>& windowList()
{
    static std::vector<QPointer<TDepthDiagramDialog>> list;
    return list;
}

} // namespace

TDepthDiagramDialog::TDepthDiagramDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TDepthDiagramDialog"), QSize(979, 476))
{
    setWindowTitle(QStringLiteral("深度分布図"));
}

TDepthDiagramDialog::~TDepthDiagramDialog() = default;

TDepthDiagramDialog* TDepthDiagramDialog::FindWindow(const graph_::TDoBasicGraph* diagram)
{
    return FindDiagramWindow(windowList(), diagram);
}

graph_::TDoBasicGraphObject* TDepthDiagramDialog::CreateFigureAt(int index)
{
    int32_t siteId = 0;
    if (!RunSiteSelectDialog(this, siteId))
        return nullptr;
    auto figure = std::make_shared<graph_::TDepthDiagramObject>(Graph());
    figure->SetSiteId(siteId);
    Graph()->InsertObject(index, figure);
    return figure.get();
}

bool ShowDepthDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowPerDiagramWindow<TDepthDiagramDialog, graph_::TDepthDiagram>(windowList(), owner, diagram);
}
