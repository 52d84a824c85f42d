// The explanation's formulas against the sheets they explain: each formula
// line, read as an engineer reads it and applied to the sheet's own inputs
// in the legend's units, must give the value the sheet shows, for every
// standard and both modulus units.

#include "../../calc/Deformationtestsupport.h"
#include "windows/calc/Explanationtestsupport.h"

#include "calc/Viscositycalc.h"
#include "calc/Viscositycolumns.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "windows/calc/Expofcalcmethodtext.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

using calc::deformation_modulus::ecSoilType;
using calc::deformation_modulus::TByNValueColumn;
using calc::deformation_modulus::TByPSColumn;

using calcwindowtest::TLineWriter;

namespace {

// Marks a table entry that has no multiplier. The cohesion test leaves the object's multiplier
// alone where it finds it.
const double kNo = quarn::NoValueDouble;

// Asks the library's own test rather than comparing with ==, so the tests do not depend on how the
// marker is recognised.
bool isNo(double value)
{
    return quarn::IsNoValueDouble(value);
}

// The N-value formula "symbol = aN + b (unit …)" of the line that names
// the unit and, when given, the soil.
struct TLinearFormula {
    double coefficient = 0;
    double add = 0;
    QString unit;
};

// Walks the lines in their order and returns the first that matches, so a text with two lines for
// one symbol needs the soil to tell them apart. An empty soil accepts whatever follows the unit.
// The result is nullopt when no line fits, and callers assert on that before they read it.
std::optional<TLinearFormula> linearFormula(const QStringList& lines, const QString& symbol, const QString& soil)
{
    // Captures the symbol, the coefficient, the optional addition, the unit and the rest of the
    // bracket, where a soil may be named. "E = 0.7N + 1(MN/m^{2})" gives E, 0.7, 1, MN/m^{2} and
    // an empty rest. The space before the bracket is optional because the section for E writes
    // none. A power such as N^{0.69} does not match, as N must be followed by the addition or the
    // bracket.
    static const QRegularExpression pattern(
        QStringLiteral("^\\t\\t(\\S+) = ([0-9.]+)N(?: \\+ ([0-9.]+))? ?\\(([kM]N/m\\^\\{2\\})(.*)\\)$"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = pattern.match(line);
        if (!m.hasMatch() || m.captured(1) != symbol || (!soil.isEmpty() && !m.captured(5).contains(soil)))
            continue;
        TLinearFormula f;
        f.coefficient = m.captured(2).toDouble();
        // A line without an addition counts as adding zero, so callers can compute aN + b for
        // either form.
        f.add = m.captured(3).isEmpty() ? 0.0 : m.captured(3).toDouble();
        f.unit = m.captured(4);
        return f;
    }
    return std::nullopt;
}

// Written in the markup of the recorded lines, so it can be compared directly with the unit a
// pattern captured.
QString unitText(bool mn)
{
    return mn ? QStringLiteral("MN/m^{2}") : QStringLiteral("kN/m^{2}");
}

// A modulus of the sheet (kN/m²) in the unit the document shows.
double shown(double kn, bool mn)
{
    // The sheet's figures stay in kN/m² whatever the option says, so only the expected side is
    // converted: 2500 kN/m² becomes 2.5 MN/m².
    return mn ? kn * 0.001 : kn;
}

} // namespace

// Joins the two sides each test compares: WithMethod and ColumnOfA give the sheet's figure,
// Section gives the text written from the same object. A test sets the unit option first, then
// calculates, then asks for the lines.
class ExplanationFormulaTest : public calctest::DeformationTest {
protected:
    void SetUp() override
    {
        DeformationTest::SetUp();
        MakeTwoLayers();
        // The tests switch this option case by case, so each one starts from a known unit.
        GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    }

    QStringList Section(int kind, calc::TBasicCalcObject* object)
    {
        // The writer is declared before the text that writes into it, so it outlives it. The lines
        // are returned whole, heading included, because the tests search them by pattern and not
        // by index.
        TLineWriter writer;
        TExpOfCalcMethodText text(writer, GetCurrentOptions());
        text.WriteSection(calcs()->GetOrCreate(kind), object);
        return writer.lines;
    }

