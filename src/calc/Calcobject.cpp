/*
 * Runs the data-set object of a sheet over row storage that the derived kind supplies through
 * GetDataCount and GetData. Reports travel upward through parent_->Change, and an object without a
 * sheet gives a fixed answer instead. Site and layer changes travel downward to the rows, whose
 * answers are folded into one flag. The data set is held only as an id and looked up in the
 * current document on each call, so it can be missing at any time. The method functions translate
 * between the full method list and the shorter list of enabled methods.
 */
#include "calc/Calcobject.h"

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "platform/Messageservice.h"
#include "values/Numeric.h"

namespace calc {

namespace {

TGroupManager* currentGroups()
{
    // Asked afresh on each call, so no pointer is kept beyond the life of a document; without a
    // document the callers act as if there were no data set.
    TDataManager* document = GetCurrentDataManager();
    return document ? document->GetGroupManager() : nullptr;
}

} // namespace

TBasicCalcObject::TBasicCalcObject(TBasicCalc* parent, const QString& elementName, const QString& tag)
    : TBasicIdParamedData(elementName, tag),
      parent_(parent),
      group_(this, QStringLiteral("group")),
      columnNames_(std::make_shared<QStringList>())
{
}

// group_ is built around this object, while columnNames_ copies only the pointer, so a change made
// to the list through either object shows in both.
TBasicCalcObject::TBasicCalcObject(TBasicCalc* parent, const TBasicCalcObject& source)
    : TBasicIdParamedData(source), parent_(parent), group_(this, source.group_), columnNames_(source.columnNames_)
{
}

TBasicCalcObject::~TBasicCalcObject() = default;

bool TBasicCalcObject::OnChange(int, int, TBaseIdRefObject*)
{
    return parent_ ? parent_->Change(2, 2, this) : true;
}

// result is written only when true is returned, so test the return value first. A replaced data
// set (4, 1) goes to the sheet as (3, 2) just as a lost one does; (4, 5) ends here with result
// true.
bool TBasicCalcObject::TakeReferenceReport(int kind, int detail, bool& result)
{
    if (kind != 3 && kind != 4)
        return false;
    if (detail == 1) {
        result = parent_ ? parent_->Change(3, 2, this) : true;
        return true;
    }
    if (detail == 2)
        return false;
    result = true;
    return true;
}

bool TBasicCalcObject::TellSheetOfRemovedRow()
{
    // RemoveRecordedRow has already erased the row at this point, so false does not mean that the
    // row is still in the list.
    return parent_ ? parent_->Change(2, 2, this) : false;
}

bool TBasicCalcObject::Change(int kind, int detail, TBaseIdRefObject* sender)
{
    // The cast limits this to groups: the same report from another sender takes the base path.
    if (kind == 3 && detail == 1 && dynamic_cast<group::TGroup*>(sender))
        return true;
    return TBasicIdParamedData::Change(kind, detail, sender);
}

bool TBasicCalcObject::ReadXml(quarn::TXmlNode* element)
{
    return group_.Load(element);
}

bool TBasicCalcObject::WriteXml(quarn::TXmlNode* element)
{
    return group_.Save(element);
}

void TBasicCalcObject::SetGroup(int32_t groupId)
{
    if (quarn::IsNoValue(groupId))
        group_.Reset();
    else
        group_.SetId(groupId);
}

void TBasicCalcObject::RefreshAllDatas()
{
    for (int i = 0; i < GetDataCount(); ++i)
        if (TBasicCalcData* row = GetData(i))
            row->RecalculateAndNotify();
}

bool TBasicCalcObject::OnSiteChanged(int, int32_t siteId)
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return false;
    // The unset id skips the membership test and so reaches the rows of any data set that is
    // found.
    if (!quarn::IsNoValue(siteId) && !dataSet->ContainsSite(siteId))
        return false;
    bool changed = false;
    for (int i = 0; i < GetDataCount(); ++i) {
        TBasicCalcData* row = GetData(i);
        // The order of the tests matters: Recalculate runs only after CollectSources has reported
        // a change, which spares rows whose sources stayed the same.
        if (row && row->CollectSources() && row->Recalculate())
            changed = true;
    }
    return changed;
}

bool TBasicCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    if (kind == 3) {
        quarn::platform::messageService().showMessage(
            QStringLiteral("TIdReference経由で削除メッセージが通るはずなので、削除時にここを通るのは設計ミス"));
        return false;
    }
    bool any = false;
    // There is no early exit, because the later rows must hear of the change even after one has
    // answered true.
    for (int i = 0; i < GetDataCount(); ++i)
        if (TBasicCalcData* row = GetData(i))
            if (row->OnLayerChanged(kind, layerId))
                any = true;
    return any;
}

int32_t TBasicCalcObject::GetGroupId() const
{
    return group_.IsSet() ? group_.GetId() : quarn::NoValueInt;
}

group::TGroup* TBasicCalcObject::GetGroup() const
{
    TGroupManager* groups = currentGroups();
    const int32_t id = GetGroupId();
    return groups && !quarn::IsNoValue(id) ? groups->FindGroup(id) : nullptr;
}

