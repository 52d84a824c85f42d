/*
 * Keeps the unit volume weight sheet: data sets with one row per layer, whose value comes from wet
 * density tests, a standard's table or the user. A change of settings rebuilds the columns, then
 * the row list, then gathers the sources and calculates. Edits run inside a change scope that
 * compares the sheet's texts before and after and tells the readers only when they differ. Rows
 * are held by shared pointers, and the loops that calculate work on a copy of the list. The
 * N-value tables belong to the sheet and serve all its data sets.
 */
#include "calc/Unitvolumeweight.h"

#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Registryseam.h"
#include "document/Valueformat.h"
#include "foundation/Idmanager.h"
#include "organize/Basictest.h"
#include "values/Numeric.h"

#include <algorithm>

namespace calc {

namespace unit_volume_weight {

namespace {

// ReadXml skips list children with any other tag, so a changed name would make stored rows vanish
// without a warning.
const QString kRowTag = QStringLiteral("unit_volume_weight_data");
const QString kNValueName = QStringLiteral("代表N値");
const QString kWetDensityTestName = QStringLiteral("湿潤密度試験");

// Joins the sheet's values and the result text of each row into one string, which TChangeScope
// compares for equality. It is never parsed.
QString Snapshot(const TBasicCalc* sheet)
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
                out += QLatin1Char('|');
            }
    }
    return out;
}

// The registry stays detached while a probe row lives: asking for the
// column names or the methods takes no id from the document, so a look at
// the settings page leaves the stored id counter as it was.
class TDetachedRegistry {
public:
    // Remembers the current registry and sets none. The guard must be constructed before the probe
    // row, because locals are destroyed in reverse order and the row's destructor then still runs
    // detached.
    TDetachedRegistry() : saved_(GetCurrentIdManager()) { SetCurrentIdManager(nullptr); }
    ~TDetachedRegistry() { SetCurrentIdManager(saved_); }
    TDetachedRegistry(const TDetachedRegistry&) = delete;
    TDetachedRegistry& operator=(const TDetachedRegistry&) = delete;

private:
    // Borrowed, not owned; it may be null, and then null is what gets restored.
    TIdManager* saved_;
};

} // namespace

void MarkDocumentModified()
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

QString SheetName()
{
    return QStringLiteral("単位体積重量");
}

// The snapshot is taken here, so a scope must be opened ahead of the first change. Opened later,
// it would find both texts equal and tell nobody.
TChangeScope::TChangeScope(TBasicCalc* sheet) : run_(GetCurrentCalcManager()), sheet_(sheet), before_(Snapshot(sheet))
{
}

// Runs on every way out of the edit. A setting that leaves all values and texts as they were, such
// as a table method no row gets a value from, announces nothing.
TChangeScope::~TChangeScope()
{
    if (!sheet_ || Snapshot(sheet_) == before_)
        return;
    sheet_->Announce(sheet_->GetName());
    sheet_->TellWindow(sheet_->GetName());
}

} // namespace unit_volume_weight

using namespace unit_volume_weight;

// --- the data set ------------------------------------------------------------

TUnitVolumeWeightCalcObject::TUnitVolumeWeightCalcObject(TBasicCalc* parent)
    : TSelectCalcObject(parent, QStringLiteral("unit_volume_weight"), SheetName()),
      calcByWetDensity_(QStringLiteral("calc_by_wet_density"), true),
      tableMethod_(QStringLiteral("table_method"), ecCalcMethod::undefined), user_(QStringLiteral("user"), true),
      rockCalcNexco2_(QStringLiteral("rock_calc_nexco2"), false),
      selectByNValue_(QStringLiteral("select_by_n_value"), false),
      useConstruction_(QStringLiteral("use_construction"), false)
{
    // A first choice from the document's options; SetGroup replaces it once the data set is known.
    if (TDataManager* document = GetCurrentDataManager())
        ApplyCompliantStandard(document->GetOptions().GetCompliantStandard());
}

