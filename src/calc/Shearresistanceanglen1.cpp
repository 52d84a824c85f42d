/*
 * Averages angles φ in degrees computed from stress-corrected N values. The column holds one datum
 * per SPT row; each datum reads N from that row, takes the stress at the row's middle depth from
 * an overburden stress row of the same site, and hands both to a formula function that depends on
 * nothing but its arguments. Corrected N, angle and remarks go back into the datum, and the column
 * averages the angles of the data that are not rejected. Sources have to be collected before a
 * calculation gives a value. Changes travel from datum to column to row, and the column passes a
 * source's change on when its mean differs.
 */
#include "calc/Shearresistanceanglen1.h"

#include "calc/Overburdenstressdata.h"
#include "calc/Shearresistanceanglecalc.h"
#include "dataio/Xmldocument.h"
#include "foundation/Idmanager.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "organize/Sptdata.h"
#include "values/Statistics.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace calc::shear_resistance_angle {

namespace {

// These texts are appended to a datum's comment and later removed from it by exact match. A
// reworded text would no longer be found in comments stored with the earlier wording.
const QString kN1Small = QStringLiteral("N1値が3.5以下のため参考値");
const QString kN1Large = QStringLiteral("N1値が20より大きいのでφ=40");
const QString kNBelowOne = QStringLiteral("N値が1未満のため計算不能");
const QString kNSmall = QStringLiteral("N値が5以下のため参考値");
const QString kStress50 = QStringLiteral("有効上載圧を50kN/㎡として計算");

// Both tests are needed: the no-value marker stands for an absent number, while NaN and infinity
// can come out of arithmetic or a stored document.
bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value) && std::isfinite(value);
}

// A NaN on either side counts as different, so a change to or from NaN is still reported.
bool sameReal(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

// The remarks survive the failure, so a refused N can still explain itself in the datum's comment.
TN1Outcome fail(TN1Outcome outcome)
{
    outcome.ok = false;
    outcome.correctN = quarn::NoValueDouble;
    outcome.angle = quarn::NoValueDouble;
    return outcome;
}

// Both results finite, or the outcome fails.
TN1Outcome checked(TN1Outcome outcome)
{
    if (!hasValue(outcome.angle) || !hasValue(outcome.correctN))
        return fail(std::move(outcome));
    outcome.ok = true;
    return outcome;
}

// Walks from column to row to calculation object; null when there is no column or its owner is not
// a row of this calculation.
TShearResistanceAngleCalcObject* objectOfColumn(const TBasicColumn* column)
{
    auto* row = column ? dynamic_cast<TShearResistanceAngleCalcData*>(column->GetOwner()) : nullptr;
    return row ? row->GetShearObject() : nullptr;
}

} // namespace

// Has to list each remark ComputeN1Angle can add for the method. Calculate strips these before
// appending the current ones, so a remark left out here would pile up with each recalculation.
QStringList N1RemarksOf(ecN1ValueCalcMethod method)
{
    switch (method) {
    case ecN1ValueCalcMethod::construction:
        return {kN1Small, kN1Large};
    case ecN1ValueCalcMethod::road_earthwork_wall:
    case ecN1ValueCalcMethod::road_bridge_under:
        return {kNBelowOne, kNSmall, kStress50};
    default:
        return {};
    }
}

