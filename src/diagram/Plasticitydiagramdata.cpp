/*
 * Binds a chart's axes to the document's liquid-limit and plasticity-index tests and draws its
 * figures. A chart comes either from Create, which looks the tests up, or from Clone, which copies
 * a chart as it stands without asking the registry. A figure holds its points in the base class
 * and leaves lines, labels and symbols to its renderer. Draw settles legend and plot area first,
 * and then calls the renderer between BeginDraw and EndDraw.
 */
#include "diagram/Plasticitydiagramdata.h"

#include "document/Datamanager.h"
#include "document/Testdatamanager.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"

namespace graph_ {

TPlasticityDiagram::TPlasticityDiagram() : TBasicDiagram(QStringLiteral("plasticity_diagram"), QStringLiteral("塑性図"), 4)
{
}

TPlasticityDiagram::TPlasticityDiagram(const TPlasticityDiagram& source) : TBasicDiagram(source) {}

TPlasticityDiagram::~TPlasticityDiagram() = default;

std::shared_ptr<TDoBasicGraph> TPlasticityDiagram::Create()
{
    auto diagram = std::make_shared<TPlasticityDiagram>();
    if (!diagram->Initialize())
        return nullptr;
    return diagram;
}

bool TPlasticityDiagram::Initialize()
{
    TTestDataManager* registry = GetCurrentTestDataManager();
    if (!registry)
        return false;
    auto liquid = registry->FindByType(14);
    auto plasticity = registry->FindByType(16);
    if (!liquid || !plasticity)
        return false;
    SetDataAdapters(test_data::ecTestDataType::liquid_limit, liquid->GetId(),
                    test_data::ecTestDataType::plasticity_index, plasticity->GetId());
    return true;
}

bool TPlasticityDiagram::ReadXml(quarn::TXmlNode* element)
{
    return TBasicDiagram::ReadXml(element);
}

bool TPlasticityDiagram::WriteXml(quarn::TXmlNode* element)
{
    return TBasicDiagram::WriteXml(element);
}

std::shared_ptr<TDoBasicGraphObject> TPlasticityDiagram::ReadObject(quarn::TXmlNode* element)
{
    auto figure = std::make_shared<TPlasticityDiagramObject>(this);
    // A figure that does not load is released on return, so the caller gets either a whole figure
    // or null.
    if (!figure->LoadElement(element))
        return nullptr;
    return figure;
}

std::shared_ptr<TDoBasicGraph> TPlasticityDiagram::Clone() const
{
    return std::make_shared<TPlasticityDiagram>(*this);
}

TPlasticityDiagramObject::TPlasticityDiagramObject(TDoBasicGraph* owner)
    : TBasicDiagramObject(owner, QStringLiteral("plasticity_diagram"), QStringLiteral("塑性図")),
      graph_(std::make_shared<TPlasticityDiagramGraph>())
{
    // The renderer is passed in because the base class was constructed before graph_ existed.
    SetupAxes(graph_.get());
}

// Only the pointer to the renderer is copied, so a change to its pens, axes or switches made
// through one figure shows in the other as well.
TPlasticityDiagramObject::TPlasticityDiagramObject(TDoBasicGraph* owner, const TPlasticityDiagramObject& source)
    : TBasicDiagramObject(owner, source), graph_(source.graph_)
{
}

TPlasticityDiagramObject::~TPlasticityDiagramObject() = default;

bool TPlasticityDiagramObject::ReadXml(quarn::TXmlNode* element)
{
    // Its points, series and renderer settings are read strictly: a stored
    // colour or choice that does not read fails the figure.
    const quarn::param::TStrictReading strict;
    return TBasicDiagramObject::ReadXml(element) && graph_->Load(element, false);
}

bool TPlasticityDiagramObject::WriteXml(quarn::TXmlNode* element)
{
    return TBasicDiagramObject::WriteXml(element) && graph_->Save(element);
}

std::shared_ptr<TDoBasicGraphObject> TPlasticityDiagramObject::Clone(TDoBasicGraph* owner) const
{
    return std::make_shared<TPlasticityDiagramObject>(owner, *this);
}

bool TPlasticityDiagramObject::Draw(quarn::TDrawIF* drawIF)
{
    if (!drawIF)
        return false;
    TPlasticityDiagramGraph& graph = *graph_;
    // The legend belongs to the renderer, which copies share, so it is emptied and filled from
    // this figure's enabled points at each drawing. Without this, items of an earlier drawing
    // would stay in it.
    graph.legend.items.clear();
    for (const auto& point : points) {
        if (point.enable.GetValue())
            graph.AddLegendItem(point);
    }
    graph.AutoPlaceLegend();
    graph.AutoPlacePlotArea();
    graph.PrepareDraw(drawIF);
    drawIF->BeginDraw();
    graph.DrawBackground();
    graph.UpdatePlotArea();
    // Disabled points come before the enabled ones, so that where symbols overlap the enabled ones
    // lie on top.
    if (draw_disable.GetValue()) {
        drawIF->SetPen(quarn::TPenSet(1, 0x808080, quarn::TPenSet::StyleSolid), 100);
        for (const auto& point : points) {
            if (!point.enable.GetValue())
                graph.DrawSeriesGrey(point);
        }
    }
    for (const auto& point : points) {
        if (point.enable.GetValue())
            graph.DrawSeries(point);
    }
    graph.DrawLegend();
    drawIF->EndDraw();
    return true;
}

} // namespace graph_
