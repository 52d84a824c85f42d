/*
 * Answers three questions about an item type number from 1 to 48: its element name, its ordered
 * sources, and a new object of its class. The first two come from the rows of kItems and the third
 * from kMakers, and both arrays are indexed by type minus one. The item classes hold no copy of
 * this data: their constructor, CollectSources and GetSourceTestCodes call back into the functions
 * here. Row order, the enumerator values and the bound 48 must therefore change together.
 */
#include "organize/Testdataitems.h"

#include <array>
#include <utility>

namespace {

// Both pointers refer to string literals, so rows can be handed out by address without any
// ownership.
struct TSourceKey {
    const char16_t* code;
    const char16_t* key;
};

// A row does not store its type; its position is the type. Inserting or moving a row renumbers
// each row after it, and the compiler does not notice.
struct TItemRow {
    const char16_t* element;
    // Five is the capacity, filled completely by the water content row; a sixth source needs a
    // larger array.
    std::array<TSourceKey, 5> sources; // unused slots have a null code
};

// By item type 1 to 48, the order of the sources being the order they are
// tried. The keys are the value keys of the organized tests as those write
// them: "shtinkage_ratio", "e;ectrical_conductivity", "optimum moisture
// content" and the others stay as they are.
const std::array<TItemRow, 48> kItems{{
    {u"wet_density_data_object", {{{u"A1225", u"wet_density"}}}},
    {u"dry_density_data_object", {{{u"A1225", u"dry_density"}, {u"A1224", u"dry_density"}}}},
    {u"particle_density_data_object", {{{u"A1202", u"density"}, {u"A1225", u"density"}, {u"A1224", u"density"}}}},
    {u"water_content_ratio_data_object",
     {{{u"A1203", u"water_content"},
       {u"A1225", u"water_content"},
       {u"B0151", u"water_content"},
       {u"A1209", u"water_content"},
       {u"B0211", u"water_content"}}}},
    {u"void_ratio_data_object", {{{u"A1225", u"void_ratio"}, {u"A1224", u"void_ratio"}}}},
    {u"saturation_data_object", {{{u"A1225", u"saturation"}}}},
    {u"stone_content_data_object", {{{u"A1204", u"stone"}}}},
    {u"gravel_content_data_object", {{{u"A1204", u"gravel"}}}},
    {u"sand_content_data_object", {{{u"A1204", u"sand"}}}},
    {u"silt_content_data_object", {{{u"A1204", u"silt"}}}},
    {u"cray_content_data_object", {{{u"A1204", u"clay"}}}},
    {u"fifty_percent_size_data_object", {{{u"A1204", u"D50"}}}},
    {u"fine_fraction_content_data_object", {{{u"A1204", u"fine_pc"}}}},
    {u"liquid_limit_data_object", {{{u"A1205", u"liquid_limit"}}}},
    {u"plastic_limit_data_object", {{{u"A1205", u"plastic_limit"}}}},
    {u"plasticity_index_data_object", {{{u"A1205", u"plasticity_index"}}}},
    {u"shrinkage_limit_data_object", {{{u"A1209", u"shrinkage_limit"}}}},
    {u"shrinkage_ratio_data_object", {{{u"A1209", u"shtinkage_ratio"}}}},
    {u"potential_of_soil_water_data_object", {{{u"B0151", u"water_potential"}}}},
    {u"volume_water_content_data_object", {{{u"B0151", u"volume_water_content"}}}},
    {u"minimum_density_data_object", {{{u"A1224", u"min_density"}}}},
    {u"maximum_density_data_object", {{{u"A1224", u"max_density"}}}},
    {u"minimum_void_ratio_data_object", {{{u"A1224", u"min_void_ratio"}}}},
    {u"maximum_void_ratio_data_object", {{{u"A1224", u"max_void_ratio"}}}},
    {u"relative_density_data_object", {{{u"A1224", u"relative_density"}}}},
    {u"ph_data_object", {{{u"B0211", u"pH"}}}},
    {u"electrical_conductivity_data_object", {{{u"B0211", u"e;ectrical_conductivity"}}}},
    {u"ignition_loss_data_object", {{{u"A1226", u"ignition_loss"}}}},
    {u"inorganic_carbon_content_data_object", {{{u"B0231", u"inorganize_cabon_content"}}}},
    {u"total_content_data_object", {{{u"B0231", u"total_cabon_content"}}}},
    // The indirect-method column names the same test, so it never supplies
    // a value (the first source of the row's test decides).
    {u"organic_carbon_content_data_object",
     {{{u"B0231", u"organize_cabon_content_direct"}, {u"B0231", u"organize_cabon_content_indirect"}}}},
    {u"soluble_na_content_data_object", {{{u"B0241", u"na"}}}},
    {u"soluble_k_content_data_object", {{{u"B0241", u"k"}}}},
    {u"soluble_ca_content_data_object", {{{u"B0241", u"ca"}}}},
    {u"soluble_mg_content_data_object", {{{u"B0241", u"mg"}}}},
    {u"soluble_cl_content_data_object", {{{u"B0241", u"cl"}}}},
    {u"soluble_so4_content_data_object", {{{u"B0241", u"so4"}}}},
    {u"compression_index_data_object", {{{u"A1217", u"compression_index"}}}},
    {u"consolidation_yield_stress_data_object", {{{u"A1217", u"compression_yield_stress"}}}},
    {u"unconfined_compression_strength_data_object", {{{u"A1216", u"unconfined_compression_strength"}}}},
    {u"failure_strain_data_object", {{{u"A1216", u"failure_strain"}}}},
    {u"deformation_modulus_e50_data_object", {{{u"A1216", u"E50"}}}},
    {u"sensitivity_ratio_data_object", {{{u"A1216", u"sensitivity_ratio"}}}},
    {u"coefficient_of_permeability_data_object", {{{u"B1314", u"permeability"}, {u"A1218", u"permeability"}}}},
    {u"maximum_dry_density_data_object", {{{u"A1210", u"max_dry_density"}}}},
    {u"optimum_moisture_content_data_object", {{{u"A1210", u"optimum moisture content"}}}},
    {u"corn_index_data_object", {{{u"A1228", u"cone_index"}}}},
    {u"cbr_data_object", {{{u"A1211", u"room_CBR"}}}},
}};

// Type 1 gives kItems[0] and type 48 gives kItems[47]; 0, 49 and negative numbers give null, which
// callers must test.
const TItemRow* rowOf(int32_t type)
{
    // The range is tested before the cast, since type 0 would become -1 and then a huge size_t
    // index.
    return type >= 1 && type <= 48 ? &kItems[static_cast<size_t>(type - 1)] : nullptr;
}

using TMaker = std::shared_ptr<TTestDataObject> (*)();

// Expands the pack 0 to 47 into one captureless lambda per item class, each converting to a plain
// TMaker pointer.
template <size_t... I> constexpr std::array<TMaker, sizeof...(I)> makers(std::index_sequence<I...>)
{
    // The explicit return type is required: make_shared yields a pointer to the derived class, and
    // a lambda returning that would not convert to TMaker.
    return {{[]() -> std::shared_ptr<TTestDataObject> {
        return std::make_shared<TTestDataItem<static_cast<test_data::ecTestDataType>(I + 1)>>();
    }...}};
}

// Instantiates all 48 item classes in this translation unit.
constexpr auto kMakers = makers(std::make_index_sequence<48>{});

} // namespace

QString TestDataItemElementName(int32_t type)
{
    const TItemRow* row = rowOf(type);
    return row ? QString::fromUtf16(row->element) : QString();
}

std::vector<std::pair<QString, QString>> TestDataItemSources(int32_t type)
{
    std::vector<std::pair<QString, QString>> sources;
    if (const TItemRow* row = rowOf(type)) {
        for (const TSourceKey& source : row->sources) {
            // Null slots are skipped, so the dry density row, with two sources and three empty
            // slots, gives two pairs.
            if (source.code)
                sources.emplace_back(QString::fromUtf16(source.code), QString::fromUtf16(source.key));
        }
    }
    return sources;
}

std::shared_ptr<TTestDataObject> CreateTestDataItem(int32_t type)
{
    // This guard repeats the range of rowOf because kMakers is indexed directly below.
    if (type < 1 || type > 48)
        return nullptr;
    return kMakers[static_cast<size_t>(type - 1)]();
}
