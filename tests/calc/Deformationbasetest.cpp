// The deformation-modulus base and its method columns: value texts, stored
// enumeration names, rows kept in step with the layers, the design-factor
// rule of the columns, the loading and compression means and the N-value
// method.

#include "Deformationtestsupport.h"
#include "calc/Calcmanager.h"
#include "dataio/Xmldocument.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "document/Testdatamanager.h"
#include "foundation/Idmanager.h"
#include "organize/Organizemanager.h"
#include "organize/Plateloadingtest.h"
#include "organize/Simpletest.h"
#include "organize/Spt.h"
#include "organize/Sptdata.h"
#include "organize/Triaxialcompressiondata.h"
#include "organize/Triaxialcompressiontest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using namespace calc;
using namespace calc::deformation_modulus;

// In the case tables below this stands both for an input that is not set and for an expected
// result without a value.
const double kNo = quarn::NoValueDouble;

// The tests branch on this before comparing, because a missing value is a marker and not a number
// to be met within a tolerance.
bool isNo(double value)
{
    return quarn::IsNoValueDouble(value);
}

class DeformationBaseTest : public DeformationTest {};

// Values are held in kN/m^2 whatever the unit option says; the option only matters when a value is
// formatted or rounded.
TEST_F(DeformationBaseTest, ValueTextsFollowTheUnitOptionAndTheAccuracy)
{
    TDeformationModulusECalc sheet;
    EXPECT_EQ(sheet.GetUnit(), QStringLiteral("kN/m^2"));
    EXPECT_EQ(sheet.GetAccuracy(), quarn::ecAccuracy::sig_degit_2);
    // The sheet already exists when the option changes, so this also shows that the unit is looked
    // up at each call and not kept from construction.
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::MN_m2);
    sheet.SetAccuracy(quarn::ecAccuracy::sub_decimal_2);
    // 1500 kN/m^2 is 1.5 MN/m^2, and two decimals make it "1.50".
    EXPECT_EQ(sheet.FormatValue(1500.0), QStringLiteral("1.50"));
    EXPECT_TRUE(sheet.FormatValue(kNo).isEmpty());
    EXPECT_TRUE(sheet.FormatValue(quarn::TValiant()).isEmpty());
    sheet.SetAccuracy(quarn::ecAccuracy::sub_decimal_1);
    // Rounding is done in the shown unit and the result is given back in kN/m^2: 1500 becomes 1.5,
    // keeps its one decimal and returns as 1500, not as 1.5.
    EXPECT_DOUBLE_EQ(sheet.RoundValue(quarn::TValiant(1500.0)).ToDouble(), 1500);
    GetCurrentOptions().SetDeformationModulusUnit(quarn::ecPressureUnit::kN_m2);
    EXPECT_DOUBLE_EQ(sheet.RoundValue(quarn::TValiant(1500.0)).ToDouble(), 1500);
    sheet.SetAccuracy(quarn::ecAccuracy::numeric);
    EXPECT_EQ(sheet.FormatValue(1500.0), QStringLiteral("1500"));
}

TEST_F(DeformationBaseTest, AccuracyChangeMarksTheDocumentOnlyWhenItChanges)
{
    TDeformationModulusECalc* sheet = ESheet();
    // The flag is cleared after the sheet has been fetched, so that whatever fetching it does to
    // the document is not counted.
    document()->SetModified(false);
    // This is the accuracy a new sheet starts with, so setting it is no change.
    sheet->SetAccuracy(quarn::ecAccuracy::sig_degit_2);
    EXPECT_FALSE(document()->IsModified());
    sheet->SetAccuracy(quarn::ecAccuracy::numeric);
    EXPECT_TRUE(document()->IsModified());
}

