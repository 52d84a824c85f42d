/*
 * Moves deformation moduli between the input page's grid and edit, which use the document's
 * display unit, and the data sets, which hold kN/m². Values go out through FormatModulus, which
 * leaves unit and rounding to the sheet. They come back through ApplyUserValue, which converts the
 * text, compares it with the stored result, and on a change stores, recalculates and marks the
 * document in that order. Conversion factors take a separate path from FactorValue to FactorText,
 * so the sheet's modulus formatting does not touch them. Missing grids, rows, columns and indexes
 * end each path early.
 */
#include "windows/calc/Deformationmodulusutil.h"

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "grid/Advstringgrid.h"
#include "values/Numformat.h"
#include "values/Numtext.h"

#include <QLineEdit>
#include <cmath>
#include <cstdio>

calc::TBasicDeformationModulusCalc* TDeformationModulusCalcFormUtilBase::GetDeformationCalc() const
{
    return dynamic_cast<calc::TBasicDeformationModulusCalc*>(GetCalc());
}

calc::TBasicDeformationModulusCalcObject* TDeformationModulusCalcFormUtilBase::GetDeformationObject() const
{
    return dynamic_cast<calc::TBasicDeformationModulusCalcObject*>(GetCurrentObject());
}

QString TDeformationModulusCalcFormUtilBase::FormatModulus(double kn) const
{
    calc::TBasicDeformationModulusCalc* sheet = GetDeformationCalc();
    return sheet ? sheet->FormatValue(kn) : QString();
}

void TDeformationModulusCalcFormUtilBase::SetUserInputRow(TAdvStringGrid* grid, int gridRow,
                                                          calc::TBasicLayerCalcData* row,
                                                          calc::TBasicByUserColumn* column, int32_t accuracy)
{
    // The base fills the row first; column 4 is then overwritten, so reversing the two would let
    // the base's text replace the converted one.
    TCalcFormUtilBase::SetUserInputRow(grid, gridRow, row, column, accuracy);
    if (grid && row && column)
        grid->SetCells(4, gridRow, FormatModulus(column->GetFloat()));
}

bool TDeformationModulusCalcFormUtilBase::ShowUserInput(TAdvStringGrid* grid, const TUserInputControls& controls,
                                                        int gridRow, int32_t accuracy)
{
    if (!TCalcFormUtilBase::ShowUserInput(grid, controls, gridRow, accuracy))
        return false;
    // A grid row that maps to no data row gives the no-value index, which must not reach
    // GetUserColumnOfRow.
    const int32_t index = RowToDataIndex(GetCurrentObject(), grid, gridRow);
    calc::TBasicByUserColumn* column = quarn::IsNoValue(index) ? nullptr : GetUserColumnOfRow(index);
    if (column && controls.valueEdit)
        controls.valueEdit->setText(FormatModulus(column->GetFloat()));
    return true;
}

void TDeformationModulusCalcFormUtilBase::ApplyUserValue(TAdvStringGrid* grid, QLineEdit* valueEdit, int32_t accuracy)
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
    // A missing edit counts as empty text and ends as no value, the same as text that cannot be
    // read. Infinities are folded into no value as well.
    double value = quarn::TextToFloat(valueEdit ? valueEdit->text() : QString(), quarn::NoValueDouble);
    if (!std::isfinite(value))
        value = quarn::NoValueDouble;
    // The no-value marker is tested first, because scaling it would turn it into an ordinary
    // number. An entry of 2.8 in MN/m² is stored as 2800.
    if (!quarn::IsNoValueDouble(value) &&
        GetCurrentOptions().GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2)
        value *= 1000.0;
    // A column that refers to another source is treated as changed even when the numbers agree:
    // typing 2800 over a referenced 2800 still stores a direct value. Two no-values count as
    // equal.
    const double before = column->GetResultValue();
    const bool referenced = !quarn::IsNoValue(column->GetReferenceId());
    const bool same =
        !referenced && ((quarn::IsNoValueDouble(before) && quarn::IsNoValueDouble(value)) || before == value);
    // The same value again is no edit: nothing is stored, recalculated or
    // marked.
    if (!same) {
        column->SetUserValue(value);
        row->RecalculateAndNotify();
        calc::deformation_modulus::MarkDocumentModified();
    }
    // Runs for an unchanged value too, so the grid is refreshed whatever was typed.
    RefreshUserRows(grid, accuracy);
}

void TDeformationModulusCalcFormUtilBase::SetFactorColumnText(TAdvStringGrid* grid, int gridCol, int gridRow,
                                                              calc::TBasicCalcData* row, int32_t columnIndex)
{
    if (!grid || !row || gridCol < 0 || quarn::IsNoValue(columnIndex))
        return;
    grid->SetCells(gridCol, gridRow, FactorText(FactorValue(row, columnIndex)));
}

double TDeformationModulusCalcFormUtilBase::FactorValue(calc::TBasicCalcData* row, int32_t columnIndex)
{
    calc::TBasicColumn* column = row && !quarn::IsNoValue(columnIndex) ? row->GetColumn(columnIndex) : nullptr;
    if (!column)
        return quarn::NoValueDouble;
    // Emptiness is tested before the conversion, so an empty cell stays distinct from a real
    // factor of 0.
    const quarn::TValiant value = column->GetValue();
    return value.IsEmpty() ? quarn::NoValueDouble : value.ToDouble();
}

QString TDeformationModulusCalcFormUtilBase::FactorText(double value)
{
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return quarn::FormatFloatDecimals(value, -1, true);
}
