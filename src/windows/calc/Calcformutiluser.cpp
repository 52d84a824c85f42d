// The direct-value page of the calculation windows: a layer's value given
// directly, or taken from another layer of the same data set, or from the
// same layer of another data set. The page's grid lists the rows of the
// current object; the controls beside it edit the selected row.

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Valueformat.h"
#include "grid/Advstringgrid.h"
#include "values/Numtext.h"
#include "windows/calc/Calcformutil.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace {

QString valueText(double value, int32_t accuracy)
{
    if (quarn::IsNoValueDouble(value) || !std::isfinite(value))
        return QString();
    return FormatFixedByOption(value, accuracy);
}

QString groupNameOf(const calc::TBasicCalcObject* object)
{
    const group::TGroup* dataSet = object ? object->GetGroup() : nullptr;
    return dataSet ? dataSet->GetName() : QString();
}

// The id an entry of a reference combo stands for; the no-value integer
// without a chosen entry.
int32_t chosenId(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return quarn::NoValueInt;
    bool ok = false;
    const int32_t id = combo->currentData().toInt(&ok);
    return ok ? id : quarn::NoValueInt;
}

} // namespace

bool TCalcFormUtilBase::FillUserSheet(TAdvStringGrid* grid, int32_t accuracy)
{
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object || !grid)
        return false;
    grid->ClearNormalCells();
    const int n = object->GetDataCount();
    grid->SetRowCount(grid->FixedRows() + (n > 0 ? n : 1));
    for (int i = 0; i < n; ++i) {
        calc::TBasicLayerCalcData* row = GetLayerData(i);
        SetUserInputRow(grid, grid->FixedRows() + i, row, GetUserColumn(row), accuracy);
    }
    grid->AutoSizeColumns(true, 4);
    grid->FocusCell(grid->FixedCols() < grid->ColCount() ? grid->FixedCols() : 0, grid->FixedRows());
    return true;
}

void TCalcFormUtilBase::RefreshUserRows(TAdvStringGrid* grid, int32_t accuracy)
{
    calc::TBasicCalcObject* object = GetCurrentObject();
    if (!object || !grid)
        return;
    for (int i = 0; i < object->GetDataCount(); ++i) {
        const int gridRow = grid->FixedRows() + i;
        if (gridRow >= grid->RowCount())
            break;
        calc::TBasicLayerCalcData* row = GetLayerData(i);
        SetUserInputRow(grid, gridRow, row, GetUserColumn(row), accuracy);
    }
}

void TCalcFormUtilBase::SetUserInputRow(TAdvStringGrid* grid, int gridRow, calc::TBasicLayerCalcData* row,
                                        calc::TBasicByUserColumn* column, int32_t accuracy)
{
    if (!grid || !row)
        return;
    TLayer* layer = row->GetLayer();
    grid->SetCells(1, gridRow, layer ? layer->GetName() : QString());
    grid->SetCells(2, gridRow, layer ? layer->GetSymbol() : QString());
    if (!column) {
        grid->SetCells(3, gridRow, QString());
        grid->SetCells(4, gridRow, QString());
        grid->SetCells(5, gridRow, QString());
        return;
    }
    QString mode = QStringLiteral("直接指定");
    if (!quarn::IsNoValue(column->GetReferenceId())) {
        calc::TBasicCalcData* target = column->GetReferencedData();
        mode = target && target->GetParent() == row->GetParent() ? QStringLiteral("他の層を参照")
                                                                   : QStringLiteral("他のデータセットを参照");
    }
    grid->SetCells(3, gridRow, mode);
    grid->SetCells(4, gridRow, valueText(column->GetFloat(), accuracy));
    grid->SetCells(5, gridRow, column->GetComment());
}

