// The method and result columns of the shear resistance angle rows: the
// formulas and their domains, the rock rules, the corrected-N data with
// their stresses, the triaxial mean and the adoption rules.

#include "Sheartestsupport.h"

#include "calc/Overburdenstressdata.h"
#include "calc/Rocksoiltype.h"
#include "document/Datamanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Triaxialcompressiondata.h"

#include <cmath>

using namespace calctest;
using namespace calc::shear_resistance_angle;
using calc::TShearResistanceAngleCalcData;
using calc::TShearResistanceAngleCalcObject;

namespace {

// The sentinel for a missing double. As an input it stands for an empty field, as an expected
// value for a failed calculation. Results are tested with IsNoValueDouble and not by comparing
// numbers.
constexpr double ND = quarn::NoValueDouble;

// One call of AngleFromNValue. The dunham value is passed with each method, but among the rows
// below only the dunham formula depends on it.
struct FormulaCase {
    ecNValueCalcMethod method;
    double n;
    double dunham;
    double expected; // ND: no value and failure
};

} // namespace

TEST(ShearFormulas, AngleFromRepresentativeN)
{
    // With N = 10 the expected angles follow from 0.3*10+27 = 30 for peck, sqrt(12*10)+12.5 =
    // 23.4545 for dunham, sqrt(15*10)+15 = 27.2474 for old_standard and sqrt(20*10)+15 = 29.1421
    // for osaki. A negative N has no square root and must fail, while N = 0 is still inside the
    // osaki domain and gives 15. A missing dunham addend fails its own formula, and peck refuses
    // NaN and infinity although its formula has no root.
    const std::vector<FormulaCase> cases = {
        {ecNValueCalcMethod::peck, 10, 12.5, 30.0},
        {ecNValueCalcMethod::dunham, 10, 12.5, 23.4545},
        {ecNValueCalcMethod::old_standard, 10, 12.5, 27.2474},
        {ecNValueCalcMethod::osaki, 10, 12.5, 29.1421},
        {ecNValueCalcMethod::undefined, 10, 12.5, ND},
        {ecNValueCalcMethod::user_define, 10, 12.5, ND},
        {ecNValueCalcMethod::osaki, ND, 12.5, ND},
        // outside the domains
        {ecNValueCalcMethod::dunham, -4, 12.5, ND},
        {ecNValueCalcMethod::old_standard, -4, 12.5, ND},
        {ecNValueCalcMethod::osaki, -4, 12.5, ND},
        {ecNValueCalcMethod::dunham, 10, ND, ND},
        {ecNValueCalcMethod::peck, std::nan(""), 12.5, ND},
        {ecNValueCalcMethod::peck, INFINITY, 12.5, ND},
        {ecNValueCalcMethod::osaki, 0, 12.5, 15.0},
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " N " << c.n);
        // Starts at an ordinary number so that a failing call has to write the sentinel itself; a
        // function that merely returned false would leave 1 here and be caught.
        double angle = 1;
        const bool ok = AngleFromNValue(c.method, c.n, c.dunham, angle);
        // The return value and the sentinel have to agree: true comes with a usable angle, false
        // with no value.
        EXPECT_EQ(ok, !quarn::IsNoValueDouble(c.expected));
        if (ok)
            EXPECT_NEAR(angle, c.expected, 5e-5);
        else
            EXPECT_TRUE(quarn::IsNoValueDouble(angle));
    }
}

