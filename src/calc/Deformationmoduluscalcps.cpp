#include "calc/Deformationmoduluscalcps.h"

#include "calc/Calcmanager.h"
#include "calc/Representivepscalc.h"
#include "calc/Unitvolumeweight.h"
#include "calc/Unitvolumeweightdata.h"
#include "foundation/Idmanager.h"
#include "values/Numeric.h"

#include <cmath>

namespace calc::deformation_modulus {

namespace {

bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value) && std::isfinite(value);
}

int32_t idOf(const TReferenceId& reference)
{
    return reference.IsSet() ? reference.GetId() : quarn::NoValueInt;
}

} // namespace

TRepresentivePSCalcData* FindRepresentivePSCalcData(TIdManager* registry, int32_t id)
{
    if (!registry || quarn::IsNoValue(id))
        return nullptr;
    return dynamic_cast<TRepresentivePSCalcData*>(registry->FindObject(id));
}

std::shared_ptr<TBasicColumn> MakePSColumn(TBasicCalcData* owner, const QString& name, bool designFactor)
{
    return std::make_shared<TByPSColumn>(owner, name, designFactor);
}

TByPSColumn::TByPSColumn(TBasicCalcData* owner, const QString& name, bool designFactor)
    : TBasicDeformationModulusCalcColumn(owner, QStringLiteral("by_ps"), name), psRef_(this, QStringLiteral("ps_ref")),
      uvwRef_(this, QStringLiteral("uvw_ref")), userPoisson_(QStringLiteral("user_poisson"), false),
      poisson_(QStringLiteral("poisson"), quarn::NoValueDouble), ePs_(QStringLiteral("e_ps"), quarn::NoValueDouble)
{
    if (designFactor)
        SetGammaValue(1.0);
}

TByPSColumn::TByPSColumn(TBasicCalcData* owner, const TByPSColumn& source)
    : TBasicDeformationModulusCalcColumn(owner, source), psRef_(this, source.psRef_), uvwRef_(this, source.uvwRef_),
      userPoisson_(source.userPoisson_), poisson_(source.poisson_), ePs_(source.ePs_)
{
}

bool TByPSColumn::OnChange(int kind, int, TBaseIdRefObject*)
{
    if (kind == 3)
        return NotifyOwner(3);
    if (kind != 2)
        return false;
    const double before = GetResultValue();
    if (!EnsureCalculated(false))
        return false;
    const double after = GetResultValue();
    if (std::isnan(before) || std::isnan(after) || before != after)
        return NotifyOwner(2);
    return true;
}

bool TByPSColumn::ReadXml(quarn::TXmlNode* element)
{
    if (!TBasicDeformationModulusCalcColumn::ReadXml(element))
        return false;
    if (!LoadOptionalReference(psRef_, element) || !LoadOptionalReference(uvwRef_, element) ||
        !userPoisson_.Load(element, false) || !poisson_.Load(element, false) || !ePs_.Load(element, false))
        return false;
    poisson_ = FiniteOrNoValue(poisson_.GetValue());
    ePs_ = FiniteOrNoValue(ePs_.GetValue());
    return true;
}

bool TByPSColumn::WriteXml(quarn::TXmlNode* element)
{
    return TBasicDeformationModulusCalcColumn::WriteXml(element) && psRef_.Save(element) && uvwRef_.Save(element) &&
           userPoisson_.Save(element) && poisson_.Save(element) && ePs_.Save(element);
}

int32_t TByPSColumn::GetPSRefId() const
{
    return idOf(psRef_);
}

int32_t TByPSColumn::GetUVWRefId() const
{
    return idOf(uvwRef_);
}

TRepresentivePSCalcData* TByPSColumn::GetPSData() const
{
    return FindRepresentivePSCalcData(GetCurrentIdManager(), GetPSRefId());
}

TUnitVolumeWeightCalcData* TByPSColumn::GetUVWData() const
{
    return FindUnitVolumeWeightCalcData(GetCurrentIdManager(), GetUVWRefId());
}

bool TByPSColumn::Calculate()
{
    TRepresentivePSCalcData* ps = GetPSData();
    TUnitVolumeWeightCalcData* uvw = GetUVWData();
    ePs_ = quarn::NoValueDouble;
    SetEx(quarn::NoValueDouble);
    // A row that is gone leaves no old modulus adopted.
    if (!ps || !uvw)
        return false;
    const double vs = ps->GetSResultValue();
    const double vp = ps->GetPResultValue();
    const double weight = uvw->GetResult();
    if (!hasValue(vs) || !hasValue(weight))
        return false;
    if (!userPoisson_.GetValue()) {
        poisson_ = quarn::NoValueDouble;
        TBasicDeformationModulusCalcObject* object = GetDeformationObject();
        if (object && object->GetAutoPoisson()) {
            if (!hasValue(vp) || vs < quarn::DoubleEpsilon())
                return false;
            const double f = (vp * vp) / (vs * vs);
            const double g = 2.0 * (f - 1.0);
            if (std::fabs(g) < quarn::DoubleEpsilon())
                return false;
            poisson_ = FiniteOrNoValue((f - 2.0) / g);
        }
    }
    const double nu = poisson_.GetValue();
    if (!hasValue(nu))
        return false;
    const double e = 2.0 * (1.0 + nu) * weight * vs * vs / 9.80665;
    if (!std::isfinite(e))
        return false;
    ePs_ = e;
    SetEx(e);
    return true;
}

void TByPSColumn::SetEx(double value)
{
    value = FiniteOrNoValue(value);
    TBasicDeformationModulusCalcObject* object = GetDeformationObject();
    if (!object || !object->TakesPSValueUnfactored()) {
        TBasicDeformationModulusCalcColumn::SetEx(value);
        return;
    }
    SetExValue(value);
    SetResultValue(value);
    if (hasValue(value) && object->GetCompliantStandard() == ecCompliantStandard::construction)
        SetResultValue(value / 30.0);
}

bool TByPSColumn::IsGammaInRange(double gamma) const
{
    return gamma >= 1.0 && gamma <= 1.1;
}

std::shared_ptr<TBasicColumn> TByPSColumn::Clone(TBasicCalcData* owner) const
{
    return std::make_shared<TByPSColumn>(owner, *this);
}

bool TByPSColumn::CollectSources()
{
    TBasicCalcData* ps = RowOfKindFor(5, GetOwner());
    if (!ps)
        return false;
    bool changed = false;
    if (idOf(psRef_) != ps->GetId()) {
        psRef_.SetId(ps->GetId());
        changed = true;
    }
    TBasicCalcData* uvw = RowOfKindFor(2, GetOwner());
    if (!uvw)
        return false;
    if (idOf(uvwRef_) != uvw->GetId()) {
        uvwRef_.SetId(uvw->GetId());
        return true;
    }
    return changed;
}

void TByPSColumn::Recompute()
{
    TAnnouncementRun run(GetCurrentCalcManager());
    MarkDocumentModified();
    EnsureCalculated(true);
    NotifyOwner(2);
}

void TByPSColumn::SetUserPoisson(bool flag)
{
    if (userPoisson_.GetValue() == flag)
        return;
    userPoisson_ = flag;
    if (!flag)
        poisson_ = quarn::NoValueDouble;
    Recompute();
}

void TByPSColumn::SetPoisson(double value)
{
    value = FiniteOrNoValue(value);
    if (userPoisson_.GetValue() && poisson_.GetValue() == value)
        return;
    poisson_ = value;
    userPoisson_ = true;
    Recompute();
}

} // namespace calc::deformation_modulus
