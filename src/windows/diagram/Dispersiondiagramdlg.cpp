#include "windows/diagram/Dispersiondiagramdlg.h"

#include "diagram/Dispersiondiagramdata.h"

#include <QPointer>
#include <vector>

namespace {

// The open windows, one per diagram; owns none of them.
std::vector<QPointer<TDispersionDiagramDialog>>& windowList()
{
    static std::vector<QPointer<TDispersionDiagramDialog>> list;
    return list;
}

void dropClosed()
{
    auto& list = windowList();
    std::erase_if(list, [](const QPointer<TDispersionDiagramDialog>& w) { return w.isNull() || w->IsGone(); });
}

} // namespace

TDispersionDiagramDialog::TDispersionDiagramDialog(QWidget* owner)
    : TDiagramWindowFrame(owner, QStringLiteral("TDispersionDiagramDialog"), QSize(946, 491))
{
    setWindowTitle(QStringLiteral("分散図"));
}

TDispersionDiagramDialog::~TDispersionDiagramDialog() = default;

TDispersionDiagramDialog* TDispersionDiagramDialog::FindWindow(const graph_::TDoBasicGraph* diagram)
{
    dropClosed();
    for (const auto& window : windowList()) {
        if (window->GetDiagram() == diagram)
            return window;
    }
    return nullptr;
}

graph_::TDispersionDiagram* TDispersionDiagramDialog::Graph() const
{
    return static_cast<graph_::TDispersionDiagram*>(GetDiagram());
}

int TDispersionDiagramDialog::FigureCount() const
{
    return Graph() ? Graph()->GetObjectCount() : 0;
}

graph_::TDoBasicGraphObject* TDispersionDiagramDialog::FigureAt(int index) const
{
    return Graph()->GetObject(index);
}

void TDispersionDiagramDialog::DeleteFigureAt(int index)
{
    Graph()->DeleteObject(index);
}

graph_::TDoBasicGraphObject* TDispersionDiagramDialog::CreateFigureAt(int index)
{
    auto figure = std::make_shared<graph_::TDispersionDiagramObject>(Graph());
    Graph()->InsertObject(index, figure);
    return figure.get();
}

quarn::graph::TBasicGraph* TDispersionDiagramDialog::RendererOf(graph_::TDoBasicGraphObject* figure) const
{
    return static_cast<graph_::TDispersionDiagramObject*>(figure)->GetGraph();
}

bool TDispersionDiagramDialog::DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF)
{
    return static_cast<graph_::TDispersionDiagramObject*>(figure)->Draw(drawIF);
}

QString TDispersionDiagramDialog::FigureBaseName() const
{
    return Graph() ? Graph()->GetName() : QString();
}

bool ShowDispersionDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    TDispersionDiagramDialog* window = TDispersionDiagramDialog::FindWindow(diagram);
    if (!owner) {
        if (!window)
            return false;
        std::erase(windowList(), QPointer<TDispersionDiagramDialog>(window));
        return true;
    }
    if (!window) {
        if (!dynamic_cast<graph_::TDispersionDiagram*>(diagram))
            return false;
        window = new TDispersionDiagramDialog(owner);
        windowList().push_back(window);
        window->AttachGraph(diagram);
        window->setWindowTitle(diagram->GetName());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
