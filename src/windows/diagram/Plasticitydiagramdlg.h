#pragma once
// The window of the plasticity chart: one for the whole program. Its
// figures need no site; new ones are named 塑性図1, 塑性図2 ... The caption
// stays "塑性図" while the window lives.

#include "windows/diagram/Symbolserieswindow.h"

#include <QPointer>

namespace graph_ {
class TPlasticityDiagram;
}

class TPlasticityDiagramDialog : public TSymbolSeriesWindow {
public:
    explicit TPlasticityDiagramDialog(QWidget* owner);
    ~TPlasticityDiagramDialog() override;

    // The one window (null while none is open).
    static TPlasticityDiagramDialog* Instance();

protected:
    int FigureCount() const override;
    graph_::TDoBasicGraphObject* FigureAt(int index) const override;
    void DeleteFigureAt(int index) override;
    graph_::TDoBasicGraphObject* CreateFigureAt(int index) override;
    quarn::graph::TBasicGraph* RendererOf(graph_::TDoBasicGraphObject* figure) const override;
    bool DrawFigure(graph_::TDoBasicGraphObject* figure, quarn::TDrawIF* drawIF) override;
    QString FigureBaseName() const override { return QStringLiteral("塑性図"); }

    // w_L and I_p under fixed titles, as the values format themselves.
    TSeriesItem ItemAt(int index) override;
    QStringList ValueHeaders() override;
    QStringList ValueTexts(int index) override;
    QStringList ExportValueHeaders() override { return ValueHeaders(); }
    QStringList ExportValueTexts(int index) override { return ValueTexts(index); }
    // Through the item's sample (its liquid limit's, else its plasticity
    // index's); an item without one keeps its look.
    bool BatchKeys(int index, int32_t& siteId, int32_t& layerId) override;

private:
    friend bool ShowPlasticityDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
    graph_::TPlasticityDiagram* Graph() const;
};

// Creates the window for the diagram when none is open and shows it; a
// later call only brings it to the front. Always true.
bool ShowPlasticityDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram);
