// The 48 test-data items: their element names, types and sources, the
// rebuild over the samples, the registry's refresh, and the items in the
// project file.

#include "Organizetestsupport.h"

#include "document/Groupmanager.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "document/Testdatatype.h"
#include "organize/Testdataitems.h"

namespace orgtest {
namespace {

using Sources = std::vector<std::pair<QString, QString>>;

struct ItemRow {
    int type;
    // Not always the type name with a suffix: type 11 is cray_content_data_object but
    // clay_content, and type 30 is total_content_data_object but total_carbon_content. Neither can
    // be derived from the other.
    const char* element;
    const char* typeName;
    // Pairs of test code and column key, in the order in which they are tried for a sample. A code
    // may occur twice with different columns, as for type 31.
    std::vector<std::pair<const char*, const char*>> sources;
};

// Element names and column keys as project files and the organized tests
// spell them, misspellings included.
const std::vector<ItemRow>& ItemTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the callers.
    static const std::vector<ItemRow> table{
        {1, "wet_density_data_object", "wet_density", {{"A1225", "wet_density"}}},
        {2, "dry_density_data_object", "dry_density", {{"A1225", "dry_density"}, {"A1224", "dry_density"}}},
        {3,
         "particle_density_data_object",
         "particle_density",
         {{"A1202", "density"}, {"A1225", "density"}, {"A1224", "density"}}},
        {4,
         "water_content_ratio_data_object",
         "water_content_ratio",
         {{"A1203", "water_content"},
          {"A1225", "water_content"},
          {"B0151", "water_content"},
          {"A1209", "water_content"},
          {"B0211", "water_content"}}},
        {5, "void_ratio_data_object", "void_ratio", {{"A1225", "void_ratio"}, {"A1224", "void_ratio"}}},
        {6, "saturation_data_object", "saturation", {{"A1225", "saturation"}}},
        {7, "stone_content_data_object", "stone_content", {{"A1204", "stone"}}},
        {8, "gravel_content_data_object", "gravel_content", {{"A1204", "gravel"}}},
        {9, "sand_content_data_object", "sand_content", {{"A1204", "sand"}}},
        {10, "silt_content_data_object", "silt_content", {{"A1204", "silt"}}},
        {11, "cray_content_data_object", "clay_content", {{"A1204", "clay"}}},
        {12, "fifty_percent_size_data_object", "fifty_percent_size", {{"A1204", "D50"}}},
        {13, "fine_fraction_content_data_object", "fine_fraction_content", {{"A1204", "fine_pc"}}},
        {14, "liquid_limit_data_object", "liquid_limit", {{"A1205", "liquid_limit"}}},
        {15, "plastic_limit_data_object", "plastic_limit", {{"A1205", "plastic_limit"}}},
        {16, "plasticity_index_data_object", "plasticity_index", {{"A1205", "plasticity_index"}}},
        {17, "shrinkage_limit_data_object", "shrinkage_limit", {{"A1209", "shrinkage_limit"}}},
        {18, "shrinkage_ratio_data_object", "shrinkage_ratio", {{"A1209", "shtinkage_ratio"}}},
        {19, "potential_of_soil_water_data_object", "potential_of_soil_water", {{"B0151", "water_potential"}}},
        {20, "volume_water_content_data_object", "volume_water_content", {{"B0151", "volume_water_content"}}},
        {21, "minimum_density_data_object", "minimum_density", {{"A1224", "min_density"}}},
        {22, "maximum_density_data_object", "maximum_density", {{"A1224", "max_density"}}},
        {23, "minimum_void_ratio_data_object", "minimum_void_ratio", {{"A1224", "min_void_ratio"}}},
        {24, "maximum_void_ratio_data_object", "maximum_void_ratio", {{"A1224", "max_void_ratio"}}},
        {25, "relative_density_data_object", "relative_density", {{"A1224", "relative_density"}}},
        {26, "ph_data_object", "ph", {{"B0211", "pH"}}},
        {27, "electrical_conductivity_data_object", "electrical_conductivity", {{"B0211", "e;ectrical_conductivity"}}},
        {28, "ignition_loss_data_object", "ignition_loss", {{"A1226", "ignition_loss"}}},
        {29,
         "inorganic_carbon_content_data_object",
         "inorganic_carbon_content",
         {{"B0231", "inorganize_cabon_content"}}},
        {30, "total_content_data_object", "total_carbon_content", {{"B0231", "total_cabon_content"}}},
        {31,
         "organic_carbon_content_data_object",
         "organic_carbon_content",
         {{"B0231", "organize_cabon_content_direct"}, {"B0231", "organize_cabon_content_indirect"}}},
        {32, "soluble_na_content_data_object", "soluble_na_content", {{"B0241", "na"}}},
        {33, "soluble_k_content_data_object", "soluble_k_content", {{"B0241", "k"}}},
        {34, "soluble_ca_content_data_object", "soluble_ca_content", {{"B0241", "ca"}}},
        {35, "soluble_mg_content_data_object", "soluble_mg_content", {{"B0241", "mg"}}},
        {36, "soluble_cl_content_data_object", "soluble_cl_content", {{"B0241", "cl"}}},
        {37, "soluble_so4_content_data_object", "soluble_so4_content", {{"B0241", "so4"}}},
        {38, "compression_index_data_object", "compression_index", {{"A1217", "compression_index"}}},
        {39,
         "consolidation_yield_stress_data_object",
         "consolidation_yield_stress",
         {{"A1217", "compression_yield_stress"}}},
        {40,
         "unconfined_compression_strength_data_object",
         "unconfined_compression_strength",
         {{"A1216", "unconfined_compression_strength"}}},
        {41, "failure_strain_data_object", "failure_strain", {{"A1216", "failure_strain"}}},
        {42, "deformation_modulus_e50_data_object", "deformation_modulus_e50", {{"A1216", "E50"}}},
        {43, "sensitivity_ratio_data_object", "sensitivity_ratio", {{"A1216", "sensitivity_ratio"}}},
        {44,
         "coefficient_of_permeability_data_object",
         "coefficient_of_permeability",
         {{"B1314", "permeability"}, {"A1218", "permeability"}}},
        {45, "maximum_dry_density_data_object", "maximum_dry_density", {{"A1210", "max_dry_density"}}},
        {46,
         "optimum_moisture_content_data_object",
         "optimum_moisture_content",
         {{"A1210", "optimum moisture content"}}},
        {47, "corn_index_data_object", "corn_index", {{"A1228", "cone_index"}}},
        {48, "cbr_data_object", "cbr", {{"A1211", "room_CBR"}}},
    };
    return table;
}

TEST(TestDataItems, EveryClassHasItsElementTypeAndSources)
{
    ASSERT_EQ(ItemTable().size(), 48u);
    for (const ItemRow& row : ItemTable()) {
        SCOPED_TRACE(row.element);
        auto item = CreateTestDataItem(row.type);
        // Ends the test when the type has no class, since the following lines use the item.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetTestDataType(), row.type);
        EXPECT_EQ(item->GetElementName(), QString::fromLatin1(row.element));
        // The tag is the same for all item classes; it is the element name that tells them apart.
        EXPECT_EQ(item->GetTag(), QStringLiteral("test_data_object"));
        EXPECT_EQ(test_data::TestDataTypeToText(row.type), QString::fromLatin1(row.typeName));
        // The text must lead back to the same number, so two types cannot share a type name.
        EXPECT_EQ(test_data::TestDataTypeFromText(QString::fromLatin1(row.typeName)), row.type);
        Sources expected;
        for (const auto& [code, key] : row.sources)
            expected.emplace_back(QString::fromLatin1(code), QString::fromLatin1(key));
        // Compares the order as well as the content, because the order decides which test supplies
        // a value when a sample has several.
        EXPECT_EQ(TestDataItemSources(row.type), expected);
        // The clone is of the same class.
        auto clone = item->Clone();
        // Applied to the objects, not the pointers, so typeid gives the class made at run time. A
        // clone made as the base class would fail here.
        EXPECT_EQ(typeid(*clone), typeid(*item));
        // A clone keeps the id of its original and does not take a new one.
        EXPECT_EQ(clone->GetId(), item->GetId());
    }
    for (int type : {0, 49, -1})
        EXPECT_FALSE(CreateTestDataItem(type));
    EXPECT_EQ(test_data::TestDataTypeToText(0), QStringLiteral("undefined"));
    EXPECT_EQ(test_data::TestDataTypeToText(49), QStringLiteral("undefined"));
    EXPECT_EQ(test_data::TestDataTypeFromText(QStringLiteral("undefined")), 0);
    // Names are compared with their case, and an unknown name gives 0, the same number as
    // "undefined".
    EXPECT_EQ(test_data::TestDataTypeFromText(QStringLiteral("Wet_density")), 0);
    EXPECT_TRUE(dynamic_cast<TCornIndexDataObject*>(CreateTestDataItem(47).get()));
}

class ItemTest : public OrganizeTest {
protected:
    void SetUp() override
    {
        OrganizeTest::SetUp();
        siteA = AddSite(QStringLiteral("A"));
        siteB = AddSite(QStringLiteral("B"));
    }
    // A row of the test for the sample with values by key.
    organize::TSimpleData* Row(const QString& code, TSampleId* sample,
                               const std::vector<std::pair<const char*, const char*>>& values)
    {
        // Returns the test already there if one exists, so repeated calls with one code add rows
        // to the same test. The cast needs a test derived from TSimpleTest; for another class it
        // would give null, and the next line dereferences it.
        auto* test = dynamic_cast<organize::TSimpleTest*>(organize()->GetOrCreateTest(code));
        organize::TSimpleData* row = AddRow(*test, sample);
        for (const auto& [key, text] : values)
            row->SetValue(row->FindValueIndex(QString::fromLatin1(key)), Fix(QString::fromLatin1(text), 2));
        return row;
    }
    TSampleId* Sample(TSite* site, const char* name)
    {
        // All samples get the same depths, so within a site they differ by name only.
        return AddSample(site, QString::fromLatin1(name), QStringLiteral("1.0"), QStringLiteral("2.0"));
    }
    std::shared_ptr<TTestDataObject> Item(int type)
    {
        // Gives null when the registry has no item of the type, because casting an empty shared
        // pointer gives an empty one.
        return std::dynamic_pointer_cast<TTestDataObject>(GetCurrentTestDataManager()->FindByType(type));
    }
    QStringList Values(int type)
    {
        // An absent item gives an empty list, while an entry without a value gives an empty text
        // in the list. The tests rely on this difference.
        QStringList texts;
        if (auto item = Item(type)) {
            for (int i = 0; i < item->GetTestDataCount(); ++i)
                texts.append(item->GetTestData(i)->GetResult().Format());
        }
        return texts;
    }

