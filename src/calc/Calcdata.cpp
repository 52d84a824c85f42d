/*
 * Loads, saves and recalculates the rows of a calculation sheet and spreads a changed result to
 * whatever depends on it. A change report enters at OnChange, the result column is recalculated,
 * the id registry is told when the rounded result differs, and the parent object then gets a
 * report of its own. Layer rows add a layer id; reference rows add a second id, which names either
 * a row of the same object or another object of the sheet, decided anew at each lookup. Those
 * lookups go through the parent object and the sheet above it, so a row without a parent resolves
 * no reference.
 */
#include "calc/Calcdata.h"

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Registryseam.h"
#include "foundation/Idmanager.h"
#include "organize/Basictest.h"
#include "platform/Messageservice.h"
#include "values/Numeric.h"

namespace calc {

TBasicCalcData::TBasicCalcData(TBasicCalcObject* parent, const QString& elementName, const QString& tag)
    : TBasicIdParamedData(elementName, tag), parent_(parent), comment_(QStringLiteral("comment"), QString())
{
}

TBasicCalcData::TBasicCalcData(TBasicCalcObject* parent, const TBasicCalcData& source)
    : TBasicIdParamedData(source), parent_(parent), comment_(source.comment_)
{
    // Each clone is made with this row as its owner, so the copy shares no column with the source.
    // A column whose Clone gives null is skipped, and the ones behind it then move up one index.
    columns_.reserve(source.columns_.size());
    for (const auto& column : source.columns_)
        if (auto copy = column->Clone(this))
            columns_.push_back(std::move(copy));
}

TBasicCalcData::~TBasicCalcData() = default;

bool TBasicCalcData::RecordForLater(int kind, int detail, TBaseIdRefObject* sender)
{
    TIdManager* ids = GetCurrentIdManager();
    // Passes in two cases: while a recording is open, or for the pair (3, 2) at any time. A (2, 1)
    // report outside a recording gives false, and the caller still has it to deal with.
    if (!(ids && ids->IsRecording()) && !(kind == 3 && detail == 2))
        return false;
    // Without a registry only a (3, 2) report reaches this point; it counts as taken although
    // nobody receives it.
    if (ids)
        ids->RecordChange(this, kind, detail, sender);
    return true;
}

bool TBasicCalcData::OnChange(int, int detail, TBaseIdRefObject*)
{
    // Reports with another detail need no work here and are answered with true, the same answer as
    // a handled one.
    if (detail != 2)
        return true;
    // A failed recalculation ends the chain: the object is not told, yet the answer stays true. A
    // row without a result column counts as recalculated, so its object does get the report.
    if (!RecalculateAndNotify())
        return true;
    return parent_ ? parent_->Change(2, 2, this) : true;
}

bool TBasicCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("columns"))) {
        // Cleared only when the element has a list; without one the row keeps the columns it
        // already holds.
        columns_.clear();
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"column")
                continue;
            quarn::TXmlNode* classNode = child->FindChild(QStringLiteral("class_name"));
            // A column lacking its class or name fails the whole row. The columns read before it
            // stay in the list, so a row that returned false is only partly filled.
            if (!classNode)
                return false;
            const QString classKey = classNode->text;
            quarn::TXmlNode* nameNode = child->FindChild(QStringLiteral("name"));
            if (!nameNode)
                return false;
            std::shared_ptr<TBasicColumn> column = CreateColumn(child, classKey, nameNode->text);
            if (!column)
                return false;
            // Columns are addressed by position, the result column included, so the stored order
            // has to be kept.
            columns_.push_back(std::move(column));
        }
    }
    return comment_.Load(element, false);
}

bool TBasicCalcData::WriteXml(quarn::TXmlNode* element)
{
    quarn::TXmlNode* list = element ? element->AddChild(QStringLiteral("columns")) : nullptr;
    if (!list)
        return false;
    for (const auto& column : columns_)
        if (!column->Save(list))
            return false;
    return comment_.Save(element);
}

std::shared_ptr<TBasicColumn> TBasicCalcData::CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                                           const QString& name)
{
    std::shared_ptr<TBasicColumn> column;
    if (classKey == u"ref_col")
        column = std::make_shared<TReferenceColumn>(this, name, ecDataClass::organize);
    else if (classKey == u"float_ref_col")
        column = std::make_shared<TFloatReferenceColumn>(this, name, ecDataClass::organize);
    else if (classKey == u"float_user_col")
        column = std::make_shared<TFloatUserColumn>(this, name);
    // An unknown key and a column that fails to load both end as null, and ReadXml fails the row
    // for either. An override that adds class keys has to keep to this.
    if (!column || !column->LoadElement(element))
        return {};
    return column;
}

