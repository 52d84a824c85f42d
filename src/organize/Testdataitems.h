/*
 * Gives each item type its own class through one template, whose enumerator argument is turned
 * into a number to look up name and sources in the shared table. The classes add no data members;
 * entries, collected sources and rebuild state live in TTestDataObject. During a rebuild the base
 * clears its sources and calls CollectSources, which passes each table pair back to the base
 * through AddSource. GetSourceTestCodes serves the base's UsesTest, which decides whether a
 * changed test concerns the item. The aliases at the end only name the instantiations.
 */
#pragma once
// The 48 test-data item classes, one per item type. A class differs from its
// siblings only in its element name, its item type and its sources (test
// code, value key), which the table of Testdataitems.cpp lists in the order
// they are tried. The element names and keys are those stored in project
// files and written by the organized tests, misspellings included
// ("cray_content_data_object", "shtinkage_ratio" ...).

#include "organize/Testdataobject.h"

#include <QString>
#include <memory>
#include <vector>

// The element name of the item class of a type (empty outside 1 to 48).
QString TestDataItemElementName(int32_t type);
// The (code, key) sources of the item class of a type, in order.
std::vector<std::pair<QString, QString>> TestDataItemSources(int32_t type);
// A new item of the class of the type; empty for 0 and outside 1 to 48.
std::shared_ptr<TTestDataObject> CreateTestDataItem(int32_t type);

// Each argument yields a distinct type, so dynamic_cast can tell the items apart. An enumerator
// outside 1 to 48 would still compile, but its item would have an empty element name and no
// sources.
template <test_data::ecTestDataType Type> class TTestDataItem final : public TTestDataObject {
public:
    // The name is looked up while the base is not yet constructed, which works because
    // TestDataItemElementName is a free function that needs no object.
    TTestDataItem() : TTestDataObject(Type, TestDataItemElementName(static_cast<int32_t>(Type))) {}
    // The default is enough because the base copy constructor does the work: it makes new entries
    // that belong to the copy and leaves the collected sources and rebuild state empty. Assignment
    // stays unavailable, as the base deletes it.
    TTestDataItem(const TTestDataItem& source) = default;
    ~TTestDataItem() override = default;

    // Meant to run from ResetSources, which first empties the sources and codes and sets the
    // look-up cursor to 0. Called on its own, it would append the sources a second time and shift
    // the slots in which AddSource remembers its columns.
    void CollectSources(std::vector<TTestDataSource>& list) override
    {
        // The result of AddSource is ignored on purpose: false means that this test or key was not
        // found, and later pairs must still be tried. Order matters, since FindDataOfSample
        // returns the first match: a sample with dry density rows in both A1225 and A1224 takes
        // the one from A1225.
        for (const auto& [code, key] : TestDataItemSources(static_cast<int32_t>(Type)))
            AddSource(code, key, list);
    }
    // Reads the table instead of the base's sourceCodes_, which is empty until the first
    // collection. UsesTest thus also gets the codes for an item just created, loaded or copied.
    QStringList GetSourceTestCodes() const override
    {
        QStringList codes;
        for (const auto& source : TestDataItemSources(static_cast<int32_t>(Type))) {
            // Two sources may name the same test: organic carbon content lists B0231 twice and
            // gives one code. Codes keep the order of their first appearance.
            if (!codes.contains(source.first))
                codes.append(source.first);
        }
        return codes;
    }
    // Inside the template the bare class name means this very instantiation, so the clone keeps
    // its item type although the caller receives a base pointer. The clone has no sources until
    // its own rebuild collects them.
    std::shared_ptr<TBasicTestDataObject> Clone() const override { return std::make_shared<TTestDataItem>(*this); }
};