TUnitVolumeWeightCalcObject::TUnitVolumeWeightCalcObject(TBasicCalc* parent, const TUnitVolumeWeightCalcObject& source)
    : TSelectCalcObject(parent, source), calcByWetDensity_(source.calcByWetDensity_), tableMethod_(source.tableMethod_),
      user_(source.user_), rockCalcNexco2_(source.rockCalcNexco2_), selectByNValue_(source.selectByNValue_),
      useConstruction_(source.useConstruction_)
{
    // The rows are cloned for this object. Copying the shared pointers would make both data sets
    // edit the same rows.
    rows_.reserve(source.rows_.size());
    for (const auto& row : source.rows_)
        rows_.push_back(row->CloneForObject(this));
}

TUnitVolumeWeightCalcObject::~TUnitVolumeWeightCalcObject() = default;

// Only the table method is set; the other switches keep their values. The standards chosen for
// road_earthwork and nexco are ones for which HasNValueTables is false, so GetTableData gives null
// for them.
void TUnitVolumeWeightCalcObject::ApplyCompliantStandard(ecCompliantStandard standard)
{
    switch (standard) {
    case ecCompliantStandard::construction:
        tableMethod_ = ecCalcMethod::by_construction;
        break;
    case ecCompliantStandard::road_earthwork:
        tableMethod_ = ecCalcMethod::by_road_earthwork_embank_b;
        break;
    case ecCompliantStandard::road_bridge:
        tableMethod_ = ecCalcMethod::by_road_bridge_common;
        break;
    case ecCompliantStandard::nexco:
        tableMethod_ = ecCalcMethod::by_nexco_1_earthwork;
        break;
    case ecCompliantStandard::railroad:
        tableMethod_ = ecCalcMethod::by_railroad_soil;
        break;
    // Any other standard leaves the present method, which is undefined in a newly made data set.
    default:
        break;
    }
}

void TUnitVolumeWeightCalcObject::SetGroup(int32_t groupId)
{
    // Must be read before the base class stores the new id. Only the first assignment takes over
    // the data set's standard; a later one keeps the method chosen meanwhile.
    const bool hadGroup = !quarn::IsNoValue(GetGroupId());
    TSelectCalcObject::SetGroup(groupId);
    if (hadGroup)
        return;
    if (group::TGroup* dataSet = GetGroup())
        ApplyCompliantStandard(dataSet->GetCompliantStandard());
}

bool TUnitVolumeWeightCalcObject::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    bool result = true;
    // A report that is taken here ends with the result it filled in; everything else goes on to
    // the base class.
    if (TakeReferenceReport(kind, detail, result))
        return result;
    return TSelectCalcObject::OnChange(kind, detail, sender);
}

bool TUnitVolumeWeightCalcObject::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    return RemoveRecordedRow(rows_, kind, detail, sender);
}

bool TUnitVolumeWeightCalcObject::ReadXml(quarn::TXmlNode* element)
{
    if (!calcByWetDensity_.Load(element, false) || !tableMethod_.Load(element, false) || !user_.Load(element, false))
        return false;
    if (!TSelectCalcObject::ReadXml(element))
        return false;
    if (!rockCalcNexco2_.Load(element, false) || !selectByNValue_.Load(element, false) ||
        !useConstruction_.Load(element, false))
        return false;
    // Rows come after the settings because each is constructed with this object as its source of
    // settings. A missing list is valid and leaves the data set without rows.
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
        // Counts row elements from 1, damaged ones included, so the warning names the place in the
        // stored list. If the second of three fails, it says 2 and two rows remain.
        ++position;
        auto row = std::make_shared<TUnitVolumeWeightCalcData>(this, kRowTag, this);
        if (row->LoadElement(child)) {
            rows_.push_back(std::move(row));
            continue;
        }
        // One damaged row costs only itself.
        if (registry) {
            QString groupName;
            if (group::TGroup* dataSet = GetGroup())
                groupName = dataSet->GetName();
            registry->AddLoadWarning(QStringLiteral("単位体積重量のデータセット「%1」の%2行目を読み込めませんでした")
                                         .arg(groupName)
                                         .arg(position));
        }
    }
    return true;
}

bool TUnitVolumeWeightCalcObject::WriteXml(quarn::TXmlNode* element)
{
    if (!TSelectCalcObject::WriteXml(element))
        return false;
    if (!calcByWetDensity_.Save(element) || !tableMethod_.Save(element) || !user_.Save(element) ||
        !rockCalcNexco2_.Save(element) || !selectByNValue_.Save(element) || !useConstruction_.Save(element))
        return false;
    // The list element is written even when there are no rows. A failing row ends the whole save
    // with false.
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("calc_data"));
    if (!list)
        return false;
    for (const auto& row : rows_)
        if (!row->Save(list))
            return false;
    return true;
}