bool TBasicCalcData::CollectSources()
{
    bool any = false;
    // The loop does not stop at the first true, because each column has to gather its own sources.
    for (const auto& column : columns_)
        if (column->CollectSources())
            any = true;
    return any;
}

bool TBasicCalcData::CalculateColumns(bool force)
{
    bool ok = true;
    // A failing column does not stop the loop; the remaining ones are still calculated and the
    // failure shows only in the returned value.
    for (const auto& column : columns_)
        if (!column->EnsureCalculated(force))
            ok = false;
    return ok;
}

bool TBasicCalcData::RecalculateAndNotify()
{
    TBasicColumn* column = GetResultColumn();
    if (!column)
        return true;
    // Has to be read before EnsureCalculated, which replaces the value it is compared with.
    const quarn::TValiant before = column->GetRoundedVariant();
    if (!column->EnsureCalculated(true))
        return false;
    const quarn::TValiant after = column->GetRoundedVariant();
    if (!quarn::TValiant::Compare(before, after))
        if (TIdManager* manager = GetCurrentIdManager())
            manager->NotifyChange(GetId(), 2, this);
    return true;
}

// Forces every column, not just the result, and sends no notice. True means the unrounded result
// changed, so a step from 12.34 to 12.31 counts here. False covers three cases: no result column,
// a failed calculation and an unchanged result.
bool TBasicCalcData::Recalculate()
{
    TBasicColumn* column = GetResultColumn();
    if (!column)
        return false;
    const double before = column->GetFloat();
    if (!CalculateColumns(true))
        return false;
    return column->GetFloat() != before;
}

bool TBasicCalcData::IsLayer(int32_t) const
{
    // A plain row is bound to no layer and so matches no id at all, not even the no-value one.
    return false;
}

bool TBasicCalcData::OnLayerChanged(int, int32_t)
{
    return false;
}

TBasicColumn* TBasicCalcData::GetResultColumn() const
{
    // The index comes from the subclass; one outside the list gives null, which is why the callers
    // test the column first.
    return GetColumn(GetResultColumnIndex());
}

TBasicColumn* TBasicCalcData::GetColumn(int index) const
{
    // With three columns the indices 0 to 2 pass, while -1 and 3 give null. The plain pointer
    // stays owned by the list and may dangle once the columns are cleared or read again;
    // GetSharedColumn keeps the column alive beyond that.
    if (index < 0 || index >= GetColumnCount())
        return nullptr;
    return columns_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TBasicColumn> TBasicCalcData::GetSharedColumn(int index) const
{
    if (index < 0 || index >= GetColumnCount())
        return {};
    return columns_[static_cast<size_t>(index)];
}

double TBasicCalcData::GetColumnValue(int index) const
{
    TBasicColumn* column = GetColumn(index);
    return column ? column->GetFloat() : quarn::NoValueDouble;
}

QString TBasicCalcData::GetColumnText(int index) const
{
    TBasicColumn* column = GetColumn(index);
    return column ? column->GetValueText() : QString();
}

quarn::TValiant TBasicCalcData::GetColumnVariant(int index) const
{
    TBasicColumn* column = GetColumn(index);
    return column ? column->GetRoundedVariant() : quarn::TValiant();
}

void TBasicCalcData::AddColumn(std::shared_ptr<TBasicColumn> column)
{
    // Null never enters the list: the copy constructor and ReadXml check for it as well. The loops
    // over the columns rely on this and dereference without a test.
    if (column)
        columns_.push_back(std::move(column));
}

void TBasicCalcData::AddColumnAndSelect(const std::shared_ptr<TBasicSelectColumn>& column, int methodIndex)
{
    if (!column)
        return;
    AddColumn(column);
    column->SetSelectedIndex(methodIndex, false);
}

bool TBasicCalcData::ListColumnNames(QStringList& names) const
{
    names.clear();
    for (const auto& column : columns_)
        names.append(column->GetName());
    return true;
}

int32_t TBasicCalcData::IndexOfColumn(const QString& name) const
{
    // With duplicate names the first column wins. A missing name gives the no-value integer, to be
    // tested with IsNoValue.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i]->GetName() == name)
            return static_cast<int32_t>(i);
    return quarn::NoValueInt;
}

TBasicCalc* TBasicCalcData::GetCalc() const
{
    return parent_ ? parent_->GetParent() : nullptr;
}

bool TBasicCalcData::NotifyParent(int kind)
{
    // The detail is fixed at 2, as in the report OnChange sends. A row without a parent has nobody
    // to tell and counts as successful.
    return parent_ ? parent_->Change(kind, 2, this) : true;
}

// --- layer rows -----------------------------------------------------------

TBasicLayerCalcData::TBasicLayerCalcData(TBasicCalcObject* parent, const QString& elementName, const QString& tag)
    : TBasicCalcData(parent, elementName, tag), layer_(this, QStringLiteral("layer"))
{
}

TBasicLayerCalcData::TBasicLayerCalcData(TBasicCalcObject* parent, const TBasicLayerCalcData& source)
    : TBasicCalcData(parent, source), layer_(this, source.layer_)
{
}

bool TBasicLayerCalcData::ReadXml(quarn::TXmlNode* element)
{
    return TBasicCalcData::ReadXml(element) && layer_.Load(element);
}

bool TBasicLayerCalcData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalcData::WriteXml(element) && layer_.Save(element);
}

