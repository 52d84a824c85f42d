// The rock and soil type names, the table standards and the unit-weight
// tables by N value: built-in values, lookups, the shared and refused
// standards, and the set written into a project element and a table file.

#include "calc/Nvaluetouvw.h"
#include "Calctestsupport.h"
#include "calc/Tablecalcmethod.h"
#include "dataio/Xmldocument.h"
#include "dataio/Xmlfile.h"
#include "document/Site.h"
#include "values/Numeric.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TNValueToUvwData;
using calc::TNValueToUvwObject;
using M = calc::by_table::ecCalcMethod;
using R = ecRockSoilType;

// Names match exactly, including case and the stored spellings: "cray" gives 2 but "clay" and
// "Cray" give 0, the result for no match. A longer text that merely starts with a stored name,
// such as "sandstone_or_more", is refused too. Correcting a spelling in the table would make
// stored names unreadable.
TEST(RockSoilTypeNames, ReadAndWriteByTheStoredNamesOnly)
{
    struct {
        const char* text;
        int value;
    } reads[] = {{"cray", 2},
                 {"clay", 0},
                 {"gravelly_soil", 0},
                 {"Cray", 0},
                 {"SAND", 0},
                 {"sandstone_or", 21},
                 {"sandstone_or_more", 0},
                 {"mudstone_or", 23},
                 {"gravely_soil", 8},
                 {"", 0}};
    for (const auto& c : reads)
        EXPECT_EQ(static_cast<int>(RockSoilTypeFromName(QString::fromUtf8(c.text))), c.value) << c.text;
    EXPECT_EQ(RockSoilTypeToName(R::cray), QStringLiteral("cray"));
    // 24 and -1 lie just outside the valid values 0 to 23; both must fall back to "unknown"
    // instead of indexing past the names.
    EXPECT_EQ(RockSoilTypeToName(static_cast<R>(24)), QStringLiteral("unknown"));
    EXPECT_EQ(RockSoilTypeToName(static_cast<R>(-1)), QStringLiteral("unknown"));
    // Table and display names differ for two types; the rock classes have
    // no table name.
    EXPECT_EQ(RockSoilTypeTableName(R::organic_soil), QStringLiteral("高有機質土"));
    EXPECT_EQ(RockSoilTypeDisplayName(R::organic_soil), QStringLiteral("有機質土"));
    EXPECT_EQ(RockSoilTypeTableName(R::sand_and_gravel), QStringLiteral("砂および砂礫"));
    EXPECT_EQ(RockSoilTypeDisplayName(R::sand_and_gravel), QStringLiteral("砂及び砂礫"));
    EXPECT_TRUE(RockSoilTypeTableName(R::soft_rock).isEmpty());
    EXPECT_EQ(RockSoilTypeDisplayName(R::soft_rock), QStringLiteral("軟岩"));
    EXPECT_TRUE(RockSoilTypeDisplayName(static_cast<R>(24)).isEmpty());
}

TEST(RockSoilTypeNames, DisplayTextReadsBackToItsType)
{
    // The round trip covers all 24 values, so no two types may share a display name.
    for (int32_t i = 0; i < 24; ++i)
        EXPECT_EQ(RockSoilTypeFromText(RockSoilTypeDisplayName(static_cast<R>(i))), static_cast<R>(i)) << i;
    // Text is not trimmed, so a trailing blank already fails. The last entry is the table name of
    // organic_soil, which is not accepted where a display name is expected.
    for (const char* text : {"", "粘性土 ", "rock", "高有機質土"})
        EXPECT_EQ(RockSoilTypeFromText(QString::fromUtf8(text)), R::unknown) << text;
}

