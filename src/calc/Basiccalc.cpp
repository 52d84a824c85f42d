/*
 * Holds a calculation sheet's objects, reads and writes them, and turns document changes into
 * recalculation and notices. A reported change enters through a walk that opens an announcement
 * run, takes a text snapshot of the values, lets the objects react, reports the change to the
 * sheet and compares the snapshot. Differences leave through Announce and TellWindow, which note
 * them in the registry while a run is open and otherwise deliver them themselves. Deleted objects
 * take a slower path: Change records the deletion, and OnRecordedChange removes them when the
 * record is delivered. A second sheet class adds a stored accuracy and rounds and formats by it.
 */
#include "calc/Basiccalc.h"

#include "calc/Calccolumn.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcnumbers.h"
#include "calc/Calcobject.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace {

TGroupManager* currentGroups()
{
    TDataManager* document = GetCurrentDataManager();
    return document ? document->GetGroupManager() : nullptr;
}

// The registry that holds the sheet, or null.
TCalcManager* registryOf(const TBasicCalc* sheet)
{
    TCalcManager* manager = GetCurrentCalcManager();
    // A sheet that the registry does not hold gets null, so Announce broadcasts at once and
    // TellWindow goes straight to the dialog.
    return manager && manager->Holds(sheet) ? manager : nullptr;
}

void appendValueText(QString& out, const quarn::TValiant& value)
{
    // The type goes first, so two values of different types never look equal merely because their
    // contents print alike.
    out += QString::number(value.GetType());
    out += QLatin1Char(':');
    switch (static_cast<quarn::ecValiantType>(value.GetType())) {
    case quarn::ecValiantType::float_:
    case quarn::ecValiantType::date:
    case quarn::ecValiantType::time:
        // Seventeen significant digits tell any two different doubles apart, so even a change in
        // the last bit shows; 0.1 becomes 0.10000000000000001.
        out += QString::number(value.GetReal(), 'g', 17);
        break;
    case quarn::ecValiantType::text:
        out += value.GetTextValue();
        break;
    default:
        out += QString::number(value.GetRaw());
        out += QLatin1Char(',');
        out += QString::number(value.GetExponent());
        out += QLatin1Char(',');
        // With the decimals in the text, a change of precision alone counts as a changed value.
        out += QString::number(value.GetDecimals());
        break;
    }
    out += QLatin1Char(';');
}

} // namespace

TBasicCalc::TBasicCalc(const QString& elementName, const QString& calcName, const QString& name, const QString& unit,
                       int32_t kind, const TCalcReactions* reactions)
    : TBasicIdParamedData(elementName, QStringLiteral("calc_root")),
      calcName_(QStringLiteral("calc_name"), calcName),
      name_(QStringLiteral("name"), name),
      unit_(QStringLiteral("unit"), unit),
      type_(QStringLiteral("type"), kind),
      reactions_(reactions)
{
}

TBasicCalc::TBasicCalc(const TBasicCalc& source)
    : TBasicIdParamedData(source),
      calcName_(source.calcName_),
      name_(source.name_),
      unit_(source.unit_),
      type_(source.type_),
      modified_(source.modified_),
      reactions_(source.reactions_)
{
    objects_.reserve(source.objects_.size());
    // Each clone gets the new sheet as its owner, and an object whose Clone gives null is left
    // out. Only the base part of the copy exists at this point, so a virtual call on the sheet
    // from within Clone would not reach the kind's class.
    for (const auto& object : source.objects_)
        if (auto copy = object->Clone(this))
            objects_.push_back(std::move(copy));
}

TBasicCalc::~TBasicCalc() = default;

bool TBasicCalc::OnChange(int, int detail, TBaseIdRefObject* sender)
{
    if (!reactions_)
        return true;
    // The first row with the detail decides, and a second row for the same detail would have no
    // effect. With a row of detail 2, fromObjects and announce true and window null, a value
    // report from an object announces the sheet's name and sends the window the same name.
    for (const TCalcReaction& reaction : reactions_->details) {
        if (reaction.detail != detail)
            continue;
        if (sender && !reaction.fromObjects)
            return true;
        if (reaction.announce)
            Announce(GetAnnouncedName());
        TellWindow(reaction.window ? QString::fromUtf16(reaction.window) : GetAnnouncedName());
        return true;
    }
    return sender != nullptr;
}

