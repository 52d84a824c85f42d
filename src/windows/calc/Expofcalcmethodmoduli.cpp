// The explanation's sections of the deformation moduli E0, Ed, Es and E and
// of the representative coefficient of permeability.

#include "calc/Basiccalc.h"
#include "calc/Deformationmoduluscalcbase.h"
#include "calc/Deformationmoduluscalccolumn.h"
#include "calc/Deformationmoduluscalce.h"
#include "calc/Deformationmoduluscalce0.h"
#include "calc/Deformationmoduluscalced.h"
#include "calc/Deformationmoduluscalces.h"
#include "calc/Representivepermeabilitycalc.h"
#include "document/Documentoptions.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "windows/calc/Expofcalcmethodtext.h"

#include <cmath>
#include <functional>

namespace {

// The common number format for the coefficients, exponents and temperature in the formulas. It
// converts nothing: callers scale the value to the displayed unit first.
QString shortNumber(double value)
{
    return quarn::FormatFloatDecimals(value, -1, false);
}

} // namespace

// Replaces the placeholders that remain after FormulaText with the symbols explained in the legend
// below the formula. The replacement is case-sensitive, so "$e" and "$E" are handled separately
// although both end up as "e". The c of U\_c is markup, so the result has to be written as a
// markup line.
QString TExpOfCalcMethodText::PermeabilityFormulaText(const QString& expression)
{
    QString text = FormulaText(expression);
    text.replace(QStringLiteral("$D"), QStringLiteral("D"));
    text.replace(QStringLiteral("$UC"), QStringLiteral("U\\_c"));
    text.replace(QStringLiteral("$e"), QStringLiteral("e"));
    // The void ratio is named "$E" in the formula: the reader sees its symbol.
    text.replace(QStringLiteral("$E"), QStringLiteral("e"));
    return text;
}

