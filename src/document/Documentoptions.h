#pragma once
// The eight options of a project, held by value in its document and stored
// as the archive entry "options.xml" ("root" with one child per option, in
// the order below). Reading never fails because of a value: a missing child
// keeps the value, an unknown text reads as the enumeration's fallback.
//
//   key                        type                     default
//   compliant_standard         ecCompliantStandard      construction
//   round_method               quarn::ecRoundMethod     rounding
//   spt_length_mm              bool                     true
//   density_unit               quarn::ecDensityUnit     Mg/m^3
//   deformation_modulus_unit   quarn::ecPressureUnit    MN/m^2
//   permeability_unit          ecPermeabilityUnit       meter
//   shear_resistance_name      ecShearResistanceName    shear resistance angle
//   punctuation                ecPunctuation            japanese

#include "document/Enumnames.h"
#include "foundation/Param.h"
#include "values/Numformat.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class TDataManager;

// The design standard of a project or a data set.
enum class ecCompliantStandard : int32_t {
    unknown = 0,
    construction = 1,
    road_earthwork = 2,
    road_bridge = 3,
    nexco = 4,
    railroad = 5,
};

namespace quarn {
enum class ecDensityUnit : int32_t { Mg_m3 = 0, g_cm3 = 1 };
enum class ecPressureUnit : int32_t { kN_m2 = 0, MN_m2 = 1 };
} // namespace quarn

// Coefficients of permeability are held in m/s; "automatic" is shown as m/s.
enum class ecPermeabilityUnit : int32_t { automatic = 0, centimeter = 1, meter = 2 };
enum class ecShearResistanceName : int32_t { shear_resistance_angle = 0, inner_friction_angle = 1 };
enum class ecPunctuation : int32_t { english = 0, japanese = 1 };

namespace quarn::param {

template <> struct TSetParamFuncObject<ecCompliantStandard, QString> {
    static constexpr detail::TFallbackNameTable<ecCompliantStandard, 6> table{
        {u"unknown", u"construction", u"road_earthwork", u"road_bridge", u"nexco", u"railroad"}, 0, 0};
    bool FromText(const QString& text, ecCompliantStandard& value) const { return table.FromText(text, value); }
    bool ToText(ecCompliantStandard value, QString& text) const { return table.ToText(value, text); }
};

template <> struct TSetParamFuncObject<quarn::ecRoundMethod, QString> {
    static constexpr detail::TFallbackNameTable<quarn::ecRoundMethod, 3> table{
        {u"rounding", u"round_down", u"round_up"}, 0, 0};
    bool FromText(const QString& text, quarn::ecRoundMethod& value) const { return table.FromText(text, value); }
    bool ToText(quarn::ecRoundMethod value, QString& text) const { return table.ToText(value, text); }
};

template <> struct TSetParamFuncObject<quarn::ecDensityUnit, QString> {
    static constexpr detail::TFallbackNameTable<quarn::ecDensityUnit, 2> table{{u"Mg/m^3", u"g/cm^3"}, 0, 0};
    bool FromText(const QString& text, quarn::ecDensityUnit& value) const { return table.FromText(text, value); }
    bool ToText(quarn::ecDensityUnit value, QString& text) const { return table.ToText(value, text); }
};

// Any text but "kN/m^2" reads as MN/m^2.
template <> struct TSetParamFuncObject<quarn::ecPressureUnit, QString> {
    static constexpr detail::TFallbackNameTable<quarn::ecPressureUnit, 2> table{{u"kN/m^2", u"MN/m^2"}, 1, 1};
    bool FromText(const QString& text, quarn::ecPressureUnit& value) const { return table.FromText(text, value); }
    bool ToText(quarn::ecPressureUnit value, QString& text) const { return table.ToText(value, text); }
};

template <> struct TSetParamFuncObject<ecPermeabilityUnit, QString> {
    static constexpr detail::TFallbackNameTable<ecPermeabilityUnit, 3> table{
        {u"automatic", u"centimeter", u"meter"}, 0, 0};
    bool FromText(const QString& text, ecPermeabilityUnit& value) const { return table.FromText(text, value); }
    bool ToText(ecPermeabilityUnit value, QString& text) const { return table.ToText(value, text); }
};

template <> struct TSetParamFuncObject<ecShearResistanceName, QString> {
    static constexpr detail::TFallbackNameTable<ecShearResistanceName, 2> table{
        {u"shear resistance angle", u"inner friction angle"}, 0, 0};
    bool FromText(const QString& text, ecShearResistanceName& value) const { return table.FromText(text, value); }
    bool ToText(ecShearResistanceName value, QString& text) const { return table.ToText(value, text); }
};

// Any text but "english" reads as japanese.
template <> struct TSetParamFuncObject<ecPunctuation, QString> {
    static constexpr detail::TFallbackNameTable<ecPunctuation, 2> table{{u"english", u"japanese"}, 1, 1};
    bool FromText(const QString& text, ecPunctuation& value) const { return table.FromText(text, value); }
    bool ToText(ecPunctuation value, QString& text) const { return table.ToText(value, text); }
};

} // namespace quarn::param