    TSite* siteA = nullptr;
    TSite* siteB = nullptr;
    // The number is the kind of the code, 12 for A1225, as the other three pairs also match kind
    // and code. The columns are only a part of what the item table reads from these tests, and
    // that limits which items can appear.
    FactoryScope wet{12, KeyedTest::Factory(QStringLiteral("A1225"), QStringLiteral("wet_density_test"),
                                            {QStringLiteral("wet_density"), QStringLiteral("dry_density"),
                                             QStringLiteral("density")})};
    FactoryScope minMax{11, KeyedTest::Factory(QStringLiteral("A1224"), QStringLiteral("min_max_density_test"),
                                               {QStringLiteral("dry_density"), QStringLiteral("density")})};
    FactoryScope unconfined{22, KeyedTest::Factory(QStringLiteral("A1216"), QStringLiteral("uniaxial_compression_test"),
                                                   {QStringLiteral("unconfined_compression_strength"),
                                                    QStringLiteral("sensitivity_ratio")})};
    FactoryScope cbr{
        35, KeyedTest::Factory(QStringLiteral("A1211"), QStringLiteral("room_cbr_test"), {QStringLiteral("room_CBR")})};
};

TEST_F(ItemTest, SourcesAreTriedInOrder)
{
    TSampleId* both = Sample(siteA, "1");
    TSampleId* onlyMinMax = Sample(siteA, "2");
    Sample(siteA, "3");
    Row(QStringLiteral("A1225"), both, {{"wet_density", "1.85"}, {"dry_density", "1.40"}});
    Row(QStringLiteral("A1224"), both, {{"dry_density", "1.55"}});
    Row(QStringLiteral("A1224"), onlyMinMax, {{"dry_density", "1.60"}});
    TTestDataManager* registry = GetCurrentTestDataManager();
    registry->Refresh();
    // Dry density reads A1225 before A1224. Sample 1 has both and gets 1.40, not 1.55; sample 2
    // has only A1224 and gets 1.60; sample 3 has no row and so no entry.
    EXPECT_EQ(Values(2), (QStringList{QStringLiteral("1.40"), QStringLiteral("1.60")}));
    EXPECT_EQ(Values(1), QStringList{QStringLiteral("1.85")});
    // The second entry belongs to the second sample, which shows that values and samples stay
    // paired when they come from different tests.
    EXPECT_EQ(Item(2)->GetTestData(1)->GetSampleId(), onlyMinMax->GetId());
    // Kept in type order, and only the items that have entries.
    std::vector<int> types;
    for (int i = 0; i < registry->GetCount(); ++i)
        types.push_back(registry->GetItem(i)->GetTestDataType());
    // Type 3 is present although no density was entered: the rows have that column, and an empty
    // value still makes an entry. Types 4, 5 and 6 also read A1225, but the columns they need are
    // not in the test made here.
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3}));

    // Without rows in the CBR test there is no CBR item.
    organize()->GetOrCreateTest(QStringLiteral("A1211"));
    registry->Refresh();
    EXPECT_FALSE(registry->FindByType(48));
    // This item is made outside the registry and rebuilt by hand, so its state can be examined
    // even though the registry keeps none of this type.
    auto item = CreateTestDataItem(48);
    item->RebuildTestData();
    // A test that exists but has no rows does not count as a source.
    EXPECT_TRUE(item->GetSources().empty());
    EXPECT_EQ(item->GetTestDataCount(), 0);
    Row(QStringLiteral("A1211"), both, {{"room_CBR", "12.50"}});
    registry->Refresh();
    // The row went into the CBR test made above, and the next refresh brings the item into the
    // registry.
    EXPECT_EQ(Values(48), QStringList{QStringLiteral("12.50")});
}

