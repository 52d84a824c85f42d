// The particle-size column: the four estimates with the default
// coefficients, the cells each estimate collects, the formula variables,
// and cells whose grain size went missing, which stay out without losing
// the user's reject flag.

#include "Permeabilitytestsupport.h"
#include "document/Layer.h"
#include "organize/Basicdata.h"
#include "organize/Particlesizetest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::representive_permeability::TByParticleSizeColumn;

// Gives each test a site with one layer, A, reaching down to 10 m. A test adds grain-size rows to
// that site and layer, then makes a data set with ParticleOnly() and reads the estimates through
// Column().
class ParticleSizeTest : public PermeabilityTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the layer and the site are made with its helpers.
        PermeabilityTest::SetUp();
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
    }

    // The false flags leave the grain-size estimate as the one active method, so the row has two
    // columns: the estimate and the adopted result. A test can therefore read the row's result as
    // the column's own.
    calc::TRepresentivePermeabilityCalcObject* ParticleOnly(ecMethod method)
    {
        return AddDataSet(nullptr, false, false, method, false);
    }

    // Looks the column up through the row of layer A and gives null when there is no such row. The
    // tests fetch it again after every SetMethods() call, but some keep the pointer across
    // SetUserFormula() and coefficient changes.
    TByParticleSizeColumn* Column(calc::TRepresentivePermeabilityCalcObject* object)
    {
        calc::TRepresentivePermeabilityCalcData* row = RowOf(object, a);
        return row ? row->GetParticleSizeColumn() : nullptr;
    }

    // Lists the source row ids in cell order, so comparing with an expected vector checks the
    // order of the cells as well as which rows were collected.
    std::vector<int32_t> CellRows(TByParticleSizeColumn* column)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < column->GetCellCount(); ++i)
            ids.push_back(column->GetCell(i)->GetSourceId());
        return ids;
    }

    TLayer* a = nullptr;
    TSite* site = nullptr;
};

// Textbook figures in m/s from the grain sizes in mm. Hazen: k [cm/s] =
// C' (0.7 + 0.03 t) D10 [cm]^2 with C' about 100 (150 for a uniform sand);
// the simple form k [cm/s] = 100 D10 [cm]^2, i.e. k [m/s] = 0.01 D10 [mm]^2;
// Creager's table as 0.00361 D20^2.32, given to three digits.
struct TEstimateCase {
    // Becomes the last part of the test name, so it must be unique in the table and hold only
    // characters that googletest accepts there.
    const char* name;
    calc::representive_permeability::ecParticleSizeCalcMethod method;
    TGrainSizes sizes;
    double c; // the stored C (C' / 100), or no value for the new cell's 1.0
    // Expected estimate in m/s. It must be positive, because it is multiplied by the relative
    // tolerance to get the absolute one.
    double textbook;
    // Close to rounding error where the figure is exact, wider where the textbook rounds. For D20
    // = 0.1 mm, 0.00361 * 0.1^2.32 is about 1.728e-5, which is 0.12 % from the printed 1.73e-5 and
    // so needs the 5e-3.
    double tolerance; // relative
};

class Estimates : public ParticleSizeTest, public ::testing::WithParamInterface<TEstimateCase> {};

// Uses one row per case, so the geometric mean of the column equals the estimate of its single
// cell and both can be held against the same figure.
TEST_P(Estimates, TextbookFigures)
{
    const TEstimateCase& c = GetParam();
    AddParticle(site, a, c.sizes);
    auto* object = ParticleOnly(c.method);
    TByParticleSizeColumn* column = Column(object);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetCellCount(), 1);
    // Without a C in the case, the cell keeps the one it was created with, and the figure then
    // tests that default too.
    if (!quarn::IsNoValueDouble(c.c))
        column->SetCellHazenC(0, c.c);
    EXPECT_NEAR(column->GetResult(), c.textbook, c.textbook * c.tolerance);
    EXPECT_NEAR(column->GetCell(0)->GetResult(), c.textbook, c.textbook * c.tolerance);
    // The only method: the row adopts it with offset -1.
    calc::TRepresentivePermeabilityCalcData* row = RowOf(object, a);
    ASSERT_EQ(row->GetColumnCount(), 2);
    EXPECT_EQ(row->GetTypedResultColumn()->GetOffset(), -1);
    EXPECT_DOUBLE_EQ(row->GetResult(), column->GetFloat());
}

