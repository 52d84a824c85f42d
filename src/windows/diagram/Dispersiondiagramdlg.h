#pragma once
// The window of a dispersion diagram: one per diagram, its caption the
// diagram's name. Its figures need no site; new ones are named after the
// diagram with "(n)" appended.

#include "diagram/Dispersiondiagramdata.h"
#include "diagram/Dispersiondiagramgraph.h"
#include "windows/diagram/Figurelistwindow.h"
#include "windows/diagram/Symbolserieswindow.h"

class TDispersionDiagramDialog
    : public TFigureListWindow<graph_::TDispersionDiagram, graph_::TDispersionDiagramObject, TSymbolSeriesWindow> {
public:
    explicit TDispersionDiagramDialog(QWidget* owner);
    ~TDispersionDiagramDialog() override;

    // The open window of the diagram; null when it has none.
    static TDispersionDiagramDialog* FindWindow(const graph_::TDoBasicGraph* diagram);
    void Attach(graph_::TDoBasicGraph* diagram) { AttachGraph(diagram); }

    // "XY交換": asked first; on Yes the diagram's X and Y data change places
    // in every figure with their axes, the sheet is refilled and drawn.
    void FlipXY();

    QPushButton* FlipXYButton = nullptr;
    QAction* msFlipXY = nullptr;

protected:
    QString FigureBaseName() const override { return Graph() ? Graph()->GetName() : QString(); }
    bool FigureNumberInParentheses() const override { return true; }

    // X under the bottom axis's label, Y under the left axis's; the sheet
    // shows them times their unit factors, the export as stored under the
    // labels with their units.
    TSeriesItem ItemAt(int index) override;
    QStringList ValueHeaders() override;
    QStringList ValueTexts(int index) override;
    QStringList ExportValueHeaders() override;
    QStringList ExportValueTexts(int index) override;
    // Site and layer of the X entry's sample, each falling back to the Y
    // entry's on its own.
    bool BatchKeys(int index, int32_t& siteId, int32_t& layerId) override;

private:
    graph_::TDispersionDiagramObject* Figure() const
    {
        return static_cast<graph_::TDispersionDiagramObject*>(CurrentObject);
    }
};

// Shows the diagram's window, made and bound first when it has none. With
// no owner it forgets the diagram's window instead (false when it has none).
bool ShowDispersionDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
