// The unit volume weight sheet: wet-density and table method columns, the
// standards' values, presets and pick lists, rows and data sets with their
// settings, the sheet's rounding, reading and announcements, and the chain
// from the standard penetration tests.

#include "calc/Unitvolumeweight.h"
#include "Unitvolumeweighttestsupport.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Documentoptions.h"
#include "document/Groupmanager.h"
#include "document/Importseam.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "foundation/Idmanager.h"
#include "organize/Basicdata.h"
#include "organize/Simpletest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "values/Numeric.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace calctest {
namespace {

using calc::TUnitVolumeWeightCalc;
using calc::TUnitVolumeWeightCalcData;
using calc::TUnitVolumeWeightCalcObject;
using calc::unit_volume_weight::TByTableColumn;
using calc::unit_volume_weight::TByWetDensityColumn;
using M = calc::by_table::ecCalcMethod;
using R = ecRockSoilType;

// These names serve twice: as sheet names in the XML and as the texts of the announcements by
// which one sheet or test tells the others of a change. A listener compares the text, so another
// name goes unheard, as the test with 上載圧 shows.
const QString kName = QStringLiteral("単位体積重量");
const QString kNName = QStringLiteral("代表N値");
const QString kSpt = QStringLiteral("標準貫入試験");
constexpr double kNone = quarn::NoValueDouble;

// The element text without the layout between tags.
QString Compact(QString text)
{
    // The look-behind and look-ahead keep the brackets, so just the white space between two tags
    // goes. White space inside a value stays, unless the value consists of nothing else. Being
    // static, the pattern is built once.
    static const QRegularExpression layout(QStringLiteral("(?<=>)\\s+(?=<)"));
    return text.remove(layout).trimmed();
}

// One site with the layers A (N 1.5), B (N 10) and C (no SPT), to 5, 10 and
// 15 m, and the N value sheet with a data set of the whole data set.
class UnitVolumeWeightTest : public UvwTest {
protected:
    void SetUp() override
    {
        UvwTest::SetUp();
        a = Layer(QStringLiteral("A"));
        b = Layer(QStringLiteral("B"));
        c = Layer(QStringLiteral("C"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 5.0}, {b, 10.0}, {c, 15.0}});
        AddRow(site, a, 1, 300);
        AddRow(site, a, 2, 300);
        sptB = AddRow(site, b, 10, 300);
        nObject = AddDataSet();
        ASSERT_NE(nObject, nullptr);
        // These two values are the input of the tests by N value. gtest skips the test body when
        // an ASSERT fails in SetUp, so a broken N value sheet is reported here and not as a wrong
        // unit weight.
        ASSERT_DOUBLE_EQ(RowOf(nObject, a)->GetResult(), 1.5);
        ASSERT_DOUBLE_EQ(RowOf(nObject, b)->GetResult(), 10);
        // Some tests compare the window record as a whole, so calls made while the N value sheet
        // was built must not remain in it.
        windowCalls().clear();
    }
    // A data set with the table method alone.
    TUnitVolumeWeightCalcObject* TableDataSet(M method, bool rock = false, bool byN = false, bool uc = false)
    {
        // The arguments are, in order, wet density, table method, typed value, rock formula,
        // choice by N value and use_construction. Wet density and the typed value are off, which
        // leaves the table column and the result column in each row.
        return AddUvwDataSet(
            nullptr, [=](TUnitVolumeWeightCalcObject& o) { o.SetMethods(false, method, false, rock, byN, uc); });
    }
    TByTableColumn* TableOf(TUnitVolumeWeightCalcObject* object, TLayer* layer)
    {
        TUnitVolumeWeightCalcData* row = UvwRowOf(object, layer);
        // Gives null for a layer without a row as well as for a row without this column, so a test
        // has to check before it goes on. The pointer belongs to the row and goes stale when the
        // table method is switched off.
        return row ? row->GetTableColumn() : nullptr;
    }
    TByWetDensityColumn* WetOf(TUnitVolumeWeightCalcObject* object, TLayer* layer)
    {
        TUnitVolumeWeightCalcData* row = UvwRowOf(object, layer);
        return row ? row->GetWetDensityColumn() : nullptr;
    }

    // These members own nothing; the document holds the layers, the site and the rows. After a
    // take-in or a reopen they are stale and have to be looked up again by name.
    TLayer* a = nullptr;
    TLayer* b = nullptr;
    TLayer* c = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    organize::TSptData* sptB = nullptr;
};

// --- wet density ---------------------------------------------------------------

TEST_F(UnitVolumeWeightTest, WetDensityIsTheMeanOfTheSourcesThatAreNotRejected)
{
    AddWetDensity(site, a, QStringLiteral("1.80"));
    organize::TSimpleData* second = AddWetDensity(site, a, QStringLiteral("1.90"));
    AddWetDensity(site, a, QStringLiteral("2.00"));
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    TByWetDensityColumn* wet = WetOf(object, a);
    ASSERT_NE(wet, nullptr);
    ASSERT_EQ(wet->GetSourceCount(), 3);
    // The mean of 1.80, 1.90 and 2.00 is 1.90, and 1.90 · 9.80665 = 18.632635.
    EXPECT_NEAR(wet->GetResultValue(), 18.632635, 1e-9);
    EXPECT_EQ(UvwRowOf(object, a)->GetResultText(), QStringLiteral("18.6"));
    EXPECT_DOUBLE_EQ(wet->GetSourceValue(2), 2.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(wet->GetSourceValue(3)));

    // Rejected in the calculation: kept, left out of the mean.
    wet->GetSource(2)->SetReject(true);
    ASSERT_TRUE(wet->EnsureCalculated(true));
    EXPECT_NEAR(wet->GetResultValue(), 3.7 * 9.80665 / 2, 1e-9);
    EXPECT_EQ(wet->GetSourceCount(), 3);

    // Gathering again with the same data keeps sources, flags and the
    // calculated state.
    const auto first = wet->GetSource(0);
    ASSERT_TRUE(wet->CollectSources());
    ASSERT_TRUE(wet->CollectSources());
    // Comparing the pointers proves that the source was kept and not replaced by an equal one. A
    // replacement would lose the reject flag that was set on it.
    EXPECT_EQ(wet->GetSource(0), first);
    EXPECT_TRUE(wet->GetSource(2)->GetReject());
    EXPECT_TRUE(wet->IsCalculated());

    // Rejected in the test table: no source at all.
    RejectInTable(second, true);
    ASSERT_TRUE(wet->CollectSources());
    EXPECT_EQ(wet->GetSourceCount(), 2);
    EXPECT_FALSE(wet->IsCalculated());
    RejectInTable(second, false);
    ASSERT_TRUE(wet->CollectSources());
    EXPECT_EQ(wet->GetSourceCount(), 3);
    // Brings the column back to a calculated state after the source returned, so that the "not
    // calculated" found below is caused by the moved sample and not left over from before.
    wet->EnsureCalculated(false);

    // A sample taken out of the layer drops its source.
    second->GetSample()->SetLayerId(b->GetId());
    ASSERT_TRUE(wet->CollectSources());
    EXPECT_EQ(wet->GetSourceCount(), 2);
    EXPECT_FALSE(wet->IsCalculated());
    // The third source moved up from position 2 to 1 when the second left, and it took its reject
    // flag along. The flag belongs to the source and not to the position.
    EXPECT_TRUE(wet->GetSource(1)->GetReject());
}