TEST_F(DeformationBaseTest, EnumerationsAreStoredByExactNames)
{
    struct Case {
        QString text;
        ecSoilType soil;
    };
    // Names are compared with their case: "Rock" is not "rock" and reads as undefined, just like
    // an empty text.
    for (const Case& c :
         {Case{"rock", ecSoilType::rock}, Case{"Rock", ecSoilType::undefined},
          Case{"regular_consolidation_sand", ecSoilType::regular_consolidation_sand}, Case{"", ecSoilType::undefined}})
        EXPECT_EQ(SoilTypeFromName(c.text), c.soil) << c.text.toStdString();
    // A code without a name is written as "undefined" and not as a number.
    EXPECT_EQ(SoilTypeName(static_cast<ecSoilType>(9)), QStringLiteral("undefined"));
    EXPECT_EQ(PlateLoadingModeFromName(QStringLiteral("default")), ecPlateLoadingMode::default_mode);
    // The blank is enough to make this no known mode; no near match is tried.
    EXPECT_EQ(PlateLoadingModeFromName(QStringLiteral("new load")), ecPlateLoadingMode::undefined);
    EXPECT_EQ(PlateLoadingModeName(static_cast<ecPlateLoadingMode>(7)), QStringLiteral("undefined"));

    // The sheet's accuracy and a data set's standard, through the stored
    // parameters.
    quarn::param::TBasicSetParam<quarn::ecAccuracy> accuracy(QStringLiteral("accuracy"), quarn::ecAccuracy::numeric);
    quarn::param::TBasicSetParam<ecCompliantStandard> standard(QStringLiteral("s"), ecCompliantStandard::road_bridge);
    quarn::TXmlData xml(true);
    quarn::TXmlNode* root = xml.GetRoot();
    // The code 11 has no name, so the save must fall back to "undefined" while still reporting
    // success.
    accuracy = static_cast<quarn::ecAccuracy>(11);
    standard = ecCompliantStandard::unknown;
    ASSERT_TRUE(accuracy.Save(root));
    ASSERT_TRUE(standard.Save(root));
    EXPECT_EQ(root->FindChild(QStringLiteral("accuracy"))->text, QStringLiteral("undefined"));
    EXPECT_EQ(root->FindChild(QStringLiteral("s"))->text, QStringLiteral("unknown"));
    // Neither text is a stored name: the first is no accuracy, the second differs from a standard
    // only by its capital letter.
    root->FindChild(QStringLiteral("accuracy"))->text = QStringLiteral("sig_degit_5");
    root->FindChild(QStringLiteral("s"))->text = QStringLiteral("Construction");
    // Both parameters go back to valid values before loading. Otherwise the undefined and unknown
    // expected below could be left over from the save above.
    accuracy = quarn::ecAccuracy::numeric;
    standard = ecCompliantStandard::road_bridge;
    // An unknown name does not make the load fail; it is replaced by the enumeration's own
    // fallback, which is undefined for the accuracy and unknown for the standard.
    ASSERT_TRUE(accuracy.Load(root, false));
    ASSERT_TRUE(standard.Load(root, false));
    EXPECT_EQ(accuracy.GetValue(), quarn::ecAccuracy::undefined);
    EXPECT_EQ(standard.GetValue(), ecCompliantStandard::unknown);
}

TEST_F(DeformationBaseTest, RowsFollowTheLayersTheSitesUse)
{
    TLayer* la = Layer(QStringLiteral("A"));
    TLayer* lb = Layer(QStringLiteral("B"));
    TLayer* lc = Layer(QStringLiteral("C"));
    // Layer A reaches down to 3.0 and C to 8.0. B is registered but used by no site, so the data
    // set starts with two rows.
    TSite* s = SiteWithLayers(QStringLiteral("No.1"), {{la, 3.0}, {lc, 8.0}});
    TDeformationModulusECalcObject* object = AddEDataSet();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetDataCount(), 2);
    EXPECT_TRUE(object->GetRow(0)->IsLayer(la->GetId()));
    EXPECT_TRUE(object->GetRow(1)->IsLayer(lc->GetId()));
    // The row addresses are kept to show that a rebuild reuses the rows of layers still in use. A
    // recreated row would lose what the user set on it.
    TBasicDeformationModulusCalcData* first = object->GetRow(0);
    TBasicDeformationModulusCalcData* second = object->GetRow(1);
    object->RebuildDatas();
    EXPECT_EQ(object->GetRow(0), first);
    EXPECT_EQ(object->GetRow(1), second);

    // The site now consists of A alone down to 8.0, so C's row must go while A keeps the very same
    // row object.
    quarn::TDepthIntObject only;
    only.Value = la->GetId();
    only.Depth = quarn::TDepth(8.0);
    s->SetLayerDepths({only});
    object->RebuildDatas();
    ASSERT_EQ(object->GetDataCount(), 1);
    EXPECT_EQ(object->GetRow(0), first);

    // A new layer gives every layer of the registry a row; the same notice
    // again, and a deletion of a layer without row, change nothing.
    messages().clear();
    // (The registry tells the sheet of the new layer.)
    TLayer* ld = Layer(QStringLiteral("D"));
    EXPECT_EQ(object->GetDataCount(), 4); // A, B, C, D
    EXPECT_NE(object->FindDataByLayer(lb->GetId()), nullptr);
    // The result tells whether the rows changed. D got its row when the registry announced it, so
    // notice 1 for it adds no second one.
    EXPECT_FALSE(object->OnLayerChanged(1, ld->GetId()));
    // Notice 3 removes the row of the layer; the repeat finds none and returns false.
    EXPECT_TRUE(object->OnLayerChanged(3, ld->GetId()));
    EXPECT_FALSE(object->OnLayerChanged(3, ld->GetId()));
    // Notice 2 for a layer that has a row leaves the set of rows as it is, hence false.
    EXPECT_FALSE(object->OnLayerChanged(2, la->GetId()));
    // None of these steps may ask or tell the user anything; the recorded messages were cleared
    // before D was added.
    EXPECT_TRUE(messages().calls().empty());
}

