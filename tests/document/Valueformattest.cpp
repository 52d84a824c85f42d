// Formatting of computed values by the current document's options.

#include "Documenttestsupport.h"

#include "document/Documentoptions.h"
#include "document/Valueformat.h"
#include "platform/Quarnerror.h"
#include "values/Numeric.h"
#include "values/Numformat.h"

#include <cmath>

using namespace doctest;

namespace {

constexpr double kNoValue = quarn::NoValueDouble;

void setRound(quarn::ecRoundMethod method)
{
    GetCurrentOptions().SetRoundMethod(method);
}

} // namespace

class ValueFormatTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        quarn::SetDecimalSeparator(u'.');
    }
};

TEST_F(ValueFormatTest, DecimalsByMagnitude)
{
    const std::pair<double, int> rows[] = {{12.3, 1},     {10, 1},   {9.99, 2},  {1, 2},
                                           {0.1, 3},      {0.05, 4}, {0.001, 5}, {0.00001, 7},
                                           {0.000009, 8}, {0, 8},    {-25, 1},   {std::nan(""), 8}};
    for (const auto& [value, decimals] : rows)
        EXPECT_EQ(DecimalsByMagnitude(value, -2), decimals) << value;
    EXPECT_EQ(DecimalsByMagnitude(0.000001, 3), 3);
    EXPECT_EQ(DecimalsByMagnitude(123456, 0), 0);
}

TEST_F(ValueFormatTest, RoundByOptionPerMethod)
{
    struct Row {
        quarn::ecRoundMethod method;
        double value;
        int32_t accuracy;
        double expected;
    };
    const Row rows[] = {
        {quarn::ecRoundMethod::round_up, 1.21, 2, 1.3},
        {quarn::ecRoundMethod::round_down, 1.29, 2, 1.2},
        {quarn::ecRoundMethod::round_down, -1.21, 2, -1.3},
        {quarn::ecRoundMethod::rounding, 1.25, 2, 1.3},
        {quarn::ecRoundMethod::rounding, -1.25, 2, -1.3},
        // Binary artefacts never decide a digit.
        {quarn::ecRoundMethod::round_down, 0.29, 3, 0.29},
        {quarn::ecRoundMethod::round_up, 1.1, 3, 1.1},
        {quarn::ecRoundMethod::rounding, 1.005, 3, 1.01},
        // Significant digits, and the codes without rounding.
        {quarn::ecRoundMethod::rounding, 1234.5, 8, 1200},
        {quarn::ecRoundMethod::rounding, 1.23456, 0, 1.23456},
        {quarn::ecRoundMethod::rounding, 1.23456, 11, 1.23456},
    };
    for (const Row& row : rows) {
        setRound(row.method);
        EXPECT_DOUBLE_EQ(RoundByOption(row.value, row.accuracy), row.expected)
            << row.value << " accuracy " << row.accuracy;
    }
    EXPECT_EQ(RoundByOption(kNoValue, 3), kNoValue);
}

TEST_F(ValueFormatTest, BinaryArtefactsNeverDecideADigitOfTheText)
{
    setRound(quarn::ecRoundMethod::round_down);
    EXPECT_EQ(FormatFixedByOption(0.29, 3), QStringLiteral("0.29"));
    EXPECT_EQ(FormatByOption(0.29, 2), QStringLiteral("0.29"));
    setRound(quarn::ecRoundMethod::round_up);
    EXPECT_EQ(FormatFixedByOption(1.1, 3), QStringLiteral("1.10"));
    setRound(quarn::ecRoundMethod::rounding);
    EXPECT_EQ(FormatFixedByOption(1.005, 3), QStringLiteral("1.01"));
    EXPECT_EQ(FormatByOption(1.005, 2), QStringLiteral("1.01"));
}