TEST_F(UnitVolumeWeightTest, WetDensityWithoutSourcesOrTestHasNoValue)
{
    ASSERT_EQ(WetDensityTest(), nullptr);
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    TByWetDensityColumn* wet = WetOf(object, a);
    ASSERT_NE(wet, nullptr);
    EXPECT_EQ(wet->GetSourceCount(), 0);
    // The calculation succeeds with nothing to average. The missing value, not the return value,
    // tells that there is no result, and its text is empty and not a zero.
    EXPECT_TRUE(wet->EnsureCalculated(true));
    EXPECT_TRUE(quarn::IsNoValueDouble(wet->GetResultValue()));
    EXPECT_TRUE(UvwRowOf(object, a)->GetResultText().isEmpty());
}

// --- table method ----------------------------------------------------------------

TEST_F(UnitVolumeWeightTest, RockFormulaFollowsTheRepresentativeNValue)
{
    b->SetType(R::rock);
    c->SetType(R::hard_rock);
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction, true);
    TByTableColumn* rock = TableOf(object, b);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetSelection(0), 7);
    // The values checked in this test fit (1.173 + 0.4 · log10 N) · 9.80665. For N 10 that is
    // 1.573 · 9.80665 = 15.42586045; for N 1 the logarithm is zero, which leaves 1.173 · 9.80665 =
    // 11.50320045.
    EXPECT_NEAR(rock->GetResultValue(), 15.42586045, 1e-9);
    EXPECT_NEAR(rock->GetRockValue(), 15.42586045, 1e-9);
    // Shown by the table accuracy: a whole number.
    EXPECT_EQ(UvwRowOf(object, b)->GetResultText(), QStringLiteral("15"));
    EXPECT_TRUE(quarn::IsNoValueDouble(TableOf(object, c)->GetRockValue()));

    // SetValue changes the cell alone; NotifyChanged carries it on. First the N value sheet
    // recalculates, then the table column that reads it, and the assert between them tells which
    // link of the chain failed.
    sptB->SetValue(9, quarn::TValiant(1.0));
    Spt()->NotifyChanged();
    ASSERT_DOUBLE_EQ(RowOf(nObject, b)->GetResult(), 1);
    EXPECT_NEAR(TableOf(object, b)->GetResultValue(), 11.50320045, 1e-9);
}

TEST_F(UnitVolumeWeightTest, TypedValueHoldsUnderEveryStandardUntilCleared)
{
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction);
    TByTableColumn* column = TableOf(object, a);
    ASSERT_NE(column, nullptr);
    column->SetUserValue(17.5);
    // Runs through the table standards by their enum numbers. A typed value outranks the standard,
    // so neither the change of method nor a forced calculation moves it from 17.5. The switch to
    // by_wet_density further down is different: it drops both the typed value and the result.
    for (int m = 2; m <= 12; ++m) {
        column->SetMethod(static_cast<M>(m));
        ASSERT_TRUE(column->EnsureCalculated(true)) << m;
        EXPECT_DOUBLE_EQ(column->GetResultValue(), 17.5) << m;
    }
    column->SetUserValue(kNone);
    EXPECT_FALSE(column->IsUser());
    // Infinity is treated like a missing value: the column is not marked as typed, and the
    // infinity does not reach the result.
    column->SetUserValue(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(column->IsUser());
    EXPECT_FALSE(std::isinf(column->GetResultValue()));
    column->SetUserValue(17.5);
    column->SetMethod(M::by_wet_density);
    EXPECT_FALSE(column->IsUser());
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResultValue()));
}

TEST_F(UnitVolumeWeightTest, StoredChoicesReadPositionByPosition)
{
    const QString text = QStringLiteral(
        "<column><class_name>by_table</class_name><name>一般値より</name><method>by_road_bridge_common</method>"
        "<selections><selection>2</selection><selection>abc</selection></selections><user>false</user>"
        "<rock_calc_nexco2>false</rock_calc_nexco2><select_by_n_value>false</select_by_n_value>"
        "<use_construction>false</use_construction><result>19</result><comment>c</comment></column>");
    quarn::TXmlData xml;
    quarn::TXmlNode* element = ParseElement(text, xml);
    ASSERT_NE(element, nullptr);
    TByTableColumn column(nullptr, QStringLiteral("一般値より"));
    ASSERT_TRUE(column.LoadElement(element));
    // The standard has three levels but the text stores two choices. The unreadable one and the
    // missing one become "no value" at their own positions, so the 2 stays at level 0 and nothing
    // shifts. A position past the last level also reads as no value.
    ASSERT_EQ(column.GetSelectionCount(), 3);
    EXPECT_EQ(column.GetSelection(0), 2);
    EXPECT_TRUE(quarn::IsNoValue(column.GetSelection(1)));
    EXPECT_TRUE(quarn::IsNoValue(column.GetSelection(2)));
    EXPECT_TRUE(quarn::IsNoValue(column.GetSelection(3)));
    // This result is the stored 19 from the text; nothing has been calculated at this point.
    EXPECT_DOUBLE_EQ(column.GetResultValue(), 19);
    EXPECT_EQ(column.GetComment(), QStringLiteral("c"));
    // Written back in the stored order.
    quarn::TXmlData out;
    ASSERT_TRUE(column.Save(out.GetRoot()));
    // Choices without a value are written out as the number that stands for no value, so the saved
    // list has all three levels even though two were read.
    EXPECT_EQ(Compact(ElementText(out.GetRoot()->FindChild(QStringLiteral("column")))),
              QString(text).replace(QStringLiteral("<selection>abc</selection>"),
                                    QStringLiteral("<selection>-2147483640</selection><selection>-2147483640</"
                                                   "selection>")));
}

struct TRuleCase {
    const char* what;
    M method;
    bool rock;
    bool byN;
    bool uc;
    int layer; // 0 A (N 1.5), 1 B (N 10)
    // One choice per level, given as the position in that level's pick list. Counting starts at 1,
    // because position 0 is the blank entry at the top of the list.
    std::vector<int32_t> choices;
    double value;
    // Separates two reasons for an absent value. A listed choice for which the standard has no
    // number succeeds with no value, while a position outside the list makes the calculation fail:
    // for by_construction, {0, 1} is the first case and {8, 1} the second.
    bool ok;
};

