#pragma once
// The window of a dispersion diagram: one per diagram, its caption the
// diagram's name. Its figures need no site; new ones are named after the
// diagram with "(n)" appended.

#include "windows/diagram/Diagramwindowframe.h"

namespace graph_ {
class TDispersionDiagram;
}

class TDispersionDiagramDialog : public TDiagramWindowFrame {
public:
    explicit TDispersionDiagramDialog(QWidget* owner);
    ~TDispersionDiagramDialog() override;

    // The open window of the diagram; null when it has none.
    static TDispersionDiagramDialog* FindWindow(const graph_::TDoBasicGraph* diagram);

protected:
    int FigureCount() const override;
    graph_::TDoBasicGraphObject* FigureAt(int index) const override;
    void DeleteFigureAt(int index) override;
    graph_::TDoBasicGraphObject* CreateFigureAt(int index) override;
    quarn::graph::TBasicGraph* RendererOf(graph_::TDoBasicGraphObject* figure) const override;
    bool DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF) override;
    QString FigureBaseName() const override;
    bool FigureNumberInParentheses() const override { return true; }

private:
    friend bool ShowDispersionDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
    graph_::TDispersionDiagram* Graph() const;
};

// Shows the diagram's window, made and bound first when it has none. With
// no owner it forgets the diagram's window instead (false when it has none).
bool ShowDispersionDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
