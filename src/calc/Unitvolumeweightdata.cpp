/*
 * Builds a row from the methods its data set offers, keeps it in step with changed settings, and
 * turns the chosen method into the adopted value. One method index, 0 to 2, ties the captions, the
 * class names and the offer test together, while a column's position depends on which methods are
 * offered. The result column stores that index and finds the position through the caption. Layer
 * and source changes run through the row in a fixed order: gather the sources, calculate the
 * columns, then tell the parent or the caller.
 */
#include "calc/Unitvolumeweightdata.h"

#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightcolumns.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <algorithm>

namespace calc {

namespace unit_volume_weight {

namespace {

// These strings are also the class keys that CreateColumn compares when a row is read, so a
// changed spelling would no longer match stored columns.
const QString kByWetDensity = QStringLiteral("by_wet_density");
const QString kByTable = QStringLiteral("by_table");
const QString kByUser = QStringLiteral("by_user");
const QString kResult = QStringLiteral("result");

// Without settings nothing is offered, so a row built from null gets a result column alone, with
// no method selected.
bool IsOffered(const TUnitVolumeWeightCalcObject* settings, int method)
{
    if (!settings)
        return false;
    switch (method) {
    case 0:
        return settings->GetCalcByWetDensity();
    case 1:
        return settings->GetTableMethod() != by_table::ecCalcMethod::undefined;
    case 2:
        return settings->GetUser();
    default:
        return false;
    }
}

// There is no range check: the index must be 0 to 2, and the array must keep the order of
// MethodCaptions and IsOffered.
const QString& ClassOfMethod(int method)
{
    static const QString* names[] = {&kByWetDensity, &kByTable, &kByUser};
    return *names[method];
}

// An empty variant becomes the no-value real, which the rounding and text code can test for.
double ToDouble(const quarn::TValiant& value)
{
    return value.IsEmpty() ? quarn::NoValueDouble : value.ToDouble();
}

} // namespace

const std::shared_ptr<QStringList>& MethodCaptions()
{
    // The order is the method index. The texts also serve as column names: BuildColumns gives them
    // to the columns and GetSelectedIndex searches by them, so both must use this one list.
    static const std::shared_ptr<QStringList> captions = std::make_shared<QStringList>(
        QStringList{QStringLiteral("湿潤密度より"), QStringLiteral("一般値より"), QStringLiteral("直接指定・参照値")});
    return captions;
}

QString ResultCaption()
{
    return QStringLiteral("単位体積重量");
}

// --- the result column -------------------------------------------------------

TResultColumn::TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> captions,
                             int offset)
    : TBasicFloatSelectColumn(owner, kResult, name, std::move(captions), offset)
{
}

TResultColumn::TResultColumn(TBasicCalcData* owner, const TResultColumn& source)
    : TBasicFloatSelectColumn(owner, source)
{
}

std::shared_ptr<TBasicColumn> TResultColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TResultColumn>(owner, *this);
}

// Translates the stored method index into a column position. With only the table and user methods
// offered the columns are table 0, user 1, result 2; a stored choice of 2 yields the third
// caption, which is found at position 1.
int TResultColumn::GetSelectedIndex() const
{
    TBasicCalcData* owner = GetOwner();
    const int32_t selection = GetSelectCol();
    if (!owner || quarn::IsNoValue(selection))
        return quarn::NoValueInt;
    const QStringList& captions = *MethodCaptions();
    if (selection < 0 || selection >= captions.size())
        return quarn::NoValueInt;
    const int position = owner->IndexOfColumn(captions.at(selection));
    return position >= 0 && position < owner->GetColumnCount() ? position : quarn::NoValueInt;
}

TUnitVolumeWeightCalc* TResultColumn::GetSheet() const
{
    return dynamic_cast<TUnitVolumeWeightCalc*>(GetCalc());
}

namespace {

// Asks the chosen column for its class instead of comparing positions, because the table column
// moves from position 1 to 0 when wet density is not offered. The owner needs no null check here,
// as GetSelectedIndex gives no value without one.
bool IsTableChoice(const TResultColumn& column)
{
    const int position = column.GetSelectedIndex();
    if (quarn::IsNoValue(position))
        return false;
    TBasicColumn* chosen = column.GetOwner()->GetColumn(position);
    return chosen && chosen->GetClassName() == kByTable;
}

} // namespace

