// The cohesion sheet: made by kind, its columns by laboratory tests, by N
// value and by general values, the result rules, the rows and data sets.

#include "Viscositytestsupport.h"

#include "calc/Rocksoiltype.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "organize/Basicdata.h"

#include <cmath>
#include <functional>

using namespace calctest;
using calc::TViscosityCalcData;
using calc::TViscosityCalcObject;
using calc::viscosity::ecNValueCalcMethod;
using namespace calc::viscosity;

namespace {

// The sentinel is compared with EXPECT_EQ throughout, so it has to equal itself and cannot be a
// NaN. The std::isfinite check in NValueFormulas also runs on rows without a value, so it has to
// be finite too.
constexpr double kNone = quarn::NoValueDouble;

// The names are decoded as UTF-8 because the expected captions are Japanese literals. The order of
// the list counts, since it is compared whole with the column names of a row.
QStringList captions(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromUtf8(name));
    return list;
}

} // namespace

// Shared fixture for the cohesion tests. A test calls SetUpLayer first and then assigns the result
// of AddVDataSet to object, so that the layer, its site and the N data set exist when the cohesion
// rows are made. Later data, such as laboratory samples, reaches the columns through
// RecalculateAll on the cohesion sheet.
class CohesionTest : public ViscosityTest {
protected:
    // Layer A (cray, natural ground) down to 10 m at one site of the whole
    // data set, with SPT rows giving the representative N.
    void SetUpLayer(std::initializer_list<double> blows, ecRockSoilType soil = ecRockSoilType::cray)
    {
        a = SoilLayer(QStringLiteral("A"), soil);
        site = SiteWithLayers(QStringLiteral("B-1"), {{a, 10.0}});
        for (double count : blows)
            AddRow(site, a, count, 300);
        // The N data set is added after the SPT rows, so the blow counts are already in place when
        // it is made. One row per count is added: {10, 10} gives a representative N of 10.
        nObject = AddDataSet();
    }
    // Needs both object and a, so it is usable only after SetUpLayer and after the test has set
    // object. It looks the row up anew on each call.
    TViscosityCalcData* Row() { return VRowOf(object, a); }

    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
    // Stays null after SetUpLayer. Each test creates the cohesion data set itself, so that it can
    // choose the moment and the switches.
    TViscosityCalcObject* object = nullptr;
};

TEST_F(CohesionTest, SheetByKindAndTheDefaultRow)
{
    calc::TViscosityCalc* sheet = VSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetKind(), 3);
    EXPECT_EQ(sheet->GetName(), QStringLiteral("粘着力"));
    EXPECT_EQ(sheet->GetCalcName(), QStringLiteral("粘着力"));
    EXPECT_EQ(sheet->GetUnit(), QStringLiteral("kN/m^2"));
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sub_decimal_1);
    // Has to come before AddVDataSet below, as it checks that the sheet starts without data sets.
    EXPECT_EQ(sheet->GetObjectCount(), 0);

    SetUpLayer({10, 10});
    object = AddVDataSet();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetNValueCalcMethod(), ecNValueCalcMethod::osaki);
    TViscosityCalcData* row = Row();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(ColumnNames(row), captions({"代表N値より", "直接指定・参照値", "粘着力"}));
    // 3 is a method number, not a position in the row: the N value column stands first of the
    // three columns here. SwitchesReachTheirOwnColumns compares the same getter with the Method
    // constants.
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), 3);
    EXPECT_EQ(ColumnOf<TByNValueColumn>(row)->GetNValue(), 10.0);
    // The default formula is osaki, whose expected values in these tests fit 20 + 2.5 * N: N = 10
    // gives 45, and N = 20 gives 70 in the rock test.
    EXPECT_DOUBLE_EQ(row->GetResult(), 45.0);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("45.0"));
    // An index past the end or below zero gives null and not a crash. This data set has a single
    // layer and so no row 5.
    EXPECT_EQ(object->GetData(5), nullptr);
    EXPECT_EQ(object->GetData(-1), nullptr);
}

