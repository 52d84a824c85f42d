/*
 * Carries an overburden stress location into two grids and rebuilds the location's layers and
 * output depths from those grids. A reference to other data has no column of its own: it travels
 * as an id in a cell comment, written by Mark and read back through HasMark and MarkedId. The
 * usual path for layers is FillLayerSheet, editing, IsLayerSheetValid, then ApplyLayerSheet, which
 * can end in RefreshLayerRows to redraw the computed cells. Both Apply functions empty the
 * location's list before they read the grid, so the grid must hold the complete data by then.
 */
#include "windows/calc/Overburdenstresssheets.h"

#include "calc/Overburdenstressdata.h"
#include "calc/Overburdenstresslayer.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "values/Numeric.h"
#include "values/Numtext.h"

#include <QString>
#include <cmath>

namespace overburdensheets {

namespace {

using calc::TOverburdenStressCalcData;
using calc::overburden_stress::TOsLayer;

constexpr int kNoColor = 0xFFFFFF;
// FillLayerSheet and DrawLayerRow write this exact text into column 5 and ApplyLayerSheet compares
// against it, so all three have to share the constant.
const QString kDerived = QStringLiteral("false");

// A missing result gives an empty cell instead of the no-value marker printed as a figure.
QString Number(double value, int decimals)
{
    return quarn::IsNoValueDouble(value) ? QString() : FormatByOption(value, decimals);
}

// Clears as well as sets. An absent id overwrites the comment with an empty text, so an id from an
// earlier fill cannot stay behind and be taken for a reference by ApplyLayerSheet.
void Mark(TAdvStringGrid* grid, int col, int row, int32_t id)
{
    if (quarn::IsNoValue(id))
        quarn::advstringgrid::SetCellColorComment(grid, col, row, QString(), kNoColor);
    else
        quarn::advstringgrid::SetCellColorComment(grid, col, row, QString::number(id), kMarkColor);
}

// The marks read back (columns 1, 2, 4, 5) never have an empty text.
bool HasMark(const TAdvStringGrid* grid, int col, int row)
{
    return !quarn::advstringgrid::GetCellComment(grid, col, row).isEmpty();
}

void ClearData(TAdvStringGrid* grid, int fixedRows)
{
    for (int r = fixedRows; r < grid->RowCount(); ++r)
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c) {
            grid->SetCells(c, r, QString());
            // Emptying the text is not enough: a leftover comment would be read back as a
            // reference id on the row that stays.
            grid->RemoveComment(c, r);
        }
    // One blank data row remains under the header. The layer sheet, with 2 header rows, ends at 3
    // rows.
    grid->SetRowCount(fixedRows + 1);
}

// A weight or depth of a pasted or inserted cell, which no cell check saw:
// what the cell editor would refuse (a negative, "1e999") is no value, so
// that the row fails the sheet's check instead of storing it.
double SheetNumber(const QString& text)
{
    // Unreadable text and refused numbers end in the same no-value double, so callers need a
    // single test. Zero passes, because the test refuses just what lies below it.
    const double value = quarn::TextToFloat(text.trimmed(), quarn::NoValueDouble);
    return quarn::IsNoValueDouble(value) || !std::isfinite(value) || value < 0 ? quarn::NoValueDouble : value;
}

quarn::TDepth SheetDepth(const QString& text)
{
    // IsNoValue is tested first, so the raw number of an unreadable depth does not decide the
    // result. A depth of 0 passes here; IsLayerSheetValid refuses it later through its own
    // comparison.
    const quarn::TDepth depth(text.trimmed());
    return !depth.IsNoValue() && depth.GetRawValue() < 0 ? quarn::TDepth() : depth;
}

} // namespace

