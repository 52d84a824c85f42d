/*
 * Adapts the shared form helper to permeability values. The base methods fill the direct-value
 * grid and its controls first, then the value texts are replaced by ones the sheet formats. Typed
 * text goes the other way through ApplyUserValue, which converts it to m/s, stores it in the row's
 * user column and refreshes the rows.
 */
#include "windows/calc/Representivepermeabilityutil.h"

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Representivepermeabilitycalc.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "grid/Advstringgrid.h"
#include "values/Numtext.h"

#include <QLineEdit>
#include <cmath>

bool PermeabilityInCentimeter()
{
    return GetCurrentOptions().GetPermeabilityUnit() == ecPermeabilityUnit::centimeter;
}

// Null when no sheet is set or it is of another kind, so callers test the result.
calc::TRepresentivePermeabilityCalc* TRepresentivePermeabilityCalcFormUtilBase::GetPermeabilityCalc() const
{
    return dynamic_cast<calc::TRepresentivePermeabilityCalc*>(GetCalc());
}

calc::TRepresentivePermeabilityCalcObject* TRepresentivePermeabilityCalcFormUtilBase::GetPermeabilityObject() const
{
    return dynamic_cast<calc::TRepresentivePermeabilityCalcObject*>(GetCurrentObject());
}

QString TRepresentivePermeabilityCalcFormUtilBase::FormatPermeability(double value) const
{
    calc::TRepresentivePermeabilityCalc* sheet = GetPermeabilityCalc();
    // No value, infinity and NaN all give an empty text instead of reaching the sheet's formatter.
    if (!sheet || quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return sheet->FormatValue(quarn::TValiant(value));
}

void TRepresentivePermeabilityCalcFormUtilBase::SetUserInputRow(TAdvStringGrid* grid, int gridRow,
                                                                calc::TBasicLayerCalcData* row,
                                                                calc::TBasicByUserColumn* column, int32_t accuracy)
{
    TCalcFormUtilBase::SetUserInputRow(grid, gridRow, row, column, accuracy);
    // Written after the base call so that this text is the one left in column 4.
    if (grid && row && column)
        grid->SetCells(4, gridRow, FormatPermeability(column->GetFloat()));
}

bool TRepresentivePermeabilityCalcFormUtilBase::ShowUserInput(TAdvStringGrid* grid, const TUserInputControls& controls,
                                                              int gridRow, int32_t accuracy)
{
    if (!TCalcFormUtilBase::ShowUserInput(grid, controls, gridRow, accuracy))
        return false;
    const int32_t index = RowToDataIndex(GetCurrentObject(), grid, gridRow);
    // Without a user column the edit keeps what the base call left there, and the row still counts
    // as shown.
    calc::TBasicByUserColumn* column = quarn::IsNoValue(index) ? nullptr : GetUserColumnOfRow(index);
    if (column && controls.valueEdit)
        controls.valueEdit->setText(FormatPermeability(column->GetFloat()));
    return true;
}

void TRepresentivePermeabilityCalcFormUtilBase::ApplyUserValue(TAdvStringGrid* grid, QLineEdit* valueEdit,
                                                               int32_t accuracy)
{
    if (!grid)
        return;
    const int32_t index = RowToDataIndex(GetCurrentObject(), grid, grid->Row());
    if (quarn::IsNoValue(index))
        return;
    calc::TBasicByUserColumn* column = GetUserColumnOfRow(index);
    auto* row = dynamic_cast<calc::TBasicLayerCalcData*>(GetData(index));
    if (!column || !row)
        return;
    double value = quarn::TextToFloat(valueEdit ? valueEdit->text() : QString(), quarn::NoValueDouble);
    if (!std::isfinite(value))
        value = quarn::NoValueDouble;
    // A typed 0.05 in cm/s is stored as 0.0005 m/s. No value is excluded first, because scaling
    // the marker could turn it into an ordinary number.
    if (!quarn::IsNoValueDouble(value) && PermeabilityInCentimeter())
        value *= 0.01;
    const double before = column->GetResultValue();
    // A column that refers to another value is never treated as unchanged: typing the very number
    // it already yields still stores it as a user value.
    const bool referenced = !quarn::IsNoValue(column->GetReferenceId());
    const bool same =
        !referenced && ((quarn::IsNoValueDouble(before) && quarn::IsNoValueDouble(value)) || before == value);
    // The same value again is no edit: nothing is stored, recalculated or
    // marked.
    if (!same) {
        column->SetUserValue(value);
        row->RecalculateAndNotify();
        if (TDataManager* document = GetDefaultDataManager())
            document->SetModified(true);
    }
    RefreshUserRows(grid, accuracy);
}