// A name that is not stored reads as undefined, and a value outside the named standards, such as
// 14 or -1, is written as "undefined".
TEST(TableCalcMethodNames, ReadAndWriteByTheStoredNamesOnly)
{
    EXPECT_EQ(calc::TableCalcMethodFromName(QStringLiteral("by_nexco_1_earthwork")), M::by_nexco_1_earthwork);
    EXPECT_EQ(calc::TableCalcMethodFromName(QStringLiteral("by_nexco_2_earthwork")), M::undefined);
    EXPECT_EQ(calc::TableCalcMethodFromName(QString()), M::undefined);
    EXPECT_EQ(calc::TableCalcMethodFromName(QStringLiteral("by_other_standard")), M::by_other_standard);
    for (int value : {0, 14, -1})
        EXPECT_EQ(calc::TableCalcMethodToName(static_cast<M>(value)), QStringLiteral("undefined")) << value;
    EXPECT_EQ(calc::TableCalcMethodToName(M::by_railroad_base_b), QStringLiteral("by_railroad_base_b"));

    // A parameter element with an empty text reads as 0.
    quarn::TXmlData xml;
    quarn::TXmlNode* parent = xml.GetRoot()->AddChild(QStringLiteral("p"));
    parent->AddTextChild(QStringLiteral("m"), QString());
    // Starts from by_construction so that undefined afterwards proves Load replaced the value and
    // did not just leave it alone.
    quarn::param::TBasicSetParam<M> param(QStringLiteral("m"), M::by_construction);
    EXPECT_TRUE(param.Load(parent, false));
    EXPECT_EQ(param.GetValue(), M::undefined);
}

// Each test gets its own set filled with the built-in tables, so changes made by one test do not
// reach the next. Tests that need an empty set declare their own object.
class NValueToUvwTest : public CalcTest {
protected:
    NValueToUvwTest() { set.BuildDefaults(); }
    // Goes through GetOrAddData, so a refused standard throws here, and a standard not yet held is
    // added to the set.
    int32_t Weight(M method, R type, double n) { return set.GetOrAddData(method).GetUnitWeight(type, n); }
    // Serialises the whole set, which lets two sets be compared by content and order in one string
    // comparison.
    static QString Text(TNValueToUvwObject& tables)
    {
        quarn::TXmlData xml;
        EXPECT_TRUE(tables.Save(xml.GetRoot()));
        QString text;
        xml.Serialize(text, QString(), true);
        return text;
    }
    TNValueToUvwObject set;
};

