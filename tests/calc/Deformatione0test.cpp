// The E0, Ed and Es sheets: standards, layouts and adoption, the design
// factors of their new columns, the S-wave-velocity method over the wave
// and unit-weight sheets, the sheets they follow, and the E0 entry.

#include "Deformationtestsupport.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "organize/Plateloadingtest.h"
#include "organize/Psloggingtest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"

#include <functional>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using namespace calc;
using namespace calc::deformation_modulus;

// Passed as both velocities in the PS logging test, so that the wave sheet gets a unit weight
// there but no speeds of its own.
const double kNo = quarn::NoValueDouble;

bool isNo(double value)
{
    return quarn::IsNoValueDouble(value);
}

// Lists the class names in column order, so a comparison checks both which columns a row has and
// where they stand. A null row gives an empty list, since the loop condition tests the row first.
QStringList columnClasses(const TBasicCalcData* row)
{
    QStringList out;
    for (int i = 0; row && i < row->GetColumnCount(); ++i)
        out << row->GetColumn(i)->GetClassName();
    return out;
}

// Finds the first column whose class name matches. Null comes back when no column has the name and
// also when the found one is not a T. SetMethods may rebuild the columns, so the tests look a
// column up again unless they mean to prove that it survived.
template <typename T> T* columnOf(const TBasicCalcData* row, const QString& className)
{
    for (int i = 0; row && i < row->GetColumnCount(); ++i)
        if (row->GetColumn(i)->GetClassName() == className)
            return dynamic_cast<T*>(row->GetColumn(i));
    return nullptr;
}

// Reads a conversion factor, with -1 for a row that lacks the column. A column that is present but
// has no factor for the adopted method returns the no-value instead, which is what the isNo checks
// on this helper look for.
double alpha(const TBasicCalcData* row, const char* which)
{
    auto* column = columnOf<TAlphaColumn>(row, QString::fromLatin1(which));
    return column ? column->GetResultValue() : -1;
}

// Fixture for the sheets of kinds 6, 7 and 8. The layers are made in SetUp, before any data set is
// added, so a test can ask for the row of layer a right after its Add call.
class E0Test : public DeformationTest {
protected:
    void SetUp() override
    {
        DeformationTest::SetUp();
        MakeTwoLayers();
    }
    // The cast gives null if the set made for the kind is of another class. The kind numbers 6, 7
    // and 8 are the same ones the tests pass to FindByKind and GetOrCreate.
    TDeformationModulusE0CalcObject* AddE0() { return dynamic_cast<TDeformationModulusE0CalcObject*>(AddSet(6)); }
    TDeformationModulusEdCalcObject* AddEd() { return dynamic_cast<TDeformationModulusEdCalcObject*>(AddSet(7)); }
    TDeformationModulusEsCalcObject* AddEs() { return dynamic_cast<TDeformationModulusEsCalcObject*>(AddSet(8)); }
};

// Each object is built directly from its sheet after the document standard is set, so what is
// checked is the choice made in the constructor. E0 keeps construction and turns the other three
// standards tried here into road_bridge, while Es takes the document's standard unchanged. Rock
// calculation starts switched on for nexco alone, and not for Ed.
TEST_F(E0Test, StandardsAtTheStart)
{
    struct Case {
        ecCompliantStandard document;
        ecCompliantStandard e0;
        bool rock;
    };
    for (const Case& c : {Case{ecCompliantStandard::construction, ecCompliantStandard::construction, false},
                          Case{ecCompliantStandard::road_earthwork, ecCompliantStandard::road_bridge, false},
                          Case{ecCompliantStandard::nexco, ecCompliantStandard::road_bridge, true},
                          Case{ecCompliantStandard::railroad, ecCompliantStandard::road_bridge, false}}) {
        GetCurrentOptions().CompliantStandard() = c.document;
        TDeformationModulusE0CalcObject e0(E0Sheet());
        TDeformationModulusEdCalcObject ed(EdSheet());
        TDeformationModulusEsCalcObject es(EsSheet());
        EXPECT_EQ(e0.GetCompliantStandard(), c.e0) << static_cast<int>(c.document);
        // Ed follows the railway standard alone, from the start.
        EXPECT_EQ(ed.GetCompliantStandard(), ecCompliantStandard::railroad) << static_cast<int>(c.document);
        EXPECT_FALSE(ed.GetRockCalc());
        EXPECT_EQ(es.GetCompliantStandard(), c.document);
        EXPECT_EQ(e0.GetRockCalc(), c.rock);
        EXPECT_EQ(es.GetRockCalc(), c.rock);
    }
    // The options are shared by whatever is built next, so the standard changed in the loop is put
    // back.
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
}

// Takes one data set through three standards and several adopted methods. The representative N is
// 10 here, so the N method gives 2800 * 10 = 28000 for road_bridge, 2500 * 10 = 25000 for railroad
// and 700 * 10 = 7000 for construction.
TEST_F(E0Test, RoadBridgeValuesTextsAndFactors)
{
    TDeformationModulusE0CalcObject* object = AddE0();
    ASSERT_NE(object, nullptr);
    // After the standard come the flags for plate loading, pore loading, compression, S-wave
    // velocity, N value and user value, then the one that derives Poisson's ratio from the
    // velocities. The order matters because every argument is a plain bool and a swap would still
    // compile.
    object->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, true, true, true, false);
    TBasicDeformationModulusCalcData* row = RowOf(object, a);
    EXPECT_EQ(columnClasses(row), (QStringList{"by_ps", "by_n_value", "by_user", "alpha1", "alpha2", "result_e0"}));
    auto* adopted = dynamic_cast<TBasicResultColumn*>(row->GetResultColumn());
    ASSERT_NE(adopted, nullptr);
    // The selection counts methods, not visible columns: 0 plate, 1 pore, 2 uniaxial, 3 triaxial,
    // 4 S-wave, 5 N value, 6 user. The S-wave column is first in this row, yet its index is 4.
    // With nothing chosen, the first enabled method is adopted.
    EXPECT_EQ(adopted->GetSelectCol(), 4); // the S-wave method stands first
    adopted->SetSelectedIndex(5);
    EXPECT_DOUBLE_EQ(row->GetResult(), 28000);
    // Accuracy and unit shape the text alone. The stored result stays 28000 in kN/m2; shown in
    // MN/m2 it is divided by 1000 and reads 28 with two significant digits.
    E0Sheet()->SetAccuracy(quarn::ecAccuracy::sig_degit_2);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("28"));
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    EXPECT_EQ(row->GetResultText(), QStringLiteral("28000"));
    // The factors belong to the adopted method, not to the row: 1 and 2 for the N value, 0.125 and
    // 0.25 for the S-wave velocity, none for a user value. Changing the selection must refresh
    // both columns without a further call from the test.
    EXPECT_DOUBLE_EQ(alpha(row, "alpha1"), 1);
    EXPECT_DOUBLE_EQ(alpha(row, "alpha2"), 2);
    adopted->SetSelectedIndex(4);
    EXPECT_DOUBLE_EQ(alpha(row, "alpha1"), 0.125);
    EXPECT_DOUBLE_EQ(alpha(row, "alpha2"), 0.25);
    adopted->SetSelectedIndex(6);
    EXPECT_TRUE(isNo(alpha(row, "alpha1")));
    EXPECT_TRUE(isNo(alpha(row, "alpha2")));

    QStringList enabled, captions;
    std::vector<int> lines;
    int first = 0, adoptedLine = 0;
    ASSERT_TRUE(object->BuildMethodGrid(enabled, captions, lines, first, adoptedLine));
    // The grid has more lines than the row has columns: the selection and the adopted value stand
    // between the methods and the two factors, and the remark closes the list.
    EXPECT_EQ(captions, (QStringList{"代表せん断速度より", "代表N値より", "直接指定-参照値", "選択", "採用値",
                                     "換算係数α1", "換算係数α2", "備考"}));

    object->SetMethods(ecCompliantStandard::railroad, false, false, false, true, true, true, true, false);
    // The row and its result column are fetched again after the methods change, because the
    // rebuild may have replaced them.
    row = RowOf(object, a);
    adopted = dynamic_cast<TBasicResultColumn*>(row->GetResultColumn());
    adopted->SetSelectedIndex(4);
    // Under railroad the S-wave velocity has no factors, while the N value still has an alpha2 of
    // 2. The factors therefore depend on standard and method together, not on the method alone.
    EXPECT_TRUE(isNo(alpha(row, "alpha1")));
    EXPECT_TRUE(isNo(alpha(row, "alpha2")));
    adopted->SetSelectedIndex(5);
    EXPECT_DOUBLE_EQ(row->GetResult(), 25000);
    EXPECT_DOUBLE_EQ(alpha(row, "alpha2"), 2);

    object->SetMethods(ecCompliantStandard::construction, false, false, false, true, true, true, true, false);
    row = RowOf(object, a);
    dynamic_cast<TBasicResultColumn*>(row->GetResultColumn())->SetSelectedIndex(5);
    EXPECT_DOUBLE_EQ(row->GetResult(), 7000);
    EXPECT_TRUE(isNo(alpha(row, "alpha1")));
}