    // The data set of the kind with only the N-value method, or only the
    // wave-velocity method, under the standard.
    calc::TBasicDeformationModulusCalcObject* WithMethod(int kind, ecCompliantStandard standard, bool byPs)
    {
        calc::TBasicDeformationModulusCalcObject* object = AddSet(kind);
        // The object's class decides which overload is called, and the flags do not sit in the
        // same places: byPs is the fifth argument for E0 and Ed but the second for Es, while !byPs
        // is the sixth in all three. So exactly one of the two methods is on. A null object fails
        // each cast and is returned as null, for the caller to assert on.
        if (auto* e0 = dynamic_cast<calc::TDeformationModulusE0CalcObject*>(object))
            e0->SetMethods(standard, false, false, false, byPs, !byPs, false, true, false);
        else if (auto* ed = dynamic_cast<calc::TDeformationModulusEdCalcObject*>(object))
            ed->SetMethods(standard, false, false, false, byPs, !byPs, false);
        else if (auto* es = dynamic_cast<calc::TDeformationModulusEsCalcObject*>(object))
            es->SetMethods(standard, byPs, false, false, false, !byPs, false, true, false);
        return object;
    }

    template <class Column> Column* ColumnOfA(calc::TBasicCalcObject* object)
    {
        // The row may be null, which the loop condition catches, so a missing row and a missing
        // column both come back as null. The first column of the asked type wins.
        calc::TBasicDeformationModulusCalcData* row = RowOf(object, a);
        for (int i = 0; row && i < row->GetColumnCount(); ++i)
            if (auto* column = dynamic_cast<Column*>(row->GetColumn(i)))
                return column;
        return nullptr;
    }