constexpr auto kCreager = calc::representive_permeability::ecParticleSizeCalcMethod::creager;
constexpr auto kSimpleHazen = calc::representive_permeability::ecParticleSizeCalcMethod::simple_hazen;
constexpr auto kHazen = calc::representive_permeability::ecParticleSizeCalcMethod::hazen;

// The sizes start with D10, then D20, so Creager's cases leave the first text empty. HazenNewCell
// also fixes the default temperature: 1.15e-4 = 0.01 * (0.7 + 0.03 * 15) * 0.1^2 holds for t = 15.
// With C = 1.5 the same grain gives 1.725e-4, and doubling D10 to 0.2 multiplies the estimate by
// four, to 4.6e-4.
INSTANTIATE_TEST_SUITE_P(
    Particle, Estimates,
    ::testing::Values(
        TEstimateCase{
            "CreagerD20One", kCreager, {QString(), QStringLiteral("1.0")}, quarn::NoValueDouble, 0.00361, 1e-9},
        TEstimateCase{
            "CreagerD20Tenth", kCreager, {QString(), QStringLiteral("0.1")}, quarn::NoValueDouble, 1.73e-5, 5e-3},
        TEstimateCase{"SimpleHazenD10Tenth", kSimpleHazen, {QStringLiteral("0.1")}, quarn::NoValueDouble, 1.0e-4, 1e-9},
        TEstimateCase{
            "SimpleHazenD10ThreeTenths", kSimpleHazen, {QStringLiteral("0.3")}, quarn::NoValueDouble, 9.0e-4, 1e-9},
        TEstimateCase{"HazenNewCell", kHazen, {QStringLiteral("0.1")}, quarn::NoValueDouble, 1.15e-4, 1e-9},
        TEstimateCase{"HazenUniformSand", kHazen, {QStringLiteral("0.1")}, 1.5, 1.725e-4, 1e-9},
        TEstimateCase{"HazenD10TwoTenths", kHazen, {QStringLiteral("0.2")}, quarn::NoValueDouble, 4.6e-4, 1e-9}),
    [](const auto& info) { return std::string(info.param.name); });

// The formula gives 1e-4 and 1e-6, whose geometric mean is 1e-5. An arithmetic mean would be about
// 5.05e-5, far outside the tolerance.
TEST_F(ParticleSizeTest, CellsCombineByGeometricMean)
{
    AddParticle(site, a, {QStringLiteral("1.0")});
    AddParticle(site, a, {QStringLiteral("0.01")});
    auto* object = ParticleOnly(ecMethod::user_define);
    object->SetUserFormula(QStringLiteral("$D10*0.0001"));
    TByParticleSizeColumn* column = Column(object);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetCellCount(), 2);
    EXPECT_NEAR(column->GetResult(), 1.0e-5, 1e-14);
}