// Switches methods on and off on one living row and checks which columns appear, which method is
// adopted and which settings outlast the rebuild.
TEST_F(E0Test, LayoutsAndRebuilds)
{
    TDeformationModulusE0CalcObject* object = AddE0();
    object->SetMethods(ecCompliantStandard::construction, false, false, false, false, false, false, false, false);
    TBasicDeformationModulusCalcData* row = RowOf(object, a);
    // With no method enabled the factor and result columns remain, but there is nothing to adopt,
    // so the result is the no-value and the grid has no selection line.
    EXPECT_EQ(columnClasses(row), (QStringList{"alpha1", "alpha2", "result_e0"}));
    EXPECT_TRUE(isNo(row->GetResult()));
    QStringList enabled, captions;
    std::vector<int> lines;
    int first = 0, adoptedLine = 0;
    ASSERT_TRUE(object->BuildMethodGrid(enabled, captions, lines, first, adoptedLine));
    EXPECT_FALSE(captions.contains(QStringLiteral("選択")));

    object->SetMethods(ecCompliantStandard::construction, false, false, true, false, false, false, false, false);
    // One compression flag brings two columns, uniaxial and triaxial. The row pointer from before
    // is still used here, so SetMethods has to change the columns inside the row and not replace
    // the row.
    EXPECT_EQ(columnClasses(row),
              (QStringList{"by_uniaxial_compression", "by_triaxial_compression", "alpha1", "alpha2", "result_e0"}));
    // The uniaxial method has index 2, the lowest one now enabled, so it is adopted by default
    // even though its column is the first.
    EXPECT_EQ(dynamic_cast<TBasicSelectColumn*>(row->GetResultColumn())->GetSelectCol(), 2);

    // The N coefficients follow the standard through every rebuild.
    object->SetMethods(ecCompliantStandard::road_bridge, true, false, false, false, true, false, false, false);
    auto* plate = columnOf<TByPlateLoadingColumn>(row, QStringLiteral("by_plate_loading"));
    ASSERT_NE(plate, nullptr);
    // The load mode of the plate column comes from the standard: road_bridge here, new_load once
    // the standard is railroad.
    EXPECT_EQ(plate->GetMode(), ecPlateLoadingMode::road_bridge);
    EXPECT_DOUBLE_EQ(columnOf<TByNValueColumn>(row, QStringLiteral("by_n_value"))->GetCoefficient(), 2800);
    object->SetMethods(ecCompliantStandard::railroad, true, false, false, false, true, false, false, false);
    EXPECT_DOUBLE_EQ(columnOf<TByNValueColumn>(row, QStringLiteral("by_n_value"))->GetCoefficient(), 2500);
    plate = columnOf<TByPlateLoadingColumn>(row, QStringLiteral("by_plate_loading"));
    EXPECT_EQ(plate->GetMode(), ecPlateLoadingMode::new_load);
    // A mode chosen by hand has to outlast a rebuild under the same standard. The next call only
    // adds the pore loading method, so the plate column must be the same object and still hold
    // repetition_loads.
    plate->SetMode(ecPlateLoadingMode::repetition_loads);
    object->SetMethods(ecCompliantStandard::railroad, true, true, false, false, true, false, false, false);
    EXPECT_EQ(plate, columnOf<TByPlateLoadingColumn>(row, QStringLiteral("by_plate_loading")));
    EXPECT_EQ(plate->GetMode(), ecPlateLoadingMode::repetition_loads);
    object->SetMethods(ecCompliantStandard::road_bridge, true, true, false, false, true, false, false, false);
    // A change of standard does override the hand-set mode, though the column object is kept. The
    // two rules go together: same standard keeps the choice, new standard sets its own mode.
    EXPECT_EQ(plate->GetMode(), ecPlateLoadingMode::road_bridge);
    object->SetMethods(ecCompliantStandard::construction, true, true, false, false, true, false, false, false);
    EXPECT_DOUBLE_EQ(columnOf<TByNValueColumn>(row, QStringLiteral("by_n_value"))->GetCoefficient(), 700);
}

// Ed divides by a design factor carried by each column. It also ignores the standard passed to
// SetMethods and stays with railroad, which the second half proves by passing construction and
// railroad in turn and expecting the same result.
TEST_F(E0Test, EdColumnsCarryDesignFactors)
{
    TDeformationModulusEdCalcObject* object = AddEd();
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->GetAutoPoisson());
    object->SetMethods(ecCompliantStandard::construction, true, true, true, true, true, true);
    // The Ed call has no flag for Poisson's ratio. The derivation is off in a fresh object and on
    // after SetMethods.
    EXPECT_TRUE(object->GetAutoPoisson());
    EXPECT_FALSE(object->GetRockCalc());
    TBasicDeformationModulusCalcData* row = RowOf(object, a);
    for (const char* name :
         {"by_plate_loading", "by_pore_loading", "by_uniaxial_compression", "by_triaxial_compression", "by_n_value"}) {
        // The cast goes to the common column base because the factor is read through it, whatever
        // the method. These five methods have 1.3, and the S-wave method checked below has 1.0.
        auto* column = columnOf<TBasicDeformationModulusCalcColumn>(row, QString::fromLatin1(name));
        ASSERT_NE(column, nullptr) << name;
        EXPECT_DOUBLE_EQ(column->GetGamma(), 1.3) << name;
    }
    EXPECT_DOUBLE_EQ(columnOf<TByPSColumn>(row, QStringLiteral("by_ps"))->GetGamma(), 1.0);
    EXPECT_EQ(columnOf<TByPlateLoadingColumn>(row, QStringLiteral("by_plate_loading"))->GetMode(),
              ecPlateLoadingMode::new_load);

    // 2500N / 1.3 whatever standard is handed over.
    object->SetMethods(ecCompliantStandard::construction, false, false, false, false, true, false);
    EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::railroad);
    // With N = 10 this is 2500 * 10 / 1.3 = 19230.769. Had the construction standard been
    // accepted, the coefficient would have been 700.
    EXPECT_NEAR(row->GetResult(), 19230.769, 0.001);
    object->SetMethods(ecCompliantStandard::railroad, false, false, false, false, true, false);
    EXPECT_NEAR(row->GetResult(), 19230.769, 0.001);
}