bool TBasicCalc::Change(int kind, int detail, TBaseIdRefObject* sender)
{
    modified_ = true;
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    // The object is not taken off the list here, because it may be the very one reporting. The
    // branch returns without the base class's Change; the removal happens in OnRecordedChange.
    if (kind == 3 && detail == 2) {
        if (TIdManager* manager = GetCurrentIdManager()) {
            manager->StartRecording();
            manager->RecordChange(this, 3, 2, sender);
        }
        return true;
    }
    return TBasicIdParamedData::Change(kind, detail, sender);
}

bool TBasicCalc::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (!reactions_ || kind != 3 || detail != 2)
        return true;
    int removed = 0;
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (GetObject(i) == sender) {
            RemoveObjectAt(i);
            ++removed;
            // The indexes after the removed object have shifted down by one, so the walk ends here
            // instead of going on with a stale index.
            break;
        }
    }
    // Several data sets deleted in one edit arrive as one record.
    removed += RemoveObjectsWithoutGroup();
    // If three data sets go in one edit and the sender belongs to one of them, the loop counts 1
    // and the sweep adds 2; the window still hears "group" once.
    if (removed > 0 && reactions_->windowAfterRemoval)
        TellWindow(QStringLiteral("group"));
    return true;
}

bool TBasicCalc::OnDataChanged(int kind, const QString& text)
{
    if (!reactions_ || kind != 2 || !reactions_->listened.contains(text))
        return true;
    if (!reactions_->windowAfterListened) {
        RecalculateAll();
        return true;
    }
    // This run encloses the one RecalculateAll opens, so the window text noted there and the one
    // below fall into the same run. The window is told even when no value changed.
    TAnnouncementRun run(GetCurrentCalcManager());
    RecalculateAll();
    TellWindow(GetAnnouncedName());
    return true;
}

bool TBasicCalc::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // The results of these four reads are ignored on purpose of tolerance: a sheet lacking one of
    // them still loads with the value it had.
    calcName_.Load(element, false);
    name_.Load(element, false);
    unit_.Load(element, false);
    type_.Load(element, false);
    // The old objects go before the list is looked up, so a read that fails for want of
    // "calc_objects" leaves the sheet empty.
    objects_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_objects"));
    if (!list)
        return false;
    TCalcManager* manager = GetCurrentCalcManager();
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        std::shared_ptr<TBasicCalcObject> object = CreateObject(child);
        if (object) {
            objects_.push_back(std::move(object));
            continue;
        }
        if (!manager)
            continue;
        // Named by the data set it was for, so the user knows what is gone.
        QString groupText = quarn::param::ReadChildText(child, QStringLiteral("group"), QString()).trimmed();
        // The raw text is the fallback. A stored "12" becomes the data set's name if the registry
        // knows 12 and otherwise stays "12"; an empty text gets the placeholder below.
        QString groupName = groupText;
        bool ok = false;
        const int32_t groupId = groupText.toInt(&ok);
        if (ok)
            if (TGroupManager* groups = currentGroups())
                if (group::TGroup* found = groups->FindGroup(groupId))
                    groupName = found->GetName();
        if (groupName.isEmpty())
            groupName = QStringLiteral("(なし)");
        // Both texts go into one arg call, which replaces the two markers together, so a sheet
        // name that itself contains "%2" is not filled in by mistake.
        manager->AddLoadWarning(QStringLiteral("計算シート「%1」のデータセット「%2」を読み込めませんでした")
                                    .arg(GetName(), groupName));
    }
    SortObjects();
    modified_ = false;
    return true;
}

bool TBasicCalc::WriteXml(quarn::TXmlNode* element)
{
    if (!element || !calcName_.Save(element) || !name_.Save(element) || !unit_.Save(element) ||
        !type_.Save(element))
        return false;
    // Saving can reorder the list in memory, so an index taken before a save may afterwards mean
    // another object.
    SortObjects();
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_objects"));
    if (!list)
        return false;
    for (const auto& object : objects_)
        if (!object->Save(list))
            return false;
    return true;
}

