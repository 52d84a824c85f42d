/*
 * Derives the wave velocities of one layer by several methods and lets a result column adopt one
 * of them. Each method column first gathers its sources through CollectSources, then turns them
 * into a value in Calculate; TResultColumn reads the chosen sibling column of the same row. PS
 * logging intervals become TSpeedData cells, and layer boundaries become TSection entries carrying
 * N values. A TCollectCache, shared during a recalculation or made for a single call, indexes the
 * source tables by layer or site. Changes climb from cell or section to column to row, while
 * removals are recorded first and carried out later.
 */
#include "calc/Representivepscolumn.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Representivenvalue.h"
#include "calc/Representivenvaluedata.h"
#include "calc/Representivepscalc.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Registryseam.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "values/Numformat.h"
#include "values/Numtext.h"
#include "values/Statistics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace calc::representive_ps {

namespace {

// The key by which FillPS asks the organize manager for the PS logging test. Without a test under
// it, HasPSLogging stays false and the PS columns leave their cells as they are.
const QString kPSCode = QStringLiteral("B1122");

bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value);
}

// Two empty values count as equal and an empty one differs from every number; otherwise the
// comparison is exact. The change handlers rely on this to stay quiet when a recalculation ends
// where it began, so that a value going from empty to empty tells no one.
bool sameReal(double a, double b)
{
    if (quarn::IsNoValueDouble(a) || quarn::IsNoValueDouble(b))
        return quarn::IsNoValueDouble(a) && quarn::IsNoValueDouble(b);
    return a == b;
}

// Null for a null column and for an owner of another row class, so callers must test the result
// before using it.
TRepresentivePSCalcData* rowOf(const TBasicColumn* column)
{
    return column ? dynamic_cast<TRepresentivePSCalcData*>(column->GetOwner()) : nullptr;
}

// The row's layer name and data set for the load warnings.
QString placeOf(const TBasicColumn* column)
{
    // Every link may be absent while a document loads: without a row the text is empty, and
    // without a data set just the group name stays blank.
    TRepresentivePSCalcData* row = rowOf(column);
    if (!row)
        return QString();
    QString groupName;
    if (TBasicCalcObject* object = row->GetParent())
        if (group::TGroup* dataSet = object->GetGroup())
            groupName = dataSet->GetName();
    return QStringLiteral("代表せん断速度のデータセット「%1」の層「%2」の列「%3」")
        .arg(groupName, row->GetLayerName(), column->GetName());
}

// Without a current registry the warning is dropped, so that reading goes on all the same.
void warn(const QString& text)
{
    if (TCalcManager* registry = GetCurrentCalcManager())
        registry->AddLoadWarning(text);
}

// Every occurrence of each remark taken out of the text.
QString withoutRemarks(QString text)
{
    for (const QString& remark : {RemarkBelowOne(), RemarkAbove25(), RemarkAbove50()})
        text.remove(remark, Qt::CaseSensitive);
    return text;
}

// The soil groups the formulas distinguish. sand_gravel stands apart from gravelly because the
// methods place it differently: CalculateForConstruction gives both the same coefficients, while
// TSection::Calculate gives sand_gravel the sandy factor 1.1 instead of 1.4.
enum class ecClassGroup { none, cohesive, sandy, gravelly, sand_gravel };

ecClassGroup classGroupOf(ecRockSoilType type)
{
    switch (type) {
    case ecRockSoilType::cray:
    case ecRockSoilType::silt:
    case ecRockSoilType::fine_soil:
        return ecClassGroup::cohesive;
    case ecRockSoilType::sand:
    case ecRockSoilType::sandy_soil:
    case ecRockSoilType::sand_with_gravel:
        return ecClassGroup::sandy;
    case ecRockSoilType::gravel:
    case ecRockSoilType::gravely_soil:
        return ecClassGroup::gravelly;
    case ecRockSoilType::sand_gravel:
        return ecClassGroup::sand_gravel;
    // A class without a group, including one that still has to be taken from the layer, yields no
    // velocity by the N-value methods. A new class must be added above to get one.
    default:
        return ecClassGroup::none;
    }
}

// Null for a template row, which has no data set object, and whenever no recalculation has set a
// cache on the object.
TCollectCache* cacheOf(const TRepresentivePSCalcData* row)
{
    TRepresentivePSCalcObject* object = row ? row->GetPSObject() : nullptr;
    return object ? object->GetCollectCache() : nullptr;
}

// The cache of the recalculation under way, or one made for this call.
class TCacheUse {
public:
    // Inside a whole recalculation all rows share one cache, so the source tables are walked once
    // instead of once per row. Outside it a private cache is built. References handed out by the
    // cache must not outlive this object, since it may own the cache.
    explicit TCacheUse(const TRepresentivePSCalcData* row) : cache_(cacheOf(row))
    {
        if (!cache_) {
            own_ = std::make_unique<TCollectCache>(row ? row->GetPSObject() : nullptr);
            cache_ = own_.get();
        }
    }
    TCollectCache& operator*() const { return *cache_; }
    TCollectCache* operator->() const { return cache_; }

private:
    // Set only when the cache was made here; a borrowed one belongs to the recalculation and is
    // not deleted.
    std::unique_ptr<TCollectCache> own_;
    TCollectCache* cache_;
};

} // namespace

// The three remarks are appended to the stored comment and later removed by exact text match.
// Changing a wording here would leave the old remark standing in comments that already contain it.
QString RemarkBelowOne()
{
    return QStringLiteral("N<1のため参考値");
}

QString RemarkAbove25()
{
    return QStringLiteral("N>25のため参考値");
}

QString RemarkAbove50()
{
    return QStringLiteral("N>50のため参考値");
}

// Walks from the sheet of kind 1 to its data set and on to the layer's row. A gap at any step
// gives the no-value real, as does a result that is not finite.
double GetRepresentiveNValueOfLayer(int32_t groupId, int32_t layerId)
{
    TCalcManager* registry = GetCurrentCalcManager();
    TBasicCalc* sheet = registry ? registry->FindByKind(1) : nullptr;
    TBasicCalcObject* object = sheet ? sheet->FindObjectByGroup(groupId) : nullptr;
    auto* row = object ? dynamic_cast<TRepresentiveNValueCalcData*>(object->FindDataByLayer(layerId)) : nullptr;
    return row ? FiniteOrNoValue(row->GetResult()) : quarn::NoValueDouble;
}

// --- TCollectCache --------------------------------------------------------

TCollectCache::TCollectCache(const TRepresentivePSCalcObject* object) : object_(object) {}

TCollectCache::~TCollectCache() = default;

// Groups the PS rows of the data set's sites by layer, keeping the table's order within a layer.
// Without a data set no site is filtered out.
void TCollectCache::FillPS()
{
    if (psFilled_)
        return;
    // Set before the search, so that a missing test is looked up once and not again for every
    // layer. The other Fill methods do the same.
    psFilled_ = true;
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    auto* test = tests ? tests->GetTestAs<organize::TPSLoggingTest>(kPSCode) : nullptr;
    if (!test)
        return;
    hasPs_ = true;
    group::TGroup* dataSet = object_ ? object_->GetGroup() : nullptr;
    // Site membership once per site, not once per interval.
    std::unordered_map<int32_t, bool> inSet;
    for (int i = 0; i < test->GetLayeredDataCount(); ++i) {
        organize::TPSLoggingData* row = test->GetLayeredData(i);
        if (!row)
            continue;
        if (dataSet) {
            const int32_t siteId = row->GetSiteId();
            auto found = inSet.find(siteId);
            if (found == inSet.end())
                found = inSet.emplace(siteId, dataSet->ContainsSite(siteId)).first;
            if (!found->second)
                continue;
        }
        psByLayer_[row->GetLayerId()].push_back(row);
    }
}