TEST(ShearFormulas, RockFormulasAndTheirDomain)
{
    // The three angles fit a natural logarithm of N, for example 6.82*ln(10)+21.5 = 37.2036 for
    // andesite and 5.10*ln(10)+29.3 = 41.0432 for sandstone_or.
    double angle = 0;
    EXPECT_TRUE(RockAngleFromNValue(ecRockSoilType::sandstone_or, 10, angle));
    EXPECT_NEAR(angle, 41.0432, 5e-5);
    EXPECT_TRUE(RockAngleFromNValue(ecRockSoilType::andesite, 10, angle));
    EXPECT_NEAR(angle, 37.2036, 5e-5);
    EXPECT_TRUE(RockAngleFromNValue(ecRockSoilType::mudstone_or, 10, angle));
    EXPECT_NEAR(angle, 21.3447, 5e-5);
    // A logarithm has no value at zero, so N = 0 fails here although the osaki formula accepts it.
    // The variable still holds the mudstone angle on the first pass, which shows that a failure
    // overwrites an earlier result.
    for (double n : {0.0, -4.0, ND}) {
        EXPECT_FALSE(RockAngleFromNValue(ecRockSoilType::andesite, n, angle)) << n;
        EXPECT_TRUE(quarn::IsNoValueDouble(angle));
    }
    // A soil type has no rock formula and is refused even with a valid N; the caller has to pick
    // the soil formulas for it.
    EXPECT_FALSE(RockAngleFromNValue(ecRockSoilType::sandy_soil, 10, angle));
}

// One call of ComputeN1Angle. The angle decides whether success is expected; n1 is compared on
// success only, the remarks in both cases.
struct N1Case {
    ecN1ValueCalcMethod method;
    double n;
    double stress;
    double n1;
    double angle; // ND: failure
    QStringList remarks;
};

TEST(ShearFormulas, CorrectedNByEveryStandard)
{
    using M = ecN1ValueCalcMethod;
    // For construction N1 = N*sqrt(100/stress) and the angle is sqrt(20*N1)+20: N 10 at stress 400
    // gives N1 5 and 30 degrees. N1 20 reaches exactly 40 without a remark, N1 30 is held at 40
    // with one. For the road methods N1 = 170*N/(stress+70) and the angle is 4.8*ln(N1)+21; a
    // stress of 30 is raised to 50, so N 10 gives 1700/120 = 14.1667. The railroad angle fits
    // 1.85*(10/1.7)^0.6+26 = 31.3568, whose divisor stress/100+0.7 becomes zero at stress -70.
    const std::vector<N1Case> cases = {
        {M::construction, 10, 100, 10, 34.1421, {}},
        {M::construction, 10, 400, 5, 30.0, {}},
        {M::construction, 30, 100, 30, 40.0, {QStringLiteral("N1値が20より大きいのでφ=40")}},
        {M::construction, 20, 100, 20, 40.0, {}},
        {M::construction, 3.4, 100, 3.4, std::sqrt(68.0) + 20, {QStringLiteral("N1値が3.5以下のため参考値")}},
        {M::construction, 3.5, 100, 3.5, std::sqrt(70.0) + 20, {}},
        {M::construction, 10, 0, ND, ND, {}},
        {M::construction, 10, -5, ND, ND, {}},
        {M::road_bridge_under, 10, 30, 14.1667, 33.7243, {QStringLiteral("有効上載圧を50kN/㎡として計算")}},
        {M::road_earthwork_wall, 10, 130, 8.5, 31.2723, {}},
        {M::road_bridge_under, 4, 130, 3.4, 26.8741, {QStringLiteral("N値が5以下のため参考値")}},
        {M::road_bridge_under, 0.5, 130, ND, ND, {QStringLiteral("N値が1未満のため計算不能")}},
        {M::railroad_soil, 10, 100, 29.0, 31.3568, {}},
        {M::railroad_base, 10, 100, 29.0, 31.3568, {}},
        {M::railroad_soil, 10, -70, ND, ND, {}},
        {M::railroad_soil, -4, 100, ND, ND, {}},
        {M::undefined, 10, 100, ND, ND, {}},
        {M::construction, ND, 100, ND, ND, {}},
    };
    for (const N1Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " N " << c.n << " stress " << c.stress);
        const TN1Outcome outcome = ComputeN1Angle(c.method, c.n, c.stress);
        // The flag in the outcome must match the table: a stress that is zero or negative, a
        // missing N or an undefined method fails instead of returning a number.
        EXPECT_EQ(outcome.ok, !quarn::IsNoValueDouble(c.angle));
        if (outcome.ok) {
            EXPECT_NEAR(outcome.correctN, c.n1, 5e-5);
            EXPECT_NEAR(outcome.angle, c.angle, 5e-5);
        } else {
            // A failed outcome carries no angle, so a caller that overlooks the flag still sees a
            // missing value.
            EXPECT_TRUE(quarn::IsNoValueDouble(outcome.angle));
        }
        // Checked on failure as well, because a refusal may explain itself: N 0.5 fails with a
        // remark, while an undefined method fails silently.
        EXPECT_EQ(outcome.remarks, c.remarks);
    }
}