TEST_F(ItemTest, ATestMadeAfterTheFirstRebuildFeedsItsItems)
{
    TSampleId* sample = Sample(siteA, "1");
    TTestDataManager* registry = GetCurrentTestDataManager();
    auto item = CreateTestDataItem(1);
    registry->Add(item);
    registry->Refresh();
    // The refresh finds no entries for the item just added and takes it out again. The local
    // pointer keeps the object alive for the check further down.
    EXPECT_EQ(registry->GetCount(), 0);

    // A sheet made by hand and filled afterwards.
    organize::TSimpleData* row = Row(QStringLiteral("A1225"), sample, {{"wet_density", "1.90"}});
    organize::TBasicTest* test = organize()->GetTestByCode(QStringLiteral("A1225")).get();
    // The item answers for the test although it was rebuilt before the test existed, so the match
    // cannot depend on what that first rebuild found.
    EXPECT_TRUE(item->UsesTest(test));
    // Filling a row is not followed by a rebuild here; the notice is what carries the values to
    // the registry, which then has an item of type 1 again.
    test->NotifyChanged();
    EXPECT_EQ(Values(1), QStringList{QStringLiteral("1.90")});
    // The row has a dry density column that was left empty, so there is one entry with an empty
    // text and not an empty list.
    EXPECT_EQ(Values(2), QStringList{QStringLiteral("")});

    // Edited values reach the items at the next notice; items of other tests
    // keep theirs.
    row->SetValue(row->FindValueIndex(QStringLiteral("wet_density")), Fix(QStringLiteral("1.95"), 2));
    // Asks the registry directly, without a notice from the test, and only for the items that use
    // this test.
    registry->RebuildForTest(test);
    EXPECT_EQ(Values(1), QStringList{QStringLiteral("1.95")});
    // A test of another code of a source's class counts as used.
    KeyedTest other(QStringLiteral("B0132"), QStringLiteral("particle_size_test"), {});
    // Item 7 names A1204 as its source, kind 4, and B0132 is kind 5, which folds onto 4. The test
    // has no columns at all, so its use is decided without looking for the stone column.
    EXPECT_TRUE(CreateTestDataItem(7)->UsesTest(&other));
    EXPECT_FALSE(CreateTestDataItem(1)->UsesTest(&other));
    // A null test is allowed and counts as not used.
    EXPECT_FALSE(CreateTestDataItem(1)->UsesTest(nullptr));
}

