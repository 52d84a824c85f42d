#pragma once
// The part of a diagram window that only differs by the diagram and figure
// classes: the figure list, making, measuring and drawing a figure. And the
// show function of a kind that has one window in the program.

#include "windows/diagram/Diagramwindowframe.h"

#include <QPointer>
#include <memory>
#include <vector>

template <typename Diagram, typename Figure, typename Base = TDiagramWindowFrame> class TFigureListWindow : public Base {
protected:
    using Base::Base;

    Diagram* Graph() const { return static_cast<Diagram*>(this->GetDiagram()); }

    int FigureCount() const override { return Graph() ? Graph()->GetObjectCount() : 0; }
    graph_::TDoBasicGraphObject* FigureAt(int index) const override { return Graph()->GetObject(index); }
    void DeleteFigureAt(int index) override { Graph()->DeleteObject(index); }
    graph_::TDoBasicGraphObject* CreateFigureAt(int index) override
    {
        auto figure = std::make_shared<Figure>(Graph());
        Graph()->InsertObject(index, figure);
        return figure.get();
    }
    quarn::graph::TBasicGraph* RendererOf(graph_::TDoBasicGraphObject* figure) const override
    {
        return static_cast<Figure*>(figure)->GetGraph();
    }
    bool DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF) override
    {
        return static_cast<Figure*>(figure)->Draw(drawIF);
    }
};

// One window of the class in the program: made and bound for the first
// diagram shown, only fronted by later calls whatever diagram they pass.
// False for a diagram of another class.
template <typename Window, typename Diagram>
bool ShowSingleDiagramWindow(QPointer<Window>& slot, QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    Window* window = slot && !slot->IsGone() ? slot.data() : nullptr;
    if (!window) {
        if (!dynamic_cast<Diagram*>(diagram))
            return false;
        window = new Window(owner);
        slot = window;
        window->Attach(diagram);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// One window per diagram, the open ones in list (owned by none): shows the
// diagram's window, made and bound first when it has none; its caption is
// the diagram's name. With no owner the diagram's window leaves the list
// instead (false when it has none). False for a diagram of another class.
template <typename Window, typename Diagram>
bool ShowPerDiagramWindow(std::vector<QPointer<Window>>& list, QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    std::erase_if(list, [](const QPointer<Window>& w) { return w.isNull() || w->IsGone(); });
    Window* window = nullptr;
    for (const auto& open : list) {
        if (open->GetDiagram() == diagram)
            window = open;
    }
    if (!owner) {
        if (!window)
            return false;
        std::erase(list, QPointer<Window>(window));
        return true;
    }
    if (!window) {
        if (!dynamic_cast<Diagram*>(diagram))
            return false;
        window = new Window(owner);
        list.push_back(window);
        window->Attach(diagram);
        window->setWindowTitle(diagram->GetName());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// The open window of the diagram in list; null when it has none.
template <typename Window>
Window* FindDiagramWindow(const std::vector<QPointer<Window>>& list, const graph_::TDoBasicGraph* diagram)
{
    for (const auto& open : list) {
        if (open && !open->IsGone() && open->GetDiagram() == diagram)
            return open;
    }
    return nullptr;
}
