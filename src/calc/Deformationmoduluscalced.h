#pragma once
// The deformation modulus Ed sheet (kind 7, "変形係数(Ed)"): the methods of
// E0 without conversion factors, every new method column with its design
// factor (γ 1.3; 1.0 for the S-wave velocity; plate loading as new load).
//
// Stored in "calc/deformation_modulus_Ed.xml": the data set
// "deformation_modulus_Ed" with "calc_by_plate_loading",
// "calc_by_pore_loading", "calc_by_compression", "calc_by_ps" after
// "calc_data"; rows "deformation_modulus_data_Ed" ending with "result_ed".
// Every SetMethods stores "auto_poisson" true and "rock_calc" false.

#include "calc/Deformationmoduluscalcmethods.h"

namespace calc {

namespace deformation_modulus {
std::shared_ptr<QStringList> EdMethodNames();
}

class TDeformationModulusEdCalcObject : public TMethodCalcObject {
public:
    explicit TDeformationModulusEdCalcObject(TBasicCalc* parent);
    TDeformationModulusEdCalcObject(TBasicCalc* parent, const TDeformationModulusEdCalcObject& source);
    ~TDeformationModulusEdCalcObject() override;

    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    void ApplyCompliantStandard(ecCompliantStandard standard) override;
    std::shared_ptr<TBasicColumn> MakeMethodColumn(TBasicCalcData* row,
                                                   const deformation_modulus::TMethodSpec& spec) const override;
    void AdjustColumn(TBasicColumn& column, bool isNew) const override;

    void SetMethods(ecCompliantStandard standard, bool byPlateLoading, bool byPoreLoading, bool byCompression,
                    bool byPs, bool byNValue, bool byUser);
    void ApplySettingsFrom(const TDeformationModulusEdCalcObject& other);
    bool GetCalcByPlateLoading() const { return GetOwnFlag(0); }
    bool GetCalcByPoreLoading() const { return GetOwnFlag(1); }
    bool GetCalcByCompression() const { return GetOwnFlag(2); }
    bool GetCalcByPs() const { return GetOwnFlag(3); }
};

class TDeformationModulusEdCalc
    : public TCalcSheetOf<TDeformationModulusEdCalc, TDeformationModulusEdCalcObject, TBasicDeformationModulusCalc> {
public:
    TDeformationModulusEdCalc();

    TDeformationModulusEdCalcObject* GetEdObject(int index) const;
};

std::shared_ptr<TBasicCalc> CreateDeformationModulusEdCalc();

} // namespace calc