// Runs each N value formula on N = 10. Terzaghi-Peck gives 6.25 * 10 = 62.5, osaki 20 + 2.5 * 10 =
// 45, the old road bridge formula multiplier * N = 6 * 10 = 60, and the user formula whatever its
// text yields, here 10 * 5 = 50. A missing multiplier, a name the formula does not know,
// unbalanced brackets, a division by zero (10 - 10) and the undefined method all have to end in no
// value.
TEST_F(CohesionTest, NValueFormulas)
{
    SetUpLayer({10});
    object = AddVDataSet();
    TViscosityCalcData* row = Row();
    auto* column = ColumnOf<TByNValueColumn>(row);
    ASSERT_NE(column, nullptr);
    struct Case {
        ecNValueCalcMethod method;
        const char* formula;
        double multiplier;
        double expected;
    } cases[] = {
        {ecNValueCalcMethod::terzaghi_peck, "", 6.0, 62.5},
        {ecNValueCalcMethod::osaki, "", 6.0, 45.0},
        {ecNValueCalcMethod::old_road_bridge_standard, "", 6.0, 60.0},
        {ecNValueCalcMethod::old_road_bridge_standard, "", kNone, kNone},
        {ecNValueCalcMethod::user_define, "$N値*5", 6.0, 50.0},
        {ecNValueCalcMethod::user_define, "$深度*5", 6.0, kNone},
        {ecNValueCalcMethod::user_define, "(($N値", 6.0, kNone},
        {ecNValueCalcMethod::user_define, "1/($N値-10)", 6.0, kNone},
        {ecNValueCalcMethod::undefined, "", 6.0, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        SCOPED_TRACE(c.formula);
        // A good value first, so that a failing case must clear it.
        object->SetNValueCalcMethod(ecNValueCalcMethod::terzaghi_peck);
        // The multiplier and the formula text are set while another method is active, and the
        // method comes last. Its setter recalculates, so the result is worked out with both inputs
        // of the case in place.
        object->SetOldRoadBridgeMul(c.multiplier);
        object->SetCalcExpression(QString::fromUtf8(c.formula));
        object->SetNValueCalcMethod(c.method);
        EXPECT_EQ(column->GetResult(), c.expected);
        EXPECT_EQ(row->GetResult(), c.expected);
        // Guards the division by zero case: an infinity must not reach the row. It holds for the
        // failing cases as well because the no-value sentinel is itself finite.
        EXPECT_TRUE(std::isfinite(row->GetResult()));
    }
    // The unparsable text is kept as typed.
    object->SetCalcExpression(QStringLiteral("(($N値"));
    // Storing the text is separate from evaluating it. A formula that yields no value can still be
    // read back for the user to correct.
    EXPECT_EQ(object->GetCalcExpression(), QStringLiteral("(($N値"));
}

TEST_F(CohesionTest, UserFormulaWithNEight)
{
    // With N = 8 the formula gives 8 * 5 = 40, so the value comes from the actual N of the layer.
    SetUpLayer({8});
    object = AddVDataSet();
    object->SetCalcExpression(QStringLiteral("$N値*5"));
    object->SetNValueCalcMethod(ecNValueCalcMethod::user_define);
    EXPECT_DOUBLE_EQ(Row()->GetResult(), 40.0);
}

TEST_F(CohesionTest, AnNValueThatIsGoneTakesItsCohesionAlong)
{
    SetUpLayer({10});
    object = AddVDataSet();
    ASSERT_DOUBLE_EQ(Row()->GetResult(), 45.0);
    // The SPT row rejected: no N, no cohesion from it.
    nObject->GetRow(0)->GetNValue(0)->SetReject(true);
    // Only the N sheet is recalculated here. The cohesion column and the adopted row result have
    // to follow from its change notice, without a call on the cohesion sheet.
    NSheet()->RecalculateAll();
    EXPECT_EQ(ColumnOf<TByNValueColumn>(Row())->GetNValue(), kNone);
    EXPECT_EQ(ColumnOf<TByNValueColumn>(Row())->GetResult(), kNone);
    EXPECT_EQ(Row()->GetResult(), kNone);
}

TEST_F(CohesionTest, ADeletedNRowLeavesTheValue)
{
    SetUpLayer({10});
    object = AddVDataSet();
    auto* column = ColumnOf<TByNValueColumn>(Row());
    ASSERT_DOUBLE_EQ(column->GetResult(), 45.0);
    // Change code 3 stands for a deleted N row. The column returns false and keeps its 45, whereas
    // codes 2 and 4 in these tests drop the value.
    EXPECT_FALSE(column->OnChange(3, 1, nullptr));
    EXPECT_DOUBLE_EQ(column->GetResult(), 45.0);
    // Any other change drops the value until the sheet recalculates.
    column->OnChange(4, 1, nullptr);
    EXPECT_EQ(column->GetResult(), kNone);
    VSheet()->RecalculateAll();
    EXPECT_DOUBLE_EQ(column->GetResult(), 45.0);
}

// With rock formulas on, the class of the row picks the formula, and the column comment names the
// rock group used. With them off, the column falls back to the soil formula while the row adopts
// nothing.
TEST_F(CohesionTest, RockFormulasAndTheirNotes)
{
    SetUpLayer({20});
    object = AddVDataSet();
    TViscosityCalcData* row = Row();
    object->SetRockCalc(true);
    struct Case {
        ecRockSoilType type;
        double expected;
        const char* note;
    } cases[] = {
        {ecRockSoilType::andesite, 68.8121, "安山岩として計算"},
        {ecRockSoilType::sandstone_or, 40.4837, "砂岩・れき岩・深成岩類として計算"},
        {ecRockSoilType::mudstone_or, 99.5266, "泥岩・凝灰岩・凝灰角礫岩として計算"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto* column = ColumnOf<TByNValueColumn>(row);
        // An earlier comment is put in first to show that the rock note replaces the whole column
        // comment and is not appended to it.
        column->SetComment(QStringLiteral("前の備考"));
        row->SetRockSoilType(c.type);
        object->Recalculate();
        // The second pass checks that recalculating is repeatable: the note must not pile up.
        object->Recalculate();
        EXPECT_NEAR(column->GetResult(), c.expected, 5e-5);
        EXPECT_EQ(column->GetComment(), QString::fromUtf8(c.note));
        // The row result is held to one decimal, so it may differ from the column by up to half of
        // 0.1. For andesite 68.8121 becomes 68.8, a difference of 0.0121.
        EXPECT_NEAR(row->GetResult(), c.expected, 0.05);
    }
    // Rock formulas off: the soil formula, the rock note gone, and the result
    // rule adopts nothing for a rock row.
    row->SetRockSoilType(ecRockSoilType::andesite);
    // This setter recalculates by itself, so the comment is checked straight after it.
    object->SetRockCalc(false);
    EXPECT_EQ(ColumnOf<TByNValueColumn>(row)->GetComment(), QString());
    // Free text in front of a leftover rock note. Only the note may be cut off, so what the user
    // wrote survives the recalculation.
    ColumnOf<TByNValueColumn>(row)->SetComment(QStringLiteral("自由記述安山岩として計算"));
    object->Recalculate();
    EXPECT_DOUBLE_EQ(ColumnOf<TByNValueColumn>(row)->GetResult(), 70.0);
    EXPECT_EQ(ColumnOf<TByNValueColumn>(row)->GetComment(), QStringLiteral("自由記述"));
    // The column still holds 70 (20 + 2.5 * 20), but the row adopts no value. The note speaks of a
    // cohesion of 0, yet the stored result is the no-value sentinel and not 0.0, and the method
    // choice is cleared.
    EXPECT_EQ(row->GetResult(), kNone);
    EXPECT_EQ(row->GetComment(), QStringLiteral("岩石の粘着力は0とした"));
    EXPECT_TRUE(quarn::IsNoValue(row->GetTypedResultColumn()->GetSelectCol()));
}

TEST_F(CohesionTest, OwnUnknownClassAndTheLayerClass)
{
    SetUpLayer({10}, ecRockSoilType::kanto_loam);
    object = AddVDataSet();
    TViscosityCalcData* row = Row();
    // The row has no class of its own yet, so the class comes from the layer. A kanto_loam layer
    // is expected to read as sandy_soil here, so the effective class need not equal the enumerator
    // set on the layer.
    EXPECT_EQ(GetEffectiveRockSoilType(*row), ecRockSoilType::sandy_soil);
    row->SetRockSoilType(ecRockSoilType::unknown);
    // An explicit unknown counts as the row's own class and does not fall back to the layer. The
    // value that hands the choice back is by_layer.
    EXPECT_EQ(GetEffectiveRockSoilType(*row), ecRockSoilType::unknown);
}

// Fixture with all methods on except general values, and N = 10 as a fallback source. Samples are
// added by the tests after the data set exists, so each test has to recalculate the sheet before
// it reads a laboratory column.
class CohesionLabTest : public CohesionTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because SetUpLayer already adds layers, sites and rows
        // to the documents.
        CohesionTest::SetUp();
        SetUpLayer({10});
        object = AddVDataSet();
        object->SetMethods(true, true, true, true, false, true);
    }
};