TEST(ShearFormulas, MethodNamesReadExactly)
{
    ecN1ValueCalcMethod n1{};
    // Reading and writing must be inverse to each other, since the text form is what identifies a
    // method outside the program's enums.
    EXPECT_TRUE(N1ValueCalcMethodFromText(QStringLiteral("railroad_base"), n1));
    EXPECT_EQ(n1, ecN1ValueCalcMethod::railroad_base);
    QString text;
    N1ValueCalcMethodToText(n1, text);
    EXPECT_EQ(text, QStringLiteral("railroad_base"));
    ecNValueCalcMethod n{};
    // Matching is exact: another case, a leading space or an empty text is not recognised. The
    // reader still returns true and sets undefined, so its return value does not tell whether the
    // name was known.
    for (const char* name : {"Peck", "Osaki", " osaki", ""}) {
        EXPECT_TRUE(NValueCalcMethodFromText(QString::fromLatin1(name), n));
        EXPECT_EQ(n, ecNValueCalcMethod::undefined) << name;
    }
    // A number outside the enum is written as undefined instead of leaving the text from the
    // previous call in place.
    NValueCalcMethodToText(static_cast<ecNValueCalcMethod>(9), text);
    EXPECT_EQ(text, QStringLiteral("undefined"));
    ecTriaxialCalcMethod t{};
    TriaxialCalcMethodFromText(QStringLiteral("half_compression_average_ef_stress"), t);
    EXPECT_EQ(t, ecTriaxialCalcMethod::half_compression_average_ef_stress);
}

// --- columns in their rows ---------------------------------------------------------

class ShearColumnTest : public ShearTest {
protected:
    // Each test starts with one sand layer A on site B-1 and no N values. The tests add their own
    // SPT rows and only then build the data sets, so that the first calculation already sees them.
    void SetUp() override
    {
        ShearTest::SetUp();
        a = Layer(QStringLiteral("A"));
        a->SetSoilType(ecRockSoilType::sand);
        site = SiteOf(QStringLiteral("B-1"), a);
    }
    // The N sheet and a data set of the whole group by the given switches.
    TShearResistanceAngleCalcObject* DataSet(bool triaxial, bool shearTest, bool n1, bool n, bool table,
                                             bool user = true)
    {
        // The representative N data set is made on the first call and reused after that; the
        // corrected angle rows depend on it through the N value they take.
        if (!nObject)
            nObject = AddDataSet();
        return AddShearDataSet(nullptr, [=](TShearResistanceAngleCalcObject& object) {
            object.SetMethods(triaxial, shearTest, n1, n, table, user);
        });
    }
    // Places a count at a known depth. The row spans 0.3 below its top, so a top of 1.0 gives the
    // middle depth 1.15 that the corrected-N test expects.
    organize::TSptData* SptAt(double top, double count)
    {
        organize::TSptData* row = AddRow(site, a, count, 300);
        row->SetStDepth(quarn::TDepth(top));
        row->SetEdDepth(quarn::TDepth(top + 0.3));
        return row;
    }