// A column outside a sheet has no accuracy to round by, so the value comes back unchanged;
// GetRoundedText gives an empty text in that case.
quarn::TValiant TResultColumn::GetRoundedValue(const quarn::TValiant& value) const
{
    TUnitVolumeWeightCalc* sheet = GetSheet();
    if (!sheet)
        return value;
    if (IsTableChoice(*this))
        return quarn::TValiant(RoundByOption(ToDouble(value), static_cast<int32_t>(sheet->GetTableAccuracy())));
    return sheet->RoundValue(value);
}

QString TResultColumn::GetRoundedText(const quarn::TValiant& value) const
{
    TUnitVolumeWeightCalc* sheet = GetSheet();
    if (!sheet)
        return QString();
    if (IsTableChoice(*this)) {
        // The no-value real is caught before formatting, otherwise it would be printed as a
        // number.
        const double number = ToDouble(value);
        if (quarn::IsNoValueDouble(number))
            return QString();
        const auto accuracy = static_cast<int32_t>(sheet->GetTableAccuracy());
        // Rounds with the same option as GetRoundedValue before formatting, so the text and the
        // rounded value agree.
        return FormatFixedByOption(RoundByOption(number, accuracy), accuracy);
    }
    return sheet->FormatValue(value);
}

} // namespace unit_volume_weight

using namespace unit_volume_weight;

// --- the row -----------------------------------------------------------------

TUnitVolumeWeightCalcData::TUnitVolumeWeightCalcData(TBasicCalcObject* parent, const QString& tag,
                                                     const TUnitVolumeWeightCalcObject* settings)
    : TBasicLayerCalcData(parent, QStringLiteral("unit_volume_weight_data"), tag)
{
    // With no former method, the lowest offered index becomes the choice.
    BuildColumns(settings, {}, quarn::NoValueInt);
}

TUnitVolumeWeightCalcData::TUnitVolumeWeightCalcData(TBasicCalcObject* parent, const TUnitVolumeWeightCalcData& source)
    : TBasicLayerCalcData(parent, source)
{
}

TUnitVolumeWeightCalcData::~TUnitVolumeWeightCalcData() = default;

std::shared_ptr<TUnitVolumeWeightCalcData> TUnitVolumeWeightCalcData::CloneForObject(TBasicCalcObject* parent) const
{
    return std::make_shared<TUnitVolumeWeightCalcData>(parent, *this);
}

// Expects a row without columns; RebuildColumns clears it first. Method columns go in by ascending
// index and the result column goes last, which GetResultColumnIndex relies on when it returns the
// count minus one.
void TUnitVolumeWeightCalcData::BuildColumns(const TUnitVolumeWeightCalcObject* settings,
                                             std::vector<std::shared_ptr<TBasicColumn>> kept, int32_t formerMethod)
{
    const QStringList& captions = *MethodCaptions();
    for (int method = 0; method < 3; ++method) {
        if (!IsOffered(settings, method))
            continue;
        // A kept column is reused as it is, with its state, and skips the creation below. It
        // therefore gets no settings here; RebuildColumns has already applied them to a kept table
        // column.
        auto it = std::find_if(kept.begin(), kept.end(),
                               [method](const auto& c) { return c && c->GetClassName() == ClassOfMethod(method); });
        if (it != kept.end()) {
            AddColumn(*it);
            kept.erase(it);
            continue;
        }
        switch (method) {
        case 0:
            AddColumn(std::make_shared<TByWetDensityColumn>(this, captions.at(0)));
            break;
        case 1: {
            auto column = std::make_shared<TByTableColumn>(this, captions.at(1));
            // A throwaway row has no data set to take the settings from.
            if (settings && GetParent() != settings)
                column->ApplySettings(*settings);
            AddColumn(column);
            break;
        }
        default:
            AddColumn(std::make_shared<TByUserColumn>(this, captions.at(2)));
            break;
        }
    }
    // The count is taken before the result column is added, so 1 means that exactly one method is
    // offered.
    auto result =
        std::make_shared<TResultColumn>(this, ResultCaption(), MethodCaptions(), GetColumnCount() == 1 ? -1 : 0);
    // The row keeps its choice while that method is offered; only a method
    // that was switched off falls back to the default one.
    int32_t method = quarn::NoValueInt;
    if (!quarn::IsNoValue(formerMethod) && IsOffered(settings, formerMethod))
        method = formerMethod;
    // Takes the lowest offered index. If the former choice was 1 and the table method is now off,
    // the row goes to 0 when wet density is offered, otherwise to 2. The loop does not run when
    // the former choice was kept.
    for (int m = 0; quarn::IsNoValue(method) && m < 3; ++m)
        if (IsOffered(settings, m))
            method = m;
    if (quarn::IsNoValue(method))
        AddColumn(result);
    else
        AddColumnAndSelect(result, method);
}

