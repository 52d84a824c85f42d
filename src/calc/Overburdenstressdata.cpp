/*
 * Works out the total and effective stress of the ground at one location, from the load and soil
 * on top and a list of entries stacked downwards. Entries come from the XML, from a caller or from
 * the boundaries of a site; CollectSources keeps the last kind in step with that site, and
 * CalculateColumns then walks them from the top, handing each the filled entry above it. The
 * stresses kept that way serve the queries by depth, which find the entry reached and go on from
 * the stress above it. Missing numbers travel as the no-value marker, so an unknown weight gives
 * an unknown stress, not zero. Text snapshots of the stresses decide whether a recalculation is
 * passed on to the parent.
 */
#include "calc/Overburdenstressdata.h"

#include "calc/Basiccalc.h"
#include "calc/Calccolumn.h"
#include "calc/Calcmanager.h"
#include "calc/Calcnumbers.h"
#include "calc/Overburdenstress.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "platform/Quarnerror.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace calc {

namespace overburden_stress {

namespace {

bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value);
}

// Applied after loading, so that a NaN or an infinity in the XML becomes a missing value and does
// not spread through the sums.
void finiteOrNone(quarn::param::TFloatParam& param)
{
    if (!std::isfinite(param.GetValue()))
        param = quarn::NoValueDouble;
}

// Two missing values count as equal, so clearing a field that is already empty is no change; a
// missing value never equals a number.
bool sameReal(double a, double b)
{
    if (quarn::IsNoValueDouble(a) || quarn::IsNoValueDouble(b))
        return quarn::IsNoValueDouble(a) && quarn::IsNoValueDouble(b);
    return a == b;
}

// Null for the no-value id and when no project is current; the callers here test for it.
TSite* findSite(int32_t siteId)
{
    if (quarn::IsNoValue(siteId))
        return nullptr;
    TProjectSiteManager* sites = GetCurrentProjectSiteManager();
    return sites ? sites->FindSite(siteId) : nullptr;
}

// The number between "(" and ")" of a suffix; -1 when there is none or it is
// out of the range a next number can be made from.
int64_t suffixNumber(const QString& suffix)
{
    const qsizetype open = suffix.indexOf(u'(');
    if (open < 0)
        return -1;
    // The closing bracket is searched for after the opening one, so a stray ")" in front of it
    // does no harm.
    const qsizetype close = suffix.indexOf(u')', open + 1);
    if (close < 0)
        return -1;
    bool ok = false;
    const qlonglong value = suffix.mid(open + 1, close - open - 1).trimmed().toLongLong(&ok);
    // The limit keeps the next number within 32 bits: 2147483646 still gives 2147483647. A
    // negative number passes, but the caller takes the maximum with a count that starts at 0, so
    // it has no effect.
    if (!ok || value > 2147483646LL)
        return -1;
    return value;
}

// Without a current calculation manager the warning is dropped and loading goes on.
void addLoadWarning(const QString& text)
{
    if (TCalcManager* calcs = GetCurrentCalcManager())
        calcs->AddLoadWarning(text);
}

} // namespace

// The weight of a soil interval split at the water level, or no value when a weight it needs is
// missing. With upper 2, lower 5, water 3, thickness 3 and weights 18 and 20, 1 m lies above the
// water and 2 m below: 18 * 1 + 20 * 2 = 58.
double IntervalStress(const quarn::TDepth& upper, const quarn::TDepth& lower, const quarn::TDepth& water,
                      double thickness, double weightAbove, double weightBelow)
{
    if (!hasValue(thickness) || !std::isfinite(thickness))
        return quarn::NoValueDouble;
    // Wholly above the water only the upper weight counts, so a missing lower weight does not
    // spoil the result; the next test is its mirror image. Both weights are needed only when the
    // water level cuts the interval.
    if (quarn::TFixFloat::LessOrEqual(lower, water))
        return hasValue(weightAbove) ? weightAbove * thickness : quarn::NoValueDouble;
    if (quarn::TFixFloat::LessOrEqual(water, upper))
        return hasValue(weightBelow) ? weightBelow * thickness : quarn::NoValueDouble;
    if (!hasValue(weightAbove) || !hasValue(weightBelow))
        return quarn::NoValueDouble;
    const double above = quarn::TDepth::Difference(water, upper).GetValue();
    return weightAbove * above + weightBelow * (thickness - above);
}

