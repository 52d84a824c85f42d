/*
 * Adds to the symbol series window what a scatter diagram needs: X and Y value columns scaled to
 * the axis units, their export texts, the site and layer behind a point, and an exchange of the
 * two axes. Headers and texts read the current figure through Figure(), and the header calls
 * refresh the value scales that the text calls then use. Open windows sit in one list, which the
 * show and find functions share so that a diagram gets one window.
 */
#include "windows/diagram/Dispersiondiagramdlg.h"

#include "diagram/Basicdiagramdata.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "platform/Messageservice.h"
#include "platform/widgets/Pelorumapplication.h"
#include "values/Numformat.h"
#include "windows/diagram/Diagramsetupdlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

// The list owns nothing: a QPointer turns null when its window is destroyed, and such entries are
// swept out at the next ShowPerDiagramWindow call.
std::vector<QPointer<TDispersionDiagramDialog>>& windowList()
{
    static std::vector<QPointer<TDispersionDiagramDialog>> list;
    return list;
}

} // namespace

TDispersionDiagramDialog::TDispersionDiagramDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TDispersionDiagramDialog"), QSize(946, 491))
{
    setWindowTitle(QStringLiteral("分散図"));
    FlipXYButton = new QPushButton(QStringLiteral("XY交換"), SheetButtonPanel);
    auto* buttons = static_cast<QHBoxLayout*>(SheetButtonPanel->layout());
    buttons->insertWidget(buttons->indexOf(BatchSetupButton) + 1, FlipXYButton);
    msFlipXY = SetupMenu->addAction(QStringLiteral("XY交換(&X)"));
    auto flip = [this] { quarn::platform::runGuarded([this] { FlipXY(); }); };
    connect(FlipXYButton, &QPushButton::clicked, this, flip);
    connect(msFlipXY, &QAction::triggered, this, flip);
}

void TDispersionDiagramDialog::FlipXY()
{
    if (!Graph())
        return;
    if (!quarn::platform::messageService().askYesNo(QStringLiteral("X軸とY軸のデータを交換します")))
        return;
    // Applied while the rows still stand for the unexchanged data. After SwapAxes the sheet's
    // texts would belong to the other axis until FillSheet has run.
    ApplySheet();
    Graph()->SwapAxes();
    MarkModified();
    // The value columns follow their data at once, and an open setup
    // dialog shows the exchanged axes rather than the ones it was opened on.
    FillSheet();
    RefreshDispersionDiagramSetupDialog(this);
    DrawGraph();
}

TDispersionDiagramDialog::~TDispersionDiagramDialog() = default;

TDispersionDiagramDialog* TDispersionDiagramDialog::FindWindow(const graph_::TDoBasicGraph* diagram)
{
    return FindDiagramWindow(windowList(), diagram);
}

namespace {

// The non-plastic marker of the consistency limits is no number to scale or
// to write: it shows as "NP".
QString ScaledText(const quarn::TValiant& value, int32_t type, double scale)
{
    // The marker is tested before the scale is used, since multiplying it would turn it into an
    // ordinary number. An empty value gives an empty text, not a zero.
    if (graph_::IsNonPlasticValue(value, type))
        return QStringLiteral("NP");
    return value.IsEmpty() ? QString() : quarn::FormatFloatDecimals(value.ToDouble() * scale, -1, true);
}

} // namespace

TSymbolSeriesWindow::TSeriesItem TDispersionDiagramDialog::ItemAt(int index)
{
    return SingleItem(Figure()->GetPoint(index));
}

namespace {

// The plotted item types of the two axes.
std::pair<int32_t, int32_t> ItemTypes(const graph_::TDispersionDiagramObject* figure)
{
    // A figure without a diagram has no adapters to ask, so both types come back as 0.
    const graph_::TBasicDiagram* diagram = figure->GetOwner();
    if (!diagram)
        return {0, 0};
    return {static_cast<int32_t>(diagram->x_adapter.GetDataType()),
            static_cast<int32_t>(diagram->y_adapter.GetDataType())};
}

QStringList AxisHeaders(const graph_::TDispersionDiagramObject* figure, bool forExport)
{
    const graph_::TDispersionDiagramGraph* graph = figure->GetDispersionGraph();
    const auto [xType, yType] = ItemTypes(figure);
    return {TSymbolSeriesWindow::AxisColumnHeader(graph->horz_axis_scale.right_bottom_axis, xType, forExport),
            TSymbolSeriesWindow::AxisColumnHeader(graph->vert_axis_scale.left_top_axis, yType, forExport)};
}

} // namespace

QStringList TDispersionDiagramDialog::ValueHeaders()
{
    // ValueTexts takes the scales from the graph without updating them, so header and values agree
    // in unit only when the scales are refreshed here first.
    Figure()->UpdateValueScales();
    return AxisHeaders(Figure(), false);
}

QStringList TDispersionDiagramDialog::ValueTexts(int index)
{
    const graph_::TSymbolData& point = Figure()->GetPoint(index);
    const graph_::TDispersionDiagramGraph* graph = Figure()->GetDispersionGraph();
    const auto [xType, yType] = ItemTypes(Figure());
    return {ScaledText(point.x.data, xType, graph->GetXValueScale()),
            ScaledText(point.y.data, yType, graph->GetYValueScale())};
}

QStringList TDispersionDiagramDialog::ExportValueHeaders()
{
    // Once for the export: its values are written in the headers' units.
    Figure()->UpdateValueScales();
    return AxisHeaders(Figure(), true);
}

QStringList TDispersionDiagramDialog::ExportValueTexts(int index)
{
    // The export's headers name the axes' units: a value the figure scales
    // for its unit (E50 in kN/m², k in cm/s) is written in that unit too.
    const graph_::TSymbolData& point = Figure()->GetPoint(index);
    const graph_::TDispersionDiagramGraph* graph = Figure()->GetDispersionGraph();
    const auto [xType, yType] = ItemTypes(Figure());
    const auto text = [](const quarn::TValiant& value, int32_t type, double scale) {
        // A factor of exactly 1 keeps the stored text; another factor goes through ScaledText, so
        // with 1000 a stored 0.5 is written as 500.
        return scale == 1.0 ? graph_::StoredValueText(value, type) : ScaledText(value, type, scale);
    };
    return {text(point.x.data, xType, graph->GetXValueScale()), text(point.y.data, yType, graph->GetYValueScale())};
}

bool TDispersionDiagramDialog::BatchKeys(int index, int32_t& siteId, int32_t& layerId)
{
    const graph_::TSymbolData& point = Figure()->GetPoint(index);
    // A point needs a source on both axes to take part in the batch setting.
    if (!point.x.src_id.IsSet() || !point.y.src_id.IsSet())
        return false;
    // Site and layer fall back separately: if X has a site but no layer and Y has both, the keys
    // are X's site and Y's layer. What neither entry has becomes NoValueInt, and the result is
    // still true.
    TSite* site = point.x.GetSite() ? point.x.GetSite() : point.y.GetSite();
    TLayer* layer = point.x.GetLayer() ? point.x.GetLayer() : point.y.GetLayer();
    siteId = site ? site->GetId() : quarn::NoValueInt;
    layerId = layer ? layer->GetId() : quarn::NoValueInt;
    return true;
}

bool ShowDispersionDiagramWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowPerDiagramWindow<TDispersionDiagramDialog, graph_::TDispersionDiagram>(windowList(), owner, diagram);
}
