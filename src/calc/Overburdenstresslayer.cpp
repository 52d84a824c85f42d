/*
 * Keeps one layer entry of a stress column and one output depth up to date. An entry gets its unit
 * weight from a unit-weight row, the site's wet density tests or user input, derives a saturated
 * and a submerged weight from it, and adds its stress increment to the stress of the entry above.
 * Entries therefore have to be recalculated from the top down, and output depths after them. The
 * setters that touch weights or depths open a change scope, alter the values and then notify the
 * location, which takes part only once it holds the entry. Methods named Apply, Bind, Refresh and
 * Update leave that notice to their caller.
 */
#include "calc/Overburdenstresslayer.h"

#include "calc/Basiccalc.h"
#include "calc/Calcmanager.h"
#include "calc/Calcobject.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Organizemanager.h"
#include "organize/Wetdensitytest.h"
#include "platform/Quarnerror.h"

#include <cmath>

namespace calc::overburden_stress {

namespace {

// Turns the mean wet density of the site's samples into a unit weight.
constexpr double kStandardGravity = 9.80665;

bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value);
}

// A stored real that is no finite number is no value.
void finiteOrNone(quarn::param::TFloatParam& param)
{
    if (!std::isfinite(param.GetValue()))
        param = quarn::NoValueDouble;
}

// Two missing values count as equal, so a setter that gets no value for an entry without one
// returns before it marks the document or notifies.
bool sameReal(double a, double b)
{
    if (quarn::IsNoValueDouble(a) || quarn::IsNoValueDouble(b))
        return quarn::IsNoValueDouble(a) && quarn::IsNoValueDouble(b);
    return a == b;
}

// The no-value integer clears the reference; it is not stored as an id.
void setReference(TReferenceId& reference, int32_t id)
{
    if (quarn::IsNoValue(id))
        reference.Reset();
    else
        reference.SetId(id);
}

int32_t idOf(const TReferenceId& reference)
{
    return reference.IsSet() ? reference.GetId() : quarn::NoValueInt;
}

TBasicIdObject* findObject(int32_t id)
{
    if (quarn::IsNoValue(id))
        return nullptr;
    TIdManager* ids = GetCurrentIdManager();
    return ids ? ids->FindObject(id) : nullptr;
}

// The unit-weight row registered under the id, or null.
TBasicCalcData* unitWeightRowOf(int32_t id)
{
    return FindUnitVolumeWeightCalcData(GetCurrentIdManager(), id);
}

// No row, or a result that is not finite, gives no value, so an uncomputed unit weight cannot
// enter the stresses as a number.
double adoptedWeightOf(TBasicCalcData* row)
{
    if (!row)
        return quarn::NoValueDouble;
    const double value = row->GetResult();
    return std::isfinite(value) ? value : quarn::NoValueDouble;
}

TBasicCalc* sheetOf(const TOverburdenStressCalcData* row)
{
    return row ? row->GetCalc() : nullptr;
}

} // namespace

// Null when there is no current organize manager; callers have to check.
organize::TWetDensityTest* FindWetDensityTest()
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    return tests ? tests->GetTestAs<organize::TWetDensityTest>(QStringLiteral("A1225")) : nullptr;
}

// --- layer entry ----------------------------------------------------------

