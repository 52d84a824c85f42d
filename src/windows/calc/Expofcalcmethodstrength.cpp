// The explanation's sections of cohesion, the shear resistance angle and the
// representative wave velocity.

#include "calc/Basiccalc.h"
#include "calc/Representivepscalc.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Viscositycalc.h"
#include "document/Documentoptions.h"
#include "document/Valueformat.h"
#include "values/Numeric.h"
#include "values/Numformat.h"
#include "windows/calc/Expofcalcmethodtext.h"

#include <cmath>

// Builds the Japanese explanation text for three calculation sheets from the settings stored with
// them. Each section writer casts the sheet and its settings to the matching pair of types, then
// walks the enabled methods, adding a method name to one list and its sentences, formulas and
// sources to another. Output starts after that: the method summary, any notes, the accuracy, then
// the collected detail lines. The small helpers at the top serve the cohesion and angle sections,
// which share the handling of typed-in N formulas, the rock formulas and the general-value tables.
// The wording also depends on the options, which choose the cited standard and the term for the
// angle.
QString TExpOfCalcMethodText::NValueFormulaText(const QString& expression)
{
    QString text = FormulaText(expression);
    // Runs on the result of FormulaText, so the token has to survive that call unchanged. An
    // expression holding "2*$N値+3" then shows a plain N, matching the built-in formulas.
    text.replace(QStringLiteral("$N値"), QStringLiteral("N"));
    return text;
}

// Cuts toward zero instead of rounding, so 12.9 gives "12" and -3.7 gives "-3".
QString TExpOfCalcMethodText::WholeNumberText(double value)
{
    // NaN and infinity become an empty string; QString::number would otherwise put "nan" or "inf"
    // into the text.
    if (!std::isfinite(value))
        return QString();
    // + 0.0 turns a cut -0.5 into 0, not "-0".
    return QString::number(std::trunc(value) + 0.0, 'f', 0);
}

// Appends to the caller's list an introduction, the given formulas and one source line. The
// formulas must arrive finished, with their tabs and units, because nothing is added to them here.
void TExpOfCalcMethodText::AddRockLines(QStringList& lines, const QStringList& formulas) const
{
    lines << QStringLiteral("なお、岩盤で代表N値より推定する方法として、下式を用いた。");
    lines << formulas;
    // The source follows the compliant standard in the options, not the sheet's settings. Every
    // standard other than railroad gets the expressway bridge citation, while the formulas stay
    // the same.
    if (options_.GetCompliantStandard() == ecCompliantStandard::railroad)
        lines << QStringLiteral("\t\t") + CitedStandard(RailwayFoundations) + QStringLiteral(" p.478 付属表11.1");
    else
        lines << QStringLiteral("\t\t") + CitedStandard(ExpresswayBridges) + QStringLiteral(" p.4-10 表4-2-4");
}

// Shared by the cohesion and angle sections, which pass their table method as a plain number. That
// number is read as by_table::ecCalcMethod, so both settings have to use its numbering.
QString TExpOfCalcMethodText::GeneralValueLine(int32_t tableMethod)
{
    using calc::by_table::ecCalcMethod;
    switch (static_cast<ecCalcMethod>(tableMethod)) {
    case ecCalcMethod::by_construction:
        return CitedStandard(BuildingFoundation) + QStringLiteral(" p.30 表2.7.3を用いて各層の土質を参考に設定した。");
    case ecCalcMethod::by_road_earthwork_embank_b:
        return CitedStandard(RoadEarthworkEmbankment) +
               QStringLiteral(" p.101 解表4-2-4を用いて各層の土質を参考に設定した。");
    case ecCalcMethod::by_nexco_1_earthwork:
        return CitedStandard(ExpresswayEarthwork) + QStringLiteral(" p.1-42 表1-13を用いて各層の土質を参考に設定した。");
    case ecCalcMethod::by_ground_material_book:
        return CitedStandard(GroundMaterialTests) + QStringLiteral(" P.85より各層の土質を参考に設定した。");
    // An empty string means there is no sentence for this table; both callers test for it and add
    // no line.
    default:
        return QString();
    }
}