bool TBasicCalc::LoadSheet(quarn::TXmlNode* element)
{
    // LoadElement must finish first, because a kind may read its accuracy after the objects and
    // the rows need it to recalculate.
    if (!LoadElement(element))
        return false;
    RefreshRowsAfterRead();
    return true;
}

void TBasicCalc::RefreshRowsAfterRead()
{
    for (const auto& object : objects_)
        for (int i = 0; i < object->GetDataCount(); ++i)
            if (TBasicCalcData* row = object->GetData(i))
                row->RecalculateAndNotify();
}

void TBasicCalc::OnGroupChanged(int kind, int32_t groupId)
{
    if (kind != 2 && kind != 3)
        return;
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [groupId](const auto& object) { return object->GetGroupId() == groupId; });
    if (it == objects_.end())
        return;
    TAnnouncementRun run(registryOf(this));
    // Taken before anything is touched, since it is the only record of the old values that
    // AnnounceIfChanged can compare with.
    const QString before = ValueSnapshot();
    // A changed data set is handed to its object as a site change without a particular site. For a
    // deletion the object leaves the list, which alters the snapshot even if it had no rows, as
    // its id and braces are part of the text.
    if (kind == 2) {
        (*it)->OnSiteChanged(2, quarn::NoValueInt);
    } else {
        // Held until Change has run: the object may be a sender below.
        std::shared_ptr<TBasicCalcObject> removed = *it;
        objects_.erase(it);
    }
    Change(kind, 6, nullptr);
    AnnounceIfChanged(before);
}

void TBasicCalc::OnSiteChanged(int kind, int32_t siteId)
{
    TAnnouncementRun run(registryOf(this));
    const QString before = ValueSnapshot();
    bool any = false;
    // The copy of the list keeps the objects alive and the loop valid if a reaction changes
    // objects_ meanwhile.
    const auto objects = objects_;
    for (const auto& object : objects)
        if (object->OnSiteChanged(kind, siteId))
            any = true;
    // One report stands for the whole walk, however many objects reacted. The null sender lets
    // table rows without fromObjects take effect as well.
    if (any)
        Change(kind, 7, nullptr);
    AnnounceIfChanged(before);
}

void TBasicCalc::OnLayerChanged(int kind, int32_t layerId)
{
    TAnnouncementRun run(registryOf(this));
    const QString before = ValueSnapshot();
    bool any = false;
    // Walks a copy for the same reason as OnSiteChanged, and likewise calls the remaining objects
    // after one has reacted.
    const auto objects = objects_;
    for (const auto& object : objects)
        if (object->OnLayerChanged(kind, layerId))
            any = true;
    if (any)
        Change(kind, 8, nullptr);
    AnnounceIfChanged(before);
}

void TBasicCalc::AnnounceIfChanged(const QString& before)
{
    // The sheets that read this one hear of a moved value whatever the
    // kind's reaction to the report was; inside the run it is one note.
    if (ValueSnapshot() != before)
        Announce(GetAnnouncedName());
}

// Empties the list without a report, a notice or a modified mark; a caller that needs those must
// see to them.
void TBasicCalc::ClearObjects()
{
    objects_.clear();
}