TEST_F(UnitVolumeWeightTest, StandardsGiveTheirTypicalValues)
{
    const double rockAt10 = 15.42586045;
    const TRuleCase cases[] = {
        {"building clay dense", M::by_construction, false, false, false, 0, {4, 2}, 15, true},
        {"building clay by N 1.5", M::by_construction, false, true, false, 0, {4, 2}, 13, true},
        {"building no class", M::by_construction, false, false, false, 0, {0, 1}, kNone, true},
        {"building outside", M::by_construction, false, false, false, 0, {8, 1}, kNone, false},
        {"bridge artificial sandy c3 1", M::by_road_bridge_common, false, false, false, 0, {2, 2, 1}, 19, true},
        {"bridge artificial sandy c3 none",
         M::by_road_bridge_common,
         false,
         false,
         false,
         0,
         {2, 2, quarn::NoValueInt},
         19,
         true},
        {"bridge natural sandy no state",
         M::by_road_bridge_common,
         false,
         false,
         false,
         0,
         {1, 2, quarn::NoValueInt},
         kNone,
         true},
        {"wall a rock", M::by_road_earthwork_wall_a, true, false, false, 1, {1, 4, 1}, rockAt10, true},
        {"wall a loam loose", M::by_road_earthwork_wall_a, true, false, true, 1, {1, 4, 1}, 12, true},
        {"wall a loam dense", M::by_road_earthwork_wall_a, true, false, true, 1, {1, 4, 2}, 14, true},
        {"soft fill volcanic", M::by_road_earthwork_soft, false, false, false, 0, {2, 4, 1}, 15, true},
        {"nexco natural clayey", M::by_nexco_1_earthwork, false, false, false, 0, {1, 5, 2}, 17, true},
        {"nexco artificial sand", M::by_nexco_1_earthwork, false, false, false, 0, {2, 2, 2}, 19, true},
        {"nexco natural loam", M::by_nexco_1_earthwork, false, false, false, 0, {1, 7, 3}, 14, true},
        {"nexco other ground", M::by_nexco_1_earthwork, false, false, false, 0, {3, 1, 1}, kNone, false},
        {"base a sandy", M::by_railroad_base_a, false, false, false, 0, {1}, 18, true},
        {"base b sandy", M::by_railroad_base_b, false, false, false, 0, {1}, kNone, true},
        {"base b sandy by N", M::by_railroad_base_b, false, true, false, 0, {1}, 17, true},
        // Listed entries succeed; only positions outside the list fail.
        {"bridge uc organic", M::by_road_bridge_common, false, false, true, 0, {1, 5, 1}, 9, true},
        {"bridge uc outside", M::by_road_bridge_common, false, false, true, 0, {1, 7, 1}, kNone, false},
        {"bridge organic without uc", M::by_road_bridge_common, false, false, false, 0, {1, 5, 1}, kNone, false},
        {"bridge uc rock", M::by_road_bridge_common, true, false, true, 1, {2, 6, 1}, rockAt10, true},
        {"soft uc organic", M::by_road_earthwork_soft, false, false, true, 0, {2, 6, 2}, 12, true},
        {"railroad uc loam without table", M::by_railroad_soil, false, false, true, 0, {3}, kNone, true},
        {"railroad uc organic without table", M::by_railroad_soil, false, false, true, 0, {4}, kNone, true},
        {"railroad uc organic by N", M::by_railroad_soil, false, true, true, 0, {4}, 9, true},
        {"railroad sandy by N", M::by_railroad_soil, false, true, false, 1, {1}, 18, true},
        {"railroad outside", M::by_railroad_soil, false, false, false, 0, {4}, kNone, false},
    };
    for (const TRuleCase& rule : cases) {
        TUnitVolumeWeightCalcObject* object = TableDataSet(rule.method, rule.rock, rule.byN, rule.uc);
        TByTableColumn* column = TableOf(object, rule.layer == 0 ? a : b);
        ASSERT_NE(column, nullptr) << rule.what;
        // The choices are set from the top level down, because the lists of the lower levels
        // depend on those above. A position also shifts with the options: for wall a, 4 means rock
        // without use_construction and loam with it, so {1, 4, 1} gives 15.43 in one row and 12 in
        // another.
        for (size_t level = 0; level < rule.choices.size(); ++level)
            column->SetSelection(static_cast<int>(level), rule.choices[level]);
        EXPECT_EQ(column->EnsureCalculated(true), rule.ok) << rule.what;
        // A missing value is a marker and not a number to compare within a tolerance, so it gets
        // its own check.
        if (quarn::IsNoValueDouble(rule.value))
            EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResultValue()))
                << rule.what << " " << column->GetResultValue();
        else
            EXPECT_NEAR(column->GetResultValue(), rule.value, 1e-9) << rule.what;
        // Each case builds its own data set and takes it out again. Position 0 is then free for
        // the next one, and no case meets the settings of another.
        UvwSheet()->RemoveObjectAt(0);
    }
}

TEST_F(UnitVolumeWeightTest, ChoicesArePresetFromTheLayer)
{
    a->SetGroundType(ecGroundType::embankment);
    a->SetSoilType(R::kanto_loam);
    b->SetSoilType(R::shirasu);
    b->SetType(R::soft_rock);
    c->SetSoilType(R::cray);
    c->SetType(R::hard_rock);
    TUnitVolumeWeightCalcObject* soft = TableDataSet(M::by_road_earthwork_soft, false, false, true);
    // The embankment presets the ground kind to 2, and kanto loam presets the soil to 5. The third
    // level gets nothing from the layer and stays unset.
    EXPECT_EQ(TableOf(soft, a)->GetSelection(0), 2);
    EXPECT_EQ(TableOf(soft, a)->GetSelection(1), 5);
    EXPECT_TRUE(quarn::IsNoValue(TableOf(soft, a)->GetSelection(2)));
    UvwSheet()->RemoveObjectAt(0);

    TUnitVolumeWeightCalcObject* plain = TableDataSet(M::by_construction);
    // Layer B is soft rock by its type, which counts just when the rock option is on: the choice
    // is unset here and 7 in the next data set. Layer C shows that the option does not reach hard
    // rock, which keeps the 4 of its soil type.
    EXPECT_TRUE(quarn::IsNoValue(TableOf(plain, b)->GetSelection(0)));
    EXPECT_EQ(TableOf(plain, c)->GetSelection(0), 4);
    UvwSheet()->RemoveObjectAt(0);
    TUnitVolumeWeightCalcObject* rock = TableDataSet(M::by_construction, true);
    EXPECT_EQ(TableOf(rock, b)->GetSelection(0), 7);
    EXPECT_EQ(TableOf(rock, c)->GetSelection(0), 4);
    EXPECT_TRUE(quarn::IsNoValue(TableOf(rock, c)->GetSelection(1)));
    UvwSheet()->RemoveObjectAt(0);

    // Without a ground kind the road standards still preset rock; the
    // ground-kind standards preset nothing.
    TUnitVolumeWeightCalcObject* road = TableDataSet(M::by_road_bridge_common, true);
    EXPECT_TRUE(quarn::IsNoValue(TableOf(road, b)->GetSelection(0)));
    EXPECT_EQ(TableOf(road, b)->GetSelection(1), 4);
    UvwSheet()->RemoveObjectAt(0);
    TUnitVolumeWeightCalcObject* nexco = TableDataSet(M::by_nexco_1_earthwork, true);
    EXPECT_TRUE(quarn::IsNoValue(TableOf(nexco, b)->GetSelection(1)));
    // Filled kanto loam: 人工地盤 (2), 関東ローム (5).
    EXPECT_EQ(TableOf(nexco, a)->GetSelection(0), 2);
    EXPECT_EQ(TableOf(nexco, a)->GetSelection(1), 5);
    UvwSheet()->RemoveObjectAt(0);
    TUnitVolumeWeightCalcObject* railroad = TableDataSet(M::by_railroad_soil, true, false, true);
    EXPECT_EQ(TableOf(railroad, a)->GetSelection(0), 3);
    EXPECT_EQ(TableOf(railroad, b)->GetSelection(0), 5);
    EXPECT_EQ(TableOf(railroad, c)->GetSelection(0), 2);
    UvwSheet()->RemoveObjectAt(0);

    // The same standard again keeps the user's choices; another presets.
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction);
    TByTableColumn* column = TableOf(object, c);
    column->SetSelection(1, 2);
    column->SetMethod(M::by_construction);
    EXPECT_EQ(column->GetSelection(1), 2);
    // This standard has one level, so the two earlier choices cannot be carried over. The list is
    // cut to one entry and preset from the layer's soil type, which gives 2.
    column->SetMethod(M::by_railroad_soil);
    EXPECT_EQ(column->GetSelectionCount(), 1);
    EXPECT_EQ(column->GetSelection(0), 2);
}

