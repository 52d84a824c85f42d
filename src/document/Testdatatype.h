#pragma once
// The item types of the test-data objects (one soil property each), stored
// in files by their value names. 43, the sensitivity ratio, is stored as
// "sensitivity_ratio" so that its objects, and the ids of their values, come
// back from a project file; every text outside the table (and "undefined")
// reads as 0, and a value outside the table writes as "undefined".

#include "foundation/Param.h"

#include <QString>
#include <cstdint>

namespace test_data {

enum class ecTestDataType : int32_t {
    undefined = 0,
    wet_density = 1,
    dry_density = 2,
    particle_density = 3,
    water_content_ratio = 4,
    void_ratio = 5,
    saturation = 6,
    stone_content = 7,
    gravel_content = 8,
    sand_content = 9,
    silt_content = 10,
    clay_content = 11,
    fifty_percent_size = 12,
    fine_fraction_content = 13,
    liquid_limit = 14,
    plastic_limit = 15,
    plasticity_index = 16,
    shrinkage_limit = 17,
    shrinkage_ratio = 18,
    potential_of_soil_water = 19,
    volume_water_content = 20,
    minimum_density = 21,
    maximum_density = 22,
    minimum_void_ratio = 23,
    maximum_void_ratio = 24,
    relative_density = 25,
    ph = 26,
    electrical_conductivity = 27,
    ignition_loss = 28,
    inorganic_carbon_content = 29,
    total_carbon_content = 30,
    organic_carbon_content = 31,
    soluble_na_content = 32,
    soluble_k_content = 33,
    soluble_ca_content = 34,
    soluble_mg_content = 35,
    soluble_cl_content = 36,
    soluble_so4_content = 37,
    compression_index = 38,
    consolidation_yield_stress = 39,
    unconfined_compression_strength = 40,
    failure_strain = 41,
    deformation_modulus_e50 = 42,
    sensitivity_ratio = 43,
    coefficient_of_permeability = 44,
    maximum_dry_density = 45,
    optimum_moisture_content = 46,
    corn_index = 47,
    cbr = 48,
};

inline constexpr int32_t TestDataTypeCount = 48;

// Exact match; 0 for "undefined" and every other text.
int32_t TestDataTypeFromText(const QString& text);
// "undefined" for 0 and for every value outside 1 to 48.
QString TestDataTypeToText(int32_t type);

} // namespace test_data

namespace quarn::param {

template <> struct TSetParamFuncObject<test_data::ecTestDataType, QString> {
    bool FromText(const QString& text, test_data::ecTestDataType& value) const
    {
        // An unknown name reads as undefined; under a strict reading it fails.
        const int32_t type = test_data::TestDataTypeFromText(text);
        value = static_cast<test_data::ecTestDataType>(type);
        return type != 0 || text == test_data::TestDataTypeToText(0) || !TStrictReading::Active();
    }
    bool ToText(test_data::ecTestDataType value, QString& text) const
    {
        text = test_data::TestDataTypeToText(static_cast<int32_t>(value));
        return true;
    }
};

} // namespace quarn::param