// Writes the cohesion section. The order of the blocks below is the order in which methods appear
// in the summary and in the details, so moving a block changes the document.
void TExpOfCalcMethodText::WriteViscosity(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    using namespace calc::viscosity;
    auto* typed = dynamic_cast<calc::TViscosityCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TViscosityCalcObject*>(object);
    // A dynamic_cast to the wrong type gives null, and everything below dereferences both pointers
    // with no further test. This check therefore has to stay ahead of the first use.
    if (!CheckObjectType(typed, settings))
        return;
    QStringList methods;
    QStringList lines;
    // The methods are independent flags, not alternatives, so several blocks can add to the two
    // lists in one run.
    if (settings->IsMethodOn(MethodUniaxial)) {
        methods << QStringLiteral("一軸圧縮試験結果");
        lines << QStringLiteral("一軸圧縮強さ(q\\_u)から求めるために下式を用い、複数ある場合は取捨選択の上、平均を求めた。")
              << QStringLiteral("\t\tc = 0.5q\\_u");
    }
    if (settings->IsMethodOn(MethodTriaxial)) {
        methods << QStringLiteral("三軸圧縮試験結果");
        lines << QStringLiteral("試験結果の全応力・正規圧密の粘着力を用いた。複数ある場合は取捨選択の上、平均を求めた。");
    }
    if (settings->IsMethodOn(MethodShearTest)) {
        methods << QStringLiteral("一面せん断試験結果");
        lines << QStringLiteral("計算式を以下に示す。(未実装)");
    }
    if (settings->IsMethodOn(MethodNValue)) {
        methods << QStringLiteral("代表N値");
        switch (settings->GetNValueCalcMethod()) {
        case ecNValueCalcMethod::terzaghi_peck:
            // For N = 4 the printed formula gives c = 0.5×12.5×4 = 25 kN/m2.
            lines << QStringLiteral("代表N値より推定する方法として、Terzaghi-Peckの式を用いた。")
                  << QStringLiteral("計算式を以下に示す。") << QStringLiteral("\t\tc = 0.5q\\_u = 0.5×12.5N (kN/m\\^2)");
            break;
        case ecNValueCalcMethod::osaki:
            // For N = 4 this one gives c = 0.5×(40+20) = 30 kN/m2.
            lines << QStringLiteral("代表N値より推定する方法として、大崎の式を用いた。") << QStringLiteral("計算式を以下に示す。")
                  << QStringLiteral("\t\tc = 0.5q\\_u = 0.5×(40+5N) (kN/m\\^2)");
            break;
        // The braces give mul its own scope; C++ does not let the later case labels jump past its
        // initialisation.
        case ecNValueCalcMethod::old_road_bridge_standard: {
            // The multiplier as the sheet multiplies by it: 6.8 is not 6. Without
            // one the sheet gives no cohesion, and the text no formula.
            const double mul = settings->GetOldRoadBridgeMul();
            lines << QStringLiteral("代表N値より推定する方法として、以下の式を用いた。");
            // Two tests, because the no-value marker and a NaN or infinity are checked separately;
            // either would otherwise be printed as the factor in front of N.
            if (!quarn::IsNoValueDouble(mul) && std::isfinite(mul))
                lines << QStringLiteral("\t\tc = ") + quarn::FormatFloatDecimals(mul, -1, false) +
                             QStringLiteral("N (kN/m\\^2)");
            break;
        }
        case ecNValueCalcMethod::user_define:
            // The + operators bind tighter than <<, so prefix, expression and unit are joined
            // first and enter the list as one line.
            lines << QStringLiteral("代表N値より推定する方法として、下式を用いた。")
                  << QStringLiteral("\t\tc = ") + NValueFormulaText(settings->GetCalcExpression()) +
                         QStringLiteral(" (kN/m\\^2)");
            break;
        default:
            break;
        }
        // Stands outside the switch, so the rock formulas follow whichever N-value formula was
        // chosen, but they appear only while the N-value method itself is on.
        if (settings->GetRockCalc())
            AddRockLines(lines, {QStringLiteral("\t\t砂岩・れき岩・深成岩類: c = 15.2N\\~0.327^ (kN/m\\^2)"),
                                 QStringLiteral("\t\t安山岩: c = 25.3N\\~0.334^ (kN/m\\^2)"),
                                 QStringLiteral("\t\t泥岩・凝灰岩・凝灰角礫岩: c = 16.2N\\~0.606^ (kN/m\\^2)")});
    }
    if (settings->IsMethodOn(MethodTable)) {
        methods << QStringLiteral("一般値を求める方法");
        const QString line = GeneralValueLine(static_cast<int32_t>(settings->GetTableMethod()));
        if (!line.isEmpty())
            lines << line;
    }
    // Nothing has been written up to here. The summary needs the complete method list, so it can
    // come only after the last block.
    WriteMethodSummary(QStringLiteral("粘着力(c)"), methods);
    if (settings->GetCoarseIsZero())
        AddMarkupLine(QStringLiteral("なお、砂質土・礫質土の粘着力は0とした。"), true);
    // The accuracy is read from the sheet, whereas the choices above come from the settings
    // object; that is why both casts are needed.
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}