TEST_F(DeformationBaseTest, SettingsAndStandards)
{
    MakeTwoLayers();
    TDeformationModulusECalcObject* object = AddEDataSet();
    ASSERT_NE(object, nullptr);
    TBasicDeformationModulusCalcData* row = RowOf(object, a);
    TBasicColumn* column = row->GetColumn(0);
    object->SetMethods(object->GetCompliantStandard(), true, false, 700, 0, false);
    ASSERT_TRUE(object->GetAutoPoisson()); // the first call stores it
    // The column is fetched again because SetMethods may have rebuilt the row's columns, which
    // would leave the earlier pointer dangling.
    column = row->GetColumn(0);
    TBasicColumn* result = row->GetColumn(1);
    // Nothing differs now: nothing is rebuilt.
    object->TBasicDeformationModulusCalcObject::SetMethods(false, object->GetCompliantStandard(), true, false, true,
                                                           false);
    // Equal addresses show that the columns were kept. The call went to the base class by name,
    // since the derived SetMethods takes other arguments.
    EXPECT_EQ(row->GetColumn(0), column);
    EXPECT_EQ(row->GetColumn(1), result);

    // Rock calculation was switched off by the call above, and this standard turns it on. Moving
    // on to construction leaves it on.
    object->ApplyCompliantStandard(ecCompliantStandard::nexco);
    EXPECT_TRUE(object->GetRockCalc());
    object->ApplyCompliantStandard(ecCompliantStandard::construction);
    EXPECT_TRUE(object->GetRockCalc());
    EXPECT_EQ(object->GetCompliantStandard(), ecCompliantStandard::construction);

    // The first data set decides the standard; a later one does not.
    group::TGroup* other = AddGroup(QStringLiteral("別"));
    other->SetCompliantStandard(ecCompliantStandard::railroad);
    // This object starts without a data set, so the next SetGroup is its first and takes over the
    // standard of that group.
    TDeformationModulusECalcObject fresh(ESheet());
    fresh.SetGroup(other->GetId());
    EXPECT_EQ(fresh.GetCompliantStandard(), ecCompliantStandard::railroad);
    // The second group gets a different standard on purpose; with equal ones it would not show
    // whether the later SetGroup applied it.
    WholeGroup()->SetCompliantStandard(ecCompliantStandard::road_bridge);
    fresh.SetGroup(WholeGroup()->GetId());
    EXPECT_EQ(fresh.GetCompliantStandard(), ecCompliantStandard::railroad);
    // A data set that is not there applies nothing.
    TDeformationModulusECalcObject lost(ESheet());
    lost.SetGroup(987654);
    // With no group found, the object keeps the standard of the current options, and a rebuild
    // gives no rows instead of failing.
    EXPECT_EQ(lost.GetCompliantStandard(), GetCurrentOptions().GetCompliantStandard());
    lost.RebuildDatas();
    EXPECT_EQ(lost.GetDataCount(), 0);
}