// Four rows with different gaps show that the choice of rows follows the size the current method
// needs. A recorded D20 of 0 counts as no D20, yet the same row is collected by a method that uses
// its D10.
TEST_F(ParticleSizeTest, EachEstimateCollectsTheRowsWithItsSize)
{
    organize::TParticleSizeData* both = AddParticle(site, a, {QStringLiteral("0.05"), QStringLiteral("0.1")});
    organize::TParticleSizeData* d20Only = AddParticle(site, a, {QString(), QStringLiteral("0.2")});
    organize::TParticleSizeData* d10Only = AddParticle(site, a, {QStringLiteral("0.03")});
    organize::TParticleSizeData* zero = AddParticle(site, a, {QStringLiteral("0.02"), QStringLiteral("0")});
    auto* object = ParticleOnly(ecMethod::creager);
    TByParticleSizeColumn* column = Column(object);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(CellRows(column), (std::vector<int32_t>{both->GetId(), d20Only->GetId()}));
    // Set on the cell of the row that has both sizes. That row is collected again under the next
    // method, so its comment has to survive the change of cells.
    column->SetCellComment(0, QStringLiteral("代表試料"));

    object->SetMethods(false, false, ecMethod::simple_hazen, false);
    column = Column(object);
    EXPECT_EQ(CellRows(column), (std::vector<int32_t>{both->GetId(), d10Only->GetId(), zero->GetId()}));
    EXPECT_EQ(column->GetCell(0)->GetComment(), QStringLiteral("代表試料"));

    // A formula over D20 alone takes the rows whose D20 is above 2^-52.
    object->SetMethods(false, false, ecMethod::user_define, false);
    object->SetUserFormula(QStringLiteral("$D20*0.01"));
    object->Recalculate();
    column = Column(object);
    EXPECT_EQ(CellRows(column), (std::vector<int32_t>{both->GetId(), d20Only->GetId()}));
    // The D20 values 0.1 and 0.2 give 0.001 and 0.002, so the mean is about 1.414e-3.
    EXPECT_NEAR(column->GetResult(), std::sqrt(0.001 * 0.002), 1e-12);
    // The arguments are the cell, then the variable, where 0 is D10 and 1 is D20. A size the row
    // lacks, variable 5, and a cell index below zero or equal to the cell count are all answered
    // with no value.
    EXPECT_DOUBLE_EQ(column->GetCellVariableValue(1, 1), 0.2);
    EXPECT_DOUBLE_EQ(column->GetCellVariableValue(0, 0), 0.05);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCellVariableValue(1, 0)));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCellVariableValue(0, 5)));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCellVariableValue(column->GetCellCount(), 1)));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCellVariableValue(-1, 1)));
}

// Both rows are collected by their D20 although $E has no value for them. The pass then fails as a
// whole, and the cells must not be marked as rejected, since that flag belongs to the user.
TEST_F(ParticleSizeTest, AFormulaWithEFailsForEveryCellAndRejectsNone)
{
    AddParticle(site, a, {QStringLiteral("0.05"), QStringLiteral("0.1")});
    AddParticle(site, a, {QStringLiteral("0.04"), QStringLiteral("0.2")});
    auto* object = ParticleOnly(ecMethod::user_define);
    object->SetUserFormula(QStringLiteral("$D20*$E"));
    TByParticleSizeColumn* column = Column(object);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetCellCount(), 2);
    EXPECT_FALSE(column->EnsureCalculated(true));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(column->GetCell(i)->GetReject()) << i;
    // With no estimate in the only active method, the row has nothing to adopt and shows an empty
    // text.
    EXPECT_TRUE(RowOf(object, a)->GetResultText().isEmpty());

    // Texts that do not parse or name unknown variables give no estimate.
    for (const char* text : {"$D20*", "$D99+1", "((((", "$D20/0"}) {
        object->SetUserFormula(QString::fromLatin1(text));
        // A formula that cannot be evaluated is still stored exactly as typed.
        EXPECT_EQ(object->GetExpression(), QString::fromLatin1(text));
        EXPECT_FALSE(column->EnsureCalculated(true)) << text;
        EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult())) << text;
    }
}

// Feeds the parser 3000 nested brackets, a sum of 2001 terms, and the nested text with one bracket
// too many. The text must be kept and the evaluation must return.
TEST_F(ParticleSizeTest, LongAndDeeplyNestedFormulasAreKept)
{
    AddParticle(site, a, {QStringLiteral("0.05"), QStringLiteral("0.1")});
    auto* object = ParticleOnly(ecMethod::user_define);
    QString nested = QString(3000, u'(') + QStringLiteral("$D20*0.01") + QString(3000, u')');
    QString longText = QStringLiteral("$D20*0.01");
    // Every added term is zero, so the long formula still has the value of its first term, 0.1 *
    // 0.01 = 0.001.
    for (int i = 0; i < 2000; ++i)
        longText += QStringLiteral("+$D10*0");
    for (const QString& text : QStringList{nested, longText, nested + QStringLiteral(")")}) {
        object->SetUserFormula(text);
        EXPECT_EQ(object->GetExpression(), text);
        TByParticleSizeColumn* column = Column(object);
        ASSERT_NE(column, nullptr);
        column->EnsureCalculated(true);
        const double value = column->GetResult();
        // Refusing such a formula is allowed, and so is evaluating it; what fails here is a wrong
        // number.
        EXPECT_TRUE(quarn::IsNoValueDouble(value) || std::fabs(value - 0.001) < 1e-12) << value;
    }
}

