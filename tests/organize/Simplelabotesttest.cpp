// The seventeen simple laboratory tests: who the registry makes for each
// code, their columns, keys and value formats, the project round trip (also
// of entries written by the stand-in of a kind), and their take-ins on small
// data sheets.

#include "Labotestsupport.h"

#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "dataio/Zipfileio.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Engineeringclassification.h"
#include "organize/Finefractioncontenttest.h"
#include "organize/Ignitionlosstest.h"
#include "organize/Liquidplasticcolumninfo.h"
#include "organize/Liquidplasticlimittest.h"
#include "organize/Minmaxdensitytest.h"
#include "organize/Organiccarboncontenttest.h"
#include "organize/Organizeinstall.h"
#include "organize/Particledensitytest.h"
#include "organize/Phandelectricalconductivitytest.h"
#include "organize/Roomcbrtest.h"
#include "organize/Roomcornindextest.h"
#include "organize/Roompermeabilitytest.h"
#include "organize/Sheartest.h"
#include "organize/Shrinkageconstanttest.h"
#include "organize/Simpletestundo.h"
#include "organize/Standintest.h"
#include "organize/Testcodes.h"
#include "organize/Testdataitems.h"
#include "organize/Watercontenttest.h"
#include "organize/Waterretentiontest.h"
#include "organize/Watersolublecomponenttest.h"
#include "organize/Wetdensitytest.h"

#include <QBuffer>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