    void TearDown() override
    {
        // Put back here and not at the end of a test, since a failed ASSERT leaves the test early
        // with MN/m² still set.
        GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
        DeformationTest::TearDown();
    }
};

// Each case is checked in three steps: the unit printed, the coefficient printed, and the printed
// formula applied to the sheet's N. The last ties text and calculation together, so a coefficient
// changed in only one of them fails.
TEST_F(ExplanationFormulaTest, NValueFormulaGivesTheSheetsModulusByStandardAndUnit)
{
    using S = ecCompliantStandard;
    struct Case {
        // Kinds 6, 7 and 8 are the sheets of E0, Ed and Es, the ones WithMethod can set up.
        int kind;
        S standard;
        bool mn;
        ecSoilType soil;
        const char* symbol;
        const char* soilText; // the line of the soil, where the text gives two
        double coefficientKn; // the coefficient the standard gives (kN/m²)
    };
    // The expected coefficients stay in kN/m² in the MN rows too, and shown() turns them into the
    // printed figure, 2800 into 2.8. The two sand rows name their soil because the text has two
    // E_{s} lines there, and without it the first would be taken for both.
    const std::vector<Case> cases{
        {6, S::construction, false, ecSoilType::soil, "E_{0}", "", 700},
        {6, S::construction, true, ecSoilType::soil, "E_{0}", "", 700},
        {6, S::road_bridge, false, ecSoilType::soil, "E_{0}", "", 2800},
        {6, S::railroad, true, ecSoilType::soil, "E_{0}", "", 2500},
        // Ed: the railway standard whatever standard it is given.
        {7, S::railroad, false, ecSoilType::soil, "E_{n}", "", 2500},
        {7, S::railroad, true, ecSoilType::soil, "E_{n}", "", 2500},
        {7, S::construction, false, ecSoilType::soil, "E_{n}", "", 2500},
        {7, S::road_bridge, true, ecSoilType::soil, "E_{n}", "", 2500},
        {8, S::construction, false, ecSoilType::regular_consolidation_sand, "E_{s}", "沖積砂質土", 1400},
        {8, S::construction, true, ecSoilType::overconsolidation_sand, "E_{s}", "洪積砂質土", 2800},
        {8, S::road_earthwork, false, ecSoilType::soil, "E_{s}", "", 600},
        {8, S::road_earthwork, true, ecSoilType::soil, "E_{s}", "", 600},
        {8, S::road_bridge, false, ecSoilType::soil, "E_{s}", "", 2800},
        {8, S::railroad, true, ecSoilType::soil, "E_{s}", "", 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " standard " << static_cast<int>(c.standard)
                                        << (c.mn ? " MN" : " kN"));
        GetCurrentOptions().SetDeformationModulusUnit(c.mn ? quarn::ecPressureUnit::MN_m2
                                                           : quarn::ecPressureUnit::kN_m2);
        calc::TBasicDeformationModulusCalcObject* object = WithMethod(c.kind, c.standard, false);
        ASSERT_NE(object, nullptr);
        // The soil type has to be in place before Recalculate, as the two sands take different
        // coefficients, 1400 and 2800.
        RowOf(object, a)->SetSoilType(c.soil);
        object->Recalculate();
        TByNValueColumn* column = ColumnOfA<TByNValueColumn>(object);
        ASSERT_NE(column, nullptr);
        const double n = column->GetNValue();
        // Pins the N the formula is applied to. With N at zero the final comparison could not tell
        // one coefficient from another.
        ASSERT_DOUBLE_EQ(n, 10);
        ASSERT_FALSE(quarn::IsNoValueDouble(column->GetEx()));

        // Written after the calculation and under the same unit option, so text and column
        // describe the same state.
        const QStringList lines = Section(c.kind, object);
        const std::optional<TLinearFormula> f =
            linearFormula(lines, QString::fromUtf8(c.symbol), QString::fromUtf8(c.soilText));
        ASSERT_TRUE(f.has_value()) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(f->unit, unitText(c.mn));
        // Near rather than equal, since 700 × 0.001 need not be the same double as the 0.7 read
        // from the text. For the railway standard in MN/m² the whole formula gives 2.5 × 10 + 0 =
        // 25, against 25000 kN/m² in the column.
        EXPECT_NEAR(f->coefficient, shown(c.coefficientKn, c.mn), 1e-12);
        // The text applied to the sheet's N, in the unit it states, is the
        // sheet's modulus.
        EXPECT_NEAR(f->coefficient * n + f->add, shown(column->GetEx(), c.mn), 1e-9);

        if (c.kind == 7) {
            // Ed = ρ·Ex/γ in the unit of Ex: no factor between the units.
            EXPECT_TRUE(lines.contains(QStringLiteral("\t\tE_{d} = (ρ_{gE}E_{x})/γ_{gE} (") + unitText(c.mn) +
                                       QLatin1Char(')')));
            // Ex and the result are both scaled by the same 0.001, which cancels, so the factor
            // and γ are taken as the column holds them.
            EXPECT_NEAR(shown(column->GetEx(), c.mn) * column->GetFactor() / column->GetGamma(),
                        shown(column->GetResultValue(), c.mn), 1e-9);
        }
        // Empties the sheet so that the next case of this kind starts with a single data set. The
        // object and column pointers must not be used after this.
        calcs()->GetOrCreate(c.kind)->ClearObjects();
    }
}

// Looks at the wording alone, so nothing is recalculated: the lines come from the methods and the
// unit option.
TEST_F(ExplanationFormulaTest, EdTextStatesTheRailwayCoefficientInEitherUnit)
{
    for (bool mn : {false, true}) {
        GetCurrentOptions().SetDeformationModulusUnit(mn ? quarn::ecPressureUnit::MN_m2 : quarn::ecPressureUnit::kN_m2);
        calc::TBasicDeformationModulusCalcObject* object = WithMethod(7, ecCompliantStandard::railroad, false);
        const QStringList lines = Section(7, object);
        // One name for the N-based modulus: En, as the window's label and
        // the N sheet's "変形係数En" call it; Ed is stated as En over γ.
        EXPECT_TRUE(lines.contains(mn ? QStringLiteral("\t\tE_{n} = 2.5N (MN/m^{2})")
                                      : QStringLiteral("\t\tE_{n} = 2500N (kN/m^{2})")));
        // By N value Ex is En and ρ is 1, so ρ·Ex/γ comes down to En/γ, and the line has to say so
        // for the reader to follow the sheet.
        EXPECT_TRUE(
            lines.contains(QStringLiteral("\t\t代表N値より: E_{x} = E_{n}、ρ_{gE} = 1 (E_{d} = E_{n}/γ_{gE})")));
        // Searching the joined text finds these strings inside a longer line too, which a
        // whole-line contains() on the list would miss.
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("E_{0}")));
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("2000N")));
        EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("2.0N")));
        calcs()->GetOrCreate(7)->ClearObjects();
    }
}

