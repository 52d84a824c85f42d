// The shear resistance angle sheet over delivered data: one Fukui boring
// folder with its triaxial tests, and a sample of the public boring folders
// taken into one document with every method on.

#include "Sheartestsupport.h"
#include "app/takein/Takeininstall.h"
#include "calc/Calcmanager.h"
#include "calc/Overburdenstress.h"
#include "calc/Overburdenstressdata.h"
#include "calc/Tablecalcmethod.h"
#include "calc/Unitvolumeweight.h"
#include "document/Datamanager.h"
#include "document/Groupmanager.h"
#include "document/Layer.h"
#include "document/Projectsitemanager.h"
#include "document/Sampleid.h"
#include "document/Sampleidmanager.h"
#include "document/Site.h"
#include "organize/Basicdata.h"
#include "organize/Basictest.h"
#include "organize/Organizemanager.h"
#include "values/Depthrecord.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace calctest {
namespace {

using calc::TShearResistanceAngleCalcData;
using calc::TShearResistanceAngleCalcObject;
using namespace calc::shear_resistance_angle;

// Adds to ShearTest the makers of two further sheets, kinds 2 and 101, the numbers the second test
// hands to GetOrCreate. The makers are members, so they last as long as the fixture of one test
// and are destroyed before its base part.
class ShearRealData : public ShearTest {
protected:
    ShearRealData()
        : unitWeightSheet_(std::vector<int32_t>{2}, [](int32_t) { return calc::MakeUnitVolumeWeightCalc(); }),
          stressSheet_(std::vector<int32_t>{101}, [](int32_t) { return calc::MakeOverburdenStressCalc(); })
    {
    }

    // Every column value and every datum of the sheet is a finite number
    // or empty.
    void ExpectFiniteValues(calc::TBasicCalc* sheet)
    {
        // A null sheet or one without data sets ends the loop at once with nothing checked, so the
        // caller has to make sure that there are rows, as both tests do.
        for (int i = 0; sheet && i < sheet->GetObjectCount(); ++i) {
            calc::TBasicCalcObject* object = sheet->GetObject(i);
            for (int r = 0; r < object->GetDataCount(); ++r) {
                auto* row = dynamic_cast<TShearResistanceAngleCalcData*>(object->GetData(r));
                // A fatal assertion leaves this helper alone: the failure is recorded, but the
                // calling test goes on with its next statement.
                ASSERT_NE(row, nullptr);
                for (int c = 0; c < row->GetColumnCount(); ++c) {
                    const quarn::TValiant value = row->GetColumn(c)->GetValue();
                    // Empty means no value and is allowed. isfinite refuses NaN and both
                    // infinities, so one check covers them.
                    if (!value.IsEmpty()) {
                        EXPECT_TRUE(std::isfinite(value.ToDouble())) << row->GetColumn(c)->GetName().toStdString();
                    }
                }
                // The N1 column holds a list of data behind its single value, which the check
                // above does not reach. A row without this column gives null and is passed over.
                if (auto* n1 = row->FindColumn<TByN1ValueColumn>())
                    for (int d = 0; d < n1->GetDataCount(); ++d) {
                        EXPECT_TRUE(std::isfinite(n1->GetData(d)->GetShearResistanceAngle()));
                        EXPECT_TRUE(std::isfinite(n1->GetData(d)->GetCorrectNValue()));
                        EXPECT_TRUE(std::isfinite(n1->GetData(d)->GetValidStress()));
                    }
            }
        }
    }

private:
    calc::TScopedCalcMaker unitWeightSheet_;
    calc::TScopedCalcMaker stressSheet_;
};

TEST_F(ShearRealData, OneFukuiBoringWithItsTriaxialTests)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString index = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data/18000230651401952/BORING.XML");
    // The question on geological units gets No (unscripted).
    ASSERT_TRUE(document()->ImportBoringFolder(index));
    // The site is found through the imported data: test code, first sample, site id, site. Each
    // link is asserted because the next step dereferences it.
    organize::TBasicTest* triaxialTest = GetCurrentOrganizeManager()->GetTestByCode(QStringLiteral("B0521")).get();
    ASSERT_NE(triaxialTest, nullptr);
    ASSERT_GT(triaxialTest->GetDataCount(), 0);
    TSampleId* firstSample = GetCurrentSampleIdManager()->FindSample(triaxialTest->GetData(0)->GetSampleId());
    ASSERT_NE(firstSample, nullptr);
    TSite* site = document()->GetProjectSiteManager()->FindSite(firstSample->GetSiteId());
    ASSERT_NE(site, nullptr);

