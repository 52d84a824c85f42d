/*
 * Reads, writes, copies, swaps and draws a scatter diagram whose figures hold points and a
 * renderer. The diagram builds its figures from stored elements through ReadObject, and a figure
 * loads its base part first and its renderer second. An axis swap starts at the diagram, which
 * lets its base act and then hands the swap to its figures. Drawing first pushes unit scales and
 * value types from the owner's adapters into the renderer, because the renderer can be shared with
 * copies of the figure.
 */
#include "diagram/Dispersiondiagramdata.h"

#include "dataio/Xmldocument.h"
#include "draw/Quarndrawif.h"
#include "graph/Graphlayoutparam.h"

namespace graph_ {

void SwapGroupSettings(quarn::param::TBasicObjectParam& a, quarn::param::TBasicObjectParam& b)
{
    quarn::TXmlData xml;
    quarn::TXmlNode* first = xml.GetRoot()->AddChild(QStringLiteral("a"));
    quarn::TXmlNode* second = xml.GetRoot()->AddChild(QStringLiteral("b"));
    // Both bodies are written out before either is read back; loading into a first would destroy
    // the settings that b still has to receive.
    a.SaveBody(first);
    b.SaveBody(second);
    a.LoadBody(second);
    b.LoadBody(first);
}

TDispersionDiagram::TDispersionDiagram()
    : TBasicDiagram(QStringLiteral("dispersion_diagram"), QStringLiteral("分散図"), 1)
{
}

TDispersionDiagram::TDispersionDiagram(const TDispersionDiagram& source) : TBasicDiagram(source) {}

TDispersionDiagram::~TDispersionDiagram() = default;

std::shared_ptr<TDoBasicGraph> TDispersionDiagram::Create()
{
    return std::make_shared<TDispersionDiagram>();
}

bool TDispersionDiagram::ReadXml(quarn::TXmlNode* element)
{
    return TBasicDiagram::ReadXml(element);
}

bool TDispersionDiagram::WriteXml(quarn::TXmlNode* element)
{
    return TBasicDiagram::WriteXml(element);
}

std::shared_ptr<TDoBasicGraphObject> TDispersionDiagram::ReadObject(quarn::TXmlNode* element)
{
    auto figure = std::make_shared<TDispersionDiagramObject>(this);
    if (!figure->LoadElement(element))
        return nullptr;
    return figure;
}

std::shared_ptr<TDoBasicGraph> TDispersionDiagram::Clone() const
{
    return std::make_shared<TDispersionDiagram>(*this);
}

void TDispersionDiagram::SwapAxes()
{
    TBasicDiagram::SwapAxes();
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (auto* figure = dynamic_cast<TDispersionDiagramObject*>(GetObject(i)))
            figure->SwapAxes();
    }
}

// ---------------------------------------------------------------------------

TDispersionDiagramObject::TDispersionDiagramObject(TDoBasicGraph* owner)
    : TBasicDiagramObject(owner, QStringLiteral("dispersion_diagram"), QStringLiteral("分散図")),
      graph_(std::make_shared<TDispersionDiagramGraph>())
{
    SetupAxes(graph_.get());
}

// The copy holds the same renderer object as its source, so an axis or legend setting changed
// through one figure shows in the other.
TDispersionDiagramObject::TDispersionDiagramObject(TDoBasicGraph* owner, const TDispersionDiagramObject& source)
    : TBasicDiagramObject(owner, source), graph_(source.graph_)
{
}

TDispersionDiagramObject::~TDispersionDiagramObject() = default;

bool TDispersionDiagramObject::ReadXml(quarn::TXmlNode* element)
{
    // Its points, series and renderer settings are read strictly: a stored
    // colour or choice that does not read fails the figure.
    const quarn::param::TStrictReading strict;
    if (!TBasicDiagramObject::ReadXml(element))
        return false;
    return graph_->Load(element, false);
}

bool TDispersionDiagramObject::WriteXml(quarn::TXmlNode* element)
{
    return TBasicDiagramObject::WriteXml(element) && graph_->Save(element);
}

std::shared_ptr<TDoBasicGraphObject> TDispersionDiagramObject::Clone(TDoBasicGraph* owner) const
{
    return std::make_shared<TDispersionDiagramObject>(owner, *this);
}

double TDispersionDiagramObject::UnitScale(const TDataAdapter& adapter, const QString& unit)
{
    switch (adapter.GetDataType()) {
    case test_data::ecTestDataType::deformation_modulus_e50:
        if (unit == QStringLiteral("kN/m^2") || unit == QStringLiteral("kN/㎡") || unit == QStringLiteral("kN/m2"))
            return 1000.0;
        return 1.0;
    case test_data::ecTestDataType::coefficient_of_permeability:
        if (unit == QStringLiteral("cm/sec") || unit == QStringLiteral("cm/s") || unit == QStringLiteral("cm/秒"))
            return 100.0;
        return 1.0;
    default:
        return 1.0;
    }
}

void TDispersionDiagramObject::UpdateValueScales()
{
    // Without an owner there are no adapters to ask, and the renderer keeps the scales and types
    // it had.
    TBasicDiagram* owner = GetOwner();
    if (!owner)
        return;
    graph_->SetValueScales(UnitScale(owner->x_adapter, graph_->horz_axis_scale.right_bottom_axis.unit.GetValue()),
                           UnitScale(owner->y_adapter, graph_->vert_axis_scale.left_top_axis.unit.GetValue()));
    graph_->SetValueTypes(static_cast<int32_t>(owner->x_adapter.GetDataType()),
                          static_cast<int32_t>(owner->y_adapter.GetDataType()));
}

void TDispersionDiagramObject::SwapAxes()
{
    TBasicDiagram* owner = GetOwner();
    for (auto& point : points) {
        point.x.Exchange(point.y);
        // After the exchange each coordinate is tied again to the owner's adapter for the axis it
        // now stands on.
        point.x.SetAdapter(owner ? &owner->x_adapter : nullptr);
        point.y.SetAdapter(owner ? &owner->y_adapter : nullptr);
    }
    // The pairs cross over: the left axis trades with the lower one, the two shown by default, and
    // the right axis with the upper one.
    SwapGroupSettings(graph_->vert_axis_scale.left_top_axis, graph_->horz_axis_scale.right_bottom_axis);
    SwapGroupSettings(graph_->vert_axis_scale.right_bottom_axis, graph_->horz_axis_scale.left_top_axis);
    SwapGroupSettings(graph_->vert_axis_scale.scale, graph_->horz_axis_scale.scale);
    std::swap(x_percent, y_percent);
}

bool TDispersionDiagramObject::Draw(quarn::TDrawIF* drawIF)
{
    if (!drawIF)
        return false;
    TDispersionDiagramGraph& graph = *graph_;
    // Must come before the series are drawn, as scales and types are not stored and a copy sharing
    // the renderer may have left its own there.
    UpdateValueScales();
    DrawFigureSeries(graph, points, draw_disable.GetValue(), drawIF);
    return true;
}

} // namespace graph_
