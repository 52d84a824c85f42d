/*
 * Translates between test-data type codes and the names stored in files, through one table whose
 * index is the code. Index 0 is the fallback in both directions.
 */
#include "document/Testdatatype.h"

#include <array>

namespace test_data {

namespace {

// The position is the code, so the order must follow ecTestDataType: a name inserted in the middle
// would shift every later code. A missing name would still compile and leave a null pointer at the
// end.
constexpr std::array<const char16_t*, TestDataTypeCount + 1> kNames{
    u"undefined",
    u"wet_density",
    u"dry_density",
    u"particle_density",
    u"water_content_ratio",
    u"void_ratio",
    u"saturation",
    u"stone_content",
    u"gravel_content",
    u"sand_content",
    u"silt_content",
    u"clay_content",
    u"fifty_percent_size",
    u"fine_fraction_content",
    u"liquid_limit",
    u"plastic_limit",
    u"plasticity_index",
    u"shrinkage_limit",
    u"shrinkage_ratio",
    u"potential_of_soil_water",
    u"volume_water_content",
    u"minimum_density",
    u"maximum_density",
    u"minimum_void_ratio",
    u"maximum_void_ratio",
    u"relative_density",
    u"ph",
    u"electrical_conductivity",
    u"ignition_loss",
    u"inorganic_carbon_content",
    u"total_carbon_content",
    u"organic_carbon_content",
    u"soluble_na_content",
    u"soluble_k_content",
    u"soluble_ca_content",
    u"soluble_mg_content",
    u"soluble_cl_content",
    u"soluble_so4_content",
    u"compression_index",
    u"consolidation_yield_stress",
    u"unconfined_compression_strength",
    u"failure_strain",
    u"deformation_modulus_e50",
    // Without a name of its own the sensitivity ratio read back as no type
    // and its values took new ids at every reopen.
    u"sensitivity_ratio",
    u"coefficient_of_permeability",
    u"maximum_dry_density",
    u"optimum_moisture_content",
    u"corn_index",
    u"cbr",
};

} // namespace

int32_t TestDataTypeFromText(const QString& text)
{
    // The search skips "undefined", which ends at 0 just as an unknown text does.
    for (size_t i = 1; i < kNames.size(); ++i) {
        // Case counts: "cbr" gives 48, "CBR" gives 0.
        if (text == QStringView(kNames[i]))
            return static_cast<int32_t>(i);
    }
    return 0;
}

QString TestDataTypeToText(int32_t type)
{
    // The range is tested before the index is used, so -1 and 49 both write "undefined".
    return QString::fromUtf16(kNames[type >= 0 && type <= TestDataTypeCount ? static_cast<size_t>(type) : 0]);
}

} // namespace test_data