bool TBasicLayerCalcData::IsLayer(int32_t layerId) const
{
    // A row with no layer set reports the no-value integer, so it does match when asked for that
    // id.
    return GetLayerId() == layerId;
}

bool TBasicLayerCalcData::OnLayerChanged(int, int32_t)
{
    quarn::platform::messageService().showMessage(QStringLiteral("派生クラスで必ず実装すること"));
    return false;
}

void TBasicLayerCalcData::SetLayer(int32_t layerId)
{
    if (quarn::IsNoValue(layerId))
        layer_.Reset();
    else
        layer_.SetId(layerId);
    // The id is set first, so a column that asks its row for the layer while gathering sources
    // gets the new one. The loop goes to the columns directly and does not run an override of the
    // row's own CollectSources. Recalculating and notifying are left to the caller.
    for (int i = 0; i < GetColumnCount(); ++i)
        GetColumn(i)->CollectSources();
}

int32_t TBasicLayerCalcData::GetLayerId() const
{
    return layer_.IsSet() ? layer_.GetId() : quarn::NoValueInt;
}

// Looks the layer up by id on each call instead of keeping a pointer, so a deleted layer gives
// null. No current document, no registry or an unset id give null as well.
TLayer* TBasicLayerCalcData::GetLayer() const
{
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    const int32_t id = GetLayerId();
    return strata && !quarn::IsNoValue(id) ? strata->FindLayer(id) : nullptr;
}

QString TBasicLayerCalcData::GetLayerName() const
{
    TLayer* layer = GetLayer();
    return layer ? layer->GetName() : QString();
}

bool TakesValuesOfLayer(int32_t layerId)
{
    if (quarn::IsNoValue(layerId))
        return false;
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    return strata && strata->FindLayer(layerId);
}

int DataIndicesOfLayer(const organize::TBasicTest& test, int32_t groupId, int32_t layerId, bool withoutRejected,
                       std::vector<int>& indices)
{
    // Emptied before the layer test, so a refused layer leaves no indices from an earlier call
    // behind.
    indices.clear();
    if (!TakesValuesOfLayer(layerId))
        return 0;
    return test.GetDataIndicesOfGroupLayer(groupId, layerId, withoutRejected, indices);
}

// --- reference rows -------------------------------------------------------

TLayerReferenceChoice::TLayerReferenceChoice() : chosenLayer(quarn::NoValueInt), chosenGroup(quarn::NoValueInt) {}

TBasicLayerReferenceCalcData::TBasicLayerReferenceCalcData(TBasicCalcObject* parent, const QString& elementName,
                                                           const QString& tag)
    : TBasicLayerCalcData(parent, elementName, tag), reference_(this, QStringLiteral("reference"))
{
}

TBasicLayerReferenceCalcData::TBasicLayerReferenceCalcData(TBasicCalcObject* parent,
                                                           const TBasicLayerReferenceCalcData& source)
    : TBasicLayerCalcData(parent, source), reference_(this, source.reference_)
{
}

bool TBasicLayerReferenceCalcData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    // Has to come before the base class: a referred change arrives with detail 1, and the base
    // handles detail 2 only.
    if (IsReferredChange(kind, detail, sender))
        return FollowReference();
    return TBasicLayerCalcData::OnChange(kind, detail, sender);
}

