#pragma once
// The parts of an overburden stress location (Overburdenstressdata.h):
//
// - TOsLayer, a layer entry: where a layer ends (bound to a layer boundary
//   of the site, or typed), which strata layer it is, its wet unit weight
//   (taken by its setting method), the saturated weight (wet + 1.0 unless
//   typed) and the submerged weight (saturated − 10.0, not stored), and the
//   total and effective stress at its lower depth, which the location
//   writes.
// - TOsData, an output depth: a depth, the name of the entry found there
//   and the two stresses at that depth.
//
// Stored forms, children in this order:
//   overburden_stress_layer_data: layer_id, layer_name, layer_depth_id,
//     user_depth, lower_depth, thickness, setting_method,
//     unit_volume_weight_id, unit_volume_weight, unit_volume_weight2,
//     user_weight2, whole_stress, valid_stress, comment
//   overburden_stress_t_data: depth, layer_name, whole_stress, valid_stress,
//     comment
// An entry fails to read without one of its three references or with a
// setting method that is no value name. A stored real that is not a finite
// number reads as no value.
//
// Units: depths in metres, unit weights in kN/m^3, stresses in kN/m^2.

#include "calc/Overburdenstresstypes.h"
#include "foundation/Idobject.h"
#include "foundation/Objectparam.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"
#include "values/Numeric.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace organize {
class TWetDensityTest;
}

namespace calc {

class TOverburdenStressCalcData;
class TBasicCalcData;

namespace overburden_stress {

class TOsLayer : public TBasicParamedData {
public:
    explicit TOsLayer(TOverburdenStressCalcData* owner);
    // Every field, the submerged weight included; the references are
    // registered again for the copy.
    TOsLayer(TOverburdenStressCalcData* owner, const TOsLayer& source);
    TOsLayer(const TOsLayer&) = delete;
    TOsLayer& operator=(const TOsLayer&) = delete;
    ~TOsLayer() override;

    // The strata layer, the boundary or the unit-weight row changed: the
    // weight is taken again and the location recalculates.
    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TOverburdenStressCalcData* GetOwner() const { return owner_; }

    // The no-value integer when unset.
    int32_t GetLayerId() const;
    int32_t GetLayerDepthId() const;
    int32_t GetUnitWeightDataId() const;
    const QString& GetLayerName() const { return layerName_.GetValue(); }
    bool IsUserDepth() const { return userDepth_.GetValue(); }
    const quarn::TDepth& GetLowerDepth() const { return lowerDepth_.GetValue(); }
    double GetThickness() const { return thickness_.GetValue(); }
    ecSettingMethod GetSettingMethod() const { return settingMethod_.GetValue(); }
    double GetUnitWeight() const { return unitVolumeWeight_.GetValue(); }
    double GetSaturatedWeight() const { return unitVolumeWeight2_.GetValue(); }
    double GetSubmergedWeight() const { return submergedWeight_; }
    bool IsUserSaturatedWeight() const { return userWeight2_.GetValue(); }
    double GetWholeStress() const { return wholeStress_.GetValue(); }
    double GetValidStress() const { return validStress_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }

    // The setters store and mark the document modified only when the value
    // changes; the window recalculates the location afterwards.
    void SetLayerId(int32_t layerId);
    // A name of the entry's own, in place of its strata layer's (a typed
    // position keeps the text its user gave).
    void SetLayerName(const QString& name);
    void SetLayerDepthId(int32_t layerDepthId);
    void SetUserLowerDepth(TOsLayer* previous, const quarn::TDepth& depth);
    // Throws EQuarnError outside 0 to 3.
    void SetSettingMethod(ecSettingMethod method);
    void SetUserUnitWeight(double value);
    void SetUnitWeightDataId(int32_t rowId);
    void SetSaturatedWeight(double value);
    void SetUserSaturatedWeight(bool flag);
    void SetComment(const QString& comment);
    void RefreshUnitWeightBinding();
    // The boundary of a bound entry moved: the entry takes its depth and
    // stays bound.
    void FollowBoundary(const quarn::TDepth& depth);