// The column takes half the mean of the uniaxial strengths that are not rejected: (100 + 60) / 2 /
// 2 = 40. Without the first it is 60 / 2 = 30, without the second 100 / 2 = 50.
TEST_F(CohesionLabTest, UniaxialHalfTheMeanAndRejection)
{
    AddQu(site, a, {"100", "60"});
    VSheet()->RecalculateAll();
    TViscosityCalcData* row = Row();
    auto* column = ColumnOf<TByUniaxialCompressionColumn>(row);
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetSourceCount(), 2);
    EXPECT_DOUBLE_EQ(column->GetResult(), 40.0);
    row->GetTypedResultColumn()->SetSelectedIndex(MethodUniaxial);
    EXPECT_DOUBLE_EQ(row->GetResult(), 40.0);

    TBroadcastCounter counter;
    // Texts gathered while the data was built are dropped, and the counter is made only now, so
    // both record just the single rejection that follows.
    windowTexts.clear();
    column->SetSourceReject(0, true);
    EXPECT_DOUBLE_EQ(column->GetResult(), 30.0);
    // Rejecting a source recalculates the column and the adopted row result at once, with one
    // broadcast for the sheet. No RecalculateAll is needed.
    EXPECT_DOUBLE_EQ(row->GetResult(), 30.0);
    EXPECT_EQ(counter.Count(QStringLiteral("粘着力")), 1);
    EXPECT_EQ(windowTexts, std::vector<std::string>{"粘着力"});
    column->SetSourceReject(0, false);
    column->SetSourceReject(1, true);
    EXPECT_DOUBLE_EQ(row->GetResult(), 50.0);
    // Both rejected: no value, and the row adopts none (not the old 50).
    column->SetSourceReject(0, true);
    EXPECT_EQ(column->GetResult(), kNone);
    EXPECT_EQ(row->GetResult(), kNone);

    // Recollecting keeps the flags of the sources that still qualify.
    VSheet()->RecalculateAll();
    ASSERT_EQ(column->GetSourceCount(), 2);
    // The sources are collected again here, yet the rejection made by hand has to carry over to
    // the same sample.
    EXPECT_TRUE(column->GetSource(0)->GetReject());
}

