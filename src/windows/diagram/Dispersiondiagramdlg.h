#pragma once
// The window of a dispersion diagram: one per diagram, its caption the
// diagram's name. Its figures need no site; new ones are named after the
// diagram with "(n)" appended.

#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Dispersiondiagramgraph.h"
#include "windows/diagram/Figurelistwindow.h"

class TDispersionDiagramDialog
    : public TFigureListWindow<graph_::TDispersionDiagram, graph_::TDispersionDiagramObject> {
public:
    explicit TDispersionDiagramDialog(QWidget* owner);
    ~TDispersionDiagramDialog() override;

    // The open window of the diagram; null when it has none.
    static TDispersionDiagramDialog* FindWindow(const graph_::TDoBasicGraph* diagram);
    void Attach(graph_::TDoBasicGraph* diagram) { AttachGraph(diagram); }

protected:
    QString FigureBaseName() const override { return Graph() ? Graph()->GetName() : QString(); }
    bool FigureNumberInParentheses() const override { return true; }
};

// Shows the diagram's window, made and bound first when it has none. With
// no owner it forgets the diagram's window instead (false when it has none).
bool ShowDispersionDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