namespace orgtest {
namespace {

using namespace organize;
using quarn::TValiant;

// Identity of a class as the registry makes it.
struct Identity {
    // The code asked of the registry. Several codes may lead to one class, so it can differ from
    // the code the test then reports.
    const char* code;
    // A reference is enough, since type_info objects last until the program ends.
    const std::type_info& type;
    // The element name of the test, which is also the file name of its entry in the project
    // archive: organize/<key>.xml.
    const char* key;
    const char* name;
    // The code the made test reports. For B0142 it is A1205, for B0212 it is B0211, and for B0561
    // and B0551 it is B0560.
    const char* ownCode;
    const char* rowElement;
    const char* rowTag;
    // The number under which the factory is registered. Codes of one class share it: A1205 and
    // B0142 both have 7.
    int32_t foldedKind;
};

const Identity kIdentities[] = {
    {"A1202", typeid(TParticleDensityTest), "particle_density_test", "土粒子の密度試験", "A1202",
     "particle_density_data", "密度試験", 2},
    {"A1203", typeid(TWaterContentTest), "water_content_test", "含水比試験", "A1203", "water_content_data",
     "含水比試験", 3},
    {"A1205", typeid(TLiquidPlasticLimitTest), "liquid_plastic_limit_test", "液性限界・塑性限界試験", "A1205",
     "liquid_plastic_limit_data", "液塑性試験", 7},
    {"B0142", typeid(TLiquidPlasticLimitTest), "liquid_plastic_limit_test", "液性限界・塑性限界試験", "A1205",
     "liquid_plastic_limit_data", "液塑性試験", 7},
    {"A1209", typeid(TShrinkageConstantTest), "shrinkage_constant_test", "収縮定数試験", "A1209",
     "shrinkage_constant_data", "収縮定数試験", 9},
    {"A1211", typeid(TRoomCBRTest), "room_cbr_test", "CBR試験", "A1211", "room_cbr_data", "室内CBR試験", 35},
    {"A1218", typeid(TRoomPermeabilityTest), "room_permeability_test", "室内透水試験", "A1218",
     "room_permeability_data", "室内透水試験", 19},
    {"A1223", typeid(TFineFractionContentTest), "fine_fraction_content_test", "細粒分含有率試験", "A1223",
     "fine_fraction_content_data", "細粒分含有率試験", 6},
    {"A1224", typeid(TMinMaxDensityTest), "min_max_density_test", "最小密度・最大密度試験", "A1224",
     "min_max_density_data", "最小最大密度試験", 11},
    {"A1225", typeid(TWetDensityTest), "wet_density_test", "湿潤密度試験", "A1225", "wet_density_data", "湿潤密度試験",
     12},
    {"A1226", typeid(TIgnitionLossTest), "ignition_loss_test", "強熱減量試験", "A1226", "ignition_loss_data",
     "強熱減量試験", 15},
    {"A1228", typeid(TRoomCornIndexTest), "room_cone_index_test", "締め固めた土のコーン指数試験", "A1228",
     "room_cone_index_data", "室内コーン試験", 34},
    {"B0051", typeid(TEngineeringClassification), "engineering_classification_test", "地盤材料の工学的分類", "B0051",
     "engineering_classification_data", "地盤材料の工学的分類", 18},
    {"B0151", typeid(TWaterRetentionTest), "water_retention_test", "保水性試験", "B0151", "water_retention_data",
     "保水性試験", 10},
    {"B0211", typeid(TPhAndElectricalConductivityTest), "ph_electrical_conductivity_test", "pH・電気伝導率試験",
     "B0211", "ph_electrical_conductivity_data", "PH電気伝導率試験", 13},
    {"B0212", typeid(TPhAndElectricalConductivityTest), "ph_electrical_conductivity_test", "pH・電気伝導率試験",
     "B0211", "ph_electrical_conductivity_data", "PH電気伝導率試験", 13},
    {"B0231", typeid(TOrganicCarbonContentTest), "organic_carbon_content_test", "有機炭素含有率試験", "B0231",
     "organic_carbon_content_data", "有機炭素試験", 16},
    {"B0241", typeid(TWaterSolubleComponentTest), "water_soluble_component_test", "水溶性成分試験", "B0241",
     "water_soluble_component_data", "水溶性成分試験", 17},
    {"B0560", typeid(TShearTest), "shear_test", "せん断試験", "B0560", "shear_data", "せん断試験", 30},
    {"B0561", typeid(TShearTest), "shear_test", "せん断試験", "B0560", "shear_data", "せん断試験", 30},
    {"B0551", typeid(TShearTest), "shear_test", "せん断試験", "B0560", "shear_data", "せん断試験", 30},
};

// The codes of the seventeen classes.
QStringList OwnCodes()
{
    // Keeps the order of the table and drops repeats. The round trip relies on a fixed order,
    // because it matches saved values to codes by position.
    QStringList codes;
    for (const Identity& id : kIdentities) {
        if (!codes.contains(QString::fromUtf8(id.ownCode)))
            codes.append(QString::fromUtf8(id.ownCode));
    }
    return codes;
}

// The texts in these tables are UTF-8 with Japanese characters, which a Latin-1 conversion would
// garble.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

class SimpleLaboTest : public LaboTest {
protected:
    TSimpleTest* Test(const char* code) { return dynamic_cast<TSimpleTest*>(organize()->GetOrCreateTest(U(code))); }
    // Set up while the fixture is constructed, after the base class constructor and before
    // SetUp(), so each test body starts with the site in place.
    TSite* site = AddSite(QStringLiteral("B-1"));
    int samples_ = 0;
    // Each call gives a new sample with its own name and depth range: the first is "1" from 1.00
    // to 1.50, the second "2" from 2.00 to 2.50. No two rows of a test share a sample.
    TSampleId* NextSample()
    {
        ++samples_;
        return AddSample(site, QString::number(samples_), QString::number(samples_) + QStringLiteral(".00"),
                         QString::number(samples_) + QStringLiteral(".50"));
    }
};

TEST_F(SimpleLaboTest, EveryCodeGetsItsOwnClass)
{
    for (const Identity& id : kIdentities) {
        SCOPED_TRACE(id.code);
        EXPECT_TRUE(TOrganizeManager::HasTestFactory(id.foldedKind));
        // CreateTest makes a separate object, so the row appended below does not end up in the
        // project's own test.
        std::shared_ptr<TBasicTest> test = organize()->CreateTest(U(id.code));
        ASSERT_TRUE(test);
        // typeid compares the exact class; a dynamic_cast would also accept a class derived from
        // it.
        EXPECT_EQ(typeid(*test), id.type);
        EXPECT_FALSE(std::dynamic_pointer_cast<TStandInTest>(test));
        EXPECT_EQ(test->GetElementName(), U(id.key));
        EXPECT_EQ(test->GetName(), U(id.name));
        EXPECT_EQ(test->GetTag(), U(id.name));
        // Compared with ownCode and not with the code asked for, because a second code yields a
        // test that bears the main one.
        EXPECT_EQ(test->GetCode(), U(id.ownCode));
        EXPECT_EQ(test->GetTestType(), ecTestType::labo);
        EXPECT_EQ(test->GetRowElementName(), U(id.rowElement));
        EXPECT_EQ(test->GetRowTag(), U(id.rowTag));
        // A row made by the test bears the display name.
        EXPECT_EQ(static_cast<TSimpleTest&>(*test).AppendData()->GetTag(), U(id.rowTag));
        // The copy is of the same class.
        EXPECT_EQ(typeid(*test->Clone()), id.type);
    }
}

// A column as the tables give it.
struct Column {
    const char* caption;
    const char* key;
    int32_t kind;
    int32_t digits;   // 1 for a column made without digits
    const char* unit; // null: the default unit and axis
    double minimum;
    double maximum;
    double step;
    // The type number of the row's value, apart from the column's kind: a column of kind 4 may
    // show a plain floating value, as the shear columns do.
    int32_t valueKind;
    // Compared for value kinds 3 and 5; for the others the entry in the table has no effect.
    int valueDigits;
};

// Checks one test against its table. A fatal assertion here leaves this helper but not the caller,
// so the remaining codes are still checked.
void ExpectColumns(const char* code, const std::vector<Column>& expected)
{
    SCOPED_TRACE(code);
    auto* test = dynamic_cast<TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(U(code)));
    ASSERT_NE(test, nullptr);
    // site, sample_name, two depths, the own columns, reject, comment.
    ASSERT_EQ(test->GetColumnCount(), static_cast<int>(expected.size()) + 6);
    // The value types are read from an unfilled row, so a value must carry its type and digits
    // before it holds any data.
    TSimpleData* row = test->AppendData();
    for (size_t n = 0; n < expected.size(); ++n) {
        const Column& e = expected[n];
        SCOPED_TRACE(e.key);
        // Own columns start at 4, after site, sample name and the two depths.
        TBasicColumnInfo* column = test->GetColumn(static_cast<int>(n) + 4);
        EXPECT_EQ(column->caption, U(e.caption));
        EXPECT_EQ(column->key, U(e.key));
        EXPECT_EQ(column->kind, e.kind);
        EXPECT_EQ(column->decimals, e.digits);
        EXPECT_FALSE(column->firstFlag);
        EXPECT_TRUE(column->readOnly);
        if (e.unit) {
            EXPECT_FALSE(column->axisUnset);
            EXPECT_EQ(column->unit, U(e.unit));
            EXPECT_DOUBLE_EQ(column->axisMinimum, e.minimum);
            EXPECT_DOUBLE_EQ(column->axisMaximum, e.maximum);
            EXPECT_DOUBLE_EQ(column->axisStep, e.step);
        } else {
            // Without a unit the column keeps its default axis, so the zeros in the table's axis
            // fields are not compared.
            EXPECT_TRUE(column->axisUnset);
            EXPECT_EQ(column->unit, QString());
            EXPECT_DOUBLE_EQ(column->axisMaximum, 100.0);
        }
        EXPECT_FALSE(column->reversed);
        // The n-th key is value 4 + n, in the data keys and in the row.
        const int valueIndex = static_cast<int>(n) + 5;
        // Rows hold one more leading value than there are leading columns, so value index is
        // column index plus one. For A1202, with a single own column, the density is column 4 and
        // value 5, the reject flag is column 5 and value 6, and there are seven columns and eight
        // values.
        EXPECT_EQ(test->GetDataKeys().FindKey(U(e.key)), valueIndex);
        EXPECT_EQ(column->GetSourceIndex(0), valueIndex);
        const TValiant value = row->GetValue(valueIndex);
        EXPECT_EQ(value.GetType(), e.valueKind);
        if (e.valueKind == 3 || e.valueKind == 5) {
            EXPECT_EQ(value.GetDecimals(), e.valueDigits);
        }
    }
    EXPECT_EQ(test->GetDataKeys().GetCount(), static_cast<int>(expected.size()) + 7);
    EXPECT_EQ(row->GetValueCount(), static_cast<int>(expected.size()) + 7);
    EXPECT_EQ(test->GetDataKeys().GetKey(static_cast<int>(expected.size()) + 5), QStringLiteral("reject"));
    EXPECT_EQ(test->GetColumn(test->GetColumnCount() - 2)->key, QStringLiteral("reject"));
    EXPECT_TRUE(test->GetColumn(test->GetColumnCount() - 1)->firstFlag);
}

// Type numbers of values as GetType() reports them. The bare 1 and 2 in the tables below are the
// two whole-number types.
constexpr int32_t kFix = 3, kFloat = 4, kExp = 5, kText = 10;

TEST_F(SimpleLaboTest, ColumnsKeysAndValueFormats)
{
    ExpectColumns("A1202", {{"土粒子の密度", "density", 4, 3, "Mg/m^3", 2.5, 2.8, 0.1, kFix, 3}});
    ExpectColumns("A1203", {{"含水比", "water_content", 4, 1, "%", 0, 100, 10, kFix, 1}});
    ExpectColumns("A1225", {{"土粒子の密度", "density", 4, 3, "Mg/m^3", 2.4, 2.8, 0.1, kFix, 3},
                            {"含水比", "water_content", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"湿潤密度", "wet_density", 4, 3, "Mg/m^3", 1.2, 2.0, 0.1, kFix, 3},
                            {"乾燥密度", "dry_density", 4, 3, "Mg/m^3", 1.0, 1.8, 0.1, kFix, 3},
                            {"間隙比", "void_ratio", 4, 3, "", 0, 100, 10, kFix, 3},
                            {"飽和度", "saturation", 4, 1, "%", 0, 100, 10, kFix, 1}});
    ExpectColumns("A1224", {{"土粒子の密度", "density", 4, 3, "Mg/m^3", 2.4, 2.8, 0.1, kFix, 3},
                            {"最小密度", "min_density", 4, 3, "Mg/m^3", 2.4, 2.8, 0.1, kFix, 3},
                            {"最大密度", "max_density", 4, 3, "Mg/m^3", 2.4, 2.8, 0.1, kFix, 3},
                            {"間隙比", "void_ratio", 4, 3, "", 1.0, 1.8, 0.1, kFix, 3},
                            {"最小間隙比", "min_void_ratio", 4, 3, "", 1.0, 1.8, 0.1, kFix, 3},
                            {"最大間隙比", "max_void_ratio", 4, 3, "", 1.0, 1.8, 0.1, kFix, 3},
                            {"乾燥密度", "dry_density", 4, 3, "Mg/m^3", 1.0, 2.0, 0.1, kFix, 3},
                            {"相対密度", "relative_density", 4, 3, "%", 0, 100, 10, kFix, 3}});
    ExpectColumns("A1205", {{"試験方法", "test_method", 0, 1, nullptr, 0, 0, 0, kText, 0},
                            {"液性限界", "liquid_limit", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"塑性限界", "plastic_limit", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"塑性指数", "plasticity_index", 4, 1, "", 0, 100, 10, kFix, 1}});
    ExpectColumns("A1209", {{"含水比", "water_content", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"収縮限界", "shrinkage_limit", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"収縮比", "shtinkage_ratio", 4, 3, "", 0, 20, 2, kFix, 3}});
    ExpectColumns("A1223", {{"細粒分含有率", "fine_fraction_content", 3, 1, "%", 0, 100, 10, kFloat, 0}});
    ExpectColumns("A1226", {{"強熱減量", "ignition_loss", 4, 1, "%", 0, 100, 10, kFix, 1}});
    ExpectColumns("B0051", {{"石分", "stone", 3, 1, "%", 0, 100, 10, kFloat, 0},
                            {"礫分", "gravel", 3, 1, "%", 0, 100, 10, kFloat, 0},
                            {"砂分", "sand", 3, 1, "%", 0, 100, 10, kFloat, 0},
                            {"シルト分", "silt", 3, 1, "%", 0, 100, 10, kFloat, 0},
                            {"粘土分", "clay", 3, 1, "%", 0, 100, 10, kFloat, 0},
                            {"最大粒径", "max_size", 3, 1, "mm", 0, 100, 10, kFloat, 0},
                            {"均等係数", "uc", 3, 1, "", 0, 100, 10, kFloat, 0},
                            {"液性限界", "liquid_limit", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"塑性限界", "plastic_limit", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"塑性指数", "plasticity_index", 4, 1, "", 0, 100, 10, kFix, 1},
                            {"地盤材料の分類名", "ground_material_class", 0, 1, nullptr, 0, 0, 0, kText, 0},
                            {"分類記号", "classification_symbol", 0, 1, nullptr, 0, 0, 0, kText, 0}});
    ExpectColumns("B0151", {{"試験方法", "test_method", 0, 1, nullptr, 0, 0, 0, kText, 0},
                            {"土中水のポテンシャル", "water_potential", 3, 1, "", 0, 100, 10, kFloat, 0},
                            {"含水比", "water_content", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"体積含水率", "volume_water_content", 3, 1, "%", 0, 100, 10, kFloat, 0}});
    ExpectColumns("B0211", {{"pH", "pH", 4, 1, "", 0, 10, 1, kFix, 1},
                            {"電気伝導率", "e;ectrical_conductivity", 3, 1, "mS/m", 0, 1000, 100, kFloat, 0},
                            {"含水比", "water_content", 4, 1, "%", 0, 100, 10, kFix, 1}});
    ExpectColumns("B0231",
                  {{"無機炭素含有量", "inorganize_cabon_content", 4, 2, "%", 0, 100, 10, kFix, 2},
                   {"全炭素含有量", "total_cabon_content", 4, 2, "%", 0, 100, 10, kFix, 2},
                   {"有機炭素含有量(間接法)", "organize_cabon_content_indirect", 4, 2, "%", 0, 100, 10, kFix, 2},
                   {"有機炭素含有量(直接法)", "organize_cabon_content_direct", 4, 2, "%", 0, 100, 10, kFix, 2}});
    ExpectColumns("B0241", {{"ナトリウム", "na", 3, 1, "mg/g", 0, 10, 1, kFloat, 0},
                            {"カリウム", "k", 3, 1, "mg/g", 0, 10, 1, kFloat, 0},
                            {"カルシウム", "ca", 3, 1, "mg/g", 0, 10, 1, kFloat, 0},
                            {"マグネシウム", "mg", 3, 1, "mg/g", 0, 10, 1, kFloat, 0},
                            {"塩化物", "cl", 3, 1, "mg/g", 0, 10, 1, kFloat, 0},
                            {"硫酸塩", "so4", 3, 1, "mg/g", 0, 10, 1, kFloat, 0}});
    ExpectColumns("A1211", {{"試験方法", "room_cbr_test_method", 0, 1, nullptr, 0, 0, 0, kText, 0},
                            {"2.5mm CBR", "CBR_2_5mm", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"5.0mm CBR", "CBR_5_0mm", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"CBR", "room_CBR", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"締固め度1", "room_compactness1", 1, 1, "回", 0, 20, 2, 1, 0},
                            {"修正CBR1", "room_fix_cbr1", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"締固め度2", "room_compactness2", 1, 1, "回", 0, 20, 2, 1, 0},
                            {"修正CBR2", "room_fic_cbr2", 4, 1, "%", 0, 100, 10, kFix, 1}});
    ExpectColumns("A1218", {{"透水係数", "permeability", 5, 2, "m/sec", 1e-8, 0.1, 10, kExp, 2}});
    ExpectColumns("A1228", {{"土質名称", "soil_name", 0, 1, nullptr, 0, 0, 0, kText, 0},
                            {"突固め回数", "tanpings", 2, 1, "回", 0, 20, 2, 2, 0},
                            {"含水比", "water_content", 4, 1, "%", 0, 100, 10, kFix, 1},
                            {"貫入抵抗力", "penetoration_resistance", 4, 1, "N", 0, 20, 2, kFix, 1},
                            {"コーン指数", "cone_index", 3, 1, "kN/m^2", 0, 10, 10, kFloat, 0}});
    // The nine columns are the method and then cohesion and friction angle for each of the four
    // pairs of stress and state. Total stress comes first and normal consolidation comes before
    // overconsolidation, which makes values 6 and 7 the first pair and 12 and 13 the last.
    std::vector<Column> shear{{"試験方法", "test_method", 0, 1, nullptr, 0, 0, 0, kText, 0}};
    // A deque does not move its elements when it grows at the end, so the c_str() pointers stay
    // valid. In a vector, growth could move short strings and leave the earlier pointers dangling.
    std::deque<std::string> texts; // the composed texts outlive the columns naming them
    for (const char* stress : {"全応力", "有効応力"}) {
        for (const char* state : {"正規圧密", "過圧密"}) {
            // The texts are wrapped in std::string to compare their contents; == on two char
            // pointers would compare addresses.
            const std::string key =
                std::string(std::string(stress) == "全応力" ? "total_stress_" : "effective_stress_") +
                (std::string(state) == "正規圧密" ? "regular_compression_" : "over_compression_");
            const char* c1 = texts.emplace_back(std::string(stress) + state + " 粘着力").c_str();
            const char* k1 = texts.emplace_back(key + "c").c_str();
            const char* c2 = texts.emplace_back(std::string(stress) + state + " せん断抵抗角").c_str();
            const char* k2 = texts.emplace_back(key + "f").c_str();
            shear.push_back({c1, k1, 4, 2, "kN/m^2", 0, 2000, 200, kFloat, 0});
            shear.push_back({c2, k2, 4, 1, "°", 15, 45, 5, kFloat, 0});
        }
    }
    ExpectColumns("B0560", shear);
}

TEST_F(SimpleLaboTest, ColumnDetailsTheTablesSingleOut)
{
    auto* permeability = Test("A1218");
    TBasicColumnInfo* k = permeability->GetColumn(4);
    EXPECT_EQ(k->exponentDigits, 1);
    EXPECT_TRUE(k->logarithmic);
    // A new row takes the single exponent digit over from the test's format, before any value is
    // entered.
    EXPECT_EQ(permeability->AppendData()->GetValue(5).GetExponentDigits(), 1);
    // Other columns have both axis flags off.
    EXPECT_FALSE(Test("A1203")->GetColumn(4)->logarithmic);

    // The fine fraction is saved under its caption, found by its data key.
    auto* fine = Test("A1223");
    TSimpleData* row = fine->AppendData();
    // The row's key for the value is the caption, while the column is looked up by the data key.
    // Both names must go on leading to the same value: key 5 in the row, column 4 in the table.
    EXPECT_EQ(row->GetValueKey(5), QStringLiteral("細粒分含有率"));
    EXPECT_EQ(fine->FindColumn(QStringLiteral("fine_fraction_content")), 4);
    row->SetValue(5, TValiant(12.5));
    EXPECT_EQ(fine->GetCellText(4, 0), QStringLiteral("12.5"));

    // The liquid-plastic columns of both tests.
    for (const char* code : {"A1205", "B0051"}) {
        auto* test = Test(code);
        for (const char* key : {"liquid_limit", "plastic_limit", "plasticity_index"}) {
            TBasicColumnInfo* column = test->GetColumn(test->FindColumn(U(key)));
            // The class decides how a cell is shown and typed, and the type name is the one the
            // column registry creates it by, so both have to agree.
            EXPECT_TRUE(dynamic_cast<TLiquidPlasticColumnInfo*>(column)) << code << key;
            EXPECT_EQ(column->GetTypeName(), QStringLiteral("liquid_plastic"));
        }
    }
}

TEST_F(SimpleLaboTest, TheTestDataItemsFindTheirKeys)
{
    // The simple tests and the three with a curve.
    const QStringList codes = OwnCodes() + QStringList{"A1204", "A1210", "A1217"};
    for (int32_t type = 1; type <= 48; ++type) {
        // Each source names a test code and a data key. A renamed key in one of the tests would
        // leave the item without data and show up here.
        for (const auto& [code, key] : TestDataItemSources(type)) {
            // Sources from other tests are passed over, as this test vouches for the listed codes
            // alone.
            if (!codes.contains(code))
                continue;
            SCOPED_TRACE(QString(code + QStringLiteral(" ") + key).toStdString());
            EXPECT_NE(Test(code.toUtf8().constData())->GetDataKeys().FindKey(key), kNoValue);
        }
    }
}

TEST_F(SimpleLaboTest, NonPlasticShowsNP)
{
    // Adds a row of its own on every call and reads the last row, so it can be run several times
    // on one test.
    const auto check = [](TSimpleTest& test, int column) {
        TSimpleData* row = test.AppendData();
        // The table is read by column but the row is written by value index, so the column is
        // asked which value it shows.
        const int value = test.GetColumn(column)->GetSourceIndex(0);
        struct Case {
            const char* text;
            // Exactly -1.0 stands for non-plastic. The neighbours -1.1 and -0.1 must still show as
            // numbers, so a test for "negative" would be wrong.
            const char* shown;
        } cases[] = {{"-1.0", "NP"}, {"-1.1", "-1.1"}, {"-0.1", "-0.1"}, {"43.0", "43.0"}};
        for (const Case& c : cases) {
            row->SetValueText(value, U(c.text));
            EXPECT_EQ(test.GetCellText(column, test.GetDataCount() - 1), U(c.shown)) << c.text;
        }
        row->SetValueText(value, QStringLiteral("-1"));
        // "NP" is a matter of display: the row still holds the number -1.
        EXPECT_DOUBLE_EQ(row->GetValue(value).ToDouble(), -1.0);
    };
    auto* limits = Test("A1205");
    // Columns 5 to 7 are the liquid limit, plastic limit and plasticity index; column 4 is the
    // method text.
    for (int column = 5; column <= 7; ++column)
        check(*limits, column);
    auto* classification = Test("B0051");
    check(*classification, classification->FindColumn(QStringLiteral("plastic_limit")));
    auto copy = std::static_pointer_cast<TSimpleTest>(limits->Clone());
    // The clone has to keep the column's class. With an ordinary column in its place, the copy
    // would show -1.0 where the original shows "NP".
    EXPECT_TRUE(dynamic_cast<TLiquidPlasticColumnInfo*>(copy->GetColumn(6)));
    check(*copy, 6);
    // A text column is never "NP".
    EXPECT_NE(limits->GetColumn(4)->FormatValue(TValiant(QStringLiteral("x"))), QStringLiteral("NP"));
}

TEST_F(SimpleLaboTest, TypedNpAndTheEmptyChoiceAreStoredInTheLimitColumns)
{
    struct Case {
        const char* typed;
        bool accepted;
        // Compared when the text is accepted; for a refused text the cell must still show what it
        // showed before.
        const char* shown;
    };
    // The cases run one after another on the same cell, so their order counts. "abc" follows
    // "32.5", which means a refusal has to leave 32.5 standing and not clear the cell. " np "
    // shows that case and outer blanks do not matter.
    const Case cases[] = {
        {"NP", true, "NP"}, {" np ", true, "NP"}, {"", true, ""}, {"32.5", true, "32.5"}, {"abc", false, ""},
    };
    for (const char* code : {"A1205", "B0051"}) {
        auto* test = Test(code);
        const int column = test->FindColumn(QStringLiteral("liquid_limit"));
        ASSERT_NE(column, kNoValue);
        test->AppendData();
        const int row = test->GetDataCount() - 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + c.typed);
            QString text = U(c.typed);
            // Read before the attempt, as the value to expect when the typed text is refused.
            QString before = test->GetCellText(column, row);
            EXPECT_EQ(test->SetCellText(column, row, text), c.accepted);
            EXPECT_EQ(test->GetCellText(column, row), c.accepted ? U(c.shown) : before);
        }
    }
    // Other fixed-decimal columns still refuse both.
    auto* water = Test("A1203");
    water->AppendData();
    const int waterColumn = water->FindColumn(QStringLiteral("water_content"));
    ASSERT_NE(waterColumn, kNoValue);
    for (const char* typed : {"NP", ""}) {
        QString text = U(typed);
        // The leniency belongs to the limit columns; a plain fixed-decimal column takes neither
        // "NP" nor an empty text.
        EXPECT_FALSE(water->SetCellText(waterColumn, 0, text)) << typed;
    }
}