TEST_F(DeformationBaseTest, DesignFactorRuleOfTheColumns)
{
    // Each case owns its column, so a γ or test value set for one row cannot leak into the next.
    struct Case {
        const char* what;
        std::shared_ptr<TBasicDeformationModulusCalcColumn> column;
        double gamma; // kNo: left as constructed
        double ex;
        double result;
    };
    // The columns are built without an owning row; the design-factor rule works from the column's
    // own mode, γ and test value.
    auto plate = [](ecPlateLoadingMode mode) {
        return std::make_shared<TByPlateLoadingColumn>(nullptr, QStringLiteral("平板載荷試験より"), mode);
    };
    auto pore = [](bool flag) {
        return std::make_shared<TByPoreLoadingColumn>(nullptr, QStringLiteral("孔内載荷試験より"), flag);
    };
    auto uniaxial = [](bool flag) {
        return std::make_shared<TByUniaxialCompressionColumn>(nullptr, QStringLiteral("一軸圧縮試験より"), flag);
    };
    // Without γ the result is the test value. New load divides by γ: 1300 / 1.3 = 1000. Repetition
    // also takes a factor 0.33: 1000 × 0.33 / 1.0 = 330. Road bridge halves the value and ignores
    // γ, even 1.7. The borehole case takes a factor 2.5: 1300 × 2.5 / 1.3 = 2500. A γ that the
    // method does not accept, such as 1.5 or the unconfined 1.15, gives no result rather than an
    // unfactored one.
    const std::vector<Case> cases{
        {"default, γ empty", plate(ecPlateLoadingMode::default_mode), kNo, 1000, 1000},
        {"undefined, γ empty", plate(ecPlateLoadingMode::undefined), kNo, 1000, 1000},
        {"new load starts at 1.3", plate(ecPlateLoadingMode::new_load), kNo, 1300, 1000},
        {"repetition starts at 1.0", plate(ecPlateLoadingMode::repetition_loads), kNo, 1000, 330},
        {"repetition with 1.05", plate(ecPlateLoadingMode::repetition_loads), 1.05, 50000, 50000 * 0.33 / 1.05},
        {"road bridge halves", plate(ecPlateLoadingMode::road_bridge), 1.7, 1000, 500},
        {"default with 1.5", plate(ecPlateLoadingMode::default_mode), 1.5, 1000, kNo},
        {"borehole 1.3", pore(true), kNo, 1300, 2500},
        {"borehole 1.5", pore(true), 1.5, 1300, kNo},
        {"borehole without γ", pore(false), kNo, 1300, 1300},
        {"unconfined 1.3", uniaxial(true), kNo, 60000, 60000 / 1.3},
        {"unconfined 1.15", uniaxial(true), 1.15, 60000, kNo},
        {"unconfined 1.05", uniaxial(true), 1.05, 60000, 60000 / 1.05},
        {"no test value", pore(true), kNo, kNo, kNo},
        {"NaN test value", pore(false), kNo, std::nan(""), kNo},
    };
    for (const Case& c : cases) {
        if (!isNo(c.gamma))
            c.column->SetGamma(c.gamma);
        // The result follows from setting the test value; no separate calculation call is needed
        // here.
        c.column->SetEx(c.ex);
        if (isNo(c.result))
            EXPECT_TRUE(isNo(c.column->GetResultValue())) << c.what;
        else
            EXPECT_NEAR(c.column->GetResultValue(), c.result, 1e-9) << c.what;
        // The marker for no value is itself finite, so this holds for the empty rows too. It shows
        // that a NaN is turned into the marker on entry and not stored.
        EXPECT_TRUE(std::isfinite(c.column->GetEx())) << c.what;
    }
    // New plate columns in mode default have no γ (they give the test
    // value); a new-load column switched to repetition keeps γ 1.3, which
    // is out of its range.
    EXPECT_TRUE(isNo(plate(ecPlateLoadingMode::default_mode)->GetGamma()));
    // This column starts with γ 1.3, and changing its mode does not reset that to the starting γ
    // of the new mode.
    auto switched = plate(ecPlateLoadingMode::new_load);
    switched->SetEx(1300);
    switched->SetMode(ecPlateLoadingMode::repetition_loads);
    EXPECT_DOUBLE_EQ(switched->GetGamma(), 1.3);
    EXPECT_TRUE(isNo(switched->GetResultValue()));
    // A non-finite γ is no γ.
    switched->SetGamma(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(isNo(switched->GetGamma()));
    // Without γ even the repetition mode gives the bare test value: 1300, not 1300 × 0.33 = 429.
    EXPECT_DOUBLE_EQ(switched->GetResultValue(), 1300);
}

TEST_F(DeformationBaseTest, TriaxialE50AtHalfThePeak)
{
    using Points = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        Points points;
        double e50;
    };
    // The peak is 200, so the strain in percent is wanted at force 100. In the first case it lies
    // between 50 and 120: 0.5 + 0.7 × 50/70 = 1.0, and E50 = 100 / 0.01 = 10000. A first point
    // already above half is joined to the origin: 1.5 × 100/150 = 1.0 again. A curve ending at 90
    // has no crossing, and zero strain must not be divided by.
    const std::vector<Case> cases{
        {"crossing at the third point", {{0, 0}, {50, 0.5}, {120, 1.2}}, 10000},
        {"crossing at the second point", {{10, 0.1}, {150, 1.5}}, 10000},
        {"a point at exactly half", {{50, 0.4}, {100, 0.8}, {180, 2.0}}, 12500},
        // The first measured point counts: 1.0 + 0.5 × 50/100 = 1.25.
        {"first point off the origin line", {{50, 1.0}, {150, 1.5}}, 8000},
        {"first point above half", {{150, 1.5}}, 10000},
        {"never reaches half", {{10, 0.1}, {90, 1.0}}, kNo},
        {"no points", {}, kNo},
        {"zero strain", {{100, 0.0}}, kNo},
    };
    for (const Case& c : cases) {
        const double e50 = SpecimenE50(200, c.points);
        if (isNo(c.e50))
            EXPECT_TRUE(isNo(e50)) << c.what;
        else
            EXPECT_NEAR(e50, c.e50, 1e-6) << c.what;
    }
    // Without a peak there is no half to look for, whatever points were measured.
    EXPECT_TRUE(isNo(SpecimenE50(kNo, {{100, 1.0}})));

    // Means of data, not of specimens.
    std::vector<double> data;
    // The first datum averages to 10000, so the mean over two data is (10000 + 20000) / 2 = 15000.
    // Averaging the three specimens directly would give about 13333.
    AddIfValue(data, AverageOfValues({8000, 12000}));
    AddIfValue(data, AverageOfValues({20000}));
    AddIfValue(data, AverageOfValues({}));
    AddIfValue(data, std::nan(""));
    // The average of an empty list and the NaN are both refused by AddIfValue, so neither adds an
    // entry that would spoil the mean.
    ASSERT_EQ(data.size(), 2u);
    EXPECT_DOUBLE_EQ(AverageOfValues(data), 15000);
    EXPECT_TRUE(isNo(AverageOfValues({kNo})));
}