bool TBasicLayerReferenceCalcData::IsReferredChange(int kind, int detail, TBaseIdRefObject* sender) const
{
    if (kind != 2 || detail != 1 || !sender || !reference_.IsSet())
        return false;
    const TBasicCalcObject* own = GetParent();
    if (!own)
        return false;
    // The sender is compared, never read: a recorded report may name one
    // that is gone by its delivery.
    const auto isRowOrColumn = [sender](const TBasicCalcData* row) {
        if (!row)
            return false;
        // Both sides are compared as TBaseIdRefObject pointers, since the address of a base part
        // can differ from that of the whole object.
        if (static_cast<const TBaseIdRefObject*>(row) == sender)
            return true;
        for (int i = 0; i < row->GetColumnCount(); ++i)
            if (static_cast<const TBaseIdRefObject*>(row->GetColumn(i)) == sender)
                return true;
        return false;
    };
    const int32_t id = reference_.GetId();
    // Rows of the own object take precedence over objects of the sheet. A reference to the row
    // itself is refused, or its own report would set it recalculating again.
    if (const TBasicCalcData* row = own->FindDataById(id))
        return row != this && isRowOrColumn(row);
    const TBasicCalc* sheet = own->GetParent();
    const TBasicCalcObject* other = sheet ? sheet->FindObjectById(id) : nullptr;
    // The own object is refused for the same reason: its reports also stem from this row.
    if (!other || other == own)
        return false;
    if (static_cast<const TBaseIdRefObject*>(other) == sender)
        return true;
    // Any row of the other object counts, not just the one of the same layer. A report from a
    // different layer therefore costs a recalculation that normally ends with the same result.
    for (int i = 0; i < other->GetDataCount(); ++i)
        if (isRowOrColumn(other->GetData(i)))
            return true;
    return false;
}

bool TBasicLayerReferenceCalcData::FollowReference()
{
    if (!RecalculateAndNotify())
        return true;
    return NotifyParent(2);
}

bool TBasicLayerReferenceCalcData::ReadXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::ReadXml(element) && reference_.Load(element);
}

bool TBasicLayerReferenceCalcData::WriteXml(quarn::TXmlNode* element)
{
    return TBasicLayerCalcData::WriteXml(element) && reference_.Save(element);
}

void TBasicLayerReferenceCalcData::SetReference(int32_t id)
{
    if (quarn::IsNoValue(id))
        reference_.Reset();
    else
        reference_.SetId(id);
    // The outcome is ignored and the parent is not told; ApplyReference follows up with
    // NotifyParent for that.
    RecalculateAndNotify();
}

int32_t TBasicLayerReferenceCalcData::GetReferenceId() const
{
    return reference_.IsSet() ? reference_.GetId() : quarn::NoValueInt;
}

// Resolves the stored id in two steps. Id 7 is first sought among the rows of the own object; if
// none has it, object 7 of the sheet is taken and its row for this row's layer returned. Only one
// step is followed: a reference held by the returned row is not pursued.
TBasicLayerReferenceCalcData* TBasicLayerReferenceCalcData::GetReferencedData() const
{
    const int32_t id = GetReferenceId();
    TBasicCalcObject* own = GetParent();
    if (quarn::IsNoValue(id) || !own)
        return nullptr;
    if (TBasicCalcData* row = own->FindDataById(id)) {
        // An own row with this id settles the search: when it is of another class or is this row
        // itself, the result is null and the sheet's objects are not tried.
        auto* reference = dynamic_cast<TBasicLayerReferenceCalcData*>(row);
        return reference != this ? reference : nullptr;
    }
    TBasicCalc* sheet = own->GetParent();
    TBasicCalcObject* other = sheet ? sheet->FindObjectById(id) : nullptr;
    if (!other || other == own)
        return nullptr;
    return dynamic_cast<TBasicLayerReferenceCalcData*>(other->FindDataByLayer(GetLayerId()));
}