TEST_F(UnitVolumeWeightTest, PickListsFollowTheStandardAndTheOptions)
{
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_road_bridge_common, true, false, true);
    TByTableColumn* column = TableOf(object, a);
    // The first entry is blank, so an entry's position in the list equals the choice number: 岩盤
    // stands at 6, the number that the case "bridge uc rock" uses above.
    const QStringList road = object->GetSelectionItems(1, column);
    EXPECT_EQ(road, (QStringList{QString(), QStringLiteral("砂及び砂れき"), QStringLiteral("砂質土"),
                                 QStringLiteral("粘性土"), QStringLiteral("関東ローム"), QStringLiteral("高有機質土"),
                                 QStringLiteral("岩盤")}));
    object->SetMethods(false, M::by_nexco_1_earthwork, false, true, false, true);
    column = TableOf(object, a);
    column->SetSelection(0, 1);
    const QStringList natural = object->GetSelectionItems(1, column);
    ASSERT_EQ(natural.size(), 9);
    EXPECT_EQ(natural.mid(7), (QStringList{QStringLiteral("関東ローム"), QStringLiteral("岩盤")}));
    column->SetSelection(1, 7);
    // Where a soil has no finer distinction, the list holds a single dash and is not empty. The
    // next steps show the same for soil 3 of the artificial ground, while soil 2 offers real
    // entries.
    EXPECT_EQ(object->GetSelectionItems(2, column), QStringList{QStringLiteral("-")});
    column->SetSelection(0, 2);
    column->SetSelection(1, 2);
    EXPECT_EQ(object->GetSelectionItems(2, column).size(), 3);
    column->SetSelection(1, 3);
    EXPECT_EQ(object->GetSelectionItems(2, column), QStringList{QStringLiteral("-")});

    object->SetMethods(false, M::by_road_earthwork_soft, false, false, false, false);
    column = TableOf(object, a);
    // The soil list depends on the ground kind, so without one there is nothing to offer. With
    // kind 2 the list contains a volcanic soil that it lacks with kind 1.
    column->SetSelection(0, quarn::NoValueInt);
    EXPECT_TRUE(object->GetSelectionItems(1, column).isEmpty());
    column->SetSelection(0, 2);
    EXPECT_TRUE(object->GetSelectionItems(1, column).contains(QStringLiteral("火山灰質粘性土")));
    column->SetSelection(0, 1);
    EXPECT_FALSE(object->GetSelectionItems(1, column).contains(QStringLiteral("火山灰質粘性土")));

    object->SetMethods(false, M::by_railroad_soil, false, false, false, true);
    EXPECT_EQ(object->GetSelectionItems(0, TableOf(object, a)).size(), 5);
    object->SetMethods(false, M::by_railroad_base_a, false, false, false, true);
    EXPECT_EQ(object->GetSelectionItems(0, TableOf(object, a)).size(), 3);
    object->SetMethods(false, M::by_construction, false, false, false, false);
    // A level that the standard does not have gives an empty list: by_construction ends after two
    // levels, and by_other_standard has none at all.
    EXPECT_TRUE(object->GetSelectionItems(2, TableOf(object, a)).isEmpty());
    object->SetMethods(false, M::by_other_standard, false, false, false, false);
    for (int level = 0; level < 3; ++level)
        EXPECT_TRUE(object->GetSelectionItems(level, TableOf(object, a)).isEmpty()) << level;
}

TEST_F(UnitVolumeWeightTest, OtherStandardKeepsOnlyATypedValue)
{
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction);
    TByTableColumn* column = TableOf(object, a);
    column->SetSelection(0, 4);
    column->SetSelection(1, 2);
    ASSERT_TRUE(column->EnsureCalculated(true));
    ASSERT_DOUBLE_EQ(column->GetResultValue(), 15);
    // A value calculated by one standard is not carried over to one without tables, so the 15
    // disappears. The typed 17.5 below does come along, since it does not depend on a standard.
    column->SetMethod(M::by_other_standard);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResultValue()));
    column->SetMethod(M::by_construction);
    column->SetUserValue(17.5);
    column->SetMethod(M::by_other_standard);
    EXPECT_DOUBLE_EQ(column->GetResultValue(), 17.5);
}

TEST_F(UnitVolumeWeightTest, TakeInKeepsTheChoicesTypedValuesAndComments)
{
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction);
    TByTableColumn* column = TableOf(object, a);
    column->SetSelection(0, 4);
    column->SetSelection(1, 1);
    column->SetComment(QStringLiteral("現場確認"));
    ASSERT_TRUE(column->EnsureCalculated(true));
    TableOf(object, b)->SetUserValue(17.5);
    const QString xml = tempPath(QStringLiteral("BED0001.XML"));
    {
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<ボーリング情報 />");
    }
    const TImportHooks saved = GetImportHooks();
    TImportHooks hooks = saved;
    // The stub reports success without touching the document, so what the test sees is the work of
    // the take-in around it, which runs on a copy of the document.
    hooks.ImportBoringLogFile = [](const QString&, TDataManager*) { return true; };
    SetImportHooks(hooks);
    const bool ok = document()->ImportBoringLogFile(xml);
    // The hooks are shared by the whole program, so they are put back before the result is
    // checked. An ASSERT that failed earlier would leave the stub in place for later tests.
    SetImportHooks(saved);
    ASSERT_TRUE(ok);
    auto* sheet = dynamic_cast<TUnitVolumeWeightCalc*>(calcs()->FindByKind(2));
    ASSERT_NE(sheet, nullptr);
    object = sheet->GetUnitVolumeWeightObject(0);
    // The document's objects were taken over from the copy.
    a = Layer(QStringLiteral("A"));
    b = Layer(QStringLiteral("B"));
    column = TableOf(object, a);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetSelections(), (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(column->GetComment(), QStringLiteral("現場確認"));
    EXPECT_DOUBLE_EQ(column->GetResultValue(), 13);
    EXPECT_TRUE(TableOf(object, b)->IsUser());
    EXPECT_DOUBLE_EQ(TableOf(object, b)->GetResultValue(), 17.5);
}

// --- rows and data sets ------------------------------------------------------

TEST_F(UnitVolumeWeightTest, NewDataSetTakesTheDesignStandardAndOffersItsMethods)
{
    document()->GetOptions().CompliantStandard() = ecCompliantStandard::road_earthwork;
    // This temporary data set is bound to no group, so it shows the default from the document's
    // options. Once a new data set is bound, the group's standard decides.
    EXPECT_EQ(TUnitVolumeWeightCalcObject(UvwSheet()).GetTableMethod(), M::by_road_earthwork_embank_b);
    // A data set takes its group's standard when it is first bound.
    WholeGroup()->SetCompliantStandard(ecCompliantStandard::road_earthwork);
    AddWetDensity(site, a, QStringLiteral("1.80"));
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    EXPECT_TRUE(object->GetCalcByWetDensity());
    EXPECT_EQ(object->GetTableMethod(), M::by_road_earthwork_embank_b);
    EXPECT_TRUE(object->GetUser());
    EXPECT_FALSE(object->GetRockCalcNexco2() || object->GetSelectByNValue() || object->GetUseConstruction());
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, a);
    ASSERT_NE(row, nullptr);
    QStringList names;
    row->ListColumnNames(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("湿潤密度より"), QStringLiteral("一般値より"),
                                  QStringLiteral("直接指定・参照値"), kName}));
    EXPECT_EQ(row->GetSelectedMethod(), 0);
    // The mean 1.80 · 9.80665 = 17.652 is adopted with one decimal.
    EXPECT_DOUBLE_EQ(row->GetResult(), 17.7);
    EXPECT_TRUE(object->IsMethodEnabled(QStringLiteral("一般値より")));
    EXPECT_FALSE(object->IsMethodEnabled(QStringLiteral("その他")));
    QStringList methods;
    EXPECT_TRUE(object->FillMethodItem(methods));
    EXPECT_EQ(methods.size(), 3);

    // Only the typed value: adopted; a stored choice 0 adopts nothing.
    object->SetMethods(false, M::undefined, true, false, false, false);
    row = UvwRowOf(object, a);
    ASSERT_EQ(row->GetColumnCount(), 2);
    // The method number names the method and not the column: the typed value is 2 even though its
    // column is the first of just two here. Number 0 further down therefore asks for the wet
    // density column that this row does not have, and the row is left without a result.
    EXPECT_EQ(row->GetSelectedMethod(), 2);
    row->GetUserColumn()->SetUserValue(16.24);
    row->CalculateColumns(true);
    EXPECT_DOUBLE_EQ(row->GetResult(), 16.2);
    row->SelectMethod(0);
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    EXPECT_TRUE(row->GetResultText().isEmpty());

    // A data set bound to another group keeps its table method.
    object->SetMethods(true, M::by_construction, true, false, false, false);
    group::TGroup* other = AddGroup(QStringLiteral("他"));
    other->SetCompliantStandard(ecCompliantStandard::railroad);
    object->SetGroup(other->GetId());
    EXPECT_EQ(object->GetTableMethod(), M::by_construction);
    // A new one without group takes the group's own standard.
    TUnitVolumeWeightCalcObject fresh(UvwSheet());
    fresh.SetGroup(other->GetId());
    EXPECT_EQ(fresh.GetTableMethod(), M::by_railroad_soil);
}