// Plate-loading rows of site No.1 in layer A.
class PlateLoadingTest : public DeformationTest {
protected:
    // The base set-up has to run first, as the layers and the data set are built on it. A fatal
    // failure in here keeps the test body from running, so the bodies can use row and column
    // without checking them.
    void SetUp() override
    {
        DeformationTest::SetUp();
        MakeTwoLayers();
        object = AddEDataSet();
        ASSERT_NE(object, nullptr);
        row = RowOf(object, a);
        ASSERT_NE(row, nullptr);
        // The column is made by hand in the mode that starts without γ, so its result equals the
        // mean until a test sets a mode and γ.
        column = std::make_shared<TByPlateLoadingColumn>(row, QStringLiteral("平板載荷試験より"),
                                                         ecPlateLoadingMode::default_mode);
        row->AddColumn(column);
    }
    // The organized test comes into being with the first call of this, so a test can look at the
    // column before any plate row exists by not calling AddPlate yet.
    organize::TPlateLoadingTest* Test()
    {
        return dynamic_cast<organize::TPlateLoadingTest*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B1521")));
    }
    organize::TPlateLoadingData* AddPlate(TLayer* layer, double modulus)
    {
        organize::TPlateLoadingData* datum = Test()->AppendData();
        datum->SetSiteId(site->GetId());
        datum->SetLayerId(layer->GetId());
        // With no modulus given the cell is left untouched, which makes a row that belongs to the
        // layer but has nothing to average.
        if (!isNo(modulus))
            datum->SetReal(datum->FindValueIndex(QStringLiteral("deformation_modulus")), modulus);
        return datum;
    }

    TDeformationModulusECalcObject* object = nullptr;
    TBasicDeformationModulusCalcData* row = nullptr;
    std::shared_ptr<TByPlateLoadingColumn> column;
};

TEST_F(PlateLoadingTest, MeanOfTheLayersRowsWithRejectsKept)
{
    EXPECT_FALSE(column->CollectSources()); // no test yet
    AddPlate(a, 40000);
    AddPlate(a, 60000);
    AddPlate(a, kNo);
    AddPlate(b, 99999);
    organize::TPlateLoadingData* rejected = AddPlate(a, 10);
    rejected->SetReject(true);
    ASSERT_TRUE(column->CollectSources());
    EXPECT_EQ(column->GetSourceCount(), 3);
    // Only 40000 and 60000 enter the mean, giving 50000. The rejected 10, the row without a
    // modulus and layer B's 99999 must not shift it.
    ASSERT_TRUE(column->EnsureCalculated(true));
    EXPECT_DOUBLE_EQ(column->GetEx(), 50000);
    EXPECT_DOUBLE_EQ(column->GetResultValue(), 50000);

    // The user's rejection and comment survive a new collection.
    column->SetSourceReject(0, true);
    column->SetSourceComment(0, QStringLiteral("乱れ"));
    // Rejecting a source recalculates at once: 60000 is the only value left.
    EXPECT_DOUBLE_EQ(column->GetEx(), 60000);
    AddPlate(a, 80000);
    ASSERT_TRUE(column->CollectSources());
    ASSERT_EQ(column->GetSourceCount(), 4);
    // The new collection must match the sources it finds with those it already had; rebuilding
    // them from scratch would lose the user's flag and comment.
    EXPECT_TRUE(column->GetSource(0)->GetReject());
    EXPECT_EQ(column->GetSource(0)->GetComment(), QStringLiteral("乱れ"));
    EXPECT_FALSE(column->GetSource(3)->GetReject());
    // The added row enters the mean with this calculation: (60000 + 80000) / 2 = 70000, with
    // source 0 still left out.
    column->EnsureCalculated(true);
    EXPECT_DOUBLE_EQ(column->GetEx(), 70000);

    column->SetMode(ecPlateLoadingMode::repetition_loads);
    column->SetGamma(1.05);
    // The result follows both setters without another calculation: 70000 × 0.33 / 1.05 = 22000.
    EXPECT_NEAR(column->GetResultValue(), 70000 * 0.33 / 1.05, 1e-9);
}

TEST_F(PlateLoadingTest, ColumnWithSourcesReadsBack)
{
    AddPlate(a, 40000);
    AddPlate(a, 60000);
    ASSERT_TRUE(column->CollectSources());
    // One source is rejected so that the reading below can tell a restored flag from a default
    // one.
    column->SetSourceReject(1, true);
    quarn::TXmlData xml(true);
    ASSERT_TRUE(column->Save(xml.GetRoot()));
    quarn::TXmlNode* element = xml.GetRoot()->FindChild(QStringLiteral("column"));
    QStringList names;
    for (int i = 0; i < element->GetCount(); ++i)
        names << element->GetChild(i)->name;
    // The order of the elements is part of the stored form, with the column's own mode after the
    // parts common to the columns, so a reordering shows up here.
    EXPECT_EQ(names,
              (QStringList{"class_name", "name", "gamma", "ex", "result", "comment", "sources", "plate_loading_mode"}));
    // A real that does not read is no value.
    element->FindChild(QStringLiteral("ex"))->text = QStringLiteral("nan");
    // Both texts are spellings that number parsers commonly accept as doubles, so loading has to
    // filter out non-finite values itself.
    element->FindChild(QStringLiteral("gamma"))->text = QStringLiteral("inf");
    // The reading column starts with another mode and thus with γ 1.3. The default mode and the
    // missing γ below can therefore only come from the element.
    TByPlateLoadingColumn read(row, QString(), ecPlateLoadingMode::new_load);
    ASSERT_TRUE(read.LoadElement(element));
    ASSERT_EQ(read.GetSourceCount(), 2);
    EXPECT_FALSE(read.GetSource(0)->GetReject());
    EXPECT_TRUE(read.GetSource(1)->GetReject());
    // The source is stored by its id, which links the loaded column to the same plate row again.
    EXPECT_EQ(read.GetSource(1)->GetSourceId(), column->GetSource(1)->GetSourceId());
    EXPECT_TRUE(isNo(read.GetEx()));
    EXPECT_TRUE(isNo(read.GetGamma()));
    EXPECT_EQ(read.GetMode(), ecPlateLoadingMode::default_mode);
    // No stored source had to be left out while loading.
    EXPECT_EQ(read.TakeSkippedSources(), 0);
}

