/*
 * Connects the document layer to the test classes by handing over functions, so that the document
 * side can create registries, tests and data items without including these headers. Three things
 * are set: the factory for the registry of a document, a table from kind number to test factory,
 * and the factory for test data items. Nothing is created while this runs; the objects come into
 * being when the stored functions are called.
 */
#include "organize/Organizeinstall.h"

#include "document/Registryseam.h"
#include "document/Testdatamanager.h"
#include "organize/Compactiontest.h"
#include "organize/Consolidationtest.h"
#include "organize/Engineeringclassification.h"
#include "organize/Finefractioncontenttest.h"
#include "organize/Ignitionlosstest.h"
#include "organize/Liquidplasticlimittest.h"
#include "organize/Lugeontest.h"
#include "organize/Minmaxdensitytest.h"
#include "organize/Organiccarboncontenttest.h"
#include "organize/Organizemanager.h"
#include "organize/Particledensitytest.h"
#include "organize/Particlesizetest.h"
#include "organize/Permeabilitytest.h"
#include "organize/Phandelectricalconductivitytest.h"
#include "organize/Plateloadingtest.h"
#include "organize/Poreloadingtest.h"
#include "organize/Psloggingtest.h"
#include "organize/Roomcbrtest.h"
#include "organize/Roomcornindextest.h"
#include "organize/Roompermeabilitytest.h"
#include "organize/Sheartest.h"
#include "organize/Spt.h"
#include "organize/Shrinkageconstanttest.h"
#include "organize/Testdataitems.h"
#include "organize/Triaxialcompressiontest.h"
#include "organize/Uniaxialcompressiontest.h"
#include "organize/Watercontenttest.h"
#include "organize/Waterretentiontest.h"
#include "organize/Watersolublecomponenttest.h"
#include "organize/Wetdensitytest.h"

namespace organize {

void InstallOrganizeFramework()
{
    // Each call makes a new manager for the document passed in. The lambda captures nothing, so it
    // can be kept for as long as the program runs.
    SetOrganizeRegistryFactory([](TDataManager* document) -> std::shared_ptr<TOrganizeRegistry> {
        return std::make_shared<TOrganizeManager>(document);
    });
    // The laboratory test classes; the other kinds keep their stand-in.
    TOrganizeManager::RegisterTestFactory(2, CreateParticleDensityTest);
    // The registration is static and needs no manager object, so the table belongs to the class
    // and not to one document.
    TOrganizeManager::RegisterTestFactory(3, CreateWaterContentTest);
    TOrganizeManager::RegisterTestFactory(4, CreateParticleSizeTest);
    TOrganizeManager::RegisterTestFactory(6, CreateFineFractionContentTest);
    // Just the function is stored here. The "liquid_plastic" column type is registered later, when
    // a test of this kind is constructed.
    TOrganizeManager::RegisterTestFactory(7, CreateLiquidPlasticLimitTest);
    TOrganizeManager::RegisterTestFactory(9, CreateShrinkageConstantTest);
    TOrganizeManager::RegisterTestFactory(10, CreateWaterRetentionTest);
    TOrganizeManager::RegisterTestFactory(11, CreateMinMaxDensityTest);
    TOrganizeManager::RegisterTestFactory(12, CreateWetDensityTest);
    TOrganizeManager::RegisterTestFactory(13, CreatePhAndElectricalConductivityTest);
    TOrganizeManager::RegisterTestFactory(15, CreateIgnitionLossTest);
    TOrganizeManager::RegisterTestFactory(16, CreateOrganicCarbonContentTest);
    TOrganizeManager::RegisterTestFactory(17, CreateWaterSolubleComponentTest);
    // The numbers have gaps, with 5, 8, 14 and 21 among those not given here, so a new entry needs
    // its own kind number and not the next one in line.
    TOrganizeManager::RegisterTestFactory(18, CreateEngineeringClassification);
    TOrganizeManager::RegisterTestFactory(19, CreateRoomPermeabilityTest);
    TOrganizeManager::RegisterTestFactory(20, CreateConsolidationTest);
    TOrganizeManager::RegisterTestFactory(22, CreateUniaxialCompressionTest);
    TOrganizeManager::RegisterTestFactory(23, CreateTriaxialCompressionTest);
    TOrganizeManager::RegisterTestFactory(30, CreateShearTest);
    TOrganizeManager::RegisterTestFactory(33, CreateCompactionTest);
    TOrganizeManager::RegisterTestFactory(34, CreateRoomCornIndexTest);
    TOrganizeManager::RegisterTestFactory(35, CreateRoomCBRTest);
    TOrganizeManager::RegisterTestFactory(36, CreateSpt);
    TOrganizeManager::RegisterTestFactory(37, CreatePSLoggingTest);
    TOrganizeManager::RegisterTestFactory(38, CreateLugeonTest);
    TOrganizeManager::RegisterTestFactory(42, CreatePoreLoadingTest);
    TOrganizeManager::RegisterTestFactory(45, CreatePermeabilityTest);
    TOrganizeManager::RegisterTestFactory(52, CreatePlateLoadingTest);
    // Data items are chosen by a code inside CreateTestDataItem, not by the kind table above, so a
    // new item type needs no line here.
    SetTestDataFactory([](int32_t code) -> std::shared_ptr<TBasicTestDataObject> { return CreateTestDataItem(code); });
}

} // namespace organize
