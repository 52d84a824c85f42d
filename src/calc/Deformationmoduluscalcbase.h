#pragma once
// The common base of the four deformation-modulus sheets (E0, Ed, Es, E):
// the sheet with its accuracy, the data-set object with the design standard
// and the method switches they share, and the layer row with its soil type.
//
// Values are held in kN/m^2 and shown in MN/m^2 when the document option
// says so. The sheets announce their calculation name ("変形係数(E0)" ...),
// not their display name.
//
// Stored (after the framework's part):
//   sheet: "accuracy"
//   object: "group", "compliant_standard", "calc_by_n_value", "user",
//     "auto_poisson", "rock_calc", "calc_data" (its rows), then the kind's
//   row: "columns", "comment", "layer", "soil_type"
// A row or column that does not read is skipped and named in the
// registry's load warnings; the rest of the data set stays.

#include "calc/Basiccalc.h"
#include "calc/Calcdata.h"
#include "calc/Calcmanager.h"
#include "calc/Calcnumbers.h"
#include "calc/Calcobject.h"
#include "document/Documentoptions.h"
#include "foundation/Accuracyparam.h"
#include "foundation/Param.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace calc {

namespace deformation_modulus {

// The soil of a row's layer as the N-value method needs it.
enum class ecSoilType : int32_t {
    undefined = 0,
    regular_consolidation_sand = 1,
    overconsolidation_sand = 2,
    soil = 3,
    rock = 4,
    other = 5,
};

// How the plate-loading method turns the test value into its value.
enum class ecPlateLoadingMode : int32_t {
    undefined = 0,
    default_mode = 1, // stored "default"
    road_bridge = 2,
    new_load = 3,
    repetition_loads = 4,
};

QString SoilTypeName(ecSoilType type);
ecSoilType SoilTypeFromName(const QString& name);
// "未定義", "正規圧密砂質土", ...; "未定義" for a value outside 1 to 5.
QString SoilTypeText(ecSoilType type);
// The type whose text equals text exactly; undefined for any other text.
ecSoilType SoilTypeFromText(const QString& text);
QString PlateLoadingModeName(ecPlateLoadingMode mode);
ecPlateLoadingMode PlateLoadingModeFromName(const QString& name);

// Marks the current document modified.
void MarkDocumentModified();

// The user's choice of a row's adopted method (the method's row column):
// the row recalculates and announces, and the document is marked only when
// the choice changed. False when the row has no selection column or
// refused the method (its previous choice stays).
bool SelectAdoptedMethod(TBasicCalcData* row, int methodIndex);
// The row's remark; the document is marked only when it changed.
void SetRowRemark(TBasicCalcData* row, const QString& remark);

// One announcement run around a change of a sheet's values: when it ends
// and a value changed, the sheet announces its name and tells its window
// once.
class TSheetChangeScope {
public:
    explicit TSheetChangeScope(TBasicCalc* sheet);
    TSheetChangeScope(const TSheetChangeScope&) = delete;
    TSheetChangeScope& operator=(const TSheetChangeScope&) = delete;
    ~TSheetChangeScope();

private:
    TAnnouncementRun run_;
    TBasicCalc* sheet_;
    QString before_;
};

} // namespace deformation_modulus

} // namespace calc

namespace quarn::param {

template <> struct TSetParamFuncObject<calc::deformation_modulus::ecSoilType, QString> {
    bool FromText(const QString& text, calc::deformation_modulus::ecSoilType& value) const;
    bool ToText(calc::deformation_modulus::ecSoilType value, QString& text) const;
};

template <> struct TSetParamFuncObject<calc::deformation_modulus::ecPlateLoadingMode, QString> {
    bool FromText(const QString& text, calc::deformation_modulus::ecPlateLoadingMode& value) const;
    bool ToText(calc::deformation_modulus::ecPlateLoadingMode value, QString& text) const;
};

} // namespace quarn::param

namespace calc {

class TBasicDeformationModulusCalcData;

// The reactions of every deformation-modulus sheet, with the names the kind
// listens to: detail 2 and, without sender, 8 announce the calculation name
// and tell the window, 6 tells "group", 7 "site"; a listened name
// recalculates, then tells the window.
TCalcReactions DeformationReactions(const QStringList& listened);

class TBasicDeformationModulusCalc : public TAccuracyCalc {
public:
    // reactions: the kind's table (DeformationReactions), kept for the life
    // of the process.
    TBasicDeformationModulusCalc(const QString& elementName, const QString& calcName, const QString& name, int32_t kind,
                                 const TCalcReactions& reactions);

    QString FormatValue(const quarn::TValiant& value) const override;
    QString GetAnnouncedName() const override { return GetCalcName(); }

