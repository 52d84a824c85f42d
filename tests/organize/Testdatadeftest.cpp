// The presentation of the item types: names, symbols, units by the options,
// number formats and default axes.

#include "Organizetestsupport.h"

#include "document/Documentoptions.h"
#include "organize/Testdatadef.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orgtest {
namespace {

// Checks how each item type is presented: the definition lookup gives key, name, symbol, unit and
// number format, the axis lookup gives minimum, maximum, step and the logarithmic flag. The rows
// of kRows hold the expected results at the default options, with the axis numbers stored as
// integers that axisDecimals scales. Later tests change the unit options of the current document
// and look up again, because units and some axes depend on them at the moment of the call. The
// last test covers type numbers that have no row.
struct DefRow {
    int type;
    const char* key;
    const char* name;
    const char* symbol;
    const char* unit; // at the default options
    // The type number of the value format. The rows use 3 for fixed decimals and 4 or 5 for the
    // others; a type without a row gets 10.
    int kind;
    // Compared only when kind is 3; for the other formats the test expects 0, whatever stands
    // here.
    int decimals;
    // Scales the three integers below by a power of ten: type 3 has 24, 28 and 1 with one decimal,
    // so its axis runs from 2.4 to 2.8 in steps of 0.1.
    int axisDecimals;
    int minimum;
    int maximum;
    int step;
    // Set for types 12 and 44 only. Their step is ten times the minimum: for type 12, with four
    // decimals, 1 and 10 mean 0.0001 and 0.0010.
    bool log;
};

// clang-format off
const DefRow kRows[] = {
    {1, "wet_density", "湿潤密度", "ρ_t", "Mg/m^3", 3, 2, 1, 12, 20, 1, false},
    {2, "dry_density", "乾燥密度", "ρ_d", "Mg/m^3", 3, 2, 1, 10, 18, 1, false},
    {3, "particle_density", "土粒子の密度", "ρ_s", "Mg/m^3", 3, 2, 1, 24, 28, 1, false},
    {4, "water_content_ratio", "含水比", "w_n", "%", 3, 1, 0, 0, 100, 10, false},
    {5, "void_ratio", "間隙比", "e", "", 3, 0, 0, 0, 100, 10, false},
    {6, "saturation", "飽和度", "Sr", "%", 3, 0, 0, 0, 100, 10, false},
    {7, "stone_content", "石分", "", "%", 3, 1, 0, 0, 100, 10, false},
    {8, "gravel_content", "れき分", "", "%", 3, 1, 0, 0, 100, 10, false},
    {9, "sand_content", "砂分", "", "%", 3, 1, 0, 0, 100, 10, false},
    {10, "silt_content", "シルト分", "", "%", 3, 1, 0, 0, 100, 10, false},
    {11, "clay_content", "粘土分", "", "%", 3, 1, 0, 0, 100, 10, false},
    {12, "fifty_percent_size", "50%粒径", "D_50", "mm", 4, 0, 4, 1, 100, 10, true},
    {13, "fine_fraction_content", "細粒分含有率", "Fs", "%", 3, 2, 0, 0, 100, 10, false},
    {14, "liquid_limit", "液性限界", "w_L", "%", 3, 1, 0, 0, 100, 10, false},
    {15, "plastic_limit", "塑性限界", "w_P", "%", 3, 1, 0, 0, 100, 10, false},
    {16, "plasticity_index", "塑性指数", "I_P", "", 3, 1, 0, 0, 100, 10, false},
    {17, "shrinkage_limit", "収縮限界", "w_s", "%", 3, 1, 0, 0, 100, 10, false},
    {18, "shrinkage_ratio", "収縮比", "R", "", 3, 1, 1, 0, 200, 20, false},
    {19, "potential_of_soil_water", "土中水のポテンシャル", "ψ", "kPa", 3, 2, 1, 12, 20, 1, false},
    {20, "volume_water_content", "体積含水率", "θ", "%", 3, 1, 1, 12, 20, 1, false},
    {21, "minimum_density", "最小密度", "ρ_tmin", "Mg/m^3", 3, 1, 1, 24, 28, 1, false},
    {22, "maximum_density", "最大密度", "ρ_tmax", "Mg/m^3", 3, 2, 1, 24, 28, 1, false},
    {23, "minimum_void_ratio", "最小間隙比", "e_min", "", 3, 1, 0, 0, 100, 10, false},
    {24, "maximum_void_ratio", "最大間隙比", "e_max", "", 3, 1, 0, 0, 100, 10, false},
    {25, "relative_density", "相対密度", "Dr", "%", 3, 1, 0, 0, 100, 10, false},
    {26, "ph", "pH", "", "", 3, 1, 1, 0, 140, 10, false},
    {27, "electrical_conductivity", "電気伝導率", "χ", "mS/m", 3, 0, 0, 0, 1000, 100, false},
    {28, "ignition_loss", "強熱減量", "Li", "%", 3, 1, 0, 0, 100, 10, false},
    {29, "inorganic_carbon_content", "無機炭素含有量", "C_IC", "%", 3, 1, 0, 0, 100, 10, false},
    {30, "total_carbon_content", "全炭素含有量", "C_TC", "%", 3, 1, 0, 0, 100, 10, false},
    {31, "organic_carbon_content", "有機炭素含有量", "C_OC", "%", 3, 1, 0, 0, 100, 10, false},
    {32, "soluble_na_content", "水溶性ナトリウム含有量", "S_Na", "mg/g", 3, 1, 1, 12, 20, 1, false},
    {33, "soluble_k_content", "水溶性カリウム含有量", "S_K", "mg/g", 3, 1, 1, 12, 20, 1, false},
    {34, "soluble_ca_content", "水溶性カルシウム含有量", "S_Ca", "mg/g", 3, 1, 1, 12, 20, 1, false},
    {35, "soluble_mg_content", "水溶性マグネシウム含有量", "S_Mg", "mg/g", 3, 1, 1, 12, 20, 1, false},
    {36, "soluble_cl_content", "塩化物含有量", "S_Cl", "mg/g", 3, 1, 1, 12, 20, 1, false},
    {37, "soluble_so4_content", "硫酸塩含有量", "S_SO4", "mg/g", 3, 1, 1, 12, 20, 1, false},
    {38, "compression_index", "圧縮指数", "C_c", "", 3, 1, 2, 50, 200, 10, false},
    {39, "consolidation_yield_stress", "圧密降伏応力", "P_c", "kN/m^2", 3, 1, 0, 100, 1000, 100, false},
    {40, "unconfined_compression_strength", "一軸圧縮強さ", "q_u", "kN/m^2", 3, 1, 0, 0, 500, 50, false},
    {41, "failure_strain", "破壊ひずみ", "ε_f", "%", 3, 1, 1, 0, 50, 5, false},
    {42, "deformation_modulus_e50", "変形係数E50", "E_50", "MN/m^2", 3, 0, 2, 0, 5000, 500, false},
    {44, "coefficient_of_permeability", "透水係数", "k", "m/秒", 5, 0, 8, 1, 1000000, 10, true},
    {45, "maximum_dry_density", "最大乾燥密度", "ρ_dmax", "Mg/m^3", 3, 2, 1, 10, 18, 1, false},
    {46, "optimum_moisture_content", "最適含水比", "w_opt", "%", 3, 1, 0, 0, 100, 10, false},
    {47, "corn_index", "コーン指数", "q_c", "kN/m^2", 3, 1, 0, 0, 1000, 100, false},
    {48, "cbr", "CBR", "", "%", 3, 1, 0, 0, 100, 10, false},
};
// clang-format on

class TestDataDefTest : public OrganizeTest {
protected:
    // Returns a reference to the current options, so a setter called through it takes effect in
    // the very next lookup; a copy would leave the lookups on the old units.
    TDocumentOptions& options() const { return GetCurrentOptions(); }
};

TEST_F(TestDataDefTest, EveryRowComesBackFromTheLookups)
{
    // This loop relies on the options still being at their defaults, since the units and the axes
    // of types 42 and 44 in kRows hold only there.
    for (const DefRow& row : kRows) {
        SCOPED_TRACE(row.key);
        TTestDataItemDefinition def;
        ASSERT_TRUE(GetTestDataDefinition(def, row.type));
        EXPECT_EQ(def.key, QString::fromUtf8(row.key));
        EXPECT_EQ(def.name, QString::fromUtf8(row.name));
        EXPECT_EQ(def.symbol, QString::fromUtf8(row.symbol));
        EXPECT_EQ(def.unit, QString::fromUtf8(row.unit));
        EXPECT_EQ(def.format.GetType(), row.kind);
        // The definition supplies a format without a number in it, so the format must come back
        // empty.
        EXPECT_TRUE(def.format.IsEmpty());
        // Only the fixed-decimal formats carry decimals.
        EXPECT_EQ(def.format.GetDecimals(), row.kind == 3 ? row.decimals : 0);
        EXPECT_EQ(GetTestDataName(row.type), QString::fromUtf8(row.name));

        // The caller's numbers were made with 0 decimals, as the diagram
        // model makes them; they must hold the row's values.
        quarn::TFixFloat minimum(0), maximum(0), step(0);
        // Starts as the opposite of the expected flag, so a lookup that does not write it fails
        // the comparison below.
        bool log = !row.log;
        ASSERT_TRUE(LookupTestDataAxis(row.type, minimum, maximum, step, log));
        EXPECT_EQ(log, row.log);
        const quarn::TFixFloat expected(row.axisDecimals, row.minimum);
        EXPECT_TRUE(quarn::TFixFloat::Equal(minimum, expected));
        EXPECT_TRUE(quarn::TFixFloat::Equal(maximum, quarn::TFixFloat(row.axisDecimals, row.maximum)));
        EXPECT_TRUE(quarn::TFixFloat::Equal(step, quarn::TFixFloat(row.axisDecimals, row.step)));
        // The number came in with 0 decimals and must leave with the row's, which is 8 for type
        // 44. With its decimals left at 0, a minimum of 0.00000001 could not be held.
        EXPECT_EQ(minimum.GetDecimals(), row.axisDecimals);
    }
    // The loop builds its expected numbers with the same scaling as the table, so one axis is also
    // checked against plain doubles: 12, 20 and 1 with one decimal are 1.2, 2.0 and 0.1.
    quarn::TFixFloat minimum(0), maximum(0), step(0);
    bool log = true;
    ASSERT_TRUE(LookupTestDataAxis(1, minimum, maximum, step, log));
    EXPECT_DOUBLE_EQ(minimum.GetValue(), 1.2);
    EXPECT_DOUBLE_EQ(maximum.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(step.GetValue(), 0.1);

    quarn::TValiant format;
    QString key, name, symbol, unit;
    // The same definition delivered through separate output arguments. Four of them are strings in
    // a row, so a swapped order would compile; key and unit are checked to catch that.
    ASSERT_TRUE(LookupTestDataDefinition(47, format, key, name, symbol, unit));
    EXPECT_EQ(key, QStringLiteral("corn_index"));
    EXPECT_EQ(unit, QStringLiteral("kN/m^2"));
}

TEST_F(TestDataDefTest, UnitsAndAxesFollowTheOptionsAtEachLookup)
{
    // Starts with a new definition on each call, so a unit left from an earlier lookup cannot pass
    // for the current one.
    const auto unitOf = [](int type) {
        TTestDataItemDefinition def;
        GetTestDataDefinition(def, type);
        return def.unit;
    };
    // Compares the axis as text because the number of decimals is part of what is checked: "50"
    // and "50.00" would be different results here.
    const auto axisOf = [](int type) {
        TTestDataItemAxis axis;
        GetTestDataDefaultAxis(axis, type);
        return std::tuple{axis.minimum.GetText(), axis.maximum.GetText(), axis.step.GetText(), axis.logarithmic};
    };
    // These six types share the one density unit option.
    const int densities[] = {1, 2, 3, 21, 22, 45};
    options().SetDensityUnit(quarn::ecDensityUnit::g_cm3);
    options().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    options().SetPermeabilityUnit(ecPermeabilityUnit::centimeter);
    for (int type : densities)
        EXPECT_EQ(unitOf(type), QStringLiteral("g/cm^3")) << type;
    EXPECT_EQ(unitOf(42), QStringLiteral("kN/m^2"));
    // With no decimals the stored integers are the values themselves. The maximum of 50000 kN/m^2
    // is the same stiffness as the 50.00 MN/m^2 expected further down.
    EXPECT_EQ(axisOf(42), std::tuple(QStringLiteral("0"), QStringLiteral("50000"), QStringLiteral("5000"), false));
    EXPECT_EQ(unitOf(44), QStringLiteral("cm/秒"));
    // Six decimals here against eight in metres: 0.000001 cm is 0.00000001 m, so both axes begin
    // at the same permeability.
    EXPECT_EQ(axisOf(44),
              std::tuple(QStringLiteral("0.000001"), QStringLiteral("1.000000"), QStringLiteral("0.000010"), true));
    // The automatic setting is shown in centimetres, both in the definition and in the separate
    // unit text.
    options().SetPermeabilityUnit(ecPermeabilityUnit::automatic);
    EXPECT_EQ(unitOf(44), QStringLiteral("cm/秒"));
    EXPECT_EQ(GetPermeabilityUnitText(), QStringLiteral("cm/秒"));
    // These are stresses and strengths, not moduli. They keep kN/m^2 under either deformation
    // modulus unit, which is why the check is repeated after the switch below.
    for (int type : {39, 40, 47})
        EXPECT_EQ(unitOf(type), QStringLiteral("kN/m^2")) << type;
    EXPECT_EQ(unitOf(4), QStringLiteral("%"));

    // Switching back within the same test shows that an earlier lookup does not fix the unit for
    // later ones.
    options().SetDensityUnit(quarn::ecDensityUnit::Mg_m3);
    options().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    options().SetPermeabilityUnit(ecPermeabilityUnit::meter);
    for (int type : densities)
        EXPECT_EQ(unitOf(type), QStringLiteral("Mg/m^3")) << type;
    EXPECT_EQ(unitOf(42), QStringLiteral("MN/m^2"));
    EXPECT_EQ(axisOf(42), std::tuple(QStringLiteral("0.00"), QStringLiteral("50.00"), QStringLiteral("5.00"), false));
    EXPECT_EQ(unitOf(44), QStringLiteral("m/秒"));
    EXPECT_EQ(axisOf(44), std::tuple(QStringLiteral("0.00000001"), QStringLiteral("0.01000000"),
                                     QStringLiteral("0.00000010"), true));
    for (int type : {39, 40, 47})
        EXPECT_EQ(unitOf(type), QStringLiteral("kN/m^2")) << type;
}

// A figure's default axis shows the same soils whatever the unit: each
// range, taken to one unit, is the same under every unit option.
TEST_F(TestDataDefTest, EveryDefaultAxisSpansOneRangeUnderEveryUnit)
{
    struct Option {
        const char* name;
        std::function<void()> set;
        double toBase; // the displayed number times this is the base unit's
    };
    // Groups the types that follow one unit option. The first entry in options is the reference
    // for the others.
    struct Case {
        const char* name;
        std::vector<int> types;
        std::vector<Option> options;
    };
    const Case cases[] = {
        {"E50 (kN/m2)",
         {42},
         {{"MN/m2", [this] { options().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2); }, 1000.0},
          {"kN/m2", [this] { options().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2); }, 1.0}}},
        {"permeability (m/s)",
         {44},
         {{"m/s", [this] { options().SetPermeabilityUnit(ecPermeabilityUnit::meter); }, 1.0},
          {"cm/s", [this] { options().SetPermeabilityUnit(ecPermeabilityUnit::centimeter); }, 0.01},
          {"automatic", [this] { options().SetPermeabilityUnit(ecPermeabilityUnit::automatic); }, 0.01}}},
        {"densities",
         {1, 2, 3, 21, 22, 45},
         {{"Mg/m3", [this] { options().SetDensityUnit(quarn::ecDensityUnit::Mg_m3); }, 1.0},
          {"g/cm3", [this] { options().SetDensityUnit(quarn::ecDensityUnit::g_cm3); }, 1.0}}},
    };
    for (const Case& c : cases) {
        for (int type : c.types) {
            std::vector<std::pair<double, double>> ranges;
            for (const Option& option : c.options) {
                // The option has to be set before the lookup, because the axis is made for the
                // unit in force at that moment.
                option.set();
                TTestDataItemAxis axis;
                ASSERT_TRUE(GetTestDataDefaultAxis(axis, type));
                // Both ends are brought to the base unit named in the case. E50 gives 50.00 times
                // 1000 under MN/m2 and 50000 times 1 under kN/m2, so the pairs agree.
                ranges.emplace_back(axis.minimum.GetValue() * option.toBase, axis.maximum.GetValue() * option.toBase);
            }
            // Starts at 1 because entry 0 is the reference.
            for (size_t k = 1; k < ranges.size(); ++k) {
                SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(type) + " " + c.options[k].name);
                // Multiplying by toBase can round, so equality is not exact. The tolerance is 1e-9
                // for references up to 1 and grows with larger ones: 5e-5 for 50000.
                EXPECT_NEAR(ranges[k].first, ranges[0].first, 1e-9 * std::max(1.0, std::fabs(ranges[0].first)));
                EXPECT_NEAR(ranges[k].second, ranges[0].second, 1e-9 * std::max(1.0, std::fabs(ranges[0].second)));
            }
        }
    }
    // The ranges themselves: E50 0 to 50 MN/m2, the permeability of clays to
    // gravels, 1e-8 to 1e-2 m/s.
    options().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    // The loop above leaves the options at the last entry of each case, kN/m2 and automatic, so
    // both are set again before the fixed numbers are compared.
    options().SetPermeabilityUnit(ecPermeabilityUnit::meter);
    TTestDataItemAxis e50, k;
    ASSERT_TRUE(GetTestDataDefaultAxis(e50, 42));
    ASSERT_TRUE(GetTestDataDefaultAxis(k, 44));
    EXPECT_DOUBLE_EQ(e50.maximum.GetValue(), 50.0);
    EXPECT_DOUBLE_EQ(k.minimum.GetValue(), 1e-8);
    EXPECT_DOUBLE_EQ(k.maximum.GetValue(), 1e-2);
}