// Returns corrected N, angle and remarks without touching any datum. An input without value or an
// unlisted method gives a failed outcome with both numbers empty.
TN1Outcome ComputeN1Angle(ecN1ValueCalcMethod method, double n, double stress)
{
    TN1Outcome outcome;
    if (!hasValue(n) || !hasValue(stress))
        return fail(outcome);
    switch (method) {
    case ecN1ValueCalcMethod::construction: {
        // The correction divides by √(σ'/100): no stress, no N1.
        if (stress <= 0 || n < 0)
            return fail(outcome);
        // With N = 10 and a stress of 100 the corrected value stays 10 and φ = √200 + 20, about
        // 34.1. With a stress of 25 the divisor is 0.5 and the corrected value becomes 20.
        const double n1 = n / std::sqrt(stress / 100.0);
        outcome.correctN = n1;
        // The tolerance keeps a value that exceeds 20 by rounding alone in the formula branch. The
        // angle does not jump there, since √(20·20) + 20 is also 40; the difference is the remark.
        if (n1 - 20.0 > quarn::DoubleEpsilon()) {
            outcome.angle = 40.0;
            outcome.remarks.append(kN1Large);
        } else {
            outcome.angle = std::sqrt(20.0 * n1) + 20.0;
            if (n1 < 3.5)
                outcome.remarks.append(kN1Small);
        }
        return checked(std::move(outcome));
    }
    case ecN1ValueCalcMethod::road_earthwork_wall:
    case ecN1ValueCalcMethod::road_bridge_under: {
        // The remark is added before failing, so the comment states why there is no angle.
        if (n < 1) {
            outcome.remarks.append(kNBelowOne);
            return fail(std::move(outcome));
        }
        double sigma = stress;
        // Small stresses are raised to 50, negative ones too. N = 12 at a stress of 30 is computed
        // with 50: 170·12/120 = 17, and φ = 4.8·ln 17 + 21, about 34.6.
        if (sigma < 50) {
            sigma = 50;
            outcome.remarks.append(kStress50);
        }
        const double n1 = 170.0 * n / (sigma + 70.0);
        outcome.correctN = n1;
        // A corrected N below 1 has a negative logarithm and gives less than 21 degrees: N = 1 at
        // a stress of 270 gives 0.5 and about 17.7.
        outcome.angle = n1 > 0 ? 4.8 * std::log(n1) + 21.0 : quarn::NoValueDouble;
        if (n <= 5)
            outcome.remarks.append(kNSmall);
        return checked(std::move(outcome));
    }
    case ecN1ValueCalcMethod::railroad_soil:
    case ecN1ValueCalcMethod::railroad_base: {
        // N = 20 at a stress of 30 gives a divisor of 1 and φ = 1.85·20^0.6 + 26, about 37.2. A
        // negative N is refused because its fractional power is not a real number.
        const double divisor = 0.01 * stress + 0.7;
        if (divisor <= 0 || n < 0)
            return fail(outcome);
        outcome.angle = 1.85 * std::pow(n / divisor, 0.6) + 26.0;
        // Computed from N alone, here 34 for N = 20; the angle above does not use it.
        outcome.correctN = 24.0 + 0.5 * n;
        return checked(std::move(outcome));
    }
    default:
        return fail(outcome);
    }
}

// --- a datum ----------------------------------------------------------------

TN1ValueData::TN1ValueData(TByN1ValueColumn* owner)
    : TSourceData(owner, QStringLiteral("source")), depth_(QStringLiteral("depth")),
      validStress_(QStringLiteral("valid_stress"), quarn::NoValueDouble),
      correctNValue_(QStringLiteral("correct_n_value"), quarn::NoValueDouble),
      angle_(QStringLiteral("shear_resistance_angle"), quarn::NoValueDouble)
{
}

// The copied stress link is replaced at once by one looked up through the new owner, whose
// calculation object decides which stress row belongs to the site.
TN1ValueData::TN1ValueData(TByN1ValueColumn* owner, const TN1ValueData& source)
    : TSourceData(owner, source), depth_(source.depth_), validStress_(source.validStress_),
      correctNValue_(source.correctNValue_), angle_(source.angle_), stressId_(source.stressId_)
{
    ResolveStressLink();
}

// The depth is a stored copy of the SPT row's middle depth. It is refreshed before the base class
// handles the notice, so a recalculation started from there reads the new depth.
bool TN1ValueData::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (kind == 2)
        RefreshDepth();
    if (kind == 2 || kind == 3)
        return TSourceData::OnChange(kind, detail, sender);
    return false;
}

bool TN1ValueData::ReadXml(quarn::TXmlNode* element)
{
    // The stress link is not written to XML. It is cleared here and derived again at the end, once
    // the base class has read the source id it depends on.
    stressId_ = quarn::NoValueInt;
    if (!TSourceData::ReadXml(element) || !depth_.Load(element, false) || !validStress_.Load(element, false) ||
        !correctNValue_.Load(element, false) || !angle_.Load(element, false))
        return false;
    // Stored values that are not numbers count as none.
    for (quarn::param::TFloatParam* value : {&validStress_, &correctNValue_, &angle_})
        if (!std::isfinite(value->GetValue()))
            *value = quarn::NoValueDouble;
    ResolveStressLink();
    return true;
}

