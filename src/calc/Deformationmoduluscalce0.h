#pragma once
// The deformation modulus E0 sheet (kind 6, "変形係数(E0)"): per layer E0 by
// plate loading, borehole loading, unconfined and triaxial compression, the
// representative S-wave velocity, the representative N value or a direct
// value, with the conversion factors α1 and α2 of the adopted method under
// the road-bridge and railroad standards (empty under the others).
//
// Stored in "calc/deformation_modulus_E0.xml": the data set
// "deformation_modulus_E0" with "calc_by_plate_loading",
// "calc_by_pore_loading", "calc_by_compression", "calc_by_ps" after
// "calc_data"; rows "deformation_modulus_data_E0" whose columns end with
// "alpha1", "alpha2" and "result_e0".
//
// A data set starts under "construction" or "road_bridge" (every other
// standard is taken as the road-bridge one). Recalculates on "代表N値",
// "平板載荷試験", "孔内載荷試験", "一軸圧縮試験", "三軸圧縮試験",
// "代表せん断速度" and "単位体積重量".

#include "calc/Deformationmoduluscalcmethods.h"

namespace calc {

namespace deformation_modulus {

// 0 "平板載荷試験より" ... 4 "代表せん断速度より", 5 "代表N値より",
// 6 "直接指定-参照値".
std::shared_ptr<QStringList> E0MethodNames();
// The entry of the selection column's method-name table at the number; ""
// outside it.
QString GetSelectedName(const TBasicSelectColumn& column, int number);

// A conversion factor of the adopted method ("alpha1" / "alpha2").
class TAlphaColumn : public TBasicCalcColumn {
public:
    TAlphaColumn(TBasicCalcData* owner, const QString& className, const QString& name, bool second);
    TAlphaColumn(TBasicCalcData* owner, const TAlphaColumn& source);

    bool OnChange(int, int, TBaseIdRefObject*) override { return true; }
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool Calculate() override;
    quarn::TValiant GetValue() const override { return quarn::TValiant(result_.GetValue()); }
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
    bool CollectSources() override { return true; }
    void Reset() override { result_ = quarn::NoValueDouble; }
    double GetResultValue() const { return result_.GetValue(); }

private:
    bool second_;
    quarn::param::TFloatParam result_;
};

class TAlpha1Column : public TAlphaColumn {
public:
    TAlpha1Column(TBasicCalcData* owner, const QString& name)
        : TAlphaColumn(owner, QStringLiteral("alpha1"), name, false)
    {
    }
};

class TAlpha2Column : public TAlphaColumn {
public:
    TAlpha2Column(TBasicCalcData* owner, const QString& name)
        : TAlphaColumn(owner, QStringLiteral("alpha2"), name, true)
    {
    }
};

} // namespace deformation_modulus

class TDeformationModulusE0CalcObject : public TMethodCalcObject {
public:
    explicit TDeformationModulusE0CalcObject(TBasicCalc* parent);
    TDeformationModulusE0CalcObject(TBasicCalc* parent, const TDeformationModulusE0CalcObject& source);
    ~TDeformationModulusE0CalcObject() override;

    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    // The factor headers stand between "採用値" and "備考" under the
    // road-bridge and railroad standards.
    bool BuildMethodGrid(QStringList& enabled, QStringList& captions, std::vector<int>& lines, int& firstLine,
                         int& adoptedLine) override;
    void ApplyCompliantStandard(ecCompliantStandard standard) override;
    bool TakesPSValueUnfactored() const override { return true; }
    std::shared_ptr<TBasicColumn> MakeMethodColumn(TBasicCalcData* row,
                                                   const deformation_modulus::TMethodSpec& spec) const override;
    void AdjustColumn(TBasicColumn& column, bool isNew) const override;
    void AddExtraColumns(TMethodCalcData& row) const override;
    std::shared_ptr<TBasicColumn> CreateExtraColumn(TBasicCalcData* row, quarn::TXmlNode* element,
                                                    const QString& classKey, const QString& name) const override;
    bool IsFactorColumn(const QString& classKey) const override;

    void SetMethods(ecCompliantStandard standard, bool byPlateLoading, bool byPoreLoading, bool byCompression,
                    bool byPs, bool byNValue, bool byUser, bool autoPoisson, bool rockCalc);
    void ApplySettingsFrom(const TDeformationModulusE0CalcObject& other);
    bool GetCalcByPlateLoading() const { return GetOwnFlag(0); }
    bool GetCalcByPoreLoading() const { return GetOwnFlag(1); }
    bool GetCalcByCompression() const { return GetOwnFlag(2); }
    bool GetCalcByPs() const { return GetOwnFlag(3); }
};

class TDeformationModulusE0Calc
    : public TCalcSheetOf<TDeformationModulusE0Calc, TDeformationModulusE0CalcObject, TBasicDeformationModulusCalc> {
public:
    TDeformationModulusE0Calc();

    TDeformationModulusE0CalcObject* GetE0Object(int index) const;
};

std::shared_ptr<TBasicCalc> CreateDeformationModulusE0Calc();

} // namespace calc