// Writes the angle section with the same collect-then-write order as the cohesion section.
void TExpOfCalcMethodText::WriteShearResistanceAngle(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    using namespace calc::shear_resistance_angle;
    auto* typed = dynamic_cast<calc::TShearResistanceAngleCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TShearResistanceAngleCalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    // Chosen once and reused in the triaxial sentence, the summary and both notes, so one section
    // never mixes the two terms. Any option other than inner_friction_angle gives the second term.
    const QString term = options_.GetShearResistanceName() == ecShearResistanceName::inner_friction_angle
                             ? QStringLiteral("内部摩擦角")
                             : QStringLiteral("せん断抵抗角");
    QStringList methods;
    QStringList lines;
    if (settings->IsTriaxial()) {
        methods << QStringLiteral("三軸圧縮試験結果");
        lines << QStringLiteral("試験結果の全応力・正規圧密の") + term +
                     QStringLiteral("を用いた。複数ある場合は取捨選択の上、平均を求めた。");
    }
    if (settings->IsShearTest()) {
        methods << QStringLiteral("一面せん断試験結果");
        lines << QStringLiteral("計算式を以下に示す。(未実装)");
    }
    if (settings->IsN1Value()) {
        methods << QStringLiteral("有効上載圧で補正したN値");
        const ecN1ValueCalcMethod method = settings->GetN1ValueCalcMethod();
        // Compares by number, so the order of the enumeration matters: a method numbered after
        // railroad_base gets no introduction, even if the switch below has a case for it.
        if (method != ecN1ValueCalcMethod::undefined &&
            static_cast<int32_t>(method) <= static_cast<int32_t>(ecN1ValueCalcMethod::railroad_base))
            lines << QStringLiteral("有効上載圧で補正したN値より推定する方法として下式を用い、複数ある場合は平均を求めた。");
        // Two cases below share these lines and differ only in their source. Example: N = 12 and
        // σ'v = 50 give N1 = 170×12/120 = 17 and φ = 4.8 ln 17 + 21, about 34.6 degrees.
        const QStringList wall{
            QStringLiteral("\t\tφ = 4.8lnN\\_1 + 21 (N\\_1>5)"), QStringLiteral("\t\tN\\_1 = 170N / (σ'\\_v+70)"),
            QStringLiteral(
                "\t\tN\\_1:有効上載圧100kN/m\\^2相当に換算したN値、ただし、原位置のσ\\_vが50kN/m\\^2未満の場合は、"
                "50kN/m\\^2として算出、σ'\\_v:有効上載圧(kN/m\\^2)")};
        // Shared by the two railroad cases. With N = 12 and σ'v = 50 the braces hold 12/1.2 = 10,
        // so φ is 1.85×10^0.6 + 26, about 33.4 degrees.
        const QStringList railway{QStringLiteral("\t\tφ = 1.85{ N/(0.01σ'\\_v+0.7) }\\~0.6^ + 26 (度)"),
                                  QStringLiteral("\t\tσ'\\_v:有効上載圧(kN/m\\^2)")};
        switch (method) {
        case ecN1ValueCalcMethod::construction:
            // At σ'z = 100 the correction divides by 1, so N1 equals N; N1 = 10 then gives φ =
            // √200 + 20, about 34.1 degrees.
            lines << QStringLiteral("\t\tφ = √(20N\\_1) + 20 (3.5≦N\\_1≦20)")
                  << QStringLiteral("\t\tN\\_1 = N / √(σ'\\_z/100)")
                  << QStringLiteral("\t\tN\\_1:N値を有効上載圧で補正した換算N値、σ'\\_z:有効上載圧(kN/m\\^2)")
                  << QStringLiteral("\t\t出典") + CitedStandard(BuildingFoundation) + QStringLiteral(" p.30");
            break;
        case ecN1ValueCalcMethod::road_earthwork_wall:
            lines << wall << QStringLiteral("\t\t出典") + CitedStandard(RoadEarthworkWall) + QStringLiteral(" p.64～65");
            break;
        case ecN1ValueCalcMethod::road_bridge_under:
            lines << wall
                  << QStringLiteral("\t\t出典") + CitedStandard(RoadBridgeSubstructures) + QStringLiteral(" p.536");
            break;
        case ecN1ValueCalcMethod::railroad_soil:
            lines << railway
                  << QStringLiteral("\t\t出典") + CitedStandard(RailwayEarthStructures) + QStringLiteral(" p.59");
            break;
        case ecN1ValueCalcMethod::railroad_base:
            lines << railway << QStringLiteral("\t\t出典") + CitedStandard(RailwayFoundations) + QStringLiteral(" p.94");
            break;
        default:
            break;
        }
    }
    if (settings->IsNValue()) {
        methods << QStringLiteral("代表N値");
        switch (settings->GetNValueCalcMethod()) {
        case ecNValueCalcMethod::peck:
            lines << QStringLiteral("代表N値より推定する方法として、Peckの式を用いた。") << QStringLiteral("計算式を以下に示す。")
                  << QStringLiteral("\t\tφ = 27+0.3N (度)");
            break;
        case ecNValueCalcMethod::old_standard:
            // The parentheses are required because << binds tighter than the conditional operator.
            // Only the name of the old standard varies; the formula is the same, and N = 15 gives
            // √225 + 15 = 30 degrees.
            lines << (options_.GetCompliantStandard() == ecCompliantStandard::construction
                          ? QStringLiteral("代表N値より推定する方法として、旧建築基礎構造設計指針の計算式を用いた。")
                          : QStringLiteral("代表N値より推定する方法として、旧道路橋示方書・同解説の計算式を用いた。"))
                  << QStringLiteral("計算式を以下に示す。") << QStringLiteral("\t\tφ = √(15N) + 15 (度)");
            break;
        case ecNValueCalcMethod::osaki:
            lines << QStringLiteral("代表N値より推定する方法として、大崎の式を用いた。") << QStringLiteral("計算式を以下に示す。")
                  << QStringLiteral("\t\tφ = √(20N) + 15 (度)");
            break;
        case ecNValueCalcMethod::user_define:
            lines << QStringLiteral("代表N値より推定する方法として、下式を用いた。")
                  << QStringLiteral("\t\tφ = ") + NValueFormulaText(settings->GetCalcExpression()) +
                         QStringLiteral(" (度)");
            break;
        default:
            break;
        }
        // As with cohesion, this adds to the chosen N-value formula and does not replace it.
        if (settings->IsRockCalc())
            AddRockLines(lines, {QStringLiteral("\t\t砂岩・れき岩・深成岩類: φ = 5.10lnN + 29.3 (度)"),
                                 QStringLiteral("\t\t安山岩: φ = 6.82lnN + 21.5 (度)"),
                                 QStringLiteral("\t\t泥岩・凝灰岩・凝灰角礫岩: φ = 0.888lnN + 19.3 (度)")});
    }
    if (settings->IsTable()) {
        // The method name is listed even when the table has no sentence of its own.
        methods << QStringLiteral("一般値を求める方法");
        const QString line = GeneralValueLine(static_cast<int32_t>(settings->GetTableMethod()));
        if (!line.isEmpty())
            lines << line;
    }
    WriteMethodSummary(term + QStringLiteral("(φ)"), methods);
    // The notes go out directly, not through lines, so that they stand between the summary and the
    // accuracy.
    if (settings->IsFineIsZero())
        AddMarkupLine(QStringLiteral("なお、粘性土の") + term + QStringLiteral("は求めない。"), true);
    // The maximum is read only when the limit is on, so a stored value without the flag leaves no
    // trace in the text.
    if (settings->IsLimitation())
        AddMarkupLine(QStringLiteral("計算で求めた") + term + QStringLiteral("の最大値は") +
                          quarn::FormatFloatDecimals(settings->GetMax(), -1, false) + QStringLiteral("度とした"),
                      true);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}

