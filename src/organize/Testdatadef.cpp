/*
 * Answers what a test-data type looks like and which default axis it gets, from one constant table
 * plus the current document's unit options. A look-up finds the row by its type, resolves the unit
 * text and fills a definition or an axis through the two Set functions. The Lookup functions wrap
 * the Get functions for callers that hold separate variables instead of the structs. Results are
 * computed anew on each call, so a copy kept by a caller does not follow a later change of the
 * options.
 */
#include "organize/Testdatadef.h"

#include "document/Datamanager.h"
#include "document/Documentoptions.h"

#include <array>

namespace {

// Where a row's unit text comes from: nowhere, the row itself, or one of the three
// option-dependent texts.
enum class TUnit { none, fixed, density, modulus, permeability };

// One type's presentation. The number format and the axis have separate decimals: type 38 shows
// values with one decimal but has an axis with two.
struct TRow {
    int32_t type;
    const char16_t* key;
    const char16_t* name;
    const char16_t* symbol;
    TUnit unitKind;
    // Read only for TUnit::fixed; in rows of the other unit kinds it is empty and ignored.
    const char16_t* unit;
    int32_t valueKind; // 3 fix_float, 4 float, 5 exp
    // Takes effect only for value kind 3; the 0 in the rows of types 12 and 44 does not limit
    // their digits.
    int decimals;
    // Axis: decimals and raw values; -1 decimals for the option-dependent
    // axes of 42 and 44.
    int axisDecimals;
    // Raw integers scaled by axisDecimals: 12, 20 and 1 with one decimal stand for an axis from
    // 1.2 to 2.0 in steps of 0.1.
    int32_t minimum;
    int32_t maximum;
    int32_t step;
};

// These numbers are cast straight to quarn::ecValiantType, so they have to stay equal to that
// enum's values.
constexpr int32_t kFix = 3;
constexpr int32_t kFloat = 4;
constexpr int32_t kExp = 5;
// A marker, not a usable count of decimals: GetTestDataDefaultAxis branches on types 42 and 44
// before it would read it. Another row given this value would pass -1 on to TFixFloat unless it
// gets a branch too.
constexpr int kByOption = -1;

// clang-format off
constexpr std::array<TRow, 47> kRows{{
    {1, u"wet_density", u"湿潤密度", u"ρ_t", TUnit::density, u"", kFix, 2, 1, 12, 20, 1},
    {2, u"dry_density", u"乾燥密度", u"ρ_d", TUnit::density, u"", kFix, 2, 1, 10, 18, 1},
    {3, u"particle_density", u"土粒子の密度", u"ρ_s", TUnit::density, u"", kFix, 2, 1, 24, 28, 1},
    {4, u"water_content_ratio", u"含水比", u"w_n", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {5, u"void_ratio", u"間隙比", u"e", TUnit::none, u"", kFix, 0, 0, 0, 100, 10},
    {6, u"saturation", u"飽和度", u"Sr", TUnit::fixed, u"%", kFix, 0, 0, 0, 100, 10},
    {7, u"stone_content", u"石分", u"", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {8, u"gravel_content", u"れき分", u"", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {9, u"sand_content", u"砂分", u"", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {10, u"silt_content", u"シルト分", u"", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {11, u"clay_content", u"粘土分", u"", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {12, u"fifty_percent_size", u"50%粒径", u"D_50", TUnit::fixed, u"mm", kFloat, 0, 4, 1, 100, 10},
    {13, u"fine_fraction_content", u"細粒分含有率", u"Fs", TUnit::fixed, u"%", kFix, 2, 0, 0, 100, 10},
    {14, u"liquid_limit", u"液性限界", u"w_L", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {15, u"plastic_limit", u"塑性限界", u"w_P", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {16, u"plasticity_index", u"塑性指数", u"I_P", TUnit::none, u"", kFix, 1, 0, 0, 100, 10},
    {17, u"shrinkage_limit", u"収縮限界", u"w_s", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {18, u"shrinkage_ratio", u"収縮比", u"R", TUnit::none, u"", kFix, 1, 1, 0, 200, 20},
    {19, u"potential_of_soil_water", u"土中水のポテンシャル", u"ψ", TUnit::fixed, u"kPa", kFix, 2, 1, 12, 20, 1},
    {20, u"volume_water_content", u"体積含水率", u"θ", TUnit::fixed, u"%", kFix, 1, 1, 12, 20, 1},
    {21, u"minimum_density", u"最小密度", u"ρ_tmin", TUnit::density, u"", kFix, 1, 1, 24, 28, 1},
    {22, u"maximum_density", u"最大密度", u"ρ_tmax", TUnit::density, u"", kFix, 2, 1, 24, 28, 1},
    {23, u"minimum_void_ratio", u"最小間隙比", u"e_min", TUnit::none, u"", kFix, 1, 0, 0, 100, 10},
    {24, u"maximum_void_ratio", u"最大間隙比", u"e_max", TUnit::none, u"", kFix, 1, 0, 0, 100, 10},
    {25, u"relative_density", u"相対密度", u"Dr", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {26, u"ph", u"pH", u"", TUnit::none, u"", kFix, 1, 1, 0, 140, 10},
    {27, u"electrical_conductivity", u"電気伝導率", u"χ", TUnit::fixed, u"mS/m", kFix, 0, 0, 0, 1000, 100},
    {28, u"ignition_loss", u"強熱減量", u"Li", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {29, u"inorganic_carbon_content", u"無機炭素含有量", u"C_IC", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {30, u"total_carbon_content", u"全炭素含有量", u"C_TC", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {31, u"organic_carbon_content", u"有機炭素含有量", u"C_OC", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {32, u"soluble_na_content", u"水溶性ナトリウム含有量", u"S_Na", TUnit::fixed, u"mg/g", kFix, 1, 1, 12, 20, 1},
    {33, u"soluble_k_content", u"水溶性カリウム含有量", u"S_K", TUnit::fixed, u"mg/g", kFix, 1, 1, 12, 20, 1},
    {34, u"soluble_ca_content", u"水溶性カルシウム含有量", u"S_Ca", TUnit::fixed, u"mg/g", kFix, 1, 1, 12, 20, 1},
    {35, u"soluble_mg_content", u"水溶性マグネシウム含有量", u"S_Mg", TUnit::fixed, u"mg/g", kFix, 1, 1, 12, 20, 1},
    {36, u"soluble_cl_content", u"塩化物含有量", u"S_Cl", TUnit::fixed, u"mg/g", kFix, 1, 1, 12, 20, 1},
    {37, u"soluble_so4_content", u"硫酸塩含有量", u"S_SO4", TUnit::fixed, u"mg/g", kFix, 1, 1, 12, 20, 1},
    {38, u"compression_index", u"圧縮指数", u"C_c", TUnit::none, u"", kFix, 1, 2, 50, 200, 10},
    {39, u"consolidation_yield_stress", u"圧密降伏応力", u"P_c", TUnit::fixed, u"kN/m^2", kFix, 1, 0, 100, 1000, 100},
    {40, u"unconfined_compression_strength", u"一軸圧縮強さ", u"q_u", TUnit::fixed, u"kN/m^2", kFix, 1, 0, 0, 500, 50},
    {41, u"failure_strain", u"破壊ひずみ", u"ε_f", TUnit::fixed, u"%", kFix, 1, 1, 0, 50, 5},
    {42, u"deformation_modulus_e50", u"変形係数E50", u"E_50", TUnit::modulus, u"", kFix, 0, kByOption, 0, 0, 0},
    {44, u"coefficient_of_permeability", u"透水係数", u"k", TUnit::permeability, u"", kExp, 0, kByOption, 0, 0, 0},
    {45, u"maximum_dry_density", u"最大乾燥密度", u"ρ_dmax", TUnit::density, u"", kFix, 2, 1, 10, 18, 1},
    {46, u"optimum_moisture_content", u"最適含水比", u"w_opt", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
    {47, u"corn_index", u"コーン指数", u"q_c", TUnit::fixed, u"kN/m^2", kFix, 1, 0, 0, 1000, 100},
    {48, u"cbr", u"CBR", u"", TUnit::fixed, u"%", kFix, 1, 0, 0, 100, 10},
}};
// clang-format on

const TRow* rowOf(int32_t type)
{
    // Searched by type, since position and type part ways at the gap of 43: type 42 sits at index
    // 41, type 44 at index 42.
    for (const TRow& row : kRows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

QString unitOf(const TRow& row)
{
    switch (row.unitKind) {
    case TUnit::density:
        return GetDensityUnitText();
    case TUnit::modulus:
        return GetPressureUnitText();
    case TUnit::permeability:
        return GetPermeabilityUnitText();
    case TUnit::fixed:
        return QString::fromUtf16(row.unit);
    case TUnit::none:
        break;
    }
    return QString();
}

} // namespace

QString GetDensityUnitText()
{
    // Both units give the same number for the same density, 1 g/cm^3 being 1 Mg/m^3, which is why
    // the density rows need no unit-dependent axis.
    return GetCurrentOptions().GetDensityUnit() == quarn::ecDensityUnit::g_cm3 ? QStringLiteral("g/cm^3")
                                                                               : QStringLiteral("Mg/m^3");
}

QString GetPressureUnitText()
{
    // Serves the modulus rows only. Strengths and stresses such as types 39 and 40 carry a fixed
    // kN/m^2 and do not follow this option.
    return GetCurrentOptions().GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2 ? QStringLiteral("MN/m^2")
                                                                                           : QStringLiteral("kN/m^2");
}

QString GetPermeabilityUnitText()
{
    // The axis of type 44 makes the same test, with every value but meter counting as centimetres.
    // The two have to change together, or the axis numbers would belong to another unit than the
    // text.
    return GetCurrentOptions().GetPermeabilityUnit() == ecPermeabilityUnit::meter ? QStringLiteral("m/秒")
                                                                                  : QStringLiteral("cm/秒");
}

void SetTestDataDefinition(TTestDataItemDefinition& definition, int32_t valueKind, int decimals, const QString& key,
                           const QString& name, const QString& symbol, const QString& unit)
{
    const auto kind = static_cast<quarn::ecValiantType>(valueKind);
    // Decimals are handed on for the fixed-decimal kind alone; for any other kind the argument is
    // dropped.
    definition.format = valueKind == kFix ? quarn::TValiant(kind, decimals) : quarn::TValiant(kind);
    definition.key = key;
    definition.name = name;
    definition.symbol = symbol;
    definition.unit = unit;
}

// Raw values are taken as given, without a check of their order or sign. The logarithmic flag is
// not touched, so the caller sets it.
void SetTestDataAxis(TTestDataItemAxis& axis, int decimals, int32_t minimumRaw, int32_t maximumRaw, int32_t stepRaw)
{
    // A plain fixed-decimal target takes the source's decimals with its raw
    // value, so numbers prepared with other decimals hold the row's values.
    axis.minimum = quarn::TFixFloat(decimals, minimumRaw);
    axis.maximum = quarn::TFixFloat(decimals, maximumRaw);
    axis.step = quarn::TFixFloat(decimals, stepRaw);
}

bool GetTestDataDefinition(TTestDataItemDefinition& definition, int32_t type)
{
    const TRow* row = rowOf(type);
    if (!row) {
        // An unknown type still overwrites all five fields, so a definition reused across calls
        // keeps nothing of the previous type.
        SetTestDataDefinition(definition, 10, 0, QStringLiteral("undefined"), QStringLiteral("未定義"), QString(),
                              QString());
        return false;
    }
    SetTestDataDefinition(definition, row->valueKind, row->decimals, QString::fromUtf16(row->key),
                          QString::fromUtf16(row->name), QString::fromUtf16(row->symbol), unitOf(*row));
    return true;
}

bool GetTestDataDefaultAxis(TTestDataItemAxis& axis, int32_t type)
{
    // Set before the row is looked up, so that an unknown type also leaves the flag false while
    // the three numbers stay untouched.
    axis.logarithmic = false;
    const TRow* row = rowOf(type);
    if (!row)
        return false;
    // The two unit-dependent axes span one physical range whatever the
    // unit: E50 0 to 50 MN/m², the permeability 1e-8 to 1e-2 m/s (clays to
    // gravels). Each number is the other unit's times the unit's factor.
    if (type == 42) {
        // Raw 5000 with two decimals is 50.00 MN/m², and 50000 without decimals is the same limit
        // in kN/m²; the steps, 5.00 and 5000, match likewise.
        if (GetCurrentOptions().GetDeformationModulusUnit() == quarn::ecPressureUnit::MN_m2)
            SetTestDataAxis(axis, 2, 0, 5000, 500);
        else
            SetTestDataAxis(axis, 0, 0, 50000, 5000);
    } else if (type == 44) {
        // Raw 1 is 1e-8 with eight decimals and 1e-6 with six, the same speed in m/s and cm/s. Raw
        // 1000000 gives 1e-2 m/s and 1 cm/s.
        if (GetCurrentOptions().GetPermeabilityUnit() == ecPermeabilityUnit::meter)
            SetTestDataAxis(axis, 8, 1, 1000000, 10);
        else
            SetTestDataAxis(axis, 6, 1, 1000000, 10);
    } else {
        SetTestDataAxis(axis, row->axisDecimals, row->minimum, row->maximum, row->step);
    }
    // A logarithmic axis needs a minimum above zero. Both types start at raw 1; a type added here
    // must not start at 0, as many rows do.
    axis.logarithmic = type == 12 || type == 44;
    return true;
}

bool LookupTestDataDefinition(int32_t type, quarn::TValiant& format, QString& key, QString& name, QString& symbol,
                              QString& unit)
{
    TTestDataItemDefinition definition;
    const bool found = GetTestDataDefinition(definition, type);
    format = definition.format;
    key = definition.key;
    name = definition.name;
    symbol = definition.symbol;
    unit = definition.unit;
    return found;
}

bool LookupTestDataAxis(int32_t type, quarn::TFixFloat& minimum, quarn::TFixFloat& maximum, quarn::TFixFloat& step,
                        bool& logarithmic)
{
    // Starts from the caller's own numbers, since the struct needs values even when no row is
    // found.
    TTestDataItemAxis axis{minimum, maximum, step, logarithmic};
    const bool found = GetTestDataDefaultAxis(axis, type);
    // Copied back outside the condition below: for an unknown type the caller's flag becomes
    // false, though its numbers are kept.
    logarithmic = axis.logarithmic;
    if (found) {
        minimum = axis.minimum;
        maximum = axis.maximum;
        step = axis.step;
    }
    return found;
}

QString GetTestDataName(int32_t type)
{
    TTestDataItemDefinition definition;
    // The result can be ignored because a type without a row has already received the name 未定義.
    // The whole definition is built for the name, so a density, modulus or permeability type reads
    // the current options here as well.
    GetTestDataDefinition(definition, type);
    return definition.name;
}