bool TCollectCache::HasPSLogging()
{
    FillPS();
    return hasPs_;
}

// The reference points into the cache, or to a shared empty list for a layer without rows. It
// holds for the life of the cache, since the map is filled once and not altered afterwards.
const std::vector<organize::TPSLoggingData*>& TCollectCache::PSRowsOfLayer(int32_t layerId)
{
    static const std::vector<organize::TPSLoggingData*> none;
    FillPS();
    auto found = psByLayer_.find(layerId);
    return found == psByLayer_.end() ? none : found->second;
}

// Indexes the SPT rows by site under the middle of their start and end depths; a row without a
// middle depth is left out. No filter by data set is needed: the rows are fetched by the site of a
// boundary, and those boundaries come from the data set's own sites.
void TCollectCache::FillSpt()
{
    if (sptFilled_)
        return;
    sptFilled_ = true;
    organize::TSpt* spt = representive_n_value::CurrentSpt();
    if (!spt)
        return;
    hasSpt_ = true;
    for (int i = 0; i < spt->GetDataCount(); ++i) {
        organize::TSptData* row = spt->GetSptData(i);
        if (!row)
            continue;
        const quarn::TDepth middle = quarn::TDepth::Middle(row->GetStDepth(), row->GetEdDepth());
        if (!middle.IsNoValue())
            sptBySite_[row->GetSiteId()].push_back({middle.GetRawValue(), row});
    }
    // By depth, the table's order kept among equal depths: a section takes
    // its rows by a search instead of a walk of the site's rows.
    for (auto& [site, rows] : sptBySite_)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TSptAtDepth& a, const TSptAtDepth& b) { return a.middle < b.middle; });
}

bool TCollectCache::HasSpt()
{
    FillSpt();
    return hasSpt_;
}

const std::vector<TCollectCache::TSptAtDepth>& TCollectCache::SptRowsOfSite(int32_t siteId)
{
    static const std::vector<TSptAtDepth> none;
    FillSpt();
    auto found = sptBySite_.find(siteId);
    return found == sptBySite_.end() ? none : found->second;
}

// Turns the boundary list of each site into intervals. Boundaries store their lower depth only, so
// the top is carried along from the one above: lower depths 2 m and 5 m for layers A and B give A
// 0 to 2 m and B 2 to 5 m. A layer met twice in a site gets two occurrences.
void TCollectCache::FillOccurrences()
{
    if (occurrencesFilled_)
        return;
    occurrencesFilled_ = true;
    group::TGroup* dataSet = object_ ? object_->GetGroup() : nullptr;
    if (!dataSet)
        return;
    const int siteCount = dataSet->GetSites().GetCount();
    for (int s = 0; s < siteCount; ++s) {
        TSite* site = dataSet->GetSite(s);
        if (!site)
            continue;
        // The first layer of a site starts at depth zero. This must be reset for each site, or the
        // first interval would begin at the bottom of the previous site.
        quarn::TDepth top(static_cast<int32_t>(0));
        for (int b = 0; b < site->GetLayerDepthCount(); ++b) {
            TLayerDepth* boundary = site->GetLayerDepth(b);
            if (!boundary)
                continue;
            occurrences_[boundary->GetLayerId()].push_back({boundary, top});
            // An empty lower depth is carried on as well, so the next occurrence has an empty top;
            // CollectSources then makes no section for either of them.
            top = boundary->GetLowerDepth();
        }
    }
}

const std::vector<TCollectCache::TOccurrence>& TCollectCache::OccurrencesOfLayer(int32_t layerId)
{
    static const std::vector<TOccurrence> none;
    FillOccurrences();
    auto found = occurrences_.find(layerId);
    return found == occurrences_.end() ? none : found->second;
}

// Indexes the rows of the representative N sheet (kind 1) that belongs to the same group as the
// asking data set. Without such an object the map stays empty and each look-up gives null.
void TCollectCache::FillNValue()
{
    if (nFilled_)
        return;
    nFilled_ = true;
    TCalcManager* registry = GetCurrentCalcManager();
    TBasicCalc* sheet = registry ? registry->FindByKind(1) : nullptr;
    TBasicCalcObject* object = sheet && object_ ? sheet->FindObjectByGroup(object_->GetGroupId()) : nullptr;
    if (!object)
        return;
    for (int i = 0; i < object->GetDataCount(); ++i) {
        auto* row = dynamic_cast<TBasicLayerCalcData*>(object->GetData(i));
        // The first row of a layer, as the look-up by layer finds it.
        if (row)
            nByLayer_.emplace(row->GetLayerId(), row);
    }
}

TBasicCalcData* TCollectCache::NValueRowOfLayer(int32_t layerId)
{
    FillNValue();
    auto found = nByLayer_.find(layerId);
    return found == nByLayer_.end() ? nullptr : found->second;
}

// --- TSpeedData -----------------------------------------------------------

TSpeedData::TSpeedData(TByPSColumn* owner)
    : TSourceData(owner, QStringLiteral("speed_data")), column_(owner),
      speed_(QStringLiteral("speed"), quarn::NoValueDouble), length_(QStringLiteral("length"), quarn::NoValueDouble)
{
}

// The copy belongs to the column passed in, not to the column of the source cell, so that its
// changes are reported to the new column.
TSpeedData::TSpeedData(TByPSColumn* owner, const TSpeedData& source)
    : TSourceData(owner, source), column_(owner), speed_(source.speed_), length_(source.length_)
{
}

TSpeedData::~TSpeedData() = default;

// Kind 3 empties the cell and asks the column to drop it. Any other change reads the row again and
// is passed on only when speed or length really differs, which keeps edits of unrelated fields
// from setting off the sheet.
bool TSpeedData::OnChange(int kind, int, TBaseIdRefObject*)
{
    if (kind == 3) {
        speed_ = quarn::NoValueDouble;
        length_ = quarn::NoValueDouble;
        return column_ ? column_->OnChange(kind, 2, this) : true;
    }
    const double speed = GetSpeed();
    const double length = GetLength();
    UpdateFromRow();
    if (sameReal(speed, GetSpeed()) && sameReal(length, GetLength()))
        return true;
    return column_ ? column_->OnChange(kind, 2, this) : true;
}

bool TSpeedData::ReadXml(quarn::TXmlNode* element)
{
    if (!TSourceData::ReadXml(element) || !speed_.Load(element, false) || !length_.Load(element, false))
        return false;
    // A stored number that is not finite is turned into no value here, so that it cannot spread
    // through the sums of ComputeStatistics.
    speed_ = FiniteOrNoValue(speed_.GetValue());
    length_ = FiniteOrNoValue(length_.GetValue());
    return true;
}

bool TSpeedData::WriteXml(quarn::TXmlNode* element)
{
    return TSourceData::WriteXml(element) && speed_.Save(element) && length_.Save(element);
}