TEST_F(SimpleLaboTest, TheLiquidPlasticTypeIsRegisteredOnce)
{
    // Counts by name over the whole registry, so a second registration under the same name is seen
    // even if lookups would still succeed.
    const auto count = [this] {
        int n = 0;
        for (int i = 0; i < organize()->columnTypes.GetCount(); ++i)
            n += organize()->columnTypes.GetTypeName(i) == u"liquid_plastic";
        return n;
    };
    // Two constructions, a copy and a creation through the registry are the ways an instance may
    // come about here; after them the type must be present once.
    TLiquidPlasticLimitTest first;
    TLiquidPlasticLimitTest second;
    TLiquidPlasticLimitTest copy(first);
    organize()->CreateTest(QStringLiteral("B0142"));
    EXPECT_EQ(count(), 1);
    auto column = organize()->columnTypes.Create(QStringLiteral("liquid_plastic"), &first);
    EXPECT_TRUE(std::dynamic_pointer_cast<TLiquidPlasticColumnInfo>(column));
}

// A value of the row's kind for a round trip: a distinct value per index.
TValiant ValueFor(const TValiant& format, int index)
{
    // Starts from a copy of the format, so type and digits stay and the content alone changes.
    TValiant value = format;
    switch (format.GetType()) {
    case 1:
    case 2:
        value.SetInt(index);
        break;
    case 3:
    case 4:
        // The fraction is exact in binary. Where a format has fewer decimals, the text is rounded,
        // which is why the round trip compares formatted values and not the number put in.
        value.SetDouble(index + 0.125);
        break;
    case 5:
        // Index 5 gives "5.5E-7". It is set as text so that the value goes through its own
        // exponent parsing.
        value.SetText(QStringLiteral("%1.5E-7").arg(index));
        break;
    default:
        value.SetText(QStringLiteral("テキスト%1").arg(index));
        break;
    }
    return value;
}