TEST_F(CohesionLabTest, UniaxialSamplesThatLeaveTheLayer)
{
    TLayer* other = SoilLayer(QStringLiteral("B"), ecRockSoilType::silt);
    AddQu(site, a, {"100"});
    VSheet()->RecalculateAll();
    auto* column = ColumnOf<TByUniaxialCompressionColumn>(Row());
    ASSERT_DOUBLE_EQ(column->GetResult(), 50.0);
    // The last sample of the layer moves elsewhere: nothing is left here.
    for (int i = 0; i < GetCurrentSampleIdManager()->GetSampleCount(); ++i)
        GetCurrentSampleIdManager()->GetSample(i)->SetLayerId(other->GetId());
    RefreshTestData();
    VSheet()->RecalculateAll();
    EXPECT_EQ(column->GetSourceCount(), 0);
    // The old 50 must not linger once the source list is empty: no sources means no value, not the
    // last one.
    EXPECT_EQ(column->GetResult(), kNone);
}

// The second B0521 row has no cohesion entry and is left out of both the count and the mean: (20 +
// 31) / 2 = 25.5 from two sources. Counting it as zero would give 17.
TEST_F(CohesionLabTest, TriaxialMeanSkipsRowsWithoutCohesion)
{
    TestRow(QStringLiteral("B0521"), Sample(site, a), {{"total_stress_regular_compression_c", "20"}});
    TestRow(QStringLiteral("B0521"), Sample(site, a), {{"total_stress_regular_compression_f", "30"}});
    TestRow(QStringLiteral("B0521"), Sample(site, a), {{"total_stress_regular_compression_c", "31"}});
    TestRow(QStringLiteral("B0560"), Sample(site, a), {{"total_stress_regular_compression_c", "12"}});
    VSheet()->RecalculateAll();
    TViscosityCalcData* row = Row();
    auto* triaxial = ColumnOf<TByTriaxialCompressionColumn>(row);
    ASSERT_NE(triaxial, nullptr);
    EXPECT_EQ(triaxial->GetSourceCount(), 2);
    EXPECT_DOUBLE_EQ(triaxial->GetResult(), 25.5);
    EXPECT_EQ(triaxial->GetValueText(), QStringLiteral("25.5"));
    auto* shear = ColumnOf<TByShearTestColumn>(row);
    ASSERT_NE(shear, nullptr);
    // The B0560 row belongs to the shear test column, not to the triaxial one. It is listed there
    // as a source, but its entry under this key gives the column no value, so a source count above
    // zero does not imply a result.
    EXPECT_EQ(shear->GetSourceCount(), 1);
    EXPECT_EQ(shear->GetResult(), kNone);
    row->GetTypedResultColumn()->SetSelectedIndex(MethodTriaxial);
    EXPECT_DOUBLE_EQ(row->GetResult(), 25.5);
}