    // One fine-soil layer down below the deepest sample (24.70 m).
    TLayer* layer = Layer(QStringLiteral("粘性土層"));
    layer->SetType(ecRockSoilType::fine_soil);
    quarn::TDepthIntObject bound;
    bound.Value = layer->GetId();
    bound.Depth = quarn::TDepth(QStringLiteral("30.00"));
    ASSERT_TRUE(site->SetLayerDepths({bound}));
    // Has to follow SetLayerDepths, so that the samples are matched against the new depths, and to
    // precede the data set, whose triaxial column takes its sources by layer.
    GetCurrentSampleIdManager()->UpdateLayers();
    group::TGroup* alone = AddGroup(QStringLiteral("BRG0001"));
    alone->AddSite(site->GetId());

    TShearResistanceAngleCalcObject* object = AddShearDataSet(alone);
    ASSERT_NE(object, nullptr);
    object->SetMethods(true, true, true, true, true, true);
    TShearResistanceAngleCalcData* row = ShearRowOf(object, layer);
    ASSERT_NE(row, nullptr);
    auto* triaxial = row->FindColumn<TByTriaxialCompressionColumn>();
    ASSERT_NE(triaxial, nullptr);
    EXPECT_EQ(triaxial->GetSourceCount(), 3);
    // The mean of the three tests is 15.89 / 3 = 5.29667. The tolerance admits a value rounded to
    // four decimals, 5.2967, but not one rounded to three, 5.297.
    EXPECT_NEAR(triaxial->GetResult(), (3.36 + 9.93 + 2.60) / 3, 5e-5);
    // Fine soil is set to zero: no adopted angle, and the note says so.
    EXPECT_TRUE(quarn::IsNoValueDouble(row->GetResult()));
    // The triaxial column still holds about 5.3 here, so the zero rule acts on the adopted result
    // and leaves the method columns alone. QString() equals both a null and an empty text.
    EXPECT_EQ(row->GetResultText(), QString());
    EXPECT_TRUE(row->GetComment().contains(QStringLiteral("細粒土のせん断抵抗角は0とした")));
    ExpectFiniteValues(ShearSheet());
}

// Under the sanitizers every folder takes too long: every sixteenth folder
// is taken unless PELORUM_REALDATA_ALL is set.
int sampleStride()
{
    // Only the presence of the variable counts: set to 0 or to nothing, it still selects all
    // folders.
    return qEnvironmentVariableIsSet("PELORUM_REALDATA_ALL") ? 1 : 16;
}