bool TUnitVolumeWeightCalcObject::BuildColumnNames()
{
    // The probe row has no owner and takes only the settings from this object; the guard stands
    // first so that it outlives the row.
    TDetachedRegistry detached;
    TUnitVolumeWeightCalcData row(nullptr, QString(), this);
    return row.ListColumnNames(*GetColumnNames());
}

bool TUnitVolumeWeightCalcObject::FillMethodItem(QStringList& methods)
{
    TDetachedRegistry detached;
    TUnitVolumeWeightCalcData row(nullptr, QString(), this);
    auto* result = row.GetTypedResultColumn();
    // Without a result column the full list of captions is offered.
    methods = result ? *result->GetMethodNames() : *MethodCaptions();
    return true;
}

bool TUnitVolumeWeightCalcObject::IsMethodEnabled(const QString& method)
{
    // Bound by position: caption 0 is the wet density method, 1 the table method, 2 the user's
    // value. Reordering the captions would switch the wrong method on or off.
    const QStringList& captions = *MethodCaptions();
    if (method == captions.at(0))
        return GetCalcByWetDensity();
    if (method == captions.at(1))
        return GetTableMethod() != ecCalcMethod::undefined;
    if (method == captions.at(2))
        return GetUser();
    return false;
}

TBasicCalcData* TUnitVolumeWeightCalcObject::GetData(int index) const
{
    return GetRow(index);
}