    // Plain pointers to objects the fixture does not delete. nObject stays null until DataSet is
    // called, so SetNValue may be used only after that.
    TLayer* a = nullptr;
    TSite* site = nullptr;
    calc::TRepresentiveNValueCalcObject* nObject = nullptr;
};

TEST_F(ShearColumnTest, NValueColumnFollowsItsNAndFormula)
{
    AddRow(site, a, 10, 300);
    TShearResistanceAngleCalcObject* object = DataSet(false, false, false, true, false);
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    auto* column = row->FindColumn<TByNValueColumn>();
    ASSERT_NE(column, nullptr);

    // The expression is stored before the method that uses it is chosen. With N = 10 it gives 10*2
    // = 20, and the row adopts that value in the same step.
    object->SetCalcExpression(QStringLiteral("$N値*2"));
    object->SetNValueCalcMethod(ecNValueCalcMethod::user_define);
    EXPECT_DOUBLE_EQ(column->GetResult(), 20.0);
    EXPECT_DOUBLE_EQ(row->GetResult(), 20.0);
    // A broken formula leaves no value behind, and the adoption follows.
    object->SetCalcExpression(QStringLiteral("$深さ*2"));
    // The expression names a quantity that this column does not supply, so it cannot be evaluated.
    // The earlier 20 must not survive in the column or in the adopted result.
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    object->SetCalcExpression(QStringLiteral("(((("));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    // A division by zero parses well but has no finite result; it counts as a failure and not as
    // infinity.
    object->SetCalcExpression(QStringLiteral("1/0"));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));

    // The broken expression is still stored, yet peck ignores it and gives 0.3*10+27 = 30.
    object->SetNValueCalcMethod(ecNValueCalcMethod::peck);
    EXPECT_DOUBLE_EQ(column->GetResult(), 30.0);
    object->SetNValueCalcMethod(ecNValueCalcMethod::undefined);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    // Brings back a working method, so that the empty results that follow come from the N value
    // alone.
    object->SetNValueCalcMethod(ecNValueCalcMethod::peck);

    // N emptied, negative, then back.
    SetNValue(nObject, a, ND);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    SetNValue(nObject, a, 10);
    EXPECT_DOUBLE_EQ(row->GetResult(), 30.0);
    // osaki is chosen because its square root has no value for a negative N. The row must then
    // lose the 30 it adopted just before.
    object->SetNValueCalcMethod(ecNValueCalcMethod::osaki);
    SetNValue(nObject, a, -4);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
}

TEST_F(ShearColumnTest, RockRowsUseTheRockFormulasWithTheirNoteOnce)
{
    // The layer's type says rock and its rock type says which one; the row's effective type is
    // taken from the second.
    a->SetType(ecRockSoilType::soft_rock);
    a->SetRockType(ecRockSoilType::andesite);
    AddRow(site, a, 10, 300);
    TShearResistanceAngleCalcObject* object = DataSet(false, false, false, true, false);
    object->SetRockCalc(true);
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    EXPECT_EQ(row->GetRockSoilType(), ecRockSoilType::andesite);
    auto* column = row->FindColumn<TByNValueColumn>();
    // Calculated twice on purpose: the note is replaced at each pass and must not pile up in the
    // comment.
    object->Recalculate();
    object->Recalculate();
    EXPECT_NEAR(column->GetResult(), 37.2036, 5e-5);
    EXPECT_EQ(column->GetComment(), QStringLiteral("安山岩として計算"));
    // Without the rock formulas the column falls back to the soil formula, sqrt(20*10)+15 =
    // 29.1421, and withdraws its note. The column keeps this value while the row refuses to adopt
    // it.
    object->SetRockCalc(false);
    EXPECT_EQ(column->GetComment(), QString());
    EXPECT_NEAR(column->GetResult(), std::sqrt(200.0) + 15, 5e-5);
    // The result rule: rock with the rock formulas off is set to zero.
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    EXPECT_TRUE(row->GetComment().endsWith(QStringLiteral("岩石のせん断抵抗角は0とした")));
}

