/*
 * Keeps rows of N-values per strata layer, fed from the standard penetration test and calculated
 * under the limits and default method of their data set. A gathering pass groups the test's sample
 * indices by layer once, and CollectRow then hands a row the list of its layer before the row is
 * calculated. The sheet holds the data sets, and a data set shares ownership of its rows. Changes
 * to settings or accuracy run inside a TChangeScope, which compares snapshots of the whole sheet
 * and announces only when they differ.
 */
#include "calc/Representivenvalue.h"

#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "values/Numeric.h"

#include <algorithm>

namespace calc {

namespace representive_n_value {

namespace {

const QString kSptName = QStringLiteral("標準貫入試験");
const QString kRowTag = QStringLiteral("representive_n_value_data");

void markDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

} // namespace

QString SheetName()
{
    return QStringLiteral("代表N値");
}

// Looked up again at each call instead of being kept. The result is null without an organize
// manager, so callers have to test it.
organize::TSpt* CurrentSpt()
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    return tests ? tests->GetTestAs<organize::TSpt>(QStringLiteral("A1219")) : nullptr;
}

// Joins the sheet's own snapshot and the shown text of its rows into one string that serves only
// to be compared for equality. A null sheet gives an empty string.
QString SheetSnapshot(const TBasicCalc* sheet)
{
    if (!sheet)
        return QString();
    QString out = sheet->ValueSnapshot();
    // The shown values too: a new accuracy changes what the readers get.
    for (int i = 0; i < sheet->GetObjectCount(); ++i) {
        TBasicCalcObject* object = sheet->GetObject(i);
        for (int r = 0; object && r < object->GetDataCount(); ++r)
            if (TBasicCalcData* row = object->GetData(r)) {
                out += row->GetResultText();
                // The bar keeps neighbouring texts apart: without it, rows showing 1 and 23 would
                // read the same as rows showing 12 and 3, and the change would go unnoticed.
                out += QLatin1Char('|');
            }
    }
    return out;
}

// The state to compare with is taken here, so a scope has to be opened before the first value is
// changed.
TChangeScope::TChangeScope(TBasicCalc* sheet)
    : run_(GetCurrentCalcManager()), sheet_(sheet), before_(SheetSnapshot(sheet))
{
}

// The body runs before the members are destroyed, so both messages go out while run_ still exists.
// When the snapshot is the same as at the start, nothing is sent, even if values were stored in
// between.
TChangeScope::~TChangeScope()
{
    if (!sheet_ || SheetSnapshot(sheet_) == before_)
        return;
    sheet_->Announce(sheet_->GetName());
    sheet_->TellWindow(sheet_->GetName());
}

} // namespace representive_n_value

using namespace representive_n_value;

// --- the data set ---------------------------------------------------------

TRepresentiveNValueCalcObject::TRepresentiveNValueCalcObject(TBasicCalc* parent)
    : TBasicCalcObject(parent, QStringLiteral("representive_n_value"), QStringLiteral("代表N値")),
      limitSoil_(QStringLiteral("limit_soil"), ecLimit::limitaiton),
      limitRock_(QStringLiteral("limit_rock"), ecLimit::limitaiton), maxSoil_(QStringLiteral("max_soil"), 50),
      maxRock_(QStringLiteral("max_rock"), 300), defaultMethod_(QStringLiteral("default_method"), ecCalcMethod::average)
{
}

// The rows are cloned for the new data set rather than shared; copying the pointers would leave
// two data sets working on the same row objects.
TRepresentiveNValueCalcObject::TRepresentiveNValueCalcObject(TBasicCalc* parent,
                                                             const TRepresentiveNValueCalcObject& source)
    : TBasicCalcObject(parent, source), limitSoil_(source.limitSoil_), limitRock_(source.limitRock_),
      maxSoil_(source.maxSoil_), maxRock_(source.maxRock_), defaultMethod_(source.defaultMethod_)
{
    rows_.reserve(source.rows_.size());
    for (const auto& row : source.rows_)
        rows_.push_back(row->CloneForObject(this));
}

TRepresentiveNValueCalcObject::~TRepresentiveNValueCalcObject() = default;

bool TRepresentiveNValueCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    bool result = true;
    // A report that TakeReferenceReport handles ends here with the result it set; only the others
    // go on to the base class.
    if (TakeReferenceReport(kind, detail, result))
        return result;
    return TBasicCalcObject::OnChange(kind, detail, sender);
}

bool TRepresentiveNValueCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return RemoveRecordedRow(rows_, kind, detail, sender);
}

