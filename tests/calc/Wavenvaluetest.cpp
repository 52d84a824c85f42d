// The wave-velocity methods from N values: the road-bridge formula and the
// construction table on the representative N value, the depth sections on
// the layer's N values, and how both follow the N value sheet.

#include "Wavetestsupport.h"
#include "calc/Calcmanager.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Site.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace calctest {
namespace {

using calc::TRepresentivePSCalcData;
using calc::TRepresentivePSCalcObject;
using calc::representive_n_value::ecCalcMethod;
using calc::representive_ps::TByNValueColumn;
using calc::representive_ps::TByNValueColumn2;
using calc::representive_ps::TSection;

const QString kName = QStringLiteral("代表せん断速度");
// ColumnOf finds the two N-value columns of a row by these texts: the first works on the
// representative N value, the second on depth sections.
const QString kByN = QStringLiteral("代表N値より");
const QString kByN2 = QStringLiteral("N値より");

// Replaces the whole layer list of the site. A depth is the lower end of its layer, and a layer
// starts where the one before it ends, so the pairs go from shallow to deep: {c, 6}, {a, 12} puts
// c at 0 to 6 m and a at 6 to 12 m.
void setBounds(TSite* site, const std::vector<std::pair<TLayer*, double>>& bounds)
{
    std::vector<quarn::TDepthIntObject> records;
    for (const auto& [layer, depth] : bounds) {
        quarn::TDepthIntObject record;
        record.Value = layer->GetId();
        record.Depth = quarn::TDepth(depth);
        records.push_back(record);
    }
    site->SetLayerDepths(records);
}

// Layer A down to 10 m at one site, SPT rows of N 10 at 1 m and 2 m in it,
// the N value sheet on the whole data set and a wave data set with both
// N-value methods.
class WaveNValueTest : public WaveTest {
protected:
    // The order matters: the SPT rows come first, then the N value data set that averages them to
    // 10, then the wave data set that takes this 10. The asserts stop a test here, before it would
    // work on null pointers or on another N value.
    void SetUp() override
    {
        WaveTest::SetUp();
        a = Layer(QStringLiteral("A"));
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
        spt(site, a, 1.0, 10);
        spt(site, a, 2.0, 10);
        nObject = AddDataSet();
        ASSERT_NE(nObject, nullptr);
        ASSERT_DOUBLE_EQ(RowOf(nObject, a)->GetResult(), 10);
        // The two middle switches are the N-value methods; the outer ones, for the velocity
        // logging and the directly given values, stay off.
        object = AddWaveSet(nullptr, false, true, true, false);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(rowA(), nullptr);
    }
    // An SPT row of the site from top to top + 0.3 m with the N value.
    organize::TSptData* spt(TSite* at, TLayer* layer, double top, double n)
    {
        // AddRow gives the row its layer and N value; the depths are set afterwards, so a row at
        // 1.0 m reaches to 1.3 m.
        organize::TSptData* row = AddRow(at, layer, n, 300);
        row->SetStDepth(quarn::TDepth(top));
        row->SetEdDepth(quarn::TDepth(top + 0.3));
        return row;
    }
    // Looked up on each call instead of being stored, so a test gets the present row even after
    // the data set has rebuilt its rows.
    TRepresentivePSCalcData* rowA() const { return WaveRow(object, a); }
    TByNValueColumn* byN() const { return ColumnOf<TByNValueColumn>(rowA(), kByN); }
    TByNValueColumn2* byN2() const { return ColumnOf<TByNValueColumn2>(rowA(), kByN2); }

