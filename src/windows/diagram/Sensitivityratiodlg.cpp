/*
 * Fills the sensitivity-ratio window from the points of its current figure: symbol items,
 * on-screen value texts, export texts and the ids a batch run needs. The base window calls these
 * overrides with a point index, and each one reads that point through Figure(), so a figure must
 * be current when they run. RealText and ConsistencyText turn the stored numbers into cell texts.
 * A static guarded pointer tracks the single window; Instance() reads it and
 * ShowSensitivityRatioWindow hands it to the shared show helper.
 */
#include "windows/diagram/Sensitivityratiodlg.h"

#include "document/Sampleid.h"
#include "values/Numeric.h"
#include "values/Numformat.h"

namespace {

QPointer<TSensitivityRatioDialog>& slot()
{
    // The QPointer turns null by itself when Qt destroys the window, so a closed window leaves no
    // dangling pointer.
    static QPointer<TSensitivityRatioDialog> window;
    return window;
}

} // namespace

TSensitivityRatioDialog::TSensitivityRatioDialog(QWidget* owner)
    : TFigureListWindow(owner, QStringLiteral("TSensitivityRatioDialog"), QSize(928, 445))
{
    setWindowTitle(QStringLiteral("土の状態図(鋭敏比)"));
}

TSensitivityRatioDialog::~TSensitivityRatioDialog() = default;

TSensitivityRatioDialog* TSensitivityRatioDialog::Instance()
{
    // A window that has been closed but not yet destroyed counts as none.
    return slot() && !slot()->IsGone() ? slot().data() : nullptr;
}

namespace {

QString RealText(double value, int decimals)
{
    // No value gives an empty cell. A negative decimals also sets the formatter's last flag; the
    // unrounded export texts use it.
    return quarn::IsNoValueDouble(value) ? QString() : quarn::FormatFloatDecimals(value, decimals, decimals < 0);
}

// A consistency limit of -1.0 is the non-plastic marker, not a number.
QString ConsistencyText(double value)
{
    return value == -1.0 ? QStringLiteral("NP") : RealText(value, 1);
}

} // namespace

TSymbolSeriesWindow::TSeriesItem TSensitivityRatioDialog::ItemAt(int index)
{
    graph_::TSensitivityRatioData* point = Figure()->GetData(index);
    return {point, &point->fill_color, &point->size, point->GetSiteName(), point->GetDepthText()};
}

QStringList TSensitivityRatioDialog::ValueHeaders()
{
    return {QStringLiteral("一軸圧縮強さ(平均)"), QStringLiteral("非排水せん断強さ"), QStringLiteral("自然含水比"),
            QStringLiteral("液性限界"),           QStringLiteral("塑性限界"),         QStringLiteral("塑性指数"),
            QStringLiteral("液性指数")};
}

QStringList TSensitivityRatioDialog::ValueTexts(int index)
{
    // Without a graph the four indices stay NoValueInt.
    int32_t water = quarn::NoValueInt;
    int32_t liquid = quarn::NoValueInt;
    int32_t plastic = quarn::NoValueInt;
    int32_t plasticity = quarn::NoValueInt;
    if (Graph())
        Graph()->GetColumnIndices(water, liquid, plastic, plasticity);
    const graph_::TSensitivityRatioData* point = Figure()->GetData(index);
    // The liquidity index goes through RealText, so -1.0 there prints as a number and not as NP.
    return {RealText(point->GetMeanCompressionStrength(), -1),
            RealText(point->sL.GetValue(), -1),
            RealText(point->GetWaterContentValue(water), 1),
            ConsistencyText(point->GetLiquidPlasticValue(liquid)),
            ConsistencyText(point->GetLiquidPlasticValue(plastic)),
            ConsistencyText(point->GetLiquidPlasticValue(plasticity)),
            RealText(point->li.GetValue(), 1)};
}

QStringList TSensitivityRatioDialog::ExportValueHeaders()
{
    return {QStringLiteral("液性指数"), QStringLiteral("非排水せん断強さ")};
}

QStringList TSensitivityRatioDialog::ExportValueTexts(int index)
{
    const graph_::TSensitivityRatioData* point = Figure()->GetData(index);
    return {RealText(point->li.GetValue(), -1), RealText(point->sL.GetValue(), -1)};
}

bool TSensitivityRatioDialog::BatchKeys(int index, int32_t& siteId, int32_t& layerId)
{
    const graph_::TSensitivityRatioData* point = Figure()->GetData(index);
    TSampleId* sample = point->GetUniaxialData() ? point->GetSample() : nullptr;
    // On false both ids are left as the caller set them.
    if (!sample)
        return false;
    siteId = sample->GetSiteId();
    layerId = sample->GetLayerId();
    return true;
}

bool ShowSensitivityRatioWindow(QWidget* owner, graph_::TDoBasicGraph* diagram)
{
    return ShowSingleDiagramWindow<TSensitivityRatioDialog, graph_::TSensitivityRatio>(slot(), owner, diagram);
}