// A name for a further location of the site, or an empty text when there is no such site. With "A"
// and "A(5)" in the data set the result is "A(6)": gaps are not filled. With "A" alone it is
// "A(2)".
QString MakePositionName(const TOverburdenStressCalcObject* dataSet, int32_t siteId)
{
    TSite* site = findSite(siteId);
    if (!site)
        return QString();
    const QString name = site->GetName();
    // The rows' order and repeats do not matter: each name that begins with
    // the site's gives a number, and the largest wins (the name itself 1).
    int64_t n = 0;
    for (const QString& position : dataSet ? dataSet->NamesStartingWith(name) : std::vector<QString>()) {
        // Once a number has been found the plain name adds nothing: it then takes the other
        // branch, where its empty suffix holds no bracket.
        if (position == name && n == 0) {
            n = 1;
        } else {
            // The number is looked for after the site's name, which may hold
            // brackets of its own.
            const QString suffix = position.mid(name.size());
            if (suffix.contains(u'('))
                n = std::max(n, suffixNumber(suffix));
        }
    }
    // No row has the plain name or a numbered form of it, so the site's name is used as it is.
    if (n == 0)
        return name;
    return name + u'(' + QString::number(n + 1) + u')';
}

} // namespace overburden_stress

using namespace overburden_stress;

// The soil height, soil weight and top stress start as missing, not zero; TopStress then counts
// the load as 0 and leaves the soil on top out.
TOverburdenStressCalcData::TOverburdenStressCalcData(TBasicCalcObject* parent, const QString& tag)
    : TBasicCalcData(parent, QStringLiteral("overburden_stress_data"), tag), siteId_(this, QStringLiteral("site_id")),
      posName_(QStringLiteral("pos_name"), QString()), topDepth_(QStringLiteral("top_depth")),
      topSoilHeight_(QStringLiteral("top_soil_height"), quarn::NoValueDouble),
      topSoilWeight_(QStringLiteral("top_soil_weight"), quarn::NoValueDouble),
      topStress_(QStringLiteral("top_stress"), quarn::NoValueDouble), waterLevel_(QStringLiteral("water_level"))
{
}

// The entries and outputs are copied one by one with this row as their owner. Sharing the pointers
// would let an edit in one row show in the other, and AddLayer accepts only entries owned by the
// row.
TOverburdenStressCalcData::TOverburdenStressCalcData(TBasicCalcObject* parent, const TOverburdenStressCalcData& source)
    : TBasicCalcData(parent, source), siteId_(this, source.siteId_), posName_(source.posName_), enable_(source.enable_),
      topDepth_(source.topDepth_), topSoilHeight_(source.topSoilHeight_), topSoilWeight_(source.topSoilWeight_),
      topStress_(source.topStress_), waterLevel_(source.waterLevel_)
{
    layers_.reserve(source.layers_.size());
    for (const auto& layer : source.layers_)
        layers_.push_back(std::make_shared<TOsLayer>(this, *layer));
    datas_.reserve(source.datas_.size());
    for (const auto& data : source.datas_)
        datas_.push_back(std::make_shared<TOsData>(this, *data));
}

TOverburdenStressCalcData::~TOverburdenStressCalcData() = default;

std::shared_ptr<TOverburdenStressCalcData> TOverburdenStressCalcData::CloneForObject(TBasicCalcObject* parent) const
{
    return std::make_shared<TOverburdenStressCalcData>(parent, *this);
}

// One text of everything that counts as a change of stress. The position name is not in it, so a
// rename alone is no change.
QString TOverburdenStressCalcData::StressSnapshot() const
{
    QString out;
    auto add = [&out](double value) {
        // 17 significant digits tell any two different doubles apart, so even the smallest change
        // of a stress shows.
        out += hasValue(value) ? QString::number(value, 'g', 17) : QStringLiteral("-");
        out += u';';
    };
    add(GetTopWholeStress());
    add(GetTopValidStress());
    for (const auto& layer : layers_) {
        out += layer->GetLowerDepth().GetText();
        out += u':';
        add(layer->GetUnitWeight());
        add(layer->GetSaturatedWeight());
        add(layer->GetWholeStress());
        add(layer->GetValidStress());
    }
    out += u'|';
    for (const auto& data : datas_) {
        add(data->GetWholeStress());
        add(data->GetValidStress());
    }
    return out;
}