    // Plain pointers to things the document and its sheets hold; the fixture deletes none of them.
    // After SaveAndReopen they belong to the former content, so a test has to look everything up
    // again.
    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    TRepresentivePSCalcObject* object = nullptr;
};

TEST_F(WaveNValueTest, RoadBridgeFormulaAndItsRemarks)
{
    // A vs of no value also means that the calculation has to return false. The comment is the
    // remark expected in the column afterwards.
    struct Case {
        ecRockSoilType type;
        double n;
        double vs;
        QString comment;
    };
    // The velocity is 100 × the cube root of N for the fine soils and 80 × for sand and gravel:
    // cray with N 8 gives 100 × 2 = 200, sand with N 64 gives 80 × 4 = 320. The remark for a high
    // N starts above 25 for silt but above 50 for sand, which is why gravel with 27 has none. N 0
    // gives neither velocity nor remark, while kanto_loam with 0.5 has no velocity and still gets
    // its remark.
    const Case cases[] = {
        {ecRockSoilType::cray, 8, 200, QString()},
        {ecRockSoilType::silt, 27, 300, QStringLiteral("N>25のため参考値")},
        {ecRockSoilType::fine_soil, 0.5, 79.37, QStringLiteral("N<1のため参考値")},
        {ecRockSoilType::sand, 64, 320, QStringLiteral("N>50のため参考値")},
        {ecRockSoilType::gravel, 27, 240, QString()},
        {ecRockSoilType::sand_gravel, 8, 160, QString()},
        {ecRockSoilType::cray, 0, quarn::NoValueDouble, QString()},
        {ecRockSoilType::rock, 8, quarn::NoValueDouble, QString()},
        {ecRockSoilType::kanto_loam, 0.5, quarn::NoValueDouble, QStringLiteral("N<1のため参考値")},
    };
    TByNValueColumn* column = byN();
    ASSERT_NE(column, nullptr);
    for (const Case& c : cases) {
        rowA()->SetRockSoilType(c.type);
        // Emptied before each case, so the text compared below can only come from this
        // calculation.
        column->SetComment(QString());
        const bool ok = column->CalculateForRoadBridge(c.n);
        EXPECT_EQ(ok, !quarn::IsNoValueDouble(c.vs)) << c.n;
        if (quarn::IsNoValueDouble(c.vs))
            EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResultValue())) << c.n;
        else
            EXPECT_NEAR(column->GetResultValue(), c.vs, 0.005) << c.n;
        EXPECT_EQ(column->GetComment(), c.comment) << c.n;
    }
    // The next calculation takes the old remarks out and keeps the user's.
    rowA()->SetRockSoilType(ecRockSoilType::cray);
    // Both remarks sit inside the user's text, one in the middle and one at the end. N 8 calls for
    // no remark on cray, so only the user's two parts remain, joined together.
    column->SetComment(QStringLiteral("確認N>25のため参考値済N<1のため参考値"));
    EXPECT_TRUE(column->CalculateForRoadBridge(8));
    EXPECT_EQ(column->GetComment(), QStringLiteral("確認済"));
}

TEST_F(WaveNValueTest, ConstructionTableByAgeAndClass)
{
    // As in the road-bridge test, a vs of no value stands for a calculation that returns false.
    struct Case {
        ecGeologicalAge age;
        ecRockSoilType type;
        double n;
        double vs;
    };
    // The factor and the exponent depend on age and class together: Holocene sand gives 90 ×
    // 10^0.3 = 179.57, Pleistocene silt 130 × 10^0.29 = 253.48. N 0 is a valid input here and
    // gives 80 for Holocene cray, unlike in the road-bridge formula. An unknown age or a class
    // outside the table gives no value.
    const Case cases[] = {
        {ecGeologicalAge::holocene, ecRockSoilType::cray, 10, 211.51},
        {ecGeologicalAge::holocene, ecRockSoilType::cray, 0, 80},
        {ecGeologicalAge::holocene, ecRockSoilType::sand, 10, 90 * std::pow(10.0, 0.3)},
        {ecGeologicalAge::holocene, ecRockSoilType::sand_gravel, 10, 80 * std::pow(10.0, 0.38)},
        {ecGeologicalAge::pleistocene, ecRockSoilType::gravely_soil, 10, 254.76},
        {ecGeologicalAge::pleistocene, ecRockSoilType::silt, 10, 130 * std::pow(10.0, 0.29)},
        {ecGeologicalAge::unknown, ecRockSoilType::cray, 10, quarn::NoValueDouble},
        {ecGeologicalAge::holocene, ecRockSoilType::organic_soil, 10, quarn::NoValueDouble},
        // A negative N has no real power: no value, never NaN.
        {ecGeologicalAge::holocene, ecRockSoilType::sand, -3, quarn::NoValueDouble},
    };
    TByNValueColumn* column = byN();
    for (const Case& c : cases) {
        rowA()->SetGeologicalAge(c.age);
        rowA()->SetRockSoilType(c.type);
        const bool ok = column->CalculateForConstruction(c.n);
        EXPECT_EQ(ok, !quarn::IsNoValueDouble(c.vs)) << c.n;
        if (quarn::IsNoValueDouble(c.vs))
            EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResultValue()));
        else
            EXPECT_NEAR(column->GetResultValue(), c.vs, 0.005) << c.n;
        // Checked for the cases without a value too, so a NaN cannot pass as a missing velocity.
        EXPECT_FALSE(std::isnan(column->GetResultValue()));
    }
}