// A null grid, an uncommented cell and a comment such as the "false" of column 5 all give the
// no-value integer, so the derived flag cannot be mistaken for an id.
int MarkedId(const TAdvStringGrid* grid, int col, int row)
{
    if (!grid || !HasMark(grid, col, row))
        return quarn::NoValueInt;
    bool ok = false;
    const int id = quarn::advstringgrid::GetCellComment(grid, col, row).trimmed().toInt(&ok);
    return ok ? id : quarn::NoValueInt;
}

void SetupLayerSheet(TAdvStringGrid* grid)
{
    grid->SetColCount(9);
    // The row count is raised above the header count before the header rows are fixed, which
    // leaves a data row beneath them.
    grid->SetRowCount(kLayerFixedRows + 1);
    grid->SetFixedRows(kLayerFixedRows);
    grid->SetFixedCols(1);
    const int widths[] = {10, 150, 64, 42, 61, 61, 61, 74, 75};
    for (int c = 0; c < 9; ++c)
        grid->SetColWidths(c, widths[c]);
    // Columns 4 to 8 get their captions in FillLayerSheet, together with the merged group headers
    // above them.
    grid->SetCells(1, 0, QStringLiteral("層名"));
    grid->SetCells(2, 0, QStringLiteral("下端深度"));
    grid->SetCells(3, 0, QStringLiteral("層厚"));
}

void SetupCommonSheet(TAdvStringGrid* grid)
{
    grid->SetColCount(6);
    grid->SetRowCount(kCommonFixedRows + 1);
    grid->SetFixedRows(kCommonFixedRows);
    grid->SetFixedCols(1);
    const int widths[] = {10, 67, 143, 76, 79, 211};
    const char* headers[] = {"", "深度", "層名", "全上載圧", "有効上載圧", "備考"};
    for (int c = 0; c < 6; ++c) {
        grid->SetColWidths(c, widths[c]);
        grid->SetCells(c, 0, QString::fromUtf8(headers[c]));
    }
}

void FillLayerSheet(TAdvStringGrid* grid, TOverburdenStressCalcData* site)
{
    if (!grid)
        return;
    ClearData(grid, kLayerFixedRows);
    // Columns 0 to 3 span both header rows. Columns 4 to 6 and 7 to 8 are merged sideways in the
    // first row instead, which leaves the second row free for their own captions.
    for (int c = 0; c < 4; ++c)
        grid->MergeCells(c, 0, 1, 2);
    grid->MergeCells(4, 0, 3, 1);
    grid->SetCells(4, 0, QStringLiteral("単位体積重量(kN/㎥)"));
    grid->SetCells(4, 1, QStringLiteral("湿潤γt1"));
    grid->SetCells(5, 1, QStringLiteral("飽和γt2"));
    grid->SetCells(6, 1, QStringLiteral("水中γt3"));
    grid->MergeCells(7, 0, 2, 1);
    grid->SetCells(7, 0, QStringLiteral("上載圧(kN/㎡)"));
    grid->SetCells(7, 1, QStringLiteral("全上載圧"));
    grid->SetCells(8, 1, QStringLiteral("有効上載圧"));
    if (!site || site->GetLayerCount() == 0)
        return;
    grid->SetRowCount(kLayerFixedRows + site->GetLayerCount());
    for (int i = 0; i < site->GetLayerCount(); ++i) {
        const TOsLayer* layer = site->GetLayer(i);
        // Entry i stands on row i + 2. RefreshLayerRows relies on the same mapping, so no entry
        // may be skipped or reordered here.
        const int row = kLayerFixedRows + i;
        grid->SetCells(1, row, layer->GetLayerName());
        grid->SetCells(2, row, layer->GetLowerDepth().GetText());
        grid->SetCells(3, row, Number(layer->GetThickness(), 2));
        grid->SetCells(4, row, Number(layer->GetUnitWeight(), 1));
        grid->SetCells(5, row, Number(layer->GetSaturatedWeight(), 1));
        grid->SetCells(6, row, Number(layer->GetSubmergedWeight(), 1));
        grid->SetCells(7, row, Number(layer->GetWholeStress(), 1));
        grid->SetCells(8, row, Number(layer->GetValidStress(), 1));
        Mark(grid, 1, row, layer->GetLayerId());
        Mark(grid, 2, row, layer->GetLayerDepthId());
        Mark(grid, 4, row, layer->GetUnitWeightDataId());
        // A weight entered by the user carries no comment. ApplyLayerSheet takes a filled,
        // unmarked cell in this column as entered.
        if (layer->IsUserSaturatedWeight())
            grid->RemoveComment(5, row);
        else
            quarn::advstringgrid::SetCellColorComment(grid, 5, row, kDerived, kMarkColor);
        // Colour without a text: column 6 is computed, and ApplyLayerSheet does not read it back.
        quarn::advstringgrid::SetCellColorComment(grid, 6, row, QString(), kMarkColor);
    }
}