TEST_F(SimpleLaboTest, EveryTestRoundTripsThroughTheProjectFile)
{
    const QStringList codes = OwnCodes();
    // Indexed by test, row and value, with the tests in the order of OwnCodes().
    std::vector<std::vector<std::vector<TValiant>>> before;
    std::vector<std::vector<int32_t>> ids;
    for (const QString& code : codes) {
        auto* test = Test(code.toUtf8().constData());
        before.emplace_back();
        ids.emplace_back();
        for (int r = 0; r < 2; ++r) {
            TSimpleData* row = AddDeliveredRow(*test, NextSample(), code);
            // The first five values, such as the sample and its depths, are left as
            // AddDeliveredRow set them, and the last two are the reject flag and the comment.
            // Adding r makes the two rows differ: value 5 is filled from 5 in the first row and
            // from 6 in the second, so swapped rows or neighbouring values would be noticed.
            for (int v = 5; v < row->GetValueCount() - 2; ++v)
                row->SetValue(v, ValueFor(row->GetValue(v), v + r));
            // The second row is the rejected one, so both states of the flag go through the file.
            row->SetBoolValue(row->GetValueCount() - 2, r == 1);
            row->SetValueText(row->GetValueCount() - 1, QStringLiteral("備考%1").arg(r));
            std::vector<TValiant> values;
            // Snapshots what the row holds after setting, so rounding or parsing on entry is not
            // mistaken for a loss in the file.
            for (int v = 0; v < row->GetValueCount(); ++v)
                values.push_back(row->GetValue(v));
            before.back().push_back(values);
            ids.back().push_back(row->GetId());
        }
    }
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty()) << organize()->GetLoadWarnings().join(u'\n').toStdString();
    for (int t = 0; t < codes.size(); ++t) {
        SCOPED_TRACE(codes[t].toStdString());
        // Looks the test up without creating it, so an entry that failed to load gives null here
        // and not a fresh, empty test.
        auto* test = dynamic_cast<TSimpleTest*>(organize()->GetTestByCode(codes[t]).get());
        ASSERT_NE(test, nullptr);
        ASSERT_EQ(test->GetDataCount(), 2);
        for (int r = 0; r < 2; ++r) {
            TSimpleData* row = test->GetSimpleData(r);
            EXPECT_EQ(row->GetId(), ids[t][r]);
            EXPECT_FALSE(row->IsUserInput());
            EXPECT_EQ(row->GetCode(), codes[t]);
            const auto& values = before[static_cast<size_t>(t)][static_cast<size_t>(r)];
            ASSERT_EQ(row->GetValueCount(), static_cast<int>(values.size()));
            for (int v = 0; v < row->GetValueCount(); ++v) {
                const TValiant read = row->GetValue(v);
                // Type and digits are compared besides the text, since a value of another type
                // could print the same.
                EXPECT_EQ(read.GetType(), values[v].GetType()) << v;
                EXPECT_EQ(read.GetDecimals(), values[v].GetDecimals()) << v;
                EXPECT_EQ(read.Format(), values[v].Format()) << v;
            }
            EXPECT_EQ(test->IsDataRejected(r), r == 1);
        }
    }
}

