#pragma once
// The summary page rows of the cohesion and shear resistance angle windows:
// the same columns and edits over two kinds of sheet row. A kind gives the
// soil type a row shows and the row's own setting (blue "層参照" while it
// follows its layer) through two functions of its own.

#include "calc/Calccolumn.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "grid/Advstringgrid.h"
#include "grid/Quarnadvstringgrid.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>

namespace strength_summary {

// Background of the soil type cell: blue while the row follows its layer.
constexpr int FollowsLayerColor = 0xFF0000;
constexpr int OwnTypeColor = 0xFFFFFF;

// Summary column slots after the five method columns.
enum { colUser = 5, colSelect = 6, colAdopted = 7, colComment = 8 };

template <typename Data, typename Object, typename Util>
struct TSummaryRows {
    using TSoilTypeOf = ecRockSoilType (*)(const Data&);

    TAdvStringGrid* sheet = nullptr;
    Util* typed = nullptr;
    Object* object = nullptr;
    const int* summaryCols = nullptr;     // nine slots, -1 for none
    const int32_t* dataCols = nullptr;    // the five method columns' data columns
    const QStringList* methodNames = nullptr;
    TSoilTypeOf shownType = nullptr;
    TSoilTypeOf ownType = nullptr;

    Data* RowAt(int gridRow) const { return typed->GetTypedData(gridRow - sheet->FixedRows()); }

    void Write(int index, int g) const
    {
        Data* row = typed->GetTypedData(index);
        if (!row)
            return;
        TLayer* layer = row->GetLayer();
        sheet->SetCells(1, g, row->GetLayerName());
        sheet->SetCells(2, g, layer ? layer->GetSymbol() : QString());
        sheet->SetCells(3, g, RockSoilTypeDisplayName(shownType(*row)));
        quarn::advstringgrid::SetCellColorComment(sheet, 3, g, QStringLiteral("層参照"),
                                                  ownType(*row) == ecRockSoilType::by_layer ? FollowsLayerColor : OwnTypeColor);
        for (int m = 0; m < 5; ++m)
            if (summaryCols[m] >= 0)
                typed->SetColumnText(sheet, summaryCols[m], g, row, dataCols[m]);
        if (summaryCols[colUser] >= 0)
            typed->SetColumnText(sheet, summaryCols[colUser], g, row, typed->GetUserColumnIndex());
        if (summaryCols[colAdopted] >= 0)
            sheet->SetCells(summaryCols[colAdopted], g, row->GetResultText());
        if (summaryCols[colSelect] >= 0) {
            auto* result = dynamic_cast<calc::TBasicSelectColumn*>(row->GetResultColumn());
            QString name;
            if (result && !quarn::IsNoValue(result->GetSelectCol())) {
                const int item = object ? object->GetSelectedItemOfData(row) : -1;
                name = item >= 0 && item < methodNames->size() ? methodNames->at(item) : QString();
            }
            sheet->SetCells(summaryCols[colSelect], g, name);
        }
        if (summaryCols[colComment] >= 0)
            sheet->SetCells(summaryCols[colComment], g, row->GetComment());
    }

    // Every row but the one at gridRow (-1: every row).
    void RefreshOthers(int gridRow) const
    {
        if (!object)
            return;
        for (int i = 0; i < object->GetDataCount(); ++i) {
            const int g = sheet->FixedRows() + i;
            if (g != gridRow)
                Write(i, g);
        }
    }

    // A choice in the soil type (column 3) or the selection column; true when
    // it was stored, the rows then written again.
    bool ComboChange(int col, int row, int itemIndex, const QString& text) const
    {
        Data* data = RowAt(row);
        if (!data || !object || itemIndex < 0)
            return false;
        if (col == 3) {
            const ecRockSoilType type = RockSoilTypeFromText(text);
            if (type == ecRockSoilType::unknown)
                return false;
            data->SetRockSoilType(type);
        } else if (summaryCols[colSelect] >= 0 && col == summaryCols[colSelect]) {
            const int method = object->GetMethodIndexOfItem(itemIndex);
            auto* result = dynamic_cast<calc::TBasicSelectColumn*>(data->GetResultColumn());
            if (!result || method < 0 || quarn::IsNoValue(method))
                return false;
            result->SetSelectedIndex(method);
        } else {
            return false;
        }
        return true;
    }

    // Whether the row at gridRow has a soil type of its own (the reset to its
    // layer then makes sense).
    bool HasOwnType(int gridRow) const
    {
        Data* data = RowAt(gridRow);
        return data && ownType(*data) != ecRockSoilType::by_layer;
    }

    // The remark typed into the comment column; true when it changed.
    bool CellValidate(int col, int row, QString& value) const
    {
        value = value.trimmed();
        Data* data = RowAt(row);
        if (!data || summaryCols[colComment] < 0 || col != summaryCols[colComment] || data->GetComment() == value)
            return false;
        data->SetComment(value);
        return true;
    }

    // The row at gridRow follows its layer again; true when it changed.
    bool ResetToLayer(int gridRow) const
    {
        Data* data = RowAt(gridRow);
        if (!data || ownType(*data) == ecRockSoilType::by_layer)
            return false;
        data->SetRockSoilType(ecRockSoilType::by_layer);
        return true;
    }
};

} // namespace strength_summary