// The base part and the five settings must load, or the whole data set fails to read. A missing
// row list is accepted and leaves the data set without rows.
bool TRepresentiveNValueCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcObject::ReadXml(element))
        return false;
    // Loaded ahead of the rows, because the default method read here is passed to the constructor
    // of each row.
    if (!limitSoil_.Load(element, false) || !limitRock_.Load(element, false) || !maxSoil_.Load(element, false) ||
        !maxRock_.Load(element, false) || !defaultMethod_.Load(element, false))
        return false;
    rows_.clear();
    quarn::TXmlNode* list = element->FindChild(QStringLiteral("calc_data"));
    if (!list)
        return true;
    TCalcManager* registry = GetCurrentCalcManager();
    int position = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        quarn::TXmlNode* child = list->GetChild(i);
        if (child->name != kRowTag)
            continue;
        // Counts row elements only, from 1, and before the load is tried, so the warning gives the
        // stored place: if the second of three rows is damaged, it says 2, and the third still
        // counts as 3 although it becomes the second entry of rows_.
        ++position;
        auto row = std::make_shared<TRepresentiveNValueCalcData>(this, GetDefaultMethod(), kRowTag);
        if (row->LoadElement(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged row costs only itself: the data set and its other
        // rows are kept for the next save.
        if (registry) {
            QString groupName;
            if (group::TGroup* dataSet = GetGroup())
                groupName = dataSet->GetName();
            registry->AddLoadWarning(QStringLiteral("代表N値のデータセット「%1」の%2行目を読み込めませんでした")
                                         .arg(groupName)
                                         .arg(position));
        }
    }
    return true;
}

// Stops at the first part that cannot be saved. The list element is written even when there are no
// rows.
bool TRepresentiveNValueCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcObject::WriteXml(element))
        return false;
    if (!limitSoil_.Save(element) || !limitRock_.Save(element) || !maxSoil_.Save(element) || !maxRock_.Save(element) ||
        !defaultMethod_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

bool TRepresentiveNValueCalcObject::BuildColumnNames()
{
    // Every row has the same columns: a throwaway row would only take an id,
    // and each look-up (every showing of the summary) would leave the saved
    // project changed by it.
    *GetColumnNames() = TRepresentiveNValueCalcData::ColumnNames();
    return true;
}

TBasicCalcData* TRepresentiveNValueCalcObject::GetData(int index) const
{
    return GetRow(index);
}

// Null outside 0 to the row count − 1. The pointer is borrowed from rows_ and must not be kept
// across a rebuild or a layer removal, which can release the row.
TRepresentiveNValueCalcData* TRepresentiveNValueCalcObject::GetRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

// The caller becomes a co-owner, so the row stays alive after the data set has dropped it. An
// index out of range gives an empty pointer.
std::shared_ptr<TRepresentiveNValueCalcData> TRepresentiveNValueCalcObject::GetSharedRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return {};
    return rows_[static_cast<size_t>(index)];
}

std::shared_ptr<TBasicCalcObject> TRepresentiveNValueCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TRepresentiveNValueCalcObject>(parent, *this);
}

// Asks the test once for the sample indices of this data set's group, keyed by layer id, so that
// no row has to search the test itself. Without a test it leaves spt null and the map empty, which
// CollectRow accepts, so callers may ignore the result.
bool TRepresentiveNValueCalcObject::IndicesByLayer(organize::TSpt*& spt,
                                                   std::unordered_map<int32_t, std::vector<int>>& byLayer) const
{
    byLayer.clear();
    spt = CurrentSpt();
    if (!spt)
        return false;
    spt->GetDataIndicesByLayer(GetGroupId(), true, byLayer);
    return true;
}

bool TRepresentiveNValueCalcObject::CollectRow(TRepresentiveNValueCalcData& row, organize::TSpt* spt,
                                               const std::unordered_map<int32_t, std::vector<int>>& byLayer) const
{
    // Without a test the row is not touched and keeps the values it has.
    if (!spt)
        return false;
    // A named empty list lets the conditional below yield a reference in both cases, so the index
    // list of a layer is not copied.
    static const std::vector<int> none;
    // A row whose layer is empty or gone takes nothing, whatever the SPT
    // rows without a layer are.
    if (!TakesValuesOfLayer(row.GetLayerId()))
        return row.CollectFrom(spt, none);
    auto found = byLayer.find(row.GetLayerId());
    return row.CollectFrom(spt, found == byLayer.end() ? none : found->second);
}