TBasicCalcData* TBasicCalcObject::FindDataById(int32_t rowId) const
{
    for (int i = 0; i < GetDataCount(); ++i) {
        TBasicCalcData* row = GetData(i);
        if (row && row->GetId() == rowId)
            return row;
    }
    return nullptr;
}

TBasicCalcData* TBasicCalcObject::FindDataByLayer(int32_t layerId) const
{
    for (int i = 0; i < GetDataCount(); ++i) {
        auto* row = dynamic_cast<TBasicLayerCalcData*>(GetData(i));
        if (row && row->GetLayerId() == layerId)
            return row;
    }
    return nullptr;
}

int TBasicCalcObject::GetColumnNameCount()
{
    return BuildColumnNames() ? static_cast<int>(columnNames_->size()) : 0;
}

QString TBasicCalcObject::GetColumnName(int index)
{
    // The list is built before the range test, so that index is checked against the names as they
    // are now.
    if (!BuildColumnNames() || index < 0 || index >= columnNames_->size())
        return QString();
    return columnNames_->at(index);
}

int32_t TBasicCalcObject::IndexOfColumnName(const QString& name)
{
    // The list follows the kind's settings (methods switched on or off), so
    // it is built afresh for every look-up, as the count and name do.
    if (!BuildColumnNames())
        return quarn::NoValueInt;
    const qsizetype index = columnNames_->indexOf(name);
    return index < 0 ? quarn::NoValueInt : static_cast<int32_t>(index);
}

bool TBasicCalcObject::IsBefore(const TBasicCalcObject& other) const
{
    TGroupManager* groups = currentGroups();
    // Without a group manager neither of two objects comes before the other, which a sort takes as
    // equal.
    return groups && groups->CompareGroups(GetGroupId(), other.GetGroupId());
}

// --- TSelectCalcObject --------------------------------------------------

bool TSelectCalcObject::FillMethodItem(QStringList&)
{
    return false;
}

bool TSelectCalcObject::IsMethodEnabled(const QString&)
{
    return false;
}

void TSelectCalcObject::AddMethodLine(QStringList& captions, std::vector<int>& lines, const QString& text)
{
    // The size before the append is the index the new caption will get, so the two statements
    // can't be swapped.
    lines.push_back(static_cast<int>(captions.size()));
    captions.append(text);
}

// captions is appended to, while enabled and lines start empty. Take two captions already present
// and methods A, B, C with B disabled: firstLine is 2, lines becomes 2, -1, 3, 4, 5, 6 and
// adoptedLine is 5.
bool TSelectCalcObject::BuildMethodGrid(QStringList& enabled, QStringList& captions, std::vector<int>& lines,
                                        int& firstLine, int& adoptedLine)
{
    QStringList methods;
    if (!FillMethodItem(methods))
        return false;
    enabled.clear();
    lines.clear();
    firstLine = static_cast<int>(captions.size());
    for (const QString& method : methods) {
        if (IsMethodEnabled(method)) {
            enabled.append(method);
            AddMethodLine(captions, lines, method);
        } else {
            lines.push_back(-1);
        }
    }
    // One method or none leaves nothing to choose; the -1 holds the place so that the entries
    // after it keep their positions in lines.
    if (enabled.size() < 2)
        lines.push_back(-1);
    else
        AddMethodLine(captions, lines, QStringLiteral("選択"));
    adoptedLine = static_cast<int>(captions.size());
    AddMethodLine(captions, lines, QStringLiteral("採用値"));
    AddMethodLine(captions, lines, QStringLiteral("備考"));
    return true;
}

// With methods A, B, C and B disabled, a selected index of 2 gives 1, since only A was counted
// before it; a selected index of 1 gives -1.
int TSelectCalcObject::GetSelectedItemOfData(TBasicCalcData* row)
{
    auto* column = row ? dynamic_cast<TBasicSelectColumn*>(row->GetResultColumn()) : nullptr;
    if (!column)
        return -1;
    const int32_t selected = column->GetSelectCol();
    QStringList methods;
    if (!FillMethodItem(methods))
        return -1;
    int offered = 0;
    for (int i = 0; i < methods.size(); ++i) {
        const bool enabled = IsMethodEnabled(methods.at(i));
        if (i == selected)
            return enabled ? offered : -1;
        if (enabled)
            ++offered;
    }
    return -1;
}

// The reverse of GetSelectedItemOfData: with A, B, C and B disabled, item 1 gives method index 2
// and item 2 gives -1.
int TSelectCalcObject::GetMethodIndexOfItem(int item)
{
    QStringList methods;
    if (!FillMethodItem(methods))
        return quarn::NoValueInt;
    int offered = 0;
    for (int i = 0; i < methods.size(); ++i) {
        if (!IsMethodEnabled(methods.at(i)))
            continue;
        if (offered == item)
            return i;
        ++offered;
    }
    return -1;
}

bool TSelectCalcObject::ListMethodsOfData(TBasicCalcData* row, QStringList& methods) const
{
    methods.clear();
    auto* column = row ? dynamic_cast<TBasicFloatSelectColumn*>(row->GetResultColumn()) : nullptr;
    if (!column || !column->GetMethodNames())
        return false;
    methods = *column->GetMethodNames();
    return true;
}

} // namespace calc