TUnitVolumeWeightCalcData* TUnitVolumeWeightCalcObject::GetRow(int index) const
{
    // The pointer is valid only while the row stays in the list; GetSharedRow is for callers that
    // must outlast a rebuild.
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return rows_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TUnitVolumeWeightCalcData> TUnitVolumeWeightCalcObject::GetSharedRow(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return {};
    return rows_[static_cast<size_t>(index)];
}

TUnitVolumeWeightCalc* TUnitVolumeWeightCalcObject::GetCalc() const
{
    return dynamic_cast<TUnitVolumeWeightCalc*>(GetParent());
}

std::shared_ptr<TBasicCalcObject> TUnitVolumeWeightCalcObject::Clone(TBasicCalc* parent) const
{
    return std::make_shared<TUnitVolumeWeightCalcObject>(parent, *this);
}

// Sorts the test rows of this data set once, so that a pass over many layers need not search the
// test for each. The callers ignore the result and look at test, which is null when the method is
// off or there is no such test.
bool TUnitVolumeWeightCalcObject::IndicesByLayer(organize::TBasicTest*& test,
                                                 std::unordered_map<int32_t, std::vector<int>>& byLayer) const
{
    byLayer.clear();
    test = GetCalcByWetDensity() ? CurrentWetDensityTest() : nullptr;
    if (!test)
        return false;
    test->GetDataIndicesByLayer(GetGroupId(), true, byLayer);
    return true;
}

void TUnitVolumeWeightCalcObject::CollectRow(TUnitVolumeWeightCalcData& row, organize::TBasicTest* test,
                                             const std::unordered_map<int32_t, std::vector<int>>& byLayer,
                                             bool& collected) const
{
    // Without the test, or for a row without layer (every layer), the row
    // gathers by itself.
    if (!test || quarn::IsNoValue(row.GetLayerId())) {
        collected = row.CollectSources();
        return;
    }
    // A layer missing from the map has no test rows in this data set, so it is given an empty
    // selection instead of searching again.
    static const std::vector<int> none;
    auto found = byLayer.find(row.GetLayerId());
    collected = row.CollectFrom(test, found == byLayer.end() ? none : found->second);
}

std::shared_ptr<TUnitVolumeWeightCalcData>
TUnitVolumeWeightCalcObject::NewRow(int32_t layerId, organize::TBasicTest* test, const std::vector<int>* indices)
{
    auto row = std::make_shared<TUnitVolumeWeightCalcData>(this, kRowTag, this);
    // The layer must be set before gathering and calculating, which both depend on it. The
    // qualified call runs the base version alone.
    row->TBasicLayerCalcData::SetLayer(layerId);
    if (test && indices)
        row->CollectFrom(test, *indices);
    else
        row->CollectSources();
    row->CalculateColumns(false);
    return row;
}

// Brings the list in line with the layers the data set uses: existing rows are kept and gather
// again, missing ones are made, the rest dropped. Kept rows are not calculated here, so SetMethods
// calls Recalculate afterwards.
void TUnitVolumeWeightCalcObject::RebuildDatas()
{
    TDataManager* document = GetCurrentDataManager();
    TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
    std::vector<int> positions;
    if (group::TGroup* dataSet = GetGroup())
        dataSet->GetUsedLayerIndexes(positions);
    organize::TBasicTest* test = nullptr;
    std::unordered_map<int32_t, std::vector<int>> byLayer;
    IndicesByLayer(test, byLayer);
    std::unordered_map<int32_t, std::shared_ptr<TUnitVolumeWeightCalcData>> byId;
    // Walking backwards lets the first of several rows with one layer win, as it is written last:
    // with rows A1, B, A2 the entry for A ends as A1.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        byId[(*it)->GetLayerId()] = *it;
    std::vector<std::shared_ptr<TUnitVolumeWeightCalcData>> list;
    bool created = false;
    static const std::vector<int> none;
    for (int position : positions) {
        if (!strata || position < 0 || position >= strata->GetLayerCount())
            continue;
        const int32_t layerId = strata->GetLayerIdAt(position);
        auto found = byId.find(layerId);
        if (found != byId.end()) {
            // An empty entry marks a layer already placed, so a position listed twice gives no
            // second row.
            if (!found->second)
                continue;
            bool collected = false;
            CollectRow(*found->second, test, byLayer, collected);
            list.push_back(found->second);
            // One row per layer.
            found->second.reset();
            continue;
        }
        auto indices = byLayer.find(layerId);
        list.push_back(NewRow(layerId, test, indices == byLayer.end() ? &none : &indices->second));
        byId[layerId] = nullptr;
        created = true;
    }
    // With nothing created, the new list holds distinct existing rows only; equal sizes then mean
    // that none was dropped.
    if (!created && list.size() == rows_.size())
        return;
    rows_ = std::move(list);
}

void TUnitVolumeWeightCalcObject::Recalculate()
{
    organize::TBasicTest* test = nullptr;
    std::unordered_map<int32_t, std::vector<int>> byLayer;
    IndicesByLayer(test, byLayer);
    // The copy keeps each row alive and the loop valid even if the list changes during a
    // calculation.
    const auto rows = rows_;
    for (const auto& row : rows) {
        // The table is looked up before the calculation that reads it, since the standard or the
        // sheet's tables may have been replaced since the last time.
        if (TByTableColumn* table = row->GetTableColumn())
            table->ResolveTable();
        bool collected = false;
        CollectRow(*row, test, byLayer, collected);
        // Afresh: a value read at the layer's N value, or a mean of
        // corrected wet densities, must follow its inputs.
        row->CalculateColumns(true);
    }
}

bool TUnitVolumeWeightCalcObject::OnSiteChanged(int, int32_t siteId)
{
    group::TGroup* dataSet = GetGroup();
    if (!dataSet)
        return false;
    // An unset site stands for all sites and passes; a given site outside this data set cannot
    // affect its rows.
    if (!quarn::IsNoValue(siteId) && !dataSet->ContainsSite(siteId))
        return false;
    organize::TBasicTest* test = nullptr;
    std::unordered_map<int32_t, std::vector<int>> byLayer;
    IndicesByLayer(test, byLayer);
    bool changed = false;
    const auto rows = rows_;
    for (const auto& row : rows) {
        bool collected = false;
        CollectRow(*row, test, byLayer, collected);
        // A row that gathered nothing new is not calculated. The loop goes on after the first
        // change, so the later rows become current too.
        if (collected && row->Recalculate())
            changed = true;
    }
    return changed;
}

bool TUnitVolumeWeightCalcObject::OnLayerChanged(int kind, int32_t layerId)
{
    // Kind 3 removes the layer's row. Callers that iterate over the rows must hold a copy of the
    // list.
    if (kind == 3) {
        auto it =
            std::find_if(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); });
        if (it == rows_.end())
            return false;
        rows_.erase(it);
        return true;
    }
    if (kind == 1) {
        // Returning false here also makes a repeated report of the same layer harmless.
        if (std::any_of(rows_.begin(), rows_.end(), [layerId](const auto& row) { return row->IsLayer(layerId); }))
            return false;
        TDataManager* document = GetCurrentDataManager();
        TStrataRegistry* strata = document ? document->GetStrataRegistry() : nullptr;
        if (!strata)
            return false;
        organize::TBasicTest* test = nullptr;
        std::unordered_map<int32_t, std::vector<int>> byLayer;
        IndicesByLayer(test, byLayer);
        std::unordered_map<int32_t, std::shared_ptr<TUnitVolumeWeightCalcData>> byId;
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
            byId[(*it)->GetLayerId()] = *it;
        static const std::vector<int> none;
        std::vector<std::shared_ptr<TUnitVolumeWeightCalcData>> list;
        bool created = false;
        // Goes through all layers of the strata, not just the reported one, and so puts the list
        // in strata order. With layers A, B, C and a row for C only, a report of B makes rows for
        // A and B ahead of C.
        for (int i = 0; i < strata->GetLayerCount(); ++i) {
            const int32_t id = strata->GetLayerIdAt(i);
            auto found = byId.find(id);
            if (found != byId.end()) {
                if (found->second)
                    list.push_back(found->second);
                // Emptied after use, so the same id met again is skipped.
                found->second.reset();
                continue;
            }
            auto indices = byLayer.find(id);
            list.push_back(NewRow(id, test, indices == byLayer.end() ? &none : &indices->second));
            byId[id] = nullptr;
            created = true;
        }
        if (!created && list.size() == rows_.size())
            return false;
        rows_ = std::move(list);
        return true;
    }
    return TSelectCalcObject::OnLayerChanged(kind, layerId);
}

