#include "windows/diagram/Depthdiagramdlg.h"

#include "diagram/Basicdiagramdata.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "values/Numformat.h"
#include "windows/diagram/Siteselectdlg.h"

namespace {

std::vector<QPointer<TDepthDiagramDialog>>& windowList()
{
    static std::vector<QPointer<TDepthDiagramDialog>> list;
    return list;
}

} // namespace

TDepthDiagramDialog::TDepthDiagramDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TDepthDiagramDialog"), QSize(979, 476))
{
    setWindowTitle(QStringLiteral("深度分布図"));
}

TDepthDiagramDialog::~TDepthDiagramDialog() = default;

TDepthDiagramDialog* TDepthDiagramDialog::FindWindow(const graph_::TDoBasicGraph* diagram)
{
    return FindDiagramWindow(windowList(), diagram);
}

graph_::TDoBasicGraphObject* TDepthDiagramDialog::CreateFigureAt(int index)
{
    int32_t siteId = 0;
    if (!RunSiteSelectDialog(this, siteId))
        return nullptr;
    auto figure = std::make_shared<graph_::TDepthDiagramObject>(Graph());
    figure->SetSiteId(siteId);
    Graph()->InsertObject(index, figure);
    return figure.get();
}

TSymbolSeriesWindow::TSeriesItem TDepthDiagramDialog::ItemAt(int index)
{
    return SingleItem(*Figure()->GetData(index));
}

QStringList TDepthDiagramDialog::ValueHeaders()
{
    Figure()->UpdateValueScale();
    return {AxisColumnHeader(Figure()->GetGraph()->horz_axis_scale.left_top_axis, ValueType(), false)};
}

QStringList TDepthDiagramDialog::ValueTexts(int index)
{
    const quarn::TValiant& value = Figure()->GetData(index)->x.data;
    if (value.IsEmpty())
        return {QString()};
    // The non-plastic marker is no number to scale.
    if (graph_::IsNonPlasticValue(value, ValueType()))
        return {QStringLiteral("NP")};
    return {quarn::FormatFloatDecimals(value.ToDouble() * Figure()->GetGraph()->GetValueScale(), -1, true)};
}

// Under the label of the axis the values are plotted on, the top one: the
// bottom axis is hidden and its label never set.
QStringList TDepthDiagramDialog::ExportValueHeaders()
{
    // Once for the export: its values are written in the header's unit.
    Figure()->UpdateValueScale();
    return {AxisColumnHeader(Figure()->GetGraph()->horz_axis_scale.left_top_axis, ValueType(), true)};
}

int32_t TDepthDiagramDialog::ValueType()
{
    graph_::TDepthDiagram* diagram = Figure()->GetOwner();
    return diagram ? static_cast<int32_t>(diagram->x_adapter.GetDataType()) : 0;
}

QStringList TDepthDiagramDialog::ExportValueTexts(int index)
{
    // The export's header names the axis's unit: a value the figure scales
    // for it (E50 in kN/m², k in cm/s) is written as the window shows it;
    // an unscaled one keeps its stored text.
    if (Figure()->GetGraph()->GetValueScale() != 1.0)
        return ValueTexts(index);
    return {graph_::StoredValueText(Figure()->GetData(index)->x.data, ValueType())};
}

bool TDepthDiagramDialog::BatchKeys(int index, int32_t& siteId, int32_t& layerId)
{
    const graph_::TIdRefParam& entry = Figure()->GetData(index)->x;
    if (!entry.src_id.IsSet())
        return false;
    TSite* site = entry.GetSite();
    TLayer* layer = entry.GetLayer();
    siteId = site ? site->GetId() : quarn::NoValueInt;
    layerId = layer ? layer->GetId() : quarn::NoValueInt;
    return true;
}

bool ShowDepthDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowPerDiagramWindow<TDepthDiagramDialog, graph_::TDepthDiagram>(windowList(), owner, diagram);
}