TEST_F(WaveNValueTest, ClassOfTheRowFromItsLayer)
{
    struct Case {
        ecRockSoilType soil;
        ecRockSoilType type;
        ecRockSoilType expected;
    };
    // The soil type of the layer decides first: silt becomes fine_soil, shirasu sandy_soil and
    // gravel gravely_soil, while sand_gravel and organic_soil stay as they are. The second type
    // counts when the soil type is unknown. Rock gives unknown even with soft_rock as the second
    // type, so the fallback does not apply to it.
    const Case cases[] = {
        {ecRockSoilType::silt, ecRockSoilType::unknown, ecRockSoilType::fine_soil},
        {ecRockSoilType::shirasu, ecRockSoilType::unknown, ecRockSoilType::sandy_soil},
        {ecRockSoilType::gravel, ecRockSoilType::unknown, ecRockSoilType::gravely_soil},
        {ecRockSoilType::sand_gravel, ecRockSoilType::unknown, ecRockSoilType::sand_gravel},
        {ecRockSoilType::organic_soil, ecRockSoilType::unknown, ecRockSoilType::organic_soil},
        {ecRockSoilType::unknown, ecRockSoilType::sandy_soil, ecRockSoilType::sandy_soil},
        {ecRockSoilType::rock, ecRockSoilType::soft_rock, ecRockSoilType::unknown},
    };
    // The row is read right after the layer is changed, with no recalculation between, so its
    // class has to follow the layer directly.
    for (const Case& c : cases) {
        a->SetSoilType(c.soil);
        a->SetType(c.type);
        EXPECT_EQ(rowA()->GetRockSoilType(), c.expected) << static_cast<int>(c.soil);
    }
    rowA()->SetRockSoilType(ecRockSoilType::unknown);
    EXPECT_EQ(rowA()->GetRockSoilType(), ecRockSoilType::unknown);
}

TEST_F(WaveNValueTest, SheetTakesTheRepresentativeNAndAdoptsIt)
{
    // Nothing calls Recalculate in this test: the setters for standard, class and age have to
    // bring the column up to date themselves.
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::construction);
    rowA()->SetRockSoilType(ecRockSoilType::cray);
    rowA()->SetGeologicalAge(ecGeologicalAge::holocene);
    EXPECT_DOUBLE_EQ(byN()->GetNValue(), 10);
    // The column also keeps the id of the N value row it read, not just the number.
    EXPECT_EQ(byN()->GetNValueId(), RowOf(nObject, a)->GetId());
    EXPECT_NEAR(byN()->GetResultValue(), 211.51, 0.005);
    // Entry 2 of the S table is the velocity from the representative N value, so the row's Vs
    // becomes that column's 211.51.
    rowA()->GetSResultColumn()->SetSelectedIndex(2);
    EXPECT_NEAR(rowA()->GetSResultValue(), 211.51, 0.005);
}