// D20 values of 1 and 2 give estimates of 0 and 0.001. A zero would pull the geometric mean to
// zero, so it is left out and the mean is the 0.001 of the other cell, while the first cell still
// reports its 0.
TEST_F(ParticleSizeTest, ZeroAndInfiniteEstimatesStayOutOfTheMean)
{
    AddParticle(site, a, {QString(), QStringLiteral("1.0")});
    AddParticle(site, a, {QString(), QStringLiteral("2.0")});
    auto* object = ParticleOnly(ecMethod::user_define);
    object->SetUserFormula(QStringLiteral("($D20-1)*0.001"));
    TByParticleSizeColumn* column = Column(object);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetCellCount(), 2);
    EXPECT_DOUBLE_EQ(column->GetCell(0)->GetResult(), 0.0);
    EXPECT_NEAR(column->GetResult(), 0.001, 1e-15);

    // The exponents 1000 and 2000 are beyond the range of a double, which ends near exp(709). The
    // pass itself succeeds, but neither cell has a value and so the column has none.
    object->SetUserFormula(QStringLiteral("exp($D20*1000)"));
    EXPECT_TRUE(column->EnsureCalculated(true));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCell(0)->GetResult()));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCell(1)->GetResult()));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    EXPECT_TRUE(RowOf(object, a)->GetResultText().isEmpty());
}

// Follows one cell through three ways of leaving the mean: a lost D20, an empty C and, for the
// other cell, the user's rejection. Only the last may set the reject flag.
TEST_F(ParticleSizeTest, AMissingSizeOrCLeavesTheCellOutWithoutRejectingIt)
{
    AddParticle(site, a, {QStringLiteral("0.2"), QStringLiteral("1.0")});
    organize::TParticleSizeData* edited = AddParticle(site, a, {QStringLiteral("0.1"), QStringLiteral("0.1")});
    auto* object = ParticleOnly(ecMethod::creager);
    TByParticleSizeColumn* column = Column(object);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetCellCount(), 2);
    // The row loses its D20 after the cells were collected.
    edited->SetValueText(organize::TParticleSizeTest::kD20, QString());
    // The edit does not remove the cell, which is still there at index 1 without an estimate. The
    // mean is then the first cell's alone, 0.00361 * 1.0^2.32.
    ASSERT_TRUE(column->EnsureCalculated(true));
    EXPECT_NEAR(column->GetResult(), 0.00361, 1e-12);
    EXPECT_FALSE(column->GetCell(1)->GetReject());
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCell(1)->GetResult()));

    // Under Hazen the cell comes back by its D10; an empty C leaves it out.
    object->SetMethods(false, false, ecMethod::hazen, false);
    column = Column(object);
    ASSERT_EQ(column->GetCellCount(), 2);
    // D10 of 0.2 and 0.1 give 4.6e-4 and 1.15e-4, whose geometric mean is 2.3e-4.
    EXPECT_NEAR(column->GetResult(), std::sqrt(4.6e-4 * 1.15e-4), 1e-15);
    column->SetCellHazenC(1, quarn::NoValueDouble);
    EXPECT_NEAR(column->GetResult(), 4.6e-4, 1e-15);
    EXPECT_FALSE(column->GetCell(1)->GetReject());
    // Giving C a value again brings the cell back: 2.0 doubles its 1.15e-4 to 2.3e-4.
    column->SetCellHazenC(1, 2.0);
    EXPECT_NEAR(column->GetResult(), std::sqrt(4.6e-4 * 2.3e-4), 1e-15);
    // A user's rejection stays out and keeps its estimate under Hazen.
    column->SetCellReject(0, true);
    EXPECT_NEAR(column->GetResult(), 2.3e-4, 1e-15);
    EXPECT_NEAR(column->GetCell(0)->GetResult(), 4.6e-4, 1e-15);
    EXPECT_TRUE(column->GetCell(0)->GetReject());
}

