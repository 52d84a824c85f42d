#pragma once
// The deformation modulus E sheet (kind 9, "変形係数(E)"): per layer E from
// the representative N value (coefficient × N + addition, the data set's
// settings) or a value given directly or taken from another row.
//
// Stored in "calc/deformation_modulus_E.xml": the base's elements, the data
// set "deformation_modulus_E" with "n_value_coefficient" and
// "n_value_addition" after "calc_data", rows "deformation_modulus_data_E"
// with the columns "by_n_value" ("代表N値より"), "by_user"
// ("直接指定-参照値") and "result_e" ("変形係数E").
//
// Recalculates on "代表N値".

#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"

namespace calc {

class TDeformationModulusECalcObject;

namespace deformation_modulus {

// 0 "代表N値より", 1 "直接指定-参照値".
std::shared_ptr<QStringList> EMethodNames();

class TResultEColumn : public TBasicResultColumn {
public:
    TResultEColumn(TBasicCalcData* owner, const QString& name, int offset);
    TResultEColumn(TBasicCalcData* owner, const TResultEColumn& source) : TBasicResultColumn(owner, source) {}
    std::shared_ptr<TBasicColumn> Clone(TBasicCalcData* owner) const override;
};

} // namespace deformation_modulus

class TDeformationModulusECalcData : public TBasicDeformationModulusCalcData {
public:
    // settings: the object whose switches shape the columns (the parent, or
    // the object a template row is built for).
    TDeformationModulusECalcData(TBasicCalcObject* parent, TDeformationModulusECalcObject* settings,
                                 const QString& tag);
    TDeformationModulusECalcData(TBasicCalcObject* parent, const TDeformationModulusECalcData& source);
    ~TDeformationModulusECalcData() override;

    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    int GetResultColumnIndex() const override { return GetColumnCount() - 1; }
    std::shared_ptr<TBasicDeformationModulusCalcData> Clone(TBasicCalcObject* parent) const override;
    void RebuildColumns(TBasicDeformationModulusCalcObject* object) override;

    deformation_modulus::TResultEColumn* GetResultEColumn() const;

private:
    void BuildColumns(TDeformationModulusECalcObject* settings, const std::vector<std::shared_ptr<TBasicColumn>>& keep);
};

class TDeformationModulusECalcObject : public TBasicDeformationModulusCalcObject {
public:
    explicit TDeformationModulusECalcObject(TBasicCalc* parent);
    TDeformationModulusECalcObject(TBasicCalc* parent, const TDeformationModulusECalcObject& source);
    ~TDeformationModulusECalcObject() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    bool BuildColumnNames() override;
    std::shared_ptr<TBasicCalcObject> Clone(TBasicCalc* parent) const override;
    bool FillMethodItem(QStringList& methods) override;
    bool IsMethodEnabled(const QString& method) override;
    QString GetDataElementName() const override;
    std::shared_ptr<TBasicDeformationModulusCalcData> CreateData() override;
    std::shared_ptr<TBasicDeformationModulusCalcData> LoadData(quarn::TXmlNode* element) override;

    // Coefficient and addition may be the integer no-value (an empty field).
    void SetMethods(ecCompliantStandard standard, bool byNValue, bool byUser, int32_t coefficient, int32_t addition,
                    bool rockCalc);
    void ApplySettingsFrom(const TDeformationModulusECalcObject& other);
    int32_t GetNValueCoefficient() const { return coefficient_.GetValue(); }
    int32_t GetNValueAddition() const { return addition_.GetValue(); }

private:
    quarn::param::TParam<int32_t> coefficient_;
    quarn::param::TParam<int32_t> addition_;
};

class TDeformationModulusECalc
    : public TCalcSheetOf<TDeformationModulusECalc, TDeformationModulusECalcObject, TBasicDeformationModulusCalc> {
public:
    TDeformationModulusECalc();

    TDeformationModulusECalcObject* GetEObject(int index) const;
};

std::shared_ptr<TBasicCalc> CreateDeformationModulusECalc();

} // namespace calc
