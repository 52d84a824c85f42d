// A sheet made before a sheet it reads from: once that sheet is made and its
// data set added as its window adds one (one run, the sheet's name
// announced), the reader's rows take its values, without a reopening.

#include "Deformationtestsupport.h"
#include "Overburdentestsupport.h"

#include "calc/Calcmanager.h"
#include "calc/Overburdenstresslayer.h"
#include "calc/Representivepscolumn.h"
#include "calc/Shearresistanceanglecalc.h"
#include "calc/Shearresistanceanglecolumns.h"
#include "calc/Sourcesheet.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweightdata.h"
#include "calc/Viscositycalc.h"
#include "calc/Viscositycolumns.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace calctest {
namespace {

// A missing number is stored as a marker double, so presence has to be asked through
// IsNoValueDouble and not by comparing with zero.
bool hasValue(double value)
{
    return !quarn::IsNoValueDouble(value);
}

// Walks the columns in order and returns the first whose dynamic type is Column, or null when none
// matches. The loop condition tests the row first, so a null row also ends in null. Callers can
// therefore pass RowOf's answer straight in and assert on the column alone. The row keeps the
// ownership of what is returned.
template <typename Column> Column* columnOf(calc::TBasicCalcData* row)
{
    for (int i = 0; row && i < row->GetColumnCount(); ++i)
        if (auto* column = dynamic_cast<Column*>(row->GetColumn(i)))
            return column;
    return nullptr;
}

// Layer A of sand to 10 m at one site, N 10 from one SPT row; no N sheet.
class LateNSheetTest : public DeformationTest {
protected:
    // Registers the makers of the real sheets for kinds 4 and 3. The tests below cast what
    // GetOrCreate returns for these kinds to the real classes. GoogleTest runs the constructor
    // before SetUp, so the makers are in place before a test asks for a sheet.
    LateNSheetTest()
        : realShear_(std::vector<int32_t>{4}, [](int32_t) { return calc::MakeShearResistanceAngleCalc(); }),
          realViscosity_(std::vector<int32_t>{3}, [](int32_t) { return calc::MakeViscosityCalc(); })
    {
    }
    void SetUp() override
    {
        DeformationTest::SetUp();
        a = Layer(QStringLiteral("A"));
        a->SetSoilType(ecRockSoilType::sand);
        site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}});
        AddRow(site, a, 10, 300);
        // The premise of each test built on this fixture: had the set-up already made the N sheet,
        // the "nothing yet" checks would say nothing about a late source.
        ASSERT_EQ(calcs()->FindByKind(1), nullptr);
    }
    // As the N window adds its first data set.
    void MakeNSheet()
    {
        // The run is a local, so it covers both the adding and the announcement and ends when the
        // function returns. Callers look at the reader only after that. The data set is added
        // before the name is announced, so that listeners find it when they look.
        calc::TAnnouncementRun run(calcs());
        nObject = AddDataSet();
        NSheet()->Announce(NSheet()->GetAnnouncedName());
    }
    // The reader's value has none before the N sheet and the expected one
    // after.
    void ExpectFilledByTheNSheet(const std::function<double()>& value, double expected, const char* what)
    {
        // Takes a function and not a number, because the same reading is made twice, before and
        // after the N sheet appears. Nothing here recalculates the reader, so a value on the
        // second reading can only have come through the announcement. The N row itself is checked
        // to hold 10 in between, which tells a broken source from a reader that did not follow. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        EXPECT_FALSE(hasValue(value())) << what << ": nothing to read yet";
        MakeNSheet();
        ASSERT_NE(nObject, nullptr);
        auto* nRow = dynamic_cast<calc::TRepresentiveNValueCalcData*>(nObject->FindDataByLayer(a->GetId()));
        ASSERT_NE(nRow, nullptr);
        ASSERT_DOUBLE_EQ(nRow->GetResult(), 10);
        EXPECT_NEAR(value(), expected, 1e-9) << what;
    }