TEST_F(ValueFormatTest, FormatByOptionChoosesDecimalsBySize)
{
    EXPECT_EQ(FormatByOption(12.34, -2), QStringLiteral("12.3"));
    EXPECT_EQ(FormatByOption(0.012345, -2), QStringLiteral("0.0123"));
    EXPECT_EQ(FormatByOption(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(FormatByOption(kNoValue, 2), QString());
    EXPECT_EQ(FormatFixedByOption(kNoValue, 3), QString());
}

TEST_F(ValueFormatTest, FormatByPatternInTheModulusUnit)
{
    EXPECT_EQ(FormatByPattern(25000, 3), QStringLiteral("25.00")); // MN/m^2 by default
    EXPECT_EQ(FormatByPattern(25000, 8), QStringLiteral("25"));
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    EXPECT_EQ(FormatByPattern(25000, 1), QStringLiteral("25000"));
    EXPECT_EQ(FormatByPattern(1234.5, 2), QStringLiteral("1234.5"));
    EXPECT_EQ(FormatByPattern(kNoValue, 2), QString());
}

TEST_F(ValueFormatTest, SignificantDigitsText)
{
    struct Row {
        double value;
        int digits;
        const char* text;
    };
    const Row rows[] = {
        {12.3, 3, "12.3"},
        {123.4, 2, "123"},
        {1.5, 4, "1.500"},
        {0.0012, 2, "0.0012"},
        {0.5, 1, "0.5"},
        {0, 3, "0.00"},
        {0, 1, "0"},
        {-12.3, 3, "-12.3"},
        {-0.25, 2, "-0.25"},
        {0.000015, 2, "0.000015"},
        {0.0000012, 1, "0.000001"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SignificantDigitsText(row.value, row.digits), QString::fromLatin1(row.text))
            << row.value << " with " << row.digits;
}

TEST_F(ValueFormatTest, VariantFormsAndPermeabilityUnit)
{
    EXPECT_EQ(FormatByOptionVariant(0.000123456, 9), QStringLiteral("1.23E-04"));
    EXPECT_EQ(FormatFixedByOptionVariant(0.000123456, 9), QStringLiteral("1.23E-04"));
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::centimeter);
    // Rounded in m/s first, then shown in cm/s.
    EXPECT_EQ(FormatFixedByOptionVariant(0.000123456, 9), QStringLiteral("1.23E-02"));
    EXPECT_EQ(FormatFixedByOptionVariant(0.0123, 3), QStringLiteral("1.00E+00"));
    setRound(quarn::ecRoundMethod::round_up);
    EXPECT_EQ(FormatFixedByOptionVariant(0.0001231, 8), QStringLiteral("1.3E-02"));
    GetCurrentOptions().SetPermeabilityUnit(ecPermeabilityUnit::automatic);
    EXPECT_EQ(FormatFixedByOptionVariant(0.0001231, 8), QStringLiteral("1.3E-04"));
    EXPECT_EQ(FormatFixedByOptionVariant(kNoValue, 8), QString());
}

TEST_F(ValueFormatTest, NValueTexts)
{
    EXPECT_EQ(FormatNValue300(30, 300, false), QStringLiteral("30"));
    EXPECT_EQ(FormatNValue300(30, 300, true), QStringLiteral("30/300"));
    EXPECT_EQ(FormatNValue300(50, 125, false), QStringLiteral("50/125"));
    GetCurrentOptions().SetSptLengthMm(false);
    EXPECT_EQ(FormatNValue300(30, 300, true), QStringLiteral("30/30"));
    EXPECT_EQ(FormatNValue300(50, 125, false), QStringLiteral("50/12.5"));
    EXPECT_EQ(FormatNValue300(50, 120, false), QStringLiteral("50/12"));
    EXPECT_EQ(FormatNValue300(quarn::NoValueInt, 300, false), QString());
    EXPECT_EQ(FormatNValue300(30, quarn::NoValueInt, true), QString());
}

TEST_F(ValueFormatTest, ShearAngleTerm)
{
    EXPECT_EQ(GetShearAngleTerm(), QStringLiteral("せん断抵抗角"));
    GetCurrentOptions().SetShearResistanceName(ecShearResistanceName::inner_friction_angle);
    EXPECT_EQ(GetShearAngleTerm(), QStringLiteral("内部摩擦角"));
    GetCurrentOptions().SetShearResistanceName(static_cast<ecShearResistanceName>(7));
    EXPECT_EQ(GetShearAngleTerm(), QStringLiteral("せん断抵抗角"));
}

TEST_F(ValueFormatTest, GeometricMean)
{
    TGeometricMean mean;
    EXPECT_EQ(mean.Result(), kNoValue);
    mean.Add(1);
    mean.Add(10);
    mean.Add(100);
    EXPECT_NEAR(mean.Result(), 10, 1e-12);
    for (const double refused : {0.0, -1.0, kNoValue})
        EXPECT_THROW(mean.Add(refused), quarn::EQuarnError) << refused;
    EXPECT_EQ(mean.GetCount(), 3);
    EXPECT_NEAR(mean.Result(), 10, 1e-12);
}