// The values are taken over at once, so a cell just made by CollectFrom has its speed and length
// before the first calculation.
void TSpeedData::SetReference(int32_t id)
{
    TSourceData::SetReference(id);
    UpdateFromRow();
}

// The row is looked up by id on each call instead of being held as a pointer, so a row that has
// gone, or an id that now names another kind of object, gives null.
organize::TPSLoggingData* TSpeedData::GetPSLoggingData() const
{
    const int32_t id = GetSourceId();
    TIdManager* ids = GetCurrentIdManager();
    if (quarn::IsNoValue(id) || !ids)
        return nullptr;
    return dynamic_cast<organize::TPSLoggingData*>(ids->FindObject(id));
}

// Both values are cleared first, so a missing row or an empty field leaves no old number behind.
// True means that the row was found, not that it held values.
bool TSpeedData::UpdateFromRow()
{
    speed_ = quarn::NoValueDouble;
    length_ = quarn::NoValueDouble;
    organize::TPSLoggingData* row = GetPSLoggingData();
    if (!row)
        return false;
    if (!quarn::IsNoValue(row->GetSpeed()))
        speed_ = static_cast<double>(row->GetSpeed());
    const quarn::TDepth& top = row->GetStDepth();
    const quarn::TDepth& bottom = row->GetEdDepth();
    // Difference copies the bottom when the top is empty: no length then.
    if (!top.IsNoValue() && !bottom.IsNoValue())
        length_ = FiniteOrNoValue(quarn::TDepth::Difference(bottom, top).GetValue());
    return true;
}

// --- TByPSColumn ----------------------------------------------------------

TByPSColumn::TByPSColumn(TBasicCalcData* owner, const QString& name, ecPSType type)
    : TBasicCalcColumn(owner, QStringLiteral("by_ps"), name), psType_(QStringLiteral("ps_type"), type),
      totalLength_(QStringLiteral("total_length"), quarn::NoValueDouble),
      average_(QStringLiteral("average"), quarn::NoValueDouble),
      weightedAverage_(QStringLiteral("weighted_average"), quarn::NoValueDouble),
      min_(QStringLiteral("min"), quarn::NoValueDouble), max_(QStringLiteral("max"), quarn::NoValueDouble),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

TByPSColumn::TByPSColumn(TBasicCalcData* owner, const TByPSColumn& source)
    : TBasicCalcColumn(owner, source), psType_(source.psType_), totalLength_(source.totalLength_),
      average_(source.average_), weightedAverage_(source.weightedAverage_), modes_(source.modes_), min_(source.min_),
      max_(source.max_), result_(source.result_), comment_(source.comment_)
{
    // The cells are copied one by one rather than shared: each holds a pointer to its column, and
    // a shared cell would go on reporting to the source column.
    cells_.reserve(source.cells_.size());
    for (const auto& cell : source.cells_)
        cells_.push_back(std::make_shared<TSpeedData>(this, *cell));
}

TByPSColumn::~TByPSColumn() = default;

// A removal (kind 3, detail 2) is only recorded. The sending cell is still inside its own OnChange
// at this point, and erasing it now could destroy it while it runs. OnRecordedChange does the
// erasing later.
bool TByPSColumn::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (kind == 3 && detail == 2) {
        if (TIdManager* ids = GetCurrentIdManager())
            ids->RecordChange(this, kind, detail, sender);
        return true;
    }
    return NotifyOwner(2);
}

bool TByPSColumn::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (kind != 3 || detail != 2)
        return true;
    // The sender is compared by address and not used otherwise, so a removal recorded for a cell
    // that is already out of the list does nothing.
    auto it = std::find_if(cells_.begin(), cells_.end(), [sender](const auto& cell) { return cell.get() == sender; });
    if (it == cells_.end())
        return true;
    // Taken before the cell is erased and the column recomputed, since it is what decides whether
    // the owner has to be told.
    const double before = GetResultValue();
    // Held until the list no longer names it.
    std::shared_ptr<TSpeedData> removed = *it;
    cells_.erase(it);
    EnsureCalculated(true);
    if (!sameReal(before, GetResultValue()))
        return NotifyOwner(2);
    return true;
}

// A cell that does not read is skipped with a warning and the others stay, whereas a failing field
// of the column itself makes the whole column fail.
bool TByPSColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !psType_.Load(element, false))
        return false;
    cells_.clear();
    modes_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("speeds"))) {
        int position = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"speed_data")
                continue;
            // Counts the speed_data elements alone, the unreadable ones included, so the number in
            // the warning matches the place in the stored list.
            ++position;
            auto cell = std::make_shared<TSpeedData>(this);
            if (cell->LoadElement(child))
                cells_.push_back(std::move(cell));
            else
                warn(QStringLiteral("%1の区間(%2件目)を読み込めませんでした").arg(placeOf(this)).arg(position));
        }
    }
    if (!totalLength_.Load(element, false) || !average_.Load(element, false) || !weightedAverage_.Load(element, false))
        return false;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("modes"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            // Text that is not a number is kept as an empty mode, the counterpart of WriteXml,
            // which writes an empty element for one.
            if (child->name == u"mode")
                modes_.push_back(FiniteOrNoValue(quarn::TextToFloat(child->text.trimmed(), quarn::NoValueDouble)));
        }
    }
    if (!min_.Load(element, false) || !max_.Load(element, false) || !result_.Load(element, false) ||
        !comment_.Load(element, false))
        return false;
    for (quarn::param::TFloatParam* value : {&totalLength_, &average_, &weightedAverage_, &min_, &max_, &result_})
        *value = FiniteOrNoValue(value->GetValue());
    return true;
}

bool TByPSColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element) || !psType_.Save(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("speeds"));
    if (!list)
        return false;
    for (const auto& cell : cells_)
        if (!cell->Save(list))
            return false;
    if (!totalLength_.Save(element) || !average_.Save(element) || !weightedAverage_.Save(element))
        return false;
    quarn::TXmlNode* modes = element->AddChild(QStringLiteral("modes"));
    if (!modes)
        return false;
    for (double mode : modes_) {
        quarn::TXmlNode* child = modes->AddChild(QStringLiteral("mode"));
        if (!child)
            return false;
        child->text = hasValue(mode) ? quarn::FormatFloatDot(QStringLiteral("0"), mode) : QString();
    }
    return min_.Save(element) && max_.Save(element) && result_.Save(element) && comment_.Save(element);
}

// Resets the derived numbers only. The cells, with their reject marks, and the user's comment
// stay.
void TByPSColumn::ClearStatistics()
{
    totalLength_ = quarn::NoValueDouble;
    average_ = quarn::NoValueDouble;
    weightedAverage_ = quarn::NoValueDouble;
    min_ = quarn::NoValueDouble;
    max_ = quarn::NoValueDouble;
    result_ = quarn::NoValueDouble;
    modes_.clear();
}

