/*
 * Builds and keeps the rows of the deformation modulus sheets from a layout table, so that a sheet
 * supplies only its table and a few overrides. The data set holds the method flags; a row walks
 * the table, takes a column for each enabled method from the data set, lets it add extra columns
 * and closes with the result column. Changed flags lead to RebuildColumns, which carries over the
 * columns still enabled. Factor columns depend on the adopted method, so they are refreshed after
 * a selection or a recalculation.
 */
#include "calc/Deformationmoduluscalcmethods.h"

#include "calc/Calccolumn.h"
#include "values/Numeric.h"

namespace calc {

using namespace deformation_modulus;

namespace deformation_modulus {

TLayoutResultColumn::TLayoutResultColumn(TBasicCalcData* owner, const QString& className, const QString& name,
                                         std::shared_ptr<QStringList> methods, int offset)
    : TBasicResultColumn(owner, className, name, std::move(methods), offset)
{
}

std::shared_ptr<TBasicColumn> TLayoutResultColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TLayoutResultColumn>(owner, *this);
}

bool TLayoutResultColumn::OnSelect(int)
{
    if (!Calculate())
        return false;
    // Only after the result has been calculated, since the factors belong to the method now
    // adopted. If the calculation fails they keep their former values.
    if (auto* row = dynamic_cast<TMethodCalcData*>(GetOwner()))
        row->RefreshFactors();
    return true;
}

} // namespace deformation_modulus

// --- row ------------------------------------------------------------------

TMethodCalcData::TMethodCalcData(TBasicCalcObject* parent, TMethodCalcObject* settings, const QString& tag)
    : TBasicDeformationModulusCalcData(parent, settings->Layout().rowElement, tag), layout_(&settings->Layout())
{
    SetSoilTypeValue(layout_->initialSoil);
    // The settings are handed in rather than taken from the parent, which is null for the rows
    // made only to list names. With nothing to keep, each column is new.
    BuildColumns(settings, {});
}

TMethodCalcData::TMethodCalcData(TBasicCalcObject* parent, const TMethodCalcData& source)
    : TBasicDeformationModulusCalcData(parent, source), layout_(source.layout_)
{
}

TMethodCalcData::~TMethodCalcData() = default;

const TMethodLayout& TMethodCalcData::Layout() const
{
    return *layout_;
}

void TMethodCalcData::BuildColumns(TMethodCalcObject* settings, const std::vector<std::shared_ptr<TBasicColumn>>& keep)
{
    // Becomes the number of the first enabled method that has a column, and stays without a value
    // when there is none; then nothing is preselected.
    int method = quarn::NoValueInt;
    for (const TMethodSpec& spec : layout_->methods) {
        if (!settings->IsFlagOn(spec.flag))
            continue;
        const bool reused = RestoreColumn(spec.className, keep);
        if (!reused) {
            std::shared_ptr<TBasicColumn> column = settings->MakeMethodColumn(this, spec);
            if (!column)
                continue;
            AddColumn(column);
        }
        // Whether restored or just added, the method's column is the last one at this point. Extra
        // columns must therefore not be added inside this loop.
        settings->AdjustColumn(*GetColumn(GetColumnCount() - 1), !reused);
        if (quarn::IsNoValue(method))
            method = spec.number;
    }
    settings->AddExtraColumns(*this);
    // Counted after the extra columns and before the result itself: one method alone gives 1 and
    // so -1, one method with one extra column gives 2 and so 0. CreateColumn applies the same rule
    // when a row is loaded, and the two must agree.
    const int offset = GetColumnCount() == 1 ? -1 : 0;
    auto result = std::make_shared<TLayoutResultColumn>(this, layout_->resultClass, layout_->resultName,
                                                        layout_->methodNames, offset);
    AddColumn(result);
    // The index is the method's number in the layout, not its column position. With only velocity
    // and N value enabled in the Ed sheet, velocity is the first column but 4 is selected.
    if (!quarn::IsNoValue(method))
        result->SetSelectedIndex(method, false);
}

void TMethodCalcData::RebuildColumns(TBasicDeformationModulusCalcObject* object)
{
    auto* settings = dynamic_cast<TMethodCalcObject*>(object);
    if (!settings)
        return;
    // Holds the columns that stay enabled, with their inputs, while the row is cleared, so it has
    // to be filled before ClearColumns. The result column is not among them: it is made anew, with
    // the first enabled method selected.
    std::vector<std::shared_ptr<TBasicColumn>> keep;
    for (const TMethodSpec& spec : layout_->methods)
        if (settings->IsFlagOn(spec.flag))
            KeepColumn(spec.className, keep);
    ClearColumns();
    BuildColumns(settings, keep);
}

std::shared_ptr<TBasicColumn> TMethodCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                            const QString& name)
{
    if (classKey == layout_->resultClass) {
        // Counts the columns loaded so far, so the result has to come after the others in the
        // stored row.
        const int offset = GetColumnCount() == 1 ? -1 : 0;
        auto column = std::make_shared<TLayoutResultColumn>(this, classKey, name, layout_->methodNames, offset);
        if (!column->LoadElement(element))
            return {};
        return column;
    }
    // The data set is asked before the base class, so it can claim the classes of its extra
    // columns; an empty answer passes the element on.
    if (auto* settings = dynamic_cast<TMethodCalcObject*>(GetParent()))
        if (std::shared_ptr<TBasicColumn> extra = settings->CreateExtraColumn(this, element, classKey, name))
            return extra;
    return TBasicDeformationModulusCalcData::CreateColumn(element, classKey, name);
}