// The row is not yet in rows_: the caller collects its values, calculates it and puts it in the
// list.
std::shared_ptr<TRepresentiveNValueCalcData> TRepresentiveNValueCalcObject::NewRow(int32_t layerId)
{
    auto row = std::make_shared<TRepresentiveNValueCalcData>(this, GetDefaultMethod(), kRowTag);
    // Bound without gathering row by row: the caller gathers from one walk.
    row->TBasicLayerReferenceCalcData::SetLayer(layerId);
    return row;
}

// Puts together a list for the layers the data set uses, keeping the row object of a layer that
// has one and creating the others. With rows for layers 5 and 7 and used layers 7 and 9, row 7 is
// kept, 9 is created and 5 falls away.
void TRepresentiveNValueCalcObject::RebuildDatas()
{
    // The rows are collected and calculated before anyone hears of them.
    TAnnouncementRun run;
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    std::vector<int> positions;
    if (group::TGroup* dataSet = GetGroup())
        dataSet->GetUsedLayerIndexes(positions);
    organize::TSpt* spt = nullptr;
    std::unordered_map<int32_t, std::vector<int>> byLayer;
    IndicesByLayer(spt, byLayer);
    std::vector<std::shared_ptr<TRepresentiveNValueCalcData>> list;
    bool created = false;
    for (int position : positions) {
        if (!strata || position < 0 || position >= strata->GetLayerCount())
            continue;
        const int32_t layerId = strata->GetLayerIdAt(position);
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it != rows_.end()) {
            // Two positions may lead to the same existing row; it is listed once, which the size
            // comparison at the end relies on.
            if (std::find(list.begin(), list.end(), *it) != list.end())
                continue;
            CollectRow(**it, spt, byLayer);
            list.push_back(*it);
            continue;
        }
        auto row = NewRow(layerId);
        CollectRow(*row, spt, byLayer);
        row->CalculateColumns(false);
        list.push_back(std::move(row));
        created = true;
    }
    // Kept rows come from rows_ without repeats, so with none created an equal count means the
    // same set of rows. The vector is then left alone, including its order.
    if (!created && list.size() == rows_.size())
        return;
    rows_ = std::move(list);
}

void TRepresentiveNValueCalcObject::Recalculate()
{
    TAnnouncementRun run;
    organize::TSpt* spt = nullptr;
    std::unordered_map<int32_t, std::vector<int>> byLayer;
    IndicesByLayer(spt, byLayer);
    // A copy of the shared pointers: the loop stays valid and its rows stay alive even if
    // calculating one of them leads to a change of rows_.
    const auto rows = rows_;
    for (const auto& row : rows) {
        CollectRow(*row, spt, byLayer);
        row->CalculateColumns(false);
    }
}

bool TRepresentiveNValueCalcObject::OnSiteChanged(int, int32_t siteId)
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return false;
    // A no-value id names no particular site and lets every data set go on; a real id concerns
    // only the data sets that contain that site.
    if (!quarn::IsNoValue(siteId) && !dataSet->ContainsSite(siteId))
        return false;
    organize::TSpt* spt = nullptr;
    std::unordered_map<int32_t, std::vector<int>> byLayer;
    IndicesByLayer(spt, byLayer);
    bool changed = false;
    const auto rows = rows_;
    for (const auto& row : rows)
        if (CollectRow(*row, spt, byLayer) && row->Recalculate())
            changed = true;
    return changed;
}

// Kind 3 takes out the row of the layer and kind 1 brings in rows for layers that have none; other
// kinds go to the base class. True means that the set of rows changed.
bool TRepresentiveNValueCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    if (kind == 3) {
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it == rows_.end())
            return false;
        rows_.erase(it);
        return true;
    }
    if (kind == 1) {
        // A layer that already has a row needs nothing, so a repeated report does not add a second
        // one.
        if (std::any_of(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); }))
            return false;
        TDataManager* document = GetCurrentDataManager();
        TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
        if (!strata)
            return false;
        organize::TSpt* spt = nullptr;
        std::unordered_map<int32_t, std::vector<int>> byLayer;
        IndicesByLayer(spt, byLayer);
        std::vector<std::shared_ptr<TRepresentiveNValueCalcData>> list;
        bool created = false;
        // Walks all layers of the registry, not just the used ones as RebuildDatas does, so the
        // rows end up in strata order. With registry order 3, 8, 5 and rows for 3 and 5, a report
        // for 8 gives 3, 8, 5. A row whose layer is not in the registry drops out.
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            const int32_t id = strata->GetLayerIdAt(i);
            auto it = std::find_if(rows_.begin(), rows_.end(), [id](const auto& row) { return row->IsLayer(id); });
            if (it != rows_.end()) {
                list.push_back(*it);
                continue;
            }
            auto row = NewRow(id);
            CollectRow(*row, spt, byLayer);
            row->CalculateColumns(false);
            list.push_back(std::move(row));
            created = true;
        }
        if (!created && list.size() == rows_.size())
            return false;
        rows_ = std::move(list);
        return true;
    }
    return TBasicCalcObject::OnLayerChanged(kind, layerId);
}