bool TBasicLayerReferenceCalcData::CollectReferenceChoices(TLayerReferenceChoice& choice) const
{
    choice.chosenLayer = quarn::NoValueInt;
    choice.chosenGroup = quarn::NoValueInt;
    TBasicCalcObject* own = GetParent();
    const int32_t id = GetReferenceId();
    if (own && !quarn::IsNoValue(id)) {
        if (auto* row = dynamic_cast<TBasicLayerReferenceCalcData*>(own->FindDataById(id))) {
            choice.chosenLayer = row->GetLayerId();
        } else if (TBasicCalc* sheet = own->GetParent()) {
            // The choice carries the group id, not the object id that is stored; ApplyReference
            // translates it back through FindObjectByGroup.
            if (TBasicCalcObject* other = sheet->FindObjectById(id))
                choice.chosenGroup = other->GetGroupId();
        }
    }
    choice.layers.clear();
    choice.groups.clear();
    if (!own)
        return false;
    for (int i = 0; i < own->GetDataCount(); ++i) {
        auto* row = dynamic_cast<TBasicLayerReferenceCalcData*>(own->GetData(i));
        // Rows that already refer elsewhere are not offered, which avoids chains. When A refers to
        // B, a third row C is offered B but not A.
        if (row && row != this && !row->reference_.IsSet() && row->IsReferable())
            choice.layers.push_back(row->GetLayerId());
    }
    if (TBasicCalc* sheet = own->GetParent()) {
        for (int i = 0; i < sheet->GetObjectCount(); ++i) {
            TBasicCalcObject* other = sheet->GetObject(i);
            if (!other || other == own)
                continue;
            auto* row = dynamic_cast<TBasicLayerReferenceCalcData*>(other->FindDataByLayer(GetLayerId()));
            if (row && !row->reference_.IsSet() && row->IsReferable())
                choice.groups.push_back(other->GetGroupId());
        }
    }
    // False means there is nothing to offer; the chosen values may still describe the present
    // reference.
    return !choice.layers.empty() || !choice.groups.empty();
}

bool TBasicLayerReferenceCalcData::ApplyReference(const TLayerReferenceChoice& choice)
{
    TAnnouncementRun run;
    TBasicCalcObject* own = GetParent();
    // A chosen layer takes precedence over a chosen group, and neither of them means clearing the
    // reference.
    if (!quarn::IsNoValue(choice.chosenLayer)) {
        auto* row = own ? dynamic_cast<TBasicLayerCalcData*>(own->FindDataByLayer(choice.chosenLayer)) : nullptr;
        // Leaves before the reference or the comment has been touched, as the group case below
        // does.
        if (!row)
            return false;
        SetReference(row->GetId());
        // The comment records where the value came from: a layer named As1 gives "As1の値とした".
        SetComment(row->GetLayerName() + QStringLiteral("の値とした"));
        // This row now borrows its value, so rows that referred to it are released and references
        // stay one step deep. Clearing a reference below needs no such step, since a row without
        // one may be referred to.
        ClearReferencesTo();
        NotifyParent(2);
        return true;
    }
    if (quarn::IsNoValue(choice.chosenGroup)) {
        SetReference(quarn::NoValueInt);
        SetComment(QString());
        NotifyParent(2);
        return true;
    }
    TBasicCalc* sheet = own ? own->GetParent() : nullptr;
    TBasicCalcObject* other = sheet ? sheet->FindObjectByGroup(choice.chosenGroup) : nullptr;
    if (!other)
        return false;
    // The object's id is stored, not that of its row. The supplying row is found by layer later,
    // so it changes along with this row's layer.
    SetReference(other->GetId());
    group::TGroup* dataSet = other->GetGroup();
    SetComment((dataSet ? dataSet->GetName() : QString()) + QStringLiteral("の値とした"));
    ClearReferencesTo();
    NotifyParent(2);
    return true;
}

void TBasicLayerReferenceCalcData::ClearReferencesTo()
{
    TBasicCalcObject* own = GetParent();
    if (!own)
        return;
    // Rows of this object refer to this row by its id.
    for (int i = 0; i < own->GetDataCount(); ++i) {
        auto* row = dynamic_cast<TBasicLayerReferenceCalcData*>(own->GetData(i));
        // SetReference recalculates the released row at once, so it does not go on showing the
        // borrowed value.
        if (row && row != this && row->GetReferenceId() == GetId())
            row->SetReference(quarn::NoValueInt);
    }
    // Rows of other objects refer to this row's object by the object's id:
    // this row now takes its value from elsewhere, so no reference may lead
    // through it.
    TBasicCalc* sheet = own->GetParent();
    if (!sheet)
        return;
    for (int i = 0; i < sheet->GetObjectCount(); ++i) {
        TBasicCalcObject* other = sheet->GetObject(i);
        if (!other || other == own)
            continue;
        auto* row = dynamic_cast<TBasicLayerReferenceCalcData*>(other->FindDataByLayer(GetLayerId()));
        // Only the row of the same layer draws on this one. If this is the layer 3 row of object
        // 20, a layer 3 row elsewhere that refers to 20 is cleared, while a layer 4 row keeps its
        // reference.
        if (row && row->GetReferenceId() == own->GetId())
            row->SetReference(quarn::NoValueInt);
    }
}

} // namespace calc