bool TCalcFormUtilBase::ShowUserInput(TAdvStringGrid* grid, const TUserInputControls& controls, int gridRow,
                                      int32_t accuracy)
{
    calc::TBasicCalcObject* object = GetCurrentObject();
    calc::TBasicCalc* sheet = GetCalc();
    const int32_t i = RowToDataIndex(object, grid, gridRow);
    if (quarn::IsNoValue(i) || !sheet)
        return false;
    calc::TBasicLayerCalcData* row = GetLayerData(i);
    if (!row)
        return false;
    calc::TBasicByUserColumn* column = GetUserColumn(row);
    if (!column)
        return false;
    const int32_t reference = column->GetReferenceId();

    // Other layers of the object whose own value is given directly; each
    // entry keeps the row's id, so that layers of one name stay apart.
    QStringList layerNames;
    std::vector<int32_t> layerIds;
    int layerChoice = 0;
    for (int r = 0; r < object->GetDataCount(); ++r) {
        auto* other = dynamic_cast<calc::TBasicLayerCalcData*>(object->GetData(r));
        if (!other || other == row)
            continue;
        calc::TBasicByUserColumn* otherColumn = GetUserColumn(other);
        if (!otherColumn || !quarn::IsNoValue(otherColumn->GetReferenceId()))
            continue;
        if (other->GetId() == reference)
            layerChoice = static_cast<int>(layerIds.size());
        layerNames.append(other->GetLayerName());
        layerIds.push_back(other->GetId());
    }

    // Other data sets whose row of this layer has a direct value.
    QStringList groupNames;
    std::vector<int32_t> objectIds;
    int groupChoice = 0;
    const QString userName = column->GetName();
    for (int o = 0; o < sheet->GetObjectCount(); ++o) {
        calc::TBasicCalcObject* other = sheet->GetObject(o);
        if (!other || other == object)
            continue;
        calc::TBasicCalcData* same = other->FindDataByLayer(row->GetLayerId());
        if (!same)
            continue;
        const int32_t index = same->IndexOfColumn(userName);
        auto* otherColumn = dynamic_cast<calc::TBasicByUserColumn*>(same->GetColumn(index));
        if (!otherColumn || !quarn::IsNoValue(otherColumn->GetReferenceId()))
            continue;
        if (other->GetId() == reference)
            groupChoice = static_cast<int>(objectIds.size());
        groupNames.append(groupNameOf(other));
        objectIds.push_back(other->GetId());
    }

    const auto fill = [](QComboBox* combo, const QStringList& names, const std::vector<int32_t>& ids, int choice) {
        if (!combo)
            return;
        combo->clear();
        for (int k = 0; k < names.size(); ++k)
            combo->addItem(names[k], QVariant(ids[static_cast<size_t>(k)]));
        if (!names.isEmpty())
            combo->setCurrentIndex(choice);
    };
    fill(controls.otherLayerCombo, layerNames, layerIds, layerChoice);
    fill(controls.otherGroupCombo, groupNames, objectIds, groupChoice);
    const bool anyLayer = !layerNames.isEmpty();
    const bool anyGroup = !groupNames.isEmpty();
    if (controls.otherLayerRadio)
        controls.otherLayerRadio->setEnabled(anyLayer);
    if (controls.otherLayerCombo)
        controls.otherLayerCombo->setEnabled(anyLayer);
    if (controls.otherGroupRadio)
        controls.otherGroupRadio->setEnabled(anyGroup);
    if (controls.otherGroupCombo)
        controls.otherGroupCombo->setEnabled(anyGroup);
    if (controls.layerLabel)
        controls.layerLabel->setText(row->GetLayerName());
    // The edit shows the selected row's comment: an edit left as it was
    // would write the previous row's comment into this one at the first key.
    if (controls.commentEdit)
        controls.commentEdit->setText(column->GetComment());

    if (!quarn::IsNoValue(reference)) {
        if (controls.valueEdit)
            controls.valueEdit->clear();
        calc::TBasicCalcData* target = column->GetReferencedData();
        const bool sameObject = target && target->GetParent() == object;
        if (target && sameObject && anyLayer) {
            if (controls.otherLayerRadio)
                controls.otherLayerRadio->setChecked(true);
            return false;
        }
        if (target && !sameObject && anyGroup) {
            if (controls.otherGroupRadio)
                controls.otherGroupRadio->setChecked(true);
            return false;
        }
        // Nothing left to refer to (or a target that is gone): the row goes
        // back to a direct value.
        column->ClearReference();
        MarkModified();
    }
    if (controls.directRadio)
        controls.directRadio->setChecked(true);
    if (controls.valueEdit)
        controls.valueEdit->setText(valueText(column->GetFloat(), accuracy));
    return true;
}