TEST_F(SimpleLaboTest, TheFineFractionIsStoredUnderItsCaption)
{
    auto* fine = Test("A1223");
    AddDeliveredRow(*fine, NextSample(), QStringLiteral("A1223"))->SetValue(5, TValiant(33.25));
    ASSERT_TRUE(Save());
    quarn::TZipFileIo zip;
    QByteArray bytes;
    ASSERT_TRUE(zip.Open(ProjectPath(), 0));
    // Looks at the archive entry itself, as a save and reopen alone would succeed under any key
    // that both directions agree on.
    ASSERT_TRUE(zip.ReadEntry(QStringLiteral("organize/fine_fraction_content_test.xml"), bytes, true));
    zip.Close(true);
    const QString text = QString::fromUtf8(bytes);
    // Both ways are checked: the caption is the element name, and the data key is not written
    // beside it.
    EXPECT_TRUE(text.contains(QStringLiteral("<細粒分含有率>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<fine_fraction_content>")));
    ASSERT_TRUE(Reopen());
    auto* read = dynamic_cast<TFineFractionContentTest*>(organize()->GetTestByCode(QStringLiteral("A1223")).get());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->GetCellDouble(4, 0), 33.25);
}

} // namespace
} // namespace orgtest

namespace orgtest {
namespace {

// Adds nothing to the fixture; it gives the take-in tests a suite name of their own.
class SimpleTakeInTest : public SimpleLaboTest {};

TEST_F(SimpleTakeInTest, DensitiesAndWaterContent)
{
    auto* water = Test("A1203");
    TSimpleData* w = AddDeliveredRow(*water, NextSample(), QStringLiteral("A1203"));
    // The sheet is stored with the row, and the take-in reads it from there. Nothing is filled in
    // until TakeInFromOriginals() runs.
    StoreSheet(w, QStringLiteral("A1203"), Sheet(QStringLiteral("<試験結果><平均値w>23.4</平均値w></試験結果>")));
    ASSERT_TRUE(water->TakeInFromOriginals());
    // The take-in must put the number into the row's own format: still type 3 with one decimal.
    EXPECT_EQ(w->GetValue(5).GetType(), 3);
    EXPECT_EQ(w->GetValue(5).GetDecimals(), 1);
    EXPECT_EQ(w->GetValueText(5), QStringLiteral("23.4"));

    // Only "土粒子の密度": the particle density test reads another item.
    const QByteArray only = Sheet(QStringLiteral("<土粒子の密度>2.650</土粒子の密度>"));
    auto* particle = Test("A1202");
    TSimpleData* fresh = AddDeliveredRow(*particle, NextSample(), QStringLiteral("A1202"));
    // Same sheet as the row before, but with a value already present. An item absent from the
    // sheet must neither fill the empty row nor clear this one.
    TSimpleData* held = AddDeliveredRow(*particle, NextSample(), QStringLiteral("A1202"));
    held->SetValueText(5, QStringLiteral("2.700"));
    StoreSheet(fresh, QStringLiteral("A1202"), only);
    StoreSheet(held, QStringLiteral("A1202"), only);
    ASSERT_TRUE(particle->TakeInFromOriginals());
    EXPECT_TRUE(fresh->GetValue(5).IsEmpty());
    EXPECT_EQ(held->GetValueText(5), QStringLiteral("2.700"));
    // These two tests do read the item that the particle density test passes over, and store it
    // with three decimals.
    for (const char* code : {"A1225", "A1224"}) {
        auto* test = Test(code);
        TSimpleData* row = AddDeliveredRow(*test, NextSample(), U(code));
        StoreSheet(row, U(code), only);
        ASSERT_TRUE(test->TakeInFromOriginals());
        EXPECT_EQ(row->GetValueText(5), QStringLiteral("2.650")) << code;
    }

    // Each value of A1224 from the item of its own quantity; a missing one
    // stays empty.
    auto* minmax = Test("A1224");
    TSimpleData* m = AddDeliveredRow(*minmax, NextSample(), QStringLiteral("A1224"));
    StoreSheet(
        m, QStringLiteral("A1224"),
        Sheet(QStringLiteral("<土粒子の密度>2.650</土粒子の密度><最小密度_平均値ρdmin>1.234</最小密度_平均値ρdmin>"
                             "<最大密度_平均値ρdmax>1.567</最大密度_平均値ρdmax><相対密度>3.1</相対密度>")));
    ASSERT_TRUE(minmax->TakeInFromOriginals());
    EXPECT_EQ(m->GetValueText(6), QStringLiteral("1.234"));
    EXPECT_EQ(m->GetValueText(7), QStringLiteral("1.567"));
    EXPECT_TRUE(m->GetValue(8).IsEmpty());
    // Value 12 is the eighth own value, the relative density. The sheet's 3.1 shows as 3.100
    // because its format has three decimals.
    EXPECT_EQ(m->GetValueText(12), QStringLiteral("3.100"));
}

TEST_F(SimpleTakeInTest, TheLimitTestSetsItsMethodFromTheCode)
{
    auto* limits = Test("A1205");
    TSimpleData* cone = AddDeliveredRow(*limits, NextSample(), QStringLiteral("B0142"));
    // A lower-case code must select the fall-cone method as well. This row gets no sheet: its
    // method comes from the code alone.
    TSimpleData* small = AddDeliveredRow(*limits, NextSample(), QStringLiteral("b0142"));
    TSimpleData* plain = AddDeliveredRow(*limits, NextSample(), QStringLiteral("A1205"));
    // Starts with the wrong method for its code. For a delivered row the code decides, so the
    // take-in replaces it.
    plain->SetValueText(5, QStringLiteral("フォールコーンを用いた土の液性限界試験"));
    TSimpleData* typed = limits->AppendData();
    // The same text in a typed row has to stay, because there it is the user's entry.
    typed->SetValueText(5, QStringLiteral("フォールコーンを用いた土の液性限界試験"));
    // A typed row with no method receives the ordinary one, so the column is not left blank.
    TSimpleData* empty = limits->AppendData();
    StoreSheet(cone, QStringLiteral("B0142"), Sheet(QStringLiteral("<液性限界>52.1</液性限界>")));
    StoreSheet(plain, QStringLiteral("A1205"),
               Sheet(QStringLiteral("<液性限界>NP</液性限界><塑性限界>-1</塑性限界><塑性指数>-1</塑性指数>")));
    ASSERT_TRUE(limits->TakeInFromOriginals());
    EXPECT_EQ(cone->GetValueText(5), QStringLiteral("フォールコーンを用いた土の液性限界試験"));
    EXPECT_EQ(small->GetValueText(5), QStringLiteral("フォールコーンを用いた土の液性限界試験"));
    EXPECT_EQ(plain->GetValueText(5), QStringLiteral("土の液性限界・塑性限界試験"));
    EXPECT_EQ(typed->GetValueText(5), QStringLiteral("フォールコーンを用いた土の液性限界試験"));
    EXPECT_EQ(empty->GetValueText(5), QStringLiteral("土の液性限界・塑性限界試験"));
    // The fall-cone sheet has only the liquid limit.
    EXPECT_EQ(cone->GetValueText(6), QStringLiteral("52.1"));
    EXPECT_TRUE(cone->GetValue(7).IsEmpty());
    EXPECT_TRUE(cone->GetValue(8).IsEmpty());
    // Row 2 is the third one added, the A1205 sheet. Columns 6 and 7 show values 7 and 8, where
    // the sheet's -1 has become the non-plastic mark.
    EXPECT_EQ(limits->GetCellText(6, 2), QStringLiteral("NP"));
    EXPECT_EQ(limits->GetCellText(7, 2), QStringLiteral("NP"));
}

TEST_F(SimpleTakeInTest, ShearMethodsConeIndexAndPermeability)
{
    auto* shear = Test("B0560");
    // The method text is set as soon as the row has its code; the checks below run before any
    // take-in.
    TSimpleData* fixedVolume = AddDeliveredRow(*shear, NextSample(), QStringLiteral("B0560"));
    TSimpleData* torsion = AddDeliveredRow(*shear, NextSample(), QStringLiteral("b0551"));
    TSimpleData* pressure = AddDeliveredRow(*shear, NextSample(), QStringLiteral("B0561"));
    EXPECT_EQ(fixedVolume->GetValueText(5), QStringLiteral("土の圧密定体積一面剪断試験"));
    EXPECT_EQ(torsion->GetValueText(5), QStringLiteral("土の中空円筒供試体によるねじり剪断試験"));
    EXPECT_EQ(pressure->GetValueText(5), QStringLiteral("土の圧密定圧一面剪断試験"));
    // A typed row has no delivered code to derive a method from, so the field stays empty.
    EXPECT_TRUE(shear->AppendData()->GetValue(5).IsEmpty());
    // The sheet carries a method of its own that must not win over the one derived from the code.
    StoreSheet(torsion, QStringLiteral("B0551"),
               Sheet(QStringLiteral("<試験方法>別</試験方法><正規圧密_c>12.5</正規圧密_c><正規圧密_φ>31.2</正規圧密_φ>"
                                    "<過圧密_φ_dash>40</過圧密_φ_dash>")));
    ASSERT_TRUE(shear->TakeInFromOriginals());
    EXPECT_EQ(torsion->GetValueText(5), QStringLiteral("土の中空円筒供試体によるねじり剪断試験"));
    EXPECT_DOUBLE_EQ(torsion->GetValue(6).ToDouble(), 12.5);
    EXPECT_DOUBLE_EQ(torsion->GetValue(7).ToDouble(), 31.2);
    // Value 13 is the last of the eight strength values: effective stress, overconsolidated,
    // friction angle.
    EXPECT_DOUBLE_EQ(torsion->GetValue(13).ToDouble(), 40.0);
    // Column 5 is value 6. The value is a plain floating number, 12.5, and the second decimal
    // comes from the column's digits.
    EXPECT_EQ(shear->GetCellText(5, 1), QStringLiteral("12.50"));
    EXPECT_TRUE(torsion->GetValue(8).IsEmpty());

    // Assign copies the rows and binds them to their ids.
    auto work = std::static_pointer_cast<TShearTest>(CreateShearTest());
    // The test is made by its Create function and not by the registry, so it is initialized by
    // hand before rows are assigned to it.
    work->Initialize();
    ASSERT_TRUE(work->Assign(static_cast<TShearTest&>(*shear)));
    ASSERT_EQ(work->GetDataCount(), shear->GetDataCount());
    // The copies keep their ids and take over the registration: a lookup by id now leads to the
    // row in work and no longer to the source row.
    EXPECT_EQ(GetCurrentIdManager()->FindObject(torsion->GetId()), work->GetData(1));
    auto none = std::static_pointer_cast<TShearTest>(CreateShearTest());
    none->Initialize();
    // Assigning an empty test removes the rows already there; it does not merge.
    ASSERT_TRUE(work->Assign(*none));
    EXPECT_EQ(work->GetDataCount(), 0);

    auto* cone = Test("A1228");
    TSimpleData* c = AddDeliveredRow(*cone, NextSample(), QStringLiteral("A1228"));
    // The sheet holds two water contents. The one beside the cone values, 35.2 in "w", is wanted,
    // and 99.9 is there to catch a reading of the other.
    StoreSheet(c, QStringLiteral("A1228"),
               Sheet(QStringLiteral("<含水比>99.9</含水比><土質名称>ローム</土質名称><突固め回数>25</突固め回数>"
                                    "<w>35.2</w><平均貫入抵抗力>1.5</平均貫入抵抗力><コーン指数>456.7</コーン指数>")));
    ASSERT_TRUE(cone->TakeInFromOriginals());
    EXPECT_EQ(c->GetValueText(5), QStringLiteral("ローム"));
    EXPECT_EQ(c->GetValue(6).ToInt(), 25);
    EXPECT_EQ(c->GetValueText(7), QStringLiteral("35.2"));
    EXPECT_EQ(c->GetValueText(8), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(c->GetValue(9).ToDouble(), 456.7);

    auto* permeability = Test("A1218");
    TSimpleData* k = AddDeliveredRow(*permeability, NextSample(), QStringLiteral("A1218"));
    TSimpleData* missing = AddDeliveredRow(*permeability, NextSample(), QStringLiteral("A1218"));
    StoreSheet(k, QStringLiteral("A1218"), Sheet(QStringLiteral("<代表値k15>6.03E-09</代表値k15>")));
    // Has a representative value under a similar name, without the 15. It must not be used as a
    // substitute, so the row stays empty.
    StoreSheet(missing, QStringLiteral("A1218"), Sheet(QStringLiteral("<代表値k>1E-5</代表値k>")));
    ASSERT_TRUE(permeability->TakeInFromOriginals());
    // Compared with a tolerance, as the text goes through a conversion to binary. The bound is
    // small against the value, about one part in six thousand.
    EXPECT_NEAR(k->GetValue(5).ToDouble(), 6.03e-9, 1e-12);
    EXPECT_EQ(k->GetValue(5).GetType(), 5);
    EXPECT_TRUE(missing->GetValue(5).IsEmpty());
}

TEST_F(SimpleTakeInTest, TheOtherListsFillTheirValuesInOrder)
{
    auto* ph = Test("B0211");
    // Delivered under the second code of the pH test; it is read with the same list of items as
    // B0211.
    TSimpleData* a = AddDeliveredRow(*ph, NextSample(), QStringLiteral("B0212"));
    StoreSheet(a, QStringLiteral("B0212"),
               Sheet(QStringLiteral("<pH平均値>7.3</pH平均値><電気伝導率平均値>12.34</電気伝導率平均値>"
                                    "<平均含水比>30.1</平均含水比>")));
    auto* retention = Test("B0151");
    TSimpleData* b = AddDeliveredRow(*retention, NextSample(), QStringLiteral("B0151"));
    StoreSheet(b, QStringLiteral("B0151"),
               Sheet(QStringLiteral("<試験方法>加圧板法</試験方法><水分特性_土中水のポテンシャル>2.5</"
                                    "水分特性_土中水のポテンシャル><水分特性_含水比>40.0</水分特性_含水比>")));
    auto* carbon = Test("B0231");
    TSimpleData* c = AddDeliveredRow(*carbon, NextSample(), QStringLiteral("B0231"));
    StoreSheet(c, QStringLiteral("B0231"),
               Sheet(QStringLiteral("<平均値CIc>9.99</平均値CIc><平均値Ctc>1.234</平均値Ctc>")));
    auto* classification = Test("B0051");
    TSimpleData* d = AddDeliveredRow(*classification, NextSample(), QStringLiteral("B0051"));
    StoreSheet(d, QStringLiteral("B0051"),
               Sheet(QStringLiteral("<砂分>88.7</砂分><地盤材料の分類名>粘性土まじり砂</地盤材料の分類名>"
                                    "<分類記号>(S-Cs)</分類記号><液性限界>-1.0</液性限界>")));
    // Sheets of format 02 name the class "分類/地盤材料の分類".
    TSimpleData* older = AddDeliveredRow(*classification, NextSample(), QStringLiteral("B0051"));
    StoreSheet(older, QStringLiteral("B0051"),
               Sheet(QStringLiteral("<礫分>58</礫分><分類><地盤材料の分類>細粒分質砂質礫</地盤材料の分類>"
                                    "<分類記号>GFS</分類記号></分類>")));
    // The take-ins run once the sheets of the four tests are stored, and each handles the rows of
    // its own test.
    for (TSimpleTest* test : {ph, retention, carbon, classification})
        ASSERT_TRUE(test->TakeInFromOriginals());
    // Values 15 and 16, the class name and its symbol, are found inside the nested element, while
    // the gravel share is still read from the top level.
    EXPECT_EQ(older->GetValueText(15), QStringLiteral("細粒分質砂質礫"));
    EXPECT_EQ(older->GetValueText(16), QStringLiteral("GFS"));
    EXPECT_DOUBLE_EQ(older->GetValue(6).ToDouble(), 58.0);
    EXPECT_EQ(a->GetValueText(5), QStringLiteral("7.3"));
    EXPECT_DOUBLE_EQ(a->GetValue(6).ToDouble(), 12.34);
    EXPECT_EQ(a->GetValueText(7), QStringLiteral("30.1"));
    EXPECT_EQ(b->GetValueText(5), QStringLiteral("加圧板法"));
    EXPECT_DOUBLE_EQ(b->GetValue(6).ToDouble(), 2.5);
    EXPECT_EQ(b->GetValueText(7), QStringLiteral("40.0"));
    EXPECT_TRUE(b->GetValue(8).IsEmpty());
    // "C1c" with the digit one: the letter I is another item.
    EXPECT_TRUE(c->GetValue(5).IsEmpty());
    // The total carbon is filled although the item before it was not found: a missing item leaves
    // its own value empty and does not shift the next ones.
    EXPECT_EQ(c->GetValueText(6), QStringLiteral("1.234"));
    EXPECT_DOUBLE_EQ(d->GetValue(7).ToDouble(), 88.7);
    EXPECT_EQ(d->GetValueText(15), QStringLiteral("粘性土まじり砂"));
    EXPECT_EQ(d->GetValueText(16), QStringLiteral("(S-Cs)"));
    // The sheet's -1.0 is stored as a number, and the column turns it into "NP".
    EXPECT_EQ(classification->GetCellText(classification->FindColumn(QStringLiteral("liquid_limit")), 0),
              QStringLiteral("NP"));
    EXPECT_TRUE(d->GetValue(5).IsEmpty());

    // A row typed by the user keeps its values through every take-in.
    TSimpleData* typed = ph->AppendData();
    typed->SetValueText(5, QStringLiteral("6.5"));
    ASSERT_TRUE(ph->TakeInFromOriginals());
    EXPECT_EQ(typed->GetValueText(5), QStringLiteral("6.5"));
}

class CbrTest : public SimpleTakeInTest {
protected:
    // Adds a delivered row together with its sheet. Rows from earlier calls remain in the test, so
    // each take-in reads their sheets again.
    TSimpleData* Row(const QString& inner)
    {
        TSimpleData* row = AddDeliveredRow(*cbr, NextSample(), QStringLiteral("A1211"));
        StoreSheet(row, QStringLiteral("A1211"), Sheet(inner));
        return row;
    }
    static QString Info(const QString& inner)
    {
        return QStringLiteral("<試験情報>") + inner + QStringLiteral("</試験情報>");
    }
    static QString Modified(const QString& degree, const QString& value)
    {
        QString text = QStringLiteral("<修正CBR試験>");
        // Tests for null and not for empty: QString() leaves the element out, while an empty but
        // non-null text would write an empty element.
        if (!degree.isNull())
            text += QStringLiteral("<締固め度>") + degree + QStringLiteral("</締固め度>");
        return text + QStringLiteral("<修正CBR>") + value + QStringLiteral("</修正CBR></修正CBR試験>");
    }
    // Initialized after the base fixture, so the project is ready when the test is fetched.
    TSimpleTest* cbr = Test("A1211");
};

TEST_F(CbrTest, MethodAverageAndModifiedGroups)
{
    struct Case {
        const char* method; // null: no element
        const char* shown;  // null: the value stays
    } cases[] = {{"1", "締め固めた土"}, {"2", "乱さない土"}, {"", "乱さない土"}, {nullptr, nullptr}};
    // Method "1" is compacted soil. "2" and an empty element both give undisturbed soil, whereas a
    // missing element changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method ? c.method : "(none)");
        const QString method = c.method ? QStringLiteral("<試験方法>%1</試験方法>").arg(U(c.method)) : QString();
        TSimpleData* row = Row(Info(QStringLiteral("<試験条件>") + method + QStringLiteral("</試験条件>")));
        // A value from before the take-in, needed to tell "left alone" from "set to empty".
        row->SetValueText(5, QStringLiteral("前の値"));
        ASSERT_TRUE(cbr->TakeInFromOriginals());
        EXPECT_EQ(row->GetValueText(5), c.shown ? U(c.shown) : QStringLiteral("前の値"));
    }

    // Three modified groups for a row with room for two pairs: 10 and 4.5 go to values 9 and 10,
    // 12 and 5.5 to values 11 and 12, and the third group is dropped.
    TSimpleData* three = Row(Info(QStringLiteral("<試験条件/><CBR試験><平均値><貫入量2.5mmCBR平均値>2.4</"
                                                 "貫入量2.5mmCBR平均値><貫入量5.0mmCBR平均値>3.3</貫入量5.0mmCBR平均値>"
                                                 "<平均CBR>3.3</平均CBR></平均値></CBR試験>") +
                                  Modified(QStringLiteral("10"), QStringLiteral("4.5")) +
                                  Modified(QStringLiteral("12"), QStringLiteral("5.5")) +
                                  Modified(QStringLiteral("15"), QStringLiteral("6.5"))));
    TSimpleData* one = Row(Info(QStringLiteral("<試験条件/>") + Modified(QString(), QStringLiteral("7.0"))));
    // Filled beforehand to show two different outcomes: the degree of the first group is cleared,
    // because the group is there but lacks the element, and the second pair is kept, because its
    // whole group is missing.
    one->SetValueText(9, QStringLiteral("3"));
    one->SetValueText(11, QStringLiteral("4"));
    one->SetValueText(12, QStringLiteral("8.0"));
    ASSERT_TRUE(cbr->TakeInFromOriginals());
    EXPECT_EQ(three->GetValueText(6), QStringLiteral("2.4"));
    EXPECT_EQ(three->GetValueText(7), QStringLiteral("3.3"));
    EXPECT_EQ(three->GetValueText(8), QStringLiteral("3.3"));
    EXPECT_EQ(three->GetValue(9).ToInt(), 10);
    EXPECT_EQ(three->GetValueText(10), QStringLiteral("4.5"));
    EXPECT_EQ(three->GetValue(11).ToInt(), 12);
    EXPECT_EQ(three->GetValueText(12), QStringLiteral("5.5"));
    // Without "CBR試験" the averages stay; one group leaves the second pair.
    EXPECT_TRUE(one->GetValue(6).IsEmpty());
    // Held 3 before the take-in. The group was read, so its absent degree empties the value.
    EXPECT_TRUE(one->GetValue(9).IsEmpty());
    EXPECT_EQ(one->GetValueText(10), QStringLiteral("7.0"));
    EXPECT_EQ(one->GetValue(11).ToInt(), 4);
    EXPECT_EQ(one->GetValueText(12), QStringLiteral("8.0"));
}

TEST_F(CbrTest, ABadSheetDoesNotStopTheLaterRows)
{
    const QString good = Info(QStringLiteral("<試験条件><試験方法>1</試験方法></試験条件>"));
    TSimpleData* first = Row(good);
    // Has the CBR element but no test conditions, which makes reading this row fail.
    TSimpleData* bad = Row(QStringLiteral("<試験情報><CBR試験/></試験情報>"));
    TSimpleData* third = Row(good);
    TSimpleData* fourth = Row(Info(QStringLiteral("<試験条件><試験方法>2</試験方法></試験条件><CBR試験/>")));
    // Shows that a failed row keeps the values it had.
    bad->SetValueText(6, QStringLiteral("1.0"));
    // One bad sheet makes the whole result false, yet the rows after it are still read. The result
    // alone does not tell which row failed.
    EXPECT_FALSE(cbr->TakeInFromOriginals());
    EXPECT_EQ(first->GetValueText(5), QStringLiteral("締め固めた土"));
    EXPECT_EQ(bad->GetValueText(6), QStringLiteral("1.0"));
    EXPECT_EQ(third->GetValueText(5), QStringLiteral("締め固めた土"));
    // "CBR試験" without "平均値" fails the row after its method was read.
    EXPECT_EQ(fourth->GetValueText(5), QStringLiteral("乱さない土"));

    // A sheet without a document element is passed over.
    TSimpleData* loose = AddDeliveredRow(*cbr, NextSample(), QStringLiteral("A1211"));
    StoreSheet(loose, QStringLiteral("A1211"), QByteArrayLiteral("<?xml version=\"1.0\"?><試験情報/>"));
    // Checks just that nothing is thrown. The two failing rows are still in the test, so the
    // returned value would say nothing about this sheet.
    ASSERT_NO_THROW(cbr->TakeInFromOriginals());
}

} // namespace
} // namespace orgtest