using TWetDensityDataObject = TTestDataItem<test_data::ecTestDataType::wet_density>;
using TDryDensityDataObject = TTestDataItem<test_data::ecTestDataType::dry_density>;
using TParticleDensityDataObject = TTestDataItem<test_data::ecTestDataType::particle_density>;
using TWaterContentRatioDataObject = TTestDataItem<test_data::ecTestDataType::water_content_ratio>;
using TVoidRatioDataObject = TTestDataItem<test_data::ecTestDataType::void_ratio>;
using TSaturationDataObject = TTestDataItem<test_data::ecTestDataType::saturation>;
using TStoneContentDataObject = TTestDataItem<test_data::ecTestDataType::stone_content>;
using TGravelContentDataObject = TTestDataItem<test_data::ecTestDataType::gravel_content>;
using TSandContentDataObject = TTestDataItem<test_data::ecTestDataType::sand_content>;
using TSiltContentDataObject = TTestDataItem<test_data::ecTestDataType::silt_content>;
using TClayContentDataObject = TTestDataItem<test_data::ecTestDataType::clay_content>;
using TFiftyPercentSizeDataObject = TTestDataItem<test_data::ecTestDataType::fifty_percent_size>;
using TFineFractionContentDataObject = TTestDataItem<test_data::ecTestDataType::fine_fraction_content>;
using TLiquidLimitDataObject = TTestDataItem<test_data::ecTestDataType::liquid_limit>;
using TPlasticLimitDataObject = TTestDataItem<test_data::ecTestDataType::plastic_limit>;
using TPlasticityIndexDataObject = TTestDataItem<test_data::ecTestDataType::plasticity_index>;
using TShrinkageLimitDataObject = TTestDataItem<test_data::ecTestDataType::shrinkage_limit>;
using TShrinkageRatioDataObject = TTestDataItem<test_data::ecTestDataType::shrinkage_ratio>;
using TPotentialOfSoilWaterDataObject = TTestDataItem<test_data::ecTestDataType::potential_of_soil_water>;
using TVolumeWaterContentDataObject = TTestDataItem<test_data::ecTestDataType::volume_water_content>;
using TMinimumDensityDataObject = TTestDataItem<test_data::ecTestDataType::minimum_density>;
using TMaximumDensityDataObject = TTestDataItem<test_data::ecTestDataType::maximum_density>;
using TMinimumVoidRatioDataObject = TTestDataItem<test_data::ecTestDataType::minimum_void_ratio>;
using TMaximumVoidRatioDataObject = TTestDataItem<test_data::ecTestDataType::maximum_void_ratio>;
using TRelativeDensityDataObject = TTestDataItem<test_data::ecTestDataType::relative_density>;
using TPhDataObject = TTestDataItem<test_data::ecTestDataType::ph>;
using TElectricalConductivityDataObject = TTestDataItem<test_data::ecTestDataType::electrical_conductivity>;
using TIgnitionLossDataObject = TTestDataItem<test_data::ecTestDataType::ignition_loss>;
using TInorganicCarbonContentDataObject = TTestDataItem<test_data::ecTestDataType::inorganic_carbon_content>;
using TTotalCarbonContentDataObject = TTestDataItem<test_data::ecTestDataType::total_carbon_content>;
using TOrganicCarbonContentDataObject = TTestDataItem<test_data::ecTestDataType::organic_carbon_content>;
using TSolubleNaContentDataObject = TTestDataItem<test_data::ecTestDataType::soluble_na_content>;
using TSolubleKContentDataObject = TTestDataItem<test_data::ecTestDataType::soluble_k_content>;
using TSolubleCaContentDataObject = TTestDataItem<test_data::ecTestDataType::soluble_ca_content>;
using TSolubleMgContentDataObject = TTestDataItem<test_data::ecTestDataType::soluble_mg_content>;
using TSolubleClContentDataObject = TTestDataItem<test_data::ecTestDataType::soluble_cl_content>;
using TSolubleSO4ContentDataObject = TTestDataItem<test_data::ecTestDataType::soluble_so4_content>;
using TCompressionIndexDataObject = TTestDataItem<test_data::ecTestDataType::compression_index>;
using TConsolidationYieldStressDataObject = TTestDataItem<test_data::ecTestDataType::consolidation_yield_stress>;
using TUnconfinedCompressionStrengthDataObject =
    TTestDataItem<test_data::ecTestDataType::unconfined_compression_strength>;
using TFailureStrainDataObject = TTestDataItem<test_data::ecTestDataType::failure_strain>;
using TDeformationModulusE50DataObject = TTestDataItem<test_data::ecTestDataType::deformation_modulus_e50>;
using TSensitivityRatioDataObject = TTestDataItem<test_data::ecTestDataType::sensitivity_ratio>;
using TCoefficientOfPermeabilityDataObject = TTestDataItem<test_data::ecTestDataType::coefficient_of_permeability>;
using TMaximumDryDensityDataObject = TTestDataItem<test_data::ecTestDataType::maximum_dry_density>;
using TOptimumMoistureContentDataObject = TTestDataItem<test_data::ecTestDataType::optimum_moisture_content>;
using TCornIndexDataObject = TTestDataItem<test_data::ecTestDataType::corn_index>;
using TCBRDataObject = TTestDataItem<test_data::ecTestDataType::cbr>;