namespace {

// E0 step 4.3, shared by Ed and Es.
QString psFormula(bool mn)
{
    // The two versions differ by the factor 1000 between the units, which is folded into the
    // leading number: 2 / 1000 = 0.002. With ν = 0.3, γ = 18, V_s = 200 and g = 9.80665 the second
    // gives about 190900 kN/m² and the first about 190.9 MN/m².
    return mn ? QStringLiteral("\t\tE\\~ps_ = { 0.002(1+ν)γV\\_s\\^2 } / g (MN/m\\^2)")
              : QStringLiteral("\t\tE\\~ps_ = { 2(1+ν)γV\\_s\\^2 } / g (kN/m\\^2)");
}

// This sentence and the compression one are shared by E0 and Ed. Es has its own wording, so an
// edit here does not reach its section.
const QString kPoreLine = QStringLiteral(
    "孔内載荷試験結果を基にした検討では、試験により得られた変形係数の値をそのまま採用し、複数ある場合は取捨選択の上、平均を求めた。");
const QString kCompressionLine = QStringLiteral("一軸・三軸圧縮試験結果を基にした検討では、試験により得られた変形係数の値をそのまま"
                                                "採用し、複数ある場合は取捨選択の上、平均を求めた。");
// The units the sheet computes in: γ of the unit weight sheet, Vs of the
// wave-velocity sheet, g the standard gravity.
const QString kPsLegend =
    QStringLiteral("\t\tν:地盤のポアソン比、γ:地盤の単位体積重量(kN/m\\^3)、V\\_s:S波速度(m/sec)、"
                   "g:重力加速度(9.80665m/秒\\^2)");

QString modulusUnit(bool mn)
{
    // The unit carries markup for the raised 2 and must match the scaling of the number beside it;
    // callers pass the same mn flag to both.
    return mn ? QStringLiteral("MN/m\\^2") : QStringLiteral("kN/m\\^2");
}

// A coefficient of the N-value column (kN/m²) in the unit shown.
QString modulusNumber(double value, bool mn, bool oneDecimal = false)
{
    // Coefficients arrive in kN/m² whatever the display: 2800 stays 2800, or becomes 2.8 for
    // MN/m².
    QString text = shortNumber(mn ? value * 0.001 : value);
    // Used for additions: 1000 kN/m² would read as a bare 1 in MN/m² and is written as 1.0. A text
    // that already has a decimal point, and values in kN/m², stay unchanged.
    if (oneDecimal && mn && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// The lines of a column without a coefficient: one per sand, with the
// coefficient the column then takes for it, by line(coefficient, note).
QStringList sandFormulas(const std::function<QString(double coefficient, const QString& note)>& line)
{
    using calc::deformation_modulus::TByNValueColumn;
    // The coefficients are asked from the calculation's own column class instead of being repeated
    // here, so the report follows if they change there. The caller's function turns each into a
    // complete line, with the normally consolidated sand first.
    return {
        line(TByNValueColumn::SoilTypeCoefficient(calc::deformation_modulus::ecSoilType::regular_consolidation_sand),
             QStringLiteral(" 沖積砂質土:正規圧密砂質土")),
        line(TByNValueColumn::SoilTypeCoefficient(calc::deformation_modulus::ecSoilType::overconsolidation_sand),
             QStringLiteral(" 洪積砂質土:過圧密砂質土"))};
}

// The formula lines of the N-value method: symbol = coefficient × N +
// addition, or, without a coefficient, the column's coefficients of the
// two sands by the row's soil type.
void addNValueFormula(QStringList& lines, const QString& symbol,
                      const calc::TBasicDeformationModulusCalcObject& settings, bool designFlag, bool mn)
{
    // What the rows' N-value column holds, as the window's labels state it.
    double coefficient = quarn::NoValueDouble;
    double add = 0.0;
    // Fills both values by reference for the given settings and designFlag. A coefficient that is
    // still without value afterwards selects the two sand formulas below.
    calc::deformation_modulus::TByNValueColumn::RowsCoefficient(settings, designFlag, coefficient, add);
    QString addition;
    // The sign is written as an operator and the amount as its absolute value: an addition of -500
    // gives " - 500" in kN/m² and " - 0.5" in MN/m². Zero or no value adds nothing to the formula.
    if (!quarn::IsNoValueDouble(add) && add != 0.0)
        addition = (add < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + modulusNumber(std::fabs(add), mn, true);
    const QString head = QStringLiteral("\t\t") + symbol + QStringLiteral(" = ");
    // One coefficient for all rows needs a single line: 2800 without an addition gives "2800N
    // (kN/m²)" after the symbol, or "2.8N (MN/m²)".
    if (!quarn::IsNoValueDouble(coefficient)) {
        lines << head + modulusNumber(coefficient, mn) + QLatin1Char('N') + addition + QStringLiteral(" (") +
                     modulusUnit(mn) + QLatin1Char(')');
        return;
    }
    // The addition applies to both sands, so each line repeats it. The references captured here
    // stay valid because sandFormulas calls the function before it returns.
    lines << sandFormulas([&](double sand, const QString& note) -> QString {
        return head + modulusNumber(sand, mn) + QLatin1Char('N') + addition + QStringLiteral(" (") + modulusUnit(mn) +
               note + QLatin1Char(')');
    });
}

// How the wave-velocity column takes Poisson's ratio.
void addPoissonLines(QStringList& lines, bool autoPoisson, const QString& symbol)
{
    // The automatic ratio comes from the two wave velocities: for V_p/V_s = 2 the formula gives (4
    // - 2) / (2 × (4 - 1)), about 0.33. Otherwise the text just says that the ratio was chosen for
    // each soil, with no formula or source.
    if (autoPoisson)
        lines << QStringLiteral("ポアソン比はせん断速度を基に計算した。")
              << QStringLiteral("\t\t") + symbol +
                     QStringLiteral(" = { (V\\_p/V\\_s)\\^2 - 2 } / 2{ (V\\_p/V\\_s)\\^2 - 1 }")
              << QStringLiteral("\t\t出典") +
                     TExpOfCalcMethodText::CitedStandard(TExpOfCalcMethodText::GroundInvestigation) +
                     QStringLiteral(" p.43");
    else
        lines << QStringLiteral("ポアソン比は土質毎に適宜指定した。");
}

// The rock formula the N-value column uses for rock rows while rock_calc
// is set, whatever the coefficient.
void addRockFormula(QStringList& lines, const QString& symbol, bool mn)
{
    // The factor carries the unit, 2710 / 1000 = 2.71, while the exponent is the same in both. N =
    // 50 gives about 40300 kN/m² or 40.3 MN/m². The caller passes its own symbol, so the line
    // agrees with the formulas before it.
    lines << QStringLiteral("なお、岩盤で代表N値より推定する方法として、下式を用いた。")
          << QStringLiteral("\t\t") + symbol +
                 (mn ? QStringLiteral(" = 2.71N\\~0.69^  (MN/m\\^2)") : QStringLiteral(" = 2710N\\~0.69^  (kN/m\\^2)"))
          << QStringLiteral("\t\t") + TExpOfCalcMethodText::CitedStandard(TExpOfCalcMethodText::ExpresswayBridges) +
                 QStringLiteral(" p.4-13 図4-2-10");
}

} // namespace

// Collects the names of the enabled methods and their explanations in two lists, and writes once
// both are complete: summary, reference, accuracy, then the explanations. The summary needs all
// the names before the first detail line appears, so the blocks below must not write directly. The
// Ed, Es and permeability sections follow the same pattern.
void TExpOfCalcMethodText::WriteDeformationModulusE0(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    auto* typed = dynamic_cast<calc::TDeformationModulusE0Calc*>(sheet);
    auto* settings = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object);
    // A sheet or object of another class casts to null; neither pointer is used until this check
    // has passed.
    if (!CheckObjectType(typed, settings))
        return;
    const bool mn = options_.GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2;
    const ecCompliantStandard standard = settings->GetCompliantStandard();
    QStringList methods;
    QStringList lines;
    if (settings->GetCalcByPlateLoading()) {
        methods << QStringLiteral("平板載荷試験結果");
        // For the road bridge standard the averaged test modulus is also multiplied by 1/2, and
        // the sentence has to say so: an average of 10000 kN/m² counts as 5000.
        lines << (standard == ecCompliantStandard::road_bridge
                      ? QStringLiteral("平板載荷試験結果を基にした検討では、試験により得られた変形係数とし、複数ある場合は取捨選択の上、"
                                       "平均を求めて1/2を乗じた値とした。")
                      : QStringLiteral("平板載荷試験結果を基にした検討では、試験により得られた変形係数とし、複数ある場合は取捨選択の上、"
                                       "平均を求めた。"));
    }
    if (settings->GetCalcByPoreLoading()) {
        methods << QStringLiteral("孔内載荷試験結果");
        lines << kPoreLine;
    }
    if (settings->GetCalcByCompression()) {
        methods << QStringLiteral("一軸・三軸圧縮試験結果");
        lines << kCompressionLine;
    }
    if (settings->GetCalcByPs()) {
        methods << QStringLiteral("せん断速度");
        // Decides both the sentence and the source. The construction standard takes 1/30 of the
        // wave-velocity modulus, so 190900 kN/m² becomes about 6360; the other standards take it
        // whole and cite a different book. The two choices must stay in step.
        const bool construction = standard == ecCompliantStandard::construction;
        lines << (construction
                      ? QStringLiteral("せん断速度を基にした検討では、層毎の代表せん断速度を基に計算した変形係数の値の1/30とした。")
                      : QStringLiteral("せん断速度を基にした検討では、層毎の代表せん断速度を基に計算した変形係数の値とした。"))
              << QStringLiteral("計算式を以下に示す。") << psFormula(mn) << kPsLegend
              << (construction ? QStringLiteral("\t\t出典") + CitedStandard(BuildingFoundation) + QStringLiteral(" p.146")
                               : QStringLiteral("\t\t出典") + CitedStandard(GroundInvestigation) + QStringLiteral(" p.43"));
        // The symbol passed in is ν_s, while the formula and legend above write ν. Es passes plain
        // ν.
        addPoissonLines(lines, settings->GetAutoPoisson(), QStringLiteral("ν\\_s"));
    }
    if (settings->GetCalcByNValue()) {
        methods << QStringLiteral("代表N値");
        lines << QStringLiteral("代表N値を基にした検討では、下式により求めた。");
        addNValueFormula(lines, QStringLiteral("E\\_0"), *settings, true, mn);
        // Nested in the N-value block, so a rock setting left on while the N-value method is off
        // adds nothing to the report.
        if (settings->GetRockCalc())
            addRockFormula(lines, QStringLiteral("E\\_0"), mn);
    }
    WriteMethodSummary(QStringLiteral("変形係数(E\\_0)"), methods);
    // The reference follows the standard chosen in the data set. A standard without a case here
    // gets no reference line, but the rest of the section is still written.
    switch (standard) {
    case ecCompliantStandard::construction:
        AddMarkupLine(QStringLiteral("検討方法は") + CitedStandard(BuildingFoundation) +
                          QStringLiteral(" p.271～273を参考にした。"),
                      true);
        break;
    case ecCompliantStandard::road_bridge:
        AddMarkupLine(QStringLiteral("検討方法は") + CitedStandard(RoadBridgeSubstructures) +
                          QStringLiteral(" p.188を参考にした。"),
                      true);
        // Belongs to the road bridge standard alone: its results also carry the conversion factor
        // α.
        AddMarkupLine(QStringLiteral("検討結果は地盤反力係数の換算係数αも付記した。"), true);
        break;
    case ecCompliantStandard::railroad:
        AddMarkupLine(QStringLiteral("検討方法は") + CitedStandard(RailwayEarthStructures) +
                          QStringLiteral(" p.60 解説表2.8.2を参考にした。"),
                      true);
        break;
    default:
        break;
    }
    // Written after the reference and before the explanations that were collected above.
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}

// Ed is derived in two steps: each method first gives a modulus E_x, and the closing formula
// converts it with ρ_gE and γ_gE. The method blocks therefore describe E_x, and the conversion
// lines come after all of them.
void TExpOfCalcMethodText::WriteDeformationModulusEd(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    auto* typed = dynamic_cast<calc::TDeformationModulusEdCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    const bool mn = options_.GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2;
    QStringList methods;
    QStringList lines;
    if (settings->GetCalcByPlateLoading()) {
        methods << QStringLiteral("平板載荷試験結果");
        lines << QStringLiteral("平板載荷試験結果を基にした検討では、試験により得られた変形係数とし、複数ある場合は取捨選択の上、"
                                "平均を求めた。");
    }
    // The test-based methods use the E0 wording, since they yield the modulus before the
    // conversion to Ed.
    if (settings->GetCalcByPoreLoading()) {
        methods << QStringLiteral("孔内載荷試験結果");
        lines << kPoreLine;
    }
    if (settings->GetCalcByCompression()) {
        methods << QStringLiteral("一軸・三軸圧縮試験結果");
        lines << kCompressionLine;
    }
    if (settings->GetCalcByPs()) {
        methods << QStringLiteral("せん断速度");
        // No 1/30 variant and no choice of source by standard here, unlike E0.
        lines << QStringLiteral("せん断速度を基にした検討では、層毎の代表せん断速度を基に計算した変形係数の値とした。")
              << QStringLiteral("計算式を以下に示す。") << psFormula(mn) << kPsLegend
              << QStringLiteral("\t\t出典") + CitedStandard(RailwayFoundations) + QStringLiteral(" p.99");
        // The sheet takes ν as the E0 sheet does; without its rule the
        // formula above cannot be followed.
        addPoissonLines(lines, settings->GetAutoPoisson(), QStringLiteral("ν\\_s"));
    }
    if (settings->GetCalcByNValue()) {
        methods << QStringLiteral("代表N値");
        lines << QStringLiteral("代表N値を基にした検討では、下式により求めた。");
        // The N formula gives En, as the window's label and the N sheet's
        // "変形係数En" name it; Ed follows from it below.
        addNValueFormula(lines, QStringLiteral("E\\_n"), *settings, true, mn);
        // Takes the symbol E_n like the formula before it, because the rock value also goes
        // through the conversion to Ed.
        if (settings->GetRockCalc())
            addRockFormula(lines, QStringLiteral("E\\_n"), mn);
    }
    // E_x is the method's modulus as the sheet shows it, in the same unit
    // as Ed: no factor between the units.
    lines << QStringLiteral("変形係数Edは、上記各変形係数を基に、下式により求めた。")
          << QStringLiteral("\t\tE\\_d = (ρ\\~gE_E\\_x)/γ\\~gE_ (") + modulusUnit(mn) + QLatin1Char(')');
    // Tells the reader how the general formula reduces for this method: with ρ_gE = 1, E_n = 28000
    // and γ_gE = 1.4 give E_d = 20000. It is left out when the N-value method is off, as E_n would
    // then be undefined in the text.
    if (settings->GetCalcByNValue())
        lines << QStringLiteral("\t\t代表N値より: E\\_x = E\\_n、ρ\\~gE_ = 1 (E\\_d = E\\_n/γ\\~gE_)");
    // The sources of both factors are given whichever methods are enabled, because the conversion
    // formula itself is written in every case.
    lines << QStringLiteral("地盤調査係数γ\\~gE_は") + CitedStandard(RailwayFoundations) +
                 QStringLiteral(" p.93 解説表6.4-1に従って、適当な値を設定した。")
          << QStringLiteral("地盤修正係数ρ\\~gE_は") + CitedStandard(RailwayFoundations) +
                 QStringLiteral(" p.97 解説表6.4-4に従って設定した。");
    WriteMethodSummary(QStringLiteral("変形係数(E\\_d)"), methods);
    // Just the railroad standard gets a general reference; with another one the section goes
    // straight on to the accuracy.
    if (settings->GetCompliantStandard() == ecCompliantStandard::railroad)
        AddMarkupLine(QStringLiteral("検討方法は") + CitedStandard(RailwayFoundations) + QStringLiteral(" p.92～99を参考にした。"),
                      true);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}

// Follows the E0 pattern with its own sentences. The compression method is limited to uniaxial
// tests and names E_50 as the adopted modulus, so the shared compression line would not fit.
void TExpOfCalcMethodText::WriteDeformationModulusEs(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    auto* typed = dynamic_cast<calc::TDeformationModulusEsCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    const bool mn = options_.GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2;
    const ecCompliantStandard standard = settings->GetCompliantStandard();
    QStringList methods;
    QStringList lines;
    if (settings->GetCalcByPlateLoading()) {
        methods << QStringLiteral("平板載荷試験結果");
        lines << QStringLiteral("平板載荷試験結果を基にした検討では、試験により得られた変形係数をそのまま採用し、複数ある場合は"
                                "取捨選択の上、平均を求めた。");
    }
    if (settings->GetCalcByPoreLoading()) {
        methods << QStringLiteral("孔内載荷試験結果");
        lines << QStringLiteral("孔内載荷試験結果を基にした検討では、試験により得られた変形係数をそのまま採用し、複数ある場合は"
                                "取捨選択の上、平均を求めた。");
    }
    if (settings->GetCalcByUniaxialCompression()) {
        methods << QStringLiteral("一軸圧縮試験結果");
        lines << QStringLiteral("一軸圧縮試験結果を基にした検討では、試験により得られた変形係数(E\\~50_)をそのまま採用し、"
                                "複数ある場合は取捨選択の上、平均を求めた。");
    }
    if (settings->GetCalcByPs()) {
        methods << QStringLiteral("せん断速度");
        lines << QStringLiteral("せん断速度を基にした検討では、層毎の代表せん断速度を基に計算した変形係数の値とした。")
              << QStringLiteral("計算式を以下に示す。") << psFormula(mn)
              << QStringLiteral("\t\tν:地盤のポアソン比、γ:地盤の単位体積重量(kN/m\\^3)、V\\_s:せん断速度(S波、m/sec)、"
                                "g:重力加速度(9.80665m/秒\\^2)")
              << QStringLiteral("\t\t出典") + CitedStandard(BuildingFoundation) + QStringLiteral(" p.146");
        addPoissonLines(lines, settings->GetAutoPoisson(), QStringLiteral("ν"));
    }
    if (settings->GetCalcByNValue()) {
        methods << QStringLiteral("代表N値");
        lines << QStringLiteral("代表N値を基にした検討では、下式により求めた。");
        // Passes false for designFlag where E0 and Ed pass true, so RowsCoefficient is asked for
        // the other case. Copying the call from another section would report the wrong formula.
        addNValueFormula(lines, QStringLiteral("E\\_s"), *settings, false, mn);
        if (settings->GetRockCalc())
            addRockFormula(lines, QStringLiteral("E\\_s"), mn);
    }
    WriteMethodSummary(QStringLiteral("変形係数(E\\_s)"), methods);
    // The general reference appears for the construction standard alone, whereas the source of the
    // wave-velocity formula above does not depend on the standard.
    if (standard == ecCompliantStandard::construction)
        AddMarkupLine(QStringLiteral("変形係数(E\\_s)は、") + CitedStandard(BuildingFoundation) +
                          QStringLiteral(" p.146～149を基に検討した。"),
                      true);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}

// This modulus has a single method, the N value, so there is no list of methods and a plain
// heading replaces the summary. Coefficient and addition are whole numbers in kN/m² read straight
// from the settings, which is why the lines are built here and not by addNValueFormula.
void TExpOfCalcMethodText::WriteDeformationModulusE(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    auto* typed = dynamic_cast<calc::TDeformationModulusECalc*>(sheet);
    auto* settings = dynamic_cast<calc::TDeformationModulusECalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    const bool mn = options_.GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2;
    const int32_t coefficient = settings->GetNValueCoefficient();
    const int32_t addition = settings->GetNValueAddition();
    // Whole kN/m² values are printed digit by digit; for MN/m² they are scaled first, so 700
    // becomes 0.7.
    const auto number = [mn](int32_t value) {
        return mn ? shortNumber(value * 0.001) : QString::number(value);
    };
    QStringList lines;
    // Builds one complete line. A factor of 2800 with an addition of 500 gives "E = 2800N +
    // 500(kN/m²)"; an addition of zero or without value is left out. The note goes inside the
    // brackets after the unit, where the sand lines name their soil.
    const auto formula = [&](const QString& factor, const QString& note) -> QString {
        QString text = QStringLiteral("\t\tE = ") + factor + QLatin1Char('N');
        if (!quarn::IsNoValue(addition) && addition != 0)
            text += QStringLiteral(" + ") + number(addition);
        text += mn ? QStringLiteral("(MN/m\\^2") : QStringLiteral("(kN/m\\^2");
        return text + note + QLatin1Char(')');
    };
    lines << QStringLiteral("検討では、下式により求めた。");
    // A coefficient without value is not written as the marker's digits
    // ("E = -2147483640N"): the column then takes the sands' coefficients
    // by the row's soil type, and those are the formulas.
    if (!quarn::IsNoValue(coefficient))
        lines << formula(number(coefficient), QString());
    else
        lines << sandFormulas(
            [&](double sand, const QString& note) { return formula(number(static_cast<int32_t>(sand)), note); });
    // Needs no check for an enabled N-value method, since that is the sole method of this sheet.
    if (settings->GetRockCalc())
        addRockFormula(lines, QStringLiteral("E"), mn);
    WriteHeading(QStringLiteral("変形係数(E)"));
    AddMarkupLine(QStringLiteral("変形係数(E)は、代表N値より推定した。"), true);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}

// The averages described here are geometric means, unlike the plain averages of the modulus
// sections.
void TExpOfCalcMethodText::WriteRepresentivePermeability(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    using calc::representive_permeability::ecParticleSizeCalcMethod;
    auto* typed = dynamic_cast<calc::TRepresentivePermeabilityCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TRepresentivePermeabilityCalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    // Unit and unit text come from the same options: the first picks the numbers in the formulas,
    // the second labels them, so a formula that ignores the unit must not use the text.
    const ecPermeabilityUnit unit = options_.GetPermeabilityUnit();
    const QString unitText = options_.GetPermeabilityUnitText();
    QStringList methods;
    QStringList lines;
    if (settings->GetCalcBySitePermeability()) {
        methods << QStringLiteral("現場透水試験結果");
        lines << QStringLiteral("現場透水試験結果を基にした検討では、得られた透水係数をそのまま採用し、複数ある場合は取捨選択の上、"
                                "相乗平均を求めた。");
    }
    if (settings->GetCalcByRoomPermeability()) {
        methods << QStringLiteral("室内透水試験結果");
        lines << QStringLiteral("室内透水試験結果を基にした検討では、得られた透水係数をそのまま採用し、複数ある場合は取捨選択の上、"
                                "相乗平均を求めた。");
    }
    const ecParticleSizeCalcMethod particle = settings->GetCalcByParticleSize();
    // With no grain-size method chosen, neither the method name nor a formula is added.
    if (particle != ecParticleSizeCalcMethod::undefined) {
        methods << QStringLiteral("粒度試験結果");
        switch (particle) {
        case ecParticleSizeCalcMethod::creager: {
            // The stored factor gives k in m/s. For centimeters it is multiplied by 100, so 0.0034
            // is shown as 0.34. The exponent stays as it is, because D20 is in mm either way.
            const double a = settings->GetCreagerA() * (unit == ecPermeabilityUnit::centimeter ? 100.0 : 1.0);
            lines << QStringLiteral("粒度試験より推定する方法として、Creagerの20%粒径と透水係数の関係表を基にした近似式を用い、"
                                    "複数ある場合は取捨選択の上、相乗平均を求めた。")
                  << QStringLiteral("計算式を以下に示す。")
                  << QStringLiteral("\t\tk= ") + shortNumber(a) + QStringLiteral("D\\~20_\\~") +
                         shortNumber(settings->GetCreagerB()) + QStringLiteral("^ (") + unitText + QLatin1Char(')')
                  << QStringLiteral("\t\tD\\~20_:20%粒径(mm)");
            break;
        }
        // Both versions describe the same result: D10 = 0.2 mm gives 0.04 cm/s or 0.0004 m/s.
        case ecParticleSizeCalcMethod::simple_hazen:
            lines << QStringLiteral("粒度試験より推定する方法として、Hazenの10%粒径より推定する方法の簡易式を用い、複数ある場合は"
                                    "取捨選択の上、相乗平均を求めた。")
                  << QStringLiteral("計算式を以下に示す。")
                  // D10 in mm: Hazen's 100 D10[cm]² cm/s is 1.0 D10[mm]² cm/s,
                  // 0.01 D10[mm]² m/s.
                  << (unit == ecPermeabilityUnit::centimeter ? QStringLiteral("\t\tk= 1.0D\\~10_\\^2 (")
                                                             : QStringLiteral("\t\tk= 0.01D\\~10_\\^2 (")) +
                         unitText + QLatin1Char(')')
                  << QStringLiteral("\t\tD\\~10_:10%粒径(mm)");
            break;
        // The unit change sits in C alone. For t = 15 and D10 = 0.2 mm, C = 150 gives 0.01 × 150 ×
        // 1.15 × 0.04 = 0.069 cm/s, and C = 1.5 gives 0.00069 m/s. Scaling the leading 0.01 as
        // well would convert twice.
        case ecParticleSizeCalcMethod::hazen:
            lines << QStringLiteral("粒度試験より推定する方法として、Hazenの10%粒径より推定する式を用い、複数ある場合は取捨選択の上、"
                                    "相乗平均を求めた。")
                  << QStringLiteral("計算式を以下に示す。")
                  // C in the basis the sheet shows it in (150 for a uniform
                  // sand in cm/s, 1.5 otherwise): 0.01 in both units.
                  << QStringLiteral("\t\tk= 0.01C(0.7+0.03t)×D\\~10_\\^2 (") + unitText + QLatin1Char(')')
                  << QStringLiteral("\t\tD\\~10_:10%粒径(mm)、C:粒子の状態係数(粒径のそろった砂で") +
                         (unit == ecPermeabilityUnit::centimeter ? QStringLiteral("150") : QStringLiteral("1.5")) +
                         // The temperature as the sheet takes it: 15.9 ℃ is not 15 ℃.
                         QStringLiteral(")、t:温度(") + shortNumber(settings->GetHazenT()) +
                         QStringLiteral("℃とした)");
            break;
        // The unit is written as fixed text instead of unitText, so the label does not follow the
        // display setting.
        case ecParticleSizeCalcMethod::user_define:
            lines << QStringLiteral(
                         "粒度試験より推定する方法として、下式を用い、複数ある場合は取捨選択の上、相乗平均を求めた。")
                  // The formula's value is taken as k in m/s, whatever the
                  // display unit, from the sheet's grain sizes in mm.
                  << QStringLiteral("\t\tk = ") + PermeabilityFormulaText(settings->GetExpression()) +
                         QStringLiteral(" (m/秒)")
                  << QStringLiteral("\t\tD:粒径(mm)、U\\_c:均等係数、e:間隙比");
            break;
        // A method without a case above is still named in the summary, but gets no explanation.
        default:
            break;
        }
    }
    // Comes after the switch so that the grain-size method is already in the list.
    WriteMethodSummary(QStringLiteral("透水係数(k)"), methods);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}