// Works on the cells that are not rejected and have both speed and length. Say 150 m/s over 2 m,
// 200 m/s over 3 m and 150 m/s over 1 m: the total is 6 m, the average (150+200+150)/3 = 166.7,
// the weighted average (300+600+150)/6 = 175. Both velocities add up to 3 m, so the modes are 150
// and 200. False when no cell counts.
bool TByPSColumn::ComputeStatistics()
{
    ClearStatistics();
    quarn::TStatistics speeds;
    double lengthSum = 0.0;
    std::vector<double> products;
    // Velocity and accumulated length, in order of first appearance.
    std::vector<std::pair<double, double>> lengths;
    for (const auto& cell : cells_) {
        const double v = cell->GetSpeed();
        const double length = cell->GetLength();
        if (cell->GetReject() || !hasValue(length) || !hasValue(v))
            continue;
        // An empty minimum or maximum means that no cell has been counted yet, so the first
        // velocity sets both.
        if (!hasValue(min_.GetValue()) || min_.GetValue() > v)
            min_ = v;
        if (!hasValue(max_.GetValue()) || max_.GetValue() < v)
            max_ = v;
        speeds.Values.push_back(v);
        lengthSum += length;
        // Speeds are matched exactly. They come from whole-number fields of the test, so equal
        // velocities compare equal as reals.
        auto entry = std::find_if(lengths.begin(), lengths.end(), [v](const auto& pair) { return pair.first == v; });
        if (entry == lengths.end())
            lengths.emplace_back(v, length);
        else
            entry->second += length;
        products.push_back(v * length);
    }
    if (speeds.Values.empty())
        return false;
    speeds.Compute();
    totalLength_ = FiniteOrNoValue(lengthSum);
    average_ = FiniteOrNoValue(speeds.Average);
    // Lengths of zero give no weighted mean (rather than a division by 0).
    if (std::fabs(lengthSum) >= quarn::DoubleEpsilon()) {
        // Rounding in a floating-point sum depends on the order of its terms. Adding the products
        // by size gives the same sum whatever the order of the cells.
        std::sort(products.begin(), products.end());
        double sum = 0.0;
        for (double product : products)
            sum += product;
        weightedAverage_ = FiniteOrNoValue(sum / lengthSum);
    }
    // The modes: every velocity whose accumulated length is the greatest,
    // smallest velocity first. Lengths come from depths of five decimals,
    // so sums that differ only by binary noise count as equal.
    double longest = lengths.front().second;
    for (const auto& pair : lengths)
        longest = std::max(longest, pair.second);
    for (const auto& pair : lengths)
        if (std::fabs(pair.second - longest) <= 1e-9)
            modes_.push_back(pair.first);
    std::sort(modes_.begin(), modes_.end());
    return true;
}

// Recomputes all the statistics but adopts one of them, by the method of the row. True says that
// statistics exist; the result may still be empty, for instance for a method that none of the
// cases handles.
bool TByPSColumn::Calculate()
{
    result_ = quarn::NoValueDouble;
    if (!ComputeStatistics())
        return false;
    TRepresentivePSCalcData* row = rowOf(this);
    if (!row)
        return false;
    double value = quarn::NoValueDouble;
    switch (row->GetCalcMethod()) {
    case ecCalcMethod::average:
        value = GetAverage();
        break;
    case ecCalcMethod::weighted_average:
        value = GetWeightedAverage();
        break;
    case ecCalcMethod::mode:
        // Modes that tie give no result: with 150 and 200 m/s over equal lengths neither is
        // preferred, and the user has to choose another method.
        if (modes_.size() == 1)
            value = modes_.front();
        break;
    default:
        break;
    }
    result_ = FiniteOrNoValue(value);
    return true;
}

std::shared_ptr<TBasicColumn> TByPSColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByPSColumn>(owner, *this);
}

// True when cells were added, dropped or refreshed. Without a PS logging test nothing is touched,
// so the cells and values read from the document remain.
bool TByPSColumn::CollectSources()
{
    TRepresentivePSCalcData* row = rowOf(this);
    if (!row || row->IsTemplate())
        return false;
    TCacheUse cache(row);
    if (!cache->HasPSLogging())
        return false;
    // A row whose layer is empty or gone takes none of the PS rows without
    // a layer.
    static const std::vector<organize::TPSLoggingData*> none;
    if (!TakesValuesOfLayer(row->GetLayerId()))
        return CollectFrom(none);
    return CollectFrom(cache->PSRowsOfLayer(row->GetLayerId()));
}

// Matches the layer's intervals with the existing cells by source id. A known interval keeps its
// cell, and with it the reject mark and remark of the user; a new one gets a fresh cell. Intervals
// of the other wave type are passed over, since one test holds both S and P rows.
bool TByPSColumn::CollectFrom(const std::vector<organize::TPSLoggingData*>& rows)
{
    std::unordered_map<int32_t, std::shared_ptr<TSpeedData>> bySource;
    bySource.reserve(cells_.size());
    for (const auto& cell : cells_)
        bySource.emplace(cell->GetSourceId(), cell);
    std::vector<std::shared_ptr<TSpeedData>> list;
    bool changed = false;
    bool refreshed = false;
    for (organize::TPSLoggingData* interval : rows) {
        if (!interval || interval->GetType() != GetPSType())
            continue;
        auto found = bySource.find(interval->GetId());
        if (found != bySource.end()) {
            // A stored edit of the test reaches the sheet only by its name:
            // the kept cell takes the interval's present speed and length.
            TSpeedData& cell = *found->second;
            const double speed = cell.GetSpeed();
            const double length = cell.GetLength();
            cell.UpdateFromRow();
            if (!sameReal(speed, cell.GetSpeed()) || !sameReal(length, cell.GetLength()))
                refreshed = true;
            list.push_back(found->second);
            continue;
        }
        auto cell = std::make_shared<TSpeedData>(this);
        cell->SetReference(interval->GetId());
        list.push_back(std::move(cell));
        changed = true;
    }
    // Catches pure removals: with three cells and two intervals left, nothing new was added, but
    // the sizes 2 and 3 differ. A removal together with an addition is already marked above.
    if (!changed && list.size() != cells_.size())
        changed = true;
    // With the same set of intervals the list is left alone, so a mere reordering in the test is
    // no change. Refreshed values still make the calculation outdated.
    if (!changed) {
        if (refreshed)
            ClearCalculated();
        return refreshed;
    }
    cells_ = std::move(list);
    // The statistics stay until the next calculation, which must recompute.
    ClearCalculated();
    return true;
}

QString TByPSColumn::GetModesText() const
{
    QStringList texts;
    for (double mode : modes_)
        texts.append(hasValue(mode) ? quarn::FormatFloatDot(QStringLiteral("0"), mode) : QString());
    return texts.join(QLatin1Char(','));
}

TSpeedData* TByPSColumn::GetSpeedData(int index) const
{
    if (index < 0 || index >= GetSpeedDataCount())
        return nullptr;
    return cells_[static_cast<size_t>(index)].get();
}

// False only for an index outside the list; setting the state a cell already has succeeds without
// marking the document. A real change forces a recalculation and tells the owner even if the
// velocity comes out the same.
bool TByPSColumn::SetSpeedDataReject(int index, bool reject)
{
    TSpeedData* cell = GetSpeedData(index);
    if (!cell)
        return false;
    if (cell->GetReject() == reject)
        return true;
    TAnnouncementRun run;
    cell->SetReject(reject);
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    EnsureCalculated(true);
    NotifyOwner(2);
    return true;
}

// --- TByNValueColumn ------------------------------------------------------

TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_n_value"), name), nValueId_(this, QStringLiteral("n_value_id")),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

