#include "windows/diagram/Plasticitydiagramdlg.h"

#include "diagram/Basicdiagramdata.h"
#include "diagram/Plasticitydiagramdata.h"
#include "document/Sampleid.h"
#include "document/Testdatatype.h"

namespace {

QPointer<TPlasticityDiagramDialog>& instance()
{
    static QPointer<TPlasticityDiagramDialog> window;
    return window;
}

} // namespace

TPlasticityDiagramDialog::TPlasticityDiagramDialog(QWidget* owner)
    : TSymbolSeriesWindow(owner, QStringLiteral("TPlasticityDiagramDialog"), QSize(928, 444))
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

TSymbolSeriesWindow::TSeriesItem TPlasticityDiagramDialog::ItemAt(int index)
{
    return SingleItem(static_cast<graph_::TPlasticityDiagramObject*>(CurrentObject)->GetPoint(index));
}

QStringList TPlasticityDiagramDialog::ValueHeaders()
{
    return {QStringLiteral("液性限界"), QStringLiteral("塑性指数")};
}

QStringList TPlasticityDiagramDialog::ValueTexts(int index)
{
    const graph_::TSymbolData& point = static_cast<graph_::TPlasticityDiagramObject*>(CurrentObject)->GetPoint(index);
    // A non-plastic soil has neither number: its marker shows as "NP".
    return {graph_::StoredValueText(point.x.data, static_cast<int32_t>(test_data::ecTestDataType::liquid_limit)),
            graph_::StoredValueText(point.y.data, static_cast<int32_t>(test_data::ecTestDataType::plasticity_index))};
}

bool TPlasticityDiagramDialog::BatchKeys(int index, int32_t& siteId, int32_t& layerId)
{
    const graph_::TSymbolData& point = static_cast<graph_::TPlasticityDiagramObject*>(CurrentObject)->GetPoint(index);
    TSampleId* sample = point.GetSample();
    if (!sample)
        return false;
    siteId = sample->GetSiteId();
    layerId = sample->GetLayerId();
    return true;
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