TEST_F(UnitVolumeWeightTest, ColumnAndMethodLookupsTakeNoIds)
{
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    const QStringList all{QStringLiteral("湿潤密度より"), QStringLiteral("一般値より"),
                          QStringLiteral("直接指定・参照値"), kName};
    struct Case {
        bool wet;
        M table;
        bool user;
        QStringList names;
    };
    const Case cases[] = {
        {true, M::by_construction, true, all},
        {false, M::by_construction, false, {all.at(1), kName}},
        {false, M::undefined, true, {all.at(2), kName}},
    };
    TIdManager* registry = document()->GetIdManager();
    ASSERT_NE(registry, nullptr);
    // Inside this loop c is the case and hides the layer C of the fixture.
    for (const Case& c : cases) {
        object->SetMethods(c.wet, c.table, c.user, false, false, false);
        // This is taken after SetMethods, which may build new columns with ids of their own. From
        // here on the look-ups run three times, and an id used up by one of them would raise the
        // maximum.
        const int32_t maxId = registry->GetMaxId();
        for (int pass = 0; pass < 3; ++pass) {
            ASSERT_TRUE(object->BuildColumnNames());
            EXPECT_EQ(*object->GetColumnNames(), c.names);
            QStringList methods;
            EXPECT_TRUE(object->FillMethodItem(methods));
            // The pick list holds the three methods whether or not the data set has them switched
            // on.
            EXPECT_EQ(methods.size(), 3);
        }
        // The rows' own names agree with the look-up.
        QStringList rowNames;
        ASSERT_NE(UvwRowOf(object, a), nullptr);
        UvwRowOf(object, a)->ListColumnNames(rowNames);
        EXPECT_EQ(rowNames, c.names);
        EXPECT_EQ(registry->GetMaxId(), maxId);
        EXPECT_EQ(GetCurrentIdManager(), registry);
    }
}

TEST_F(UnitVolumeWeightTest, SettingsRebuildTheColumnsKeepingWhatStays)
{
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet(nullptr, [](TUnitVolumeWeightCalcObject& o) {
        o.SetMethods(true, M::by_construction, true, false, false, false);
    });
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, a);
    TUnitVolumeWeightCalcData* rowB = UvwRowOf(object, b);
    row->SelectMethod(2);
    rowB->SelectMethod(1);
    TByTableColumn* table = row->GetTableColumn();
    table->SetSelection(1, 2);

    // The current values: nothing rebuilt, nothing announced.
    TBroadcastCounter counter;
    object->SetMethods(true, M::by_construction, true, false, false, false);
    // An equal but rebuilt column would be another object, so the unchanged pointer proves that
    // the call stopped before it touched the rows.
    EXPECT_EQ(row->GetTableColumn(), table);
    EXPECT_TRUE(counter.heard.empty());

    // Ticking an option keeps each row's method and the table column.
    object->SetMethods(true, M::by_construction, true, false, false, true);
    EXPECT_EQ(row->GetSelectedMethod(), 2);
    EXPECT_EQ(row->GetTableColumn(), table);
    EXPECT_TRUE(table->GetUseConstruction());
    EXPECT_EQ(table->GetSelection(1), 2);

    // The table method off: its column goes, its rows take the first method.
    object->SetMethods(true, M::undefined, true, false, false, true);
    EXPECT_EQ(row->GetTableColumn(), nullptr);
    EXPECT_EQ(row->GetColumnCount(), 3);
    EXPECT_EQ(row->GetSelectedMethod(), 2);
    // Row B had used the table method, which is gone, and falls back to 0. Row A had chosen the
    // typed value, which is still there, and is left alone.
    EXPECT_EQ(rowB->GetSelectedMethod(), 0);
    object->SetMethods(true, M::by_construction, true, false, false, true);
    ASSERT_NE(row->GetTableColumn(), nullptr);
    // Switching the table method off dropped the column with its contents. The one found now is
    // new, so the 2 chosen earlier is lost.
    EXPECT_TRUE(quarn::IsNoValue(row->GetTableColumn()->GetSelection(1)));
}

TEST_F(UnitVolumeWeightTest, TableValuesShowAsWholeNumbersWhileTheSheetSaysSo)
{
    b->SetType(R::rock);
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction, true);
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, b);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("15"));
    // The rounding is in the adopted value and not just in its text: 15.42586 becomes 15 and, with
    // the setting off, 15.4 by the sheet's one decimal. The change of the setting takes effect at
    // once, without a call to recalculate.
    EXPECT_DOUBLE_EQ(row->GetResult(), 15);
    UvwSheet()->SetTableIsNumeric(false);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("15.4"));
    EXPECT_DOUBLE_EQ(row->GetResult(), 15.4);
}

TEST_F(UnitVolumeWeightTest, RowsFollowTheLayersOfTheRegistry)
{
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    ASSERT_EQ(object->GetDataCount(), 3);
    object->RebuildDatas();
    EXPECT_EQ(object->GetDataCount(), 3);
    // A new layer of the registry reaches every data set.
    TLayer* d = Layer(QStringLiteral("D"));
    EXPECT_EQ(object->GetDataCount(), 4);
    EXPECT_NE(UvwRowOf(object, d), nullptr);
    // Code 1 for layer D changes nothing, because its row was added when the layer entered the
    // registry. The return value tells whether the rows changed, which is why the second removal
    // of B gives false.
    EXPECT_FALSE(object->OnLayerChanged(1, d->GetId()));
    EXPECT_TRUE(object->OnLayerChanged(3, b->GetId()));
    EXPECT_EQ(object->GetDataCount(), 3);
    EXPECT_EQ(UvwRowOf(object, b), nullptr);
    EXPECT_FALSE(object->OnLayerChanged(3, b->GetId()));
}

// --- the sheet ---------------------------------------------------------------