// A range starts at its lower bound and ends just before the next one: clay by construction gives
// 13 at 1.9 and 14 at 2. The last range is closed as well, so 49.9 gives 18 but 50 gives no value.
// An N below zero takes the first range (-3 gives 13). No N value, or a type the standard has no
// table for, gives no weight.
TEST_F(NValueToUvwTest, BuiltInTablesGiveTheStandardsWeights)
{
    const int32_t none = quarn::NoValueInt;
    struct {
        M method;
        R type;
        double n;
        int32_t weight;
    } cases[] = {
        {M::by_construction, R::cray, 0, 13},
        {M::by_construction, R::cray, 1.9, 13},
        {M::by_construction, R::cray, 2, 14},
        {M::by_construction, R::cray, 49.9, 18},
        {M::by_construction, R::cray, 50, none},
        {M::by_construction, R::cray, -3, 13},
        {M::by_construction, R::sand, 3, 15},
        {M::by_construction, R::sand, 4, 16},
        {M::by_construction, R::sand, 30, 18},
        {M::by_construction, R::sand, 50, none},
        {M::by_railroad_soil, R::sandy_soil, 50, 20},
        {M::by_railroad_soil, R::sandy_soil, 299, 20},
        {M::by_railroad_soil, R::sandy_soil, 300, none},
        {M::by_railroad_soil, R::fine_soil, 25, 17},
        {M::by_railroad_soil, R::fine_soil, 35, 19},
        {M::by_railroad_base_a, R::fine_soil, 5, 16},
        {M::by_railroad_base_a, R::fine_soil, 49, 16},
        {M::by_railroad_base_a, R::fine_soil, 50, none},
        {M::by_railroad_base_b, R::sandy_soil, 40, 18},
        {M::by_road_earthwork_soft, R::volcanic_fine_soil, 9, 16},
        {M::by_construction, R::silt, quarn::NoValueDouble, none},
        {M::by_construction, R::soft_rock, 5, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Weight(c.method, c.type, c.n), c.weight)
            << calc::TableCalcMethodToName(c.method).toStdString() << " " << static_cast<int>(c.type) << " " << c.n;
    // Counted after the lookups, which would have added a data set for any standard the set did
    // not hold.
    EXPECT_EQ(set.DataCount(), 6);
}

TEST_F(NValueToUvwTest, RoadStandardsShareOneDataSetAndStandardsWithoutTablesThrow)
{
    TNValueToUvwObject tables;
    // On an empty set the first request creates the data set under by_road_bridge_common, not
    // under the standard asked for. The later requests must return the same address, so a change
    // made through one of these standards is seen through the others.
    TNValueToUvwData* common = &tables.GetOrAddData(M::by_road_earthwork_wall_a);
    EXPECT_EQ(common->GetCalcMethod(), M::by_road_bridge_common);
    EXPECT_EQ(&tables.GetOrAddData(M::by_road_earthwork_embank_a), common);
    EXPECT_EQ(&tables.GetOrAddData(M::by_road_bridge_common), common);
    EXPECT_EQ(tables.DataCount(), 1);
    for (M refused : {M::by_nexco_1_earthwork, M::by_road_earthwork_embank_b, M::by_ground_material_book, M::undefined,
                      M::by_wet_density, static_cast<M>(14)}) {
        bool thrown = false;
        try {
            tables.GetOrAddData(refused);
        } catch (bool value) {
            // The refusal is a thrown bool with the value false. A thrown true leaves the flag
            // unset and fails the check, and an exception of another type is not caught here.
            thrown = !value;
        }
        EXPECT_TRUE(thrown) << static_cast<int>(refused);
    }
    // The refusals happen before anything is added, so the count is still that of the shared data
    // set.
    EXPECT_EQ(tables.DataCount(), 1);
    // A standard whose data set has no tables.
    TNValueToUvwData& other = tables.GetOrAddData(M::by_other_standard);
    // Unlike the refused standards, this one is accepted; a lookup in it finds nothing and returns
    // no value instead of throwing.
    EXPECT_EQ(other.ListCount(), 0);
    EXPECT_EQ(other.GetUnitWeight(R::sand, 10), quarn::NoValueInt);
}

TEST_F(NValueToUvwTest, TablesAddedByTypeAndFlagsOfTheStandards)
{
    TNValueToUvwData& baseA = set.GetOrAddData(M::by_railroad_base_a);
    const int before = baseA.ListCount();
    // This standard has no table for the type, so the call adds an empty one and the list count
    // grows by one. A caller that just wants to look should use FindList, as below.
    EXPECT_EQ(baseA.GetOrAddList(R::kanto_loam).RangeCount(), 0);
    EXPECT_EQ(baseA.ListCount(), before + 1);
    // Here the table is built in, so the same call returns the filled one with its five ranges.
    calc::TNValueToUvw& loam = set.GetOrAddData(M::by_railroad_base_b).GetOrAddList(R::kanto_loam);
    ASSERT_EQ(loam.RangeCount(), 5);
    EXPECT_EQ(loam.GetRange(0).GetUnitVolumeWeight(), 12);
    EXPECT_EQ(loam.GetRange(4).GetOver(), 30);
    EXPECT_EQ(loam.GetName(), QStringLiteral("関東ローム"));

    const calc::TNValueToUvw* volcanic = set.GetOrAddData(M::by_road_earthwork_soft).FindList(R::volcanic_fine_soil);
    ASSERT_NE(volcanic, nullptr);
    int loose = 0;
    for (int i = 0; i < volcanic->RangeCount(); ++i) {
        EXPECT_FALSE(volcanic->GetRange(i).IsDenseStandard()) << i;
        if (volcanic->GetRange(i).IsLooseStandard()) {
            ++loose;
            EXPECT_EQ(volcanic->GetRange(i).GetUnitVolumeWeight(), 15);
        }
    }
    // Exactly one range is the loose standard, the one of weight 15, and none is the dense
    // standard.
    EXPECT_EQ(loose, 1);

    calc::TNValueToUvw table;
    table.SetName(QStringLiteral("自分の表"));
    // soft_rock has no table name, so the name given by hand stays. Setting sand, which has one,
    // replaces it.
    table.SetSoilType(R::soft_rock);
    EXPECT_EQ(table.GetName(), QStringLiteral("自分の表"));
    table.SetSoilType(R::sand);
    EXPECT_EQ(table.GetName(), QStringLiteral("砂"));
}

TEST_F(NValueToUvwTest, SetWrittenAndReadBackKeepsEverythingInOrder)
{
    // A range without bound and weight, and a table whose type is read
    // from nothing.
    set.GetOrAddData(M::by_construction).GetOrAddList(R::sand).AddRange(calc::TNValueRangeUvw());
    const QString text = Text(set);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("<over />\\s*<unit_volume_weight />"))))
        << text.toStdString();

    quarn::TXmlData xml;
    ASSERT_TRUE(set.Save(xml.GetRoot()));
    TNValueToUvwObject read;
    ASSERT_TRUE(read.Load(xml.GetRoot(), true));
    // Text equality covers the order of data sets, tables and ranges as written; the comparison
    // after it covers the objects themselves.
    EXPECT_EQ(Text(read), text);
    EXPECT_TRUE(read == set);
    const calc::TNValueToUvw& sand = read.GetOrAddData(M::by_construction).GetOrAddList(R::sand);
    // An empty bound has to come back as no value. Read as 0 it would turn into a real range
    // starting at N 0.
    EXPECT_TRUE(quarn::IsNoValue(sand.GetRange(sand.RangeCount() - 1).GetOver()));

    // The same as a table file, in UTF-8.
    const QString path = tempPath(QStringLiteral("tables.xml"));
    ASSERT_TRUE(set.SaveToFile(path));
    TNValueToUvwObject fromFile;
    ASSERT_TRUE(fromFile.LoadFromFile(path));
    EXPECT_EQ(Text(fromFile), text);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("関東ローム"));

    // A list element whose soil type is missing: a table of "unknown".
    quarn::TXmlData partial;
    quarn::TXmlNode* root = partial.GetRoot()->AddChild(QStringLiteral("n_value_to_uvw_object"));
    quarn::TXmlNode* data = root->AddChild(QStringLiteral("datas"))->AddChild(QStringLiteral("n_value_to_uvw_data"));
    data->AddTextChild(QStringLiteral("calc_method"), QStringLiteral("by_construction"));
    data->AddChild(QStringLiteral("lists"))->AddChild(QStringLiteral("n_value_to_uvw"));
    TNValueToUvwObject odd;
    ASSERT_TRUE(odd.Load(partial.GetRoot(), true));
    ASSERT_EQ(odd.GetOrAddData(M::by_construction).ListCount(), 1);
    EXPECT_EQ(odd.GetOrAddData(M::by_construction).GetList(0).GetSoilType(), R::unknown);
    // The table of "unknown" does not serve clay, and loading does not fill the gap from the
    // built-in tables, which do have a weight for clay at N 5.
    EXPECT_EQ(odd.GetOrAddData(M::by_construction).GetUnitWeight(R::cray, 5), quarn::NoValueInt);
}