void TUnitVolumeWeightCalcObject::SetMethods(bool calcByWetDensity, ecCalcMethod tableMethod, bool user,
                                             bool rockCalcNexco2, bool selectByNValue, bool useConstruction)
{
    // Equal settings return before the scope opens, which spares two snapshots and leaves the
    // document unmodified.
    if (calcByWetDensity == GetCalcByWetDensity() && tableMethod == GetTableMethod() && user == GetUser() &&
        rockCalcNexco2 == GetRockCalcNexco2() && selectByNValue == GetSelectByNValue() &&
        useConstruction == GetUseConstruction())
        return;
    TChangeScope scope(GetParent());
    calcByWetDensity_ = calcByWetDensity;
    tableMethod_ = tableMethod;
    user_ = user;
    rockCalcNexco2_ = rockCalcNexco2;
    selectByNValue_ = selectByNValue;
    useConstruction_ = useConstruction;
    MarkDocumentModified();
    const auto rows = rows_;
    // The order matters: the columns must match the new methods before RebuildDatas gathers
    // sources into them, and Recalculate needs the final list.
    for (const auto& row : rows)
        row->RebuildColumns(*this);
    RebuildDatas();
    Recalculate();
}

void TUnitVolumeWeightCalcObject::ApplySettingsFrom(const TUnitVolumeWeightCalcObject& other)
{
    if (&other == this)
        return;
    // Only the six method settings are taken over; group and rows stay, and SetMethods does the
    // announcing.
    SetMethods(other.GetCalcByWetDensity(), other.GetTableMethod(), other.GetUser(), other.GetRockCalcNexco2(),
               other.GetSelectByNValue(), other.GetUseConstruction());
}

// --- the sheet ---------------------------------------------------------------

namespace {

const TCalcReactions& reactions()
{
    // The readers of this sheet hear of the new weights when the sites
    // change as well.
    static const TCalcReactions table{
        .details = {{2, true, true, nullptr}, {6, false, false, u"group"}, {7, false, true, u"site"},
                    {8, false, true, nullptr}},
        // The wet-density window writes its copy back without telling the
        // sources' references: its stored edit is heard by the test's name.
        .listened = {kNValueName, kWetDensityTestName},
    };
    return table;
}

} // namespace

TUnitVolumeWeightCalc::TUnitVolumeWeightCalc()
    : TCalcSheetOf(QStringLiteral("unit_volume_weight"), SheetName(), SheetName(), QStringLiteral("kN/m^3"), 2,
                   reactions(), quarn::ecAccuracy::sub_decimal_1),
      tableIsNumeric_(QStringLiteral("table_is_numeric"), true)
{
}