TEST_F(UnitVolumeWeightTest, NewSheetRoundsByItsAccuracyAndReadsByName)
{
    TUnitVolumeWeightCalc sheet;
    EXPECT_EQ(sheet.GetKind(), 2);
    EXPECT_EQ(sheet.GetName(), kName);
    EXPECT_EQ(sheet.GetUnit(), QStringLiteral("kN/m^3"));
    EXPECT_EQ(sheet.GetAccuracy(), quarn::ecAccuracy::sub_decimal_1);
    EXPECT_TRUE(sheet.GetTableIsNumeric());
    EXPECT_EQ(sheet.GetTableAccuracy(), quarn::ecAccuracy::numeric);
    EXPECT_EQ(sheet.GetObjectCount(), 0);
    EXPECT_EQ(sheet.FormatValue(quarn::TValiant(17.3636545)), QStringLiteral("17.4"));
    EXPECT_TRUE(sheet.FormatValue(quarn::TValiant(kNone)).isEmpty());
    sheet.SetTableIsNumeric(false);
    sheet.SetAccuracy(quarn::ecAccuracy::sub_decimal_2);
    // With the setting off, the table accuracy follows the sheet's own. Before that it was a whole
    // number while the sheet had one decimal.
    EXPECT_EQ(sheet.GetTableAccuracy(), quarn::ecAccuracy::sub_decimal_2);

    TUnitVolumeWeightCalc* real = UvwSheet();
    AddUvwDataSet();
    quarn::TXmlData xml(true);
    ASSERT_TRUE(real->Save(xml.GetRoot()));
    const QString text = Compact(ElementText(xml.GetRoot()->FindChild(QStringLiteral("unit_volume_weight"))));
    ASSERT_TRUE(text.contains(QStringLiteral(
        "<accuracy>sub_decimal_1</accuracy><table_is_numeric>true</table_is_numeric><n_value_to_uvw_object>")))
        << text.toStdString();
    struct Case {
        QString from;
        QString to;
        quarn::ecAccuracy accuracy;
        int dataSets;
        bool warned;
    };
    // Cuts the tables element out of the saved text as one piece, so that the cases below can take
    // it away or put another in its place.
    const int tablesAt = text.indexOf(QStringLiteral("<n_value_to_uvw_object>"));
    const QString closing = QStringLiteral("</n_value_to_uvw_object>");
    const int tablesEnd = text.indexOf(closing);
    const QString tables = tablesEnd > 0
                               ? text.mid(tablesAt, tablesEnd + closing.size() - tablesAt)
                               : text.mid(tablesAt, text.indexOf(QStringLiteral("/>"), tablesAt) + 2 - tablesAt);
    const Case cases[] = {
        {QStringLiteral("<accuracy>sub_decimal_1</accuracy>"), QStringLiteral("<accuracy>two</accuracy>"),
         quarn::ecAccuracy::undefined, 0, false},
        {tables, QString(), quarn::ecAccuracy::sub_decimal_1, 0, false},
        {tables,
         QStringLiteral(
             "<n_value_to_uvw_object><datas><n_value_to_uvw_data><lists><n_value_to_uvw><ranges>"
             "<n_value_range><over>10</over></n_value_range><n_value_range><over>a</over></n_value_range></ranges>"
             "</n_value_to_uvw></lists></n_value_to_uvw_data></datas></n_value_to_uvw_object>"),
         quarn::ecAccuracy::sub_decimal_1, 6, true},
    };
    for (const Case& c : cases) {
        QString changed = text;
        changed.replace(c.from, c.to);
        quarn::TXmlData in;
        quarn::TXmlNode* element = ParseElement(changed, in);
        ASSERT_NE(element, nullptr);
        // Warnings pile up in the manager over the cases, so growth is what counts. One unreadable
        // "over" brings a warning and six data sets, an unknown accuracy text reads as undefined
        // without a warning, and missing tables go unreported.
        const int warnings = calcs()->GetLoadWarnings().size();
        TIdManager* ids = GetCurrentIdManager();
        ids->SetLoading(true);
        auto read = std::make_shared<TUnitVolumeWeightCalc>();
        const bool ok = read->LoadElement(element);
        ids->EndLoading();
        ids->SetLoading(false);
        EXPECT_TRUE(ok) << c.to.toStdString();
        EXPECT_EQ(read->GetAccuracy(), c.accuracy) << c.to.toStdString();
        EXPECT_EQ(read->GetObjectCount(), 1);
        EXPECT_EQ(read->GetNValueTables().DataCount(), c.dataSets) << c.to.toStdString();
        EXPECT_EQ(calcs()->GetLoadWarnings().size() > warnings, c.warned) << c.to.toStdString();
        // The tables of a standard come when first asked for.
        const calc::TNValueToUvwData* data = read->GetTableData(M::by_construction);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetUnitWeight(R::sand, 10), 17);
        EXPECT_EQ(read->GetTableData(M::by_nexco_1_earthwork), nullptr);
    }
}

TEST_F(UnitVolumeWeightTest, LookupsAskTheCurrentTablesAfterEveryReplacement)
{
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction, false, true);
    TUnitVolumeWeightCalc* sheet = UvwSheet();
    TByTableColumn* column = TableOf(object, b);
    column->SetSelection(0, 2);
    ASSERT_TRUE(column->EnsureCalculated(true));
    EXPECT_DOUBLE_EQ(column->GetResultValue(), 17);
    // Another standard's data set appended (the list grows and moves).
    for (M m : {M::by_railroad_soil, M::by_road_bridge_common, M::by_railroad_base_a, M::by_railroad_base_b,
                M::by_road_earthwork_soft, M::by_other_standard})
        sheet->GetTableData(m);
    // The column has to look its values up through the sheet again. A pointer it had kept into the
    // list would be invalid once the list has grown.
    EXPECT_DOUBLE_EQ(column->GetTableValue(R::sand), 17);
    // The window's edited copy handed back.
    calc::TNValueToUvwObject edited = sheet->GetNValueTables();
    // This edits a copy, so the sheet sees nothing until SetNValueTables. Range 2, the third one,
    // is where N 10 falls, and handing the copy back turns 17 into 21 without a call to
    // recalculate.
    edited.GetOrAddData(M::by_construction).GetOrAddList(R::sand).GetRange(2).SetUnitVolumeWeight(21);
    TBroadcastCounter counter;
    sheet->SetNValueTables(edited);
    EXPECT_DOUBLE_EQ(column->GetResultValue(), 21);
    EXPECT_EQ(counter.Count(kName), 1);
    // Rebuilt and read again.
    calc::TNValueToUvwObject defaults;
    defaults.BuildDefaults();
    sheet->SetNValueTables(defaults);
    EXPECT_DOUBLE_EQ(column->GetTableValue(R::sand), 17);
    ASSERT_TRUE(SaveAndReopen());
    auto* reopened = dynamic_cast<TUnitVolumeWeightCalc*>(calcs()->FindByKind(2));
    ASSERT_NE(reopened, nullptr);
    TUnitVolumeWeightCalcObject* again = reopened->GetUnitVolumeWeightObject(0);
    // After the reopen the fixture's b still points to a layer of the closed document, so the
    // layer is looked up by name.
    TByTableColumn* read = TableOf(again, Layer(QStringLiteral("B")));
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->GetTableValue(R::sand), 17);
    EXPECT_DOUBLE_EQ(read->GetResultValue(), 17);
}

TEST_F(UnitVolumeWeightTest, SheetFollowsTheNValuesAndAnnouncesOnce)
{
    b->SetSoilType(R::sand);
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction, false, true);
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, b);
    EXPECT_DOUBLE_EQ(row->GetResult(), 17);
    windowCalls().clear();
    TBroadcastCounter counter;
    document()->SetModified(false);

    // The chain from a stored edit of the tests.
    sptB->SetValue(9, quarn::TValiant(9.0));
    Spt()->NotifyChanged();
    EXPECT_DOUBLE_EQ(RowOf(nObject, b)->GetResult(), 9);
    // N 10 gave 17 and N 9 gives 16, so the edit crosses a range limit. This matters: an N value
    // that moves inside one range leaves the weight as it was, and there would be nothing to
    // announce.
    EXPECT_DOUBLE_EQ(row->GetResult(), 16);
    // The order shows the chain: the test first, then the N value sheet, then the unit weight
    // sheet, with one announcement each.
    EXPECT_EQ(counter.heard, (std::vector<std::string>{kSpt.toStdString(), kNName.toStdString(), kName.toStdString()}));
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{"1:代表N値", "2:単位体積重量"}));
    EXPECT_TRUE(document()->IsModified());

    // Nothing changed: nothing sent.
    counter.heard.clear();
    windowCalls().clear();
    UvwSheet()->OnDataChanged(2, kNName);
    EXPECT_TRUE(counter.heard.empty());
    EXPECT_TRUE(windowCalls().empty());
    // Another kind or name does nothing.
    sptB->SetValue(9, quarn::TValiant(12.0));
    // The N value has moved on, but the unit weight sheet has not been told. It stays at 16
    // because neither message below fits: the first has another kind number, the second the name
    // of another sheet.
    nObject->Recalculate();
    UvwSheet()->OnDataChanged(3, kNName);
    UvwSheet()->OnDataChanged(2, QStringLiteral("上載圧"));
    EXPECT_DOUBLE_EQ(row->GetResult(), 16);
    EXPECT_TRUE(counter.heard.empty());
}