bool TCalcFormUtilBase::SelectedUserColumn(TAdvStringGrid* grid, calc::TBasicLayerCalcData*& row,
                                           calc::TBasicByUserColumn*& column) const
{
    row = nullptr;
    column = nullptr;
    if (!grid)
        return false;
    const int32_t i = RowToDataIndex(GetCurrentObject(), grid, grid->Row());
    if (quarn::IsNoValue(i))
        return false;
    row = GetLayerData(i);
    column = GetUserColumn(row);
    return row && column;
}

void TCalcFormUtilBase::SetDirectInput(TAdvStringGrid* grid, QLineEdit* valueEdit, int32_t accuracy)
{
    calc::TBasicLayerCalcData* row = nullptr;
    calc::TBasicByUserColumn* column = nullptr;
    if (!SelectedUserColumn(grid, row, column) || quarn::IsNoValue(column->GetReferenceId()))
        return;
    column->ClearReference();
    row->RecalculateAndNotify();
    MarkModified();
    if (valueEdit)
        valueEdit->clear();
    RefreshUserRows(grid, accuracy);
}

void TCalcFormUtilBase::ApplyUserValue(TAdvStringGrid* grid, QLineEdit* valueEdit, int32_t accuracy)
{
    calc::TBasicLayerCalcData* row = nullptr;
    calc::TBasicByUserColumn* column = nullptr;
    if (!SelectedUserColumn(grid, row, column))
        return;
    double value = quarn::TextToFloat(valueEdit ? valueEdit->text() : QString(), quarn::NoValueDouble);
    // A text beyond the range of a real ("1e999") is no value either.
    if (!std::isfinite(value))
        value = quarn::NoValueDouble;
    column->SetUserValue(value);
    row->RecalculateAndNotify();
    MarkModified();
    RefreshUserRows(grid, accuracy);
}

void TCalcFormUtilBase::RefOtherLayerChange(TAdvStringGrid* grid, QComboBox* combo, int32_t accuracy)
{
    calc::TBasicLayerCalcData* row = nullptr;
    calc::TBasicByUserColumn* column = nullptr;
    if (!SelectedUserColumn(grid, row, column))
        return;
    const int32_t id = chosenId(combo);
    calc::TBasicCalcObject* object = row->GetParent();
    calc::TBasicCalcData* target = object && !quarn::IsNoValue(id) ? object->FindDataById(id) : nullptr;
    if (!target || target == row)
        return;
    column->SetReference(id);
    row->RecalculateAndNotify();
    MarkModified();
    RefreshUserRows(grid, accuracy);
}

void TCalcFormUtilBase::RefOtherGroupChange(TAdvStringGrid* grid, QComboBox* combo, int32_t accuracy)
{
    calc::TBasicLayerCalcData* row = nullptr;
    calc::TBasicByUserColumn* column = nullptr;
    calc::TBasicCalc* sheet = GetCalc();
    if (!sheet || !SelectedUserColumn(grid, row, column))
        return;
    const int32_t id = chosenId(combo);
    calc::TBasicCalcObject* target = quarn::IsNoValue(id) ? nullptr : sheet->FindObjectById(id);
    if (!target || target == row->GetParent())
        return;
    column->SetReference(id);
    row->RecalculateAndNotify();
    MarkModified();
    RefreshUserRows(grid, accuracy);
}

void TCalcFormUtilBase::UserCommentChange(TAdvStringGrid* grid, QLineEdit* commentEdit, int32_t accuracy)
{
    calc::TBasicLayerCalcData* row = nullptr;
    calc::TBasicByUserColumn* column = nullptr;
    if (!commentEdit || !SelectedUserColumn(grid, row, column))
        return;
    if (column->GetComment() == commentEdit->text())
        return;
    column->SetComment(commentEdit->text());
    MarkModified();
    SetUserInputRow(grid, grid->Row(), row, column, accuracy);
}