TEST_F(WaveNValueTest, SectionsFromTheBoundariesOfEverySite)
{
    rowA()->SetGeologicalAge(ecGeologicalAge::pleistocene);
    rowA()->SetRockSoilType(ecRockSoilType::gravel);
    TByNValueColumn2* column = byN2();
    ASSERT_NE(column, nullptr);
    // One site with one stretch of layer A makes one section, running from the surface to the
    // layer's lower boundary.
    ASSERT_EQ(column->GetSectionCount(), 1);
    TSection* section = column->GetSection(0);
    EXPECT_EQ(section->GetStDepth().GetText(), QStringLiteral("0.00"));
    EXPECT_EQ(section->GetEdDepth().GetText(), QStringLiteral("10.00"));
    EXPECT_DOUBLE_EQ(section->GetAverageNValue(), 10);
    // 69 × 10^0.17 × 5^0.2 × 1.3 × 1.4
    EXPECT_NEAR(section->GetVs(), 256.28, 0.005);
    EXPECT_NEAR(column->GetResultValue(), 256.28, 0.005);

    // A layer that occurs twice at a site gives two sections.
    TLayer* b = Layer(QStringLiteral("B"));
    // Site No.2 has A at 0 to 3 m and again at 6 to 10 m, with B between. With the one section of
    // No.1 that makes three. No SPT row exists at No.2, yet its sections calculate with N 10, the
    // representative value of the layer.
    SiteWithLayers(QStringLiteral("No.2"), {{a, 3.0}, {b, 6.0}, {a, 10.0}});
    object->Recalculate();
    ASSERT_EQ(column->GetSectionCount(), 3);
    EXPECT_EQ(column->GetSection(1)->GetEdDepth().GetText(), QStringLiteral("3.00"));
    EXPECT_EQ(column->GetSection(2)->GetStDepth().GetText(), QStringLiteral("6.00"));
    // A rejected section stays and counts nowhere.
    column->GetSection(0)->SetReject(true);
    column->EnsureCalculated(true);
    // With the section of No.1 rejected, the two of No.2 remain, with their middles at 1.5 m and 8
    // m. They are weighted by thickness, 3 m and 4 m: (201.44 × 3 + 281.54 × 4) / 7 is about
    // 247.21.
    const double h1 = 69 * std::pow(10.0, 0.17) * std::pow(1.5, 0.2) * 1.3 * 1.4;
    const double h2 = 69 * std::pow(10.0, 0.17) * std::pow(8.0, 0.2) * 1.3 * 1.4;
    EXPECT_NEAR(column->GetResultValue(), (h1 * 3 + h2 * 4) / 7, 1e-9);
    EXPECT_EQ(column->GetSectionCount(), 3);
}

TEST_F(WaveNValueTest, SectionsReadTheSptRowsWithoutARepresentativeN)
{
    // Without the N value sheet's data set the sections read the SPT rows
    // of their site by depth. The organizer cuts the row across 4 m at the
    // boundary, and its parts have no N value.
    NSheet()->RemoveObjectAt(0);
    // The data set left the sheet in the line above, so the pointer is cleared and cannot be used
    // by mistake later in the test.
    nObject = nullptr;
    TLayer* c = Layer(QStringLiteral("C"));
    TSite* other = SiteWithLayers(QStringLiteral("No.3"), {{c, 4.0}, {a, 12.0}});
    // The records are not in depth order. Layer C ends at 4 m, so of the three only the one at
    // 1.00 m lies wholly inside it.
    AddRecord(other, "3.85", "4.15", 20, 300);
    AddRecord(other, "1.00", "1.30", 10, 300);
    AddRecord(other, "5.00", "5.30", 40, 300);
    RebuildRows();
    // Layer C did not exist when the data set was made in SetUp; RebuildDatas gives it a row.
    object->RebuildDatas();
    TRepresentivePSCalcData* row = WaveRow(object, c);
    ASSERT_NE(row, nullptr);
    row->SetGeologicalAge(ecGeologicalAge::holocene);
    row->SetRockSoilType(ecRockSoilType::cray);
    auto* column = ColumnOf<TByNValueColumn2>(row, kByN2);
    ASSERT_EQ(column->GetSectionCount(), 1);
    // Only the N 10 row counts. The upper part of the cut row lies in the section but has no N
    // value, so it changes neither the average nor the count.
    EXPECT_DOUBLE_EQ(column->GetSection(0)->GetAverageNValue(), 10);
    EXPECT_EQ(column->GetSection(0)->GetCount(), 1);

    // The boundary moves: the section follows it, and the row across 4 m
    // is whole again.
    setBounds(other, {{c, 6.0}, {a, 12.0}});
    // The test sends the site change itself after writing the new boundaries; the organizer has to
    // react to it before the data set is recalculated.
    GetCurrentOrganizeManager()->BroadcastSiteChanged(2, other->GetId());
    object->Recalculate();
    // The column pointer from before the recalculation is still used here, so recalculating has to
    // keep the column object; its sections are fetched again.
    ASSERT_EQ(column->GetSectionCount(), 1);
    EXPECT_EQ(column->GetSection(0)->GetEdDepth().GetText(), QStringLiteral("6.00"));
    // C now reaches to 6 m and takes in the whole rows at 1.00, 3.85 and 5.00 m: (10 + 20 + 40) /
    // 3 = 23.33.
    EXPECT_NEAR(column->GetSection(0)->GetAverageNValue(), 70.0 / 3, 1e-9);
    // The middle of 0 to 6 m is 3 m. Holocene cray adds no further factor.
    EXPECT_NEAR(column->GetSection(0)->GetVs(), 69 * std::pow(70.0 / 3, 0.17) * std::pow(3.0, 0.2), 1e-9);

    // A reference depth edit recomputes at once; none below 2^-52.
    column->GetSection(0)->SetReferenceDepth(quarn::TDepth(3.0));
    // The depth counts relative to the reference depth: 3 m / 3 m = 1, so the depth term drops
    // out. Before this edit the term was 3^0.2, as with a reference depth of 1 m.
    EXPECT_NEAR(column->GetSection(0)->GetVs(), 69 * std::pow(70.0 / 3, 0.17), 1e-9);
    // The depth is divided by the reference depth, so 0 has to end in no value and not in an
    // infinite velocity.
    column->GetSection(0)->SetReferenceDepth(quarn::TDepth(0.0));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetSection(0)->GetVs()));
}