TEST_F(UnitVolumeWeightTest, AccuracyChangesTheAdoptedValuesAndAnnounces)
{
    for (const char* value : {"1.770", "1.771", "1.770", "1.771", "1.771"})
        AddWetDensity(site, a, QString::fromLatin1(value));
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, a);
    // The five densities add up to 8.853, so their mean is 1.7706, and times 9.80665 that is
    // 17.36365. One decimal gives 17.4 and two give 17.36, which makes the change of accuracy
    // visible.
    ASSERT_NEAR(row->GetWetDensityColumn()->GetResultValue(), 17.3636545, 1e-7);
    EXPECT_DOUBLE_EQ(row->GetResult(), 17.4);
    TBroadcastCounter counter;
    windowCalls().clear();
    UvwSheet()->SetAccuracy(quarn::ecAccuracy::sub_decimal_2);
    EXPECT_DOUBLE_EQ(row->GetResult(), 17.36);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("17.36"));
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_EQ(windowCalls(), std::vector<std::string>{"2:単位体積重量"});
    UvwSheet()->SetAccuracy(quarn::ecAccuracy::sub_decimal_2);
    EXPECT_EQ(counter.Count(kName), 1);
}

TEST_F(UnitVolumeWeightTest, LayerAndSiteChangesAnnounceWhenAValueMoved)
{
    AddWetDensity(site, a, QStringLiteral("1.80"));
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, a);
    ASSERT_DOUBLE_EQ(row->GetResult(), 17.7);
    TBroadcastCounter counter;
    windowCalls().clear();
    // A second sample of the layer: the site's data changed.
    AddWetDensity(site, a, QStringLiteral("2.00"));
    calcs()->BroadcastSiteChanged(2, site->GetId());
    // 1.80 and 2.00 average 1.90, which gives 18.63. The 2.20 added later makes the mean 2.00 and
    // the weight 19.61, so both steps move the value even after rounding to one decimal.
    EXPECT_DOUBLE_EQ(row->GetResult(), 18.6);
    EXPECT_EQ(counter.Count(kName), 1);
    EXPECT_NE(std::find(windowCalls().begin(), windowCalls().end(), "2:site"), windowCalls().end())
        << ::testing::PrintToString(windowCalls());

    counter.heard.clear();
    AddWetDensity(site, a, QStringLiteral("2.20"));
    calcs()->BroadcastLayerChanged(2, a->GetId());
    EXPECT_DOUBLE_EQ(row->GetResult(), 19.6);
    EXPECT_EQ(counter.Count(kName), 1);
}