TEST_F(ShearColumnTest, EffectiveTypeOfARow)
{
    AddRow(site, a, 10, 300);
    TShearResistanceAngleCalcData* row = ShearRowOf(DataSet(false, false, false, true, false), a);
    struct Case {
        ecRockSoilType type, soil, rock, expected;
    };
    using R = ecRockSoilType;
    // A rock type hands over to the layer's specific rock. Without a type the soil decides:
    // kanto_loam counts as sandy soil, volcanic_fine_soil stays unknown. A given soil type wins
    // over the soil name, so sand_gravel with cray gives gravely_soil.
    for (const Case& c : std::vector<Case>{{R::soft_rock, R::unknown, R::andesite, R::andesite},
                                           {R::unknown, R::kanto_loam, R::unknown, R::sandy_soil},
                                           {R::unknown, R::volcanic_fine_soil, R::unknown, R::unknown},
                                           {R::sand_gravel, R::cray, R::unknown, R::gravely_soil}}) {
        a->SetType(c.type);
        a->SetSoilType(c.soil);
        a->SetRockType(c.rock);
        // No recalculation runs between the edits and this call, so the row has to work out its
        // type from the layer each time it is asked.
        EXPECT_EQ(row->GetRockSoilType(), c.expected) << static_cast<int>(c.type);
    }
    // A type set on the row itself takes precedence over the layer, which still says gravel from
    // the last case.
    row->SetRockSoilType(R::silt);
    EXPECT_EQ(row->GetRockSoilType(), R::silt);
}