// The N-value method over a representative N of 10 in layer A.
class NValueColumnTest : public DeformationTest {
protected:
    void SetUp() override
    {
        DeformationTest::SetUp();
        MakeTwoLayers();
        object = AddEDataSet();
        ASSERT_NE(object, nullptr);
        row = RowOf(object, a);
        // The N-value column is the first one of the row as the data set is created; the cast
        // gives null if that changes, and the set-up then stops.
        column = dynamic_cast<TByNValueColumn*>(row->GetColumn(0));
        ASSERT_NE(column, nullptr);
    }
    TDeformationModulusECalcObject* object = nullptr;
    TBasicDeformationModulusCalcData* row = nullptr;
    // Borrowed from the row. SetMethods can rebuild the columns, so the tests fetch this pointer
    // again after calling it.
    TByNValueColumn* column = nullptr;
};

TEST_F(NValueColumnTest, CoefficientsSoilTypesAndTheRockFormula)
{
    ASSERT_DOUBLE_EQ(column->GetNValue(), 10);
    EXPECT_EQ(column->GetNValueText(), QStringLiteral("10"));
    struct Case {
        const char* what;
        ecSoilType soil;
        double coefficient;
        double add;
        bool rock;
        double ex;
    };
    // This is the rock formula 2710 × N^0.69 for N = 10; it takes neither the coefficient nor the
    // added constant.
    const double rockEx = static_cast<double>(2710.0f) * std::pow(10.0, 0.69);
    // Without the formula Ex is coefficient × N + constant: 600 × 10 + 1000 = 7000. The two sands
    // bring their own coefficients, 1400 and 2800. Rock uses the formula only when the flag is on,
    // which is why 700 and 500 have no effect in that row. With no coefficient to use there is no
    // value, not zero.
    const std::vector<Case> cases{
        {"normally consolidated sand", ecSoilType::regular_consolidation_sand, kNo, 0, false, 14000},
        {"over-consolidated sand", ecSoilType::overconsolidation_sand, kNo, 0, false, 28000},
        {"soil without coefficient", ecSoilType::soil, kNo, 0, false, kNo},
        {"road earthwork", ecSoilType::soil, 600, 1000, false, 7000},
        {"rock formula", ecSoilType::rock, 700, 500, true, rockEx},
        {"rock without formula or coefficient", ecSoilType::rock, kNo, 0, false, kNo},
        {"rock without formula", ecSoilType::rock, 700, 0, false, 7000},
    };
    for (const Case& c : cases) {
        column->SetCoefficient(c.coefficient);
        column->SetAdd(c.add);
        row->SetSoilType(c.soil);
        // The cast reaches the base class's SetMethods, whose last argument switches the rock
        // formula.
        static_cast<TBasicDeformationModulusCalcObject*>(object)->SetMethods(
            false, object->GetCompliantStandard(), true, false, object->GetAutoPoisson(), c.rock);
        column = dynamic_cast<TByNValueColumn*>(row->GetColumn(0));
        // The inputs are set again because the column fetched here may be a new one, with defaults
        // in place of the case's numbers.
        column->SetCoefficient(c.coefficient);
        column->SetAdd(c.add);
        column->EnsureCalculated(true);
        if (isNo(c.ex))
            EXPECT_TRUE(isNo(column->GetEx())) << c.what;
        else
            EXPECT_NEAR(column->GetEx(), c.ex, 1e-6) << c.what;
    }
    // Ties the computed expectation to a literal number, so a slip in the test's own formula is
    // noticed as well.
    EXPECT_NEAR(rockEx, 13273.01, 0.01);
}

