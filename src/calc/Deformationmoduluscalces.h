#pragma once
// The deformation modulus Es sheet (kind 8, "変形係数(Es)"): per layer Es by
// the representative S-wave velocity, plate loading, borehole loading,
// unconfined compression, the representative N value or a direct value,
// without design factors (new columns have no γ).
//
// Stored in "calc/deformation_modulus_Es.xml": the data set
// "deformation_modulus_Es" with "calc_by_ps", "calc_by_plate_loading",
// "calc_by_pore_loading", "calc_by_uniaxial_compression" after
// "calc_data"; rows "deformation_modulus_data_Es" ending with "result_es".
// Recalculates on "代表N値", the loading and unconfined tests,
// "代表せん断速度" and "単位体積重量".

#include "calc/Deformationmoduluscalcmethods.h"

namespace calc {

namespace deformation_modulus {
std::shared_ptr<QStringList> EsMethodNames();
}

class TDeformationModulusEsCalcObject : public TMethodCalcObject {
public:
    explicit TDeformationModulusEsCalcObject(TBasicCalc* parent);
    TDeformationModulusEsCalcObject(TBasicCalc* parent, const TDeformationModulusEsCalcObject& source);
    ~TDeformationModulusEsCalcObject() override;

    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    std::shared_ptr<TBasicColumn> MakeMethodColumn(TBasicCalcData* row,
                                                   const deformation_modulus::TMethodSpec& spec) const override;
    void AdjustColumn(TBasicColumn& column, bool isNew) const override;

    void SetMethods(ecCompliantStandard standard, bool byPs, bool byPlateLoading, bool byPoreLoading,
                    bool byUniaxialCompression, bool byNValue, bool byUser, bool autoPoisson, bool rockCalc);
    void ApplySettingsFrom(const TDeformationModulusEsCalcObject& other);
    bool GetCalcByPs() const { return GetOwnFlag(0); }
    bool GetCalcByPlateLoading() const { return GetOwnFlag(1); }
    bool GetCalcByPoreLoading() const { return GetOwnFlag(2); }
    bool GetCalcByUniaxialCompression() const { return GetOwnFlag(3); }
};

class TDeformationModulusEsCalc
    : public TCalcSheetOf<TDeformationModulusEsCalc, TDeformationModulusEsCalcObject, TBasicDeformationModulusCalc> {
public:
    TDeformationModulusEsCalc();

    TDeformationModulusEsCalcObject* GetEsObject(int index) const;
};

std::shared_ptr<TBasicCalc> CreateDeformationModulusEsCalc();

} // namespace calc