// Each switch is turned on alone to prove that no two arguments are swapped. With several on, the
// columns follow a fixed order that differs from the argument order: triaxial stands before
// uniaxial, and the first column shown becomes the adopted method. With none on, only the result
// column is left and nothing is adopted.
TEST_F(CohesionLabTest, SwitchesReachTheirOwnColumns)
{
    // SetMethods takes (uniaxial, triaxial, shear test, N value, table, user).
    struct Case {
        bool on[6];
        const char* columns;
        int selected;
        int offset;
    } cases[] = {
        {{true, false, false, false, false, false}, "一軸圧縮強さより|粘着力", MethodUniaxial, -1},
        {{false, true, false, false, false, false}, "三軸圧縮試験より|粘着力", MethodTriaxial, -1},
        {{false, false, true, false, false, false}, "せん断試験より|粘着力", MethodShearTest, -1},
        {{false, false, false, true, false, false}, "代表N値より|粘着力", MethodNValue, -1},
        {{false, false, false, false, true, false}, "一般値より|粘着力", MethodTable, -1},
        {{false, false, false, false, false, true}, "直接指定・参照値|粘着力", MethodUser, -1},
        {{false, false, false, false, false, false}, "粘着力", quarn::NoValueInt, 0},
        {{true, true, false, true, false, true},
         "三軸圧縮試験より|一軸圧縮強さより|代表N値より|直接指定・参照値|粘着力",
         MethodTriaxial,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        object->SetMethods(c.on[0], c.on[1], c.on[2], c.on[3], c.on[4], c.on[5]);
        TViscosityCalcData* row = Row();
        EXPECT_EQ(ColumnNames(row).join(QLatin1Char('|')), QString::fromUtf8(c.columns));
        EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), c.selected);
        EXPECT_EQ(row->GetTypedResultColumn()->GetOffset(), c.offset);
        QStringList names = *object->GetColumnNames();
        // The data set builds its own list of captions, which has to agree in names and order with
        // the columns of the row.
        EXPECT_EQ(names.join(QLatin1Char('|')), QString::fromUtf8(c.columns));
    }
}

TEST_F(CohesionLabTest, ARebuildKeepsTheColumnsOfMethodsThatStayOn)
{
    AddQu(site, a, {"100", "60"});
    VSheet()->RecalculateAll();
    TViscosityCalcData* row = Row();
    auto* uniaxial = ColumnOf<TByUniaxialCompressionColumn>(row);
    uniaxial->SetSourceReject(0, true);
    uniaxial->SetSourceComment(1, QStringLiteral("良好"));
    row->GetTypedResultColumn()->SetSelectedIndex(MethodUniaxial);
    ColumnOf<calc::TByUserColumn>(row)->SetUserValue(12.0);
    object->SetMethods(true, false, false, true, false, false);
    // Compares pointers: the column object itself has to survive the rebuild, not merely an equal
    // copy. Its rejections and source comments live on that object and would be lost if it were
    // made anew.
    EXPECT_EQ(ColumnOf<TByUniaxialCompressionColumn>(row), uniaxial);
    EXPECT_TRUE(uniaxial->GetSource(0)->GetReject());
    EXPECT_EQ(uniaxial->GetSource(1)->GetComment(), QStringLiteral("良好"));
    EXPECT_EQ(row->GetTypedResultColumn()->GetSelectCol(), MethodUniaxial);
    // The direct value went with its column and comes back empty.
    object->SetMethods(true, false, false, true, false, true);
    // Turning the user method off destroyed its column together with the 12, so the column made on
    // switching back starts without a value.
    EXPECT_EQ(ColumnOf<calc::TByUserColumn>(row)->GetResultValue(), kNone);
}

class CohesionResultTest : public CohesionTest {};

// The zero rule for coarse soil is on by default. For a sand row it appends a note to the user's
// comment and clears the method choice, so the row holds no value although the N column still has
// one.
TEST_F(CohesionResultTest, CoarseZeroRuleAndItsNote)
{
    SetUpLayer({10}, ecRockSoilType::sand);
    object = AddVDataSet();
    TViscosityCalcData* row = Row();
    row->SetComment(QStringLiteral("利用者の備考"));
    for (int i = 0; i < 3; ++i)
        object->Recalculate();
    // Three recalculations leave a single note behind the user's own text.
    EXPECT_EQ(row->GetComment(), QStringLiteral("利用者の備考粗粒土の粘着力は0とした"));
    EXPECT_EQ(row->GetResult(), kNone);
    EXPECT_TRUE(quarn::IsNoValue(row->GetTypedResultColumn()->GetSelectCol()));
    // Off again: the note goes, the cleared choice stays cleared.
    object->SetCoarseIsZero(false);
    EXPECT_EQ(row->GetComment(), QStringLiteral("利用者の備考"));
    // The choice is not remembered while the rule applies. Turning the rule off leaves the row
    // without a value until a method is picked again.
    EXPECT_TRUE(quarn::IsNoValue(row->GetTypedResultColumn()->GetSelectCol()));
    row->GetTypedResultColumn()->SetSelectedIndex(MethodNValue);
    EXPECT_DOUBLE_EQ(row->GetResult(), 45.0);
    // Fine soil adopts even with the rule on.
    object->SetCoarseIsZero(true);
    // Turning the rule on again has cleared the choice of the sand row, so the method has to be
    // selected once more after the class changes.
    row->SetRockSoilType(ecRockSoilType::fine_soil);
    row->GetTypedResultColumn()->SetSelectedIndex(MethodNValue);
    EXPECT_DOUBLE_EQ(row->GetResult(), 45.0);
}

