/*
 * Explains an empty cell whose value comes from another sheet. The checks run from the outside in,
 * sheet, then data set, then layer, and the first one that fails supplies the text.
 */
#include "calc/Sourcesheet.h"

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calckind.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "values/Numeric.h"

namespace calc {

QString MissingSourceText(int32_t kind, int32_t groupId, int32_t layerId)
{
    TCalcManager* registry = GetCurrentCalcManager();
    // Without a registry, data set or layer there is nothing definite to report, so the cell stays
    // blank.
    if (!registry || quarn::IsNoValue(groupId) || quarn::IsNoValue(layerId))
        return QString();
    // The kind's name is looked up only for a cell that says what is missing.
    const auto name = [&] {
        QString text;
        registry->GetKindTable().CalcKindName(kind, text);
        return text;
    };
    const TBasicCalc* sheet = registry->FindByKind(kind);
    if (!sheet)
        return QStringLiteral("「%1」の計算シートがありません").arg(name());
    const TBasicCalcObject* object = sheet->FindObjectByGroup(groupId);
    if (!object)
        return QStringLiteral("「%1」にこのデータセットがありません").arg(name());
    if (!object->FindDataByLayer(layerId))
        return QStringLiteral("「%1」にこの層がありません").arg(name());
    return QString();
}

QString MissingSourceText(int32_t kind, const TBasicCalcData* row)
{
    // The cast of a null row is null too, so null, a row of another type and a row without parent
    // share one exit.
    const auto* layerRow = dynamic_cast<const TBasicLayerCalcData*>(row);
    const TBasicCalcObject* own = layerRow ? layerRow->GetParent() : nullptr;
    if (!own)
        return QString();
    return MissingSourceText(kind, own->GetGroupId(), layerRow->GetLayerId());
}

QString SourceCellText(int32_t kind, const TBasicCalcData* row, const QString& valueText)
{
    // The lookup runs for empty cells only.
    return valueText.isEmpty() ? MissingSourceText(kind, row) : valueText;
}

} // namespace calc