TEST_F(NValueColumnTest, DefaultCoefficientsByStandard)
{
    struct Case {
        ecCompliantStandard standard;
        bool flag;
        double coefficient;
        double add;
    };
    // Neither this nor the 77 set in the loop is a default of a standard, so a value that the call
    // fails to overwrite shows up.
    column->SetCoefficient(123);
    // The second construction row expects an empty coefficient right after 700, so the call must
    // clear the old one. Unknown falls back to the same 2500 as nexco.
    const std::vector<Case> cases{
        {ecCompliantStandard::construction, true, 700, 0},      {ecCompliantStandard::construction, false, kNo, 0},
        {ecCompliantStandard::road_earthwork, true, 600, 1000}, {ecCompliantStandard::road_bridge, true, 2800, 0},
        {ecCompliantStandard::railroad, false, 2500, 0},        {ecCompliantStandard::nexco, true, 2500, 0},
        {ecCompliantStandard::unknown, true, 2500, 0},
    };
    for (const Case& c : cases) {
        // The constant is spoiled again in each round, because most standards must write 0 and a
        // leftover 0 would hide a missing write.
        column->SetAdd(77);
        column->SetDefaultCoefficient(c.standard, c.flag);
        if (isNo(c.coefficient))
            EXPECT_TRUE(isNo(column->GetCoefficient())) << static_cast<int>(c.standard);
        else
            EXPECT_DOUBLE_EQ(column->GetCoefficient(), c.coefficient) << static_cast<int>(c.standard);
        EXPECT_DOUBLE_EQ(column->GetAdd(), c.add) << static_cast<int>(c.standard);
    }
}

TEST_F(NValueColumnTest, NegativeTypedNGivesNoValueAndNoNaN)
{
    auto* nRow = dynamic_cast<TRepresentiveNValueCalcData*>(nObject->FindDataByLayer(a->GetId()));
    ASSERT_NE(nRow, nullptr);
    // Switching the N row to the typed result lets a negative N through, which the column must
    // then cope with.
    nRow->SetCalcMethod(calc::representive_n_value::ecCalcMethod::user);
    nRow->GetTypedResultColumn()->SetValue(-3);
    ASSERT_DOUBLE_EQ(nRow->GetResult(), -3);
    row->SetSoilType(ecSoilType::rock);
    static_cast<TBasicDeformationModulusCalcObject*>(object)->SetMethods(false, object->GetCompliantStandard(), true,
                                                                         false, true, true);
    column = dynamic_cast<TByNValueColumn*>(row->GetColumn(0));
    // A negative base with the exponent 0.69 makes std::pow return NaN. The calculation has to
    // report failure and leave the no-value marker in the column, its result and the row, so that
    // no NaN travels on.
    EXPECT_FALSE(column->EnsureCalculated(true));
    EXPECT_TRUE(isNo(column->GetEx()));
    EXPECT_TRUE(isNo(column->GetResultValue()));
    EXPECT_TRUE(isNo(row->GetResult()));
}

TEST_F(NValueColumnTest, ReferenceFollowsTheNSheetsRow)
{
    const int32_t id = column->GetNValueId();
    ASSERT_FALSE(quarn::IsNoValue(id));
    // The column refers to the N sheet's row by id, so it can find that row again and notice when
    // another one takes its place.
    EXPECT_EQ(id, nObject->FindDataByLayer(a->GetId())->GetId());
    EXPECT_FALSE(column->CollectSources()); // unchanged
    // Without the N sheet's data set the reference stays.
    nObject->SetGroup(AddGroup(QStringLiteral("別"))->GetId());
    // The N object now belongs to another data set, so no matching row is found. The column
    // reports no change and keeps its old id instead of clearing it.
    EXPECT_FALSE(column->CollectSources());
    EXPECT_EQ(column->GetNValueId(), id);
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

class UniaxialTest : public DeformationTest {
protected:
    organize::TSimpleData* AddE50(TLayer* layer, const QString& value)
    {
        // The counter gives each sample its own name, U1, U2 and so on, so several entries can be
        // made for one site.
        TSampleId* sample =
            GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("U%1").arg(++samples_));
        // The layer has to be on the sample before RefreshFromSample, since the row takes its data
        // from there.
        sample->SetLayerId(layer->GetId());
        auto* test =
            dynamic_cast<organize::TSimpleTest*>(GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("A1216")));
        if (!test)
            return nullptr;
        auto* row = static_cast<organize::TSimpleData*>(test->NewData());
        row->SetSampleId(sample->GetId());
        row->RefreshFromSample();
        const int32_t index = row->FindValueIndex(QStringLiteral("E50"));
        // The cell is a local value: the text set on it reaches the row only through SetValue.
        quarn::TValiant cell = row->GetValue(index);
        cell.SetText(value);
        row->SetValue(index, cell);
        return row;
    }
    int samples_ = 0;
};

