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
//
// The sheet follows the railway standard alone, whatever the document's or
// the data set's standard: its N-value column takes 2500N (kN/m²) unless
// another coefficient was given. A data set stored under another standard
// (projects saved before the sheet held to this) opens as a railway one;
// its coefficient becomes 2500N where it was that standard's default, and
// the sheet's values are computed again after the open.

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
    // The stored settings; one stored under another standard becomes a
    // railway one (see above).
    bool ReadXml(quarn::TXmlNode* element) override;
    // Railway whatever the standard given.
    void ApplyCompliantStandard(ecCompliantStandard standard) override;
    std::shared_ptr<TBasicColumn> MakeMethodColumn(TBasicCalcData* row,
                                                   const deformation_modulus::TMethodSpec& spec) const override;
    void AdjustColumn(TBasicColumn& column, bool isNew) const override;

    // The standard stored is the railway one, whatever is given.
    void SetMethods(ecCompliantStandard standard, bool byPlateLoading, bool byPoreLoading, bool byCompression,
                    bool byPs, bool byNValue, bool byUser);
    void ApplySettingsFrom(const TDeformationModulusEdCalcObject& other);
    bool GetCalcByPlateLoading() const { return GetOwnFlag(0); }
    bool GetCalcByPoreLoading() const { return GetOwnFlag(1); }
    bool GetCalcByCompression() const { return GetOwnFlag(2); }
    bool GetCalcByPs() const { return GetOwnFlag(3); }
    // Whether the last reading turned another standard into the railway
    // one, so that the rows' stored values are out of date.
    bool WasReadUnderAnotherStandard() const { return readUnderAnotherStandard_; }
    // Computes the N-value column and the adopted value of every row again;
    // the rows whose adopted value moved are appended to moved.
    void ComputeStoredValuesAgain(std::vector<TBasicCalcData*>& moved);

private:
    bool readUnderAnotherStandard_ = false;
};

class TDeformationModulusEdCalc
    : public TCalcSheetOf<TDeformationModulusEdCalc, TDeformationModulusEdCalcObject, TBasicDeformationModulusCalc> {
public:
    TDeformationModulusEdCalc();

    TDeformationModulusEdCalcObject* GetEdObject(int index) const;
    // The data sets opened from another standard compute their rows again,
    // and so does every direct value that takes its number from a row
    // whose adopted value moved (in any data set, chains included): the
    // open shows, and a save stores, what the rows give now.
    void RecalculateStoredValues() override;
};

std::shared_ptr<TBasicCalc> CreateDeformationModulusEdCalc();

} // namespace calc