// Column 4 is redrawn just for a weight taken from a unit-weight row, and column 5 just for a
// derived one. A weight the user typed keeps its own text instead of being replaced by the
// formatted number.
void DrawLayerRow(TAdvStringGrid* grid, int row, const TOsLayer* layer)
{
    if (!grid || !layer || layer->IsEmpty() || row < 0 || row >= grid->RowCount())
        return;
    grid->SetCells(3, row, Number(layer->GetThickness(), 2));
    if (!quarn::IsNoValue(layer->GetUnitWeightDataId())) {
        grid->SetCells(4, row, Number(layer->GetUnitWeight(), 1));
        Mark(grid, 4, row, layer->GetUnitWeightDataId());
    }
    if (!layer->IsUserSaturatedWeight()) {
        grid->SetCells(5, row, Number(layer->GetSaturatedWeight(), 1));
        quarn::advstringgrid::SetCellColorComment(grid, 5, row, kDerived, kMarkColor);
    }
    grid->SetCells(6, row, Number(layer->GetSubmergedWeight(), 1));
    grid->SetCells(7, row, Number(layer->GetWholeStress(), 1));
    grid->SetCells(8, row, Number(layer->GetValidStress(), 1));
}

void RefreshLayerRows(TAdvStringGrid* grid, TOverburdenStressCalcData* site)
{
    if (!grid || !site)
        return;
    // The thickness and stresses drawn below are results, so the calculation has to come before
    // the rows are read.
    site->CalculateColumns(false);
    for (int i = 0; i < site->GetLayerCount(); ++i)
        DrawLayerRow(grid, kLayerFixedRows + i, site->GetLayer(i));
}

bool IsLayerSheetValid(const TAdvStringGrid* grid, const TOverburdenStressCalcData* site)
{
    if (!grid || !site)
        return false;
    int32_t previous = 0;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (!quarn::advstringgrid::RowHasData(grid, row))
            continue;
        const quarn::TDepth depth = SheetDepth(grid->Cells(2, row));
        // The comparison is strict and starts from 0. Raw depths 200, 500, 500 fail on the third
        // row, and a first depth of 0 fails at once.
        if (depth.IsNoValue() || depth.GetRawValue() <= previous)
            return false;
        previous = depth.GetRawValue();
        for (int col : {4, 5})
            if (quarn::IsNoValueDouble(SheetNumber(grid->Cells(col, row))))
                return false;
    }
    // A sheet without any text also ends here as valid, since blank rows are skipped and none was
    // tested.
    return true;
}