bool TN1ValueData::WriteXml(quarn::TXmlNode* element)
{
    return TSourceData::WriteXml(element) && depth_.Save(element) && validStress_.Save(element) &&
           correctNValue_.Save(element) && angle_.Save(element);
}

// The reference has to be set first, because the depth and the stress link are both read from the
// SPT row it names. Setting the same id again does nothing.
void TN1ValueData::SetSptReference(int32_t id)
{
    if (id == GetSourceId())
        return;
    SetReference(id);
    RefreshDepth();
    ResolveStressLink();
}

organize::TSptData* TN1ValueData::GetSptData() const
{
    return dynamic_cast<organize::TSptData*>(GetReferencedData());
}

// When the SPT row cannot be found the last known depth stays.
void TN1ValueData::RefreshDepth()
{
    if (organize::TSptData* spt = GetSptData())
        depth_ = quarn::TDepth::Middle(spt->GetStDepth(), spt->GetEdDepth());
}

// Takes the first id in list order whose stress row lies on the SPT row's site. Without a match
// the datum ends up unlinked, and Calculate then searches through the calculation object.
void TN1ValueData::BindOverburdenStress(const TReferenceIds& ids)
{
    stressId_ = quarn::NoValueInt;
    organize::TSptData* spt = GetSptData();
    TIdManager* manager = GetCurrentIdManager();
    if (!spt || !manager)
        return;
    const int32_t site = spt->GetSiteId();
    for (int i = 0; i < ids.GetCount(); ++i) {
        const int32_t id = ids.GetIdAt(i);
        auto* row = dynamic_cast<TOverburdenStressCalcData*>(manager->FindObject(id));
        if (row && row->GetSiteId() == site) {
            stressId_ = id;
            return;
        }
    }
}

void TN1ValueData::ResolveStressLink()
{
    stressId_ = quarn::NoValueInt;
    const TShearResistanceAngleCalcObject* object = objectOfColumn(GetOwner());
    organize::TSptData* spt = GetSptData();
    if (object && spt)
        stressId_ = object->FindStressRowOfSite(spt->GetSiteId());
}

// The site is compared on each access, because the stored id may by now name a missing row or one
// of another site. Null makes Calculate look for the link again.
TOverburdenStressCalcData* TN1ValueData::GetStressRow() const
{
    if (quarn::IsNoValue(stressId_))
        return nullptr;
    TIdManager* manager = GetCurrentIdManager();
    auto* row = manager ? dynamic_cast<TOverburdenStressCalcData*>(manager->FindObject(stressId_)) : nullptr;
    organize::TSptData* spt = GetSptData();
    if (!row || !spt || row->GetSiteId() != spt->GetSiteId())
        return nullptr;
    return row;
}

namespace {

// Stores a real only when it differs, to the bit.
void storeReal(quarn::param::TFloatParam& param, double value)
{
    // Comparing bits lets an unchanged NaN count as equal, which == would not, so it is not
    // written again.
    if (std::bit_cast<uint64_t>(param.GetValue()) != std::bit_cast<uint64_t>(value))
        param = value;
}

} // namespace

bool TN1ValueData::Calculate()
{
    // The results are stored once, at the end, and only when they changed:
    // a recalculation goes through every datum, and one whose results stay
    // the same is then not a block to write back to memory.
    double correctN = quarn::NoValueDouble;
    double angle = quarn::NoValueDouble;
    // Each exit goes through here. Until the formula succeeds both locals hold no value, so a
    // failure also clears the results of an earlier calculation.
    const auto done = [&](bool ok) {
        storeReal(correctNValue_, correctN);
        storeReal(angle_, angle);
        return ok;
    };
    organize::TSptData* spt = GetSptData();
    if (!spt)
        return done(false);
    const double n = spt->GetNValue();
    TOverburdenStressCalcData* stressRow = GetStressRow();
    if (!stressRow) {
        // The row found before is gone (or was never found): search again.
        ResolveStressLink();
        stressRow = GetStressRow();
    }
    if (!stressRow)
        return done(false);
    double stress = stressRow->GetStressAtDepth(depth_.GetValue());
    if (!std::isfinite(stress))
        stress = quarn::NoValueDouble;
    // Stored before N is checked, so the stress is kept even when N has no value.
    storeReal(validStress_, stress);
    if (!hasValue(stress) || !hasValue(n))
        return done(false);
    TShearResistanceAngleCalcObject* object = objectOfColumn(GetOwner());
    const ecN1ValueCalcMethod method = object ? object->GetN1ValueCalcMethod() : ecN1ValueCalcMethod::undefined;
    // The method's own remarks are taken out and the current ones appended, leaving the rest of
    // the comment in place. This happens before the outcome is checked, so a failed formula can
    // still leave its reason.
    QString comment = GetComment();
    for (const QString& remark : N1RemarksOf(method))
        comment.remove(remark, Qt::CaseSensitive);
    const TN1Outcome outcome = ComputeN1Angle(method, n, stress);
    for (const QString& remark : outcome.remarks)
        comment += remark;
    if (comment != GetComment())
        SetComment(comment);
    if (!outcome.ok)
        return done(false);
    correctN = outcome.correctN;
    angle = outcome.angle;
    return done(true);
}

