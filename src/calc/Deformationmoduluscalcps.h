#pragma once
// The S-wave-velocity method of the deformation-modulus rows ("by_ps",
// "代表せん断速度より"): E = 2 (1 + ν) γt Vs² ÷ g from the adopted Vs and Vp of
// the wave-velocity sheet and γt of the unit-weight sheet for the row's data
// set and layer. ν is the user's, or derived from Vp and Vs when the data
// set says so. In the E0 sheet the value is taken as it is (÷ 30 under the
// construction standard); elsewhere the design-factor rule applies with the
// factor 0.1.
//
// Stored after the base's parameters: "ps_ref", "uvw_ref", "user_poisson",
// "poisson", "e_ps".

#include "calc/Deformationmoduluscalccolumn.h"

namespace calc {

class TRepresentivePSCalcData;
class TUnitVolumeWeightCalcData;

namespace deformation_modulus {

// The registered object of the id when it is a wave-velocity row, or null.
TRepresentivePSCalcData* FindRepresentivePSCalcData(TIdManager* registry, int32_t id);

class TByPSColumn : public TBasicDeformationModulusCalcColumn {
public:
    TByPSColumn(TBasicCalcData* owner, const QString& name, bool designFactor);
    TByPSColumn(TBasicCalcData* owner, const TByPSColumn& source);

    // Kind 3 goes to the row; kind 2 computes when not yet computed and
    // tells the row when the value moved.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    // False, the value empty, when a referenced row is gone or a figure is
    // missing.
    bool Calculate() override;
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override;
    void SetEx(double value) override;
    double GetFactor() const override { return 0.1; }
    bool IsGammaInRange(double gamma) const override;

    void SetUserPoisson(bool flag);
    // A non-finite ratio is stored as no value.
    void SetPoisson(double value);
    bool GetUserPoisson() const { return userPoisson_.GetValue(); }
    double GetPoisson() const { return poisson_.GetValue(); }
    double GetEPs() const { return ePs_.GetValue(); }
    int32_t GetPSRefId() const;
    int32_t GetUVWRefId() const;
    TRepresentivePSCalcData* GetPSData() const;
    TUnitVolumeWeightCalcData* GetUVWData() const;

private:
    void Recompute();

    TReferenceId psRef_;
    TReferenceId uvwRef_;
    quarn::param::TParam<bool> userPoisson_;
    quarn::param::TFloatParam poisson_;
    quarn::param::TFloatParam ePs_;
};

} // namespace deformation_modulus

} // namespace calc