TEST_F(CohesionResultTest, UnusableClassKeepsTheValueAndDamagedChoicesAdoptNothing)
{
    SetUpLayer({10});
    object = AddVDataSet();
    TViscosityCalcData* row = Row();
    ASSERT_DOUBLE_EQ(row->GetResult(), 45.0);
    row->SetRockSoilType(ecRockSoilType::volcanic_fine_soil);
    object->Recalculate();
    object->Recalculate();
    // An unusable class only adds a note, once for repeated passes, and keeps the 45. The coarse
    // and rock rules differ here, as they clear both the choice and the result.
    EXPECT_EQ(row->GetComment(), QStringLiteral("土質・岩種の指定が正しくない"));
    EXPECT_DOUBLE_EQ(row->GetResult(), 45.0);

    row->SetRockSoilType(ecRockSoilType::by_layer);
    // Setting the class alone is enough to take the note away; no explicit Recalculate is needed.
    EXPECT_EQ(row->GetComment(), QString());
    // A method switched off, and numbers a damaged file might hold.
    for (int chosen : {int(MethodUniaxial), 6, 9, -1}) {
        SCOPED_TRACE(chosen);
        row->GetTypedResultColumn()->SetSelectedIndex(chosen);
        // An index that matches no column switched on is stored as no choice. Uniaxial is a real
        // method but is off in a new data set, so it is treated like 6, 9 and -1.
        EXPECT_TRUE(quarn::IsNoValue(row->GetTypedResultColumn()->GetSelectedIndex()));
        EXPECT_EQ(row->GetResult(), kNone);
    }
}

class CohesionTableTest : public CohesionTest {};

TEST_F(CohesionTableTest, GeneralValuesWithTheirLimitNote)
{
    SetUpLayer({10});
    object = AddVDataSet();
    object->SetMethods(false, false, false, false, true, false);
    TViscosityCalcData* row = Row();
    auto* column = ColumnOf<TByTableColumn>(row);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetMethod(), calc::by_table::ecCalcMethod::by_ground_material_book);
    // The first two levels are preselected from the start and the third is open. Until the last
    // level is chosen there is no value.
    EXPECT_EQ(column->GetSelection(), (std::vector<int32_t>{2, 6, quarn::NoValueInt}));
    EXPECT_EQ(column->GetResult(), kNone);
    EXPECT_EQ(object->GetGeneralValueTable(2, *column)->size(), 4);

    // The arguments are the level and the choice within it, both counted from zero. Level 2 is the
    // last open one, so this completes the selection.
    column->SetSelection(2, 2);
    object->Recalculate();
    object->Recalculate();
    EXPECT_DOUBLE_EQ(column->GetResult(), 30.0);
    // The limit note must appear once although two passes have run, which needs the old note
    // removed before a new one is added.
    EXPECT_EQ(column->GetComment(), QStringLiteral("30以下を設定します"));
    EXPECT_DOUBLE_EQ(row->GetResult(), 30.0);

    // A value typed by the user goes before the one from the table, here 25 instead of 30.
    // Clearing it below brings the 30 back in the column at once, so the selection is kept
    // meanwhile.
    column->SetUserValue(25.0);
    object->Recalculate();
    EXPECT_DOUBLE_EQ(column->GetResult(), 25.0);
    EXPECT_DOUBLE_EQ(row->GetResult(), 25.0);
    column->SetUserValue(kNone);
    EXPECT_DOUBLE_EQ(column->GetResult(), 30.0);

    // A method without general values empties the selection.
    column->SetMethod(calc::by_table::ecCalcMethod::by_construction);
    EXPECT_TRUE(column->GetSelection().empty());
    EXPECT_EQ(column->GetResult(), kNone);
    EXPECT_TRUE(object->GetGeneralValueTable(0, *column)->isEmpty() == false ||
                object->GetTableMethod() == calc::by_table::ecCalcMethod::by_ground_material_book);
}

