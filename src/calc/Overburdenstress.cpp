/*
 * Keeps the overburden stress sheet: its data sets, their locations, and the way changes of sites,
 * layers and other sheets reach them. A location first collects its sources and then computes its
 * stresses. Around such work a TChangeScope compares the sheet's stresses before and after and
 * announces the sheet only when they differ, so the scope must be open before the first change.
 * Each data set also keeps a count of its location names, built when first asked for and dropped
 * whenever a location is removed.
 */
#include "calc/Overburdenstress.h"

#include "calc/Calckind.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <algorithm>

namespace calc {

namespace overburden_stress {

namespace {

// ReadXml passes over children with any other name, so a changed text would make stored locations
// vanish without a warning.
const QString kRowElement = QStringLiteral("overburden_stress_data");
const QString kRowTag = QStringLiteral("layer");
const QString kUnitWeightName = QStringLiteral("単位体積重量");
const QString kWetDensityTestName = QStringLiteral("湿潤密度試験");

void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

// The sheets inside a change scope: a nested scope leaves the comparison to
// the outermost one (the entry setters of a location being built run inside
// the scope of the build).
std::vector<const TBasicCalc*>& activeScopes()
{
    // One list for all sheets, made on first use. Scopes of different sheets may be open together,
    // but a sheet stands here at most once.
    static std::vector<const TBasicCalc*> sheets;
    return sheets;
}

} // namespace

QString SheetName()
{
    return QStringLiteral("上載圧");
}

QString SheetSnapshot(const TBasicCalc* sheet)
{
    QString out;
    if (!sheet)
        return out;
    // Data set 3 with location 7 gives 3{7[...]}. The ids make an added or removed location show
    // even if no stress differs, and the brackets keep neighbouring ids apart: 1{}23{} is not
    // 12{}3{}.
    for (int i = 0; i < sheet->GetObjectCount(); ++i) {
        TBasicCalcObject* object = sheet->GetObject(i);
        if (!object)
            continue;
        out += QString::number(object->GetId());
        out += u'{';
        for (int r = 0; r < object->GetDataCount(); ++r) {
            auto* row = dynamic_cast<TOverburdenStressCalcData*>(object->GetData(r));
            if (!row)
                continue;
            out += QString::number(row->GetId());
            out += u'[';
            out += row->StressSnapshot();
            out += u']';
        }
        out += u'}';
    }
    return out;
}

TChangeScope::TChangeScope(TBasicCalc* sheet, bool tellWindow) : TChangeScope(sheet, tellWindow, false) {}

TChangeScope::TChangeScope(TBasicCalc* sheet, bool tellWindow, bool certain)
    : run_(GetCurrentCalcManager()), tellWindow_(tellWindow), certain_(certain)
{
    if (!sheet)
        return;
    // A scope for a sheet already listed leaves sheet_ unset, and its destructor then does
    // nothing. The outermost scope's tellWindow and certain therefore decide, whatever a nested
    // one asks for.
    auto& active = activeScopes();
    if (std::find(active.begin(), active.end(), sheet) != active.end())
        return;
    sheet_ = sheet;
    active.push_back(sheet);
    // A certain change is announced without comparing, which saves building the text twice.
    if (!certain_)
        before_ = SheetSnapshot(sheet);
}

TChangeScope::~TChangeScope()
{
    if (!sheet_)
        return;
    auto& active = activeScopes();
    // Taken off the list before the announcement, so that a change made to this sheet in answer to
    // it opens a scope of its own and is compared afresh.
    active.erase(std::remove(active.begin(), active.end(), sheet_), active.end());
    if (!certain_ && SheetSnapshot(sheet_) == before_)
        return;
    sheet_->Announce(sheet_->GetName());
    if (tellWindow_)
        sheet_->TellWindow(sheet_->GetName());
}

} // namespace overburden_stress

using namespace overburden_stress;

// --- the data set ---------------------------------------------------------

TOverburdenStressCalcObject::TOverburdenStressCalcObject(TBasicCalc* parent)
    : TBasicCalcObject(parent, QStringLiteral("overburden_stress"), SheetName())
{
}

TOverburdenStressCalcObject::TOverburdenStressCalcObject(TBasicCalc* parent, const TOverburdenStressCalcObject& source)
    : TBasicCalcObject(parent, source)
{
    rows_.reserve(source.rows_.size());
    // Each location is cloned with the new data set as its owner; sharing the source's rows would
    // tie both data sets to the same locations.
    for (const auto& row : source.rows_)
        rows_.push_back(row->CloneForObject(this));
}

TOverburdenStressCalcObject::~TOverburdenStressCalcObject() = default;

bool TOverburdenStressCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    TBasicCalc* sheet = GetParent();
    // Kinds 3 and 4 with detail 2 are only recorded here; for kind 3 the location leaves the list
    // in OnRecordedChange. With detail 1 both kinds reach the sheet as kind 3, detail 2. Without a
    // sheet the change counts as handled.
    if (kind == 3 || kind == 4) {
        if (detail == 2) {
            if (TIdManager* ids = GetCurrentIdManager())
                ids->RecordChange(this, kind, detail, sender, false);
            return true;
        }
        if (detail == 1)
            return sheet ? sheet->Change(3, 2, this) : true;
        return false;
    }
    if (kind == 2 && (detail == 1 || detail == 2))
        return sheet ? sheet->Change(2, 2, this) : true;
    // Kinds 2, 3 and 4 with detail 2 have returned above, so this records the remaining kinds and
    // still answers false.
    if (detail == 2)
        if (TIdManager* ids = GetCurrentIdManager())
            ids->RecordChange(this, kind, detail, sender, false);
    return false;
}