void ApplyLayerSheet(TAdvStringGrid* grid, TOverburdenStressCalcData* site, bool onlyRowsWithText)
{
    if (!grid || !site)
        return;
    // From here on the old references survive only as comments in the grid; a comment lost before
    // this call is a lost link.
    site->ClearLayers();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (onlyRowsWithText && !quarn::advstringgrid::RowHasData(grid, row))
            continue;
        auto layer = std::make_shared<TOsLayer>(site);
        layer->SetLayerName(grid->Cells(1, row));
        if (HasMark(grid, 1, row))
            layer->SetLayerId(MarkedId(grid, 1, row));
        // A linked boundary supplies the depth and the cell's text is ignored. A typed depth is
        // passed with the layer above it, looked up by the current count: while the third layer is
        // being read, the count is 2.
        if (HasMark(grid, 2, row))
            layer->SetLayerDepthId(MarkedId(grid, 2, row));
        else
            layer->SetUserLowerDepth(site->FindUpperLayer(site->GetLayerCount()), SheetDepth(grid->Cells(2, row)));
        if (HasMark(grid, 4, row)) {
            layer->SetUnitWeightDataId(MarkedId(grid, 4, row));
        } else {
            const double wet = SheetNumber(grid->Cells(4, row));
            if (!quarn::IsNoValueDouble(wet))
                layer->SetUserUnitWeight(wet);
        }
        const QString saturated = grid->Cells(5, row).trimmed();
        // The comment decides first. Without one the text does: an empty cell means derived,
        // "19.0" means entered.
        const bool derived = HasMark(grid, 5, row)
                                 ? quarn::advstringgrid::GetCellComment(grid, 5, row) == kDerived
                                 : saturated.isEmpty();
        layer->SetUserSaturatedWeight(!derived);
        // An entered weight that does not read is no value, not the weight
        // derived from the wet one on the way here.
        if (!derived)
            layer->SetSaturatedWeight(SheetNumber(saturated));
        // Appended last, after the layer is filled in, so that the next row's FindUpperLayer call
        // can find it.
        site->AppendLayer(layer);
    }
    site->CalculateColumns(false);
    // With blank rows kept as entries, entry i still matches its grid row and can be redrawn. Once
    // rows were skipped that match is gone, so the grid is left alone.
    if (!onlyRowsWithText)
        RefreshLayerRows(grid, site);
}

void FillCommonSheet(TAdvStringGrid* grid, TOverburdenStressCalcData* site)
{
    if (!grid)
        return;
    ClearData(grid, kCommonFixedRows);
    if (!site || site->GetEntryCount() == 0)
        return;
    grid->SetRowCount(kCommonFixedRows + site->GetEntryCount());
    for (int i = 0; i < site->GetEntryCount(); ++i) {
        const calc::overburden_stress::TOsData* point = site->GetEntry(i);
        const int row = kCommonFixedRows + i;
        grid->SetCells(1, row, point->GetDepth().GetText());
        grid->SetCells(2, row, point->GetLayerName());
        grid->SetCells(3, row, Number(point->GetWholeStress(), 1));
        grid->SetCells(4, row, Number(point->GetValidStress(), 1));
        grid->SetCells(5, row, point->GetComment());
    }
}

void ApplyCommonSheet(TAdvStringGrid* grid, TOverburdenStressCalcData* site, bool onlyRowsWithText)
{
    if (!grid || !site)
        return;
    // Remarks are stored in the entries dropped here, so column 5 has to be read again along with
    // the depth.
    site->ClearEntries();
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (onlyRowsWithText && !quarn::advstringgrid::RowHasData(grid, row))
            continue;
        // A row for which no point is returned loses its remark too, as there is nothing to hold
        // it.
        if (calc::overburden_stress::TOsData* point =
                site->AddOutputDepth(SheetDepth(grid->Cells(1, row))))
            point->SetComment(grid->Cells(5, row));
    }
    if (onlyRowsWithText)
        return;
    for (int i = 0; i < site->GetEntryCount(); ++i) {
        const calc::overburden_stress::TOsData* point = site->GetEntry(i);
        // An entry without a depth leaves columns 2 to 4 of its row untouched.
        if (point->GetDepth().IsNoValue())
            continue;
        const int row = kCommonFixedRows + i;
        grid->SetCells(2, row, point->GetLayerName());
        grid->SetCells(3, row, Number(point->GetWholeStress(), 1));
        grid->SetCells(4, row, Number(point->GetValidStress(), 1));
    }
}

} // namespace overburdensheets