private:
    // Held as members so that both makers last as long as the fixture, through the whole test
    // body.
    calc::TScopedCalcMaker realShear_;
    calc::TScopedCalcMaker realViscosity_;
};

// Each deformation kind by the N value, its sheet alone before the N sheet.
class LateNSheetModulusTest : public LateNSheetTest, public ::testing::WithParamInterface<int> {};

// The parameter is the kind of the deformation sheet. The column is fetched before the N sheet
// exists and read again afterwards through the same pointer, so the row has to be filled in place:
// a rebuild that replaced its columns would leave this pointer dangling.
TEST_P(LateNSheetModulusTest, NValueColumnFollowsTheNSheetMadeLater)
{
    calc::TBasicDeformationModulusCalcObject* object = AddSet(GetParam());
    ASSERT_NE(object, nullptr);
    auto* column = columnOf<calc::deformation_modulus::TByNValueColumn>(RowOf(object, a));
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->GetNValueText().isEmpty());
    ExpectFilledByTheNSheet([&] { return column->GetNValue(); }, 10, "N");
    EXPECT_FALSE(column->GetNValueText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LateNSheetModulusTest, ::testing::Values(6, 7, 8, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest needs a different name for each parameter. A kind added
                             // to the list above without a case here falls to the default and
                             // repeats "E", which collides with the name for 9.
                             switch (info.param) {
                             case 6:
                                 return std::string("E0");
                             case 7:
                                 return std::string("Ed");
                             case 8:
                                 return std::string("Es");
                             default:
                                 return std::string("E");
                             }
                         });

// Walks through the reasons from the outermost inwards: no sheet, then a sheet without this data
// set, then a data set without this layer. The steps build on each other, so their order matters.
TEST_F(LateNSheetTest, MissingTextNamesTheSheetTheDataSetOrTheLayer)
{
    calc::TBasicDeformationModulusCalcObject* object = AddSet(7);
    ASSERT_NE(object, nullptr);
    calc::TBasicCalcData* row = RowOf(object, a);
    ASSERT_NE(row, nullptr);
    const int32_t whole = WholeGroup()->GetId();
    // No site contains this layer, so the N data set made further down gets no row for it.
    TLayer* unused = Layer(QStringLiteral("Z"));
    struct TCase {
        int32_t kind;
        const char* missing;
    };
    // Only the sheet of kind 7 has been made so far, so each of these four sources fails at the
    // first level, the sheet.
    for (const TCase& c :
         {TCase{1, "「代表N値」の計算シートがありません"}, TCase{2, "「単位体積重量」の計算シートがありません"},
          TCase{5, "「代表せん断速度」の計算シートがありません"}, TCase{101, "「上載圧」の計算シートがありません"}})
        EXPECT_EQ(calc::MissingSourceText(c.kind, whole, a->GetId()), QString::fromUtf8(c.missing)) << c.kind;
    EXPECT_EQ(calc::MissingSourceText(1, row), QStringLiteral("「代表N値」の計算シートがありません"));
    // The reason takes the place of an empty text only; a text that is already there, such as
    // "12", passes through unchanged.
    EXPECT_EQ(calc::SourceCellText(1, row, QString()), QStringLiteral("「代表N値」の計算シートがありません"));
    EXPECT_EQ(calc::SourceCellText(1, row, QStringLiteral("12")), QStringLiteral("12")) << "a value is shown";
    EXPECT_TRUE(calc::MissingSourceText(1, quarn::NoValueInt, a->GetId()).isEmpty()) << "no data set: nothing to say";
    EXPECT_TRUE(calc::MissingSourceText(1, nullptr).isEmpty());

    // The N sheet with another data set only.
    group::TGroup* other = AddGroup(QStringLiteral("別"));
    // The second group holds the same site, so its N data set has a row for layer A. The answer
    // must still be "no data set", as the lookup goes by the row's own data set and not by the
    // layer alone.
    other->AddSite(site->GetId());
    AddDataSet(other);
    EXPECT_EQ(calc::MissingSourceText(1, row), QStringLiteral("「代表N値」にこのデータセットがありません"));

    MakeNSheet();
    EXPECT_TRUE(calc::MissingSourceText(1, row).isEmpty());
    EXPECT_EQ(calc::MissingSourceText(1, whole, unused->GetId()), QStringLiteral("「代表N値」にこの層がありません"));
    // A row without a value says nothing: the N sheet is there.
    EXPECT_TRUE(calc::SourceCellText(1, row, QString()).isEmpty());
}