    bool RefreshFromUnitWeightData();
    bool RefreshFromSiteWetDensity();
    bool RefreshUserUnitWeight();
    bool BindUnitWeightData();
    // The row of the strata layer in the unit-weight data set of the
    // location's data set, or null.
    TBasicCalcData* FindUnitWeightData(int32_t layerId) const;
    // Its id, or the no-value integer.
    int32_t FindUnitWeightDataId(int32_t layerId) const;

    void UpdateDerivedWeights();
    void UpdateThickness(TOsLayer* previous);
    // Lower depth − thickness, never above the location's top depth; the
    // lower depth itself when either is empty.
    quarn::TDepth GetTopDepth() const;
    // No lower depth, no wet and no saturated weight.
    bool IsEmpty() const;
    // The entry reaches below the location's top depth and a weight its
    // stresses need is empty: from here down the location has no stress.
    bool IsWeightMissing() const;

    // The stress at a depth inside the entry, from the stress at its upper
    // depth; no value without the stress above, a weight it needs or an
    // upper depth.
    double GetWholeStressInLayer(double upperStress, const quarn::TDepth& depth) const;
    double GetValidStressInLayer(double upperStress, const quarn::TDepth& depth) const;

    // Weight by method, thickness and the two stresses at the lower depth,
    // from the entry above (null for the first). A stress whose increment
    // lacks a weight stays empty: a layer without weight is not weightless.
    void RecalculateEntry(TOsLayer* previous);

private:
    void SetUnitWeightValue(double value);
    void ApplyLayerId(int32_t layerId);
    void ApplyUserUnitWeight(double value);
    void BindUnitWeightDataOfOtherGroup(int32_t unitWeightRowId);
    double StressInLayer(double upperStress, const quarn::TDepth& depth, bool effective) const;
    void MarkModified() const;
    // Marks the document and lets the location recalculate and tell its
    // data set, once the entry is in the location.
    void NotifyOwner();

    TOverburdenStressCalcData* owner_;
    TReferenceId layerId_;
    quarn::param::TParam<QString> layerName_;
    TReferenceId layerDepthId_;
    quarn::param::TParam<bool> userDepth_;
    quarn::param::TDepthParam lowerDepth_;
    quarn::param::TFloatParam thickness_;
    quarn::param::TBasicSetParam<ecSettingMethod> settingMethod_;
    TReferenceId unitVolumeWeightId_;
    quarn::param::TFloatParam unitVolumeWeight_;
    quarn::param::TFloatParam unitVolumeWeight2_;
    quarn::param::TParam<bool> userWeight2_;
    quarn::param::TFloatParam wholeStress_;
    quarn::param::TFloatParam validStress_;
    quarn::param::TParam<QString> comment_;
    double submergedWeight_ = quarn::NoValueDouble;
};

class TOsData : public TBasicParamedData {
public:
    explicit TOsData(TOverburdenStressCalcData* owner);
    TOsData(TOverburdenStressCalcData* owner, const TOsData& source);
    TOsData(const TOsData&) = delete;
    TOsData& operator=(const TOsData&) = delete;
    ~TOsData() override;

    bool OnChange(int kind, int detail, TBaseIdRefObject* sender) override;
    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    TOverburdenStressCalcData* GetOwner() const { return owner_; }
    const quarn::TDepth& GetDepth() const { return depth_.GetValue(); }
    const QString& GetLayerName() const { return layerName_.GetValue(); }
    double GetWholeStress() const { return wholeStress_.GetValue(); }
    double GetValidStress() const { return validStress_.GetValue(); }
    const QString& GetComment() const { return comment_.GetValue(); }

    // A new depth is stored and the output recalculated.
    void SetDepth(const quarn::TDepth& depth);
    void SetComment(const QString& comment);
    void RecalculateOutput();

private:
    TOverburdenStressCalcData* owner_;
    quarn::param::TDepthParam depth_;
    quarn::param::TParam<QString> layerName_;
    quarn::param::TFloatParam wholeStress_;
    quarn::param::TFloatParam validStress_;
    quarn::param::TParam<QString> comment_;
};

// The wet density test of the current document, or null.
organize::TWetDensityTest* FindWetDensityTest();

} // namespace overburden_stress

} // namespace calc