TEST_F(WaveNValueTest, NegativeRepresentativeNGivesNoValueAnywhere)
{
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::construction);
    rowA()->SetGeologicalAge(ecGeologicalAge::holocene);
    rowA()->SetRockSoilType(ecRockSoilType::sand);
    calc::TRepresentiveNValueCalcData* n = RowOf(nObject, a);
    // The user method lets a typed value replace the average of the SPT rows, which is how the
    // representative N value gets below zero.
    n->SetCalcMethod(ecCalcMethod::user);
    n->GetTypedResultColumn()->SetValue(-3);
    ASSERT_DOUBLE_EQ(n->GetResult(), -3);
    object->Recalculate();
    EXPECT_TRUE(quarn::IsNoValueDouble(byN()->GetResultValue()));
    // The column has no value because its only section has none, so there is nothing to average.
    EXPECT_TRUE(quarn::IsNoValueDouble(byN2()->GetResultValue()));
    EXPECT_TRUE(quarn::IsNoValueDouble(byN2()->GetSection(0)->GetVs()));
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
    object->Recalculate();
    EXPECT_TRUE(quarn::IsNoValueDouble(byN()->GetResultValue()));
    ASSERT_TRUE(SaveAndReopen());
    // Lower case catches NaN and INF in whatever spelling they were written. The text is read
    // after the save and reopen, so it covers what really went into the file.
    const QString text = WaveEntryText().toLower();
    EXPECT_FALSE(text.contains(QStringLiteral("nan")));
    EXPECT_FALSE(text.contains(QStringLiteral("inf")));
}

TEST_F(WaveNValueTest, StoredSptEditReachesBothMethodsAndAnnouncesOnce)
{
    // Start values under the road-bridge standard: cray with N 10 gives 100 × 10^(1/3) = 215.44.
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
    rowA()->SetRockSoilType(ecRockSoilType::cray);
    rowA()->SetGeologicalAge(ecGeologicalAge::holocene);
    EXPECT_NEAR(byN()->GetResultValue(), 100 * std::cbrt(10.0), 1e-9);
    TBroadcastCounter counter;
    // The calls made while setting up are dropped, so the counts below cover only the edit.
    windowCalls().clear();
    // N 10 and 10 become 27 and 27.
    Spt()->GetSptData(0)->SetValue(9, quarn::TValiant(27.0));
    Spt()->GetSptData(1)->SetValue(9, quarn::TValiant(27.0));
    Spt()->NotifyChanged();
    ASSERT_DOUBLE_EQ(RowOf(nObject, a)->GetResult(), 27);
    // The cube root of 27 is 3, so the velocity is 300; 27 is also above the limit of 25 for cray,
    // which brings the remark.
    EXPECT_NEAR(byN()->GetResultValue(), 300, 1e-9);
    EXPECT_EQ(byN()->GetComment(), QStringLiteral("N>25のため参考値"));
    EXPECT_DOUBLE_EQ(byN2()->GetSection(0)->GetAverageNValue(), 27);
    // Two edited rows and two methods still make one announcement for each sheet, because the N
    // value sheet passes its change on once.
    EXPECT_EQ(counter.Count(QStringLiteral("代表N値")), 1);
    EXPECT_EQ(counter.Count(kName), 1);
    const auto& calls = windowCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "5:代表せん断速度"), 1);

    // The N sheet's own broadcast alone brings the wave sheet along.
    counter.heard.clear();
    Spt()->GetSptData(0)->SetValue(9, quarn::TValiant(8.0));
    Spt()->GetSptData(1)->SetValue(9, quarn::TValiant(8.0));
    // No NotifyChanged this time. The recalculated N value sheet alone has to pull the wave sheet
    // along: N 8 gives 100 × 2 = 200, and the remark for N above 25 has to go.
    NSheet()->RecalculateAll();
    EXPECT_NEAR(byN()->GetResultValue(), 200, 1e-9);
    EXPECT_TRUE(byN()->GetComment().isEmpty());
    EXPECT_EQ(counter.Count(kName), 1);
}

