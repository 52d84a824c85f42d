#pragma once
// The window of a depth-distribution diagram: one per diagram, its caption
// the diagram's name. Every new figure belongs to a site the user chooses
// ("地点・ボーリングの選択"); it is named after the diagram with "(n)".

#include "diagram/Depthdiagramdata.h"
#include "diagram/Depthdiagramgraph.h"
#include "windows/diagram/Figurelistwindow.h"
#include "windows/diagram/Symbolserieswindow.h"

class TDepthDiagramDialog
    : public TFigureListWindow<graph_::TDepthDiagram, graph_::TDepthDiagramObject, TSymbolSeriesWindow> {
public:
    explicit TDepthDiagramDialog(QWidget* owner);
    ~TDepthDiagramDialog() override;

    // The open window of the diagram; null when it has none.
    static TDepthDiagramDialog* FindWindow(const graph_::TDoBasicGraph* diagram);
    void Attach(graph_::TDoBasicGraph* diagram) { AttachGraph(diagram); }

protected:
    // Null when the site choice is cancelled or the document has no site.
    graph_::TDoBasicGraphObject* CreateFigureAt(int index) override;
    QString FigureBaseName() const override { return Graph() ? Graph()->GetName() : QString(); }
    bool FigureNumberInParentheses() const override { return true; }

    // The sheet shows the value times the unit factor under the top axis's
    // label; the export writes the stored value under that label with its
    // unit.
    TSeriesItem ItemAt(int index) override;
    QStringList ValueHeaders() override;
    QStringList ValueTexts(int index) override;
    QStringList ExportValueHeaders() override;
    QStringList ExportValueTexts(int index) override;
    bool BatchKeys(int index, int32_t& siteId, int32_t& layerId) override;

private:
    graph_::TDepthDiagramObject* Figure() const { return static_cast<graph_::TDepthDiagramObject*>(CurrentObject); }
    // The plotted item's type (0 without a diagram).
    int32_t ValueType();
};

// Shows the diagram's window, made and bound first when it has none. With
// no owner it forgets the diagram's window instead (false when it has none).
bool ShowDepthDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