// Es differs from E0 in three ways checked here: the S-wave column stands first, there is no
// triaxial column and there are no alpha factors. Its N coefficient also comes from the soil type
// of the row, so an undefined soil type leaves the method without a result.
TEST_F(E0Test, EsColumnsHaveNoDesignFactor)
{
    TDeformationModulusEsCalcObject* object = AddEs();
    ASSERT_NE(object, nullptr);
    // The flag order is not that of E0: S-wave velocity is first, followed by plate loading, pore
    // loading, uniaxial compression, N value and user value. Copying an argument list from an E0
    // call would enable other methods.
    object->SetMethods(ecCompliantStandard::construction, true, true, true, true, true, true, false, false);
    TBasicDeformationModulusCalcData* row = RowOf(object, a);
    EXPECT_EQ(columnClasses(row), (QStringList{"by_ps", "by_plate_loading", "by_pore_loading",
                                               "by_uniaxial_compression", "by_n_value", "by_user", "result_es"}));
    // The bound i + 2 leaves out the last two columns, the user value and the result. Of seven
    // columns, indices 0 to 4 are checked, which are the calculated methods.
    for (int i = 0; i + 2 < row->GetColumnCount(); ++i)
        EXPECT_TRUE(isNo(dynamic_cast<TBasicDeformationModulusCalcColumn*>(row->GetColumn(i))->GetGamma())) << i;
    EXPECT_EQ(row->GetSoilType(), ecSoilType::undefined);
    auto* n = columnOf<TByNValueColumn>(row, QStringLiteral("by_n_value"));
    EXPECT_TRUE(isNo(n->GetCoefficient()));
    EXPECT_TRUE(isNo(n->GetResultValue()));
    // Setting the soil type is enough to recalculate the column. This sand has the coefficient
    // 1400, so N = 10 gives 14000.
    row->SetSoilType(ecSoilType::regular_consolidation_sand);
    EXPECT_DOUBLE_EQ(n->GetResultValue(), 14000);

    object->SetMethods(ecCompliantStandard::construction, false, false, false, true, false, false, false, false);
    EXPECT_EQ(columnClasses(row), (QStringList{"by_uniaxial_compression", "result_es"}));
    // The selection follows the Es order, in which S-wave is 0, plate 1, pore 2 and uniaxial 3. In
    // E0 the uniaxial method has index 2, so a selection index means something only together with
    // its sheet.
    EXPECT_EQ(dynamic_cast<TBasicSelectColumn*>(row->GetResultColumn())->GetSelectCol(), 3);

    // No default coefficient under nexco: the soil type decides.
    object->SetMethods(ecCompliantStandard::nexco, false, false, false, false, true, false, false, false);
    n = columnOf<TByNValueColumn>(row, QStringLiteral("by_n_value"));
    EXPECT_TRUE(isNo(n->GetCoefficient()));
    EXPECT_DOUBLE_EQ(n->GetAdd(), 0);
    // The soil type set earlier is kept through both rebuilds, so 1400 * 10 still applies although
    // the column holds no coefficient of its own.
    EXPECT_DOUBLE_EQ(row->GetResult(), 14000);
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::nexco;
    TDeformationModulusEsCalcObject fresh(EsSheet());
    EXPECT_TRUE(fresh.GetRockCalc());
    GetCurrentOptions().CompliantStandard() = ecCompliantStandard::construction;
}

// A file can hold a selection that matches no method. Such an index must give no result and an
// empty text on all four sheets, instead of falling back to the first method or reading past the
// tables. The values 9 and -2 try both ends.
TEST_F(E0Test, StoredSelectionsOutsideTheTablesAdoptNothing)
{
    TDeformationModulusE0CalcObject* e0 = AddE0();
    // E0 gets two enabled methods, so a valid value would be available if the bad index were
    // ignored.
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, false, true, true, false, false);
    TDeformationModulusEdCalcObject* ed = AddEd();
    TDeformationModulusEsCalcObject* es = AddEs();
    TDeformationModulusECalcObject* e = AddEDataSet();
    for (TBasicDeformationModulusCalcObject* object : std::vector<TBasicDeformationModulusCalcObject*>{e0, ed, es, e}) {
        TBasicDeformationModulusCalcData* row = RowOf(object, a);
        auto* adopted = dynamic_cast<TBasicResultColumn*>(row->GetResultColumn());
        ASSERT_NE(adopted, nullptr);
        for (int stored : {9, -2}) {
            adopted->SetSelectedIndex(stored, false);
            // The index is set with its second argument false and the row is then calculated by an
            // explicit call, so the check does not depend on the setter starting a calculation.
            row->CalculateColumns(true);
            EXPECT_TRUE(isNo(row->GetResult())) << adopted->GetClassName().toStdString() << stored;
            EXPECT_TRUE(row->GetResultText().isEmpty());
        }
    }
    TBasicDeformationModulusCalcData* row = RowOf(e0, a);
    // The factors are looked up from the same selection as the result, so they have to be empty as
    // well.
    EXPECT_TRUE(isNo(alpha(row, "alpha1")));
    EXPECT_TRUE(isNo(alpha(row, "alpha2")));
}