TEST_F(UniaxialTest, MeanOfTheLayersE50Entries)
{
    MakeTwoLayers();
    ASSERT_NE(AddE50(a, QStringLiteral("50")), nullptr);
    AddE50(a, QStringLiteral("70"));
    AddE50(b, QStringLiteral("900"));
    // The entries are in place and the test data refreshed before the data set is made, whose
    // columns gather their sources without a call from this test.
    GetCurrentTestDataManager()->Refresh();
    auto* object = dynamic_cast<TDeformationModulusE0CalcObject*>(AddSet(6));
    ASSERT_NE(object, nullptr);
    // These settings put the unconfined-compression column first in the row, which the cast below
    // relies on.
    object->SetMethods(ecCompliantStandard::construction, false, false, true, false, false, false, false, false);
    TBasicDeformationModulusCalcData* row = RowOf(object, a);
    auto* column = dynamic_cast<TByUniaxialCompressionColumn*>(row->GetColumn(0));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->GetSourceCount(), 2);
    // Entries are taken times 1000: (50 + 70) / 2 = 60 gives 60000. Layer B's 900 is left out.
    EXPECT_DOUBLE_EQ(column->GetEx(), 60000);
    EXPECT_DOUBLE_EQ(row->GetResult(), 60000);
    column->SetGamma(1.3);
    EXPECT_NEAR(column->GetResultValue(), 60000 / 1.3, 1e-9);
    column->SetGamma(1.15);
    // A γ of 1.15 is not accepted, so the result disappears, but the mean it would have been made
    // from stays.
    EXPECT_TRUE(isNo(column->GetResultValue()));
    EXPECT_DOUBLE_EQ(column->GetEx(), 60000);
    column->SetSourceReject(1, true);
    EXPECT_DOUBLE_EQ(column->GetEx(), 50000);
}

} // namespace
} // namespace calctest

namespace calctest {
namespace {

class TriaxialTest : public DeformationTest {
protected:
    // A datum of a new sample of the layer with one specimen per curve.
    organize::TTriaxialCompressionData* AddDatum(TLayer* layer,
                                                 const std::vector<std::vector<std::pair<double, double>>>& curves)
    {
        // A new sample for each datum makes each call a separate source; the specimens within a
        // call share one.
        TSampleId* sample =
            GetCurrentSampleIdManager()->AddSample(site->GetId(), QStringLiteral("T%1").arg(++samples_));
        sample->SetLayerId(layer->GetId());
        auto* test = dynamic_cast<organize::TTriaxialCompressionTest*>(
            GetCurrentOrganizeManager()->GetOrCreateTest(QStringLiteral("B0521")));
        if (!test)
            return nullptr;
        auto* datum = dynamic_cast<organize::TTriaxialCompressionData*>(test->NewData());
        if (!datum)
            return nullptr;
        datum->SetSampleId(sample->GetId());
        datum->RefreshFromSample();
        for (const auto& curve : curves) {
            auto peace = std::make_shared<organize::TTriaxialCompressionPeaceData>();
            // The fixed peak of 200 puts half the peak at 100, so the E50 of a curve can be worked
            // out from its points alone.
            peace->maxCompressionForce = 200.0;
            for (const auto& [force, strain] : curve) {
                organize::TTAxleCompressionProcess point;
                point.acForce = force;
                point.strain = strain;
                peace->AddAxleProcess(point);
            }
            datum->AddPeace(peace);
        }
        return datum;
    }
    int samples_ = 0;
};

TEST_F(TriaxialTest, MeanOfTheDataOfTheLayer)
{
    MakeTwoLayers();
    // E50 8000 and 12000 in one datum, 20000 in another.
    ASSERT_NE(AddDatum(a, {{{50, 1.0}, {150, 1.5}}, {{50, 0.5}, {150, 0.5 + 2.0 / 3.0}}}), nullptr);
    // Force 100 is reached exactly at 0.5 %, so E50 = 100 / 0.005 = 20000.
    AddDatum(a, {{{100, 0.5}}});
    AddDatum(a, {{}}); // no curve: never a source
    // This would give 100000 and shift the mean plainly if the layer were not checked.
    AddDatum(b, {{{100, 0.1}}});
    auto* object = dynamic_cast<TDeformationModulusEdCalcObject*>(AddSet(7));
    ASSERT_NE(object, nullptr);
    object->SetMethods(ecCompliantStandard::railroad, false, false, true, false, false, false);
    TBasicDeformationModulusCalcData* row = RowOf(object, a);
    // With these settings the triaxial column is the second of the row, not the first.
    auto* column = dynamic_cast<TByTriaxialCompressionColumn*>(row->GetColumn(1));
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetSourceCount(), 2);
    // The first datum counts once with its own mean of 10000, hence (10000 + 20000) / 2 = 15000.
    EXPECT_NEAR(column->GetEx(), 15000, 1e-6);
    // The test sets no γ: the column made by these settings already has 1.3.
    EXPECT_NEAR(column->GetResultValue(), 15000 / 1.3, 1e-6);
    column->SetSourceReject(0, true);
    // A rejected source keeps its place with no value, so the list stays in step with the sources
    // by index.
    ASSERT_EQ(column->GetSourceValues().size(), 2u);
    EXPECT_TRUE(isNo(column->GetSourceValues()[0]));
    EXPECT_NEAR(column->GetSourceValues()[1], 20000, 1e-6);
    EXPECT_NEAR(column->GetEx(), 20000, 1e-6);
}

} // namespace
} // namespace calctest