TEST_F(UnitVolumeWeightTest, SavedSheetReopensToTheSameTree)
{
    AddWetDensity(site, a, QStringLiteral("1.80"));
    AddWetDensity(site, a, QStringLiteral("1.90"));
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet(nullptr, [](TUnitVolumeWeightCalcObject& o) {
        o.SetMethods(true, M::by_construction, true, false, true, false);
    });
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, a);
    // Each row takes its result from another method: A from wet density with one sample rejected,
    // B from the table, C from the typed value. The flag is set straight on the source, so the
    // data set is recalculated before the weights are noted.
    row->GetWetDensityColumn()->GetSource(1)->SetReject(true);
    row->GetWetDensityColumn()->GetSource(1)->SetComment(QStringLiteral("乱れ"));
    row->GetTableColumn()->SetSelection(0, 2);
    row->GetTableColumn()->SetComment(QStringLiteral("砂"));
    UvwRowOf(object, b)->SelectMethod(1);
    UvwRowOf(object, c)->GetUserColumn()->SetUserValue(18.2);
    UvwRowOf(object, c)->SelectMethod(2);
    object->Recalculate();
    const double weights[] = {UvwRowOf(object, a)->GetResult(), UvwRowOf(object, b)->GetResult(),
                              UvwRowOf(object, c)->GetResult()};

    const QString path = tempPath(QStringLiteral("uvw.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    const QString first = Compact(UvwEntryText());
    for (const char* part : {"<tag>calc_root</tag><calc_name>単位体積重量</calc_name><name>単位体積重量</name>"
                             "<unit>kN/m^3</unit><type>単位体積重量</type><calc_objects><unit_volume_weight>",
                             "<tag>単位体積重量</tag><group",
                             "<calc_by_wet_density>true</calc_by_wet_density><table_method>by_construction</"
                             "table_method><user>true</user><rock_calc_nexco2>false</rock_calc_nexco2>"
                             "<select_by_n_value>true</select_by_n_value><use_construction>false</"
                             "use_construction><calc_data><unit_volume_weight_data>",
                             "<accuracy>sub_decimal_1</accuracy><table_is_numeric>true</table_is_numeric>"
                             "<n_value_to_uvw_object><datas><n_value_to_uvw_data><calc_method>by_construction"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(part))) << part << "\n" << first.toStdString();
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<TUnitVolumeWeightCalc*>(calcs()->FindByKind(2));
    ASSERT_NE(sheet, nullptr);
    object = sheet->GetUnitVolumeWeightObject(0);
    ASSERT_NE(object, nullptr);
    const char* names[] = {"A", "B", "C"};
    // This comparison sees the results as the open leaves them; the one after Recalculate sees
    // those computed from the restored sources, choices and typed values. Without the second, a
    // lost source could hide behind a stored number.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(UvwRowOf(object, Layer(QString::fromLatin1(names[i])))->GetResult(), weights[i]) << i;
    row = UvwRowOf(object, Layer(QStringLiteral("A")));
    EXPECT_TRUE(row->GetWetDensityColumn()->GetSource(1)->GetReject());
    EXPECT_EQ(row->GetTableColumn()->GetComment(), QStringLiteral("砂"));
    object->Recalculate();
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(UvwRowOf(object, Layer(QString::fromLatin1(names[i])))->GetResult(), weights[i]) << i;
    const QString again = tempPath(QStringLiteral("again.gxr"));
    ASSERT_TRUE(document()->SaveToFile(again));
    // This text is taken without Compact, so the layout between the tags has to match as well when
    // the third save is compared with it.
    const QString second = UvwEntryText();
    document()->Clear();
    ASSERT_TRUE(document()->Open(again));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(UvwEntryText(), second);
}

TEST_F(UnitVolumeWeightTest, DamagedRowsAndFalseTextsCostOnlyThemselves)
{
    AddUvwDataSet(nullptr, [](TUnitVolumeWeightCalcObject& o) {
        o.SetMethods(true, M::by_construction, true, false, false, false);
    });
    quarn::TXmlData xml(true);
    ASSERT_TRUE(UvwSheet()->Save(xml.GetRoot()));
    QString text = Compact(ElementText(xml.GetRoot()->FindChild(QStringLiteral("unit_volume_weight"))));
    // The second row loses a column's class; odd texts elsewhere.
    const int second = text.indexOf(QStringLiteral("<unit_volume_weight_data>"),
                                    text.indexOf(QStringLiteral("<unit_volume_weight_data>")) + 1);
    ASSERT_GT(second, 0);
    const int classAt = text.indexOf(QStringLiteral("<class_name>"), second);
    text.replace(classAt, QStringLiteral("<class_name>").size(), QStringLiteral("<klass_name>"));
    // The closing tag is renamed together with the opening one to keep the text well formed.
    // Otherwise the parser would refuse it, and the test would end before a row was read.
    const int classEnd = text.indexOf(QStringLiteral("</class_name>"), classAt);
    text.replace(classEnd, QStringLiteral("</class_name>").size(), QStringLiteral("</klass_name>"));
    text.replace(QStringLiteral("<table_method>by_construction</table_method>"),
                 QStringLiteral("<table_method>by_nexco_2_earthwork</table_method>"));
    text.replace(QStringLiteral("<selection>4</selection>"), QStringLiteral("<selection>-2147483640</selection>"));
    // 1e999 is beyond the range of a double. Such a result must not come through as infinity,
    // which the loop at the end checks for each row that was kept.
    text.replace(QStringLiteral("<result />"), QStringLiteral("<result>1e999</result>"));
    quarn::TXmlData in;
    quarn::TXmlNode* element = ParseElement(text, in);
    ASSERT_NE(element, nullptr);
    const int warnings = calcs()->GetLoadWarnings().size();
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    auto read = std::make_shared<TUnitVolumeWeightCalc>();
    const bool ok = read->LoadElement(element);
    ids->EndLoading();
    ids->SetLoading(false);
    ASSERT_TRUE(ok);
    ASSERT_EQ(read->GetObjectCount(), 1);
    TUnitVolumeWeightCalcObject* object = read->GetUnitVolumeWeightObject(0);
    // The replaced method name is not accepted for a data set and reads as undefined. It adds no
    // warning of its own: there is one new warning in total, and one of the three rows is gone.
    EXPECT_EQ(object->GetTableMethod(), M::undefined);
    EXPECT_EQ(object->GetDataCount(), 2);
    EXPECT_EQ(calcs()->GetLoadWarnings().size(), warnings + 1);
    for (int i = 0; i < object->GetDataCount(); ++i) {
        const double value = object->GetRow(i)->GetResult();
        EXPECT_TRUE(quarn::IsNoValueDouble(value) || std::isfinite(value)) << i;
    }
}

TEST_F(UnitVolumeWeightTest, SettersMarkTheDocumentOnlyForAChangedValue)
{
    TUnitVolumeWeightCalcObject* object = TableDataSet(M::by_construction);
    TByTableColumn* column = TableOf(object, a);
    TUnitVolumeWeightCalc* sheet = UvwSheet();
    // The setters run in this order on the same objects. The change made by SetMethods switches
    // the typed value on and keeps the table method, so the column pointer that SetSelection uses
    // later stays valid.
    struct {
        const char* what;
        std::function<void()> same;
        std::function<void()> changed;
    } setters[] = {
        {"SetMethods", [&] { object->SetMethods(false, M::by_construction, false, false, false, false); },
         [&] { object->SetMethods(false, M::by_construction, true, false, false, false); }},
        {"SetAccuracy", [&] { sheet->SetAccuracy(quarn::ecAccuracy::sub_decimal_1); },
         [&] { sheet->SetAccuracy(quarn::ecAccuracy::sub_decimal_3); }},
        {"SetTableIsNumeric", [&] { sheet->SetTableIsNumeric(true); }, [&] { sheet->SetTableIsNumeric(false); }},
        {"SetSelection", [&] { column->SetSelection(0, column->GetSelection(0)); },
         [&] { column->SetSelection(0, 3); }},
        {"SetNValueTables", [&] { sheet->SetNValueTables(sheet->GetNValueTables()); },
         [&] {
             // The full default tables differ from the sheet's, which hold just the standards that
             // have been asked for so far.
             calc::TNValueToUvwObject tables;
             tables.BuildDefaults();
             sheet->SetNValueTables(tables);
         }},
    };
    for (const auto& setter : setters) {
        document()->SetModified(false);
        setter.same();
        EXPECT_FALSE(document()->IsModified()) << setter.what;
        setter.changed();
        EXPECT_TRUE(document()->IsModified()) << setter.what;
    }
    // Out of the levels: nothing.
    document()->SetModified(false);
    // This standard has the levels 0 and 1, so 2 and -1 are ignored: the list does not grow and
    // the document is not marked.
    column->SetSelection(2, 1);
    column->SetSelection(-1, 1);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(column->GetSelectionCount(), 2);
}

TEST_F(UnitVolumeWeightTest, AnEntryWithoutDataSetsIsDroppedAndNamed)
{
    AddUvwDataSet();
    ASSERT_TRUE(SaveAndReopen());
    ASSERT_NE(calcs()->FindByKind(2), nullptr);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(UvwSheet()->Save(xml.GetRoot()));
    QString text = Compact(ElementText(xml.GetRoot()->FindChild(QStringLiteral("unit_volume_weight"))));
    const int from = text.indexOf(QStringLiteral("<calc_objects"));
    const int to = text.indexOf(QStringLiteral("</calc_objects>")) + QStringLiteral("</calc_objects>").size();
    ASSERT_GT(from, 0);
    // The whole element goes, tags included, which is different from an empty list: a sheet with
    // an empty calc_objects element still loads.
    text.remove(from, to - from);
    quarn::TXmlData damaged;
    ASSERT_NE(ParseElement(text, damaged), nullptr);
    ASSERT_TRUE(document()->WriteXmlEntry(QStringLiteral("calc/"), QStringLiteral("unit_volume_weight.xml"), damaged));
    TIdManager* ids = GetCurrentIdManager();
    ids->SetLoading(true);
    // One damaged entry does not fail the load as a whole. The N value sheet is there afterwards,
    // and the sheet that was dropped is named by its file in the warnings.
    EXPECT_TRUE(calcs()->LoadAll());
    ids->EndLoading();
    ids->SetLoading(false);
    EXPECT_EQ(calcs()->FindByKind(2), nullptr);
    EXPECT_NE(calcs()->FindByKind(1), nullptr);
    EXPECT_TRUE(calcs()->GetLoadWarnings().join(u'\n').contains(QStringLiteral("unit_volume_weight.xml")))
        << calcs()->GetLoadWarnings().join(u'\n').toStdString();
}

TEST(FindUnitVolumeWeightCalcData, GivesOnlyUnitWeightRows)
{
    // A lookup without a registry gives null, so a caller needs no check of its own before the
    // call.
    EXPECT_EQ(FindUnitVolumeWeightCalcData(nullptr, 1), nullptr);
}

TEST_F(UnitVolumeWeightTest, FindUnitVolumeWeightCalcDataFindsTheRegisteredRow)
{
    TUnitVolumeWeightCalcObject* object = AddUvwDataSet();
    TUnitVolumeWeightCalcData* row = UvwRowOf(object, a);
    TIdManager* ids = GetCurrentIdManager();
    EXPECT_EQ(FindUnitVolumeWeightCalcData(ids, row->GetId()), row);
    // This id is registered but belongs to a row of the N value sheet, so the answer is null and
    // not a row of the wrong type. The id of the data set, checked next, is refused for the same
    // reason.
    EXPECT_EQ(calc::FindUnitVolumeWeightCalcData(ids, RowOf(nObject, a)->GetId()), nullptr);
    EXPECT_EQ(FindUnitVolumeWeightCalcData(ids, object->GetId()), nullptr);
    EXPECT_EQ(FindUnitVolumeWeightCalcData(ids, quarn::NoValueInt), nullptr);
}

} // namespace
} // namespace calctest