// Puts the coefficient, the unit and g from the text together with the known inputs. With ν = 1/3
// the kN/m² form is 2 × 4/3 × 18 × 200² / g, about 196,000 kN/m², and the MN/m² form must give
// about 196 with the same Vs, γ and g.
TEST_F(ExplanationFormulaTest, WaveVelocityFormulaGivesTheSheetsModulusInTheLegendsUnits)
{
    // Vs 200 m/s, Vp 400 m/s (ν = 1/3), γt 18 kN/m³.
    GiveWaveAndWeight(200, 400, 18);
    using S = ecCompliantStandard;
    struct Case {
        int kind;
        S standard;
        bool mn;
    };
    const std::vector<Case> cases{
        {6, S::construction, false}, {6, S::construction, true}, {6, S::railroad, false},
        {6, S::railroad, true},      {7, S::railroad, false},    {7, S::railroad, true},
        {8, S::construction, false}, {8, S::construction, true},
    };
    // Only the coefficient and the unit are captured. The other terms are matched literally, so a
    // change in the shape of the formula leaves the unit empty and fails the check on it.
    static const QRegularExpression formula(QStringLiteral(
        "^\\t\\tE_\\{ps\\} = \\{ ([0-9.]+)\\(1\\+ν\\)γV_\\{s\\}\\^\\{2\\} \\} / g \\(([kM]N/m\\^\\{2\\})\\)$"));
    // Takes g from the legend and not from a constant here, so a legend that states another g than
    // the sheet divides by shows up as a difference.
    static const QRegularExpression gravity(QStringLiteral("g:重力加速度\\(([0-9.]+)m/秒\\^\\{2\\}\\)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " standard " << static_cast<int>(c.standard)
                                        << (c.mn ? " MN" : " kN"));
        GetCurrentOptions().SetDeformationModulusUnit(c.mn ? quarn::ecPressureUnit::MN_m2
                                                           : quarn::ecPressureUnit::kN_m2);
        calc::TBasicDeformationModulusCalcObject* object = WithMethod(c.kind, c.standard, true);
        ASSERT_NE(object, nullptr);
        object->Recalculate();
        TByPSColumn* column = ColumnOfA<TByPSColumn>(object);
        ASSERT_NE(column, nullptr);
        ASSERT_FALSE(quarn::IsNoValueDouble(column->GetEPs()));

        const QStringList lines = Section(c.kind, object);
        // These stay zero and empty when no line matches, and the comparison of the unit below
        // then fails.
        double coefficient = 0;
        QString unit;
        QString legend;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = formula.match(line);
            if (m.hasMatch()) {
                coefficient = m.captured(1).toDouble();
                unit = m.captured(2);
            }
            if (line.contains(QStringLiteral("g:重力加速度")))
                legend = line;
        }
        EXPECT_EQ(unit, unitText(c.mn));
        EXPECT_TRUE(legend.contains(QStringLiteral("γ:地盤の単位体積重量(kN/m^{3})"))) << legend.toStdString();
        EXPECT_TRUE(legend.contains(QStringLiteral("m/sec)"))) << legend.toStdString();
        // Needed besides the check above, because "cm/sec)" itself contains "m/sec)" and would
        // pass it.
        EXPECT_FALSE(legend.contains(QStringLiteral("cm/sec"))) << legend.toStdString();
        const QRegularExpressionMatch g = gravity.match(legend);
        // Stops the case here, as a failed match would leave an empty capture, read as zero, to
        // divide by.
        ASSERT_TRUE(g.hasMatch()) << legend.toStdString();
        // ν by the text's own formula from Vp and Vs.
        EXPECT_TRUE(lines.join(QLatin1Char('\n'))
                        .contains(QStringLiteral("(V_{p}/V_{s})^{2} - 2 } / 2{ (V_{p}/V_{s})^{2} - 1 }")));
        // Vp/Vs = 2 gives a ratio of 4, so ν = (4 - 2) / (2 × 3) = 1/3.
        const double ratio = (400.0 / 200.0) * (400.0 / 200.0);
        const double nu = (ratio - 2) / (2 * (ratio - 1));
        EXPECT_NEAR(column->GetPoisson(), nu, 1e-12);
        const double byText = coefficient * (1 + nu) * 18.0 * 200.0 * 200.0 / g.captured(1).toDouble();
        // The tolerance is relative, as the value is a thousand times larger in kN/m² than in
        // MN/m². The coefficient already carries the unit, so byText needs no conversion.
        EXPECT_NEAR(byText, shown(column->GetEPs(), c.mn), 1e-9 * byText);
        // Under the building standard E0 takes a thirtieth, as its text says.
        if (c.kind == 6 && c.standard == S::construction) {
            EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("の1/30とした。")));
            // The column keeps the full Eps and its result the reduced one: about 196,000 / 30, or
            // 6,500 kN/m².
            EXPECT_NEAR(byText / 30, shown(column->GetResultValue(), c.mn), 1e-9 * byText);
        }
        calcs()->GetOrCreate(c.kind)->ClearObjects();
    }
}