// The order matters: the former choice lives in the result column and must be read before
// ClearColumns drops it, and the columns to keep must be held in the list by then.
void TUnitVolumeWeightCalcData::RebuildColumns(const TUnitVolumeWeightCalcObject& settings)
{
    const int32_t former = GetSelectedMethod();
    std::vector<std::shared_ptr<TBasicColumn>> kept;
    auto keep = [this, &kept](const QString& className) -> TBasicColumn* {
        for (int i = 0; i < GetColumnCount(); ++i)
            if (GetColumn(i)->GetClassName() == className) {
                // The shared pointer keeps the column alive while the row's own list is cleared.
                kept.push_back(GetSharedColumn(i));
                return GetColumn(i);
            }
        return nullptr;
    };
    if (settings.GetCalcByWetDensity())
        keep(kByWetDensity);
    if (settings.GetTableMethod() != by_table::ecCalcMethod::undefined)
        if (auto* table = dynamic_cast<TByTableColumn*>(keep(kByTable)))
            table->ApplySettings(settings);
    if (settings.GetUser())
        keep(kByUser);
    ClearColumns();
    BuildColumns(&settings, std::move(kept), former);
    // A wet density column that has just been switched on has no sources yet, so the row gathers
    // again. This calls the other method columns too.
    if (settings.GetCalcByWetDensity())
        CollectSources();
}

// A change that was recorded counts as handled and goes no further for now; the rest goes to the
// base class at once.
bool TUnitVolumeWeightCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (RecordForLater(kind, detail, sender))
        return true;
    return TBasicLayerCalcData::OnChange(kind, detail, sender);
}

// Kind 3 with detail 2 regathers and recalculates before the parent hears of it as kind 2. Any
// other kind 3 is passed on for a row without a layer and otherwise ends here. The remaining kinds
// reach the parent as kind 2 without recalculation.
bool TUnitVolumeWeightCalcData::OnRecordedChange(int kind, int detail, TBaseIdRefObject*)
{
    if (kind == 3 && detail == 2) {
        CollectSources();
        CalculateColumns(false);
        return NotifyParent(2);
    }
    if (kind == 3) {
        if (quarn::IsNoValue(GetLayerId()))
            return NotifyParent(3);
        return true;
    }
    return NotifyParent(2);
}

// An unknown class key, or a column that fails to load its element, is left to the base class. For
// the result column the count covers the columns already in the row, so it gives the same offset
// as BuildColumns when the method columns are read first.
std::shared_ptr<TBasicColumn> TUnitVolumeWeightCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                                      const QString& name)
{
    std::shared_ptr<TBasicColumn> column;
    if (classKey == kByWetDensity)
        column = std::make_shared<TByWetDensityColumn>(this, name);
    else if (classKey == kByTable)
        column = std::make_shared<TByTableColumn>(this, name);
    else if (classKey == kByUser)
        column = std::make_shared<TByUserColumn>(this, name);
    else if (classKey == kResult)
        column = std::make_shared<TResultColumn>(this, name, MethodCaptions(), GetColumnCount() == 1 ? -1 : 0);
    else
        return TBasicLayerCalcData::CreateColumn(element, classKey, name);
    if (column->LoadElement(element))
        return column;
    return TBasicLayerCalcData::CreateColumn(element, classKey, name);
}