TEST_F(WaveNValueTest, ChangedLayerReachesTheRowsWhileAnNValueMethodIsOn)
{
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
    rowA()->SetGeologicalAge(ecGeologicalAge::holocene);
    // The soil type is set on the layer and not on the row, because the test is about the row
    // following its layer.
    a->SetSoilType(ecRockSoilType::cray);
    object->Recalculate();
    EXPECT_NEAR(byN()->GetResultValue(), 100 * std::cbrt(10.0), 1e-9);
    a->SetSoilType(ecRockSoilType::sand);
    // The data set gets only the layer's id and has to reread the class: the factor falls from 100
    // to 80 and the velocity from 215.44 to 172.35. True means that the change concerned this data
    // set.
    EXPECT_TRUE(object->OnLayerChanged(2, a->GetId()));
    EXPECT_NEAR(byN()->GetResultValue(), 80 * std::cbrt(10.0), 1e-9);
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// Two data sets with every method on, cells, sections, a typed value and a
// reference, saved, reopened and saved again.
TEST_F(WaveNValueTest, EveryMethodOfTwoDataSetsSurvivesTheProjectFile)
{
    // The S velocities split layer A at 4 m and the P velocity covers it as one piece, so two S
    // pieces have to be found again after the reopen.
    AddInterval(site, 0.0, 4.0, ecPSType::s, 180);
    AddInterval(site, 4.0, 10.0, ecPSType::s, 240);
    AddInterval(site, 0.0, 10.0, ecPSType::p, 1600);
    Divide();
    object->SetMethods(true, true, true, true);
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::construction);
    rowA()->SetGeologicalAge(ecGeologicalAge::holocene);
    rowA()->SetRockSoilType(ecRockSoilType::sand);
    rowA()->SetCalcMethod(calc::representive_ps::ecCalcMethod::average);
    // Entry 1 of the S table is the velocity from the depth sections; the check of s1 against byN2
    // below relies on it.
    rowA()->GetSResultColumn()->SetSelectedIndex(1);
    byN2()->GetSection(0)->SetComment(QStringLiteral("区間"));
    group::TGroup* other = AddGroup(QStringLiteral("別"));
    other->AddSite(site->GetId());
    TRepresentivePSCalcObject* second = AddWaveSet(other, true, true, true, true);
    auto* user =
        ColumnOf<calc::representive_ps::TByPSUserColumn>(WaveRow(second, a), QStringLiteral("直接指定-参照値S波"));
    // The second data set takes its S velocity from the first one by id, so the file has to keep
    // this link intact even when ids change on loading.
    user->SetReference(object->GetId());
    auto* pUser =
        ColumnOf<calc::representive_ps::TByPSUserColumn>(WaveRow(second, a), QStringLiteral("直接指定-参照値P波"));
    pUser->SetUserValue(1234.5);
    // Entry 3 of the S table and entry 1 of the P table are the directly given values, here the
    // reference and the typed 1234.5.
    WaveRow(second, a)->GetSResultColumn()->SetSelectedIndex(3);
    WaveRow(second, a)->GetPResultColumn()->SetSelectedIndex(1);

    struct Seen {
        double s1, p1, s2, p2, byN, byN2;
    };
    // The data sets and the layer are parameters, so the same reading works on the objects from
    // before and after the reopen.
    auto seen = [&](TRepresentivePSCalcObject* one, TRepresentivePSCalcObject* two, TLayer* layer) {
        TRepresentivePSCalcData* r1 = WaveRow(one, layer);
        TRepresentivePSCalcData* r2 = WaveRow(two, layer);
        return Seen{r1->GetSResultValue(),
                    r1->GetPResultValue(),
                    r2->GetSResultValue(),
                    r2->GetPResultValue(),
                    ColumnOf<TByNValueColumn>(r1, kByN)->GetResultValue(),
                    ColumnOf<TByNValueColumn2>(r1, kByN2)->GetResultValue()};
    };
    const Seen before = seen(object, second, a);
    EXPECT_NEAR(before.s1, before.byN2, 1e-9);
    EXPECT_NEAR(before.s2, before.s1, 1e-9);
    EXPECT_DOUBLE_EQ(before.p2, 1234.5);
    EXPECT_DOUBLE_EQ(before.p1, 1600);

    ASSERT_TRUE(SaveAndReopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<calc::TRepresentivePSCalc*>(calcs()->FindByKind(5));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    // From here on the sheet, both data sets and the layer are looked up in the reopened document;
    // the pointers from before the save are not used again.
    TLayer* layer = Layer(QStringLiteral("A"));
    TRepresentivePSCalcObject* one = sheet->FindPSObjectByGroup(WholeGroup()->GetId());
    // The first data set is found by the whole group. The second is whichever of the two is left,
    // so their order in the sheet does not matter.
    TRepresentivePSCalcObject* two = sheet->GetPSObject(0) == one ? sheet->GetPSObject(1) : sheet->GetPSObject(0);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetNValueCalcCompliantStandard(), ecCompliantStandard::construction);
    const Seen after = seen(one, two, layer);
    EXPECT_NEAR(after.s1, before.s1, 1e-6);
    EXPECT_NEAR(after.p1, before.p1, 1e-6);
    EXPECT_NEAR(after.s2, before.s2, 1e-6);
    EXPECT_NEAR(after.p2, before.p2, 1e-6);
    EXPECT_NEAR(after.byN, before.byN, 1e-6);
    EXPECT_NEAR(after.byN2, before.byN2, 1e-6);
    TRepresentivePSCalcData* row = WaveRow(one, layer);
    EXPECT_EQ(row->GetCalcMethod(), calc::representive_ps::ecCalcMethod::average);
    EXPECT_EQ(ColumnOf<TByNValueColumn2>(row, kByN2)->GetSection(0)->GetComment(), QStringLiteral("区間"));
    EXPECT_EQ(ColumnOf<calc::representive_ps::TByPSColumn>(row, QStringLiteral("S波速度検層より"))->GetSpeedDataCount(),
              2);
    // Recomputed after the reopen, the values stay.
    one->Recalculate();
    two->Recalculate();
    const Seen again = seen(one, two, layer);
    EXPECT_NEAR(again.s1, before.s1, 1e-6);
    EXPECT_NEAR(again.s2, before.s2, 1e-6);
    EXPECT_NEAR(again.p2, before.p2, 1e-6);

    const QString path = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The ids may be renumbered by a load (the N sheet gains a data set
    // after the first one); everything else stays, the computed section
    // velocities included.
    const QString second_ = WaveEntryShape();
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    EXPECT_EQ(WaveEntryShape(), second_);
}

TEST_F(WaveNValueTest, AChangedStandardRecomputesTheDataSetAndAnnouncesOnce)
{
    object->SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
    rowA()->SetRockSoilType(ecRockSoilType::cray);
    rowA()->SetGeologicalAge(ecGeologicalAge::holocene);
    const double roadBridge = byN()->GetResultValue();
    // The road-bridge velocity is 215.44 and the construction one 211.51 for the same N 10, far
    // enough apart for the later checks to tell the standards.
    ASSERT_NEAR(roadBridge, 100 * std::cbrt(10.0), 1e-9);
    // Vs adopted from the representative N value (entry 2 of the S table).
    rowA()->GetSResultColumn()->SetSelectedIndex(2);
    ASSERT_NEAR(rowA()->GetSResultValue(), roadBridge, 1e-9);

    // The setup itself changes the document, so the flag and the recorded calls are reset before
    // the part under test.
    document()->SetModified(false);
    windowCalls().clear();
    TBroadcastCounter counter;
    // False reports that nothing changed; the document then stays unmodified and no announcement
    // goes out.
    EXPECT_FALSE(object->ChangeNValueCalcCompliantStandard(ecCompliantStandard::road_bridge));
    EXPECT_FALSE(document()->IsModified()) << "the same standard changes nothing";
    EXPECT_EQ(counter.Count(kName), 0);

    EXPECT_TRUE(object->ChangeNValueCalcCompliantStandard(ecCompliantStandard::construction));
    EXPECT_EQ(object->GetNValueCalcCompliantStandard(), ecCompliantStandard::construction);
    EXPECT_TRUE(document()->IsModified());
    // The velocity of the old standard does not stay.
    EXPECT_NE(byN()->GetResultValue(), roadBridge);
    EXPECT_FALSE(quarn::IsNoValueDouble(byN()->GetResultValue()));
    EXPECT_NEAR(rowA()->GetSResultValue(), byN()->GetResultValue(), 1e-9) << "the adopted Vs follows";
    EXPECT_EQ(counter.Count(kName), 1);
    const auto& calls = windowCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "5:代表せん断速度"), 1);

    // Copied from another data set, the standard recomputes as well.
    TRepresentivePSCalcObject other(WaveSheet());
    other.SetMethods(false, true, true, false);
    other.SetNValueCalcCompliantStandard(ecCompliantStandard::road_bridge);
    object->ApplySettingsFrom(other);
    EXPECT_NEAR(byN()->GetResultValue(), roadBridge, 1e-9);
}