// Follows E = 2(1 + v) * w / g * Vs^2 from the wave and unit-weight sheets into the column, where
// v is Poisson's ratio, w the unit weight and g 9.80665. It then covers a ratio entered by the
// user, a ratio that cannot be derived and a later change of the velocities.
TEST_F(E0Test, SWaveVelocityMethod)
{
    GiveWaveAndWeight(200, 400, 18);
    // The wave row is kept in a variable because later steps compare its id and read its values
    // again after new velocities are given.
    auto* wave = waveObject ? waveObject->FindPSDataByLayer(a->GetId()) : nullptr;
    ASSERT_NE(wave, nullptr);
    ASSERT_DOUBLE_EQ(wave->GetSResultValue(), 200);
    ASSERT_DOUBLE_EQ(wave->GetPResultValue(), 400);
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::construction, false, false, false, true, false, false, true, false);
    TBasicDeformationModulusCalcData* row = RowOf(e0, a);
    auto* ps = columnOf<TByPSColumn>(row, QStringLiteral("by_ps"));
    ASSERT_NE(ps, nullptr);
    // The ratio is (r - 2) / (2(r - 1)) with r = (Vp / Vs)^2. For 400 and 200, r is 4 and the
    // ratio 2 / 6 = 1/3.
    EXPECT_NEAR(ps->GetPoisson(), 1.0 / 3.0, 1e-12);
    // 2 * (4/3) * 18 * 200^2 / 9.80665 = 195785.51. This is the value before the standard has its
    // say: construction adopts a thirtieth of it, 6526.18, and road_bridge the whole.
    EXPECT_NEAR(ps->GetEPs(), 195785.51, 0.01);
    EXPECT_NEAR(row->GetResult(), 6526.18, 0.01);
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, false, false, true, false);
    EXPECT_NEAR(row->GetResult(), 195785.51, 0.01);

    TDeformationModulusEdCalcObject* ed = AddEd();
    ed->SetMethods(ecCompliantStandard::railroad, false, false, false, true, false, false);
    // Ed adopts a tenth of the same modulus, 19578.55.
    EXPECT_NEAR(RowOf(ed, a)->GetResult(), 19578.55, 0.01);

    // Without the derivation the user's ratio decides.
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, false, false, false, false);
    ps = columnOf<TByPSColumn>(row, QStringLiteral("by_ps"));
    // With the derivation off and no ratio entered there is no default to fall back on, so both
    // the ratio and the adopted result are empty.
    EXPECT_TRUE(isNo(ps->GetPoisson()));
    EXPECT_TRUE(isNo(row->GetResult()));
    ps->SetPoisson(0.45);
    // Entering a ratio also makes the column use it: no call sets the user flag first, yet the
    // value counts at once. The modulus becomes 2 * 1.45 * 18 * 40000 / 9.80665, about 212916.7.
    EXPECT_DOUBLE_EQ(ps->GetPoisson(), 0.45);
    EXPECT_NEAR(ps->GetEPs(), 2 * 1.45 * 18 * 40000 / 9.80665, 1e-6);
    ps->SetUserPoisson(false);
    // Clearing the flag takes the entered ratio out of use, and since the derivation is off the
    // modulus goes with it.
    EXPECT_TRUE(isNo(ps->GetPoisson()));
    EXPECT_TRUE(isNo(ps->GetEPs()));
    ps->SetPoisson(std::numeric_limits<double>::quiet_NaN());
    // A NaN ratio has to read back as the no-value. Otherwise it would run through the formula and
    // end up in the modulus as a number that compares equal to nothing.
    EXPECT_TRUE(isNo(ps->GetPoisson()));
    EXPECT_TRUE(isNo(ps->GetEPs()));
    // The flag is cleared again so that the next step works with the derived ratio and not with
    // the NaN entry.
    ps->SetUserPoisson(false);

    // Vp equal to Vs cannot give a ratio.
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, false, false, true, false);
    ps = columnOf<TByPSColumn>(row, QStringLiteral("by_ps"));
    // Proves that a modulus exists before the velocities change, so the emptiness checked next is
    // caused by the new velocities.
    ASSERT_FALSE(isNo(ps->GetEPs()));
    GiveWaveAndWeight(200, 200, 18);
    // With Vp = Vs, r is 1 and the divisor 2(r - 1) is zero. The column has to drop its earlier
    // value here, not keep it.
    EXPECT_TRUE(isNo(ps->GetEPs()));
    EXPECT_TRUE(isNo(row->GetResult()));

    // A new Vs reaches the column through the wave sheet's announcement.
    GiveWaveAndWeight(300, 600, 18);
    EXPECT_DOUBLE_EQ(wave->GetSResultValue(), 300);
    EXPECT_DOUBLE_EQ(wave->GetPResultValue(), 600);
    // The velocities changed but the methods did not, so the column must be the same object and
    // still refer to the same wave row. Vp / Vs is again 2, so only Vs^2 grows, from 40000 to
    // 90000, and the modulus comes to about 440517.4.
    EXPECT_EQ(ps, columnOf<TByPSColumn>(row, QStringLiteral("by_ps")));
    EXPECT_EQ(ps->GetPSRefId(), wave->GetId());
    EXPECT_NEAR(ps->GetEPs(), 2 * (4.0 / 3.0) * 18 * 90000 / 9.80665, 1e-6);
    EXPECT_NEAR(RowOf(ed, a)->GetResult(), 0.1 * 2 * (4.0 / 3.0) * 18 * 90000 / 9.80665, 1e-6);
}

// Calls OnDataChanged on each sheet by hand with a source name and uses the texts sent to the
// windows to see whether the sheet reacted. A sheet has to answer to the names it reads and stay
// silent for the others.
TEST_F(E0Test, SheetsFollowTheNamesTheyRead)
{
    // A data set is added to each sheet before the names are sent, and the assertion below makes
    // sure that all four exist.
    TDeformationModulusE0CalcObject* e0 = AddE0();
    TDeformationModulusEdCalcObject* ed = AddEd();
    TDeformationModulusEsCalcObject* es = AddEs();
    TDeformationModulusECalcObject* e = AddEDataSet();
    ASSERT_TRUE(e0 && ed && es && e);
    struct Case {
        const char* name;
        std::vector<int> kinds; // the sheets told "変形係数(..)"
    };
    // The kinds mirror the columns: Es (8) has no triaxial column, so it is missing for that test,
    // and E (9) reacts to the representative N alone. The raw PS logging name moves none of them,
    // because the velocities reach these sheets through the representative wave sheet.
    const std::vector<Case> cases{
        {"平板載荷試験", {6, 7, 8}},   {"三軸圧縮試験", {6, 7}},
        {"孔内載荷試験", {6, 7, 8}},   {"一軸圧縮試験", {6, 7, 8}},
        {"代表せん断速度", {6, 7, 8}}, {"単位体積重量", {6, 7, 8}},
        {"代表N値", {6, 7, 8, 9}},     {"PS検層", {}},
    };
    for (const Case& c : cases) {
        // Cleared for each name, or a text left by the previous name would count as an answer to
        // this one.
        windowCalls().clear();
        for (int kind : {6, 7, 8, 9})
            calcs()->GetOrCreate(kind)->OnDataChanged(2, QString::fromUtf8(c.name));
        for (int kind : {6, 7, 8, 9}) {
            const bool told = !WindowTextsOf(kind).empty();
            const bool expected = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            EXPECT_EQ(told, expected) << c.name << " " << kind;
        }
    }
}