TByNValueColumn::TByNValueColumn(TBasicCalcData* owner, const TByNValueColumn& source)
    : TBasicCalcColumn(owner, source), nValueId_(this, source.nValueId_), result_(source.result_),
      comment_(source.comment_)
{
}

TByNValueColumn::~TByNValueColumn() = default;

TRepresentivePSCalcData* TByNValueColumn::Row() const
{
    return rowOf(this);
}

// Runs when the referenced N row reports something. The owner is told only if the velocity came
// out different.
bool TByNValueColumn::OnChange(int, int, TBaseIdRefObject*)
{
    const double before = GetResultValue();
    EnsureCalculated(false);
    if (sameReal(before, GetResultValue()))
        return true;
    return NotifyOwner(2);
}

bool TByNValueColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element) || !nValueId_.Load(element) || !result_.Load(element, false) ||
        !comment_.Load(element, false))
        return false;
    result_ = FiniteOrNoValue(result_.GetValue());
    return true;
}

bool TByNValueColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicCalcColumn::WriteXml(element) && nValueId_.Save(element) && result_.Save(element) &&
           comment_.Save(element);
}

int32_t TByNValueColumn::GetNValueId() const
{
    return nValueId_.IsSet() ? nValueId_.GetId() : quarn::NoValueInt;
}

// The N value is read through the reference at the time of the call and not stored here. An unset
// reference, a missing row or a row of another class gives no value.
double TByNValueColumn::GetNValue() const
{
    if (!nValueId_.IsSet())
        return quarn::NoValueDouble;
    auto* row = dynamic_cast<TRepresentiveNValueCalcData*>(nValueId_.GetObject());
    return row ? FiniteOrNoValue(row->GetResult()) : quarn::NoValueDouble;
}

// Binds the column to the layer's row in the representative N sheet. The change is judged by the
// row's id alone, so a new value in the same row does not count here. When the sheet has no row
// for the layer, the present reference stays.
bool TByNValueColumn::CollectSources()
{
    TRepresentivePSCalcData* row = Row();
    if (!row || row->IsTemplate())
        return false;
    const int32_t before = GetNValueId();
    TCacheUse cache(row);
    TBasicCalcData* nRow = cache->NValueRowOfLayer(row->GetLayerId());
    if (!nRow)
        return false;
    nValueId_.SetId(nRow->GetId());
    if (GetNValueId() == before)
        return false;
    ClearCalculated();
    return true;
}

// The result is cleared first, so each way out without a value leaves the column empty instead of
// showing an old velocity. The standard comes from the data set and is therefore the same for all
// its rows; one without a formula here gives no value.
bool TByNValueColumn::Calculate()
{
    result_ = quarn::NoValueDouble;
    TRepresentivePSCalcData* row = Row();
    TRepresentivePSCalcObject* object = row ? row->GetPSObject() : nullptr;
    if (!object)
        return false;
    const double n = GetNValue();
    if (!hasValue(n))
        return false;
    switch (object->GetNValueCalcCompliantStandard()) {
    case ecCompliantStandard::construction:
        return CalculateForConstruction(n);
    case ecCompliantStandard::road_bridge:
        return CalculateForRoadBridge(n);
    default:
        return false;
    }
}

// Computes Vs = a * N^b + c with coefficients chosen by geological age and soil group. A holocene
// cohesive layer with N = 10 gives 50 * 10^0.42 + 80, about 211.5 m/s; c is zero in the other
// cases. An age or soil group without coefficients gives no value.
bool TByNValueColumn::CalculateForConstruction(double n)
{
    result_ = quarn::NoValueDouble;
    TRepresentivePSCalcData* row = Row();
    if (!row || !hasValue(n))
        return false;
    const ecClassGroup group = classGroupOf(row->GetRockSoilType());
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    switch (row->GetGeologicalAge()) {
    case ecGeologicalAge::holocene:
        if (group == ecClassGroup::cohesive) {
            a = 50.0;
            b = 0.42;
            c = 80.0;
        } else if (group == ecClassGroup::sandy) {
            a = 90.0;
            b = 0.3;
        } else if (group == ecClassGroup::gravelly || group == ecClassGroup::sand_gravel) {
            a = 80.0;
            b = 0.38;
        } else {
            return false;
        }
        break;
    case ecGeologicalAge::pleistocene:
        if (group == ecClassGroup::cohesive) {
            a = 130.0;
            b = 0.29;
        } else if (group == ecClassGroup::sandy) {
            a = 110.0;
            b = 0.3;
        } else if (group == ecClassGroup::gravelly || group == ecClassGroup::sand_gravel) {
            a = 140.0;
            b = 0.26;
        } else {
            return false;
        }
        break;
    default:
        return false;
    }
    // A negative N (typed into the N sheet) has no real power.
    const double vs = FiniteOrNoValue(a * std::pow(n, b) + c);
    if (!hasValue(vs))
        return false;
    result_ = vs;
    return true;
}

// Computes Vs from the cube root of N: 100 times it for cohesive soil, 80 times it for the other
// known groups. N = 27 in clay gives 100 * 3 = 300 m/s and, being above 25, a remark; N = 64 in
// sand gives 80 * 4 = 320 with the remark for N above 50. The remarks do not alter the velocity.
bool TByNValueColumn::CalculateForRoadBridge(double n)
{
    result_ = quarn::NoValueDouble;
    // The automatic remarks are removed before new ones are added. Otherwise each recalculation
    // would append them again, and a remark would outlast the N value that caused it. The user's
    // own words in the comment stay.
    comment_ = withoutRemarks(GetComment());
    // N of zero or below gives no value here rather than a velocity of zero.
    if (!hasValue(n) || n < quarn::DoubleEpsilon())
        return false;
    TRepresentivePSCalcData* row = Row();
    if (!row)
        return false;
    const double root = std::pow(n, 0.3333333333333333);
    if (n < 1.0)
        comment_ = GetComment() + RemarkBelowOne();
    const ecClassGroup group = classGroupOf(row->GetRockSoilType());
    double vs = quarn::NoValueDouble;
    if (group == ecClassGroup::cohesive) {
        if (n > 25.0)
            comment_ = GetComment() + RemarkAbove25();
        vs = 100.0 * root;
    } else if (group != ecClassGroup::none) {
        if (n > 50.0)
            comment_ = GetComment() + RemarkAbove50();
        vs = 80.0 * root;
    } else {
        return false;
    }
    vs = FiniteOrNoValue(vs);
    if (!hasValue(vs))
        return false;
    result_ = vs;
    return true;
}

std::shared_ptr<TBasicColumn> TByNValueColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByNValueColumn>(owner, *this);
}

// --- TSection -------------------------------------------------------------

TSection::TSection(TByNValueColumn2* owner)
    : TBasicParamedData(QStringLiteral("section_data")), owner_(owner),
      layerDepthId_(this, QStringLiteral("layer_depth_id")), stDepth_(QStringLiteral("st_depth")),
      edDepth_(QStringLiteral("ed_depth")), referenceDepth_(QStringLiteral("reference_depth")),
      averageNValue_(QStringLiteral("average_n_value"), quarn::NoValueDouble),
      vs_(QStringLiteral("vs"), quarn::NoValueDouble), reject_(QStringLiteral("reject"), false),
      comment_(QStringLiteral("comment"), QString())
{
    // This is h0 in Calculate. An empty or zero depth there gives no velocity, so a new section
    // must start with a usable one; Setup does not touch it.
    referenceDepth_ = quarn::TDepth(static_cast<int32_t>(100000));
}