void TRepresentiveNValueCalcObject::MarkModified() const
{
    markDocumentModified();
}

// The order here also holds for the setters below. An equal value returns before a snapshot is
// taken or the document marked. The scope opens before the new value is stored, so it remembers
// the old state, and the recalculation ends before the scope closes, so the comparison sees the
// finished rows.
void TRepresentiveNValueCalcObject::SetLimitSoil(ecLimit limit)
{
    if (limit == GetLimitSoil())
        return;
    TChangeScope scope(GetParent());
    limitSoil_ = limit;
    MarkModified();
    Recalculate();
}

void TRepresentiveNValueCalcObject::SetLimitRock(ecLimit limit)
{
    if (limit == GetLimitRock())
        return;
    TChangeScope scope(GetParent());
    limitRock_ = limit;
    MarkModified();
    Recalculate();
}

void TRepresentiveNValueCalcObject::SetMaxSoil(int32_t value)
{
    if (value == GetMaxSoil())
        return;
    TChangeScope scope(GetParent());
    maxSoil_ = value;
    MarkModified();
    Recalculate();
}

void TRepresentiveNValueCalcObject::SetMaxRock(int32_t value)
{
    if (value == GetMaxRock())
        return;
    TChangeScope scope(GetParent());
    maxRock_ = value;
    MarkModified();
    Recalculate();
}

void TRepresentiveNValueCalcObject::SetDefaultMethod(ecCalcMethod method)
{
    const ecCalcMethod old = GetDefaultMethod();
    if (method == old)
        return;
    TChangeScope scope(GetParent());
    // Rows that use the old default move to the new one, while rows set to another method keep
    // theirs. A row does not record whether its method was chosen by hand, so one deliberately set
    // to the old default moves as well.
    for (const auto& row : rows_)
        if (row->GetCalcMethod() == old)
            row->SetCalcMethod(method);
    defaultMethod_ = method;
    MarkModified();
    Recalculate();
}

// Takes over the five settings but no rows. Each setter skips an equal value and otherwise
// recalculates by itself; the outer scope compares the state before the first setting with the
// state after the last.
void TRepresentiveNValueCalcObject::ApplySettingsFrom(const TRepresentiveNValueCalcObject& other)
{
    if (&other == this)
        return;
    TChangeScope scope(GetParent());
    SetLimitSoil(other.GetLimitSoil());
    SetMaxSoil(other.GetMaxSoil());
    SetLimitRock(other.GetLimitRock());
    SetMaxRock(other.GetMaxRock());
    SetDefaultMethod(other.GetDefaultMethod());
}

// --- the sheet ------------------------------------------------------------

namespace {

// Built at the first call and kept until the program ends, so the reference passed to the base
// constructor stays valid.
const TCalcReactions& reactions()
{
    // The sheets placed before this one read the old values: they hear of
    // the new ones when the sites change as well.
    static const TCalcReactions table{
        .details = {{2, true, true, nullptr}, {6, false, false, u"group"}, {7, false, true, u"site"},
                    {8, false, true, nullptr}},
        .listened = {kSptName},
    };
    return table;
}

} // namespace

TRepresentiveNValueCalc::TRepresentiveNValueCalc()
    : TCalcSheetOf(QStringLiteral("representive_n_value"), SheetName(), SheetName(), QString(), 1, reactions(),
                   quarn::ecAccuracy::sig_degit_2)
{
}

// Stored values may stay the same while the shown texts change; the snapshot contains those texts,
// so the scope has to be open before the new accuracy is stored.
void TRepresentiveNValueCalc::ChangeAccuracy(quarn::ecAccuracy accuracy)
{
    TChangeScope scope(this);
    StoreAccuracy(accuracy);
    RecalculateAll();
}

// Null also when the object at the index is of another type.
TRepresentiveNValueCalcObject* TRepresentiveNValueCalc::GetNValueObject(int index) const
{
    return dynamic_cast<TRepresentiveNValueCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> MakeRepresentiveNValueCalc()
{
    return std::make_shared<TRepresentiveNValueCalc>();
}

} // namespace calc