// Here the coefficient and the addition are the user's own, so the text must repeat what
// SetMethods was given and not a figure from a standard.
TEST_F(ExplanationFormulaTest, ModulusEFormulaGivesTheSheetsModulus)
{
    struct Case {
        int32_t coefficient;
        int32_t addition;
        bool mn;
    };
    // The rows with an addition show that both terms are converted. In MN/m², 650N + 300 has to
    // read 0.65N + 0.3, and for N = 10 that is 6.8 against 6800 kN/m².
    for (const Case& c : std::vector<Case>{{700, 0, false}, {700, 0, true}, {650, 300, false}, {650, 300, true}}) {
        SCOPED_TRACE(testing::Message() << c.coefficient << "N + " << c.addition << (c.mn ? " MN" : " kN"));
        GetCurrentOptions().SetDeformationModulusUnit(c.mn ? quarn::ecPressureUnit::MN_m2
                                                           : quarn::ecPressureUnit::kN_m2);
        calc::TDeformationModulusECalcObject* object = AddEDataSet();
        ASSERT_NE(object, nullptr);
        object->SetMethods(ecCompliantStandard::construction, true, false, c.coefficient, c.addition, false);
        object->Recalculate();
        TByNValueColumn* column = ColumnOfA<TByNValueColumn>(object);
        ASSERT_NE(column, nullptr);
        const std::optional<TLinearFormula> f = linearFormula(Section(9, object), QStringLiteral("E"), QString());
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->unit, unitText(c.mn));
        // Compared with the column's final result and not with Ex, since E takes no further step
        // after the formula.
        EXPECT_NEAR(f->coefficient * column->GetNValue() + f->add, shown(column->GetResultValue(), c.mn), 1e-9);
        ESheet()->ClearObjects();
    }
}