// The running sum and count are copied along, so that the copy recalculates to the same average
// without gathering the N values again.
TSection::TSection(TByNValueColumn2* owner, const TSection& source)
    : TBasicParamedData(source), owner_(owner), layerDepthId_(this, source.layerDepthId_), stDepth_(source.stDepth_),
      edDepth_(source.edDepth_), referenceDepth_(source.referenceDepth_), averageNValue_(source.averageNValue_),
      vs_(source.vs_), reject_(source.reject_), comment_(source.comment_), sum_(source.sum_), count_(source.count_)
{
}

TSection::~TSection() = default;

bool TSection::OnChange(int, int, TBaseIdRefObject*)
{
    // The boundary moved: the section ends where it ends now.
    if (TLayerDepth* boundary = GetLayerDepth())
        edDepth_ = boundary->GetLowerDepth();
    Calculate();
    // Detail 2 is what makes the column recompute its mean by force; with another detail it might
    // regard its result as still current.
    return owner_ ? owner_->OnChange(2, 2, this) : true;
}

bool TSection::ReadXml(quarn::TXmlNode* element)
{
    if (!layerDepthId_.Load(element) || !stDepth_.Load(element, false) || !edDepth_.Load(element, false) ||
        !referenceDepth_.Load(element, false) || !averageNValue_.Load(element, false) || !vs_.Load(element, false) ||
        !reject_.Load(element, false) || !comment_.Load(element, false))
        return false;
    averageNValue_ = FiniteOrNoValue(averageNValue_.GetValue());
    vs_ = FiniteOrNoValue(vs_.GetValue());
    // The N values themselves are not stored. With a count of zero, Calculate falls back on the
    // stored average, which lets a section be recomputed before its sources have been gathered.
    ClearNValues();
    // The row reads its age and class after its columns: it recomputes the
    // sections once it is read whole (a calculation here would see neither
    // and empty vs).
    return true;
}

bool TSection::WriteXml(quarn::TXmlNode* element)
{
    return layerDepthId_.Save(element) && stDepth_.Save(element) && edDepth_.Save(element) &&
           referenceDepth_.Save(element) && averageNValue_.Save(element) && vs_.Save(element) &&
           reject_.Save(element) && comment_.Save(element);
}

// Prepares a new section for a boundary. The average and the velocity start empty and are filled
// once CollectNValues has run.
void TSection::Setup(const TLayerDepth& boundary, const quarn::TDepth& top)
{
    layerDepthId_.SetId(boundary.GetId());
    stDepth_ = top;
    edDepth_ = boundary.GetLowerDepth();
    averageNValue_ = quarn::NoValueDouble;
    vs_ = quarn::NoValueDouble;
    reject_ = false;
    comment_ = QString();
    ClearNValues();
}

void TSection::SetDepths(const quarn::TDepth& top, const quarn::TDepth& bottom)
{
    stDepth_ = top;
    edDepth_ = bottom;
}

// Empty or non-finite values are not counted either, because a raised count would pull the average
// down.
void TSection::AddNValue(double n)
{
    if (!hasValue(n) || !std::isfinite(n))
        return;
    sum_ += n;
    ++count_;
}

void TSection::ClearNValues()
{
    sum_ = 0.0;
    count_ = 0;
}

// Computes vs = 69 * N^0.17 * (h/h0)^0.2 * age factor * soil factor, h being the middle depth of
// the section and h0 its reference depth. With N = 1 and h = 32 * h0 the depth term is 2, so a
// holocene cohesive section gives 138 m/s. Any missing input leaves vs empty.
void TSection::Calculate()
{
    // Gathered values take precedence over the stored average, which serves only while nothing has
    // been added. With neither of them there is no velocity.
    if (count_ != 0) {
        averageNValue_ = FiniteOrNoValue(sum_ / count_);
    } else if (!hasValue(GetAverageNValue())) {
        vs_ = quarn::NoValueDouble;
        return;
    }
    vs_ = quarn::NoValueDouble;
    TRepresentivePSCalcData* row = owner_ ? owner_->GetRow() : nullptr;
    if (!row)
        return;
    double ageFactor = 0.0;
    switch (row->GetGeologicalAge()) {
    case ecGeologicalAge::holocene:
        ageFactor = 1.0;
        break;
    case ecGeologicalAge::pleistocene:
        ageFactor = 1.3;
        break;
    // Layers of any other age have no factor, and vs stays empty.
    default:
        return;
    }
    double soilFactor = 0.0;
    switch (classGroupOf(row->GetRockSoilType())) {
    case ecClassGroup::cohesive:
        soilFactor = 1.0;
        break;
    case ecClassGroup::sandy:
    // sand_gravel goes with sand here, unlike in CalculateForConstruction.
    case ecClassGroup::sand_gravel:
        soilFactor = 1.1;
        break;
    case ecClassGroup::gravelly:
        soilFactor = 1.4;
        break;
    default:
        return;
    }
    const quarn::TDepth middle = quarn::TDepth::Middle(GetStDepth(), GetEdDepth());
    if (middle.IsNoValue() || GetReferenceDepth().IsNoValue())
        return;
    const double h = middle.GetValue();
    const double h0 = GetReferenceDepth().GetValue();
    // Keeps h / h0 from dividing by zero.
    if (h0 < quarn::DoubleEpsilon())
        return;
    const double n = GetAverageNValue();
    vs_ = FiniteOrNoValue(69.0 * std::pow(n, 0.17) * std::pow(h / h0, 0.2) * ageFactor * soilFactor);
}

// Both depths must be present: with an empty top the difference would be the bottom depth itself,
// and the section would weigh far too much in the column's mean.
double TSection::GetThickness() const
{
    if (GetStDepth().IsNoValue() || GetEdDepth().IsNoValue())
        return quarn::NoValueDouble;
    return FiniteOrNoValue(quarn::TDepth::Difference(GetEdDepth(), GetStDepth()).GetValue());
}

int32_t TSection::GetLayerDepthId() const
{
    return layerDepthId_.IsSet() ? layerDepthId_.GetId() : quarn::NoValueInt;
}

// Looked up by id each time, so a boundary that has gone gives null and the section keeps its last
// depths.
TLayerDepth* TSection::GetLayerDepth() const
{
    const int32_t id = GetLayerDepthId();
    TIdManager* ids = GetCurrentIdManager();
    if (quarn::IsNoValue(id) || !ids)
        return nullptr;
    return dynamic_cast<TLayerDepth*>(ids->FindObject(id));
}

// An unchanged depth does nothing, so confirming the same entry does not mark the document.
// Otherwise the section recomputes itself before the column forms its mean anew.
void TSection::SetReferenceDepth(const quarn::TDepth& depth)
{
    if (quarn::TDepth::EqualsRaw(depth, GetReferenceDepth()))
        return;
    TAnnouncementRun run;
    referenceDepth_ = depth;
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    Calculate();
    if (owner_)
        owner_->OnChange(2, 2, this);
}

// --- TByNValueColumn2 -----------------------------------------------------