// --- the column ---------------------------------------------------------------

TByN1ValueColumn::TByN1ValueColumn(TBasicCalcData* owner, const QString& name)
    : TBasicCalcColumn(owner, QStringLiteral("by_n1_value"), name),
      result_(QStringLiteral("result"), quarn::NoValueDouble), comment_(QStringLiteral("comment"), QString())
{
}

// The data are copied one by one with this column as owner, so the copy shares no datum with its
// source.
TByN1ValueColumn::TByN1ValueColumn(TBasicCalcData* owner, const TByN1ValueColumn& source)
    : TBasicCalcColumn(owner, source), result_(source.result_), comment_(source.comment_)
{
    data_.reserve(source.data_.size());
    for (const auto& datum : source.data_)
        data_.push_back(std::make_shared<TN1ValueData>(this, *datum));
}

// Detail 2 marks a notice from a datum; other details go straight to the row. A datum's kind 3 is
// merely recorded here and kind 2 recalculates.
bool TByN1ValueColumn::OnChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (detail != 2)
        return NotifyOwner(2);
    if (kind == 3) {
        // The datum leaves the list when the registry plays the change back.
        if (TIdManager* manager = GetCurrentIdManager())
            manager->RecordChange(this, kind, detail, sender);
        return true;
    }
    if (kind != 2)
        return false;
    const double before = result_.GetValue();
    const bool ok = EnsureCalculated(true);
    if (sameReal(result_.GetValue(), before))
        return ok;
    return NotifyOwner(2);
}

// The datum is erased before recalculating so that its angle leaves the mean: with 30 and 36 the
// mean is 33, and after 36 goes it is 30. Removing the last one leaves no value.
bool TByN1ValueColumn::OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender)
{
    if (kind != 3 || detail != 2)
        return true;
    auto it = std::find_if(data_.begin(), data_.end(), [sender](const auto& datum) { return datum.get() == sender; });
    if (it != data_.end())
        data_.erase(it);
    const double before = result_.GetValue();
    EnsureCalculated(true);
    // The row hears of a value that went away as well.
    if (sameReal(result_.GetValue(), before))
        return true;
    return NotifyOwner(2);
}

bool TByN1ValueColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::ReadXml(element))
        return false;
    // Reading replaces the list. A datum that does not load is counted and left out without
    // failing the column.
    data_.clear();
    droppedSources_ = 0;
    if (quarn::TXmlNode* list = element->FindChild(QStringLiteral("n_values"))) {
        for (int i = 0; i < list->GetCount(); ++i) {
            quarn::TXmlNode* child = list->GetChild(i);
            if (child->name != u"source")
                continue;
            auto datum = std::make_shared<TN1ValueData>(this);
            if (datum->LoadElement(child))
                data_.push_back(std::move(datum));
            else
                ++droppedSources_;
        }
    }
    return result_.Load(element, false) && comment_.Load(element, false);
}

bool TByN1ValueColumn::WriteXml(quarn::TXmlNode* element)
{
    if (!TBasicCalcColumn::WriteXml(element))
        return false;
    quarn::TXmlNode* list = element->AddChild(QStringLiteral("n_values"));
    if (!list)
        return false;
    for (const auto& datum : data_)
        if (!datum->Save(list))
            return false;
    return result_.Save(element) && comment_.Save(element);
}