// Kind 3 is accepted without any work. For other kinds the row recalculates and passes the change
// to its parent, with detail 2, only when a snapshot differs, which stops a change without effect
// from travelling further.
bool TOverburdenStressCalcData::OnChange(int kind, int, TBaseIdRefObject*)
{
    if (kind == 3)
        return true;
    const QString before = StressSnapshot();
    CalculateColumns(false);
    if (StressSnapshot() == before)
        return true;
    TBasicCalcObject* parent = GetParent();
    return parent ? parent->Change(kind, 2, this) : true;
}

bool TOverburdenStressCalcData::OnRecordedChange(int, int, TBaseIdRefObject*)
{
    return true;
}

// Reads the site and the name before the lists, because the load warnings quote the name. A
// damaged entry or output is skipped with a warning, while a failure in the row's own values makes
// the whole row fail.
bool TOverburdenStressCalcData::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcData::ReadXml(element))
        return false;
    if (!siteId_.Load(element))
        return false;
    const QString before = GetPosName();
    const bool named = posName_.Load(element, false);
    // Comes before the failure check, so that the data set's count of names is right even if the
    // load changed the name and then failed.
    NoteRenamed(before);
    if (!named)
        return false;
    // A row stored without a name takes the name of its site, provided the site can already be
    // found.
    if (GetPosName().isEmpty() && siteId_.IsSet()) {
        TSite* site = findSite(siteId_.GetId());
        Rename(site ? site->GetName() : QString());
    }
    const QString where = GetPosName();
    // Reading replaces the entries held before; without a "layers" element the list ends up empty.
    layers_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("layers"))) {
        int position = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"overburden_stress_layer_data")
                continue;
            // Counts only elements of the expected name, damaged ones included, so the number in
            // the warning is the entry's place among the stored entries, starting at 1.
            ++position;
            auto layer = std::make_shared<TOsLayer>(this);
            if (layer->LoadElement(child)) {
                layers_.push_back(std::move(layer));
                continue;
            }
            addLoadWarning(
                QStringLiteral("上載圧の計算位置「%1」の%2番目の層を読み込めませんでした").arg(where).arg(position));
        }
    }
    datas_.clear();
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("datas"))) {
        int position = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"overburden_stress_t_data")
                continue;
            ++position;
            auto data = std::make_shared<TOsData>(this);
            if (data->LoadElement(child)) {
                datas_.push_back(std::move(data));
                continue;
            }
            addLoadWarning(QStringLiteral("上載圧の計算位置「%1」の%2番目の出力深度を読み込めませんでした")
                               .arg(where)
                               .arg(position));
        }
    }
    if (!topDepth_.Load(element, false) || !topSoilHeight_.Load(element, false) ||
        !topSoilWeight_.Load(element, false) || !topStress_.Load(element, false) || !waterLevel_.Load(element, false))
        return false;
    finiteOrNone(topSoilHeight_);
    finiteOrNone(topSoilWeight_);
    finiteOrNone(topStress_);
    return true;
}

// Both list elements are written even when empty. The first failure ends the writing with false
// and leaves the element partly filled.
bool TOverburdenStressCalcData::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcData::WriteXml(element) || !siteId_.Save(element) || !posName_.Save(element))
        return false;
    quarn::TXmlNode* layers = element->AddChild(QStringLiteral("layers"));
    if (!layers)
        return false;
    for (const auto& layer : layers_)
        if (!layer->Save(layers))
            return false;
    quarn::TXmlNode* datas = element->AddChild(QStringLiteral("datas"));
    if (!datas)
        return false;
    for (const auto& data : datas_)
        if (!data->Save(datas))
            return false;
    return topDepth_.Save(element) && topSoilHeight_.Save(element) && topSoilWeight_.Save(element) &&
           topStress_.Save(element) && waterLevel_.Save(element);
}