bool TOverburdenStressCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (kind != 3 || detail != 2)
        return false;
    // Compared by address only. A sender no longer in the list is no failure: the result is true
    // and nothing is removed.
    auto it = std::find_if(rows_.begin(), rows_.end(), [sender](const auto& row) { return row.get() == sender; });
    if (it != rows_.end()) {
        // Held until it is out of the list: the row is the sender.
        std::shared_ptr<TOverburdenStressCalcData> removed = *it;
        // The name count goes by position in the list. If one counted row went and another came,
        // the size would be the same and SyncNames would take the new row for counted.
        ForgetNames();
        rows_.erase(it);
    }
    return true;
}

bool TOverburdenStressCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcObject::ReadXml(element))
        return false;
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_data"));
    if (!list)
        return true;
    TCalcManager* registry = GetCurrentCalcManager();
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != kRowElement)
            continue;
        // Counts damaged locations as well, from 1, so the warning gives the place in the file: if
        // the second of three fails, it says 2 and the third is still read.
        ++position;
        auto row = std::make_shared<TOverburdenStressCalcData>(this, kRowTag);
        if (row->LoadElement(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged location costs only itself.
        if (registry) {
            QString groupName;
            if (group::TGroup* dataSet = GetGroup())
                groupName = dataSet->GetName();
            // Taken from the element itself, since the row that failed to load cannot be relied on
            // for its name.
            const QString name = quarn::param::ReadChildText(child, QStringLiteral("pos_name"), QString());
            registry->AddLoadWarning(
                QStringLiteral("上載圧のデータセット「%1」の%2番目の計算位置「%3」を読み込めませんでした")
                    .arg(groupName)
                    .arg(position)
                    .arg(name));
        }
    }
    return true;
}

bool TOverburdenStressCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcObject::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

bool TOverburdenStressCalcObject::BuildColumnNames()
{
    // A location has no columns.
    GetColumnNames()->clear();
    return true;
}

TBasicCalcData* TOverburdenStressCalcObject::GetData(int index) const
{
    return GetRow(index);
}

TOverburdenStressCalcData* TOverburdenStressCalcObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    // A bare pointer, good only while the row stays in the list; GetSharedRow is for callers that
    // must outlast a removal.
    return rows_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TOverburdenStressCalcData> TOverburdenStressCalcObject::GetSharedRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return {};
    return rows_[static_cast<size_t>(index)];
}

std::shared_ptr<TBasicCalcObject> TOverburdenStressCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TOverburdenStressCalcObject>(parent, *this);
}

void TOverburdenStressCalcObject::Recalculate()
{
    TChangeScope scope(GetParent());
    // A copy of the list, so that the loop stays valid and every row alive even if rows are
    // removed while one is being recalculated.
    const auto rows = rows_;
    for (const auto& row : rows) {
        row->CollectSources();
        row->CalculateColumns(false);
    }
}