TOsLayer::TOsLayer(TOverburdenStressCalcData* owner)
    : TBasicParamedData(QStringLiteral("overburden_stress_layer_data")), owner_(owner),
      layerId_(this, QStringLiteral("layer_id")), layerName_(QStringLiteral("layer_name"), QString()),
      layerDepthId_(this, QStringLiteral("layer_depth_id")), userDepth_(QStringLiteral("user_depth"), false),
      lowerDepth_(QStringLiteral("lower_depth")), thickness_(QStringLiteral("thickness"), quarn::NoValueDouble),
      settingMethod_(QStringLiteral("setting_method"), ecSettingMethod::layer),
      unitVolumeWeightId_(this, QStringLiteral("unit_volume_weight_id")),
      unitVolumeWeight_(QStringLiteral("unit_volume_weight"), quarn::NoValueDouble),
      unitVolumeWeight2_(QStringLiteral("unit_volume_weight2"), quarn::NoValueDouble),
      userWeight2_(QStringLiteral("user_weight2"), false),
      wholeStress_(QStringLiteral("whole_stress"), quarn::NoValueDouble),
      validStress_(QStringLiteral("valid_stress"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

// Copies the values under a new owner. The three references are built with this entry as their
// holder, not the source. The submerged weight is copied by hand because it is a plain derived
// value outside the stored parameters.
TOsLayer::TOsLayer(TOverburdenStressCalcData* owner, const TOsLayer& source)
    : TBasicParamedData(source), owner_(owner), layerId_(this, source.layerId_), layerName_(source.layerName_),
      layerDepthId_(this, source.layerDepthId_), userDepth_(source.userDepth_), lowerDepth_(source.lowerDepth_),
      thickness_(source.thickness_), settingMethod_(source.settingMethod_),
      unitVolumeWeightId_(this, source.unitVolumeWeightId_), unitVolumeWeight_(source.unitVolumeWeight_),
      unitVolumeWeight2_(source.unitVolumeWeight2_), userWeight2_(source.userWeight2_),
      wholeStress_(source.wholeStress_), validStress_(source.validStress_), comment_(source.comment_),
      submergedWeight_(source.submergedWeight_)
{
}

TOsLayer::~TOsLayer() = default;

int32_t TOsLayer::GetLayerId() const
{
    return idOf(layerId_);
}

int32_t TOsLayer::GetLayerDepthId() const
{
    return idOf(layerDepthId_);
}

int32_t TOsLayer::GetUnitWeightDataId() const
{
    return idOf(unitVolumeWeightId_);
}

// Reacts to a change of something the entry refers to. With the methods layer and
// other_group_layer the weight is read again from the bound row. An entry with neither such a
// method nor a boundary has nothing to pass on and reports success.
bool TOsLayer::OnChange(int, int, TBaseIdRefObject*)
{
    bool changed = false;
    const ecSettingMethod method = GetSettingMethod();
    if (method == ecSettingMethod::layer || method == ecSettingMethod::other_group_layer) {
        RefreshFromUnitWeightData();
        changed = true;
    }
    // The new boundary depth is not read here; UpdateThickness fetches it when the entry is
    // recalculated.
    if (layerDepthId_.IsSet())
        changed = true;
    if (!changed || !owner_ || !owner_->HoldsLayer(this))
        return true;
    return owner_->Change(2, 2, this);
}

bool TOsLayer::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    // Loading stops at the first parameter that fails, and the entry is then reported as
    // unreadable as a whole.
    const bool ok = layerId_.Load(element) && layerName_.Load(element, false) && layerDepthId_.Load(element) &&
                    userDepth_.Load(element, false) && lowerDepth_.Load(element, false) &&
                    thickness_.Load(element, false) && settingMethod_.Load(element, false) &&
                    unitVolumeWeightId_.Load(element) && unitVolumeWeight_.Load(element, false) &&
                    unitVolumeWeight2_.Load(element, false) && userWeight2_.Load(element, false) &&
                    wholeStress_.Load(element, false) && validStress_.Load(element, false) &&
                    comment_.Load(element, false);
    if (!ok)
        return false;
    finiteOrNone(thickness_);
    finiteOrNone(unitVolumeWeight_);
    finiteOrNone(unitVolumeWeight2_);
    finiteOrNone(wholeStress_);
    finiteOrNone(validStress_);
    // The submerged weight is not stored, so it is derived here. This also replaces the stored
    // saturated weight by wet weight + 1 unless "user_weight2" is set.
    UpdateDerivedWeights();
    return true;
}

bool TOsLayer::WriteXml(quarn::TXmlNode* element)
{
    return element && layerId_.Save(element) && layerName_.Save(element) && layerDepthId_.Save(element) &&
           userDepth_.Save(element) && lowerDepth_.Save(element) && thickness_.Save(element) &&
           settingMethod_.Save(element) && unitVolumeWeightId_.Save(element) && unitVolumeWeight_.Save(element) &&
           unitVolumeWeight2_.Save(element) && userWeight2_.Save(element) && wholeStress_.Save(element) &&
           validStress_.Save(element) && comment_.Save(element);
}

void TOsLayer::MarkModified() const
{
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

void TOsLayer::NotifyOwner()
{
    MarkModified();
    // An entry that is not yet in its location (being built) has nothing to
    // tell: the location computes when it takes the entry.
    if (owner_ && owner_->HoldsLayer(this))
        owner_->Change(2, 2, this);
}

// Stores the wet weight only. Call UpdateDerivedWeights afterwards, or the saturated and submerged
// weights still belong to the old value.
void TOsLayer::SetUnitWeightValue(double value)
{
    unitVolumeWeight_ = std::isfinite(value) ? value : quarn::NoValueDouble;
}

void TOsLayer::SetLayerId(int32_t layerId)
{
    if (layerId == GetLayerId())
        return;
    TChangeScope scope(sheetOf(owner_));
    ApplyLayerId(layerId);
    NotifyOwner();
}

// Changes the layer without opening a scope or notifying, so that SetLayerDepthId can use it
// inside its own change and the location is told once.
void TOsLayer::ApplyLayerId(int32_t layerId)
{
    if (layerId == GetLayerId())
        return;
    // Needed by the other_group_layer case below: the row bound for the old layer tells which data
    // set the entry belongs to.
    const int32_t previousUnitWeightRow = GetUnitWeightDataId();
    setReference(layerId_, layerId);
    if (quarn::IsNoValue(layerId)) {
        layerName_ = QString();
        unitVolumeWeightId_.Reset();
        // Without a layer there is no row to follow, so these two methods fall back to user with
        // an empty weight. The methods user and site_wet_density keep their weight.
        const ecSettingMethod method = GetSettingMethod();
        if (method == ecSettingMethod::layer || method == ecSettingMethod::other_group_layer) {
            settingMethod_ = ecSettingMethod::user;
            unitVolumeWeight_ = quarn::NoValueDouble;
            UpdateDerivedWeights();
        }
        return;
    }
    auto* layer = dynamic_cast<TLayer*>(findObject(layerId));
    // An id that resolves to no layer is kept, but the name becomes empty.
    layerName_ = layer ? layer->GetName() : QString();
    switch (GetSettingMethod()) {
    case ecSettingMethod::layer:
        // Bind first: the refresh reads whatever row is referenced, which would still be the row
        // of the former layer.
        BindUnitWeightData();
        RefreshFromUnitWeightData();
        break;
    case ecSettingMethod::other_group_layer:
        BindUnitWeightDataOfOtherGroup(previousUnitWeightRow);
        break;
    default:
        break;
    }
}

void TOsLayer::BindUnitWeightDataOfOtherGroup(int32_t unitWeightRowId)
{
    // The entry stays with the data set it was bound to and takes that data
    // set's row of its new layer.
    TBasicCalcData* row = unitWeightRowOf(unitWeightRowId);
    // For example, an entry bound to another group's row of layer 5 that moves to layer 7 gets
    // that same group's row of layer 7, not the row of its own group.
    TBasicCalcObject* dataSet = row ? row->GetParent() : nullptr;
    TBasicCalcData* target = dataSet ? dataSet->FindDataByLayer(GetLayerId()) : nullptr;
    if (!target) {
        // That data set has no row for the new layer: the entry becomes a user entry without a
        // weight, so its setting method changes too.
        ApplyUserUnitWeight(quarn::NoValueDouble);
        return;
    }
    unitVolumeWeightId_.SetId(target->GetId());
    RefreshFromUnitWeightData();
}

void TOsLayer::SetLayerDepthId(int32_t layerDepthId)
{
    if (layerDepthId == GetLayerDepthId())
        return;
    TChangeScope scope(sheetOf(owner_));
    setReference(layerDepthId_, layerDepthId);
    // A boundary that is found supplies the lower depth and ends a user depth. If the id resolves
    // to nothing, the reference is set but the depth stays as it was.
    if (auto* boundary = dynamic_cast<TLayerDepth*>(findObject(layerDepthId))) {
        lowerDepth_ = boundary->GetLowerDepth();
        userDepth_ = false;
        // The boundary's layer only fills a gap; a layer already chosen is kept.
        if (quarn::IsNoValue(GetLayerId())) {
            const int32_t layerId = boundary->GetLayerId();
            // An id of zero or below means that the boundary has no layer.
            ApplyLayerId(layerId > 0 ? layerId : quarn::NoValueInt);
        }
    }
    NotifyOwner();
}

// Takes the depth of a boundary without recalculating or notifying; thickness and stresses are
// stale until the caller recalculates.
void TOsLayer::FollowBoundary(const quarn::TDepth& depth)
{
    lowerDepth_ = depth;
    userDepth_ = false;
    MarkModified();
}

// The entry above is passed as previous, null for the first one, because the thickness is measured
// from it.
void TOsLayer::SetUserLowerDepth(TOsLayer* previous, const quarn::TDepth& depth)
{
    // An equal depth is skipped only if it is already a user depth. Entering the same number over
    // a followed boundary still detaches the entry from that boundary.
    if (userDepth_.GetValue() && !layerDepthId_.IsSet() && quarn::TBasicNumeric::Equals(depth, GetLowerDepth()))
        return;
    TChangeScope scope(sheetOf(owner_));
    lowerDepth_ = depth;
    // Reference and flag have to change before UpdateThickness, which would otherwise fetch the
    // boundary's depth again and overwrite the one just set.
    layerDepthId_.Reset();
    userDepth_ = true;
    UpdateThickness(previous);
    NotifyOwner();
}

void TOsLayer::SetSettingMethod(ecSettingMethod method)
{
    const auto value = static_cast<int32_t>(method);
    // Checked before anything changes, so a rejected method leaves the entry as it was.
    if (value < 0 || value > 3)
        throw quarn::EQuarnError(QStringLiteral("上載圧の単位体積重量の設定方法が不正です"));
    if (method == GetSettingMethod())
        return;
    TChangeScope scope(sheetOf(owner_));
    settingMethod_ = method;
    switch (method) {
    case ecSettingMethod::layer:
        // The entry's own layer in its own data set: bound here, or it would
        // keep no weight after leaving "user".
        BindUnitWeightData();
        RefreshFromUnitWeightData();
        break;
    case ecSettingMethod::site_wet_density:
        RefreshFromSiteWetDensity();
        break;
    case ecSettingMethod::other_group_layer:
        // A row already bound stays; another one is chosen through SetUnitWeightDataId.
        break;
    case ecSettingMethod::user:
        // Drops the link but keeps the weight, so the last adopted value becomes the starting
        // point for user input.
        RefreshUserUnitWeight();
        break;
    }
    NotifyOwner();
}

// Makes the entry a user entry and cuts its link to a unit-weight row, without notifying.
void TOsLayer::ApplyUserUnitWeight(double value)
{
    settingMethod_ = ecSettingMethod::user;
    unitVolumeWeightId_.Reset();
    SetUnitWeightValue(value);
    UpdateDerivedWeights();
}

void TOsLayer::SetUserUnitWeight(double value)
{
    if (GetSettingMethod() == ecSettingMethod::user && !unitVolumeWeightId_.IsSet() && sameReal(value, GetUnitWeight()))
        return;
    TChangeScope scope(sheetOf(owner_));
    ApplyUserUnitWeight(value);
    NotifyOwner();
}

// Binds a given row and adopts its result at once. The setting method stays, except that no value
// turns the entry into a user entry without a weight.
void TOsLayer::SetUnitWeightDataId(int32_t rowId)
{
    if (rowId == GetUnitWeightDataId())
        return;
    TChangeScope scope(sheetOf(owner_));
    if (quarn::IsNoValue(rowId)) {
        ApplyUserUnitWeight(quarn::NoValueDouble);
        NotifyOwner();
        return;
    }
    // The entry follows the row it was given: without the reference a later
    // recalculation would read the former row (or none) again.
    TBasicCalcData* row = unitWeightRowOf(rowId);
    if (row)
        unitVolumeWeightId_.SetId(rowId);
    else
        unitVolumeWeightId_.Reset();
    SetUnitWeightValue(adoptedWeightOf(row));
    UpdateDerivedWeights();
    NotifyOwner();
}

void TOsLayer::SetSaturatedWeight(double value)
{
    const double stored = std::isfinite(value) ? value : quarn::NoValueDouble;
    // A value equal to the derived one still goes through when the flag is off, because setting
    // the flag stops the weight from following the wet weight.
    if (userWeight2_.GetValue() && sameReal(stored, GetSaturatedWeight()))
        return;
    TChangeScope scope(sheetOf(owner_));
    unitVolumeWeight2_ = stored;
    userWeight2_ = true;
    UpdateDerivedWeights();
    NotifyOwner();
}

// Setting the flag keeps the present saturated weight from then on. Clearing it discards an
// entered one: with a wet weight of 18 and 21 entered, the saturated weight returns to 19.
void TOsLayer::SetUserSaturatedWeight(bool flag)
{
    if (flag == userWeight2_.GetValue())
        return;
    TChangeScope scope(sheetOf(owner_));
    userWeight2_ = flag;
    UpdateDerivedWeights();
    NotifyOwner();
}

// No stress depends on the name, so the location is not notified. If the entry's layer can be
// found, the next recalculation puts the layer's own name back.
void TOsLayer::SetLayerName(const QString& name)
{
    if (name == GetLayerName())
        return;
    layerName_ = name;
    MarkModified();
}

void TOsLayer::SetComment(const QString& comment)
{
    if (comment == GetComment())
        return;
    comment_ = comment;
    MarkModified();
}

void TOsLayer::RefreshUnitWeightBinding()
{
    // A row of a unit-weight sheet kept unread cannot be looked for again.
    if (GetSettingMethod() == ecSettingMethod::layer && !unitVolumeWeightId_.NamesUnreadObject())
        BindUnitWeightData();
    UpdateDerivedWeights();
}

bool TOsLayer::RefreshFromUnitWeightData()
{
    // The row is of a unit-weight sheet that the open kept unread: the
    // weight taken from it stays as stored, and so does the link.
    if (unitVolumeWeightId_.NamesUnreadObject())
        return false;
    TBasicCalcData* row = unitWeightRowOf(GetUnitWeightDataId());
    // A row that is gone clears the weight, so no stress is computed from an outdated number.
    SetUnitWeightValue(adoptedWeightOf(row));
    UpdateDerivedWeights();
    return row != nullptr;
}

// Takes the mean wet density of the site's samples that touch the entry. False means that it could
// not be evaluated; true can still leave the entry without a weight, as when no sample fits.
bool TOsLayer::RefreshFromSiteWetDensity()
{
    const int32_t siteId = owner_ ? owner_->GetSiteId() : quarn::NoValueInt;
    if (quarn::IsNoValue(siteId))
        return false;
    unitVolumeWeightId_.Reset();
    if (GetLowerDepth().IsNoValue() || !hasValue(GetThickness())) {
        unitVolumeWeight_ = quarn::NoValueDouble;
        UpdateDerivedWeights();
        return false;
    }
    const quarn::TDepth bottom = GetLowerDepth();
    quarn::TDepth top = quarn::TDepth::SubtractMeters(bottom, GetThickness());
    const quarn::TDepth& rowTop = owner_->GetTopDepth();
    // The entry ends above the location's top depth and carries no load there, so no samples are
    // looked for.
    if (quarn::TFixFloat::Less(bottom, rowTop)) {
        unitVolumeWeight_ = quarn::NoValueDouble;
        UpdateDerivedWeights();
        return true;
    }
    // Ground above the location's top is cut off, so samples lying wholly in it do not affect the
    // mean.
    if (quarn::TFixFloat::Less(top, rowTop))
        top = rowTop;
    organize::TWetDensityTest* test = FindWetDensityTest();
    if (!test)
        return false;
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < test->GetDataCount(); ++i) {
        // Values rejected in the test table or of a disabled site are no
        // sources, as in the unit weight by wet density.
        if (test->IsDataRejected(i) || !test->IsDataEnabled(i))
            continue;
        organize::TBasicData* row = test->GetDataAt(i);
        if (!row)
            continue;
        TSite* site = row->GetSite();
        TSampleId* sample = row->GetSample();
        if (!site || site->GetId() != siteId || !sample)
            continue;
        // Touching ends count as overlap: an entry from 2 to 5 m takes samples at 1.5–2.0 m and
        // 5.0–5.5 m, but not one at 5.2–5.5 m. A sample that ends on a boundary can thus count for
        // both neighbouring entries.
        if (!quarn::TFixFloat::LessOrEqual(top, sample->GetEdDepth()) ||
            !quarn::TFixFloat::LessOrEqual(sample->GetStDepth(), bottom))
            continue;
        // By the column key: the organized row keeps other values before
        // the wet density.
        const int32_t index = row->FindValueIndex(QStringLiteral("wet_density"));
        if (index < 0)
            continue;
        const quarn::TValiant value = row->GetValue(index);
        if (value.IsEmpty())
            continue;
        const double density = value.ToDouble();
        if (quarn::IsNoValueDouble(density) || !std::isfinite(density))
            continue;
        sum += density;
        ++count;
    }
    // Densities of 1.8 and 2.0 give 3.8 × 9.80665 / 2, about 18.63. The check on the count avoids
    // a division by zero.
    unitVolumeWeight_ = count > 0 ? sum * kStandardGravity / count : quarn::NoValueDouble;
    UpdateDerivedWeights();
    return true;
}

bool TOsLayer::RefreshUserUnitWeight()
{
    unitVolumeWeightId_.Reset();
    return true;
}

// Goes from the location's data set to its group, then to the unit-weight data set of the same
// group and to its row for the layer. Null as soon as one step finds nothing.
TBasicCalcData* TOsLayer::FindUnitWeightData(int32_t layerId) const
{
    if (quarn::IsNoValue(layerId) || !owner_)
        return nullptr;
    TBasicCalcObject* locationSet = owner_->GetParent();
    TCalcManager* calcs = GetCurrentCalcManager();
    if (!locationSet || !calcs)
        return nullptr;
    auto* sheet = dynamic_cast<TUnitVolumeWeightCalc*>(calcs->FindByKind(2));
    auto* dataSet =
        sheet ? dynamic_cast<TUnitVolumeWeightCalcObject*>(sheet->FindObjectByGroup(locationSet->GetGroupId()))
              : nullptr;
    return dataSet ? dynamic_cast<TUnitVolumeWeightCalcData*>(dataSet->FindDataByLayer(layerId)) : nullptr;
}

int32_t TOsLayer::FindUnitWeightDataId(int32_t layerId) const
{
    TBasicCalcData* row = FindUnitWeightData(layerId);
    return row ? row->GetId() : quarn::NoValueInt;
}

// On success only the reference is set, and RefreshFromUnitWeightData has to read the weight.
// Without a row both the reference and the weights are cleared.
bool TOsLayer::BindUnitWeightData()
{
    if (TBasicCalcData* row = FindUnitWeightData(GetLayerId())) {
        unitVolumeWeightId_.SetId(row->GetId());
        return true;
    }
    unitVolumeWeightId_.Reset();
    unitVolumeWeight_ = quarn::NoValueDouble;
    UpdateDerivedWeights();
    return false;
}

// A wet weight of 18 gives 19 saturated and 9 submerged. With a user saturated weight of 20 the
// submerged weight is 10, whatever the wet weight is, even if that is missing.
void TOsLayer::UpdateDerivedWeights()
{
    if (!userWeight2_.GetValue()) {
        const double wet = GetUnitWeight();
        if (!hasValue(wet)) {
            unitVolumeWeight2_ = quarn::NoValueDouble;
            submergedWeight_ = quarn::NoValueDouble;
            return;
        }
        unitVolumeWeight2_ = wet + 1.0;
    }
    const double saturated = GetSaturatedWeight();
    submergedWeight_ = hasValue(saturated) ? saturated - 10.0 : quarn::NoValueDouble;
}

void TOsLayer::UpdateThickness(TOsLayer* previous)
{
    // The first entry is measured from depth 0, not from the location's top depth; GetTopDepth
    // makes that cut later.
    const quarn::TDepth reference = previous ? previous->GetLowerDepth() : quarn::TDepth(0.0);
    if (layerDepthId_.IsSet() && !userDepth_.GetValue()) {
        if (auto* boundary = dynamic_cast<TLayerDepth*>(layerDepthId_.GetObject()))
            lowerDepth_ = boundary->GetLowerDepth();
        else
            layerDepthId_.Reset();
    }
    const quarn::TDepth& lower = GetLowerDepth();
    // Entries out of order or of zero height get no thickness: a lower depth of 4 m under an entry
    // that also ends at 4 m has none, and so gets no stress.
    if (reference.IsNoValue() || lower.IsNoValue() || quarn::TFixFloat::LessOrEqual(lower, reference)) {
        thickness_ = quarn::NoValueDouble;
        return;
    }
    thickness_ = quarn::TDepth::Difference(lower, reference).GetValue();
}

// The upper end that counts for the stress, never above the location's top depth. An entry with
// lower depth 3 and thickness 3 in a location with top depth 1 starts at 1, not 0. Without a
// thickness the lower depth itself is returned.
quarn::TDepth TOsLayer::GetTopDepth() const
{
    const quarn::TDepth& lower = GetLowerDepth();
    if (lower.IsNoValue() || !hasValue(GetThickness()))
        return lower;
    quarn::TDepth top = quarn::TDepth::SubtractMeters(lower, GetThickness());
    if (owner_) {
        const quarn::TDepth& rowTop = owner_->GetTopDepth();
        if (!rowTop.IsNoValue() && quarn::TFixFloat::Less(top, rowTop))
            top = rowTop;
    }
    return top;
}

// Layer, name and comment do not count: an entry that has just these is still empty.
bool TOsLayer::IsEmpty() const
{
    return GetLowerDepth().IsNoValue() && !hasValue(GetUnitWeight()) && !hasValue(GetSaturatedWeight());
}

// Tells whether a stress in this entry would fail for lack of a weight. Empty entries give false
// here.
bool TOsLayer::IsWeightMissing() const
{
    if (!owner_ || IsEmpty())
        return false;
    const quarn::TDepth& lower = GetLowerDepth();
    // An entry at or above the top depth adds nothing by design.
    if (lower.IsNoValue() || quarn::TFixFloat::LessOrEqual(lower, owner_->GetTopDepth()))
        return false;
    // A depth inside the entry always needs the wet weight.
    if (!hasValue(GetUnitWeight()))
        return true;
    const quarn::TDepth upper = GetTopDepth();
    const quarn::TDepth& water = owner_->GetWaterLevel();
    const double h = quarn::TDepth::Difference(lower, upper).GetValue();
    // The saturated and submerged weights matter only below the water. For an entry from 2 to 5 m
    // that has just a wet weight, water at 6 m is fine, while water at 3 m makes a weight missing.
    return !hasValue(IntervalStress(upper, lower, water, h, GetUnitWeight(), GetSaturatedWeight())) ||
           !hasValue(IntervalStress(upper, lower, water, h, GetUnitWeight(), GetSubmergedWeight()));
}

// upperStress must be the stress at GetTopDepth. From 36 at 2 m down to 5 m, with water at 3 m and
// weights 18, 19 and 9, the total stress is 36 + 18 + 2 × 19 = 92 and the effective stress 36 + 18
// + 2 × 9 = 72.
double TOsLayer::StressInLayer(double upperStress, const quarn::TDepth& depth, bool effective) const
{
    if (!hasValue(upperStress) || !hasValue(GetUnitWeight()))
        return quarn::NoValueDouble;
    const quarn::TDepth upper = GetTopDepth();
    if (upper.IsNoValue() || depth.IsNoValue())
        return quarn::NoValueDouble;
    const quarn::TDepth water = owner_ ? owner_->GetWaterLevel() : quarn::TDepth();
    const double h = quarn::TDepth::Difference(depth, upper).GetValue();
    const double increment = IntervalStress(upper, depth, water, h, GetUnitWeight(),
                                            effective ? GetSubmergedWeight() : GetSaturatedWeight());
    return hasValue(increment) ? upperStress + increment : quarn::NoValueDouble;
}

double TOsLayer::GetWholeStressInLayer(double upperStress, const quarn::TDepth& depth) const
{
    return StressInLayer(upperStress, depth, false);
}

double TOsLayer::GetValidStressInLayer(double upperStress, const quarn::TDepth& depth) const
{
    return StressInLayer(upperStress, depth, true);
}

// Refreshes the weight, then the thickness, then both stresses at the lower depth. The entry above
// has to be recalculated first, since its stresses are the starting values here.
void TOsLayer::RecalculateEntry(TOsLayer* previous)
{
    // A renamed layer shows its new name.
    if (auto* layer = dynamic_cast<TLayer*>(findObject(GetLayerId())))
        layerName_ = layer->GetName();
    switch (GetSettingMethod()) {
    case ecSettingMethod::layer:
        // An entry made before its layer had a unit-weight row, or whose row
        // went, takes the row its layer has now.
        if (!unitWeightRowOf(GetUnitWeightDataId()) && !unitVolumeWeightId_.NamesUnreadObject())
            BindUnitWeightData();
        RefreshFromUnitWeightData();
        break;
    case ecSettingMethod::other_group_layer:
        RefreshFromUnitWeightData();
        break;
    case ecSettingMethod::site_wet_density:
        RefreshFromSiteWetDensity();
        break;
    default:
        RefreshUserUnitWeight();
        break;
    }
    // Cleared before the early returns below, so an entry that cannot be computed keeps no stress
    // from an earlier run.
    wholeStress_ = quarn::NoValueDouble;
    validStress_ = quarn::NoValueDouble;
    if (!owner_) {
        UpdateThickness(previous);
        return;
    }
    const quarn::TDepth& rowTop = owner_->GetTopDepth();
    const quarn::TDepth& water = owner_->GetWaterLevel();
    // Without a water level, or for an entry that ends at or above the top depth, no stress is
    // stored; the thickness is still updated because it does not depend on either.
    if (water.IsNoValue() || quarn::TFixFloat::LessOrEqual(GetLowerDepth(), rowTop)) {
        UpdateThickness(previous);
        return;
    }
    UpdateThickness(previous);
    if (GetLowerDepth().IsNoValue() || !hasValue(GetThickness()))
        return;
    UpdateDerivedWeights();
    const quarn::TDepth upper = GetTopDepth();
    double h = GetThickness();
    // The entry starts at the location's top, so it builds on the top stress and not on the entry
    // above. With top depth 3, an entry above ending at 2 and this one ending at 5, the thickness
    // is 3 but h becomes 2.
    if (quarn::TBasicNumeric::Equals(upper, rowTop)) {
        h = quarn::TDepth::Difference(GetLowerDepth(), upper).GetValue();
        previous = nullptr;
    }
    const double upperWhole = previous ? previous->GetWholeStress() : owner_->GetTopWholeStress();
    const double upperValid = previous ? previous->GetValidStress() : owner_->GetTopValidStress();
    // Total and effective stress are computed independently, so one can exist without the other. A
    // missing starting value leaves the result missing, and that carries on to the entry below.
    if (hasValue(upperWhole)) {
        const double increment =
            IntervalStress(upper, GetLowerDepth(), water, h, GetUnitWeight(), GetSaturatedWeight());
        if (hasValue(increment))
            wholeStress_ = upperWhole + increment;
    }
    if (hasValue(upperValid)) {
        const double increment =
            IntervalStress(upper, GetLowerDepth(), water, h, GetUnitWeight(), GetSubmergedWeight());
        if (hasValue(increment))
            validStress_ = upperValid + increment;
    }
}

// --- output depth ---------------------------------------------------------

TOsData::TOsData(TOverburdenStressCalcData* owner)
    : TBasicParamedData(QStringLiteral("overburden_stress_t_data")), owner_(owner), depth_(QStringLiteral("depth")),
      layerName_(QStringLiteral("layer_name"), QString()),
      wholeStress_(QStringLiteral("whole_stress"), quarn::NoValueDouble),
      validStress_(QStringLiteral("valid_stress"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

TOsData::TOsData(TOverburdenStressCalcData* owner, const TOsData& source)
    : TBasicParamedData(source), owner_(owner), depth_(source.depth_), layerName_(source.layerName_),
      wholeStress_(source.wholeStress_), validStress_(source.validStress_), comment_(source.comment_)
{
}

TOsData::~TOsData() = default;

// An output depth holds no references, so there is nothing to follow.
bool TOsData::OnChange(int, int, TBaseIdRefObject*)
{
    return true;
}

bool TOsData::ReadXml(quarn::TXmlNode* element)
{
    if (!element || !depth_.Load(element, false) || !layerName_.Load(element, false) ||
        !wholeStress_.Load(element, false) || !validStress_.Load(element, false) || !comment_.Load(element, false))
        return false;
    finiteOrNone(wholeStress_);
    finiteOrNone(validStress_);
    return true;
}

bool TOsData::WriteXml(quarn::TXmlNode* element)
{
    return element && depth_.Save(element) && layerName_.Save(element) && wholeStress_.Save(element) &&
           validStress_.Save(element) && comment_.Save(element);
}

void TOsData::SetDepth(const quarn::TDepth& depth)
{
    if (quarn::TBasicNumeric::Equals(depth, GetDepth()))
        return;
    depth_ = depth;
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
    // Computes its own values at once, without going through the location's recalculation.
    RecalculateOutput();
}

void TOsData::SetComment(const QString& comment)
{
    if (comment == GetComment())
        return;
    comment_ = comment;
    if (TDataManager* document = GetCurrentDataManager())
        document->SetModified(true);
}

// Reads name and stresses from the location's entries, so these have to be up to date. Without a
// location the old results are cleared.
void TOsData::RecalculateOutput()
{
    if (!owner_) {
        layerName_ = QString();
        wholeStress_ = quarn::NoValueDouble;
        validStress_ = quarn::NoValueDouble;
        return;
    }
    // Below the last entry no layer is found and the name stays empty, but the stresses are still
    // asked for.
    TOsLayer* layer = owner_->FindLayerAtDepth(GetDepth());
    layerName_ = layer ? layer->GetLayerName() : QString();
    wholeStress_ = owner_->GetWholeStressAtDepth(GetDepth());
    validStress_ = owner_->GetValidStressAtDepth(GetDepth());
}

} // namespace calc::overburden_stress