class TDocumentOptions {
public:
    TDocumentOptions();
    TDocumentOptions(const TDocumentOptions&) = default;
    TDocumentOptions& operator=(const TDocumentOptions&) = default;

    void Reset();

    ecCompliantStandard GetCompliantStandard() const { return compliantStandard_.GetValue(); }
    quarn::ecRoundMethod GetRoundMethod() const { return roundMethod_.GetValue(); }
    bool GetSptLengthMm() const { return sptLengthMm_.GetValue(); }
    quarn::ecDensityUnit GetDensityUnit() const { return densityUnit_.GetValue(); }
    quarn::ecPressureUnit GetDeformationModulusUnit() const { return deformationModulusUnit_.GetValue(); }
    ecPermeabilityUnit GetPermeabilityUnit() const { return permeabilityUnit_.GetValue(); }
    ecShearResistanceName GetShearResistanceName() const { return shearResistanceName_.GetValue(); }
    // Changes only by Reset, reading or copying.
    ecPunctuation GetPunctuation() const { return punctuation_.GetValue(); }

    // The standard is set by assigning its parameter.
    quarn::param::TBasicSetParam<ecCompliantStandard>& CompliantStandard() { return compliantStandard_; }
    void SetRoundMethod(quarn::ecRoundMethod value) { roundMethod_ = value; }
    void SetSptLengthMm(bool value) { sptLengthMm_ = value; }
    void SetDensityUnit(quarn::ecDensityUnit value) { densityUnit_ = value; }
    void SetDeformationModulusUnit(quarn::ecPressureUnit value) { deformationModulusUnit_ = value; }
    void SetPermeabilityUnit(ecPermeabilityUnit value) { permeabilityUnit_ = value; }
    void SetShearResistanceName(ecShearResistanceName value) { shearResistanceName_ = value; }

    // "kN/㎡" for kN/m^2, "MN/㎡" otherwise.
    QString GetDeformationModulusUnitText() const;
    // "cm/秒" for centimeter, "m/秒" otherwise.
    QString GetPermeabilityUnitText() const;

    // "options.xml" of the document's archive. ReadXml fails only when the
    // entry or its "root" is missing; the values are then as they were.
    // A stored value that is not one of its stored forms reads as the table
    // above says and is named in GetLoadWarnings.
    bool ReadXml(TDataManager* document);
    const QStringList& GetLoadWarnings() const { return loadWarnings_; }
    bool WriteXml(TDataManager* document);

    bool operator==(const TDocumentOptions& other) const;

private:
    quarn::param::TBasicSetParam<ecCompliantStandard> compliantStandard_;
    quarn::param::TBasicSetParam<quarn::ecRoundMethod> roundMethod_;
    quarn::param::TParam<bool> sptLengthMm_;
    quarn::param::TBasicSetParam<quarn::ecDensityUnit> densityUnit_;
    quarn::param::TBasicSetParam<quarn::ecPressureUnit> deformationModulusUnit_;
    quarn::param::TBasicSetParam<ecPermeabilityUnit> permeabilityUnit_;
    quarn::param::TBasicSetParam<ecShearResistanceName> shearResistanceName_;
    quarn::param::TBasicSetParam<ecPunctuation> punctuation_;
    QStringList loadWarnings_;
};