// One good row stands among three with a D10 of zero or less. Squaring would hide the sign: -1
// would give 0.01 m/s by the simple form, a number that looks valid. The cases check the
// collecting of rows for the built-in methods and for formulas over D10 and over $UC.
TEST_F(ParticleSizeTest, ANonPositiveDiameterIsNoDiameter)
{
    // -1 is how a delivered sheet says that it has no D10; 0 and below are no
    // diameter either: none of them may enter k = C (0.7 + 0.03 t) D10^2.
    organize::TParticleSizeData* good =
        AddParticle(site, a, {QStringLiteral("0.2"), QString(), QString(), QString(), QStringLiteral("3.0")});
    for (const char* d10 : {"-1", "0", "-0.5"})
        AddParticle(site, a, {QString::fromLatin1(d10), QString(), QString(), QString(), QStringLiteral("-1")});
    const struct {
        ecMethod method;
        const char* formula;
        double expected;
    } cases[] = {{ecMethod::simple_hazen, "", 0.01 * 0.04},
                 {ecMethod::hazen, "", 4.6e-4},
                 {ecMethod::user_define, "$D10*$D10*100", 4.0},
                 {ecMethod::user_define, "$UC*0.001", 0.003}};
    auto* object = ParticleOnly(ecMethod::simple_hazen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        object->SetMethods(false, false, c.method, false);
        // The built-in methods take no formula, so it is set just for the user-defined cases.
        if (c.method == ecMethod::user_define)
            object->SetUserFormula(QString::fromLatin1(c.formula));
        TByParticleSizeColumn* column = Column(object);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(CellRows(column), (std::vector<int32_t>{good->GetId()}));
        ASSERT_TRUE(column->EnsureCalculated(true));
        EXPECT_NEAR(column->GetResult(), c.expected, c.expected * 1e-9);
    }

    // A cell whose diameter turns to -1 after the cells were collected gives
    // no estimate rather than one from (-1)^2.
    object->SetMethods(false, false, ecMethod::hazen, false);
    TByParticleSizeColumn* column = Column(object);
    ASSERT_EQ(column->GetCellCount(), 1);
    good->SetValueText(organize::TParticleSizeTest::kD10, QStringLiteral("-1"));
    // The return value is not checked; what matters is that neither the cell nor the column has a
    // number.
    column->EnsureCalculated(true);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetCell(0)->GetResult()));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
}

// Separates a coefficient that is missing from one that is merely unusable. A missing one fails
// the pass; a negative one lets it run, but the negative estimates stay out of the mean.
TEST_F(ParticleSizeTest, MissingCoefficientsFailThePass)
{
    AddParticle(site, a, {QStringLiteral("0.2"), QStringLiteral("1.0")});
    auto* object = ParticleOnly(ecMethod::creager);
    TByParticleSizeColumn* column = Column(object);
    ASSERT_NE(column, nullptr);
    object->SetCreagerA(quarn::NoValueDouble);
    EXPECT_FALSE(column->EnsureCalculated(true));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    object->SetCreagerA(-1.0);
    EXPECT_TRUE(column->EnsureCalculated(true));
    // D20 is 1.0, so its power is 1 and the estimate equals the coefficient A itself.
    EXPECT_DOUBLE_EQ(column->GetCell(0)->GetResult(), -1.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    object->SetMethods(false, false, ecMethod::hazen, false);
    column = Column(object);
    // The temperature factor becomes 0.7 - 3.0 = -2.3, which makes the estimate negative.
    object->SetHazenT(-100.0);
    EXPECT_TRUE(column->EnsureCalculated(true));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    object->SetHazenT(quarn::NoValueDouble);
    EXPECT_FALSE(column->EnsureCalculated(true));
}

} // namespace
} // namespace calctest