std::shared_ptr<TBasicColumn> TOverburdenStressCalcData::CreateColumn(quarn::TXmlNode*, const QString&, const QString&)
{
    return {};
}

// Brings the entries in line with the boundaries of the site. True means that the list was
// replaced or a depth moved; false covers both a row that follows no site and one already in step.
// A row without entries is left empty, not filled.
bool TOverburdenStressCalcData::CollectSources()
{
    enable_ = true;
    if (!siteId_.IsSet() || layers_.empty())
        return false;
    // A location that holds an entry placed by hand no longer follows its
    // site: the sync would drop what the user placed.
    for (const auto& layer : layers_)
        if (layer->IsUserDepth())
            return false;
    TSite* site = findSite(siteId_.GetId());
    if (!site)
        return false;
    // Entries by boundary id; emplace keeps the first of two with the same id. Entries without a
    // boundary are not entered and so drop out of the new list.
    std::unordered_map<int32_t, std::shared_ptr<TOsLayer>> bound;
    bound.reserve(layers_.size());
    for (const auto& layer : layers_)
        if (!quarn::IsNoValue(layer->GetLayerDepthId()))
            bound.emplace(layer->GetLayerDepthId(), layer);
    std::vector<std::shared_ptr<TOsLayer>> list;
    list.reserve(static_cast<size_t>(site->GetLayerDepthCount()));
    bool changed = false;
    for (int i = 0; i < site->GetLayerDepthCount(); ++i) {
        TLayerDepth* boundary = site->GetLayerDepth(i);
        if (!boundary)
            continue;
        auto found = bound.find(boundary->GetId());
        if (found != bound.end() && found->second) {
            std::shared_ptr<TOsLayer> layer = found->second;
            // One entry per boundary: a second entry of the same boundary is
            // not carried over.
            found->second.reset();
            // The entry object itself is carried over, so its other settings survive; only a lower
            // depth that differs is taken from the boundary.
            if (!quarn::TBasicNumeric::Equals(layer->GetLowerDepth(), boundary->GetLowerDepth())) {
                layer->FollowBoundary(boundary->GetLowerDepth());
                changed = true;
            }
            list.push_back(std::move(layer));
            continue;
        }
        // A boundary without an entry gets a new one, set to the layer method and with the unit
        // weight looked up for its layer.
        auto layer = std::make_shared<TOsLayer>(this);
        layer->SetLayerDepthId(boundary->GetId());
        layer->SetSettingMethod(ecSettingMethod::layer);
        layer->SetUserSaturatedWeight(false);
        layer->SetUnitWeightDataId(layer->FindUnitWeightDataId(layer->GetLayerId()));
        list.push_back(std::move(layer));
        changed = true;
    }
    // The sizes reveal an entry that was dropped without any other change: with three entries and
    // one boundary deleted, two are carried over unchanged and 2 differs from 3.
    if (!changed && list.size() == layers_.size())
        return false;
    layers_ = std::move(list);
    return true;
}

// The entries must be done from the top down, since each builds on the one before. Empty entries
// are passed over and do not become the previous one, so they do not break the chain.
bool TOverburdenStressCalcData::CalculateColumns(bool)
{
    TOsLayer* previous = nullptr;
    for (const auto& layer : layers_) {
        if (layer->IsEmpty())
            continue;
        layer->RecalculateEntry(previous);
        previous = layer.get();
    }
    // The outputs come last because a query by depth reads the stresses kept in the entries.
    for (const auto& data : datas_)
        data->RecalculateOutput();
    return true;
}

// Recalculates from the first entry of the layer downwards, because a changed stress carries on
// into everything below; the entries above stay as they are. False when no entry belongs to the
// layer.
bool TOverburdenStressCalcData::OnLayerChanged(int, int32_t layerId)
{
    bool found = false;
    TOsLayer* previous = nullptr;
    for (const auto& layer : layers_) {
        if (!found && layer->GetLayerId() == layerId)
            found = true;
        if (found)
            layer->RecalculateEntry(previous);
        previous = layer.get();
    }
    return found;
}

int TOverburdenStressCalcData::GetResultColumnIndex() const
{
    return quarn::NoValueInt;
}