// Rejected data are skipped before their calculation, so their stored results stay as they were.
// Data that fail are recalculated but left out: angles 30 and 36 beside one failure average 33.
bool TByN1ValueColumn::Calculate()
{
    quarn::TStatistics statistics;
    for (size_t i = 0; i < data_.size(); ++i) {
        PrefetchSources(data_, i);
        const auto& datum = data_[i];
        if (datum->GetReject())
            continue;
        if (datum->Calculate() && hasValue(datum->GetShearResistanceAngle()))
            statistics.Values.push_back(datum->GetShearResistanceAngle());
    }
    // Cleared before the exits below, so a column without usable data does not keep its former
    // mean.
    result_ = quarn::NoValueDouble;
    if (statistics.Values.empty())
        return false;
    statistics.Compute();
    if (!hasValue(statistics.Average))
        return false;
    result_ = statistics.Average;
    return true;
}

std::shared_ptr<TBasicColumn> TByN1ValueColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByN1ValueColumn>(owner, *this);
}

// False covers both a missing test or calculation object and a collection that changed nothing.
bool TByN1ValueColumn::CollectSources()
{
    TOrganizeManager* tests = GetCurrentOrganizeManager();
    std::shared_ptr<organize::TBasicTest> spt = tests ? tests->GetTestByCode(QStringLiteral("A1219")) : nullptr;
    auto* row = dynamic_cast<TBasicLayerCalcData*>(GetOwner());
    TBasicCalcObject* object = row ? row->GetParent() : nullptr;
    if (!spt || !object)
        return false;
    std::vector<int> indices;
    DataIndicesOfLayer(*spt, object->GetGroupId(), row->GetLayerId(), true, indices);
    return CollectFrom(spt.get(), indices);
}

// Turns row indices into ids and skips an index without a row.
bool TByN1ValueColumn::CollectFrom(organize::TBasicTest* spt, const std::vector<int>& indices)
{
    if (!spt)
        return false;
    std::vector<TPlacedRow> rows;
    rows.reserve(indices.size());
    for (int index : indices)
        if (organize::TBasicData* data = spt->GetDataAt(index))
            rows.push_back({data->GetId(), true});
    return CollectFrom(spt, rows);
}

// Data whose id is already present are reused, which preserves their comment and reject state
// across collections. Returns true when the list was replaced.
bool TByN1ValueColumn::CollectFrom(const organize::TBasicTest* spt, const std::vector<TPlacedRow>& rows)
{
    if (!spt)
        return false;
    // The first datum of each id, found without walking the list.
    std::unordered_map<int32_t, std::shared_ptr<TN1ValueData>> byId;
    byId.reserve(data_.size());
    // emplace leaves an existing entry alone, so the first datum of a repeated id wins.
    for (const auto& datum : data_)
        byId.emplace(datum->GetSourceId(), datum);
    std::vector<std::shared_ptr<TN1ValueData>> list;
    list.reserve(rows.size());
    bool changed = false;
    for (const TPlacedRow& row : rows) {
        const int32_t id = row.id;
        std::shared_ptr<TN1ValueData> kept;
        if (auto found = byId.find(id); found != byId.end())
            kept = found->second;
        if (!kept) {
            kept = std::make_shared<TN1ValueData>(this);
            kept->SetSptReference(id);
            changed = true;
        }
        list.push_back(std::move(kept));
    }
    // Without a new id, a differing count reveals removed rows: ids 5, 6, 7 against rows 5, 7
    // gives 2 instead of 3. The same ids in another order are no change, and the old order stays.
    if (!changed && list.size() != data_.size())
        changed = true;
    if (changed)
        data_ = std::move(list);
    return changed;
}

// The calculation runs for its effect on the data, which refresh their stress, angle and remarks;
// the mean it yields is then discarded.
void TByN1ValueColumn::Reset()
{
    Calculate();
    result_ = quarn::NoValueDouble;
}

// Changes the links alone; angles and mean follow with the next calculation.
void TByN1ValueColumn::SetStressSources(const TReferenceIds& ids)
{
    for (const auto& datum : data_)
        datum->BindOverburdenStress(ids);
}

// The column keeps ownership, so the pointer should not be held across a collection, a read or a
// removal. Null outside the list.
TN1ValueData* TByN1ValueColumn::GetData(int index) const
{
    if (index < 0 || index >= GetDataCount())
        return nullptr;
    return data_[static_cast<size_t>(index)].get();
}

} // namespace calc::shear_resistance_angle