// One edit of the SPT data travels through the representative N to four sheets. The values must be
// new in all of them, and each name must be announced once, even though E0 and Ed also read the
// wave sheet and could be reached along two ways.
TEST_F(E0Test, AChangedRepresentativeNReachesEverySheetOnce)
{
    GiveWaveAndWeight(200, 400, 18);
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, true, false, true, false);
    TDeformationModulusEdCalcObject* ed = AddEd();
    ed->SetMethods(ecCompliantStandard::railroad, false, false, false, true, true, false);
    TDeformationModulusEsCalcObject* es = AddEs();
    es->SetMethods(ecCompliantStandard::construction, false, false, false, false, true, false, true, false);
    // Without a soil type the Es column would have no coefficient and nothing to compare.
    RowOf(es, a)->SetSoilType(ecSoilType::regular_consolidation_sand);
    TDeformationModulusECalcObject* e = AddEDataSet();
    // The counter and the cleared window calls come after all the setup, so that only what the SPT
    // edit causes is counted.
    TBroadcastCounter counter;
    windowCalls().clear();
    organize::TSpt* spt = Spt();
    // Both rows get 20, so the representative N is 20, and the single NotifyChanged after them
    // makes the two changes one edit. Notifying after each row would break the counts below.
    spt->GetSptData(0)->SetValue(9, quarn::TValiant(20.0));
    spt->GetSptData(1)->SetValue(9, quarn::TValiant(20.0));
    spt->NotifyChanged();
    auto nOf = [&](TBasicCalcObject* object) {
        return columnOf<TByNValueColumn>(RowOf(object, a), QStringLiteral("by_n_value"))->GetResultValue();
    };
    // With N = 20 the coefficients give 2800 * 20 for E0, 2500 * 20 / 1.3 for Ed, 1400 * 20 for Es
    // and 700 * 20 for E.
    EXPECT_DOUBLE_EQ(nOf(e0), 56000);
    EXPECT_NEAR(nOf(ed), 50000 / 1.3, 1e-6);
    EXPECT_DOUBLE_EQ(nOf(es), 28000);
    EXPECT_DOUBLE_EQ(nOf(e), 14000);
    for (const char* name : {"代表N値", "変形係数(E0)", "変形係数(Ed)", "変形係数(Es)", "変形係数(E)"})
        EXPECT_EQ(counter.Count(QString::fromUtf8(name)), 1) << name;
    // The wave sheet may speak or stay silent after an N edit, but not more than once, so this is
    // an upper bound and not an exact count.
    EXPECT_LE(counter.Count(QStringLiteral("代表せん断速度")), 1);
    for (int kind : {6, 7, 8, 9})
        EXPECT_EQ(WindowTextsOf(kind).size(), 1u) << kind;
}

// Takes away the wave row that a calculated S-wave column refers to. The column has to notice that
// its source is gone and empty itself, while the row it belongs to stays in place.
TEST_F(E0Test, AGoneWaveRowLeavesTheColumnEmpty)
{
    GiveWaveAndWeight(200, 400, 18);
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, false, false, true, false);
    TBasicDeformationModulusCalcData* row = RowOf(e0, a);
    auto* ps = columnOf<TByPSColumn>(row, QStringLiteral("by_ps"));
    ASSERT_FALSE(isNo(ps->GetEPs()));
    ASSERT_TRUE(waveObject->OnLayerChanged(3, a->GetId()));
    // The forced calculation reports false and clears both the modulus and the result. Keeping the
    // last values would show a number without a source.
    EXPECT_FALSE(ps->EnsureCalculated(true));
    EXPECT_TRUE(isNo(ps->GetEPs()));
    EXPECT_TRUE(isNo(ps->GetResultValue()));
    EXPECT_EQ(RowOf(e0, a), row);
}

// Checks the stored form in three steps: the values and settings read back, the text of a second
// save against that of a third, and the order of the tags inside the E0 entry.
TEST_F(E0Test, E0EntrySavesReopensAndSavesTheSameText)
{
    GiveWaveAndWeight(200, 400, 18);
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, true, true, true, true, true, true, true, false);
    E0Sheet()->SetAccuracy(quarn::ecAccuracy::sub_decimal_1);
    TBasicDeformationModulusCalcData* row = RowOf(e0, a);
    // The N method is chosen by hand because the default with every method enabled would be
    // another one. The 28000 read back later thus also proves that the selection was stored.
    dynamic_cast<TBasicResultColumn*>(row->GetResultColumn())->SetSelectedIndex(5);
    TDeformationModulusEsCalcObject* es = AddEs();
    es->SetMethods(ecCompliantStandard::construction, true, true, true, true, true, true, true, false);
    TDeformationModulusEdCalcObject* ed = AddEd();
    ed->SetMethods(ecCompliantStandard::railroad, true, true, true, true, true, true);
    ASSERT_TRUE(SaveAndReopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<TDeformationModulusE0Calc*>(calcs()->FindByKind(6));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetAccuracy(), quarn::ecAccuracy::sub_decimal_1);
    TDeformationModulusE0CalcObject* read = sheet->GetE0Object(0);
    ASSERT_NE(read, nullptr);
    // The layer is looked up by name in the reopened document, and the sheet by its kind. Pointers
    // taken before the reopen belong to the earlier content.
    TLayer* layerA = document()->GetStrataRegistry()->FindOrAddLayerByName("A");
    TBasicDeformationModulusCalcData* readRow = RowOf(read, layerA);
    ASSERT_NE(readRow, nullptr);
    EXPECT_EQ(columnClasses(readRow),
              (QStringList{"by_plate_loading", "by_pore_loading", "by_uniaxial_compression", "by_triaxial_compression",
                           "by_ps", "by_n_value", "by_user", "alpha1", "alpha2", "result_e0"}));
    EXPECT_DOUBLE_EQ(readRow->GetResult(), 28000);
    EXPECT_DOUBLE_EQ(alpha(readRow, "alpha2"), 2);
    EXPECT_NEAR(columnOf<TByPSColumn>(readRow, QStringLiteral("by_ps"))->GetEPs(), 195785.51, 0.01);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    // The stored accuracy shows in the text: one decimal turns 28000 kN/m2 into 28.0 in MN/m2. The
    // unit is put back right after.
    EXPECT_EQ(readRow->GetResultText(), QStringLiteral("28.0"));
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    ASSERT_NE(calcs()->FindByKind(7), nullptr);
    ASSERT_NE(calcs()->FindByKind(8), nullptr);

    std::vector<QString> first;
    const QStringList roots{"deformation_modulus_E0", "deformation_modulus_Ed", "deformation_modulus_Es"};
    const QString path = tempPath(QStringLiteral("second.gxr"));
    ASSERT_TRUE(document()->SaveToFile(path));
    // The reference text is taken after a save of the reopened document. It is compared with a
    // save made after one more clear and open, so any value that drifts or is lost in reading
    // shows as a difference.
    for (const QString& root : roots)
        first.push_back(EntryOf(root));
    document()->Clear();
    ASSERT_TRUE(document()->Open(path));
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("third.gxr"))));
    for (int i = 0; i < roots.size(); ++i) {
        // Two missing entries would compare equal, so the reference has to hold some text.
        EXPECT_FALSE(first[static_cast<size_t>(i)].isEmpty());
        EXPECT_EQ(EntryOf(roots[i]), first[static_cast<size_t>(i)]) << roots[i].toStdString();
    }
    quarn::TXmlData xml;
    quarn::TXmlNode* root = ParseElement(first[0], xml);
    ASSERT_NE(root, nullptr);
    quarn::TXmlNode* set = root->FindChild(QStringLiteral("calc_objects"))->GetChild(0);
    QStringList names;
    for (int i = 0; i < set->GetCount(); ++i)
        names << set->GetChild(i)->name;
    // The tags are not in the order of the method flags: the N value and user flags come before
    // the rows, and the plate, pore, compression and S-wave flags after them. A change in the
    // writing order would alter the text of every saved entry.
    EXPECT_EQ(names, (QStringList{"id", "tag", "group", "compliant_standard", "calc_by_n_value", "user", "auto_poisson",
                                  "rock_calc", "calc_data", "calc_by_plate_loading", "calc_by_pore_loading",
                                  "calc_by_compression", "calc_by_ps"}));
    quarn::TXmlNode* ps = nullptr;
    quarn::TXmlNode* columns =
        set->FindChild(QStringLiteral("calc_data"))->GetChild(0)->FindChild(QStringLiteral("columns"));
    // The S-wave column is found by its stored class name, so the check does not depend on its
    // position among the columns.
    for (int i = 0; i < columns->GetCount(); ++i)
        if (columns->GetChild(i)->FindChild(QStringLiteral("class_name"))->text == u"by_ps")
            ps = columns->GetChild(i);
    ASSERT_NE(ps, nullptr);
    names.clear();
    for (int i = 0; i < ps->GetCount(); ++i)
        names << ps->GetChild(i)->name;
    // Besides the common fields the S-wave column stores its two references, the user flag, the
    // ratio and the modulus.
    EXPECT_EQ(names, (QStringList{"class_name", "name", "gamma", "ex", "result", "comment", "ps_ref", "uvw_ref",
                                  "user_poisson", "poisson", "e_ps"}));
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// A document opened while no maker is available for these kinds must carry their entries along
// unread and write them out unchanged. Opened later with the makers back, the same entries become
// sheets and save to the text they started with.
TEST_F(E0Test, AnEntryKeptUnreadOpensAsTheSheet)
{
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, false, true, true, false, false);
    AddSet(7);
    AddSet(8);
    AddSet(9);
    ASSERT_TRUE(SaveAndReopen());
    const QString compact = tempPath(QStringLiteral("compact.gxr"));
    // This save comes after a reopen, so the texts collected from it are those of a document that
    // has been read once already.
    ASSERT_TRUE(document()->SaveToFile(compact));
    const QStringList entries{QStringLiteral("deformation_modulus_E0"), QStringLiteral("deformation_modulus_Ed"),
                              QStringLiteral("deformation_modulus_Es"), QStringLiteral("deformation_modulus_E")};
    QStringList written;
    for (const QString& entry : entries) {
        written << EntryOf(entry);
        EXPECT_FALSE(written.last().isEmpty()) << entry.toStdString();
    }
    {
        // Before the sheets were built their entries were kept as they were.
        calc::TScopedCalcMaker none(std::vector<int32_t>{6, 7, 8, 9},
                                    [](int32_t) { return std::shared_ptr<calc::TBasicCalc>(); });
        // While the scoped maker lives, kinds 6 to 9 get a null sheet. The open has to cope with
        // that, and kept.gxr is written from the unread entries. The scope ends before the next
        // open, so that one gets real sheets again.
        document()->Clear();
        ASSERT_TRUE(document()->Open(compact));
        EXPECT_EQ(calcs()->FindByKind(6), nullptr);
        ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("kept.gxr"))));
    }
    document()->Clear();
    ASSERT_TRUE(document()->Open(tempPath(QStringLiteral("kept.gxr"))));
    auto* sheet = dynamic_cast<TDeformationModulusE0Calc*>(calcs()->FindByKind(6));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 1);
    ASSERT_NE(dynamic_cast<TDeformationModulusEdCalc*>(calcs()->FindByKind(7)), nullptr);
    ASSERT_NE(dynamic_cast<TDeformationModulusEsCalc*>(calcs()->FindByKind(8)), nullptr);
    ASSERT_NE(dynamic_cast<TDeformationModulusECalc*>(calcs()->FindByKind(9)), nullptr);
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("again.gxr"))));
    // Equal text after being carried unread, read as a sheet and saved again shows that neither
    // way of handling the entry changes it.
    for (qsizetype i = 0; i < entries.size(); ++i)
        EXPECT_EQ(EntryOf(entries[i]), written[i]) << entries[i].toStdString();
}

