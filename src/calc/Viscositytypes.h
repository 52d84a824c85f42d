#pragma once
// The enumerations, captions and notes of the cohesion sheet (kind 3,
// "粘着力"). The sheet's classes and stored keys carry the word "viscosity".
//
// - ecTriaxialCalcMethod: "undefined" 0, "tangent_of_mohrs_circle" 1,
//   "compression_consolidation" 2, "half_compression_average_ef_stress" 3
//   (stored and copied; no column reads it).
// - ecNValueCalcMethod: the soil formula of the N-value column: "undefined"
//   0, "terzaghi_peck" 1 (6.25 N), "osaki" 2 ((5 N + 40) / 2),
//   "old_road_bridge_standard" 3 (multiplier × N), "user_define" 4 (the
//   data set's formula over "$N値").
//
// Names are matched exactly: any other text, another letter case included,
// reads as "undefined"; a value outside the table writes "undefined".

#include "calc/Calcnumbers.h"
#include "document/Enumnames.h"
#include "foundation/Param.h"
#include "values/Numeric.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <memory>

namespace calc::viscosity {

enum class ecTriaxialCalcMethod : int32_t {
    undefined = 0,
    tangent_of_mohrs_circle = 1,
    compression_consolidation = 2,
    half_compression_average_ef_stress = 3,
};

enum class ecNValueCalcMethod : int32_t {
    undefined = 0,
    terzaghi_peck = 1,
    osaki = 2,
    old_road_bridge_standard = 3,
    user_define = 4,
};

ecTriaxialCalcMethod TriaxialCalcMethodFromText(const QString& text);
QString TriaxialCalcMethodToText(ecTriaxialCalcMethod value);
ecNValueCalcMethod NValueCalcMethodFromText(const QString& text);
QString NValueCalcMethodToText(ecNValueCalcMethod value);

// The method numbers, the positions in GetMethodCaptions.
enum ecMethod : int32_t {
    MethodTriaxial = 0,
    MethodUniaxial = 1,
    MethodShearTest = 2,
    MethodNValue = 3,
    MethodTable = 4,
    MethodUser = 5,
    MethodCount = 6,
};

// "三軸圧縮試験より", "一軸圧縮強さより", "せん断試験より", "代表N値より",
// "一般値より", "直接指定・参照値": one list for the program's life.
const std::shared_ptr<QStringList>& GetMethodCaptions();
QString MethodCaption(int method);
// The class key of the method's column ("by_triaxial_compression" ...).
QString MethodClassName(int method);

QString SheetName();     // "粘着力"
QString SheetUnit();     // "kN/m^2"
QString ResultCaption(); // "粘着力"

// The remarks the rules write.
QString CoarseZeroNote();  // "粗粒土の粘着力は0とした"
QString RockZeroNote();    // "岩石の粘着力は0とした"
QString BadTypeNote();     // "土質・岩種の指定が正しくない"
QString LimitNotePhrase(); // "以下を設定します"

// Every occurrence of note removed from text (exact match).
QString RemoveNote(const QString& text, const QString& note);

} // namespace calc::viscosity

namespace quarn::param {

template <> struct TSetParamFuncObject<calc::viscosity::ecTriaxialCalcMethod, QString> {
    static constexpr detail::TFallbackNameTable<calc::viscosity::ecTriaxialCalcMethod, 4> table{
        {u"undefined", u"tangent_of_mohrs_circle", u"compression_consolidation", u"half_compression_average_ef_stress"},
        0,
        0};
    bool FromText(const QString& text, calc::viscosity::ecTriaxialCalcMethod& value) const
    {
        return table.FromText(text, value);
    }
    bool ToText(calc::viscosity::ecTriaxialCalcMethod value, QString& text) const { return table.ToText(value, text); }
};

template <> struct TSetParamFuncObject<calc::viscosity::ecNValueCalcMethod, QString> {
    static constexpr detail::TFallbackNameTable<calc::viscosity::ecNValueCalcMethod, 5> table{
        {u"undefined", u"terzaghi_peck", u"osaki", u"old_road_bridge_standard", u"user_define"}, 0, 0};
    bool FromText(const QString& text, calc::viscosity::ecNValueCalcMethod& value) const
    {
        return table.FromText(text, value);
    }
    bool ToText(calc::viscosity::ecNValueCalcMethod value, QString& text) const { return table.ToText(value, text); }
};

} // namespace quarn::param