TEST_F(WaveNValueTest, UsersRemarksAndRejectsMarkTheDocumentOnlyWhenTheyChange)
{
    // One pointer serves all the cases, so none of the changes may replace the section object, not
    // even the reject in the first case.
    TSection* section = byN2()->GetSection(0);
    ASSERT_NE(section, nullptr);
    // For one kind of edit, same repeats the present content, changed writes new content, and
    // stored reads back whether it arrived.
    struct Case {
        const char* name;
        std::function<bool()> same;
        std::function<bool()> changed;
        std::function<bool()> stored;
    };
    // The column and row cases read the present remark first instead of taking it to be empty; the
    // section remark starts empty. The cases run in this order on the same data, so the section is
    // already rejected when its remark changes.
    const std::vector<Case> cases{
        {"section reject", [&] { return section->ChangeReject(false); }, [&] { return section->ChangeReject(true); },
         [&] { return section->GetReject(); }},
        {"section remark", [&] { return section->ChangeComment(QString()); },
         [&] { return section->ChangeComment(QStringLiteral("確認")); },
         [&] { return section->GetComment() == QStringLiteral("確認"); }},
        {"N-and-depth remark", [&] { return byN2()->ChangeComment(byN2()->GetComment()); },
         [&] { return byN2()->ChangeComment(QStringLiteral("深度")); },
         [&] { return byN2()->GetComment() == QStringLiteral("深度"); }},
        {"representative-N remark", [&] { return byN()->ChangeComment(byN()->GetComment()); },
         [&] { return byN()->ChangeComment(QStringLiteral("代表")); },
         [&] { return byN()->GetComment() == QStringLiteral("代表"); }},
        {"row remark", [&] { return rowA()->ChangeRemark(rowA()->GetComment()); },
         [&] { return rowA()->ChangeRemark(QStringLiteral("層")); },
         [&] { return rowA()->GetComment() == QStringLiteral("層"); }},
    };
    for (const Case& c : cases) {
        // The previous case leaves the document modified, so the flag is cleared each time. The
        // unchanged edit has to come first: after the real change the flag would be set and could
        // no longer show that it did nothing.
        document()->SetModified(false);
        EXPECT_FALSE(c.same()) << c.name;
        EXPECT_FALSE(document()->IsModified()) << c.name;
        EXPECT_TRUE(c.changed()) << c.name;
        EXPECT_TRUE(document()->IsModified()) << c.name;
        EXPECT_TRUE(c.stored()) << c.name;
    }
}

} // namespace
} // namespace calctest