TByNValueColumn2::TByNValueColumn2(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_n_value2"), name),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

TByNValueColumn2::TByNValueColumn2(TBasicCalcData* owner, const TByNValueColumn2& source)
    : TBasicCalcColumn(owner, source), result_(source.result_), comment_(source.comment_)
{
    // Each section is copied for this column, because it reads age and soil class through its
    // owner and must see the new row, not the one of the source.
    sections_.reserve(source.sections_.size());
    for (const auto& section : source.sections_)
        sections_.push_back(std::make_shared<TSection>(this, *section));
}

TByNValueColumn2::~TByNValueColumn2() = default;

TRepresentivePSCalcData* TByNValueColumn2::GetRow() const
{
    return rowOf(this);
}

// Removals are recorded and carried out later in OnRecordedChange, as in TByPSColumn. Other
// changes are passed to the owner only when the mean differs.
bool TByNValueColumn2::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (kind == 3 && detail == 2) {
        if (TIdManager* ids = GetCurrentIdManager())
            ids->RecordChange(this, kind, detail, sender);
        return true;
    }
    const double before = GetResultValue();
    // A section that changed has recomputed itself: the mean follows.
    if (!EnsureCalculated(detail == 2))
        return false;
    if (sameReal(before, GetResultValue()))
        return true;
    return NotifyOwner(2);
}

bool TByNValueColumn2::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (kind != 3 || detail != 2)
        return true;
    auto it = std::find_if(sections_.begin(), sections_.end(),
                           [sender](const auto& section) { return section.get() == sender; });
    if (it == sections_.end())
        return true;
    const double before = GetResultValue();
    // Keeps the section alive past the erase and the recalculation, until this call ends.
    std::shared_ptr<TSection> removed = *it;
    sections_.erase(it);
    EnsureCalculated(true);
    if (!sameReal(before, GetResultValue()))
        return NotifyOwner(2);
    return true;
}

bool TByNValueColumn2::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    sections_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("sections"))) {
        int position = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"section_data")
                continue;
            ++position;
            auto section = std::make_shared<TSection>(this);
            if (section->LoadElement(child))
                sections_.push_back(std::move(section));
            else
                warn(QStringLiteral("%1の区間(%2件目)を読み込めませんでした").arg(placeOf(this)).arg(position));
        }
    }
    if (!result_.Load(element, false) || !comment_.Load(element, false))
        return false;
    result_ = FiniteOrNoValue(result_.GetValue());
    return true;
}

bool TByNValueColumn2::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("sections"));
    if (!list)
        return false;
    for (const auto& section : sections_)
        if (!section->Save(list))
            return false;
    return result_.Save(element) && comment_.Save(element);
}

// Averages the section velocities weighted by thickness: 2 m at 150 m/s and 3 m at 200 m/s give
// (300 + 600) / 5 = 180 m/s. Every section is recalculated first, since age, soil class or depths
// may have changed; rejected ones are recalculated too but do not count.
bool TByNValueColumn2::Calculate()
{
    result_ = quarn::NoValueDouble;
    std::vector<double> products;
    double thickness = 0.0;
    for (const auto& section : sections_) {
        section->Calculate();
        const double vs = section->GetVs();
        const double h = section->GetThickness();
        if (!hasValue(vs) || section->GetReject() || !hasValue(h))
            continue;
        products.push_back(vs * h);
        thickness += h;
    }
    // No section counted, or the counted ones have no thickness: returning here avoids a division
    // by zero and leaves the result empty.
    if (thickness == 0.0)
        return false;
    // Unlike in TByPSColumn the products are added in section order, which follows the sites and
    // boundaries of the data set.
    double sum = 0.0;
    for (double product : products)
        sum += product;
    const double value = FiniteOrNoValue(sum / thickness);
    if (!hasValue(value))
        return false;
    result_ = value;
    return true;
}

std::shared_ptr<TBasicColumn> TByNValueColumn2::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByNValueColumn2>(owner, *this);
}

// Brings the sections into line with every interval the layer has in the data set's sites. A
// section is recognised by its boundary's id and keeps its reject mark, remark and reference
// depth; a new boundary gets a new section. True when a section was added, dropped, moved or got
// other N values.
bool TByNValueColumn2::CollectSources()
{
    TRepresentivePSCalcData* row = GetRow();
    if (!row || row->IsTemplate())
        return false;
    TRepresentivePSCalcObject* object = row->GetPSObject();
    group::TGroup* dataSet = object ? object->GetGroup() : nullptr;
    if (!dataSet)
        return false;
    const int32_t layerId = row->GetLayerId();
    if (quarn::IsNoValue(layerId))
        return false;
    TCacheUse cache(row);
    // The layer's representative N is read once and applies to all its sections. When it is empty,
    // CollectNValues turns to the SPT rows of each site.
    auto* nRow = dynamic_cast<TRepresentiveNValueCalcData*>(cache->NValueRowOfLayer(layerId));
    const double n = nRow ? FiniteOrNoValue(nRow->GetResult()) : quarn::NoValueDouble;
    std::unordered_map<int32_t, std::shared_ptr<TSection>> byBoundary;
    for (const auto& section : sections_)
        byBoundary.emplace(section->GetLayerDepthId(), section);
    std::vector<std::shared_ptr<TSection>> list;
    bool changed = false;
    for (const TCollectCache::TOccurrence& occurrence : cache->OccurrencesOfLayer(layerId)) {
        TLayerDepth* boundary = occurrence.boundary;
        const quarn::TDepth& top = occurrence.top;
        const quarn::TDepth bottom = boundary->GetLowerDepth();
        // A boundary without both depths has no section.
        if (top.IsNoValue() || bottom.IsNoValue())
            continue;
        auto found = byBoundary.find(boundary->GetId());
        if (found != byBoundary.end()) {
            TSection& section = *found->second;
            // A kept section follows its boundary.
            if (!quarn::TDepth::EqualsRaw(section.GetStDepth(), top) ||
                !quarn::TDepth::EqualsRaw(section.GetEdDepth(), bottom)) {
                section.SetDepths(top, bottom);
                changed = true;
            }
            if (CollectNValues(section, *boundary, n))
                changed = true;
            list.push_back(found->second);
            // A matched section leaves the map, so that one section cannot be entered in the list
            // twice.
            byBoundary.erase(found);
        } else {
            auto section = std::make_shared<TSection>(this);
            section->Setup(*boundary, top);
            CollectNValues(*section, *boundary, n);
            list.push_back(std::move(section));
            changed = true;
        }
    }
    // Detects sections whose boundary has gone: kept ones alone change nothing above, but the list
    // is then shorter than before.
    if (!changed && list.size() != sections_.size())
        changed = true;
    if (!changed)
        return false;
    sections_ = std::move(list);
    ClearCalculated();
    return true;
}