// Writes the wave velocity section, again collecting everything before the first output.
void TExpOfCalcMethodText::WriteRepresentivePS(calc::TBasicCalc* sheet, calc::TBasicCalcObject* object)
{
    auto* typed = dynamic_cast<calc::TRepresentivePSCalc*>(sheet);
    auto* settings = dynamic_cast<calc::TRepresentivePSCalcObject*>(object);
    if (!CheckObjectType(typed, settings))
        return;
    QStringList methods;
    QStringList lines;
    if (settings->GetCalcByPS()) {
        methods << QStringLiteral("孔内速度検層(PS検層)結果");
        // All three statistics are described as choices; the one actually used is not looked up
        // here. For 100 m/s over 3 m and 200 m/s over 1 m they give 150 (plain mean), 125
        // (weighted by length) and 100 (longest stretch).
        lines
            << QStringLiteral(
                   "孔内速度検層結果を基にした検討では、層毎のせん断速度について統計計算を行い代表せん断速度を求めた。")
            << QStringLiteral("統計計算は以下のいずれかを選択した。")
            << QStringLiteral("\t\t平均による : V = Σ(V\\_i)/n")
            << QStringLiteral("\t\t重み付け平均による : v = Σ(V\\_i×H\\_i)/ΣH\\_i")
            << QStringLiteral("\t\t最頻値による : V = 層中で最も長い区間を占めるせん断速度")
            << QStringLiteral(
                   "\t\tV:代表せん断速度(V\\_pあるいはV\\_s)、V\\_i:層中のせん断速度(m/sec)、H_i:v\\_iの区間長(m)、"
                   "n:層中に含まれるせん断速度の個数");
    }
    if (settings->GetCalcByNValue2()) {
        methods << QStringLiteral("N値と深度の関係");
        // H0 is 1 m, so the depth enters as its plain number. N = 10 at H = 10 m in alluvial clay,
        // where both coefficients are 1.0, gives 69×10^0.17×10^0.2, about 162 m/s.
        lines << QStringLiteral("せん断速度(V\\_s)について、各孔における層の平均N値と、その中央深度の関係式を用いて推定し、"
                                "複数箇所の場合はその平均値とした。")
              << QStringLiteral("計算式を以下に示す。")
              << QStringLiteral("\t\tV\\_s = 69N\\~0.17^(H/H\\_0)^0.2Y\\_gS\\_t (m/sec)")
              << QStringLiteral("\t\tN:層の平均N値、H:層の地表面から中央までの深度(m)、H\\_0:基準深度(1mとした)、"
                                "Y\\_g:地質年代係数(沖積層:1.0、洪積層:1.3)、S\\_t:土質に応じた係数(粘性土:1.0、砂質土・砂礫土:1.1、"
                                "礫質土:1.4)")
              << QStringLiteral("\t\t出典") + CitedStandard(BuildingFoundation) + QStringLiteral(" p.31");
    }
    if (settings->GetCalcByNValue()) {
        methods << QStringLiteral("代表N値");
        lines << QStringLiteral("せん断速度(V\\_s)について、層の代表N値を基に推定した。") << QStringLiteral("計算式を以下に示す。");
        // Here the standard comes from the sheet's own settings, not from the options used for the
        // rock and angle texts, so the two can differ within one document.
        switch (settings->GetNValueCalcCompliantStandard()) {
        case ecCompliantStandard::construction:
            // The coefficients stay as letters because the text refers the reader to a separate
            // table for them.
            lines << QStringLiteral("\t\tV\\_s = aN\\^b + c") << QStringLiteral("\t\tN:層の代表N値、別表参照")
                  << QStringLiteral("\t\t出典") + CitedStandard(BuildingFoundation) + QStringLiteral(" p.31");
            break;
        case ecCompliantStandard::road_bridge:
            // The exponent is one third, so N = 8 doubles the factor: 200 m/s for cohesive soil
            // and 160 m/s for sandy soil.
            lines << QStringLiteral("\t\tV\\_s = 100N\\~1/3^ (m/sec、粘性土層 : 1≦N≦25)")
                  << QStringLiteral("\t\tV\\_s = 80N\\~1/3^ (m/sec、砂質土層 : 1≦N≦50)") << QStringLiteral("\t\tN:層の代表N値")
                  << QStringLiteral("\t\t出典") + CitedStandard(RoadBridgeSeismic) + QStringLiteral(" p.69");
            break;
        default:
            break;
        }
    }
    WriteMethodSummary(QStringLiteral("せん断速度(V)"), methods);
    WriteAccuracy(static_cast<int32_t>(typed->GetAccuracy()));
    WriteLines(lines);
}