bool TOverburdenStressCalcObject::OnSiteChanged(int kind, int32_t siteId)
{
    if (kind == 3) {
        // A deletion without a site id must not go on: it would match the locations that have no
        // site.
        if (quarn::IsNoValue(siteId))
            return false;
        const size_t before = rows_.size();
        // The partition is stable, so the remaining locations keep their order; the removed ones
        // are gathered at the end.
        const auto removedFrom = std::stable_partition(
            rows_.begin(), rows_.end(), [siteId](const auto& row) { return row->GetSiteId() != siteId; });
        // Held until they are out of the list.
        std::vector<std::shared_ptr<TOverburdenStressCalcData>> removed(removedFrom, rows_.end());
        ForgetNames();
        rows_.erase(removedFrom, rows_.end());
        if (rows_.size() == before)
            return false;
        MarkModified();
        return true;
    }
    if (kind != 2)
        return false;
    // A location follows its own site, whether or not the data set still
    // holds that site.
    bool changed = false;
    const auto rows = rows_;
    for (const auto& row : rows) {
        // A change without a site id concerns every location, one with an id only the locations of
        // that site.
        if (!quarn::IsNoValue(siteId) && row->GetSiteId() != siteId)
            continue;
        if (row->CollectSources()) {
            // The entries the sync made or moved carry their stresses at
            // once: the readers of the stresses do not wait for the next
            // recalculation.
            row->CalculateColumns(false);
            changed = true;
        }
    }
    return changed;
}

bool TOverburdenStressCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    // The entries hear of a deleted layer through their references.
    if (kind == 3)
        return false;
    return TBasicCalcObject::OnLayerChanged(kind, layerId);
}

void TOverburdenStressCalcObject::MarkModified() const
{
    markDocumentModified();
}

int32_t TOverburdenStressCalcObject::BuildLayersFromSite(int32_t siteId)
{
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    TSite* site = sites && !quarn::IsNoValue(siteId) ? sites->FindSite(siteId) : nullptr;
    if (!site)
        return quarn::NoValueInt;
    // The new row's id shows in the sheet's values once the row is in a
    // data set of the sheet; a data set not yet in its sheet shows nothing.
    TBasicCalc* sheet = GetParent();
    // Passed to the scope as certain: in a listed data set the new row's id is sure to alter the
    // snapshot, so no comparison is needed. In an unlisted one the comparison finds nothing and
    // the sheet stays silent.
    bool listed = false;
    for (int i = 0; sheet && !listed && i < sheet->GetObjectCount(); ++i)
        listed = sheet->GetObject(i) == this;
    TChangeScope scope(sheet, true, listed);
    auto row = std::make_shared<TOverburdenStressCalcData>(this, kRowTag);
    row->SetSite(siteId);
    row->SetTopDepth(quarn::TDepth(0.0));
    row->SetWaterLevel(site->GetWaterLevel());
    for (int i = 0; i < site->GetLayerDepthCount(); ++i) {
        TLayerDepth* boundary = site->GetLayerDepth(i);
        if (!boundary)
            continue;
        auto layer = std::make_shared<TOverburdenStressCalcData::TOsLayer>(row.get());
        // Set before the unit weight is looked up: the lookup goes by the entry's layer id, and
        // the boundary is the only link to a layer given here.
        layer->SetLayerDepthId(boundary->GetId());
        layer->SetSettingMethod(ecSettingMethod::layer);
        layer->SetUserSaturatedWeight(false);
        layer->SetUnitWeightDataId(layer->FindUnitWeightDataId(layer->GetLayerId()));
        // Computed once below rather than at every entry.
        row->AppendLayer(layer);
    }
    row->CalculateColumns(false);
    rows_.push_back(row);
    MarkModified();
    return row->GetId();
}

std::vector<QString> TOverburdenStressCalcObject::NamesStartingWith(const QString& text) const
{
    // Rows added since the last call are counted first. With the names A-1, A-2 and B-1, the text
    // A starts at A-1 and stops at B-1. A name shared by several locations comes once, and an
    // empty text gives every name.
    SyncNames();
    std::vector<QString> found;
    // The names that begin with the text follow it in the order of texts.
    for (auto it = names_.lower_bound(text); it != names_.end() && it->first.startsWith(text); ++it)
        found.push_back(it->first);
    return found;
}

void TOverburdenStressCalcObject::SyncNames() const
{
    // A fresh count starts when the old one was dropped or the list has shrunk below it. The stamp
    // counter is shared by all data sets, so a row's stamp tells exactly which count it belongs
    // to.
    if (!namesValid_ || namedRows_ > rows_.size()) {
        static uint64_t stamps = 0;
        names_.clear();
        namedRows_ = 0;
        namesStamp_ = ++stamps;
        namesValid_ = true;
    }
    // Only rows behind the counted part are visited: with 5 counted and 2 appended, just the last
    // 2.
    for (; namedRows_ < rows_.size(); ++namedRows_) {
        TOverburdenStressCalcData& row = *rows_[namedRows_];
        ++names_[row.GetPosName()];
        row.SetNameStamp(namesStamp_);
    }
}