TEST_F(ItemTest, CollectingBySetAndLayerAndRemovingASite)
{
    // The entries are expected in the order in which the rows are added here, with the one from
    // site B between the two from site A.
    Row(QStringLiteral("A1225"), Sample(siteA, "1"), {{"wet_density", "1.80"}});
    Row(QStringLiteral("A1225"), Sample(siteB, "1"), {{"wet_density", "1.70"}});
    Row(QStringLiteral("A1225"), Sample(siteA, "2"), {{"wet_density", "1.60"}});
    GetCurrentTestDataManager()->Refresh();
    auto item = Item(1);
    ASSERT_EQ(item->GetTestDataCount(), 3);
    // Begins with a leftover index to show that the call empties the list even when it collects
    // nothing.
    std::vector<int> indices{7};
    EXPECT_EQ(item->CollectValues(987654, kNoValue, indices), 0);
    EXPECT_TRUE(indices.empty());
    const int32_t whole = GetCurrentGroupManager()->GetWholeGroup()->GetId();
    // The id of a group that exists is not enough: the second argument has to match too, and here
    // the count stays 0.
    EXPECT_EQ(item->CollectValues(whole, 123456, indices), 0);

    // Takes the entry out of the item only. The row for site B stays in the test, which matters
    // for the rebuild at the end.
    item->RemoveTestDataOf(siteB);
    EXPECT_EQ(Values(1), (QStringList{QStringLiteral("1.80"), QStringLiteral("1.60")}));
    // Deleting a site takes its entries out; the rebuild after it finds the
    // other site's sample again.
    GetCurrentProjectSiteManager()->DeleteSite(siteA->GetId());
    // The rebuild reads the rows again, so 1.70 returns although it was removed from the item
    // above, while both values of site A are gone with their site.
    EXPECT_EQ(Values(1), QStringList{QStringLiteral("1.70")});
}