    QString FormatValue(double value) const;
    using TAccuracyCalc::Recalculate;
    // Every data set, in order.
    void Recalculate() { TAccuracyCalc::Recalculate({}); }
};

class TBasicDeformationModulusCalcObject : public TSelectCalcObject {
public:
    TBasicDeformationModulusCalcObject(TBasicCalc* parent, const QString& elementName, const QString& tag);
    // Same id, settings and a clone of every row for this object.
    TBasicDeformationModulusCalcObject(TBasicCalc* parent, const TBasicDeformationModulusCalcObject& source);
    ~TBasicDeformationModulusCalcObject() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    int GetDataCount() const override { return static_cast<int>(rows_.size()); }
    TBasicCalcData* GetData(int index) const override;
    // The first call for an object without data set applies the data set's
    // standard.
    void SetGroup(int32_t groupId) override;
    void RebuildDatas() override;
    void Recalculate() override;
    bool OnLayerChanged(int kind, int32_t layerId) override;

    virtual void ApplyCompliantStandard(ecCompliantStandard standard);
    // Whether the S-wave-velocity method's value is taken without design
    // factor (the E0 sheet).
    virtual bool TakesPSValueUnfactored() const { return false; }
    virtual QString GetDataElementName() const = 0;
    virtual std::shared_ptr<TBasicDeformationModulusCalcData> CreateData() = 0;
    virtual std::shared_ptr<TBasicDeformationModulusCalcData> LoadData(quarn::TXmlNode* element) = 0;

    void SetMethods(bool changed, ecCompliantStandard standard, bool byNValue, bool byUser, bool autoPoisson,
                    bool rockCalc);

    TBasicDeformationModulusCalcData* GetRow(int index) const;
    TBasicDeformationModulusCalcData* FindRowByLayer(int32_t layerId) const;
    ecCompliantStandard GetCompliantStandard() const { return compliantStandard_.GetValue(); }
    bool GetCalcByNValue() const { return calcByNValue_.GetValue(); }
    bool GetUser() const { return user_.GetValue(); }
    bool GetAutoPoisson() const { return autoPoisson_.GetValue(); }
    bool GetRockCalc() const { return rockCalc_.GetValue(); }
    TBasicDeformationModulusCalc* GetDeformationCalc() const;

protected:
    // For the kinds' own settings.
    void SetRockCalcValue(bool value) { rockCalc_ = value; }
    void SetCompliantStandardValue(ecCompliantStandard value) { compliantStandard_ = value; }
    // A new row bound to the layer, gathered and calculated.
    std::shared_ptr<TBasicDeformationModulusCalcData> NewRowOfLayer(int32_t layerId);
    // Names a damaged row in the registry's load warnings.
    void WarnUnreadRow(int position) const;

private:
    quarn::param::TBasicSetParam<ecCompliantStandard> compliantStandard_;
    quarn::param::TParam<bool> calcByNValue_;
    quarn::param::TParam<bool> user_;
    quarn::param::TParam<bool> autoPoisson_;
    quarn::param::TParam<bool> rockCalc_;
    std::vector<std::shared_ptr<TBasicDeformationModulusCalcData>> rows_;
};

class TBasicDeformationModulusCalcData : public TBasicLayerCalcData {
public:
    using ecSoilType = deformation_modulus::ecSoilType;

    TBasicDeformationModulusCalcData(TBasicCalcObject* parent, const QString& elementName, const QString& tag);
    TBasicDeformationModulusCalcData(TBasicCalcObject* parent, const TBasicDeformationModulusCalcData& source);
    ~TBasicDeformationModulusCalcData() override;

    // Recorded while the registry records; (3, 2) always goes to the record.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool OnRecordedChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;
    std::shared_ptr<TBasicColumn> CreateColumn(quarn::TXmlNode* element, const QString& classKey,
                                               const QString& name) override;
    // A row without data set (a template row) gathers nothing.
    bool CollectSources() override;
    // The method columns, then the adopted column, and the referrers told
    // when the adopted value moved.
    bool CalculateColumns(bool force) override;
    // Kind 2 for the row's layer: gathers, and recomputes when a source
    // changed; true when the adopted value changed.
    bool OnLayerChanged(int kind, int32_t layerId) override;
    double GetResult() const override;
    QString GetResultText() const override;

    virtual void SetLayer(int32_t layerId);
    virtual std::shared_ptr<TBasicDeformationModulusCalcData> Clone(TBasicCalcObject* parent) const = 0;
    virtual void RebuildColumns(TBasicDeformationModulusCalcObject* object) = 0;

    ecSoilType GetSoilType() const { return soilType_.GetValue(); }
    void SetSoilType(ecSoilType type);
    TBasicDeformationModulusCalcObject* GetDeformationObject() const;
    // The first column of the class: moved into (and shared with) keep.
    std::shared_ptr<TBasicColumn> KeepColumn(const QString& className,
                                             std::vector<std::shared_ptr<TBasicColumn>>& keep) const;
    bool RestoreColumn(const QString& className, const std::vector<std::shared_ptr<TBasicColumn>>& keep);
    // The saved column of the class, or null.
    static std::shared_ptr<TBasicColumn> FindKept(const QString& className,
                                                  const std::vector<std::shared_ptr<TBasicColumn>>& keep);
    // The first column of the class, or null.
    TBasicColumn* FindColumnByClass(const QString& className) const;

protected:
    void SetSoilTypeValue(ecSoilType type) { soilType_ = type; }

private:
    quarn::param::TBasicSetParam<ecSoilType> soilType_;
};

} // namespace calc