TEST_F(ShearColumnTest, CorrectedNDataTakeTheStressOfTheirSite)
{
    organize::TSptData* five = SptAt(1.0, 5);    // N1 5 -> 30
    SptAt(2.0, 20); // N1 20 -> 40
    organize::TSptData* empty = SptAt(3.0, ND);
    // N 3 would give sqrt(60)+20 = 27.7 and pull the mean down, so a rejection that is ignored
    // shows at once.
    organize::TSptData* rejected = SptAt(4.0, 3);
    // The same layer occurs on a second site. The column gathers the data of both sites, four here
    // and one there, but each datum needs an overburden stress row of its own site.
    TSite* other = SiteOf(QStringLiteral("B-2"), a);
    organize::TSptData* elsewhere = AddRow(other, a, 5, 300);
    elsewhere->SetStDepth(quarn::TDepth(1.0));
    elsewhere->SetEdDepth(quarn::TDepth(1.3));
    calc::TOverburdenStressCalcData* stress = StressRow(site, 100);
    TShearResistanceAngleCalcObject* object = DataSet(false, false, true, false, false);
    ASSERT_EQ(object->GetN1ValueCalcMethod(), ecN1ValueCalcMethod::construction);
    object->GetOverburdenStressIds().Add(stress->GetId());
    // Adding an id only extends the list. Switching the method away and back leaves the setting as
    // it was and gives the setter changes to act on with the longer list.
    object->SetN1ValueCalcMethod(ecN1ValueCalcMethod::undefined);
    object->SetN1ValueCalcMethod(ecN1ValueCalcMethod::construction);
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    auto* column = row->FindColumn<TByN1ValueColumn>();
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetDataCount(), 5);
    // The datum is looked up by its source id, so the rejection does not depend on the order of
    // the data.
    for (int i = 0; i < column->GetDataCount(); ++i)
        if (column->GetData(i)->GetSourceId() == rejected->GetId())
            column->GetData(i)->SetReject(true);
    object->Recalculate();
    object->Recalculate();
    // Only the 30 and the 40 count: (30+40)/2 = 35. The empty, the rejected and the stressless
    // datum stay in the list but out of the mean, and a second pass changes nothing.
    EXPECT_NEAR(column->GetResult(), 35.0, 1e-9);
    TN1ValueData* first = column->GetData(0);
    EXPECT_EQ(first->GetSourceId(), five->GetId());
    EXPECT_NEAR(first->GetDepth().GetValue(), 1.15, 1e-9);
    EXPECT_DOUBLE_EQ(first->GetValidStress(), 100.0);
    EXPECT_DOUBLE_EQ(first->GetCorrectNValue(), 5.0);
    EXPECT_NEAR(first->GetShearResistanceAngle(), 30.0, 1e-9);
    // An N1 of exactly 20 reaches 40 by the formula and not by the cap, so it carries no remark.
    EXPECT_EQ(column->GetData(1)->GetComment(), QString());
    EXPECT_DOUBLE_EQ(column->GetData(1)->GetShearResistanceAngle(), 40.0);
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetData(2)->GetShearResistanceAngle()));
    // The other site has no stress row among the data set's: it fails
    // until one is listed and the list handed on.
    TN1ValueData* far = column->GetData(4);
    EXPECT_EQ(far->GetSourceId(), elsewhere->GetId());
    EXPECT_TRUE(quarn::IsNoValueDouble(far->GetShearResistanceAngle()));
    // A listed row moved to that site after a recalculation missed it is
    // found by the next look outside one.
    TSite* third = SiteOf(QStringLiteral("B-3"), a);
    calc::TOverburdenStressCalcData* mover = StressRow(third, 400);
    object->GetOverburdenStressIds().Add(mover->GetId());
    object->Recalculate();
    // The row is listed but belongs to B-3, so the datum of B-2 cannot use it.
    EXPECT_TRUE(quarn::IsNoValueDouble(far->GetShearResistanceAngle()));
    mover->SetSite(other->GetId());
    // Asks for the link directly, without a recalculation in between; the earlier miss must not be
    // remembered as final.
    far->ResolveStressLink();
    EXPECT_EQ(far->GetStressRowId(), mover->GetId());
    // The linked stress row goes away again, and the datum has to fall back to no value and not
    // keep the figure it had.
    DropStressRow(mover);
    object->Recalculate();
    EXPECT_TRUE(quarn::IsNoValueDouble(far->GetShearResistanceAngle()));

    calc::TOverburdenStressCalcData* otherStress = StressRow(other, 400);
    object->GetOverburdenStressIds().Add(otherStress->GetId());
    // Hands the extended list to this row, so its data look for their stress among the new
    // entries.
    row->BindOverburdenStress(object->GetOverburdenStressIds());
    object->Recalculate();
    // Stress 400 halves N from 5 to 2.5, which gives sqrt(50)+20 = 27.07.
    EXPECT_NEAR(far->GetShearResistanceAngle(), std::sqrt(20 * 2.5) + 20, 1e-9);
    (void)empty;

    // The stress row deleted and destroyed: the datum fails, nothing read
    // from freed memory, and the column keeps the others.
    const double before = column->GetResult();
    DropStressRow(otherStress);
    object->Recalculate();
    EXPECT_TRUE(quarn::IsNoValueDouble(far->GetShearResistanceAngle()));
    EXPECT_NE(column->GetResult(), before);
    EXPECT_NEAR(column->GetResult(), 35.0, 1e-9);
}