TEST_F(TestDataDefTest, TypesWithoutARowGiveTheUndefinedRow)
{
    // 0 and 49 lie just outside the table, 43 is the gap inside it, and -1 stands for negative
    // numbers.
    for (int type : {0, 43, 49, -1}) {
        SCOPED_TRACE(type);
        TTestDataItemDefinition def;
        // Filled beforehand to show that a failed lookup overwrites the symbol with an empty one
        // instead of leaving the old text.
        def.symbol = QStringLiteral("x");
        EXPECT_FALSE(GetTestDataDefinition(def, type));
        EXPECT_EQ(def.format.GetType(), 10);
        EXPECT_EQ(def.key, QStringLiteral("undefined"));
        EXPECT_EQ(def.name, QStringLiteral("未定義"));
        EXPECT_TRUE(def.symbol.isEmpty());
        EXPECT_TRUE(def.unit.isEmpty());
        EXPECT_EQ(GetTestDataName(type), QStringLiteral("未定義"));

        // The three numbers have different decimals and values, so their texts below show that a
        // failed axis lookup changes neither: 1234 with three decimals must still read 1.234.
        quarn::TFixFloat minimum(3, 1234), maximum(2, 99), step(0, 7);
        bool log = true;
        EXPECT_FALSE(LookupTestDataAxis(type, minimum, maximum, step, log));
        // The flag is the exception among the outputs: it is set to false even when the lookup
        // fails.
        EXPECT_FALSE(log);
        EXPECT_EQ(minimum.GetText(), QStringLiteral("1.234"));
        EXPECT_EQ(maximum.GetText(), QStringLiteral("0.99"));
        EXPECT_EQ(step.GetText(), QStringLiteral("7"));
    }
}

} // namespace
} // namespace orgtest