std::shared_ptr<TBasicDeformationModulusCalcData> TMethodCalcData::Clone(TBasicCalcObject* parent) const
{
    return std::make_shared<TMethodCalcData>(parent, *this);
}

bool TMethodCalcData::RecalculateAndNotify()
{
    const bool answer = TBasicDeformationModulusCalcData::RecalculateAndNotify();
    // Runs whatever the base class answered, and its outcome does not enter the answer returned.
    RefreshFactors();
    return answer;
}

void TMethodCalcData::RefreshFactors()
{
    // A row without a parent, as made for listing names, has no settings to ask and is left as it
    // is.
    auto* settings = dynamic_cast<TMethodCalcObject*>(GetParent());
    if (!settings)
        return;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (settings->IsFactorColumn(GetColumn(i)->GetClassName()))
            GetColumn(i)->EnsureCalculated(true);
}

TBasicResultColumn* TMethodCalcData::GetAdoptedColumn() const
{
    return dynamic_cast<TBasicResultColumn*>(GetResultColumn());
}

// --- object ---------------------------------------------------------------

TMethodCalcObject::TMethodCalcObject(TBasicCalc* parent, const TMethodLayout& layout)
    : TBasicDeformationModulusCalcObject(parent, layout.objectElement, layout.objectTag),
      layout_(&layout), own_{quarn::param::TParam<bool>(layout.ownKeys[0], false),
                             quarn::param::TParam<bool>(layout.ownKeys[1], false),
                             quarn::param::TParam<bool>(layout.ownKeys[2], false),
                             quarn::param::TParam<bool>(layout.ownKeys[3], false)}
{
}

TMethodCalcObject::TMethodCalcObject(TBasicCalc* parent, const TMethodCalcObject& source)
    : TBasicDeformationModulusCalcObject(parent, source), layout_(source.layout_), own_(source.own_)
{
}

TMethodCalcObject::~TMethodCalcObject() = default;

bool TMethodCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicDeformationModulusCalcObject::ReadXml(element))
        return false;
    for (auto& flag : own_)
        if (!flag.Load(element, false))
            return false;
    return true;
}

bool TMethodCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicDeformationModulusCalcObject::WriteXml(element))
        return false;
    // The flags follow what the base class writes, in the order of the layout's keys.
    for (auto& flag : own_)
        if (!flag.Save(element))
            return false;
    return true;
}

bool TMethodCalcObject::IsFlagOn(ecMethodFlag flag) const
{
    switch (flag) {
    case ecMethodFlag::n_value:
        return GetCalcByNValue();
    case ecMethodFlag::user:
        return GetUser();
    default:
        // The enumerators own0 to own3 serve as indexes into the four own flags, so their values
        // must stay 0 to 3. A new kind of flag needs a case of its own above.
        return GetOwnFlag(static_cast<int>(flag));
    }
}

bool TMethodCalcObject::BuildColumnNames()
{
    // A throwaway row without a parent is built from the current flags, so the names match what a
    // new row would have.
    std::shared_ptr<TMethodCalcData> row = MakeRow(nullptr, QString());
    return row && row->ListColumnNames(*GetColumnNames());
}

bool TMethodCalcObject::FillMethodItem(QStringList& methods)
{
    std::shared_ptr<TMethodCalcData> row = MakeRow(nullptr, QString());
    TBasicResultColumn* column = row ? row->GetAdoptedColumn() : nullptr;
    if (!column)
        return false;
    // The whole list is copied, disabled methods included; IsMethodEnabled tells them apart.
    methods = *column->GetMethodNames();
    return true;
}

bool TMethodCalcObject::IsMethodEnabled(const QString& method)
{
    // Compares the caption, not the class name, so the text must be exactly that of the layout. An
    // unknown caption counts as disabled.
    for (const TMethodSpec& spec : layout_->methods)
        if (spec.displayName == method)
            return IsFlagOn(spec.flag);
    return false;
}

std::shared_ptr<TMethodCalcData> TMethodCalcObject::MakeRow(TBasicCalcObject* parent, const QString& tag)
{
    return std::make_shared<TMethodCalcData>(parent, this, tag);
}

std::shared_ptr<TBasicDeformationModulusCalcData> TMethodCalcObject::CreateData()
{
    return MakeRow(this, layout_->rowElement);
}

std::shared_ptr<TBasicDeformationModulusCalcData> TMethodCalcObject::LoadData(quarn::TXmlNode* element)
{
    std::shared_ptr<TMethodCalcData> row = MakeRow(this, layout_->rowElement);
    // The row already has the columns of the enabled methods before its element is read. If the
    // reading fails, it is dropped.
    if (!row || !row->LoadElement(element))
        return {};
    return row;
}

void TMethodCalcObject::SetMethodFlags(const std::array<bool, 4>& own, ecCompliantStandard standard, bool byNValue,
                                       bool byUser, bool autoPoisson, bool rockCalc)
{
    // Lives to the end of the method, so the own flags and the settings of the base class change
    // within one scope.
    TSheetChangeScope scope(GetParent());
    bool changed = false;
    for (size_t i = 0; i < own.size(); ++i) {
        if (own_[i].GetValue() != own[i]) {
            own_[i] = own[i];
            changed = true;
        }
    }
    if (changed)
        MarkDocumentModified();
    // The base class learns through the first argument that an own flag changed, which it could
    // not see from its own settings.
    TBasicDeformationModulusCalcObject::SetMethods(changed, standard, byNValue, byUser, autoPoisson, rockCalc);
}

} // namespace calc