TBasicCalcObject* TBasicCalc::GetObject(int index) const
{
    if (index < 0 || index >= GetObjectCount())
        return nullptr;
    // The plain pointer does not keep the object alive. Code that may trigger a removal while
    // using it should take GetSharedObject instead.
    return objects_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TBasicCalcObject> TBasicCalc::GetSharedObject(int index) const
{
    if (index < 0 || index >= GetObjectCount())
        return {};
    return objects_[static_cast<size_t>(index)];
}

TBasicCalcObject* TBasicCalc::FindObjectByGroup(int32_t groupId) const
{
    for (const auto& object : objects_)
        if (object->GetGroupId() == groupId)
            return object.get();
    return nullptr;
}

TBasicCalcObject* TBasicCalc::FindObjectById(int32_t objectId) const
{
    for (const auto& object : objects_)
        if (object->GetId() == objectId)
            return object.get();
    return nullptr;
}

void TBasicCalc::SortObjects()
{
    TGroupManager* groups = currentGroups();
    if (!groups || objects_.size() < 2)
        return;
    // CompareGroups serves as the "comes before" test, so it must give false for equal data sets.
    // The stable sort then leaves objects that compare equal in their present order.
    std::stable_sort(objects_.begin(), objects_.end(), [groups](const auto& a, const auto& b) {
        return groups->CompareGroups(a->GetGroupId(), b->GetGroupId());
    });
}

void TBasicCalc::AddObject(std::shared_ptr<TBasicCalcObject> object)
{
    // A refused object is dropped without a sign to the caller, who can ask FindObjectByGroup
    // beforehand.
    if (!object || FindObjectByGroup(object->GetGroupId()))
        return;
    objects_.push_back(std::move(object));
    SortObjects();
}

void TBasicCalc::RemoveObjectAt(int index)
{
    if (index < 0 || index >= GetObjectCount())
        return;
    objects_.erase(objects_.begin() + index);
}

// Gives one mark per data set in registry order, 1 with an object and 0 without. For data sets 5,
// 8 and 9 with objects for 5 and 9 the marks are 1, 0, 1; if the caller turns the first into -1,
// RemoveObjectsOfDroppedGroups removes the object of 5. Marks go by position, so the registry's
// order must not change between the two calls.
void TBasicCalc::MarkGroupsWithObjects(std::vector<int>& marks) const
{
    marks.clear();
    TGroupManager* groups = currentGroups();
    if (!groups)
        return;
    for (int i = 0; i < groups->GetGroupCount(); ++i)
        marks.push_back(FindObjectByGroup(groups->GetGroup(i)->GetId()) ? 1 : 0);
}

void TBasicCalc::RemoveObjectsOfDroppedGroups(const std::vector<int>& marks)
{
    TGroupManager* groups = currentGroups();
    if (!groups)
        return;
    std::vector<int32_t> dropped;
    // Data sets beyond the end of the marks count as not dropped, so an empty list removes
    // nothing.
    for (int i = 0; i < groups->GetGroupCount() && i < static_cast<int>(marks.size()); ++i)
        if (marks[static_cast<size_t>(i)] == -1)
            dropped.push_back(groups->GetGroup(i)->GetId());
    std::vector<std::shared_ptr<TBasicCalcObject>> kept;
    for (const auto& object : objects_)
        if (std::find(dropped.begin(), dropped.end(), object->GetGroupId()) == dropped.end())
            kept.push_back(object);
    objects_ = std::move(kept);
}

int TBasicCalc::RemoveObjectsWithoutGroup()
{
    const size_t before = objects_.size();
    std::vector<std::shared_ptr<TBasicCalcObject>> kept;
    // Holds the removed objects until the function returns, so none is destroyed by the sheet
    // before objects_ has its new content.
    std::vector<std::shared_ptr<TBasicCalcObject>> removed;
    for (const auto& object : objects_)
        (object->GetGroup() ? kept : removed).push_back(object);
    objects_ = std::move(kept);
    return static_cast<int>(before - objects_.size());
}

// This version ignores the ids. It opens no run and compares no values, as RecalculateAfterTakeIn
// does both around it; an override only has to recalculate.
void TBasicCalc::Recalculate(const std::vector<int32_t>&)
{
    // Held while it recalculates: a reaction below may take it off the list.
    for (int i = 0; i < GetObjectCount(); ++i)
        if (std::shared_ptr<TBasicCalcObject> object = GetSharedObject(i))
            object->Recalculate();
}

void TBasicCalc::RecalculateAll()
{
    TAnnouncementRun run(registryOf(this));
    const QString before = ValueSnapshot();
    const auto objects = objects_;
    for (const auto& object : objects)
        object->Recalculate();
    // Clears the sheet's own mark even when recalculating set it through Change; the document's
    // mark is left alone.
    modified_ = false;
    if (ValueSnapshot() != before) {
        Announce(GetAnnouncedName());
        TellWindow(GetAnnouncedName());
    }
}

void TBasicCalc::RecalculateAfterTakeIn(const std::vector<int32_t>& ids)
{
    // Unlike RecalculateAll, this goes through the virtual Recalculate, so a kind can limit the
    // work to the added ids, and it leaves the modified mark as it is.
    TAnnouncementRun run(registryOf(this));
    const QString before = ValueSnapshot();
    Recalculate(ids);
    if (ValueSnapshot() != before) {
        Announce(GetAnnouncedName());
        TellWindow(GetAnnouncedName());
    }
}

void TBasicCalc::Announce(const QString& text)
{
    if (TCalcManager* manager = registryOf(this)) {
        // The registry accepts the note only while a run is open. Otherwise the run below is
        // opened for this single note and settled when it goes out of scope.
        if (manager->NoteAnnouncement(this, text))
            return;
        // A run of its own, settled before this returns.
        TAnnouncementRun run(manager);
        manager->NoteAnnouncement(this, text);
        return;
    }
    if (TIdManager* ids = GetCurrentIdManager())
        ids->Broadcast(2, text);
}

void TBasicCalc::TellWindow(const QString& text)
{
    // No run is opened here: a text that the registry does not take goes to the dialog directly.
    if (TCalcManager* manager = registryOf(this))
        if (manager->NoteWindowText(this, text))
            return;
    NotifyCalcDialog(this, text);
}

// An object with id 7 and one row gives "7{[", the values each ended by a semicolon, then "]}".
// The order of objects and rows is part of the text, so a reordering also counts as a change.
QString TBasicCalc::ValueSnapshot() const
{
    QString out;
    for (const auto& object : objects_) {
        out += QString::number(object->GetId());
        out += QLatin1Char('{');
        for (int i = 0; i < object->GetDataCount(); ++i) {
            TBasicCalcData* row = object->GetData(i);
            if (!row)
                continue;
            out += QLatin1Char('[');
            for (int c = 0; c < row->GetColumnCount(); ++c)
                if (TBasicColumn* column = row->GetColumn(c))
                    appendValueText(out, column->GetValue());
            out += QLatin1Char(']');
        }
        out += QLatin1Char('}');
    }
    return out;
}

TAccuracyCalc::TAccuracyCalc(const QString& elementName, const QString& calcName, const QString& name,
                             const QString& unit, int32_t kind, const TCalcReactions& reactions,
                             quarn::ecAccuracy accuracy)
    : TBasicCalc(elementName, calcName, name, unit, kind, &reactions), accuracy_(QStringLiteral("accuracy"), accuracy)
{
}

bool TAccuracyCalc::ReadXml(quarn::TXmlNode* element)
{
    if (GetReactions()->accuracyPlace == ecAccuracyPlace::beforeObjects)
        return element && accuracy_.Load(element, false) && TBasicCalc::ReadXml(element);
    return TBasicCalc::ReadXml(element) && accuracy_.Load(element, false);
}

bool TAccuracyCalc::WriteXml(quarn::TXmlNode* element)
{
    if (GetReactions()->accuracyPlace == ecAccuracyPlace::beforeObjects)
        return element && accuracy_.Save(element) && TBasicCalc::WriteXml(element);
    return TBasicCalc::WriteXml(element) && accuracy_.Save(element);
}

quarn::TValiant TAccuracyCalc::RoundValue(const quarn::TValiant& value) const
{
    return RoundValueByAccuracy(value, static_cast<int32_t>(GetAccuracy()));
}

QString TAccuracyCalc::FormatValue(const quarn::TValiant& value) const
{
    return FormatValueByAccuracy(value, static_cast<int32_t>(GetAccuracy()));
}

void TAccuracyCalc::SetAccuracy(quarn::ecAccuracy accuracy)
{
    if (accuracy != GetAccuracy())
        ChangeAccuracy(accuracy);
}

void TAccuracyCalc::ChangeAccuracy(quarn::ecAccuracy accuracy)
{
    StoreAccuracy(accuracy);
}

void TAccuracyCalc::StoreAccuracy(quarn::ecAccuracy accuracy)
{
    accuracy_ = accuracy;
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

quarn::TValiant RoundValueByAccuracy(const quarn::TValiant& value, int32_t accuracy)
{
    return quarn::TValiant(RoundByOption(FiniteNumberOf(value), accuracy));
}

QString FormatValueByAccuracy(const quarn::TValiant& value, int32_t accuracy)
{
    const double number = FiniteNumberOf(value);
    if (quarn::IsNoValueDouble(number))
        return QString();
    return FormatFixedByOption(number, accuracy);
}

} // namespace calc