// A location has a stress for each depth and no single result, so this throws, as does the text
// form. GetResultColumnIndex answers with the no-value integer for the same reason.
double TOverburdenStressCalcData::GetResult() const
{
    throw quarn::EQuarnError(QStringLiteral("上載圧の計算位置には単一の結果がありません"));
}

QString TOverburdenStressCalcData::GetResultText() const
{
    throw quarn::EQuarnError(QStringLiteral("上載圧の計算位置には単一の結果がありません"));
}

// Null when the parent is missing or of another type; NoteRenamed and MakePositionName both cope
// with that.
TOverburdenStressCalcObject* TOverburdenStressCalcData::GetCalcObject() const
{
    return dynamic_cast<TOverburdenStressCalcObject*>(GetParent());
}

void TOverburdenStressCalcData::MarkModified() const
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

int32_t TOverburdenStressCalcData::GetSiteId() const
{
    return siteId_.IsSet() ? siteId_.GetId() : quarn::NoValueInt;
}

// Moves the row to another site, or to none for the no-value id. The name is made anew, the top
// values go back to their starting state and the entries are dropped, since they belonged to the
// former site; filling in new ones is left to the caller.
void TOverburdenStressCalcData::SetSite(int32_t siteId)
{
    if (siteId == GetSiteId())
        return;
    // Must stand before the first change: its end, after the entries are cleared, is the moment
    // that decides on the announcement.
    TChangeScope scope(GetCalc());
    if (quarn::IsNoValue(siteId))
        siteId_.Reset();
    else
        siteId_.SetId(siteId);
    Rename(findSite(siteId) ? MakePositionName(GetCalcObject(), siteId) : QString());
    topDepth_ = quarn::TDepth(0.0);
    topSoilHeight_ = quarn::NoValueDouble;
    topSoilWeight_ = quarn::NoValueDouble;
    topStress_ = quarn::NoValueDouble;
    waterLevel_ = quarn::TDepth();
    layers_.clear();
    MarkModified();
}

// Needs no change scope, as no stress depends on the name. Whether another row already has the
// name is not checked here; the data set's IsPositionNameFree answers that.
void TOverburdenStressCalcData::SetPosName(const QString& name)
{
    if (name == GetPosName())
        return;
    Rename(name);
    MarkModified();
}

// Sets the name and keeps the data set's count right, but does not mark the document as modified,
// so ReadXml can use it too.
void TOverburdenStressCalcData::Rename(const QString& name)
{
    const QString before = GetPosName();
    posName_ = name;
    NoteRenamed(before);
}

// Has to follow every write to posName_, with the name held before. Otherwise the data set's count
// goes stale and MakePositionName could hand out a name already in use.
void TOverburdenStressCalcData::NoteRenamed(const QString& before)
{
    if (GetPosName() == before)
        return;
    if (TOverburdenStressCalcObject* dataSet = GetCalcObject())
        dataSet->RowRenamed(*this, before);
}

// The site's current name goes before the position name: a second location of site "A" may be
// named "A(2)" but is shown as "A". If the site can no longer be found the text is empty.
QString TOverburdenStressCalcData::GetDisplayName() const
{
    if (siteId_.IsSet()) {
        TSite* site = findSite(siteId_.GetId());
        return site ? site->GetName() : QString();
    }
    return GetPosName();
}

// Only stores the value and marks the document; no recalculation starts here. The same holds for
// the other setters of top values and for the water level, so the caller recalculates after
// setting them.
void TOverburdenStressCalcData::SetTopDepth(const quarn::TDepth& depth)
{
    if (quarn::TBasicNumeric::Equals(depth, GetTopDepth()))
        return;
    topDepth_ = depth;
    MarkModified();
}

void TOverburdenStressCalcData::SetWaterLevel(const quarn::TDepth& depth)
{
    if (quarn::TBasicNumeric::Equals(depth, GetWaterLevel()))
        return;
    waterLevel_ = depth;
    MarkModified();
}

void TOverburdenStressCalcData::SetTopSoilHeight(double value)
{
    // Done before the comparison, because NaN never equals itself and would otherwise count as a
    // change at every call.
    value = FiniteOrNoValue(value);
    if (sameReal(value, GetTopSoilHeight()))
        return;
    topSoilHeight_ = value;
    MarkModified();
}