TEST_F(ShearColumnTest, CorrectedNSourcesFollowTheLayerAndThePlayback)
{
    SptAt(1.0, 5);
    organize::TSptData* second = SptAt(2.0, 20);
    calc::TOverburdenStressCalcData* stress = StressRow(site, 100);
    TShearResistanceAngleCalcObject* object = DataSet(false, false, true, false, false);
    object->GetOverburdenStressIds().Add(stress->GetId());
    object->Recalculate();
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    auto* column = row->FindColumn<TByN1ValueColumn>();
    ASSERT_EQ(column->GetDataCount(), 2);
    EXPECT_NEAR(column->GetResult(), 35.0, 1e-9);
    // A repeated collection that finds the same sources reports false, which lets a caller skip
    // the work that follows a change.
    EXPECT_FALSE(column->CollectSources());
    // The SPT row deleted while the registry records: the datum leaves at
    // the playback and the adopted value follows.
    TIdManager* ids = GetCurrentIdManager();
    // While the registry records, notices are stored and not delivered. The count of 2 after the
    // notice shows the delay, the flush brings the removal. The row object is not destroyed by
    // this test, so the pointer in the stored notice stays valid.
    ids->StartRecording();
    // The deletion notice of the row to its references.
    ids->NotifyChange(second->GetId(), 3, second);
    EXPECT_EQ(column->GetDataCount(), 2);
    ids->FlushRecording();
    EXPECT_EQ(column->GetDataCount(), 1);
    // Only N 5 is left, sqrt(20*5)+20 = 30, and the row follows without an explicit recalculation.
    EXPECT_NEAR(column->GetResult(), 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(row->GetResult(), 30.0);
}

TEST_F(ShearColumnTest, TriaxialMeanRejectionAndTheRowTold)
{
    organize::TTriaxialCompressionData* t30 = AddTriaxial(site, a, 30);
    AddTriaxial(site, a, 34);
    AddTriaxial(site, a, ND);
    TShearResistanceAngleCalcObject* object = DataSet(true, true, false, false, false);
    AddShearTestRow(site, a);
    object->Recalculate();
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    auto* column = row->FindColumn<TByTriaxialCompressionColumn>();
    ASSERT_NE(column, nullptr);
    // The test row without an angle is not taken as a source, so two of three remain and the mean
    // is (30+34)/2 = 32.
    ASSERT_EQ(column->GetSourceCount(), 2);
    EXPECT_DOUBLE_EQ(column->GetResult(), 32.0);
    EXPECT_DOUBLE_EQ(row->GetResult(), 32.0);
    auto* shear = row->FindColumn<TByShearTestColumn>();
    ASSERT_NE(shear, nullptr);
    // The shear test row is collected although it yields no angle; the column stays empty and the
    // row keeps to the triaxial value.
    EXPECT_EQ(shear->GetSourceCount(), 1);
    EXPECT_TRUE(quarn::IsNoValueDouble(shear->GetResult()));

    column->GetSource(0)->SetReject(true);
    // The test sends the notice itself after setting the rejection; through it the column forms
    // its mean again and passes the result on to the row.
    column->OnChange(2, 2, column->GetSource(0));
    EXPECT_DOUBLE_EQ(row->GetResult(), 34.0);
    column->GetSource(1)->SetReject(true);
    column->OnChange(2, 2, column->GetSource(1));
    EXPECT_TRUE(quarn::IsNoValueDouble(column->GetResult()));
    // The row adopts the loss of the value too.
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    // Takes back the first rejection without a notice, so the result stays empty until the edit
    // below arrives.
    column->GetSource(0)->SetReject(false);
    // An edit of the test row reaches the column through its source.
    t30->SetNumber(7, 36);
    t30->Change(2, 2, nullptr);
    // Source 0 counts again with its new 36, source 1 is still rejected, so the mean is 36 alone.
    EXPECT_DOUBLE_EQ(column->GetResult(), 36.0);
    EXPECT_DOUBLE_EQ(row->GetResult(), 36.0);
}

TEST_F(ShearColumnTest, ResultRulesNotesAndTheCap)
{
    AddRow(site, a, 10, 300);
    TShearResistanceAngleCalcObject* object = DataSet(false, false, false, false, false, true);
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    auto* user = row->FindColumn<calc::TByUserColumn>();
    ASSERT_NE(user, nullptr);
    // The column keeps 42.5; rounding to whole degrees belongs to the adoption in the row.
    user->SetUserValue(42.5);
    EXPECT_DOUBLE_EQ(row->GetResult(), 43.0); // whole degrees
    object->SetLimitation(true);
    object->SetMax(40);
    EXPECT_DOUBLE_EQ(row->GetResult(), 40.0);
    EXPECT_EQ(row->GetComment(), QStringLiteral("最大値を設定した"));
    // A second pass finds its own note already in the comment and must not append it again.
    row->RecalculateAndNotify();
    EXPECT_EQ(row->GetComment(), QStringLiteral("最大値を設定した"));
    // A value equal to the cap is not cut, so the note about the maximum disappears.
    user->SetUserValue(40);
    EXPECT_DOUBLE_EQ(row->GetResult(), 40.0);
    EXPECT_EQ(row->GetComment(), QString());
    object->SetMax(ND);
    user->SetUserValue(50);
    EXPECT_DOUBLE_EQ(row->GetResult(), 50.0); // a cap without value caps nothing

    // fine soil set to zero for good, in both terms
    a->SetSoilType(ecRockSoilType::cray);
    // Text entered by the user stands in front of the rule's note. The rules may add and remove
    // their own notes only and must leave this text untouched.
    row->SetComment(QStringLiteral("確認"));
    row->RecalculateAndNotify();
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    EXPECT_EQ(row->GetComment(), QStringLiteral("確認細粒土のせん断抵抗角は0とした"));
    // The note depends on the term chosen in the document options. After the switch the note in
    // the old term has to be recognised and removed, or both would stand side by side.
    document()->GetOptions().SetShearResistanceName(ecShearResistanceName::inner_friction_angle);
    row->RecalculateAndNotify();
    row->RecalculateAndNotify();
    EXPECT_EQ(row->GetComment(), QStringLiteral("確認細粒土の内部摩擦角は0とした"));
    // Lifting the rule takes its note away but brings no value back: the rule had also cleared the
    // adopted method, so a method has to be chosen anew.
    object->SetFineIsZero(false);
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    EXPECT_TRUE(quarn::IsNoValue(row->GetTypedResultColumn()->GetSelectCol()));
    EXPECT_EQ(row->GetComment(), QStringLiteral("確認"));

    // an unusable type keeps the value and says so
    row->GetTypedResultColumn()->SetSelectedIndex(5);
    EXPECT_DOUBLE_EQ(row->GetResult(), 50.0);
    // sand is accepted as the layer's soil further up, but set as the row's own type it leads to
    // the note.
    row->SetRockSoilType(ecRockSoilType::sand);
    EXPECT_DOUBLE_EQ(row->GetResult(), 50.0);
    EXPECT_EQ(row->GetComment(), QStringLiteral("確認土質・岩種の指定が正しくない"));
}

TEST_F(ShearColumnTest, ADamagedAdoptionAdoptsNothing)
{
    AddRow(site, a, 10, 300);
    TShearResistanceAngleCalcObject* object = DataSet(false, false, false, false, false, true);
    TShearResistanceAngleCalcData* row = ShearRowOf(object, a);
    row->FindColumn<calc::TByUserColumn>()->SetUserValue(30);
    // Valid indices run from 0 to 5. The list covers the first one past the end, a larger one, a
    // negative one and the largest 32-bit value.
    for (int32_t stored : {9, -1, 6, 2147483647}) {
        quarn::TXmlData xml;
        quarn::TXmlNode* element = ParseElement(
            QStringLiteral("<column><class_name>result</class_name><name>せん断抵抗角</name><select_col>%1</select_col>"
                           "<result>30</result></column>")
                .arg(stored),
            xml);
        // A separate result column is read from the element, so the row's own adoption stays as it
        // is.
        TResultColumn column(row, QStringLiteral("せん断抵抗角"), MethodNames(), 0);
        ASSERT_TRUE(column.LoadElement(element));
        EXPECT_TRUE(quarn::IsNoValue(column.GetSelectedIndex())) << stored;
        // An unusable index is no error: loading and calculating succeed with nothing adopted, and
        // the stored result of 30 is not kept either.
        EXPECT_TRUE(column.Calculate());
        EXPECT_TRUE(quarn::IsNoValueDouble(column.GetFloat()));
    }
}