TEST_F(LateNSheetTest, EdMadeFirstShowsEnOnceTheNSheetIsComputed)
{
    calc::TBasicDeformationModulusCalcObject* object = AddSet(7);
    ASSERT_NE(object, nullptr);
    auto* column = columnOf<calc::deformation_modulus::TByNValueColumn>(RowOf(object, a));
    ASSERT_NE(column, nullptr);
    EXPECT_FALSE(hasValue(column->GetEx()));
    // Emptied right before the N sheet is made, so that an entry for kind 7 found at the end was
    // caused by that and not by adding the Ed data set.
    windowCalls().clear();
    MakeNSheet();
    EXPECT_DOUBLE_EQ(column->GetNValue(), 10);
    ASSERT_TRUE(hasValue(column->GetEx()));
    EXPECT_TRUE(hasValue(RowOf(object, a)->GetResult()));
    // The Ed window hears of its new values.
    EXPECT_FALSE(WindowTextsOf(7).empty());
}

TEST_F(LateNSheetTest, ShearResistanceAngleByNValue)
{
    auto* sheet = dynamic_cast<calc::TShearResistanceAngleCalc*>(calcs()->GetOrCreate(4));
    ASSERT_NE(sheet, nullptr);
    // The object is built by hand: group and methods first, then the rows made from them, then the
    // calculation, and only then is it added to the sheet. The calculation thus runs while there
    // is no N value to read. Only the fourth method is on, and the row must then hold a
    // TByNValueColumn.
    auto object = std::make_shared<calc::TShearResistanceAngleCalcObject>(sheet);
    object->SetGroup(WholeGroup()->GetId());
    object->SetMethods(false, false, false, true, false, false);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    auto* row = dynamic_cast<calc::TShearResistanceAngleCalcData*>(object->FindDataByLayer(a->GetId()));
    ASSERT_NE(row, nullptr);
    auto* column = row->FindColumn<calc::shear_resistance_angle::TByNValueColumn>();
    ASSERT_NE(column, nullptr);
    ExpectFilledByTheNSheet([&] { return column->GetNValue(); }, 10, "φ");
    // Having N is not enough: the angle derived from it and the row's final result must be filled
    // too.
    EXPECT_TRUE(hasValue(column->GetResult()));
    EXPECT_TRUE(hasValue(row->GetResult()));
}

// Reads the row's result and not an N column, so the expected figure is the table's 17 for sand at
// N 10 and not the 10 itself. It passes only if the table lookup is made again after the N sheet
// arrives.
TEST_F(LateNSheetTest, UnitWeightFromTheTableAtTheNValue)
{
    auto* sheet = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
    ASSERT_NE(sheet, nullptr);
    auto object = std::make_shared<calc::TUnitVolumeWeightCalcObject>(sheet);
    object->SetGroup(WholeGroup()->GetId());
    object->SetMethods(false, calc::by_table::ecCalcMethod::by_construction, false, false, true, false);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    auto* row = dynamic_cast<calc::TUnitVolumeWeightCalcData*>(object->FindDataByLayer(a->GetId()));
    ASSERT_NE(row, nullptr);
    ExpectFilledByTheNSheet([&] { return row->GetResult(); }, 17, "γt");
}