void TOverburdenStressCalcObject::RowRenamed(TOverburdenStressCalcData& row, const QString& before)
{
    // A row outside the present count needs nothing: SyncNames will count it under its new name.
    if (!namesValid_ || row.GetNameStamp() != namesStamp_)
        return;
    const auto old = names_.find(before);
    if (old == names_.end()) {
        // Not counted under its old name after all: count afresh.
        ForgetNames();
        return;
    }
    // The row already bears its new name here. If two locations are called B1 and one becomes B2,
    // B1 drops from 2 to 1 and stays; the entry goes with its last bearer, so NamesStartingWith
    // does not offer a name nobody has.
    if (--old->second == 0)
        names_.erase(old);
    ++names_[row.GetPosName()];
}

int32_t TOverburdenStressCalcObject::AddPositionData(const QString& name)
{
    // A name already in use adds nothing, and the caller sees this only by the no-value id.
    if (!IsPositionNameFree(name))
        return quarn::NoValueInt;
    TChangeScope scope(GetParent());
    auto row = std::make_shared<TOverburdenStressCalcData>(this, kRowTag);
    row->SetPosName(name);
    row->SetTopDepth(quarn::TDepth(0.0));
    rows_.push_back(row);
    MarkModified();
    return row->GetId();
}

bool TOverburdenStressCalcObject::IsPositionNameFree(const QString& name) const
{
    // Asks the rows themselves, not the name count, and compares the full text exactly.
    return std::none_of(rows_.begin(), rows_.end(), [&name](const auto& row) { return row->GetPosName() == name; });
}

void TOverburdenStressCalcObject::RemoveDataAt(int index)
{
    if (index < 0 || index >= GetDataCount())
        return;
    TChangeScope scope(GetParent());
    // Keeps the row alive until it is out of the list. Being declared after the scope, it is
    // released before the scope compares the sheet.
    std::shared_ptr<TOverburdenStressCalcData> removed = rows_[static_cast<size_t>(index)];
    ForgetNames();
    rows_.erase(rows_.begin() + index);
    MarkModified();
}

// --- the sheet ------------------------------------------------------------

namespace {

// Built on the first call and then shared by every sheet of this type.
const TCalcReactions& reactions()
{
    // A change climbs from a location only when one of its stresses moved
    // (the location compares before it tells its data set).
    static const TCalcReactions table{
        .details = {{2, true, true, nullptr}, {6, false, false, u"group"}, {7, false, false, u"site"},
                    {8, false, true, nullptr}},
        // Entries by the site's wet density read the test itself.
        .listened = {kUnitWeightName, kWetDensityTestName},
        .accuracyPlace = ecAccuracyPlace::beforeObjects,
    };
    return table;
}

} // namespace

TOverburdenStressCalc::TOverburdenStressCalc()
    : TCalcSheetOf(QStringLiteral("overburden_stress"), SheetName(), SheetName(), QString(), 101, reactions(),
                   quarn::ecAccuracy::sub_decimal_1)
{
}

void TOverburdenStressCalc::OnGroupChanged(int kind, int32_t groupId)
{
    // The window hears "group"; the readers hear of stresses that moved.
    TChangeScope scope(this, false);
    TBasicCalc::OnGroupChanged(kind, groupId);
}

// The scope around the base call turns those its data sets open for this sheet into nested ones,
// so one site change brings at most one announcement from them.
void TOverburdenStressCalc::OnSiteChanged(int kind, int32_t siteId)
{
    // The window hears "site" (detail 7); the readers of the stresses hear
    // "上載圧" when a stress moved or a location went.
    TChangeScope scope(this, false);
    TBasicCalc::OnSiteChanged(kind, siteId);
}

void TOverburdenStressCalc::Recalculate(const std::vector<int32_t>& ids)
{
    // Each data set's Recalculate opens a scope too; this outer one joins them into a single
    // comparison over all the ids.
    TChangeScope scope(this);
    TBasicCalc::Recalculate(ids);
}

void TOverburdenStressCalc::ChangeAccuracy(quarn::ecAccuracy accuracy)
{
    StoreAccuracy(accuracy);
    // The stresses are kept unrounded: only what the window shows changes.
    TellWindow(GetName());
}

TOverburdenStressCalcObject* TOverburdenStressCalc::GetStressObject(int index) const
{
    // Null as well when the object at the index is of another type.
    return dynamic_cast<TOverburdenStressCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> MakeOverburdenStressCalc()
{
    return std::make_shared<TOverburdenStressCalc>();
}

} // namespace calc