TEST_F(NValueToUvwTest, TableFilesThatAreNoSetLeaveTheTables)
{
    const QString before = Text(set);
    // The local QFile closes when the lambda returns, so the bytes are on disk before the path is
    // used.
    auto write = [this](const char* name, const QByteArray& bytes) {
        const QString path = tempPath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    const QString other = write("other.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><a>1</a></root>");
    const QString broken = write("broken.xml", "<n_value_to_uvw_object><datas>");
    // Three ways to fail: well-formed XML with a foreign root, XML that breaks off, and no file at
    // all. Each must return false with the tables unchanged, so a load may not clear the set
    // before it knows the file is usable.
    for (const QString& path : {other, broken, tempPath(QStringLiteral("missing.xml"))}) {
        messages().clear();
        EXPECT_FALSE(set.LoadFromFile(path)) << path.toStdString();
        EXPECT_EQ(Text(set), before);
    }
    // A file written from an empty set reads as an empty set.
    TNValueToUvwObject empty;
    const QString emptyPath = tempPath(QStringLiteral("empty.xml"));
    ASSERT_TRUE(empty.SaveToFile(emptyPath));
    // An empty set is a valid file: the load succeeds and replaces the built-in tables, leaving
    // none. This is what separates it from the failures above.
    EXPECT_TRUE(set.LoadFromFile(emptyPath));
    EXPECT_EQ(set.DataCount(), 0);
}

} // namespace
} // namespace calctest