// The loop does not stop at the first success, since the remaining columns must gather too. The
// result column is skipped because it has no sources of its own.
bool TUnitVolumeWeightCalcData::CollectSources()
{
    bool any = false;
    const int result = GetResultColumnIndex();
    for (int i = 0; i < GetColumnCount(); ++i)
        if (i != result && GetColumn(i)->CollectSources())
            any = true;
    return any;
}

bool TUnitVolumeWeightCalcData::CollectFrom(organize::TBasicTest* test, const std::vector<int>& indices)
{
    bool any = false;
    const int result = GetResultColumnIndex();
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (i == result)
            continue;
        // Only the wet density column can use the given test rows; the other method columns gather
        // in their usual way.
        auto* wet = dynamic_cast<TByWetDensityColumn*>(GetColumn(i));
        if (wet ? wet->CollectFrom(test, indices) : GetColumn(i)->CollectSources())
            any = true;
    }
    return any;
}

bool TUnitVolumeWeightCalcData::OnLayerChanged(int kind, int32_t)
{
    if (kind != 2 || !CollectSources())
        return false;
    // Must be read before CalculateColumns replaces the result.
    const double before = GetResult();
    if (!CalculateColumns(true))
        return false;
    return GetResult() != before;
}

double TUnitVolumeWeightCalcData::GetResult() const
{
    TBasicColumn* column = GetResultColumn();
    return column ? column->GetFloat() : quarn::NoValueDouble;
}

QString TUnitVolumeWeightCalcData::GetResultText() const
{
    TBasicColumn* column = GetResultColumn();
    return column ? column->GetValueText() : QString();
}

// The layer is stored first because the method columns work from the row's layer when they
// calculate.
void TUnitVolumeWeightCalcData::SetLayer(int32_t layerId)
{
    TBasicLayerCalcData::SetLayer(layerId);
    CalculateColumns(false);
}

TResultColumn* TUnitVolumeWeightCalcData::GetTypedResultColumn() const
{
    return dynamic_cast<TResultColumn*>(GetResultColumn());
}

namespace {

// Both the class name and the C++ type must match. Null means the row has no such column, which is
// normal for a method that is not offered, so callers must test for it.
template <typename T> T* FirstOfClass(const TBasicCalcData& row, const QString& className)
{
    for (int i = 0; i < row.GetColumnCount(); ++i)
        if (row.GetColumn(i)->GetClassName() == className)
            if (auto* column = dynamic_cast<T*>(row.GetColumn(i)))
                return column;
    return nullptr;
}

} // namespace

TByWetDensityColumn* TUnitVolumeWeightCalcData::GetWetDensityColumn() const
{
    return FirstOfClass<TByWetDensityColumn>(*this, kByWetDensity);
}

TByTableColumn* TUnitVolumeWeightCalcData::GetTableColumn() const
{
    return FirstOfClass<TByTableColumn>(*this, kByTable);
}

TByUserColumn* TUnitVolumeWeightCalcData::GetUserColumn() const
{
    return FirstOfClass<TByUserColumn>(*this, kByUser);
}

// Anything outside 0 to 2 is turned into the no-value integer, so RebuildColumns can hand the
// result straight to BuildColumns as the former method.
int32_t TUnitVolumeWeightCalcData::GetSelectedMethod() const
{
    TResultColumn* column = GetTypedResultColumn();
    if (!column)
        return quarn::NoValueInt;
    const int32_t selection = column->GetSelectCol();
    return selection >= 0 && selection < 3 ? selection : quarn::NoValueInt;
}

// Takes a method index, not a column position, and does not test here whether that method is
// offered. Without a result column nothing happens.
void TUnitVolumeWeightCalcData::SelectMethod(int32_t methodIndex)
{
    if (TResultColumn* column = GetTypedResultColumn())
        column->SetSelectedIndex(methodIndex, true);
}

// Null when the row's parent is not a unit volume weight data set.
TUnitVolumeWeightCalcObject* TUnitVolumeWeightCalcData::GetUnitVolumeWeightObject() const
{
    return dynamic_cast<TUnitVolumeWeightCalcObject*>(GetParent());
}

TUnitVolumeWeightCalc* TUnitVolumeWeightCalcData::GetUnitVolumeWeightCalc() const
{
    return dynamic_cast<TUnitVolumeWeightCalc*>(GetCalc());
}

} // namespace calc