TEST_F(ShearRealData, SampledFoldersGiveFiniteValuesAndStoreThem)
{
    PELORUM_REQUIRE_REALDATA(realData);
    takein::InstallTakeIn();
    const QString base = realData + QStringLiteral("/GeoFUKUI_jiban-opendata/data");
    // Sorted by name, so that an unchanged directory gives the same sample on each run. With 40
    // folders and a stride of 16, the indexes 0, 16 and 32 are looked at.
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    int taken = 0;
    for (int n = 0; n < names.size(); n += sampleStride()) {
        const QString index = base + u'/' + names[n] + QStringLiteral("/BORING.XML");
        if (!QFileInfo::exists(index))
            continue;
        // The question on geological units gets Yes.
        for (int i = 0; i < 4; ++i)
            messages().scriptAnswer(quarn::platform::Answer::Yes);
        // A folder that fails to import is not counted and does not fail the test; one success is
        // enough for the assertion after the loop.
        if (document()->ImportBoringFolder(index))
            ++taken;
    }
    ASSERT_GT(taken, 0);
    // The representative N values come first, because the shear rows added further down draw on
    // them.
    AddDataSet();

    // The unit weights and one overburden stress location per site.
    auto* weights = dynamic_cast<calc::TUnitVolumeWeightCalc*>(calcs()->GetOrCreate(2));
    ASSERT_NE(weights, nullptr);
    auto weightSet = std::make_shared<calc::TUnitVolumeWeightCalcObject>(weights);
    weightSet->SetGroup(WholeGroup()->GetId());
    weightSet->SetMethods(false, calc::by_table::ecCalcMethod::by_construction, false, false, true, false);
    // The rows are built for the group set above, so SetGroup has to run before this, and
    // Recalculate needs the rows.
    weightSet->RebuildDatas();
    weightSet->Recalculate();
    weights->AddObject(weightSet);
    auto* stresses = dynamic_cast<calc::TOverburdenStressCalc*>(calcs()->GetOrCreate(101));
    ASSERT_NE(stresses, nullptr);
    auto stressSet = std::make_shared<calc::TOverburdenStressCalcObject>(stresses);
    stressSet->SetGroup(WholeGroup()->GetId());
    stresses->AddObject(stressSet);
    auto* set = dynamic_cast<calc::TOverburdenStressCalcObject*>(stresses->FindObjectByGroup(WholeGroup()->GetId()));
    ASSERT_NE(set, nullptr);
    std::vector<int32_t> locations;
    TProjectSiteManager* sites = document()->GetProjectSiteManager();
    for (int i = 0; i < sites->GetSiteCount(); ++i)
        locations.push_back(set->BuildLayersFromSite(sites->GetSite(i)->GetId()));

    TShearResistanceAngleCalcObject* object = AddShearDataSet();
    ASSERT_NE(object, nullptr);
    // A site for which no location could be built yields the no-value id, which must not enter the
    // list; an id already there is not added twice.
    for (int32_t id : locations)
        if (!quarn::IsNoValue(id) && !object->GetOverburdenStressIds().Contains(id))
            object->GetOverburdenStressIds().Add(id);
    object->SetMethods(true, true, true, true, true, true);
    object->SetRockCalc(true);
    ShearSheet()->RecalculateAll();
    // Without rows the finite check below would pass with nothing looked at.
    EXPECT_GT(object->GetDataCount(), 0);
    ExpectFiniteValues(ShearSheet());

    ASSERT_TRUE(Save());
    const QString first = QString::fromUtf8(Entry(QStringLiteral("calc/shear_resistance_angle.xml")));
    // Searches the stored text as well, since a number could go wrong in the writing. The
    // infinities are matched only right after a tag's closing bracket, so that a longer word
    // containing inf does not count.
    EXPECT_FALSE(first.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(first.contains(QStringLiteral(">inf"), Qt::CaseInsensitive));
    EXPECT_FALSE(first.contains(QStringLiteral(">-inf"), Qt::CaseInsensitive));
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(calcs()->GetLoadWarnings().isEmpty()) << calcs()->GetLoadWarnings().join(u'\n').toStdString();
    ASSERT_TRUE(Save());
    const QString second = QString::fromUtf8(Entry(QStringLiteral("calc/shear_resistance_angle.xml")));
    static const QRegularExpression ids(
        QStringLiteral("<(id|group|layer|ref_id|n_value_id|reference)( [^>]*)?>[0-9]*<"));
    // Reopening renumbers the ids, so they are blanked on both sides. replace changes its string
    // in place, hence the temporary copies.
    EXPECT_EQ(QString(first).replace(ids, QStringLiteral("<\\1\\2>#<")),
              QString(second).replace(ids, QStringLiteral("<\\1\\2>#<")));
}

} // namespace
} // namespace calctest