// The loaded selection is fitted to the three levels of its method. A short or absent list is
// filled up with no-value entries, text that is not a number becomes no value in its own place,
// and entries beyond the third are dropped: 2, x, 1, 9 reads as 2, none, 1.
TEST_F(CohesionTableTest, StoredSelectionsReadForTheLevelsOfTheirMethod)
{
    const struct {
        const char* children;
        std::vector<int32_t> expected;
    } cases[] = {
        {"<selections><selection>1</selection><selection>3</selection></selections>", {1, 3, quarn::NoValueInt}},
        {"", {quarn::NoValueInt, quarn::NoValueInt, quarn::NoValueInt}},
        {"<selections><selection>2</selection><selection>x</selection><selection>1</selection>"
         "<selection>9</selection></selections>",
         {2, quarn::NoValueInt, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        const QString text = QStringLiteral("<column><class_name>by_table</class_name><name>一般値より</name>"
                                            "<method>by_nexco_1_earthwork</method>%1<user>false</user>"
                                            "<result>12.5</result><comment /></column>")
                                 .arg(QString::fromUtf8(c.children));
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(text, xml);
        // The column is made without an owning row, so both loading and CollectSources have to
        // work with a null owner.
        TByTableColumn column(nullptr, QStringLiteral("一般値より"));
        ASSERT_TRUE(column.LoadElement(element));
        EXPECT_EQ(column.GetSelection(), c.expected);
        // The stored result is taken over as written. It is not worked out again from the
        // selection, which is incomplete in all three cases.
        EXPECT_DOUBLE_EQ(column.GetResult(), 12.5);
        // A full selection is kept by the source collection.
        column.CollectSources();
        EXPECT_EQ(column.GetSelection(), c.expected);
    }
}

// The note is the fixed phrase with at most two digits in front of it, wherever it stands in the
// text. Of 123 only 23 goes, which leaves the 1, and a phrase that merely begins the same way is
// left alone.
TEST_F(CohesionTableTest, RemovingTheLimitNote)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"前12以下を設定します後", "前後"}, {"前以下を設定します後", "前後"},         {"前123以下を設定します", "前1"},
        {"30以下を設定します", ""},         {"以下を設定しない", "以下を設定しない"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TByTableColumn::RemoveLimitNote(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

class CohesionDataSetTest : public CohesionTest {};

// The constructor takes its defaults from the standard in the current options. The first group
// assigned may replace them with those of its own standard; later groups do not, so settings are
// not overwritten when a data set moves between groups.
TEST_F(CohesionDataSetTest, StandardDefaultsAtConstructionAndFirstGroupOnly)
{
    using M = ecNValueCalcMethod;
    using T = calc::by_table::ecCalcMethod;
    const struct {
        ecCompliantStandard standard;
        M method;
        T table;
    } cases[] = {
        {ecCompliantStandard::construction, M::osaki, T::by_ground_material_book},
        {ecCompliantStandard::road_earthwork, M::old_road_bridge_standard, T::by_road_earthwork_embank_b},
        {ecCompliantStandard::road_bridge, M::old_road_bridge_standard, T::by_ground_material_book},
        {ecCompliantStandard::nexco, M::terzaghi_peck, T::by_nexco_1_earthwork},
        {ecCompliantStandard::railroad, M::terzaghi_peck, T::by_ground_material_book},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.standard));
        // The option is read at construction, so it has to be set before the object below is made.
        GetCurrentOptions().CompliantStandard() = c.standard;
        TViscosityCalcObject made(VSheet());
        EXPECT_EQ(made.GetNValueCalcMethod(), c.method);
        EXPECT_EQ(made.GetTableMethod(), c.table);
    }
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::nexco;
    TViscosityCalcObject made(VSheet());
    group::TGroup* construction = AddGroup(QStringLiteral("建築"));
    construction->SetCompliantStandard(ecCompliantStandard::construction);
    made.SetGroup(construction->GetId());
    EXPECT_EQ(made.GetNValueCalcMethod(), M::osaki);
    EXPECT_EQ(made.GetTableMethod(), T::by_ground_material_book);
    group::TGroup* nexco = AddGroup(QStringLiteral("高速"));
    nexco->SetCompliantStandard(ecCompliantStandard::nexco);
    made.SetGroup(nexco->GetId());
    // The nexco group would bring terzaghi_peck. Osaki staying in place shows that the second
    // assignment applied no defaults.
    EXPECT_EQ(made.GetNValueCalcMethod(), M::osaki);
    // Another standard value leaves both as they are.
    made.ApplyStandardDefaults(ecCompliantStandard::unknown);
    EXPECT_EQ(made.GetNValueCalcMethod(), M::osaki);
    // A group that cannot be found applies nothing.
    TViscosityCalcObject lost(VSheet());
    lost.SetGroup(987654);
    // The value comes from the nexco option in force at construction. With no group to be found,
    // rebuilding the rows gives an empty data set and no failure.
    EXPECT_EQ(lost.GetNValueCalcMethod(), M::terzaghi_peck);
    lost.RebuildDatas();
    EXPECT_EQ(lost.GetDataCount(), 0);
}

TEST_F(CohesionDataSetTest, EachSetterRecalculatesOnlyUnderItsCondition)
{
    SetUpLayer({10});
    object = AddVDataSet();
    auto* column = ColumnOf<TByNValueColumn>(Row());
    ASSERT_DOUBLE_EQ(column->GetResult(), 45.0);
    // The N row recomputed alone tells the column, which drops its value
    // until the data set recalculates: whether a setter recalculated shows.
    auto stale = [&] {
        column->OnChange(2, 1, nullptr);
        return column->GetResult() == quarn::NoValueDouble;
    };
    // The order of the cases matters, as they share one data set. The first two need osaki still
    // active, and the last works only because the case before it switched to the old road bridge
    // formula. None of them changes the method switches, so the column pointer stays valid
    // throughout.
    const struct {
        const char* what;
        std::function<void()> set;
        bool recalculates;
    } cases[] = {
        {"multiplier under osaki", [&] { object->SetOldRoadBridgeMul(7.0); }, false},
        {"formula under osaki", [&] { object->SetCalcExpression(QStringLiteral("$N値")); }, false},
        {"triaxial method, triaxial off",
         [&] { object->SetTriaxialCalcMethod(calc::viscosity::ecTriaxialCalcMethod::compression_consolidation); },
         false},
        {"table method, table off", [&] { object->SetTableMethod(calc::by_table::ecCalcMethod::by_nexco_1_earthwork); },
         false},
        {"coarse rule", [&] { object->SetCoarseIsZero(false); }, true},
        {"rock formulas", [&] { object->SetRockCalc(true); }, true},
        {"N formula", [&] { object->SetNValueCalcMethod(ecNValueCalcMethod::old_road_bridge_standard); }, true},
        {"multiplier under the old road bridge formula", [&] { object->SetOldRoadBridgeMul(8.0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a dropped value. A value present after the setter can then only
        // come from a recalculation it triggered itself.
        ASSERT_TRUE(stale());
        c.set();
        EXPECT_EQ(column->GetResult() != quarn::NoValueDouble, c.recalculates);
    }
}

TEST_F(CohesionDataSetTest, CopySettingsLeavesTheTableMethod)
{
    SetUpLayer({10});
    object = AddVDataSet();
    TViscosityCalcObject other(VSheet());
    other.SetTableMethod(calc::by_table::ecCalcMethod::by_nexco_1_earthwork);
    other.SetNValueCalcMethod(ecNValueCalcMethod::terzaghi_peck);
    other.SetRockCalc(true);
    other.SetCoarseIsZero(false);
    other.SetOldRoadBridgeMul(7.5);
    other.SetCalcExpression(QStringLiteral("$N値+1"));
    other.SetMethods(true, false, false, true, true, false);
    object->CopySettingsFrom(other);
    // The source uses the nexco table while the target stays on the ground material book: the
    // table method is the one setting set here that is not copied.
    EXPECT_EQ(object->GetTableMethod(), calc::by_table::ecCalcMethod::by_ground_material_book);
    EXPECT_EQ(object->GetNValueCalcMethod(), ecNValueCalcMethod::terzaghi_peck);
    EXPECT_TRUE(object->GetRockCalc());
    EXPECT_FALSE(object->GetCoarseIsZero());
    EXPECT_EQ(object->GetOldRoadBridgeMul(), 7.5);
    EXPECT_EQ(object->GetCalcExpression(), QStringLiteral("$N値+1"));
    EXPECT_TRUE(object->IsMethodOn(MethodUniaxial) && object->IsMethodOn(MethodTable) &&
                !object->IsMethodOn(MethodUser));
    // The switches changed: the adoption is back on the first method on.
    EXPECT_DOUBLE_EQ(ColumnOf<TByNValueColumn>(Row())->GetResult(), 62.5);
    // The N value method was adopted before and is still on, yet the choice moves to uniaxial,
    // which has no sample here. The row adopts by switch order, not by which column has a value.
    EXPECT_EQ(Row()->GetTypedResultColumn()->GetSelectCol(), MethodUniaxial);
}

TEST_F(CohesionDataSetTest, RowsFollowTheLayersOfTheGroup)
{
    SetUpLayer({10});
    object = AddVDataSet();
    EXPECT_EQ(object->GetDataCount(), 1);
    TLayer* b = SoilLayer(QStringLiteral("B"), ecRockSoilType::silt);
    // A layer in no site still gets a row until the rows are collected again.
    object->OnLayerChanged(1, b->GetId());
    EXPECT_EQ(object->GetDataCount(), 2);
    object->RebuildDatas();
    EXPECT_EQ(object->GetDataCount(), 1);
    // Change code 3 removes the row of the layer and reports true, so a row pointer fetched
    // earlier must not be used after it.
    EXPECT_TRUE(object->OnLayerChanged(3, a->GetId()));
    EXPECT_EQ(object->GetDataCount(), 0);
}