TEST_F(LateNSheetTest, WaveVelocityByNValue)
{
    auto* sheet = dynamic_cast<calc::TRepresentivePSCalc*>(calcs()->GetOrCreate(5));
    ASSERT_NE(sheet, nullptr);
    auto object = std::make_shared<calc::TRepresentivePSCalcObject>(sheet);
    object->SetGroup(WholeGroup()->GetId());
    // Here the N value method is the second of four flags; the position differs from the six-flag
    // sheets of the other tests.
    object->SetMethods(false, true, false, false);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    calc::TRepresentivePSCalcData* row = object->FindPSDataByLayer(a->GetId());
    ASSERT_NE(row, nullptr);
    auto* column = columnOf<calc::representive_ps::TByNValueColumn>(row);
    ASSERT_NE(column, nullptr);
    ExpectFilledByTheNSheet([&] { return column->GetNValue(); }, 10, "Vs");
}

TEST_F(LateNSheetTest, CohesionByNValue)
{
    auto* sheet = dynamic_cast<calc::TViscosityCalc*>(calcs()->GetOrCreate(3));
    ASSERT_NE(sheet, nullptr);
    auto object = std::make_shared<calc::TViscosityCalcObject>(sheet);
    object->SetGroup(WholeGroup()->GetId());
    // The fourth of six flags, as for the shear resistance angle.
    object->SetMethods(false, false, false, true, false, false);
    object->RebuildDatas();
    object->Recalculate();
    sheet->AddObject(object);
    auto* row = dynamic_cast<calc::TViscosityCalcData*>(object->FindDataByLayer(a->GetId()));
    ASSERT_NE(row, nullptr);
    auto* column = columnOf<calc::viscosity::TByNValueColumn>(row);
    ASSERT_NE(column, nullptr);
    ExpectFilledByTheNSheet([&] { return column->GetNValue(); }, 10, "c");
}

// Layer A to 10 m, the water at 3 m; the stress sheet's location first.
class LateUnitWeightTest : public OverburdenTest {};

TEST_F(LateUnitWeightTest, StressesFollowTheUnitWeightSheetMadeLater)
{
    TLayer* a = Layer(QStringLiteral("A"));
    TSite* site = SiteWithLayers(QStringLiteral("No.1"), {{a, 10.0}}, 3.0);
    ASSERT_EQ(calcs()->FindByKind(2), nullptr);
    calc::TOverburdenStressCalcObject* set = AddStressSet();
    // BuildLayersFromSite returns the id of the location it made, which FindDataById turns into
    // the row.
    auto* location =
        dynamic_cast<calc::TOverburdenStressCalcData*>(set->FindDataById(set->BuildLayersFromSite(site->GetId())));
    ASSERT_NE(location, nullptr);
    calc::overburden_stress::TOsLayer* entry = location->GetLayer(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(hasValue(entry->GetUnitWeight()));
    EXPECT_FALSE(hasValue(location->GetWholeStressAtDepth(quarn::TDepth(10.0))));

    // Declared outside the block because the checks need it after the run has ended, and the
    // closing brace is what ends the run.
    calc::TUnitVolumeWeightCalcData* weight = nullptr;
    {
        // As the unit-weight window adds its data set and a typed value.
        calc::TAnnouncementRun run(calcs());
        weight = UnitWeightRow(a, 18);
        ASSERT_NE(weight, nullptr);
        calc::TBasicCalc* sheet = calcs()->FindByKind(2);
        // Calculate first, then announce: the stress sheet reads the weight when it hears the
        // name, so the 18 has to be settled by then.
        sheet->RecalculateAll();
        sheet->Announce(sheet->GetAnnouncedName());
    }
    // The entry must be tied to the weight row by id, not merely show the same number.
    EXPECT_EQ(entry->GetUnitWeightDataId(), weight->GetId());
    EXPECT_DOUBLE_EQ(entry->GetUnitWeight(), 18);
    // 18 over 10 m alone would be 180. The other 7 match the 7 m below the water at 3 m, one more
    // per metre: 3 × 18 + 7 × 19 = 54 + 133 = 187.
    EXPECT_NEAR(location->GetWholeStressAtDepth(quarn::TDepth(10.0)), 187, 1e-9);
}

} // namespace
} // namespace calctest