void TOverburdenStressCalcData::SetTopSoilWeight(double value)
{
    value = FiniteOrNoValue(value);
    if (sameReal(value, GetTopSoilWeight()))
        return;
    topSoilWeight_ = value;
    MarkModified();
}

void TOverburdenStressCalcData::SetTopStress(double value)
{
    value = FiniteOrNoValue(value);
    if (sameReal(value, GetTopStress()))
        return;
    topStress_ = value;
    MarkModified();
}

// Adds one entry at the bottom, then recalculates and announces. Null, an entry already held and
// one owned by another row are ignored. The entries should arrive from the top down, because the
// searches take the first one that reaches a depth.
void TOverburdenStressCalcData::AddLayer(const std::shared_ptr<TOsLayer>& layer)
{
    if (!layer || HoldsLayer(layer.get()) || layer->GetOwner() != this)
        return;
    TChangeScope scope(GetCalc());
    layers_.push_back(layer);
    MarkModified();
    CalculateColumns(false);
}

// For filling a row with many entries: it leaves out the walk for duplicates, the recalculation
// and the announcement, which AddLayer would repeat for each one. The caller must pass an entry
// only once and run CalculateColumns afterwards.
void TOverburdenStressCalcData::AppendLayer(const std::shared_ptr<TOsLayer>& layer)
{
    if (!layer || layer->GetOwner() != this)
        return;
    layers_.push_back(layer);
    MarkModified();
}

TOverburdenStressCalcData::TOsLayer* TOverburdenStressCalcData::GetLayer(int index) const
{
    if (index < 0 || index >= GetLayerCount())
        return nullptr;
    return layers_[static_cast<size_t>(index)].get();
}

std::shared_ptr<TOverburdenStressCalcData::TOsLayer> TOverburdenStressCalcData::GetSharedLayer(int index) const
{
    if (index < 0 || index >= GetLayerCount())
        return {};
    return layers_[static_cast<size_t>(index)];
}

// Compares identity, not content: two entries with equal values are different entries.
bool TOverburdenStressCalcData::HoldsLayer(const TOsLayer* layer) const
{
    return layer &&
           std::any_of(layers_.begin(), layers_.end(), [layer](const auto& held) { return held.get() == layer; });
}

void TOverburdenStressCalcData::ClearLayers()
{
    if (layers_.empty())
        return;
    layers_.clear();
    MarkModified();
}

// The depth is set before the output is calculated from it. The row owns the output, so the
// returned pointer must not be kept across ClearEntries or a new ReadXml. The same depth may be
// added twice.
TOverburdenStressCalcData::TOsData* TOverburdenStressCalcData::AddOutputDepth(const quarn::TDepth& depth)
{
    auto data = std::make_shared<TOsData>(this);
    data->SetDepth(depth);
    data->RecalculateOutput();
    datas_.push_back(data);
    MarkModified();
    return data.get();
}

TOverburdenStressCalcData::TOsData* TOverburdenStressCalcData::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return datas_[static_cast<size_t>(index)].get();
}

void TOverburdenStressCalcData::ClearEntries()
{
    if (datas_.empty())
        return;
    datas_.clear();
    MarkModified();
}

// A depth exactly on a boundary belongs to the entry above it. With lower depths 2 and 5, depth 2
// gives the first entry, 2.5 the second and 6 null.
TOverburdenStressCalcData::TOsLayer* TOverburdenStressCalcData::FindLayerAtDepth(const quarn::TDepth& depth) const
{
    for (const auto& layer : layers_)
        if (quarn::TFixFloat::LessOrEqual(depth, layer->GetLowerDepth()))
            return layer.get();
    return nullptr;
}

// Looks only at the direct neighbour above the index; an index equal to the count asks for the
// last entry. Null when that entry does not reach below the top depth, since it then carries no
// stress to build on.
TOverburdenStressCalcData::TOsLayer* TOverburdenStressCalcData::FindLastLayerAbove(int index) const
{
    if (index <= 0 || index > GetLayerCount())
        return nullptr;
    TOsLayer* layer = layers_[static_cast<size_t>(index - 1)].get();
    const quarn::TDepth& lower = layer->GetLowerDepth();
    if (lower.IsNoValue() || !quarn::TFixFloat::Less(GetTopDepth(), lower))
        return nullptr;
    return layer;
}