TEST_F(ItemTest, LoadedItemsKeepTheIdsOfTheirEntries)
{
    FactoryScope water(3, [] { return std::make_shared<WaterShapeTest>(); });
    TSampleId* first = Sample(siteA, "1");
    TSampleId* second = Sample(siteB, "1");
    // One row feeds two items, 40 and 43, so each of them has two entries, one from each site.
    Row(QStringLiteral("A1216"), first, {{"unconfined_compression_strength", "120.50"}, {"sensitivity_ratio", "4.20"}});
    Row(QStringLiteral("A1216"), second, {{"unconfined_compression_strength", "95.00"}, {"sensitivity_ratio", "3.10"}});
    // Saved after the others, so that ids made anew for a dropped item could
    // not happen to be the old ones.
    Row(QStringLiteral("A1211"), first, {{"room_CBR", "10.00"}});
    TTestDataManager* registry = GetCurrentTestDataManager();
    registry->Refresh();
    std::map<int, std::vector<int32_t>> ids;
    std::map<int, int32_t> itemIds;
    // Makes sure that all three items exist before anything is saved. The ids collected in this
    // pass are replaced after the first open.
    for (int type : {40, 43, 48}) {
        auto item = Item(type);
        ASSERT_TRUE(item) << type;
        itemIds[type] = item->GetId();
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            ids[type].push_back(item->GetTestData(i)->GetId());
    }
    // Ids are made consecutive when a project is read; after one open they
    // are kept by the next. A site added then takes the next free id, so an
    // entry the rebuild after loading made anew could not get an old id.
    const QString path = tempPath(QStringLiteral("items.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // From here on the sites, samples and items obtained before belong to the old content, so the
    // items are looked up again after each open.
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    AddSite(QStringLiteral("C"));
    // The entry ids are appended in the loop below, so the old ones have to go first. The item ids
    // are assigned by type and simply replaced.
    ids.clear();
    for (int type : {40, 43, 48}) {
        auto item = Item(type);
        ASSERT_TRUE(item) << type;
        itemIds[type] = item->GetId();
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            ids[type].push_back(item->GetTestData(i)->GetId());
    }
    // This second save and open is the one under test; the ids gathered just before it are what
    // must come back.
    ASSERT_TRUE(document()->SaveToFile(path));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    for (int type : {40, 43, 48}) {
        SCOPED_TRACE(type);
        auto item = Item(type);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetId(), itemIds[type]);
        std::vector<int32_t> read;
        for (int i = 0; i < item->GetTestDataCount(); ++i)
            read.push_back(item->GetTestData(i)->GetId());
        // Compares the ids in order, so entries that kept their ids but changed places would fail
        // too.
        EXPECT_EQ(read, ids[type]);
    }
    // Type 43 has no row among the presentation definitions, yet its values are stored and read
    // like the others.
    EXPECT_EQ(Values(43), (QStringList{QStringLiteral("4.20"), QStringLiteral("3.10")}));
    // The reopened entry still finds the site of its sample, so the link to the sample was
    // restored along with the value.
    EXPECT_EQ(Item(43)->GetTestData(1)->GetSiteName(), QStringLiteral("B"));
}

} // namespace
} // namespace orgtest