// Fills a section with the representative N if there is one, otherwise with the SPT values of the
// boundary's site that lie within the section. Sum and count are compared before and after; equal
// ones mean an equal average, whichever rows they came from.
bool TByNValueColumn2::CollectNValues(TSection& section, const TLayerDepth& boundary, double representiveN)
{
    const double sum = section.GetSum();
    const int count = section.GetCount();
    section.ClearNValues();
    if (hasValue(representiveN)) {
        section.AddNValue(representiveN);
    } else {
        // During a recalculation this is the cache the caller already uses. In a single call it
        // may be one more, which then reads the SPT table for this section alone.
        TCacheUse cache(GetRow());
        if (!cache->HasSpt())
            return false;
        const int32_t siteId = boundary.GetOwner() ? boundary.GetOwner()->GetId() : quarn::NoValueInt;
        const auto& rows = cache->SptRowsOfSite(siteId);
        const int32_t top = section.GetStDepth().GetRawValue();
        const int32_t bottom = section.GetEdDepth().GetRawValue();
        // The raw numbers of empty depths must not be used as search limits. Given both depths, a
        // section from 2 to 5 m takes the rows with middle depths from 2 to 5 m, and one at
        // exactly 5 m also counts for a section that starts there.
        if (!section.GetStDepth().IsNoValue() && !section.GetEdDepth().IsNoValue()) {
            // Both ends count.
            auto it =
                std::lower_bound(rows.begin(), rows.end(), top,
                                 [](const TCollectCache::TSptAtDepth& r, int32_t depth) { return r.middle < depth; });
            for (; it != rows.end() && it->middle <= bottom; ++it) {
                const double n = it->row->GetNValue();
                if (hasValue(n))
                    section.AddNValue(n);
            }
        }
    }
    section.Calculate();
    return section.GetSum() != sum || section.GetCount() != count;
}

// Refreshes the section velocities without touching the column's result, unlike Calculate, which
// also forms the mean.
void TByNValueColumn2::CalculateSections()
{
    for (const auto& section : sections_)
        section->Calculate();
}

TSection* TByNValueColumn2::GetSection(int index) const
{
    if (index < 0 || index >= GetSectionCount())
        return nullptr;
    return sections_[static_cast<size_t>(index)].get();
}

// --- TByPSUserColumn ------------------------------------------------------

TByPSUserColumn::TByPSUserColumn(TBasicCalcData* owner, const QString& name, ecPSType type)
    : TBasicByUserColumn(owner, QStringLiteral("by_user_ps"), name), psType_(QStringLiteral("ps_type"), type)
{
}

TByPSUserColumn::TByPSUserColumn(TBasicCalcData* owner, const TByPSUserColumn& source)
    : TBasicByUserColumn(owner, source), psType_(source.psType_)
{
}

TByPSUserColumn::~TByPSUserColumn() = default;

// The stored value is cleaned once the base class has read it, so a number that is not finite
// shows as empty.
bool TByPSUserColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicByUserColumn::ReadXml(element) || !psType_.Load(element, false))
        return false;
    StoreResult(FiniteOrNoValue(GetResultValue()));
    return true;
}

bool TByPSUserColumn::WriteXml(quarn::TXmlNode* element)
{
    // Cleaned again before saving, since the value may have changed since it was read or
    // calculated.
    StoreResult(FiniteOrNoValue(GetResultValue()));
    return TBasicByUserColumn::WriteXml(element) && psType_.Save(element);
}

void TByPSUserColumn::SetUserValue(double value)
{
    TBasicByUserColumn::SetUserValue(FiniteOrNoValue(value));
}

// Without a reference the typed value stands. With one, the value adopted by the referenced row
// for the same wave type is taken over. If the row or its result column is missing the call fails
// and the last value stays.
bool TByPSUserColumn::Calculate()
{
    if (quarn::IsNoValue(GetReferenceId())) {
        // A typed value that is not finite is no value.
        StoreResult(FiniteOrNoValue(GetResultValue()));
        return true;
    }
    TBasicCalcData* row = GetReferencedData();
    if (!row)
        return false;
    // These must match the names of the result columns exactly, because the other row's column is
    // found by name.
    const QString name = GetPSType() == ecPSType::p ? QStringLiteral("P波代表速度") : QStringLiteral("S波代表速度");
    TBasicColumn* column = row->GetColumn(row->IndexOfColumn(name));
    if (!column)
        return false;
    // Takes the column's value, not its displayed text, so no rounding is carried from one data
    // set to another.
    StoreResult(FiniteNumberOf(column->GetValue()));
    return true;
}

std::shared_ptr<TBasicColumn> TByPSUserColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByPSUserColumn>(owner, *this);
}

// --- TResultColumn --------------------------------------------------------

TResultColumn::TResultColumn(TBasicCalcData* owner, const QString& name, std::shared_ptr<QStringList> methods,
                             int offset)
    : TBasicFloatSelectColumn(owner, QStringLiteral("result"), name, std::move(methods), offset)
{
}

TResultColumn::TResultColumn(TBasicCalcData* owner, const TResultColumn& source)
    : TBasicFloatSelectColumn(owner, source)
{
}

TResultColumn::~TResultColumn() = default;

std::shared_ptr<TBasicColumn> TResultColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TResultColumn>(owner, *this);
}

// The selection is a position in the full method table, not a column number. It goes through the
// method's name to the column in this row, so switching another method off does not shift the
// choice. With a table of four methods, -1 or 4 gives the no-value integer.
int TResultColumn::GetSelectedIndex() const
{
    const int32_t selected = GetSelectCol();
    TBasicCalcData* owner = GetOwner();
    const auto& methods = GetMethodNames();
    // A damaged or hand-edited number outside the table adopts nothing.
    if (quarn::IsNoValue(selected) || !owner || !methods || selected < 0 || selected >= methods->size())
        return quarn::NoValueInt;
    return owner->IndexOfColumn(methods->at(selected));
}

// Copies the value of the chosen column. With nothing chosen the result is emptied and the call
// still succeeds, so an old velocity does not stay adopted.
bool TResultColumn::Calculate()
{
    TBasicCalcData* owner = GetOwner();
    if (!owner)
        return false;
    // The method's own value, not its shown rounding: other sheets compute
    // with it.
    TBasicColumn* column = owner->GetColumn(GetSelectedIndex());
    // The test against this column keeps the result from adopting itself, should the chosen name
    // lead back to it.
    SetResult(column && column != this ? FiniteNumberOf(column->GetValue()) : quarn::NoValueDouble);
    return true;
}

} // namespace calc::representive_ps

// --- the user's remarks and rejects ---------------------------------------------

namespace calc::representive_ps {

namespace {

// Stores the value and marks the document only when it differs, and reports whether it did.
// Nothing is recalculated or announced; that is left to the caller.
template <class Param, class Value> bool changeMarked(Param& param, const Value& value)
{
    if (param.GetValue() == value)
        return false;
    param = value;
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    return true;
}

} // namespace

// The remark is held by the base class, so it goes through its accessors instead of changeMarked,
// with the same outcome.
bool TSpeedData::ChangeComment(const QString& comment)
{
    if (GetComment() == comment)
        return false;
    SetComment(comment);
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    return true;
}

bool TByPSColumn::ChangeComment(const QString& comment)
{
    return changeMarked(comment_, comment);
}

// Stores the text as given. Under the road_bridge standard a later calculation still strips and
// re-adds the automatic remarks in it.
bool TByNValueColumn::ChangeComment(const QString& comment)
{
    return changeMarked(comment_, comment);
}

bool TByNValueColumn2::ChangeComment(const QString& comment)
{
    return changeMarked(comment_, comment);
}

// Stores the mark only. The column's mean takes it into account at its next calculation, whereas
// TByPSColumn::SetSpeedDataReject recalculates at once.
bool TSection::ChangeReject(bool reject)
{
    return changeMarked(reject_, reject);
}

bool TSection::ChangeComment(const QString& comment)
{
    return changeMarked(comment_, comment);
}

} // namespace calc::representive_ps
