#include "windows/diagram/Plasticitydiagramdlg.h"

#include "diagram/Plasticitydiagramdata.h"

namespace {

QPointer<TPlasticityDiagramDialog>& instance()
{
    static QPointer<TPlasticityDiagramDialog> window;
    return window;
}

} // namespace

TPlasticityDiagramDialog::TPlasticityDiagramDialog(QWidget* owner)
    : TDiagramWindowFrame(owner, QStringLiteral("TPlasticityDiagramDialog"), QSize(928, 444))
{
    setWindowTitle(QStringLiteral("塑性図"));
}

TPlasticityDiagramDialog::~TPlasticityDiagramDialog() = default;

TPlasticityDiagramDialog* TPlasticityDiagramDialog::Instance()
{
    TPlasticityDiagramDialog* window = instance();
    // A released window is on its way out.
    return window && !window->IsGone() ? window : nullptr;
}

graph_::TPlasticityDiagram* TPlasticityDiagramDialog::Graph() const
{
    return static_cast<graph_::TPlasticityDiagram*>(GetDiagram());
}

int TPlasticityDiagramDialog::FigureCount() const
{
    return Graph() ? Graph()->GetObjectCount() : 0;
}

graph_::TDoBasicGraphObject* TPlasticityDiagramDialog::FigureAt(int index) const
{
    return Graph()->GetObject(index);
}

void TPlasticityDiagramDialog::DeleteFigureAt(int index)
{
    Graph()->DeleteObject(index);
}

graph_::TDoBasicGraphObject* TPlasticityDiagramDialog::CreateFigureAt(int index)
{
    auto figure = std::make_shared<graph_::TPlasticityDiagramObject>(Graph());
    Graph()->InsertObject(index, figure);
    return figure.get();
}

quarn::graph::TBasicGraph* TPlasticityDiagramDialog::RendererOf(graph_::TDoBasicGraphObject* figure) const
{
    return static_cast<graph_::TPlasticityDiagramObject*>(figure)->GetGraph();
}

bool TPlasticityDiagramDialog::DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF)
{
    return static_cast<graph_::TPlasticityDiagramObject*>(figure)->Draw(drawIF);
}

bool ShowPlasticityDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    TPlasticityDiagramDialog* window = TPlasticityDiagramDialog::Instance();
    if (!window) {
        if (!dynamic_cast<graph_::TPlasticityDiagram*>(diagram))
            return false;
        window = new TPlasticityDiagramDialog(owner);
        instance() = window;
        window->AttachGraph(diagram);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