bool TUnitVolumeWeightCalc::ReadXml(quarn::TXmlNode* element)
{
    if (!TCalcSheetOf::ReadXml(element) || !tableIsNumeric_.Load(element, false))
        return false;
    // A document without this element keeps the tables the sheet already has, with no warning.
    if (quarn::TXmlNode* node = element->FindChild(tables_.GetKey())) {
        // Read into a separate object, so a failure halfway cannot leave a mixture of old and new
        // tables.
        TNValueToUvwObject read;
        if (read.LoadNode(node)) {
            tables_ = read;
        } else {
            // Replaced in the open document only: the user learns of it
            // before a save makes it final.
            tables_.BuildDefaults();
            if (TCalcManager* registry = GetCurrentCalcManager())
                registry->AddLoadWarning(
                    QStringLiteral("単位体積重量の換算表を読み込めなかったため、標準値に置き換えました"));
        }
    }
    return true;
}

bool TUnitVolumeWeightCalc::WriteXml(quarn::TXmlNode* element)
{
    return TCalcSheetOf::WriteXml(element) && tableIsNumeric_.Save(element) && tables_.Save(element);
}

QString TUnitVolumeWeightCalc::FormatValue(const quarn::TValiant& value) const
{
    // An empty value and the no-value number both show as empty text, never as a figure.
    if (value.IsEmpty())
        return QString();
    const double number = value.ToDouble();
    if (quarn::IsNoValueDouble(number))
        return QString();
    const auto accuracy = static_cast<int32_t>(GetAccuracy());
    // Rounding and formatting take the same accuracy, so the digits shown are those of the rounded
    // number.
    return FormatFixedByOption(RoundByOption(number, accuracy), accuracy);
}

void TUnitVolumeWeightCalc::ChangeAccuracy(quarn::ecAccuracy accuracy)
{
    TChangeScope scope(this);
    StoreAccuracy(accuracy);
    // Needed although only the display seems to change: while the table is not numeric,
    // GetTableAccuracy follows the sheet's accuracy.
    RecalculateAll();
}

void TUnitVolumeWeightCalc::SetTableIsNumeric(bool numeric)
{
    if (numeric == GetTableIsNumeric())
        return;
    TChangeScope scope(this);
    tableIsNumeric_ = numeric;
    MarkDocumentModified();
    RecalculateAll();
}

quarn::ecAccuracy TUnitVolumeWeightCalc::GetTableAccuracy() const
{
    return GetTableIsNumeric() ? quarn::ecAccuracy::numeric : GetAccuracy();
}

const TNValueToUvwData* TUnitVolumeWeightCalc::GetTableData(by_table::ecCalcMethod method)
{
    // Standards without N-value tables are turned away first, so that asking for
    // by_road_earthwork_embank_b, for example, does not add an entry.
    if (!by_table::HasNValueTables(method))
        return nullptr;
    try {
        // May add the data on first use, which is why the method is not const. A thrown bool
        // becomes null; other exceptions pass on to the caller.
        return &tables_.GetOrAddData(method);
    } catch (bool) {
        return nullptr;
    }
}

void TUnitVolumeWeightCalc::SetNValueTables(const TNValueToUvwObject& tables)
{
    // Comparing whole tables keeps an unchanged set from marking the document modified and
    // recalculating every data set.
    if (tables == tables_)
        return;
    TChangeScope scope(this);
    tables_ = tables;
    MarkDocumentModified();
    RecalculateAll();
}

TUnitVolumeWeightCalcObject* TUnitVolumeWeightCalc::GetUnitVolumeWeightObject(int index) const
{
    return dynamic_cast<TUnitVolumeWeightCalcObject*>(GetObject(index));
}

std::shared_ptr<TBasicCalc> MakeUnitVolumeWeightCalc()
{
    return std::make_shared<TUnitVolumeWeightCalc>();
}

} // namespace calc

calc::TUnitVolumeWeightCalcData* FindUnitVolumeWeightCalcData(TIdManager* registry, int32_t id)
{
    if (!registry || quarn::IsNoValue(id))
        return nullptr;
    // An id that now belongs to an object of another type gives null, just like an unset id.
    return dynamic_cast<calc::TUnitVolumeWeightCalcData*>(registry->FindObject(id));
}