// Unlike FindLastLayerAbove it passes over empty entries. The first filled one decides: if it ends
// at or above the top depth the answer is null and the search stops. An index past the end starts
// from the last entry.
TOverburdenStressCalcData::TOsLayer* TOverburdenStressCalcData::FindUpperLayer(int index) const
{
    for (int i = std::min(index, GetLayerCount()) - 1; i >= 0; --i) {
        TOsLayer* layer = layers_[static_cast<size_t>(i)].get();
        if (layer->IsEmpty())
            continue;
        const quarn::TDepth& lower = layer->GetLowerDepth();
        if (lower.IsNoValue() || !quarn::TFixFloat::Less(GetTopDepth(), lower))
            return nullptr;
        return layer;
    }
    return nullptr;
}

// A row without entries counts as calculable, even without a water level, because nothing waits
// for a stress.
bool TOverburdenStressCalcData::IsCalculable() const
{
    if (!enable_ || std::any_of(layers_.begin(), layers_.end(),
                                [](const auto& layer) { return layer->IsEmpty() || layer->IsWeightMissing(); }))
        return false;
    if (layers_.empty())
        return true;
    // Without a water level the entries get no stresses at all.
    if (GetWaterLevel().IsNoValue())
        return false;
    // Below the last entry the ground goes on with its weights, down past
    // the water level.
    const TOsLayer& last = *layers_.back();
    // StressAtDepth extends the last entry downwards, so that entry needs all three weights, even
    // those its own interval does not use. Without a lower depth there is no ground below it to
    // extend into.
    return last.GetLowerDepth().IsNoValue() || (hasValue(last.GetUnitWeight()) && hasValue(last.GetSaturatedWeight()) &&
                                                hasValue(last.GetSubmergedWeight()));
}

// Names the first obstacle, testing in the same order as IsCalculable; the two must be changed
// together, or the text would blame the wrong thing.
QString TOverburdenStressCalcData::MissingText() const
{
    if (IsCalculable())
        return QString();
    const QString place = QStringLiteral("上載圧計算表(") + GetDisplayName() + QStringLiteral(")");
    if (!enable_)
        return place + QStringLiteral("は計算の対象外です");
    // The entry named by its layer, or by its place in the list when it has
    // no layer name.
    const auto entryName = [this](int index) {
        const QString& name = layers_[static_cast<size_t>(index)]->GetLayerName();
        return name.isEmpty() ? QStringLiteral("%1番目の層").arg(index + 1)
                              : QStringLiteral("層「") + name + QStringLiteral("」");
    };
    // The unit weight is named first when it is missing. Otherwise the saturated weight is named,
    // also when only the submerged one is absent.
    const auto weightName = [](const TOsLayer& layer) {
        return hasValue(layer.GetUnitWeight()) ? QStringLiteral("飽和単位体積重量") : QStringLiteral("単位体積重量");
    };
    for (int i = 0; i < GetLayerCount(); ++i) {
        const TOsLayer& layer = *layers_[static_cast<size_t>(i)];
        if (layer.IsEmpty())
            return place + QStringLiteral("の") + entryName(i) + QStringLiteral("に下端深度と単位体積重量がありません");
        if (layer.IsWeightMissing())
            return place + QStringLiteral("の") + entryName(i) + QStringLiteral("に") + weightName(layer) +
                   QStringLiteral("がありません");
    }
    if (GetWaterLevel().IsNoValue())
        return place + QStringLiteral("に地下水位がありません");
    // Reached only when each entry is complete and the water level is known, so what failed is the
    // weights below the last entry. The list cannot be empty here, as an empty one has either
    // passed or been reported as disabled.
    return place + QStringLiteral("の") + entryName(GetLayerCount() - 1) + QStringLiteral("より深い部分の") +
           weightName(*layers_.back()) + QStringLiteral("がありません");
}