namespace orgtest {
namespace {

// Goes from code to kind and then to the shared number that factories are registered under, the
// one the identity table lists.
int32_t FoldedKindOf(const QString& code)
{
    return FoldedKind(KindFromCode(code));
}

class StandInEntryTest : public SimpleLaboTest {};

// Plain values taken from a row, because the row objects do not outlive the reopening and clearing
// of the project below.
struct ExpectedRow {
    int32_t id;
    int32_t siteId;
    int32_t sampleId;
    bool reject;
    QString comment;
    std::vector<std::pair<QString, TValiant>> values; // by data key
};

TEST_F(StandInEntryTest, EntriesOfTheStandInOpenWithTheRealClasses)
{
    const QStringList codes = OwnCodes();
    std::map<QString, std::vector<ExpectedRow>> expected;
    const QString written = tempPath(QStringLiteral("written-back.gxr"));
    {
        std::vector<std::unique_ptr<FactoryScope>> standIns;
        for (const QString& code : codes)
            standIns.push_back(std::make_unique<FactoryScope>(FoldedKindOf(code), nullptr));
        for (const QString& code : codes) {
            auto* test = dynamic_cast<TStandInTest*>(organize()->GetOrCreateTest(code));
            ASSERT_NE(test, nullptr) << code.toStdString();
            for (int r = 0; r < 2; ++r) {
                TSimpleData* row = AddDeliveredRow(*test, NextSample(), code);
                row->SetBoolValue(5, r == 1);
                row->SetValueText(6, QStringLiteral("コメント%1").arg(r));
                // The own values are still unknown here; they are added while the saved entry is
                // edited.
                expected[code].push_back({row->GetId(),
                                          row->GetSiteId(),
                                          row->GetSampleId(),
                                          r == 1,
                                          QStringLiteral("コメント%1").arg(r),
                                          {}});
            }
        }
        // Has to come before the edits, which work on the saved archive and not on the open
        // document.
        ASSERT_TRUE(Save());
        // The values a stand-in holds under the real keys, and one under a
        // key no class has.
        for (const Identity& id : kIdentities) {
            // Second codes are skipped. Their class has the same entry, and editing it again would
            // add each value twice.
            const QString code = U(id.ownCode);
            if (U(id.code) != code)
                continue;
            // The class's own value formats, from a test made apart from
            // the registry.
            std::vector<TValueFormat> formats;
            {
                std::shared_ptr<TBasicTest> made;
                if (code == u"A1202")
                    made = CreateParticleDensityTest();
                else if (code == u"A1203")
                    made = CreateWaterContentTest();
                else if (code == u"A1205")
                    made = CreateLiquidPlasticLimitTest();
                else if (code == u"A1209")
                    made = CreateShrinkageConstantTest();
                else if (code == u"A1211")
                    made = CreateRoomCBRTest();
                else if (code == u"A1218")
                    made = CreateRoomPermeabilityTest();
                else if (code == u"A1223")
                    made = CreateFineFractionContentTest();
                else if (code == u"A1224")
                    made = CreateMinMaxDensityTest();
                else if (code == u"A1225")
                    made = CreateWetDensityTest();
                else if (code == u"A1226")
                    made = CreateIgnitionLossTest();
                else if (code == u"A1228")
                    made = CreateRoomCornIndexTest();
                else if (code == u"B0051")
                    made = CreateEngineeringClassification();
                else if (code == u"B0151")
                    made = CreateWaterRetentionTest();
                else if (code == u"B0211")
                    made = CreatePhAndElectricalConductivityTest();
                else if (code == u"B0231")
                    made = CreateOrganicCarbonContentTest();
                else if (code == u"B0241")
                    made = CreateWaterSolubleComponentTest();
                else if (code == u"B0560")
                    made = CreateShearTest();
                ASSERT_TRUE(made) << code.toStdString();
                made->Initialize();
                // Copied out, because the test is released at the end of this inner block.
                formats = static_cast<TSimpleTest&>(*made).GetValueFormats();
            }
            EditEntry(ProjectPath(), QStringLiteral("organize/%1.xml").arg(U(id.key)), [&](quarn::TXmlNode* root) {
                quarn::TXmlNode* data = root->FindChild(U(id.key))->FindChild(QStringLiteral("data"));
                for (int r = 0; r < data->GetCount(); ++r) {
                    quarn::TXmlNode* datas = data->GetChild(r)->FindChild(QStringLiteral("datas"));
                    // The rows are matched by position: the saved entry lists them in the order
                    // they were added.
                    ExpectedRow& row = expected[code][static_cast<size_t>(r)];
                    // Covers the own values alone, from 5 up to the reject flag and comment at the
                    // end. Adding 2 on the left avoids the wrap-around that subtracting from an
                    // unsigned size could cause.
                    for (size_t f = 5; f + 2 < formats.size(); ++f) {
                        TValiant format(static_cast<quarn::ecValiantType>(formats[f].kind), formats[f].digits,
                                        formats[f].secondDigits);
                        TOValiantParam value(formats[f].key);
                        // The index plus the row number keeps the values of the two rows apart, as
                        // in the plain round trip.
                        value.SetValue(ValueFor(format, static_cast<int>(f) + r));
                        value.Save(datas);
                        row.values.emplace_back(formats[f].key, value.GetValue());
                    }
                    // An element the real classes have no place for. It has to be dropped on
                    // loading without a warning and must not disturb the known values.
                    TOValiantParam unknown(QStringLiteral("no_such_key"));
                    unknown.SetValue(TValiant(1.5));
                    unknown.Save(datas);
                }
            });
        }
        // The same project after the stand-in read it and wrote it back.
        ASSERT_TRUE(Reopen());
        ASSERT_TRUE(document()->SaveToFile(written));
    }
    for (const QString& path : {ProjectPath(), written}) {
        SCOPED_TRACE(path.toStdString());
        document()->Clear();
        // Clears what earlier openings left, so the check below speaks of this file alone.
        organize()->ClearLoadWarnings();
        ASSERT_TRUE(document()->Open(path));
        EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty()) << organize()->GetLoadWarnings().join(u'\n').toStdString();
        for (int pass = 0; pass < 2; ++pass) {
            for (const QString& code : codes) {
                SCOPED_TRACE(code.toStdString());
                auto* test = dynamic_cast<TSimpleTest*>(organize()->GetTestByCode(code).get());
                ASSERT_NE(test, nullptr);
                EXPECT_FALSE(dynamic_cast<TStandInTest*>(test));
                const auto& rows = expected[code];
                ASSERT_EQ(test->GetDataCount(), static_cast<int>(rows.size()));
                for (int r = 0; r < test->GetDataCount(); ++r) {
                    TSimpleData* row = test->GetSimpleData(r);
                    const ExpectedRow& e = rows[static_cast<size_t>(r)];
                    EXPECT_EQ(row->GetId(), e.id);
                    EXPECT_EQ(row->GetSiteId(), e.siteId);
                    EXPECT_EQ(row->GetSampleId(), e.sampleId);
                    EXPECT_EQ(row->GetCode(), code);
                    EXPECT_FALSE(row->IsUserInput());
                    EXPECT_EQ(test->IsDataRejected(r), e.reject);
                    // The comment is found from the end of the row, as its index depends on how
                    // many own values the class has.
                    EXPECT_EQ(row->GetValueText(row->GetValueCount() - 1), e.comment);
                    EXPECT_EQ(row->FindValueIndex(QStringLiteral("no_such_key")), kNoValue);
                    for (const auto& [key, value] : e.values) {
                        const int32_t index = row->FindValueIndex(key);
                        ASSERT_NE(index, kNoValue) << key.toStdString();
                        EXPECT_EQ(row->GetValue(index).GetType(), value.GetType()) << key.toStdString();
                        EXPECT_EQ(row->GetValue(index).Format(), value.Format()) << key.toStdString();
                    }
                }
            }
            // Saved and reopened by this build: the same tables.
            ASSERT_TRUE(Save());
            ASSERT_TRUE(Reopen());
            EXPECT_TRUE(organize()->GetLoadWarnings().isEmpty());
        }
    }
}

} // namespace
} // namespace orgtest