// Each setter is called first with the value already held and then with another one. The document
// may be marked as modified only by the second call, or merely touching a field would ask the user
// to save.
TEST_F(E0Test, SettersMarkTheDocumentOnlyWhenTheyChangeAValue)
{
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::construction, true, false, false, true, true, false, true, false);
    TBasicDeformationModulusCalcData* row = RowOf(e0, a);
    auto* plate = columnOf<TByPlateLoadingColumn>(row, QStringLiteral("by_plate_loading"));
    auto* ps = columnOf<TByPSColumn>(row, QStringLiteral("by_ps"));
    ASSERT_TRUE(plate && ps);
    // A pair of calls for one setter: one that repeats the present value and one that changes it.
    struct Case {
        const char* what;
        std::function<void()> same;
        std::function<void()> changed;
    };
    // The lambdas capture by reference on purpose. The loop assigns row, plate and ps anew before
    // each case, and the calls must use those pointers, not the ones held when the list was built.
    // Each repeating call reads the present value when it runs, except the one for the methods,
    // which repeats the arguments used above.
    const std::vector<Case> cases{
        {"methods",
         [&] { e0->SetMethods(ecCompliantStandard::construction, true, false, false, true, true, false, true, false); },
         [&] { e0->SetMethods(ecCompliantStandard::construction, true, false, false, true, true, true, true, false); }},
        {"soil type", [&] { row->SetSoilType(row->GetSoilType()); }, [&] { row->SetSoilType(ecSoilType::other); }},
        {"γ", [&] { plate->SetGamma(plate->GetGamma()); }, [&] { plate->SetGamma(1.25); }},
        {"mode", [&] { plate->SetMode(plate->GetMode()); }, [&] { plate->SetMode(ecPlateLoadingMode::new_load); }},
        {"comment", [&] { plate->SetComment(plate->GetComment()); }, [&] { plate->SetComment(QStringLiteral("注")); }},
        {"Poisson flag", [&] { ps->SetUserPoisson(ps->GetUserPoisson()); }, [&] { ps->SetUserPoisson(true); }},
        {"accuracy", [&] { E0Sheet()->SetAccuracy(E0Sheet()->GetAccuracy()); },
         [&] { E0Sheet()->SetAccuracy(quarn::ecAccuracy::sig_degit_3); }},
    };
    for (const Case& c : cases) {
        // Re-read after a rebuild.
        row = RowOf(e0, a);
        plate = columnOf<TByPlateLoadingColumn>(row, QStringLiteral("by_plate_loading"));
        ps = columnOf<TByPSColumn>(row, QStringLiteral("by_ps"));
        // Cleared once per case, before the repeating call. The flag must still be clear after
        // that call, so the later check can only be met by the changing one.
        document()->SetModified(false);
        c.same();
        EXPECT_FALSE(document()->IsModified()) << c.what;
        c.changed();
        EXPECT_TRUE(document()->IsModified()) << c.what;
    }
    // Saving has to clear the mark left by the last case.
    ASSERT_TRUE(document()->SaveToFile(tempPath(QStringLiteral("saved.gxr"))));
    EXPECT_FALSE(document()->IsModified());
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// Recalculating everything must give E0 the new N whether its sheet stands before or after the
// others in the registry. If the pass simply went through the list, an E0 in first place would be
// calculated from the old N.
TEST_F(E0Test, AfterATakeInE0FollowsWhateverItsPlaceInTheRegistry)
{
    GiveWaveAndWeight(200, 400, 18);
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, false, true, false, true, false);
    for (bool e0First : {true, false}) {
        std::vector<calc::TBasicCalc*> order;
        for (int kind : {1, 2, 5})
            order.push_back(calcs()->FindByKind(kind));
        // Puts E0 in front of or behind the other three sheets, at index 0 or 3, which the
        // assertion below confirms before anything is calculated.
        order.insert(e0First ? order.begin() : order.end(), calcs()->FindByKind(6));
        calcs()->ReorderCalcs(order);
        ASSERT_EQ(calcs()->GetCalc(e0First ? 0 : 3), calcs()->FindByKind(6));
        // The two rounds use different counts, so a value left from the first cannot pass in the
        // second: 2800 * 30 = 84000, then 2800 * 40 = 112000.
        const double blows = e0First ? 30.0 : 40.0;
        // Stored without notice, as a take-in stores its rows.
        Spt()->GetSptData(0)->SetValue(9, quarn::TValiant(blows));
        Spt()->GetSptData(1)->SetValue(9, quarn::TValiant(blows));
        calcs()->RecalculateAll({});
        EXPECT_DOUBLE_EQ(RowOf(e0, a)->GetResult(), 2800 * blows) << e0First;
    }
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// Here the velocities come from logging rows instead of direct entry. An edit of one speed has to
// pass from the logging test through the wave sheet to the S-wave columns of E0, Ed and Es.
TEST_F(E0Test, AStoredPSLoggingEditReachesTheSWaveColumns)
{
    auto* ps =
        dynamic_cast<organize::TPSLoggingTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1122")));
    ASSERT_NE(ps, nullptr);
    // Adds a row for one wave type from depth 0 to 5 at the test site. It returns the row so that
    // the speed can be changed later; the S and P rows cover the same depths, so they form a pair.
    auto add = [&](ecPSType type, int32_t speed) {
        organize::TPSLoggingData* row = ps->AppendData();
        row->SetSiteId(site->GetId());
        row->SetStDepth(quarn::TDepth(0.0));
        row->SetEdDepth(quarn::TDepth(5.0));
        row->SetType(type);
        row->SetSpeed(speed);
        return row;
    };
    organize::TPSLoggingData* s = add(ecPSType::s, 200);
    add(ecPSType::p, 400);
    ps->AfterLoad();
    // Only the unit weight is given. The call below then switches the wave sheet to its first
    // method, and the baseline further down shows that the logged 200 and 400 arrive.
    GiveWaveAndWeight(kNo, kNo, 18);
    waveObject->SetMethods(true, false, false, false);
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, false, false, false, true, false, false, true, false);
    TDeformationModulusEdCalcObject* ed = AddEd();
    ed->SetMethods(ecCompliantStandard::railroad, false, false, false, true, false, false);
    TDeformationModulusEsCalcObject* es = AddEs();
    es->SetMethods(ecCompliantStandard::construction, true, false, false, false, false, false, true, false);
    auto ePs = [&](TBasicCalcObject* object) {
        return columnOf<TByPSColumn>(RowOf(object, a), QStringLiteral("by_ps"))->GetEPs();
    };
    // The baseline equals the one for directly entered velocities, so the differences seen later
    // come from the edit alone.
    ASSERT_NEAR(ePs(e0), 195785.51, 0.01);

    windowCalls().clear();
    s->SetSpeed(300);
    // AfterLoad runs again after the speed is changed and before the notice goes out, as it did
    // when the rows were first added, so that listeners read a test already brought up to date.
    ps->AfterLoad();
    GetCurrentOrganizeManager()->NotifyTestChanged(ps);
    // Only Vs changes, so r = (400 / 300)^2 = 16/9 and the ratio is (-2/9) / (14/9) = -1/7. The
    // negative value goes into the formula as it is and gives a modulus of about 283189.8.
    const double nu = -1.0 / 7.0;
    const double expected = 2 * (1 + nu) * 18 * 90000 / 9.80665;
    EXPECT_NEAR(ePs(e0), expected, 1e-6);
    EXPECT_NEAR(ePs(ed), expected, 1e-6);
    EXPECT_NEAR(ePs(es), expected, 1e-6);
    // The modulus in the column is the same on all sheets. The adopted value differs: E0 under
    // road_bridge takes it whole and Ed takes a tenth.
    EXPECT_NEAR(RowOf(e0, a)->GetResult(), expected, 1e-6);
    EXPECT_NEAR(RowOf(ed, a)->GetResult(), expected * 0.1, 1e-6);
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// Cuts the reference out of one stored source and loads the sheets again. The load has to go on
// with the remaining source and leave a warning that names the sheet, the layer and the column, so
// that a user can find the place.
TEST_F(E0Test, ADamagedSourceIsSkippedAndNamed)
{
    auto* plate = dynamic_cast<organize::TPlateLoadingTest*>(
        GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1521")));
    ASSERT_NE(plate, nullptr);
    // Two rows for the same site and layer give the column two sources, so one can be damaged
    // while the other shows that reading continued.
    for (double modulus : {40000.0, 60000.0}) {
        organize::TPlateLoadingData* datum = plate->AppendData();
        datum->SetSiteId(site->GetId());
        datum->SetLayerId(a->GetId());
        datum->SetReal(datum->FindValueIndex(QStringLiteral("deformation_modulus")), modulus);
    }
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::construction, true, false, false, false, true, false, false, false);
    ASSERT_EQ(columnOf<TByPlateLoadingColumn>(RowOf(e0, a), QStringLiteral("by_plate_loading"))->GetSourceCount(), 2);
    ASSERT_TRUE(SaveAndReopen());
    QString text = EntryOf(QStringLiteral("deformation_modulus_E0"));
    const int source = text.indexOf(QStringLiteral("<source>"));
    ASSERT_GT(source, 0);
    // The search starts at the first source tag, so that the reference removed is the one inside
    // it and not an earlier one in the entry. The whole element goes, from its opening tag to the
    // end of its closing tag.
    const int from = text.indexOf(QStringLiteral("<ref_id"), source);
    const int to = text.indexOf(QStringLiteral("</ref_id>"), from) + QStringLiteral("</ref_id>").size();
    text.remove(from, to - from);
    quarn::TXmlData damaged;
    // The damaged text must still parse as XML. The test is about a missing element, not about
    // text that cannot be read at all.
    ASSERT_NE(ParseElement(text, damaged), nullptr);
    ASSERT_TRUE(
        document()->WriteXmlEntry(QStringLiteral("calc/"), QStringLiteral("deformation_modulus_E0.xml"), damaged));
    TIdManager* ids = GetCurrentIdManager();
    // The id manager is put into its loading state around LoadAll and taken out of it in two
    // steps, EndLoading first and then SetLoading(false).
    ids->SetLoading(true);
    // A damaged source does not make the load fail. The loss is reported through the warnings
    // alone, so the result of LoadAll is not enough to notice it.
    EXPECT_TRUE(calcs()->LoadAll());
    ids->EndLoading();
    ids->SetLoading(false);
    auto* sheet = dynamic_cast<TDeformationModulusE0Calc*>(calcs()->FindByKind(6));
    ASSERT_NE(sheet, nullptr);
    TLayer* layerA = document()->GetStrataRegistry()->FindOrAddLayerByName("A");
    TBasicDeformationModulusCalcData* row = RowOf(sheet->GetE0Object(0), layerA);
    ASSERT_NE(row, nullptr);
    auto* column = columnOf<TByPlateLoadingColumn>(row, QStringLiteral("by_plate_loading"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetSourceCount(), 1);
    const QString warnings = calcs()->GetLoadWarnings().join(u'\n');
    EXPECT_TRUE(warnings.contains(QStringLiteral("変形係数(E0)"))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QStringLiteral("「A」"))) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(QStringLiteral("平板載荷試験より"))) << warnings.toStdString();
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// A clone must hold rows and columns of its own that point to the copy and not back to the sheet
// it came from, and it must show the same texts before and after a calculation.
TEST_F(E0Test, ACopyOfTheSheetsKeepsRowsColumnsAndValues)
{
    GiveWaveAndWeight(200, 400, 18);
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, true, true, true, true, true, true, true, false);
    // A selection other than the default, so that the copy has to carry it over to give the same
    // result text.
    dynamic_cast<TBasicResultColumn*>(RowOf(e0, a)->GetResultColumn())->SetSelectedIndex(5);
    AddSet(8);
    AddEDataSet();
    for (int kind : {6, 8, 9}) {
        TBasicCalc* sheet = calcs()->FindByKind(kind);
        std::shared_ptr<TBasicCalc> copy = sheet->Clone();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetObjectCount(), 1) << kind;
        TBasicCalcData* original = RowOf(sheet->GetObject(0), a);
        TBasicCalcData* row = RowOf(copy->GetObject(0), a);
        ASSERT_NE(row, nullptr) << kind;
        // The checks on identity and ownership go with those on equal content. A copy that shared
        // its rows would pass every text comparison, yet an edit in one sheet would show in the
        // other.
        EXPECT_NE(row, original);
        EXPECT_EQ(columnClasses(row), columnClasses(original)) << kind;
        EXPECT_EQ(row->GetParent(), copy->GetObject(0));
        for (int i = 0; i < row->GetColumnCount(); ++i) {
            EXPECT_EQ(row->GetColumn(i)->GetOwner(), row);
            EXPECT_EQ(row->GetColumnText(i), original->GetColumnText(i)) << kind << " " << i;
        }
        // Calculates the copied row afresh. The result text then comes from the copy's own columns
        // and selection and not merely from a copied value.
        row->CalculateColumns(true);
        EXPECT_EQ(row->GetResultText(), original->GetResultText()) << kind;
    }
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// Asking for the column and method names must have no side effects: no object left in the id
// manager, no broadcast, no window call and no modified mark. The state is recorded before the two
// calls and compared after them.
TEST_F(E0Test, TemplateRowsLeaveNothingBehind)
{
    TDeformationModulusE0CalcObject* e0 = AddE0();
    e0->SetMethods(ecCompliantStandard::road_bridge, true, true, true, true, true, true, true, false);
    TIdManager* ids = GetCurrentIdManager();
    int live = 0;
    // Slots can be empty, so GetCount alone would not show whether an object was left behind. Only
    // slots that hold an object are counted.
    for (int i = 0; i < ids->GetCount(); ++i)
        if (ids->GetObjectAt(i))
            ++live;
    // Created after the count, which is why one more object is expected at the end.
    TBroadcastCounter counter;
    windowCalls().clear();
    document()->SetModified(false);
    ASSERT_TRUE(e0->BuildColumnNames());
    // These are the captions of the row's ten columns in their order. Unlike the method grid they
    // contain no selection, adopted value or remark.
    EXPECT_EQ(*e0->GetColumnNames(), (QStringList{"平板載荷試験より", "孔内載荷試験より", "一軸圧縮試験より",
                                                  "三軸圧縮試験より", "代表せん断速度より", "代表N値より",
                                                  "直接指定-参照値", "換算係数α1", "換算係数α2", "変形係数E0"}));
    QStringList methods;
    ASSERT_TRUE(e0->FillMethodItem(methods));
    // FillMethodItem has to give the same list as the shared table of E0 method names.
    EXPECT_EQ(methods, *E0MethodNames());
    int after = 0;
    for (int i = 0; i < ids->GetCount(); ++i)
        if (ids->GetObjectAt(i))
            ++after;
    EXPECT_EQ(after, live + 1); // the counter
    EXPECT_TRUE(counter.heard.empty());
    EXPECT_TRUE(windowCalls().empty());
    EXPECT_FALSE(document()->IsModified());
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

// Two data sets of one sheet, for two groups with the same site, must come back with their own
// standard, methods and results and without mixing.
TEST_F(E0Test, TwoDataSetsSaveAndReopenEach)
{
    group::TGroup* other = AddGroup(QStringLiteral("北側"));
    other->AddSite(site->GetId());
    TDeformationModulusE0CalcObject* first = AddE0();
    first->SetMethods(ecCompliantStandard::road_bridge, false, false, false, false, true, false, false, false);
    // Built by hand to bind it to the second group. The group and the methods are set before the
    // rows are built and calculated, and the finished set is added to the sheet last.
    auto second = std::make_shared<TDeformationModulusE0CalcObject>(E0Sheet());
    second->SetGroup(other->GetId());
    second->SetMethods(ecCompliantStandard::construction, false, true, false, false, true, true, false, false);
    second->RebuildDatas();
    second->Recalculate();
    E0Sheet()->AddObject(second);
    ASSERT_EQ(E0Sheet()->GetObjectCount(), 2);
    ASSERT_TRUE(SaveAndReopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    auto* sheet = dynamic_cast<TDeformationModulusE0Calc*>(calcs()->FindByKind(6));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetObjectCount(), 2);
    TLayer* layerA = document()->GetStrataRegistry()->FindOrAddLayerByName("A");
    // The sets are told apart by their standard, not by their position. Counting the road_bridge
    // ones proves that each branch ran once; without the count, two copies of the same set could
    // pass.
    int bridges = 0;
    for (int i = 0; i < 2; ++i) {
        TDeformationModulusE0CalcObject* read = sheet->GetE0Object(i);
        TBasicDeformationModulusCalcData* row = RowOf(read, layerA);
        ASSERT_NE(row, nullptr);
        if (read->GetCompliantStandard() == ecCompliantStandard::road_bridge) {
            ++bridges;
            EXPECT_DOUBLE_EQ(row->GetResult(), 28000);
            EXPECT_EQ(columnClasses(row), (QStringList{"by_n_value", "alpha1", "alpha2", "result_e0"}));
        } else {
            EXPECT_TRUE(read->GetCalcByPoreLoading());
            EXPECT_EQ(columnClasses(row),
                      (QStringList{"by_pore_loading", "by_n_value", "by_user", "alpha1", "alpha2", "result_e0"}));
        }
    }
    EXPECT_EQ(bridges, 1);
}

} // namespace
} // namespace calctest