// The stress at the top depth: the given load plus the soil lying on top. It never returns no
// value, as missing parts add nothing. With top depth 3, height 2, weight 18, water at 2 and no
// load, 1 m is dry and 1 m wet: 18 + 19 = 37 in total and 18 + 9 = 27 effective.
double TOverburdenStressCalcData::TopStress(bool effective) const
{
    double stress = hasValue(GetTopStress()) ? GetTopStress() : 0.0;
    const double height = GetTopSoilHeight();
    const double weight = GetTopSoilWeight();
    if (hasValue(height) && hasValue(weight)) {
        const quarn::TDepth upper = quarn::TDepth::SubtractMeters(GetTopDepth(), height);
        const double below = effective ? weight - 9.0 : weight + 1.0;
        const double increment = IntervalStress(upper, GetTopDepth(), GetWaterLevel(), height, weight, below);
        if (hasValue(increment))
            stress += increment;
    }
    return stress;
}

double TOverburdenStressCalcData::GetTopWholeStress() const
{
    return TopStress(false);
}

double TOverburdenStressCalcData::GetTopValidStress() const
{
    return TopStress(true);
}

// The stress at any depth below the top depth; at the top depth or above it there is none. With
// lower depths 2 and 5, a query at 4 passes the first entry, keeps its stress and lets the second
// go on from there.
double TOverburdenStressCalcData::StressAtDepth(const quarn::TDepth& depth, bool effective) const
{
    const quarn::TDepth& top = GetTopDepth();
    if (depth.IsNoValue() || quarn::TFixFloat::LessOrEqual(depth, top))
        return quarn::NoValueDouble;
    double kept = quarn::NoValueDouble;
    // Entries at or above the top depth carry no stress by design; below
    // one that reaches under the top depth an empty stress is unknown, not
    // nothing.
    bool allAboveTop = true;
    for (const auto& layer : layers_) {
        // The recalculation passes over an empty entry; so does the query.
        if (layer->IsEmpty())
            continue;
        if (quarn::TFixFloat::LessOrEqual(depth, layer->GetLowerDepth())) {
            // Nothing to build on yet: if no filled entry so far reaches below the top depth, the
            // calculation starts from the top stress.
            if (!hasValue(kept)) {
                if (!allAboveTop)
                    return quarn::NoValueDouble;
                kept = TopStress(effective);
            }
            return effective ? layer->GetValidStressInLayer(kept, depth) : layer->GetWholeStressInLayer(kept, depth);
        }
        // Overwritten at each entry passed, also by a missing stress, so a gap is not bridged with
        // the stress of an entry higher up.
        kept = effective ? layer->GetValidStress() : layer->GetWholeStress();
        if (quarn::TFixFloat::Less(top, layer->GetLowerDepth()))
            allAboveTop = false;
    }
    if (layers_.empty())
        return quarn::NoValueDouble;
    const TOsLayer& last = *layers_.back();
    const quarn::TDepth& lower = last.GetLowerDepth();
    if (lower.IsNoValue())
        return quarn::NoValueDouble;
    quarn::TDepth from = lower;
    if (!hasValue(kept)) {
        if (!allAboveTop)
            return quarn::NoValueDouble;
        // Every entry lies above the top depth: the ground below starts at
        // the top depth with the top stress.
        kept = TopStress(effective);
        if (!top.IsNoValue())
            from = top;
    }
    // Below the last entry the ground goes on with its weights. With a lower depth of 5, a total
    // stress of 90 there, water at 3 and a saturated weight of 20, depth 7 gives 90 + 20 * 2 =
    // 130.
    const double h = quarn::TDepth::Difference(depth, from).GetValue();
    const double increment = IntervalStress(from, depth, GetWaterLevel(), h, last.GetUnitWeight(),
                                            effective ? last.GetSubmergedWeight() : last.GetSaturatedWeight());
    return hasValue(increment) ? kept + increment : quarn::NoValueDouble;
}

double TOverburdenStressCalcData::GetWholeStressAtDepth(const quarn::TDepth& depth) const
{
    return StressAtDepth(depth, false);
}

double TOverburdenStressCalcData::GetValidStressAtDepth(const quarn::TDepth& depth) const
{
    return StressAtDepth(depth, true);
}

} // namespace calc