// Reads three differently shaped formulas, so each case brings its own pattern and its own way to
// apply the captures.
TEST_F(ExplanationFormulaTest, CohesionFormulasGiveTheSheetsCohesion)
{
    using calc::viscosity::ecNValueCalcMethod;
    calc::TBasicCalc* sheet = calcs()->GetOrCreate(3);
    // Built by hand, because the fixture's AddSet gives deformation modulus objects only. The
    // group is set before the rows are rebuilt, and the object joins the sheet last.
    auto made = std::make_shared<calc::TViscosityCalcObject>(sheet);
    made->SetGroup(WholeGroup()->GetId());
    made->SetMethods(false, false, false, true, false, false);
    made->SetRockCalc(false);
    made->RebuildDatas();
    sheet->AddObject(made);
    // Looked up through the sheet again, which also proves that it is filed under the group.
    auto* object = dynamic_cast<calc::TViscosityCalcObject*>(sheet->FindObjectByGroup(WholeGroup()->GetId()));
    ASSERT_NE(object, nullptr);
    // Each formula read from its line and applied to N, in kN/m².
    struct Case {
        ecNValueCalcMethod method;
        double mul;
        const char* pattern;
        // A plain function pointer is enough because the lambdas below capture nothing.
        double (*apply)(const QRegularExpressionMatch&, double n);
    };
    const std::vector<Case> cases{
        {ecNValueCalcMethod::terzaghi_peck, kNo,
         "^\\t\\tc = 0\\.5q_\\{u\\} = ([0-9.]+)×([0-9.]+)N \\(kN/m\\^\\{2\\}\\)$",
         [](const QRegularExpressionMatch& m, double n) {
             return m.captured(1).toDouble() * m.captured(2).toDouble() * n;
         }},
        {ecNValueCalcMethod::osaki, kNo,
         "^\\t\\tc = 0\\.5q_\\{u\\} = ([0-9.]+)×\\(([0-9.]+)\\+([0-9.]+)N\\) \\(kN/m\\^\\{2\\}\\)$",
         [](const QRegularExpressionMatch& m, double n) {
             // With 0.5×(40+5N) and N = 10 this is 0.5 × (40 + 50) = 45 kN/m². The bracket must be
             // added up before the factor is applied.
             return m.captured(1).toDouble() * (m.captured(2).toDouble() + m.captured(3).toDouble() * n);
         }},
        // A multiplier with decimals is stated as the sheet multiplies by it.
        {ecNValueCalcMethod::old_road_bridge_standard, 6.8, "^\\t\\tc = ([0-9.]+)N \\(kN/m\\^\\{2\\}\\)$",
         [](const QRegularExpressionMatch& m, double n) { return m.captured(1).toDouble() * n; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        object->SetNValueCalcMethod(c.method);
        // Keeps the no-value marker in the table from being set as a multiplier.
        if (!isNo(c.mul))
            object->SetOldRoadBridgeMul(c.mul);
        object->Recalculate();
        calc::TBasicCalcData* row = object->FindDataByLayer(a->GetId());
        // The name is qualified because the short one is bound to the deformation modulus column
        // by the using declaration at the top.
        calc::viscosity::TByNValueColumn* column = nullptr;
        for (int i = 0; row && i < row->GetColumnCount(); ++i)
            if (auto* found = dynamic_cast<calc::viscosity::TByNValueColumn*>(row->GetColumn(i)))
                column = found;
        ASSERT_NE(column, nullptr);
        // The column is brought up to date before N and the result are read from it.
        column->EnsureCalculated(true);
        ASSERT_DOUBLE_EQ(column->GetNValue(), 10);
        ASSERT_FALSE(isNo(column->GetResult()));
        // The patterns hold ×, which is not ASCII, so they are decoded as UTF-8.
        const QRegularExpression pattern(QString::fromUtf8(c.pattern));
        std::optional<double> byText;
        for (const QString& line : Section(3, object))
            if (const QRegularExpressionMatch m = pattern.match(line); m.hasMatch())
                byText = c.apply(m, column->GetNValue());
        // Stays empty when no line fits the pattern, and the comparison below would then read
        // nothing.
        ASSERT_TRUE(byText.has_value());
        EXPECT_NEAR(*byText, column->GetResult(), 1e-9);
    }
}
